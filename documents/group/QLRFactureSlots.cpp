#include "documents/group/QLRFactureSlots.h"

#include "model/records/Version3Records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint8_t kSlotHeaderKind = RecordDataHeader::kEntryKind;
// Where a part slot keeps its invoice's data id (big-endian).
constexpr std::uint32_t kSlotParentOffset = 18;

}  // namespace

bool QLRFactureSlots::IsPart(std::uint8_t kind) {
    return kind >= invoice_block_kind::kInvoiceAddress && kind <= invoice_block_kind::kLine;
}

RecordDataHeader QLRFactureSlots::SlotHeader(std::uint32_t offset) const {
    // Every byte comes from the slot: no defaults made first, nor the clock read for them, on each
    // slot of a walk.
    std::array<std::uint8_t, sizeof(RecordDataHeader)> bytes;
    std::memcpy(bytes.data(), mData + offset, bytes.size());
    auto header = std::bit_cast<RecordDataHeader>(bytes);
    RecordDataHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

std::uint32_t QLRFactureSlots::ParentAt(std::uint32_t offset) const {
    const std::uint8_t* at = mData + offset + kSlotParentOffset;
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}

FactureHeader QLRFactureSlots::HeaderAt(std::uint32_t offset) const {
    FactureHeader header;
    std::memcpy(static_cast<void*>(&header), mData + offset, sizeof header);
    FactureHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

bool QLRFactureSlots::WalkFrom(std::uint32_t offset, FactureHeader& header, std::uint32_t& position) const {
    for (; static_cast<std::uint64_t>(offset) + kSlotSize <= mSize; offset += kSlotSize) {
        const RecordDataHeader slot = SlotHeader(offset);
        if (slot.type == kEndKind)
            return false;
        if (slot.deleted != 0 || slot.type != kSlotHeaderKind)
            continue;
        header = HeaderAt(offset);
        position = mBase + offset;
        return true;
    }
    return false;
}

std::uint32_t QLRFactureSlots::NextOffset(std::uint32_t position) const {
    return position < mBase ? 0 : (position - mBase) / kSlotSize * kSlotSize + kSlotSize;
}

void QLRFactureSlots::ReadParts(const std::vector<std::uint32_t>& parts, Facture& facture) const {
    for (const std::uint32_t offset : parts) {
        const std::uint8_t* slot = mData + offset;
        switch (SlotHeader(offset).type) {
        case invoice_block_kind::kInvoiceAddress:
        case invoice_block_kind::kDeliveryAddress: {
            QLR3UserDataAddressBloc block;
            std::memcpy(static_cast<void*>(&block), slot, sizeof block);
            QLR3UserDataAddressBloc::ConvertFromStorage(block, mEncoding);
            if (block.header.type == invoice_block_kind::kInvoiceAddress) {
                facture.facturation = block.address;
            } else {
                facture.livraison = block.address;
                facture.header.hasLivraison = 1;
            }
            break;
        }
        case invoice_block_kind::kExtraTexts: {
            QLR3UserDataExtraBloc block;
            std::memcpy(static_cast<void*>(&block), slot, sizeof block);
            QLR3UserDataExtraBloc::ConvertFromStorage(block, mEncoding);
            facture.extra = block.extra;
            break;
        }
        default: {
            QLR3UserDataLigneBloc block;
            std::memcpy(static_cast<void*>(&block), slot, sizeof block);
            QLR3UserDataLigneBloc::ConvertFromStorage(block, mEncoding);
            facture.AddLigne(block.ligne);
            break;
        }
        }
    }
}

std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> QLRFactureSlots::IndexParts() const {
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> parts;
    for (std::uint32_t offset = 0; static_cast<std::uint64_t>(offset) + kSlotSize <= mSize; offset += kSlotSize) {
        const RecordDataHeader header = SlotHeader(offset);
        if (header.type == kEndKind)
            break;
        if (header.deleted == 0 && IsPart(header.type))
            parts[ParentAt(offset)].push_back(offset);
    }
    return parts;
}
