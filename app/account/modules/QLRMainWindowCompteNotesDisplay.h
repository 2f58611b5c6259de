#pragma once
// "Notes" (display 2500) in the main window: the account's notes under the header whose toolbar
// carries the note selector and the note commands, with the "Notes" menu. Nothing is kept when it is left but
// the note being edited, which is saved; coming back shows the note last shown.

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/account/modules/QLRNotesViews.h"

#include <cstdint>

class QLRDisplayRegistry;

class QLRMainWindowCompteNotesDisplay : public QLRCompteNotes, public QLRMainWindowCompteDisplay_T<QLRCompteNotes> {
public:
    static constexpr std::int16_t kDisplayID = 2500;
    static constexpr std::int32_t kNotesMenu = 2700;

    QLRMainWindowCompteNotesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRCompte& compte);
    // The note being edited is saved before its view goes.
    ~QLRMainWindowCompteNotesDisplay() override;

    CPPopUpButton* GetNoteSelector() override { return mLayout.header != nullptr ? mLayout.header->GetSelector() : nullptr; }
    // The account's menus, "Édition" from 130, then "Notes" after "Compte".
    void Activate() override;
    void Deactivate() override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPViewToolbarView* GetToolbar() const { return mLayout.header != nullptr ? mLayout.header->GetToolbar() : nullptr; }
    std::int32_t GetNotesMenuRef() const { return mNotesMenuRef; }

private:
    QLRNotesLayout mLayout;
    std::int32_t mNotesMenuRef = 0;
};

void RegisterCompteNotesDisplay(QLRDisplayRegistry& registry);
