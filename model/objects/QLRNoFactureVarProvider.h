#pragma once
// The variables of document-number formats (purchases, quotes, delivery notes, invoices): the
// counter and the parts of the document's date, named by string list 643.

#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/describe/CPVariablesProvider.h"

#include <cstdint>

class QLRNoFactureVarProvider : public CPVariablesProvider {
public:
    // Lists "N" to "MM" (entries 1 to 7); "JJ" is answered but not listed. No next provider.
    QLRNoFactureVarProvider(std::uint32_t counter, CPDate date);

    // «N» the counter; «NNN», «NNNN», «NNNNN» the counter on exactly 3, 4, 5 digits (zeros in
    // front, or its last digits); «AA» and «AAAA» the year on 2 and 4 digits; «MM» the month and
    // «JJ» the day on 2 digits. Names compare ignoring case.
    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    std::uint32_t mCounter;
    CPDate mDate;
};

// The format's variables between « and » replaced for the counter and the date; names no one
// knows stay as written; at most 255 characters.
void ExpandNumberFormat(ConstStringPtr format, std::uint32_t counter, CPDate date, StringPtr number);
