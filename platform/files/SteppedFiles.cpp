#include "platform/files/SteppedFiles.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace platform {

// Its helpers, which the file takes whole below (it is compiled alone).
namespace stepped_files_detail {
namespace {

std::mutex& FilesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<int, std::unique_ptr<SteppedFile>>& Files() {
    static std::unordered_map<int, std::unique_ptr<SteppedFile>> files;
    return files;
}

// Most descriptors never join steps: their calls skip the look-up.
std::atomic<int> gFileCount{0};

// The file a descriptor names, links resolved.
std::string PathOfDescriptor(int descriptor) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The disk's bytes at `at`, zeros past its end.
std::int16_t ReadDisk(int descriptor, std::uint64_t at, std::uint8_t* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t count = ::pread(descriptor, buffer + done, length - done, static_cast<off_t>(at + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FileErrorFromErrno(errno);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    std::memset(buffer + done, 0, length - done);
    return file_error::kNone;
}

// Zeros over the part of [from, to) that lies in [at, at + length) of the buffer.
void ZeroOver(std::uint8_t* buffer, std::uint64_t at, std::size_t length, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t start = std::max(at, from);
    const std::uint64_t end = std::min(at + length, to);
    if (start < end)
        std::memset(buffer + (start - at), 0, static_cast<std::size_t>(end - start));
}

}  // namespace
}  // namespace stepped_files_detail

using namespace stepped_files_detail;

SteppedFile::SteppedFile(int descriptor, std::string path, std::uint64_t size)
    : mDescriptor(descriptor), mPath(std::move(path)), mCommitted(size), mSize(size) {}

SteppedFile::~SteppedFile() {
    LeaveWriteStep(*this);
    if (mOwnsDescriptor)
        CloseFile(mDescriptor);
}

bool SteppedFile::Pending() const {
    return !mChanges.empty() || mSize != mCommitted || mCutAt != kNoCut || mStraight;
}

std::int16_t SteppedFile::ReadAt(std::uint64_t at, void* buffer, std::size_t length, std::size_t& read) const {
    read = 0;
    if (at >= mSize)
        return file_error::kNone;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, mSize - at));
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (const std::int16_t error = ReadDisk(mDescriptor, at, bytes, count); error != file_error::kNone)
        return error;
    read = count;
    if (mStraight)
        return file_error::kNone;
    if (mCutAt < mCommitted)
        ZeroOver(bytes, at, count, mCutAt, mCommitted);
    ZeroOver(bytes, at, count, mCommitted, ~std::uint64_t{0});
    auto run = mChanges.upper_bound(at);
    if (run != mChanges.begin())
        --run;
    for (; run != mChanges.end() && run->first < at + count; ++run) {
        const std::uint64_t start = std::max(at, run->first);
        const std::uint64_t end = std::min(at + count, run->first + run->second.size());
        if (start < end)
            std::memcpy(bytes + (start - at), run->second.data() + (start - run->first),
                        static_cast<std::size_t>(end - start));
    }
    return file_error::kNone;
}

void SteppedFile::Put(std::uint64_t at, const std::uint8_t* data, std::size_t length) {
    if (length == 0)
        return;
    const std::uint64_t end = at + length;
    const bool below = at < mCommitted;
    // Runs on either side of the committed end never merge: the side says how a run is written.
    const auto sameSide = [&](std::uint64_t start) { return (start < mCommitted) == below; };
    auto first = mChanges.upper_bound(at);
    if (first != mChanges.begin()) {
        auto before = std::prev(first);
        if (before->first + before->second.size() >= at && sameSide(before->first))
            first = before;
    }
    // Within one run: copied over it.
    if (first != mChanges.end() && first->first <= at && first->first + first->second.size() >= end &&
        sameSide(first->first)) {
        std::memcpy(first->second.data() + (at - first->first), data, length);
        return;
    }
    auto last = first;
    while (last != mChanges.end() && last->first <= end && sameSide(last->first))
        ++last;
    // Right after the one run it touches: it grows in place, as slots added one by one do.
    if (first != last && std::next(first) == last && first->first + first->second.size() == at) {
        first->second.insert(first->second.end(), data, data + length);
        return;
    }
    // Alone: its bytes as they are.
    if (first == last) {
        mChanges.emplace(at, std::vector<std::uint8_t>(data, data + length));
        return;
    }
    std::uint64_t start = at;
    std::uint64_t stop = end;
    for (auto run = first; run != last; ++run) {
        start = std::min(start, run->first);
        stop = std::max(stop, run->first + run->second.size());
    }
    std::vector<std::uint8_t> merged(static_cast<std::size_t>(stop - start));
    for (auto run = first; run != last; ++run)
        std::memcpy(merged.data() + (run->first - start), run->second.data(), run->second.size());
    std::memcpy(merged.data() + (at - start), data, length);
    mChanges.erase(first, last);
    mChanges.emplace(start, std::move(merged));
}

std::int16_t SteppedFile::WriteAt(std::uint64_t at, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint64_t end = at + length;
    // A file its step made: no reader but its maker until the commit, and a crash removes it.
    if (mStraight || (!Pending() && MadeInWriteStep(*this))) {
        if (const std::int16_t error = WriteBytesAt(mDescriptor, bytes, length, at); error != file_error::kNone)
            return error;
        mStraight = true;
        mSize = std::max(mSize, end);
        return file_error::kNone;
    }
    // Split at the committed end: no run straddles it.
    if (at < mCommitted && end > mCommitted) {
        const auto below = static_cast<std::size_t>(mCommitted - at);
        Put(at, bytes, below);
        Put(mCommitted, bytes + below, length - below);
    } else {
        Put(at, bytes, length);
    }
    mSize = std::max(mSize, end);
    return file_error::kNone;
}

void SteppedFile::TrimFrom(std::uint64_t size) {
    auto run = mChanges.lower_bound(size);
    mChanges.erase(run, mChanges.end());
    if (!mChanges.empty()) {
        auto& last = *std::prev(mChanges.end());
        if (last.first + last.second.size() > size)
            last.second.resize(static_cast<std::size_t>(size - last.first));
    }
}

std::int16_t SteppedFile::SetSize(std::uint64_t size) {
    if (mStraight || (!Pending() && MadeInWriteStep(*this))) {
        if (::ftruncate(mDescriptor, static_cast<off_t>(size)) != 0)
            return FileErrorFromErrno(errno);
        mStraight = true;
        mSize = size;
        return file_error::kNone;
    }
    if (size < mSize)
        TrimFrom(size);
    if (size < mCommitted)
        mCutAt = std::min(mCutAt, size);
    mSize = size;
    return file_error::kNone;
}

std::int16_t SteppedFile::PrepareStep(StepChanges& changes) {
    if (mStraight) {
        changes.unflushed = true;
        changes.size = mSize;
        return file_error::kNone;
    }
    // What was cut, then grown again, reads as zeros up to the committed end.
    if (mCutAt < mCommitted) {
        const std::uint64_t end = std::min(mCommitted, mSize);
        std::uint64_t at = mCutAt;
        for (auto run = mChanges.begin(); at < end; ++run) {
            const std::uint64_t next = run == mChanges.end() ? end : std::min(end, run->first);
            if (next > at)
                changes.writes.push_back(StepWrite{at, std::vector<std::uint8_t>(static_cast<std::size_t>(next - at), 0)});
            if (run == mChanges.end())
                break;
            at = std::max(at, run->first + run->second.size());
        }
    }
    std::uint64_t appended = 0;
    for (auto run = mChanges.lower_bound(mCommitted); run != mChanges.end(); ++run)
        appended += run->second.size();
    // Many bytes past the committed end go there now, the journal holding only the committed size
    // that a crash cuts them back to; a few go through the journal with the rest.
    mAppendsWritten = appended > kMostJournaledAppends;
    if (mAppendsWritten) {
        if (const std::int16_t error = NoteStepAppends(*this); error != file_error::kNone)
            return error;
        for (auto run = mChanges.lower_bound(mCommitted); run != mChanges.end(); ++run)
            if (const std::int16_t error = WriteBytesAt(mDescriptor, run->second.data(), run->second.size(), run->first);
                error != file_error::kNone)
                return error;
        if (::ftruncate(mDescriptor, static_cast<off_t>(mSize)) != 0)
            return FileErrorFromErrno(errno);
        ::sync_file_range(mDescriptor, static_cast<off_t>(mCommitted), 0, SYNC_FILE_RANGE_WRITE);
        changes.unflushed = true;
    }
    // Bytes the disk holds already are not written again: a change back to what was there changes
    // nothing.
    std::vector<std::uint8_t> disk;
    for (const auto& [at, bytes] : mChanges) {
        if (at >= mCommitted) {
            if (!mAppendsWritten)
                changes.writes.push_back(StepWrite{at, bytes});
            continue;
        }
        disk.resize(bytes.size());
        if (ReadDisk(mDescriptor, at, disk.data(), disk.size()) != file_error::kNone || disk != bytes)
            changes.writes.push_back(StepWrite{at, bytes});
    }
    changes.size = mSize;
    return file_error::kNone;
}

void SteppedFile::StepCommitted() {
    mChanges.clear();
    mCommitted = mSize;
    mCutAt = kNoCut;
    mAppendsWritten = false;
    mStraight = false;
}

void SteppedFile::StepAbandoned() {
    // A file the step made keeps what it was written, its own from now on.
    if (std::exchange(mStraight, false))
        mCommitted = mSize;
    // The bytes written past the committed end are the disk's no more: memory still holds them.
    if (std::exchange(mAppendsWritten, false))
        static_cast<void>(::ftruncate(mDescriptor, static_cast<off_t>(mCommitted)));
}

namespace stepped_files {

SteppedFile* Find(int descriptor) {
    if (gFileCount.load(std::memory_order_relaxed) == 0)
        return nullptr;
    const std::lock_guard<std::mutex> guard(FilesMutex());
    const auto found = Files().find(descriptor);
    return found == Files().end() ? nullptr : found->second.get();
}

std::int16_t Join(int descriptor) {
    if (Find(descriptor) != nullptr)
        return file_error::kNone;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return FileErrorFromErrno(errno);
    std::string path = PathOfDescriptor(descriptor);
    if (path.empty())
        return file_error::kBadReference;
    auto file = std::make_unique<SteppedFile>(descriptor, std::move(path), static_cast<std::uint64_t>(info.st_size));
    const std::lock_guard<std::mutex> guard(FilesMutex());
    Files()[descriptor] = std::move(file);
    gFileCount.fetch_add(1, std::memory_order_relaxed);
    return file_error::kNone;
}

bool Close(int descriptor, std::int16_t& error) {
    std::unique_ptr<SteppedFile> file;
    {
        const std::lock_guard<std::mutex> guard(FilesMutex());
        const auto found = Files().find(descriptor);
        if (found == Files().end())
            return false;
        file = std::move(found->second);
        Files().erase(found);
        gFileCount.fetch_sub(1, std::memory_order_relaxed);
    }
    error = file_error::kNone;
    if (file->Pending()) {
        // Inside a step, the step closes it once its changes are on the disk.
        if (JoinWriteStep(*file)) {
            file->OwnDescriptor();
            KeepUntilStepEnds(std::move(file));
            return true;
        }
        // Left pending by a commit that failed: one more try, as a step of its own.
        error = CommitAlone(*file);
    }
    return false;
}

int TakeBack(const std::string& path) {
    std::unique_ptr<StepFile> kept = TakeBackFromStep(path);
    if (kept == nullptr)
        return -1;
    auto* file = dynamic_cast<SteppedFile*>(kept.get());
    if (file == nullptr) {
        KeepUntilStepEnds(std::move(kept));
        return -1;
    }
    static_cast<void>(kept.release());
    file->DisownDescriptor();
    const int descriptor = file->StepDescriptor();
    ::lseek(descriptor, 0, SEEK_SET);
    const std::lock_guard<std::mutex> guard(FilesMutex());
    Files()[descriptor] = std::unique_ptr<SteppedFile>(file);
    gFileCount.fetch_add(1, std::memory_order_relaxed);
    return descriptor;
}

}  // namespace stepped_files

}  // namespace platform
