#pragma once
// The running system and our application as the framework asks about them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SystemVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// A fixed modern version: callers compare it with old releases to pick their newest code paths.
SystemVersion RunningSystemVersion();

// Our application's identity.
std::string ApplicationBundleIdentifier();
std::string ApplicationVersionText();
// The machine's host name, as the system gives it.
std::string ComputerName();

// Whether one of our windows is the active one; false without a GUI application.
bool IsApplicationActive();
// Raises and activates our top-level windows; nothing without a widget application.
void ActivateApplicationWindows();

// The alert sound; nothing without a widget application.
void PlayAlertSound();
// Replaces the speaker as what PlayAlertSound sounds (tests count the alerts); null restores it.
void SetAlertSoundSink(std::function<void()> sink);
// One line of UTF-8 text to the system log: a trace (WriteTrace), which a person's program keeps
// to itself unless QLR_TRACE asks for it.
void WriteSystemLog(const std::string& line);
// Replaces the log as where WriteSystemLog writes (tests read the lines); null restores it.
void SetSystemLogSink(std::function<void(const std::string&)> sink);

// Lines for the system log held back and written together, at Write or at the end, line by
// line and in order.
class SystemLogLines {
public:
    SystemLogLines() = default;
    SystemLogLines(const SystemLogLines&) = delete;
    SystemLogLines& operator=(const SystemLogLines&) = delete;
    ~SystemLogLines();

    void Add(const std::string& line);
    // Writes the lines held (none: nothing) and holds no more.
    void Write();

private:
    std::vector<std::string> mLines;
};
// Reads the whole sound file (WAV: 8-, 16- or 32-bit samples) and starts playing it on the
// default output without waiting for its end. False when the file cannot be read as a sound, or
// without an application object to play it. No sound device is needed for the answer: without
// one nothing is heard.
bool PlaySoundFile(const std::string& path);

}  // namespace platform
