/*
 * Derives an account's bank statements from its reconciled operations and shows them as a table,
 * one row a statement. Operation notices keep a sorted list of small items (day, number, amount,
 * mode) up to date and mark the statements out of date; the next reader makes BuildReleves group
 * that list into statements and their sums by mode. The list must stay sorted by CompareReleveOps
 * outside a rebuild, since additions and removals search it. Table cells and headers read through
 * the module by one-based index. PDF files are found by statement number, and renaming a statement
 * is an undoable action on its operations.
 */
#include "app/account/modules/QLRCompteReleves.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/account/modules/QLRModuleTables.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/CPRangeSort.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPopUpButton.h"
#include "platform/locale/Calendar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kRelevesWindowTitle = 15;
constexpr std::int16_t kRelevesTexts = 440;
constexpr std::int16_t kNoReleve = 1;
constexpr std::int16_t kAnswerTexts = 257;
constexpr std::int16_t kPdfYes = 1;
constexpr std::int16_t kRelevePrompts = 353;
constexpr std::int16_t kRenamePrompt = 84;
constexpr std::int16_t kUndoRenameTexts = 411;
constexpr std::uint16_t kReconciledMask = 4;
constexpr std::uint8_t kExpenses = 0;
constexpr std::uint8_t kIncome = 1;
constexpr std::uint8_t kBothSidesReleve = 2;
constexpr OSType kPdfFileType = FourCC("PDF ");

// The amount takes no part, so a key holding just a statement index and a mode finds the stored
// sum whatever its value.
int CompareSepares(const QLRReleveSepareItem& a, const QLRReleveSepareItem& b, std::uint32_t, void*) {
    if (a.releve != b.releve)
        return a.releve < b.releve ? -1 : 1;
    return a.mode < b.mode ? -1 : a.mode > b.mode ? 1 : 0;
}

// Removal searches for an item built again from the operation, so the same operation must give the
// same item each time. That includes cutting the number to the stored length.
QLRReleveOpItem ReleveOpFrom(const Operation& operation, CPDayKeyMemo* days = nullptr) {
    QLRReleveOpItem item;
    item.date = operation.datePointe;
    CopyPString(item.numero, operation.releve, QLRCompteReleves::kNumberLength);
    item.montant = operation.montant;
    item.mode = static_cast<std::int16_t>(operation.mode);
    // A day key is the year times 10,000 and so on: 32 bits hold any year a date reaches.
    item.day = static_cast<std::int32_t>(days != nullptr ? days->Of(item.date) : CPDateSortKey(item.date, false));
    return item;
}

// The one test for entering the list. It is applied to an operation's former and current state
// separately, so a change can bring it in, take it out or move it.
bool CountsInReleves(const Operation& operation) {
    return operation.status == 2 && operation.fictive == 0;
}

void SetNumber(unsigned char (&number)[6], ConstStringPtr text) {
    CopyPString(number, text, QLRCompteReleves::kNumberLength);
}

}  // namespace

// Day first, then number, so that a statement's lines lie together and dates rise along the list.
// Amount and mode narrow a search down to the line itself. The byte keys of QLRReleveOpSorter must
// give this same order.
int CompareReleveOps(const QLRReleveOpItem& a, const QLRReleveOpItem& b, std::uint32_t, void*) {
    if (a.day != b.day)
        return a.day < b.day ? -1 : 1;
    // Most lines of a day share their statement's number: the same bytes need no collation.
    if (std::memcmp(a.numero, b.numero, sizeof a.numero) != 0)
        if (const int numbers = ComparePStrings(a.numero, b.numero); numbers != 0)
            return numbers < 0 ? -1 : 1;
    // A damaged amount (NaN) sorts after every number and equal to itself, so that it is found again.
    const bool aNumber = !std::isnan(a.montant);
    const bool bNumber = !std::isnan(b.montant);
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    if (aNumber && a.montant != b.montant)
        return a.montant < b.montant ? -1 : 1;
    return a.mode < b.mode ? -1 : a.mode > b.mode ? 1 : 0;
}

// ---- Sorter ----

namespace {

// A number of ASCII characters without a NUL collates as its bytes, a shorter one first: its
// bytes padded with zeros, first byte highest, are then its key. False for any other.
bool PlainNumberKey(const unsigned char (&numero)[6], std::uint64_t& key) {
    const unsigned length = numero[0];
    if (length > QLRCompteReleves::kNumberLength)
        return false;
    // With five characters of room, "12" gives the bytes 31 32 00 00 00 in hexadecimal and "123"
    // gives 31 32 33 00 00, so the shorter number has the smaller key.
    key = 0;
    for (unsigned at = 1; at <= QLRCompteReleves::kNumberLength; ++at) {
        const unsigned char c = at <= length ? numero[at] : 0;
        // A NUL inside the number would look like padding and make two different numbers share a
        // key; bytes from 0x80 up may collate otherwise than by value.
        if (at <= length && (c == 0 || c >= 0x80))
            return false;
        key = key << 8 | c;
    }
    return true;
}

// Maps a double to an integer that sorts alike: positive values get the top bit set, negative ones
// have all bits flipped. So 1.0 (3FF0 and zeros) becomes BFF0 and zeros, -1.0 becomes 400F
// followed by Fs, and -2.0 becomes 3FFF followed by Fs, the smallest of the three.
std::uint64_t AmountKey(double montant) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    // A NaN after every number; -0 and +0 are one amount.
    if (std::isnan(montant))
        return UINT64_MAX;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(montant == 0.0 ? 0.0 : montant);
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

}  // namespace

// Stops at the first number that has no plain key, leaving mKeys partly filled; Sort then ignores
// the keys and compares the items instead. mKeys must already have the list's size.
bool QLRReleveOpSorter::MakeKeys(const CPArray_T<QLRReleveOpItem>& items) {
    for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
        QLRReleveOpItem item;
        items.GetItem(index, item);
        Key& key = mKeys[index - 1];
        std::uint64_t number = 0;
        if (!PlainNumberKey(item.numero, number))
            return false;
        // The number sits above the mode's 16 bits, so it outweighs the mode. Flipping the top bit
        // lets a signed mode sort unsigned: -1 becomes 7FFF, 0 becomes 8000 and 1 becomes 8001.
        key.numberAndMode = number << 16 | (static_cast<std::uint16_t>(item.mode) ^ 0x8000u);
        key.amount = AmountKey(item.montant);
        key.day = static_cast<std::uint32_t>(item.day) ^ 0x80000000u;
        // Zero-based, as Reorder's list is filled from it, while the array itself counts from one.
        key.index = index - 1;
    }
    return true;
}

// One counting pass: counts how often each byte value occurs, turns the counts into first places,
// then deals the keys out into mSpare. Both vectors must have the same size.
template <typename Byte>
void QLRReleveOpSorter::SortOnByte(Byte byte) {
    // Stable: the keys its byte holds equal keep their order.
    std::array<std::uint32_t, 256> starts{};
    for (const Key& key : mKeys)
        ++starts[byte(key)];
    std::uint32_t at = 0;
    // Each count is replaced by the sum of those before it: counts 2, 0, 3 become starts 0, 2, 2.
    for (std::uint32_t& start : starts)
        at += std::exchange(start, at);
    for (const Key& key : mKeys)
        mSpare[starts[byte(key)]++] = key;
    mKeys.swap(mSpare);
}

// Sorts from the least important byte to the most important, relying on each pass being stable.
// Needs at least one key, which Sort's early return ensures.
void QLRReleveOpSorter::SortByBytes() {
    // The bits in which some key differs from the first: a byte where none does orders nothing.
    Key differ;
    const Key& first = mKeys.front();
    for (const Key& key : mKeys) {
        differ.numberAndMode |= key.numberAndMode ^ first.numberAndMode;
        differ.amount |= key.amount ^ first.amount;
        differ.day |= key.day ^ first.day;
    }
    // Visits a field's bytes from the lowest up and skips those that are the same in all keys. Of
    // the twenty bytes covered below, a short list of similar lines may need only a few passes.
    const auto sortOn = [&](auto field, unsigned from, unsigned to) {
        for (unsigned shift = from; shift < to; shift += 8)
            if ((differ.*field >> shift & 0xFF) != 0)
                SortOnByte([field, shift](const Key& key) { return key.*field >> shift & 0xFF; });
    };
    // The mode, the amount, the number, the day: the last sorted on orders first.
    sortOn(&Key::numberAndMode, 0, 16);
    // The amount comes between the mode and the number, although those two share a field: this is
    // why that field is sorted in two parts.
    sortOn(&Key::amount, 0, 64);
    sortOn(&Key::numberAndMode, 16, 64);
    sortOn(&Key::day, 0, 32);
}

// Lines with equal keys can still differ in what the order ignores, such as the time within a day
// or the sign of a zero amount. Their sequence would then depend on the sorting method, so false
// sends Sort to the comparison sort.
bool QLRReleveOpSorter::EqualLinesAlike(const CPArray_T<QLRReleveOpItem>& items) const {
    // Equal keys are lines the order holds equal: only those are read again, side by side.
    for (std::size_t at = 1; at < mKeys.size(); ++at) {
        const Key& before = mKeys[at - 1];
        const Key& key = mKeys[at];
        if (before.day != key.day || before.numberAndMode != key.numberAndMode || before.amount != key.amount)
            continue;
        QLRReleveOpItem a;
        QLRReleveOpItem b;
        items.GetItem(before.index + 1, a);
        items.GetItem(key.index + 1, b);
        if (a.date != b.date || a.day != b.day ||
            std::bit_cast<std::uint64_t>(a.montant) != std::bit_cast<std::uint64_t>(b.montant) || a.mode != b.mode ||
            std::memcmp(a.numero, b.numero, sizeof a.numero) != 0)
            return false;
    }
    return true;
}

void QLRReleveOpSorter::SortByComparison(CPArray_T<QLRReleveOpItem>& items) {
    // The array's own sort on a plain copy: each comparison and each swap is then a direct call.
    const std::uint32_t count = items.GetCount();
    mCopy.resize(count);
    items.CopyItemsTo(mCopy.data());
    QLRReleveOpItem pivot;
    // SortRanges counts positions from one, hence the -1 in each callback. The pivot is a copy,
    // because swaps may move the item it was taken from.
    SortRanges(
        count, [&](std::uint32_t at) { pivot = mCopy[at - 1]; },
        [&](std::uint32_t i) { return CompareReleveOps(pivot, mCopy[i - 1], i, nullptr); },
        [&](std::uint32_t i, std::uint32_t j) {
            if (i != j)
                std::swap(mCopy[i - 1], mCopy[j - 1]);
        });
    items.SetCount(0);
    items.AppendItems(count, mCopy.data());
}

// Tries the byte keys first and falls back to comparing when a number has no plain key or equal
// lines are not identical. The items are untouched until one of the two has settled the order.
void QLRReleveOpSorter::Sort(CPArray_T<QLRReleveOpItem>& items) {
    const std::uint32_t count = items.GetCount();
    if (count < 2)
        return;
    mKeys.resize(count);
    mSpare.resize(count);
    if (!MakeKeys(items)) {
        SortByComparison(items);
        return;
    }
    SortByBytes();
    if (!EqualLinesAlike(items)) {
        SortByComparison(items);
        return;
    }
    mOrder.resize(count);
    // Says for each new place which item goes there.
    for (std::uint32_t at = 0; at < count; ++at)
        mOrder[at] = mKeys[at].index;
    items.Reorder(mOrder);
}

// ---- Table ----

QLRCompteRelevesTable::QLRCompteRelevesTable(QLRCompte& compte, QLRCompteReleves& module)
    : mCompte(compte), mModule(module) {
    // This runs while the module is still constructing its own members: its base part is ready by
    // now, but the members declared after the table are not.
    module.AddListener(this);
    SetBuffer(&mBuffer);
}

QLRCompteRelevesTable::~QLRCompteRelevesTable() = default;

void QLRCompteRelevesTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    QLRUserPreferences* group = mCompte.GetGroupe();
    decimals = group != nullptr ? group->GetDecimales() : 2;
    grouping = group != nullptr && group->GetMilliers();
}

void QLRCompteRelevesTable::PrepareRow(std::int16_t row) {
    mRow = QLRReleveItem();
    // Zero marks a row without a statement, and ComputeCell then answers 0 for its cells. The row
    // is fetched once here for all its columns.
    mRowIndex = mModule.GetReleve(row, mRow) ? row : 0;
    mDevise = mCompte.GetDevise();
}

double QLRCompteRelevesTable::ComputeCell(std::int16_t, std::int16_t column, std::int16_t valueIndex, RGBColor&,
                                          std::uint8_t&, std::uint8_t&) {
    using namespace qlr_releves_column;
    if (valueIndex != 1 || mRowIndex == 0)
        return 0.0;
    double value = 0.0;
    switch (column) {
    case kSoldeInitial:
        value = mRow.soldeInitial;
        break;
    case kSoldeFinal:
        value = mRow.soldeFinal;
        break;
    case kDebit:
        value = mRow.debit;
        break;
    case kCredit:
        value = mRow.credit;
        break;
    case kTotal:
        // The net movement, equal to credit less debit: from 100 to 130 with 20 debited and 50
        // credited gives 30.
        value = mRow.soldeFinal - mRow.soldeInitial;
        break;
    default:
        // Columns past the PDF one belong to the modes shown apart, counted from 1. A mode without
        // lines in the statement leaves the value at 0.
        if (column > kPdf)
            mModule.GetSepareAmount(mRowIndex, static_cast<std::int16_t>(column - kPdf), value);
        else
            return 0.0;
        break;
    }
    return mModule.ConvertAmount(mDevise, 0, value, 0.0);
}

double QLRCompteRelevesTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                           RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = CPTable::GetCellValue(row, column, valueIndex, color, style, justification);
    // Chosen after the base call, so that it follows the final value; zero takes the same colour
    // as a positive amount.
    qlr_module_table::GroupColor(mCompte.GetGroupe(), value < 0.0 ? 1 : 2, color);
    return value;
}

void QLRCompteRelevesTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex,
                                        StringPtr text, RGBColor& color, std::uint8_t& style,
                                        std::uint8_t& justification) {
    using namespace qlr_releves_column;
    // The dates and the PDF mark are text, not amounts, and are written here; the other columns go
    // through the base's number formatting.
    if (column != kDebut && column != kFin && column != kPdf) {
        CPTable::GetCellText(row, column, valueIndex, text, color, style, justification);
        return;
    }
    text[0] = 0;
    QLRReleveItem releve;
    if (valueIndex != 1 || !mModule.GetReleve(row, releve))
        return;
    if (column == kPdf) {
        justification = cp_table_justification::kCentered;
        if (mModule.HasPdf(releve))
            CopyPString(text, CPPString::FromStringList(kAnswerTexts, kPdfYes).GetPtr(), 255);
        return;
    }
    justification = cp_table_justification::kRight;
    DateToPString(column == kDebut ? releve.debut : releve.fin, text);
}

// Gives a new filter for the operations behind a cell, or null when there is none to show. Row and
// column come from the table, so both are checked again here.
void* QLRCompteRelevesTable::GetCellObject(std::int16_t row, std::int16_t column, std::int16_t, bool) {
    using namespace qlr_releves_column;
    QLRReleveItem releve;
    if (!mModule.GetReleve(row, releve))
        return nullptr;
    QLRDetailFilter* filter = nullptr;
    switch (column) {
    case kDebut:
    case kFin:
        Beep();
        return nullptr;
    case kSoldeInitial:
        // The opening balance covers everything up to the day before the statement starts: for one
        // starting on the 5th, operations through the 4th.
        filter = new QLRCompteTresorDetailFilter(mCompte, false, false, kReconciledMask, kBothSidesReleve, 0,
                                                 AddDaysToCPDate(releve.debut, -1), 0);
        break;
    case kSoldeFinal:
        filter = new QLRCompteTresorDetailFilter(mCompte, false, false, kReconciledMask, kBothSidesReleve, 0,
                                                 releve.fin, 0);
        break;
    case kDebit:
    case kCredit:
    case kTotal: {
        const std::uint8_t side = column == kDebit ? kExpenses : column == kCredit ? kIncome : kBothSidesReleve;
        // Limited by dates as well as number, since the same number can occur in more than one
        // statement.
        filter = new QLRCompteReleveDateDetailFilter(mCompte, side, releve.numero, releve.debut, releve.fin, 0);
        break;
    }
    case kPdf:
        // Opening the file is the whole answer to this cell, so no filter follows.
        mModule.OpenPdf(releve);
        return nullptr;
    default: {
        const std::int16_t n = static_cast<std::int16_t>(column - kPdf);
        if (n < 1 || n > mModule.CountSepareModes())
            return nullptr;
        filter = new QLRCompteReleveDateDetailFilter(mCompte, kBothSidesReleve, releve.numero, releve.debut,
                                                     releve.fin, mModule.GetSepareModeId(n));
        break;
    }
    }
    // The result travels as a void pointer, so it has to be exactly a pointer to the base class
    // for the receiver to cast it back.
    return static_cast<QLRDetailFilter*>(filter);
}

void QLRCompteRelevesTable::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // Both notices change how amounts read but not which rows exist, so recomputing the cells is
    // enough.
    if (kind == qlr_module_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mModule) &&
        (number == qlr_module_message::kDeviseChanged || number == qlr_module_message::kShowStatusChanged))
        RecomputeAndBroadcast();
}

// ---- Headers ----

QLRCompteRelevesColumns::QLRCompteRelevesColumns(CPTable& table, QLRCompteReleves& module)
    : CPTableHeader(table, false), mModule(module) {}

std::int32_t QLRCompteRelevesColumns::CountOwnEntries() {
    return qlr_releves_column::kPdf + mModule.CountSepareModes();
}

void QLRCompteRelevesColumns::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    using namespace qlr_releves_column;
    // Titles by column, from the statements' list.
    static constexpr std::int16_t kTitles[] = {0, 2, 3, 4, 8, 5, 6, 7, 9};
    text[0] = 0;
    style = 0;
    if (entry >= kDebut && entry <= kPdf) {
        CopyPString(text, CPPString::FromStringList(kRelevesTexts, kTitles[entry]).GetPtr(), 255);
        if (entry == kSoldeInitial || entry == kSoldeFinal || entry == kTotal)
            style = cp_table_style::kBold;
    } else if (entry > kPdf) {
        mModule.GetSepareModeName(static_cast<std::int16_t>(entry - kPdf), text);
    }
}

bool QLRCompteRelevesColumns::IsDividerEntry(std::int16_t entry) {
    // The line is drawn before the entry.
    return entry == 3 || entry == 5 || entry == 7 || entry == 9;
}

QLRCompteRelevesRows::QLRCompteRelevesRows(CPTable& table, QLRCompteReleves& module)
    : CPTableHeader(table, true), mModule(module) {}

std::int32_t QLRCompteRelevesRows::CountOwnEntries() {
    // Row entries and statement indexes are the same numbers, and counting them brings the
    // statements up to date first.
    return mModule.CountReleves();
}

void QLRCompteRelevesRows::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    QLRReleveItem releve;
    text[0] = 0;
    if (mModule.GetReleve(entry, releve))
        CopyPString(text, releve.numero, 255);
    style = cp_table_style::kBold;
}

// ---- Module ----

QLRCompteReleves::QLRCompteReleves(QLRCompte& compte, bool main)
    : QLRCompteModule(compte, kModuleID),
      mSeparesModes(compte.GetModesSet()),
      mMain(main),
      mTable(compte, *this),
      mCorner(mTable),
      mColumns(mTable, *this),
      mRows(mTable, *this) {
    // Each rebuild empties the operations' items and takes them all again.
    mItems.SetKeepsStorageWhenEmptied(true);
    compte.GetRelevesPrefs(mPrefs);
    mSeparesModes.AddListener(this);
    // Just the main instance takes the account's slot and, when destroyed, writes the preferences
    // back; another one starts from the same preferences but leaves the account's as they are.
    if (mMain)
        compte.SetModuleSlot(QLRCompte::ModuleSlot::kReleves, this);
}

QLRCompteReleves::~QLRCompteReleves() {
    // The view and the modes' set hold this module as a listener, and a notice after its
    // destruction would reach a dead object.
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mSeparesModes.RemoveListener(this);
    if (mMain) {
        GetCompte().SetRelevesPrefs(mPrefs);
        if (GetCompte().GetModuleSlot(QLRCompte::ModuleSlot::kReleves) == this)
            GetCompte().SetModuleSlot(QLRCompte::ModuleSlot::kReleves, nullptr);
    }
}

void QLRCompteReleves::Open(CPWindow* window) {
    qlr_module_table::AttachToWindow(*this, window, kRelevesWindowTitle);
    Rebuild();
}

void QLRCompteReleves::Reset() {
    mItems.RemoveAll();
    // The emptied list has no day keys to correct, so it can take on the present zone at once.
    mItemsZone = platform::TimeZoneGeneration();
    mOutOfDate = true;
    QLRCompteModule::Reset();
}

void QLRCompteReleves::Rebuild() {
    Reset();
    // Every operation appended, then one sort: inserting each in order would move the array each time.
    mFeeding = true;
    CPDayKeyMemo days;
    // Points to a local, so it has to be cleared on both ways out.
    mFeedingDays = &days;
    // Room for every operation at once: the array would otherwise grow a few items at a time.
    mItems.Reserve(GetCompte().CountOperations());
    try {
        QLRCompteModule::Rebuild();
    } catch (...) {
        mFeeding = false;
        mFeedingDays = nullptr;
        // Even a broken-off rebuild leaves a sorted list of what it took, since later additions
        // and removals search it.
        mSorter.Sort(mItems);
        throw;
    }
    mFeeding = false;
    mFeedingDays = nullptr;
    // Sorted before the header is told, because counting the rows groups the list into statements.
    mSorter.Sort(mItems);
    mTable.HeaderChanged(&mRows);
}

// At least 1 after a build, as an account without reconciled operations still gets a placeholder
// statement.
std::int16_t QLRCompteReleves::CountReleves() {
    BuildReleves();
    return static_cast<std::int16_t>(mReleves.GetCount());
}

// Leaves item untouched and answers false for an index outside 1 to the count; the table headers
// and cells depend on that.
bool QLRCompteReleves::GetReleve(std::int16_t index, QLRReleveItem& item) {
    BuildReleves();
    if (index < 1 || static_cast<std::uint32_t>(index) > mReleves.GetCount())
        return false;
    mReleves.GetItem(static_cast<std::uint32_t>(index), item);
    return true;
}

std::int16_t QLRCompteReleves::CountSepareModes() {
    return static_cast<std::int16_t>(mSeparesModes.CountResources());
}

void QLRCompteReleves::GetSepareModeName(std::int16_t n, StringPtr name) {
    name[0] = 0;
    if (n >= 1 && n <= CountSepareModes())
        mSeparesModes.GetNameAt(n, name);
}

std::int16_t QLRCompteReleves::GetSepareModeId(std::int16_t n) {
    // Zero means no mode, both here and in an operation's line, so a column out of range finds no
    // sum.
    return n >= 1 && n <= CountSepareModes() ? mSeparesModes.GetIDAt(n, true) : 0;
}

bool QLRCompteReleves::GetSepareAmount(std::int16_t releve, std::int16_t n, double& amount) {
    amount = 0.0;
    // The sums are made together with the statements, and their statement index is valid only for
    // the current build.
    BuildReleves();
    QLRReleveSepareItem key;
    key.releve = static_cast<std::uint32_t>(releve);
    key.mode = static_cast<std::uint16_t>(GetSepareModeId(n));
    std::uint32_t index = 0;
    bool found = false;
    if (key.mode == 0 || !mSepares.BinarySearch(key, nullptr, &CompareSepares, index, found) || !found)
        return false;
    QLRReleveSepareItem item;
    mSepares.GetItem(index, item);
    amount = item.montant;
    return true;
}

// Day keys depend on the local time zone. After a change, an operation would get another key than
// its stored item and a search would miss it, so all keys are remade and sorted before the list is
// used.
void QLRCompteReleves::FollowTimeZone() {
    const std::uint64_t zone = platform::TimeZoneGeneration();
    if (zone == mItemsZone)
        return;
    mItemsZone = zone;
    // The memo still holds days worked out in the former zone.
    if (mFeedingDays != nullptr)
        *mFeedingDays = CPDayKeyMemo();
    for (std::uint32_t index = 1; index <= mItems.GetCount(); ++index) {
        QLRReleveOpItem item;
        mItems.GetItem(index, item);
        item.day = static_cast<std::int32_t>(CPDateSortKey(item.date, false));
        mItems.SetItem(index, item);
    }
    mSorter.Sort(mItems);
    mOutOfDate = true;
}

void QLRCompteReleves::AddReleveOperation(const Operation& operation) {
    FollowTimeZone();
    if (mFeeding)
        mItems.AddItem(ReleveOpFrom(operation, mFeedingDays));
    else
        mItems.InsertSorted(ReleveOpFrom(operation), nullptr, &CompareReleveOps);
    mOutOfDate = true;
}

void QLRCompteReleves::RemoveReleveOperation(const Operation& operation) {
    FollowTimeZone();
    std::uint32_t index = 0;
    bool found = false;
    // Items carry no link to their operation, so the removal is by value: of two lines that
    // compare equal, either may go. An item that is not found changes nothing.
    if (mItems.BinarySearch(ReleveOpFrom(operation), nullptr, &CompareReleveOps, index, found) && found) {
        mItems.RemoveItemAt(index);
        mOutOfDate = true;
    }
}

void QLRCompteReleves::OperationAdded(std::uint32_t position, const Operation& operation) {
    if (CountsInReleves(operation))
        AddReleveOperation(operation);
    QLRCompteModule::OperationAdded(position, operation);
}

void QLRCompteReleves::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    // The former line must go before the current one comes, since the two differ when the date,
    // number, amount or mode was edited.
    if (CountsInReleves(former))
        RemoveReleveOperation(former);
    if (CountsInReleves(current))
        AddReleveOperation(current);
    QLRCompteModule::OperationChanged(position, former, current);
}

void QLRCompteReleves::OperationDeleted(std::uint32_t position, const Operation& operation) {
    if (CountsInReleves(operation))
        RemoveReleveOperation(operation);
    QLRCompteModule::OperationDeleted(position, operation);
}

// Groups the sorted list in one pass, if anything changed since the last. Starting from 100, lines
// of -20 and 50 under "001" and then -10 under "002" give one statement from 100 to 130 and a
// second from 130 to 120.
void QLRCompteReleves::BuildReleves() {
    FollowTimeZone();
    if (!mOutOfDate)
        return;
    mReleves.RemoveAll();
    mSepares.RemoveAll();
    MontantSet initial;
    GetCompte().GetReport(initial);
    double balance = initial.pointe;
    if (mItems.GetCount() == 0) {
        QLRReleveItem none;
        // The placeholder shows the opening balance at both ends; its text is cut to the length of
        // a number.
        CopyPString(none.numero, CPPString::FromStringList(kRelevesTexts, kNoReleve).GetPtr(), QLRCompteReleves::kNumberLength);
        none.soldeInitial = none.soldeFinal = balance;
        mReleves.AddItem(none);
        mOutOfDate = false;
        return;
    }
    QLRReleveItem current;
    bool started = false;
    // Whether a mode is shown apart, asked once per mode: the lines share a few.
    std::unordered_map<std::int16_t, bool> apart;
    for (std::uint32_t index = 1; index <= mItems.GetCount(); ++index) {
        QLRReleveOpItem item;
        mItems.GetItem(index, item);
        const double m = item.montant;
        // A statement's lines mostly carry its number in the same bytes: no collation then.
        if (started && (std::memcmp(current.numero, item.numero, sizeof item.numero) == 0 ||
                        EqualPStrings(current.numero, item.numero, true))) {
            // The lines come in order of day, so the latest one read carries the statement's last
            // day.
            current.fin = item.date;
            current.soldeFinal += m;
            if (m < 0.0)
                current.debit += -m;
            if (m > 0.0)
                current.credit += m;
            ++current.nombre;
        } else {
            if (started) {
                mReleves.AddItem(current);
                // The next statement opens where this one closed. A change of number between
                // neighbouring lines starts a new statement, even if that number already occurred
                // earlier in the list.
                balance = current.soldeFinal;
            }
            started = true;
            current = QLRReleveItem();
            CopyPString(current.numero, item.numero, QLRCompteReleves::kNumberLength);
            current.debut = current.fin = item.date;
            current.soldeInitial = balance;
            current.soldeFinal = balance + m;
            current.debit = m < 0.0 ? -m : 0.0;
            current.credit = m > 0.0 ? m : 0.0;
            current.nombre = 1;
        }
        bool shownApart = false;
        if (item.mode != 0) {
            // Inserts false at first and asks the set just when the mode is new to this build.
            const auto [known, added] = apart.try_emplace(item.mode, false);
            if (added)
                known->second = mSeparesModes.Exists(item.mode);
            shownApart = known->second;
        }
        if (shownApart) {
            QLRReleveSepareItem separe;
            // The open statement is not in mReleves yet, so its index is one past the count: with
            // none stored, 1, the index GetReleve will later know it by.
            separe.releve = mReleves.GetCount() + 1;
            separe.mode = static_cast<std::uint16_t>(item.mode);
            separe.montant = m;
            std::uint32_t at = 0;
            bool found = false;
            // One sum is kept for each pair of statement and mode; further lines of the same pair
            // add to it.
            if (mSepares.BinarySearch(separe, nullptr, &CompareSepares, at, found) && found) {
                QLRReleveSepareItem kept;
                mSepares.GetItem(at, kept);
                kept.montant += m;
                mSepares.SetItem(at, kept);
            } else {
                mSepares.InsertSorted(separe, nullptr, &CompareSepares);
            }
        }
    }
    // The loop stores a statement when the next begins, which leaves the last one. There is one
    // for certain, as the empty list returned earlier.
    mReleves.AddItem(current);
    mOutOfDate = false;
}

// ---- PDF files ----

bool QLRCompteReleves::GetPdfFile(const QLRReleveItem& item, CPFileSpec& file) {
    CPFileSpec folder;
    if (!GetCompte().GetPdfStatementsFolder(folder, false))
        return false;
    // The file follows from the number alone, so statements with the same number share one PDF.
    return GetCompte().GetPdfStatementFileSpec(item.numero, file) && FileSpecIsFile(file);
}

bool QLRCompteReleves::HasPdf(const QLRReleveItem& item) {
    CPFileSpec file;
    return GetPdfFile(item, file);
}

bool QLRCompteReleves::AttachPdf(const QLRReleveItem& item, const CPFileSpec& source) {
    CPFileSpec folder;
    CPFileSpec file;
    if (!GetCompte().GetPdfStatementsFolder(folder, true) || !GetCompte().GetPdfStatementFileSpec(item.numero, file))
        return false;
    // The PDF mark is looked up when its cell is read, so the view has to be drawn again to show
    // the new state.
    if (mTableView != nullptr)
        mTableView->Invalidate();
    // The chosen file is copied under the name the statement's number gives, whatever its own name
    // was.
    return CopyFileSpecToFolder(source, folder, GetFileSpecName(file, true).GetPtr());
}

void QLRCompteReleves::OpenPdf(const QLRReleveItem& item) {
    CPFileSpec file;
    if (GetPdfFile(item, file))
        OpenFileSpec(file);
}

void QLRCompteReleves::RevealPdf(const QLRReleveItem& item) {
    CPFileSpec file;
    if (GetPdfFile(item, file))
        RevealFileSpec(file);
}

bool QLRCompteReleves::RenamePdf(const QLRReleveItem& item, ConstStringPtr numero) {
    CPFileSpec file;
    CPFileSpec target;
    if (!GetPdfFile(item, file) || !GetCompte().GetPdfStatementFileSpec(numero, target))
        return false;
    // An existing file of the new name stays as it is.
    if (FileSpecIsFile(target))
        return false;
    return RenameFileSpec(file, GetFileSpecName(target, true).GetPtr());
}

void QLRCompteReleves::DeletePdf(const QLRReleveItem& item) {
    CPFileSpec file;
    if (!GetPdfFile(item, file))
        return;
    if (mTableView != nullptr)
        mTableView->Invalidate();
    DeleteFileSpec(file);
}

void QLRCompteReleves::OpenPdfFolder() {
    CPFileSpec folder;
    if (GetCompte().GetPdfStatementsFolder(folder, true))
        OpenFolderSpec(folder);
}

// ---- Selection and commands ----

void QLRCompteReleves::SetTableView(QLRTableView* view) {
    // The former view is left before the new one is followed, so its selection notices no longer
    // arrive. Null detaches the module.
    if (mTableView != nullptr)
        mTableView->RemoveListener(this);
    mTableView = view;
    if (view != nullptr)
        view->AddListener(this);
}

bool QLRCompteReleves::GetSelectedReleve(QLRReleveItem& item) {
    std::int16_t row = 0;
    return qlr_module_table::SelectedTableRow(mTableView, row) && GetReleve(row, item);
}

OSType QLRCompteReleves::GetChosenDevise() {
    return qlr_analysis::SelectedDevise(GetGroup(), GetDevisesPopUp());
}

void QLRCompteReleves::UpdateDevisesPopUp() {
    qlr_analysis::UpdateDevisePopup(GetGroup(), GetDevisesPopUp(), GetDevise());
}

std::int16_t QLRCompteReleves::GetPdfPopUpChoice() {
    CPPopUpButton* popup = GetPdfPopUp();
    if (popup == nullptr)
        return 0;
    const std::int32_t choice = popup->GetValue();
    // Put back so that the button acts as a menu: the choice is consumed by reading it.
    popup->SetValue(0);
    return static_cast<std::int16_t>(choice);
}

void QLRCompteReleves::DoPdfPopUp() {
    switch (GetPdfPopUpChoice()) {
    case 1:
        ChoosePdf();
        break;
    case 2:
        RevealSelectedPdf();
        break;
    case 3:
        OpenSelectedPdf();
        break;
    case 4:
        DeleteSelectedPdf();
        break;
    default:
        break;
    }
}

void QLRCompteReleves::ChoosePdf() {
    QLRReleveItem item;
    // The statement is copied before the file dialog opens, so the chosen file goes to it even if
    // the selection has changed since.
    if (!GetSelectedReleve(item))
        return;
    CPFileSpec chosen;
    const OSType types[] = {kPdfFileType};
    if (ChooseFileToSelect(nullptr, nullptr, types, 1, chosen))
        AttachPdf(item, chosen);
}

void QLRCompteReleves::RevealSelectedPdf() {
    QLRReleveItem item;
    if (GetSelectedReleve(item))
        RevealPdf(item);
}

void QLRCompteReleves::OpenSelectedPdf() {
    QLRReleveItem item;
    if (GetSelectedReleve(item))
        OpenPdf(item);
}

void QLRCompteReleves::DeleteSelectedPdf() {
    QLRReleveItem item;
    if (GetSelectedReleve(item))
        DeletePdf(item);
}

void QLRCompteReleves::EditModes() {
    GetCompte().SetPrefsTab(7);
    GetCompte().OpenPrefsDialog(0);
}

void QLRCompteReleves::RenameReleve() {
    QLRReleveItem item;
    if (!GetSelectedReleve(item))
        return;
    Str255 answer{};
    CopyPString(answer, item.numero, 255);
    if (!AskTextRes(kRelevePrompts, kRenamePrompt, answer))
        return;
    // Shortening a Pascal string takes no more than lowering its length byte.
    if (answer[0] > kNumberLength)
        answer[0] = kNumberLength;
    PostAction(new QLRCompteRelevesSetAction(GetCompte(), *this, item, answer));
}

void QLRCompteReleves::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                    bool& acrossFirst) {
    qlr_analysis::CountPrintPages(mTableView, pageRect, across, down, acrossFirst);
}

void QLRCompteReleves::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    qlr_analysis::PrintTablePage(*this, mTableView, document, page, env, pageRect, name);
}

void QLRCompteReleves::SetDevise(OSType code) {
    // Stored before the base is told, so that whatever this sets off already gets the new currency
    // from GetDevise.
    mPrefs.devise = code;
    QLRModule::SetDevise(code);
    UpdateDevisesPopUp();
}

OSType QLRCompteReleves::GetDevise() {
    // Zero means that no currency was chosen here, and the account's own applies.
    return mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise();
}

bool QLRCompteReleves::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_releves_command;
    QLRReleveItem item;
    switch (command) {
    case kRename:
    case kPdfPopUp:
    case kAttachPdf:
        enabled = GetSelectedReleve(item);
        return true;
    case kRevealPdf:
    case kOpenPdf:
    case kDeletePdf:
        // Checks for the file itself each time, so the commands follow files added or removed
        // outside the program.
        enabled = GetSelectedReleve(item) && HasPdf(item);
        return true;
    case kModes:
    case kPdfFolder:
    case kDevise:
        enabled = true;
        return true;
    case kReleves:
        enabled = true;
        marked = false;
        return true;
    default:
        break;
    }
    // The table view is asked before the base, so its own commands work while the module answers
    // for it.
    if (mTableView != nullptr && mTableView->ValidateCommand(command, enabled, marked))
        return true;
    return QLRCompteModule::ValidateCommand(command, enabled, marked);
}

bool QLRCompteReleves::ProcessCommand(std::int32_t command) {
    using namespace qlr_releves_command;
    switch (command) {
    case kRename:
        RenameReleve();
        return true;
    case kModes:
        // Goes on along the chain: the pane may answer it too.
        EditModes();
        return false;
    case kPdfPopUp:
        DoPdfPopUp();
        return true;
    case kAttachPdf:
        ChoosePdf();
        return true;
    case kRevealPdf:
        RevealSelectedPdf();
        return true;
    case kOpenPdf:
        OpenSelectedPdf();
        return true;
    case kDeletePdf:
        DeleteSelectedPdf();
        return true;
    case kPdfFolder:
        OpenPdfFolder();
        return true;
    case kDevise:
        SetDevise(GetChosenDevise());
        return true;
    case kReleves:
        return false;
    default:
        break;
    }
    if (mTableView != nullptr && mTableView->ProcessCommand(command))
        return true;
    return QLRCompteModule::ProcessCommand(command);
}

void QLRCompteReleves::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged &&
        mTableView != nullptr && &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        // Handled completely here: the base does not see the view's selection notices.
        TableSelectionChanged();
        return;
    }
    if (kind == cp_rsrc_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&mSeparesModes)) {
        using namespace cp_rsrc_message;
        if (number == kAllChanged || number == kEndChanges || number == kAdded || number == kRemoved) {
            // The columns' count may change: the view lays itself out again.
            mOutOfDate = true;
            mTable.HeaderChanged(&mColumns);
        } else if (number == kWritten || number == kRenamed || number == kMoved || number == kSorted) {
            // Names or positions changed but the set of modes did not. The sums are kept by mode
            // id, so they stay valid and the headings alone are refreshed.
            mTable.HeaderEntriesChanged(&mColumns);
        }
        return;
    }
    // The base goes first, so that the operation hooks it may call have updated the list before
    // the rows are counted again below.
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
    if (kind == qlr_compte_message::kKind && &broadcaster == static_cast<CPBroadcaster*>(&GetCompte())) {
        if (number >= qlr_compte_message::kOperationAdded && number <= qlr_compte_message::kOperationDeleted) {
            // A statement may come or go.
            mTable.HeaderChanged(&mRows);
        } else if (number == qlr_compte_message::kReportsChanged) {
            // The account's opening figures start the chain of balances, so all statements are
            // built again, while their number stays the same.
            mOutOfDate = true;
            mTable.RecomputeAndBroadcast();
        }
    }
}

// ---- Renaming ----

QLRCompteRelevesSetAction::QLRCompteRelevesSetAction(QLRCompte& compte, QLRCompteReleves& module,
                                                     const QLRReleveItem& releve, ConstStringPtr numero)
    : QLRCompteAction(kUndoRenameTexts, 2, kUndoRenameTexts, 1, compte), mModule(module), mReleve(releve) {
    // From here mReleve carries the number in force and mOther the one to change to; SwapNumbers
    // exchanges them with each doing, undoing and redoing.
    SetNumber(mOther, numero);
}

void QLRCompteRelevesSetAction::SwapNumbers() {
    // The PDF is renamed while mReleve still has the number its file is named by; after the
    // exchange it would be looked for under the new one. From "001" to "002" this moves the first
    // file, and the next call moves it back.
    if (mModule.HasPdf(mReleve))
        mModule.RenamePdf(mReleve, mOther);
    unsigned char kept[6]{};
    std::memcpy(kept, mReleve.numero, sizeof kept);
    std::memcpy(mReleve.numero, mOther, sizeof kept);
    std::memcpy(mOther, kept, sizeof kept);
}

bool QLRCompteRelevesSetAction::Do() {
    QLRCompte& compte = GetCompte();
    QLRCompte::ChangesGuard batch(compte);
    struct Renamed {
        std::uint32_t position;
        Operation former;
        Operation current;
    };
    // Collected first and changed afterwards, so the walk through the account never passes over
    // operations already renamed.
    std::vector<Renamed> renamed;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        // The number alone is not enough: another statement may bear it at other dates, and the
        // range keeps its operations out.
        if (operation.status != 2 || !EqualPStrings(operation.releve, mReleve.numero, true) ||
            CompareCPDates(operation.datePointe, mReleve.debut, false) < 0 ||
            CompareCPDates(operation.datePointe, mReleve.fin, false) > 0)
            continue;
        Renamed item{position, operation, operation};
        CopyPString(item.current.releve, mOther, QLRCompteReleves::kNumberLength);
        renamed.push_back(item);
    }
    // With nothing to rename the action fails before the numbers or the PDF are touched.
    if (renamed.empty())
        return false;
    // One locked operation refuses the whole renaming, before anything changed.
    for (const Renamed& item : renamed) {
        if (!CanChangeOperation(item.former, item.current, true))
            return false;
    }
    for (const Renamed& item : renamed)
        ChangeOperation(item.position, item.current, false);
    SwapNumbers();
    return true;
}

bool QLRCompteRelevesSetAction::Undo() {
    QLRCompte::ChangesGuard batch(GetCompte());
    // Exchanged once more, so mReleve again names the statement as it was before Do.
    SwapNumbers();
    return QLRCompteAction::Undo();
}

bool QLRCompteRelevesSetAction::Redo() {
    QLRCompte::ChangesGuard batch(GetCompte());
    const bool done = QLRCompteAction::Redo();
    // The base puts the new numbers back on the operations first; the exchange then brings the PDF
    // and mReleve in line, in the same order as in Do.
    SwapNumbers();
    return done;
}
