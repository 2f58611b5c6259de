/*
 * Checks the stored form of a list header byte by byte: a 12-byte head holding version, count and
 * element size, then one 48-byte record per column. Expected bytes are built by hand from plain
 * field values and a byte-order function, independently of the header's own writer, then compared
 * with what Write produces in big-endian, native and Windows encodings. The same bytes go back
 * through Read into a new header, whose items must equal the first one's in every byte. Other
 * tests feed damaged heads and titles to Read, make a round trip through a resource file, and
 * exercise a single item's swap and clear.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/lists/CPListHeader.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/MacResourceStorage.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace list_header_store_test {

namespace {

using testing_lists::Add;
using testing_lists::FullTitle;
using testing_lists::ItemOf;
using testing_lists::TestHeader;
using testing_pstring::P;

// The braces build the string from two separate chars, so a zero byte counts like any other:
// Big16(10) is the two bytes 00 0A.
std::string Big16(std::uint16_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string Little16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The high half goes first and each half is itself big-endian, so Big32(48) gives 00 00 00 30. The
// casts drop the bits that belong to the other half.
std::string Big32(std::uint32_t value) {
    return Big16(static_cast<std::uint16_t>(value >> 16)) + Big16(static_cast<std::uint16_t>(value));
}

// The low half goes first, the mirror of Big32: Little32(48) gives 30 00 00 00.
std::string Little32(std::uint32_t value) {
    return Little16(static_cast<std::uint16_t>(value)) + Little16(static_cast<std::uint16_t>(value >> 16));
}

// One record's values before any byte order is applied, in stored order. The id is unsigned here
// so that the font pseudo-column can be written as 0xFFFF.
struct Fields {
    std::uint16_t id;
    std::uint8_t visible;
    std::uint8_t filler1;
    std::uint16_t width, wanted, min, max;
    std::string title;
    std::uint8_t filler2;
    std::uint16_t style;
};

// A record laid out by hand: the numbers in the given order, the title's 33 bytes zero-filled.
std::string Record(const Fields& f, std::string (*order)(std::uint16_t)) {
    // The length byte and 32 characters make up the 33 bytes. A title given here must have at most
    // 32 characters: a longer one would lengthen the string and push the filler and style out of
    // place.
    std::string title(33, '\0');
    title[0] = static_cast<char>(f.title.size());
    title.replace(1, f.title.size(), f.title);
    // The sizes add up to 48: 2 for the id, 1 and 1, four numbers of 2, 33 for the title, 1 for
    // the filler and 2 for the style.
    return order(f.id) + static_cast<char>(f.visible) + static_cast<char>(f.filler1) + order(f.width) +
           order(f.wanted) + order(f.min) + order(f.max) + title + static_cast<char>(f.filler2) + order(f.style);
}

// Two columns, the second hidden, and the font pseudo-column; the first one's fillers hold bytes
// that the stored form must carry as they are.
void FillHeader(TestHeader& header) {
    Add(header, 10, "Date", 80, 0x0101);
    Add(header, 20, "Libell\x8E", 200, 0x0002, false);
    header.SetListFont(P("Geneva"), 10);
    // The item is a copy, so the edits reach the header only through SetItem. Width and wanted
    // width are made to differ, 120 and 100, so that swapping the two fields would be noticed.
    CPListHeaderItem first = ItemOf(header, 1);
    first.width = 120;
    first.wantedWidth = 100;
    first.min = 40;
    first.max = 300;
    first.filler1 = 0xAB;
    first.filler2 = 0xCD;
    header.GetItems().SetItem(1, first);
}

// These three must match what FillHeader builds. The label's limits, 20 and 400, are the ones that
// Add gives when none are named.
const Fields kDate{10, 1, 0xAB, 120, 100, 40, 300, "Date", 0xCD, 0x0101};
const Fields kLabel{20, 0, 0, 200, 200, 20, 400, "Libell\x8E", 0, 0x0002};
// The font column uses ordinary fields for other ends: its width is the font size, 10, and its
// title the font name.
const Fields kFont{0xFFFF, 0, 0, 10, 0, 0, 0, "Geneva", 0, 0};

// Captures in memory exactly what Write emits, so that the tests can compare it or feed it back to
// Read.
std::string Written(CPListHeader& header, const CPDataEncoding& encoding) {
    CPHandleStream stream(true, true);
    header.Write(stream, encoding);
    return testing_stream::Content(stream);
}

std::string Repeated(const std::string& record, std::size_t times) {
    std::string bytes;
    // The largest use is 32768 records of 48 bytes, about 1.5 million bytes, so the room is taken
    // once.
    bytes.reserve(record.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        bytes += record;
    return bytes;
}

void ExpectSameColumns(CPListHeader& read, CPListHeader& written) {
    // The counts are settled first, so that the loop does not ask for a column that one of the
    // headers lacks.
    ASSERT_EQ(read.CountColumns(), written.CountColumns());
    for (std::int16_t i = 1; i <= written.CountColumns(); ++i) {
        const CPListHeaderItem a = ItemOf(read, i);
        const CPListHeaderItem b = ItemOf(written, i);
        // The comparison covers the fillers and the title bytes past the length, which a check
        // field by field would miss.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "column " << i;
    }
}

TEST(ListHeaderStoredForm, BigEndianSwapsTheSixNumbersOfEachRecordAndNothingElse) {
    TestHeader header;
    FillHeader(header);
    const std::string bytes = Written(header, CPDataEncoding::BigEndian());
    // 12 bytes of head and three records make 156. The font pseudo-column is counted and stored
    // like the others.
    ASSERT_EQ(bytes.size(), 12u + 3 * 48);
    const std::string expected =
        Big32(1) + Big32(3) + Big32(48) + Record(kDate, Big16) + Record(kLabel, Big16) + Record(kFont, Big16);
    EXPECT_EQ(bytes, expected);

    TestHeader read;
    auto stream = testing_stream::Over(bytes);
    read.Read(stream, CPDataEncoding::BigEndian());
    ExpectSameColumns(read, header);
    // 12 is the size to fall back on; getting 10 shows that the font column was recognised after
    // reading.
    EXPECT_EQ(read.GetListFontSize(12), 10);
}

TEST(ListHeaderStoredForm, NativeFormIsTheRecordsAsInMemoryAndWindowsConvertsTheTitles) {
    TestHeader header;
    FillHeader(header);

    const std::string native = Written(header, CPDataEncoding::Native());
    std::string records;
    for (std::int16_t i = 1; i <= 3; ++i) {
        const CPListHeaderItem item = ItemOf(header, i);
        records.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
    // The head is expected in little-endian order, so this holds on a little-endian machine, where
    // native records are the structures' own bytes.
    EXPECT_EQ(native, Little32(1) + Little32(3) + Little32(48) + records);

    // Windows storages keep little-endian numbers and Windows titles: é is 0x8E in memory, 0xE9 stored.
    Fields label = kLabel;
    label.title = "Libell\xE9";
    const std::string windows = Written(header, CPDataEncoding::Windows());
    EXPECT_EQ(windows, Little32(1) + Little32(3) + Little32(48) + Record(kDate, Little16) + Record(label, Little16) +
                           Record(kFont, Little16));

    for (const std::string& bytes : {native, windows}) {
        // Telling the two forms apart by content works because they differ at the é of the label;
        // were they equal, both would be read as native.
        const CPDataEncoding encoding = bytes == native ? CPDataEncoding::Native() : CPDataEncoding::Windows();
        TestHeader read;
        auto stream = testing_stream::Over(bytes);
        read.Read(stream, encoding);
        // Reading the Windows form must turn 0xE9 back into 0x8E for the items to match.
        ExpectSameColumns(read, header);
    }
}

TEST(ListHeaderStoredForm, VersionsElementSizesAndImpossibleCounts) {
    const std::string date = Record(kDate, Big16);
    struct Case {
        const char* what;
        std::string bytes;
        // -1: the header keeps its columns and the read throws.
        int columnsAfter;
        bool throwsBareSix;
    };
    // The refusals differ in kind: an unknown version throws a bare number, an impossible count
    // throws CPException, and another element size throws nothing but empties the header. The
    // largest count, times 48, does not fit 32 bits, so the size check cannot rest on a 32-bit
    // product. The last case supplies all its 32768 records, so only the 16-bit limit of 32767 can
    // refuse it.
    const Case cases[] = {
        {"version 0 reads as 1", Big32(0) + Big32(1) + Big32(48) + date, 1, false},
        {"version 2 is refused", Big32(2) + Big32(1) + Big32(48) + date, -1, true},
        {"element size 44 leaves no columns", Big32(1) + Big32(1) + Big32(44) + date, 0, false},
        {"more records than bytes", Big32(1) + Big32(1000) + Big32(48) + date, -1, false},
        {"count past 32 bits of bytes", Big32(1) + Big32(0xFFFFFFFF) + Big32(48) + date, -1, false},
        {"as many columns as 16 bits count", Big32(1) + Big32(32767) + Big32(48) + Repeated(date, 32767), 32767,
         false},
        {"one column more than 16 bits count", Big32(1) + Big32(32768) + Big32(48) + Repeated(date, 32768), -1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHeader header;
        Add(header, 1, "Avant", 50);
        Add(header, 2, "Pendant", 50);
        auto stream = testing_stream::Over(c.bytes);
        // Reads that succeed replace the two earlier columns, so the count afterwards is that of
        // the stored records alone.
        if (c.columnsAfter >= 0) {
            header.Read(stream, CPDataEncoding::BigEndian());
            EXPECT_EQ(header.CountColumns(), c.columnsAfter);
            if (c.columnsAfter == 1) {
                EXPECT_EQ(FullTitle(header, 1), "Date");
            }
            continue;
        }
        if (c.throwsBareSix) {
            // EXPECT_THROW checks only the type, so the value needs a catch of its own. The
            // handler takes exactly a 16-bit integer; a thrown int would not match it.
            try {
                header.Read(stream, CPDataEncoding::BigEndian());
                ADD_FAILURE() << "no exception";
            } catch (std::int16_t code) {
                EXPECT_EQ(code, 6);
            }
        } else {
            EXPECT_THROW(header.Read(stream, CPDataEncoding::BigEndian()), CPException);
        }
        // A refused read must leave the header as it was, so both columns and the second one's
        // title are still there.
        ASSERT_EQ(header.CountColumns(), 2);
        EXPECT_EQ(FullTitle(header, 2), "Pendant");
    }
}

TEST(ListHeaderStoredForm, ADamagedTitleLengthIsCutToTheField) {
    Fields damaged = kDate;
    damaged.title = std::string(32, 'x');
    struct Case {
        CPDataEncoding encoding;
        std::string bytes;
    };
    const Case cases[] = {
        {CPDataEncoding::BigEndian(), Big32(1) + Big32(1) + Big32(48) + Record(damaged, Big16)},
        {CPDataEncoding::Native(), Little32(1) + Little32(1) + Little32(48) + Record(damaged, Little16)},
    };
    // Each case is copied because its bytes are altered below.
    for (Case c : cases) {
        // The head takes 12 bytes, and the title's length byte lies 12 bytes into the record,
        // after the id, two single bytes and four numbers. 200 is more than the 32 characters that
        // the field can hold.
        c.bytes[12 + 12] = static_cast<char>(200);
        TestHeader header;
        auto stream = testing_stream::Over(c.bytes);
        header.Read(stream, c.encoding);
        ASSERT_EQ(header.CountColumns(), 1);
        EXPECT_EQ(ItemOf(header, 1).title[0], 32);
        // The item keeps a length of 32, while the title given out has at most 31 characters.
        EXPECT_EQ(FullTitle(header, 1), std::string(31, 'x'));
    }
}

TEST(ListHeaderStoredForm, KeptInADocumentsResourceFileItComesBackWhole) {
    testing_files::TempFolder temp;
    const CPFileSpec file = testing_files::Spec(temp / "Groupe.grp");
    constexpr OSType kListPrefs = FourCC("LSTP");
    TestHeader header;
    Add(header, 1, "Date", 80);
    Add(header, 2, "Libell\x8E", 250, 0x0100);
    Add(header, 3, "Montant HT [HT]", 90, 0x0041);
    Add(header, 4, "Note", 20, 0x0200, false);
    // The order becomes 3, 1, 2, 4, so the width set next goes to "Date", now at index 2, and
    // "Note" stays at 4.
    header.MoveColumn(3, 1);
    header.SetColumnWidth(2, 95);
    header.SetListFont(P("Monaco"), 9);
    {
        CMacFileStream stream(file);
        stream.Create(FourCC("QlrG"), FourCC("USR3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        MacResourceStorage storage(stream.OpenResourcePart(CPFileStream::kReadWrite));
        CPResourceSet set(&storage, kListPrefs, CPResourceSet::kVariableSize);
        CPDataEncoding encoding;
        // The encoding comes from the set and not from the test, for writing here and for reading
        // below, so both sides follow the storage's byte order.
        set.GetEncoding(encoding);
        CPHandleStream written(true, true);
        header.Write(written, encoding);
        ASSERT_TRUE(set.PutHandle(128, P("Op\x8Erations"), written.GetHandle()));
    }
    // The first stream is gone by now, so the data is read through a new stream, storage and set.
    CMacFileStream stream(file);
    stream.Open(CPFileStream::kReadWrite);
    MacResourceStorage storage(stream.OpenResourcePart(CPFileStream::kReadWrite));
    CPResourceSet set(&storage, kListPrefs, CPResourceSet::kVariableSize);
    CPDataEncoding encoding;
    set.GetEncoding(encoding);
    Handle stored = nullptr;
    ASSERT_TRUE(set.GetHandle(128, stored));
    CPHandleStream read = CPHandleStream::FromHandle(stored, true);
    TestHeader back;
    back.Read(read, encoding);

    ExpectSameColumns(back, header);
    EXPECT_EQ(back.GetColumnID(1), 3);
    EXPECT_EQ(ItemOf(back, 2).width, 95);
    EXPECT_FALSE(back.IsColumnVisible(4));
    EXPECT_EQ(back.GetListFontSize(12), 9);
    EXPECT_EQ(FullTitle(back, back.FindColumnByID(CPListHeaderItem::kFontColumn)), "Monaco");
}

TEST(ListHeaderItem, BuiltClearedAndSwapped) {
    // 40 characters exceed the field, so the item keeps 32 of them.
    const auto title = P(std::string(40, 'a'));
    CPListHeaderItem item(7, true, 90, 30, 200, title, 0x0102);
    EXPECT_EQ(item.width, 90);
    EXPECT_EQ(item.wantedWidth, 90);
    EXPECT_EQ(item.title[0], 32);
    item.filler1 = 0x11;
    item.filler2 = 0x22;
    // Only the two-byte numbers change: 7 becomes 0x0700 and 200, or 0x00C8, becomes 0xC800. The
    // shown flag is a single byte and stays 1.
    item.SwapBytes();
    EXPECT_EQ(item.columnId, 0x0700);
    EXPECT_EQ(item.max, 0xC800);
    EXPECT_EQ(item.style, 0x0201);
    EXPECT_EQ(item.visible, 1);
    // Clearing zeroes the numbers and the title's length but leaves the title's characters and the
    // fillers. Two cleared items can therefore still differ when compared byte by byte.
    item.Clear();
    EXPECT_EQ(item.columnId, 0);
    EXPECT_EQ(item.visible, 0);
    EXPECT_EQ(item.width + item.wantedWidth + item.min + item.max + item.style, 0);
    EXPECT_EQ(item.title[0], 0);
    EXPECT_EQ(item.title[1], 'a');
    EXPECT_EQ(item.filler1, 0x11);
    EXPECT_EQ(item.filler2, 0x22);
}

}  // namespace

}  // namespace list_header_store_test
