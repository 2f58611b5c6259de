// A script's BROWSER command shows web addresses in the web view it was given, and nothing else.

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/access/CPWebAccess.h"
#include "framework/internet/web/CPWebView.h"
#include "platform/files/DesktopServices.h"
#include "platform/text/StringBridge.h"
#include "platform/time/Timer.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LoadRecordingWebView : public CPWebView {
public:
    using CPWebView::CPWebView;
    // Storing the address in place of calling the base class keeps a page from being loaded here,
    // and leaves the exact strings to compare.
    void LoadURL(ConstStringPtr address) override {
        loaded.push_back(platform::StringWithPString(address).toStdString());
    }
    std::vector<std::string> loaded;
};

TEST(WebAccessBrowser, WebAddressesGoToTheWebViewAndNothingToTheDesktop) {
    platform::EnsureApplication();
    testing_views::PaneHost host{300, 200};
    LoadRecordingWebView view(nullptr, &host, nullptr, 1, 0, 0, 300, 200, 0, nullptr);
    std::vector<std::string> desktop;
    // Answers true, as if the desktop had opened the address, so a stray one ends up in the vector
    // and not in another program.
    platform::SetAddressOpener([&desktop](const std::string& address) {
        desktop.push_back(address);
        return true;
    });
    CPWebAccess access(nullptr, CPFolderRef());
    access.SetBrowserTarget(&view);
    const std::string script =
        "BROWSER\tURL=https://banque.example/releves\r"
        "BROWSER\tURL=file:///etc/passwd\r"
        "BROWSER\tURL=javascript:alert(1)\r";
    CPPtrStream stream(script.data(), static_cast<std::uint32_t>(script.size()));
    access.Run(&stream, access.NewScriptId());
    // The opener holds a reference to the local vector, so it is taken out before that vector's
    // scope ends.
    platform::SetAddressOpener(nullptr);
    // Comparing the whole list proves two things at once: the https address arrived, and the file
    // and javascript ones did not.
    EXPECT_EQ(view.loaded, (std::vector<std::string>{"https://banque.example/releves"}));
    EXPECT_TRUE(desktop.empty());
}

}  // namespace
