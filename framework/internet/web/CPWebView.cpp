#include "framework/internet/web/CPWebView.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "platform/text/TextServices.h"
#include "platform/views/CocoaWebViewController.h"

#include <string_view>

namespace {


std::string_view View(const unsigned char* text) {
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text + 1), text[0]) : std::string_view();
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

CPWebView::CPWebView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                     std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                     CPCommandHandler* handler)
    : mHandler(handler) {
    platform::WebViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaWebViewController>(
        &AsPaneClient(), &client, platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPWebView::~CPWebView() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetCPWebView(nullptr);
    DetachController();
}

platform::CocoaWebViewController* CPWebView::GetWebController() const {
    return static_cast<platform::CocoaWebViewController*>(GetController());
}

void CPWebView::LoadURL(ConstStringPtr address) {
    mLocation = CPPString::FromPString(address);
    mIsFile = false;
    std::string url = platform::PStringToUtf8(address);
    if (url.find("://") == std::string::npos && url.rfind("about:", 0) != 0)
        url = "https://" + url;
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetURL(url);
}

void CPWebView::LoadFile(const std::string& path) {
    Str255 location;
    platform::Utf8ToPString(path.data(), path.size(), location);
    mLocation = CPPString::FromPString(location);
    mIsFile = true;
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->SetFilePath(path);
}

StringPtr CPWebView::GetURL(StringPtr address) {
    CopyPString(address, mLocation.GetPtr(), 255);
    return address;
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

void CPWebView::Reload() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->Reload();
}

void CPWebView::StopLoading() {
    if (platform::CocoaWebViewController* controller = GetWebController())
        controller->StopLoading();
}

void CPWebView::SetStatusText(ConstStringPtr text) {
    mStatus = CPPString::FromPString(text);
    BroadcastMessage(cp_command_message::kKind, cp_command_message::kStatusChanged, nullptr);
}

void CPWebView::SetStatus(const char* lead, ConstStringPtr text) {
    SetStatusText(CPPString::ConcatTruncated(CPPString::FromCString(lead).GetPtr(), text, 255).GetPtr());
}

bool CPWebView::IsCallbackURL(const unsigned char*, const unsigned char* path, const unsigned char* query) {
    const std::string_view queryText = View(query);
    if (mHandler == nullptr || !EndsWith(View(path), "callback") || queryText.rfind("cmd=", 0) != 0)
        return true;
    const CPPString number = CPPString::FromSubstring(query, 5, query[0] - 4);
    mHandler->ProcessCommandIfEnabled(PStringToNum(number.GetPtr()));
    return false;
}

bool CPWebView::IsDownloadFile(const unsigned char*, const unsigned char*, const unsigned char*) {
    return false;
}

bool CPWebView::IsDownloadMimeType(const unsigned char*, const unsigned char*) {
    return false;
}

void CPWebView::LoadStarted(const unsigned char* url) {
    mLoading = true;
    SetStatus("Chargement de ", url);
}

void CPWebView::TitleReceived(const unsigned char*) {}

void CPWebView::LoadFinished() {
    mLoading = false;
    SetStatus("Chargement termin\x8E", CPPString().GetPtr());
}

void CPWebView::LoadFailedEarly(const unsigned char* error) {
    mLoading = false;
    SetStatusText(error);
}

void CPWebView::WaitingFor(const unsigned char*) {}

void CPWebView::Loading(const unsigned char*) {}

void CPWebView::LoadFailed(const unsigned char* error) {
    mLoading = false;
    SetStatusText(error);
}

void CPWebView::ShowLinkStatus(const unsigned char* url) {
    SetStatusText(url);
}

platform::CocoaWebViewController* CPWebView::CreateSubWebView(const unsigned char*) {
    return nullptr;
}

void CPWebView::WindowShown() {}

void CPWebView::DownloadDidBegin(const unsigned char*) {}

bool CPWebView::GetDownloadDestination(const unsigned char*, std::string&, unsigned char*) {
    return false;
}

void CPWebView::DownloadDidFinish(const unsigned char*, const std::string&) {}
