#pragma once
// The program's traces: lines for the developer, not the user. They go to standard error only
// when the environment variable QLR_TRACE is set (to anything), so that a terminal the program
// was started from stays quiet; a sink set by tests takes every line instead.

#include <cstdarg>
#include <functional>
#include <string>

namespace platform {

// One line, without its end.
void WriteTrace(const std::string& line);
void WriteTraceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteTraceList(const char* format, std::va_list args) __attribute__((format(printf, 1, 0)));
// Takes every trace, QLR_TRACE or not; null gives them back to standard error.
void SetTraceSink(std::function<void(const std::string&)> sink);

}  // namespace platform
