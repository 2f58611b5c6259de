// The container's new group from a transfer file: made at the place given, replacing what is
// there, and filled from the file; and the new group of the group assistant, with the default
// lists of its kind.

#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// The application's data as installed: the lists shipped in the sources.
class NewGroupInFolderTest : public GroupComptesTest<QLRCocoaApplication> {
protected:
    NewGroupInFolderTest() {
        const std::filesystem::path modeles = temp.Path() / "installed" / "org.quillora.Quillora" / "Mod\xC3\xA8les";
        std::filesystem::create_directories(modeles);
        for (const char* kind : {"Cat\xC3\xA9gories", "Taux de TVA"})
            std::filesystem::copy(std::filesystem::path(QLR_APP_DATA_DIR) / "Mod\xC3\xA8les" / kind, modeles / kind,
                                  std::filesystem::copy_options::recursive);
        environment.Set("XDG_DATA_DIRS", temp.Path() / "installed");
        environment.Set("XDG_DATA_HOME", temp.Path() / "data");
    }

    // The records of a set by their Mac Roman names, with their kind byte (a category's type).
    static std::map<std::string, std::uint8_t> Named(CPResourceSet* set) {
        std::map<std::string, std::uint8_t> named;
        for (std::int32_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            set->GetNameAt(i, name);
            Categorie categorie;
            std::uint8_t kind = 0;
            if (set->GetFixedDataSize() == sizeof categorie) {
                set->Get(set->GetIDAt(i, true), &categorie, sizeof categorie);
                kind = categorie.type;
            }
            named[Bytes(name)] = kind;
        }
        return named;
    }

    testing_environment::ScopedEnvironment environment;
};

TEST_F(NewGroupInFolderTest, EachKindOfGroupGetsItsDefaultLists) {
    for (const std::int16_t kind : {0, 1}) {
        SCOPED_TRACE(kind == 0 ? "professional" : "personal");
        const std::string folder = kind == 0 ? "Atelier" : "Famille";
        ASSERT_TRUE(app.NewGroupInFolder(Spec(folder), kind));
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        const std::map<std::string, std::uint8_t> categories = Named(group->GetCategoriesSet());
        const std::map<std::string, std::uint8_t> taux = Named(group->GetTauxTVASet());
        if (kind == 0) {
            EXPECT_EQ(categories.count("Ventes de marchandises"), 1u);
            EXPECT_EQ(categories.at("Prestations de services"), Categorie::kIncome) << "a sales category";
            EXPECT_EQ(categories.count("Alimentation"), 0u);
            // Sales rates, which articles and sales documents take.
            TauxTVA reduit;
            std::int16_t id = 0;
            ASSERT_TRUE(group->GetTauxTVASet()->GetByName(testing_pstring::P("Taux r\x8E" "duit 5,5 %"), &id, &reduit,
                                                          sizeof reduit));
            EXPECT_DOUBLE_EQ(reduit.taux, 5.5);
            EXPECT_EQ(reduit.GetKindCode(), 2) << "sales of goods at a reduced rate";
            EXPECT_EQ(taux.count("Taux normal 20 %"), 1u);
        } else {
            EXPECT_EQ(categories.at("Alimentation"), Categorie::kExpense);
            EXPECT_EQ(categories.at("Salaires"), Categorie::kIncome);
            EXPECT_EQ(categories.count("Ventes de marchandises"), 0u);
            EXPECT_TRUE(taux.empty()) << "a household charges no VAT";
        }
        app.CloseGroup();
    }
}

}  // namespace
