/*
 * Checks how files are revealed in the desktop and how a calculator is found and started, mostly
 * without touching the real desktop. Two helpers put recording functions in place of the session
 * bus call, the desktop opener and the program starter, and take them out again in their
 * destructors. Those replacements are shared by the whole process, so two helpers of one kind must
 * not overlap: the first destroyed would remove the other's functions.
 */
#include "platform/files/DesktopServices.h"

#include "tests/platform/ScopedApplication.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::SessionBusCall;
using testing_files::TempFolder;
using testing_files::WriteFileText;

// Records what is asked of the session bus and of the desktop, each answering as told.
class DesktopRecorder {
public:
    // With no bus answer the bus caller is left alone and the service makes its own attempt. The
    // answers are copied into the lambdas, which outlive these parameters.
    DesktopRecorder(std::optional<bool> busAnswer, bool openerAnswer) {
        if (busAnswer)
            platform::SetSessionBusCaller([this, answer = *busAnswer](const SessionBusCall& call) {
                // Recorded before answering, so refused calls are counted too.
                calls.push_back(call);
                return answer;
            });
        platform::SetDesktopOpener([this, openerAnswer](const std::string& path) {
            opened.push_back(path);
            return openerAnswer;
        });
    }
    // The installed functions point to this object, so they must be gone before its vectors are.
    ~DesktopRecorder() {
        platform::SetSessionBusCaller(nullptr);
        platform::SetDesktopOpener(nullptr);
    }
    // A copy would not be the object the installed functions write to, and its destructor would
    // remove them early.
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    std::vector<SessionBusCall> calls;
    std::vector<std::string> opened;
};

TEST(DesktopServices, RevealingAsksTheFileManagerToShowTheItemSelected) {
    TempFolder temp;
    // The name holds an accented letter, a space and a "#", each of which has to be escaped in a
    // URL.
    WriteFileText(temp / "Relev\xC3\xA9 #1.pdf", "");
    DesktopRecorder desktop(true, true);
    EXPECT_TRUE(platform::RevealInDesktop(temp / "Relev\xC3\xA9 #1.pdf"));

    ASSERT_EQ(desktop.calls.size(), 1u);
    const SessionBusCall& call = desktop.calls[0];
    EXPECT_EQ(call.service, "org.freedesktop.FileManager1");
    EXPECT_EQ(call.objectPath, "/org/freedesktop/FileManager1");
    EXPECT_EQ(call.interface, "org.freedesktop.FileManager1");
    EXPECT_EQ(call.method, "ShowItems");
    // The accented letter becomes %C3%A9, the space %20 and the "#" %23; left bare, "#" would
    // begin a fragment. The slash joins plain text here, and no file of this name exists.
    EXPECT_EQ(call.items, (std::vector<std::string>{"file://" + (temp / "Relev%C3%A9%20%231.pdf")}));
    EXPECT_EQ(call.startupId, "");
    EXPECT_TRUE(desktop.opened.empty());
}

TEST(DesktopServices, WithoutAFileManagerRevealingOpensTheEnclosingFolder) {
    TempFolder temp;
    WriteFileText(temp / "doc.pdf", "");
    // A folder is revealed like a file, by opening the one that holds it, so both reveals below
    // open the same path.
    std::filesystem::create_directory(temp.Path() / "sub");
    {
        DesktopRecorder desktop(false, true);
        EXPECT_TRUE(platform::RevealInDesktop(temp / "doc.pdf"));
        EXPECT_TRUE(platform::RevealInDesktop(temp / "sub"));
        // The bus is asked afresh for each item, even after refusing the first.
        EXPECT_EQ(desktop.calls.size(), 2u);
        EXPECT_EQ(desktop.opened, (std::vector<std::string>{temp.Path().string(), temp.Path().string()}));
    }
    {
        // When neither way works, the failure must reach the caller.
        DesktopRecorder desktop(false, false);
        EXPECT_FALSE(platform::RevealInDesktop(temp / "doc.pdf"));
    }
    // A missing item is shown nowhere.
    DesktopRecorder desktop(true, true);
    EXPECT_FALSE(platform::RevealInDesktop(temp / "missing.pdf"));
    EXPECT_FALSE(platform::RevealInDesktop(""));
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(desktop.opened.empty());
}

TEST(DesktopServices, WithoutASessionBusRevealingOpensTheEnclosingFolder) {
    TempFolder temp;
    WriteFileText(temp / "doc.pdf", "");
    // A bus address where nothing listens; this process has not reached the bus before.
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because changing the environment can invalidate the pointer from getenv. An
    // unset variable is kept apart from an empty one.
    const std::optional<std::string> saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (temp / "no-bus")).c_str(), 1);
    // Made after the address is changed, so nothing it starts can reach the real bus first.
    const testing_platform::ScopedApplication<QGuiApplication> application;

    // No bus answer is given, so the service's own bus call runs and has to fail before the opener
    // is asked.
    DesktopRecorder desktop(std::nullopt, true);
    EXPECT_TRUE(platform::RevealInDesktop(temp / "doc.pdf"));
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{temp.Path().string()}));

    saved ? ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1) : ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A search path holding executables of these names, and what the calculator start asked for.
class CalculatorPath {
public:
    // PATH is set to the temporary folder alone, so calculators installed on the machine cannot
    // affect the result.
    explicit CalculatorPath(const std::vector<std::string>& programs) {
        const char* former = std::getenv("PATH");
        mFormer = former != nullptr ? former : "";
        for (const std::string& program : programs) {
            WriteFileText(temp / program, "#!/bin/sh\n");
            // Without the execute permission these would be plain files, not programs to be found
            // on the path.
            std::filesystem::permissions(temp / program, std::filesystem::perms::owner_all);
        }
        setenv("PATH", temp.Path().c_str(), 1);
        // Reports success without starting anything.
        platform::SetDetachedStarter([this](const std::string& program, const std::vector<std::string>& arguments) {
            started.push_back(program);
            startedArguments = arguments;
            return true;
        });
    }
    ~CalculatorPath() {
        platform::SetDetachedStarter(nullptr);
        setenv("PATH", mFormer.c_str(), 1);
    }
    CalculatorPath(const CalculatorPath&) = delete;
    CalculatorPath& operator=(const CalculatorPath&) = delete;

    TempFolder temp;
    std::vector<std::string> started;
    // Begins with a marker, so finding it empty later proves that the starter was called with no
    // arguments.
    std::vector<std::string> startedArguments{"unset"};

private:
    std::string mFormer;
};

// "xcalc" is listed first and "kcalc" still wins, so the order of preference is the service's own.
// Finding and starting must agree on the program.
TEST(DesktopServicesTest, CalculatorIsTheFirstKnownOneOnThePath) {
    CalculatorPath path({"xcalc", "kcalc", "calc"});
    EXPECT_EQ(platform::FindDesktopCalculator(), path.temp / "kcalc");
    EXPECT_TRUE(platform::StartDesktopCalculator());
    EXPECT_EQ(path.started, (std::vector<std::string>{path.temp / "kcalc"}));
    EXPECT_TRUE(path.startedArguments.empty());
}

// The one program on the path, "calc", is not a name the service looks for.
TEST(DesktopServicesTest, NoCalculatorStartsNothing) {
    CalculatorPath path({"calc"});
    EXPECT_EQ(platform::FindDesktopCalculator(), "");
    EXPECT_FALSE(platform::StartDesktopCalculator());
    EXPECT_TRUE(path.started.empty());
}

}  // namespace
