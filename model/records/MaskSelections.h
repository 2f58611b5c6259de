#pragma once
// A selection mask is never evaluated as it is: it becomes a stored selection, whose criteria the
// framework's evaluator hands one by one to the call-backs here, which test an operation or a
// split line of an account. Records of the lists (categories, payment modes, third parties, VAT
// rates) are named by their names, so that a group's mask fits every account of the group; the
// mask's allocations and business cases make no criterion.

#include "framework/storage/describe/CPSelection.h"
#include "model/records/SelectionMask.h"

#include <cstdint>
#include <vector>

class CPResourceSet;
class QLRCompteServices;
struct Operation;
struct SousOperation;

// What an operation's criteria test.
namespace qlr_selection_subject {
constexpr std::int16_t kDate = 1000;
constexpr std::int16_t kLibelle = 1001;
constexpr std::int16_t kMontant = 1002;
constexpr std::int16_t kMode = 1003;
constexpr std::int16_t kCheque = 1004;
constexpr std::int16_t kStatus = 1005;
// The reconciliation date, the date when there is none.
constexpr std::int16_t kDatePointe = 1006;
constexpr std::int16_t kReleve = 1007;
constexpr std::int16_t kMontantAbs = 1008;
constexpr std::int16_t kTauxTVA = 1009;
constexpr std::int16_t kMontantTva = 1010;
constexpr std::int16_t kMontantTvaAbs = 1011;
constexpr std::int16_t kPiece = 1012;
constexpr std::int16_t kCategorie = 1100;
// The attribution month.
constexpr std::int16_t kMois = 1101;
constexpr std::int16_t kTiers = 1102;
constexpr std::int16_t kAffaire = 1103;
constexpr std::int16_t kAffectation = 1104;
// Some split line of the operation satisfies the nested selection.
constexpr std::int16_t kSplitLines = 1900;
}  // namespace qlr_selection_subject

// The sets a mask names its records in; the VAT rates may be missing, and then make no criterion.
struct QLRMaskListSets {
    CPResourceSet* categories = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* tauxTVA = nullptr;
};

// A new selection of the mask's criteria in the encoding, which the caller owns (also when the
// answer is false: whatever was built before a failure is left in it).
bool MakeSelection(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                   CPResourceSet* categories, CPResourceSet* modes, CPResourceSet* tiers, CPResourceSet* tauxTVA);
bool MakeSelection(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                   const QLRMaskListSets& sets);
// With the account's lists.
bool BuildSelectionFromCompteMask(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                                  QLRCompteServices& compte);

// The mask a selection stands for, with lists of its own; false, the mask as it was, when the
// selection is not valid. What no criterion carries comes back as in a new mask; the split lines
// are searched only when a criterion says so, or when there is no criterion at all.
bool ReadSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                           CPResourceSet* categories, CPResourceSet* modes, CPResourceSet* tiers,
                           CPResourceSet* tauxTVA);
bool ReadSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                           const QLRMaskListSets& sets);
bool ReadCompteSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                 QLRCompteServices& compte);

// The answers of one selection's criteria on records named by their names, kept by record: with
// them, each such criterion compares a record's name once instead of at every operation. Only
// for as long as neither the selection nor the names of the records can change, such as a walk
// over an account's operations; then dropped.
class QLRSelectionRecordAnswers {
public:
    // The kept answer of the decoded selection's parameter `index` for the record, or -1.
    int Find(std::uint32_t index, std::uint16_t id) const {
        if (index >= mByParam.size() || id >= mByParam[index].size() || mByParam[index][id] == 0)
            return -1;
        return mByParam[index][id] - 1;
    }
    void Keep(std::uint32_t index, std::uint16_t id, bool answer);
    // Whether every criterion names a record of the same subject, which is then given: the
    // selection's whole answer is the record's, and is kept by record too.
    bool AnswersByOneRecord(std::int16_t& subject) const {
        subject = mWholeSubject;
        return mByOneRecord;
    }
    // The selection's kept answer for the record, or -1.
    int FindWhole(std::uint16_t id) const {
        if (id >= mWhole.size() || mWhole[id] == 0)
            return -1;
        return mWhole[id] - 1;
    }
    void KeepWhole(std::uint16_t id, bool answer);
    // Whether the selection is decoded for the account already.
    bool Holds(Handle selection, const QLRCompteServices* account) const {
        return mDecodedOf == selection && selection != nullptr && mAccount == account;
    }
    // The selection's criteria, decoded at the first call for the selection and kept since; null
    // when its header cannot be read. Another selection, or another account (whose records may
    // bear other names under the same ids), drops the answers kept.
    const CPDecodedSelection* Decoded(Handle selection, const CPDataEncoding& encoding,
                                      const QLRCompteServices* account) {
        if (!Holds(selection, account))
            Decode(selection, encoding, account);
        return mReadable ? &mDecoded : nullptr;
    }

private:
    void Decode(Handle selection, const CPDataEncoding& encoding, const QLRCompteServices* account);
    // By the decoded parameter's place, then by record id: 0 not known, 1 false, 2 true.
    std::vector<std::vector<std::uint8_t>> mByParam;
    // The same for the whole selection, when it answers by one record.
    std::vector<std::uint8_t> mWhole;
    bool mByOneRecord = false;
    std::int16_t mWholeSubject = 0;
    Handle mDecodedOf = nullptr;
    const QLRCompteServices* mAccount = nullptr;
    bool mReadable = false;
    CPDecodedSelection mDecoded;
};

// Whether the operation satisfies the selection; false when its header cannot be read. With
// answers, those of the records' criteria are taken from them and added to them.
bool EvaluateSelection(QLRCompteServices& compte, const Operation& operation, Handle selection,
                       const CPDataEncoding& encoding, QLRSelectionRecordAnswers* answers = nullptr);
// Whether the split line (and its operation, for what only the operation has) satisfies it.
bool EvaluateSelectionOnSplitLine(QLRCompteServices& compte, const Operation& operation, const SousOperation& split,
                                  Handle selection, const CPDataEncoding& encoding);
// Takes the split-line search out of a valid selection; whether there was one.
bool RemoveSplitLineCriterion(Handle selection, const CPDataEncoding& encoding);
// Whether a valid selection searches the split lines.
bool SelectionHasSplitLineCriterion(Handle selection, const CPDataEncoding& encoding);

// The evaluator's call-backs: the account and the operation; a QLRSplitLineContext and the split
// line.
bool MatchSelectionCriterion(void* compte, void* operation, Handle selection, const CPDataEncoding& encoding,
                             std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             const CPSelectionParam& param, std::uint32_t& offset);
bool MatchSplitLineCriterion(void* context, void* split, Handle selection, const CPDataEncoding& encoding,
                             std::int16_t subject, std::uint8_t negative, std::uint8_t comparator,
                             const CPSelectionParam& param, std::uint32_t& offset);

struct QLRSplitLineContext {
    QLRCompteServices* compte;
    const Operation* operation;
};

// The comparisons of the call-backs, for the other owners of stored selections: a text; a date;
// an amount with its parameter rounded to `decimals`; a one-byte value of the expected parameter
// type (another type fails); and a record of a set by name (an empty name for id 0) or by id.
bool MatchSelectionText(ConstStringPtr field, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
                        const CPSelectionParam& param, std::uint32_t& offset);
bool MatchSelectionDate(CPDate value, Handle selection, const CPDataEncoding& encoding, std::uint8_t comparator,
                        const CPSelectionParam& param, std::uint32_t& offset);
bool MatchSelectionAmount(double value, std::int16_t decimals, Handle selection, const CPDataEncoding& encoding,
                          std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset);
bool MatchSelectionByte(std::uint8_t value, std::uint8_t expectedType, Handle selection,
                        const CPDataEncoding& encoding, const CPSelectionParam& param, std::uint32_t& offset);
bool MatchSelectionRecord(CPResourceSet* set, std::uint16_t id, Handle selection, const CPDataEncoding& encoding,
                          std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset);

// Every test of an operation's date against a criterion, written to the system log: off unless
// asked for, since it writes a line per operation and criterion, with the user's labels.
void SetSelectionDateTrace(bool on);
bool IsSelectionDateTraceOn();
