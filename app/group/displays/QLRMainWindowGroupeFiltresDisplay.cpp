/*
 * Shows the group's filter sheets as a table with a toolbar and a lower pane, and maps display ids
 * to sheets for the registry. The constructor makes the panes and the toolbar, opens the module,
 * then switches to the sheet asked for, if there is one. SelectSheet resets the lower pane, lets
 * the module switch, and marks the matching entry in the main window. Text the module reports
 * while a lower pane is being made is held in mPending and becomes that pane's content.
 */
#include "app/group/displays/QLRMainWindowGroupeFiltresDisplay.h"

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kFiltresMenu = 5200;
constexpr std::int32_t kFiltresEdit = 5201;
constexpr std::int16_t kSheetsDefinition = 144;
constexpr std::int16_t kSheetsWidth = 150;
constexpr std::int16_t kSheetsHeight = 26;
constexpr std::int16_t kSheetsTop = 3;
constexpr std::int32_t kSheetsCommand = 3600;
// Sheets at positions 1 to 98 have a display id (1302 to 1399); 1301 is the base sheet.
constexpr std::int16_t kLastFiltresDisplay = 1399;

}  // namespace

QLRMainWindowGroupeFiltresDisplay::QLRMainWindowGroupeFiltresDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container,
                                                                     QLRUserPreferences& group, std::int16_t sheet)
    : QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRUserFiltres>(owner, itemId, displayId, container, group, group,
                                                                   true) {
    // The panes, the toolbar and the sheets' pop-up must exist before OpenModule, because opening
    // already goes through SelectSheet, which rebuilds the lower pane.
    CPViewToolbarView* toolbar =
        MakeTablePanes(GetTable(), &GetCorner(), &GetColumns(), &GetRows(), kTableSettings, kToolbarHeight, 2, 3);
    BuildToolbar(toolbar);
    // Opening shows the module's stored sheet through SelectSheet.
    OpenModule(GetOwnerWindow());
    // The group's currencies are known once the module is open.
    RefreshDevisesPopUp();
    SetSubViewMode();
    // Done after the opening so that the sheet of the display id replaces the stored one.
    if (sheet != 0)
        SelectSheet(sheet);
}

QLRMainWindowGroupeFiltresDisplay::~QLRMainWindowGroupeFiltresDisplay() {
    // A display destroyed while still active takes its menu out here. In a destructor the call
    // runs this class's Deactivate, while mMenuRef still exists.
    if (mMenuRef != 0)
        Deactivate();
}

void QLRMainWindowGroupeFiltresDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    QLRUserFiltres& module = *this;
    mSheetPopUp = new CPPopUpButton(kSheetsDefinition, &module, nullptr, kSheetsCommand, nullptr, toolbar, 0, 0,
                                    kSheetsTop, kSheetsWidth, kSheetsHeight, 0);
    toolbar->AddPopUpButton(mSheetPopUp, view_toolbar_kind::kLeft);
    // The narrower buttons leave the period's label room to show whole.
    for (const QLRToolbarButtonSpec& item : kFilterToolbarButtons)
        qlr_groupe_table::AddTableButton(*toolbar, &module, &module, item.image, item.toolTip, item.command,
                                         view_toolbar_kind::kLeft, qlr_groupe_table::kNarrowButtonWidth);
    qlr_groupe_table::AddPeriodAndCurrency(*this, *toolbar, module);
}

void QLRMainWindowGroupeFiltresDisplay::Activate() {
    mMenuRef = qlr_groupe_table::InstallTableMenus(*this, kFiltresMenu, kFiltresEdit);
}

void QLRMainWindowGroupeFiltresDisplay::Deactivate() {
    qlr_groupe_table::RemoveTableMenus(*this, mMenuRef);
}

void QLRMainWindowGroupeFiltresDisplay::SetSubViewMode() {
    QLRUserFiltres::BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
    // The qualified name matters: a plain SetSubViewMode() would call this override again without
    // end.
    QLRMainWindowGroupeTableWithSubViewDisplay::SetSubViewMode();
}

QLRMainWindowDisplay* QLRMainWindowGroupeFiltresDisplay::MakeSubDisplay(std::int16_t mode,
                                                                        CPContainerView* container) {
    // Emptied first so that a message from an earlier attempt is not shown again. The base call
    // below may fill it through ShowInfo.
    mPending = CPPString();
    // Mode 0 goes straight to the help, mPending having just been emptied. Mode 2 tries the base
    // first; if that returns null after the module called ShowInfo, the pane shows the module's
    // text.
    if (mode >= 1 && mode <= 3) {
        if (QLRMainWindowDisplay* made = QLRMainWindowGroupeTableWithSubViewDisplay::MakeSubDisplay(mode, container))
            return made;
    }
    return MakeMessage(container, mPending.Length() > 0 ? mPending.GetPtr() : MacRomanText(kHelpText).GetPtr());
}

void QLRMainWindowGroupeFiltresDisplay::ShowInfo(ConstStringPtr message) {
    // Outside the making of the lower pane (a cell opened in a window) nothing would show it.
    if (GetMakingContainer() == nullptr) {
        QLRUserFiltres::ShowInfo(message);
        return;
    }
    mPending = CPPString::FromPString(message);
}

void QLRMainWindowGroupeFiltresDisplay::SelectSheet(std::int16_t id) {
    // Mode 0 removes what was made for a cell or line of the old sheet before the module changes
    // sheets.
    RebuildSubDisplay(0, true);
    QLRUserFiltres::SelectSheet(id);
    SetSubViewMode();
    std::int64_t entry = kDisplayID;
    // Read back from the module instead of using id, so the entry matches the sheet really
    // current. A sheet at position 3 gives 1304; one not found in the set leaves 1301.
    if (const std::int16_t current = GetCurrentSheet(); current != 0) {
        const std::int32_t position = GetSheets().IndexOf(current);
        if (position > 0)
            entry = kDisplayID + position;
    }
    if (QLRMainWindow* owner = GetOwner())
        owner->RefreshItemEntries(kDisplayID, entry);
}

std::int16_t GroupFilterSheetForDisplay(QLRUserPreferences& group, std::int16_t displayId) {
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    const std::int32_t position = displayId - QLRMainWindowGroupeFiltresDisplay::kDisplayID;
    // Display 1303 gives position 2. With three sheets, 1305 gives position 4 and so returns 0, as
    // 1301 does with position 0. The null test comes first because CountResources needs a set.
    if (sheets == nullptr || position <= 0 || position > sheets->CountResources())
        return 0;
    return sheets->GetIDAt(position, true);
}

void RegisterGroupeFiltresDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, QLRMainWindowGroupeFiltresDisplay::kDisplayID, kLastFiltresDisplay,
                         [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                            CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                             // Without a group or its filter sets no display is made; the
                             // constructor takes the group by reference and needs a real one.
                             if (document.group == nullptr || document.group->GetFiltersSetsSet() == nullptr)
                                 return nullptr;
                             return static_cast<QLRMainWindowGroupeDisplay*>(new QLRMainWindowGroupeFiltresDisplay(
                                 &window, itemId, displayId, &container, *document.group,
                                 GroupFilterSheetForDisplay(*document.group, displayId)));
                         });
}
