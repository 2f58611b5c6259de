#pragma once
// The operations and split lines of a version-3 account file read from its bytes, without
// opening the account: what the account reader and the copy maker walk. The data after the
// 512-byte information block is cut into 256-byte slots; every whole slot is read, up to the
// saved totals a closed file may end with. Keys are the slots' positions in the file; a walk
// starts from 256, the key before the first slot.

#include "framework/foundation/io/CPDataEncoding.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CPStream;

class QLR3CompteData {
public:
    static constexpr std::uint32_t kStart = 512;
    static constexpr std::uint32_t kSlotSize = 256;
    static constexpr std::uint32_t kFirstKey = kStart - kSlotSize;

    // The stream's bytes from 512 to its end (none for a shorter stream); the stream's position
    // is left where the reading ended.
    void Load(CPStream& stream);
    // The slots as given, the first at 512.
    void Assign(const std::uint8_t* data, std::size_t size);
    // The slots as given, read in place: the bytes must stay as they are while this walks them.
    void View(const std::uint8_t* data, std::size_t size);
    bool IsLoaded() const { return mLoaded; }

    // The next live operation after the key: kind 2, not deleted, a data id; the key moves to
    // it. False, the key unchanged, when there is none.
    bool NextOperation(Operation& operation, std::uint32_t& key) const;
    // The next live split line of that operation's data id after the key, in file order.
    bool NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) const;
    // The record at a key a walk gave; a key that names no whole slot of that kind throws the
    // damaged-account error.
    void GetOperation(std::uint32_t key, Operation& operation) const;
    void GetSousOperation(std::uint32_t key, SousOperation& split) const;

private:
    // The header of the slot at that offset of the slots, in memory form.
    RecordDataHeader HeaderAt(std::uint32_t offset) const;
    std::uint32_t OffsetOf(std::uint32_t key, std::uint8_t kind) const;
    void Index();

    // The slots: the owned bytes, or bytes viewed in place.
    std::unique_ptr<std::uint8_t[]> mOwned;
    const std::uint8_t* mBytes = nullptr;
    std::size_t mSize = 0;
    // Where the walks end: the last whole slot, or the saved totals' header.
    std::uint32_t mEnd = 0;
    bool mLoaded = false;
    // The live split lines as {parent's data id, offset}, sorted: the split-line walks keep the
    // file's order without reading the data again for each operation, and the index is one block.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> mSplits;
    CPDataEncoding mEncoding = CPDataEncoding::BigEndian();
};
