/*
 * Reads invoices straight out of a block of fixed 352-byte slots. A slot is told apart by its
 * header: a live one of the entry kind starts an invoice, one in the part range carries an
 * address, extra texts or a line, and a kind-7 slot ends the data. Callers step through invoices
 * with WalkFrom and NextOffset, while IndexParts groups the part slots by invoice id in one pass
 * and ReadParts decodes one such group. Offsets count from the view's first byte; positions are
 * file offsets, larger by mBase.
 */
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

// A record of the slot's bytes in stored form. Every byte comes from the slot: no defaults are
// made first, nor the clock read for their dates, on each slot of a walk or a copy.
template <typename T>
T FromSlot(const std::uint8_t* slot) {
    // Copied out rather than cast in place, as a slot may lie at any alignment; T must be
    // trivially copyable.
    std::array<std::uint8_t, sizeof(T)> bytes;
    std::memcpy(bytes.data(), slot, bytes.size());
    return std::bit_cast<T>(bytes);
}

}  // namespace

// Relies on the part kinds being one unbroken range. A new kind inside it also needs its case in
// ReadParts, or it is decoded as a line.
bool QLRFactureSlots::IsPart(std::uint8_t kind) {
    return kind >= invoice_block_kind::kInvoiceAddress && kind <= invoice_block_kind::kLine;
}

RecordDataHeader QLRFactureSlots::SlotHeader(std::uint32_t offset) const {
    auto header = FromSlot<RecordDataHeader>(mData + offset);
    RecordDataHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

std::uint32_t QLRFactureSlots::ParentAt(std::uint32_t offset) const {
    const std::uint8_t* at = mData + offset + kSlotParentOffset;
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}

FactureHeader QLRFactureSlots::HeaderAt(std::uint32_t offset) const {
    auto header = FromSlot<FactureHeader>(mData + offset);
    FactureHeader::ConvertFromStorage(header, mEncoding);
    return header;
}

bool QLRFactureSlots::WalkFrom(std::uint32_t offset, FactureHeader& header, std::uint32_t& position) const {
    // Widened to 64 bits so that an offset near the top cannot wrap and pass. A last piece shorter
    // than a slot is left out: of 800 bytes, slots 0 and 352 are read, 704 is not.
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
    // Rounds down to the slot's start, then goes one slot on: with base 100, position 500 lies 400
    // bytes in, in the slot at 352, and gives 704.
    return position < mBase ? 0 : (position - mBase) / kSlotSize * kSlotSize + kSlotSize;
}

void QLRFactureSlots::ReadParts(const std::vector<std::uint32_t>& parts, Facture& facture) const {
    for (const std::uint32_t offset : parts) {
        const std::uint8_t* slot = mData + offset;
        switch (SlotHeader(offset).type) {
        case invoice_block_kind::kInvoiceAddress:
        case invoice_block_kind::kDeliveryAddress: {
            auto block = FromSlot<QLR3UserDataAddressBloc>(slot);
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
            auto block = FromSlot<QLR3UserDataExtraBloc>(slot);
            QLR3UserDataExtraBloc::ConvertFromStorage(block, mEncoding);
            facture.extra = block.extra;
            break;
        }
        // Takes whatever kind is left as a line, so the offsets must be those of part slots, as
        // IndexParts returns them.
        default: {
            auto block = FromSlot<QLR3UserDataLigneBloc>(slot);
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
        if (header.deleted == 0 && IsPart(header.type)) {
            std::vector<std::uint32_t>& list = parts[ParentAt(offset)];
            // An invoice has its addresses and a few lines: their room taken once, not grown.
            if (list.empty())
                list.reserve(4);
            list.push_back(offset);
        }
    }
    return parts;
}
