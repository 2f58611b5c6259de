/*
 * Checks that a controller deletes its registered dependants once each and in order, and that one
 * deleted early or let go drops out of its list. A dependant registers with the controller passed
 * to its constructor and unregisters when deleted, so the tests create most of them with new and
 * leave them to the owner. Names are logged at deletion, so a second deletion would appear as a
 * repeated name.
 */
#include "framework/foundation/core/CPLifeControler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Owner : public CPLifeControler {
public:
    std::uint32_t Registered() const { return GetDependants().GetCount(); }
};

// Writes its name when deleted; may delete another dependant on the way.
class Tracked : public CPLifeDependant {
public:
    Tracked(CPLifeControler* controler, std::string name, Log& log)
        : CPLifeDependant(controler), mName(std::move(name)), mLog(log) {}
    ~Tracked() override {
        // Logged before the other one is deleted, so the outer name comes first. The base class
        // destructor runs only after this body, which nests the second deletion inside the first.
        mLog.push_back(mName);
        delete mAlsoDelete;
    }
    void AlsoDelete(Tracked* other) { mAlsoDelete = other; }
    bool HasControler() const { return GetControler() != nullptr; }

private:
    std::string mName;
    Log& mLog;
    Tracked* mAlsoDelete = nullptr;
};

TEST(CPLifeControler, DeletesItsDependantsInRegistrationOrder) {
    Log log;
    {
        Owner owner;
        new Tracked(&owner, "A", log);
        new Tracked(&owner, "B", log);
        new Tracked(&owner, "C", log);
        EXPECT_EQ(owner.Registered(), 3u);
    }
    EXPECT_EQ(log, (Log{"A", "B", "C"}));
}

TEST(CPLifeControler, ADependantDeletedFirstIsNotDeletedAgain) {
    Log log;
    {
        Owner owner;
        new Tracked(&owner, "A", log);
        auto* b = new Tracked(&owner, "B", log);
        new Tracked(&owner, "C", log);
        delete b;
        EXPECT_EQ(owner.Registered(), 2u);
    }
    // B unregistered itself when deleted by hand; the owner then deletes the other two, still in
    // registration order.
    EXPECT_EQ(log, (Log{"B", "A", "C"}));
}

TEST(CPLifeControler, ADependantDeletingAnotherLeavesEveryOneDeletedOnce) {
    Log log;
    {
        Owner owner;
        auto* a = new Tracked(&owner, "A", log);
        new Tracked(&owner, "B", log);
        auto* c = new Tracked(&owner, "C", log);
        // A's destructor deletes C while the owner is working through its dependants. C must have
        // left the list before its turn comes, which gives A, C, B.
        a->AlsoDelete(c);
    }
    EXPECT_EQ(log, (Log{"A", "C", "B"}));

    log.clear();
    Owner owner;
    auto* x = new Tracked(&owner, "X", log);
    x->AlsoDelete(new Tracked(&owner, "Y", log));
    owner.DeleteAll();
    EXPECT_EQ(log, (Log{"X", "Y"}));
    EXPECT_EQ(owner.Registered(), 0u);
}

TEST(CPLifeControler, RegistersEachDependantOnceAndNeverNull) {
    Log log;
    Owner owner;
    auto* a = new Tracked(&owner, "A", log);
    // The constructor has already registered it; a second entry would get it deleted twice.
    owner.AddDependant(a);
    owner.AddDependant(nullptr);
    EXPECT_EQ(owner.Registered(), 1u);
    owner.RemoveDependant(a);
    EXPECT_EQ(owner.Registered(), 0u);
    owner.DeleteAll();
    EXPECT_TRUE(log.empty());  // let go, not deleted
    // Once removed, the dependant belongs to the test, which has to delete it.
    delete a;
    EXPECT_EQ(log, (Log{"A"}));
}

TEST(CPLifeControler, ADependantLetGoMayOutliveItsControler) {
    Log log;
    auto owner = std::make_unique<Owner>();
    auto kept = std::make_unique<Tracked>(owner.get(), "K", log);
    owner->RemoveDependant(kept.get());
    // Removal also clears the dependant's own pointer to its controller; otherwise its destructor
    // would use that pointer after the owner is gone.
    EXPECT_FALSE(kept->HasControler());
    owner.reset();
    kept.reset();  // must not reach the deleted controller
    EXPECT_EQ(log, (Log{"K"}));

    // Registered again, it unregisters when deleted.
    Owner other;
    auto* again = new Tracked(&other, "R", log);
    other.RemoveDependant(again);
    other.AddDependant(again);
    EXPECT_TRUE(again->HasControler());
    delete again;
    EXPECT_EQ(other.Registered(), 0u);

    // With no controller to delete it, a dependant can live on the stack.
    Tracked alone(nullptr, "N", log);
    EXPECT_FALSE(alone.HasControler());
}

}  // namespace
