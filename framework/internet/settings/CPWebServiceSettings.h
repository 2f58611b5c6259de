#pragma once
// The maker's web-service settings, application preferences that start empty: its host (scale
// updates, share prices, the update check) and the keys of its two actions. Nothing is asked of
// the service while they are empty.

#include <functional>
#include <string>

std::string GetMakerHostPreference();
bool SetMakerHostPreference(const std::string& host);
// Called with the old and the new host after each change (the network gate follows it).
void SetMakerHostObserver(std::function<void(const std::string& oldHost, const std::string& newHost)> observer);

enum class CPWebServiceKey { kUpdateCheck, kSharePrice };
std::string GetWebServiceKey(CPWebServiceKey key);
bool SetWebServiceKey(CPWebServiceKey key, const std::string& value);
