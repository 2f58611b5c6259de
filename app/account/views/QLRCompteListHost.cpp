/*
 * Holds unowned pointers to the views of one operation list and passes on opening, panel
 * placement, redraws and selection; only the column header is owned here. Any view may be null, so
 * calls on one are guarded by a test. Rows count from 1 and the list view's lines from 0, and
 * GetSelectedRows and SelectRow convert between them.
 */
#include "app/account/views/QLRCompteListHost.h"

#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"

QLRCompteListHost::QLRCompteListHost(QLRCompteList& list) : mList(list) {}

// This body runs before mHeader is destroyed, so the views are told while the header still exists.
QLRCompteListHost::~QLRCompteListHost() {
    if (mListView != nullptr)
        mListView->ListGone();
    if (mDisplayView != nullptr)
        mDisplayView->ListGone();
    if (mSoldesView != nullptr)
        mSoldesView->ListGone();
    if (mTotauxView != nullptr)
        mTotauxView->ListGone();
    if (mBottomView != nullptr)
        mBottomView->ListGone();
}

QLRCompteListHeader& QLRCompteListHost::GetHeader() {
    if (!mHeader)
        mHeader = std::make_unique<QLRCompteListHeader>(mList);
    return *mHeader;
}

// Panels are hidden here but not shown, so the views must have been laid out with both visible.
void QLRCompteListHost::Open(CPBroadcastArray& rows, bool soldesShown, bool totauxShown) {
    if (mListView != nullptr)
        mListView->OpenOn(rows);
    if (mSoldesView != nullptr && !soldesShown)
        PlaceSoldes(false);
    if (mTotauxView != nullptr && !totauxShown)
        PlaceTotaux(false);
}

// The move is relative and the current visibility is not tested, so each call must be a real
// change. With a panel 50 high, showing it moves the list view down 49 and shortens it by 49,
// which keeps its bottom edge in place.
void QLRCompteListHost::PlaceSoldes(bool shown) {
    if (mSoldesView == nullptr)
        return;
    const std::int16_t room = static_cast<std::int16_t>(mSoldesView->GetHeight() - 1);
    const std::int16_t step = shown ? room : static_cast<std::int16_t>(-room);
    mSoldesView->SetVisible(shown);
    if (mListView != nullptr) {
        mListView->MoveBy(0, step, true);
        mListView->ResizeBy(0, -step, true);
    }
}

void QLRCompteListHost::PlaceTotaux(bool shown) {
    if (mTotauxView == nullptr)
        return;
    const std::int16_t room = mTotauxView->GetHeight();
    mTotauxView->SetVisible(shown);
    if (mListView != nullptr)
        mListView->ResizeBy(0, shown ? -room : room, true);
}

void QLRCompteListHost::ViewsChanged() {
    if (mSoldesView != nullptr)
        mSoldesView->ListChanged();
    if (mTotauxView != nullptr)
        mTotauxView->ListChanged();
    if (mBottomView != nullptr)
        mBottomView->ListChanged();
    if (mListView != nullptr)
        mListView->ListChanged();
}

std::vector<std::uint32_t> QLRCompteListHost::GetSelectedRows() {
    std::vector<std::uint32_t> rows;
    if (mListView == nullptr)
        return rows;
    CPLineArray lines;
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        rows.push_back(static_cast<std::uint32_t>(line + 1));
    }
    return rows;
}

void QLRCompteListHost::SelectLines(const CPArray_T<long>& lines) {
    if (mListView == nullptr)
        return;
    mListView->SetSelectedLines(lines);
    mListView->ShowSelection();
}

void QLRCompteListHost::SelectRow(std::uint32_t row) {
    if (mListView == nullptr)
        return;
    const auto line = static_cast<std::int32_t>(row - 1);
    mListView->SelectOneLine(line);
    mListView->ScrollTo(line);
}
