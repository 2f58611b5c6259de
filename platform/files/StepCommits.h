#pragma once
// For the tests that count an action's steps (platform/files/WriteSteps.h).

#include <cstdint>

namespace platform {

// The commits that reached the disk since the process began, each journal (or file safe alone)
// once: a step whose files changed nothing adds none.
std::uint64_t CountOfStepCommits();

}  // namespace platform
