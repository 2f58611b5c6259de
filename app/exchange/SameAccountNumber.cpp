/*
 * Compares account numbers by what is left after trimming and skipping leading zeros, so " 00123"
 * matches "123".
 */
#include "app/exchange/SameAccountNumber.h"

#include "framework/foundation/text/CPPString.h"

namespace {

CPPString AccountNumberCore(ConstStringPtr number) {
    CPPString text = CPPString::FromPString(number);
    TrimBlanks(text.GetPtr());
    int zeros = 0;
    while (zeros < text.GetPtr()[0] && text.GetPtr()[zeros + 1] == '0')
        ++zeros;
    return CPPString::FromSubstring(text.GetPtr(), zeros + 1, text.GetPtr()[0] - zeros);
}

}  // namespace

bool SameAccountNumber(ConstStringPtr a, ConstStringPtr b) {
    const CPPString left = AccountNumberCore(a);
    const CPPString right = AccountNumberCore(b);
    // A number made of zeros alone has nothing left either, so "000" equals an empty one but not
    // "1".
    if (left.GetPtr()[0] == 0 || right.GetPtr()[0] == 0)
        return left.GetPtr()[0] == right.GetPtr()[0];
    return EqualPStrings(left.GetPtr(), right.GetPtr(), false);
}
