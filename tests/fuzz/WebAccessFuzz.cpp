// A download script against any page: the input is a script, a zero byte, then the page that
// every request of the script gets back. Nothing is sent; the desktop opens nothing. The same
// bytes then go to the rate and account call-backs as CALLBACK parameters.

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/access/CPScriptClients.h"
#include "platform/files/DesktopServices.h"
#include "platform/network/HttpRequest.h"
#include "platform/system/SystemInfo.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/fuzz/FuzzHttp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Waits cut short, a small budget of commands.
class QuickWebAccess final : public CPWebAccess {
public:
    QuickWebAccess() : CPWebAccess(nullptr, CPFolderRef()) { SetCommandBudget(2000); }

protected:
    void RunEventLoopFor(std::chrono::milliseconds) override {}
};

bool AnyRate(void*, ConstStringPtr, ConstStringPtr, CPDate, double) {
    return true;
}
bool AnyLine(void*, const CPComptaReleveItem&) {
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        fuzz_account::AnswerEveryQuestion();
        platform::SetSystemLogSink([](const std::string&) {});
        platform::SetAddressOpener([](const std::string&) { return true; });
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    const std::string script = bytes.substr(0, cut);
    const std::string page = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    fuzz_http::AnswerEveryRequestWith(page);
    {
        QuickWebAccess access;
        CPPtrStream stream(script.data(), static_cast<std::uint32_t>(script.size()));
        try {
            access.Run(&stream, access.NewScriptId());
        } catch (const CPException&) {
            // A runaway script, a full runner.
        }
    }
    platform::SetHttpSender(nullptr);

    // The bytes cut into name and value pairs of at most 255 bytes each.
    std::vector<CPSimpleScriptCallBackParam> parameters;
    for (std::size_t at = 0; at < bytes.size() && parameters.size() < 32;) {
        CPSimpleScriptCallBackParam parameter;
        for (unsigned char* field : {parameter.name, parameter.value}) {
            const std::size_t length = std::min<std::size_t>({bytes.size() - at, 255, static_cast<unsigned char>(bytes[at])});
            field[0] = static_cast<unsigned char>(length);
            std::memcpy(field + 1, bytes.data() + at, length);
            at += std::max<std::size_t>(length, 1);
            if (at >= bytes.size())
                break;
        }
        parameters.push_back(parameter);
    }
    Str255 message = {0};
    CPDevisesAccess rates(CPFolderRef(), AnyRate, nullptr, nullptr);
    rates.Callback(parameters);
    CPAccountAccess lines(CPFolderRef(), AnyLine, nullptr, message);
    lines.Callback(parameters);
    return 0;
}
