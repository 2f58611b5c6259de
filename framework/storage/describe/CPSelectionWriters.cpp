/*
 * Turns comparisons, lists and flags into criteria of a selection, and reads such criteria back
 * into the values they came from. A writer brings its values to the storage's byte order,
 * character set and date form, wraps them in parameter handles and hands the result to
 * AppendCriterion; several write nothing when the input restricts nothing. The readers that take
 * an offset expect it at the start of the criterion's data, with the criterion header already
 * read, and leave it at the end of that data. Writers and readers mirror each other, so a change
 * to how a kind or a list is stored has to be made on both sides.
 */
#include "framework/storage/describe/CPSelectionWriters.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

using namespace cp_selection_kind;
using namespace cp_selection_param;
using cp_selection_comparator::kContains;
using cp_selection_comparator::kEqual;
using cp_selection_comparator::kGreater;
using cp_selection_comparator::kGreaterOrEqual;
using cp_selection_comparator::kBeginsWith;
using cp_selection_comparator::kEndsWith;

constexpr std::uint8_t kNotNegated = 0;
constexpr std::uint8_t kNegated = 1;
constexpr std::uint8_t kLimitsIncluded = 1;

// The handle owned for the scope.
CPStackHandle Owned(Handle handle) {
    return CPStackHandle::FromHandle(handle);
}

// Wraps the parameter in a criterion and adds that to the selection. Only the temporary criterion
// is owned here; param stays with the caller's stack handle, which must live until this returns.
void AppendCriterion(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                     std::uint8_t negative, std::uint8_t comparator, Handle param) {
    CPStackHandle criterion = Owned(NewSelectionCriterion(op, subject, negative, comparator, param, encoding));
    AddSelectionCriterion(selection, encoding, criterion.GetHandle());
}

// Swapping twice gives the value back, so the same step serves both directions: 0x0102 becomes
// 0x0201 in a storage of the other byte order and stays as it is otherwise.
std::uint16_t InOrder16(std::uint16_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(value) : value;
}

std::uint32_t InOrder32(std::uint32_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt32(value) : value;
}

// A name or a word in the storage's character set, as long as it is.
Handle TextParam(ConstStringPtr text, const CPDataEncoding& encoding) {
    Str255 stored;
    // The first byte is the length, so length + 1 bytes are the whole text; 255 characters at
    // most, which fits a Str255.
    std::memcpy(stored, text, std::size_t{text[0]} + 1);
    CPDataEncoding::EncodeString(stored, encoding);
    // The size is taken from the encoded copy, not from the argument, because it has to match the
    // bytes really stored after the conversion.
    return NewSelectionParam(kText, stored, std::uint32_t{stored[0]} + 1, encoding);
}

Handle ShortParam(std::int16_t value, const CPDataEncoding& encoding) {
    const std::uint16_t stored = InOrder16(static_cast<std::uint16_t>(value), encoding);
    return NewSelectionParam(kShort, &stored, sizeof stored, encoding);
}

// A text of exactly `size` bytes: length, characters, zeros.
std::vector<std::uint8_t> FixedText(ConstStringPtr text, std::uint32_t size, const CPDataEncoding& encoding) {
    // At least one byte, so that there is room for the length and size() - 1 below cannot wrap
    // around. The zero fill is what pads a short text.
    std::vector<std::uint8_t> bytes(std::max<std::uint32_t>(size, 1), 0);
    Str255 stored;
    std::memcpy(stored, text, std::size_t{text[0]} + 1);
    CPDataEncoding::EncodeString(stored, encoding);
    // Cut after the conversion, so the limit applies to the stored characters. With size 5, a
    // seven-character text keeps its first 4 and gets length 4; a two-character text gets length
    // 2, its characters and two zeros.
    const std::uint32_t length = std::min<std::uint32_t>(stored[0], static_cast<std::uint32_t>(bytes.size()) - 1);
    bytes[0] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes.data() + 1, stored + 1, length);
    return bytes;
}

// Two separate steps: EncodeDate gives the storage's form of the date, then the four bytes are put
// in its order.
std::uint32_t DateInStorage(CPDate date, const CPDataEncoding& encoding) {
    return InOrder32(CPDataEncoding::EncodeDate(date, encoding), encoding);
}

std::uint64_t AmountInStorage(double amount, const CPDataEncoding& encoding) {
    // The hundredths are carried as 64 raw bits, so the byte order can be reversed as for an
    // integer without a swapped pattern ever being used as a number.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(AmountToHundredths(amount));
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt64(bits) : bits;
}

// A state byte criterion: one value ticked, equal to it; two, different from the third.
void AddTicked(Handle selection, const CPDataEncoding& encoding, std::int16_t subject, const bool ticked[3],
               const std::uint8_t values[3]) {
    const int count = ticked[0] + ticked[1] + ticked[2];
    // None or all three ticked cannot be told by one comparison, and nothing is written. A caller
    // that gives "none" another meaning has to handle it first, as AddStateCriterion does.
    if (count != 1 && count != 2)
        return;
    // With one tick the loop looks for the ticked entry, with two for the unticked one. Ticks
    // {true, true, false} over values {0, 1, 2} stop at index 2 and write "not equal to 2", which
    // covers the values 0 and 1 in a single criterion.
    const bool wanted = count == 1;
    for (int i = 0; i < 3; ++i) {
        if (ticked[i] != wanted)
            continue;
        CPStackHandle param = Owned(NewSelectionParam(kState, &values[i], 1, encoding));
        AppendCriterion(selection, encoding, 0, subject, wanted ? kNotNegated : kNegated, kEqual, param.GetHandle());
        return;
    }
}

// The end of a criterion's data, from the offset at its start.
std::uint32_t DataEnd(const CPSelectionCriteria& criterion, std::uint32_t offset) {
    // The offset is a by-value copy, so moving it past the data leaves the caller's own position
    // where it was.
    SkipSelectionParamData(criterion.param, offset);
    return offset;
}

// One value of the expected type, in native form: a number of its width, a date in native
// seconds, an amount in units (a double), a text in the native character set. False, the
// destination unchanged, for another type.
bool ReadValue(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
               std::uint8_t expectedType, std::uint32_t capacity, void* destination, std::uint32_t& offset) {
    // A null destination is allowed for a value the caller does not want. The data is still
    // skipped, since the caller goes on reading at this offset, for instance at the header of a
    // range's second bound.
    if (destination == nullptr || param.pType != expectedType) {
        SkipSelectionParamData(param, offset);
        return false;
    }
    switch (expectedType) {
    case kText:
        return ReadSelectionString(selection, encoding, param, static_cast<StringPtr>(destination), capacity,
                                   offset);
    case kShort:
    case kRecordID:
        // A destination too small for the type leaves the switch and reaches the skip at the end:
        // nothing is stored, but the offset still moves on.
        if (capacity >= 2) {
            const std::int16_t value = expectedType == kShort ? ReadSelectionShort(selection, encoding, param, offset)
                                                              : ReadSelectionRecordID(selection, encoding, param,
                                                                                      offset);
            // The destination is an untyped pointer that may point into a byte buffer, so no
            // alignment is assumed.
            StoreUnaligned(destination, value);
            return true;
        }
        break;
    case kDate:
        if (capacity >= 4) {
            StoreUnaligned(destination, ReadSelectionDate(selection, encoding, param, offset));
            return true;
        }
        break;
    case kAmount:
    case kHundredths:
        if (capacity >= 8) {
            StoreUnaligned(destination, ReadSelectionAmount(selection, encoding, param, offset));
            return true;
        }
        break;
    default:
        // Types without a native conversion here, such as flags, are read as plain data within the
        // capacity.
        return ReadSelectionParamData(selection, encoding, param, expectedType, destination, capacity, offset);
    }
    SkipSelectionParamData(param, offset);
    return false;
}

// Calls read(bound, value) for the criterion's value, or for each bound of its range.
template <typename Read>
void ForEachBound(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                  std::uint32_t& offset, Read read) {
    // The end is worked out before anything is read and the offset is set to it afterwards, so the
    // caller continues at the right place however much the callback consumed.
    const std::uint32_t end = DataEnd(criterion, offset);
    if (criterion.param.pType == kRange) {
        CPSelectionRangeHeader range;
        ReadSelectionRangeHeader(selection, encoding, range, offset);
        // The bounds lie one after the other, each a header followed by its data. The callback
        // must move this same offset past the data of bound 0, or the header of bound 1 would be
        // read from the wrong place.
        for (int bound = 0; bound < 2; ++bound) {
            CPSelectionParam param;
            ReadSelectionParam(selection, encoding, param, offset);
            read(bound, param);
        }
    } else {
        // A single value counts as bound 0. Callers send that to their low destination, and the
        // high one is not touched.
        read(0, criterion.param);
    }
    offset = end;
}

// Calls take(param) for each item of a list, or for the single parameter.
template <typename Take>
void ForEachItem(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                 std::uint32_t& offset, Take take, std::uint8_t* listOperator = nullptr) {
    const std::uint32_t end = DataEnd(criterion, offset);
    if (criterion.param.pType == kList) {
        CPSelectionListHeader list;
        ReadSelectionListHeader(selection, encoding, list, offset);
        // Written for a real list only; with a single parameter the caller's operator keeps its
        // earlier value.
        if (listOperator != nullptr)
            *listOperator = list.op;
        // The stored count alone is not relied on: the loop also stops once the offset reaches the
        // end of the criterion's data. As with ranges, take must move the offset past each item.
        for (std::int16_t i = 0; i < list.count && offset < end; ++i) {
            CPSelectionParam item;
            ReadSelectionParam(selection, encoding, item, offset);
            take(item);
        }
    } else {
        take(criterion.param);
    }
    offset = end;
}

}  // namespace

// ---- Writers

void AddComparisonCriterion(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                            std::int16_t kind, std::uint8_t pType, const void* low, const void* high,
                            std::uint32_t dataSize) {
    // Relies on the numeric order of the kind constants: anything outside kEqualTo to kAtMost is
    // no comparison and adds no criterion.
    if (kind < kEqualTo || kind > kAtMost)
        return;
    const bool amount = subject == cp_selection_subject::kAmount || subject == cp_selection_subject::kAbsAmount;
    const bool range = kind == kBetween || kind == kNotBetween;
    std::uint8_t negative = kind == kDifferent || kind == kNotBetween ? kNegated : kNotNegated;
    std::uint8_t comparator = kEqual;
    // A range needs no comparator, as its two bounds say it all; "not between" is the same range
    // with the negative flag.
    if (range) {
        comparator = cp_selection_comparator::kNone;
    } else if (kind == kAtLeast) {
        // Amounts and other subjects store the open-ended kinds differently.
        // SelectionCriterionKind maps both forms back to kAtLeast and kAtMost, so neither can
        // change here alone.
        comparator = amount ? kGreaterOrEqual : kBeginsWith;
    } else if (kind == kAtMost) {
        // For an amount, "at most 50" is stored as "not greater than 50", which keeps 50 itself in
        // the result.
        comparator = amount ? kGreater : kEndsWith;
        negative = amount ? kNegated : kNotNegated;
    }
    // The data must already be in storage form, as nothing is converted from here on. high is used
    // for ranges only and is ignored for the other kinds.
    CPStackHandle param = Owned(range ? NewSelectionRange(kLimitsIncluded, encoding)
                                      : NewSelectionParam(pType, low, dataSize, encoding));
    if (range) {
        // The low bound goes in first because ForEachBound tells the two apart by their order
        // alone.
        CPStackHandle lowBound = Owned(NewSelectionParam(pType, low, dataSize, encoding));
        AddSelectionRangeValue(param.GetHandle(), encoding, lowBound.GetHandle());
        CPStackHandle highBound = Owned(NewSelectionParam(pType, high, dataSize, encoding));
        AddSelectionRangeValue(param.GetHandle(), encoding, highBound.GetHandle());
    }
    AppendCriterion(selection, encoding, op, subject, negative, comparator, param.GetHandle());
}

void AddTextComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                       std::int16_t kind, ConstStringPtr low, ConstStringPtr high, std::uint32_t maximumSize) {
    // Both texts are padded to one size, since AddComparisonCriterion takes a single data size for
    // the two bounds. That size comes from the vector, so it stays right when FixedText raises a
    // size of 0 to 1.
    const std::vector<std::uint8_t> lowText = FixedText(low, maximumSize, encoding);
    const std::vector<std::uint8_t> highText = FixedText(high, maximumSize, encoding);
    AddComparisonCriterion(selection, encoding, op, subject, kind, kText, lowText.data(), highText.data(),
                           static_cast<std::uint32_t>(lowText.size()));
}

void AddDateComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                       std::int16_t kind, CPDate low, CPDate high) {
    const std::uint32_t lowDate = DateInStorage(low, encoding);
    const std::uint32_t highDate = DateInStorage(high, encoding);
    AddComparisonCriterion(selection, encoding, op, subject, kind, kDate, &lowDate, &highDate, 4);
}

void AddDateTextComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                           std::int16_t kind, ConstStringPtr low, ConstStringPtr high) {
    CPDate lowDate = 0;
    CPDate highDate = 0;
    // Dates are stored as such only if both texts are plain dates and both convert; otherwise both
    // are stored as texts. A range written here thus never has a date on one side and a text on
    // the other. Both texts are tested whatever the kind.
    if (IsPlainDateText(low) && IsPlainDateText(high) && TextToCPDate(low, lowDate, false) &&
        TextToCPDate(high, highDate, false))
        AddDateComparison(selection, encoding, op, subject, kind, lowDate, highDate);
    else
        AddTextComparison(selection, encoding, op, subject, kind, low, high, cp_selection_text_size::kDate);
}

void AddDoubleComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                         std::int16_t kind, double low, double high) {
    const std::uint64_t lowAmount = AmountInStorage(low, encoding);
    const std::uint64_t highAmount = AmountInStorage(high, encoding);
    AddComparisonCriterion(selection, encoding, op, subject, kind, kAmount, &lowAmount, &highAmount, 8);
}

void AddShortComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                        std::int16_t kind, std::int16_t low, std::int16_t high) {
    const std::uint16_t lowValue = InOrder16(static_cast<std::uint16_t>(low), encoding);
    const std::uint16_t highValue = InOrder16(static_cast<std::uint16_t>(high), encoding);
    AddComparisonCriterion(selection, encoding, op, subject, kind, kShort, &lowValue, &highValue, 2);
}

// Turns a kind that is relative to income or expense into one on the signed amount, where income
// lies from 0 up and expense from 0 down. Other kinds pass through unchanged.
// ReadSignedAmountComparison undoes these rewrites, so the two must agree.
void AddAmountComparison(Handle selection, const CPDataEncoding& encoding, std::int16_t absSubject,
                         std::int16_t signedSubject, std::int16_t kind, std::int16_t amountKind, double low,
                         double high) {
    std::int16_t subject = signedSubject;
    switch (amountKind) {
    case cp_amount_kind::kIncome:
        // An income of at most 50 becomes "between 0 and 50"; a plain "at most 50" would let every
        // expense in. high is set before low is overwritten, as the limit arrives in low.
        if (kind == kAtMost) {
            high = low;
            low = 0;
            kind = kBetween;
        } else if (kind == kAll) {
            low = 0;
            kind = kAtLeast;
        }
        break;
    case cp_amount_kind::kExpense:
        // Expense limits are signed: for low = -50, "at most" becomes "between -50 and 0".
        if (kind == kAtMost) {
            high = 0;
            kind = kBetween;
        } else if (kind == kAtLeast) {
            // The direction turns around below zero: an expense of at least 50, with low = -50, is
            // an amount of at most -50.
            kind = kAtMost;
        } else if (kind == kAll) {
            low = 0;
            kind = kAtMost;
        }
        break;
    case cp_amount_kind::kAny:
        // The absolute amount is never below 0, so a negative limit only makes sense on the signed
        // one. Between 10 and 20 uses absSubject; between -10 and 20 uses signedSubject. high
        // counts for ranges only.
        if (kind == kBetween || kind == kNotBetween)
            subject = low >= 0 && high >= 0 ? absSubject : signedSubject;
        else
            subject = low >= 0 ? absSubject : signedSubject;
        break;
    default:
        break;
    }
    AddDoubleComparison(selection, encoding, 0, subject, kind, low, high);
}

void AddStatusCriterion(Handle selection, const CPDataEncoding& encoding, bool planned, bool committed,
                        bool reconciled) {
    // The order of the ticks must follow the order of the values: planned 0, committed 1,
    // reconciled 2. With none or all ticked, AddTicked writes no criterion.
    const bool ticked[3] = {planned, committed, reconciled};
    const std::uint8_t values[3] = {0, 1, 2};
    AddTicked(selection, encoding, cp_selection_subject::kStatus, ticked, values);
}

void AddStateCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject, bool first,
                       bool second, bool third) {
    const std::uint8_t values[3] = {1, 2, 3};
    // Unlike the status, no tick at all does restrict: it is written as "equal to 1", the same
    // criterion as the first box alone, so the two cannot be told apart when read back.
    if (!first && !second && !third) {
        CPStackHandle param = Owned(NewSelectionParam(kState, &values[0], 1, encoding));
        AppendCriterion(selection, encoding, 0, subject, kNotNegated, kEqual, param.GetHandle());
        return;
    }
    const bool ticked[3] = {first, second, third};
    AddTicked(selection, encoding, subject, ticked, values);
}

void AddTextListCriterion(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                          ConstStringPtr text, std::uint8_t listOperator) {
    if (text[0] == 0)
        return;
    const unsigned char* const end = text + 1 + text[0];
    // Without a separator the whole text becomes one plain parameter. It is stored unfiltered, and
    // listOperator is not stored at all.
    if (std::find(text + 1, end, kSelectionTextSeparator) == end) {
        CPStackHandle param = Owned(TextParam(text, encoding));
        AppendCriterion(selection, encoding, op, subject, kNotNegated, kContains, param.GetHandle());
        return;
    }
    CPStackHandle list = Owned(NewSelectionList(listOperator, encoding));
    Str255 piece = {0};
    // Ends the current piece. An empty piece adds no item, so a separator at the end of the text
    // leaves no empty word behind.
    const auto close = [&] {
        if (piece[0] == 0)
            return;
        CPStackHandle item = Owned(TextParam(piece, encoding));
        AddSelectionListItem(list.GetHandle(), encoding, item.GetHandle());
        piece[0] = 0;
    };
    for (const unsigned char* at = text + 1; at < end; ++at) {
        const unsigned char c = *at;
        // These two characters are dropped without ending the piece: "ab", character 13, "cd"
        // gives the one word "abcd".
        if (c == 3 || c == 13)
            continue;
        // A separator that would open an empty piece is one of its characters.
        if (c == kSelectionTextSeparator && piece[0] > 0) {
            close();
            continue;
        }
        if (piece[0] < 255)
            piece[++piece[0]] = c;
    }
    // The last piece has no separator after it, so it has to be closed here.
    close();
    AppendCriterion(selection, encoding, op, subject, kNotNegated, kContains, list.GetHandle());
}

// Stores the records by name, not by id; ReadResourceIdList looks the names up again in its set.
// Id 0 is stored as an empty name and comes back as 0.
void AddResourceListCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                              CPResourceSet* set, Handle ids) {
    if (ids == nullptr || set == nullptr)
        return;
    CPArray_T<std::int16_t> array(5);
    array.SetFromHandle(ids);
    const std::uint32_t count = array.GetCount();
    // The name of a record, empty for id 0; null for a record the set lacks.
    const auto nameParam = [&](std::uint32_t n) -> Handle {
        std::int16_t id = 0;
        array.GetItem(n, id);
        Str255 name = {0};
        if (id != 0) {
            if (!set->Exists(id))
                return nullptr;
            set->GetName(id, name);
        }
        return TextParam(name, encoding);
    };
    if (count == 0)
        return;
    // A single id is written as a plain parameter, not as a list of one, and if its record is gone
    // no criterion is written.
    if (count == 1) {
        CPStackHandle param = Owned(nameParam(1));
        if (param.GetHandle() != nullptr)
            AppendCriterion(selection, encoding, 0, subject, kNotNegated, kEqual, param.GetHandle());
        return;
    }
    CPStackHandle list = Owned(NewSelectionList(cp_selection_op::kOr, encoding));
    bool named = false;
    // Array items count from 1. Missing records are left out one by one; if just one of several
    // remains, it is still written as a list.
    for (std::uint32_t n = 1; n <= count; ++n) {
        CPStackHandle item = Owned(nameParam(n));
        if (item.GetHandle() == nullptr)
            continue;
        AddSelectionListItem(list.GetHandle(), encoding, item.GetHandle());
        named = true;
    }
    // Every id gone: an empty list would restrict nothing, and would not come back as one.
    if (named)
        AppendCriterion(selection, encoding, 0, subject, kNotNegated, kEqual, list.GetHandle());
}

void AddMonthsCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                        const std::uint8_t months[12]) {
    // Twelve ticked months restrict nothing, so no criterion is needed. With none ticked an empty
    // list is still written, which ReadMonthsCriterion turns back into twelve zeros.
    if (std::all_of(months, months + 12, [](std::uint8_t month) { return month != 0; }))
        return;
    CPStackHandle list = Owned(NewSelectionList(cp_selection_op::kOr, encoding));
    // Months are stored as 1 to 12 while the array counts from 0: ticks at indexes 0 and 2 write
    // the items 1 and 3.
    for (std::int16_t month = 1; month <= 12; ++month) {
        if (months[month - 1] == 0)
            continue;
        CPStackHandle item = Owned(ShortParam(month, encoding));
        AddSelectionListItem(list.GetHandle(), encoding, item.GetHandle());
    }
    AppendCriterion(selection, encoding, 0, subject, kNotNegated, kEqual, list.GetHandle());
}

void AddFlagCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject, bool value,
                      bool skipWhenSet) {
    // With skipWhenSet a true flag is expressed by the absence of the criterion, so a reader has
    // to start from true in that case. A false flag is always written, as 0.
    if (value && skipWhenSet)
        return;
    const std::uint8_t flag = value ? 1 : 0;
    CPStackHandle param = Owned(NewSelectionParam(kFlag, &flag, 1, encoding));
    AppendCriterion(selection, encoding, 0, subject, kNotNegated, kEqual, param.GetHandle());
}

void AddSubOperationSearch(Handle selection, const CPDataEncoding& encoding, bool search) {
    if (!search)
        return;
    // The selection itself, as it stands now, becomes the parameter of one more criterion, joined
    // by "or". The criteria that should also apply to split lines must therefore be added before
    // this call, and the parameter must be built before the append.
    CPStackHandle param = Owned(NewSelectionParamFromHandle(kSelection, selection, encoding));
    AppendCriterion(selection, encoding, cp_selection_op::kOr, cp_selection_subject::kSplitLines, kNotNegated,
                    cp_selection_comparator::kNone, param.GetHandle());
}

// ---- Readers

std::int16_t SelectionCriterionKind(const CPSelectionCriteria& criterion) {
    const bool negated = criterion.negative == kNegated;
    if (criterion.param.pType == kRange)
        return negated ? kNotBetween : kBetween;
    switch (criterion.comparator) {
    case kEqual: return negated ? kDifferent : kEqualTo;
    // The negative flag is not looked at here: an amount's "at most" is written as a negated
    // kGreater, the others' as a plain kEndsWith, and both mean kAtMost.
    case kGreater:
    case kEndsWith: return kAtMost;
    case kGreaterOrEqual:
    case kBeginsWith: return kAtLeast;
    default: return kAll;
    }
}

void ReadValueComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                         std::uint32_t& offset, std::int16_t& kind, std::uint8_t expectedType,
                         std::uint32_t capacity, void* low, void* high) {
    kind = SelectionCriterionKind(criterion);
    // The lambda captures offset by reference, the same variable that ForEachBound moves. A copy
    // would leave the second bound's header to be read at the data of the first.
    ForEachBound(selection, encoding, criterion, offset, [&](int bound, const CPSelectionParam& param) {
        ReadValue(selection, encoding, param, expectedType, capacity, bound == 0 ? low : high, offset);
    });
}

// Each bound may hold either a text or a value of the expected type, and both go to the same
// buffer with the same capacity. The caller must check the bound's flag before using the buffer;
// for a single value, highIsText is left as it was.
void ReadValueOrTextComparison(Handle selection, const CPDataEncoding& encoding,
                               const CPSelectionCriteria& criterion, std::uint32_t& offset, std::int16_t& kind,
                               std::uint8_t expectedType, std::uint32_t capacity, void* low, void* high,
                               bool& lowIsText, bool& highIsText) {
    kind = SelectionCriterionKind(criterion);
    ForEachBound(selection, encoding, criterion, offset, [&](int bound, const CPSelectionParam& param) {
        const bool isText = param.pType == kText;
        (bound == 0 ? lowIsText : highIsText) = isText;
        ReadValue(selection, encoding, param, isText ? kText : expectedType, capacity, bound == 0 ? low : high,
                  offset);
    });
}

void ReadTextComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                        std::uint32_t& offset, std::int16_t& kind, std::uint32_t capacity, StringPtr low,
                        StringPtr high) {
    ReadValueComparison(selection, encoding, criterion, offset, kind, kText, capacity, low, high);
}

void ReadDateComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                        std::uint32_t& offset, std::int16_t& kind, StringPtr low, StringPtr high) {
    kind = SelectionCriterionKind(criterion);
    ForEachBound(selection, encoding, criterion, offset, [&](int bound, const CPSelectionParam& param) {
        StringPtr text = bound == 0 ? low : high;
        // The result is text in either case: a stored text is taken over and a stored date is
        // formatted below. A parameter of neither type leaves the destination unchanged.
        if (param.pType != kDate) {
            ReadValue(selection, encoding, param, kText, cp_selection_text_size::kDate, text, offset);
            return;
        }
        Str255 shortDate;
        DateToPString(ReadSelectionDate(selection, encoding, param, offset), shortDate);
        // One less than the buffer size, as the length byte takes up one of its bytes.
        CopyPString(text, shortDate, static_cast<int>(cp_selection_text_size::kDate - 1));
    });
}

void ReadSignedAmountComparison(Handle selection, const CPDataEncoding& encoding,
                                const CPSelectionCriteria& criterion, std::uint32_t& offset, std::int16_t& kind,
                                std::int16_t& amountKind, double& low, double& high) {
    double values[2] = {0, 0};
    kind = SelectionCriterionKind(criterion);
    ForEachBound(selection, encoding, criterion, offset, [&](int bound, const CPSelectionParam& param) {
        values[bound] = ReadSelectionAmount(selection, encoding, param, offset);
    });
    using namespace cp_amount_kind;
    if (kind == kBetween || kind == kNotBetween) {
        // The bounds may be stored in either order; from here on low <= high holds, and the sign
        // tests below depend on it.
        low = std::min(values[0], values[1]);
        high = std::max(values[0], values[1]);
        // Because low <= high, these two tests settle the sign: -20 to -10 is an expense, -20 to
        // 30 is any amount and 10 to 20 is an income.
        const bool bothNotAbove = low <= 0 && high <= 0;
        const bool mixed = low < 0 || high < 0;
        if (kind == kNotBetween) {
            // Its negation must stay: no shortcut to another kind.
            amountKind = bothNotAbove ? kExpense : (mixed ? kAny : kIncome);
        } else if (low == 0 && high == 0) {
            kind = kEqualTo;
            amountKind = kAny;
        } else if (low <= 0 && high == 0) {
            kind = kAtMost;
            amountKind = kExpense;
        } else if (low == 0 && high >= 0) {
            kind = kAtMost;
            amountKind = kIncome;
            low = high;
        } else {
            amountKind = bothNotAbove ? kExpense : (mixed ? kAny : kIncome);
        }
        return;
    }
    low = values[0];
    switch (kind) {
    case kAtLeast:
        amountKind = kIncome;
        // "At least 0" is what all income is written as, so it comes back as kAll with the income
        // kind kept.
        if (low == 0)
            kind = kAll;
        break;
    case kAtMost:
        amountKind = kExpense;
        // "At most v" is what an expense of at least v writes.
        kind = low == 0 ? kAll : kAtLeast;
        break;
    case kEqualTo:
    case kDifferent:
        // On the signed amount: an amount of any sign would move a value of 0 or more to the
        // absolute one.
        amountKind = kIncome;
        break;
    default:
        amountKind = kAny;
        break;
    }
}

void ReadAbsAmountComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                             std::uint32_t& offset, std::int16_t& kind, std::int16_t& amountKind, double& low,
                             double& high) {
    // No kind is rewritten here, because AddAmountComparison stores comparisons on the absolute
    // amount as they are given. For a single value, high keeps what the caller put there.
    kind = SelectionCriterionKind(criterion);
    amountKind = cp_amount_kind::kAny;
    ForEachBound(selection, encoding, criterion, offset, [&](int bound, const CPSelectionParam& param) {
        (bound == 0 ? low : high) = ReadSelectionAmount(selection, encoding, param, offset);
    });
}

void ReadTextListCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                           std::uint32_t& offset, StringPtr text, std::uint8_t& listOperator) {
    // A single word goes straight to the destination, which must hold 256 bytes. listOperator is
    // not set, so the caller should give it a default beforehand.
    if (criterion.param.pType != kList) {
        const std::uint32_t end = DataEnd(criterion, offset);
        ReadValue(selection, encoding, criterion.param, kText, 256, text, offset);
        offset = end;
        return;
    }
    CPPString joined;
    bool first = true;
    ForEachItem(
        selection, encoding, criterion, offset,
        [&](const CPSelectionParam& item) {
            Str255 word;
            // An item that is not a text is passed over without a separator, as first changes only
            // after a word has really been added.
            if (!ReadValue(selection, encoding, item, kText, sizeof word, word, offset))
                return;
            if (!first)
                joined.Append(CPPString::FromChar(kSelectionTextSeparator));
            joined.Append(word);
            first = false;
        },
        &listOperator);
    joined.CopyTo(text);
}

// Returns a new handle that the caller owns, or null when no id is left, so a criterion whose
// names are all unknown looks the same as an empty one.
Handle ReadResourceIdList(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                          CPResourceSet* set, std::uint32_t& offset) {
    CPArray_T<std::int16_t> ids(5);
    ForEachItem(selection, encoding, criterion, offset, [&](const CPSelectionParam& item) {
        // Stored ids are taken as they are, without a check against the set; only names are looked
        // up.
        if (item.pType == kRecordID) {
            ids.AddItem(ReadSelectionRecordID(selection, encoding, item, offset));
            return;
        }
        Str255 name;
        if (!ReadValue(selection, encoding, item, kText, sizeof name, name, offset))
            return;
        // An empty name stands for id 0 and needs no set. Any other name is dropped when there is
        // no set or no record with that name.
        if (name[0] == 0)
            ids.AddItem(std::int16_t{0});
        else if (set != nullptr && set->ExistsNamed(name))
            ids.AddItem(set->GetIDByName(name));
    });
    if (ids.GetCount() == 0)
        return nullptr;
    Handle list = nullptr;
    ids.ToHandle(list, CPArray::kTwoByteCount);
    return list;
}

void ReadMonthsCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                         std::uint32_t& offset, std::uint8_t months[12]) {
    // All months are cleared first, so only those found in the criterion are set and the caller's
    // earlier ticks do not survive.
    std::fill(months, months + 12, 0);
    ForEachItem(selection, encoding, criterion, offset, [&](const CPSelectionParam& item) {
        const bool isMonth = item.pType == kShort;
        // Read before the type is tested, so that the offset moves on from every item. The range
        // test then keeps a stored number outside 1 to 12 from being used as an index.
        const std::int16_t month = ReadSelectionShort(selection, encoding, item, offset);
        if (isMonth && month >= 1 && month <= 12)
            months[month - 1] = 1;
    });
}

void ReadFlagCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                       std::uint32_t& offset, bool& flag) {
    const std::uint32_t end = DataEnd(criterion, offset);
    std::uint8_t value = 0;
    // The flag changes only if the parameter could be read as a flag; otherwise the caller's
    // default stands. Any value other than 0 counts as true.
    if (ReadSelectionParamData(selection, encoding, criterion.param, kFlag, &value, 1, offset))
        flag = value != 0;
    offset = end;
}
