/*
 * Fixes the behaviour of CPArray, its typed and encodable forms and CPObjectArray: growth, access
 * by indices that start at 1, callbacks, sorting, searching, and the exact bytes of the stream and
 * flattened forms. Small helpers build arrays and copy them out, so that a result can be compared
 * whole. Errors come in two shapes that the tests keep apart: a CPException with a code and a
 * message, and a bare std::int16_t. The bytes expected for the native order are little-endian, so
 * those tests need a machine of that kind.
 */
#include "framework/foundation/core/CPArray.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/StringLists.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using testing_pstring::Bytes;

using testing_stream::Content;
using testing_stream::Over;

namespace {

using Ints = CPArray_T<std::int32_t>;

// The step of 5 gives arrays of up to five items room for exactly 5. The tests that change an
// array from within a callback count on that.
Ints Of(std::initializer_list<std::int32_t> values) {
    Ints array(5);
    for (std::int32_t v : values)
        array.AddItem(v);
    return array;
}

// Copies the whole content out, so a test can compare the elements and their number in one step.
std::vector<std::int32_t> Items(const Ints& array) {
    std::vector<std::int32_t> out(array.GetCount());
    array.CopyItemsTo(out.data());
    return out;
}

std::string Chars(const CPArray_T<char>& array) {
    std::string out(array.GetCount(), '\0');
    array.CopyItemsTo(out.data());
    return out;
}

// Appends in bulk, in contrast to Of, which adds one element at a time.
CPArray_T<char> Letters(const std::string& text) {
    CPArray_T<char> array(5);
    array.AppendItems(static_cast<std::uint32_t>(text.size()), text.data());
    return array;
}

std::string ExceptionMessage(const CPException& e) {
    return Bytes(e.GetMessage());
}

// Fetches the expected message from the string list itself, so the tests name an entry and not its
// wording.
std::string ListText(std::int16_t list, std::int16_t index) {
    Str255 text;
    GetListString(list, static_cast<std::uint32_t>(index), text);
    return Bytes(text);
}

// The sign tells where the key goes: negative before the element, positive after it. Comparing
// avoids the overflow that a subtraction could run into.
int CompareInts(const std::int32_t& key, const std::int32_t& element, std::uint32_t, void*) {
    return key < element ? -1 : key > element ? 1 : 0;
}

// Two 16-bit fields that swap themselves for a big-endian encoding.
struct Pair {
    std::uint16_t a;
    std::uint16_t b;
    // Encoding and decoding are the same step, because swapping the bytes twice gives the first
    // value back: 0x0102 becomes 0x0201 and then 0x0102 again.
    void Encode(const CPDataEncoding& e) { Swap(e); }
    void Decode(const CPDataEncoding& e) { Swap(e); }
    void Swap(const CPDataEncoding& e) {
        // Does nothing for an encoding in the machine's own order, so the native form keeps the
        // fields as they are in memory.
        if (CPDataEncoding::SwapsIntegers(e)) {
            a = SwapInt16(a);
            b = SwapInt16(b);
        }
    }
    bool operator==(const Pair&) const = default;
};

using Pairs = CPEncodableArray_T<Pair>;

Pairs TwoPairs() {
    Pairs array;
    // The eight bytes are 01 to 08, each different, so a byte that lands in the wrong place always
    // shows.
    array.AddItem(Pair{0x0102, 0x0304});
    array.AddItem(Pair{0x0506, 0x0708});
    return array;
}

void ExpectTwoPairs(const Pairs& array) {
    // The assertion ends this helper but not the test that called it; the failure is still
    // recorded.
    ASSERT_EQ(array.GetCount(), 2u);
    Pair p{};
    array.GetItem(1, p);
    EXPECT_EQ(p, (Pair{0x0102, 0x0304}));
    array.GetItem(2, p);
    EXPECT_EQ(p, (Pair{0x0506, 0x0708}));
}

// ---- growth ----

TEST(CPArray, GrowsByItsStepAndShrinksWhenMoreThanAStepIsFree) {
    Ints array(5);
    // No storage is taken until the first element arrives.
    EXPECT_EQ(array.GetCapacity(), 0u);
    for (std::int32_t i = 1; i <= 6; ++i)
        array.AddItem(i);
    // The sixth element does not fit the first 5 places, so a second step is added.
    EXPECT_EQ(array.GetCapacity(), 10u);
    array.RemoveItemAt(1);
    EXPECT_EQ(array.GetCount(), 5u);
    EXPECT_EQ(array.GetCapacity(), 10u);  // 5 < 10 - 5 does not hold
    array.RemoveItemAt(1);
    EXPECT_EQ(array.GetCount(), 4u);
    // Now 4 < 10 - 5 holds, and the room is cut to the count plus one step: 4 + 5 = 9.
    EXPECT_EQ(array.GetCapacity(), 9u);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{3, 4, 5, 6}));

    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    // The same rule with a count of 0 leaves one step of 5, not 0.
    EXPECT_EQ(array.GetCapacity(), 5u);
}

TEST(CPArray, ReserveMakesRoomOnceAndKeepsTheElements) {
    Ints array = Of({1, 2, 3});
    // Reserving takes the total number of elements wanted, not the number to add to the three
    // already there.
    array.Reserve(100);
    EXPECT_EQ(array.GetCapacity(), 100u);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 2, 3}));
    for (std::int32_t i = 4; i <= 100; ++i)
        array.AddItem(i);
    EXPECT_EQ(array.GetCapacity(), 100u) << "no growth within the room";
    EXPECT_EQ(array.GetCount(), 100u);
    array.Reserve(10);
    EXPECT_EQ(array.GetCapacity(), 100u) << "never shrinks";
    Ints empty(5);
    empty.Reserve(0);
    EXPECT_EQ(empty.GetCount(), 0u);
}

// An array refilled after each emptying keeps its room, and what it takes after is all it holds.
TEST(CPArray, AnArrayKeptForRefillingKeepsItsRoomThroughRemoveAll) {
    Ints array(5);
    array.SetKeepsStorageWhenEmptied(true);
    for (std::int32_t i = 1; i <= 12; ++i)
        array.AddItem(i);
    // Remembered instead of written out, as the test is about the room staying the same and not
    // about its size.
    const std::uint32_t room = array.GetCapacity();
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), room);
    EXPECT_EQ(Items(array), std::vector<std::int32_t>{});
    array.AddItem(40);
    array.AddItem(41);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{40, 41}));
    EXPECT_EQ(array.GetCapacity(), room);
    // The source has far more room than elements. The copy must still hold just the two added
    // after the emptying and none of the twelve from before.
    const Ints copy(array);
    EXPECT_EQ(Items(copy), (std::vector<std::int32_t>{40, 41}));

    // With the setting off, emptying cuts the room back to one step again.
    array.SetKeepsStorageWhenEmptied(false);
    array.RemoveAll();
    EXPECT_EQ(array.GetCapacity(), 5u);
}

TEST(CPArray, BulkOperationsGrowToExactlyWhatIsNeeded) {
    Ints array(5);
    // SetCount answers with the count from before the call: 0 here, then 12 when the count is cut
    // to 3.
    EXPECT_EQ(array.SetCount(12), 0u);
    // Exactly 12, where adding one by one would have gone in steps to 15.
    EXPECT_EQ(array.GetCapacity(), 12u);
    EXPECT_EQ(array.SetCount(3), 12u);
    EXPECT_EQ(array.GetCapacity(), 12u);  // never shrinks

    const std::int32_t more[11] = {};
    array.AppendItems(11, more);
    // The 3 elements left and 11 more make 14, two beyond the room of 12, so the room grows to 14
    // and not by a step.
    EXPECT_EQ(array.GetCount(), 14u);
    EXPECT_EQ(array.GetCapacity(), 14u);
    // A null source is accepted when there is nothing to append.
    array.AppendItems(0, nullptr);
    EXPECT_EQ(array.GetCount(), 14u);

    // Moving in a full array takes exactly one spare element.
    array.MoveItem(1, 14);
    EXPECT_EQ(array.GetCapacity(), 15u);
}

TEST(CPArray, StorageThatCannotGrowThrowsTheMemoryErrorAndKeepsTheContent) {
    CPArray huge(1u << 20, 1u << 13);  // 8 GB for the first step
    // One real element of 1 MB, so that the failure comes from the array's own growth and not from
    // the source.
    std::vector<std::uint8_t> element(1u << 20);
    try {
        huge.AddItem(element.data());
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), platform::kMemFullErr);
        EXPECT_EQ(ExceptionMessage(e), ListText(258, 2));
    }
    // The element is counted only after room was found for it, so the failed call leaves the array
    // empty.
    EXPECT_EQ(huge.GetCount(), 0u);

    Ints array = Of({1, 2});
    std::vector<std::int32_t> many(16);
    // Asks for about 16 GB from a source of 16 elements, so the call has to fail before it reads
    // anything from the source.
    EXPECT_THROW(array.AppendItems(0xFFFFFFF0u, many.data()), CPException);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 2}));
}

// ---- element operations ----

TEST(CPArray, BadIndexesThrowCode7AndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Ints&)> call;
    };
    // Shared by the cases that read or write a value. Its content does not matter, as each call
    // has to throw.
    std::int32_t value = 9;
    // The arrays have three elements, so 4 is one past the end. InsertItemAt appears with 0 alone,
    // because inserting past the end appends. MoveItem(4, 4) makes sure the indices are checked
    // before equal positions are taken as nothing to do.
    const std::vector<Case> cases = {
        {"GetItem 0", [&](Ints& a) { a.GetItem(0, value); }},
        {"GetItem count+1", [&](Ints& a) { a.GetItem(4, value); }},
        {"SetItem 0", [&](Ints& a) { a.SetItem(0, value); }},
        {"SetItem count+1", [&](Ints& a) { a.SetItem(4, value); }},
        {"InsertItemAt 0", [&](Ints& a) { a.InsertItemAt(0, value); }},
        {"RemoveItemAt 0", [](Ints& a) { a.RemoveItemAt(0); }},
        {"RemoveItemAt count+1", [](Ints& a) { a.RemoveItemAt(4); }},
        {"MoveItem from 0", [](Ints& a) { a.MoveItem(0, 1); }},
        {"MoveItem to count+1", [](Ints& a) { a.MoveItem(1, 4); }},
        {"MoveItem equal but invalid", [](Ints& a) { a.MoveItem(4, 4); }},
        {"SwapItems a 0", [](Ints& a) { a.SwapItems(0, 2); }},
        {"SwapItems b count+1", [](Ints& a) { a.SwapItems(2, 4); }},
        {"ForEachItemInRange from 0",
         [](Ints& a) { a.ForEachItemInRange(nullptr, 0, 2, [](std::int32_t&, std::uint32_t, void*, bool&) {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh array for each case, so that damage done by one cannot hide or cause a failure
        // in the next.
        Ints array = Of({1, 2, 3});
        try {
            c.call(array);
            // Records the failure and lets the remaining cases run, where FAIL would end the test.
            ADD_FAILURE() << "no exception";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), cp_error::kBadIndex);
            EXPECT_EQ(ExceptionMessage(e), ListText(258, 1));
        }
        EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 2, 3}));
    }
}

TEST(CPArray, InsertShiftsTheRestAndPastTheEndAppends) {
    Ints array = Of({1, 2, 3});
    array.InsertItemAt(2, 9);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 9, 2, 3}));
    array.InsertItemAt(1, 8);
    // The count is 5 at this point, so this asks for place 10 and the element lands at 6, directly
    // after the last.
    array.InsertItemAt(array.GetCount() + 5, 7);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{8, 1, 9, 2, 3, 7}));
    std::uint32_t index = 0;
    array.AddItem(6, &index);
    // The optional pointer receives the place of the new element, which is the new count.
    EXPECT_EQ(index, 7u);
    array.SetItem(7, 5);
    std::int32_t last = 0;
    array.GetItem(7, last);
    EXPECT_EQ(last, 5);
}

TEST(CPArray, MoveAndSwapShiftTheElementsBetween) {
    struct Case {
        std::uint32_t from, to;
        const char* expected;
    };
    // The target is the place the element has at the end. From 1 to 3, A is taken out, B and C
    // move down one place, and A goes to place 3: BCA.
    for (const Case& c : {Case{1, 3, "BCA"}, Case{3, 1, "CAB"}, Case{2, 2, "ABC"}, Case{1, 2, "BAC"}}) {
        CPArray_T<char> array = Letters("ABC");
        array.MoveItem(c.from, c.to);
        EXPECT_EQ(Chars(array), c.expected) << c.from << " -> " << c.to;
    }
    CPArray_T<char> array = Letters("ABCD");
    array.SwapItems(1, 4);
    // Swapping an element with itself is allowed and changes nothing, so the result is that of the
    // first swap alone.
    array.SwapItems(2, 2);
    EXPECT_EQ(Chars(array), "DBCA");
}

TEST(CPArray, CopiesOwnTheirStorage) {
    Ints original = Of({1, 2, 3, 4, 5, 6});
    Ints copy(original);
    copy.SetItem(1, 99);
    EXPECT_EQ(Items(original), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // A copy takes over the spare room as well, not just the elements: both have room for 10 with
    // 6 in use.
    EXPECT_EQ(copy.GetCapacity(), original.GetCapacity());

    // Starts with elements of one byte and a step of 3. The assignment replaces both with those of
    // the source, along with the content.
    CPArray_T<char> other(3);
    other.AssignFrom(original);
    EXPECT_EQ(other.GetElementSize(), 4u);
    EXPECT_EQ(other.GetGrowBy(), 5u);
    EXPECT_EQ(other.GetCount(), 6u);
    // Empties the source to show that the assigned array reads from storage of its own.
    original.RemoveAll();
    std::int32_t first = 0;
    // Uses the overload that takes an address, since the array's elements are now 4 bytes long
    // while its type still says char.
    other.GetItem(1, &first);
    EXPECT_EQ(first, 1);
    // Assigning an array to itself must not release the elements before copying them.
    other.AssignFrom(other);
    EXPECT_EQ(other.GetCount(), 6u);
}

TEST(CPArray, AppendArrayNeedsTheSameElementSizeAndSomethingToAppend) {
    Ints array = Of({1, 2});
    CPArray_T<std::int16_t> shorts(5);
    shorts.AddItem(std::int16_t{7});
    // Elements of 2 bytes cannot go into an array of 4-byte elements; the call refuses and leaves
    // both arrays alone.
    EXPECT_FALSE(array.AppendArray(shorts));
    EXPECT_EQ(shorts.GetCount(), 1u);
    // An empty source has the right element size but still gives false, so the answer means that
    // something was appended.
    EXPECT_FALSE(array.AppendArray(Ints(5)));
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 2}));

    EXPECT_TRUE(array.AppendArray(Of({3})));
    // Appending to itself: the source must survive the storage growing under it.
    EXPECT_TRUE(array.AppendArray(array));
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3}));
}

// ---- search and iteration ----

TEST(CPArray, FindItemGivesTheFirstMatchWithTheCallersPointers) {
    Ints array = Of({4, 7, 8, 7});
    int context = 7;
    int calls = 0;
    // The first pointer passed to FindItem arrives as ctx and the second as data. The test uses
    // one for the wanted value and the other for the number of calls.
    const auto equalsContext = [](void* ctx, const std::int32_t& element, std::uint32_t, void* data) {
        ++*static_cast<int*>(data);
        return element == *static_cast<int*>(ctx);
    };
    std::uint32_t index = 0;
    EXPECT_TRUE(array.FindItem(&context, &calls, equalsContext, &index));
    EXPECT_EQ(index, 2u);
    // Two calls for a match at place 2: the search stops at the first match and never reaches the
    // second 7.
    EXPECT_EQ(calls, 2);
    context = 5;
    // The index pointer may be left out when the place is of no interest.
    EXPECT_FALSE(array.FindItem(&context, &calls, equalsContext));
    EXPECT_FALSE(Ints(5).FindItem(&context, &calls, equalsContext));
}

TEST(CPArray, FindIndexInGivesTheFirstMatchWithinTheRangeCutToTheCount) {
    const Ints array = Of({4, 7, 8, 7, 9});
    const auto seven = [](std::int32_t element) { return element == 7; };
    // Both ends belong to the range and 0 means not found. A first of 0 acts like 1, and a last of
    // 99 is cut to the count of 5. Ranges that run backwards, such as 4 to 2, or begin past the
    // end, such as 6 to 9, are empty and give 0.
    const struct {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t found;
    } cases[] = {
        {1, 5, 2}, {0, 5, 2}, {3, 5, 4}, {3, 99, 4}, {5, 99, 0}, {3, 3, 0}, {4, 2, 0}, {6, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(array.FindIndexIn(c.first, c.last, seven), c.found) << c.first << ".." << c.last;
    EXPECT_EQ(Ints(5).FindIndexIn(1, 9, seven), 0u);
}

TEST(CPArray, FindSortedIndexFindsTheKeyOrWhereItWouldGo) {
    const Ints array = Of({2, 4, 6, 8, 10});
    // For an absent key the index is where inserting it keeps the order: 5 goes to place 3,
    // between 4 and 6, and 11 goes to place 6, one past the last element.
    const struct {
        std::int32_t key;
        bool found;
        std::uint32_t index;
    } cases[] = {
        {2, true, 1}, {6, true, 3}, {10, true, 5}, {1, false, 1}, {5, false, 3}, {9, false, 5}, {11, false, 6},
    };
    for (const auto& c : cases) {
        std::uint32_t index = 0;
        // The callback receives just the element and brings the key along itself; its sign has the
        // same meaning as in CompareInts.
        const auto order = [&c](std::int32_t element) { return c.key < element ? -1 : (c.key > element ? 1 : 0); };
        EXPECT_EQ(array.FindSortedIndex(order, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    std::uint32_t index = 0;
    // This order would call any element equal, so the false answer shows that it was not asked at
    // all.
    EXPECT_FALSE(Ints(5).FindSortedIndex([](std::int32_t) { return 0; }, index));
    EXPECT_EQ(index, 1u) << "an empty array takes the key first";
}

TEST(CPArray, ForEachStopsWhenToldAndCutsTheRangeToTheCount) {
    Ints array = Of({1, 2, 3, 4, 5});
    std::vector<std::uint32_t> seen;
    // The element comes by reference, so multiplying it changes the array itself.
    const auto record = [](std::int32_t& element, std::uint32_t index, void* data, bool& stop) {
        static_cast<std::vector<std::uint32_t>*>(data)->push_back(index);
        element *= 10;
        stop = index == 3;
    };
    // False tells that a callback stopped the walk; the element at which it stopped has still been
    // handled.
    EXPECT_FALSE(array.ForEachItem(&seen, record));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3}));
    // The fourth and fifth elements were not reached and keep their values.
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{10, 20, 30, 4, 5}));

    seen.clear();
    const auto all = [](std::int32_t&, std::uint32_t index, void* data, bool&) {
        static_cast<std::vector<std::uint32_t>*>(data)->push_back(index);
    };
    EXPECT_TRUE(array.ForEachItemInRange(&seen, 4, 99, all));
    // A range wholly past the end visits nothing. That is not an error, unlike a range that starts
    // at 0.
    EXPECT_TRUE(array.ForEachItemInRange(&seen, 9, 12, all));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{4, 5}));
    EXPECT_TRUE(Ints(5).ForEachItem(&seen, all));
}

TEST(CPArray, CallbackExceptionsReachTheCaller) {
    Ints array = Of({1, 2});
    // A bare code thrown in a callback arrives with its own type, not wrapped in a CPException.
    EXPECT_THROW(array.ForEachItem(nullptr, [](std::int32_t&, std::uint32_t, void*, bool&) { ThrowBareCode(3); }),
                 std::int16_t);
    EXPECT_THROW(array.FindItem(nullptr, nullptr,
                                [](void*, const std::int32_t&, std::uint32_t, void*) -> bool {
                                    throw std::runtime_error("x");
                                }),
                 std::runtime_error);
}

TEST(CPArray, ReorderPutsEachElementWhereTheOrderSays) {
    struct Case {
        // Each entry gives the old position, counted from 0, of the element that goes there. With
        // {1, 2, 3, 4, 0} the first place takes the old second element, 20, and the last takes 10.
        // The array's own indices start at 1.
        std::vector<std::uint32_t> order;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, {10, 20, 30, 40, 50}},
        {{4, 3, 2, 1, 0}, {50, 40, 30, 20, 10}},
        {{1, 2, 3, 4, 0}, {20, 30, 40, 50, 10}},  // one cycle through all
        {{1, 0, 3, 4, 2}, {20, 10, 40, 50, 30}},  // two cycles
        {{0, 2, 1, 3, 4}, {10, 30, 20, 40, 50}},
    };
    for (const Case& c : cases) {
        Ints array = Of({10, 20, 30, 40, 50});
        array.Reorder(c.order);
        EXPECT_EQ(Items(array), c.expected);
    }
    Ints none(5);
    // An empty array accepts an empty order, whose length matches its count.
    none.Reorder({});
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST(CPArray, AnOrderThatIsNotAPermutationThrowsAndChangesNothing) {
    const std::vector<std::vector<std::uint32_t>> bad = {
        {0, 1, 2},           // too short
        {0, 1, 2, 3, 4, 5},  // too long
        {0, 1, 2, 3, 5},     // past the end
        {0, 1, 1, 3, 4},     // twice the same
    };
    for (const std::vector<std::uint32_t>& order : bad) {
        // The last two orders go wrong only at a later entry, so the array stays whole only if the
        // order is checked before the first element moves.
        Ints array = Of({10, 20, 30, 40, 50});
        try {
            array.Reorder(order);
            ADD_FAILURE() << "no error for an order of " << order.size();
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), cp_error::kBadIndex);
        }
        EXPECT_EQ(Items(array), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
    }
}

TEST(CPArray, ACallbackThatEmptiesTheArrayEndsTheWalk) {
    // The callback gets a single data pointer, so the array and the counter travel together in one
    // object.
    struct Walk {
        Ints array = Of({1, 2, 3});
        int calls = 0;
    } walk;
    // Nothing set the stop flag, so the walk answers true. It ends after one call because it looks
    // at the current count, now 0, before going on.
    EXPECT_TRUE(walk.array.ForEachItem(&walk, [](std::int32_t&, std::uint32_t, void* data, bool&) {
        auto* w = static_cast<Walk*>(data);
        ++w->calls;
        w->array.RemoveAll();
    }));
    EXPECT_EQ(walk.calls, 1);
}

// The storage stays where it is while a callback holds an element: changes that fit go through
// and the element is still the callback's; one that would move the storage throws the memory
// error with the array as it was, and the walk gives the storage back.
TEST(CPArray, ACallbackThatChangesTheArrayKeepsItsElementInPlace) {
    struct Walk {
        Ints array = Of({1, 2, 3});  // room for 5
        std::vector<std::int32_t> grownFrom;
        std::int16_t code = 0;
        bool assignLarger = false;
    };
    const auto changeThenWrite = [](std::int32_t& element, std::uint32_t index, void* data, bool& stop) {
        auto* w = static_cast<Walk*>(data);
        // Ends the walk after the first element, which is why ForEachItem answers false below.
        stop = true;
        if (index != 1)
            return;
        // These two fill the room of 5 exactly, so they go through without the storage moving.
        w->array.AddItem(4);
        w->array.AddItem(5);
        element = 10;  // still element 1
        try {
            // Both ways need more than 5 places, 11 for the assignment and 6 for the single
            // element, so both have to move the storage and must throw.
            if (w->assignLarger)
                w->array.AssignFrom(Of({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
            else
                w->array.AddItem(6);
        } catch (const CPException& e) {
            w->code = e.GetCode();
        }
        // Taken while the walk still runs, to show that the refused change left the array as it
        // was, including the 10 written through the reference.
        w->grownFrom = Items(w->array);
    };
    for (const bool assignLarger : {false, true}) {
        Walk walk;
        walk.assignLarger = assignLarger;
        EXPECT_FALSE(walk.array.ForEachItem(&walk, changeThenWrite));
        EXPECT_EQ(walk.code, platform::kMemFullErr);
        EXPECT_EQ(walk.grownFrom, (std::vector<std::int32_t>{10, 2, 3, 4, 5}));
        walk.array.AddItem(6);  // the walk is over: the storage may grow again
        EXPECT_EQ(Items(walk.array), (std::vector<std::int32_t>{10, 2, 3, 4, 5, 6}));
    }

    // A smaller copy fits in place; the walk stops at its count.
    struct Shrink {
        Ints array = Of({1, 2, 3, 4});
        std::vector<std::uint32_t> seen;
    } shrink;
    // The assignment in the first call cuts the count from 4 to 2, so the walk goes on to place 2
    // and ends there. The reference now sees the new first element, 8, and makes it 9.
    EXPECT_TRUE(shrink.array.ForEachItem(&shrink, [](std::int32_t& element, std::uint32_t index, void* data, bool&) {
        auto* s = static_cast<Shrink*>(data);
        s->seen.push_back(index);
        if (index == 1) {
            s->array.AssignFrom(Of({8, 9}));
            element += 1;
        }
    }));
    EXPECT_EQ(shrink.seen, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(Items(shrink.array), (std::vector<std::int32_t>{9, 9}));

    Ints found = Of({1, 2});
    std::uint32_t index = 0;
    EXPECT_THROW(found.FindItem(&found, nullptr,
                                [](void* array, const std::int32_t&, std::uint32_t, void*) {
                                    // The sixteen characters serve as four elements of 4 bytes.
                                    // With the 2 already there they make 6, one more than the room
                                    // of 5, so the storage would have to move during the search.
                                    static_cast<Ints*>(array)->AppendItems(4, "0123456789abcdef");
                                    return true;
                                },
                                &index),
                 CPException);
    // The exception left through FindItem, and the array still holds its two elements.
    EXPECT_EQ(Items(found), (std::vector<std::int32_t>{1, 2}));
}

TEST(CPArray, SortOrdersLikeTheComparator) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Covers the smallest sizes, where there is little or nothing to exchange, and one large
    // enough to need many rounds.
    for (std::uint32_t size : {1u, 2u, 3u, 10u, 257u}) {
        Ints array(5);
        std::vector<std::int32_t> expected;
        for (std::uint32_t i = 0; i < size; ++i) {
            const auto v = static_cast<std::int32_t>(random() % 50);  // duplicates on purpose
            array.AddItem(v);
            expected.push_back(v);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(array.Sort(nullptr, CompareInts));
        EXPECT_EQ(Items(array), expected) << size;
    }
    Ints empty(5);
    // Sort answers false when there is nothing to sort, although a single element gives true.
    EXPECT_FALSE(empty.Sort(nullptr, CompareInts));
}

TEST(CPArray, SortDropsAComparatorExceptionAndAnswersFalse) {
    Ints array = Of({5, 3, 9, 1, 7});
    // The fourth comparison throws, when some elements may already have moved.
    int budget = 4;
    EXPECT_FALSE(array.Sort(&budget, [](const std::int32_t& key, const std::int32_t& element, std::uint32_t,
                                        void* context) -> int {
        if (--*static_cast<int*>(context) == 0)
            throw CPException::FromCode(5);
        return key - element;
    }));
    // The order after a broken-off sort is not fixed. Sorting a copy checks just that each element
    // is still there once.
    std::vector<std::int32_t> items = Items(array);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::int32_t>{1, 3, 5, 7, 9}));  // nothing lost

    // A comparator that contradicts itself never leads outside the elements.
    EXPECT_TRUE(array.Sort(nullptr, [](const std::int32_t&, const std::int32_t&, std::uint32_t, void*) { return 1; }));
    EXPECT_TRUE(array.Sort(nullptr, [](const std::int32_t&, const std::int32_t&, std::uint32_t, void*) { return -1; }));
    // Both contradictory comparators end normally and leave the number of elements alone.
    EXPECT_EQ(array.GetCount(), 5u);
}

TEST(CPArray, BinarySearchFindsThePlaceWithinTheArray) {
    struct Case {
        // within is false when the key belongs after the last element, as 9 does, and the index
        // then stays 0. For other keys the index is the match or the first larger element: 4 gives
        // place 3, where the 5 stands.
        std::int32_t key;
        bool within;
        std::uint32_t index;
        bool found;
    };
    const Ints array = Of({1, 3, 5, 7});
    for (const Case& c : {Case{5, true, 3, true}, Case{4, true, 3, false}, Case{9, false, 0, false},
                          Case{0, true, 1, false}, Case{1, true, 1, true}, Case{7, true, 4, true},
                          Case{2, true, 2, false}, Case{6, true, 4, false}, Case{3, true, 2, true}}) {
        std::uint32_t index = 0;
        bool found = false;
        EXPECT_EQ(array.BinarySearch(c.key, nullptr, CompareInts, index, found), c.within) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(found, c.found) << c.key;
    }
    // An empty array leaves both results untouched, so they start with values the search would not
    // give. A caller has to look at the returned answer first.
    std::uint32_t index = 42;
    bool found = true;
    EXPECT_FALSE(Ints(5).BinarySearch(1, nullptr, CompareInts, index, found));
    EXPECT_EQ(index, 42u);
    EXPECT_TRUE(found);
}

TEST(CPArray, InsertSortedPlacesAfterTheEqualElementItMet) {
    // Elements compare by their tens; the units tell them apart.
    const auto byTens = [](const std::int32_t& key, const std::int32_t& element, std::uint32_t, void*) {
        // Whole-number division drops the units, so 31 and 30 both give 3 and count as equal.
        return key / 10 - element / 10;
    };
    Ints array(5);
    std::uint32_t index = 0;
    for (std::int32_t v : {30, 10, 50, 20, 40})
        array.InsertSorted(v, nullptr, byTens, &index);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
    array.InsertSorted(31, nullptr, byTens, &index);
    // 31 meets its equal 30 at place 3 and goes in directly after it, at 4.
    EXPECT_EQ(index, 4u);
    array.InsertSorted(99, nullptr, byTens, &index);
    // Six elements are present, and 99 is larger than each of them, so it becomes the seventh.
    EXPECT_EQ(index, 7u);
    array.InsertSorted(1, nullptr, byTens, &index);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1, 10, 20, 30, 31, 40, 50, 99}));
}

// ---- stream form ----

TEST(CPArrayStream, BigEndianFormIsByteExactAndRoundTrips) {
    Pairs array = TwoPairs();
    CPHandleStream stream(true, true);
    array.WriteToStream(stream, CPDataEncoding::BigEndian());
    // The count 2, the element size 4, then the elements, each number with its high byte first.
    // The length 16 is given because the text contains zero bytes, at which a plain literal would
    // end.
    const std::string expected("\x00\x00\x00\x02"
                               "\x00\x00\x00\x04"
                               "\x01\x02\x03\x04\x05\x06\x07\x08",
                               16);
    EXPECT_EQ(Content(stream), expected);
    ExpectTwoPairs(array);  // encoded on a copy

    CPHandleStream in = Over(expected);
    Pairs read;
    read.AddItem(Pair{9, 9});  // replaced, not appended to
    read.Read(in, CPDataEncoding::BigEndian());
    ExpectTwoPairs(read);
    // Reading makes room for exactly the two elements in the stream.
    EXPECT_EQ(read.GetCapacity(), 2u);
    // The whole form was consumed, so whatever follows it in a stream can be read next.
    EXPECT_EQ(in.GetPosition(), 16u);
}

TEST(CPArrayStream, NativeFormKeepsTheMachinesOrder) {
    Pairs array = TwoPairs();
    CPHandleStream stream(true, true);
    array.Write(stream, CPDataEncoding::Native());
    // The same values as in the big-endian form, now with the low byte of each number first, in
    // the header as well as in the elements.
    EXPECT_EQ(Content(stream), std::string("\x02\x00\x00\x00"
                                           "\x04\x00\x00\x00"
                                           "\x02\x01\x04\x03\x06\x05\x08\x07",
                                           16));
    // A plain array swaps its two words only: its elements have no stored form of their own.
    CPArray plain(2, 5);
    const std::uint16_t word = 0x0102;
    plain.AddItem(&word);
    CPHandleStream big(true, true);
    // The count and the element size come out big-endian, while the element 0x0102 keeps its order
    // in memory, 02 01.
    plain.WriteToStream(big, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(big), std::string("\x00\x00\x00\x01\x00\x00\x00\x02\x02\x01", 10));

    CPHandleStream empty(true, true);
    // An empty array still writes its 8-byte header, and the element size in it is that of a Pair.
    Pairs().WriteToStream(empty, CPDataEncoding::BigEndian());
    EXPECT_EQ(Content(empty), std::string("\x00\x00\x00\x00\x00\x00\x00\x04", 8));
    // An upper bound: the header is 8 bytes.
    EXPECT_EQ(array.GetStreamSize(), 16u + 2 * 4);
}

TEST(CPArrayStream, AnotherElementSizeLeavesTheArrayEmptyAfterTheHeader) {
    // The header announces elements of 8 bytes where a Pair has 4.
    CPHandleStream in = Over(std::string("\x00\x00\x00\x01\x00\x00\x00\x08"
                                         "ABCDEFGH",
                                         16));
    Pairs array = TwoPairs();
    array.ReadFromStream(in, CPDataEncoding::BigEndian());
    // The two old elements are gone although none was read in their place.
    EXPECT_EQ(array.GetCount(), 0u);
    // Reading stopped right after the header, so the element bytes are still ahead in the stream.
    EXPECT_EQ(in.GetPosition(), 8u);
}

TEST(CPArrayStream, ACountBeyondTheStreamThrowsBeforeAllocating) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first case announces 4294967295 elements with 4 bytes present. The second announces
    // three, which need 12 bytes, and has 8.
    const std::vector<Case> cases = {
        {"huge count", std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x04\x01\x02\x03\x04", 12)},
        {"one element short", std::string("\x00\x00\x00\x03\x00\x00\x00\x04\x01\x02\x03\x04\x05\x06\x07\x08", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPHandleStream in = Over(c.bytes);
        Pairs array = TwoPairs();
        try {
            array.ReadFromStream(in, CPDataEncoding::BigEndian());
            ADD_FAILURE() << "no exception";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), cp_error::kMessageSaysAll);
            EXPECT_EQ(ExceptionMessage(e), ListText(258, 1));
        }
        // The old elements are dropped even though the read failed, so a caller cannot go on with
        // the former content.
        EXPECT_EQ(array.GetCount(), 0u);
    }
}

TEST(CPCollection, CountIsFourBytesInTheEncodingsOrder) {
    // Derives from the collection to set the count directly, without any elements.
    struct Counted : CPCollection {
        explicit Counted(std::uint32_t n) { mCount = n; }
    };
    Counted c(0x01020304);
    CPHandleStream stream(true, true);
    c.Write(stream, CPDataEncoding::BigEndian());
    c.Write(stream, CPDataEncoding::Native());
    // None of the eight bytes is zero, so a plain literal compares in full here.
    EXPECT_EQ(Content(stream), "\x01\x02\x03\x04\x04\x03\x02\x01");
    // Goes back to the start; the read then takes the first four bytes, the big-endian copy.
    stream.SetPosition(0, CPStream::kFromStart);
    Counted back(0);
    back.Read(stream, CPDataEncoding::BigEndian());
    EXPECT_EQ(back.GetCount(), 0x01020304u);
}

// ---- flattened form ----

TEST(CPArrayFlattened, TheBufferSizeTellsTheCountWidth) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::int32_t> items;
    };
    // Copied in the machine's own order below, matching LoadFlattened, which is given no encoding.
    std::int32_t one = 0x11223344;
    std::int32_t two = 0x55667788;
    std::string elements(8, '\0');
    std::memcpy(elements.data(), &one, 4);
    std::memcpy(elements.data() + 4, &two, 4);
    // The count width is the one that leaves a multiple of the element size. With 4-byte elements,
    // 10 = 2 + 2 × 4 means a 2-byte count and 12 = 4 + 2 × 4 a 4-byte count. The third case counts
    // 1 element, so the last four bytes are ignored.
    const std::vector<Case> cases = {
        {"10 bytes: 2-byte count", std::string("\x02\x00", 2) + elements, {one, two}},
        {"12 bytes: 4-byte count", std::string("\x02\x00\x00\x00", 4) + elements, {one, two}},
        {"10 bytes, 1 element and 4 spare", std::string("\x01\x00", 2) + elements, {one}},
        {"4 bytes: no element", std::string("\x00\x00\x00\x00", 4), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ints array = Of({7});
        array.LoadFlattened(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        std::vector<std::int32_t> expected{7};  // loading appends
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(Items(array), expected);
    }
}

TEST(CPArrayFlattened, ASizeWithoutACountWidthThrowsBareCode8) {
    // With 3-byte elements, 9 bytes fit neither width: 9 - 2 = 7 and 9 - 4 = 5 are not multiples
    // of 3.
    CPArray triples(3, 5);
    const std::string nine(9, '\0');
    try {
        triples.LoadFlattened(nine.data(), 9);
        FAIL() << "no exception";
    } catch (std::int16_t code) {
        EXPECT_EQ(code, cp_error::kBadFlattenedSize);
    }
    // The size is judged before anything is added, so the array stays empty.
    EXPECT_EQ(triples.GetCount(), 0u);

    // Single bytes never carry a count.
    CPArray bytes(1, 5);
    // With 1-byte elements any size would fit either width, so the size cannot tell them apart.
    EXPECT_THROW(bytes.LoadFlattened("\x01\x00\x41", 3), std::int16_t);
}

TEST(CPArrayFlattened, ACountBeyondTheBufferThrowsAndAppendsNothing) {
    Ints array = Of({1});
    // The size 6 is 2 + 4, so the first two bytes are taken as the count.
    const std::string bytes("\xFF\xFF\x01\x02\x03\x04", 6);  // 65535 elements announced, 1 present
    try {
        array.LoadFlattened(bytes.data(), 6);
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), cp_error::kMessageSaysAll);
        EXPECT_EQ(ExceptionMessage(e), ListText(258, 1));
    }
    // The size 8 tells a 4-byte count of 4294967295. It must be refused although 4 + 4294967295 ×
    // 4 comes to 0 when cut to 32 bits.
    const std::string big("\xFF\xFF\xFF\xFF\x01\x02\x03\x04", 8);
    EXPECT_THROW(array.LoadFlattenedDecoded(big.data(), 8, CPDataEncoding::Native()), CPException);
    EXPECT_EQ(Items(array), (std::vector<std::int32_t>{1}));
}

// Whole: the count, read in the encoding's order, gives every byte after it; a byte short or over,
// or a size that tells no count width, is not.
TEST(CPArrayFlattened, AWholeBufferHoldsExactlyWhatItsCountGives) {
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
    };
    // Eight bytes, which is two elements at the element size of 4 passed below. The value of the
    // bytes plays no part.
    const std::string two(8, '\x5A');
    // Read big-endian, the bytes 02 00 are 512 elements and not 2, so a count in the wrong order
    // fails like any other wrong count. The case without a width has 11 bytes, and neither 9 nor 7
    // is a multiple of 4.
    const Case cases[] = {
        {"empty", "", true},
        {"2-byte count of 2", std::string("\x00\x02", 2) + two, true},
        {"4-byte count of 2", std::string("\x00\x00\x00\x02", 4) + two, true},
        {"no element", std::string("\x00\x00", 2), true},
        {"1 counted, 2 present", std::string("\x00\x01", 2) + two, false},
        {"3 counted, 2 present", std::string("\x00\x03", 2) + two, false},
        {"count in the other byte order", std::string("\x02\x00", 2) + two, false},
        {"no count width", std::string("\x00\x02\x00", 3) + two, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPArray::IsWholeFlattened(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), 4,
                                            CPDataEncoding::BigEndian()),
                  c.whole)
            << c.what;
}

// Three ways of having no data, each accepted quietly and leaving the one element in place.
TEST(CPArrayFlattened, NothingToLoadFromANullHandleOrAnEmptyBuffer) {
    Ints array = Of({1});
    array.SetFromHandle(nullptr);
    array.LoadFlattened(nullptr, 0);
    array.LoadFlattened("", 0);
    EXPECT_EQ(array.GetCount(), 1u);
}

TEST(CPArrayFlattened, EncodedFormIsByteExactAndRoundTrips) {
    const Pairs array = TwoPairs();
    struct Case {
        std::int16_t width;
        std::string bytes;
    };
    const std::string elements("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // The two forms differ in the width of the count alone; the element bytes after it are the
    // same.
    for (const Case& c : {Case{CPArray::kFourByteCount, std::string("\x00\x00\x00\x02", 4) + elements},
                          Case{CPArray::kTwoByteCount, std::string("\x00\x02", 2) + elements}}) {
        SCOPED_TRACE(c.width);
        // The width of the count plus 2 × 4 bytes of elements: 12 for the wide form and 10 for the
        // narrow one.
        EXPECT_EQ(array.GetFlattenedSize(c.width), c.bytes.size());
        // Starts as null, so the call has to make the handle itself.
        Handle handle = nullptr;
        array.ToHandleEncoded(handle, c.width, CPDataEncoding::BigEndian());
        CPStackHandle owner = CPStackHandle::FromHandle(handle);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), CPGetHandleSize(handle)),
                  c.bytes);
        // Writing must not leave the handle locked behind the caller's back.
        EXPECT_FALSE(platform::IsHandleLocked(handle));
        ExpectTwoPairs(array);

        Pairs back;
        back.SetFromHandleDecoded(handle, CPDataEncoding::BigEndian());
        ExpectTwoPairs(back);
    }
    // The argument is one of the two width constants and not a number of bytes. A plain 2 is
    // neither of them and gives a size of 0.
    EXPECT_EQ(array.GetFlattenedSize(2), 0u);
}

// A 64-bit id and a 16-bit flag: 6 bytes of padding after the flag.
struct Padded {
    // The id needs 8-byte alignment, so the 10 bytes of fields are rounded up to a size of 16.
    std::int64_t id;
    std::int16_t flag;
    // The encodable array needs both functions, but this type stores its fields in the machine's
    // order, so they have nothing to do.
    void Encode(const CPDataEncoding&) {}
    void Decode(const CPDataEncoding&) {}
};

// An element made where memory held something else: its padding holds those bytes.
Padded OverOldBytes(std::int64_t id, std::int16_t flag) {
    alignas(Padded) unsigned char bytes[sizeof(Padded)];
    // Fills the place with a value that is not zero, so padding that was never cleared can be
    // recognised in the output.
    std::memset(bytes, 0xA5, sizeof bytes);
    // Made without parentheses on purpose: with them the element would be set to zero first, and
    // the old bytes would be gone.
    auto* element = new (bytes) Padded;
    element->id = id;
    element->flag = flag;
    Padded copy;
    // Copies raw bytes so that the padding comes along, which copying field by field would not do.
    std::memcpy(static_cast<void*>(&copy), bytes, sizeof copy);
    return copy;
}

TEST(CPArrayPadding, EveryWrittenFormCarriesThePaddingAsZeros) {
    CPEncodableArray_T<Padded> array;
    // The three calls bring elements in by adding, inserting and replacing, so each way has to
    // deal with the padding. The inserted element ends up first, and the last call replaces the
    // one added first.
    array.AddItem(OverOldBytes(0x0102030405060708, 0x0A0B));
    array.InsertItemAt(1, OverOldBytes(1, 2));
    array.SetItem(2, OverOldBytes(0x1112131415161718, 0x1A1B));
    const std::string zeros(6, '\0');
    // Eight bytes of id and two of flag, low byte first, then the six bytes of padding as zeros:
    // 16 in all.
    const std::string first = std::string("\x01\0\0\0\0\0\0\0\x02\0", 10) + zeros;
    const std::string second = std::string("\x18\x17\x16\x15\x14\x13\x12\x11\x1B\x1A", 10) + zeros;
    const std::string elements = first + second;
    const struct {
        const char* form;
        std::function<std::string()> write;
        std::string expected;
    } cases[] = {
        {"flattened",
         [&] {
             // Prefilled with x so that a byte the call leaves out is noticed. The size 4 + 2 × 16
             // = 36 selects the 4-byte count.
             std::string bytes(4 + 32, 'x');
             array.Flatten(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
             return bytes;
         },
         std::string("\x02\0\0\0", 4) + elements},
        {"flattened encoded",
         [&] {
             // Two bytes less, 34 in all, select the 2-byte count.
             std::string bytes(2 + 32, 'x');
             array.FlattenEncoded(bytes.data(), static_cast<std::uint32_t>(bytes.size()), CPDataEncoding::Native());
             return bytes;
         },
         std::string("\x02\0", 2) + elements},
        {"in a handle",
         [&] {
             Handle handle = nullptr;
             array.ToHandle(handle, CPArray::kTwoByteCount);
             CPStackHandle owner = CPStackHandle::FromHandle(handle);
             return std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), CPGetHandleSize(handle));
         },
         std::string("\x02\0", 2) + elements},
        {"streamed",
         [&] {
             CPHandleStream stream(true, true);
             // Here the header is two 4-byte words, the count 2 and the element size 16, before
             // the same elements.
             array.WriteToStream(stream, CPDataEncoding::Native());
             return Content(stream);
         },
         std::string("\x02\0\0\0\x10\0\0\0", 8) + elements},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.write(), c.expected) << c.form;
}

TEST(CPArrayFlattened, TwoByteElementsAlwaysCarryATwoByteCount) {
    CPArray_T<std::uint16_t> shorts(5);
    shorts.AddItem(std::uint16_t{0x0A0B});
    shorts.AddItem(std::uint16_t{0x0C0D});
    // A 4-byte flag sizes the handle for a 4-byte count, the size then tells 2 bytes.
    CPStackHandle owner = CPStackHandle::FromSize(1);
    // The handle already exists with 1 byte, so the call has to resize it and not make a new one.
    Handle handle = owner.GetHandle();
    shorts.ToHandle(handle, CPArray::kFourByteCount);
    // 4 bytes for the asked count and 2 × 2 for the elements.
    ASSERT_EQ(CPGetHandleSize(handle), 8u);
    // For 2-byte elements an even size would fit either width, and the 2-byte count is the one
    // taken. Count and elements therefore fill 6 bytes, and the last two are zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(handle)), 8),
              std::string("\x02\x00\x0B\x0A\x0D\x0C\x00\x00", 8));

    CPArray_T<std::uint16_t> back(5);
    back.SetFromHandle(handle);
    // Reading makes the same choice from the size 8 and goes by the count 2, so the two spare
    // bytes do not become a third element.
    EXPECT_EQ(back.GetCount(), 2u);
    std::uint16_t second = 0;
    back.GetItem(2, second);
    EXPECT_EQ(second, 0x0C0D);
}

TEST(CPArrayFlattened, FlattenNeverWritesPastTheBuffer) {
    Ints array = Of({1, 2, 3});
    std::string buffer(10, 'x');  // 2-byte count, room for 2 elements only
    try {
        // Three elements need 2 + 12 = 14 bytes with the narrow count, so the 10 given are refused
        // with a bare code.
        array.Flatten(buffer.data(), 10);
        FAIL() << "no exception";
    } catch (std::int16_t code) {
        EXPECT_EQ(code, cp_error::kBadFlattenedSize);
    }
    // Still filled with x throughout: neither the count nor the elements that would have fitted
    // were written.
    EXPECT_EQ(buffer, std::string(10, 'x'));
    // A buffer of size 0 is no error; the call simply writes nothing.
    array.Flatten(buffer.data(), 0);
    EXPECT_EQ(buffer, std::string(10, 'x'));
}

// ---- object arrays ----

TEST(CPObjectArray, HoldsPointersAndIgnoresNullWhenAdding) {
    // The values do not matter, as the array compares addresses. stranger is never added and
    // serves as an object that cannot be found.
    int a = 0, b = 0, c = 0, stranger = 0;
    CPObjectArray_T<int> array(5);
    EXPECT_EQ(array.GetElementSize(), sizeof(void*));
    array.AddObject(&a);
    array.AddObject(nullptr);
    array.AddObject(&b);
    array.AddObject(&a);
    EXPECT_EQ(array.GetCount(), 3u);
    // Refuses an object already present, and null as well, while the plain AddObject took a second
    // time.
    EXPECT_FALSE(array.AddObjectOnce(&b));
    EXPECT_FALSE(array.AddObjectOnce(nullptr));
    EXPECT_TRUE(array.AddObjectOnce(&c));

    std::uint32_t index = 0;
    EXPECT_TRUE(array.FindObject(&a, &index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(array.RemoveObject(&a));  // the first occurrence
    // Of a, b, a, c the first a is gone, so b has moved to place 1 and the other a to place 2.
    EXPECT_EQ(array.GetObjectAt(1), &b);
    EXPECT_EQ(array.GetObjectAt(2), &a);
    EXPECT_FALSE(array.RemoveObject(nullptr));
    EXPECT_FALSE(array.RemoveObject(&stranger));
    // Null is ignored when adding but may be put into an existing place, and FindObject then finds
    // it like any other pointer.
    array.SetObjectAt(1, nullptr);
    EXPECT_TRUE(array.FindObject(nullptr, &index));
    EXPECT_EQ(index, 1u);
    // Three entries are left after the removal, so 4 is past the end and 0 is before the start.
    EXPECT_THROW(array.GetObjectAt(4), CPException);
    EXPECT_THROW(array.SetObjectAt(0, &a), CPException);
}

TEST(CPObjectArray, SetCountMakesNullEntriesEvenOverOldOnes) {
    int a = 0;
    CPObjectArray array(5);
    EXPECT_EQ(array.SetCount(3), 0u);
    for (std::uint32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(array.GetObjectAt(i), nullptr);
    array.SetObjectAt(2, &a);
    array.SetObjectAt(3, &a);
    // Cutting the count and raising it again brings places 2 and 3 back. They must read as null
    // and not as the pointers that stood there before.
    array.SetCount(1);
    array.SetCount(3);
    EXPECT_EQ(array.GetObjectAt(2), nullptr);
    EXPECT_EQ(array.GetObjectAt(3), nullptr);
}

TEST(CPObjectArray, FindByAndForEachPassThePointers) {
    int values[3] = {10, 20, 30};
    CPObjectArray_T<int> array(5);
    for (int& v : values)
        array.AddObject(&v);
    int wanted = 20;
    std::uint32_t index = 0;
    // Gives the object itself and its place through the last argument. Without a match the result
    // is null, as the second search shows.
    int* found = array.FindObjectBy(&wanted, nullptr,
                                    [](void* ctx, int* object, std::uint32_t, void*) {
                                        return *object == *static_cast<int*>(ctx);
                                    },
                                    &index);
    EXPECT_EQ(found, &values[1]);
    EXPECT_EQ(index, 2u);
    wanted = 5;
    EXPECT_EQ(array.FindObjectBy(&wanted, nullptr,
                                 [](void* ctx, int* object, std::uint32_t, void*) {
                                     return *object == *static_cast<int*>(ctx);
                                 }),
              nullptr);

    int sum = 0;
    // Stops after the second object, so the sum is 10 + 20 = 30 and the answer is false, as it is
    // for ForEachItem.
    EXPECT_FALSE(array.ForEachObject(&sum, [](void* object, std::uint32_t index, void* data, bool& stop) {
        *static_cast<int*>(data) += *static_cast<int*>(object);
        stop = index == 2;
    }));
    EXPECT_EQ(sum, 30);
}

}  // namespace
