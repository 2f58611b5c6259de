/*
 * Builds the items that the group's table displays put in their toolbars, and swaps their menus in
 * and out. Each control is created with the toolbar as its parent and then added to the bar with a
 * side; those the display must reach later are also handed to it through its setters.
 * BuildTableToolbar ends in AddPeriodAndCurrency, which ends in AddCurrencyAndFit, so a display
 * calls the one that matches how much of the bar it wants. InstallTableMenus and RemoveTableMenus
 * form a pair: the caller keeps the reference the first answers and passes it to the second.
 */
#include "app/group/displays/QLRGroupeTableToolbar.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::int32_t kTableStandardEdit = 130;
constexpr std::int16_t kTableControlWidth = 250;
constexpr std::int16_t kTableControlHeight = 26;
// The top depends on the kind of item while the height stays 26: 3 for buttons and the pop-up, 5
// for segmented controls, 7 for the label.
constexpr std::int16_t kTableControlTop = 5;
constexpr std::int16_t kTableLabelWidth = 1024;
constexpr std::int16_t kTableLabelTop = 7;
// Wide enough for a currency's name and code, "Euro (EUR)", whole.
constexpr std::int16_t kTableDevisesWidth = compte_toolbar::kDevisesWidth;
constexpr std::int16_t kTableButtonTop = 3;
constexpr std::int32_t kTableFitCommand = 909;
constexpr std::int16_t kTableLinesFontSize = 11;

}  // namespace

namespace qlr_groupe_table {

CPImageButton* AddTableButton(CPViewToolbarView& toolbar, CPCommandHandler* target, CPBroadcaster* broadcaster,
                              const char* image, const char* toolTip, std::int32_t command, std::uint8_t side,
                              std::int16_t width) {
    // The converted texts are temporaries that last until the end of this statement, so their
    // pointers must not be kept for later use here.
    auto* button = new CPImageButton(MacRomanText(image).GetPtr(), MacRomanText(toolTip).GetPtr(), target,
                                     broadcaster, command, nullptr, &toolbar, 0, 0, kTableButtonTop, width,
                                     kTableControlHeight, 0, 0, nullptr);
    toolbar.AddButton(button, side);
    return button;
}

void AddTableButtons(CPViewToolbarView& toolbar, CPCommandHandler* target, std::span<const ImageButton> buttons,
                     CPImageButton** made) {
    // `made` is filled by index without a bound: three buttons write made[0] to made[2], so a
    // shorter array would be overrun.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CPImageButton* button = AddTableButton(toolbar, target, nullptr, buttons[i].image, buttons[i].toolTip,
                                               buttons[i].command, view_toolbar_kind::kLeft);
        // These buttons get no broadcaster, so their enabled state is asked once here; a display
        // that wants it refreshed later needs the pointers from `made`.
        button->UpdateEnabled();
        if (made != nullptr)
            made[i] = button;
    }
}

CPButton* AddTextButton(CPViewToolbarView& toolbar, CPCommandHandler* target, CPBroadcaster* broadcaster,
                        const char* title, std::int32_t command, std::int16_t width) {
    auto* button = new CPButton(target, broadcaster, command, nullptr, &toolbar, 0, 0, kTableButtonTop, width,
                                kTableControlHeight, 0, 0, MacRomanText(title).GetPtr());
    toolbar.AddButton(button, view_toolbar_kind::kLeft);
    return button;
}

void AddPeriodAndCurrency(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module) {
    auto* period = new QLRPeriodSegmentedControl(&module, nullptr, nullptr, &toolbar, 0, 0, kTableControlTop,
                                                 kTableControlWidth, kTableControlHeight, 0);
    toolbar.AddSegmentedControl(period, view_toolbar_kind::kLeft);
    // The label takes the room the controls leave, so that the right-hand items stay in the bar.
    auto* label = new CPMainWindowPeriodStaticText(CPPeriod(), &module, nullptr, &toolbar, 0, 0, kTableLabelTop,
                                                   kTableLabelWidth, kTableControlHeight, 0, nullptr);
    toolbar.AddStaticText(label, view_toolbar_kind::kFlexible);
    // Handed over together, once both exist, so the display gets the control and the label that
    // shows its period in one call.
    display.SetPeriodControls(period, label);
    AddCurrencyAndFit(display, toolbar, &module);
}

void AddCurrencyAndFit(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule* module) {
    // The bar lays its right-hand items out from its edge: the button first, so that it is there.
    AddTableButton(toolbar, display.GetTableView(), nullptr, "vtb_table_default_presentation.tiff",
                   "Ajuster les colonnes et les lignes", kTableFitCommand, view_toolbar_kind::kRight);
    // Without a module the bar ends with the fit button, whose target is the table view, and the
    // display is given no currency pop-up.
    if (module == nullptr)
        return;
    auto* devises = new QLRDevisesPopUpButton(module, module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr,
                                              &toolbar, 0, 0, kTableButtonTop, kTableDevisesWidth,
                                              kTableControlHeight, 0);
    toolbar.AddPopUpButton(devises, view_toolbar_kind::kRight);
    display.SetDevisesPopUp(devises);
}

void BuildTableToolbar(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module) {
    auto* lines = new QLRBilanLinesSegmentedControl(&module, nullptr, &toolbar, 0, 0, kTableControlTop,
                                                    kTableControlWidth, kTableControlHeight, 0, kTableLinesFontSize, 0);
    // Added before the period control, which also goes on the left, so the line modes come first.
    toolbar.AddSegmentedControl(lines, view_toolbar_kind::kLeft);
    display.SetLinesControl(lines);
    AddPeriodAndCurrency(display, toolbar, module);
}

std::int32_t InstallTableMenus(QLRMainWindowGroupeDisplay& display, std::int32_t menuDefinition,
                               std::int32_t editDefinition) {
    // The class is named to bypass the virtual call. A display's own Activate calls this function,
    // as the budget's does, so a plain display.Activate() would come back here without end.
    display.QLRMainWindowGroupeDisplay::Activate();
    display.RefillEditMenu(editDefinition);
    const std::int32_t ref = display.InsertDisplayMenu(menuDefinition);
    // A display without a lower pane gives null here and has no further menu to install.
    if (auto* table = dynamic_cast<QLRMainWindowGroupeTableWithSubViewDisplay*>(&display))
        table->InstallLowerMenu();
    return ref;
}

void RemoveTableMenus(QLRMainWindowGroupeDisplay& display, std::int32_t& menuRef) {
    // The lower pane's menu, installed last, goes first, and the group's own deactivation comes
    // last.
    if (auto* table = dynamic_cast<QLRMainWindowGroupeTableWithSubViewDisplay*>(&display))
        table->RemoveLowerMenu();
    display.RefillEditMenu(kTableStandardEdit);
    // The reference is the caller's variable, so clearing it lets the caller tell afterwards that
    // its menu is gone.
    display.RemoveDisplayMenu(menuRef);
    // Named by class for the same reason as in InstallTableMenus: the display's override calls
    // this function.
    display.QLRMainWindowGroupeDisplay::Deactivate();
}

}  // namespace qlr_groupe_table
