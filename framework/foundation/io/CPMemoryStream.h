#pragma once
// Streams over memory: a caller's fixed block, or a handle that grows as it is written.

#include "framework/foundation/io/CPStream.h"

#include <string>

// Over a caller's block (not owned). Positions stay within the block; reads and writes stop at
// its end.
class CPPtrStream : public CPStream {
public:
    CPPtrStream(void* block, std::uint32_t size);
    CPPtrStream(const void* block, std::uint32_t size);  // for reading only

    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override { return mPosition; }
    void SetSize(std::uint32_t) override {}
    std::uint32_t GetSize() override { return mSize; }
    // To a position from the start, without a call through the stream: a reader that knows its
    // stream is a block moves at each word it reads.
    std::uint32_t Position() const { return mPosition; }
    void MoveTo(std::uint32_t position) { mPosition = position < mSize ? position : mSize; }
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;

private:
    std::uint8_t* mBlock;
    bool mReadOnly;
    std::uint32_t mSize;
    std::uint32_t mPosition = 0;
};

// Over a handle, owned or not.
class CPHandleStream : public CPStream {
public:
    // With `create`, a new empty handle; else none until a size is set.
    CPHandleStream(bool create, bool owns);
    static CPHandleStream FromHandle(Handle handle, bool owns);
    CPHandleStream(CPHandleStream&& other) noexcept;
    CPHandleStream(const CPHandleStream&) = delete;
    CPHandleStream& operator=(const CPHandleStream&) = delete;
    ~CPHandleStream() override;

    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override { return mPosition; }
    void SetSize(std::uint32_t size) override;
    std::uint32_t GetSize() override;
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;

    // Takes another handle (releasing an owned different one); position back to 0.
    virtual void SetHandle(Handle handle, bool owns);
    // A copy of the handle; null when there is none.
    virtual Handle DuplicateHandle();
    Handle GetHandle() const { return mHandle; }

private:
    Handle mHandle;
    bool mOwns;
    std::uint32_t mPosition = 0;
};

// Over bytes of its own that grow as they are written: gathers many small writes (a record's
// fields and separators) to hand them on in one write.
class CPBufferStream : public CPStream {
public:
    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override { return mPosition; }
    void SetSize(std::uint32_t size) override;
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(mBytes.size()); }
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;

    // Everything written so far handed to `stream` in one write, then emptied.
    void MoveTo(CPStream& stream);

private:
    std::string mBytes;
    std::uint32_t mPosition = 0;
};
