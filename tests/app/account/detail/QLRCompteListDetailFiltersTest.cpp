// The details of the account's category and allocation lists and of the allocation analysis's
// cells: which operations and split lines each keeps, and the allocation's name as it changes.

#include "app/account/detail/QLRCompteListDetailFilters.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "tests/app/account/detail/DetailTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace testing_account;
using testing_detail::RecordingLines;

// Each test starts from an account with two categories and two allocations, whose ids come from
// the sets. AddOperation puts lines in the account; Filled and Description then ask a filter what
// it makes of them.
class ListDetailFilterTest : public testing_detail::DetailTest {
protected:
    ListDetailFilterTest() {
        compte = New("Courant.cpt");
        loyer = AddNamed(*compte->GetCategoriesSet(), "Loyer");
        courses = AddNamed(*compte->GetCategoriesSet(), "Courses");
        maison = AddAffectation("Maison");
        voiture = AddAffectation("Voiture");
    }

    // The set takes the record as raw bytes with its exact size. Every category made here is an
    // expense, yet the category test expects an income of 1500 under Loyer: the filter goes by the
    // id and not by the type.
    static std::int16_t AddNamed(CPResourceSet& set, const std::string& label) {
        Categorie categorie(Categorie::kExpense);
        CPPString name = testing_pstring::P(label);
        const std::int16_t id = set.GetUniqueID();
        set.Add(id, name.GetPtr(), &categorie, sizeof categorie);
        return id;
    }
    std::int16_t AddAffectation(const std::string& label) {
        CPResourceSet& set = *compte->GetAffectationsSet();
        Affectation record;
        CPPString name = testing_pstring::P(label);
        const std::int16_t id = set.GetUniqueID();
        set.Add(id, name.GetPtr(), &record, sizeof record);
        return id;
    }

    // An operation of May 2024 with its category and allocation, and split lines of their own.
    struct Part {
        double montant;
        std::int16_t categorie;
        std::int16_t affectation;
    };
    // Split lines are taken out of the operation's amount: -50 with a split of -30 leaves the
    // operation -20. Category and allocation are independent of each other, and 0 in either means
    // none.
    void AddOperation(const std::string& label, double montant, std::int16_t categorie, std::int16_t affectation,
                      std::initializer_list<Part> splits = {}, double tva = 0.0) {
        Operation operation = MakeOperation(label, montant);
        operation.categorie = static_cast<std::uint16_t>(categorie);
        operation.affectation = static_cast<std::uint16_t>(affectation);
        operation.montantTva = tva;
        // The month is a field apart from the date, and a split line has its own. Both get 5, so
        // that the operation and its parts agree on the month.
        operation.mois = 5;
        std::uint32_t position = 0;
        // AddOperation writes the operation's place in position, which each split line below needs
        // to find its parent.
        compte->AddOperation(operation, position, false);
        for (const Part& part : splits) {
            SousOperation split = MakeSplit(label + " part", part.montant);
            split.categorie = static_cast<std::uint16_t>(part.categorie);
            split.affectation = static_cast<std::uint16_t>(part.affectation);
            split.mois = 5;
            std::uint32_t at = 0;
            compte->AddSousOperation(position, split, at);
        }
    }

    // The recorder lives for this one call, so the result starts from an empty log whatever the
    // filter was asked before.
    static std::string Filled(QLRDetailFilter& filter) {
        RecordingLines lines(&filter);
        lines.Fill();
        return lines.Calls();
    }
    static std::string Description(QLRDetailFilter& filter) {
        Str255 text;
        filter.GetDescription(text);
        return testing_pstring::Bytes(text);
    }

    std::unique_ptr<QLR3Compte> compte;
    std::int16_t loyer = 0;
    std::int16_t courses = 0;
    std::int16_t maison = 0;
    std::int16_t voiture = 0;
};

TEST_F(ListDetailFilterTest, ACategoryListsItsOperationsRemaindersAndItsSplitLines) {
    // The remainder of -60 is the rent's; the split lines of the second carry the rent alone.
    AddOperation("Bail", -100.0, loyer, 0, {{-40.0, courses, 0}});
    // The two splits use up the whole -100, so no part of the operation itself is listed, and of
    // the splits only the -30 of Loyer.
    AddOperation("Ventile", -100.0, 0, 0, {{-30.0, loyer, 0}, {-70.0, courses, 0}});
    AddOperation("Salaire", 1500.0, loyer, 0);
    QLRCompteCategorieDetailFilter rent(*compte, loyer);
    EXPECT_EQ(Filled(rent), "3:-60.00 5:-30.00 3:1500.00") << "both sides, the split lines one by one";
    EXPECT_EQ(rent.GetKind(), 16);
    EXPECT_EQ(rent.GetSortColumn(), 2);
    EXPECT_EQ(rent.GetStatusMask(), 7);
    EXPECT_EQ(rent.GetBasis(), 2);
    EXPECT_FALSE(rent.IsVatApart());
    EXPECT_EQ(Description(rent).substr(Description(rent).size() - 5), "Loyer");

    // A category that exists but that no line carries gives an empty detail.
    const std::int16_t unused = AddNamed(*compte->GetCategoriesSet(), "Vacances");
    QLRCompteCategorieDetailFilter empty(*compte, unused);
    EXPECT_EQ(Filled(empty), "");
}

TEST_F(ListDetailFilterTest, EachAllocationFilterKeepsItsLines) {
    AddOperation("Sans", -10.0, 0, 0);
    AddOperation("Toit", -20.0, 0, maison);
    AddOperation("Garage", -50.0, 0, voiture, {{-30.0, 0, maison}});
    // Toit gives Maison -20. Garage gives Voiture its remainder, -50 + 30 = -20, and gives Maison
    // the split of -30. The two lines of -20 in the month cases are therefore two operations and
    // not one listed twice. make builds a filter only when its turn comes, and the loop's
    // unique_ptr deletes it.
    struct Case {
        const char* name;
        std::function<QLRDetailFilter*()> make;
        const char* lines;
    } cases[] = {
        {"one allocation", [&] { return new QLRCompteAffectationDetailFilter(*compte, false, 7, 2, 2, maison); },
         "3:-20.00 5:-30.00"},
        {"what has none", [&] { return new QLRCompteAffectationDetailFilter(*compte, false, 7, 2, 2, 0); },
         "3:-10.00"},
        {"a month, every allocation",
         [&] { return new QLRCompteAffectationsMonthDetailFilter(*compte, false, 7, 2, 2, 5, 2024); },
         "3:-10.00 3:-20.00 3:-20.00 5:-30.00"},
        {"another month", [&] { return new QLRCompteAffectationsMonthDetailFilter(*compte, false, 7, 2, 2, 6, 2024); },
         ""},
        {"months, every allocation",
         [&] { return new QLRCompteAffectationsMonthsDetailFilter(*compte, false, 7, 2, 2, 1, 2024, 5, 2024); },
         "3:-10.00 3:-20.00 3:-20.00 5:-30.00"},
        {"a month, one allocation",
         [&] {
             // A split line goes by its own allocation and not by its operation's: Voiture gets
             // the -20 left of Garage, while the -30 stays out although its parent is Voiture's.
             return new QLRCompteAffectationsAffectationMonthDetailFilter(*compte, false, 7, 2, 2, voiture, 5, 2024);
         },
         "3:-20.00"},
        {"months, what has none",
         [&] {
             // Both ends belong to the range, so May to December 2024 still takes an operation of
             // May. Allocation 0 selects what has none; it does not stand for every allocation.
             return new QLRCompteAffectationsAffectationMonthsDetailFilter(*compte, false, 7, 2, 2, 0, 5, 2024, 12,
                                                                           2024);
         },
         "3:-10.00"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLRDetailFilter> filter(c.make());
        EXPECT_EQ(Filled(*filter), c.lines) << c.name;
    }
}

TEST_F(ListDetailFilterTest, KindsAndTheListsSortOrder) {
    QLRCompteAffectationDetailFilter list(*compte, false, 7, 2, 2, maison);
    EXPECT_EQ(list.GetKind(), 15);
    EXPECT_EQ(list.GetSortColumn(), 2);
    // The arguments differ from those of the filter above, so the checks show that they are kept
    // as given: VAT apart, and mask 4, the single bit of status 2.
    QLRCompteAffectationsMonthDetailFilter cell(*compte, true, 4, 2, 0, 5, 2024);
    EXPECT_EQ(cell.GetKind(), 10);
    EXPECT_TRUE(cell.IsVatApart());
    EXPECT_EQ(cell.GetStatusMask(), 4);
    EXPECT_EQ(Description(cell).find("Maison"), std::string::npos) << "every allocation names none";
}

TEST_F(ListDetailFilterTest, TheAllocationsNameFollowsItsRecord) {
    // The filter is built once and asked three times. A name copied at construction and left alone
    // would pass the first check and fail after the rename.
    QLRCompteAffectationDetailFilter filter(*compte, false, 7, 2, 2, maison);
    EXPECT_NE(Description(filter).find("Maison"), std::string::npos);
    CPPString bail = testing_pstring::P("Residence");
    compte->RenameAffectation(maison, bail.GetPtr());
    EXPECT_NE(Description(filter).find("Residence"), std::string::npos) << Description(filter);
    EXPECT_EQ(Description(filter).find("Maison"), std::string::npos);
    // The id in the filter now names no record, and the description must cope with that.
    compte->GetAffectationsSet()->Remove(maison);
    EXPECT_EQ(Description(filter).find("Residence"), std::string::npos) << "a deleted allocation leaves no name";
}

}  // namespace
