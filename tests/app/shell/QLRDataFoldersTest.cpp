/*
 * Exercises the search for data by kind number and the first-start copy of sample groups, using
 * real folders below a temporary root. Under that root, "data" holds the user's own files and
 * "installed" the shared ones; tests that need several shared folders list them in XDG_DATA_DIRS.
 * A kind number gives a folder name, which is looked for in the user's tree first and then in the
 * shared trees, and single files and listings follow the same order. The sample tests run the copy
 * several times over and compare the user's tree with what should be there.
 */
#include "app/shell/QLRDataFolders.h"

#include "app/shell/QLRContainer.h"
#include "platform/text/TextServices.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_files::WriteFileText;
using testing_prompts::ScriptedPrompts;
using testing_pstring::P;
using testing_shell::Log;
using testing_shell::ShellFixture;
using testing_shell::TestApplication;

const std::string kModeles = "Mod\xC3\xA8les";
const std::string kOurs = "org.quillora.Quillora";

// Folds the answer and the name into one string, so a single comparison checks both. A kind
// without a folder must also give an empty name: a refusal that still wrote "Modes" would read
// (none, yet "Modes") and not match "(none)". The buffer starts uninitialised, so the lookup has
// to fill it even when it refuses.
std::string KindName(std::int16_t kind) {
    Str255 name;
    const bool known = GetModelesKindFolderName(kind, name);
    const std::string text = platform::PStringToUtf8(name);
    return known ? text : "(none" + (text.empty() ? std::string(")") : ", yet \"" + text + "\")");
}

TEST(GetModelesKindFolderName, NamesTheKindsThatHaveAFolder) {
    // Names are UTF-8 bytes. A literal is split where a hex digit follows an escape: in
    // "pr\xC3\xA9" "d\xC3\xA9", the d would otherwise be read as part of \xA9.
    const struct {
        std::int16_t kind;
        const char* name;
    } cases[] = {
        {1, "Devises"},
        {2, "Cat\xC3\xA9gories"},
        {3, "Familles"},
        {5, "Modes"},
        {6, "Op\xC3\xA9rations automatiques"},
        {7, "Op\xC3\xA9rations pr\xC3\xA9" "d\xC3\xA9" "finies"},
        {8, "Remises"},
        {9, "Comptes"},
        {12, "Courriers"},
        {13, "Documents"},
        {14, "RIBs"},
        {15, "Taux de TVA"},
        {16, "Tiers"},
        {17, "Articles"},
        {18, "Devis"},
        {19, "Bons de livraison"},
        {20, "Factures"},
        {21, "Relances"},
        {22, "Emails de r\xC3\xA8glement"},
        {23, "Emails d'envoi de documents"},
        {24, "Emails tiers"},
        {0, "(none)"},
        {4, "(none)"},
        {10, "(none)"},
        {11, "(none)"},
        {25, "(none)"},
        {-5, "(none)"},
    };
    // The refused kinds cover the gaps inside the range (4, 10, 11) as well as both sides of it
    // (-5, 0, 25), so a table indexed without a check would show up here.
    for (const auto& c : cases)
        EXPECT_EQ(KindName(c.kind), c.name) << c.kind;
}

class QLRDataFoldersTest : public ShellFixture {
protected:
    // <root>/org.quillora.Quillora/Modèles/<name>, made on disk.
    std::string MakeKindFolder(const std::string& root, const std::string& name) {
        const fs::path folder = temp.Path() / root / kOurs / kModeles / name;
        // Creates missing parents and accepts existing ones, so several kinds can be made under
        // the same root in any order.
        fs::create_directories(folder);
        return folder.string();
    }

    // Gives the path, or "(none)" when the search refuses, so each expectation checks the answer
    // and the folder together.
    std::string Found(std::int16_t kind) {
        CPFileSpec folder;
        return FindDataKindFolder(kind, folder) ? FileSpecToPath(folder) : "(none)";
    }
};

TEST_F(QLRDataFoldersTest, TheUsersFolderOfAKindComesBeforeTheInstalledOne) {
    // Only the shared tree has the folder at this point, so the search has to go on past the
    // user's tree.
    const std::string installed = MakeKindFolder("installed", "Modes");
    EXPECT_EQ(Found(5), installed);
    // Kind 12 has a name, Courriers, but no such folder exists on disk; kind 4 has no name to look
    // for. Both are refused alike.
    EXPECT_EQ(Found(12), "(none)");
    EXPECT_EQ(Found(4), "(none)");

    // The shared Modes folder is still there, so the changed answer comes from the order of the
    // search alone.
    const std::string own = MakeKindFolder("data", "Modes");
    EXPECT_EQ(Found(5), own);

    // A file in the place of a folder is not a folder.
    fs::create_directories(temp.Path() / "data" / kOurs / kModeles);
    // Kind 14 is named RIBs. An existence check alone would stop at this empty file and never
    // reach the shared folder made next.
    testing_files::WriteFileText((temp.Path() / "data" / kOurs / kModeles / "RIBs").string(), "");
    const std::string ribs = MakeKindFolder("installed", "RIBs");
    EXPECT_EQ(Found(14), ribs);
}

TEST_F(QLRDataFoldersTest, InstalledDataIsLookedForInEachDataFolderInTurn) {
    // Both share2 and share3 hold the folder, so the answer also shows that the earlier entry of
    // the list wins.
    const std::string second = MakeKindFolder("share2", "Taux de TVA");
    MakeKindFolder("share3", "Taux de TVA");
    // The list holds, in order, a relative path, an empty entry, share1 which was never created,
    // and then the two folders that match. The first three must yield nothing without ending the
    // search.
    environment.Set("XDG_DATA_DIRS", "relative/share2::" + (temp / "share1") + ":" + (temp / "share2") + ":" +
                                         (temp / "share3"));
    EXPECT_EQ(Found(15), second);

    // Unset or empty, the usual folders are taken instead; ours are then out of reach.
    environment.Set("XDG_DATA_DIRS", "");
    EXPECT_EQ(Found(15), "(none)");
}

TEST_F(QLRDataFoldersTest, AKindsFilesAreFoundOneByOneTheUsersBeforeTheInstalledOnes) {
    environment.Set("XDG_DATA_DIRS", (temp / "installed") + ":" + (temp / "installed2"));
    const std::string installed = MakeKindFolder("installed", "Modes");
    const std::string installed2 = MakeKindFolder("installed2", "Modes");
    const std::string own = MakeKindFolder("data", "Modes");
    // Each name sets up one case: chèque is in both shared folders, carte is in the first shared
    // one and the user's, espèces is only in the second shared one, and virement is a file in the
    // first shared one but a folder in the user's.
    WriteFileText(installed + "/Modes ch\xC3\xA8que.txt", "installed");
    WriteFileText(installed + "/Modes carte.txt", "installed");
    WriteFileText(installed2 + "/Modes ch\xC3\xA8que.txt", "second");
    WriteFileText(installed2 + "/Modes esp\xC3\xA8" "ces.txt", "second");
    WriteFileText(installed + "/Modes virement.txt", "installed");
    WriteFileText(own + "/Modes carte.txt", "own");
    WriteFileText(own + "/Mes modes.txt", "own");
    fs::create_directory(own + "/Modes virement.txt");  // a folder is no file of that name

    const struct {
        // Callers pass names in Mac Roman while the disk holds UTF-8, so the lookup has to
        // convert: byte 8F is è, which is C3 A8 on disk.
        const char* name;  // Mac Roman
        std::string found;
    } cases[] = {
        {"Modes ch\x8Fque.txt", installed + "/Modes ch\xC3\xA8que.txt"},
        {"Modes esp\x8F" "ces.txt", installed2 + "/Modes esp\xC3\xA8" "ces.txt"},
        {"Modes carte.txt", own + "/Modes carte.txt"},
        {"Mes modes.txt", own + "/Mes modes.txt"},
        {"Modes virement.txt", installed + "/Modes virement.txt"},
        {"Absent.txt", "(none)"},
    };
    // The search goes file by file, not folder by folder: the user has a Modes folder, yet names
    // it lacks are still found in the shared ones.
    for (const auto& c : cases) {
        CPFileSpec file;
        EXPECT_EQ(FindDataKindFile(5, P(c.name), file) ? FileSpecToPath(file) : "(none)", c.found) << c.name;
    }
    CPFileSpec file;
    // This file exists for kind 5, but a kind without a folder name (4) or without a folder on
    // disk (12) must not find it.
    EXPECT_FALSE(FindDataKindFile(4, P("Modes carte.txt"), file));
    EXPECT_FALSE(FindDataKindFile(12, P("Modes carte.txt"), file));
}

TEST_F(QLRDataFoldersTest, AKindsListingIsTheUnionWithTheUsersFileWinningOnAName) {
    const std::string installed = MakeKindFolder("installed", "Courriers");
    const std::string own = MakeKindFolder("data", "Courriers");
    WriteFileText(installed + "/Relance.txt", "installed");
    WriteFileText(installed + "/Bienvenue.txt", "installed");
    // Names starting with a dot and subfolders are placed beside the real files to show that the
    // listing leaves them out.
    WriteFileText(installed + "/.cache", "hidden");
    fs::create_directory(installed + "/Anciens");
    WriteFileText(own + "/Relance.txt", "own");
    WriteFileText(own + "/Avoir.txt", "own");
    WriteFileText(own + "/.brouillon", "hidden");

    CPArray_T<CPFileSpec> files;
    ListDataKindFiles(12, files);
    std::vector<std::string> paths;
    // Items are numbered from 1, so the loop runs up to and including the count.
    for (std::uint32_t i = 1; i <= files.GetCount(); ++i) {
        CPFileSpec item;
        files.GetItem(i, item);
        paths.push_back(FileSpecToPath(item));
    }
    // The order is by file name across both folders, not one folder after the other: Avoir is the
    // user's, Bienvenue is shared, Relance is the user's again. Relance appears once, although
    // both folders have it.
    EXPECT_EQ(paths, (std::vector<std::string>{own + "/Avoir.txt", installed + "/Bienvenue.txt", own + "/Relance.txt"}));

    // The array still holds three items from the call before, so a count of zero shows that the
    // listing replaces the contents and does not add to them.
    ListDataKindFiles(14, files);
    EXPECT_EQ(files.GetCount(), 0u);
}

TEST_F(QLRDataFoldersTest, TheContainerGivesTheKindsFolderAndLetsTheUserChooseATemplateThere) {
    Log log;
    TestApplication app(log);
    const std::string courriers = MakeKindFolder("installed", "Courriers");

    CPFileSpec folder;
    ASSERT_TRUE(app.GetDataFolder(12, folder));
    EXPECT_EQ(FileSpecToPath(folder), courriers);
    EXPECT_FALSE(app.GetDataFolder(14, folder));

    WriteFileText(courriers + "/Relance.txt", "");
    CPFileSpec file;
    ASSERT_TRUE(app.GetDataFile(12, P("Relance.txt"), file));
    EXPECT_EQ(FileSpecToPath(file), courriers + "/Relance.txt");
    EXPECT_FALSE(app.GetDataFile(12, P("Absent.txt"), file));
    CPArray_T<CPFileSpec> files;
    app.GetDataFiles(12, files);
    ASSERT_EQ(files.GetCount(), 1u);

    ScriptedPrompts prompts;
    // Two answers are queued: a chosen file, then no file, as when the user closes the chooser
    // without picking one.
    prompts.ExpectOpenFile(courriers + "/Relance.txt").ExpectOpenFile(std::nullopt);
    CPFileSpec chosen;
    ASSERT_TRUE(app.ChooseModeleFile(12, chosen));
    EXPECT_EQ(FileSpecToPath(chosen), courriers + "/Relance.txt");
    EXPECT_FALSE(app.ChooseModeleFile(12, chosen));
    EXPECT_FALSE(app.ChooseModeleFile(14, chosen));  // no folder: no question
    // Three calls were made but only two questions shown: the call for kind 14 returned false
    // before asking.
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].startFolder, courriers);
}

// Sample groups: folders of files under Exemples, installed and the user's.
class SampleGroupsCopyTest : public ShellFixture {
protected:
    static constexpr const char* kExemples = "Exemples";

    // <root>/org.quillora.Quillora/Exemples/<group>, holding the files given as name and text.
    std::string MakeGroup(const std::string& root, const std::string& group,
                          const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path folder = temp.Path() / root / kOurs / kExemples / group;
        fs::create_directories(folder);
        // An empty list of files still leaves the group folder itself, made just above.
        for (const auto& [name, text] : files)
            WriteFileText((folder / name).string(), text);
        return folder.string();
    }

    // Every item under the user's Exemples as "path=text" ("path/" for a folder), sorted.
    std::vector<std::string> UsersSamples() const {
        std::vector<std::string> items;
        const fs::path root = temp.Path() / "data" / kOurs / kExemples;
        // Iterating over a folder that does not exist throws, so a user without samples is
        // answered here with an empty list.
        if (!fs::exists(root))
            return items;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // Dotted names are kept, so an unfinished copy left under a hidden name would show up
            // in the comparisons.
            const std::string name = fs::relative(entry.path(), root).string();
            items.push_back(entry.is_directory() ? name + "/"
                                                 : name + "=" + testing_files::ReadFileText(entry.path().string()));
        }
        // Directory iteration has no fixed order. Sorting is by byte over the whole item, so
        // "Famille.soc.rsrc=map" comes before "Famille.soc=groupe", because '.' sorts before '='.
        std::sort(items.begin(), items.end());
        return items;
    }
};

TEST_F(SampleGroupsCopyTest, TheGroupsTheUserLacksAreCopiedWholeTheUsersOwnNeverTouched) {
    environment.Set("XDG_DATA_DIRS", (temp / "installed") + ":" + (temp / "installed2"));
    MakeGroup("installed", "Famille", {{"Famille.soc", "groupe"}, {"Famille.soc.rsrc", "map"}, {"Livret.cpt", "livret"}});
    MakeGroup("installed", "Esp\xC3\xA8" "ces", {{"Caisse.cpt", "caisse"}});
    // The same group with another text: finding "groupe" in the copy shows that the first shared
    // folder to hold a group supplies it.
    MakeGroup("installed2", "Famille", {{"Famille.soc", "another"}});
    MakeGroup("installed2", "Atelier", {{"Atelier.soc", "atelier"}});
    // A hidden folder and a loose file lie beside the groups; neither may reach the user's tree.
    fs::create_directories(temp.Path() / "installed" / kOurs / kExemples / ".cache");
    WriteFileText((temp.Path() / "installed" / kOurs / kExemples / "Lisez-moi.txt").string(), "not a group");
    // A group folder or a file of a group's name that the user has is the user's.
    const fs::path users = temp.Path() / "data" / kOurs / kExemples;
    fs::create_directories(users);
    // A plain file already bears the name of the shared group Espèces. The copy must skip that
    // group, keep the file and still report success.
    WriteFileText((users / "Esp\xC3\xA8" "ces").string(), "mine");

    ASSERT_TRUE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(UsersSamples(), (std::vector<std::string>{"Atelier/", "Atelier/Atelier.soc=atelier",
                                                        "Esp\xC3\xA8" "ces=mine", "Famille/",
                                                        "Famille/Famille.soc.rsrc=map", "Famille/Famille.soc=groupe",
                                                        "Famille/Livret.cpt=livret"}));
}

// The samples are copied at the first start only: what the user changes or deletes afterwards
// stays so at every later start.
TEST_F(SampleGroupsCopyTest, TheCopyIsMadeOnceAndTheUserCanWriteIt) {
    const std::string famille = MakeGroup("installed", "Famille", {{"Famille.soc", "groupe"}, {"Livret.cpt", "livret"}});
    // Installed read-only, as a system's data folder is.
    ::chmod((famille + "/Famille.soc").c_str(), 0444);
    ::chmod((famille + "/Livret.cpt").c_str(), 0400);
    ::chmod(famille.c_str(), 0555);
    // The result is kept and checked only after the permissions are restored. A failed ASSERT
    // leaves the test at once, and files cannot normally be removed from a folder with mode 0555.
    const bool copied = CopySampleGroupsOnFirstStart();
    ::chmod(famille.c_str(), 0755);
    ASSERT_TRUE(copied);

    const fs::path users = temp.Path() / "data" / kOurs / kExemples;
    for (const fs::path& item : {users / "Famille", users / "Famille" / "Famille.soc", users / "Famille" / "Livret.cpt"}) {
        struct stat info {};
        ASSERT_EQ(::stat(item.c_str(), &info), 0) << item;
        // Only the owner's bits are compared, so wider permissions also pass. A folder needs the
        // execute bit too, or its files could not be reached. Source modes 0444, 0400 and 0555 all
        // lack owner write, so keeping them would fail here.
        const mode_t wanted = fs::is_directory(item) ? S_IRWXU : (S_IRUSR | S_IWUSR);
        EXPECT_EQ(info.st_mode & wanted, wanted) << item;
        EXPECT_EQ(info.st_uid, ::getuid()) << item;
    }

    // One file is altered and the other removed, so the next call could go wrong in two ways: by
    // overwriting, or by putting back what is gone.
    WriteFileText((users / "Famille" / "Livret.cpt").string(), "changed");
    fs::remove(users / "Famille" / "Famille.soc");
    // Having nothing left to do counts as success, not as failure.
    EXPECT_TRUE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(UsersSamples(), (std::vector<std::string>{"Famille/", "Famille/Livret.cpt=changed"}));
    fs::remove_all(users / "Famille");
    EXPECT_TRUE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(UsersSamples(), std::vector<std::string>{}) << "a deleted group stays deleted";
}

TEST_F(SampleGroupsCopyTest, NothingInstalledCopiesNothingAndALaterStartCopiesWhatIsInstalledThen) {
    EXPECT_TRUE(CopySampleGroupsOnFirstStart());
    // With nothing to copy, not even an empty Exemples folder is made, and this start does not use
    // up the single copy: the next call still copies.
    EXPECT_FALSE(fs::exists(temp.Path() / "data" / kOurs / kExemples));
    MakeGroup("installed", "Famille", {{"Famille.soc", "groupe"}});
    EXPECT_TRUE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(UsersSamples(), (std::vector<std::string>{"Famille/", "Famille/Famille.soc=groupe"}));
}

TEST_F(SampleGroupsCopyTest, AFailureIsQuietAndTheNextStartTriesAgainReplacingACopyCutShort) {
    MakeGroup("installed", "Famille", {{"Famille.soc", "groupe"}});
    const fs::path users = temp.Path() / "data" / kOurs / kExemples;

    // "Exemples" is a file: nothing can be copied, nothing is asked, the file stays.
    fs::create_directories(users.parent_path());
    WriteFileText(users.string(), "in the way");
    // The copy needs a folder at this path and finds a file. It has to report failure and leave
    // the file's text as it was.
    EXPECT_FALSE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(testing_files::ReadFileText(users.string()), "in the way");
    fs::remove(users);

    // A group whose copy fails half-way (a pipe has nothing to copy) leaves nothing behind.
    const fs::path installed = temp.Path() / "installed" / kOurs / kExemples / "Famille";
    // The pipe sits among the group's files, so the group as a whole cannot be completed even
    // though Famille.soc can be read.
    ASSERT_EQ(::mkfifo((installed / "zz-pipe").c_str(), 0600), 0);
    EXPECT_FALSE(CopySampleGroupsOnFirstStart());
    EXPECT_EQ(UsersSamples(), std::vector<std::string>{});
    fs::remove(installed / "zz-pipe");

    // Simulates a copy cut short: a dotted folder named after the group, holding a truncated file
    // and one the source does not have.
    fs::create_directories(users / ".Famille");
    WriteFileText((users / ".Famille" / "Famille.soc").string(), "half");
    WriteFileText((users / ".Famille" / "stray").string(), "left over");
    ASSERT_TRUE(CopySampleGroupsOnFirstStart());
    // Neither "half", "stray" nor the dotted folder remains, so the old attempt was discarded and
    // not completed. The two failures before did not count as the first-start copy either.
    EXPECT_EQ(UsersSamples(), (std::vector<std::string>{"Famille/", "Famille/Famille.soc=groupe"}));
}

}  // namespace
