// The group's currencies: finding them by code, id, position and symbol, their rates, and the
// conversion of amounts to and from the main currency with its decimal rounding.

#include "documents/group/EuroFixedRates.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// Below this an amount converts to nothing.
constexpr double kSmallestAmount = 0.0001;
// Rounding applies to 0 to 4 decimals; more truncate.
constexpr std::int16_t kMostRoundedDecimals = 4;
// Digits written beyond the kept place, as the system's decimal conversion gives them: enough
// that no carry from further down can reach the first dropped digit.
constexpr int kExtraDigits = 36;
// Below this, a scaled amount's binary product lies within 1e-7 of the exact one, far inside the
// margin around the half within which the digits decide.
constexpr double kArithmeticScaledLimit = 1e9;
// The band around the half runs from 0.499999 to 0.500001 of the last kept place. A scaled amount
// that falls inside it is settled by its written digits.
constexpr double kHalfMargin = 1e-6;
// A double's exact expansion never has more fractional digits.
constexpr int kMostFractionalDigits = 1100;

// The most characters taken from the record's text fields, whatever their length byte says.
constexpr int kMonnaieLength = 31;
constexpr int kSymbolLength = 4;

// A Pascal string, its length byte first. The literal is split because the hex escape would
// otherwise swallow the E, which is itself a hex digit.
const unsigned char kEuroText[] = "\x03" "EUR";

// A text of a currency record, or the empty text when there was no record.
void CopyDeviseText(bool found, const unsigned char* field, int maximum, StringPtr text) {
    // The field is read only when a record was found, so callers may pass the field of a record
    // that was never filled.
    text[0] = 0;
    if (found)
        CPPString::FromPStringTruncated(field, maximum).CopyTo(text);
}

// Point and comma both count as number characters whatever the system's separators are; a sign
// does not, so a text starting with a minus has no number part.
bool IsNumberCharacter(unsigned char c) {
    static const unsigned char kCharacters[] = "0123456789.,";
    // The minus one leaves out the literal's closing zero, which would otherwise let a zero byte
    // pass as part of a number.
    if (std::memchr(kCharacters, c, sizeof kCharacters - 1) != nullptr)
        return true;
    // A separator of 0 means there is none, and must not match a zero byte in the text.
    const unsigned char decimal = GetDecimalSeparator();
    const unsigned char grouping = GetGroupingSeparator();
    return (decimal != 0 && c == decimal) || (grouping != 0 && c == grouping);
}

// The decimals of the shortest text that reads back as the value.
int ShortestDecimals(double value) {
    // Room for any double in fixed notation: at most 309 digits before the point, and the fraction
    // after it.
    std::array<char, 400 + kMostFractionalDigits> buffer;
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return 0;
    const std::string text(buffer.data(), written.ptr);
    const std::size_t point = text.find('.');
    // For 12.34 the text has 5 characters with the point at index 2, so 5 - 2 - 1 gives 2
    // decimals. A whole number is written without a point and gives 0.
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The nearest value with that many decimals, so that sums of cents carry no binary residue.
double NearestWithDecimals(double value, int decimals) {
    std::array<char, 400 + kMostFractionalDigits> buffer;
    // Writing and reading back gives the double closest to the decimal: 0.1 + 0.2 at 2 decimals is
    // written 0.30 and comes back as plain 0.3, not 0.30000000000000004.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                       std::min(decimals, kMostFractionalDigits));
    if (written.ec != std::errc())
        return value;
    double result = value;
    std::from_chars(buffer.data(), written.ptr, result);
    return result;
}

}  // namespace

// Rounds half away from zero, judged on the exact value of the double and not on the decimal a
// person typed. 0.125 at 2 decimals is exactly a half and gives 0.13, while 2.675 is stored
// slightly below the half and gives 2.67. Negative decimals keep tens, hundreds and so on, and
// truncate.
double RoundConvertedAmount(double value, std::int16_t decimals) {
    // Infinity and NaN have no digits to cut, so they go back unchanged.
    if (!std::isfinite(value))
        return value;
    // What the digits give for either zero, without writing them: most lines carry no VAT.
    if (value == 0.0)
        return 0.0;
    // Every line of a group's analyses is converted: away from the half, the scaled amount's
    // product is close enough to say which way it rounds, and the digits are not written.
    double rounded = 0.0;
    if (RoundClearOfTheHalf(value, decimals, 0.5 - kHalfMargin, 0.5 + kHalfMargin, kArithmeticScaledLimit, rounded))
        return rounded;
    // A negative count stays negative here and selects the branch that cuts digits from the whole
    // part.
    const int kept = std::min<int>(decimals, kMostFractionalDigits);
    const int precision = std::max(kept, 0) + kExtraDigits;
    std::array<char, 400 + kMostFractionalDigits + kExtraDigits> buffer;
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed,
                      precision);
    if (written.ec != std::errc())
        return value;
    const std::string text(buffer.data(), written.ptr);
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);

    // The digits down to the place of 10^-kept, the first digit dropped after them.
    std::string digits;
    // Stays '0' when nothing is dropped, so that no rounding up takes place.
    char firstDropped = '0';
    if (kept >= 0) {
        // For 0.125 at 2 decimals this joins "0" and "12" into "012", and the first dropped digit
        // is '5'.
        digits = whole + fraction.substr(0, static_cast<std::size_t>(kept));
        if (static_cast<std::size_t>(kept) < fraction.size())
            firstDropped = fraction[static_cast<std::size_t>(kept)];
    } else {
        // For 1234 at -2 decimals, 2 of the 4 digits are kept: "12", later read as 12e2, which is
        // 1200. For 57 nothing is kept and the result is 0.
        const auto dropped = static_cast<std::size_t>(-kept);
        const std::size_t keep = whole.size() > dropped ? whole.size() - dropped : 0;
        digits = whole.substr(0, keep);
        if (keep < whole.size())
            firstDropped = whole[keep];
    }
    if (decimals >= 0 && decimals <= kMostRoundedDecimals && firstDropped >= '5')
        IncrementDecimalDigits(digits);
    // Covers an empty digit text, which could not be read as a number, and keeps a small negative
    // amount from becoming minus zero.
    if (digits.find_first_not_of('0') == std::string::npos)
        return 0.0;

    // The digits and their power of ten are read as one decimal, "013e-2" for 0.13, which gives
    // the nearest double in a single step. Dividing by a power of ten could add an error of its
    // own for large values.
    const std::string decimal = digits + "e" + std::to_string(-kept);
    double result = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
    // The digits came from the absolute value, so the sign is put back here; -0.125 gives -0.13,
    // the mirror of the positive amount.
    return std::signbit(value) ? -result : result;
}

// ---- Finding currencies -------------------------------------------------------------------------

void QLRUserPreferences::GetDeviseCodeText(OSType code, StringPtr text) {
    CPPString chars = CPPString::FromFourBytes(code);
    // Codes shorter than four characters are padded, and the padding must go because this text is
    // used as the name to look the currency up by.
    while (chars.Length() > 0 && (chars.CharAt(chars.Length()) == ' ' || chars.CharAt(chars.Length()) == 0))
        chars.SetLength(static_cast<unsigned char>(chars.Length() - 1));
    chars.CopyTo(text);
}

// Currency names and the euro's text both become codes through here, so that two codes can be
// compared as plain numbers.
OSType QLRUserPreferences::DeviseCodeFromText(ConstStringPtr text) {
    return PStringToOSType(text);
}


// The main currency is the record with id 1; the result is 0 when that record does not exist.
OSType QLRUserPreferences::GetMainDevise() {
    return GetDeviseCode(1);
}

// The code is not in the record: it is the resource's name. 0 stands for no currency throughout
// these methods.
OSType QLRUserPreferences::GetDeviseCode(std::int16_t id) {
    CPResourceSet* devises = GetDevisesSet();
    if (id == 0 || devises == nullptr || !devises->Exists(id))
        return 0;
    Str255 name;
    devises->GetName(id, name);
    return DeviseCodeFromText(name);
}

// Goes the opposite way from GetDeviseCode: the code becomes a name again and the set is searched
// for it. 0 means not found.
std::int16_t QLRUserPreferences::GetDeviseId(OSType code) {
    CPResourceSet* devises = GetDevisesSet();
    if (code == 0 || devises == nullptr)
        return 0;
    Str255 name;
    GetDeviseCodeText(code, name);
    if (!devises->ExistsNamed(name))
        return 0;
    return devises->GetIDByName(name);
}

std::int32_t QLRUserPreferences::GetDeviseIndex(OSType code) {
    CPResourceSet* devises = GetDevisesSet();
    // A code of 0 stands for the main currency here, whereas GetDeviseId answers 0 for it.
    const std::int16_t id = code == 0 ? 1 : GetDeviseId(code);
    if (id == 0 || devises == nullptr || !devises->Exists(id))
        return 0;
    return devises->IndexOf(id);
}

// Positions count from 1, and one outside the set gives code 0.
OSType QLRUserPreferences::GetDeviseCodeAt(std::int32_t position) {
    CPResourceSet* devises = GetDevisesSet();
    if (devises == nullptr || position < 1 || position > devises->CountResources())
        return 0;
    return GetDeviseCode(devises->GetIDAt(position, true));
}

// The record is meaningful only after a true answer; callers test it before reading a field.
bool QLRUserPreferences::GetDeviseById(std::int16_t id, Devise& devise) {
    CPResourceSet* devises = GetDevisesSet();
    return devises != nullptr && devises->SafeGet(id, &devise, sizeof devise);
}

bool QLRUserPreferences::GetDevise(OSType code, Devise& devise, std::int16_t* id) {
    const std::int16_t found = GetDeviseId(code);
    if (found == 0 || !GetDeviseById(found, devise))
        return false;
    // The id is optional and is written only when the whole record could be read.
    if (id != nullptr)
        *id = found;
    return true;
}

void QLRUserPreferences::GetDeviseName(OSType code, StringPtr name) {
    Devise devise;
    CopyDeviseText(GetDevise(code, devise), devise.monnaie, kMonnaieLength, name);
}

void QLRUserPreferences::GetDeviseMonnaie(std::int16_t id, StringPtr name) {
    Devise devise;
    // Id 0 means the main currency here; GetDeviseSymbolById gives an empty text for it instead.
    CopyDeviseText(GetDeviseById(id == 0 ? 1 : id, devise), devise.monnaie, kMonnaieLength, name);
}

void QLRUserPreferences::GetDeviseMonnaieAt(std::int32_t position, StringPtr name) {
    CPResourceSet* devises = GetDevisesSet();
    Devise devise;
    // The tests run in this order so that the set is not asked for a position it does not have.
    const bool found = devises != nullptr && position >= 1 && position <= devises->CountResources() &&
                       GetDeviseById(devises->GetIDAt(position, true), devise);
    CopyDeviseText(found, devise.monnaie, kMonnaieLength, name);
}

void QLRUserPreferences::GetDeviseSymbol(OSType code, StringPtr symbol) {
    Devise devise;
    CopyDeviseText(GetDevise(code, devise), devise.symbol, kSymbolLength, symbol);
}

void QLRUserPreferences::GetDeviseSymbolById(std::int16_t id, StringPtr symbol) {
    Devise devise;
    CopyDeviseText(id != 0 && GetDeviseById(id, devise), devise.symbol, kSymbolLength, symbol);
}

// The search goes by position and stops at the first match, so of two currencies sharing a symbol
// the earlier one wins. The id is left alone when none matches.
bool QLRUserPreferences::FindDeviseBySymbol(ConstStringPtr symbol, std::int16_t& id) {
    CPResourceSet* devises = GetDevisesSet();
    if (devises == nullptr)
        return false;
    const std::int32_t count = devises->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t candidate = devises->GetIDAt(position, true);
        Devise devise;
        if (!GetDeviseById(candidate, devise))
            continue;
        const CPPString own = CPPString::FromPStringTruncated(devise.symbol, kSymbolLength);
        if (EqualPStrings(own, symbol, true)) {
            id = candidate;
            return true;
        }
    }
    return false;
}

bool QLRUserPreferences::FindDeviseCodeBySymbol(ConstStringPtr symbol, OSType& code) {
    std::int16_t id = 0;
    if (!FindDeviseBySymbol(symbol, id))
        return false;
    code = GetDeviseCode(id);
    return true;
}

bool QLRUserPreferences::ParseForeignAmount(ConstStringPtr text, double& amount, OSType& code) {
    Str255 trimmed;
    CopyPString(trimmed, text, 255);
    TrimPString(trimmed);
    const unsigned char decimal = GetDecimalSeparator();
    const unsigned char grouping = GetGroupingSeparator();
    int end = 1;
    while (end <= trimmed[0]) {
        const unsigned char c = trimmed[end];
        const bool numeric = (c >= '0' && c <= '9') || c == '.' || c == ',' || (decimal != 0 && c == decimal) ||
                             c == grouping;
        if (!numeric)
            break;
        ++end;
    }
    CPPString number = CPPString::FromSubstring(trimmed, 1, end - 1);
    CPPString symbol = CPPString::FromSubstring(trimmed, end, trimmed[0] - end + 1);
    TrimPString(number);
    TrimPString(symbol);
    double value = 0.0;
    OSType found = 0;
    // The symbol has to belong to a currency of the group; a bare number is refused rather than
    // taken as the main currency.
    if (number.Length() == 0 || symbol.Length() == 0 || !FindDeviseCodeBySymbol(symbol, found) ||
        !PStringToDouble(number, value))
        return false;
    amount = value;
    code = found;
    return true;
}

bool QLRUserPreferences::FormatForeignAmount(OSType code, StringPtr text, std::int16_t decimals, bool milliers,
                                             double amount) {
    // An unknown code leaves the symbol empty, and an empty symbol makes the method fail with the
    // caller's text untouched.
    Str255 symbol;
    GetDeviseSymbol(code, symbol);
    if (code == 0 || GetDeviseId(code) == 0 || symbol[0] == 0)
        return false;
    CPPString result;
    Str255 number;
    DoubleToPString(number, decimals, milliers, amount);
    result.Append(number);
    result.Append(CPPString::FromChar(' '));
    result.Append(symbol);
    result.CopyTo(text);
    return true;
}

// ---- Rates and conversion -------------------------------------------------------------------------

double QLRUserPreferences::GetDeviseRate(OSType code) {
    // The rate is the worth of one unit of the currency in the main one, so converting to the main
    // currency multiplies by it.
    if (code == 0)
        return 1.0;
    const OSType main = GetMainDevise();
    if (code == main)
        return 1.0;
    // Fixed euro rates come before the group's own records. They count units per euro: with the
    // French franc at 6.55957, a euro main currency gives 1 / 6.55957, and a franc main currency
    // gives 6.55957 for the euro.
    const OSType euro = DeviseCodeFromText(kEuroText);
    double fixed = 0.0;
    if (main == euro && GetEuroFixedRate(code, fixed))
        return 1.0 / fixed;
    if (code == euro && GetEuroFixedRate(main, fixed))
        return fixed;
    Devise devise;
    // An unknown currency counts at par, so its amounts pass through conversion unchanged.
    if (!GetDevise(code, devise))
        return 1.0;
    // The recorded rate applies to a number of units: 0.65 for a base of 100 gives 0.0065 for one.
    // A base of 0 is taken as 1.
    return devise.base == 0.0 ? devise.taux : devise.taux / devise.base;
}

double QLRUserPreferences::ConvertAmount(OSType code, double amount, bool toMain) {
    return ConvertAtRate(GetDeviseRate(code), amount, toMain);
}

double QLRUserPreferences::ConvertAtRate(double rate, double amount, bool toMain) {
    if (std::fabs(amount) < kSmallestAmount)
        return 0.0;
    // A rate of 0 would divide by zero on the way back, so it counts as no conversion. In both
    // cases the amount is returned without rounding.
    if (rate == 0.0 || rate == 1.0)
        return amount;
    // The same number of decimals applies in both directions, whichever currency the result is in.
    return RoundConvertedAmount(toMain ? amount * rate : amount / rate, GetDecimales());
}

double QLRUserPreferences::ConvertToMainDevise(OSType code, double amount) {
    return ConvertAmount(code, amount, true);
}

double QLRUserPreferences::ConvertFromMainDevise(OSType code, double amount) {
    return ConvertAmount(code, amount, false);
}

// ---- Amounts with a symbol ------------------------------------------------------------------------

bool QLRUserPreferences::ParseDeviseAmount(ConstStringPtr text, double& amount, OSType& code) {
    Str255 copy;
    CopyPString(copy, text, 255);
    TrimPString(copy);
    if (copy[0] == 0)
        return false;
    int numberLength = 0;
    // Where the grouping separator is a space, the space in "100 F" joins the number; otherwise it
    // joins the symbol. Trimming both parts makes the result the same.
    while (numberLength < copy[0] && IsNumberCharacter(copy[1 + numberLength]))
        ++numberLength;
    CPPString number = CPPString::FromSubstring(copy, 1, numberLength);
    CPPString symbol = CPPString::FromSubstring(copy, numberLength + 1, copy[0] - numberLength);
    TrimPString(number);
    TrimPString(symbol);
    if (number.Length() == 0 || symbol.Length() == 0)
        return false;
    double value = 0.0;
    std::int16_t id = 0;
    // Both parts must be understood before either output is written.
    if (!PStringToDouble(number, value) || !FindDeviseBySymbol(symbol, id))
        return false;
    amount = value;
    code = GetDeviseCode(id);
    return true;
}

bool QLRUserPreferences::FormatDeviseAmount(OSType code, StringPtr text, std::int16_t decimals, bool grouping,
                                            double amount) {
    Devise devise;
    if (!GetDevise(code, devise))
        return false;
    Str255 number;
    DoubleToPString(number, decimals, grouping, amount);
    // The symbol follows the number directly, without the space FormatForeignAmount puts in, and a
    // currency without a symbol still succeeds with the number alone.
    CPPString::Concat(number, CPPString::FromPStringTruncated(devise.symbol, kSymbolLength)).CopyTo(text);
    return true;
}

// Measures how round an amount looks as displayed, decimals included: "1 200,00" counts 4.
// Separators are passed over, and the first digit other than zero ends the count.
std::int32_t QLRUserPreferences::CountTrailingZeros(double amount) {
    Str255 text;
    DoubleToPString(text, GetDecimales(), GetMilliers(), amount);
    std::int32_t zeros = 0;
    for (int i = text[0]; i >= 1; --i) {
        const unsigned char c = text[i];
        if (c < '0' || c > '9')
            continue;
        if (c != '0')
            break;
        ++zeros;
    }
    return zeros;
}

// Finds the roundest amount in one currency that still converts to the given amount in the other.
// With a euro main currency and 2 decimals, 15.24 euros converts to 99.97 francs; the amounts from
// 99.94 to 100.00 all convert back to 15.24, and 100.00 wins with four zeros.
bool QLRUserPreferences::FindRoundDeviseAmount(double amountA, OSType codeB, OSType codeA, double& amountB) {
    const double start = ConvertFromMainDevise(codeB, ConvertToMainDevise(codeA, amountA));
    bool found = false;
    double best = 0.0;
    std::int32_t bestZeros = 0;
    const auto consider = [&](double candidate) {
        const std::int32_t zeros = CountTrailingZeros(candidate);
        // The comparison is strict, so the first of equally round amounts stays: the start, then
        // those below it, then those above. An amount without a trailing zero is not retained.
        if (zeros > bestZeros) {
            best = candidate;
            bestZeros = zeros;
            found = true;
        }
    };
    const auto convertsBack = [&](double candidate) {
        return ConvertFromMainDevise(codeA, ConvertToMainDevise(codeB, candidate)) == amountA;
    };
    // Each candidate is a whole number of cents from the start, in decimal.
    const int places = std::max(2, ShortestDecimals(start));
    // Computed from the start each time rather than from the previous candidate, so that errors do
    // not add up along the steps.
    const auto candidateAt = [&](int step) { return NearestWithDecimals(start + 0.01 * step, places); };
    // The converted amount itself competes without having to convert back.
    consider(start);
    // Step 0 repeats the start only for its test: if it does not convert back, the downward search
    // ends at once. The upward search runs in either case.
    for (int step = 0;; --step) {
        const double candidate = candidateAt(step);
        if (!convertsBack(candidate))
            break;
        consider(candidate);
    }
    for (int step = 1;; ++step) {
        const double candidate = candidateAt(step);
        if (!convertsBack(candidate))
            break;
        consider(candidate);
    }
    // No amount ended in a zero, and the caller's value is left as it was.
    if (!found)
        return false;
    amountB = best;
    return true;
}
