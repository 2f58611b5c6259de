/*
 * Formatted traces are turned into one string and end in WriteTrace, the single place that chooses
 * between the sink, standard error and silence. The environment is looked up for each line, so a
 * change to QLR_TRACE takes effect at once.
 */
#include "platform/system/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void WriteTrace(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    if (std::getenv("QLR_TRACE") == nullptr)
        return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void WriteTraceFormat(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    WriteTraceList(format, args);
    va_end(args);
}

void WriteTraceList(const char* format, std::va_list args) {
    std::va_list measure;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        WriteTrace(std::string());
        return;
    }
    // The measured length leaves out the terminator: "ab" gives 2, needs 3 bytes here, and becomes
    // a string of 2.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    WriteTrace(std::string(text.data(), static_cast<std::size_t>(length)));
}

void SetTraceSink(std::function<void(const std::string&)> sink) {
    Sink() = std::move(sink);
}

}  // namespace platform
