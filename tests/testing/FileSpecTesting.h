#pragma once
// File locations of paths the test made.

#include "framework/foundation/io/CPFileSpec.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_files {

inline CPFileSpec Spec(const std::string& path) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(path, spec)) << path;
    return spec;
}

}  // namespace testing_files
