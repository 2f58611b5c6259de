#pragma once
// The display side of every pane the main window shows for an account. A pane is one object: its
// content (an account module: the operation list, the notes...) and this display, joined by
// QLRMainWindowCompteDisplay_T. Commands go first to the account display (the account's and the
// group's go-to commands), then to the base (the lower pane's sub-display), then to the content.

#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPBroadcaster;
class CPCommandHandler;
class CPMenuBar;
class CPPopUpButton;
class CPViewToolbarView;
class QLRCompte;
class QLRDevisesSource;

class QLRMainWindowCompteDisplay : public QLRMainWindowDisplay {
public:
    static constexpr std::int16_t kToolbarHeight = 34;
    static constexpr std::int32_t kGroupeMenu = 1000;
    static constexpr std::int32_t kCompteMenu = 2000;
    // The account's analyses ("Suivi général" and the five others), which no sidebar entry shows.
    static constexpr std::int32_t kSuivisMenu = 212;
    // The account's preferences: enabled everywhere, checked only on the settings heading.
    static constexpr std::int32_t kPreferencesCommand = 1113;
    static constexpr std::int16_t kSettingsHeading = 2900;

    QLRMainWindowCompteDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                               CPContainerView* container, QLRCompte& compte);
    // Menus still installed (the account closed while the pane was shown) leave the menu bar.
    ~QLRMainWindowCompteDisplay() override;

    // The account's file name without its extension.
    void GetTitle(StringPtr title) override;
    // Every display menu out, "Fichier" and "Édition" refilled, then "Groupe", "Suivis" and
    // "Compte" before menu 3.
    void Activate() override;
    // "Suivis", "Compte", then "Groupe", leave the menu bar.
    void Deactivate() override;
    QLRCompte& GetDocument() const { return *mCompte; }
    // The account go-to commands, the group go-to commands, then the base's rule.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The group item made current and selected in the sidebar when it is not.
    void ShowGroupItem();

    // The pane an account go-to command shows; 0 for another command.
    static std::int16_t GetGotoTarget(std::int32_t command);

protected:
    CPMenuBar* GetMenuBar() const;
    // A menu this display inserted leaves the bar; the reference is cleared.
    void RemoveInstalledMenu(std::int32_t& ref);

    QLRCompte* mCompte;
    std::int32_t mGroupeMenuRef = 0;
    std::int32_t mCompteMenuRef = 0;
    std::int32_t mSuivisMenuRef = 0;
};

// The display joined to its content: the display's answer first, the content's after. The content's
// own handlers are called by name, so that a pane overriding both sides does not come back here.
template <typename Content>
class QLRMainWindowCompteDisplay_T : public QLRMainWindowCompteDisplay {
public:
    QLRMainWindowCompteDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                 CPContainerView* container, QLRCompte& compte, Content* content)
        : QLRMainWindowCompteDisplay(owner, itemId, displayId, container, compte), mContent(content) {}

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        return QLRMainWindowCompteDisplay::ValidateCommand(command, enabled, marked) ||
               mContent->Content::ValidateCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        return QLRMainWindowCompteDisplay::ProcessCommand(command) || mContent->Content::ProcessCommand(command);
    }
    // A content without keys of its own (a list editor: its list view takes them) handles none.
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override {
        if constexpr (requires(Content& content, std::uint16_t k, std::uint16_t m) { content.Content::HandleKey(k, m); })
            return mContent->Content::HandleKey(key, modifiers);
        else
            return false;
    }
    Content* GetContent() const { return mContent; }

protected:
    Content* mContent;
};

// The form of a pane that lives inside a host, which receives its toolbar.
template <typename Content>
class QLRMainWindowCompteSubDisplay_T : public QLRMainWindowCompteDisplay_T<Content> {
public:
    QLRMainWindowCompteSubDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRCompte& compte, Content* content,
                                    CPContainerView* host)
        : QLRMainWindowCompteDisplay_T<Content>(owner, itemId, displayId, container, compte, content),
          mSubContent(content),
          mHost(host) {}

    CPContainerView* GetHost() const { return mHost; }

protected:
    Content* mSubContent;
    CPContainerView* mHost;
};

// The kinds of items an account pane puts in its toolbar; each sends its command to the content's
// handler unless given a target. Every item is added to the toolbar, which owns it. The group's
// displays use them too, giving each item its pane id and the buttons the broadcaster whose
// command-status messages they follow.
namespace compte_toolbar {
constexpr std::int16_t kImageSize = 28;
constexpr std::int16_t kPullDownWidth = 32;
constexpr std::int16_t kDevisesWidth = 120;

CPPopUpButton* AddImagePullDown(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* image,
                                const char* toolTip, std::int16_t menuID, std::int32_t command, std::uint8_t side,
                                std::uint32_t paneId = 0);
CPPane* AddToggleImageButton(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* image,
                             const char* toolTip, std::int32_t command, std::uint8_t side);
// A title widens the button to show it beside the image.
CPPane* AddImageButton(CPViewToolbarView& toolbar, CPCommandHandler* target, const char* image, const char* toolTip,
                       std::int32_t command, std::uint8_t side, const char* title = nullptr,
                       CPBroadcaster* broadcaster = nullptr, std::uint32_t paneId = 0);
CPPane* AddPushButton(CPViewToolbarView& toolbar, CPCommandHandler* content, const char* title,
                      std::int32_t command, std::uint8_t side);
CPPopUpButton* AddDevisesPopUp(CPViewToolbarView& toolbar, QLRDevisesSource* source, CPCommandHandler* content,
                               std::int32_t command, std::uint8_t side, std::uint32_t paneId = 0);
}  // namespace compte_toolbar
