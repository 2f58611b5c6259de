/*
 * Covers the typed reads and writes of the base stream and its splitting of text into delimited
 * fields, using in-memory streams. Typed tests write values, compare the exact bytes, then rewind
 * and read back in the same order, since nothing in the bytes marks their type. Lengths stored in
 * the data are checked against the bytes that remain, and a length that is too large raises
 * CPException. Delimited tests collect fields through ReadAll and compare text, delimiter and end
 * flag.
 */
#include "framework/foundation/io/CPStream.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;

using testing_stream::Content;
using testing_stream::Over;

namespace {

TEST(CPStreamTyped, LongFollowsTheEncodingRawFormsStayNative) {
    CPHandleStream big(true, true);
    big.WriteLong(0x01020304, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(big), "\x01\x02\x03\x04");

    CPHandleStream native(true, true);
    native.WriteLong(0x01020304, CPDataEncoding::Native());
    native.WriteLongRaw(0x01020304);
    native.WriteShortRaw(0x0102);
    // The expected bytes assume a little-endian machine: the native encoding and the raw forms
    // both put the low byte first.
    EXPECT_EQ(Content(native), "\x04\x03\x02\x01\x04\x03\x02\x01\x02\x01");

    native.SetPosition(0, CPStream::kFromStart);
    // Reading those same bytes as big-endian reverses them, which proves that the encoding
    // argument is honoured.
    EXPECT_EQ(native.ReadLong(CPDataEncoding::BigEndian()), 0x04030201);
    EXPECT_EQ(native.ReadFourBytes(), 0x01020304u);
    EXPECT_EQ(native.ReadShortRaw(), 0x0102);

    CPHandleStream d(true, true);
    d.WriteDouble(-12.5);
    d.WriteByte(0);
    d.WriteChar('x');
    d.SetPosition(0, CPStream::kFromStart);
    EXPECT_EQ(d.ReadDouble(), -12.5);
    EXPECT_FALSE(d.ReadBoolean());
    EXPECT_EQ(d.ReadChar(), 'x');
}

TEST(CPStreamTyped, PStringsTakeTheirLengthByte) {
    CPHandleStream stream(true, true);
    stream.WritePString(P("abc"));
    stream.WritePString(P(""));
    // The length byte counts converted characters: five UTF-8 bytes become three in Mac Roman,
    // where é is the single byte 8E.
    stream.WritePlatformString("\xC3\xA9t\xC3\xA9");  // UTF-8 "été"
    // The explicit 9 keeps the embedded zero from cutting the string short. The literal is split
    // after x03 because a, b and c are hex digits and would join the escape.
    EXPECT_EQ(Content(stream), std::string("\x03" "abc\x00\x03\x8Et\x8E", 9));

    stream.SetPosition(0, CPStream::kFromStart);
    Str255 s;
    stream.ReadPString(s);
    EXPECT_EQ(Bytes(s), "abc");
    stream.ReadPString(s);
    EXPECT_EQ(Bytes(s), "");
    EXPECT_EQ(stream.GetPosition(), 5u);
}

TEST(CPStreamTyped, LengthsBeyondTheRemainingBytesThrow) {
    CPHandleStream shortString = Over("\x09" "abc");
    Str255 s;
    // The length byte announces 9 characters and 3 follow. The string is set to empty as well, so
    // a caller that catches the exception does not see stale text.
    EXPECT_THROW(shortString.ReadPString(s), CPException);
    EXPECT_EQ(s[0], 0);

    // A sized handle announcing 4 GiB must not allocate anything.
    CPHandleStream huge = Over("\xFF\xFF\xFF\xF0" "abc");
    Handle h = nullptr;
    // Caught by hand rather than with EXPECT_THROW, because the code and the message are checked
    // too. The message is Mac Roman, where CA is a no-break space.
    try {
        huge.ReadSizedHandle(h, CPDataEncoding::BigEndian());
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 1);
        EXPECT_EQ(Bytes(e.GetMessage()), "Une erreur est intervenue\xCA!");
    }
    EXPECT_EQ(h, nullptr);
}

TEST(CPStreamTyped, SizedHandlesRoundTrip) {
    CPHandleStream stream(true, true);
    CPStackHandle data = CPStackHandle::FromBlock("xyz", 3);
    stream.WriteSizedHandle(data.GetHandle(), CPDataEncoding::BigEndian());
    // A null handle is stored as a zero length and reads back with size 0, so the stream does not
    // tell null from empty. Total: 4 + 3 + 4 = 11 bytes.
    stream.WriteSizedHandle(nullptr, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(stream), std::string("\0\0\0\x03xyz\0\0\0\0", 11));

    stream.SetPosition(0, CPStream::kFromStart);
    Handle h = nullptr;
    stream.ReadSizedHandle(h, CPDataEncoding::BigEndian());
    CPStackHandle owner = CPStackHandle::FromHandle(h);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(platform::HandleData(h)), CPGetHandleSize(h)), "xyz");
    stream.ReadSizedHandle(h, CPDataEncoding::BigEndian());
    EXPECT_EQ(CPGetHandleSize(h), 0u);
}

TEST(CPStreamTyped, ReadToHandleTakesTheStreamSize) {
    CPHandleStream stream = Over("abcdef");
    stream.SetPosition(4, CPStream::kFromStart);
    // The handle is sized on the whole stream, 6, not on the 2 bytes left after position 4; "ef"
    // comes first and the rest is zero.
    CPStackHandle h = CPStackHandle::FromHandle(stream.ReadToHandle());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(platform::HandleData(h.GetHandle())), 6), std::string("ef\0\0\0\0", 6));
}

TEST(CPStreamTyped, PeekRestoresThePosition) {
    CPHandleStream stream = Over("abcd");
    stream.SetPosition(1, CPStream::kFromStart);
    char out[2];
    stream.PeekData(out, 2);
    EXPECT_EQ(std::string(out, 2), "bc");
    EXPECT_EQ(stream.GetPosition(), 1u);
}

// Read must take the two values in the order Write puts them, with the same encoding, because the
// stream holds just eight bytes without names.
class Pair : public CPPersistent {
public:
    std::int32_t a = 0, b = 0;
    void Read(CPStream& s, const CPDataEncoding& e) override {
        a = s.ReadLong(e);
        b = s.ReadLong(e);
    }
    void Write(CPStream& s, const CPDataEncoding& e) override {
        s.WriteLong(a, e);
        s.WriteLong(b, e);
    }
};

TEST(CPStreamTyped, ObjectsWriteThemselves) {
    CPHandleStream stream(true, true);
    Pair out;
    out.a = 1;
    out.b = 2;
    stream.WriteObject(out, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(stream), std::string("\0\0\0\x01\0\0\0\x02", 8));
    stream.SetPosition(0, CPStream::kFromStart);
    Pair in;
    stream.ReadObject(in, CPDataEncoding::BigEndian());
    EXPECT_EQ(in.a, 1);
    EXPECT_EQ(in.b, 2);
}

// The delimiter is the byte that ended the field, with CR LF reported as CR, and 0 when the stream
// ended or no delimiter was met.
struct Field {
    std::string text;
    std::uint8_t delimiter;
    bool atEnd;
};

// Stops at the first field that reports the end, which is kept. The limit turns a stream that does
// not report its end into a size mismatch.
std::vector<Field> ReadAll(const std::string& bytes, std::int16_t mode, std::uint8_t separator, int maxFields = 10) {
    CPHandleStream stream = Over(bytes);
    std::vector<Field> fields;
    for (int i = 0; i < maxFields; ++i) {
        Str255 f;
        Field field{};
        stream.ReadDelimitedField(f, field.delimiter, field.atEnd, mode, separator);
        field.text = Bytes(f);
        fields.push_back(field);
        if (field.atEnd)
            break;
    }
    return fields;
}

void ExpectFields(const std::vector<Field>& got, const std::vector<Field>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << "field " << i;
        EXPECT_EQ(got[i].delimiter, want[i].delimiter) << "field " << i;
        EXPECT_EQ(got[i].atEnd, want[i].atEnd) << "field " << i;
    }
}

TEST(CPStreamDelimited, TabModeSplitsOnTabAndLineEnds) {
    // "c" has no delimiter, so it comes back with 0 and no end flag; the next read then finds the
    // end and gives an empty field.
    ExpectFields(ReadAll("a\tb\r\nc", CPStream::kTabSeparated, 0),
                 {{"a", '\t', false}, {"b", '\r', false}, {"c", 0, false}, {"", 0, true}});
    // A CR followed by something else gives it back.
    ExpectFields(ReadAll("a\rb", CPStream::kTabSeparated, 0), {{"a", '\r', false}, {"b", 0, false}, {"", 0, true}});
    // A delimiter that is the last byte ends the stream at once.
    ExpectFields(ReadAll("a\r\n", CPStream::kTabSeparated, 0), {{"a", '\r', true}});
    // An empty stream still gives one field, empty and at the end.
    ExpectFields(ReadAll("", CPStream::kTabSeparated, 0), {{"", 0, true}});
}

TEST(CPStreamDelimited, CommaModeHonoursQuotes) {
    // With 0 as separator, comma mode splits this text at the semicolon outside the quotes.
    ExpectFields(ReadAll("\"x;y\";z\r\n", CPStream::kCommaSeparated, 0), {{"x;y", ';', false}, {"z", '\r', true}});
    // Inside quotes a doubled quote gives one quote and the semicolon is text; the quote after x
    // closes the quoting, so the next semicolon separates.
    ExpectFields(ReadAll("\"say \"\"hi\"\";x\";2", CPStream::kCommaSeparated, ';'),
                 {{"say \"hi\";x", ';', false}, {"2", 0, false}, {"", 0, true}});
    // The inner quote closes the quoting; a later quote is dropped.
    ExpectFields(ReadAll("\"a\"b\"\r\n", CPStream::kCommaSeparated, ';'), {{"ab", '\r', true}});
    ExpectFields(ReadAll("a,b", CPStream::kCommaSeparated, ','), {{"a", ',', false}, {"b", 0, false}, {"", 0, true}});
}

// The opening quote uses up one of the 255 characters, which is why the quoted case keeps 254.
TEST(CPStreamDelimited, OverlongFieldsKeep255AndSkipTheRest) {
    const std::string longField(300, 'x');
    ExpectFields(ReadAll(longField + "\tnext", CPStream::kTabSeparated, 0),
                 {{std::string(255, 'x'), '\t', false}, {"next", 0, false}, {"", 0, true}});
    // Skipping the excess runs into the end of the stream, so the flag is set with this field and
    // no empty one follows.
    ExpectFields(ReadAll(longField, CPStream::kTabSeparated, 0), {{std::string(255, 'x'), 0, true}});
    // An unclosed quote runs to 255 characters, then the rest is skipped up to a delimiter.
    ExpectFields(ReadAll("\"" + std::string(260, 'q') + ";r", CPStream::kCommaSeparated, ';'),
                 {{std::string(254, 'q'), ';', false}, {"r", 0, false}, {"", 0, true}});
}

TEST(CPStreamDelimited, OtherModesGiveEmptyFields) {
    CPHandleStream stream = Over("abc\tdef");
    Str255 f;
    // The outputs start with values that differ from the expected ones, so the checks show that
    // the call sets them.
    std::uint8_t delimiter = 7;
    bool atEnd = true;
    // Mode 3 is neither tab nor comma: the call consumes all 7 bytes, passing the tab, and still
    // reports no end.
    stream.ReadDelimitedField(f, delimiter, atEnd, 3, 0);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(delimiter, 0);
    EXPECT_FALSE(atEnd);
    EXPECT_EQ(stream.GetPosition(), 7u);

    CPHandleStream again = Over("abcdef\t");
    CPPString small = CPPString::FromPStringTruncated(P(""), 3);
    // The string holds 3 characters; "def" is skipped up to the tab, which is the last byte and so
    // sets the end flag.
    again.ReadDelimitedFieldInto(small, delimiter, atEnd, CPStream::kTabSeparated, 0);
    EXPECT_EQ(Bytes(small), "abc");
    EXPECT_TRUE(atEnd);
}

}  // namespace
