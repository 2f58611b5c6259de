/*
 * Checks the three kinds of order an index can give a resource set: sorted by name, arranged by
 * the user, and a tree of records with children from a second set. An index attaches itself to its
 * set when constructed, and the set's queries and moves then go through it. User orders and trees
 * are read from a record of an order set on construction and stored again on closing, as a
 * big-endian count followed by eight-byte items. Positions count from 1. Many tests change the
 * storage directly, to see that the next query brings the order back into line.
 */
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPSubResourceSet.h"

#include "framework/storage/sets/CPResourceSet.h"
#include "tests/framework/storage/sets/SetsTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace cp_resource_index_test {

namespace {

using namespace testing_sets;

constexpr OSType kOrderType = FourCC("HIER");
constexpr std::uint32_t kVariable = CPResourceSet::kVariableSize;
using IDs = std::vector<std::int16_t>;

// The order set of a document: repeated names are fine there.
class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, kOrderType, kVariable) {}
    bool WantsUniqueNames() override { return false; }
};

// Adds a record with no data, since these tests look only at ids, names and places. When a
// position is passed, it receives the place the index gave the record.
void AddNamed(CPResourceSet& set, std::int16_t id, const std::string& name, std::int32_t* position = nullptr) {
    CPPString text = P(name);
    set.Add(id, text, nullptr, 0, position);
}

// One stored item takes eight bytes: level, id, then a four-byte value. Level 0 is a record of the
// set itself and level 1 a child from the other set; Item(1, 130, 100) is child 130 with value
// 100.
std::string Item(std::int16_t level, std::int16_t id, std::uint32_t value = 0) {
    return BE16(static_cast<std::uint16_t>(level)) + BE16(static_cast<std::uint16_t>(id)) + BE32(value);
}

// The raw items as "level:id:value".
std::vector<std::string> Items(const CPSortableResourceIndex& index) {
    // Reads the array directly and not through the set, so the marker and the unplaced children,
    // which the set's counts leave out, can be seen as well.
    std::vector<std::string> items;
    const auto& array = index.GetItems();
    for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
        CPHierResourceItem item{};
        array.GetItem(i, item);
        items.push_back(std::to_string(item.level) + ":" + std::to_string(item.id) + ":" + std::to_string(item.value));
    }
    return items;
}

// Sorted index.

TEST(SortedResourceIndex, OrdersByCaseSensitiveDecomposedNamesAndKeepsEqualNamesInArrivalOrder) {
    CocoaResourceStorage storage(false);
    OrderSet set(&storage);  // accepts repeated names
    CPSortedResourceIndex index(&set);
    std::int32_t position = 0;
    AddNamed(set, 1, "b");
    AddNamed(set, 2, "B");
    AddNamed(set, 3, "a");
    AddNamed(set, 4, "\x8E", &position);  // é
    EXPECT_EQ(position, 4);
    AddNamed(set, 5, "a", &position);
    EXPECT_EQ(position, 3) << "after the equal name already there";
    // Capitals come before small letters, which gives B, a, a, b, é. The two records named "a"
    // keep the order in which they were added, 3 before 5.
    EXPECT_EQ(IDsInOrder(set), (IDs{2, 3, 5, 1, 4}));

    // A full rebuild must agree with the places found by inserting one by one, equal names
    // included.
    index.Rebuild();
    EXPECT_EQ(IDsInOrder(set), (IDs{2, 3, 5, 1, 4}));
    EXPECT_EQ(set.IndexOf(1), 4);
}

// A renamed record keeps its old place even through CheckIndex, so the order may disagree with the
// names until Rebuild sorts it again.
TEST(SortedResourceIndex, RenameMovesNothingUntilARebuild) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, FourCC("CATE"), kVariable);
    CPSortedResourceIndex index(&set);
    AddNamed(set, 1, "a");
    AddNamed(set, 2, "m");
    CPPString z = P("z");
    set.SetName(1, z);
    set.CheckIndex();
    EXPECT_EQ(IDsInOrder(set), (IDs{1, 2}));
    index.Rebuild();
    EXPECT_EQ(IDsInOrder(set), (IDs{2, 1}));
}

TEST(SortedResourceIndex, RefusesMovesAndSignalsBadPositionsAndAbsentIds) {
    CocoaResourceStorage storage(false);
    CPResourceSet set(&storage, FourCC("CATE"), kVariable);
    CPSortedResourceIndex index(&set);
    AddNamed(set, 1, "a");
    RecordingListener listener(set);
    EXPECT_FALSE(set.CanMoveInIndex());
    EXPECT_FALSE(set.CanSortIndex());
    // Moving and sorting have no meaning in an order fixed by the names. Both calls are ignored
    // without an exception and without a broadcast.
    set.MoveInIndex(1, 1);
    set.SortIndex();
    EXPECT_TRUE(listener.Take().empty());
    try {
        set.GetIDAt(2, true);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 7);
    }
    EXPECT_EQ(BareCodeOf([&] { set.IndexOf(9); }), 1);
    // A record added behind the set's back is healed by the check.
    StoreBytes(storage, FourCC("CATE"), 2, "0", "");
    // The check notices that record 2 is missing from the order. Its name "0" sorts before "a", so
    // it goes in front and not at the end.
    set.CheckIndex();
    EXPECT_EQ(IDsInOrder(set), (IDs{2, 1}));
}

// User order.

class UserOrder : public ::testing::Test {
protected:
    void AddRecords(const char* first, const char* second, const char* third) {
        AddNamed(set, 128, first);
        AddNamed(set, 129, second);
        AddNamed(set, 130, third);
    }

    // The storage is declared first because both sets point to it; members are destroyed in
    // reverse, so it outlives them.
    EncodedStorage storage;  // big-endian, as the document files
    OrderSet order{&storage};
    CPResourceSet set{&storage, FourCC("CATE"), kVariable};
};

TEST_F(UserOrder, NewRecordsGoLastAndTheOrderIsStoredBigEndianAndReadBack) {
    {
        CPSortableResourceIndex index(&set, &order, 1001);
        std::int32_t position = 0;
        AddNamed(set, 128, "A");
        AddNamed(set, 129, "B");
        AddNamed(set, 130, "C", &position);
        EXPECT_EQ(position, 3);
        set.MoveInIndex(3, 1);
        EXPECT_EQ(IDsInOrder(set), (IDs{130, 128, 129}));
    }
    // Leaving the block destroys the index, which stores its order: a two-byte count and three
    // items, 26 bytes. No title was set, so the record gets the name "Ressources".
    EXPECT_EQ(StoredBytes(storage, kOrderType, 1001), BE16(3) + Item(0, 130) + Item(0, 128) + Item(0, 129));
    EXPECT_EQ(NameOf(order, 1001), "Ressources");

    CPSortableResourceIndex reloaded(&set, &order, 1001);
    EXPECT_EQ(IDsInOrder(set), (IDs{130, 128, 129}));
}

TEST_F(UserOrder, StoredOrderWithAFourByteCountIsReadAndHealedAgainstTheSet) {
    AddRecords("A", "B", "C");
    // 131 no longer exists; 130 is not listed yet.
    StoreBytes(storage, kOrderType, 1001, "Ressources", BE32(3) + Item(0, 129) + Item(0, 131) + Item(0, 128));
    CPSortableResourceIndex index(&set, &order, 1001);
    // The 28 stored bytes hold three whole items only if the count takes four of them. Of 129, 131
    // and 128 the missing 131 is dropped, and the unlisted 130 goes last.
    EXPECT_EQ(IDsInOrder(set), (IDs{129, 128, 130}));
}

TEST_F(UserOrder, UnreadableStoredOrderStartsFromTheStorageOrder) {
    AddNamed(set, 128, "A");
    AddNamed(set, 129, "B");
    // The first case has 5 bytes, which fit no whole item after a count of either width. The
    // second announces 40 items and holds 2. The expected order shows that those 2 are not used
    // either, or 129 would come first.
    const std::string cases[] = {
        BE16(1) + std::string(3, '\0'),         // a length that is no item array
        BE16(40) + Item(0, 129) + Item(0, 128),  // more items than bytes
    };
    for (const std::string& stored : cases) {
        StoreBytes(storage, kOrderType, 1001, "Ressources", stored);
        CPSortableResourceIndex index(&set, &order, 1001);
        EXPECT_EQ(IDsInOrder(set), (IDs{128, 129}));
    }
}

TEST_F(UserOrder, GetIDAtOutsideTheOrderGivesZeroWithoutThrowing) {
    CPSortableResourceIndex index(&set, &order, 1001);
    AddNamed(set, 128, "A");
    // Asked directly, the index answers 0 for a place before the first or past the last. Callers
    // have to test for 0 and cannot count on an exception.
    EXPECT_EQ(index.GetIDAt(0), 0);
    EXPECT_EQ(index.GetIDAt(2), 0);
    EXPECT_EQ(index.GetIDAt(1), 128);
}

// The walk checks the order against the storage at its start, and only for its own length: a
// record stored behind the set's back before it is listed, one stored after it is still found by
// the next GetIDAt.
TEST_F(UserOrder, AWalkOfTheOrderHealsItOnceAndEveryLaterQueryChecksAgain) {
    AddRecords("A", "B", "C");
    CPSortableResourceIndex index(&set, &order, 1001);
    // C goes first, which gives 130, 128, 129. This differs from the storage's order, so the
    // healed list below shows that the user's arrangement survived and 140 was only appended.
    index.Move(3, 1);
    StoreBytes(storage, FourCC("CATE"), 140, "D", "");
    EXPECT_EQ(set.GetIDsInOrder(), (IDs{130, 128, 129, 140}));
    EXPECT_EQ(set.GetIDsInOrder(), IDsInOrder(set));
    StoreBytes(storage, FourCC("CATE"), 141, "E", "");
    // Record 141 was stored after the walk had finished. Finding it at place 5 shows that the walk
    // did not switch off the check for later queries.
    EXPECT_EQ(index.GetIDAt(5), 141);
    // Without an index, the storage's order.
    CPResourceSet plain(&storage, FourCC("CATE"), kVariable);
    EXPECT_EQ(plain.GetIDsInOrder(), IDsInOrder(plain));
    EXPECT_EQ(plain.GetIDsInOrder().size(), 5u);
}

TEST_F(UserOrder, MovesBroadcastTheirPositionsAndSortingOrdersByName) {
    CPSortableResourceIndex index(&set, &order, 1001);
    AddRecords("c", "a", "b");
    RecordingListener listener(set);
    set.SetChanged(false);
    // The names are c, a, b, so sending the first to the end already gives a, b, c. The sort that
    // follows has nothing to change, which tests that it leaves a sorted order alone.
    set.MoveInIndex(1, 9);  // past the end: to the last place
    EXPECT_EQ(IDsInOrder(set), (IDs{129, 130, 128}));
    EXPECT_TRUE(set.CanSortIndex());
    set.SortIndex();
    EXPECT_EQ(IDsInOrder(set), (IDs{129, 130, 128}));
    set.MoveInIndex(3, 1);
    set.SortIndex();
    EXPECT_EQ(IDsInOrder(set), (IDs{129, 130, 128}));
    EXPECT_TRUE(set.IsInOrder());
    // The broadcast carries the places as requested, so the move to 9 is reported as 1,9 although
    // the set has only three records. The first sort is reported too, even though no record moved.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"11:1,9", "12", "11:3,1", "12"}));
    EXPECT_TRUE(set.IsChanged());
}

// Records whose names may repeat.
class NamesakesSet : public CPResourceSet {
public:
    explicit NamesakesSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("CATE"), kVariable) {}
    bool WantsUniqueNames() override { return false; }
};

// A sort, and a second one over what the first left, put the items where the array's own sort
// of them does, whatever their ids: equal names may trade places.
TEST_F(UserOrder, SortingGivesTheArraysOwnOrderAgainAndAgain) {
    // An empty sorted list means that equal names make no single order the right one. The third
    // case is then compared only with what the array's own sort gives.
    const struct {
        std::vector<std::pair<std::int16_t, std::string>> records;
        IDs sorted;
    } cases[] = {
        {{{128, "a"}, {129, "b"}, {130, "c"}}, {128, 129, 130}},
        {{{32767, "c"}, {32000, "b"}, {7, "a"}}, {7, 32000, 32767}},
        {{{130, "d"}, {1, "Bob"}, {129, "Bob"}, {2, "a"}, {3, "Bob"}}, {}},
    };
    for (const auto& c : cases) {
        EncodedStorage caseStorage;
        OrderSet caseOrder{&caseStorage};
        NamesakesSet caseSet{&caseStorage};
        CPSortableResourceIndex index(&caseSet, &caseOrder, 1001);
        for (const auto& [id, name] : c.records)
            AddNamed(caseSet, id, name);
        // The second pass starts from what the first left. Records with equal names could change
        // places there, so the expected order is worked out anew each time.
        for (int pass = 1; pass <= 2; ++pass) {
            CPArray_T<CPHierResourceItem> expected(5);
            // The copy is taken before the set sorts, so both sorts start from the same
            // arrangement. That matters for equal names, whose final places depend on where they
            // began.
            expected.AssignFrom(index.GetItems());
            expected.Sort(&index, [](const CPHierResourceItem& a, const CPHierResourceItem& b, std::uint32_t,
                                     void* context) {
                return static_cast<CPSortableResourceIndex*>(context)->CompareItems(a, b);
            });
            caseSet.SortIndex();
            IDs byArray;
            for (std::uint32_t i = 1; i <= expected.GetCount(); ++i) {
                CPHierResourceItem item{};
                expected.GetItem(i, item);
                byArray.push_back(item.id);
            }
            EXPECT_EQ(IDsInOrder(caseSet), byArray) << c.records.front().second << " pass " << pass;
            if (!c.sorted.empty()) {
                EXPECT_EQ(IDsInOrder(caseSet), c.sorted);
            }
        }
    }
}

TEST_F(UserOrder, RemovingThroughTheSetRemovesOnlyItsItem) {
    CPSortableResourceIndex index(&set, &order, 1001);
    AddRecords("A", "B", "C");
    RecordingListener listener(set);
    set.Remove(129);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"7:129", "8:2"}));
    EXPECT_EQ(IDsInOrder(set), (IDs{128, 130}));
}

// The index knows which records it lists without walking its order: what it knows follows a
// removal, a reload and a move.
TEST_F(UserOrder, AnInsertSeesTheOrderAsEveryChangeLeftIt) {
    CPSortableResourceIndex index(&set, &order, 1001);
    AddRecords("A", "B", "C");
    std::int32_t at = 0;
    // The result tells whether the record was already listed, and the position is filled in either
    // way. Here 129 is found at place 2 and nothing is added.
    EXPECT_TRUE(index.Insert(129, nullptr, 0, &at));
    EXPECT_EQ(at, 2);
    // This removes the item from the order only; the record stays in the set. Inserting it again
    // answers false and puts it last, which gives 128, 130, 129.
    index.Remove(129);
    EXPECT_FALSE(index.Insert(129, nullptr, 0, &at)) << "a removed record is listed anew";
    EXPECT_EQ(at, 3);
    index.Remove(128);
    index.Save();
    index.Load();
    // After the removal of 128 the stored order is 130, 129. The record itself still exists, so
    // loading appends it and the order becomes 130, 129, 128.
    EXPECT_EQ(IDsInOrder(set), (IDs{130, 129, 128}));
    EXPECT_TRUE(index.Insert(128, nullptr, 0, &at)) << "a record the reload listed again";
    EXPECT_EQ(at, 3);
    index.Move(3, 1);
    // The move gives 128, 130, 129. Position 1 shows that the insert looks up the current place
    // and not the one found before the move.
    EXPECT_TRUE(index.Insert(128, nullptr, 0, &at));
    EXPECT_EQ(at, 1);
    EXPECT_EQ(index.GetItems().GetCount(), 3u);
}

// A reload keeps the stored order's records that are there, drops the rest (a vanished record, the
// marker) and lists the set's other records after them, a repeated one included; the next insert
// sees what it dropped and added.
TEST_F(UserOrder, AReloadListsEveryRecordAndAnInsertSeesWhatItDroppedAndAdded) {
    AddRecords("A", "B", "C");
    // In the first case the marker, which has id 0, and the absent 131 are dropped, and 130 is
    // appended. In the second the repeated 128 stays listed twice, and the missing 130 still
    // follows.
    const struct {
        std::string stored;
        IDs order;
    } cases[] = {
        {BE16(4) + Item(0, 129) + Item(0, 0) + Item(0, 131) + Item(0, 128), {129, 128, 130}},
        {BE16(3) + Item(0, 128) + Item(0, 128) + Item(0, 129), {128, 128, 129, 130}},
        {BE16(3) + Item(0, 130) + Item(0, 129) + Item(0, 128), {130, 129, 128}},
    };
    for (const auto& c : cases) {
        StoreBytes(storage, kOrderType, 1001, "Ressources", c.stored);
        CPSortableResourceIndex index(&set, &order, 1001);
        IDs listed;
        for (std::uint32_t i = 1; i <= index.GetItems().GetCount(); ++i) {
            CPHierResourceItem item{};
            index.GetItems().GetItem(i, item);
            listed.push_back(item.id);
        }
        EXPECT_EQ(listed, c.order);
    }
    // Each index in the loop stored its own order when it was destroyed, so the first case's bytes
    // have to be written again before the inserts are tried.
    StoreBytes(storage, kOrderType, 1001, "Ressources", cases[0].stored);
    CPSortableResourceIndex index(&set, &order, 1001);
    std::int32_t at = 0;
    EXPECT_TRUE(index.Insert(130, nullptr, 0, &at)) << "the record the rebuild listed";
    EXPECT_EQ(at, 3);
    // The index takes an id without asking whether the set has such a record. 131 is listed as
    // new, at place 4, although no record stands behind it.
    EXPECT_FALSE(index.Insert(131, nullptr, 0, &at)) << "the vanished record is listed anew";
    EXPECT_EQ(at, 4) << "last: the marker went with the rebuild";
    EXPECT_EQ(index.GetItems().GetCount(), 4u);
}

// Tree.

// Two families and three categories; the tree over them once opened.
struct TreeSets {
    // Families and categories use overlapping ids on purpose: 128 and 129 occur in both. Only an
    // item's level tells them apart, so code that compares ids alone mixes up a record and a
    // child.
    TreeSets() {
        AddNamed(families, 128, "F1");
        AddNamed(families, 129, "F2");
        AddNamed(categories, 128, "C1");
        AddNamed(categories, 129, "C2");
        AddNamed(categories, 130, "C3");
    }

    // The index has to be attached to the families first, because SetSubItemSet then lists the
    // categories in it. Destroying the returned pointer closes the tree and stores it, so it must
    // go before the sets do.
    std::unique_ptr<CPHierarchicResourceIndex> Open() {
        auto index = std::make_unique<CPHierarchicResourceIndex>(&families, &order, 1021);
        families.SetSubItemSet(&categories);
        return index;
    }

    EncodedStorage storage;
    OrderSet order{&storage};
    CPResourceSet families{&storage, FourCC("FCAT"), kVariable};
    CPResourceSet categories{&storage, FourCC("CATE"), kVariable};
};

// The sets live in a struct of their own so that a test can also build a fresh group of them for
// each case.
class Tree : public ::testing::Test, protected TreeSets {};

TEST_F(Tree, AttachingTheSubItemSetListsItsRecordsUnplacedAfterTheMarker) {
    CPHierarchicResourceIndex index(&families, &order, 1021);
    EXPECT_EQ(Items(index), (std::vector<std::string>{"0:128:0", "0:129:0"}));
    EXPECT_TRUE(families.CanSortIndex());
    families.SetSubItemSet(&categories);
    EXPECT_FALSE(families.CanSortIndex());
    EXPECT_EQ(Items(index), (std::vector<std::string>{"0:128:0", "0:129:0", "0:0:0", "1:128:0", "1:129:0", "1:130:0"}));
    // Parent 0 stands for the children not placed under any record; they follow the marker, item
    // 0:0:0.
    EXPECT_EQ(families.CountSubItems(0), 3);
    EXPECT_EQ(families.CountItems(true), 2) << "the records, none with children; no marker";
    EXPECT_EQ(families.CountItems(false), 2);
    std::int16_t parent = 0;
    EXPECT_FALSE(families.GetSubItemParent(129, &parent));
    EXPECT_EQ(families.GetIDAt(2, true), 129);
    // Past the last record this tree throws code 1, where the sorted index throws 7 for a bad
    // position. The marker at raw place 3 is not given out as a record.
    EXPECT_EQ(BareCodeOf([&] { families.GetIDAt(3, true); }), 1);
    EXPECT_EQ(BareCodeOf([&] { families.CountSubItems(77); }), 1);
}

// A new record joins the records before the marker and its unplaced children; one already
// listed stays where it is.
TEST_F(Tree, ANewRecordGoesBeforeTheMarkerAndAListedOneIsNotListedTwice) {
    CPHierarchicResourceIndex index(&families, &order, 1021);
    families.SetSubItemSet(&categories);
    AddNamed(families, 131, "F3");
    EXPECT_EQ(Items(index),
              (std::vector<std::string>{"0:128:0", "0:129:0", "0:131:0", "0:0:0", "1:128:0", "1:129:0", "1:130:0"}));
    std::int32_t at = 0;
    // Id 129 is both a family and an unplaced category here. The insert finds the family at place
    // 2, and the count stays at 7.
    EXPECT_TRUE(index.Insert(129, nullptr, 0, &at));
    EXPECT_EQ(at, 2);
    EXPECT_EQ(index.GetItems().GetCount(), 7u);
}

// The marker's place follows the records removed before it.
TEST_F(Tree, ANewRecordGoesBeforeTheMarkerAfterARemoval) {
    CPHierarchicResourceIndex index(&families, &order, 1021);
    families.SetSubItemSet(&categories);
    AddNamed(families, 131, "F3");
    families.Remove(128);
    // Removing 128 moves the marker from place 4 to place 3. An index still holding the old place
    // would put the new record after the marker, among the unplaced children.
    AddNamed(families, 132, "F4");
    EXPECT_EQ(Items(index),
              (std::vector<std::string>{"0:129:0", "0:131:0", "0:132:0", "0:0:0", "1:128:0", "1:129:0", "1:130:0"}));
}

// A tree set with a title of its own, which it gives its stored tree by closing it first.
class TitledTree : public CPHierarchicResourceSet {
public:
    TitledTree(CPResourceStorage* storage, CPResourceSet* order)
        : CPHierarchicResourceSet(storage, FourCC("FCAT"), order, 1021, CPResourceSet::kVariableSize) {}
    // The close has to happen in this destructor. Once it has finished, a virtual call made from
    // the base class destructor no longer reaches this GetTypeName, and the tree would be stored
    // under the default name.
    ~TitledTree() override { CloseIndexQuietly(); }
    StringPtr GetTypeName(StringPtr name) override {
        P("Familles").CopyTo(name);
        return name;
    }
};

TEST_F(Tree, ASetClosingItsTreeItselfNamesTheStoredTreeWithItsTitle) {
    { TitledTree titled(&storage, &order); }
    EXPECT_EQ(NameOf(order, 1021), "Familles");
    { CPHierarchicResourceSet plain(&storage, FourCC("FCAT"), &order, 1021, CPResourceSet::kVariableSize); }
    EXPECT_EQ(NameOf(order, 1021), "Ressources") << "a set that does not keeps the framework's name";
}

// At the end of a document the order is stored as its close stores it, once: that close then
// stores nothing more, unless the store failed. A save during the session keeps its own form.
TEST_F(Tree, TheClosingOrderIsStoredAheadOnceAndAFailedStoreIsTriedAgainAtTheClose) {
    // The session form keeps all six items with the marker and the unplaced children, 50 bytes.
    // The closing form keeps only the two records, 18 bytes, since loading lists the rest again.
    const std::string session = BE16(6) + Item(0, 128) + Item(0, 129) + Item(0, 0) + Item(1, 128) + Item(1, 129) +
                                Item(1, 130);
    const std::string closing = BE16(2) + Item(0, 128) + Item(0, 129);
    {
        TitledTree titled(&storage, &order);
        titled.SetSubItemSet(&categories);
        titled.SaveIndex();
        EXPECT_EQ(StoredBytes(storage, kOrderType, 1021), session);
        EXPECT_EQ(NameOf(order, 1021), "Ressources");
        titled.SaveClosingIndex();
        EXPECT_EQ(StoredBytes(storage, kOrderType, 1021), closing);
        EXPECT_EQ(NameOf(order, 1021), "Familles");
        // Overwrites the stored order with a recognisable record while the tree is still open. If
        // the close stored the order a second time, this name would be gone.
        order.StoreRecord(1021, P("Seen"), "x", 1);
    }
    EXPECT_EQ(NameOf(order, 1021), "Seen") << "the close stored the order again";

    RefusingStorage refusing(&storage);
    OrderSet refusingOrder(&refusing);
    // The earlier record is removed first, so a 1021 found later can only come from the second
    // attempt.
    refusingOrder.Remove(1021);
    {
        TitledTree titled(&storage, &refusingOrder);
        titled.SetSubItemSet(&categories);
        refusing.armed = true;
        // The failed store throws to the caller, and the order has to remain marked as not yet
        // stored. Once the storage accepts records again, the end of the block stores it under its
        // title.
        EXPECT_THROW(titled.SaveClosingIndex(), CPException);
        EXPECT_FALSE(refusingOrder.Exists(1021));
        refusing.armed = false;
    }
    EXPECT_EQ(StoredBytes(storage, kOrderType, 1021), closing) << "the close tries the store again";
    EXPECT_EQ(NameOf(refusingOrder, 1021), "Familles");
}

TEST_F(Tree, ReparentingMakesTheChildTheParentsLastChild) {
    auto index = Open();
    RecordingListener listener(families);
    EXPECT_TRUE(families.MoveSubItem(129, 128));  // C2 under F1
    // The broadcast gives raw places: C2 moves from 5, among the unplaced children, to 2, right
    // behind F1.
    EXPECT_EQ(listener.Take(), std::vector<std::string>{"11:5,2"});
    EXPECT_TRUE(families.MoveSubItem(130, 128));  // C3 after it
    EXPECT_EQ(Items(*index),
              (std::vector<std::string>{"0:128:0", "1:129:0", "1:130:0", "0:129:0", "0:0:0", "1:128:0"}));

    std::int16_t parent = 0;
    std::int32_t n = 0;
    EXPECT_TRUE(families.GetSubItemParent(130, &parent));
    EXPECT_EQ(parent, 128);
    EXPECT_TRUE(families.GetSubItemIndex(130, &n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(families.GetSubItemAt(128, 1), 129);
    EXPECT_EQ(BareCodeOf([&] { families.GetSubItemAt(128, 3); }), 1) << "the next record comes first";
    EXPECT_TRUE(families.FindSubItem(128, 130, &n));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(families.FindSubItem(129, 130, &n));
    // The two queries count differently. F2 is the fourth raw item because F1 has two children in
    // front of it, but only the second record.
    EXPECT_EQ(families.IndexOfItem(129, true), 4);
    EXPECT_EQ(families.IndexOf(129), 2);
    bool isChild = false;
    EXPECT_EQ(families.GetItemAt(3, true, &isChild), 130);
    EXPECT_TRUE(isChild);
    // The count is two records and their two placed children. The marker and the unplaced C1 are
    // left out, so places 1 to 4 are the only valid ones.
    EXPECT_EQ(families.CountItems(true), 4);
    EXPECT_EQ(families.GetItemAt(4, true, &isChild), 129);
    EXPECT_FALSE(isChild);
    EXPECT_EQ(BareCodeOf([&] { families.GetItemAt(5, true, &isChild); }), 1) << "the marker is no item";

    // Under the parent it already has, the child only becomes the last one.
    EXPECT_TRUE(families.MoveSubItem(129, 128));
    EXPECT_EQ(families.GetSubItemAt(128, 2), 129);
    EXPECT_EQ(families.CountSubItems(129), 0);
    // Parent 0: unplaced again, after the others.
    EXPECT_TRUE(families.MoveSubItem(130, 0));
    EXPECT_EQ(Items(*index),
              (std::vector<std::string>{"0:128:0", "1:129:0", "0:129:0", "0:0:0", "1:128:0", "1:130:0"}));
    // An unknown parent or an unknown child gives false and not an exception.
    EXPECT_FALSE(families.MoveSubItem(130, 77));
    EXPECT_FALSE(families.MoveSubItem(999, 128));
}

TEST_F(Tree, MovesKeepChildrenBehindARecordAndRecordsBeforeTheMarker) {
    auto index = Open();
    families.MoveSubItem(129, 128);
    const std::vector<std::string> before = Items(*index);
    families.MoveInIndex(2, 1);  // a child first
    // The raw order is F1, C2, F2, marker, C1, C3. Moving C2 to the front would leave a child with
    // no record before it, so nothing changes.
    EXPECT_EQ(Items(*index), before);
    families.MoveInIndex(4, 2);  // the marker
    EXPECT_EQ(Items(*index), before);
    families.MoveInIndex(1, 6);  // a record past the marker
    EXPECT_EQ(Items(*index),
              (std::vector<std::string>{"1:129:0", "0:129:0", "0:128:0", "0:0:0", "1:128:0", "1:130:0"}))
        << "the record moves alone and stops before the marker";
}

TEST_F(Tree, StoredTreeKeepsNeitherMarkerNorUnplacedChildrenAndReloadMakesThemAgain) {
    {
        auto index = Open();
        families.MoveSubItem(130, 129);  // C3 under F2
        families.CheckIndex();
        index->Rebuild();
        // The rebuild writes the value 100 into the placed child's item and leaves the unplaced
        // children at 0; moving a child under a record does not do this by itself.
        EXPECT_EQ(Items(*index),
                  (std::vector<std::string>{"0:128:0", "0:129:0", "1:130:100", "0:0:0", "1:128:0", "1:129:0"}));
    }
    // Three of the six items are stored. The marker and the children behind it carry nothing that
    // loading could not work out from the two sets.
    EXPECT_EQ(StoredBytes(storage, kOrderType, 1021), BE16(3) + Item(0, 128) + Item(0, 129) + Item(1, 130, 100));
    EXPECT_EQ(NameOf(order, 1021), "Ressources");

    auto reloaded = Open();
    EXPECT_EQ(Items(*reloaded),
              (std::vector<std::string>{"0:128:0", "0:129:0", "1:130:100", "0:0:0", "1:128:0", "1:129:0"}));
}

TEST_F(Tree, ChildrenOfAVanishedOrRemovedFirstRecordComeBackUnplaced) {
    auto index = Open();
    families.MoveSubItem(128, 128);  // C1 under F1
    families.MoveSubItem(129, 129);  // C2 under F2
    families.Remove(128);
    // C1 loses its parent and goes to the very end, behind C3. The rebuild below puts the unplaced
    // children back in the storage's order, C1 before C3.
    EXPECT_EQ(Items(*index), (std::vector<std::string>{"0:129:0", "1:129:0", "0:0:0", "1:130:0", "1:128:0"}));
    // Starts as true so that the check below proves the call wrote false.
    bool isChild = true;
    EXPECT_EQ(families.GetItemAt(1, true, &isChild), 129);
    EXPECT_FALSE(isChild) << "a record opens the tree";
    families.SetSubItemSet(&categories);  // rebuilds
    EXPECT_EQ(Items(*index), (std::vector<std::string>{"0:129:0", "1:129:100", "0:0:0", "1:128:0", "1:130:0"}));

    // F2 leaves the storage behind the set's back: the next query heals the tree.
    storage.RemoveResource(storage.RegisterType(FourCC("FCAT")), 129);
    EXPECT_EQ(families.CountSubItems(0), 3);
    // With no family left, only the marker and the children remain, and C2 is unplaced again with
    // its value back at 0.
    EXPECT_EQ(Items(*index), (std::vector<std::string>{"0:0:0", "1:128:0", "1:129:0", "1:130:0"}));
}

TEST_F(Tree, ARemovedRecordsChildrenBecomeUnplacedWhereverItStood) {
    struct Case {
        const char* what;
        std::int16_t removed;
        std::vector<std::string> items;
        std::int32_t rows;
    };
    const Case cases[] = {
        {"the first record", 128, {"0:129:0", "1:130:0", "0:0:0", "1:128:0", "1:129:0"}, 2},
        {"the last record", 129, {"0:128:0", "1:128:0", "1:129:0", "0:0:0", "1:130:0"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeSets fresh;
        auto index = fresh.Open();
        fresh.families.MoveSubItem(128, 128);  // C1 and C2 under F1, C3 under F2
        fresh.families.MoveSubItem(129, 128);
        fresh.families.MoveSubItem(130, 129);
        fresh.families.Remove(c.removed);
        EXPECT_EQ(Items(*index), c.items);
        std::int16_t parent = 0;
        // A child belongs to the record before it in the list. Removing F2 without moving C3 would
        // silently hand it to F1, which the second case rules out.
        EXPECT_FALSE(fresh.families.GetSubItemParent(c.removed == 128 ? 129 : 130, &parent))
            << "no child falls under the record before";
        EXPECT_EQ(fresh.families.CountItems(true), c.rows);
        fresh.families.CheckIndex();
        // A check after the removal must change nothing, so the removal itself has to leave a
        // complete tree.
        EXPECT_EQ(Items(*index), c.items) << "nothing left for a rebuild to mend";
    }
}

TEST_F(Tree, EveryCutOfAStoredTreeStillListsEveryRecordAndChild) {
    const std::string stored = BE16(4) + Item(0, 129) + Item(1, 130, 100) + Item(0, 128) + Item(1, 128, 100);
    // The stored tree has 34 bytes, so 35 lengths are tried, from an empty record to the whole
    // one, including cuts in the middle of the count or of an item.
    for (std::size_t length = 0; length <= stored.size(); ++length) {
        StoreBytes(storage, kOrderType, 1021, "Ressources", stored.substr(0, length));
        auto index = Open();
        EXPECT_EQ(families.CountItems(false), 2);
        // Each record and child must be counted exactly once. The whole tree gives 4 placed items
        // and the unplaced C2; with only the count left, it is 2 records and 3 unplaced children.
        // Both make 5.
        EXPECT_EQ(families.CountItems(true) + families.CountSubItems(0), 2 + 3) << "placed or not";
        index->Close();
    }
}

}  // namespace
}  // namespace cp_resource_index_test
