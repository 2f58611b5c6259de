// The synthesis page as the lower pane of the group's accounts display.

#include "app/business/artist/QLRMainWindowSyntheseDisplay.h"

#include "app/business/artist/QLRUserSyntheseView.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPView.h"
#include "platform/time/Timer.h"

#include <chrono>
#include <memory>

namespace {

constexpr std::uint32_t kSyntheseViewPane = 31;

// The owner whose links become displays of the main window, on its next tick: the page that
// was clicked goes with the display it is part of. The computation, which opens the group's
// professional accounts, runs on a timer after the painting that asked for it: opening an account
// while the window paints would change the windows under the painting. The page is drawn again
// once it is done.
class WindowSynthese final : public QLRUserSynthese, private platform::TimerTarget {
public:
    WindowSynthese(QLRMainWindow& window, std::int16_t itemId, QLRUserPreferences& group)
        : QLRUserSynthese(group), mWindow(window), mItemId(itemId) {}

protected:
    void ShowMainWindowDisplay(std::int16_t displayId) override { mWindow.ShowDisplayLater(mItemId, displayId, false); }
    bool CanComputeNow() override {
        if (mFromTimer)
            return true;
        if (!mScheduled) {
            mScheduled = true;
            platform::TimerTarget& target = *this;
            mTimer = std::make_unique<platform::RunLoopTimer>(target, std::chrono::milliseconds(0), false);
        }
        return false;
    }

private:
    void SpendIdleTime() override {
        mScheduled = false;
        mFromTimer = true;
        SyntheseData data;
        bool avecEngage = false;
        GetSynthese(false, data, avecEngage);
        mFromTimer = false;
        if (GetView() != nullptr)
            GetView()->Invalidate();
    }

    QLRMainWindow& mWindow;
    std::int16_t mItemId;
    std::unique_ptr<platform::RunLoopTimer> mTimer;
    bool mScheduled = false;
    bool mFromTimer = false;
};

}  // namespace

QLRMainWindowSyntheseDisplay::QLRMainWindowSyntheseDisplay(QLRMainWindow& window, std::int16_t itemId,
                                                           CPContainerView& container, QLRUserPreferences& group)
    : QLRMainWindowDisplay(&window, itemId, 0, &container),
      mSynthese(std::make_unique<WindowSynthese>(window, itemId, group)) {
    PaneRect bounds;
    container.GetContentBounds(bounds);
    mView = new QLRUserSyntheseView(*mSynthese, &container, kSyntheseViewPane, 0, 0, bounds.right - bounds.left,
                                    bounds.bottom - bounds.top, pane_resize::kWidth | pane_resize::kHeight);
    mSynthese->SetContentPane(&container);
    mSynthese->SetView(mView);
}

QLRMainWindowSyntheseDisplay::~QLRMainWindowSyntheseDisplay() {
    mSynthese->SetView(nullptr);
    DeletePane(mView);
}

QLRUserPreferences* QLRMainWindowSyntheseDisplay::GetUserPreferences() {
    return &mSynthese->GetGroup();
}

QLRMainWindowDisplay* MakeSyntheseDisplay(QLRMainWindow& window, std::int16_t itemId, CPContainerView& container,
                                          QLRUserPreferences& group) {
    return new QLRMainWindowSyntheseDisplay(window, itemId, container, group);
}
