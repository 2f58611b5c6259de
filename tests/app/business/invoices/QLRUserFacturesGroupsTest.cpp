// The invoice list grouped by its first sort key: the period groups of dates against today (15
// March 2024), the other keys' groups, collapsing and expanding, the totals of a group, and the
// groups coming back with the saved list.

#include "tests/app/business/invoices/UserFacturesTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_user_factures::Document;

class UserFacturesGroupsTest : public testing_user_factures::UserFacturesTest {
protected:
    // GetGroupLabel works on a row item, so the row is read first. The label comes back as Mac
    // Roman bytes, which is why the expected texts below write é as \x8E.
    std::string GroupLabel(QLRUserFactures& module, std::uint32_t row) override {
        FacturesDataItem item;
        module.GetRow(row, item);
        Str255 text;
        module.GetGroupLabel(item, text);
        return testing_pstring::Bytes(text);
    }
    // Grouping on from off, as nothing else switches it.
    static void Regroup(QLRUserFactures& module) {
        module.SetGrouped(false);
        module.SetGrouped(true);
    }
};

TEST_F(UserFacturesGroupsTest, DatesFallIntoPeriodsAgainstToday) {
    // The amounts are powers of two, so a sum tells which documents went into it. 1 February lies
    // 43 days before today and still shares a group with 29 February: that period is the previous
    // calendar month, not the last thirty days.
    for (const Document& document : {Document{"Hier", 3, Day(14, 3), "F-1", 1.0},
                                      Document{"Fin fevrier", 3, Day(29, 2), "F-2", 2.0},
                                      Document{"Debut fevrier", 3, Day(1, 2), "F-3", 4.0},
                                      Document{"Bientot", 3, Day(20, 3), "F-4", 8.0},
                                      Document{"L'an passe", 3, Day(1, 6, 2023), "F-5", 16.0},
                                      Document{"Il y a deux ans", 3, Day(1, 6, 2022), "F-6", 32.0},
                                      Document{"Il y a trois ans", 3, Day(1, 6, 2021), "F-7", 64.0},
                                      Document{"Sans date", 3, 0, "F-8", 128.0}})
        Add(document);
    auto module = OpenList();
    Regroup(*module);
    // Groups follow the ascending dates, and the missing date, 0, sorts first. The literals are
    // cut after \x8E where the next letter is from a to f, because a hex escape would otherwise
    // swallow it as one more digit.
    EXPECT_EQ(Labels(*module),
              "[Sans date]|Sans date|[Ann\x8E" "e 2021]|Il y a trois ans|[Ann\x8E" "e 2022]|Il y a deux ans|"
              "[Ann\x8E" "e pr\x8E" "c\x8E" "dente]|L'an passe|[Le dernier mois]|Debut fevrier|Fin fevrier|"
              "[Hier]|Hier|[Les prochains jours]|Bientot");
    double ht = 0, tva = 0, ttc = 0;
    // Row numbers count group rows too: four groups of one document each fill rows 1 to 8, so row
    // 9 is the head of "Le dernier mois".
    module->GetGroupTotals(9, ht, tva, ttc);
    EXPECT_DOUBLE_EQ(ht, 6.0) << "the last month's two invoices";
    EXPECT_DOUBLE_EQ(ttc, 7.2);
    // The variables still hold the sums of row 9, so the zero shows that the call writes its
    // outputs for a document row as well.
    module->GetGroupTotals(10, ht, tva, ttc);
    EXPECT_EQ(ht, 0.0) << "a document row sums nothing";
    EXPECT_EQ(module->GetTotals().count, 8u) << "group rows are no documents";
}

TEST_F(UserFacturesGroupsTest, OtherKeysGroupByTheirFieldAndTextsGroupNothing) {
    AddDozen();
    auto module = OpenList();
    // An empty string means that the key makes no group row at all, while "[]" is a group whose
    // label is empty. The accounting months of key 22 do not come in order of time: November 2022
    // follows March 2024.
    const struct {
        std::uint16_t key;
        const char* labels;
    } cases[] = {
        {6, "[Devis]|[Bon de livraison]|[Facture]"},
        {4, "[Non d\x8E" "fini]|[Librairie Martin]"},
        {17, "[]|[Sold\x8E" "e]"},
        // Documents without an accounting month make a group of their own, unnamed.
        {22, "[]|[F\x8Evrier 2024]|[Mars 2024]|[Novembre 2022]"},
        {3, ""},
        {29, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Grouping is off while the sort changes, so that switching it on builds the groups from
        // the new key.
        module->SetGrouped(false);
        module->SetSort(c.key, true, 1, true);
        module->SetGrouped(true);
        std::string heads;
        for (std::uint32_t n = 1; n <= module->CountRows(); ++n) {
            FacturesDataItem row;
            module->GetRow(n, row);
            if (row.type == FacturesDataItem::kGroup)
                heads += (heads.empty() ? "[" : "|[") + GroupLabel(*module, n) + "]";
        }
        EXPECT_EQ(heads, c.labels);
        EXPECT_EQ(module->GetTotals().count, 12u);
    }
}

TEST_F(UserFacturesGroupsTest, CollapsingThenExpandingGivesTheSameRows) {
    AddDozen();
    auto module = OpenList();
    module->SetGrouped(false);
    module->SetSort(6, true, 1, true);
    module->SetGrouped(true);
    const std::string grouped = Labels(*module);
    // The delivery notes' group: after the four quotes and their group row.
    std::uint32_t row = 0;
    // A group is looked up through a document it holds, here one of the delivery notes.
    ASSERT_TRUE(module->FindGroupRow(positions[6], row));
    EXPECT_EQ(row, 6u);
    module->CollapseGroup(row, true);
    EXPECT_EQ(Labels(*module), "[Devis]|Devis garage|Devis salle de bain|Devis cuisine|Devis terrasse|"
                               "[Bon de livraison]|[Facture]|Facture terrasse|Facture salle de bain|"
                               "Facture avoir|Facture cuisine|Facture garage");
    double ht = 0, tva = 0, ttc = 0;
    // The row number still fits after the collapse, since the rows taken out lie below the group's
    // own row.
    module->GetGroupTotals(row, ht, tva, ttc);
    EXPECT_DOUBLE_EQ(ht, 260.0) << "a collapsed group still sums its documents";
    module->ExpandGroup(row, true);
    EXPECT_EQ(Labels(*module), grouped);

    // Remembered: a new grouping finds the group collapsed again.
    module->CollapseGroup(row, true);
    Regroup(*module);
    // 12 documents and 3 group rows, less the 3 delivery notes hidden under their collapsed group.
    EXPECT_EQ(module->CountRows(), 12u + 3u - 3u);
    // Ungrouped, every document is back.
    module->SetGrouped(false);
    EXPECT_EQ(module->CountRows(), 12u);
}

TEST_F(UserFacturesGroupsTest, SwitchingGroupingOnTwiceBuildsOnce) {
    AddDozen();
    auto module = OpenList();
    module->SetGrouped(false);
    module->SetSort(6, true, 1, true);
    // The result is the former state: false when grouping was off, true when it was on already.
    EXPECT_FALSE(module->SetGrouped(true));
    EXPECT_TRUE(module->SetGrouped(true));
    // Still 12 documents and 3 group rows: the second call added no further group rows.
    EXPECT_EQ(module->CountRows(), 15u);
}

TEST_F(UserFacturesGroupsTest, GroupsAndTheirStateComeBackWithTheSavedList) {
    AddDozen();
    {
        // The block ends the module's life before the group closes, as the group deletes the
        // modules still registered with it.
        auto module = OpenList();
        module->SetGrouped(false);
        module->SetSort(6, true, 1, true);
        module->SetGrouped(true);
        std::uint32_t row = 0;
        ASSERT_TRUE(module->FindGroupRow(positions[6], row));
        module->CollapseGroup(row, true);
    }
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    // Closing and opening gives another document object, so it is fetched from the application
    // again.
    QLRUserPreferences& reopened = *app.GetUserPreferences()->GetGroupDocument();
    QLRUserFactures module(reopened, true);
    module.Open(nullptr);
    std::string heads;
    for (std::uint32_t n = 1; n <= module.CountRows(); ++n) {
        FacturesDataItem row;
        module.GetRow(n, row);
        // One sign a row: "+" for an expanded group, "-" for a collapsed one, "." for a document.
        heads += row.type == FacturesDataItem::kGroup ? (row.expanded != 0 ? "+" : "-") : ".";
    }
    EXPECT_EQ(heads, "+....-+.....") << "the delivery notes' group collapsed as it was left";
    // The restored totals count the documents that have a row: 4 quotes and 5 invoices, without
    // the 3 notes under the collapsed group.
    EXPECT_EQ(module.GetTotals().count, 9u);
}

}  // namespace
