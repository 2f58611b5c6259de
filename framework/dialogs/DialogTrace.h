#pragma once
// The dialogs' trace lines, written like the program's other traces (platform/system/Trace.h).

void DialogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
