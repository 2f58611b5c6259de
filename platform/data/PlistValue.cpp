/*
 * Implements a value held in a variant, where the active alternative is the kind. The factories
 * fill it, the accessors give a pointer into it or null, and the number conversions report whether
 * the result equals what was stored. Dictionaries are plain lists of pairs searched from the
 * front, which keeps the order of keys at the cost of linear lookups.
 */
#include "platform/data/PlistValue.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
// 2^63: the first real above every 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;
}  // namespace

PlistValue PlistValue::Boolean(bool value) {
    return Of(value);
}

PlistValue PlistValue::Integer(std::int64_t value) {
    return Of(value);
}

PlistValue PlistValue::Real(double value) {
    return Of(value);
}

PlistValue PlistValue::Text(std::string utf8) {
    return Of(std::move(utf8));
}

PlistValue PlistValue::Date(std::int64_t secondsSince1970) {
    // Wrapped in its own type because integers are stored as the same 64-bit type; the wrapper
    // keeps the two kinds apart.
    return Of(DateSeconds{secondsSince1970});
}

PlistValue PlistValue::Data(Bytes bytes) {
    return Of(std::move(bytes));
}

PlistValue PlistValue::MakeArray(Array items) {
    return Of(std::move(items));
}

PlistValue PlistValue::MakeDictionary() {
    return Of(Entries{});
}

PlistValue::Kind PlistValue::GetKind() const {
    // The alternatives are declared in the order of the kinds.
    return static_cast<Kind>(mValue.index());
}

const std::int64_t* PlistValue::AsDate() const {
    const DateSeconds* date = std::get_if<DateSeconds>(&mValue);
    return date ? &date->seconds : nullptr;
}

// A key holding a null value gives a pointer to that value, not a null pointer. The pointer leads
// into the entry list, so adding or removing entries can invalidate it.
const PlistValue* PlistValue::Find(std::string_view key) const {
    if (const Entries* entries = AsDictionary())
        for (const auto& [name, value] : *entries)
            if (name == key)
                return &value;
    return nullptr;
}

bool PlistValue::Set(std::string key, PlistValue value) {
    Entries* entries = std::get_if<Entries>(&mValue);
    if (!entries)
        return false;
    for (auto& entry : *entries)
        if (entry.first == key) {
            // Replacing keeps the key's place in the order; a new key goes to the end.
            entry.second = std::move(value);
            return true;
        }
    entries->emplace_back(std::move(key), std::move(value));
    return true;
}

bool PlistValue::Remove(std::string_view key) {
    Entries* entries = std::get_if<Entries>(&mValue);
    if (!entries)
        return false;
    for (auto it = entries->begin(); it != entries->end(); ++it)
        if (it->first == key) {
            entries->erase(it);
            return true;
        }
    return false;
}

NumberConversion PlistValue::ToInteger(std::int64_t& out) const {
    if (const bool* b = AsBoolean()) {
        out = *b ? 1 : 0;
        return NumberConversion::Exact;
    }
    if (const std::int64_t* i = AsInteger()) {
        out = *i;
        return NumberConversion::Exact;
    }
    const double* r = AsReal();
    if (!r)
        return NumberConversion::NotANumber;
    // Tested first because NaN fails every comparison and would otherwise reach the cast, which is
    // undefined for it.
    if (std::isnan(*r)) {
        out = 0;
        return NumberConversion::Inexact;
    }
    if (*r >= kTwoTo63) {
        out = std::numeric_limits<std::int64_t>::max();
        return NumberConversion::Inexact;
    }
    // Strictly less, since -2^63 is itself a valid integer and converts exactly.
    if (*r < -kTwoTo63) {
        out = std::numeric_limits<std::int64_t>::min();
        return NumberConversion::Inexact;
    }
    out = static_cast<std::int64_t>(*r);  // truncates toward zero
    // 3.0 gives 3, exact; 2.7 gives 2 and -2.7 gives -2, both inexact.
    return static_cast<double>(out) == *r ? NumberConversion::Exact : NumberConversion::Inexact;
}

NumberConversion PlistValue::ToReal(double& out) const {
    if (const double* r = AsReal()) {
        out = *r;
        return NumberConversion::Exact;
    }
    if (const bool* b = AsBoolean()) {
        out = *b ? 1.0 : 0.0;
        return NumberConversion::Exact;
    }
    const std::int64_t* i = AsInteger();
    if (!i)
        return NumberConversion::NotANumber;
    out = static_cast<double>(*i);
    // 2^63 itself, the rounding of the largest integers, has no integer to come back to.
    const bool exact = out < kTwoTo63 && static_cast<std::int64_t>(out) == *i;
    return exact ? NumberConversion::Exact : NumberConversion::Inexact;
}

}  // namespace platform
