// The group's category, family and allocation lists over the three accounts: the "Type" texts, the
// rename that the accounts may refuse to follow, a row's detail across the group, the families'
// categories column and their choice, the viewers' records, and a picture of the category list with
// its swatches.

#include "app/group/analyses/QLRUserRecordListes.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_pstring::Bytes;

using CategoriesWindow = UserListWindow<QLRUserListeAllCategories, QLRUserCategoriesListView>;
using FamillesWindow = UserListWindow<QLRUserFamillesListe, QLRUserFamillesListView>;

class UserRecordListesTest : public UserAnalysisTest {
protected:
    // Without a code the account number stays as the record's constructor left it, and colour 0 is
    // the default. The id returned is the group's, not that of a category in an account.
    std::int16_t AddCategorie(const std::string& name, std::uint8_t type, const char* code = nullptr,
                              std::uint16_t color = 0) {
        Categorie record(type);
        if (code != nullptr)
            SetRecordText(record.noCompte, CPPString::FromCString(code).GetPtr());
        record.type = type;
        record.colorID = color;
        return AddNamed<Categorie>(group->GetCategoriesSet(), name, record);
    }
};

TEST_F(UserRecordListesTest, TheTypeColumnReadsTheCategorysKindInTheGroupsWords) {
    struct Case {
        std::uint8_t type;
        const char* code;
        const char* text;
    };
    // The code alone does not decide the text: 108000 reads one way as an expense and another as
    // an income. The literal for 751ECR is cut in two because the c after the accent is a
    // hexadecimal digit and would be taken into the escape.
    const Case cases[] = {
        {Categorie::kExpense, "108000", "Pr\x8El\x8Fvements personnels"},
        {Categorie::kIncome, "108000", "Autres revenus"},
        {Categorie::kIncome, "109000", "Apports personnels"},
        {Categorie::kIncome, "751ECR", "Droits \x8E" "criture, logiciels"},
        {Categorie::kExpense, "619100", "Cotisations sociales"},
        {Categorie::kExpense, "601000", "Autres d\x8Epenses"},
        {Categorie::kSavings, nullptr, "Epargne"},
    };
    // The ids are pushed in the order of the cases, so one index serves both. The growing size
    // also gives the categories different names, "Cat 0", "Cat 1" and so on.
    std::vector<std::int16_t> ids;
    for (const Case& c : cases)
        ids.push_back(AddCategorie("Cat " + std::to_string(ids.size()), c.type, c.code));
    CategoriesWindow window(*group);
    for (std::size_t n = 0; n < ids.size(); ++n)
        EXPECT_EQ(window.Text(ids[n], 2), cases[n].text) << n;
}

TEST_F(UserRecordListesTest, RefusingToUpdateTheAccountsStillRenamesTheGroupsCategory) {
    // The id is kept from before the renaming, to show afterwards that the same record answers to
    // the new name.
    const std::int16_t loyer = GroupCategorie("Loyer");
    QLRUserListeAllCategories list(group);
    list.SetData();
    // The same name, exactly, changes nothing and asks nothing more.
    prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Loyer");
    EXPECT_FALSE(list.RenameRecord(loyer));
    // Two answers are scripted in the order they are asked for: the new name, then button 2 of the
    // alert, which declines to update the accounts.
    prompts.ExpectText(std::nullopt, "Habitation")
        .ExpectAlert("Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?", 2);
    list.RenameRecord(loyer);
    EXPECT_EQ(GroupCategorie("Habitation"), loyer);
    // A lookup by name gives 0 when nothing has that name, so the old name is gone and not copied.
    EXPECT_EQ(GroupCategorie("Loyer"), 0);
}

TEST_F(UserRecordListesTest, ARowsDetailListsEveryStatusOfTheCategoryAcrossTheGroup) {
    // The last argument is the status. The two rows of A differ in it, and a detail limited to one
    // status would lose one of them.
    Add(*a, -100.0, "Loyer", "", 0);
    Add(*a, -10.0, "Loyer", "", 2);
    Add(*b, -50.0, "Loyer");
    Add(*a, 300.0, "Ventes");
    // Has to exist before the detail is opened, as it collects the filters the list hands over.
    RecordingGroupOpener opener;
    QLRUserListeAllCategories list(group);
    list.SetData();
    // The question is scripted just for the case where some of module 12's accounts are closed, so
    // the test holds whether or not they are open.
    if (!group->AreModuleComptesOpen(12))
        prompts.ExpectAlert("Souhaitez-vous ouvrir tous les comptes Pro ?", 2);
    // The list is asked by row, so the category's id is turned into its position in the set.
    ASSERT_TRUE(list.OpenRecordDetail(group->GetCategoriesSet()->IndexOf(GroupCategorie("Loyer"))));
    ASSERT_EQ(opener.filters.size(), 1u);
    QLRDetailFilter& filter = *opener.filters[0];
    EXPECT_EQ(filter.GetKind(), qlr_user_detail_kind::kCategorie);
    EXPECT_TRUE(filter.GetShowBalance());
    // B's -50 dollars appear as -100.00 euros beside A's -100 and -10, and the 300 of "Ventes"
    // stays out.
    EXPECT_EQ(Listed(filter), "-100.00 -100.00 -10.00");
}

TEST_F(UserRecordListesTest, AFamilysCategoriesReadJoinedWithinATextAndTheChoiceMovesThem) {
    CPResourceSet* families = group->GetFamiliesSet();
    const std::int16_t charges = AddNamed<UserCatFamily>(families, "Charges");
    const std::int16_t autres = AddNamed<UserCatFamily>(families, "Autres");
    std::vector<std::int16_t> categories;
    // Ten names of 39 characters and two of 40, with eleven separators of two, make 492
    // characters, well past what the cell can hold.
    for (int n = 0; n < 12; ++n) {
        categories.push_back(AddCategorie("Une categorie au nom bien long numero " + std::to_string(n),
                                          Categorie::kExpense));
        families->MoveSubItem(categories.back(), charges);
    }
    const std::int16_t loyer = GroupCategorie("Loyer");
    families->MoveSubItem(loyer, autres);
    FamillesWindow window(*group);
    const std::string joined = window.Text(charges, QLRUserFamillesStructure::kCategoriesField);
    // A Str255 keeps its length in one byte, so 255 characters is the longest text it can give and
    // the joined names are cut there.
    EXPECT_EQ(joined.size(), 255u);
    // A search backwards from position 0 can match at the start alone, so this is a test of the
    // prefix, separator included.
    EXPECT_EQ(joined.rfind("Une categorie au nom bien long numero 0, Une", 0), 0u) << joined;

    // Loyer checked alone: the twelve leave for the categories without family, Loyer leaves Autres.
    prompts.ExpectRecordChoices("Charges", std::vector<int>{loyer});
    window.list->ChooseFamilyCategories(charges);
    // Starts at -1 because 0 is a real answer here, the root where categories without family
    // stand.
    std::int16_t parent = -1;
    ASSERT_TRUE(families->GetSubItemParent(loyer, &parent));
    EXPECT_EQ(parent, charges);
    std::int32_t position = 0;
    EXPECT_TRUE(families->FindSubItem(0, categories[0], &position)) << "among the categories without family";
    // Loyer was the one category of "Autres"; moving it leaves that family empty but does not
    // delete it.
    EXPECT_EQ(families->CountSubItems(autres), 0);
    // Cancelled: nothing moves.
    prompts.ExpectRecordChoices("Charges", std::nullopt);
    window.list->ChooseFamilyCategories(charges);
    // Still Loyer alone, as the first choice left it.
    EXPECT_EQ(families->CountSubItems(charges), 1);
}

TEST_F(UserRecordListesTest, UncheckingEveryCategoryOfAFamilyLeavesThemWithoutFamily) {
    CPResourceSet* families = group->GetFamiliesSet();
    const std::int16_t charges = AddNamed<UserCatFamily>(families, "Charges");
    const std::int16_t loyer = GroupCategorie("Loyer");
    const std::int16_t eau = AddCategorie("Eau", Categorie::kExpense);
    families->MoveSubItem(loyer, charges);
    families->MoveSubItem(eau, charges);
    // Counted once both have left the root, and compared by difference below, since the group's
    // other categories may stand there too.
    const std::int32_t withoutFamily = families->CountSubItems(0);
    FamillesWindow window(*group);

    // An empty vector is a choice confirmed with nothing checked, so it empties the family, where
    // nullopt would have left it as it was.
    prompts.ExpectRecordChoices("Charges", std::vector<int>{});
    window.list->ChooseFamilyCategories(charges);
    EXPECT_EQ(families->CountSubItems(charges), 0);
    EXPECT_EQ(families->CountSubItems(0), withoutFamily + 2);
    for (const std::int16_t categorie : {loyer, eau}) {
        std::int32_t position = 0;
        EXPECT_TRUE(families->FindSubItem(0, categorie, &position)) << categorie;
    }
}

TEST_F(UserRecordListesTest, EachListKeepsItsStateUnderItsOwnRecordsAndTitle) {
    struct Case {
        std::unique_ptr<QLRUserRecordListe> list;
        std::int16_t pageSetup;
        const char* title;
    };
    // The six lists live together on one group until the end of the test, so their ids and titles
    // are shown not to disturb one another.
    Case cases[] = {
        {std::make_unique<QLRUserListeAllCategories>(group), 1036, "Societe.soc (Liste des cat\x8Egories)"},
        {std::make_unique<QLRUserListeRecettes>(group), 1046, "Societe.soc (Liste des cat\x8Egories de recettes)"},
        {std::make_unique<QLRUserListeDepenses>(group), 1047, "Societe.soc (Liste des cat\x8Egories de d\x8Epenses)"},
        {std::make_unique<QLRUserListeEpargne>(group), 1048, "Societe.soc (Liste des cat\x8Egories d'\x8Epargne)"},
        {std::make_unique<QLRUserAffectationsListe>(group), 1038, "Societe.soc (Liste des affectations)"},
        {std::make_unique<QLRUserFamillesListe>(group), 1076, ""},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.list->GetPageSetupID(), c.pageSetup) << c.title;
        Str255 title{};
        c.list->GetWindowTitle(title);
        EXPECT_EQ(Bytes(title), c.title);
        // The list with page setup 1076 is the families', the one expected to answer false.
        EXPECT_EQ(c.list->GetListFlag(), c.pageSetup != 1076) << "the families have no copies in the accounts";
    }
}

TEST_F(UserRecordListesTest, TheAllocationListIsTheGroupsWhileItLives) {
    EXPECT_EQ(group->GetAffectationsListe(), nullptr);
    {
        QLRUserAffectationsListe liste(group);
        // The cast brings the list to the base the group's pointer is compared as. The constructor
        // alone registers it: no window is opened here.
        EXPECT_EQ(group->GetAffectationsListe(), static_cast<CPDataViewer*>(&liste));
        // Another list of the group's leaves it so.
        QLRUserListeRecettes recettes(group);
        // Being destroyed before liste, as the later of the two, recettes must not clear the
        // registration on its way out either.
        EXPECT_EQ(group->GetAffectationsListe(), static_cast<CPDataViewer*>(&liste));
    }
    EXPECT_EQ(group->GetAffectationsListe(), nullptr) << "gone with it";
}

TEST_F(UserRecordListesTest, APictureOfTheCategoryListWithItsSwatches) {
    // Three colours that have a swatch, and 40 for "Divers", which the group does not have and
    // which must still give readable text.
    AddCategorie("Cotisations URSSAF", Categorie::kExpense, "619100", 4);
    AddCategorie("Droits d'auteur", Categorie::kIncome, "751ECR", 9);
    AddCategorie("Livret A", Categorie::kSavings, nullptr, 12);
    AddCategorie("Divers", Categorie::kExpense, nullptr, 40);
    CategoriesWindow window(*group, 760, 240);
    EXPECT_EQ(window.Text(GroupCategorie("Divers"), QLRUserCategoriesListe::kColorField), "40")
        << "a number without a colour stays a number";
    // The widget has to be shown and its events handled before the grab, so that the list is laid
    // out and painted in the picture.
    window.host.Widget()->show();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window.host.Widget(), "user-categories-list").empty());
}

}  // namespace
