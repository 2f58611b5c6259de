/*
 * Shows a web page or a local file in a pane, with an optional toolbar above it and a status line
 * in the main window's bottom bar. The constructor builds the web view first, since the toolbar's
 * controls are given it as their broadcaster, then loads the start address last. Commands are
 * tried here, then by the display base, then by the next handler. Status changes come back as
 * messages from the web view and are copied to the status line.
 */
#include "app/shell/web/QLRMainWindowWebDisplay.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/text/TextServices.h"

namespace {

constexpr std::uint32_t kToolbarID = 1;
constexpr std::uint32_t kWebViewID = 2;
constexpr std::uint32_t kStatusID = 7;
constexpr std::uint32_t kFills = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::int32_t kButtonWidth = 36;
constexpr std::int32_t kButtonHeight = 26;

// The toolbar's plain buttons, made in this order after the back and forward segments. Their texts
// are converted to Mac Roman when the buttons are made.
struct Button {
    const char* image;
    const char* toolTip;
    std::int32_t command;
};

const Button kButtons[] = {
    {"vtb_web_home.png", "Retourner à la page de départ", QLRMainWindowWebDisplay::kHome},
    {"vtb_web_reload.png", "Recharger la page courante", QLRMainWindowWebDisplay::kReload},
    {"vtb_web_stop.png", "Arrêter le chargement de la page courante", QLRMainWindowWebDisplay::kStop},
};

}  // namespace

// A null address is kept as an empty string, so the display opens without loading anything.
QLRMainWindowWebDisplay::QLRMainWindowWebDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                                 CPContainerView* container, CPCommandHandler* next,
                                                 ConstStringPtr address, bool withToolbar)
    : QLRMainWindowDisplay(owner, itemId, displayId, container),
      mNext(next),
      mAddress(address != nullptr ? CPPString::FromPString(address) : CPPString()) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    // The page starts below the toolbar and gives up that height: in a container 600 high it gets
    // 568 with the toolbar and all 600 without.
    const std::int32_t top = withToolbar ? kToolbarHeight : 0;
    // The window's whole chain answers the page's call-back links.
    mWebView = new CPWebView(GetGlobalContainer(), nullptr, container, kWebViewID, 0, top, width, height - top, kFills,
                             owner);
    mWebView->AddListener(this);

    if (withToolbar) {
        mToolbar = new CPViewToolbarView(nullptr, container, kToolbarID, 0, 0, width, kToolbarHeight,
                                         pane_resize::kWidth, 0);
        auto* navigation =
            new CPSegmentedControl(this, mWebView, nullptr, mToolbar, 1, 0, 3, 60, kButtonHeight, 0, 0, 0);
        navigation->AddImageSegment(MacRomanText("vtb_nav_previous.png").GetPtr(), kBack, false);
        navigation->AddImageSegment(MacRomanText("vtb_nav_next.png").GetPtr(), kForward, false);
        mToolbar->AddSegmentedControl(navigation, 0);
        // The segmented control has ID 1 in the toolbar, so the buttons take 2, 3 and 4.
        std::uint32_t id = 2;
        for (const Button& button : kButtons) {
            auto* made = new CPImageButton(MacRomanText(button.image).GetPtr(), MacRomanText(button.toolTip).GetPtr(),
                                           this, mWebView, button.command, nullptr, mToolbar, id++, 0, 3, kButtonWidth,
                                           kButtonHeight, 0, 0, nullptr);
            mToolbar->AddButton(made, 0);
        }
        // Without an owner or a bottom view there is no status line, and mStatus stays null.
        if (CPContainerView* bottom = owner != nullptr ? owner->GetRightBottomView() : nullptr) {
            PaneRect bar;
            bottom->GetContentBounds(bar);
            // Inset by 8 on each side: a bar 400 wide gives a text 384 wide.
            mStatus = new CPStaticText(nullptr, nullptr, 0, nullptr, bottom, kStatusID, 8, 3, bar.right - bar.left - 16,
                                       16, pane_resize::kWidth, nullptr);
            mStatus->SetFontSize(11, false);
        }
    }
    // Comes after the listener and the status line are in place, so that messages sent during this
    // first load can be shown.
    LoadAddress(mAddress.GetPtr());
}

// Listening stops before any pane goes, so no message reaches a half-destroyed display. The
// toolbar goes before the web view its controls refer to. The status line sits in the window's
// bottom view, not in this display's container, so it is deleted here by itself.
QLRMainWindowWebDisplay::~QLRMainWindowWebDisplay() {
    StopListening();
    DeletePane(mStatus);
    DeletePane(mToolbar);
    DeletePane(mWebView);
}

void QLRMainWindowWebDisplay::LoadAddress(ConstStringPtr address) {
    if (address == nullptr || address[0] == 0)
        return;
    if (address[1] == '/') {
        mWebView->LoadFile(platform::PStringToUtf8(address));
    } else {
        mWebView->LoadURL(address);
    }
}

void QLRMainWindowWebDisplay::GetTitle(StringPtr title) {
    CopyPString(title, mTitle.GetPtr(), 255);
}

// True means the command is known here, not that it is enabled: back without history returns true
// with enabled false, so the next handler is not asked.
bool QLRMainWindowWebDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    switch (command) {
    case kBack:
        enabled = mWebView->CanGoBack();
        return true;
    case kForward:
        enabled = mWebView->CanGoForward();
        return true;
    case kHome:
    case kReload:
    case kStop:
        enabled = true;
        return true;
    default:
        break;
    }
    if (QLRMainWindowDisplay::ValidateCommand(command, enabled, marked))
        return true;
    return mNext != nullptr && mNext->ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowWebDisplay::ProcessCommand(std::int32_t command) {
    switch (command) {
    case kBack:
        mWebView->GoBack();
        return true;
    case kForward:
        mWebView->GoForward();
        return true;
    case kHome:
        // Loads the constructor's address again, whatever pages were opened since.
        LoadAddress(mAddress.GetPtr());
        return true;
    case kReload:
        mWebView->Reload();
        return true;
    case kStop:
        mWebView->StopLoading();
        return true;
    default:
        break;
    }
    if (QLRMainWindowDisplay::ProcessCommand(command))
        return true;
    return mNext != nullptr && mNext->ProcessCommand(command);
}

// mAddress is left alone, so home still leads to the display's first address.
void QLRMainWindowWebDisplay::OpenPage(const std::string& address) {
    Str255 text;
    platform::Utf8ToPString(address.data(), address.size(), text);
    LoadAddress(text);
}

void QLRMainWindowWebDisplay::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t, void*) {
    // Messages from other broadcasters, or of another kind, are ignored.
    if (&broadcaster != static_cast<CPBroadcaster*>(mWebView) || kind != cp_command_message::kKind)
        return;
    // Null when the display has no toolbar or the window no bottom view.
    if (mStatus != nullptr)
        mStatus->SetText(mWebView->GetStatusText().GetPtr(), false);
}
