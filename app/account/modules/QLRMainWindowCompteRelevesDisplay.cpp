/*
 * Shows an account's bank statements in the main window, with a lower part that follows the
 * table's selection. The object is both the statements module and the analysis display: the
 * constructor builds the views, and OpenPane then fills the toolbar, opens the module and joins it
 * to the table. MakeSubDisplay turns the selection into a list of operations, a chart, a PDF page
 * or the help, with MakeCellPart and MakePdfPart handling a cell selected alone. Commands are
 * offered to the display side first, then to the module.
 */
#include "app/account/modules/QLRMainWindowCompteRelevesDisplay.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "platform/text/TextServices.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"

#include <string>

namespace {

constexpr std::int16_t kRelevesPdfMenu = 148;
constexpr std::int32_t kRelevesPdfCommand = 3803;
constexpr std::int32_t kRelevesAttachPdf = 3804;
constexpr std::int32_t kRelevesFitCommand = 909;
constexpr std::int16_t kRelevesFitWidth = 50;
constexpr std::uint16_t kRelevesHelpSize = 20;
constexpr std::int16_t kRelevesHelpWidth = 600;
constexpr const char* kRelevesHelp =
    "Cliquez sur une ligne pour afficher\rle détail du relevé et dans la colonne PDF\rpour afficher le relevé "
    "dématérialisé.";
constexpr const char* kRelevesNoPdf = "Aucun relevé PDF n'est disponible pour ce relevé.";
constexpr const char* kRelevesLoadPdf = "Charger un relevé PDF…";

}  // namespace

QLRMainWindowCompteRelevesDisplay::QLRMainWindowCompteRelevesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container, QLRCompte& compte)
    : QLRCompteReleves(compte, true),
      QLRMainWindowCompteAnalysisDisplay(
          owner, itemId, displayId, container, compte,
          QLRAnalysisPaneSpec{QLRCompteReleves::kModuleID, kRelevesMenu, 2801, 1, kModesPane, 0, false, kRelevesMenu}) {
    // The module base is already constructed at this point, so its table and its header parts can
    // be handed to BuildViews.
    mModule = this;
    BuildViews(*this, GetTable(), &GetCorner(), &GetColumns(), &GetRows());
}

QLRMainWindowCompteRelevesDisplay::~QLRMainWindowCompteRelevesDisplay() {
    // The display side is destroyed before the module, being the later base, so the module is
    // detached from the table view while that view can still be reached.
    SetTableView(nullptr);
}

// To be called once after construction, as the factory does. The toolbar is filled before the
// module opens so that the pop-ups the module asks for through its hooks exist by then. Unlike a
// pane with a period, there is no period to apply before FollowSelection makes the lower part.
void QLRMainWindowCompteRelevesDisplay::OpenPane() {
    FillToolbar(*this, static_cast<CPBroadcaster*>(static_cast<QLRModule*>(this)));
    Open(GetOwnerWindow());
    SetTableView(GetMainTableView());
    ModuleOpened();
    FollowSelection();
}

bool QLRMainWindowCompteRelevesDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The module is consulted only when the display side returns false.
    return QLRMainWindowCompteAnalysisDisplay::ValidateCommand(command, enabled, marked) ||
           QLRCompteReleves::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteRelevesDisplay::ProcessCommand(std::int32_t command) {
    // Keeps the order of ValidateCommand, so that both calls settle on the same side for a given
    // command.
    return QLRMainWindowCompteAnalysisDisplay::ProcessCommand(command) || QLRCompteReleves::ProcessCommand(command);
}

void QLRMainWindowCompteRelevesDisplay::FillToolbar(QLRModule& module, CPBroadcaster*) {
    using namespace compte_toolbar;
    CPViewToolbarView* toolbar = GetToolbar();
    if (toolbar == nullptr)
        return;
    // Kept in a member because the module reaches this pull-down through GetPdfPopUp, which
    // returns null until the toolbar has been filled.
    mPdfPullDown = AddImagePullDown(*toolbar, &module, "vtb_releve_arrow.tiff", "Relevés PDF", kRelevesPdfMenu,
                                    kRelevesPdfCommand, view_toolbar_kind::kLeft);
    SetDevisesButton(AddDevisesPopUp(*toolbar, &module, &module, QLRDevisesPopUpButton::kCommand,
                                     view_toolbar_kind::kRight));
    // Given the table view rather than the module as the other controls are, so it relies on the
    // views built by the constructor.
    auto* fit = new CPImageButton(MacRomanText("vtb_table_default_presentation.tiff").GetPtr(),
                                  MacRomanText("Ajuster les colonnes et les lignes").GetPtr(), GetMainTableView(),
                                  nullptr, kRelevesFitCommand, nullptr, toolbar, 0, 0, 0, kRelevesFitWidth,
                                  kImageSize, 0, 0, nullptr);
    toolbar->AddButton(fit, view_toolbar_kind::kRight);
}

// ---- Lower part ----

QLRMainWindowDisplay* QLRMainWindowCompteRelevesDisplay::MakeSubDisplay(std::int16_t mode,
                                                                        CPContainerView* container) {
    QLRMainWindowTableView* table = GetMainTableView();
    CPTableSelection* selection = table != nullptr ? table->GetSelection() : nullptr;
    QLRMainWindowDisplay* made = nullptr;
    // Item 1 is the first selected item, so it may be read only once the count is known to be
    // above zero. With no table, no selection or an empty one, the help is made.
    if (selection != nullptr && selection->CountItems() > 0) {
        CPTableSelectionItem first;
        selection->GetItem(1, first);
        switch (mode) {
        case 3:
            // The statement's "Total" lists all its operations.
            made = MakeFromTableCell(container, kTotalColumn, first.left);
            break;
        case 2:
            made = MakeFromTable(container, table_command::kShowTopEntry);
            break;
        case 1:
            // Only a cell selected alone gets the special treatment of its column. With several
            // cells the table's own command is used, even when the PDF column is among them.
            made = selection->CountItems() == 1 ? MakeCellPart(container)
                                                : MakeFromTable(container, table_command::kShowCell);
            break;
        default:
            break;
        }
    }
    // A null from any branch ends here, which is how MakeCellPart asks for the help.
    return made != nullptr ? made : MakeRelevesHelp(container);
}

QLRMainWindowDisplay* QLRMainWindowCompteRelevesDisplay::MakeCellPart(CPContainerView* container) {
    CPTableSelectionItem cell;
    GetMainTableView()->GetSelection()->GetItem(1, cell);
    if (cell.top == kPdfColumn)
        return MakePdfPart(container, cell.left);
    // The first two columns have no operations of their own to list here; null makes the caller
    // show the help.
    if (cell.top == 1 || cell.top == 2)
        return nullptr;
    return MakeFromTable(container, table_command::kShowCell);
}

QLRMainWindowDisplay* QLRMainWindowCompteRelevesDisplay::MakePdfPart(CPContainerView* container, std::int16_t line) {
    QLRReleveItem item;
    CPFileSpec file;
    std::string path;
    // The order matters, as each step fills what the next one reads: the statement gives the file,
    // and the file gives the path. The first failure skips the rest and leads to the message
    // below.
    if (GetReleve(line, item) && GetPdfFile(item, file) && GetFileSpecPath(file, path)) {
        // A full path: the web display reads it as a file.
        Str255 address;
        platform::Utf8ToPString(path.data(), path.size(), address);
        return new QLRMainWindowWebDisplay(mOwner, mItemId, 0, container, static_cast<QLRCompteReleves*>(this),
                                           address, true);
    }
    // Reached when the statement, its file or its path could not be had. The button carries the
    // attach command and is given the module, so a copy can be loaded from the pane itself.
    return new QLRMainWindowMessageWithButtonSubDisplay(
        mOwner, mItemId, 0, container, MacRomanText(kRelevesNoPdf).GetPtr(), kRelevesHelpSize, kRelevesHelpWidth,
        MacRomanText(kRelevesLoadPdf).GetPtr(), static_cast<QLRCompteReleves*>(this), kRelevesAttachPdf);
}

QLRMainWindowDisplay* QLRMainWindowCompteRelevesDisplay::MakeRelevesHelp(CPContainerView* container) {
    return MakeHelpMessage(container, MacRomanText(kRelevesHelp).GetPtr());
}

void QLRMainWindowCompteRelevesDisplay::ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns,
                                                        std::uint8_t chartType, ConstStringPtr title) {
    // Charts by columns keep the display side's usual behaviour; the rest of the method deals with
    // statement lines.
    if (byColumns) {
        QLRMainWindowCompteAnalysisDisplay::ShowGraphWindow(view, byColumns, chartType, title);
        return;
    }
    CPTableSelection* selection = view.GetSelection();
    // Whole lines must be selected: a selection of cells or columns opens nothing. The null test
    // comes first because the other two read the selection.
    if (selection == nullptr || selection->GetSelectionKind() != cp_table_selection::kLeftEntries ||
        selection->CountItems() < 1)
        return;
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    view.OpenCell(kTotalColumn, first.left, 0, true);
}

void RegisterCompteRelevesDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteRelevesDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // An account is the sole condition here; one without statements still
                          // gets the pane.
                          if (document.compte == nullptr)
                              return nullptr;
                          auto* pane = new QLRMainWindowCompteRelevesDisplay(&window, itemId, displayId, &container,
                                                                             *document.compte);
                          // Opening is a separate step from construction, so the pane must be
                          // opened here before it is handed to the window.
                          pane->OpenPane();
                          return static_cast<QLRMainWindowDisplay*>(pane);
                      });
}
