/*
 * Runs the exchange rate update inside a web display and decides where its outcome leads. The
 * constructor hands the display's web view to the update assistant; ShowResult later opens the
 * outcome panel and keeps it in mResult until DialogReturned clears it. Both the update command
 * and a confirmed outcome asking for the list go to the currencies display.
 */
#include "app/group/displays/QLRMainWindowUpdateDevisesDisplay.h"

#include "app/group/displays/QLRDisplayAssistants.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/services/currencies/QLRDevisesAssistants.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/internet/web/CPWebView.h"

QLRMainWindowUpdateDevisesDisplay::QLRMainWindowUpdateDevisesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container,
                                                                     QLRUserPreferences& group)
    : QLRMainWindowWebDisplay(owner, itemId, displayId, container, nullptr, nullptr, true),
      QLRUserDevisesUpdater(&group, owner, false) {
    MakeDevisesUpdateAssistantForm(*this, QLRMainWindowWebDisplay::GetWebView());
}

QLRMainWindowUpdateDevisesDisplay::~QLRMainWindowUpdateDevisesDisplay() {
    // Set before End, which can call DialogReturned back: that call then clears mResult and stops,
    // without asking a dying display to show another.
    mGoing = true;
    if (mResult != nullptr)
        mResult->End(false);
    EndModalAssistantOf<QLRUserDevisesUpdateParams>(this);
}

bool QLRMainWindowUpdateDevisesDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Stays enabled during an update, since here the command changes display and starts nothing.
    if (command == kUpdateCommand) {
        enabled = true;
        return true;
    }
    return QLRMainWindowWebDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowUpdateDevisesDisplay::ProcessCommand(std::int32_t command) {
    if (command == kUpdateCommand) {
        // The display goes with the one shown: on the next tick, once this handler has returned.
        if (mOwner != nullptr)
            mOwner->ShowDisplayLater(0, kDevisesDisplay, false);
        return true;
    }
    return QLRMainWindowWebDisplay::ProcessCommand(command);
}

void QLRMainWindowUpdateDevisesDisplay::ShowResult(const QLRUserDevisesUpdateParams& params) {
    // Stored before Run, so that a return at any later moment finds the pointer to clear.
    mResult = new QLRUserDevisesUpdateParamsAssistantForm(GetDocument(), this, devises_event::kResult,
                                                          GetWindowOwner(), params);
    mResult->Run(false);
}

void QLRMainWindowUpdateDevisesDisplay::DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params,
                                                       bool success) {
    // Cleared whatever the answer and even while going, or the destructor would end a panel that
    // has already closed.
    if (request == devises_event::kResult)
        mResult = nullptr;
    if (mGoing)
        return;
    // Later: the assistant calling back is still closing.
    if (request == devises_event::kResult && success && params.voirListe != 0 && mOwner != nullptr) {
        mOwner->ShowDisplayLater(0, kDevisesDisplay, false);
        return;
    }
    // A cancelled outcome, one with voirListe at 0 and the other requests take the updater's own
    // path.
    QLRUserDevisesUpdater::DialogReturned(request, params, success);
}

void RegisterUpdateDevisesDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, QLRMainWindowUpdateDevisesDisplay::kDisplayID,
                         QLRMainWindowUpdateDevisesDisplay::kDisplayID,
                         GroupDisplayBuilder<QLRMainWindowUpdateDevisesDisplay>());
}
