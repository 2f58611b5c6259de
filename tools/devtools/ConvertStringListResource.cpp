/*
 * Moves the string literals of a source file into a 'STR#' resource description and puts constant
 * names in their place. ConvertOneSource checks the name of a chosen file, renames the original,
 * reads it and writes three new files beside it. ExtractStringList does the conversion in memory,
 * in one pass over the bytes, building the three texts side by side so that an entry has the same
 * number and name in each. The rename has to come before the writing, because the new source takes
 * the original's name.
 */
#include "tools/devtools/ConvertStringListResource.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/CPPString.h"

#include <optional>
#include <vector>

namespace {

constexpr char kCR = '\r';
// A 'STR#' entry is a Pascal string, whose single length byte counts no further than 255.
constexpr std::size_t kMaxLiteral = 255;
// A name that the old name, cut to this length, would not tell apart is refused.
constexpr std::size_t kMaxNameLength = 31;

// The template with its first "^1" and first "^2" replaced.
std::string Fill(std::string_view pattern, std::string_view first, std::string_view second = {}) {
    std::string out;
    bool firstDone = false;
    bool secondDone = false;
    // The scan covers the pattern alone, so a "^1" or "^2" inside an inserted text stays as it is.
    // Each mark is replaced once, which is why a template that needs the base twice uses both
    // marks and is given it twice.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '^' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '1' && !firstDone) {
                out += first;
                firstDone = true;
                ++i;
                continue;
            }
            if (pattern[i + 1] == '2' && !secondDone) {
                out += second;
                secondDone = true;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Line(std::string_view text) {
    return std::string(text) + kCR;
}

}  // namespace

StringListFiles ExtractStringList(std::span<const std::uint8_t> source, std::string_view base) {
    StringListFiles files;
    files.header = Line("#pragma once") + kCR + kCR;
    files.header += Line(Fill("#pragma mark k^1StrList", base)) + kCR;
    files.header += Line(Fill("#define\tk^1StrList\t\t\tX + 1", base));
    files.header += Line(Fill("#define k^1StrListName\t\t\t\"^2\"", base, base));
    files.resourceDescription = Line("#include \"Types.r\"") + kCR + kCR + kCR;
    files.resourceDescription += Line(Fill("resource 'STR#' (k^1StrList, k^2StrListName, purgeable)", base, base));
    files.resourceDescription += Line("{");
    files.resourceDescription += Line("\t{");

    // Entries count from 1, as the indexes of a 'STR#' do.
    int n = 1;
    bool open = false;
    std::string text;
    std::uint8_t previous = 0;
    std::uint8_t lineFirst = 0;
    bool atLineStart = true;
    for (const std::uint8_t c : source) {
        // The very first byte of a line decides whether it is a directive; a '#' after spaces does
        // not make one.
        if (atLineStart) {
            lineFirst = c;
            atLineStart = false;
        }
        if (c == '"' && !open) {
            // A directive's quotes stay where they are.
            if (lineFirst == '#') {
                files.source += static_cast<char>(c);
            } else {
                open = true;
                text.clear();
            }
        } else if (c == '"' && previous != '\\') {
            // A quote after a backslash does not come here but is kept as text below. For the base
            // "Menu" the second literal is named Menu2: the header defines kMenu2ID as 2 and
            // kMenu2Str as the text, and the description lists kMenu2Str.
            open = false;
            const std::string name = std::string(base) + std::to_string(n);
            files.source += Fill("k^1StrList, k^2ID)", base, name);
            files.header += Line(Fill("#define\tk^1ID\t\t\t\t\t^2", name, std::to_string(n)));
            files.header += Line(Fill("#define\tk^1Str\t\t\t\t\t\"^2\"", name, text));
            // The comma is written before an entry, from the second on, so the last one has none
            // after it.
            if (n >= 2)
                files.resourceDescription += std::string(",") + kCR;
            files.resourceDescription += Fill("\t\tk^1Str", name);
            ++n;
            atLineStart = true;
        } else if (open) {
            // A leading length mark ("\p") and any other leading run of both goes.
            const bool dropped = text.empty() && (c == '\\' || c == 'p');
            // Dropping applies while the text is still empty: "\pOpen" gives Open, and "papa"
            // gives apa. Bytes past the limit are left out, and an escape such as \n counts as
            // two.
            if (!dropped && text.size() < kMaxLiteral)
                text += static_cast<char>(c);
        } else {
            files.source += static_cast<char>(c);
        }
        // A source written on Linux ends its lines with LF (or CR LF).
        if (c == '\r' || c == '\n')
            atLineStart = true;
        previous = c;
    }
    // The first CR ends the line of the last entry, which was left open in case a comma followed.
    files.resourceDescription += std::string(1, kCR) + "\t}" + kCR + "};" + kCR;
    return files;
}

namespace {

std::string AsString(const CPPString& text) {
    // The first byte is the length, so the characters start one further.
    return std::string(reinterpret_cast<const char*>(text.GetPtr() + 1), text.Length());
}

void WriteWhole(CPFileStream& stream, const std::string& text) {
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    stream.Write(text.data(), length);
}

// Creates (replacing) the file named `name` beside `sibling` and writes the text into it.
void WriteBeside(const CPFileSpec& sibling, const std::string& name, const std::string& text) {
    // Copying the sibling's specification keeps its folder; just the name is changed.
    CPFileSpec file = sibling;
    const CPPString pname = CPPString::FromCString(name.c_str());
    if (!SetFileSpecName(file, pname))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Create(FourCC("CWIE"), FourCC("TEXT"), true, false);
    stream.Open(CPFileStream::kReadWrite);
    WriteWhole(stream, text);
    stream.Close();
}

void ConvertOneSource(const CPFileSpec& chosen) {
    CPFileStream source = CPFileStream::FromFileSpec(chosen);
    source.Open(CPFileStream::kReadWrite);
    const std::string name = AsString(GetFileSpecName(chosen, true));
    // The size is tested first because size() - 3 is unsigned and would wrap for a shorter name.
    // From 31 characters on, the cut old name would equal the name itself; with 30 it still gains
    // a space.
    if (name.size() < 3 || name.compare(name.size() - 3, 3, ".cc") != 0 || name.size() >= kMaxNameLength)
        return;
    // "Strings.cc" becomes "Strings.cc (old)", while a name of 28 characters has room for just "
    // (o".
    const std::string oldName = (name + " (old)").substr(0, kMaxNameLength);
    // The old name is never taken over: an existing one throws, and nothing is written.
    source.Rename(CPPString::FromCString(oldName.c_str()));

    std::vector<std::uint8_t> bytes(source.GetSize());
    source.SetPosition(0, CPStream::kFromStart);
    // Goes in as the room in the buffer and is used after the read as the count of bytes obtained,
    // to which the buffer is cut.
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    source.Read(bytes.data(), length);
    bytes.resize(length);

    const std::string base = name.substr(0, name.size() - 3);
    const StringListFiles files = ExtractStringList(bytes, base);
    // The specification still carries the original name, which the rename has freed: for
    // "Strings.cc" these calls write Strings.r, Strings.r.h and a new Strings.cc. Without the
    // rename the last one would replace the original.
    WriteBeside(chosen, base + ".r", files.resourceDescription);
    WriteBeside(chosen, base + ".r.h", files.header);
    WriteBeside(chosen, name, files.source);
    source.Close();
}

}  // namespace

void ConvertStringListResource() {
    const OSType types[] = {FourCC("TEXT")};
    CPFileSpec chosen;
    // A skipped name just brings the panel back. An exception from ConvertOneSource is not caught
    // here and ends the loop, leaving the files converted before it as they are.
    while (ChooseFileToSelect(CPPString::FromCString("Source :"), nullptr, types, 1, chosen))
        ConvertOneSource(chosen);
}
