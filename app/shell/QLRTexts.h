#pragma once
// The shell's own French texts are written in UTF-8 in the code and held in Mac Roman, as every
// Pascal string of the program.

#include "framework/foundation/text/CPPString.h"

// Each character Mac Roman has, in Mac Roman (a non-breaking space, an ellipsis and the
// accented letters among them); one it lacks becomes "?". Cut at 255 characters.
CPPString MacRomanText(const char* utf8);
