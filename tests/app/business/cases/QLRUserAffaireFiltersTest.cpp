// The business-case criterion over the three accounts: one business case matched by its name in
// each account (capitals and accents aside), what carries none, any business case with or without
// what carries none, the name followed through a rename and emptied by a removal, and the
// description and kind every combined filter gives.

#include "app/business/cases/QLRUserAffaireFilters.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/business/cases/AffairesTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_affaires;

class UserAffaireFiltersTest : public AffairesTest {
protected:
    // A: Lefèvre -1, Cuisine -2, none -4; B: Lefèvre -8 (dollars: -16 as listed), Cuisine -32 (-64);
    // C: Cuisine -128, in June.
    void AddMay() {
        AddFor(*a, -1.0, CompteAffaire(*a, kLefevre));
        AddFor(*a, -2.0, CompteAffaire(*a, "Cuisine"));
        AddFor(*a, -4.0, 0);
        AddFor(*b, -8.0, CompteAffaire(*b, kLefevre));
        AddFor(*b, -32.0, CompteAffaire(*b, "Cuisine"));
        AddFor(*c, -128.0, CompteAffaire(*c, "Cuisine"), 1, 6);
    }
    std::string MayOf(std::int16_t affaire) {
        QLRUserAffairesAffaireMonthDetailFilter filter(*group, {}, affaire, kMay, k2024);
        return Listed(filter);
    }
};

TEST_F(UserAffaireFiltersTest, EachCriterionListsItsOperationsOfTheMonth) {
    AddMay();
    // C spells it without accents nor capitals: another business case to the group's totals, the
    // same one to a detail.
    AddFor(*c, -256.0, AddCompteAffaire(*c, "chantier lefevre"));
    EXPECT_EQ(MayOf(lefevre), "-256.00 -16.00 -1.00") << "C's capitals and accents aside, the group's business case";
    EXPECT_EQ(MayOf(cuisine), "-64.00 -2.00") << "in euros";
    EXPECT_EQ(MayOf(0), "-4.00") << "id 0: what carries no business case";
    struct Case {
        bool includeNone;
        const char* listed;
    };
    for (const Case& c : {Case{false, "-256.00 -64.00 -16.00 -2.00 -1.00"}, Case{true, "-256.00 -64.00 -16.00 -4.00 -2.00 -1.00"}}) {
        QLRUserAffairesMonthDetailFilter month(*group, {}, c.includeNone, kMay, k2024);
        EXPECT_EQ(Listed(month), c.listed) << c.includeNone;
    }
    QLRUserAffairesMonthsDetailFilter months(*group, {}, false, kMay, k2024, 6, k2024);
    EXPECT_EQ(Listed(months), "-256.00 -128.00 -64.00 -16.00 -2.00 -1.00");
    QLRUserAffaireDetailFilter always(*group, {}, cuisine);
    EXPECT_EQ(Listed(always), "-128.00 -64.00 -2.00");
}

TEST_F(UserAffaireFiltersTest, TheNameFollowsARenameAndEmptiesWithTheRecord) {
    AddMay();
    QLRUserAffairesAffaireMonthsDetailFilter filter(*group, {}, lefevre, kMay, k2024, kMay, k2024);
    EXPECT_EQ(filter.GetKind(), qlr_affaire_detail::kAffairesKind);
    EXPECT_EQ(testing_pstring::Bytes(filter.GetAffaireName().GetPtr()), kLefevre);
    // Renamed in the group and in A: B's, still of the old name, no longer matches.
    Str255 renamed{};
    CopyPString(renamed, testing_pstring::P("Atelier").GetPtr(), 255);
    group->GetAffairesSet()->SetName(lefevre, renamed);
    a->GetAffairesSet()->SetName(static_cast<std::int16_t>(CompteAffaire(*a, kLefevre)), renamed);
    EXPECT_EQ(Listed(filter), "-1.00");
    CPPString description = CPPString::FromCString("Mai 2024");
    filter.AppendDescription(description);
    EXPECT_EQ(testing_pstring::Bytes(description.GetPtr()), "Mai 2024, Atelier");
    group->GetAffairesSet()->Remove(lefevre);
    EXPECT_EQ(filter.GetAffaireName().Length(), 0);
    EXPECT_EQ(Listed(filter), "") << "a business case gone matches nothing";
}

TEST_F(UserAffaireFiltersTest, ARowOfTheListTakesEveryStatusWithVATAndShowsTheBalance) {
    AddFor(*a, -1.0, CompteAffaire(*a, "Cuisine"), 0, 1, 2020);
    AddFor(*a, -2.0, CompteAffaire(*a, "Cuisine"), 2, 12, 2024, -0.5);
    std::unique_ptr<QLRDetailFilter> row(NewUserAffaireDetail(*group, cuisine));
    EXPECT_TRUE(row->GetShowBalance());
    EXPECT_EQ(Listed(*row), "-2.00 -1.00");
}

}  // namespace
