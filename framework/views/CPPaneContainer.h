#pragma once
// A node that holds panes: the base of every pane and of the windows. Its children are not
// owned: removing a child or destroying the container never deletes a pane.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstdint>

namespace platform {
class PlatformView;
}  // namespace platform

class CPPane;

// Pane geometry: top-down, 16-bit.
using PaneRect = Rect;
using PanePoint = Point;

// Resize flags: which margins and sizes of a pane follow its container.
namespace pane_resize {
constexpr std::uint32_t kTopMargin = 0x01;
constexpr std::uint32_t kLeftMargin = 0x02;
constexpr std::uint32_t kBottomMargin = 0x04;
constexpr std::uint32_t kRightMargin = 0x08;
constexpr std::uint32_t kWidth = 0x10;
constexpr std::uint32_t kHeight = 0x20;
constexpr std::uint32_t kAll = 0x3F;
}  // namespace pane_resize

struct CPPaneContainerItem {
    std::uint32_t id;
    CPPane* pane;
};

class CPPaneContainer {
public:
    CPPaneContainer();
    virtual ~CPPaneContainer();
    CPPaneContainer(const CPPaneContainer&) = delete;
    CPPaneContainer& operator=(const CPPaneContainer&) = delete;

    virtual void GetContentBounds(PaneRect& bounds) = 0;
    // The view child panes are put in; the same whatever the id in the base.
    virtual platform::PlatformView* GetContentView(std::uint32_t id) = 0;
    // A width or height of -1 fills the content bounds from left or top; other values are kept.
    virtual void AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height, std::uint32_t resizeFlags);
    // The pane's view always leaves its superview; the entry goes only when this is its parent.
    virtual void RemovePane(CPPane* pane);
    // Lookups answer false and leave the out value alone when nothing matches; positions are 1-based.
    virtual bool FindPaneByID(std::uint32_t id, CPPane*& pane);
    virtual bool GetPaneID(CPPane* pane, std::uint32_t& id);
    virtual bool FindPaneIndex(CPPane* pane, std::uint32_t& index);
    virtual bool GetPaneAt(std::uint32_t index, CPPane*& pane);
    virtual bool FindIndexByID(std::uint32_t id, std::uint32_t& index);
    virtual bool GetIDAt(std::uint32_t index, std::uint32_t& id);
    // Every child leaves.
    virtual void DetachAllPanes();
    // Told the new size of the pane; nothing in the base.
    virtual void ContentResized(std::int32_t width, std::int32_t height);
    // Fades one pane out and the other in; hides and shows when there are no animations.
    virtual void CrossFadePanes(CPPane* outgoing, CPPane* incoming);
    virtual platform::PlatformView* GetNSView() = 0;

    CPPaneContainer* GetParent() const { return mParent; }
    void SetParent(CPPaneContainer* parent) { mParent = parent; }
    std::uint32_t CountPanes() const { return mChildren.GetCount(); }

protected:
    CPPaneContainer* mParent = nullptr;
    CPArray_T<CPPaneContainerItem> mChildren;
};
