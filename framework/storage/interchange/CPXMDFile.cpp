#include "framework/storage/interchange/CPXMDFile.h"

#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// A field's tag as its value lines write it, converted once for all the records of a block.
struct CPXmdFieldTags::Tag {
    std::string opening;  // "<tag>"
    std::string closing;  // "</tag>" and the line end
    // The opening after the tabs of the level its lines were last written at.
    std::string indented;
    // The whole line of an empty value at that level: most fields of most records are empty.
    std::string empty;
    std::size_t indent = std::string::npos;
    // Where this field's empty line starts in the first field's `emptyLines`, the empty lines
    // of every field in turn at the level `emptyIndent`: a run of empty fields goes in one copy.
    std::size_t emptyAt = 0;
    std::string emptyLines;
    std::size_t emptyIndent = std::string::npos;
};

namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
constexpr unsigned char kTab = 9;

// A line is read in pieces of this size; a line may take two of them.
constexpr std::uint32_t kPiece = 255;

std::string_view View(ConstStringPtr s) {
    return std::string_view(reinterpret_cast<const char*>(s + 1), s[0]);
}

bool Is(ConstStringPtr s, std::string_view text) {
    return View(s) == text;
}

void SetPString(StringPtr s, std::string_view bytes) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    s[0] = static_cast<unsigned char>(length);
    std::memcpy(s + 1, bytes.data(), length);
}

// ---- Writing ----------------------------------------------------------------------------------

// One Mac Roman character as the file writes it, in pieces that are never split: a UTF-8
// sequence, an escape, a plain byte. `next` is the character after it (0 at the end).
template <typename Put>
void ConvertChar(unsigned char c, unsigned char next, std::int16_t charset, bool escape, Put put) {
    const auto plain = [&](unsigned char b) {
        if (escape && b == kCR)
            put("<CR>");
        else if (escape && b == kLF)
            put("<LF>");
        else if (escape && b == kTab)
            put("<TAB>");
        else
            put(std::string_view(reinterpret_cast<const char*>(&b), 1));
    };
    if (charset == kXmdWindows) {
        plain(MacToWindowsChar(c));
        if (c == kCR && next != kLF)
            plain(kLF);
    } else if (charset == kXmdUTF8) {
        unsigned char bytes[4];
        MacRomanCharToUTF8(c, bytes);
        if (bytes[1] == 0)
            plain(bytes[0]);
        else
            put(std::string_view(reinterpret_cast<const char*>(bytes), bytes[2] != 0 ? 3 : 2));
    } else {
        plain(c);
    }
}

// The Mac character set writes the bytes as they are.
bool WritesBytesAsTheyAre(std::int16_t charset) {
    return charset != kXmdWindows && charset != kXmdUTF8;
}

// A tag in the file's character set.
void AppendTag(std::string& out, std::string_view tag, std::int16_t charset) {
    if (WritesBytesAsTheyAre(charset)) {
        out += tag;
        return;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        const auto next = static_cast<unsigned char>(i + 1 < tag.size() ? tag[i + 1] : 0);
        ConvertChar(static_cast<unsigned char>(tag[i]), next, charset, false,
                    [&](std::string_view piece) { out += piece; });
    }
}

// A value converted and escaped, cut before the first piece that would pass 255 bytes.
[[gnu::noinline]] void AppendConvertedValue(std::string& out, std::string_view text, std::int16_t charset) {
    std::size_t used = 0;
    bool full = false;
    if (WritesBytesAsTheyAre(charset)) {
        // Only the escapes to look for: a run between them goes in whole.
        std::size_t start = 0;
        const auto flushRun = [&](std::size_t end) {
            const std::size_t length = std::min(end - start, kXmdMaxValueBytes - used);
            out.append(text.substr(start, length));
            used += length;
            return length == end - start;
        };
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const std::string_view escaped = c == kCR ? "<CR>" : c == kLF ? "<LF>" : c == kTab ? "<TAB>" : "";
            if (escaped.empty())
                continue;
            if (!flushRun(i) || used + escaped.size() > kXmdMaxValueBytes)
                return;
            out += escaped;
            used += escaped.size();
            start = i + 1;
        }
        flushRun(text.size());
        return;
    }
    for (std::size_t i = 0; i < text.size() && !full; ++i) {
        const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
        ConvertChar(static_cast<unsigned char>(text[i]), next, charset, true, [&](std::string_view piece) {
            if (full || used + piece.size() > kXmdMaxValueBytes) {
                full = true;
                return;
            }
            out += piece;
            used += piece.size();
        });
    }
}

// Most values have nothing to convert or escape and fit: the file takes their bytes as they are.
bool GoesAsItIs(std::string_view text, std::int16_t charset) {
    return WritesBytesAsTheyAre(charset) && text.size() <= kXmdMaxValueBytes &&
           std::none_of(text.begin(), text.end(), [](char c) { return c == kCR || c == kLF || c == kTab; });
}

void AppendValue(std::string& out, std::string_view text, std::int16_t charset) {
    if (GoesAsItIs(text, charset))
        out += text;
    else
        AppendConvertedValue(out, text, charset);
}

void AppendLineEnd(std::string& out, std::int16_t charset) {
    out += static_cast<char>(kCR);
    if (charset == kXmdWindows)
        out += static_cast<char>(kLF);
}

void AppendOpening(std::string& out, std::int16_t level, std::string_view tag, std::int16_t charset) {
    out.append(static_cast<std::size_t>(std::max<std::int16_t>(level, 0)), static_cast<char>(kTab));
    out += '<';
    AppendTag(out, tag, charset);
    out += '>';
}

void AppendClosing(std::string& out, std::string_view tag, std::int16_t charset) {
    out += "</";
    AppendTag(out, tag, charset);
    out += '>';
    AppendLineEnd(out, charset);
}

void WriteLine(CPStream& stream, const std::string& line) {
    stream.WriteData(line.data(), static_cast<std::uint32_t>(line.size()));
}

// A line whose tag and value go as they are, in one piece: its appends one by one cost more than
// its bytes. Such a line ends in a CR alone.
class PlainLine {
public:
    PlainLine(std::string& out, std::int16_t level, std::size_t bytes) {
        const auto tabs = static_cast<std::size_t>(std::max<std::int16_t>(level, 0));
        const std::size_t at = out.size();
        out.resize(at + tabs + bytes + 1);
        mTo = out.data() + at;
        std::memset(mTo, kTab, tabs);
        mTo += tabs;
    }
    // The CR goes last, once the line's pieces are in.
    ~PlainLine() { *mTo = static_cast<char>(kCR); }
    PlainLine(const PlainLine&) = delete;
    PlainLine& operator=(const PlainLine&) = delete;

    PlainLine& operator<<(std::string_view bytes) {
        std::memcpy(mTo, bytes.data(), bytes.size());
        mTo += bytes.size();
        return *this;
    }

private:
    char* mTo;
};

void AppendOpenBlock(std::string& out, std::int16_t& level, std::string_view tag, std::int16_t charset) {
    if (WritesBytesAsTheyAre(charset)) {
        PlainLine(out, level, tag.size() + 2) << "<" << tag << ">";
    } else {
        AppendOpening(out, level, tag, charset);
        AppendLineEnd(out, charset);
    }
    ++level;
}

void AppendCloseBlock(std::string& out, std::int16_t& level, std::string_view tag, std::int16_t charset) {
    --level;
    if (WritesBytesAsTheyAre(charset)) {
        PlainLine(out, level, tag.size() + 3) << "</" << tag << ">";
        return;
    }
    out.append(static_cast<std::size_t>(std::max<std::int16_t>(level, 0)), static_cast<char>(kTab));
    AppendClosing(out, tag, charset);
}

void AppendValueLine(std::string& out, std::int16_t level, std::string_view tag, std::string_view text,
                     std::int16_t charset) {
    if (!GoesAsItIs(text, charset)) {
        AppendOpening(out, level, tag, charset);
        AppendValue(out, text, charset);
        AppendClosing(out, tag, charset);
        return;
    }
    PlainLine(out, level, 2 * tag.size() + text.size() + 5) << "<" << tag << ">" << text << "</" << tag << ">";
}

void AppendNumberLine(std::string& out, std::int16_t level, std::string_view tag, std::int32_t number,
                      std::int16_t charset) {
    AppendValueLine(out, level, tag, std::to_string(number), charset);
}

void OpenBlock(CPStream& stream, std::int16_t& level, std::string_view tag, std::int16_t charset) {
    std::string line;
    AppendOpenBlock(line, level, tag, charset);
    WriteLine(stream, line);
}

void CloseBlock(CPStream& stream, std::int16_t& level, std::string_view tag, std::int16_t charset) {
    std::string line;
    AppendCloseBlock(line, level, tag, charset);
    WriteLine(stream, line);
}

void ValueLine(CPStream& stream, std::int16_t level, std::string_view tag, std::string_view text,
               std::int16_t charset) {
    std::string line;
    AppendValueLine(line, level, tag, text, charset);
    WriteLine(stream, line);
}

void NumberLine(CPStream& stream, std::int16_t level, std::string_view tag, std::int32_t number,
                std::int16_t charset) {
    ValueLine(stream, level, tag, std::to_string(number), charset);
}

using FieldTag = CPXmdFieldTags::Tag;

std::vector<FieldTag> FieldTagsOf(CPDataStructure& structure, std::int16_t charset) {
    const std::int16_t count = structure.GetFieldCount();
    std::vector<FieldTag> tags(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)));
    for (std::int16_t n = 1; n <= count; ++n) {
        Str255 name;
        structure.GetFieldName(n, name);
        FieldTag& tag = tags[static_cast<std::size_t>(n - 1)];
        AppendOpening(tag.opening, 0, View(name), charset);
        AppendClosing(tag.closing, View(name), charset);
    }
    return tags;
}

// One value line per field text, into `out`; `tags` gives the field's tags once worked out, else
// each field's name is asked for.
class DataLines final : public CPFieldTextSink {
public:
    DataLines(std::string& out, std::int16_t level, CPDataStructure& structure, std::vector<FieldTag>* tags,
              std::int16_t charset)
        : mOut(out), mEnd(out.size()), mLevel(level), mStructure(structure), mTags(tags), mCharset(charset) {}
    // The room made ahead goes, also when a field's text throws.
    ~DataLines() { mOut.resize(mEnd); }
    DataLines(const DataLines&) = delete;
    DataLines& operator=(const DataLines&) = delete;

    void PutFieldText(std::int16_t n, std::string_view text) override {
        if (mTags == nullptr) {
            PutNamedLine(n, text);
            return;
        }
        const std::size_t indent = static_cast<std::size_t>(std::max<std::int16_t>(mLevel, 0));
        FieldTag& tag = (*mTags)[static_cast<std::size_t>(n - 1)];
        if (tag.indent != indent) {
            tag.indented.assign(indent, static_cast<char>(kTab));
            tag.indented += tag.opening;
            tag.empty = tag.indented + tag.closing;
            tag.indent = indent;
        }
        if (text.empty()) {
            Put(tag.empty);
            return;
        }
        if (GoesAsItIs(text, mCharset)) {
            char* at = Room(tag.indented.size() + text.size() + tag.closing.size());
            at = Copy(at, tag.indented);
            at = Copy(at, text);
            Copy(at, tag.closing);
            return;
        }
        PutConvertedLine(tag, text);
    }

    void PutEmptyFieldTexts(std::int16_t first, std::int16_t count) override {
        if (mTags == nullptr || count <= 0) {
            CPFieldTextSink::PutEmptyFieldTexts(first, count);
            return;
        }
        const std::string& lines = EmptyLines();
        const auto at = [&](std::size_t n) { return n <= mTags->size() ? (*mTags)[n - 1].emptyAt : lines.size(); };
        const auto from = static_cast<std::size_t>(first);
        const std::size_t begin = at(from);
        Put(std::string_view(lines).substr(begin, at(from + static_cast<std::size_t>(count)) - begin));
    }

private:
    // The empty lines of every field at the block's level, made again when the level changes.
    const std::string& EmptyLines() {
        const std::size_t indent = static_cast<std::size_t>(std::max<std::int16_t>(mLevel, 0));
        FieldTag& head = mTags->front();
        if (head.emptyIndent != indent) {
            head.emptyLines.clear();
            for (FieldTag& tag : *mTags) {
                tag.emptyAt = head.emptyLines.size();
                head.emptyLines.append(indent, static_cast<char>(kTab));
                head.emptyLines += tag.opening;
                head.emptyLines += tag.closing;
            }
            head.emptyIndent = indent;
        }
        return head.emptyLines;
    }
    // Kept out of the common path, whose frame they would widen.
    [[gnu::noinline]] void PutNamedLine(std::int16_t n, std::string_view text) {
        Str255 name;
        mStructure.GetFieldName(n, name);
        AppendToString([&] { AppendValueLine(mOut, mLevel, View(name), text, mCharset); });
    }
    [[gnu::noinline]] void PutConvertedLine(const FieldTag& tag, std::string_view text) {
        AppendToString([&] {
            mOut += tag.indented;
            AppendValue(mOut, text, mCharset);
            mOut += tag.closing;
        });
    }
    static char* Copy(char* at, std::string_view bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        return at + bytes.size();
    }
    // The lines are written into room made ahead in the string, not appended one by one: an
    // append per line cost more than the line's bytes.
    char* Room(std::size_t count) {
        // Up to the room the string already holds: a buffer kept from record to record is cut
        // back to its lines after each, and growing it again by halves cost more than its lines.
        if (mOut.size() < mEnd + count)
            mOut.resize(std::max({mEnd + count, mOut.size() * 2, mOut.capacity()}));
        char* at = mOut.data() + mEnd;
        mEnd += count;
        return at;
    }
    void Put(std::string_view bytes) { Copy(Room(bytes.size()), bytes); }
    template <typename Append>
    void AppendToString(Append append) {
        mOut.resize(mEnd);
        append();
        mEnd = mOut.size();
    }

    std::string& mOut;
    std::size_t mEnd;  // the end of the lines written; the room made ahead follows it
    std::int16_t mLevel;
    CPDataStructure& mStructure;
    std::vector<FieldTag>* mTags;
    std::int16_t mCharset;
};

// The record's "DATA" block, one value line per field.
void AppendData(std::string& out, std::int16_t& level, const void* record, CPDataStructure& structure,
                std::vector<FieldTag>* tags, std::int16_t charset, bool raw) {
    AppendOpenBlock(out, level, "DATA", charset);
    const CPHeldRecord held(structure, record);
    const std::int16_t count =
        tags != nullptr ? static_cast<std::int16_t>(tags->size()) : structure.GetFieldCount();
    {
        DataLines lines(out, level, structure, tags, charset);
        structure.GetFieldTexts(record, count, raw, lines);
    }
    AppendCloseBlock(out, level, "DATA", charset);
}

// Lines gathered in `out` go to the stream in one write; those gathered before a failure still
// reach it, as when each line was written on its own.
template <typename Gather>
void WriteGathered(CPStream& stream, std::string& out, Gather gather) {
    try {
        gather();
    } catch (...) {
        WriteLine(stream, out);
        throw;
    }
    WriteLine(stream, out);
}

std::string_view CharsetName(std::int16_t charset) {
    switch (charset) {
    case kXmdWindows:
        return "WIN";
    case kXmdUTF8:
        return "UTF8";
    default:
        return "MAC";
    }
}

std::string TypeTag(OSType type) {
    return {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
            static_cast<char>(type)};
}

// ---- Reading ----------------------------------------------------------------------------------

std::size_t FindCR(const unsigned char* bytes, std::size_t count) {
    const void* at = std::memchr(bytes, kCR, count);
    return at == nullptr ? count : static_cast<std::size_t>(static_cast<const unsigned char*>(at) - bytes);
}

// The bytes of the next line without its CR, the stream left after the CR (or at its end). A line
// longer than the layout's two pieces is read whole: its value is cut to the field's size later,
// and the lines after it stay in step.
void ReadRawLine(CPStream& stream, std::string& line) {
    line.clear();
    unsigned char piece[kPiece];
    for (;;) {
        const std::uint32_t read = stream.ReadData(piece, kPiece);
        const std::size_t cr = FindCR(piece, read);
        line.append(reinterpret_cast<const char*>(piece), cr);
        if (cr < read) {
            stream.SetPosition(-static_cast<std::int32_t>(read - cr - 1), CPStream::kFromMark);
            return;
        }
        if (read < kPiece)
            return;
    }
}

struct ParsedLine {
    std::string_view tag;
    std::string value;
    bool tagOnly = false;
    bool closing = false;
};

// The value after the opening tag up to the closing tag that ends the line, escapes undone.
bool ReadValue(std::string_view rest, std::string_view tag, std::string& value) {
    static constexpr struct {
        std::string_view escape;
        char character;
    } kEscapes[] = {{"<CR>", '\r'}, {"<LF>", '\n'}, {"<TAB>", '\t'}};
    // Past the cap, the rest of the value is dropped.
    const auto put = [&](std::string_view run) {
        if (value.size() < kXmdMaxValueBytes)
            value.append(run.substr(0, kXmdMaxValueBytes - value.size()));
    };
    // "</tag>" ending the line.
    const auto closes = [&](std::string_view here) {
        return here.size() == tag.size() + 3 && here[1] == '/' && here.back() == '>' &&
               here.substr(2, tag.size()) == tag;
    };
    std::size_t i = 0;
    while (i < rest.size()) {
        const std::size_t lt = rest.find('<', i);
        if (lt == std::string_view::npos) {
            put(rest.substr(i));
            return false;
        }
        put(rest.substr(i, lt - i));
        i = lt;
        const std::string_view here = rest.substr(i);
        if (closes(here))
            return true;
        bool escaped = false;
        for (const auto& e : kEscapes) {
            if (here.substr(0, e.escape.size()) == e.escape) {
                put(std::string_view(&e.character, 1));
                i += e.escape.size();
                escaped = true;
                break;
            }
        }
        if (!escaped)
            put(rest.substr(i++, 1));
    }
    return false;
}

bool ParseLine(std::string_view line, ParsedLine& parsed) {
    std::size_t start = 0;
    if (start < line.size() && line[start] == '\n')
        ++start;
    while (start < line.size() && line[start] == '\t')
        ++start;
    line.remove_prefix(start);
    if (line.empty() || line[0] != '<')
        return false;
    const std::size_t gt = line.substr(0, kPiece).find('>');
    if (gt == std::string_view::npos)
        return false;
    std::string_view tag = line.substr(1, gt - 1);
    const std::string_view rest = line.substr(gt + 1);
    parsed.closing = !tag.empty() && tag[0] == '/';
    if (rest.empty()) {
        parsed.tagOnly = true;
        if (parsed.closing)
            tag.remove_prefix(1);
        parsed.tag = tag;
        return true;
    }
    if (parsed.closing)
        return false;
    parsed.tag = tag;
    return ReadValue(rest, tag, parsed.value);
}

// The text of the file's character set in Mac Roman; empty for a set the reader does not know.
void FromFile(std::string_view text, std::int16_t charset, StringPtr out) {
    out[0] = 0;
    if (charset != kXmdMac && charset != kXmdWindows)
        return;
    SetPString(out, text);
    if (charset == kXmdWindows)
        WindowsToMacPString(out);
}

// A record id in decimal, within 16 bits.
bool ReadID(ConstStringPtr text, std::int16_t& id) {
    std::string_view digits = View(text);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 5)
        return false;
    std::int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return false;
    id = static_cast<std::int16_t>(value);
    return true;
}

// One line of a reader, kept between calls.
struct Line {
    Str255 tag;
    Str255 value;
    bool tagOnly = false;
    bool closing = false;

    bool Read(CPStream& stream, std::int16_t charset, bool& atEnd) {
        return ReadXmdLine(stream, charset, tag, tagOnly, closing, value, atEnd);
    }
    bool IsOpening(std::string_view text) const { return tagOnly && !closing && Is(tag, text); }
    bool IsClosing(std::string_view text) const { return tagOnly && closing && Is(tag, text); }
    bool IsValue(std::string_view text) const { return !tagOnly && Is(tag, text); }
};

}  // namespace

// ---- Writing ----------------------------------------------------------------------------------

void WriteXmdHeader(CPStream& stream, ConstStringPtr creator, ConstStringPtr contentType,
                    ConstStringPtr contentVersion, std::int16_t charset) {
    std::int16_t level = 0;
    OpenBlock(stream, level, "XMD", charset);
    OpenBlock(stream, level, "HEADER", charset);
    NumberLine(stream, level, "VERSION", 1, charset);
    ValueLine(stream, level, "CHARSET", CharsetName(charset), charset);
    ValueLine(stream, level, "CREATOR", View(creator), charset);
    ValueLine(stream, level, "CONTENT_TYPE", View(contentType), charset);
    ValueLine(stream, level, "CONTENT_VERS", View(contentVersion), charset);
    Str255 today;
    DateToShortPString(GetCurrentCPDate(), today);
    ValueLine(stream, level, "DATE", View(today), charset);
    CloseBlock(stream, level, "HEADER", charset);
}

void WriteXmdOpenTag(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int16_t charset) {
    OpenBlock(stream, level, View(tag), charset);
}

void WriteXmdCloseTag(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int16_t charset) {
    CloseBlock(stream, level, View(tag), charset);
}

void WriteXmdValue(CPStream& stream, std::int16_t level, ConstStringPtr tag, ConstStringPtr text,
                   std::int16_t charset) {
    ValueLine(stream, level, View(tag), View(text), charset);
}

void WriteXmdValueOpen(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int16_t charset) {
    std::string line;
    AppendOpening(line, level, View(tag), charset);
    WriteLine(stream, line);
}

void WriteXmdValueClose(CPStream& stream, ConstStringPtr tag, std::int16_t charset) {
    std::string line;
    AppendClosing(line, View(tag), charset);
    WriteLine(stream, line);
}

void WriteXmdNumber(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int32_t number,
                    std::int16_t charset) {
    NumberLine(stream, level, View(tag), number, charset);
}

void WriteXmdDouble(CPStream& stream, std::int16_t level, ConstStringPtr tag, std::int16_t decimals, double number,
                    std::int16_t charset) {
    Str255 text;
    DoubleToPString(text, decimals, false, number);
    ValueLine(stream, level, View(tag), View(text), charset);
}

void WriteXmdBool(CPStream& stream, std::int16_t level, ConstStringPtr tag, bool flag, std::int16_t charset) {
    ValueLine(stream, level, View(tag), flag ? "YES" : "NO", charset);
}

void WriteXmdCountBlock(CPStream& stream, std::int16_t& level, ConstStringPtr tag, std::int32_t count,
                        std::int16_t charset) {
    OpenBlock(stream, level, View(tag), charset);
    NumberLine(stream, level, "COUNT", count, charset);
}

void WriteXmdData(CPStream& stream, std::int16_t& level, const void* record, CPDataStructure& structure,
                  std::int16_t charset, bool raw) {
    std::string out;
    WriteGathered(stream, out, [&] { AppendData(out, level, record, structure, nullptr, charset, raw); });
}

CPXmdFieldTags::CPXmdFieldTags(CPDataStructure& structure, std::int16_t charset)
    : mTags(FieldTagsOf(structure, charset)), mCharset(charset) {}

CPXmdFieldTags::~CPXmdFieldTags() = default;

void WriteXmdData(CPStream& stream, std::int16_t& level, const void* record, CPDataStructure& structure,
                  CPXmdFieldTags& tags, bool raw) {
    std::string& out = tags.Lines();
    out.clear();
    WriteGathered(stream, out,
                  [&] { AppendData(out, level, record, structure, &tags.Tags(), tags.Charset(), raw); });
}

void WriteXmdResourceSet(CPStream& stream, std::int16_t& level, OSType type, CPResourceStructure& structure,
                         std::int16_t charset, bool raw) {
    CPResourceSet* set = structure.GetResourceSet();
    const std::string tag = TypeTag(type);
    const std::int32_t count = set == nullptr ? 0 : set->CountResources();
    OpenBlock(stream, level, tag, charset);
    NumberLine(stream, level, "COUNT", count, charset);
    std::vector<FieldTag> tags = count > 0 ? FieldTagsOf(structure, charset) : std::vector<FieldTag>();
    const CPHeldFieldInfo fields(structure);
    std::string out;
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = set->GetIDAt(position, true);
        out.clear();
        WriteGathered(stream, out, [&] {
            AppendOpenBlock(out, level, "RESOURCE", charset);
            AppendNumberLine(out, level, "ID", id, charset);
            AppendData(out, level, &id, structure, &tags, charset, raw);
            AppendCloseBlock(out, level, "RESOURCE", charset);
        });
    }
    CloseBlock(stream, level, tag, charset);
}

void WriteXmdEnd(CPStream& stream, std::int16_t charset) {
    std::int16_t level = 1;
    CloseBlock(stream, level, "XMD", charset);
}

// ---- Reading ----------------------------------------------------------------------------------

bool ReadXmdLine(CPStream& stream, std::int16_t charset, StringPtr tag, bool& tagOnly, bool& closing,
                 StringPtr value, bool& atEnd) {
    tag[0] = 0;
    value[0] = 0;
    tagOnly = false;
    closing = false;
    // A line the stream holds whole is parsed where it lies; else it is read. The kept buffer
    // serves from line to line: millions of lines are read without a buffer made for each.
    thread_local std::string kept;
    std::string_view bytes;
    const std::string_view held = stream.HeldAhead();
    const std::size_t cr = held.empty() ? 0 : FindCR(reinterpret_cast<const unsigned char*>(held.data()), held.size());
    if (cr < held.size()) {
        bytes = held.substr(0, cr);
        stream.SetPosition(static_cast<std::int32_t>(cr + 1), CPStream::kFromMark);
        atEnd = cr + 1 == held.size() && stream.GetRemaining() == 0;
    } else {
        if (stream.GetRemaining() == 0) {
            atEnd = true;
            return false;
        }
        ReadRawLine(stream, kept);
        bytes = kept;
        atEnd = stream.GetRemaining() == 0;
    }
    thread_local ParsedLine parsed;
    parsed.tag = {};
    parsed.value.clear();
    parsed.tagOnly = false;
    parsed.closing = false;
    if (!ParseLine(bytes, parsed))
        return false;
    tagOnly = parsed.tagOnly;
    closing = parsed.closing;
    FromFile(parsed.tag, charset, tag);
    FromFile(parsed.value, charset, value);
    return true;
}

bool ReadXmdHeader(CPStream& stream, StringPtr creator, StringPtr contentType, StringPtr contentVersion,
                   std::int16_t& charset, CPDate& date) {
    Line line;
    bool atEnd = false;
    if (!line.Read(stream, kXmdMac, atEnd) || !line.IsOpening("XMD"))
        return false;
    if (!line.Read(stream, kXmdMac, atEnd) || !line.IsOpening("HEADER"))
        return false;
    creator[0] = 0;
    charset = kXmdMac;
    date = 0;
    for (;;) {
        // A file that ends inside its header is cut short.
        if (!line.Read(stream, kXmdMac, atEnd)) {
            if (atEnd)
                return false;
            continue;
        }
        if (line.IsClosing("HEADER"))
            break;
        if (line.tagOnly)
            continue;
        if (line.IsValue("VERSION")) {
            if (PStringToNum(line.value) != 1)
                return false;
        } else if (line.IsValue("CHARSET")) {
            if (Is(line.value, "WIN"))
                charset = kXmdWindows;
            else if (Is(line.value, "MAC"))
                charset = kXmdMac;
        } else if (line.IsValue("CREATOR")) {
            SetPString(creator, View(line.value));
        } else if (line.IsValue("CONTENT_TYPE")) {
            SetPString(contentType, View(line.value));
        } else if (line.IsValue("CONTENT_VERS")) {
            SetPString(contentVersion, View(line.value));
        } else if (line.IsValue("DATE")) {
            TextToCPDate(line.value, date, false);
        }
    }
    return true;
}

bool ReadXmdCount(CPStream& stream, std::int16_t charset, std::int32_t& count, bool& atEnd) {
    Line line;
    if (!line.Read(stream, charset, atEnd) || !line.IsValue("COUNT"))
        return false;
    count = PStringToNum(line.value);
    return true;
}

bool ReadXmdData(CPStream& stream, void* record, CPDataStructure& structure, std::int16_t charset, bool& atEnd) {
    Line line;
    if (!line.Read(stream, charset, atEnd) || !line.IsOpening("DATA"))
        return false;
    // The fields reach a stored record together, once they are all read.
    structure.BeginRecordChanges(record);
    bool read = false;
    try {
        for (;;) {
            // A line that cannot be read ends the block, unless the file ends there: then it is cut short.
            if (!line.Read(stream, charset, atEnd)) {
                read = !atEnd;
                break;
            }
            if (line.IsClosing("DATA")) {
                read = true;
                break;
            }
            std::int16_t n = 0;
            if (!line.tagOnly && structure.FindFieldByName(line.tag, n))
                structure.SetFieldText(record, n, line.value);
        }
    } catch (...) {
        structure.EndRecordChanges();
        throw;
    }
    structure.EndRecordChanges();
    return read;
}

namespace {

// A "DATA" block passed over whole; false as ReadXmdData.
bool SkipXmdData(CPStream& stream, std::int16_t charset, bool& atEnd) {
    Line line;
    if (!line.Read(stream, charset, atEnd) || !line.IsOpening("DATA"))
        return false;
    for (;;) {
        if (!line.Read(stream, charset, atEnd) && atEnd)
            return false;
        if (line.IsClosing("DATA"))
            return true;
    }
}

}  // namespace

bool ReadXmdResourceSet(CPStream& stream, CPResourceStructure& structure, std::int16_t charset, bool& atEnd,
                        std::int32_t* skipped) {
    CPResourceSet* set = structure.GetResourceSet();
    std::int32_t count = 0;
    if (set == nullptr || !ReadXmdCount(stream, charset, count, atEnd))
        return false;
    const CPHeldFieldInfo fields(structure);
    Line line;
    // A file that ends before the records it counts, or inside one, is cut short; lines that
    // cannot be read are passed over.
    for (std::int32_t i = 0; i < count; ++i) {
        if (atEnd)
            return false;
        if (line.Read(stream, charset, atEnd) && !line.IsOpening("RESOURCE"))
            return false;
        if (line.Read(stream, charset, atEnd) && line.IsValue("ID")) {
            std::int16_t id = 0;
            if (!ReadID(line.value, id))
                return false;
            if (id <= 0 && !set->Exists(id)) {
                // No new record can take it: 0 means "none" to every link. (A set of fixed
                // entries, such as the palette, updates its entry 0.)
                if (!SkipXmdData(stream, charset, atEnd))
                    return false;
                if (skipped != nullptr)
                    ++*skipped;
            } else {
                if (!set->Exists(id)) {
                    std::vector<std::uint8_t> cleared(std::max<std::uint32_t>(set->GetFixedDataSize(), 1));
                    Str255 name;
                    set->GetDefaultName(name);
                    set->Add(id, name, cleared.data(), CPResourceSet::kRecordSize);
                }
                if (!ReadXmdData(stream, &id, structure, charset, atEnd))
                    return false;
            }
        }
        if (atEnd)
            return false;
        if (line.Read(stream, charset, atEnd) && !line.IsClosing("RESOURCE"))
            return false;
    }
    return true;
}

bool ReadXmdEnd(CPStream&, std::int16_t) {
    return true;
}

// ---- Documents' blocks ------------------------------------------------------------------------

bool CPXmdLine::Read(CPStream& stream, std::int16_t charset) {
    return ReadXmdLine(stream, charset, tag, tagOnly, closing, value, atEnd);
}

bool CPXmdLine::Is(const char* name) const {
    return ::Is(tag, name);
}

bool CPXmdLine::Next(CPStream& stream, std::int16_t charset, Kind kind, const char* name) {
    if (atEnd || !Read(stream, charset))
        return false;
    switch (kind) {
    case Kind::kOpening: return IsOpening(name);
    case Kind::kClosing: return IsClosing(name);
    case Kind::kValue: return IsValue(name);
    }
    return false;
}

std::vector<std::string> XmdNoteLines(const std::uint8_t* bytes, std::uint32_t size) {
    constexpr std::size_t kLineLength = 200;
    std::vector<std::string> lines;
    if (size == 0)
        return lines;
    std::string line;
    for (std::uint32_t i = 0; i < size; ++i) {
        if (line.size() >= kLineLength) {
            lines.push_back(line);
            line.clear();
        }
        switch (bytes[i]) {
        case 13: line += "<CR>"; break;
        case 10: line += "<LF>"; break;
        case 9: line += "<TAB>"; break;
        default: line += static_cast<char>(bytes[i]); break;
        }
    }
    lines.push_back(line);
    return lines;
}

void WriteXmdNoteBlock(CPStream& stream, std::int16_t& level, std::int16_t charset, const std::uint8_t* bytes,
                       std::uint32_t size) {
    const std::vector<std::string> lines = XmdNoteLines(bytes, size);
    OpenBlock(stream, level, "NOTE", charset);
    NumberLine(stream, level, "COUNT", static_cast<std::int32_t>(lines.size()), charset);
    for (const std::string& text : lines)
        ValueLine(stream, level, "TEXT", text, charset);
    CloseBlock(stream, level, "NOTE", charset);
}

bool ReadXmdNoteBlock(CPStream& stream, std::int16_t charset, CPXmdLine& line, std::string& text,
                      std::int32_t& count) {
    text.clear();
    count = 0;
    if (!line.Next(stream, charset, CPXmdLine::Kind::kOpening, "NOTE") || line.atEnd ||
        !ReadXmdCount(stream, charset, count, line.atEnd))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!line.Next(stream, charset, CPXmdLine::Kind::kValue, "TEXT"))
            return false;
        text.append(reinterpret_cast<const char*>(line.value + 1), line.value[0]);
    }
    return line.Next(stream, charset, CPXmdLine::Kind::kClosing, "NOTE");
}
