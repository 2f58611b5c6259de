#pragma once
// The application's preference domain, behind a header free of Qt: one file of the user's
// ("Quillora/Quillora.ini" in the XDG configuration folder), each value under a UTF-8 key with
// its kind kept (see PlistValue). Tests point the store at a file of their own.

#include "platform/data/PlistValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Uses this preferences file instead of the user's; an empty path goes back to the user's.
void SetPreferencesFileOverride(const std::string& path);

// Keeps nothing between calls: every operation reads and writes the file in force at the time.
// An empty key names nothing: it is never found and cannot be set.
class PreferenceStore {
public:
    bool Has(std::string_view key) const;

    // Each of these writes the store to disk before returning and tells whether that worked.
    bool Remove(std::string_view key);
    bool SetBoolean(std::string_view key, bool value);
    bool SetInteger(std::string_view key, std::int64_t value);
    bool SetReal(std::string_view key, double value);
    // Kept as the float's exact value, so that it reads back widened (1.1f as 1.100000023841858).
    bool SetFloat(std::string_view key, float value);
    bool SetText(std::string_view key, std::string_view utf8);
    bool SetDate(std::string_view key, std::int64_t secondsSince1970);
    // Kept as a file URL ("file:///home/...").
    bool SetFilePath(std::string_view key, std::string_view path);
    bool SetData(std::string_view key, const void* bytes, std::size_t length);
    // A null value removes the key.
    bool SetValue(std::string_view key, const PlistValue& value);

    // None when the key is absent or holds another kind of value.
    std::optional<bool> GetBoolean(std::string_view key) const;
    std::optional<std::string> GetText(std::string_view key) const;
    std::optional<std::int64_t> GetDate(std::string_view key) const;
    // The local path of a stored file URL.
    std::optional<std::string> GetFilePath(std::string_view key) const;
    std::optional<PlistValue::Bytes> GetData(std::string_view key) const;
    // Numbers convert as PlistValue::ToInteger and ToReal do; an absent key is NotANumber.
    NumberConversion GetInteger(std::string_view key, std::int64_t& out) const;
    NumberConversion GetReal(std::string_view key, double& out) const;
    // Null when the key is absent or its value cannot be read back.
    PlistValue GetValue(std::string_view key) const;

    // Writes pending changes; true when the store is on disk.
    bool Sync();
    // The file in force, whether it exists yet or not.
    std::string FilePath() const;
    // The bytes of the file in force (0 when there is none): whatever it holds fits in them.
    std::uint64_t StoredSize() const;
};

}  // namespace platform
