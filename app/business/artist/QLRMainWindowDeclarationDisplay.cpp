// The declaration page in the main window.

#include "app/business/artist/QLRMainWindowDeclarationDisplay.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

namespace decl = qlr_declaration;

// Pane ids: the toolbar and the web view sit in the display's container, the status in the
// window's bottom view.
constexpr std::uint32_t kDeclarationToolbar = 1;
constexpr std::uint32_t kDeclarationWebView = 2;
constexpr std::uint32_t kDeclarationStatus = 3;
// The web view follows the container in both directions, while the toolbar and the status follow
// its width only.
constexpr std::uint32_t kDeclarationFills = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::int32_t kDeclarationEditMenu = 130;
constexpr std::int16_t kDeclarationButtonWidth = 34;
constexpr std::int16_t kDeclarationButtonHeight = 26;
constexpr std::int16_t kDeclarationStatusHeight = 16;

// One entry of the button tables. For image buttons the first field names a picture; for text
// buttons it is the label itself, and the tooltip is null because nothing reads it there.
struct DeclarationButton {
    const char* image;
    const char* toolTip;
    std::int32_t command;
    std::uint8_t side;
};

const DeclarationButton kDeclarationButtons[] = {
    {"vtb_web_home.png", "Retourner à la page de départ", decl::kHome, view_toolbar_kind::kLeft},
    {"vtb_web_reload.png", "Recharger la page courante", decl::kReload, view_toolbar_kind::kLeft},
    {"vtb_web_stop.png", "Arrêter le chargement de la page courante", decl::kStop, view_toolbar_kind::kLeft},
};

const DeclarationButton kDeclarationRightButtons[] = {
    {"vtb_web_increase.png", "Augmenter la taille des caractères", decl::kTextLarger, view_toolbar_kind::kRight},
    {"vtb_web_decrease.png", "Diminuer la taille des caractères", decl::kTextSmaller, view_toolbar_kind::kRight},
    {"vtb_web_browser.png", "Afficher la page courante dans le navigateur par défaut", decl::kOpenInBrowser,
     view_toolbar_kind::kRight},
};

// Text buttons: the membership number typed into the page, the activity figures to edit.
const DeclarationButton kDeclarationTextButtons[] = {
    {"Numéro", nullptr, decl::kInsertNumero, view_toolbar_kind::kLeft},
    {"Saisie des revenus", nullptr, decl::kEditRevenus, view_toolbar_kind::kLeft},
};

}  // namespace

// The page is the first base, so it is fully built before the display base receives a pointer to
// it. The container must not be null, but the owner may be.
QLRMainWindowDeclarationDisplay::QLRMainWindowDeclarationDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 CPContainerView* container, QLRUserPreferences& group)
    : QLRUserDeclarationWeb(group),
      QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb>(this, owner, itemId, kDisplayID, container, group,
                                                          static_cast<QLRUserDeclarationWeb*>(this)) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    SetContentPane(container);
    // The toolbar takes the top 34 and the web view the rest: in a container 600 high, the view
    // starts at 34 and is 566 high.
    mToolbar = new CPViewToolbarView(nullptr, container, kDeclarationToolbar, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    mWebView = new QLRUserDeclarationWebView(*this, nullptr, container, kDeclarationWebView, 0, kToolbarHeight, width,
                                             height - kToolbarHeight, kDeclarationFills);
    SetWebView(mWebView);
    // Without an owner or a bottom view there is no status, and mStatus stays null.
    if (CPContainerView* bottom = owner != nullptr ? owner->GetRightBottomView() : nullptr) {
        PaneRect bar;
        bottom->GetContentBounds(bar);
        mStatus = new CPWebStatusView(mWebView, nullptr, bottom, kDeclarationStatus, 0, 0, bar.right - bar.left,
                                      kDeclarationStatusHeight, pane_resize::kWidth, 0);
        SetStatusView(mStatus);
    }
    // The toolbar's controls are given the web view, so it must exist by now. Loading comes last
    // because SetAddressText drops its text until the toolbar has made the address field.
    BuildToolbar(mToolbar);
    LoadHomePage();
}

// The order matters. The address pointer is cleared before the toolbar that contains the field
// goes, so a late address change finds null. The status goes before the web view it was built on,
// and the page is told to forget each of these two views before it is deleted.
QLRMainWindowDeclarationDisplay::~QLRMainWindowDeclarationDisplay() {
    RemoveDisplayMenu(mWebMenu);
    mAddress = nullptr;
    DeletePane(mToolbar);
    SetStatusView(nullptr);
    DeletePane(mStatus);
    SetWebView(nullptr);
    DeletePane(mWebView);
}

// Ids run from 1 in the order of creation: the history control is 1, the image buttons 2 to 4, the
// text buttons 5 and 6, the address 7 and the right-hand buttons 8 to 10. Inserting a control
// shifts the ids after it.
void QLRMainWindowDeclarationDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    // Commands from the controls go to the page part of this object, so the cast names that base
    // explicitly.
    CPCommandHandler* page = static_cast<QLRUserDeclarationWeb*>(this);
    std::uint32_t id = 1;
    auto* navigation = new CPSegmentedControl(page, mWebView, nullptr, toolbar, id++, 0, 3, 60,
                                              kDeclarationButtonHeight, 0, 0, 0);
    navigation->AddImageSegment(MacRomanText("vtb_nav_previous.png").GetPtr(), decl::kBack, true);
    navigation->AddImageSegment(MacRomanText("vtb_nav_next.png").GetPtr(), decl::kForward, true);
    toolbar->AddSegmentedControl(navigation, view_toolbar_kind::kLeft);
    // The counter is captured by reference, so the ids keep running across both image tables and
    // the controls created between them.
    const auto image = [&](const DeclarationButton& button) {
        toolbar->AddButton(new CPImageButton(MacRomanText(button.image).GetPtr(),
                                             MacRomanText(button.toolTip).GetPtr(), page, mWebView, button.command,
                                             nullptr, toolbar, id++, 0, 3, kDeclarationButtonWidth,
                                             kDeclarationButtonHeight, 0, 0, nullptr),
                           button.side);
    };
    for (const DeclarationButton& button : kDeclarationButtons)
        image(button);
    for (const DeclarationButton& button : kDeclarationTextButtons)
        toolbar->AddButton(new CPButton(page, mWebView, button.command, nullptr, toolbar, id++, 0, 3, 130,
                                        kDeclarationButtonHeight, 0, 0, MacRomanText(button.image).GetPtr()),
                           button.side);
    // The field is 16 high at 9, which centres it in the toolbar's 34. It has the flexible kind,
    // unlike the buttons, which are given a side.
    mAddress = new CPStaticText(nullptr, nullptr, 0, nullptr, toolbar, id++, 0, 9, 200, 16, 0, nullptr);
    toolbar->AddStaticText(mAddress, view_toolbar_kind::kFlexible);
    for (const DeclarationButton& button : kDeclarationRightButtons)
        image(button);
}

void QLRMainWindowDeclarationDisplay::GetAddressText(StringPtr address) {
    // The result is a valid empty Pascal string even when there is no field. The caller's buffer
    // needs 256 bytes, the length byte included.
    address[0] = 0;
    if (mAddress != nullptr)
        CopyPString(address, mAddressText.GetPtr(), 255);
}

void QLRMainWindowDeclarationDisplay::SetAddressText(ConstStringPtr address) {
    if (mAddress == nullptr)
        return;
    // The copy is what GetAddressText reads back, so it must change together with the control.
    mAddressText = CPPString::FromPString(address);
    mAddress->SetText(address, false);
}

void QLRMainWindowDeclarationDisplay::Activate() {
    QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb>::Activate();
    RefillEditMenu(kDeclarationEditMenu);
    // Any menu left from an earlier activation is removed first, so that activating twice does not
    // insert a second one.
    RemoveDisplayMenu(mWebMenu);
    mWebMenu = InsertDisplayMenu(kDeclarationMenu);
}

// Undoes Activate in reverse: the page's menu goes before the base display is deactivated.
void QLRMainWindowDeclarationDisplay::Deactivate() {
    RemoveDisplayMenu(mWebMenu);
    QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb>::Deactivate();
}

void QLRMainWindowDeclarationDisplay::RestoreDisplayState(QLRDisplayState& state) {
    // With no saved address, the home page load started by the constructor stands.
    if (mWebView != nullptr && state.text1.Length() > 0)
        mWebView->LoadURL(state.text1.GetPtr());
}

std::unique_ptr<QLRDisplayState> QLRMainWindowDeclarationDisplay::SaveDisplayState() {
    auto state = std::make_unique<QLRDisplayState>();
    if (mWebView != nullptr) {
        // The address comes from the web view and not from the toolbar's text. The zeroed buffer
        // reads as an empty string if nothing is written to it, and restoring then loads nothing.
        // A Str255 holds 255 characters at most.
        Str255 address{};
        mWebView->GetURL(address);
        state->text1 = CPPString::FromPString(address);
    }
    return state;
}

// These ten commands are the ones the toolbar's controls send. A command added to the toolbar
// needs its case here as well, or it gets false like any other.
bool QLRMainWindowDeclarationDisplay::ModuleTakesFirst(std::int32_t command) {
    switch (command) {
    case decl::kHome:
    case decl::kBack:
    case decl::kForward:
    case decl::kReload:
    case decl::kStop:
    case decl::kOpenInBrowser:
    case decl::kTextLarger:
    case decl::kTextSmaller:
    case decl::kInsertNumero:
    case decl::kEditRevenus: return true;
    default: return false;
    }
}

namespace {

// Home, the membership number and the income figures are the page's own even when nothing
// further answers them.
bool AlwaysDeclarations(std::int32_t command) {
    return command == decl::kHome || command == decl::kInsertNumero || command == decl::kEditRevenus;
}

}  // namespace

bool QLRMainWindowDeclarationDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // When the base answers, its enabled and marked values stand. Only an unanswered home,
    // membership number or income command is enabled here, with the mark left as the caller set
    // it; an unanswered reload, for instance, stays unanswered.
    if (QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb>::ValidateCommand(command, enabled, marked))
        return true;
    if (!AlwaysDeclarations(command))
        return false;
    enabled = true;
    return true;
}

bool QLRMainWindowDeclarationDisplay::ProcessCommand(std::int32_t command) {
    // The base runs first, whatever the command. The second test performs nothing: it only reports
    // the three commands as handled when the base returned false.
    return QLRMainWindowGroupeDisplay_T<QLRUserDeclarationWeb>::ProcessCommand(command) || AlwaysDeclarations(command);
}

QLRUserPreferences* QLRMainWindowDeclarationDisplay::GetUserPreferences() {
    // The page holds its group by reference, so this pointer is not null.
    return &QLRUserDeclarationWeb::GetGroup();
}

void RegisterDeclarationDisplay(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowDeclarationDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t, CPContainerView& container,
                         const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          // The constructor takes the group by reference, so a document without
                          // one gets no display, and the caller must accept null. The third
                          // argument, a number, is not used.
                          if (document.group == nullptr)
                              return nullptr;
                          return new QLRMainWindowDeclarationDisplay(&window, itemId, &container, *document.group);
                      });
}
