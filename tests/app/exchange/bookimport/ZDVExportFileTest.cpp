// The books export reader: what each code's line becomes, the signs and marks of operations, the
// account references and transfers, the cuts of long fields, short lines, and the detector.

#include "app/exchange/bookimport/ZDVExportFile.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/app/exchange/bookimport/ZDVExportTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_zdv::kPrive;
using testing_zdv::Line;
using testing_zdv::LineWith;


// Checks the reader of books exports on small exports built in memory, one record per line with
// TAB between fields. Most tests pass such bytes through Read, which fills one set of lists
// (accounts, categories, third parties, VAT rates, operations, recurring operations, fixed
// assets), and compare these with what the line's code and fields should give. The order of lines
// matters: an operation finds its account among the account lines read before it, and the private
// account closes the list. The last test runs the detector on files in a temporary folder instead.
std::string Compte(const std::string& name) {
    return LineWith("C", {{3, "Financiers"}, {4, name}, {6, "512000"}, {7, "100"}});
}

class ZDVExportFileTest : public testing_locale::ParisTest {
protected:
    // Runs the whole reader over the bytes as if they were the file. The length goes with the
    // pointer, so an empty string is simply an empty export.
    ZDVLists Read(const std::string& bytes) {
        CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
        ZDVLists lists;
        ReadZDVRecords(stream, lists);
        return lists;
    }
};

std::vector<std::string> AccountNames(const std::deque<ZDVCompte>& comptes) {
    std::vector<std::string> names;
    for (const ZDVCompte& compte : comptes)
        names.push_back(Bytes(compte.nom));
    return names;
}

// Holds for an empty file and for one with just a head line too: code that takes the last account
// as the private one needs no check for an empty list. Its opening balance is zero because no line
// gives it one.
TEST_F(ZDVExportFileTest, TheAccountListAlwaysEndsWithThePrivateAccount) {
    for (const std::string& file : {std::string(), Line({"#Nom", "Soci\x8E" "t\x8E"}),
                                    Compte("Banque") + Compte("Caisse")}) {
        const ZDVLists lists = Read(file);
        ASSERT_FALSE(lists.comptes.empty());
        EXPECT_EQ(Bytes(lists.comptes.back().nom), kPrive);
        EXPECT_EQ(lists.comptes.back().soldeInitial, 0.0);
    }
    EXPECT_EQ(AccountNames(Read(Compte("Banque") + Compte("Caisse")).comptes),
              (std::vector<std::string>{"Banque", "Caisse", kPrive}));
}

// One account line with every bank field filled. The balance "-1 234,56" has a space between
// thousands and a decimal comma and must read as -1234.56. The 40-byte bank name is cut to 31
// bytes, while the codes stay text so that "00123" keeps its zeros.
TEST_F(ZDVExportFileTest, AnAccountLineKeepsItsBalanceAndCutBankDetails) {
    const std::string bank40(40, 'B');
    const std::string line = LineWith("C", {{3, "Financiers"},
                                            {4, "Banque"},
                                            {6, "512000"},
                                            {7, "-1 234,56"},
                                            {17, bank40},
                                            {18, "30004"},
                                            {19, "00123"},
                                            {20, "00012345678"},
                                            {21, "42"}});
    const ZDVLists lists = Read(line);
    // The line's own account plus the private one added at the end.
    ASSERT_EQ(lists.comptes.size(), 2u);
    const ZDVCompte& compte = lists.comptes[0];
    EXPECT_EQ(Bytes(compte.nom), "Banque");
    EXPECT_EQ(Bytes(compte.noCompte), "512000");
    EXPECT_DOUBLE_EQ(compte.soldeInitial, -1234.56);
    EXPECT_EQ(Bytes(compte.banque), bank40.substr(0, 31));
    EXPECT_EQ(Bytes(compte.etablissement), "30004");
    EXPECT_EQ(Bytes(compte.guichet), "00123");
    EXPECT_EQ(Bytes(compte.numeroCompte), "00012345678");
    EXPECT_EQ(Bytes(compte.cle), "42");
}

// Each case is one C line that may land in one list at most. Class "Banque" is no special text, so
// the number decides: 512 is skipped, 401 makes a third party, 706 an income category. "Charges"
// makes an expense category even for 801, but an empty number skips the line. "Immo" gives an
// expense category with an empty family, ignoring field 12. With field 12 filled the family is
// "field 12 - class", as in "Achats - Charges"; without it, the class alone.
TEST_F(ZDVExportFileTest, ChartLinesGoByClassTextThenByTheNumbersFirstDigit) {
    struct Case {
        std::string classe, number, field12;
        // "categorie <famille> <depense>", "tiers", "tva" or "" (skipped).
        std::string expected;
    };
    const Case cases[] = {
        {"Banque", "512", "", ""},
        {"Banque", "401", "", "tiers"},
        {"Banque", "706", "Ventes", "categorie Ventes - Banque 0"},
        {"Banque", "706", "", "categorie Banque 0"},
        {"Charges", "606", "Achats", "categorie Achats - Charges 1"},
        {"Charges", "801", "", "categorie Charges 1"},
        {"Charges", "", "", ""},
        {"Immo", "218", "X", "categorie  1"},
        {"T.V.A.", "44571", "", "tva"},
        // Exact class texts only.
        {"financiers", "512", "", ""},
        {"IMMO", "218", "", ""},
    };
    for (const Case& c : cases) {
        const ZDVLists lists = Read(LineWith("C", {{3, c.classe}, {4, "Nom"}, {6, c.number}, {12, c.field12}}));
        // The result is spelled as text so that one comparison covers both the list chosen and the
        // category's values. A line that reached two lists would give joined words that match no
        // expected text.
        std::string got;
        if (!lists.categories.empty())
            got = "categorie " + Bytes(lists.categories[0].famille) + " " +
                  std::to_string(lists.categories[0].depense);
        if (!lists.tiers.empty())
            got += "tiers";
        if (!lists.tvas.empty())
            got += "tva";
        EXPECT_EQ(got, c.expected) << c.classe << " " << c.number;
        // No class text in the table is exactly "Financiers", so "financiers" in lower case must
        // not make an account either.
        EXPECT_EQ(lists.comptes.size(), 1u) << c.classe << ": only the private account";
        // The text above looks at the first category alone; the count also catches a line that is
        // stored twice.
        EXPECT_EQ(lists.categories.size() + lists.tiers.size() + lists.tvas.size(), c.expected.empty() ? 0u : 1u);
    }
}

// The rate sits in field 10 and takes a decimal comma, so "20,6" becomes 20.6.
TEST_F(ZDVExportFileTest, AVatLineReadsItsRateFromFieldTen) {
    const ZDVLists lists = Read(LineWith("C", {{3, "T.V.A."}, {4, "TVA20"}, {6, "44571"}, {10, "20,6"}}));
    ASSERT_EQ(lists.tvas.size(), 1u);
    EXPECT_EQ(Bytes(lists.tvas[0].nom), "TVA20");
    EXPECT_EQ(Bytes(lists.tvas[0].noCompte), "44571");
    EXPECT_DOUBLE_EQ(lists.tvas[0].taux, 20.6);
}

// Every case sends the same total, -12,5. R, B and L keep its sign; D and T turn it round to 12.5.
// R, B and L take their mark from field 16, D from field 15, and the text must be exactly "1": "1
// " with a space does not count. A T line with "0" in field 15 and "1" in field 16 is still
// marked, unlike a D line with field 16 alone.
TEST_F(ZDVExportFileTest, OperationAmountsAndMarksDependOnTheCode) {
    struct Case {
        std::string code;
        std::string field15, field16;
        double montant;
        int pointe, achat, bordereau, ligne;
    };
    const Case cases[] = {
        {"R", "1", "", -12.5, 0, 0, 0, 0},  {"R", "", "1", -12.5, 1, 0, 0, 0}, {"B", "", "1", -12.5, 1, 0, 1, 0},
        {"L", "", "1", -12.5, 1, 0, 0, 1},  {"D", "1", "", 12.5, 1, 1, 0, 0},  {"D", "", "1", 12.5, 0, 1, 0, 0},
        {"T", "1", "", 12.5, 1, 0, 0, 0},   {"T", "0", "1", 12.5, 1, 0, 0, 0}, {"T", "", "", 12.5, 0, 0, 0, 0},
        {"R", "", "1 ", -12.5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The account line has to come first, or field 5 would find no account and the operation
        // would hold 0 instead of 1.
        const ZDVLists lists =
            Read(Compte("Banque") + LineWith(c.code, {{2, "14/06/2024"},
                                                      {3, "CHQ1234567890"},
                                                      {4, "Libell\x8E"},
                                                      {5, "Banque"},
                                                      {6, "-12,5"},
                                                      {7, "Loyer"},
                                                      {8, "-10"},
                                                      {9, "TVA20"},
                                                      {10, "-2.5"},
                                                      {15, c.field15},
                                                      {16, c.field16}}));
        const std::string what = c.code + " " + c.field15 + "/" + c.field16;
        ASSERT_EQ(lists.operations.size(), 1u) << what;
        const ZDVOperation& op = lists.operations[0];
        // Accounts are referred to by their position in the list counted from 1, which leaves 0
        // for "no account".
        EXPECT_EQ(op.compte, 1) << what;
        EXPECT_EQ(op.date, MakeCPDate(14, 6, 2024)) << what;
        EXPECT_EQ(Bytes(op.reference), "CHQ1234567890") << what;
        EXPECT_EQ(Bytes(op.libelle), "Libell\x8E") << what;
        EXPECT_DOUBLE_EQ(op.montant, c.montant) << what;
        // The input total is negative, so a positive expected total means this code reverses
        // signs. The columns must turn with the total: -10 becomes 10 on a D line and stays -10 on
        // an R line. Field 10 is written with a point and field 6 with a comma, so both forms are
        // read.
        const double sign = c.montant > 0 ? -1.0 : 1.0;
        EXPECT_DOUBLE_EQ(op.montantColonne[0], sign * -10.0) << what;
        EXPECT_DOUBLE_EQ(op.montantColonne[1], sign * -2.5) << what;
        EXPECT_EQ(Bytes(op.categorie[0]), "Loyer") << what;
        EXPECT_EQ(Bytes(op.categorie[1]), "TVA20") << what;
        EXPECT_EQ(op.pointe, c.pointe) << what;
        EXPECT_EQ(op.achat, c.achat) << what;
        EXPECT_EQ(op.bordereau, c.bordereau) << what;
        EXPECT_EQ(op.ligne, c.ligne) << what;
        // Zero for the T cases as well: a transfer code alone sets no transfer as long as no
        // column names an account.
        EXPECT_EQ(op.virement, 0) << what;
    }
}

TEST_F(ZDVExportFileTest, AccountReferencesSeeOnlyTheAccountsReadBefore) {
    // The same reference is put before and after the account lines. At the first R line the list
    // is still empty; at the second it holds Banque, Caisse, Caisse, and the search stops at
    // position 2.
    const ZDVLists lists = Read(LineWith("R", {{5, "Caisse"}, {6, "5"}}) + Compte("Banque") + Compte("Caisse") +
                                Compte("Caisse") + LineWith("R", {{5, "Caisse"}, {6, "5"}}) +
                                LineWith("R", {{5, "caisse"}, {6, "5"}}));
    ASSERT_EQ(lists.operations.size(), 3u);
    EXPECT_EQ(lists.operations[0].compte, 0) << "named before its account line";
    EXPECT_EQ(lists.operations[1].compte, 2) << "the first account of that name";
    EXPECT_EQ(lists.operations[2].compte, 0) << "names compare exactly";
}

TEST_F(ZDVExportFileTest, ATransferLineEmptiesTheColumnsThatNameAccounts) {
    // The private account is also written as an ordinary account line here, at position 3, so a
    // plain name search would find it. Columns are pairs of text and amount from field 7 on: field
    // 9 is the text of the second column and field 11 that of the third.
    const ZDVLists lists =
        Read(Compte("Banque") + Compte("Caisse") + Compte(kPrive) +
             LineWith("T", {{5, "Banque"}, {6, "50"}, {7, kPrive}, {8, "20"}, {9, "Caisse"}, {10, "30"}}) +
             LineWith("T", {{5, "Banque"}, {6, "50"}, {7, "Caisse"}, {8, "20"}, {11, "Banque"}, {12, "30"}}) +
             LineWith("R", {{5, "Banque"}, {6, "50"}, {7, "Caisse"}, {8, "20"}}));
    ASSERT_EQ(lists.operations.size(), 3u);
    const ZDVOperation& first = lists.operations[0];
    EXPECT_EQ(Bytes(first.categorie[0]), kPrive) << "never taken for an account";
    EXPECT_EQ(Bytes(first.categorie[1]), "");
    // Emptying the text does not touch the amount: the 30 of field 10 stays, reversed like other T
    // amounts.
    EXPECT_DOUBLE_EQ(first.montantColonne[1], -30.0) << "the amount stays";
    EXPECT_EQ(first.virement, 1);
    EXPECT_EQ(first.compteVirement, 2);
    const ZDVOperation& second = lists.operations[1];
    EXPECT_EQ(Bytes(second.categorie[0]), "");
    EXPECT_EQ(Bytes(second.categorie[2]), "");
    // Field 7 names Caisse (2) and field 11 names Banque (1). Both texts are emptied, and the
    // later match overwrites the earlier one.
    EXPECT_EQ(second.compteVirement, 1) << "the last column read decides";
    const ZDVOperation& other = lists.operations[2];
    EXPECT_EQ(Bytes(other.categorie[0]), "Caisse") << "only transfer lines are matched";
    EXPECT_EQ(other.virement, 0);
}

TEST_F(ZDVExportFileTest, RecurringOperationsKeepTheirAmountTextAndPeriod) {
    // The AD line uses each field and the AT line spoils some. Field 16 "2" comes out as monthly
    // and "1" as not monthly; the period "14 jours" reads as 14 from its leading digits. The date
    // 99/99/9999 and the account "Autre" do not resolve and leave 0.
    const ZDVLists lists =
        Read(Compte("Banque") +
             LineWith("AD", {{2, "01/07/2024"}, {4, std::string(70, 'L')}, {5, "Banque"}, {6, "1 200,50 EUR"},
                             {7, "Loyer"}, {15, "1"}, {16, "2"}, {17, "01/12/2024"}}) +
             LineWith("AT", {{2, "99/99/9999"}, {4, "Salaire"}, {5, "Autre"}, {15, "14 jours"}, {16, "1"}}));
    ASSERT_EQ(lists.automatiques.size(), 2u);
    const ZDVAutomatique& ad = lists.automatiques[0];
    EXPECT_EQ(ad.compte, 1);
    EXPECT_EQ(ad.prochaine, MakeCPDate(1, 7, 2024));
    EXPECT_EQ(Bytes(ad.libelle), std::string(63, 'L'));
    // The amount is kept as the typed text, with its space, comma and currency, and is not turned
    // into a number at this stage.
    EXPECT_EQ(Bytes(ad.montant), "1 200,50 EUR");
    EXPECT_EQ(Bytes(ad.categorie), "Loyer");
    EXPECT_EQ(ad.sens, 1);
    EXPECT_EQ(ad.mensuel, 1);
    EXPECT_EQ(ad.periode, 1);
    EXPECT_EQ(ad.dateLimite, MakeCPDate(1, 12, 2024));
    const ZDVAutomatique& at = lists.automatiques[1];
    EXPECT_EQ(at.compte, 0);
    EXPECT_EQ(at.prochaine, 0u) << "an unreadable date leaves none";
    EXPECT_EQ(at.sens, 0);
    EXPECT_EQ(at.mensuel, 0);
    EXPECT_EQ(at.periode, 14);
    EXPECT_EQ(at.dateLimite, 0u);
}

TEST_F(ZDVExportFileTest, FixedAssetsKeepTheirDefaultsWhereValuesDoNotRead) {
    // The second line gives unreadable text for the date, the amount and the professional share.
    // Each such field keeps its start value: 0 for the first two but 100 for the share, so an
    // asset counts in full unless the file says otherwise. Field 8 is linear for "1" and not for
    // "2".
    const ZDVLists lists =
        Read(LineWith("I", {{2, "Ordinateur"}, {3, "02/01/2023"}, {4, "1500"}, {6, "33,33"}, {7, "80"}, {8, "1"}}) +
             LineWith("I", {{2, "Voiture"}, {3, "99/99/9999"}, {4, "abc"}, {6, "20"}, {7, "?"}, {8, "2"}}));
    ASSERT_EQ(lists.immos.size(), 2u);
    EXPECT_EQ(Bytes(lists.immos[0].nom), "Ordinateur");
    EXPECT_EQ(lists.immos[0].dateAchat, MakeCPDate(2, 1, 2023));
    EXPECT_DOUBLE_EQ(lists.immos[0].montantAchat, 1500.0);
    EXPECT_DOUBLE_EQ(lists.immos[0].taux, 33.33);
    EXPECT_DOUBLE_EQ(lists.immos[0].pourcentagePro, 80.0);
    EXPECT_EQ(lists.immos[0].lineaire, 1);
    EXPECT_EQ(lists.immos[1].dateAchat, 0u);
    EXPECT_DOUBLE_EQ(lists.immos[1].montantAchat, 0.0);
    EXPECT_DOUBLE_EQ(lists.immos[1].pourcentagePro, 100.0);
    EXPECT_EQ(lists.immos[1].lineaire, 0);
}

TEST_F(ZDVExportFileTest, LongFieldsAreCutAndShortLinesTakeNothingFromTheNext) {
    const std::string long300(300, 'x');
    // A CR-only line ends early; the next line is read as a line of its own.
    const std::string file = "C\t\tFinanciers\r" + LineWith("C", {{3, "Financiers"}, {4, long300}, {6, "512"}}) +
                             "R\t01/02/2024\r" + "\n\n" + "ZZ\tinconnu\r\n" + "I\tSeul";
    // The file mixes CR, CR LF and bare LF line ends, has empty lines and an unknown code, and
    // stops without a line end. The first C line has no name and still makes an account, so two
    // account lines and the private account give three. The R line holds just its date, and its
    // amount stays 0 rather than coming from the lines below.
    const ZDVLists lists = Read(file);
    ASSERT_EQ(lists.comptes.size(), 3u);
    EXPECT_EQ(Bytes(lists.comptes[0].nom), "");
    EXPECT_EQ(Bytes(lists.comptes[1].nom), long300.substr(0, 255));
    EXPECT_EQ(Bytes(lists.comptes[1].noCompte), "512") << "the rest of the long field is dropped, not shifted";
    ASSERT_EQ(lists.operations.size(), 1u);
    EXPECT_EQ(lists.operations[0].date, MakeCPDate(1, 2, 2024));
    EXPECT_EQ(lists.operations[0].montant, 0.0);
    ASSERT_EQ(lists.immos.size(), 1u);
    EXPECT_EQ(Bytes(lists.immos[0].nom), "Seul");
}

// The first field must be "#Nom" byte for byte, ended by a TAB or by the end of the file. A
// trailing space or another letter case makes it a different field.
TEST_F(ZDVExportFileTest, OnlyAFileStartingWithTheExactHeadFieldIsAnExport) {
    testing_files::TempFolder temp;
    struct Case {
        std::string bytes;
        bool accepted;
    };
    const Case cases[] = {{"#Nom\tSoci\x8E" "t\x8E\r\n", true},
                          {"#Nom", true},
                          {"#Nom \tX\r\n", false},
                          {"#nom\tX\r\n", false},
                          {"", false},
                          {"C\tFinanciers\r\n", false}};
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own, so no case reads bytes left by the one
        // before.
        const std::string path = temp / ("export" + std::to_string(++n) + ".txt");
        testing_files::WriteFileText(path, c.bytes);
        EXPECT_EQ(IsZDVFile(testing_files::Spec(path)), c.accepted) << c.bytes;
    }
    // A file that is missing is answered with false, not with an exception.
    EXPECT_FALSE(IsZDVFile(testing_files::Spec(temp / "absent.txt")));
    const std::string readOnly = temp / "lecture.txt";
    testing_files::WriteFileText(readOnly, "#Nom\tX\r\n");
    // Write permission is taken away after the file is written. A detector that opened the file
    // for writing as well could fail here.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_TRUE(IsZDVFile(testing_files::Spec(readOnly))) << "opened for reading only";
}

}  // namespace
