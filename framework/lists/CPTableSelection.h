#pragma once
// What the user selected in a table's view: whole entries of its left strip (visual rows), whole
// entries of its top strip (visual columns), or one cell. The selection redraws what it changes
// and tells its view after every change, so that menus revalidate.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// 'TABV' messages of a table's view that the selection causes.
namespace cp_table_view_message {
constexpr OSType kKind = FourCC("TABV");
constexpr std::int32_t kSelectionChanged = 11;  // null
}  // namespace cp_table_view_message

// What a table's view does when its selection changed: 'TABV' 11, then 'CMDN' 1, both without
// parameter.
void BroadcastSelectionChanged(CPBroadcaster& view);

// A top index and a left index, from 1; 0 in one of them means the whole entry of the other strip.
struct CPTableSelectionItem {
    std::int16_t top = 0;
    std::int16_t left = 0;

    // Orientation 1 is the top strip.
    static constexpr std::int16_t kTopOrientation = 1;

    void Clear() { top = left = 0; }
    void Set(std::int16_t topIndex, std::int16_t leftIndex) {
        top = topIndex;
        left = leftIndex;
    }
    std::int16_t GetIndex(std::int16_t orientation) const { return orientation == kTopOrientation ? top : left; }
    // The top index for a selection of top entries, else the left index.
    std::int16_t GetIndexForKind(std::uint8_t kind) const;
    // Packed in 32 bits: the top index in the low half, the left index in the high half.
    constexpr std::uint32_t GetPacked() const {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(top)) |
               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(left)) << 16);
    }
    static constexpr CPTableSelectionItem FromPacked(std::uint32_t packed) {
        return {static_cast<std::int16_t>(packed & 0xFFFFu), static_cast<std::int16_t>(packed >> 16)};
    }
    bool operator==(const CPTableSelectionItem&) const = default;
};
static_assert(sizeof(CPTableSelectionItem) == 4, "an item is two 16-bit indexes");

// Kinds of a selection.
namespace cp_table_selection {
constexpr std::uint8_t kNothing = 0;  // copy, export and cell operations then take the whole table
constexpr std::uint8_t kLeftEntries = 1;
constexpr std::uint8_t kTopEntries = 2;
constexpr std::uint8_t kCell = 3;
}  // namespace cp_table_selection

// The part of a table's view that its selection works with.
class CPTableSelectionView {
public:
    virtual ~CPTableSelectionView() = default;

    // Entries of the top strip (visual columns) and of the left strip (visual rows).
    virtual std::int16_t CountTopEntries() = 0;
    virtual std::int16_t CountLeftEntries() = 0;
    virtual void DrawLeftEntry(std::int16_t entry, bool selected) = 0;
    virtual void DrawTopEntry(std::int16_t entry, bool selected) = 0;
    // Draws the cell as the selection now has it.
    virtual void HiliteCell(std::int16_t top, std::int16_t left) = 0;
    virtual void SelectionChanged() = 0;
    // Both strips and the grid forget the entry or cell their mouse tracking last reached.
    virtual void ResetTracking() = 0;
};

// Modifiers are the classic key bits; only the command bit adds to or takes from a selection.
class CPTableSelection {
public:
    // The view owns the selection.
    explicit CPTableSelection(CPTableSelectionView& view);
    CPTableSelection(const CPTableSelection&) = delete;
    CPTableSelection& operator=(const CPTableSelection&) = delete;
    virtual ~CPTableSelection() = default;

    std::uint8_t GetSelectionKind() const { return mKind; }

    virtual std::int32_t CountItems();
    // A bad index throws CPException 7.
    virtual void GetItem(std::int32_t index, CPTableSelectionItem& item);
    // A plain click selects the entry alone (an entry already selected keeps the selection as it
    // is); a command click adds or removes it; any other modifiers change nothing. An entry past
    // the strip's count is refused without a word.
    virtual void SelectLeftEntry(std::int16_t left, std::uint32_t modifiers);
    // As SelectLeftEntry, but any modifiers without the command bit act as a plain click.
    virtual void SelectTopEntry(std::int16_t top, std::uint32_t modifiers);
    // One cell alone; the modifiers are not used.
    virtual void SelectCell(std::int16_t top, std::int16_t left, std::uint32_t modifiers);
    // Nothing selected stands for the whole table.
    virtual void SelectAll();
    virtual void Clear();
    // Moves the last item by (dx, dy), kept within the strips; a selected top entry moves only
    // along the top strip, a left entry only along the left strip.
    virtual void MoveBy(std::int16_t dx, std::int16_t dy, std::uint32_t modifiers);
    // After a move by the keyboard; nothing here.
    virtual void ShowLast();
    virtual bool IsLeftEntrySelected(std::int16_t left);
    virtual bool IsTopEntrySelected(std::int16_t top);
    // Also when the cell's left or top entry is selected.
    virtual bool IsCellSelected(std::int16_t top, std::int16_t left);
    // Appends the items to `items`; `last` gets the last item changed, packed (0 when none).
    virtual void CopyItems(CPArray_T<CPTableSelectionItem>& items, std::uint32_t& last);
    // Appends the items and takes the last item: with CopyItems, puts a saved selection back on an
    // emptied one. The kind follows from the items.
    virtual void AddItems(const CPArray_T<CPTableSelectionItem>& items, std::uint32_t last);

private:
    struct Strip;
    void SelectEntry(const Strip& strip, std::int16_t entry, std::uint32_t modifiers);
    // The 1-based place of the item, 0 when absent.
    std::uint32_t Find(CPTableSelectionItem item) const;
    void Add(CPTableSelectionItem item);
    // Every cell of a left entry, or of a top entry.
    void RedrawLeftEntry(std::int16_t left);
    void RedrawTopEntry(std::int16_t top);

    CPTableSelectionView* mView;
    std::uint8_t mKind = cp_table_selection::kNothing;
    CPArray_T<CPTableSelectionItem> mItems{5};
    std::uint32_t mLastItem = 0;
};
