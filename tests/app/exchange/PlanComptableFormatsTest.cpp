/*
 * Checks the chart-of-accounts writers and readers of each format code against literal bytes. The
 * fixture's Export drives a whole write (header, accounts, end) into a memory stream, and Import
 * drives a whole read (probe, records, end) over a string, so a test is mostly a call and a
 * comparison of Chart lists. Formats 1, 3, 4 and 6 are read back, while 2 and 5 are refused on
 * reading. The column list matters to format 6, whose layout the user picks.
 */
#include "app/exchange/accounting/PlanComptableFormats.h"

#include "framework/foundation/core/CPException.h"
#include "tests/app/exchange/ComptaTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

using namespace testing_compta;
using testing_pstring::Bytes;

namespace {

// The defaulted comparison lets whole vectors of accounts be compared in one EXPECT_EQ, order
// included.
struct Chart {
    std::string number, title;
    bool operator==(const Chart&) const = default;
};

// GoogleTest finds this by argument lookup and prints a failing account as "401000 / Fournisseurs"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Chart& chart) {
    return out << chart.number << " / " << chart.title;
}

// \x8E is the Mac Roman e acute. The literal is split after it because a hex escape takes as many
// hex digits as follow, and the d of "ductible" is one. The number 6011 is shorter than the others
// on purpose, so that padding shows.
const std::vector<Chart> kFiveAccounts = {
    {"401000", "Fournisseurs"}, {"411000", "Clients"}, {"445660", "TVA d\x8E" "ductible"},
    {"6011", "Achats"},          {"706000", "Prestations de services vendues"},
};

class ChartFormatsTest : public testing_locale::ParisTest {
protected:
    // The fields pointer must go to the header, the accounts and the end alike, since the chosen
    // columns shape both the title line and the records.
    std::string Export(std::uint8_t format, const std::vector<Chart>& accounts, CPImExStructure* fields = nullptr) {
        QLRExportComptableInfos settings;
        settings.formatPlan = format;
        CPHandleStream stream(true, true);
        WritePlanComptableHeader(settings, stream, fields);
        for (const Chart& chart : accounts)
            WritePlanComptableCompte(Account(chart.number, chart.title), settings, stream, fields);
        EndPlanComptableExport(settings, stream, fields);
        return testing_stream::Content(stream);
    }

    // Returns the accounts read up to the first record the reader refuses. A stream rejected by
    // the probe and one without accounts both give an empty list, so a test that must tell them
    // apart calls CanReadPlanComptable itself.
    std::vector<Chart> Import(std::uint8_t format, const std::string& bytes, CPImExStructure* fields = nullptr) {
        QLRImportComptableInfos settings;
        settings.formatPlan = format;
        CPHandleStream stream = testing_stream::Over(bytes);
        std::vector<Chart> read;
        if (!CanReadPlanComptable(settings, stream, fields))
            return read;
        CPComptaCompte account;
        while (ReadPlanComptableCompte(settings, stream, account, fields)) {
            read.push_back({Bytes(account.numero), Bytes(account.intitule)});
            // A fresh account for the next record, so that a field this one leaves unset cannot
            // carry over the previous value.
            account = CPComptaCompte();
        }
        EndPlanComptableImport(settings, stream, fields);
        return read;
    }
};

TEST_F(ChartFormatsTest, EachFormatWritesItsLayout) {
    // "Classe" names no known field. The format 6 rows below show its name repeated as the content
    // of that column in the records.
    ChosenFields fields({"Intitul\x8E", "No", "Classe"});
    struct Case {
        std::uint8_t format;
        std::string expected;
    };
    // The accent tells the encodings apart: formats 1, 5 and 6 keep the Mac byte \x8E, format 3
    // writes \xE9 and format 4 the DOS byte \x82. Format 4 also fills numbers with zeros to eight
    // characters, so 6011 becomes 60110000. Codes 2 and 7 write nothing at all.
    const Case cases[] = {
        {1, "\t401000\tFournisseurs\r\t411000\tClients\r\t445660\tTVA d\x8E" "ductible\r\t6011\tAchats\r"
            "\t706000\tPrestations de services vendues\r"},
        {3, "401000,Fournisseurs,,,,,,,,\r\n411000,Clients,,,,,,,,\r\n445660,TVA d\xE9" "ductible,,,,,,,,\r\n"
            "6011,Achats,,,,,,,,\r\n706000,Prestations de services vendues,,,,,,,,\r\n"},
        {4, "P 40100000 " + Pad("Fournisseurs", 24) + "\r\nP 41100000 " + Pad("Clients", 24) + "\r\nP 44566000 " +
                Pad("TVA d\x82" "ductible", 24) + "\r\nP 60110000 " + Pad("Achats", 24) + "\r\nP 70600000 " +
                Pad("Prestations de services vendues", 24) + "\r\n"},
        {5, "401000\tFournisseurs\r\n411000\tClients\r\n445660\tTVA d\x8E" "ductible\r\n6011\tAchats\r\n"
            "706000\tPrestations de services vendues\r\n"},
        {6, "Intitul\x8E\tNo\tClasse\rFournisseurs\t401000\tClasse\rClients\t411000\tClasse\r"
            "TVA d\x8E" "ductible\t445660\tClasse\rAchats\t6011\tClasse\r"
            "Prestations de services vendues\t706000\tClasse\r"},
        {2, ""},
        {7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Export(c.format, kFiveAccounts, &fields), c.expected) << int(c.format);
}

TEST_F(ChartFormatsTest, WrittenChartsReadBackTheSameAccounts) {
    ChosenFields fields({"No", "Intitul\x8E"});
    EXPECT_EQ(Import(1, Export(1, kFiveAccounts)), kFiveAccounts);
    // The title line is the assistant's to skip.
    const std::string texte = Export(6, kFiveAccounts, &fields);
    EXPECT_EQ(texte.substr(0, texte.find('\r') + 1), "No\tIntitul\x8E\r");
    // Cutting after the first carriage return removes the title line, which the reader would
    // otherwise take for an account.
    EXPECT_EQ(Import(6, texte.substr(texte.find('\r') + 1), &fields), kFiveAccounts);
    // EBP and CEGI convert titles on the way out only, and CEGI keeps 8-character numbers.
    const std::vector<Chart> plain = {{"40100000", "Fournisseurs"}, {"60110000", "Achats"}};
    EXPECT_EQ(Import(3, Export(3, plain)), plain);
    EXPECT_EQ(Import(4, Export(4, plain)), plain);
}

TEST_F(ChartFormatsTest, CielMacRecordsStopAtAnyOtherFieldCount) {
    // The first record has three fields and is taken, whatever its first field holds. The second
    // has four, which ends the reading, so the well-formed 6011 after it is not reached.
    EXPECT_EQ(Import(1, "x\t401000\tFournisseurs\r\t411000\tClients\textra\r\t6011\tAchats\r"),
              (std::vector<Chart>{{"401000", "Fournisseurs"}}));
    EXPECT_TRUE(Import(1, "401000\tFournisseurs\r").empty()) << "a first line of two fields";
    // Seventeen characters are cut to the fourteen that the number keeps.
    EXPECT_EQ(Import(1, "\t12345678901234567\tLong\r"), (std::vector<Chart>{{"12345678901234", "Long"}}));
}

TEST_F(ChartFormatsTest, TheLastAccountReadsWhateverEndsIt) {
    // No ending may lose the last account or add a blank one after it. The records are also
    // separated by \r\n here, though format 1 itself writes a bare \r.
    for (const std::string ending : {"\r", "\r\n", "", "\r\r", "\r\n\r\n"}) {
        EXPECT_EQ(Import(1, "\t401000\tFournisseurs\r\n\t6011\tAchats" + ending),
                  (std::vector<Chart>{{"401000", "Fournisseurs"}, {"6011", "Achats"}}))
            << testing::PrintToString(ending);
        EXPECT_EQ(Import(3, "401000,Fournisseurs\r\n6011,Achats" + ending),
                  (std::vector<Chart>{{"401000", "Fournisseurs"}, {"6011", "Achats"}}))
            << testing::PrintToString(ending);
    }
}

TEST_F(ChartFormatsTest, EBPSkipsTheRestOfItsRecordsAndStopsAtASingleField) {
    // Fields after the second are dropped. The lone 411000 has no title and stops the reading
    // before 6011.
    EXPECT_EQ(Import(3, "401000,Fournisseurs,,,x\r\n411000\r\n6011,Achats\r\n"),
              (std::vector<Chart>{{"401000", "Fournisseurs"}}));
    EXPECT_TRUE(Import(3, "401000\r\n").empty());
}

TEST_F(ChartFormatsTest, CEGISkipsOtherLinesAndStopsAtAShortRecord) {
    // Lines that do not begin as a "P" record are passed over, and the padding is trimmed from
    // number and title. "P 401" starts like a record but is too short, which ends the import.
    EXPECT_EQ(Import(4, "Comptes\r\nP 6011     Achats                  \r\nX\r\nP 401"),
              (std::vector<Chart>{{"6011", "Achats"}}));
    EXPECT_EQ(Import(4, "En-tete\nP 40100000 Fournisseurs            "),
              (std::vector<Chart>{{"40100000", "Fournisseurs"}}))
        << "the last record may end with the file";
}

TEST_F(ChartFormatsTest, TexteSetsTheNamedColumnsTrimmed) {
    // Columns go by position: the unnamed first and the unknown third are ignored, the second
    // gives the title and the fourth the number.
    ChosenFields fields({"", "Intitul\x8E", "Inconnu", "No"});
    // The empty line after the first record ends the reading, so "Autre" is not imported.
    EXPECT_EQ(Import(6, "a\t  Clients  \tz\t411000\r\r\tAutre\t\t1\r", &fields),
              (std::vector<Chart>{{"411000", "Clients"}}));
    EXPECT_EQ(Import(6, "\t\t\t12345678901234567\r", &fields), (std::vector<Chart>{{"12345678901234", ""}}));
    EXPECT_EQ(Import(6, "", &fields), (std::vector<Chart>{}));
}

TEST_F(ChartFormatsTest, CanReadRewindsAndKnowsEachFormat) {
    struct Case {
        std::uint8_t format;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {1, "\t401000\tFournisseurs\r", true}, {1, "401000\tFournisseurs\r", false},
        {3, "401000,Fournisseurs\r\n", true},  {3, "401000\r\n", false},
        {4, "anything", true},                 {6, "", true},
        {2, "\t401000\tFournisseurs\r", false}, {5, "401000\tFournisseurs\r\n", false},
    };
    for (const Case& c : cases) {
        QLRImportComptableInfos settings;
        settings.formatPlan = c.format;
        CPHandleStream stream = testing_stream::Over(c.bytes);
        // Starting at the end of the bytes proves that the probe rewinds by itself, both before
        // looking and on leaving, even for formats it refuses.
        stream.SetPosition(static_cast<std::int32_t>(c.bytes.size()), CPStream::kFromStart);
        EXPECT_EQ(CanReadPlanComptable(settings, stream, nullptr), c.fits) << int(c.format) << " " << c.bytes;
        EXPECT_EQ(stream.GetPosition(), 0u) << int(c.format);
    }
}

}  // namespace
