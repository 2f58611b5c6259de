#pragma once
// The 18-byte header that begins the dated entries of an account (CompteDataHeader: operation,
// split line, information block) and of a group (UserDataHeader: invoice header and line, the
// group's information block). Both have one layout and one conversion.

#include "model/records/RecordConventions.h"

#include <cstdint>

#pragma pack(push, 2)

struct RecordDataHeader {
    static constexpr std::uint32_t kMarker = 0xA5B1C91D;

    // Record kinds (`type`).
    static constexpr std::uint8_t kInfoBlockKind = 1;
    static constexpr std::uint8_t kEntryKind = 2;  // operation, invoice header
    static constexpr std::uint8_t kSplitLineKind = 3;
    static constexpr std::uint8_t kInvoiceLineKind = 6;

    std::uint32_t marker;
    std::uint8_t type;
    std::uint8_t deleted;
    CPDate creation;
    CPDate modification;
    // The entry's number within its document; 0 in a fresh record.
    std::uint32_t dataID;

    // The marker, creation = modification = now, everything else 0 (`type` too).
    RecordDataHeader();
    explicit RecordDataHeader(std::uint8_t kind);

    static void ConvertToStorage(RecordDataHeader& header, const CPDataEncoding& encoding);
    static void ConvertFromStorage(RecordDataHeader& header, const CPDataEncoding& encoding);
    static void Convert(RecordDataHeader& header, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(RecordDataHeader& header);
};

struct CompteDataHeader : RecordDataHeader {
    using RecordDataHeader::RecordDataHeader;
};

struct UserDataHeader : RecordDataHeader {
    using RecordDataHeader::RecordDataHeader;
};

#pragma pack(pop)

QLR_CHECK_RECORD(RecordDataHeader, 18);
QLR_CHECK_FIELD(RecordDataHeader, marker, 4, 0);
QLR_CHECK_FIELD(RecordDataHeader, type, 1, 4);
QLR_CHECK_FIELD(RecordDataHeader, deleted, 1, 5);
QLR_CHECK_FIELD(RecordDataHeader, creation, 4, 6);
QLR_CHECK_FIELD(RecordDataHeader, modification, 4, 10);
QLR_CHECK_FIELD(RecordDataHeader, dataID, 4, 14);
QLR_CHECK_RECORD(CompteDataHeader, 18);
QLR_CHECK_RECORD(UserDataHeader, 18);

// For the constructors of records that begin with a header: clears every byte of the record,
// then gives the header back its defaults for `kind`, which clearing the record would have wiped.
//   Operation::Operation() { ClearRecordWithHeader(*this, &Operation::header, RecordDataHeader::kEntryKind); ... }
template <class T, class H>
void ClearRecordWithHeader(T& record, H T::*header, std::uint8_t kind) {
    ClearRecord(record);
    record.*header = H(kind);
}
