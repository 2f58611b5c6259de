#pragma once
// Tests pin the user's locale, time zone and clock: numbers and dates then read and write as a
// French user in Paris sees them, on a day of the test's choosing.

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace testing_locale {

// 2024-05-15 12:00 in Paris, a Wednesday.
constexpr std::int64_t kMay15Noon = 1715767200;

// Pins a locale ("" goes back to the user's) and forgets the separators and date order kept for the old one.
inline void UseLocale(const std::string& name) {
    platform::SetLocaleOverride(name);
    ResetNumberTextCache();
    ResetDateTextCache();
}

// fr_FR, Europe/Paris and 15 May 2024 at noon, for the test's life.
class ParisTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseLocale("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(kMay15Noon);
    }
    void TearDown() override {
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
        UseLocale("");
    }
};

}  // namespace testing_locale
