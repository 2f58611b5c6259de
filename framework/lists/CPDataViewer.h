#pragma once
// The framework's record viewer: the records of one data provider as the rows of a list with
// column headers, in the order of a primary and a secondary sort column, narrowed by a search
// text; the record commands asked of the provider; the list printed page by page. It draws
// nothing itself: its panes register with it and follow its 'DATV' broadcasts.
//
// Rows hold record indexes (1-based positions in the provider), never record ids; commands that
// change records turn the selection into ids first, so that records moving meanwhile are found.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPDataViewerDataProvider.h"
#include "framework/views/CPPrintableWindowOwner.h"

#include <cstdint>

class CPDataStructure;
class CPDataViewerBottomView;
class CPDataViewerDisplayView;
class CPDataViewerHeader;
class CPDataViewerHeaderView;
class CPDataViewerListView;
class CPDataViewerTopView;
class CPGraphicEnv;

// 'DATV' messages of a viewer.
namespace cp_datv_message {
constexpr OSType kKind = FourCC("DATV");
constexpr std::int32_t kRowsChanged = 1;  // null
constexpr std::int32_t kFontChanged = 2;  // null
constexpr std::int32_t kSortChanged = 3;  // i16 new primary column
}  // namespace cp_datv_message

// Commands a data viewer answers for.
namespace data_viewer_command {
constexpr std::int32_t kNew = 950;
constexpr std::int32_t kEdit = 951;
constexpr std::int32_t kDelete = 952;
constexpr std::int32_t kDuplicate = 953;
constexpr std::int32_t kRename = 954;
constexpr std::int32_t kSortAlphabetically = 955;
constexpr std::int32_t kShowAll = 958;
constexpr std::int32_t kCopy = 13;
constexpr std::int32_t kPaste = 14;
constexpr std::int32_t kClear = 15;
constexpr std::int32_t kImport = 500;
constexpr std::int32_t kExport = 501;
constexpr std::int32_t kSelectAll = 601;
constexpr std::int32_t kSelectNone = 602;
}  // namespace data_viewer_command

// One printed page: its first and last rows (from 1, inclusive) and its line height.
struct CPDataViewerPageInfos {
    std::uint16_t firstRow = 0;
    std::uint16_t lastRow = 0;
    std::uint16_t lineHeight = 0;
};

// Where the parts of a printed page go.
struct CPDataViewerPageLayout {
    Rect title{};
    std::int16_t headerTop = 0;
    std::int16_t rowsTop = 0;
    std::int16_t areaTop = 0;
    std::int16_t areaBottom = 0;
    std::int16_t lineHeight = 0;
    std::int16_t linesPerPage = 0;
    Rect footer{};
};

// The font of a header that keeps none, and its size.
std::int16_t DataViewerDefaultFont();
constexpr std::int16_t kDataViewerDefaultFontSize = 11;

using CPDataViewerRows = CPBroadcastArray_T<unsigned int>;
using CPRecordIDs = CPArray_T<unsigned long long>;

class CPDataViewer : public CPPrintableWindowOwner, public CPBroadcaster, public CPListener {
public:
    explicit CPDataViewer(CPCommandHandler* next);
    // Deletes the provider and the structure it owns and its header; closes its own window.
    ~CPDataViewer() override;
    CPDataViewer(const CPDataViewer&) = delete;
    CPDataViewer& operator=(const CPDataViewer&) = delete;

    // Printing.
    void GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The command table; without a provider every command goes to the printable owner.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    // Return and Enter run 951, Delete 952, each when enabled; other keys are not handled.
    bool HandleKeyCommand(std::uint16_t character, std::uint16_t modifiers) override;

    // A null host: the viewer shows in its own window, which it closes when it goes.
    virtual void Open(void* host);
    virtual void SetDataProvider(CPDataViewerDataProvider* provider, bool owns);
    virtual void SetDataStructure(CPDataStructure* structure, bool owns);
    // Hooks for the application's viewers: empty here.
    virtual void LoadPrefs(void* host);
    virtual void SavePrefs();
    virtual bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                      std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                      StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn);

    // Rows.
    void RebuildRows();
    virtual void GetRows(CPArray_T<unsigned int>& rows);
    // The rows become a sorted copy of the indexes.
    virtual void SetRows(const CPArray_T<unsigned int>& rows);
    // The records of which some cell starts with the text, ignoring case and accents.
    virtual void Find(ConstStringPtr text);
    // The record index on a row (from 1); a bad row throws CPException 7.
    unsigned int GetRecordIDAt(std::uint32_t row);
    bool FindRow(unsigned int index, std::uint32_t& row);
    std::int64_t GetRecordID(std::int32_t index);
    std::int32_t GetRecordIndex(std::int64_t id);
    void IndexesToRecordIDs(const CPRecordIndexes& indexes, CPRecordIDs& ids);
    virtual void BeginRowsChange();
    // Ends the batch after rebuilding the rows.
    virtual void EndRowsChange();

    // Selection as record indexes, in the list's order.
    virtual void GetSelectedRows(CPRecordIndexes& indexes);
    virtual void SetSelectedRows(const CPRecordIndexes& indexes);

    // Sort. Column 0: none (the provider's order); 1024: the user's own order.
    virtual void SetSort(std::int16_t column, bool ascending, std::int16_t secondColumn, bool secondAscending);
    virtual void GetSortState(std::int16_t& column, bool& ascending, std::int16_t& secondColumn,
                              bool& secondAscending);
    // Negative when a's row goes before b's; never 0 for two different records. A sort of all
    // the rows reads each row once and orders them as this does.
    virtual std::int64_t CompareRows(unsigned int a, unsigned int b);

    // Font of the rows, kept in the header as well.
    void SetFontNumber(std::int16_t fontNumber);
    void SetFontName(ConstStringPtr name);
    void SetFontSize(std::int16_t size);

    virtual void Refresh();
    virtual void RedrawList();

    // Forwarders to the provider with the row's record index; harmless without provider.
    virtual void PrepareRow(std::int32_t row);
    virtual void GetCellText(std::int32_t row, std::int16_t column, StringPtr text);
    virtual void PrepareRowDrawing(CPGraphicEnv* env, std::int32_t row);
    virtual bool ClickRow(std::int32_t row, Point point, bool doubleClick, std::uint16_t modifiers);
    virtual bool ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                           std::uint16_t modifiers);
    virtual bool ContextClickRow(std::int32_t row, Point point);
    virtual bool ContextClickCell(std::int32_t row, std::int16_t column, Point point);

    // Record commands; each answers whether the caller may go on with the next record.
    virtual bool NewRecord();
    virtual bool EditSelection();
    virtual bool EditRecords(const CPRecordIDs& ids);
    virtual bool EditRecord(std::int64_t id);
    virtual bool DuplicateSelection();
    virtual bool DuplicateRecords(const CPRecordIDs& ids);
    virtual bool DuplicateRecord(std::int64_t id);
    virtual bool RenameSelection();
    virtual bool RenameRecords(const CPRecordIDs& ids);
    virtual bool RenameRecord(std::int64_t id);
    virtual bool DeleteSelection();
    virtual bool DeleteRecords(const CPRecordIDs& ids);
    virtual bool DeleteRecord(std::int64_t id);

    // The provider's changes, kept in the rows with the selection on the same records.
    virtual void RecordAdded(std::int32_t index);
    virtual void RecordRemoved(std::int32_t index);
    virtual void RecordChanged(std::int32_t index);

    // The page's parts; the header and footer hooks are empty here.
    virtual void ComputePageLayout(const Rect& pageRect, CPDataViewerPageLayout& layout);
    virtual void DrawPageHeader(CPGraphicEnv* env, const Rect& area, std::uint16_t page);
    virtual void DrawPageFooter(CPGraphicEnv* env, const Rect& area, std::uint16_t page);
    virtual void DrawPageList(CPGraphicEnv* env, CPPrintPage* page, const Rect& pageRect, std::uint16_t pageNumber,
                              const CPDataViewerPageLayout& layout);

    // 'DATP' 1 to 11 of the viewer's own provider.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPDataViewerDataProvider* GetDataProvider() const { return mProvider; }
    CPDataStructure* GetDataStructure() const { return mStructure; }
    CPDataViewerListView* GetListView() const { return mListView; }
    CPDataViewerHeader* GetHeader() const { return mHeader; }
    CPDataViewerHeaderView* GetHeaderView() const { return mHeaderView; }
    CPDataViewerBottomView* GetBottomView() const { return mBottomView; }
    CPDataViewerRows& GetRowsArray() { return mRows; }
    std::int16_t GetFontNumber() const { return mFontNumber; }
    std::int16_t GetFontSize() const { return mFontSize; }
    std::int32_t GetCurrentCommand() const { return mCurrentCommand; }
    std::uint32_t CountPages() const { return mPages.GetCount(); }
    CPDataViewerPageInfos GetPageInfos(std::uint32_t page) const;
    bool HasSelection();

    // The panes enter themselves here when built and clear their field when destroyed.
    void SetTopView(CPDataViewerTopView* view) { mTopView = view; }
    void SetHeaderView(CPDataViewerHeaderView* view) { mHeaderView = view; }
    void SetDisplayView(CPDataViewerDisplayView* view) { mDisplayView = view; }
    void SetListView(CPDataViewerListView* view) { mListView = view; }
    void SetBottomView(CPDataViewerBottomView* view) { mBottomView = view; }

private:
    // What the sort compares, and a row's values for it.
    struct SortPlan;
    struct SortKey;

    // Each row's cells are read and parsed once, then the rows are sorted on those values.
    void SortRows();
    static int RowOrder(const unsigned int& a, const unsigned int& b, std::uint32_t, void* context);
    SortPlan MakeSortPlan();
    SortKey MakeSortKey(const SortPlan& plan, unsigned int index);

    CPArray_T<CPDataViewerPageInfos> mPages{5};
    CPDataViewerHeader* mHeader;
    CPDataViewerTopView* mTopView = nullptr;
    CPDataViewerHeaderView* mHeaderView = nullptr;
    CPDataViewerDisplayView* mDisplayView = nullptr;
    CPDataViewerListView* mListView = nullptr;
    CPDataViewerBottomView* mBottomView = nullptr;
    CPDataViewerDataProvider* mProvider = nullptr;
    bool mOwnsProvider = false;
    CPDataStructure* mStructure = nullptr;
    bool mOwnsStructure = false;
    std::int16_t mFontNumber = 0;
    std::int16_t mFontSize = 12;
    CPDataViewerRows mRows;
    std::int32_t mCurrentCommand = 0;
    std::int16_t mSortColumn = 0;
    bool mSortAscending = true;
    std::int16_t mSecondSortColumn = 0;
    bool mSecondSortAscending = true;
};
