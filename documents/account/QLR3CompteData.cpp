// The version-3 operation data read from a file's bytes.

#include "documents/account/QLR3CompteData.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPStream.h"
#include "model/records/Version3Records.h"

#include <algorithm>
#include <cstring>

namespace {

// The list and index handed together to CPException::FromStringList; a short read and a bad key
// raise the same error.
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kDamaged = 12;

// Where a split line's parent id lies in its stored record (big-endian).
constexpr std::uint32_t kParentOffset = 18;

bool IsLive(const RecordDataHeader& header, std::uint8_t kind) {
    return header.type == kind && header.deleted == 0;
}

}  // namespace

void QLR3CompteData::Load(CPStream& stream) {
    const std::uint32_t size = stream.GetSize();
    // A stream of 512 bytes or fewer gives 0 instead of wrapping below zero; 1300 bytes give 788,
    // of which Index takes three slots (768).
    const std::uint32_t length = size > kStart ? size - kStart : 0;
    // Not cleared first: the reading fills every byte, and clearing would touch them all twice.
    std::unique_ptr<std::uint8_t[]> bytes = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    if (length > 0) {
        stream.SetPosition(static_cast<std::int32_t>(kStart), CPStream::kFromStart);
        if (stream.ReadData(bytes.get(), length) != length)
            throw CPException::FromStringList(kDocumentErrors, kDamaged);
    }
    // Members change only after a complete read: a short one throws with the former slots and
    // index still in place.
    mOwned = std::move(bytes);
    mBytes = mOwned.get();
    mSize = length;
    Index();
}

void QLR3CompteData::Assign(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (size > 0)
        std::memcpy(bytes.get(), data, size);
    // The copy is finished before the former buffer is freed, so data may point into the bytes
    // already held here.
    mOwned = std::move(bytes);
    mBytes = mOwned.get();
    mSize = size;
    Index();
}

void QLR3CompteData::View(const std::uint8_t* data, std::size_t size) {
    // Frees the owned bytes first, so data must not point into them.
    mOwned.reset();
    mBytes = data;
    mSize = size;
    Index();
}

RecordDataHeader QLR3CompteData::HeaderAt(std::uint32_t offset) const {
    RecordDataHeader header;
    // No range test here: the offset must lie below mEnd, as the loops and OffsetOf see to.
    std::memcpy(&header, mBytes + offset, sizeof header);
    RecordDataHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

void QLR3CompteData::Index() {
    mSplits.clear();
    mLoaded = true;
    // A whole slot only: a piece left at the end holds no record.
    mEnd = static_cast<std::uint32_t>(mSize - mSize % kSlotSize);
    for (std::uint32_t offset = 0; offset < mEnd; offset += kSlotSize) {
        const RecordDataHeader header = HeaderAt(offset);
        if (header.type == QLR3CompteDataHeader::kSavedTotalsKind) {
            // Lowering mEnd makes the walks and OffsetOf stop here too: totals in the fourth slot
            // set it to 768.
            mEnd = offset;
            break;
        }
        if (IsLive(header, RecordDataHeader::kSplitLineKind)) {
            const std::uint8_t* parent = mBytes + offset + kParentOffset;
            // The raw slot is still big-endian, so the id is put together by hand: bytes 0x01 and
            // 0x2C give 300.
            mSplits.emplace_back(static_cast<std::uint16_t>((parent[0] << 8) | parent[1]), offset);
        }
    }
    // By parent, each parent's lines in file order.
    std::sort(mSplits.begin(), mSplits.end());
}

// Key 512 leads to offset 256, and so does 600, since the division rounds down. The 64-bit offset
// keeps the step from wrapping for a very high key.
bool QLR3CompteData::NextOperation(Operation& operation, std::uint32_t& key) const {
    // The slot after the key's; before the slots, the first.
    std::uint64_t offset = key < kStart ? 0 : (static_cast<std::uint64_t>(key - kStart) / kSlotSize + 1) * kSlotSize;
    for (; offset < mEnd; offset += kSlotSize) {
        const auto at = static_cast<std::uint32_t>(offset);
        const RecordDataHeader header = HeaderAt(at);
        if (IsLive(header, RecordDataHeader::kEntryKind) && header.dataID != 0) {
            key = kStart + at;
            GetOperation(key, operation);
            return true;
        }
    }
    return false;
}

bool QLR3CompteData::NextSousOperation(std::uint32_t operationID, SousOperation& split, std::uint32_t& key) const {
    // Narrowed to 16 bits, 65537 would pass for operation 1.
    if (operationID > 0xFFFF)
        return false;
    const auto parent = static_cast<std::uint16_t>(operationID);
    // The first line of that parent past the key's slot.
    const std::uint32_t from = key >= kStart ? key - kStart + 1 : 0;
    // Key 768 gives a from of 257, which passes the line at offset 256; a key below 512 gives 0,
    // the parent's first line.
    const auto next = std::lower_bound(mSplits.begin(), mSplits.end(), std::pair{parent, from});
    // Past a parent's last line the search lands on the next parent's first, hence the test of the
    // id.
    if (next == mSplits.end() || next->first != parent)
        return false;
    key = kStart + next->second;
    GetSousOperation(key, split);
    return true;
}

std::uint32_t QLR3CompteData::OffsetOf(std::uint32_t key, std::uint8_t kind) const {
    // The order matters: the subtraction needs a key of at least kStart, and the header may be
    // read only once the offset is known to be in range.
    if (key < kStart || (key - kStart) % kSlotSize != 0 || key - kStart >= mEnd ||
        HeaderAt(key - kStart).type != kind)
        throw CPException::FromStringList(kDocumentErrors, kDamaged);
    return key - kStart;
}

// Only the kind is checked, so a deleted operation can still be read by its key.
void QLR3CompteData::GetOperation(std::uint32_t key, Operation& operation) const {
    QLR3Operation stored;
    std::memcpy(static_cast<void*>(&stored), mBytes + OffsetOf(key, RecordDataHeader::kEntryKind),
                sizeof stored);
    QLR3Operation::ConvertFromStorage(stored, mEncoding);
    QLR3Operation::ToModel(stored, operation);
}

void QLR3CompteData::GetSousOperation(std::uint32_t key, SousOperation& split) const {
    QLR3SousOperation stored;
    std::memcpy(static_cast<void*>(&stored), mBytes + OffsetOf(key, RecordDataHeader::kSplitLineKind),
                sizeof stored);
    QLR3SousOperation::ConvertFromStorage(stored, mEncoding);
    QLR3SousOperation::ToModel(stored, split);
}
