#pragma once
// The standard list of operations from one or more accounts: each row names an operation by its
// account and position. Its owner keeps the rows' sort, colour mode, presentations and currency,
// and tells the list ('STDL' 1) when the sort changes; the list view shows the owner's rows in the
// header's font and edits a row's operation on a double click, under a header strip and beside a
// corner pane of its own.

#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/lists/CPListWithHeaderView.h"

#include <cstdint>
#include <vector>

class CPResourceSet;

struct QLRStdListData {
    static constexpr std::uint8_t kOperation = 1;
    static constexpr std::uint8_t kSousOperation = 2;

    std::uint8_t kind = kOperation;
    QLRCompte* compte = nullptr;
    std::uint32_t operationID = 0;
    std::uint32_t sousOperationID = 0;

    bool operator==(const QLRStdListData& other) const = default;
};

class QLRStdListOwner : public CPBroadcaster {
public:
    static constexpr OSType kMessageKind = FourCC("STDL");
    static constexpr std::int32_t kSortChanged = 1;

    virtual ~QLRStdListOwner() = default;

    std::vector<QLRStdListData>& GetRows() { return mRows; }

    virtual std::uint8_t GetColorMode() { return 0; }
    void GetOperationsSort(std::int16_t& key1, std::uint8_t& ascending1, std::int16_t& key2,
                           std::uint8_t& ascending2) const;
    // Keeps the keys, sorts the rows by them and tells the list.
    virtual void SetOperationsSort(std::int16_t key1, std::uint8_t ascending1, std::int16_t key2,
                                   std::uint8_t ascending2);
    // The two presentation sets (0 and 1); none here.
    virtual CPResourceSet* GetPresentations(int) { return nullptr; }
    virtual void GetDeviseName(StringPtr name) { name[0] = 0; }
    // The actions the list's rows start; kept for one level of undo unless a host takes them.
    virtual bool PostRowAction(CPAction* action) { return mActions.PostAction(action); }
    CPActionHandler& GetActionHandler() { return mActions; }

    // Negative, 0 or positive as a sorts before, with or after b: the two keys in their directions,
    // each row read in its own account, then the order the rows came in.
    int Compare(const QLRStdListData& a, const QLRStdListData& b);
    int Compare(const QLRStdListData& a, const Operation& first, const QLRStdListData& b, const Operation& second);
    void SortRows();
    // The row (from 1) of that operation of that account; 0 when it has none.
    std::uint32_t FindRow(std::uint8_t kind, const QLRCompte* compte, std::uint32_t operationID) const;

private:
    CPActionHandler mActions{this};
    std::vector<QLRStdListData> mRows;
    std::int16_t mKey1 = 0;
    std::uint8_t mAscending1 = 1;
    std::int16_t mKey2 = 7;
    std::uint8_t mAscending2 = 1;
};

// The column header of a standard list, over its owner.
class QLRStdListHeader : public CPListHeader {
public:
    explicit QLRStdListHeader(QLRStdListOwner& owner) : mOwner(owner) {}
    QLRStdListOwner& GetOwner() const { return mOwner; }
    CPListView* GetListView() override { return mView; }
    void SetListView(CPListView* view) { mView = view; }

private:
    QLRStdListOwner& mOwner;
    CPListView* mView = nullptr;
};

// The header strip above the standard list's columns, drawn by the framework.
class QLRStdListHeaderView : public CPListHeaderView {
public:
    QLRStdListHeaderView(QLRStdListHeader& header, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                         const PaneRect& frame, std::uint32_t resizeFlags);

    CPListView* GetListView() override { return mHeader.GetListView(); }
    QLRStdListHeader& GetStdHeader() const { return mHeader; }

private:
    QLRStdListHeader& mHeader;
};

class QLRStdListView : public CPListWithHeaderView {
public:
    QLRStdListView(CPPaneContainer* parent, QLRStdListHeader& header, std::int32_t width, std::int32_t height);
    QLRStdListView(CPPaneContainer* window, CPPaneContainer* parent, QLRStdListHeader& header, std::uint32_t id,
                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                   std::uint32_t resizeFlags);
    ~QLRStdListView() override;

    QLRStdListOwner& GetOwner() const { return mHeader.GetOwner(); }
    CPListHeader* GetHeader() override { return &mHeader; }
    // The row of a line (from 1); false outside the rows.
    bool GetRowData(std::int32_t line, QLRStdListData& row) const;
    // The line (from 1) of a row equal to this one; false when none is.
    bool FindRow(const QLRStdListData& row, std::int32_t& line) const;

    // The rows again after a change of the owner's rows or sort.
    void Refresh();
    // The font and its size; a row is the size plus 5 high.
    virtual void SetListFont(ConstStringPtr name, std::int16_t size);
    virtual void SetListFontSize(std::int16_t size);
    // Whether two lines show the same row.
    bool SameRow(std::int32_t a, std::int32_t b);
    // The header's font at the list's size.
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    // A double click edits the row's operation or split line.
    bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRStdListHeader& mHeader;
    Str255 mFontName{};
    std::int16_t mFontSize = 12;
};

// The corner pane above the standard list's vertical scroller, with the framework's picture; the
// lists built on it answer its clicks.
class QLRStdListDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRStdListDisplayView(QLRStdListOwner& owner, QLRStdListView* listView, std::uint32_t id);

    QLRStdListOwner& GetOwner() const { return mOwner; }

private:
    QLRStdListOwner& mOwner;
};
