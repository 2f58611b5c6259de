#include "app/account/analyses/QLRCompteBilan.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPNumberPrompt.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstring>

namespace {

constexpr std::int16_t kWindowTitles = 360;
constexpr std::int16_t kFormulaErrors = 351;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kAmountBasis = 0;

MontantSet ScaledSet(const MontantSet& set, double factor) {
    MontantSet scaled;
    scaled.Set(set.prevu * factor, set.engage * factor, set.pointe * factor);
    return scaled;
}

}  // namespace

// ---- Table ----

QLRCompteBilanTable::QLRCompteBilanTable(QLRCompte& compte, QLRCompteBilan& module)
    : mCompte(compte), mModule(module), mTotaux(compte.GetTotaux()) {
    SetBuffer(&mBuffer);
    compte.AddListener(this);
    module.AddListener(this);
    if (mTotaux != nullptr)
        mTotaux->AddListener(this);
}

QLRCompteBilanTable::~QLRCompteBilanTable() = default;

void QLRCompteBilanTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    decimals = group != nullptr ? group->GetResultDecimals() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

std::int16_t QLRCompteBilanTable::MonthColumns() const {
    return static_cast<std::int16_t>(mModule.GetPeriod().CountMonths());
}

MontantSet QLRCompteBilanTable::GetLineAmounts(std::uint16_t mode, std::int16_t line, const ExtMontantSet& cell) {
    MontantSet set;
    switch (mode) {
    case 2:
        if (line == 1)
            set = cell.depense;
        else if (line == 2)
            set = cell.recette;
        break;
    case 3:
        if (line == 1)
            set.Set(cell.TotalPrevu(), 0.0, 0.0);
        else if (line == 2)
            set.Set(0.0, cell.TotalEngage(), 0.0);
        else if (line == 3)
            set.Set(0.0, 0.0, cell.TotalPointe());
        break;
    default:
        set = cell.Sum();
        break;
    }
    return set;
}

std::int16_t QLRCompteBilanTable::GetLineColorNumber(std::uint16_t mode, std::int16_t line, double value) {
    switch (mode) {
    case 1:
        return value < 0.0 ? 1 : 2;
    case 2:
        return line == 1 ? 1 : line == 2 ? 2 : 0;
    case 3:
        return line >= 1 && line <= 3 ? static_cast<std::int16_t>(2 + line) : 0;
    case 4:
        return line == 1 ? 8 : line == 2 ? 9 : 0;
    case 5:
        return line >= 1 && line <= 3 ? static_cast<std::int16_t>(7 + line) : 0;
    default:
        return 0;
    }
}

void QLRCompteBilanTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    const std::int16_t number = GetLineColorNumber(mModule.GetDisplayMode(), line, value);
    QLRUserPreferences* group = mCompte.GetGroupe();
    if (number != 0 && group != nullptr)
        group->GetColor(number, color, nullptr);
}

void QLRCompteBilanTable::PrepareRow(std::int16_t row) {
    CPResourceSet& categories = mModule.GetCategories();
    mRowCategorie = row >= 1 && row <= categories.CountResources() ? categories.GetIDAt(row, true) : 0;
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
        mTotaux->GetCategoryTotals(mRowCategorie, m0, y0, m1, y1, mMoisN, mSommeN);
        if (qlr_analysis::ShowsPeriods(mModule.GetDisplayMode())) {
            mTotaux->GetCategoryTotals(mRowCategorie, m0, static_cast<std::uint16_t>(y0 - 1), m1,
                                       static_cast<std::uint16_t>(y1 - 1), mMoisN1, mSommeN1);
            mTotaux->GetCategoryTotals(mRowCategorie, m0, static_cast<std::uint16_t>(y0 - 2), m1,
                                       static_cast<std::uint16_t>(y1 - 2), mMoisN2, mSommeN2);
        }
    }
    mRowDevise = mCompte.GetDevise();
    mRowObjectif = 0.0;
    Categorie record(Categorie::kExpense);
    if (mRowCategorie != 0 && categories.SafeGet(mRowCategorie, &record, sizeof record))
        mRowObjectif = record.objectif;
}

double QLRCompteBilanTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                        std::uint8_t&, std::uint8_t&) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::int16_t months = MonthColumns();
    const auto byPeriod = [valueIndex](const ExtMontantSet& n, const ExtMontantSet& n1, const ExtMontantSet& n2) {
        return valueIndex == 1 ? n.Sum() : valueIndex == 2 ? n1.Sum() : valueIndex == 3 ? n2.Sum() : MontantSet();
    };
    const auto monthCell = [](const CPArray_T<CatTotalItem>& items, std::int16_t c) {
        CatTotalItem item;
        if (c >= 1 && static_cast<std::uint32_t>(c) <= items.GetCount())
            items.GetItem(static_cast<std::uint32_t>(c), item);
        return item.montant;
    };
    MontantSet triple;
    if (column <= months) {
        if (qlr_analysis::ShowsPeriods(mode))
            triple = byPeriod(monthCell(mMoisN, column), monthCell(mMoisN1, column), monthCell(mMoisN2, column));
        else
            triple = GetLineAmounts(mode, valueIndex, monthCell(mMoisN, column));
    } else {
        const MontantSet sum = qlr_analysis::ShowsPeriods(mode) ? byPeriod(mSommeN, mSommeN1, mSommeN2)
                                                  : GetLineAmounts(mode, valueIndex, mSommeN);
        const MontantSet average = months < 1 ? MontantSet() : ScaledSet(sum, 1.0 / months);
        // The objective is a reconciled amount: shown only with the reconciled operations.
        ExtMontantSet objectifCell;
        AddToMontantCell(objectifCell, 2, mRowObjectif > 0.0, mRowObjectif);
        const MontantSet objectif = GetLineAmounts(mode, valueIndex, objectifCell);
        switch (column - months) {
        case QLRCompteBilan::kTotal:
            triple = sum;
            break;
        case QLRCompteBilan::kMoyenne:
            triple = average;
            break;
        case QLRCompteBilan::kObjectif:
            triple = objectif;
            break;
        case QLRCompteBilan::kEcart:
            triple = average + (-objectif);
            break;
        default:
            break;
        }
    }
    double value = (mModule.GetShowPrevu() ? triple.prevu : 0.0) + (mModule.GetShowEngage() ? triple.engage : 0.0) +
                   (mModule.GetShowPointe() ? triple.pointe : 0.0);
    std::int16_t decimals = 2;
    bool grouping = false;
    GetDefaultFormat(decimals, grouping);
    value = RoundDouble(decimals, value);
    return mModule.ConvertAmount(mRowDevise, 0, value, 0.0);
}

double QLRCompteBilanTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                         RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    const std::int16_t extra = static_cast<std::int16_t>(column - MonthColumns());
    if (extra == QLRCompteBilan::kTotal || extra == QLRCompteBilan::kEcart)
        style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteBilanTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                        std::uint8_t& style, std::uint8_t& justification) {
    const double value =
        index <= MonthColumns() ? CPTable::GetRowTotal(index, valueIndex, color, style, justification) : 0.0;
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteBilanTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                           std::uint8_t& style, std::uint8_t& justification) {
    const double value =
        index <= MonthColumns() ? CPTable::GetColumnTotal(index, valueIndex, color, style, justification) : 0.0;
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

void QLRCompteBilanTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) {
    qlr_analysis::LineTitle(mCompte.GetGroupe(), mModule.GetDisplayMode(), valueIndex, text, color);
}

unsigned char QLRCompteBilanTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    Str255 title{};
    GetValueTitle(valueIndex, title, color);
    return qlr_analysis::LineMarker(mModule.GetDisplayMode(), valueIndex);
}

void* QLRCompteBilanTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool open) {
    const std::int16_t months = MonthColumns();
    const std::int16_t rows = static_cast<std::int16_t>(mModule.GetCategories().CountResources());
    if (row < 1 || column < 1)
        return nullptr;
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mModule.GetPeriod().GetStartMonth(m0, y0);
    mModule.GetPeriod().GetEndMonth(m1, y1);
    // Column c is the (c - 1)th month after the first.
    const auto columnMonth = [m0, y0](std::int16_t c, std::uint16_t& month, std::uint16_t& year) {
        const int index = m0 - 2 + c;
        month = static_cast<std::uint16_t>(index % 12 + 1);
        year = static_cast<std::uint16_t>(y0 + index / 12);
    };
    const std::uint16_t mask = static_cast<std::uint16_t>((mModule.GetShowPrevu() ? 1 : 0) |
                                                          (mModule.GetShowEngage() ? 2 : 0) |
                                                          (mModule.GetShowPointe() ? 4 : 0));
    const std::int16_t extra = static_cast<std::int16_t>(column - months);
    const bool wholePeriod = extra == QLRCompteBilan::kTotal || extra == QLRCompteBilan::kMoyenne;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    if (row <= rows) {
        const std::int16_t categorie = mModule.GetCategories().GetIDAt(row, true);
        if (column <= months) {
            columnMonth(column, month, year);
            return static_cast<QLRDetailFilter*>(new QLRCompteBilanCatMonthDetailFilter(
                mModule, true, mask, kBothSides, categorie, month, year, kAmountBasis));
        }
        if (wholePeriod)
            return static_cast<QLRDetailFilter*>(new QLRCompteBilanCatMonthsDetailFilter(
                mModule, true, mask, kBothSides, m0, y0, m1, y1, categorie, kAmountBasis));
        if (extra == QLRCompteBilan::kObjectif && open)
            mModule.EditObjectif(categorie);
        return nullptr;
    }
    const std::uint8_t type = mModule.GetKind();
    if (row == rows + 1) {
        if (column <= months) {
            columnMonth(column, month, year);
            return static_cast<QLRDetailFilter*>(
                new QLRCompteBilanCatsMonthDetailFilter(mModule, true, mask, kBothSides, type, month, year,
                                                        kAmountBasis));
        }
        if (wholePeriod)
            return static_cast<QLRDetailFilter*>(new QLRCompteBilanCatsMonthsDetailFilter(
                mModule, true, mask, kBothSides, m0, y0, m1, y1, type, kAmountBasis));
        return nullptr;
    }
    if (row == rows + 2 && column <= months) {
        columnMonth(column, month, year);
        return static_cast<QLRDetailFilter*>(new QLRCompteBilanCatsMonthsDetailFilter(
            mModule, true, mask, kBothSides, m0, y0, month, year, type, kAmountBasis));
    }
    return nullptr;
}

void QLRCompteBilanTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_toto_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mTotaux)) {
        if (number == qlr_toto_message::kReset)
            InvalidateAndBroadcast();
        else if (number == qlr_toto_message::kCategoryChanged)
            RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
    }
}

// ---- Headers ----

QLRCompteBilanColumns::QLRCompteBilanColumns(CPTable& table, QLRCompteBilan& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRCompteBilanColumns::CountOwnEntries() {
    return mModule.GetPeriod().CountMonths() + (mModule.GetShowObjectifs() ? 4 : 1);
}

void QLRCompteBilanColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    text[0] = 0;
    if (entry >= 1 && entry <= months)
        qlr_analysis::MonthColumnTitle(mModule.GetPeriod(), entry, text);
    else if (!qlr_analysis::ObjectifColumnTitle(entry - months, mModule.GetShowObjectifs(), text, style))
        CPTableHeader::GetEntryName(entry, text, style, color);
}

QLRCompteBilanRows::QLRCompteBilanRows(CPTable& table, CPResourceSet& categories)
    : CPResourceTableHeader(table, categories, true) {}

// ---- Module ----

QLRCompteBilan::QLRCompteBilan(QLRCompte& compte, std::uint8_t kind, CPResourceSet& categories, bool registered)
    : QLRCompteModule(compte, kModuleID),
      mRegistered(registered),
      mKind(kind),
      mCategories(&categories),
      mTable(compte, *this),
      mCorner(mTable),
      mColumns(mTable, *this),
      mRows(mTable, categories) {
    compte.GetBilanPrefs(mPrefs);
    if (mPrefs.displayMode < 1 || mPrefs.displayMode > 5)
        mPrefs.displayMode = 1;
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(1);
    PeriodChanged();
    if (mRegistered && mKind <= 3)
        compte.SetModuleSlot(static_cast<QLRCompte::ModuleSlot>(static_cast<int>(QLRCompte::ModuleSlot::kBilan) + mKind),
                             this);
}

QLRCompteBilan::~QLRCompteBilan() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    if (mRegistered) {
        QLRCompteBilanPrefs prefs = mPrefs;
        prefs.period.begin = mPeriod.GetStartDate();
        prefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetBilanPrefs(prefs);
    }
}

void QLRCompteBilan::Open(CPWindow* window) {
    const bool ownWindow = window == nullptr;
    if (ownWindow) {
        Str255 none{};
        window = new QLRWindow(0, 1, this, none, 0, nullptr);
        SetClosesWindow(true);
    }
    Attach(window);
    CPPString title = CPPString::FromStringList(kWindowTitles, static_cast<std::int16_t>(5 + mKind));
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    window->SetTitle(title.GetPtr());
    static constexpr std::int16_t kCurrentIds[] = {2000, 2001, 2002, 2004};
    if (auto* own = dynamic_cast<QLRWindow*>(window); own != nullptr && mKind <= 3)
        own->SetCurrentId(kCurrentIds[mKind]);
    if (ownWindow)
        window->Show();
    AssignCategoryTypes();
    SetDisplayMode(mPrefs.displayMode);
}

void QLRCompteBilan::AssignCategoryTypes() {
    QLRTotaux* totaux = GetCompte().GetTotaux();
    if (totaux == nullptr)
        return;
    const std::uint16_t month = GetCurrentMonth();
    const std::uint16_t year = GetCurrentYear();
    const std::int32_t count = mCategories->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = mCategories->GetIDAt(position, true);
        Categorie record(Categorie::kExpense);
        if (!mCategories->SafeGet(id, &record, sizeof record) || record.type != 0)
            continue;
        double total = 0.0;
        std::uint16_t m = month;
        std::uint16_t y = static_cast<std::uint16_t>(year - 2);
        for (int step = 0; step < 24; ++step) {
            ExtMontantSet cell;
            totaux->GetCategoryMonthTotal(id, m, y, cell);
            total += cell.GetTotal();
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        record.type = total > 0.0 ? Categorie::kIncome : Categorie::kExpense;
        mCategories->Set(id, &record, sizeof record);
    }
}

void QLRCompteBilan::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

void QLRCompteBilan::SetDisplayMode(std::uint16_t mode) {
    mPrefs.displayMode = mode;
    if (mTableView != nullptr)
        mTableView->SetLineCount(qlr_analysis::LinesForMode(mode));
    mTable.RecomputeAndBroadcast();
    DisplayModeChanged();
}

bool QLRCompteBilan::GetSelectedCategorie(std::int16_t& id) {
    return qlr_analysis::SelectedRecord(mTableView, true, mCategories, id);
}

void QLRCompteBilan::GetSelectedCategories(CPArray_T<std::int16_t>& ids) {
    qlr_analysis::SelectedRecords(mTableView, mCategories, ids);
}

void QLRCompteBilan::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteBilan::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisePopup();
}

OSType QLRCompteBilan::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

OSType QLRCompteBilan::GetModuleKind() {
    static constexpr OSType kKinds[] = {FourCC("eBil"), FourCC("eBiD"), FourCC("eBiR"), FourCC("eBiE")};
    return mKind <= 3 ? kKinds[mKind] : kKinds[0];
}

void QLRCompteBilan::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(&mColumns);
    if (rowsToo)
        mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
}

void QLRCompteBilan::StepPeriod(int direction) {
    qlr_analysis::StepPeriod(mPeriod, direction, GetCurrentKeyModifiers());
    PeriodDone(true);
}

bool QLRCompteBilan::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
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
    std::int16_t selected = 0;
    switch (command) {
    case kPeriodStart:
    case kMonthCount:
    case kPrevious:
    case kNext:
    case kDevise:
    case kCategoriesPrefs:
    case kSortCategories:
        enabled = true;
        return true;
    case kObjectifs:
        enabled = true;
        marked = GetShowObjectifs();
        return true;
    case kEditCategorie:
    case kRenameCategorie:
    case kMergeCategories:
    case kDelete:
        enabled = GetSelectedCategorie(selected);
        return true;
    case kSuiviGeneral:
    case kSuiviGeneral + 12:
    case kSuiviGeneral + 13:
    case kSuiviGeneral + 14: {
        const std::int32_t own = mKind == 0 ? kSuiviGeneral : kSuiviGeneral + 11 + mKind;
        enabled = command == own;
        // Not handled: the display marks it.
        return false;
    }
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteBilan::ProcessCommand(std::int32_t command) {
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
    std::int16_t selected = 0;
    switch (command) {
    case kPeriodStart:
        if (qlr_analysis::AskPeriodStart(mPeriod))
            PeriodDone(false);
        return true;
    case kMonthCount:
        if (qlr_analysis::AskMonthCount(mPeriod))
            PeriodDone(false);
        return true;
    case kObjectifs:
        mPrefs.showObjectifs = GetShowObjectifs() ? 0 : 1;
        mTable.HeaderChanged(&mColumns);
        mTable.RecomputeAndBroadcast();
        return true;
    case kPrevious:
        StepPeriod(-1);
        return true;
    case kNext:
        StepPeriod(1);
        return true;
    case kDevise:
        SetDevise(GetSelectedDevise());
        return true;
    case kCategoriesPrefs:
        EditCategoriesPrefs();
        return true;
    case kSortCategories:
        mCategories->SortIndex();
        return true;
    case kEditCategorie:
    case kRenameCategorie:
    case kDelete: {
        if (!GetSelectedCategorie(selected))
            return true;
        qlr_analysis::RecordCommands records(GetCompte(), *mCategories, true);
        if (command == kEditCategorie)
            records.Edit(selected);
        else if (command == kRenameCategorie)
            records.Rename(selected);
        else
            records.Delete(selected);
        return true;
    }
    case kMergeCategories: {
        CPArray_T<std::int16_t> ids{5};
        GetSelectedCategories(ids);
        qlr_analysis::RecordCommands(GetCompte(), *mCategories, true).Merge(ids);
        return true;
    }
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteBilan::EditCategoriesPrefs() {
    // The page is the account's remembered one; the dialog's argument is a field, not a page.
    GetCompte().SetPrefsTab(4);
    GetCompte().OpenPrefsDialog(0);
}

OSType QLRCompteBilan::GetSelectedDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisePopup());
}

void QLRCompteBilan::UpdateDevisePopup() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisePopup(), GetDevise());
}

void QLRCompteBilan::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                  bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteBilan::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 title{};
    if (CPWindow* window = GetWindow(); window != nullptr)
        window->GetTitle(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

void QLRCompteBilan::EditObjectif(std::int16_t categorie) {
    Categorie record(Categorie::kExpense);
    if (!mCategories->SafeGet(categorie, &record, sizeof record))
        return;
    Str255 name{};
    mCategories->GetName(categorie, name);
    const qlr_analysis::ObjectifAnswer answer =
        qlr_analysis::AskObjectif(GetCompte().GetGroupe(), name, record.objectif);
    if (answer == qlr_analysis::ObjectifAnswer::kBadFormula)
        ShowWarningAlert(CPPString::FromStringList(kFormulaErrors, 22).GetPtr());
    if (answer != qlr_analysis::ObjectifAnswer::kValue)
        return;
    mCategories->Set(categorie, &record, sizeof record);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteBilan::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        TableViewChanged();
        return;
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
