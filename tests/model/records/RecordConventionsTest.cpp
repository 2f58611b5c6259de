/*
 * Checks the helpers that carry records between memory and storage: byte swaps, date origins, text
 * conversion and the header at a record's start. A header with fixed values is converted in place,
 * compared with hand-written bytes, then converted back and compared with a fresh copy. Other
 * tests pass single values to one helper at a time, often at its limits, such as a length byte
 * larger than its array or a month that wraps round the year. The expected bytes assume a
 * little-endian host, where {1,1,1} is the memory image itself.
 */
#include "model/records/DataHeaders.h"
#include "model/records/RecordConventions.h"

#include "framework/foundation/text/DateText.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace record_conventions_test {

namespace {

using testing_pstring::Bytes;

// Copies the whole object representation, so any padding takes part in a comparison as well as the
// fields.
template <class T>
std::vector<std::uint8_t> StoredBytes(const T& record) {
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof record);
    return bytes;
}

// The three numbers choose byte order, text encoding and date origin. As the vectors below show, 2
// in first place swaps the numbers and 1 leaves them; 1 in second place is Mac Roman and 2 is
// Windows; 1 in third place counts seconds from 1904 and 2 from 1970.
constexpr CPDataEncoding kBigEndian{2, 1, 1};
constexpr CPDataEncoding kWindows{1, 2, 2};
// Swapped and epoch-converted: the order of the two steps shows in the bytes.
constexpr CPDataEncoding kBigEndian1970{2, 1, 2};

// A day of 2014 in seconds since 1904; 0x53DA4F80 since 1970.
constexpr CPDate kCreation = 0xD0000000;

// Both stamps are overwritten because the constructor takes them from the clock, which would
// change the bytes from run to run. The zero modification date must survive a change of origin,
// and the ID has four different bytes so that a swap is visible.
CompteDataHeader SampleHeader() {
    CompteDataHeader header(RecordDataHeader::kEntryKind);
    header.deleted = 1;
    header.creation = kCreation;
    header.modification = 0;
    header.dataID = 0x01020304;
    return header;
}

struct HeaderVector {
    const char* encoding;
    CPDataEncoding descriptor;
    // Eighteen bytes in field order: marker (4), kind (1), deleted flag (1), creation (4),
    // modification (4), ID (4).
    std::vector<std::uint8_t> stored;
};

// Under {2,1,2} the creation date 0xD0000000 first becomes 0x53DA4F80 and is then swapped, giving
// 53 DA 4F 80. Swapping first and then subtracting the origin would leave 50 50 DA 83. The kind
// and the deleted flag are single bytes, so they read 02 01 in each row.
const HeaderVector kHeaderVectors[] = {
    {"{2,1,1}", kBigEndian,
     {0xA5, 0xB1, 0xC9, 0x1D, 0x02, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}},
    {"{1,2,2}", kWindows,
     {0x1D, 0xC9, 0xB1, 0xA5, 0x02, 0x01, 0x80, 0x4F, 0xDA, 0x53, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}},
    {"{2,1,2}", kBigEndian1970,
     {0xA5, 0xB1, 0xC9, 0x1D, 0x02, 0x01, 0x53, 0xDA, 0x4F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04}},
    {"{1,1,1}", CPDataEncoding::Native(),
     {0x1D, 0xC9, 0xB1, 0xA5, 0x02, 0x01, 0x00, 0x00, 0x00, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}},
};

TEST(DataHeaderTest, StoredBytesMatchTheHandBuiltVectorsAndComeBackWhole) {
    for (const HeaderVector& v : kHeaderVectors) {
        CompteDataHeader header = SampleHeader();
        RecordDataHeader::ConvertToStorage(header, v.descriptor);
        EXPECT_EQ(StoredBytes(header), v.stored) << v.encoding;
        RecordDataHeader::ConvertFromStorage(header, v.descriptor);
        EXPECT_EQ(StoredBytes(header), StoredBytes(SampleHeader())) << v.encoding;
    }
}

TEST(DataHeaderTest, ConstructorSetsMarkerKindAndOneDateForBothStamps) {
    // Reading the clock before and after gives a range for the stamp, so the test still holds if a
    // second passes while the header is built.
    const CPDate before = GetCurrentCPDate();
    const UserDataHeader header(RecordDataHeader::kInvoiceLineKind);
    const CPDate after = GetCurrentCPDate();
    EXPECT_EQ(header.marker, 0xA5B1C91Du);
    EXPECT_EQ(header.type, 6);
    EXPECT_EQ(header.deleted, 0);
    EXPECT_GE(header.creation, before);
    EXPECT_LE(header.creation, after);
    EXPECT_EQ(header.modification, header.creation);
    EXPECT_EQ(header.dataID, 0u);
    EXPECT_EQ(UserDataHeader().type, 0);
}

// A record that begins with a header, built the way every such record is.
#pragma pack(push, 2)
struct HeadedRecord {
    CompteDataHeader header;
    // With two-byte packing the text fills bytes 18 to 26, byte 27 is padding and the amount
    // starts at byte 28.
    unsigned char libelle[9];
    double montant;

    HeadedRecord() {
        // Clearing must come before the amount is set, since it zeroes what follows the header and
        // would wipe the 1.0.
        ClearRecordWithHeader(*this, &HeadedRecord::header, RecordDataHeader::kSplitLineKind);
        montant = 1.0;
    }
};
#pragma pack(pop)

TEST(DataHeaderTest, ClearingARecordKeepsItsHeaderDefaultsAndZeroesEverythingElse) {
    alignas(HeadedRecord) std::array<std::uint8_t, sizeof(HeadedRecord)> memory;
    memory.fill(0xEE);
    const HeadedRecord* record = new (memory.data()) HeadedRecord;
    EXPECT_EQ(record->header.marker, RecordDataHeader::kMarker);
    EXPECT_EQ(record->header.type, RecordDataHeader::kSplitLineKind);
    EXPECT_NE(record->header.creation, 0u);
    EXPECT_EQ(record->montant, 1.0);
    // Covers bytes 18 to 27, the text and the padding byte, which would still hold 0xEE if
    // clearing went field by field.
    for (std::size_t i = sizeof(CompteDataHeader); i < offsetof(HeadedRecord, montant); ++i)
        EXPECT_EQ(memory[i], 0) << "byte " << i;
}

TEST(RecordConventionsTest, NumbersSwapOnTheirDeclaredWidths) {
    EXPECT_EQ(Swapped(std::uint16_t{0x1234}), 0x3412);
    // -2 is 0xFFFE, which swaps to 0xFEFF, or -257.
    EXPECT_EQ(Swapped(std::int16_t{-2}), std::int16_t{-257});
    EXPECT_EQ(Swapped(std::uint32_t{0x01020304}), 0x04030201u);
    EXPECT_EQ(Swapped(std::int32_t{-2}), std::int32_t{-16777217});

    // An f64 is reversed as one eight-byte unit: 1.0 is stored 3F F0 00 ... 00.
    const double stored = Swapped(1.0);
    std::array<std::uint8_t, 8> bytes;
    std::memcpy(bytes.data(), &stored, 8);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Swapped(stored), 1.0);

    // Each 16-bit coordinate is swapped on its own and keeps its place; reversing the eight bytes
    // as one unit would also exchange top with right.
    const Rect r = Swapped(Rect{0x0102, 0x0304, 0x0506, 0x0708});
    EXPECT_EQ((std::array<std::int16_t, 4>{r.top, r.left, r.bottom, r.right}),
              (std::array<std::int16_t, 4>{0x0201, 0x0403, 0x0605, 0x0807}));
    const Point p = Swapped(Point{0x0102, -2});
    EXPECT_EQ(p.v, 0x0201);
    EXPECT_EQ(p.h, -257);
    const RGBColor c = Swapped(RGBColor{0xFF00, 0x0001, 0x1234});
    EXPECT_EQ((std::array<std::uint16_t, 3>{c.red, c.green, c.blue}),
              (std::array<std::uint16_t, 3>{0x00FF, 0x0100, 0x3412}));
}

TEST(RecordConventionsTest, TextsConvertBeforeTheSwapToStorageAndAfterItFromStorage) {
    struct Case {
        CPDataEncoding encoding;
        RecordDirection direction;
        std::string steps;
    };
    const Case cases[] = {
        {kBigEndian, RecordDirection::kToStorage, "texts numbers"},
        {kBigEndian, RecordDirection::kFromStorage, "numbers texts"},
        {kWindows, RecordDirection::kToStorage, "texts"},
        {kWindows, RecordDirection::kFromStorage, "texts"},
    };
    for (const Case& c : cases) {
        std::string steps;
        // The string records which steps ran and in what order, so a bare "texts" also proves that
        // the numbers step was not called when no swap is needed.
        ConvertInOrder(c.encoding, c.direction, [&] { steps += steps.empty() ? "texts" : " texts"; },
                       [&] { steps += steps.empty() ? "numbers" : " numbers"; });
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(RecordConventionsTest, DatesShiftTheirOriginAndNoDateStaysZero) {
    EXPECT_EQ(ConvertDate(kCreation, kWindows, RecordDirection::kToStorage), 0x53DA4F80u);
    EXPECT_EQ(ConvertDate(0x53DA4F80u, kWindows, RecordDirection::kFromStorage), kCreation);
    // The result stays in host byte order even for a swapped encoding; this helper changes the
    // origin only.
    EXPECT_EQ(ConvertDate(kCreation, kBigEndian, RecordDirection::kToStorage), kCreation);
    // Zero means no date. Shifted like the others it would become 0x83DA4F80 on the way to storage
    // and read as a real day.
    for (const CPDataEncoding& e : {kBigEndian, kWindows, kBigEndian1970}) {
        EXPECT_EQ(ConvertDate(0, e, RecordDirection::kToStorage), 0u);
        EXPECT_EQ(ConvertDate(0, e, RecordDirection::kFromStorage), 0u);
    }
}

// A text array with guard bytes after it, to see that nothing is written past the array.
struct GuardedText {
    unsigned char text[5];
    unsigned char guard[4];

    // The length byte is given apart from the characters so that a damaged one can be built. Pass
    // at most four characters, or the copy runs into the guard.
    explicit GuardedText(const std::string& bytes, unsigned char length) {
        std::memset(static_cast<void*>(this), 0xEE, sizeof *this);
        text[0] = length;
        std::memcpy(text + 1, bytes.data(), bytes.size());
    }
    std::string Text() const { return Bytes(text); }
    bool GuardIntact() const { return guard[0] == 0xEE && guard[1] == 0xEE && guard[2] == 0xEE && guard[3] == 0xEE; }
};

TEST(RecordConventionsTest, TextsConvertWithinTheirArray) {
    // Windows: é is 0x8E in Mac Roman, 0xE9 in Windows, and back.
    GuardedText t("\x8E" "t\x8E", 3);
    ConvertText(t.text, kWindows, RecordDirection::kToStorage);
    EXPECT_EQ(t.Text(), "\xE9t\xE9");
    ConvertText(t.text, kWindows, RecordDirection::kFromStorage);
    EXPECT_EQ(t.Text(), "\x8Et\x8E");

    // UTF-8 lengthens four é to eight bytes: the text is cut to the array's four characters.
    GuardedText longer("\x8E\x8E\x8E\x8E", 4);
    // Each é becomes C3 A9, so only two of the four fit in the four character bytes, and the cut
    // falls between whole characters.
    ConvertText(longer.text, CPDataEncoding{1, 3, 1}, RecordDirection::kToStorage);
    EXPECT_EQ(longer.Text(), "\xC3\xA9\xC3\xA9");
    EXPECT_TRUE(longer.GuardIntact());

    // A length byte beyond the array counts as the array's four characters.
    GuardedText damaged("abcd", 200);
    ConvertText(damaged.text, kWindows, RecordDirection::kFromStorage);
    EXPECT_EQ(damaged.Text(), "abcd");
    EXPECT_TRUE(damaged.GuardIntact());

    // Mac Roman storage leaves every byte, even a damaged length.
    GuardedText native("abcd", 200);
    ConvertText(native.text, kBigEndian, RecordDirection::kFromStorage);
    EXPECT_EQ(native.text[0], 200);
}

TEST(RecordConventionsTest, MonthRulesGiveTheMonthOfTheCurrentOne) {
    struct Case {
        std::uint16_t rule, current, month;
    };
    // Values 1 to 12 name a month directly, the next and previous rules wrap at the year's end,
    // and values that are neither a month nor a rule, here 0 and 13, fall back to the current
    // month.
    const Case cases[] = {
        {5, 11, 5},
        {month_rule::kNextMonth, 12, 1},
        {month_rule::kNextMonth, 3, 4},
        {month_rule::kPreviousMonth, 1, 12},
        {month_rule::kPreviousMonth, 6, 5},
        {month_rule::kCurrentMonth, 7, 7},
        {0, 7, 7},
        {13, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyMonthRule(c.rule, c.current), c.month) << c.rule << " in " << c.current;
}

TEST(RecordConventionsTest, AmountsWithinATenThousandthOfZeroCountAsZero) {
    EXPECT_TRUE(IsZeroAmount(0.0));
    EXPECT_TRUE(IsZeroAmount(0.00009));
    EXPECT_TRUE(IsZeroAmount(-0.00009));
    // The limit itself is outside: exactly 0.0001 already counts as an amount, with either sign.
    EXPECT_FALSE(IsZeroAmount(0.0001));
    EXPECT_FALSE(IsZeroAmount(-0.0001));
}

TEST(RecordConventionsTest, CountsReadFromARecordStayWithinTheirArray) {
    EXPECT_EQ(ClampedCount(std::uint16_t{3}, 8), 3u);
    EXPECT_EQ(ClampedCount(std::uint16_t{65535}, 8), 8u);
    // The same 16 bits as 65535 above, but the signed type makes them negative, so the count is 0
    // rather than the full 8.
    EXPECT_EQ(ClampedCount(std::int16_t{-1}, 8), 0u);
    EXPECT_EQ(ClampedCount(std::int16_t{9}, 8), 8u);
}

}  // namespace
}  // namespace record_conventions_test
