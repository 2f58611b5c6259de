/*
 * Keeps the list of selected cells and header entries of a table, and tells the view what to
 * repaint when the list changes. An item is a pair of 1-based indexes where 0 means no index on
 * that axis: {3, 2} is a cell, {3, 0} a top entry, {0, 2} a left entry. The select calls keep the
 * list to one kind of item, clearing it when the kind changes. The item added last is also held
 * packed, and keyboard-style moves start from it. Changes are reported through the view's
 * SelectionChanged, which can run several times in one call.
 */
#include "framework/lists/CPTableSelection.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>

// Both messages carry a null parameter, so a listener has to ask for the new selection itself.
void BroadcastSelectionChanged(CPBroadcaster& view) {
    view.BroadcastMessage(cp_table_view_message::kKind, cp_table_view_message::kSelectionChanged, nullptr);
    view.BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

// Any kind other than top entries, a cell selection included, yields the left index.
std::int16_t CPTableSelectionItem::GetIndexForKind(std::uint8_t kind) const {
    return kind == cp_table_selection::kTopEntries ? top : left;
}

// One strip as the entry selections see it.
struct CPTableSelection::Strip {
    std::uint8_t kind;
    // Decides what a press with modifiers but without Command does: true treats it as a plain
    // press, false leaves the selection as it was.
    bool modifiersActAsPlain;
    std::int16_t (CPTableSelectionView::*count)();
    void (CPTableSelectionView::*draw)(std::int16_t, bool);
    void (CPTableSelection::*redraw)(std::int16_t);
    CPTableSelectionItem (*item)(std::int16_t);
};

namespace {

constexpr std::uint32_t kModifierBits = 0xFFFF;

CPTableSelectionItem LeftItem(std::int16_t left) {
    return {0, left};
}

CPTableSelectionItem TopItem(std::int16_t top) {
    return {top, 0};
}

// Within 1 and the count.
std::int16_t Clamp(std::int32_t index, std::int16_t count) {
    // The lower bound is applied last, so a count of 0 still gives 1, which the select calls then
    // reject as beyond the count. With a count of 5, index 6 gives 5 and index -2 gives 1.
    return static_cast<std::int16_t>(std::max<std::int32_t>(1, std::min<std::int32_t>(index, count)));
}

}  // namespace

CPTableSelection::CPTableSelection(CPTableSelectionView& view) : mView(&view) {}

std::int32_t CPTableSelection::CountItems() {
    return static_cast<std::int32_t>(mItems.GetCount());
}

// The index counts from 1, as in the loops below.
void CPTableSelection::GetItem(std::int32_t index, CPTableSelectionItem& item) {
    mItems.GetItem(static_cast<std::uint32_t>(index), item);
}

// Linear search for an exact pair; returns the 1-based position, leaving 0 free to mean not found.
std::uint32_t CPTableSelection::Find(CPTableSelectionItem item) const {
    const std::uint32_t count = mItems.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        CPTableSelectionItem held;
        mItems.GetItem(i, held);
        if (held == item)
            return i;
    }
    return 0;
}

// Does not look for duplicates; the select methods call Find first.
void CPTableSelection::Add(CPTableSelectionItem item) {
    mItems.AddItem(item);
    mLastItem = item.GetPacked();
}

void CPTableSelection::RedrawLeftEntry(std::int16_t left) {
    const std::int16_t tops = mView->CountTopEntries();
    for (std::int16_t top = 1; top <= tops; ++top)
        mView->HiliteCell(top, left);
}

void CPTableSelection::RedrawTopEntry(std::int16_t top) {
    const std::int16_t lefts = mView->CountLeftEntries();
    for (std::int16_t left = 1; left <= lefts; ++left)
        mView->HiliteCell(top, left);
}

// Command toggles one entry and keeps the others. A plain press on an unselected entry replaces
// the selection, while on a selected one it changes nothing, even if several are held. Only the
// upper bound is tested, so entries must start at 1.
void CPTableSelection::SelectEntry(const Strip& strip, std::int16_t entry, std::uint32_t modifiers) {
    if (entry > (mView->*strip.count)())
        return;
    // Higher bits are dropped before the test for a plain press: 0x10000 becomes 0 and counts as
    // no modifier.
    const std::uint32_t keys = modifiers & kModifierBits;
    const bool command = (keys & platform::key_modifier::kCommand) != 0;
    const bool plain = keys == 0 || (!command && strip.modifiersActAsPlain);
    // Other modifiers leave the selection alone, whatever it holds.
    if (command || plain) {
        if (mKind != strip.kind) {
            Clear();
            mKind = strip.kind;
        }
        const CPTableSelectionItem item = strip.item(entry);
        const std::uint32_t at = Find(item);
        if (command && at != 0) {
            mItems.RemoveItemAt(at);
            // The anchor is gone even if other entries remain selected, so MoveBy does nothing
            // until another item is added.
            mLastItem = 0;
            (mView->*strip.draw)(entry, false);
            (this->*strip.redraw)(entry);
        } else if (at == 0) {
            if (plain) {
                Clear();
                // Clear has just reset the kind to nothing, so it must be set again before the
                // item goes in.
                mKind = strip.kind;
            }
            Add(item);
            (mView->*strip.draw)(entry, true);
            (this->*strip.redraw)(entry);
        }
    }
    mView->SelectionChanged();
}

void CPTableSelection::SelectLeftEntry(std::int16_t left, std::uint32_t modifiers) {
    static constexpr Strip kLeft{cp_table_selection::kLeftEntries, false, &CPTableSelectionView::CountLeftEntries,
                                 &CPTableSelectionView::DrawLeftEntry, &CPTableSelection::RedrawLeftEntry,
                                 &LeftItem};
    SelectEntry(kLeft, left, modifiers);
}

void CPTableSelection::SelectTopEntry(std::int16_t top, std::uint32_t modifiers) {
    static constexpr Strip kTop{cp_table_selection::kTopEntries, true, &CPTableSelectionView::CountTopEntries,
                                &CPTableSelectionView::DrawTopEntry, &CPTableSelection::RedrawTopEntry, &TopItem};
    SelectEntry(kTop, top, modifiers);
}

// The modifiers are ignored, so a new cell always replaces the selection. A cell already held
// leaves the list untouched.
void CPTableSelection::SelectCell(std::int16_t top, std::int16_t left, std::uint32_t) {
    if (top > mView->CountTopEntries() || left > mView->CountLeftEntries())
        return;
    if (mKind != cp_table_selection::kCell) {
        Clear();
        mKind = cp_table_selection::kCell;
    }
    const CPTableSelectionItem item{top, left};
    if (Find(item) == 0) {
        Clear();
        mKind = cp_table_selection::kCell;
        Add(item);
        mView->HiliteCell(top, left);
    }
    mView->SelectionChanged();
}

void CPTableSelection::SelectAll() {
    Clear();
}

// Entry items repaint their strip entry and then their whole row or column. The list is emptied
// only after these calls, so IsCellSelected still answers true for the items while they run. The
// view is notified even if nothing was selected.
void CPTableSelection::Clear() {
    const std::uint32_t count = mItems.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        CPTableSelectionItem item;
        mItems.GetItem(i, item);
        if (item.top != 0 && item.left != 0) {
            mView->HiliteCell(item.top, item.left);
        } else if (item.left != 0) {
            mView->DrawLeftEntry(item.left, false);
            RedrawLeftEntry(item.left);
        } else if (item.top != 0) {
            mView->DrawTopEntry(item.top, false);
            RedrawTopEntry(item.top);
        }
    }
    mItems.RemoveAll();
    mLastItem = 0;
    mKind = cp_table_selection::kNothing;
    mView->SelectionChanged();
    mView->ResetTracking();
}

void CPTableSelection::MoveBy(std::int16_t dx, std::int16_t dy, std::uint32_t modifiers) {
    // Copied before Clear, which zeroes the anchor. From cell {3, 2} with 3 top entries, a dx of 1
    // clamps 4 back to 3 and selects the same cell again.
    const CPTableSelectionItem last = CPTableSelectionItem::FromPacked(mLastItem);
    if (last.top != 0 && last.left != 0) {
        Clear();
        SelectCell(Clamp(last.top + dx, mView->CountTopEntries()), Clamp(last.left + dy, mView->CountLeftEntries()),
                   modifiers);
    } else if (last.top != 0) {
        Clear();
        SelectTopEntry(Clamp(last.top + dx, mView->CountTopEntries()), modifiers);
    } else if (last.left != 0) {
        Clear();
        SelectLeftEntry(Clamp(last.left + dy, mView->CountLeftEntries()), modifiers);
    }
}

void CPTableSelection::ShowLast() {}

bool CPTableSelection::IsLeftEntrySelected(std::int16_t left) {
    return Find(LeftItem(left)) != 0;
}

bool CPTableSelection::IsTopEntrySelected(std::int16_t top) {
    return Find(TopItem(top)) != 0;
}

// A cell also counts as selected through its row or column entry: {0, 2} covers every cell with
// left index 2. The reverse does not hold, as a selected cell does not select its entries.
bool CPTableSelection::IsCellSelected(std::int16_t top, std::int16_t left) {
    return Find({top, left}) != 0 || IsLeftEntrySelected(left) || IsTopEntrySelected(top);
}

// Appends, so whatever the caller's array already holds stays in front.
void CPTableSelection::CopyItems(CPArray_T<CPTableSelectionItem>& items, std::uint32_t& last) {
    items.AppendArray(mItems);
    last = mLastItem;
}

// Adds to the present items without checking for duplicates or repainting, and replaces the anchor
// with the given one.
void CPTableSelection::AddItems(const CPArray_T<CPTableSelectionItem>& items, std::uint32_t last) {
    mItems.AppendArray(items);
    mLastItem = last;
    // A cell makes it a cell selection; otherwise the first entry item decides.
    mKind = cp_table_selection::kNothing;
    // The kind is worked out over the whole list, earlier items included: {0, 2} then {3, 4} gives
    // left entries first, then cell.
    const std::uint32_t count = mItems.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        CPTableSelectionItem item;
        mItems.GetItem(i, item);
        if (item.top != 0 && item.left != 0)
            mKind = cp_table_selection::kCell;
        else if (item.top != 0 && mKind == cp_table_selection::kNothing)
            mKind = cp_table_selection::kTopEntries;
        else if (item.left != 0 && mKind == cp_table_selection::kNothing)
            mKind = cp_table_selection::kLeftEntries;
    }
    mView->SelectionChanged();
}
