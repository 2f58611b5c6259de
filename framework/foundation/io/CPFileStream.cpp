/*
 * Passes file work to the platform layer through an open fork number and turns the error codes
 * that come back into exceptions, though destruction and background closing drop them. A stream
 * usually starts with a location alone: Create makes the file without opening it, and Open
 * supplies the fork that reading, writing and flushing then use. Changes set mUnflushed, which
 * decides whether a flush or a close has anything to put on disk, while a deferral count and an
 * owed flag merge several flushes into one. The reading variant loads bytes after Open and answers
 * from memory until Close, after which its calls reach the base stream again.
 */
#include "framework/foundation/io/CPFileStream.h"

#include "framework/foundation/core/CPException.h"
#include "platform/files/FileSystem.h"
#include "platform/files/WriteSteps.h"
#include "platform/resources/ResourceFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

void Check(std::int16_t code) {
    if (code != 0)
        throw CPException::FromCode(code);
}

}  // namespace

CPFileStream::CPFileStream() = default;

CPFileStream CPFileStream::FromFileSpec(const CPFileSpec& spec) {
    CPFileStream stream;
    stream.mFile = spec;
    return stream;
}

CPFileStream CPFileStream::FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name) {
    CPFileStream stream;
    MakeFileSpecInFolder(folder, name, stream.mFile);
    // The boolean result is no use here, since it is also false for a file that does not exist
    // yet. The path's length byte tells the cases apart: it stays 0 when no location could be
    // built.
    if (stream.mFile.path[0] == 0)
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    return stream;
}

// The location is built before the fork is taken, so when that throws the fork still belongs to
// the caller. The fork may have been written before it came here, hence the unflushed mark.
CPFileStream CPFileStream::FromFolderNameAndFork(const CPFileSpec& folder, ConstStringPtr name, std::int32_t fork) {
    CPFileStream stream = FromFolderAndName(folder, name);
    stream.mFork = fork;
    stream.mUnflushed = true;
    return stream;
}

CPFileStream CPFileStream::FromFork(std::int32_t fork) {
    CPFileStream stream;
    stream.mFork = fork;
    stream.mUnflushed = true;
    return stream;
}

// The source is left closed with its flush state cleared, so its destructor does not close the
// fork that now belongs to this stream. Its file location is copied and stays usable.
CPFileStream::CPFileStream(CPFileStream&& other) noexcept
    : mFile(other.mFile),
      mFork(std::exchange(other.mFork, kClosed)),
      mFlushDeferrals(std::exchange(other.mFlushDeferrals, 0)),
      mFlushOwed(std::exchange(other.mFlushOwed, false)),
      mUnflushed(std::exchange(other.mUnflushed, false)) {}

// Codes are ignored because a destructor must not throw; a caller who needs to hear of a failed
// flush calls Close first. A deferral still in force does not hold this flush back.
CPFileStream::~CPFileStream() {
    if (mFork != kClosed) {
        if (mUnflushed)
            platform::FlushFile(mFork);
        platform::CloseFile(mFork);
    }
}

void CPFileStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    Check(platform::SetFilePosition(mFork, offset, mode));
}

std::uint32_t CPFileStream::GetPosition() {
    std::uint32_t position = 0;
    Check(platform::GetFilePosition(mFork, position));
    return position;
}

void CPFileStream::SetSize(std::uint32_t size) {
    // Marked before the call, so that a change that fails halfway still gets flushed.
    mUnflushed = true;
    Check(platform::SetFileSize(mFork, size));
}

std::uint32_t CPFileStream::GetSize() {
    std::uint32_t size = 0;
    Check(platform::GetFileSize(mFork, size));
    return size;
}

void CPFileStream::Write(const void* buffer, std::uint32_t& length) {
    mUnflushed = true;
    Check(platform::WriteFile(mFork, buffer, length));
}

void CPFileStream::Read(void* buffer, std::uint32_t& length) {
    Check(platform::ReadFile(mFork, buffer, length));
}

void CPFileStream::Create(OSType creator, OSType type, bool replace, bool resourceFork) {
    if (replace && Exists())
        Check(file_spec_codes::Delete(mFile));
    CPFileSpec folder;
    if (!GetParentFolderSpec(mFile, folder))
        throw CPException::FromCode(cp_error::kNoParentFolder);
    const std::string path = FileSpecToPath(mFile);
    // "/x/Doc.rsrc" holds its map in its own data, while "/x/Doc" gets "/x/Doc.rsrc" beside it.
    // The length test keeps the subtraction from wrapping on a short path.
    const bool ownMap = path.size() > 5 && path.compare(path.size() - 5, 5, ".rsrc") == 0;
    // Flushes deferred: the file is flushed whole when they end, its creation need not be.
    const bool flush = mFlushDeferrals == 0;
    // The names are noted before either file exists, so a crash between the two creations leaves
    // nothing unrecorded.
    if (resourceFork)
        Check(platform::NoteStepCreation(ownMap ? std::vector<std::string>{path}
                                                : std::vector<std::string>{path, path + ".rsrc"}));
    if (resourceFork && ownMap) {
        Check(platform::ResourceFile::Create(path, flush));
    } else {
        Check(platform::CreateEmptyFile(path));
        if (resourceFork) {
            const std::string side = path + ".rsrc";
            // A side file can be there without its main file, in which case the deletion at the
            // top did not run. Usually there is none, so the result is ignored.
            if (replace)
                platform::DeleteItem(side);
            const std::int16_t error = platform::ResourceFile::Create(side, flush);
            // Both files or neither: the main file just made goes again before the error is
            // thrown.
            if (error != 0) {
                platform::DeleteItem(path);
                Check(error);
            }
        }
    }
    // Flushed at the latest when the stream closes, even with nothing written into it.
    mUnflushed = true;
    SetFileCreator(creator);
    SetFileType(type);
}

void CPFileStream::AdoptFork(std::int32_t fork) {
    Close();
    mFork = fork;
}

void CPFileStream::MarkUnflushed() {
    mUnflushed = true;
}

bool CPFileStream::Delete() {
    return DeleteFileSpec(mFile);
}

std::int32_t CPFileStream::Open(std::int8_t permission) {
    const std::string path = FileSpecToPath(mFile);
    // Tested before Close, so a missing file leaves a fork that is already open untouched.
    if (!platform::ItemExists(path))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    Close();
    Check(platform::OpenFile(path, permission, mFork));
    return mFork;
}

void CPFileStream::Close() {
    // The unflushed mark survives this return: Create sets it with no fork open, and the Close
    // inside Open must not lose it.
    if (mFork == kClosed)
        return;
    mFlushOwed = false;
    // A failed flush throws with the fork still open and still marked, so a later Close or the
    // destructor tries again.
    if (mUnflushed)
        Check(platform::FlushFile(mFork));
    mUnflushed = false;
    // The descriptor is released even when closing reports an error.
    Check(platform::CloseFile(std::exchange(mFork, kClosed)));
}

void CPFileStream::FlushData() {
    if (mFlushDeferrals > 0) {
        mFlushOwed = true;
        return;
    }
    // Without a fork the system says what is wrong.
    if (mFork != kClosed && !mUnflushed)
        return;
    // The mark is cleared after success only, so a failed flush is repeated by the next one.
    Check(platform::FlushFileData(mFork));
    mUnflushed = false;
}

// With two nested deferrals and a FlushData inside, the first end lowers the count from 2 to 1 and
// flushes nothing; the second reaches 0 and flushes once. An end without a beginning leaves the
// count at 0.
void CPFileStream::DeferFlushes(bool defer) {
    if (defer) {
        ++mFlushDeferrals;
        return;
    }
    if (mFlushDeferrals > 0)
        --mFlushDeferrals;
    if (mFlushDeferrals == 0 && std::exchange(mFlushOwed, false))
        FlushData();
}

// Neither flag is cleared, because starting the writing does not wait for it: the real flush is
// still owed.
void CPFileStream::StartOwedFlush() {
    if (mFlushOwed && mFork != kClosed)
        platform::StartWritingFileData(mFork);
}

void CPFileStream::LeaveOwedFlushToClosing() {
    if (mFlushDeferrals > 0)
        --mFlushDeferrals;
    // The closing flushes whatever is unflushed, owed or not.
    if (mFlushDeferrals == 0)
        mFlushOwed = false;
}

void CPFileStream::CloseBehind() {
    if (mFork == kClosed)
        return;
    // Its changes are the step's, written on this thread when it commits.
    if (platform::HoldsStepChanges(mFork)) {
        Close();
        return;
    }
    mFlushOwed = false;
    const bool flush = std::exchange(mUnflushed, false);
    // The stream gives up the fork before handing it over, and the closure holds copies, so the
    // stream may be destroyed while the closing is still running.
    const std::int32_t fork = std::exchange(mFork, kClosed);
    // The data flush, as the end of the deferral makes it.
    platform::FinishClosingBehind(FileSpecToPath(mFile), [fork, flush] {
        if (flush)
            platform::FlushFileData(fork);
        platform::CloseFile(fork);
    });
}

void CPFileStream::JoinWriteSteps() {
    Check(platform::JoinWriteSteps(mFork));
}

bool CPFileStream::Exists() {
    return FileSpecIsFile(mFile);
}

bool CPFileStream::IsBusy() {
    return platform::IsLockedElsewhere(FileSpecToPath(mFile));
}

void CPFileStream::Rename(ConstStringPtr newName) {
    Check(file_spec_codes::Rename(mFile, newName));
}

void CPFileStream::Move(const CPFileSpec& folder) {
    CPFileSpec moved;
    Check(file_spec_codes::MoveToFolder(mFile, folder, moved));
    // Reached only when the move succeeded; a failed one throws and leaves the old location in
    // place.
    mFile = moved;
}

void CPFileStream::GetFileSpec(CPFileSpec& spec) const {
    spec = mFile;
}

void CPFileStream::SetFileSpec(const CPFileSpec& spec) {
    mFile = spec;
}

std::int32_t CPFileStream::GetForkRef() const {
    return mFork;
}

OSType CPFileStream::GetFileType() {
    return GetFileSpecType(mFile);
}

bool CPFileStream::SetFileType(OSType type) {
    return SetFileSpecType(mFile, type);
}

OSType CPFileStream::GetFileCreator() {
    return GetFileSpecCreator(mFile);
}

bool CPFileStream::SetFileCreator(OSType creator) {
    return SetFileSpecCreator(mFile, creator);
}

CPDate CPFileStream::GetCreationDate() {
    return GetFileSpecCreationDate(mFile);
}

CPDate CPFileStream::GetModificationDate() {
    return GetFileSpecModificationDate(mFile);
}

bool CPFileStream::IsTextFile() {
    // The first byte is the text's length, 4 for ".txt", as a ConstStringPtr expects.
    static const unsigned char kSuffix[] = "\4.txt";
    return GetFileType() == FourCC("TEXT") || FileSpecNameEndsWith(mFile, kSuffix, false);
}

bool CPFileStream::IsXMLFile() {
    static const unsigned char kSuffix[] = "\4.xml";
    return GetFileType() == FourCC("XML ") || FileSpecNameEndsWith(mFile, kSuffix, false);
}

// The name is fetched with its extension because GetFileSpecName would cut ".rsrc" to nothing.
// Positions count from 1 and the search stops before the first: "a.tar.gz" has its last "." at 6
// and becomes "a.tar", while ".rsrc" stays whole.
CPPString CPFileStream::GetNameWithoutExtension() {
    CPPString name = GetFileSpecName(mFile, true);
    for (int i = name.Length(); i > 1; --i)
        if (name.CharAt(i) == '.') {
            name.SetLength(static_cast<unsigned char>(i - 1));
            break;
        }
    return name;
}

// ---- CPFileReadStream --------------------------------------------------------------------------

CPFileReadStream::CPFileReadStream(const CPFileSpec& spec) : CPFileStream(FromFileSpec(spec)) {}

CPFileReadStream::CPFileReadStream(const CPFileSpec& spec, std::uint32_t window)
    : CPFileStream(FromFileSpec(spec)), mWindow(window) {}

// mLoaded is set last, so the base calls reach the file while loading, and a failed load does not
// leave the stream answering from memory. With a window, nothing is read until the first Read.
std::int32_t CPFileReadStream::Open(std::int8_t permission) {
    Close();
    const std::int32_t fork = CPFileStream::Open(permission);
    mSize = CPFileStream::GetSize();
    mStart = 0;
    mPosition = 0;
    if (mWindow == 0) {
        Fill();
        // The size follows the bytes really obtained, so positions cannot pass the end of the
        // memory.
        mSize = static_cast<std::uint32_t>(mBytes.size());
    }
    mLoaded = true;
    return fork;
}

void CPFileReadStream::Fill() {
    // The last window is cut at the file's end: with a window of 4096, a size of 10000 and mStart
    // at 8192, it takes 1808 bytes. The second resize below drops what a short read did not fill.
    mBytes.resize(mWindow == 0 ? mSize : std::min(mWindow, mSize - mStart));
    std::uint32_t length = static_cast<std::uint32_t>(mBytes.size());
    if (mWindow != 0)
        CPFileStream::SetPosition(static_cast<std::int32_t>(mStart), kFromStart);
    CPFileStream::Read(mBytes.data(), length);
    mBytes.resize(length);
}

// The memory state is reset before the base closes, so it is consistent even if that throws.
// mWindow stays, so the stream can be opened again in the same manner.
void CPFileReadStream::Close() {
    mLoaded = false;
    mBytes.clear();
    mStart = 0;
    mSize = 0;
    mPosition = 0;
    CPFileStream::Close();
}

void CPFileReadStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    if (!mLoaded) {
        CPFileStream::SetPosition(offset, mode);
        return;
    }
    std::int64_t base = 0;
    switch (mode) {
    case kFromStart:
        break;
    case kFromEnd:
        base = static_cast<std::int64_t>(mSize);
        break;
    case kFromMark:
        base = mPosition;
        break;
    default:
        Check(platform::file_error::kBadParameter);
    }
    // Computed in 64 bits, so neither a large size nor a negative offset wraps. With a size of
    // 100, -10 from the end gives 90; 100 itself is allowed, 101 is not. A refused target leaves
    // mPosition as it was.
    const std::int64_t target = base + offset;
    if (target < 0)
        Check(platform::file_error::kBeforeStart);
    if (target > static_cast<std::int64_t>(mSize))
        Check(platform::file_error::kEndOfFile);
    mPosition = static_cast<std::uint32_t>(target);
}

std::uint32_t CPFileReadStream::GetPosition() {
    return mLoaded ? mPosition : CPFileStream::GetPosition();
}

void CPFileReadStream::SetSize(std::uint32_t size) {
    if (!mLoaded)
        CPFileStream::SetSize(size);
    else
        Check(platform::file_error::kWritePermission);
}

std::uint32_t CPFileReadStream::GetSize() {
    return mLoaded ? mSize : CPFileStream::GetSize();
}

void CPFileReadStream::Write(const void* buffer, std::uint32_t& length) {
    if (!mLoaded) {
        CPFileStream::Write(buffer, length);
        return;
    }
    // Tells the caller that nothing was written, even though the call throws.
    length = 0;
    Check(platform::file_error::kWritePermission);
}

// Gives what memory holds from the position on, without reading or moving: with mStart 4096, 4096
// bytes held and position 5000, the view has 3192 bytes. It can be empty before the file's end,
// and the next Fill or Close invalidates it.
std::string_view CPFileReadStream::HeldAhead() {
    if (!mLoaded || mPosition < mStart || mPosition >= mStart + mBytes.size())
        return {};
    return {reinterpret_cast<const char*>(mBytes.data()) + (mPosition - mStart), mStart + mBytes.size() - mPosition};
}

void CPFileReadStream::Read(void* buffer, std::uint32_t& length) {
    if (!mLoaded) {
        CPFileStream::Read(buffer, length);
        return;
    }
    // mPosition never exceeds mSize, so this cannot wrap. A request past the end is shortened, and
    // `length` tells how much came.
    const std::uint32_t asked = std::min<std::uint32_t>(length, mSize - mPosition);
    length = 0;
    while (length < asked) {
        if (mPosition < mStart || mPosition >= mStart + mBytes.size()) {
            // Only a window moves: the whole file is all there is.
            if (mWindow == 0)
                break;
            // A window begins at the position itself. With a window of 4 and a size of 10, reading
            // 5 bytes from position 2 loads 2 to 5 and copies four, then loads 6 to 9 and copies
            // one.
            mStart = mPosition;
            Fill();
            // The file may have become shorter since it opened; without this stop the loop would
            // not end.
            if (mBytes.empty())
                break;
        }
        const std::uint32_t piece =
            std::min<std::uint32_t>(asked - length, mStart + static_cast<std::uint32_t>(mBytes.size()) - mPosition);
        std::memcpy(static_cast<std::uint8_t*>(buffer) + length, mBytes.data() + (mPosition - mStart), piece);
        length += piece;
        mPosition += piece;
    }
}
