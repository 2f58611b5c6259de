#pragma once
// Which texts a window's widgets show cut: a text wider than the room its frame leaves it, taller
// than its frame, or shortened to fit. Each widget is measured as the style draws it, in its own
// font. What the framework draws itself (list cells, column titles, tables) is cut when its
// drawing shortened it without saying so: an ending "…" (or dots) tells the reader, and is kept.

#include <string>
#include <vector>

class QWidget;

namespace platform {

// The cut texts of the widget and of the widgets shown inside it, each as
// "<class> '<text>' needs <n> in <m>", or "<class> '<text>' shortened without an ellipsis" for
// one the framework drew; none when every text is whole. The widget is drawn once, aside.
std::vector<std::string> CutTexts(const QWidget* root);

}  // namespace platform
