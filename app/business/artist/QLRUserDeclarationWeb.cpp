// The declaration site's page: home page by social body, membership number, commands.

#include "app/business/artist/QLRUserDeclarationWeb.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/net/CPReachability.h"
#include "model/context/QLRWindowServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/network/NetworkPolicy.h"

#include <cstdlib>

namespace {

// HostKeyOf picks a key within these preferences, and GetSiteHost and SetSiteHost must open the
// same name, or a host that was set would not be found again.
constexpr const char* kDeclarationPreferences = "Quillora";
constexpr const char* kUrssafHostKey = "QLRDeclaration:URSSAFHost";
constexpr const char* kMdaHostKey = "QLRDeclaration:MDAHost";
// The bodies' public sites today.
constexpr const char* kUrssafHost = "www.artistes-auteurs.urssaf.fr";
constexpr const char* kMdaHost = "www.secu-artistes-auteurs.fr";
// Appended for body 1; body 2 opens at the root of its host.
constexpr const char* kUrssafHomePath = "/aa/accueil";

// Null for a body other than 1 or 2. GetSiteHost and SetSiteHost test this before they build a
// string from the key.
const char* HostKeyOf(std::uint32_t organisme) {
    return organisme == 1 ? kUrssafHostKey : organisme == 2 ? kMdaHostKey : nullptr;
}

// The page's host let through the policy, with its port when the setting gives one.
void AllowSite(const std::string& host) {
    // A setting such as "host:8443" is cut at its last colon into the name "host" and port 8443.
    // Without a colon the whole text is the name and the port stays -1.
    std::string name = host;
    int port = -1;
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        name = host.substr(0, colon);
        port = std::atoi(host.c_str() + colon + 1);
    }
    // The change is made on a local policy object and takes effect once SetNetworkPolicy puts it
    // back.
    platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    // A host already let through leaves the policy as it is, so going home again does not add it a
    // second time.
    if (policy.AllowsHost(name, port))
        return;
    policy.AllowHost(name, port);
    platform::SetNetworkPolicy(policy);
}

}  // namespace

namespace qlr_declaration {

std::string GetSiteHost(std::uint32_t organisme) {
    const char* key = HostKeyOf(organisme);
    if (key == nullptr)
        return {};
    CPPreferences prefs(CPPString::FromCString(kDeclarationPreferences));
    Str255 value;
    const CPPString fallback = CPPString::FromCString(organisme == 1 ? kUrssafHost : kMdaHost);
    // A setting that can't be read, or one that is empty, gives the built-in host. Past the key
    // test the body is 1 or 2, so the two-way choice of the fallback is enough.
    if (!prefs.GetString(CPPString::FromCString(key), fallback, value) || value[0] == 0)
        return std::string(reinterpret_cast<const char*>(fallback.GetPtr() + 1), fallback.Length());
    // Pascal string: byte 0 holds the length and the text starts at byte 1, which limits a host to
    // 255 characters.
    return std::string(reinterpret_cast<const char*>(value + 1), value[0]);
}

// False for a body without a key, otherwise what the preferences answer. Storing an empty host
// brings the built-in one back, since GetSiteHost treats an empty value as unset.
bool SetSiteHost(std::uint32_t organisme, const std::string& host) {
    const char* key = HostKeyOf(organisme);
    if (key == nullptr)
        return false;
    CPPreferences prefs(CPPString::FromCString(kDeclarationPreferences));
    return prefs.SetString(CPPString::FromCString(key), CPPString::FromCString(host.c_str()));
}

std::string HomePageAddress(std::uint32_t organisme) {
    const std::string host = GetSiteHost(organisme);
    if (host.empty())
        return {};
    return "https://" + host + (organisme == 1 ? kUrssafHomePath : "/");
}

}  // namespace qlr_declaration

namespace decl = qlr_declaration;

// The group is held by reference and also given to the base by pointer, so it must outlive this
// object.
QLRUserDeclarationWeb::QLRUserDeclarationWeb(QLRUserPreferences& group) : CPWindowOwner(&group), mUser(group) {}

QLRUserDeclarationWeb::~QLRUserDeclarationWeb() = default;

void QLRUserDeclarationWeb::LoadHomePage() {
    QLRUserAuteurActivitePrefs activite;
    mUser.GetAuteurActivitePrefs(activite);
    const std::string address = decl::HomePageAddress(activite.organisme);
    // The address is empty for a group whose body is neither 1 nor 2; the page on show is then
    // left alone.
    if (address.empty() || mWebView == nullptr)
        return;
    // This comes before the load, so that the policy already admits the host when the page is
    // requested. The host is passed without scheme or path, the form AllowSite can split.
    AllowSite(decl::GetSiteHost(activite.organisme));
    mWebView->LoadURL(CPPString::FromCString(address.c_str()));
}

void QLRUserDeclarationWeb::InsertNumero() {
    QLRUserAuteurActivitePrefs activite;
    mUser.GetAuteurActivitePrefs(activite);
    if (mWebView != nullptr)
        mWebView->InsertText(activite.numero);
}

void QLRUserDeclarationWeb::EditRevenus() {
    // The page is recorded in the group before the dialog opens on that same page.
    mUser.SetPreferencesPage(decl::kActivitePage);
    GetWindowServices().OpenGroupPrefsDialog(&mUser, decl::kActivitePage);
}

bool QLRUserDeclarationWeb::OfferFurther(std::int32_t command, bool& enabled, bool& checked) {
    // The group is asked when the window owner does not know the command; the first that answers
    // settles the status.
    return CPWindowOwner::FindCommandStatus(command, enabled, checked) ||
           mUser.ValidateCommand(command, enabled, checked);
}

bool QLRUserDeclarationWeb::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    // Without a web view the page's own commands can't be carried out, so the whole set goes to
    // the window owner and the group. ObeyCommand makes the same choice.
    if (mWebView == nullptr)
        return OfferFurther(command, enabled, checked);
    Str255 address;
    switch (command) {
    case decl::kPageSetup:
    case decl::kPrint:
    case decl::kReload:
    case decl::kStop:
        enabled = true;
        return true;
    // Claimed but disabled: returning true keeps the window owner and the group from being asked.
    case decl::kNever:
        enabled = false;
        return true;
    case decl::kBack:
        enabled = mWebView->CanGoBack();
        return true;
    case decl::kForward:
        enabled = mWebView->CanGoForward();
        return true;
    case decl::kOpenInBrowser:
        GetAddressText(address);
        enabled = address[0] != 0;
        return true;
    case decl::kTextLarger:
        enabled = mWebView->CanMakeTextLarger();
        return true;
    case decl::kTextSmaller:
        enabled = mWebView->CanMakeTextSmaller();
        return true;
    case decl::kHome:
    case decl::kInsertNumero:
    case decl::kEditRevenus:
        // Set before the others are asked, so one that answers may still change it. The return
        // value is theirs.
        enabled = true;
        return OfferFurther(command, enabled, checked);
    default:
        return OfferFurther(command, enabled, checked);
    }
}

bool QLRUserDeclarationWeb::ObeyCommand(std::int32_t command) {
    // Same order as OfferFurther: the window owner first, then the group if the owner declines.
    const auto further = [this, command] { return CPWindowOwner::ObeyCommand(command) || mUser.ProcessCommand(command); };
    if (mWebView == nullptr)
        return further();
    Str255 address;
    switch (command) {
    case decl::kPageSetup: mWebView->PageSetup(); return true;
    case decl::kPrint: mWebView->Print(); return true;
    case decl::kNever: return true;
    case decl::kBack: mWebView->GoBack(); return true;
    case decl::kForward: mWebView->GoForward(); return true;
    case decl::kReload: mWebView->Reload(); return true;
    case decl::kStop: mWebView->StopLoading(); return true;
    case decl::kOpenInBrowser:
        // The field is read again here, as its text may have changed since the status was asked;
        // an empty one opens nothing, yet the command counts as handled.
        GetAddressText(address);
        if (address[0] != 0)
            OpenURLInBrowser(address);
        return true;
    case decl::kTextLarger: mWebView->MakeTextLarger(); return true;
    case decl::kTextSmaller: mWebView->MakeTextSmaller(); return true;
    // The work is done first and the command then passed on, so the result says whether the window
    // owner or the group took it, not whether a page was loaded.
    case decl::kHome: LoadHomePage(); return further();
    case decl::kInsertNumero: InsertNumero(); return further();
    case decl::kEditRevenus: EditRevenus(); return further();
    default: return further();
    }
}

QLRUserDeclarationWebView::QLRUserDeclarationWebView(QLRUserDeclarationWeb& owner, CPPaneContainer* window,
                                                     CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                                     std::int32_t top, std::int32_t width, std::int32_t height,
                                                     std::uint32_t resizeFlags)
    : CPWebView(&owner, window, parent, id, left, top, width, height, resizeFlags, nullptr), mOwner(owner) {}

QLRUserDeclarationWebView::~QLRUserDeclarationWebView() = default;

void QLRUserDeclarationWebView::LoadStarted(const unsigned char* url) {
    // The base keeps the load's state for the later notices; its text is taken back.
    CPWebView::LoadStarted(url);
    SetStatusText(CPPString());
    // A null address empties the field. The temporary string lives until the call ends, so its
    // pointer is good for the call but must not be kept.
    mOwner.SetAddressText(url != nullptr ? url : CPPString().GetPtr());
}

void QLRUserDeclarationWebView::LoadFinished() {
    // The base runs first, so a status text it may set is cleared by the next line.
    CPWebView::LoadFinished();
    SetStatusText(CPPString());
}
