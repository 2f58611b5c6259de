/*
 * Reads and writes text split into fields and records, in several delimited formats, on top of a
 * byte stream. The shared base does the counting, skipping and reading; each format supplies its
 * separator, its quoting and its line ends. Counting records and going to one start from the
 * beginning of the stream, while counting and skipping fields start at the current mark, so a
 * caller first goes to a record and then works through its fields. Record and field numbers start
 * at 1.
 */
#include "framework/foundation/io/CPFormattedStream.h"

#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr std::uint8_t kTabChar = 9;
constexpr std::uint8_t kLFChar = 10;
constexpr std::uint8_t kCRChar = 13;
constexpr std::uint8_t kQuoteChar = '"';
constexpr std::uint8_t kComma = ',';
constexpr std::uint8_t kRecordEndMark = '^';

// One field read by the stream's primitive.
struct Field {
    Str255 text;
    std::uint8_t delimiter = 0;
    bool atEnd = false;
    std::uint8_t separator = 0;

    // Keeps the separator really in force beside the result. With a fieldSeparator of 0, Continues
    // would otherwise compare the delimiter with 0 and take the first field for the whole record.
    void ReadFrom(CPStream& stream, std::int16_t mode, std::uint8_t fieldSeparator) {
        stream.ReadDelimitedField(text, delimiter, atEnd, mode, fieldSeparator);
        // The primitive's defaults for a separator of 0.
        separator = fieldSeparator != 0 ? fieldSeparator : (mode == CPStream::kTabSeparated ? kTabChar : ';');
    }
    // A separator before the end of the stream: the record goes on.
    bool Continues() const { return delimiter == separator && !atEnd; }
    bool IsRecordEndLine() const { return text[0] > 0 && text[1] == kRecordEndMark; }
};

}  // namespace

void CPFormattedStream::WritePaddedField(ConstStringPtr text, bool endOfRecord, int width, bool padAfter,
                                         unsigned char pad) {
    width = std::clamp(width, 0, CPPString::kMaxLength);
    const int length = std::min<int>(text[0], width);
    Str255 padded;
    padded[0] = static_cast<unsigned char>(width);
    // "abc" in a width of 5 starts at 3 behind two pad characters, or at 1 with the padding after
    // it. Longer text loses its end: "abcdefg" becomes "abcde".
    const int textStart = padAfter ? 1 : 1 + width - length;
    std::memset(padded + 1, pad, static_cast<std::size_t>(width));
    std::memcpy(padded + textStart, text + 1, static_cast<std::size_t>(length));
    WriteField(padded, endOfRecord);
}

// The inner loop reads one record's fields and the outer one goes on while records end in a
// carriage return. Each record is counted after it is read, so even an empty stream gives 1.
std::int32_t CPFormattedStream::CountLines(std::int16_t mode, std::uint8_t separator, bool restore) {
    const std::uint32_t start = mStream.GetPosition();
    mStream.SetPosition(0, kFromStart);
    std::int32_t count = 0;
    Field field;
    do {
        do
            field.ReadFrom(mStream, mode, separator);
        while (field.Continues());
        ++count;
    } while (field.delimiter == kCRChar && !field.atEnd);
    RestorePosition(restore, start);
    return count;
}

bool CPFormattedStream::PassLines(std::int16_t mode, std::uint8_t separator, std::int32_t n) {
    mStream.SetPosition(0, kFromStart);
    Field field;
    // Reads past n - 1 records, so an n of 1 or less only rewinds. When it fails, the mark stays
    // where reading stopped.
    for (std::int32_t record = 1; record < n; ++record) {
        do
            field.ReadFrom(mStream, mode, separator);
        while (field.Continues());
        if (field.delimiter != kCRChar)
            return false;
    }
    return true;
}

// Counts from the mark to the end of the record: in a record of three fields, a call made after
// reading the first gives 2.
std::int32_t CPFormattedStream::CountFields(std::int16_t mode, std::uint8_t separator, bool restore, bool& atEnd) {
    const std::uint32_t start = mStream.GetPosition();
    std::int32_t count = 0;
    Field field;
    do {
        field.ReadFrom(mStream, mode, separator);
        ++count;
    } while (field.Continues());
    atEnd = field.atEnd;
    RestorePosition(restore, start);
    return count;
}

bool CPFormattedStream::PassFields(std::int16_t mode, std::uint8_t separator, std::int32_t n) {
    Field field;
    // To reach field 3 two fields are read, and each must end in a separator; otherwise the record
    // has no further field to stand on.
    for (std::int32_t i = 1; i < n; ++i) {
        field.ReadFrom(mStream, mode, separator);
        // A field that ended with the stream has no delimiter.
        if (field.delimiter == kCRChar || field.delimiter == 0 || field.atEnd)
            return false;
    }
    return true;
}

bool CPFormattedStream::ReadFieldEndingAt(std::int16_t mode, std::uint8_t separator, bool lineFeedEndsRecord,
                                          StringPtr text, bool& endOfRecord) {
    std::uint8_t delimiter = 0;
    bool atEnd = false;
    mStream.ReadDelimitedField(text, delimiter, atEnd, mode, separator);
    // A field that ends with the stream also ends its record. The result tells the end of the
    // stream, not success.
    endOfRecord = delimiter == kCRChar || (lineFeedEndsRecord && delimiter == kLFChar) || delimiter == 0 || atEnd;
    return atEnd;
}

void CPFormattedStream::RestorePosition(bool restore, std::uint32_t position) {
    if (restore)
        mStream.SetPosition(static_cast<std::int32_t>(position), kFromStart);
}

void CPFormattedStream::WriteText(ConstStringPtr text) {
    mStream.WriteData(text + 1, text[0]);
}

// Doubles each quote inside the text, so a"b is written as "a""b". A text of 255 quotes grows to
// 512 bytes, more than a Pascal string holds, hence the std::string.
void CPFormattedStream::WriteQuoted(ConstStringPtr text) {
    std::string quoted(1, static_cast<char>(kQuoteChar));
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] == kQuoteChar)
            quoted.push_back(static_cast<char>(kQuoteChar));
        quoted.push_back(static_cast<char>(text[i]));
    }
    quoted.push_back(static_cast<char>(kQuoteChar));
    mStream.WriteData(quoted.data(), static_cast<std::uint32_t>(quoted.size()));
}

void CPFormattedStream::WriteLineEnd(bool lineFeed) {
    mStream.WriteByte(kCRChar);
    if (lineFeed)
        mStream.WriteByte(kLFChar);
}

std::int32_t CPTabCrStream::CountRecords(bool restore) {
    return CountLines(kTabSeparated, kTabChar, restore);
}

bool CPTabCrStream::GoToRecord(std::int32_t n) {
    return PassLines(kTabSeparated, kTabChar, n);
}

std::int32_t CPTabCrStream::CountFieldsInRecord(bool restore, bool& atEnd) {
    return CountFields(kTabSeparated, kTabChar, restore, atEnd);
}

bool CPTabCrStream::SkipFields(std::int32_t n) {
    return PassFields(kTabSeparated, kTabChar, n);
}

// The text goes out as it is, so a tab or carriage return inside it would be read back as a
// delimiter.
void CPTabCrStream::WriteField(ConstStringPtr text, bool endOfRecord) {
    WriteText(text);
    if (endOfRecord)
        WriteLineEnd(!mCROnly);
    else
        mStream.WriteByte(kTabChar);
}

bool CPTabCrStream::ReadField(StringPtr field, bool& endOfRecord) {
    return ReadFieldEndingAt(kTabSeparated, kTabChar, true, field, endOfRecord);
}

std::int32_t CPCSVStream::CountRecords(bool restore) {
    return CountLines(kCommaSeparated, mSeparator, restore);
}

bool CPCSVStream::GoToRecord(std::int32_t n) {
    return PassLines(kCommaSeparated, mSeparator, n);
}

std::int32_t CPCSVStream::CountFieldsInRecord(bool restore, bool& atEnd) {
    return CountFields(kCommaSeparated, mSeparator, restore, atEnd);
}

bool CPCSVStream::SkipFields(std::int32_t n) {
    return PassFields(kCommaSeparated, mSeparator, n);
}

void CPCSVStream::WriteField(ConstStringPtr text, bool endOfRecord) {
    if (mQuoteFields)
        WriteQuoted(text);
    else
        WriteText(text);
    if (endOfRecord)
        WriteLineEnd(true);
    else
        mStream.WriteByte(mSeparator);
}

bool CPCSVStream::ReadField(StringPtr field, bool& endOfRecord) {
    return ReadFieldEndingAt(kCommaSeparated, mSeparator, true, field, endOfRecord);
}

// Returns the old separator so that the caller can put it back. The new one applies to reading and
// writing alike.
std::uint8_t CPCSVStream::SetSeparator(std::uint8_t separator) {
    return std::exchange(mSeparator, separator);
}

bool CPCSVStream::SetQuoteFields(bool quoteFields) {
    return std::exchange(mQuoteFields, quoteFields);
}

void CPQuotedTabCrStream::WriteField(ConstStringPtr text, bool endOfRecord) {
    // A quote is in the list too: WriteQuoted doubles it, whereas a bare one could be taken for
    // the start of a quoted field.
    const auto needsQuotes = [](unsigned char c) { return c == kTabChar || c == kCRChar || c == kLFChar || c == kQuoteChar; };
    if (std::any_of(text + 1, text + 1 + text[0], needsQuotes))
        WriteQuoted(text);
    else
        WriteText(text);
    if (endOfRecord)
        WriteLineEnd(false);
    else
        mStream.WriteByte(kTabChar);
}

// Records here span several lines, so lines starting with the end mark are counted up to the end
// of the stream. Two such lines give 2, text after the last one adds nothing, and an empty stream
// gives 0.
std::int32_t CPQIFStream::CountRecords(bool restore) {
    const std::uint32_t start = mStream.GetPosition();
    mStream.SetPosition(0, kFromStart);
    std::int32_t count = 0;
    Field field;
    do {
        field.ReadFrom(mStream, kTabSeparated, kTabChar);
        if (field.IsRecordEndLine())
            ++count;
    } while (!field.atEnd);
    RestorePosition(restore, start);
    return count;
}

bool CPQIFStream::GoToRecord(std::int32_t n) {
    mStream.SetPosition(0, kFromStart);
    std::int32_t passed = 0;
    Field field;
    while (passed < n - 1) {
        field.ReadFrom(mStream, kTabSeparated, kTabChar);
        if (field.IsRecordEndLine()) {
            // An end mark without a carriage return after it has no next record to go to.
            if (field.delimiter != kCRChar)
                return false;
            ++passed;
        } else if (field.atEnd) {
            return false;
        }
    }
    return true;
}

// Within a record fields are split at commas, unlike the record methods above, which read with
// tabs as separators.
std::int32_t CPQIFStream::CountFieldsInRecord(bool restore, bool& atEnd) {
    return CountFields(kCommaSeparated, kComma, restore, atEnd);
}

bool CPQIFStream::SkipFields(std::int32_t n) {
    return PassFields(kCommaSeparated, kComma, n);
}

void CPQIFStream::WriteField(ConstStringPtr text, bool endOfRecord) {
    WriteQuoted(text);
    if (endOfRecord)
        WriteLineEnd(true);
    else
        mStream.WriteByte(kComma);
}

// A line feed alone does not end a record here; a carriage return or the end of the stream does.
bool CPQIFStream::ReadField(StringPtr field, bool& endOfRecord) {
    return ReadFieldEndingAt(kCommaSeparated, kComma, false, field, endOfRecord);
}

void CPTextStream::WriteText(ConstStringPtr text) {
    mStream.WriteData(text + 1, text[0]);
}

void CPTextStream::WriteNewLine() {
    mStream.WriteByte(kCRChar);
}

// Only the digits, and a sign if there is one, are written; separators and line ends are left to
// the caller.
void CPTextStream::WriteNumber(std::int32_t n) {
    Str255 text;
    NumToPString(n, text);
    WriteText(text);
}
