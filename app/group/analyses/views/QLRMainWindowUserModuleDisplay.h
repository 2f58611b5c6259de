#pragma once
// The main window's displays of the group's accounts list (1001) and of its schedule (1004): each
// makes its module on the group, shows its views over the whole display area and hands it the
// commands. The display owns its module: it goes with the display, or when the group closes.

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>
#include <functional>

class QLRDisplayRegistry;
class QLRUserModule;
class QLRUserPreferences;

namespace qlr_user_module_display {
constexpr std::int16_t kComptes = 1001;
constexpr std::int16_t kEcheancier = 1004;
}  // namespace qlr_user_module_display

class QLRMainWindowUserModuleDisplay : public QLRMainWindowDisplay, public CPListener {
public:
    // `dropViews` deletes the views the module's views builder made.
    QLRMainWindowUserModuleDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                   CPContainerView* container, QLRUserPreferences& group, QLRUserModule* module,
                                   std::function<void()> dropViews);
    ~QLRMainWindowUserModuleDisplay() override;

    // The group's name.
    void GetTitle(StringPtr title) override;
    QLRUserPreferences* GetUserPreferences() override { return mGroup; }
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The group closing: the views, then the module, go.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    QLRUserModule* GetModule() const { return mModule; }

private:
    void DropModule();

    QLRUserPreferences* mGroup;
    QLRUserModule* mModule;
    std::function<void()> mDropViews;
};

// Displays 1001 and 1004 of the group item.
void RegisterUserModuleDisplays(QLRDisplayRegistry& registry);
