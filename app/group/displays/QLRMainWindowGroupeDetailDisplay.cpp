/*
 * Shows a search over a group's operations in the main window, with the detail module and the
 * display in one object. A builder makes an empty filter, hands it to the new display, and the
 * constructor lays out toolbar and host before the module creates its views in the host. Commands
 * are offered to the shared detail_display helpers first and then to the display template. A
 * QLRGroupeSearchKind carries the differences between the displays, so both classes share all the
 * behaviour here.
 */
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kSearchToolbarPane = 1;
constexpr std::uint32_t kSearchHostPane = 2;
constexpr std::int16_t kSearchToolbarHeight = 34;
constexpr std::int32_t kSearchStandardEdit = 130;
constexpr std::uint8_t kSearchTotalsMode = 1;

}  // namespace

// Displays keep a reference to their kind, so it must outlive them, as these statics do. Both
// leave accountUse at 0, so the constructor opens no accounts for them.
const QLRGroupeSearchKind QLRMainWindowGroupeDetailDisplay::kKind{1500, true, "Ouvrir une nouvelle fenêtre de Détail"};
const QLRGroupeSearchKind QLRMainWindowGroupeFindDisplay::kKind{1501, false,
                                                                "Ouvrir une nouvelle fenêtre de Recherche"};

// The module base comes first and receives the filter; with ownsFilter true the caller must not
// delete it afterwards.
QLRMainWindowGroupeSearchDisplay::QLRMainWindowGroupeSearchDisplay(const QLRGroupeSearchKind& kind,
                                                                   QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   QLRUserPreferences& group, QLRDetailFilter* filter,
                                                                   bool ownsFilter)
    : QLRUserDetail(group, &group, &group, filter, group.GetMainDevise(), group.GetMainDevise(), kSearchTotalsMode,
                    group.GetWindowPosSet(), group.GetModuleDisplayPrefsSet(), ownsFilter),
      QLRMainWindowGroupeDisplay_T<QLRUserDetail>(this, owner, itemId, displayId, container, group,
                                                  static_cast<QLRUserDetail*>(this)),
      mKind(kind) {
    // Done before any view exists, so that the accounts are open when the lines are listed.
    if (kind.accountUse != 0)
        group.OpenModuleComptes(kind.accountUse, false);
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, container, kSearchToolbarPane, 0, 0, width, kSearchToolbarHeight,
                                     pane_resize::kWidth, 0);
    // The host follows the container in both directions, while the toolbar above it keeps its
    // height of 34 and follows the width alone. A container lower than the toolbar gives a host of
    // height 0.
    mHost = new CPContainerView(nullptr, container, kSearchHostPane, 0, kSearchToolbarHeight, width,
                                std::max<std::int32_t>(height - kSearchToolbarHeight, 0),
                                pane_resize::kWidth | pane_resize::kHeight);
    // Fills mControls, which the control getters return and ViewsBuilt needs, so it precedes
    // CreateViews. It reads mKind, already set by the initialiser list.
    BuildToolbar(mToolbar);
    // The main window's framework window is the detail's, which does not own it; the line count
    // goes to the window's bottom bar.
    CreateViews(GetOwnerWindow(), mHost, owner != nullptr ? owner->GetRightBottomView() : nullptr);
    detail_display::ViewsBuilt(mControls, *this);
}

// The menu is removed here as well, for a display that goes while still current.
QLRMainWindowGroupeSearchDisplay::~QLRMainWindowGroupeSearchDisplay() {
    RemoveDisplayMenu(mDetailMenuRef);
    // The detail takes its views out of the host when it goes, after this: the host goes with the
    // container.
    DeletePane(mToolbar);
}

QLRDetailFilter* QLRMainWindowGroupeSearchDisplay::MakeEmptyFilter(const QLRGroupeSearchKind& kind) {
    // Allocates a filter that belongs to the caller until it is passed to a display with
    // ownsFilter true. The split lines setting is the one argument that depends on the kind.
    return new QLRDetailFilter(false, kind.splitLines, 7, 2, 2);
}

void QLRMainWindowGroupeSearchDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    // The whole set of controls is replaced at once; with a null toolbar the earlier set stays.
    if (toolbar != nullptr)
        mControls = detail_display::BuildToolbar(*toolbar, *this, mKind.newWindowToolTip);
}

void QLRMainWindowGroupeSearchDisplay::Activate() {
    QLRMainWindowGroupeDisplay::Activate();
    RefillEditMenu(kDetailEditDefinition);
    // The reference is kept for Deactivate and the destructor, which remove the menu by it.
    mDetailMenuRef = InsertDisplayMenu(kDetailMenu);
}

void QLRMainWindowGroupeSearchDisplay::Deactivate() {
    // Puts the standard edit menu back before the base withdraws, the reverse of Activate.
    RefillEditMenu(kSearchStandardEdit);
    RemoveDisplayMenu(mDetailMenuRef);
    QLRMainWindowGroupeDisplay::Deactivate();
}

void QLRMainWindowGroupeSearchDisplay::RestoreLayout() {
    // The tooltip doubles as the sign of a free search: a kind with a null one has a fixed filter,
    // and no criteria are asked.
    if (mKind.newWindowToolTip != nullptr)
        NewSearch();
}

void QLRMainWindowGroupeSearchDisplay::RestoreDisplayState(QLRDisplayState& state) {
    detail_display_state::Restore(*this, state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeSearchDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    detail_display_state::Save(*this, *state);
    return state;
}

bool QLRMainWindowGroupeSearchDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // The helper has the first say; if it returns true, the template is not asked and the flags
    // stay as the helper set them. ProcessCommand uses the same order, so a command is checked and
    // run by the same side.
    return detail_display::ValidateCommand(*this, command, enabled, marked) ||
           QLRMainWindowGroupeDisplay_T<QLRUserDetail>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupeSearchDisplay::ProcessCommand(std::int32_t command) {
    return detail_display::ProcessCommand(*this, command) ||
           QLRMainWindowGroupeDisplay_T<QLRUserDetail>::ProcessCommand(command);
}

bool QLRMainWindowGroupeSearchDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    // Keys go straight to the detail module, unlike commands, which pass through the display
    // template.
    return QLRUserDetail::HandleKey(key, modifiers);
}

void QLRMainWindowGroupeSearchDisplay::ShowOperation(QLRCompte& compte, std::uint32_t operation) {
    detail_display::ShowOperationInList(mOwner, compte, operation);
}

namespace {

// One builder serves both classes, as they share a constructor signature and each has its own
// static kKind.
template <typename Display>
QLRDisplayBuilder SearchDisplayBuilder() {
    return [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
              const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        // Tested before the filter is allocated, so a document without a group leaves nothing to
        // free.
        if (document.group == nullptr)
            return nullptr;
        QLRDetailFilter* filter = QLRMainWindowGroupeSearchDisplay::MakeEmptyFilter(Display::kKind);
        // The true at the end gives the new filter to the display. The cast names the base through
        // which the object is returned as a QLRMainWindowDisplay.
        return static_cast<QLRMainWindowGroupeDisplay*>(
            new Display(&window, itemId, displayId, &container, *document.group, filter, true));
    };
}

}  // namespace

void RegisterGroupeSearchDisplays(QLRDisplayRegistry& registry) {
    // The ids come from the kinds, so registration cannot drift from them. Each is passed as both
    // first and last of its range: 1500 to 1500, then 1501 to 1501.
    const std::int16_t detail = QLRMainWindowGroupeDetailDisplay::kKind.displayId;
    const std::int16_t find = QLRMainWindowGroupeFindDisplay::kKind.displayId;
    RegisterGroupDisplay(registry, detail, detail, SearchDisplayBuilder<QLRMainWindowGroupeDetailDisplay>());
    RegisterGroupDisplay(registry, find, find, SearchDisplayBuilder<QLRMainWindowGroupeFindDisplay>());
}
