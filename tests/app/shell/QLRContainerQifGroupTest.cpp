// The container's new group made from a folder of QIF files: where the group goes, what it replaces
// there, and which files of the folder become its accounts.

#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/StatementTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace testing_group_comptes;
using namespace testing_statement;
using testing_pstring::Bytes;

// Adds to the group fixture a way to fill source folders, a view of the open group's entries and a
// record of the QIF imports asked for, so a test can check files, entries and import order
// separately.
class QifGroupTest : public GroupComptesTest<ListingApplication> {
protected:
    // The parent folders come first because an ofstream makes no directories. The stream is a
    // temporary, so the file is flushed and closed when the statement ends.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(temp / name).parent_path());
        std::ofstream(temp / name) << text;
    }

    // Needs an open group, since the result of GetUserPreferences is used without a check.
    std::vector<std::string> Entries() {
        return testing_statement::Entries(*app.GetUserPreferences()->GetGroupDocument());
    }

    RecordedImports imports;
};

TEST_F(QifGroupTest, TheGroupReplacesTheFileAtItsPlaceAndTakesTheQifFilesOfTheFolder) {
    for (const char* name : {"Banque.qif", "Banque (caisse).qif", "epargne.QIF", "Notes.txt"})
        Write(std::string("Releves/") + name, "!Type:Bank\n");
    // A folder whose name ends in .qif must not be taken for a file: no import is expected from
    // it.
    std::filesystem::create_directories(temp / "Releves/Anciens.qif");
    Write("Comptes pro/Comptes pro.soc", "ancien contenu");
    // The group open before goes.
    ASSERT_TRUE(app.OpenGroup(Spec("Autre.soc"), true));

    ASSERT_TRUE(app.NewGroupFromQifFolder(Spec("Releves"), Spec("Comptes pro")));
    CPFileSpec file;
    app.GetUserPreferences()->GetGroupDocument()->GetFileSpec(file);
    EXPECT_TRUE(EqualFileSpecs(file, Spec("Comptes pro/Comptes pro.soc")));
    // Three files make two accounts: "Banque (caisse).qif" goes into the account of "Banque.qif".
    // The last digit is 1 for the first import into each account and 0 for the one added to it.
    EXPECT_EQ(imports.calls, (std::vector<std::string>{"Banque.qif.cpt <- Banque.qif 1",
                                                       "Banque.qif.cpt <- Banque (caisse).qif 0",
                                                       "epargne.QIF.cpt <- epargne.QIF 1"}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Banque.qif.cpt", "epargne.QIF.cpt"}));

    // A group file of its own, with its accounts, when opened again.
    app.CloseGroup();
    // Opened with false, so this is the group just written and not a new one made in its place.
    ASSERT_TRUE(app.OpenGroup(Spec("Comptes pro/Comptes pro.soc"), false));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Banque.qif.cpt", "epargne.QIF.cpt"}));
}

TEST_F(QifGroupTest, AMissingFolderIsMadeAndAFolderWithoutQifFilesGivesAGroupWithoutAccounts) {
    Write("Vide/Lisez-moi.txt", "rien");
    ASSERT_TRUE(app.NewGroupFromQifFolder(Spec("Vide"), Spec("Nouveaux/Groupe")));
    // Neither "Nouveaux" nor "Groupe" exists beforehand, so both levels have to be made.
    EXPECT_TRUE(FileSpecIsFile(Spec("Nouveaux/Groupe/Groupe.soc")));
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(imports.calls.empty());
}

TEST_F(QifGroupTest, AGroupThatCannotBeMadeIsToldAndNothingIsImported) {
    Write("Releves/Banque.qif", "!Type:Bank\n");
    // A file where the group's folder should be.
    Write("Occupe", "un fichier");
    prompts.ExpectAlert(std::nullopt);
    EXPECT_FALSE(app.NewGroupFromQifFolder(Spec("Releves"), Spec("Occupe")));
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
    EXPECT_TRUE(imports.calls.empty());
}

}  // namespace
