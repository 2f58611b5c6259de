/*
 * Checks French bank account identifiers and card numbers by their check digits, and compares
 * account numbers regardless of padding. CheckRibText cuts one text into the four parts and passes
 * them to CheckRib, which does the real work. The checks set `list` and `index` as they go, so
 * that a plain return of false already names the reason. `index` is also set when a check
 * succeeds, so callers must look at the returned bool first.
 */
#include "model/records/BankIdentity.h"

#include "framework/foundation/text/CPPString.h"

#include <string>

namespace {

constexpr std::int16_t kRibCharacters = 4;
constexpr std::int16_t kRibLength = 5;
constexpr std::int16_t kRibKeyLength = 6;
constexpr std::int16_t kRibWrong = 7;
constexpr std::int16_t kCardDigitsOnly = 1;
constexpr std::int16_t kCardLength = 2;
constexpr std::int16_t kCardWrong = 3;

// Counts from 1 because byte 0 holds the length. Only the space character is dropped; other
// separators stay and fail the character tests later.
std::string WithoutBlanks(ConstStringPtr text) {
    std::string out;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] != ' ')
            out.push_back(static_cast<char>(text[i]));
    }
    return out;
}

// A short part takes leading zeros; a longer one is not cut.
void FillWithZeros(std::string& part, std::size_t length) {
    if (part.size() < length)
        part.insert(0, length - part.size(), '0');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Letters of the account number count as digits: A-I and J-R as 1-9, S-Z as 2-9.
char RibLetterDigit(char c) {
    if (c >= 'A' && c <= 'I')
        return static_cast<char>('1' + (c - 'A'));
    if (c >= 'J' && c <= 'R')
        return static_cast<char>('1' + (c - 'J'));
    if (c >= 'S' && c <= 'Z')
        return static_cast<char>('2' + (c - 'S'));
    return c;
}

// Strips outer spaces first, then leading zeros, so " 00123 " gives "123". Spaces inside the
// number stay. A number of zeros alone gives an empty text, as a blank one does.
std::string AccountNumberCore(ConstStringPtr number) {
    std::string text(reinterpret_cast<const char*>(number + 1), number[0]);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    const std::size_t significant = text.find_first_not_of('0');
    text.erase(0, significant == std::string::npos ? text.size() : significant);
    return text;
}

}  // namespace

bool CheckRib(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account, ConstStringPtr key,
              std::int16_t& list, std::int16_t& index) {
    list = kBankCheckMessages;
    std::string bankPart = WithoutBlanks(bank);
    std::string branchPart = WithoutBlanks(branch);
    std::string accountPart = WithoutBlanks(account);
    std::string keyPart = WithoutBlanks(key);
    FillWithZeros(bankPart, 5);
    FillWithZeros(branchPart, 5);
    FillWithZeros(accountPart, 11);
    FillWithZeros(keyPart, 2);

    // Set ahead of the loops so their early returns report it.
    index = kRibCharacters;
    std::string joined = bankPart + branchPart + accountPart;
    for (char& c : joined) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z'))
            return false;
    }
    for (char c : keyPart) {
        if (!IsDigit(c))
            return false;
    }
    // Comes after the digit test, so a key of "1A3" is reported for its characters, not its
    // length.
    if (keyPart.size() != 2) {
        index = kRibKeyLength;
        return false;
    }
    joined += keyPart;
    // Positions 10 to 20 hold the account number when the parts have their normal lengths of 5, 5
    // and 11.
    for (std::size_t i = 10; i < 21 && i < joined.size(); ++i)
        joined[i] = RibLetterDigit(joined[i]);

    index = kRibWrong;
    // 23 digits overflow a 64-bit integer, so the remainder is carried digit by digit: 9 then 7
    // gives 9, then 97 % 97 = 0.
    int remainder = 0;
    for (std::size_t i = 0; i < 23 && i < joined.size(); ++i)
        remainder = (10 * remainder + (static_cast<unsigned char>(joined[i]) - '0')) % 97;
    return remainder == 0;
}

bool CheckRibText(ConstStringPtr text, std::int16_t& list, std::int16_t& index) {
    list = kBankCheckMessages;
    const std::string whole = WithoutBlanks(text);
    if (whole.size() != 23) {
        index = kRibLength;
        return false;
    }
    const auto part = [&](std::size_t from, std::size_t count) {
        return CPPString::FromCString(whole.substr(from, count).c_str());
    };
    // The temporary strings live until the call returns.
    return CheckRib(part(0, 5), part(5, 5), part(10, 11), part(21, 2), list, index);
}

bool CheckCreditCard(ConstStringPtr number, std::int16_t& list, std::int16_t& index) {
    list = kBankCheckMessages;
    const std::string digits = WithoutBlanks(number);
    index = kCardDigitsOnly;
    if (digits.size() < 2) {
        index = kCardLength;
        return false;
    }
    for (char c : digits) {
        if (!IsDigit(c))
            return false;
    }
    index = kCardLength;
    if (digits.size() != 15 && digits.size() != 16)
        return false;
    index = kCardWrong;
    int sum = 0;
    bool doubled = true;
    // The test lowers i before the body runs, so the loop starts just left of the check digit, and
    // that digit is doubled first. A 7 becomes 14, then 5.
    for (std::size_t i = digits.size() - 1; i-- > 0; doubled = !doubled) {
        int digit = digits[i] - '0';
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    const int check = digits.back() - '0';
    // The outer % 10 covers a sum ending in 0: 67 calls for 3, 70 for 0 rather than 10.
    return check == (10 - sum % 10) % 10;
}

bool SameAccountNumber(ConstStringPtr a, ConstStringPtr b) {
    const CPPString first = CPPString::FromCString(AccountNumberCore(a).c_str());
    const CPPString second = CPPString::FromCString(AccountNumberCore(b).c_str());
    return EqualPStrings(first, second, false);
}
