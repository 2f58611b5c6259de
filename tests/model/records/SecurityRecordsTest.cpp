// The split queries of a security: how many old units became how many new ones up to a date, or
// between two dates.

#include "model/records/SecurityRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdint>

// Apart from the names of the tests compiled with it in one batch.
namespace security_records_test {

namespace {

class TitreSplitsTest : public testing_locale::ParisTest {
protected:
    // Three splits in use: 10 January (1 for 2), 15 May (1 for 3) and 1 December 2024 (2 for 1);
    // a fourth slot filled but not in use.
    static Titre ThreeSplits() {
        Titre titre;
        AddSplit(titre, MakeCPDate(10, 1, 2024), 1, 2);
        AddSplit(titre, MakeCPDate(15, 5, 2024), 1, 3);
        AddSplit(titre, MakeCPDate(1, 12, 2024), 2, 1);
        titre.splits[3].date = MakeCPDate(1, 1, 2024);
        titre.splits[3].from = 100;
        titre.splits[3].to = 100;
        return titre;
    }
    static void AddSplit(Titre& titre, CPDate date, std::uint16_t from, std::uint16_t to) {
        TitreSplit& split = titre.splits[titre.nbOfSplits++];
        split.date = date;
        split.from = from;
        split.to = to;
    }
};

struct Counted {
    bool any;
    std::uint32_t from;
    std::uint32_t to;
};

// The counters start away from 0: a query must set them.
Counted UpTo(const Titre& titre, CPDate date) {
    Counted c{false, 77, 77};
    c.any = titre.GetSplitsUpTo(date, c.from, c.to);
    return c;
}

Counted Between(const Titre& titre, CPDate after, CPDate upTo) {
    Counted c{false, 77, 77};
    c.any = titre.GetSplitsBetween(after, upTo, c.from, c.to);
    return c;
}

void ExpectCounted(const Counted& counted, const Counted& expected) {
    EXPECT_EQ(counted.any, expected.any);
    EXPECT_EQ(counted.from, expected.from);
    EXPECT_EQ(counted.to, expected.to);
}

TEST_F(TitreSplitsTest, UpToCountsTheSplitsOnOrBeforeTheDayByDay) {
    const Titre titre = ThreeSplits();
    struct Case {
        CPDate date;
        Counted expected;
    };
    const Case cases[] = {
        {MakeCPDate(9, 1, 2024), {false, 0, 0}},
        // The morning of the split's day: compared by day, not by time.
        {MakeCPDate(10, 1, 2024) - 4 * 3600, {true, 1, 2}},
        {MakeCPDate(15, 5, 2024), {true, 2, 5}},
        {MakeCPDate(30, 11, 2024), {true, 2, 5}},
        {MakeCPDate(31, 12, 2030), {true, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        ExpectCounted(UpTo(titre, c.date), c.expected);
    }
}

TEST_F(TitreSplitsTest, BetweenCountsTheSplitsAfterTheFirstDayUpToTheSecond) {
    const Titre titre = ThreeSplits();
    struct Case {
        CPDate after;
        CPDate upTo;
        Counted expected;
    };
    const Case cases[] = {
        {MakeCPDate(10, 1, 2024), MakeCPDate(15, 5, 2024), {true, 1, 3}},
        {MakeCPDate(9, 1, 2024), MakeCPDate(15, 5, 2024), {true, 2, 5}},
        {MakeCPDate(15, 5, 2024), MakeCPDate(30, 11, 2024), {false, 0, 0}},
        {MakeCPDate(1, 1, 2023), MakeCPDate(31, 12, 2024), {true, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << " " << c.upTo);
        ExpectCounted(Between(titre, c.after, c.upTo), c.expected);
    }
}

TEST_F(TitreSplitsTest, NoSplitInUseCountsNothing) {
    Titre titre = ThreeSplits();
    titre.nbOfSplits = 0;
    ExpectCounted(UpTo(titre, MakeCPDate(31, 12, 2030)), {false, 0, 0});
    ExpectCounted(Between(titre, 0, MakeCPDate(31, 12, 2030)), {false, 0, 0});
}

TEST_F(TitreSplitsTest, ADamagedCountReadsNoFurtherThanTheEightSlots) {
    Titre titre = ThreeSplits();
    titre.nbOfSplits = 500;
    // The four filled slots; the four empty ones are dated 0 and add 0.
    ExpectCounted(UpTo(titre, MakeCPDate(31, 12, 2030)), {true, 104, 106});
}

}  // namespace
}  // namespace security_records_test
