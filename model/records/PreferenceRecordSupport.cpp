/*
 * Fills and converts the small fields that preference records share. Texts go in as
 * length-prefixed strings cut to their field, and each Convert hands ConvertInOrder its character
 * or date conversion apart from its byte swapping, with the direction.
 */
#include "model/records/PreferenceRecordSupport.h"

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"

#include <algorithm>
#include <cstring>

void SetRecordText(unsigned char* field, std::size_t width, ConstStringPtr text, std::size_t limit) {
    // The length byte takes one byte of the field, so a 22-byte name holds at most 21 characters.
    // `width` must be at least 1, or `width - 1` wraps round. Bytes past the text keep their old
    // content.
    const std::size_t length = std::min({static_cast<std::size_t>(text[0]), width - 1, limit});
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text + 1, length);
}

void SetListTextIn(unsigned char* field, std::size_t width, std::int32_t list, std::uint32_t item) {
    Str255 text;
    GetListString(list, item, text);
    SetRecordText(field, width, text);
}

PeriodRec CurrentYearPeriod() {
    PeriodRec period;
    // Read once, so both ends fall in the same year even if it changes between the two calls.
    const std::uint16_t year = GetCurrentYear();
    period.begin = MakeCPDate(1, 1, year);
    period.end = MakeCPDate(31, 12, year);
    return period;
}

QLR_FORWARD_RECORD_CONVERTERS(PeriodRec)

void PeriodRec::Convert(PeriodRec& period, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            period.begin = ConvertDate(period.begin, encoding, direction);
            period.end = ConvertDate(period.end, encoding, direction);
        },
        [&] {
            period.begin = Swapped(period.begin);
            period.end = Swapped(period.end);
        });
}

QLR_FORWARD_RECORD_CONVERTERS(UserColorItem)

void UserColorItem::Convert(UserColorItem& item, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [&] { ConvertText(item.name, encoding, direction); },
                   [&] { item.color = Swapped(item.color); });
}
