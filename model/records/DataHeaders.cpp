/*
 * Fills fresh record headers and converts existing ones in place, both directions sharing one
 * routine that pairs date conversion with byte swapping.
 */
#include "model/records/DataHeaders.h"

#include "framework/foundation/text/DateText.h"

RecordDataHeader::RecordDataHeader() : RecordDataHeader(0) {}

RecordDataHeader::RecordDataHeader(std::uint8_t kind) {
    // Has to come first, since it would wipe any field set before it.
    ClearRecord(*this);
    marker = kMarker;
    type = kind;
    creation = GetCurrentCPDate();
    // Copied rather than read from the clock again, so the two dates of a fresh header can't
    // differ.
    modification = creation;
}

void RecordDataHeader::ConvertToStorage(RecordDataHeader& header, const CPDataEncoding& encoding) {
    Convert(header, encoding, RecordDirection::kToStorage);
}

void RecordDataHeader::ConvertFromStorage(RecordDataHeader& header, const CPDataEncoding& encoding) {
    Convert(header, encoding, RecordDirection::kFromStorage);
}

void RecordDataHeader::Convert(RecordDataHeader& header, const CPDataEncoding& encoding, RecordDirection direction) {
    // The steps are handed over as lambdas, not run here: ConvertInOrder gets the encoding and
    // direction and decides when each runs.
    ConvertInOrder(
        encoding, direction,
        [&] {
            header.creation = ConvertDate(header.creation, encoding, direction);
            header.modification = ConvertDate(header.modification, encoding, direction);
        },
        [&] { SwapBytes(header); });
}

// Covers the four 4-byte fields, so the marker 0xA5B1C91D becomes 0x1DC9B1A5; `type` and `deleted`
// are single bytes with no order to swap. A second call restores the header.
void RecordDataHeader::SwapBytes(RecordDataHeader& header) {
    header.marker = Swapped(header.marker);
    header.creation = Swapped(header.creation);
    header.modification = Swapped(header.modification);
    header.dataID = Swapped(header.dataID);
}
