#pragma once
// The columns of a list: which there are, in which order, which are shown, how wide, with what
// titles, alignment and sort, and how they share the list's width. It knows nothing of rows.
// Every change is broadcast as 'LSTH' and mirrored at once in the platform table that shows the
// columns. Its stored form is what the application keeps in its list preferences, so that a
// user's layout survives; the owner reads and writes it, never the header itself.
//
// Column indexes are 1-based places among all the descriptions, hidden ones and the font
// pseudo-column included; a bad index is 0 or one above the count.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/lists/CPListHeaderItem.h"
#include "platform/views/ListViewClient.h"

#include <cstdint>
#include <vector>

class CPListView;
class CPPane;

// 'LSTH' messages; the parameter of 1 and 3 to 7 points to the column's index (std::int16_t).
namespace cp_list_header_message {
constexpr OSType kKind = FourCC("LSTH");
constexpr std::int32_t kColumnAdded = 1;
constexpr std::int32_t kWidthSet = 3;
constexpr std::int32_t kMoved = 4;
constexpr std::int32_t kShown = 5;
constexpr std::int32_t kHidden = 6;
constexpr std::int32_t kChanged = 7;
constexpr std::int32_t kColumnsReset = 8;  // null
constexpr std::int32_t kRefreshed = 9;     // null
}  // namespace cp_list_header_message

using CPListHeaderItems = CPEncodableArray_T<CPListHeaderItem>;

class CPListHeader : public CPPersistent, public CPBroadcaster, private platform::ListHeaderClient {
public:
    static constexpr std::uint32_t kStoredVersion = 1;

    // No columns, short titles on, no platform table.
    CPListHeader();
    ~CPListHeader() override;

    // The stored form: version, count and element size (4 bytes each), then the records. A
    // version of 2 or more throws the bare code 6 and an impossible count throws before anything
    // changes; another element size leaves the header without columns.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    void Write(CPStream& stream, const CPDataEncoding& encoding) override;

    virtual CPListView* GetListView() = 0;
    virtual std::int16_t CountColumns();
    // Rebuilds the platform columns.
    virtual void SetShortTitles(bool shortTitles);
    virtual bool HasShortTitles();
    // 'LSTH' 9, then the platform table redraws.
    virtual void Refresh();
    virtual void RemoveAllColumns();
    // 'LSTH' 8, then the platform table rebuilds its columns (fitting them first).
    virtual void ResetColumns();
    // The visible widths before the column; all of them for 0 or an index past the end.
    virtual std::int16_t GetColumnLeft(std::int16_t index);
    // The first column whose right edge lies beyond the position; one above the count past the
    // last column.
    virtual std::int16_t FindColumnAtPosition(std::int16_t h);
    virtual std::int16_t CountVisibleColumns();
    // The 1-based rank among the visible columns; 0 when absent or hidden.
    virtual std::int16_t GetVisiblePosition(std::int16_t columnId);
    // The part of the total width the fitting leaves to no column.
    static constexpr std::int16_t kFitReserve = 12;
    // Shares the total width less kFitReserve among the visible columns by their fitting class;
    // when even their minimums do not fit, hides visible columns from the right (quietly) until
    // they do.
    virtual void FitColumns(std::int16_t totalWidth);
    // Neither broadcast nor rebuild.
    virtual void HideColumnQuietly(void* unused, std::int16_t index);
    // The title cut to 31. 'LSTH' 1, then a rebuild when the column is visible.
    virtual std::int16_t AddColumn(std::int16_t columnId, bool visible, std::uint16_t width, std::uint16_t min,
                                   std::uint16_t max, ConstStringPtr title, std::uint16_t style);
    // Before the index; appended past the end.
    virtual void InsertColumn(std::int16_t index, std::int16_t columnId, bool visible, std::uint16_t width,
                              std::uint16_t min, std::uint16_t max, ConstStringPtr title, std::uint16_t style);
    // An existing column takes the limits, title and style, is shown when asked (never hidden)
    // and keeps its widths within the limits; 'LSTH' 7, no rebuild. A new one is shown when asked
    // or visible-if-new, and goes before the before-column when there is one.
    virtual void DefineColumn(std::int16_t columnId, bool show, bool visibleIfNew, std::uint16_t width,
                              std::uint16_t min, std::uint16_t max, ConstStringPtr title, std::uint16_t style,
                              std::int16_t beforeColumnId);
    // A bad index throws CPException 7 (these three and HideColumnQuietly).
    virtual void MoveColumn(std::int16_t from, std::int16_t to);
    // Width and wanted width.
    virtual void SetColumnWidth(std::int16_t index, std::uint16_t width);
    virtual bool GetColumn(std::int16_t index, CPListHeaderItem& item);
    // Titles given out are cut to 31 characters.
    virtual bool GetColumnInfo(std::int16_t index, std::int16_t& columnId, bool& visible, std::uint16_t& width,
                               std::uint16_t& min, std::uint16_t& max, StringPtr title, std::uint16_t& style);
    // A picture column's long name (before " [picture]"); any other column's whole title.
    virtual bool GetColumnTitle(std::int16_t index, std::int16_t& columnId, bool& visible, StringPtr title);
    virtual bool GetColumnWidthInfo(std::int16_t index, std::int16_t& columnId, bool& visible, std::uint16_t& width,
                                    std::uint16_t& style);
    virtual bool GetColumnFullTitle(std::int16_t index, StringPtr title);
    // Text title; rebuilds, then 'LSTH' 7.
    virtual bool SetColumnTitle(std::int16_t index, ConstStringPtr title);
    // Puts the text between the title's brackets (or makes it the title) and shows it as a
    // picture; rebuilds, then 'LSTH' 7.
    virtual bool SetColumnTitleSuffix(std::int16_t index, ConstStringPtr text);
    // True when it changed: 'LSTH' 5 or 6, then a rebuild.
    virtual bool SetColumnVisible(std::int16_t index, bool visible);
    virtual bool IsColumnVisible(std::int16_t index);
    // Hooks for the application's headers: false here.
    virtual bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text);
    // The former primary sort becomes the secondary one.
    virtual void SetPrimarySort(std::int16_t columnId, bool ascending);
    // This header keeps no sort: false, nothing written.
    virtual bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending);
    // Shows the primary sort in the platform table.
    virtual bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending);
    // A click that changes the sort; with the option key it changes the secondary sort only.
    virtual void ToggleSort(std::int16_t columnId);
    virtual bool HandleColumnClick(CPPane* pane, Point position, std::uint16_t modifiers, std::int16_t index);
    virtual bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index);
    // Kept in the font pseudo-column (added when missing), cut to 32; no broadcast, no rebuild.
    virtual void SetListFont(ConstStringPtr name, std::int16_t size);
    virtual std::int16_t GetListFont(std::int16_t defaultFont);
    virtual std::int16_t GetListFontSize(std::int16_t defaultSize);
    // 0 on a bad index.
    virtual std::int16_t GetColumnID(std::int16_t index);
    // The first column with the id; 0 when none.
    virtual std::int16_t FindColumnByID(std::int16_t columnId);
    virtual CPListHeaderItems& GetItems();

    // The table that shows the columns; not owned. None: the table is not told.
    void SetPlatformHeader(platform::ListColumnsTable* table) { mPlatformHeader = table; }
    platform::ListColumnsTable* GetPlatformHeader() const { return mPlatformHeader; }
    // What the platform table calls back.
    platform::ListHeaderClient* GetHeaderClient() { return this; }

protected:
    // The index must be good.
    CPListHeaderItem ItemAt(std::int16_t index) const;
    void Store(std::int16_t index, const CPListHeaderItem& item);
    void StoreTitle(std::int16_t index, const CPListHeaderItem& item);
    bool IsGoodIndex(std::int16_t index);
    void BroadcastIndex(std::int32_t message, std::int16_t index);

private:
    std::vector<platform::ListColumn> HeaderColumns() override;
    bool HeaderUsesShortTitles() override;
    void HeaderFitColumns(std::int16_t width) override;
    bool HeaderGetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                       bool& secondaryAscending) override;
    std::int16_t HeaderFindColumnByID(std::int16_t id) override;
    std::int16_t HeaderFindColumnAtPosition(std::int16_t h) override;
    bool HeaderGetColumnStyle(std::int16_t index, std::uint16_t& style) override;
    bool HeaderColumnToolTip(std::int16_t index, std::int16_t id, unsigned char* text) override;
    void HeaderSetPrimarySort(std::int16_t id, bool ascending) override;
    void HeaderMoveColumn(std::int16_t from, std::int16_t to) override;
    void HeaderSetColumnWidth(std::int16_t index, std::int16_t width) override;
    void HeaderContextClick(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame,
                            platform::PlatformView* header, std::int16_t index, std::int16_t v,
                            std::int16_t h) override;

    CPListHeaderItems mItems{5};
    bool mShortTitles = true;
    platform::ListColumnsTable* mPlatformHeader = nullptr;
};
