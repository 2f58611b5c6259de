#pragma once
// Cuts a script into commands and parameters, one window of at most 255 bytes at a time.

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class CPSimpleScriptRunner;

// A script's text as a Pascal string, cut at 255 characters.
void ScriptTextToPascal(const std::string& text, StringPtr out);

// One parameter as read: its views hold until the next parameter is read.
struct CPScriptParameter {
    std::string_view name;
    std::string_view raw;
    std::string_view expanded;
    bool more = false;
    // Of a parameter cut once: a value without references, or one that is a whole reference, its
    // variable's name then `reference`. Such a value reads the same, or as the variable is, at each run.
    bool plain = false;
    bool whole = false;
    std::string_view reference;
};

// What a command made of its line's parameters, kept with the line when they read alike at each
// run: a loop's command then passes over them instead of reading and matching them again.
class CPScriptLineMemo {
public:
    virtual ~CPScriptLineMemo() = default;
};

// A parameter's value as a command keeps it while it reads the next ones: at most the reader's
// 255 bytes, in place, as each command of a script's loop reads its parameters again.
class CPScriptValue {
public:
    CPScriptValue& operator=(std::string_view text) {
        mLength = text.size() < sizeof mBytes ? text.size() : sizeof mBytes;
        std::memcpy(mBytes, text.data(), mLength);
        return *this;
    }
    operator std::string_view() const { return {mBytes, mLength}; }
    bool empty() const { return mLength == 0; }

private:
    std::size_t mLength = 0;
    char mBytes[255];
};

class CPSimpleScriptReader {
public:
    CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream);
    virtual ~CPSimpleScriptReader() = default;

    // The command word and whether a TAB brought parameters; true at the stream's end.
    virtual bool ReadCommand(StringPtr command, bool& hasParameters);
    // The same, the command word the reader's own text, kept as long as the reader.
    bool ReadCommand(ConstStringPtr& command, bool& hasParameters);
    // NAME=VALUE: the name without spaces, the value as written, and the value with its quoted
    // runs unquoted and its <references> replaced; more is true after a TAB or comma. True at the
    // stream's end.
    virtual bool ReadParameter(StringPtr name, StringPtr rawValue, StringPtr expandedValue, bool& more);
    // The same, as views of the reader's own texts: a command that reads its parameters again at
    // each run of a loop copies only what it keeps.
    bool ReadParameter(CPScriptParameter& parameter);
    // Where the last command read starts.
    virtual std::uint64_t GetLineStart() { return mLineStart; }
    // Whether the stream is now at that position.
    virtual bool Seek(std::uint64_t position);
    virtual void WriteTrace(ConstStringPtr text);

    void SetTrace(CPStream* trace) { mTrace = trace; }
    // Whether the stream is at its end.
    bool AtEnd();

    // The memo kept with the line just read when it is a T and none of the line's parameters is
    // read yet, untraced: the command then passes over them with SkipParameters. Null otherwise.
    template <typename T>
    T* LineMemo();
    // Where reading the line's parameters to its last would leave the reader; true at the stream's end.
    bool SkipParameters();
    // Whether the line just read takes a memo: it had none offered, and nothing traces.
    bool LineMemoWanted() const { return mLine != nullptr && !mLine->memoOffered && mTrace == nullptr; }
    // Offered once a command read all the line's parameters: kept when each came from its cut,
    // dropped otherwise. Null: the command makes none of this line.
    void KeepLineMemo(std::unique_ptr<CPScriptLineMemo> memo);

private:
    void TraceParameter(ConstStringPtr name, ConstStringPtr rawValue, ConstStringPtr expandedValue);
    // ReadCommand for any line, from any stream.
    bool ReadAnyCommand(ConstStringPtr& command, bool& hasParameters);
    // ReadParameter for any parameter, from any stream.
    bool ReadAnyParameter(CPScriptParameter& parameter);
    // The stream's position, read and set in place when the stream is a plain block.
    std::uint32_t Position();
    void MoveTo(std::uint32_t position);

    // A line's command and its parameters are cut once, by their position in the stream: a script's
    // loop reads the same lines again and again, and a script does not change while it runs. What a
    // reference gives may change: it is looked up at each reading.
    struct CutParameter;
    struct CutCommand {
        std::uint32_t next;
        bool hasParameters;
        // Whether `next` is the stream's end.
        bool atEnd;
        Str255 command;
        // The cut parameter, or the cut line, at `next`, once read there.
        CutParameter* following = nullptr;
        CutCommand* followingCommand = nullptr;
        // A command's memo of the line, and the line's last parameter, where SkipParameters goes.
        std::unique_ptr<CPScriptLineMemo> memo;
        CutParameter* last = nullptr;
        bool memoOffered = false;
    };
    // A parameter without quotes, its value's references whole.
    struct CutParameter {
        std::uint32_t next;
        bool more;
        // Whether `next` is the stream's end.
        bool atEnd;
        CutParameter* following = nullptr;
        CutCommand* followingCommand = nullptr;
        Str255 name;
        Str255 raw;
        // Of the raw value: stretches copied as they are and, between them, the references' names.
        struct Piece {
            std::uint8_t start;
            std::uint8_t length;
            bool reference;
        };
        std::vector<Piece> pieces;
    };
    // Whether the cut value is `<NAME>`, one reference and nothing else.
    static bool IsWholeReference(const CutParameter& parameter);
    // The expanded value of a cut parameter with references, looked up now, in mExpanded.
    ConstStringPtr Expand(const CutParameter& parameter);
    // The cut parameter at the position, linked to the line part read last when it follows it.
    CutParameter* FindCut(std::uint32_t position);
    // Cuts the parameter at the position, the stream then past it; null, the stream left there, for
    // one that cannot be cut.
    CutParameter* Cut(std::uint32_t position);
    // A parameter with quotes, or with a reference ending in a backslash, read a character at a time.
    void ReadQuoted(std::uint32_t position, bool& more);

    CPSimpleScriptRunner* mRunner;
    CPStream* mStream;
    CPPtrStream* mBlock;
    std::uint64_t mLineStart = 0;
    CPStream* mTrace = nullptr;
    std::unordered_map<std::uint32_t, CutCommand> mCommands;
    std::unordered_map<std::uint32_t, CutParameter> mParameters;
    // Where the last line or cut parameter read ends, and its links to what was cut there.
    std::uint32_t mFollowingPosition = UINT32_MAX;
    CutParameter** mFollowing = nullptr;
    CutCommand** mFollowingCommand = nullptr;
    // The line read last, whether each of its parameters read since came from its cut, the last of them.
    CutCommand* mLine = nullptr;
    bool mLineCut = false;
    CutParameter* mLastCut = nullptr;
    // The texts of the parameter last read, where they are not the cut's own.
    Str255 mName;
    Str255 mRaw;
    Str255 mExpanded;
};

// A loop's next line, cut before, from a block stream, untraced: read here; any other the whole way.
inline bool CPSimpleScriptReader::ReadCommand(ConstStringPtr& command, bool& hasParameters) {
    CutCommand* const cut = mBlock != nullptr && mFollowingCommand != nullptr ? *mFollowingCommand : nullptr;
    if (cut == nullptr || mBlock->Position() != mFollowingPosition || mTrace != nullptr)
        return ReadAnyCommand(command, hasParameters);
    mBlock->MoveTo(cut->next);
    hasParameters = cut->hasParameters;
    command = cut->command;
    mLine = cut;
    mLineCut = true;
    mLastCut = nullptr;
    mLineStart = mFollowingPosition;
    mFollowing = &cut->following;
    mFollowingCommand = &cut->followingCommand;
    mFollowingPosition = cut->next;
    return cut->atEnd;
}

// A loop's next parameter, cut before and without references, from a block stream, untraced: read
// here, as a walk reads each of its rows' parameters; any other the whole way.
inline bool CPSimpleScriptReader::ReadParameter(CPScriptParameter& parameter) {
    CutParameter* const cut = mBlock != nullptr && mFollowing != nullptr ? *mFollowing : nullptr;
    if (cut == nullptr || mBlock->Position() != mFollowingPosition || !cut->pieces.empty() || mTrace != nullptr)
        return ReadAnyParameter(parameter);
    mBlock->MoveTo(cut->next);
    mFollowing = &cut->following;
    mFollowingCommand = &cut->followingCommand;
    mFollowingPosition = cut->next;
    mLastCut = cut;
    parameter.name = std::string_view(reinterpret_cast<const char*>(cut->name + 1), cut->name[0]);
    parameter.raw = std::string_view(reinterpret_cast<const char*>(cut->raw + 1), cut->raw[0]);
    parameter.expanded = parameter.raw;
    parameter.more = cut->more;
    parameter.plain = true;
    parameter.whole = false;
    return cut->atEnd;
}

// A command's parameters to the line's last; `take` sees each (name, raw, expanded), or the whole
// parameter, views valid for the call only. True at the stream's end.
template <typename Take>
bool ReadScriptParameters(CPSimpleScriptReader& reader, bool hasParameters, Take take) {
    if (!hasParameters)
        return reader.AtEnd();
    bool end = false;
    CPScriptParameter parameter;
    for (parameter.more = true; parameter.more && !end;) {
        end = reader.ReadParameter(parameter);
        if constexpr (std::is_invocable_v<Take, const CPScriptParameter&>)
            take(parameter);
        else
            take(parameter.name, parameter.raw, parameter.expanded);
    }
    return end;
}

inline std::uint32_t CPSimpleScriptReader::Position() {
    return mBlock != nullptr ? mBlock->Position() : mStream->GetPosition();
}

inline void CPSimpleScriptReader::MoveTo(std::uint32_t position) {
    if (mBlock != nullptr)
        mBlock->MoveTo(position);
    else
        mStream->SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
}

inline bool CPSimpleScriptReader::SkipParameters() {
    CutParameter* const last = mLine->last;
    MoveTo(last->next);
    mFollowing = &last->following;
    mFollowingCommand = &last->followingCommand;
    mFollowingPosition = last->next;
    mLastCut = last;
    return last->atEnd;
}

template <typename T>
T* CPSimpleScriptReader::LineMemo() {
    CPScriptLineMemo* const memo = mLine != nullptr ? mLine->memo.get() : nullptr;
    if (memo == nullptr || mTrace != nullptr || mFollowing != &mLine->following || Position() != mFollowingPosition ||
        typeid(*memo) != typeid(T))
        return nullptr;
    return static_cast<T*>(memo);
}
