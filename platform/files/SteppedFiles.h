#pragma once
// The data files that joined steps (JoinWriteSteps), as the file system's calls reach them by
// descriptor: inside a step their changes wait in memory, over the bytes the disk holds, and go to
// the disk with the step's commit. Reads, positions and sizes see them. For FileSystem.cpp only.

#include "platform/files/WriteSteps.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SteppedFile final : public StepFile {
public:
    SteppedFile(int descriptor, std::string path, std::uint64_t size);
    // Leaves its step; a kept file (one the step took over at its closing) closes its descriptor.
    ~SteppedFile() override;

    const std::string& StepPath() const override { return mPath; }
    int StepDescriptor() const override { return mDescriptor; }
    std::uint64_t CommittedSize() const override { return mCommitted; }
    std::int16_t PrepareStep(StepChanges& changes) override;
    void StepCommitted() override;
    void StepAbandoned() override;

    // Changes not yet committed.
    bool Pending() const;
    std::uint64_t Size() const { return mSize; }
    // As the file reads with its changes; `read` may fall short at the end.
    std::int16_t ReadAt(std::uint64_t at, void* buffer, std::size_t length, std::size_t& read) const;
    // Changes: made inside this thread's step (or a step of their own).
    std::int16_t WriteAt(std::uint64_t at, const void* data, std::size_t length);
    std::int16_t SetSize(std::uint64_t size);
    // Kept by its step after its closing: the descriptor is this object's to close.
    void OwnDescriptor() { mOwnsDescriptor = true; }
    void DisownDescriptor() { mOwnsDescriptor = false; }

private:
    // Up to this many bytes past the committed end go through the journal with the rest; more go
    // straight to the file at the commit, after the journal has noted the committed size.
    static constexpr std::uint64_t kMostJournaledAppends = std::uint64_t{256} << 10;
    static constexpr std::uint64_t kNoCut = ~std::uint64_t{0};

    void Put(std::uint64_t at, const std::uint8_t* data, std::size_t length);
    void TrimFrom(std::uint64_t size);

    int mDescriptor;
    std::string mPath;
    // The size the disk holds as committed, and the size with the changes.
    std::uint64_t mCommitted;
    std::uint64_t mSize;
    // Bytes from here up to the committed end read as zeros, unless changed since: the file was cut
    // shorter, then grew again.
    std::uint64_t mCutAt = kNoCut;
    // The commit wrote the bytes past the committed end already.
    bool mAppendsWritten = false;
    // Made by the step it is in: its bytes go straight to it, the commit only flushes it.
    bool mStraight = false;
    // The changed bytes by position, in runs that neither overlap nor touch; none straddles the
    // committed end.
    std::map<std::uint64_t, std::vector<std::uint8_t>> mChanges;
    bool mOwnsDescriptor = false;
};

namespace stepped_files {

// The file behind a descriptor that joined steps, or null.
SteppedFile* Find(int descriptor);
std::int16_t Join(int descriptor);
// A closing: false when the descriptor is no stepped file's. A file with changes in this
// thread's step goes to the step, which closes it after its commit.
bool Close(int descriptor, std::int16_t& error);
// The descriptor of a file that the step keeps since its closing, taken back by a new opening of
// the same file; -1 when none.
int TakeBack(const std::string& path);

}  // namespace stepped_files

}  // namespace platform
