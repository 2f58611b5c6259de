#pragma once
// The cells of a list whose text is wider than the room the list leaves it, as a person would find
// them cut on screen.

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "platform/graphics/MeasuringContext.h"
#include "tests/testing/PStringTesting.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_lists {

// Those of the given visible columns (every visible one when none is given), as
// "<column> <line>: <text>".
inline std::vector<std::string> CutCells(CPListWithHeaderView& list, const std::vector<std::int16_t>& columns = {}) {
    std::vector<std::string> cut;
    CPListHeader& header = *list.GetHeader();
    const std::unique_ptr<platform::GraphicsContext> context = platform::MakeMeasuringContext();
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 1, 1}, true);
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        if (!header.GetColumnWidthInfo(index, id, visible, width, style) || !visible ||
            (!columns.empty() && std::find(columns.begin(), columns.end(), id) == columns.end()))
            continue;
        // The cell the table gives the column, less the list's margins either side of a text.
        const int room = width - list.GetColumnSpacing() - 8;
        for (std::int32_t line = 1; line <= list.GetLineCount(); ++line) {
            Str255 text{};
            list.GetCellText(line, id, text);
            list.PrepareLineDrawing(&env, line);
            if (env.TextWidth(text) > room)
                cut.push_back(std::to_string(id) + " " + std::to_string(line) + ": " + testing_pstring::Bytes(text));
        }
    }
    return cut;
}

}  // namespace testing_lists
