/*
 * Changes environment variables and puts them back at the end: the first Set of a name notes what
 * was there, and the destructor writes that value back or unsets the name.
 */
#pragma once
// Sets environment variables for its lifetime (a home or XDG folder of the test's own).

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace testing_environment {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    void Set(const std::string& name, const std::string& value) {
        // A second Set of the same name must not save again, or the test's own first value would
        // be restored.
        if (!mSaved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string, since the setenv below may invalidate the pointer getenv gave.
            mSaved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : mSaved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> mSaved;
};

}  // namespace testing_environment
