#pragma once
// JSON to and from property-list values, as the web service speaks it.

#include "platform/data/PlistValue.h"

#include <string>
#include <string_view>

namespace platform {

// Compact UTF-8 JSON of a dictionary or an array; false with a description when the value is
// neither, or holds a date or data, which JSON has no form for.
bool WriteJson(const PlistValue& value, std::string& json, std::string& error);

// A JSON object read into a dictionary: booleans as booleans (they count as numbers), whole
// numbers as integers, others as reals, null as null. False with a description when the bytes are
// not a JSON object.
bool ReadJsonObject(std::string_view bytes, PlistValue& object, std::string& error);

}  // namespace platform
