// The synthesis page as the lower pane of the group's accounts display.

#include "app/business/artist/QLRMainWindowSyntheseDisplay.h"

#include "app/business/artist/QLRUserSyntheseView.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPView.h"

namespace {

constexpr std::uint32_t kSyntheseViewPane = 31;
// The group's module kind of the professional accounts.
constexpr std::int16_t kSyntheseDisplayProComptes = 12;

// The owner whose links become displays of the main window, on its next tick: the page that
// was clicked goes with the display it is part of.
class WindowSynthese final : public QLRUserSynthese {
public:
    WindowSynthese(QLRMainWindow& window, std::int16_t itemId, QLRUserPreferences& group)
        : QLRUserSynthese(group), mWindow(window), mItemId(itemId) {}

protected:
    void ShowMainWindowDisplay(std::int16_t displayId) override { mWindow.ShowDisplayLater(mItemId, displayId, false); }

private:
    QLRMainWindow& mWindow;
    std::int16_t mItemId;
};

}  // namespace

QLRMainWindowSyntheseDisplay::QLRMainWindowSyntheseDisplay(QLRMainWindow& window, std::int16_t itemId,
                                                           CPContainerView& container, QLRUserPreferences& group)
    : QLRMainWindowDisplay(&window, itemId, 0, &container),
      mSynthese(std::make_unique<WindowSynthese>(window, itemId, group)) {
    // The accounts the page reads are opened now: opening one from within the page's painting
    // would change the windows while they paint.
    group.OpenModuleComptes(kSyntheseDisplayProComptes, false);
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
