/*
 * Checks how table headers turn their source into numbered entries, and which messages they send
 * through the table when that source changes. The first tests use headers with a fixed number of
 * entries, the next ones headers over a resource set, and the last ones headers over the children
 * of one parent in a tree. Own entries come first, then Total, then Cumul, and NameOf reads any of
 * them in a comparable form. For changes, a set broadcasts a message, the header passes on a table
 * message if it concerns its entries, and a TableListener records the result.
 */
#include "framework/lists/CPTableHeader.h"

#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_tables;
using testing_pstring::Bytes;
using testing_pstring::P;
using Log = std::vector<std::string>;

// The name and style the header gives an entry, starting from "-" and style 0.
struct Named {
    std::string text;
    int style;
    // Lets EXPECT_EQ compare name and style together; the stream operator below makes a mismatch
    // readable.
    bool operator==(const Named&) const = default;
};

Named NameOf(CPTableHeader& header, std::int16_t entry) {
    // The text is filled beforehand, so an entry the header does not name comes back as "-" with
    // style 0, distinct from one named with an empty string.
    CPPString text = P("-");
    std::uint8_t style = 0;
    RGBColor color;
    header.GetEntryName(entry, text, style, color);
    return {Bytes(text), style};
}

std::ostream& operator<<(std::ostream& out, const Named& named) {
    return out << '"' << named.text << "\" style " << named.style;
}

TEST(TableHeaderEntries, TotalAndCumulFollowTheOwnEntriesInBold) {
    struct Case {
        bool total, cumul;
        std::int16_t count;
        std::vector<Named> names;  // entries 1 to count + 1
    };
    const Named own{"-", 0};
    const Named total{"Total", 1};
    const Named cumul{"Cumul", 1};
    // Each list has one name more than the count. The extra one lies past the end and must come
    // back untouched, like an own entry that this header leaves unnamed.
    const std::vector<Case> cases = {
        {false, false, 2, {own, own, own}},
        {true, true, 4, {own, own, total, cumul, own}},
        {false, true, 3, {own, own, cumul, own}},
        {true, false, 3, {own, own, total, own}},
    };
    for (const Case& c : cases) {
        CPTable table;
        // The second argument chooses the side, true for rows and false for columns; 2 is the
        // number of own entries.
        CountedHeader header(table, true, 2, c.total, c.cumul);
        EXPECT_EQ(header.CountEntries(), c.count);
        for (std::int16_t entry = 1; entry <= c.count + 1; ++entry)
            EXPECT_EQ(NameOf(header, entry), c.names[static_cast<std::size_t>(entry - 1)])
                << "entry " << entry << (c.total ? " with Total" : "") << (c.cumul ? " with Cumul" : "");
    }
}

TEST(TableHeaderEntries, HeadersRegisterWithTheirTable) {
    CPTable table;
    CountedHeader rows(table, true, 1);
    CountedHeader columns(table, false, 1);
    // Building a header is enough to attach it: the constructor registers it with the table on the
    // side it was given.
    EXPECT_EQ(table.GetRowHeader(), &rows);
    EXPECT_EQ(table.GetColumnHeader(), &columns);
    // Without records behind it, a header uses the entry number as the id, and does not check it
    // against its single entry.
    EXPECT_EQ(rows.GetEntryID(7), 7);
    EXPECT_EQ(rows.GetEntryIndex(7), 7);
    EXPECT_FALSE(rows.IsDividerEntry(1));
}

// Months as own entries, and a table whose value 2 has a title.
class MonthHeader : public CountedHeader {
public:
    using CountedHeader::CountedHeader;
    // Entry 3 alone gets a name. The others go to the base class, which names Total and leaves the
    // own entries as they were.
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override {
        if (entry == 3)
            P("Mars").CopyTo(text);
        else
            CountedHeader::GetEntryName(entry, text, style, color);
    }
};

class TitledTable : public CPTable {
public:
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) override {
        P(valueIndex == 2 ? title : "").CopyTo(text);
    }
    std::string title = "B";
};

TEST(TableHeaderEntries, TitlesJoinTheEntryNameAndTheValueTitle) {
    struct Case {
        std::int16_t entry, valueIndex;
        std::string title;
    };
    // Twelve months put Total at entry 13. An empty value title brings no parentheses, as in plain
    // "Mars", while an entry without a name still gets them, which leaves the leading blank in "
    // (B)".
    const std::vector<Case> cases = {
        {3, 2, "Mars (B)"},
        {3, 1, "Mars"},
        {13, 2, "Total (B)"},
        {2, 2, " (B)"},
    };
    for (const Case& c : cases) {
        TitledTable table;
        MonthHeader header(table, false, 12, true);
        // Starts as an empty Pascal string, because the header leaves an unnamed entry's text as
        // it finds it.
        Str255 text = {0};
        std::uint8_t style = 0;
        RGBColor color;
        header.GetEntryTitle(c.entry, c.valueIndex, text, style, color);
        EXPECT_EQ(Bytes(text), c.title) << c.entry << "/" << c.valueIndex;
    }

    // A "^1" in the value title stays as it is; the result stays within 255 characters.
    TitledTable table;
    MonthHeader header(table, false, 12);
    Str255 text;
    std::uint8_t style = 0;
    RGBColor color;
    table.title = "^1";
    header.GetEntryTitle(3, 2, text, style, color);
    EXPECT_EQ(Bytes(text), "Mars (^1)");
    // "Mars (" with 250 letters and ")" would take 6 + 250 + 1 = 257 characters, more than the
    // length byte can express, so the end is cut off at 255.
    table.title = std::string(250, 'x');
    header.GetEntryTitle(3, 2, text, style, color);
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(Bytes(text).substr(0, 9), "Mars (xxx");
}

TEST(TableHeaderEntries, BracketingNamesTheLineOfEachEntry) {
    struct Case {
        bool total, cumul;
        std::int16_t entry;
        std::string line;
    };
    // Three own entries.
    const std::vector<Case> cases = {
        {true, true, 3, "row 3"},  {true, true, 4, "Total"},  {true, true, 5, "Cumul"},
        {true, false, 4, "Total"}, {false, true, 4, "Cumul"}, {false, false, 4, "row 4"},
    };
    for (const Case& c : cases) {
        LoggingTable table;
        CountedHeader rows(table, true, 3, c.total, c.cumul);
        rows.BeginEntry(c.entry);
        rows.EndEntry(c.entry);
        // For Cumul a row header calls the pair named after the column total. The number of an
        // ordinary row is what follows "row " in the case.
        const Log expected = c.line == "Total"   ? Log{"PrepareRowTotal", "FinishRowTotal"}
                             : c.line == "Cumul" ? Log{"PrepareColumnTotal", "FinishColumnTotal"}
                                                 : Log{"PrepareRow " + c.line.substr(4), "FinishRow " + c.line.substr(4)};
        EXPECT_EQ(table.Take(), expected) << c.entry << (c.total ? " T" : "") << (c.cumul ? " C" : "");
    }
}

// Resource headers.

constexpr OSType kType = FourCC("CATE");

// A set that colours its records, as the currency set does.
class ColouredSet : public CPResourceSet {
public:
    explicit ColouredSet(CPResourceStorage* storage) : CPResourceSet(storage, kType, kVariableSize) {}
    // The record id is stored as the red component, so a test can tell whose colour it received.
    bool GetRecordColor(std::int16_t id, RGBColor& color) override {
        color = {static_cast<std::uint16_t>(id), 0, 0};
        return true;
    }
};

class ResourceHeaderWithUndefined : public CPResourceTableHeader {
public:
    using CPResourceTableHeader::CPResourceTableHeader;
    // Extra entries stand before the records and count as own entries. The number is a plain field
    // so that a test can turn them off.
    std::int32_t CountExtraEntries() override { return extra; }
    bool HasTotal() override { return true; }
    std::int32_t extra = 1;
};

void AddRecord(CPResourceSet& set, std::int16_t id, const std::string& name) {
    CPPString text = P(name);
    set.Add(id, text, nullptr, 0);
}

TEST(ResourceTableHeader, AnEmptySetWithAnExtraEntryHasTheUndefinedEntryAlone) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, CPResourceSet::kVariableSize);
    CPTable table;
    ResourceHeaderWithUndefined header(table, set, true);
    // The undefined entry counts as an own entry even with no records, and Total follows it, which
    // makes two entries.
    EXPECT_EQ(header.CountOwnEntries(), 1);
    EXPECT_EQ(header.CountEntries(), 2);
    // The literal is in two pieces because f is a hexadecimal digit: written together, it would be
    // read as part of the \x8E escape.
    EXPECT_EQ(NameOf(header, 1), (Named{"Non d\x8E" "fini", 0}));
    EXPECT_EQ(NameOf(header, 2), (Named{"Total", 1}));
    // Id 0 and entry 1 stand for each other while the undefined entry exists. Id 44 has no record
    // and gives entry 0.
    EXPECT_EQ(header.GetEntryIndex(0), 1);
    EXPECT_EQ(header.GetEntryID(1), 0);
    EXPECT_EQ(header.GetEntryIndex(44), 0) << "a missing id, without throwing";
}

TEST(ResourceTableHeader, RecordsAreTheEntriesInIndexOrderWithTheirColours) {
    CocoaResourceStorage storage(false);
    ColouredSet set(&storage);
    // With this index on the set, entries follow the names: record 9, Assurance, comes before
    // record 5, Loyer, although it was added later.
    CPSortedResourceIndex index(&set);
    AddRecord(set, 5, "Loyer");
    AddRecord(set, 9, "Assurance");
    CPTable table;
    ResourceHeaderWithUndefined header(table, set, false);
    // Without the extra entry, id 0 has no place of its own: Total reports it as its id, but
    // looking it up gives entry 0.
    header.extra = 0;
    EXPECT_EQ(header.CountEntries(), 3);
    EXPECT_EQ(NameOf(header, 1).text, "Assurance");
    EXPECT_EQ(NameOf(header, 2).text, "Loyer");
    EXPECT_EQ(NameOf(header, 3), (Named{"Total", 1}));
    EXPECT_EQ(NameOf(header, 0), (Named{"-", 0}));
    Str255 text;
    std::uint8_t style = 0;
    RGBColor color;
    header.GetEntryName(2, text, style, color);
    EXPECT_EQ(color.red, 5) << "the set's colour of record 5";
    EXPECT_EQ(header.GetEntryID(1), 9);
    EXPECT_EQ(header.GetEntryID(3), 0);
    EXPECT_EQ(header.GetEntryIndex(5), 2);
    EXPECT_EQ(header.GetEntryIndex(0), 0) << "no undefined entry";
}

// The 'TABL' message a set message leads to, or "" for none.
std::string TableMessageFor(CPTable& table, CPResourceSet& from, OSType kind, std::int32_t number) {
    // The listener exists only around one broadcast, so the log holds what that single message
    // caused.
    TableListener listener(table);
    std::int16_t parameter[2] = {1, 1};
    from.BroadcastMessage(kind, number, parameter);
    const Log messages = listener.Take();
    // A second message is marked in the result, so a header that refreshes twice does not pass for
    // one that refreshes once.
    return messages.empty() ? "" : messages.front() + (messages.size() > 1 ? " and more" : "");
}

TEST(ResourceTableHeader, SetChangesRefreshTheEntriesButNotBeforeARemoval) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, CPResourceSet::kVariableSize);
    CPResourceSet other(&storage, FourCC("AUTR"), CPResourceSet::kVariableSize);
    CPTable table;
    CPResourceTableHeader header(table, set, true);
    // The header now hears a second set too, and has to look at the sender to ignore its messages.
    other.AddListener(&header);
    for (std::int32_t number = 1; number <= 12; ++number) {
        // Number 7 is left out because the record is still in the set at that moment, and a
        // refresh would count it again.
        const bool refreshes = number == 3 || number == 4 || number == 5 || number == 6 || number == 8 ||
                               number == 11 || number == 12;
        EXPECT_EQ(TableMessageFor(table, set, cp_rsrc_message::kKind, number), refreshes ? "3 row" : "")
            << "'RSRC' " << number;
        EXPECT_EQ(TableMessageFor(table, other, cp_rsrc_message::kKind, number), "")
            << "another set's " << number;
    }
    // The number 4 would refresh under the resource kind; under another kind it must be ignored.
    EXPECT_EQ(TableMessageFor(table, set, FourCC("ARAY"), 4), "");

    // A real removal: 7 first, the record still there, then 8.
    AddRecord(set, 3, "A");
    TableListener listener(table);
    std::vector<std::int32_t> entriesSeen;
    // Counts the entries at the moment the message arrives. The expected 0 shows that the refresh
    // came after the record had gone, not merely that one came.
    listener.onMessage = [&] { entriesSeen.push_back(header.CountEntries()); };
    set.Remove(3);
    EXPECT_EQ(listener.Take(), (Log{"3 row"}));
    EXPECT_EQ(entriesSeen, (std::vector<std::int32_t>{0}));
}

// A walk that changes many records between the set's begin and end of changes: the table is
// filled once, at the outermost end; an end without a begin refreshes as before.
TEST(ResourceTableHeader, ChangesBetweenBeginAndEndRefreshTheEntriesOnceAtTheOutermostEnd) {
    using namespace cp_rsrc_message;
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, kType, CPResourceSet::kVariableSize);
    CPTable table;
    CPResourceTableHeader header(table, set, true);
    // Begins are nested: the first end closes the inner one and stays silent, and the second sends
    // the held refresh. The later end has no begin; it refreshes at once and must not upset the
    // nesting, which the last step proves by refreshing directly again.
    const struct {
        std::int32_t number;
        const char* message;
    } steps[] = {
        {kBeginChanges, ""}, {kWritten, ""},     {kBeginChanges, ""},     {kAdded, ""},         {kEndChanges, ""},
        {kRemoved, ""},      {kEndChanges, "3 row"}, {kWritten, "3 row"}, {kEndChanges, "3 row"}, {kWritten, "3 row"},
    };
    // The same header receives all the steps, so each expected message depends on the steps before
    // it.
    for (std::size_t step = 0; step < std::size(steps); ++step)
        EXPECT_EQ(TableMessageFor(table, set, kKind, steps[step].number), steps[step].message)
            << "step " << step + 1 << ": " << steps[step].number;
}

// Sub-resource headers over a tree of families holding categories.

class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    // Lets several records of this set bear the same name.
    bool WantsUniqueNames() override { return false; }
};

struct Family {
    std::int16_t kind = 0;
};

struct Tree {
    Tree() {
        // The tree is told which set holds its children before any of them is placed.
        families.SetSubItemSet(&categories);
        AddRecord(categories, 7, "C7");
        AddRecord(categories, 8, "C8");
        AddRecord(categories, 9, "C9");
        CPPString name = P("F");
        families.Add(1, name, Family{});
        // Children keep the order in which they are placed: 8 and then 7, which is neither id nor
        // name order. Record 9 is not moved and so stays under parent 0.
        families.MoveSubItem(8, 1);
        families.MoveSubItem(7, 1);
    }

    // The tree is built from the storage and the order set, so both are declared before it and
    // destroyed after it.
    CocoaResourceStorage storage{false};
    OrderSet order{&storage};
    CPResourceSet categories{&storage, FourCC("CATE"), CPResourceSet::kVariableSize};
    CPHierResourceSet_T<Family> families{&storage, FourCC("FCAT"), &order, 1021};
};

TEST(SubResourceTableHeader, EntriesAreTheChildrenOfTheParent) {
    Tree tree;
    CPTable table;
    CPSubResourceTableHeader header(table, tree.families, tree.categories, true);
    EXPECT_EQ(header.GetParentID(), 0);
    EXPECT_EQ(header.CountOwnEntries(), 1) << "parent 0: the unplaced children";
    EXPECT_EQ(NameOf(header, 1).text, "C9");

    // The same header can be pointed at another parent. Its entries become C8 and C7, and record
    // 9, which was entry 1 before, is no longer found.
    header.SetParentID(1);
    EXPECT_EQ(header.CountOwnEntries(), 2);
    EXPECT_EQ(NameOf(header, 1).text, "C8");
    EXPECT_EQ(NameOf(header, 2).text, "C7");
    EXPECT_EQ(header.GetEntryID(2), 7);
    EXPECT_EQ(header.GetEntryID(3), 0);
    EXPECT_EQ(header.GetEntryIndex(7), 2);
    EXPECT_EQ(header.GetEntryIndex(9), 0) << "a record of another parent";
    EXPECT_EQ(header.GetEntryIndex(44), 0) << "a record the set lacks";
}

TEST(SubResourceTableHeader, AParentTheSetLacksHasNoEntries) {
    Tree tree;
    CPTable table;
    CPSubResourceTableHeader header(table, tree.families, tree.categories, true);
    // An unknown parent is accepted without an error and leaves the header empty, so names stay
    // untouched and lookups give 0.
    header.SetParentID(99);
    EXPECT_EQ(header.CountOwnEntries(), 0);
    EXPECT_EQ(header.CountEntries(), 0);
    EXPECT_EQ(NameOf(header, 1), (Named{"-", 0}));
    EXPECT_EQ(header.GetEntryID(1), 0);
    EXPECT_EQ(header.GetEntryIndex(7), 0);
}

TEST(SubResourceTableHeader, ChildrenAddedRemovedOrMovedChangeTheHeader) {
    Tree tree;
    CPTable table;
    CPSubResourceTableHeader header(table, tree.families, tree.categories, false);
    // The header depends on both sets, the tree for the placing and the records for the names, so
    // the same numbers must have the same effect from either.
    for (CPResourceSet* set : {static_cast<CPResourceSet*>(&tree.families), &tree.categories}) {
        for (std::int32_t number = 1; number <= 12; ++number) {
            std::string expected;
            // These three numbers lead to a different table message from the other refreshing
            // ones. The side matters too: number 4 gives "2 column" here and "1 row" for the row
            // header below.
            if (number == 4 || number == 8 || number == 11)
                expected = "2 column";
            else if (number == 3 || number == 5 || number == 6 || number == 12)
                expected = "4 column";
            EXPECT_EQ(TableMessageFor(table, *set, cp_rsrc_message::kKind, number), expected)
                << "'RSRC' " << number << (set == &tree.categories ? " from the records" : " from the tree");
        }
    }

    // One set for both: a message arrives once.
    CPTable single;
    // The same set serves as tree and as records. Were the header attached to it twice, the result
    // would end in " and more".
    CPSubResourceTableHeader same(single, tree.families, tree.families, true);
    EXPECT_EQ(TableMessageFor(single, tree.families, cp_rsrc_message::kKind, 4), "1 row");

    // A real child added.
    header.SetParentID(1);
    // Created after the parent is set, so that nothing sent by that call can enter the log.
    TableListener listener(table);
    // The record is not moved under parent 1, yet its arrival in the set is enough for the header
    // to announce a change.
    AddRecord(tree.categories, 10, "C10");
    EXPECT_EQ(listener.Take(), (Log{"2 column"}));
}

}  // namespace
