/*
 * Shows a printable report as a preview with its own toolbar and "Aperçu" menu. The pages'
 * container is made before the toolbar, and the preview is opened in it before this object starts
 * listening. Preview messages then refresh the buttons, whose commands are handled here or passed
 * to the preview base. Page setup and rendering share one path: the display's format is copied
 * into the preview, the pages are rebuilt and the buttons updated. Derived classes supply the
 * settings step.
 */
#include "app/group/displays/QLRMainWindowGroupePrintPreviewDisplay.h"

#include "app/group/displays/QLRGroupeTableToolbar.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/graphics/CPPrintPreview.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kPreviewEditMenu = 2;
constexpr std::int32_t kPreviewEditDefinition = 130;
constexpr std::int32_t kPreviewInsertBefore = 3;

// The rows stand in toolbar order, and the table has the same size as mButtons, so that each row
// has a slot for its button. A new row needs a larger kButtonCount, otherwise the table no longer
// compiles.
constexpr qlr_groupe_table::ImageButton kPreviewButtons[QLRMainWindowGroupePrintPreviewDisplay::kButtonCount] = {
    {"vtb_pagesetup.tiff", "Format de page", QLRMainWindowGroupePrintPreviewDisplay::kPageSetupCommand},
    {"vtb_print.tiff", "Imprimer", QLRMainWindowGroupePrintPreviewDisplay::kPrintCommand},
    {"vtb_settings.tiff", "Réglages", QLRMainWindowGroupePrintPreviewDisplay::kSettingsCommand},
    {"vtb_page_first.tiff", "Aller à la première page", preview_command::kFirstPage},
    {"vtb_page_previous.tiff", "Aller à la page précédente", preview_command::kPreviousPage},
    {"vtb_page_next.tiff", "Aller à la page suivante", preview_command::kNextPage},
    {"vtb_page_last.tiff", "Aller à la dernière page", preview_command::kLastPage},
    {"vtb_zoom_in.tiff", "Zoom avant", preview_command::kZoomIn},
    {"vtb_zoom_out.tiff", "Zoom arrière", preview_command::kZoomOut},
};

// The pages get what the toolbar leaves: in a container 600 wide and 434 high they start at 34 and
// are 600 by 400. A free function does this because it runs while the first base is being built,
// before the display's own members exist.
CPContainerView* MakePagesPane(CPContainerView* container) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t top = QLRPrintPreviewPagesPane::kToolbarHeight;
    return new CPContainerView(nullptr, container, QLRPrintPreviewPagesPane::kPagesID, 0, top,
                               bounds.right - bounds.left, bounds.bottom - bounds.top - top,
                               pane_resize::kWidth | pane_resize::kHeight);
}

}  // namespace

QLRPrintPreviewPagesPane::QLRPrintPreviewPagesPane(CPContainerView* container) : mPages(MakePagesPane(container)) {}

QLRPrintPreviewPagesPane::~QLRPrintPreviewPagesPane() {
    DeletePane(mPages);
}

QLRMainWindowGroupePrintPreviewDisplay::QLRMainWindowGroupePrintPreviewDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container, CPPrintable* report,
    CPPrintFormat& format, ConstStringPtr title)
    : QLRPrintPreviewPagesPane(container),
      QLRMainWindowPrintPreviewDisplay(owner, itemId, displayId, container, report, format, title),
      mPrinted(report),
      mFormat(format) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    mToolbar = new CPViewToolbarView(nullptr, container, kToolbarID, 0, 0, bounds.right - bounds.left, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    // The toolbar is the same in every report display: the call stays in this class.
    QLRMainWindowGroupePrintPreviewDisplay::BuildToolbar(mToolbar);
    GetPreview().Open(owner != nullptr ? owner->GetMainWindow() : nullptr, mPages, false);
    // After the preview's own views, so that the buttons read the page those views show.
    GetPreview().AddListener(this);
    // The preview was opened before the listener was added, so the buttons are brought up to date
    // once by hand.
    UpdateButtons();
}

QLRMainWindowGroupePrintPreviewDisplay::~QLRMainWindowGroupePrintPreviewDisplay() {
    // Listening stops first, so that a preview message during the teardown cannot reach buttons
    // that are about to go.
    StopListening();
    if (mApercuRef != 0)
        Deactivate();
    // The buttons sit in the toolbar, so the pointers are cleared before it is deleted;
    // UpdateButtons skips null entries.
    mButtons.fill(nullptr);
    DeletePane(mToolbar);
}

void QLRMainWindowGroupePrintPreviewDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    qlr_groupe_table::AddTableButtons(*toolbar, this, kPreviewButtons, mButtons.data());
}

void QLRMainWindowGroupePrintPreviewDisplay::UpdateButtons() {
    for (CPImageButton* button : mButtons)
        if (button != nullptr)
            button->UpdateEnabled();
}

void QLRMainWindowGroupePrintPreviewDisplay::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t, void*) {
    if (kind == kPreviewMessage)
        UpdateButtons();
}

void QLRMainWindowGroupePrintPreviewDisplay::Activate() {
    QLRMainWindowDisplay::Activate();
    CPMenuBar* bar = mOwner != nullptr ? mOwner->GetMenuBar() : nullptr;
    // A menu already inserted is left alone, so a second Activate does not add another "Aperçu"
    // whose predecessor could no longer be removed.
    if (bar == nullptr || mApercuRef != 0)
        return;
    mApercuRef = bar->InsertMenuFromDefinition(kApercuMenu, kApercuMenu, kPreviewInsertBefore);
}

void QLRMainWindowGroupePrintPreviewDisplay::Deactivate() {
    CPMenuBar* bar = mOwner != nullptr ? mOwner->GetMenuBar() : nullptr;
    if (bar == nullptr)
        return;
    // The Edit menu is reloaded from its definition even if "Aperçu" was not inserted; if the bar
    // has no such menu the step is skipped.
    if (std::int32_t edit = 0; bar->GetMenuRef(kPreviewEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, kPreviewEditDefinition);
    if (mApercuRef != 0)
        bar->RemoveMenu(mApercuRef);
    // Back to 0, so that the destructor does not deactivate again and a later Activate can insert
    // the menu anew.
    mApercuRef = 0;
}

bool QLRMainWindowGroupePrintPreviewDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Both stay enabled while the report has no pages, since choosing the settings is what leads
    // to the first rendering.
    if (command == kSettingsCommand || command == kPageSetupCommand) {
        enabled = true;
        return true;
    }
    return QLRMainWindowPrintPreviewDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupePrintPreviewDisplay::ProcessCommand(std::int32_t command) {
    if (command == kSettingsCommand) {
        ShowReportSettings();
        return true;
    }
    if (command == kPageSetupCommand) {
        PageSetup();
        return true;
    }
    // The report itself goes to the printer, not the preview's pictures of its pages: a PDF
    // printed so keeps its text.
    if (auto* handler = dynamic_cast<CPPrintHandler*>(mPrinted); command == kPrintCommand && handler != nullptr) {
        // With no pages nothing is printed, but the command still counts as handled and does not
        // go on to the preview. A report that is not a print handler takes the preview's own
        // printing instead.
        if (GetPreview().CountPages() > 0) {
            handler->Print(true);
            // The printer took the report's pages from the start: the preview's pages still to
            // render would go on from where the printer left the report.
            if (GetPreview().IsRenderingPages()) {
                // Rendering returns to the first page, so the current one is noted beforehand: a
                // user on page 4 is put back on page 4.
                const std::int16_t page = GetPreview().GetCurrentPage();
                Render();
                GetPreview().GoToPage(page);
            }
        }
        return true;
    }
    return QLRMainWindowPrintPreviewDisplay::ProcessCommand(command);
}

void QLRMainWindowGroupePrintPreviewDisplay::PageSetup() {
    // A cancelled panel leaves the pages as they are, without a new rendering.
    if (!mFormat.RunPageSetup(mOwner != nullptr ? mOwner->GetMainWindow() : nullptr))
        return;
    // The preview renders on its own copy of the format.
    GetPreview().GetPreviewFormat() = mFormat;
    Render();
}

void QLRMainWindowGroupePrintPreviewDisplay::Render() {
    GetPreview().BuildPages();
    // The page moves depend on the pages just built, so the buttons are refreshed after them.
    UpdateButtons();
}
