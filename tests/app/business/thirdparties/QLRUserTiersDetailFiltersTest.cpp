// The details behind a third party's figures across the group's accounts: one third party matched
// by name in each account (case and accents aside, renames followed), the third parties of a kind,
// and the group's reports with their statuses, columns and descriptions.

#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "tests/app/business/thirdparties/TiersTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_tiers;
using testing_pstring::Bytes;
using testing_pstring::P;

class TiersDetailFiltersTest : public TiersTest {
protected:
    // Dupont in A and (in dollars) in B, an entry C does not have, Martin, and no third party.
    void AddOperations() {
        // Most amounts differ, so a list of amounts is enough to tell which operations were kept.
        // Both Dupont operations read -100.00, though: B's -50.00 in dollars counts double in the
        // main currency. The -1.00 without a third party must not appear in any list.
        AddFor(*a, -100.0, CompteTiers(*a, kDupont));
        AddFor(*b, -50.0, CompteTiers(*b, kDupontB), 0);
        AddFor(*c, -7.0, 99);
        AddFor(*a, -3.0, CompteTiers(*a, "Martin"), 2);
        AddFor(*c, -9.0, CompteTiers(*c, "Bois SA"));
        AddFor(*a, -1.0, 0);
    }
    std::string GroupName() const {
        Str255 name{};
        // Read from the group at run time, so the expected descriptions do not depend on how the
        // fixture names its file.
        group->GetFileName(name);
        return Bytes(name);
    }
};

TEST_F(TiersDetailFiltersTest, OneThirdPartyCountsEverySpellingAndRefusesAnUnknownEntry) {
    AddOperations();
    QLRUserTiersTiersDetailFilter filter(*group, QLRTiersDetailOptions(), dupont);
    EXPECT_EQ(filter.GetKind(), qlr_tiers_detail::kTiers);
    // One operation from A and one from B, whose entry has its own spelling. C's -7.00 is left
    // out, as its entry 99 has no name to match.
    EXPECT_EQ(Listed(filter), "-100.00 -100.00");
    // Added while the filter is open, under C's own spelling of Dupont. The next listing has to
    // pick up both the new entry and its operation.
    AddFor(*c, -2.0, AddCompteTiers(*c, kDupontC));
    EXPECT_EQ(Listed(filter), "-100.00 -100.00 -2.00");

    // Any third party: every operation that has one, whatever the account's list says.
    QLRUserTiersTiersDetailFilter any(*group, QLRTiersDetailOptions(), 0);
    // Third party 0 stands for any: -7.00 now counts although entry 99 is not in C's list, and
    // only the -1.00 without an entry stays out. Amounts are listed from the lowest up, not in the
    // order they were added.
    EXPECT_EQ(Listed(any), "-100.00 -100.00 -9.00 -7.00 -3.00 -2.00");

    QLRTiersDetailOptions planned;
    planned.mask = qlr_tiers_detail::kPlanned;
    QLRUserTiersTiersMonthDetailFilter may(*group, planned, dupont, kMay, k2024);
    // This is B's operation, the one added with status 0. A's has the default status, which is not
    // planned, so a single -100.00 remains.
    EXPECT_EQ(Listed(may), "-100.00");
    QLRUserTiersTiersMonthDetailFilter june(*group, QLRTiersDetailOptions(), dupont, 6, k2024);
    // Everything was added in May 2024, so the same third party has nothing in June.
    EXPECT_EQ(Listed(june), "");
}

TEST_F(TiersDetailFiltersTest, ARenamedClientDropsTheAccountsStillUsingTheOldName) {
    AddOperations();
    QLRUserTiersTiersMonthsDetailFilter filter(*group, QLRTiersDetailOptions(), dupont, 1, k2024, 12, k2024);
    CPPString description;
    filter.AppendDescription(description);
    EXPECT_EQ(Bytes(description.GetPtr()), kDupont);

    // Only the group's record is renamed here; the entries in the accounts keep the old name. The
    // filter reads the name afresh and compares it with theirs, so A and B stop matching until an
    // account has an entry under the new one.
    group->GetTiersSet()->SetName(dupont, P("Dupont SARL").GetPtr());
    EXPECT_EQ(Bytes(filter.GetTiersName().GetPtr()), "Dupont SARL");
    EXPECT_EQ(Listed(filter), "");
    // Written in lower case on purpose: "dupont sarl" must match the group's "Dupont SARL".
    AddCompteTiers(*c, "dupont sarl");
    AddFor(*c, -4.0, CompteTiers(*c, "dupont sarl"));
    EXPECT_EQ(Listed(filter), "-4.00");

    // A record gone leaves an empty name, which no entry matches.
    group->GetTiersSet()->RemoveResource(dupont, group->GetTiersSet()->IndexOf(dupont));
    EXPECT_EQ(filter.GetTiersName().Length(), 0);
    EXPECT_EQ(Listed(filter), "");
}

TEST_F(TiersDetailFiltersTest, TheKindCriterionListsTheKindsThirdPartiesAndNamesTheKind) {
    AddOperations();
    struct Case {
        std::uint8_t kind;
        const char* listed;
        const char* description;
    };
    const Case cases[] = {
        {qlr_tiers_kind::kClient, "-100.00 -100.00 -3.00", "Clients, x"},
        {qlr_tiers_kind::kFournisseur, "-9.00", "Fournisseurs, x"},
        {qlr_tiers_kind::kEmploye, "", "Employ\x8Es, x"},
        {qlr_tiers_kind::kAssocie, "", "Associ\x8Es, x"},
        {qlr_tiers_kind::kAll, "-100.00 -100.00 -9.00 -3.00", "x"},
    };
    // For clients the list holds Dupont's two operations and Martin's -3.00, for suppliers Bois
    // SA's -9.00. kAll takes the four together but leaves out C's -7.00, unlike third party 0
    // above: an entry without a name belongs to no third party of the group.
    for (const Case& c : cases) {
        QLRUserTiersAllTiersMonthDetailFilter filter(*group, QLRTiersDetailOptions(), c.kind, kMay, k2024);
        EXPECT_EQ(Listed(filter), c.listed) << int(c.kind);
        // Starting from "x" shows where the kind goes: in front, with a comma between, giving
        // "Clients, x". kAll adds nothing and leaves "x" as it was.
        CPPString text = P("x");
        filter.AppendDescription(text);
        EXPECT_EQ(Bytes(text.GetPtr()), c.description) << int(c.kind);
    }
    // With no text to join, the name stands alone and no comma is added.
    CPPString empty;
    QLRUserTypeOfTiersFilterAddOn(*group, qlr_tiers_kind::kAutre).AppendDescription(empty);
    EXPECT_EQ(Bytes(empty.GetPtr()), "Autres tiers");

    // A client turned supplier leaves the open criterion at once.
    QLRUserTiersAllTiersMonthsDetailFilter clients(*group, QLRTiersDetailOptions(), qlr_tiers_kind::kClient, 1,
                                                   k2024, 12, k2024);
    // Martin's -3.00 goes and Dupont's two operations remain.
    SetKind(martin, qlr_tiers_kind::kFournisseur);
    EXPECT_EQ(Listed(clients), "-100.00 -100.00");
}

TEST_F(TiersDetailFiltersTest, ReportsFixTheirStatusesColumnsAndDescriptions) {
    AddOperations();
    const std::string name = GroupName();
    using namespace qlr_tiers_detail;

    QLRUserEncoursClientsDetailFilter encours(*group, kReportsModule);
    // Just one of Dupont's two operations is listed, and Martin's reconciled -3.00 is not. The
    // Cloture filter below takes all three, and it also has split lines where this one has none.
    EXPECT_EQ(Listed(encours), "-100.00");
    EXPECT_EQ(encours.GetKind(), kEncoursClients);
    EXPECT_EQ(encours.GetShownColumn(), kTiersColumn);
    EXPECT_EQ(encours.GetSortColumn(), kDateColumn);
    EXPECT_FALSE(encours.HasSplitLines());

    QLRUserEncoursClientsClotureDetailFilter cloture(*group, kReportsModule);
    EXPECT_EQ(Listed(cloture), "-100.00 -100.00 -3.00");
    EXPECT_TRUE(cloture.HasSplitLines());

    QLRUserCompteClientDetailFilter compte(*group, kReportsModule, dupont, false);
    EXPECT_EQ(Listed(compte), "-100.00 -100.00");
    EXPECT_EQ(compte.GetKind(), kCompteClient);
    // Every row belongs to the same third party, so its column is hidden. The reports over all
    // clients do the opposite and show it, since their rows come from several.
    EXPECT_EQ(compte.GetHiddenColumn(), kTiersColumn);
    EXPECT_EQ(compte.GetShownColumn(), 0);
    EXPECT_EQ(compte.GetStatusMask(), kAllStatuses);

    QLRUserEncoursFournisseursDetailFilter fournisseurs(*group, kReportsModule);
    // Bois SA's only operation has the default status, which this report leaves out and the
    // Cloture one counts.
    EXPECT_EQ(Listed(fournisseurs), "");
    QLRUserEncoursFournisseursClotureDetailFilter fournisseursCloture(*group, kReportsModule);
    EXPECT_EQ(Listed(fournisseursCloture), "-9.00");

    struct Case {
        std::unique_ptr<QLRDetailFilter> filter;
        std::int16_t kind;
        std::string description;
    };
    // A plain array can be filled in place with move-only unique_ptr members; a vector's
    // initializer list would have to copy them. Id 999 has no record, so its name is empty and the
    // description ends in "(Compte client )" with the blank left in.
    Case cases[] = {
        {std::make_unique<QLRUserCompteCourantDetailFilter>(*group, kReportsModule, paul), kCompteCourant,
         name + " (Compte courant Paul)"},
        {std::make_unique<QLRUserCompteClientDetailFilter>(*group, kReportsModule, dupont, true), kCompteClient,
         name + " (Compte client " + kDupont + ")"},
        {std::make_unique<QLRUserCompteFournisseurDetailFilter>(*group, kReportsModule, bois, true),
         kCompteFournisseur, name + " (Compte fournisseur Bois SA)"},
        {std::make_unique<QLRUserCompteClientDetailFilter>(*group, kReportsModule, 999, true), kCompteClient,
         name + " (Compte client )"},
        {std::make_unique<QLRUserEncoursClientsDetailFilter>(*group, kReportsModule), kEncoursClients,
         name + " (Encours clients)"},
        {std::make_unique<QLRUserEncoursFournisseursDetailFilter>(*group, kReportsModule), kEncoursFournisseurs,
         name + " (Encours fournisseurs)"},
    };
    for (Case& c : cases) {
        Str255 text{};
        c.filter->GetDescription(text);
        EXPECT_EQ(Bytes(text), c.description);
        EXPECT_EQ(c.filter->GetKind(), c.kind);
        EXPECT_EQ(c.filter->GetSortColumn(), kDateColumn);
    }

    // The function hands over a raw pointer, which the test takes into a unique_ptr so that the
    // filter is deleted at the end.
    std::unique_ptr<QLRDetailFilter> row(NewUserTiersDetail(*group, dupont));
    EXPECT_TRUE(row->GetShowBalance());
    EXPECT_EQ(Listed(*row), "-100.00 -100.00");
}

}  // namespace
