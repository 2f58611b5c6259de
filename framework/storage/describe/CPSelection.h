#pragma once
// Stored selections: a header and criteria in one block, each criterion naming a subject that the
// record's owner understands, a comparator, a negation flag, the operator that joins it to the
// criteria before it, and a typed parameter. The functions here build, read, check and evaluate
// them against one record at a time through the owner's subject call-back; they know nothing of
// what the subjects mean.
//
// Multi-byte integers in a selection are in the encoding's integer order: a selection is built
// with the encoding of the document that will keep it, and read with the encoding it was kept in.
// Readers never read past the block, nor past the parameter they read.

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#pragma pack(push, 2)

// Heads every parameter of a criterion: list items and range bounds too.
struct CPSelectionParam {
    std::uint8_t version;
    std::uint8_t pType;
    // Bytes of data that follow.
    std::uint32_t size;

    CPSelectionParam() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

struct CPSelectionListHeader {
    std::uint8_t version;
    // 0: every item must hold; otherwise one is enough.
    std::uint8_t op;
    std::int16_t count;

    CPSelectionListHeader() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

struct CPSelectionRangeHeader {
    std::uint8_t version;
    std::uint8_t includeLimits;

    CPSelectionRangeHeader() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

struct CPSelectionCriteria {
    std::uint8_t version;
    std::uint8_t op;
    std::int16_t subject;
    std::uint8_t negative;
    std::uint8_t comparator;
    CPSelectionParam param;

    CPSelectionCriteria() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

// Header of a stored selection; `count` criteria follow it.
struct CPSelection {
    std::uint8_t version;
    std::uint8_t reserved;
    std::int16_t count;

    CPSelection() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

#pragma pack(pop)

static_assert(sizeof(CPSelectionParam) == 6 && offsetof(CPSelectionParam, pType) == 1 &&
              offsetof(CPSelectionParam, size) == 2);
static_assert(sizeof(CPSelectionListHeader) == 4 && offsetof(CPSelectionListHeader, op) == 1 &&
              offsetof(CPSelectionListHeader, count) == 2);
static_assert(sizeof(CPSelectionRangeHeader) == 2 && offsetof(CPSelectionRangeHeader, includeLimits) == 1);
static_assert(sizeof(CPSelectionCriteria) == 12 && offsetof(CPSelectionCriteria, op) == 1 &&
              offsetof(CPSelectionCriteria, subject) == 2 && offsetof(CPSelectionCriteria, negative) == 4 &&
              offsetof(CPSelectionCriteria, comparator) == 5 && offsetof(CPSelectionCriteria, param) == 6);
static_assert(sizeof(CPSelection) == 4 && offsetof(CPSelection, count) == 2);

// Criterion operators: how a criterion joins the result of those before it.
namespace cp_selection_op {
constexpr std::uint8_t kAnd = 0;
constexpr std::uint8_t kOr = 1;
constexpr std::uint8_t kAndNot = 2;
}  // namespace cp_selection_op

// Parameter types.
namespace cp_selection_param {
constexpr std::uint8_t kList = 1;
constexpr std::uint8_t kRange = 2;
constexpr std::uint8_t kSelection = 3;
constexpr std::uint8_t kFlag = 4;
constexpr std::uint8_t kState = 5;
constexpr std::uint8_t kShort = 6;
constexpr std::uint8_t kDate = 7;
// A count of hundredths on 64 bits, high word first.
constexpr std::uint8_t kHundredths = 8;
constexpr std::uint8_t kText = 9;
constexpr std::uint8_t kRecordID = 10;
// A double holding a whole count of hundredths.
constexpr std::uint8_t kAmount = 11;
}  // namespace cp_selection_param

// Comparators. For texts 1 is equal ignoring case and accents, 2 and 3 order plainly, 4 contains,
// 5 begins with and 6 ends with. There is no "less than": writers say "not 3".
namespace cp_selection_comparator {
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kEqual = 1;
constexpr std::uint8_t kGreater = 2;
constexpr std::uint8_t kGreaterOrEqual = 3;
constexpr std::uint8_t kContains = 4;
constexpr std::uint8_t kBeginsWith = 5;
constexpr std::uint8_t kEndsWith = 6;
}  // namespace cp_selection_comparator

// Selections nested in one another: at most this many levels, the selection itself being the
// first; and at most as many lists and ranges inside one another within each of them.
constexpr int kMaxSelectionNesting = 32;

// ---- Building: each returns a new block that the caller owns; a failed allocation throws the
// memory error.

Handle NewSelection(const CPDataEncoding& encoding);
// A parameter header and `size` bytes copied from `data`.
Handle NewSelectionParam(std::uint8_t pType, const void* data, std::uint32_t size, const CPDataEncoding& encoding);
// The whole content of a handle as the parameter's data.
Handle NewSelectionParamFromHandle(std::uint8_t pType, Handle handle, const CPDataEncoding& encoding);
Handle NewSelectionList(std::uint8_t op, const CPDataEncoding& encoding);
// Appends an item parameter, counting its length and the item.
void AddSelectionListItem(Handle list, const CPDataEncoding& encoding, Handle item);
Handle NewSelectionRange(std::uint8_t includeLimits, const CPDataEncoding& encoding);
// The low bound first.
void AddSelectionRangeValue(Handle range, const CPDataEncoding& encoding, Handle bound);
// The criterion's first six bytes, then the whole parameter block (its header ends the criterion).
Handle NewSelectionCriterion(std::uint8_t op, std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             Handle param, const CPDataEncoding& encoding);
void AddSelectionCriterion(Handle selection, const CPDataEncoding& encoding, Handle criterion);

// ---- Reading: the offset is a position in the block, advanced past what is read. Bytes past the
// block's end read as zeros.

// False for a null selection; otherwise the header, and the offset at 4.
bool ReadSelectionHeader(Handle selection, const CPDataEncoding& encoding, CPSelection& header,
                         std::uint32_t& offset);
void ReadSelectionCriterion(Handle selection, const CPDataEncoding& encoding, CPSelectionCriteria& criterion,
                            std::uint32_t& offset);
void ReadSelectionParam(Handle selection, const CPDataEncoding& encoding, CPSelectionParam& param,
                        std::uint32_t& offset);
void ReadSelectionListHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionListHeader& header,
                             std::uint32_t& offset);
void ReadSelectionRangeHeader(Handle selection, const CPDataEncoding& encoding, CPSelectionRangeHeader& header,
                              std::uint32_t& offset);
// Copies the smaller of the data's size and the capacity when a destination is given and the
// parameter has the expected type (true then); the offset always moves past the data.
bool ReadSelectionParamData(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                            std::uint8_t expectedType, void* destination, std::uint32_t capacity,
                            std::uint32_t& offset);
void SkipSelectionParamData(const CPSelectionParam& param, std::uint32_t& offset);
// Reads a parameter header and skips its data.
void SkipSelectionParam(Handle selection, const CPDataEncoding& encoding, std::uint32_t& offset);

// A type-9 text into a Pascal string buffer of `capacity` bytes, in the native character set; its
// length is cut to what the buffer and the parameter hold. Another type leaves the buffer as it
// was and answers false.
bool ReadSelectionString(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         StringPtr text, std::uint32_t capacity, std::uint32_t& offset);
// Types 11 and 8, in units; any other type gives 0.
double ReadSelectionAmount(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                           std::uint32_t& offset);
// Type 7, in native seconds; type 9, a date text or a date formula computed now; any other type
// gives 0.
CPDate ReadSelectionDate(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         std::uint32_t& offset);
// A type-6 number; any other type gives 0.
std::int16_t ReadSelectionShort(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                                std::uint32_t& offset);
// A type-10 record id; any other type gives 0.
std::int16_t ReadSelectionRecordID(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                                   std::uint32_t& offset);
// A new block holding a copy of the data (a nested selection), which the caller owns.
Handle ReadSelectionParamHandle(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                                std::uint32_t& offset);

// A type-3 parameter read where it lies, as a selection of its own: false when it is not valid
// (as ValidateSelection would find a copy of it); otherwise its header, and `nested` at its first
// criterion, for EvaluateSelectionCriteria over the same block. The offset always moves past the
// data.
bool ReadNestedSelection(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                         std::uint32_t& offset, CPSelection& header, std::uint32_t& nested);

// True at the first criterion of that subject, the offset left at the start of its data.
bool FindSelectionCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                            CPSelectionCriteria& criterion, std::uint32_t& offset);
// Removes the criterion found by FindSelectionCriterion, with its data, and counts one less.
void RemoveSelectionCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                              std::uint32_t offset);
// Whether the selection can be walked safely: every header inside the block with version 0,
// every parameter's data inside the block and inside the list or range that holds it, and every
// nested selection valid in turn, kMaxSelectionNesting levels at most. No criterion is valid.
bool ValidateSelection(Handle selection, const CPDataEncoding& encoding);
// Rewrites a valid selection from one encoding into another, in place; false (nothing changed)
// for a selection that is not valid.
bool ConvertSelectionEncoding(Handle selection, const CPDataEncoding& from, const CPDataEncoding& to);

// ---- Evaluating

// Tests one criterion, or one item of a list, or one bound of a range, against the record. On
// entry the offset is at the parameter's data, on return just after it. The result is the
// comparison's, inverted when `negative` is 1; a subject the owner does not know skips the data
// and holds.
using SelectionSubjectProc = bool (*)(void* context1, void* context2, Handle selection,
                                      const CPDataEncoding& encoding, std::int16_t subject, std::uint8_t negative,
                                      std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset);

// From left to right without precedence; the header and offset are ReadSelectionHeader's. No
// criterion: true. A list without items leaves the result as it stood. Only for selections built
// in memory or that passed ValidateSelection.
bool EvaluateSelectionCriteria(void* context1, void* context2, Handle selection, const CPDataEncoding& encoding,
                               const CPSelection& header, std::uint32_t offset, SelectionSubjectProc proc);

// A selection's criteria, list headers and range bounds read once, each parameter with where its
// data starts, so that a selection tried on many records is not read again at each. It stands for
// the block as it was: decode again after any change to it. The call-backs read each parameter's
// data from the block as before, and must move past exactly that data.
struct CPDecodedSelection {
    struct Param {
        CPSelectionParam param;
        // Where its data starts in the block.
        std::uint32_t offset = 0;
    };
    struct Criterion {
        CPSelectionCriteria criterion;
        // A list's operator, a range's limits flag.
        std::uint8_t listOp = 0;
        std::uint8_t includeLimits = 0;
        // Its parameters in `params`: the parameter itself, a list's items, or a range's two bounds.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<Criterion> criteria;
    std::vector<Param> params;
};

// The header and offset are ReadSelectionHeader's; same conditions as EvaluateSelectionCriteria.
void DecodeSelectionCriteria(Handle selection, const CPDataEncoding& encoding, const CPSelection& header,
                             std::uint32_t offset, CPDecodedSelection& decoded);

namespace cp_selection_detail {
// Whether a criterion after the first leaves the result as it stands without being tested.
inline bool SkippedByResult(std::int16_t index, std::uint8_t op, bool result) {
    return index > 0 && (op == cp_selection_op::kOr ? result : !result);
}
// The result joined with a criterion's value, from left to right.
inline bool JoinedResult(std::int16_t index, std::uint8_t op, bool result, bool value) {
    if (index == 0)
        return op == cp_selection_op::kAndNot ? true : value;
    if (op == cp_selection_op::kOr)
        return result || value;
    if (op == cp_selection_op::kAndNot)
        return result && !value;
    return result && value;
}
}  // namespace cp_selection_detail

// The same answer as EvaluateSelectionCriteria over the block that was decoded, with
// `match(subject, negative, comparator, param, offset, index)` in place of the call-back (the block
// and the contexts are the caller's to hold); `index` is the parameter's place in `params`, which
// a caller can key what it learns of the parameter by.
template <typename Match>
bool EvaluateDecodedCriteria(const CPDecodedSelection& decoded, Match&& match) {
    using namespace cp_selection_comparator;
    bool result = true;
    std::int16_t i = 0;
    for (const CPDecodedSelection::Criterion& held : decoded.criteria) {
        const CPSelectionCriteria& criterion = held.criterion;
        const CPDecodedSelection::Param* params = decoded.params.data() + held.first;
        if (cp_selection_detail::SkippedByResult(i, criterion.op, result)) {
            ++i;
            continue;
        }
        bool decided = true;
        bool value = false;
        if (criterion.param.pType == cp_selection_param::kRange) {
            const bool included = held.includeLimits == 1;
            std::uint32_t at = params[0].offset;
            value = match(criterion.subject, std::uint8_t{0}, included ? kGreaterOrEqual : kGreater, params[0].param,
                          at, held.first);
            if (value) {
                at = params[1].offset;
                value = match(criterion.subject, std::uint8_t{1}, included ? kGreater : kGreaterOrEqual,
                              params[1].param, at, held.first + 1);
            }
            if (criterion.negative == 1)
                value = !value;
        } else if (criterion.param.pType == cp_selection_param::kList) {
            decided = held.count > 0;
            for (std::uint32_t n = 0; n < held.count; ++n) {
                std::uint32_t at = params[n].offset;
                value = match(criterion.subject, criterion.negative, criterion.comparator, params[n].param, at,
                              held.first + n);
                if (held.listOp == 0 ? !value : value)
                    break;
            }
        } else {
            std::uint32_t at = params[0].offset;
            value = match(criterion.subject, criterion.negative, criterion.comparator, params[0].param, at,
                          held.first);
        }
        if (decided)
            result = cp_selection_detail::JoinedResult(i, criterion.op, result, value);
        ++i;
    }
    return result;
}

// ---- Comparing, for the owners' call-backs; comparators outside 1 to 6 give false.

bool CompareSelectionLongs(std::int32_t value, std::int32_t parameter, std::uint8_t comparator);
// By year, month and day.
bool CompareSelectionDates(CPDate value, CPDate parameter, std::uint8_t comparator);
bool CompareSelectionTexts(ConstStringPtr text, ConstStringPtr parameter, std::uint8_t comparator);
// The parameter rounded to `decimals` first; differences under 0.0001 count as equal.
bool CompareSelectionAmounts(std::uint8_t comparator, double value, double parameter, std::int16_t decimals);
// The same with a parameter already rounded.
bool CompareSelectionRoundedAmounts(std::uint8_t comparator, double value, double rounded);
