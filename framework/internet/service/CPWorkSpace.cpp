/*
 * Posts JSON requests to a web service and turns the replies into plain values and length-prefixed
 * strings. A Request function builds a dictionary, CPCallWorkSpaceWithDictionary writes it as
 * JSON, and CPCallWorkSpaceWithNSData sends it and parses the answer; the matching Read function
 * then picks out the entries. The Read functions take a dictionary that is already parsed, so they
 * need no network. Error texts travel back through the message parameter, which some failures
 * leave untouched, so callers should set it beforehand.
 */
#include "framework/internet/service/CPWorkSpace.h"

#include "framework/foundation/text/CharacterSets.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "platform/data/DataBridge.h"
#include "platform/data/JsonBridge.h"
#include "platform/network/HttpRequest.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Trace.h"

#include <charconv>

namespace {

constexpr const char* kWorkSpaceKeyField = "X-Vemdra-Workspace-Api-Key";
// In bytes; it bounds what one reply can add to the system log.
constexpr std::size_t kLoggedReplyLength = 1000;
// Mac Roman.
constexpr const char* kBadLicenceServerReply = "Mauvaise r\x8Eponse du serveur de licences.";

// Texts of the reply are cut at 255 characters.
void PutUtf8Text(const std::string& utf8, StringPtr dest) {
    UTF8TextToMacRomanPString(utf8, dest);
}

// Takes text whose bytes are already in the destination encoding. The first byte of dest holds the
// length, hence the limit of 255: a text of 300 bytes is stored as 255 with dest[0] = 255. No zero
// byte is added, and dest needs room for 256 bytes.
void PutMacRomanText(const char* text, StringPtr dest) {
    const std::string macRoman(text);
    const std::size_t length = std::min<std::size_t>(macRoman.size(), 255);
    macRoman.copy(reinterpret_cast<char*>(dest + 1), length);
    dest[0] = static_cast<unsigned char>(length);
}

// Null stands for three cases alike: no dictionary, no such key, or a value that is not text.
// Accepting a null dictionary lets callers pass on a failed DictionaryEntry without testing it.
// The result is a pointer, not a copy, so use it while the dictionary is still there.
const std::string* TextEntry(const platform::PlistValue* dictionary, std::string_view key) {
    const platform::PlistValue* value = dictionary != nullptr ? dictionary->Find(key) : nullptr;
    return value != nullptr ? value->AsText() : nullptr;
}

bool TextEntryIs(const platform::PlistValue& dictionary, std::string_view key, std::string_view expected) {
    const std::string* text = TextEntry(&dictionary, key);
    return text != nullptr && *text == expected;
}

// An entry of another type counts as missing, so one null test is enough for the caller.
const platform::PlistValue* DictionaryEntry(const platform::PlistValue& dictionary, std::string_view key) {
    const platform::PlistValue* value = dictionary.Find(key);
    return value != nullptr && value->AsDictionary() != nullptr ? value : nullptr;
}

// A JSON failure, for instance, gives "CPCallWorkSpaceWithDictionary error : JSON 0 " and then the
// description; the subject, here empty, comes last.
void LogCallError(const char* call, const std::string& domain, int code, const std::string& description,
                  const std::string& subject) {
    platform::WriteSystemLog(std::string(call) + " error : " + domain + " " + std::to_string(code) + " " +
                             description + " " + subject);
}

}  // namespace

// Logs under the name of the sending function, which is where replies come from. The message is
// written only on failure, with the parser's own text.
bool ReadWorkSpaceReply(std::string_view bytes, platform::PlistValue& result, StringPtr message) {
    std::string error;
    if (platform::ReadJsonObject(bytes, result, error))
        return true;
    LogCallError("CPCallWorkSpaceWithNSData", "JSON", 0, error, "");
    PutUtf8Text(error, message);
    return false;
}

// True means that an answer came and, when a result was asked for, that it parsed as a JSON
// object. What the service says inside that object is left to the caller to judge.
bool CPCallWorkSpaceWithNSData(const std::string& baseAddress, const std::string& application,
                               const std::string& action, int keyMode, const std::string& key,
                               const platform::PlistValue::Bytes* body, platform::PlistValue* result,
                               StringPtr message) {
    // No host or no key: nothing worth sending.
    if (baseAddress.empty() || key.empty())
        return false;
    platform::HttpRequest request;
    request.method = "POST";
    // With the application "qlr_licence" and the action "check_update" the path is
    // /api/qlr_licence/check_update/. A key sent in the query follows the final slash.
    request.address = baseAddress + "/api/" + application + "/" + action + "/";
    if (keyMode == kWorkSpaceKeyInQuery)
        request.address += "?key=" + key;
    else if (keyMode == kWorkSpaceKeyInField)
        request.fields.push_back({kWorkSpaceKeyField, key});
    // Without a body no length field is added here; an empty body still sends a length of 0.
    if (body != nullptr) {
        request.fields.push_back({"Content-Length", std::to_string(body->size())});
        request.body.assign(body->begin(), body->end());
    }
    const platform::HttpAnswer answer = platform::SendHttpRequest(request);
    // Leaves the message as it was, unlike a failed request, which fills it.
    if (answer.outcome == platform::HttpAnswer::Outcome::kRefused)
        return false;
    if (answer.outcome == platform::HttpAnswer::Outcome::kFailed) {
        // The key may travel in the query: the address is logged without it.
        LogCallError("CPCallWorkSpaceWithNSData", answer.errorDomain, answer.errorCode, answer.errorDescription,
                     platform::TracedAddress(request.address));
        PutUtf8Text(answer.errorDescription, message);
        return false;
    }
    // Logged before parsing, so that a reply which is not valid JSON can still be seen in the log.
    platform::WriteSystemLog("Response : " + answer.body.substr(0, kLoggedReplyLength));
    // A caller that passes no result gets true for whatever the body holds.
    if (result == nullptr)
        return true;
    return ReadWorkSpaceReply(answer.body, *result, message);
}

bool CPCallWorkSpaceWithDictionary(const std::string& baseAddress, const std::string& application,
                                   const std::string& action, int keyMode, const std::string& key,
                                   const platform::PlistValue& dictionary, platform::PlistValue* result,
                                   StringPtr message) {
    std::string json;
    std::string error;
    // A dictionary that cannot be written as JSON ends here, with the reason in the message and
    // nothing sent.
    if (!platform::WriteJson(dictionary, json, error)) {
        LogCallError("CPCallWorkSpaceWithDictionary", "JSON", 0, error, "");
        PutUtf8Text(error, message);
        return false;
    }
    const platform::PlistValue::Bytes body(json.begin(), json.end());
    return CPCallWorkSpaceWithNSData(baseAddress, application, action, keyMode, key, &body, result, message);
}

bool CPCallWorkSpaceWithHandle(const std::string& baseAddress, const std::string& application,
                               const std::string& action, int keyMode, const std::string& key, Handle body,
                               platform::PlistValue* result, StringPtr message) {
    // The bytes of the block go out as they are, with no check that they form JSON.
    const platform::PlistValue::Bytes bytes = platform::DataWithHandle(body);
    return CPCallWorkSpaceWithNSData(baseAddress, application, action, keyMode, key, &bytes, result, message);
}

std::string WorkSpaceBaseAddress() {
    const std::string host = GetMakerHostPreference();
    return host.empty() ? std::string() : "https://" + host;
}

// Writes only the outputs whose entries are found, so the caller must set all of them first. An
// error status fills errorMessage alone; a status that is neither "error" nor "success" changes
// nothing.
void ReadUpdateCheckReply(const platform::PlistValue& reply, bool* hasUpdate, StringPtr message, StringPtr link,
                          StringPtr errorMessage) {
    if (TextEntryIs(reply, "status", "error")) {
        if (const std::string* text = TextEntry(&reply, "message"))
            PutUtf8Text(*text, errorMessage);
        return;
    }
    if (!TextEntryIs(reply, "status", "success"))
        return;
    const platform::PlistValue* data = DictionaryEntry(reply, "data");
    if (data == nullptr)
        return;
    // Any non-zero number means yes: 1 gives true, 0 gives false. A missing or non-numeric entry
    // leaves *hasUpdate alone.
    std::int64_t flag = 0;
    if (const platform::PlistValue* value = data->Find("has_update");
        value != nullptr && value->ToInteger(flag) != platform::NumberConversion::NotANumber)
        *hasUpdate = flag != 0;
    if (const std::string* text = TextEntry(data, "message"))
        PutUtf8Text(*text, message);
    if (const std::string* text = TextEntry(data, "link"))
        PutUtf8Text(*text, link);
}

// True says only that a reply was received and parsed. It is also returned when the service
// reports an error, so callers must look at errorMessage too.
bool RequestUpdateCheck(const std::string& software, bool* hasUpdate, StringPtr message, StringPtr link,
                        StringPtr errorMessage) {
    platform::WriteSystemLog("Check Updates.");
    platform::PlistValue request = platform::PlistValue::MakeDictionary();
    const std::string version = platform::ApplicationVersionText();
    request.Set("software", platform::PlistValue::Text(software));
    request.Set("version", platform::PlistValue::Text(version));
    request.Set("device_type", platform::PlistValue::Text("desktop"));
    request.Set("device_os", platform::PlistValue::Text("Linux"));
    request.Set("device_manufacturer", platform::PlistValue::Text(""));
    request.Set("device_name", platform::PlistValue::Text(platform::ComputerName()));
    request.Set("device_uid", platform::PlistValue::Text(version));
    platform::PlistValue reply;
    if (!CPCallWorkSpaceWithDictionary(WorkSpaceBaseAddress(), "qlr_licence", "check_update", kWorkSpaceKeyInField,
                                       GetWebServiceKey(CPWebServiceKey::kUpdateCheck), request, &reply,
                                       errorMessage))
        return false;
    ReadUpdateCheckReply(reply, hasUpdate, message, link, errorMessage);
    return true;
}

// Success is looked up under "status", but an error under "result", with its text under "error".
// The price is written on success only, and is 0 when the data or a usable number is missing.
bool ReadStockExchangeReply(const platform::PlistValue& reply, double* price, StringPtr nameFound,
                            StringPtr addressFound, StringPtr errorMessage) {
    if (TextEntryIs(reply, "status", "success")) {
        const platform::PlistValue* data = DictionaryEntry(reply, "data");
        double value = 0.0;
        if (const platform::PlistValue* number = data != nullptr ? data->Find("price") : nullptr) {
            // The price may come as a number or as text. The text "12.50" gives 12.5 and "abc"
            // gives 0; parsing stops at the first character that does not fit, so "12.5 EUR" also
            // gives 12.5.
            if (number->ToReal(value) == platform::NumberConversion::NotANumber) {
                // A numeric text, read with a point whatever the user's locale.
                if (const std::string* text = number->AsText();
                    text == nullptr || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc())
                    value = 0.0;
            }
        }
        *price = value;
        // data may be null here; TextEntry then finds nothing and the name and address keep their
        // former contents.
        if (const std::string* text = TextEntry(data, "name"))
            PutUtf8Text(*text, nameFound);
        if (const std::string* text = TextEntry(data, "url"))
            PutUtf8Text(*text, addressFound);
        return true;
    }
    if (TextEntryIs(reply, "result", "error")) {
        const std::string* text = TextEntry(&reply, "error");
        PutUtf8Text(text != nullptr ? *text : std::string(), errorMessage);
    } else {
        // This constant is already Mac Roman, so it must not go through PutUtf8Text, which expects
        // UTF-8.
        PutMacRomanText(kBadLicenceServerReply, errorMessage);
    }
    return false;
}

// Unlike the update check, the result covers the service's verdict as well: false means either
// that the call failed or that the reply was not a success.
bool RequestStockExchangeValue(const std::string& name, const std::string& isin, double* price, StringPtr nameFound,
                               StringPtr addressFound, StringPtr errorMessage) {
    platform::PlistValue request = platform::PlistValue::MakeDictionary();
    request.Set("name", platform::PlistValue::Text(name));
    request.Set("isin", platform::PlistValue::Text(isin));
    platform::PlistValue reply;
    if (!CPCallWorkSpaceWithDictionary(WorkSpaceBaseAddress(), "qlr_data", "stock_exchange_value",
                                       kWorkSpaceKeyInQuery, GetWebServiceKey(CPWebServiceKey::kSharePrice), request,
                                       &reply, errorMessage))
        return false;
    return ReadStockExchangeReply(reply, price, nameFound, addressFound, errorMessage);
}
