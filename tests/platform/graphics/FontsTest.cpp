/*
 * Checks how font numbers, family names and Qt fonts correspond. A name gives a number, a number
 * gives back a name or nothing, and a number with a size gives a font that may come from a cache.
 * The view fonts are checked apart, against the application's font, which they take their family
 * from.
 */
#include "platform/graphics/Fonts.h"

#include "platform/graphics/qt/QtFonts.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>

#include <cmath>

namespace {

class FontsTest : public ::testing::Test {
protected:
    // Runs before each test, so the call is repeated within one process; the font database and
    // QApplication::font need the application to exist.
    void SetUp() override { platform::EnsureApplication(); }
};

TEST_F(FontsTest, NumbersOfFamilyNames) {
    struct Case {
        const char* family;
        std::uint16_t number;
    } const cases[] = {
        {"System", 0}, {"Geneva", 3}, {"Arial", 5},
        // Letters count from 0 whatever their case: 19, 8, 12, 4, 18.
        {"Times", 34289}, {"times", 34289}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FontIDWithName(c.family), c.number) << c.family;
}

TEST_F(FontsTest, FixedNumbersHaveTheirNamesAndInstalledFamiliesTheirs) {
    EXPECT_EQ(platform::FontName(0), "System");
    EXPECT_EQ(platform::FontName(3), "Geneva");
    EXPECT_EQ(platform::FontName(5), "Arial");
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const std::string family = families.first().toStdString();
    const std::uint16_t number = platform::FontID(family);
    EXPECT_EQ(number, platform::FontIDWithName(family));
    EXPECT_EQ(platform::FontName(number), family);
    // An unknown family gives 0, the number \"System\" also has, so 0 alone does not tell a failed
    // search.
    EXPECT_EQ(platform::FontID("Pas une police"), 0);
}

TEST_F(FontsTest, UnknownNumberGivesTheApplicationFontUncached) {
    // A number no family of this system hashes to.
    std::uint16_t unknown = 1;
    // Passes over 3 and 5, which have fixed names, and stops at the first number without one.
    while (platform::FontName(unknown).has_value())
        ++unknown;
    const std::size_t cached = platform::CachedFontCount();
    const QFont font = platform::FontWithIDAndSize(unknown, 17);
    EXPECT_EQ(font.family(), QApplication::font().family());
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_EQ(platform::CachedFontCount(), cached);
    const QFont system = platform::FontWithIDAndSize(0, 13);
    EXPECT_EQ(system.family(), QApplication::font().family());
    EXPECT_EQ(system.pixelSize(), 13);
    // Growth by one needs font 0 at size 13 not to be cached before this test; an earlier request
    // for it in the same process would break the count.
    EXPECT_EQ(platform::CachedFontCount(), cached + 1);
    platform::FontWithIDAndSize(0, 13);
    EXPECT_EQ(platform::CachedFontCount(), cached + 1);
}

TEST_F(FontsTest, ViewsDrawAFontOfNPointsNPixelsHighInTheViewsFamily) {
    // Whatever the desktop's dots per inch: a point of a view is a pixel, for frames and fonts.
    const QFont application = QApplication::font();
    EXPECT_EQ(application.pixelSize(), platform::kApplicationFontSize);
    if (QFontDatabase::hasFamily(QString::fromLatin1(platform::kViewFontFamily))) {
        EXPECT_EQ(application.family(), QString::fromLatin1(platform::kViewFontFamily));
    }
    // 13.5 is the case that rounds: lround takes halves away from zero, so 14 pixels are expected.
    for (const double points : {9.0, 11.0, 12.0, 13.5}) {
        const QFont font = platform::ViewFont(points);
        EXPECT_EQ(font.pixelSize(), std::lround(points)) << points;
        EXPECT_EQ(font.family(), application.family()) << points;
    }
    QFont bold = application;
    bold.setBold(true);
    EXPECT_TRUE(platform::InViewPoints(bold, 14).bold());
    // 0.2 would round to 0 pixels, so the size is raised to 1.
    EXPECT_EQ(platform::InViewPoints(bold, 0.2).pixelSize(), 1) << "never a font of no size";
}

}  // namespace
