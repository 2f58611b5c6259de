// The QIF reader's pieces that the golden statements do not reach one by one: the amount and
// quantity texts, the header lines and list types, the layout variants found by the detector.

#include "app/exchange/bankimport/formats/QifStatement.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "platform/system/SystemInfo.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Checks QIF reading from the smallest piece upwards: amount and quantity texts, header lines,
// layout detection, then whole transactions with their splits and investment lines. Memory turns a
// text into a stream, a CPTabCrStream is laid over it, and InitQifReader must tie the QifReader to
// those lines before a header or transaction is read. Detection takes the line stream directly.
// Tests that provoke a refusal replace the platform's alert sound sink and set it to null
// afterwards.
class QifPieceTest : public testing_locale::ParisTest {
protected:
    // Gives back a stream placed at its first byte. The caller keeps it in a variable declared
    // before the CPTabCrStream, which works on it and must not outlive it.
    CPHandleStream Memory(const std::string& text) {
        CPHandleStream stream(true, true);
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        stream.Write(text.data(), length);
        stream.SetPosition(0, CPStream::kFromStart);
        return stream;
    }
};

// The last mark wins even where it looks like grouping: "1,234" gives 1.234 and "1.234.567" gives
// 1234.567. A semicolon counts as a mark, and letters before the number are passed over. An empty
// text reads as 0, but a text without digits is refused.
TEST_F(QifPieceTest, AmountsTakeTheLastMarkAmongTheLastFiveCharactersAsDecimal) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // The literal with the A0 byte is cut in two because a hex escape takes in the hex digits that
    // follow it, and the zeros would become part of it.
    const Case cases[] = {
        {"1,234.56", true, 1234.56}, {"-1 234,56", true, -1234.56}, {"1234", true, 1234.0},
        {"1,234", true, 1.234},      {"1.234.567", true, 1234.567}, {"EUR 12;5", true, 12.5},
        {"12\xA0" "000,00", true, 12000.0}, {"", true, 0.0},        {"douze", false, 0.0},
    };
    int beeps = 0;
    // The sink holds a reference to the local counter, so it has to be removed before this test
    // returns.
    platform::SetAlertSoundSink([&] { ++beeps; });
    int failures = 0;
    for (const Case& c : cases) {
        double value = -7.0;
        EXPECT_EQ(ParseQifAmount(P(c.text), value), c.read) << c.text;
        if (c.read)
            EXPECT_NEAR(value, c.value, 1e-9) << c.text;
        else
            ++failures;
    }
    // One alert for each refused text and none for those that are read; with these rows that makes
    // one.
    EXPECT_EQ(beeps, failures);
    platform::SetAlertSoundSink(nullptr);
}

// The search for the mark starts one place before the end, which is enough for "1,5", whose comma
// is the second character from the end.
TEST_F(QifPieceTest, QuantitiesNeverTakeTheLastCharacterAsTheMark) {
    double value = 0.0;
    ASSERT_TRUE(ParseQifQuantity(P("1,5"), value));
    EXPECT_NEAR(value, 1.5, 1e-9);
    // A trailing mark is not the decimal one: the comma before it is.
    ASSERT_TRUE(ParseQifQuantity(P("12,5."), value));
    EXPECT_NEAR(value, 12.5, 1e-9);
}

TEST_F(QifPieceTest, HeaderLinesAndListTypes) {
    struct Case {
        const char* line;
        // 0 is a line without the exclamation mark, 1 the mark with no known word after it, 2 a
        // type or option line that gives a word, 3 an account line in either language and 4 a
        // clear line.
        int result;
        const char* word;
        int listType;
    };
    // The word comes back with its blanks, as in "banque " and " Oth A", and GetQifListType must
    // still know it. An option's word is no list type and gives 0.
    const Case cases[] = {
        {"!Type:Bank", 2, "Bank", 1},  {"!type:banque ", 2, "banque ", 1}, {"!Type\xA0:CCard", 2, "CCard", 3},
        {"!Option:AutoSwitch", 2, "AutoSwitch", 0}, {"!Account", 3, "", 0},  {"!COMPTE", 3, "", 0},
        {"!", 1, "", 0},               {"!Clear:AutoSwitch", 4, "", 0},     {"D01/01/24", 0, "", 0},
        {"!Type: Oth A", 2, " Oth A", 5}, {"!Type:Memorized", 2, "Memorized", 9}, {"!Type:Invst", 2, "Invst", 4},
    };
    for (const Case& c : cases) {
        CPHandleStream memory = Memory(std::string(c.line) + "\r\n");
        CPTabCrStream lines(memory, true);
        QifReader reader;
        InitQifReader(reader, lines, 1, 1, 0);
        Str255 word = {0};
        EXPECT_EQ(ReadQifHeaderLine(reader, word), c.result) << c.line;
        // Only result 2 comes with a word to check; in the other rows the word and the list type
        // are fillers.
        if (c.result == 2) {
            EXPECT_EQ(Bytes(word), c.word) << c.line;
            EXPECT_EQ(GetQifListType(word), c.listType) << c.line;
        }
    }
}

TEST_F(QifPieceTest, TheDetectorFindsVariantEncodingAndDateOrder) {
    struct Case {
        const char* name;
        std::string file;
        bool qif;
        int variant;
        // Written only when UTF-8 was seen.
        int encoding;
        // Set to 1 only when a date cannot be day first: 12/25/2005 has 25 in second place, which
        // is no month. 01/02/05 could be either and stays 0.
        int usDates;
    };
    // What tells the variants apart is the line that holds the kind of payment: "Carte" in M gives
    // variant 3 and "Chèque" in N gives variant 4. The two bytes of its accented letter are UTF-8,
    // hence encoding 2.
    const Case cases[] = {
        {"standard", "!Type:Bank\r\nD25/12/2005\r\nT-1\r\nPA\r\n^\r\n", true, 1, 0, 0},
        {"month first", "!Type:Bank\r\nD12/25/2005\r\nT-1\r\nPA\r\n^\r\n", true, 1, 0, 1},
        {"kind in M", "!Type:Bank\r\nD01/02/05\r\nNRETRAIT DAB\r\nMCarte\r\nT-1\r\n^\r\n", true, 3, 0, 0},
        {"kind in N", "!Type:Bank\r\nD01/02/05\r\nNCh\xC3\xA8que\r\nPLOYER\r\nM\r\nT-1\r\n^\r\n", true, 4, 2, 0},
        {"no bang", "D01/02/05\r\nT-1\r\n^\r\n", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CPHandleStream memory = Memory(c.file);
        CPTabCrStream lines(memory, true);
        // Set to 0 afresh for each case, so an output the detector does not write compares as 0
        // and not as the value of the case before.
        std::uint8_t listType = 0, variant = 0, encoding = 0, usDates = 0, investment = 0;
        EXPECT_EQ(IsQifFile(lines, &listType, &variant, &encoding, &usDates, &investment), c.qif) << c.name;
        // Detection puts the position back whether or not it accepts the file, so the next reader
        // starts at the first byte.
        EXPECT_EQ(memory.GetPosition(), 0u) << c.name;
        EXPECT_EQ(variant, c.variant) << c.name;
        EXPECT_EQ(encoding, c.encoding) << c.name;
        EXPECT_EQ(usDates, c.usDates) << c.name;
    }
}

TEST_F(QifPieceTest, TransactionsOfTheVariantsAndTheirSplits) {
    // The text starts at a transaction, with no header line to read first. Its two splits, 600 and
    // 400, add up to the amount of 1000.
    const std::string file = "D1/2'05\r\nNVIR\r\nPPAYE\r\nMMEMO\r\nLSalaire\r\nT1 000,00\r\n"
                             "SA\r\n$600\r\nEun\r\nSB\r\n$400\r\n^\r\n";
    CPHandleStream memory = Memory(file);
    CPTabCrStream lines(memory, true);
    QifReader reader;
    // The last argument is 1 for month first, so 1/2'05 is 2 January 2005; the same digits read
    // day first would be 1 February.
    InitQifReader(reader, lines, 1, 1, 1);
    QifTransactionRecord record;
    bool splits = false;
    bool opening = false;
    // Reads up to the first split and reports through splits that some follow. They are then
    // fetched with ReadQifSplit on the same reader, one a call, until more comes back false.
    ASSERT_TRUE(ReadQifTransaction(reader, 1, record, splits, opening));
    EXPECT_TRUE(splits);
    EXPECT_EQ(record.date, MakeCPDate(2, 1, 2005));
    EXPECT_EQ(Bytes(record.payee), "PAYE");
    EXPECT_EQ(Bytes(record.memo), "MEMO");
    EXPECT_EQ(Bytes(record.number), "VIR");
    EXPECT_EQ(Bytes(record.category), "Salaire");
    EXPECT_DOUBLE_EQ(record.amount, 1000.0);
    QifSplitRecord first;
    bool more = false;
    ASSERT_TRUE(ReadQifSplit(reader, first, more));
    EXPECT_TRUE(more);
    EXPECT_EQ(Bytes(first.category), "A");
    EXPECT_EQ(Bytes(first.memo), "un");
    EXPECT_DOUBLE_EQ(first.amount, 600.0);
    QifSplitRecord second;
    ASSERT_TRUE(ReadQifSplit(reader, second, more));
    EXPECT_FALSE(more);
    EXPECT_DOUBLE_EQ(second.amount, 400.0);

    // Variant 3 keeps N in the memo and drops M; variant 4 moves P to the memo and drops N.
    for (const std::uint8_t variant : {3, 4}) {
        // The same text serves both variants, so only the variant given to InitQifReader can make
        // the results differ. The reader is tied to the new lines on each turn, since the old ones
        // end with the turn.
        CPHandleStream again = Memory("D01/02/05\r\nNRETRAIT\r\nPPAYE\r\nMCarte\r\nT-1\r\n^\r\n");
        CPTabCrStream text(again, true);
        InitQifReader(reader, text, variant, 1, 0);
        QifTransactionRecord read;
        ASSERT_TRUE(ReadQifTransaction(reader, 1, read, splits, opening));
        EXPECT_EQ(Bytes(read.payee), variant == 3 ? "PAYE" : "");
        EXPECT_EQ(Bytes(read.memo), variant == 3 ? "RETRAIT" : "PAYE");
        EXPECT_EQ(Bytes(read.number), "");
    }
}

// The action in N, the security in Y and the quantity in Q make the record an investment one. The
// second transaction shows that an unreadable quantity throws and is not taken as 0.
TEST_F(QifPieceTest, InvestmentLinesAndTheirFailures) {
    CPHandleStream memory = Memory("D01/02/05\r\nNSell\r\nYACME\r\nQ10,5\r\nI12.25\r\nT128,63\r\n$5\r\n^\r\n"
                                   "D01/02/05\r\nQdix\r\n^\r\n");
    CPTabCrStream lines(memory, true);
    QifReader reader;
    InitQifReader(reader, lines, 1, 1, 0);
    QifTransactionRecord record;
    bool splits = false;
    bool opening = false;
    ASSERT_TRUE(ReadQifTransaction(reader, 1, record, splits, opening));
    EXPECT_FALSE(splits);
    EXPECT_EQ(record.action, 2);
    EXPECT_EQ(record.isInvestment, 1);
    EXPECT_EQ(Bytes(record.security), "ACME");
    EXPECT_DOUBLE_EQ(record.quantity, 10.5);
    EXPECT_DOUBLE_EQ(record.price, 12.25);
    // An empty sink keeps the refused quantity below from making a sound while the test runs.
    platform::SetAlertSoundSink([] {});
    QifTransactionRecord bad;
    EXPECT_THROW(ReadQifTransaction(reader, 1, bad, splits, opening), CPException);
    platform::SetAlertSoundSink(nullptr);
}

}  // namespace
