#include "framework/internet/script/CPSimpleScriptReader.h"

#include "framework/foundation/io/CPStream.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kWindow = 255;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLF = 10;
constexpr unsigned char kCR = 13;

// Adds within 255 characters.
void Add(std::string& text, unsigned char c) {
    if (text.size() < 255)
        text.push_back(static_cast<char>(c));
}

void Add(std::string& text, ConstStringPtr more) {
    for (int i = 1; i <= more[0]; ++i)
        Add(text, more[i]);
}

}  // namespace

void ScriptTextToPascal(const std::string& text, StringPtr out) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}


CPSimpleScriptReader::CPSimpleScriptReader(CPSimpleScriptRunner* runner, CPStream* stream)
    : mRunner(runner), mStream(stream) {}

bool CPSimpleScriptReader::AtEnd() {
    return mStream->GetPosition() == mStream->GetSize();
}

bool CPSimpleScriptReader::ReadCommand(StringPtr command, bool& hasParameters) {
    const std::uint32_t size = mStream->GetSize();
    const std::uint32_t position = mStream->GetPosition();
    unsigned char window[kWindow];
    const std::uint32_t wanted = std::min(size > position ? size - position : 0u, kWindow);
    const std::uint32_t read = mStream->ReadData(window, wanted);
    hasParameters = false;
    std::uint32_t length = read;
    for (std::uint32_t i = 0; i < read; ++i) {
        if (window[i] == kTab || window[i] == kLF || window[i] == kCR) {
            length = i;
            hasParameters = window[i] == kTab;
            mStream->SetPosition(static_cast<std::int32_t>(position + i + 1), CPStream::kFromStart);
            break;
        }
    }
    command[0] = static_cast<unsigned char>(length);
    std::memcpy(command + 1, window, length);
    mLineStart = position;
    if (mTrace != nullptr && length > 0) {
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x0a\r\rSCRIPT: "));
        WriteTrace(command);
    }
    return AtEnd();
}

bool CPSimpleScriptReader::ReadParameter(StringPtr name, StringPtr rawValue, StringPtr expandedValue, bool& more) {
    const std::uint32_t size = mStream->GetSize();
    const std::uint32_t position = mStream->GetPosition();
    unsigned char window[kWindow];
    const std::uint32_t wanted = std::min(size > position ? size - position : 0u, kWindow);
    const std::uint32_t read = mStream->ReadData(window, wanted);

    std::string theName;
    std::string raw;
    std::string expanded;
    std::string run;
    bool inName = true;
    bool quoted = false;
    bool reference = false;
    // The run just ended with a backslash: a quote or < that follows is plain.
    bool afterBackslashRun = false;
    more = false;
    for (std::uint32_t i = 0; i < read; ++i) {
        const unsigned char c = window[i];
        if (!quoted && !reference && (c == kTab || c == ',' || c == kCR || c == kLF)) {
            more = c == kTab || c == ',';
            mStream->SetPosition(static_cast<std::int32_t>(position + i + 1), CPStream::kFromStart);
            break;
        }
        if (inName) {
            if (c == '=')
                inName = false;
            else if (c != ' ')
                Add(theName, c);
            continue;
        }
        Add(raw, c);
        if (quoted) {
            if (c == '"' && (run.empty() || run.back() != '\\')) {
                quoted = false;
                for (char k : run)
                    Add(expanded, static_cast<unsigned char>(k));
                afterBackslashRun = !run.empty() && run.back() == '\\';
            } else {
                run.push_back(static_cast<char>(c));
            }
            continue;
        }
        if (reference) {
            if (c == '>') {
                reference = false;
                unsigned char variable[256];
                ScriptTextToPascal(run, variable);
                std::uint64_t id = 0;
                unsigned char value[256];
                if (mRunner->GetVariable(variable, id, value, 0))
                    Add(expanded, value);
                afterBackslashRun = !run.empty() && run.back() == '\\';
            } else {
                run.push_back(static_cast<char>(c));
            }
            continue;
        }
        const bool plain = afterBackslashRun;
        afterBackslashRun = false;
        if (!plain && c == '"') {
            quoted = true;
            run.clear();
        } else if (!plain && c == '<') {
            reference = true;
            run.clear();
        } else {
            Add(expanded, c);
        }
    }
    ScriptTextToPascal(theName, name);
    ScriptTextToPascal(raw, rawValue);
    ScriptTextToPascal(expanded, expandedValue);
    if (mTrace != nullptr && name[0] > 0) {
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x02, "));
        WriteTrace(name);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x01="));
        WriteTrace(rawValue);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x02 ["));
        WriteTrace(expandedValue);
        WriteTrace(reinterpret_cast<ConstStringPtr>("\x01]"));
    }
    return AtEnd();
}

bool CPSimpleScriptReader::Seek(std::uint64_t position) {
    mStream->SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
    return mStream->GetPosition() == position;
}

void CPSimpleScriptReader::WriteTrace(ConstStringPtr text) {
    if (mTrace == nullptr || text[0] == 0)
        return;
    // The runner masks the texts it keeps out of traces.
    if (mRunner != nullptr) {
        const std::string masked = mRunner->MaskSecrets(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
        mTrace->WriteData(masked.data(), static_cast<std::int32_t>(masked.size()));
    } else {
        mTrace->WriteData(text + 1, text[0]);
    }
}
