/*
 * Shows the group's schedule as one object that is both the schedule module and a main window
 * display. The constructor builds a body pane holding a toolbar and the calendar, opens the
 * module, then calls PeriodChanged to write the first month label. After that the label follows
 * the calendar's date through PeriodChanged, which RestoreDisplayState also calls. The calendar is
 * reached through GetView(), which may give null, so its users here test for that. The display's
 * menu exists between Activate and Deactivate, its reference held in mMenuRef.
 */
#include "app/group/displays/QLRMainWindowGroupeEcheancierDisplay.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/group/analyses/views/QLRUserEcheancierView.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>
#include <string>

namespace {

// The numbers repeat because each id belongs to a parent: the body is pane 1 of the container, the
// toolbar pane 1 of the body, and the navigation control pane 1 of the toolbar.
constexpr std::uint32_t kEcheancierBodyPane = 1;
constexpr std::uint32_t kEcheancierToolbarPane = 1;
constexpr std::uint32_t kEcheancierCalendarPane = 2;
constexpr std::uint32_t kEcheancierNavigationPane = 1;
constexpr std::uint32_t kEcheancierSyncPane = 2;
constexpr std::uint32_t kEcheancierLabelPane = 4;
constexpr std::int16_t kEcheancierToolbarHeight = 34;
constexpr std::int16_t kEcheancierNavigationWidth = 200;
constexpr std::int16_t kEcheancierLabelWidth = 200;
constexpr std::int16_t kEcheancierLabelTop = 7;
constexpr std::int32_t kEcheancierStandardEdit = 130;

}  // namespace

// Works on Pascal strings, where byte 0 is the length and the text starts at byte 1. With "juin"
// and 2024, month[0] is 4, the label becomes "Juin 2024" and text[0] is set to 9. Only a to z are
// raised to capitals; a name starting with another character is left as it came.
void GetEcheancierMonthLabel(CPDate shown, StringPtr text) {
    Str255 month;
    GetMonthName(GetCPDateMonth(shown), month);
    std::string label(reinterpret_cast<const char*>(month + 1), month[0]);
    // The locale may give the name in lower case: the label begins with a capital.
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    label += ' ';
    label += std::to_string(GetCPDateYear(shown));
    // One length byte cannot count past 255, so the caller's buffer needs 256 bytes at most.
    const std::size_t length = std::min<std::size_t>(label.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::copy_n(label.begin(), length, text + 1);
}

// The module base is declared first and so is built first, which lets the display part receive
// pointers to it. In the body the order matters too: panes, toolbar, module, then label.
QLRMainWindowGroupeEcheancierDisplay::QLRMainWindowGroupeEcheancierDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                           std::int16_t displayId,
                                                                           CPContainerView* container,
                                                                           QLRUserPreferences& group)
    : QLRUserEcheancier(group, true),
      QLRMainWindowGroupeDisplay_T<QLRUserEcheancier>(this, owner, itemId, displayId, container, group,
                                                      static_cast<QLRUserEcheancier*>(this)) {
    namespace resize = pane_resize;
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mBody = new CPContainerView(nullptr, container, kEcheancierBodyPane, 0, 0, width, height,
                                resize::kWidth | resize::kHeight);
    mToolbar = new CPViewToolbarView(nullptr, mBody, kEcheancierToolbarPane, 0, 0, width, kEcheancierToolbarHeight,
                                     resize::kWidth, 0);
    // No member keeps this pointer. The calendar takes the height left under the toolbar: 600
    // gives 566, while a container only 20 high gives 0 instead of -14.
    new QLRUserEcheancierView(*this, nullptr, mBody, kEcheancierCalendarPane, 0, kEcheancierToolbarHeight, width,
                              std::max<std::int32_t>(height - kEcheancierToolbarHeight, 0),
                              resize::kWidth | resize::kHeight);
    // Has to come before PeriodChanged, which returns without writing a label as long as
    // mMonthLabel is null.
    BuildToolbar(mToolbar);
    OpenModule(GetOwnerWindow());
    PeriodChanged();
}

QLRMainWindowGroupeEcheancierDisplay::~QLRMainWindowGroupeEcheancierDisplay() {
    // The base destructor removes the group's menu but does not know this reference. After a
    // Deactivate it is already 0 and the call does nothing.
    RemoveDisplayMenu(mMenuRef);
    // The calendar lets go of the module as it goes.
    QLRUserEcheancierView* calendar = GetView();
    // The calendar and the toolbar are children of mBody, so they are deleted before it.
    DeletePane(calendar);
    DeletePane(mToolbar);
    DeletePane(mBody);
}

void QLRMainWindowGroupeEcheancierDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    namespace side = view_toolbar_kind;
    namespace nav = qlr_echeancier_view;
    // The controls report to the module part of this object, the same pointer the constructor
    // passed as the module's command handler.
    CPCommandHandler* handler = static_cast<QLRUserEcheancier*>(this);
    const std::int16_t height = compte_toolbar::kImageSize - 6;
    mNavigation = new CPSegmentedControl(handler, nullptr, nullptr, toolbar, kEcheancierNavigationPane, 0, 0,
                                         kEcheancierNavigationWidth, height, 0, 0, 0);
    mNavigation->AddImageSegment(MacRomanText("vtb_nav_previous.png").GetPtr(), nav::kPreviousMonth, true);
    mNavigation->AddLabelSegment(MacRomanText("Mois courant").GetPtr(), nav::kToday, true);
    mNavigation->AddImageSegment(MacRomanText("vtb_nav_next.png").GetPtr(), nav::kNextMonth, true);
    toolbar->AddSegmentedControl(mNavigation, side::kLeft);
    compte_toolbar::AddImageButton(*toolbar, handler, "vtb_calendar.tiff", "Synchroniser avec iCal™",
                                   qlr_echeancier::kSynchronizeCommand, side::kLeft, nullptr, nullptr,
                                   kEcheancierSyncPane);
    mMonthLabel = new CPStaticText(handler, nullptr, 0, nullptr, toolbar, kEcheancierLabelPane, 0, kEcheancierLabelTop,
                                   kEcheancierLabelWidth, height, 0, nullptr);
    toolbar->AddStaticText(mMonthLabel, side::kRight);
}

// The module's own handling runs first and in every case; the label is skipped while the toolbar
// or the calendar does not exist.
void QLRMainWindowGroupeEcheancierDisplay::PeriodChanged() {
    QLRUserEcheancier::PeriodChanged();
    QLRUserEcheancierView* calendar = GetView();
    if (mMonthLabel == nullptr || calendar == nullptr)
        return;
    Str255 label;
    GetEcheancierMonthLabel(calendar->GetDate(), label);
    mMonthLabel->SetText(label, false);
    // The new text may have another length, as from "Juin 2024" to "Septembre 2024", so the items
    // are placed again.
    if (mToolbar != nullptr)
        mToolbar->LayoutItems();
}

void QLRMainWindowGroupeEcheancierDisplay::Activate() {
    // The base goes first because it removes every menu from 128 up; menu 6700 would be lost if it
    // were inserted before.
    QLRMainWindowGroupeDisplay::Activate();
    RefillEditMenu(kEcheancierStandardEdit);
    // Both this menu and the group's are inserted before menu 3, so the later one lands between
    // the group's menu and menu 3.
    mMenuRef = InsertDisplayMenu(kEcheancierMenu);
}

void QLRMainWindowGroupeEcheancierDisplay::Deactivate() {
    RefillEditMenu(kEcheancierStandardEdit);
    // Undoes Activate in reverse: this display's menu goes before the base removes the group's.
    RemoveDisplayMenu(mMenuRef);
    QLRMainWindowGroupeDisplay::Deactivate();
}

void QLRMainWindowGroupeEcheancierDisplay::RestoreDisplayState(QLRDisplayState& state) {
    QLRUserEcheancierView* calendar = GetView();
    if (calendar == nullptr)
        return;
    // A zero date1 means no month was saved, and the calendar keeps the one it has. The chosen day
    // below is set without such a test.
    if (state.date1 != 0)
        calendar->SetDate(state.date1);
    calendar->SetSelectedDate(state.date2);
    // Called directly so that the label matches the restored month whatever SetDate does.
    PeriodChanged();
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeEcheancierDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    if (QLRUserEcheancierView* calendar = GetView()) {
        // The fields must keep these roles, since RestoreDisplayState reads date1 as the month
        // shown and date2 as the chosen day.
        state->date1 = calendar->GetDate();
        state->date2 = calendar->GetSelectedDate();
    }
    return state;
}

bool QLRMainWindowGroupeEcheancierDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Both bases have a ValidateCommand, so the class needs one of its own to avoid an ambiguous
    // name. The template's version asks the display part first and the module only if that
    // declines.
    return QLRMainWindowGroupeDisplay_T<QLRUserEcheancier>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupeEcheancierDisplay::ProcessCommand(std::int32_t command) {
    // Same choice as for ValidateCommand, so a command is carried out by the part that validated
    // it.
    return QLRMainWindowGroupeDisplay_T<QLRUserEcheancier>::ProcessCommand(command);
}

void RegisterGroupeEcheancierDisplay(QLRDisplayRegistry& registry) {
    const std::int16_t id = QLRMainWindowGroupeEcheancierDisplay::kDisplayID;
    RegisterGroupDisplay(registry, id, id, GroupDisplayBuilder<QLRMainWindowGroupeEcheancierDisplay>());
}
