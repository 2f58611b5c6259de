// The container's new group from a transfer file: made at the place given, replacing what is
// there, and filled from the file.

#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace testing_group_comptes;
using preference_testing::SetText;
using testing_pstring::Bytes;

class NewGroupFromXmdTest : public GroupComptesTest<> {
protected:
    // The transfer file of a group with two accounts and its company's name.
    void SetUp() override {
        QLRUserPreferences& group = NewGroup();
        QLRUserAddress address;
        SetText(address.company, "Atelier");
        group.SetUserAddress(address);
        prompts.ExpectSaveFile(temp / "Societe.xmd");
        ASSERT_TRUE(group.ExportXmd(true, false));
        app.CloseGroup();
    }

    // The open group's file, company and accounts.
    void ExpectImported(const std::string& folder, const std::string& name) {
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        ASSERT_NE(group, nullptr);
        CPFileSpec file;
        group->GetFileSpec(file);
        EXPECT_TRUE(EqualFileSpecs(file, Spec(folder + "/" + name + ".soc")));
        QLRUserAddress address;
        group->GetUserAddress(address);
        EXPECT_EQ(Bytes(address.company), "Atelier");
        EXPECT_EQ(group->CountComptes(), 2);
        EXPECT_TRUE(std::filesystem::is_regular_file(temp / (folder + "/Courant.cpt")));
    }
};

TEST_F(NewGroupFromXmdTest, TheGroupIsMadeInANewFolderOfItsName) {
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Import/Mes comptes"), Spec("Societe.xmd")));
    ExpectImported("Import/Mes comptes", "Mes comptes");
}

TEST_F(NewGroupFromXmdTest, AFileAtThePlaceOfTheFolderOrOfTheGroupIsReplaced) {
    testing_files::WriteFileText(temp / "Ancien", "un fichier");
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Ancien"), Spec("Societe.xmd")));
    ExpectImported("Ancien", "Ancien");

    app.CloseGroup();
    std::filesystem::create_directories(temp / "Dossier");
    testing_files::WriteFileText(temp / "Dossier/Dossier.soc", "pas un groupe");
    ASSERT_TRUE(app.NewGroupFromXmd(Spec("Dossier"), Spec("Societe.xmd")));
    ExpectImported("Dossier", "Dossier");
}

TEST_F(NewGroupFromXmdTest, AFileThatCannotBeReadLeavesTheNewGroupOpen) {
    testing_files::WriteFileText(temp / "Vide.xmd", "");
    EXPECT_FALSE(app.NewGroupFromXmd(Spec("Vide"), Spec("Vide.xmd")));
    ASSERT_NE(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(app.GetUserPreferences()->GetGroupDocument()->CountComptes(), 0);
}

}  // namespace
