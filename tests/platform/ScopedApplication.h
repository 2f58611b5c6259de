#pragma once
// An application object of the kind asked for the test's lifetime, unless another test of this
// process already made one (the test then uses that one).

#include <QCoreApplication>

#include <memory>

namespace testing_platform {

template <typename Application>
class ScopedApplication {
public:
    ScopedApplication() {
        if (QCoreApplication::instance() == nullptr)
            mApplication = std::make_unique<Application>(mArgc, mArgv);
    }
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

private:
    // The application keeps referring to these: they outlive it.
    int mArgc = 1;
    char mName[14] = "test_platform";
    char* mArgv[2] = {mName, nullptr};
    std::unique_ptr<Application> mApplication;
};

}  // namespace testing_platform
