/*
 * Wraps a Cocoa web view controller as a pane of the program, with a status line pane and an owner
 * for the windows that pages open. Commands go down to the controller, and do nothing when there
 * is none. The engine's events come back through the client methods, which keep a status text and
 * broadcast each change, so that the status pane redraws itself. Call-back links are turned into
 * commands for the handler given at construction. Texts are Mac Roman on the program's side and
 * UTF-8 on the controller's.
 */
#include "framework/internet/web/CPWebView.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/internet/web/CPWebLinks.h"
#include "platform/text/Clipboard.h"
#include "platform/text/TextServices.h"
#include "platform/views/CocoaWebViewController.h"

#include <cctype>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t kSubWebViewID = 1;
constexpr std::uint32_t kSubWebViewResizing = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::uint32_t kSubWindowAttributes = 14;
constexpr RGBColor kStatusBlack{0, 0, 0};
constexpr std::int16_t kStatusFontSize = 10;
constexpr std::int16_t kStatusLeft = 6;
constexpr std::int16_t kStatusBaseLine = 14;

std::string WebText(ConstStringPtr text) {
    return text != nullptr ? platform::PStringToUtf8(text) : std::string();
}

// "name:" before anything else, the name as URL schemes are written; "host:8080" is no scheme.
bool HasScheme(const std::string& address) {
    // The name must start with a letter and hold only letters, digits, "+", "-" or "." up to the
    // colon. In "example.com/a:b" the slash ends the test, so the address counts as having no
    // scheme. A colon at the very end still makes a scheme.
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return colon + 1 >= address.size() || !std::isdigit(static_cast<unsigned char>(address[colon + 1]));
}

}  // namespace

// ---- CPWebView ----------------------------------------------------------------------------------

CPWebView::CPWebView(CPCommandHandler* container, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::uint32_t resizeFlags, CPCommandHandler* handler)
    : mHandler(handler), mContainer(container) {
    // The controller is given this object twice, as its pane client and as its web client, and
    // must exist before the pane joins its container.
    platform::WebViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaWebViewController>(
        &AsPaneClient(), &client, platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPWebView::~CPWebView() {
    // The controller must forget this view before the view goes away, and it has to be told while
    // it can still be reached, ahead of DetachController.
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetCPWebView(nullptr);
    DetachController();
}

platform::CocoaWebViewController* CPWebView::GetWebController() const {
    // The cast holds because the constructor installs this kind of controller and no other. The
    // result can be null, so callers test it.
    return static_cast<platform::CocoaWebViewController*>(GetController());
}

void CPWebView::SetUserAgent(ConstStringPtr agent) {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetUserAgent(WebText(agent));
}

void CPWebView::GetUserAgent(StringPtr agent) {
    // Set first, so the caller gets an empty string when there is no controller.
    agent[0] = 0;
    if (platform::CocoaWebViewController* controller = GetWebController()) {
        const std::string text = controller->GetUserAgent();
        platform::Utf8ToPString(text.data(), text.size(), agent);
    }
}

void CPWebView::LoadURL(ConstStringPtr address) {
    mLocation = address != nullptr ? CPPString::FromPString(address) : CPPString();
    mIsFile = false;
    std::string url = WebText(mLocation.GetPtr());
    if (url.empty())
        url = "http://";
    else if (!HasScheme(url))
        url = "https://" + url;
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetURL(url);
}

void CPWebView::GetLocation(StringPtr location) {
    CopyPString(location, mLocation.GetPtr(), 255);
}

StringPtr CPWebView::GetURL(StringPtr address) {
    GetLocation(address);
    return address;
}

void CPWebView::LoadFile(const std::string& path) {
    Str255 location;
    // The location is a Pascal string for display and may lose characters or length in the
    // conversion, so the controller gets the full UTF-8 path instead.
    platform::Utf8ToPString(path.data(), path.size(), location);
    mLocation = CPPString::FromPString(location);
    mIsFile = true;
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetFilePath(path);
}

bool CPWebView::IsCallbackURL(const unsigned char* scheme, const unsigned char* host, const unsigned char* path,
                              const unsigned char* query) {
    std::int32_t command = 0;
    // True leaves the link to load as usual; false means it was a command and is used up. The
    // handler is reached only once all three tests have passed, and the same path serves both the
    // call-back test and the own-page test.
    if (mHandler == nullptr || !GetCallbackCommand(path, query, command) || !IsOwnPage(scheme, host, path))
        return true;
    mHandler->ProcessCommandIfEnabled(command);
    return false;
}

bool CPWebView::IsDownloadFile(const unsigned char*, const unsigned char* path, const unsigned char*) {
    return IsDownloadFilePath(path);
}

bool CPWebView::IsDownloadMimeType(const unsigned char*, const unsigned char* mimeType) {
    return IsDownloadMimeTypeName(mimeType);
}

void CPWebView::PageSetup() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->PageSetup();
}

void CPWebView::Print() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->Print();
}

bool CPWebView::CanCopy() {
    return GetWebController() != nullptr && GetWebController()->CanCopy();
}

void CPWebView::Copy() {
    // The test covers a missing controller too, which is why the next line can use the pointer
    // directly. The other commands that have a "Can" method with such a test follow the same
    // pattern.
    if (CanCopy())
        GetWebController()->Copy();
}

bool CPWebView::CanGoBack() {
    return GetWebController() != nullptr && GetWebController()->CanGoBack();
}

void CPWebView::GoBack() {
    if (CanGoBack())
        GetWebController()->GoBack();
}

bool CPWebView::CanGoForward() {
    return GetWebController() != nullptr && GetWebController()->CanGoForward();
}

void CPWebView::GoForward() {
    if (CanGoForward())
        GetWebController()->GoForward();
}

bool CPWebView::CanReload() {
    // Always offered, whatever the state of the page; Reload itself does nothing without a
    // controller.
    return true;
}

void CPWebView::Reload() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->Reload();
}

bool CPWebView::CanStopLoading() {
    return true;
}

void CPWebView::StopLoading() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->StopLoading();
}

bool CPWebView::CanMakeTextLarger() {
    return GetWebController() != nullptr && GetWebController()->CanMakeTextLarger();
}

void CPWebView::MakeTextLarger() {
    if (CanMakeTextLarger())
        GetWebController()->MakeTextLarger();
}

bool CPWebView::CanMakeTextSmaller() {
    return GetWebController() != nullptr && GetWebController()->CanMakeTextSmaller();
}

void CPWebView::MakeTextSmaller() {
    if (CanMakeTextSmaller())
        GetWebController()->MakeTextSmaller();
}

void CPWebView::InsertText(ConstStringPtr text) {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->InsertText(WebText(text));
}

void CPWebView::CopySelectionText(std::string& text) {
    text.clear();
    platform::CocoaWebViewController* controller = GetWebController();
    if (controller == nullptr)
        return;
    // The selection travels by way of the clipboard, so the order of these two steps matters and
    // the clipboard's contents are affected. When the clipboard has no data to give, the text is
    // empty.
    controller->CopySelection();
    text = platform::GetClipboardService().GetData("").value_or(std::string());
}

void CPWebView::LoadStarted(const unsigned char* url) {
    // Opens the period in which the waiting, loading and error notices below may change the
    // status. LoadFinished closes it, so a late notice cannot overwrite the final text.
    mLoading = true;
    SetStatus("Chargement de ", url);
}

void CPWebView::LoadFinished() {
    mLoading = false;
    // The status is Mac Roman, where the byte 8E is "é".
    SetStatus("Chargement termin\x8E", nullptr);
}

void CPWebView::TitleReceived(const unsigned char* title) {
    if (mTitleWindow != nullptr && title != nullptr)
        mTitleWindow->SetTitle(title);
    // Listeners are told even when no window takes the title.
    StatusChanged();
}

void CPWebView::LoadFailedEarly(const unsigned char*) {
    StatusChanged();
}

void CPWebView::WaitingFor(const unsigned char* url) {
    if (mLoading)
        SetStatus("Attente de ", url);
}

void CPWebView::Loading(const unsigned char* url) {
    if (mLoading)
        SetStatus("Chargement de ", url);
}

void CPWebView::LoadFailed(const unsigned char* error) {
    if (mLoading)
        SetStatus("Erreur lors du chargement de ", error);
}

void CPWebView::ShowLinkStatus(const unsigned char* url) {
    // A command link runs a command of the program and loads nothing: its address would only
    // puzzle the person.
    std::int32_t command = 0;
    if (mHandler != nullptr && GetAddressCallbackCommand(url, command)) {
        SetStatus("", nullptr);
        return;
    }
    // A null address, which is no call-back either, clears the status line. Without a handler,
    // call-back addresses are shown like any other.
    SetStatus("", url);
}

platform::CocoaWebViewController* CPWebView::CreateSubWebView(const unsigned char*) {
    // The owner comes first because it makes the window the view is built in. The view shares this
    // view's container and handler, so command links in the new window reach the same handler.
    auto* owner = new CPSubWebViewWindowOwner(this, mContainer);
    auto* view = new CPWebView(mContainer, owner->GetWindow(), nullptr, kSubWebViewID, 0, 0, -1, -1,
                               kSubWebViewResizing, mHandler);
    // Without this the owner would not know the view, and its destructor would not delete it. The
    // returned controller still belongs to the view.
    owner->SetWebView(view);
    return view->GetWebController();
}

void CPWebView::WindowShown() {}

void CPWebView::DownloadDidBegin(const unsigned char*) {}

void CPWebView::DownloadDidFinish(const unsigned char*, const std::string&) {}

bool CPWebView::GetDownloadDestination(const unsigned char*, std::string&, unsigned char*) {
    // No destination is offered, and neither output is touched.
    return false;
}

void CPWebView::SetStatusText(ConstStringPtr text) {
    mStatus = CPPString::FromPStringTruncated(text != nullptr ? text : CPPString().GetPtr(), 255);
    StatusChanged();
}

void CPWebView::SetStatus(const char* lead, ConstStringPtr text) {
    const CPPString none;
    // The lead comes first, so a long address loses its end: after the 14 characters of
    // "Chargement de ", 241 are left for it.
    SetStatusText(
        CPPString::ConcatTruncated(CPPString::FromCString(lead).GetPtr(), text != nullptr ? text : none.GetPtr(), 255)
            .GetPtr());
}

void CPWebView::StatusChanged() {
    // The message carries no text; listeners fetch it with GetStatusText. Kind and number must
    // stay the pair that CPWebStatusView::ListenToMessage tests.
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

bool CPWebView::CallJavaScript(ConstStringPtr function, ConstStringPtr a1, ConstStringPtr a2, ConstStringPtr a3,
                               ConstStringPtr a4, ConstStringPtr a5) {
    platform::CocoaWebViewController* controller = GetWebController();
    if (controller == nullptr || function == nullptr)
        return false;
    std::vector<std::optional<std::string>> arguments;
    // The first null ends the list, so a value after it is not passed: "a", null, "c" sends only
    // "a". An empty string is still an argument.
    for (ConstStringPtr argument : {a1, a2, a3, a4, a5}) {
        if (argument == nullptr)
            break;
        arguments.emplace_back(WebText(argument));
    }
    return controller->CallJavaScript(WebText(function), arguments);
}

bool CPWebView::SetScriptValue(ConstStringPtr key, ConstStringPtr value) {
    platform::CocoaWebViewController* controller = GetWebController();
    // A null value is refused, not taken as a request to clear the key.
    return controller != nullptr && key != nullptr && value != nullptr &&
           controller->SetScriptValue(WebText(key), WebText(value));
}

bool CPWebView::GetScriptValue(ConstStringPtr key, StringPtr value) {
    platform::CocoaWebViewController* controller = GetWebController();
    std::string text;
    // The caller's value is written only on success.
    if (controller == nullptr || key == nullptr || !controller->GetScriptValue(WebText(key), text))
        return false;
    platform::Utf8ToPString(text.data(), text.size(), value);
    return true;
}

// ---- CPWebStatusView ----------------------------------------------------------------------------

CPWebStatusView::CPWebStatusView(CPWebView* webView, CPPaneContainer* window, CPPaneContainer* parent,
                                 std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, std::uint32_t resizeFlags, std::uint8_t flag)
    : CPPlacardView(window, parent, id, left, top, width, height, resizeFlags), mWebView(webView), mFlag(flag) {
    // Registers for the view's messages. Without a web view the pane stays a plain placard.
    if (webView != nullptr)
        webView->AddListener(this);
}

void CPWebStatusView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) {
    // The placard goes first, as the text is drawn on top of it. The text is read from the web
    // view at each drawing, so no copy here can fall out of date.
    CPPlacardView::Draw(env, area, update);
    env->PenNormal();
    if (mWebView == nullptr)
        return;
    env->SetRGBColor(kStatusBlack);
    env->SetTextAttributes(0, kStatusFontSize, 0, 0);
    env->DrawText(kStatusLeft, kStatusBaseLine, mWebView->GetStatusText().GetPtr());
}

void CPWebStatusView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // The pointer is converted to its broadcaster part before the addresses are compared, since a
    // base of a class with several bases may lie at another address. With a null web view nothing
    // matches.
    if (&broadcaster == static_cast<CPBroadcaster*>(mWebView) && kind == cp_command_message::kKind &&
        number == cp_command_message::kStatusChanged)
        Invalidate();
}

// ---- CPSubWebViewWindowOwner --------------------------------------------------------------------

CPSubWebViewWindowOwner::CPSubWebViewWindowOwner(CPWebView* opener, CPCommandHandler* container)
    : CPWindowOwner(container), mOpener(opener) {
    // The window made here is document-style and is handed to the base class, which
    // CreateSubWebView then asks for it.
    SetClosesWindow(true);
    SetWindow(new CPWindow(this, cp_window::kDocument, nullptr, kSubWindowAttributes, nullptr));
}

CPSubWebViewWindowOwner::~CPSubWebViewWindowOwner() {
    // Runs before the base class's destructor, so the view leaves its parent and is deleted ahead
    // of the base's own clean-up. It must be removed from the parent first, or the parent would
    // keep a pointer to a deleted pane.
    if (mWebView != nullptr) {
        mWebView->RemoveFromParent();
        delete mWebView;
        mWebView = nullptr;
    }
}
