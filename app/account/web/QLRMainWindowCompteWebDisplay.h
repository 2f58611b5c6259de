#pragma once
// "Site web de la banque" (display 2003): the bank's web site of an account in the main window,
// under a toolbar of navigation buttons and an address field, with the page's status in the
// window's bottom bar and the "Site web" menu. The page address comes back with the pane. The
// sub-display form lives inside another pane, which receives its toolbar.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/web/QLRCompteWeb.h"

#include <cstdint>
#include <memory>

class CPSegmentedControl;
class CPTextField;
class QLRDisplayRegistry;

class QLRMainWindowCompteWebDisplay : public QLRCompteWeb, public QLRMainWindowCompteDisplay_T<QLRCompteWeb> {
public:
    static constexpr std::int16_t kDisplayID = 2003;
    static constexpr std::int32_t kSiteWebMenu = 3100;
    // Narrower than the classic 50 points, so that the address keeps room in a small window.
    static constexpr std::int16_t kButtonWidth = 34;
    static constexpr std::int16_t kButtonHeight = 26;
    static constexpr std::int16_t kNavigationWidth = 80;

    // Makes the pane's web view in the container at that frame; tests give one that loads nothing.
    using WebViewMaker = QLRCompteWebView* (*)(QLRCompteWeb& module, CPContainerView& container, std::int32_t top,
                                               std::int32_t width, std::int32_t height);
    static void SetWebViewMaker(WebViewMaker maker);

    QLRMainWindowCompteWebDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRCompte& compte);
    // The toolbar, the status view and the web view go, in that order.
    ~QLRMainWindowCompteWebDisplay() override;

    // ---- Module ----
    // The account's item and its internet reconciliation: this pane is deleted meanwhile.
    void ShowReconciliation() override;
    void GetAddressText(StringPtr address) override;
    void SetAddressText(ConstStringPtr address) override;

    // ---- Display ----
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The account's menus, "Édition" from 130, then "Site web" after "Compte".
    void Activate() override;
    void Deactivate() override;
    // The web view loads the address kept.
    void RestoreDisplayState(QLRDisplayState& state) override;
    // The web view's address.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPTextField* GetAddressField() const { return mAddressField; }
    CPPane* GetBalanceButton() const { return mBalanceButton; }
    std::int32_t GetSiteWebMenuRef() const { return mSiteWebMenuRef; }

protected:
    struct SubForm {
        CPContainerView* host;
    };
    QLRMainWindowCompteWebDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                  CPContainerView* container, QLRCompte& compte, SubForm form);
    bool IsSubDisplay() const { return mSub; }

private:
    void BuildPane(CPContainerView* container, CPContainerView* toolbarHost);

    CPViewToolbarView* mToolbar = nullptr;
    CPSegmentedControl* mNavigation = nullptr;
    CPTextField* mAddressField = nullptr;
    CPPane* mBalanceButton = nullptr;
    std::int32_t mSiteWebMenuRef = 0;
    bool mSub = false;
};

// The pane inside another: its toolbar to the host, no status view, no login nor balance button,
// its address in the state's second text. The display registry builds none.
class QLRMainWindowCompteWebSubDisplay : public QLRMainWindowCompteWebDisplay {
public:
    QLRMainWindowCompteWebSubDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRCompte& compte, CPContainerView* host);

    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
};

void RegisterCompteWebDisplay(QLRDisplayRegistry& registry);
