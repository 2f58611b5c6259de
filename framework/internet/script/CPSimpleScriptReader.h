#pragma once
// Cuts a script into commands and parameters, one window of at most 255 bytes at a time.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>

class CPSimpleScriptRunner;
class CPStream;

// A script's text as a Pascal string, cut at 255 characters.
void ScriptTextToPascal(const std::string& text, StringPtr out);

class CPSimpleScriptReader {
public:
    CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream);
    virtual ~CPSimpleScriptReader() = default;

    // The command word and whether a TAB brought parameters; true at the stream's end.
    virtual bool ReadCommand(StringPtr command, bool& hasParameters);
    // NAME=VALUE: the name without spaces, the value as written, and the value with its quoted
    // runs unquoted and its <references> replaced; more is true after a TAB or comma. True at the
    // stream's end.
    virtual bool ReadParameter(StringPtr name, StringPtr rawValue, StringPtr expandedValue, bool& more);
    // Where the last command read starts.
    virtual std::uint64_t GetLineStart() { return mLineStart; }
    // Whether the stream is now at that position.
    virtual bool Seek(std::uint64_t position);
    virtual void WriteTrace(ConstStringPtr text);

    void SetTrace(CPStream* trace) { mTrace = trace; }
    // Whether the stream is at its end.
    bool AtEnd();

private:

    CPSimpleScriptRunner* mRunner;
    CPStream* mStream;
    std::uint64_t mLineStart = 0;
    CPStream* mTrace = nullptr;
};
