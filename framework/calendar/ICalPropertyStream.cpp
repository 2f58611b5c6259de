/*
 * Turns calendar properties into escaped, folded content lines and reads such lines back. The
 * stream only views its text, so the buffer must outlive it; each property takes its first line
 * and the continuation lines after it, and the position stops at whatever line ends the property.
 * Writing converts the value to UTF-8, escapes it and folds it last, while reading unfolds first
 * and unescapes last. Dates and UIDs are made apart from the stream, the UIDs with a counter kept
 * here between calls.
 */
#include "framework/calendar/ICalPropertyStream.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kLongestICalText = 255;
constexpr std::size_t kICalLineBytes = 75;
// A value about to grow by a fold is first brought back under the Pascal string's room.
constexpr std::size_t kLongestBeforeFold = 250;
constexpr std::uint32_t kUidPartMask = 0x0FFFFFFF;
constexpr char kICalFold[] = "\r\n ";

std::uint32_t gICalUidCounter = 0;

// Plain char may be signed, so without the cast a byte such as 0xC3 would be negative and pass for
// ASCII.
bool IsAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UnescapeICalValue(std::string_view value) {
    std::string plain;
    plain.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            plain += value[i];
            continue;
        }
        if (i + 1 == value.size()) {
            plain += '\\';  // a lone backslash at the very end stays
            break;
        }
        const char escaped = value[++i];
        if (escaped == 'n')
            plain += "\r\n";
        else if (escaped == ',')
            plain += ',';
    }
    // No escape grows, as a backslash and n become CR and LF, so this cuts only a value that came
    // in over 255 bytes.
    if (plain.size() > kLongestICalText)
        plain.resize(kLongestICalText);
    return plain;
}

// Walks the bytes after the length byte. CR becomes a backslash and n while LF is dropped, so a CR
// LF pair goes out as one escape and reads back as CR LF.
std::string EscapeICalValue(ConstStringPtr utf8) {
    std::string escaped;
    for (int i = 1; i <= utf8[0]; ++i) {
        const char c = static_cast<char>(utf8[i]);
        const std::size_t room = kLongestICalText - escaped.size();
        if (c == '\n' || room == 0)
            continue;
        if (c == '\r' || c == ',') {
            escaped += '\\';  // alone when the escape does not fit
            if (room >= 2)
                escaped += c == '\r' ? 'n' : ',';
            continue;
        }
        escaped += c;
    }
    return escaped;
}

void InsertICalFold(std::string& value, std::size_t at) {
    // Cutting to 250 leaves at most 253 bytes once the fold's three are in; a longer value loses
    // its tail.
    if (value.size() > kLongestBeforeFold)
        value.resize(kLongestBeforeFold);
    value.insert(std::min(at, value.size()), kICalFold);
}

}  // namespace

std::string ICalPropertyStream::ReadLine() {
    std::string line;
    while (mPosition < mText.size() && line.size() < kLongestICalText) {
        const char c = mText[mPosition++];
        if (c == '\n')
            return line;
        if (c != '\r')
            line += c;
    }
    // A full line whose end follows at once is one line, not a full one and an empty one.
    std::size_t end = mPosition;
    while (end < mText.size() && mText[end] == '\r')
        ++end;
    // A longer line has another byte here, so the position stays and the next call returns the
    // rest.
    if (end < mText.size() && mText[end] == '\n')
        mPosition = end + 1;
    return line;
}

bool ICalPropertyStream::ReadProperty(std::string& key, std::string& value, std::size_t& start) {
    start = mPosition;
    if (mPosition >= mText.size())
        return false;
    const std::string line = ReadLine();
    const std::size_t colon = line.find(':');
    if (line.empty() || colon == std::string::npos) {
        mPosition = start;
        return false;
    }
    key = line.substr(0, colon);
    std::string raw = line.substr(colon + 1);
    while (mPosition < mText.size()) {
        const std::size_t next = mPosition;
        const std::string continuation = ReadLine();
        // The line was read ahead: one that starts no continuation is given back for the next
        // call. The test for empty must come before front().
        if (continuation.empty() || continuation.front() != ' ') {
            mPosition = next;
            break;
        }
        raw.append(continuation, 1);
        // The loop goes on after a cut, so the position still ends behind the last continuation
        // line.
        if (raw.size() > kLongestICalText)
            raw.resize(kLongestICalText);
    }
    // Unescaping waits for the whole value, as a fold can fall between a backslash and its letter.
    value = UnescapeICalValue(raw);
    return true;
}

bool EqualICalKeys(std::string_view a, std::string_view b) {
    // Plain ASCII keys, nearly all of them, need no folding of diacritics.
    if (IsAsciiText(a) && IsAsciiText(b))
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
    const CPPString pa = CPPString::FromCStringTruncated(std::string(a).c_str(), CPPString::kMaxLength);
    const CPPString pb = CPPString::FromCStringTruncated(std::string(b).c_str(), CPPString::kMaxLength);
    // c_str() ends at the first NUL, so keys holding one would match on their beginnings alone;
    // here they are unequal.
    return a.find('\0') == std::string_view::npos && b.find('\0') == std::string_view::npos &&
           EqualPStrings(pa, pb, false);
}

std::string MakeICalContentLine(std::string_view key, ConstStringPtr value) {
    Str255 utf8;
    CopyPString(utf8, value, 255);
    // Converts in place, hence the copy of the caller's value.
    MacRomanToUTF8PString(utf8);
    std::string folded = EscapeICalValue(utf8);
    // The first line holds the key, the colon and the value's first bytes, 75 bytes in all; each
    // continuation a space and at most 75 bytes.
    const std::size_t first = key.size() < kICalLineBytes - 1 ? kICalLineBytes - 1 - key.size() : 0;
    if (folded.size() > first) {
        InsertICalFold(folded, first);
        // Points just behind the fold's three bytes. With a key of 7 bytes and a long value, folds
        // go in at 67, 145 and 223; the next would fall at 301, past 250, and the loop ends.
        std::size_t last = first + 3;
        while (folded.size() > last + kICalLineBytes && last + kICalLineBytes <= kLongestBeforeFold) {
            InsertICalFold(folded, last + kICalLineBytes);
            last += kICalLineBytes + 3;
        }
    }
    std::string line;
    line.reserve(key.size() + folded.size() + 3);
    line.append(key).append(":").append(folded).append("\r\n");
    return line;
}

std::string MakeICalDateText(CPDate date) {
    char text[16];
    // Padding keeps month and day two digits wide: 5 March 2024 gives 20240305.
    std::snprintf(text, sizeof text, "%u%02u%02u", static_cast<unsigned>(GetCPDateYear(date)),
                  static_cast<unsigned>(GetCPDateMonth(date)), static_cast<unsigned>(GetCPDateDay(date)));
    return text;
}

std::string MakeICalUid() {
    if (gICalUidCounter == 0)
        gICalUidCounter = TickCount();
    // Stepping before use makes UIDs of the same tick differ; after SetICalUidCounter(41) the next
    // one ends in 42.
    ++gICalUidCounter;
    return std::to_string(GetCurrentCPDate() & kUidPartMask) + "-" + std::to_string(TickCount() & kUidPartMask) +
           "-" + std::to_string(gICalUidCounter & kUidPartMask);
}

void SetICalUidCounter(std::uint32_t counter) {
    gICalUidCounter = counter;
}
