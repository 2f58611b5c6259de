/*
 * Lists the variables a text may use and replaces delimited names in a text by their values.
 * Descriptions come from string list entries, are split at bars and are found by an index that
 * each provider lowers by its own count before passing it on. Values come by name through
 * GetVariable, which moves along the chain until a provider answers or the chain ends. The two
 * replace functions scan a text once, one within a Pascal string and the other over a block of any
 * size, and both build the result apart from the source. Inserted values are not scanned again, so
 * a value holding delimiters cannot start another replacement.
 */
#include "framework/storage/describe/CPVariablesProvider.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One less than the 32-byte fields of CPVariableInfo, whose first byte is the length.
constexpr int kVariableInfoTextLength = 31;
constexpr std::int16_t kStandardList = 265;
// Positions in the string list. The constructor passes the first and last as a range, so they must
// stay consecutive, and a new entry must fall inside that range to be counted.
constexpr std::int16_t kDateEntry = 1;
constexpr std::int16_t kMonthEntry = 2;
constexpr std::int16_t kYearEntry = 3;
constexpr std::int16_t kQuestionEntry = 4;
// The Mac Roman code, given as a number because it is compared with a raw byte of the name.
constexpr unsigned char kQuestionMark = 0xC0;  // "¿"
// The longest length a Pascal string's first byte can hold.
constexpr std::size_t kMaxNameLength = 255;

// Position of the first '|' among the characters from..to of the text (1-based), 0 when none.
int FindBar(ConstStringPtr text, int from) {
    for (int i = from; i <= text[0]; ++i)
        if (text[i] == '|')
            return i;
    return 0;
}

// The destination needs 32 bytes. A negative count is treated as zero and gives an empty string.
void CopyCut(const unsigned char* characters, int count, StringPtr destination) {
    count = std::clamp(count, 0, kVariableInfoTextLength);
    destination[0] = static_cast<unsigned char>(count);
    std::memcpy(destination + 1, characters, static_cast<std::size_t>(count));
}

// The text before its first '|', or the whole text.
CPPString NameBeforeBar(ConstStringPtr text) {
    const int bar = FindBar(text, 1);
    // For "Date|Today" the bar is at 5, so 4 characters are taken from position 1.
    return CPPString::FromSubstring(text, 1, bar == 0 ? text[0] : bar - 1);
}

// Appends within 255 characters; what does not fit is dropped.
void AppendCut(CPPString& result, const unsigned char* characters, int count) {
    StringPtr text = result.GetPtr();
    // With 250 characters already there, a 10-character piece adds only its first 5.
    const int room = 255 - text[0];
    count = std::min(count, room);
    if (count <= 0)
        return;
    std::memcpy(text + 1 + text[0], characters, static_cast<std::size_t>(count));
    text[0] = static_cast<unsigned char>(text[0] + count);
}

}  // namespace

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, std::int16_t stringList, std::int16_t firstIndex,
                                         std::int16_t lastIndex)
    : mNext(next),
      mVariableCount(static_cast<std::int16_t>(std::max(0, lastIndex - firstIndex + 1))),
      mStringList(stringList),
      mFirstIndex(firstIndex) {}

CPVariablesProvider::CPVariablesProvider(CPVariablesProvider* next, std::int16_t variableCount)
    : mNext(next), mVariableCount(variableCount), mStringList(0), mFirstIndex(0) {}

// The next provider is left alone, so it must stay alive as long as any provider that points to
// it.
CPVariablesProvider::~CPVariablesProvider() = default;

std::int16_t CPVariablesProvider::CountVariables() {
    return static_cast<std::int16_t>(mVariableCount + (mNext != nullptr ? mNext->CountVariables() : 0));
}

void CPVariablesProvider::GetVariableName(std::int16_t n, CPVariableInfo& info) {
    if (n >= 1 && n <= mVariableCount) {
        // Without a string list there is nothing to describe the variable from, so an override
        // must fill the record for its own indexes.
        if (mStringList == 0) {
            info = CPVariableInfo{};
            return;
        }
        Str255 entry;
        // The index n is 1-based: with a first entry of 5, variable 2 is entry 6.
        GetListString(mStringList, static_cast<std::uint32_t>(mFirstIndex + n - 1), entry);
        ParseVariableEntry(entry, info);
        return;
    }
    if (n > mVariableCount && mNext != nullptr) {
        // With 3 own variables, index 5 becomes index 2 for the next provider. This numbering
        // matches CountVariables only while both count the same own variables.
        mNext->GetVariableName(static_cast<std::int16_t>(n - mVariableCount), info);
        return;
    }
    info = CPVariableInfo{};
}

bool CPVariablesProvider::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    return mNext != nullptr && mNext->GetVariable(name, mayAsk, value);
}

bool CPVariablesProvider::VariableNameEqualsRes(ConstStringPtr name, std::int16_t stringList, std::int16_t index) {
    Str255 entry;
    GetListString(stringList, static_cast<std::uint32_t>(index), entry);
    return EqualPStringsWithOptions(NameBeforeBar(name), NameBeforeBar(entry), false, true);
}

void CPVariablesProvider::ParseVariableEntry(ConstStringPtr entry, CPVariableInfo& info) {
    info = CPVariableInfo{};
    const int bar = FindBar(entry, 1);
    Str255 rest;
    if (bar != 0) {
        CopyCut(entry + 1, bar - 1, info.name);
        // For "Date|Today|x" the rest is "Today|x", whose bar at 6 leaves the 5 characters of
        // "Today" as the description.
        CopyCut(entry + bar + 1, entry[0] - bar, rest);
    } else {
        CopyCut(entry + 1, entry[0], info.name);
        std::memcpy(rest, entry, static_cast<std::size_t>(entry[0]) + 1);
    }
    if (rest[0] > 0) {
        const int restBar = FindBar(rest, 1);
        CopyCut(rest + 1, restBar != 0 ? restBar - 1 : rest[0], info.description);
    }
    info.defined = 1;
}

void ReplaceVariablesInPString(StringPtr text, bool mayAsk, CPVariablesProvider* provider, unsigned char opening,
                               unsigned char closing) {
    CPPString result;
    const int length = text[0];
    int i = 1;
    while (i <= length) {
        if (text[i] != opening) {
            AppendCut(result, text + i, 1);
            ++i;
            continue;
        }
        const int start = i + 1;
        int end = start;
        // In "Le {Date}" the name starts at 5 and the closing brace is at 9, giving 4 characters.
        // An opening character met inside a name is simply part of it.
        while (end <= length && text[end] != closing)
            ++end;
        const CPPString name = CPPString::FromSubstring(text, start, end - start);
        i = end + 1;
        Str255 value = {0};
        // The provider is still called once the result is full, so a question may be put to the
        // user even if its answer no longer fits.
        if (provider != nullptr && provider->GetVariable(name, mayAsk, value)) {
            AppendCut(result, value + 1, value[0]);
        } else {
            AppendCut(result, &opening, 1);
            AppendCut(result, name.GetPtr() + 1, name.Length());
            AppendCut(result, &closing, 1);
        }
    }
    result.CopyTo(text);
}

CPStandardVariables::CPStandardVariables() : CPVariablesProvider(nullptr, kStandardList, kDateEntry, kQuestionEntry) {}

bool CPStandardVariables::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    const auto named = [name](std::int16_t entry) {
        Str255 text;
        GetListString(kStandardList, static_cast<std::uint32_t>(entry), text);
        return EqualPStrings(name, NameBeforeBar(text), true);
    };
    if (named(kDateEntry)) {
        DateToPString(GetCurrentCPDate(), value);
        return true;
    }
    if (named(kMonthEntry)) {
        GetMonthName(GetCurrentMonth(), value);
        return true;
    }
    if (named(kYearEntry)) {
        NumToPString(GetCurrentYear(), value);
        return true;
    }
    // At least one character must follow the mark to serve as the prompt. When asking is not
    // allowed the name counts as unknown, so the replace functions leave it in the text with its
    // delimiters.
    if (name[0] >= 2 && name[1] == kQuestionMark && mayAsk) {
        const CPPString prompt = CPPString::FromSubstring(name, 2, name[0] - 1);
        Str255 answer = {0};
        if (AskText(prompt, answer))
            CPPString::FromPString(answer).CopyTo(value);
        else
            CPPString::FromChar(kQuestionMark).CopyTo(value);
        // A cancelled question still counts as answered, which makes the callers insert the mark
        // rather than restore the delimited name.
        return true;
    }
    return false;
}

Handle ReplaceVariablesInHandle(Handle text, bool mayAsk, CPVariablesProvider* provider, unsigned char opening,
                                unsigned char closing) {
    const std::uint32_t size = CPGetHandleSize(text);
    // A copy: the provider may ask the user, and the source block may move meanwhile.
    const std::string source(reinterpret_cast<const char*>(platform::HandleData(text)), size);
    std::string result;
    result.reserve(size);
    bool inside = false;
    std::string name;
    for (const char byte : source) {
        const auto c = static_cast<unsigned char>(byte);
        if (!inside) {
            if (c == opening) {
                inside = true;
                name.clear();
            } else {
                result.push_back(byte);
            }
            continue;
        }
        if (c != closing) {
            // The cap keeps the length within the single byte of the Pascal string built below.
            // Further characters are skipped until the closing one, so an unknown name that is too
            // long is written back shortened.
            if (name.size() < kMaxNameLength)
                name.push_back(byte);
            continue;
        }
        inside = false;
        Str255 pname;
        pname[0] = static_cast<unsigned char>(name.size());
        std::memcpy(pname + 1, name.data(), name.size());
        // Starts empty, so a provider that answers true without setting a value removes the
        // variable from the text.
        Str255 value = {0};
        if (provider != nullptr && provider->GetVariable(pname, mayAsk, value)) {
            result.append(reinterpret_cast<const char*>(value + 1), value[0]);
        } else {
            result.push_back(static_cast<char>(opening));
            result.append(name);
            result.push_back(static_cast<char>(closing));
        }
    }
    return NewHandleFromData(result.data(), static_cast<std::uint32_t>(result.size()));
}
