#pragma once
// The framework's texts to and from the system clipboard. 'TEXT' is plain text; any other code is
// a private type named by its four bytes as they lie in memory. Texts are Mac Roman here and
// Unicode on the clipboard; every put empties the clipboard first, so it then holds one item.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>

class CPHandleStream;

void CopyTextToClipboard(OSType type, const void* bytes, std::uint32_t length);
// The handle's bytes; none, or an empty one, puts an empty text.
void CopyHandleToClipboard(OSType type, Handle handle);
// The stream's handle as plain text, whatever the type asked.
void PutScrapText(OSType type, CPHandleStream& stream);
bool ClipboardHasType(OSType type);
// A new handle, the caller's: plain text in Mac Roman, a private type's bytes as they are. False
// with the handle untouched when the clipboard holds nothing of the type.
bool PasteTextFromClipboard(OSType type, Handle& handle);
