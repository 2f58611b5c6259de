// The operations of the invoice records: the date and number a document shows, the order of two
// documents by list column, and the total and kind of a line.

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRUserServices.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/RecordText.h"

// ---- FactureHeader ---------------------------------------------------------------------------

namespace {

// The group document's answers, as a header built for it reads them.
class UserFactureSettings : public FactureGroupSettings {
public:
    // Keeps a reference, not a copy, so the group must outlive this object.
    explicit UserFactureSettings(QLRUserServices& group) : mGroup(group) {}
    bool HasPrecompte() const override { return mGroup.HasPrecompte(); }
    std::uint32_t GetRegimeTva() const override { return mGroup.GetRegimeTva(); }

private:
    QLRUserServices& mGroup;
};

}  // namespace

// The settings object is a temporary that lives only while the other constructor runs; that
// constructor may read from it but must not keep its address.
FactureHeader::FactureHeader(QLRUserServices& group) : FactureHeader(UserFactureSettings(group)) {}

// A quote and a delivery note have their own dates; every other state, even an unknown one, falls
// back on the invoice date.
CPDate FactureHeader::GetDocumentDate() const {
    switch (etat) {
    case kDevis:
        return date_devis;
    case kBonLivraison:
        return date_bl;
    default:
        return date;
    }
}

// Follows the same states as GetDocumentDate, except that the invoice is named explicitly.
void FactureHeader::GetDocumentNumber(StringPtr number) const {
    // The number fields hold at most 12 characters.
    switch (etat) {
    case kDevis:
        RecordText(no_devis).CopyTo(number);
        break;
    case kBonLivraison:
        RecordText(no_bl).CopyTo(number);
        break;
    case kFacture:
        RecordText(numero).CopyTo(number);
        break;
    // An unknown state gives an empty string, so the caller's buffer is never left unset.
    default:
        number[0] = 0;
        break;
    }
}

// ---- CompareFactureHeaders -------------------------------------------------------------------

namespace {

// Reduces a difference of any size to -1, 0 or 1, so -250 becomes -1. The wide parameter lets
// callers subtract 32-bit values without overflow.
int Sign(long long difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Below zero first, by growing size; then zero and above, growing.
int AmountOrder(double a, double b) {
    // Amounts of different sign are settled here, so the lines below compare sizes within one side
    // only. The resulting order is for example -5, -100, 0, 3: among negatives, the smaller debt
    // comes first.
    if ((a < 0) != (b < 0))
        return a < 0 ? -1 : 1;
    const double x = a < 0 ? -a : a;
    const double y = b < 0 ? -b : b;
    return x < y ? -1 : (x > y ? 1 : 0);
}

int TextOrder(ConstStringPtr a, ConstStringPtr b) {
    return Sign(ComparePStrings(a, b));
}

int DayOrder(CPDate a, CPDate b) {
    return Sign(CompareCPDates(a, b, false));
}

// An instant of the header, compared as a number.
int InstantOrder(CPDate a, CPDate b) {
    // Widened before subtracting: 0 minus 1 must give -1, where unsigned 32-bit arithmetic would
    // wrap to a large positive number.
    return Sign(static_cast<long long>(a) - static_cast<long long>(b));
}

// Takes the highest-numbered reminder that is set, without comparing the dates themselves. The
// result is 0 when there is none.
CPDate LastReminder(const FactureHeader& f) {
    if (f.relance3 != 0)
        return f.relance3;
    if (f.relance2 != 0)
        return f.relance2;
    return f.relance1;
}

using GroupSet = CPResourceSet* (QLRUserServices::*)();

// The name of a linked record of the group's set; false when the group, the link or the record
// is missing.
bool LinkedName(QLRUserServices* group, GroupSet which, std::uint16_t link, CPPString& name) {
    // Tested before the set is fetched, since the accessor is called through the group pointer.
    if (group == nullptr || link == kNoLink)
        return false;
    CPResourceSet* set = (group->*which)();
    // The link is stored unsigned but resource ids are signed 16-bit values, so a link of 40000
    // designates id -25536.
    const auto id = static_cast<std::int16_t>(link);
    // A link can outlive the record it points to; such a link counts as missing rather than as an
    // empty name.
    if (set == nullptr || !set->Exists(id))
        return false;
    set->GetName(id, name);
    return true;
}

// A missing side first, two missing sides equal, else by name.
int LinkedNameOrder(QLRUserServices* groupA, std::uint16_t linkA, QLRUserServices* groupB, std::uint16_t linkB,
                    GroupSet which) {
    // Each link is looked up in its own group, because the same id may designate different records
    // in two groups.
    CPPString nameA;
    CPPString nameB;
    const bool hasA = LinkedName(groupA, which, linkA, nameA);
    const bool hasB = LinkedName(groupB, which, linkB, nameB);
    // With A missing and B present, 0 minus 1 gives -1 and A comes first; with both missing the
    // difference is 0.
    if (!hasA || !hasB)
        return Sign(static_cast<int>(hasA) - static_cast<int>(hasB));
    return TextOrder(nameA, nameB);
}

// Without a group the name stays empty, so the comparison can go on.
CPPString CurrencyName(QLRUserServices* group, OSType code) {
    CPPString name;
    if (group != nullptr)
        group->GetDeviseName(code, name);
    return name;
}

CPPString DocumentNumber(const FactureHeader& f) {
    CPPString number;
    f.GetDocumentNumber(number);
    return number;
}

// The state decides first. The quote's own state breaks the tie only between two quotes; documents
// sharing any other state are equal.
int StateOrder(const FactureHeader& a, const FactureHeader& b) {
    if (a.etat != b.etat)
        return Sign(a.etat - b.etat);
    if (a.etat == FactureHeader::kDevis)
        return Sign(a.etatDevis - b.etatDevis);
    return 0;
}

}  // namespace

// Returns -1, 0 or 1 for one column and does not break ties. The groups may differ, and may be
// null; they serve only the columns that show a name, namely 4, 20, 21, 23 and 26. An unknown
// column makes all documents equal.
int CompareFactureHeaders(QLRUserServices* groupA, const FactureHeader& a, QLRUserServices* groupB,
                          const FactureHeader& b, std::int16_t column) {
    switch (column) {
    // Columns 1 and 2 compare what each document shows for its state, so a quote's date_devis can
    // be set against an invoice's date. Columns 7 to 12 compare the same field on both sides
    // whatever the state.
    case 1:
        return DayOrder(a.GetDocumentDate(), b.GetDocumentDate());
    case 2:
        return TextOrder(DocumentNumber(a), DocumentNumber(b));
    case 3:
        return TextOrder(RecordText(a.libelle), RecordText(b.libelle));
    case 4:
        return LinkedNameOrder(groupA, a.client, groupB, b.client, &QLRUserServices::GetTiers);
    case 5:
        return TextOrder(RecordText(a.reference), RecordText(b.reference));
    case 6:
        return StateOrder(a, b);
    case 7:
        return DayOrder(a.date_devis, b.date_devis);
    case 8:
        return TextOrder(RecordText(a.no_devis), RecordText(b.no_devis));
    case 9:
        return DayOrder(a.date_bl, b.date_bl);
    case 10:
        return TextOrder(RecordText(a.no_bl), RecordText(b.no_bl));
    case 11:
        return DayOrder(a.date, b.date);
    case 12:
        return TextOrder(RecordText(a.numero), RecordText(b.numero));
    case 13:
        return InstantOrder(a.header.creation, b.header.creation);
    case 14:
        return InstantOrder(a.header.modification, b.header.modification);
    case 15:
        return InstantOrder(a.echeance, b.echeance);
    case 16:
        return AmountOrder(a.solde, b.solde);
    case 17:
        return Sign(a.soldee - b.soldee);
    case 18:
        return Sign(a.relances - b.relances);
    case 19:
        return InstantOrder(LastReminder(a), LastReminder(b));
    case 20:
        return LinkedNameOrder(groupA, a.mode, groupB, b.mode, &QLRUserServices::GetModes);
    case 21:
        return LinkedNameOrder(groupA, a.compte, groupB, b.compte, &QLRUserServices::GetComptes);
    case 22:
        return Sign(a.mois - b.mois);
    case 23:
        return LinkedNameOrder(groupA, a.affaire, groupB, b.affaire, &QLRUserServices::GetAffaires);
    case 24:
        // Only the presence of a note counts: 7 and 12 are equal, and 0 comes before both. The
        // next column treats pj the same way.
        return Sign(static_cast<int>(a.note != 0) - static_cast<int>(b.note != 0));
    case 25:
        return Sign(static_cast<int>(a.pj != 0) - static_cast<int>(b.pj != 0));
    case 26:
        return TextOrder(CurrencyName(groupA, a.devise), CurrencyName(groupB, b.devise));
    case 27:
        // Totals are compared as stored, with no currency conversion, so 100 in one currency comes
        // before 200 in another.
        return AmountOrder(a.total_ht, b.total_ht);
    case 28:
        return AmountOrder(a.total_tva, b.total_tva);
    case 29:
        return AmountOrder(a.total_ttc, b.total_ttc);
    default:
        return 0;
    }
}

// ---- LigneFacture ----------------------------------------------------------------------------

double LigneFacture::GetTotalHT(int decimals) const {
    // The discount applies to the price without the eco contribution, which is added back in full.
    // For quantity 2, pu 110, eco 10 and remise 20, this is 2 * (10 + 100 * 0.8) = 180. Rounding
    // happens once, on the whole line, not on the unit price.
    const double eco = ecoParticipation;
    return RoundDouble(decimals, quantity * (eco + (pu - eco) * (100.0 - remise) / 100.0));
}

// Any reference starting with "=" counts, not just the three that GetLineKind knows: "=ABC" is
// special here, yet its kind is kArticleLine. The length is tested first so that no character is
// read from an empty text.
bool LigneFacture::IsSpecial() const {
    const CPPString text = RecordText(reference);
    return text.Length() == 0 || text.CharAt(1) == '=';
}

// An empty reference marks a line of plain text, and whatever matches no keyword is an article.
std::uint8_t LigneFacture::GetLineKind() const {
    if (reference[0] == 0)
        return kTextLine;
    if (RecordTextIs(reference, "=ZERO"))
        return kZeroLine;
    if (RecordTextIs(reference, "=SSTOT"))
        return kSubtotalLine;
    if (RecordTextIs(reference, "=TOTAL"))
        return kTotalLine;
    return kArticleLine;
}

// ---- FactureExtra ----------------------------------------------------------------------------

bool FactureExtra::IsEmpty() const {
    // A filled nii is enough to make the record count as used, even with no comment.
    return AllTextsEmpty(nii, commentaire1, commentaire2, commentaire3, commentaire4);
}
