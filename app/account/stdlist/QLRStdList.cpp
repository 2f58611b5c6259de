/*
 * Sorts the rows of an operation list and shows them in a list view. A new sort goes through
 * SetOperationsSort, which stores the two keys, reorders the rows and broadcasts; the view listens
 * to its owner and redraws on that message. The view keeps no rows of its own: it reaches the
 * owner through the header and looks rows up by line, so whoever changes the rows directly must
 * call Refresh.
 */
#include "app/account/stdlist/QLRStdList.h"

#include "app/account/actions/QLRCompteEditActions.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "model/records/ListKeys.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

constexpr std::int16_t kStdRowMargin = 5;

}  // namespace

void QLRStdListOwner::GetOperationsSort(std::int16_t& key1, std::uint8_t& ascending1, std::int16_t& key2,
                                        std::uint8_t& ascending2) const {
    key1 = mKey1;
    ascending1 = mAscending1;
    key2 = mKey2;
    ascending2 = mAscending2;
}

// The rows are sorted before the broadcast because listeners read them as soon as the message
// arrives.
void QLRStdListOwner::SetOperationsSort(std::int16_t key1, std::uint8_t ascending1, std::int16_t key2,
                                        std::uint8_t ascending2) {
    mKey1 = key1;
    mAscending1 = ascending1;
    mKey2 = key2;
    mAscending2 = ascending2;
    SortRows();
    BroadcastMessage(kMessageKind, kSortChanged, nullptr);
}

// Reads both operations from their accounts on each call, so both rows need a non-null compte.
// SortRows uses the other overload with operations it has already read.
int QLRStdListOwner::Compare(const QLRStdListData& a, const QLRStdListData& b) {
    Operation first;
    Operation second;
    a.compte->GetOperation(a.operationID, first);
    b.compte->GetOperation(b.operationID, second);
    return Compare(a, first, b, second);
}

int QLRStdListOwner::Compare(const QLRStdListData& a, const Operation& first, const QLRStdListData& b,
                             const Operation& second) {
    // The second key counts only when the first one ties. A zero direction flips the sign: a
    // result of 1 on a descending key comes back as -1.
    for (const auto& [key, ascending] : {std::pair{mKey1, mAscending1}, std::pair{mKey2, mAscending2}}) {
        const int result = CompareOperations(*a.compte, first, *b.compte, second, key);
        if (result != 0)
            return ascending != 0 ? result : -result;
    }
    return 0;
}

// Each row's operation is read once: compared as they were read, 30,000 rows read some 900,000
// operations from the account.
void QLRStdListOwner::SortRows() {
    std::vector<Operation> operations(mRows.size());
    for (std::size_t n = 0; n < mRows.size(); ++n)
        mRows[n].compte->GetOperation(mRows[n].operationID, operations[n]);
    // Indices are sorted instead of rows so that each row stays matched with its entry in
    // operations. An order of 2, 0, 1 puts the third row first.
    std::vector<std::size_t> order(mRows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability keeps tied rows in the order they had before this call, so an earlier sort shows
    // through among equals.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Compare(mRows[a], operations[a], mRows[b], operations[b]) < 0;
    });
    std::vector<QLRStdListData> sorted;
    sorted.reserve(mRows.size());
    for (const std::size_t n : order)
        sorted.push_back(mRows[n]);
    mRows = std::move(sorted);
}

// The split line's number is not compared, so for a kSousOperation row this gives the first one of
// that operation.
std::uint32_t QLRStdListOwner::FindRow(std::uint8_t kind, const QLRCompte* compte, std::uint32_t operationID) const {
    const auto found = std::find_if(mRows.begin(), mRows.end(), [&](const QLRStdListData& row) {
        return row.kind == kind && row.compte == compte && row.operationID == operationID;
    });
    return found == mRows.end() ? 0 : static_cast<std::uint32_t>(found - mRows.begin() + 1);
}

QLRStdListHeaderView::QLRStdListHeaderView(QLRStdListHeader& header, CPPaneContainer* window,
                                           CPPaneContainer* parent, std::uint32_t id, const PaneRect& frame,
                                           std::uint32_t resizeFlags)
    : CPListHeaderView(&header, window, parent, id, frame, resizeFlags), mHeader(header) {}

QLRStdListView::QLRStdListView(CPPaneContainer* parent, QLRStdListHeader& header, std::int32_t width,
                               std::int32_t height)
    : QLRStdListView(nullptr, parent, header, 1, 0, 0, width, height, 0) {}

QLRStdListView::QLRStdListView(CPPaneContainer* window, CPPaneContainer* parent, QLRStdListHeader& header,
                               std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height, std::uint32_t resizeFlags)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizeFlags, &header), mHeader(header) {
    // The header and its owner must exist before the view, and the header must outlive it, since
    // the destructor writes to it. Refresh comes last to show rows the owner already holds.
    header.SetListView(this);
    header.GetOwner().AddListener(this);
    Refresh();
}

QLRStdListView::~QLRStdListView() {
    mHeader.SetListView(nullptr);
}

bool QLRStdListView::GetRowData(std::int32_t line, QLRStdListData& row) const {
    const std::vector<QLRStdListData>& rows = mHeader.GetOwner().GetRows();
    if (line < 1 || line > static_cast<std::int32_t>(rows.size()))
        return false;
    row = rows[static_cast<std::size_t>(line - 1)];
    return true;
}

// Compares all four fields, including the split line's number, unlike the owner's FindRow.
bool QLRStdListView::FindRow(const QLRStdListData& row, std::int32_t& line) const {
    const std::vector<QLRStdListData>& rows = mHeader.GetOwner().GetRows();
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end())
        return false;
    line = static_cast<std::int32_t>(found - rows.begin() + 1);
    return true;
}

// A new sort leaves the count as it was, so setting the count is not enough: the lines are redrawn
// as well.
void QLRStdListView::Refresh() {
    SetLineCount(static_cast<std::int32_t>(mHeader.GetOwner().GetRows().size()));
    RefreshAllLines();
}

void QLRStdListView::SetListFont(ConstStringPtr name, std::int16_t size) {
    CopyPString(mFontName, name, 255);
    mFontSize = size;
    mHeader.SetListFont(name, size);
    SetLineHeight(static_cast<std::int16_t>(size + kStdRowMargin));
}

// Goes through the virtual SetListFont, so the header and the line height follow, and an override
// sees size changes too.
void QLRStdListView::SetListFontSize(std::int16_t size) {
    SetListFont(mFontName, size);
}

// False when either line is outside the rows, even if both numbers are equal.
bool QLRStdListView::SameRow(std::int32_t a, std::int32_t b) {
    QLRStdListData first;
    QLRStdListData second;
    return GetRowData(a, first) && GetRowData(b, second) && first == second;
}

void QLRStdListView::PrepareLineDrawing(CPGraphicEnv* env, std::int32_t) {
    env->Reset();
    env->SetTextAttributes(mHeader.GetListFont(0), mHeader.GetListFontSize(mFontSize), 0, 1);
}

bool QLRStdListView::HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) {
    QLRStdListData row;
    // Single clicks, and double clicks on a line without a row, keep the framework's behaviour.
    if (!doubleClick || !GetRowData(line, row))
        return CPListWithHeaderView::HandleClick(line, point, doubleClick, modifiers);
    // A row without an account has nothing to edit, but its double click still counts as handled.
    if (row.compte == nullptr)
        return true;
    if (row.kind == QLRStdListData::kOperation)
        GetOwner().PostRowAction(new QLRCompteEditOperationAction(*row.compte, row.operationID, 0));
    else if (row.kind == QLRStdListData::kSousOperation)
        GetOwner().PostRowAction(new QLRCompteEditSsOperationAction(*row.compte, row.operationID, row.sousOperationID));
    return true;
}

void QLRStdListView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                     void* parameter) {
    // The kind is tested along with the number because 1 may mean something else under another
    // kind.
    if (kind == QLRStdListOwner::kMessageKind && number == QLRStdListOwner::kSortChanged) {
        Refresh();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, kind, number, parameter);
}

QLRStdListDisplayView::QLRStdListDisplayView(QLRStdListOwner& owner, QLRStdListView* listView, std::uint32_t id)
    : CPListWithHeaderDisplayView(listView, id), mOwner(owner) {}
