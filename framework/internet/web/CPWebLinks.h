#pragma once
// What a web pane decides of a page's links and replies, free of the engine: which are files to
// download, and which call-back links ("...callback?cmd=N") carry a command of the program.
// Texts are Pascal strings (Mac Roman); comparisons ignore case and accents.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The path ends with ".txt", ".qif", ".ofx" or ".csv".
bool IsDownloadFilePath(ConstStringPtr path);
// "text/tab-separated-value", "text/plain", "text/csv", "text/xml" or "application/x-csv".
bool IsDownloadMimeTypeName(ConstStringPtr mimeType);
// The path ends with "callback" and the query begins with "cmd=": the number after it (0 when it
// is none).
bool GetCallbackCommand(ConstStringPtr path, ConstStringPtr query, std::int32_t& command);
// The same for a whole address: its path before the "?", its query after it up to a "#".
bool GetAddressCallbackCommand(ConstStringPtr address, std::int32_t& command);
// The folders whose files are pages of our own (the installed data, which the user's other
// programs cannot write); the program's start-up sets them, UTF-8 paths.
void SetOwnPageFolders(std::vector<std::string> folders);
// A page of our own: a "file" address inside one of those folders, or an "https" address of a
// host the network gate allows; any other scheme (a "data" or "about" page has no host) is not.
// Only such pages' call-back links may run commands.
bool IsOwnPage(ConstStringPtr scheme, ConstStringPtr host, ConstStringPtr path);
