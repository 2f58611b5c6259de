#pragma once
// The cells of the one row a list is drawing: each column's text made at its first ask, with its
// width kept once the drawing has measured it (CPListWithHeaderView::DrawCellText), so that the
// cells of a row are read from it instead of from the records. The list forgets them whenever it
// prepares another row or its rows change.

#include "framework/foundation/text/CPTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CPListRowCells {
public:
    struct Cell {
        bool made = false;
        // In the row's font, -1 until measured.
        std::int16_t width = -1;
        Str255 text{};
    };

    void Forget() {
        for (Cell& cell : mCells)
            cell.made = false;
    }

    // `make(text)` writes the column's text; a column id past those kept is made at each ask.
    template <typename Make>
    Cell& Get(std::int16_t columnId, Make make) {
        Cell& cell = columnId >= 0 && static_cast<std::size_t>(columnId) < mCells.size()
                         ? mCells[static_cast<std::size_t>(columnId)]
                         : mSpare;
        if (!cell.made || &cell == &mSpare) {
            cell.text[0] = 0;
            make(cell.text);
            cell.width = -1;
            cell.made = true;
        }
        return cell;
    }

private:
    std::array<Cell, 33> mCells{};
    Cell mSpare;
};
