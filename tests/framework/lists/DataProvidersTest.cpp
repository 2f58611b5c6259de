/*
 * Checks the providers that feed a data viewer, from the empty base through the one over a field
 * structure to the one over a resource set. Small helpers turn a column description, a cell, a
 * record or a broadcast message into a plain value that a test compares in one step. The fixtures
 * build on a set with a three-field structure; those for text add a second, empty set that
 * receives the records travelling through streams and the clipboard. Alerts and dialogs are
 * scripted ahead of the call that raises them.
 */
#include "framework/lists/CPDataViewerResourceProvider.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPClipboard.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace data_providers_test {

namespace {

using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

constexpr OSType kProvidersText = FourCC("TEXT");
// The import dialog and its items.
constexpr int kImportDialog = 961;
constexpr std::int16_t kImportNamesLine = 9;
constexpr std::int16_t kLinkList = 10;
// The export dialog and its items.
constexpr int kExportDialog = 960;
// The rows of the lists in both dialogs count from 0 in the scripts, so row 1 is the second field.
constexpr std::int16_t kUsedList = 10;
constexpr std::int16_t kFormatPopUp = 14;
constexpr std::int16_t kExportNamesLine = 15;
// "Impossible de supprimer ^1 !" and the other alerts end with a non-breaking space before "!".
const std::string kNbsp = "\xC2\xA0";

// A structure whose fields are described by a table and named by the test.
template <typename Base>
class NamedStructure : public Base {
public:
    // The names come first and are kept here; whatever follows is forwarded unchanged, so the same
    // template serves the plain structure and the one over a set.
    template <typename... Args>
    NamedStructure(std::vector<std::string> names, Args&&... args)
        : Base(std::forward<Args>(args)...), mNames(std::move(names)) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        // A zero length byte makes an empty Pascal string, which is the answer for a field number
        // below 1 or past the last name. Field 1 is mNames[0].
        name[0] = 0;
        if (n >= 1 && static_cast<std::size_t>(n) <= mNames.size())
            P(mNames[static_cast<std::size_t>(n) - 1]).CopyTo(name);
    }

private:
    std::vector<std::string> mNames;
};

// One column description as a single value, in the order of GetColumnDescription's arguments. The
// last member holds the call's own answer, so a comparison covers both.
struct Shape {
    std::uint8_t show;
    std::uint8_t visibleIfNew;
    std::uint16_t width, minimum, maximum;
    std::string title;
    std::uint16_t style;
    std::int16_t before;
    bool known;

    bool operator==(const Shape&) const = default;
};

// Lets a failed comparison print readable values. The two flags are turned into int because a
// std::uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << "{show " << int(s.show) << ", new " << int(s.visibleIfNew) << ", " << s.width << "/" << s.minimum
               << "/" << s.maximum << ", \"" << s.title << "\", style " << s.style << ", before " << s.before
               << (s.known ? "" : ", unknown") << "}";
}

// The title is read even when the provider answers false, so a provider has to fill it in both
// cases.
Shape DescriptionOf(CPDataViewerDataProvider& provider, std::int16_t column) {
    Shape shape{};
    Str255 title;
    shape.known = provider.GetColumnDescription(column, shape.show, shape.visibleIfNew, shape.width, shape.minimum,
                                                shape.maximum, title, shape.style, shape.before);
    shape.title = Bytes(title);
    return shape;
}

std::string CellText(CPDataViewerDataProvider& provider, std::int32_t index, std::int16_t column) {
    Str255 text;
    return Bytes(provider.GetCellText(index, column, text));
}

// ---- The base ---------------------------------------------------------------------------------

TEST(DataProvider, TheBaseShowsNothingAndDisablesEveryCommand) {
    // A provider with no data behind it, which shows the answers a subclass inherits for what it
    // does not override.
    CPDataViewerDataProvider provider;
    Str255 text;
    EXPECT_EQ(Bytes(provider.GetName(text)), "");
    EXPECT_EQ(provider.CountColumns(), 0);
    // Column 3 does not exist here, so it maps to 0, yet the description asked for it below is
    // still answered, with default widths: 40 wide, between 15 and 255.
    EXPECT_EQ(provider.MapColumn(3), 0);
    std::int16_t key = -1;
    EXPECT_FALSE(provider.GetColumnField(3, key));
    EXPECT_EQ(Bytes(provider.GetColumnTitle(3, text)), "");
    EXPECT_EQ(DescriptionOf(provider, 3), (Shape{0, 1, 40, 15, 255, "", 0, 0, true}));
    EXPECT_FALSE(provider.HasSortColumn());
    EXPECT_EQ(provider.CountRecords(), 0);
    // Without records of its own the base takes IDs and indexes to be the same number, in both
    // directions.
    EXPECT_EQ(provider.GetRecordID(7), 7);
    EXPECT_EQ(provider.GetRecordIndex(9), 9);
    EXPECT_EQ(CellText(provider, 1, 1), "");
    EXPECT_FALSE(provider.HandleClick(1, Point{}, false, 0));
    EXPECT_FALSE(provider.HandleCellClick(1, 1, Point{}, true, 0));
    EXPECT_FALSE(provider.HandleContextClick(1, Point{}));
    EXPECT_FALSE(provider.HandleCellContextClick(1, 1, Point{}));

    // Each answer is wrapped with a name so that the loop below can say which command was enabled.
    const std::vector<std::pair<const char*, std::function<bool()>>> disabled = {
        {"new", [&] { return provider.CanNew(); }},
        {"edit", [&] { return provider.CanEdit(); }},
        {"delete", [&] { return provider.CanDelete(); }},
        {"duplicate", [&] { return provider.CanDuplicate(); }},
        {"rename", [&] { return provider.CanRename(); }},
        {"extra", [&] { return provider.CanDoExtra(); }},
        {"sort", [&] { return provider.CanSortAlphabetically(); }},
        {"move", [&] { return provider.CanMoveRecords(); }},
        {"copy", [&] { return provider.CanCopy(); }},
        {"paste", [&] { return provider.CanPaste(); }},
        {"import", [&] { return provider.CanImport(); }},
        {"export", [&] { return provider.CanExport(); }},
    };
    for (const auto& [name, can] : disabled)
        EXPECT_FALSE(can()) << name;
    // A new record is answered by its position, counted from 1, so 0 means that none was made.
    EXPECT_EQ(provider.NewRecord(), 0);
    EXPECT_FALSE(provider.DoExtra());
    // The "go on" answers let the viewer go on with the next record.
    EXPECT_TRUE(provider.EditRecord(1));
    EXPECT_TRUE(provider.DeleteRecord(1));
    EXPECT_TRUE(provider.DuplicateRecord(1));
    EXPECT_TRUE(provider.RenameRecord(1, nullptr));
}

// ---- Columns of a structure --------------------------------------------------------------------

TEST(StructureProvider, ColumnsAreTheFieldsShapedByTheirType) {
    using namespace cp_field_type;
    struct Case {
        OSType type;
        std::int32_t size;
        Shape shape;
    };
    // Dates, numbers and Pascal strings have widths of their own; the other types share 40 within
    // 15 to 255 and differ only in style. Style is 1 for dates, numbers, longs, links, shorts and
    // resource IDs, 2 for booleans, characters and codes, and 0 for Pascal strings, colours and
    // enumerations.
    const Case cases[] = {
        {kDate, 4, {0, 1, 70, 45, 100, "", 1, 0, true}},
        {kNumber, 8, {0, 1, 80, 20, 120, "", 1, 0, true}},
        {kPString, 64, {0, 1, 150, 40, 10000, "", 0, 0, true}},
        {kBoolean, 1, {0, 1, 40, 15, 255, "", 2, 0, true}},
        {kChar, 1, {0, 1, 40, 15, 255, "", 2, 0, true}},
        {kCode, 4, {0, 1, 40, 15, 255, "", 2, 0, true}},
        {kLong, 4, {0, 1, 40, 15, 255, "", 1, 0, true}},
        {kLink, 2, {0, 1, 40, 15, 255, "", 1, 0, true}},
        {kShort, 2, {0, 1, 40, 15, 255, "", 1, 0, true}},
        {kResourceID, 2, {0, 1, 40, 15, 255, "", 1, 0, true}},
        {kColor, 6, {0, 1, 40, 15, 255, "", 0, 0, true}},
        {kEnum, 1, {0, 1, 40, 15, 255, "", 0, 0, true}},
    };
    std::vector<CPFieldEntry> fields;
    std::vector<std::string> names;
    // Names are numbered from the list's size before each push, so the first is "Champ 1" and
    // names[position - 1] belongs to column position. The tables are complete before the structure
    // is built from them.
    for (const Case& c : cases) {
        fields.push_back({FourCC("fld "), c.type, -1, c.size, 0});
        names.push_back("Champ " + std::to_string(names.size() + 1));
    }
    NamedStructure<CPDataStructure> structure(names, CPFieldTable{fields, 0});
    CPDataViewerStructureProvider provider(&structure);

    ASSERT_EQ(provider.CountColumns(), static_cast<std::int16_t>(std::size(cases)));
    for (std::int16_t position = 1; position <= provider.CountColumns(); ++position) {
        const Case& c = cases[position - 1];
        SCOPED_TRACE(Bytes(CPPString::FromFourCharCode(c.type)));
        // With no sort column, the position, the column number and the field key are all the same
        // number.
        EXPECT_EQ(provider.MapColumn(position), position);
        std::int16_t key = 0;
        EXPECT_TRUE(provider.GetColumnField(position, key));
        EXPECT_EQ(key, position);
        Str255 title;
        EXPECT_EQ(Bytes(provider.GetColumnTitle(position, title)), names[position - 1]);
        // The table leaves the title empty because it depends on the field's place, not on its
        // type, so it is filled into a copy.
        Shape expected = c.shape;
        expected.title = names[position - 1];
        EXPECT_EQ(DescriptionOf(provider, position), expected);
    }
}

TEST(StructureProvider, WithoutAStructureThereIsNoColumn) {
    CPDataViewerStructureProvider provider(nullptr, 12);
    EXPECT_EQ(provider.GetContext(), 12);
    EXPECT_EQ(provider.CountColumns(), 0);
    Str255 title;
    EXPECT_EQ(Bytes(provider.GetColumnTitle(1, title)), "");
    // The same default shape as the base gives, but with the answer false; the base answers true
    // for any such column.
    EXPECT_EQ(DescriptionOf(provider, 1), (Shape{0, 1, 40, 15, 255, "", 0, 0, false}));
}

// ---- A provider over a set ---------------------------------------------------------------------

// Records of two 16-bit numbers; a record named "Verrou" cannot be removed and shows in red. An
// add past `addsAllowed` runs `failure`.
class EntrySet : public testing_sets::EditableSet {
public:
    using EditableSet::EditableSet;
    // Goes by the current name and not by the ID, so renaming "Verrou" would make it removable and
    // take its colour away.
    bool CanRemoveRecord(std::int16_t id) override {
        Str255 name;
        return Bytes(GetName(id, name)) != "Verrou";
    }
    bool GetRecordColor(std::int16_t id, RGBColor& color) override {
        // Answering false means the record has no colour of its own, and the argument stays as the
        // caller left it.
        if (CanRemoveRecord(id))
            return false;
        color = RGBColor{0xFFFF, 0, 0};
        return true;
    }
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size, std::int32_t* position) override {
        // The counter moves only while a failure is set, and it is tested before it is lowered.
        // With addsAllowed at 1 the first add sees 1 and goes through, and the second sees 0 and
        // fails. Because the failures throw, the add after them is not reached.
        if (failure && addsAllowed-- <= 0)
            failure();
        EditableSet::Add(id, name, data, size, position);
    }

    int addsAllowed = 0;
    std::function<void()> failure;
};

// The name lives with the record in the set, so only the two numbers take space in the data:
// offset 0 and offset 2, two bytes each. AddEntry has to write the same layout.
constexpr CPFieldEntry kEntryFields[] = {
    CP_NAME_FIELD(),
    {FourCC("code"), cp_field_type::kShort, 0, 2, 2},
    {FourCC("qty "), cp_field_type::kShort, 2, 2, 2},
};

using EntryStructure = NamedStructure<CPResourceStructure>;

// Gives each test an empty set and a structure of three named fields over it, plus the scripted
// prompts. Subclasses reuse Records with sets and structures of their own.
class ResourceProviderTest : public testing::Test {
protected:
    std::int16_t AddEntry(const std::string& name, std::int16_t code, std::int16_t quantity) {
        const std::int16_t id = set.GetUniqueID();
        const std::int16_t data[2] = {code, quantity};
        CPPString text = P(name);
        // EntrySet's own Add takes five arguments and hides the inherited name, so the cast is
        // what makes the shorter call visible. The size 4 is the two 16-bit numbers.
        static_cast<CPResourceSet&>(set).Add(id, text, data, 4);
        return id;
    }

    // Every record as "name|code|quantity", in the set's order.
    std::vector<std::string> Records(CPResourceSet& of, CPDataStructure& structure) {
        std::vector<std::string> records;
        for (std::int32_t position = 1; position <= of.CountResources(); ++position) {
            std::int16_t id = of.GetIDAt(position, true);
            std::string record;
            // Reads exactly three fields, which fits every structure that the tests pass in; one
            // with more fields would be shown cut short.
            for (std::int16_t n = 1; n <= 3; ++n) {
                Str255 text;
                // The structure finds the record through a pointer to its ID, so id has to be a
                // 16-bit variable and not a temporary value.
                structure.GetFieldText(&id, n, text, false);
                record += (n > 1 ? "|" : "") + Bytes(text);
            }
            records.push_back(record);
        }
        return records;
    }

    // The set is built on the storage and the structure on the set, so this order has to stay:
    // members are built downwards and destroyed upwards.
    ScriptedPrompts prompts;
    CocoaResourceStorage storage{false};
    EntrySet set{&storage};
    EntryStructure structure{{"Nom", "Code", "Quantit\x8E"}, &set, CPFieldTable{kEntryFields, 0}};
};

TEST_F(ResourceProviderTest, ASetWithAUserOrderGetsTheSortColumnBeforeTheFirst) {
    testing_sets::OrderSet order(&storage);
    // An index with a user order is what makes the provider offer the extra column and let records
    // be moved.
    CPSortableResourceIndex index(&set, &order, 1001);
    AddEntry("Loyer", 1, 10);
    AddEntry("Essence", 2, 20);
    CPDataViewerResourceProvider provider(&set, &structure);

    EXPECT_TRUE(provider.HasSortColumn());
    ASSERT_EQ(provider.CountColumns(), 4);
    EXPECT_EQ(provider.MapColumn(3), 3);
    // Three fields and the sort column make four positions. The sort column is mapped last, to the
    // fixed number 1024, and its description then asks to stand before column 1.
    EXPECT_EQ(provider.MapColumn(4), 1024);
    std::int16_t key = -5;
    EXPECT_TRUE(provider.GetColumnField(1024, key));
    // No field lies behind the sort column: the call answers true but leaves the key alone, which
    // the odd starting value -5 makes visible.
    EXPECT_EQ(key, -5);
    Str255 title;
    EXPECT_EQ(Bytes(provider.GetColumnTitle(1024, title)), "Tri");
    EXPECT_EQ(DescriptionOf(provider, 1024), (Shape{1, 1, 40, 40, 40, "Tri", 0, 1, true}));
    EXPECT_EQ(DescriptionOf(provider, 2), (Shape{0, 1, 40, 15, 255, "Code", 1, 0, true}));

    EXPECT_EQ(provider.CountRecords(), 2);
    EXPECT_EQ(CellText(provider, 1, 1024), "001");
    EXPECT_EQ(CellText(provider, 2, 1024), "002");
    // Positions are padded to three digits and simply grow beyond that. The text comes from the
    // number alone, as the set holds two records and no record 1234.
    EXPECT_EQ(CellText(provider, 1234, 1024), "1234");
    EXPECT_EQ(CellText(provider, 2, 1), "Essence");
    EXPECT_EQ(CellText(provider, 2, 3), "20");
    EXPECT_TRUE(provider.CanMoveRecords());
    EXPECT_TRUE(provider.CanSortAlphabetically());

    // Loyer was first and Essence second; the move leaves Essence in front, and the ID and index
    // lookups have to agree with the new order.
    provider.MoveRecord(1, 0);
    EXPECT_EQ(CellText(provider, 1, 1), "Essence");
    EXPECT_EQ(provider.GetRecordIndex(provider.GetRecordID(1)), 1);
}

TEST_F(ResourceProviderTest, ASetWithoutAUserOrderGetsOnlyTheFieldColumns) {
    // Run once with no index and once with an index sorted by name. Neither carries an order made
    // by the user, so position 4 maps to itself instead of 1024, and 1024 has no title.
    const auto expectFieldColumns = [](CPResourceSet& of, CPDataStructure& described) {
        CPDataViewerResourceProvider provider(&of, &described);
        EXPECT_FALSE(provider.HasSortColumn());
        EXPECT_EQ(provider.CountColumns(), 3);
        EXPECT_EQ(provider.MapColumn(4), 4);
        Str255 title;
        EXPECT_EQ(Bytes(provider.GetColumnTitle(1024, title)), "");
        EXPECT_EQ(CellText(provider, 1, 2), "1");
    };
    AddEntry("Loyer", 1, 10);
    {
        // The braces end this trace before the second run, so that its failures are not also
        // labelled "no index".
        SCOPED_TRACE("no index");
        expectFieldColumns(set, structure);
    }
    SCOPED_TRACE("sorted by name");
    CPSortedResourceIndex sorted(&set);
    expectFieldColumns(set, structure);
}

// Each 'DATP' message as text: "4:2" (number and index), "10:1,2" (the two moved positions), "9".
class DatpRecorder : public CPListener {
public:
    // Listening starts here, so whatever the set did before the recorder was made is not recorded.
    explicit DatpRecorder(CPBroadcaster& provider) { provider.AddListener(this); }

    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != cp_datp_message::kKind)
            return;
        std::string text = std::to_string(number);
        // What the untyped parameter points to depends on the message number: one 32-bit position
        // for added, changed and removed, or two 16-bit positions for moved. Reading it with the
        // other type would give wrong numbers.
        if (number == cp_datp_message::kAdded || number == cp_datp_message::kChanged ||
            number == cp_datp_message::kRemoved) {
            text += ":" + std::to_string(*static_cast<const std::int32_t*>(parameter));
        } else if (number == cp_datp_message::kMoved) {
            const auto* moved = static_cast<const std::int16_t*>(parameter);
            text += ":" + std::to_string(moved[0]) + "," + std::to_string(moved[1]);
        } else if (parameter != nullptr) {
            // Marks a parameter where none is expected, so a bare number such as "9" also proves
            // that the pointer was null.
            text += ":?";
        }
        messages.push_back(text);
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping empties the list, so each check sees only the messages since the one before.
        taken.swap(messages);
        return taken;
    }

private:
    std::vector<std::string> messages;
};

using Messages = std::vector<std::string>;

TEST_F(ResourceProviderTest, TheSetsChangesComeOutAsDatpMessages) {
    testing_sets::OrderSet order(&storage);
    CPSortableResourceIndex index(&set, &order, 1001);
    // These three are added before the provider exists and leave no messages; the fourth below is
    // the first to be heard.
    const std::int16_t loyer = AddEntry("Loyer", 1, 10);
    const std::int16_t essence = AddEntry("Essence", 2, 20);
    const std::int16_t sante = AddEntry("Sant\x8E", 3, 30);
    CPDataViewerResourceProvider provider(&set, &structure);
    DatpRecorder recorder(provider);

    AddEntry("Banque", 4, 40);
    EXPECT_EQ(recorder.Take(), Messages{"4:4"});
    CPPString renamed = P("Carburant");
    set.SetName(essence, renamed);
    const std::int16_t data[2] = {7, 70};
    set.Set(loyer, data, 4);
    // Positions are sent, not IDs: the renamed record is second and the one with new data is
    // first, in the order of the calls.
    EXPECT_EQ(recorder.Take(), (Messages{"5:2", "5:1"}));
    set.RemoveResource(sante, 3);
    EXPECT_EQ(recorder.Take(), Messages{"7:3"});
    set.BeginIndexChanges();
    // Opening a group of index changes says nothing by itself. The move inside it is still sent at
    // once as "10:1,2", and closing the group adds "9".
    EXPECT_EQ(recorder.Take(), Messages{});
    set.MoveInIndex(1, 2);
    set.EndIndexChanges();
    EXPECT_EQ(recorder.Take(), (Messages{"10:1,2", "9"}));
    set.SortIndex();
    set.BeginChanges();
    set.EndChanges();
    set.BroadcastMessage(cp_rsrc_message::kKind, cp_rsrc_message::kAllChanged, nullptr);
    // One message for each of the four calls, in order: the sort gives 11, the begin 2, the end 3
    // and the all-changed broadcast 1.
    EXPECT_EQ(recorder.Take(), (Messages{"11", "2", "3", "1"}));

    // Only its own set counts.
    EntrySet other(&storage, FourCC("AUTR"));
    // Handed over directly with another set as the sender, since the provider has to compare the
    // broadcaster and not just the message kind.
    provider.ListenToMessage(other, cp_rsrc_message::kKind, cp_rsrc_message::kAllChanged, nullptr);
    EXPECT_EQ(recorder.Take(), Messages{});
}

TEST_F(ResourceProviderTest, RecordCommandsGoThroughTheSetAndAnswerFalseWhenItFails) {
    AddEntry("Loyer", 1, 10);
    AddEntry("Verrou", 2, 20);
    CPDataViewerResourceProvider provider(&set, &structure);
    EXPECT_TRUE(provider.CanNew());
    EXPECT_TRUE(provider.CanEdit());
    EXPECT_TRUE(provider.CanDelete());
    EXPECT_TRUE(provider.CanPaste());
    EXPECT_TRUE(provider.CanImport());
    // Unlike the other commands, moving needs an index with a user order, and this set has none.
    EXPECT_FALSE(provider.CanMoveRecords());

    // A record the set keeps is refused by name.
    prompts.ExpectAlert("Impossible de supprimer Verrou" + kNbsp + "!");
    // The alert is scripted before the call. The refusal answers false and leaves both records,
    // while Loyer at position 1 can go, which moves Verrou up to 1.
    EXPECT_FALSE(provider.DeleteRecord(2));
    EXPECT_EQ(provider.CountRecords(), 2);
    EXPECT_TRUE(provider.DeleteRecord(1));
    EXPECT_EQ(Records(set, structure), std::vector<std::string>{"Verrou|2|20"});

    set.defaultName = "Nouveau";
    const std::int32_t added = provider.NewRecord();
    ASSERT_EQ(added, 2);
    EXPECT_EQ(CellText(provider, added, 1), "Nouveau");
    EXPECT_TRUE(provider.EditRecord(1));
    EXPECT_TRUE(provider.DuplicateRecord(1));
    // Creating, editing and duplicating each open the editor once. The duplicate gets a name of
    // its own, "Verrou 1", before it is opened.
    EXPECT_EQ(set.edited, (std::vector<std::string>{"Nouveau", "Verrou", "Verrou 1"}));
    EXPECT_EQ(provider.CountRecords(), 3);
    prompts.ExpectText("Veuillez indiquer le nom" + kNbsp + ":", "Bail");
    // The given name is only a proposal shown in the prompt; the record takes the text that the
    // user enters, here "Bail".
    EXPECT_TRUE(provider.RenameRecord(1, P("Propos\x8E")));
    EXPECT_EQ(prompts.Shown().back().text, "Propos\xC3\xA9");
    EXPECT_EQ(CellText(provider, 1, 1), "Bail");

    // The editor fails, or the index names no record.
    set.fails = true;
    EXPECT_EQ(provider.NewRecord(), 0);
    EXPECT_FALSE(provider.EditRecord(1));
    EXPECT_FALSE(provider.DuplicateRecord(1));
    set.fails = false;
    // Positions run from 1 to 3 here, so 0 lies below and 99 above. All four commands answer false
    // for them, where the base provider answers true.
    for (const std::int32_t missing : {0, 99}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(provider.EditRecord(missing));
        EXPECT_FALSE(provider.DeleteRecord(missing));
        EXPECT_FALSE(provider.DuplicateRecord(missing));
        EXPECT_FALSE(provider.RenameRecord(missing, nullptr));
    }
    // None of the failed or refused commands above may have added or removed a record.
    EXPECT_EQ(provider.CountRecords(), 3);
}

TEST_F(ResourceProviderTest, ARowTakesTheRecordsOwnColour) {
    AddEntry("Loyer", 1, 10);
    AddEntry("Verrou", 2, 20);
    CPDataViewerResourceProvider provider(&set, &structure);
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 100, 100}, true);
    provider.PrepareRowDrawing(env, 1);
    // A record without a colour sets no fill at all, rather than setting a default one.
    EXPECT_TRUE(context.Named("SetFillColor").empty());
    provider.PrepareRowDrawing(env, 2);
    const auto fills = context.Named("SetFillColor");
    ASSERT_EQ(fills.size(), 1u);
    // Colour parts are divided by 65536, not by 65535, so full red comes out just under 1. The
    // last number is the opacity.
    EXPECT_EQ(fills[0].numbers, (std::vector<double>{65535 / 65536.0, 0, 0, 1}));
}

// ---- Copy, paste and reading ------------------------------------------------------------------

class RecordsTextTest : public ResourceProviderTest {
protected:
    void SetUp() override {
        platform::EnsureApplication();
        // The source reads the member at each call, so a test can press or release the option key
        // by assigning modifiers. It captures the fixture, which is why TearDown has to remove it
        // before the fixture goes away.
        platform::SetKeyModifierSource([this] { return modifiers; });
        AddEntry("Loyer", 1, 10);
        AddEntry("Essence", 2, 20);
        AddEntry("Verrou", 3, 30);
    }
    void TearDown() override { platform::SetKeyModifierSource(nullptr); }

    void Read(const std::string& text) {
        // The stream lives only for this call, so the records have to be in the set by the time
        // ReadRecords returns.
        CPHandleStream stream = testing_stream::Over(text);
        target.ReadRecords(stream, kProvidersText);
    }

    std::uint16_t modifiers = 0;
    // A separate storage and set for what is read, so that arriving records cannot be mistaken for
    // the three in the source.
    CocoaResourceStorage targetStorage{false};
    EntrySet targetSet{&targetStorage};
    EntryStructure targetStructure{{"Nom", "Code", "Quantit\x8E"}, &targetSet, CPFieldTable{kEntryFields, 0}};
    CPDataViewerResourceProvider target{&targetSet, &targetStructure};
};

TEST_F(RecordsTextTest, CopiedRecordsPasteIntoAnEmptySet) {
    CPDataViewerResourceProvider source(&set, &structure);
    CPRecordIndexes indexes;
    // Added out of order on purpose: the text follows the order of the indexes and not that of the
    // set.
    for (const unsigned int index : {3u, 1u, 2u})
        indexes.AddItem(index);
    CopyTextToClipboard(kProvidersText, "old", 3);
    source.Copy(indexes);
    Handle copied = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(kProvidersText, copied));
    // Fields are parted by tabs and every record ends with a carriage return. The old text is
    // gone, and a plain copy writes no line of names.
    EXPECT_EQ(testing_stream::Content(copied), "Verrou\t3\t30\rLoyer\t1\t10\rEssence\t2\t20\r");
    platform::DisposeHandle(copied);

    target.Paste();
    EXPECT_EQ(Records(targetSet, targetStructure),
              (std::vector<std::string>{"Verrou|3|30", "Loyer|1|10", "Essence|2|20"}));
}

TEST_F(RecordsTextTest, AFirstLineOfFieldNamesIsTakenAsTheLineOfNames) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> records;
    };
    // The first line is skipped when it holds the field names in order. A single match is not
    // enough, so a record that happens to be called "Nom" is kept. The last case also ends without
    // a carriage return, and its final line still counts.
    const Case cases[] = {
        {"names in order", "Nom\tCode\tQuantit\x8E\rLoyer\t1\t10\r", {"Loyer|1|10"}},
        {"a name among values", "Nom\t5\t6\rLoyer\t1\t10\r", {"Nom|5|6", "Loyer|1|10"}},
        {"no names", "Loyer\t1\t10\rEssence\t2\t20", {"Loyer|1|10", "Essence|2|20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target set is shared by the cases, so it is emptied by removing the first record
        // until none is left.
        while (targetSet.CountResources() > 0)
            targetSet.Remove(targetSet.GetIDAt(1, true));
        Read(c.text);
        EXPECT_EQ(Records(targetSet, targetStructure), c.records);
    }
}

TEST_F(RecordsTextTest, AFailedReadIsReportedAndKeepsTheRecordsAlreadyAdded) {
    struct Case {
        const char* what;
        std::function<void()> failure;
        std::optional<std::string> alert;
    };
    // The alert shows the code and the message if there is one, a general text in place of a
    // missing message, and only the general text for an exception that is not the framework's.
    // Code 0 stands for a failure already reported, so no alert is scripted.
    const Case cases[] = {
        {"a failure with its message",
         [] { throw CPException::FromCodeAndMessage(-34, P("Disque plein")); }, "Erreur : -34, Disque plein"},
        {"a bare code", [] { ThrowBareCode(-39); }, "Erreur : -39, Une erreur est intervenue" + kNbsp + "!"},
        {"anything else", [] { throw std::runtime_error("lost"); }, "Une erreur est intervenue" + kNbsp + "!"},
        {"a failure already reported", [] { ThrowBareCode(0); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (targetSet.CountResources() > 0)
            targetSet.Remove(targetSet.GetIDAt(1, true));
        // Set again for every case, because the one before has counted it down from 1 to -1.
        targetSet.addsAllowed = 1;
        targetSet.failure = c.failure;
        if (c.alert)
            prompts.ExpectAlert(*c.alert);
        Read("Loyer\t1\t10\rEssence\t2\t20\rVerrou\t3\t30\r");
        // Loyer was added before the failure and stays; the read stops at Essence, so Verrou does
        // not arrive either.
        EXPECT_EQ(Records(targetSet, targetStructure), std::vector<std::string>{"Loyer|1|10"});
    }
}

TEST_F(RecordsTextTest, AnotherColumnCountOrTheOptionKeyGoesThroughTheImportDialog) {
    // Cancelled: nothing is read.
    prompts.ExpectDialog(kImportDialog).PressEscape();
    // Two columns against three fields cannot be matched without the user, so the dialog opens
    // although no key is held.
    Read("Loyer\t1\rEssence\t2\r");
    EXPECT_EQ(targetSet.CountResources(), 0);
    modifiers = platform::key_modifier::kOption;
    prompts.ExpectDialog(kImportDialog).PressEscape();
    // Here the three columns do match the fields, so it is the option key alone that brings up the
    // dialog.
    Read("Loyer\t1\t10\r");
    EXPECT_EQ(targetSet.CountResources(), 0);
    modifiers = 0;

    // The user links the two columns to the first two fields and says the first line is a record.
    prompts.ExpectDialog(kImportDialog)
        .DoubleClickRow(kLinkList, 0)
        .DoubleClickRow(kLinkList, 1)
        .Click(kImportNamesLine)
        .Click(1);
    Read("Loyer\t1\rEssence\t2\r");
    // Both lines become records because the first was declared not to be names. No column is
    // linked to the third field, so the quantities are 0.
    EXPECT_EQ(Records(targetSet, targetStructure), (std::vector<std::string>{"Loyer|1|0", "Essence|2|0"}));
}

TEST_F(RecordsTextTest, ATextWithoutConstantColumnsOrWithoutRecordsImportsNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::string alert;
    };
    // The expected alerts are split after the accented letter because the next letter, e, is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"a shorter line", "Loyer\t1\rEssence\t2\t20\rSant\x8E\t3\r",
         "Nombre de colonnes du fichiers de donn\xC3\xA9" "es non constant" + kNbsp + "!"},
        {"a longer line", "Loyer\t1\t10\t100\rEssence\t2\t20\r",
         "Nombre de colonnes du fichiers de donn\xC3\xA9" "es non constant" + kNbsp + "!"},
        {"empty", "", "Aucune colonne de donn\xC3\xA9" "es dans le fichier \xC3\xA0 importer" + kNbsp + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script holds no click between the dialog and the alert: the text is found unusable
        // without any choice by the user. The column counts are 2, 3, 2 in the first case and 4, 3
        // in the second.
        prompts.ExpectDialog(kImportDialog).ExpectAlert(c.alert);
        Read(c.text);
        EXPECT_EQ(targetSet.CountResources(), 0);
    }
}

TEST_F(RecordsTextTest, WithTheOptionKeyTheCopyFormatChoosesTheColumns) {
    CPDataViewerResourceProvider source(&set, &structure);
    CPRecordIndexes indexes;
    indexes.AddItem(1u);
    indexes.AddItem(2u);
    modifiers = platform::key_modifier::kOption;
    CopyTextToClipboard(kProvidersText, "old", 3);

    // Used for both ways into the dialog. The choice to write a line of names is off and cannot be
    // turned on, which fits a copy that holds records only.
    const auto looksLikeTheCopyFormat = [](platform::DialogPort& panel) {
        Str255 text;
        panel.DialogPanel()->GetTitle(text);
        EXPECT_EQ(Bytes(text), "Format de copie");
        panel.GetDialogItemAtIndex(1)->GetTitle(text);
        EXPECT_EQ(Bytes(text), "Copier");
        EXPECT_FALSE(panel.GetDialogItemAtIndex(kExportNamesLine)->IsEnabled());
        EXPECT_EQ(panel.GetDialogItemAtIndex(kExportNamesLine)->GetValue(), 0);
    };
    prompts.ExpectDialog(kExportDialog).Look(looksLikeTheCopyFormat).PressEscape();
    source.Copy(indexes);
    Handle copied = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(kProvidersText, copied));
    // Cancelling must happen before the clipboard is emptied, so the older text is still there.
    EXPECT_EQ(testing_stream::Content(copied), "old");
    platform::DisposeHandle(copied);

    // "Code" given back: the names and quantities.
    prompts.ExpectDialog(kExportDialog).DoubleClickRow(kUsedList, 1).Click(1);
    source.Copy(indexes);
    ASSERT_TRUE(PasteTextFromClipboard(kProvidersText, copied));
    EXPECT_EQ(testing_stream::Content(copied), "Loyer\t10\rEssence\t20\r");
    platform::DisposeHandle(copied);

    // The same dialog for a caller's stream, whatever the keys; the clipboard stays.
    modifiers = 0;
    prompts.ExpectDialog(kExportDialog).Look(looksLikeTheCopyFormat).Click(1);
    CPHandleStream stream(true, true);
    source.CopyWithFormat(indexes, 0, stream);
    // All three columns are back: leaving out "Code" in the dialog before was not carried over to
    // this one.
    EXPECT_EQ(testing_stream::Content(stream), "Loyer\t1\t10\rEssence\t2\t20\r");
    ASSERT_TRUE(PasteTextFromClipboard(kProvidersText, copied));
    // The records went to the caller's stream, so the clipboard still holds the two columns of the
    // copy before.
    EXPECT_EQ(testing_stream::Content(copied), "Loyer\t10\rEssence\t20\r");
    platform::DisposeHandle(copied);
}

TEST_F(RecordsTextTest, ExportWritesTheFormatChosenInTheDialog) {
    CPDataViewerResourceProvider source(&set, &structure);
    CPRecordIndexes indexes;
    // Position 2 comes first, so Essence has to precede Loyer in the file.
    indexes.AddItem(2u);
    indexes.AddItem(1u);
    testing_files::TempFolder folder;
    struct Case {
        const char* what;
        int format;
        std::string written;
    };
    // Unlike a copy, an export starts with the line of names without being asked. The tab format
    // ends lines with a carriage return; CSV puts every value in quotes, numbers included, parts
    // them with semicolons and ends lines with a carriage return and line feed.
    const Case cases[] = {
        {"tab-separated", 1, "Nom\tCode\tQuantit\x8E\rEssence\t2\t20\rLoyer\t1\t10\r"},
        {"CSV", 2, "\"Nom\";\"Code\";\"Quantit\x8E\"\r\n\"Essence\";\"2\";\"20\"\r\n\"Loyer\";\"1\";\"10\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / (std::string(c.what) + ".txt");
        // The steps follow the user's path: choose the format, accept, then name the file in the
        // save panel.
        prompts.ExpectDialog(kExportDialog).ChooseEntry(kFormatPopUp, c.format).Click(1).ExpectSaveFile(path);
        source.ExportToFile(indexes);
        // Opened as binary so that the line ends are compared byte for byte on every platform.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.written);
    }
}

// ---- Fields holding line ends, tabs and quotes ------------------------------------------------------

// Payment terms: the name, the terms and a contact, all three texts.
struct Terms {
    // Two Pascal strings made of bytes alone, so there is no padding: the terms lie at 0 to 63 and
    // the contact at 64 to 95. With the length byte taken off, they hold up to 63 and 31
    // characters.
    unsigned char conditions[64];
    unsigned char contact[32];
};

// The offsets and sizes repeat the layout of Terms by hand, so a change to one needs the same
// change to the other.
constexpr CPFieldEntry kTermsFields[] = {
    CP_NAME_FIELD(),
    {FourCC("cond"), cp_field_type::kPString, 0, 64, 64},
    {FourCC("cont"), cp_field_type::kPString, 64, 32, 32},
};

using TermsStructure = NamedStructure<CPResourceStructure>;

// Uses its own pair of sets with records of 96 bytes, and takes only helpers such as Records from
// the base fixture.
class TermsTextTest : public ResourceProviderTest {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    void AddTerms(CPResourceSet& to, const std::string& name, const std::string& conditions,
                  const std::string& contact) {
        // Zeroed first, so the bytes behind each short text are defined when the whole record is
        // stored.
        Terms record{};
        P(conditions).CopyTo(record.conditions);
        P(contact).CopyTo(record.contact);
        CPPString text = P(name);
        to.Add(to.GetUniqueID(), text, &record, sizeof record);
    }

    CocoaResourceStorage termsStorage{false};
    CPResourceSet terms{&termsStorage, FourCC("COND"), sizeof(Terms)};
    TermsStructure termsStructure{{"Nom", "Conditions", "Contact"}, &terms, CPFieldTable{kTermsFields, 0}};
    CocoaResourceStorage targetStorage{false};
    CPResourceSet targetSet{&targetStorage, FourCC("COND"), sizeof(Terms)};
    TermsStructure targetStructure{{"Nom", "Conditions", "Contact"}, &targetSet, CPFieldTable{kTermsFields, 0}};
};

TEST_F(TermsTextTest, RecordsWithLineEndsTabsAndQuotesInEveryTextFieldPasteBackWhole) {
    // Between them the records place tabs, carriage returns, line feeds and quotes in each of the
    // three fields, next to one plain record with an empty contact.
    const std::vector<std::vector<std::string>> records = {
        {"Dupont\t\"fils\"", "30 jours\rfin de mois", "M. \"Jo\"\nbureau"},
        {"Durand\r\nSA", "\t", "\"\""},
        {"\"Martin\"", "comptant\n", "\r"},
        {"Simple", "net", ""},
    };
    std::vector<std::string> expected;
    for (const auto& record : records) {
        AddTerms(terms, record[0], record[1], record[2]);
        // Joined with the same bar as Records uses, so the lists compare directly.
        expected.push_back(record[0] + "|" + record[1] + "|" + record[2]);
    }
    CPDataViewerResourceProvider source(&terms, &termsStructure);
    CPRecordIndexes indexes;
    for (const unsigned int index : {1u, 2u, 3u, 4u})
        indexes.AddItem(index);
    source.Copy(indexes);
    Handle copied = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(kText, copied));
    // A value holding a tab, a line end or a quote is put in quotes and its own quotes are
    // doubled, so a text of two quotes becomes six. Plain values stay bare, and the empty contact
    // is written as nothing between the last tab and the carriage return.
    EXPECT_EQ(testing_stream::Content(copied),
              "\"Dupont\t\"\"fils\"\"\"\t\"30 jours\rfin de mois\"\t\"M. \"\"Jo\"\"\nbureau\"\r"
              "\"Durand\r\nSA\"\t\"\t\"\t\"\"\"\"\"\"\r"
              "\"\"\"Martin\"\"\"\t\"comptant\n\"\t\"\r\"\r"
              "Simple\tnet\t\r");
    platform::DisposeHandle(copied);

    CPDataViewerResourceProvider target(&targetSet, &targetStructure);
    target.Paste();
    // Equal lists show that the reader took tabs and line ends inside quotes as text; otherwise
    // "Durand" and "SA" would have landed in two records.
    EXPECT_EQ(Records(targetSet, targetStructure), expected);
}

}  // namespace

}  // namespace data_providers_test
