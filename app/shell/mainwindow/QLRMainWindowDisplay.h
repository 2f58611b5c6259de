#pragma once
// The base of everything the main window shows on its right: a display is built by the main
// window's display factory for a sidebar item and a display id, inside a container view the
// window made for it, and lives until another display replaces it. It may split its area with a
// lower pane that shows a sub-display (a detail, a chart, a message), itself a display, whose
// command handler it asks before its own content.
//
// The protocol, in the order the main window calls it: SetNeedsUpdate, then RestoreDisplayState
// with the state kept for the display's identity or else RestoreLayout, then Activate; when it is
// to be left, MayLeave, before anything else is built or shown in its place; when it is left,
// Deactivate and SaveDisplayState. The lower pane's hooks come from its split view.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPSplitView.h"

#include <cstdint>
#include <memory>

class CPContainerView;
class CPPane;
class CPViewToolbarView;
class QLRDisplayState;
class QLRMainWindow;
class QLRMainWindowDisplay;
class QLRUserPreferences;

// The split view of the displays: two panes stacked, the lower one collapsible. The divider is
// the upper pane's height, 180 unless set.
class QLRMainWindowSplitView : public CPSplitView {
public:
    static constexpr std::int16_t kDefaultDivider = 180;

    QLRMainWindowSplitView(QLRMainWindowDisplay* owner, CPPaneContainer* window, CPPaneContainer* parent,
                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::uint32_t resizeFlags, std::uint8_t direction = 1);

    // Divider 1 by program; remembered as the position set.
    void SetDividerPosition(std::int16_t divider, std::int32_t position) override;
    // The remembered position while the lower pane is collapsed, else the one last set by
    // program, else the divider's current one.
    std::int16_t GetDividerPosition(std::int16_t pane) override;
    // Pane 2 only: the owner is told before and after.
    void CollapseSubView(std::int16_t pane, bool animate);
    void ExpandSubView(std::int16_t pane, bool animate);
    bool IsCollapsed(std::int16_t pane);
    bool IsExpanding() const { return mExpanding; }

private:
    QLRMainWindowDisplay* mOwner;
    std::int16_t mSetPosition = -1;
    std::int16_t mCollapsedPosition = -1;
    bool mExpanding = false;
};

class QLRMainWindowDisplay : public CPCommandHandler {
public:
    // The first id is the sidebar item's the display belongs to, the second the display id.
    QLRMainWindowDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView* container);
    // Leaves the window's current-display slot when it holds this display; the menu inserted for
    // the sub-display leaves the menu bar, and the sub-display, its container, the lower container
    // and the split view go.
    ~QLRMainWindowDisplay() override;
    QLRMainWindowDisplay(const QLRMainWindowDisplay&) = delete;
    QLRMainWindowDisplay& operator=(const QLRMainWindowDisplay&) = delete;

    // The main window calls it each time it shows the display.
    virtual void SetNeedsUpdate();
    bool NeedsUpdate() const { return mNeedsUpdate; }
    void ClearNeedsUpdate() { mNeedsUpdate = false; }
    // The window title's second part; empty here.
    virtual void GetTitle(StringPtr title);
    virtual std::int16_t GetId();
    virtual std::int16_t GetSubId();
    // Menus 1 and 2 refilled from definitions 129 and 130.
    virtual void Activate();
    virtual void Deactivate();
    virtual void BuildToolbar(CPViewToolbarView* toolbar);
    // The group shown; none here.
    virtual QLRUserPreferences* GetUserPreferences();
    // No state was kept for the display; nothing here.
    virtual void RestoreLayout();
    virtual void RestoreDisplayState(QLRDisplayState& state);
    // A new state, or none (here).
    virtual std::unique_ptr<QLRDisplayState> SaveDisplayState();
    // Asked while the display is still whole, before the window builds or shows anything in its
    // place: a display holding what the person has not kept yet asks them about it now. False
    // keeps the display shown as it is. True here.
    virtual bool MayLeave();
    // Around the lower pane's collapse and expansion; nothing here.
    virtual void SubViewWillCollapse();
    virtual void SubViewDidCollapse();
    virtual void SubViewWillExpand();
    virtual void SubViewDidExpand();
    // The lower pane's content made again for the mode (MakeSubDisplay), the former one faded
    // out when asked and possible, then deleted.
    virtual void RebuildSubDisplay(std::int16_t mode, bool animate);
    // The sub-display of the mode in that container; none here.
    virtual QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container);
    // Commands 8, 9, 17, 18, 500, 501 and 930 are left to the next handlers; the others go to
    // the sub-display's command handler (false without one).
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // False here.
    virtual bool HandleKey(std::uint16_t key, std::uint16_t modifiers);
    virtual void PageSetup();
    virtual void Print();

    // The handler a host asks for commands when this display is its sub-display: itself.
    virtual CPCommandHandler* GetCommandHandler();
    bool HasCommandHandler() const { return mSubHandler != nullptr; }
    // Whether there is a split view whose lower pane is not collapsed; showing or hiding it is
    // animated.
    bool IsSubViewShown();
    void ShowSubView(bool show);

    QLRMainWindow* GetOwner() const { return mOwner; }
    CPContainerView* GetContainer() const { return mContainer; }
    QLRMainWindowSplitView* GetSplitView() const { return mSplitView; }
    QLRMainWindowDisplay* GetSubDisplay() const { return mSubDisplay; }
    std::int16_t GetSubDisplayMode() const { return mSubMode; }

protected:
    // A split view over the whole container, its upper pane `upper` (made here, for the
    // display's content) and its lower pane the lower container; the display keeps it.
    void MakeSplitView(CPContainerView*& upper);
    // The menu the display inserted for its sub-display: removed with it.
    void SetSubDisplayMenu(std::int32_t ref) { mSubMenuRef = ref; }
    std::int32_t GetSubDisplayMenu() const { return mSubMenuRef; }

    QLRMainWindow* mOwner;
    CPContainerView* mContainer;
    std::int16_t mItemId;
    std::int16_t mDisplayId;
    bool mNeedsUpdate = false;

private:
    void DeleteSubDisplay();
    void RemoveSubDisplayMenu();

    QLRMainWindowSplitView* mSplitView = nullptr;
    CPContainerView* mUpperContainer = nullptr;
    CPContainerView* mLowerContainer = nullptr;
    CPContainerView* mSubContainer = nullptr;
    QLRMainWindowDisplay* mSubDisplay = nullptr;
    CPCommandHandler* mSubHandler = nullptr;
    std::int32_t mSubMenuRef = 0;
    std::int16_t mSubMode = 0;
};

// The group's go-to commands ("Groupe" menu), which group and account displays offer: enabled
// while a group is open, marked while their display is shown; processing shows the display, the
// group becoming the sidebar's item first (app/shell/QLRGroupGotoCommands.cpp).
bool GetGroupGotoCommandStatus(QLRMainWindow& window, std::int32_t command, bool& enabled, bool& marked);
bool SelectGroupGotoTarget(QLRMainWindow& window, std::int32_t command);

// A pane leaves its parent, then goes; the pointer is left null.
template <typename Pane>
void DeletePane(Pane*& pane) {
    if (pane == nullptr)
        return;
    pane->RemoveFromParent();
    delete pane;
    pane = nullptr;
}
