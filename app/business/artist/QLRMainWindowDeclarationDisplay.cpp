// The declaration page in the main window.

#include "app/business/artist/QLRMainWindowDeclarationDisplay.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPView.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

namespace decl = qlr_declaration;

constexpr std::uint32_t kDeclarationToolbar = 1;
constexpr std::uint32_t kDeclarationWebView = 2;
constexpr std::uint32_t kDeclarationFills = pane_resize::kWidth | pane_resize::kHeight;

struct DeclarationButton {
    const char* image;
    const char* toolTip;
    std::int32_t command;
};

const DeclarationButton kDeclarationButtons[] = {
    {"vtb_web_home.png", "Retourner à la page d'accueil du site", decl::kHome},
    {"vtb_web_reload.png", "Recharger la page courante", decl::kReload},
    {"vtb_web_stop.png", "Arrêter le chargement de la page courante", decl::kStop},
};

// Text buttons: the membership number typed into the page, the activity figures to edit.
const DeclarationButton kDeclarationTextButtons[] = {
    {"Numéro d'adhérent", nullptr, decl::kInsertNumero},
    {"Revenus", nullptr, decl::kEditRevenus},
};

}  // namespace

// The page whose address field is the toolbar's text.
class QLRMainWindowDeclarationDisplay::Page final : public QLRUserDeclarationWeb {
public:
    using QLRUserDeclarationWeb::QLRUserDeclarationWeb;
    void GetAddressText(StringPtr address) override { CopyPString(address, mText.GetPtr(), 255); }
    void SetAddressText(ConstStringPtr address) override {
        mText = CPPString::FromPString(address);
        if (field != nullptr)
            field->SetText(address, false);
    }
    CPStaticText* field = nullptr;

private:
    CPPString mText;
};

QLRMainWindowDeclarationDisplay::QLRMainWindowDeclarationDisplay(QLRMainWindow* owner, std::int16_t itemId,
                                                                 CPContainerView* container, QLRUserPreferences& group)
    : QLRMainWindowDisplay(owner, itemId, kDisplayID, container), mPage(std::make_unique<Page>(group)) {
    PaneRect bounds;
    container->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mWebView = new QLRUserDeclarationWebView(*mPage, nullptr, container, kDeclarationWebView, 0, kToolbarHeight, width,
                                             height - kToolbarHeight, kDeclarationFills);
    mPage->SetWebView(mWebView);
    mPage->SetContentPane(container);

    mToolbar = new CPViewToolbarView(nullptr, container, kDeclarationToolbar, 0, 0, width, kToolbarHeight,
                                     pane_resize::kWidth, 0);
    auto* navigation = new CPSegmentedControl(this, mWebView, nullptr, mToolbar, 1, 0, 3, 60, 26, 0, 0, 0);
    navigation->AddImageSegment(MacRomanText("vtb_nav_previous.png").GetPtr(), decl::kBack, false);
    navigation->AddImageSegment(MacRomanText("vtb_nav_next.png").GetPtr(), decl::kForward, false);
    mToolbar->AddSegmentedControl(navigation, 0);
    std::uint32_t id = 2;
    for (const DeclarationButton& button : kDeclarationButtons)
        mToolbar->AddButton(new CPImageButton(MacRomanText(button.image).GetPtr(),
                                              MacRomanText(button.toolTip).GetPtr(), this, mWebView, button.command,
                                              nullptr, mToolbar, id++, 0, 3, 36, 26, 0, 0, nullptr),
                            0);
    for (const DeclarationButton& button : kDeclarationTextButtons)
        mToolbar->AddButton(new CPButton(this, mWebView, button.command, nullptr, mToolbar, id++, 0, 3, 150, 26, 0, 0,
                                         MacRomanText(button.image).GetPtr()),
                            0);
    mAddress = new CPStaticText(nullptr, nullptr, 0, nullptr, mToolbar, id++, 0, 8, 400, 16, 0, nullptr);
    mToolbar->AddStaticText(mAddress, 0);
    mPage->field = mAddress;
    mPage->LoadHomePage();
}

QLRMainWindowDeclarationDisplay::~QLRMainWindowDeclarationDisplay() {
    mPage->field = nullptr;
    mPage->SetWebView(nullptr);
    DeletePane(mToolbar);
    DeletePane(mWebView);
}

QLRUserPreferences* QLRMainWindowDeclarationDisplay::GetUserPreferences() {
    return &mPage->GetGroup();
}

QLRUserDeclarationWeb& QLRMainWindowDeclarationDisplay::GetPage() const {
    return *mPage;
}

bool QLRMainWindowDeclarationDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (mPage->ValidateCommand(command, enabled, marked))
        return true;
    if (command == decl::kHome || command == decl::kInsertNumero || command == decl::kEditRevenus) {
        enabled = true;
        return true;
    }
    return QLRMainWindowDisplay::ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowDeclarationDisplay::ProcessCommand(std::int32_t command) {
    if (mPage->ProcessCommand(command))
        return true;
    if (command == decl::kHome || command == decl::kInsertNumero || command == decl::kEditRevenus)
        return true;
    return QLRMainWindowDisplay::ProcessCommand(command);
}

void RegisterArtistDisplays(QLRDisplayRegistry& registry) {
    registry.Register(QLRMainWindowDeclarationDisplay::kDisplayID,
                      [](QLRMainWindow& window, std::int16_t itemId, std::int16_t, CPContainerView& container,
                         const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                          if (document.group == nullptr)
                              return nullptr;
                          return new QLRMainWindowDeclarationDisplay(&window, itemId, &container, *document.group);
                      });
}
