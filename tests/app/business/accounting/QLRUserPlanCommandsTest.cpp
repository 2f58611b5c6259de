// The chart's commands: a number duplicated or spread, the numbers of a column spread, a line
// cleared, a line deleted where its record is not used, a record renamed, an account's bank number
// typed, and the third parties numbered automatically.

#include "tests/app/business/accounting/PlanTesting.h"

#include "model/records/AccountingRecords.h"
#include "platform/system/SystemInfo.h"

#include <vector>

namespace {

using namespace testing_plan;
namespace plan_cmd = qlr_plan_command;

// Runs the chart's commands as a user meets them: a test fills the sets of the group and of its
// accounts a and b, opens the chart, selects a line, column or cell, sends a command to the module
// and reads the records back from the sets. Column 1 is the group, 2 is a and 3 is b. The answers
// and alerts a command needs are queued before it is sent, because it asks for them while it runs.
// The fixture also counts alert sounds, which is how a command refused with a beep is noticed.
class UserPlanCommandsTest : public PlanTest {
protected:
    UserPlanCommandsTest() { platform::SetAlertSoundSink([this] { ++beeps; }); }
    // The sink holds this fixture's address, so it is taken away before the fixture dies; a sound
    // played later would otherwise write to freed memory.
    ~UserPlanCommandsTest() override { platform::SetAlertSoundSink(nullptr); }

    // The module must recognise the command whatever its state: one it does not know fails the
    // test with its number instead of passing for a disabled one.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(module->ValidateCommand(command, enabled, marked)) << command;
        return enabled;
    }
    int beeps = 0;
};

TEST_F(UserPlanCommandsTest, EachCommandWantsItsKindOfSelection) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    Open();
    // Two flags stand for a pair of commands each: spread for kSpread and kDuplicate, erase for
    // kClear and kDelete.
    struct Case {
        const char* selection;
        bool spread, spreadAll, rename, erase;
    };
    const Case cases[] = {
        {"none", false, false, false, false},
        {"line", true, false, true, true},
        {"column", false, true, false, true},
        {"cell", true, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string selection = c.selection;
        // With everything selected first, the "none" case tests an empty selection that replaces a
        // full one, not one that was never made.
        view->GetSelection()->SelectAll();
        if (selection == "none")
            view->SetSelection(view->CreateSelection());
        else if (selection == "line")
            SelectLine("Loyer");
        else if (selection == "column")
            SelectColumn(2);
        else
            SelectCell("Loyer", 2);
        EXPECT_EQ(Enabled(plan_cmd::kSpread), c.spread) << selection;
        EXPECT_EQ(Enabled(plan_cmd::kDuplicate), c.spread) << selection;
        EXPECT_EQ(Enabled(plan_cmd::kSpreadAll), c.spreadAll) << selection;
        // Renaming wants the whole line: a cell of that line is enough to spread or clear its
        // record, not to rename it.
        EXPECT_EQ(Enabled(plan_cmd::kRename), c.rename) << selection;
        EXPECT_EQ(Enabled(plan_cmd::kClear), c.erase) << selection;
        EXPECT_EQ(Enabled(plan_cmd::kDelete), c.erase) << selection;
        EXPECT_TRUE(Enabled(plan_cmd::kAutoNumber));
    }
    // Swapped, the items are the view's columns.
    view->SwapRowsAndColumns();
    // A top entry is now an item, so the row number from RowOf serves as a column number of the
    // view, and the module must still report a line.
    view->GetSelection()->SelectTopEntry(RowOf("Loyer"), 0);
    EXPECT_TRUE(module->IsItemLineSelected());
    EXPECT_FALSE(module->IsColumnSelected());
}

TEST_F(UserPlanCommandsTest, DuplicatingACategoryOfTheGroupMakesItInEveryAccountSpreadingDoesNot) {
    MakeGroup();
    // The last argument is the flag read back below as dontExportTiers, which shows that a
    // duplicate carries more than the number.
    AddCategorie(group->GetCategoriesSet(), "Dons", Categorie::kIncome, "7541", true);
    Open();
    SelectLine("Dons");
    module->ProcessCommand(plan_cmd::kSpread);
    // IdOf gives 0 for a name the set lacks: spreading writes to existing records and creates
    // none.
    EXPECT_EQ(IdOf(a->GetCategoriesSet(), "Dons"), 0);
    EXPECT_EQ(IdOf(b->GetCategoriesSet(), "Dons"), 0);
    SelectLine("Dons");
    module->ProcessCommand(plan_cmd::kDuplicate);
    for (QLRCompte* compte : {a, b}) {
        Categorie record;
        CPResourceSet* set = compte->GetCategoriesSet();
        ASSERT_TRUE(set->SafeGet(IdOf(set, "Dons"), &record, sizeof record));
        EXPECT_EQ(record.type, Categorie::kIncome);
        EXPECT_EQ(record.dontExportTiers, 1);
        EXPECT_EQ(Bytes(record.noCompte), "7541");
    }
    // A section row has no record to spread.
    SelectLine("Comptes de produit");
    module->ProcessCommand(plan_cmd::kSpread);
    // The count runs from the start of the test, so 1 also shows that the spread and the duplicate
    // before it were silent.
    EXPECT_EQ(beeps, 1);
}

TEST_F(UserPlanCommandsTest, SpreadingAnAccountsColumnCopiesOnlyTheNumbersItHas) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(group->GetCategoriesSet(), "Eau", Categorie::kExpense, "606");
    AddCategorie(a->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613200");
    AddCategorie(b->GetCategoriesSet(), "Loyer", Categorie::kExpense, "");
    AddCategorie(b->GetCategoriesSet(), "Eau", Categorie::kExpense, "606900");
    Open();
    // Column 2 is account A, which has Loyer alone: its 613200 replaces the group's 613 and fills
    // B's empty number, while both numbers of Eau stay as they were.
    SelectColumn(2);
    module->ProcessCommand(plan_cmd::kSpreadAll);
    EXPECT_EQ(NumberOf(group->GetCategoriesSet(), "Loyer"), "613200");
    EXPECT_EQ(NumberOf(b->GetCategoriesSet(), "Loyer"), "613200");
    EXPECT_EQ(NumberOf(group->GetCategoriesSet(), "Eau"), "606") << "account A has no Eau";
    EXPECT_EQ(NumberOf(b->GetCategoriesSet(), "Eau"), "606900");
}

TEST_F(UserPlanCommandsTest, ClearingALineStopsAtTheFirstAccountWithoutTheRecord) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(a->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    Open();
    SelectLine("Loyer");
    module->ProcessCommand(plan_cmd::kClear);
    // The group and A both have the record and both keep 613, so the missing one in B must be met
    // before anything is written.
    EXPECT_EQ(NumberOf(group->GetCategoriesSet(), "Loyer"), "613") << "the last account lacks it: nothing cleared";
    EXPECT_EQ(NumberOf(a->GetCategoriesSet(), "Loyer"), "613");
    AddCategorie(b->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    SelectLine("Loyer");
    module->ProcessCommand(plan_cmd::kClear);
    for (CPResourceSet* set : {group->GetCategoriesSet(), a->GetCategoriesSet(), b->GetCategoriesSet()})
        EXPECT_EQ(NumberOf(set, "Loyer"), "");
}

TEST_F(UserPlanCommandsTest, DeletingALineKeepsTheRecordWhereItIsUsedAndSaysWhere) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    // The operation stored in A refers to A's own record by this id; B's record of the same name
    // has no operation and can go.
    const std::int16_t inA = AddCategorie(a->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(b->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddOperation(*a, &Operation::categorie, inA);
    Open();
    // The literal is split after \xA9 because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    const std::string warning = "Impossible de supprimer cette cat\xC3\xA9gorie, elle est utilis\xC3\xA9" "e dans Courant !";
    // Two alerts for the two records that stay, A's and the group's; both name the account where
    // the operation is.
    prompts.ExpectAlert(warning).ExpectAlert(warning);
    SelectLine("Loyer");
    module->ProcessCommand(plan_cmd::kDelete);
    EXPECT_EQ(IdOf(b->GetCategoriesSet(), "Loyer"), 0);
    EXPECT_NE(IdOf(a->GetCategoriesSet(), "Loyer"), 0);
    EXPECT_NE(IdOf(group->GetCategoriesSet(), "Loyer"), 0);
}

TEST_F(UserPlanCommandsTest, RenamingARowRenamesTheGroupsRecordAndTheOpenAccounts) {
    MakeGroup();
    AddTiers(group->GetTiersSet(), "Dupont", 1, "411DUP");
    AddTiers(a->GetTiersSet(), "Dupont", 1, "411DUP");
    Open();
    SelectLine("Dupont");
    prompts.ExpectText("Nouveau nom pour le tiers ?", "Dupont SA");
    module->ProcessCommand(plan_cmd::kRename);
    EXPECT_NE(IdOf(group->GetTiersSet(), "Dupont SA"), 0);
    EXPECT_NE(IdOf(a->GetTiersSet(), "Dupont SA"), 0);
    EXPECT_NE(RowOf("Dupont SA"), 0);
}

TEST_F(UserPlanCommandsTest, AnAccountsBankNumberKeepsItsFirstFourteenCharacters) {
    MakeGroup();
    Open();
    // Twenty characters are typed and fourteen remain. One answer is queued, for the account's
    // cell, so the edit of the group's cell at the end has to pass without asking.
    prompts.ExpectText("Num\xC3\xA9ro de compte :", "51210000000000001234");
    module->GetTable().EditCell(RowOf("Compte de banque"), 2);
    QLRExportComptableInfos infos;
    a->GetExportComptableInfos(infos);
    EXPECT_EQ(Bytes(infos.compteBanque.noCompte), "51210000000000");
    EXPECT_EQ(Cell("Compte de banque", 2).text, "51210000000000");
    // The group has no bank number to edit.
    module->GetTable().EditCell(RowOf("Compte de banque"), 1);
}

TEST_F(UserPlanCommandsTest, ThirdPartiesWithoutANumberGetTheNextOnesOfTheirKind) {
    struct Tiers {
        std::uint8_t type;
        const char* number;
    };
    struct Case {
        std::vector<Tiers> tiers;
        std::vector<const char*> expected;
    };
    // A new number is the prefix of the kind, then the highest number found plus one, padded with
    // zeros to the average length of the numbers in use. With none in use the length is 6, hence
    // 411001. After 411999 three digits are left, 1000 does not fit them and the count starts
    // again at 1. A bare prefix counts as no number: 411 beside 4111 becomes 4112. In the last
    // case the lengths 14 and 4 average 9 and the highest is 5, which gives 411 and 000006.
    const Case cases[] = {
        // DUPONT counts as 0: maximum 12, length (9 + 7) / 2.
        {{{1, "411DUPONT"}, {1, "4110012"}, {1, ""}, {1, ""}}, {"411DUPONT", "4110012", "41100013", "41100014"}},
        {{{1, ""}, {1, ""}}, {"411001", "411002"}},
        {{{1, "411999"}, {1, ""}}, {"411999", "411001"}},
        {{{1, "411"}, {1, "4111"}}, {"4112", "4111"}},
        // Suppliers and employees have their own prefix; other kinds are left alone.
        {{{2, ""}, {3, ""}, {4, ""}, {5, ""}}, {"401001", "421001", "", ""}},
        // Digits past what 32 bits hold count as 0, so the numbers keep growing.
        {{{1, "41199999999998"}, {1, "4115"}, {1, ""}}, {"41199999999998", "4115", "411000006"}},
    };
    MakeGroup();
    Open();
    CPResourceSet* set = group->GetTiersSet();
    for (const Case& c : cases) {
        // The cases share one group and one open chart, so the third parties of the case before,
        // and any the group came with, are removed first.
        while (set->CountResources() > 0)
            set->Remove(set->GetIDAt(1, true));
        std::vector<std::string> names;
        for (const Tiers& t : c.tiers) {
            // The names T0, T1 and so on keep the records apart, and their position is that of the
            // expected number.
            names.push_back("T" + std::to_string(names.size()));
            AddTiers(set, names.back(), t.type, t.number);
        }
        module->ProcessCommand(plan_cmd::kAutoNumber);
        for (std::size_t n = 0; n < names.size(); ++n)
            EXPECT_EQ(TiersNumber(names[n]), c.expected[n]) << c.tiers[0].number << " #" << n;
    }
}

}  // namespace
