#pragma once
// The network of a fuzz run: every request gets the same body back, nothing is sent.

#include "platform/network/HttpRequest.h"

#include <string>

namespace fuzz_http {

// Until SetHttpSender(nullptr) gives the network back.
inline void AnswerEveryRequestWith(const std::string& body) {
    platform::SetHttpSender([body](const platform::HttpRequest& request) {
        platform::HttpAnswer answer;
        answer.outcome = platform::HttpAnswer::Outcome::kResponse;
        answer.status = 200;
        answer.finalAddress = request.address;
        answer.body = body;
        return answer;
    });
}

}  // namespace fuzz_http
