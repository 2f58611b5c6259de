#pragma once
// Reading a text field of a record. A record read from a file may carry a length byte larger than
// its field; the text then stops at the field's end, so that nothing past the field is read.

#include "framework/foundation/text/CPPString.h"

#include <cstddef>

template <std::size_t N>
CPPString RecordText(const unsigned char (&field)[N]) {
    static_assert(N >= 2 && N <= 256, "a Pascal-string field");
    return CPPString::FromPStringTruncated(field, static_cast<int>(N - 1));
}

// Whether a text field equals a code, ignoring case and diacritics.
template <std::size_t N>
bool RecordTextIs(const unsigned char (&field)[N], const char* code) {
    return EqualPStrings(RecordText(field), CPPString::FromCString(code), false);
}

// Whether every one of these text fields is empty.
template <class... Fields>
bool AllTextsEmpty(const Fields&... fields) {
    return ((fields[0] == 0) && ...);
}
