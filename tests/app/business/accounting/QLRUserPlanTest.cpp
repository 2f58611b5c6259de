// The chart of accounts' rows and cells: the sections, the group's records in their places, each
// account's number of a record of the same name, "?" and "-", red where the account's record is
// not the group's, and the table following the sets.

#include "tests/app/business/accounting/PlanTesting.h"

#include "model/records/AccountingRecords.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using namespace testing_plan;

// Checks what the chart of accounts displays: a test fills the sets of the group and its accounts,
// opens the chart, and compares the row labels in order or the text, colour, style and
// justification of single cells. Rows and columns count from 1, with the group in column 1 and the
// accounts a and b in 2 and 3; RowOf gives 0 for a label that is not listed. Some tests change the
// chart or the sets once it is open, to see rows inserted, moved or filled without opening it
// again.
std::string Labels(QLRUserPlan& plan) {
    std::string text;
    for (std::int16_t row = 1; row <= plan.CountItems(); ++row)
        text += (text.empty() ? "" : "|") + Bytes(plan.Item(row).label);
    return text;
}

// The three channels must match exactly, so another shade of red counts as not red.
bool IsRed(const RGBColor& color) {
    return color.red == 0xDD6B && color.green == 0x08C2 && color.blue == 0x06A2;
}

class UserPlanTest : public PlanTest {};

TEST_F(UserPlanTest, ANewGroupShowsTheTenSectionsAndOneColumnTitledWithItsFile) {
    EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    group = app.GetUserPreferences()->GetGroupDocument();
    // The three sets that give the chart its rows are emptied, whatever a new group starts with,
    // so that the sections are left alone. MakeGroup is not used here because its accounts would
    // add columns.
    for (CPResourceSet* set : {group->GetCategoriesSet(), group->GetTiersSet(), group->GetTauxTVASet()})
        while (set->CountResources() > 0)
            set->Remove(set->GetIDAt(1, true));
    Open();
    // Labels are compared as Mac Roman bytes, where \x8E is an e with an acute accent; the UTF-8
    // form would not match.
    EXPECT_EQ(Labels(*module), "Compte de banque|Comptes clients|Comptes fournisseurs|Employ\x8Es|"
                               "Comptes associ\x8Es|Comptes autres tiers|Comptes de TVA|Comptes de charge|"
                               "Comptes de produit|Comptes d'\x8Epargne");
    EXPECT_EQ(module->GetColumns().CountEntries(), 1);
    Str255 title{};
    std::uint8_t style = 0;
    RGBColor color{};
    module->GetColumns().GetEntryName(1, title, style, color);
    EXPECT_EQ(Bytes(title), "Societe.soc");
    // The same three variables are filled again, now for the first row; its style is what matters
    // here.
    module->GetRows().GetEntryName(1, title, style, color);
    EXPECT_EQ(style, 1) << "a section title is bold";
    EXPECT_TRUE(module->GetRows().IsDividerEntry(1));
}

TEST_F(UserPlanTest, RowsAreSortedByKindLabelAndNumberAndAnEqualRowIsDropped) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(group->GetCategoriesSet(), "Eau", Categorie::kExpense, "606");
    AddTiers(group->GetTiersSet(), "Dupont", 1, "411DUP");
    Open();
    const std::int16_t charges = RowOf("Comptes de charge");
    ASSERT_NE(charges, 0);
    // Eau was added after Loyer but comes first: the place under the section follows the label,
    // not the order of the records.
    EXPECT_EQ(Bytes(module->Item(charges + 1).label), "Eau");
    EXPECT_EQ(Bytes(module->Item(charges + 2).label), "Loyer");
    EXPECT_EQ(RowOf("Dupont"), RowOf("Comptes clients") + 1);

    const std::int16_t before = module->CountItems();
    // The item is copied by value, so changing its number further down leaves the listed row
    // alone.
    QLRPlanItem copy = module->Item(RowOf("Loyer"));
    module->AddItem(copy);
    EXPECT_EQ(module->CountItems(), before) << "the same name and number";
    // With another number the item is no longer equal to the listed one, so it gets a row of its
    // own: 612 goes before 613 although it was added later.
    CopyPString(copy.number, P("612").GetPtr(), 15);
    module->AddItem(copy);
    ASSERT_EQ(module->CountItems(), before + 1);
    EXPECT_EQ(Bytes(module->Item(RowOf("Loyer")).number), "612") << "the lower number first";
}

// Names that tie on their first 16 characters, differ only in case or an accent (Mac Roman),
// third parties of no listed kind, and records of one label in two sets.
TEST_F(UserPlanTest, ARebuildListsTheRowsInTheOrderOfTheirComparison) {
    MakeGroup();
    CPResourceSet* tiers = group->GetTiersSet();
    for (const auto& [name, type, number] : std::vector<std::tuple<std::string, std::uint8_t, std::string>>{
             {"Soci\x8Et\x8E des eaux du Nord", 1, "411B"},
             {"Soci\x8Et\x8E des eaux du Midi", 1, "411A"},
             {"Societe des eaux", 1, ""},
             {"dupont", 1, "411D"},
             {"Dupont SA", 1, "411C"},
             {"\x83mile", 1, ""},
             {"Emile", 1, ""},
             {"Zo\x8E", 1, ""},
             {"Martin", 2, "401M"},
             {"Sans genre", 0, ""},
             {"Autre sans genre", 0, "9"},
             {"Leroy", 3, ""},
             {"Petit", 5, ""},
             {"Grand", 4, ""}})
        AddTiers(tiers, name, type, number);
    // A supplier is called Martin too. The kinds differ, so the two rows are not equal and both
    // stay, each under its own section.
    AddCategorie(group->GetCategoriesSet(), "Martin", Categorie::kExpense, "622");
    AddCategorie(group->GetCategoriesSet(), "Soci\x8Et\x8E des eaux du Nord", Categorie::kIncome, "706");
    Open();
    // Third parties of kind 0 have no section and come before the first one. Capitals sort before
    // small letters, which puts dupont after Zo\x8E, but an accented capital follows its plain
    // letter: by raw bytes \x83mile would come after dupont. The two names that agree on 16
    // characters are settled by what follows, Midi before Nord.
    const std::string expected =
        "Autre sans genre|Sans genre|Compte de banque|Comptes clients|Dupont SA|Emile|\x83mile|Societe des eaux|"
        "Soci\x8Et\x8E des eaux du Midi|Soci\x8Et\x8E des eaux du Nord|Zo\x8E|dupont|"
        "Comptes fournisseurs|Martin|Employ\x8Es|Leroy|Comptes associ\x8Es|Petit|Comptes autres tiers|Grand|"
        "Comptes de TVA|Comptes de charge|Martin|Comptes de produit|Soci\x8Et\x8E des eaux du Nord|"
        "Comptes d'\x8Epargne";
    EXPECT_EQ(Labels(*module), expected);
    // The same order is asked of ComparePlanItems itself, so the list and the comparison cannot
    // drift apart. Equal neighbours pass is_sorted; a row listed twice would show in the labels
    // above.
    std::vector<QLRPlanItem> rows;
    for (std::int16_t row = 1; row <= module->CountItems(); ++row)
        rows.push_back(module->Item(row));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& x, const auto& y) { return ComparePlanItems(x, y) < 0; }));

    // Read again over the rows in place: every one equals one listed, none is added twice.
    module->Rebuild();
    EXPECT_EQ(Labels(*module), expected);
}

TEST_F(UserPlanTest, TheBankRowShowsEachAccountsNumberAndIsBlankForTheGroup) {
    MakeGroup();
    QLRExportComptableInfos infos;
    // The settings are read whole, changed in one field and written back, so the account's other
    // settings are kept.
    a->GetExportComptableInfos(infos);
    CopyPString(infos.compteBanque.noCompte, P("512100").GetPtr(), 15);
    a->SetExportComptableInfos(infos);
    b->GetExportComptableInfos(infos);
    // A length byte of 0 empties a Pascal string, whatever characters stay behind it.
    infos.compteBanque.noCompte[0] = 0;
    b->SetExportComptableInfos(infos);
    Open();
    ASSERT_EQ(module->GetColumns().CountEntries(), 3);
    // The group's cell is blank, not "?": the question mark is for an account that could have a
    // number and has none.
    EXPECT_EQ(Cell("Compte de banque", 1).text, "");
    EXPECT_EQ(Cell("Compte de banque", 2).text, "512100");
    EXPECT_EQ(Cell("Compte de banque", 2).justification, 1);
    const Shown empty = Cell("Compte de banque", 3);
    EXPECT_EQ(empty.text, "?");
    EXPECT_EQ(empty.justification, 3);
}

TEST_F(UserPlanTest, AnAccountsRecordIsRedWhenNotTheGroupsAbsentAsADashEmptyAsAQuestionMark) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(group->GetCategoriesSet(), "Dons", Categorie::kExpense, "6238", true);
    // Same name and same number as the group's record, but income instead of expense: the kind
    // alone is enough to turn the cell red.
    AddCategorie(a->GetCategoriesSet(), "Loyer", Categorie::kIncome, "613");
    AddCategorie(b->GetCategoriesSet(), "Loyer", Categorie::kExpense, "");
    AddCategorie(a->GetCategoriesSet(), "Dons", Categorie::kExpense, "6238", true);
    TauxTVA rate;
    rate.taux = 20.0;
    AddNamed<TauxTVA>(group->GetTauxTVASet(), "TVA 20", rate);
    // One variable serves both records. 19.6 against the group's 20 makes the account's rate a
    // different one, so its cell is red even though it shows no number.
    rate.taux = 19.6;
    AddNamed<TauxTVA>(a->GetTauxTVASet(), "TVA 20", rate);
    Open();
    struct Case {
        const char* label;
        std::int16_t column;
        const char* text;
        bool red;
        std::uint8_t style, justification;
    };
    // B has Loyer with an empty number, which gives "?" in the normal colour, since a missing
    // number is not a difference. B has no Dons, which gives "-" in plain style, while the cells
    // of the flagged records have style 2. Texts are justified 1 when they hold a number or
    // nothing, and 3 for the two signs.
    const Case cases[] = {
        {"Loyer", 1, "613", false, 0, 1},
        {"Loyer", 2, "613", true, 0, 1},
        {"Loyer", 3, "?", false, 0, 3},
        {"Dons", 1, "6238", false, 2, 1},
        {"Dons", 2, "6238", false, 2, 1},
        {"Dons", 3, "-", false, 0, 3},
        {"TVA 20", 2, "?", true, 0, 3},
        {"Comptes de charge", 2, "", false, 0, 1},
    };
    for (const Case& c : cases) {
        const Shown shown = Cell(c.label, c.column);
        const std::string where = std::string(c.label) + " " + std::to_string(c.column);
        EXPECT_EQ(shown.text, c.text) << where;
        EXPECT_EQ(IsRed(shown.color), c.red) << where;
        EXPECT_EQ(shown.style, c.style) << where;
        EXPECT_EQ(shown.justification, c.justification) << where;
    }
}

TEST_F(UserPlanTest, TheTableFollowsTheSetsAndTheAccountsOpenedLater) {
    MakeGroup();
    const std::int16_t loyer = AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613");
    AddCategorie(group->GetCategoriesSet(), "Eau", Categorie::kExpense, "606");
    // The account stays in the group when its document is closed, so column 3 remains and shows
    // dashes; the pointer is cleared because the document is gone.
    Close(b);
    b = nullptr;
    Open();
    EXPECT_EQ(Cell("Loyer", 3).text, "-") << "the account is closed";
    // The name is changed in the set itself, not by a command of the chart, so the chart has to
    // learn of it from the set. Abonnement then sorts before Eau, directly under the section.
    group->GetCategoriesSet()->SetName(loyer, P("Abonnement").GetPtr());
    EXPECT_EQ(RowOf("Loyer"), 0);
    EXPECT_EQ(RowOf("Abonnement"), RowOf("Comptes de charge") + 1) << "in its new place at once";
    EXPECT_EQ(Cell("Eau", 3).text, "-");
    // The account is the second of the group, one less than its column, as the group has the
    // first. Nothing is asked to rebuild the chart: the cell goes from "-" to 606 by itself.
    b = group->OpenCompte(2, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Cell("Eau", 3).text, "606") << "the account takes the group's category as it opens";
}

TEST_F(UserPlanTest, APictureOfTheChartWithARedCell) {
    MakeGroup();
    AddCategorie(group->GetCategoriesSet(), "Loyer", Categorie::kExpense, "613000");
    AddCategorie(group->GetCategoriesSet(), "Ventes de marchandises", Categorie::kIncome, "707000");
    AddCategorie(a->GetCategoriesSet(), "Loyer", Categorie::kIncome, "613000");
    AddCategorie(b->GetCategoriesSet(), "Loyer", Categorie::kExpense, "");
    AddTiers(group->GetTiersSet(), "Dupont SARL", 1, "411DUPONT");
    AddTiers(group->GetTiersSet(), "Martin", 2, "401MARTIN");
    Open();
    // The widget and the view get the same size so that the chart fills the picture. What is
    // checked is that a picture was made, not what it shows.
    host.Widget()->resize(1200, 700);
    view->ResizeTo(1200, 700, true);
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "chart-of-accounts").empty());
}

}  // namespace
