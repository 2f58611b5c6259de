#pragma once
// What every stored record shares: its packing and the checks of its layout, the conversion of
// its fields between memory and a storage's encoding, links, month rules and the zero test of
// amounts.
//
// Packing. A record is a plain struct declared between `#pragma pack(push, 2)` and
// `#pragma pack(pop)`: fields of two bytes or more start at even offsets, bytes and byte arrays
// wherever the field before ended, and a record holding a field of two bytes or more has an
// even size. The layout is the file format, so each declaration is followed by
// QLR_CHECK_RECORD and one QLR_CHECK_FIELD per field.
//
// Packed fields. A double at an even offset is not where a double& may point: read and assign
// fields by value (`r.montant = Swapped(r.montant)`), never bind a reference or a pointer of the
// field's own type to a packed number. Records declared under the same packing are 2-aligned
// and may be passed by reference.
//
// The shape of a record type T:
//   T();                                               ClearRecord(*this), then the defaults
//   static void ConvertToStorage(T&, const CPDataEncoding&);
//   static void ConvertFromStorage(T&, const CPDataEncoding&);
//   static void SwapBytes(T&);                         the numbers only, where the type has them
// Both converters forward to one routine that names each field once, so that the two
// directions cannot drift apart:
//
//   void Operation::Convert(Operation& r, const CPDataEncoding& e, RecordDirection d) {
//       RecordDataHeader::Convert(r.header, e, d);       // embedded records first
//       ConvertInOrder(e, d,
//           [&] { ConvertText(r.libelle, e, d); r.date = ConvertDate(r.date, e, d); },
//           [&] { SwapBytes(r); });
//   }
//
// A field stored unchanged although its kind would be converted is simply left out of the
// lambdas; a date stored swapped but not epoch-converted appears in SwapBytes only. `code4`
// fields (currency codes) are never converted. A record that begins with a data header builds
// itself with ClearRecordWithHeader (DataHeaders.h).
//
// Adding a record type:
//   1. declare it in model/records/<Theme>.h as above, with its layout checks;
//   2. a row in RecordTables.cpp when a typed set or a 'PREF' id holds it;
//   3. its dictionary lines in tools/structdefs/<Theme>Structs.cpp (StructCatalog.h);
//   4. golden vectors in tests/model/records: the stored bytes written out by hand under
//      {2,1,1} and {1,2,2}, and the record again after storage and back.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPDataEncoding.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// ---- Layout checks -------------------------------------------------------------------------

// Bytes of a field named by its path (`splits[0].date`, `param.size`).
#define QLR_FIELD_SIZE(Type, path) sizeof(std::declval<Type&>().path)

// The stored size, and a type the storages may copy byte for byte.
#define QLR_CHECK_RECORD(Type, size)                                                           \
    static_assert(sizeof(Type) == (size), #Type ": stored size");                              \
    static_assert(std::is_trivially_copyable_v<Type> && std::is_standard_layout_v<Type>,       \
                  #Type ": a plain record")

// The stored offset and width of one field.
#define QLR_CHECK_FIELD(Type, path, size, offset)                                              \
    static_assert(offsetof(Type, path) == (offset) && QLR_FIELD_SIZE(Type, path) == (size),     \
                  #Type "." #path ": stored place")

// ---- Construction --------------------------------------------------------------------------

// Zeroes every byte, reserved bytes, padding and text tails included, so that stored bytes never
// depend on what the memory held before.
template <class T>
void ClearRecord(T& record) {
    static_assert(std::is_trivially_copyable_v<T>, "a plain record");
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// ---- Conversion ----------------------------------------------------------------------------

enum class RecordDirection : std::uint8_t { kToStorage, kFromStorage };

// The conversion order of every record. To storage: texts and dates first, in native form, then
// the numbers when the storage swaps. From storage: the numbers first, then texts and dates.
// Either way a count that governs the texts (a number of used entries) is native when the
// texts are converted.
template <class TextsAndDates, class Numbers>
void ConvertInOrder(const CPDataEncoding& encoding, RecordDirection direction, TextsAndDates textsAndDates,
                    Numbers numbers) {
    const bool swaps = CPDataEncoding::SwapsIntegers(encoding);
    if (direction == RecordDirection::kToStorage) {
        textsAndDates();
        if (swaps)
            numbers();
    } else {
        if (swaps)
            numbers();
        textsAndDates();
    }
}

// Byte reversal of one number on its declared width: 2, 4 or 8 bytes, an f64 as one unit.
template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
constexpr T Swapped(T value) {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "bytes are never swapped");
    using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    Bits bits = static_cast<Bits>(value);
    if constexpr (sizeof(T) == 2)
        bits = SwapInt16(bits);
    else if constexpr (sizeof(T) == 4)
        bits = SwapInt32(bits);
    else
        bits = SwapInt64(bits);
    return static_cast<T>(bits);
}

inline double Swapped(double value) {
    return std::bit_cast<double>(SwapInt64(std::bit_cast<std::uint64_t>(value)));
}

// Each 16-bit coordinate or channel on its own.
constexpr Point Swapped(Point p) {
    return {Swapped(p.v), Swapped(p.h)};
}
constexpr Rect Swapped(Rect r) {
    return {Swapped(r.top), Swapped(r.left), Swapped(r.bottom), Swapped(r.right)};
}
constexpr RGBColor Swapped(RGBColor c) {
    return {Swapped(c.red), Swapped(c.green), Swapped(c.blue)};
}

// Every element of an array of numbers, element by element through the record.
#define QLR_SWAP_EACH(array)                                                                   \
    for (std::size_t qlrIndex = 0;                                                             \
         qlrIndex < std::extent_v<std::remove_reference_t<decltype(array)>>; ++qlrIndex)       \
    (array)[qlrIndex] = Swapped((array)[qlrIndex])

// A date's origin (1904 or 1970); 0, no date, stays 0. The swap belongs with the numbers.
inline CPDate ConvertDate(CPDate date, const CPDataEncoding& encoding, RecordDirection direction) {
    return direction == RecordDirection::kToStorage ? CPDataEncoding::EncodeDate(date, encoding)
                                                    : CPDataEncoding::DecodeDate(date, encoding);
}

// A Pascal string in a `width`-byte array, converted to or from the storage's character set
// within that array: a length byte beyond the array counts as width - 1 characters, and a text
// that the character set lengthens is cut to width - 1. Mac Roman storage leaves every byte as
// it is.
void ConvertTextIn(unsigned char* text, std::size_t width, const CPDataEncoding& encoding,
                   RecordDirection direction);

template <std::size_t N>
void ConvertText(unsigned char (&text)[N], const CPDataEncoding& encoding, RecordDirection direction) {
    // Asked here first: a record holds dozens of texts, and a list converts thousands of records.
    if (CPDataEncoding::ConvertsTexts(encoding))
        ConvertTextIn(text, N, encoding, direction);
}

// A count read from a record (entries in use, split slots), kept within its array: a damaged
// record must not lead a loop past the end.
template <class N>
    requires std::is_integral_v<N>
constexpr std::size_t ClampedCount(N count, std::size_t capacity) {
    if constexpr (std::is_signed_v<N>) {
        if (count < 0)
            return 0;
    }
    return static_cast<std::size_t>(count) < capacity ? static_cast<std::size_t>(count) : capacity;
}

// ---- Links, month rules, amounts -----------------------------------------------------------

// A link is the 16-bit resource id of a record in one of the document's typed sets; never a name.
constexpr std::uint16_t kNoLink = 0;

// Month fields of defaults, predefined, automatic and bank-label records hold a rule: 1-12 that
// month, or one of these.
namespace month_rule {
constexpr std::uint16_t kNextMonth = 0xFFFF;
constexpr std::uint16_t kCurrentMonth = 0xFFFE;
constexpr std::uint16_t kPreviousMonth = 0xFFFD;
}  // namespace month_rule

// The month 1-12 a rule gives when the current month is `currentMonth` (1-12); a value outside
// 1-12 other than the next and previous rules means the current month.
std::uint16_t ApplyMonthRule(std::uint16_t rule, std::uint16_t currentMonth);

// Amounts closer to zero than this count as zero.
constexpr double kZeroAmountLimit = 0.0001;

constexpr bool IsZeroAmount(double amount) {
    return amount > -kZeroAmountLimit && amount < kZeroAmountLimit;
}
