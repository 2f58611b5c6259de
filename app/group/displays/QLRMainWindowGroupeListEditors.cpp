/*
 * Runs the group's editable lists (currencies, payment modes, categories, VAT rates and others)
 * through one display driven by a QLRGroupeListMember record. The record holds what differs
 * between lists: ids, tool tips, menu title, help, and the function that makes the filter for a
 * detail pane. BuildDisplay lays out the panes, binds the provider and opens the list. Selection
 * changes then go through FollowSelection, and MakeSubDisplay builds the detail or the help from
 * mShownRecord. Activate and Deactivate install and remove the menus, while SaveDisplayState and
 * ApplySplit keep the divider's place in the group's preferences.
 */
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"

#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/business/cases/QLRUserAffaireFilters.h"
#include "app/business/vat/QLRUserTauxTVAFilters.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/QLRUserDataViewer.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::int32_t kListEditorEditMenu = 2;
constexpr std::int32_t kListEditorStandardEdit = 130;
constexpr std::int32_t kListEditorInsertBefore = 3;
constexpr std::int16_t kListEditorToolbarHeight = 34;
constexpr std::int16_t kListEditorButtonWidth = 50;
constexpr std::int16_t kListEditorButtonHeight = 26;
constexpr std::int16_t kListEditorButtonTop = 3;
constexpr std::int16_t kListEditorPushWidth = 120;
constexpr std::uint32_t kListEditorCornerID = 4;
constexpr std::uint32_t kListEditorCounterID = 6;
constexpr std::int16_t kListEditorCounterHeight = 16;
constexpr std::uint16_t kListEditorHelpSize = 30;
constexpr std::int16_t kListEditorHelpWidth = 1024;

constexpr const char* kRecordHelp = "Cliquez sur une ligne pour voir les opérations associées.";
// The \r characters break the message into lines, and the adjacent literals are joined into one
// string by the compiler.
constexpr const char* kPostesHelp =
    "Cliquez sur une ligne pour voir les opérations associées.\rDouble cliquez dans la colonne Catégories pour "
    "modifier\rla liste des catégories associées à un poste.";

// Shared by the budget item, VAT rate and accounting family filters, so that these three gather
// operations on the same terms.
constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;

// The filter functions share one signature so that a member record can point to one of them.
// MakeSubDisplay calls it with the id of the shown record and passes the new filter on to the
// detail display.
QLRDetailFilter* CategorieFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserCategorieDetailFilter(group, id);
}

QLRDetailFilter* PosteFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserPosteDetailFilter(group, false, kEveryStatus, kBothSides, kWithVAT, id);
}

// Every status, both sides, amounts with VAT.
QLRDetailFilter* TauxTVAFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserTauxTVADetailFilter(group, false, kEveryStatus, kBothSides, kWithVAT, id);
}

QLRDetailFilter* FamilleFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserFamilleDetailFilter(group, false, kEveryStatus, kBothSides, kWithVAT, id);
}

QLRDetailFilter* AffectationFilter(QLRUserPreferences& group, std::int16_t id) {
    return NewUserAffectationDetail(group, id);
}

// Every status, both sides, amounts with VAT.
QLRDetailFilter* AffaireFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserAffaireDetailFilter(group, QLRAffaireDetailOptions{}, id);
}

}  // namespace

// ---- The members ----

namespace qlr_groupe_list {

// 'MODD' record, set menu, "Édition", the three tool tips, sort, the extra button, toolbar, list
// and default-columns ids, help, detail filter, exactly one row.
const QLRGroupeListMember kDevises{
    0, "Devises", 9201, "Ajouter une nouvelle devise", "Supprimer une devise", "Modifier une devise", true,
    "vtb_update_devises.tiff", "Mettre à jour le cours des devises", 2021, 1, 2, 6, nullptr, nullptr, false};
const QLRGroupeListMember kModes{
    0, "Modes", 9201, "Ajouter un nouveau mode de paiement", "Supprimer un mode de paiement",
    "Modifier un mode de paiement", true, nullptr, nullptr, 0, 21, 22, 5, nullptr, nullptr, false};
// The null title makes Activate stop before inserting a menu, and the null tips and image leave
// the toolbar without the icon buttons on its left.
const QLRGroupeListMember kColors{0,       nullptr, 9201, nullptr, nullptr, nullptr, false,   nullptr,
                                  nullptr, 0,       1,    2,       4,       nullptr, nullptr, false};
// Three display ids use this record, so they share the divider position kept under 1036.
const QLRGroupeListMember kCategories{
    1036, "Catégories", 9201, "Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie",
    true, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &CategorieFilter, false};
// Has no alphabetical sort button, and uses its own \"Édition\" definition, 9202, instead of the
// 9201 of most lists here.
const QLRGroupeListMember kPostes{
    1055, "Postes", 9202, "Ajouter un nouveau poste budgétaire", "Supprimer un poste budgétaire",
    "Modifier un poste budgétaire", false, nullptr, nullptr, 0, 1, 2, 5, kPostesHelp, &PosteFilter, false};
const QLRGroupeListMember kAffectations{
    1038, "Affectations", 9201, "Ajouter une nouvelle affectation", "Supprimer une affectation",
    "Modifier une affectation", true, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &AffectationFilter, false};
// The final true asks for exactly one selected line: with several selected, FollowedRecord returns
// 0 instead of the first one's record.
const QLRGroupeListMember kAffaires{
    1037, "Affaires", 9201, "Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire", true,
    nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &AffaireFilter, true};
// Uses the texts and the filter of the categories, but its own preferences number keeps its
// divider apart from theirs, and it wants a single selected line.
const QLRGroupeListMember kRecettes{
    1046, "Recettes", 9201, "Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie",
    true, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &CategorieFilter, true};
const QLRGroupeListMember kDepenses{
    1047, "Dépenses", 9201, "Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie",
    true, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &CategorieFilter, true};

const QLRGroupeListMember kTauxTVA{
    1070, "Taux de TVA", 9201, "Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA", "Modifier un taux de TVA",
    true, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &TauxTVAFilter, false, 2, false};
const QLRGroupeListMember kFamilles{
    1076, "Familles", 9203, "Ajouter une nouvelle famille comptable", "Supprimer une famille comptable",
    "Modifier une famille comptable", false, nullptr, nullptr, 0, 21, 22, 5, kRecordHelp, &FamilleFilter, false, 1,
    false};

// The list alone; its toolbar, list and corner straight in the display's container.
const QLRGroupeListMember kDeclarationsTVA{
    1077, "Declaration de TVA", 9201, "Ajouter une déclaration de TVA", "Supprimer une déclaration de TVA",
    "Modifier une déclaration de TVA", true, nullptr, nullptr, 0, 21, 22, 5, nullptr, nullptr, false};

}  // namespace qlr_groupe_list

// ---- The family's display ----

QLRMainWindowGroupeListEditor::QLRMainWindowGroupeListEditor(QLRMainWindow* owner, std::int16_t itemId,
                                                             std::int16_t displayId, CPContainerView* container,
                                                             QLRUserPreferences& group,
                                                             CPCommandHandler* moduleHandler, QLRUserDataViewer& list,
                                                             const QLRGroupeListMember& member)
    : QLRMainWindowGroupeListeDisplay(owner, itemId, displayId, container, group, moduleHandler,
                                      member.prefsNumber),
      mList(list),
      mMember(member) {}

QLRMainWindowGroupeListEditor::~QLRMainWindowGroupeListEditor() {
    // Both refs are tested because a member without a menu title, such as kColors, leaves
    // mSetMenuRef at 0 while the group's menu may still be installed.
    if (mSetMenuRef != 0 || GetGroupeMenuRef() != 0)
        Deactivate();
}

CPResourceSet* QLRMainWindowGroupeListEditor::GetSet() const {
    // The cast gives null when there is no provider or when the provider has no resource set to
    // offer, so callers must test the result.
    auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(mList.GetDataProvider());
    return provider != nullptr ? provider->GetResourceSet() : nullptr;
}

// The order matters here: the panes come first, then the provider, the toolbar, and last the
// opening of the list. The list view is made by the caller's function, so that a member can supply
// its own view class.
void QLRMainWindowGroupeListEditor::BuildDisplay(ListViewMaker makeListView) {
    CPContainerView* upper = mContainer;
    // With a detail, the toolbar and the list go into the upper part of the split view; mContainer
    // still stands for the whole area.
    if (HasDetail())
        MakeSplitView(upper);
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const auto width = static_cast<std::int16_t>(bounds.right - bounds.left);
    const auto height = static_cast<std::int16_t>(bounds.bottom - bounds.top);
    auto* toolbar = new CPViewToolbarView(nullptr, upper, mMember.toolbarId, 0, 0, width, kListEditorToolbarHeight,
                                          pane_resize::kWidth, 0);
    SetToolbar(toolbar);
    // The table draws its own column titles: the header view keeps no room and serves printing.
    mHeaderView = new CPDataViewerHeaderView(&mList, nullptr, upper, mMember.listId + 1,
                                             PaneRect{kListEditorToolbarHeight, 0, kListEditorToolbarHeight, width},
                                             pane_resize::kWidth);
    // PaneRect reads top, left, bottom, right. In a pane 500 high the list runs from 34 to 500,
    // right under the toolbar, while the header view above has 34 as both top and bottom and so no
    // height.
    mListView = makeListView(mList, upper, mMember.listId, PaneRect{kListEditorToolbarHeight, 0, height, width});
    SetListPanes(mListView, mHeaderView, nullptr);
    mDisplayView = new CPDataViewerDisplayView(&mList, kListEditorCornerID);
    if (HasDetail()) {
        PaneRect whole;
        mContainer->GetContentBounds(whole);
        // A first position, which ApplySplit may replace later with the kept one. With listThirds
        // at 2 and a container 600 high, the divider goes to 2 * 600 / 3 = 400.
        if (QLRMainWindowSplitView* split = GetSplitView())
            split->SetDividerPosition(1, static_cast<std::int16_t>(mMember.listThirds * (whole.bottom - whole.top) / 3));
    } else if (CPContainerView* bar = mOwner != nullptr && mMember.counter ? mOwner->GetRightBottomView() : nullptr) {
        // The counter sits in the main window's bottom bar, outside this display's container, and
        // is made just for a list without a detail whose record asks for it. Without an owner
        // there is no bar and no counter.
        mBottomView = new CPDataViewerBottomView(&mList, nullptr, bar, kListEditorCounterID, 0, 0, -1,
                                                 kListEditorCounterHeight, pane_resize::kWidth);
    }
    // The provider before the window, so that the main window keeps its title.
    BindList();
    // Needs mListView, which the default columns button takes as its target.
    BuildToolbar(toolbar);
    if (CPDataViewerHeader* header = mList.GetHeader())
        header->Refresh();
    CPWindow* window = GetOwnerWindow();
    mList.SetWindow(window);
    mList.Open(window);
    // The table lays out its columns on its first resize; a list without a split view gets none
    // before its kept lines are selected again.
    if (CPDataViewerHeader* header = mList.GetHeader())
        header->ResetColumns();
    // Starts on the help, since no record has been followed yet.
    if (HasDetail())
        RebuildSubDisplay(kHelpMode, true);
}

void QLRMainWindowGroupeListEditor::CloseDisplay() {
    // The bottom view lives in the main window's bar, so it has to be removed explicitly when the
    // display closes.
    DeletePane(mBottomView);
    // This view was created without a parent pane, so it is deleted directly.
    delete mDisplayView;
    mDisplayView = nullptr;
    DeleteListPanes();
    // FirstSelectedRecord and FollowedRecord test mListView, so a selection asked for after
    // closing finds null instead of a deleted view.
    mListView = nullptr;
    mHeaderView = nullptr;
}

// ---- Toolbar ----

void QLRMainWindowGroupeListEditor::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    struct Button {
        const char* image;
        const char* toolTip;
        std::int32_t command;
    };
    // A null image marks a button the member does not have, and the loop below skips it. Add,
    // delete and edit depend on their tool tips, sorting on its flag, and the extra button on its
    // own image.
    const Button left[] = {
        {mMember.addTip != nullptr ? "vtb_add.tiff" : nullptr, mMember.addTip, data_viewer_command::kNew},
        {mMember.deleteTip != nullptr ? "vtb_delete.tiff" : nullptr, mMember.deleteTip, data_viewer_command::kDelete},
        {mMember.modifyTip != nullptr ? "vtb_edit.tiff" : nullptr, mMember.modifyTip, data_viewer_command::kEdit},
        {mMember.sortButton ? "vtb_sort_alpha.tiff" : nullptr, "Trier par ordre alphabétique",
         data_viewer_command::kSortAlphabetically},
        {mMember.extraImage, mMember.extraTip, mMember.extraCommand},
    };
    // target receives the button's command, and follows is the broadcaster whose messages make the
    // button ask for its state again.
    const auto add = [&](const Button& button, std::uint32_t id, CPCommandHandler* target, CPBroadcaster* follows,
                         std::uint8_t side) {
        auto* made = new CPImageButton(MacRomanText(button.image).GetPtr(), MacRomanText(button.toolTip).GetPtr(),
                                       target, follows, button.command, nullptr, toolbar, id, 0, kListEditorButtonTop,
                                       kListEditorButtonWidth, kListEditorButtonHeight, 0, 0, nullptr);
        toolbar->AddButton(made, side);
    };
    // The display first, for the group's go-to commands (2021), then the list; the list's
    // broadcasts say when to ask again.
    std::uint32_t id = 1;
    // Ids go up just for buttons really made: kModes gets 1 to 4, and kDevises 1 to 5 with its
    // update button. The default columns ids, 5 and 6 for these two, come right after.
    for (const Button& button : left)
        if (button.image != nullptr)
            add(button, id++, this, &mList, view_toolbar_kind::kLeft);
    // A titled push button, for members that have one, takes the next free id and the wider width.
    if (mMember.pushTitle != nullptr)
        toolbar->AddButton(new CPButton(this, &mList, mMember.pushCommand, nullptr, toolbar, id++, 0,
                                        kListEditorButtonTop, kListEditorPushWidth, kListEditorButtonHeight, 0, 0,
                                        MacRomanText(mMember.pushTitle).GetPtr()),
                           view_toolbar_kind::kLeft);
    // The command goes straight to the list view, which owns the columns, and the button follows
    // no broadcaster.
    add(Button{"vtb_list_default_columns.tiff", "Présentation d'origine", list_command::kRestoreDefaultColumns},
        mMember.defaultColumnsId, mListView, nullptr, view_toolbar_kind::kRight);
}

// ---- Menus ----

void QLRMainWindowGroupeListEditor::Activate() {
    // The base goes first because it rebuilds the display menus; a menu inserted before it would
    // be lost.
    QLRMainWindowGroupeDisplay::Activate();
    // The menu bar was emptied of the display menus, the set's among them.
    mSetMenuRef = 0;
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    // The edit menu is found by its id and reloaded in place with the list's own commands.
    // Deactivate must load the standard definition again, or they would stay for the next display.
    if (std::int32_t edit = 0; bar->GetMenuRef(kListEditorEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, mMember.editDefinition);
    if (mMember.menuTitle == nullptr)
        return;
    // The same menu definition serves all the titled lists, hence the title set afterwards. A ref
    // of 0 means that nothing was inserted.
    mSetMenuRef = bar->InsertMenuFromDefinition(kSetMenu, kSetMenu, kListEditorInsertBefore);
    if (mSetMenuRef != 0)
        bar->SetMenuTitle(mSetMenuRef, MacRomanText(mMember.menuTitle).GetPtr());
}

void QLRMainWindowGroupeListEditor::Deactivate() {
    // Undoes Activate in reverse: this class's edit menu and set menu first, then the base's
    // menus.
    if (CPMenuBar* bar = GetMenuBar()) {
        if (std::int32_t edit = 0; bar->GetMenuRef(kListEditorEditMenu, edit))
            bar->ReloadMenuFromDefinition(edit, kListEditorStandardEdit);
        if (mSetMenuRef != 0)
            bar->RemoveMenu(mSetMenuRef);
    }
    // Cleared even when there is no menu bar, so that the destructor does not take the menu for
    // still installed.
    mSetMenuRef = 0;
    QLRMainWindowGroupeDisplay::Deactivate();
}

// ---- Lower pane ----

std::int16_t QLRMainWindowGroupeListEditor::FirstSelectedRecord() {
    CPResourceSet* set = GetSet();
    std::int32_t line = 0;
    // Returns 0, which stands for no record throughout this display, when the list or its set is
    // absent or no line is selected.
    if (mListView == nullptr || set == nullptr || !mListView->GetFirstSelectedLine(line))
        return 0;
    return analysis_pane::ListRecordOnLine(mList, *set, line);
}

std::int16_t QLRMainWindowGroupeListEditor::FollowedRecord() {
    // With three lines selected, kAffaires gets 0 here, while kCategories goes on to the record of
    // the first selected line.
    if (mMember.exactlyOne && mListView != nullptr && !mListView->HasSingleSelection())
        return 0;
    return FirstSelectedRecord();
}

void QLRMainWindowGroupeListEditor::FollowSelection() {
    // The helper receives the record wanted and mShownRecord, the one MakeSubDisplay builds from.
    // A list without a lower pane has nothing to follow.
    if (HasDetail())
        analysis_pane::FollowListRecord(*this, FollowedRecord(), mShownRecord);
}

std::vector<std::int16_t> QLRMainWindowGroupeListEditor::ShownRecordMembers() {
    std::vector<std::int16_t> members;
    CPResourceSet* set = GetSet();
    if (set == nullptr || mShownRecord == 0)
        return members;
    // Sub-items are numbered from 1, so the loop includes count. The result is empty when no
    // record is shown, which lets callers compare lists without a special case.
    const std::int32_t count = set->CountSubItems(mShownRecord);
    for (std::int32_t n = 1; n <= count; ++n)
        members.push_back(set->GetSubItemAt(mShownRecord, n));
    return members;
}

// The caller must take before from ShownRecordMembers ahead of the change. The comparison includes
// order, so {12, 15} becoming {15, 12} also rebuilds the detail, while an unchanged list leaves it
// alone.
void QLRMainWindowGroupeListEditor::FollowChosenMembers(const std::vector<std::int16_t>& before) {
    // The detail gathered the operations of the categories it was made with.
    if (HasDetail() && mShownRecord != 0 && GetSubDisplayMode() == kDetailMode && ShownRecordMembers() != before)
        RebuildSubDisplay(kDetailMode, false);
}

void QLRMainWindowGroupeListEditor::RebuildSubDisplay(std::int16_t mode, bool animate) {
    // Counts the rebuilds that pass through this override, the help included.
    ++mRebuilds;
    QLRMainWindowGroupeListeDisplay::RebuildSubDisplay(mode, animate);
}

QLRMainWindowDisplay* QLRMainWindowGroupeListEditor::MakeSubDisplay(std::int16_t mode, CPContainerView* container) {
    // A detail needs the right mode, a shown record and a filter function; if one is missing the
    // pane shows the member's help, or the general text when the member has none.
    if (mode != kDetailMode || mShownRecord == 0 || mMember.makeFilter == nullptr) {
        const char* help = mMember.help != nullptr ? mMember.help : kRecordHelp;
        return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, MacRomanText(help).GetPtr(),
                                                  kListEditorHelpSize, kListEditorHelpWidth);
    }
    QLRUserPreferences& group = GetGroup();
    // The detail gathers the operations of the open accounts: every account of the group is,
    // hidden when it was closed.
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        group.TakeCompte(position);
    // Made once the accounts are open, and given its balance setting before the detail display
    // receives it.
    QLRDetailFilter* filter = mMember.makeFilter(group, mShownRecord);
    filter->SetShowBalance(mMember.showBalance);
    return new QLRMainWindowDetailSubDisplay(mOwner, mItemId, container, GetModuleHandler(), group, filter);
}

// ---- Layout and state ----

void QLRMainWindowGroupeListEditor::ApplySplit() {
    // The preferences number is the key under which the divider was kept, and kLeastDivider is
    // passed along as the limit for its position.
    if (HasDetail())
        analysis_pane::ApplySplitPrefs(GetGroup().GetModuleDisplayPrefsSet(), mMember.prefsNumber, GetSplitView(),
                                       kLeastDivider);
}

void QLRMainWindowGroupeListEditor::RestoreLayout() {
    ApplySplit();
}

void QLRMainWindowGroupeListEditor::RestoreDisplayState(QLRDisplayState& state) {
    // The divider is placed first, so that the list already has its final height when RestoreList
    // puts its state back.
    ApplySplit();
    RestoreList(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeListEditor::SaveDisplayState() {
    // The divider goes into the group's preferences under the member's number, while the list's
    // own state travels in the object returned by the base. RestoreLayout can therefore place the
    // divider without any saved state.
    if (HasDetail())
        analysis_pane::WriteDisplayPrefs(GetGroup().GetModuleDisplayPrefsSet(), mMember.prefsNumber,
                                         analysis_pane::SplitPrefsOf(GetSplitView()));
    return QLRMainWindowGroupeListeDisplay::SaveDisplayState();
}

// ---- The currency list's view ----

QLRUserDevisesListView::QLRUserDevisesListView(QLRUserPreferences* group, CPDataViewer* viewer,
                                               CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                               std::int32_t left, std::int32_t top, std::int32_t width,
                                               std::int32_t height, std::uint32_t resizeFlags)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, resizeFlags) {
    // A null group is accepted and gives a list without alternating rows.
    SetAlternatingRows(group != nullptr && group->GetLinesListing());
}

// ---- Registration ----

void RegisterGroupeListEditors(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_list;
    RegisterGroupMember<QLRMainWindowGroupeDevisesDisplay>(registry, 1902, 1902, kDevises);
    // The two numbers are the first and last id of a range, equal here because each entry stands
    // alone. Categories are registered under 1903, 3101 and 3112 with one class and one record, so
    // a change to kCategories affects all three; kPostes likewise serves 1905 and 3113.
    RegisterGroupMember<QLRMainWindowGroupeCategoriesDisplay>(registry, 1903, 1903, kCategories);
    RegisterGroupMember<QLRMainWindowGroupeCategoriesDisplay>(registry, 3101, 3101, kCategories);
    RegisterGroupMember<QLRMainWindowGroupeCategoriesDisplay>(registry, 3112, 3112, kCategories);
    RegisterGroupMember<QLRMainWindowGroupePostesDisplay>(registry, 1905, 1905, kPostes);
    RegisterGroupMember<QLRMainWindowGroupePostesDisplay>(registry, 3113, 3113, kPostes);
    RegisterGroupMember<QLRMainWindowGroupeModesDisplay>(registry, 1907, 1907, kModes);
    RegisterGroupMember<QLRMainWindowGroupeColorsDisplay>(registry, 1908, 1908, kColors);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsDisplay>(registry, 3071, 3071, kAffectations);
    RegisterGroupMember<QLRMainWindowGroupeAffairesDisplay>(registry, 3061, 3061, kAffaires);
    RegisterGroupMember<QLRMainWindowGroupeRecettesDisplay>(registry, 3081, 3081, kRecettes);
    RegisterGroupMember<QLRMainWindowGroupeDepensesDisplay>(registry, 3091, 3091, kDepenses);
    RegisterGroupMember<QLRMainWindowGroupeTauxTVADisplay>(registry, 3001, 3001, kTauxTVA);
    RegisterGroupMember<QLRMainWindowGroupeFamillesDisplay>(registry, 1906, 1906, kFamilles);
    RegisterGroupMember<QLRMainWindowGroupeDeclarationsTVADisplay>(registry, 3124, 3124, kDeclarationsTVA);
}
