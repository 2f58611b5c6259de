// Accounts made from QIF and text statement files: how cash files pair with their main files, the
// names of the account files, the imports each account is asked for, and what stops a run.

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
using testing_pstring::P;

const std::string kExists =
    "Cr\xC3\xA9" "ation du compte impossible, un fichier avec le nom Banque.qif.cpt existe d\xC3\xA9j\xC3\xA0.";
const std::string kTextQuestion = "Cr\xC3\xA9" "er un nouveau compte et importer le fichier TEXT ?";

class StatementComptesTest : public GroupComptesTest<ListingApplication> {
protected:
    // A new group in its own folder, so that each case makes its accounts afresh.
    QLRUserPreferences& GroupIn(const std::string& folder) {
        std::filesystem::create_directories(temp / folder);
        EXPECT_TRUE(app.OpenGroup(Spec(folder + "/Societe.soc"), true));
        return *app.GetUserPreferences()->GetGroupDocument();
    }

    // Statement files (UTF-8 names) in the folder "Releves".
    CPArray_T<CPFileSpec> Statements(const std::vector<std::string>& names) {
        std::filesystem::create_directories(temp / "Releves");
        CPArray_T<CPFileSpec> files;
        for (const std::string& name : names) {
            std::ofstream(temp / ("Releves/" + name)) << "!Type:Bank\n";
            files.AddItem(Spec("Releves/" + name));
        }
        return files;
    }

    RecordedImports imports;
};

TEST_F(StatementComptesTest, CashFilesGoIntoTheAccountOfTheirMainFile) {
    struct Case {
        std::vector<std::string> files;  // UTF-8
        std::vector<std::string> imports;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {{"Banque.qif", "Banque (caisse).qif", "Epargne.qif"},
         {"Banque.qif.cpt <- Banque.qif 1", "Banque.qif.cpt <- Banque (caisse).qif 0",
          "Epargne.qif.cpt <- Epargne.qif 1"},
         {"Banque.qif.cpt", "Epargne.qif.cpt"}},
        // Alone, a cash file is an account of its own.
        {{"Banque (caisse).qif"}, {"Banque (caisse).qif.cpt <- Banque (caisse).qif 1"}, {"Banque (caisse).qif.cpt"}},
        // " (caisse)" is tried first; the other cash file is left on its own.
        {{"Banque.qif", "Banque (caisse).qif", "Banque (liquidit\xC3\xA9s).qif"},
         {"Banque.qif.cpt <- Banque.qif 1", "Banque.qif.cpt <- Banque (caisse).qif 0",
          "Banque (liquidit\x8Es).qif.cpt <- Banque (liquidit\x8Es).qif 1"},
         {"Banque.qif.cpt", "Banque (liquidit\x8Es).qif.cpt"}},
        // A cash file before its main file, its marker written otherwise: paired all the same.
        {{"Livret (LIQUIDITES).qif", "Livret.qif"},
         {"Livret.qif.cpt <- Livret.qif 1", "Livret.qif.cpt <- Livret (LIQUIDITES).qif 0"},
         {"Livret.qif.cpt"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = "Groupe" + std::to_string(++n);
        QLRUserPreferences& group = GroupIn(folder);
        imports.calls.clear();
        EXPECT_TRUE(group.CreateComptesFromQifFiles(Statements(c.files))) << folder;
        EXPECT_EQ(imports.calls, c.imports) << folder;
        EXPECT_EQ(Entries(group), c.entries) << folder;
        for (const std::string& entry : c.entries) {
            CPFileSpec file;
            ASSERT_TRUE(MakeFileSpecInFolder(Spec(folder), P(entry), file)) << entry << ": beside the group file";
        }
    }
}

TEST_F(StatementComptesTest, ASecondRunStopsAtTheFirstAccountFileThatExists) {
    QLRUserPreferences& group = GroupIn("Groupe");
    const CPArray_T<CPFileSpec> files = Statements({"Banque.qif", "Epargne.qif"});
    EXPECT_TRUE(group.CreateComptesFromQifFiles(files));
    imports.calls.clear();
    prompts.ExpectAlert(kExists);
    EXPECT_FALSE(group.CreateComptesFromQifFiles(files));
    EXPECT_TRUE(imports.calls.empty());
    EXPECT_EQ(Entries(group), (std::vector<std::string>{"Banque.qif.cpt", "Epargne.qif.cpt"}));
    EXPECT_EQ(app.CountOpenComptes(), 2) << "the accounts of the first run, and no other";
}

TEST_F(StatementComptesTest, AnAccountWithoutAnOperationListStopsTheRunButStaysInTheGroup) {
    QLRUserPreferences& group = GroupIn("Groupe");
    app.withList = false;
    EXPECT_FALSE(group.CreateComptesFromQifFiles(Statements({"Banque.qif", "Epargne.qif"})));
    EXPECT_TRUE(imports.calls.empty());
    EXPECT_EQ(Entries(group), (std::vector<std::string>{"Banque.qif.cpt"}));
}

TEST_F(StatementComptesTest, ATextFileGivesAnAccountNamedWithoutItsTxt) {
    struct Case {
        std::string file;
        std::string entry;
    };
    const Case cases[] = {{"releve.TXT", "releve.cpt"},
                          // The last four characters go wherever ".txt" stands.
                          {"a.txt.bak", "a.txt.cpt"},
                          {"Compte.csv", "Compte.csv.cpt"},
                          {"Archive.CPT", "Archive.CPT"}};
    QLRUserPreferences& group = GroupIn("Groupe");
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        prompts.ExpectAlert(kTextQuestion, 1);
        CPFileSpec file;
        Statements({c.file}).GetItem(1, file);
        EXPECT_TRUE(group.CreateCompteFromText(file)) << c.file;
        expected.push_back(c.entry + " <- " + c.file + " 0");
    }
    EXPECT_EQ(imports.calls, expected);
    prompts.ExpectAlert(kTextQuestion, 2);
    EXPECT_FALSE(group.CreateCompteFromText(Spec("Releves/Autre.txt"))) << "cancelled";
    EXPECT_EQ(group.CountComptes(), 4);
}

}  // namespace
