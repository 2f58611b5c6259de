// The group's account entry: its file found through its link or chosen before the dialog shows,
// "Fichier…" pointing it at another file, and the module flags, the link and the name written back
// on OK only.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/AccountRecords.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_editing;

// Runs the editor of a group's account entry against scripted file panels and dialogs, then checks
// the entry's link, flags and name. The entry refers to its file through record.alias, the id of a
// reference held by the group: Link creates such a reference and Linked follows it back to a file
// name. A test queues the panels, the dialog and its clicks before calling Edit, which works on
// the fixture's group, name and record. Edit's result tells whether the entry was confirmed, and a
// cancel at either stage gives false.
constexpr int kUserCompteDialog = 1100;
constexpr int kUserCompteFile = 3;
constexpr int kSoldes = 5;
constexpr int kBudget = 10;
constexpr int kSauvegarde = 12;

// Two account files beside the group's file, and an entry of the group.
class UserCompteDialogTest : public EditingTest {
protected:
    UserCompteDialogTest() {
        testing_files::WriteFileText(Path("Courant.cpt"), "CPT3");
        testing_files::WriteFileText(Path("Livret.cpt"), "CPT3");
        // These two flags start off while save and solde keep the record's own defaults, so a
        // click can be seen to turn one flag on and another off.
        record.bilan = 0;
        record.budget = 0;
    }

    bool Edit() { return editors.EditCompteEntryDialog(&group, name, groupFile, record); }

    // The entry linked to the file, as the group keeps it.
    void Link(const std::string& file) {
        std::int16_t id = 0;
        ASSERT_TRUE(group.AddFileReference(&groupFile, Spec(file), id));
        // The group hands out a signed id and the record keeps it unsigned; Linked casts it back
        // before resolving it.
        record.alias = static_cast<std::uint16_t>(id);
    }

    std::string Linked() {
        CPFileSpec file;
        if (!group.ResolveFileReference(static_cast<std::int16_t>(record.alias), false, P(""), nullptr, 0,
                                        &groupFile, file))
            return "";
        return Bytes(GetFileSpecName(file, true));
    }

    static std::function<void(platform::DialogPort&)> ReadTitle(std::vector<std::string>& titles) {
        // The vector is captured by reference and filled while the dialog runs, so it has to
        // outlive this call; the tests pass the fixture's titles.
        return [&titles](platform::DialogPort& panel) {
            Str255 title{};
            panel.DialogPanel()->GetTitle(title);
            titles.push_back(Utf8(title));
        };
    }

    QLRRecordEditors editors;
    CPFileSpec groupFile = Spec("Famille.soc");
    CPPString name = P("Compte courant");
    UserCompte record;
    std::vector<std::string> titles;
};

TEST_F(UserCompteDialogTest, ANewEntryAsksForItsFileFirstAndTakesItsNameAndFlags) {
    prompts.ExpectOpenFile(std::nullopt);
    EXPECT_FALSE(Edit()) << "a cancelled panel adds nothing";
    EXPECT_EQ(record.alias, 0);

    // The cancelled panel left alias at 0, so the second Edit asks for the file again. The two
    // flag clicks then take save from 1 to 0 and budget from 0 to 1, while solde and bilan stay as
    // they were.
    prompts.ExpectOpenFile(Path("Courant.cpt"))
        .ExpectDialog(kUserCompteDialog)
        .Look(ReadTitle(titles))
        .Click(kSauvegarde)
        .Click(kBudget)
        .Click(1);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(prompts.Shown().front().message, "Veuillez indiquer le compte\xC2\xA0:");
    EXPECT_EQ(titles, std::vector<std::string>{"Courant.cpt"});
    EXPECT_EQ(record.save, 0);
    EXPECT_EQ(record.budget, 1);
    EXPECT_EQ(record.solde, 1);
    EXPECT_EQ(record.bilan, 0);
    EXPECT_NE(record.alias, 0);
    EXPECT_EQ(Linked(), "Courant.cpt");
    EXPECT_EQ(Bytes(name), "Courant.cpt");
}

TEST_F(UserCompteDialogTest, AMovedFileIsLocatedThenTheEntryIsRepointedByFichier) {
    Link("Courant.cpt");
    const std::uint16_t alias = record.alias;
    std::filesystem::create_directory(Path("Ailleurs"));
    // The file moves after the link was made, so the link no longer resolves and Edit has to ask
    // where the file is before showing the dialog.
    std::filesystem::rename(Path("Courant.cpt"), Path("Ailleurs/Courant.cpt"));
    prompts.ExpectOpenFile(Path("Ailleurs/Courant.cpt"))
        .ExpectDialog(kUserCompteDialog)
        .Look(ReadTitle(titles))
        .Click(kUserCompteFile)
        .ExpectOpenFile(Path("Livret.cpt"))
        .Look(ReadTitle(titles))
        .Click(1);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(prompts.Shown().front().message, "Indiquez o\xC3\xB9 se trouve \xE2\x80\x9C" "Compte courant\xE2\x80\x9D");
    // The second title is read before OK: choosing another file renames the window at once, while
    // the entry itself waits for the confirmation.
    EXPECT_EQ(titles, (std::vector<std::string>{"Courant.cpt", "Livret.cpt"}));
    EXPECT_EQ(record.alias, alias) << "the link record is updated, not replaced";
    EXPECT_EQ(Linked(), "Livret.cpt");
    EXPECT_EQ(Bytes(name), "Livret.cpt");
}

TEST_F(UserCompteDialogTest, NothingChangesWhenTheFileIsNotLocatedOrTheDialogIsCancelled) {
    Link("Courant.cpt");
    // A full copy, compared byte for byte at the end, catches a change to any field and not just
    // to those clicked.
    const UserCompte before = record;
    std::filesystem::rename(Path("Courant.cpt"), Path("Perdu.cpt"));
    prompts.ExpectOpenFile(std::nullopt);
    EXPECT_FALSE(Edit());

    // The file is located, a flag is clicked and another file chosen, and Escape drops the lot.
    // Even the located "Perdu.cpt" is not kept, so the link still fails to resolve.
    prompts.ExpectOpenFile(Path("Perdu.cpt"))
        .ExpectDialog(kUserCompteDialog)
        .Click(kSoldes)
        .Click(kUserCompteFile)
        .ExpectOpenFile(Path("Livret.cpt"))
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(Bytes(name), "Compte courant");
    EXPECT_EQ(Linked(), "") << "the link still names the lost file";
}

}  // namespace
