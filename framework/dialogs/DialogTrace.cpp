/*
 * Passes a printf-style format and its variable arguments on to platform::WriteTraceList, which
 * takes them as a va_list.
 */
#include "framework/dialogs/DialogTrace.h"

#include "platform/system/Trace.h"

void DialogTrace(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    platform::WriteTraceList(format, args);
    // Has to run in the function that called va_start, and only after WriteTraceList has used the
    // list.
    va_end(args);
}
