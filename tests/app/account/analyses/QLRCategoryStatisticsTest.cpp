// The category statistics: the grouping of evidence by label, the candidates a ranking takes,
// and the tuning run's file.

#include "tests/documents/account/AccountTesting.h"

#include "app/account/analyses/QLRCategoryStatistics.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_account;

// Recent enough for its operations to count in a ranking, unlike those dated 400 days back.
constexpr CPDate kStudiedDay = kNow - 60 * kDay;

class CategoryStatisticsTest : public AccountTest {
protected:
    CategoryStatisticsTest() {
        compte = New("Courant.cpt");
        AddCategory(1, "Alimentaire", Categorie::kExpense);
        AddCategory(2, "Restaurant", Categorie::kExpense);
        // Made an expense like the two others, so that its type cannot be what keeps it out of a
        // ranking of expenses.
        AddCategory(3, "Salaire", Categorie::kExpense);
        Mode mode;
        CPPString name = testing_pstring::P("CB");
        compte->GetModesSet()->Add(1, name.GetPtr(), &mode, sizeof mode);
    }

    void AddCategory(std::int16_t id, const char* name, std::uint8_t type) {
        Categorie categorie;
        categorie.type = type;
        CPPString text = testing_pstring::P(name);
        compte->GetCategoriesSet()->Add(id, text.GetPtr(), &categorie, sizeof categorie);
    }

    // The date defaults to the studied day, so a test gives one only when the day itself matters.
    void Add(const char* label, double montant, std::uint16_t categorie, CPDate date = kStudiedDay) {
        Operation operation = MakeOperation(label, montant, 1, date);
        operation.categorie = categorie;
        operation.mode = 1;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }

    std::unique_ptr<QLR3Compte> compte;
};

// Four items become three: the two spellings of the March label merge with a count of 2. The
// results come in the order of the labels as typed, Courses, Loyer avril, Loyer Mars, even though
// the last two now show MOIS+ and MOIS.
TEST_F(CategoryStatisticsTest, LabelsDifferingInCaseMergeWithTheirMonthReplaced) {
    std::vector<TestCategoriesItem> items;
    for (const char* label : {"Loyer Mars", "Courses", "loyer mars", "Loyer avril"}) {
        TestCategoriesItem item;
        item.operation = MakeOperation(label, -10.0, 1, kStudiedDay);
        item.operation.categorie = 1;
        items.push_back(item);
    }
    GroupTestItems(*compte, items, nullptr);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Text(items[0].operation.libelle), "Courses");
    EXPECT_EQ(Text(items[1].operation.libelle), "Loyer MOIS+") << "the month after March";
    EXPECT_EQ(Text(items[2].operation.libelle), "Loyer MOIS");
    EXPECT_EQ(items[2].count, 2u);
}

TEST_F(CategoryStatisticsTest, RankingTakesStudiedCategoriesOfTheTypeWithinOneHundredFifty) {
    Add("Marché", -20.0, 1);
    Add("Marché", -30.0, 1, kStudiedDay + 7 * kDay);
    // Each operation left out fails on one ground only. This one is recent and in a studied
    // category, but 151 is beyond the limit of 150; the old one in the same category has an
    // acceptable amount and fails by its date.
    Add("Dîner", -151.0, 2);
    Add("Paie", -20.0, 3);
    Add("Ancien", -20.0, 2, kNow - 400 * kDay);
    const double weights[5] = {1, 1, 1, 1, 1};
    std::vector<TestCategoriesTotal> totals;
    RankCategories(*compte, true, kStudiedDay, totals, nullptr, weights);
    ASSERT_EQ(totals.size(), 1u) << "-151, an unstudied category and an old operation are left out";
    EXPECT_EQ(totals[0].categorie, 1);
    EXPECT_EQ(totals[0].sameDayOfMonth, 1u);
    // The second operation is seven days after the first, so both share the weekday but only one
    // has the day of the month.
    EXPECT_EQ(totals[0].sameWeekday, 2u);
    EXPECT_EQ(totals[0].sameMonth, 2u);
    EXPECT_NEAR(totals[0].score, 1.0 / 12 + 0.2 + 0.2 + 2.0 / 15, 1e-9);
}

TEST_F(CategoryStatisticsTest, TheTuningRunWritesAHeaderAndOneLinePerCombination) {
    // The only operation is too old to be studied, so every combination ends with zero answers and
    // the lines differ only in their weights.
    Add("Ancien", -20.0, 1, kNow - 400 * kDay);
    const std::string path = Path("Analyse.txt");
    prompts.ExpectSaveFile(path);
    ASSERT_TRUE(AnalyseCategories(*compte));
    EXPECT_EQ(prompts.Shown().back().text, "Analyse des catégories");
    const std::string text = testing_files::ReadFileText(path);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "carriage returns only";
    std::vector<std::string> lines;
    // Starting again at end + 1 steps over the return, so the one that closes the file adds no
    // empty line.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\r', start);
        lines.push_back(text.substr(start, end - start));
    }
    // Five weights with five values each make 5 * 5 * 5 * 5 * 5 = 3125 combinations, plus the
    // header. The first has every weight at 0.10 and the last every weight at 1.70.
    ASSERT_EQ(lines.size(), 3126u);
    EXPECT_EQ(lines[0], "sameDayOfMonth\tsameDayOfWeek\tsameDayKindOfWeek\tsameMonth\tsameSpecialMonth\tecart type\t"
                        "pos moyenne\tpos maximum\tgood answers\tgood 3 answers\tanswers");
    EXPECT_EQ(lines[1], "0.10\t0.10\t0.10\t0.10\t0.10\t0.00\t0.00\t0.00\t0.00\t0.00\t0");
    EXPECT_EQ(lines[3125], "1.70\t1.70\t1.70\t1.70\t1.70\t0.00\t0.00\t0.00\t0.00\t0.00\t0");

    // No path stands for a cancelled save dialog, which must make the run return false.
    prompts.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(AnalyseCategories(*compte));
}

}  // namespace
