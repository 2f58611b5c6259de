/*
 * Checks the bytes each accounting export format produces from the same few sample entries. The
 * formats differ in separators, column widths, line ends, date and amount forms, and in the
 * character set of the texts. A file is built as a header, then one call per entry, then the end
 * call; a longer-lived line writer can replace the separate entry calls and must be flushed before
 * its bytes are read. Expected bytes are spelled out in full, so a shift of one column fails the
 * test. The last tests cover rules shared by several formats: buffering, line ends inside texts,
 * formats without entry lines and the euro test.
 */
#include "app/exchange/accounting/ComptaEcrituresWriter.h"

#include "tests/app/exchange/ComptaTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace testing_compta;

namespace {

class EntriesWriterTest : public testing_locale::ParisTest {
protected:
    // The whole file of a format: header, the lines, end.
    std::string File(std::uint8_t format, const std::vector<CPComptaEcriture>& lines, CPImExStructure* fields = nullptr) {
        // The format number in the settings is what selects the layout, and the same settings must
        // go to the header and to every line, or the two would not match.
        QLRExportComptableInfos settings;
        settings.formatEcritures = format;
        CPHandleStream stream(true, true);
        WriteEcrituresHeader(settings, stream, fields);
        for (const CPComptaEcriture& line : lines)
            WriteEcriture(line, settings, stream, fields);
        WriteEcrituresEnd();
        return testing_stream::Content(stream);
    }
};

// Mac Roman, Windows-1252 and code page 437 forms of the two accented labels.
const std::string kCafeMac = "Caf\x8E \x8Equipe";
// Formats 1, 9, 12 and 16 expect the Mac form, formats 2, 10 and 11 the code page 437 form, and
// the others that write this label the Windows one. The same letter is 8E, E9 or 82 in turn, so a
// wrong conversion changes the bytes but not the length.
const std::string kCafeWin = "Caf\xE9 \xE9quipe";
const std::string kCafeDOS = "Caf\x82 \x82quipe";

TEST_F(EntriesWriterTest, CielMacWritesThirteenTabFieldsAndCR) {
    EXPECT_EQ(File(1, FourLines()),
              "05/03/24\t601000\tAchats\t1234,50\t0,00\t" + kCafeMac + "\tAC\t\t\tF12\t\t\t\r"
              "15/05/24\t706000\tVentes\t0,00\t200,00\tVente\tVT\t\t\t\t\t\t\r"
              "15/05/24\t622600\tHonoraires\t80,00\t0,00\tConseil\tOD\t\t\tP3\t\t\t\r"
              "15/05/24\t512000\tBanque\t0,00\t99,99\tTransfer\tBQ\t\t\t\t\t\t\r");
}

TEST_F(EntriesWriterTest, CielPCWritesFixedRecordsOf138Bytes) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The widths add up to the record: 5 + 2 + 8 + 8 + 12 + 11 + 25 + 13 + 1 + 18 + 34 + 1 = 138.
    // The CR LF brings it to 140 bytes. The last letter is N for the euro entry and O for the one
    // in FRF.
    const std::string expense = "   24" "AC" "20240305" + Blanks(8) + Pad("F12", 12) + Pad("601000", 11) +
                                Pad(kCafeDOS, 25) + Right("1234.50", 13) + "D" + Blanks(18) + Pad("Achats", 34) + "N" +
                                "\r\n";
    const std::string dollars = "   51" "BQ" "20240515" + Blanks(8) + Blanks(12) + Pad("512000", 11) +
                                Pad("Transfer", 25) + Right("99.99", 13) + "C" + Blanks(18) + Pad("Banque", 34) + "O" +
                                "\r\n";
    EXPECT_EQ(File(2, {lines[0]}), expense);
    EXPECT_EQ(File(2, {lines[3]}), dollars);
    EXPECT_EQ(expense.size(), 140u);
}

TEST_F(EntriesWriterTest, CielPCMovementAndAmountColumns) {
    struct Case {
        std::uint32_t movement;
        double debit, credit;
        std::string columns1to5, columns72to85;
    };
    // A movement too long for its five columns keeps its last digits, 1234567 giving 34567. An
    // entry with both amounts at zero is written as a debit.
    const Case cases[] = {
        {1234567, 1234.5, 0, "34567", "      1234.50D"},
        {12, 0, 0.05, "   12", "         0.05C"},
        {0, 0, 0, "    0", "         0.00D"},
    };
    for (const Case& c : cases) {
        CPComptaEcriture line = FourLines()[0];
        line.mouvement = c.movement;
        line.debit = c.debit;
        line.credit = c.credit;
        const std::string record = File(2, {line});
        EXPECT_EQ(record.substr(0, 5), c.columns1to5) << c.movement;
        // Offset 71 is where the thirteen amount columns begin, and the fourteenth byte taken is
        // the side letter just after them.
        EXPECT_EQ(record.substr(71, 14), c.columns72to85) << c.movement;
    }
}

TEST_F(EntriesWriterTest, CielPCAnalytiqueQuotesAndAddsTheSection) {
    // The first entry has no analytic section and the third has one. Without it the record stops
    // after "10"; with it, two empty fields come before the section's code and name. The side and
    // the letter B stay outside quotes.
    const std::vector<CPComptaEcriture> lines = FourLines();
    EXPECT_EQ(File(3, {lines[0], lines[2]}),
              "##Transfert\r\n##Section\tMvt\r\n"
              "\"24\"\t\"AC\"\t\"05/03/24\"\t\"601000\"\t\"Achats\"\t\"1234,50\"\tD\tB\t\"" + kCafeWin +
                  "\"\t\"F12\"\t\"10\"\r\n"
              "\"40\"\t\"OD\"\t\"15/05/24\"\t\"622600\"\t\"Honoraires\"\t\"80,00\"\tD\tB\t\"Conseil\"\t\"P3\"\t\"10\"\t\t\t"
              "\"ANA1\"\t\"Atelier\"\r\n");
}

TEST_F(EntriesWriterTest, EBPWritesCommaFieldsWithPointAmounts) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The date loses its slashes and the amounts take a decimal point, since the comma already
    // separates the fields. The label and piece are quoted even when the piece is empty.
    EXPECT_EQ(File(4, {lines[0], lines[1]}),
              "24,05032024,AC,601000,,\"" + kCafeWin + "\",\"F12\",1234.50,D,,,\r\n"
              "31,15052024,VT,706000,,\"Vente\",\"\",200.00,C,,,\r\n");
}

TEST_F(EntriesWriterTest, CegidPRNWritesOneCRLinePerEntryWithItsKind) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // Joins fields that are already padded with one blank between them. The emptiness test leaves
    // out the blank before the first field, which works because that field, the kind, is not
    // empty.
    const auto join = [](const std::vector<std::string>& fields) {
        std::string line;
        for (const std::string& field : fields)
            line += (line.empty() ? "" : " ") + field;
        return line + "\r";
    };
    // The kind is d for the expense, c for the receipt and dc for the transfer, whose amount still
    // goes in the credit column. A piece is put in front of the label with a dash; without a piece
    // the label stands alone. The unused amount column is filled with blanks, not zero.
    EXPECT_EQ(File(5, {lines[0], lines[1], lines[3]}),
              join({"d ", "AC ", "05/03/24", Pad("601000", 9), Pad("Achats", 24), Pad("F12 - " + kCafeWin, 25),
                    "24   ", "  ", Right("1234,50", 12), Blanks(12)}) +
                  join({"c ", "VT ", "15/05/24", Pad("706000", 9), Pad("Ventes", 24), Pad("Vente", 25), "31   ", "  ",
                        Blanks(12), Right("200,00", 12)}) +
                  join({"dc", "BQ ", "15/05/24", Pad("512000", 9), Pad("Banque", 24), Pad("Transfer", 25), "51   ",
                        "  ", Blanks(12), Right("99,99", 12)}));
}

TEST_F(EntriesWriterTest, CegidCSVFormatsQuoteEveryField) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    EXPECT_EQ(File(6, {lines[0], lines[1]}),
              "\"05032024\";\"AC\";\"601000\";\"\";\"D\";\"1234,50\";\"" + kCafeWin + "\"\r\n"
              "\"15052024\";\"VT\";\"706000\";\"\";\"C\";\"200,00\";\"Vente\"\r\n");
    // Given a central account and an auxiliary one, format 7 writes 411000 and CDURAND in the
    // third and fourth fields, in place of the entry's own account 706000. Without them the fourth
    // field is empty. Its dates keep their slashes, unlike those of format 6.
    CPComptaEcriture auxiliary = lines[1];
    auxiliary.centralisateur = Account("411000", "");
    auxiliary.auxiliaire = Account("CDURAND", "");
    EXPECT_EQ(File(7, {lines[0], auxiliary}),
              "\"05/03/2024\";\"AC\";\"601000\";\"\";\"D\";\"1234,50\";\"" + kCafeWin + "\"\r\n"
              "\"15/05/2024\";\"VT\";\"411000\";\"CDURAND\";\"C\";\"200,00\";\"Vente\"\r\n");
}

TEST_F(EntriesWriterTest, CCMXWinnerWritesSeventeenFieldsAndTheCurrencyKind) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The amount appears twice, before and after the currency: fields 6 and 7 are debit and
    // credit, field 8 the currency, fields 9 and 10 debit and credit again. The side not used is
    // an empty pair of quotes.
    EXPECT_EQ(File(8, {lines[0], lines[3]}),
              "\"AC\";\"05/03/24\";\"601000\";\"\";\"\";\"1234,50\";\"\";\"EUR\";\"1234,50\";\"\";\"F12\";\"" + kCafeWin +
                  "\";\"\";\"\";\"\";\"\";\"\"\r\n"
                  "\"BQ\";\"15/05/24\";\"512000\";\"\";\"\";\"\";\"99,99\";\"FRF\";\"\";\"99,99\";\"\";\"Transfer\";"
                  "\"\";\"\";\"\";\"\";\"\"\r\n");
}

TEST_F(EntriesWriterTest, ECGWritesSixteenLinesPerEntry) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    EXPECT_EQ(File(9, {lines[0], lines[1]}),
              "#VER 2\r"
              "#ECG\rAC\r05/03/24\rF12\r601000\r\r" + kCafeMac + "\r\r0\r1234,50\r0\r\r\r\r0\r0\r"
              "#ECG\rVT\r15/05/24\r\r706000\r\rVente\r\r0\r200,00\r1\r\r\r\r0\r0\r");
}

TEST_F(EntriesWriterTest, QuadratusWritesMRecordsOf181Bytes) {
    // The account is filled with zeros on its right up to eight columns, and 1234.50 becomes
    // 123450 cents on twelve digits. The label is written twice, 20 and 30 columns wide, and the
    // piece three times, in 5, 8 and 8 columns. These add up to 181 bytes before the CR.
    const std::string expected = "M" "60100000" "AC" "000" "050324" " " + Pad(kCafeDOS, 20) + "D" "+" "000000123450" +
                                 Blanks(8) + "000000" + Blanks(5) + "F12  " + Blanks(20) + Pad("F12", 8) + "EUR" + "AC " +
                                 Blanks(3) + Pad(kCafeDOS, 30) + Blanks(2) + Pad("F12", 8) + Blanks(25) + "\r";
    EXPECT_EQ(File(10, {FourLines()[0]}), expected);
    EXPECT_EQ(expected.size(), 182u);
}

TEST_F(EntriesWriterTest, QuadratusJournalColumnsByLength) {
    struct Case {
        std::string journal, columns10to11, columns111to113;
    };
    // Columns 10 and 11 hold just two letters, so a three-letter journal leaves them blank instead
    // of being cut, and columns 111 to 113 carry it whole.
    for (const Case& c : {Case{"AC", "AC", "AC "}, Case{"ACH", "  ", "ACH"}}) {
        CPComptaEcriture line = FourLines()[0];
        Set(line.journal, sizeof line.journal, c.journal);
        const std::string record = File(10, {line});
        EXPECT_EQ(record.substr(9, 2), c.columns10to11) << c.journal;
        EXPECT_EQ(record.substr(110, 3), c.columns111to113) << c.journal;
    }
}

TEST_F(EntriesWriterTest, CEGIWritesERecordsOf67Bytes) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The date is split around the journal: year and month 2403, then AC, then the day 05. The
    // parts take 21 + 10 + 23 + 1 + 12 = 67 bytes, and CR LF makes 69. The piece has no column, so
    // it goes in front of the label.
    const std::string expense = "E 2403AC 05 60100000 " + Blanks(10) + Pad("F12 - " + kCafeDOS, 23) + "D" "000000123450\r\n";
    EXPECT_EQ(File(11, {lines[0]}), expense);
    EXPECT_EQ(expense.substr(0, 11), "E 2403AC 05");
    EXPECT_EQ(expense.size(), 69u);
}

TEST_F(EntriesWriterTest, CoalaWritesTitlesAndTheCurrencyLetter) {
    std::vector<CPComptaEcriture> lines = FourLines();
    // An entry with no currency is written with the letter E like the euro entries, though IsEuro
    // answers false for an empty code. The transfer, in FRF, gets U.
    Set(lines[1].devise, sizeof lines[1].devise, "");
    // Some literals are cut in two after an escape: a hexadecimal escape takes in all the
    // hexadecimal digits that follow, so the c of "ce" or the b of "bit" would become part of the
    // character's number.
    EXPECT_EQ(File(12, lines),
              "Date\tJournal\tCompte\tPi\x8F" "ce\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\tDevise\r\n"
              "05/03/24\tAC\t601000\tF12\t" + kCafeMac + "\t1234,50\t0,00\tE\r\n"
              "15/05/24\tVT\t706000\t\tVente\t0,00\t200,00\tE\r\n"
              "15/05/24\tOD\t622600\tP3\tConseil\t80,00\t0,00\tE\r\n"
              "15/05/24\tBQ\t512000\t\tTransfer\t0,00\t99,99\tU\r\n");
}

TEST_F(EntriesWriterTest, PomoPadsEveryField) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The padded amounts have a decimal point, in two columns of 15 where the unused side is left
    // blank. Separators stand between fields that already have a fixed width, so both the
    // semicolons and the columns must line up.
    EXPECT_EQ(File(13, {lines[0], lines[1]}),
              "AC;601000 ;" + Blanks(6) + ";" + Pad("F12 - " + kCafeWin, 16) + ";" + Pad("Achats", 16) +
                  ";05/03/2024;" + Right("1234.50", 15) + ";" + Blanks(15) + "\r\n" + "VT;706000 ;" + Blanks(6) + ";" +
                  Pad("Vente", 16) + ";" + Pad("Ventes", 16) + ";15/05/2024;" + Blanks(15) + ";" +
                  Right("200.00", 15) + "\r\n");
}

// A CR inside a text goes out as CR LF, which counts in the field's width.
TEST_F(EntriesWriterTest, PomoWritesLineEndsInsideTextsAsCRLF) {
    CPComptaEcriture line = FourLines()[1];
    // The label is converted first and cut to 16 bytes afterwards: Vente (5), CR LF (2), mai and a
    // blank (4), the next word and a blank (4) make 15, and the CR that follows is the sixteenth.
    // Its LF and "fin" fall outside the field.
    Set(line.libelle, sizeof line.libelle, "Vente\rmai \x8E" "t\x8E \r\nfin");
    Set(line.compte.intitule, sizeof line.compte.intitule, "Ventes\r");
    // "Ventes" and its CR LF take 8 bytes, so 8 blanks complete the 16.
    EXPECT_EQ(File(13, {line}), "VT;706000 ;" + Blanks(6) + ";Vente\r\nmai \xE9t\xE9 \r;Ventes\r\n" + Blanks(8) +
                                    ";15/05/2024;" + Blanks(15) + ";" + Right("200.00", 15) + "\r\n");
}

TEST_F(EntriesWriterTest, TexteFormatsWriteTheChosenFieldsAndUnknownNamesAsValues) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // The order given here is the order of the columns. "Inconnu" is no known field, so its name
    // is written both as title and as value. The names are in Mac Roman and are converted for
    // format 17, along with the texts.
    ChosenFields fields({"Date", "Libell\x8E", "D\x8E" "bit", "Inconnu", "Mouvement"});
    // The amount is 1234,5 here, without the second decimal that the formats with fixed amounts
    // write.
    EXPECT_EQ(File(16, {lines[0]}, &fields),
              "Date\tLibell\x8E\tD\x8E" "bit\tInconnu\tMouvement\r"
              "05/03/24\t" + kCafeMac + "\t1234,5\tInconnu\t24\r");
    EXPECT_EQ(File(17, {lines[0]}, &fields),
              "Date\tLibell\xE9\tD\xE9" "bit\tInconnu\tMouvement\r\n"
              "05/03/24\t" + kCafeWin + "\t1234,5\tInconnu\t24\r\n");
}

TEST_F(EntriesWriterTest, TexteFormatsWithoutChosenFieldsWriteNothing) {
    // An empty choice of fields and a null one give the same result: neither titles nor entry
    // lines, not even bare line ends.
    ChosenFields none({});
    EXPECT_EQ(File(16, FourLines(), &none), "");
    EXPECT_EQ(File(17, FourLines(), nullptr), "");
}

TEST_F(EntriesWriterTest, FECWritesItsEighteenColumns) {
    const std::vector<CPComptaEcriture> lines = FourLines();
    // Two entries are written so that the second can be found by the line end of the first.
    const std::string file = File(18, {lines[0], lines[1]});
    const std::vector<std::string> header = {"JournalCode", "JournalLib", "EcritureNum", "EcritureDate", "CompteNum",
                                             "CompteLib", "CompAuxNum", "CompAuxLib", "PieceRef", "PieceDate",
                                             "EcritureLib", "Debit", "Credit", "EcritureLet", "DateLet", "ValidDate",
                                             "Montantdevise", "Idevise"};
    std::string expectedHeader;
    for (std::size_t i = 0; i < header.size(); ++i)
        expectedHeader += header[i] + (i + 1 < header.size() ? "\t" : "\r\n");
    ASSERT_EQ(file.substr(0, expectedHeader.size()), expectedHeader);

    // The receipt's line, field by field: no piece, so PieceRef is the movement.
    const std::string second = file.substr(file.find("\r\n", expectedHeader.size()) + 2);
    ASSERT_TRUE(second.ends_with("\r\n"));
    std::vector<std::string> values;
    std::string value;
    // Split by hand so that empty fields count. Two tabs in a row give an empty value.
    for (char c : second.substr(0, second.size() - 2)) {
        if (c == '\t') {
            values.push_back(value);
            value.clear();
        } else {
            value += c;
        }
    }
    // The last field has no tab after it, so it is added here. Without this step there would be 17
    // values, as the final column is empty.
    values.push_back(value);
    const std::vector<std::string> expected = {"VT", "VT", "31", "20240515", "706000", "Ventes", "", "", "31",
                                               "20240515", "Vente", "0,00", "200,00", "", "", "20240515", "", ""};
    // The counts must agree before the loop, which indexes both lists with the positions of the
    // titles.
    ASSERT_EQ(values.size(), header.size());
    for (std::size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(values[i], expected[i]) << header[i];

    // With a piece, the reference column holds F12 and not the movement 24. The account's name
    // goes through the same conversion as the label.
    CPComptaEcriture accented = lines[0];
    accented.debit = 1234.5;
    accented.compte = Account("601000", "Achats \x8E" "quipement");
    EXPECT_EQ(File(18, {accented}).substr(expectedHeader.size()),
              "AC\tAC\t24\t20240305\t601000\tAchats \xE9quipement\t\t\tF12\t20240305\t" + kCafeWin +
                  "\t1234,50\t0,00\t\t\t20240305\t\t\r\n");
}

// The legal layout converts a text only when it holds more than plain ASCII: a character to
// convert or a CR anywhere in it, the first bytes or the last, is converted.
TEST_F(EntriesWriterTest, FECConvertsTextsWhereverTheirLettersToConvertLie) {
    struct Case {
        std::string label, written;
    };
    // The labels put the character to convert first, last, in the middle or nowhere, in texts of
    // different lengths. "Seize caract\x8Fres" is sixteen bytes long, and the longer labels go
    // past that size. The empty text must still leave its field between two tabs.
    const Case cases[] = {
        {"Fournitures de bureau", "Fournitures de bureau"},
        {"\x8E" "tiquettes", "\xE9tiquettes"},
        {"Abonnement \x8Et\x8E", "Abonnement \xE9t\xE9"},
        {"Fournitures de bureau \x8E", "Fournitures de bureau \xE9"},
        {"Ligne un\rligne deux", "Ligne un\r\nligne deux"},
        {"Seize caract\x8Fres", "Seize caract\xE8res"},
        {"", ""},
    };
    QLRExportComptableInfos settings;
    settings.formatEcritures = qlr_entry_format::kFEC;
    // A stream holding just the titles gives the length to remove from each file, so the expected
    // text is the entry line alone.
    CPHandleStream headerOnly(true, true);
    WriteEcrituresHeader(settings, headerOnly, nullptr);
    for (const Case& c : cases) {
        CPComptaEcriture line = FourLines()[1];
        Set(line.libelle, sizeof line.libelle, c.label);
        const std::string record = File(18, {line}).substr(testing_stream::Content(headerOnly).size());
        EXPECT_EQ(record, "VT\tVT\t31\t20240515\t706000\tVentes\t\t\t31\t20240515\t" + c.written +
                              "\t0,00\t200,00\t\t\t20240515\t\t\r\n")
            << c.label;
    }
}

// One export's lines keep each day's digits from line to line: days of other years on the same
// month and day, and days of months apart, follow one another and each line keeps its own date.
TEST_F(EntriesWriterTest, FECLinesOfOneExportKeepEachDaysDigits) {
    struct Day {
        int day, month, year;
        std::string digits;
    };
    // The second day differs from the first by its year alone: digits looked up by day and month
    // only would give 20240115 where 20250115 is due. Later rows return to days already written,
    // after others have come between.
    const Day days[] = {
        {15, 1, 2024, "20240115"}, {15, 1, 2025, "20250115"}, {3, 6, 2024, "20240603"},
        {15, 1, 2024, "20240115"}, {31, 12, 2023, "20231231"}, {3, 6, 2024, "20240603"},
        {1, 7, 2024, "20240701"},  {15, 1, 2025, "20250115"}, {1, 2, 2024, "20240201"},
    };
    QLRExportComptableInfos settings;
    settings.formatEcritures = qlr_entry_format::kFEC;
    CPHandleStream stream(true, true);
    // The writer is kept for the whole loop, since what it remembers from one line to the next is
    // what is under test. No header is written, so the expected text starts with the first entry.
    CPEcrituresLineWriter writer(settings, stream, nullptr);
    for (const Day& day : days) {
        CPComptaEcriture line = FourLines()[1];
        line.date = MakeCPDate(day.day, day.month, day.year);
        writer.Write(line);
    }
    // Lines of this format may still be waiting in the writer, so the stream is complete only
    // after the flush.
    writer.Flush();
    std::string expected;
    for (const Day& day : days)
        expected += "VT\tVT\t31\t" + day.digits + "\t706000\tVentes\t\t\t31\t" + day.digits +
                    "\tVente\t0,00\t200,00\t\t\t" + day.digits + "\t\t\r\n";
    EXPECT_EQ(testing_stream::Content(stream), expected);
}

// The lines of one operation share their date and are written one after the other; a day of
// another year on the same month and day between two runs of them keeps its own digits.
TEST_F(EntriesWriterTest, FECLinesInRunsOfOneDateKeepTheirDigits) {
    // The first two rows repeat a date, the third changes only its year, and the last goes back to
    // the first date. Digits must be reused within a run and replaced as soon as the run ends.
    const std::pair<CPDate, std::string> dates[] = {
        {MakeCPDate(15, 1, 2024), "20240115"}, {MakeCPDate(15, 1, 2024), "20240115"},
        {MakeCPDate(15, 1, 2025), "20250115"}, {MakeCPDate(15, 1, 2025), "20250115"},
        {MakeCPDate(15, 1, 2024), "20240115"},
    };
    QLRExportComptableInfos settings;
    settings.formatEcritures = qlr_entry_format::kFEC;
    CPHandleStream stream(true, true);
    CPEcrituresLineWriter writer(settings, stream, nullptr);
    std::string expected;
    for (const auto& [date, digits] : dates) {
        CPComptaEcriture line = FourLines()[1];
        line.date = date;
        writer.Write(line);
        expected += "VT\tVT\t31\t" + digits + "\t706000\tVentes\t\t\t31\t" + digits + "\tVente\t0,00\t200,00\t\t\t" +
                    digits + "\t\t\r\n";
    }
    writer.Flush();
    EXPECT_EQ(testing_stream::Content(stream), expected);
}

// An export's lines written by one writer, the legal layout's handed on some at a time, are the
// bytes of the same lines written one by one.
TEST_F(EntriesWriterTest, OneWriterWritesTheBytesOfLinesWrittenOneByOne) {
    std::vector<CPComptaEcriture> lines;
    for (int i = 0; i < 60; ++i) {
        CPComptaEcriture line = FourLines()[static_cast<std::size_t>(i % 4)];
        // Days stop at 28, so every month and year they are paired with gives a valid date. The
        // three cycles of 28, 12 and 5 do not line up again within 60 lines, so no two entries
        // share a date.
        line.date = MakeCPDate(1 + i % 28, 1 + i % 12, 2020 + i % 5);
        // Long texts: the legal layout's buffer fills and is handed on between lines.
        Set(line.libelle, sizeof line.libelle, std::string(200 + i, static_cast<char>('a' + i % 26)) + "\x8E\r");
        Set(line.compte.intitule, sizeof line.compte.intitule, std::string(250, 'T') + "\x8F");
        lines.push_back(line);
    }
    // The comparison runs over formats 1 to 18 with no chosen fields. Formats 16 and 17 therefore
    // compare empty files, and 14 and 15 take no entry line.
    for (std::uint8_t format = 1; format <= 18; ++format) {
        QLRExportComptableInfos settings;
        settings.formatEcritures = format;
        CPHandleStream stream(true, true);
        WriteEcrituresHeader(settings, stream, nullptr);
        CPEcrituresLineWriter writer(settings, stream, nullptr);
        for (const CPComptaEcriture& line : lines)
            writer.Write(line);
        // Must come before the content is read and while the stream still exists; otherwise the
        // last lines held by the writer would be missing from the comparison.
        writer.Flush();
        EXPECT_EQ(testing_stream::Content(stream), File(format, lines)) << int(format);
    }
}

TEST_F(EntriesWriterTest, ReceiptAndExpenseFormatsTakeNoEntryLine) {
    // The file without entries gives the length of whatever header the format has. Nothing may
    // follow it once the four entries are added. 0, 19 and 20 lie outside the range of formats
    // tested above.
    for (std::uint8_t format : {0, 14, 15, 19, 20})
        EXPECT_EQ(File(format, FourLines()).substr(File(format, {}).size()), "") << int(format);
}

TEST_F(EntriesWriterTest, LineEndsInsideFixedWidthTextsBecomeBlanks) {
    CPComptaEcriture line = FourLines()[1];
    Set(line.libelle, sizeof line.libelle, "Vente\rmai");
    // These formats rely on column positions, so a CR is replaced by a single blank, which keeps
    // the width. Format 13 instead writes it as CR LF.
    for (std::uint8_t format : {2, 5, 10, 11}) {
        const std::string record = File(format, {line});
        EXPECT_NE(record.find("Vente mai"), std::string::npos) << int(format);
        // The one CR left is the record's own end, whether the format closes with CR alone (5 and
        // 10) or with CR LF (2 and 11).
        EXPECT_EQ(std::count(record.begin(), record.end(), '\r'), 1) << int(format);
    }
}

TEST_F(EntriesWriterTest, EuroTestIsExact) {
    struct Case {
        std::string currency;
        bool euro;
    };
    // The whole code is compared, with its case: EU is not taken as the start of EUR, and
    // lower-case forms do not count. An empty code is not the euro either.
    for (const Case& c : {Case{"E", true}, Case{"EUR", true}, Case{"XEU", true}, Case{"eur", false},
                          Case{"e", false}, Case{"EU", false}, Case{"", false}}) {
        CPComptaEcriture line = FourLines()[0];
        Set(line.devise, sizeof line.devise, c.currency);
        EXPECT_EQ(line.IsEuro(), c.euro) << c.currency;
    }
}

}  // namespace
