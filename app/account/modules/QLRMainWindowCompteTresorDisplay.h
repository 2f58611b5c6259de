#pragma once
// "Courbe de trésorerie" (display 2002) in the main window: the account's main forecast laid out
// in the pane as in a window of its own, so that the account's "Compte" menu and sidebar reach it.
// Its toolbar and lower part are the display's to come.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/modules/QLRCompteTresor.h"

#include <cstdint>

class QLRDisplayRegistry;

class QLRMainWindowCompteTresorDisplay : public QLRCompteTresor,
                                         public QLRMainWindowCompteDisplay_T<QLRCompteTresor> {
public:
    static constexpr std::int16_t kDisplayID = 2002;

    QLRMainWindowCompteTresorDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRCompte& compte);
    // The divider and the preferences go back to the account.
    ~QLRMainWindowCompteTresorDisplay() override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;
};

void RegisterCompteTresorDisplay(QLRDisplayRegistry& registry);
