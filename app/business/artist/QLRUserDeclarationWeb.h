#pragma once
// The social body's declaration site in a web view: its home page by the group's social body,
// the membership number typed into the page, the group's activity figures a click away, and the
// web view's commands. The display that shows it makes the views and supplies the address field.
//
// The two sites' hosts are application settings, https only; each is let through the network
// policy when its page loads.

#include "framework/internet/web/CPWebView.h"
#include "framework/views/CPWindow.h"

#include <cstdint>
#include <string>

class CPContainerView;
class QLRUserDeclarationWebView;
class QLRUserPreferences;

namespace qlr_declaration {
constexpr std::int32_t kPageSetup = 8;
constexpr std::int32_t kPrint = 9;
constexpr std::int32_t kNever = 930;
constexpr std::int32_t kHome = 990;
constexpr std::int32_t kBack = 991;
constexpr std::int32_t kForward = 992;
constexpr std::int32_t kReload = 993;
constexpr std::int32_t kStop = 994;
constexpr std::int32_t kOpenInBrowser = 997;
constexpr std::int32_t kTextLarger = 998;
constexpr std::int32_t kTextSmaller = 999;
constexpr std::int32_t kInsertNumero = 4208;
constexpr std::int32_t kEditRevenus = 4209;
// The group's preference page of the activity figures.
constexpr std::int16_t kActivitePage = 23;

// The host (with a port when not 443) of the social body's site: 1 URSSAF, 2 Maison des Artistes;
// empty for another body.
std::string GetSiteHost(std::uint32_t organisme);
bool SetSiteHost(std::uint32_t organisme, const std::string& host);
// The home page of the body's site; empty for another body.
std::string HomePageAddress(std::uint32_t organisme);
}  // namespace qlr_declaration

class QLRUserDeclarationWeb : public CPWindowOwner {
public:
    explicit QLRUserDeclarationWeb(QLRUserPreferences& group);
    ~QLRUserDeclarationWeb() override;

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    // The home page of the group's social body; nothing for a group without one.
    virtual void LoadHomePage();
    // The membership number typed at the page's insertion point.
    virtual void InsertNumero();
    // The group's preferences opened on the activity page.
    virtual void EditRevenus();
    // The toolbar's address field, the display's.
    virtual void GetAddressText(StringPtr address) = 0;
    virtual void SetAddressText(ConstStringPtr address) = 0;

    QLRUserPreferences& GetGroup() const { return mUser; }
    void SetContentPane(CPContainerView* pane) { mContentPane = pane; }
    void SetWebView(QLRUserDeclarationWebView* view) { mWebView = view; }
    QLRUserDeclarationWebView* GetWebView() const { return mWebView; }
    void SetStatusView(CPWebStatusView* view) { mStatusView = view; }

private:
    // 990, 4208 and 4209 go on to the group once done, as the commands not handled here.
    bool OfferFurther(std::int32_t command, bool& enabled, bool& checked);

    QLRUserPreferences& mUser;
    CPContainerView* mContentPane = nullptr;
    QLRUserDeclarationWebView* mWebView = nullptr;
    CPWebStatusView* mStatusView = nullptr;
};

class QLRUserDeclarationWebView : public CPWebView {
public:
    QLRUserDeclarationWebView(QLRUserDeclarationWeb& owner, CPPaneContainer* window, CPPaneContainer* parent,
                              std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::uint32_t resizeFlags);
    ~QLRUserDeclarationWebView() override;

    // The address goes to the owner's address field; the status line stays empty at the start
    // and at the end of a load.
    void LoadStarted(const unsigned char* url) override;
    void LoadFinished() override;

private:
    QLRUserDeclarationWeb& mOwner;
};
