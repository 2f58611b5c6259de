/*
 * Shows an account's securities table in the main window, with a lower part that depends on what
 * is selected in the table. The object is both the securities module and the analysis display: the
 * constructor builds the views, then OpenPane fills the toolbar, opens the module and joins it to
 * the table. Selection changes come back through the module hook to FollowSelection, and
 * MakeSubDisplay chooses between operations, a quotation page and the help. Commands are offered
 * to the display side first, then to the module.
 */
#include "app/account/modules/QLRMainWindowComptePortefeuilleDisplay.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "documents/account/QLRCompte.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"

#include <string>

namespace {

constexpr std::int32_t kPortefeuilleUpdate = 3203;
constexpr std::int32_t kPortefeuilleFit = 909;
constexpr std::int16_t kPortefeuilleButtonWidth = 50;
constexpr std::int16_t kPortefeuillePeriodWidth = 250;
constexpr std::int16_t kPortefeuilleLabelWidth = 260;

}  // namespace

const char* const kPortefeuilleHelp = "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.";

// Sorts a figure by its number alone. For example 7 gives the help, 12 falls in 11 to 14 and gives
// the quotation page, while 9 matches neither test and gives the detail, as does any number
// outside the listed ones.
QLRPortefeuilleCellShows PortefeuilleCellShows(std::int16_t figure) {
    if (figure == 1 || figure == 2 || figure == 7 || figure == 8 || figure == 10)
        return QLRPortefeuilleCellShows::kHelp;
    return figure >= 11 && figure <= 14 ? QLRPortefeuilleCellShows::kQuotation : QLRPortefeuilleCellShows::kDetail;
}

QLRMainWindowComptePortefeuilleDisplay::QLRMainWindowComptePortefeuilleDisplay(QLRMainWindow* owner,
                                                                               std::int16_t itemId,
                                                                               std::int16_t displayId,
                                                                               CPContainerView* container,
                                                                               QLRCompte& compte)
    : QLRCompteTitres(compte, true),
      QLRMainWindowCompteAnalysisDisplay(owner, itemId, displayId, container, compte,
                                         QLRAnalysisPaneSpec{QLRCompteTitres::kModuleID, kPortefeuilleMenu, 2202, 1,
                                                             kTitresPane, 0, false, kPortefeuilleMenu}) {
    // The display side is constructed after the module base, so the module's table, corner,
    // columns and rows already exist when they are handed to BuildViews.
    mModule = this;
    BuildViews(*this, GetTable(), &GetCorner(), &GetColumns(), &GetRows());
    // The portfolio's divider starts at half the height.
    PaneRect whole;
    mContainer->GetContentBounds(whole);
    // Half of the content height, not of its bottom edge: bounds from 20 to 620 give position 300.
    // Without a split view the position is left alone.
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) / 2));
}

QLRMainWindowComptePortefeuilleDisplay::~QLRMainWindowComptePortefeuilleDisplay() {
    // Bases are destroyed in reverse order, the display side before the module, so the module must
    // let go of the table view here, while both are still whole.
    SetTableView(nullptr);
}

// To be called once after construction, as the factory does. The toolbar comes first because
// PeriodChanged shows the period in controls that FillToolbar creates, and FollowSelection comes
// last so that the lower part is made from an opened module joined to its table.
void QLRMainWindowComptePortefeuilleDisplay::OpenPane() {
    FillToolbar(*this, static_cast<CPBroadcaster*>(static_cast<QLRModule*>(this)));
    Open(GetOwnerWindow());
    SetTableView(GetMainTableView());
    ModuleOpened();
    PeriodChanged();
    FollowSelection();
}

void QLRMainWindowComptePortefeuilleDisplay::FillToolbar(QLRModule& module, CPBroadcaster*) {
    using namespace compte_toolbar;
    CPViewToolbarView* toolbar = GetToolbar();
    // Without a toolbar the period controls and the currency button are not set, and the rest of
    // the opening still goes on.
    if (toolbar == nullptr)
        return;
    const std::int16_t height = kImageSize - 6;
    AddImageButton(*toolbar, &module, "vtb_update_devises.tiff", "Mettre à jour les cours des titres",
                   kPortefeuilleUpdate, view_toolbar_kind::kLeft);
    auto* period = new QLRPeriodSegmentedControl(&module, nullptr, nullptr, toolbar, 0, 0, 0, kPortefeuillePeriodWidth,
                                                 height, 0);
    toolbar->AddSegmentedControl(period, view_toolbar_kind::kLeft);
    auto* label = new CPMainWindowPeriodStaticText(CPPeriod(), &module, nullptr, toolbar, 0, 0, 0,
                                                   kPortefeuilleLabelWidth, height, 0, nullptr);
    toolbar->AddStaticText(label, view_toolbar_kind::kLeft);
    // Hands the two controls over to the display side, so that a later ShowPeriod can bring them
    // up to date.
    SetPeriodControls(period, label);
    SetDevisesButton(AddDevisesPopUp(*toolbar, &module, &module, QLRDevisesPopUpButton::kCommand,
                                     view_toolbar_kind::kRight));
    // This button is given the table view where the other controls are given the module, so the
    // views must be built before the toolbar is filled.
    auto* fit = new CPImageButton(MacRomanText("vtb_table_default_presentation.tiff").GetPtr(),
                                  MacRomanText("Ajuster les colonnes et les lignes").GetPtr(), GetMainTableView(),
                                  nullptr, kPortefeuilleFit, nullptr, toolbar, 0, 0, 0, kPortefeuilleButtonWidth,
                                  kImageSize, 0, 0, nullptr);
    toolbar->AddButton(fit, view_toolbar_kind::kRight);
}

// The module takes in the change first, then the toolbar shows the period read back from it.
// ModulePeriodChanged also leads here, so both sides of the object take the same path.
void QLRMainWindowComptePortefeuilleDisplay::PeriodChanged() {
    QLRCompteTitres::PeriodChanged();
    ShowPeriod(GetPeriod());
}

bool QLRMainWindowComptePortefeuilleDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The module is asked only when the display side returns false, so a command known to both is
    // answered by the display side.
    return QLRMainWindowCompteAnalysisDisplay::ValidateCommand(command, enabled, marked) ||
           QLRCompteTitres::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowComptePortefeuilleDisplay::ProcessCommand(std::int32_t command) {
    // Same order as in ValidateCommand, so that a command is carried out by the side that
    // validated it; a true result from the display side stops there.
    return QLRMainWindowCompteAnalysisDisplay::ProcessCommand(command) || QLRCompteTitres::ProcessCommand(command);
}

// ---- Lower part ----

QLRMainWindowDisplay* QLRMainWindowComptePortefeuilleDisplay::MakeSubDisplay(std::int16_t mode,
                                                                             CPContainerView* container) {
    QLRMainWindowTableView* table = GetMainTableView();
    CPTableSelection* selection = table != nullptr ? table->GetSelection() : nullptr;
    QLRMainWindowDisplay* made = nullptr;
    // Selection items are numbered from 1, so the count must be checked before item 1 is read. An
    // empty selection goes straight to the help.
    if (selection != nullptr && selection->CountItems() > 0) {
        switch (mode) {
        case 3:
            made = MakeFromTable(container, table_command::kShowLeftEntry);
            break;
        case 2:
            made = MakeFromTable(container, table_command::kShowTopEntry);
            break;
        case 1: {
            CPTableSelectionItem cell;
            selection->GetItem(1, cell);
            // The cell's top is the figure and its left the line. A single cell with top 12 makes
            // the quotation page, one with top 7 makes nothing here and ends on the help, and two
            // selected cells use the table's own command whatever their figures are.
            const QLRPortefeuilleCellShows shows = PortefeuilleCellShows(cell.top);
            if (selection->CountItems() > 1 || shows == QLRPortefeuilleCellShows::kDetail)
                made = MakeFromTable(container, table_command::kShowCell);
            else if (shows == QLRPortefeuilleCellShows::kQuotation)
                made = MakeQuotation(container);
            break;
        }
        default:
            break;
        }
    }
    // Catches every branch that made nothing, including a quotation without a selected security,
    // so the lower part gets the help instead of a null display.
    return made != nullptr ? made : MakePortefeuilleHelp(container);
}

QLRMainWindowDisplay* QLRMainWindowComptePortefeuilleDisplay::MakeQuotation(CPContainerView* container) {
    std::int16_t id = 0;
    // The container is tested first, so the selection is not looked up when there is nowhere to
    // put the page.
    if (container == nullptr || !GetSelectedTitre(id))
        return nullptr;
    auto* web = new QLRMainWindowWebDisplay(mOwner, mItemId, 0, container, static_cast<QLRCompteTitres*>(this),
                                            nullptr, true);
    // Without a code or on failure the page stays empty; the text is not shown here.
    std::string failure;
    // The web display is created beforehand because the update takes it as its target. It is
    // returned whatever the outcome, so a failed update does not bring back the help.
    GetCompte().UpdateTitreCours(id, web, &failure);
    return web;
}

QLRMainWindowDisplay* QLRMainWindowComptePortefeuilleDisplay::MakePortefeuilleHelp(CPContainerView* container) {
    return MakeHelpMessage(container, MacRomanText(kPortefeuilleHelp).GetPtr());
}

void QLRMainWindowComptePortefeuilleDisplay::ShowGraph(QLRMainWindowTableView&, bool, std::uint8_t, ConstStringPtr) {
    // Acts only while a lower part is being made: the page is built in the making container and
    // handed back through SetMade. At other times the request has no effect.
    if (GetMakingContainer() != nullptr)
        SetMade(MakeQuotation(GetMakingContainer()));
}

void QLRMainWindowComptePortefeuilleDisplay::ShowGraphWindow(QLRMainWindowTableView&, bool, std::uint8_t,
                                                             ConstStringPtr) {
    std::int16_t id = 0;
    // The chart's orientation, type and title play no part, and without a selected security
    // nothing opens.
    if (GetSelectedTitre(id))
        EditTitre(id);
}

void RegisterComptePortefeuilleDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowComptePortefeuilleDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // The null test must come first, since the second test reads the
                          // account. An account without securities gets no display.
                          if (document.compte == nullptr || !document.compte->HasTitres())
                              return nullptr;
                          auto* pane = new QLRMainWindowComptePortefeuilleDisplay(&window, itemId, displayId,
                                                                                  &container, *document.compte);
                          pane->OpenPane();
                          return static_cast<QLRMainWindowDisplay*>(pane);
                      });
}
