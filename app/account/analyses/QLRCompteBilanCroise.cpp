#include "app/account/analyses/QLRCompteBilanCroise.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kCroiseWindowTitles = 360;
constexpr std::int16_t kCroiseTitleItem = 10;

// The cell of a prepared row at the column, zero past it.
ExtMontantSet CroiseRowCell(const CPArray_T<QLR2ResTotalItem>& row, std::int16_t column) {
    QLR2ResTotalItem item{};
    if (column >= 1 && static_cast<std::uint32_t>(column) <= row.GetCount())
        row.GetItem(static_cast<std::uint32_t>(column), item);
    return item.montant;
}

}  // namespace

QLRCompteBilanCroiseTotaux::QLRCompteBilanCroiseTotaux(QLRCompte& compte)
    : QLRCompteOperationTotalizer_T<QLROperation2ResTotalizer>(compte) {}

// ---- Table ----

QLRCompteBilanCroiseTable::QLRCompteBilanCroiseTable(QLRCompte& compte, QLRCompteBilanCroise& module)
    : mCompte(compte), mModule(module) {
    SetBuffer(&mBuffer);
    module.AddListener(this);
    for (int back = 0; back < 3; ++back)
        module.GetTotaux(back).AddListener(this);
}

void QLRCompteBilanCroiseTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    decimals = group != nullptr ? group->GetResultDecimals() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

void QLRCompteBilanCroiseTable::GetCellIds(std::int16_t row, std::int16_t column, std::int16_t& categorie,
                                           std::int16_t& affectation) {
    CPResourceSet& categories = mModule.GetCategories();
    CPResourceSet& affectations = mModule.GetAffectations();
    categorie = row >= 1 && row <= categories.CountResources() ? categories.GetIDAt(row, true) : 0;
    affectation = column >= 1 && column <= affectations.CountResources() ? affectations.GetIDAt(column, true) : 0;
}

void QLRCompteBilanCroiseTable::PrepareRow(std::int16_t row) {
    std::int16_t unused = 0;
    GetCellIds(row, 0, mRowCategorie, unused);
    CPResourceSet& affectations = mModule.GetAffectations();
    CPArray_T<std::int16_t> columns{5};
    for (std::int32_t position = 1; position <= affectations.CountResources(); ++position)
        columns.AddItem(affectations.GetIDAt(position, true));
    columns.AddItem(std::int16_t{0});
    mModule.GetTotaux(0).Get2ResRowTotals(mRowCategorie, columns, mRowN, mSommeN);
    if (qlr_analysis::ShowsPeriods(mModule.GetDisplayMode())) {
        mModule.GetTotaux(1).Get2ResRowTotals(mRowCategorie, columns, mRowN1, mSommeN1);
        mModule.GetTotaux(2).Get2ResRowTotals(mRowCategorie, columns, mRowN2, mSommeN2);
    }
    mRowDevise = mCompte.GetDevise();
}

double QLRCompteBilanCroiseTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                              std::uint8_t&, std::uint8_t&) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    MontantSet triple;
    if (qlr_analysis::ShowsPeriods(mode)) {
        const CPArray_T<QLR2ResTotalItem>* rows[] = {&mRowN, &mRowN1, &mRowN2};
        if (valueIndex >= 1 && valueIndex <= 3)
            triple = CroiseRowCell(*rows[valueIndex - 1], column).Sum();
    } else {
        triple = QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, CroiseRowCell(mRowN, column));
    }
    const double value = (mModule.GetShowPrevu() ? triple.prevu : 0.0) +
                         (mModule.GetShowEngage() ? triple.engage : 0.0) +
                         (mModule.GetShowPointe() ? triple.pointe : 0.0);
    return mModule.ConvertAmount(mRowDevise, 0, value, 0.0);
}

void QLRCompteBilanCroiseTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    const std::int16_t number = QLRCompteBilanTable::GetLineColorNumber(mModule.GetDisplayMode(), line, value);
    QLRUserPreferences* group = mCompte.GetGroupe();
    if (number != 0 && group != nullptr)
        group->GetColor(number, color, nullptr);
}

double QLRCompteBilanCroiseTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                               RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    if (column > mModule.GetAffectations().CountResources() + 1)
        style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteBilanCroiseTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                              std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetRowTotal(index, valueIndex, color, style, justification);
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteBilanCroiseTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                                 std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetColumnTotal(index, valueIndex, color, style, justification);
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

void QLRCompteBilanCroiseTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) {
    qlr_analysis::LineTitle(mCompte.GetGroupe(), mModule.GetDisplayMode(), valueIndex, text, color);
}

unsigned char QLRCompteBilanCroiseTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    Str255 title{};
    GetValueTitle(valueIndex, title, color);
    return qlr_analysis::LineMarker(mModule.GetDisplayMode(), valueIndex);
}

void* QLRCompteBilanCroiseTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool) {
    if (row < 1 || column < 1)
        return nullptr;
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::uint16_t mask = qlr_analysis::DetailStatusMask(mode, line, mModule.GetShowPrevu(),
                                                              mModule.GetShowEngage(), mModule.GetShowPointe());
    const std::uint8_t side = qlr_analysis::DetailSide(mode, line);
    const bool withVAT = mModule.GetDisplayTTC();
    const std::uint8_t basis = withVAT ? 2 : 0;
    const std::uint16_t back = qlr_analysis::LineYearOffset(mode, line);
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mModule.GetPeriod().GetStartMonth(m0, y0);
    mModule.GetPeriod().GetEndMonth(m1, y1);
    y0 = static_cast<std::uint16_t>(y0 - back);
    y1 = static_cast<std::uint16_t>(y1 - back);
    const bool inCategories = row <= mModule.GetCategories().CountResources();
    const bool inAffectations = column <= mModule.GetAffectations().CountResources();
    std::int16_t categorie = 0;
    std::int16_t affectation = 0;
    GetCellIds(row, column, categorie, affectation);
    QLRDetailFilter* filter = nullptr;
    if (inCategories && inAffectations)
        filter = new QLRCompteBilanCroiseDetailFilter(mCompte, !withVAT, mask, side, basis, m0, y0, m1, y1, categorie,
                                                      affectation);
    else if (inCategories)
        filter = new QLRCompteBilanCroiseCategorieDetailFilter(mCompte, !withVAT, mask, side, basis, m0, y0, m1, y1,
                                                               categorie);
    else if (inAffectations)
        filter = new QLRCompteBilanCroiseAffectationDetailFilter(mCompte, !withVAT, mask, side, basis, m0, y0, m1,
                                                                 y1, affectation);
    else
        filter = new QLRCompteBilanCroiseTotalDetailFilter(mCompte, !withVAT, mask, side, basis, m0, y0, m1, y1);
    return filter;
}

void QLRCompteBilanCroiseTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                void*) {
    if (kind == qlr_toto_message::kKind) {
        if (number == qlr_toto_message::kReset)
            InvalidateAndBroadcast();
        else if (number == 2 || number == 20 || number == 21)
            RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
    }
}

// ---- Module ----

namespace {
std::unique_ptr<QLRCompteBilanCroiseTotaux> NewCroiseTotaux(QLRCompte& compte) {
    auto totaux = std::make_unique<QLRCompteBilanCroiseTotaux>(compte);
    totaux->SetResourceSets(compte.GetCategoriesSet(), compte.GetAffectationsSet());
    return totaux;
}
}  // namespace

QLRCompteBilanCroise::QLRCompteBilanCroise(QLRCompte& compte, bool registered)
    : QLRCompteModule(compte, kModuleID),
      mRegistered(registered),
      mCategories(compte.GetCategoriesSet()),
      mAffectations(compte.GetAffectationsSet()),
      mTotaux{NewCroiseTotaux(compte), NewCroiseTotaux(compte), NewCroiseTotaux(compte)},
      mTable(compte, *this),
      mCorner(mTable),
      mColumns(mTable, *mAffectations),
      mRows(mTable, *mCategories) {
    compte.GetBilanCroisePrefs(mPrefs);
    if (mPrefs.displayMode < 1 || mPrefs.displayMode > 5)
        mPrefs.displayMode = 1;
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(1);
    PeriodChanged();
    if (mRegistered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kBilanCroise, this);
}

QLRCompteBilanCroise::~QLRCompteBilanCroise() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    if (mRegistered) {
        QLRCompteBilanCroisePrefs prefs = mPrefs;
        prefs.period.begin = mPeriod.GetStartDate();
        prefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetBilanCroisePrefs(prefs);
    }
}

void QLRCompteBilanCroise::Open(CPWindow* window) {
    const bool ownWindow = window == nullptr;
    if (ownWindow) {
        Str255 none{};
        window = new QLRWindow(kModuleID, 1, this, none, 0, nullptr);
        SetClosesWindow(true);
    }
    Attach(window);
    if (ownWindow) {
        UpdateTitle();
        window->Show();
    }
    SetDisplayMode(mPrefs.displayMode);
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    for (auto& totaux : mTotaux)
        totaux->SetWithVAT(mPrefs.display_ttc != 0);
}

void QLRCompteBilanCroise::PeriodChanged() {
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mPeriod.GetStartMonth(m0, y0);
    mPeriod.GetEndMonth(m1, y1);
    for (std::uint16_t back = 0; back < 3; ++back)
        mTotaux[back]->SetPeriod(m0, static_cast<std::uint16_t>(y0 - back), m1, static_cast<std::uint16_t>(y1 - back));
    UpdateTitle();
    mTable.RecomputeAndBroadcast();
}

void QLRCompteBilanCroise::GetTitle(StringPtr title) {
    CPPString text = CPPString::FromStringList(kCroiseWindowTitles, kCroiseTitleItem);
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    ReplaceParam(text.GetPtr(), 1, name);
    text.Append(CPPString::FromCString(" - ").GetPtr());
    Str255 period{};
    qlr_analysis::PeriodText(mPeriod, period);
    text.Append(period);
    CopyPString(title, text.GetPtr(), 255);
}

void QLRCompteBilanCroise::UpdateTitle() {
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    Str255 title{};
    GetTitle(title);
    window->SetTitle(title);
}

void QLRCompteBilanCroise::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

void QLRCompteBilanCroise::SetDisplayMode(std::uint16_t mode) {
    mPrefs.displayMode = mode;
    if (mTableView != nullptr)
        mTableView->SetLineCount(qlr_analysis::LinesForMode(mode));
    mTable.RecomputeAndBroadcast();
    DisplayModeChanged();
}

void QLRCompteBilanCroise::SetDisplayTTC(bool withVAT) {
    mPrefs.display_ttc = withVAT ? 1 : 0;
    for (auto& totaux : mTotaux)
        totaux->SetWithVAT(withVAT);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteBilanCroise::EditCategoriesPrefs() {
    GetCompte().SetPrefsTab(4);
    GetCompte().OpenPrefsDialog(0);
}

void QLRCompteBilanCroise::EditAffectationsPrefs() {
    GetCompte().SetPrefsTab(5);
    GetCompte().OpenPrefsDialog(0);
}

OSType QLRCompteBilanCroise::GetSelectedDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisePopup());
}

void QLRCompteBilanCroise::UpdateDevisePopup() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisePopup(), GetDevise());
}

void QLRCompteBilanCroise::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                        bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteBilanCroise::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env,
                                     const Rect& pageRect) {
    Str255 title{};
    GetTitle(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

bool QLRCompteBilanCroise::GetSelectedCategorie(std::int16_t& id) {
    return qlr_analysis::SelectedRecord(mTableView, true, mCategories, id);
}

bool QLRCompteBilanCroise::GetSelectedAffectation(std::int16_t& id) {
    return qlr_analysis::SelectedRecord(mTableView, false, mAffectations, id);
}

bool QLRCompteBilanCroise::GetSelectedRecord(std::int16_t& id, bool& categorie) {
    categorie = GetSelectedCategorie(id);
    return categorie || GetSelectedAffectation(id);
}

void QLRCompteBilanCroise::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteBilanCroise::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisePopup();
}

OSType QLRCompteBilanCroise::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

void QLRCompteBilanCroise::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(&mColumns);
    if (rowsToo)
        mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
}

bool QLRCompteBilanCroise::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_croise_command;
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
    std::int16_t id = 0;
    bool categorie = false;
    switch (command) {
    case qlr_croise_command::kDelete:
    case kEdit:
    case kRename:
    case kMerge:
        enabled = GetSelectedRecord(id, categorie);
        return true;
    case kSuivis:
        enabled = true;
        marked = false;
        return true;
    case kHT:
        enabled = true;
        marked = !GetDisplayTTC();
        return true;
    case kTTC:
        enabled = true;
        marked = GetDisplayTTC();
        return true;
    case qlr_croise_command::kCategoriesPrefs:
    case qlr_croise_command::kSortCategories:
    case kAffectationsPrefs:
    case kSortAffectations:
    case kPeriodStart:
    case kMonthCount:
    case kPrevious:
    case kNext:
    case kDevise:
        enabled = true;
        return true;
    case kObjectifs:
        enabled = true;
        marked = mPrefs.showObjectifs != 0;
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteBilanCroise::ProcessCommand(std::int32_t command) {
    using namespace qlr_croise_command;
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
    std::int16_t id = 0;
    bool categorie = false;
    switch (command) {
    case qlr_croise_command::kDelete:
    case kEdit:
    case kRename: {
        if (!GetSelectedRecord(id, categorie))
            return true;
        qlr_analysis::RecordCommands records(GetCompte(), categorie ? *mCategories : *mAffectations, categorie);
        if (command == kEdit)
            records.Edit(id);
        else if (command == kRename)
            records.Rename(id);
        else
            records.Delete(id);
        return true;
    }
    case kMerge: {
        if (!GetSelectedRecord(id, categorie))
            return true;
        CPResourceSet& set = categorie ? *mCategories : *mAffectations;
        CPArray_T<std::int16_t> positions{5};
        qlr_analysis::SelectedLines(mTableView, categorie, positions);
        CPArray_T<std::int16_t> ids{5};
        for (std::uint32_t index = 1; index <= positions.GetCount(); ++index) {
            std::int16_t position = 0;
            positions.GetItem(index, position);
            if (position >= 1 && position <= set.CountResources())
                ids.AddItem(set.GetIDAt(position, true));
        }
        qlr_analysis::RecordCommands(GetCompte(), set, categorie).Merge(ids);
        return true;
    }
    case kSuivis:
    case kObjectifs:
        return false;
    case kHT:
    case kTTC:
        SetDisplayTTC(command == kTTC);
        return true;
    case qlr_croise_command::kCategoriesPrefs:
        EditCategoriesPrefs();
        return true;
    case qlr_croise_command::kSortCategories:
        mCategories->SortIndex();
        return true;
    case kAffectationsPrefs:
        EditAffectationsPrefs();
        return true;
    case kSortAffectations:
        mAffectations->SortIndex();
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

void QLRCompteBilanCroise::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                           void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        TableViewChanged();
        return;
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
