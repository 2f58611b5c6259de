/*
 * Shows the group's VAT table in the main window, with a pane below it and its own menus while it
 * is current. The constructor lays out the panes and toolbar, then opens the module and refreshes
 * what depends on its data. Two commands lead to other displays through the owner window, and the
 * report's period travels there as pending infos.
 */
#include "app/group/displays/QLRMainWindowGroupeTVADisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"

namespace {

constexpr std::int32_t kTVAMenu = 5600;
constexpr std::int32_t kTVAEdit = 5601;
constexpr std::int16_t kTVAButtonWidth = 140;
// Equal to qlr_groupe_suivi::kTableSettings, so column widths are shared with the tables by month.
constexpr std::int16_t kTVATableSettings = 1008;

}  // namespace

QLRMainWindowGroupeCalculTVADisplay::QLRMainWindowGroupeCalculTVADisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                         std::int16_t displayId,
                                                                         CPContainerView* container,
                                                                         QLRUserPreferences& group)
    : QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRMainWindowTableModule_T<QLRPlainTableModule_T<QLRUserTVA>>>(
          owner, itemId, displayId, container, group, group) {
    CPViewToolbarView* toolbar = MakeTablePanes(GetTable(), &GetCorner(), &GetColumns(), &GetRows(),
                                                kTVATableSettings, kToolbarHeight, 2, 3);
    BuildToolbar(toolbar);
    OpenTable(GetOwnerWindow());
    // The group's currencies are known once the module is open.
    RefreshDevisesPopUp();
    // Like the pop-up, this has to come after OpenTable, which loads the currencies.
    UpdateDeviseMenu();
    SetSubViewMode();
}

QLRMainWindowGroupeCalculTVADisplay::~QLRMainWindowGroupeCalculTVADisplay() {
    // A non-zero reference means the menus are still installed, as when the display is deleted
    // while current; they must not outlive it.
    if (mMenuRef != 0)
        Deactivate();
}

void QLRMainWindowGroupeCalculTVADisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    auto* display = static_cast<QLRMainWindowGroupeDisplay*>(this);
    for (const auto& [title, command] : {std::pair{"Justification", qlr_tva_command::kJustification},
                                         std::pair{"Nouvelle déclaration", qlr_tva_command::kNewDeclaration}})
        qlr_groupe_table::AddTextButton(*toolbar, display, GetTableView(), title, command, kTVAButtonWidth)
            ->UpdateEnabled();
    // The upcast picks the module base of this display, whose address is what the toolbar helper
    // receives.
    QLRUserTVA& module = *this;
    qlr_groupe_table::AddCurrencyAndFit(*this, *toolbar, &module);
}

void QLRMainWindowGroupeCalculTVADisplay::Activate() {
    mMenuRef = qlr_groupe_table::InstallTableMenus(*this, kTVAMenu, kTVAEdit);
}

void QLRMainWindowGroupeCalculTVADisplay::Deactivate() {
    qlr_groupe_table::RemoveTableMenus(*this, mMenuRef);
}

void QLRMainWindowGroupeCalculTVADisplay::OpenTVAReport(const QLRTVAReportInfos& infos) {
    if (mOwner == nullptr)
        return;
    // Set before the switch is requested, so that the period is already waiting when the
    // justification display is made and it need not run its assistant.
    mOwner->SetPendingTVAReportInfos(infos);
    // Deferred to the window's next tick, since switching at once could delete this display while
    // its own command is still running.
    mOwner->ShowDisplayLater(0, kJustificationDisplay, false);
}

void QLRMainWindowGroupeCalculTVADisplay::ShowDeclarationsPrefs() {
    if (mOwner != nullptr)
        mOwner->ShowDisplayLater(0, kDeclarationsDisplay, false);
}

void RegisterGroupeTVADisplays(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, 3121, 3122, GroupDisplayBuilder<QLRMainWindowGroupeCalculTVADisplay>());
}
