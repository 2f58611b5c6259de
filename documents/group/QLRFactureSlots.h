#pragma once
// A read-only view of invoice slots as a group file's data part holds them (storage form): the
// store reads its loaded slots through it, and the copy maker the whole data part of a source.

#include "framework/foundation/io/CPDataEncoding.h"
#include "model/records/DataHeaders.h"
#include "model/records/Facture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class QLRFactureSlots {
public:
    static constexpr std::uint32_t kSlotSize = 352;
    static constexpr std::uint8_t kEndKind = 7;

    // `base` is the file offset of the first byte; the bytes must outlive the view.
    QLRFactureSlots(const std::uint8_t* data, std::uint32_t size, std::uint32_t base, const CPDataEncoding& encoding)
        : mData(data), mSize(size), mBase(base), mEncoding(encoding) {}

    std::uint32_t Size() const { return mSize; }
    std::uint32_t Base() const { return mBase; }
    // The 18-byte header of the slot at that offset, in memory form.
    RecordDataHeader SlotHeader(std::uint32_t offset) const;
    // The invoice data id a part slot belongs to.
    std::uint32_t ParentAt(std::uint32_t offset) const;
    FactureHeader HeaderAt(std::uint32_t offset) const;
    // The next live invoice header at or after the offset, or false at a kind-7 slot or the end.
    bool WalkFrom(std::uint32_t offset, FactureHeader& header, std::uint32_t& position) const;
    // The offset of the slot after the position's.
    std::uint32_t NextOffset(std::uint32_t position) const;
    // The invoice's parts, read from the slots at those offsets in order; the header stays.
    void ReadParts(const std::vector<std::uint32_t>& parts, Facture& facture) const;
    // The live part slots of each invoice, in order, up to a kind-7 slot or the end.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> IndexParts() const;

    static bool IsPart(std::uint8_t kind);

private:
    const std::uint8_t* mData;
    std::uint32_t mSize;
    std::uint32_t mBase;
    CPDataEncoding mEncoding;
};
