#pragma once
// Small helpers shared all over: three-way comparisons, the rounding of amounts, the locale's
// separators, the running system and our application, sounds, and the countries we know.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct CPFileSpec;

// -1 when a < b, 0 when equal, 1 when a > b.
int CompareUnsignedLongs(std::uint64_t a, std::uint64_t b);
int CompareSignedLongs(std::int64_t a, std::int64_t b);
int CompareUnsigned(std::uint32_t a, std::uint32_t b);
int CompareUnsignedValues(std::uint32_t a, std::uint32_t b);
int CompareSigned(std::int32_t a, std::int32_t b);
int CompareSignedValues(std::int32_t a, std::int32_t b);

// Rounds half away from zero to 0-4 decimals, reading the value's first 36 significant decimal
// digits: a dropped 4 followed by two 9s rounds up too, so 1.005 (stored as 1.00499...) gives
// 1.01. Above 4 decimals the value is truncated. Tiny values give 0, and values needing more
// than 36 digits at that precision give 0 as well. A negative count counts as 0; an infinite or
// NaN value comes back unchanged.
double RoundDouble(int decimals, double value);
// `value` rounded half away from zero to `decimals` places (0 to 4) by arithmetic, where its
// scaled magnitude is under `limit` and its fraction lies below `low` or above `high`: there its
// decimal digits would round it the same way. False where only the digits can tell.
bool RoundClearOfTheHalf(double value, int decimals, double low, double high, double limit, double& rounded);
// Amounts kept as whole counts of hundredths: the amount rounded to two decimals, times 100,
// and back, rounded to a whole number first, so that no floating-point noise below the hundredth
// travels.
double AmountToHundredths(double amount);
double HundredthsToAmount(double hundredths);

unsigned char GetDecimalSeparatorChar();
bool HasGroupingSeparator();
unsigned char GetGroupingSeparatorChar();

void ClearPString(StringPtr s);

// The running system's version as (major << 16) + (minor << 8) + patch + 0x60000.
std::int32_t GetSystemVersion();
std::int32_t MakeSystemVersion(int major, int minor, int patch);
// "14.0.0"; returns the destination.
StringPtr GetSystemVersionText(StringPtr destination);
StringPtr GetSystemName(StringPtr destination);

// Our version text and, for each non-null part, its pieces (see SplitApplicationVersion).
// Returns `version`.
StringPtr GetApplicationVersion(StringPtr version, StringPtr major = nullptr, StringPtr minor = nullptr,
                                StringPtr patch = nullptr);
// major: before the first "." (the whole text without one); minor: after it, up to the next
// ".", "a" or "b" (empty when none follows); patch: after the second "." (empty without one).
// So "12.3b2" gives 12, 3 and an empty patch. Null parts are skipped.
void SplitApplicationVersion(ConstStringPtr version, StringPtr major, StringPtr minor, StringPtr patch);
bool GetBundleIdentifier(StringPtr destination);

bool IsFrontProcess();
// Always 0.
int ActivateApplication();
void Beep();
// The text, and nothing else, as one entry of the system log.
void LogPString(ConstStringPtr text);
// The process clock in sixtieths of a second (pinned with the clock by the tests).
std::uint32_t TickCount();
// Starts the sound without waiting; false when the file cannot be reached or played.
bool PlaySoundFile(const CPFileSpec& file);

// Nothing here answers these two: false, and `setting` is left as it is, so callers keep their
// defaults.
bool QuerySystemSetting(std::int32_t& setting);
bool QueryContainerSetting();
// Does nothing.
void TouchValue(const void* value);

// Countries: 1 France, 2 Switzerland, 3 Belgium, 4 Canada, 5 United States. False for any other
// number, with the output untouched.
bool GetCountryName(int country, StringPtr name);
bool GetCountryCurrencyCode(int country, OSType& code);
bool GetCountryCurrencyName(int country, StringPtr name);
bool GetCountryCurrencySymbol(int country, StringPtr symbol);
