// The open group's display tree: its sections after the group's settings, the display it shows
// first, and the expanded sections kept byte for byte in record 10039 of the group's preferences.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/mainwindow/QLRMainWindowGroupeItem.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/BusinessPreferenceRecords.h"

namespace {

using namespace testing_mainwindow;

constexpr std::int16_t kRecord = QLRMainWindowDocumentItem::kTreeStateRecord;
// Expected value of TreeIds: a "+" marks a section that is open, a "-" one that is closed, and the
// brackets hold the ids of its entries in order. Only 1000 is open here. An entry added to the
// group's tree has to be added here at its exact place, and often also to the shorter fragments
// searched for in the tests below.
constexpr const char* kNewGroupTree =
    "_ 1000+[1001 1004 1600 1500 1501] _ 3010-[3011 3020] _ 1200-[3080 3090 3100] _ 3050-[3030 3040 3057] "
    "_ 3120-[3902 3130] _ 1700-[3910 3911 3912] _ 1900-[1901 1902 1903 1906 3051 3200 1908]";

class GroupeItemTest : public MainWindowFixture {
protected:
    CPHierarchicView& Tree() { return *Window().GetDisplayView(); }
    QLRUserPreferences& Group() { return *Window().GetUserPreferences(); }

    // The group's settings changed, then the tree made again as the main window does.
    void Rebuild(std::uint32_t organisme, std::uint32_t regimeTva, bool bnc, bool quobi) {
        // Each record is read before it is changed, so the fields not set here keep what the group
        // already held.
        QLRUserAuteurActivitePrefs activite;
        Group().GetAuteurActivitePrefs(activite);
        activite.organisme = organisme;
        activite.regimeTva = regimeTva;
        // Fixed at 1 in every case, so the cases differ by the bnc flag alone.
        activite.photographie = 1;
        activite.photographie_bnc = bnc ? 1 : 0;
        Group().SetAuteurActivitePrefs(activite, false);
        QLRUserSiteMarchandPrefs site;
        Group().GetSiteMarchandPrefs(site);
        site.quobi = quobi ? 1 : 0;
        Group().SetSiteMarchandPrefs(site);
        // Comes after both records are stored, so the tree is made from the new activity and site
        // settings together.
        Window().RebuildDocumentItem();
    }
    // Gives the record exactly as it is stored. The buffer takes its length from the resource
    // itself, so a record that is too long or too short shows up in the comparison instead of
    // being cut to the expected size.
    std::vector<std::uint8_t> StoredRecord() {
        CPResourceSet* set = Group().GetPreferencesSet();
        std::vector<std::uint8_t> bytes(set->GetResourceSize(kRecord));
        CPDataEncoding encoding;
        set->ReadResource(kRecord, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }
    void StoreRecord(const std::vector<std::uint8_t>& bytes) {
        // As the file holds it: big-endian, written raw.
        const CPPString empty;
        Group().GetPreferencesSet()->Put(kRecord, empty.GetPtr(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // One 16-byte element: the id in four bytes, big-endian, a four-byte sign word, the expanded
    // flag, a zero and six bytes of filler. Element(0x06, 0xA4, 1) is section 1700 open, since 6 *
    // 256 + 164 = 1700. The filler is 0xAA rather than zero, so a reader that took any of it into
    // account would give a different result.
    static std::vector<std::uint8_t> Element(std::uint8_t high, std::uint8_t low, std::uint8_t expanded) {
        return {0, 0, high, low, 0, 0, 0, 0, expanded, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    }
};

TEST_F(GroupeItemTest, ANewGroupShowsItsSectionsWithTheAccountsOpen) {
    OpenGroup({{"Courant"}});
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(TreeIds(Tree()), kNewGroupTree);
    // 3902 takes its title from the settings: with organisme at 2, the next test finds "Maison des
    // Artistes" in this place.
    EXPECT_EQ(TreeTitles(Tree(), RootGroup(Tree(), 3120)), (std::vector<std::string>{"URSSAF", "Clôture"}));
    // Seven titles for the seven sections of kNewGroupTree, in the same order, from 1000 to 1900.
    EXPECT_EQ(TreeTitles(Tree()),
              (std::vector<std::string>{"Comptes", "Facturation", "Activité", "Tiers", "Déclarations", "Impressions",
                                        "Paramètres du groupe"}));
    // 1001 is not built here: the area stays empty and nothing is selected.
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1001);
    EXPECT_EQ(Window().GetCurrentDisplay(), nullptr);
    std::int64_t selected = 0;
    EXPECT_FALSE(Tree().GetSelectedID(selected));
}

TEST_F(GroupeItemTest, TheSettingsDecideTheConditionalEntries) {
    OpenGroup({{"Courant"}});
    // Each fragment runs from the section's id to its closing bracket, so an entry too many fails
    // as well as a missing one. Read across the rows: 3902 is there for organisme 1 and 2 but not
    // for 0 and 3, regimeTva 1 brings both 3121 and 3001, and bnc brings 3139.
    const struct {
        std::uint32_t organisme;
        std::uint32_t regimeTva;
        bool bnc;
        bool quobi;
        const char* declarations;
        const char* settings;
    } cases[] = {
        {0, 3, false, false, "3120-[3130]", "1900-[1901 1902 1903 1906 3051 3200 1908]"},
        {3, 2, false, false, "3120-[3130]", "1900-[1901 1902 1903 1906 3051 3200 1908]"},
        {2, 1, true, false, "3120-[3902 3121 3130 3139]", "1900-[1901 1902 3001 1903 1906 3051 3200 1908]"},
        {1, 1, false, true, "3120-[3902 3121 3130]", "1900-[1901 1902 3001 1903 1906 3051 3200 1908]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.organisme);
        Rebuild(c.organisme, c.regimeTva, c.bnc, c.quobi);
        const std::string tree = TreeIds(Tree());
        EXPECT_NE(tree.find(c.declarations), std::string::npos) << tree;
        EXPECT_NE(tree.find(c.settings), std::string::npos) << tree;
        // Checked both ways: with quobi the section 3150 stands between 3010 and 1200, and without
        // it that sequence must not be found.
        EXPECT_EQ(tree.find("3010-[3011 3020] _ 3150-[3151 3152] _ 1200-") != std::string::npos, c.quobi) << tree;
    }
    Rebuild(2, 3, false, false);
    EXPECT_EQ(TreeTitles(Tree(), RootGroup(Tree(), 3120)),
              (std::vector<std::string>{"Maison des Artistes", "Clôture"}));
}

TEST_F(GroupeItemTest, SettingsSavedFromThePreferencesDisplayChangeTheTreeAndLeaveTheDisplay) {
    GetDisplayRegistry().Register(1901, Recording(log));
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(1901, false);
    // Kept to compare identity later: a display made again would have another address, even with
    // the same id.
    QLRMainWindowDisplay* preferences = Window().GetCurrentDisplay();
    ASSERT_NE(preferences, nullptr);
    // Drops what was logged while the display was made, so that any entry found in the loop comes
    // from saving the settings.
    log.clear();
    // The second row takes back what the first one added, so entries are seen both to appear and
    // to go. 3902 stays in both because organisme is not touched here.
    const struct {
        std::uint32_t regimeTva;
        bool bnc;
        const char* declarations;
        bool rates;
    } cases[] = {
        {1, true, "3120-[3902 3121 3130 3139]", true},
        {2, false, "3120-[3902 3130]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regimeTva);
        QLRUserAuteurActivitePrefs activite;
        Group().GetAuteurActivitePrefs(activite);
        activite.regimeTva = c.regimeTva;
        activite.photographie = 1;
        activite.photographie_bnc = c.bnc ? 1 : 0;
        // No rebuild is asked for afterwards: storing the settings is enough to change the tree,
        // unlike in Rebuild, which calls for it itself.
        Group().SetAuteurActivitePrefs(activite, false);
        const std::string tree = TreeIds(Tree());
        EXPECT_NE(tree.find(c.declarations), std::string::npos) << tree;
        EXPECT_EQ(tree.find("3001") != std::string::npos, c.rates) << tree;
        EXPECT_EQ(Window().GetCurrentDisplay(), preferences) << "the display being used stays";
        EXPECT_TRUE(log.empty());
        // The entry of the display in use must be selected again once the tree has changed around
        // it.
        std::int64_t selected = 0;
        ASSERT_TRUE(Tree().GetSelectedID(selected));
        EXPECT_EQ(selected, 1901);
    }
}

TEST_F(GroupeItemTest, TheExpandedSectionsAreWrittenByteForByte) {
    OpenGroup({{"Courant"}});
    // Three changes from the default, one closing and two opening, so the record has to differ
    // from the tree of a new group in both directions.
    Tree().SetItemExpanded(RootGroup(Tree(), 1000), false);
    Tree().SetItemExpanded(RootGroup(Tree(), 1700), true);
    Tree().SetItemExpanded(RootGroup(Tree(), 1900), true);
    // Leaving the group's item is what writes the record; until then the changes exist in the view
    // alone.
    Window().SelectItem(qlr_item::kHome, false, true);
    std::vector<std::uint8_t> bytes = StoredRecord();
    // A two-byte count and two 16-byte elements, 34 bytes. Only open sections are written, so
    // closing 1000 leaves no element for it.
    ASSERT_EQ(bytes.size(), 2u + 2 * 16);
    // The count, then the first element up to the byte after its flag: 0x06A4 is 1700, its sign
    // word is all ones and its flag is 1. The six bytes that follow are left out of the
    // comparison.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{0, 2, 0, 0, 0x06, 0xA4, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0}));
    // The second element starts at 2 + 16 = 18. 0x076C is 1900, and its sign word is zero where
    // that of 1700 is all ones, so the two must not be written alike.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.begin() + 28),
              (std::vector<std::uint8_t>{0, 0, 0x07, 0x6C, 0, 0, 0, 0, 1, 0}));
    // Back to the group: both come back open, the accounts closed.
    Window().SelectItem(qlr_item::kGroupe, false, true);
    EXPECT_NE(TreeIds(Tree()).find("1000-["), std::string::npos);
    EXPECT_NE(TreeIds(Tree()).find("1700+["), std::string::npos);
    EXPECT_NE(TreeIds(Tree()).find("1900+["), std::string::npos);

    // Everything closed writes an empty list, which closes the accounts too next time.
    Tree().SetAllExpanded(0, false);
    Window().SelectItem(qlr_item::kHome, false, true);
    EXPECT_EQ(StoredRecord(), (std::vector<std::uint8_t>{0, 0}));
    Window().SelectItem(qlr_item::kGroupe, false, true);
    EXPECT_EQ(TreeIds(Tree()).find('+'), std::string::npos) << TreeIds(Tree());
}

TEST_F(GroupeItemTest, ClosingTheGroupKeepsItsOpenSections) {
    // The file is kept in a variable because the same group is opened twice, and the second
    // opening must read what the first one left.
    const CPFileSpec file = MakeGroup("Famille", {{"Courant"}});
    Start();
    ASSERT_TRUE(app->OpenGroup(file, false));
    Tree().SetItemExpanded(RootGroup(Tree(), 1700), true);
    // No other item is selected first: closing the group has to write the open sections by itself.
    app->CloseGroup();
    ASSERT_TRUE(app->OpenGroup(file, false));
    EXPECT_NE(TreeIds(Tree()).find("1700+["), std::string::npos) << TreeIds(Tree());
}

TEST_F(GroupeItemTest, AStoredRecordIsReadAsFarAsItGoes) {
    OpenGroup({{"Courant"}});
    // The count comes as raw bytes, two or four of them, and is not worked out from the elements,
    // so a row can announce more elements than it holds.
    auto record = [](std::vector<std::uint8_t> count, std::initializer_list<std::vector<std::uint8_t>> elements) {
        for (const auto& element : elements)
            count.insert(count.end(), element.begin(), element.end());
        return count;
    };
    // A row lists the sections its record must leave open. 1000 is open by default yet missing
    // from the first four rows, because a record that can be read replaces the default expansion
    // instead of adding to it. The lengths there are 2 + 16n or 4 + 16n bytes, such as 18 or 20;
    // 17 is neither.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* opened;  // sections open after the rebuild, in tree order
    } cases[] = {
        // 3150 is not in the tree (no web shop): skipped, the others applied.
        {"unknown id", record({0, 2}, {Element(0x0C, 0x4E, 1), Element(0x06, 0xA4, 1)}), "1700"},
        // Any byte other than 0 opens.
        {"flag 7", record({0, 1}, {Element(0x07, 0x6C, 7)}), "1900"},
        {"count past the end", record({0, 9}, {Element(0x06, 0xA4, 1)}), "1700"},
        {"four-byte count", record({0, 0, 0, 1}, {Element(0x04, 0xB0, 1)}), "1200"},
        // A length no count fits is no record: the default expansion stays.
        {"damaged length", std::vector<std::uint8_t>(17, 0), "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: leaving the group writes its record, so the bytes are stored only
        // once home is selected. Stored earlier, they would be replaced by the state of the tree
        // before being read.
        Window().SelectItem(qlr_item::kHome, false, true);
        StoreRecord(c.bytes);
        Window().SelectItem(qlr_item::kGroupe, false, true);
        std::string opened;
        // Goes through the root sections in tree order, so the result can be compared with the
        // row's text. A section the tree lacks would simply be left out.
        for (std::int64_t section : {1000, 3010, 1200, 3050, 3120, 1700, 1900}) {
            bool expanded = false;
            CPHierarchicViewItem item;
            std::int64_t ref = 0;
            std::int32_t position = 0;
            if (Tree().GetChildByID(0, section, position, &item, &expanded, &ref) && expanded)
                opened += (opened.empty() ? "" : " ") + std::to_string(section);
        }
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(GroupeItemTest, DecodingNeverReadsPastTheRecord) {
    // The lengths are 0, 2, 6, 16 and 18 bytes. No bytes at all is a valid empty list, while 6 and
    // 16 fit no count and are refused. The last row announces 65535 elements but has room for one,
    // and one is what comes out.
    const struct {
        std::vector<std::uint8_t> bytes;
        bool read;
        std::uint32_t count;
    } cases[] = {
        {{}, true, 0},
        {{0, 0}, true, 0},
        {{0xFF, 0xFF, 0, 0, 0, 1}, false, 0},
        {std::vector<std::uint8_t>(16, 0), false, 0},
        {{0xFF, 0xFF, 0, 0, 0x06, 0xA4, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 9, 9, 9, 9, 9, 9}, true, 1},
    };
    for (const auto& c : cases) {
        // New for each row, so a refused record is seen to leave the list empty and not merely
        // unchanged from the row before.
        CPHierViewItemStates states;
        EXPECT_EQ(QLRMainWindowDocumentItem::DecodeTreeStates(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()),
                                                              CPDataEncoding::BigEndian(), states),
                  c.read)
            << c.bytes.size();
        EXPECT_EQ(states.GetCount(), c.count) << c.bytes.size();
    }
    // The id is the first four bytes, whatever the sign word says.
    const std::vector<std::uint8_t> one = {0, 1, 0, 0, 0x06, 0xA4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    CPHierViewItemStates states;
    ASSERT_TRUE(QLRMainWindowDocumentItem::DecodeTreeStates(one.data(), 18, CPDataEncoding::BigEndian(), states));
    CPHierViewItemState state;
    // Elements are numbered from 1.
    states.GetItem(1, state);
    EXPECT_EQ(state.id, 1700);
    EXPECT_EQ(state.expanded, 1);
}

TEST_F(GroupeItemTest, TheFirstDisplayFollowsTheDisplayShownBefore) {
    // Displays of the group and of an account are both registered, as the test goes from one to
    // the other and back.
    for (std::int16_t id : {1001, 1005, 3001, 3080, 2001, 2002})
        GetDisplayRegistry().Register(id, Recording(log));
    OpenGroup({{"Courant"}});
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1001);
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(2002, false);
    Window().SelectItem(qlr_item::kGroupe, false, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1005) << "the account's cash flow leads to the group's";
    Window().ShowDisplay(3080, false);
    Window().RebuildDocumentItem();
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3080) << "a rebuild keeps the display";

    // Sidebar items and displays are numbered apart: 1001 is an account in the first column and a
    // display in the others. An account's display leads to its counterpart, 2104 to 1204 for
    // instance, and one without a counterpart, like 2500, to 1001. The item counts too: 1902 is
    // kept when coming from the group (6) but gives 1001 when coming from item 1.
    const struct {
        std::int16_t item;
        std::int16_t display;
        std::int16_t shown;
    } mapping[] = {{1001, 2001, 1001}, {1002, 2002, 1005}, {1001, 2104, 1204}, {6, 3051, 3001}, {1001, 3051, 3001},
                   {6, 1902, 1902},    {1, 1902, 1001},    {6, 0, 1001},       {1001, 2500, 1001}, {1001, 2920, 3000}};
    for (const auto& m : mapping)
        EXPECT_EQ(QLRMainWindowGroupeItem::MapPreviousDisplay(m.item, m.display), m.shown) << m.item << " " << m.display;
}

TEST_F(GroupeItemTest, AnEntryWithoutDisplayEmptiesTheAreaAndRefreshSelectsById) {
    for (std::int16_t id : {1001, 1600})
        GetDisplayRegistry().Register(id, Recording(log));
    OpenGroup({{"Courant"}});
    // Something has to be shown first, or the empty area checked below would prove nothing.
    ASSERT_NE(Shown(Window()), nullptr);
    // None of these has a registered display. 1900 is a section of the tree; the other three ids
    // are not in it at all.
    for (std::int16_t id : {1201, 1900, 1904, 3000}) {
        Window().ShowDisplay(id, false);
        EXPECT_EQ(Window().GetCurrentDisplay(), nullptr) << id;
        std::int64_t selected = 0;
        EXPECT_FALSE(Tree().GetSelectedID(selected)) << id;
    }
    // The area is empty and nothing is selected at this point, so the selection found next comes
    // from this call.
    Window().RefreshItemEntries(1301, 1600);
    std::int64_t selected = 0;
    ASSERT_TRUE(Tree().GetSelectedID(selected));
    EXPECT_EQ(selected, 1600);
    Window().RefreshItemEntries(1301, 4242);
    ASSERT_TRUE(Tree().GetSelectedID(selected));
    EXPECT_EQ(selected, 1600) << "an id the tree lacks changes nothing";
}

}  // namespace
