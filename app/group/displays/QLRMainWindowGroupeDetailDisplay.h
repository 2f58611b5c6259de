#pragma once
// "Détail" (display 1500) and "Recherche d'opérations" (1501): a search over the operations of
// every account of the group, its totals and lines under a toolbar, its line count in the
// window's bottom bar. The first showing asks for the criteria; the search, the columns and the
// lines come back with the display. The two differ only in how split lines are listed and in the
// new-window button's tooltip.

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"

#include <cstdint>
#include <memory>

class CPContainerView;
class CPViewToolbarView;
class QLRDisplayRegistry;

// What sets the detail and the find displays apart, and from them the lists of a fixed filter
// (the outstanding items).
struct QLRGroupeSearchKind {
    std::int16_t displayId;
    bool splitLines;
    // The criteria's and a new window's buttons, and the criteria asked at the first showing;
    // none for a fixed filter.
    const char* newWindowToolTip;
    // The accounts of that use opened before the list fills; 0: a search opens its own.
    std::uint8_t accountUse = 0;
};

class QLRMainWindowGroupeSearchDisplay : public QLRUserDetail, public QLRMainWindowGroupeDisplay_T<QLRUserDetail> {
public:
    static constexpr std::int32_t kDetailEditDefinition = 9001;
    static constexpr std::int32_t kDetailMenu = 9000;

    // The display takes the filter when `ownsFilter`.
    QLRMainWindowGroupeSearchDisplay(const QLRGroupeSearchKind& kind, QLRMainWindow* owner, std::int16_t itemId,
                                     std::int16_t displayId, CPContainerView* container, QLRUserPreferences& group,
                                     QLRDetailFilter* filter, bool ownsFilter);
    ~QLRMainWindowGroupeSearchDisplay() override;

    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Édition" from 9001, then "Détail" after "Groupe".
    void Activate() override;
    void Deactivate() override;
    // No state yet: the criteria are asked at once; cancelled, the list stays empty. A fixed
    // filter has nothing to ask.
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    // A new search and a new window at any time; the rest to the go-to commands, then the detail.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;

    CPPopUpButton* GetDeviseControl() override { return mControls.devisesPopUp; }
    CPPopUpButton* GetNotesControl() override { return mControls.notesPullDown; }
    CPPopUpButton* GetEnclosuresControl() override { return mControls.enclosuresPullDown; }
    // The account's item and its operation list, that operation selected.
    void ShowOperation(QLRCompte& compte, std::uint32_t operation) override;

    // The filter of a new display of the kind: every status, either side, amounts with their
    // taxes, no operation yet.
    static QLRDetailFilter* MakeEmptyFilter(const QLRGroupeSearchKind& kind);

    const QLRGroupeSearchKind& GetKind() const { return mKind; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetHost() const { return mHost; }
    const detail_display::Controls& GetControls() const { return mControls; }
    std::int32_t GetDetailMenuRef() const { return mDetailMenuRef; }

private:
    const QLRGroupeSearchKind& mKind;
    CPViewToolbarView* mToolbar = nullptr;
    CPContainerView* mHost = nullptr;
    detail_display::Controls mControls;
    std::int32_t mDetailMenuRef = 0;
};

class QLRMainWindowGroupeDetailDisplay : public QLRMainWindowGroupeSearchDisplay {
public:
    static const QLRGroupeSearchKind kKind;

    QLRMainWindowGroupeDetailDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRUserPreferences& group, QLRDetailFilter* filter,
                                     bool ownsFilter)
        : QLRMainWindowGroupeSearchDisplay(kKind, owner, itemId, displayId, container, group, filter, ownsFilter) {}
};

class QLRMainWindowGroupeFindDisplay : public QLRMainWindowGroupeSearchDisplay {
public:
    static const QLRGroupeSearchKind kKind;

    QLRMainWindowGroupeFindDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                   CPContainerView* container, QLRUserPreferences& group, QLRDetailFilter* filter,
                                   bool ownsFilter)
        : QLRMainWindowGroupeSearchDisplay(kKind, owner, itemId, displayId, container, group, filter, ownsFilter) {}
};

// Displays 1500 and 1501 under the group item.
void RegisterGroupeSearchDisplays(QLRDisplayRegistry& registry);
