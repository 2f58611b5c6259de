#include "app/account/analyses/QLRCompteFiltres.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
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

constexpr std::int16_t kFiltresTableTitles = 276;
constexpr std::int16_t kFiltresExtraTitles = 375;
constexpr std::int16_t kFiltresWindowTitles = 360;
constexpr std::int16_t kFiltresMessages = 358;
constexpr std::int16_t kFiltresSheetTitles = 359;
constexpr std::int16_t kFiltresChoosePrompts = 353;
constexpr std::int16_t kFiltresUndefinedNames = 272;
constexpr std::int16_t kSheetPopupMenu = 144;
// The sheet pop-up's own items before the sheets: three commands, a separator.
constexpr std::int16_t kSheetPopupHeader = 4;
constexpr std::int16_t kBaseSheetItem = 5;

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

// ---- Table ----

QLRCompteFiltresTable::QLRCompteFiltresTable(QLRCompte& compte, QLRCompteFiltres& module)
    : mCompte(compte), mModule(module), mTotaux(compte.GetTotaux()) {
    SetBuffer(&mBuffer);
    compte.AddListener(this);
    module.AddListener(this);
    if (mTotaux != nullptr)
        mTotaux->AddListener(this);
}

void QLRCompteFiltresTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    decimals = group != nullptr ? group->GetResultDecimals() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

void QLRCompteFiltresTable::PrepareRow(std::int16_t row) {
    CPResourceSet& sheets = mModule.GetSheets();
    // The sheet the rows show.
    const std::int16_t sheet = mModule.GetCurrentSheet();
    mRowFiltre = row >= 1 && row <= sheets.CountSubItems(sheet) ? sheets.GetSubItemAt(sheet, row) : 0;
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mModule.GetPeriod().GetStartMonth(m0, y0);
    mModule.GetPeriod().GetEndMonth(m1, y1);
    mMoisN.RemoveAll();
    mMoisN1.RemoveAll();
    mMoisN2.RemoveAll();
    mSommeN.Clear();
    mSommeN1.Clear();
    mSommeN2.Clear();
    if (mTotaux != nullptr) {
        mTotaux->GetFilterTotals(mRowFiltre, m0, y0, m1, y1, mMoisN, mSommeN);
        if (qlr_analysis::ShowsPeriods(mModule.GetDisplayMode())) {
            mTotaux->GetFilterTotals(mRowFiltre, m0, static_cast<std::uint16_t>(y0 - 1), m1,
                                     static_cast<std::uint16_t>(y1 - 1), mMoisN1, mSommeN1);
            mTotaux->GetFilterTotals(mRowFiltre, m0, static_cast<std::uint16_t>(y0 - 2), m1,
                                     static_cast<std::uint16_t>(y1 - 2), mMoisN2, mSommeN2);
        }
    }
    mRowDevise = mCompte.GetDevise();
}

double QLRCompteFiltresTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                          std::uint8_t&, std::uint8_t&) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    const bool periods = qlr_analysis::ShowsPeriods(mode);
    const CPArray_T<FiltreTotalItem>* cells = &mMoisN;
    const ExtMontantSet* sum = &mSommeN;
    if (periods && valueIndex == 2) {
        cells = &mMoisN1;
        sum = &mSommeN1;
    } else if (periods && valueIndex == 3) {
        cells = &mMoisN2;
        sum = &mSommeN2;
    }
    ExtMontantSet cell;
    if (column <= months) {
        FiltreTotalItem item;
        if (column >= 1 && static_cast<std::uint32_t>(column) <= cells->GetCount())
            cells->GetItem(static_cast<std::uint32_t>(column), item);
        cell = item.montant;
    } else if (column == months + 1) {
        cell = *sum;
    } else if (months >= 1) {
        // The average divides by the period's months, whether they hold amounts or not.
        cell = *sum;
        for (double* amount : {&cell.depense.prevu, &cell.depense.engage, &cell.depense.pointe, &cell.recette.prevu,
                               &cell.recette.engage, &cell.recette.pointe})
            *amount /= months;
    }
    const MontantSet triple = periods ? (valueIndex >= 1 && valueIndex <= 3 ? cell.Sum() : MontantSet())
                                      : QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, cell);
    double value = (mModule.GetShowPrevu() ? triple.prevu : 0.0) + (mModule.GetShowEngage() ? triple.engage : 0.0) +
                   (mModule.GetShowPointe() ? triple.pointe : 0.0);
    std::int16_t decimals = 2;
    bool grouping = false;
    GetDefaultFormat(decimals, grouping);
    value = RoundDouble(decimals, value);
    return mModule.ConvertAmount(mRowDevise, 0, value, 0.0);
}

void QLRCompteFiltresTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    const std::int16_t number = QLRCompteBilanTable::GetLineColorNumber(mModule.GetDisplayMode(), line, value);
    QLRUserPreferences* group = mCompte.GetGroupe();
    if (number != 0 && group != nullptr)
        group->GetColor(number, color, nullptr);
}

double QLRCompteFiltresTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                           RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    if (column == mModule.GetPeriod().CountMonths() + 1)
        style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteFiltresTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                          std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetRowTotal(index, valueIndex, color, style, justification);
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteFiltresTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                             std::uint8_t& style, std::uint8_t& justification) {
    const double value = index <= mModule.GetPeriod().CountMonths()
                             ? CPTable::GetColumnTotal(index, valueIndex, color, style, justification)
                             : 0.0;
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

void QLRCompteFiltresTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) {
    qlr_analysis::LineTitle(mCompte.GetGroupe(), mModule.GetDisplayMode(), valueIndex, text, color);
}

unsigned char QLRCompteFiltresTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    Str255 title{};
    GetValueTitle(valueIndex, title, color);
    return qlr_analysis::LineMarker(mModule.GetDisplayMode(), valueIndex);
}

bool QLRCompteFiltresTable::GetCellMonth(std::int16_t row, std::int16_t column, std::uint16_t yearsBack,
                                         std::int16_t& filtre, std::uint16_t& month, std::uint16_t& year) {
    CPResourceSet& sheets = mModule.GetSheets();
    // The sheet the rows show.
    const std::int16_t sheet = mModule.GetCurrentSheet();
    filtre = row >= 1 && row <= sheets.CountSubItems(sheet) ? sheets.GetSubItemAt(sheet, row) : 0;
    qlr_analysis::ColumnMonth(mModule.GetPeriod(), column, month, year);
    year = static_cast<std::uint16_t>(year - yearsBack);
    return column >= 1 && column <= mModule.GetPeriod().CountMonths();
}

void* QLRCompteFiltresTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool) {
    if (row < 1 || column < 1)
        return nullptr;
    const std::int32_t filters = mModule.GetSheets().CountSubItems(mModule.GetCurrentSheet());
    if (row > filters) {
        mModule.ShowInfo(FiltresText(kFiltresMessages, 10).GetPtr());
        return nullptr;
    }
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::uint16_t mask = qlr_analysis::DetailStatusMask(mode, line, mModule.GetShowPrevu(),
                                                              mModule.GetShowEngage(), mModule.GetShowPointe());
    const std::uint8_t side = qlr_analysis::DetailSide(mode, line);
    const std::uint16_t back = qlr_analysis::LineYearOffset(mode, line);
    std::int16_t filtre = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    if (GetCellMonth(row, column, back, filtre, month, year))
        return static_cast<QLRDetailFilter*>(
            new QLRCompteFiltresFiltreMonthDetailFilter(mModule, true, mask, side, filtre, month, year, 0));
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    if (column > months + (mModule.GetShowAverage() ? 2 : 1))
        return nullptr;
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mModule.GetPeriod().GetStartMonth(m0, y0);
    mModule.GetPeriod().GetEndMonth(m1, y1);
    return static_cast<QLRDetailFilter*>(new QLRCompteFiltresFiltreMonthsDetailFilter(
        mModule, true, mask, side, filtre, m0, static_cast<std::uint16_t>(y0 - back), m1,
        static_cast<std::uint16_t>(y1 - back), 0));
}

void QLRCompteFiltresTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_filt_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        HeaderChanged(&mModule.GetRows());
    } else if (kind == qlr_toto_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mTotaux)) {
        if (number == qlr_toto_message::kReset)
            InvalidateAndBroadcast();
        else if (number == 3 || number == qlr_toto_message::kFilterChanged)
            RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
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

QLRCompteFiltresColumns::QLRCompteFiltresColumns(CPTable& table, QLRCompteFiltres& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRCompteFiltresColumns::CountOwnEntries() {
    return mModule.GetPeriod().CountMonths() + (mModule.GetShowAverage() ? 2 : 1);
}

void QLRCompteFiltresColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                           RGBColor& color) {
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    text[0] = 0;
    if (entry >= 1 && entry <= months) {
        qlr_analysis::MonthColumnTitle(mModule.GetPeriod(), entry, text);
    } else if (entry == months + 1) {
        CopyPString(text, FiltresText(kFiltresTableTitles, 1).GetPtr(), 255);
        style = cp_table_style::kBold;
    } else if (entry == months + 2) {
        CopyPString(text, FiltresText(kFiltresExtraTitles, 71).GetPtr(), 255);
    } else {
        CPTableHeader::GetEntryName(entry, text, style, color);
    }
}

// ---- Module ----

QLRCompteFiltres::QLRCompteFiltres(QLRCompte& compte, bool registered)
    : QLRCompteModule(compte, kModuleID),
      mRegistered(registered),
      mFilters(compte.GetFiltersSet()),
      mSheets(compte.GetFiltersSetsSet()),
      mTable(compte, *this),
      mCorner(mTable),
      mColumns(mTable, *this),
      mRows(mTable, *mSheets, *mFilters) {
    if (mRegistered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kFiltres, this);
    compte.GetFiltresPrefs(mPrefs);
    if (mPrefs.displayMode < 1 || mPrefs.displayMode > 5)
        mPrefs.displayMode = 1;
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(1);
    PeriodChanged();
}

QLRCompteFiltres::~QLRCompteFiltres() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mSheets->RemoveListener(this);
    if (mRegistered) {
        QLRCompteFiltresPrefs prefs = mPrefs;
        prefs.period.begin = mPeriod.GetStartDate();
        prefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetFiltresPrefs(prefs);
    }
}

void QLRCompteFiltres::Open(CPWindow* window) {
    const bool ownWindow = window == nullptr;
    if (ownWindow) {
        Str255 none{};
        window = new QLRWindow(kModuleID, 1, this, none, 0, nullptr);
        SetClosesWindow(true);
    }
    Attach(window);
    mSheets->AddListener(this);
    if (ownWindow) {
        CPPString title = FiltresText(kFiltresWindowTitles, 11);
        Str255 name{};
        static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
        ReplaceParam(title.GetPtr(), 1, name);
        window->SetTitle(title.GetPtr());
        window->Show();
    }
    SetDisplayMode(mPrefs.displayMode);
    FillSheetPopup();
    SelectSheet(mPrefs.setID);
}

std::int16_t QLRCompteFiltres::GetSetID() {
    return mPrefs.setID != 0 && mSheets->Exists(mPrefs.setID) ? mPrefs.setID : 0;
}

void QLRCompteFiltres::SetSetID(std::int16_t id) {
    mPrefs.setID = id;
    mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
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
    BroadcastMessage(qlr_filt_message::kKind, qlr_filt_message::kSheetChanged,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(mSheet)));
}

void QLRCompteFiltres::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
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

OSType QLRCompteFiltres::GetSelectedDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisePopup());
}

void QLRCompteFiltres::UpdateDevisePopup() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisePopup(), GetDevise());
}

void QLRCompteFiltres::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                    bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteFiltres::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 title{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(title);
    CPPString sheet = mSheet != 0 ? CPPString::FromPString(mSheetName) : FiltresText(kFiltresSheetTitles, 50);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title, sheet.GetPtr());
}

void QLRCompteFiltres::SetDisplayMode(std::uint16_t mode) {
    mPrefs.displayMode = mode;
    if (mTableView != nullptr)
        mTableView->SetLineCount(qlr_analysis::LinesForMode(mode));
    mTable.RecomputeAndBroadcast();
    DisplayModeChanged();
}

void QLRCompteFiltres::SetShowAverage(bool shown) {
    mPrefs.showAverage = shown ? 1 : 0;
    mTable.HeaderChanged(&mColumns);
    mTable.RecomputeAndBroadcast();
}

std::int32_t QLRCompteFiltres::GetSelectedFilterPosition() {
    CPArray_T<std::int16_t> positions{5};
    qlr_analysis::SelectedLines(mTableView, true, positions);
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
    if (mTableView != nullptr && mTableView->GetSelection() != nullptr)
        mTableView->GetSelection()->Clear();
}

void QLRCompteFiltres::SelectFilterAt(std::int32_t position) {
    if (mTableView == nullptr || mTableView->GetSelection() == nullptr)
        return;
    if (mTableView->IsSwapped())
        mTableView->GetSelection()->SelectTopEntry(static_cast<std::int16_t>(position), 0);
    else
        mTableView->GetSelection()->SelectLeftEntry(static_cast<std::int16_t>(position), 0);
}

void QLRCompteFiltres::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteFiltres::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisePopup();
}

OSType QLRCompteFiltres::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

void QLRCompteFiltres::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(&mColumns);
    if (rowsToo)
        mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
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
    using namespace qlr_bilan_command;
    if (command >= kModeMontants && command <= kModeMontants + 4) {
        enabled = true;
        marked = mPrefs.displayMode == command - kModeMontants + 1;
        return true;
    }
    if (command >= kThreeMonths && command <= kThreeMonths + 4) {
        static constexpr std::int32_t kCounts[] = {3, 6, 9, 12, 24};
        enabled = true;
        marked = mPeriod.CountMonths() == kCounts[command - kThreeMonths];
        return true;
    }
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
    case kPeriodStart:
    case kMonthCount:
    case kPrevious:
    case kNext:
    case kDevise:
        enabled = true;
        return true;
    case kShowAverage:
        enabled = true;
        marked = GetShowAverage();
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
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteFiltres::ProcessCommand(std::int32_t command) {
    using namespace qlr_filtres_command;
    using namespace qlr_bilan_command;
    if (command >= kModeMontants && command <= kModeMontants + 4) {
        SetDisplayMode(static_cast<std::uint16_t>(command - kModeMontants + 1));
        return true;
    }
    if (command >= kThreeMonths && command <= kThreeMonths + 4) {
        static constexpr std::int32_t kCounts[] = {3, 6, 9, 12, 24};
        mPeriod.SetMonthCount(kCounts[command - kThreeMonths]);
        PeriodDone(false);
        return true;
    }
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
    case kShowAverage:
        SetShowAverage(!GetShowAverage());
        return true;
    case kPeriodStart:
        if (qlr_analysis::AskPeriodStart(mPeriod))
            PeriodDone(false);
        return true;
    case kMonthCount:
        if (qlr_analysis::AskMonthCount(mPeriod))
            PeriodDone(false);
        return true;
    case kPrevious:
    case kNext:
        qlr_analysis::StepPeriod(mPeriod, command == kNext ? 1 : -1, GetCurrentKeyModifiers());
        PeriodDone(true);
        return true;
    case kDevise:
        SetDevise(GetSelectedDevise());
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteFiltres::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        TableViewChanged();
        return;
    }
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mSheets)) {
        FillSheetPopup();
        return;
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
