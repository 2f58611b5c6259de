#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"

#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"

QLRMainWindowCompteTresorDisplay::QLRMainWindowCompteTresorDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId,
                                                                   CPContainerView* container, QLRCompte& compte)
    : QLRCompteTresor(compte, true),
      QLRMainWindowCompteDisplay_T<QLRCompteTresor>(owner, itemId, displayId, container, compte, this) {
    BuildViewsIn(*container);
    OpenInWindow(owner != nullptr ? owner->GetMainWindow() : nullptr);
}

QLRMainWindowCompteTresorDisplay::~QLRMainWindowCompteTresorDisplay() {
    CloseView();
}

bool QLRMainWindowCompteTresorDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteTresorDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::ProcessCommand(command);
}

bool QLRMainWindowCompteTresorDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteTresor>::HandleKey(key, modifiers);
}

void RegisterCompteTresorDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteTresorDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.compte == nullptr)
                              return nullptr;
                          return new QLRMainWindowCompteTresorDisplay(&window, itemId, displayId, &container,
                                                                      *document.compte);
                      });
}
