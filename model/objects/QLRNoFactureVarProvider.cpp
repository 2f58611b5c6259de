/*
 * Turns a document-number format such as «AA»-«NNN» into a finished number. ExpandNumberFormat
 * gives a provider one counter and one date, then has the variables replaced in the output's copy
 * of the format. GetVariable finds a name's place in the string list and formats the counter or a
 * date part for it, so the list's order and the switch cases must agree.
 */
#include "model/objects/QLRNoFactureVarProvider.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

#include <string>

namespace {

constexpr std::int16_t kNamesList = 643;
constexpr std::int16_t kFirstListed = 1;
constexpr std::int16_t kLastListed = 7;
constexpr std::int16_t kDay = 8;
constexpr unsigned char kOpening = 0xC7;  // «
constexpr unsigned char kClosing = 0xC8;  // »

// The last `width` digits of the number, zeros in front when it has fewer.
std::string FixedDigits(std::uint32_t number, std::size_t width) {
    std::string digits = std::to_string(number);
    // The leading digits are dropped: 12345 on 3 gives 345, the year 2024 on 2 gives 24. With 7 on
    // 3, the padding below gives 007.
    if (digits.size() > width)
        return digits.substr(digits.size() - width);
    return std::string(width - digits.size(), '0') + digits;
}

}  // namespace

QLRNoFactureVarProvider::QLRNoFactureVarProvider(std::uint32_t counter, CPDate date)
    : CPVariablesProvider(nullptr, kNamesList, kFirstListed, kLastListed), mCounter(counter), mDate(date) {}

bool QLRNoFactureVarProvider::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    std::string text;
    std::int16_t entry = kFirstListed;
    // With no match the loop ends at 9, past kDay, and the switch falls to the base class.
    while (entry <= kDay && !VariableNameEqualsRes(name, kNamesList, entry))
        ++entry;
    switch (entry) {
        case 1: text = std::to_string(mCounter); break;
        case 2: text = FixedDigits(mCounter, 3); break;
        case 3: text = FixedDigits(mCounter, 4); break;
        case 4: text = FixedDigits(mCounter, 5); break;
        case 5: text = FixedDigits(GetCPDateYear(mDate), 2); break;
        case 6: text = std::to_string(GetCPDateYear(mDate)); break;
        case 7: text = FixedDigits(GetCPDateMonth(mDate), 2); break;
        case kDay: text = FixedDigits(GetCPDateDay(mDate), 2); break;
        default: return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
    CPPString::FromCString(text.c_str()).CopyTo(value);
    return true;
}

void ExpandNumberFormat(ConstStringPtr format, std::uint32_t counter, CPDate date, StringPtr number) {
    QLRNoFactureVarProvider provider(counter, date);
    // Replacement works in place, so the format must be in the output first.
    CopyPString(number, format, 255);
    ReplaceVariablesInPString(number, false, &provider, kOpening, kClosing);
}
