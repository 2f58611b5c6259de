#pragma once
// The pieces the accounting exchange files are made of: texts cut, padded and converted byte by
// byte, amounts and dates in the forms the layouts name, and fields handed to a record stream.
// Texts travel as byte strings: Mac Roman until a layout converts them.

#include "framework/foundation/text/CPTypes.h"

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

void WriteField(CPFormattedStream& stream, const std::string& bytes, bool endOfRecord);
void WriteBytes(CPStream& stream, const std::string& bytes);

}  // namespace qlr_compta
