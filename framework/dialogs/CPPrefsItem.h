#pragma once
// The panes of a preferences dialog as numbered, titled items: the list shows them in title
// order while a pane is still found by its number. Without panes, the same array keeps numbered
// names sorted for a pop-up.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPPrefsPane;

struct CPPrefsItem {
    CPPrefsItem() = default;
    // The pane's title, copied whole.
    CPPrefsItem(std::int16_t number, CPPrefsPane* pane);
    // A named entry without pane.
    CPPrefsItem(std::int16_t number, ConstStringPtr name);

    // -1, 0 or 1 by title, upper case before lower case.
    static int CompareTitles(const CPPrefsItem& a, const CPPrefsItem& b);

    std::int16_t number = 0;
    CPPrefsPane* pane = nullptr;  // not owned
    Str255 title{};
};

class CPPrefsItemArray : public CPArray_T<CPPrefsItem> {
public:
    CPPrefsItemArray() : CPArray_T<CPPrefsItem>(5) {}

    // 0 outside 1..count.
    std::int16_t GetItemNumber(std::int32_t index) const;
    // The first index holding the number, compared on 16 bits; 0 when none.
    std::uint32_t FindItemNumber(std::int16_t number) const;
    void SortByTitle();
};
