// The chart's commands: numbers spread, duplicated, cleared and given automatically, the records
// behind the rows renamed, deleted and edited, the chart's import and export. Every change goes to
// the sets, whose broadcasts rebuild the rows: an operation works on a copy of its rows.

#include "app/business/accounting/QLRUserPlan.h"

#include "app/exchange/accounting/QLRPlanComptableAssistants.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/records/AccountingRecords.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

namespace plan_cmd = qlr_plan_command;
namespace plan_kind = qlr_plan_kind;

constexpr std::int16_t kPlanTexts = 625;
constexpr std::int16_t kNumberPrompt = 11;
constexpr std::int16_t kSectionsList = 632;
constexpr std::size_t kBankNumberLength = 14;
// Digits after the prefix that a 32-bit value holds whatever they are.
constexpr std::size_t kMostDigits = 9;

// The warning of a used record, the prompt of a rename and its question, by the row's kind.
struct KindTexts {
    std::int16_t used, prompt, join;
};
// Each row of the table takes one index from each of three groups in the list (warnings 1 to 3,
// prompts 4 to 6, questions 7 to 9), so a VAT row gets 2, 5 and 8. A kind that is neither a third
// party nor VAT gets the last set, so callers must have ruled out rows without a record.
KindTexts TextsOf(std::uint8_t itemKind) {
    if (plan_kind::IsTiers(itemKind))
        return {1, 4, 7};
    if (itemKind == plan_kind::kTVA)
        return {2, 5, 8};
    return {3, 6, 9};
}

// The field is a Pascal string whose first byte is its length, hence one character less than its
// size: a field of 16 bytes takes 15 characters.
void SetNumber(unsigned char* field, std::size_t size, ConstStringPtr number) {
    CopyPString(field, number, static_cast<int>(size - 1));
}

// The row's record of `set` (read by name) changed by `change`, written back; when absent and
// `create`, a record of default contents changed so, added under the row's label.
template <typename Record, typename Change>
bool ChangeRecord(CPResourceSet& set, const QLRPlanItem& item, bool create, Change change) {
    Record record{};
    // The lookup goes by label because the same row is written to several sets, the group's and
    // those of the accounts, and an id found in one is not assumed to hold in another.
    if (set.ExistsNamed(item.label)) {
        const std::int16_t id = set.GetIDByName(item.label);
        // A record that can't be read is left as it is: writing after a failed read would replace
        // its other fields with defaults.
        if (!set.SafeGet(id, &record, sizeof record))
            return false;
        change(record);
        set.Set(id, &record, sizeof record);
        return true;
    }
    // This is the difference between spreading and duplicating: without `create`, a set that lacks
    // the record stays without it.
    if (!create)
        return false;
    record = Record();
    change(record);
    Str255 name{};
    CopyPString(name, item.label, 255);
    set.Add(set.GetUniqueID(), name, &record, sizeof record);
    return true;
}

// The number and, for the third parties and categories, the row's type and flags.
bool WriteNumber(CPResourceSet& set, const QLRPlanItem& item, ConstStringPtr number, bool create) {
    // The kind decides which record type the set's bytes are read and written as, so it must match
    // the set that GetItemSet gave for the row. Type and flags are written along with the number,
    // even when the number is being cleared, so that a record created in another set is of the
    // same sort as the row it comes from. A kind with no record here returns false and writes
    // nothing.
    if (plan_kind::IsTiers(item.kind))
        return ChangeRecord<UserTiers>(set, item, create, [&](UserTiers& r) {
            SetNumber(r.noCompte, sizeof r.noCompte, number);
            r.type = item.tiersType;
        });
    if (plan_kind::IsCategorie(item.kind))
        return ChangeRecord<Categorie>(set, item, create, [&](Categorie& r) {
            SetNumber(r.noCompte, sizeof r.noCompte, number);
            r.type = item.categorieType;
            r.dontExportTiers = item.dontExportTiers;
            r.dontExportAchatVente = item.dontExportAchatVente;
        });
    // A rate has only its number set here; when the record is created, its other fields keep their
    // default contents.
    if (item.kind == plan_kind::kTVA)
        return ChangeRecord<TauxTVA>(set, item, create,
                                     [&](TauxTVA& r) { SetNumber(r.noCompte, sizeof r.noCompte, number); });
    return false;
}

// The value of the digits that start `suffix`; 0 without any, or with more than a 32-bit value
// surely holds.
std::uint32_t LeadingValue(const std::string& suffix) {
    // Reading stops at the first character that isn't a digit: "00012" gives 12, "12A" gives 12
    // and "A12" gives 0.
    std::size_t digits = 0;
    while (digits < suffix.size() && suffix[digits] >= '0' && suffix[digits] <= '9')
        ++digits;
    // Nine digits give at most 999,999,999, which fits in 32 bits, while ten might not. The test
    // also keeps std::stoul from being called on an empty string, for which it throws.
    if (digits == 0 || digits > kMostDigits)
        return 0;
    return static_cast<std::uint32_t>(std::stoul(suffix.substr(0, digits)));
}

}  // namespace

// ---- Selection ----

bool QLRUserPlan::GetSelectedElement(std::int16_t& item, std::int16_t& column) {
    // Only the first item of the selection counts. The results are meaningful only when this
    // returns true; without a view or a selection they are left as the caller set them.
    CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
    if (selection == nullptr || selection->CountItems() < 1)
        return false;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    // The selection speaks in the view's coordinates. With the axes swapped, the row index and the
    // column index trade places, so both are exchanged here and callers can think in rows of the
    // chart only.
    const bool transposed = mTableView->GetRowAxis() != 0;
    item = transposed ? first.top : first.left;
    column = transposed ? first.left : first.top;
    return true;
}

// Translates the view's kind of selection into the chart's: left entries are always chart rows and
// top entries always columns, whichever way the table is turned. A cell is a cell both ways, so it
// passes unchanged.
std::uint8_t QLRUserPlan::GetItemSelectionKind() {
    CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
    if (selection == nullptr || selection->CountItems() < 1)
        return cp_table_selection::kNothing;
    const std::uint8_t kind = selection->GetSelectionKind();
    // Swapped, the items are the view's columns.
    if (mTableView->GetRowAxis() != 0 && kind != cp_table_selection::kCell)
        return kind == cp_table_selection::kLeftEntries ? cp_table_selection::kTopEntries
                                                        : cp_table_selection::kLeftEntries;
    return kind;
}

bool QLRUserPlan::IsItemLineSelected() {
    return GetItemSelectionKind() == cp_table_selection::kLeftEntries;
}

bool QLRUserPlan::IsColumnSelected() {
    return GetItemSelectionKind() == cp_table_selection::kTopEntries;
}

bool QLRUserPlan::IsCellSelected() {
    return GetItemSelectionKind() == cp_table_selection::kCell;
}

// The index is checked against the current rows, so a caller that gets true may pass it straight
// to Item. The kind is tested first, which makes this getter, the column's and the cell's exclude
// one another.
bool QLRUserPlan::GetSelectedItemLine(std::int16_t& item) {
    std::int16_t column = 0;
    return IsItemLineSelected() && GetSelectedElement(item, column) && item >= 1 && item <= CountItems();
}

// Table columns count from 1 while the sets count from 0: table column 1 is the group's, number 0
// for GetItemSet, and table column 3 is the second account's, number 2. Callers therefore subtract
// 1 before they ask for a set.
bool QLRUserPlan::GetSelectedColumn(std::int16_t& column) {
    std::int16_t item = 0;
    return IsColumnSelected() && GetSelectedElement(item, column) && column >= 1;
}

bool QLRUserPlan::GetSelectedCell(std::int16_t& item, std::int16_t& column) {
    return IsCellSelected() && GetSelectedElement(item, column) && item >= 1 && item <= CountItems() && column >= 1;
}

// ---- Commands ----

bool QLRUserPlan::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Enabling looks only at the kind of selection, not at the row itself, so the commands still
    // have to deal with rows that have no record. A command that isn't the chart's goes on to the
    // table view.
    switch (command) {
    case plan_cmd::kSpread:
    case plan_cmd::kDuplicate:
        enabled = IsItemLineSelected() || IsCellSelected();
        return true;
    case plan_cmd::kSpreadAll:
    case plan_cmd::kDuplicateAll:
        enabled = IsColumnSelected();
        return true;
    case plan_cmd::kImport:
    case plan_cmd::kExport:
    case plan_cmd::kAutoNumber:
        enabled = true;
        return true;
    case plan_cmd::kRename:
        enabled = IsItemLineSelected();
        return true;
    case plan_cmd::kDelete:
    case plan_cmd::kClear:
        enabled = IsItemLineSelected() || IsColumnSelected() || IsCellSelected();
        return true;
    default:
        break;
    }
    return ValidateWithTableView(mTableView, command, enabled, marked);
}

// Spreading and duplicating share their methods; the flag passed says whether missing records are
// created. The cases must stay in step with those of ValidateCommand.
bool QLRUserPlan::ProcessCommand(std::int32_t command) {
    switch (command) {
    case plan_cmd::kSpread:
    case plan_cmd::kDuplicate:
        SpreadNumber(command == plan_cmd::kDuplicate);
        return true;
    case plan_cmd::kSpreadAll:
    case plan_cmd::kDuplicateAll:
        SpreadAllNumbers(command == plan_cmd::kDuplicateAll);
        return true;
    case plan_cmd::kImport:
        MakeComptaImportPlanComptableAssistantForm(&GetUserPreferences(), this);
        return true;
    case plan_cmd::kExport:
        MakeComptaExportPlanComptableAssistantForm(&GetUserPreferences(), this);
        return true;
    case plan_cmd::kRename:
        RenameItem();
        return true;
    case plan_cmd::kDelete:
        DeleteItems();
        return true;
    case plan_cmd::kClear:
        ClearNumbers();
        return true;
    case plan_cmd::kAutoNumber:
        NumberTiersAutomatically();
        return true;
    default:
        break;
    }
    return ProcessWithTableView(mTableView, command);
}

// ---- One row ----

void QLRUserPlan::SetItemNumber(QLRPlanItem item, ConstStringPtr given, bool duplicate) {
    if (!item.IsRecord())
        return;
    // The number is copied before the first write, so every column gets the same one even if
    // `given` lies in data that a write changes.
    Str255 number{};
    CopyPString(number, given, 255);
    // Column 0 is the group and the accounts follow, so the bound is inclusive: with 3 accounts
    // the loop visits 0 to 3. A column that has no set for this kind of row is skipped.
    for (std::int16_t column = 0; column <= CountComptes(); ++column)
        if (CPResourceSet* set = GetItemSet(item, column))
            WriteNumber(*set, item, number, duplicate);
}

// Returns false when the column has no set or no record of that label, which tells ClearNumbers
// that there was nothing to clear. The record itself stays; only its number becomes empty.
bool QLRUserPlan::ClearItemNumber(QLRPlanItem item, std::int16_t column) {
    CPResourceSet* set = item.IsRecord() ? GetItemSet(item, column) : nullptr;
    if (set == nullptr || !set->ExistsNamed(item.label))
        return false;
    // A Pascal string of length 0, the empty number.
    const unsigned char none[1] = {0};
    return WriteNumber(*set, item, none, false);
}

void QLRUserPlan::DeleteItemRecord(QLRPlanItem item, std::int16_t column) {
    CPResourceSet* set = item.IsRecord() ? GetItemSet(item, column) : nullptr;
    if (set == nullptr || !set->ExistsNamed(item.label))
        return;
    const std::int16_t id = set->GetIDByName(item.label);
    QLRUserPreferences& group = GetUserPreferences();
    QLRCompte* compte = column == 0 ? nullptr : GetColumnCompte(column);
    Str255 where{};
    bool used = false;
    // What counts as use depends on the column: an account's record is checked against that
    // account, the group's against the whole group. The check also fills `where`, which the
    // warning shows in place of its first parameter.
    if (plan_kind::IsTiers(item.kind))
        used = compte != nullptr ? compte->IsTiersUsed(id, where) : group.IsTiersUsedInGroup(id, where);
    else if (item.kind == plan_kind::kTVA)
        used = compte != nullptr ? compte->IsTauxTVAUsed(id, where) : group.IsTauxTVAUsedInGroup(id, where);
    else
        used = compte != nullptr ? compte->IsCategorieUsed(id, where) : group.IsCategorieUsedInGroup(id, where);
    // Only an unused record is removed. A used one stays and the user is warned, but nothing is
    // reported to the caller, so DeleteItems goes on with the next record.
    if (!used) {
        set->Remove(id);
        return;
    }
    CPPString warning = CPPString::FromStringList(kPlanTexts, TextsOf(item.kind).used);
    ReplaceParam(warning.GetPtr(), 1, where);
    ShowWarningAlert(warning.GetPtr());
}

// ---- Spreading and clearing ----

void QLRUserPlan::SpreadNumber(bool duplicate) {
    std::int16_t index = 0;
    // When a whole row is selected no column is read, and this starting value makes the group's
    // number (column 0 after the subtraction) the one that is spread.
    std::int16_t column = 1;
    if (!GetSelectedItemLine(index) && !GetSelectedCell(index, column))
        return;
    const QLRPlanItem item = Item(index);
    if (!item.IsRecord()) {
        Beep();
        return;
    }
    Str255 number{};
    // When no number can be obtained for that column nothing is written, so the other columns keep
    // theirs.
    if (GetItemNumber(item, static_cast<std::int16_t>(column - 1), number))
        SetItemNumber(item, number, duplicate);
}

void QLRUserPlan::SpreadAllNumbers(bool duplicate) {
    std::int16_t column = 0;
    if (!GetSelectedColumn(column))
        return;
    const std::vector<QLRPlanItem> rows = mItems;
    for (const QLRPlanItem& item : rows) {
        Str255 number{};
        // Each row spreads its own number from the selected column. Rows without a record are
        // passed over silently, since a column normally crosses section rows too.
        if (item.IsRecord() && GetItemNumber(item, static_cast<std::int16_t>(column - 1), number))
            SetItemNumber(item, number, duplicate);
    }
}

// The three getters exclude one another, so at most one branch applies: a whole row, a whole
// column or a single cell. With no selection nothing happens.
void QLRUserPlan::ClearNumbers() {
    std::int16_t index = 0;
    std::int16_t column = 0;
    if (GetSelectedItemLine(index)) {
        const QLRPlanItem item = Item(index);
        if (!item.IsRecord()) {
            Beep();
            return;
        }
        for (std::int16_t c = CountComptes(); c >= 0 && ClearItemNumber(item, c); --c) {
        }
    } else if (GetSelectedColumn(column)) {
        const std::vector<QLRPlanItem> rows = mItems;
        for (const QLRPlanItem& item : rows)
            if (item.IsRecord() && !ClearItemNumber(item, static_cast<std::int16_t>(column - 1)))
                return;
    } else if (GetSelectedCell(index, column)) {
        const QLRPlanItem item = Item(index);
        if (!item.IsRecord())
            Beep();
        else
            ClearItemNumber(item, static_cast<std::int16_t>(column - 1));
    }
}

// A selected row or cell without a record fails its own test and, its kind not matching the
// others, ends at the beep.
void QLRUserPlan::DeleteItems() {
    std::int16_t index = 0;
    std::int16_t column = 0;
    if (GetSelectedItemLine(index) && Item(index).IsRecord()) {
        const QLRPlanItem item = Item(index);
        // The accounts come first and the group last, because the row goes with the group's
        // record. Each column is judged separately: a refusal in one shows its warning and the
        // loop continues.
        for (std::int16_t c = CountComptes(); c >= 0; --c)
            DeleteItemRecord(item, c);
    } else if (GetSelectedColumn(column)) {
        // A group record removed takes its row with it: the rows are those of the start.
        const std::vector<QLRPlanItem> rows = mItems;
        for (const QLRPlanItem& item : rows)
            if (item.IsRecord())
                DeleteItemRecord(item, static_cast<std::int16_t>(column - 1));
    } else if (GetSelectedCell(index, column) && Item(index).IsRecord()) {
        DeleteItemRecord(Item(index), static_cast<std::int16_t>(column - 1));
    } else {
        Beep();
    }
}

// ---- Renaming and editing ----

void QLRUserPlan::RenameItem() {
    std::int16_t index = 0;
    if (!GetSelectedItemLine(index) || !Item(index).IsRecord() || Item(index).kind == plan_kind::kNone) {
        Beep();
        return;
    }
    const QLRPlanItem item = Item(index);
    QLRUserPreferences& group = GetUserPreferences();
    CPResourceSet* set = GetItemSet(item, 0);
    // The id is the one the row recorded for the group's set, which is why the set asked for is
    // that of column 0. The Exists test covers a record that is no longer there.
    const auto id = static_cast<std::int16_t>(item.recordId);
    if (set == nullptr || !set->Exists(id))
        return;
    const KindTexts texts = TextsOf(item.kind);
    Str255 name{};
    // The current name is put in the prompt as the starting text. Cancelling or leaving it empty
    // changes nothing.
    set->GetName(id, name);
    if (!AskTextRes(kPlanTexts, texts.prompt, name) || name[0] == 0)
        return;
    // A name already present in the set needs the user's agreement before the rename goes ahead.
    if (set->ExistsNamed(name) && !AskOkCancelRes(kPlanTexts, texts.join))
        return;
    if (plan_kind::IsTiers(item.kind))
        group.RenameGroupTiers(id, name);
    else if (item.kind == plan_kind::kTVA)
        group.RenameGroupTauxTVA(id, name);
    else
        group.RenameGroupCategorie(id, name);
}

void QLRUserPlan::EditCell(std::int16_t itemIndex, std::int16_t tableColumn) {
    if (itemIndex < 1 || itemIndex > CountItems() || tableColumn < 1)
        return;
    const QLRPlanItem item = Item(itemIndex);
    const auto column = static_cast<std::int16_t>(tableColumn - 1);
    // The bank's number is kept in the account's export settings and not in a resource set, so it
    // has its own path. It is tested before isSection so that a bank row can be edited even when
    // marked as a section. The group's column has no account, so nothing opens there.
    if (item.kind == plan_kind::kBanque) {
        QLRCompte* compte = column == 0 ? nullptr : GetColumnCompte(column);
        if (compte == nullptr)
            return;
        QLRExportComptableInfos infos;
        compte->GetExportComptableInfos(infos);
        Str255 number{};
        CopyPString(number, infos.compteBanque.noCompte, 15);
        if (!AskTextRes(kSectionsList, kNumberPrompt, number))
            return;
        // The accounting files take 14 characters.
        number[0] = static_cast<unsigned char>(std::min<std::size_t>(number[0], kBankNumberLength));
        // Lowering the length byte just before has already cut the text: 17 typed characters
        // become the first 14. The rest of the settings are written back as they were read.
        SetNumber(infos.compteBanque.noCompte, sizeof infos.compteBanque.noCompte, number);
        compte->SetExportComptableInfos(infos);
        // No set is changed on this path, so no broadcast redraws the table and the cell must be
        // refreshed by hand.
        mTable->CellChanged(SetTableCell(itemIndex, tableColumn));
        return;
    }
    if (item.isSection != 0) {
        Beep();
        return;
    }
    CPResourceSet* set = item.IsRecord() ? GetItemSet(item, column) : nullptr;
    if (set == nullptr)
        return;
    QLRUserPreferences& group = GetUserPreferences();
    QLREditorServices& editors = GetEditorServices();
    QLRNumberFormat format;
    format.decimales = group.GetDecimales();
    format.milliers = group.GetMilliers();
    Str255 name{};
    CopyPString(name, item.label, 255);
    // Found once, before any dialog opens, and used for reading and storing alike: an existing
    // record is edited in place, while a missing one is created only if the user confirms.
    const bool exists = set->ExistsNamed(item.label);
    // An existing record is found again by the row's label and keeps its name; a new one is added
    // under `name`. The lambda is generic so that it passes the right size for each of the three
    // record types.
    const auto store = [&](auto& record) {
        if (exists)
            set->Set(set->GetIDByName(item.label), &record, sizeof record);
        else
            set->Add(set->GetUniqueID(), name, &record, sizeof record);
    };
    // A record that doesn't exist yet opens with the row's number already filled in, so the user
    // starts from what the chart knows.
    const auto read = [&](auto& record) {
        if (exists)
            set->SafeGet(set->GetIDByName(item.label), &record, sizeof record);
        else
            SetNumber(record.noCompte, sizeof record.noCompte, item.number);
    };
    if (plan_kind::IsTiers(item.kind)) {
        UserTiers record;
        read(record);
        // A new record must take the type of its row, or it would belong to another part of the
        // chart.
        if (!exists)
            record.type = item.tiersType;
        Str255 person{};
        Str255 company{};
        // Nothing is stored unless the dialog returns true, so cancelling on an empty cell doesn't
        // create a record.
        if (editors.EditTiersDialog(&group, name, record, false, person, company, true, format, nullptr))
            store(record);
    } else if (plan_kind::IsCategorie(item.kind)) {
        Categorie record(item.categorieType);
        read(record);
        if (!exists)
            record.type = item.categorieType;
        std::int16_t family = 0;
        if (editors.EditCategorieDialog(name, record, false, family, true, format, nullptr))
            store(record);
    } else if (item.kind == plan_kind::kTVA) {
        TauxTVA record;
        read(record);
        if (editors.EditTauxTVADialog(name, record, true, format, nullptr))
            store(record);
    }
}

// ---- Automatic numbering ----

void QLRUserPlan::NumberTiersAutomatically() {
    // Works on the group's third parties only. Each type is handled in two passes: the first
    // learns the prefix, usual length and highest value from the numbers in use, the second
    // numbers the records that have none. With 4110001 and 4110002 in use, the length is 7 and the
    // highest value 2, so the next record gets 4110003.
    CPResourceSet* set = GetUserPreferences().GetTiersSet();
    if (set == nullptr)
        return;
    struct Treated {
        std::uint8_t type;
        const char* prefix;
    };
    // These prefixes serve only while no record of the type has a usable number; otherwise the
    // prefix comes from the records.
    static constexpr Treated kTreated[] = {{1, "411"}, {2, "401"}, {3, "421"}};
    for (const Treated& treated : kTreated) {
        std::string prefix = treated.prefix;
        // Ids are collected first and written after the scan, so that writing can't disturb the
        // walk through the set by position.
        std::vector<std::int16_t> toNumber;
        std::size_t sum = 0;
        std::size_t counted = 0;
        std::uint32_t maximum = 0;
        const std::int32_t count = set->CountResources();
        for (std::int32_t n = 1; n <= count; ++n) {
            const std::int16_t id = set->GetIDAt(n, true);
            UserTiers record;
            if (!set->SafeGet(id, &record, sizeof record) || record.type != treated.type)
                continue;
            // The length byte is capped at the field's capacity, so a wrong length can't make the
            // read run past the field.
            const std::string number(reinterpret_cast<const char*>(record.noCompte + 1),
                                     std::min<std::size_t>(record.noCompte[0], sizeof record.noCompte - 1));
            // Three characters are just a prefix with nothing after it, so "411" alone is treated
            // like an empty number and will be replaced.
            if (number.size() < 4) {
                toNumber.push_back(id);
                continue;
            }
            sum += number.size();
            ++counted;
            // The last numbered record read decides the prefix for the whole type.
            prefix = number.substr(0, 3);
            const std::string suffix = number.substr(3);
            // A suffix made only of 9s doesn't raise the highest value: after 4119999 the next
            // number would otherwise start from 10000. Such a number still counts for the prefix
            // and the length.
            if (suffix.find_first_not_of('9') != std::string::npos)
                maximum = std::max(maximum, LeadingValue(suffix));
        }
        // Lengths of 7, 7 and 8 average 7.33 and give 7. With no number to learn from, the length
        // is 6, so the first record of type 1 gets 411001.
        const double average = counted != 0 ? RoundDouble(0, static_cast<double>(sum) / counted) : 6.0;
        const auto target = std::min<std::size_t>(static_cast<std::size_t>(average), kBankNumberLength);
        for (const std::int16_t id : toNumber) {
            UserTiers record;
            // Only the id was kept, so the whole record is read again and written back with
            // nothing but its number changed.
            if (!set->SafeGet(id, &record, sizeof record))
                continue;
            const std::string digits = std::to_string(++maximum);
            std::string number = prefix;
            // Zeros fill the gap only when there is one; the test also keeps the unsigned
            // subtraction from wrapping. With prefix 411, length 7 and value 10000, no zero is
            // added and the number grows to 41110000.
            if (prefix.size() + digits.size() < target)
                number.append(target - prefix.size() - digits.size(), '0');
            number += digits;
            SetNumber(record.noCompte, sizeof record.noCompte, CPPString::FromCString(number.c_str()).GetPtr());
            set->Set(id, &record, sizeof record);
        }
    }
}
