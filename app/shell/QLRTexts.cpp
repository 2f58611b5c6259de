/*
 * Converts non-null, zero-terminated UTF-8 into a CPPString by way of a Str255.
 */
#include "app/shell/QLRTexts.h"

#include "platform/text/TextServices.h"

#include <cstring>

CPPString MacRomanText(const char* utf8) {
    Str255 converted;
    platform::Utf8ToPString(utf8, std::strlen(utf8), converted);
    return CPPString::FromPString(converted);
}
