// The web service's reply, whatever bytes the server sends, read as the update check and the
// share price read it: nothing crashes.

#include "framework/internet/service/CPWorkSpace.h"
#include "platform/system/SystemInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The log of a malformed reply would be all the fuzzer does.
    static const bool quiet = [] {
        platform::SetSystemLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::PlistValue reply;
    Str255 message = {0};
    if (!ReadWorkSpaceReply(bytes, reply, message))
        return 0;
    bool hasUpdate = false;
    Str255 text = {0}, link = {0}, error = {0};
    ReadUpdateCheckReply(reply, &hasUpdate, text, link, error);
    double price = 0.0;
    Str255 name = {0}, page = {0};
    ReadStockExchangeReply(reply, &price, name, page, error);
    return 0;
}
