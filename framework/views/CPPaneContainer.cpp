/*
 * Keeps two structures in step: the list of child entries and the tree of platform views. AddPane
 * places the child's view inside the content view and records the entry and the parent link, and
 * RemovePane undoes this. The lookups translate between id, position and pane by walking the list
 * from the front.
 */
#include "framework/views/CPPaneContainer.h"

#include "framework/views/CPPane.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"

#include <vector>

CPPaneContainer::CPPaneContainer() : mChildren(5) {}

CPPaneContainer::~CPPaneContainer() = default;

void CPPaneContainer::AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::uint32_t resizeFlags) {
    platform::PlatformView* content = GetContentView(id);
    platform::PlatformView* view = pane->GetNSView();
    PaneRect bounds;
    GetContentBounds(bounds);
    // With content bounds from 0 to 200 and left 15, a width of -1 becomes 185.
    if (width == -1)
        width = bounds.right - (bounds.left + left);
    if (height == -1)
        height = bounds.bottom - (bounds.top + top);
    // A missing view on either side skips only the placement; the pane is still recorded as a
    // child.
    if (content != nullptr && view != nullptr) {
        content->AddSubview(view);
        view->SetFrame(platform::ViewRect{double(left), double(top), double(width), double(height)});
    }
    pane->SetAutoResize(resizeFlags);
    mChildren.AddItem(CPPaneContainerItem{id, pane});
    pane->SetParent(this);
}

void CPPaneContainer::RemovePane(CPPane* pane) {
    if (platform::PlatformView* view = pane->GetNSView())
        view->RemoveFromSuperview();
    std::uint32_t index = 0;
    // The position is found afresh, because it shifts whenever an earlier child leaves.
    if (pane->GetParent() == this && FindPaneIndex(pane, index)) {
        mChildren.RemoveItemAt(index);
        pane->SetParent(nullptr);
    }
}

bool CPPaneContainer::FindPaneByID(std::uint32_t id, CPPane*& pane) {
    std::uint32_t index = 0;
    if (!FindIndexByID(id, index))
        return false;
    return GetPaneAt(index, pane);
}

bool CPPaneContainer::GetPaneID(CPPane* pane, std::uint32_t& id) {
    std::uint32_t index = 0;
    if (!FindPaneIndex(pane, index))
        return false;
    return GetIDAt(index, id);
}

// Leaves index alone when the pane is no child, so callers must test the answer.
bool CPPaneContainer::FindPaneIndex(CPPane* pane, std::uint32_t& index) {
    for (std::uint32_t i = 1; i <= mChildren.GetCount(); ++i) {
        CPPaneContainerItem item;
        mChildren.GetItem(i, item);
        if (item.pane == pane) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CPPaneContainer::GetPaneAt(std::uint32_t index, CPPane*& pane) {
    // Position 0 is refused as well as those past the end: with three children, 1 to 3 are valid.
    if (index == 0 || index > mChildren.GetCount())
        return false;
    CPPaneContainerItem item;
    mChildren.GetItem(index, item);
    pane = item.pane;
    return true;
}

// If several children share an id, the one added first is found.
bool CPPaneContainer::FindIndexByID(std::uint32_t id, std::uint32_t& index) {
    for (std::uint32_t i = 1; i <= mChildren.GetCount(); ++i) {
        CPPaneContainerItem item;
        mChildren.GetItem(i, item);
        if (item.id == id) {
            index = i;
            return true;
        }
    }
    return false;
}

bool CPPaneContainer::GetIDAt(std::uint32_t index, std::uint32_t& id) {
    if (index == 0 || index > mChildren.GetCount())
        return false;
    CPPaneContainerItem item;
    mChildren.GetItem(index, item);
    id = item.id;
    return true;
}

void CPPaneContainer::DetachAllPanes() {
    // The panes are copied out first, since each removal shortens mChildren: with A, B and C,
    // removing position 1 moves B there, and a loop going on to 2 would skip it.
    std::vector<CPPane*> present;
    for (std::uint32_t i = 1; i <= mChildren.GetCount(); ++i) {
        CPPaneContainerItem item;
        mChildren.GetItem(i, item);
        present.push_back(item.pane);
    }
    for (CPPane* pane : present)
        pane->RemoveFromParent();
}

void CPPaneContainer::ContentResized(std::int32_t, std::int32_t) {}

void CPPaneContainer::CrossFadePanes(CPPane* outgoing, CPPane* incoming) {
    if (!platform::IsViewAnimationAvailable()) {
        outgoing->Hide();
        incoming->Show();
        return;
    }
    // Both panes need a view on this path, as their frames are read; hiding and showing above
    // works without.
    platform::PlatformView* out = outgoing->GetNSView();
    platform::PlatformView* in = incoming->GetNSView();
    platform::RunViewAnimation({
        {out, platform::ViewAnimationStep::Effect::FadeOut, out->GetFrame(), std::nullopt},
        {in, platform::ViewAnimationStep::Effect::FadeIn, in->GetFrame(), std::nullopt},
    });
}
