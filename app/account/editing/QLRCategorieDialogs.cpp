/*
 * Runs the editors for a category, an allocation and a budget line, and the colour chooser that
 * their colour rows open. Each editor fills its fields from the caller's name and record, loops
 * until OK passes validation or the user cancels, and writes back only on OK. The category's kind
 * is not stored: CategorieKindOf derives it from the type and account number on opening, and
 * ApplyCategorieKind turns it back into those two fields on OK. Both read one table, whose row
 * order is also the order of the pop-up's entries.
 */
#include "app/account/editing/QLRCategorieDialogs.h"

#include "app/account/editing/QLRColorRow.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/GroupListRecords.h"

#include <iterator>
#include <memory>

namespace {

// Kind n is row n - 1, so the order must agree with the three kind constants below. `list` and
// `entry` only locate the text shown and are not the kind: kind 8 uses entry 9, as entry 8 is
// skipped.
struct CategorieKind {
    std::int16_t list;
    std::int16_t entry;
    std::uint8_t type;
    // Empty: the account-number field's.
    const char* code;
};
// Entries 8, 15 and 18 take any other category of their type.
constexpr CategorieKind kCategorieKinds[18] = {
    {665, 1, Categorie::kIncome, "751ECR"},   {665, 2, Categorie::kIncome, "751ILL"},
    {665, 3, Categorie::kIncome, "751AVI"},   {665, 4, Categorie::kIncome, "751MUS"},
    {665, 5, Categorie::kIncome, "751PHO"},   {665, 6, Categorie::kIncome, "751GRA"},
    {665, 7, Categorie::kIncome, "4367FR"},   {665, 9, Categorie::kIncome, ""},
    {665, 10, Categorie::kExpense, "619100"}, {665, 12, Categorie::kExpense, "629000"},
    {665, 13, Categorie::kExpense, "108CSG"}, {665, 14, Categorie::kExpense, "108CRD"},
    {665, 15, Categorie::kExpense, "628200"}, {665, 16, Categorie::kExpense, "619000"},
    {665, 18, Categorie::kExpense, ""},       {665, 19, Categorie::kIncome, "109000"},
    {665, 20, Categorie::kExpense, "108000"}, {350, 70, Categorie::kSavings, ""},
};
// Kinds count from 1, as the pop-up does. These three are the rows with an empty code, so moving a
// row means changing them too.
constexpr std::int16_t kOtherIncomeKind = 8;
constexpr std::int16_t kOtherExpenseKind = 15;
constexpr std::int16_t kSavingsKind = 18;
constexpr std::int16_t kNoCompteLength = 14;

// True for the kinds with no code of their own; it decides both whether the number field is shown
// and which number is stored.
bool KeepsTypedNumber(std::int16_t kind) {
    return kind == kOtherIncomeKind || kind == kOtherExpenseKind || kind == kSavingsKind;
}

constexpr std::int32_t kCategorieDialogID = 1002;
// Some of these numbers are passed as the first and last of a run to show or move, so groups such
// as 13 to 16 must stay consecutive.
enum : std::int16_t {
    kCatOk = 1,
    kCatName = 4,
    kCatKind = 6,
    kCatObjectif = 8,
    kCatPosteTitle = 9,
    kCatPoste = 10,
    kCatColorBox = 11,
    kCatColorName = 12,
    kCatFamilyTitle = 13,
    kCatFamily = 14,
    kCatNumberTitle = 15,
    kCatNumber = 16,
    kCatNoExportTiers = 17,
    kCatNoExportAchatVente = 18,
};
constexpr std::int16_t kFamiliesMenu = 73;
constexpr std::int16_t kCompactRise = 40;

constexpr std::int32_t kAffectationDialogID = 1003;
enum : std::int16_t {
    kAffOk = 1,
    kAffName = 4,
    kAffObjectif = 6,
    kAffColorBox = 7,
    kAffColorName = 8,
};

constexpr std::int32_t kPosteDialogID = 1102;
enum : std::int16_t {
    kPosteOk = 1,
    kPosteName = 4,
    kPosteColorBox = 5,
    kPosteColorName = 6,
};

constexpr std::int16_t kColorPromptList = 353;
constexpr std::int16_t kColorPromptEntry = 2;

// Shows the dialog and loops until OK passes its checks (true) or the dialog is cancelled.
bool RunColorRowDialog(CPDialog& dialog, QLRColorRow& color) {
    dialog.Show();
    for (;;) {
        color.Refresh();
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1 || color.Hit(item))
            continue;
        if (item == dialog.GetDefaultItem()) {
            if (dialog.ValidateAllItems())
                return true;
            continue;
        }
        if (dialog.HandleAction(item))
            return false;
    }
}

class CategorieDialog : public CPDialog {
public:
    CategorieDialog(ConstStringPtr name, const Categorie& record, bool hasFamily, std::int16_t familyID,
                    bool focusNumber, const QLRNumberFormat& format, Point* colorPosition);
    bool Run(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID);

private:
    void Compact();

    CPDialogTextItem mName;
    CPDialogPopUpItem mKind;
    CPDialogNumTextItem mObjectif;
    QLRColorRow mColor;
    // Over the group's families; a plain "Non définie" when the group keeps none.
    std::unique_ptr<CPDialogPopUpItem> mFamily;
    CPDialogTextItem mNumber;
};

CPResourceSet* FamiliesOfGroup() {
    QLRUserPreferences* groupe = GetCurrentGroup();
    return groupe != nullptr ? groupe->GetCatFamilies() : nullptr;
}

// The focus flag goes to just one text field, the name or the number. The families pop-up is built
// in the body because its class depends on whether the group has a set of families.
CategorieDialog::CategorieDialog(ConstStringPtr name, const Categorie& record, bool hasFamily,
                                 std::int16_t familyID, bool focusNumber, const QLRNumberFormat& format,
                                 Point* colorPosition)
    : CPDialog(kCategorieDialogID, nullptr, kCatOk, 2),
      mName(this, kCatName, name, !focusNumber, 1, 255),
      mKind(this, kCatKind, 0, 1),
      mObjectif(this, kCatObjectif, format.decimales, format.milliers, false, record.objectif),
      mColor(*this, kCatColorBox, kCatColorName, record.colorID, colorPosition),
      mNumber(this, kCatNumber, record.noCompte, focusNumber, kNoCompteLength) {
    if (CPResourceSet* families = FamiliesOfGroup())
        mFamily = std::make_unique<CPResourceSetPopUpItem>(this, kCatFamily, families, kFamiliesMenu,
                                                           hasFamily ? familyID : 0, false, false, false, false, true);
    else
        mFamily = std::make_unique<CPDialogPopUpItem>(this, kCatFamily, kFamiliesMenu, 1);
    Compact();
    // The pop-up's entries are the kinds' texts, not menu 57's.
    for (const CategorieKind& kind : kCategorieKinds)
        mKind.AppendItem(CPPString::FromStringList(kind.list, kind.entry));
    for (std::int16_t entry = 1; entry <= mKind.CountItems(); ++entry)
        mKind.EnableItem(entry, true);
    // Needs the eighteen entries in place: the value is a kind, which selects the entry of the
    // same number.
    mKind.SetValue(CategorieKindOf(record));
    mFamily->Enable(hasFamily);
}

// Closes the gaps left by the items it hides. The family and number rows move up to where the
// budget line stood, and the colour row takes the family's old place. With the budget line at top
// 100 and the family at 140, `rise` is -40, and a colour at 180 goes to 140. All three rectangles
// are read before anything moves, since the second shift needs the family's original top.
void CategorieDialog::Compact() {
    ShowItems(kCatPosteTitle, kCatPoste, false);
    ShowItems(kCatNoExportTiers, kCatNoExportAchatVente, false);
    Rect poste;
    Rect famille;
    Rect color;
    GetItemRect(kCatPosteTitle, poste);
    GetItemRect(kCatFamilyTitle, famille);
    GetItemRect(kCatColorBox, color);
    const auto rise = static_cast<std::int16_t>(poste.top - famille.top);
    MoveItemsBy(kCatFamilyTitle, kCatNumber, 0, rise);
    MoveItemsBy(kCatColorBox, kCatColorName, static_cast<std::int16_t>(poste.left - color.left),
                static_cast<std::int16_t>(famille.top - color.top));
    // The buttons rise by the same scaled amount as the window shrinks, which keeps their distance
    // from its bottom edge.
    MoveItemsBy(kCatOk, 2, 0, static_cast<std::int16_t>(-kCompactRise * GetVScale()));
    ResizeBy(0, static_cast<std::int16_t>(-kCompactRise * GetVScale()));
}

bool CategorieDialog::Run(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID) {
    Show();
    for (;;) {
        mColor.Refresh();
        // Read again on each pass because the last action may have changed the kind; going from 8
        // to 2, for example, hides the field.
        const bool number = KeepsTypedNumber(mKind.GetValue());
        ShowItems(kCatNumberTitle, kCatNumber, number);
        const std::int16_t item = WaitForAction();
        if (item == -1 || mColor.Hit(item))
            continue;
        if (item == kCatOk) {
            if (!ValidateAllItems())
                continue;
            break;
        }
        if (HandleAction(item))
            return false;
    }
    mName.GetText(name);
    record.objectif = mObjectif.GetValue();
    record.colorID = mColor.GetColorID();
    Str255 typed;
    mNumber.GetText(typed);
    ApplyCategorieKind(mKind.GetValue(), typed, record);
    // Without a set of families the pop-up's value is a menu entry number, not a family ID, so 0
    // is stored. With `hasFamily` false the caller's value is left alone.
    if (hasFamily)
        familyID = FamiliesOfGroup() != nullptr ? mFamily->GetValue() : 0;
    return true;
}

}  // namespace

// Type and code must both match: "751ILL" gives kind 2 on an income category but falls through to
// 15 on an expense. Rows with an empty code are skipped and reached only through the fallbacks,
// where a type other than income or savings ends at 15.
std::int16_t CategorieKindOf(const Categorie& record) {
    for (std::size_t i = 0; i < std::size(kCategorieKinds); ++i) {
        const CategorieKind& kind = kCategorieKinds[i];
        if (kind.code[0] == '\0' || kind.type != record.type)
            continue;
        if (EqualPStringsWithOptions(record.noCompte, CPPString::FromCString(kind.code), false, false))
            return static_cast<std::int16_t>(i + 1);
    }
    if (record.type == Categorie::kIncome)
        return kOtherIncomeKind;
    if (record.type == Categorie::kSavings)
        return kSavingsKind;
    return kOtherExpenseKind;
}

// A kind outside 1 to 18 leaves the record untouched. Kind 10 sets expense and "629000" whatever
// was typed. A typed number equal to a code is not remembered as typed: "751ILL" entered under
// kind 8 comes back as kind 2 on the next opening.
void ApplyCategorieKind(std::int16_t kind, ConstStringPtr typed, Categorie& record) {
    if (kind < 1 || kind > static_cast<std::int16_t>(std::size(kCategorieKinds)))
        return;
    const CategorieKind& chosen = kCategorieKinds[kind - 1];
    record.type = chosen.type;
    const CPPString number = KeepsTypedNumber(kind) ? CPPString::FromPStringTruncated(typed, kNoCompteLength)
                                                    : CPPString::FromCString(chosen.code);
    number.CopyTo(record.noCompte);
}

bool ChooseUserColor(std::int16_t& colorID, RGBColor& color, StringPtr name, unsigned char& key,
                     std::uint16_t& modifiers, Point* position) {
    QLRUserPreferences* groupe = GetCurrentGroup();
    if (groupe == nullptr)
        return false;
    CPChooseResourceSetDialog chooser(CPPString::FromStringList(kColorPromptList, kColorPromptEntry), nullptr,
                                      groupe->GetColorsSet(), false, nullptr, false);
    if (chooser.GetController() == nullptr)
        return false;
    // All ones is passed when there is no position. When there is one, it is updated even after a
    // cancel.
    std::uint32_t packed = position != nullptr ? PackDialogPoint(*position) : 0xFFFFFFFFu;
    std::int16_t item = colorID;
    const bool chosen = chooser.Run(item, key, modifiers, &packed);
    if (position != nullptr)
        UnpackDialogPoint(packed, *position);
    // The ID is handed back only once the group has supplied its colour and name, so a choice it
    // cannot look up counts as a cancel.
    if (!chosen || !groupe->GetColor(item, color, name))
        return false;
    colorID = item;
    return true;
}

bool EditCategorieDialog(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID, bool focusNumber,
                         const QLRNumberFormat& format, Point* colorPosition) {
    CategorieDialog dialog(name, record, hasFamily, familyID, focusNumber, format, colorPosition);
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record, hasFamily, familyID);
}

bool EditAffectationDialog(StringPtr name, Affectation& record, const QLRNumberFormat& format, Point* colorPosition) {
    CPDialog dialog(kAffectationDialogID, nullptr, kAffOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    // Declared after the dialog, so the items are destroyed before the dialog they were given.
    CPDialogTextItem nameItem(&dialog, kAffName, name, true, 1, 255);
    CPDialogNumTextItem objectif(&dialog, kAffObjectif, format.decimales, format.milliers, false, record.objectif);
    QLRColorRow color(dialog, kAffColorBox, kAffColorName, record.colorID, colorPosition);
    if (!RunColorRowDialog(dialog, color))
        return false;
    nameItem.GetText(name);
    record.objectif = objectif.GetValue();
    record.colorID = color.GetColorID();
    return true;
}

bool EditPosteDialog(StringPtr name, Poste& record, Point* colorPosition) {
    CPDialog dialog(kPosteDialogID, nullptr, kPosteOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogTextItem nameItem(&dialog, kPosteName, name, true, 1, 255);
    QLRColorRow color(dialog, kPosteColorBox, kPosteColorName, record.colorID, colorPosition);
    if (!RunColorRowDialog(dialog, color))
        return false;
    nameItem.GetText(name);
    record.colorID = color.GetColorID();
    return true;
}
