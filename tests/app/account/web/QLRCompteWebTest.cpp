// The bank site module over a real account of a group: its web view's decisions called as the
// engine calls them (no page is loaded), downloads filed into the accounts chosen, the commands
// and the texts they show, and the module deleted by the reconciliation it opens.

#include "app/account/web/QLRCompteWeb.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/ViewPreferenceRecords.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

// Answers given to the question after a download: 1 goes on to the reconciliation, 2 ends there.
constexpr int kOui = 1;
constexpr int kNon = 2;
// Appended directly to an account's file name, hence the leading space and the closing slash:
// "Courant.cpt" gives "Courant.cpt (Relevés)/Relevés Internet/". The accents are UTF-8 bytes.
const std::string kInternetFolder = " (Relev\xC3\xA9s)/Relev\xC3\xA9s Internet/";
const std::string kPdfFolder = " (Relev\xC3\xA9s)/Relev\xC3\xA9s PDF/";
// The literal is cut after some accents because a hex escape takes every hex digit that follows:
// without the cut, the c of "chargé" and the d of "der" would be read as part of the byte.
const std::string kQuestion = "Relev\xC3\xA9 t\xC3\xA9l\xC3\xA9" "charg\xC3\xA9, souhaitez-vous proc\xC3\xA9" "der au "
                              "rapprochement maintenant ?";

// The pane's part of the module: its address field, and what it would show.
class PaneModule : public QLRCompteWeb {
public:
    using QLRCompteWeb::QLRCompteWeb;
    void GetAddressText(StringPtr address) override { P(field).CopyTo(address); }
    void SetAddressText(ConstStringPtr address) override { field = Bytes(address); }
    void ShowReconciliation() override {
        // Counted before the callback, because the callback may delete this module, after which no
        // member can be touched.
        ++reconciliations;
        if (onReconciliation)
            onReconciliation();
    }
    // Only counts, so that a test can tell whether a link really ran the command.
    void InsertLogin() override { ++logins; }

    std::string field;
    int reconciliations = 0;
    int logins = 0;
    std::function<void()> onReconciliation;
};

// Builds an account, its module and the web view inside a temporary tree, with the desktop,
// temporary and data folders redirected there. Module and view know each other both ways: the view
// gets the module at construction, the module gets the view through SetWebView. Tests then call
// the view as the engine would and look at the files, the prompts and the counters.
class CompteWebTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    CompteWebTest() : group(NewGroup()) {
        std::filesystem::create_directories(temp / "tmp");
        std::filesystem::create_directories(temp / "config");
        std::filesystem::create_directories(temp / "Bureau");
        // The desktop is looked up through this file, so the debug traces land in the test's own
        // Bureau folder.
        WriteFileText(temp / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + (temp / "Bureau") + "\"\n");
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        // Kept for the destructor. An empty mTmpDir stands for "was not set", and the variable is
        // then removed instead of restored.
        if (const char* before = std::getenv("TMPDIR"))
            mTmpDir = before;
        setenv("TMPDIR", (temp / "tmp").c_str(), 1);
        platform::EnsureApplication();
        // Account 1 is Courant, as the folders the downloads are filed into show.
        compte = group.OpenCompte(1, false);
        module = std::make_unique<PaneModule>(*compte);
        view = std::make_unique<QLRCompteWebView>(module.get(), nullptr, nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0);
        module->SetWebView(view.get());
    }
    ~CompteWebTest() override {
        // The module must forget the view before the view goes, or it would be left with a
        // dangling pointer. The module is used here without a null test, so a test that deletes it
        // has to build another before it ends.
        module->SetWebView(nullptr);
        view.reset();
        module.reset();
        if (mTmpDir.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", mTmpDir.c_str(), 1);
    }

    // The engine's side of a download of that suggested name: the destination asked, the file
    // written there, the end told.
    std::string Download(const std::string& suggested, const std::string& content) {
        std::string folder;
        Str255 name;
        P(suggested).CopyTo(name);
        // The name goes in as the suggestion and comes back as the name to write under; the folder
        // is only an output.
        EXPECT_TRUE(view->GetDownloadDestination(P("https://client.banque.fr/releve").GetPtr(), folder, name));
        const std::string path = folder + "/" + Bytes(name);
        WriteFileText(path, content);
        // The dialogs run inside this call, so a test queues its expected prompts before calling
        // Download. The path is returned to let it check whether the temporary file was removed or
        // kept.
        view->DownloadDidFinish(P("https://client.banque.fr/releve").GetPtr(), path);
        return path;
    }
    void SetSiteAddress(const std::string& url, const std::string& login = "") {
        QLRComptePointagePrefs prefs{};
        // The current preferences are read first so that only the address and the login change.
        // The login is overwritten too, with an empty one by default.
        compte->GetInternetPrefs(prefs);
        P(url).CopyTo(prefs.url);
        P(login).CopyTo(prefs.login);
        compte->SetInternetPrefs(prefs);
    }
    std::string SiteAddress() {
        QLRComptePointagePrefs prefs{};
        compte->GetInternetPrefs(prefs);
        return Bytes(prefs.url);
    }

    QLRUserPreferences& group;
    testing_views::PaneHost host{600, 400};
    // Not owned here: the fixture never deletes it.
    QLRCompte* compte = nullptr;
    std::unique_ptr<PaneModule> module;
    std::unique_ptr<QLRCompteWebView> view;

private:
    std::string mTmpDir;
};

TEST_F(CompteWebTest, StatementLinksAndApplicationRepliesAreDownloadedPlainTextShownOnTheSetHost) {
    // The extension is recognised in capitals as well, and the path alone is enough, the query
    // being empty.
    EXPECT_TRUE(view->IsDownloadFile(P("client.banque.fr").GetPtr(), P("/x/RELEVE.QIF").GetPtr(), P("").GetPtr()));
    EXPECT_FALSE(view->IsDownloadFile(P("client.banque.fr").GetPtr(), P("/x/compte.html").GetPtr(), P("").GetPtr()));
    const CPPString page = P("https://client.banque.fr/releve");
    EXPECT_TRUE(view->IsDownloadMimeType(page.GetPtr(), P("application/octet-stream").GetPtr()));
    EXPECT_TRUE(view->IsDownloadMimeType(page.GetPtr(), P("text/plain").GetPtr())) << "no host set by default";
    // Set while the view already exists, and the next call follows it. "banque.fr" also covers the
    // page's host client.banque.fr, whereas autre.fr still gets its text downloaded.
    CPPreferences(CPPString().GetPtr()).SetString(P("QLRWebViewTextShownHost").GetPtr(), P("banque.fr").GetPtr());
    EXPECT_FALSE(view->IsDownloadMimeType(page.GetPtr(), P("text/plain").GetPtr()));
    EXPECT_TRUE(view->IsDownloadMimeType(P("https://autre.fr/").GetPtr(), P("text/plain").GetPtr()));
    EXPECT_FALSE(view->IsDownloadMimeType(page.GetPtr(), P("text/html").GetPtr()));
}

TEST_F(CompteWebTest, OnlyTheBanksPagesRunTheModulesCommandsThroughTheirLinks) {
    // Only the host of this address counts for the links: the cases use another path, /callback,
    // and the first one still runs.
    SetSiteAddress("https://client.banque.fr/connexion");
    const struct {
        const char* host;
        const char* query;
        bool runs;
    } cases[] = {
        {"client.banque.fr", "cmd=4201", true},
        {"pirate.fr", "cmd=4201", false},
        {"client.banque.fr", "cmd=1025", false},
    };
    // The result is the reverse of what one might expect: false when the command was run, true
    // when the link was left alone. A known host is not sufficient, since cmd=1025 is refused from
    // the bank's own page.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + "?" + c.query);
        // The module is shared by the cases, so the count restarts for each one.
        module->logins = 0;
        EXPECT_EQ(view->IsCallbackURL(P("https").GetPtr(), P(c.host).GetPtr(), P("/callback").GetPtr(), P(c.query).GetPtr()), !c.runs);
        EXPECT_EQ(module->logins, c.runs ? 1 : 0);
    }
}

TEST_F(CompteWebTest, ADownloadGoesToTheTemporaryFolderUnderItsKindsName) {
    CPFileSpec temporary;
    ASSERT_TRUE(GetTemporaryFolderSpec(temporary));
    // Checks that the redirected TMPDIR is in effect; the expected paths below depend on it.
    ASSERT_EQ(FileSpecToPath(temporary), temp / "tmp");
    const struct {
        const char* suggested;
        const char* name;
    } cases[] = {{"Releve.Ofx", "com.qlr.releve.Ofx"}, {"Releve", "com.qlr.releve"}, {"R.PDF", "com.qlr.releve.pdf"}};
    // The base name is replaced and the extension follows the suggestion: "Ofx" keeps its case,
    // "PDF" becomes "pdf", and no extension stays none.
    for (const auto& c : cases) {
        std::string folder;
        Str255 name;
        P(c.suggested).CopyTo(name);
        ASSERT_TRUE(view->GetDownloadDestination(P("https://b.fr/").GetPtr(), folder, name));
        EXPECT_EQ(folder, temp / "tmp");
        EXPECT_EQ(Bytes(name), c.name);
        // The flag and the file are set as soon as the destination is given, before anything has
        // been written there.
        EXPECT_TRUE(view->GetStatementFlag());
        EXPECT_EQ(FileSpecToPath(view->GetStatementFile()), temp / ("tmp/" + std::string(c.name)));
    }
}

TEST_F(CompteWebTest, ATextStatementIsCopiedUnderTheFirstFreeNameOfEachChosenTargetThenTheQuestion) {
    // Courant's card with statements of its own comes preselected with the account.
    Mode card{};
    // This makes the card a target of its own, so one download gives two copies.
    card.releveSepare = 1;
    testing_group_comptes::AddNamed(compte->GetModesSet(), "Visa", card);
    const std::string courant = temp / ("Courant.cpt" + kInternetFolder);
    std::filesystem::create_directories(courant);
    // Takes number 1 for the main statement. The numbers are searched per target: the main copy
    // becomes 2 while the card's, with nothing in its way, gets 1.
    WriteFileText(courant + "Relev\xC3\xA9 principal 1.qif", "ancien");
    prompts.ExpectDialog(907).Click(1).ExpectAlert(kQuestion, kNon);
    const std::string downloaded = Download("releve.qif", "!Type:Bank\n");
    EXPECT_EQ(ReadFileText(courant + "Relev\xC3\xA9 principal 1.qif"), "ancien");
    EXPECT_EQ(ReadFileText(courant + "Relev\xC3\xA9 principal 2.qif"), "!Type:Bank\n");
    EXPECT_EQ(ReadFileText(courant + "Relev\xC3\xA9 carte Visa1.qif"), "!Type:Bank\n");
    // Once filed, the temporary file is removed.
    EXPECT_FALSE(std::filesystem::exists(downloaded));
    EXPECT_EQ(module->reconciliations, 0);

    // Another account chosen, and yes: the reconciliation.
    prompts.ExpectDialog(907).SelectRow(3, 2).Click(1).ExpectAlert(kQuestion, kOui);
    Download("releve.ofx", "<OFX>");
    // Livret's folder was not created by the test; filing makes it, and numbering starts at 1
    // there.
    EXPECT_EQ(ReadFileText(temp / ("Livret.cpt" + kInternetFolder + "Relev\xC3\xA9 principal 1.ofx")), "<OFX>");
    EXPECT_EQ(module->reconciliations, 1);

    // Cancelled: no question, the file stays where it was made.
    prompts.ExpectDialog(907).PressEscape();
    const std::string kept = Download("releve.csv", "a;b");
    EXPECT_EQ(ReadFileText(kept), "a;b");
    // Cancelling clears the flag that GetDownloadDestination had set, although the file remains.
    EXPECT_FALSE(view->GetStatementFlag());
    EXPECT_EQ(module->reconciliations, 1);
}

TEST_F(CompteWebTest, APdfStatementIsFiledUnderTheNumberTyped) {
    const std::string question = "Veuillez indiquer le num\xC3\xA9ro de relev\xC3\xA9 associ\xC3\xA9 \xC3\xA0 ce relev\xC3\xA9 PDF :";
    // The typed number becomes the file name, 12 giving 12.pdf in the PDF folder, with no search
    // for a free number.
    prompts.ExpectDialog(907).Click(1).ExpectText(question, "12");
    const std::string downloaded = Download("Releve-juin.pdf", "%PDF-1.4");
    EXPECT_EQ(ReadFileText(temp / ("Courant.cpt" + kPdfFolder + "12.pdf")), "%PDF-1.4");
    EXPECT_FALSE(std::filesystem::exists(downloaded));
    EXPECT_EQ(module->reconciliations, 0) << "no question after a PDF";

    // No number: nothing filed.
    prompts.ExpectDialog(907).Click(1).ExpectText(question, "");
    const std::string kept = Download("Releve-juillet.pdf", "%PDF-1.5");
    EXPECT_EQ(ReadFileText(kept), "%PDF-1.5");
}

TEST_F(CompteWebTest, TheReconciliationMayDeleteTheModuleAndItsView) {
    // The pane replaced by the reconciliation: nothing touches either afterwards.
    module->onReconciliation = [this] {
        module->SetWebView(nullptr);
        view.reset();
        module.reset();
    };
    prompts.ExpectDialog(907).Click(1).ExpectAlert(kQuestion, kOui);
    std::string folder;
    Str255 name;
    P("releve.qif").CopyTo(name);
    // The view member is emptied while DownloadDidFinish is still running, so the call goes
    // through a plain pointer. That method must return without using the view or the module once
    // the reconciliation has been shown.
    QLRCompteWebView* downloading = view.get();
    ASSERT_TRUE(downloading->GetDownloadDestination(P("https://b.fr/").GetPtr(), folder, name));
    WriteFileText(folder + "/" + Bytes(name), "!Type:Bank\n");
    downloading->DownloadDidFinish(P("https://b.fr/").GetPtr(), folder + "/" + Bytes(name));
    EXPECT_EQ(module, nullptr);
    // Rebuilt for the fixture's destructor, which calls the module.
    module = std::make_unique<PaneModule>(*compte);
    view = std::make_unique<QLRCompteWebView>(module.get(), nullptr, nullptr, &host, nullptr, 1, 0, 0, 600, 400, 0);
}

TEST_F(CompteWebTest, TheFilterDateItemTellsItsDateAndTheAddressIsKeptAsAsked) {
    testing_modules::MenuTitles menu;
    // Menu titles are in Mac Roman, where é is the single byte 8E, unlike the UTF-8 file names.
    // The date goes between the parentheses.
    menu.titles[3421] = "R\x8Einitialiser la date de filtrage ()";
    QLRCompteInternetPrefs prefs{};
    compte->GetInternetStatementPrefs(prefs);
    prefs.importDate = testing_account::kNow;
    compte->SetInternetStatementPrefs(prefs);
    bool enabled = false;
    bool marked = false;
    // Validating also rewrites the menu title, which is why the title is checked after it.
    ASSERT_TRUE(module->ValidateCommand(3421, enabled, marked));
    EXPECT_TRUE(enabled);
    Str255 date;
    DateToPString(testing_account::kNow, date);
    EXPECT_EQ(menu.titles[3421], "R\x8Einitialiser la date de filtrage (" + Bytes(date) + ")");
    // 3423 moves the filter date to the day before the one kept; 3421 then clears it, which
    // disables the item and drops the parentheses.
    EXPECT_TRUE(module->ProcessCommand(3423));
    compte->GetInternetStatementPrefs(prefs);
    EXPECT_EQ(prefs.importDate, AddPeriodToDate(testing_account::kNow, -1, period_unit::kDays));
    EXPECT_TRUE(module->ProcessCommand(3421));
    ASSERT_TRUE(module->ValidateCommand(3421, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(menu.titles[3421], "R\x8Einitialiser la date de filtrage");

    // 996 keeps the field's address without a word; 997 and 996 need one.
    module->field = "";
    ASSERT_TRUE(module->ValidateCommand(996, enabled, marked));
    EXPECT_FALSE(enabled);
    module->field = "https://client.banque.fr/";
    ASSERT_TRUE(module->ValidateCommand(996, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(module->ProcessCommand(996));
    EXPECT_EQ(SiteAddress(), "https://client.banque.fr/");
    EXPECT_TRUE(prompts.Shown().empty());

    // 995 loads the field's address, and asks to keep it only when no site is kept.
    testing_files::WriteFileText(temp / "accueil.html", "<html><body>Banque</body></html>");
    // A local page lets 995 start a real load without any network.
    const std::string local = "file://" + (temp / "accueil.html");
    module->field = local;
    EXPECT_TRUE(module->ProcessCommand(995));
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_EQ(SiteAddress(), "https://client.banque.fr/");
    SetSiteAddress("");
    // Any text is accepted for this alert; the yes is what stores the address.
    prompts.ExpectAlert(std::nullopt, kOui);
    EXPECT_TRUE(module->ProcessCommand(995));
    EXPECT_EQ(SiteAddress(), local);
    // The load started by 995 may still be under way, so it is stopped before the view is
    // destroyed.
    view->StopLoading();
}

TEST_F(CompteWebTest, InDebugModeTheLinksAreTracedWithoutTheirQueryValues) {
    // The key is looked at while a module is constructed, so it is held just for that. The mode
    // then outlives the key and applies to the fixture's own view, not only to the module that
    // asked.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    prompts.ExpectAlert("Activer le mode debug ?", 1);
    PaneModule debugging(*compte);
    platform::SetKeyModifierSource(nullptr);
    ASSERT_TRUE(QLRCompteWeb::IsDebugMode());
    view->IsDownloadFile(P("client.banque.fr").GetPtr(), P("/releve").GetPtr(), P("compte=123456&code=9876").GetPtr());
    view->IsDownloadMimeType(P("https://client.banque.fr/").GetPtr(), P("text/csv").GetPtr());
    // Only the names of the query are written: "compte=123456&code=9876" leaves "compte&code", so
    // account numbers and codes stay out of the trace. Lines end with a carriage return.
    EXPECT_EQ(ReadFileText(temp / "Bureau/QLR_WEB_LINK"), "/releve\tcompte&code\r");
    EXPECT_EQ(ReadFileText(temp / "Bureau/QLR_WEB_MIME"), "text/csv\r");
    EXPECT_EQ(ReadFileText(temp / "Bureau/QLR_WEB_LOG"), "DownloadLinkClick\rDownloadFile\r");
}

}  // namespace
