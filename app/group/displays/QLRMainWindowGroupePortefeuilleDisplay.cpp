/*
 * Puts the group's securities table in the main window with a lower pane that follows the table's
 * selection. The constructor makes the panes and toolbar, opens the module, fills the currency
 * popup and sets the lower pane's mode, in that order. MakeSubDisplay then chooses between a
 * quotation page, the base class's detail and a help text from the selected cell. Chart requests
 * from the table are turned into the quotation page or into editing the security. The menu
 * reference links Activate, Deactivate and the destructor.
 */
#include "app/group/displays/QLRMainWindowGroupePortefeuilleDisplay.h"

#include "app/account/modules/QLRMainWindowComptePortefeuilleDisplay.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "documents/account/QLRCompte.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPViewToolbarView.h"

#include <string>

namespace {

constexpr std::int32_t kPortefeuilleMenu = 5400;
constexpr std::int32_t kPortefeuilleEdit = 5401;
constexpr std::int32_t kUpdatePrices = 3203;

}  // namespace

QLRMainWindowGroupePortefeuilleDisplay::QLRMainWindowGroupePortefeuilleDisplay(QLRMainWindow* owner,
                                                                               std::int16_t itemId,
                                                                               std::int16_t displayId,
                                                                               CPContainerView* container,
                                                                               QLRUserPreferences& group)
    : QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRMainWindowTableModule_T<QLRUserTitres>>(
          owner, itemId, displayId, container, group, group, true) {
    // The table takes the upper third: the page below wants the room.
    CPViewToolbarView* toolbar = MakeTablePanes(GetTable(), &GetCorner(), &GetColumns(), &GetRows(),
                                                QLRUserTitres::kModuleID, kToolbarHeight, 1, 3);
    // During construction this resolves to the version in this class, so an override in a derived
    // class would not run here.
    BuildToolbar(toolbar);
    OpenModule(GetOwnerWindow());
    // The group's currencies are known once the module is open.
    RefreshDevisesPopUp();
    SetSubViewMode();
}

QLRMainWindowGroupePortefeuilleDisplay::~QLRMainWindowGroupePortefeuilleDisplay() {
    // A reference other than 0 means the menus are still installed, so a display deleted while
    // current takes them down itself.
    if (mMenuRef != 0)
        Deactivate();
}

void QLRMainWindowGroupePortefeuilleDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    // The display inherits the module, so this is the same object seen through that base; the
    // update button and the period controls both receive it.
    QLRUserTitres& module = *this;
    qlr_groupe_table::AddTableButton(*toolbar, &module, &module, "vtb_update_devises.tiff",
                                     "Mettre à jour les cours des titres", kUpdatePrices, view_toolbar_kind::kLeft);
    qlr_groupe_table::AddPeriodAndCurrency(*this, *toolbar, module);
}

void QLRMainWindowGroupePortefeuilleDisplay::Activate() {
    mMenuRef = qlr_groupe_table::InstallTableMenus(*this, kPortefeuilleMenu, kPortefeuilleEdit);
}

void QLRMainWindowGroupePortefeuilleDisplay::Deactivate() {
    qlr_groupe_table::RemoveTableMenus(*this, mMenuRef);
}

void QLRMainWindowGroupePortefeuilleDisplay::RestoreLayout() {
    ApplySplit();
    ModulePeriodChanged();
}

// The result depends on the mode and the selection. Modes 2 and 3 go to the base class as soon as
// something is selected, while mode 1 looks at what the first selected cell shows. A branch that
// makes nothing leaves made null and ends in the help text: one quotation cell whose security
// cannot be found gives the help, not an empty pane.
QLRMainWindowDisplay* QLRMainWindowGroupePortefeuilleDisplay::MakeSubDisplay(std::int16_t mode,
                                                                             CPContainerView* container) {
    QLRMainWindowTableView* view = GetTableView();
    CPTableSelection* selection = view != nullptr ? view->GetSelection() : nullptr;
    QLRMainWindowDisplay* made = nullptr;
    if (selection != nullptr && selection->CountItems() > 0) {
        if (mode == 2 || mode == 3) {
            made = QLRMainWindowGroupeTableWithSubViewDisplay::MakeSubDisplay(mode, container);
        } else if (mode == 1) {
            CPTableSelectionItem cell;
            // Selection items count from 1, and the test above has made sure that the first one
            // exists.
            selection->GetItem(1, cell);
            // The figure is the column's, or the row's in a swapped table, as the security is
            // the row's or the column's.
            const QLRPortefeuilleCellShows shows = PortefeuilleCellShows(view->IsSwapped() ? cell.left : cell.top);
            // The first cell's kind matters for a single selection; with two cells selected the
            // detail is made even if the first is a quotation cell.
            if (selection->CountItems() > 1 || shows == QLRPortefeuilleCellShows::kDetail)
                made = QLRMainWindowGroupeTableWithSubViewDisplay::MakeSubDisplay(mode, container);
            else if (shows == QLRPortefeuilleCellShows::kQuotation)
                made = MakeQuotation(container);
        }
    }
    return made != nullptr ? made : MakeMessage(container, MacRomanText(kPortefeuilleHelp).GetPtr());
}

QLRMainWindowDisplay* QLRMainWindowGroupePortefeuilleDisplay::MakeQuotation(CPContainerView* container) {
    std::int32_t position = 0;
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
    // The three values are used after a true result alone; compte is dereferenced below without
    // another test.
    if (!GetSelectedTitre(position, compte, id))
        return nullptr;
    auto* web = new QLRMainWindowWebDisplay(mOwner, mItemId, 0, container, static_cast<QLRUserTitres*>(this),
                                            nullptr, true);
    // Without a code or on failure the page stays blank; the text is not shown here.
    std::string failure;
    // The page is filled by the account, so the web display has to exist before this call.
    compte->UpdateTitreCours(id, web, &failure);
    return web;
}

void QLRMainWindowGroupePortefeuilleDisplay::ShowGraph(QLRMainWindowTableView&, bool, std::uint8_t, ConstStringPtr) {
    // Outside the making of a lower pane there is no container and the request does nothing. A
    // null page is handed on to SetMade as it is.
    if (CPContainerView* container = GetMakingContainer())
        SetMade(MakeQuotation(container));
}

void QLRMainWindowGroupePortefeuilleDisplay::ShowGraphWindow(QLRMainWindowTableView&, bool, std::uint8_t,
                                                             ConstStringPtr) {
    EditSelectedTitre();
}

void RegisterGroupePortefeuilleDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupDisplay(registry, QLRMainWindowGroupePortefeuilleDisplay::kDisplayID,
                         QLRMainWindowGroupePortefeuilleDisplay::kDisplayID,
                         GroupDisplayBuilder<QLRMainWindowGroupePortefeuilleDisplay>());
}
