/*
 * Cuts a script's text into commands and NAME=value parameters and replaces each <reference> with
 * the runner's value for it. What is cut is kept by its position in the stream, so a loop that
 * comes back to a line moves the stream on instead of parsing again; the text must therefore not
 * change while the reader is in use. Kept entries also link to what was read after them, which
 * spares the look-up when reading straight on. Values of references are not kept but asked for at
 * each read. A caller reads a command, then its parameters for as long as more is true.
 */
#include "framework/internet/script/CPSimpleScriptReader.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <typeinfo>

namespace {

// The most that is read for one command or parameter, which is also what a Pascal string holds.
// Text without a separator within 255 bytes is cut there, and the next read starts right after the
// cut.
constexpr std::uint32_t kWindow = 255;
// Cut fills its window in steps of this size, so a short parameter does not cost a read of 255
// bytes.
constexpr std::uint32_t kPiece = 64;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLF = 10;
constexpr unsigned char kCR = 13;

// What ends a stretch of plain characters in a value: a separator, a quote or a reference.
constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (unsigned char c : {kTab, kLF, kCR, static_cast<unsigned char>(','), static_cast<unsigned char>('"'),
                            static_cast<unsigned char>('<')})
        special[c] = true;
    return special;
}();

// A Pascal string made a character at a time within 255, as each parameter of each command of a
// script's loop is read again; its length is kept aside until the end: writing the length byte
// for each character chains every step on the one before.
class PascalBuilder {
public:
    explicit PascalBuilder(StringPtr text) : mText(text) {}
    // The length byte is written only here: until the builder is destroyed the text is not a valid
    // Pascal string, so the builder's scope must close before anyone reads it.
    ~PascalBuilder() { mText[0] = static_cast<unsigned char>(mLength); }
    PascalBuilder(const PascalBuilder&) = delete;
    PascalBuilder& operator=(const PascalBuilder&) = delete;
    void Add(unsigned char c) {
        if (mLength < 255)
            mText[++mLength] = c;
    }
    void Add(const unsigned char* bytes, std::uint32_t count) {
        // mLength never passes 255, so the subtraction cannot wrap. With 250 characters held,
        // adding 10 keeps the first 5.
        const std::uint32_t kept = std::min(count, 255 - mLength);
        std::memcpy(mText + mLength + 1, bytes, kept);
        mLength += kept;
    }
private:
    StringPtr mText;
    std::uint32_t mLength = 0;
};

// A quoted text or a reference's name: never longer than the window it was read from.
struct Run {
    unsigned char bytes[kWindow];
    std::uint32_t size = 0;
    void Clear() { size = 0; }
    void Push(unsigned char c) { bytes[size++] = c; }
    bool EndsWithBackslash() const { return size > 0 && bytes[size - 1] == '\\'; }
};

}  // namespace

void ScriptTextToPascal(const std::string& text, StringPtr out) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}


// The null test must come first, because typeid of a dereferenced null pointer throws. The
// comparison demands exactly CPPtrStream: a stream of a class derived from it leaves mBlock null,
// where a dynamic_cast would accept it.
CPSimpleScriptReader::CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream)
    : mRunner(runner),
      mStream(stream),
      mBlock(stream != nullptr && typeid(*stream) == typeid(CPPtrStream) ? static_cast<CPPtrStream*>(stream) : nullptr) {}

bool CPSimpleScriptReader::AtEnd() {
    return mStream->GetPosition() == mStream->GetSize();
}

bool CPSimpleScriptReader::ReadCommand(StringPtr command, bool& hasParameters) {
    ConstStringPtr read = nullptr;
    const bool end = ReadCommand(read, hasParameters);
    std::memcpy(command, read, read[0] + 1u);
    return end;
}

// The first read at a position parses the command and fills its entry; later reads take the entry
// and only move the stream. The entries are linked by address, so they must neither move nor be
// erased while the links are in use. The command handed out points into the entry.
bool CPSimpleScriptReader::ReadAnyCommand(ConstStringPtr& command, bool& hasParameters) {
    const std::uint32_t position = Position();
    // The line after the last one read, or after a jump, looked up.
    const bool follows = mFollowingCommand != nullptr && position == mFollowingPosition;
    CutCommand* linked = follows ? *mFollowingCommand : nullptr;
    bool first = false;
    if (linked == nullptr) {
        // One look-up both finds and creates the entry. The flag tells a new, still empty entry,
        // which must be parsed, from one met earlier and reached now by a jump.
        const auto known = mCommands.try_emplace(position);
        linked = &known.first->second;
        first = known.second;
        if (follows)
            *mFollowingCommand = linked;
    }
    CutCommand& cut = *linked;
    if (first) {
        const std::uint32_t size = mStream->GetSize();
        unsigned char window[kWindow];
        // The comparison keeps the unsigned subtraction from wrapping when the position is at or
        // past the end. Nothing is read then, and the command comes out empty.
        const std::uint32_t wanted = std::min(size > position ? size - position : 0u, kWindow);
        const std::uint32_t read = mStream->ReadData(window, wanted);
        cut.hasParameters = false;
        std::uint32_t length = read;
        // For "SHOW", a tab and "A=1" at position 0, the tab is at i = 4: the length is 4,
        // hasParameters is true and the stream is set to 5, where the first parameter starts. A
        // line end in place of the tab gives no parameters.
        for (std::uint32_t i = 0; i < read; ++i) {
            if (window[i] == kTab || window[i] == kLF || window[i] == kCR) {
                length = i;
                cut.hasParameters = window[i] == kTab;
                mStream->SetPosition(static_cast<std::int32_t>(position + i + 1), CPStream::kFromStart);
                break;
            }
        }
        cut.command[0] = static_cast<unsigned char>(length);
        std::memcpy(cut.command + 1, window, length);
        cut.next = mStream->GetPosition();
        cut.atEnd = AtEnd();
    } else {
        MoveTo(cut.next);
    }
    hasParameters = cut.hasParameters;
    command = cut.command;
    // Starts a new line for the parameter reads: no parameter is cut yet, and the links now lead
    // from this command to its first parameter or, without one, to the next command.
    mLine = &cut;
    mLineCut = true;
    mLastCut = nullptr;
    mLineStart = position;
    mFollowing = &cut.following;
    mFollowingCommand = &cut.followingCommand;
    mFollowingPosition = cut.next;
    if (mTrace != nullptr && command[0] > 0) {
        // The first byte is the Pascal length, 10 here for two returns and the eight characters of
        // "SCRIPT: ". It must be changed along with the text.
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x0a\r\rSCRIPT: "));
        WriteTrace(command);
    }
    return cut.atEnd;
}

// True when the raw value is one reference and nothing else. "<X1>" has one piece with start 1 and
// length 2, and its 4 characters equal 2 plus the two brackets; "a<X1>" has two pieces.
bool CPSimpleScriptReader::IsWholeReference(const CutParameter& parameter) {
    return parameter.pieces.size() == 1 && parameter.pieces[0].reference && parameter.pieces[0].start == 1 &&
           parameter.raw[0] == parameter.pieces[0].length + 2u;
}

// Builds the value in mExpanded, which the next expansion overwrites. A variable the runner does
// not answer for adds nothing.
ConstStringPtr CPSimpleScriptReader::Expand(const CutParameter& parameter) {
    std::uint64_t id = 0;
    if (IsWholeReference(parameter)) {
        // A value that is one whole reference, as a CALLBACK passes a cell on: its value as it is.
        unsigned char variable[256];
        variable[0] = parameter.pieces[0].length;
        std::memcpy(variable + 1, parameter.raw + 2, variable[0]);
        if (!mRunner->GetVariable(variable, id, mExpanded, 0))
            mExpanded[0] = 0;
        return mExpanded;
    }
    {
        // With N as "12", the raw value "Row <N>!" is joined from the stretch "Row ", the value
        // and the stretch "!", giving "Row 12!". What passes 255 characters is dropped.
        PascalBuilder expanded(mExpanded);
        for (const CutParameter::Piece& piece : parameter.pieces) {
            if (!piece.reference) {
                expanded.Add(parameter.raw + 1 + piece.start, piece.length);
                continue;
            }
            unsigned char variable[256];
            variable[0] = piece.length;
            std::memcpy(variable + 1, parameter.raw + 1 + piece.start, piece.length);
            unsigned char value[256];
            if (mRunner->GetVariable(variable, id, value, 0))
                expanded.Add(value + 1, value[0]);
        }
    }
    return mExpanded;
}

CPSimpleScriptReader::CutParameter* CPSimpleScriptReader::FindCut(std::uint32_t position) {
    const bool follows = mFollowing != nullptr && position == mFollowingPosition;
    const auto known = mParameters.find(position);
    if (known == mParameters.end())
        return nullptr;
    // Hangs the entry on the one read before it, so that the next pass over this line needs no
    // look-up.
    if (follows)
        *mFollowing = &known->second;
    return &known->second;
}

void CPSimpleScriptReader::KeepLineMemo(std::unique_ptr<CPScriptLineMemo> memo) {
    // The line's parameters were all read when the last one read says no more follow or the stream ends.
    if (!LineMemoWanted())
        return;
    // Set before the tests, so the line counts as offered even when its memo is refused below.
    mLine->memoOffered = true;
    // A memo is kept only for a line whose parameters all came from kept entries and were read to
    // the last. mLineCut is false once a parameter had to go through ReadQuoted, and mLastCut is
    // null when no parameter was read.
    if (memo == nullptr || !mLineCut || mLastCut == nullptr || mFollowing != &mLastCut->following ||
        (mLastCut->more && !mLastCut->atEnd))
        return;
    mLine->memo = std::move(memo);
    mLine->last = mLastCut;
}

bool CPSimpleScriptReader::ReadParameter(StringPtr name, StringPtr rawValue, StringPtr expandedValue, bool& more) {
    CPScriptParameter parameter;
    const bool end = ReadParameter(parameter);
    for (const auto& [text, out] : {std::pair{parameter.name, name}, std::pair{parameter.raw, rawValue},
                                    std::pair{parameter.expanded, expandedValue}}) {
        out[0] = static_cast<unsigned char>(text.size());
        std::memcpy(out + 1, text.data(), text.size());
    }
    more = parameter.more;
    return end;
}

// Finds the parameter by the link, then by its position, and parses it only when both fail. The
// texts handed out are views: an expanded value with references, and all three texts of a
// parameter from ReadQuoted, lie in the reader's own buffers and last only until a later read
// writes there.
bool CPSimpleScriptReader::ReadAnyParameter(CPScriptParameter& parameter) {
    const auto view = [](ConstStringPtr text) {
        return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    const std::uint32_t position = Position();
    // The parameter after the one read last, as a line's parameters are read, needs no look-up.
    CutParameter* cut = mFollowing != nullptr && position == mFollowingPosition && *mFollowing != nullptr
                            ? *mFollowing
                            : FindCut(position);
    if (cut != nullptr)
        MoveTo(cut->next);
    else
        cut = Cut(position);
    // Cut refused the parameter and put the stream back to its start, so ReadQuoted can read it
    // from there. No entry exists to link from, so the links are dropped and the next read goes by
    // position. The line can no longer take a memo.
    if (cut == nullptr) {
        mFollowing = nullptr;
        mFollowingCommand = nullptr;
        mLineCut = false;
        mLastCut = nullptr;
        ReadQuoted(position, parameter.more);
        parameter.name = view(mName);
        parameter.raw = view(mRaw);
        parameter.expanded = view(mExpanded);
        parameter.plain = false;
        parameter.whole = false;
        TraceParameter(mName, mRaw, mExpanded);
        return AtEnd();
    }
    mFollowing = &cut->following;
    mFollowingCommand = &cut->followingCommand;
    mFollowingPosition = cut->next;
    mLastCut = cut;
    // Without references the raw text is also the expanded one, and nothing is copied.
    const ConstStringPtr expanded = cut->pieces.empty() ? cut->raw : Expand(*cut);
    parameter.name = view(cut->name);
    parameter.raw = view(cut->raw);
    parameter.expanded = view(expanded);
    parameter.more = cut->more;
    parameter.plain = cut->pieces.empty();
    parameter.whole = IsWholeReference(*cut);
    // The name inside the brackets, past the length byte and the "<". The field is written only
    // when whole is true; otherwise it keeps what the caller's structure held.
    if (parameter.whole)
        parameter.reference = std::string_view(reinterpret_cast<const char*>(cut->raw + 2), cut->pieces[0].length);
    if (mTrace != nullptr)
        TraceParameter(cut->name, cut->raw, expanded);
    return cut->atEnd;
}

// Parses one parameter into a kept entry. It returns null, with the stream back at position, for a
// value that must be read character by character. The entry is created only after the scan has
// succeeded, so a refused parameter leaves nothing behind and is tried again at each read.
CPSimpleScriptReader::CutParameter* CPSimpleScriptReader::Cut(std::uint32_t position) {
    const std::uint32_t size = mStream->GetSize();
    unsigned char window[kWindow];
    const std::uint32_t wanted = std::min(size > position ? size - position : 0u, kWindow);
    std::uint32_t read = 0;
    bool whole = wanted == 0;
    // Makes sure byte i is in the window, reading further pieces as needed, and answers false when
    // the window or the stream ends before it. With 100 bytes wanted, the pieces are 64 and then
    // 36.
    const auto readTo = [&](std::uint32_t i) {
        if (i < read)
            return true;
        while (i >= read && !whole) {
            const std::uint32_t piece = std::min(wanted - read, kPiece);
            const std::uint32_t got = mStream->ReadData(window + read, piece);
            read += got;
            whole = got < piece || read == wanted;
        }
        return i < read;
    };
    // Most parameters are NAME=value without quotes, or with whole <references> only: one look
    // over the bytes finds where the name and the parameter end, then they are copied whole and
    // the references' places noted. The others are read a character at a time, each time.
    std::uint32_t equal = kWindow;
    std::uint32_t end = 0;
    bool referring = false;
    bool separated = false;
    for (; readTo(end); ++end) {
        const unsigned char c = window[end];
        if (c == kTab || c == ',' || c == kCR || c == kLF) {
            separated = true;
            break;
        }
        // Until the first "=" a quote or "<" is an ordinary character of the name, as it is in
        // ReadQuoted.
        if (equal == kWindow) {
            if (c == '=')
                equal = end;
        } else if (c == '"') {
            mStream->SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
            return nullptr;
        } else if (c == '<') {
            // Up to its '>', separators included; one ending with a backslash makes what
            // follows plain: read character by character.
            std::uint32_t close = end + 1;
            while (readTo(close) && window[close] != '>')
                ++close;
            // The first test catches a "<" that is never closed within the window. Thanks to it,
            // the later search for ">" always finds one.
            if (close >= read || window[close - 1] == '\\') {
                mStream->SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
                return nullptr;
            }
            referring = true;
            end = close;
        }
    }
    CutParameter& parameter = mParameters[position];
    parameter.more = false;
    if (separated) {
        parameter.more = window[end] == kTab || window[end] == ',';
        // Reading by pieces may have gone past the separator, so the stream is moved back to just
        // after it. Without a separator everything wanted was read, and the stream already stands
        // at the right place.
        mStream->SetPosition(static_cast<std::int32_t>(position + end + 1), CPStream::kFromStart);
    }
    const std::uint32_t nameEnd = std::min(equal, end);
    std::uint32_t length = 0;
    // Spaces are dropped from the name but kept in the value. "MY NAME=a b" and a tab has equal 7
    // and end 11: the name is "MYNAME", the raw value is the 3 characters "a b", and the next read
    // starts 12 bytes on.
    for (std::uint32_t i = 0; i < nameEnd; ++i)
        if (window[i] != ' ')
            parameter.name[++length] = window[i];
    parameter.name[0] = static_cast<unsigned char>(length);
    const std::uint32_t valueStart = std::min(equal + 1, end);
    parameter.raw[0] = static_cast<unsigned char>(end - valueStart);
    std::memcpy(parameter.raw + 1, window + valueStart, end - valueStart);
    parameter.next = mStream->GetPosition();
    parameter.atEnd = AtEnd();
    // "Row <N>!" gives three pieces: plain at 0 with length 4, a reference at 5 with length 1, and
    // plain at 7 with length 1. The brackets belong to no piece.
    if (referring) {
        // Offsets within the raw value, which is never longer than the window.
        for (std::uint32_t i = valueStart; i < end;) {
            if (window[i] != '<') {
                const auto* stop = static_cast<const unsigned char*>(std::memchr(window + i, '<', end - i));
                const std::uint32_t stretchEnd = stop == nullptr ? end : static_cast<std::uint32_t>(stop - window);
                parameter.pieces.push_back({static_cast<std::uint8_t>(i - valueStart),
                                            static_cast<std::uint8_t>(stretchEnd - i), false});
                i = stretchEnd;
                continue;
            }
            const std::uint32_t close = static_cast<std::uint32_t>(
                static_cast<const unsigned char*>(std::memchr(window + i, '>', end - i)) - window);
            parameter.pieces.push_back({static_cast<std::uint8_t>(i + 1 - valueStart),
                                        static_cast<std::uint8_t>(close - i - 1), true});
            i = close + 1;
        }
    }
    if (mFollowing != nullptr && position == mFollowingPosition)
        *mFollowing = &parameter;
    return &parameter;
}

// Reads a parameter one character at a time and keeps no entry. The raw text retains quotes and
// brackets while the expanded one loses them: with N as "7", the value "a,b"<N> expands to a,b7.
// The three builders write their lengths on return, so the members are complete only after the
// call.
void CPSimpleScriptReader::ReadQuoted(std::uint32_t position, bool& more) {
    const std::uint32_t size = mStream->GetSize();
    unsigned char window[kWindow];
    const std::uint32_t read = mStream->ReadData(window, std::min(size > position ? size - position : 0u, kWindow));
    more = false;
    Run run;
    bool inName = true;
    bool quoted = false;
    bool reference = false;
    // The run just ended with a backslash: a quote or < that follows is plain.
    bool afterBackslashRun = false;
    PascalBuilder nameText(mName);
    PascalBuilder raw(mRaw);
    PascalBuilder expanded(mExpanded);
    for (std::uint32_t i = 0; i < read; ++i) {
        const unsigned char c = window[i];
        // The shortcut must wait while afterBackslashRun is set, because the slow path below
        // clears that flag with the next character.
        if (!inName && !quoted && !reference && !afterBackslashRun && !kSpecial[c]) {
            // A stretch of plain characters goes to both values at once.
            std::uint32_t stretchEnd = i + 1;
            while (stretchEnd < read && !kSpecial[window[stretchEnd]])
                ++stretchEnd;
            raw.Add(window + i, stretchEnd - i);
            expanded.Add(window + i, stretchEnd - i);
            i = stretchEnd - 1;
            continue;
        }
        // Separators inside quotes or a reference are part of the value. If the window ends first,
        // more stays false.
        if (!quoted && !reference && (c == kTab || c == ',' || c == kCR || c == kLF)) {
            more = c == kTab || c == ',';
            mStream->SetPosition(static_cast<std::int32_t>(position + i + 1), CPStream::kFromStart);
            break;
        }
        if (inName) {
            if (c == '=')
                inName = false;
            else if (c != ' ')
                nameText.Add(c);
            continue;
        }
        raw.Add(c);
        if (quoted) {
            // A quote after a backslash does not close the text, and both characters stay in the
            // value: "a\"b" expands to a\"b.
            if (c == '"' && !run.EndsWithBackslash()) {
                quoted = false;
                expanded.Add(run.bytes, run.size);
                afterBackslashRun = run.EndsWithBackslash();
            } else {
                run.Push(c);
            }
            continue;
        }
        if (reference) {
            if (c == '>') {
                reference = false;
                unsigned char variable[256];
                variable[0] = static_cast<unsigned char>(run.size);
                std::memcpy(variable + 1, run.bytes, run.size);
                std::uint64_t id = 0;
                unsigned char value[256];
                if (mRunner->GetVariable(variable, id, value, 0))
                    expanded.Add(value + 1, value[0]);
                // Only a reference can set this to true, since a quoted text does not close after
                // a backslash. In <N\>"x the quote is therefore plain and goes into the value.
                afterBackslashRun = run.EndsWithBackslash();
            } else {
                run.Push(c);
            }
            continue;
        }
        const bool literal = afterBackslashRun;
        afterBackslashRun = false;
        if (!literal && c == '"') {
            quoted = true;
            run.Clear();
        } else if (!literal && c == '<') {
            reference = true;
            run.Clear();
        } else {
            expanded.Add(c);
        }
    }
}

// Writes ", NAME=raw [expanded]" after the command's own trace. A parameter with an empty name is
// left out.
void CPSimpleScriptReader::TraceParameter(ConstStringPtr name, ConstStringPtr rawValue, ConstStringPtr expandedValue) {
    if (mTrace != nullptr && name[0] > 0) {
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x02, "));
        WriteTrace(name);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x01="));
        WriteTrace(rawValue);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x02 ["));
        WriteTrace(expandedValue);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x01]"));
    }
}

// The result is compared with the full 64-bit position, so one that the narrowing or the stream
// changed answers false. The links need no reset after a jump: they are followed only when the
// stream stands at mFollowingPosition.
bool CPSimpleScriptReader::Seek(std::uint64_t position) {
    mStream->SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
    return mStream->GetPosition() == position;
}

void CPSimpleScriptReader::WriteTrace(ConstStringPtr text) {
    if (mTrace == nullptr || text[0] == 0)
        return;
    // The runner masks the texts it keeps out of traces.
    if (mRunner != nullptr) {
        // Masking can change the length, so the size written is that of the masked text and not
        // the Pascal length.
        const std::string masked = mRunner->MaskSecrets(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
        mTrace->WriteData(masked.data(), static_cast<std::int32_t>(masked.size()));
    } else {
        mTrace->WriteData(text + 1, text[0]);
    }
}
