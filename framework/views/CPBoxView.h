#pragma once
// Panes over a platform container that hold child panes: a titled box (types 0 and 1 the primary
// box, 2 the secondary one) and a tab view whose tabs are known by a 32-bit id (positions are
// 1-based). Every child pane added to a tab view gets a tab of its own under the child's id.

#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPane.h"
#include "platform/views/TabViewClient.h"

namespace platform {
class CocoaBoxViewController;
class CocoaTabViewController;
}  // namespace platform

class CPPlatformBoxView {};
class CPPlatformTabView {};

class CPBoxView : public CPPane, public CPPlatformBoxView {
public:
    // A null title sets none.
    CPBoxView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
              std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
              std::uint8_t type, ConstStringPtr title);
    ~CPBoxView() override;

    // The content view's frame in the box: child panes go inside it.
    void GetContentBounds(PaneRect& bounds) override;
    platform::PlatformView* GetContentView(std::uint32_t id) override;
    // An empty title shows none.
    virtual void SetTitle(ConstStringPtr title);
    virtual void SetFontSize(std::int16_t size);

    platform::CocoaBoxViewController* GetBoxController() const;
};

class CPTabView : public CPPane, public CPPlatformTabView, private platform::TabViewClient {
public:
    CPTabView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
              std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPTabView() override;

    // Where the tabs' views lie in the tab view.
    void GetContentBounds(PaneRect& bounds) override;
    // The view of the tab with that id; none when no tab has it.
    platform::PlatformView* GetContentView(std::uint32_t id) override;
    // A tab with the child's id and an empty title, then the child in it.
    void AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height, std::uint32_t resizeFlags) override;

    virtual void AddTab(std::int32_t id, ConstStringPtr title);
    // False (nothing inserted) when no tab has the id to insert before.
    virtual bool InsertTab(std::int32_t id, std::int32_t beforeID, ConstStringPtr title);
    virtual bool RemoveTab(std::int32_t id);
    virtual void SetTabTitle(std::int32_t id, ConstStringPtr title);
    virtual std::int16_t CountTabs();
    // 0 outside 1 to the number of tabs.
    virtual std::int32_t GetNthTabID(std::int16_t n);
    // 0 when no tab has the id.
    virtual std::int16_t GetTabIndex(std::int32_t id);
    virtual void SelectTab(std::int32_t id);
    // 0 when none is selected.
    virtual std::int32_t GetSelectedTabID();
    // Called whenever the user or the program selects a tab; nothing here.
    virtual void TabSelected();

    platform::CocoaTabViewController* GetTabController() const;

private:
    void TabViewSelected() override { TabSelected(); }
};
