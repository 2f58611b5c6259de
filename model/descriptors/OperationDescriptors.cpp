/*
 * Turns fields of operations, their split lines and their stored templates into values and back,
 * driven by tables that give each field a place and a role. A field with the plain role goes to
 * the base classes as it is stored; other roles turn an id, a month, a status byte or a filter
 * into text. One family of structures works straight on a record in memory and takes its linked
 * sets from the account. The other is given a record id, reads the stored record over its
 * defaults, changes one field and writes the whole back. Both find a linked name in the set its
 * role selects, but only the first goes through FindOrCreate for a name being set.
 */
#include "model/descriptors/OperationDescriptors.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteServices.h"
#include "model/descriptors/DescriptorFields.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/RecordConventions.h"
#include "model/records/SecurityRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

// The order matters: IsLink tests a range of values, so a new linked role belongs between
// kCategorie and kDestination, and a role that is no link must stay outside. A linked role also
// needs its case in CompteSet, TemplateSet or both, since their default gives a null set.
enum class QLRFieldRole : std::uint8_t {
    kPlain,  // as stored, or computed by the structure
    // A linked id shown as the linked record's name.
    kCategorie,
    kAffectation,
    kTiers,
    kAffaire,
    kMode,
    kTauxTVA,
    kTitre,
    kDestination,
    // This role and kStatus are acted on by QLRCompteRecordStructure only; the template tables
    // keep months and status as plain values.
    kMonth,        // a month number shown as its name
    kStatus,       // the status byte shown as a word
    // This role and kSplitLines are acted on by QLRTemplateRecordStructure only. In a table of
    // records in memory they would match no branch, and a read would leave the caller's buffer
    // untouched.
    kMonthFilter,  // twelve letters O or N
    kSplitLines,   // a list id shown as the names of its predefined split lines
};

namespace {

using namespace cp_field_type;
using namespace qlr_descriptor;
using Role = QLRFieldRole;

// List numbers given to CPFieldTable beside the fields. The first serves three tables, so a field
// number must mean the same thing in all three.
constexpr std::int16_t kOperationNames = 634;
constexpr std::int16_t kOpAutoNames = 394;
constexpr std::int16_t kOpPredNames = 395;
constexpr std::int16_t kSousOpPredNames = 396;

// String list 350: the status words.
constexpr std::int16_t kStatusList = 350;
// Positions in the status list. StatusText and ReadStatus share them, so a word that was shown
// reads back as the same status.
constexpr std::int16_t kPlannedWord = 22;
constexpr std::int16_t kCommittedWord = 25;
constexpr std::int16_t kReconciledWord = 28;

// The size announced for a field shown as text is that of the text, not of the member behind it: a
// category takes a 16-bit id in the record, yet its reader needs room for a full string.
constexpr std::int32_t kShownSize = kPStringMaxSize;

// One field of a table and what it shows.
struct Row {
    CPFieldEntry field;
    // Rows that give no role are plain, so only fields needing a conversion have to name one.
    Role role = Role::kPlain;
};

// Splits the rows at compile time, because the base structure takes a table of bare field entries.
// Order is kept, so entry i here and entry i of RolesOf describe the same field.
template <std::size_t N>
constexpr std::array<CPFieldEntry, N> FieldsOf(const Row (&rows)[N]) {
    std::array<CPFieldEntry, N> fields{};
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = rows[i].field;
    return fields;
}

// The structures keep only a span over this array, so the result has to be stored in something
// that outlives them, as the constants at namespace level below do.
template <std::size_t N>
constexpr std::array<Role, N> RolesOf(const Row (&rows)[N]) {
    std::array<Role, N> roles{};
    for (std::size_t i = 0; i < N; ++i)
        roles[i] = rows[i].role;
    return roles;
}

// A field shown as a text of up to 255 characters.
#define QLR_SHOWN(Record, path, key, role) {CP_FIELD_AS(Record, path, key, kPString, kShownSize), role}

// ---- Tables -------------------------------------------------------------------------------------

constexpr Row kOperationRows[] = {
    {CP_FIELD(Operation, date, "date", kDate)},
    {CP_FIELD(Operation, datePointe, "datP", kDate)},
    {CP_FIELD(Operation, libelle, "libl", kPString)},
    {CP_FIELD_SIZED(Operation, noPiece, "piec", kPString, 13)},
    QLR_SHOWN(Operation, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(Operation, affectation, "affe", Role::kAffectation),
    QLR_SHOWN(Operation, tiers, "tier", Role::kTiers),
    QLR_SHOWN(Operation, affaire, "affa", Role::kAffaire),
    QLR_SHOWN(Operation, mois, "mois", Role::kMonth),
    QLR_SHOWN(Operation, mode, "mode", Role::kMode),
    {CP_FIELD(Operation, noCheque, "no  ", kPString)},
    QLR_SHOWN(Operation, status, "stat", Role::kStatus),
    QLR_SHOWN(Operation, tva, "taux", Role::kTauxTVA),
    {CP_FIELD(Operation, montantTva, "tva ", kNumber)},
    {CP_FIELD(Operation, montant, "mont", kNumber)},
    {CP_FIELD(Operation, montantOrigine, "mntO", kNumber)},
    {CP_FIELD(Operation, deviseOrigine, "devO", kCode)},
    {CP_FIELD(Operation, fictive, "fict", kBoolean)},
    {CP_FIELD(Operation, releve, "rele", kPString)},
    {CP_FIELD(Operation, isATitre, "tit?", kBoolean)},
    QLR_SHOWN(Operation, titre, "titr", Role::kTitre),
    {CP_FIELD(Operation, quantity, "qty ", kNumber)},
    {CP_FIELD(Operation, sousOpsNbr, "ssop", kShort)},
};
constexpr auto kOperationFields = FieldsOf(kOperationRows);
constexpr auto kOperationRoles = RolesOf(kOperationRows);
// A row's place is its field number: row 5 is field 5, the category. The check catches a row added
// or dropped without the matching constant, but not two rows exchanged.
static_assert(kOperationFields.size() == qlr_op_field::kCount);

// The empty rows hold the numbers of fields a split line does not have. Without them the category
// would move from field 5 to field 2, and both the qlr_op_field constants and the shared names
// would point to the wrong rows.
constexpr Row kSousOperationRows[] = {
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_FIELD(SousOperation, libelle, "libl", kPString)},
    {CP_NO_FIELD()},
    QLR_SHOWN(SousOperation, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(SousOperation, affectation, "affe", Role::kAffectation),
    QLR_SHOWN(SousOperation, tiers, "tier", Role::kTiers),
    QLR_SHOWN(SousOperation, affaire, "affa", Role::kAffaire),
    QLR_SHOWN(SousOperation, mois, "mois", Role::kMonth),
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    QLR_SHOWN(SousOperation, tva, "taux", Role::kTauxTVA),
    {CP_FIELD(SousOperation, montantTva, "tva ", kNumber)},
    {CP_FIELD(SousOperation, montant, "mont", kNumber)},
    {CP_FIELD(SousOperation, montantOrigine, "mntO", kNumber)},
    {CP_FIELD(SousOperation, deviseOrigine, "devO", kCode)},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
};
constexpr auto kSousOperationFields = FieldsOf(kSousOperationRows);
constexpr auto kSousOperationRoles = RolesOf(kSousOperationRows);
static_assert(kSousOperationFields.size() == qlr_op_field::kCount);

// Describes what is left of an operation once its split lines are taken off, read from the same
// Operation record. The amount has no place of its own there: QLROpCompDataStructure works it out,
// which is why its row is a computed field of 8 bytes, the size of the double it stores.
constexpr Row kRemainderRows[] = {
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_FIELD(Operation, libelle, "libl", kPString)},
    {CP_NO_FIELD()},
    QLR_SHOWN(Operation, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(Operation, affectation, "affe", Role::kAffectation),
    QLR_SHOWN(Operation, tiers, "tier", Role::kTiers),
    QLR_SHOWN(Operation, affaire, "affa", Role::kAffaire),
    QLR_SHOWN(Operation, mois, "mois", Role::kMonth),
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    QLR_SHOWN(Operation, tva, "taux", Role::kTauxTVA),
    {CP_FIELD(Operation, montantTva, "tva ", kNumber)},
    {CP_COMPUTED_FIELD("mont", kNumber, 8)},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
    {CP_NO_FIELD()},
};
constexpr auto kRemainderFields = FieldsOf(kRemainderRows);
constexpr auto kRemainderRoles = RolesOf(kRemainderRows);
static_assert(kRemainderFields.size() == qlr_op_field::kCount);

// Field 1 is the template's name, kept by the set and not in the record. The month is a plain
// number here, whereas the operation tables show it as a name.
constexpr Row kOpAutoRows[] = {
    {CP_NAME_FIELD()},
    {CP_FIELD(OperationAuto, next, "next", kDate)},
    {CP_FIELD(OperationAuto, nextDay, "nday", kShort)},
    {CP_FIELD(OperationAuto, periode, "dlay", kShort)},
    {CP_FIELD(OperationAuto, periodeUnit, "dlau", kEnum)},
    QLR_SHOWN(OperationAuto, monthFilter, "filt", Role::kMonthFilter),
    {CP_FIELD(OperationAuto, hasDateLimit, "lin?", kBoolean)},
    {CP_FIELD(OperationAuto, dateLimit, "limd", kDate)},
    {CP_FIELD(OperationAuto, hasNbrLimit, "lid?", kBoolean)},
    {CP_FIELD(OperationAuto, numberLimit, "limn", kShort)},
    {CP_FIELD(OperationAuto, createBefore, "bef?", kBoolean)},
    {CP_FIELD(OperationAuto, before, "befo", kShort)},
    {CP_FIELD(OperationAuto, beforeUnit, "befu", kEnum)},
    {CP_FIELD(OperationAuto, doNotConvert, "np2e", kBoolean)},
    {CP_NO_FIELD()},  // "Demande de confirmation": no record field
    {CP_FIELD(OperationAuto, number, "nth ", kShort)},
    {CP_FIELD(OperationAuto, libelle, "libl", kPString)},
    {CP_FIELD(OperationAuto, debCred, "type", kEnum)},
    {CP_FIELD(OperationAuto, montant, "mont", kPString)},
    {CP_FIELD(OperationAuto, fictive, "fict", kBoolean)},
    QLR_SHOWN(OperationAuto, mode, "mode", Role::kMode),
    QLR_SHOWN(OperationAuto, virement, "vire", Role::kDestination),
    QLR_SHOWN(OperationAuto, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(OperationAuto, affectation, "affe", Role::kAffectation),
    {CP_FIELD(OperationAuto, mois, "mois", kShort)},
    QLR_SHOWN(OperationAuto, sousOpsID, "ssop", Role::kSplitLines),
    QLR_SHOWN(OperationAuto, tva, "tva ", Role::kTauxTVA),
    QLR_SHOWN(OperationAuto, tiers, "tier", Role::kTiers),
    QLR_SHOWN(OperationAuto, affaire, "affa", Role::kAffaire),
};
constexpr auto kOpAutoFields = FieldsOf(kOpAutoRows);
constexpr auto kOpAutoRoles = RolesOf(kOpAutoRows);
static_assert(kOpAutoFields.size() == qlr_op_auto_field::kCount);

// The status is a plain enumerated value here, not the word that the operation table shows through
// kStatus.
constexpr Row kOpPredRows[] = {
    {CP_NAME_FIELD()},
    {CP_FIELD(OpPredefinie, libelle, "libl", kPString)},
    {CP_FIELD(OpPredefinie, debCred, "type", kEnum)},
    {CP_FIELD(OpPredefinie, askForMontant, "mon?", kBoolean)},
    {CP_FIELD(OpPredefinie, montant, "mont", kPString)},
    {CP_FIELD(OpPredefinie, fictive, "fict", kBoolean)},
    {CP_FIELD(OpPredefinie, askForDate, "dat?", kBoolean)},
    {CP_FIELD(OpPredefinie, date, "date", kDate)},
    {CP_FIELD(OpPredefinie, status, "stat", kEnum)},
    QLR_SHOWN(OpPredefinie, mode, "mode", Role::kMode),
    QLR_SHOWN(OpPredefinie, virement, "vire", Role::kDestination),
    QLR_SHOWN(OpPredefinie, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(OpPredefinie, affectation, "affe", Role::kAffectation),
    {CP_FIELD(OpPredefinie, mois, "mois", kShort)},
    QLR_SHOWN(OpPredefinie, sousOpsID, "ssop", Role::kSplitLines),
    QLR_SHOWN(OpPredefinie, tva, "tva ", Role::kTauxTVA),
    QLR_SHOWN(OpPredefinie, tiers, "tier", Role::kTiers),
    QLR_SHOWN(OpPredefinie, affaire, "affa", Role::kAffaire),
};
constexpr auto kOpPredFields = FieldsOf(kOpPredRows);
constexpr auto kOpPredRoles = RolesOf(kOpPredRows);
static_assert(kOpPredFields.size() == qlr_op_pred_field::kCount);

// No row has a mode, destination or split-lines role, which is what lets
// QLRSousOpPredDataStructure pass null for those sets.
constexpr Row kSousOpPredRows[] = {
    {CP_NAME_FIELD()},
    {CP_FIELD(SousOpPredefinie, libelle, "libl", kPString)},
    {CP_FIELD(SousOpPredefinie, debCred, "type", kEnum)},
    {CP_FIELD(SousOpPredefinie, askForMontant, "mon?", kBoolean)},
    {CP_FIELD(SousOpPredefinie, montant, "mont", kPString)},
    {CP_FIELD(SousOpPredefinie, opCategorie, "ocat", kBoolean)},
    QLR_SHOWN(SousOpPredefinie, categorie, "cate", Role::kCategorie),
    QLR_SHOWN(SousOpPredefinie, affectation, "affe", Role::kAffectation),
    {CP_FIELD(SousOpPredefinie, mois, "mois", kShort)},
    QLR_SHOWN(SousOpPredefinie, tva, "tva ", Role::kTauxTVA),
    {CP_FIELD(SousOpPredefinie, opTiers, "otie", kBoolean)},
    QLR_SHOWN(SousOpPredefinie, tiers, "tier", Role::kTiers),
    {CP_FIELD(SousOpPredefinie, opAffaire, "oaff", kBoolean)},
    QLR_SHOWN(SousOpPredefinie, affaire, "affa", Role::kAffaire),
};
constexpr auto kSousOpPredFields = FieldsOf(kSousOpPredRows);
constexpr auto kSousOpPredRoles = RolesOf(kSousOpPredRows);
static_assert(kSousOpPredFields.size() == qlr_sous_op_pred_field::kCount);

#undef QLR_SHOWN

// ---- Helpers --------------------------------------------------------------------------------------

Role RoleAt(std::span<const Role> roles, std::int16_t n) {
    // Field numbers start at 1. Zero must be refused before the index is formed, as 0 - 1
    // converted to an unsigned size would read far outside the span. A number out of range counts
    // as plain and so is left to the base class.
    if (n < 1 || static_cast<std::size_t>(n) > roles.size())
        return Role::kPlain;
    return roles[static_cast<std::size_t>(n - 1)];
}

bool IsLink(Role role) {
    // Relies on the order of the enumerators: both ends and all roles between them are links.
    return role >= Role::kCategorie && role <= Role::kDestination;
}

void MonthText(std::uint16_t month, StringPtr text) {
    GetMonthName(month, text);
}

void StatusText(std::uint8_t status, StringPtr text) {
    // Emptied first, so that a status byte with no word here gives an empty text and not what the
    // buffer held before.
    text[0] = 0;
    switch (status) {
    case operation_status::kPlanned:
        GetListString(kStatusList, kPlannedWord, text);
        break;
    case operation_status::kCommitted:
        GetListString(kStatusList, kCommittedWord, text);
        break;
    case operation_status::kReconciled:
        GetListString(kStatusList, kReconciledWord, text);
        break;
    default:
        break;
    }
}

// Compares with the word from the string list and not with a fixed text, so the accepted words
// follow the list that StatusText shows.
bool IsStatusWord(ConstStringPtr text, std::int16_t word) {
    Str255 expected;
    GetListString(kStatusList, word, expected);
    return EqualPStringsWithOptions(expected, text, false, false);
}

// Any text that is not one of the two other words is committed.
std::uint8_t ReadStatus(ConstStringPtr text) {
    if (IsStatusWord(text, kPlannedWord))
        return operation_status::kPlanned;
    if (IsStatusWord(text, kReconciledWord))
        return operation_status::kReconciled;
    return operation_status::kCommitted;
}

using IDList = QLRSplitIDList;

}  // namespace

// ---- Records of an account in memory --------------------------------------------------------------

QLRCompteRecordStructure::QLRCompteRecordStructure(QLRCompteServices* compte, CPFieldTable table,
                                                   std::span<const QLRFieldRole> roles)
    : CPDataStructure(table), mCompte(compte), mRoles(roles) {}

QLRFieldRole QLRCompteRecordStructure::RoleOf(std::int16_t n) const {
    return RoleAt(mRoles, n);
}

namespace {

// Gives a null set when there is no account or the role is no link. Callers hand that null on to
// the lookup helpers without testing it.
CPResourceSet* CompteSet(QLRCompteServices* compte, Role role) {
    if (compte == nullptr)
        return nullptr;
    switch (role) {
    case Role::kCategorie:
        return compte->GetCategories();
    case Role::kAffectation:
        return compte->GetAffectations();
    case Role::kTiers:
        return compte->GetTiers();
    case Role::kAffaire:
        return compte->GetAffaires();
    case Role::kMode:
        return compte->GetModes();
    case Role::kTauxTVA:
        return compte->GetTauxTVA();
    case Role::kTitre:
        return compte->GetTitres();
    case Role::kDestination:
        return compte->GetDestinations();
    default:
        return nullptr;
    }
}

// The record type given to FindOrCreate has to match the set chosen by CompteSet for the same
// role, as nothing else ties the two switches together. A role without a case, such as
// kDestination, is only looked up by name.
std::int16_t FindOrCreateLinked(CPDataStructure& structure, QLRCompteServices* compte, Role role,
                                ConstStringPtr name) {
    CPResourceSet* set = CompteSet(compte, role);
    switch (role) {
    case Role::kCategorie:
        return FindOrCreate<Categorie>(structure, set, name);
    case Role::kAffectation:
        return FindOrCreate<Affectation>(structure, set, name);
    case Role::kTiers:
        return FindOrCreate<UserTiers>(structure, set, name);
    case Role::kAffaire:
        return FindOrCreate<UserAffaire>(structure, set, name);
    case Role::kMode:
        return FindOrCreate<Mode>(structure, set, name);
    case Role::kTauxTVA:
        return FindOrCreate<TauxTVA>(structure, set, name);
    case Role::kTitre:
        return FindOrCreate<Titre>(structure, set, name);
    default:
        return ExistingID(set, name);
    }
}

}  // namespace

// The value's form depends on the role: plain fields come out in the type the table gives, the
// others as a Pascal string, so data must have room for one. The raw flag has no effect on those
// others.
void QLRCompteRecordStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    const Role role = RoleOf(n);
    if (role == Role::kPlain) {
        CPDataStructure::GetFieldData(record, n, data, raw);
        return;
    }
    // The offset is that of the real member even though the table declares the field as a string,
    // so the id, month or byte can be loaded from it. Loads are unaligned because nothing here
    // guarantees the record's alignment.
    const unsigned char* at = static_cast<const unsigned char*>(record) + FieldAt(n).offset;
    auto* text = static_cast<StringPtr>(data);
    if (role == Role::kMonth)
        MonthText(LoadUnaligned<std::uint16_t>(at), text);
    else if (role == Role::kStatus)
        StatusText(*at, text);
    else if (IsLink(role))
        GetLinkedName(CompteSet(mCompte, role), LoadUnaligned<std::int16_t>(at), text);
}

// Changes the caller's record in place and saves nothing; storing the operation is left to the
// caller. Setting a linked field can still reach the account's own sets, through
// FindOrCreateLinked.
void QLRCompteRecordStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    const Role role = RoleOf(n);
    if (role == Role::kPlain) {
        CPDataStructure::SetFieldData(record, n, data);
        return;
    }
    unsigned char* at = static_cast<unsigned char*>(record) + FieldAt(n).offset;
    const auto* text = static_cast<ConstStringPtr>(data);
    if (role == Role::kMonth) {
        std::uint16_t month = 0;
        // A text that ReadMonth does not accept leaves the month already in the record.
        if (ReadMonth(text, month))
            StoreUnaligned(at, month);
    } else if (role == Role::kStatus) {
        *at = ReadStatus(text);
    } else if (IsLink(role)) {
        // Stores a 16-bit id over the link, so the link follows the linked record and not the text
        // given: if that record is renamed later, the field reads with the new name.
        StoreUnaligned(at, FindOrCreateLinked(*this, mCompte, role, text));
    }
}

void QLRCompteRecordStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    const CPFieldEntry field = FieldAt(n);
    // Only codes stored in the record are handled here. A negative offset marks a field with no
    // place in it, and adding it to the record's address would read before the record.
    if (field.type != kCode || field.offset < 0) {
        CPDataStructure::GetFieldText(record, n, text, raw);
        return;
    }
    const auto code = LoadUnaligned<std::uint32_t>(static_cast<const unsigned char*>(record) + field.offset);
    text[0] = 0;
    // Code 0 means no code and gives an empty text, not four zero characters. SetFieldText does
    // the reverse, so an empty text survives a round trip.
    if (code != 0)
        CPPString::FromFourBytes(code).CopyTo(text);
}

void QLRCompteRecordStructure::SetFieldText(void* record, std::int16_t n, StringPtr text) {
    const CPFieldEntry field = FieldAt(n);
    if (field.type != kCode || field.offset < 0) {
        CPDataStructure::SetFieldText(record, n, text);
        return;
    }
    // The empty text is tested apart so that it gives exactly 0, the value GetFieldText shows as
    // empty.
    const std::uint32_t code = text[0] == 0 ? 0 : PStringToOSType(text);
    StoreUnaligned(static_cast<unsigned char*>(record) + field.offset, code);
}

QLROpDataStructure::QLROpDataStructure(QLRCompteServices* compte)
    : QLRCompteRecordStructure(compte, CPFieldTable{kOperationFields, kOperationNames}, kOperationRoles) {}

// Only the name changes: the cheque-number field is announced under the document-number field's
// name, while its data still comes from noCheque. Both fields then carry the same name, so a
// search by name cannot tell them apart.
void QLROpData207Structure::GetFieldName(std::int16_t n, StringPtr name) {
    QLROpDataStructure::GetFieldName(n == qlr_op_field::kNoCheque ? std::int16_t{qlr_op_field::kNoPiece} : n, name);
}

QLRSousOpDataStructure::QLRSousOpDataStructure(QLRCompteServices* compte)
    : QLRCompteRecordStructure(compte, CPFieldTable{kSousOperationFields, kOperationNames}, kSousOperationRoles) {}

// Uses the Operation record itself, not a split line, so the record passed to its methods must be
// a whole Operation.
QLROpCompDataStructure::QLROpCompDataStructure(QLRCompteServices* compte)
    : QLRCompteRecordStructure(compte, CPFieldTable{kRemainderFields, kOperationNames}, kRemainderRoles) {}

void QLROpCompDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    // The amount has to be caught before the parent sees it: its role is plain, so it would
    // otherwise go on to the base, which has no stored member to copy.
    if (n != qlr_op_field::kMontant) {
        QLRCompteRecordStructure::GetFieldData(record, n, data, raw);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(record);
    const double montant = LoadUnaligned<double>(bytes + offsetof(Operation, montant));
    const double montantSousOp = LoadUnaligned<double>(bytes + offsetof(Operation, montantSousOp));
    // For an operation of 100.00 whose split lines total 30.00, this gives 70.00. The total is
    // taken from montantSousOp as the record holds it; the lines are not added up here, so whoever
    // changes a line must keep that member up to date.
    StoreUnaligned(data, montant - montantSousOp);
}

// ---- Stored templates of an account ---------------------------------------------------------------

QLRTemplateRecordStructure::QLRTemplateRecordStructure(CPResourceSet* set, CPFieldTable table,
                                                       std::span<const QLRFieldRole> roles,
                                                       std::uint32_t recordSize, void (*initRecord)(void*),
                                                       const QLRTemplateLinks& links)
    : CPResourceStructure(set, table), mRoles(roles), mRecordSize(recordSize), mInitRecord(initRecord),
      mLinks(links) {}

// The tests run in this order so that FieldAt is asked only for a number within the table. A true
// result also means the set is not null, which ReadStored and the field methods rely on. Field 1,
// the name, is left to the base.
bool QLRTemplateRecordStructure::IsRecordField(std::int16_t n) {
    return GetResourceSet() != nullptr && n >= 2 && n <= GetFieldCount() && FieldAt(n).type != kUndescribed;
}

std::vector<std::uint8_t> QLRTemplateRecordStructure::ReadStored(std::int16_t id) {
    CPResourceSet* set = GetResourceSet();
    if (!set->Exists(id))
        ThrowBareCode(1);
    // The block has the current record size and is filled with defaults before the read, so a
    // record stored shorter keeps defaults in its missing tail. The size and the init function
    // must be those of the same type, since the function writes through an untyped pointer.
    std::vector<std::uint8_t> block(mRecordSize);
    mInitRecord(block.data());
    set->Get(id, block.data(), mRecordSize);
    return block;
}

namespace {

// The counterpart of CompteSet, with the sets handed over at construction in place of an account.
// kTitre has no case because no template table uses it.
CPResourceSet* TemplateSet(const QLRTemplateLinks& links, Role role) {
    switch (role) {
    case Role::kCategorie:
        return links.categories;
    case Role::kAffectation:
        return links.affectations;
    case Role::kTiers:
        return links.tiers;
    case Role::kAffaire:
        return links.affaires;
    case Role::kMode:
        return links.modes;
    case Role::kTauxTVA:
        return links.tauxTVA;
    case Role::kDestination:
        return links.destinations;
    default:
        return nullptr;
    }
}

std::int16_t IDOf(const void* record) {
    return LoadUnaligned<std::int16_t>(record);
}

}  // namespace

void QLRTemplateRecordStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    if (!IsRecordField(n)) {
        CPResourceStructure::GetFieldData(record, n, data, raw);
        return;
    }
    // Read afresh for each field, so changes made to the set between two calls are seen. The local
    // copy must live until the end, as the pointer below leads into it.
    const std::vector<std::uint8_t> stored = ReadStored(IDOf(record));
    const Role role = RoleAt(mRoles, n);
    const unsigned char* at = stored.data() + FieldAt(n).offset;
    auto* text = static_cast<StringPtr>(data);
    if (role == Role::kPlain)
        CopyFieldOut(stored.data(), stored.size(), n, data, raw);
    else if (role == Role::kMonthFilter)
        MonthFilterText(LoadUnaligned<std::uint32_t>(at), text);
    else if (role == Role::kSplitLines)
        SplitLinesText(LoadUnaligned<std::uint16_t>(at), text);
    else if (IsLink(role))
        GetLinkedName(TemplateSet(mLinks, role), LoadUnaligned<std::int16_t>(at), text);
}

// Reads the whole record, changes one member and writes it all back, so setting ten fields costs
// ten reads and ten writes. An id the set lacks throws from ReadStored before anything is changed.
void QLRTemplateRecordStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    if (!IsRecordField(n)) {
        CPResourceStructure::SetFieldData(record, n, data);
        return;
    }
    const std::int16_t id = IDOf(record);
    std::vector<std::uint8_t> stored = ReadStored(id);
    const Role role = RoleAt(mRoles, n);
    unsigned char* at = stored.data() + FieldAt(n).offset;
    const auto* text = static_cast<ConstStringPtr>(data);
    // A plain value that CopyFieldIn does not take ends the call here, and the stored record is
    // not rewritten.
    if (role == Role::kPlain && !CopyFieldIn(stored.data(), stored.size(), n, data))
        return;
    if (role == Role::kMonthFilter)
        StoreUnaligned(at, MonthFilterFromText(LoadUnaligned<std::uint32_t>(at), text));
    else if (role == Role::kSplitLines)
        StoreUnaligned(at, SetSplitLines(LoadUnaligned<std::uint16_t>(at), id, text));
    else if (IsLink(role))
        StoreUnaligned(at, ExistingID(TemplateSet(mLinks, role), text));
    // Comes last on purpose: SetSplitLines may throw while saving the list, and the template then
    // still holds its former list id. Writing the full size also brings a record stored shorter up
    // to the current layout.
    GetResourceSet()->Set(id, stored.data(), mRecordSize);
}

void QLRTemplateRecordStructure::SplitLinesText(std::uint16_t listID, StringPtr text) {
    text[0] = 0;
    IDList ids;
    CPResourceSet* lines = mLinks.sousOpsPred;
    // With no set of lines, no set of lists or no such list, the text stays empty and nothing is
    // thrown.
    if (lines == nullptr || mLinks.sousOpsLists == nullptr ||
        !mLinks.sousOpsLists->GetArray(static_cast<std::int16_t>(listID), ids))
        return;
    CPPString joined;
    bool first = true;
    for (std::uint32_t i = 1; i <= ids.GetCount(); ++i) {
        std::int16_t lineID = 0;
        ids.GetItem(i, lineID);
        // Ids of lines that no longer exist are passed over. With ids 4, 9 and 12 where 9 is gone,
        // the text is the names of 4 and 12 with one comma between them.
        if (!lines->Exists(lineID))
            continue;
        Str255 name;
        lines->GetName(lineID, name);
        if (!first)
            joined.Append(CPPString::FromCString(","));
        joined.Append(name);
        // Cleared only after a name has been added, not at each turn, so skipped ids at the start
        // leave no leading comma.
        first = false;
    }
    joined.CopyTo(text);
}

std::uint16_t QLRTemplateRecordStructure::SetSplitLines(std::uint16_t listID, std::int16_t id,
                                                        ConstStringPtr text) {
    CPResourceSet* lines = mLinks.sousOpsPred;
    CPResourceSet* lists = mLinks.sousOpsLists;
    // Without both sets the names cannot be resolved, so the list id goes back unchanged and the
    // template keeps its link.
    if (lines == nullptr || lists == nullptr)
        return listID;
    IDList ids;
    int start = 1;
    // Runs one place past the text, so that its end closes the last name as a comma would. For
    // "Loyer,Gaz", of length 9, the comma at 6 gives 5 characters from 1, and the end at 10 gives
    // 3 characters from 7. The length is tested first, so text[10] is not read.
    for (int i = 1; i <= text[0] + 1; ++i) {
        if (i <= text[0] && text[i] != ',')
            continue;
        const CPPString piece = CPPString::FromSubstring(text, start, i - start);
        // Names the set does not have are dropped without an error, and no line is created for
        // them. The ids kept follow the order of the text.
        if (lines->ExistsNamed(piece))
            ids.AddItem(lines->GetIDByName(piece));
        start = i + 1;
    }
    if (listID == 0) {
        // List 0 is no list: one is made only when there are lines to keep (an import into a new
        // record would drop them otherwise). The account's sets keep a template's list under the
        // template's own id; when a list already holds that id, a free one is taken.
        if (ids.GetCount() == 0)
            return 0;
        // A new list for template 12 gets id 12 if no list has it, otherwise the id GetUniqueID
        // gives. The caller must store the id returned here, or the new list stays without a
        // template pointing to it.
        listID = static_cast<std::uint16_t>(lists->Exists(id) ? lists->GetUniqueID() : id);
    }
    // The list is saved under the template's current name. This also runs for a list that already
    // exists: if no name was recognised, it is replaced by an empty list and the template keeps
    // its id.
    Str255 name;
    GetResourceSet()->GetName(id, name);
    if (!lists->PutArray(static_cast<std::int16_t>(listID), name, ids))
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
    return listID;
}

// The links are filled by position and all have the same pointer type, so two sets exchanged would
// compile and link fields to the wrong records. The last two are in the opposite order to the
// parameters: lines first, then lists.
QLROpAutoDataStructure::QLROpAutoDataStructure(CPResourceSet* opsAuto, CPResourceSet* sousOpsLists,
                                               CPResourceSet* sousOpsPred, CPResourceSet* categories,
                                               CPResourceSet* affectations, CPResourceSet* modes,
                                               CPResourceSet* destinations, CPResourceSet* tauxTVA,
                                               CPResourceSet* tiers, CPResourceSet* affaires)
    : QLRTemplateRecordStructure(opsAuto, CPFieldTable{kOpAutoFields, kOpAutoNames}, kOpAutoRoles,
                                 sizeof(OperationAuto), &InitDefaults<OperationAuto>,
                                 {categories, affectations, modes, destinations, tauxTVA, tiers, affaires,
                                  sousOpsPred, sousOpsLists}) {}

// Passes its links in the same positional order as QLROpAutoDataStructure, so a member added to
// QLRTemplateLinks must be placed alike in both and in the constructor below.
QLROpPredDataStructure::QLROpPredDataStructure(CPResourceSet* opsPred, CPResourceSet* sousOpsLists,
                                               CPResourceSet* sousOpsPred, CPResourceSet* categories,
                                               CPResourceSet* affectations, CPResourceSet* modes,
                                               CPResourceSet* destinations, CPResourceSet* tauxTVA,
                                               CPResourceSet* tiers, CPResourceSet* affaires)
    : QLRTemplateRecordStructure(opsPred, CPFieldTable{kOpPredFields, kOpPredNames}, kOpPredRoles,
                                 sizeof(OpPredefinie), &InitDefaults<OpPredefinie>,
                                 {categories, affectations, modes, destinations, tauxTVA, tiers, affaires,
                                  sousOpsPred, sousOpsLists}) {}

// The four nulls stand for modes, destinations, lines and lists. A row given one of those roles
// later would find no set: a link would be looked up in null, and a split-lines field would read
// empty and keep its id.
QLRSousOpPredDataStructure::QLRSousOpPredDataStructure(CPResourceSet* sousOpsPred, CPResourceSet* categories,
                                                       CPResourceSet* affectations, CPResourceSet* tauxTVA,
                                                       CPResourceSet* tiers, CPResourceSet* affaires)
    : QLRTemplateRecordStructure(sousOpsPred, CPFieldTable{kSousOpPredFields, kSousOpPredNames},
                                 kSousOpPredRoles, sizeof(SousOpPredefinie), &InitDefaults<SousOpPredefinie>,
                                 {categories, affectations, nullptr, nullptr, tauxTVA, tiers, affaires, nullptr,
                                  nullptr}) {}
