/*
 * These tests pin down how a broadcaster delivers messages to its listeners and how an array
 * reports its changes through the same mechanism. In the first half, recorders append to one
 * shared log, so its order shows who was reached, when, and in which nesting; actions run inside a
 * delivery then add, remove or delete participants. In the second half, a recorder attached to a
 * filled array turns each message into a number with its decoded parameter, and tests compare the
 * whole sequence. Logs and recorded messages are cleared between steps where a test checks a later
 * phase on its own.
 */
#include "framework/foundation/core/CPBroadcaster.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr OSType kTest = FourCC("TEST");

// Writes "<name><number>" for every message, then runs its action.
class Recorder : public CPListener {
public:
    using Action = std::function<void(CPBroadcaster&, std::int32_t number)>;

    Recorder(std::string name, std::vector<std::string>& log, Action action = {})
        : mName(std::move(name)), mLog(log), mAction(std::move(action)) {}

    // The entry is logged before the action runs, so an action that throws, broadcasts again or
    // removes listeners still leaves its own delivery on record, ahead of anything it causes.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) override {
        EXPECT_EQ(kind, kTest);
        mLog.push_back(mName + std::to_string(number));
        if (mAction)
            mAction(broadcaster, number);
    }
    // Lets an action be installed after construction, which tests need when the lambda captures
    // the recorder itself or recorders declared after it.
    void SetAction(Action action) { mAction = std::move(action); }

private:
    std::string mName;
    // Held by reference so that several recorders interleave in one log; the log must therefore be
    // declared before them and outlive them.
    std::vector<std::string>& mLog;
    Action mAction;
};

using Log = std::vector<std::string>;

TEST(CPBroadcaster, DeliversInRegistrationOrderWhateverTheBroadcastingFlag) {
    Log log;
    CPBroadcaster sender;
    Recorder a("A", log), b("B", log), c("C", log);
    sender.AddListener(&a);
    sender.AddListener(&b);
    sender.AddListener(&c);
    // A null listener is accepted without effect: it is not reported as registered, and the
    // broadcast below still logs just three entries.
    sender.AddListener(nullptr);
    EXPECT_TRUE(sender.HasListener(&b));
    EXPECT_FALSE(sender.HasListener(nullptr));

    EXPECT_TRUE(sender.IsBroadcasting());
    // SetBroadcasting returns the previous state, hence true here and false on the repeated call.
    // The flag does not gate BroadcastMessage, which still reaches all three listeners below.
    EXPECT_TRUE(sender.SetBroadcasting(false));
    EXPECT_FALSE(sender.SetBroadcasting(false));
    EXPECT_FALSE(sender.IsBroadcasting());
    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"A1", "B1", "C1"}));
}

TEST(CPBroadcaster, TheOnceFlagKeepsASingleRegistration) {
    Log log;
    CPBroadcaster sender;
    Recorder a("A", log);
    sender.AddListener(&a);
    // With the flag set, a listener already present is not added again, so message 1 is logged
    // once.
    sender.AddListener(&a, true);
    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"A1"}));

    // Without the flag a duplicate is kept and counts as a separate registration: message 2
    // arrives twice, one removal leaves one registration for message 3, and a second removal
    // clears it.
    sender.AddListener(&a);
    sender.BroadcastMessage(kTest, 2, nullptr);
    sender.RemoveListener(&a);  // one of the two registrations
    sender.BroadcastMessage(kTest, 3, nullptr);
    EXPECT_EQ(log, (Log{"A1", "A2", "A2", "A3"}));
    sender.RemoveListener(&a);
    EXPECT_FALSE(sender.HasListener(&a));
}

TEST(CPBroadcaster, ListenerExceptionsNeverReachTheSender) {
    Log log;
    CPBroadcaster sender;
    // Each message number selects a different kind of throw, so the three broadcasts cover three
    // exception paths. B is registered after A and must still be reached each time.
    Recorder a("A", log, [](CPBroadcaster&, std::int32_t n) {
        if (n == 1)
            throw CPException::FromCode(5);
        if (n == 2)
            ThrowBareCode(1);
        throw std::runtime_error("other");
    });
    Recorder b("B", log);
    sender.AddListener(&a);
    sender.AddListener(&b);
    for (std::int32_t n : {1, 2, 3})
        EXPECT_NO_THROW(sender.BroadcastMessage(kTest, n, nullptr));
    EXPECT_EQ(log, (Log{"A1", "B1", "A2", "B2", "A3", "B3"}));
}

TEST(CPBroadcaster, ListenersRemovedDuringADeliveryGetNothingMore) {
    struct Case {
        const char* what;
        // Runs inside B's handling of message 1. The field first is the log expected from that
        // delivery, second the log of message 2 after clearing.
        std::function<void(CPBroadcaster&, Recorder& a, Recorder& b, Recorder& c)> duringB;
        Log first, second;
    };
    // B sits in the middle, so the cases remove the current, a later and an earlier entry. C
    // removed before its turn misses message 1, while removing A and B together must not make the
    // delivery skip C.
    const std::vector<Case> cases = {
        {"B removes itself", [](CPBroadcaster& s, Recorder&, Recorder& b, Recorder&) { s.RemoveListener(&b); },
         {"A1", "B1", "C1"}, {"A2", "C2"}},
        {"B removes C", [](CPBroadcaster& s, Recorder&, Recorder&, Recorder& c) { s.RemoveListener(&c); },
         {"A1", "B1"}, {"A2", "B2"}},
        {"B removes A and itself",
         [](CPBroadcaster& s, Recorder& a, Recorder& b, Recorder&) {
             s.RemoveListener(&a);
             s.RemoveListener(&b);
         },
         {"A1", "B1", "C1"}, {"C2"}},
        {"B stops listening", [](CPBroadcaster&, Recorder&, Recorder& b, Recorder&) { b.StopListening(); },
         {"A1", "B1", "C1"}, {"A2", "C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        CPBroadcaster sender;
        Recorder a("A", log), b("B", log), cc("C", log);
        // The action is limited to message 1 so that message 2 shows the resulting list without
        // changing it again.
        b.SetAction([&](CPBroadcaster& s, std::int32_t n) {
            if (n == 1)
                c.duringB(s, a, b, cc);
        });
        sender.AddListener(&a);
        sender.AddListener(&b);
        sender.AddListener(&cc);
        sender.BroadcastMessage(kTest, 1, nullptr);
        EXPECT_EQ(log, c.first);
        log.clear();
        sender.BroadcastMessage(kTest, 2, nullptr);
        EXPECT_EQ(log, c.second);
    }
}

// The late listener joins at the end of the list while message 1 is at A and is still reached, so
// a delivery cannot work from a count taken at its start.
TEST(CPBroadcaster, AListenerAddedDuringADeliveryGetsTheMessageBeingDelivered) {
    Log log;
    CPBroadcaster sender;
    Recorder late("L", log);
    Recorder a("A", log, [&](CPBroadcaster& s, std::int32_t n) {
        if (n == 1)
            s.AddListener(&late);
    });
    sender.AddListener(&a);
    sender.BroadcastMessage(kTest, 1, nullptr);
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"A1", "L1", "A2", "L2"}));
}

TEST(CPBroadcaster, NestedBroadcastsRunFirstAndThePurgeWaitsForTheOuterOne) {
    Log log;
    CPBroadcaster sender;
    Recorder a("A", log), b("B", log), c("C", log);
    // On message 1, A logs A1 and starts message 2, in which A removes itself and B and C are
    // served. The outer delivery then resumes with B1 and C1, and message 3 finds A gone.
    a.SetAction([&](CPBroadcaster& s, std::int32_t n) {
        if (n == 1)
            s.BroadcastMessage(kTest, 2, nullptr);
        else
            s.RemoveListener(&a);  // purged at once, the outer delivery would skip B
    });
    sender.AddListener(&a);
    sender.AddListener(&b);
    sender.AddListener(&c);
    sender.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(log, (Log{"A1", "A2", "B2", "C2", "B1", "C1"}));
    log.clear();
    sender.BroadcastMessage(kTest, 3, nullptr);
    EXPECT_EQ(log, (Log{"B3", "C3"}));
}

TEST(CPBroadcaster, ADeletedListenerIsDetachedFromEveryBroadcaster) {
    Log log;
    CPBroadcaster one, two;
    auto gone = std::make_unique<Recorder>("G", log);
    Recorder stays("S", log);
    one.AddListener(gone.get());
    two.AddListener(gone.get());
    // The double registration checks that the listener's destructor undoes both entries; one left
    // behind would make message 2 call through a dangling pointer.
    two.AddListener(gone.get());
    one.AddListener(&stays);
    gone.reset();
    one.BroadcastMessage(kTest, 1, nullptr);
    two.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"S1"}));
}

TEST(CPBroadcaster, ADeletedBroadcasterIsRemovedFromItsListeners) {
    Log log;
    Recorder listener("L", log);
    auto gone = std::make_unique<CPBroadcaster>();
    CPBroadcaster stays;
    gone->AddListener(&listener);
    // Registered twice so that destroying the broadcaster has to drop both of the listener's links
    // to it, while the link to the other broadcaster stays until StopListening.
    gone->AddListener(&listener);
    stays.AddListener(&listener);
    gone.reset();
    // The listener must not come back to the deleted broadcaster.
    listener.StopListening();
    EXPECT_FALSE(stays.HasListener(&listener));
    stays.BroadcastMessage(kTest, 1, nullptr);
    EXPECT_TRUE(log.empty());
}

// Deletes itself on its first message.
class SelfDeleting : public CPListener {
public:
    explicit SelfDeleting(Log& log) : mLog(log) {}
    void ListenToMessage(CPBroadcaster&, OSType, std::int32_t number, void*) override {
        mLog.push_back("S" + std::to_string(number));
        // Needs an object created with new, and has to be the last statement because no member may
        // be touched afterwards.
        delete this;
    }

private:
    Log& mLog;
};

TEST(CPBroadcaster, ListenersDeletedDuringADelivery) {
    Log log;
    CPBroadcaster sender;
    auto other = std::make_unique<Recorder>("O", log);
    // Frees the third listener before its turn, so no O1 is logged. On message 2 the pointer is
    // already empty and the reset does nothing.
    Recorder deleter("D", log, [&](CPBroadcaster&, std::int32_t) { other.reset(); });
    // No one else owns this object; the first broadcast frees it, and the sender must then carry
    // on to the next listener without using it.
    sender.AddListener(new SelfDeleting(log));
    sender.AddListener(&deleter);
    sender.AddListener(other.get());
    sender.BroadcastMessage(kTest, 1, nullptr);
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"S1", "D1", "D2"}));
}

TEST(CPBroadcaster, ABroadcasterDeletedByItsListenerStopsDelivering) {
    Log log;
    auto sender = std::make_unique<CPBroadcaster>();
    Recorder after("C", log);
    // K gets message 1, sends message 2 from inside it, and destroys the sender while both
    // deliveries are on the stack. Each must then stop without touching the broadcaster, so C
    // receives neither message.
    Recorder killer("K", log, [&](CPBroadcaster& s, std::int32_t n) {
        if (n == 1)
            s.BroadcastMessage(kTest, 2, nullptr);  // the inner delivery ends the sender
        else
            sender.reset();
    });
    sender->AddListener(&killer);
    sender->AddListener(&after);
    sender->BroadcastMessage(kTest, 1, nullptr);
    EXPECT_EQ(sender, nullptr);
    EXPECT_EQ(log, (Log{"K1", "K2"}));
    // The listeners outlived their broadcaster, so this must work without reaching back to the
    // deleted object.
    after.StopListening();
    killer.StopListening();
}

// Inside the guard a removed listener stops counting as registered at once, and may even be
// destroyed before the guard ends. Neither the broadcast nor the end of the nested or outer guard
// may use its pointer afterwards.
TEST(CPBroadcaster, ACleanerDefersRemovalsToItsEnd) {
    Log log;
    CPBroadcaster sender;
    auto a = std::make_unique<Recorder>("A", log);
    Recorder b("B", log);
    sender.AddListener(a.get());
    sender.AddListener(&b);
    {
        CPBroadcasterCleaner cleaner(sender);
        sender.RemoveListener(a.get());
        EXPECT_FALSE(sender.HasListener(a.get()));
        a.reset();
        sender.BroadcastMessage(kTest, 1, nullptr);
        {
            CPBroadcasterCleaner nested(sender);
        }
    }
    sender.BroadcastMessage(kTest, 2, nullptr);
    EXPECT_EQ(log, (Log{"B1", "B2"}));
}

// ---- broadcasting arrays ----

struct Message {
    std::int32_t number;
    std::vector<std::int32_t> parameter;  // the u32 index, or the two i16
    bool operator==(const Message&) const = default;
};

// Lets the test framework print readable values on a mismatch; a move from 2 to 5 appears as "9(2
// 5 )".
std::ostream& operator<<(std::ostream& out, const Message& m) {
    out << m.number << "(";
    for (std::int32_t p : m.parameter)
        out << p << " ";
    return out << ")";
}

using Messages = std::vector<Message>;

class ArrayRecorder : public CPListener {
public:
    // The message number decides what the untyped parameter points to: one unsigned index from
    // kItemSet through kItemRemoved, two 16-bit indexes for a move or swap, and null otherwise.
    // The range test relies on those constants being consecutive. Values are copied out during the
    // call, so the record does not depend on the sender's storage.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        EXPECT_EQ(kind, FourCC("ARAY"));
        Message m{number, {}};
        if (number >= cp_array_message::kItemSet && number <= cp_array_message::kItemRemoved)
            m.parameter = {static_cast<std::int32_t>(*static_cast<std::uint32_t*>(parameter))};
        else if (number == cp_array_message::kItemMoved || number == cp_array_message::kItemsSwapped)
            m.parameter = {static_cast<std::int16_t*>(parameter)[0], static_cast<std::int16_t*>(parameter)[1]};
        else
            EXPECT_EQ(parameter, nullptr) << number;
        messages.push_back(m);
    }
    Messages messages;
};

using Shorts = CPBroadcastArray_T<std::int16_t>;

struct Watched {
    Shorts array;
    // Declared after the array, so it is destroyed first and detaches while the array still
    // exists.
    ArrayRecorder recorder;
    Watched() {
        for (std::int16_t v : {10, 20, 30, 40, 50})
            array.AddItem(v);
        // Attached after filling, so the five additions are not recorded and tests start with an
        // empty message list.
        array.AddListener(&recorder);
    }
};

TEST(CPBroadcastArray, EachChangeSendsItsMessageAfterwards) {
    struct Case {
        const char* what;
        std::function<void(Shorts&)> change;
        Messages expected;
    };
    const std::int16_t v = 7;
    // Item indexes start at 1: adding to five items reports 6, and inserting at 40 is clamped to 6
    // as well. Bulk changes send the pair 3 and 4 instead of one message per item, and appending
    // an empty array sends nothing.
    const std::vector<Case> cases = {
        {"RemoveAll", [](Shorts& a) { a.RemoveAll(); }, {{1, {}}, {2, {}}}},
        {"SetItem", [&](Shorts& a) { a.SetItem(4, v); }, {{5, {4}}}},
        {"AddItem", [&](Shorts& a) { a.AddItem(v); }, {{6, {6}}}},
        {"InsertItemAt", [&](Shorts& a) { a.InsertItemAt(2, v); }, {{7, {2}}}},
        {"InsertItemAt past the end", [&](Shorts& a) { a.InsertItemAt(40, v); }, {{7, {6}}}},
        {"RemoveItemAt", [](Shorts& a) { a.RemoveItemAt(3); }, {{8, {3}}}},
        {"MoveItem", [](Shorts& a) { a.MoveItem(2, 5); }, {{9, {2, 5}}}},
        {"SwapItems", [](Shorts& a) { a.SwapItems(4, 1); }, {{10, {4, 1}}}},
        {"AppendItems", [&](Shorts& a) { a.AppendItems(1, &v); }, {{3, {}}, {4, {}}}},
        {"AppendArray", [](Shorts& a) { a.AppendArray(CPArray_T<std::int16_t>(5)); }, {}},
        {"LoadFlattened", [](Shorts& a) { a.LoadFlattened("\x01\x00\x07\x00", 4); }, {{3, {}}, {4, {}}}},
        {"LoadFlattenedDecoded silent",
         [](Shorts& a) { a.LoadFlattenedDecoded("\x01\x00\x07\x00", 4, CPDataEncoding::Native()); }, {}},
        {"SetCount silent", [](Shorts& a) { a.SetCount(2); }, {}},
        {"bad index sends nothing", [&](Shorts& a) { EXPECT_THROW(a.SetItem(9, v), CPException); }, {}},
        {"bad move sends nothing", [](Shorts& a) { EXPECT_THROW(a.MoveItem(2, 6), CPException); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh array of five items per case keeps the expected indexes independent of earlier
        // changes.
        Watched w;
        w.array.SetBroadcasting(false);  // the array sends anyway
        c.change(w.array);
        EXPECT_EQ(w.recorder.messages, c.expected);
    }
}

TEST(CPBroadcastArray, ReadingAStreamIsOneBatchChange) {
    CPHandleStream stream(true, true);
    CPArray_T<std::int16_t> source(5);
    source.AddItem(std::int16_t{3});
    source.WriteToStream(stream, CPDataEncoding::BigEndian());
    // Writing leaves the position after the data, so the stream is rewound before it is read back.
    stream.SetPosition(0, CPStream::kFromStart);

    Watched w;
    w.array.ReadFromStream(stream, CPDataEncoding::BigEndian());
    // The old items are removed inside the batch, so messages 1 and 2 fall between 3 and 4, and
    // the item read in gets no message of its own.
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {1, {}}, {2, {}}, {4, {}}}));
    EXPECT_EQ(w.array.GetCount(), 1u);
}

TEST(CPBroadcastArray, SortReportsEveryExchange) {
    Watched w;
    // Puts 50 first and 10 last so the sort has something to exchange; the message from this swap
    // is cleared before sorting.
    w.array.SwapItems(1, 5);
    w.recorder.messages.clear();
    // A negative result places the key before the element, which gives ascending order and brings
    // 10 back to the front.
    EXPECT_TRUE(w.array.Sort(nullptr, [](const std::int16_t& key, const std::int16_t& e, std::uint32_t, void*) {
        return key - e;
    }));
    ASSERT_FALSE(w.recorder.messages.empty());
    for (const Message& m : w.recorder.messages)
        EXPECT_EQ(m.number, cp_array_message::kItemsSwapped);
    std::int16_t first = 0;
    w.array.GetItem(1, first);
    EXPECT_EQ(first, 10);
}

// Listeners see a reorder as the array emptied and loaded again, once, in its new order; a bad
// order sends nothing.
TEST(CPBroadcastArray, AReorderIsToldAsOneReload) {
    Watched w;
    // The order lists old positions counted from 0, whereas GetItem counts from 1: position 4
    // comes first, so item 1 becomes 50.
    w.array.Reorder({4, 3, 2, 1, 0});
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {1, {}}, {2, {}}, {4, {}}}));
    std::int16_t first = 0;
    w.array.GetItem(1, first);
    EXPECT_EQ(first, 50);

    w.recorder.messages.clear();
    {
        // With a batch already open, the reorder joins it and adds no second pair of 3 and 4.
        CPStackArrayLoad load(w.array);
        w.array.Reorder({4, 3, 2, 1, 0});
    }
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {1, {}}, {2, {}}, {4, {}}}));

    w.recorder.messages.clear();
    // The length is right, but 0 occurs twice and 4 is missing. The order has to be checked before
    // the first message, since nothing may be sent.
    EXPECT_THROW(w.array.Reorder({0, 0, 1, 2, 3}), CPException);
    EXPECT_TRUE(w.recorder.messages.empty());
}

// Both calls return whether a batch was open beforehand. Begins are not counted: after two of them
// a single EndLoad closes the batch, the next returns false, and just one 3 and one 4 are sent.
TEST(CPBroadcastArray, BeginAndEndLoadTellWhetherABatchWasUnderWay) {
    Watched w;
    EXPECT_FALSE(w.array.EndLoad());
    EXPECT_FALSE(w.array.BeginLoad());
    EXPECT_TRUE(w.array.BeginLoad());
    EXPECT_TRUE(w.array.EndLoad());
    EXPECT_FALSE(w.array.EndLoad());
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {4, {}}}));
}

TEST(CPStackArrayLoad, NestedGuardsMakeOneBatchAroundTheAppends) {
    Watched w;
    const std::int16_t values[2] = {1, 2};
    {
        CPStackArrayLoad outer(w.array);
        w.array.AppendItems(2, values);
        {
            CPStackArrayLoad inner(w.array);
            w.array.AppendItems(1, values);
        }
        // The inner guard found a batch open, so its end must not close it; message 4 waits for
        // the outer guard. Neither append sent messages of its own.
        EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}}));
    }
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {4, {}}}));
    // Five initial items plus two and one appended.
    EXPECT_EQ(w.array.GetCount(), 8u);
}

TEST(CPStackArrayLoad, AnEscapingExceptionStillEndsTheBatch) {
    Watched w;
    try {
        CPStackArrayLoad load(w.array);
        // Index 99 is out of range for five items, so this throws and unwinding destroys the
        // guard, which sends message 4 before the handler runs.
        w.array.RemoveItemAt(99);
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), cp_error::kBadIndex);
    }
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {4, {}}}));

    // A batch ended early by hand is not ended twice.
    w.recorder.messages.clear();
    {
        CPStackArrayLoad load(w.array);
        // The guard's destructor later finds no open batch, so message 4 is still sent once.
        w.array.EndLoad();
    }
    EXPECT_EQ(w.recorder.messages, (Messages{{3, {}}, {4, {}}}));
}

}  // namespace
