#pragma once
// Checks of a French bank identity (bank, branch, account number and key) and of a card number,
// and the tolerant comparison of two account numbers. A refusal names its message in string
// list 275 through `list` and `index`; the index means nothing when the answer is true.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

constexpr std::int16_t kBankCheckMessages = 275;

// Blanks are ignored; short parts take leading zeros (5, 5, 11 and 2 characters); the key must
// leave the remainder 0 modulo 97.
bool CheckRib(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
              std::int16_t& list, std::int16_t& index);
// The four parts in one text of 23 characters, blanks aside.
bool CheckRibText(ConstStringPtr text, std::int16_t& list, std::int16_t& index);
// 15 or 16 digits, blanks aside, passing the Luhn check.
bool CheckCreditCard(ConstStringPtr number, std::int16_t& list, std::int16_t& index);

// Equal once blanks around and leading zeros are dropped, case and accents aside.
bool SameAccountNumber(ConstStringPtr a, ConstStringPtr b);
