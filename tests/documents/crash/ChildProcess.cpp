/*
 * Runs a program as a child process, collects its standard output through a pipe, and can kill it
 * at a chosen delay after it prints a ready line. RunChild builds the argument and environment
 * arrays with the helpers above it, spawns the child, then polls the pipe until end of file before
 * it reaps the process. The two predicates at the end read the wait status that RunChild stored.
 */
#include "tests/documents/crash/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace crash_testing {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kChildLimit = std::chrono::seconds(120);

std::vector<std::string> Environment(const std::map<std::string, std::string>& variables) {
    std::vector<std::string> all;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        // Inherited entries that the caller overrides are dropped, so "A=1" is left out when
        // variables holds "A", and the child sees one value for it.
        if (variables.count(text.substr(0, text.find('='))) == 0)
            all.push_back(text);
    }
    for (const auto& [name, value] : variables)
        all.push_back(name + "=" + value);
    return all;
}

// The pointers lead into the strings' own buffers, so texts must outlive them and stay unchanged
// until the spawn. The closing null ends the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& variables, const std::filesystem::path& errors,
                  std::optional<std::chrono::microseconds> killAfterReady) {
    ChildRun run;
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the dup2 copy on its
    // standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(words);
    std::vector<std::string> environment = Environment(variables);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }

    const Clock::time_point deadline = Clock::now() + kChildLimit;
    Clock::time_point started{};
    std::optional<Clock::time_point> killAt;
    bool killed = false;
    const auto kill = [&] {
        if (!killed)
            ::kill(pid, SIGKILL);
        killed = true;
    };
    // Until the child's end closes its output.
    for (;;) {
        // Once killed, a past killAt no longer counts, or each poll would time out at once.
        const Clock::time_point until = killAt && !killed ? std::min(*killAt, deadline) : deadline;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd readable{out[0], POLLIN, 0};
        // 2500 microseconds left become a 2 ms poll. A past moment gives 0, because a negative
        // timeout would wait without limit.
        const int polled = ::poll(&readable, 1, static_cast<int>(std::max<long long>(wait, 0)));
        if (polled < 0)
            continue;
        if (polled == 0) {
            if (Clock::now() >= deadline)
                run.output += "\n(the child took too long)\n";
            kill();
            continue;
        }
        char bytes[4096];
        const ssize_t count = ::read(out[0], bytes, sizeof bytes);
        if (count <= 0)
            break;
        run.output.append(bytes, static_cast<std::size_t>(count));
        // Searching all the output so far finds a ready line split between two reads.
        if (!run.ready && run.output.find("ready\n") != std::string::npos) {
            run.ready = true;
            started = Clock::now();
            if (killAfterReady) {
                killAt = started + *killAfterReady;
                if (killAfterReady->count() == 0)
                    kill();
            }
        }
    }
    ::close(out[0]);
    ::waitpid(pid, &run.status, 0);
    if (run.ready)
        run.actionSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    return run;
}

// Also true when the time limit caused the kill.
bool KilledBySigkill(const ChildRun& run) {
    return run.status != -1 && WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL;
}

bool EndedWell(const ChildRun& run) {
    return run.status != -1 && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

}  // namespace crash_testing
