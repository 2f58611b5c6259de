/*
 * Keeps the service's host and keys as text in the application's preferences and tells a single
 * observer when the host is written. The getters and setters go through one shared pair of helpers
 * that open the preferences for each access, so nothing is cached here between calls. A setting
 * that cannot be read comes back as an empty string.
 */
#include "framework/internet/settings/CPWebServiceSettings.h"

#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPPString.h"

namespace {

constexpr const char* kApplicationPreferences = "Quillora";
constexpr const char* kMakerHostKey = "MakerHost";

// Built on first use, so it can be set from other start-up code whatever the order of
// initialisation.
std::function<void(const std::string&, const std::string&)>& MakerHostObserver() {
    static std::function<void(const std::string&, const std::string&)> observer;
    return observer;
}

const char* PreferenceKeyOf(CPWebServiceKey key) {
    return key == CPWebServiceKey::kUpdateCheck ? "QLRWebService:UpdateKey" : "QLRWebService:PriceKey";
}

std::string ReadTextPreference(const char* key) {
    CPPreferences prefs(CPPString::FromCString(kApplicationPreferences));
    Str255 value;
    if (!prefs.GetString(CPPString::FromCString(key), CPPString(), value))
        return {};
    return std::string(reinterpret_cast<const char*>(value + 1), value[0]);
}

bool WriteTextPreference(const char* key, const std::string& value) {
    CPPreferences prefs(CPPString::FromCString(kApplicationPreferences));
    return prefs.SetString(CPPString::FromCString(key), CPPString::FromCString(value.c_str()));
}

}  // namespace

std::string GetMakerHostPreference() {
    return ReadTextPreference(kMakerHostKey);
}

bool SetMakerHostPreference(const std::string& host) {
    // Must be read before the write, which replaces it.
    const std::string oldHost = GetMakerHostPreference();
    if (!WriteTextPreference(kMakerHostKey, host))
        return false;
    // The new host is read back, so the observer gets what the preferences now hold. A write that
    // leaves the host unchanged calls it too; a failed one does not.
    if (MakerHostObserver())
        MakerHostObserver()(oldHost, GetMakerHostPreference());
    return true;
}

void SetMakerHostObserver(std::function<void(const std::string&, const std::string&)> observer) {
    MakerHostObserver() = std::move(observer);
}

std::string GetWebServiceKey(CPWebServiceKey key) {
    return ReadTextPreference(PreferenceKeyOf(key));
}

bool SetWebServiceKey(CPWebServiceKey key, const std::string& value) {
    return WriteTextPreference(PreferenceKeyOf(key), value);
}
