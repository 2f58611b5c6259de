/*
 * Turns one row of an account's operation list into what the view draws: a text for each column, a
 * text colour and, for a group row, one phrase. Prepare reads the row, its operation and its split
 * line into members, and the later calls work from those copies, asking the list again only for
 * amounts, balances and preferences. GetText then branches on the row type to the operation, split
 * line or group text. Amounts are converted from the account's currency to the list's before they
 * are formatted. Prepare must therefore run before a text is asked, and again whenever the line or
 * the list's data changes.
 */
#include "app/account/views/QLRCompteListRowLook.h"

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLROperationColumnTexts.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "model/records/RecordText.h"

namespace {

namespace column = compte_list_column;

// The status labels are consecutive entries of this list starting at kPrevuLabel, in the order of
// the status values, so GetGroupText can find one by adding.
constexpr std::int16_t kStatusLabels = 375;
constexpr std::int16_t kPrevuLabel = 29;
// Menu texts of the records that are not set.
constexpr std::int16_t kNotSetFeminine = 13;
constexpr std::int16_t kNotSetMasculine = 15;

constexpr RGBColor kGroupText{0x2222, 0x2222, 0x4444};
constexpr RGBColor kSplitLineText{0x5555, 0x5555, 0x5555};

// What a group row of dates says, by date class (Mac Roman).
constexpr const char* kDateClassTexts[] = {
    "Sans date",
    "Ann\x8E" "es ant\x8Erieures",
    "L'ann\x8E" "e derni\x8Fre",
    "",
    "Plus t\x99t cette ann\x8E" "e",
    "Le mois dernier",
    "Plus t\x99t ce mois-ci",
    "Hier",
    "Aujourd'hui",
    "Demain",
    "Plus tard ce mois-ci",
    "Le mois prochain",
    "Plus tard cette ann\x8E" "e",
    "L'ann\x8E" "e prochaine",
    "Ann\x8E" "es suivantes",
};

// The date class is the index into the table above, so the order of the texts must follow the
// classes; a class past its end gives an empty text. Where an "e" follows \x8E the literal is cut
// in two, because the compiler would otherwise take that letter as another hex digit of the
// escape.
void DateClassText(CPDate date, StringPtr text) {
    const std::uint8_t dateClass = GetDateClass(date);
    CPPString::FromCString(dateClass < std::size(kDateClassTexts) ? kDateClassTexts[dateClass] : "").CopyTo(text);
}

// A status as its mark: planned "?", committed "•", reconciled "√".
void StatusText(std::uint8_t status, StringPtr text) {
    // Pascal string: byte 0 is the length, so a known status gives a length of 1 and its mark, and
    // a status above 2 leaves the text empty.
    static constexpr unsigned char kMarks[] = {'?', 0xA5, 0xC3};
    text[0] = 0;
    if (status < std::size(kMarks)) {
        text[0] = 1;
        text[1] = kMarks[status];
    }
}

// A month outside 1 to 12, such as 0 for none, gives an empty text and never reaches GetMonthName.
void MonthText(std::uint16_t month, StringPtr text) {
    text[0] = 0;
    if (month >= 1 && month <= 12)
        GetMonthName(month, text);
}

// Takes the field as an array, not a pointer, so that its size N is still known when RecordText
// reads it.
template <std::size_t N>
void FieldText(const unsigned char (&field)[N], StringPtr text) {
    RecordText(field).CopyTo(text);
}

// The text is emptied when the enumeration has no entry, so callers never show what the buffer
// held before.
void NotSetText(bool feminine, StringPtr text) {
    if (!GetEnumerationText(feminine ? kNotSetFeminine : kNotSetMasculine, 1, text))
        text[0] = 0;
}

}  // namespace

// Everything of the previous row is reset before the range check, so a line outside the list
// leaves an empty row with no operation. The line number is kept even then, which lets the view
// see that this line has already been prepared. mOperation and mSplitLine are not cleared: they
// mean something only while mHasOperation and mHasSplitLine are true.
void QLRCompteListRowLook::Prepare(QLRCompteList* list, std::int32_t line, std::int16_t font, std::int16_t fontSize) {
    mList = list;
    mLine = line;
    mHasOperation = false;
    mHasSplitLine = false;
    mHasColor = false;
    mRow = ListDataItem();
    mFont = font;
    mFontSize = fontSize;
    mCells.Forget();
    if (mList == nullptr || line < 1 || static_cast<std::uint32_t>(line) > mList->CountRows())
        return;
    mList->GetRows().GetItem(static_cast<std::uint32_t>(line), mRow);
    const auto row = static_cast<std::uint32_t>(line);
    mHasOperation = mList->ReadRowOperation(row, mOperation);
    // Only kSplitLine rows read a split record. A kSplitLineOfOperation row keeps mHasSplitLine
    // false, which GetSplitLineText takes as the sign of the remainder row.
    if (mHasOperation && mRow.type == list_row_kind::kSplitLine)
        mHasSplitLine = mList->ReadRowSousOperation(row, mSplitLine);
    if (!mHasOperation || IsGroup())
        return;
    // A copy is coloured, so that mOperation keeps the amount of the whole operation. With an
    // operation of -100 and a split line of 20, the line's colour is chosen for 20 while the
    // operation's own texts still use -100.
    Operation coloured = mOperation;
    // A split line by expense and income goes by its own sign.
    if (mHasSplitLine)
        coloured.montant = mSplitLine.montant;
    mHasColor = mList->GetOperationColor(coloured, mColor);
    if (!mHasColor && mRow.type != list_row_kind::kOperation) {
        mHasColor = true;
        mColor = kSplitLineText;
    }
}

// When this returns false, color is left untouched and the caller keeps the colour it has already
// set.
bool QLRCompteListRowLook::GetTextColor(bool colour, RGBColor& color) const {
    if (IsGroup()) {
        color = kGroupText;
        return true;
    }
    if (!colour || !mHasColor)
        return false;
    color = mColor;
    return true;
}

// The text is made by GetText when the cells hold none for this column. Prepare empties the cells,
// so a text never passes from one row to the next.
QLRCompteListRowLook::Cell& QLRCompteListRowLook::GetCell(std::int16_t columnId) {
    return mCells.Get(columnId, [&](StringPtr text) { GetText(columnId, text); });
}

// The amount must already be in the list's currency, since it is only formatted here. True means
// the column has been dealt with and the caller stops. mList is used unchecked: GetText, which
// leads here, has ruled out null.
bool QLRCompteListRowLook::GetAmountText(std::int16_t columnId, double amount, StringPtr text) {
    // The amount with its VAT is the amount itself.
    return GetSignedAmountColumnText(columnId == column::kMontantTtc ? column::kMontant : columnId, amount,
                                     [this](double value, StringPtr out) { mList->FormatAmount(value, out); }, text);
}

// Three stages, the first that knows the column winning: the amount columns, the columns shared
// through GetOperationColumnText, then those that need this list or its row. Unlike the amount
// above, the values given to the converted callback are still in the account's currency.
void QLRCompteListRowLook::GetOperationText(std::int16_t columnId, StringPtr text) {
    const Operation& op = mOperation;
    text[0] = 0;
    // The list's amounts are in its own currency.
    const double amount = mList->ConvertFromAccount(mCompte, op.montant);
    if (GetAmountText(columnId, amount, text))
        return;
    const auto converted = [this](double value, StringPtr out) {
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, value), out);
    };
    if (GetOperationColumnText(mCompte, op, columnId, converted, text))
        return;
    switch (columnId) {
    case column::kQuantite:
        if (op.isATitre != 0) {
            DoubleToPString(text, 4, false, op.quantity);
            StripTrailingZeros(text);
        }
        break;
    case column::kMontantDevise:
        // The amount as entered when it was entered in the list's currency.
        mList->FormatAmount(op.deviseOrigine != 0 && op.deviseOrigine == mList->GetDevise() ? op.montantOrigine
                                                                                               : amount,
                            text);
        break;
    case column::kStatus:
        StatusText(op.status, text);
        break;
    case column::kAffectation:
        GetLinkedRecordName(mCompte.GetAffectations(), op.affectation, text);
        break;
    // The balance depends on the row's place in the list, so it is asked by line number; when the
    // list has none, the cell stays empty.
    case column::kSolde: {
        double balance = 0;
        if (mList->GetRunningBalance(static_cast<std::uint32_t>(mLine), balance))
            mList->FormatAmount(balance, text);
        break;
    }
    default:
        break;
    }
}

void QLRCompteListRowLook::GetSplitLineText(std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    double amount = 0;
    // This amount is formatted as the list gives it, whereas the amounts read from the split
    // record below are converted first.
    if (!mList->GetRowAmount(static_cast<std::uint32_t>(mLine), amount))
        return;
    if (GetAmountText(columnId, amount, text))
        return;
    // The remainder row shows its amount alone.
    if (!mHasSplitLine)
        return;
    const SousOperation& split = mSplitLine;
    switch (columnId) {
    case column::kLibelle:
        FieldText(split.libelle, text);
        break;
    case column::kCategorie:
        GetLinkedRecordName(mCompte.GetCategories(), split.categorie, text);
        break;
    case column::kMois:
        MonthText(split.mois, text);
        break;
    case column::kTauxTva:
        GetLinkedRecordName(mCompte.GetTauxTVA(), split.tva, text);
        break;
    case column::kMontantTva:
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, split.montantTva), text);
        break;
    // The tax is subtracted in the account's currency and the result converted once: 120 with 20
    // of tax gives 100 to convert.
    case column::kMontantHt:
        mList->FormatAmount(mList->ConvertFromAccount(mCompte, split.montant - split.montantTva), text);
        break;
    case column::kTiers:
        GetLinkedRecordName(mCompte.GetTiers(), split.tiers, text);
        break;
    case column::kAffaire:
        GetLinkedRecordName(mCompte.GetAffaires(), split.affaire, text);
        break;
    case column::kAffectation:
        GetLinkedRecordName(mCompte.GetAffectations(), split.affectation, text);
        break;
    default:
        break;
    }
}

// The operation attached to the group row supplies the value, and the list's first sort key says
// which of its fields to read. A key without a case gives an empty text.
void QLRCompteListRowLook::GetGroupText(StringPtr text) {
    text[0] = 0;
    if (mRow.type != list_row_kind::kGroup || !mHasOperation || mList == nullptr)
        return;
    const Operation& op = mOperation;
    const std::uint8_t kind = mList->GetListPrefs().classement1;
    // An empty name covers both an operation without a link and a link that yields no name; both
    // show the "not set" text. The flag picks its gender to agree with the French noun, feminine
    // for a category and masculine for a mode.
    auto name = [&](CPResourceSet* set, std::uint16_t id, bool feminine) {
        GetLinkedRecordName(set, id, text);
        if (text[0] == 0)
            NotSetText(feminine, text);
    };
    switch (kind) {
    case list_group_kind::kDate:
        DateClassText(op.date, text);
        break;
    case list_group_kind::kDatePointe:
        DateClassText(op.GetPointageDate(), text);
        break;
    case list_group_kind::kCreation:
        DateClassText(op.header.creation, text);
        break;
    case list_group_kind::kModification:
        DateClassText(op.header.modification, text);
        break;
    case list_group_kind::kNoCheque:
        FieldText(op.noCheque, text);
        break;
    case list_group_kind::kReleve:
        FieldText(op.releve, text);
        break;
    case list_group_kind::kCategorie:
        name(mCompte.GetCategories(), op.categorie, true);
        break;
    case list_group_kind::kMode:
        name(mCompte.GetModes(), op.mode, false);
        break;
    case list_group_kind::kTva:
        name(mCompte.GetTauxTVA(), op.tva, false);
        break;
    case list_group_kind::kVirement:
        name(mCompte.GetDestinations(), op.virementId, false);
        break;
    case list_group_kind::kTiers:
        name(mCompte.GetTiers(), op.tiers, false);
        break;
    case list_group_kind::kAffaire:
        name(mCompte.GetAffaires(), op.affaire, true);
        break;
    case list_group_kind::kAffectation:
        name(mCompte.GetAffectations(), op.affectation, true);
        break;
    case list_group_kind::kTitre:
        name(mCompte.GetTitres(), op.titre, false);
        break;
    // The operation holds only a month number, so the year is worked out from that month and the
    // operation's date. The joined string is built apart and then copied, because text is also one
    // of its sources.
    case list_group_kind::kMois: {
        MonthText(op.mois, text);
        Str255 year;
        NumToPString(YearOfAttributionMonth(op.mois, op.date), year);
        const CPPString joined = CPPString::Concat(CPPString::Concat(text, CPPString::FromCString(" ")), year);
        joined.CopyTo(text);
        break;
    }
    // Status 0, 1 and 2 read entries 29, 30 and 31; the test keeps a higher value from reading an
    // unrelated entry.
    case list_group_kind::kStatus:
        if (op.status <= 2)
            CPPString::FromStringList(kStatusLabels, static_cast<std::int16_t>(kPrevuLabel + op.status)).CopyTo(text);
        break;
    case list_group_kind::kDeviseOrigine:
        if (op.deviseOrigine != 0)
            CPPString::FromFourCharCode(op.deviseOrigine).CopyTo(text);
        break;
    default:
        break;
    }
}

// The text is emptied first, so a row without an operation, an unknown row type or an unknown
// column all come out blank.
void QLRCompteListRowLook::GetText(std::int16_t columnId, StringPtr text) {
    text[0] = 0;
    if (!mHasOperation || mList == nullptr)
        return;
    switch (mRow.type) {
    case list_row_kind::kOperation:
        GetOperationText(columnId, text);
        break;
    case list_row_kind::kSplitLine:
    case list_row_kind::kSplitLineOfOperation:
        GetSplitLineText(columnId, text);
        break;
    case list_row_kind::kGroup:
        // The group's value runs across the line (DrawCell); exported in the label's column.
        if (columnId == column::kLibelle)
            GetGroupText(text);
        break;
    default:
        break;
    }
}

