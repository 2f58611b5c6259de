#include "framework/foundation/io/CPFileWriteStream.h"

#include "framework/foundation/core/CPException.h"
#include "platform/files/FileSystem.h"

#include <exception>
#include <utility>

namespace {

// Large enough that a system write per piece costs little beside the bytes themselves.
constexpr std::size_t kGatheredPiece = 1u << 20;

}  // namespace

CPFileWriteStream::CPFileWriteStream(const CPFileSpec& spec) : CPFileStream(FromFileSpec(spec)) {}

CPFileWriteStream::~CPFileWriteStream() {
    // The base closes the file after this; a failure here has nobody left to hear it.
    try {
        SendGathered();
    } catch (...) {
    }
}

void CPFileWriteStream::SendGathered() {
    if (mAhead) {
        const std::int16_t error = mAhead->Wait();
        if (error != 0) {
            // What was gathered after a failed piece would land where that piece should have.
            mGathered.clear();
            throw CPException::FromCode(error);
        }
    }
    if (mGathered.empty())
        return;
    // Cleared even when the system refuses, so that nothing is sent twice; the buffer keeps its
    // room, as growing a fresh one for each piece cost more than sending it.
    struct Cleared {
        std::vector<std::uint8_t>& bytes;
        ~Cleared() { bytes.clear(); }
    } cleared{mGathered};
    std::uint32_t length = static_cast<std::uint32_t>(mGathered.size());
    CPFileStream::Write(mGathered.data(), length);
}

void CPFileWriteStream::SendAhead() {
    if (!mAhead)
        mAhead = std::make_unique<platform::PieceWriter>();
    MarkUnflushed();
    const std::int16_t error = mAhead->Send(GetForkRef(), mGathered);
    if (error != 0)
        throw CPException::FromCode(error);
}

std::int32_t CPFileWriteStream::Open(std::int8_t permission) {
    SendGathered();
    mGathered.reserve(kGatheredPiece);
    return CPFileStream::Open(permission);
}

void CPFileWriteStream::Close() {
    std::exception_ptr failed;
    try {
        SendGathered();
    } catch (...) {
        failed = std::current_exception();
    }
    CPFileStream::Close();
    if (failed)
        std::rethrow_exception(failed);
}

void CPFileWriteStream::FlushData() {
    SendGathered();
    CPFileStream::FlushData();
}

void CPFileWriteStream::SetPosition(std::int32_t offset, std::int16_t mode) {
    SendGathered();
    CPFileStream::SetPosition(offset, mode);
}

std::uint32_t CPFileWriteStream::GetPosition() {
    SendGathered();
    return CPFileStream::GetPosition();
}

void CPFileWriteStream::SetSize(std::uint32_t size) {
    SendGathered();
    CPFileStream::SetSize(size);
}

std::uint32_t CPFileWriteStream::GetSize() {
    SendGathered();
    return CPFileStream::GetSize();
}

void CPFileWriteStream::Write(const void* buffer, std::uint32_t& length) {
    if (GetForkRef() == kClosed) {
        CPFileStream::Write(buffer, length);
        return;
    }
    if (length >= kGatheredPiece) {
        SendGathered();
        CPFileStream::Write(buffer, length);
        // A long file's pieces set off for the disk as they come: the flush at its close then
        // waits for the last of them, not for the whole file.
        platform::StartWritingFileData(GetForkRef());
        return;
    }
    if (mGathered.size() + length > kGatheredPiece)
        SendAhead();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    mGathered.insert(mGathered.end(), bytes, bytes + length);
}

void CPFileWriteStream::Read(void* buffer, std::uint32_t& length) {
    SendGathered();
    CPFileStream::Read(buffer, length);
}
