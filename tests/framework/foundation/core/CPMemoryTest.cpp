/*
 * Checks the helpers that create, resize, copy, append to, lock and dispose of memory handles, and
 * the stack objects built on them. The bytes behind a handle may move when the block grows, and a
 * lock prevents that, so the tests compare address, content and lock state around each operation.
 * Platform errors surface as CPException carrying the platform's code. Guards sit in inner blocks
 * so that the effect of their destructors can be checked right after.
 */
#include "framework/foundation/core/CPMemory.h"

#include "framework/foundation/core/CPException.h"
#include "platform/memory/SharedObject.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testing_pstring::Bytes;
using testing_stream::Content;

namespace {

TEST(CPMemory, NewHandlesAreClearedAndSized) {
    CPStackHandle cleared = CPStackHandle::FromSize(16);
    EXPECT_EQ(CPGetHandleSize(cleared.GetHandle()), 16u);
    EXPECT_EQ(Content(cleared.GetHandle()), std::string(16, '\0'));

    CPStackHandle empty;
    // A default stack handle is a real block of size 0. The size helper answers 0 for a null
    // handle as well, so only this check tells the two apart.
    EXPECT_NE(empty.GetHandle(), nullptr);
    EXPECT_EQ(CPGetHandleSize(empty.GetHandle()), 0u);
    EXPECT_EQ(CPGetHandleSize(nullptr), 0u);

    CPStackHandle copy = CPStackHandle::FromBlock("abc", 3);
    EXPECT_EQ(Content(copy.GetHandle()), "abc");
}

TEST(CPMemory, ResizeKeepsContentAndClearsTheRest) {
    CPStackHandle h = CPStackHandle::FromBlock("abcd", 4);
    SetHandleSizeChecked(h.GetHandle(), 6);
    // The length is given explicitly because a string built from the literal alone would stop at
    // the first zero byte.
    EXPECT_EQ(Content(h.GetHandle()), std::string("abcd\0\0", 6));
    SetHandleSizeChecked(h.GetHandle(), 2);
    EXPECT_EQ(Content(h.GetHandle()), "ab");
    // Resizing null returns null without throwing, whereas duplicating null or appending to it
    // throws.
    EXPECT_EQ(SetHandleSizeChecked(nullptr, 10), nullptr);
}

TEST(CPMemory, DuplicateAndAppend) {
    CPStackHandle a = CPStackHandle::FromBlock("ab", 2);
    CPStackHandle dup = CPStackHandle::FromHandle(DuplicateHandle(a.GetHandle()));
    EXPECT_NE(dup.GetHandle(), a.GetHandle());
    EXPECT_EQ(Content(dup.GetHandle()), "ab");

    AppendToHandle(a.GetHandle(), "cd", 2);
    EXPECT_EQ(Content(a.GetHandle()), "abcd");
    // The source comes first here, the reverse of AppendToHandle: the "ab" of dup goes onto the
    // end of a.
    AppendHandleToHandle(dup.GetHandle(), a.GetHandle());
    EXPECT_EQ(Content(a.GetHandle()), "abcdab");
    // Source and destination are one block, whose bytes may move as it grows from 6 to 12, so the
    // source must be read at its new place. The next checks show the right content and no lock
    // left behind.
    AppendHandleToHandle(a.GetHandle(), a.GetHandle());
    EXPECT_EQ(Content(a.GetHandle()), "abcdababcdab");
    EXPECT_FALSE(platform::IsHandleLocked(a.GetHandle()));
}

TEST(CPMemory, PlatformErrorsThrowWithTheirCode) {
    try {
        DuplicateHandle(nullptr);
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), platform::kNilHandleErr);
    }
    EXPECT_THROW(AppendToHandle(nullptr, "x", 1), CPException);
}

TEST(CPMemory, HandleLockRestoresThePreviousState) {
    CPStackHandle h = CPStackHandle::FromSize(4);
    {
        CPStackHandleLock lock(h.GetHandle());
        EXPECT_TRUE(platform::IsHandleLocked(h.GetHandle()));
        EXPECT_EQ(lock.GetPtr(), platform::HandleData(h.GetHandle()));
    }
    EXPECT_FALSE(platform::IsHandleLocked(h.GetHandle()));

    // Locked by the caller beforehand: the guard has to put back the state it found, as a plain
    // unlock would undo the caller's lock.
    platform::HLock(h.GetHandle());
    { CPStackHandleLock lock(h.GetHandle()); }
    EXPECT_TRUE(platform::IsHandleLocked(h.GetHandle()));

    CPStackHandleLock nothing(nullptr);
    EXPECT_EQ(nothing.GetPtr(), nullptr);
}

TEST(CPMemory, LockRestoredWhenAnExceptionPasses) {
    CPStackHandle h = CPStackHandle::FromSize(4);
    try {
        CPStackHandleLock lock(h.GetHandle());
        throw CPException::FromCode(5);
    } catch (const CPException&) {
    }
    // Unwinding destroyed the guard before the handler was entered, so the block is unlocked
    // again.
    EXPECT_FALSE(platform::IsHandleLocked(h.GetHandle()));
}

TEST(CPMemory, StackPtrIsLockedAndCleared) {
    // This one keeps its block locked from construction on, so GetPtr can be used without a
    // separate guard.
    CPStackPtr p(8);
    EXPECT_TRUE(platform::IsHandleLocked(p.GetHandle()));
    EXPECT_EQ(std::memcmp(p.GetPtr(), "\0\0\0\0\0\0\0\0", 8), 0);
    CPStackPtr q = CPStackPtr::FromBlock("xyz", 3);
    EXPECT_EQ(std::memcmp(q.GetPtr(), "xyz", 3), 0);
}

// A pointer taken under a lock stays valid: the block changes size only within its storage, and
// growing it further fails with the memory error, the block as it was.
TEST(CPMemory, ALockedBlockKeepsItsAddress) {
    // Returns 0 when the resize succeeds, otherwise the exception's code, after checking that the
    // message is the one for memory errors.
    const auto memoryCode = [](Handle h, std::uint32_t size) -> std::int16_t {
        try {
            SetHandleSizeChecked(h, size);
        } catch (const CPException& e) {
            EXPECT_EQ(Bytes(e.GetMessage()),
                      Bytes(CPPString::FromStringList(cp_error_text::kList, cp_error_text::kMemory)));
            return e.GetCode();
        }
        return 0;
    };
    CPStackHandle h = CPStackHandle::FromBlock("abcdefgh", 8);
    {
        CPStackHandleLock lock(h.GetHandle());
        std::uint8_t* const at = lock.GetPtr();
        // Shrinking from 8 to 3 keeps the storage, so the later growth to 6 fits without a move.
        // Bytes 3 to 5 then read as zero, not as the old "def".
        EXPECT_EQ(memoryCode(h.GetHandle(), 3), 0);
        EXPECT_EQ(platform::HandleData(h.GetHandle()), at);
        EXPECT_EQ(memoryCode(h.GetHandle(), 6), 0);  // back within its storage, cleared
        EXPECT_EQ(platform::HandleData(h.GetHandle()), at);
        EXPECT_EQ(Content(h.GetHandle()), std::string("abc\0\0\0", 6));
        // 4096 bytes do not fit in the storage of an 8-byte block, and the lock forbids moving it,
        // so the call fails and leaves size and content alone.
        EXPECT_EQ(memoryCode(h.GetHandle(), 4096), platform::kMemFullErr);
        EXPECT_EQ(platform::HandleData(h.GetHandle()), at);
        EXPECT_EQ(Content(h.GetHandle()), std::string("abc\0\0\0", 6));
        EXPECT_THROW(AppendToHandle(h.GetHandle(), std::string(4096, 'x').data(), 4096), CPException);
        EXPECT_EQ(CPGetHandleSize(h.GetHandle()), 6u);
    }
    EXPECT_EQ(memoryCode(h.GetHandle(), 4096), 0);  // unlocked, it may move
    EXPECT_EQ(Content(h.GetHandle()).substr(0, 4), std::string("abc\0", 4));

    CPStackPtr p = CPStackPtr::FromBlock("xyz", 3);
    // The block of a CPStackPtr is locked without any guard in sight, so it meets the same limit.
    EXPECT_EQ(memoryCode(p.GetHandle(), 4096), platform::kMemFullErr);
    EXPECT_EQ(std::memcmp(p.GetPtr(), "xyz", 3), 0);

    // Appending a block to itself, locked by its owner, fails the same way.
    CPStackHandle self = CPStackHandle::FromBlock("ab", 2);
    platform::HLock(self.GetHandle());
    EXPECT_THROW(AppendHandleToHandle(self.GetHandle(), self.GetHandle()), CPException);
    EXPECT_EQ(Content(self.GetHandle()), "ab");
    // The failed append must not release a lock that the owner took.
    EXPECT_TRUE(platform::IsHandleLocked(self.GetHandle()));
}

TEST(CPMemory, DisposeClearsTheVariable) {
    Handle h = NewHandleChecked(3);
    // The variable is passed by reference and set to null, so it cannot be left pointing at the
    // disposed block.
    DisposeHandleAndClear(h);
    EXPECT_EQ(h, nullptr);
}

class Counted : public platform::SharedObject {
public:
    // The counter belongs to the test and outlives the object, so the deletion can be checked
    // after the object is gone.
    explicit Counted(int& deaths) : mDeaths(deaths) {}
    ~Counted() override { ++mDeaths; }

private:
    int& mDeaths;
};

TEST(CPMemory, StackObjectReleasesOneReference) {
    int deaths = 0;
    auto* object = new Counted(deaths);
    {
        // With true the guard adds a reference of its own, 1 to 2, and drops just that one at the
        // end of the block.
        CPStackCFObject retained(object, true);
        EXPECT_EQ(object->GetRetainCount(), 2);
    }
    EXPECT_EQ(object->GetRetainCount(), 1);
    { CPStackCFObject adopted(object, false); }
    // With false the guard took over the one remaining reference. Dropping it deleted the object,
    // so the pointer must not be used from here on.
    EXPECT_EQ(deaths, 1);
    // Null is accepted even when asked to retain; there is simply nothing to count.
    CPStackCFObject none(nullptr, true);
}

}  // namespace
