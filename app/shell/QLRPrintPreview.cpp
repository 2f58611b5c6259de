/*
 * Shows a printable in a scrolling page view, placed either in a pane lent by a host or in a
 * window made on demand. Open picks the place and has MakeViews build the scroller with the page
 * view inside it, and only then lets the base class open. The views belong to the preview, and the
 * destructor also clears the pointer registered through SetKeeper.
 */
#include "app/shell/QLRPrintPreview.h"

#include "app/shell/QLRWindow.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPPane.h"

namespace {

constexpr std::int32_t kDisabledCommands[] = {2, 3, 1024, 1025, 1030};
constexpr std::uint32_t kScrollerID = 1;
constexpr std::uint32_t kViewID = 2;

CPPString WindowTitle(ConstStringPtr title) {
    CPPString text = CPPString::FromStringList(QLRPrintPreview::kTitleList, QLRPrintPreview::kTitleIndex);
    ReplaceParam(text.GetPtr(), 1, title != nullptr ? title : reinterpret_cast<ConstStringPtr>("\0"));
    return text;
}

}  // namespace

QLRPrintPreview::QLRPrintPreview(CPCommandHandler* next, CPPrintable* printable, const CPPrintFormat& format,
                                 ConstStringPtr title)
    : CPPrintPreview(next, printable, format, WindowTitle(title)) {}

QLRPrintPreview::~QLRPrintPreview() {
    // The keeper may already point to another preview, so it is emptied only while it still holds
    // this one.
    if (mKeeper != nullptr && *mKeeper == this)
        *mKeeper = nullptr;
    mViewPane.reset();
    mScrollerPane.reset();
}

void QLRPrintPreview::MakeViews(CPPaneContainer* window, CPPaneContainer* parent, std::int32_t width,
                                std::int32_t height) {
    // On a second call the old page view must go before the assignment below destroys the old
    // scroller that contains it.
    mViewPane.reset();
    mScrollerPane = std::make_unique<CPPrintPreviewScrollerView>(this, window, parent, kScrollerID, 0, 0, width, height,
                                                                 pane_resize::kWidth | pane_resize::kHeight);
    mViewPane = std::make_unique<CPPrintPreviewView>(this, window, mScrollerPane.get(), kViewID, 0, 0, width, height, 0);
    mScrollerPane->SetMainScrollingView(mViewPane.get());
}

void QLRPrintPreview::Open(CPWindow* hostWindow, CPPane* hostPane, bool build) {
    if (hostPane != nullptr) {
        PaneRect bounds{};
        hostPane->GetFrame(bounds);
        // Only the host pane's size matters here, since the views start at 0, 0 inside it.
        MakeViews(hostWindow, hostPane, bounds.right - bounds.left, bounds.bottom - bounds.top);
    } else if (GetWindow() == nullptr) {
        // MakeOwnWindow also hands the window to this preview through SetWindow, and its frame has
        // the size given to the views below.
        QLRWindow* window = QLRWindow::MakeOwnWindow(this, GetTitle());
        MakeViews(window, window, 1000, 500);
    }
    CPPrintPreview::Open(hostWindow, hostPane, build);
}

bool QLRPrintPreview::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    for (std::int32_t disabled : kDisabledCommands) {
        if (command == disabled) {
            enabled = false;
            return true;
        }
    }
    return CPPrintPreview::FindCommandStatus(command, enabled, checked);
}
