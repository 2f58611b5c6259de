#include "app/shell/QLRDataFolders.h"

#include "app/shell/QLRContainer.h"
#include "platform/text/TextServices.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_prompts::ScriptedPrompts;
using testing_shell::Log;
using testing_shell::ShellFixture;
using testing_shell::TestApplication;

const std::string kModeles = "Mod\xC3\xA8les";
const std::string kOurs = "org.quillora.Quillora";

std::string KindName(std::int16_t kind) {
    Str255 name;
    const bool known = GetModelesKindFolderName(kind, name);
    const std::string text = platform::PStringToUtf8(name);
    return known ? text : "(none" + (text.empty() ? std::string(")") : ", yet \"" + text + "\")");
}

TEST(GetModelesKindFolderName, NamesTheKindsThatHaveAFolder) {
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
    for (const auto& c : cases)
        EXPECT_EQ(KindName(c.kind), c.name) << c.kind;
}

class QLRDataFoldersTest : public ShellFixture {
protected:
    // <root>/org.quillora.Quillora/Modèles/<name>, made on disk.
    std::string MakeKindFolder(const std::string& root, const std::string& name) {
        const fs::path folder = temp.Path() / root / kOurs / kModeles / name;
        fs::create_directories(folder);
        return folder.string();
    }

    std::string Found(std::int16_t kind) {
        CPFileSpec folder;
        return FindDataKindFolder(kind, folder) ? FileSpecToPath(folder) : "(none)";
    }
};

TEST_F(QLRDataFoldersTest, TheUsersFolderOfAKindComesBeforeTheInstalledOne) {
    const std::string installed = MakeKindFolder("installed", "Modes");
    EXPECT_EQ(Found(5), installed);
    EXPECT_EQ(Found(12), "(none)");
    EXPECT_EQ(Found(4), "(none)");

    const std::string own = MakeKindFolder("data", "Modes");
    EXPECT_EQ(Found(5), own);

    // A file in the place of a folder is not a folder.
    fs::create_directories(temp.Path() / "data" / kOurs / kModeles);
    testing_files::WriteFileText((temp.Path() / "data" / kOurs / kModeles / "RIBs").string(), "");
    const std::string ribs = MakeKindFolder("installed", "RIBs");
    EXPECT_EQ(Found(14), ribs);
}

TEST_F(QLRDataFoldersTest, InstalledDataIsLookedForInEachDataFolderInTurn) {
    const std::string second = MakeKindFolder("share2", "Taux de TVA");
    MakeKindFolder("share3", "Taux de TVA");
    environment.Set("XDG_DATA_DIRS", "relative/share2::" + (temp / "share1") + ":" + (temp / "share2") + ":" +
                                         (temp / "share3"));
    EXPECT_EQ(Found(15), second);

    // Unset or empty, the usual folders are taken instead; ours are then out of reach.
    environment.Set("XDG_DATA_DIRS", "");
    EXPECT_EQ(Found(15), "(none)");
}

TEST_F(QLRDataFoldersTest, TheContainerGivesTheKindsFolderAndLetsTheUserChooseATemplateThere) {
    Log log;
    TestApplication app(log);
    const std::string courriers = MakeKindFolder("installed", "Courriers");

    CPFileSpec folder;
    ASSERT_TRUE(app.GetDataFolder(12, folder));
    EXPECT_EQ(FileSpecToPath(folder), courriers);
    EXPECT_FALSE(app.GetDataFolder(14, folder));

    ScriptedPrompts prompts;
    prompts.ExpectOpenFile(courriers + "/Relance.txt").ExpectOpenFile(std::nullopt);
    CPFileSpec chosen;
    ASSERT_TRUE(app.ChooseModeleFile(12, chosen));
    EXPECT_EQ(FileSpecToPath(chosen), courriers + "/Relance.txt");
    EXPECT_FALSE(app.ChooseModeleFile(12, chosen));
    EXPECT_FALSE(app.ChooseModeleFile(14, chosen));  // no folder: no question
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown()[0].startFolder, courriers);
}

}  // namespace
