/*
 * Builds the account panes that list one kind of record each, such as categories, cheque books or
 * payment modes. A constant member record describes each pane: its ids, resource set, tool tips,
 * and how a row is filtered and coloured. One shared class turns that description into a toolbar,
 * a table and, for some panes, a lower part that shows the operations of the selected record.
 * BuildPane makes the views, then Activate installs the menus; a change of selection goes through
 * FollowSelection, and RebuildSubDisplay then has MakeSubDisplay choose a detail or a help
 * message. The reference of the pane's own menu gates the detail menu, which goes in only after
 * it. Registration at the end ties each display id to a builder.
 */
#include "app/account/displays/QLRMainWindowCompteListPanes.h"

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"
#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"
#include "framework/views/CPWindow.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

namespace {

// Both the pane's own menu and the detail menu are inserted with this position.
constexpr std::int32_t kListPaneInsertBefore = 3;
constexpr std::int32_t kListPaneEditMenu = 2;
// Deactivate reloads the "Édition" menu from this definition, undoing the pane's own version
// loaded by Activate.
constexpr std::int32_t kListPaneStandardEdit = 130;
constexpr std::int16_t kListButtonWidth = 50;
constexpr std::int16_t kListButtonHeight = 26;
constexpr std::int16_t kListButtonTop = 3;
constexpr std::uint32_t kListPaneFills = pane_resize::kWidth | pane_resize::kHeight;
// Must stay distinct from the member's ids: a pane uses toolbarId, listId and listId + 1, thus 1,
// 2, 3 or 21, 22, 23.
constexpr std::uint32_t kListDisplayViewID = 4;
constexpr std::uint32_t kListBottomViewID = 6;
constexpr std::int16_t kListBottomHeight = 16;
constexpr std::uint16_t kListHelpSize = 30;
constexpr std::int16_t kListHelpWidth = 1024;
// Colour ids of the group's colours lie below this.
constexpr std::uint16_t kGroupColorCount = 32;
// Shown in the lower part whenever no single record can be detailed, so also when several lines
// are selected.
constexpr const char* kListPaneHelp = "Cliquez sur une ligne pour voir les opérations associées.";

constexpr std::uint16_t kEveryStatus = 7;
constexpr std::uint8_t kBothSides = 2;
constexpr std::uint8_t kWithVAT = 2;

// ---- Detail filters of a record ----

template <typename Filter>
QLRDetailFilter* PlainRecordFilter(QLRCompte& compte, std::int16_t id) {
    // The caller receives ownership of the new filter; MakeSubDisplay hands it straight on to the
    // detail display.
    return new Filter(compte, id);
}

// Gives a filter whose constructor wants more arguments the plain (account, id) signature that the
// member's makeFilter pointer requires.
QLRDetailFilter* AffectationFilter(QLRCompte& compte, std::int16_t id) {
    return new QLRCompteAffectationDetailFilter(compte, false, kEveryStatus, kBothSides, kWithVAT, id);
}

QLRDetailFilter* TitreFilter(QLRCompte& compte, std::int16_t id) {
    return new QLRCompteTitresDetailFilter(compte, false, false, kEveryStatus, kBothSides, id);
}

// ---- The category a record names ----

template <typename Record>
std::uint16_t RecordCategorie(CPResourceSet& set, std::int16_t id) {
    // A record that cannot be read yields 0, which GetRowColor takes as "no category", so the row
    // simply keeps its usual colour.
    Record record{};
    return set.SafeGet(id, &record, sizeof record) ? record.categorie : std::uint16_t{0};
}

}  // namespace

// ---- The members ----

namespace qlr_list_pane {

// Display id, 'MODD' record, set, the three tool tips, the extra button, lower part, detail filter,
// row category, toolbar and list ids.
const QLRCompteListPaneMember kCategories{
    2902, 1057, &QLRCompte::GetCategoriesSet, "Ajouter une nouvelle catégorie", "Supprimer une catégorie",
    "Modifier une catégorie", nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteCategorieDetailFilter>, nullptr,
    21, 22};
const QLRCompteListPaneMember kAffectations{
    2903, 1058, &QLRCompte::GetAffectationsSet, "Ajouter une nouvelle affectation", "Supprimer une affectation",
    "Modifier une affectation", nullptr, nullptr, 0, true, &AffectationFilter, nullptr, 21, 22};
const QLRCompteListPaneMember kChequiers{
    2904, 1064, &QLRCompte::GetChequiersSet, "Ajouter un nouveau chéquier", "Supprimer un chéquier",
    "Modifier un chéquier", nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteChequierDetailFilter>, nullptr,
    21, 22};
const QLRCompteListPaneMember kModes{
    2905, 1066, &QLRCompte::GetModesSet, "Ajouter un mode de paiement", "Supprimer un mode de paiement",
    "Modifier un mode de paiement", nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteModeDetailFilter>, nullptr,
    21, 22};
// The one member with both a detail filter and a row category: its rows are coloured and its
// selection opens a lower part.
const QLRCompteListPaneMember kOpAutos{
    2906, 1059, &QLRCompte::GetOpAutosSet, "Ajouter une opération automatique", "Supprimer une opération automatique",
    "Modifier une opération automatique", nullptr, nullptr, 0, true,
    &PlainRecordFilter<QLRCompteAutomatiqueDetailFilter>, &RecordCategorie<OperationAuto>, 1, 2};
// A non-null extra image adds a fifth button on the left; its command is answered by the
// destinations display itself, further down.
const QLRCompteListPaneMember kDestinations{
    2909, 1062, &QLRCompte::GetTargetsSet, "Ajouter un nouveau compte de destination de virement",
    "Supprimer un compte de destination de virement", "Modifier un compte de destination de virement",
    "vtb_repair.tiff", "Réparer", QLRMainWindowCompteDestinationsDisplay::kRepairCommand, true,
    &PlainRecordFilter<QLRCompteDestinationDetailFilter>, nullptr, 21, 22};
// Its extra command comes from the securities list, not from a display class in the way the
// destinations' one does.
const QLRCompteListPaneMember kTitres{
    2401, 1065, &QLRCompte::GetTitresSet, "Ajouter un nouveau titre", "Supprimer un titre", "Modifier un titre",
    "vtb_update_devises.tiff", "Mettre à jour les cours des titres", QLRCompteTitresListe::kUpdateCours, true,
    &TitreFilter, nullptr, 1, 2};
const QLRCompteListPaneMember kAffaires{
    2920, 1067, &QLRCompte::GetAffairesSet, "Ajouter une nouvelle affaire", "Supprimer une affaire",
    "Modifier une affaire", nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteAffaireDetailFilter>, nullptr,
    21, 22};
const QLRCompteListPaneMember kTiers{
    2922, 1069, &QLRCompte::GetTiersSet, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers",
    nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteTiersDetailFilter>, nullptr, 21, 22};
const QLRCompteListPaneMember kTauxTVA{
    2921, 1068, &QLRCompte::GetTauxTVASet, "Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA",
    "Modifier un taux de TVA", nullptr, nullptr, 0, true, &PlainRecordFilter<QLRCompteTauxTVADetailFilter>, nullptr,
    21, 22};
// No lower part from here on: withDetail is false and the filter null, so these panes get a bottom
// bar instead. This member and the next still colour their rows by category.
const QLRCompteListPaneMember kOpPreds{
    2907, 1060, &QLRCompte::GetOpPredsSet, "Ajouter une nouvelle opération prédéfinie",
    "Supprimer une opération prédéfinie", "Modifier une opération prédéfinie", nullptr, nullptr, 0, false, nullptr,
    &RecordCategorie<OpPredefinie>, 1, 2};
const QLRCompteListPaneMember kSousOpPreds{
    2908, 1061, &QLRCompte::GetSsOpPredsSet, "Ajouter une sous-opération prédéfinie",
    "Supprimer une sous-opération prédéfinie", "Modifier une sous-opération prédéfinie", nullptr, nullptr, 0, false,
    nullptr, &RecordCategorie<SousOpPredefinie>, 1, 2};
// With neither filter nor row category, GetRowColor returns false at once for this member and the
// two after it.
const QLRCompteListPaneMember kLibellesBancaires{
    2910, 1063, &QLRCompte::GetLibellesSet, "Ajouter un nouveau libellé bancaire", "Supprimer un libellé bancaire",
    "Modifier un libellé bancaire", nullptr, nullptr, 0, false, nullptr, nullptr, 1, 2};
const QLRCompteListPaneMember kSelections{
    2911, 1072, &QLRCompte::GetSelectionsSet, "Ajouter une nouvelle sélection", "Supprimer une sélection",
    "Modifier une sélection", nullptr, nullptr, 0, false, nullptr, nullptr, 1, 2};
const QLRCompteListPaneMember kDico{
    2912, 1073, &QLRCompte::GetDicoSet, "Ajouter une nouvelle entrée du dictionnaire",
    "Supprimer une entrée du dictionnaire", "Modifier une entrée du dictionnaire", nullptr, nullptr, 0, false, nullptr,
    nullptr, 1, 2};

}  // namespace qlr_list_pane

// ---- The family's display ----

QLRMainWindowCompteListPane::QLRMainWindowCompteListPane(QLRMainWindow* owner, std::int16_t itemId,
                                                         std::int16_t displayId, CPContainerView* container,
                                                         QLRCompte& compte, QLRDataViewer& editor,
                                                         const QLRCompteListPaneMember& member)
    : QLRMainWindowCompteDisplay_T<QLRDataViewer>(owner, itemId, displayId, container, compte, &editor),
      mEditor(editor),
      mMember(member) {}

// A nonzero reference means the pane's menu was installed, so the menu bar is put back before the
// object goes. Inside a destructor the call reaches this class's Deactivate, not an override in a
// derived pane, whose part is already destroyed.
QLRMainWindowCompteListPane::~QLRMainWindowCompteListPane() {
    if (mParametresRef != 0)
        Deactivate();
}

CPWindow* QLRMainWindowCompteListPane::GetOwnerWindow() const {
    return mOwner != nullptr ? mOwner->GetMainWindow() : nullptr;
}

// Calls the getter named by the member on the current account. The set is looked up at each use
// and may be null, so callers test it first.
CPResourceSet* QLRMainWindowCompteListPane::GetSet() const {
    return (mCompte->*mMember.set)();
}

// The caller supplies makeListView, so each pane can have its own kind of table view while the
// rest of the construction is shared. The order matters: the views come first, then the binding,
// the toolbar, the window and the opening of the editor, and last the lower part.
void QLRMainWindowCompteListPane::BuildPane(ListViewMaker makeListView) {
    QLRUserPreferences* group = mOwner != nullptr ? mOwner->GetUserPreferences() : nullptr;
    CPContainerView* upper = mContainer;
    if (mMember.withDetail)
        MakeSplitView(upper);
    // Measured after the split, because the toolbar and table must fit the part they are built in,
    // which is the whole container only when there is no lower part.
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, upper, mMember.toolbarId, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    // The table draws its own column titles: the header view keeps no room and serves printing.
    mHeaderView = new CPDataViewerHeaderView(&mEditor, nullptr, upper, mMember.listId + 1,
                                             PaneRect{kToolbarHeight, 0, kToolbarHeight, static_cast<std::int16_t>(width)},
                                             pane_resize::kWidth);
    // The table starts right under the toolbar and takes the remaining height; its resize flags
    // make it follow both dimensions.
    mListView = makeListView(mEditor, group, upper, mMember.listId, kToolbarHeight, width, height - kToolbarHeight,
                             kListPaneFills);
    mDisplayView = new CPDataViewerDisplayView(&mEditor, kListDisplayViewID);
    if (mMember.withDetail) {
        // The divider is placed from the whole container, not from the upper part. Multiplying
        // before dividing keeps the precision: a height of 500 gives 1000 / 3 = 333, leaving about
        // a third to the lower part. Saved preferences may move it later.
        PaneRect whole;
        mContainer->GetContentBounds(whole);
        if (QLRMainWindowSplitView* split = GetSplitView())
            split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) * 2 / 3));
    } else if (CPContainerView* bar = mOwner != nullptr ? mOwner->GetRightBottomView() : nullptr) {
        // Lives in the main window's bottom area, outside this pane's container, so ClosePane has
        // to remove it explicitly.
        mBottomView = new CPDataViewerBottomView(&mEditor, nullptr, bar, kListBottomViewID, 0, 0, -1, kListBottomHeight,
                                                 pane_resize::kWidth);
    }
    // The provider before the window, so that the main window keeps its title.
    BindEditor();
    if (CPDataViewerHeader* header = mEditor.GetHeader())
        header->Refresh();
    BuildToolbar(mToolbar);
    CPWindow* window = GetOwnerWindow();
    // The window may be null when the pane has no owner; both calls are made all the same.
    mEditor.SetWindow(window);
    mEditor.Open(window);
    // The table lays out its columns on its first resize; a pane without a split view gets none
    // before its saved lines are selected again.
    if (CPDataViewerHeader* header = mEditor.GetHeader())
        header->ResetColumns();
    // Nothing is selected yet, so the lower part opens on the help message. No detail menu appears
    // at this stage, since Activate has not installed the pane's own menu.
    if (mMember.withDetail)
        RebuildSubDisplay(kHelpKind, true);
}

// These views were built on the editor, so this has to run while the editor still exists. They go
// in the reverse order of their construction.
void QLRMainWindowCompteListPane::ClosePane() {
    DeletePane(mBottomView);
    delete mDisplayView;
    mDisplayView = nullptr;
    DeletePane(mListView);
    DeletePane(mHeaderView);
}

// ---- Toolbar ----

void QLRMainWindowCompteListPane::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    // A null image marks an unused slot, which the loop below skips.
    struct Button {
        const char* image;
        const char* toolTip;
        std::int32_t command;
    };
    // The order here is the order on the toolbar. The last entry is the member's optional one:
    // categories end up with four buttons on the left, destinations and securities with five.
    const Button left[] = {
        {"vtb_add.tiff", mMember.addTip, data_viewer_command::kNew},
        {"vtb_delete.tiff", mMember.deleteTip, data_viewer_command::kDelete},
        {"vtb_edit.tiff", mMember.modifyTip, data_viewer_command::kEdit},
        {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", data_viewer_command::kSortAlphabetically},
        {mMember.extraImage, mMember.extraTip, mMember.extraCommand},
    };
    // The editor plays two roles for the left buttons: it receives their commands, and it is the
    // broadcaster they follow.
    CPCommandHandler* editor = &mEditor;
    CPBroadcaster* broadcasts = &mEditor;
    const auto add = [&](const Button& button, CPCommandHandler* target, CPBroadcaster* follows, std::uint8_t side) {
        auto* made = new CPImageButton(MacRomanText(button.image).GetPtr(), MacRomanText(button.toolTip).GetPtr(),
                                       target, follows, button.command, nullptr, toolbar, 0, 0, kListButtonTop,
                                       kListButtonWidth, kListButtonHeight, 0, 0, nullptr);
        toolbar->AddButton(made, side);
    };
    for (const Button& button : left)
        if (button.image != nullptr)
            add(button, editor, broadcasts, view_toolbar_kind::kLeft);
    // Column layout belongs to the table view, not to the editor, so this button targets the view
    // and follows no broadcaster.
    add(Button{"vtb_list_default_columns.tiff", "Présentation d'origine", list_command::kRestoreDefaultColumns},
        mListView, nullptr, view_toolbar_kind::kRight);
}

// ---- Menus ----

void QLRMainWindowCompteListPane::Activate() {
    // Comes first because it clears the display menus from the bar; run later, it would take away
    // the menus inserted below. The reference of the detail menu is then stale and is reset,
    // otherwise InstallDetailMenu would believe the menu is still there and return early.
    QLRMainWindowCompteDisplay::Activate();
    // The menu bar was emptied of the display menus, the lower part's among them.
    SetSubDisplayMenu(0);
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    std::int32_t edit = 0;
    // The menu is looked up by its id at each change, so a bar without it is simply left alone.
    if (bar->GetMenuRef(kListPaneEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, kListEditDefinition);
    mParametresRef = bar->InsertMenuFromDefinition(kParametresMenu, kParametresMenu, kListPaneInsertBefore);
    // All these panes share one menu definition; the title comes from the set's type name, so the
    // menu is called after the records being shown.
    if (CPResourceSet* set = GetSet(); set != nullptr && mParametresRef != 0) {
        Str255 title{};
        set->GetTypeName(title);
        bar->SetMenuTitle(mParametresRef, title);
    }
    // Has to be last: it does nothing until mParametresRef is set.
    InstallDetailMenu();
}

// Mirrors Activate: the standard "Édition" menu returns and the pane's two menus are removed
// before the base class finishes.
void QLRMainWindowCompteListPane::Deactivate() {
    if (CPMenuBar* bar = GetMenuBar()) {
        std::int32_t edit = 0;
        if (bar->GetMenuRef(kListPaneEditMenu, edit))
            bar->ReloadMenuFromDefinition(edit, kListPaneStandardEdit);
    }
    RemoveInstalledMenu(mParametresRef);
    RemoveDetailMenu();
    QLRMainWindowCompteDisplay::Deactivate();
}

// Can be called at any time and as often as needed. Activate, RebuildSubDisplay and
// SubViewDidExpand each call it without knowing which of them comes last; the menu goes in once
// the bar, the pane's menu, a visible lower part and a detail display are all present, and a menu
// already in is not inserted twice.
void QLRMainWindowCompteListPane::InstallDetailMenu() {
    CPMenuBar* bar = GetMenuBar();
    // Only once the pane's menus are in: installing them empties the bar of display menus.
    if (bar == nullptr || mParametresRef == 0 || GetSubDisplayMenu() != 0 || !IsSubViewShown() ||
        dynamic_cast<QLRMainWindowDetailSubDisplay*>(GetSubDisplay()) == nullptr)
        return;
    SetSubDisplayMenu(bar->InsertMenuFromDefinition(kDetailMenu, kDetailMenu, kListPaneInsertBefore));
}

// The reference is removed through a local copy, so the stored one must be cleared separately;
// left set, it would block the next InstallDetailMenu.
void QLRMainWindowCompteListPane::RemoveDetailMenu() {
    std::int32_t ref = GetSubDisplayMenu();
    RemoveInstalledMenu(ref);
    SetSubDisplayMenu(0);
}

// ---- Lower part ----

std::int16_t QLRMainWindowCompteListPane::SelectedRecordID() {
    // Returns 0 when there is no table, no set, no selection or more than one selected line. The
    // rest of the class reads 0 as "no record to detail".
    CPResourceSet* set = GetSet();
    std::int32_t line = 0;
    if (mListView == nullptr || set == nullptr || !mListView->HasSingleSelection() ||
        !mListView->GetFirstSelectedLine(line))
        return 0;
    return analysis_pane::ListRecordOnLine(mEditor, *set, line);
}

// Passes both the newly selected id and the remembered one, mSelectedID, which MakeSubDisplay
// later reads to build the filter. Panes without a lower part ignore the selection.
void QLRMainWindowCompteListPane::FollowSelection() {
    if (mMember.withDetail)
        analysis_pane::FollowListRecord(*this, SelectedRecordID(), mSelectedID);
}

// The menu is considered only after the base class has run, because InstallDetailMenu looks at the
// type of the current lower display: a help message gets no menu.
void QLRMainWindowCompteListPane::RebuildSubDisplay(std::int16_t mode, bool animate) {
    ++mRebuilds;
    QLRMainWindowCompteDisplay_T<QLRDataViewer>::RebuildSubDisplay(mode, animate);
    InstallDetailMenu();
}

// A detail needs three things: the detail mode, a selected record and a member with a filter. If
// one is lacking, the help message is made, so this function never returns null.
QLRMainWindowDisplay* QLRMainWindowCompteListPane::MakeSubDisplay(std::int16_t mode, CPContainerView* container) {
    if (mode == kDetailKind && mSelectedID != 0 && mMember.makeFilter != nullptr) {
        QLRDetailFilter* filter = mMember.makeFilter(*mCompte, mSelectedID);
        filter->SetShowBalance(true);
        // The detail owns the filter from here on.
        return new QLRMainWindowDetailSubDisplay(mOwner, mItemId, container, &mEditor, *mCompte, filter,
                                                 mCompte->GetDevise(), 1);
    }
    return new QLRMainWindowMessageSubDisplay(mOwner, mItemId, 0, container, MacRomanText(kListPaneHelp).GetPtr(),
                                              kListHelpSize, kListHelpWidth);
}

// The detail menu acts on the lower part, so it leaves the bar when that part is hidden and comes
// back when it is expanded.
void QLRMainWindowCompteListPane::SubViewDidCollapse() {
    RemoveDetailMenu();
}

void QLRMainWindowCompteListPane::SubViewDidExpand() {
    InstallDetailMenu();
}

// ---- Commands and row colours ----

bool QLRMainWindowCompteListPane::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Tested before the base class is asked, which might otherwise answer for the command.
    if (command == cp_window::kCloseCommand)
        return false;
    return QLRMainWindowCompteDisplay_T<QLRDataViewer>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteListPane::ProcessCommand(std::int32_t command) {
    if (command == cp_window::kCloseCommand)
        return false;
    return QLRMainWindowCompteDisplay_T<QLRDataViewer>::ProcessCommand(command);
}

// Goes from row to record position, to resource id, to category, to the category's colour id, and
// finally to the group's colour. Any broken link returns false, and the row then keeps the current
// colour. Rows count from 1, so row 0 is refused, as is a row beyond the editor's count.
bool QLRMainWindowCompteListPane::GetRowColor(std::int32_t row, RGBColor& color) {
    CPResourceSet* set = GetSet();
    CPResourceSet* categories = mCompte->GetCategoriesSet();
    QLRUserPreferences* group = mOwner != nullptr ? mOwner->GetUserPreferences() : nullptr;
    if (mMember.rowCategory == nullptr || set == nullptr || categories == nullptr || group == nullptr || row < 1 ||
        static_cast<std::uint32_t>(row) > mEditor.GetRowsArray().GetCount())
        return false;
    // What the editor stores for a row is a position in the set, counted from 1, not a resource
    // id; GetIDAt makes the conversion. The position is checked against the set's present count
    // before it is used.
    const auto position = static_cast<std::int32_t>(mEditor.GetRecordIDAt(static_cast<std::uint32_t>(row)));
    if (position < 1 || position > set->CountResources())
        return false;
    const auto categorie = static_cast<std::int16_t>(mMember.rowCategory(*set, set->GetIDAt(position, true)));
    // Category 0 means none, and a category that no longer exists is tolerated. Colour ids from 0
    // to 31 pass; 32 and above are refused before the group is asked.
    Categorie record{};
    if (categorie == 0 || !categories->Exists(categorie) || !categories->SafeGet(categorie, &record, sizeof record) ||
        record.colorID >= kGroupColorCount)
        return false;
    Str255 name{};
    return group->GetColor(static_cast<std::int16_t>(record.colorID), color, name);
}

// When the row has no colour, the environment is left untouched instead of being reset to a
// default.
void QLRMainWindowCompteListPane::ApplyRowColor(CPGraphicEnv* env, std::int32_t row) {
    RGBColor color{};
    if (env != nullptr && GetRowColor(row, color))
        env->SetRGBColor(color);
}

// ---- Layout and state ----

void QLRMainWindowCompteListPane::ApplyDisplayPrefs() {
    // Without a split view or readable preferences nothing changes, so the two-thirds divider set
    // by BuildPane stays.
    QLRModuleDisplayPrefs prefs;
    QLRMainWindowSplitView* split = GetSplitView();
    if (split == nullptr || !analysis_pane::ReadDisplayPrefs(mCompte->GetModuleDisplayPrefsSet(), mMember.moduleId, prefs))
        return;
    // A saved position at or below the minimum is raised to kLeastDivider, which keeps the upper
    // part usable.
    const auto position = static_cast<std::int16_t>(prefs.position);
    split->SetDividerPosition(1, position > kLeastDivider ? position : kLeastDivider);
    // Flag 0 stands for a collapsed lower part, matching what SaveDisplayState writes. The divider
    // is placed beforehand, and the collapse is not animated.
    if (prefs.flag == 0)
        split->CollapseSubView(2, false);
}

void QLRMainWindowCompteListPane::RestoreLayout() {
    if (mMember.withDetail)
        ApplyDisplayPrefs();
}

void QLRMainWindowCompteListPane::RestoreDisplayState(QLRDisplayState& state) {
    // The layout comes first because the divider decides the height of the table, which is then
    // scrolled and given its selection.
    RestoreLayout();
    if (mListView == nullptr)
        return;
    mListView->ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
    mListView->SetSelectedLines(state.selectedLines);
    // The lower part and the line count follow the restored lines as they follow a click.
    mListView->CommandStatusChanged();
}

// Saves in two places: divider and collapse flag go to the account's preferences under the
// member's module id, while scroll position and selected lines travel in the returned state, owned
// by the caller.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteListPane::SaveDisplayState() {
    // Panes without a lower part write the defaults.
    QLRModuleDisplayPrefs prefs;
    // The pointer is null for a pane without a lower part, so its preferences keep their default
    // values and are still written.
    if (QLRMainWindowSplitView* split = mMember.withDetail ? GetSplitView() : nullptr) {
        prefs.flag = split->IsCollapsed(2) ? 0 : 1;
        prefs.position = split->GetDividerPosition(1);
    }
    analysis_pane::WriteDisplayPrefs(mCompte->GetModuleDisplayPrefsSet(), mMember.moduleId, prefs);
    auto state = std::make_unique<QLRDisplayState>();
    if (mListView != nullptr) {
        state->scrollPosition = mListView->GetFirstVisibleLine();
        mListView->GetSelectedLines(state->selectedLines);
    }
    // Never null: without a table the state just holds its defaults.
    return state;
}

// ---- Destinations ----

QLRMainWindowCompteDestinationsDisplay::QLRMainWindowCompteDestinationsDisplay(QLRMainWindow* owner,
                                                                               std::int16_t itemId,
                                                                               std::int16_t displayId,
                                                                               CPContainerView* container,
                                                                               QLRCompte& compte)
    : QLRMainWindowCompteListPane_T(owner, itemId, displayId, container, compte, qlr_list_pane::kDestinations) {}

// The repair command can arrive by two routes: through the display (ValidateCommand,
// ProcessCommand) or through the list (FindCommandStatus, ObeyCommand), the editor being the
// target of the toolbar buttons. Both pairs must answer alike, or the command would work from one
// place and not from the other.
bool QLRMainWindowCompteDestinationsDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command == kRepairCommand) {
        // Always available and never ticked, since repairing works on the account's whole set of
        // destinations and needs no selection.
        enabled = true;
        marked = false;
        return true;
    }
    return QLRMainWindowCompteListPane::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteDestinationsDisplay::ProcessCommand(std::int32_t command) {
    if (command == kRepairCommand) {
        // The work is done by the document; returning true tells the caller that the command has
        // been handled.
        GetDocument().MergeDuplicateTargets();
        return true;
    }
    return QLRMainWindowCompteListPane::ProcessCommand(command);
}

// The list's half of the pair: other commands go on to the destinations list, not to the pane.
bool QLRMainWindowCompteDestinationsDisplay::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (command == kRepairCommand) {
        enabled = true;
        checked = false;
        return true;
    }
    return QLRCompteDestinationsListe::FindCommandStatus(command, enabled, checked);
}

bool QLRMainWindowCompteDestinationsDisplay::ObeyCommand(std::int32_t command) {
    if (command == kRepairCommand) {
        GetDocument().MergeDuplicateTargets();
        return true;
    }
    return QLRCompteDestinationsListe::ObeyCommand(command);
}

// ---- Registration ----

namespace {

// The builder keeps a reference to the member, not a copy, so the member must outlive the
// registry's use of it. Those above are namespace constants and last as long as the program; a
// local one would leave a dangling reference.
template <typename Pane>
void RegisterListPane(QLRDisplayRegistry& registry, const QLRCompteListPaneMember& member) {
    registry.Register(member.displayId, [&member](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                                  CPContainerView& container,
                                                  const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        // Refuses to build a pane when there is no account or the account lacks the set, so a
        // builder can return null.
        if (document.compte == nullptr || (document.compte->*member.set)() == nullptr)
            return nullptr;
        // Panes with a five-argument constructor, such as the destinations, name their member
        // themselves; the others receive it as a sixth argument. The branch not chosen is
        // discarded at compile time, so a pane needs only one of the two constructors.
        if constexpr (std::is_constructible_v<Pane, QLRMainWindow*, std::int16_t, std::int16_t, CPContainerView*,
                                              QLRCompte&>)
            return static_cast<QLRMainWindowDisplay*>(
                new Pane(&window, itemId, displayId, &container, *document.compte));
        else
            return static_cast<QLRMainWindowDisplay*>(
                new Pane(&window, itemId, displayId, &container, *document.compte, member));
    });
}

}  // namespace

// Pairs each pane class with its member, whose displayId is the key in the registry. A wrong pair
// would still compile and open the class under another pane's id, so a new pane needs both its
// member and its line here.
void RegisterCompteListPanes(QLRDisplayRegistry& registry) {
    using namespace qlr_list_pane;
    RegisterListPane<QLRMainWindowCompteCategoriesDisplay>(registry, kCategories);
    RegisterListPane<QLRMainWindowCompteAffectationsDisplay>(registry, kAffectations);
    RegisterListPane<QLRMainWindowCompteChequiersDisplay>(registry, kChequiers);
    RegisterListPane<QLRMainWindowCompteModesDisplay>(registry, kModes);
    RegisterListPane<QLRMainWindowCompteOpAutomatiquesDisplay>(registry, kOpAutos);
    // This class already names kDestinations in its constructor; the member given here serves only
    // for the id and the check of the set, and must remain the same one.
    RegisterListPane<QLRMainWindowCompteDestinationsDisplay>(registry, kDestinations);
    RegisterListPane<QLRMainWindowCompteTitresDisplay>(registry, kTitres);
    RegisterListPane<QLRMainWindowCompteAffairesDisplay>(registry, kAffaires);
    RegisterListPane<QLRMainWindowCompteTiersDisplay>(registry, kTiers);
    RegisterListPane<QLRMainWindowCompteTauxTVADisplay>(registry, kTauxTVA);
    RegisterListPane<QLRMainWindowCompteOpPredefiniesDisplay>(registry, kOpPreds);
    RegisterListPane<QLRMainWindowCompteSousOpPredefiniesDisplay>(registry, kSousOpPreds);
    RegisterListPane<QLRMainWindowCompteLibellesBancairesDisplay>(registry, kLibellesBancaires);
    RegisterListPane<QLRMainWindowCompteSelectionsDisplay>(registry, kSelections);
    RegisterListPane<QLRMainWindowCompteDicoDisplay>(registry, kDico);
}
