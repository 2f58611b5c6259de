/*
 * Translates between a search mask, with its fields for dates, amounts, texts and record lists,
 * and the stored selection made of criteria, and tests such selections on operations and their
 * split lines. Building adds one group of criteria after another; reading back walks the criteria
 * and fills the matching mask fields. Evaluation hands each criterion to a matcher that reads its
 * parameter at a shared offset, compares, and then applies the negation. When a walk supplies a
 * record-answer store, the selection is decoded and results are kept by parameter and record, so
 * later operations with the same record reuse them.
 */
#include "model/records/MaskSelections.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPSelectionWriters.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteServices.h"
#include "model/records/OperationRecords.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace qlr_selection_subject;
using cp_selection_param::kRecordID;
using cp_selection_param::kShort;
using cp_selection_param::kState;

// Consulted by MatchDate, and only when it is given an operation to name in the trace.
// MatchOperation gives one for the operation's date but not for its kDatePointe subject, so the
// latter is not traced.
bool gDateTrace = false;

// A text field as a Pascal string, its length cut to the field.
template <std::size_t N>
CPPString FieldText(const unsigned char (&field)[N]) {
    CPPString text;
    // Byte 0 holds the length and may exceed what the field can store. A 32-byte field whose
    // length byte says 40 yields 31 characters, so the copy stays inside the field.
    const unsigned char length = std::min<unsigned char>(field[0], static_cast<unsigned char>(N - 1));
    std::memcpy(text.GetPtr() + 1, field + 1, length);
    text.SetLength(length);
    return text;
}

// The mask takes the new list and frees the one it held.
Handle Replaced(Handle held, Handle list) {
    // The new list is already read when this runs, since it is an argument. If reading it throws,
    // the mask still holds its old handle and can dispose of it. Only the local copy of the old
    // handle is cleared here, so the caller has to store the returned one in its place.
    DisposeHandleAndClear(held);
    return list;
}

// Only the value 1 negates; 0 and other values leave the result as it is. The matchers return
// their result before negation, and it must be applied once, by the function that called them.
bool Negated(bool result, std::uint8_t negative) {
    return negative == 1 ? !result : result;
}

bool MatchText(ConstStringPtr field, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
               const CPSelectionParam& param, std::uint32_t& offset) {
    Str255 text;
    // The order matters: the text buffer has no defined content until the read has succeeded, so
    // the comparison runs only after it.
    return ReadSelectionString(selection, encoding, param, text, sizeof text, offset) &&
           CompareSelectionTexts(field, text, comparator);
}

// Numbers kept as texts, right-aligned in `width` blanks to compare as numbers; as they are for
// contains, begins and ends with.
bool MatchNumberText(ConstStringPtr field, int width, Handle selection, const CPDataEncoding& encoding,
                     std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    Str255 text;
    if (!ReadSelectionString(selection, encoding, param, text, sizeof text, offset))
        return false;
    // This test relies on the ordering comparators forming one range from kEqual to
    // kGreaterOrEqual. The comparators outside it look at parts of the text, where added leading
    // blanks would get in the way: "begins with 12" could not match a padded "   1234".
    if (comparator < cp_selection_comparator::kEqual || comparator > cp_selection_comparator::kGreaterOrEqual)
        return CompareSelectionTexts(field, text, comparator);
    // Padding makes the order of the texts follow the order of the numbers. With a width of 5, "9"
    // becomes four blanks and "9", and "10" becomes three blanks and "10", so 9 sorts before 10;
    // unpadded, "9" would sort after "10". A value already longer than the width gets no blanks
    // and is kept whole, so the result never exceeds 255 characters.
    const auto padded = [width](ConstStringPtr value) {
        CPPString result;
        const int blanks = std::max(0, width - value[0]);
        for (int i = 1; i <= blanks; ++i)
            result.GetPtr()[i] = ' ';
        std::memcpy(result.GetPtr() + 1 + blanks, value + 1, value[0]);
        result.SetLength(static_cast<unsigned char>(blanks + value[0]));
        return result;
    };
    return CompareSelectionTexts(padded(field), padded(text), comparator);
}

bool MatchAmount(QLRCompteServices& compte, double value, Handle selection, const CPDataEncoding& encoding,
                 std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    // The number of decimals comes from the account, so the same stored parameter may be rounded
    // differently for two accounts. That is why the decimals are part of the key in
    // RoundedSelectionAmount.
    return MatchSelectionAmount(value, compte.GetDecimales(), selection, encoding, comparator, param, offset);
}

// An amount parameter as the comparisons take it, read and rounded to the decimals. A selection
// tried on every operation reads the same few over and over: the last ones are kept, each by
// everything it was worked out from (its stored bytes, their order, its type and the decimals).
double RoundedSelectionAmount(Handle selection, const CPDataEncoding& encoding, const CPSelectionParam& param,
                              std::uint32_t& offset, std::int16_t decimals) {
    struct Kept {
        std::uint64_t bytes = 0;
        std::uint8_t type = 0;
        bool swaps = false;
        std::int16_t decimals = 0;
        double rounded = 0;
        bool held = false;
    };
    // Each thread has its own entries, so no lock is needed. Four are kept and replaced in turn: a
    // fifth distinct amount overwrites the first one stored, whether or not that one was used
    // recently.
    thread_local std::array<Kept, 4> kept;
    thread_local std::size_t next = 0;
    // The raw read below moves the caller's offset past the parameter, for a kept amount as well
    // as a new one. The start is remembered because a new amount is read a second time, as a
    // number, through a separate offset.
    const std::uint32_t start = offset;
    std::uint8_t bytes[8] = {};
    ReadSelectionParamData(selection, encoding, param, param.pType, bytes, sizeof bytes, offset);
    Kept key;
    // The bytes serve only as an equality key and are never interpreted as a number here. The
    // buffer starts zeroed, so a parameter shorter than 8 bytes gives the same key each time; the
    // type tells apart parameters of different kinds with identical bytes.
    std::memcpy(&key.bytes, bytes, sizeof bytes);
    key.type = param.pType;
    key.swaps = CPDataEncoding::SwapsIntegers(encoding);
    key.decimals = decimals;
    for (const Kept& known : kept)
        if (known.held && known.bytes == key.bytes && known.type == key.type && known.swaps == key.swaps &&
            known.decimals == key.decimals)
            return known.rounded;
    std::uint32_t at = start;
    key.rounded = RoundDouble(decimals, ReadSelectionAmount(selection, encoding, param, at));
    key.held = true;
    kept[next] = key;
    next = (next + 1) % kept.size();
    return key.rounded;
}

void TraceDates(CPDate date, CPDate wanted, ConstStringPtr libelle) {
    Str255 dateText;
    Str255 wantedText;
    DateToPString(date, dateText);
    DateToPString(wanted, wantedText);
    platform::WriteSystemLog("Selection comparing dates : " + platform::PStringToUtf8(dateText) + " - " +
                             platform::PStringToUtf8(wantedText) + " for libelle " +
                             platform::PStringToUtf8(libelle));
}

// The operation's date is traced when given.
bool MatchDate(CPDate value, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
               const CPSelectionParam& param, std::uint32_t& offset, const Operation* traced = nullptr) {
    // The parameter is read before the trace is considered, so the offset moves in the same way
    // whether tracing is on or off.
    const CPDate wanted = ReadSelectionDate(selection, encoding, param, offset);
    if (traced != nullptr && gDateTrace)
        TraceDates(value, wanted, FieldText(traced->libelle));
    return CompareSelectionDates(value, wanted, comparator);
}

// A record of one of the account's lists by its name (an empty name for none).
bool MatchRecordName(CPResourceSet* set, std::uint16_t id, Handle selection, const CPDataEncoding& encoding,
                     std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    Str255 wanted;
    if (!ReadSelectionString(selection, encoding, param, wanted, sizeof wanted, offset))
        return false;
    // An empty wanted name means "no record", and an id of 0 satisfies it whatever the comparator.
    // With a non-empty name, an id of 0 fails just below. Because negation comes later, a negated
    // criterion on a name holds for an operation that has no such record.
    if (wanted[0] == 0 && id == 0)
        return true;
    // Links are stored unsigned while the sets take signed ids, so 65535 is looked up as -1. A
    // link to a record that is no longer in the set fails like a missing link, even when the
    // wanted name is empty.
    const auto recordID = static_cast<std::int16_t>(id);
    if (set == nullptr || recordID == 0 || !set->Exists(recordID))
        return false;
    Str255 name;
    set->GetName(recordID, name);
    return CompareSelectionTexts(name, wanted, comparator);
}

// A record of one of the account's lists: by name (an empty name for none) or by id.
bool MatchRecord(CPResourceSet* set, std::uint16_t id, Handle selection, const CPDataEncoding& encoding,
                 std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    // By id, the comparator plays no part and the set is not consulted, so a link matches even
    // when its record no longer exists. Both sides are compared as unsigned 16-bit values: a
    // stored -1 equals a link of 65535.
    if (param.pType == kRecordID)
        return static_cast<std::uint16_t>(ReadSelectionRecordID(selection, encoding, param, offset)) == id;
    return MatchRecordName(set, id, selection, encoding, comparator, param, offset);
}

template <typename Number>
bool MatchNumber(Number value, std::uint8_t expectedType, Handle selection, const CPDataEncoding& encoding,
                 const CPSelectionParam& param, std::uint32_t& offset) {
    // A parameter of another type is stepped over rather than misread, which leaves the offset at
    // the next criterion. The result is then false, before negation.
    if (param.pType != expectedType) {
        SkipSelectionParamData(param, offset);
        return false;
    }
    // Only equality is tested, as no comparator is passed in. A kShort parameter is read as a
    // 16-bit number; other expected types are read as a single byte, so a caller must not expect a
    // wider type here.
    if (expectedType == kShort)
        return ReadSelectionShort(selection, encoding, param, offset) == static_cast<std::int16_t>(value);
    std::uint8_t stored = 0;
    ReadSelectionParamData(selection, encoding, param, expectedType, &stored, 1, offset);
    return stored == value;
}

// Some split line of the operation satisfies the nested selection.
bool MatchSplitLines(QLRCompteServices& compte, const Operation& operation, Handle selection,
                     const CPDataEncoding& encoding, const CPSelectionParam& param, std::uint32_t& offset) {
    // Read over in full by the walk: a copy of a blank line costs less than a new one's clock.
    static const SousOperation kUnread;
    SousOperation split = kUnread;
    std::uint32_t splitID = 0;
    std::int32_t position = 0;
    // An operation without split lines cannot satisfy the nested selection, but its parameter must
    // still be skipped so that the criteria after it are read from the right place.
    if (!compte.ReadFirstSousOperation(operation, split, splitID, position)) {
        SkipSelectionParamData(param, offset);
        return false;
    }
    // A nested selection comes from a file like the one around it.
    CPSelection header;
    std::uint32_t nested = 0;
    if (!ReadNestedSelection(selection, encoding, param, offset, header, nested))
        return false;
    // The context carries the owning operation beside the account, because a nested criterion may
    // concern something the line does not hold, such as the status. MatchSplitLineCriterion then
    // tests the operation itself.
    QLRSplitLineContext context{&compte, &operation};
    // The first line has already been read above, hence the test at the end. The nested criteria
    // have to hold together on one line: a category found on one line and an amount found on
    // another do not combine. The walk stops at the first line that satisfies them.
    do {
        if (EvaluateSelectionCriteria(&context, &split, selection, encoding, header, nested, MatchSplitLineCriterion))
            return true;
    } while (compte.ReadNextSousOperation(operation, split, splitID, position));
    return false;
}

// The record of the operation's subject, for the subjects that name a record.
bool OperationRecordID(const Operation& operation, std::int16_t subject, std::uint16_t& id) {
    // For other subjects the result is false and the id is left as it was, so callers use it only
    // after true. Decode also uses this function just to ask whether a subject names a record. A
    // subject added here needs its set in RecordSet too.
    switch (subject) {
    case kMode: id = operation.mode; return true;
    case kTauxTVA: id = operation.tva; return true;
    case kCategorie: id = operation.categorie; return true;
    case kTiers: id = operation.tiers; return true;
    case kAffaire: id = operation.affaire; return true;
    case kAffectation: id = operation.affectation; return true;
    default: return false;
    }
}

// The account's set of the records a subject names.
CPResourceSet* RecordSet(QLRCompteServices& compte, std::int16_t subject) {
    // The subjects must stay the same as in OperationRecordID. A null set makes MatchRecordName
    // refuse every non-zero link, so a subject missing here would not match any record by name.
    switch (subject) {
    case kMode: return compte.GetModes();
    case kTauxTVA: return compte.GetTauxTVA();
    case kCategorie: return compte.GetCategories();
    case kTiers: return compte.GetTiers();
    case kAffaire: return compte.GetAffaires();
    case kAffectation: return compte.GetAffectations();
    default: return nullptr;
    }
}

// The operation's test of a subject, before negation.
bool MatchOperation(QLRCompteServices& compte, const Operation& operation, Handle selection,
                    const CPDataEncoding& encoding, std::int16_t subject, std::uint8_t comparator,
                    const CPSelectionParam& param, std::uint32_t& offset) {
    std::uint16_t id = 0;
    // Subjects that name a record are settled here; the switch below handles those that hold a
    // value of their own.
    if (OperationRecordID(operation, subject, id))
        return MatchRecord(RecordSet(compte, subject), id, selection, encoding, comparator, param, offset);
    switch (subject) {
    case kDate:
        return MatchDate(operation.date, selection, encoding, comparator, param, offset, &operation);
    case kDatePointe:
        // An operation whose datePointe is 0 is tested by its ordinary date instead, so a
        // criterion on this subject can match an operation that has no such date.
        return MatchDate(operation.datePointe != 0 ? operation.datePointe : operation.date, selection, encoding,
                         comparator, param, offset);
    case kLibelle:
        return MatchText(FieldText(operation.libelle), selection, encoding, comparator, param, offset);
    case kMontant:
        return MatchAmount(compte, operation.montant, selection, encoding, comparator, param, offset);
    case kMontantAbs:
        // The sign is dropped on the operation's side, so -50 and 50 both equal a wanted 50,
        // whereas kMontant tells them apart.
        return MatchAmount(compte, std::fabs(operation.montant), selection, encoding, comparator, param, offset);
    case kMontantTva:
        return MatchAmount(compte, operation.montantTva, selection, encoding, comparator, param, offset);
    case kMontantTvaAbs:
        return MatchAmount(compte, std::fabs(operation.montantTva), selection, encoding, comparator, param, offset);
    case kCheque:
        return MatchNumberText(FieldText(operation.noCheque), 7, selection, encoding, comparator, param, offset);
    case kReleve:
        return MatchNumberText(FieldText(operation.releve), 5, selection, encoding, comparator, param, offset);
    case kPiece:
        return MatchText(FieldText(operation.noPiece), selection, encoding, comparator, param, offset);
    case kStatus:
        return MatchNumber(operation.status, kState, selection, encoding, param, offset);
    case kMois:
        return MatchNumber(operation.mois, kShort, selection, encoding, param, offset);
    case kSplitLines:
        return MatchSplitLines(compte, operation, selection, encoding, param, offset);
    default:
        // A subject not known here counts as satisfied before negation. Its parameter is skipped
        // so that the walk can go on to the next criterion.
        SkipSelectionParamData(param, offset);
        return true;
    }
}

void ReadAmount(Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                std::uint32_t& offset, bool isSigned, std::int16_t& mode, std::int16_t& kind, double& low,
                double& high) {
    // The results go through local values and are handed over once the read has returned, so a
    // read that throws leaves low and high unchanged.
    double first = 0;
    double second = 0;
    if (isSigned)
        ReadSignedAmountComparison(selection, encoding, criterion, offset, mode, kind, first, second);
    else
        ReadAbsAmountComparison(selection, encoding, criterion, offset, mode, kind, first, second);
    low = first;
    high = second;
}

}  // namespace

// ---- Mask to selection ---------------------------------------------------------------------------

bool MakeSelection(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                   CPResourceSet* categories, CPResourceSet* modes, CPResourceSet* tiers, CPResourceSet* tauxTVA) {
    namespace size = cp_selection_text_size;
    // The handle passed in is overwritten, not freed, so the caller must not pass its only
    // reference to a selection it still owns. It stays null if creating the new selection throws.
    selection = nullptr;
    try {
        selection = NewSelection(encoding);
        AddStatusCriterion(selection, encoding, mask.prevu != 0, mask.engage != 0, mask.pointe != 0);
        // Both the absolute and the signed subject are passed, since an amount comparison may be
        // written as either one. ReadSelectionIntoMask accepts both and brings them back to the
        // same mask fields.
        AddAmountComparison(selection, encoding, kMontantAbs, kMontant, mask.montantMode, mask.montantType,
                            mask.montantMin, mask.montantMax);
        AddAmountComparison(selection, encoding, kMontantTvaAbs, kMontantTva, mask.tvaMode, mask.tvaType,
                            mask.tvaMin, mask.tvaMax);
        AddDateTextComparison(selection, encoding, 0, kDate, mask.dateMode, FieldText(mask.dateMin),
                              FieldText(mask.dateMax));
        AddResourceListCriterion(selection, encoding, kCategorie, categories, mask.categories);
        AddResourceListCriterion(selection, encoding, kMode, modes, mask.modes);
        AddTextComparison(selection, encoding, 0, kPiece, mask.pieceMode, FieldText(mask.pieceMin),
                          FieldText(mask.pieceMax), size::kDocument);
        AddResourceListCriterion(selection, encoding, kTiers, tiers, mask.tiers);
        // These rates are optional: without their set, the mask's list is left out of the
        // selection, just as ReadSelectionIntoMask ignores such a criterion when it has no set.
        if (tauxTVA != nullptr)
            AddResourceListCriterion(selection, encoding, kTauxTVA, tauxTVA, mask.tauxTVA);
        AddMonthsCriterion(selection, encoding, kMois, mask.mois);
        AddTextComparison(selection, encoding, 0, kCheque, mask.chequeMode, FieldText(mask.chequeMin),
                          FieldText(mask.chequeMax), size::kCheque);
        AddDateTextComparison(selection, encoding, 0, kDatePointe, mask.datePointeMode,
                              FieldText(mask.datePointeMin), FieldText(mask.datePointeMax));
        AddTextComparison(selection, encoding, 0, kReleve, mask.releveMode, FieldText(mask.releveMin),
                          FieldText(mask.releveMax), size::kStatement);
        AddTextListCriterion(selection, encoding, 0, kLibelle, mask.libelle, mask.libelleOperateur);
        CPSelection header;
        std::uint32_t offset = 0;
        // The header is read again because its count has changed with the criteria added above.
        // Searching the split lines only makes sense if there is something to look for: a mask
        // with sousOps set and nothing else gives a count of 0, and the search is not requested.
        // This step therefore has to come last.
        ReadSelectionHeader(selection, encoding, header, offset);
        AddSubOperationSearch(selection, encoding, mask.sousOps != 0 && header.count > 0);
        return true;
    } catch (...) {
        // Failures from building are reported by the return value and do not leave this function
        // as exceptions, unlike those of ReadSelectionIntoMask, which are thrown again.
        return false;
    }
}

bool MakeSelection(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                   const QLRMaskListSets& sets) {
    return MakeSelection(mask, selection, encoding, sets.categories, sets.modes, sets.tiers, sets.tauxTVA);
}

bool BuildSelectionFromCompteMask(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                                  QLRCompteServices& compte) {
    return MakeSelection(mask, selection, encoding, compte.GetCategories(), compte.GetModes(), compte.GetTiers(),
                         compte.GetTauxTVA());
}

// ---- Selection to mask ---------------------------------------------------------------------------

bool ReadSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                           CPResourceSet* categories, CPResourceSet* modes, CPResourceSet* tiers,
                           CPResourceSet* tauxTVA) {
    namespace size = cp_selection_text_size;
    // The check comes before the mask is touched, so an invalid selection leaves the caller's mask
    // as it was.
    if (!ValidateSelection(selection, encoding))
        return false;
    QLRSelectionMask::Init(mask);
    CPSelection header;
    std::uint32_t offset = 0;
    ReadSelectionHeader(selection, encoding, header, offset);
    // An empty selection is a success and leaves the mask with the values Init gave it, including
    // its sousOps.
    if (header.count <= 0)
        return true;
    // With at least one criterion present, the flag must follow the selection rather than the
    // default: it is set again only if a kSplitLines criterion is met below.
    mask.sousOps = 0;
    try {
        for (std::int16_t i = 0; i < header.count; ++i) {
            CPSelectionCriteria criterion;
            ReadSelectionCriterion(selection, encoding, criterion, offset);
            // The end of the parameter is worked out before any case reads it. The next criterion
            // is then found whatever a case consumed, including the cases that read nothing: an
            // unknown subject, the split lines, or rates without a set.
            std::uint32_t end = offset;
            SkipSelectionParamData(criterion.param, end);
            std::int16_t mode = 0;
            std::int16_t kind = 0;
            double low = 0;
            double high = 0;
            switch (criterion.subject) {
            case kDate:
                ReadDateComparison(selection, encoding, criterion, offset, mode, mask.dateMin, mask.dateMax);
                mask.dateMode = mode;
                break;
            case kDatePointe:
                ReadDateComparison(selection, encoding, criterion, offset, mode, mask.datePointeMin,
                                   mask.datePointeMax);
                mask.datePointeMode = mode;
                break;
            case kCheque:
                ReadTextComparison(selection, encoding, criterion, offset, mode, size::kCheque, mask.chequeMin,
                                   mask.chequeMax);
                mask.chequeMode = mode;
                break;
            case kReleve:
                ReadTextComparison(selection, encoding, criterion, offset, mode, size::kStatement, mask.releveMin,
                                   mask.releveMax);
                mask.releveMode = mode;
                break;
            case kPiece:
                ReadTextComparison(selection, encoding, criterion, offset, mode, size::kDocument, mask.pieceMin,
                                   mask.pieceMax);
                mask.pieceMode = mode;
                break;
            case kStatus: {
                std::uint8_t status = 0;
                ReadSelectionParamData(selection, encoding, criterion.param, kState, &status, 1, offset);
                const bool negated = criterion.negative == 1;
                // Comparing with the negation flips all three flags at once. A status of 1 gives
                // prevu off, engage on, pointe off; the same status negated gives on, off, on. A
                // selection can thus express "one of them" or "all but one" with a single
                // criterion.
                mask.prevu = negated != (status == 0);
                mask.engage = negated != (status == 1);
                mask.pointe = negated != (status == 2);
                break;
            }
            case kMontant:
            case kMontantAbs:
                // The signed and absolute subjects share the same mask fields, so if a selection
                // holds both, the later one replaces the earlier.
                ReadAmount(selection, encoding, criterion, offset, criterion.subject == kMontant, mode, kind, low,
                           high);
                mask.montantMode = mode;
                mask.montantType = kind;
                mask.montantMin = low;
                mask.montantMax = high;
                break;
            case kMontantTva:
            case kMontantTvaAbs:
                ReadAmount(selection, encoding, criterion, offset, criterion.subject == kMontantTva, mode, kind, low,
                           high);
                mask.tvaMode = mode;
                mask.tvaType = kind;
                mask.tvaMin = low;
                mask.tvaMax = high;
                break;
            case kMode:
                // Going through Replaced means that a second criterion on the same subject does
                // not leak the list read for the first: the last list read is the one kept.
                mask.modes = Replaced(mask.modes, ReadResourceIdList(selection, encoding, criterion, modes, offset));
                break;
            case kTauxTVA:
                if (tauxTVA != nullptr)
                    mask.tauxTVA =
                        Replaced(mask.tauxTVA, ReadResourceIdList(selection, encoding, criterion, tauxTVA, offset));
                break;
            case kCategorie:
                mask.categories =
                    Replaced(mask.categories, ReadResourceIdList(selection, encoding, criterion, categories, offset));
                break;
            case kTiers:
                mask.tiers = Replaced(mask.tiers, ReadResourceIdList(selection, encoding, criterion, tiers, offset));
                break;
            case kMois:
                ReadMonthsCriterion(selection, encoding, criterion, offset, mask.mois);
                break;
            case kLibelle: {
                // The operator is read through a local value that starts from the mask's current
                // one, then stored back once the read has succeeded.
                std::uint8_t listOperator = mask.libelleOperateur;
                ReadTextListCriterion(selection, encoding, criterion, offset, mask.libelle, listOperator);
                mask.libelleOperateur = listOperator;
                break;
            }
            case kSplitLines:
                // Only the presence of the criterion is recorded. Its nested criteria are not read
                // back into the mask; they are passed over with the parameter.
                mask.sousOps = 1;
                break;
            default:
                break;
            }
            offset = end;
        }
    } catch (...) {
        // The mask may already own lists read from earlier criteria, so they are released before
        // the exception goes on to the caller.
        QLRSelectionMask::Dispose(mask);
        throw;
    }
    return true;
}

bool ReadSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                           const QLRMaskListSets& sets) {
    return ReadSelectionIntoMask(mask, selection, encoding, sets.categories, sets.modes, sets.tiers, sets.tauxTVA);
}

bool ReadCompteSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                 QLRCompteServices& compte) {
    return ReadSelectionIntoMask(mask, selection, encoding, compte.GetCategories(), compte.GetModes(),
                                 compte.GetTiers(), compte.GetTauxTVA());
}

// ---- Evaluation ----------------------------------------------------------------------------------

void QLRSelectionRecordAnswers::Keep(std::uint32_t index, std::uint16_t id, bool answer) {
    // Answers are bytes: 0 for not known, 1 for no, 2 for yes. The lists grow on demand and new
    // places are filled with 0, so unasked records stay unknown. On an empty store, Keep(2, 40,
    // true) makes three parameter lists, extends the third to 41 bytes and sets its last byte to
    // 2. Widening before adding 1 keeps the largest index from wrapping to 0.
    if (mByParam.size() <= index)
        mByParam.resize(std::size_t{index} + 1);
    std::vector<std::uint8_t>& byRecord = mByParam[index];
    if (byRecord.size() <= id)
        byRecord.resize(std::size_t{id} + 1, 0);
    byRecord[id] = answer ? 2 : 1;
}

void QLRSelectionRecordAnswers::KeepWhole(std::uint16_t id, bool answer) {
    // The coding is the same as in Keep, but with one list by record, because the answer stands
    // for all the criteria together, negations included.
    if (mWhole.size() <= id)
        mWhole.resize(std::size_t{id} + 1, 0);
    mWhole[id] = answer ? 2 : 1;
}

void QLRSelectionRecordAnswers::Decode(Handle selection, const CPDataEncoding& encoding,
                                       const QLRCompteServices* account) {
    CPSelection header;
    std::uint32_t offset = 0;
    // Kept answers are indexed by a parameter's place in the decoded selection and by the
    // account's record ids, so they mean nothing for another selection or account and are dropped
    // first. Clearing mByOneRecord also keeps an unreadable selection from inheriting the previous
    // one's shortcut.
    mByParam.clear();
    mWhole.clear();
    mByOneRecord = false;
    mAccount = account;
    mReadable = ReadSelectionHeader(selection, encoding, header, offset);
    if (mReadable) {
        DecodeSelectionCriteria(selection, encoding, header, offset, mDecoded);
        // Criteria all on one record (a filter on categories, say) answer as that record does, in
        // one account: the walk then tests each record once, not each operation.
        const auto& criteria = mDecoded.criteria;
        // A blank operation is enough here: only the subject decides whether OperationRecordID
        // returns true, and the id it gives is not used.
        const Operation none;
        std::uint16_t id = 0;
        // The emptiness test must come first, since front() needs an element. Two criteria on
        // categories qualify; one on a category and one on a mode do not, as two operations with
        // the same category could then differ in their answers.
        mByOneRecord = !criteria.empty() && OperationRecordID(none, criteria.front().criterion.subject, id) &&
                       std::all_of(criteria.begin(), criteria.end(), [&](const CPDecodedSelection::Criterion& held) {
                           return held.criterion.subject == criteria.front().criterion.subject;
                       });
        if (mByOneRecord)
            mWholeSubject = criteria.front().criterion.subject;
    }
    mDecodedOf = selection;
}

namespace {

// A walk's evaluation whose answer for the operation's record is not kept yet. Out of line, so that
// a kept answer is found without this work's registers being saved and restored.
__attribute__((noinline)) bool EvaluateHoldingAnswers(QLRCompteServices& compte, const Operation& operation,
                                                      Handle selection, const CPDataEncoding& encoding,
                                                      QLRSelectionRecordAnswers& answers) {
    // Decoding has to come before the question about a single record, which describes the decoded
    // selection. A null result means there is nothing to evaluate, and the operation does not
    // match.
    const CPDecodedSelection* decoded = answers.Decoded(selection, encoding, &compte);
    if (decoded == nullptr)
        return false;
    std::int16_t wholeSubject = 0;
    std::uint16_t wholeID = 0;
    const bool byOneRecord =
        answers.AnswersByOneRecord(wholeSubject) && OperationRecordID(operation, wholeSubject, wholeID);
    const bool answer = EvaluateDecodedCriteria(*decoded, [&](std::int16_t subject, std::uint8_t negative,
                                                              std::uint8_t comparator, const CPSelectionParam& param,
                                                              std::uint32_t& offset, std::uint32_t index)
                                                              __attribute__((always_inline)) {
        // A record by name, the usual criterion of a filter: its answer is kept by parameter and
        // record. A kept one leaves the offset where it is: the walk of a decoded selection
        // starts each parameter at its own place. Inlined: it runs for every operation and
        // filter of a walk, and its call would cost as much as its work.
        std::uint16_t id = 0;
        bool matched = false;
        // Criteria by id are left out of the store because comparing two numbers needs no name
        // lookup. The other subjects depend on more than a record, so their result cannot be
        // shared between operations.
        if (param.pType != kRecordID && OperationRecordID(operation, subject, id)) {
            if (const int kept = answers.Find(index, id); kept >= 0) {
                matched = kept != 0;
            } else {
                matched = MatchRecordName(RecordSet(compte, subject), id, selection, encoding, comparator, param,
                                          offset);
                // The result is kept before negation, which is applied below to fresh and kept
                // results alike. Keeping it after negation would negate it twice on the next use.
                answers.Keep(index, id, matched);
            }
        } else {
            matched = MatchOperation(compte, operation, selection, encoding, subject, comparator, param, offset);
        }
        return Negated(matched, negative);
    });
    // This is the final answer of all the criteria, so EvaluateSelection can return it directly
    // for the next operation with the same record. The id is defined only when byOneRecord is
    // true.
    if (byOneRecord)
        answers.KeepWhole(wholeID, answer);
    return answer;
}

__attribute__((noinline)) bool EvaluateWithoutAnswers(QLRCompteServices& compte, const Operation& operation,
                                                      Handle selection, const CPDataEncoding& encoding) {
    CPSelection header;
    std::uint32_t offset = 0;
    if (!ReadSelectionHeader(selection, encoding, header, offset))
        return false;
    // The callback takes untyped pointers, which is why const is cast away;
    // MatchSelectionCriterion turns the pointer back into a const operation and does not modify
    // it.
    return EvaluateSelectionCriteria(&compte, const_cast<Operation*>(&operation), selection, encoding, header, offset,
                                     MatchSelectionCriterion);
}

}  // namespace

bool EvaluateSelection(QLRCompteServices& compte, const Operation& operation, Handle selection,
                       const CPDataEncoding& encoding, QLRSelectionRecordAnswers* answers) {
    if (answers == nullptr)
        return EvaluateWithoutAnswers(compte, operation, selection, encoding);
    // The answer kept for the operation's record, when the selection answers by one record.
    std::int16_t subject = 0;
    std::uint16_t id = 0;
    // Holds comes first because the store may still describe another selection or account, whose
    // single subject and answers would be wrong here. A negative FindWhole means this record has
    // not been answered yet, and the full evaluation below then keeps its answer.
    if (answers->Holds(selection, &compte) && answers->AnswersByOneRecord(subject) &&
        OperationRecordID(operation, subject, id)) {
        if (const int kept = answers->FindWhole(id); kept >= 0)
            return kept != 0;
    }
    return EvaluateHoldingAnswers(compte, operation, selection, encoding, *answers);
}

bool EvaluateSelectionOnSplitLine(QLRCompteServices& compte, const Operation& operation, const SousOperation& split,
                                  Handle selection, const CPDataEncoding& encoding) {
    CPSelection header;
    std::uint32_t offset = 0;
    if (!ReadSelectionHeader(selection, encoding, header, offset))
        return false;
    // The line is tested as the main subject, with its operation in the context for the fields it
    // lacks. The context lives on the stack and points to the caller's objects, so it must not be
    // kept beyond this call.
    QLRSplitLineContext context{&compte, &operation};
    return EvaluateSelectionCriteria(&context, const_cast<SousOperation*>(&split), selection, encoding, header, offset,
                                     MatchSplitLineCriterion);
}

bool RemoveSplitLineCriterion(Handle selection, const CPDataEncoding& encoding) {
    if (!ValidateSelection(selection, encoding))
        return false;
    CPSelectionCriteria criterion;
    std::uint32_t offset = 0;
    // The search fills the criterion and its offset, and the removal needs both exactly as found.
    // False means either an invalid selection or no such criterion; in both cases nothing is
    // removed. One call removes one criterion.
    if (!FindSelectionCriterion(selection, encoding, kSplitLines, criterion, offset))
        return false;
    RemoveSelectionCriterion(selection, encoding, criterion, offset);
    return true;
}

bool SelectionHasSplitLineCriterion(Handle selection, const CPDataEncoding& encoding) {
    if (!ValidateSelection(selection, encoding))
        return false;
    CPSelectionCriteria criterion;
    std::uint32_t offset = 0;
    return FindSelectionCriterion(selection, encoding, kSplitLines, criterion, offset);
}

bool MatchSelectionCriterion(void* compte, void* operation, Handle selection, const CPDataEncoding& encoding,
                             std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             const CPSelectionParam& param, std::uint32_t& offset) {
    // The untyped pointers must be an account and an operation, in that order, as
    // EvaluateWithoutAnswers passes them; nothing checks this at run time.
    return Negated(MatchOperation(*static_cast<QLRCompteServices*>(compte), *static_cast<const Operation*>(operation),
                                  selection, encoding, subject, comparator, param, offset),
                   negative);
}

bool MatchSplitLineCriterion(void* context, void* split, Handle selection, const CPDataEncoding& encoding,
                             std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             const CPSelectionParam& param, std::uint32_t& offset) {
    const auto& line = *static_cast<const SousOperation*>(split);
    const auto& owner = *static_cast<QLRSplitLineContext*>(context);
    QLRCompteServices& compte = *owner.compte;
    bool result = false;
    // Each subject listed here is read from the line's own field and never falls back to the
    // operation: a line without a category counts as having none, even if its operation has one.
    switch (subject) {
    case kLibelle:
        result = MatchText(FieldText(line.libelle), selection, encoding, comparator, param, offset);
        break;
    case kMontant:
        result = MatchAmount(compte, line.montant, selection, encoding, comparator, param, offset);
        break;
    case kMontantAbs:
        result = MatchAmount(compte, std::fabs(line.montant), selection, encoding, comparator, param, offset);
        break;
    case kMontantTva:
        result = MatchAmount(compte, line.montantTva, selection, encoding, comparator, param, offset);
        break;
    case kMontantTvaAbs:
        result = MatchAmount(compte, std::fabs(line.montantTva), selection, encoding, comparator, param, offset);
        break;
    case kTauxTVA:
        result = MatchRecord(compte.GetTauxTVA(), line.tva, selection, encoding, comparator, param, offset);
        break;
    case kCategorie:
        result = MatchRecord(compte.GetCategories(), line.categorie, selection, encoding, comparator, param, offset);
        break;
    case kMois:
        result = MatchNumber(line.mois, kShort, selection, encoding, param, offset);
        break;
    case kTiers:
        result = MatchRecord(compte.GetTiers(), line.tiers, selection, encoding, comparator, param, offset);
        break;
    case kAffaire:
        result = MatchRecord(compte.GetAffaires(), line.affaire, selection, encoding, comparator, param, offset);
        break;
    case kAffectation:
        result =
            MatchRecord(compte.GetAffectations(), line.affectation, selection, encoding, comparator, param, offset);
        break;
    default:
        // What only the operation has.
        result = MatchOperation(compte, *owner.operation, selection, encoding, subject, comparator, param, offset);
        break;
    }
    // Negation is applied here for both paths, because MatchOperation returns its result before
    // negation. Calling MatchSelectionCriterion for the operation's subjects instead would negate
    // them twice.
    return Negated(result, negative);
}

bool MatchSelectionText(ConstStringPtr field, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
                        const CPSelectionParam& param, std::uint32_t& offset) {
    return MatchText(field, selection, encoding, comparator, param, offset);
}

bool MatchSelectionDate(CPDate value, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
                        const CPSelectionParam& param, std::uint32_t& offset) {
    return MatchDate(value, selection, encoding, comparator, param, offset);
}

bool MatchSelectionAmount(double value, std::int16_t decimals, Handle selection, const CPDataEncoding& encoding,
                          std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    // Only the parameter is rounded here; the value is handed over as it is. With 2 decimals, a
    // stored 12.346 is compared as 12.35. Reading the parameter also moves the offset past it.
    return CompareSelectionRoundedAmounts(comparator, value,
                                          RoundedSelectionAmount(selection, encoding, param, offset, decimals));
}

bool MatchSelectionByte(std::uint8_t value, std::uint8_t expectedType, Handle selection,
                        const CPDataEncoding& encoding, const CPSelectionParam& param, std::uint32_t& offset) {
    // Despite the byte value, the expected type decides how the parameter is read: kShort compares
    // it as a 16-bit number, and a parameter of any other type than the expected one is skipped
    // and does not match.
    return MatchNumber(value, expectedType, selection, encoding, param, offset);
}

bool MatchSelectionRecord(CPResourceSet* set, std::uint16_t id, Handle selection, const CPDataEncoding& encoding,
                          std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    return MatchRecord(set, id, selection, encoding, comparator, param, offset);
}

void SetSelectionDateTrace(bool on) {
    gDateTrace = on;
}

bool IsSelectionDateTraceOn() {
    return gDateTrace;
}
