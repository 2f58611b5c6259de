#pragma once
// One HTTP request sent synchronously: the calling thread waits for the answer without running an
// event loop of its own (a nested loop would run the panes' timers and a script's in the middle of
// the request). Requests go through the network policy; a refused address sends nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct HttpField {
    std::string name;
    std::string value;

    bool operator==(const HttpField&) const = default;
};

struct HttpRequest {
    std::string method = "GET";
    // Read strictly: a blank, a control character or a byte above ASCII refuses it.
    std::string address;
    std::vector<HttpField> fields;  // in order
    std::string body;               // bytes
    bool reloadIgnoringCache = false;
    // Without activity for this long the request ends as failed.
    int timeoutMilliseconds = 60000;
    // On a redirect, the fields for the new address in place of `fields`: what belongs to an
    // address (its cookies) is the caller's to compute again. None: `fields` go on unchanged.
    std::function<std::vector<HttpField>(const std::string& address)> fieldsForRedirect;
};

struct HttpAnswer {
    enum class Outcome {
        kRefused,   // the address is malformed or not allowed: nothing was sent
        kFailed,    // a transport failure (time-out, certificate, connection, body too large)
        kResponse,  // a response, whatever its status
    };
    Outcome outcome = Outcome::kRefused;
    // A response's.
    std::string finalAddress;
    int status = 0;
    std::vector<HttpField> fields;
    std::string body;
    // A failure's.
    std::string errorDomain;
    int errorCode = 0;
    std::string errorDescription;

    bool Responded() const { return outcome == Outcome::kResponse; }
};

// Reply bodies above this size are not taken.
constexpr std::uint32_t kLargestHttpBody = 16u * 1024u * 1024u;
// Redirects followed for one request; one more is a failure ("trop de redirections").
constexpr int kMostHttpRedirects = 20;

// Sends and waits, following redirects (301, 302 and 303 turn a POST into a GET without body;
// 307 and 308 keep both), each new address through the policy first. A transport failure writes
// one line to the system log (domain, code, description, the address without its query); a
// refusal one trace line. HTTP statuses are responses, never failures. An application object
// must exist.
HttpAnswer SendHttpRequest(const HttpRequest& request);

// Answers every request in place of the network: nothing is sent, not even to the policy (tests,
// fuzzing). An empty one sends again.
using HttpSender = std::function<HttpAnswer(const HttpRequest& request)>;
void SetHttpSender(HttpSender sender);

// A time-out that replaces every request's own (tests); 0 puts the requests' own back.
void SetHttpTimeoutOverride(int milliseconds);

}  // namespace platform
