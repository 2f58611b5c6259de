#pragma once
// A web page, or a file, as a display of the main window (the home page among them) or as a
// sub-display. With its toolbar it shows back, forward, home, reload and stop above the page and
// the page's status in the main window's bottom bar. Further addresses come through its page
// receiver. The page's call-back links ("...callback?cmd=N") carry the window's commands.

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRWebPageReceiver.h"

#include <cstdint>
#include <string>

class CPImageButton;
class CPSegmentedControl;
class CPStaticText;
class CPViewToolbarView;
class CPWebView;

class QLRMainWindowWebDisplay : public QLRMainWindowDisplay, public CPListener, public QLRWebPageReceiver {
public:
    static constexpr std::int32_t kHome = 970;
    static constexpr std::int32_t kBack = 991;
    static constexpr std::int32_t kForward = 992;
    static constexpr std::int32_t kReload = 993;
    static constexpr std::int32_t kStop = 994;
    static constexpr std::int32_t kToolbarHeight = 32;

    // The address is a web address or a file's full path (Mac Roman); empty leaves the page
    // blank. The next handler takes the commands the display does not know.
    QLRMainWindowWebDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                            CPContainerView* container, CPCommandHandler* next, ConstStringPtr address,
                            bool withToolbar);
    ~QLRMainWindowWebDisplay() override;

    // The window title's second part.
    void SetTitle(ConstStringPtr title) { mTitle = CPPString::FromPString(title); }
    void GetTitle(StringPtr title) override;
    // Back and forward as the page's history allows, home (the display's own address), reload
    // and stop always; the rest as the display base, then the next handler.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // Loads a further address (UTF-8).
    void OpenPage(const std::string& address) override;
    // The page's status changed: the status line and the toolbar follow.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPWebView* GetWebView() const { return mWebView; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPStaticText* GetStatusView() const { return mStatus; }

private:
    void LoadAddress(ConstStringPtr address);

    CPCommandHandler* mNext;
    CPPString mAddress;
    CPPString mTitle;
    CPWebView* mWebView = nullptr;
    CPViewToolbarView* mToolbar = nullptr;
    CPStaticText* mStatus = nullptr;
};
