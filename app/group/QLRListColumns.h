#pragma once
// The columns a record list shows at first: a table of the visible ones with their own width,
// limits and alignment; the provider's description stands for what a row leaves at 0 (or -1 for
// the alignment), and every column the table does not name is hidden. The user's order column
// ("Tri") keeps the provider's description.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <initializer_list>
#include <span>

class CPDataStructure;
class CPDataViewerDataProvider;
class QLRDataViewer;

struct QLRListColumn {
    std::int16_t column = 0;
    std::uint16_t width = 0;
    std::int16_t alignment = -1;  // 0 left, 1 right, 2 centred
    std::uint16_t minimum = 0;
    std::uint16_t maximum = 0;
};

namespace qlr_align {
constexpr std::int16_t kLeft = 0;
constexpr std::int16_t kRight = 1;
constexpr std::int16_t kCentred = 2;
}  // namespace qlr_align

void ApplyListColumns(std::span<const QLRListColumn> visible, std::int16_t column, std::uint8_t& show,
                      std::uint8_t& visibleIfNew,
                      std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& style);
inline void ApplyListColumns(std::initializer_list<QLRListColumn> visible, std::int16_t column, std::uint8_t& show,
                      std::uint8_t& visibleIfNew,
                             std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                             std::uint16_t& style) {
    ApplyListColumns(std::span<const QLRListColumn>(visible.begin(), visible.size()), column, show, visibleIfNew,
                     width, minimum, maximum, style);
}

// A list viewer's column: the viewer's own description, then the list's columns; the user's order
// exists but starts hidden. False for no column.
bool DescribeListColumn(QLRDataViewer& viewer, std::span<const QLRListColumn> visible, std::int16_t column,
                        std::uint8_t& show, std::uint8_t& visibleIfNew, std::uint16_t& width, std::uint16_t& minimum,
                        std::uint16_t& maximum, StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn);
// The viewer takes the list's descriptor and provider (neither owned); its rows may be reordered by
// hand whatever the sort, these lists being the order the pop-ups use.
void BindListParts(QLRDataViewer& viewer, CPDataStructure* structure, CPDataViewerDataProvider* provider);
