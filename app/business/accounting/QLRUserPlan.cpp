/*
 * Keeps a sorted list of rows, section titles and the group's categories, VAT rates and third
 * parties, and answers the table's questions about them. A rebuild clears the list and puts the
 * titles in, then reads the group's sets and merges their records in; the two steps have to run in
 * that order, since the second only adds. No number is kept in a row: a cell finds its column's
 * set, then the record there that has the row's label as its name. The table and both headers read
 * the same list through the module, so a message from a followed set has the whole list rebuilt
 * and the table computed again.
 */
#include "app/business/accounting/QLRUserPlan.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPWindow.h"
#include "model/records/AccountingRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

namespace plan_kind = qlr_plan_kind;

constexpr std::int16_t kPlanWindowTitles = 360;
constexpr std::int16_t kPlanTitle = 74;
constexpr std::int16_t kPlanMarks = 625;
// Shown for a record that was found but whose number is empty.
constexpr std::int16_t kNoNumber = 10;
// Shown when the row stands for a record that the column could not give.
constexpr std::int16_t kOutOfReach = 11;
constexpr std::uint8_t kPlanItalic = 2;
constexpr std::uint8_t kPlanBold = 1;
const RGBColor kBlack{0, 0, 0};
constexpr std::int16_t kWidestColumn = 400;

// Compares the stored bytes, with no tolerance: two values that are equal as numbers but stored
// differently count as different.
bool SameBytes(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// The record of that name in the set, read whole.
template <typename Record>
bool ReadNamed(CPResourceSet& set, ConstStringPtr name, Record& record) {
    // The name is checked first, so an ID is asked for only when the record exists. False covers
    // both a missing name and a failed read.
    if (!set.ExistsNamed(name))
        return false;
    return set.SafeGet(set.GetIDByName(name), &record, sizeof record);
}

}  // namespace

// Sixteen bits a channel: red is 56683 of 65535, about 86 %, while green and blue stay under 4 %.
const RGBColor QLRUserPlan::kDiffersColor{0xDD6B, 0x08C2, 0x06A2};

// ---- Module ----

QLRUserPlan::QLRUserPlan(QLRUserPreferences& group) : QLRUserModule(group, kModuleNumber, kModuleID) {
    // The table comes first, as the corner and both headers are built on a reference to it.
    mTable = std::make_unique<QLRUserPlanTable>(group, *this);
    mTopLeft = std::make_unique<QLRUserPlanTopLeft>(*mTable);
    mColumns = std::make_unique<QLRUserPlanColumns>(*mTable, *this);
    mRows = std::make_unique<QLRUserPlanRows>(*mTable, *this);
    group.SetKindModule(QLRUserPreferences::ModuleKind::kPlan, this);
}

QLRUserPlan::~QLRUserPlan() {
    QLRUserPreferences& group = GetUserPreferences();
    // Cleared only while this module is still the one registered: another that took the place
    // since then keeps it.
    if (group.GetKindModule(QLRUserPreferences::ModuleKind::kPlan) == this)
        group.SetKindModule(QLRUserPreferences::ModuleKind::kPlan, nullptr);
    // The reverse of the order of construction, so that the table outlives the corner and headers
    // that refer to it.
    mRows.reset();
    mColumns.reset();
    mTopLeft.reset();
    mTable.reset();
}

void QLRUserPlan::OpenTable(CPWindow* window) {
    Open(window);
    QLRUserPreferences& group = GetUserPreferences();
    // Only a window opened by the module itself is titled and shown here; a given one is left to
    // its owner.
    if (window == nullptr) {
        if (CPWindow* own = GetWindow()) {
            CPPString title = CPPString::FromStringList(kPlanWindowTitles, kPlanTitle);
            Str255 name{};
            group.GetFileName(name);
            ReplaceParam(title.GetPtr(), 1, name);
            own->SetTitle(title.GetPtr());
            own->Show();
        }
    }
    ListenToSets(group.GetCategoriesSet(), group.GetTiersSet(), group.GetTauxTVASet(), true);
    // Accounts that are not open are skipped here; CompteOpened starts following them later.
    for (std::int16_t column = 1; column <= CountComptes(); ++column)
        if (QLRCompte* compte = GetColumnCompte(column))
            ListenToCompte(*compte, true);
}

void QLRUserPlan::SetTableView(CPTableView* view) {
    mTableView = view;
    if (view == nullptr)
        return;
    view->AddListener(this);
    view->SetLineCount(1);
    // Every cell is one text: no letters for its value lines.
    view->SetShowLineSymbols(false);
    // The columns are titled with the accounts' paths: room for them, and for the row titles.
    std::int16_t minWidth = 0;
    std::int16_t maxWidth = 0;
    std::int16_t minHeight = 0;
    std::int16_t maxHeight = 0;
    // The present limits are read so that three of them can be given back unchanged; only the
    // greatest width becomes 400.
    view->GetCellSizeLimits(minWidth, maxWidth, minHeight, maxHeight);
    view->SetCellSizeLimits(minWidth, kWidestColumn, minHeight, maxHeight);
    view->FitSizes(true, true, false, false);
}

// A set that does not exist is passed over, so callers hand in what they get without testing it.
void QLRUserPlan::ListenToSets(CPResourceSet* categories, CPResourceSet* tiers, CPResourceSet* rates, bool listen) {
    for (CPResourceSet* set : {categories, tiers, rates}) {
        if (set == nullptr)
            continue;
        if (listen)
            set->AddListener(this);
        else
            set->RemoveListener(this);
    }
}

void QLRUserPlan::ListenToCompte(QLRCompte& compte, bool listen) {
    ListenToSets(compte.GetCategoriesSet(), compte.GetTiersSet(), compte.GetTauxTVASet(), listen);
}

// ---- Rows ----

void QLRUserPlan::BeginRebuild() {
    // Rebuild removes nothing, so without this the rows of deleted or renamed records would
    // remain.
    mItems.clear();
    QLRUserModule::BeginRebuild();
    for (std::uint8_t k = 1; k <= plan_kind::kCount; ++k)
        AddItem(MakePlanSectionRow(k));
}

void QLRUserPlan::Rebuild() {
    QLRUserModule::Rebuild();
    QLRUserPreferences& group = GetUserPreferences();
    std::vector<QLRPlanItem> items;
    // Reads one set into `items`, with `record` as a buffer reused from one ID to the next. A
    // record that cannot be read gives no row, and the others still follow.
    const auto each = [&items](CPResourceSet* set, auto record, auto fill) {
        if (set == nullptr)
            return;
        const std::vector<std::int16_t> ids = set->GetIDsInOrder();
        // Room for every row at once: a row is some 300 bytes, thousands of third parties moved
        // at each growth otherwise.
        items.reserve(items.size() + ids.size());
        for (const std::int16_t id : ids) {
            Str255 name{};
            if (!set->SafeGetWithName(id, &record, sizeof record, name))
                continue;
            fill(items.emplace_back(), id, name, record);
        }
    };
    // The order of the three calls does not decide the order of the rows, which AddItems sorts.
    each(group.GetCategoriesSet(), Categorie(), FillPlanCategorieRow);
    each(group.GetTauxTVASet(), TauxTVA(), FillPlanTauxTVARow);
    each(group.GetTiersSet(), UserTiers(), FillPlanTiersRow);
    AddItems(items);
    mTable->RecomputeAndBroadcast();
}

// The rows a rebuild reads, sorted once and merged with those in place: inserted one by one, each
// moved every row after it (thousands of third parties made the rebuild quadratic). As with
// AddItem, a row equal to one already listed, or to one read before it, is left out.
// The rows are sorted as small keys, not as rows of some 300 bytes, and most comparisons are
// settled by a key's numbers without reading the row.
void QLRUserPlan::AddItems(const std::vector<QLRPlanItem>& items) {
    // A key leads back to its row through Item(), so neither `items` nor mItems may change while
    // the keys are in use.
    const auto keys = [](const std::vector<QLRPlanItem>& rows) {
        std::vector<QLRPlanItemKey> made;
        made.reserve(rows.size());
        for (const QLRPlanItem& row : rows)
            made.emplace_back(row);
        return made;
    };
    const auto before = [](const QLRPlanItemKey& a, const QLRPlanItemKey& b) { return a.Compare(b) < 0; };
    std::vector<QLRPlanItemKey> read = keys(items);
    // Stable, so that of two equal rows the one read first stays in front and is the one kept
    // below.
    std::stable_sort(read.begin(), read.end(), before);
    // Needs no sort: AddItem and AddItems both leave mItems in order, which the merge relies on.
    const std::vector<QLRPlanItemKey> listed = keys(mItems);
    std::vector<QLRPlanItemKey> order;
    order.reserve(listed.size() + read.size());
    // On a tie std::merge takes from the first range, so a row already listed comes before its
    // equal just read and survives.
    std::merge(listed.begin(), listed.end(), read.begin(), read.end(), std::back_inserter(order), before);
    std::vector<QLRPlanItem> merged;
    merged.reserve(order.size());
    // Equal keys are neighbours by now, so comparing with the last one kept is enough. With A and
    // C listed and B, A, B read, the merged order is A, A, B, B, C and the result A, B, C.
    const QLRPlanItemKey* last = nullptr;
    for (const QLRPlanItemKey& key : order) {
        if (last != nullptr && last->Compare(key) == 0)
            continue;
        merged.push_back(key.Item());
        last = &key;
    }
    // Replaced only once the new list is complete. References obtained from Item() before this no
    // longer hold.
    mItems = std::move(merged);
}

void QLRUserPlan::AddItem(const QLRPlanItem& item) {
    // Finds the first row that does not sort before the item: an equal row, if there is one, is
    // exactly there, and otherwise it is the place to insert.
    const auto at = std::lower_bound(mItems.begin(), mItems.end(), item, [](const auto& a, const auto& b) {
        return ComparePlanItems(a, b) < 0;
    });
    if (at != mItems.end() && ComparePlanItems(*at, item) == 0)
        return;
    mItems.insert(at, item);
}

const QLRPlanItem& QLRUserPlan::Item(std::int16_t index) const {
    // Index 0 and anything past the end throw, so callers with a row number from the table test it
    // first. The reference returned lasts until the list next changes.
    if (index < 1 || index > CountItems())
        throw CPException::FromCode(7);
    return mItems[static_cast<std::size_t>(index - 1)];
}

// For a change of the accounts: the rows come from the group alone, but the columns follow the
// accounts, so the column header is announced as changed before the table is computed again.
void QLRUserPlan::RebuildAll() {
    BeginRebuild();
    Rebuild();
    mTable->HeaderChanged(mColumns.get());
    mTable->RecomputeAndBroadcast();
}

void QLRUserPlan::CompteOpened(QLRCompte& compte) {
    ListenToCompte(compte, true);
    RebuildAll();
}

void QLRUserPlan::CompteClosing(QLRCompte& compte) {
    // Runs while the account can still be asked for its sets.
    ListenToCompte(compte, false);
    RebuildAll();
}

void QLRUserPlan::ListenToMessage(CPBroadcaster& broadcaster, OSType messageKind, std::int32_t number,
                                  void* parameter) {
    // The base class gets every message first; what follows concerns messages from sets only.
    QLRUserModule::ListenToMessage(broadcaster, messageKind, number, parameter);
    if (messageKind != cp_rsrc_message::kKind || dynamic_cast<CPResourceSet*>(&broadcaster) == nullptr)
        return;
    switch (number) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
        // An account's set leads here too. The rows come out the same, but the cells show that
        // account's records, and Rebuild ends by having the table computed again.
        BeginRebuild();
        Rebuild();
        break;
    default:
        break;
    }
}

// ---- Cells ----

QLRCompte* QLRUserPlan::GetColumnCompte(std::int16_t column) {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    // The tests depend on their order: `position` is used only once GetCompteIndex has filled it,
    // and `compte` only once it is known not to be null.
    if (column < 1 || !GetCompteIndex(column, position) ||
        !GetUserPreferences().FindOpenCompte(position, compte, false) || compte == nullptr || compte->IsClosed())
        return nullptr;
    return compte;
}

CPResourceSet* QLRUserPlan::GetItemSet(const QLRPlanItem& item, std::int16_t column) {
    QLRUserPreferences& group = GetUserPreferences();
    QLRCompte* compte = column == 0 ? nullptr : GetColumnCompte(column);
    // A null `compte` means the group for column 0 but an unavailable account elsewhere. Without
    // this test the group's set would be returned under that account's column.
    if (column != 0 && compte == nullptr)
        return nullptr;
    if (plan_kind::IsTiers(item.kind))
        return compte != nullptr ? compte->GetTiersSet() : group.GetTiersSet();
    if (item.kind == plan_kind::kTVA)
        return compte != nullptr ? compte->GetTauxTVASet() : group.GetTauxTVASet();
    if (plan_kind::IsCategorie(item.kind))
        return compte != nullptr ? compte->GetCategoriesSet() : group.GetCategoriesSet();
    return nullptr;
}

// The result tells whether the record was reached, not whether it has a number: an empty number
// still returns true, and GetCellText chooses its mark by that. The number itself takes no part in
// `differs`, so an account may use another number without turning red.
bool QLRUserPlan::GetItemNumber(const QLRPlanItem& item, std::int16_t column, StringPtr text, bool* flag,
                                bool* differs) {
    text[0] = 0;
    bool unused = false;
    // Callers may leave out either result; what is written for it then goes to `unused`, which
    // nothing reads.
    bool& exported = flag != nullptr ? *flag : unused;
    bool& other = differs != nullptr ? *differs : unused;
    exported = false;
    other = false;
    if (item.kind == plan_kind::kBanque) {
        QLRCompte* compte = column == 0 ? nullptr : GetColumnCompte(column);
        // A bank number belongs to an account, so the group's column has none.
        if (compte == nullptr)
            return false;
        // An account whose settings were never stored reads their defaults.
        QLRExportComptableInfos infos;
        compte->GetExportComptableInfos(infos);
        CopyPString(text, infos.compteBanque.noCompte, 15);
        return true;
    }
    if (!item.IsRecord())
        return false;
    CPResourceSet* set = GetItemSet(item, column);
    if (set == nullptr)
        return false;
    if (plan_kind::IsTiers(item.kind)) {
        UserTiers record;
        if (!ReadNamed(*set, item.label, record))
            return false;
        CopyPString(text, record.noCompte, 15);
        other = record.type != item.tiersType;
        return true;
    }
    if (plan_kind::IsCategorie(item.kind)) {
        Categorie record;
        if (!ReadNamed(*set, item.label, record))
            return false;
        CopyPString(text, record.noCompte, 14);
        // Either of the two fields is enough to put the number in italics.
        exported = record.dontExportTiers != 0 || record.dontExportAchatVente != 0;
        other = record.type != item.categorieType || record.dontExportTiers != item.dontExportTiers ||
                record.dontExportAchatVente != item.dontExportAchatVente;
        return true;
    }
    if (item.kind == plan_kind::kTVA) {
        TauxTVA record;
        if (!ReadNamed(*set, item.label, record))
            return false;
        CopyPString(text, record.noCompte, 15);
        // The rate compared exactly: any other figure is another rate.
        other = !SameBytes(&record.taux, &item.tauxTVA.taux, sizeof record.taux) ||
                record.affectation != item.tauxTVA.affectation || record.typeOfTaux != item.tauxTVA.typeOfTaux ||
                record.typeOfTVA != item.tauxTVA.typeOfTVA || record.immobilisation != item.tauxTVA.immobilisation;
        return true;
    }
    return false;
}

// ---- Printing ----

void QLRUserPlan::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRUserPlan::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 title{};
    GetUserPreferences().GetFileName(title);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, title);
}

// ---- Table ----

QLRUserPlanTable::QLRUserPlanTable(QLRUserPreferences& group, QLRUserPlan& module) : mGroup(group), mModule(module) {
    // Brings the module's messages to the table's own ListenToMessage.
    module.AddListener(this);
}

void QLRUserPlanTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = mGroup.GetDecimales();
    grouping = mGroup.GetMilliers();
}

void QLRUserPlanTable::BeginRow(std::int16_t row) {
    CPTable::BeginRow(row);
    LoadRow(row);
}

void QLRUserPlanTable::LoadRow(std::int16_t row) {
    // The rows change under the table with every rebuild: read again each time.
    mRowIndex = row;
    // A row outside the list gets a blank item, which also keeps Item() from throwing.
    mRow = row >= 1 && row <= mModule.CountItems() ? mModule.Item(row) : QLRPlanItem();
}

void QLRUserPlanTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t, StringPtr text,
                                   RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    LoadRow(row);
    text[0] = 0;
    style = 0;
    color = kBlack;
    justification = cp_table_justification::kLeft;
    bool flag = false;
    bool differs = false;
    if (column < 1)
        return;
    // Table columns start at 1 with the group, module columns at 0: table column 1 asks for 0, the
    // group, and table column 3 for the second account.
    if (mModule.GetItemNumber(mRow, static_cast<std::int16_t>(column - 1), text, &flag, &differs)) {
        if (text[0] == 0) {
            CPPString::FromStringList(kPlanMarks, kNoNumber).CopyTo(text);
            justification = cp_table_justification::kCentered;
        }
        style = flag ? kPlanItalic : 0;
        color = differs ? QLRUserPlan::kDiffersColor : kBlack;
    } else if (mRow.IsRecord()) {
        // Only for rows that stand for a record; section titles keep the empty text set above.
        CPPString::FromStringList(kPlanMarks, kOutOfReach).CopyTo(text);
        justification = cp_table_justification::kCentered;
    }
}

void QLRUserPlanTable::GetRowLabel(std::int16_t row, StringPtr text) {
    LoadRow(row);
    CopyPString(text, mRow.label, 255);
}

void* QLRUserPlanTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool) {
    // The editing takes place within this call, so there is no object to hand back.
    EditCell(row, column);
    return nullptr;
}

void QLRUserPlanTable::EditCell(std::int16_t row, std::int16_t column) {
    // The column goes on as the table counts it, 1 being the group, without the shift made in
    // GetCellText.
    mModule.EditCell(row, column);
}

void QLRUserPlanTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // Both sides are compared as CPBroadcaster addresses, as that base may lie elsewhere in the
    // object than its start.
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
        (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged))
        RecomputeAndBroadcast();
}

// ---- Headers ----

QLRUserPlanRows::QLRUserPlanRows(CPTable& table, QLRUserPlan& module) : CPTableHeader(table, true), mModule(module) {}

std::int32_t QLRUserPlanRows::CountOwnEntries() {
    return mModule.CountItems();
}

void QLRUserPlanRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    text[0] = 0;
    style = 0;
    // Tested here because Item() throws outside the list; such an entry just has an empty title.
    if (entry < 1 || entry > mModule.CountItems())
        return;
    const QLRPlanItem& item = mModule.Item(entry);
    CopyPString(text, item.label, 255);
    style = item.isSection != 0 ? kPlanBold : 0;
}

bool QLRUserPlanRows::IsDividerEntry(std::int16_t entry) {
    return entry >= 1 && entry <= mModule.CountItems() && mModule.Item(entry).isSection != 0;
}

QLRUserPlanColumns::QLRUserPlanColumns(CPTable& table, QLRUserPlan& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRUserPlanColumns::CountOwnEntries() {
    // One more than the accounts, for the group's own column: three accounts make four columns.
    return mModule.CountComptes() + 1;
}

void QLRUserPlanColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    text[0] = 0;
    style = 0;
    QLRUserPreferences& group = mModule.GetUserPreferences();
    if (entry == 1) {
        group.GetFileName(text);
        return;
    }
    std::int32_t position = 0;
    CPFileSpec file;
    // Entry 2 is the first account, entry 3 the second. Nothing here asks whether the account is
    // open, unlike GetColumnCompte, so a column can have its title while its cells have no record
    // to show. If the position or the file is not found, the title stays empty.
    if (!mModule.GetCompteIndex(static_cast<std::int16_t>(entry - 1), position) ||
        !group.GetCompteFileSpec(position, file, 0))
        return;
    CPPString::FromFileSpecPath(file).CopyTo(text);
}

bool QLRUserPlanColumns::IsDividerEntry(std::int16_t entry) {
    // The first account's column, which sets the group's column apart from the accounts.
    return entry == 2;
}
