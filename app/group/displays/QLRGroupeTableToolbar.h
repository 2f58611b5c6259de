#pragma once
// What the group's table displays put in their toolbars and menu bar: image buttons, the line
// modes, the period with its label, and at the right the currency pop-up and "Ajuster les colonnes
// et les lignes"; their "Édition" refilled and their own menu while they are current.

#include <cstdint>
#include <span>

class CPBroadcaster;
class CPButton;
class CPCommandHandler;
class CPImageButton;
class CPViewToolbarView;
class QLRMainWindowGroupeDisplay;
class QLRMainWindowGroupeTableDisplay;
class QLRModule;

namespace qlr_groupe_table {

// An image button of the bar (50 by 26, 3 from the top; the narrower form, 40, where a bar holds
// many) sending its command to the target; with a broadcaster it asks again whether it is enabled
// at every 'CMDN' 1 of it.
constexpr std::int16_t kButtonWidth = 50;
constexpr std::int16_t kNarrowButtonWidth = 40;
CPImageButton* AddTableButton(CPViewToolbarView& toolbar, CPCommandHandler* target, CPBroadcaster* broadcaster,
                              const char* image, const char* toolTip, std::int32_t command, std::uint8_t side,
                              std::int16_t width = kButtonWidth);
// Image buttons of the bar's usual size on the left, in order, sending their commands to the
// target; each made one in `made` when given (as many places as buttons).
struct ImageButton {
    const char* image;
    const char* toolTip;
    std::int32_t command;
};
void AddTableButtons(CPViewToolbarView& toolbar, CPCommandHandler* target, std::span<const ImageButton> buttons,
                     CPImageButton** made = nullptr);
// A push button titled `title` on the left, sending its command to the target; with a
// broadcaster it asks again whether it is enabled at every 'CMDN' 1 of it.
CPButton* AddTextButton(CPViewToolbarView& toolbar, CPCommandHandler* target, CPBroadcaster* broadcaster,
                        const char* title, std::int32_t command, std::int16_t width);
// The period control and its label on the left (the label takes the room the other items leave),
// then the currency pop-up and "Ajuster les colonnes et les lignes" on the right; all handed to
// the display, the module's commands to the module.
void AddPeriodAndCurrency(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module);
// At the right edge "Ajuster les colonnes et les lignes" for the display's table view, then, with
// a module, the currency pop-up sending its commands to it.
void AddCurrencyAndFit(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule* module);
// The line modes first, then the period and the currency.
void BuildTableToolbar(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module);

// "Groupe", "Édition" refilled from the definition, then the display's menu (its reference
// answered), then the menu of what its lower pane shows.
std::int32_t InstallTableMenus(QLRMainWindowGroupeDisplay& display, std::int32_t menuDefinition,
                               std::int32_t editDefinition);
// The lower pane's menu, "Édition" back to 130, the display's menu (its reference cleared) and
// "Groupe" out.
void RemoveTableMenus(QLRMainWindowGroupeDisplay& display, std::int32_t& menuRef);

}  // namespace qlr_groupe_table
