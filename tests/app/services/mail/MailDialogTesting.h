#pragma once
// What the mail dialogs' pictures are checked for.

#include "tests/testing/ViewTesting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_dialogs {

// The window's items that reach outside it. The form's own pane is left out: fitted to the items
// with its margins, it reaches a few pixels past the window's content, over empty margin.
inline std::vector<std::string> ItemsOutside(QWidget* window) {
    std::vector<std::string> outside = testing_views::WidgetsOutside(window);
    std::erase_if(outside, [](const std::string& widget) { return widget.starts_with("QWidget '' at 0,0 "); });
    return outside;
}

}  // namespace testing_dialogs
