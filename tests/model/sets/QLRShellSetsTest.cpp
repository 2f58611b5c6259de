/*
 * Checks a family of small record sets: the type code and record size each one reports, the bytes
 * it stores and what it gives back. Records go in through Put, and the Stored helper takes out the
 * raw bytes, which are compared with lists written by hand. Sets that convert their records are
 * checked for byte order, the opaque ones for leaving their bytes alone. The last test covers a
 * guard object that lifts a set's fixed size for the length of a scope.
 */
#include "model/sets/QLRShellSets.h"

#include "framework/foundation/core/CPException.h"
#include "tests/framework/storage/sets/SetsTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_sets::EncodedStorage;
using testing_sets::P;

// The bytes of a record as the storage keeps them.
std::vector<std::uint8_t> Stored(CPResourceSet& set, std::int16_t id) {
    // The buffer is sized from the record itself, so any length works. ReadResource is used rather
    // than Get because Get would convert the record and hide the stored byte order.
    CPDataEncoding encoding;
    std::vector<std::uint8_t> bytes(set.GetResourceSize(id));
    set.ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

TEST(QLRShellSets, EachSetKeepsItsTypeAndRecordSize) {
    EncodedStorage storage;
    const struct {
        const char* what;
        // A function rather than an object lets sets of different classes share one table, and
        // each set lives only for its own pass of the loop.
        std::function<std::unique_ptr<CPResourceSet>()> make;
        OSType type;
        std::uint32_t fixedSize;  // 0: any size
    } cases[] = {
        {"loans", [&] { return std::make_unique<QLRPlacementEmpruntSet>(&storage); }, FourCC("PLEM"), 54},
        {"module layouts", [&] { return std::make_unique<QLRModuleDisplayPrefsSet>(&storage); }, FourCC("MODD"), 6},
        {"tables", [&] { return std::make_unique<QLRTablePrefsSet>(&storage); }, FourCC("CALC"), 34},
        {"windows", [&] { return std::make_unique<QLRWindowPosSet>(&storage); }, FourCC("WPOS"), 16},
        {"dialogs", [&] { return std::make_unique<QLRDialogPosSet>(&storage); }, FourCC("DPOS"), 4},
        {"page set-ups", [&] { return std::make_unique<QLRPageSetupSet>(&storage); }, FourCC("FMTX"), 0},
        {"older page set-ups",
         [&] { return std::make_unique<QLRPageSetupSet>(&storage, QLRPageSetupSet::kOlderType); }, FourCC("FMTI"), 0},
        {"note texts", [&] { return std::make_unique<QLRSmallNotesTextSet>(&storage); }, FourCC("NotT"), 0},
        {"note styles", [&] { return std::make_unique<QLRSmallNotesStyleSet>(&storage); }, FourCC("NotS"), 0},
        {"note windows", [&] { return std::make_unique<QLRSmallNotesInfosSet>(&storage); }, FourCC("NotI"), 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CPResourceSet> set = c.make();
        EXPECT_EQ(set->GetResourceType(), c.type);
        EXPECT_EQ(set->GetFixedDataSize(), c.fixedSize);
    }
}

TEST(QLRShellSets, TableSettingsFollowTheStoragesByteOrderExceptTheirLastFourBytes) {
    EncodedStorage storage;
    QLRTablePrefsSet set(&storage);
    CPTableDisplayInfos infos;
    infos.ColumnHeaderHeight = 20;
    infos.RowHeaderWidth = 120;
    infos.ColumnWidth = 100;
    // A negative value and values above 255 make the byte order visible: -2 is stored as FF FE and
    // 0x1234 as 12 34.
    infos.RowHeight = -2;
    infos.RowHeightMax = 0x1234;
    infos.NbOfLines = 1;
    infos.TextFont = 0xFFFE;
    infos.TextSize = 12;
    // The last four bytes differ from one another, so swapping them in pairs would give 2 1 4 3
    // and reversing them 4 3 2 1, neither of which matches.
    infos.Dividers = 1;
    infos.LineSymbols = 2;
    infos.SwapRowsAndColumns = 3;
    infos.padding = 4;
    ASSERT_TRUE(set.Put(1008, P("Tableaux"), infos));

    // Fifteen two-byte values and four single bytes make 30 + 4 = 34, the fixed size this set
    // reports. The pair 1, 0x2C is 256 + 44 = 300.
    const std::vector<std::uint8_t> expected{
        0, 20, 0, 120, 0, 100, 0xFF, 0xFE,  // header height, row header width, column width, row height
        0, 10, 0, 20, 0, 20, 0, 10,         // minima, the defaults
        0, 80, 1, 0x2C, 0, 150, 0x12, 0x34, // maxima
        0, 1, 0xFF, 0xFE, 0, 12,            // lines, font, size
        1, 2, 3, 4,                         // as they are
    };
    EXPECT_EQ(Stored(set, 1008), expected);

    CPTableDisplayInfos back;
    set.Get(1008, back);
    // Comparing memory instead of fields covers the padding member as well.
    EXPECT_EQ(std::memcmp(&back, &infos, sizeof infos), 0);
}

TEST(QLRShellSets, RecordsWithAConverterAreStoredBigEndian) {
    EncodedStorage storage;
    QLRDialogPosSet dialogs(&storage);
    ASSERT_TRUE(dialogs.Put(2012, P("Position Enum\x8Erations"), Point{300, -2}));
    // 300 is 0x012C and -2 is 0xFFFE, each stored with its high byte first.
    EXPECT_EQ(Stored(dialogs, 2012), (std::vector<std::uint8_t>{0x01, 0x2C, 0xFF, 0xFE}));

    QLRSmallNotesInfosSet notes(&storage);
    QLRSmallNoteInfos window;
    notes.InitRecord(5, window);  // the record's defaults: 0, 0, 200, 250 and colour 128
    ASSERT_TRUE(notes.Put(5, P("Loyer"), window));
    EXPECT_EQ(Stored(notes, 5), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 200, 0, 250, 0, 0, 0, 128}));

    QLRModuleDisplayPrefsSet layouts(&storage);
    QLRModuleDisplayPrefs layout;
    layout.flag = 1;
    layout.position = 180;
    ASSERT_TRUE(layouts.Put(1007, P("D\x8Etail"), layout));
    // The flag ends at the second byte and the position at the sixth, both with their low byte
    // last.
    EXPECT_EQ(Stored(layouts, 1007), (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 180}));
    QLRModuleDisplayPrefs back;
    layouts.Get(1007, back);
    EXPECT_EQ(back.position, 180);

    QLRPlacementEmpruntSet loans(&storage);
    PlacementEmprunt loan;
    loans.InitRecord(1, loan);
    ASSERT_TRUE(loans.Put(1, P("Pr\x90t"), loan));
    const std::vector<std::uint8_t> stored = Stored(loans, 1);
    ASSERT_EQ(stored.size(), 54u);
    // type 3, a filler, then 100,000.0 as a big-endian double.
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 10),
              (std::vector<std::uint8_t>{3, 0, 0x40, 0xF8, 0x6A, 0x00, 0, 0, 0, 0}));
}

TEST(QLRShellSets, OpaqueRecordsKeepTheirBytes) {
    EncodedStorage storage;
    QLRWindowPosSet windows(&storage);
    const std::uint8_t position[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(windows.Put(1015, P("Aper\x8D" "u"), position, sizeof position));
    EXPECT_EQ(Stored(windows, 1015), std::vector<std::uint8_t>(position, position + 16));

    QLRPageSetupSet pages(&storage);
    QLRSmallNotesTextSet texts(&storage);
    const std::vector<std::uint8_t> long_(700, 0xAB);
    ASSERT_TRUE(pages.Put(1, P("Format"), long_.data(), 700));
    // Only 3 of the 700 bytes are passed, so the stored size has to follow the size argument.
    ASSERT_TRUE(texts.Put(1, P("Loyer"), long_.data(), 3));
    EXPECT_EQ(Stored(pages, 1), long_);
    EXPECT_EQ(Stored(texts, 1).size(), 3u);
}

TEST(QLRStackResourceSize, TheSetTakesAnySizeForTheScopeOnly) {
    EncodedStorage storage;
    QLRWindowPosSet windows(&storage);
    {
        // While the guard lives, a 40-byte record is accepted by a set whose records otherwise
        // have 16 bytes.
        QLRStackResourceSize guard(windows);
        EXPECT_EQ(windows.GetDataSize(), CPResourceSet::kVariableSize);
        const std::vector<std::uint8_t> longer(40, 7);
        ASSERT_TRUE(windows.Put(1, P("Large"), longer.data(), 40));
        EXPECT_EQ(windows.GetResourceSize(1), 40u);
    }
    EXPECT_EQ(windows.GetDataSize(), 16u);

    try {
        QLRStackResourceSize guard(windows);
        // The exception unwinds through the guard, whose destructor has to put the size back; the
        // handler is empty because only the state afterwards matters.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(windows.GetDataSize(), 16u);
}

}  // namespace
