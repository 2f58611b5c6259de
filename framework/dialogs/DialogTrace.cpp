#include "framework/dialogs/DialogTrace.h"

#include <cstdarg>
#include <cstdio>

void DialogTrace(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}
