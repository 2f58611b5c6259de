// The group's business-case list: its records and title, the name column alone at first, a rename
// onto its own name, a change of capitals alone, a rename onto another business case merged in the
// group and the open accounts even when the accounts are not updated, a row's detail across the
// group, the question opening a closed professional account first, a colour index the group has no
// colour for (its index, without a swatch), and a picture with the colour column.

#include "app/business/cases/QLRUserAffaireFilters.h"
#include "app/business/cases/QLRUserAffairesListe.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/business/cases/AffairesTesting.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_affaires;
using testing_pstring::Bytes;

using AffairesWindow = UserListWindow<QLRUserAffairesListe, QLRUserAffairesListView>;

// Adds nothing to its base and only gives these tests their own suite name. They start with A, B
// and C open, "Chantier Lefèvre" in A and B, and "Cuisine" in all three.
class UserAffairesListeTest : public AffairesTest {};

TEST_F(UserAffairesListeTest, TheListIsTheGroupsWhileItLivesUnderItsRecordsAndTitle) {
    {
        // The inner block ends the window's life before the last check, which needs the list
        // destroyed.
        AffairesWindow window(*group);
        QLRUserAffairesListe& list = *window.list;
        EXPECT_EQ(QLRUserAffairesListe::GetGroupListe(*group), &list);
        EXPECT_EQ(list.GetPageSetupID(), 1037);
        EXPECT_TRUE(list.GetListFlag()) << "the accounts keep copies of the business cases";
        Str255 title{};
        list.GetWindowTitle(title);
        EXPECT_EQ(Bytes(title), "Societe.soc (Liste des affaires)");
        // Columns are looked up by id and then tested by the index found, so the checks do not
        // depend on the order of the columns.
        CPDataViewerHeader& header = *list.GetHeader();
        EXPECT_TRUE(header.IsColumnVisible(header.FindColumnByID(1)));
        for (const std::int16_t column : {2, 3})
            EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(column))) << column;
        // The style starts at 1 so that the 0 expected below can only come from the call having
        // written it.
        std::uint8_t show = 0, visibleIfNew = 0;
        std::uint16_t width = 0, minimum = 0, maximum = 0, style = 1;
        Str255 name{};
        std::int16_t before = 0;
        ASSERT_TRUE(list.GetColumnDescription(QLRUserAffairesListe::kColorField, show, visibleIfNew, width, minimum,
                                              maximum, name, style, before));
        EXPECT_EQ(width, 80);
        EXPECT_EQ(style, 0);
        EXPECT_EQ(window.Text(lefevre, 1), kLefevre);
    }
    // With the list gone the group must no longer point to it, or a later lookup would return a
    // dangling pointer.
    EXPECT_EQ(QLRUserAffairesListe::GetGroupListe(*group), nullptr);
}

TEST_F(UserAffairesListeTest, RenamesAskAndMergeIntoANamesakeEvenWithoutUpdatingTheAccounts) {
    // The position is kept so that the same operation can be read again after the merge.
    const std::uint32_t inA = AddFor(*a, -10.0, CompteAffaire(*a, kLefevre));
    QLRUserAffairesListe list(group);
    list.SetData();
    // No alert is queued here: an unchanged name ends the rename before any question about the
    // accounts.
    prompts.ExpectText("Nouveau nom pour l'affaire ?", "Cuisine");
    EXPECT_FALSE(list.RenameRecord(cuisine)) << "the very same name";
    EXPECT_TRUE(group->GetAffairesSet()->Exists(cuisine));

    // Button 2 declines updating the accounts, so only the group's record is expected to take the
    // new capitals.
    prompts.ExpectText(std::nullopt, "CUISINE").ExpectAlert("Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?", 2);
    list.RenameRecord(cuisine);
    Str255 name{};
    group->GetAffairesSet()->GetName(cuisine, name);
    EXPECT_EQ(Bytes(name), "CUISINE") << "capitals alone are a rename";

    // Puts the name in small letters, so the next rename types exactly the name this record bears.
    prompts.ExpectText(std::nullopt, "cuisine")
        .ExpectAlert("Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?", 2);
    list.RenameRecord(cuisine);
    // The answers are queued in the order the questions come: the new name, the merge (1 accepts),
    // then the update of the accounts (2 declines).
    prompts.ExpectText(std::nullopt, "cuisine")
        .ExpectAlert("Attention, cette affaire existe d\xC3\xA9j\xC3\xA0, regrouper les deux affaires ensemble ?", 1)
        .ExpectAlert("Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?", 2);
    list.RenameRecord(lefevre);
    EXPECT_FALSE(group->GetAffairesSet()->Exists(lefevre)) << "merged into the other in the group";
    // Declining the update does not spare the open accounts from a merge: A's operation, entered
    // under "Chantier Lefèvre", must now carry the surviving business case.
    Operation operation;
    a->GetOperation(inA, operation);
    EXPECT_EQ(operation.affaire, CompteAffaire(*a, "cuisine")) << "and in the open account";
}

TEST_F(UserAffairesListeTest, ARowsDetailListsTheBusinessCasesOperationsWithTheirBalance) {
    // Statuses 0 and 2 are mixed on purpose, as a row's detail lists both. The "Cuisine" operation
    // is there to be left out.
    AddFor(*a, -10.0, CompteAffaire(*a, kLefevre), 0);
    AddFor(*b, -5.0, CompteAffaire(*b, kLefevre), 2);
    AddFor(*a, -1.0, CompteAffaire(*a, "Cuisine"), 2);
    // Has to exist before the detail is opened, as it collects the filter that the test then runs.
    RecordingGroupOpener opener;
    QLRUserAffairesListe list(group);
    list.SetData();
    // The question comes only when a professional account is closed, so an answer is queued only
    // in that case.
    if (!group->AreModuleComptesOpen(12))
        prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes Pro ?", 2);
    // The call takes an index in the listed set, not a record id, hence the conversion.
    ASSERT_TRUE(list.OpenRecordDetail(list.GetListedSet()->IndexOf(lefevre)));
    ASSERT_EQ(opener.filters.size(), 1u);
    EXPECT_TRUE(opener.filters[0]->GetShowBalance());
    EXPECT_EQ(opener.filters[0]->GetKind(), qlr_affaire_detail::kAffairesKind);
    // B's -5 dollars count as -10.00 at two euros each, next to A's own -10.00.
    EXPECT_EQ(Listed(*opener.filters[0]), "-10.00 -10.00");
}

TEST_F(UserAffairesListeTest, AClosedProAccountIsOpenedForARowsDetailOnlyWhenTheUserSaysSo) {
    AddFor(*a, -10.0, CompteAffaire(*a, kLefevre), 0);
    AddFor(*b, -5.0, CompteAffaire(*b, kLefevre), 2);
    // The operation is added to B before it is closed, so it can come back when the account is
    // reopened. The pointer is then cleared because it no longer refers to an open account.
    Close(b);
    b = nullptr;
    RecordingGroupOpener opener;
    QLRUserAffairesListe list(group);
    list.SetData();
    struct Case {
        int button;
        const char* listed;
    };
    // "Non": B stays closed and its operation is not listed; "Oui": B opens and comes in.
    for (const Case& c : {Case{2, "-10.00"}, Case{1, "-10.00 -10.00"}}) {
        ASSERT_FALSE(group->AreModuleComptesOpen(12));
        // Drops the filter of the previous pass, so that exactly one is expected each time.
        opener.filters.clear();
        prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes Pro ?", c.button);
        ASSERT_TRUE(list.OpenRecordDetail(list.GetListedSet()->IndexOf(lefevre)));
        ASSERT_EQ(opener.filters.size(), 1u);
        EXPECT_EQ(Listed(*opener.filters[0]), c.listed) << c.button;
    }
    EXPECT_TRUE(group->AreModuleComptesOpen(12));
}

TEST_F(UserAffairesListeTest, AColourTheGroupLacksShowsItsIndexWithoutASwatch) {
    // The group has a colour for index 12 and none for 40, which gives one case of each kind.
    const std::int16_t atelier = AddGroupAffaire("Atelier Roux", 0.0, 12);
    const std::int16_t lost = AddGroupAffaire("Sans couleur", 0.0, 40);
    AffairesWindow window(*group);
    struct Case {
        std::int16_t id;
        std::size_t arcs;
        double textLeft;
    };
    // The text follows the swatch, or starts at the cell's edge without one.
    for (const Case& c : {Case{atelier, 4, 127.0}, Case{lost, 0, 100.0}}) {
        std::uint32_t row = 0;
        // The position in the set is turned into a displayed row, which is what DrawCell expects.
        ASSERT_TRUE(window.list->FindRow(static_cast<unsigned int>(window.list->GetListedSet()->IndexOf(c.id)), row));
        testing_views::RecordingContext context;
        // The fields run top, left, bottom, right, so the cell spans 100 to 200 across. Text at
        // 100 touches its left edge, and 127 leaves 27 units for the swatch.
        const Rect cell{0, 100, 20, 200};
        CPQuartzGraphicEnv env(&context, cell, true);
        window.view->DrawCell(&env, static_cast<std::int32_t>(row), QLRUserAffairesListe::kColorField, cell, 0, false);
        const auto arcs = context.Named("AddArcToPoint");
        // The swatch's outline accounts for four arcs, one for each rounded corner; without a
        // swatch there are none.
        EXPECT_EQ(arcs.size(), c.arcs) << c.id;
        const auto texts = context.Named("ShowText");
        ASSERT_EQ(texts.size(), 1u) << c.id;
        EXPECT_GE(texts.front().numbers.at(0), c.textLeft) << c.id;
        // The lower bound of 100 would also accept text pushed to 127, so this case needs an upper
        // bound as well.
        if (c.id == lost) {
            EXPECT_EQ(texts.front().text, "40");
            EXPECT_LT(texts.front().numbers.at(0), 127.0) << "no room kept for a swatch";
        }
    }
}

TEST_F(UserAffairesListeTest, APictureOfTheBusinessCasesWithTheirColourColumn) {
    const std::int16_t atelier = AddGroupAffaire("Atelier Roux", -1000.0, 12);
    const std::int16_t lost = AddGroupAffaire("Sans couleur", 0.0, 40);
    for (const auto& [id, color] : {std::pair{lefevre, 4}, {cuisine, 9}}) {
        UserAffaire record;
        // The record is read before its colour is changed and written back whole, so its other
        // fields survive.
        group->GetAffairesSet()->Get(id, &record, sizeof record);
        record.colorID = static_cast<std::uint16_t>(color);
        group->GetAffairesSet()->Set(id, &record, sizeof record);
    }
    AffairesWindow window(*group, 640, 200);
    CPDataViewerHeader& header = *window.list->GetHeader();
    // Both columns are hidden when the list opens, so they must be turned on to appear in the
    // picture.
    for (const std::int16_t column : {2, 3})
        header.SetColumnVisible(header.FindColumnByID(column), true);
    EXPECT_EQ(window.Text(lost, QLRUserAffairesListe::kColorField), "40") << "a colour the group lacks: its index";
    EXPECT_NE(window.Text(atelier, QLRUserAffairesListe::kColorField), "12") << "a colour's name";
    window.host.Widget()->show();
    // Lets the shown window handle its pending events before it is grabbed.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "affaires-list").empty());
}

}  // namespace
