// The remote currency script fetched from the maker's script folder and run by the web-access
// runner, here a double whose GET command fetches the page the script names.

#include "tools/devtools/RemoteCurrencyScript.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/html/CPHtmlWebSession.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"
#include "platform/memory/Handles.h"
#include "platform/time/Timer.h"
#include "tests/testing/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_http::LocalHttpServer;
using testing_http::ScopedNetworkPolicy;
using testing_http::ScriptedAnswer;

// A Pascal string has its length in the first byte and no terminating zero, so the text is built
// from that count.
std::string FromPString(const unsigned char* text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Scripts fetched over the session's download.
bool SessionDownload(const std::string& url, Handle& data) {
    // Cleared first, so that a failed download cannot leave the caller an old handle.
    data = nullptr;
    return ::DownloadUrlToHandle(CPPString::FromCString(url.c_str()), &data);
}

// A runner with the one web command the test's script uses: "GET URL=…".
class WebAccessDouble : public CPSimpleScriptRunner {
public:
    explicit WebAccessDouble(const CPFolderRef& place) : CPSimpleScriptRunner(nullptr, place) {}

    bool HandleCommand(std::uint64_t, CPSimpleScriptReader& reader, ConstStringPtr command, bool hasParameters,
                       bool& stop) override {
        // Returning false tells the runner that the command was not handled here.
        if (FromPString(command) != "GET")
            return false;
        bool more = hasParameters;
        // ReadParameter updates the flag, so a GET without parameters reads none and the loop ends
        // after the last one.
        while (more) {
            // 256 bytes hold the length byte and the longest possible text, 255 characters.
            unsigned char name[256], raw[256], expanded[256];
            reader.ReadParameter(name, raw, expanded, more);
            if (FromPString(name) == "URL") {
                // The page's content does not matter: the request recorded by the server is the
                // proof, so the reply is dropped at once.
                Handle reply = nullptr;
                ::DownloadUrlToHandle(expanded, &reply);
                platform::DisposeHandle(reply);
            }
        }
        stop = false;
        return true;
    }
};

TEST(RemoteCurrencyScript, FetchesTheScriptFromTheMakersFolderAndRunsIt) {
    platform::EnsureApplication();
    LocalHttpServer server;
    ScopedNetworkPolicy policy(server.Policy());
    // The downloader is shared by the whole process, so the former one is kept and put back below.
    CPFolderRefDownloader previous = SetFolderRefDownloader(SessionDownload);
    // In the script a tab separates the command from its parameter and a CR ends the line.
    server.Answer("/qlr/scripts/3.1.0/devises.txt",
                  ScriptedAnswer{200, {}, "GET\tURL=" + server.Url("/cours.html") + "\r", 0, "", {}});
    server.Answer("/cours.html", ScriptedAnswer{200, {}, "<html></html>", 0, "", {}});
    // The routine takes a host and port without a scheme.
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    const CPWebAccessMaker maker = [](const CPFolderRef& place) { return std::make_unique<WebAccessDouble>(place); };
    RunRemoteCurrencyScript(host, maker);

    std::vector<std::string> targets;
    for (const auto& request : server.Requests())
        targets.push_back(request.target);
    // The order matters: the script is fetched first, and its command then asks for the page.
    EXPECT_EQ(targets, (std::vector<std::string>{"/qlr/scripts/3.1.0/devises.txt", "/cours.html"}));

    // A script that cannot be fetched is the routine's error.
    SetFolderRefDownloader(std::move(previous));
    // The server still answers the script's path; what has changed since the successful run is the
    // downloader.
    EXPECT_THROW(RunRemoteCurrencyScript(host, maker), CPException);
}

}  // namespace
