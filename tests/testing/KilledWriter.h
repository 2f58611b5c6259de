#pragma once
// A writer killed inside one of its writes, for the crash tests: a child process runs an action
// and dies inside its nth write (platform::DieInsideWrite), as a crash or a power cut would stop
// it there; a first child counts the action's writes.

#include "platform/files/FileSystem.h"

#include <csignal>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_files {

// The writes that `run` makes, counted in a child process; 0 when `run` answered false or threw.
template <typename Run>
std::uint64_t CountWritesOf(Run run) {
    int ends[2];
    if (::pipe(ends) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::uint64_t count = 0;
        try {
            const std::uint64_t start = platform::CountOfWrites();
            if (run())
                count = platform::CountOfWrites() - start;
        } catch (...) {
        }
        static_cast<void>(::write(ends[1], &count, sizeof count));
        ::_exit(0);
    }
    ::close(ends[1]);
    std::uint64_t count = 0;
    if (::read(ends[0], &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        count = 0;
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return count;
}

// `run` in a child process that dies inside its nth write; true when the child died there.
template <typename Run>
bool KillInsideWrite(std::uint64_t n, Run run) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::DieInsideWrite(n);
        try {
            run();
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testing_files
