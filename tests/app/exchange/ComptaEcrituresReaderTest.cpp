/*
 * Checks that accounting entries are read correctly from a byte stream, one ReadEcriture call per
 * entry, and that CanReadEcritures judges whether a stream fits a layout. Three tests send the
 * sample lines through the export code, read the bytes back and compare field by field; the others
 * alter a written record or spell out the bytes by hand. Each entry is read into a line already
 * filled with marks, so a field the layout does not carry shows up as a mark left in place. The
 * stream's position is what links one read to the next, so a whole file goes through a single
 * stream.
 */
#include "app/exchange/accounting/ComptaEcrituresReader.h"

#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "tests/app/exchange/ComptaTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

using namespace testing_compta;
using testing_pstring::Bytes;

namespace {

class EntriesReaderTest : public testing_locale::ParisTest {
protected:
    // Reading layouts and writing formats are numbered separately: layout 2 reads format 2, but
    // layout 3 reads format 9 and layout 4 reads format 11. Layout 1 even refuses what format 1
    // writes.
    static QLRImportComptableInfos Layout(std::uint8_t layout) {
        QLRImportComptableInfos settings;
        settings.formatEcritures = layout;
        return settings;
    }

    // Every entry until the first false, each read into a line the caller marked.
    static std::vector<CPComptaEcriture> ReadAll(std::uint8_t layout, const std::string& bytes) {
        // One stream serves the whole loop, since each read carries on where the one before it
        // stopped.
        CPHandleStream stream = testing_stream::Over(bytes);
        std::vector<CPComptaEcriture> lines;
        for (;;) {
            // A fresh marked line for each entry: reusing the last one would let a value read
            // earlier pass for one read now.
            CPComptaEcriture line = Marked();
            // False ends the list both at the end of the data and at a refused record, and the
            // refused line is dropped. A lone bad record therefore gives an empty vector, which is
            // what the refusal tests look for.
            if (!ReadEcriture(Layout(layout), stream, line))
                return lines;
            lines.push_back(line);
        }
    }

    // A line whose every field the reader may keep says so.
    static CPComptaEcriture Marked() {
        // The marks differ from the values in the sample lines, so a kept field cannot be mistaken
        // for a read one. The amount 7, for instance, stands for a side the entry did not give.
        CPComptaEcriture line;
        line.mouvement = 777;
        line.date = MakeCPDate(1, 1, 2000);
        line.compte = Account("KEPT", "Gard\x8E");
        Set(line.devise, sizeof line.devise, "XXX");
        Set(line.piece, sizeof line.piece, "KP");
        Set(line.lettrage, sizeof line.lettrage, "LT");
        line.debit = 7;
        line.credit = 7;
        return line;
    }

    // Writes the entries without calling the header function, so bytes of format 9 start directly
    // with the mark of the first entry.
    static std::string Written(std::uint8_t format, const std::vector<CPComptaEcriture>& lines) {
        QLRExportComptableInfos settings;
        settings.formatEcritures = format;
        CPHandleStream stream(true, true);
        for (const CPComptaEcriture& line : lines)
            WriteEcriture(line, settings, stream, nullptr);
        return testing_stream::Content(stream);
    }
};

TEST_F(EntriesReaderTest, CielPCFilesReadBackByLayoutTwo) {
    const std::vector<CPComptaEcriture> written = FourLines();
    const std::vector<CPComptaEcriture> read = ReadAll(2, Written(2, written));
    ASSERT_EQ(read.size(), 4u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bytes(read[i].journal), Bytes(written[i].journal));
        EXPECT_EQ(read[i].date, written[i].date);
        EXPECT_EQ(Bytes(read[i].piece), Bytes(written[i].piece));
        EXPECT_EQ(Bytes(read[i].compte.numero), Bytes(written[i].compte.numero));
        EXPECT_EQ(Bytes(read[i].compte.intitule), Bytes(written[i].compte.intitule));
        EXPECT_EQ(Bytes(read[i].libelle), Bytes(written[i].libelle)) << "through code page 437";
        EXPECT_EQ(read[i].mouvement, 777u) << "the movement is not read";
        EXPECT_EQ(Bytes(read[i].lettrage), "LT");
    }
    // Only one amount and a side letter are stored in a record, so reading sets one side and
    // leaves the mark 7 on the other.
    EXPECT_EQ(read[0].debit, 1234.5);
    EXPECT_EQ(read[0].credit, 7) << "the side not given keeps its value";
    EXPECT_EQ(read[1].credit, 200);
    EXPECT_EQ(Bytes(read[0].devise), "EUR") << "N";
    EXPECT_EQ(Bytes(read[3].devise), "FRF") << "O";
}

TEST_F(EntriesReaderTest, CielPCRecordEndingWithCRAloneFails) {
    std::string record = Written(2, {FourLines()[0]});
    // Drops the LF of the closing CR LF. The first check then ends with two CRs and the second
    // with one; neither is accepted as a record end.
    record.pop_back();
    EXPECT_TRUE(ReadAll(2, record + "\r").empty());
    EXPECT_TRUE(ReadAll(2, record).empty());
}

// The date's columns, year first, read as the typed date "day/month/year" would be.
TEST_F(EntriesReaderTest, LayoutTwoDatesReadAsTheirTypedText) {
    struct Case {
        const char* columns;
        CPDate expected;  // 0: the record is refused
    };
    // Two-digit years are completed (0024 gives 2024, 0099 gives 1999) and a day past the month's
    // end rolls over: 31 February 2024 is two days after the 29th, hence 2 March. Month 13, day 0
    // and day 32 are refused. 5 and 6 February 2040 sit on either side of the upper limit.
    const Case cases[] = {
        {"20240512", MakeCPDate(12, 5, 2024)}, {"20240231", MakeCPDate(2, 3, 2024)},
        {"00240512", MakeCPDate(12, 5, 2024)}, {"00990512", MakeCPDate(12, 5, 1999)},
        {"20400205", MakeCPDate(5, 2, 2040)},  {"20400206", 0},
        {"19041231", 0},                       {"20241305", 0},
        {"20240500", 0},                       {"20240532", 0},
    };
    const std::string record = Written(2, {FourLines()[0]});
    for (const Case& c : cases) {
        std::string changed = record;
        // The date follows five columns of movement and two of journal, so it starts at offset 7
        // and takes eight bytes. The replacement has the same length, which keeps the later
        // columns in place.
        changed.replace(7, 8, c.columns);
        const std::vector<CPComptaEcriture> read = ReadAll(2, changed);
        if (c.expected == 0) {
            EXPECT_TRUE(read.empty()) << c.columns;
        } else {
            ASSERT_EQ(read.size(), 1u) << c.columns;
            EXPECT_EQ(read[0].date, c.expected) << c.columns;
        }
    }
}

TEST_F(EntriesReaderTest, ECGLinesReadBackByLayoutThree) {
    const std::vector<CPComptaEcriture> written = FourLines();
    const std::string file = Written(9, written);
    const std::vector<CPComptaEcriture> read = ReadAll(3, file);
    ASSERT_EQ(read.size(), 4u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bytes(read[i].journal), Bytes(written[i].journal));
        EXPECT_EQ(read[i].date, written[i].date);
        EXPECT_EQ(Bytes(read[i].piece), Bytes(written[i].piece));
        EXPECT_EQ(Bytes(read[i].compte.numero), Bytes(written[i].compte.numero));
        EXPECT_EQ(Bytes(read[i].libelle), Bytes(written[i].libelle));
        EXPECT_EQ(Bytes(read[i].compte.intitule), "Gard\x8E");
        EXPECT_EQ(Bytes(read[i].devise), "XXX");
    }
    EXPECT_EQ(read[0].debit, 1234.5);
    EXPECT_EQ(read[1].credit, 200) << "line 11 is 1";
    EXPECT_EQ(read[1].debit, 7);
    // Without its last line end, the last entry still reads.
    EXPECT_EQ(ReadAll(3, file.substr(0, file.size() - 1)).size(), 4u);
}

TEST_F(EntriesReaderTest, ECGEntryMustStartWithTheExactMark) {
    // The mark is the first four bytes and its CR the fifth, so substr(4) keeps that CR while
    // substr(5) lets a tab take its place.
    std::string file = Written(9, {FourLines()[0]});
    EXPECT_TRUE(ReadAll(3, "#ecg" + file.substr(4)).empty());
    EXPECT_TRUE(ReadAll(3, "#ECG\t" + file.substr(5)).empty()) << "a value ending with a tab";
    EXPECT_TRUE(ReadAll(3, file.substr(0, file.size() / 2)).empty()) << "cut short";
}

TEST_F(EntriesReaderTest, CEGIRecordsReadBackByLayoutFour) {
    const std::vector<CPComptaEcriture> written = FourLines();
    // The leading "Journal" line is not an entry; the reader passes over it and still finds all
    // four records.
    const std::vector<CPComptaEcriture> read = ReadAll(4, "Journal\r\n" + Written(11, written));
    ASSERT_EQ(read.size(), 4u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bytes(read[i].journal), Bytes(written[i].journal));
        EXPECT_EQ(read[i].date, written[i].date);
        EXPECT_EQ(Bytes(read[i].piece), "KP");
        EXPECT_EQ(Bytes(read[i].compte.intitule), "Gard\x8E");
    }
    // The account comes back with the zeros that filled it to eight columns, and the piece comes
    // back inside the label, having no field of its own in the record.
    EXPECT_EQ(Bytes(read[0].compte.numero), "60100000");
    EXPECT_EQ(Bytes(read[0].libelle), "F12 - Caf\x8E \x8Equipe");
    EXPECT_EQ(read[0].debit, 1234.5) << "cents digits";
    EXPECT_EQ(read[1].credit, 200);
    EXPECT_EQ(read[3].credit, 99.99);
}

TEST_F(EntriesReaderTest, CEGIAccountLosesLeadingZerosAndTheDateIsBuiltFromItsColumns) {
    // Year and month stand before the journal and the day after it: 2403, AC, 11 make 11 March
    // 2024. The amount is a text with a comma and blanks instead of twelve digits of cents.
    const std::string record = "E 2403AC 11 00401000 " + Blanks(10) + Pad("Libre", 23) + "C" + "  12,50  ";
    const std::vector<CPComptaEcriture> read = ReadAll(4, record);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(Bytes(read[0].compte.numero), "401000");
    EXPECT_EQ(read[0].date, MakeCPDate(11, 3, 2024));
    EXPECT_EQ(read[0].credit, 12.5) << "an amount text";
    EXPECT_TRUE(ReadAll(4, "E 2403AC 11 00401000 " + Blanks(10) + Pad("Libre", 23) + "Cdouze").empty());
}

TEST_F(EntriesReaderTest, TabSeparatedLayoutByFieldCount) {
    // The number of fields decides where each value is looked for. Eleven fields carry no account,
    // so KEPT stays; seventeen carry an account, a lettering and a currency letter. The three
    // records also end differently: CR, CR LF, and the end of the data.
    const std::string eleven = "VT\tx\t15/05/24\tVente\t0\t200,00\tx\tP1\tx\tx\tx\r";
    const std::string seventeen = "15/05/24\t706000\tVentes\t\t200\tVente\tVT\t\t\tP1\t\t\tAB\t\t\t\tE\r\n";
    const std::string lowerE = "15/05/24\t706000\tVentes\t\t200\tVente\tVT\t\t\tP1\t\t\tAB\t\t\t\te";
    std::vector<CPComptaEcriture> read = ReadAll(1, eleven + seventeen + lowerE);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(Bytes(read[0].compte.numero), "KEPT");
    EXPECT_EQ(Bytes(read[0].journal), "VT");
    EXPECT_EQ(Bytes(read[0].piece), "P1");
    EXPECT_EQ(read[0].credit, 200);
    EXPECT_EQ(read[0].debit, 0);
    EXPECT_EQ(Bytes(read[0].devise), "XXX");
    EXPECT_EQ(Bytes(read[1].compte.numero), "706000");
    EXPECT_EQ(Bytes(read[1].lettrage), "AB");
    EXPECT_EQ(Bytes(read[1].devise), "EUR");
    EXPECT_EQ(Bytes(read[2].devise), "XXX") << "a lower-case e changes nothing";
    EXPECT_TRUE(ReadAll(1, Written(1, FourLines())).empty()) << "thirteen fields";
    // Fourteen fields is an accepted count, so it is the text abc in the debit's place that makes
    // the record fail.
    EXPECT_TRUE(ReadAll(1, "15/05/24\tx\tx\tabc\t0\tx\tx\tx\tx\tx\tx\tx\tx\tx\r").empty()) << "not an amount";
}

TEST_F(EntriesReaderTest, CanReadEcrituresByLayout) {
    struct Case {
        std::uint8_t layout;
        std::string bytes;
        bool fits;
    };
    // Layout 1 goes by field count, 13 being refused while 11 and 14 fit, and layout 3 by its
    // exact first line. Layouts 2, 4 and 5 fit even with bytes that hold no entry, and 6 does not
    // fit.
    const Case cases[] = {
        {1, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\r", false},
        {1, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\r", true},
        {1, "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\r", true},
        {3, "#ECG\rAC\r", true},
        {3, "#ECG\tAC\r", false},
        {2, "", true},
        {4, "x", true},
        {5, "x", true},
        {6, "x", false},
    };
    for (const Case& c : cases) {
        CPHandleStream stream = testing_stream::Over(c.bytes);
        // Starting away from the beginning shows that the check goes back to byte 0 itself, and
        // leaves the stream there whatever the answer, ready for the first read.
        stream.SetPosition(1, CPStream::kFromStart);
        EXPECT_EQ(CanReadEcritures(Layout(c.layout), stream), c.fits) << int(c.layout) << " " << c.bytes;
        EXPECT_EQ(stream.GetPosition(), 0u);
    }
    // Layout 5 passes the check above, yet reading with it gives no entry.
    EXPECT_TRUE(ReadAll(5, "anything").empty());
}

}  // namespace
