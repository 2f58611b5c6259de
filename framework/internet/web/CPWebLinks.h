#pragma once
// What a web pane decides of a page's links and replies, free of the engine: which are files to
// download, and which call-back links ("...callback?cmd=N") carry a command of the program.
// Texts are Pascal strings (Mac Roman); comparisons ignore case and accents.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// The path ends with ".txt", ".qif", ".ofx" or ".csv".
bool IsDownloadFilePath(ConstStringPtr path);
// "text/tab-separated-value", "text/plain", "text/csv", "text/xml" or "application/x-csv".
bool IsDownloadMimeTypeName(ConstStringPtr mimeType);
// The path ends with "callback" and the query begins with "cmd=": the number after it (0 when it
// is none).
bool GetCallbackCommand(ConstStringPtr path, ConstStringPtr query, std::int32_t& command);
// A page of our own: read from a file (no host), or from a host the network gate allows. Only
// such pages' call-back links may run commands.
bool IsOwnPageHost(ConstStringPtr host);
