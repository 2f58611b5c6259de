// The group's automatic backup at its opening: the day folder under "Sauvegardes", the copies of
// the group and of the marked accounts, the next date, and what is told when it cannot be done.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/DateText.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;
namespace fs = std::filesystem;

// 10 March 2025 at noon in Paris.
constexpr std::int64_t kMarch10Noon = 1741604400;
// Dates count in seconds, so a day is 24 × 60 × 60 = 86400 and dates can be moved by plain
// addition.
constexpr CPDate kDay = 86400;

// The home folder for the test's life.
class ScopedHome {
public:
    // The former value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes.
    explicit ScopedHome(const std::string& path) {
        if (const char* former = std::getenv("HOME"))
            mFormer = former;
        ::setenv("HOME", path.c_str(), 1);
    }
    // A variable that was not set is removed again rather than left empty, since the two differ
    // for code that reads it.
    ~ScopedHome() { mFormer ? ::setenv("HOME", mFormer->c_str(), 1) : ::unsetenv("HOME"); }
    // A copy would restore the variable a second time, possibly over a later value, so copying is
    // ruled out.
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    // Empty when HOME was not set at all, which is distinct from a HOME set to an empty text.
    std::optional<std::string> mFormer;
};

// The names in a folder, sorted; empty when there is no such folder.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // Checked first because directory_iterator throws on a missing folder, and tests want an empty
    // list in that case.
    if (!fs::is_directory(folder))
        return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is read in no defined order, so sorting is what lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DayOf(CPDate date) {
    char text[32];
    // Comparing the day as text leaves the time of day out, and the zero padding gives the same
    // form as the day folders' names.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", GetCPDateYear(date), GetCPDateMonth(date), GetCPDateDay(date));
    return text;
}

// Switched on, due from `next`, every 7 days.
void SwitchOn(QLRUserPreferences& group, CPDate next) {
    QLRUserBackupPrefs prefs;
    // The record is read before it is written back so that the settings not named here keep their
    // values.
    group.GetBackupPrefs(prefs);
    prefs.enabled = 1;
    prefs.nextDate = next;
    prefs.delay = 7;
    group.SetBackupPrefs(prefs);
}

QLRUserBackupPrefs BackupOf(QLRUserPreferences& group) {
    QLRUserBackupPrefs prefs;
    group.GetBackupPrefs(prefs);
    return prefs;
}

class BackupTest : public GroupComptesTest<> {
protected:
    // HOME is redirected before the group is made, and the clock is fixed before any backup runs,
    // so that copies land in the temporary folder under a known day. The accounts are marked
    // because unmarked ones would not be expected in the copies.
    BackupTest() : home(temp / "home"), group(NewGroup()) {
        fs::create_directories(temp / "home");
        platform::SetClockOverride(kMarch10Noon);
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, 11, true);
    }

    std::string Path(const std::string& name) const { return temp / name; }
    std::string Backups() const { return temp / "home/Sauvegardes"; }

    ScopedHome home;
    // The fixture does not own the group. A test that closes it in the application must work with
    // the new document and leave this reference alone.
    QLRUserPreferences& group;
    const CPDate now = DateToCPDate(kMarch10Noon);
};

TEST_F(BackupTest, ADueBackupCopiesTheGroupAndTheMarkedAccountsAndMovesTheDateOn) {
    // Just one account is opened, so the run covers both an open account and one copied while
    // closed.
    ASSERT_NE(group.OpenCompte(1, false), nullptr) << "Courant open: it writes a copy of itself";
    SwitchOn(group, now - kDay);
    // Progress records pile up from the start of the test, so this index marks where the backup's
    // own records begin.
    const std::size_t before = prompts.Progress().size();
    group.RunAutomaticBackup();

    const std::string day = "2025-03-10 Societe.soc";
    EXPECT_EQ(Names(Backups()), std::vector<std::string>{day});
    EXPECT_EQ(Names(Backups() + "/" + day),
              (std::vector<std::string>{"2025-03-10 Societe.soc", "2025-03-10 Societe.soc.rsrc", "Courant.cpt",
                                        "Courant.cpt.rsrc", "Livret.cpt", "Livret.cpt.rsrc"}));
    EXPECT_EQ(BackupOf(group).enabled, 1);
    // The delay counts from today, not from the date that was due: 10 March plus 7 days is 17
    // March, whereas the due date of 9 March would have given the 16th.
    EXPECT_EQ(DayOf(BackupOf(group).nextDate), "2025-03-17");
    ASSERT_GT(prompts.Progress().size(), before);
    EXPECT_EQ(prompts.Progress()[before], "begin Sauvegarde automatique");
    EXPECT_EQ(prompts.Progress().back(), "end");

    // The copy opens as a group, with the backup switched off.
    {
        // The group's copy bears the same name as the day folder that holds it, hence the name
        // twice in the path. The block closes this document before the next backup is attempted.
        QLR3UserPreferences copy(nullptr, nullptr, &app, Spec("home/Sauvegardes/" + day + "/" + day));
        copy.Open(false, true, false, false, false);
        // The copy must not carry the setting on, or opening it when due would start a backup of
        // the backup.
        EXPECT_EQ(BackupOf(copy).enabled, 0);
        EXPECT_EQ(copy.CountComptes(), 2);
    }

    // Due again the same day: the day's copy is there already, and the date stays.
    SwitchOn(group, now - kDay);
    prompts.ExpectAlert("Sauvegarde automatique : Une sauvegarde pour ce jour existe d\xC3\xA9j\xC3\xA0 !");
    group.RunAutomaticBackup();
    EXPECT_EQ(BackupOf(group).nextDate, now - kDay);
    EXPECT_EQ(BackupOf(group).enabled, 1);
}

// A group kept in the very folder its backup of the day would fill: refused, the date left.
TEST_F(BackupTest, ADayFolderThatIsTheGroupsOwnIsRefused) {
    const std::string day = "2025-03-10 Societe.soc";
    fs::create_directories(Backups() + "/" + day);
    // The group itself lives in the day folder. That folder therefore exists already, yet the
    // alert expected below is the one about the group's own folder, so that check comes before the
    // one for an existing copy.
    ASSERT_TRUE(app.OpenGroup(Spec("home/Sauvegardes/" + day + "/Societe.soc"), true));
    QLRUserPreferences& inner = *app.GetUserPreferences()->GetGroupDocument();
    SwitchOn(inner, now - kDay);
    prompts.ExpectAlert("Impossible de sauvegarder dans \xC2\xAB\xC2\xA0" + day +
                        "\xC2\xA0\xC2\xBB\xC2\xA0: ce dossier contient le groupe de comptes.");
    inner.RunAutomaticBackup();
    // The group's own two files are still alone in the folder, so nothing was copied before the
    // refusal.
    EXPECT_EQ(Names(Backups() + "/" + day), (std::vector<std::string>{"Societe.soc", "Societe.soc.rsrc"}));
    EXPECT_EQ(BackupOf(inner).nextDate, now - kDay);
}

TEST_F(BackupTest, NothingIsDoneWhenSwitchedOffOrNotYetDue) {
    struct Case {
        const char* what;
        std::uint8_t enabled;
        CPDate next;
        bool due;
    };
    // The due case must stay last, since the folder it creates would make the existence check true
    // for cases after it. Its date is 13:00 with the clock at noon, which shows that days are
    // compared and not hours.
    const Case cases[] = {{"off", 0, now - kDay, false},
                          {"due tomorrow", 1, now + kDay, false},
                          {"later today is today", 1, now + 3600, true}};
    for (const Case& c : cases) {
        SwitchOn(group, c.next);
        // SwitchOn sets the backup on, so the case's own setting has to be written over it
        // afterwards.
        QLRUserBackupPrefs prefs = BackupOf(group);
        prefs.enabled = c.enabled;
        group.SetBackupPrefs(prefs);
        group.RunAutomaticBackup();
        EXPECT_EQ(fs::exists(Backups()), c.due) << c.what;
        // When due, the new date is exactly now plus 7 days, so 17 March at noon and not at the
        // 13:00 of the former date.
        EXPECT_EQ(BackupOf(group).nextDate, c.due ? now + 7 * kDay : c.next) << c.what;
    }
}

TEST_F(BackupTest, ALongGroupNameIsCutAndItsCopyKeepsTheExtension) {
    app.CloseGroup();
    // The name is 40 characters with its extension, too long to follow a date in a 31-character
    // name.
    const std::string forty = "SocieteDupontEtAssociesConseilsParis.soc";
    ASSERT_EQ(forty.size(), 40u);
    ASSERT_TRUE(app.OpenGroup(Spec(forty), true));
    QLRUserPreferences& other = *app.GetUserPreferences()->GetGroupDocument();
    SwitchOn(other, now - kDay);
    other.RunAutomaticBackup();

    // The date and its space take 11 characters, leaving 20 of the 31 for the group's name, so the
    // folder name loses the extension along with the end of the name.
    const std::string day = "2025-03-10 SocieteDupontEtAssoc";
    ASSERT_EQ(day.size(), 31u);
    EXPECT_EQ(Names(Backups()), std::vector<std::string>{day});
    const std::vector<std::string> copied = Names(Backups() + "/" + day);
    ASSERT_FALSE(copied.empty());
    // The extension is put back after the cut, making the file name 35 characters. It sorts ahead
    // of its ".rsrc" companion because it is the beginning of that name.
    EXPECT_EQ(copied.front(), day + ".soc");
}

TEST_F(BackupTest, AMarkedAccountThatCannotBeFoundIsNamedAndTheOthersAreCopied) {
    // Moved out of reach rather than deleted: a deleted file's identity can be given to a new file
    // in the folders searched, which would then be taken for it.
    fs::create_directories(Path("Ailleurs"));
    fs::rename(Path("Livret.cpt"), Path("Ailleurs/Livret.cpt"));
    SwitchOn(group, now - kDay);
    prompts.ExpectAlert("Impossible de trouver le compte Livret.cpt !");
    group.RunAutomaticBackup();
    const std::vector<std::string> copied = Names(Backups() + "/2025-03-10 Societe.soc");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), "Courant.cpt"), 1);
    EXPECT_EQ(std::count(copied.begin(), copied.end(), "Livret.cpt"), 0);
    // A missing account does not count as a failure of the whole backup, so the date moves on as
    // usual.
    EXPECT_EQ(DayOf(BackupOf(group).nextDate), "2025-03-17");
}

TEST_F(BackupTest, WithoutHomeOrBackupsFolderItIsToldAndTriedAgainAfterTheDelay) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string message;
    };
    const std::string noHome = temp / "absent";
    const Case cases[] = {
        {"no home folder", [&] { ::setenv("HOME", noHome.c_str(), 1); },
         "Sauvegarde automatique : Impossible d'obtenir le dossier Utilisateur !"},
        {"a file in the backups folder's place",
         [&] { testing_files::WriteFileText(temp / "home/Sauvegardes", "in the way"); },
         "Sauvegarde automatique : Impossible d'obtenir le dossier Sauvegardes !"},
    };
    for (const Case& c : cases) {
        // Each case changes HOME directly, and this object puts the fixture's folder back at the
        // end of the round whatever the case did.
        ScopedHome scoped(temp / "home");
        c.prepare();
        SwitchOn(group, now - kDay);
        prompts.ExpectAlert(c.message);
        group.RunAutomaticBackup();
        // Without a place to write, the backup waits for the full delay of 7 days. This differs
        // from a copy that fails, which stays due.
        EXPECT_EQ(DayOf(BackupOf(group).nextDate), "2025-03-17") << c.what;
        // The missing home folder is reported and not created.
        EXPECT_FALSE(fs::exists(noHome)) << c.what;
    }
    // The file standing in the way must still be there, neither replaced nor turned into a folder.
    EXPECT_TRUE(fs::is_regular_file(temp / "home/Sauvegardes"));
}

// A group whose copy fails as the test says.
class FailingCopyGroup : public testing_group::TestGroup {
public:
    using TestGroup::TestGroup;
    // The setting can be observed as switched off just while the copy is being written, so it is
    // read here, before the failure is raised. That moment is what makes the copy on disk carry a
    // switched-off backup.
    void SaveCopyTo(const CPFileSpec&, CPDialDialog*, OSType, CPDate) override {
        QLRUserBackupPrefs prefs;
        GetBackupPrefs(prefs);
        enabledDuringCopy = prefs.enabled;
        fail();
    }
    std::function<void()> fail;
    // Starts at -1 so that a copy never attempted cannot pass for a backup found switched off.
    int enabledDuringCopy = -1;
};

TEST_F(BackupTest, AFailingCopyIsToldAndLeavesTheBackupSwitchedOnAndDue) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        // Empty when no alert is expected, either because the copy succeeded or because the
        // exception's code 0 means the user was already told.
        std::optional<std::string> message;
    };
    const std::string failed = "Une erreur est intervenue lors de la sauvegarde automatique.";
    const Case cases[] = {
        {"already told", [] { throw CPException::FromCode(0); }, std::nullopt},
        {"a code and its message", [] { throw CPException::FromCodeAndMessage(-34, P("Disque plein")); },
         "Erreur : -34, Disque plein"},
        {"a bare code", [] { ThrowBareCode(-36); }, "Erreur : -36, " + failed},
        {"anything else", [] { throw std::runtime_error("copy"); }, failed},
        {"nothing thrown", [] {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new group for each case keeps the date moved or kept by one failure from affecting the
        // next.
        FailingCopyGroup failing(&app, Spec("Failing.soc"));
        failing.fail = c.fail;
        SwitchOn(failing, now - kDay);
        if (c.message)
            prompts.ExpectAlert(*c.message);
        failing.RunAutomaticBackup();
        EXPECT_EQ(failing.enabledDuringCopy, 0) << c.what;
        // The setting switched off for the copy has to come back even when the copy throws, or one
        // failure would silently end the automatic backups.
        EXPECT_EQ(BackupOf(failing).enabled, 1) << c.what;
        const bool succeeded = std::string(c.what) == "nothing thrown";
        // A failure leaves yesterday's date in place, so the backup is due again at once; success
        // moves it to 17 March.
        EXPECT_EQ(BackupOf(failing).nextDate, succeeded ? now + 7 * kDay : now - kDay) << c.what;
        // The progress display must be closed on the way out of an exception too.
        EXPECT_EQ(prompts.Progress().back(), "end") << c.what;
    }
}

}  // namespace
