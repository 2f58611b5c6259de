#pragma once
// The platform side of pop-up and pull-down buttons, free of Qt: a push button holding a menu.
// A pop-up shows its selected item's title; a pull-down shows the title of its first item, the
// title item, which its menu keeps hidden. Choosing an item selects it first, then the menu's
// own controller (CocoaMenuController) acts. Item indexes are 0-based here.

#include "platform/views/CocoaControlController.h"

#include <memory>

class QWidget;

namespace platform {

class PlatformMenu;

class CocoaPopUpButtonController : public CocoaControlController {
public:
    CocoaPopUpButtonController(PaneClient* pane, ControlClient* popUp, const ViewRect& frame);
    ~CocoaPopUpButtonController() override;

    PlatformMenu* GetMenu() const;
    bool PullsDown() const { return mPullsDown; }
    int NumberOfItems() const;
    // Nothing outside the menu.
    void SelectItemAtIndex(int index);
    // No item is selected any more (a pop-up then shows no title).
    void SelectNoItem();
    // -1 when none is selected.
    int IndexOfSelectedItem() const;
    // The selected item's title (a pull-down's title item's); selecting by title picks the first
    // item that has it.
    void SetStringValue(const unsigned char* text) override;
    void GetStringValue(unsigned char* text) const override;
    void SetIntValue(std::int32_t value) override { SelectItemAtIndex(value); }
    std::int32_t GetIntValue() const override { return IndexOfSelectedItem(); }
    // The title item's title and image (pull-downs only).
    void SetTitle(const unsigned char* title);
    void SetImageName(const unsigned char* name);
    // Without the arrow the button shows no sign of its menu.
    void SetShowsArrow(bool shows);
    void SetBezelStyle(int style);
    int GetBezelStyle() const { return mBezel; }

protected:
    CocoaPopUpButtonController(PaneClient* pane, ControlClient* control, const ViewRect& frame, bool pullsDown);

private:
    QWidget* Button() const;

    bool mPullsDown;
    int mBezel = 1;
};

// The title item sends the control's action.
class CocoaPullDownButtonController : public CocoaPopUpButtonController {
public:
    CocoaPullDownButtonController(PaneClient* pane, ControlClient* pullDown, const ViewRect& frame);
};

// A pop-up button made elsewhere (by a controller of this kind, or a toolbar's list of choices),
// as the modules reach it for a moment. Indexes are 0-based; a list of choices has no menu.
PlatformMenu* PopUpButtonMenu(PlatformView* button);
bool PopUpButtonPullsDown(PlatformView* button);
// -1 when none is selected (or it is no pop-up button).
int PopUpButtonSelectedIndex(PlatformView* button);
// Nothing outside its items.
void PopUpButtonSelectIndex(PlatformView* button, int index);

}  // namespace platform
