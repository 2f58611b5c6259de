/*
 * Checks where a trace line goes: to standard error when QLR_TRACE is set, or to an installed
 * capture instead. Each case fixes the variable through a scoped guard, writes through both the
 * plain and the formatted call, then compares the text that came out.
 */
#include "platform/system/Trace.h"

#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or removes QLR_TRACE for the test's life, and puts back what was there.
class ScopedTraceVariable {
public:
    explicit ScopedTraceVariable(const char* value) {
        // The value is copied into a string because the pointer from getenv may not outlive the
        // setenv or unsetenv below. An empty optional means the variable was absent, so the
        // destructor removes it instead of setting it empty.
        if (const char* former = std::getenv("QLR_TRACE"))
            mFormer = former;
        value != nullptr ? ::setenv("QLR_TRACE", value, 1) : ::unsetenv("QLR_TRACE");
    }
    ~ScopedTraceVariable() { mFormer ? ::setenv("QLR_TRACE", mFormer->c_str(), 1) : ::unsetenv("QLR_TRACE"); }

private:
    std::optional<std::string> mFormer;
};

std::string TracedOnStandardError(const char* variable) {
    ScopedTraceVariable scoped(variable);
    testing::internal::CaptureStderr();
    platform::WriteTrace("showSelection");
    platform::WriteTraceFormat("FindStringRow : %s %d", "Loy", 3);
    return testing::internal::GetCapturedStderr();
}

TEST(Trace, StandardErrorHasTracesOnlyWhenTheVariableIsSet) {
    EXPECT_EQ(TracedOnStandardError(nullptr), "") << "a terminal stays quiet";
    EXPECT_EQ(TracedOnStandardError("1"), "showSelection\nFindStringRow : Loy 3\n");
    EXPECT_EQ(TracedOnStandardError(""), "showSelection\nFindStringRow : Loy 3\n") << "set, even empty";
}

TEST(Trace, ASinkTakesEveryLineWhateverTheVariable) {
    ScopedTraceVariable scoped("1");
    // Standard error is captured before the sink exists and read after it is gone, so a line
    // leaking at either end would show.
    testing::internal::CaptureStderr();
    {
        testing_trace::TraceCapture traces;
        platform::WriteTrace("showSelection");
        platform::WriteTraceFormat("%s", "");
        platform::WriteTraceFormat("%d caractère(s)", 2);
        EXPECT_EQ(traces.Lines(), (std::vector<std::string>{"showSelection", "", "2 caractère(s)"}));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
