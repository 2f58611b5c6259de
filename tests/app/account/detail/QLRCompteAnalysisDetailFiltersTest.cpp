// The details of the business-case, third-party and VAT-rate lists: the field each tests on
// operations and split lines, their fixed settings, and a description that follows the record.

#include "app/account/detail/QLRCompteAnalysisDetailFilters.h"

#include "tests/app/account/detail/DetailTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only the description test uses the compte made here; the test over the families opens an account
// of its own for each of them.
class ListDetailTest : public testing_modules::ModuleTest {
protected:
    ListDetailTest() { compte = New("Courant"); }

    static std::int16_t AddRecord(CPResourceSet& set, const std::string& name) {
        // A zeroed record will do, as these tests look at its id and name alone. The buffer has
        // the set's fixed size but at least 8 bytes, so a set that reports 0 still gets a record
        // that is not empty.
        std::vector<std::uint8_t> record(std::max<std::uint32_t>(set.GetFixedDataSize(), 8), 0);
        const std::int16_t id = set.GetUniqueID();
        set.Add(id, CPPString::FromCString(name.c_str()).GetPtr(), record.data(),
                static_cast<std::uint32_t>(record.size()));
        return id;
    }

    std::unique_ptr<QLR3Compte> compte;
};

// One row per list: how to reach its record set, how to put a record's id in an operation and in a
// split line, how to build its filter, and the kind that filter must report. make returns a new
// filter that the caller has to delete. Another list needs only another row to be covered by the
// first test.
struct Family {
    const char* name;
    CPResourceSet* (QLRCompte::*set)();
    std::function<void(Operation&, std::uint16_t)> setOperation;
    std::function<void(SousOperation&, std::uint16_t)> setSplit;
    std::function<QLRDetailFilter*(QLRCompte&, std::int16_t)> make;
    std::int16_t kind;
};

const Family kFamilies[] = {
    {"affaire", &QLRCompte::GetAffairesSet, [](Operation& o, std::uint16_t id) { o.affaire = id; },
     [](SousOperation& s, std::uint16_t id) { s.affaire = id; },
     [](QLRCompte& c, std::int16_t id) -> QLRDetailFilter* { return new QLRCompteAffaireDetailFilter(c, id); }, 40},
    {"tiers", &QLRCompte::GetTiersSet, [](Operation& o, std::uint16_t id) { o.tiers = id; },
     [](SousOperation& s, std::uint16_t id) { s.tiers = id; },
     [](QLRCompte& c, std::int16_t id) -> QLRDetailFilter* { return new QLRCompteTiersDetailFilter(c, id); }, 42},
    {"tva", &QLRCompte::GetTauxTVASet, [](Operation& o, std::uint16_t id) { o.tva = id; },
     [](SousOperation& s, std::uint16_t id) { s.tva = id; },
     [](QLRCompte& c, std::int16_t id) -> QLRDetailFilter* { return new QLRCompteTauxTVADetailFilter(c, id); }, 41},
};

// An operation of the record whose split lines carry another record and the record, then one
// without any: each family's detail takes only what carries its record's id.
TEST_F(ListDetailTest, ARowsDetailTakesTheLinesThatCarryItsRecord) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        // A fresh account for each family keeps the lines of one pass out of the next.
        auto own = New(std::string("Compte ") + family.name);
        CPResourceSet& set = *((*own).*family.set)();
        const std::int16_t chosen = AddRecord(set, "Dupont");
        const std::int16_t other = AddRecord(set, "Martin");
        Operation withSplits = testing_account::MakeOperation("Achats", -100.0, 1);
        family.setOperation(withSplits, static_cast<std::uint16_t>(other));
        std::uint32_t position = 0;
        own->AddOperation(withSplits, position, false);
        SousOperation first = testing_account::MakeSplit("Part une", -30.0);
        family.setSplit(first, static_cast<std::uint16_t>(chosen));
        // -30 and -70 use up the whole -100, so the operation has no part left of its own and the
        // split lines alone decide what is listed.
        SousOperation second = testing_account::MakeSplit("Part deux", -70.0);
        family.setSplit(second, static_cast<std::uint16_t>(other));
        std::uint32_t splitAt = 0;
        // position still names the split operation here. The split lines have to go in before the
        // next AddOperation writes another place into it.
        own->AddSousOperation(position, first, splitAt);
        own->AddSousOperation(position, second, splitAt);
        Operation plain = testing_account::MakeOperation("Loyer", -500.0, 2);
        family.setOperation(plain, static_cast<std::uint16_t>(chosen));
        own->AddOperation(plain, position, false);
        Operation none = testing_account::MakeOperation("Divers", -7.0, 0);
        own->AddOperation(none, position, false);

        std::unique_ptr<QLRDetailFilter> filter(family.make(*own, chosen));
        EXPECT_EQ(filter->GetKind(), family.kind);
        // 7 is 1 + 2 + 4, one bit for each of the statuses 0, 1 and 2, so no operation is left out
        // for its status.
        EXPECT_EQ(filter->GetStatusMask(), 7);
        EXPECT_EQ(filter->GetSide(), 2);
        EXPECT_EQ(filter->GetBasis(), 2);
        EXPECT_FALSE(filter->IsVatApart());
        EXPECT_TRUE(filter->HasSplitLines());
        EXPECT_EQ(filter->GetSortColumn(), 2);
        testing_detail::RecordingLines lines(filter.get());
        lines.Fill();
        const std::string chosenLines = lines.Calls();
        // The amounts searched for cannot be mistaken for one another: -70.00 does not contain
        // -7.00, and the mark of a removed line stands before its kind, not before its amount.
        EXPECT_NE(chosenLines.find("-30.00"), std::string::npos) << chosenLines;
        EXPECT_NE(chosenLines.find("-500.00"), std::string::npos) << chosenLines;
        EXPECT_EQ(chosenLines.find("-70.00"), std::string::npos) << chosenLines;
        EXPECT_EQ(chosenLines.find("-7.00"), std::string::npos) << chosenLines;

        // Id 0 keeps only what carries none.
        std::unique_ptr<QLRDetailFilter> without(family.make(*own, 0));
        testing_detail::RecordingLines noneLines(without.get());
        noneLines.Fill();
        // Divers never got an id, while the other operations and both split lines carry one of the
        // two records, so -7 alone is left.
        EXPECT_EQ(noneLines.Calls(), "3:-7.00");
    }
}

TEST_F(ListDetailTest, TheDescriptionFollowsTheRecordUntilItGoes) {
    CPResourceSet& affaires = *compte->GetAffairesSet();
    const std::int16_t id = AddRecord(affaires, "Chantier Dupont");
    QLRCompteAffaireDetailFilter filter(*compte, id);
    // Asks the filter anew at each call, so each check sees the name as it stands at that moment.
    const auto description = [&filter] {
        Str255 text{};
        filter.GetDescription(text);
        return testing_pstring::Bytes(text);
    };
    EXPECT_NE(description().find("Chantier Dupont"), std::string::npos) << description();
    affaires.SetName(id, CPPString::FromCString("Chantier Martin").GetPtr());
    EXPECT_NE(description().find("Chantier Martin"), std::string::npos) << description();
    affaires.Remove(id);
    // Both names began with Chantier, so this one search shows that neither the first nor the
    // renamed text lingers.
    EXPECT_EQ(description().find("Chantier"), std::string::npos) << description();
    EXPECT_EQ(filter.GetRecordID(), id) << "it still selects by the id";
}

}  // namespace
