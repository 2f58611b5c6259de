#pragma once
// The extractor of a source file's string literals into a 'STR#' resource description (".r")
// with its header (".r.h"); the source (".cc") is kept as "NAME (old)" and rewritten with each
// literal replaced by its entry's names. Files are Mac Roman with CR line ends.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Asks for source files ("Source :") until the user cancels; a name that does not end in ".cc",
// or whose " (old)" name could not be told from it (31 characters or more), is skipped.
void ConvertStringListResource();

struct StringListFiles {
    std::string resourceDescription;
    std::string header;
    std::string source;
};

// The three files' texts from a source's bytes; `base` is the source's name without ".cc".
StringListFiles ExtractStringList(std::span<const std::uint8_t> source, std::string_view base);
