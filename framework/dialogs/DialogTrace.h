#pragma once
// The dialogs' trace lines, on standard error like the program's other traces.

void DialogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
