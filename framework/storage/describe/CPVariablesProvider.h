#pragma once
// Variables in the texts users write for the program (labels, titles, templates): names between
// two delimiters, replaced by their values when the text is used. Providers form a chain: each
// answers its own names and hands indexes beyond its own and names it does not know to the next.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>

// One variable as the user picks it from a list: two Pascal strings of up to 31 characters.
struct CPVariableInfo {
    unsigned char name[32] = {};
    unsigned char description[32] = {};
    // 1 when filled from a description entry, 0 when cleared.
    std::uint8_t defined = 0;
};

class CPVariablesProvider {
public:
    // Own variables described by entries first..last of a string list ("Name|description|...").
    CPVariablesProvider(CPVariablesProvider* next, std::int16_t stringList, std::int16_t firstIndex,
                        std::int16_t lastIndex);
    // `variableCount` own variables whose information a subclass supplies.
    CPVariablesProvider(CPVariablesProvider* next, std::int16_t variableCount);
    CPVariablesProvider(const CPVariablesProvider&) = delete;
    CPVariablesProvider& operator=(const CPVariablesProvider&) = delete;
    virtual ~CPVariablesProvider();

    // Own variables plus those of the rest of the chain.
    virtual std::int16_t CountVariables();
    // Variable n (1-based over the whole chain); cleared when no provider has it.
    virtual void GetVariableName(std::int16_t n, CPVariableInfo& info);
    // True and `value` set when this provider or a later one knows the name. `mayAsk`: whether a
    // variable may put a question to the user. The base only asks the next provider.
    virtual bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value);

    // The name's part before "|" against the entry's, ignoring case.
    static bool VariableNameEqualsRes(ConstStringPtr name, std::int16_t stringList, std::int16_t index);
    // Splits "Name|description|..." into the record; an entry without "|" gives the same text to both.
    static void ParseVariableEntry(ConstStringPtr entry, CPVariableInfo& info);

protected:
    CPVariablesProvider* GetNextVariablesProvider() const { return mNext; }
    std::int16_t GetOwnVariableCount() const { return mVariableCount; }

private:
    CPVariablesProvider* mNext;  // not owned
    std::int16_t mVariableCount;
    std::int16_t mStringList;  // 0: none
    std::int16_t mFirstIndex;
};

// The standard variables, the end of every chain: "Date" (today in the short date form), "Mois"
// (this month's name), "Année" (this year), and a name starting with "¿", whose value the user
// is asked for (the prompt is the rest of the name) when asking is allowed.
class CPStandardVariables : public CPVariablesProvider {
public:
    CPStandardVariables();

    // Names are compared exactly (case and accents count). A question cancelled gives "¿".
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;
};

// Replaces every name between `opening` and `closing` by the value the chain gives; a name no
// provider knows stays as written (an unterminated one gains its closing character). The result
// is cut at 255 characters. A null provider knows no name.
void ReplaceVariablesInPString(StringPtr text, bool mayAsk, CPVariablesProvider* provider, unsigned char opening,
                               unsigned char closing);
// The same over a block of any length, into a new block the caller owns: a variable still open at
// the end is dropped, a name keeps at most 255 characters. A null block gives an empty one.
Handle ReplaceVariablesInHandle(Handle text, bool mayAsk, CPVariablesProvider* provider, unsigned char opening,
                                unsigned char closing);
