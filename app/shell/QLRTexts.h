#pragma once
// The shell's own French texts are written in UTF-8 in the code and held in Mac Roman, as every
// Pascal string of the program.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"

inline CPPString MacRomanText(const char* utf8) {
    CPPString text = CPPString::FromCString(utf8);
    UTF8ToMacRomanPString(text.GetPtr());
    return text;
}
