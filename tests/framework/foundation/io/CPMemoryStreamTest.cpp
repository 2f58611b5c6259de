/*
 * Exercises three in-memory streams that differ in what happens at their end: a fixed block cuts
 * transfers and positions short, a handle grows, and a buffer grows by writing but not by
 * positioning. Read and Write take the length by reference and return in it the bytes actually
 * moved. Other tests cover who disposes of a handle, and that gaps opened inside a handle read as
 * zeros.
 */
#include "framework/foundation/io/CPMemoryStream.h"

#include "framework/foundation/core/CPMemory.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testing_stream::Content;

namespace {

TEST(CPPtrStream, ReadsAndWritesStopAtTheBlockEnd) {
    char block[4] = {'a', 'b', 'c', 'd'};
    CPPtrStream stream(block, 4);
    char out[8] = {};
    // Asks for 8 and gets back 4, the size of the block.
    std::uint32_t length = 8;
    stream.Read(out, length);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(out, 4), "abcd");

    stream.SetPosition(2, CPStream::kFromStart);
    length = 5;
    stream.Write("XYZ", length);
    // From position 2 two bytes fit before the end at 4, so the length drops from 5 to 2.
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(std::string(block, 4), "abXY");
    EXPECT_EQ(stream.GetPosition(), 4u);
}

TEST(CPPtrStream, PositionsStayWithinTheBlock) {
    const char block[4] = {};
    // A stream built on a const pointer is read-only: the write at the end of this test reports 0
    // bytes.
    CPPtrStream stream(static_cast<const void*>(block), 4);
    // Offsets from the end count backwards: 1 gives 3, 10 would fall before the start and gives 0,
    // and -5 would pass the end and gives 4.
    struct Case {
        std::int32_t offset;
        std::int16_t mode;
        std::uint32_t position;
    } cases[] = {
        {2, CPStream::kFromStart, 2}, {100, CPStream::kFromStart, 4}, {-3, CPStream::kFromStart, 0},
        {1, CPStream::kFromEnd, 3},   {10, CPStream::kFromEnd, 0},    {-5, CPStream::kFromEnd, 4},
        {1, CPStream::kFromMark, 1},  {-9, CPStream::kFromMark, 0},   {0x7FFFFFFF, CPStream::kFromMark, 4},
    };
    for (const Case& c : cases) {
        // Rewinding makes the mark 0, so the cases do not depend on the one before.
        stream.SetPosition(0, CPStream::kFromStart);
        if (c.mode == CPStream::kFromMark)
            stream.SetPosition(0, CPStream::kFromStart);
        stream.SetPosition(c.offset, c.mode);
        EXPECT_EQ(stream.GetPosition(), c.position) << c.offset << " mode " << c.mode;
    }
    // A read-only block is never written.
    std::uint32_t length = 2;
    stream.SetPosition(0, CPStream::kFromStart);
    stream.Write("zz", length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(block[0], 0);
}

TEST(CPHandleStream, PositioningBeyondTheEndGrowsACleanHandle) {
    // With false as first argument there is no handle yet; moving to 10 creates one filled with
    // ten zero bytes.
    CPHandleStream stream(false, true);
    EXPECT_EQ(stream.GetHandle(), nullptr);
    EXPECT_EQ(stream.GetSize(), 0u);
    stream.SetPosition(10, CPStream::kFromStart);
    ASSERT_NE(stream.GetHandle(), nullptr);
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.GetPosition(), 10u);
    EXPECT_EQ(Content(stream.GetHandle()), std::string(10, '\0'));
}

TEST(CPHandleStream, WritesGrowReadsStop) {
    CPHandleStream stream(true, true);
    stream.WriteData("hello", 5);
    EXPECT_EQ(Content(stream.GetHandle()), "hello");
    stream.SetPosition(2, CPStream::kFromEnd);
    EXPECT_EQ(stream.GetPosition(), 3u);
    char out[8] = {};
    EXPECT_EQ(stream.ReadData(out, 8), 2u);
    EXPECT_EQ(std::string(out, 2), "lo");
    stream.SetPosition(9, CPStream::kFromEnd);
    EXPECT_EQ(stream.GetPosition(), 0u);

    stream.SetPosition(4, CPStream::kFromStart);
    // Shrinking to 2 pulls the position back from 4, so it does not stay beyond the end.
    stream.SetSize(2);
    EXPECT_EQ(stream.GetPosition(), 2u);
    EXPECT_EQ(Content(stream.GetHandle()), "he");
}

// Past a few megabytes the handle keeps room ahead: its size stays what was written, and a gap
// made by positioning past the end reads as zeros, not as what the room held.
TEST(CPHandleStream, AStreamGrownToMegabytesHoldsExactlyItsBytes) {
    CPHandleStream stream(true, true);
    std::string written;
    std::string piece(1000, '\0');
    for (int i = 0; i < 5000; ++i) {
        // The alphabet shifts by one letter with each piece, so a lost or misplaced piece changes
        // the content.
        for (std::size_t j = 0; j < piece.size(); ++j)
            piece[j] = static_cast<char>('a' + (i + j) % 26);
        stream.WriteData(piece.data(), static_cast<std::uint32_t>(piece.size()));
        written += piece;
    }
    ASSERT_EQ(stream.GetSize(), written.size());
    EXPECT_GT(stream.GetHandle()->allocated, written.size()) << "room ahead";
    // Compared inside EXPECT_TRUE, so that a failure does not print two strings of five million
    // characters.
    EXPECT_TRUE(Content(stream.GetHandle()) == written);

    stream.SetPosition(static_cast<std::int32_t>(written.size()) + 100, CPStream::kFromStart);
    stream.WriteData("z", 1);
    const std::string content = Content(stream.GetHandle());
    ASSERT_EQ(content.size(), written.size() + 101);
    EXPECT_EQ(content.substr(written.size()), std::string(100, '\0') + "z");
}

// A borrowed handle shrunk by its owner under the stream (locked, so it keeps its room): the
// stream's next write, from its old position, leaves zeros in the gap, not what the room held.
TEST(CPHandleStream, AWriteAfterTheHandleShrankUnderItClearsTheGap) {
    Handle block = NewHandleFromData("abcdefgh", 8);
    {
        CPHandleStream stream = CPHandleStream::FromHandle(block, false);
        stream.SetPosition(6, CPStream::kFromStart);
        // The lock must come before the shrink: it is what keeps the allocation at 8 while the
        // size drops to 2.
        CPStackHandleLock lock(block);
        SetHandleSizeChecked(block, 2);
        ASSERT_EQ(block->allocated, 8u);
        stream.WriteData("XY", 2);
        // The stream still stands at 6, so X and Y land there and bytes 2 to 5, once "cdef", must
        // read as zeros.
        EXPECT_EQ(Content(block), std::string("ab\0\0\0\0XY", 8));
        stream.SetPosition(1, CPStream::kFromStart);
        stream.WriteData("123", 3);
        // Writing inside the existing size overwrites three bytes and changes neither the length
        // nor the rest.
        EXPECT_EQ(Content(block), std::string("a123\0\0XY", 8));
    }
    // The inner scope has already ended both the lock and the stream that borrowed the block.
    DisposeHandleAndClear(block);
}

TEST(CPHandleStream, SetHandleReleasesAnOwnedOneAndRewinds) {
    CPHandleStream stream(true, true);
    stream.WriteData("ab", 2);
    Handle other = NewHandleFromData("xyz", 3);
    // Passing false means the stream only borrows the handle, so the test disposes of it below.
    // The duplicate is a separate block that the caller must dispose of too.
    stream.SetHandle(other, false);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(Content(stream.GetHandle()), "xyz");
    Handle copy = stream.DuplicateHandle();
    EXPECT_NE(copy, other);
    EXPECT_EQ(Content(copy), "xyz");
    DisposeHandleAndClear(copy);
    {
        CPHandleStream borrowed = CPHandleStream::FromHandle(other, false);
    }
    EXPECT_EQ(Content(other), "xyz");  // not owned: still alive
    DisposeHandleAndClear(other);
    CPHandleStream none(false, false);
    EXPECT_EQ(none.DuplicateHandle(), nullptr);
}

// Counts the writes that reach it, to show that gathered bytes arrive in one.
class CountingStream : public CPHandleStream {
public:
    CountingStream() : CPHandleStream(true, true) {}
    // WriteData ends up in this override, so the ">" counts as the first write and the whole of
    // MoveTo as the second.
    void Write(const void* buffer, std::uint32_t& length) override {
        ++writes;
        CPHandleStream::Write(buffer, length);
    }
    int writes = 0;
};

// Trace: "abc TAB def" becomes "aXY TAB def"; one byte back from the end is 6, where "gh" replaces
// the f and adds a byte. Position 100 is then held to the size, 8. MoveTo empties the buffer, so a
// second call has nothing to write.
TEST(CPBufferStream, GathersWritesAndSeeksThenHandsThemOnInOneWrite) {
    CPBufferStream buffer;
    buffer.WriteData("abc", 3);
    buffer.WriteByte('\t');
    buffer.WriteData("def", 3);
    buffer.SetPosition(1, CPStream::kFromStart);
    buffer.WriteData("XY", 2);
    buffer.SetPosition(1, CPStream::kFromEnd);  // one byte back from the end
    buffer.WriteData("gh", 2);  // over the end: it grows
    buffer.SetPosition(100, CPStream::kFromStart);
    EXPECT_EQ(buffer.GetPosition(), buffer.GetSize());  // never beyond its bytes

    CountingStream target;
    target.WriteData(">", 1);
    buffer.MoveTo(target);
    EXPECT_EQ(target.writes, 2);
    EXPECT_EQ(Content(target), ">aXY\tdegh");
    EXPECT_EQ(buffer.GetSize(), 0u);
    buffer.MoveTo(target);  // nothing left: nothing written
    EXPECT_EQ(target.writes, 2);
}

}  // namespace
