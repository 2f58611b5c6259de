// The group's details on a real group of accounts: amounts converted into the main currency, a
// rate change refilling, accounts opened, closed and left out of the module, and the global
// detail beside the global search.

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "documents/group/QLR3UserPreferences.h"
#include "framework/views/CPMenuBar.h"
#include "documents/group/QLRUserMasks.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "tests/app/account/detail/DetailTesting.h"
#include "model/records/GroupListRecords.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testing_account;

// The program makes its menu bar as it starts; the test application reaches that step here.
struct MenuBarMaker : QLRContainer {
    // Naming the member through the derived struct is what gives access to MakeMenuBar. The
    // resulting pointer to member can then be applied to a plain QLRContainer, so the argument
    // need not be a MenuBarMaker, and no object of this struct is ever made.
    static void Make(QLRContainer& container) { (container.*(&MenuBarMaker::MakeMenuBar))(); }
};

// Holds what the tests share: a temporary folder for every file, and an application started on
// preferences kept in that folder. A test opens its group first, then joins accounts to it by name
// and opens them by position.
class UserDetailTest : public ::testing::Test {
protected:
    UserDetailTest() {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        // Comes before Init, so that whatever Init reads or writes in the preferences goes to the
        // temporary folder and not to the user's own file.
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        app.Init();
    }
    ~UserDetailTest() override {
        // The body of a destructor runs before the members are destroyed, so the group is closed
        // while the application and the folder with its files still exist. The two calls after it
        // put back platform settings that would otherwise carry over into the next test of the
        // same process.
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
        platform::SetViewAnimationAvailable(true);
    }

    CPFileSpec Spec(const std::string& name) const { return testing_files::Spec(temp / name); }
    // Gives null while there are no preferences to ask, so each test asserts on the result before
    // using it.
    QLRUserPreferences* Group() {
        return app.GetUserPreferences() != nullptr ? app.GetUserPreferences()->GetGroupDocument() : nullptr;
    }
    // A new account file joined to the group; its position there.
    std::int32_t Join(QLRUserPreferences& group, const std::string& name) {
        // The account object is wanted only for the file it leaves behind. It is deleted at once
        // and the account joins the group by its file; a test that needs the object calls
        // OpenCompte.
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec(name), made, 0));
        delete made;
        EXPECT_NE(group.AddCompte(Spec(name), 0), 0);
        // The count is the new account's position because it is joined last and positions start at
        // 1: the first Join gives 1, the second 2.
        return group.CountComptes();
    }
    // Returns the position that AddOperation fills in, which a caller needs to attach a split line
    // to the operation.
    static std::uint32_t AddTo(QLRCompte& compte, const std::string& label, double montant) {
        Operation operation = MakeOperation(label, montant, 1);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    // Adds expenses and income over their three states. The amounts keep their sign, expenses
    // being negative, so the plain sum is the balance of the lines shown.
    static double Total(QLRDetail& detail) {
        ExtMontantSet totals;
        detail.GetTotals(totals);
        return totals.depense.prevu + totals.depense.engage + totals.depense.pointe + totals.recette.prevu +
               totals.recette.engage + totals.recette.pointe;
    }
    static void SetRate(QLRUserPreferences& group, std::int16_t id, double taux) {
        auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group.GetDevisesSet());
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(devises, nullptr);
        Devise devise;
        // The whole record is read first so that writing it back changes the rate alone and keeps
        // the name, symbol and base.
        devises->Get(id, devise);
        devise.taux = taux;
        devises->Set(id, devise);
    }

    // Members are destroyed in reverse order, so the application goes first and the folder
    // outlives it. Keep app last.
    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
};

// One detail stays open through the whole test while the group changes beneath it, so each
// expected count depends on the steps before it.
TEST_F(UserDetailTest, TheGroupsLinesAreConvertedAndFollowTheGroup) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    ASSERT_NE(group, nullptr);
    Join(*group, "Courant.cpt");
    const std::int32_t dollarsAt = Join(*group, "Dollars.cpt");
    QLRCompte* courant = group->OpenCompte(1, false);
    QLRCompte* dollars = group->OpenCompte(dollarsAt, false);
    ASSERT_NE(courant, nullptr);
    ASSERT_NE(dollars, nullptr);
    auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
    ASSERT_NE(devises, nullptr);
    // The dollar at two euros, whether the new group lists it already or not.
    CPPString code = testing_pstring::P("USD");
    // 0 stands for a currency the group does not list yet. The name is checked before its ID is
    // asked for.
    std::int16_t usdId = devises->ExistsNamed(code.GetPtr()) ? devises->GetIDByName(code.GetPtr()) : 0;
    if (usdId == 0) {
        Devise usd;
        usd.taux = 2.0;
        usd.base = 1.0;
        testing_pstring::P("Dollar").CopyTo(usd.monnaie);
        testing_pstring::P("$").CopyTo(usd.symbol);
        usdId = devises->GetUniqueID();
        devises->Add(usdId, code.GetPtr(), usd);
    } else {
        SetRate(*group, usdId, 2.0);
    }
    // The set of currencies is keyed by a short ID, while an account and the conversion take the
    // currency's code, hence this step from one to the other.
    const OSType usdCode = group->GetDeviseCode(usdId);
    // Set before any line is added, so that the -100.0 below is an amount in dollars from the
    // start.
    dollars->SetDevise(usdCode);
    AddTo(*courant, "Loyer", -50.0);
    AddTo(*dollars, "Hotel", -100.0);

    // The filter is handed over to the detail and is not deleted here; the detail itself ends with
    // Release.
    QLRUserDetail* detail =
        QLRUserDetail::New(*group, new QLRUserSumDetailFilter(*group, false, 7, 2), 1, nullptr, nullptr, true);
    ASSERT_EQ(detail->CountItems(), 2u);
    EXPECT_NEAR(Total(*detail), -50.0 + group->ConvertToMainDevise(usdCode, -100.0), 1e-9);
    // With a rate that changed nothing, the check above would also pass for a detail that simply
    // added -50 and -100 to -150.
    EXPECT_NE(group->ConvertToMainDevise(usdCode, -100.0), -100.0) << "the test needs a real conversion";
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(detail->GetWindow()->GetNSWindow()->GetWidget(), "detail-group").empty());

    // A new rate refills the detail with the new conversion.
    SetRate(*group, usdId, 4.0);
    // The expected value is worked out again at the new rate, so a detail still holding the old
    // conversion fails here.
    EXPECT_NEAR(Total(*detail), -50.0 + group->ConvertToMainDevise(usdCode, -100.0), 1e-9);
    EXPECT_EQ(detail->CountItems(), 2u);

    // Closing an account takes its lines out; opening it again brings them back.
    dollars->Close();
    // From here until OpenCompte assigns it again the pointer must not be used; the check in
    // between asks only the detail.
    delete dollars;
    EXPECT_EQ(detail->CountItems(), 1u);
    dollars = group->OpenCompte(dollarsAt, false);
    ASSERT_NE(dollars, nullptr);
    EXPECT_EQ(detail->CountItems(), 2u);

    // An account left out of the module gives nothing, now and later.
    ASSERT_TRUE(group->SetCompteObjInModule(dollars, 3, false));
    AddTo(*dollars, "Taxi", -7.0);
    // The hotel line listed before the change stays, and the taxi line is refused: 2 lines, not 3.
    EXPECT_EQ(detail->CountItems(), 2u);
    QLRUserDetail* fresh =
        QLRUserDetail::New(*group, new QLRUserSumDetailFilter(*group, false, 7, 2), 1, nullptr, nullptr, true);
    // A detail filled after the change skips the account altogether, so only the rent is left.
    EXPECT_EQ(fresh->CountItems(), 1u);
    // Both details are still open, and the group keeps count of them until they are released.
    EXPECT_EQ(group->GetOpenDetails().CountDetails(), 2u);
    // The window's menus come and go with its activation.
    MenuBarMaker::Make(app);
    CPMenuBar* bar = app.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::int32_t ref = 0;
    // Activation is called directly, so the result does not depend on which window the system has
    // in front.
    fresh->Activated();
    EXPECT_TRUE(bar->GetMenuRef(9000, ref));
    fresh->Deactivated();
    EXPECT_FALSE(bar->GetMenuRef(9000, ref));
    fresh->Activated();
    // Released while still active, with no Deactivated call before it, so the menu has to be
    // removed by the release itself.
    QLRDetail::Release(fresh);
    EXPECT_FALSE(bar->GetMenuRef(9000, ref)) << "a detail that goes takes its menu with it";
    QLRDetail::Release(detail);
    EXPECT_EQ(group->GetOpenDetails().CountDetails(), 0u);
}

// The operation and its split line both contain the searched text, so the mask cannot be what
// keeps the split line out of the search. Only the choice of filter differs between the two
// halves.
TEST_F(UserDetailTest, TheGlobalSearchListsNoSplitLineTheGlobalDetailDoes) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    ASSERT_NE(group, nullptr);
    Join(*group, "Courant.cpt");
    QLRCompte* courant = group->OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    const std::uint32_t position = AddTo(*courant, "Courses", -60.0);
    SousOperation split = MakeSplit("Courses pain", -10.0);
    std::uint32_t splitAt = 0;
    courant->AddSousOperation(position, split, splitAt);

    // Builds a new selection on each call, since each one is passed on to the filter that uses it.
    // The flag picks the search filter or the detail filter over the same mask.
    const auto open = [&](bool find) {
        QLRSelectionMask mask;
        preference_testing::SetText(mask.libelle, "Courses");
        Handle selection = nullptr;
        EXPECT_TRUE(BuildSelectionFromMask(mask, selection, CPDataEncoding::Native(), *group));
        CPPString name = testing_pstring::P("Recherche");
        // The two filter classes are different types, so one branch is cast to the common base for
        // the conditional expression to have a type.
        QLRDetailFilter* filter =
            find ? static_cast<QLRDetailFilter*>(
                       new QLRUserFindDetailFilter(*group, 10, selection, CPDataEncoding::Native(), name.GetPtr()))
                 : new QLRUserDetailDetailFilter(*group, 10, selection, CPDataEncoding::Native(), name.GetPtr());
        return QLRUserDetail::New(*group, filter, 1, nullptr, nullptr, true);
    };
    QLRUserDetail* found = open(true);
    // Joining the kinds in list order checks the number of lines, their kinds and their order in
    // one comparison. Items are numbered from 1.
    std::string kinds;
    for (std::uint32_t index = 1; index <= found->CountItems(); ++index)
        kinds += std::to_string(found->GetItem(index).kind);
    EXPECT_EQ(kinds, "3");
    QLRDetail::Release(found);
    QLRUserDetail* global = open(false);
    kinds.clear();
    for (std::uint32_t index = 1; index <= global->CountItems(); ++index)
        kinds += std::to_string(global->GetItem(index).kind);
    // 3 is the operation and 5 its split line, listed right after it.
    EXPECT_EQ(kinds, "35");
    QLRDetail::Release(global);
}

// Categories of the group under budget lines and families, matched by name in an account that
// has categories of its own.
TEST_F(UserDetailTest, BudgetLinesAndFamiliesGoByTheGroupsCategoryNames) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    ASSERT_NE(group, nullptr);
    Join(*group, "Courant.cpt");
    QLRCompte* courant = group->OpenCompte(1, false);
    ASSERT_NE(courant, nullptr);
    // Returns the ID of a category and adds it as an expense when the set lacks it, so a mere
    // lookup can change the set. Even "Salaire" becomes an expense this way, which the check on
    // the type of category relies on.
    const auto categorie = [](CPResourceSet& set, const std::string& label) {
        CPPString name = testing_pstring::P(label);
        if (set.ExistsNamed(name.GetPtr()))
            return set.GetIDByName(name.GetPtr());
        Categorie record(Categorie::kExpense);
        const std::int16_t id = set.GetUniqueID();
        set.Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    };
    for (const char* label : {"Loyer", "Salaire", "Divers"})
        categorie(*group->GetCategoriesSet(), label);
    // The account numbers its categories otherwise: only the names can match.
    for (const char* label : {"Autre 1", "Autre 2", "Autre 3", "Autre 4"})
        categorie(*courant->GetCategoriesSet(), label);
    // The four other names were added to the account first, so its "Loyer" gets another ID than
    // the group's. If the two were equal, a filter that compared IDs would pass the test as well.
    ASSERT_NE(categorie(*courant->GetCategoriesSet(), "Loyer"), categorie(*group->GetCategoriesSet(), "Loyer"));
    const auto file = [&](const char* label, const char* poste, const char* famille) {
        CPPString name = testing_pstring::P(label);
        CPPString posteName = testing_pstring::P(poste);
        CPPString familleName = testing_pstring::P(famille);
        ASSERT_TRUE(group->MoveCategorieToPoste(name.GetPtr(), posteName.GetPtr(), true)) << label;
        ASSERT_TRUE(group->MoveCategorieToFamily(name.GetPtr(), familleName.GetPtr(), true)) << label;
    };
    file("Loyer", "Logement", "Maison");
    file("Salaire", "Revenus", "Travail");
    CPPString logementName = testing_pstring::P("Logement");
    CPPString maisonName = testing_pstring::P("Maison");
    const std::int16_t logement = group->GetPostesSet()->GetIDByName(logementName.GetPtr());
    const std::int16_t maison = group->GetFamiliesSet()->GetIDByName(maisonName.GetPtr());
    // 0 means any budget line or any family to the add-ons below, so a missing ID would quietly
    // turn the narrow cases into the broad ones.
    ASSERT_NE(logement, 0);
    ASSERT_NE(maison, 0);

    QLRUserPosteAddOn onePoste(*group, logement);
    // Any budget line still means at least one: a category filed under none, such as "Divers", is
    // refused.
    QLRUserPosteAddOn anyPoste(*group, 0);
    QLRUserFamilleAddOn oneFamille(*group, maison);
    QLRUserFamilleAddOn anyFamille(*group, 0);
    // The group's category criterion and its type of category match by the same rule.
    QLRUserCategorieFilterAddOn loyerCriterion(*group, categorie(*group->GetCategoriesSet(), "Loyer"));
    QLRUserTypeOfCategorieFilterAddOn expenses(*group, Categorie::kExpense);
    // The column "one" serves the budget line, the family and the category criterion alike,
    // because "Loyer" is the only category filed under "Logement" and "Maison".
    const struct {
        const char* label;  // the account's own category, or none
        bool one;
        bool any;
    } cases[] = {
        {"Loyer", true, true},
        {"LOYER", true, true},        // case ignored
        {"L\x99yer", true, true},     // "Lôyer": accents ignored
        {"Salaire", false, true},
        {"salaire", false, true},
        {"Divers", false, false},    // under no budget line and no family
        {"Inconnue", false, false},  // the group does not know it
        {nullptr, false, false},
    };
    for (const auto& c : cases) {
        Operation operation = MakeOperation("Op", -1.0, 1);
        SousOperation split = MakeSplit("Part", -1.0);
        // The operation and its split line get the same category, so the expected answer is the
        // same for both. Without a label both keep what the helpers gave them.
        if (c.label != nullptr)
            operation.categorie = split.categorie =
                static_cast<std::uint16_t>(categorie(*courant->GetCategoriesSet(), c.label));
        const std::string name = c.label != nullptr ? c.label : "none";
        EXPECT_EQ(onePoste.AcceptOperation(*courant, 1, operation), c.one) << name;
        EXPECT_EQ(anyPoste.AcceptSplitLine(*courant, 1, operation, 1, split), c.any) << name;
        EXPECT_EQ(oneFamille.AcceptOperation(*courant, 1, operation), c.one) << name;
        EXPECT_EQ(anyFamille.AcceptSplitLine(*courant, 1, operation, 1, split), c.any) << name;
        EXPECT_EQ(loyerCriterion.AcceptOperation(*courant, 1, operation), c.one) << name;
        // The group lists each category an account of it adds, as an expense here.
        EXPECT_EQ(expenses.AcceptOperation(*courant, 1, operation), c.label != nullptr) << name;
    }
    CPPString text = testing_pstring::P("TTC");
    // Each add-on appends to the text it is given and puts the separator first, so the order of
    // the calls is the order of the names.
    onePoste.AppendDescription(text);
    oneFamille.AppendDescription(text);
    EXPECT_EQ(testing_pstring::Bytes(text.GetPtr()), "TTC, Logement, Maison");

    // The budget details: one line over the whole time, any line in a month.
    const auto add = [&](const char* label, const char* categorieLabel, double montant, int month) {
        Operation operation = MakeOperation(label, montant, 1);
        // Puts the operation in the month the filters below ask for. It has to be set before
        // AddOperation takes the record.
        operation.mois = static_cast<std::uint16_t>(month);
        operation.categorie = static_cast<std::uint16_t>(categorie(*courant->GetCategoriesSet(), categorieLabel));
        std::uint32_t position = 0;
        courant->AddOperation(operation, position, false);
    };
    const CPDate now = kNow;
    const std::uint16_t month = static_cast<std::uint16_t>(GetCPDateMonth(now));
    const std::uint16_t year = static_cast<std::uint16_t>(GetCPDateYear(now));
    add("Loyer", "Loyer", -500.0, month);
    add("Paie", "Salaire", 2000.0, month);
    add("Cafe", "Divers", -3.0, month);
    QLRUserPosteDetailFilter housing(*group, false, 7, 2, 2, logement);
    testing_detail::RecordingLines housingLines(&housing);
    housingLines.Fill();
    // Each recorded line is its kind, a colon and its amount. Only the rent belongs to "Logement";
    // the pay is under another budget line and the coffee under none.
    EXPECT_EQ(housingLines.Calls(), "3:-500.00");
    EXPECT_EQ(housing.GetKind(), 28);
    EXPECT_TRUE(housing.HasSplitLines());
    QLRUserBudgetPostesMonthDetailFilter budgeted(*group, false, 7, 2, month, year, 2);
    testing_detail::RecordingLines budgetedLines(&budgeted);
    budgetedLines.Fill();
    // Any budget line will do here, so the pay joins the rent, while the coffee stays out because
    // "Divers" has no budget line.
    EXPECT_EQ(budgetedLines.Calls(), "3:-500.00 3:2000.00");
    // The following month, wrapping within the same year: 5 gives 6, and 12 gives 12 % 12 + 1 = 1.
    // It is never the month of the operations.
    QLRUserBudgetPostesMonthDetailFilter otherMonth(*group, false, 7, 2, month % 12 + 1, year, 2);
    testing_detail::RecordingLines otherLines(&otherMonth);
    otherLines.Fill();
    EXPECT_EQ(otherLines.Calls(), "");
}

// The group's filters table: a filter of the group over each account, in one month.
TEST_F(UserDetailTest, GroupFilterSheetDetailsEvaluateInEachAccount) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    ASSERT_NE(group, nullptr);
    Join(*group, "Courant.cpt");
    const std::int32_t epargneAt = Join(*group, "Epargne.cpt");
    QLRCompte* courant = group->OpenCompte(1, false);
    QLRCompte* epargne = group->OpenCompte(epargneAt, false);
    ASSERT_NE(courant, nullptr);
    ASSERT_NE(epargne, nullptr);
    auto* filters = dynamic_cast<CPResourceSet_T<QLRSelectionMask>*>(group->GetFiltersSet());
    ASSERT_NE(filters, nullptr);
    {
        QLRSelectionMask mask;
        // The mask and its owner end with this block, so the detail below works from entry 5 of
        // the group's set and not from this record.
        qlr_mask_set::Owner owner(mask);
        preference_testing::SetText(mask.libelle, "Assurance");
        CPPString name = testing_pstring::P("Assurances");
        // The entry is named "Assurances" while the text it searches is "Assurance". The ID 5 is
        // the one passed to the detail filter below.
        filters->Add(5, name.GetPtr(), mask);
    }
    const CPDate now = kNow;
    const std::uint16_t month = static_cast<std::uint16_t>(GetCPDateMonth(now));
    const std::uint16_t year = static_cast<std::uint16_t>(GetCPDateYear(now));
    const auto add = [&](QLRCompte& compte, const char* label, double montant) {
        Operation operation = MakeOperation(label, montant, 1);
        operation.mois = month;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    };
    add(*courant, "Assurance auto", -40.0);
    add(*epargne, "Assurance vie", -60.0);
    add(*epargne, "Virement", -100.0);

    QLRUserFiltresFiltreMonthDetailFilter filter(*group, false, 7, 2, 5, month, year, 2);
    testing_detail::RecordingLines lines(&filter);
    lines.Fill();
    // The accounts come in their order in the group, so -40 precedes -60. The transfer of -100 is
    // in the same month but lacks the searched text.
    EXPECT_EQ(lines.Calls(), "3:-40.00 3:-60.00");
    EXPECT_EQ(filter.GetKind(), 27);
    EXPECT_EQ(filter.GetModuleCode(), 6);
    Str255 text;
    filter.GetDescription(text);
    // "TTC, Assurances" is 15 characters long; what the description says after the filter's name
    // is not checked here.
    EXPECT_EQ(testing_pstring::Bytes(text).substr(0, 15), "TTC, Assurances");
    // A later operation of either account reaches the detail.
    lines.calls.clear();
    // Fill is not called again: the line arrives because the filter still follows the accounts.
    // The earlier calls were cleared, so only the new line is recorded.
    add(*epargne, "Assurance habitation", -25.0);
    EXPECT_EQ(lines.Calls(), "3:-25.00");
}

}  // namespace
