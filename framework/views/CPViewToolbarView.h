#pragma once
// The bar of controls at the top of a display: it holds its controls as child panes (each made
// with the bar as its parent) and places them, left-aligned (kind 0), right-aligned (2) or
// stretched over the free width (1), each time one is added or removed. And the page tabs view,
// a plain white pane.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/views/CPView.h"

class CPButton;
class CPPopUpButton;
class CPPullDownButton;
class CPSegmentedControl;
class CPStaticText;
class CPTextField;

struct CPViewToolbarViewItem {
    CPPane* pane;
    // 0 left, 1 flexible, 2 right; any other kind is kept and never placed.
    std::uint8_t kind;
};

namespace view_toolbar_kind {
constexpr std::uint8_t kLeft = 0;
constexpr std::uint8_t kFlexible = 1;
constexpr std::uint8_t kRight = 2;
}  // namespace view_toolbar_kind

class CPViewToolbarView : public CPView {
public:
    // A raised bar moves each item 2 points up as it is added.
    CPViewToolbarView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                      std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                      std::uint8_t raised);
    // Its items are deleted.
    ~CPViewToolbarView() override;

    // The background image, except in dark mode.
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The items laid out again for the new width.
    void FrameChanged(std::int32_t width, std::int32_t height) override;
    // Each styles its control for the bar, then adds it as an item.
    virtual void AddButton(CPButton* button, std::uint8_t kind);
    virtual void AddSegmentedControl(CPSegmentedControl* control, std::uint8_t kind);
    virtual void AddPopUpButton(CPPopUpButton* popUp, std::uint8_t kind);
    virtual void AddPullDownButton(CPPullDownButton* pullDown, std::uint8_t kind);
    virtual void AddStaticText(CPStaticText* text, std::uint8_t kind);
    virtual void AddTextField(CPTextField* field, std::uint8_t kind);
    // The first item of that pane leaves its parent (deleted when asked); the rest are laid out.
    virtual void RemoveItem(CPPane* pane, bool deletePane);
    // Every item leaves its parent (deleted when asked); no layout.
    virtual void RemoveAllItems(bool deletePanes);
    virtual void LayoutItems();

    std::uint32_t CountItems() const { return mItems.GetCount(); }

private:
    void AddItem(CPPane* pane, std::uint8_t kind);

    CPArray_T<CPViewToolbarViewItem> mItems;
    std::uint8_t mRaised;
};

// A plain white pane; nothing shows in it.
class CPPageTabsView : public CPNullObject, public CPPane {
public:
    CPPageTabsView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                   std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                   void* unused);
    ~CPPageTabsView() override;

private:
    void* mUnused;
};
