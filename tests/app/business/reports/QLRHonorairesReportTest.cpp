// The fees paid: the reconciled payments to the suppliers whose fees box is ticked, by supplier
// under its header, and a supplier too long for a page going on over the next.

#include "app/business/reports/QLRHonorairesReport.h"

#include "app/business/reports/QLRTotalsReports.h"
#include "tests/app/business/reports/ReportsTesting.h"

#include <gtest/gtest.h>

using namespace testing_reports;

namespace {

// Supplier and Pay fill the group and its pro account, a report is built over a period, and Labels
// gives back the listed payments in order. The tests that call Labels draw the report first, and
// read its items after that.
class HonorairesReportTest : public ReportsTest {
protected:
    // A supplier of the group and the account, with its billing address.
    std::uint16_t Supplier(const std::string& name, bool honoraires, const std::string& societe = "",
                           const std::string& prenom = "", const std::string& nom = "", std::uint8_t type = 2) {
        UserTiers record{};
        record.type = type;
        record.honoraires = honoraires ? 1 : 0;
        preference_testing::SetText(record.facturation.societe, societe);
        preference_testing::SetText(record.facturation.prenom, prenom);
        preference_testing::SetText(record.facturation.nom, nom);
        // The supplier goes into the group's set and the account's under the same name. The id
        // returned is the account's, because that is the one an operation of the account carries
        // in tiers.
        AddNamed<UserTiers>(group->GetTiersSet(), name, record);
        return static_cast<std::uint16_t>(AddNamed<UserTiers>(pro->GetTiersSet(), name, record));
    }
    std::uint32_t Pay(const std::string& label, double montant, std::uint16_t tiers, CPDate date, CPDate pointe = 0) {
        // A reconciliation date makes the payment reconciled, status 2; without one it is merely
        // committed, status 1. Money paid out is given as a negative amount.
        Operation operation = Op(label, montant, 0, date, pointe != 0 ? 2 : 1, pointe);
        operation.tiers = tiers;
        return Add(pro, operation);
    }
    QLRHonorairesReportInfos Year() {
        QLRHonorairesReportInfos infos;
        infos.debut = Day(1, 1);
        infos.fin = Day(31, 12);
        infos.whichComptes = 1;
        return infos;
    }
    std::vector<std::string> Labels(const QLRHonorairesReport& report) {
        std::vector<std::string> labels;
        // Items count from 1. A payment made through a split is labelled with both names, as in
        // "Partagee/Conseil".
        for (std::uint32_t i = 1; i <= report.GetItems().GetCount(); ++i) {
            QLRHonorairesReportItem item;
            report.GetItems().GetItem(i, item);
            labels.push_back(Bytes(ReportLineLabel(*item.compte, item.operation, item.sousOperation)));
        }
        return labels;
    }
};

// Each payment but the split one fails a single condition: not reconciled, an amount received, a
// supplier without the box, or a third party of another type.
TEST_F(HonorairesReportTest, OnlyReconciledPaymentsToTickedSuppliersCount) {
    const std::uint16_t avocat = Supplier("Avocat", true);
    const std::uint16_t imprimeur = Supplier("Imprimeur", false);
    const std::uint16_t client = Supplier("Client", true, "", "", "", 1);
    const std::uint32_t committed = Pay("Engagee", -300, avocat, Day(10, 3));
    Pay("Remboursement", 50, avocat, Day(11, 3), Day(12, 3));
    Pay("Sans case", -80, imprimeur, Day(11, 3), Day(12, 3));
    Pay("Client", -20, client, Day(11, 3), Day(12, 3));
    // The operation itself has no supplier; its splits have. Of the 150, only the 100 that goes to
    // the ticked supplier may be listed.
    const std::uint32_t split = Pay("Partagee", -150, 0, Day(2, 2), Day(4, 2));
    SousOperation part = testing_account::MakeSplit("Conseil", -100);
    part.tiers = avocat;
    Split(pro, split, part);
    SousOperation other = testing_account::MakeSplit("Impression", -50);
    other.tiers = imprimeur;
    Split(pro, split, other);

    QLRHonorairesReport report(group, Year(), nullptr);
    DrawAll(report, Rect{0, 0, 800, 560});
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"Partagee/Conseil"}));

    // Once reconciled, listed under its reconciliation date.
    Operation operation;
    pro->GetOperation(committed, operation);
    // The status and the date are set together, since the report lists by the reconciliation date:
    // 5 April here, although the payment is of 10 March.
    operation.status = 2;
    operation.datePointe = Day(5, 4);
    pro->ChangeOperation(committed, operation);
    // The same report object is drawn again, and the change has to show, so its list cannot be
    // kept from the first drawing. The total becomes -100 - 300 = -400.
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    EXPECT_EQ(Labels(report), (std::vector<std::string>{"Partagee/Conseil", "Engagee"}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "05/04/24"));
    EXPECT_TRUE(Has(pages[0], "-400,00")) << "the supplier's total";
}

// Payments alike but for their account come in the group's order of the accounts, whatever it
// is.
TEST_F(HonorairesReportTest, PaymentsAlikeButForTheirAccountFollowTheGroupsOrder) {
    Pay("Conseil du pro", -300, Supplier("Avocat", true), Day(10, 3), Day(12, 3));
    UserTiers avocat{};
    avocat.type = 2;
    avocat.honoraires = 1;
    Operation payment = Op("Conseil du courant", -300, 0, Day(10, 3), 2, Day(12, 3));
    // The supplier is added to this second account's own set, as an operation refers to its
    // account's ids. Supplier has already put the name in the group.
    payment.tiers = static_cast<std::uint16_t>(AddNamed<UserTiers>(courant->GetTiersSet(), "Avocat", avocat));
    Add(courant, payment);
    for (const bool proFirst : {false, true}) {
        // The order is set before the report is built. Date, amount and supplier are the same for
        // both payments, so nothing else can decide which comes first.
        OrderComptes(proFirst);
        QLRHonorairesReport report(group, Year(), nullptr);
        DrawAll(report, Rect{0, 0, 800, 560});
        EXPECT_EQ(Labels(report), (proFirst ? std::vector<std::string>{"Conseil du pro", "Conseil du courant"}
                                   : std::vector<std::string>{"Conseil du courant", "Conseil du pro"}));
    }
}

TEST_F(HonorairesReportTest, TheHeaderNamesTheSupplierAsItsAddressAllows) {
    struct Case {
        std::string societe, prenom, nom, shown;
    };
    // From the fullest address to the emptiest: the company wins over the person, then first and
    // last name, then the last name alone, and finally the name of the supplier's record.
    const Case cases[] = {
        {"Cabinet Roux", "Anne", "Roux", "Cabinet Roux"},
        {"", "Anne", "Roux", "Anne Roux"},
        {"", "", "Roux", "Roux"},
        {"", "", "", ""},
    };
    std::uint32_t month = 1;
    for (const Case& c : cases) {
        // Each supplier alone in its own month.
        const std::string name = "Fiche Roux" + std::string(month - 1, ' ');
        const std::uint16_t tiers = Supplier(name, true, c.societe, c.prenom, c.nom);
        Pay("Note", -10, tiers, Day(10, month), Day(12, month));
        QLRHonorairesReportInfos infos = Year();
        infos.debut = Day(1, month);
        // The 28th exists in every month, and the payment reconciled on the 12th falls well inside
        // the period.
        infos.fin = Day(28, month);
        QLRHonorairesReport report(group, infos, nullptr);
        const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
        ASSERT_EQ(pages.size(), 1u);
        // Four texts come first on the page, so index 4 is the supplier's header.
        EXPECT_EQ(Texts(pages[0])[4], c.shown.empty() ? name : c.shown);
        ++month;
    }
}

// A page 300 high: the header (33) and 14 lines on the first, the 11 others and the total below
// the second page's header.
TEST_F(HonorairesReportTest, ALongSupplierGoesOnBelowTheNextPagesHeader) {
    const std::uint16_t avocat = Supplier("Avocat", true, "Cabinet Roux");
    // One payment a day, so the dates alone fix the order and show where the page breaks.
    for (int day = 1; day <= 25; ++day)
        Pay("Note " + std::to_string(day), -10, avocat, Day(static_cast<std::uint32_t>(day), 3),
            Day(static_cast<std::uint32_t>(day), 3));
    QLRHonorairesReport report(group, Year(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 300, 560});
    ASSERT_EQ(pages.size(), 2u);
    // The last text is the amount of the fourteenth payment. A total printed here would cover only
    // part of the supplier.
    EXPECT_EQ(Texts(pages[0]).back(), "-10,00") << "no total on the first page";
    const std::vector<std::string> last = Texts(pages[1]);
    // Without a second supplier header, the first text after the four at the top is the date of
    // payment 15. The total still covers all 25 payments, 25 x -10 = -250, not just the 11 on this
    // page.
    EXPECT_EQ(last[4], "15/03/24");
    EXPECT_FALSE(Has(pages[1], "Cabinet Roux")) << "no second header";
    EXPECT_EQ(std::vector<std::string>(last.end() - 2, last.end()), (std::vector<std::string>{"Total", "-250,00"}));
}

TEST_F(HonorairesReportTest, NamesDifferingInCaseAreTwoSuppliers) {
    const std::uint16_t upper = Supplier("Dupont", true);
    const std::uint16_t lower = Supplier("dupont", true);
    Pay("Minuscule", -10, lower, Day(1, 3), Day(1, 3));
    Pay("Majuscule", -20, upper, Day(2, 3), Day(2, 3));
    QLRHonorairesReport report(group, Year(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 800, 560});
    // The expected order is taken from the comparison itself, so the test holds whichever case
    // sorts first. What it requires is that the two names stay apart.
    const bool lowerFirst = ComparePStrings(P("dupont"), P("Dupont")) < 0;
    EXPECT_EQ(Labels(report), lowerFirst ? (std::vector<std::string>{"Minuscule", "Majuscule"})
                                         : (std::vector<std::string>{"Majuscule", "Minuscule"}));
    ASSERT_EQ(pages.size(), 1u);
    // One total is printed per supplier, so two of them show that the payments were not merged
    // under one name.
    int totals = 0;
    for (const std::string& text : Texts(pages[0]))
        totals += text == "Total" ? 1 : 0;
    EXPECT_EQ(totals, 2);
}

TEST_F(HonorairesReportTest, APageOfTheFeesAsDrawn) {
    // Filled by hand because Supplier does not set the account number, the registration numbers or
    // the postal address, which this page needs.
    UserTiers record{};
    record.type = 2;
    record.honoraires = 1;
    preference_testing::SetText(record.noCompte, "401ROU");
    preference_testing::SetText(record.siren, "732829320");
    preference_testing::SetText(record.etablissement, "00074");
    preference_testing::SetText(record.facturation.societe, "Cabinet Roux");
    preference_testing::SetText(record.facturation.adresse1, "12 rue des Lilas");
    preference_testing::SetText(record.facturation.cp, "69003");
    preference_testing::SetText(record.facturation.ville, "Lyon");
    AddNamed<UserTiers>(group->GetTiersSet(), "Roux", record);
    const auto roux = static_cast<std::uint16_t>(AddNamed<UserTiers>(pro->GetTiersSet(), "Roux", record));
    // This one has a person's name and no company, so the page shows both forms of header.
    const std::uint16_t notaire = Supplier("Notaire", true, "", "Paul", "Martin");
    Pay("Honoraires janvier", -600, roux, Day(20, 1), Day(25, 1));
    Pay("Honoraires mars", -450.5, roux, Day(20, 3), Day(22, 3));
    Pay("Acte", -1200, notaire, Day(2, 5), Day(6, 5));
    QLRHonorairesReport report(group, Year(), nullptr);
    const auto pages = DrawAll(report, Rect{0, 0, 842, 595});
    ASSERT_EQ(pages.size(), 1u);
    // The drawing is compared with a stored reference, so an intended change of layout needs that
    // reference renewed as well.
    ExpectGolden(pages[0], "honoraires-page1");
    SavePages(report, Rect{0, 0, 842, 595}, "report-honoraires", 1);
}

}  // namespace
