/*
 * Exercises filtered views of a resource set first, then sets whose order is sorted or stored,
 * then sets whose records carry an array of items. In the sub-set cases a change goes to the
 * parent, the sub-set reduces it to what concerns its own records, and a RecordingListener
 * collects the resulting messages as text such as "4:id" or "8:position". Take hands over the
 * messages gathered since the previous Take, so each expectation covers just the steps since then.
 * Sub-sets build their list lazily, so whether a case asks the sub-set something before changing
 * the parent is part of what it tests. The later cases compare stored bytes directly, which pins
 * the storage format as well as the results read back.
 */
#include "framework/storage/sets/CPSubResourceSet.h"

#include "tests/framework/storage/sets/SetsTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace cp_sub_resource_set_test {

namespace {

using namespace testing_sets;

constexpr OSType kType = FourCC("LOYR");
using IDs = std::vector<std::int16_t>;
using Messages = std::vector<std::string>;

// Holds the records in which the ordered sets below keep their sequence. It is created before the
// set that uses it and outlives it, because the order is written out when that set goes away.
class OrderSet : public CPResourceSet {
public:
    explicit OrderSet(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("HIER"), kVariableSize) {}
    bool WantsUniqueNames() override { return false; }
};

// The records of kind 1, seen through the untyped and the typed family.
class KindOne : public CPSubResourceSet {
public:
    using CPSubResourceSet::CPSubResourceSet;
    // The untyped family hands over bytes and a size, so a Loyer has to be formed from them before
    // its kind can be read.
    bool Filter(ConstStringPtr, const void* data, std::uint32_t size) override {
        return cp_set_detail::RecordFrom<Loyer>(data, size).kind == 1;
    }
};

class TypedKindOne : public CPSubResourceSet_T<Loyer> {
public:
    using CPSubResourceSet_T<Loyer>::CPSubResourceSet_T;
    bool Filter(ConstStringPtr, const Loyer& record) override {
        // Two ways to fail: the switch makes the filter throw whatever the record, while kind 99
        // makes one particular record throw.
        if (failing || record.kind == 99)
            throw std::runtime_error("filter");
        return record.kind == 1;
    }
    // Public so that a test can let one rebuild fail and then let the same sub-set work again.
    bool failing = false;
};

std::string Text(std::int16_t id) {
    return std::to_string(id);
}

// A parent sorted by name over a big-endian storage, so that the filter sees converted records.
class SubSet : public ::testing::Test {
protected:
    // Returns the id the parent gave out, which the expectations are written with. The place in
    // the parent follows from the name, not from the order of the calls.
    std::int16_t Add(const std::string& name, std::int16_t kind) {
        const std::int16_t id = parent.GetUniqueID();
        CPPString text = P(name);
        parent.Add(id, text, MakeLoyer(kind, 0));
        return id;
    }
    // Replaces the record but keeps id and name, so its place in the parent stays the same and
    // only the kind decides whether it enters or leaves a sub-set.
    void Write(std::int16_t id, std::int16_t kind) { parent.Set(id, MakeLoyer(kind, 1)); }

    // Declared before the parent, which takes its address: members are constructed in this order
    // and destroyed in reverse.
    EncodedStorage storage;
    CPSortedResourceSet_T<Loyer> parent{&storage, kType, LoyerConverter()};
};

// Constructing a sub-set does not run through the parent; the first question does. A result
// without records still counts as built.
TEST_F(SubSet, OfAnEmptyParentHoldsNothingAndIsBuilt) {
    TypedKindOne sub(&parent);
    EXPECT_FALSE(sub.GetList().IsBuilt());
    EXPECT_EQ(sub.CountResources(), 0);
    EXPECT_TRUE(sub.GetList().IsBuilt());
}

TEST_F(SubSet, WritesThatBringARecordInOrTakeItOutSendFourAndEight) {
    const std::int16_t a = Add("a", 1);
    const std::int16_t b = Add("b", 2);
    const std::int16_t c = Add("c", 1);
    TypedKindOne sub(&parent);
    EXPECT_EQ(IDsInOrder(sub), (IDs{a, c}));
    RecordingListener listener(sub);

    // The held list starts as a, c. b enters (4), a leaves from position 1 (8:1), c is held before
    // and after (5), then b leaves from position 1 again and comes back.
    Write(b, 1);
    Write(a, 2);
    Write(c, 1);
    // Again, without any question to the sub-set in between.
    Write(b, 2);
    Write(b, 1);
    EXPECT_EQ(listener.Take(), (Messages{"4:" + Text(b), "8:1", "5:" + Text(c), "8:1", "4:" + Text(b)}));
    EXPECT_EQ(IDsInOrder(sub), (IDs{b, c}));

    // A rename of a held record arrives as 6 with its id. The write to a changes kind 2 to 3,
    // neither of which is held, so it sends nothing.
    CPPString name = P("d");
    parent.SetName(c, name);
    Write(a, 3);
    EXPECT_EQ(listener.Take(), (Messages{"6:" + Text(c)}));
}

TEST_F(SubSet, RecordsWrittenInTakeTheirPlaceInTheParentsOrderAndLeaveByIt) {
    const std::int16_t a = Add("a", 2);
    const std::int16_t b = Add("b", 2);
    const std::int16_t c = Add("c", 1);
    const std::int16_t d = Add("d", 2);
    const std::int16_t e = Add("e", 2);
    TypedKindOne sub(&parent);
    EXPECT_EQ(IDsInOrder(sub), (IDs{c}));
    // Last, first, between two, before the first.
    for (const std::int16_t id : {e, b, d, a})
        Write(id, 1);
    // Appending each newcomer would give c, e, b, d, a. The sub-set has to insert by the parent's
    // order instead.
    EXPECT_EQ(IDsInOrder(sub), (IDs{a, b, c, d, e}));
    RecordingListener listener(sub);
    // A removal finds the record by its place in the parent.
    parent.Remove(d);
    parent.Remove(a);
    // All five records are held here, so positions agree with the parent's: d is fourth, and a is
    // first.
    EXPECT_EQ(listener.Take(), (Messages{"8:4", "8:1"}));
    EXPECT_EQ(IDsInOrder(sub), (IDs{b, c, e}));
}

TEST_F(SubSet, WritesSendFourAndEightAlsoWhenTheListWasNotBuilt) {
    const std::int16_t a = Add("a", 1);
    const std::int16_t b = Add("b", 2);
    const std::int16_t c = Add("c", 1);
    // A way to bring a sub-set into the state where its list is not built. Both ways must lead to
    // the same messages.
    struct Unbuilt {
        const char* how;
        std::function<void(TypedKindOne&)> make;
    };
    const Unbuilt unbuilt[] = {
        {"never asked", [](TypedKindOne&) {}},
        {"after a rebuild that failed",
         [this](TypedKindOne& sub) {
             // Builds the list first, so that the end of the changes below has something to
             // rebuild. The filter's exception stays inside EndChanges and shows only in the list
             // being unbuilt.
             sub.CountResources();
             sub.failing = true;
             parent.BeginChanges();
             parent.EndChanges();
             sub.failing = false;
         }},
    };
    struct Change {
        std::int16_t id;
        std::int16_t kind;
        std::string message;
    };
    // With a and c held, b comes in, or c goes out from position 2. That position can only be told
    // from the records as they were before the write.
    const Change writes[] = {{b, 1, "4:" + Text(b)}, {c, 2, "8:2"}};
    for (const Unbuilt& u : unbuilt) {
        for (const Change& w : writes) {
            SCOPED_TRACE(std::string(u.how) + ", " + w.message);
            // The parent is shared by all rounds, so the kinds changed by the previous round are
            // put back before the next sub-set is made.
            Write(a, 1);
            Write(b, 2);
            Write(c, 1);
            TypedKindOne sub(&parent);
            u.make(sub);
            // Without this check a list that had been built after all would let the case pass
            // without testing anything.
            ASSERT_FALSE(sub.GetList().IsBuilt());
            RecordingListener listener(sub);
            Write(w.id, w.kind);
            EXPECT_EQ(listener.Take(), Messages{w.message});
        }
    }
}

// With broadcasting off the sub-set hears nothing of the change. It must not matter, since an
// unbuilt list is made from the parent as it stands at the first message that does arrive.
TEST_F(SubSet, AListNotBuiltSeesWhatTheParentChangedWithoutAMessage) {
    struct Records {
        std::int16_t a, b, d;
    };
    const struct {
        const char* change;
        // Makes the change; the records of kind 1 after it.
        std::function<IDs(const Records&)> make;
    } cases[] = {
        {"a record added", [this](const Records& r) { return IDs{r.a, Add("c", 1), r.d}; }},
        {"a record removed", [this](const Records& r) { parent.Remove(r.d); return IDs{r.a}; }},
        {"a record written", [this](const Records& r) { Write(r.b, 1); return IDs{r.a, r.b, r.d}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Empties the parent left by the previous case. Taking position 1 each time works because
        // the rest move up.
        while (parent.CountResources() > 0)
            parent.Remove(parent.GetIDAt(1, true));
        // The names leave a gap, so the "c" added by the first case falls between b and d instead
        // of at the end. Braces evaluate these calls from left to right.
        const Records r{Add("a", 1), Add("b", 2), Add("d", 1)};
        TypedKindOne sub(&parent);
        ASSERT_FALSE(sub.GetList().IsBuilt());
        // Returns the former setting, which is put back after the silent change.
        const bool former = parent.SetBroadcasting(false);
        const IDs kindOne = c.make(r);
        parent.SetBroadcasting(former);

        RecordingListener listener(sub);
        Write(r.a, 1);
        // Only the write to a is reported. The silent change is not made up for with a 4 or 8,
        // though the list that follows includes it.
        EXPECT_EQ(listener.Take(), Messages{"5:" + Text(r.a)});
        EXPECT_EQ(IDsInOrder(sub), kindOne);
    }
}

TEST_F(SubSet, RemovalsSendEightWithTheSubSetPositionOnlyForHeldRecords) {
    const std::int16_t a = Add("a", 1);
    const std::int16_t b = Add("b", 2);
    const std::int16_t c = Add("c", 1);
    TypedKindOne sub(&parent);
    sub.CountResources();
    RecordingListener listener(sub);
    // b is of kind 2 and not held, so its removal stays unmentioned. After that, c is second in
    // the sub-set.
    parent.Remove(b);
    EXPECT_TRUE(listener.Take().empty());
    parent.Remove(c);
    EXPECT_EQ(listener.Take(), Messages{"8:2"});
    EXPECT_EQ(IDsInOrder(sub), (IDs{a}));
}

TEST_F(SubSet, RemovalsAreJudgedAgainstTheRecordsBeforeTheRemovalEvenWhenNeverAsked) {
    const std::int16_t a = Add("a", 1);
    const std::int16_t b = Add("b", 2);
    Add("c", 1);
    TypedKindOne sub(&parent);
    RecordingListener listener(sub);
    // After the removal, position 2 of the parent holds c, which is of kind 1. A sub-set that
    // looked there only then would take b for a held record and report a removal.
    parent.Remove(b);  // c takes its parent position
    EXPECT_TRUE(listener.Take().empty());
    TypedKindOne fresh(&parent);
    RecordingListener freshListener(fresh);
    // The second sub-set has not been asked anything either, yet must know that a was held and
    // stood first.
    parent.Remove(a);
    EXPECT_EQ(freshListener.Take(), Messages{"8:1"});
}

TEST_F(SubSet, ParentPositionsFollowAddsAndRemovalsOfRecordsItDoesNotHold) {
    const std::int16_t b = Add("b", 1);
    const std::int16_t c = Add("c", 1);
    TypedKindOne sub(&parent);
    EXPECT_EQ(sub.CountResources(), 2);
    RecordingListener listener(sub);

    Add("a", 2);  // before both in the parent's order, not held
    // c was at parent position 2 when the list was built and is at 3 now that a stands in front.
    // Parent positions kept by the sub-set must move along, or c would not be found.
    parent.Remove(c);
    EXPECT_EQ(listener.Take(), Messages{"8:2"});

    const std::int16_t d = Add("d", 1);
    // The reverse case: b moves from parent position 2 back to 1, so its own removal is reported
    // as 8:1.
    parent.Remove(parent.GetIDByName(P("a")));  // not held, before b
    parent.Remove(b);
    EXPECT_EQ(listener.Take(), (Messages{"4:" + Text(d), "8:1"}));
    EXPECT_EQ(IDsInOrder(sub), (IDs{d}));
}

TEST_F(SubSet, LooksUpNamesIgnoringCaseAndAccentsInTheParentsOrder) {
    const std::int16_t lower = Add("eau", 1);
    const std::int16_t upper = Add("Eau", 1);
    Add("Gaz", 2);
    TypedKindOne sub(&parent);
    // Both spellings match when case is ignored, and the first in the parent's order wins. That is
    // "Eau", as the position 2 of "eau" below confirms.
    EXPECT_EQ(sub.GetIDByName(P("EAU")), upper);
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "au" is one.
    EXPECT_TRUE(sub.ExistsNamed(P("\x83" "au")));  // Éau
    EXPECT_FALSE(sub.ExistsNamed(P("Gaz")));
    EXPECT_TRUE(sub.Exists(lower));
    EXPECT_EQ(sub.IndexOf(lower), 2);
    Str255 name;
    EXPECT_EQ(Bytes(sub.GetNameAt(2, name)), "eau");
    // Positions count from 1, so with two records held both 0 and 3 are out of range. A name or id
    // the sub-set does not hold gives the same code, even where the parent has it, as with "Gaz".
    EXPECT_EQ(BareCodeOf([&] { sub.GetIDAt(0, true); }), 1);
    EXPECT_EQ(BareCodeOf([&] { sub.GetIDAt(3, true); }), 1);
    EXPECT_EQ(BareCodeOf([&] { sub.GetIDByName(P("Gaz")); }), 1);
    EXPECT_EQ(BareCodeOf([&] { sub.IndexOf(999); }), 1);
}

TEST_F(SubSet, ChangesMadeThroughItReachTheParentWithItsOwnPositions) {
    Add("a", 1);
    Add("b", 2);
    TypedKindOne sub(&parent);
    RecordingListener parentListener(parent);
    RecordingListener subListener(sub);

    CPPString name = P("c");
    // The record goes into the parent, and the sub-set learns of it from the parent's message.
    // That is why each listener hears a single 4.
    sub.Add(50, name, MakeLoyer(1, 0));
    EXPECT_EQ(parent.CountResources(), 3);
    EXPECT_EQ(subListener.Take(), Messages{"4:50"});
    Loyer read;
    sub.Get(50, read);
    EXPECT_EQ(read.kind, 1);

    sub.RemoveResource(50, 1);  // the position given is not the parent's
    // The parent holds a, b, c and reports position 3, while the sub-set holds a, c and reports 2.
    // The 1 passed in appears in neither, so the id decides.
    EXPECT_EQ(parentListener.Take(), (Messages{"4:50", "7:50", "8:3"}));
    EXPECT_EQ(subListener.Take(), Messages{"8:2"});

    sub.SetChanged(false);
    EXPECT_FALSE(parent.IsChanged());
    // The bracket around a group of changes comes back to the sub-set's own listeners as 2 and 3.
    sub.BeginChanges();
    sub.EndChanges();
    EXPECT_EQ(subListener.Take(), (Messages{"2", "3"}));
}

TEST_F(SubSet, UntypedSubSetPassesOnTheAboutToBeRemovedMessage) {
    const std::int16_t a = Add("a", 1);
    const std::int16_t b = Add("b", 2);
    KindOne untyped(&parent);
    TypedKindOne typed(&parent);
    RecordingListener untypedListener(untyped);
    RecordingListener typedListener(typed);
    parent.Remove(b);
    parent.Remove(a);
    // The 7 carries the id and comes while the record still exists; the 8 carries the position
    // once it is gone. The typed sub-set sends only the 8, and b, not being held, causes neither.
    EXPECT_EQ(untypedListener.Take(), (Messages{"7:" + Text(a), "8:1"}));
    EXPECT_EQ(typedListener.Take(), Messages{"8:1"});
}

TEST_F(SubSet, FilterFailureDuringBuildPassesOnAndLeavesTheListUnbuilt) {
    Add("a", 99);
    TypedKindOne sub(&parent);
    // The exception reaches whoever asked, and no half-filled list is left behind that could pass
    // for a complete one.
    EXPECT_THROW(sub.CountResources(), std::runtime_error);
    EXPECT_FALSE(sub.GetList().IsBuilt());
}

TEST_F(SubSet, RawAddThroughTheTypedSubSetIsItsOwn) {
    TypedKindOne sub(&parent);
    RecordingListener parentListener(parent);
    RecordingListener subListener(sub);
    Loyer record = MakeLoyer(1, 0);
    // The raw call takes bytes together with their encoding, so the record is turned into
    // big-endian form in place first.
    LoyerToStorage(record, CPDataEncoding::BigEndian());
    CPPString name = P("brut");
    sub.AddResource(60, CPDataEncoding::BigEndian(), name, &record, sizeof record);
    // Unlike a typed Add through the sub-set, this one is announced by the sub-set alone. The
    // record still lands in the parent's storage, where the typed Get converts it back.
    EXPECT_TRUE(parentListener.Take().empty());
    EXPECT_EQ(subListener.Take(), Messages{"4:60"});
    Loyer read;
    parent.Get(60, read);
    EXPECT_EQ(read.kind, 1);
}

TEST(SubSetOfAUserOrder, AMoveInTheParentReachesTheSubSetAsASort) {
    CocoaResourceStorage storage(false);
    OrderSet order(&storage);
    CPSortableResourceSet_T<Loyer> parent(&storage, kType, &order, 1001, LoyerConverter());
    CPPString a = P("a"), b = P("b"), c = P("c");
    parent.Add(1, a, MakeLoyer(1, 0));
    parent.Add(2, b, MakeLoyer(2, 0));
    parent.Add(3, c, MakeLoyer(1, 0));
    TypedKindOne sub(&parent);
    EXPECT_EQ(IDsInOrder(sub), (IDs{1, 3}));
    RecordingListener listener(sub);
    // Record 3 goes to the front, so the parent's order becomes 3, 1, 2 and the held records read
    // 3, 1. A move has no id or position of its own for the sub-set, hence the bare 12.
    parent.MoveInIndex(3, 1);
    EXPECT_EQ(listener.Take(), Messages{"12"});
    EXPECT_EQ(IDsInOrder(sub), (IDs{3, 1}));
    parent.Remove(1);
    EXPECT_EQ(listener.Take(), Messages{"8:2"});
}

// Ordered sets.

// Orders by kind first, then by name, as the category sets do.
class ByKind : public CPSortableResourceSet_T<Loyer> {
public:
    using CPSortableResourceSet_T<Loyer>::CPSortableResourceSet_T;
    // Negative puts the first record in front, positive the second. Names are compared only
    // between records of equal kind.
    int Compare(ConstStringPtr name1, const Loyer& record1, ConstStringPtr name2, const Loyer& record2) override {
        if (record1.kind != record2.kind)
            return record1.kind < record2.kind ? -1 : 1;
        return ComparePStrings(name1, name2);
    }
};

TEST(OrderedResourceSets, UserOrderSetSavesItsOrderBeforeItGoesAndSortsByItsTypedComparison) {
    EncodedStorage storage;
    OrderSet order(&storage);
    {
        ByKind set(&storage, kType, &order, 1023, LoyerConverter());
        CPPString a = P("a"), b = P("b"), c = P("c");
        set.Add(1, a, MakeLoyer(3, 0));
        set.Add(2, b, MakeLoyer(1, 0));
        set.Add(3, c, MakeLoyer(2, 0));
        set.SortIndex();
        // The kinds are 3, 1 and 2 for ids 1, 2 and 3, so sorting by kind gives 2, 3, 1. With 3
        // removed, id 1 moves up to position 2.
        EXPECT_EQ(IDsInOrder(set), (IDs{2, 3, 1}));
        set.Remove(3);
        EXPECT_EQ(set.GetIDAt(2, true), 1);
    }
    // The order is stored as a two-byte count followed by eight bytes per record, with the id in
    // the second pair of bytes: here 2, then 1. The set must be gone by now, since leaving the
    // block is what saves it.
    EXPECT_EQ(StoredBytes(storage, FourCC("HIER"), 1023),
              BE16(2) + BE16(0) + BE16(2) + BE32(0) + BE16(0) + BE16(1) + BE32(0));
    // No sort is requested here, so the sequence 2, 1 comes with the reopened set.
    ByKind reopened(&storage, kType, &order, 1023, LoyerConverter());
    EXPECT_EQ(IDsInOrder(reopened), (IDs{2, 1}));
}

TEST(OrderedResourceSets, SortedAndTreeSetsAreTheirOwnIndex) {
    CocoaResourceStorage storage(false);
    CPSortedResourceSet sorted(&storage, FourCC("GENA"), CPResourceSet::kVariableSize);
    CPPString z = P("z"), a = P("a");
    std::int32_t position = 0;
    sorted.Add(1, z, nullptr, 0, &position);
    sorted.Add(2, a, nullptr, 0, &position);
    // "a" goes in front of the "z" added earlier, and the reported position counts from 1.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(sorted.GetIndex(), static_cast<CPResourceSetIndex*>(&sorted));
    EXPECT_EQ(IDsInOrder(sorted), (IDs{2, 1}));

    OrderSet order(&storage);
    CPResourceSet categories(&storage, FourCC("CATE"), CPResourceSet::kVariableSize);
    CPPString c1 = P("C1");
    categories.Add(7, c1, nullptr, 0);
    {
        CPHierResourceSet_T<Loyer> families(&storage, FourCC("FCAT"), &order, 1021, LoyerConverter());
        families.SetSubItemSet(&categories);
        CPPString f = P("F");
        families.Add(1, f, MakeLoyer(1, 0));
        // Category 7 belongs to no family yet and is counted under 0. Moving it to family 1 makes
        // it that family's first sub-item.
        EXPECT_EQ(families.CountSubItems(0), 1);
        EXPECT_TRUE(families.MoveSubItem(7, 1));
        EXPECT_EQ(families.GetSubItemAt(1, 1), 7);
    }
    // A two-byte count and eight bytes each for the family and the category, 18 in all.
    EXPECT_EQ(StoredBytes(storage, FourCC("HIER"), 1021).size(), 2u + 2 * 8);
}

// Records with an item array.

struct Step {
    std::uint32_t amount;
    std::int16_t day;
    std::int16_t flag;
};

// Swapping bytes twice restores them, so the same function serves for reading and for writing, and
// is passed for both.
void SwapStep(Step& step, const CPDataEncoding& encoding) {
    if (!CPDataEncoding::SwapsIntegers(encoding))
        return;
    step.amount = SwapInt32(step.amount);
    step.day = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(step.day)));
    step.flag = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(step.flag)));
}

using Schedule = CPResourceSetArray_T<Loyer, Step>;

Schedule::Items Steps(std::initializer_list<Step> steps) {
    Schedule::Items items;
    for (const Step& step : steps)
        items.AddItem(step);
    return items;
}

// A fixed part and items whose padding held other bytes: both stored with zeros there.
TEST(ResourceSetArray, PaddingOfTheFixedPartAndOfTheItemsIsStoredAsZeros) {
    struct Part {
        std::int64_t id;
        std::int16_t flag;
    };
    Part head;
    Part item;
    for (Part* part : {&head, &item}) {
        // Fills the padding after flag with a non-zero pattern. The assignments below set only the
        // fields, so a plain copy of the struct would carry that pattern into storage.
        std::memset(static_cast<void*>(part), 0xA5, sizeof *part);
        part->id = 0x0102030405060708;
        part->flag = 0x0A0B;
    }
    CPArray_T<Part> items;
    items.AddItem(item);
    CocoaResourceStorage storage(false);
    CPResourceSetArray_T<Part, Part> set(&storage, FourCC("CEVT"));
    ASSERT_TRUE(set.Put(5, P("Plan"), head, items));
    // Sixteen zeros with id in bytes 0 to 7 and flag in 8 and 9, which leaves 10 to 15 zero as the
    // stored padding must be.
    std::string part(16, '\0');
    std::memcpy(part.data(), &head.id, 8);
    std::memcpy(part.data() + 8, &head.flag, 2);
    // The length is given explicitly because the two-byte count contains a zero byte, at which a
    // plain literal would end. The count is in native order, as this storage converts nothing.
    EXPECT_EQ(StoredBytes(storage, FourCC("CEVT"), 5), part + std::string("\x01\0", 2) + part);
}

TEST(ResourceSetArray, StoresTheFixedPartCountAndItemsInTheStorageOrder) {
    EncodedStorage storage;
    Schedule set(&storage, FourCC("CEVT"), LoyerConverter(), {SwapStep, SwapStep});
    const Loyer head = MakeLoyer(2, 10, "x");
    CPPString name = P("Plan");
    set.Add(5, name, head, Steps({{100, 1, 0}, {200, 2, 1}}));

    Loyer converted = head;
    LoyerToStorage(converted, CPDataEncoding::BigEndian());
    // Fixed part, two-byte count, then eight bytes per step, with each number in big-endian order.
    EXPECT_EQ(StoredBytes(storage, FourCC("CEVT"), 5),
              std::string(reinterpret_cast<const char*>(&converted), sizeof converted) + BE16(2) + BE32(100) +
                  BE16(1) + BE16(0) + BE32(200) + BE16(2) + BE16(1));

    Loyer read;
    Schedule::Items items;
    set.Get(5, read, items);
    EXPECT_EQ(std::memcmp(&read, &head, sizeof head), 0);
    ASSERT_EQ(items.GetCount(), 2u);
    Step second{};
    // Items count from 1, so 2 is the last of the two.
    items.GetItem(2, second);
    EXPECT_EQ(second.amount, 200u);
    EXPECT_EQ(second.flag, 1);

    // PutArray keeps the stored fixed part and replaces the items.
    EXPECT_TRUE(set.PutArray(5, P("Plan"), Steps({{7, 7, 7}})));
    EXPECT_TRUE(set.SafeGet(5, read, items));
    // The amount of 10 comes from the Add above, as PutArray was given no fixed part.
    EXPECT_EQ(read.amount, 10u);
    EXPECT_EQ(items.GetCount(), 1u);
}

// Accepts every new record, naming it.
class EditedSchedule : public Schedule {
public:
    using Schedule::Schedule;
    using Schedule::Edit;
    // New calls this before storing: the name goes into the caller's buffer, the record is changed
    // in place, and the result decides whether anything is stored.
    bool Edit(StringPtr name, Loyer& record) override {
        P("Nouveau plan").CopyTo(name);
        record.amount = 42;
        return accept;
    }
    bool accept = true;
};

TEST(ResourceSetArray, ANewRecordIsAnEditedFixedPartWithoutItems) {
    EncodedStorage storage;
    EditedSchedule set(&storage, FourCC("CEVT"), LoyerConverter(), {SwapStep, SwapStep});
    std::int16_t id = 0;
    Str255 name;
    P("Sans-nom").CopyTo(name);
    ASSERT_TRUE(set.New(&id, name, nullptr));
    Loyer read;
    Schedule::Items items;
    ASSERT_TRUE(set.SafeGet(id, read, items));
    EXPECT_EQ(read.amount, 42u);
    EXPECT_EQ(items.GetCount(), 0u);
    set.accept = false;
    // A refused edit leaves nothing behind, so the count stays at the one record accepted before.
    EXPECT_FALSE(set.New(&id, name, nullptr));
    EXPECT_EQ(set.CountResources(), 1);
}

TEST(ResourceSetArray, ReadsBareFixedPartsFourByteCountsAndRefusesCountsPastTheBytes) {
    EncodedStorage storage;
    Schedule set(&storage, FourCC("CEVT"), LoyerConverter(), {SwapStep, SwapStep});
    Loyer head = MakeLoyer(4, 40);
    LoyerToStorage(head, CPDataEncoding::BigEndian());
    const std::string fixed(reinterpret_cast<const char*>(&head), sizeof head);
    // Written straight to the storage, because these are forms the set does not produce itself: no
    // count at all, a four-byte count, and a count of 30 with bytes for one item.
    StoreBytes(storage, FourCC("CEVT"), 1, "nu", fixed);
    StoreBytes(storage, FourCC("CEVT"), 2, "large", fixed + BE32(1) + BE32(9) + BE16(9) + BE16(0));
    StoreBytes(storage, FourCC("CEVT"), 3, "faux", fixed + BE16(30) + BE32(9) + BE16(9) + BE16(0));

    Loyer read;
    // Starts with one item, so that a count of 0 afterwards shows the read emptied the array.
    Schedule::Items items = Steps({{1, 1, 1}});
    EXPECT_TRUE(set.SafeGet(1, read, items));
    EXPECT_EQ(read.kind, 4);
    EXPECT_EQ(items.GetCount(), 0u);
    EXPECT_TRUE(set.GetArray(2, items));
    ASSERT_EQ(items.GetCount(), 1u);
    Step step{};
    items.GetItem(1, step);
    EXPECT_EQ(step.amount, 9u);
    // Thirty steps would need 240 bytes and only 8 follow. SafeGet answers false and clears the
    // item left from record 2, while Get throws for the same record.
    EXPECT_FALSE(set.SafeGet(3, read, items));
    EXPECT_EQ(items.GetCount(), 0u);
    EXPECT_TRUE(ThrowsGeneralError([&] { set.Get(3, read, items); }));
    // No record 4 was stored, and a missing record is likewise answered with false.
    EXPECT_FALSE(set.GetArray(4, items));
}

TEST(ResourceSetArray, TreeFormCarriesTheSameItems) {
    CocoaResourceStorage storage(false);
    OrderSet order(&storage);
    // No converters are passed, so records and items stay in native form.
    CPHierResourceSetArray_T<Loyer, Step> posts(&storage, FourCC("PBDG"), &order, 1003);
    CPPString name = P("Poste");
    posts.Add(1, name, MakeLoyer(1, 0), Steps({{5, 5, 5}}));
    Loyer read;
    Schedule::Items items;
    EXPECT_TRUE(posts.SafeGet(1, read, items));
    EXPECT_EQ(items.GetCount(), 1u);
    EXPECT_EQ(posts.GetIDAt(1, true), 1);
}

}  // namespace
}  // namespace cp_sub_resource_set_test
