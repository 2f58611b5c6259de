/*
 * Shows the group's invoices as one object that is the invoice module, the main window display and
 * the set of pop-ups the module's commands read and fill. The constructor builds the toolbar
 * strip, the list and the totals, connects them to the module, fills the toolbar and then opens
 * the module; the destructor disconnects before it deletes the panes. When the display is shown, a
 * pending request from the main window comes before a saved listing, and a saved listing before
 * the full one. Menus are swapped in by Activate and put back by Deactivate.
 */
#include "app/group/displays/QLRMainWindowGroupeFacturesDisplay.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/displays/QLRTableDisplayState.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeVentesDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kFacturesToolbarPane = 1;
constexpr std::uint32_t kFacturesListPane = 2;
constexpr std::uint32_t kFacturesCornerPane = 3;
constexpr std::uint32_t kFacturesTotalsPane = 4;
constexpr std::int16_t kFacturesToolbarHeight = 34;
constexpr std::uint16_t kFacturesOptionKey = 0x0800;
constexpr std::int32_t kFacturesStandardEdit = 130;

namespace cmd = qlr_factures_command;

}  // namespace

QLRMainWindowGroupeFacturesDisplay::QLRMainWindowGroupeFacturesDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                       std::int16_t displayId,
                                                                       CPContainerView* container,
                                                                       QLRUserPreferences& group)
    : QLRUserFactures(group, true),
      QLRMainWindowGroupeDisplay_T<QLRUserFactures>(this, owner, itemId, displayId, container, group,
                                                    static_cast<QLRUserFactures*>(this)) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mToolbar = new CPViewToolbarView(nullptr, container, kFacturesToolbarPane, 0, 0, width, kFacturesToolbarHeight,
                                     pane_resize::kWidth, 0);
    // The list takes the height under the 34-high toolbar, 500 giving 466, and never less than 0.
    // It grows both ways with the container, while the toolbar only widens.
    mList = new QLRUserFacturesView(*this, container, kFacturesListPane, 0, kFacturesToolbarHeight, width,
                                    std::max<std::int32_t>(height - kFacturesToolbarHeight, 0));
    mList->SetAutoResize(pane_resize::kWidth | pane_resize::kHeight);
    mCorner = new QLRUserFacturesDisplayView(*this, mList, kFacturesCornerPane);
    // The totals sit in the window's bottom bar, outside this display's container. Without an
    // owner or a bar there are none, and mTotals is not set here.
    if (CPContainerView* bar = owner != nullptr ? owner->GetRightBottomView() : nullptr) {
        PaneRect strip;
        bar->GetContentBounds(strip);
        mTotals = new QLRUserFacturesBottomView(*this, false, bar, kFacturesTotalsPane, 0, 0, strip.right - strip.left);
    }
    // The module may now call the pop-up methods below although the toolbar is not built yet; this
    // is why the Fill methods test their control for null.
    SetPopups(this);
    if (QLRUserFacturesCommands* commands = GetFacturesCommands(*this)) {
        commands->SetView(mList);
        commands->SetControls(this);
        commands->GetHeader().Refresh();
        commands->GetHeader().ResetColumns();
    }
    // Needs mList, which the toolbar uses as a broadcaster and as the target of one button.
    BuildToolbar(mToolbar);
    // The module opens on the listing it had when it was left, when it has one.
    CPResourceSet* prefs = group.GetPreferencesSet();
    // A group with no preference set counts as having no saved listing, and RestoreLayout then
    // shows everything.
    mSavedListing = prefs != nullptr && prefs->Exists(kSavedListID);
    Open(GetOwnerWindow());
}

QLRMainWindowGroupeFacturesDisplay::~QLRMainWindowGroupeFacturesDisplay() {
    // A nonzero reference means the display is still active. It is deactivated here because the
    // base destructor would reach only the base's Deactivate, leaving this menu and the changed
    // menu 2 in the bar.
    if (mMenuRef != 0)
        Deactivate();
    // The module holds pointers to this object and to the list; they are cleared before any pane
    // is deleted so that nothing reaches a dead view.
    SetPopups(nullptr);
    if (QLRUserFacturesCommands* commands = GetFacturesCommands(*this)) {
        commands->SetControls(nullptr);
        commands->SetView(nullptr);
    }
    DeletePane(mTotals);
    // The corner is a child of the list and so goes before it; plain delete leaves the pointer as
    // it was, hence the reset.
    delete mCorner;
    mCorner = nullptr;
    DeletePane(mList);
    DeletePane(mToolbar);
}

// ---- Toolbar ----

void QLRMainWindowGroupeFacturesDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    using namespace compte_toolbar;
    namespace side = view_toolbar_kind;
    CPCommandHandler* handler = GetModuleHandler();
    // Buttons given this broadcaster follow the list's selection. Those passed nullptr instead,
    // such as the one for a new invoice, do not depend on it.
    CPBroadcaster* list = mList;
    AddImageButton(*toolbar, handler, "vtb_newFacture.tiff", "Ajouter une nouvelle facture", cmd::kNew, side::kLeft,
                   nullptr, nullptr, 1);
    mShow = AddImagePullDown(*toolbar, handler, "vtb_montrer_arrow.tiff", "Rechercher des opérations", 149,
                             cmd::kShowPopup, side::kLeft, 2);
    mClient = AddImagePullDown(*toolbar, handler, "vtb_factures_client.tiff", "Rechercher par client", 150,
                               cmd::kClientPopup, side::kLeft, 3);
    mColors = AddImagePullDown(*toolbar, handler, "vtb_colors_arrow.tiff",
                               "Choisir la couleur d'affichage des factures", 53, cmd::kColorModePopup, side::kLeft, 4);
    AddImageButton(*toolbar, handler, "vtb_document.tiff", "Ouvrir le document", cmd::kOpenDocument, side::kLeft,
                   nullptr, list, 5);
    AddImageButton(*toolbar, handler, "vtb_print.tiff", "Imprime le document", cmd::kPrintDocument, side::kLeft,
                   nullptr, list, 6);
    mNote = AddImagePullDown(*toolbar, handler, "vtb_smallNote_arrow.tiff", "Associer une note", 141,
                             cmd::kNotePopup, side::kLeft, 7);
    mEnclosure = AddImagePullDown(*toolbar, handler, "vtb_enclosure_arrow.tiff", "Associer une pièce jointe", 142,
                                  cmd::kEnclosurePopup, side::kLeft, 8);
    AddImageButton(*toolbar, handler, "vtb_mail.tiff", "Envoyer par email", cmd::kSendByEmail, side::kLeft, nullptr,
                   list, 9);
    QLRUserSiteMarchandPrefs shop;
    QLRMainWindowGroupeDisplay::GetGroup().GetSiteMarchandPrefs(shop);
    // Both settings must be on for this button. Without it pane number 10 is simply unused, and
    // the controls after it keep 11 and 12.
    if (shop.quobi != 0 && shop.quobiFactures != 0)
        AddImageButton(*toolbar, handler, "vtb_quobi.tiff", "Récupérer les factures QUOBI", cmd::kShopOrders,
                       side::kLeft, nullptr, list, 10);
    // From the right edge: the pop-up first, the default columns to its left.
    mDevises = AddDevisesPopUp(*toolbar, static_cast<QLRUserFactures*>(this), handler, cmd::kDevisePopup, side::kRight, 11);
    // The handler is the list itself and not the module, since the columns belong to the list.
    AddImageButton(*toolbar, mList, "vtb_list_default_columns.tiff", "Présentation d'origine", 600, side::kRight,
                   nullptr, nullptr, 12);
    // The note and attachment pull-downs follow the list's selection as the buttons do.
    for (CPPopUpButton* pullDown : {mNote, mEnclosure}) {
        if (pullDown == nullptr)
            continue;
        mList->AddListener(pullDown);
        // Sets the state at once; otherwise the pull-down would wait for the next selection
        // change.
        pullDown->UpdateEnabled();
    }
    // The cast gives null both for a missing control and for one of another type, so either is
    // skipped.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevises))
        devises->FillDevises();
}

void QLRMainWindowGroupeFacturesDisplay::RefreshDevise() {
    // The currencies offered are rebuilt before the module's own refresh runs.
    if (auto* devises = dynamic_cast<QLRDevisesPopUpButton*>(mDevises))
        devises->FillDevises();
    QLRUserFactures::RefreshDevise();
}

// Walks the toolbar's panes, numbered from 1, and returns the first control that carries the
// command. Panes that are not controls are passed over, and null means no match.
CPPane* QLRMainWindowGroupeFacturesDisplay::GetToolbarControl(std::int32_t command) const {
    if (mToolbar == nullptr)
        return nullptr;
    for (std::uint32_t i = 1; i <= mToolbar->CountPanes(); ++i) {
        // Reset on each pass, so a lookup that sets nothing is not mistaken for the previous pane.
        CPPane* pane = nullptr;
        mToolbar->GetPaneAt(i, pane);
        if (auto* control = dynamic_cast<CPControl*>(pane); control != nullptr && control->GetCommand() == command)
            return pane;
    }
    return nullptr;
}

// The currency pop-up is left out on purpose of this table's callers: it is read by ReadCurrency.
// Any other command gives null, which ReadPopupItem turns into 0.
CPPopUpButton* QLRMainWindowGroupeFacturesDisplay::PopUpOf(std::int32_t command) const {
    switch (command) {
    case cmd::kShowPopup:
        return mShow;
    case cmd::kClientPopup:
        return mClient;
    case cmd::kColorModePopup:
        return mColors;
    case cmd::kNotePopup:
        return mNote;
    case cmd::kEnclosurePopup:
        return mEnclosure;
    default:
        return nullptr;
    }
}

// ---- The module's pop-ups and the commands' reading of them ----

void QLRMainWindowGroupeFacturesDisplay::ShowDevise(OSType code) {
    ShowDeviseInControl(mDevises, code);
}

void QLRMainWindowGroupeFacturesDisplay::FillShowPopup(CPResourceSet* masks) {
    if (mShow == nullptr)
        return;
    // Earlier entries go first, so repeated calls do not pile them up. With no masks the menu
    // keeps its fixed items and gets no trailing separator.
    mShow->RemoveVariableItems();
    if (masks == nullptr || masks->CountResources() == 0)
        return;
    // The saved selections after a separator, from item 13.
    mShow->AddSeparator(false);
    mShow->AppendItems(masks, false);
}

void QLRMainWindowGroupeFacturesDisplay::FillColorModePopup(std::uint8_t colorMode) {
    if (mColors == nullptr)
        return;
    // Clears every mark before setting one, so a single colour mode is checked at a time.
    mColors->UncheckAllItems();
    mColors->CheckItem(QLRUserFacturesCommands::ColorModeItem(colorMode));
}

void QLRMainWindowGroupeFacturesDisplay::FillClientPopup(CPResourceSet* tiers) {
    if (mClient == nullptr)
        return;
    mClient->RemoveVariableItems();
    if (tiers == nullptr)
        return;
    // "Tous clients", a separator, then the clients from item 3.
    QLRUserClientsSet clients(tiers);
    // The clients are counted, not the third parties they are drawn from: a set may hold entries
    // and still no client. When there are some, the third client is item 5, after "Tous clients",
    // the separator and two others.
    if (clients.CountResources() == 0)
        return;
    mClient->AddSeparator(false);
    mClient->AppendItems(&clients, false);
}

// Reading uses up the choice, because the value goes back to 0: call it once per command and keep
// the result. 0 is also the answer when the pop-up does not exist.
std::int16_t QLRMainWindowGroupeFacturesDisplay::ReadPopupItem(std::int32_t command) {
    CPPopUpButton* popUp = PopUpOf(command);
    if (popUp == nullptr)
        return 0;
    const auto item = static_cast<std::int16_t>(popUp->GetValue());
    // Used as a menu: back on its title.
    popUp->SetValue(0);
    return item;
}

OSType QLRMainWindowGroupeFacturesDisplay::ReadCurrency() {
    // Does not go through ReadPopupItem, whose reset to 0 would lose the currency being shown.
    return ReadDeviseControl(mDevises);
}

// ---- Menus ----

void QLRMainWindowGroupeFacturesDisplay::Activate() {
    // Comes first because it clears the menus from 128 up, which would take this display's menu
    // with them.
    QLRMainWindowGroupeDisplay::Activate();
    RefillEditMenu(kFacturesEdit);
    mMenuRef = InsertDisplayMenu(kFacturesMenu);
}

void QLRMainWindowGroupeFacturesDisplay::Deactivate() {
    // Activate in the base leaves menu 2 alone, so without this the invoice version would stay for
    // a next display that does not refill it.
    RefillEditMenu(kFacturesStandardEdit);
    RemoveDisplayMenu(mMenuRef);
    QLRMainWindowGroupeDisplay::Deactivate();
}

// ---- Showing and leaving ----

bool QLRMainWindowGroupeFacturesDisplay::TakeRequest() {
    QLRFacturesRequest request;
    // False leaves the current filter untouched and tells the caller to choose a listing itself.
    if (mOwner == nullptr || !mOwner->TakePendingFacturesRequest(request))
        return false;
    SetQuickFilter(QuickFilterOf(request));
    return true;
}

void QLRMainWindowGroupeFacturesDisplay::RestoreLayout() {
    // A request has already set the filter, so nothing more is shown. Otherwise the full listing
    // appears when no listing was saved, or when the Option key is held, which overrides a saved
    // one.
    if (!TakeRequest() && ((GetCurrentKeyModifiers() & kFacturesOptionKey) != 0 || !HasSavedListing()))
        ShowAll();
    if (mList != nullptr)
        mList->ScrollToBottom();
}

void QLRMainWindowGroupeFacturesDisplay::RestoreDisplayState(QLRDisplayState& state) {
    // The request is tested first, so it is taken even without a list; when there is one, the
    // saved state is ignored.
    if (TakeRequest() || mList == nullptr)
        return;
    if (HasSavedListing()) {
        list_display_state::Restore(*mList, state);
        return;
    }
    ShowAll();
    // Without a saved listing only the scroll position is taken from the state, after ShowAll has
    // filled the list.
    mList->ScrollTo(static_cast<std::int32_t>(state.scrollPosition));
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeFacturesDisplay::SaveDisplayState() {
    // Saving is more than a read of the view: the module stores its listing too, even when there
    // is no list to describe.
    SaveSavedList();
    auto state = std::make_unique<QLRDisplayState>();
    if (mList != nullptr)
        list_display_state::Save(*mList, *state);
    return state;
}

void RegisterGroupeFacturesDisplay(QLRDisplayRegistry& registry) {
    // The two ids differ here, 3011 and 3012, whereas the schedule passes 1004 for both; do not
    // merge them.
    RegisterGroupDisplay(registry, 3011, 3012, GroupDisplayBuilder<QLRMainWindowGroupeFacturesDisplay>());
}
