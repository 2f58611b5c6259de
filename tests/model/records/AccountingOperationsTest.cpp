// The accounting export settings made ready for a new export, and the reversed entry line.

#include "framework/foundation/text/DateText.h"
#include "model/records/AccountingRecords.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_pstring::Bytes;
using testing_pstring::P;

// The first test below expects 2023 by name, so it holds only while the fixture's current year is
// 2024.
class ExportInitDefaults : public ParisTest {};

// Day, month and year without leading zeros, so that a failed comparison shows a readable date.
std::string DayText(CPDate date) {
    return std::to_string(GetCPDateDay(date)) + "/" + std::to_string(GetCPDateMonth(date)) + "/" +
           std::to_string(GetCPDateYear(date));
}

TEST_F(ExportInitDefaults, AFreshRecordIn2024ExportsTheWholeOf2023) {
    QLRExportComptableInfos infos;
    infos.InitDefaults();
    EXPECT_EQ(infos.exportSelection, 0);
    EXPECT_EQ(DayText(infos.exportFrom), "1/1/2023");
    EXPECT_EQ(DayText(infos.exportUpto), "31/12/2023");
    // The day text says nothing of the hour; comparing with MakeCPDate also fixes the time of day.
    EXPECT_EQ(infos.exportFrom, MakeCPDate(1, 1, 2023));
    EXPECT_EQ(infos.exportUpto, MakeCPDate(31, 12, 2023));
}

TEST_F(ExportInitDefaults, APeriodAlreadySetIsKept) {
    struct Case {
        CPDate from, upto;
    };
    // One bound that is not zero is enough to keep the pair. In the second and third cases the
    // other bound stays 0 and is not filled from the previous year.
    const std::vector<Case> cases = {
        {MakeCPDate(1, 3, 2022), MakeCPDate(30, 6, 2022)},
        {MakeCPDate(1, 3, 2022), 0},
        {0, MakeCPDate(30, 6, 2022)},
    };
    for (const Case& c : cases) {
        QLRExportComptableInfos infos;
        infos.exportFrom = c.from;
        infos.exportUpto = c.upto;
        infos.InitDefaults();
        EXPECT_EQ(infos.exportFrom, c.from);
        EXPECT_EQ(infos.exportUpto, c.upto);
        // Unlike the dates, the selection is put back to 0 in each case; the constructor starts it
        // at 1.
        EXPECT_EQ(infos.exportSelection, 0);
    }
}

TEST_F(ExportInitDefaults, ResetsTheAccountLabelsAndKeepsNumbersAndJournals) {
    QLRExportComptableInfos infos(true);
    // Same order as the labels below, since the two lists are walked with one index.
    CompteComptable* accounts[] = {&infos.compteClient,  &infos.compteFournisseur,   &infos.compteBanque,
                                   &infos.compteCharges, &infos.compteProduits,      &infos.compteTvaDeductible,
                                   &infos.compteTvaRecuperee};
    for (CompteComptable* account : accounts) {
        // Both texts are changed first: the label must come back to its default while the number
        // 999 must survive.
        P("renamed").CopyTo(account->libelle);
        P("999").CopyTo(account->noCompte);
    }
    P("XX").CopyTo(infos.journalAchat);
    P("YY").CopyTo(infos.journalANBanque);
    infos.InitDefaults();
    // \x88 and \x8E are à and é in Mac Roman. The literals are split where the next letter, such
    // as the d of "ductible", would lengthen the escape.
    const std::vector<std::string> labels = {"Clients", "Fournisseurs", "Banque", "Charges \x88 affecter",
                                             "Produits \x88 affecter", "TVA d\x8E" "ductible",
                                             "TVA r\x8E" "cup\x8Er\x8E" "e"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(Bytes(accounts[i]->libelle), labels[i]);
        EXPECT_EQ(Bytes(accounts[i]->noCompte), "999");
    }
    EXPECT_EQ(Bytes(infos.journalAchat), "XX");
    EXPECT_EQ(Bytes(infos.journalANBanque), "YY");
}

TEST(ComptaEcritureReverse, ExchangesTheSidesAndNegatesTheEuroAmount) {
    struct Case {
        double debit, credit, euro;
    };
    // Amounts on one side, on both and on neither. A debit of 12.5 becomes a credit of 12.5 with a
    // euro amount of -12.5. The -0.0 matters for the byte comparison: subtracting from zero twice
    // would give back +0.0, where a change of sign gives back the same bits.
    const std::vector<Case> cases = {{12.5, 0, 12.5}, {0, 7.25, -7.25}, {3, 4, 0}, {0, 0, -0.0}};
    for (const Case& c : cases) {
        CPComptaEcriture line;
        // Fields that Reverse has to leave alone get values too, so that losing one would show in
        // the memory comparison.
        line.mouvement = 84;
        P("BQ").CopyTo(line.journal);
        P("Loyer").CopyTo(line.libelle);
        line.debit = c.debit;
        line.credit = c.credit;
        line.montantEuro = c.euro;
        CPComptaEcriture reversed = line;
        reversed.Reverse();
        EXPECT_EQ(reversed.debit, c.credit);
        EXPECT_EQ(reversed.credit, c.debit);
        EXPECT_EQ(reversed.montantEuro, -c.euro);

        // Nothing else moves, and twice gives the line back byte for byte.
        CPComptaEcriture others = reversed;
        others.debit = line.debit;
        others.credit = line.credit;
        others.montantEuro = line.montantEuro;
        EXPECT_EQ(std::memcmp(&others, &line, sizeof line), 0);
        reversed.Reverse();
        EXPECT_EQ(std::memcmp(&reversed, &line, sizeof line), 0);
    }
}

}  // namespace
