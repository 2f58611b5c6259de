/*
 * Builds, reads, checks, converts and evaluates selections stored as one packed block: a 4-byte
 * header, then criteria that each end in a typed parameter whose data follows at once. Builders
 * append finished blocks to one another and then correct the counts and sizes that enclose them,
 * while readers pass an offset from call to call, each leaving it where the next one starts.
 * Readers tolerate damaged bytes by giving zeros, but conversion in place and nested selections go
 * through the recursive validation first. Evaluation walks the criteria from left to right and
 * leaves the meaning of each subject to a call-back, which reads the parameter data with the same
 * readers and usually answers with one of the comparison functions at the end.
 */
#include "framework/storage/describe/CPSelection.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPFormula.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

namespace {

using namespace cp_selection_param;

constexpr std::uint32_t kHeaderSize = sizeof(CPSelection);
// Twelve bytes, the last six being the header of the criterion's own parameter. The data of the
// first criterion therefore starts at 4 + 12 = 16.
constexpr std::uint32_t kCriterionSize = sizeof(CPSelectionCriteria);
constexpr std::uint32_t kParamSize = sizeof(CPSelectionParam);
constexpr std::uint32_t kListHeaderSize = sizeof(CPSelectionListHeader);
constexpr std::uint32_t kRangeHeaderSize = sizeof(CPSelectionRangeHeader);
// Where the count and the size sit in their headers.
constexpr std::uint32_t kCountAt = 2;
// The same number as kCountAt but a different field: here a 32-bit size in a parameter header,
// there a 16-bit count in a selection or list header.
constexpr std::uint32_t kParamSizeAt = 2;

// Swapping twice gives the value back, so the same function serves for reading and for writing.
std::uint16_t InOrder16(std::uint16_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(value) : value;
}

std::uint32_t InOrder32(std::uint32_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt32(value) : value;
}

// Unaligned access is required, not a precaution: data is packed without padding, so a 3-byte text
// in the first criterion puts the next one at 4 + 12 + 3 = 19.
std::uint16_t Load16(const std::uint8_t* at, const CPDataEncoding& encoding) {
    return InOrder16(LoadUnaligned<std::uint16_t>(at), encoding);
}

std::uint32_t Load32(const std::uint8_t* at, const CPDataEncoding& encoding) {
    return InOrder32(LoadUnaligned<std::uint32_t>(at), encoding);
}

void Store16(std::uint8_t* at, std::uint16_t value, const CPDataEncoding& encoding) {
    StoreUnaligned(at, InOrder16(value, encoding));
}

void Store32(std::uint8_t* at, std::uint32_t value, const CPDataEncoding& encoding) {
    StoreUnaligned(at, InOrder32(value, encoding));
}

// An offset moved on, stopping at the largest offset rather than wrapping.
std::uint32_t Advanced(std::uint32_t offset, std::uint32_t by) {
    // Added on 64 bits so that the overflow can be seen. An offset of 4294967290 moved by 10 stops
    // at 4294967295, past the end of the block, where reads give zeros; wrapped to 4 it would land
    // on the first criterion again.
    const std::uint64_t moved = std::uint64_t{offset} + by;
    return moved > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                               : static_cast<std::uint32_t>(moved);
}

// `count` bytes of the block from the offset; what lies past the block's end reads as zeros.
void CopyOut(Handle selection, std::uint32_t offset, void* to, std::uint32_t count) {
    const std::uint32_t size = platform::GetHandleSize(selection);
    // Whole, in one move of the size asked: a selection is read again for every operation, and
    // a copy cut to what is left would go byte by byte.
    if (offset <= size && count <= size - offset) {
        std::memcpy(to, platform::HandleData(selection) + offset, count);
        return;
    }
    // The zeros go in before the early return and the partial copy, so each path fills all of the
    // destination. With a block of 10 bytes, offset 8 and count 4, two bytes are copied and two
    // stay zero.
    std::memset(to, 0, count);
    if (offset >= size)
        return;
    std::memcpy(to, platform::HandleData(selection) + offset, size - offset);
}

// The parameter's first bytes, at most `count`, zeros after what it holds.
void CopyParamData(Handle selection, const CPSelectionParam& param, std::uint32_t offset, void* to,
                   std::uint32_t count) {
    // Two limits apply: the parameter's size here and the block's end in CopyOut. Clearing first
    // covers the bytes past a short parameter, which would otherwise stay unset: asked for 4 bytes
    // of a 2-byte parameter, CopyOut touches only two.
    std::memset(to, 0, count);
    CopyOut(selection, offset, to, std::min(count, std::uint32_t{param.size}));
}

// `at` is counted from the start of the handle: 2 for a selection, but 6 + 2 = 8 for a list, whose
// header lies behind its parameter header. The data pointer is taken here, after the caller has
// resized the block, since resizing may move it.
void SetCount(Handle handle, std::uint32_t at, std::int16_t delta, const CPDataEncoding& encoding) {
    std::uint8_t* count = platform::HandleData(handle) + at;
    Store16(count, static_cast<std::uint16_t>(static_cast<std::int16_t>(Load16(count, encoding)) + delta), encoding);
}

// Works only on a handle that starts with a parameter header, as lists and ranges under
// construction do.
void AddToParamSize(Handle param, std::uint32_t added, const CPDataEncoding& encoding) {
    std::uint8_t* size = platform::HandleData(param) + kParamSizeAt;
    Store32(size, Load32(size, encoding) + added, encoding);
}

// ---- Validation and conversion over raw bytes

// `depth` counts the nested selections, `inner` the lists and ranges inside one selection.
bool ValidParam(std::uint8_t type, const std::uint8_t* data, std::uint32_t size, const CPDataEncoding& encoding,
                int depth, int inner);

// Parameters one after the other from `at`; false when one runs out of `size`.
bool ValidParams(const std::uint8_t* data, std::uint32_t size, std::uint32_t& at, std::int32_t count,
                 const CPDataEncoding& encoding, int depth, int inner) {
    // A negative count runs no turn and so passes as an empty list. `at` never exceeds `size`,
    // which keeps the subtractions below from wrapping.
    for (std::int32_t i = 0; i < count; ++i) {
        if (size - at < kParamSize || data[at] != 0)
            return false;
        const std::uint8_t type = data[at + 1];
        const std::uint32_t length = Load32(data + at + kParamSizeAt, encoding);
        at += kParamSize;
        // The length is checked before the data is looked into, and the nested check receives that
        // length as its whole size. An item inside a list thus cannot reach into its neighbour
        // even where the block goes on.
        if (length > size - at || !ValidParam(type, data + at, length, encoding, depth, inner))
            return false;
        at += length;
    }
    return true;
}

bool ValidBlock(const std::uint8_t* data, std::uint32_t size, const CPDataEncoding& encoding, int depth) {
    // Depth starts at 1 for the outermost selection, so 32 levels pass and the 33rd is refused.
    // The limit also bounds the recursion, whatever the bytes say.
    if (depth > kMaxSelectionNesting || size < kHeaderSize || data[0] != 0)
        return false;
    const auto count = static_cast<std::int16_t>(Load16(data + kCountAt, encoding));
    std::uint32_t at = kHeaderSize;
    for (std::int16_t i = 0; i < count; ++i) {
        // Byte 0 is the criterion's version and byte 6 the version of the parameter header inside
        // it; the type is at 7 and the size at 8.
        if (size - at < kCriterionSize || data[at] != 0 || data[at + 6] != 0)
            return false;
        const std::uint8_t type = data[at + 7];
        const std::uint32_t length = Load32(data + at + 8, encoding);
        at += kCriterionSize;
        // The count of lists and ranges starts again at 0 for each criterion, and so for each
        // nested selection too; only `depth` carries on.
        if (length > size - at || !ValidParam(type, data + at, length, encoding, depth, 0))
            return false;
        at += length;
    }
    // Bytes left over after the last criterion do not make the block invalid.
    return true;
}

bool ValidParam(std::uint8_t type, const std::uint8_t* data, std::uint32_t size, const CPDataEncoding& encoding,
                int depth, int inner) {
    switch (type) {
    case kList: {
        if (inner + 1 > kMaxSelectionNesting || size < kListHeaderSize || data[0] != 0)
            return false;
        std::uint32_t at = kListHeaderSize;
        // The items are measured against the size of this list, not of the block. The list header
        // was checked above, so `at` starts inside `size`.
        return ValidParams(data, size, at, static_cast<std::int16_t>(Load16(data + kCountAt, encoding)), encoding,
                           depth, inner + 1);
    }
    case kRange: {
        if (inner + 1 > kMaxSelectionNesting || size < kRangeHeaderSize || data[0] != 0)
            return false;
        std::uint32_t at = kRangeHeaderSize;
        // A range header holds no count: exactly two bounds are expected, and a range built with
        // only one fails here.
        return ValidParams(data, size, at, 2, encoding, depth, inner + 1);
    }
    case kSelection:
        return ValidBlock(data, size, encoding, depth + 1);
    default:
        // Plain values pass with any length, even one too short for their type. Readers fill the
        // missing bytes with zeros, and ConvertParam tests the length itself before it touches a
        // value.
        return true;
    }
}

bool OrdersDiffer(const CPDataEncoding& from, const CPDataEncoding& to) {
    return CPDataEncoding::SwapsIntegers(from) != CPDataEncoding::SwapsIntegers(to);
}

// Read in one order and written in the other, in place. Once this has run, the field can no longer
// be read with `from`.
void Convert16(std::uint8_t* at, const CPDataEncoding& from, const CPDataEncoding& to) {
    Store16(at, Load16(at, from), to);
}

void Convert32(std::uint8_t* at, const CPDataEncoding& from, const CPDataEncoding& to) {
    Store32(at, Load32(at, from), to);
}

void ConvertParam(std::uint8_t type, std::uint8_t* data, std::uint32_t size, const CPDataEncoding& from,
                  const CPDataEncoding& to);

// Has no bounds checks of its own: it relies on ValidateSelection having accepted the same bytes
// under `from`.
void ConvertParams(std::uint8_t* data, std::uint32_t at, std::int32_t count, const CPDataEncoding& from,
                   const CPDataEncoding& to) {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t type = data[at + 1];
        // The length must be taken before the header is converted, because it also tells where the
        // next parameter starts. Read afterwards with `from`, a size of 2 could come back as
        // 33554432.
        const std::uint32_t length = Load32(data + at + kParamSizeAt, from);
        Convert32(data + at + kParamSizeAt, from, to);
        at += kParamSize;
        ConvertParam(type, data + at, length, from, to);
        at += length;
    }
}

void ConvertBlock(std::uint8_t* data, const CPDataEncoding& from, const CPDataEncoding& to) {
    // The count is kept in a local for the same reason: the field in the block is rewritten before
    // the loop uses it.
    const auto count = static_cast<std::int16_t>(Load16(data + kCountAt, from));
    Convert16(data + kCountAt, from, to);
    std::uint32_t at = kHeaderSize;
    for (std::int16_t i = 0; i < count; ++i) {
        const std::uint8_t type = data[at + 7];
        const std::uint32_t length = Load32(data + at + 8, from);
        // Only the subject and the parameter's size are wider than a byte. Version, operator,
        // negation, comparator and type read the same in both orders.
        Convert16(data + at + 2, from, to);
        Convert32(data + at + 8, from, to);
        at += kCriterionSize;
        ConvertParam(type, data + at, length, from, to);
        at += length;
    }
}

void ConvertParam(std::uint8_t type, std::uint8_t* data, std::uint32_t size, const CPDataEncoding& from,
                  const CPDataEncoding& to) {
    switch (type) {
    case kList: {
        const auto count = static_cast<std::int16_t>(Load16(data + kCountAt, from));
        Convert16(data + kCountAt, from, to);
        ConvertParams(data, kListHeaderSize, count, from, to);
        break;
    }
    case kRange:
        ConvertParams(data, kRangeHeaderSize, 2, from, to);
        break;
    case kSelection:
        ConvertBlock(data, from, to);
        break;
    case kShort:
    case kRecordID:
        if (size >= 2)
            Convert16(data, from, to);
        break;
    case kDate:
        // Dates go through their native value instead of a plain swap, since the encoding takes
        // part in decoding the number itself and not just its byte order.
        if (size >= 4)
            Store32(data, CPDataEncoding::EncodeDate(CPDataEncoding::DecodeDate(Load32(data, from), from), to), to);
        break;
    case kHundredths:
        // Each half is swapped alone and the high word stays first in both orders, as
        // ReadSelectionAmount expects.
        if (size >= 8) {
            Convert32(data, from, to);
            Convert32(data + 4, from, to);
        }
        break;
    case kAmount:
        // Unlike the hundredths above, the double is one 64-bit value, so a change of order
        // reverses all eight bytes together.
        if (size >= 8 && OrdersDiffer(from, to))
            std::reverse(data, data + 8);
        break;
    case kText:
        if (size >= 1) {
            // The length byte is held to the data that is there: one that says 10 in a parameter
            // of 4 bytes converts 3 characters. Each character is replaced by one character, so
            // neither the length byte nor the parameter's size changes.
            const std::uint32_t length = std::min<std::uint32_t>(data[0], size - 1);
            for (std::uint32_t i = 1; i <= length; ++i)
                data[i] = ConvertCharsetChar(data[i], from.charset, to.charset);
        }
        break;
    default:
        break;
    }
}

// The three-way result of a comparison by the comparator: 1 equal, 2 greater, 3 and 5 greater or
// equal, 6 less or equal.
bool ByComparator(int order, std::uint8_t comparator) {
    switch (comparator) {
    case cp_selection_comparator::kEqual: return order == 0;
    case cp_selection_comparator::kGreater: return order > 0;
    case cp_selection_comparator::kGreaterOrEqual:
    case cp_selection_comparator::kBeginsWith: return order >= 0;
    case cp_selection_comparator::kEndsWith: return order <= 0;
    // Contains (4) has no sense for ordered values and ends here with the unknown codes.
    default: return false;
    }
}

}  // namespace

// ---- Building

Handle NewSelection(const CPDataEncoding&) {
    return NewHandleChecked(kHeaderSize);
}

Handle NewSelectionParam(std::uint8_t pType, const void* data, std::uint32_t size, const CPDataEncoding& encoding) {
    // Without this test a size near the 32-bit limit would wrap the sum below into a tiny
    // allocation, and the copy would run far past it.
    if (size > std::numeric_limits<std::uint32_t>::max() - kParamSize)
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kMemory);
    Handle param = NewHandleChecked(kParamSize + size);
    std::uint8_t* bytes = platform::HandleData(param);
    bytes[1] = pType;
    Store32(bytes + kParamSizeAt, size, encoding);
    if (size > 0)
        std::memcpy(bytes + kParamSize, data, size);
    return param;
}

Handle NewSelectionParamFromHandle(std::uint8_t pType, Handle handle, const CPDataEncoding& encoding) {
    // A copy first: the handle may be the block the parameter goes into later.
    CPStackHandle copy = CPStackHandle::FromBlock(platform::HandleData(handle), platform::GetHandleSize(handle));
    return NewSelectionParam(pType, platform::HandleData(copy.GetHandle()), platform::GetHandleSize(copy.GetHandle()),
                             encoding);
}

Handle NewSelectionList(std::uint8_t op, const CPDataEncoding& encoding) {
    // The count starts at 0 and the parameter's size at 4, the list header alone. Adding a short,
    // 6 + 2 = 8 bytes, makes them 1 and 12.
    const std::uint8_t header[kListHeaderSize] = {0, op, 0, 0};
    return NewSelectionParam(kList, header, kListHeaderSize, encoding);
}

void AddSelectionListItem(Handle list, const CPDataEncoding& encoding, Handle item) {
    const std::uint32_t length = platform::GetHandleSize(item);
    // Appending comes first because it can throw: the size and the count then still describe the
    // list as it was. The item must be a whole parameter block, header included.
    AppendHandleToHandle(item, list);
    AddToParamSize(list, length, encoding);
    SetCount(list, kParamSize + kCountAt, 1, encoding);
}

Handle NewSelectionRange(std::uint8_t includeLimits, const CPDataEncoding& encoding) {
    // The two bounds are to be added afterwards with AddSelectionRangeValue; nothing in the header
    // records how many are there.
    const std::uint8_t header[kRangeHeaderSize] = {0, includeLimits};
    return NewSelectionParam(kRange, header, kRangeHeaderSize, encoding);
}

void AddSelectionRangeValue(Handle range, const CPDataEncoding& encoding, Handle bound) {
    const std::uint32_t length = platform::GetHandleSize(bound);
    AppendHandleToHandle(bound, range);
    AddToParamSize(range, length, encoding);
}

Handle NewSelectionCriterion(std::uint8_t op, std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             Handle param, const CPDataEncoding& encoding) {
    // These six bytes and the six of the parameter's header together make the 12-byte criterion
    // that the readers expect, so `param` has to begin with its header.
    std::uint8_t head[6] = {0, op, 0, 0, negative, comparator};
    Store16(head + 2, static_cast<std::uint16_t>(subject), encoding);
    Handle criterion = NewHandleFromData(head, sizeof head);
    try {
        AppendHandleToHandle(param, criterion);
    } catch (...) {
        DisposeHandleAndClear(criterion);
        throw;
    }
    return criterion;
}

void AddSelectionCriterion(Handle selection, const CPDataEncoding& encoding, Handle criterion) {
    // As with list items, the count is raised only once the criterion is in place. Unlike a list,
    // a selection has no size field to correct.
    AppendHandleToHandle(criterion, selection);
    SetCount(selection, kCountAt, 1, encoding);
}

// ---- Reading

bool ReadSelectionHeader(Handle selection, const CPDataEncoding& encoding, CPSelection& header,
                         std::uint32_t& offset) {
    if (selection == nullptr)
        return false;
    // The bytes land in the structure as stored, and only the wider fields are then put in native
    // order. A block shorter than 4 bytes gives a count completed with zeros.
    CopyOut(selection, 0, &header, kHeaderSize);
    header.count = static_cast<std::int16_t>(InOrder16(static_cast<std::uint16_t>(header.count), encoding));
    offset = kHeaderSize;
    return true;
}

void ReadSelectionCriterion(Handle selection, const CPDataEncoding& encoding, CPSelectionCriteria& criterion,
                            std::uint32_t& offset) {
    CopyOut(selection, offset, &criterion, kCriterionSize);
    criterion.subject = static_cast<std::int16_t>(InOrder16(static_cast<std::uint16_t>(criterion.subject), encoding));
    criterion.param.size = InOrder32(criterion.param.size, encoding);
    // The offset now stands at the parameter's data, not at the next criterion. The caller has to
    // read or skip `param.size` bytes before asking for another one.
    offset = Advanced(offset, kCriterionSize);
}

void ReadSelectionParam(Handle selection, const CPDataEncoding& encoding, CPSelectionParam& param,
                        std::uint32_t& offset) {
    CopyOut(selection, offset, &param, kParamSize);
    param.size = InOrder32(param.size, encoding);
    offset = Advanced(offset, kParamSize);
}

void ReadSelectionListHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionListHeader& header,
                             std::uint32_t& offset) {
    CopyOut(selection, offset, &header, kListHeaderSize);
    header.count = static_cast<std::int16_t>(InOrder16(static_cast<std::uint16_t>(header.count), encoding));
    offset = Advanced(offset, kListHeaderSize);
}

void ReadSelectionRangeHeader(Handle selection, const CPDataEncoding&, CPSelectionRangeHeader& header,
                              std::uint32_t& offset) {
    CopyOut(selection, offset, &header, kRangeHeaderSize);
    offset = Advanced(offset, kRangeHeaderSize);
}

bool ReadSelectionParamData(Handle selection, const CPDataEncoding&, const CPSelectionParam& param,
                            std::uint8_t expectedType, void* destination, std::uint32_t capacity,
                            std::uint32_t& offset) {
    const bool read = destination != nullptr && param.pType == expectedType;
    // The copy is asked for no more than the data holds, so the rest of the destination keeps its
    // content instead of being cleared: with a capacity of 8 and 4 bytes of data, the last 4 are
    // untouched.
    if (read)
        CopyParamData(selection, param, offset, destination, std::min(capacity, std::uint32_t{param.size}));
    SkipSelectionParamData(param, offset);
    return read;
}

void SkipSelectionParamData(const CPSelectionParam& param, std::uint32_t& offset) {
    offset = Advanced(offset, param.size);
}

void SkipSelectionParam(Handle selection, const CPDataEncoding& encoding, std::uint32_t& offset) {
    CPSelectionParam param;
    ReadSelectionParam(selection, encoding, param, offset);
    SkipSelectionParamData(param, offset);
}

bool ReadSelectionString(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         StringPtr text, std::uint32_t capacity, std::uint32_t& offset) {
    // A capacity of 0 has to be refused here, as there is no room even for the length byte and
    // `capacity - 1` below would wrap.
    if (param.pType != kText || capacity == 0) {
        SkipSelectionParamData(param, offset);
        return false;
    }
    Str255 stored;
    CopyParamData(selection, param, offset, stored, sizeof stored);
    SkipSelectionParamData(param, offset);
    // The stored length is not believed beyond the data. With a length byte of 20, a parameter of
    // 11 bytes and a buffer of 32, the result is min(20, 10) = 10, then min(10, 31, 255) = 10.
    std::uint32_t length = param.size == 0 ? 0 : std::min<std::uint32_t>(stored[0], param.size - 1);
    length = std::min({length, capacity - 1, std::uint32_t{255}});
    // The cut length is written back before decoding, so that DecodeString is given the shortened
    // string.
    stored[0] = static_cast<unsigned char>(length);
    CPDataEncoding::DecodeString(stored, encoding);
    std::memcpy(text, stored, std::size_t{stored[0]} + 1);
    return true;
}

double ReadSelectionAmount(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                           std::uint32_t& offset) {
    std::uint8_t bytes[8];
    // Read and skipped before the type is looked at, so the offset moves past the data even when
    // the answer is 0.
    CopyParamData(selection, param, offset, bytes, sizeof bytes);
    SkipSelectionParamData(param, offset);
    if (param.pType == kAmount) {
        // The bits are put in order as an integer and only then seen as a double; swapped bytes
        // held in a double might not survive being copied around.
        std::uint64_t bits = LoadUnaligned<std::uint64_t>(bytes);
        if (CPDataEncoding::SwapsIntegers(encoding))
            bits = SwapInt64(bits);
        return HundredthsToAmount(std::bit_cast<double>(bits));
    }
    if (param.pType == kHundredths) {
        const std::uint64_t high = Load32(bytes, encoding);
        const std::uint64_t low = Load32(bytes + 4, encoding);
        // Joined without sign and converted at the end, which keeps negative amounts: a high word
        // of FFFFFFFF and a low word of FFFFFF9C give -100 hundredths.
        return HundredthsToAmount(static_cast<double>(static_cast<std::int64_t>((high << 32) | low)));
    }
    return 0;
}

CPDate ReadSelectionDate(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         std::uint32_t& offset) {
    // ReadSelectionString moves the offset itself, so this branch must not skip the data again.
    if (param.pType == kText) {
        Str255 text;
        ReadSelectionString(selection, encoding, param, text, sizeof text, offset);
        return EvaluateDateFormula(text);
    }
    std::uint8_t bytes[4];
    CopyParamData(selection, param, offset, bytes, sizeof bytes);
    SkipSelectionParamData(param, offset);
    if (param.pType != kDate)
        return 0;
    return CPDataEncoding::DecodeDate(Load32(bytes, encoding), encoding);
}

std::int16_t ReadSelectionShort(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                                std::uint32_t& offset) {
    std::uint8_t bytes[2];
    CopyParamData(selection, param, offset, bytes, sizeof bytes);
    // The offset moves by the declared size, not by the two bytes read, so a longer parameter does
    // not shift what follows.
    SkipSelectionParamData(param, offset);
    return param.pType == kShort ? static_cast<std::int16_t>(Load16(bytes, encoding)) : 0;
}

std::int16_t ReadSelectionRecordID(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                                   std::uint32_t& offset) {
    std::uint8_t bytes[2];
    CopyParamData(selection, param, offset, bytes, sizeof bytes);
    SkipSelectionParamData(param, offset);
    return param.pType == kRecordID ? static_cast<std::int16_t>(Load16(bytes, encoding)) : 0;
}

Handle ReadSelectionParamHandle(Handle selection, const CPDataEncoding&, const CPSelectionParam& param,
                                std::uint32_t& offset) {
    const std::uint32_t size = platform::GetHandleSize(selection);
    // Cut to what the block still holds, so the copy may be smaller than `param.size`. With
    // nothing left, no pointer past the end is formed.
    const std::uint32_t held = offset >= size ? 0 : std::min(std::uint32_t{param.size}, size - offset);
    Handle copy = NewHandleFromData(held > 0 ? platform::HandleData(selection) + offset : nullptr, held);
    SkipSelectionParamData(param, offset);
    return copy;
}

namespace {

// A block passed ValidBlock as a selection of its own. The one last found valid is kept, by its
// bytes and their integer order (all that the test reads): a selection tried on every operation
// of an account finds the same nested one at every operation.
bool KnownValid(const std::uint8_t* data, std::uint32_t size, const CPDataEncoding& encoding) {
    struct Kept {
        std::vector<std::uint8_t> bytes;
        bool swaps = false;
    };
    // One per thread, so no lock is needed and threads do not push out each other's entry.
    thread_local Kept kept;
    const bool swaps = CPDataEncoding::SwapsIntegers(encoding);
    // The sizes are compared first, since memcmp needs both sides to hold `size` bytes. The entry
    // is empty at the start and cannot match: the caller passes at least the 4 bytes of a header.
    if (kept.swaps == swaps && kept.bytes.size() == size && std::memcmp(kept.bytes.data(), data, size) == 0)
        return true;
    if (!ValidBlock(data, size, encoding, 1))
        return false;
    // Only a valid block replaces the entry; a refused one is checked again each time and leaves
    // the last valid one in place.
    kept.bytes.assign(data, data + size);
    kept.swaps = swaps;
    return true;
}

}  // namespace

bool ReadNestedSelection(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         std::uint32_t& offset, CPSelection& header, std::uint32_t& nested) {
    const std::uint32_t size = platform::GetHandleSize(selection);
    const std::uint32_t start = offset;
    // Validity is judged on the bytes really held, so a size that runs past the block is cut
    // first. `start` keeps the position because the offset moves on before any refusal.
    const std::uint32_t held = start >= size ? 0 : std::min(std::uint32_t{param.size}, size - start);
    SkipSelectionParamData(param, offset);
    if (held < kHeaderSize || !KnownValid(platform::HandleData(selection) + start, held, encoding))
        return false;
    // Valid, its reads stay inside it: no copy of its own is needed.
    CopyOut(selection, start, &header, kHeaderSize);
    header.count = static_cast<std::int16_t>(InOrder16(static_cast<std::uint16_t>(header.count), encoding));
    nested = start + kHeaderSize;
    return true;
}

bool FindSelectionCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                            CPSelectionCriteria& criterion, std::uint32_t& offset) {
    CPSelection header;
    if (!ReadSelectionHeader(selection, encoding, header, offset))
        return false;
    for (std::int16_t i = 0; i < header.count; ++i) {
        // When nothing matches, `criterion` is left with the last one read, so it means something
        // only when the answer is true.
        ReadSelectionCriterion(selection, encoding, criterion, offset);
        if (criterion.subject == subject)
            return true;
        SkipSelectionParamData(criterion.param, offset);
    }
    return false;
}

void RemoveSelectionCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                              std::uint32_t offset) {
    const std::uint32_t size = platform::GetHandleSize(selection);
    // The offset must be that of a criterion's data, at least 4 + 12 = 16. Anything lower would
    // make `start` fall inside the selection's header.
    if (offset < kHeaderSize + kCriterionSize || offset > size)
        return;
    const std::uint32_t start = offset - kCriterionSize;
    // A size larger than what is left removes up to the end of the block. For a sole criterion
    // with 2 bytes of data, `start` is 4 and `end` 18, and the block shrinks from 18 bytes to 4.
    const std::uint32_t end = std::min(Advanced(offset, criterion.param.size), size);
    std::uint8_t* bytes = platform::HandleData(selection);
    // The tail moves down before the block shrinks, or its last bytes would be cut off. The ranges
    // can overlap, hence memmove.
    std::memmove(bytes + start, bytes + end, size - end);
    SetHandleSizeChecked(selection, size - (end - start));
    SetCount(selection, kCountAt, -1, encoding);
}

bool ValidateSelection(Handle selection, const CPDataEncoding& encoding) {
    return selection != nullptr &&
           ValidBlock(platform::HandleData(selection), platform::GetHandleSize(selection), encoding, 1);
}

bool ConvertSelectionEncoding(Handle selection, const CPDataEncoding& from, const CPDataEncoding& to) {
    // This check is what lets ConvertBlock write without bounds checks, and since it comes before
    // any write, a refused block stays as it was.
    if (!ValidateSelection(selection, from))
        return false;
    ConvertBlock(platform::HandleData(selection), from, to);
    return true;
}

// ---- Evaluating


bool EvaluateSelectionCriteria(void* context1, void* context2, Handle selection, const CPDataEncoding& encoding,
                               const CPSelection& header, std::uint32_t offset, SelectionSubjectProc proc) {
    using namespace cp_selection_comparator;
    using cp_selection_detail::JoinedResult;
    using cp_selection_detail::SkippedByResult;
    bool result = true;
    for (std::int16_t i = 0; i < header.count; ++i) {
        CPSelectionCriteria criterion;
        ReadSelectionCriterion(selection, encoding, criterion, offset);
        // The next criterion starts there, whatever the call-back read.
        const std::uint32_t end = Advanced(offset, criterion.param.size);
        // An "and" after a false result, or an "or" after a true one, cannot change it. In "A and
        // B or C" with A false, B is passed over and C is still tested, as there is no precedence.
        if (SkippedByResult(i, criterion.op, result)) {
            offset = end;
            continue;
        }
        bool decided = true;
        bool value = false;
        switch (criterion.param.pType) {
        case kRange: {
            CPSelectionRangeHeader range;
            ReadSelectionRangeHeader(selection, encoding, range, offset);
            const bool included = range.includeLimits == 1;
            CPSelectionParam bound;
            ReadSelectionParam(selection, encoding, bound, offset);
            // The low bound is tested directly and the high one as a negated comparison, there
            // being no "less than". Limits 10 to 20 included become "at least 10" and "not greater
            // than 20"; excluded, "greater than 10" and "not at least 20".
            value = proc(context1, context2, selection, encoding, criterion.subject, 0,
                         included ? kGreaterOrEqual : kGreater, bound, offset);
            if (value) {
                // The second header is read from wherever the call-back left the offset, so the
                // call-back must move past exactly the data of the low bound.
                ReadSelectionParam(selection, encoding, bound, offset);
                value = proc(context1, context2, selection, encoding, criterion.subject, 1,
                             included ? kGreater : kGreaterOrEqual, bound, offset);
            }
            // The criterion's negation is applied once to the whole range. Passed on to the bounds
            // it would invert each of them, and 25 outside 10 to 20 would not come out as "not in
            // range".
            if (criterion.negative == 1)
                value = !value;
            break;
        }
        case kList: {
            CPSelectionListHeader list;
            ReadSelectionListHeader(selection, encoding, list, offset);
            // An empty list has nothing to say, so the result is not joined at all. As the first
            // criterion it leaves the initial true.
            decided = list.count > 0;
            for (std::int16_t n = 0; n < list.count; ++n) {
                CPSelectionParam item;
                ReadSelectionParam(selection, encoding, item, offset);
                // Here the negation goes to each item rather than to the list: with operator 0, a
                // negated list of 3 and 5 holds for a value that is neither.
                value = proc(context1, context2, selection, encoding, criterion.subject, criterion.negative,
                             criterion.comparator, item, offset);
                // Stops at the first item that settles the list: a false one when all must hold, a
                // true one when one is enough. `value` is then already the list's answer.
                if (list.op == 0 ? !value : value)
                    break;
            }
            break;
        }
        default:
            value = proc(context1, context2, selection, encoding, criterion.subject, criterion.negative,
                         criterion.comparator, criterion.param, offset);
            break;
        }
        // Set again from the sizes, because an early stop in a range or a list leaves the offset
        // in the middle of the data.
        offset = end;
        if (decided)
            result = JoinedResult(i, criterion.op, result, value);
    }
    return result;
}

void DecodeSelectionCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelection& header,
                             std::uint32_t offset, CPDecodedSelection& decoded) {
    // Cleared so that the same object can be filled again without keeping entries of an earlier
    // block.
    decoded.criteria.clear();
    decoded.params.clear();
    for (std::int16_t i = 0; i < header.count; ++i) {
        CPDecodedSelection::Criterion held;
        ReadSelectionCriterion(selection, encoding, held.criterion, offset);
        const std::uint32_t end = Advanced(offset, held.criterion.param.size);
        // An index and not a pointer, since `params` may move as it grows. A plain criterion, a
        // list of 3 and a range get first 0, 1 and 4, with counts 1, 3 and 2.
        held.first = static_cast<std::uint32_t>(decoded.params.size());
        const auto addParam = [&] {
            CPDecodedSelection::Param param;
            ReadSelectionParam(selection, encoding, param.param, offset);
            param.offset = offset;
            offset = Advanced(offset, param.param.size);
            decoded.params.push_back(param);
        };
        switch (held.criterion.param.pType) {
        case kRange: {
            CPSelectionRangeHeader range;
            ReadSelectionRangeHeader(selection, encoding, range, offset);
            held.includeLimits = range.includeLimits;
            // Both bounds are kept, low then high, and EvaluateDecodedCriteria takes them by that
            // order.
            addParam();
            addParam();
            break;
        }
        case kList: {
            CPSelectionListHeader list;
            ReadSelectionListHeader(selection, encoding, list, offset);
            held.listOp = list.op;
            for (std::int16_t n = 0; n < list.count; ++n)
                addParam();
            break;
        }
        default:
            // A nested selection also lands here as a single parameter: its own criteria are not
            // decoded.
            decoded.params.push_back(CPDecodedSelection::Param{held.criterion.param, offset});
            break;
        }
        held.count = static_cast<std::uint32_t>(decoded.params.size()) - held.first;
        decoded.criteria.push_back(held);
        // The next criterion is found from the size of this one, not from where its items ended.
        offset = end;
    }
}

// ---- Comparing

bool CompareSelectionLongs(std::int32_t value, std::int32_t parameter, std::uint8_t comparator) {
    // Compared rather than subtracted, as the difference of two 32-bit values can overflow and
    // turn the order around.
    return ByComparator(value < parameter ? -1 : (value > parameter ? 1 : 0), comparator);
}

bool CompareSelectionDates(CPDate value, CPDate parameter, std::uint8_t comparator) {
    return ByComparator(CompareCPDates(value, parameter, false), comparator);
}

bool CompareSelectionTexts(ConstStringPtr text, ConstStringPtr parameter, std::uint8_t comparator) {
    using namespace cp_selection_comparator;
    switch (comparator) {
    case kEqual:
        return EqualPStrings(text, parameter, false);
    case kGreater:
        return ComparePStrings(text, parameter) > 0;
    case kGreaterOrEqual:
        return ComparePStrings(text, parameter) >= 0;
    case kContains: {
        Str255 word;
        // Trimming changes the string, so it works on a copy; a Pascal string takes at most 255 +
        // 1 bytes, which Str255 holds.
        std::memcpy(word, parameter, std::size_t{parameter[0]} + 1);
        TrimPString(word);
        // A word that is empty once trimmed is contained in nothing.
        return word[0] > 0 && FindPString(text, word, false) > 0;
    }
    case kBeginsWith:
        return PStringBeginsWith(text, parameter, false);
    case kEndsWith:
        return PStringEndsWith(text, parameter, false);
    default:
        return false;
    }
}

bool CompareSelectionAmounts(std::uint8_t comparator, double value, double parameter, std::int16_t decimals) {
    // Only the parameter is rounded, not the record's value. With 2 decimals a parameter of 9.996
    // becomes 10.00 and equals a value of 10.00.
    return CompareSelectionRoundedAmounts(comparator, value, RoundDouble(decimals, parameter));
}

bool CompareSelectionRoundedAmounts(std::uint8_t comparator, double value, double rounded) {
    using namespace cp_selection_comparator;
    constexpr double kNoise = 0.0001;
    // The margin widens the inclusive comparisons and narrows the strict one, so that they agree
    // with equality: a difference of 0.00005 either way is equal, at least and at most, but not
    // greater.
    const double d = value - rounded;
    switch (comparator) {
    case kEqual: return -kNoise < d && d < kNoise;
    case kGreater: return d > kNoise;
    case kGreaterOrEqual:
    case kBeginsWith: return d > -kNoise;
    case kEndsWith: return d < kNoise;
    default: return false;
    }
}
