#pragma once
// No exception crosses into Qt: what a framework call leaves to the platform is traced and
// dropped (inside platform/ only). Each call is one step (platform/files/WriteSteps.h): what a
// person's action changes in the documents' files reaches the disk together when it returns.

#include "platform/files/WriteSteps.h"
#include "platform/system/Trace.h"

namespace platform {

inline void TraceDroppedException(const char* where) {
    WriteTraceFormat("Exception ignorée : %s", where);
}

template <typename F>
void Guarded(const char* where, F&& call) {
    WriteStep step;
    try {
        call();
    } catch (...) {
        TraceDroppedException(where);
    }
}

// The same, answering what the call answers, or `fallback` after an exception.
template <typename R, typename F>
R GuardedResult(const char* where, R fallback, F&& call) {
    WriteStep step;
    try {
        return call();
    } catch (...) {
        TraceDroppedException(where);
        return fallback;
    }
}

// Where the framework's own rule is to catch and drop what a call throws: nothing is traced.
template <typename F>
void Dropped(F&& call) {
    try {
        call();
    } catch (...) {
    }
}

}  // namespace platform
