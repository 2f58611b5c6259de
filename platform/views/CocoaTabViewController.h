#pragma once
// The platform side of a tab view, free of Qt: tabs known by a 32-bit id, each with its own view
// where child panes go. Positions are 1-based.

#include "platform/views/CocoaViewController.h"
#include "platform/views/TabViewClient.h"

#include <cstdint>

namespace platform {

class CocoaTabViewController : public CocoaViewController {
public:
    CocoaTabViewController(PaneClient* pane, TabViewClient* tabView, const ViewRect& frame);
    ~CocoaTabViewController() override;

    void SetCPPane(PaneClient* pane) override;
    // Where the tabs' views lie, in the tab view.
    ViewRect GetContentRect() const;
    // Titles are Pascal strings.
    void AddTabItem(const unsigned char* title, std::int32_t id);
    // False (nothing inserted) when no tab has the id to insert before.
    bool InsertTabItem(const unsigned char* title, std::int32_t id, std::int32_t beforeID);
    bool RemoveTabItem(std::int32_t id);
    int NumberOfTabItems() const;
    // 0 outside 1 to the number of tabs.
    std::int32_t NthTabItemID(int position) const;
    // 0 when no tab has the id.
    int TabItemIndex(std::int32_t id) const;
    void SetTabItemTitle(const unsigned char* title, std::int32_t id);
    // A 256-byte buffer; empty when no tab has the id.
    void GetTabItemTitle(std::int32_t id, unsigned char* title) const;
    // None when no tab has the id.
    PlatformView* TabItemView(std::int32_t id) const;
    void SelectTabItem(std::int32_t id);
    void SelectTabItemAtIndex(int position);
    // 0 when none is selected.
    std::int32_t SelectedTabItemID() const;
    int SelectedTabItemIndex() const;

private:
    TabViewClient* mTabView;
};

}  // namespace platform
