/*
 * Converts month selections, month names and record names between the text a field shows and the
 * value a record keeps. Nothing here holds state: results go to the caller's buffers or come back
 * as values, and a text that names no month leaves the caller's month alone.
 */
#include "model/descriptors/DescriptorFields.h"

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

namespace qlr_descriptor {

void MonthLettersText(const bool (&months)[kMonths], StringPtr text) {
    // The buffer needs 13 bytes: the length, then twelve letters.
    text[0] = kMonths;
    for (int m = 1; m <= kMonths; ++m)
        text[m] = months[m - 1] ? kMonthOn : kMonthOff;
}

bool MonthLetterTaken(ConstStringPtr text, int month) {
    return month <= text[0] && text[month] != kMonthOff;
}

void MonthFilterText(std::uint32_t filter, StringPtr text) {
    bool months[kMonths];
    for (int m = 0; m < kMonths; ++m)
        months[m] = ((filter >> m) & 1u) != 0;
    MonthLettersText(months, text);
}

std::uint32_t MonthFilterFromText(std::uint32_t filter, ConstStringPtr text) {
    for (int m = 1; m <= kMonths; ++m) {
        const std::uint32_t bit = 1u << (m - 1);
        // Bits 12 to 31 are not visited: 0xF000 read with the text "O" becomes 0xF001.
        filter = MonthLetterTaken(text, m) ? filter | bit : filter & ~bit;
    }
    return filter;
}

bool ReadMonth(ConstStringPtr text, std::uint16_t& month) {
    for (std::uint16_t m = 1; m <= kMonths; ++m) {
        Str255 name;
        GetMonthName(m, name);
        if (EqualPStringsWithOptions(name, text, false, false)) {
            month = m;
            return true;
        }
    }
    // A number is tried once none of the twelve names has matched.
    const std::int32_t number = PStringToNum(text);
    if (number < 1 || number > kMonths)
        return false;
    month = static_cast<std::uint16_t>(number);
    return true;
}

std::int16_t ExistingID(CPResourceSet* set, ConstStringPtr name) {
    if (set == nullptr || name[0] == 0 || !set->ExistsNamed(name))
        return 0;
    return set->GetIDByName(name);
}

}  // namespace qlr_descriptor
