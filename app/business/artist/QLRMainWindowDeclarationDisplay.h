#pragma once
// The declaration page as a display of the group in the main window (display 3902): a toolbar
// with the history, home, reload and stop, the membership number and the income figures, the
// address of the page shown, and the text size and the default browser on the right, above the
// web view of the social body's site; the load's status in the window's bottom bar; the
// "Déclaration" menu while it is current. Left and shown again, it shows the address it showed.

#include "app/business/artist/QLRUserDeclarationWeb.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <memory>

class CPStaticText;
class CPViewToolbarView;
class QLRDisplayRegistry;

class QLRMainWindowDeclarationDisplay : public QLRUserDeclarationWeb,
                                        public QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb> {
public:
    static constexpr std::int16_t kDisplayID = 3902;
    static constexpr std::int32_t kToolbarHeight = 34;
    static constexpr std::int32_t kDeclarationMenu = 6800;

    // The home page of the group's social body loads at once.
    QLRMainWindowDeclarationDisplay(QLRMainWindow* owner, std::int16_t itemId, CPContainerView* container,
                                    QLRUserPreferences& group);
    // The toolbar, the status and the web view go before the page.
    ~QLRMainWindowDeclarationDisplay() override;

    // The toolbar's address text, 255 characters at most.
    void GetAddressText(StringPtr address) override;
    void SetAddressText(ConstStringPtr address) override;
    // The group's menu, "Édition" standard, then "Déclaration" before menu 3.
    void Activate() override;
    void Deactivate() override;
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // The address shown, kept and loaded again.
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    // The page's own commands before the group's.
    bool ModuleTakesFirst(std::int32_t command) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    QLRUserPreferences* GetUserPreferences() override;

    QLRUserDeclarationWeb& GetPage() { return *this; }
    CPStaticText* GetAddressField() const { return mAddress; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPWebStatusView* GetStatus() const { return mStatus; }
    std::int32_t GetDeclarationMenuRef() const { return mWebMenu; }

private:
    CPViewToolbarView* mToolbar = nullptr;
    CPStaticText* mAddress = nullptr;
    CPPString mAddressText;
    QLRUserDeclarationWebView* mWebView = nullptr;
    CPWebStatusView* mStatus = nullptr;
    std::int32_t mWebMenu = 0;
};

// Display 3902 under the group item.
void RegisterDeclarationDisplay(QLRDisplayRegistry& registry);
