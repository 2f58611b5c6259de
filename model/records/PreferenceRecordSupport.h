#pragma once
// What the preference records share: the period of a view and the named colour of the group's
// palette, default texts, the current-year period, and the common head of the review records
// (currency, the amounts shown, display mode, period).

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/RecordConventions.h"
#include "model/records/RecordConverterMacros.h"

#include <cstddef>
#include <cstdint>

// The three converters of a record type whose Convert names every field once; the .cpp file
// defines the first two with QLR_FORWARD_RECORD_CONVERTERS.
#define QLR_DECLARE_RECORD_CONVERTERS(Type)                                                    \
    static void ConvertToStorage(Type& record, const CPDataEncoding& encoding);                \
    static void ConvertFromStorage(Type& record, const CPDataEncoding& encoding);              \
    static void Convert(Type& record, const CPDataEncoding& encoding, RecordDirection direction)

#pragma pack(push, 2)

// The period of a view: both ends are dates.
struct PeriodRec {
    CPDate begin;
    CPDate end;

    PeriodRec() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(PeriodRec);
};

// A named colour of the group's palette.
struct UserColorItem {
    unsigned char name[22];
    RGBColor color;

    UserColorItem() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(UserColorItem);
};

#pragma pack(pop)

QLR_CHECK_RECORD(PeriodRec, 8);
QLR_CHECK_FIELD(PeriodRec, begin, 4, 0);
QLR_CHECK_FIELD(PeriodRec, end, 4, 4);

QLR_CHECK_RECORD(UserColorItem, 28);
QLR_CHECK_FIELD(UserColorItem, name, 22, 0);
QLR_CHECK_FIELD(UserColorItem, color, 6, 22);

// A Pascal string into a `width`-byte field, cut to `limit` characters (at most width - 1).
void SetRecordText(unsigned char* field, std::size_t width, ConstStringPtr text, std::size_t limit = 255);

template <std::size_t N>
void SetRecordText(unsigned char (&field)[N], ConstStringPtr text) {
    SetRecordText(field, N, text);
}

// A built-in string-list entry into a field.
void SetListTextIn(unsigned char* field, std::size_t width, std::int32_t list, std::uint32_t item);

template <std::size_t N>
void SetListText(unsigned char (&field)[N], std::int32_t list, std::uint32_t item) {
    SetListTextIn(field, N, list, item);
}

// 1 January to 31 December of the current year, both at noon.
PeriodRec CurrentYearPeriod();

// The review records (balance, budget, filters, allocations, dashboard and the like) begin with
// the same 20 bytes: a currency (0: each amount in its own), the planned, committed,
// reconciled and cumulated amounts shown, one more flag, a display mode and a period.
template <class T>
void SetReviewDefaults(T& prefs) {
    prefs.showPrevu = 1;
    prefs.showEngage = 1;
    prefs.showPointe = 1;
    prefs.showCumul = 1;
    prefs.displayMode = 1;
    prefs.period = CurrentYearPeriod();
}

// The head every review record shares.
#define QLR_CHECK_REVIEW_HEAD(Type, flag)                                                      \
    QLR_CHECK_FIELD(Type, devise, 4, 0);                                                       \
    QLR_CHECK_FIELD(Type, showPrevu, 1, 4);                                                    \
    QLR_CHECK_FIELD(Type, showEngage, 1, 5);                                                   \
    QLR_CHECK_FIELD(Type, showPointe, 1, 6);                                                   \
    QLR_CHECK_FIELD(Type, showCumul, 1, 7);                                                    \
    QLR_CHECK_FIELD(Type, flag, 1, 8);                                                         \
    QLR_CHECK_FIELD(Type, displayMode, 2, 10);                                                 \
    QLR_CHECK_FIELD(Type, period, 8, 12)

// The period and the display mode; a record with more numbers swaps them in `swapMore`.
template <class T, class SwapMore>
void ConvertReview(T& prefs, const CPDataEncoding& encoding, RecordDirection direction, SwapMore swapMore) {
    PeriodRec::Convert(prefs.period, encoding, direction);
    ConvertInOrder(encoding, direction, [] {}, [&] {
        prefs.displayMode = Swapped(prefs.displayMode);
        swapMore();
    });
}

template <class T>
void ConvertReview(T& prefs, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertReview(prefs, encoding, direction, [] {});
}

// An embedded record by its own type's converters.
template <class T>
void ConvertEmbedded(T& record, const CPDataEncoding& encoding, RecordDirection direction) {
    if (direction == RecordDirection::kToStorage)
        T::ConvertToStorage(record, encoding);
    else
        T::ConvertFromStorage(record, encoding);
}
