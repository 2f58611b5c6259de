// A page's links and replies as a site may write them: host, path, query, address and MIME type
// cut from the bytes, through the web pane's decisions, with a handler taking the commands.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/web/CPWebLinks.h"
#include "platform/network/NetworkPolicy.h"

#include <cstddef>
#include <cstdint>

namespace {

class TakingHandler : public CPCommandHandler {
public:
    bool ValidateCommand(std::int32_t command, bool& enabled, bool&) override {
        enabled = command % 2 == 0;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        last = command;
        return true;
    }
    std::int32_t last = 0;
};

// The next text: a length byte, then as many bytes as are left of it.
CPPString NextText(const std::uint8_t*& data, std::size_t& size) {
    CPPString text;
    if (size == 0)
        return text;
    std::size_t length = *data++;
    --size;
    if (length > size)
        length = size;
    for (std::size_t i = 0; i < length; ++i)
        text.GetPtr()[1 + i] = data[i];
    text.SetLength(static_cast<unsigned char>(length));
    data += length;
    size -= length;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool gated = [] {
        platform::NetworkPolicy policy;
        policy.AllowHost("banque.exemple.fr");
        platform::SetNetworkPolicy(policy);
        return true;
    }();
    (void)gated;
    static TakingHandler handler;
    const CPPString scheme = NextText(data, size);
    const CPPString host = NextText(data, size);
    const CPPString path = NextText(data, size);
    const CPPString query = NextText(data, size);
    const CPPString address = NextText(data, size);
    const CPPString mimeType = NextText(data, size);
    std::int32_t command = 0;
    if (GetCallbackCommand(path.GetPtr(), query.GetPtr(), command) && IsOwnPage(scheme.GetPtr(), host.GetPtr(), path.GetPtr()))
        handler.ProcessCommandIfEnabled(command);
    IsDownloadFilePath(path.GetPtr());
    IsDownloadFilePath(address.GetPtr());
    IsDownloadMimeTypeName(mimeType.GetPtr());
    return 0;
}
