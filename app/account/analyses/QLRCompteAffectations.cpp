#include "app/account/analyses/QLRCompteAffectations.h"

#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPNumberPrompt.h"
#include "framework/dialogs/CPResourceSetEntries.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kAffLineTitles = 350;
constexpr std::int16_t kAffTableTitles = 276;
constexpr std::int16_t kAffExtraTitles = 375;
constexpr std::int16_t kAffWindowTitles = 360;
constexpr std::int16_t kAffPeriodPrompts = 353;
constexpr std::int16_t kAffPrompts = 355;
constexpr std::int16_t kUndefinedTitles = 272;
constexpr std::uint8_t kAffBothSides = 2;
// Without VAT the VAT part is set apart and not counted; with it, it counts with the amount.
constexpr std::uint8_t kBasisHT = 0;
constexpr std::uint8_t kBasisTTC = 2;
constexpr std::int16_t kAffectationsPrefsPage = 5;

bool ShowsEarlierYears(std::uint16_t mode) {
    return mode == 4 || mode == 5;
}

MontantSet ScaledAmounts(const MontantSet& set, double factor) {
    MontantSet scaled;
    scaled.Set(set.prevu * factor, set.engage * factor, set.pointe * factor);
    return scaled;
}

// Column c of a period starting at m0/y0: its month and year.
void MonthOfColumn(std::uint16_t m0, std::uint16_t y0, std::int16_t c, std::uint16_t& month, std::uint16_t& year) {
    const int index = m0 - 2 + c;
    month = static_cast<std::uint16_t>(index % 12 + 1);
    year = static_cast<std::uint16_t>(y0 + index / 12);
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
    if (ShowsEarlierYears(mModule.GetDisplayMode())) {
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
        if (ShowsEarlierYears(mode))
            triple = byYear(monthCell(mMoisN, column), monthCell(mMoisN1, column), monthCell(mMoisN2, column));
        else
            triple = QLRCompteBilanTable::GetLineAmounts(mode, valueIndex, monthCell(mMoisN, column));
    } else {
        const MontantSet sum = ShowsEarlierYears(mode)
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
    static constexpr std::int16_t kItems[6][3] = {
        {0, 0, 0}, {1, 1, 1}, {4, 7, 0}, {22, 25, 28}, {56, 58, 0}, {56, 58, 60}};
    const std::uint16_t mode = mModule.GetDisplayMode();
    text[0] = 0;
    if (mode < 1 || mode > 5 || valueIndex < 1 || valueIndex > 3 || kItems[mode][valueIndex - 1] == 0)
        return;
    CopyPString(text, CPPString::FromStringList(kAffLineTitles, kItems[mode][valueIndex - 1]).GetPtr(), 255);
    if (mode == 1) {
        color = RGBColor{0, 0, 0};
        return;
    }
    LineColor(valueIndex, 0.0, color);
}

unsigned char QLRCompteAffectationsTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    const std::uint16_t mode = mModule.GetDisplayMode();
    Str255 title{};
    GetValueTitle(valueIndex, title, color);
    switch (mode) {
    case 1:
        return ' ';
    case 3: {
        static constexpr unsigned char kMarkers[] = {'?', 0xA5, 0xC3};
        return valueIndex >= 1 && valueIndex <= 3 ? kMarkers[valueIndex - 1] : 0;
    }
    case 4:
    case 5: {
        static constexpr unsigned char kMarkers[] = {'N', '1', '2'};
        return valueIndex >= 1 && valueIndex <= 3 ? kMarkers[valueIndex - 1] : 0;
    }
    default:
        return title[0] > 0 ? title[1] : 0;
    }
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
            MonthOfColumn(m0, y0, column, month, year);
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
            MonthOfColumn(m0, y0, column, month, year);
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
        MonthOfColumn(m0, y0, column, month, year);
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
    if (entry >= 1 && entry <= months) {
        std::uint16_t m0 = 0;
        std::uint16_t y0 = 0;
        mModule.GetPeriod().GetStartMonth(m0, y0);
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        MonthOfColumn(m0, y0, entry, month, year);
        Str255 name{};
        Str255 digits{};
        GetMonthName(month, name);
        TwoDigitYearText(year, digits);
        CPPString title = CPPString::FromPStringTruncated(name, 255);
        title.Append(CPPString::FromChar(' ').GetPtr());
        title.Append(digits);
        CopyPString(text, title.GetPtr(), 255);
        return;
    }
    const std::int32_t extra = entry - months;
    if (extra == QLRCompteAffectations::kTotal) {
        CopyPString(text, CPPString::FromStringList(kAffTableTitles, 1).GetPtr(), 255);
        style = cp_table_style::kBold;
    } else if (extra >= QLRCompteAffectations::kMoyenne && extra <= QLRCompteAffectations::kEcart &&
               mModule.GetShowObjectifs()) {
        CopyPString(text, CPPString::FromStringList(kAffExtraTitles, static_cast<std::int16_t>(69 + extra)).GetPtr(),
                    255);
        if (extra == QLRCompteAffectations::kEcart)
            style = cp_table_style::kBold;
    } else {
        CPTableHeader::GetEntryName(entry, text, style, color);
    }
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
        mTableView->SetLineCount(mode == 2 || mode == 4 ? 2 : mode == 3 || mode == 5 ? 3 : 1);
    mTable.RecomputeAndBroadcast();
    DisplayModeChanged();
}

bool QLRCompteAffectations::GetSelectedAffectation(std::int16_t& id) {
    if (mTableView == nullptr || mTableView->GetSelection() == nullptr)
        return false;
    CPTableSelection& selection = *mTableView->GetSelection();
    if (selection.CountItems() < 1)
        return false;
    CPTableSelectionItem item;
    selection.GetItem(1, item);
    const bool swapped = mTableView->IsSwapped();
    std::int16_t row = 0;
    if (!swapped && item.top == 0)
        row = item.left;
    else if (swapped && item.left == 0)
        row = item.top;
    if (row < 1 || row > mAffectations->CountResources())
        return false;
    id = mAffectations->GetIDAt(row, true);
    return true;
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

void QLRCompteAffectations::StepPeriod(int direction) {
    const std::uint16_t modifiers = GetCurrentKeyModifiers();
    constexpr std::uint16_t kShift = 0x0200;
    constexpr std::uint16_t kOption = 0x0800;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    mPeriod.GetStartMonth(month, year);
    const std::int32_t count = mPeriod.CountMonths();
    const auto moveStart = [&](std::int32_t by) {
        const std::int32_t index = year * 12 + (month - 1) + by;
        mPeriod.SetStartMonth(static_cast<std::uint16_t>(index % 12 + 1), static_cast<std::uint16_t>(index / 12));
        mPeriod.SetMonthCount(count);
    };
    if ((modifiers & kOption) != 0)
        moveStart(direction);
    else if ((modifiers & kShift) != 0)
        mPeriod.SetMonthCount(count + direction < 1 ? 1 : count + direction);
    else
        moveStart(direction * count);
    PeriodDone(true);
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
    case kPeriodStart: {
        Str255 text{};
        DateToPString(mPeriod.GetStartDate(), text);
        CPDate date = 0;
        if (!AskTextRes(kAffPeriodPrompts, 56, text) || !TextToCPDate(text, date, false) || date == 0)
            return true;
        const std::int32_t count = mPeriod.CountMonths();
        CPMonthPeriod chosen(date, date);
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        chosen.GetStartMonth(month, year);
        mPeriod.SetStartMonth(month, year);
        mPeriod.SetMonthCount(count);
        PeriodDone(false);
        return true;
    }
    case kMonthCount: {
        std::int32_t count = mPeriod.CountMonths();
        if (!AskLongNumberRes(kAffPeriodPrompts, 57, count) || count < 1 || count > 120)
            return true;
        mPeriod.SetMonthCount(count);
        PeriodDone(false);
        return true;
    }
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
    case kCategoriesPrefs:
        EditAffectationsPrefs();
        return true;
    case kSortCategories:
        mAffectations->SortIndex();
        return true;
    case kEditCategorie:
        if (GetSelectedAffectation(selected))
            CPResourceSetEntries::ModifyRecord(*mAffectations, selected);
        return true;
    case kRenameCategorie:
        if (GetSelectedAffectation(selected))
            RenameAffectation(selected);
        return true;
    case kMergeCategories:
        if (GetSelectedAffectation(selected))
            MergeAffectation(selected);
        return true;
    case kDelete:
        if (GetSelectedAffectation(selected))
            DeleteAffectation(selected);
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteAffectations::RenameAffectation(std::int16_t id) {
    Str255 name{};
    mAffectations->GetName(id, name);
    if (!AskTextRes(kAffPrompts, 1, name) || name[0] == 0)
        return;
    // The set throws for a name it does not hold.
    const std::int16_t existing = mAffectations->ExistsNamed(name) ? mAffectations->GetIDByName(name) : 0;
    if (existing != 0 && existing != id && !AskOkCancelRes(kAffPrompts, 2))
        return;
    GetCompte().RenameAffectation(id, name);
}

void QLRCompteAffectations::MergeAffectation(std::int16_t id) {
    const std::int16_t target = CPResourceSetEntries::ChooseRecord(*mAffectations, id, false);
    if (target == 0 || target == id || !mAffectations->Exists(target))
        return;
    GetCompte().ReplaceAffectation(id, target);
    mAffectations->Remove(id);
}

void QLRCompteAffectations::DeleteAffectation(std::int16_t id) {
    Str255 compteName{};
    if (GetCompte().IsAffectationUsed(id, compteName)) {
        CPPString message = CPPString::FromStringList(kAffPrompts, 3);
        ReplaceParam(message.GetPtr(), 1, compteName);
        ShowWarningAlert(message.GetPtr());
        return;
    }
    CPPString question = CPPString::FromStringList(kAffPrompts, 4);
    Str255 name{};
    mAffectations->GetName(id, name);
    ReplaceParam(question.GetPtr(), 1, name);
    if (AskOkCancel(question.GetPtr()))
        mAffectations->Remove(id);
}

void QLRCompteAffectations::EditObjectif(std::int16_t affectation) {
    Affectation record;
    if (!mAffectations->SafeGet(affectation, &record, sizeof record))
        return;
    Str255 name{};
    mAffectations->GetName(affectation, name);
    CPPString prompt = CPPString::FromStringList(kAffPeriodPrompts, 58);
    ReplaceParam(prompt.GetPtr(), 1, name);
    QLRUserPreferences* group = GetCompte().GetGroupe();
    Str255 text{};
    DoubleToPString(text, group != nullptr ? group->GetResultDecimals() : 2, group != nullptr && group->GetMilliers(),
                    record.objectif);
    if (!AskText(prompt.GetPtr(), text))
        return;
    double value = 0.0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    if (!EvaluateFormula(text, nullptr, value, code, position, length)) {
        Beep();
        return;
    }
    record.objectif = value;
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
