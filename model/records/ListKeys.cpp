/*
 * Sorts and groups the rows of the operation and invoice lists. For sorting, an operation or split
 * line becomes a `SortSide`, which goes either to `CompareSides`, to compare two rows directly, or
 * to `KeyOfSide`, to build a key once per row for `CompareListSortKeys`. Both paths switch over
 * the same columns and are meant to give the same order, so a change to a column belongs in both.
 * For grouping, `FromOperation` and `FromFacture` reduce a record to a kind and a small value, and
 * `Equals` tells whether two rows share it. Date groups are relative to today, so their values
 * age.
 */
#include "model/records/ListKeys.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteServices.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/RecordText.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstring>

namespace {

// One side of a comparison: an operation, or a split line with the operation that holds it. The
// line's own fields stand in for the operation's where it has them.
struct SortSide {
    // The references and the `split` pointer borrow the caller's objects, so a side must not
    // outlive the call it was built for.
    QLRCompteServices& compte;
    const Operation& operation;
    // The line, or null for the operation itself.
    const SousOperation* split;
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint16_t tva;
    std::uint16_t tiers;
    std::uint16_t affaire;
    std::uint16_t affectation;
    double montant;
    double montantTva;
    // A split line has no reconciliation date of its own: its operation's date stands for it.
    CPDate valueDate;

    CPPString Libelle() const {
        // A split line's label is used even when it is empty; there is no fallback to the
        // operation's label.
        return split != nullptr ? RecordText(split->libelle) : RecordText(operation.libelle);
    }
};

SortSide OperationSide(QLRCompteServices& compte, const Operation& op) {
    // The values are matched to the members by position. Several neighbours share the type
    // `std::uint16_t`, so a swapped pair would compile and silently sort by the wrong field.
    return {compte,   op,         nullptr,        op.categorie, op.mois,       op.tva,
            op.tiers, op.affaire, op.affectation, op.montant,   op.montantTva, op.GetPointageDate()};
}

SortSide SplitLineSide(QLRCompteServices& compte, const Operation& op, const SousOperation& split) {
    // Same positional order as in `OperationSide`, but the last value is `op.date`, not the result
    // of `GetPointageDate()`.
    return {compte,      op,          &split,        split.categorie,   split.mois,    split.tva,
            split.tiers, split.affaire, split.affectation, split.montant, split.montantTva, op.date};
}

int Sign(double difference) {
    // Gives -1, 0 or 1 without converting the difference to int, which would turn a gap of 0.4
    // into 0 and make unequal amounts tie.
    return (difference > 0) - (difference < 0);
}

template <std::size_t N>
int ComparePaddedNumbers(const unsigned char (&a)[N], const unsigned char (&b)[N],
                         void (*pad)(ConstStringPtr, StringPtr)) {
    // Both numbers are padded on the left to a common width first, so their digits line up by
    // place and 99 is not set against 100 from its first digit.
    Str255 paddedA;
    Str255 paddedB;
    pad(RecordText(a), paddedA);
    pad(RecordText(b), paddedB);
    return ComparePStrings(paddedA, paddedB);
}

using SetOfCompte = CPResourceSet* (QLRCompteServices::*)();

// The name of the record a link names, false when the link is 0 or names no record.
bool LinkedName(QLRCompteServices& compte, SetOfCompte setOf, std::uint16_t id, StringPtr name) {
    // On a false return `name` is left unwritten, so callers must check the result before they
    // read it.
    if (id == kNoLink)
        return false;
    CPResourceSet* set = (compte.*setOf)();
    // Resource ids are signed 16-bit numbers while links are stored unsigned, so a link of 40000
    // is looked up as -25536.
    const auto resID = static_cast<std::int16_t>(id);
    if (set == nullptr || !set->Exists(resID))
        return false;
    set->GetName(resID, name);
    return true;
}

int CompareLinks(SetOfCompte setOf, const SortSide& a, std::uint16_t idA, const SortSide& b, std::uint16_t idB) {
    // An id has meaning just within its own account, so equal ids settle the comparison only when
    // both sides share the account. Across accounts, the names decide.
    if (&a.compte == &b.compte && idA == idB)
        return 0;
    Str255 nameA;
    Str255 nameB;
    const bool hasA = LinkedName(a.compte, setOf, idA, nameA);
    const bool hasB = LinkedName(b.compte, setOf, idB, nameB);
    // If a name is missing, its buffer was never filled, so this must return before the text
    // comparison. A missing link against a found one gives 0 - 1 = -1 and sorts first; two missing
    // links tie.
    if (!hasA || !hasB)
        return static_cast<int>(hasA) - static_cast<int>(hasB);
    return ComparePStrings(nameA, nameB);
}

int CompareMonths(const SortSide& a, const SortSide& b) {
    // The stored month has no year, so the year is worked out from the operation's date and
    // compared first: December 2023 then precedes January 2024 although 12 is greater than 1.
    const int yearA = YearOfAttributionMonth(a.mois, a.operation.date);
    const int yearB = YearOfAttributionMonth(b.mois, b.operation.date);
    if (yearA != yearB)
        return yearA - yearB;
    return a.mois - b.mois;
}

double VatPercentage(double montant, double montantTva) {
    // The rate is taken on the amount without VAT: 120 with 20 of VAT gives a base of 100 and a
    // rate of 20. Negative amounts give the same positive rate, since both signs cancel. A zero
    // base yields 0 instead of a division by zero.
    const double base = montant - montantTva;
    return IsZeroAmount(base) ? 0 : montantTva * 100 / base;
}

double SecurityQuantity(const Operation& op) {
    // The quantity counts only when `isATitre` is set; other operations sort as if it were 0.
    return op.isATitre ? op.quantity : 0;
}

int CompareFlags(std::uint16_t a, std::uint16_t b) {
    // Tests for presence, not value: ids 5 and 9 tie, and a row without one sorts before both.
    return static_cast<int>(a != 0) - static_cast<int>(b != 0);
}

int CompareCompteNames(QLRCompteServices& a, QLRCompteServices& b) {
    if (&a == &b)
        return 0;
    // The names start as empty Pascal strings, so the buffers are valid text before the accounts
    // fill them.
    Str255 nameA = {0};
    Str255 nameB = {0};
    a.GetName(nameA);
    b.GetName(nameB);
    return ComparePStrings(nameA, nameB);
}

int CompareSides(const SortSide& a, const SortSide& b, int column) {
    using namespace list_column;
    // Columns read through `x` and `y` use the operation's own fields even for split lines, so
    // lines of one operation tie there. Columns read through `a` and `b` use the line's value
    // where it has one.
    const Operation& x = a.operation;
    const Operation& y = b.operation;
    switch (column) {
    case kDate:
        return CompareCPDates(x.date, y.date, false);
    case kDatePointe:
        return CompareCPDates(a.valueDate, b.valueDate, false);
    case kNoCheque:
        return ComparePaddedNumbers(x.noCheque, y.noCheque, PadChequeNumber);
    case kLibelle:
        return ComparePStrings(a.Libelle(), b.Libelle());
    case kCategorie:
        return CompareLinks(&QLRCompteServices::GetCategories, a, a.categorie, b, b.categorie);
    case kMode:
        return CompareLinks(&QLRCompteServices::GetModes, a, x.mode, b, y.mode);
    case kMois:
        return CompareMonths(a, b);
    case kMontant:
        return CompareAmounts(a.montant, b.montant);
    case kStatus:
        // The operands are reversed to get a descending order: status 1 against 2 gives 1, so the
        // second row comes first.
        return y.status - x.status;
    case kReleve:
        return ComparePaddedNumbers(x.releve, y.releve, PadStatementNumber);
    case kTva:
        return CompareLinks(&QLRCompteServices::GetTauxTVA, a, a.tva, b, b.tva);
    case kMontantTva:
        return CompareAmounts(a.montantTva, b.montantTva);
    case kMontantHorsTva:
        return CompareAmounts(a.montant - a.montantTva, b.montant - b.montantTva);
    case kVirement:
        return CompareLinks(&QLRCompteServices::GetDestinations, a, x.virementId, b, y.virementId);
    case kMontantOperation:
        return CompareAmounts(x.montant, y.montant);
    case kCreation:
        // Creation and modification pass true to take the time into account, unlike the date
        // columns above; `KeyOfSide` makes the same distinction.
        return CompareCPDates(x.header.creation, y.header.creation, true);
    case kModification:
        return CompareCPDates(x.header.modification, y.header.modification, true);
    case kQuantity:
        return CompareAmounts(SecurityQuantity(x), SecurityQuantity(y));
    case kNote:
        return CompareFlags(x.note, y.note);
    case kPieceJointe:
        return CompareFlags(x.pj, y.pj);
    case kTiers:
        return CompareLinks(&QLRCompteServices::GetTiers, a, a.tiers, b, b.tiers);
    case kAffaire:
        return CompareLinks(&QLRCompteServices::GetAffaires, a, a.affaire, b, b.affaire);
    case kAffectation:
        return CompareLinks(&QLRCompteServices::GetAffectations, a, a.affectation, b, b.affectation);
    case kCompte:
        return CompareCompteNames(a.compte, b.compte);
    case kTitre:
        return CompareLinks(&QLRCompteServices::GetTitres, a, x.titre, b, y.titre);
    case kNoPiece:
        return ComparePStrings(RecordText(x.noPiece), RecordText(y.noPiece));
    case kTauxTva:
        return CompareAmounts(VatPercentage(a.montant, a.montantTva), VatPercentage(b.montant, b.montantTva));
    default:
        // An unknown column makes the rows tie, just as `KeyOfSide` gives them identical default
        // keys.
        return 0;
    }
}

// ---- Keys worked out once ---------------------------------------------------------------------

ListSortKey TextKey(ConstStringPtr text) {
    // Rank and number keep their defaults, so two such keys are decided by their text.
    ListSortKey key;
    key.text = PStringSortKey(text);
    return key;
}

template <std::size_t N>
ListSortKey PaddedNumberKey(const unsigned char (&number)[N], void (*pad)(ConstStringPtr, StringPtr)) {
    Str255 padded;
    pad(RecordText(number), padded);
    return TextKey(padded);
}

ListSortKey NumberKey(double number) {
    ListSortKey key;
    key.number = number;
    return key;
}

// In amount order: below zero first by increasing size, then the others increasingly.
ListSortKey AmountKey(double amount) {
    ListSortKey key;
    // The rank separates the signs and the number holds the size: -1 becomes (0, 1), -5 becomes
    // (0, 5) and 3 becomes (1, 3), which sorts as -1, -5, 3, the order `CompareAmounts` gives.
    key.rank = amount < 0 ? 0 : 1;
    key.number = amount < 0 ? -amount : amount;
    return key;
}

ListSortKey DateKey(CPDate date, bool withTime) {
    return NumberKey(static_cast<double>(CPDateSortKey(date, withTime)));
}

// A missing link sorts first, and all missing links alike.
ListSortKey LinkKey(QLRCompteServices& compte, SetOfCompte setOf, std::uint16_t id) {
    Str255 name;
    if (!LinkedName(compte, setOf, id, name))
        return ListSortKey();
    ListSortKey key = TextKey(name);
    // The raised rank keeps a found record after the missing links even if its name is empty.
    key.rank = 1;
    return key;
}

ListSortKey KeyOfSide(const SortSide& side, int column) {
    using namespace list_column;
    const Operation& x = side.operation;
    QLRCompteServices& compte = side.compte;
    switch (column) {
    case kDate:
        return DateKey(x.date, false);
    case kDatePointe:
        return DateKey(side.valueDate, false);
    case kNoCheque:
        return PaddedNumberKey(x.noCheque, PadChequeNumber);
    case kLibelle:
        return TextKey(side.Libelle());
    case kCategorie:
        return LinkKey(compte, &QLRCompteServices::GetCategories, side.categorie);
    case kMode:
        return LinkKey(compte, &QLRCompteServices::GetModes, x.mode);
    case kMois:
        // Packs year and month into one number. The month fits in 16 bits, so it can never
        // outweigh a year: 2023 * 65536 + 12 is still below 2024 * 65536 + 1. This matches
        // `CompareMonths`.
        return NumberKey(YearOfAttributionMonth(side.mois, x.date) * 65536.0 + side.mois);
    case kMontant:
        return AmountKey(side.montant);
    case kStatus:
        // Higher statuses first.
        return NumberKey(-static_cast<double>(x.status));
    case kReleve:
        return PaddedNumberKey(x.releve, PadStatementNumber);
    case kTva:
        return LinkKey(compte, &QLRCompteServices::GetTauxTVA, side.tva);
    case kMontantTva:
        return AmountKey(side.montantTva);
    case kMontantHorsTva:
        return AmountKey(side.montant - side.montantTva);
    case kVirement:
        return LinkKey(compte, &QLRCompteServices::GetDestinations, x.virementId);
    case kMontantOperation:
        return AmountKey(x.montant);
    case kCreation:
        return DateKey(x.header.creation, true);
    case kModification:
        return DateKey(x.header.modification, true);
    case kQuantity:
        return AmountKey(SecurityQuantity(x));
    case kNote:
        return NumberKey(x.note != 0 ? 1 : 0);
    case kPieceJointe:
        return NumberKey(x.pj != 0 ? 1 : 0);
    case kTiers:
        return LinkKey(compte, &QLRCompteServices::GetTiers, side.tiers);
    case kAffaire:
        return LinkKey(compte, &QLRCompteServices::GetAffaires, side.affaire);
    case kAffectation:
        return LinkKey(compte, &QLRCompteServices::GetAffectations, side.affectation);
    case kCompte: {
        Str255 name = {0};
        compte.GetName(name);
        return TextKey(name);
    }
    case kTitre:
        return LinkKey(compte, &QLRCompteServices::GetTitres, x.titre);
    case kNoPiece:
        return TextKey(RecordText(x.noPiece));
    case kTauxTva:
        return AmountKey(VatPercentage(side.montant, side.montantTva));
    default:
        return ListSortKey();
    }
}

void PadNumber(ConstStringPtr number, std::size_t width, StringPtr padded) {
    const std::size_t length = number[0];
    // The test comes before the subtraction because the lengths are unsigned: 5 - 7 would wrap to
    // a huge count of blanks. The width is a minimum, so a longer number is kept whole.
    const std::size_t blanks = length < width ? width - length : 0;
    std::memset(padded + 1, ' ', blanks);
    // With width 7, the text 123 gets 4 blanks and lands at positions 5 to 7, and the length byte
    // becomes 7. An empty number becomes 7 blanks.
    std::memmove(padded + 1 + blanks, number + 1, length);
    padded[0] = static_cast<unsigned char>(blanks + length);
}

template <std::size_t N>
bool EqualFieldTexts(const unsigned char (&a)[N], const unsigned char (&b)[N]) {
    return EqualPStrings(RecordText(a), RecordText(b), true);
}

}  // namespace

int CompareAmounts(double a, double b) {
    // Negative amounts come before the rest and run from the smallest size to the largest: for -1
    // and -5, b - a is -4, so -1 sorts first. This is not plain numeric order.
    const bool negativeA = a < 0;
    const bool negativeB = b < 0;
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    return negativeA ? Sign(b - a) : Sign(a - b);
}

int CompareOperations(QLRCompteServices& compteA, const Operation& a, QLRCompteServices& compteB,
                      const Operation& b, int column) {
    return CompareSides(OperationSide(compteA, a), OperationSide(compteB, b), column);
}

int CompareSplitLines(QLRCompteServices& compteA, const Operation& operationA, const SousOperation& splitA,
                      QLRCompteServices& compteB, const Operation& operationB, const SousOperation& splitB,
                      int column) {
    return CompareSides(SplitLineSide(compteA, operationA, splitA), SplitLineSide(compteB, operationB, splitB),
                        column);
}

int CompareSplitLineToOperation(QLRCompteServices& compteA, const Operation& operationA,
                                const SousOperation& splitA, QLRCompteServices& compteB, const Operation& b,
                                int column) {
    return CompareSides(SplitLineSide(compteA, operationA, splitA), OperationSide(compteB, b), column);
}

int CompareOperationToSplitLine(QLRCompteServices& compteA, const Operation& a, QLRCompteServices& compteB,
                                const Operation& operationB, const SousOperation& splitB, int column) {
    // Reuses the opposite comparison with the sides exchanged and negates the result, so both
    // orders of arguments stay consistent.
    return -CompareSplitLineToOperation(compteB, operationB, splitB, compteA, a, column);
}

ListSortKey MakeOperationSortKey(QLRCompteServices& compte, const Operation& operation, int column) {
    return KeyOfSide(OperationSide(compte, operation), column);
}

ListSortKey MakeSplitLineSortKey(QLRCompteServices& compte, const Operation& operation, const SousOperation& split,
                                 int column) {
    return KeyOfSide(SplitLineSide(compte, operation, split), column);
}

int CompareListSortKeys(const ListSortKey& a, const ListSortKey& b) {
    // Rank outweighs number, and number outweighs text. Parts a column does not fill are equal in
    // both keys and fall through, so the result has meaning only for keys built for the same
    // column.
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    const int order = a.text.compare(b.text);
    return (order > 0) - (order < 0);
}

// ---- Date classes ----------------------------------------------------------------------------

std::uint8_t GetDateClass(CPDate date) {
    using namespace date_class;
    // Zero means no date and must be caught before its year, month and day are read.
    if (date == 0)
        return kNone;
    const CPDate today = GetCurrentCPDate();
    // Calendar units are compared from the largest down, and the first that differs picks the
    // class. Boundaries therefore win over distance: on 1 March, the last day of February is in
    // last month, not yesterday, and on 1 January, 31 December is in last year.
    const int year = GetCPDateYear(date) - GetCPDateYear(today);
    if (year != 0) {
        if (year < 0)
            return year == -1 ? kLastYear : kBeforeLastYear;
        return year == 1 ? kNextYear : kAfterNextYear;
    }
    // From here on the years are equal, so the month difference lies between -11 and 11.
    const int month = GetCPDateMonth(date) - GetCPDateMonth(today);
    if (month != 0) {
        if (month < 0)
            return month == -1 ? kLastMonth : kEarlierThisYear;
        return month == 1 ? kNextMonth : kLaterThisYear;
    }
    const int day = GetCPDateDay(date) - GetCPDateDay(today);
    if (day == 0)
        return kToday;
    if (day < 0)
        return day == -1 ? kYesterday : kEarlierThisMonth;
    return day == 1 ? kTomorrow : kLaterThisMonth;
}

bool SameDateClass(CPDate a, CPDate b) {
    const std::uint8_t classA = GetDateClass(a);
    if (classA != GetDateClass(b))
        return false;
    // These two classes are open-ended and span many years, so the years must match as well: with
    // today in 2024, 2020 and 2021 share a class but not a group.
    if (classA == date_class::kBeforeLastYear || classA == date_class::kAfterNextYear)
        return GetCPDateYear(a) == GetCPDateYear(b);
    return true;
}

void PadChequeNumber(ConstStringPtr number, StringPtr padded) {
    PadNumber(number, 7, padded);
}

void PadStatementNumber(ConstStringPtr number, StringPtr padded) {
    PadNumber(number, 5, padded);
}

// ---- Operation list rows ---------------------------------------------------------------------

void QLRCompteListGroupPref::FromOperation(std::uint8_t kind, const Operation& operation, std::uint8_t extendedFlag) {
    using namespace list_group_kind;
    // The kind and flag are stored even when the kind is out of range; in that case the old data
    // stays in place.
    classement = kind;
    extended = extendedFlag;
    if (kind > kLast)
        return;
    // Clears the whole union, as most kinds fill just a part of it and bytes from a former kind
    // would otherwise remain.
    std::memset(static_cast<void*>(&data), 0, sizeof data);
    switch (kind) {
    case kDate:
        data.status.status = GetDateClass(operation.date);
        break;
    case kDatePointe:
        data.status.status = GetDateClass(operation.GetPointageDate());
        break;
    case kNoCheque:
        std::memcpy(data.noCheque.noCheque, operation.noCheque, sizeof operation.noCheque);
        break;
    case kCategorie:
        data.resID.resID = operation.categorie;
        break;
    case kMode:
        data.resID.resID = operation.mode;
        break;
    case kMois:
        data.month.month = operation.mois;
        // The year is kept beside the month, so March 2023 and March 2024 form separate groups.
        data.month.year = YearOfAttributionMonth(operation.mois, operation.date);
        break;
    case kStatus:
        data.status.status = operation.status;
        break;
    case kReleve:
        std::memcpy(data.noReleve.noReleve, operation.releve, sizeof operation.releve);
        break;
    case kTva:
        data.resID.resID = operation.tva;
        break;
    case kVirement:
        data.resID.resID = operation.virementId;
        break;
    case kDeviseOrigine:
        data.devise.devise = operation.deviseOrigine;
        break;
    case kCreation:
        data.status.status = GetDateClass(operation.header.creation);
        break;
    case kModification:
        data.status.status = GetDateClass(operation.header.modification);
        break;
    case kTiers:
        data.resID.resID = operation.tiers;
        break;
    case kAffaire:
        data.resID.resID = operation.affaire;
        break;
    case kAffectation:
        data.resID.resID = operation.affectation;
        break;
    case kTitre:
        data.resID.resID = operation.titre;
        break;
    default:
        break;
    }
}

bool QLRCompteListGroupPref::Equals(const QLRCompteListGroupPref& other) const {
    using namespace list_group_kind;
    if (classement != other.classement)
        return false;
    // The kind tells which union member is valid, so it must be known to match before the data is
    // read. Each case has to read the member that `FromOperation` wrote.
    switch (classement) {
    case kDate:
    case kDatePointe:
    case kStatus:
    case kCreation:
    case kModification:
        return data.status.status == other.data.status.status;
    case kNoCheque:
        // Compared as texts rather than as raw field bytes, and without the padding used for
        // sorting.
        return EqualFieldTexts(data.noCheque.noCheque, other.data.noCheque.noCheque);
    case kReleve:
        return EqualFieldTexts(data.noReleve.noReleve, other.data.noReleve.noReleve);
    case kCategorie:
    case kMode:
    case kTva:
    case kVirement:
    case kTiers:
    case kAffaire:
    case kAffectation:
    case kTitre:
        return data.resID.resID == other.data.resID.resID;
    case kMois:
        return data.month.month == other.data.month.month && data.month.year == other.data.month.year;
    case kDeviseOrigine:
        return data.devise.devise == other.data.devise.devise;
    default:
        // A kind without a group value matches nothing, not even an identical row.
        return false;
    }
}

bool ListDataItem::Equals(const ListDataItem& other) const {
    // Rows with a type outside the known range are unequal even to themselves, so their data is
    // never read.
    if (type != other.type || type < list_row_kind::kOperation || type > list_row_kind::kGroup)
        return false;
    // A split line shown under its operation stands for the operation.
    if (type == list_row_kind::kSplitLineOfOperation)
        return data.sousOp.op == other.data.sousOp.op;
    return data.op.op == other.data.op.op;
}

// ---- Invoice list rows -----------------------------------------------------------------------

void QLRFacturesGroupPref::FromFacture(std::uint16_t kind, const FactureHeader& facture, std::uint8_t extendedFlag) {
    using namespace invoice_group_kind;
    classement = kind;
    extended = extendedFlag;
    // The value is left untouched for such a kind, while the kind and flag above have already
    // changed.
    if (kind < kDocumentDate || kind > kLast)
        return;
    std::memset(static_cast<void*>(&data), 0, sizeof data);
    switch (kind) {
    case kDocumentDate: {
        // The date follows the document's state: a quote uses its quote date, a delivery note its
        // delivery date, and every other state the invoice date.
        const CPDate date = facture.etat == FactureHeader::kDevis        ? facture.date_devis
                            : facture.etat == FactureHeader::kBonLivraison ? facture.date_bl
                                                                           : facture.date;
        data.bytes[0] = GetDateClass(date);
        break;
    }
    case kClient:
        data.numbers[0] = facture.client;
        break;
    case kEtat:
        // Two bytes are kept so that, for example, accepted and refused quotes fall into different
        // groups.
        data.bytes[0] = facture.etat;
        data.bytes[1] = facture.etatDevis;
        break;
    case kDateDevis:
        data.bytes[0] = GetDateClass(facture.date_devis);
        break;
    case kDateLivraison:
        data.bytes[0] = GetDateClass(facture.date_bl);
        break;
    case kDateFacture:
        data.bytes[0] = GetDateClass(facture.date);
        break;
    case kCreation:
        data.bytes[0] = GetDateClass(facture.header.creation);
        break;
    case kModification:
        data.bytes[0] = GetDateClass(facture.header.modification);
        break;
    case kEcheance:
        data.bytes[0] = GetDateClass(facture.echeance);
        break;
    case kSoldee:
        data.bytes[0] = facture.soldee;
        break;
    case kRelances:
        data.numbers[0] = facture.relances;
        break;
    case kDerniereRelance: {
        // The latest reminder is the highest-numbered one that is set, not the greatest date: with
        // the first and second set, the second is used. Without a reminder the byte keeps the 0
        // from the clear.
        const CPDate last = facture.relance3 != 0   ? facture.relance3
                            : facture.relance2 != 0 ? facture.relance2
                                                    : facture.relance1;
        if (last != 0)
            data.bytes[0] = GetDateClass(last);
        break;
    }
    case kMode:
        data.numbers[0] = facture.mode;
        break;
    case kCompte:
        data.numbers[0] = facture.compte;
        break;
    case kMois:
        // Only the month number is stored, so January documents of different years share a group.
        data.numbers[0] = facture.mois;
        break;
    case kAffaire:
        data.numbers[0] = facture.affaire;
        break;
    case kDevise:
        data.code = facture.devise;
        break;
    case kAffectation:
        data.numbers[0] = facture.affectation;
        break;
    default:
        break;
    }
}

bool QLRFacturesGroupPref::Equals(const QLRFacturesGroupPref& other) const {
    using namespace invoice_group_kind;
    if (classement != other.classement)
        return false;
    // Each case reads just the part of the union that `FromFacture` fills for that kind, so a kind
    // added there needs its case here too.
    switch (classement) {
    case kDocumentDate:
    case kDateDevis:
    case kDateLivraison:
    case kDateFacture:
    case kCreation:
    case kModification:
    case kEcheance:
    case kSoldee:
    case kDerniereRelance:
        return data.bytes[0] == other.data.bytes[0];
    case kEtat:
        return data.bytes[0] == other.data.bytes[0] && data.bytes[1] == other.data.bytes[1];
    case kClient:
    case kRelances:
    case kMode:
    case kCompte:
    case kMois:
    case kAffaire:
    case kAffectation:
        return data.numbers[0] == other.data.numbers[0];
    case kDevise:
        // The whole code: currencies that share their last two letters are not one group.
        return data.code == other.data.code;
    default:
        return false;
    }
}

bool FacturesDataItem::Equals(const FacturesDataItem& other) const {
    // `expanded` is left out, so a group head still matches itself after it is opened or
    // collapsed.
    return type == other.type && (type == kDocument || type == kGroup) && id == other.id;
}
