#pragma once
// The update of the group's exchange rates in the main window (1909): a web display, blank until
// the download script shows the provider's pages in it, joined with the updater, whose assistant
// runs as the display is made. "Suite" on the outcome's panel leads to the currencies (1902).

#include "app/services/currencies/QLRUserDevisesUpdater.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;
class QLRUserDevisesUpdateParamsAssistantForm;

class QLRMainWindowUpdateDevisesDisplay final : public QLRMainWindowWebDisplay, public QLRUserDevisesUpdater {
public:
    static constexpr std::int16_t kDisplayID = 1909;
    static constexpr std::int16_t kDevisesDisplay = 1902;
    static constexpr std::int32_t kUpdateCommand = 2021;

    QLRMainWindowUpdateDevisesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group);
    // An outcome panel still open ends first, without reaching the display.
    ~QLRMainWindowUpdateDevisesDisplay() override;

    // "Mise à jour des devises…" shows the currencies rather than a second update.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The outcome left with "Suite" shows the currencies on the next tick; the rest is the
    // updater's.
    void DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params, bool success) override;
    // The outcome's assistant, not modal, kept until it ends.
    void ShowResult(const QLRUserDevisesUpdateParams& params) override;

    QLRUserDevisesUpdateParamsAssistantForm* GetResultAssistant() const { return mResult; }

private:
    QLRUserDevisesUpdateParamsAssistantForm* mResult = nullptr;
    bool mGoing = false;
};

void RegisterUpdateDevisesDisplay(QLRDisplayRegistry& registry);
