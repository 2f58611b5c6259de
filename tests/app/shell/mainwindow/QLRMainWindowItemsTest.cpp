// The documents sidebar and the items it makes current: the group with its accounts, and an
// account's display tree by its type, its kept expansion and the display it shows first.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/mainwindow/QLRMainWindowCompteItem.h"
#include "app/shell/mainwindow/QLRMainWindowGroupeItem.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <filesystem>
#include <map>

namespace {

using namespace testing_mainwindow;

// The two views tested against each other: choosing an entry in the documents sidebar decides
// which tree the display view holds. Both are asked of the window at each call, so a test keeps no
// view across a change of item.
class QLRMainWindowItemsTest : public MainWindowFixture {
protected:
    CPHierarchicView& Tree() { return *Window().GetDisplayView(); }
    CPHierarchicView& Documents() { return *Window().GetDocumentsView(); }
};

TEST_F(QLRMainWindowItemsTest, ChoosingTheLastGroupOpensItWithOneEntryPerAccount) {
    const CPFileSpec file = MakeGroup("Famille", {{"Courant"}, {"Livret A", 2}, {"Espèces", 5}});
    {
        // The block ends this object before the application starts, so the start finds the last
        // group already recorded.
        QLR5GlobalPreferences preferences;
        preferences.SetLastGroup(file);
    }
    Start();
    // Before any group is open, the sidebar holds entry 1 and the recent group. Once that one is
    // chosen it gives way to the group, 6, with its accounts under it.
    ASSERT_EQ(TreeIds(Documents()), "1 901");
    Window().DocumentChosen(qlr_item::kFirstRecent);
    ASSERT_NE(app->GetUserPreferences(), nullptr);
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(TreeIds(Documents()), "1 6+[1001 1002 1003]");
    EXPECT_EQ(TreeTitles(Documents(), RootGroup(Documents(), 6)),
              (std::vector<std::string>{"Courant", "Livret A", "Espèces"}));
    std::int16_t itemId = 0;
    std::int16_t compteId = 0;
    // Goes from a position to the account's own id, then from that id to its sidebar item. Items
    // follow the position, so the second account is 1002 whatever its own id is.
    ASSERT_TRUE(Window().GetUserPreferences()->GetCompteIdAt(2, compteId));
    ASSERT_TRUE(Window().GetCompteItemId(compteId, itemId));
    EXPECT_EQ(itemId, 1002);
    // An id that belongs to no account of the group is refused.
    EXPECT_FALSE(Window().GetCompteItemId(999, itemId));
}

TEST_F(QLRMainWindowItemsTest, AnAccountsTreeFollowsItsType) {
    // One account for each combination compared below; the position in the table counts from 1 in
    // this list.
    OpenGroup({{"Courant"}, {"Caisse", 5}, {"Hors banque", 7}, {"Titres", 3, true}, {"Hors banque titres", 7, true}});
    // Read against the first row: type 5 loses 2003, 2004, 2005 and 2910, and type 7 also loses
    // 2002, 2905 and 2904. The securities flag adds 2400 before 2500 and 2401 at the very end,
    // whatever the type, as rows 4 and 5 show against rows 1 and 3.
    const struct {
        int position;
        const char* tree;
    } cases[] = {
        {1, "_ 2000+[2001 2002 2003 2004 2005 2500] _ 2100+[2300] "
            "_ 2900-[2901 2905 2904 2921 2920 2909 2906 2907 2908 2910 2911 2912]"},
        {2, "_ 2000+[2001 2002 2500] _ 2100+[2300] _ 2900-[2901 2905 2904 2921 2920 2909 2906 2907 2908 2911 2912]"},
        {3, "_ 2000+[2001 2500] _ 2100+[2300] _ 2900-[2901 2921 2920 2909 2906 2907 2908 2911 2912]"},
        {4, "_ 2000+[2001 2002 2003 2004 2005 2400 2500] _ 2100+[2300] "
            "_ 2900-[2901 2905 2904 2921 2920 2909 2906 2907 2908 2910 2911 2912 2401]"},
        {5, "_ 2000+[2001 2400 2500] _ 2100+[2300] _ 2900-[2901 2921 2920 2909 2906 2907 2908 2911 2912 2401]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Window().SelectItem(CompteItem(c.position), false, true);
        EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(c.position));
        EXPECT_EQ(TreeIds(Tree()), c.tree);
    }
    // The loop ends on the fifth account, so these are the titles of the last row: three entries
    // under 2000 and ten under 2900. Another row added at the end of the table would change what
    // is checked here.
    EXPECT_EQ(TreeTitles(Tree()), (std::vector<std::string>{"Suivi de trésorerie", "Analyse", "Paramètres du compte"}));
    EXPECT_EQ(TreeTitles(Tree(), RootGroup(Tree(), 2000)),
              (std::vector<std::string>{"Liste des opérations", "Portefeuille", "Notes"}));
    EXPECT_EQ(TreeTitles(Tree(), RootGroup(Tree(), 2900)),
              (std::vector<std::string>{"Préférences", "Taux de TVA", "Affaires", "Destinations de virements",
                                        "Opérations automatiques", "Opérations prédéfinies",
                                        "Sous-opérations prédéfinies", "Sélection", "Dictionnaire", "Titres"}));
}

TEST_F(QLRMainWindowItemsTest, TheExpansionIsKeptInTheAccountAndTheSettingsFlagIsShared) {
    OpenGroup({{"Courant"}, {"Livret A", 2}, {"Epargne", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    // Taken now because the current account changes with the item, while the record to read later
    // is in this one.
    QLRCompte* courant = CurrentCompte();
    // Settings opened and tracking closed in the first account, then left.
    Tree().SetItemExpanded(RootGroup(Tree(), 2900), true);
    Tree().SetItemExpanded(RootGroup(Tree(), 2000), false);
    // Choosing another account writes the tree state of the one being left.
    Window().SelectItem(CompteItem(2), false, true);
    CPHierViewItemStates stored;
    ASSERT_TRUE(courant->GetPreferencesSet()->GetArray(QLRMainWindowDocumentItem::kTreeStateRecord, stored));
    std::vector<std::int64_t> ids;
    // The list counts from 1.
    for (std::uint32_t i = 1; i <= stored.GetCount(); ++i) {
        CPHierViewItemState state;
        stored.GetItem(i, state);
        ids.push_back(state.id);
    }
    // Only open sections are kept: 2100 was open from the start, 2900 was opened, and 2000 was
    // closed and so is absent.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2100, 2900}));
    // An account that never kept its own starts with the settings as they were left.
    EXPECT_EQ(TreeIds(Tree()).substr(0, 8), "_ 2000+[");
    EXPECT_NE(TreeIds(Tree()).find("2900+["), std::string::npos);
    // Collapsed here, then the first account brings its own state back.
    Tree().SetItemExpanded(RootGroup(Tree(), 2900), false);
    // The second account is left with its settings closed, and further down the first is left with
    // them open. The third therefore shows which of the two came last.
    Window().SelectItem(CompteItem(1), false, true);
    EXPECT_NE(TreeIds(Tree()).find("2000-["), std::string::npos);
    EXPECT_NE(TreeIds(Tree()).find("2900+["), std::string::npos);
    // The third account never kept one: the settings as the first account left them.
    Window().SelectItem(CompteItem(3), false, true);
    EXPECT_NE(TreeIds(Tree()).find("2900+["), std::string::npos) << "the first account left them open";
}

TEST_F(QLRMainWindowItemsTest, ThePaneShownFirstFollowsThePaneShownBefore) {
    for (std::int16_t id : {2001, 2500, 2902, 1903})
        GetDisplayRegistry().Register(id, Recording(log));
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    // No display is registered for 1001 here, but the window still counts it as the group's
    // current one, and that id is enough to lead to 2001.
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001) << "from the group's first display";
    // 2500 exists in both accounts under the same id, so it can be kept as it is from one to the
    // other.
    Window().ShowDisplay(2500, false);
    Window().SelectItem(CompteItem(2), false, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2500) << "notes lead to notes";
    Window().SelectItem(qlr_item::kGroupe, false, true);
    Window().ShowDisplay(1903, false);
    Window().SelectItem(CompteItem(1), false, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2902) << "the group's categories lead to the account's";
    Window().SelectItem(qlr_item::kHome, false, true);
    Window().SelectItem(CompteItem(2), false, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001) << "from the welcome item";

    // The reverse of the group's mapping: 1203 gives 2103, and 1907 gives 2905. What has no
    // counterpart gives 2001, as 1700 does. The item left is looked at as well: 2500 is kept when
    // coming from an account but gives 2001 when coming from item 1.
    const struct {
        std::int16_t item;
        std::int16_t display;
        std::int16_t shown;
    } mapping[] = {{1001, 2500, 2500}, {6, 1001, 2001}, {6, 1203, 2103}, {6, 1907, 2905}, {6, 3051, 2922},
                   {6, 1700, 2001},    {1, 2500, 2001}, {1, 0, 2001},    {1002, 0, 2001}};
    for (const auto& m : mapping)
        EXPECT_EQ(QLRMainWindowCompteItem::MapPreviousDisplay(m.item, m.display), m.shown) << m.item << " " << m.display;
}

TEST_F(QLRMainWindowItemsTest, AnAccountClosedWhileShownLeavesItsTreeWithoutWritingIt) {
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* courant = CurrentCompte();
    CPFileSpec file;
    // Copied out before the accounts are closed, since the account's pointer must not be used
    // after that.
    courant->GetFileSpec(file);
    app->CloseAllComptes();
    EXPECT_EQ(CurrentCompte(), nullptr);
    // Leaving an item normally writes its tree state into its account. Here that account is
    // already gone, so the item has to be left without touching it.
    Window().SelectItem(CompteItem(2), false, true);
    EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(2));

    // The closed account's file holds no tree state.
    app->CloseAllComptes();
    QLRContainerCompte* reopened = nullptr;
    // Opened again from its file, so the check is on what was really written there and not on
    // anything held in memory.
    ASSERT_TRUE(app->OpenCompte(file, reopened, false));
    EXPECT_FALSE(reopened->GetCompteDocument()->GetPreferencesSet()->Exists(QLRMainWindowDocumentItem::kTreeStateRecord));
}

TEST_F(QLRMainWindowItemsTest, TheSecuritiesOptionRebuildsTheAccountsTreeUnlessItsPreferencesShow) {
    for (std::int16_t id : {2001, 2400, 2901})
        GetDisplayRegistry().Register(id, Recording(log));
    OpenGroup({{"Titres", 3, true}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    const std::string withTitres = TreeIds(Tree());
    ASSERT_NE(withTitres.find("2400"), std::string::npos);

    // Its preferences show: the tree waits.
    Window().ShowDisplay(2901, false);
    // Taken once the preferences show and before the option changes, so the comparison covers the
    // effect of the option alone.
    const std::string settingsShown = TreeIds(Tree());
    // The tree keeps 2400 for now although the option is off; it is not made again under the
    // preferences being used.
    compte->SetTitres(false, true);
    EXPECT_EQ(TreeIds(Tree()), settingsShown);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2901);
    // Another pane: the tree is made again and the pane shown again.
    compte->SetTitres(true, true);
    Window().ShowDisplay(2001, false);
    compte->SetTitres(false, true);
    EXPECT_EQ(TreeIds(Tree()).find("2400"), std::string::npos);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    // The portfolio shown when the securities go: the list comes in its place.
    compte->SetTitres(true, true);
    // Checked before 2400 is shown: with 2001 on display, the option has to bring the entry back
    // at once.
    ASSERT_NE(TreeIds(Tree()).find("2400"), std::string::npos);
    Window().ShowDisplay(2400, false);
    compte->SetTitres(false, true);
    // 2400 cannot be shown again because the new tree no longer has it.
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_EQ(TreeIds(Tree()).find("2400"), std::string::npos);
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    // Sorted by name, so two folders compare equal whatever order the directory is read in.
    // Subfolders are not entered.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = testing_files::ReadFileText(entry.path().string());
    return files;
}

// A backup of the group's folder opened: its accounts are the backup's, and the original's files
// never change.
TEST_F(QLRMainWindowItemsTest, ACopiedGroupFolderOpensAndWritesTheCopysAccountsOnly) {
    // The account holds operations from the start, so both folders have contents worth comparing.
    MakeGroup("Famille", {{"Courant", 1, false, 2}, {"Livret A", 2}});
    const std::filesystem::path copy = temp.Path() / "Sauvegarde" / "Famille";
    std::filesystem::create_directories(copy.parent_path());
    // Copied before the application starts, while it holds none of these files open.
    std::filesystem::copy(temp.Path() / "Famille", copy, std::filesystem::copy_options::recursive);
    // Both folders are read before anything is opened: the original to show that nothing changes,
    // the copy to show that something does.
    const std::map<std::string, std::string> original = FilesIn(temp.Path() / "Famille");
    const std::map<std::string, std::string> copied = FilesIn(copy);

    Start();
    ASSERT_TRUE(app->OpenGroup(testing_files::Spec((copy / "Famille.soc").string()), false));
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* courant = CurrentCompte();
    ASSERT_NE(courant, nullptr);
    CPFileSpec file;
    courant->GetFileSpec(file);
    // The account has to come from the copy's own folder, although one of the same name still lies
    // in the original's.
    EXPECT_EQ(FileSpecToPath(file), (copy / "Courant.cpt").string());
    AddOperation(*courant, "Dans la copie", -12.5);
    // The group is closed and the application ended before the files are read, so whatever is
    // written on the way out is counted too.
    app->CloseGroup();
    app.reset();

    // Compared inside EXPECT_TRUE, so a failure prints the message and not the contents of every
    // file.
    EXPECT_TRUE(FilesIn(temp.Path() / "Famille") == original) << "the original's files changed";
    const std::map<std::string, std::string> now = FilesIn(copy);
    // An account is two files, compared as one text: the change may be in either. A file that is
    // missing makes at() throw, which fails the test.
    EXPECT_TRUE(now.at("Courant.cpt") + now.at("Courant.cpt.rsrc") !=
                copied.at("Courant.cpt") + copied.at("Courant.cpt.rsrc"))
        << "the operation is not in the copy's account";
}

// Only the group's file copied elsewhere: its accounts are found only where the original lies,
// outside the copy's folder. The person is told where, and nothing opens while they decline.
TEST_F(QLRMainWindowItemsTest, AnAccountFoundOnlyOutsideACopiedGroupsFolderOpensOnceThePersonAccepts) {
    MakeGroup("Famille", {{"Courant", 1, false, 2}});
    const std::filesystem::path copy = temp.Path() / "Sauvegarde";
    std::filesystem::create_directories(copy);
    // The group is two files as well. The account's own are left behind on purpose, so nothing
    // called Courant.cpt lies beside the copy.
    for (const char* name : {"Famille.soc", "Famille.soc.rsrc"})
        std::filesystem::copy(temp.Path() / "Famille" / name, copy / name);
    const std::map<std::string, std::string> original = FilesIn(temp.Path() / "Famille");
    const std::string lies = (temp.Path() / "Famille" / "Courant.cpt").string();
    // The exact wording expected, with the full path of the place where the account was found.
    const std::string told = "Le fichier « Courant.cpt » ne se trouve pas dans le dossier de « Famille.soc », mais "
                             "hors de ce dossier, à l'emplacement :\n" +
                             lies + "\nL'utiliser à cet emplacement ou choisir le fichier ?";

    Start();
    ASSERT_TRUE(app->OpenGroup(testing_files::Spec((copy / "Famille.soc").string()), false));
    // Looked for open, then for opening: each look asks while the person declines.
    prompts.ExpectAlert(told, 3).ExpectAlert(told, 3);
    // The answer 3 declines, twice over, and the account's item is chosen without any account
    // being opened.
    Window().SelectItem(CompteItem(1), false, true);
    EXPECT_EQ(CurrentCompte(), nullptr);
    EXPECT_EQ(app->CountOpenComptes(), 0);
    EXPECT_TRUE(FilesIn(temp.Path() / "Famille") == original) << "the original's files changed";

    // Accepting takes a single question: the first look then gives the file, and no second one is
    // needed.
    prompts.ExpectAlert(told, 1);
    // The same item is chosen again: having declined before does not prevent being asked anew.
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* courant = CurrentCompte();
    ASSERT_NE(courant, nullptr);
    CPFileSpec file;
    courant->GetFileSpec(file);
    EXPECT_EQ(FileSpecToPath(file), lies);
}

}  // namespace
