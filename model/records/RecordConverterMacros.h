#pragma once
// Definitions of the two static converters of a record type, for the .cpp files of the record
// headers: both directions go through one routine, so they cannot drift apart.

#include "model/records/RecordConventions.h"

// Forwards ConvertToStorage and ConvertFromStorage to the type's Convert(r, encoding, direction).
#define QLR_FORWARD_RECORD_CONVERTERS(Type)                                                    \
    void Type::ConvertToStorage(Type& r, const CPDataEncoding& encoding) {                     \
        Convert(r, encoding, RecordDirection::kToStorage);                                     \
    }                                                                                          \
    void Type::ConvertFromStorage(Type& r, const CPDataEncoding& encoding) {                   \
        Convert(r, encoding, RecordDirection::kFromStorage);                                   \
    }

// A record of numbers only: both directions swap them when the storage's integers are
// big-endian, and nothing else.
#define QLR_SWAPPING_RECORD_CONVERTERS(Type)                                                   \
    void Type::ConvertToStorage(Type& r, const CPDataEncoding& encoding) {                     \
        if (CPDataEncoding::SwapsIntegers(encoding))                                           \
            SwapBytes(r);                                                                      \
    }                                                                                          \
    void Type::ConvertFromStorage(Type& r, const CPDataEncoding& encoding) {                   \
        if (CPDataEncoding::SwapsIntegers(encoding))                                           \
            SwapBytes(r);                                                                      \
    }
