/*
 * Asks the maker's service for a key, an upload address and a body format, posts a body to an
 * address and reads a confirmation. The address passes one host check on arrival and again at each
 * later use, and is kept with its format in the object, so that one successful question serves
 * later uploads. Each question ends in false when the service gives no usable answer.
 */
#include "app/services/mail/QLRPhoneUploadClient.h"

#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRInternetServices.h"
#include "platform/network/HttpRequest.h"

namespace {

// The key as a query value: what is not a letter, a digit or "-._~" is percent-encoded.
std::string QueryValue(ConstStringPtr text) {
    // The length byte text[0] bounds the loop. The unsigned byte keeps both kHex indexes within 0
    // to 15: a space (0x20) gives "%20", 0xE9 gives "%E9".
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool OnMakerHost(const std::string& url) {
    const std::string host = GetMakerHost();
    const std::string start = "https://" + host;
    return !host.empty() && url.compare(0, start.size(), start) == 0 &&
           (url.size() == start.size() || url[start.size()] == '/' || url[start.size()] == '?');
}

// The answer's value of that name into the key; false when the answer has none.
bool KeyFromService(const char* name, StringPtr key) {
    std::string answer;
    if (!AskMakerService("iPhoneSoldesKEY", {}, answer))
        return false;
    const std::string value = MakerServiceValue(answer, name);
    if (value.empty())
        return false;
    // A Pascal string holds at most 255 characters, so a longer value is cut. The key keeps its
    // old content on both failures above.
    CopyPString(key, CPPString::FromCStringTruncated(value.c_str(), 255), 255);
    return true;
}

}  // namespace

bool QLRPhoneUploadClient::GetPhoneUploadTarget(ConstStringPtr key, std::string& url, std::string& format) {
    // Kept for the host that gave it only.
    if (!OnMakerHost(mUrl))
        mUrl.clear();
    // With an address kept, the service is not asked and the key goes unused.
    if (mUrl.empty()) {
        std::string answer;
        if (!AskMakerService("iPhoneSoldesHTTP", "&key=" + QueryValue(key), answer))
            return false;
        const std::string address = MakerServiceValue(answer, "URL");
        if (!OnMakerHost(address))
            return false;
        // Stored only once checked, so a failed attempt leaves mUrl empty and the next call asks
        // again.
        mUrl = address;
        mFormat = MakerServiceValue(answer, "POST");
    }
    url = mUrl;
    format = mFormat;
    return true;
}

bool QLRPhoneUploadClient::PostUpload(const std::string& url, const std::string& body, QLRPhoneUploadError& error) {
    // Cleared first, so that no earlier failure's values remain in a reused error.
    error = QLRPhoneUploadError();
    platform::HttpRequest request;
    request.method = "POST";
    request.address = url;
    request.fields = {{"Content-Length", std::to_string(body.size())}};
    request.body = body;
    const platform::HttpAnswer answer = platform::SendHttpRequest(request);
    if (answer.Responded())
        return true;
    // A refused address sent nothing and told its trace: code 0, nothing more to log.
    if (answer.outcome == platform::HttpAnswer::Outcome::kFailed) {
        error.domain = answer.errorDomain;
        error.code = answer.errorCode;
        error.description = answer.errorDescription;
        error.logged = true;
    }
    return false;
}

bool QLRPhoneUploadClient::ConfirmPhoneUpload(StringPtr key) {
    return KeyFromService("ACK", key);
}

bool QLRPhoneUploadClient::RequestPhoneKey(StringPtr key) {
    return KeyFromService("KEY", key);
}
