/*
 * Carries out the commands on filter sheets and their filters, for a host that provides the table
 * and the pop-ups. The commands share mSheet, where 0 means the base sheet. To switch sheets they
 * call the host's SelectSheet, which in the filter analysis calls back into MakeCurrent, so the
 * table and the pop-up change together. Filters are records of one set and sheets are ordered
 * groups of them in another, so a new filter is first added and then moved into a sheet. The
 * selected filter is read from the table when needed and not stored.
 */
#include "app/account/analyses/QLRFilterSheets.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteFiltres.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/MenuTexts.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/views/CocoaPopUpButtonController.h"

#include <cstring>
#include <string>

namespace {

// The string lists of the filter sheets' texts.
enum SheetsList : std::int16_t {
    kSheetsChoosePrompts = 353,
    kSheetsMessages = 358,
    kSheetsTitles = 359,
    kSheetsUndefinedNames = 272,
};
// The sheet pop-up: its menu, its own items before the sheets (three commands, a separator),
// then the base sheet's.
enum SheetPopup : std::int16_t { kSheetPopupMenu = 144, kSheetPopupHeader = 4, kBaseSheetItem = 5 };

CPPString SheetsText(std::int16_t list, std::int16_t item) {
    return CPPString::FromStringList(list, item);
}

// A list of ids as a mask's list (a two-byte count, then the ids).
Handle SheetFiltreIdList(std::int16_t id) {
    // The handle outlives this temporary array and goes to the caller, which puts it in a mask. An
    // id of 0 gives a list with the one entry 0, not an empty list.
    CPArray_T<std::int16_t> ids(5);
    ids.AddItem(id);
    Handle list = nullptr;
    ids.ToHandle(list, CPArray::kTwoByteCount);
    return list;
}

}  // namespace

void FindCompteRecordsWith(QLRCompte& compte, bool fromAffectation, std::int16_t chosen,
                           std::vector<std::int16_t>& found) {
    // Keeps each id once, in the order first met; the new sheet's filters are later made in that
    // order.
    const auto note = [&found](std::uint16_t id) {
        const auto value = static_cast<std::int16_t>(id);
        for (std::int16_t known : found)
            if (known == value)
                return;
        found.push_back(value);
    };
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        // The first field is matched against the chosen record and the second is collected. With
        // fromAffectation and chosen 5, an operation with affectation 5 and categorie 12 notes 12.
        // An id of 0 is noted too.
        const std::uint16_t own = fromAffectation ? operation.affectation : operation.categorie;
        const std::uint16_t operationOther = fromAffectation ? operation.categorie : operation.affectation;
        if (own == static_cast<std::uint16_t>(chosen))
            note(operationOther);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        // The split lines are read even when the operation itself does not carry the chosen
        // record, since a split has its own pair of ids.
        for (bool next = compte.FirstSousOperation(operation, split, splitPosition); next;
             next = compte.NextSousOperation(operation, split, splitPosition)) {
            const std::uint16_t splitOwn = fromAffectation ? split.affectation : split.categorie;
            const std::uint16_t other = fromAffectation ? split.categorie : split.affectation;
            if (splitOwn == static_cast<std::uint16_t>(chosen) && other != operationOther)
                note(other);
        }
    }
}

// The host may still be under construction when it passes itself, as QLRCompteFiltres does, so it
// is stored here and not called.
QLRFilterSheets::QLRFilterSheets(QLRFilterSheetsHost& host, CPResourceSet& sheets, CPResourceSet& filters)
    : mHost(host), mSheets(&sheets), mFilters(&filters) {}

std::int16_t QLRFilterSheets::MakeCurrent(std::int16_t id) {
    // Both 0 and an id the set does not hold lead to the base sheet, so callers must go on with
    // the returned id and not the one they passed.
    if (id != 0 && mSheets->Exists(id)) {
        mSheet = id;
        // The name is kept beside the id so that GetSheetTitle need not ask the set; the two must
        // change together.
        mSheets->GetName(id, mSheetName);
    } else {
        mSheet = 0;
        mSheetName[0] = 0;
    }
    UpdateSheetPopup();
    return mSheet;
}

CPPString QLRFilterSheets::GetSheetTitle() const {
    return mSheet != 0 ? CPPString::FromPString(mSheetName) : SheetsText(kSheetsTitles, 50);
}

std::int16_t QLRFilterSheets::GetSelectedSheet(std::int16_t item) {
    // Item 5 is the base sheet, so item 6 gives position 1, the first sheet. With two sheets, item
    // 8 gives position 3 and so 0.
    const std::int32_t position = item - kBaseSheetItem;
    if (position < 1 || position > mSheets->CountResources())
        return 0;
    return mSheets->GetIDAt(position, true);
}

void QLRFilterSheets::UpdateSheetPopup() {
    CPPopUpButton* popup = mHost.GetSheetPopup();
    if (popup == nullptr)
        return;
    // The reverse of GetSelectedSheet: the sheet at position 2 is item 7. The base sheet, or a
    // sheet without a position, is item 5.
    const std::int32_t position = mSheet != 0 ? mSheets->IndexOf(mSheet) : 0;
    const auto item = static_cast<std::int16_t>(position > 0 ? position + kBaseSheetItem : kBaseSheetItem);
    popup->SetValue(item);
    // A pull-down shows its title, not its chosen item: the title names the sheet shown.
    platform::CocoaPopUpButtonController* button = popup->GetPopUpController();
    if (button != nullptr && button->PullsDown()) {
        Str255 name{};
        button->SetTitle(popup->GetItemText(item, name));
    }
}

void QLRFilterSheets::FillSheetPopup() {
    if (CPPopUpButton* popup = mHost.GetSheetPopup(); popup != nullptr) {
        // Items are removed from the end, so the numbers of those still to go do not shift. Of
        // nine items, 9 down to 5 go and the four of the header stay.
        while (popup->CountItems() > kSheetPopupHeader)
            popup->RemoveItem(popup->CountItems());
        // Adds only the header items that are not there yet: all four in an empty pop-up, none on
        // a later refill.
        for (std::int16_t item = static_cast<std::int16_t>(popup->CountItems() + 1); item <= kSheetPopupHeader;
             ++item) {
            Str255 text{};
            if (item == kSheetPopupHeader)
                popup->AddSeparator(true);
            else if (GetEnumerationText(kSheetPopupMenu, item, text))
                popup->AppendItem(text, true, false, true);
        }
        // Must directly follow the header to be item 5. The sheets then follow in the set's order,
        // which GetSelectedSheet and UpdateSheetPopup count on.
        popup->AppendItem(SheetsText(kSheetsTitles, 50).GetPtr(), true, false, false);
        for (std::int32_t position = 1; position <= mSheets->CountResources(); ++position) {
            Str255 name{};
            mSheets->GetName(mSheets->GetIDAt(position, true), name);
            popup->AppendItem(name, true, false, false);
        }
    }
    // If the current sheet is gone, the host moves to the base sheet, which also sets the pop-up.
    // Otherwise the rebuilt pop-up only needs its value set again.
    if (mSheet != 0 && !mSheets->Exists(mSheet))
        mHost.SelectSheet(0);
    else
        UpdateSheetPopup();
}


std::int32_t QLRFilterSheets::GetSelectedFilterPosition() {
    CPArray_T<std::int16_t> positions{5};
    qlr_analysis::SelectedLines(mHost.GetFilterTableView(), true, positions);
    std::int16_t position = 0;
    if (positions.GetCount() == 0)
        return 0;
    positions.GetItem(1, position);
    // Only the first selected line counts, and it must be one of the sheet's filters. With three
    // filters, a selected fourth line gives 0.
    return position >= 1 && position <= mSheets->CountSubItems(mSheet) ? position : 0;
}

std::int16_t QLRFilterSheets::GetSelectedFilter() {
    const std::int32_t position = GetSelectedFilterPosition();
    return position != 0 ? mSheets->GetSubItemAt(mSheet, position) : 0;
}

void QLRFilterSheets::ClearSelection() {
    if (mHost.GetFilterTableView() != nullptr && mHost.GetFilterTableView()->GetSelection() != nullptr)
        mHost.GetFilterTableView()->GetSelection()->Clear();
}

void QLRFilterSheets::SelectFilterAt(std::int32_t position) {
    if (mHost.GetFilterTableView() == nullptr || mHost.GetFilterTableView()->GetSelection() == nullptr)
        return;
    // In a swapped table the filters run along the top, so the same position is selected as a top
    // entry.
    if (mHost.GetFilterTableView()->IsSwapped())
        mHost.GetFilterTableView()->GetSelection()->SelectTopEntry(static_cast<std::int16_t>(position), 0);
    else
        mHost.GetFilterTableView()->GetSelection()->SelectLeftEntry(static_cast<std::int16_t>(position), 0);
}


// ---- Sheets ----

bool QLRFilterSheets::AskSheetName(std::int16_t item, StringPtr name) {
    // Asks until the name is neither empty nor in use, or the user cancels. The last entry stays
    // in name from one round to the next.
    for (;;) {
        if (!AskTextRes(kSheetsMessages, item, name))
            return false;
        if (name[0] == 0) {
            ShowWarningAlertRes(kSheetsMessages, 2);
            continue;
        }
        if (mSheets->ExistsNamed(name)) {
            ShowWarningAlertRes(kSheetsMessages, 3);
            continue;
        }
        return true;
    }
}

void QLRFilterSheets::NewSheet() {
    Str255 name{};
    if (!AskSheetName(1, name))
        return;
    const std::int16_t id = mSheets->GetUniqueID();
    mSheets->Add(id, name, nullptr, 0, nullptr);
    // The sheet must be in the set by now, because MakeCurrent turns an unknown id into the base
    // sheet.
    mHost.SelectSheet(id);
}

void QLRFilterSheets::RenameSheet() {
    if (mSheet == 0)
        return;
    Str255 name{};
    mSheets->GetName(mSheet, name);
    if (!AskSheetName(6, name))
        return;
    // The kept name changes first, so a listener that reacts to SetName and asks for the sheet's
    // title gets the new one.
    CopyPString(mSheetName, name, 255);
    mSheets->SetName(mSheet, name);
    // The sheet stays the same; selecting it again makes the host refresh its rows and tell its
    // listeners.
    mHost.SelectSheet(mSheet);
}

void QLRFilterSheets::DeleteSheet() {
    // The base sheet is not a record of the set, so there is nothing to delete.
    if (mSheet == 0) {
        ShowWarningAlertRes(kSheetsMessages, 5);
        return;
    }
    if (!AskOkCancelRes(kSheetsMessages, 4))
        return;
    ClearSelection();
    // The ids first: a damaged index could name a filter the set no longer holds, and asking
    // the sheet again after each removal would then never end.
    const std::int16_t sheet = mSheet;
    std::vector<std::int16_t> filters;
    for (std::int32_t position = 1; position <= mSheets->CountSubItems(sheet); ++position)
        filters.push_back(mSheets->GetSubItemAt(sheet, position));
    // The filters are deleted with their sheet and do not move to the base sheet.
    for (std::int16_t filtre : filters)
        if (mFilters->Exists(filtre))
            mFilters->Remove(filtre);
    // The host leaves the sheet before its record goes. This sets mSheet to 0, which is why the
    // removal uses the id copied earlier.
    mHost.SelectSheet(0);
    mSheets->Remove(sheet);
}

void QLRFilterSheets::NewSheetFromRecord(bool fromAffectation) {
    // The user picks from the first set, and the filters get their names from the second. With
    // fromAffectation an allocation is picked and the categories found with it make the filters.
    CPResourceSet* chosenSet = mHost.GetFilterRecordSet(fromAffectation);
    CPResourceSet* foundSet = mHost.GetFilterRecordSet(!fromAffectation);
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(mFilters);
    if (chosenSet == nullptr || foundSet == nullptr || filters == nullptr)
        return;
    std::int16_t chosen = 0;
    if (!ChooseResourceSetRecord(SheetsText(kSheetsMessages, fromAffectation ? 11 : 13).GetPtr(), *chosenSet,
                                 chosen, false))
        return;
    Str255 name{};
    // The chosen record's name is passed in as the starting text for the sheet's name.
    chosenSet->GetName(chosen, name);
    if (!AskSheetName(1, name))
        return;
    // What the chosen record is found with, in the order found, each once.
    std::vector<std::int16_t> found;
    mHost.FindRecordsWith(fromAffectation, chosen, found);
    // The search comes before the sheet is added, so finding nothing leaves no empty sheet behind.
    if (found.empty()) {
        ShowWarningAlertRes(kSheetsMessages, fromAffectation ? 12 : 14);
        return;
    }
    const std::int16_t sheet = mSheets->GetUniqueID();
    mSheets->Add(sheet, name, nullptr, 0, nullptr);
    for (std::int16_t id : found) {
        // The id is drawn first because the name contains it: filter 12 for the record "Loyer" is
        // named "[12]Loyer", and FiltreRowTitle hides the bracket in the table. The number keeps
        // names apart when several sheets hold a filter for the same record.
        const std::int16_t filtre = filters->GetUniqueID();
        CPPString title = CPPString::FromCString(("[" + std::to_string(filtre) + "]").c_str());
        Str255 recordName{};
        // An id of 0 means that the operation or split had no record of this kind, so a fixed text
        // stands in for the name.
        if (id == 0)
            CopyPString(recordName, SheetsText(kSheetsUndefinedNames, 2).GetPtr(), 255);
        else
            foundSet->GetName(id, recordName);
        title.Append(recordName);
        QLRSelectionMask mask;
        QLRSelectionMask::Init(mask);
        qlr_mask_set::Owner owner(mask);
        // Each filter pairs the chosen record with one found record. From allocation 5 and found
        // category 12, categories holds 12 and affectations holds 5.
        mask.categories = SheetFiltreIdList(fromAffectation ? id : chosen);
        mask.affectations = SheetFiltreIdList(fromAffectation ? chosen : id);
        filters->Add(filtre, title.GetPtr(), mask, nullptr);
        mSheets->MoveSubItem(filtre, sheet);
    }
    // Selected last, so that the host shows the sheet with its filters already in it.
    mHost.SelectSheet(sheet);
}

// ---- Filters ----

void QLRFilterSheets::NewFilter() {
    Str255 name{};
    CopyPString(name, SheetsText(kSheetsMessages, 8).GetPtr(), 255);
    if (!AskTextRes(kSheetsMessages, 7, name))
        return;
    std::int16_t id = 0;
    // New sets the id only a filter that was made can have, so a failure ends here with nothing to
    // move into the sheet.
    if (!mFilters->New(&id, name, nullptr))
        return;
    mSheets->MoveSubItem(id, mSheet);
}

void QLRFilterSheets::DuplicateFilter() {
    const std::int16_t filtre = GetSelectedFilter();
    if (filtre == 0)
        return;
    Str255 name{};
    mFilters->GetName(filtre, name);
    std::int16_t copy = 0;
    if (!mFilters->Duplicate(filtre, name, true, &copy, nullptr))
        return;
    // At the sheet's end, then just after the filter it copies.
    mSheets->MoveSubItem(copy, mSheet);
    // These are positions in the set's index, as MoveInIndex takes them, not lines of the sheet.
    // With the original at 4 and the copy at 9, the copy moves to 5; if it is already at 5,
    // nothing moves.
    std::int32_t from = 0;
    std::int32_t original = 0;
    if (mSheets->FindSubItemPosition(copy, &from) && mSheets->FindSubItemPosition(filtre, &original) &&
        from != original + 1)
        mSheets->MoveInIndex(static_cast<std::int16_t>(from), static_cast<std::int16_t>(original + 1));
}

void QLRFilterSheets::CopyOrMoveFilter(bool move) {
    const std::int16_t filtre = GetSelectedFilter();
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(mFilters);
    if (filtre == 0 || filters == nullptr)
        return;
    std::int16_t sheet = 0;
    if (!ChooseResourceSetRecord(SheetsText(kSheetsChoosePrompts, 77).GetPtr(), *mSheets, sheet, false))
        return;
    if (move) {
        // The selection goes before the filter leaves the sheet, so it does not pass to the line
        // that takes its place. The view stays on the current sheet, which is selected again to
        // refresh its rows.
        ClearSelection();
        mSheets->MoveSubItem(filtre, sheet);
        mHost.SelectSheet(mSheet);
        return;
    }
    QLRSelectionMask mask;
    // Get fills the mask, the owner then holds it until the method ends, and Add reads it in
    // between.
    filters->Get(filtre, mask);
    qlr_mask_set::Owner owner(mask);
    Str255 name{};
    filters->GetName(filtre, name);
    // The copy goes into the same filter set as the original, so it needs a name of its own.
    filters->MakeUniqueName(name);
    const std::int16_t copy = filters->GetUniqueID();
    filters->Add(copy, name, mask, nullptr);
    mSheets->MoveSubItem(copy, sheet);
}

void QLRFilterSheets::DeleteFilter() {
    const std::int16_t filtre = GetSelectedFilter();
    if (filtre == 0)
        return;
    Str255 name{};
    mFilters->GetName(filtre, name);
    // From the character after the first "]", the whole name without one.
    Str255 shown{};
    CopyPString(shown, name, 255);
    // Unlike FiltreRowTitle, this asks for no leading "[": a filter named "Eau]Gaz" is shown as
    // "Gaz" in the question. Only the question is affected, as the removal goes by id.
    for (int i = 1; i <= name[0]; ++i) {
        if (name[i] == ']') {
            int first = i + 1;
            while (first <= name[0] && name[first] == ' ')
                ++first;
            shown[0] = static_cast<unsigned char>(name[0] - first + 1);
            std::memmove(shown + 1, name + first, shown[0]);
            break;
        }
    }
    CPPString question = SheetsText(kSheetsMessages, 9);
    ReplaceParam(question.GetPtr(), 1, shown);
    if (!AskOkCancel(question.GetPtr()))
        return;
    // Cleared after the question, so that cancelling keeps the selection, and before the removal,
    // so that no other filter inherits it.
    ClearSelection();
    mFilters->Remove(filtre);
}

void QLRFilterSheets::MoveFilter(int direction) {
    const std::int32_t position = GetSelectedFilterPosition();
    const std::int32_t count = mSheets->CountSubItems(mSheet);
    if (position == 0)
        return;
    // At either end of the sheet there is no neighbour to pass, so the filter stays and a beep
    // answers.
    if ((direction < 0 && position == 1) || (direction > 0 && position == count)) {
        Beep();
        return;
    }
    const std::int16_t filtre = mSheets->GetSubItemAt(mSheet, position);
    std::int32_t from = 0;
    if (!mSheets->FindSubItemPosition(filtre, &from))
        return;
    // The limits are checked by position in the sheet, but the move uses index positions, taking
    // neighbours in the sheet as neighbours in the index. The second filter, at index 7, moves
    // down from 7 to 8.
    mSheets->MoveInIndex(static_cast<std::int16_t>(from), static_cast<std::int16_t>(from + direction));
    // The selection follows the filter, so the same command can be repeated to move it further.
    SelectFilterAt(position + direction);
}


// ---- Commands ----

bool QLRFilterSheets::ValidateCommand(std::int32_t command, bool& enabled, bool&) {
    using namespace qlr_filtres_command;
    // True means that the command belongs to the sheets, even when it is disabled; false lets the
    // host ask its base module.
    switch (command) {
    case kSheetPopup:
    case kNewFilter:
    case kFilterActions:
    case kNewSheet:
    case kSheetFromAffectation:
    case kSheetFromCategorie:
        enabled = true;
        return true;
    case kEditFilter:
    case kDuplicateFilter:
    case kRenameFilter:
    case kDeleteFilter:
    case kFilterUp:
    case kFilterDown:
        // Up and down stay enabled at the ends of the sheet, where MoveFilter only beeps.
        enabled = GetSelectedFilterPosition() != 0;
        return true;
    case kCopyToSheet:
    case kMoveToSheet:
        // The destination is chosen among the sheet records, so at least one must exist; the base
        // sheet is not among them.
        enabled = GetSelectedFilterPosition() != 0 && mSheets->CountResources() > 0;
        return true;
    case kRenameSheet:
    case kDeleteSheet:
        enabled = mSheet != 0;
        return true;
    default:
        return false;
    }
}

bool QLRFilterSheets::ProcessCommand(std::int32_t command) {
    using namespace qlr_filtres_command;
    switch (command) {
    case kSheetPopup: {
        CPPopUpButton* popup = mHost.GetSheetPopup();
        // Without a pop-up the command acts as if the base sheet had been chosen.
        const std::int32_t item = popup != nullptr ? popup->GetValue() : kBaseSheetItem;
        if (item == 1)
            NewSheet();
        else if (item == 2)
            DeleteSheet();
        else if (item == 3)
            RenameSheet();
        else if (item == kBaseSheetItem)
            mHost.SelectSheet(0);
        else {
            // The selected line would mean another filter in the next sheet, so it is cleared
            // before the switch.
            ClearSelection();
            mHost.SelectSheet(GetSelectedSheet(static_cast<std::int16_t>(item)));
        }
        return true;
    }
    case kNewFilter:
        NewFilter();
        return true;
    case kEditFilter:
        if (const std::int16_t filtre = GetSelectedFilter(); filtre != 0) {
            Str255 name{};
            mFilters->EditRecord(filtre, name, nullptr);
        }
        // The command counts as handled even with no filter selected, so it is not passed on to
        // the base module.
        return true;
    case kDuplicateFilter:
        DuplicateFilter();
        return true;
    case kRenameFilter:
        if (const std::int16_t filtre = GetSelectedFilter(); filtre != 0) {
            Str255 name{};
            mFilters->GetName(filtre, name);
            mFilters->Rename(filtre, name);
        }
        return true;
    case kCopyToSheet:
    case kMoveToSheet:
        CopyOrMoveFilter(command == kMoveToSheet);
        return true;
    case kFilterActions: {
        // In the order of the pop-up's items, counted from 1: item 2 runs kActions[1], the edit
        // command. None of the four is kFilterActions, so the method calls itself only once.
        static constexpr std::int32_t kActions[] = {kNewFilter, kEditFilter, kRenameFilter, kDeleteFilter};
        CPPopUpButton* popup = mHost.GetFilterActionPopup();
        const std::int32_t item = popup != nullptr ? popup->GetValue() : 0;
        if (item >= 1 && item <= 4)
            return ProcessCommand(kActions[item - 1]);
        return true;
    }
    case kNewSheet:
        NewSheet();
        return true;
    case kRenameSheet:
        RenameSheet();
        return true;
    case kDeleteSheet:
        DeleteSheet();
        return true;
    case kSheetFromAffectation:
    case kSheetFromCategorie:
        NewSheetFromRecord(command == kSheetFromAffectation);
        return true;
    case kDeleteFilter:
        DeleteFilter();
        return true;
    case kFilterUp:
    case kFilterDown:
        // Up is -1, towards the start of the sheet, and down is 1.
        MoveFilter(command == kFilterUp ? -1 : 1);
        return true;
    default:
        return false;
    }
}
