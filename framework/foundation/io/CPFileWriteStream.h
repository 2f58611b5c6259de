#pragma once
// A file written through a buffer: writes gather in memory and reach the system in large pieces,
// so that a writer handing over a line at a time costs a system write per piece, not per line.
// Each full piece is written on a thread of its own while the next one gathers. Every other use
// (a position, the size, a read, a flush, closing) waits for that and sends what was gathered
// first, so the file answers as if each write had gone to it at once. A failed system write is
// reported by the next call that sends a piece or waits for one (a write, a flush, any of those
// uses, closing); the file is still closed when closing reports it.

#include "framework/foundation/io/CPFileStream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class PieceWriter;
}

class CPFileWriteStream : public CPFileStream {
public:
    explicit CPFileWriteStream(const CPFileSpec& spec);
    ~CPFileWriteStream() override;

    std::int32_t Open(std::int8_t permission) override;
    void Close() override;
    void FlushData() override;
    void SetPosition(std::int32_t offset, std::int16_t mode) override;
    std::uint32_t GetPosition() override;
    void SetSize(std::uint32_t size) override;
    std::uint32_t GetSize() override;
    void Write(const void* buffer, std::uint32_t& length) override;
    void Read(void* buffer, std::uint32_t& length) override;

private:
    void SendGathered();
    void SendAhead();

    std::vector<std::uint8_t> mGathered;
    std::unique_ptr<platform::PieceWriter> mAhead;
};
