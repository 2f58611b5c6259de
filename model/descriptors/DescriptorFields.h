// Small pieces the record descriptors share: the twelve-letter month texts,
// month names and the linked records found or added by name.
#pragma once

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qlr_descriptor {

// T's defaults at the start of a block.
template <typename T>
void InitDefaults(void* block) {
    const T defaults{};
    std::memcpy(block, static_cast<const void*>(&defaults), sizeof(T));
}

constexpr int kMonths = 12;
constexpr unsigned char kMonthOn = 'O';
constexpr unsigned char kMonthOff = 'N';

// Twelve letters from January: "O" a month taken, "N" one that is not.
void MonthLettersText(const bool (&months)[kMonths], StringPtr text);

// Month k is taken unless the text stops before it or gives it a capital N.
bool MonthLetterTaken(ConstStringPtr text, int month);

// A 32-bit month filter, bit 0 for January, as twelve letters and back; the bits past December
// stay as they were.
void MonthFilterText(std::uint32_t filter, StringPtr text);
std::uint32_t MonthFilterFromText(std::uint32_t filter, ConstStringPtr text);

// A month name (case and accents aside) or a number from 1 to 12; false for anything else.
bool ReadMonth(ConstStringPtr text, std::uint16_t& month);

// The id of the record of that name, 0 when the set has none or the name is empty.
std::int16_t ExistingID(CPResourceSet* set, ConstStringPtr name);

// The id of the record of that name; a new name adds a record with T's defaults, in a block as
// long as the set's own records should they be longer than T. 0 without a set. The name may be
// made unique on the way.
template <typename T>
std::int16_t FindOrCreate(CPDataStructure& structure, CPResourceSet* set, ConstStringPtr text) {
    if (set == nullptr)
        return 0;
    Str255 name;
    CPPString::FromPString(text).CopyTo(name);
    std::vector<std::uint8_t> block(std::max<std::size_t>(sizeof(T), set->GetFixedDataSize()));
    InitDefaults<T>(block.data());
    std::int16_t id = 0;
    structure.FindOrCreateByName(set, name, id, true, block.data());
    return id;
}

}  // namespace qlr_descriptor
