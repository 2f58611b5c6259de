#pragma once
// HTML character entities for our Mac Roman text, in place within 255 characters.

#include "framework/foundation/text/CPTypes.h"

// Letters and digits stay; a character with an entity becomes it (a space becomes
// "&nbsp;"); anything else is left out. The result is cut at 255 characters.
void EncodeHTMLEntities(StringPtr s);
// A known entity (case-sensitive) becomes its character; any other text from "&" to the
// next ";" is dropped.
void DecodeHTMLEntities(StringPtr s);
void WindowsToHTMLEntities(StringPtr s);
