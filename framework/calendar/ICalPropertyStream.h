#pragma once
// The content lines of a calendar file, as this program writes and reads them: one key (with its
// parameters), a colon and a value of at most 255 bytes, folded into lines of 75 bytes and
// escaped on the way out, unfolded and unescaped on the way in. Values go out as Mac Roman
// converted to UTF-8 and come back as the UTF-8 bytes they are.

#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the properties of a text one after another from its start.
class ICalPropertyStream {
public:
    explicit ICalPropertyStream(std::string_view text) : mText(text) {}

    // The next property and the offset where its first line begins. False at an empty line, a
    // line without a colon or the end of the text, which end the reading: the position then
    // stays at that line.
    bool ReadProperty(std::string& key, std::string& value, std::size_t& start);
    std::size_t GetPosition() const { return mPosition; }

private:
    // One line from the position (CR skipped, at most 255 bytes), the position moved past it.
    std::string ReadLine();

    std::string_view mText;
    std::size_t mPosition = 0;
};

// Keys compare ignoring case and diacritics, parameters included.
bool EqualICalKeys(std::string_view a, std::string_view b);

// The content line of the key and the Mac Roman value: converted, escaped, folded, CR LF ended.
std::string MakeICalContentLine(std::string_view key, ConstStringPtr value);
// The date as YYYYMMDD, by the local calendar.
std::string MakeICalDateText(CPDate date);

// "date-ticks-counter", each cut to its low 28 bits. The counter serves the whole program and
// starts from the tick count when it is 0.
std::string MakeICalUid();
// Tests pin the counter (0 makes it start again from the tick count).
void SetICalUidCounter(std::uint32_t counter);
