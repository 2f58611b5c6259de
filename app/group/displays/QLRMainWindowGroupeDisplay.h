#pragma once
// The base of every display of the group in the main window: the group it shows, its file's name
// as the title, the "Groupe" menu while it is current and the group's go-to commands. The
// template joins a module of the group to it: a display class derives from the module first and
// from the template over it second, so that one object is both.

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>
#include <utility>

class CPMenuBar;
class CPWindow;
class QLRUserPreferences;

class QLRMainWindowGroupeDisplay : public QLRMainWindowDisplay {
public:
    static constexpr std::int32_t kGroupeMenu = 1000;

    // The module's command handler takes the commands the display leaves.
    QLRMainWindowGroupeDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                               CPContainerView* container, QLRUserPreferences& group, CPCommandHandler* moduleHandler);
    // The "Groupe" menu goes with the display.
    ~QLRMainWindowGroupeDisplay() override;

    // The group file's name, extension kept.
    void GetTitle(StringPtr title) override;
    // Every menu from id 128 out, menu 1 refilled from 129 (menu 2 left as it is), then "Groupe"
    // before menu 3.
    void Activate() override;
    void Deactivate() override;
    QLRUserPreferences* GetUserPreferences() override;
    // The go-to commands first, then the display base (the lower pane's sub-display).
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // A command the module takes before the go-to commands and the lower pane; none here.
    virtual bool ModuleTakesFirst(std::int32_t) { return false; }

    QLRUserPreferences& GetGroup() const { return *mGroup; }
    CPCommandHandler* GetModuleHandler() const { return mModuleHandler; }
    std::int32_t GetGroupeMenuRef() const { return mGroupeMenuRef; }
    CPMenuBar* GetMenuBar() const;
    // The main window's framework window, which the display's module uses as its own.
    CPWindow* GetOwnerWindow() const;

    // What the displays do with their own menus: "Édition" (menu 2) refilled from a definition
    // when the bar has it; a definition's menu inserted before menu 3 under the definition's
    // number (its reference, 0 without a bar); a menu inserted removed and its reference cleared.
    void RefillEditMenu(std::int32_t definition);
    std::int32_t InsertDisplayMenu(std::int32_t definition);
    void RemoveDisplayMenu(std::int32_t& ref);

private:
    QLRUserPreferences* mGroup;
    CPCommandHandler* mModuleHandler;
    std::int32_t mGroupeMenuRef = 0;
};

// The display part over a module M of the group: what the group display does not take goes to
// the module, keys to the module's command handler. Base is the group display or one of the
// templates' display bases derived from it.
template <typename M, typename Base = QLRMainWindowGroupeDisplay>
class QLRMainWindowGroupeDisplay_T : public Base {
public:
    template <typename... BaseArgs>
    explicit QLRMainWindowGroupeDisplay_T(M* module, BaseArgs&&... args)
        : Base(std::forward<BaseArgs>(args)...), mModule(module) {}

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (mModule != nullptr && this->ModuleTakesFirst(command))
            return mModule->M::ValidateCommand(command, enabled, marked);
        return Base::ValidateCommand(command, enabled, marked) ||
               (mModule != nullptr && mModule->M::ValidateCommand(command, enabled, marked));
    }
    bool ProcessCommand(std::int32_t command) override {
        if (mModule != nullptr && this->ModuleTakesFirst(command))
            return mModule->M::ProcessCommand(command);
        return Base::ProcessCommand(command) || (mModule != nullptr && mModule->M::ProcessCommand(command));
    }
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override {
        CPCommandHandler* handler = this->GetModuleHandler();
        return handler != nullptr && handler->HandleKeyCommand(key, modifiers);
    }
    M* GetModule() const { return mModule; }

private:
    M* mModule;
};
