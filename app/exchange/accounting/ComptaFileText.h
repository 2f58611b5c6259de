#pragma once
// The pieces the accounting exchange files are made of: texts cut, padded and converted byte by
// byte, amounts and dates in the forms the layouts name, and fields handed to a record stream.
// Texts travel as byte strings: Mac Roman until a layout converts them.

#include "framework/foundation/text/CPTypes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CPFormattedStream;
class CPStream;

namespace qlr_compta {

std::string Bytes(ConstStringPtr text);
// Within 255 bytes.
void ToPString(const std::string& bytes, StringPtr text);
// A record's text field of `width` bytes: its first width - 1 bytes (255 at most), as a pascal text.
void SetFieldText(unsigned char* field, std::size_t width, std::string_view bytes);

// Cut to its first n bytes.
std::string Cut(std::string text, std::size_t n);
// Cut to n bytes, or filled on the right.
std::string PadRight(std::string text, std::size_t n, char fill = ' ');
// Filled on the left up to n bytes; a longer text stays whole.
std::string AlignRight(std::string text, std::size_t n, char fill = ' ');
// Leading, then trailing blanks removed.
std::string Trimmed(std::string text);

// Windows-1252 and code page 437; both turn a CR into CR LF.
std::string ToWindows(const std::string& text);
std::string ToDOS(const std::string& text);
std::string FromDOS(const std::string& text);
// Line ends become blanks: a fixed-width record must not break in the middle.
std::string OneLine(std::string text);

// 2 decimals, the locale's mark, no grouping.
std::string LocaleAmount(double value);
// The locale amount with every point turned into a blank, then every comma into a point.
std::string PointAmount(double value);
// The digits of the locale amount, sign and mark dropped.
std::string CentsDigits(double value);

std::string ShortDate(CPDate date);
// The date's day, month and year with leading zeros, in the order of the letters: 'D' day,
// 'M' month, 'Y' four-digit year, 'y' two-digit year; any other character is copied.
std::string DatePattern(CPDate date, const char* pattern);
// The same of a day's key (CPDateSortKey without the time).
std::string DayKeyPattern(std::int64_t key, const char* pattern);

// The piece, " - " when there is one, then as much of the label as fits in 31 bytes.
std::string PieceAndLabel(ConstStringPtr piece, ConstStringPtr label);
// The same bytes written in `buffer`, room for a piece of 255 bytes, " - " and 31 of label.
using PieceLabelBuffer = std::array<char, 255 + 3 + 31>;
std::string_view PieceAndLabel(ConstStringPtr piece, ConstStringPtr label, PieceLabelBuffer& buffer);

// Records built in place, field after field in their final bytes, without a string of their own
// each: the exports write hundreds of thousands of them.
std::string_view View(ConstStringPtr text);

// One record's bytes. Its layouts are fixed but for texts of at most 255 bytes each: a record
// never comes near its room, and what would pass it is dropped rather than written out of it.
class RecordText {
public:
    static constexpr std::size_t kRoom = 2048;

    void Clear() { mSize = 0; }
    std::string_view Bytes() const { return {mText, mSize}; }
    std::size_t Size() const { return mSize; }

    void Append(char c) {
        if (mSize < kRoom)
            mText[mSize++] = c;
    }
    void Append(std::string_view bytes) {
        const std::size_t count = std::min(bytes.size(), Left());
        std::copy_n(bytes.data(), count, mText + mSize);
        mSize += count;
    }
    void Fill(std::size_t count, char c) {
        count = std::min(count, Left());
        std::fill_n(mText + mSize, count, c);
        mSize += count;
    }
    // Back to `size` bytes, filled with `c` past the current end.
    void Resize(std::size_t size, char c);
    // Room for `count` more bytes at the end, to be written and then kept by Keep.
    char* End() { return mText + mSize; }
    std::size_t Left() const { return kRoom - mSize; }
    void Keep(std::size_t count) { mSize += std::min(count, Left()); }

private:
    char mText[kRoom];
    std::size_t mSize = 0;
};

// What a text goes through on its way into a record.
enum class Charset : std::uint8_t { kMac, kWindows, kDOS };
enum class LineEnds : std::uint8_t {
    kKept,
    kBlanks,  // CR and LF become blanks before the conversion, as OneLine does
    kCRLF,    // a CR not followed by LF gets one while the text stays within 255 bytes, as ToWindows does
};
// The text's first 255 bytes converted, their line ends as `ends` says, cut to `width` bytes or
// filled up to them: PadRight(ToDOS(OneLine(text)), width) in one pass.
void AppendPadded(RecordText& record, std::string_view text, std::size_t width, Charset charset = Charset::kMac,
                  LineEnds ends = LineEnds::kKept, char fill = ' ');
// AlignRight's bytes.
void AppendAlignedRight(RecordText& record, std::string_view text, std::size_t width, char fill = ' ');
// DatePattern's and DayKeyPattern's bytes.
void AppendDatePattern(RecordText& record, CPDate date, const char* pattern);
void AppendDayKeyPattern(RecordText& record, std::int64_t key, const char* pattern);
// CentsDigits' digits, a point before the last two, on the right of `width` bytes.
void AppendPointCents(RecordText& record, double value, std::size_t width);
// LocaleAmount's, PointAmount's and CentsDigits' bytes written in `buffer`.
std::string_view LocaleAmount(double value, Str255 buffer);
std::string_view PointAmount(double value, Str255 buffer);
std::string_view CentsDigits(double value, Str255 buffer);

void WriteField(CPFormattedStream& stream, const std::string& bytes, bool endOfRecord);
void WriteBytes(CPStream& stream, const std::string& bytes);
void WriteBytes(CPStream& stream, std::string_view bytes);

}  // namespace qlr_compta
