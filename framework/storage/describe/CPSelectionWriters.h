#pragma once
// The writers that turn one row of a selection mask (a comparison kind and one or two values, a
// list of records, ticked months or statuses) into criteria of a stored selection, and the
// readers that give the row back. Each writer appends zero or one criterion; one that appends
// nothing leaves the row out of the filter. Each reader takes a criterion already read and leaves
// the offset just after its data.

#include "framework/storage/describe/CPSelection.h"

#include <cstdint>

class CPResourceSet;

// Comparison kinds: the items of the editor's comparison menus.
namespace cp_selection_kind {
constexpr std::int16_t kAll = 1;
constexpr std::int16_t kEqualTo = 2;
constexpr std::int16_t kDifferent = 3;
constexpr std::int16_t kBetween = 4;
constexpr std::int16_t kNotBetween = 5;
// At least, from that day, begins with.
constexpr std::int16_t kAtLeast = 6;
// At most, until that day, ends with.
constexpr std::int16_t kAtMost = 7;
}  // namespace cp_selection_kind

// Amount kinds: the sign an amount row looks at. Masks keep amounts signed, expenses negative.
namespace cp_amount_kind {
constexpr std::int16_t kAny = 1;
constexpr std::int16_t kExpense = 2;
constexpr std::int16_t kIncome = 3;
}  // namespace cp_amount_kind

// The subjects the writers treat apart: the signed and absolute amounts of an operation (at least
// and at most are "greater or equal" and "not greater" on them), its status and its split lines.
namespace cp_selection_subject {
constexpr std::int16_t kAmount = 1002;
constexpr std::int16_t kStatus = 1005;
constexpr std::int16_t kAbsAmount = 1008;
constexpr std::int16_t kSplitLines = 1900;
}  // namespace cp_selection_subject

// Several texts of one text criterion are kept in one Pascal string, this byte between them.
constexpr unsigned char kSelectionTextSeparator = 0xC2;

// Widths of the fixed-size texts: a length byte and the characters, zero padding after them.
namespace cp_selection_text_size {
constexpr std::uint32_t kDate = 32;
constexpr std::uint32_t kDocument = 13;
constexpr std::uint32_t kCheque = 8;
constexpr std::uint32_t kStatement = 6;
}  // namespace cp_selection_text_size

// ---- Writers. The data handed to AddComparisonCriterion is already in the selection's encoding.

void AddComparisonCriterion(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                            std::int16_t kind, std::uint8_t pType, const void* low, const void* high,
                            std::uint32_t dataSize);
// Each bound a type-9 parameter of exactly `maximumSize` bytes, its text cut to fit.
void AddTextComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                       std::int16_t kind, ConstStringPtr low, ConstStringPtr high, std::uint32_t maximumSize);
void AddDateComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                       std::int16_t kind, CPDate low, CPDate high);
// Dates when both texts are plain dates that read as dates; otherwise the texts themselves, so
// that a date formula is computed again at each evaluation.
void AddDateTextComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                           std::int16_t kind, ConstStringPtr low, ConstStringPtr high);
// Type 11: each bound as a whole count of hundredths.
void AddDoubleComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                         std::int16_t kind, double low, double high);
void AddShortComparison(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                        std::int16_t kind, std::int16_t low, std::int16_t high);
// Picks the absolute or the signed subject and reshapes the row by its amount kind.
void AddAmountComparison(Handle selection, const CPDataEncoding& encoding, std::int16_t absSubject,
                         std::int16_t signedSubject, std::int16_t kind, std::int16_t amountKind, double low,
                         double high);
// Operation status (0 planned, 1 committed, 2 reconciled): one ticked, equal to it; two, different
// from the third; none or all, nothing.
void AddStatusCriterion(Handle selection, const CPDataEncoding& encoding, bool planned, bool committed,
                        bool reconciled);
// Three states 1, 2 and 3: as the status, but none ticked means equal to 1.
void AddStateCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject, bool first,
                       bool second, bool third);
// "Contains": one text, or a list of the texts between separators joined by the list operator.
void AddTextListCriterion(Handle selection, const CPDataEncoding& encoding, std::uint8_t op, std::int16_t subject,
                          ConstStringPtr text, std::uint8_t listOperator);
// The records of a flattened array of ids (2-byte count), written by name so that the criterion
// fits any document whose records bear those names: id 0 is the empty name, ids the set lacks are
// left out. Nothing for a null handle, no id, or no name left.
void AddResourceListCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                              CPResourceSet* set, Handle ids);
// Twelve month flags, January first: all twelve ticked writes nothing.
void AddMonthsCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject,
                        const std::uint8_t months[12]);
void AddFlagCriterion(Handle selection, const CPDataEncoding& encoding, std::int16_t subject, bool value,
                      bool skipWhenSet);
// The selection becomes (its criteria) or (a split line satisfies them all).
void AddSubOperationSearch(Handle selection, const CPDataEncoding& encoding, bool search);

// ---- Readers

// The kind a criterion stands for: comparator 1 equal (different when negated), 2 and 6 at most,
// 3 and 5 at least, a range between (not between when negated); anything else 1.
std::int16_t SelectionCriterionKind(const CPSelectionCriteria& criterion);
// One value of the expected type into `low`, or the two bounds of a range.
void ReadValueComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                         std::uint32_t& offset, std::int16_t& kind, std::uint8_t expectedType,
                         std::uint32_t capacity, void* low, void* high);
// The same, each bound being a value of the expected type or a text; the flags say which.
void ReadValueOrTextComparison(Handle selection, const CPDataEncoding& encoding,
                               const CPSelectionCriteria& criterion, std::uint32_t& offset, std::int16_t& kind,
                               std::uint8_t expectedType, std::uint32_t capacity, void* low, void* high,
                               bool& lowIsText, bool& highIsText);
void ReadTextComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                        std::uint32_t& offset, std::int16_t& kind, std::uint32_t capacity, StringPtr low,
                        StringPtr high);
// A stored date becomes the user's short date text; a stored text stays, up to 31 characters.
void ReadDateComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                        std::uint32_t& offset, std::int16_t& kind, StringPtr low, StringPtr high);
// Gives back a row that the writers turn into the same test: a range keeps its bounds in
// increasing order and their signs; a negated range takes its amount kind from the signs alone;
// "at most v" with v not 0 is an expense of at least v; equal and different are income kinds.
void ReadSignedAmountComparison(Handle selection, const CPDataEncoding& encoding,
                                const CPSelectionCriteria& criterion, std::uint32_t& offset, std::int16_t& kind,
                                std::int16_t& amountKind, double& low, double& high);
// Amount kind 1 always.
void ReadAbsAmountComparison(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                             std::uint32_t& offset, std::int16_t& kind, std::int16_t& amountKind, double& low,
                             double& high);
// One text as it is, or a list's texts joined by the separator within 255 characters, with the
// list's operator (left as it was for one text). `text` holds 256 bytes.
void ReadTextListCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                           std::uint32_t& offset, StringPtr text, std::uint8_t& listOperator);
// A new flattened array (2-byte count) of the ids named: a type-10 id as it is, an empty name as
// 0, a name as the id of the set's record of that name; null when no id results.
Handle ReadResourceIdList(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                          CPResourceSet* set, std::uint32_t& offset);
// Clears the twelve flags, then sets those of the type-6 month numbers found.
void ReadMonthsCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                         std::uint32_t& offset, std::uint8_t months[12]);
void ReadFlagCriterion(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                       std::uint32_t& offset, bool& flag);
