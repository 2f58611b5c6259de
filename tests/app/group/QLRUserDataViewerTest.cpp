// The group data viewer over the payment-mode list of a real group with two closed accounts: its
// commands, and how creations, modifications, updates and deletions reach the accounts.

#include "app/group/QLRUserColorsListe.h"
#include "app/group/QLRUserDevisesListe.h"
#include "app/group/QLRUserListViews.h"
#include "app/group/QLRUserModesListe.h"

#include "model/context/QLREditorServices.h"
#include "tests/app/group/GroupListTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_group_comptes;
using testing_group_lists::ListWindow;
using testing_lists::Select;
using testing_pstring::Bytes;
using testing_pstring::P;

// Drives the group's list viewers through their commands and record methods, then reads the
// accounts to see what reached them. Selections are made by row, while edits and deletions take
// resource IDs. Prompts are scripted before the call that raises them. Most checks rest on
// ModesOf, which may open an account for its look, and on IsOpen, which tells what the viewer
// itself left open.
constexpr std::int32_t kUpdateComptes = 9051;
constexpr std::int32_t kAssociatedCategories = 9052;

class UserDataViewerTest : public GroupComptesTest<> {
protected:
    QLRUserPreferences& group = NewGroup();

    // Only asks whether the account is among the open ones; the pointer filled in on the way is
    // dropped.
    bool IsOpen(std::int32_t position) {
        QLRCompte* compte = nullptr;
        return group.FindOpenCompte(position, compte, false);
    }

    // The mode names of the account at that position, opened for the look and closed again.
    std::vector<std::string> ModesOf(std::int32_t position) {
        // Remembered so that the look leaves the account as it found it; otherwise a later IsOpen
        // would report the helper's own opening.
        const bool wasOpen = IsOpen(position);
        QLRCompte* compte = group.OpenCompte(position, false);
        std::vector<std::string> names;
        CPResourceSet* modes = compte->GetModesSet();
        for (std::int32_t n = 1; n <= modes->CountResources(); ++n) {
            Str255 name;
            names.push_back(Bytes(modes->GetNameAt(n, name)));
        }
        // The names are already copied into strings, so closing the account doesn't affect the
        // result.
        if (!wasOpen)
            Close(compte);
        return names;
    }

    // Compares bytes, so accented names have to be given in Mac Roman as the sets store them.
    static bool Holds(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// Updating the accounts needs the modes list and at least one selected row; currencies and colours
// refuse it even with a selection. Both commands are still recognised when disabled, hence the
// true result beside a false enabled flag.
TEST_F(UserDataViewerTest, ListCommandsFollowTheOptionsAndTheSelection) {
    AddNamed<Mode>(group.GetModesSet(), "Carte");
    AddNamed<Mode>(group.GetModesSet(), "Virement");
    // The literal is split because the c after the escape would be read as another hexadecimal
    // digit.
    AddNamed<Mode>(group.GetModesSet(), "Esp\x8F" "ces");
    ListWindow<QLRUserModesListe, QLRUserModesListView> modes(group);
    ListWindow<QLRUserDevisesListe> devises(group);
    ListWindow<QLRUserColorsListe, QLRUserColorsListView> colors(group);

    struct Case {
        QLRUserDataViewer* list;
        std::vector<unsigned int> rows;
        bool update;
    } cases[] = {
        {modes.list.get(), {}, false},
        {modes.list.get(), {1}, true},
        {modes.list.get(), {1, 2, 3}, true},
        {devises.list.get(), {1}, false},
        {colors.list.get(), {1}, false},
    };
    for (const Case& c : cases) {
        Select(*c.list, c.rows);
        // Starts true, so a disabled command has to be written as such by the viewer.
        bool enabled = true;
        bool checked = true;
        EXPECT_TRUE(c.list->FindCommandStatus(kUpdateComptes, enabled, checked));
        EXPECT_EQ(enabled, c.update) << c.rows.size() << " rows";
        EXPECT_TRUE(c.list->FindCommandStatus(kAssociatedCategories, enabled, checked));
        EXPECT_FALSE(enabled) << "no list here offers the associated categories";
    }
}

// Account 1 is opened beforehand and account 2 left closed, so one command covers both treatments.
TEST_F(UserDataViewerTest, UpdatingTheAccountsAddsTheSelectedModesAndClosesWhatItOpened) {
    AddNamed<Mode>(group.GetModesSet(), "Carte");
    AddNamed<Mode>(group.GetModesSet(), "Virement");
    QLRCompte* courant = group.OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    Select(*window.list, {1, 2});

    EXPECT_TRUE(window.list->ObeyCommand(kUpdateComptes));
    EXPECT_TRUE(IsOpen(1)) << "an account already open stays open";
    EXPECT_FALSE(IsOpen(2)) << "the closed account was opened for its step only";
    for (const std::int32_t position : {1, 2}) {
        const auto names = ModesOf(position);
        EXPECT_TRUE(Holds(names, "Carte")) << "account " << position;
        EXPECT_TRUE(Holds(names, "Virement")) << "account " << position;
    }
}

TEST_F(UserDataViewerTest, ACreatedModeReachesEveryAccount) {
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    // The prompt is answered in UTF-8 and the name is stored in Mac Roman: C3 A9 becomes 8E and C3
    // A8 becomes 8F in the checks below.
    prompts.ExpectText("Modes", "Pr\xC3\xA9l\xC3\xA8vement");
    EXPECT_TRUE(window.list->NewRecord());
    EXPECT_TRUE(group.GetModesSet()->ExistsNamed(P("Pr\x8El\x8Fvement")));
    EXPECT_TRUE(Holds(ModesOf(1), "Pr\x8El\x8Fvement"));
    EXPECT_TRUE(Holds(ModesOf(2), "Pr\x8El\x8Fvement"));
    // ModesOf has put back the state it found, so these tell that the creation itself closed the
    // accounts it opened.
    EXPECT_FALSE(IsOpen(1));
    EXPECT_FALSE(IsOpen(2));

    // No text stands for a cancelled prompt, which makes NewRecord return false.
    prompts.ExpectText("Modes", std::nullopt);
    EXPECT_FALSE(window.list->NewRecord()) << "a cancelled creation";
}

// The command first gives the accounts a copy called "Carte". After the renaming the new name must
// be there and the old one gone, which shows that the copy was changed and no second mode was
// added beside it.
TEST_F(UserDataViewerTest, AModifiedModeReachesTheAccountsCopyThroughItsFormerName) {
    const std::int16_t carte = AddNamed<Mode>(group.GetModesSet(), "Carte");
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    Select(*window.list, {1});
    window.list->ObeyCommand(kUpdateComptes);
    ASSERT_TRUE(Holds(ModesOf(2), "Carte"));

    prompts.ExpectText("Modes", "Carte bleue");
    CPRecordIDs ids(1);
    // Records are passed by resource ID, not by the row number used in Select.
    ids.AddItem(static_cast<unsigned long long>(carte));
    EXPECT_TRUE(window.list->EditRecords(ids));
    const auto names = ModesOf(2);
    EXPECT_TRUE(Holds(names, "Carte bleue"));
    EXPECT_FALSE(Holds(names, "Carte"));
}

TEST_F(UserDataViewerTest, ARefusedDeletionLeavesTheAccountsCopiesAndAnAcceptedOneRemovesThem) {
    const std::int16_t carte = AddNamed<Mode>(group.GetModesSet(), "Carte");
    const std::int16_t cheque = AddNamed<Mode>(group.GetModesSet(), "Ch\x8Fque");
    Facture facture = testing_group_file::MakeFacture("F1", 1);
    // The invoice uses this mode, which is what makes the group refuse its deletion below.
    facture.header.mode = static_cast<std::uint16_t>(cheque);
    std::uint32_t at = 0;
    group.AddFacture(facture, at, false);
    ListWindow<QLRUserModesListe, QLRUserModesListView> window(group);
    Select(*window.list, {1, 2});
    window.list->ObeyCommand(kUpdateComptes);

    CPRecordIDs ids(2);
    ids.AddItem(static_cast<unsigned long long>(cheque));
    prompts.ExpectAlert("Impossible de supprimer ce mode de paiement, il est utilis\xC3\xA9 dans Societe.soc !");
    window.list->DeleteRecords(ids);
    EXPECT_TRUE(group.GetModesSet()->Exists(cheque));
    EXPECT_TRUE(Holds(ModesOf(2), "Ch\x8Fque")) << "the group kept it: so do the accounts";

    CPRecordIDs second(1);
    second.AddItem(static_cast<unsigned long long>(carte));
    // Button 2 cancels the confirmation and button 1, further down, accepts it; the same ID list
    // serves both calls.
    prompts.ExpectAlert("Confirmez-vous la suppression de Carte ?", 2);
    window.list->DeleteRecords(second);
    EXPECT_TRUE(Holds(ModesOf(1), "Carte")) << "a cancelled deletion changes no account";

    prompts.ExpectAlert("Confirmez-vous la suppression de Carte ?", 1);
    window.list->DeleteRecords(second);
    EXPECT_FALSE(group.GetModesSet()->Exists(carte));
    EXPECT_TRUE(IsOpen(1)) << "a deletion opens every account and leaves them open";
    EXPECT_TRUE(IsOpen(2));
    EXPECT_FALSE(Holds(ModesOf(1), "Carte"));
    EXPECT_FALSE(Holds(ModesOf(2), "Carte"));
}

// The provider is built from the handler and a structure over the same set. The mode chosen at the
// prompt survives and the other one is removed from the group.
TEST_F(UserDataViewerTest, AProviderOfAHandlerMergesThePositionsRecords) {
    CPResourceSet* modes = group.GetModesSet();
    const std::int16_t carte = AddNamed<Mode>(modes, "Carte");
    const std::int16_t cb = AddNamed<Mode>(modes, "CB");
    QLRUserModeDataStructure structure(modes);
    QLRUserModeHandler handler(&group);
    QLRUserDataViewerResourceHandlerProvider provider(&handler, &structure);
    prompts.ExpectRecordChoice("Regrouper avec quel mode de paiement ?", carte);
    // Takes positions in the set, so the IDs are converted with IndexOf first.
    EXPECT_TRUE(provider.MergeRecords({modes->IndexOf(carte), modes->IndexOf(cb)}));
    EXPECT_TRUE(modes->Exists(carte));
    EXPECT_FALSE(modes->Exists(cb));
}

}  // namespace
