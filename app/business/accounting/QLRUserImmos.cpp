/*
 * Shows a group's fixed assets as a table: one row per asset, three lines per cell, and columns
 * for the purchase, today, each fiscal year end and the disposal. The module works out the list of
 * fiscal year ends from the assets; the table and the column header read it back to place their
 * columns, so both must keep the same numbering. Commands act on the set of assets, whose messages
 * then make the module rebuild the columns and recompute the table. Asset records are read from
 * the set when needed, not kept by the module.
 */
#include "app/business/accounting/QLRUserImmos.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"

#include <algorithm>

namespace {

namespace immos_cmd = qlr_immos_command;

constexpr std::int16_t kImmosTexts = 657;
constexpr std::int16_t kFirstLineTitle = 11;
constexpr std::int16_t kFirstLineSymbol = 14;
constexpr std::int16_t kAuColumn = 6;
constexpr std::int16_t kDeleteQuestion = 17;
constexpr std::int16_t kFiscalYearQuestion = 18;
constexpr std::int16_t kMethodTexts = 600;
constexpr std::int16_t kLinearText = 40;
constexpr std::int16_t kDecliningText = 42;
constexpr std::int16_t kNewNameList = 633;
constexpr std::int16_t kNewName = 17;
constexpr std::uint8_t kLinear = 1;
constexpr std::uint8_t kDeclining = 2;
const RGBColor kImmosBlack{0, 0, 0};

// The titles of the columns after the fiscal-year ends, from "Date cession".
constexpr std::int16_t kDisposalTitles = 7;

// Only the year changes: with a finExercice of 30/06/2024, the year 2021 gives 30/06/2021.
CPDate FiscalYearEndOf(CPDate finExercice, std::uint16_t year) {
    return MakeCPDate(GetCPDateDay(finExercice), GetCPDateMonth(finExercice), year);
}

}  // namespace

// ---- Module ----

QLRUserImmos::QLRUserImmos(QLRUserPreferences& group, bool registered)
    : QLRUserModule(group, kModuleNumber, kModuleID), mSet(group.GetImmobilisationsSet()), mRegistered(registered) {
    // The corner and both headers take a reference to the table, so it must exist before them.
    mTable = std::make_unique<QLRUserImmosTable>(group, *this);
    mTopLeft = std::make_unique<CPTableTopLeft>(*mTable);
    mColumns = std::make_unique<QLRUserImmosColumns>(*mTable, *this);
    mRows = std::make_unique<QLRUserImmosRows>(*mTable, *mSet);
    if (registered)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kImmos, this);
    group.GetImmosPrefs(mPrefs);
    // Replaces the date just read from the group's preferences, so a fiscal year end chosen by the
    // user lasts no longer than this module.
    mPrefs.finExercice = MakeCPDate(31, 12, GetCPDateYear(GetCurrentCPDate()));
}

// Only a registered module writes its preferences back to the group; another one closes without
// changing them.
QLRUserImmos::~QLRUserImmos() {
    QLRUserPreferences& group = GetUserPreferences();
    if (mRegistered) {
        group.SetImmosPrefs(mPrefs);
        // The slot may hold another module by now, which must not be cleared.
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kImmos) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kImmos, nullptr);
    }
    // The headers and the corner refer to the table, so they go before it.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

// The first build is done before the module listens to the set; later changes come through
// ListenToMessage.
void QLRUserImmos::OpenTable(CPWindow* window) {
    Open(window);
    Rebuild();
    mSet->AddListener(this);
}

// A null view detaches the module: the pointer is cleared and the methods that use it must cope
// with null. The three lines are the residual value, the depreciation of the period and the
// earlier depreciation.
void QLRUserImmos::SetTableView(CPTableView* view) {
    mTableView = view;
    if (view == nullptr)
        return;
    view->AddListener(this);
    view->SetLineCount(3);
    // The assets' names and their line letters whole.
    view->FitSizes(true, false, false, false);
}

// The code is also kept in the preferences, which the destructor stores. The table recomputes when
// the module sends kDeviseChanged.
void QLRUserImmos::SetDevise(OSType code) {
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDeviseMenu();
}

OSType QLRUserImmos::GetChosenDevise() {
    return ReadDeviseControl(GetDeviseMenuControl());
}

void QLRUserImmos::UpdateDeviseMenu() {
    ShowDeviseInControl(GetDeviseMenuControl(), GetDevise());
}

// ---- Fiscal years ----

void QLRUserImmos::Rebuild() {
    BuildFiscalYears();
    mTable->HeaderChanged(mColumns.get());
    mTable->RecomputeAndBroadcast();
}

// Lists the fiscal year ends that cover today and the depreciation of all linear and declining
// assets. With years ending 31/12, an earliest date of 15/03/2022 and a latest of 30/06/2024,
// first falls back to 31/12/2021, last is 31/12/2024, and the list is the year ends of 2022, 2023
// and 2024.
void QLRUserImmos::BuildFiscalYears() {
    mFiscalYears.clear();
    const CPDate now = GetCurrentCPDate();
    // Starting from today gives a valid range even when the set is empty.
    CPDate earliest = now;
    CPDate latest = now;
    const std::int32_t count = mSet->CountResources();
    for (std::int32_t n = 1; n <= count; ++n) {
        std::int16_t id = 0;
        Immobilisation asset;
        if (!GetAssetAt(n, id, asset) || (asset.type != kLinear && asset.type != kDeclining))
            continue;
        CPDate start = 0;
        CPDate end = 0;
        asset.GetDepreciationSpan(mPrefs.finExercice, start, end);
        earliest = std::min(earliest, start);
        latest = std::max(latest, end);
    }
    // Becomes the last year end on or before the earliest date. It is the loop's starting bound
    // and gets no column itself.
    CPDate first = FiscalYearEndOf(mPrefs.finExercice, GetCPDateYear(earliest));
    if (first > earliest)
        first = FiscalYearEndOf(mPrefs.finExercice, static_cast<std::uint16_t>(GetCPDateYear(first) - 1));
    CPDate last = FiscalYearEndOf(mPrefs.finExercice, GetCPDateYear(latest));
    if (last < latest)
        last = FiscalYearEndOf(mPrefs.finExercice, static_cast<std::uint16_t>(GetCPDateYear(last) + 1));
    while (first < last) {
        // Each date is made again from the day and month of finExercice, and moved on before it is
        // added, so last is included.
        first = FiscalYearEndOf(mPrefs.finExercice, static_cast<std::uint16_t>(GetCPDateYear(first) + 1));
        mFiscalYears.push_back(first);
    }
}

// Positions count from 1. On a position out of range the id is left untouched, but when the record
// can't be read the id is already set, so callers must go by the result.
bool QLRUserImmos::GetAssetAt(std::int32_t position, std::int16_t& id, Immobilisation& asset) {
    if (position < 1 || position > mSet->CountResources())
        return false;
    id = mSet->GetIDAt(position, true);
    return mSet->SafeGet(id, &asset, sizeof asset);
}

// Accepts only a selection of whole assets, not of cells or of the other axis. With several
// selected, the first item's start is taken.
bool QLRUserImmos::GetSelectedAsset(std::int32_t& position) {
    CPTableSelection* selection = mTableView != nullptr ? mTableView->GetSelection() : nullptr;
    if (selection == nullptr || selection->CountItems() < 1)
        return false;
    // When the axes are swapped the assets run across the top, so both the kind of selection and
    // the coordinate to read change sides.
    const bool transposed = mTableView->GetRowAxis() != 0;
    if (selection->GetSelectionKind() !=
        (transposed ? cp_table_selection::kTopEntries : cp_table_selection::kLeftEntries))
        return false;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    position = transposed ? first.top : first.left;
    return position >= 1 && position <= mSet->CountResources();
}

// Cancelling, a text that is no date, or a zero date leaves the fiscal year end and the table as
// they are.
void QLRUserImmos::AskFiscalYearEnd() {
    Str255 text{};
    DateToPString(mPrefs.finExercice, text);
    CPDate date = 0;
    if (!AskTextRes(kImmosTexts, kFiscalYearQuestion, text) || !TextToCPDate(text, date, false) || date == 0)
        return;
    mPrefs.finExercice = date;
    BeginRebuild();
    Rebuild();
}

// ---- Commands ----

bool QLRUserImmos::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    std::int32_t position = 0;
    switch (command) {
    case immos_cmd::kNew:
    case immos_cmd::kFiscalYearEnd:
    case immos_cmd::kDevisePopup:
        enabled = true;
        return true;
    case immos_cmd::kEdit:
    case immos_cmd::kRename:
    case immos_cmd::kDelete:
        // These three act on one asset, so they need a selection that GetSelectedAsset accepts.
        enabled = GetSelectedAsset(position);
        return true;
    case immos_cmd::kDisplay:
        // Its mark is the display's.
        enabled = true;
        return true;
    default:
        break;
    }
    return ValidateWithTableView(mTableView, command, enabled, marked);
}

bool QLRUserImmos::ProcessCommand(std::int32_t command) {
    std::int32_t position = 0;
    std::int16_t id = 0;
    Immobilisation asset;
    Str255 name{};
    switch (command) {
    case immos_cmd::kNew:
        CPPString::FromStringList(kNewNameList, kNewName).CopyTo(name);
        mSet->New(nullptr, name, nullptr);
        return true;
    case immos_cmd::kFiscalYearEnd:
        AskFiscalYearEnd();
        return true;
    case immos_cmd::kEdit:
    case immos_cmd::kRename:
    case immos_cmd::kDelete: {
        // Still answers true: the command belongs to this module even when there is no asset to
        // act on, and must not go on to the table view.
        if (!GetSelectedAsset(position) || !GetAssetAt(position, id, asset))
            return true;
        mSet->GetName(id, name);
        if (command == immos_cmd::kEdit) {
            mSet->EditRecord(id, name, nullptr);
        } else if (command == immos_cmd::kRename) {
            mSet->Rename(id, name);
        } else {
            CPPString question = CPPString::FromStringList(kImmosTexts, kDeleteQuestion);
            ReplaceParam(question.GetPtr(), 1, name);
            if (AskOkCancel(question.GetPtr()))
                mSet->Remove(id);
        }
        return true;
    }
    case immos_cmd::kDevisePopup:
        SetDevise(GetChosenDevise());
        return true;
    default:
        break;
    }
    return ProcessWithTableView(mTableView, command);
}

// An asset's change can move the earliest or latest date and so the number of columns, which is
// why the whole table is rebuilt and not one row. The base class gets the message in either case.
void QLRUserImmos::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(mSet))
        Rebuild();
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Printing ----

void QLRUserImmos::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserImmos::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 title{};
    GetUserPreferences().GetFileName(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

// ---- Table ----

QLRUserImmosTable::QLRUserImmosTable(QLRUserPreferences& group, QLRUserImmos& module)
    : mGroup(group), mModule(module) {
    module.AddListener(this);
    SetBuffer(&mBuffer);
}

void QLRUserImmosTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = mGroup.GetDecimales();
    grouping = mGroup.GetMilliers();
}

void QLRUserImmosTable::BeginRow(std::int16_t row) {
    CPTable::BeginRow(row);
    LoadRow(row);
}

void QLRUserImmosTable::PrepareRow(std::int16_t row) {
    LoadRow(row);
}

// The id 0 marks a row without an asset. It must be reset on failure, since GetAssetAt may leave
// the previous row's id or one whose record could not be read.
void QLRUserImmosTable::LoadRow(std::int16_t row) {
    // Read each time: an asset's change reaches the table through the set's broadcast.
    if (!mModule.GetAssetAt(row, mRowId, mRow))
        mRowId = 0;
}

// Columns after today's shift with the number of fiscal years. With three of them, the disposal
// takes columns 9 to 12: date, figures at that date, disposal amount and result. The date columns
// have no number here and stay at 0; GetCellText writes them.
double QLRUserImmosTable::ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                      std::uint8_t&, std::uint8_t&) {
    LoadRow(row);
    if (mRowId == 0)
        return 0.0;
    const std::int16_t years = mModule.CountFiscalYears();
    const CPDate finExercice = mModule.GetPrefs().finExercice;
    const bool sortie = mRow.sortie != 0;
    // The three figures at a date, by line: residual value, depreciation of the period, earlier.
    const auto figures = [&](CPDate date, std::int16_t line, double& value) {
        double annuity = 0.0;
        double earlier = 0.0;
        double remaining = 0.0;
        // On failure the caller's value is untouched and stays at 0.
        if (!mRow.ComputeYear(date, finExercice, annuity, earlier, remaining))
            return false;
        value = line == 1 ? remaining : (line == 2 ? annuity : earlier);
        return true;
    };
    double value = 0.0;
    if (column == QLRUserImmos::kMontant) {
        value = valueIndex == 1 ? mRow.GetBase() : 0.0;
    } else if (column == QLRUserImmos::kTaux) {
        value = valueIndex == 1 && (mRow.type == kLinear || mRow.type == kDeclining) ? mRow.GetAnnualRate() : 0.0;
    } else if (column == QLRUserImmos::kCeJour) {
        figures(GetCurrentCPDate(), valueIndex, value);
    } else if (column > QLRUserImmos::kCeJour && column <= QLRUserImmos::kCeJour + years) {
        figures(mModule.GetFiscalYear(static_cast<std::int16_t>(column - QLRUserImmos::kCeJour)), valueIndex, value);
    } else if (sortie && column == years + 7) {
        figures(mRow.dateSortie, valueIndex, value);
    } else if (sortie && column == years + 8) {
        value = valueIndex == 1 ? mRow.GetCessionBase() : 0.0;
    } else if (sortie && column == years + 9 && valueIndex == 1) {
        // The result is the disposal amount less the residual value at that date: 5000 against
        // 3800 gives a gain of 1200, 3000 a loss of 800.
        double residual = 0.0;
        if (figures(mRow.dateSortie, 1, residual))
            value = mRow.GetCessionBase() - residual;
    }
    return mModule.ConvertAmount(0, 0, value, 0.0);
}

double QLRUserImmosTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                       RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    // The base call may leave another row loaded or answer without computing, so the asset is
    // loaded again before its colour is read.
    LoadRow(row);
    color = kImmosBlack;
    if (mRowId != 0 && mRow.colorID != 0)
        mGroup.GetColor(mRow.colorID, color, nullptr);
    return value;
}

void QLRUserImmosTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                                    RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const std::int16_t disposal = static_cast<std::int16_t>(mModule.CountFiscalYears() + 6);
    if (column != QLRUserImmos::kMiseEnService && column != QLRUserImmos::kAmortissement && column != disposal) {
        CPTable::GetCellText(row, column, valueIndex, text, color, style, justification);
        return;
    }
    // Called for the colour and style, and because it leaves this row's asset in mRow; the number
    // itself is not used.
    GetCellValue(row, column, valueIndex, color, style, justification);
    text[0] = 0;
    if (mRowId == 0 || valueIndex != 1)
        return;
    if (column == QLRUserImmos::kAmortissement) {
        justification = cp_table_justification::kCentered;
        // An asset of another type shows no method.
        if (mRow.type == kLinear || mRow.type == kDeclining)
            CPPString::FromStringList(kMethodTexts, mRow.type == kLinear ? kLinearText : kDecliningText).CopyTo(text);
        return;
    }
    justification = cp_table_justification::kRight;
    if (column == QLRUserImmos::kMiseEnService)
        DateToPString(mRow.dateAchat, text);
    else if (mRow.sortie != 0)
        DateToPString(mRow.dateSortie, text);
}

// Adding up dates, methods or rates means nothing, so their totals are left blank.
void QLRUserImmosTable::GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text,
                                        RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const std::int16_t disposal = static_cast<std::int16_t>(mModule.CountFiscalYears() + 6);
    if (index == QLRUserImmos::kMiseEnService || index == QLRUserImmos::kAmortissement ||
        index == QLRUserImmos::kTaux || index == disposal) {
        text[0] = 0;
        return;
    }
    CPTable::GetRowTotalText(index, valueIndex, text, color, style, justification);
}

void QLRUserImmosTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) {
    CPPString::FromStringList(kImmosTexts, static_cast<std::int16_t>(kFirstLineTitle + valueIndex - 1)).CopyTo(text);
}

// The symbol's text is a Pascal string: byte 0 is its length and byte 1 the first character. An
// empty text gives a space.
unsigned char QLRUserImmosTable::GetCellFlag(std::int16_t valueIndex, RGBColor&) {
    const CPPString symbol =
        CPPString::FromStringList(kImmosTexts, static_cast<std::int16_t>(kFirstLineSymbol + valueIndex - 1));
    return symbol.Length() > 0 ? symbol.GetPtr()[1] : ' ';
}

// Opens the asset's editor itself and returns null, so the caller gets no object to open. The
// column and line don't matter, as the whole row is one asset.
void* QLRUserImmosTable::GetCellObject(std::int16_t row, std::int16_t, std::int16_t, bool) {
    std::int16_t id = 0;
    Immobilisation asset;
    if (mModule.GetAssetAt(row, id, asset)) {
        Str255 name{};
        mModule.GetSet()->GetName(id, name);
        mModule.GetSet()->EditRecord(id, name, nullptr);
    }
    return nullptr;
}

// Changes to the assets are not handled here: the module hears them from the set and recomputes
// this table in Rebuild.
void QLRUserImmosTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
        (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged))
        RecomputeAndBroadcast();
}

// ---- Columns ----

QLRUserImmosColumns::QLRUserImmosColumns(CPTable& table, QLRUserImmos& module)
    : CPTableHeader(table, false), mModule(module) {}

// Must match the numbering in ComputeCell, whose last column is years + 9.
std::int32_t QLRUserImmosColumns::CountOwnEntries() {
    return mModule.CountFiscalYears() + 9;
}

void QLRUserImmosColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    style = 0;
    text[0] = 0;
    const std::int16_t years = mModule.CountFiscalYears();
    if (entry >= 1 && entry <= QLRUserImmos::kCeJour) {
        CPPString::FromStringList(kImmosTexts, entry).CopyTo(text);
    } else if (entry > QLRUserImmos::kCeJour && entry <= QLRUserImmos::kCeJour + years) {
        // The text has a parameter that the year end's date replaces.
        CPPString title = CPPString::FromStringList(kImmosTexts, kAuColumn);
        Str255 date{};
        DateToPString(mModule.GetFiscalYear(static_cast<std::int16_t>(entry - QLRUserImmos::kCeJour)), date);
        ReplaceParam(title.GetPtr(), 1, date);
        title.CopyTo(text);
    } else if (entry > QLRUserImmos::kCeJour + years && entry <= years + 9) {
        // Entries years + 6 to years + 9 take titles 7 to 10. With three fiscal years, entry 9
        // gives 7 + 9 - 3 - 6 = 7.
        CPPString::FromStringList(kImmosTexts, static_cast<std::int16_t>(kDisposalTitles + entry - years - 6))
            .CopyTo(text);
    }
}

// The dividers set apart the groups of columns; the last one, at the disposal date, moves with the
// number of fiscal years.
bool QLRUserImmosColumns::IsDividerEntry(std::int16_t entry) {
    const std::int16_t years = mModule.CountFiscalYears();
    return entry == QLRUserImmos::kAmortissement || entry == QLRUserImmos::kCeJour ||
           entry == QLRUserImmos::kCeJour + 1 || entry == years + 6;
}
