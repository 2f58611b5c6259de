// The invoice store of the company group: invoices, quotes and delivery notes in 352-byte slots of
// the group file's data part, mirrored in memory. A slot is never moved; a freed slot is taken
// again by the next slot written, the lowest first.

#include "documents/group/QLR3UserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/Version3Records.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kHeaderKind = RecordDataHeader::kEntryKind;
constexpr std::uint8_t kEndKind = 7;
// Where a part slot keeps its invoice's data id (big-endian), and where its record begins.
constexpr std::uint32_t kParentOffset = 18;
constexpr std::uint32_t kPartOffset = 22;
// The parts an invoice's index makes room for with its first one.
constexpr std::size_t kFirstParts = 4;
// Positions travel as signed 32-bit values.
constexpr std::uint64_t kLastPosition = 0x7FFFFFFF;
constexpr OSType kFactureNote = FourCC("fact");

bool IsPart(std::uint8_t kind) {
    return QLRFactureSlots::IsPart(kind);
}

// A missing invoice reads as a missing record.
[[noreturn]] void ThrowNoFacture() {
    ThrowBareCode(1);
}

}  // namespace

// ---- The slots in memory and in the file ----------------------------------------------------------

QLRFactureSlots QLR3UserPreferences::Slots() const {
    return QLRFactureSlots(mData.data(), DataSize(), Base(), mEncoding);
}

RecordDataHeader QLR3UserPreferences::SlotHeader(std::uint32_t offset) const {
    return Slots().SlotHeader(offset);
}

std::uint32_t QLR3UserPreferences::ParentAt(std::uint32_t offset) const {
    return Slots().ParentAt(offset);
}

std::uint32_t QLR3UserPreferences::HeaderOffset(std::uint32_t position) const {
    if (position < Base())
        ThrowNoFacture();
    const std::uint32_t offset = position - Base();
    if (offset % kSlotSize != 0 || static_cast<std::uint64_t>(offset) + kSlotSize > DataSize())
        ThrowNoFacture();
    const RecordDataHeader header = SlotHeader(offset);
    if (header.marker != RecordDataHeader::kMarker || header.type != kHeaderKind)
        ThrowNoFacture();
    return offset;
}

FactureHeader QLR3UserPreferences::HeaderAt(std::uint32_t offset) const {
    return Slots().HeaderAt(offset);
}

void QLR3UserPreferences::WriteSlot(std::uint32_t offset, const std::uint8_t* slot) {
    if (mHeldWrites != nullptr) {
        std::memcpy(mData.data() + offset, slot, kSlotSize);
        mDataOwedFrom = std::min(mDataOwedFrom, offset);
        return;
    }
    // The file first: when it refuses, memory still agrees with it.
    CMacFileStream& stream = *FileStream();
    stream.SetPosition(static_cast<std::int32_t>(Base() + offset), CPStream::kFromStart);
    stream.WriteData(slot, kSlotSize);
    std::memcpy(mData.data() + offset, slot, kSlotSize);
}

std::uint32_t QLR3UserPreferences::TakeSlot(const std::uint8_t* slot, std::uint32_t reserved) {
    auto free = mFreeSlots.begin();
    if (free != mFreeSlots.end() && *free == reserved)
        ++free;
    if (free != mFreeSlots.end()) {
        const std::uint32_t offset = *free;
        WriteSlot(offset, slot);
        mFreeSlots.erase(offset);
        IndexSlot(offset);
        return offset;
    }
    const std::uint32_t offset = DataSize();
    if (static_cast<std::uint64_t>(Base()) + offset + kSlotSize > kLastPosition)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    if (mHeldWrites != nullptr) {
        // Appended as it is, for the file later: the new memory is written once, not cleared first.
        mData.insert(mData.end(), slot, slot + kSlotSize);
        mDataOwedFrom = std::min(mDataOwedFrom, offset);
        IndexSlot(offset);
        return offset;
    }
    mData.resize(offset + kSlotSize);
    try {
        WriteSlot(offset, slot);
    } catch (...) {
        // A slot the file did not take is no slot; a part written stays past the slots, where the
        // next opening finds a piece too short for a slot.
        mData.resize(offset);
        throw;
    }
    IndexSlot(offset);
    return offset;
}

void QLR3UserPreferences::ExpectNewSlots(std::size_t count) {
    // Only speed is at stake: a room beyond what slots can reach is not made.
    const std::uint64_t room = std::uint64_t{DataSize()} + std::uint64_t{count} * kSlotSize;
    if (Base() + room > kLastPosition || room <= mData.capacity())
        return;
    mData.reserve(static_cast<std::size_t>(room));
}

void QLR3UserPreferences::CutData(std::uint32_t offset) {
    WriteOwedData();
    mData.resize(offset);
    CMacFileStream& stream = *FileStream();
    stream.SetSize(Base() + offset);
    stream.FlushData();
}

void QLR3UserPreferences::IndexSlots() {
    mParts.clear();
    mFreeSlots.clear();
    for (std::uint32_t offset = 0; offset + kSlotSize <= DataSize(); offset += kSlotSize) {
        if (SlotHeader(offset).type == kEndKind)
            break;
        IndexSlot(offset);
    }
}

void QLR3UserPreferences::IndexSlot(std::uint32_t offset) {
    const RecordDataHeader header = SlotHeader(offset);
    if (header.deleted != 0) {
        mFreeSlots.insert(offset);
        return;
    }
    if (!IsPart(header.type))
        return;
    std::vector<std::uint32_t>& parts = mParts[ParentAt(offset)];
    // An invoice's address and first lines come one by one: room for them at once.
    if (parts.capacity() == 0)
        parts.reserve(kFirstParts);
    parts.insert(std::upper_bound(parts.begin(), parts.end(), offset), offset);
}

void QLR3UserPreferences::MarkSlotDeleted(std::uint32_t offset) {
    RecordDataHeader header = SlotHeader(offset);
    if (IsPart(header.type)) {
        std::vector<std::uint32_t>& parts = mParts[ParentAt(offset)];
        parts.erase(std::remove(parts.begin(), parts.end(), offset), parts.end());
    }
    header.deleted = 1;
    RecordDataHeader::ConvertToStorage(header, mEncoding);
    if (mHeldWrites != nullptr) {
        mDataOwedFrom = std::min(mDataOwedFrom, offset);
    } else {
        CMacFileStream& stream = *FileStream();
        stream.SetPosition(static_cast<std::int32_t>(Base() + offset), CPStream::kFromStart);
        stream.WriteData(&header, sizeof header);
    }
    std::memcpy(mData.data() + offset, &header, sizeof header);
    mFreeSlots.insert(offset);
}

void QLR3UserPreferences::MarkFactureDeleted(std::uint32_t id, bool withHeader) {
    if (withHeader) {
        // The header first: a deletion cut short leaves parts of no invoice, never a half one.
        for (std::uint32_t offset = 0; offset + kSlotSize <= DataSize(); offset += kSlotSize) {
            const RecordDataHeader header = SlotHeader(offset);
            if (header.type == kEndKind)
                break;
            if (header.deleted == 0 && header.type == kHeaderKind && header.dataID == id)
                MarkSlotDeleted(offset);
        }
    }
    const auto found = mParts.find(id);
    if (found == mParts.end())
        return;
    const std::vector<std::uint32_t> parts = found->second;
    for (const std::uint32_t offset : parts)
        MarkSlotDeleted(offset);
    mParts.erase(id);
}

void QLR3UserPreferences::WriteFacturePart(std::uint8_t kind, std::uint32_t invoiceId, bool setCreation,
                                           const void* record, std::uint32_t length, std::uint32_t reserved) {
    QLRProUserPrefs& prefs = ProPrefs();
    RecordDataHeader header(kind);
    header.deleted = 0;
    // One reading of the clock for both: a part is made at one moment.
    const CPDate now = GetCurrentCPDate();
    header.creation = setCreation ? now : 0;
    header.modification = now;
    header.dataID = prefs.autoIncrement + 1;
    RecordDataHeader::ConvertToStorage(header, mEncoding);
    std::uint8_t slot[kSlotSize] = {};
    std::memcpy(slot, &header, sizeof header);
    slot[kParentOffset] = static_cast<std::uint8_t>(invoiceId >> 24);
    slot[kParentOffset + 1] = static_cast<std::uint8_t>(invoiceId >> 16);
    slot[kParentOffset + 2] = static_cast<std::uint8_t>(invoiceId >> 8);
    slot[kParentOffset + 3] = static_cast<std::uint8_t>(invoiceId);
    std::memcpy(slot + kPartOffset, record, length);
    TakeSlot(slot, reserved);
    ++prefs.autoIncrement;
}

void QLR3UserPreferences::WriteParts(const Facture& facture, std::uint32_t invoiceId, bool setCreation,
                                     std::uint32_t reserved) {
    FactureAddress address = facture.facturation;
    FactureAddress::ConvertToStorage(address, mEncoding);
    WriteFacturePart(invoice_block_kind::kInvoiceAddress, invoiceId, setCreation, &address, sizeof address, reserved);
    if (facture.header.hasLivraison != 0) {
        FactureAddress livraison = facture.livraison;
        FactureAddress::ConvertToStorage(livraison, mEncoding);
        WriteFacturePart(invoice_block_kind::kDeliveryAddress, invoiceId, setCreation, &livraison, sizeof livraison,
                         reserved);
    }
    if (facture.HasExtraTexts()) {
        FactureExtra extra = facture.extra;
        FactureExtra::ConvertToStorage(extra, mEncoding);
        WriteFacturePart(invoice_block_kind::kExtraTexts, invoiceId, setCreation, &extra, sizeof extra, reserved);
    }
    for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
        LigneFacture ligne = facture.GetLigne(n);
        LigneFacture::ConvertToStorage(ligne, mEncoding);
        WriteFacturePart(invoice_block_kind::kLine, invoiceId, setCreation, &ligne, sizeof ligne, reserved);
    }
}

// ---- Storing, changing, deleting ------------------------------------------------------------------

std::uint32_t QLR3UserPreferences::CountFactures() {
    return ProPrefs().nbOfFactures;
}

void QLR3UserPreferences::AddFacture(Facture& facture, std::uint32_t& position, bool keepId) {
    RunAsWriteStep([&] {
        QLRStoreFactureRequest request{&facture, &position, keepId};
        try {
            StoreFacture(request);
        } catch (const CPException& failure) {
            if (failure.GetCode() == cp_error::kAlreadyReported)
                return;
            throw;
        } catch (std::int16_t code) {
            if (code == cp_error::kAlreadyReported)
                return;
            throw CPException::FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kGeneral);
        } catch (...) {
            throw CPException::FromCodeAndStringList(-1, cp_error_text::kList, cp_error_text::kGeneral);
        }
    });
}

void QLR3UserPreferences::StoreFacture(QLRStoreFactureRequest& request) {
    if (FileStream() == nullptr)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    Facture& facture = *request.facture;
    QLRProUserPrefs& prefs = ProPrefs();
    FactureHeader& header = facture.header;
    const CPDate now = GetCurrentCPDate();
    header.header.marker = RecordDataHeader::kMarker;
    header.header.type = kHeaderKind;
    header.header.creation = now;
    header.header.modification = now;
    if (!request.keepId)
        header.header.dataID = prefs.autoIncrement + 1;
    const std::uint32_t id = header.header.dataID;

    // The header slot is taken while still free, so that no part takes it.
    header.header.deleted = 1;
    std::uint8_t slot[kSlotSize] = {};
    FactureHeader stored = header;
    FactureHeader::ConvertToStorage(stored, mEncoding);
    std::memcpy(slot, &stored, sizeof stored);
    const std::uint32_t offset = TakeSlot(slot, kLastPosition);
    if (!request.keepId)
        ++prefs.autoIncrement;
    else if (id > prefs.autoIncrement)
        prefs.autoIncrement = id;
    // The ids handed out stay taken, whatever happens next.
    WriteHeader();

    WriteParts(facture, id, true, offset);

    header.header.deleted = 0;
    stored = header;
    FactureHeader::ConvertToStorage(stored, mEncoding);
    std::memcpy(slot, &stored, sizeof stored);
    WriteSlot(offset, slot);
    mFreeSlots.erase(offset);
    ++prefs.nbOfFactures;
    WriteHeader();
    *request.position = Base() + offset;
    QLRUserPreferences::AddFacture(facture, *request.position, request.keepId);
}

void QLR3UserPreferences::ChangeFacture(std::uint32_t position, const Facture& former, const Facture& facture) {
    RunAsWriteStep([&] {
        const std::uint32_t offset = HeaderOffset(position);
        QLRProUserPrefs& prefs = ProPrefs();
        // The slot says what the file holds: its id and whether the invoice was live.
        const FactureHeader current = HeaderAt(offset);
        const std::uint32_t id = current.header.dataID;
        if (current.header.deleted == 0) {
            MarkFactureDeleted(id, false);
            --prefs.nbOfFactures;
        }

        FactureHeader header = facture.header;
        header.header.marker = RecordDataHeader::kMarker;
        header.header.type = kHeaderKind;
        header.header.modification = GetCurrentCPDate();
        header.header.dataID = id;
        std::uint8_t slot[kSlotSize] = {};
        FactureHeader stored = header;
        FactureHeader::ConvertToStorage(stored, mEncoding);
        std::memcpy(slot, &stored, sizeof stored);
        // The header keeps its slot, live or deleted as the new invoice is, so that the count
        // and the slots agree.
        WriteSlot(offset, slot);
        if (header.header.deleted != 0) {
            mFreeSlots.insert(offset);
        } else {
            mFreeSlots.erase(offset);
            WriteParts(facture, id, false, kLastPosition);
            ++prefs.nbOfFactures;
        }
        WriteHeader();
        QLRUserPreferences::ChangeFacture(position, former, facture);
    });
}

void QLR3UserPreferences::DeleteFacture(std::uint32_t position) {
    RunAsWriteStep([&] {
        const std::uint32_t offset = HeaderOffset(position);
        const FactureHeader header = HeaderAt(offset);
        if (header.header.deleted != 0)
            return;
        if (header.note != 0)
            DeleteNote(kFactureNote, position, 0);
        QLRUserPreferences::DeleteFacture(position);
        // A listener may have changed it: the slot says what is there now.
        const FactureHeader now = HeaderAt(offset);
        if (now.header.deleted != 0)
            return;
        MarkSlotDeleted(offset);
        MarkFactureDeleted(now.header.dataID, false);
        --ProPrefs().nbOfFactures;
        WriteHeader();
    });
}

// ---- Reading and walking --------------------------------------------------------------------------

void QLR3UserPreferences::ReadFactureHeader(std::uint32_t position, FactureHeader& header) {
    header = HeaderAt(HeaderOffset(position));
}

void QLR3UserPreferences::ReadFacture(std::uint32_t position, Facture& facture) {
    facture.RemoveAllLignes();
    facture.header = HeaderAt(HeaderOffset(position));
    facture.header.hasLivraison = 0;
    const std::uint32_t id = facture.header.header.dataID;
    const auto found = mParts.find(id);
    if (found == mParts.end())
        return;
    Slots().ReadParts(found->second, facture);
}

bool QLR3UserPreferences::WalkFrom(std::uint32_t offset, FactureHeader& header, std::uint32_t& position) const {
    return Slots().WalkFrom(offset, header, position);
}

bool QLR3UserPreferences::FirstFacture(FactureHeader& header, std::uint32_t& position) {
    return WalkFrom(0, header, position);
}

bool QLR3UserPreferences::NextFacture(FactureHeader& header, std::uint32_t& position) {
    return WalkFrom(Slots().NextOffset(position), header, position);
}

bool QLR3UserPreferences::FindPreviousFacture(FactureHeader& header, std::uint32_t& position) {
    FactureHeader walked;
    std::uint32_t at = 0;
    std::uint32_t previous = 0;
    bool found = false;
    for (bool more = FirstFacture(walked, at); more && at < position; more = NextFacture(walked, at)) {
        header = walked;
        previous = at;
        found = true;
    }
    if (found)
        position = previous;
    return found;
}

bool QLR3UserPreferences::GetFactureAt(std::uint32_t index, FactureHeader& header, std::uint32_t& position) {
    if (index < 1)
        return false;
    bool found = FirstFacture(header, position);
    for (std::uint32_t n = 1; found && n < index; ++n)
        found = NextFacture(header, position);
    return found;
}
