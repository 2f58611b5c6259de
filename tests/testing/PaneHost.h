#pragma once
// A container for panes until windows exist: its content view is a host window.

#include "framework/views/CPPaneContainer.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace testing_views {

class PaneHost : public CPPaneContainer {
public:
    PaneHost(int width, int height) : mWindow(width, height) {}

    void GetContentBounds(PaneRect& bounds) override {
        bounds = PaneRect{0, 0, static_cast<std::int16_t>(mWindow.Widget()->height()),
                          static_cast<std::int16_t>(mWindow.Widget()->width())};
    }
    platform::PlatformView* GetContentView(std::uint32_t) override { return mWindow.View(); }
    platform::PlatformView* GetNSView() override { return mWindow.View(); }

    QWidget* Widget() const { return mWindow.Widget(); }

private:
    HostWindow mWindow;
};

}  // namespace testing_views
