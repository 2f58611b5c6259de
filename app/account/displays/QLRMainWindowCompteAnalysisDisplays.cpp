/*
 * Builds the account's analysis panes, each a split view with a toolbar and table above and a help
 * text, detail list or graph below. The registration at the end ties display ids to builders that
 * create a pane and open it. From then on the table selection drives the lower part:
 * FollowSelection turns it into a kind, MakeSubDisplay turns the kind into a table command, and
 * the table answers through ShowDetail or ShowGraph. Those callbacks hand their view back through
 * mMaking and mMade, which are set only while a request runs. Menus follow activation, and the
 * filters pane adds sheets, each with its own display id.
 */
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

// Activate loads the pane's own menu at this position and Deactivate puts the standard one back,
// so both must use the same value.
constexpr std::int32_t kAnalysisEditMenuPosition = 2;
constexpr std::int32_t kAnalysisStandardEdit = 130;
// Shared by the pane's own menu and by the detail and graph menus, so all of them go in at the
// same place in the bar.
constexpr std::int32_t kAnalysisInsertBefore = 3;
constexpr std::uint32_t kAnalysisToolbarPaneID = 21;
constexpr std::int16_t kControlWidth = 250;
constexpr std::int16_t kLabelWidth = 260;
// Wide enough for a currency's name and code, "Euro (EUR)", whole.
constexpr std::int16_t kAnalysisDevisesWidth = compte_toolbar::kDevisesWidth;
constexpr std::int16_t kAnalysisButtonWidth = 50;
constexpr std::int16_t kSheetsWidth = 150;
constexpr std::int16_t kSheetsMenu = 144;
constexpr std::int32_t kFitCommand = 909;
constexpr std::uint16_t kHelpTypeSize = 20;
constexpr std::int16_t kHelpReferenceWidth = 600;
constexpr const char* kAnalysisHelp =
    "Cliquez sur une cellule pour afficher\rle détail et sur un en-tête de ligne ou de colonne\rpour "
    "afficher un graphique.";

}  // namespace

// ---- The family's display ----

QLRMainWindowCompteAnalysisDisplay::QLRMainWindowCompteAnalysisDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                       std::int16_t displayId,
                                                                       CPContainerView* container, QLRCompte& compte,
                                                                       const QLRAnalysisPaneSpec& spec)
    : QLRMainWindowCompteDisplay(owner, itemId, displayId, container, compte),
      QLRMainWindowCellViewer(static_cast<QLRMainWindowDisplay&>(*this)),
      mSpec(spec) {}

// A nonzero menu reference means the pane's menu is still in the bar, so the menus are taken out
// before the object goes. The table's settings are saved last, while the table view can still be
// reached.
QLRMainWindowCompteAnalysisDisplay::~QLRMainWindowCompteAnalysisDisplay() {
    if (mSuiviMenuRef != 0)
        Deactivate();
    if (mTableView != nullptr)
        mTableView->SaveSettings();
}

CPWindow* QLRMainWindowCompteAnalysisDisplay::GetOwnerWindow() const {
    return mOwner != nullptr ? mOwner->GetMainWindow() : nullptr;
}

// Must run before FillToolbar, which dereferences mToolbar and gives mTableView to a button as its
// target.
void QLRMainWindowCompteAnalysisDisplay::BuildViews(QLRModule& module, CPTable& table, CPTableTopLeft* corner,
                                                    CPTableHeader* columns, CPTableHeader* rows) {
    namespace resize = pane_resize;
    CPContainerView* upper = nullptr;
    MakeSplitView(upper);
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, upper, kAnalysisToolbarPaneID, 0, 0, width, kToolbarHeight, resize::kWidth, 0);
    // The table starts right below the toolbar and takes the height that remains, so a change to
    // kToolbarHeight moves both its top and its size.
    mTableView = new QLRMainWindowTableView(this, module, table, mCompte->GetTablePrefsSet(), mSpec.moduleId, corner,
                                            columns, rows, upper, mSpec.tablePaneId, 0, kToolbarHeight, width,
                                            height - kToolbarHeight);
    // The table follows the pane in both directions, while the toolbar above was created to follow
    // its width only.
    mTableView->SetAutoResize(resize::kWidth | resize::kHeight);
    // The divider is placed from the height of the whole container, not of the upper part measured
    // above. Two thirds go to the table: a height of 900 puts the divider at 600, and 500 gives
    // 333 because the division drops the remainder.
    PaneRect whole;
    mContainer->GetContentBounds(whole);
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) * 2 / 3));
    // Opened last, once the table has its frame, its resize rule and the divider position.
    mTableView->Open();
}

// Lays out the toolbar from left to right, with the currency menu and the fit button on the right.
// Filter panes get a sheet menu and filter buttons, the others a line selector; the period
// controls are common to both. Controls that change later are kept in members.
void QLRMainWindowCompteAnalysisDisplay::FillToolbar(QLRModule& module, CPBroadcaster* broadcaster) {
    using namespace compte_toolbar;
    CPViewToolbarView& toolbar = *mToolbar;
    // Controls without an image are made 6 units lower than the image buttons.
    const std::int16_t height = kImageSize - 6;
    if (mSpec.filters) {
        auto* sheets = new CPPullDownButton(kSheetsMenu, &module, nullptr, 3600, nullptr, &toolbar, 0, 0, 0, kSheetsWidth,
                                            kImageSize, 0);
        toolbar.AddPullDownButton(sheets, view_toolbar_kind::kLeft);
        mSheetsPullDown = sheets;
        for (const QLRToolbarButtonSpec& item : kFilterToolbarButtons) {
            auto* button =
                new CPImageButton(MacRomanText(item.image).GetPtr(), MacRomanText(item.toolTip).GetPtr(), &module,
                                  broadcaster, item.command, nullptr, &toolbar, 0, 0, 0, kAnalysisButtonWidth,
                                  kImageSize, 0, 0, nullptr);
            toolbar.AddButton(button, view_toolbar_kind::kLeft);
        }
    } else {
        auto* lines = new QLRBilanLinesSegmentedControl(&module, nullptr, &toolbar, 0, 0, 0, kControlWidth, height, 0,
                                                        11, 0);
        toolbar.AddSegmentedControl(lines, view_toolbar_kind::kLeft);
        mLinesControl = lines;
    }
    mPeriodControl = new QLRPeriodSegmentedControl(&module, nullptr, nullptr, &toolbar, 0, 0, 0, kControlWidth, height, 0);
    toolbar.AddSegmentedControl(mPeriodControl, view_toolbar_kind::kLeft);
    // The label starts on an empty period; ShowPeriod gives it the real one.
    mPeriodLabel = new CPMainWindowPeriodStaticText(CPPeriod(), &module, nullptr, &toolbar, 0, 0, 0, kLabelWidth, height,
                                                    0, nullptr);
    toolbar.AddStaticText(mPeriodLabel, view_toolbar_kind::kLeft);
    // Created without its currencies, which ModuleOpened fills in later.
    auto* devises = new QLRDevisesPopUpButton(&module, &module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr,
                                              &toolbar, 0, 0, 0, kAnalysisDevisesWidth, height, 0);
    toolbar.AddPopUpButton(devises, view_toolbar_kind::kRight);
    mDevisesPopUp = devises;
    // This button sends its command to the table view, where the controls above are given the
    // module, because fitting columns and rows concerns only the table.
    auto* fit = new CPImageButton(MacRomanText("vtb_table_default_presentation.tiff").GetPtr(),
                                  MacRomanText("Ajuster les colonnes et les lignes").GetPtr(), mTableView, nullptr,
                                  kFitCommand, nullptr, &toolbar, 0, 0, 0, kAnalysisButtonWidth, kImageSize, 0, 0,
                                  nullptr);
    toolbar.AddButton(fit, view_toolbar_kind::kRight);
}

void QLRMainWindowCompteAnalysisDisplay::ModuleOpened() {
    // The group's currencies are known once the module is attached.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
}

// The segmented control only needs the number of months, while the label needs the period itself
// and is told to rebuild its text after the new period is set. A control that is null is skipped.
void QLRMainWindowCompteAnalysisDisplay::ShowPeriod(const CPMonthPeriod& period) {
    if (mPeriodControl != nullptr)
        mPeriodControl->SetMonths(period.CountMonths());
    if (mPeriodLabel != nullptr) {
        mPeriodLabel->SetPeriod(period);
        mPeriodLabel->UpdateText();
    }
}

// ---- Menus ----

void QLRMainWindowCompteAnalysisDisplay::Activate() {
    // The base class goes first here and last in Deactivate, so the pane's menus are added and
    // removed inside the base class's own active span.
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kAnalysisEditMenuPosition, mSpec.editDefinition);
    // The cross table's menu takes the others' id.
    const std::int32_t menuId = mSpec.menuId != 0 ? mSpec.menuId : (mSpec.filters ? mSpec.suiviDefinition : 2500);
    // The menu id is the spec's own when nonzero, otherwise the definition's number for filters
    // and 2500 for the rest. So a spec with menuId 0 and filters false gets id 2500 whatever
    // definition it loads. The reference is kept because Deactivate removes the menu by it and the
    // destructor tests it.
    mSuiviMenuRef = bar->InsertMenuFromDefinition(mSpec.suiviDefinition, menuId, kAnalysisInsertBefore);
}

// Undoes Activate and also removes any menu the lower part added. Only the reload of the standard
// menu depends on having a menu bar; the removals run either way.
void QLRMainWindowCompteAnalysisDisplay::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar())
        bar->ReloadMenuFromDefinition(kAnalysisEditMenuPosition, kAnalysisStandardEdit);
    RemoveInstalledMenu(mSuiviMenuRef);
    std::int32_t lower = GetSubDisplayMenu();
    RemoveInstalledMenu(lower);
    // Zero marks the slot as free. Without this, ShowDetail and ShowGraph would take the old menu
    // for one still in place and insert none.
    SetSubDisplayMenu(0);
    QLRMainWindowCompteDisplay::Deactivate();
}

// ---- Lower part ----

void QLRMainWindowCompteAnalysisDisplay::FollowSelection() {
    // Kind 0 shows the fixed help text, so its second argument is true only when NeedsUpdate says
    // so. Kinds 1 to 3 depend on the chosen cell or header, so they pass true each time, even if
    // the kind is the same as before.
    const std::int16_t kind = analysis_pane::LowerKindOf(*this, mTableView);
    RebuildSubDisplay(kind, kind != 0 || NeedsUpdate());
}

// Folding and unfolding the lower part run the same path as a new selection. It matters after
// expansion because ShowDetail and ShowGraph insert their menu only while the lower part is shown.
void QLRMainWindowCompteAnalysisDisplay::SubViewDidCollapse() {
    FollowSelection();
}

void QLRMainWindowCompteAnalysisDisplay::SubViewWillExpand() {
    FollowSelection();
}

void QLRMainWindowCompteAnalysisDisplay::SubViewDidExpand() {
    FollowSelection();
}

// Turns a kind into a view: 0 gives the help text, 1 to 3 ask the table for a cell, a top entry or
// a left entry. The result may be null, so the caller has to cope with having no view.
QLRMainWindowDisplay* QLRMainWindowCompteAnalysisDisplay::MakeSubDisplay(std::int16_t mode,
                                                                         CPContainerView* container) {
    // Indexed by mode, so the order matters: mode 2 sends kShowTopEntry. The first slot only fills
    // the place of mode 0, which never reaches the table.
    static constexpr std::int32_t kShowCommands[] = {0, table_command::kShowCell, table_command::kShowTopEntry,
                                                     table_command::kShowLeftEntry};
    // Cleared before the table is asked, so a message left by an earlier request can't be shown
    // for this one.
    mMessage = CPPString();
    QLRMainWindowDisplay* made = nullptr;
    if (mode >= 1 && mode <= 3)
        made = MakeFromTable(container, kShowCommands[mode]);
    if (made != nullptr)
        return made;
    if (mode == 0)
        return MakeMessage(container, MacRomanText(kAnalysisHelp).GetPtr());
    // A module's message in place of what it could not give (the filters' sums).
    if (mSpec.filters)
        return MakeMessage(container, mMessage.Length() > 0 ? mMessage.GetPtr() : MacRomanText(kAnalysisHelp).GetPtr());
    // Outside the filters, a request that produced nothing has no text to replace it.
    return nullptr;
}

// ProcessCommand returns no view, so the result comes back through members: mMaking tells
// ShowDetail and ShowGraph where to build, and they leave what they built in mMade. This works
// only if the table calls them before ProcessCommand returns.
QLRMainWindowDisplay* QLRMainWindowCompteAnalysisDisplay::MakeFromTable(CPContainerView* container,
                                                                         std::int32_t command) {
    if (mTableView == nullptr)
        return nullptr;
    mMaking = container;
    mMade = nullptr;
    mTableView->ProcessCommand(command);
    // The view is copied out and both members are reset, so the caller holds the result and a
    // later callback outside a request finds mMaking null and builds nothing.
    QLRMainWindowDisplay* made = mMade;
    mMaking = nullptr;
    mMade = nullptr;
    return made;
}

// Same exchange as MakeFromTable, but for a cell given by its top and left positions instead of
// the current selection.
QLRMainWindowDisplay* QLRMainWindowCompteAnalysisDisplay::MakeFromTableCell(CPContainerView* container,
                                                                             std::int16_t top, std::int16_t left) {
    if (mTableView == nullptr)
        return nullptr;
    mMaking = container;
    mMade = nullptr;
    mTableView->OpenCell(top, left, 0, false);
    QLRMainWindowDisplay* made = mMade;
    mMaking = nullptr;
    mMade = nullptr;
    return made;
}

QLRMainWindowDisplay* QLRMainWindowCompteAnalysisDisplay::MakeMessage(CPContainerView* container,
                                                                      ConstStringPtr text) {
    return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, text, kHelpTypeSize,
                                              kHelpReferenceWidth);
}

// Takes over the filter: it is either handed on to the new detail view or deleted here, so the
// calling table must not use it after a refusal.
void QLRMainWindowCompteAnalysisDisplay::ShowDetail(QLRMainWindowTableView&, QLRDetailFilter* filter) {
    auto* compteFilter = dynamic_cast<QLRCompteDetailFilter*>(filter);
    // Refuses when no request is running, when the filter is not an account filter or when there
    // is no module. A null filter also ends here, and deleting null does nothing.
    if (mMaking == nullptr || compteFilter == nullptr || mModule == nullptr) {
        delete filter;
        return;
    }
    mMade = new QLRMainWindowDetailSubDisplay(mOwner, mItemId, mMaking, mModule, compteFilter->GetCompte(), filter,
                                              mModule->GetDevise());
    CPMenuBar* bar = GetMenuBar();
    // The menu is added only when the lower part is visible and the slot is empty, so repeated
    // details don't pile up menus. The same number serves as definition and as menu id.
    if (bar != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kAnalysisInsertBefore));
}

// The graph counterpart of ShowDetail. It owns nothing on entry, so a refusal simply returns, and
// it shares the single menu slot with the detail view.
void QLRMainWindowCompteAnalysisDisplay::ShowGraph(QLRMainWindowTableView& view, bool, std::uint8_t,
                                                   ConstStringPtr title) {
    if (mMaking == nullptr || mModule == nullptr)
        return;
    mMade = new QLRMainWindowGraphSubDisplay(mOwner, mItemId, mMaking, mModule, mModule->GetGroup(), view, title);
    CPMenuBar* bar = GetMenuBar();
    if (bar != nullptr && IsSubViewShown() && GetSubDisplayMenu() == 0)
        SetSubDisplayMenu(bar->InsertMenuFromDefinition(kGraphMenu, kGraphMenu, kAnalysisInsertBefore));
}

// ---- List editing ----

void QLRMainWindowCompteAnalysisDisplay::ShowListPane(std::int16_t displayId) {
    // Goes from this account to its id, then to its item in the window, and shows the given
    // display there. The window is copied to a local because the object, and mOwner with it, may
    // be gone after the selection changes.
    QLRMainWindow* window = mOwner;
    QLRUserPreferences* group = window != nullptr ? window->GetUserPreferences() : nullptr;
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    // The order of the tests matters: group is null whenever window is, so by the time window is
    // used in the last test it is known to exist. A displayId of 0 means there is no pane to go
    // to.
    if (displayId == 0 || group == nullptr || !group->GetCompteIdOf(mCompte, compteId) ||
        !window->GetCompteItemId(compteId, itemId))
        return;
    // This pane may go with the change of pane: only locals from here on.
    window->SelectItem(itemId, false, true);
    window->ShowDisplay(displayId, false);
}

// ---- Preferences and state ----

void QLRMainWindowCompteAnalysisDisplay::ApplyDisplayPrefs() {
    // Reads the split preferences under the module's id, the same key SaveDisplayState writes to,
    // so panes sharing a module id also share their divider setting.
    analysis_pane::ApplySplitPrefs(mCompte->GetModuleDisplayPrefsSet(), mSpec.moduleId, GetSplitView(), kLeastDivider);
}

// For a pane shown without a saved state: the divider comes from the preferences, and any old
// selection is dropped before the pane is told of the period.
void QLRMainWindowCompteAnalysisDisplay::RestoreLayout() {
    ApplyDisplayPrefs();
    if (mTableView != nullptr && mTableView->GetSelection() != nullptr)
        mTableView->GetSelection()->Clear();
    ModulePeriodChanged();
}

// Differs from RestoreLayout only in the table, which gets back its saved state instead of an
// empty selection. The period notice again comes last, once the table is in place.
void QLRMainWindowCompteAnalysisDisplay::RestoreDisplayState(QLRDisplayState& state) {
    ApplyDisplayPrefs();
    if (mTableView != nullptr)
        table_display_state::Restore(*mTableView, state);
    ModulePeriodChanged();
}

// Saves to two places: the divider goes into the account's preferences and so is shared, while the
// table's state goes into the returned object, which the caller owns and can give to
// RestoreDisplayState.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteAnalysisDisplay::SaveDisplayState() {
    analysis_pane::WriteDisplayPrefs(mCompte->GetModuleDisplayPrefsSet(), mSpec.moduleId,
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    auto state = std::make_unique<QLRDisplayState>();
    if (mTableView != nullptr)
        table_display_state::Save(*mTableView, *state);
    return state;
}

// ---- Filters ----

QLRMainWindowCompteFiltresDisplay::QLRMainWindowCompteFiltresDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container, QLRCompte& compte,
                                                                     std::int16_t sheet)
    : QLRMainWindowCompteAnalysisDisplay_T<QLRCompteFiltres>(
          owner, itemId, displayId, container, compte,
          QLRAnalysisPaneSpec{QLRCompteFiltres::kModuleID, 2600, 2601, 1, 0, 0, true}, true),
      mStartSheet(sheet) {}

// The pane is opened before a sheet is chosen, since SelectSheet rebuilds the lower part and works
// on the module. With sheet 0, whatever OpenPane set up is left alone.
void QLRMainWindowCompteFiltresDisplay::OpenOnSheet() {
    OpenPane();
    if (mStartSheet != 0)
        SelectSheet(mStartSheet);
}

void QLRMainWindowCompteFiltresDisplay::SelectSheet(std::int16_t id) {
    // The lower part goes back to the help text first, because a detail or graph there was made
    // from the sheet being left.
    RebuildSubDisplay(0, true);
    QLRCompteFiltres::SelectSheet(id);
    TableViewChanged();
    // Works out the window entry for the current sheet, the reverse of FilterSheetForDisplay.
    // Positions count from 1, so the third sheet gives kDisplayID + 3. With no current sheet, or
    // one not in the list, the entry stays kDisplayID itself.
    std::int64_t entry = kDisplayID;
    // Asked again from the module instead of using id, so the entry reflects the sheet that is
    // really current after the change.
    const std::int16_t current = GetCurrentSheet();
    if (current != 0) {
        const std::int32_t position = GetSheets().IndexOf(current);
        if (position > 0)
            entry = kDisplayID + position;
    }
    if (mOwner != nullptr)
        mOwner->RefreshItemEntries(kDisplayID, entry);
}

// Listeners are told of the new status first, then the lower part is matched to the selection in
// the changed table.
void QLRMainWindowCompteFiltresDisplay::TableViewChanged() {
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
    FollowSelection();
}

// Maps a display id to a sheet id by position: kDisplayID + 2 gives the second sheet. It returns 0
// for kDisplayID itself, for a position past the end, such as 4 among 3 sheets, and when the
// account has no filter sets.
std::int16_t FilterSheetForDisplay(QLRCompte& compte, std::int16_t displayId) {
    CPResourceSet* sheets = compte.GetFiltersSetsSet();
    const std::int32_t position = displayId - QLRMainWindowCompteFiltresDisplay::kDisplayID;
    if (sheets == nullptr || position <= 0 || position > sheets->CountResources())
        return 0;
    return sheets->GetIDAt(position, true);
}

// ---- Registration ----

namespace {

// Makes a builder for panes whose arguments are known at registration. The spec and arguments are
// captured by copy because the builder runs after this function has returned, so nothing tied to a
// particular document can be passed this way.
template <typename Pane, typename... Args>
QLRDisplayBuilder AnalysisBuilder(QLRAnalysisPaneSpec spec, Args... args) {
    return [spec, args...](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                           CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        // These panes keep a reference to the account, so without one there is nothing to build
        // and the window gets null.
        if (document.compte == nullptr)
            return nullptr;
        auto* pane = new Pane(&window, itemId, displayId, &container, *document.compte, spec, args...);
        pane->OpenPane();
        return static_cast<QLRMainWindowDisplay*>(pane);
    };
}

}  // namespace

void RegisterCompteAnalysisDisplays(QLRDisplayRegistry& registry) {
    // Shorthand for the specs that differ only in module and target.
    const auto bilan = [](std::int16_t moduleId, std::int16_t target) {
        return QLRAnalysisPaneSpec{moduleId, 2500, 2501, 2, target, 0, false};
    };
    // Registered with its own builder because the constructor also needs the account's categories
    // set, which is known only once a document is given. A missing set refuses the pane, as the
    // pointer is dereferenced below.
    registry.Register(2101, [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                               CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        if (document.compte == nullptr || document.compte->GetCategoriesSet() == nullptr)
            return nullptr;
        auto* pane = new QLRMainWindowCompteBilanDisplay(&window, itemId, displayId, &container, *document.compte,
                                                         QLRAnalysisPaneSpec{QLRCompteBilan::kModuleID, 2500, 2501, 2,
                                                                             2902, 0, false},
                                                         std::uint8_t{0}, *document.compte->GetCategoriesSet(), true);
        pane->OpenPane();
        return static_cast<QLRMainWindowDisplay*>(pane);
    });
    // Income 2102, expenses 2103, savings 2104.
    static constexpr std::uint8_t kSubKinds[] = {2, 1, 3};
    // The table above is read in step with the ids: i = 0 registers 2102 with kind 2, i = 1
    // registers 2103 with kind 1, and i = 2 registers 2104 with kind 3.
    for (std::int16_t i = 0; i < 3; ++i)
        registry.Register(static_cast<std::int16_t>(2102 + i),
                          AnalysisBuilder<QLRMainWindowCompteSubBilanDisplay>(bilan(QLRCompteBilan::kModuleID, 2902),
                                                                               kSubKinds[i], true));
    registry.Register(2105, AnalysisBuilder<QLRMainWindowCompteBilanAffectationsDisplay>(
                                bilan(QLRCompteAffectations::kModuleID, 2903), true));
    registry.Register(2106, AnalysisBuilder<QLRMainWindowCompteBilanCroiseDisplay>(
                                QLRAnalysisPaneSpec{QLRCompteBilanCroise::kModuleID, 3000, 3001, 2, 2902, 2903, false},
                                true));
    // One builder serves the whole range of ids, and the sheet is looked up when the pane is
    // built, so it follows the sheets the account has at that moment.
    registry.RegisterRange(QLRMainWindowCompteFiltresDisplay::kDisplayID,
                           QLRMainWindowCompteFiltresDisplay::kLastDisplayID,
                           [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                              CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                               if (document.compte == nullptr || document.compte->GetFiltersSetsSet() == nullptr)
                                   return nullptr;
                               // An id without a matching sheet gives 0 here, and OpenOnSheet then
                               // opens the pane without selecting one.
                               auto* pane = new QLRMainWindowCompteFiltresDisplay(
                                   &window, itemId, displayId, &container, *document.compte,
                                   FilterSheetForDisplay(*document.compte, displayId));
                               pane->OpenOnSheet();
                               return static_cast<QLRMainWindowDisplay*>(pane);
                           });
}
