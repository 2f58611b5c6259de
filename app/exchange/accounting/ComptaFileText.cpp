/*
 * Builds the text of exported accounting records: columns of fixed width, amounts, dates and
 * labels, converted from Mac Roman to the Windows or DOS character set where asked. Much of it
 * passes through length-prefixed strings, so those texts stop at 255 bytes. Amounts start from one
 * locale formatting and are then reduced to digits or rewritten with a point, while dates go
 * through a numeric day key that a small pattern spells out. Several helpers come in two forms,
 * one returning a string of its own and one filling a caller's buffer or appending to a record, so
 * that a long export need not allocate for each field.
 */
#include "app/exchange/accounting/ComptaFileText.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace qlr_compta {

namespace {

// The conversion works in place on a 255-byte string, so anything longer is cut before it is
// converted.
std::string Converted(const std::string& text, void (*convert)(StringPtr)) {
    Str255 buffer;
    ToPString(text, buffer);
    convert(buffer);
    return Bytes(buffer);
}

// The value's digits after zeros up to `width`; a longer value keeps all its digits.
template <typename Text>
void AppendDigits(Text& text, unsigned value, int width) {
    // Sixteen characters hold any 32-bit value, which needs ten at most, so the result of to_chars
    // needs no check.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<int>(end - digits);
    if (count < width)
        text.append(static_cast<std::size_t>(width - count), '0');
    text.append(std::string_view(digits, static_cast<std::size_t>(count)));
}

// A record as the pattern writer below takes a text.
struct RecordAppender {
    // Only a reference is kept, so the appender must not outlive its record.
    RecordText& record;
    void append(std::size_t count, char c) { record.Fill(count, c); }
    void append(std::string_view bytes) { record.Append(bytes); }
    void push_back(char c) { record.Append(c); }
};

template <typename Text>
void AppendPattern(Text& text, std::int64_t key, const char* pattern) {
    // The key reads as year, month, day in decimal: 20240315 gives day 15, month 3, year 2024.
    const auto day = static_cast<unsigned>(key % 100);
    const auto month = static_cast<unsigned>(key / 100 % 100);
    const auto year = static_cast<unsigned>(key / 10000);
    // Each letter stands for a whole field, so "D/M/Y" gives 15/03/2024 and "DD" would write the
    // day twice. Other characters are copied as they are, which means D, M, Y and y cannot appear
    // as literal text.
    for (const char* p = pattern; *p != 0; ++p) {
        switch (*p) {
        case 'D':
            AppendDigits(text, day, 2);
            break;
        case 'M':
            AppendDigits(text, month, 2);
            break;
        case 'Y':
            AppendDigits(text, year, 4);
            break;
        case 'y':
            AppendDigits(text, year % 100u, 2);
            break;
        default:
            text.push_back(*p);
            break;
        }
    }
}

// Each Mac Roman byte's form in a charset, its line ends blanked or kept: one look-up a byte.
using ByteTable = std::array<unsigned char, 256>;

ByteTable MakeTable(Charset charset, bool blanks) {
    ByteTable table{};
    for (unsigned c = 0; c < table.size(); ++c) {
        auto byte = static_cast<unsigned char>(c);
        // Blanked before the conversion, because the table is indexed by the Mac byte and the
        // tests are on Mac line ends.
        if (blanks && (byte == '\r' || byte == '\n'))
            byte = ' ';
        table[c] = charset == Charset::kWindows ? MacToWindowsChar(byte)
                   : charset == Charset::kDOS   ? MacToDOSChar(byte)
                                                : byte;
    }
    return table;
}

// The tables are built once, at the first call. Their rows must stay in the order of Charset's
// values, since the cast value is the row index.
const ByteTable& TableOf(Charset charset, bool blanks) {
    static const ByteTable tables[3][2] = {
        {MakeTable(Charset::kMac, false), MakeTable(Charset::kMac, true)},
        {MakeTable(Charset::kWindows, false), MakeTable(Charset::kWindows, true)},
        {MakeTable(Charset::kDOS, false), MakeTable(Charset::kDOS, true)},
    };
    return tables[static_cast<int>(charset)][blanks ? 1 : 0];
}

}  // namespace

std::string Bytes(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The target needs room for 256 bytes, the length byte included; bytes past 255 are dropped.
void ToPString(const std::string& bytes, StringPtr text) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    if (length > 0)  // an empty view's data may be null, which memcpy may not take
        std::memcpy(text + 1, bytes.data(), length);
}

// The width counts the length byte, so a field of 32 holds 31 bytes of text. It must be at least
// 1, or the subtraction wraps round. What lies after the new text in the field is left as it was.
void SetFieldText(unsigned char* field, std::size_t width, std::string_view bytes) {
    // Copied straight in: a read file sets thousands of fields.
    const std::size_t length = std::min<std::size_t>({bytes.size(), width - 1, 255});
    field[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(field + 1, bytes.data(), length);
}

std::string Cut(std::string text, std::size_t n) {
    if (text.size() > n)
        text.resize(n);
    return text;
}

// The result is exactly n bytes: resize also cuts a longer text, so "abcdef" at 4 gives "abcd".
std::string PadRight(std::string text, std::size_t n, char fill) {
    text.resize(n, fill);
    return text;
}

// Unlike PadRight, a text longer than n is kept whole, so the result can exceed the column.
std::string AlignRight(std::string text, std::size_t n, char fill) {
    if (text.size() < n)
        text.insert(0, n - text.size(), fill);
    return text;
}

std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text that is empty or all blanks has no first character to keep, and substr would throw on
    // npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ToWindows(const std::string& text) {
    return Converted(text, MacToWindowsPString);
}

std::string ToDOS(const std::string& text) {
    return Converted(text, MacToDOSPString);
}

std::string FromDOS(const std::string& text) {
    return Converted(text, DOSToMacPString);
}

// Bytes are replaced one for one, so a CR LF pair becomes two blanks and the length does not
// change.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string LocaleAmount(double value) {
    Str255 text;
    return std::string(LocaleAmount(value, text));
}

// The view points into the caller's buffer and holds only until that buffer is written again.
std::string_view LocaleAmount(double value, Str255 buffer) {
    DoubleToPString(buffer, 2, false, value);
    return View(buffer);
}

std::string_view CentsDigits(double value, Str255 buffer) {
    LocaleAmount(value, buffer);
    // Everything but digits goes, the sign and separators included: "-1.234,50" becomes "123450".
    // A caller that needs the sign has to take it from the value.
    const auto end = std::remove_if(buffer + 1, buffer + 1 + buffer[0], [](unsigned char c) { return c < '0' || c > '9'; });
    buffer[0] = static_cast<unsigned char>(end - (buffer + 1));
    return View(buffer);
}

std::string PointAmount(double value) {
    Str255 text;
    return std::string(PointAmount(value, text));
}

std::string_view PointAmount(double value, Str255 buffer) {
    LocaleAmount(value, buffer);
    // The order matters: points are blanked before the comma becomes a point, so "1.234,50" gives
    // "1 234.50". The other way round, the decimal point would be blanked too.
    std::replace(buffer + 1, buffer + 1 + buffer[0], '.', ' ');
    std::replace(buffer + 1, buffer + 1 + buffer[0], ',', '.');
    return View(buffer);
}

std::string CentsDigits(double value) {
    Str255 text;
    return std::string(CentsDigits(value, text));
}

std::string ShortDate(CPDate date) {
    Str255 text;
    DateToPString(date, text);
    return Bytes(text);
}

std::string DatePattern(CPDate date, const char* pattern) {
    // The day's key holds the year, month and day: one calendar look-up for the whole pattern.
    return DayKeyPattern(CPDateSortKey(date, false), pattern);
}

std::string DayKeyPattern(std::int64_t key, const char* pattern) {
    std::string text;
    AppendPattern(text, key, pattern);
    return text;
}

std::string PieceAndLabel(ConstStringPtr piece, ConstStringPtr label) {
    PieceLabelBuffer buffer;
    return std::string(PieceAndLabel(piece, label, buffer));
}

// The piece is never cut; only the label gives way to keep the whole at 31 bytes. A piece of 10
// takes 13 with its separator and leaves 18 for the label, and one of 28 or more leaves none. An
// empty piece has no separator. The buffer may receive up to 258 bytes.
std::string_view PieceAndLabel(ConstStringPtr piece, ConstStringPtr label, PieceLabelBuffer& buffer) {
    std::size_t size = piece[0];
    std::memcpy(buffer.data(), piece + 1, size);
    if (size > 0) {
        std::memcpy(buffer.data() + size, " - ", 3);
        size += 3;
    }
    if (size < 31) {
        const std::size_t taken = std::min<std::size_t>(label[0], 31 - size);
        std::memcpy(buffer.data() + size, label + 1, taken);
        size += taken;
    }
    return {buffer.data(), size};
}

std::string_view View(ConstStringPtr text) {
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

// Shrinking only lowers the size; growing fills the new bytes with c.
void RecordText::Resize(std::size_t size, char c) {
    if (size > mSize)
        Fill(size - mSize, c);
    else
        mSize = size;
}

void AppendPadded(RecordText& record, std::string_view text, std::size_t width, Charset charset, LineEnds ends,
                  char fill) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    const std::size_t start = record.Size();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const ByteTable& table = TableOf(charset, ends == LineEnds::kBlanks);
    // Bytes are written straight to the record's end, so the count is bounded both by the column
    // and by the room left in the record.
    const std::size_t limit = std::min(width, record.Left());
    auto* out = reinterpret_cast<unsigned char*>(record.End());
    std::size_t used = 0;
    // Only the part that fits is searched: a CR beyond it would never be written.
    if (ends != LineEnds::kCRLF || std::memchr(in, '\r', std::min(length, limit)) == nullptr) {
        // No CR to follow with LF in what is kept: byte for byte.
        used = std::min(length, limit);
        // For Mac text with its line ends kept the table changes nothing, so a plain copy does.
        if (charset == Charset::kMac && ends == LineEnds::kKept)
            std::memcpy(out, in, used);
        else
            for (std::size_t i = 0; i < used; ++i)
                out[i] = table[in[i]];
    } else {
        // Room for the LFs the CRs gain, as the whole-text conversions count it.
        std::size_t room = 255 - length;
        for (std::size_t i = 0; i < length && used < limit; ++i) {
            out[used++] = table[in[i]];
            // A CR already followed by LF gains nothing. In Mac text, "A", CR, "B" at width 5
            // becomes A, CR, LF, B and one fill character. Once the column is full or the 255-byte
            // allowance is spent, no LF is added.
            if (in[i] == '\r' && (i + 1 == length || in[i + 1] != '\n') && room > 0 && used < limit) {
                out[used++] = '\n';
                --room;
            }
        }
    }
    // The bytes written above count only once kept, so this must come before the fill, which
    // starts at the record's current size.
    record.Keep(used);
    record.Resize(start + width, fill);
}

// A longer text is appended whole and pushes the columns after it to the right.
void AppendAlignedRight(RecordText& record, std::string_view text, std::size_t width, char fill) {
    if (text.size() < width)
        record.Fill(width - text.size(), fill);
    record.Append(text);
}

void AppendDatePattern(RecordText& record, CPDate date, const char* pattern) {
    AppendDayKeyPattern(record, CPDateSortKey(date, false), pattern);
}

void AppendDayKeyPattern(RecordText& record, std::int64_t key, const char* pattern) {
    // Written straight in: a date's fields are two and four digits but for a year past 9999.
    if (key < 0 || key / 10000 > 9999) {
        RecordAppender text{record};
        AppendPattern(text, key, pattern);
        return;
    }
    const auto day = static_cast<unsigned>(key % 100);
    const auto month = static_cast<unsigned>(key / 100 % 100);
    const auto year = static_cast<unsigned>(key / 10000);
    const auto two = [&record](unsigned value) {
        record.Append(static_cast<char>('0' + value / 10 % 10));
        record.Append(static_cast<char>('0' + value % 10));
    };
    for (const char* p = pattern; *p != 0; ++p) {
        switch (*p) {
        case 'D':
            two(day);
            break;
        case 'M':
            two(month);
            break;
        case 'Y':
            // The year goes out in two halves: 2024 as 20, then 24.
            two(year / 100);
            two(year % 100);
            break;
        case 'y':
            two(year % 100);
            break;
        default:
            record.Append(*p);
            break;
        }
    }
}

void AppendPointCents(RecordText& record, double value, std::size_t width) {
    Str255 buffer;
    const std::string_view digits = CentsDigits(value, buffer);
    // The last two digits are the cents: "123450" is split after four and written 1234.50. The min
    // keeps the subtraction from wrapping when there are fewer than two digits.
    const std::size_t whole = digits.size() - std::min<std::size_t>(digits.size(), 2);
    // The extra one is the point: 123450 at width 10 takes 7 characters and gets 3 blanks before
    // it. An amount too wide for the column is written whole.
    if (digits.size() + 1 < width)
        record.Fill(width - digits.size() - 1, ' ');
    record.Append(digits.substr(0, whole));
    record.Append('.');
    record.Append(digits.substr(whole));
}

// The field goes out as a length-prefixed string, so it is cut at 255 bytes.
void WriteField(CPFormattedStream& stream, const std::string& bytes, bool endOfRecord) {
    Str255 text;
    ToPString(bytes, text);
    stream.WriteField(text, endOfRecord);
}

void WriteBytes(CPStream& stream, const std::string& bytes) {
    // The explicit view selects the other overload; passing the string itself would call this
    // function again without end.
    WriteBytes(stream, std::string_view(bytes));
}

void WriteBytes(CPStream& stream, std::string_view bytes) {
    stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace qlr_compta
