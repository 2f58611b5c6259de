#pragma once
// The contribution-scale update of an artist-author group: the maker's answer to the scale
// request, and the scale file's entries as fields of the scales.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The answer: records of a key and a value separated by a tab, each ended by a CR (the last one
// may end with the answer). "MESSAGE" gives a text for the user, HTML entities decoded and cut
// at 255 characters; "URL" the address of the scale file. Keys compare ignoring case and accents;
// other keys are skipped; the last value of a key counts. Reading stops at a record that is not
// exactly two fields. Never reads outside the bytes given.
struct QLRBaremeAnswer {
    Str255 message = {0};
    std::string address;
};
QLRBaremeAnswer ReadBaremeAnswer(const std::uint8_t* bytes, std::size_t size);

// The field of the scales that the scale file's key sets (compared ignoring case and accents) takes
// the value; "Annee_Ref" takes it truncated toward zero, and is left alone when that is no 32-bit
// integer. False for a key of no field.
bool SetBaremeField(QLRUserAuteurBaremePrefs& prefs, ConstStringPtr key, double value);
