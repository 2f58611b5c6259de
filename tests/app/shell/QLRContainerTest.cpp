/*
 * Drives the application container through a test application whose groups, accounts and note
 * windows write each step to one shared log. A test prepares files in the temporary folder, tells
 * the scripted prompts which alerts to expect, calls the container, then compares the log taken
 * with an exact list. The order of announcements, openings and deletions is therefore checked
 * along with their presence, and steps left over from the preparation have to be cleared first.
 * Failures are injected through a function the test application runs while it opens a document.
 * The last part covers small notes, which belong to a holder and close with it.
 */
#include "app/shell/QLRContainer.h"

#include "app/shell/QLRGlobalPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPText.h"
#include "framework/views/CPPopUpButton.h"
#include "platform/dialogs/PromptService.h"
#include "model/context/QLRUserServices.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/testing/FileHeldElsewhere.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace qlr_container_test {

namespace {

namespace fs = std::filesystem;
using testing_files::FileHeldElsewhere;
using testing_files::ReadFileText;
using testing_files::WriteFileText;
using testing_prompts::ScriptedPrompts;
using testing_pstring::P;
using testing_shell::ContRecorder;
using testing_shell::FakeCompte;
using testing_shell::Log;
using testing_shell::NoteHolder;
using testing_shell::ShellFixture;
using testing_shell::TestApplication;

// The two UTF-8 bytes of a no-break space, kept under a name because it looks like a plain space
// in the expected texts.
const std::string kNbsp = "\xC2\xA0";
// The literal is cut after \xA9 because a hex escape takes every hex digit that follows: the e of
// "er" would otherwise become part of the escape.
const std::string kNoGroup =  // 351/6
    "Vous devez ouvrir ou cr\xC3\xA9" "er un groupe de comptes avant d'ouvrir ou de cr\xC3\xA9" "er un compte !";
const std::string kGroupInUse = "Le groupe de comptes est d\xC3\xA9j\xC3\xA0 ouvert par une autre application !";  // 351/19
const std::string kCompteInUse = "Le compte est d\xC3\xA9j\xC3\xA0 ouvert par une autre application !";  // 351/20
const std::string kLocked =  // 351/10
    "Le compte est verrouill\xC3\xA9 ou sur un disque verrouill\xC3\xA9 et ne peut \xC3\xAAtre ouvert !";
// Cut before "Famille" for the same reason, F being a hex digit too.
const std::string kConvertFamille =  // 603/7
    "Convertir \xE2\x80\x9C" "Famille.grp\xE2\x80\x9D en groupe de comptes Pro ?";
const std::string kGeneral = "Une erreur est intervenue" + kNbsp + "!";  // 258/1

class QLRContainerTest : public ShellFixture {
protected:
    // Each test starts with the container already initialised; the tests of Init itself make a
    // second application.
    QLRContainerTest() { app.Init(); }

    // The group "Pro.soc", opened; the log is emptied.
    void OpenCompanyGroup() {
        // The ASSERT below leaves this helper and not the test that called it, so a test goes on
        // even if the group did not open.
        WriteFileText(temp / "Pro.soc", "SOC3");
        ASSERT_TRUE(app.OpenGroup(Item("Pro.soc"), false));
        log.clear();
    }

    // The swap leaves the log empty, so each call gives the steps since the one before and two
    // phases of a test do not mix.
    Log TakeLog() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Fails the test on any question it was not told to expect.
    ScriptedPrompts prompts;
    // Declared before the application and the recorder, which keep writing to it: members are
    // destroyed in reverse order, so the log is still there for the steps written while they go.
    Log log;
    TestApplication app{log};
    ContRecorder recorder{app, log};
};

TEST_F(QLRContainerTest, InitRegistersTheGlobalContainerWithPreferencesThatKnowTheLastGroup) {
    WriteFileText(temp / "Famille.grp", "");
    {
        // The path is stored, and the store has left its scope, before the second application
        // starts. What GetLastGroup gives later thus comes from the saved preferences.
        CPPreferences store(P(""));
        ASSERT_TRUE(store.SetFileSpec(P("QLRLastGroup:Path"), Item("Famille.grp")));
    }
    Log otherLog;
    {
        TestApplication other(otherLog);
        EXPECT_FALSE(other.IsInitialized());
        EXPECT_EQ(other.GetGlobalPreferences(), nullptr);
        other.Init();
        EXPECT_TRUE(other.IsInitialized());
        // The latest application initialised takes the global place, although the fixture's own
        // was initialised earlier. When it goes the place is left empty and is not given back to
        // the earlier one, as the last check shows.
        EXPECT_EQ(GetGlobalContainer(), &other);
        CPFileSpec last;
        ASSERT_NE(other.GetGlobalPreferences(), nullptr);
        ASSERT_TRUE(other.GetGlobalPreferences()->GetLastGroup(last));
        EXPECT_EQ(FileSpecToPath(last), temp / "Famille.grp");

        // The menu buttons read the built-in texts of the data model.
        Str255 text;
        ASSERT_TRUE(GetMenuListString(16, 1, text));
        // Menu texts are Mac Roman, where \x8E is the e with an acute accent, and not UTF-8 as the
        // alert texts are. The cut keeps the f of "finie" out of the escape.
        EXPECT_EQ(testing_pstring::Bytes(text), "Non d\x8E" "finie");
        EXPECT_FALSE(GetMenuListString(16, 2, text));

        QLRGlobalPreferences* preferences = other.GetGlobalPreferences();
        // A second Init changes nothing: pointers to the preferences taken before it stay good.
        other.Init();
        EXPECT_EQ(other.GetGlobalPreferences(), preferences);
    }
    EXPECT_EQ(GetGlobalContainer(), nullptr);
}

TEST_F(QLRContainerTest, TheApplicationObjectLeavesTheGlobalSlotAsItGoes) {
    Log otherLog;
    auto* other = new TestApplication(otherLog);
    SetGlobalApplication(other);
    EXPECT_EQ(GetGlobalApplication(), other);
    // Deleted by hand, while the slot still points to it, because it is the destructor that has to
    // empty the slot.
    delete other;
    EXPECT_EQ(GetGlobalApplication(), nullptr);
}

TEST_F(QLRContainerTest, OpenAccountsAreKeptInOrderAndAnnounced) {
    QLRContainerCompte* courant = app.Open("courant", temp / "Courant.cpt");
    QLRContainerCompte* livret = app.Open("livret", temp / "Livret.cpt");
    app.RegisterCompte(courant);  // already there: nothing
    app.ShowCompteInWindows(livret);
    EXPECT_EQ(TakeLog(), (Log{"CONT 6:courant", "CONT 6:livret", "CONT 8:livret"}));

    EXPECT_EQ(app.CountOpenComptes(), 2);
    EXPECT_EQ(app.GetOpenCompte(1), courant);
    EXPECT_EQ(app.GetOpenCompte(2), livret);
    // Positions count from 1, so with two accounts 1 and 2 are good, and 0, 3 and -1 must each
    // throw kBadIndex.
    for (const std::int32_t bad : {0, 3, -1}) {
        try {
            app.GetOpenCompte(bad);
            ADD_FAILURE() << bad;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), cp_error::kBadIndex) << bad;
        }
    }
    EXPECT_EQ(app.FindOpenCompte(Item("Livret.cpt")), livret);
    EXPECT_EQ(app.FindOpenCompte(Item("Autre.cpt")), nullptr);

    app.CloseCompteNotify(courant);
    // The first call has already taken the account off the list, so this one finds nothing and
    // must not announce the closing twice. Livret moves up from position 2 to 1.
    app.CloseCompteNotify(courant);  // no longer there: nothing
    EXPECT_EQ(TakeLog(), (Log{"CONT 7:courant"}));
    EXPECT_EQ(app.CountOpenComptes(), 1);
    EXPECT_EQ(app.GetOpenCompte(1), livret);
    // CloseCompteNotify takes an account off the list but does not delete it, so that is left to
    // the test.
    delete courant;
}

TEST_F(QLRContainerTest, ClosingEveryAccountAnnouncesEachWhileWholeThenDeletesIt) {
    app.Open("courant", temp / "Courant.cpt");
    // An account that does not leave by itself is taken off the list all the same.
    app.RegisterCompte(new FakeCompte("livret", Item("Livret.cpt"), log));
    log.clear();

    app.CloseAllComptes();
    // The last account opened goes first. Each CONT 7 comes before the deletion, so a listener can
    // still use the account it is told about.
    EXPECT_EQ(TakeLog(), (Log{"CONT 7:livret", "delete livret", "CONT 7:courant", "delete courant"}));
    EXPECT_EQ(app.CountOpenComptes(), 0);
}

TEST_F(QLRContainerTest, AnOpenedGroupBecomesTheCurrentGroupUntilItCloses) {
    WriteFileText(temp / "Pro.soc", "SOC3");
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
    ASSERT_TRUE(app.OpenGroup(Item("Pro.soc"), false));
    EXPECT_EQ(TakeLog(), (Log{"new group Pro.soc", "open group", "CONT 1:group"}));
    QLRContainerGroup* group = app.GetUserPreferences();
    ASSERT_NE(group, nullptr);
    // The current preferences are the group's user services, not the container group itself.
    EXPECT_EQ(GetCurrentUserPreferences(), group->GetUserServices());
    // Accounts opened while the group opens already see it.
    EXPECT_EQ(app.currentAtOpening, group->GetUserServices());

    app.Open("courant", temp / "Courant.cpt");
    log.clear();
    app.CloseGroup();
    // CONT 2 comes while the group and its accounts are still whole. The accounts go next, before
    // the group they were opened in, and CONT 3 comes with null once nothing is left to point to.
    EXPECT_EQ(TakeLog(), (Log{"CONT 2:group", "CONT 7:courant", "delete courant", "delete group", "CONT 3:null"}));
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);

    app.CloseGroup();  // none open: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(QLRContainerTest, AGroupThatGoesElsewhereIsForgottenWithItsNotes) {
    OpenCompanyGroup();
    QLRContainerGroup* group = app.GetUserPreferences();
    // The group is also the holder of its notes; the cast goes from one base to the other, which
    // needs the object's real type.
    auto* holder = dynamic_cast<QLRSmallNoteHandler*>(group);
    ASSERT_TRUE(app.OpenSmallNote(holder, FourCC("budg"), 4, 2024 * 128 + 3, 9, P("Loyer-mars"), CPText(),
                                  QLRSmallNoteInfos()));
    log.clear();

    // Deleted directly and not through CloseGroup, so there is no CONT 2 or CONT 3 in the log. The
    // container still has to drop its pointer, the current preferences and the note.
    delete group;
    // The note's window closes without handing its text to a group that is going.
    EXPECT_EQ(TakeLog(), (Log{"delete group", "close Loyer-mars"}));
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
}

TEST_F(QLRContainerTest, OpeningAGroupClosesTheOneOpenBefore) {
    OpenCompanyGroup();
    WriteFileText(temp / "Autre.soc", "SOC3");
    ASSERT_TRUE(app.OpenGroup(Item("Autre.soc"), false));
    // The old group is gone and announced as null before the new one is made, so two groups do not
    // exist at the same time.
    EXPECT_EQ(TakeLog(), (Log{"CONT 2:group", "delete group", "CONT 3:null", "new group Autre.soc", "open group",
                              "CONT 1:group"}));
}

TEST_F(QLRContainerTest, OpenGroupTakesCompanyGroupsNewOnesAndConvertedPersonalOnes) {
    WriteFileText(temp / "Pro.soc", "SOC3");
    WriteFileText(temp / "Famille.grp", "USR3");
    WriteFileText(temp / "Notes.txt", "texte");
    const struct {
        const char* file;
        bool create;
        std::optional<int> answer;  // the button pressed at the conversion question
        bool opened;
        Log steps;
    } cases[] = {
        {"Pro.soc", false, std::nullopt, true, {"new group Pro.soc", "open group", "CONT 1:group"}},
        {"Nouveau.soc", true, std::nullopt, true, {"new group Nouveau.soc", "open group create", "CONT 1:group"}},
        {"Nouveau.soc", false, std::nullopt, false, {}},
        {"Famille.grp", false, 1, true, {"new group Famille.grp", "open group", "CONT 1:group"}},
        {"Famille.grp", false, 2, false, {}},
        {"Notes.txt", true, std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.create ? " create" : ""));
        // An alert is announced just for the rows that have an answer, so a question asked in
        // another row fails the test.
        if (c.answer)
            prompts.ExpectAlert(kConvertFamille, *c.answer);
        EXPECT_EQ(app.OpenGroup(Item(c.file), c.create), c.opened);
        EXPECT_EQ(TakeLog(), c.steps);
        EXPECT_EQ(app.GetUserPreferences() != nullptr, c.opened);
        // Closes what the row opened; otherwise the next row's steps would begin with the closing
        // of this group. Rows that opened nothing are not affected.
        app.CloseGroup();
        log.clear();
    }
}

// Answers as the scripted prompts do, but lets the person's other requests in while an alert
// shows, as the event loop of a real alert would.
class ReenteringPrompts final : public platform::PromptService {
public:
    // Puts itself in place as the prompt service and keeps the one it displaces. mPrevious is
    // initialised last, so the other members are ready by the time prompts can arrive here.
    ReenteringPrompts(platform::PromptService& answers, std::function<void()> meanwhile)
        : mAnswers(answers), mMeanwhile(std::move(meanwhile)), mPrevious(platform::SetPromptService(this)) {}
    // Gives the place back to the earlier service. The object must go before the service it
    // forwards to, which holds when it is a local of the test.
    ~ReenteringPrompts() override { platform::SetPromptService(mPrevious); }

    int ShowAlert(platform::AlertStyle style, const std::string& message,
                  const std::vector<std::string>& buttons) override {
        // The requests run after the alert is asked for and before its answer is known. A request
        // that itself showed an alert would come back in here and run them again.
        mMeanwhile();
        return mAnswers.ShowAlert(style, message, buttons);
    }
    // This and the other prompts pass straight on to the scripted answers; alerts alone let
    // requests in.
    std::optional<std::string> AskText(const std::string& prompt, const std::string& text, platform::TextEcho echo,
                                       const std::string& ok, const std::string& cancel, std::string* edited) override {
        return mAnswers.AskText(prompt, text, echo, ok, cancel, edited);
    }
    std::optional<std::string> ChooseFolder(const std::string& message, const std::string& start) override {
        return mAnswers.ChooseFolder(message, start);
    }
    std::optional<std::string> ChooseFileToOpen(const std::string& message, const std::string& start,
                                                const std::string& button,
                                                const platform::FileFilter& filter) override {
        return mAnswers.ChooseFileToOpen(message, start, button, filter);
    }
    std::optional<std::string> ChooseSaveFile(const std::string& message, const std::string& name,
                                              const std::string& start) override {
        return mAnswers.ChooseSaveFile(message, name, start);
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice& choice) override {
        return mAnswers.ChooseRecord(choice);
    }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice& choice) override {
        return mAnswers.ChooseRecords(choice);
    }
    void BeginProgress(const std::string& message) override { mAnswers.BeginProgress(message); }
    void SetProgressPercent(int percent) override { mAnswers.SetProgressPercent(percent); }
    void SetProgressMessage(const std::string& message) override { mAnswers.SetProgressMessage(message); }
    void EndProgress() override { mAnswers.EndProgress(); }
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient* dialog) override {
        return mAnswers.MakeDialogPort(dialog);
    }

private:
    platform::PromptService& mAnswers;
    std::function<void()> mMeanwhile;
    platform::PromptService* mPrevious;
};

// A person's requests to open, made while the conversion question of a group being opened shows:
// none runs (a chooser or assistant shown would fail the test), the group opens once, and the
// next request, once it has opened, runs.
TEST_F(QLRContainerTest, AnOpeningRunsOnceWhateverArrivesWhileItAsks) {
    WriteFileText(temp / "Famille.grp", "USR3");
    WriteFileText(temp / "Pro.soc", "SOC3");
    // One question is announced. If the nested request for Famille.grp were to run, it would ask a
    // second time and fail.
    prompts.ExpectAlert(kConvertFamille, 1);
    int requests = 0;
    ReenteringPrompts reentering(prompts, [&] {
        ++requests;
        EXPECT_TRUE(app.IsUserOpeningUnderWay());
        // Requests to open a document are turned down with false while one is under way, whether
        // for the same file or another.
        EXPECT_FALSE(app.OpenGroupForUser(Item("Pro.soc"), false));
        EXPECT_FALSE(app.OpenGroupForUser(Item("Famille.grp"), true));
        EXPECT_FALSE(app.OpenDocumentFile(Item("Pro.soc")));
        // Commands return true all the same: they count as handled, although they start nothing.
        for (const std::int32_t command : {1025, 1024, 3})  // open a group, a new group, open an account
            EXPECT_TRUE(app.ProcessCommand(command)) << command;
    });
    EXPECT_TRUE(app.OpenGroupForUser(Item("Famille.grp"), false));
    // Proves that the question was shown and the checks in the lambda did run; without a question
    // they would all have been skipped.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(TakeLog(), (Log{"new group Famille.grp", "open group", "CONT 1:group"}));
    EXPECT_FALSE(app.IsUserOpeningUnderWay());

    // The refusal ends with the opening: Pro.soc, turned down a moment ago, now opens and replaces
    // Famille.grp in the usual order.
    EXPECT_TRUE(app.OpenDocumentFile(Item("Pro.soc")));
    EXPECT_EQ(TakeLog(), (Log{"CONT 2:group", "delete group", "CONT 3:null", "new group Pro.soc", "open group",
                              "CONT 1:group"}));
}

TEST_F(QLRContainerTest, AGroupInUseElsewhereIsRefused) {
    WriteFileText(temp / "Pro.soc", "SOC3");
    FileHeldElsewhere holder(temp / "Pro.soc");
    // If the file were not really held, the refusal below would prove nothing.
    ASSERT_TRUE(holder.Held());

    prompts.ExpectAlert(kGroupInUse);
    EXPECT_FALSE(app.OpenGroup(Item("Pro.soc"), false));
    // An empty log means the refusal came before any group object was made.
    EXPECT_TRUE(log.empty());
}

TEST_F(QLRContainerTest, TheGroupOpenHereCanBeOpenedAgain) {
    // Set before the first opening, as it concerns the group made there. The hold of the group
    // already open must not be mistaken for that of another application.
    app.groupsHoldTheirFile = true;
    OpenCompanyGroup();
    ASSERT_TRUE(app.OpenGroup(Item("Pro.soc"), false));
    EXPECT_EQ(TakeLog(), (Log{"CONT 2:group", "delete group", "CONT 3:null", "new group Pro.soc", "open group",
                              "CONT 1:group"}));
    EXPECT_NE(app.GetUserPreferences(), nullptr);
}

TEST_F(QLRContainerTest, FilesThatCannotBeWrittenAreReportedLockedNotInUse) {
    OpenCompanyGroup();
    WriteFileText(temp / "Courant.cpt", "CPT3");
    WriteFileText(temp / "Verrou.soc", "SOC3");
    WriteFileText(temp / "Famille.grp", "USR3");
    WriteFileText(temp / "Notes.txt", "texte");
    // Notes.txt is made read-only as well, to show that the kind of file is looked at before the
    // lock: it gets no alert.
    for (const char* name : {"Courant.cpt", "Verrou.soc", "Famille.grp", "Notes.txt"})
        fs::permissions(temp / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    prompts.ExpectAlert(kLocked);
    QLRContainerCompte* compte = nullptr;
    EXPECT_FALSE(app.OpenCompte(Item("Courant.cpt"), compte, true));
    EXPECT_EQ(compte, nullptr);

    // Refused before the conversion question; the group open stays open.
    for (const char* group : {"Verrou.soc", "Famille.grp"}) {
        SCOPED_TRACE(group);
        // For Famille.grp this is the locked text and not the conversion question, so nobody is
        // asked about a file that could not be opened anyway.
        prompts.ExpectAlert(kLocked);
        EXPECT_FALSE(app.OpenGroup(Item(group), false));
    }
    // What is no group or account is still refused without a word.
    EXPECT_FALSE(app.OpenGroup(Item("Notes.txt"), false));
    EXPECT_FALSE(app.OpenCompte(Item("Notes.txt"), compte, true));
    EXPECT_TRUE(log.empty());
    // A refused group does not cost the current one: the checks come before it is closed.
    EXPECT_NE(app.GetUserPreferences(), nullptr);
}

TEST_F(QLRContainerTest, AGroupThatFailsToOpenIsReportedDeletedAndForgotten) {
    WriteFileText(temp / "Pro.soc", "SOC3");
    const struct {
        const char* what;
        std::function<void()> failure;
        std::optional<std::string> shown;
    } cases[] = {
        {"message", [] { throw CPException::FromMessage(P("Groupe illisible")); }, "Groupe illisible"},
        {"code", [] { throw CPException::FromCode(-39); }, "Erreur : -39, " + kGeneral},
        {"bare code 0", [] { ThrowBareCode(cp_error::kAlreadyReported); }, std::nullopt},
        {"anything else", [] { throw std::runtime_error("x"); }, kGeneral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shown)
            prompts.ExpectAlert(*c.shown);
        app.failure = c.failure;
        EXPECT_FALSE(app.OpenGroup(Item("Pro.soc"), false));
        // The failure strikes after the group object is made, so it has to be deleted again. There
        // is no CONT 1, since the group never became the current one for the listeners.
        EXPECT_EQ(TakeLog(), (Log{"new group Pro.soc", "open group", "delete group"}));
        EXPECT_EQ(app.GetUserPreferences(), nullptr);
        EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
    }
}

TEST_F(QLRContainerTest, DocumentsWithoutTheirResourcePartDoNotOpenAndTheErrorShows) {
    // A real application in place of the test one, so that real documents are made and read their
    // files.
    QLRCocoaApplication plain;
    WriteFileText(temp / "Pro.soc", "SOC3");
    WriteFileText(temp / "Courant.cpt", "CPT3");
    // Each document opens its file and finds no resource part beside it: the group says it in its
    // own words, the account with the system's error.
    const std::string noResources = "Erreur : -193, Une erreur de ressource est intervenue" + kNbsp + "!";
    // Alerts are expected in this order: first the group's, then the account's.
    prompts.ExpectAlert("Probl\xC3\xA8me de lecture du groupe de comptes Pro !").ExpectAlert(noResources);
    EXPECT_FALSE(plain.OpenGroup(Item("Pro.soc"), false));
    QLRContainerCompte* compte = nullptr;
    // OpenCompteFile is used because OpenCompte would stop at the missing group and never reach
    // the file.
    EXPECT_FALSE(plain.OpenCompteFile(Item("Courant.cpt"), compte, false));
    EXPECT_EQ(plain.GetUserPreferences(), nullptr);
    EXPECT_EQ(compte, nullptr);
}

TEST_F(QLRContainerTest, AccountsOpenOnlyInAnOpenGroup) {
    WriteFileText(temp / "Courant.cpt", "CPT3");
    prompts.ExpectAlert(kNoGroup).ExpectAlert(kNoGroup);
    // A pointer that is not null, to tell apart an output that is cleared from one that is not
    // touched: OpenCompte clears it on refusal, NewCompte leaves it.
    FakeCompte earlier("earlier", Item("Earlier.cpt"), log);
    QLRContainerCompte* given = &earlier;

    QLRContainerCompte* compte = given;
    EXPECT_FALSE(app.OpenCompte(Item("Courant.cpt"), compte, true));
    EXPECT_EQ(compte, nullptr);
    compte = given;
    EXPECT_FALSE(app.NewCompte(Item("Neuf.cpt"), compte, 0));
    EXPECT_EQ(compte, given);  // left as it was
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fs::exists(temp / "Courant.cpt"));
}

TEST_F(QLRContainerTest, OpenCompteOpensAccountFilesAndShowsWhatIsAlreadyOpen) {
    OpenCompanyGroup();
    // An account file begins with its information block, whose marker is not its type.
    WriteFileText(temp / "Courant.cpt", "\xA5\xB1\xC9\x1D");
    // These two hold the account marker under other extensions and are refused, while Courant.cpt
    // opens without it: the name decides, not the first bytes.
    WriteFileText(temp / "Vieux.grp", "CPT3");
    WriteFileText(temp / "Photo.jpg", "CPT3");

    QLRContainerCompte* compte = nullptr;
    ASSERT_TRUE(app.OpenCompte(Item("Courant.cpt"), compte, true));
    EXPECT_EQ(TakeLog(), (Log{"open compte Courant.cpt existing FRF  (file there)", "CONT 6:Courant.cpt",
                              "CONT 8:Courant.cpt"}));
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(app.FindOpenCompte(Item("Courant.cpt")), compte);

    // Already open: shown and given, whatever the flag.
    QLRContainerCompte* again = nullptr;
    // There is no "open compte" step this time. The account found on the list is given back, and a
    // second object for the same file would be a mistake.
    ASSERT_TRUE(app.OpenCompte(Item("Courant.cpt"), again, false));
    EXPECT_EQ(again, compte);
    EXPECT_EQ(TakeLog(), (Log{"CONT 8:Courant.cpt"}));

    for (const char* other : {"Vieux.grp", "Photo.jpg"}) {
        SCOPED_TRACE(other);
        // Starts as a real account so that the check below sees it cleared.
        QLRContainerCompte* none = compte;
        EXPECT_FALSE(app.OpenCompte(Item(other), none, true));
        EXPECT_EQ(none, nullptr);
        EXPECT_TRUE(TakeLog().empty());
    }

    WriteFileText(temp / "Epargne.cpt", "CPT3");
    QLRContainerCompte* quiet = nullptr;
    ASSERT_TRUE(app.OpenCompte(Item("Epargne.cpt"), quiet, false));
    // With false, a newly opened account is announced but not shown: CONT 8 is missing.
    EXPECT_EQ(TakeLog(), (Log{"open compte Epargne.cpt existing FRF  (file there)", "CONT 6:Epargne.cpt"}));
}

TEST_F(QLRContainerTest, OpenCompteReportsWhatFails) {
    OpenCompanyGroup();
    WriteFileText(temp / "Courant.cpt", "CPT3");
    {
        FileHeldElsewhere holder(temp / "Courant.cpt");
        ASSERT_TRUE(holder.Held());
        prompts.ExpectAlert(kCompteInUse);
        QLRContainerCompte* compte = nullptr;
        EXPECT_FALSE(app.OpenCompte(Item("Courant.cpt"), compte, true));
        EXPECT_TRUE(TakeLog().empty());
    }
    {
        // Held by this process, not by another application.
        CPFileStream holder = CPFileStream::FromFileSpec(Item("Courant.cpt"));
        holder.Open(CPFileStream::kReadWrite);
        QLRContainerCompte* compte = nullptr;
        EXPECT_TRUE(app.OpenCompte(Item("Courant.cpt"), compte, false));
        EXPECT_EQ(TakeLog(), (Log{"open compte Courant.cpt existing FRF  (file there)", "CONT 6:Courant.cpt"}));
        // Without this the account would still be on the list, and the next block would be given
        // the open one without ever reaching the failure.
        app.CloseAllComptes();
        log.clear();
    }
    {
        prompts.ExpectAlert("Erreur : -43, " + kGeneral);
        QLRContainerCompte* compte = nullptr;
        app.failure = [] { throw CPException::FromCode(-43); };
        EXPECT_FALSE(app.OpenCompte(Item("Courant.cpt"), compte, true));
        EXPECT_EQ(compte, nullptr);
        // The failed account must not stay on the list, where it would be found by the next
        // request.
        EXPECT_EQ(app.CountOpenComptes(), 0);
    }
}

TEST_F(QLRContainerTest, NewCompteReplacesTheFileThereWithANewAccount) {
    OpenCompanyGroup();
    WriteFileText(temp / "Courant.cpt", "ancien");
    WriteFileText(temp / "Courant.cpt.rsrc", "ancien");

    QLRContainerCompte* compte = nullptr;
    ASSERT_TRUE(app.NewCompte(Item("Courant.cpt"), compte, TextCode("EUR")));
    // "(no file)" is noted as the account opens, so the old file has been removed by then. The
    // side file goes too, or the new account would sit beside old resources.
    EXPECT_EQ(TakeLog(), (Log{"open compte Courant.cpt new EUR  (no file)", "CONT 6:Courant.cpt"}));
    EXPECT_EQ(app.GetOpenCompte(1), compte);
    EXPECT_FALSE(fs::exists(temp / "Courant.cpt.rsrc"));

    prompts.ExpectAlert("Compte impossible");
    FakeCompte earlier("earlier", Item("Earlier.cpt"), log);
    QLRContainerCompte* given = &earlier;
    QLRContainerCompte* failed = given;
    app.failure = [] { throw CPException::FromMessage(P("Compte impossible")); };
    EXPECT_FALSE(app.NewCompte(Item("Autre.cpt"), failed, 0));
    // As when no group is open, a failed NewCompte leaves the caller's pointer alone, unlike
    // OpenCompte and OpenCompteFile.
    EXPECT_EQ(failed, given);
}

TEST_F(QLRContainerTest, OpenCompteFileCreatesOrOpensWithoutAskingForAGroup) {
    const struct {
        bool create;
        std::string step;
    } cases[] = {
        {true, "open compte Courant.cpt new (no file)"},
        {false, "open compte Courant.cpt existing FRF  (file there)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.create);
        // Written again for each case, because the create case removes it and the other needs it
        // there.
        WriteFileText(temp / "Courant.cpt", "ancien");
        QLRContainerCompte* compte = nullptr;
        ASSERT_TRUE(app.OpenCompteFile(Item("Courant.cpt"), compte, c.create));
        EXPECT_EQ(TakeLog(), (Log{c.step, "CONT 6:Courant.cpt"}));
        EXPECT_EQ(app.GetOpenCompte(1), compte);
        app.CloseAllComptes();
        log.clear();
    }

    prompts.ExpectAlert("Erreur : 9, " + kGeneral);
    FakeCompte earlier("earlier", Item("Earlier.cpt"), log);
    QLRContainerCompte* compte = &earlier;
    app.failure = [] { ThrowBareCode(9); };
    EXPECT_FALSE(app.OpenCompteFile(Item("Courant.cpt"), compte, false));
    // Cleared on failure even though it came in pointing to another account.
    EXPECT_EQ(compte, nullptr);
}

TEST_F(QLRContainerTest, FilesAreReplacedDeletedAndCopiedWithTheirSideFiles) {
    WriteFileText(temp / "Courant.cpt", "ancien");
    WriteFileText(temp / "Courant.cpt.rsrc", "ancien map");
    WriteFileText(temp / "Courant.tmp", "nouveau");
    WriteFileText(temp / "Courant.tmp.rsrc", "nouveau map");
    fs::create_directory(temp / "Dossier");

    // The first file is the one replaced, the second the one that takes its place. The second is
    // moved and not copied, so its old name is gone afterwards, and its .rsrc file goes along.
    EXPECT_TRUE(app.ReplaceFile(Item("Courant.cpt"), Item("Courant.tmp")));
    EXPECT_EQ(ReadFileText(temp / "Courant.cpt"), "nouveau");
    EXPECT_EQ(ReadFileText(temp / "Courant.cpt.rsrc"), "nouveau map");
    EXPECT_FALSE(fs::exists(temp / "Courant.tmp"));

    EXPECT_TRUE(app.CopyFileToFolder(Item("Courant.cpt"), Item("Dossier"), P("Copie.cpt")));
    EXPECT_EQ(ReadFileText(temp / "Dossier/Copie.cpt.rsrc"), "nouveau map");
    // A name already taken is refused; the copy there is not overwritten.
    EXPECT_FALSE(app.CopyFileToFolder(Item("Courant.cpt"), Item("Dossier"), P("Copie.cpt")));  // taken
    EXPECT_FALSE(app.CopyFileToFolder(Item("Absent.cpt"), Item("Dossier"), P("Autre.cpt")));

    EXPECT_TRUE(app.DeleteFileIfExists(Item("Courant.cpt")));
    EXPECT_FALSE(fs::exists(temp / "Courant.cpt"));
    EXPECT_FALSE(fs::exists(temp / "Courant.cpt.rsrc"));
    // True means that no file is left at the place, so a file that was not there counts as
    // success.
    EXPECT_TRUE(app.DeleteFileIfExists(Item("Courant.cpt")));  // nothing there
    EXPECT_FALSE(app.DeleteFileIfExists(Item("Dossier")));     // a folder is not a file: it stays
    EXPECT_TRUE(fs::exists(temp / "Dossier/Copie.cpt"));
}

// ---- Small notes ------------------------------------------------------------------------------

class QLRContainerNotes : public QLRContainerTest {
protected:
    bool Open(QLRSmallNoteHandler& holder, OSType kind, std::uint32_t key, std::uint32_t subkey, const char* title) {
        QLRSmallNoteInfos window;
        // Given here to be found again as "colour 7" in the note that goes back to its holder.
        window.color = 7;
        return app.OpenSmallNote(&holder, kind, key, subkey, 3, P(title), CPText::FromPString(P("texte")), window);
    }

    NoteHolder compte{"compte", log};
    NoteHolder groupe{"groupe", log};
};

TEST_F(QLRContainerNotes, ANoteOpensOnceAndComesToTheFrontAfter) {
    EXPECT_TRUE(Open(compte, FourCC("repo"), 12, 0, "Loyer"));
    EXPECT_TRUE(Open(compte, FourCC("repo"), 12, 0, "Loyer"));
    EXPECT_TRUE(Open(compte, FourCC("poss"), 12, 1, "Loyer part"));
    EXPECT_TRUE(Open(groupe, FourCC("repo"), 12, 0, "Autre"));
    // A note is known by holder, kind, key and subkey together. The second call repeats all four
    // and brings the window to the front; the third differs in kind and subkey, the fourth in
    // holder. Four calls thus leave three windows.
    EXPECT_EQ(TakeLog(), (Log{"window Loyer", "front Loyer", "window Loyer part", "window Autre"}));
    EXPECT_EQ(app.CountOpenSmallNotes(), 3);
}

TEST_F(QLRContainerNotes, WithoutNoteWindowsNothingOpens) {
    app.makesNoteWindows = false;
    // When no window can be made, the call gives false and no entry stays on the list.
    EXPECT_FALSE(Open(compte, FourCC("repo"), 12, 0, "Loyer"));
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
}

TEST_F(QLRContainerNotes, ASavedNoteGoesBackToItsHolderAtItsNewPlace) {
    ASSERT_TRUE(Open(compte, FourCC("repo"), 12, 0, "Loyer"));
    ASSERT_TRUE(Open(compte, FourCC("poss"), 12, 1, "Part"));
    log.clear();

    app.CloseSmallNotes(&compte, FourCC("repo"));
    // The window closes first, then its text and place reach the holder. The text is the window's
    // "edited", not the "texte" it opened with. The other note is of kind "poss" and stays open.
    EXPECT_EQ(TakeLog(), (Log{"close Loyer", "compte note repo 12/0 \"edited\" at 5,6,105,206 colour 7"}));
    EXPECT_EQ(app.CountOpenSmallNotes(), 1);

    // A window that is no longer on the list hands nothing back.
    app.SmallNoteClosed(nullptr, CPText(), Rect{});
    EXPECT_TRUE(log.empty());
}

TEST_F(QLRContainerNotes, ClosingOneNoteForItsHolderHandsNothingBack) {
    ASSERT_TRUE(Open(compte, FourCC("repo"), 12, 0, "Loyer"));
    ASSERT_TRUE(Open(compte, FourCC("repo"), 13, 0, "Courses"));
    log.clear();

    app.CloseSmallNote(&compte, FourCC("repo"), 12, 0);
    app.CloseSmallNote(&compte, FourCC("repo"), 12, 0);  // not open: nothing
    // No note line from the holder follows the close, unlike with CloseSmallNotes. The note with
    // key 13 stays, as one exact key is closed.
    EXPECT_EQ(TakeLog(), (Log{"close Loyer"}));
    EXPECT_EQ(app.CountOpenSmallNotes(), 1);
}

TEST_F(QLRContainerNotes, AClosedAccountTakesItsNotesAlong) {
    // Given the application as well, the account reports its own going from its destructor; the
    // account without it in the closing test does not.
    auto* courant = new FakeCompte("courant", Item("Courant.cpt"), log, &app);
    app.RegisterCompte(courant);
    ASSERT_TRUE(app.OpenSmallNote(courant, FourCC("repo"), 1, 0, 1, P("Loyer"), CPText(), QLRSmallNoteInfos()));
    // Same kind, key and subkey as the account's note but another holder, so it must survive.
    ASSERT_TRUE(Open(groupe, FourCC("repo"), 1, 0, "Autre"));
    log.clear();

    delete courant;
    // The note closes without handing its text to an account that is being destroyed, and CONT 7
    // comes last.
    EXPECT_EQ(TakeLog(), (Log{"delete courant", "close Loyer", "CONT 7:courant"}));
    EXPECT_EQ(app.CountOpenSmallNotes(), 1);
}

}  // namespace
}  // namespace qlr_container_test
