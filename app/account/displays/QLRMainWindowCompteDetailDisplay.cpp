#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"

#include "app/account/QLRCompteList.h"
#include "app/account/detail/QLRDetailFilter.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

constexpr std::uint32_t kDetailToolbarPane = 1;
constexpr std::uint32_t kDetailHostPane = 2;
constexpr std::int32_t kDetailEditMenuPosition = 2;
constexpr std::int32_t kDetailStandardEdit = 130;
constexpr std::int32_t kDetailInsertBefore = 3;
constexpr std::int16_t kCompteListDisplay = 2001;
constexpr std::int32_t kDetailDefaultColumns = 600;

}  // namespace

QLRMainWindowCompteDetailDisplay::QLRMainWindowCompteDetailDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   QLRCompte& compte, QLRDetailFilter* filter,
                                                                   std::uint8_t totalsMode, bool ownsFilter)
    : QLRCompteDetail(compte, &compte, &compte, filter, compte.GetDevise(), compte.GetDevise(), totalsMode,
                      compte.GetWindowPosSet(), compte.GetModuleDisplayPrefsSet(), ownsFilter),
      QLRMainWindowCompteDisplay_T<QLRCompteDetail>(owner, itemId, displayId, container, compte, this) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, container, kDetailToolbarPane, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    mHost = new CPContainerView(nullptr, container, kDetailHostPane, 0, kToolbarHeight, width,
                                height - kToolbarHeight, pane_resize::kWidth | pane_resize::kHeight);
    BuildToolbar(mToolbar);
    // The main window's framework window is the detail's, which does not own it; the strip goes
    // to the window's bottom bar.
    CreateViews(owner != nullptr ? owner->GetMainWindow() : nullptr, mHost,
                owner != nullptr ? owner->GetRightBottomView() : nullptr);
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp)) {
        devises->FillDevises();
        ShowDeviseInControl(GetDevise());
    }
}

QLRMainWindowCompteDetailDisplay::~QLRMainWindowCompteDetailDisplay() {
    RemoveInstalledMenu(mDetailMenuRef);
    // The detail takes its views out of the host when it goes, after this: the host goes with the
    // container.
    DeletePane(mToolbar);
}

void QLRMainWindowCompteDetailDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    using namespace compte_toolbar;
    namespace c = qlr_detail_command;
    CPCommandHandler* detail = static_cast<QLRCompteDetail*>(this);
    mSearchButton = AddImageButton(*toolbar, detail, "vtb_detail_selection.png", "Modifier les critères de recherche",
                                   c::kNewSearch, view_toolbar_kind::kLeft);
    mNewWindowButton = AddImageButton(*toolbar, detail, "vtb_detail_newWindow.png",
                                      "Ouvrir une nouvelle fenêtre de Détail", c::kNewWindow, view_toolbar_kind::kLeft);
    mNotesPullDown = AddImagePullDown(*toolbar, detail, "vtb_smallNote_arrow.png", "Associer des notes aux opérations",
                                      141, c::kNotesMenu, view_toolbar_kind::kLeft);
    mEnclosuresPullDown = AddImagePullDown(*toolbar, detail, "vtb_enclosure_arrow.png",
                                           "Associer des pièces jointes aux opérations", 142, c::kEnclosuresMenu,
                                           view_toolbar_kind::kLeft);
    mDevisesPopUp = AddDevisesPopUp(*toolbar, this, detail, c::kDevise, view_toolbar_kind::kRight);
    // The list view does not exist yet: the pane hands it the command.
    AddImageButton(*toolbar, detail, "vtb_list_default_columns.png", "Présentation d'origine", kDetailDefaultColumns,
                   view_toolbar_kind::kRight);
}

void QLRMainWindowCompteDetailDisplay::Activate() {
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kDetailEditMenuPosition, kDetailEditDefinition);
    mDetailMenuRef = bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kDetailInsertBefore);
}

void QLRMainWindowCompteDetailDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kDetailEditMenuPosition, kDetailStandardEdit);
    RemoveInstalledMenu(mDetailMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

void QLRMainWindowCompteDetailDisplay::RestoreLayout() {
    NewSearch();
}

void QLRMainWindowCompteDetailDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (state.hasSearchMask)
        SetSearch(state.searchMask);
    QLRDetailListHeader& header = GetHeader();
    CPListHeaderItems& columns = header.GetItems();
    columns.RemoveAll();
    for (std::uint32_t i = 1; i <= state.headerItems.GetCount(); ++i) {
        CPListHeaderItem item;
        state.headerItems.GetItem(i, item);
        columns.AddItem(item);
    }
    header.Refresh();
    if (QLRDetailListView* list = GetListView()) {
        list->ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
        CPLineArray lines;
        for (std::uint32_t i = 1; i <= state.selectedLines.GetCount(); ++i) {
            std::int64_t line = 0;
            state.selectedLines.GetItem(i, line);
            lines.AddItem(static_cast<long>(line));
        }
        list->SetSelectedLines(lines);
    }
}

std::unique_ptr<QLRDisplayState> QLRMainWindowCompteDetailDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    CPListHeaderItems& columns = GetHeader().GetItems();
    for (std::uint32_t i = 1; i <= columns.GetCount(); ++i) {
        CPListHeaderItem item;
        columns.GetItem(i, item);
        state->headerItems.AddItem(item);
    }
    if (QLRDetailListView* list = GetListView()) {
        state->scrollPosition = list->GetScrollLine();
        CPLineArray lines;
        list->GetSelectedLines(lines);
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            state->selectedLines.AddItem(line);
        }
    }
    state->hasSearchMask = HasSearch();
    if (state->hasSearchMask)
        QLRSelectionMask::Copy(state->searchMask, GetSearchMask());
    return state;
}

bool QLRMainWindowCompteDetailDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == qlr_detail_command::kNewSearch || command == qlr_detail_command::kNewWindow) {
        enabled = true;
        marked = false;
        return true;
    }
    if (command == kDetailDefaultColumns) {
        enabled = GetListView() != nullptr;
        marked = false;
        return true;
    }
    return QLRMainWindowCompteDisplay_T<QLRCompteDetail>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteDetailDisplay::ProcessCommand(std::int32_t command) {
    switch (command) {
    case qlr_detail_command::kNewSearch:
        NewSearch();
        return true;
    case qlr_detail_command::kNewWindow:
        NewSearchWindow();
        return true;
    case kDetailDefaultColumns:
        return GetListView() != nullptr && GetListView()->ProcessCommand(command);
    default:
        return QLRMainWindowCompteDisplay_T<QLRCompteDetail>::ProcessCommand(command);
    }
}

bool QLRMainWindowCompteDetailDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRCompteDetail::HandleKey(key, modifiers);
}

void QLRMainWindowCompteDetailDisplay::ShowOperation(QLRCompte& compte, std::uint32_t operation) {
    QLRMainWindow* window = mOwner;
    QLRUserPreferences* group = window != nullptr ? window->GetUserPreferences() : nullptr;
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    if (group == nullptr || !group->GetCompteIdOf(&compte, compteId) || !window->GetCompteItemId(compteId, itemId))
        return;
    // This pane goes when the list comes: only locals from here on.
    window->SelectItem(itemId, false, true);
    if (CPHierarchicView* documents = window->GetDocumentsView())
        documents->SelectByID(itemId);
    window->ShowDisplay(kCompteListDisplay, false);
    if (auto* list = dynamic_cast<QLRCompteList*>(compte.GetCompteList()))
        list->SelectOperation(operation, 1);
    else
        ::Beep();
}

void RegisterCompteDetailDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowCompteDetailDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.compte == nullptr)
                              return nullptr;
                          // Every status, both sides, amounts with their taxes, split lines shown.
                          auto* filter = new QLRDetailFilter(false, true, 7, 2, 2);
                          return new QLRMainWindowCompteDetailDisplay(&window, itemId, displayId, &container,
                                                                      *document.compte, filter, 1, true);
                      });
}
