/*
 * Shows a group's account balances as a table and keeps it current while accounts open, close and
 * change. The module holds the display choice and currency, and builds the table first, then the
 * headers that refer to it. For each account row, PrepareRow() loads the amounts into shared
 * members, ComputeCell() converts them and picks the part for the column and value line, and
 * CellColor() tints the result. Messages from the group, the open accounts and the module end in a
 * recompute of the whole table. The host attaches its table view before OpenModule(), which sets
 * the view's number of lines.
 */
#include "app/group/analyses/QLRUserSoldes.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"

namespace {

namespace scol = qlr_soldes_column;
namespace scmd = qlr_soldes_command;

// This list supplies both the column titles and the titles of the value lines; the next one
// supplies the window title.
constexpr std::int16_t kSoldesTexts = 350;
constexpr std::int16_t kSoldesTitles = 360;
constexpr std::int16_t kSoldesTitle = 17;
constexpr std::uint16_t kOneLine = 1;
// IsSplitByStatus() compares the stored display with a literal 2, so this value has to stay 2 for
// the split to be recognised.
constexpr std::uint16_t kByStatus = 2;
// The group's colours: negative and positive amounts, then the final, real and bank balances.
constexpr std::int16_t kNegativeColor = 1;
constexpr std::int16_t kPositiveColor = 2;
constexpr std::int16_t kPrevuColor = 3;
constexpr std::int16_t kEngageColor = 4;
constexpr std::int16_t kPointeColor = 5;
// Balance codes of the detail filters.
constexpr std::uint16_t kBanqueCode = 4;
// The codes add up the status bits of StatusMask(): bank is 4 alone, real is 4 + 2 = 6, final is 4
// + 2 + 1 = 7. This matches the way PrepareRow() accumulates the balances.
constexpr std::uint16_t kReelCode = 6;
constexpr std::uint16_t kFinalCode = 7;

// The title is an item of the text list, and the colour an index into the group's colours, where 0
// leaves the header's colour as it was.
struct SoldesColumn {
    std::int16_t title;
    std::int16_t color;
};
// Read with entry - 1, so the order must follow qlr_soldes_column and the length must equal its
// kCount.
constexpr SoldesColumn kSoldesColumns[] = {
    {40, 0}, {42, 0}, {44, 0}, {46, 0}, {50, kPointeColor}, {52, kEngageColor}, {54, kPrevuColor},
};

void GroupColor(QLRUserPreferences& group, std::int16_t index, RGBColor& color) {
    group.GetColor(index, color, nullptr);
}

}  // namespace

// ---- Table ----

QLRUserSoldesTable::QLRUserSoldesTable(QLRUserPreferences& group, QLRUserSoldes& module)
    : mGroup(group), mModule(module) {
    // The base class works on a buffer that is a member of this table, so the two share one
    // lifetime.
    SetBuffer(&mBuffer);
    group.AddListener(this);
    module.AddListener(this);
}

QLRUserSoldesTable::~QLRUserSoldesTable() = default;

void QLRUserSoldesTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = mGroup.GetDecimales();
    grouping = mGroup.GetMilliers();
}

// Everything is cleared first, so each early return below leaves a row of zeros. ComputeCell()
// ignores its row argument and reads these members, so a row must be prepared before its cells are
// computed.
void QLRUserSoldesTable::PrepareRow(std::int16_t row) {
    mCompte = nullptr;
    mReports.Clear();
    mSums.Clear();
    mPlusValues.Clear();
    mTotal.Clear();
    mSoldes.Clear();
    mDevise = 0;
    UserCompte entry;
    if (!mGroup.GetUserCompteAt(row, entry) || entry.solde == 0)
        return;
    // An open account gives live figures, already totalled and cumulated. One that is found but
    // closed falls through to the figures kept in its group entry.
    QLRCompte* compte = nullptr;
    if (mGroup.FindOpenCompte(row, compte, false) && compte != nullptr && !compte->IsClosed()) {
        mCompte = compte;
        compte->GetReport(mReports);
        compte->GetTotal(mSums);
        compte->GetTitresSoldes(mPlusValues);
        compte->GetSoldes(mTotal);
        compte->GetSoldesCumules(mSoldes);
        mDevise = compte->GetDevise();
        return;
    }
    // Tested after the open case on purpose of order: a protected account still shows its figures
    // while it is open, and zeros once it is closed.
    if (entry.hasPassword != 0)
        return;
    mReports = entry.reports;
    mSums = entry.sums;
    mPlusValues = entry.plusValues;
    // The entry stores no totals, so they are built here status by status, in the order prevu,
    // engage, pointe.
    mTotal.Set(mReports.prevu + mSums.prevu + mPlusValues.prevu, mReports.engage + mSums.engage + mPlusValues.engage,
               mReports.pointe + mSums.pointe + mPlusValues.pointe);
    // Each balance includes the more settled statuses after it. With totals of 10 prevu, 20 engage
    // and 30 pointe, the fields become 60 (final), 50 (real) and 30 (bank).
    mSoldes.Set(mTotal.prevu + mTotal.engage + mTotal.pointe, mTotal.engage + mTotal.pointe, mTotal.pointe);
    mDevise = mGroup.GetCompteDeviseAt(row);
}

// Works only from the members that PrepareRow() filled. It leaves colour and style alone;
// GetCellValue() sets the colour once the value is known.
double QLRUserSoldesTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                       std::uint8_t&, std::uint8_t&) {
    const MontantSet* set = nullptr;
    switch (column) {
    case scol::kReport:
        set = &mReports;
        break;
    case scol::kSomme:
        set = &mSums;
        break;
    case scol::kPlusValue:
        set = &mPlusValues;
        break;
    case scol::kTotal:
        set = &mTotal;
        break;
    case scol::kBanque:
    case scol::kReel:
    case scol::kFinal:
        set = &mSoldes;
        break;
    default:
        return 0.0;
    }
    // The three parts are converted from the row's own currency before they are added, so that
    // accounts in different currencies can share the total line.
    const double a = mModule.ConvertAmount(mDevise, 0, set->prevu, 0.0);
    const double b = mModule.ConvertAmount(mDevise, 0, set->engage, 0.0);
    const double c = mModule.ConvertAmount(mDevise, 0, set->pointe, 0.0);
    const bool split = mModule.IsSplitByStatus();
    if (column <= scol::kTotal) {
        if (!split)
            return a + b + c;
        return valueIndex == 1 ? c : (valueIndex == 2 ? b : (valueIndex == 3 ? a : 0.0));
    }
    // The balances: bank, real and final, each on its own line when split.
    const double value = column == scol::kBanque ? c : (column == scol::kReel ? b : a);
    if (!split)
        return value;
    return valueIndex == column - scol::kBanque + 1 ? value : 0.0;
}

// Writes the colour only for a known column and line; otherwise the caller's colour stays. Cells
// and row totals both pass through here, so they follow the same rules.
void QLRUserSoldesTable::CellColor(std::int16_t column, std::int16_t valueIndex, double value, RGBColor& color) {
    const bool split = mModule.IsSplitByStatus();
    // In line order, which is the reverse of the order of fields in a MontantSet.
    static constexpr std::int16_t kLineColors[] = {kPointeColor, kEngageColor, kPrevuColor};
    // On one line the sign decides the colour, and zero counts as positive. When split, the line's
    // status decides and the sign plays no part.
    if (column >= scol::kReport && column <= scol::kTotal) {
        if (!split)
            GroupColor(mGroup, value >= 0.0 ? kPositiveColor : kNegativeColor, color);
        else if (valueIndex >= 1 && valueIndex <= 3)
            GroupColor(mGroup, kLineColors[valueIndex - 1], color);
    } else if (column >= scol::kBanque && column <= scol::kFinal) {
        // A balance column keeps its own colour whatever the sign. When split, only the line that
        // carries the balance is tinted.
        const std::int16_t own = static_cast<std::int16_t>(column - scol::kBanque + 1);
        if (!split || valueIndex == own)
            GroupColor(mGroup, kLineColors[own - 1], color);
    }
}

double QLRUserSoldesTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                        RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    // The base call comes first because the colour depends on the value it returns.
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    CellColor(column, valueIndex, value, color);
    return value;
}

// The index is a column number here, which is why it can be handed to CellColor() as the column.
double QLRUserSoldesTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                       std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetRowTotal(index, valueIndex, color, style, justification);
    CellColor(index, valueIndex, value, color);
    style = cp_table_style::kBold;
    return value;
}

// Unlike GetRowTotal(), this keeps the colour the base class chose and only forces bold.
double QLRUserSoldesTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                          std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetColumnTotal(index, valueIndex, color, style, justification);
    style = cp_table_style::kBold;
    return value;
}

void QLRUserSoldesTable::GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color) {
    if (!mModule.IsSplitByStatus()) {
        CPPString::FromStringList(kSoldesTexts, 1).CopyTo(text);
        color = RGBColor{0, 0, 0};
        return;
    }
    const std::int16_t item = valueIndex == 1 ? 28 : (valueIndex == 2 ? 25 : 22);
    CPPString::FromStringList(kSoldesTexts, item).CopyTo(text);
    GroupColor(mGroup, valueIndex == 1 ? kPointeColor : (valueIndex == 2 ? kEngageColor : kPrevuColor), color);
}

// The marks are single bytes in the Mac Roman character set, where 0xC3 is the root sign and 0xA5
// the bullet. Their colours match those of GetValueTitle().
unsigned char QLRUserSoldesTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    if (!mModule.IsSplitByStatus()) {
        color = RGBColor{0, 0, 0};
        return ' ';
    }
    if (valueIndex == 1) {
        GroupColor(mGroup, kPointeColor, color);
        return 0xC3;
    }
    if (valueIndex == 2) {
        GroupColor(mGroup, kEngageColor, color);
        return 0xA5;
    }
    GroupColor(mGroup, kPrevuColor, color);
    return '?';
}

std::uint16_t QLRUserSoldesTable::StatusMask(std::int16_t valueIndex) {
    if (!mModule.IsSplitByStatus())
        return 7;
    return valueIndex == 1 ? 4 : (valueIndex == 2 ? 2 : 1);
}

// Turns a cell into something to open. The total line gets filters over the whole group, an
// account line gets filters over that account, and two columns bring the account itself forward
// instead. Each filter is cast to QLRDetailFilter before it becomes a void pointer, so that a cast
// back to that type gives the right address.
void* QLRUserSoldesTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool) {
    const std::uint16_t mask = StatusMask(valueLine);
    // The balance code depends on the column alone, so the value line does not matter for
    // balances. The mask from the line serves the sum and total columns.
    const std::uint16_t code = column == scol::kBanque ? kBanqueCode : (column == scol::kReel ? kReelCode : kFinalCode);
    // The total line comes after the last account, so it has to be handled before any account is
    // looked up by row.
    if (row > mGroup.CountComptes()) {
        switch (column) {
        case scol::kSomme:
            return static_cast<QLRDetailFilter*>(new QLRUserSumDetailFilter(mGroup, true, mask, 2));
        case scol::kTotal:
            return static_cast<QLRDetailFilter*>(new QLRUserTotalDetailFilter(mGroup, true, mask, 2));
        case scol::kBanque:
        case scol::kReel:
        case scol::kFinal:
            return static_cast<QLRDetailFilter*>(new QLRUserSoldeDetailFilter(mGroup, true, code, 2));
        default:
            return nullptr;
        }
    }
    QLRCompte* compte = nullptr;
    // Detail needs the account's own document, so a row whose account is not open only beeps and
    // gives no filter.
    if (!mGroup.FindOpenCompte(row, compte, false) || compte == nullptr) {
        Beep();
        return nullptr;
    }
    switch (column) {
    case scol::kReport:
    // These amounts have no detail filter; the account is shown and the caller receives null.
    case scol::kPlusValue:
        compte->Show();
        return nullptr;
    case scol::kSomme:
        return static_cast<QLRDetailFilter*>(new QLRCompteSumDetailFilter(*compte, true, false, mask, 2));
    case scol::kTotal:
        return static_cast<QLRDetailFilter*>(new QLRCompteTotalDetailFilter(*compte, true, false, mask, 2));
    case scol::kBanque:
    case scol::kReel:
    case scol::kFinal:
        return static_cast<QLRDetailFilter*>(new QLRCompteSoldeDetailFilter(*compte, true, false, code, 2));
    default:
        return nullptr;
    }
}

// The sender is checked as well as the kind, so a message of the same kind from another group or
// module is ignored.
void QLRUserSoldesTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_user_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mGroup) &&
        (number == qlr_user_message::kCompteAttached || number == qlr_user_message::kCompteDetached)) {
        RecomputeAndBroadcast();
    } else if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
               number == qlr_module_message::kDeviseChanged) {
        RecomputeAndBroadcast();
        // The control may be absent, hence the test. GetDeviseControl() is pure virtual in the
        // module, so this path needs a fully constructed host.
        if (CPControl* control = mModule.GetDeviseControl()) {
            Str255 name;
            mModule.GetDeviseName(name);
            control->SetTitle(name);
        }
    }
}

// ---- Headers ----

QLRUserSoldesRows::QLRUserSoldesRows(CPTable& table, CPResourceSet& comptes, QLRUserPreferences& group,
                                     QLRUserSoldes& module)
    : CPResourceTableHeader(table, comptes, true), mGroup(group), mModule(module) {}

// The base class supplies the name, including that of the total line. The range test runs before
// the lookup, so the total line is never looked up as an account.
void QLRUserSoldesRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    CPResourceTableHeader::GetEntryName(entry, text, style, color);
    QLRCompte* compte = nullptr;
    if (entry >= 1 && entry <= mGroup.CountComptes() && mGroup.FindOpenCompte(entry, compte, false) &&
        compte != nullptr)
        style = cp_table_style::kBold;
}

QLRUserSoldesColumns::QLRUserSoldesColumns(CPTable& table, QLRUserPreferences& group, QLRUserSoldes& module)
    : CPTableHeader(table, false), mGroup(group), mModule(module) {}

void QLRUserSoldesColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    // Entries outside the seven columns go to the base class, which also keeps entry - 1 within
    // the table below.
    if (entry < 1 || entry > scol::kCount) {
        CPTableHeader::GetEntryName(entry, text, style, color);
        return;
    }
    const SoldesColumn& column = kSoldesColumns[entry - 1];
    CPPString::FromStringList(kSoldesTexts, column.title).CopyTo(text);
    if (column.color != 0)
        GroupColor(mGroup, column.color, color);
}

// ---- Module ----

QLRUserSoldes::QLRUserSoldes(QLRUserPreferences& group, bool main)
    : QLRUserModule(group, kModuleNumber, kModuleID), mMain(main) {
    // Defaults go in before the group's preferences are read over them. A currency of 0 makes
    // GetDevise() answer with the group's main currency.
    mPrefs.devise = 0;
    mPrefs.display = kOneLine;
    group.GetSoldesPrefs(mPrefs);
    // The table must exist before the headers, which take a reference to it. The rows also need
    // the group's set of accounts, which is dereferenced here and so must not be null.
    mTable = std::make_unique<QLRUserSoldesTable>(group, *this);
    mTopLeft = std::make_unique<QLRUserSoldesTopLeft>(*mTable, group, *this);
    mColumns = std::make_unique<QLRUserSoldesColumns>(*mTable, group, *this);
    mRows = std::make_unique<QLRUserSoldesRows>(*mTable, *group.GetComptesSet(), group, *this);
    // Only the main module registers with the group, and only the main module writes its
    // preferences back in the destructor.
    if (main)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kSoldes, this);
}

QLRUserSoldes::~QLRUserSoldes() {
    QLRUserPreferences& group = GetUserPreferences();
    if (mMain) {
        group.SetSoldesPrefs(mPrefs);
        // The slot is emptied only if it still points here, so another module registered since
        // then keeps its place.
        if (group.GetKindModule(QLRUserPreferences::ModuleKind::kSoldes) == this)
            group.SetKindModule(QLRUserPreferences::ModuleKind::kSoldes, nullptr);
    }
    // The headers refer to the table, so they go first and the table last.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

void QLRUserSoldes::OpenModule(CPWindow* window) {
    Open(window);
    // A null window means the module uses a window of its own, which it titles and shows. A host
    // that passes a window keeps control of both.
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title = CPPString::FromStringList(kSoldesTitles, kSoldesTitle);
            Str255 name;
            GetUserGroupName(GetUserPreferences(), name);
            // The group's name replaces parameter 1 directly in the title's own buffer.
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
    // Applies the stored display again, which sets the view's line count and recomputes.
    // SetTableView() does not set that count itself, so the view should be attached before this
    // runs.
    SetSplitByStatus(IsSplitByStatus());
}

// The choice is stored and the line count adjusted before the recompute, because the cells read
// IsSplitByStatus() to decide what each line holds. Without a view the table is still recomputed.
void QLRUserSoldes::SetSplitByStatus(bool split) {
    mPrefs.display = split ? kByStatus : kOneLine;
    if (mTableView != nullptr)
        mTableView->SetLineCount(split ? 3 : 1);
    mTable->RecomputeAndBroadcast();
}

void QLRUserSoldes::SetTableView(CPTableView* view) {
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

OSType QLRUserSoldes::GetMenuDevise() {
    return ReadDeviseControl(GetDeviseControl());
}

void QLRUserSoldes::SetMenuDevise(OSType code) {
    ShowDeviseInControl(GetDeviseControl(), code);
}

void QLRUserSoldes::SetDevise(OSType code) {
    // Stored before the base call, so whatever that call sets off already reads the new currency
    // through GetDevise(). The pop-up is brought into line last.
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    SetMenuDevise(code);
}

OSType QLRUserSoldes::GetDevise() {
    return mPrefs.devise != 0 ? mPrefs.devise : GetUserPreferences().GetMainDevise();
}

void QLRUserSoldes::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                 bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserSoldes::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // A zero length byte makes an empty Pascal string, so a module without a window prints with an
    // empty title.
    Str255 title = {0};
    if (CPWindow* window = GetWindow())
        window->GetTitle(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

// Listening to the account brings its later changes to ListenToMessage(). The recompute is needed
// at once because PrepareRow() now takes the row from the account instead of the group's entry.
void QLRUserSoldes::CompteOpened(QLRCompte& compte) {
    compte.AddListener(this, true);
    mTable->RecomputeAndBroadcast();
}

void QLRUserSoldes::CompteClosing(QLRCompte& compte) {
    compte.RemoveListener(this);
    mTable->RecomputeAndBroadcast();
}

// The module's own commands come first, then the table view's, then the base class's. The currency
// command leaves the mark as the caller set it.
bool QLRUserSoldes::ValidateCommand(std::int32_t cmd, bool& enabled, bool& marked) {
    switch (cmd) {
    case scmd::kOfferComptes:
        enabled = true;
        marked = false;
        return true;
    case scmd::kSplitByStatus:
        enabled = true;
        marked = IsSplitByStatus();
        return true;
    case scmd::kDevisePopup:
        enabled = true;
        return true;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ValidateCommand(cmd, enabled, marked))
        return true;
    return QLRUserModule::ValidateCommand(cmd, enabled, marked);
}

bool QLRUserSoldes::ProcessCommand(std::int32_t cmd) {
    if (cmd == scmd::kSplitByStatus) {
        SetSplitByStatus(!IsSplitByStatus());
        return true;
    }
    if (cmd == scmd::kDevisePopup) {
        // The pop-up already holds the user's choice, so the currency is read from the control and
        // not from the command.
        SetDevise(GetMenuDevise());
        return true;
    }
    // 2010 is the group's: handed on.
    if (cmd != scmd::kOfferComptes && mTableView != nullptr && mTableView->ProcessCommand(cmd))
        return true;
    return QLRUserModule::ProcessCommand(cmd);
}

void QLRUserSoldes::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // These are the account changes that alter a figure in the table; other account messages cause
    // no recompute. Every message still goes on to the base class, including the ones handled
    // here.
    if (kind == qlr_compte_message::kKind &&
        (number == qlr_compte_message::kOperationAdded || number == qlr_compte_message::kOperationChanged ||
         number == qlr_compte_message::kOperationDeleted || number == qlr_compte_message::kReportsChanged ||
         number == qlr_compte_message::kTitresSoldes))
        mTable->RecomputeAndBroadcast();
    QLRUserModule::ListenToMessage(broadcaster, kind, number, parameter);
}
