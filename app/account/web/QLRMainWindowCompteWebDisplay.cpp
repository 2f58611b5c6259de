/*
 * Builds and runs the pane in which an account's bank site is browsed, one object being both the
 * web module and the main window's display. Both constructors go through BuildPane, which makes
 * the web view, then the status line and toolbar controls that point to it, and last starts
 * loading the site. Activate and Deactivate put the site menu in the menu bar and take it out, and
 * the destructor takes the parts down while the module still exists. The sub-display reuses all
 * this with fewer buttons, no status line and its own field in the saved state.
 */
#include "app/account/web/QLRMainWindowCompteWebDisplay.h"

#include "app/account/web/QLRCompteWebTexts.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

namespace site = qlr_compte_web;

constexpr std::uint32_t kSiteToolbarPane = 1;
constexpr std::uint32_t kSiteWebViewPane = 2;
constexpr std::uint32_t kSiteStatusPane = 7;
constexpr std::int32_t kSiteEditMenuPosition = 2;
constexpr std::int32_t kSiteEditDefinition = 130;
constexpr std::int32_t kSiteInsertBefore = 3;
constexpr std::int16_t kReconciliationDisplay = 2004;
constexpr std::int16_t kSiteStatusHeight = 16;

// One image button of the toolbar. The texts are plain C strings here and go through MacRomanText
// when the button is made.
struct SiteButton {
    const char* image;
    const char* toolTip;
    std::int32_t command;
    std::uint8_t side;
    // The sub-display leaves it out.
    bool paneOnly;
};

// The row order is the order in which buttons are added and numbered, so moving a row also changes
// pane ids.
constexpr SiteButton kSiteLeftButtons[] = {
    {"vtb_web_home.png", "Retourner à la page de départ", site::kBankSite, view_toolbar_kind::kLeft, false},
    {"vtb_remember.png", "Définir la page courante comme la page du site de la banque", site::kRememberAddress,
     view_toolbar_kind::kLeft, false},
    {"vtb_web_reload.png", "Recharger la page courante", site::kReload, view_toolbar_kind::kLeft, false},
    {"vtb_web_stop.png", "Arrêter le chargement de la page courante", site::kStop, view_toolbar_kind::kLeft, false},
    {"vtb_web_login.png", "Saisir votre identifiant", site::kInsertLogin, view_toolbar_kind::kLeft, true},
    {"vtb_web_solde.png", "Lire et mémoriser le solde sélectionné", site::kReadBalance, view_toolbar_kind::kLeft, true},
};

constexpr SiteButton kSiteRightButtons[] = {
    {"vtb_web_increase.png", "Augmenter la taille des caractères", site::kTextLarger, view_toolbar_kind::kRight, false},
    {"vtb_web_decrease.png", "Diminuer la taille des caractères", site::kTextSmaller, view_toolbar_kind::kRight, false},
    {"vtb_web_browser.png", "Afficher la page courante dans le navigateur par défaut", site::kOpenInBrowser,
     view_toolbar_kind::kRight, false},
};

// The null owner and parent view mark this as the pane's own view, not a window opened by a page.
// It resizes in both directions with the container.
QLRCompteWebView* MakeEngineWebView(QLRCompteWeb& module, CPContainerView& container, std::int32_t top,
                                    std::int32_t width, std::int32_t height) {
    return new QLRCompteWebView(&module, nullptr, nullptr, nullptr, &container, kSiteWebViewPane, 0, top, width,
                                height, pane_resize::kWidth | pane_resize::kHeight);
}

// Null means MakeEngineWebView. The value is shared by all panes and read once per pane, in
// BuildPane.
QLRMainWindowCompteWebDisplay::WebViewMaker gSiteWebViewMaker = nullptr;

}  // namespace

// Takes effect for panes built afterwards; those already open keep their view. Null brings back
// the default maker. The view a maker returns is deleted by the pane's destructor.
void QLRMainWindowCompteWebDisplay::SetWebViewMaker(WebViewMaker maker) {
    gSiteWebViewMaker = maker;
}

// The null toolbar host tells BuildPane to put the toolbar in the container itself.
QLRMainWindowCompteWebDisplay::QLRMainWindowCompteWebDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                             std::int16_t displayId, CPContainerView* container,
                                                             QLRCompte& compte)
    : QLRCompteWeb(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteWeb>(owner, itemId, displayId, container, compte, this) {
    BuildPane(container, nullptr);
}

// mSub must be set before BuildPane runs, as it decides on the status line and the buttons. A flag
// is needed because overrides of the derived sub-display are not yet in force while this
// constructor runs. A null host falls back to the container.
QLRMainWindowCompteWebDisplay::QLRMainWindowCompteWebDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                             std::int16_t displayId, CPContainerView* container,
                                                             QLRCompte& compte, SubForm form)
    : QLRCompteWeb(compte),
      QLRMainWindowCompteDisplay_T<QLRCompteWeb>(owner, itemId, displayId, container, compte, this),
      mSub(true) {
    BuildPane(container, form.host != nullptr ? form.host : container);
}

// Lays out the pane from the container's current size. A null owner is accepted: the window is
// then null and no status line is made.
void QLRMainWindowCompteWebDisplay::BuildPane(CPContainerView* container, CPContainerView* toolbarHost) {
    QLRMainWindow* owner = mOwner;
    SetWindow(owner != nullptr ? owner->GetMainWindow() : nullptr);
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    std::int32_t top = kToolbarHeight;
    if (toolbarHost == nullptr) {
        mToolbar = new CPViewToolbarView(nullptr, container, kSiteToolbarPane, 0, 0, width, kToolbarHeight,
                                         pane_resize::kWidth, 0);
    } else {
        PaneRect host;
        toolbarHost->GetContentBounds(host);
        mToolbar = new CPViewToolbarView(nullptr, toolbarHost, kSiteToolbarPane, 0, 0, host.right - host.left,
                                         kToolbarHeight, pane_resize::kWidth, 0);
        // A toolbar in the container takes kToolbarHeight off the top of the web view. A toolbar
        // hosted elsewhere takes nothing, so the view starts at 0 and gets the full height.
        top = toolbarHost == container ? kToolbarHeight : 0;
    }
    WebViewMaker maker = gSiteWebViewMaker != nullptr ? gSiteWebViewMaker : MakeEngineWebView;
    // The view has to exist before the status line and the toolbar, which are both given its
    // pointer.
    SetWebView(maker(*this, *container, top, width, height - top));
    CPContainerView* bottom = owner != nullptr ? owner->GetRightBottomView() : nullptr;
    // The status line sits in the main window's bottom bar, outside the container, so the
    // destructor has to delete it separately. The sub-display leaves that bar alone.
    if (!mSub && bottom != nullptr) {
        PaneRect bar;
        bottom->GetContentBounds(bar);
        SetStatusView(new QLRCompteWebBottomView(this, GetWebView(), nullptr, bottom, kSiteStatusPane, 0, 0,
                                                 bar.right - bar.left, kSiteStatusHeight, pane_resize::kWidth, 0));
    }
    BuildToolbar(mToolbar);
    // The pane opens on the account's bank site; the module's own opening is for a window.
    LoadBankSite();
}

// The menu is removed here too, for a pane deleted without Deactivate. The toolbar and the status
// line go before the web view because they were built with pointers to it. mAddressField lies in
// the toolbar, so it is cleared at once and the address methods then find no field.
QLRMainWindowCompteWebDisplay::~QLRMainWindowCompteWebDisplay() {
    RemoveInstalledMenu(mSiteWebMenuRef);
    DeletePane(mToolbar);
    mAddressField = nullptr;
    QLRCompteWebBottomView* status = GetStatusView();
    // Each pointer is cleared before its view is deleted, so code that runs during the deletion
    // and asks the module for the view gets null.
    SetStatusView(nullptr);
    DeletePane(status);
    QLRCompteWebView* view = GetWebView();
    SetWebView(nullptr);
    DeletePane(view);
}

// ---- Module -------------------------------------------------------------------------------------

void QLRMainWindowCompteWebDisplay::ShowReconciliation() {
    QLRMainWindow* window = mOwner;
    QLRUserPreferences* group = window != nullptr ? window->GetUserPreferences() : nullptr;
    std::int16_t compteId = 0;
    std::int16_t itemId = 0;
    // The account leads to its number in the group, and that number to the window's item. If
    // either look-up fails, nothing has been changed and the pane stays.
    if (group == nullptr || !group->GetCompteIdOf(&GetCompte(), compteId) || !window->GetCompteItemId(compteId, itemId))
        return;
    // The reconciliation replaces this pane, its module and its web view: only locals from here on.
    window->SelectItem(itemId, false, true);
    window->ShowDisplay(kReconciliationDisplay, false);
}

// The text is emptied first, so a caller gets an empty address when there is no field, before
// BuildToolbar or after the toolbar is deleted. The buffer must hold 256 bytes.
void QLRMainWindowCompteWebDisplay::GetAddressText(StringPtr address) {
    address[0] = 0;
    if (mAddressField != nullptr)
        mAddressField->GetText(address, 255);
}

void QLRMainWindowCompteWebDisplay::SetAddressText(ConstStringPtr address) {
    if (mAddressField != nullptr)
        mAddressField->SetText(address, 255, false);
}

// ---- Display ------------------------------------------------------------------------------------

void QLRMainWindowCompteWebDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    // The cast goes through QLRCompteWeb so that the controls get the module side of this object
    // as their command handler.
    CPCommandHandler* module = static_cast<QLRCompteWeb*>(this);
    CPBroadcaster* webView = GetWebView();
    // Ids follow the controls really made. In the full pane the navigation is 1, the left buttons
    // 2 to 7, the address field 8 and the right buttons 9 to 11; in the sub-display the field is 6
    // and the right buttons 7 to 9.
    std::uint32_t id = 1;
    mNavigation = new CPSegmentedControl(module, webView, nullptr, toolbar, id++, 0, 0, kNavigationWidth,
                                         kButtonHeight, 0, 0, 0);
    mNavigation->AddImageSegment(MacRomanText("vtb_nav_previous.png").GetPtr(), site::kBack, true);
    mNavigation->AddImageSegment(MacRomanText("vtb_nav_next.png").GetPtr(), site::kForward, true);
    toolbar->AddSegmentedControl(mNavigation, view_toolbar_kind::kLeft);
    // Returns null for a button the sub-display leaves out, and then uses up no id.
    const auto add = [&](const SiteButton& button) -> CPPane* {
        if (mSub && button.paneOnly)
            return nullptr;
        auto* made = new CPImageButton(MacRomanText(button.image).GetPtr(), MacRomanText(button.toolTip).GetPtr(),
                                       module, webView, button.command, nullptr, toolbar, id++, 0, 0, kButtonWidth,
                                       kButtonHeight, 0, 0, nullptr);
        toolbar->AddButton(made, button.side);
        return made;
    };
    for (const SiteButton& button : kSiteLeftButtons) {
        CPPane* made = add(button);
        // In the sub-display this row is skipped, so mBalanceButton gets null there and must be
        // tested before use.
        if (button.command == site::kReadBalance)
            mBalanceButton = made;
    }
    // Return in the field loads its address.
    mAddressField = new CPTextField(module, webView, site::kGoToAddress, nullptr, toolbar, id++, 0, 0, 200,
                                    kButtonHeight - 4, 0, nullptr, 0);
    toolbar->AddTextField(mAddressField, view_toolbar_kind::kFlexible);
    for (const SiteButton& button : kSiteRightButtons)
        add(button);
}

// The base class goes first. The inserted menu's reference is kept because Deactivate and the
// destructor need it to remove that menu; without a menu bar nothing is installed.
void QLRMainWindowCompteWebDisplay::Activate() {
    QLRMainWindowCompteDisplay::Activate();
    CPMenuBar* bar = GetMenuBar();
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kSiteEditMenuPosition, kSiteEditDefinition);
    mSiteWebMenuRef = bar->InsertMenuFromDefinition(kSiteWebMenu, kSiteWebMenu, kSiteInsertBefore);
}

// Undoes Activate in reverse: the menu goes before the base class deactivates.
void QLRMainWindowCompteWebDisplay::Deactivate() {
    RemoveInstalledMenu(mSiteWebMenuRef);
    QLRMainWindowCompteDisplay::Deactivate();
}

// Loads the saved page in place of the bank site, whose loading the constructor has already
// started.
void QLRMainWindowCompteWebDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (QLRCompteWebView* view = GetWebView())
        view->LoadURL(state.text1.GetPtr());
}

// The state is new at each call and belongs to the caller. Without a web view it comes back with
// text1 untouched, not as null.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteWebDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    if (QLRCompteWebView* view = GetWebView()) {
        // Zeroed so that the address reads as empty if GetURL writes nothing.
        Str255 address{};
        view->GetURL(address);
        state->text1 = CPPString::FromPString(address);
    }
    return state;
}

// The module and the display base both bring this method, so the class has to name the one that
// answers. The display template is chosen here and for ProcessCommand.
bool QLRMainWindowCompteWebDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return QLRMainWindowCompteDisplay_T<QLRCompteWeb>::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowCompteWebDisplay::ProcessCommand(std::int32_t command) {
    return QLRMainWindowCompteDisplay_T<QLRCompteWeb>::ProcessCommand(command);
}

bool QLRMainWindowCompteWebDisplay::HandleKey(std::uint16_t key, std::uint16_t modifiers) {
    return QLRMainWindowCompteDisplay_T<QLRCompteWeb>::HandleKey(key, modifiers);
}

// ---- Sub-display --------------------------------------------------------------------------------

QLRMainWindowCompteWebSubDisplay::QLRMainWindowCompteWebSubDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                   std::int16_t displayId, CPContainerView* container,
                                                                   QLRCompte& compte, CPContainerView* host)
    : QLRMainWindowCompteWebDisplay(owner, itemId, displayId, container, compte, SubForm{host}) {}

// Reads text2 where the full pane reads text1, so the two forms can keep their addresses in one
// state without overwriting each other.
void QLRMainWindowCompteWebSubDisplay::RestoreDisplayState(QLRDisplayState& state) {
    if (QLRCompteWebView* view = GetWebView())
        view->LoadURL(state.text2.GetPtr());
}

// Fills text2 alone; RestoreDisplayState of the full pane would find nothing of it in text1.
std::unique_ptr<QLRDisplayState> QLRMainWindowCompteWebSubDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    if (QLRCompteWebView* view = GetWebView()) {
        Str255 address{};
        view->GetURL(address);
        state->text2 = CPPString::FromPString(address);
    }
    return state;
}

// ---- Registration -------------------------------------------------------------------------------

void RegisterCompteWebDisplay(QLRDisplayRegistry& registry) {
    // Registers only the full pane; the sub-display needs a toolbar host, which this call does not
    // receive.
    registry.Register(QLRMainWindowCompteWebDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                         CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // Without an account there is nothing to build on, since the constructor
                          // takes a reference; the caller must expect null.
                          if (document.compte == nullptr)
                              return nullptr;
                          // The display is returned as a raw pointer that nothing here keeps or
                          // deletes.
                          return new QLRMainWindowCompteWebDisplay(&window, itemId, displayId, &container,
                                                                   *document.compte);
                      });
}
