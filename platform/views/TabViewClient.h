#pragma once
// What a tab view's controller tells its framework pane, free of Qt.

namespace platform {

class TabViewClient {
public:
    // A tab was selected, by the user or the program.
    virtual void TabViewSelected() = 0;

protected:
    ~TabViewClient() = default;
};

}  // namespace platform
