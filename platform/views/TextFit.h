#pragma once
// Which texts a window's widgets show cut: a text wider than the room its frame leaves it, taller
// than its frame, or shortened to fit. Each widget is measured as the style draws it, in its own
// font; what the framework draws itself is not seen here.

#include <string>
#include <vector>

class QWidget;

namespace platform {

// The cut texts of the widget and of the widgets shown inside it, each as
// "<class> '<text>' needs <n> in <m>"; none when every text is whole.
std::vector<std::string> CutTexts(const QWidget* root);

}  // namespace platform
