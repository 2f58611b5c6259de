/*
 * Each pane here builds a platform controller, hands it to the base pane through TakeController,
 * joins its container, and from then on forwards its calls to that controller. The accessors cast
 * the stored controller back to its concrete type, so nothing may reach them before TakeController
 * has run. A box gives its children one shared content view, while a tab view looks up a separate
 * view by the child's id.
 */
#include "framework/views/CPBoxView.h"

#include "platform/views/CocoaBoxViewController.h"
#include "platform/views/CocoaTabViewController.h"

namespace {

platform::ViewRect BoxFrame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

// Each edge is summed in floating point and only then cut toward zero, so the size can differ from
// the cut height: y 10.6 with height 20.6 gives top 10 and bottom 31, not 30.
PaneRect RectOf(const platform::ViewRect& frame) {
    auto at = [](double value) { return static_cast<std::int16_t>(static_cast<std::int32_t>(value)); };
    return PaneRect{at(frame.y), at(frame.x), at(frame.y + frame.height), at(frame.x + frame.width)};
}

const unsigned char kNoTitle[] = {0};

}  // namespace

CPBoxView::CPBoxView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                     std::uint8_t type, ConstStringPtr title) {
    auto controller =
        std::make_unique<platform::CocoaBoxViewController>(&AsPaneClient(), BoxFrame(left, top, width, height), type);
    // Fetched before the move below, which leaves the local pointer null.
    platform::PlatformView* content = controller->GetContentView();
    TakeController(std::move(controller));
    mContentView = content;
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
    // Needs the controller in place. Inside a constructor the call reaches this class's SetTitle,
    // not a subclass's override.
    if (title != nullptr)
        SetTitle(title);
}

CPBoxView::~CPBoxView() {
    DetachController();
}

// The cast is unchecked and relies on the constructor having handed over this very type.
platform::CocoaBoxViewController* CPBoxView::GetBoxController() const {
    return static_cast<platform::CocoaBoxViewController*>(GetController());
}

void CPBoxView::GetContentBounds(PaneRect& bounds) {
    bounds = RectOf(GetBoxController()->GetContentFrame());
}

platform::PlatformView* CPBoxView::GetContentView(std::uint32_t) {
    return mContentView;
}

void CPBoxView::SetTitle(ConstStringPtr title) {
    GetBoxController()->SetTitle(title);
}

void CPBoxView::SetFontSize(std::int16_t size) {
    GetBoxController()->SetFontSize(size);
}

CPTabView::CPTabView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags) {
    // The base is private, so the conversion has to happen here: make_unique could not do it from
    // a CPTabView pointer.
    platform::TabViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaTabViewController>(&AsPaneClient(), &client,
                                                                      BoxFrame(left, top, width, height)));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

// Detaches while the client part of this object, which the controller was given, still exists.
CPTabView::~CPTabView() {
    DetachController();
}

platform::CocoaTabViewController* CPTabView::GetTabController() const {
    return static_cast<platform::CocoaTabViewController*>(GetController());
}

void CPTabView::GetContentBounds(PaneRect& bounds) {
    bounds = RectOf(GetTabController()->GetContentRect());
}

// The cast matches the one in AddPane, so large ids still meet: 0xFFFFFFFF is -1 in both.
platform::PlatformView* CPTabView::GetContentView(std::uint32_t id) {
    return GetTabController()->TabItemView(static_cast<std::int32_t>(id));
}

void CPTabView::AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height, std::uint32_t resizeFlags) {
    // The tab comes first, since GetContentView finds a view for this id only once its tab exists.
    AddTab(static_cast<std::int32_t>(id), kNoTitle);
    CPPane::AddPane(pane, id, left, top, width, height, resizeFlags);
}

void CPTabView::AddTab(std::int32_t id, ConstStringPtr title) {
    GetTabController()->AddTabItem(title, id);
}

bool CPTabView::InsertTab(std::int32_t id, std::int32_t beforeID, ConstStringPtr title) {
    return GetTabController()->InsertTabItem(title, id, beforeID);
}

bool CPTabView::RemoveTab(std::int32_t id) {
    return GetTabController()->RemoveTabItem(id);
}

void CPTabView::SetTabTitle(std::int32_t id, ConstStringPtr title) {
    GetTabController()->SetTabItemTitle(title, id);
}

std::int16_t CPTabView::CountTabs() {
    return static_cast<std::int16_t>(GetTabController()->NumberOfTabItems());
}

std::int32_t CPTabView::GetNthTabID(std::int16_t n) {
    return GetTabController()->NthTabItemID(n);
}

std::int16_t CPTabView::GetTabIndex(std::int32_t id) {
    return static_cast<std::int16_t>(GetTabController()->TabItemIndex(id));
}

void CPTabView::SelectTab(std::int32_t id) {
    GetTabController()->SelectTabItem(id);
}

std::int32_t CPTabView::GetSelectedTabID() {
    return GetTabController()->SelectedTabItemID();
}

// Subclasses override this to hear of selections; one reported during this class's constructor
// would still land here.
void CPTabView::TabSelected() {}
