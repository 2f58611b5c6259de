/*
 * Runs an account's bank site pane: browsing commands, the stored address and login, a balance
 * read from selected text, and the filing of downloaded statements. The module sends commands to
 * mWebView and leaves the ones it does not know to its base class. A download goes through
 * GetDownloadDestination, which chooses a temporary place and marks the kind of file, then
 * DownloadDidFinish, which files it and tells the module, which may offer the reconciliation.
 * Windows opened by a page get views that share the module and pass their statement state up to
 * the parent view.
 */
#include "app/account/web/QLRCompteWeb.h"

#include "app/account/web/QLRCompteWebTexts.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/QLRGlobalPreferences.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserStatements.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "framework/internet/net/CPReachability.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <fstream>

namespace {

namespace web = qlr_compte_web;

constexpr std::uint16_t kAltKey = 0x0800;
constexpr std::uint32_t kSubWebViewID = 1;
constexpr std::uint32_t kFillsWindow = pane_resize::kWidth | pane_resize::kHeight;

// Shared by all web modules and views of the program; once set, nothing here clears it.
bool gDebugMode = false;

// The literals hold accents as Mac Roman bytes, such as \x8E for é. A literal is split after such
// a byte when the next letter could be read as one more hex digit, as the f of "finir" would be.
CPPString Mac(const char* text) {
    return CPPString::FromCString(text);
}

// Pages a bank's window opened are decided like the pane's; their container is the program's.
CPCommandHandler* ProgramContainer() {
    return GetGlobalContainer();
}

}  // namespace

// ---- QLRCompteWeb -------------------------------------------------------------------------------

QLRCompteWeb::QLRCompteWeb(QLRCompte& compte) : QLRCompteModule(compte, kModuleID) {
    // The modifier is read while the module is being created, so the key must be down at that
    // moment; otherwise the question is not asked.
    if ((GetCurrentKeyModifiers() & kAltKey) != 0 && AskOkCancel(Mac("Activer le mode debug ?").GetPtr()))
        SetDebugMode();
}

bool QLRCompteWeb::IsDebugMode() {
    return gDebugMode;
}

void QLRCompteWeb::SetDebugMode() {
    gDebugMode = true;
}

// Appends one record to a file on the desktop: the first text, then a tab and the second if there
// is one, then a carriage return. When the folder or file cannot be specified the record is
// dropped without a message, so tracing does not interrupt browsing.
void QLRCompteWeb::Trace(const char* file, ConstStringPtr first, ConstStringPtr second) {
    if (!gDebugMode)
        return;
    CPFileSpec desktop;
    CPFileSpec spec;
    if (!GetDesktopFolderSpec(desktop))
        return;
    MakeFileSpecInFolder(desktop, Mac(file).GetPtr(), spec);
    if (spec.path[0] == 0)
        return;
    // Pascal strings keep their length in byte 0 and their text from byte 1.
    std::string record(reinterpret_cast<const char*>(first + 1), first[0]);
    if (second != nullptr)
        record += '\t' + std::string(reinterpret_cast<const char*>(second + 1), second[0]);
    std::ofstream out(FileSpecToPath(spec), std::ios::binary | std::ios::app);
    out << record << '\r';
}

void QLRCompteWeb::Trace(const char* text) {
    Trace("QLR_WEB_LOG", Mac(text).GetPtr());
}

void QLRCompteWeb::Open(CPWindow* window) {
    if (!AttachOwnWindow(window))
        return;
    window->SetTitle(Mac("Site web banque").GetPtr());
    window->Show();
}

void QLRCompteWeb::LoadBankSite() {
    QLRComptePointagePrefs prefs{};
    GetCompte().GetInternetPrefs(prefs);
    if (mWebView != nullptr)
        mWebView->LoadURL(prefs.url);
}

void QLRCompteWeb::GoToAddress(ConstStringPtr address) {
    if (mWebView == nullptr)
        return;
    mWebView->LoadURL(address);
    QLRComptePointagePrefs prefs{};
    GetCompte().GetInternetPrefs(prefs);
    // The offer to keep the address is made only while the account has no bank address, so
    // visiting another site does not disturb a stored one.
    if (prefs.url[0] != 0)
        return;
    if (AskYesNo(Mac("Voulez-vous d\x8E" "finir l'adresse de ce site comme l'adresse par d\x8E" "faut de votre banque ?")
                     .GetPtr())) {
        // What is stored is the address the view reports once the question is answered, which may
        // differ from the one passed in, for instance after a redirection.
        mWebView->GetURL(prefs.url);
        GetCompte().SetInternetPrefs(prefs);
    }
}

void QLRCompteWeb::RememberAddress(ConstStringPtr address) {
    QLRComptePointagePrefs prefs{};
    // The preferences are read, changed and written back whole, so that the login and the other
    // fields survive. Unlike GoToAddress, this replaces a stored address without asking.
    GetCompte().GetInternetPrefs(prefs);
    CopyPString(prefs.url, address, 255);
    GetCompte().SetInternetPrefs(prefs);
}

void QLRCompteWeb::OpenInBrowser(ConstStringPtr address) {
    OpenURLInBrowser(address);
}

void QLRCompteWeb::ReadBalance() {
    if (mWebView == nullptr)
        return;
    CPFileSpec compteFile;
    GetCompte().GetFileSpec(compteFile);
    std::string selected;
    mWebView->CopySelectionText(selected);
    // No selection ends quietly, while selected text that cannot be read as an amount gets an
    // alert.
    if (selected.empty())
        return;
    double amount = 0;
    if (!web::ReadBalanceText(selected, amount)) {
        ShowWarningAlert(Mac("Impossible de lire le solde !").GetPtr());
        return;
    }
    QLRUserPreferences* group = GetCompte().GetGroupe();
    QLRReleveInternetCompte target;
    // The account's own file is handed to the chooser, but the balance goes to the target that
    // comes back, which may be another account; the closing message therefore names the target.
    if (group == nullptr || !group->ChooseStatementTarget(compteFile, false, target))
        return;
    try {
        // A refused write and an exception both end here without a message, so the confirmation
        // below appears only for a balance that was written.
        if (!group->WriteInternetBalance(target.compteFile, GetCurrentCPDate(), amount))
            return;
    } catch (const CPException&) {
        return;
    }
    Str255 message;
    CopyPString(message, Mac("Le solde de ^1 a \x8Et\x8E m\x8Emoris\x8E pour le compte ^2 !").GetPtr(), 255);
    Str255 shown;
    // The amount is shown with the group's own decimals and thousands setting, then takes the
    // place of ^1 in the message; the account's name takes that of ^2.
    DoubleToPString(shown, group->GetDecimales(), group->GetMilliers(), amount);
    ReplaceParam(message, 1, shown);
    ReplaceParam(message, 2, GetFileSpecName(target.compteFile, true).GetPtr());
    ShowWarningAlert(message);
}

// Works in two ways: a stored login is inserted in the page at once; without one, the text
// selected in the page is offered as the login to store, and nothing is inserted this time.
void QLRCompteWeb::InsertLogin() {
    if (mWebView == nullptr)
        return;
    QLRComptePointagePrefs prefs{};
    GetCompte().GetInternetPrefs(prefs);
    if (prefs.login[0] != 0) {
        mWebView->InsertText(prefs.login);
        return;
    }
    std::string selected;
    mWebView->CopySelectionText(selected);
    if (selected.empty())
        return;
    if (!AskOkCancel(Mac("Aucun identifiant n'est d\x8E" "fini dans les pr\x8E" "f\x8Erences. Voulez-vous m\x8Emoriser "
                         "celui-ci ?")
                         .GetPtr()))
        return;
    // The preference is a Pascal string, so a longer selection is cut to 255 characters.
    CopyPString(prefs.login, CPPString::FromCStringTruncated(selected.c_str(), 255).GetPtr(), 255);
    GetCompte().SetInternetPrefs(prefs);
}

void QLRCompteWeb::DownloadFinished(const CPFileSpec& file) {
    // The view's flag is clear when the user cancelled the choice of accounts, and then there is
    // nothing to reconcile. A download made in a window the bank opened counts too, because
    // SetStatementFile passes the flag up to the parent views.
    if (mWebView == nullptr || !mWebView->GetStatementFlag() || IsPdfNameOf(file))
        return;
    if (AskYesNo(Mac("Relev\x8E t\x8El\x8E" "charg\x8E, souhaitez-vous proc\x8E" "der au rapprochement maintenant ?")
                     .GetPtr()))
        ShowReconciliation();
}

bool QLRCompteWeb::IsPdfNameOf(const CPFileSpec& file) {
    return web::IsPdfName(GetFileSpecName(file, true).GetPtr());
}

bool QLRCompteWeb::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    // Without a web view even the web commands are left to the base class, here and in
    // ProcessCommand.
    if (mWebView == nullptr)
        return QLRCompteModule::ValidateCommand(command, enabled, marked);
    Str255 address;
    switch (command) {
    case web::kBankSite:
    case web::kReload:
    case web::kStop:
    case web::kGoToAddress:
    case web::kInsertLogin:
        enabled = true;
        return true;
    // The engine draws the page out of our reach: nothing of it would reach a printed page.
    case 8:
    case 9:
    case 930:
        enabled = false;
        return true;
    case web::kCopy:
    case web::kReadBalance:
        enabled = mWebView->CanCopy();
        return true;
    case web::kBack:
        enabled = mWebView->CanGoBack();
        return true;
    case web::kForward:
        enabled = mWebView->CanGoForward();
        return true;
    case web::kRememberAddress:
    case web::kOpenInBrowser:
        GetAddressText(address);
        enabled = address[0] != 0;
        return true;
    case web::kTextLarger:
        enabled = mWebView->CanMakeTextLarger();
        return true;
    case web::kTextSmaller:
        enabled = mWebView->CanMakeTextSmaller();
        return true;
    case web::kResetFilterDate:
    case web::kFilterDateBack: {
        QLRCompteInternetPrefs prefs{};
        GetCompte().GetInternetStatementPrefs(prefs);
        // An importDate of 0 means that no filter date is set, which disables both commands.
        enabled = prefs.importDate != 0;
        if (command == web::kResetFilterDate) {
            Str255 current;
            Str255 date{0};
            // The command's own text shows the date, so it is rebuilt from its current wording on
            // each validation; without a filter date an empty date is passed.
            GetCommandText(command, current);
            if (prefs.importDate != 0)
                DateToPString(prefs.importDate, date);
            Str255 text;
            web::MakeFilterDateText(current, date, text);
            SetCommandText(command, text);
        }
        return true;
    }
    default:
        return QLRCompteModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteWeb::ProcessCommand(std::int32_t command) {
    if (mWebView == nullptr)
        return QLRCompteModule::ProcessCommand(command);
    Str255 address;
    switch (command) {
    case web::kCopy:
        mWebView->Copy();
        return true;
    case web::kBankSite:
        LoadBankSite();
        return true;
    case web::kBack:
        mWebView->GoBack();
        return true;
    case web::kForward:
        mWebView->GoForward();
        return true;
    case web::kReload:
        mWebView->Reload();
        return true;
    case web::kStop:
        mWebView->StopLoading();
        return true;
    case web::kGoToAddress:
        GetAddressText(address);
        GoToAddress(address);
        return true;
    case web::kRememberAddress:
        GetAddressText(address);
        RememberAddress(address);
        return true;
    case web::kOpenInBrowser:
        GetAddressText(address);
        OpenInBrowser(address);
        return true;
    case web::kTextLarger:
        mWebView->MakeTextLarger();
        return true;
    case web::kTextSmaller:
        mWebView->MakeTextSmaller();
        return true;
    case web::kResetFilterDate:
    case web::kFilterDateBack: {
        QLRCompteInternetPrefs prefs{};
        GetCompte().GetInternetStatementPrefs(prefs);
        // With no filter date there is nothing to reset, and a day taken from 0 would store a
        // meaningless date. The command still counts as handled.
        if (prefs.importDate == 0)
            return true;
        // A reset stores 0, which ValidateCommand reads as no date. The other command goes one day
        // back: 15 March becomes 14 March.
        prefs.importDate =
            command == web::kResetFilterDate ? 0 : AddPeriodToDate(prefs.importDate, -1, period_unit::kDays);
        GetCompte().SetInternetStatementPrefs(prefs);
        return true;
    }
    case web::kReadBalance:
        ReadBalance();
        return true;
    case web::kInsertLogin:
        InsertLogin();
        return true;
    default:
        return QLRCompteModule::ProcessCommand(command);
    }
}

// ---- QLRCompteWebView ---------------------------------------------------------------------------

QLRCompteWebView::QLRCompteWebView(QLRCompteWeb* module, CPWindowOwner* owner, QLRCompteWebView* parentView,
                                   CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                   std::uint32_t resizeFlags)
    : CPWebView(ProgramContainer(), window, parent, id, left, top, width, height, resizeFlags, module),
      mModule(module),
      mOwner(owner),
      mParentView(parentView) {
    // The parent view keeps the windows its pages opened, so that it can delete those still open
    // when it goes. A view without a parent or an owner is not listed.
    if (mParentView != nullptr && mOwner != nullptr)
        mParentView->mPageWindows.AddObjectOnce(mOwner);
}

QLRCompteWebView::~QLRCompteWebView() {
    // Taken off the parent's list first; otherwise the parent's destructor would delete this owner
    // a second time.
    if (mParentView != nullptr && mOwner != nullptr)
        mParentView->mPageWindows.RemoveObject(mOwner);
    // The owners are copied before any is deleted: deleting one can take its view along, and that
    // view's destructor removes the owner from mPageWindows, which would shift the entries under a
    // loop over the list itself.
    std::vector<CPWindowOwner*> owners;
    for (std::uint32_t i = 1; i <= mPageWindows.GetCount(); ++i)
        owners.push_back(mPageWindows.GetObjectAt(i));
    for (CPWindowOwner* owner : owners)
        delete owner;
}

void QLRCompteWebView::GetTextShownHost(StringPtr host) {
    CPPreferences(CPPString().GetPtr()).GetString(Mac("QLRWebViewTextShownHost").GetPtr(), CPPString().GetPtr(), host);
}

void QLRCompteWebView::SetStatementFile(bool flag, const CPFileSpec* file) {
    mStatementFlag = flag ? 1 : 0;
    // A null file changes the flag alone and keeps the file remembered before. FileTextDownload
    // relies on this, since DownloadDidFinish still hands mStatementFile to the module afterwards.
    if (flag && file != nullptr)
        mStatementFile = *file;
    if (mParentView != nullptr)
        mParentView->SetStatementFile(flag, file);
}

// Returns false when the address matched a bank callback, whose command is then passed to the
// module, and true for other addresses or when there is no module. The stored bank address takes
// part in the match.
bool QLRCompteWebView::IsCallbackURL(const unsigned char*, const unsigned char* host, const unsigned char* path,
                                     const unsigned char* query) {
    if (mModule == nullptr)
        return true;
    QLRComptePointagePrefs prefs{};
    mModule->GetCompte().GetInternetPrefs(prefs);
    std::int32_t command = 0;
    if (!web::GetBankCallbackCommand(host, path, query, prefs.url, command))
        return true;
    mModule->ProcessCommandIfEnabled(command);
    return false;
}

bool QLRCompteWebView::IsDownloadFile(const unsigned char* host, const unsigned char* path,
                                      const unsigned char* query) {
    // Trace tests the mode itself; testing it here as well spares building the query names when
    // nothing would be written.
    if (QLRCompteWeb::IsDebugMode()) {
        QLRCompteWeb::Trace("DownloadLinkClick");
        Str255 names;
        web::QueryNames(query, names);
        QLRCompteWeb::Trace("QLR_WEB_LINK", path, names);
    }
    return CPWebView::IsDownloadFile(host, path, query);
}

bool QLRCompteWebView::IsDownloadMimeType(const unsigned char* url, const unsigned char* mimeType) {
    if (QLRCompteWeb::IsDebugMode()) {
        QLRCompteWeb::Trace("DownloadFile");
        QLRCompteWeb::Trace("QLR_WEB_MIME", mimeType);
    }
    Str255 host;
    GetTextShownHost(host);
    return web::IsBankDownloadMimeType(url, mimeType, host);
}

void QLRCompteWebView::LoadStarted(const unsigned char* url) {
    if (mModule != nullptr)
        mModule->SetAddressText(url);
    // The preferences are read at each load, so a changed user agent applies from the next page
    // on. Without one, the agent in use is left alone.
    QLRGlobalPreferences preferences;
    if (preferences.HasWebUserAgent()) {
        Str255 agent;
        preferences.GetWebUserAgent(agent);
        SetUserAgent(agent);
    }
    CPWebView::LoadStarted(url);
}

platform::CocoaWebViewController* QLRCompteWebView::CreateSubWebView(const unsigned char*) {
    // The owner comes first because the view is built in its window, and SetWebView then gives it
    // that view. Passing this view as the parent enters the owner in mPageWindows, and sharing
    // mModule makes downloads in the new window file for the same account.
    auto* owner = new CPSubWebViewWindowOwner(this, GetContainer());
    auto* view = new QLRCompteWebView(mModule, owner, this, owner->GetWindow(), nullptr, kSubWebViewID, 0, 0, -1, -1,
                                      kFillsWindow);
    QLRCompteWeb::Trace("OpenNewWebView");
    owner->SetWebView(view);
    return view->GetWebController();
}

void QLRCompteWebView::DownloadDidBegin(const unsigned char*) {
    QLRCompteWeb::Trace("DownloadDidBegin");
}

// Here name goes both ways: it arrives with the suggested name and leaves with the one made from
// it. When no temporary place can be specified the function returns false before marking the
// download for filing.
bool QLRCompteWebView::GetDownloadDestination(const unsigned char*, std::string& folder, unsigned char* name) {
    QLRCompteWeb::Trace("GetDownloadDestination");
    // The previous download's statement is forgotten first, so that an early return below leaves
    // the flag clear here and in the parent views.
    SetStatementFile(false, nullptr);
    // The kind is judged from the suggested name, before MakeDownloadName makes another from it.
    const bool pdf = web::IsPdfName(name);
    QLRCompteWeb::Trace(pdf ? "\t-> PDF" : "\t-> Not PDF");
    Str255 made;
    web::MakeDownloadName(name, made);
    CPFileSpec temporary;
    if (!GetTemporaryFolderSpec(temporary))
        return false;
    // The file is not there yet: only its place is wanted.
    mDownloadFile = CPFileSpec{};
    MakeFileSpecInFolder(temporary, made, mDownloadFile);
    if (mDownloadFile.path[0] == 0)
        return false;
    folder = FileSpecToPath(temporary);
    CopyPString(name, made, 255);
    SetStatementFile(true, &mDownloadFile);
    // This mark tells DownloadDidFinish that the file was placed here and must be filed; the
    // pending flag set next tells it whether to file it as text or as PDF.
    mOwnDestination = 1;
    (pdf ? mPdfPending : mTextPending) = 1;
    return true;
}

void QLRCompteWebView::DownloadDidFinish(const unsigned char*, const std::string&) {
    if (QLRCompteWeb::IsDebugMode()) {
        QLRCompteWeb::Trace("DownloadDidFinish");
        std::string path;
        const bool known = GetFileSpecPath(mDownloadFile, path);
        QLRCompteWeb::Trace(("Download destination : " + (known ? path : std::string("undefined"))).c_str());
    }
    if (mOwnDestination != 0) {
        try {
            if (mPdfPending == 0)
                FileTextDownload();
            else
                FilePdfDownload();
        } catch (const CPException&) {
            // A file that could not be filed stays in the temporary folder.
        }
    }
    // Cleared even after a failed filing, so that a later finish without a destination chosen here
    // does not file the old download again.
    mOwnDestination = 0;
    // A copy, since a reference to the member would dangle once the view is deleted during the
    // call.
    const CPFileSpec file = mStatementFile;
    // Last: the module may show the reconciliation, which deletes it and this view.
    if (mModule != nullptr)
        mModule->DownloadFinished(file);
}

void QLRCompteWebView::FileTextDownload() {
    if (mTextPending == 0)
        return;
    mTextPending = 0;
    QLRCompteWeb::Trace(FileSpecIsFile(mDownloadFile) ? "Download file exists ? Y" : "Download file exists ? N");
    QLRUserPreferences* group = mModule != nullptr ? mModule->GetCompte().GetGroupe() : nullptr;
    if (group == nullptr)
        return;
    CPFileSpec compteFile;
    mModule->GetCompte().GetFileSpec(compteFile);
    CPArray_T<QLRReleveInternetCompte> targets;
    const bool confirmed = group->ChooseStatementTargets(compteFile, true, targets);
    // Cancelling clears the flag, so the module offers no reconciliation, and the download stays
    // in the temporary folder.
    SetStatementFile(confirmed, nullptr);
    if (!confirmed)
        return;
    // One download can serve several accounts or cards, each getting its own copy. The array
    // counts from 1.
    for (std::uint32_t i = 1; i <= targets.GetCount(); ++i) {
        QLRReleveInternetCompte target;
        targets.GetItem(i, target);
        CPFileSpec folder;
        // A target whose folder cannot be had is passed over, and the remaining ones still get
        // their copies.
        if (!group->GetInternetStatementsFolder(target.compteFile, folder, true))
            continue;
        CPPString name = GetFileSpecName(mDownloadFile, true);
        Str255 fileName;
        name.CopyTo(fileName);
        CPFileSpec statement;
        // A nonzero carte files the statement under the card's name, and zero under the account
        // itself. Here fileName goes in with the download's name for the group to work on; if no
        // statement name can be made, the copy keeps the download's own name.
        const bool named = target.carte != 0
                               ? group->NewCardStatementFileSpec(target.compteFile, target.carteName, fileName, statement)
                               : group->NewMainStatementFileSpec(target.compteFile, fileName, statement);
        CopyFileSpecToFolder(mDownloadFile, folder, named ? fileName : name.GetPtr());
    }
    if (FileSpecIsFile(mDownloadFile))
        DeleteFileSpec(mDownloadFile);
}

// Filing a PDF takes two answers from the user, the account and then the statement number, from
// which the group makes the file's name. Giving up either one leaves the download in the temporary
// folder.
void QLRCompteWebView::FilePdfDownload() {
    mPdfPending = 0;
    if (!web::IsPdfName(GetFileSpecName(mDownloadFile, true).GetPtr()))
        return;
    QLRCompteWeb::Trace("\t-> PDF");
    QLRUserPreferences* group = mModule != nullptr ? mModule->GetCompte().GetGroupe() : nullptr;
    if (group == nullptr)
        return;
    CPFileSpec compteFile;
    mModule->GetCompte().GetFileSpec(compteFile);
    CPFileSpec chosen;
    if (!group->ChoosePdfStatementCompte(compteFile, chosen))
        return;
    Str255 number{0};
    if (!AskText(Mac("Veuillez indiquer le num\x8Ero de relev\x8E associ\x8E \x88 ce relev\x8E PDF :").GetPtr(), number))
        return;
    // An empty number cannot name the statement, so it ends the filing with a beep instead of
    // asking again.
    if (number[0] == 0) {
        Beep();
        return;
    }
    CPFileSpec folder;
    CPFileSpec file;
    if (!group->GetPdfStatementsFolder(chosen, folder, true) || !group->GetPdfStatementFileSpec(chosen, number, file))
        return;
    // The temporary file is deleted only once the copy has succeeded; after a failed copy it may
    // be the one file left.
    if (CopyFileSpecToFolder(mDownloadFile, folder, GetFileSpecName(file, true).GetPtr()) &&
        FileSpecIsFile(mDownloadFile))
        DeleteFileSpec(mDownloadFile);
}

// ---- QLRCompteWebBottomView ---------------------------------------------------------------------

QLRCompteWebBottomView::QLRCompteWebBottomView(QLRCompteWeb* module, CPWebView* webView, CPPaneContainer* window,
                                               CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                               std::int32_t top, std::int32_t width, std::int32_t height,
                                               std::uint32_t resizeFlags, std::uint8_t flag)
    : CPWebStatusView(webView, window, parent, id, left, top, width, height, resizeFlags, flag), mModule(module) {
    // The view makes itself known to the module, which holds a plain pointer to it; the destructor
    // must therefore take that pointer back.
    if (mModule != nullptr)
        mModule->SetStatusView(this);
}

QLRCompteWebBottomView::~QLRCompteWebBottomView() {
    // Cleared only if the module still points to this view: a newer status view may have taken its
    // place, and its pointer must stay.
    if (mModule != nullptr && mModule->GetStatusView() == this)
        mModule->SetStatusView(nullptr);
}
