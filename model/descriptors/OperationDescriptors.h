#pragma once
// Data structures of an account's operations and split lines, and of its automatic operations,
// predefined operations and predefined split lines: through them lists, viewers, filters, the
// interchange files and scripting reach every field by number, name or key.
//
// Linked fields hold the 16-bit id of a record of another set and read and set as that record's
// name; the month and status of an operation read and set as words. None of these texts is ever
// written into the record's bytes: only the id, the month number or the status byte changes.

#include "framework/storage/describe/CPDataStructure.h"

#include <cstdint>
#include <span>
#include <vector>

class CPResourceSet;
class QLRCompteServices;

// What a field shows in place of its stored bytes (defined with the tables).
enum class QLRFieldRole : std::uint8_t;

// Field numbers of an operation, also those of its split lines and of its remainder.
namespace qlr_op_field {
enum : std::int16_t {
    kDate = 1, kDatePointe, kLibelle, kNoPiece, kCategorie, kAffectation, kTiers, kAffaire, kMois, kMode,
    kNoCheque, kStatus, kTauxTVA, kMontantTva, kMontant, kMontantOrigine, kDeviseOrigine, kFictive, kReleve,
    kIsATitre, kTitre, kQuantity, kSousOpsNbr,
    kCount = kSousOpsNbr,
};
}  // namespace qlr_op_field

// Field numbers of an automatic operation.
namespace qlr_op_auto_field {
enum : std::int16_t {
    kName = 1, kNext, kNextDay, kPeriode, kPeriodeUnit, kMonthFilter, kHasDateLimit, kDateLimit, kHasNbrLimit,
    kNumberLimit, kCreateBefore, kBefore, kBeforeUnit, kDoNotConvert, kConfirmation, kNumber, kLibelle, kDebCred,
    kMontant, kFictive, kMode, kVirement, kCategorie, kAffectation, kMois, kSousOps, kTauxTVA, kTiers, kAffaire,
    kCount = kAffaire,
};
}  // namespace qlr_op_auto_field

// Field numbers of a predefined operation.
namespace qlr_op_pred_field {
enum : std::int16_t {
    kName = 1, kLibelle, kDebCred, kAskForMontant, kMontant, kFictive, kAskForDate, kDate, kStatus, kMode,
    kVirement, kCategorie, kAffectation, kMois, kSousOps, kTauxTVA, kTiers, kAffaire,
    kCount = kAffaire,
};
}  // namespace qlr_op_pred_field

// Field numbers of a predefined split line.
namespace qlr_sous_op_pred_field {
enum : std::int16_t {
    kName = 1, kLibelle, kDebCred, kAskForMontant, kMontant, kOpCategorie, kCategorie, kAffectation, kMois,
    kTauxTVA, kOpTiers, kTiers, kOpAffaire, kAffaire,
    kCount = kAffaire,
};
}  // namespace qlr_sous_op_pred_field

// ---- Records of an account in memory --------------------------------------------------------------
// The record argument points to the record itself. A linked name that the account's set lacks adds
// a record of that name with its type's defaults (broadcast 'RSRC' 4); an empty name unlinks.

class QLRCompteRecordStructure : public CPDataStructure {
public:
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;
    // The currency of origin reads and sets as its four characters, as the account's own currency
    // travels; none reads as the empty text, and the empty text sets none.
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;
    void SetFieldText(void* record, std::int16_t n, StringPtr text) override;

    QLRCompteServices* GetCompte() const { return mCompte; }

protected:
    QLRCompteRecordStructure(QLRCompteServices* compte, CPFieldTable table, std::span<const QLRFieldRole> roles);

private:
    QLRFieldRole RoleOf(std::int16_t n) const;

    QLRCompteServices* mCompte;  // not owned
    std::span<const QLRFieldRole> mRoles;
};

// An operation of the account (23 fields, names from string list 634).
class QLROpDataStructure : public QLRCompteRecordStructure {
public:
    explicit QLROpDataStructure(QLRCompteServices* compte);
};

// The operation under the name "No pièce" for field 11 too, for one of the interchange forms.
class QLROpData207Structure : public QLROpDataStructure {
public:
    explicit QLROpData207Structure(QLRCompteServices* compte) : QLROpDataStructure(compte) {}

    void GetFieldName(std::int16_t n, StringPtr name) override;
};

// A split line, numbered as the operation's fields; the fields it lacks have no key and no value.
class QLRSousOpDataStructure : public QLRCompteRecordStructure {
public:
    explicit QLRSousOpDataStructure(QLRCompteServices* compte);
};

// The part of an operation that its split lines leave: field 15 reads the amount less the split
// lines' total and cannot be set.
class QLROpCompDataStructure : public QLRCompteRecordStructure {
public:
    explicit QLROpCompDataStructure(QLRCompteServices* compte);

    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
};

// ---- Stored templates of an account ---------------------------------------------------------------
// The record argument points to the record's 16-bit id in the described set. Each field is read from
// the stored record over the type's defaults, and each set writes the whole record back ('RSRC' 5);
// an id the set lacks throws the bare code 1. A linked name sets the id of the record of that name,
// or 0 when the linked set has none: nothing is created.
//
// The month filter reads as twelve letters, January first, "O" for a month it takes and "N" for
// one it leaves; a text sets months 1 to 12 only, and the bits above them stay. The predefined
// split lines of an operation read as their names joined with ","; a text names them in order, and
// is kept as the id list that the operation's `sousOpsID` numbers (none when that id is 0).

// The sets the linked fields point into; null where the record has no such field.
struct QLRTemplateLinks {
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* destinations = nullptr;
    CPResourceSet* tauxTVA = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* affaires = nullptr;
    // The predefined split lines, and the id lists that name them, one per operation.
    CPResourceSet* sousOpsPred = nullptr;
    CPResourceSet* sousOpsLists = nullptr;
};

class QLRTemplateRecordStructure : public CPResourceStructure {
public:
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;

protected:
    // `initRecord` fills a block of `recordSize` bytes with the record type's defaults.
    QLRTemplateRecordStructure(CPResourceSet* set, CPFieldTable table, std::span<const QLRFieldRole> roles,
                               std::uint32_t recordSize, void (*initRecord)(void*), const QLRTemplateLinks& links);

private:
    // Fields 2 and up that the table describes; the name and the empty places go to the base.
    bool IsRecordField(std::int16_t n);
    std::vector<std::uint8_t> ReadStored(std::int16_t id);
    // The names of the split lines of list `listID`, joined with ",", within 255 characters.
    void SplitLinesText(std::uint16_t listID, StringPtr text);
    // Stores the split lines named in the text as list `listID`, under the name of record `id`, and
    // answers the list's id: a record without a list (0) gets a new one once the text names a line.
    std::uint16_t SetSplitLines(std::uint16_t listID, std::int16_t id, ConstStringPtr text);

    std::span<const QLRFieldRole> mRoles;
    std::uint32_t mRecordSize;
    void (*mInitRecord)(void*);
    QLRTemplateLinks mLinks;
};

// The automatic operations (29 fields, names from string list 394).
class QLROpAutoDataStructure : public QLRTemplateRecordStructure {
public:
    QLROpAutoDataStructure(CPResourceSet* opsAuto, CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                           CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* modes,
                           CPResourceSet* destinations, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                           CPResourceSet* affaires);
};

// The predefined operations (18 fields, names from string list 395).
class QLROpPredDataStructure : public QLRTemplateRecordStructure {
public:
    QLROpPredDataStructure(CPResourceSet* opsPred, CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                           CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* modes,
                           CPResourceSet* destinations, CPResourceSet* tauxTVA, CPResourceSet* tiers,
                           CPResourceSet* affaires);
};

// The predefined split lines (14 fields, names from string list 396).
class QLRSousOpPredDataStructure : public QLRTemplateRecordStructure {
public:
    QLRSousOpPredDataStructure(CPResourceSet* sousOpsPred, CPResourceSet* categories, CPResourceSet* affectations,
                               CPResourceSet* tauxTVA, CPResourceSet* tiers, CPResourceSet* affaires);
};
