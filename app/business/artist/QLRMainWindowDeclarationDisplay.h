#pragma once
// The declaration page as a display of the main window (display 3902): a toolbar with the
// history, home, reload and stop, the membership number and the income figures, and the address
// of the page shown, above the web view of the social body's site.

#include "app/business/artist/QLRUserDeclarationWeb.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>
#include <memory>

class CPStaticText;
class CPViewToolbarView;
class QLRDisplayRegistry;

class QLRMainWindowDeclarationDisplay : public QLRMainWindowDisplay {
public:
    static constexpr std::int16_t kDisplayID = 3902;
    static constexpr std::int32_t kToolbarHeight = 32;

    // The home page of the group's social body loads at once.
    QLRMainWindowDeclarationDisplay(QLRMainWindow* owner, std::int16_t itemId, CPContainerView* container,
                                    QLRUserPreferences& group);
    ~QLRMainWindowDeclarationDisplay() override;

    QLRUserPreferences* GetUserPreferences() override;
    // The page's commands; home, the membership number and the income figures stay enabled when
    // nothing further answers them.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserDeclarationWeb& GetPage() const;
    CPStaticText* GetAddressField() const { return mAddress; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }

private:
    class Page;
    std::unique_ptr<Page> mPage;
    CPViewToolbarView* mToolbar = nullptr;
    CPStaticText* mAddress = nullptr;
    QLRUserDeclarationWebView* mWebView = nullptr;
};

// Display 3902 under the group item.
void RegisterArtistDisplays(QLRDisplayRegistry& registry);
