/*
 * Joins the accounts module and its main window display in one object, with a toolbar and list in
 * the upper half of a split view and an optional synthesis below. The constructor builds the
 * panes, then the toolbar, then opens the module and asks for the lower pane. Toolbar commands go
 * to the module, except the default columns, which go to the list. The divider position is stored
 * in the group's preferences, while the list's state travels in the QLRDisplayState.
 */
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPHierarchicView.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <utility>

namespace {

namespace ccmd = qlr_comptes_command;

constexpr std::uint32_t kComptesToolbarPane = 21;
constexpr std::uint32_t kComptesListPane = 22;
constexpr std::uint32_t kComptesCornerPane = 23;
constexpr std::int16_t kComptesToolbarHeight = 34;
constexpr std::int32_t kComptesStandardEdit = 130;
constexpr std::int32_t kNewCompteCommand = 2;
constexpr std::int32_t kUpdateDevisesCommand = 2021;
constexpr std::int32_t kComptesDefaultColumns = 600;

// A function-local static is made at the first call, so a maker can be installed during start-up
// whatever the order in which other statics are initialised. Until then it is an empty function,
// which MakeSubDisplay tests for.
QLRSyntheseDisplayMaker& SyntheseMaker() {
    static QLRSyntheseDisplayMaker maker;
    return maker;
}

}  // namespace

// Replaces any earlier maker. It is read again at each MakeSubDisplay, so a lower pane already
// made is not changed by this call.
void SetSyntheseDisplayMaker(QLRSyntheseDisplayMaker maker) {
    SyntheseMaker() = std::move(maker);
}

QLRMainWindowGroupeComptesList::QLRMainWindowGroupeComptesList(QLRMainWindowGroupeComptesDisplay& display,
                                                               CPPaneContainer* parent, std::uint32_t id,
                                                               std::int32_t left, std::int32_t top,
                                                               std::int32_t width, std::int32_t height)
    : QLRUserComptesListView(display, parent, id, left, top, width, height), mDisplay(display) {}

// QLRUserComptes is the first base and so is complete before the display base receives a pointer
// to it. The reverse order of bases would hand over a module not yet constructed.
QLRMainWindowGroupeComptesDisplay::QLRMainWindowGroupeComptesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                     std::int16_t displayId,
                                                                     CPContainerView* container,
                                                                     QLRUserPreferences& group)
    : QLRUserComptes(group),
      QLRMainWindowGroupeDisplay_T<QLRUserComptes>(this, owner, itemId, displayId, container, group,
                                                   static_cast<QLRUserComptes*>(this)) {
    CPContainerView* upper = nullptr;
    // Sets upper to the container above the divider, the parent of both the toolbar and the list.
    MakeSplitView(upper);
    PaneRect bounds;
    upper->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, upper, kComptesToolbarPane, 0, 0, width, kComptesToolbarHeight,
                                     pane_resize::kWidth, 0);
    // The list takes what the toolbar leaves: a height of 300 gives 266, and a height of 20 gives
    // 0 instead of -14.
    mList = new QLRMainWindowGroupeComptesList(*this, upper, kComptesListPane, 0, kComptesToolbarHeight, width,
                                               std::max<std::int32_t>(height - kComptesToolbarHeight, 0));
    mCorner = new QLRUserComptesDisplayView(*this, mList, kComptesCornerPane);
    PaneRect whole;
    mContainer->GetContentBounds(whole);
    // Starts with a third of the whole container above the divider, so 200 for a height of 600.
    // ApplySplit may move it later from the group's preferences.
    if (QLRMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, static_cast<std::int16_t>((whole.bottom - whole.top) / 3));
    // Comes after the list, which is the handler of one button, and before the calls below, which
    // use the pop-up made here. As in any constructor, the virtual call stops at this class's
    // version.
    BuildToolbar(mToolbar);
    OpenModule(GetOwnerWindow());
    GetHeader().ResetColumns();
    // FillDevises belongs to the derived button class while the member is a plain CPPopUpButton
    // pointer. A null pointer or another kind of button fails the cast and is passed over.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
    ListSelectionChanged();
    RebuildSubDisplay(kSyntheseMode, true);
}

// Menus are removed here too, since a display can be destroyed without a Deactivate before it.
QLRMainWindowGroupeComptesDisplay::~QLRMainWindowGroupeComptesDisplay() {
    RemoveDisplayMenu(mComptesMenuRef);
    RemoveDisplayMenu(mExtrasMenuRef);
    // The controls go with the toolbar: the module no longer reaches them.
    mSortPullDown = nullptr;
    mActionsPullDown = nullptr;
    mDevisesPopUp = nullptr;
    // The corner was made inside the list, so it goes before its parent. Both were given a
    // reference to this object and must go while the module base still exists.
    DeletePane(mCorner);
    DeletePane(mList);
    DeletePane(mToolbar);
}

// ---- Module ----

void QLRMainWindowGroupeComptesDisplay::RefreshDevise() {
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevisesPopUp))
        devises->FillDevises();
    QLRUserComptes::RefreshDevise();
}

void QLRMainWindowGroupeComptesDisplay::SetSortOrder(std::uint8_t order) {
    // The base stores the order first; the mark below is then taken from GetSortOrder, so it shows
    // what the module holds and not merely what was asked.
    QLRUserComptes::SetSortOrder(order);
    if (mSortPullDown == nullptr)
        return;
    mSortPullDown->UncheckAllItems();
    // Orders count from 0 and menu items from 1: order 0 marks item 1. An order above kSortBank
    // leaves all items unmarked.
    if (GetSortOrder() <= kSortBank)
        mSortPullDown->SetItemMark(static_cast<std::int16_t>(GetSortOrder() + 1), true);
}

void QLRMainWindowGroupeComptesDisplay::OpenSelected(bool repair) {
    // Repair stays with the module; the sidebar is used just for plain opening.
    if (repair) {
        QLRUserComptes::OpenSelected(true);
        return;
    }
    QLRMainWindow* window = mOwner;
    if (window == nullptr)
        return;
    for (const QLRUserComptesItem& item : GetSelectedItems()) {
        // The first selected row decides, an account or not.
        std::int16_t itemId = 0;
        // A row with id 0, or an account without a sidebar item, ends the command with nothing
        // opened; later selected rows are not tried.
        if (item.compteID == 0 || !window->GetCompteItemId(static_cast<std::int16_t>(item.compteID), itemId))
            return;
        // This display goes when the account's item comes: only locals from here on.
        window->SelectItem(itemId, false, true);
        if (CPHierarchicView* documents = window->GetDocumentsView())
            documents->SelectByID(itemId);
        // One item at most is opened, however many rows are selected.
        return;
    }
}

// ---- Display ----

void QLRMainWindowGroupeComptesDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    using namespace compte_toolbar;
    namespace side = view_toolbar_kind;
    // Both pointers are this same object, seen through its module base, so the buttons address the
    // module side and not the display side.
    CPCommandHandler* handler = static_cast<QLRUserComptes*>(this);
    CPBroadcaster* module = static_cast<QLRUserComptes*>(this);
    AddImageButton(*toolbar, handler, "vtb_add.tiff", "Assistant de création de compte", kNewCompteCommand, side::kLeft,
                   nullptr, module, 1);
    AddImageButton(*toolbar, handler, "vtb_comptes_add.tiff", "Ajouter un compte existant à la liste",
                   ccmd::kAddExisting, side::kLeft, nullptr, module, 2);
    mSortPullDown = AddImagePullDown(*toolbar, handler, "vtb_sort_arrow.tiff",
                                     "Choisir le critère de classement des comptes", kSortMenu, ccmd::kSortPopup,
                                     side::kLeft, 3);
    mActionsPullDown = AddImagePullDown(*toolbar, handler, "vtb_action_arrow.tiff", "Actions applicables aux comptes",
                                        kActionsMenu, ccmd::kInfoControl, side::kLeft, 4);
    AddImageButton(*toolbar, handler, "vtb_update_devises.tiff", "Mettre à jour le cours des devises",
                   kUpdateDevisesCommand, side::kLeft, nullptr, module, 5);
    QLRUserSiteMarchandPrefs shop{};
    QLRMainWindowGroupeDisplay::GetGroup().GetSiteMarchandPrefs(shop);
    // Shown if the shop is in use and its invoices flag is 0. Otherwise number 6 is skipped and
    // the controls after it keep 7 and 8.
    if (shop.quobi != 0 && shop.quobiFactures == 0)
        AddImageButton(*toolbar, handler, "vtb_quobi.tiff", "Récupérer les factures QUOBI", ccmd::kShopOrders,
                       side::kLeft, nullptr, module, 6);
    mDevisesPopUp = AddDevisesPopUp(*toolbar, static_cast<QLRUserComptes*>(this), handler, ccmd::kDevisePopup,
                                    side::kRight, 7);
    // The handler here is the list, not the module, so mList must exist before the toolbar is
    // built.
    AddImageButton(*toolbar, mList, "vtb_list_default_columns.tiff", "Présentation d'origine", kComptesDefaultColumns,
                   side::kRight, nullptr, nullptr, 8);
}

// The mode is ignored, as there is one kind of lower pane. Null means that the pane stays empty.
QLRMainWindowDisplay* QLRMainWindowGroupeComptesDisplay::MakeSubDisplay(std::int16_t, CPContainerView* container) {
    const QLRSyntheseDisplayMaker& maker = SyntheseMaker();
    if (!maker || mOwner == nullptr || container == nullptr)
        return nullptr;
    // A household's expenses are no artist-author's: the synthesis is for a group declaring that activity.
    QLRUserAuteurActivitePrefs activite{};
    QLRMainWindowGroupeDisplay::GetGroup().GetAuteurActivitePrefs(activite);
    if (!activite.HasActivity())
        return nullptr;
    return maker(*mOwner, mItemId, *container, QLRMainWindowGroupeDisplay::GetGroup());
}

void QLRMainWindowGroupeComptesDisplay::Activate() {
    QLRMainWindowGroupeDisplay::Activate();
    RefillEditMenu(kEditDefinition);
    // The references are kept so that Deactivate or the destructor can take the same menus out
    // again.
    mComptesMenuRef = InsertDisplayMenu(kComptesMenu);
    mExtrasMenuRef = InsertDisplayMenu(kExtrasMenu);
}

// Undoes Activate with the base last, so this display's own menus are gone before the base
// withdraws.
void QLRMainWindowGroupeComptesDisplay::Deactivate() {
    RefillEditMenu(kComptesStandardEdit);
    RemoveDisplayMenu(mComptesMenuRef);
    RemoveDisplayMenu(mExtrasMenuRef);
    QLRMainWindowGroupeDisplay::Deactivate();
}

void QLRMainWindowGroupeComptesDisplay::ApplySplit() {
    analysis_pane::ApplySplitPrefs(QLRMainWindowGroupeDisplay::GetGroup().GetModuleDisplayPrefsSet(), kModuleID, GetSplitView(), kLeastDivider);
}

// Without a saved state the divider alone is brought back; the list stays as the constructor left
// it.
void QLRMainWindowGroupeComptesDisplay::RestoreLayout() {
    ApplySplit();
}

void QLRMainWindowGroupeComptesDisplay::RestoreDisplayState(QLRDisplayState& state) {
    ApplySplit();
    if (mList != nullptr)
        list_display_state::Restore(*mList, state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeComptesDisplay::SaveDisplayState() {
    // The split is written to the group, not to the state returned, which is why
    // RestoreDisplayState reads it back through ApplySplit.
    analysis_pane::WriteDisplayPrefs(QLRMainWindowGroupeDisplay::GetGroup().GetModuleDisplayPrefsSet(), kModuleID,
                                     analysis_pane::SplitPrefsOf(GetSplitView()));
    auto state = std::make_unique<QLRDisplayState>();
    if (mList != nullptr)
        list_display_state::Save(*mList, *state);
    return state;
}

// This and the next two overrides name the display template's version explicitly, so commands and
// keys take the same route through it.
bool QLRMainWindowGroupeComptesDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowGroupeDisplay_T<QLRUserComptes>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowGroupeComptesDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowGroupeDisplay_T<QLRUserComptes>::ProcessCommand(command);
}

bool QLRMainWindowGroupeComptesDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowGroupeDisplay_T<QLRUserComptes>::HandleKey(key, modifiers);
}

void RegisterGroupeComptesDisplay(QLRDisplayRegistry& registry) {
    // All ids of the range build the same class. kSyntheseMode has the value 1001 too, but it is a
    // lower pane mode and plays no part here.
    RegisterGroupDisplay(registry, QLRMainWindowGroupeComptesDisplay::kFirstDisplayID,
                         QLRMainWindowGroupeComptesDisplay::kLastDisplayID,
                         GroupDisplayBuilder<QLRMainWindowGroupeComptesDisplay>());
}
