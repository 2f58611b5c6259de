/*
 * Runs delimited-text streams (tab/CR, comma-separated, QIF) and a plain text writer over
 * in-memory byte streams. Writing tests compare the raw bytes with a literal; reading tests drain
 * the stream through ReadAll and compare the field text and both end flags. The formatted stream
 * and the byte stream beneath it share one position, so a test rewinds the byte stream before
 * reading back what it wrote. The same position shows whether counting or skipping moved the
 * stream.
 */
#include "framework/foundation/io/CPFormattedStream.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::P;

using testing_stream::Content;
using testing_stream::Over;

namespace {

struct ReadBack {
    std::string field;
    bool endOfRecord;
    bool atEnd;
};

// Stores the field before testing the end, because the last field can arrive together with atEnd.
// At 21 entries it gives up, so a stream that fails to report its end produces a size mismatch
// instead of an endless loop.
std::vector<ReadBack> ReadAll(CPFormattedStream& stream) {
    std::vector<ReadBack> fields;
    for (;;) {
        Str255 field;
        bool endOfRecord = false;
        const bool atEnd = stream.ReadField(field, endOfRecord);
        fields.push_back({Bytes(field), endOfRecord, atEnd});
        if (atEnd || fields.size() > 20)
            return fields;
    }
}

// The next field's text; the end of record goes to `endOfRecord` when asked.
std::string NextField(CPFormattedStream& stream, bool* endOfRecord = nullptr) {
    Str255 field;
    bool end = false;
    stream.ReadField(field, end);
    if (endOfRecord != nullptr)
        *endOfRecord = end;
    return Bytes(field);
}

// Reads from the current position and leaves the stream drained. The size assertion returns from
// this helper alone, which keeps the loop from indexing past the shorter list while the calling
// test carries on.
void ExpectFields(CPFormattedStream& stream, const std::vector<ReadBack>& expected) {
    const std::vector<ReadBack> got = ReadAll(stream);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].field, expected[i].field) << i;
        EXPECT_EQ(got[i].endOfRecord, expected[i].endOfRecord) << i;
        EXPECT_EQ(got[i].atEnd, expected[i].atEnd) << i;
    }
}

TEST(CPTabCrStream, FieldsEndWithTabRecordsWithCROrCRLF) {
    CPHandleStream crOnly(true, true);
    // The flag selects the record ending: true writes CR alone, false writes CR LF as in the
    // second half.
    CPTabCrStream a(crOnly, true);
    a.WriteField(P("A"), false);
    a.WriteField(P("B"), true);
    EXPECT_EQ(Content(crOnly), "A\tB\r");

    CPHandleStream crlf(true, true);
    CPTabCrStream b(crlf, false);
    b.WriteField(P("A"), false);
    b.WriteField(P("x\"y"), true);
    EXPECT_EQ(Content(crlf), "A\tx\"y\r\n");

    crlf.SetPosition(0, CPStream::kFromStart);
    // The closing CR LF is the last thing in the stream, so the final field reports both flags at
    // once and no empty field follows.
    ExpectFields(b, {{"A", false, false}, {"x\"y", true, true}});
}

TEST(CPTabCrStream, LineFeedsAndTheStreamEndCloseRecords) {
    CPHandleStream bytes = Over("a\tb\nc\r\nd");
    CPTabCrStream s(bytes, true);
    // The unterminated "d" closes its record without reporting the end; it takes one more read,
    // giving an empty field, to find it.
    ExpectFields(s, {{"a", false, false}, {"b", true, false}, {"c", true, false}, {"d", true, false}, {"", true, true}});
}

TEST(CPTabCrStream, CountingRecordsFollowsCRLines) {
    // A lone LF ends the count instead of opening another record: "a LF b LF c LF" stops at 1,
    // while "a CR b LF c CR" counts a, then b, and stops at 2. An empty stream counts as one
    // record, and a final CR does not add one.
    const struct {
        const char* text;
        std::int32_t records;
    } cases[] = {
        {"a\tb\rc\rd\r", 3}, {"a\r\nb\r\nc\r\n", 3}, {"a\nb\nc\n", 1}, {"", 1}, {"a\rb", 2}, {"a\rb\nc\r", 2},
    };
    for (const auto& c : cases) {
        CPHandleStream bytes = Over(c.text);
        CPTabCrStream s(bytes, true);
        EXPECT_EQ(s.CountRecords(false), c.records) << c.text;
    }

    CPHandleStream bytes = Over("a\rb\nc\r");
    CPTabCrStream s(bytes, true);
    bytes.SetPosition(3, CPStream::kFromStart);
    // Counting starts from the beginning whatever the position: from offset 3 it would meet the LF
    // at once and give 1. Passing true puts the position back afterwards.
    EXPECT_EQ(s.CountRecords(true), 2);
    EXPECT_EQ(bytes.GetPosition(), 3u);
    EXPECT_EQ(s.CountRecords(false), 2);
    EXPECT_EQ(bytes.GetPosition(), 4u);  // left after the LF that ended the count
}

TEST(CPTabCrStream, GoingToARecordPassesCRLinesOnly) {
    CPHandleStream bytes = Over("a\tb\rc\nd\re");
    CPTabCrStream s(bytes, true);
    bytes.SetPosition(3, CPStream::kFromStart);
    // Records are numbered from 1 and located from the start of the stream, so the move from
    // offset 3 goes backwards. Record 2 starts at 4, just after the CR at 3.
    EXPECT_TRUE(s.GoToRecord(1));
    EXPECT_EQ(bytes.GetPosition(), 0u);
    EXPECT_TRUE(s.GoToRecord(2));
    EXPECT_EQ(bytes.GetPosition(), 4u);
    EXPECT_FALSE(s.GoToRecord(3));  // "c" ends with LF alone

    CPHandleStream lines = Over("a\r\nb\r\nc");
    CPTabCrStream t(lines, false);
    ASSERT_TRUE(t.GoToRecord(3));
    EXPECT_EQ(NextField(t), "c");
    EXPECT_FALSE(t.GoToRecord(4));
}

TEST(CPTabCrStream, CountingAndSkippingFieldsStayInTheRecord) {
    CPHandleStream bytes = Over("a\tb\tc\rd\te");
    CPTabCrStream s(bytes, true);
    // Starts as the opposite of the expected result, so the check fails if the call leaves it
    // unset.
    bool atEnd = true;
    EXPECT_EQ(s.CountFieldsInRecord(true, atEnd), 3);
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(bytes.GetPosition(), 0u);

    // The argument is the number of the field to stand before, counted from the current one.
    // Skipping to 1 therefore moves nothing, and skipping to 3 passes a and b.
    EXPECT_TRUE(s.SkipFields(1));
    EXPECT_TRUE(s.SkipFields(3));
    EXPECT_EQ(NextField(s), "c");

    // Reading "c" consumed its CR, so this count covers "d" and "e" and, with false, stays at the
    // end.
    EXPECT_EQ(s.CountFieldsInRecord(false, atEnd), 2);
    EXPECT_EQ(bytes.GetPosition(), bytes.GetSize());
    bytes.SetPosition(0, CPStream::kFromStart);
    EXPECT_FALSE(s.SkipFields(4));  // the third field ends with CR
    bytes.SetPosition(6, CPStream::kFromStart);
    EXPECT_FALSE(s.SkipFields(3));  // "e" ends with the stream
}

TEST(CPFormattedStream, PaddedFieldsHaveExactlyTheWidth) {
    // Width 5 pads "ab" with three characters on the chosen side and cuts "abcdefg" to "abcde";
    // width 0 leaves just the delimiter.
    const struct {
        const char* text;
        int width;
        bool padAfter;
        const char* written;
    } cases[] = {
        {"ab", 5, true, "ab   \t"}, {"ab", 5, false, "   ab\t"}, {"abcdefg", 5, true, "abcde\t"}, {"ab", 0, true, "\t"},
    };
    for (const auto& c : cases) {
        CPHandleStream bytes(true, true);
        CPTabCrStream s(bytes, true);
        s.WritePaddedField(P(c.text), false, c.width, c.padAfter, ' ');
        EXPECT_EQ(Content(bytes), c.written) << c.text << " " << c.width;
    }
    CPHandleStream bytes(true, true);
    CPTabCrStream s(bytes, true);
    // A width above 255 is held to what a Str255 can contain: 254 zeros and the "7", then the CR.
    s.WritePaddedField(P("7"), true, 300, false, '0');
    EXPECT_EQ(Content(bytes), std::string(254, '0') + "7\r");
}

TEST(CPCSVStream, QuotedFieldsDoubleInnerQuotesAndReadBack) {
    CPHandleStream bytes(true, true);
    CPCSVStream s(bytes, ';', true);
    s.WriteField(P("x;y"), false);
    s.WriteField(P("a\"b"), true);
    EXPECT_EQ(Content(bytes), "\"x;y\";\"a\"\"b\"\r\n");

    bytes.SetPosition(0, CPStream::kFromStart);
    ExpectFields(s, {{"x;y", false, false}, {"a\"b", true, true}});

    // Files written with the inner quote single still read as before.
    CPHandleStream old = Over("\"a\"b\"\r\n");
    // The inner quote closes the quoting, b is taken as plain text and the last quote is dropped,
    // which leaves "ab".
    CPCSVStream t(old, ';', true);
    ExpectFields(t, {{"ab", true, true}});
}

TEST(CPCSVStream, QuotedSeparatorsAndLineEndsBelongToTheField) {
    CPHandleStream bytes = Over("\"x;y\";z\r\n\"l1\rl2\";\"\"\r\n");
    // Quoting is off here, yet quoted input is still understood: the flag governs writing, not
    // reading. The CR inside the quotes is text, so there are two records, not three.
    CPCSVStream s(bytes, ';', false);
    ExpectFields(s, {{"x;y", false, false}, {"z", true, false}, {"l1\rl2", false, false}, {"", true, true}});
    EXPECT_EQ(s.CountRecords(false), 2);
    bool atEnd = false;
    ASSERT_TRUE(s.GoToRecord(2));
    EXPECT_EQ(s.CountFieldsInRecord(true, atEnd), 2);
    EXPECT_TRUE(s.SkipFields(2));
    bool endOfRecord = false;
    EXPECT_EQ(NextField(s, &endOfRecord), "");
    EXPECT_TRUE(endOfRecord);
}

TEST(CPCSVStream, UnquotedFieldsAndSettings) {
    CPHandleStream bytes(true, true);
    CPCSVStream s(bytes, ',', false);
    s.WriteField(P("1"), false);
    // Both setters return the previous setting. The separator goes out with its field, so the
    // comma after 1 stays when later fields use the semicolon.
    EXPECT_EQ(s.SetSeparator(';'), ',');
    EXPECT_FALSE(s.SetQuoteFields(true));
    s.WriteField(P("2"), false);
    EXPECT_TRUE(s.SetQuoteFields(false));
    s.WriteField(P("3"), true);
    EXPECT_EQ(Content(bytes), "1,\"2\";3\r\n");

    bytes.SetPosition(0, CPStream::kFromStart);
    // With the semicolon as separator the earlier comma is plain text, and the quotes around 2 are
    // dropped, so the first two fields come back as one.
    ExpectFields(s, {{"1,2", false, false}, {"3", true, true}});
}

TEST(CPQIFStream, FieldsAreQuotedAndCommaSeparated) {
    CPHandleStream bytes(true, true);
    CPQIFStream s(bytes);
    s.WriteField(P("A"), false);
    s.WriteField(P("B"), true);
    s.WriteField(P("say \"hi\""), true);
    EXPECT_EQ(Content(bytes), "\"A\",\"B\"\r\n\"say \"\"hi\"\"\"\r\n");

    bytes.SetPosition(0, CPStream::kFromStart);
    ExpectFields(s, {{"A", false, false}, {"B", true, false}, {"say \"hi\"", true, true}});

    // A line feed alone does not end a record here.
    CPHandleStream lf = Over("\"A\"\n\"B\"\r");
    CPQIFStream t(lf);
    // The LF ends the field "A" but leaves endOfRecord false, unlike in the tab stream.
    ExpectFields(t, {{"A", false, false}, {"B", true, true}});
}

TEST(CPQIFStream, RecordsAreClosedByCaretLines) {
    CPHandleStream bytes = Over("!Type:Bank\r\nD01/02/2024\r\nT-12.50\r\n^\r\nD03/02/2024\r\n^\r\nD04");
    CPQIFStream s(bytes);
    // The two caret lines give 2; the unclosed "D04" is not counted, although GoToRecord(3) below
    // can reach it.
    EXPECT_EQ(s.CountRecords(true), 2);
    EXPECT_EQ(bytes.GetPosition(), 0u);

    EXPECT_TRUE(s.GoToRecord(1));
    ASSERT_TRUE(s.GoToRecord(2));
    EXPECT_EQ(NextField(s), "D03/02/2024");
    ASSERT_TRUE(s.GoToRecord(3));
    EXPECT_EQ(NextField(s), "D04");
    EXPECT_FALSE(s.GoToRecord(4));

    CPHandleStream lf = Over("D1\n^\nD2\n^\n");
    CPQIFStream t(lf);
    // Counting accepts caret lines ended by LF, whereas GoToRecord needs a CR, so the second
    // record is counted but cannot be reached.
    EXPECT_EQ(t.CountRecords(false), 2);
    EXPECT_FALSE(t.GoToRecord(2));  // the caret line ends with LF alone
}

TEST(CPQIFStream, FieldsOfARecordLineAreCounted) {
    CPHandleStream bytes = Over("\"a\",\"b\",\"c\"\r\n\"d\"");
    CPQIFStream s(bytes);
    bool atEnd = true;
    EXPECT_EQ(s.CountFieldsInRecord(true, atEnd), 3);
    EXPECT_FALSE(atEnd);
    EXPECT_TRUE(s.SkipFields(3));
    EXPECT_EQ(NextField(s), "c");
    EXPECT_FALSE(s.SkipFields(2));  // "d" ends with the stream
}

TEST(CPTextStream, WritesTextNumbersAndCR) {
    CPHandleStream bytes(true, true);
    CPTextStream s(bytes);
    s.WriteText(P("Total : "));
    s.WriteNumber(-1250);
    s.WriteNewLine();
    s.WriteNumber(0);
    EXPECT_EQ(Content(bytes), "Total : -1250\r0");
    // 8 characters of text, 5 for -1250, one CR and one 0 make 15: no length bytes or separators
    // are added.
    EXPECT_EQ(s.GetSize(), 15u);
}

}  // namespace
