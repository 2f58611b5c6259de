/*
 * Wraps a print preview so that the main window can treat it as one of its displays. The
 * constructor only creates the preview and copies the title; OpenInContainer then gives it the
 * window and the container to live in. After that the methods forward to the preview, and commands
 * it does not recognise, as well as closing, go to the display base.
 */
#include "app/shell/mainwindow/QLRMainWindowPrintPreviewDisplay.h"

#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPView.h"

#include <cstring>

QLRMainWindowPrintPreviewDisplay::QLRMainWindowPrintPreviewDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   CPPrintable* printable, const CPPrintFormat& format,
                                                                   ConstStringPtr title)
    : QLRMainWindowDisplay(owner, itemId, displayId, container),
      mTitle(CPPString::FromPString(title)),
      mPreview(std::make_unique<QLRPrintPreview>(nullptr, printable, format, title)) {}

// The preview's views leave the container before the display base takes the container's panes.
QLRMainWindowPrintPreviewDisplay::~QLRMainWindowPrintPreviewDisplay() = default;

// Without an owner the preview is opened with a null window.
void QLRMainWindowPrintPreviewDisplay::OpenInContainer(bool render) {
    CPWindow* window = mOwner != nullptr ? mOwner->GetMainWindow() : nullptr;
    mPreview->Open(window, mContainer, render);
}

// The first byte of the string is its length, so length + 1 bytes are copied: 8 for a title of 7
// characters. The caller's buffer must have room for that, up to 256 bytes.
void QLRMainWindowPrintPreviewDisplay::GetTitle(StringPtr title) {
    std::memcpy(title, mTitle.GetPtr(), mTitle.GetPtr()[0] + 1u);
}

void QLRMainWindowPrintPreviewDisplay::RestoreDisplayState(QLRDisplayState& state) {
    mPreview->SetZoom(state.zoom);
    mPreview->GoToPage(state.page);
}

// Fills in the page and the zoom alone; the item, display and document that identify the state are
// added by the main window when it leaves the display.
std::unique_ptr<QLRDisplayState> QLRMainWindowPrintPreviewDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    state->page = mPreview->GetCurrentPage();
    state->zoom = mPreview->GetZoom();
    return state;
}

// True means that the command is known, not that it can run; that is what `enabled` tells.
bool QLRMainWindowPrintPreviewDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Closing is the main window's, never the preview's.
    if (command != cp_window::kCloseCommand && mPreview->ValidateCommand(command, enabled, marked))
        return true;
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowPrintPreviewDisplay::ProcessCommand(std::int32_t command) {
    bool enabled = false;
    bool marked = false;
    // Validated again before it runs: a command the preview knows but has disabled returns false
    // here and is not offered to the display base.
    if (command != cp_window::kCloseCommand && mPreview->ValidateCommand(command, enabled, marked))
        return enabled && mPreview->ProcessCommand(command);
    return QLRMainWindowDisplay::ProcessCommand(command);
}

// The preview's answer is final; the display base is not asked about keys.
bool QLRMainWindowPrintPreviewDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return mPreview->HandleKeyCommand(key, modifiers);
}

void QLRMainWindowPrintPreviewDisplay::PageSetup() {
    mPreview->DoPageSetup();
}

void QLRMainWindowPrintPreviewDisplay::Print() {
    mPreview->ProcessCommandIfEnabled(9);
}
