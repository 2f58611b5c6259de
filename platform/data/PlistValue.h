#pragma once
// A property-list object as a plain value, free of Qt: null, boolean, integer, real, text,
// date, data, array or dictionary. Copies are deep; equality compares kind and content.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// How a value turned into the number asked for.
enum class NumberConversion {
    NotANumber,  // the value is no number: nothing was written
    Inexact,     // a number was written, but not the stored one
    Exact,
};

class PlistValue {
public:
    enum class Kind { Null, Boolean, Integer, Real, Text, Date, Data, Array, Dictionary };

    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<PlistValue>;
    // Entries keep the order in which their keys were first set; keys are unique.
    using Entries = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default;  // null
    static PlistValue Boolean(bool value);
    static PlistValue Integer(std::int64_t value);
    static PlistValue Real(double value);
    static PlistValue Text(std::string utf8);
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static PlistValue Date(std::int64_t secondsSince1970);
    static PlistValue Data(Bytes bytes);
    static PlistValue MakeArray(Array items = {});
    static PlistValue MakeDictionary();

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }

    // The content when the value is of that kind, else null.
    const bool* AsBoolean() const { return std::get_if<bool>(&mValue); }
    const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&mValue); }
    const double* AsReal() const { return std::get_if<double>(&mValue); }
    const std::string* AsText() const { return std::get_if<std::string>(&mValue); }
    const std::int64_t* AsDate() const;
    const Bytes* AsData() const { return std::get_if<Bytes>(&mValue); }
    const Array* AsArray() const { return std::get_if<Array>(&mValue); }
    Array* AsArray() { return std::get_if<Array>(&mValue); }
    const Entries* AsDictionary() const { return std::get_if<Entries>(&mValue); }

    // Dictionary entries. Find gives null when the key is absent or this is no dictionary; Set
    // replaces a value in place or appends the key, and fails on anything but a dictionary.
    const PlistValue* Find(std::string_view key) const;
    bool Set(std::string key, PlistValue value);
    bool Remove(std::string_view key);

    // Booleans count as 0 and 1. A real becomes an integer truncated toward zero, saturated
    // at the type's limits (NaN gives 0); an integer becomes the nearest real.
    NumberConversion ToInteger(std::int64_t& out) const;
    NumberConversion ToReal(double& out) const;

    friend bool operator==(const PlistValue& a, const PlistValue& b) { return a.mValue == b.mValue; }

private:
    struct DateSeconds {
        std::int64_t seconds;
        friend bool operator==(const DateSeconds&, const DateSeconds&) = default;
    };
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, DateSeconds, Bytes, Array,
                                 Entries>;

    template <typename T>
    static PlistValue Of(T value) {
        PlistValue v;
        v.mValue = std::move(value);
        return v;
    }

    Storage mValue;
};

}  // namespace platform
