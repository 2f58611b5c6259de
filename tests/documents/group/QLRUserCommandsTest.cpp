// The group's commands: which are enabled, the windows that want the accounts of an option open,
// the choice commands and selection details that open group detail windows, the backup, the
// conversion into euros, the currency functions, the identity variables and the element counts.

#include "documents/group/QLRUserModuleCreatorObject.h"
#include "documents/group/QLRUserMasks.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "model/context/QLRWindowServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using testing_pstring::Bytes;
using testing_pstring::P;

// The group windows the commands open, as they are asked for.
class RecordedWindows : public QLRWindowServices {
public:
    // Installs itself as the window services, and the destructor puts null back, so no pointer to
    // a dead recorder stays behind. Commands run in between are recorded and open no real window.
    RecordedWindows() { SetWindowServices(this); }
    ~RecordedWindows() override { SetWindowServices(nullptr); }

    // The page is read from the group and not from the arguments, so a command must set it on the
    // group before asking for the dialog.
    void OpenGroupPrefsDialog(QLRUserPreferences* group, std::int16_t) override {
        calls.push_back("prefs " + std::to_string(group->GetPreferencesPage()));
    }
    // An entry reads kind, option, id, then the flags that are set, then the name if there is one.
    // Kind 4, option 12, id 7 with both flags gives "detail 4 12 7 option balance". The name is
    // turned into text at once, so the entry does not depend on the request's pointer later.
    void ShowGroupDetail(QLRUserPreferences*, const QLRGroupDetailRequest& request) override {
        calls.push_back("detail " + std::to_string(static_cast<int>(request.kind)) + " " +
                        std::to_string(request.option) + " " + std::to_string(request.id) +
                        (request.optionKey ? " option" : "") + (request.showBalance ? " balance" : "") +
                        (request.name != nullptr ? " " + Bytes(request.name) : ""));
    }

    std::vector<std::string> calls;
};

// The container's file copies and group openings, in order.
class RecordingApplication : public testing_group::TestApplication {
public:
    // The call is noted before it is passed on, so calls made inside it come later in the list.
    // The base class still does the real copy, which is why tests can look at the files
    // afterwards.
    bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) override {
        calls.push_back("copy " + Bytes(name));
        return testing_group::TestApplication::CopyFileToFolder(file, folder, name);
    }
    void CloseAllComptes() override {
        calls.push_back("close all");
        testing_group::TestApplication::CloseAllComptes();
    }
    bool OpenGroup(const CPFileSpec& file, bool create) override {
        calls.push_back("open group " + Bytes(GetFileSpecName(file, true)));
        return testing_group::TestApplication::OpenGroup(file, create);
    }

    // Opening accounts and groups while a test is being set up can add entries, so tests that
    // check the first entry clear the list just before the command.
    std::vector<std::string> calls;
};

// The group is held by reference and is not deleted here. The recorder of windows is a member, so
// it is in place before a test body runs.
class GroupCommandsTest : public GroupComptesTest<RecordingApplication> {
protected:
    GroupCommandsTest() : group(NewGroup()) {}
    // A test may have installed a key source that reports a held key. Left in place, it would
    // change the commands of the tests that follow.
    ~GroupCommandsTest() override { platform::SetKeyModifierSource(nullptr); }

    std::string Path(const std::string& name) const { return temp / name; }
    // Marks every account for the option.
    void Mark(std::int16_t option) {
        // Positions count from 1, and the last one equals CountComptes.
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, option, true);
    }
    std::int32_t OpenComptes() { return app.CountOpenComptes(); }

    QLRUserPreferences& group;
    RecordedWindows windows;
};

TEST_F(GroupCommandsTest, CommandsAreEnabledAsTheTableSays) {
    // ValidateCommand gives two answers. Its return value says whether the group knows the
    // command, and the flag whether it is enabled: 1033 is known but disabled at first, while 2003
    // is not known at all.
    struct Case {
        std::int32_t command;
        bool answered;
        bool enabled;
    };
    const Case cases[] = {
        {2002, true, true}, {2009, true, true},  {2021, true, true},  {2028, true, true},  {2154, true, true},
        {3024, true, true}, {3031, true, true},  {2300, true, true},  {18, true, true},    {1034, true, true},
        {1027, true, true}, {1033, true, false}, {5, true, false},    {6, true, false},    {2022, true, false},
        {2106, true, false}, {2152, true, false}, {2003, false, false}, {2107, false, false}, {2161, false, false},
    };
    for (const Case& c : cases) {
        // Fresh flags on each pass, so that an answer left from the previous command cannot stand
        // in for one that was not written.
        bool enabled = false;
        bool marked = false;
        EXPECT_EQ(group.ValidateCommand(c.command, enabled, marked), c.answered) << c.command;
        if (c.answered) {
            EXPECT_EQ(enabled, c.enabled) << c.command;
        }
    }

    // The artist-author commands follow the VAT regime; 1033 the main currency.
    QLRUserAuteurActivitePrefs auteur;
    // The preferences are read, changed in one field and written back whole, so the other fields
    // keep their values.
    group.GetAuteurActivitePrefs(auteur);
    auteur.regimeTva = 1;
    group.SetAuteurActivitePrefs(auteur, false);
    // Currency 1 is the main one, so renaming it is enough to change the group's main currency and
    // enable 1033.
    group.GetDevisesSet()->SetName(1, P("USD"));
    // The table above found these four disabled under the initial settings, so the two changes
    // just made are what enables them.
    for (const std::int32_t command : {2022, 2106, 2152, 1033}) {
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(group.ValidateCommand(command, enabled, marked));
        EXPECT_TRUE(enabled) << command;
    }
}

TEST_F(GroupCommandsTest, AWindowAsksToOpenTheAccountsOfItsOption) {
    struct Case {
        std::int32_t command;
        std::int16_t option;
        std::string question;
    };
    // Five of the commands ask this same question, each for an option of its own. Alert texts are
    // UTF-8 here, with two bytes for an accented e, while the Pascal strings elsewhere in the file
    // use the single Mac Roman byte 8E.
    const std::string suivis = "Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour les Suivis globaux ?";
    const Case cases[] = {
        {2011, 4, "Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour la Tr\xC3\xA9sorerie globale ?"},
        {2019, 5, suivis},
        {2013, 6, "Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour les Filtres globaux ?"},
        {2015, 7, "Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour le Portefeuille global ?"},
        {2016, 8, "Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour le Budget ?"},
        {2101, 16, suivis},
        {2126, 17, suivis},
        {2022, 21, suivis},
        {2131, 23, suivis},
    };
    for (const Case& c : cases) {
        // Only the option of this row is marked, so the question depends on the command looking at
        // the right option.
        Mark(c.option);
        // Answers are queued before the command, which consumes them while it runs. Here 2 is no
        // and 1 is yes. ProcessCommand returns true either way, so only the count of open accounts
        // tells the two apart.
        prompts.ExpectAlert(c.question, 2);
        EXPECT_TRUE(group.ProcessCommand(c.command));
        EXPECT_EQ(OpenComptes(), 0) << c.command << ": answered no";
        prompts.ExpectAlert(c.question, 1);
        EXPECT_TRUE(group.ProcessCommand(c.command));
        EXPECT_EQ(OpenComptes(), 2) << c.command;
        // No alert is queued for this third call, because both marked accounts are open and there
        // is nothing left to ask.
        EXPECT_TRUE(group.ProcessCommand(c.command)) << "open already: no question";
        // The next row expects no open account after its first answer, so the accounts are closed
        // and their marks taken off again.
        app.CloseAllComptes();
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, c.option, false);
    }
    // Every account for 2109, whatever its marks.
    prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes du groupe ?", 1);
    EXPECT_TRUE(group.ProcessCommand(2109));
    EXPECT_EQ(OpenComptes(), 2);
    // The VAT returns want the professional accounts.
    app.CloseAllComptes();
    Mark(13);
    prompts.ExpectAlert("Pour le module de TVA, vous devez ouvrir tous les comptes professionnels, continuer ?", 2);
    // Unlike ProcessCommand, this returns whether the caller may go on, so a refusal gives false.
    EXPECT_FALSE(group.OpenProComptesForTVA());
    // Nothing in this test reached the recorder: these commands asked the window services for
    // neither a preferences dialog nor a group detail.
    EXPECT_TRUE(windows.calls.empty());
}

TEST_F(GroupCommandsTest, ChoiceCommandsOpenADetailOnTheRecordChosen) {
    // Options 12 and 16 are cleared on every account first, so that no question about opening
    // accounts comes up before the test marks some itself.
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        for (const std::int16_t option : {12, 16})
            group.SetCompteInModule(position, option, false);
    const std::int16_t loyer = AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer", Categorie(Categorie::kExpense));
    AddNamed<Categorie>(group.GetCategoriesSet(), "Ventes", Categorie(Categorie::kIncome));
    UserTiers partner;
    partner.type = 5;
    const std::int16_t associe = AddNamed<UserTiers>(group.GetTiersSet(), "Associ\x8E", partner);
    AddNamed<UserTiers>(group.GetTiersSet(), "Client", UserTiers());

    prompts.ExpectRecordChoice("S\xC3\xA9lectionnez une d\xC3\xA9pense :", loyer);
    EXPECT_TRUE(group.ProcessCommand(2146));
    // The first argument is the title to check and the second the record chosen. Empty, they mean
    // that the title is not checked and that the choice is cancelled.
    prompts.ExpectRecordChoice(std::nullopt, std::nullopt);
    EXPECT_TRUE(group.ProcessCommand(2151)) << "cancelled: nothing opens";
    // A partner chosen, with the option key held: the professional accounts are offered first.
    Mark(12);
    // The source is asked whenever a command wants the keys, so the option key counts as held from
    // here to the end of the test, for 2139 as well as 2116.
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0800}; });
    prompts.ExpectRecordChoice(std::nullopt, associe);
    // The answer is no, and the detail opens all the same: declining leaves the accounts closed
    // but does not cancel the command.
    prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes Pro ?", 2);
    EXPECT_TRUE(group.ProcessCommand(2116));
    // The outstanding receipts choose nothing, check option 16 (none marked) and show no balance.
    EXPECT_TRUE(group.ProcessCommand(2139));
    // Four commands give three entries, since the cancelled 2151 leaves none. The first was made
    // before the key was held and has no "option". The last has id 0 because nothing was chosen,
    // and no "balance".
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"detail 10 0 " + std::to_string(loyer) + " balance",
                                                       "detail 4 12 " + std::to_string(associe) + " option balance",
                                                       "detail 7 12 0 option"}));
}

TEST_F(GroupCommandsTest, SelectionDetailsTakeASavedSelectionWithTheOptionKey) {
    QLRSelectionMask mask;
    // The mask is stored under a fresh id, and the choice below hands that id back as the user's
    // pick.
    const std::int16_t saved = group.GetOpSelectionsSet()->GetUniqueID();
    group.GetOpSelectionsSet()->Add(saved, P("Gros montants"), &mask, sizeof mask);
    platform::SetKeyModifierSource([] { return std::uint16_t{0x0800}; });
    // With the key held, the command offers the saved selections. The entry it leaves carries the
    // selection's name, with id 0 in place of the saved id, and no "option" although the key was
    // down.
    prompts.ExpectRecordChoice("D\xC3\xA9tail global", saved);
    EXPECT_TRUE(group.ProcessCommand(2014));
    // Without the key, the mask editor; it declines here (no editor yet): nothing opens.
    platform::SetKeyModifierSource(nullptr);
    EXPECT_TRUE(group.ProcessCommand(2020));
    // Called directly with a mask and a name, which bypasses the editor. The second entry expected
    // below comes from this call and not from command 2020, which returned true and opened
    // nothing.
    group.OpenSelectionDetail(mask, P("personnalis\x8E"), 0);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"detail 11 10 0 Gros montants", "detail 12 10 0 personnalis\x8E"}));
}

TEST_F(GroupCommandsTest, PreferencePagesOpenTheDialogOnTheirPage) {
    // Both commands open the same dialog and differ in the page set on the group beforehand: 0 for
    // 2002 and 6 for 3027.
    EXPECT_TRUE(group.ProcessCommand(2002));
    EXPECT_TRUE(group.ProcessCommand(3027));
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"prefs 0", "prefs 6"}));
}

// ---- Backup ----------------------------------------------------------------------------------------

TEST_F(GroupCommandsTest, TheBackupFolderNameKeepsWithinThirtyOneCharacters) {
    struct Case {
        std::string file;
        std::string folder;
    };
    // The date and its space take 11 characters, which leaves 20 for the file name. "Societe.soc"
    // fits whole. The longer name is cut after "Une tres longue soci", exactly 20, and loses its
    // extension.
    const Case cases[] = {{"Societe.soc", "2024-05-15 Societe.soc"},
                          {"Une tres longue societe.soc", "2024-05-15 Une tres longue soci"}};
    for (const Case& c : cases) {
        Str255 folder;
        QLRUserPreferences::MakeBackupFolderName(P(c.file), folder);
        EXPECT_EQ(Bytes(folder), c.folder);
    }
}

// A marked account whose file is gone is named, and the backup goes on.
TEST_F(GroupCommandsTest, TheBackupClosesEveryAccountAndNamesAMarkedAccountWhoseFileIsGone) {
    // One account is opened so that the backup has something to close.
    ASSERT_NE(group.OpenCompte(1, false), nullptr);
    // Option 11 marks the accounts to back up. Only the second, Livret, is marked, and it is the
    // one about to disappear.
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        group.SetCompteInModule(position, 11, position == 2);
    // Moved out of reach rather than deleted: a deleted file's identity can be given to a new file
    // in the folders searched, which would then be taken for it.
    std::filesystem::create_directories(Path("Ailleurs"));
    std::filesystem::rename(Path("Livret.cpt"), Path("Ailleurs/Livret.cpt"));
    std::vector<std::int32_t> messages;
    // Keeps only messages 20 and 21 of the group's own kind, since a listener may be sent others
    // during the backup. It holds a reference to the vector, which is declared first and so
    // outlives it.
    struct Recorder : CPListener {
        std::vector<std::int32_t>& seen;
        explicit Recorder(std::vector<std::int32_t>& s) : seen(s) {}
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            if (kind == qlr_user_message::kKind && (number == 20 || number == 21))
                seen.push_back(number);
        }
    } recorder(messages);
    group.AddListener(&recorder);
    // Opening the account may already have left entries, and the check below is on the first call
    // the backup makes.
    app.calls.clear();
    prompts.ExpectSaveFile(Path("Sauvegarde"));
    prompts.ExpectAlert("Impossible de trouver le compte Livret.cpt !");
    EXPECT_TRUE(group.ProcessCommand(18));
    // One 20, then one 21: the pair is complete even though an account could not be found.
    EXPECT_EQ(messages, (std::vector<std::int32_t>{20, 21}));
    ASSERT_FALSE(app.calls.empty());
    // The accounts are closed before any file is copied, so a copy is not taken from under an open
    // account.
    EXPECT_EQ(app.calls.front(), "close all");
    EXPECT_EQ(app.CountOpenComptes(), 0);
    EXPECT_TRUE(FileSpecIsFile(Spec("Sauvegarde/Societe.soc")));
    EXPECT_FALSE(FileSpecIsFile(Spec("Sauvegarde/Livret.cpt")));
    // The recorder is a local and the group lives longer, so it has to be taken off before the
    // test returns.
    group.RemoveListener(&recorder);
}

TEST_F(GroupCommandsTest, TheBackupCopiesAnAccountOpenAtTheTimeWithItsOperations) {
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    Operation loyer = testing_account::MakeOperation("Loyer", -500.0);
    std::uint32_t position = 0;
    // The test never saves the account. The operation can reach the copy only if the backup has
    // the open account written to its file before copying it.
    courant->AddOperation(loyer, position, false);
    // The two marks are opposite, so one run shows both a file that is copied and one that is left
    // out.
    group.SetCompteInModule(1, 11, true);
    group.SetCompteInModule(2, 11, false);
    prompts.ExpectSaveFile(Path("Sauvegarde"));
    EXPECT_TRUE(group.ProcessCommand(18));

    EXPECT_FALSE(FileSpecIsFile(Spec("Sauvegarde/Livret.cpt"))) << "not marked";
    QLRContainerCompte* copy = nullptr;
    // The copy in the backup folder is opened, not the original, so what is read below comes from
    // the copied file.
    ASSERT_TRUE(app.OpenCompte(Spec("Sauvegarde/Courant.cpt"), copy, false));
    ASSERT_NE(copy, nullptr);
    QLRCompte& read = *copy->GetCompteDocument();
    EXPECT_EQ(read.CountOperations(), 1);
    Operation first;
    ASSERT_TRUE(read.FirstOperation(first, position));
    EXPECT_EQ(Bytes(first.libelle), "Loyer");
    EXPECT_DOUBLE_EQ(first.montant, -500.0);
}

TEST_F(GroupCommandsTest, ABackupWithoutMarkedAccountsHoldsOnlyTheGroupFile) {
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        group.SetCompteInModule(position, 11, false);
    prompts.ExpectSaveFile(Path("Sauvegarde"));
    EXPECT_TRUE(group.ProcessCommand(18));
    CPArray_T<CPFileSpec> items;
    ListFolderItems(Spec("Sauvegarde"), items, true, true);
    std::vector<std::string> names;
    // The array counts from 1, so the loop runs up to and including GetCount.
    for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
        CPFileSpec item;
        items.GetItem(n, item);
        names.push_back(Bytes(GetFileSpecName(item, true)));
    }
    // The comparison covers the whole list, so an account file copied by mistake would fail it as
    // surely as a missing group file.
    EXPECT_EQ(names, (std::vector<std::string>{"Societe.soc", "Societe.soc.rsrc"})) << "the group file and its records";
    // An empty answer means the save dialog was cancelled. The command still returns true, as it
    // was handled.
    prompts.ExpectSaveFile(std::nullopt);
    EXPECT_TRUE(group.ProcessCommand(18)) << "cancelled";
}

// The backup never deletes a folder it did not make: one that is or holds the group's folder is
// refused before anything is done, one that exists keeps what it holds.
TEST_F(GroupCommandsTest, ABackupFolderHoldingTheGroupIsRefusedAndAnExistingOneKeepsItsFiles) {
    const std::string nbsp = "\xC2\xA0";
    // Builds the expected alert from the folder's name alone, without its path. The name stands in
    // French quotation marks with no-break spaces, which must match byte for byte.
    const auto refusal = [&](const std::string& folder) {
        return "Impossible de sauvegarder dans \xC2\xAB" + nbsp + folder + nbsp + "\xC2\xBB" + nbsp +
               ": ce dossier contient le groupe de comptes.";
    };
    // A file the backup has no reason to touch: it would be lost if the chosen folder were emptied
    // or replaced.
    testing_files::WriteFileText(Path("Mes notes.txt"), "\xC3\xA0 garder");
    // The first case chooses the very folder the group lies in.
    prompts.ExpectSaveFile(temp.Path().string()).ExpectAlert(refusal(temp.Path().filename().string()));
    EXPECT_TRUE(group.ProcessCommand(18));
    for (const char* name : {"Mes notes.txt", "Societe.soc", "Courant.cpt", "Livret.cpt"})
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    EXPECT_EQ(testing_files::ReadFileText(Path("Mes notes.txt")), "\xC3\xA0 garder");

    // An open account's file chosen as the folder's place.
    ASSERT_NE(group.OpenCompte(1, false), nullptr);
    // This refusal has its own message, and it depends on the account being open, which is why it
    // was opened just before.
    prompts.ExpectSaveFile(Path("Courant.cpt"))
        .ExpectAlert("Impossible d'enregistrer une copie sur \xC2\xAB" + nbsp + "Courant.cpt" + nbsp + "\xC2\xBB" + nbsp +
                     ": ce fichier est ouvert.");
    EXPECT_TRUE(group.ProcessCommand(18));
    // The path must still be a file: the backup has not put a folder in its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Courant.cpt")));

    // A folder there already: the copies go in beside what it holds.
    std::filesystem::create_directories(Path("Sauvegarde"));
    testing_files::WriteFileText(Path("Sauvegarde/Lisez-moi.txt"), "mien");
    // No alert is queued this time, as an existing folder that does not contain the group is
    // accepted without a question.
    prompts.ExpectSaveFile(Path("Sauvegarde"));
    EXPECT_TRUE(group.ProcessCommand(18));
    EXPECT_EQ(testing_files::ReadFileText(Path("Sauvegarde/Lisez-moi.txt")), "mien");
    EXPECT_TRUE(FileSpecIsFile(Spec("Sauvegarde/Societe.soc")));

    // A group in a folder under the one chosen.
    std::filesystem::create_directories(Path("Bureau/Groupe"));
    testing_files::WriteFileText(Path("Bureau/Lettre.txt"), "lettre");
    ASSERT_TRUE(app.OpenGroup(Spec("Bureau/Groupe/Neuf.soc"), true));
    // The group document is fetched again from the application, because the fixture's group was
    // bound to the one opened first.
    QLRUserPreferences& inner = *app.GetUserPreferences()->GetGroupDocument();
    // Bureau is the parent of the group's folder, not the folder itself, so the check has to look
    // further up than one level. The alert names the folder chosen.
    prompts.ExpectSaveFile(Path("Bureau")).ExpectAlert(refusal("Bureau"));
    EXPECT_TRUE(inner.ProcessCommand(18));
    EXPECT_EQ(testing_files::ReadFileText(Path("Bureau/Lettre.txt")), "lettre");
    EXPECT_TRUE(std::filesystem::exists(Path("Bureau/Groupe/Neuf.soc")));
}

// ---- Conversions -------------------------------------------------------------------------------

TEST_F(GroupCommandsTest, ConversionNamesReplaceABracketedCode) {
    struct Case {
        std::string file;
        std::string converted;
    };
    // The new code goes in front of the extension. A currency code in brackets is replaced, so USD
    // gives way to EUR, while "[Paris]" is not taken for one and stays with the code added after
    // it. Spaces at either end of the name are dropped.
    const Case cases[] = {{"Societe.soc", "Societe [EUR].soc"},
                          {"Societe [USD].soc", "Societe [EUR].soc"},
                          {"  Societe [USD]  .soc", "Societe [EUR].soc"},
                          {"Societe [Paris].soc", "Societe [Paris] [EUR].soc"}};
    for (const Case& c : cases) {
        Str255 converted;
        QLRUserPreferences::MakeConvertedName(P(c.file), QLRUserPreferences::DeviseCodeFromText(P("EUR")), 11,
                                              converted);
        EXPECT_EQ(Bytes(converted), c.converted) << c.file;
    }
}

TEST_F(GroupCommandsTest, ConvertingIntoEurosEndsByOpeningTheCopyThroughTheContainer) {
    CPResourceSet* devises = group.GetDevisesSet();
    // The existing main currency record serves as a pattern, so the euro added below differs from
    // it only in its rate.
    Devise euro;
    devises->Get(1, &euro, sizeof euro);
    // The dollar is the main currency; a euro is worth two dollars.
    devises->SetName(1, P("USD"));
    Devise twoDollars = euro;
    twoDollars.taux = 2.0;
    devises->Add(2, P("EUR"), &twoDollars, sizeof twoDollars);
    Categorie loyer(Categorie::kExpense);
    // The amount to follow through the conversion: at two dollars to the euro, 100 becomes 100 / 2
    // = 50.
    loyer.objectif = 100.0;
    AddNamed<Categorie>(group.GetCategoriesSet(), "Loyer", loyer);
    app.calls.clear();

    prompts.ExpectSaveFile(Path("Societe [EUR].soc"));
    EXPECT_TRUE(group.ProcessCommand(1033));
    // The group's one call to the container (what follows is the container closing it).
    ASSERT_FALSE(app.calls.empty());
    // The first call to the container is the opening of the copy, so by then the conversion has
    // nothing more to ask of it.
    EXPECT_EQ(app.calls.front(), "open group Societe [EUR].soc");
    // From here the application's group is the converted copy, so it is fetched anew.
    QLRUserPreferences& converted = *app.GetUserPreferences()->GetGroupDocument();
    EXPECT_EQ(converted.GetDeviseCode(1), QLRUserPreferences::DeviseCodeFromText(P("EUR")));
    Categorie read;
    // Looked up by name, since the test did not keep the id the category was given.
    converted.GetCategoriesSet()->GetByName(P("Loyer"), nullptr, &read, sizeof read);
    EXPECT_DOUBLE_EQ(read.objectif, 50.0);
}

// ---- Functions, variables, elements ------------------------------------------------------------------

TEST_F(GroupCommandsTest, EachCurrencyGivesAFunctionOfItsRate) {
    Devise dollar;
    dollar.taux = 0.9;
    preference_testing::SetText(dollar.monnaie, "Dollar");
    group.GetDevisesSet()->Add(2, P("USD"), &dollar, sizeof dollar);
    // The currency just added is the last, so the number of currencies is also the number of its
    // function. The group may offer further functions, hence the comparison with "at least".
    const std::int16_t own = group.GetDevisesSet()->CountResources();
    EXPECT_GE(group.GetFunctionCount(), own);
    CPFunctionInfo info;
    group.GetFunctionName(own, info);
    EXPECT_EQ(Bytes(info.name), "DevUSD");
    // A result of 0 means that the description begins with the currency's name. What follows it is
    // left unchecked.
    EXPECT_EQ(Bytes(info.description).find("Dollar"), 0u);

    CPFormulaArguments one;
    one.count = 1;
    one.values[0] = 10.0;
    double result = 0.0;
    bool accepted = false;
    // The name is matched whatever its case: "devusd" finds DevUSD. The function multiplies its
    // argument by the rate, 10 × 0.9 = 9.
    EXPECT_TRUE(group.CallFunction(P("devusd"), one, result, accepted));
    EXPECT_TRUE(accepted);
    EXPECT_DOUBLE_EQ(result, 9.0);
    CPFormulaArguments two;
    two.count = 2;
    // Both outputs start at values the call could not be mistaken for having written: accepted
    // must turn false, and the result must stay at -1.
    result = -1.0;
    accepted = true;
    // The return value says that the function is known, and accepted whether its arguments suit
    // it. Two arguments give true and false, while an unknown name below gives false at once.
    EXPECT_TRUE(group.CallFunction(P("DevUSD"), two, result, accepted));
    EXPECT_FALSE(accepted);
    EXPECT_DOUBLE_EQ(result, -1.0);
    accepted = false;
    EXPECT_FALSE(group.CallFunction(P("DevXYZ"), one, result, accepted));
}

TEST_F(GroupCommandsTest, IdentityVariablesComeFromTheGroupsAddress) {
    QLRUserAddress address;
    preference_testing::SetText(address.company, "Atelier");
    preference_testing::SetText(address.town, "Lyon");
    preference_testing::SetText(address.codeAPE, "9003A");
    group.SetUserAddress(address);
    struct Case {
        std::string name;
        std::string value;
    };
    // "ville" in lower case is found too. "Nom" was not filled in, so it is a known variable with
    // an empty value, which is different from the unknown name below that returns false.
    const Case cases[] = {{"Soci\x8Et\x8E", "Atelier"}, {"ville", "Lyon"}, {"CodeAPE", "9003A"}, {"Nom", ""}};
    for (const Case& c : cases) {
        Str255 value = {0};
        EXPECT_TRUE(group.GetVariable(P(c.name), false, value)) << c.name;
        EXPECT_EQ(Bytes(value), c.value);
    }
    Str255 value;
    EXPECT_FALSE(group.GetVariable(P("Inconnue"), false, value));
}

TEST_F(GroupCommandsTest, ElementCountsAddTheNoneEntryToCategoriesModesAndFilterSheets) {
    struct Case {
        OSType kind;
        CPResourceSet* set;
        // What the count adds to the records in the set: 1 for the lists that have a "none" entry,
        // 0 for the others.
        std::int32_t more;
    };
    const Case cases[] = {{FourCC("Cate"), group.GetCategoriesSet(), 1}, {FourCC("Mode"), group.GetModesSet(), 1},
                          {FourCC("FFil"), group.GetFiltersSetsSet(), 1}, {FourCC("CptA"), group.GetComptesSet(), 0},
                          {FourCC("Devi"), group.GetDevisesSet(), 0},    {FourCC("Post"), group.GetPostesSet(), 0}};
    for (const Case& c : cases) {
        std::int32_t count = -1;
        EXPECT_TRUE(group.CountElements(c.kind, count));
        // The set is counted at run time, so the test does not depend on how many records a new
        // group starts with.
        EXPECT_EQ(count, c.set->CountResources() + c.more);
    }
}

// A module of the group, as a script sees it.
class ModuleDouble : public QLRUserModuleLink {
public:
    // Returns the address of its own member, so whoever receives it must not delete it.
    CPModelObject* GetModelObject() override { return &object; }

    CPTempModelObject object{nullptr, FourCC("Modu")};
};

TEST_F(GroupCommandsTest, ElementsAreObjectsOnTheRecordsOfTheGroupsLists) {
    struct Case {
        OSType kind;
        CPResourceSet* set;
    };
    const Case cases[] = {{FourCC("Cate"), group.GetCategoriesSet()}, {FourCC("CptA"), group.GetComptesSet()},
                          {FourCC("Devi"), group.GetDevisesSet()},    {FourCC("Mode"), group.GetModesSet()},
                          {FourCC("Post"), group.GetPostesSet()},     {FourCC("FFil"), group.GetFiltersSetsSet()}};
    for (const Case& c : cases) {
        // A Pascal string starts with its length byte, so the four characters of the code begin
        // one byte further on. The text is copied before the temporary string goes.
        const std::string kind(reinterpret_cast<const char*>(CPPString::FromFourCharCode(c.kind).GetPtr()) + 1, 4);
        const std::int32_t before = c.set->CountResources();
        CPModelObject* made = nullptr;
        ASSERT_TRUE(group.CreateElement(c.kind, made)) << kind;
        // CreateElement hands over an object that the caller must delete. The record it made in
        // the set stays when the object goes.
        std::unique_ptr<CPModelObject> created(made);
        EXPECT_EQ(c.set->CountResources(), before + 1) << kind << ": a new record";
        std::int32_t id = 0;
        std::int32_t index = 0;
        ASSERT_TRUE(created->GetID(id));
        ASSERT_TRUE(created->GetIndex(index));
        Str255 name;
        created->GetName(name);
        // The first byte is the length, so this checks that the new record was given a name. The
        // lookup by name below needs one.
        ASSERT_NE(name[0], 0) << kind;

        // The same record by its index, its id and its name.
        CPModelObject* found = nullptr;
        std::int32_t foundID = 0;
        ASSERT_TRUE(group.GetElement(c.kind, index, found)) << kind;
        // The temporary owner deletes the object at the end of the statement, after its id has
        // been copied out. The variable can then be used for the next lookup.
        std::unique_ptr<CPModelObject>(found)->GetID(foundID);
        EXPECT_EQ(foundID, id) << kind << " by index";
        ASSERT_TRUE(group.GetElementById(c.kind, static_cast<std::int16_t>(id), found)) << kind;
        Str255 foundName;
        std::unique_ptr<CPModelObject>(found)->GetName(foundName);
        EXPECT_EQ(Bytes(foundName), Bytes(name)) << kind << " by id";
        ASSERT_TRUE(group.GetElementNamed(c.kind, name, found)) << kind;
        std::unique_ptr<CPModelObject>(found)->GetID(foundID);
        EXPECT_EQ(foundID, id) << kind << " by name";
    }

    // An open module answers with its own interface, by index only.
    ModuleDouble module;
    // The group is given a pointer to this local, which is why the module is removed again before
    // the test ends.
    ASSERT_TRUE(group.AddModule(&module));
    CPModelObject* element = nullptr;
    ASSERT_TRUE(group.GetElement(FourCC("Modu"), 1, element));
    // The very object of the module is returned, with no wrapper made for it. It therefore gets no
    // owner here, unlike the elements in the loop above.
    EXPECT_EQ(element, &module.object);
    EXPECT_FALSE(group.GetElement(FourCC("Modu"), 2, element));
    EXPECT_FALSE(group.GetElementNamed(FourCC("Modu"), P("Comptes"), element));
    ASSERT_TRUE(group.CreateElement(FourCC("Modu"), element));
    // This object is a new one, made for the caller, so it does get an owner.
    std::unique_ptr<CPModelObject> creator(element);
    ASSERT_NE(dynamic_cast<QLRUserModuleCreatorObject*>(creator.get()), nullptr) << "an object for reaching one";
    EXPECT_EQ(creator->GetObject(), nullptr) << "no type code asked: no module";
    // The creator object is still alive at this point, but it refers to no module, so the module
    // can be taken off first.
    group.RemoveModule(&module);
    // Another class is the base's: nothing.
    EXPECT_FALSE(group.GetElement(FourCC("Xxxx"), 1, element));
    EXPECT_FALSE(group.GetElementById(FourCC("Xxxx"), 1, element));
    EXPECT_FALSE(group.CreateElement(FourCC("Xxxx"), element));
}

}  // namespace
