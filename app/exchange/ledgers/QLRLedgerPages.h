#pragma once
// How the printed ledgers cut their sorted items into pages: the items come in runs of one minor
// group (a journal, an account, a sub-class) inside a major group (a month, a class). A run goes
// on the page when it fits in the room left, else it starts one; a run taller than a page takes
// as many as it needs. The first item of each run that starts a page is marked.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

// The heights a report draws around its runs of lines.
struct QLRLedgerRunHeights {
    std::int32_t majorHeader = 0;  // before the first run of a major group
    std::int32_t minorHeader = 0;  // before any other run
    std::int32_t reportEnd = 0;    // after the last run, the grand total
    bool majorStartsPage = false;  // a major group always opens a page
    std::int32_t pageMargin = 10;  // kept free at the foot of a page a run opens
};

// The page count; 0 without items or without room on the page, where counting would never end.
// `pageStart`: the item's flag of a run that starts a page.
template <typename Item, typename SameMajor, typename SameMinor>
std::uint16_t CountLedgerPages(CPArray_T<Item>& items, const Rect& pageRect, const QLRLedgerRunHeights& heights,
                               SameMajor&& sameMajor, SameMinor&& sameMinor,
                               std::uint8_t Item::*pageStart = &Item::pageStart) {
    // Heading and footer bands of a page.
    constexpr std::int32_t kBands = 45;
    constexpr std::int32_t kLine = 11;
    constexpr std::int32_t kMinorTotal = 15;
    constexpr std::int32_t kMajorTotal = 21;
    constexpr std::int32_t kGap = 10;
    const std::int32_t height = (pageRect.bottom - pageRect.top) - kBands;
    const std::uint32_t count = items.GetCount();
    if (height <= 0 || count == 0)
        return 0;
    std::int32_t pages = 0;
    std::int32_t left = 0;
    std::uint32_t first = 1;
    Item previous;
    bool hasPrevious = false;
    while (first <= count) {
        Item head;
        items.GetItem(first, head);
        std::uint32_t last = first;
        Item next;
        bool hasNext = false;
        while (last < count) {
            items.GetItem(last + 1, next);
            if (!sameMajor(next, head) || !sameMinor(next, head)) {
                hasNext = true;
                break;
            }
            ++last;
        }
        const bool newMajor = !hasPrevious || !sameMajor(head, previous);
        const bool majorEnds = !hasNext || !sameMajor(next, head);
        std::int32_t size = (newMajor ? heights.majorHeader : heights.minorHeader) +
                            kLine * static_cast<std::int32_t>(last - first + 1);
        if (!hasNext)
            size += heights.reportEnd;
        size += kMinorTotal;
        if (majorEnds)
            size += kMajorTotal;
        if ((newMajor && heights.majorStartsPage) || size >= left) {
            ++pages;
            head.*pageStart = 1;
            items.SetItem(first, head);
            while (size > height) {
                ++pages;
                size -= height;
            }
            left = (height - heights.pageMargin) - size;
        } else {
            left -= size;
        }
        left -= kGap;
        if (majorEnds)
            left -= kGap;
        previous = head;
        hasPrevious = true;
        first = last + 1;
    }
    return static_cast<std::uint16_t>(pages);
}
