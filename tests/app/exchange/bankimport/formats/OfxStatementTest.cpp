// The OFX reader's element values one by one: where a value ends, the amounts other writers give
// (grouped digits, either decimal mark) and the dates, and what is refused rather than read as 0.

#include "app/exchange/bankimport/formats/OfxStatement.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;

// Feeds OFX text from memory to the reading functions and checks their result, the value they give
// and what a refusal leaves in the caller's variable. Element wraps one line in a transaction and
// stacks a memory stream, a line stream and an OfxReader, which the value tests pass to
// ReadOfxTagValue, ReadOfxAmount or ReadOfxDate. The last test builds the same stack around a
// whole statement and reads it in file order through one reader: header, message set, statement
// start, transactions, then balance.
class OfxValueTest : public testing_locale::ParisTest {
protected:
    // One transaction's element, as an SGML file writes it on its line.
    void Element(const std::string& line) {
        // Each call builds a new stack, so no reading position carries over from the case before.
        // The line stream is built on the memory stream and the reader on the line stream, which
        // fixes the order of these steps.
        memory = std::make_unique<CPHandleStream>(true, true);
        const std::string text = "<STMTTRN>\r" + line + "\r</STMTTRN>\r";
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        memory->Write(text.data(), length);
        lines = std::make_unique<CPTabCrStream>(*memory, true);
        reader = std::make_unique<OfxReader>(*lines);
    }

    // The order of these members matters: they are destroyed from last to first, so the reader
    // goes before the lines it reads and the lines before the memory under them.
    std::unique_ptr<CPHandleStream> memory;
    std::unique_ptr<CPTabCrStream> lines;
    std::unique_ptr<OfxReader> reader;
};

// Blanks around a value are dropped, and a tag inside a comment counts for nothing. The number is
// read as text, so 0001234 keeps its zeros. An element with nothing after its tag is still found:
// the result is true and the value empty.
TEST_F(OfxValueTest, AValueEndsAtItsClosingTagACommentOrTheLineEnd) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"<CHECKNUM>0001234", "0001234"},
        {"<CHECKNUM>0001234</CHECKNUM>", "0001234"},
        {"<CHECKNUM>0001234 <!-- second carnet -->", "0001234"},
        {"<NAME>  CB CARREFOUR  <!-- <MEMO>x -->", "CB CARREFOUR"},
        {"<NAME>", ""},
    };
    for (const auto& c : cases) {
        Element(c.line);
        // Searching backwards from position 0 can match only at the start of the line, so this
        // asks whether the line begins with the NAME tag.
        const char* tag = std::string(c.line).rfind("<NAME>", 0) == 0 ? "<NAME>" : "<CHECKNUM>";
        Str255 value;
        // The assertion ends the test on a failed read, because value has no initial content and
        // its length byte means something only once the read has filled it.
        ASSERT_TRUE(ReadOfxTagValue(*reader, tag, "</STMTTRN>", value, false)) << c.line;
        EXPECT_EQ(Bytes(value), c.value) << c.line;
    }
}

// When both marks occur, the last one is the decimal mark and the other only groups digits: in
// "1.234,56" the comma comes last, the point is dropped and the result is 1234.56. A blank between
// digits is grouping too. A sign with no digit, a sign inside the number or a word after it
// refuses the whole text.
TEST_F(OfxValueTest, AmountsTakeTheLastMarkAsDecimalOrAreRefused) {
    const struct {
        const char* text;
        bool read;
        // Compared only when the text is read; the 0.0 of the refused rows is a filler.
        double value;
    } cases[] = {
        {"-12.50", true, -12.5},         {"-12,50", true, -12.5},       {"-1,234.56", true, -1234.56},
        {"1.234,56", true, 1234.56},     {"1 234,56", true, 1234.56},   {"+5", true, 5.0},
        {"1234", true, 1234.0},          {"-45.00 <!-- frais -->", true, -45.0},
        {"12.50</TRNAMT>", true, 12.5},  {"douze", false, 0.0},         {"", false, 0.0},
        {"12.50 EUR", false, 0.0},       {"-", false, 0.0},             {"1.2-3", false, 0.0},
    };
    for (const auto& c : cases) {
        Element(std::string("<TRNAMT>") + c.text);
        // No row expects -7, so a refused amount that was wrongly set to 0 would show.
        double amount = -7.0;
        EXPECT_EQ(ReadOfxAmount(*reader, "<TRNAMT>", "</STMTTRN>", amount, false), c.read) << c.text;
        EXPECT_DOUBLE_EQ(amount, c.read ? c.value : -7.0) << c.text << ": a refused value changes nothing";
    }
}

// Only the first eight digits of the long form count: 20230115120000 gives 15 January 2023, with
// the time and the zone left out. A text with slashes is taken day first. Month 13 and day 0 are
// refused, while 29 February passes in 2024, a leap year.
TEST_F(OfxValueTest, DatesAreEightDigitsYearFirstOrADateTextAndNothingElse) {
    const struct {
        const char* text;
        // Zero stands for a refused text. It is also the value the variable starts with, so one
        // field gives both the expected result and the expected date.
        CPDate date;
    } cases[] = {
        {"20230115120000[-5:EST]", MakeCPDate(15, 1, 2023)},
        {"20240229", MakeCPDate(29, 2, 2024)},
        {"15/01/2024", MakeCPDate(15, 1, 2024)},
        {"19961001", 0},  // the eight-digit form is read from 2000 on only
        {"20231301", 0},
        {"20230100", 0},
        {"N/A", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        Element(std::string("<DTPOSTED>") + c.text);
        CPDate date = 0;
        EXPECT_EQ(ReadOfxDate(*reader, "<DTPOSTED>", "</STMTTRN>", date, false), c.date != 0) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
    }
}

// One statement written three ways: every element on one line, one element per line, and each
// transaction on its own line as many banks write them. Each reads alike.
TEST_F(OfxValueTest, AStatementReadsAlikeWhateverItsElementsShareALine) {
    // Each inner list is a group that the third layout keeps on one line. The transactions differ
    // on purpose: the second closes some of its elements and has a time after its date, and the
    // third gives its number and amount before its date.
    const std::vector<std::vector<std::string>> statement = {
        {"<OFX>"},
        {"<SIGNONMSGSRSV1>", "<SONRS>", "<STATUS>", "<CODE>0", "</STATUS>", "<DTSERVER>20261220", "</SONRS>",
         "</SIGNONMSGSRSV1>"},
        {"<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STMTRS>", "<CURDEF>EUR"},
        {"<BANKACCTFROM>", "<BANKID>30004", "<ACCTID>12345", "<ACCTTYPE>CHECKING", "</BANKACCTFROM>"},
        {"<BANKTRANLIST>", "<DTSTART>20261201", "<DTEND>20261220"},
        {"<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20261213", "<TRNAMT>-45.00", "<NAME>BOULANGERIE",
         "<MEMO>PAIN", "</STMTTRN>"},
        {"<STMTTRN>", "<TRNTYPE>CREDIT", "<DTPOSTED>20261215120000[-5:EST]", "<TRNAMT>1500.00</TRNAMT>",
         "<NAME>VIR SALAIRE</NAME>", "</STMTTRN>"},
        {"<STMTTRN>", "<TRNTYPE>CHECK", "<CHECKNUM>0001234", "<TRNAMT>-60.00", "<DTPOSTED>20261218",
         "<NAME>CHEQUE", "</STMTTRN>"},
        {"</BANKTRANLIST>", "<LEDGERBAL>", "<BALAMT>2345.67", "<DTASOF>20261220", "</LEDGERBAL>", "</STMTRS>",
         "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"},
    };
    // Puts elementBreak between the elements of a group and groupBreak after the group. With both
    // empty, everything after the header block runs together on one line.
    const auto layout = [&](const char* elementBreak, const char* groupBreak) {
        std::string text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n";
        for (const auto& group : statement) {
            // The last element is recognised by its address, not its text, and gets no
            // elementBreak; otherwise the layout with one element per line would have a blank line
            // after each group.
            for (const std::string& element : group)
                text += element + (&element == &group.back() ? "" : elementBreak);
            text += groupBreak;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } layouts[] = {
        {"one line", layout("", "")},
        {"one element per line", layout("\r\n", "\r\n")},
        {"transactions on one line", layout("", "\r\n")},
    };
    // A transaction is written as date, amount, then name, memo and check number with bars between
    // them. Empty fields keep their bars, so a value that lands in the wrong field changes the
    // text.
    const std::vector<std::string> expected = {
        "13/12/2026 -45 BOULANGERIE|PAIN|", "15/12/2026 1500 VIR SALAIRE||", "18/12/2026 -60 CHEQUE||0001234",
        "balance 2345.67"};
    for (const auto& l : layouts) {
        memory = std::make_unique<CPHandleStream>(true, true);
        std::uint32_t length = static_cast<std::uint32_t>(l.text.size());
        memory->Write(l.text.data(), length);
        lines = std::make_unique<CPTabCrStream>(*memory, true);
        reader = std::make_unique<OfxReader>(*lines);
        // These three steps are asserted because the later reads depend on them: the message set
        // gives the kind that the statement start needs, and the transactions come after that
        // start.
        ASSERT_TRUE(ReadOfxHeader(*reader)) << l.name;
        std::int16_t kind = 0;
        ASSERT_TRUE(FindOfxMessageSet(*reader, kind)) << l.name;
        OfxAccountInfo info;
        ASSERT_TRUE(ReadOfxStatementStart(*reader, kind, info)) << l.name;
        EXPECT_EQ(Bytes(info.accountId), "12345") << l.name;
        std::vector<std::string> read;
        OfxTransaction transaction;
        // The same object is filled on each turn. The first transaction has a memo and the second
        // has none, so the expected "VIR SALAIRE||" also shows that nothing is left over from the
        // read before.
        while (ReadOfxTransaction(*reader, transaction)) {
            EXPECT_TRUE(transaction.readable) << l.name;
            char amount[32];
            std::snprintf(amount, sizeof amount, "%g", transaction.amount);
            read.push_back(std::to_string(GetCPDateDay(transaction.date)) + "/" + std::to_string(GetCPDateMonth(transaction.date)) + "/" +
                           std::to_string(GetCPDateYear(transaction.date)) + " " + amount + " " + Bytes(transaction.name) + "|" +
                           Bytes(transaction.memo) + "|" + Bytes(transaction.checkNumber));
        }
        double balance = 0.0;
        // The loop above has to stop at the end of the transaction list without using up the
        // balance, even in the layout where both are on the same line.
        EXPECT_TRUE(ReadOfxLedgerBalance(*reader, balance)) << l.name;
        char text[32];
        std::snprintf(text, sizeof text, "balance %.2f", balance);
        read.push_back(text);
        EXPECT_EQ(read, expected) << l.name;
    }
}

}  // namespace
