#include "app/account/analyses/QLRCompteAffectations.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kAffExtraTitles = 375;
constexpr std::int16_t kAffWindowTitles = 360;
constexpr std::int16_t kUndefinedTitles = 272;
constexpr std::uint8_t kAffBothSides = 2;
// Without VAT the VAT part is set apart and not counted; with it, it counts with the amount.
constexpr std::uint8_t kBasisHT = 0;
constexpr std::uint8_t kBasisTTC = 2;
constexpr std::int16_t kAffectationsPrefsPage = 5;

MontantSet ScaledAmounts(const MontantSet& set, double factor) {
    MontantSet scaled;
    scaled.Set(set.prevu * factor, set.engage * factor, set.pointe * factor);
    return scaled;
}

}  // namespace

QLRCompteAffectationsTotaux::QLRCompteAffectationsTotaux(QLRCompte& compte) : QLRCompteOperationTotalizer_T(compte) {
    SetResourceSet(compte.GetAffectationsSet());
}

// ---- Table ----

QLRCompteAffectationsTable::QLRCompteAffectationsTable(QLRCompteAffectations& module) : mModule(module) {
    SetBuffer(&mBuffer);
    module.AddListener(this);
    module.GetTotaux().AddListener(this);
}

void QLRCompteAffectationsTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mModule.GetCompte().GetGroupe();
    decimals = group != nullptr ? group->GetResultDecimals() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

std::int16_t QLRCompteAffectationsTable::MonthColumns() const {
    return static_cast<std::int16_t>(mModule.GetPeriod().CountMonths());
}

void QLRCompteAffectationsTable::LineColor(std::int16_t line, double value, RGBColor& color) {
    const std::int16_t number = QLRCompteBilanTable::GetLineColorNumber(mModule.GetDisplayMode(), line, value);
    QLRUserPreferences* group = mModule.GetCompte().GetGroupe();
    if (number != 0 && group != nullptr)
        group->GetColor(number, color, nullptr);
}

void QLRCompteAffectationsTable::PrepareRow(std::int16_t row) {
    CPResourceSet& affectations = mModule.GetAffectations();
    mRowAffectation = row >= 1 && row <= affectations.CountResources() ? affectations.GetIDAt(row, true) : 0;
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
    QLRCompteAffectationsTotaux& totaux = mModule.GetTotaux();
    totaux.GetResTimeTotals(mRowAffectation, m0, y0, m1, y1, mMoisN, mSommeN);
    if (qlr_analysis::ShowsPeriods(mModule.GetDisplayMode())) {
        totaux.GetResTimeTotals(mRowAffectation, m0, static_cast<std::uint16_t>(y0 - 1), m1,
                                static_cast<std::uint16_t>(y1 - 1), mMoisN1, mSommeN1);
        totaux.GetResTimeTotals(mRowAffectation, m0, static_cast<std::uint16_t>(y0 - 2), m1,
                                static_cast<std::uint16_t>(y1 - 2), mMoisN2, mSommeN2);
    }
    mRowObjectif = 0.0;
    Affectation record;
    if (mRowAffectation != 0 && affectations.SafeGet(mRowAffectation, &record, sizeof record))
        mRowObjectif = record.objectif;
}

double QLRCompteAffectationsTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                               std::uint8_t&, std::uint8_t&) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    const std::int16_t months = MonthColumns();
    const auto byYear = [valueIndex](const ExtMontantSet& n, const ExtMontantSet& n1, const ExtMontantSet& n2) {
        return valueIndex == 1 ? n.Sum() : valueIndex == 2 ? n1.Sum() : valueIndex == 3 ? n2.Sum() : MontantSet();
    };
    const auto monthCell = [](const CPArray_T<QLRResTimeTotalItem>& items, std::int16_t c) {
        QLRResTimeTotalItem item;
        if (c >= 1 && static_cast<std::uint32_t>(c) <= items.GetCount())
            items.GetItem(static_cast<std::uint32_t>(c), item);
        return item.montant;
    };
    MontantSet triple;
    if (column <= months) {
        if (qlr_analysis::ShowsPeriods(mode))
            triple = byYear(monthCell(mMoisN, column), monthCell(mMoisN1, column), monthCell(mMoisN2, column));
        else
            triple = QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, monthCell(mMoisN, column));
    } else {
        const MontantSet sum = qlr_analysis::ShowsPeriods(mode)
                                   ? byYear(mSommeN, mSommeN1, mSommeN2)
                                   : QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, mSommeN);
        const MontantSet average = months < 1 ? MontantSet() : ScaledAmounts(sum, 1.0 / months);
        // The objective counts as a reconciled amount.
        ExtMontantSet objectifCell;
        AddToMontantCell(objectifCell, 2, mRowObjectif > 0.0, mRowObjectif);
        const MontantSet objectif = QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, objectifCell);
        switch (column - months) {
        case QLRCompteAffectations::kTotal:
            triple = sum;
            break;
        case QLRCompteAffectations::kMoyenne:
            triple = average;
            break;
        case QLRCompteAffectations::kObjectif:
            triple = objectif;
            break;
        case QLRCompteAffectations::kEcart:
            triple = average + (-objectif);
            break;
        default:
            break;
        }
    }
    return (mModule.GetShowPrevu() ? triple.prevu : 0.0) + (mModule.GetShowEngage() ? triple.engage : 0.0) +
           (mModule.GetShowPointe() ? triple.pointe : 0.0);
}

double QLRCompteAffectationsTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                                RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    const std::int16_t extra = static_cast<std::int16_t>(column - MonthColumns());
    if (extra == QLRCompteAffectations::kTotal || extra == QLRCompteAffectations::kEcart)
        style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteAffectationsTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                               std::uint8_t& style, std::uint8_t& justification) {
    const double value =
        index <= MonthColumns() ? CPTable::GetRowTotal(index, valueIndex, color, style, justification) : 0.0;
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

double QLRCompteAffectationsTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                                  std::uint8_t& style, std::uint8_t& justification) {
    const double value =
        index <= MonthColumns() ? CPTable::GetColumnTotal(index, valueIndex, color, style, justification) : 0.0;
    style = cp_table_style::kBold;
    LineColor(valueIndex, value, color);
    return value;
}

void QLRCompteAffectationsTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) {
    qlr_analysis::LineTitle(mModule.GetCompte().GetGroupe(), mModule.GetDisplayMode(), valueIndex, text, color);
}

unsigned char QLRCompteAffectationsTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    Str255 title{};
    GetValueTitle(valueIndex, title, color);
    return qlr_analysis::LineMarker(mModule.GetDisplayMode(), valueIndex);
}

void* QLRCompteAffectationsTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool open) {
    if (row < 1 || column < 1)
        return nullptr;
    const std::int16_t months = MonthColumns();
    const std::int16_t records = static_cast<std::int16_t>(mModule.GetAffectations().CountResources());
    std::uint16_t m0 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t m1 = 0;
    std::uint16_t y1 = 0;
    mModule.GetPeriod().GetStartMonth(m0, y0);
    mModule.GetPeriod().GetEndMonth(m1, y1);
    const std::uint16_t mask = static_cast<std::uint16_t>((mModule.GetShowPrevu() ? 1 : 0) |
                                                          (mModule.GetShowEngage() ? 2 : 0) |
                                                          (mModule.GetShowPointe() ? 4 : 0));
    const bool ttc = mModule.GetTTC();
    const bool vatApart = !ttc;
    const std::uint8_t basis = ttc ? kBasisTTC : kBasisHT;
    QLRCompte& compte = mModule.GetCompte();
    const std::int16_t extra = static_cast<std::int16_t>(column - months);
    const bool wholePeriod = extra == QLRCompteAffectations::kTotal || extra == QLRCompteAffectations::kMoyenne;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // The allocations and "Non défini" (id 0).
    if (row <= records + 1) {
        const std::int16_t id = row <= records ? mModule.GetAffectations().GetIDAt(row, true) : std::int16_t{0};
        if (column <= months) {
            qlr_analysis::ColumnMonth(mModule.GetPeriod(), column, month, year);
            return static_cast<QLRDetailFilter*>(new QLRCompteAffectationsAffectationMonthDetailFilter(
                compte, vatApart, mask, kAffBothSides, basis, id, month, year));
        }
        if (wholePeriod)
            return static_cast<QLRDetailFilter*>(new QLRCompteAffectationsAffectationMonthsDetailFilter(
                compte, vatApart, mask, kAffBothSides, basis, id, m0, y0, m1, y1));
        if (extra == QLRCompteAffectations::kObjectif && id != 0 && open)
            mModule.EditObjectif(id);
        return nullptr;
    }
    if (row == records + 2) {
        if (column <= months) {
            qlr_analysis::ColumnMonth(mModule.GetPeriod(), column, month, year);
            return static_cast<QLRDetailFilter*>(
                new QLRCompteAffectationsMonthDetailFilter(compte, vatApart, mask, kAffBothSides, basis, month, year));
        }
        // The whole period keeps the VAT apart: with VAT it then lists as lines of its own.
        if (wholePeriod)
            return static_cast<QLRDetailFilter*>(
                new QLRCompteAffectationsMonthsDetailFilter(compte, true, mask, kAffBothSides, basis, m0, y0, m1, y1));
        return nullptr;
    }
    if (row == records + 3 && column <= months) {
        qlr_analysis::ColumnMonth(mModule.GetPeriod(), column, month, year);
        return static_cast<QLRDetailFilter*>(new QLRCompteAffectationsMonthsDetailFilter(
            compte, vatApart, mask, kAffBothSides, basis, m0, y0, month, year));
    }
    return nullptr;
}

void QLRCompteAffectationsTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                                 void*) {
    using namespace qlr_toto_message;
    if (kind == kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule.GetTotaux())) {
        if (number == kReset)
            InvalidateAndBroadcast();
        else if (number == kRecomputed || number == kAccountBulk || number == kTotalizerCell)
            RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule)) {
        if (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged)
            RecomputeAndBroadcast();
    }
}

// ---- Headers ----

QLRCompteAffectationsColumns::QLRCompteAffectationsColumns(CPTable& table, QLRCompteAffectations& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRCompteAffectationsColumns::CountOwnEntries() {
    return mModule.GetPeriod().CountMonths() + (mModule.GetShowObjectifs() ? 4 : 1);
}

void QLRCompteAffectationsColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                                RGBColor& color) {
    const std::int32_t months = mModule.GetPeriod().CountMonths();
    text[0] = 0;
    if (entry >= 1 && entry <= months)
        qlr_analysis::MonthColumnTitle(mModule.GetPeriod(), entry, text);
    else if (!qlr_analysis::ObjectifColumnTitle(entry - months, mModule.GetShowObjectifs(), text, style))
        CPTableHeader::GetEntryName(entry, text, style, color);
}

QLRCompteAffectationsRows::QLRCompteAffectationsRows(CPTable& table, CPResourceSet& affectations)
    : CPResourceTableHeader(table, affectations, true) {}

void QLRCompteAffectationsRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                             RGBColor& color) {
    if (entry == GetSet().CountResources() + 1) {
        CopyPString(text, CPPString::FromStringList(kUndefinedTitles, 2).GetPtr(), 255);
        return;
    }
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
}

// ---- Module ----

QLRCompteAffectations::QLRCompteAffectations(QLRCompte& compte, bool registered)
    : QLRCompteModule(compte, kModuleID),
      mRegistered(registered),
      mAffectations(compte.GetAffectationsSet()),
      mTotaux(compte),
      mTable(*this),
      mCorner(mTable),
      mColumns(mTable, *this),
      mRows(mTable, *compte.GetAffectationsSet()) {
    compte.GetAffectationsPrefs(mPrefs);
    if (mPrefs.displayMode < 1 || mPrefs.displayMode > 5)
        mPrefs.displayMode = 1;
    mPeriod = CPMonthPeriod(mPrefs.period.begin, mPrefs.period.end);
    if (mPeriod.CountMonths() < 1)
        mPeriod.SetMonthCount(1);
    // Counted as the settings say from the start: the cells' details follow the same setting.
    mPrefs.display_ttc = mPrefs.display_ttc != 0 ? 1 : 0;
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    PeriodChanged();
    if (mRegistered)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kAffectations, this);
}

QLRCompteAffectations::~QLRCompteAffectations() {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    if (mRegistered) {
        QLRCompteAffectationsPrefs prefs = mPrefs;
        prefs.period.begin = mPeriod.GetStartDate();
        prefs.period.end = mPeriod.GetEndDate();
        GetCompte().SetAffectationsPrefs(prefs);
    }
}

void QLRCompteAffectations::Open(CPWindow* window) {
    const bool ownWindow = window == nullptr;
    if (ownWindow) {
        Str255 none{};
        window = new QLRWindow(0, 1, this, none, 0, nullptr);
        SetClosesWindow(true);
    }
    Attach(window);
    SetDisplayMode(mPrefs.displayMode);
    mTotaux.SetWithVAT(mPrefs.display_ttc != 0);
    UpdateTitle();
    if (ownWindow)
        window->Show();
}

void QLRCompteAffectations::UpdateTitle() {
    CPWindow* window = GetWindow();
    if (window == nullptr)
        return;
    CPPString title = CPPString::FromStringList(kAffWindowTitles, 9);
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    ReplaceParam(title.GetPtr(), 1, name);
    title.Append(CPPString::FromCString(" - ").GetPtr());
    title.Append(CPPString::FromStringList(kAffExtraTitles, GetTTC() ? 50 : 48).GetPtr());
    window->SetTitle(title.GetPtr());
}

void QLRCompteAffectations::SetTTC(bool flag) {
    mPrefs.display_ttc = flag ? 1 : 0;
    mTotaux.SetWithVAT(flag);
    UpdateTitle();
}

void QLRCompteAffectations::EditAffectationsPrefs() {
    GetCompte().SetPrefsTab(kAffectationsPrefsPage);
    GetCompte().OpenPrefsDialog(0);
}

void QLRCompteAffectations::SetTableView(QLRTableView* view) {
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

void QLRCompteAffectations::SetDisplayMode(std::uint16_t mode) {
    mPrefs.displayMode = mode;
    if (mTableView != nullptr)
        mTableView->SetLineCount(qlr_analysis::LinesForMode(mode));
    mTable.RecomputeAndBroadcast();
    DisplayModeChanged();
}

bool QLRCompteAffectations::GetSelectedAffectation(std::int16_t& id) {
    CPArray_T<std::int16_t> ids{5};
    GetSelectedAffectations(ids);
    if (ids.GetCount() == 0)
        return false;
    ids.GetItem(1, id);
    return true;
}

void QLRCompteAffectations::GetSelectedAffectations(CPArray_T<std::int16_t>& ids) {
    // "Non défini" is past the set's rows.
    qlr_analysis::SelectedRecords(mTableView, mAffectations, ids);
}

void QLRCompteAffectations::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mPrefs.showPrevu = prevu ? 1 : 0;
    mPrefs.showEngage = engage ? 1 : 0;
    mPrefs.showPointe = pointe ? 1 : 0;
    QLRModule::SetShowStatus(prevu, engage, pointe);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteAffectations::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisePopup();
}

OSType QLRCompteAffectations::GetSelectedDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisePopup());
}

void QLRCompteAffectations::UpdateDevisePopup() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisePopup(), GetDevise());
}

void QLRCompteAffectations::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                         bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteAffectations::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env,
                                      const Rect& pageRect) {
    Str255 title{};
    if (CPWindow* window = GetWindow(); window != nullptr)
        window->GetTitle(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

OSType QLRCompteAffectations::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

OSType QLRCompteAffectations::GetModuleKind() {
    return FourCC("eBiA");
}

void QLRCompteAffectations::PeriodDone(bool rowsToo) {
    mTable.HeaderChanged(&mColumns);
    if (rowsToo)
        mTable.HeaderChanged(&mRows);
    mTable.RecomputeAndBroadcast();
    PeriodChanged();
}

bool QLRCompteAffectations::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_bilan_command;
    using namespace qlr_affectations_command;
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
    case kHT:
    case kTTC:
        enabled = true;
        marked = GetTTC() == (command == kTTC);
        return true;
    case kSuiviAffectations:
        // Marked by the window's owner.
        enabled = true;
        return true;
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
        enabled = GetSelectedAffectation(selected);
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteAffectations::ProcessCommand(std::int32_t command) {
    using namespace qlr_bilan_command;
    using namespace qlr_affectations_command;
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
    case kHT:
    case kTTC:
        SetTTC(command == kTTC);
        return true;
    case kSuiviAffectations:
        return true;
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
    case kNext:
        qlr_analysis::StepPeriod(mPeriod, command == kNext ? 1 : -1, GetCurrentKeyModifiers());
        PeriodDone(true);
        return true;
    case kDevise:
        SetDevise(GetSelectedDevise());
        return true;
    case kCategoriesPrefs:
        EditAffectationsPrefs();
        return true;
    case kSortCategories:
        mAffectations->SortIndex();
        return true;
    case kEditCategorie:
    case kRenameCategorie:
    case kDelete: {
        if (!GetSelectedAffectation(selected))
            return true;
        qlr_analysis::RecordCommands records(GetCompte(), *mAffectations, false);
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
        GetSelectedAffectations(ids);
        qlr_analysis::RecordCommands(GetCompte(), *mAffectations, false).Merge(ids);
        return true;
    }
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteAffectations::EditObjectif(std::int16_t affectation) {
    Affectation record;
    if (!mAffectations->SafeGet(affectation, &record, sizeof record))
        return;
    Str255 name{};
    mAffectations->GetName(affectation, name);
    const qlr_analysis::ObjectifAnswer answer =
        qlr_analysis::AskObjectif(GetCompte().GetGroupe(), name, record.objectif);
    if (answer == qlr_analysis::ObjectifAnswer::kBadFormula)
        Beep();
    if (answer != qlr_analysis::ObjectifAnswer::kValue)
        return;
    mAffectations->Set(affectation, &record, sizeof record);
    mTable.RecomputeAndBroadcast();
}

void QLRCompteAffectations::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                            void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        TableViewChanged();
        return;
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
