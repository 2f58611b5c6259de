#pragma once
// The five views of an account's operation list, as a host (the list's pane, a test window)
// made them: the balances panel at the top, the list view with its column header and corner
// button, the totals panel below it and the bottom bar. Each view registers itself here when made
// and leaves when it goes; any may be missing. The host places them as the panels come and go,
// tells them when what they show changed, and answers for the list view's selection.

#include "framework/foundation/core/CPArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPBroadcastArray;
class QLRCompteList;
class QLRCompteListBottomView;
class QLRCompteListDisplayView;
class QLRCompteListHeader;
class QLRCompteListSoldesView;
class QLRCompteListTotauxView;
class QLRCompteListView;

class QLRCompteListHost {
public:
    explicit QLRCompteListHost(QLRCompteList& list);
    // Views the host keeps longer stop asking: the list and its header go.
    ~QLRCompteListHost();
    QLRCompteListHost(const QLRCompteListHost&) = delete;
    QLRCompteListHost& operator=(const QLRCompteListHost&) = delete;

    void SetSoldesView(QLRCompteListSoldesView* view) { mSoldesView = view; }
    void SetListView(QLRCompteListView* view) { mListView = view; }
    void SetDisplayView(QLRCompteListDisplayView* view) { mDisplayView = view; }
    void SetTotauxView(QLRCompteListTotauxView* view) { mTotauxView = view; }
    void SetBottomView(QLRCompteListBottomView* view) { mBottomView = view; }
    QLRCompteListSoldesView* GetSoldesView() const { return mSoldesView; }
    QLRCompteListView* GetListView() const { return mListView; }
    QLRCompteListDisplayView* GetDisplayView() const { return mDisplayView; }
    QLRCompteListTotauxView* GetTotauxView() const { return mTotauxView; }
    QLRCompteListBottomView* GetBottomView() const { return mBottomView; }
    // The list's column header, made at the first call.
    QLRCompteListHeader& GetHeader();

    // The list view follows the rows; a panel the preferences hide gives its room to the list.
    void Open(CPBroadcastArray& rows, bool soldesShown, bool totauxShown);
    // The balances panel hidden or shown: the views below it move by its height less one point
    // and the list view takes up the room or gives it back.
    void PlaceSoldes(bool shown);
    // The totals panel below the list view hidden or shown: the list view takes up its room or
    // gives it back.
    void PlaceTotaux(bool shown);
    // What the views show changed: each draws again.
    void ViewsChanged();

    // The rows selected in the list view (from 1, increasing); none without a view.
    std::vector<std::uint32_t> GetSelectedRows();
    // The lines (from 0) become the list view's selection, shown.
    void SelectLines(const CPArray_T<long>& lines);
    // The row becomes the list view's one selected line, scrolled into view.
    void SelectRow(std::uint32_t row);

private:
    QLRCompteList& mList;
    std::unique_ptr<QLRCompteListHeader> mHeader;
    QLRCompteListSoldesView* mSoldesView = nullptr;
    QLRCompteListView* mListView = nullptr;
    QLRCompteListDisplayView* mDisplayView = nullptr;
    QLRCompteListTotauxView* mTotauxView = nullptr;
    QLRCompteListBottomView* mBottomView = nullptr;
};
