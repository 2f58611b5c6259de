// The base of the group's analyses on a real group of three accounts: the list commands on the
// group's categories and allocations (a merge carried into the open accounts, a rename asked about
// even onto the record's own name), the settings kept in a group record, and the figures counted
// in the group's main currency.

#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "tests/documents/group/ThreeComptesTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_three_comptes;

// The smallest analysis of the group: no rows of its own, its settings in the balance's record.
class BareAnalysis : public QLRUserAnalysis_T<QLRCompteBilanPrefs> {
public:
    // The three items in braces are the base's way to the settings: one function reads the balance
    // record from the group, one writes it back, and the member pointer tells which field holds
    // the choice to show objectives. Both functions keep a reference to the group, so the group
    // must outlive the analysis.
    BareAnalysis(QLRUserPreferences& group, bool registered)
        : QLRUserAnalysis_T(group, 5, 1008, {}, registered,
                            {[&group](QLRCompteBilanPrefs& prefs) { group.GetBilanPrefs(prefs, 0); },
                             [&group](const QLRCompteBilanPrefs& prefs) { group.SetBilanPrefs(prefs, 0); },
                             &QLRCompteBilanPrefs::showObjectifs}) {}

    OSType GetModuleKind() override { return FourCC("eBil"); }
    void PrepareRow(std::int16_t, bool, QLRAnalysisRow&) override {}
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace&, bool) override { return nullptr; }
};

class UserAnalysisModuleTest : public ThreeComptesTest<> {
protected:
    static CPArray_T<std::int16_t> Ids(std::initializer_list<std::int16_t> ids) {
        CPArray_T<std::int16_t> array{5};
        for (std::int16_t id : ids)
            array.AddItem(id);
        return array;
    }
};

// The group and each account number their records separately, so the test adds "Location" to both
// sets and works with two ids. The merge is asked with the group's id, while the operation carries
// the account's id and must end on the account's own id for the kept name.
TEST_F(UserAnalysisModuleTest, AMergeMovesTheOperationsOfTheOpenAccountsToTheKeptRecord) {
    struct Case {
        bool categories;
        const char* kept;
        const char* prompt;
    };
    const Case cases[] = {
        {true, "Loyer", "Regrouper avec quelle cat\xC3\xA9gorie ?"},
        {false, "Bureau", "Regrouper avec quelle affectation ?"},
    };
    for (const Case& c : cases) {
        CPResourceSet* groupSet = c.categories ? group->GetCategoriesSet() : group->GetAffectationsSet();
        CPResourceSet* compteSet = c.categories ? a->GetCategoriesSet() : a->GetAffectationsSet();
        const std::int16_t merged = c.categories ? AddNamed<Categorie>(groupSet, "Location", Categorie(1))
                                                 : AddNamed<Affectation>(groupSet, "Location");
        const std::int16_t compteMerged = c.categories ? AddNamed<Categorie>(compteSet, "Location", Categorie(1))
                                                       : AddNamed<Affectation>(compteSet, "Location");
        // The operation is made without a category, then the one field under test receives the
        // account's id for "Location".
        Operation operation = Made(*a, -70.0, "");
        (c.categories ? operation.categorie : operation.affectation) = static_cast<std::uint16_t>(compteMerged);
        std::uint32_t position = 0;
        a->AddOperation(operation, position, false);

        BareAnalysis analysis(*group, false);
        // The answer is queued first because the merge asks for the record to keep while
        // ActOnRecords runs. What is queued is the group's id of the kept record.
        prompts.ExpectRecordChoice(c.prompt, IdOf(groupSet, c.kept));
        analysis.ActOnRecords(QLRRecordAction::kMerge, *groupSet, c.categories, Ids({merged}));

        EXPECT_FALSE(groupSet->Exists(merged)) << c.kept;
        // The local copy still holds the merged id, so the operation is read again from the
        // account, at the position that AddOperation filled in.
        a->GetOperation(position, operation);
        const std::uint16_t now = c.categories ? operation.categorie : operation.affectation;
        EXPECT_EQ(now, static_cast<std::uint16_t>(IdOf(compteSet, c.kept))) << c.kept;
    }
}

TEST_F(UserAnalysisModuleTest, ARenameOntoItsOwnNameAsksAboutTheJoinAndChangesNothing) {
    CPResourceSet* categories = group->GetCategoriesSet();
    const std::int16_t loyer = GroupCategorie("Loyer");
    BareAnalysis analysis(*group, false);
    const std::string join = "Attention, la cat\xC3\xA9gorie existe d\xC3\xA9j\xC3\xA0, regrouper les deux "
                             "cat\xC3\xA9gories ensemble ?";
    // The alert is answered with its first button, then its second. In both cases "Loyer" must
    // still exist under the same id: joining a record to itself must not delete it.
    for (const int button : {1, 2}) {
        prompts.ExpectText("Nouveau nom pour la cat\xC3\xA9gorie ?", "Loyer").ExpectAlert(join, button);
        analysis.ActOnRecords(QLRRecordAction::kRename, *categories, true, Ids({loyer}));
        EXPECT_EQ(GroupCategorie("Loyer"), loyer);
    }
    // An empty answer stops before any question.
    prompts.ExpectText(std::nullopt, "");
    analysis.ActOnRecords(QLRRecordAction::kRename, *categories, true, Ids({loyer}));
    // "Habitation" is free, so no question about a join is expected. The record keeps its id and
    // changes its name alone, which is why looking up the new name gives the old id.
    prompts.ExpectText(std::nullopt, "Habitation");
    analysis.ActOnRecords(QLRRecordAction::kRename, *categories, true, Ids({loyer}));
    EXPECT_EQ(GroupCategorie("Habitation"), loyer);
    EXPECT_NE(CompteCategorie(*a, "Habitation"), 0) << "the open account follows";
}

TEST_F(UserAnalysisModuleTest, OnlyARegisteredAnalysisWritesItsSettingsBackWithItsPeriod) {
    // The stored record starts with mode 1 and the whole of 2024. The analysis changes both, to
    // mode 3 and to the next period; the record keeps 1 and 2024 when the analysis is not
    // registered, and takes 3 and 2025 when it is.
    for (const bool registered : {false, true}) {
        QLRCompteBilanPrefs stored;
        stored.displayMode = 1;
        stored.period.begin = MakeCPDate(1, 1, 2024);
        stored.period.end = MakeCPDate(31, 12, 2024);
        group->SetBilanPrefs(stored, 0);
        {
            // The inner block ends the analysis before the record is read back, so that a write
            // made on destruction is seen too.
            BareAnalysis analysis(*group, registered);
            analysis.SetDisplayMode(3);
            // The period runs from 1 January to 31 December 2024, and one step forward moves it by
            // its own length, so its start month falls in 2025.
            analysis.ProcessCommand(qlr_period_command::kNext);
            // It starts at 1 so that the 0 expected below must have been written by the call.
            OSType devise = 1;
            EXPECT_TRUE(analysis.GetFiguresDevise(devise));
            EXPECT_EQ(devise, 0u) << "counted in the main currency";
            EXPECT_EQ(analysis.GetDevise(), 0u);
        }
        QLRCompteBilanPrefs now;
        group->GetBilanPrefs(now, 0);
        EXPECT_EQ(now.displayMode, registered ? 3 : 1);
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        CPMonthPeriod(now.period.begin, now.period.end).GetStartMonth(month, year);
        EXPECT_EQ(year, registered ? 2025 : 2024);
    }
}

}  // namespace
