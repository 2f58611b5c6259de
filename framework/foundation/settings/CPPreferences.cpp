/*
 * Reads and writes typed preference values by turning the Pascal string key into UTF-8 and passing
 * the work to a PreferenceStore made anew for each call. The object itself holds just a name that
 * nothing here reads, so two objects see the same values. Integers and booleans are read through
 * ReadInteger, which tells a missing number from one that changed on conversion. Text, dates, file
 * locations and handles are converted here, on the way in and on the way out.
 */
#include "framework/foundation/settings/CPPreferences.h"

#include "framework/foundation/text/DateText.h"
#include "platform/locale/Calendar.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

using platform::NumberConversion;

platform::PreferenceStore Store() {
    return platform::PreferenceStore();
}

std::string Key(ConstStringPtr key) {
    return platform::PStringToUtf8(key);
}

// The stored number as a T, saturated to T's range; out is written only when there is a number.
template <typename T>
NumberConversion ReadInteger(ConstStringPtr key, T& out) {
    std::int64_t wide = 0;
    const NumberConversion conversion = Store().GetInteger(Key(key), wide);
    if (conversion == NumberConversion::NotANumber)
        return conversion;
    // A stored 70000 read as a 16-bit number is kept as 32767 and reported Inexact; -70000 becomes
    // -32768.
    const std::int64_t kept = std::clamp<std::int64_t>(wide, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    out = static_cast<T>(kept);
    // An Inexact from the store itself must survive even when the clamp changes nothing.
    return kept == wide ? conversion : NumberConversion::Inexact;
}

bool StoreData(ConstStringPtr key, const void* bytes, std::uint32_t length) {
    // A null pointer is accepted with length 0, which stores an empty value.
    if (bytes == nullptr && length > 0)
        return false;
    return Store().SetData(Key(key), bytes, length);
}

}  // namespace

CPPreferences::CPPreferences(ConstStringPtr name) : mName(CPPString::FromPString(name)) {}

CPPreferences::~CPPreferences() = default;

bool CPPreferences::HasKey(ConstStringPtr key) const {
    return Store().Has(Key(key));
}

bool CPPreferences::RemoveKey(ConstStringPtr key) {
    return Store().Remove(Key(key));
}

bool CPPreferences::SetBoolean(ConstStringPtr key, bool value) {
    return Store().SetBoolean(Key(key), value);
}

bool CPPreferences::GetBoolean(ConstStringPtr key, bool defaultValue, bool& value) const {
    value = defaultValue;
    std::int32_t number = 0;
    const NumberConversion conversion = ReadInteger(key, number);
    // An inexact number still decides the value: 1.5 is read as 1, so value is true while the call
    // returns false.
    if (conversion != NumberConversion::NotANumber)
        value = number > 0;
    return conversion == NumberConversion::Exact;
}

bool CPPreferences::SetLong(ConstStringPtr key, std::int32_t value) {
    return Store().SetInteger(Key(key), value);
}

bool CPPreferences::GetLong(ConstStringPtr key, std::int32_t defaultValue, std::int32_t& value) const {
    value = defaultValue;
    return ReadInteger(key, value) == NumberConversion::Exact;
}

bool CPPreferences::SetShort(ConstStringPtr key, std::int16_t value) {
    return Store().SetInteger(Key(key), value);
}

bool CPPreferences::GetShort(ConstStringPtr key, std::int16_t defaultValue, std::int16_t& value) const {
    value = defaultValue;
    return ReadInteger(key, value) == NumberConversion::Exact;
}

bool CPPreferences::SetFloat(ConstStringPtr key, double value) {
    return Store().SetFloat(Key(key), static_cast<float>(value));
}

bool CPPreferences::SetDouble(ConstStringPtr key, double value) {
    return Store().SetReal(Key(key), value);
}

// The out value comes before the default here, the reverse of the other getters; two double
// variables passed in the wrong order would still compile.
bool CPPreferences::GetFloat(ConstStringPtr key, double& value, double defaultValue) const {
    value = defaultValue;
    return Store().GetReal(Key(key), value) == NumberConversion::Exact;
}

bool CPPreferences::SetString(ConstStringPtr key, ConstStringPtr value) {
    return Store().SetText(Key(key), platform::PStringToUtf8(value));
}

bool CPPreferences::GetString(ConstStringPtr key, ConstStringPtr defaultValue, StringPtr value) const {
    // Set first, so that both failure returns below leave the default in value.
    CopyPString(value, defaultValue, 255);
    const std::optional<std::string> text = Store().GetText(Key(key));
    if (!text)
        return false;
    Str255 converted;
    platform::Utf8ToPString(text->data(), text->size(), converted);
    // The bridge gives an empty text for one that Mac Roman cannot hold.
    if (converted[0] == 0 && !text->empty())
        return false;
    CopyPString(value, converted, 255);
    return true;
}

bool CPPreferences::SetDate(ConstStringPtr key, CPDate date) {
    using namespace std::chrono;
    // The calendar fields are taken as a UTC day, without the user's time zone: 2 January 1970 is
    // stored as 86400.
    const sys_days day{year{GetCPDateYear(date)} / month{GetCPDateMonth(date)} / GetCPDateDay(date)};
    return Store().SetDate(Key(key), duration_cast<seconds>(day.time_since_epoch()).count());
}

bool CPPreferences::GetDate(ConstStringPtr key, CPDate defaultValue, CPDate& value) const {
    value = defaultValue;
    const std::optional<std::int64_t> seconds = Store().GetDate(Key(key));
    if (!seconds)
        return false;
    // Must be read in GMT, as it was written: 86400 is 2 January there, but still the evening of 1
    // January in New York.
    const platform::DateComponents gmt = platform::ComponentsOfInstant(*seconds, platform::DateZone::Gmt);
    value = MakeCPDate(static_cast<std::uint32_t>(gmt.day), static_cast<std::uint32_t>(gmt.month),
                       static_cast<std::uint32_t>(gmt.year));
    return true;
}

bool CPPreferences::SetFileSpec(ConstStringPtr key, const CPFileSpec& spec) {
    return Store().SetFilePath(Key(key), FileSpecToPath(spec));
}

bool CPPreferences::GetFileSpec(ConstStringPtr key, CPFileSpec& spec) const {
    const std::optional<std::string> path = Store().GetFilePath(Key(key));
    CPFileSpec stored;
    // Without a usable path the caller's spec is left alone; there is no default to put in it.
    if (!path || !PathToFileSpec(*path, stored))
        return false;
    spec = stored;
    return FileSpecIsFile(spec);
}

bool CPPreferences::SetData(ConstStringPtr key, const void* bytes, std::uint32_t length) {
    return StoreData(key, bytes, length);
}

bool CPPreferences::GetData(ConstStringPtr key, void* buffer, std::uint32_t capacity, std::uint32_t* length) const {
    const std::optional<platform::PlistValue::Bytes> data = Store().GetData(Key(key));
    if (!data)
        return false;
    // A stored value of 10 bytes read with a capacity of 4 gives 4 bytes and a length of 4, and
    // the call still returns true.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(data->size(), capacity));
    // With nothing to copy the buffer is not touched, so it may be null when capacity is 0.
    if (count > 0)
        std::memcpy(buffer, data->data(), count);
    if (length != nullptr)
        *length = count;
    return true;
}

bool CPPreferences::SetHandle(ConstStringPtr key, Handle handle) {
    // Tested before the handle is used below; a null handle leaves any value under the key in
    // place.
    if (handle == nullptr)
        return false;
    return StoreData(key, platform::HandleData(handle), platform::GetHandleSize(handle));
}

Handle CPPreferences::GetHandle(ConstStringPtr key) const {
    const std::optional<platform::PlistValue::Bytes> data = Store().GetData(Key(key));
    // Handle sizes are 32-bit, so a longer value is refused here instead of being cut by the cast
    // below.
    if (!data || data->size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    std::int16_t error = platform::kNoErr;
    Handle handle = platform::NewHandleClear(static_cast<std::uint32_t>(data->size()), error);
    // An empty stored value gives a handle of size 0, which keeps it apart from the null of a
    // missing value.
    if (handle != nullptr && !data->empty())
        std::memcpy(platform::HandleData(handle), data->data(), data->size());
    return handle;
}

bool CPPreferences::SetObject(ConstStringPtr key, const platform::PlistValue& object) {
    return Store().SetValue(Key(key), object);
}

platform::PlistValue CPPreferences::GetObject(ConstStringPtr key) const {
    return Store().GetValue(Key(key));
}

std::uint64_t CPPreferences::GetStoredSize() const {
    return Store().StoredSize();
}
