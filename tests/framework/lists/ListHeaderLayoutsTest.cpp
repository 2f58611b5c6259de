/*
 * Checks how saved column layouts are listed in a menu, applied to a list header, chosen in a
 * dialog, overwritten and read back from stored records. Layouts go from a scratch header's item
 * array into a resource set, then back into another header, where the columns are mostly compared
 * by id. The fixture joins two sets over one storage, a live header, a message log and scripted
 * prompts; answers are queued before the call that opens the dialog, text box or alert. A last
 * test, outside the fixture, checks the exact bytes kept in a resource file.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CMacFileStream.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/storage/store/MacResourceStorage.h"
#include "framework/views/CPMenu.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_lists::Add;
using testing_lists::Log;
using testing_pstring::Bytes;
using testing_pstring::P;
using Data = std::vector<std::uint8_t>;

constexpr OSType kLayouts = FourCC("LAYT");
// The chooser with edit buttons and its items.
constexpr int kChooserWithEdit = 908;
constexpr int kOk = 1;
constexpr int kLayoutList = 3;
constexpr int kAdd = 4;

// A layout set with a name of its own.
class LayoutSet : public CPResourceSet {
public:
    LayoutSet(CPResourceStorage* storage, OSType type, std::string name)
        : CPResourceSet(storage, type, kVariableSize), mName(std::move(name)) {}
    // A Pascal string is a length byte followed by its characters, so length plus one bytes are
    // copied: 14 for the 13 characters of the first set's name. The caller's buffer must have that
    // room.
    StringPtr GetTypeName(StringPtr name) override {
        CPPString text = P(mName);
        std::memcpy(name, text.GetPtr(), std::size_t{text.Length()} + 1);
        return name;
    }

private:
    std::string mName;
};

// Column indexes start at 1. The ids come out from left to right, so {4, 3} and {3, 4} are told
// apart.
std::vector<std::int16_t> Ids(CPListHeader& header) {
    std::vector<std::int16_t> ids;
    for (std::int16_t i = 1; i <= header.CountColumns(); ++i)
        ids.push_back(header.GetColumnID(i));
    return ids;
}

// Empties the item array directly, then adds each column at width 50 with its id in the title, as
// in "C3". The adds broadcast to a listener that is attached, so a test that reads the log clears
// it afterwards.
void SetColumns(CPListHeader& header, const std::vector<std::int16_t>& ids) {
    header.GetItems().RemoveAll();
    for (std::int16_t id : ids)
        Add(header, id, "C" + std::to_string(id), 50);
}

// Stores the columns as a layout of that id and name.
void Save(CPResourceSet& set, std::int16_t id, const std::string& name, const std::vector<std::int16_t>& columns) {
    testing_lists::TestHeader header;
    SetColumns(header, columns);
    // Only the item array is stored, nothing else of the header. A failed ASSERT leaves this
    // function alone; the caller goes on.
    ASSERT_TRUE(set.PutArray(id, P(name), header.GetItems()));
}

// Reads into a new header, so the result owes nothing to columns that were already there, and a
// stored layout can be checked without touching the live header.
std::vector<std::int16_t> Layout(CPResourceSet& set, std::int16_t id) {
    testing_lists::TestHeader header;
    ReadListHeaderLayout(set, id, header);
    return Ids(header);
}

class ListHeaderLayoutsTest : public ::testing::Test {
protected:
    // The body runs once all members exist, so the messages object already logs the columns added
    // here; clearing last gives each test an empty log. The live header starts with {1, 2, 3},
    // which no stored layout matches, so applying one always shows.
    ListHeaderLayoutsTest() {
        platform::EnsureApplication();
        Save(first, 10, "Courte", {1, 2});
        Save(first, 11, "Large", {1, 2, 3, 4});
        Save(second, 20, "Mod\x8Fle", {4, 3});
        SetColumns(header, {1, 2, 3});
        log.clear();
    }
    // The modifier source is set through a free function and outlives the fixture, so it is taken
    // away before another test can see a pressed Option key.
    ~ListHeaderLayoutsTest() override { platform::SetKeyModifierSource(nullptr); }

    // The item counts from the first line that BuildResourceChoiceMenu appends, not from the top
    // of the menu. The flag starts as true, so finding it false proves that the call cleared it.
    bool Choose(std::int16_t item) {
        defaultLayout = true;
        return HandleResourceChoiceMenu(&header, &first, &second, item, nullptr, defaultLayout, nullptr);
    }

    // Members are built in this order and destroyed in reverse: the storage comes before the sets
    // that are given its address, and the header and log before the messages object that takes
    // both.
    CocoaResourceStorage storage{false};
    LayoutSet first{&storage, kLayouts, "Pr\x8Esentations"};
    LayoutSet second{&storage, FourCC("LAY2"), "Mod\x8Fles"};
    testing_lists::TestHeader header;
    Log log;
    testing_lists::HeaderMessages messages{header, log};
    bool defaultLayout = false;
    testing_prompts::ScriptedPrompts prompts;
};

TEST_F(ListHeaderLayoutsTest, MenuListsEachSetUnderItsName) {
    CPMenu menu;
    // An item placed beforehand shows that the lines are appended to what the menu holds. "Courte"
    // then stands at menu position 6, while the handler knows it as item 5.
    menu.AppendItem(P("Colonnes"), true, false, false);
    BuildResourceChoiceMenu(menu, &first, &second);
    std::vector<std::string> texts;
    for (std::int16_t i = 2; i <= menu.CountItems(); ++i) {
        Str255 text;
        texts.push_back(Bytes(menu.GetItemText(i, text)));
    }
    // Separators read back as empty texts. Each set gives its type name with a Mac Roman ellipsis
    // (0xC9), then the names of its layouts.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Pr\x8Esentation d'origine", "", "Pr\x8Esentations\xC9", "Courte",
                                                "Large", "", "Mod\x8Fles\xC9", "Mod\x8Fle"}));
}

TEST_F(ListHeaderLayoutsTest, MenuItemsApplyTheirLayout) {
    // The numbering runs on across the sets: 1 separator, 2 original layout, 3 separator, 4 first
    // set's name, 5 and 6 its layouts, 7 separator, 8 second set's name, 9 its layout.
    EXPECT_TRUE(Choose(2));
    EXPECT_TRUE(defaultLayout) << "the original layout is the caller's to restore";
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{1, 2, 3}));

    EXPECT_TRUE(Choose(5));
    EXPECT_FALSE(defaultLayout);
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{1, 2}));
    EXPECT_TRUE(log.empty()) << "replacing the columns sends no 'LSTH'";

    EXPECT_TRUE(Choose(9));
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{4, 3})) << "the second set's layout";

    EXPECT_FALSE(Choose(3)) << "a separator";
    EXPECT_FALSE(Choose(10)) << "past the last layout";
}

TEST_F(ListHeaderLayoutsTest, SetNameOpensItsChooser) {
    // List rows count from 0, so row 1 is "Large", the layout of four columns.
    prompts.ExpectDialog(kChooserWithEdit).SelectRow(kLayoutList, 1).Click(kOk);
    EXPECT_TRUE(Choose(4));
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{1, 2, 3, 4}));

    prompts.ExpectDialog(kChooserWithEdit).PressEscape();
    EXPECT_FALSE(Choose(4)) << "a chooser left without a choice";
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{1, 2, 3, 4}));

    prompts.ExpectDialog(kChooserWithEdit).DoubleClickRow(kLayoutList, 0);
    EXPECT_TRUE(Choose(8));
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{4, 3}));
}

// "Ajouter" in the chooser: the list shows the new layout at once, and choosing it answers its
// place in the set.
TEST_F(ListHeaderLayoutsTest, ChooserAddsTheCurrentColumnsAndOffersThem) {
    // The script covers one run of the chooser: the Add button, the name prompt it raises, then
    // the new row. Row 2 is the third row counted from 0, while the chosen place comes back as 3,
    // counted from 1.
    prompts.ExpectDialog(kChooserWithEdit).Click(kAdd);
    prompts.ExpectText("Veuillez indiquer le nom\u00A0:", "Trois");
    prompts.SelectRow(kLayoutList, 2).Click(kOk);
    std::int32_t chosen = 0;
    std::uint32_t position = 0x00300040;
    EXPECT_TRUE(ChooseListHeaderLayout(&header, &first, nullptr, chosen, &position));
    EXPECT_EQ(chosen, 3);
    const std::int16_t added = first.GetIDByName(P("Trois"));
    EXPECT_EQ(first.GetIDAt(3, true), added);
    EXPECT_EQ(Layout(first, added), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(position, 0x00300040u) << "the window went to the kept position, which was stored back";
}

TEST_F(ListHeaderLayoutsTest, OptionKeyOverwritesTheLayoutAfterAsking) {
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    // Button 2 cancels and button 1 confirms. Choose answers true both times, so true means that
    // the item was handled, not that anything was stored.
    prompts.ExpectAlert("Etes-vous sûr de vouloir modifier “Courte”\u00A0?", 2);
    EXPECT_TRUE(Choose(5));
    EXPECT_EQ(Layout(first, 10), (std::vector<std::int16_t>{1, 2})) << "cancelled";
    EXPECT_EQ(Ids(header), (std::vector<std::int16_t>{1, 2, 3})) << "the header keeps its columns";

    prompts.ExpectAlert("Etes-vous sûr de vouloir modifier “Courte”\u00A0?", 1);
    EXPECT_TRUE(Choose(5));
    EXPECT_EQ(Layout(first, 10), (std::vector<std::int16_t>{1, 2, 3}));
    // The record is replaced under its id 10; no second "Courte" is added.
    EXPECT_EQ(first.CountResources(), 2);
}

TEST_F(ListHeaderLayoutsTest, AddSavesTheColumnsUnderTheGivenName) {
    prompts.ExpectDialog(kChooserWithEdit);
    // Without a name as last argument the prompt proposes the set's own default. The second dialog
    // below passes one and finds it proposed instead.
    CPEditListHeaderColumnsDialog dialog(P("Pr\x8Esentations"), &header, &first, nullptr);
    ASSERT_TRUE(dialog.CanAdd());

    prompts.ExpectText("Veuillez indiquer le nom\u00A0:", "Trois");
    dialog.Add();
    ASSERT_EQ(prompts.Shown().back().text, "Sans-nom") << "the set's name for new records";
    const std::int16_t added = first.GetIDByName(P("Trois"));
    ASSERT_NE(added, 0);
    EXPECT_EQ(Layout(first, added), (std::vector<std::int16_t>{1, 2, 3}));

    SetColumns(header, {3});
    prompts.ExpectText("Veuillez indiquer le nom\u00A0:", "Large");
    dialog.Add();
    EXPECT_EQ(first.CountResources(), 3) << "a layout of that name is overwritten";
    EXPECT_EQ(Layout(first, 11), (std::vector<std::int16_t>{3}));

    // No text stands for a dismissed prompt: nothing is stored and the count stays at 3.
    prompts.ExpectText("Veuillez indiquer le nom\u00A0:", std::nullopt);
    dialog.Add();
    EXPECT_EQ(first.CountResources(), 3);

    prompts.ExpectDialog(kChooserWithEdit);
    CPEditListHeaderColumnsDialog named(P("Pr\x8Esentations"), &header, &first, P("Compte courant"));
    prompts.ExpectText("Veuillez indiquer le nom\u00A0:", std::nullopt);
    named.Add();
    EXPECT_EQ(prompts.Shown().back().text, "Compte courant");
}

TEST_F(ListHeaderLayoutsTest, BadOrMissingRecords) {
    // 51 bytes fit neither form of record: less a 2-byte count they leave 49, less a 4-byte count
    // 47, and neither is a multiple of 48.
    const Data badSize(2 + 48 + 1, 0);
    ASSERT_TRUE(first.Put(30, P("Bad"), badSize.data(), static_cast<std::uint32_t>(badSize.size())));
    try {
        ReadListHeaderLayout(first, 30, header);
        ADD_FAILURE() << "no throw";
    } catch (std::int16_t code) {
        EXPECT_EQ(code, 8);
    }
    // The header held three columns before the call, so a refused record still empties it.
    EXPECT_EQ(header.CountColumns(), 0);

    // Gives the header columns again, so that reading the missing id 99 has something to remove.
    SetColumns(header, {1, 2});
    // 52 bytes can only be a 4-byte count and one record, since a 2-byte count would leave 50. The
    // size therefore settles the width of the count.
    Data fourByteCount(4 + 48, 0);
    fourByteCount[0] = 1;  // native order
    fourByteCount[4] = 7;
    ASSERT_TRUE(first.Put(31, P("Quatre"), fourByteCount.data(), static_cast<std::uint32_t>(fourByteCount.size())));
    EXPECT_EQ(Layout(first, 31), (std::vector<std::int16_t>{7})) << "a 4-byte count";

    ReadListHeaderLayout(first, 99, header);
    EXPECT_EQ(header.CountColumns(), 0) << "a missing layout leaves no columns";
}

// A layout set in a document's resource file: stored big-endian, in Mac Roman.
TEST(ListHeaderLayoutFileTest, StoredAsTheFlattenedColumnsAndReadBack) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Compte.cpt";
    testing_lists::TestHeader header;
    // The id 0x0102 and the style 0x0301 each have two different bytes, so a wrong byte order
    // would show.
    Add(header, 0x0102, "Libell\x8E", 120, 0x0301, true, 20, 400);
    Add(header, 2, "Date", 80);
    Add(header, 3, "Montant", 90, 1);
    {
        // The scope destroys the set, the storage and the stream, in that order, before the file
        // is opened again for reading.
        CMacFileStream stream(testing_files::Spec(path));
        stream.Create(FourCC("QlrG"), FourCC("CPT3"), false, true);
        stream.Open(CPFileStream::kReadWrite);
        stream.OpenResourcePart(CPFileStream::kReadWrite);
        MacResourceStorage storage(stream.GetResourceRefNum());
        LayoutSet set(&storage, kLayouts, "Pr\x8Esentations");
        ASSERT_TRUE(set.PutArray(128, P("Trois"), header.GetItems()));
    }
    CMacFileStream stream(testing_files::Spec(path));
    stream.Open(CPFileStream::kRead);
    stream.OpenResourcePart(CPFileStream::kRead);
    MacResourceStorage storage(stream.GetResourceRefNum());
    LayoutSet set(&storage, kLayouts, "Pr\x8Esentations");
    ASSERT_EQ(set.GetResourceSize(128), 2u + 3 * 48);
    CPDataEncoding encoding;
    Data bytes(2 + 3 * 48);
    set.ReadResource(128, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The count, then the first column: id, shown, filler, width, wanted, min, max, title, filler, style.
    const Data first(bytes.begin(), bytes.begin() + 2 + 48);
    // 120 comes twice because an added column's wanted width equals its width; 0x01, 0x90 is the
    // maximum of 400.
    Data expected{0x00, 0x03, 0x01, 0x02, 0x01, 0x00, 0x00, 120, 0x00, 120, 0x00, 20, 0x01, 0x90,
                  7, 'L', 'i', 'b', 'e', 'l', 'l', 0x8E};
    // 22 bytes are listed so far. Zeros up to 48 cover the rest of the 33-byte title and the
    // filler, and the style's two bytes end the record at 50.
    expected.resize(2 + 46, 0);
    expected.insert(expected.end(), {0x03, 0x01});
    EXPECT_EQ(first, expected);

    testing_lists::TestHeader read;
    ReadListHeaderLayout(set, 128, read);
    ASSERT_EQ(read.CountColumns(), 3);
    for (std::int16_t i = 1; i <= 3; ++i) {
        const CPListHeaderItem got = testing_lists::ItemOf(read, i);
        const CPListHeaderItem written = testing_lists::ItemOf(header, i);
        EXPECT_EQ(std::memcmp(&got, &written, sizeof got), 0) << "column " << i;
    }
}

}  // namespace
