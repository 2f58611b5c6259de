#pragma once
// The maker's JSON web service: one generic call that posts a JSON object to
// "<base>/api/<application>/<action>/" with an API key, and its two actions, the update check and
// the share price. Synchronous: the caller waits for the reply or the time-out. The host and the
// keys are settings (CPWebServiceSettings.h); with any of them empty nothing is sent.

#include "framework/foundation/text/CPTypes.h"
#include "platform/data/PlistValue.h"
#include "platform/memory/Handles.h"

#include <string>
#include <string_view>

// Where the key goes: in the address's query, in the header field, or nowhere.
enum : int { kWorkSpaceKeyInQuery = 0, kWorkSpaceKeyInField = 1 };

// Posts the body (none when null) and reads the JSON reply into the result when one is given.
// False on failure with the message set (Mac Roman), except for a missing reply and a refused
// address, which leave it as it was.
bool CPCallWorkSpaceWithNSData(const std::string& baseAddress, const std::string& application,
                               const std::string& action, int keyMode, const std::string& key,
                               const platform::PlistValue::Bytes* body, platform::PlistValue* result,
                               StringPtr message);
// The dictionary written as JSON is the body.
bool CPCallWorkSpaceWithDictionary(const std::string& baseAddress, const std::string& application,
                                   const std::string& action, int keyMode, const std::string& key,
                                   const platform::PlistValue& dictionary, platform::PlistValue* result,
                                   StringPtr message);
// The handle's bytes are the body.
bool CPCallWorkSpaceWithHandle(const std::string& baseAddress, const std::string& application,
                               const std::string& action, int keyMode, const std::string& key, Handle body,
                               platform::PlistValue* result, StringPtr message);

// "https://" and the maker's host; empty without a host.
std::string WorkSpaceBaseAddress();

// False when the call failed (error message set); true when a reply was read, whatever it said.
bool RequestUpdateCheck(const std::string& software, bool* hasUpdate, StringPtr message, StringPtr link,
                        StringPtr errorMessage);
// True with the price, the name and the page address found when the service reported success;
// false otherwise with the error message set.
bool RequestStockExchangeValue(const std::string& name, const std::string& isin, double* price, StringPtr nameFound,
                               StringPtr addressFound, StringPtr errorMessage);

// The reading steps, apart from the transport.
bool ReadWorkSpaceReply(std::string_view bytes, platform::PlistValue& result, StringPtr message);
void ReadUpdateCheckReply(const platform::PlistValue& reply, bool* hasUpdate, StringPtr message, StringPtr link,
                          StringPtr errorMessage);
bool ReadStockExchangeReply(const platform::PlistValue& reply, double* price, StringPtr nameFound,
                            StringPtr addressFound, StringPtr errorMessage);
