// The group's category detail filters over the three accounts: the outstanding income, expenses and
// savings (planned only, by the category's type in the group, titled after the group file), one
// category (every status), and one family, titled as categories.

#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_pstring::Bytes;

class UserCategoryFiltersTest : public UserAnalysisTest {
protected:
    // Planned, committed and reconciled rent and sales; a planned "Divers" the group has no type for.
    void AddStatuses() {
        for (const std::uint8_t status : {0, 1, 2}) {
            Add(*a, -10.0 * (status + 1), "Loyer", "", status);
            Add(*b, 100.0 * (status + 1), "Ventes", "", status);
        }
        AddNamed<Categorie>(group->GetCategoriesSet(), "Divers", Categorie(Categorie::kSavings));
        AddNamed<Categorie>(a->GetCategoriesSet(), "Divers", Categorie(Categorie::kExpense));
        Add(*a, -7.0, "Divers", "", 0);
    }
    static std::string Title(QLRDetailFilter& filter) {
        Str255 text{};
        filter.GetTitle(text);
        return Bytes(text);
    }
};

TEST_F(UserCategoryFiltersTest, AnOutstandingDetailListsThePlannedAmountsOfItsTypeInTheGroup) {
    AddStatuses();
    struct Case {
        std::unique_ptr<QLRDetailFilter> filter;
        const char* title;
        const char* listed;
    };
    Case cases[] = {
        {std::make_unique<QLRUserEncoursRecettesDetailFilter>(*group, 12), "Societe.soc (Encours des recettes)",
         "200.00"},
        {std::make_unique<QLRUserEncoursDepensesDetailFilter>(*group, 12), "Societe.soc (Encours des d\x8Epenses)",
         "-10.00"},
        // A's "Divers" is an expense there, savings in the group: the group's type counts.
        {std::make_unique<QLRUserEncoursEpargneDetailFilter>(*group, 12), "Societe.soc (Encours de l'\x8Epargne)",
         "-7.00"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Title(*c.filter), c.title);
        EXPECT_EQ(c.filter->GetKind(), qlr_user_detail_kind::kEncours);
        EXPECT_EQ(c.filter->GetShownColumn(), 8) << "the category column";
        EXPECT_EQ(c.filter->GetSortColumn(), 2) << "by date";
        EXPECT_EQ(Listed(*c.filter), c.listed) << c.title;
    }
}

TEST_F(UserCategoryFiltersTest, ACategoryDetailListsEveryStatusAndAFamilyReadsAsCategories) {
    AddStatuses();
    QLRUserCategorieDetailFilter categorie(*group, GroupCategorie("Loyer"));
    EXPECT_EQ(Listed(categorie), "-30.00 -20.00 -10.00");
    EXPECT_EQ(categorie.GetKind(), qlr_user_detail_kind::kCategorie);

    CPResourceSet* families = group->GetFamiliesSet();
    const std::int16_t charges = AddNamed<UserCatFamily>(families, "Charges");
    families->MoveSubItem(GroupCategorie("Loyer"), charges);
    QLRUserFamilleDetailFilter famille(*group, false, 7, 2, 2, charges);
    EXPECT_EQ(Listed(famille), "-30.00 -20.00 -10.00");
    Str255 kind{};
    famille.GetKindTitle(kind);
    EXPECT_EQ(Bytes(kind), "Cat\x8Egories");
    Str255 description{};
    famille.GetDescription(description);
    EXPECT_NE(Bytes(description).find("Charges"), std::string::npos) << Bytes(description);
}

}  // namespace
