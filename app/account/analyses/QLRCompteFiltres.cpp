#include "app/account/analyses/QLRCompteFiltres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/MenuTexts.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/views/CocoaPopUpButtonController.h"

#include <cstring>
#include <vector>

namespace {

// The string lists of the filter analysis's texts.
enum FiltresList : std::int16_t {
    kFiltresChoosePrompts = 353,
    kFiltresMessages = 358,
    kFiltresSheetTitles = 359,
    kFiltresWindowTitles = 360,
    kFiltresUndefinedNames = 272,
};
// The sheet pop-up: its menu, its own items before the sheets (three commands, a separator),
// then the base sheet's.
enum SheetPopup : std::int16_t { kSheetPopupMenu = 144, kSheetPopupHeader = 4, kBaseSheetItem = 5 };

CPPString FiltresText(std::int16_t list, std::int16_t item) {
    return CPPString::FromStringList(list, item);
}

// A list of ids as a mask's list (a two-byte count, then the ids).
Handle FiltreIdList(std::int16_t id) {
    CPArray_T<std::int16_t> ids(5);
    ids.AddItem(id);
    Handle list = nullptr;
    ids.ToHandle(list, CPArray::kTwoByteCount);
    return list;
}

}  // namespace

void FiltreRowTitle(ConstStringPtr name, StringPtr title) {
    CopyPString(title, name, 255);
    if (name[0] == 0 || name[1] != '[')
        return;
    for (int i = 2; i <= name[0]; ++i) {
        if (name[i] == ']') {
            title[0] = static_cast<unsigned char>(name[0] - i);
            std::memmove(title + 1, name + i + 1, title[0]);
            return;
        }
    }
}

// ---- Headers ----

void QLRCompteFiltresRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    CPSubResourceTableHeader::GetEntryName(entry, text, style, color);
    if (GetEntryID(entry) != 0) {
        Str255 title{};
        FiltreRowTitle(text, title);
        CopyPString(text, title, 255);
    }
}

// ---- Module ----

QLRCompteFiltres::QLRCompteFiltres(QLRCompte& compte, bool registered)
    : QLRCompteAnalysis_T(compte, kModuleID, {QLRAnalysisLayout::kMonthsWithAverage, true, true}, registered,
                          {&QLRCompte::GetFiltresPrefs, &QLRCompte::SetFiltresPrefs,
                           &QLRCompteFiltresPrefs::showAverage}),
      mFilters(compte.GetFiltersSet()),
      mSheets(compte.GetFiltersSetsSet()),
      mTotaux(compte.GetTotaux()),
      mRows(GetTable(), *mSheets, *mFilters) {
    GetTable().Follow(&compte);
    GetTable().FollowTotals(mTotaux, {qlr_toto_message::kAccountAdded, qlr_toto_message::kFilterChanged});
    if (registered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kFiltres, this);
}

QLRCompteFiltres::~QLRCompteFiltres() {
    mSheets->RemoveListener(this);
}

void QLRCompteFiltres::Open(CPWindow* window) {
    const bool ownWindow = AttachWindow(window, kModuleID);
    mSheets->AddListener(this);
    if (ownWindow) {
        CPPString title = FiltresText(kFiltresWindowTitles, 11);
        Str255 name{};
        static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
        ReplaceParam(title.GetPtr(), 1, name);
        window->SetTitle(title.GetPtr());
        window->Show();
    }
    SetDisplayMode(GetDisplayMode());
    FillSheetPopup();
    SelectSheet(mPrefs.setID);
}

std::int16_t QLRCompteFiltres::GetSetID() {
    return mPrefs.setID != 0 && mSheets->Exists(mPrefs.setID) ? mPrefs.setID : 0;
}

void QLRCompteFiltres::SetSetID(std::int16_t id) {
    mPrefs.setID = id;
    GetTable().HeaderChanged(&mRows);
    GetTable().RecomputeAndBroadcast();
}

void QLRCompteFiltres::SelectSheet(std::int16_t id) {
    if (id != 0 && mSheets->Exists(id)) {
        mSheet = id;
        mPrefs.setID = id;
        mSheets->GetName(id, mSheetName);
    } else {
        mSheet = 0;
        mPrefs.setID = 0;
        mSheetName[0] = 0;
    }
    UpdateSheetPopup();
    mRows.SetParentID(mSheet);
    // The table's rows follow before anyone hears of the new sheet.
    GetTable().HeaderChanged(&mRows);
    BroadcastMessage(qlr_filt_message::kKind, qlr_filt_message::kSheetChanged,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(mSheet)));
}

std::int16_t QLRCompteFiltres::GetSelectedSheet(std::int16_t item) {
    const std::int32_t position = item - kBaseSheetItem;
    if (position < 1 || position > mSheets->CountResources())
        return 0;
    return mSheets->GetIDAt(position, true);
}

void QLRCompteFiltres::UpdateSheetPopup() {
    CPPopUpButton* popup = GetSheetPopup();
    if (popup == nullptr)
        return;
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

void QLRCompteFiltres::FillSheetPopup() {
    if (CPPopUpButton* popup = GetSheetPopup(); popup != nullptr) {
        while (popup->CountItems() > kSheetPopupHeader)
            popup->RemoveItem(popup->CountItems());
        for (std::int16_t item = static_cast<std::int16_t>(popup->CountItems() + 1); item <= kSheetPopupHeader;
             ++item) {
            Str255 text{};
            if (item == kSheetPopupHeader)
                popup->AddSeparator(true);
            else if (GetEnumerationText(kSheetPopupMenu, item, text))
                popup->AppendItem(text, true, false, true);
        }
        popup->AppendItem(FiltresText(kFiltresSheetTitles, 50).GetPtr(), true, false, false);
        for (std::int32_t position = 1; position <= mSheets->CountResources(); ++position) {
            Str255 name{};
            mSheets->GetName(mSheets->GetIDAt(position, true), name);
            popup->AppendItem(name, true, false, false);
        }
    }
    if (mSheet != 0 && !mSheets->Exists(mSheet))
        SelectSheet(0);
    else
        UpdateSheetPopup();
}


void QLRCompteFiltres::GetPrintTitles(StringPtr title, StringPtr bracketed) {
    static_cast<QLRCompteServices&>(GetCompte()).GetName(title);
    CPPString sheet = mSheet != 0 ? CPPString::FromPString(mSheetName) : FiltresText(kFiltresSheetTitles, 50);
    CopyPString(bracketed, sheet.GetPtr(), 255);
}

std::int32_t QLRCompteFiltres::GetSelectedFilterPosition() {
    CPArray_T<std::int16_t> positions{5};
    qlr_analysis::SelectedLines(GetTableView(), true, positions);
    std::int16_t position = 0;
    if (positions.GetCount() == 0)
        return 0;
    positions.GetItem(1, position);
    return position >= 1 && position <= mSheets->CountSubItems(mSheet) ? position : 0;
}

std::int16_t QLRCompteFiltres::GetSelectedFilter() {
    const std::int32_t position = GetSelectedFilterPosition();
    return position != 0 ? mSheets->GetSubItemAt(mSheet, position) : 0;
}

void QLRCompteFiltres::ClearSelection() {
    if (GetTableView() != nullptr && GetTableView()->GetSelection() != nullptr)
        GetTableView()->GetSelection()->Clear();
}

void QLRCompteFiltres::SelectFilterAt(std::int32_t position) {
    if (GetTableView() == nullptr || GetTableView()->GetSelection() == nullptr)
        return;
    if (GetTableView()->IsSwapped())
        GetTableView()->GetSelection()->SelectTopEntry(static_cast<std::int16_t>(position), 0);
    else
        GetTableView()->GetSelection()->SelectLeftEntry(static_cast<std::int16_t>(position), 0);
}


// ---- Sheets ----

bool QLRCompteFiltres::AskSheetName(std::int16_t item, StringPtr name) {
    for (;;) {
        if (!AskTextRes(kFiltresMessages, item, name))
            return false;
        if (name[0] == 0) {
            ShowWarningAlertRes(kFiltresMessages, 2);
            continue;
        }
        if (mSheets->ExistsNamed(name)) {
            ShowWarningAlertRes(kFiltresMessages, 3);
            continue;
        }
        return true;
    }
}

void QLRCompteFiltres::NewSheet() {
    Str255 name{};
    if (!AskSheetName(1, name))
        return;
    const std::int16_t id = mSheets->GetUniqueID();
    mSheets->Add(id, name, nullptr, 0, nullptr);
    SelectSheet(id);
}

void QLRCompteFiltres::RenameSheet() {
    if (mSheet == 0)
        return;
    Str255 name{};
    mSheets->GetName(mSheet, name);
    if (!AskSheetName(6, name))
        return;
    CopyPString(mSheetName, name, 255);
    mSheets->SetName(mSheet, name);
    SelectSheet(mSheet);
}

void QLRCompteFiltres::DeleteSheet() {
    if (mSheet == 0) {
        ShowWarningAlertRes(kFiltresMessages, 5);
        return;
    }
    if (!AskOkCancelRes(kFiltresMessages, 4))
        return;
    ClearSelection();
    // The ids first: a damaged index could name a filter the set no longer holds, and asking
    // the sheet again after each removal would then never end.
    const std::int16_t sheet = mSheet;
    std::vector<std::int16_t> filters;
    for (std::int32_t position = 1; position <= mSheets->CountSubItems(sheet); ++position)
        filters.push_back(mSheets->GetSubItemAt(sheet, position));
    for (std::int16_t filtre : filters)
        if (mFilters->Exists(filtre))
            mFilters->Remove(filtre);
    SelectSheet(0);
    mSheets->Remove(sheet);
}

void QLRCompteFiltres::NewSheetFromRecord(bool fromAffectation) {
    CPResourceSet* chosenSet = fromAffectation ? GetCompte().GetAffectationsSet() : GetCompte().GetCategoriesSet();
    CPResourceSet* foundSet = fromAffectation ? GetCompte().GetCategoriesSet() : GetCompte().GetAffectationsSet();
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(mFilters);
    if (chosenSet == nullptr || foundSet == nullptr || filters == nullptr)
        return;
    std::int16_t chosen = 0;
    if (!ChooseResourceSetRecord(FiltresText(kFiltresMessages, fromAffectation ? 11 : 13).GetPtr(), *chosenSet,
                                 chosen, false))
        return;
    Str255 name{};
    chosenSet->GetName(chosen, name);
    if (!AskSheetName(1, name))
        return;
    // What the chosen record is found with, in the order found, each once.
    std::vector<std::int16_t> found;
    const auto note = [&found](std::uint16_t id) {
        const auto value = static_cast<std::int16_t>(id);
        for (std::int16_t known : found)
            if (known == value)
                return;
        found.push_back(value);
    };
    QLRCompte& compte = GetCompte();
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position)) {
        const std::uint16_t own = fromAffectation ? operation.affectation : operation.categorie;
        const std::uint16_t operationOther = fromAffectation ? operation.categorie : operation.affectation;
        if (own == static_cast<std::uint16_t>(chosen))
            note(operationOther);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool next = compte.FirstSousOperation(operation, split, splitPosition); next;
             next = compte.NextSousOperation(operation, split, splitPosition)) {
            const std::uint16_t splitOwn = fromAffectation ? split.affectation : split.categorie;
            const std::uint16_t other = fromAffectation ? split.categorie : split.affectation;
            if (splitOwn == static_cast<std::uint16_t>(chosen) && other != operationOther)
                note(other);
        }
    }
    if (found.empty()) {
        ShowWarningAlertRes(kFiltresMessages, fromAffectation ? 12 : 14);
        return;
    }
    const std::int16_t sheet = mSheets->GetUniqueID();
    mSheets->Add(sheet, name, nullptr, 0, nullptr);
    for (std::int16_t id : found) {
        const std::int16_t filtre = filters->GetUniqueID();
        CPPString title = CPPString::FromCString(("[" + std::to_string(filtre) + "]").c_str());
        Str255 recordName{};
        if (id == 0)
            CopyPString(recordName, FiltresText(kFiltresUndefinedNames, 2).GetPtr(), 255);
        else
            foundSet->GetName(id, recordName);
        title.Append(recordName);
        QLRSelectionMask mask;
        QLRSelectionMask::Init(mask);
        qlr_mask_set::Owner owner(mask);
        mask.categories = FiltreIdList(fromAffectation ? id : chosen);
        mask.affectations = FiltreIdList(fromAffectation ? chosen : id);
        filters->Add(filtre, title.GetPtr(), mask, nullptr);
        mSheets->MoveSubItem(filtre, sheet);
    }
    SelectSheet(sheet);
}

// ---- Filters ----

void QLRCompteFiltres::NewFilter() {
    Str255 name{};
    CopyPString(name, FiltresText(kFiltresMessages, 8).GetPtr(), 255);
    if (!AskTextRes(kFiltresMessages, 7, name))
        return;
    std::int16_t id = 0;
    if (!mFilters->New(&id, name, nullptr))
        return;
    mSheets->MoveSubItem(id, mSheet);
}

void QLRCompteFiltres::DuplicateFilter() {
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
    std::int32_t from = 0;
    std::int32_t original = 0;
    if (mSheets->FindSubItemPosition(copy, &from) && mSheets->FindSubItemPosition(filtre, &original) &&
        from != original + 1)
        mSheets->MoveInIndex(static_cast<std::int16_t>(from), static_cast<std::int16_t>(original + 1));
}

void QLRCompteFiltres::CopyOrMoveFilter(bool move) {
    const std::int16_t filtre = GetSelectedFilter();
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(mFilters);
    if (filtre == 0 || filters == nullptr)
        return;
    std::int16_t sheet = 0;
    if (!ChooseResourceSetRecord(FiltresText(kFiltresChoosePrompts, 77).GetPtr(), *mSheets, sheet, false))
        return;
    if (move) {
        ClearSelection();
        mSheets->MoveSubItem(filtre, sheet);
        SelectSheet(mSheet);
        return;
    }
    QLRSelectionMask mask;
    filters->Get(filtre, mask);
    qlr_mask_set::Owner owner(mask);
    Str255 name{};
    filters->GetName(filtre, name);
    filters->MakeUniqueName(name);
    const std::int16_t copy = filters->GetUniqueID();
    filters->Add(copy, name, mask, nullptr);
    mSheets->MoveSubItem(copy, sheet);
}

void QLRCompteFiltres::DeleteFilter() {
    const std::int16_t filtre = GetSelectedFilter();
    if (filtre == 0)
        return;
    Str255 name{};
    mFilters->GetName(filtre, name);
    // From the character after the first "]", the whole name without one.
    Str255 shown{};
    CopyPString(shown, name, 255);
    for (int i = 1; i <= name[0]; ++i) {
        if (name[i] == ']') {
            shown[0] = static_cast<unsigned char>(name[0] - i);
            std::memmove(shown + 1, name + i + 1, shown[0]);
            break;
        }
    }
    CPPString question = FiltresText(kFiltresMessages, 9);
    ReplaceParam(question.GetPtr(), 1, shown);
    if (!AskOkCancel(question.GetPtr()))
        return;
    ClearSelection();
    mFilters->Remove(filtre);
}

void QLRCompteFiltres::MoveFilter(int direction) {
    const std::int32_t position = GetSelectedFilterPosition();
    const std::int32_t count = mSheets->CountSubItems(mSheet);
    if (position == 0)
        return;
    if ((direction < 0 && position == 1) || (direction > 0 && position == count)) {
        Beep();
        return;
    }
    const std::int16_t filtre = mSheets->GetSubItemAt(mSheet, position);
    std::int32_t from = 0;
    if (!mSheets->FindSubItemPosition(filtre, &from))
        return;
    mSheets->MoveInIndex(static_cast<std::int16_t>(from), static_cast<std::int16_t>(from + direction));
    SelectFilterAt(position + direction);
}


// ---- Commands ----

bool QLRCompteFiltres::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_filtres_command;
    switch (command) {
    case kFiltres:
        enabled = true;
        marked = false;
        return true;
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
        enabled = GetSelectedFilterPosition() != 0;
        return true;
    case kCopyToSheet:
    case kMoveToSheet:
        enabled = GetSelectedFilterPosition() != 0 && mSheets->CountResources() > 0;
        return true;
    case kRenameSheet:
    case kDeleteSheet:
        enabled = mSheet != 0;
        return true;
    default:
        return QLRCompteAnalysisModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteFiltres::ProcessCommand(std::int32_t command) {
    using namespace qlr_filtres_command;
    switch (command) {
    case kFiltres:
        return false;
    case kSheetPopup: {
        CPPopUpButton* popup = GetSheetPopup();
        const std::int32_t item = popup != nullptr ? popup->GetValue() : kBaseSheetItem;
        if (item == 1)
            NewSheet();
        else if (item == 2)
            DeleteSheet();
        else if (item == 3)
            RenameSheet();
        else if (item == kBaseSheetItem)
            SelectSheet(0);
        else {
            ClearSelection();
            SelectSheet(GetSelectedSheet(static_cast<std::int16_t>(item)));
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
        static constexpr std::int32_t kActions[] = {kNewFilter, kEditFilter, kRenameFilter, kDeleteFilter};
        CPPopUpButton* popup = GetFilterActionPopup();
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
        MoveFilter(command == kFilterUp ? -1 : 1);
        return true;
    default:
        return QLRCompteAnalysisModule::ProcessCommand(command);
    }
}

void QLRCompteFiltres::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mSheets)) {
        FillSheetPopup();
        return;
    }
    QLRCompteAnalysisModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Row source ----

void QLRCompteFiltres::PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) {
    // The sheet the rows show.
    const std::int16_t filtre =
        row >= 1 && row <= mSheets->CountSubItems(mSheet) ? mSheets->GetSubItemAt(mSheet, row) : std::int16_t{0};
    prepared.GatherMonths(GetPeriod(), earlierYears, mTotaux, &QLRTotaux::GetFilterTotals, filtre);
}

QLRDetailFilter* QLRCompteFiltres::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    using Place = QLRAnalysisCellPlace;
    if (place.rowKind != Place::Row::kRecord) {
        ShowInfo(FiltresText(kFiltresMessages, 10).GetPtr());
        return nullptr;
    }
    const std::int16_t filtre = mSheets->GetSubItemAt(mSheet, place.row);
    const QLRMonthRange& period = place.period;
    if (place.columnKind == Place::Column::kData)
        return new QLRCompteFiltresFiltreMonthDetailFilter(*this, true, place.statusMask, place.side, filtre,
                                                           place.month, place.year, 0);
    if (place.columnKind != Place::Column::kTotal && place.columnKind != Place::Column::kMoyenne)
        return nullptr;
    return new QLRCompteFiltresFiltreMonthsDetailFilter(*this, true, place.statusMask, place.side, filtre,
                                                        period.firstMonth, period.firstYear, period.lastMonth,
                                                        period.lastYear, 0);
}
