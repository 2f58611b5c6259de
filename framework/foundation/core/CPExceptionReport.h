#pragma once
// How a catch site that speaks to the user reports the exception it caught. Call these inside a
// `catch (...)` block; outside one they do nothing.

#include <cstdint>

// A CPException: code 0 silent, code 1 its message in a warning alert, another code the error
// alert with its code and message. A bare code: 0 silent, 1 the site's own message (list,
// index) in a warning alert, another code the error alert with that code and the site's message.
// Anything else: no message.
void ReportCurrentException(std::int16_t list, std::int16_t index);

// The action handler's form: every non-zero code, 1 included, through the error alert (a bare
// code with string list 258 entry 1 as its message); anything else in a warning alert with 258/1.
void ReportCurrentActionException();
