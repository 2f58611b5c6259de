/*
 * Shows a print preview in a pane of the main window and copies its page and zoom to and from a
 * small state object, so that they can be put back.
 */
#include "app/shell/QLRMainWindowPrintPreviewDisplay.h"

#include "framework/views/CPPane.h"

QLRMainWindowPrintPreviewDisplay::QLRMainWindowPrintPreviewDisplay(QLRPreviewDisplayHost* host, std::int16_t itemId,
                                                                   std::int16_t displayId, CPPane* container,
                                                                   CPPrintable* printable, const CPPrintFormat& format,
                                                                   ConstStringPtr title, CPCommandHandler* next)
    : QLRPrintPreview(next, printable, format, title),
      mHost(host),
      mItemId(itemId),
      mDisplayId(displayId),
      mContainer(container) {}

// The host is used without a null test and, like the container, is only borrowed: this class
// deletes neither.
void QLRMainWindowPrintPreviewDisplay::OpenInContainer(bool render) {
    Open(mHost->GetHostWindow(), mContainer, render);
}

void QLRMainWindowPrintPreviewDisplay::RestoreDisplayState(const QLRPreviewDisplayState& state) {
    SetZoom(state.zoom);
    GoToPage(state.page);
}

// The state is a copy that the caller owns, so it can outlive this display.
std::unique_ptr<QLRPreviewDisplayState> QLRMainWindowPrintPreviewDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRPreviewDisplayState>();
    state->page = GetCurrentPage();
    state->zoom = GetZoom();
    return state;
}
