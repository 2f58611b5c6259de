// The items of the account's lists as its operations, split lines and templates name them: whether
// an item is used, and the passes that replace, merge or clear an item everywhere it is named.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/sets/CPRecordWalks.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/SelectionMask.h"

#include <cstring>
#include <memory>

// Where the items of one list are named; a null place names none.
struct QLRCompte::ListPlaces {
    // The pass decides how IsUsed and Replace go about their search. A kChequier table returns
    // from both before the operations are walked, while kNamed and kTarget tables go through that
    // walk and so need an operation field.
    enum class Pass : std::uint8_t {
        // Operations, split lines, default values, templates and bank-label rules, as named.
        kNamed,
        // Payment modes only, by their cheque book.
        kChequier,
        // Operations, payment modes with a fixed destination, automatic and predefined operations.
        kTarget,
    };
    // The getter is held as a pointer to member because the tables below are static and serve
    // whichever account they are applied to. Replace and Rename call it on their own account;
    // IsUsed does not need the list itself.
    CPResourceSet* (QLRCompte::*set)();
    Pass pass = Pass::kNamed;
    // Must be set for each pass but kChequier: both walks apply it to every operation they examine
    // without testing it for null.
    std::uint16_t Operation::*operation = nullptr;
    // Only the securities operations name a security.
    bool securitiesOnly = false;
    // Null for an item that split lines do not carry; the split walk is then skipped for all
    // operations.
    std::uint16_t SousOperation::*split = nullptr;
    // Two slots because a VAT rate can stand in two defaults, tvaDep and tvaRec. The other tables
    // fill one slot or none, and Replace passes over the null ones.
    std::uint16_t QLRCompteDefaultValues::*defaults[2] = {};
    // A null pointer here or in the three fields below makes ReplaceInTemplates return at once, so
    // a table need only fill in the templates that apply to it. IsUsed does not read these four.
    std::uint16_t OpPredefinie::*pred = nullptr;
    std::uint16_t SousOpPredefinie::*predSplit = nullptr;
    std::uint16_t OperationAuto::*automatic = nullptr;
    std::uint16_t LibelleTelematique::*libelle = nullptr;
};

namespace {
using Pass = QLRCompte::ListPlaces::Pass;
}  // namespace

// The replacement's places; the use tests look at the operations and split lines only.
static const QLRCompte::ListPlaces kCategories{
    &QLRCompte::GetCategoriesSet, Pass::kNamed, &Operation::categorie, false, &SousOperation::categorie,
    {&QLRCompteDefaultValues::categorie, nullptr}, &OpPredefinie::categorie, &SousOpPredefinie::categorie,
    &OperationAuto::categorie, &LibelleTelematique::categorie};
static const QLRCompte::ListPlaces kAffectations{
    &QLRCompte::GetAffectationsSet, Pass::kNamed, &Operation::affectation, false, &SousOperation::affectation,
    {&QLRCompteDefaultValues::affectation, nullptr}, &OpPredefinie::affectation, &SousOpPredefinie::affectation,
    &OperationAuto::affectation, &LibelleTelematique::affectation};
// Both split fields are null: neither split lines nor their templates are searched for a payment
// mode.
static const QLRCompte::ListPlaces kModes{
    &QLRCompte::GetModesSet, Pass::kNamed, &Operation::mode, false, nullptr,
    {&QLRCompteDefaultValues::mode, nullptr}, &OpPredefinie::mode, nullptr, &OperationAuto::mode,
    &LibelleTelematique::mode};
// The remaining fields keep their null defaults, so replacing a security changes operations and
// nothing else, and of those only the ones with isATitre set.
static const QLRCompte::ListPlaces kTitres{&QLRCompte::GetTitresSet, Pass::kNamed, &Operation::titre, true};
// No operation field is given, which is allowed only because kChequier never reaches the walk over
// the operations.
static const QLRCompte::ListPlaces kChequiers{&QLRCompte::GetChequiersSet, Pass::kChequier};
// Only the operations' field is given here. The fields in the modes and in the automatic and
// predefined operations are written out in the kTarget branches of IsUsed and Replace, so a new
// place for destinations has to be added in both.
static const QLRCompte::ListPlaces kTargets{&QLRCompte::GetTargetsSet, Pass::kTarget, &Operation::virementId};
// The one table that fills both default slots.
static const QLRCompte::ListPlaces kTauxTVA{
    &QLRCompte::GetTauxTVASet, Pass::kNamed, &Operation::tva, false, &SousOperation::tva,
    {&QLRCompteDefaultValues::tvaDep, &QLRCompteDefaultValues::tvaRec}, &OpPredefinie::tva, &SousOpPredefinie::tva,
    &OperationAuto::tva, &LibelleTelematique::tva};
static const QLRCompte::ListPlaces kTiers{
    &QLRCompte::GetTiersSet, Pass::kNamed, &Operation::tiers, false, &SousOperation::tiers, {},
    &OpPredefinie::tiers, &SousOpPredefinie::tiers, &OperationAuto::tiers, &LibelleTelematique::tiers};
static const QLRCompte::ListPlaces kAffaires{
    &QLRCompte::GetAffairesSet, Pass::kNamed, &Operation::affaire, false, &SousOperation::affaire, {},
    &OpPredefinie::affaire, &SousOpPredefinie::affaire, &OperationAuto::affaire, &LibelleTelematique::affaire};

// Stops at the first record that names the item. For a kNamed table, false means only that no
// operation or split line names it: default values, templates and bank-label rules may still do
// so, although Replace would rewrite them.
bool QLRCompte::IsUsed(const ListPlaces& places, std::int16_t id, StringPtr compteName) {
    // The name is filled in before the search, so a caller that passes a buffer gets it whatever
    // the result. Null means that the name is not wanted.
    if (compteName != nullptr)
        static_cast<QLRCompteServices&>(*this).GetName(compteName);
    // Lists use signed ids and records unsigned ones. The cast makes the two comparable by keeping
    // the bits: id -1 is looked for as 65535.
    const auto value = static_cast<std::uint16_t>(id);
    // A mode counts only when askForChequier is 0. A book number held by a mode with the flag set
    // does not make the book used.
    if (places.pass == Pass::kChequier)
        return AnyRecord<Mode>(GetModesSet(),
                               [&](const Mode& mode) { return mode.askForChequier == 0 && mode.chequierID == value; });
    if (places.pass == Pass::kTarget) {
        // Modes, automatic operations and predefined operations are tried first. When none of them
        // names the destination, control goes on to the walk over the operations, so all four must
        // miss before the result is false.
        if (AnyRecord<Mode>(GetModesSet(), [&](const Mode& mode) {
                return mode.askForVirement == 0 && mode.virementID == value;
            }))
            return true;
        if (AnyRecord<OperationAuto>(GetOpAutosSet(), [&](const OperationAuto& op) { return op.virement == value; }))
            return true;
        if (AnyRecord<OpPredefinie>(GetOpPredsSet(), [&](const OpPredefinie& op) { return op.virement == value; }))
            return true;
    }

    Operation operation;
    std::uint32_t position = 0;
    for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
        // The field of an operation that is not on securities is not compared, even if it happens
        // to hold the same number.
        if (places.securitiesOnly && operation.isATitre == 0)
            continue;
        if (operation.*places.operation == value)
            return true;
        // Split lines are walked only for a table that has a field for them and an operation that
        // has at least one.
        if (places.split == nullptr || operation.sousOpsNbr < 1)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = FirstSousOperation(operation, split, splitPosition); found;
             found = NextSousOperation(operation, split, splitPosition)) {
            if (split.*places.split == value)
                return true;
        }
    }
    return false;
}

// Gives newID to each record whose field holds oldID. The callback returns true only for a record
// it has changed, which is how RewriteRecords learns that there is something to write back.
template <typename Record>
void QLRCompte::ReplaceInTemplates(CPResourceSet* set, std::uint16_t Record::*field, std::uint16_t oldID,
                                   std::uint16_t newID, std::uint16_t Record::*alsoCleared) {
    // The callers pass the table's pointers untested; null means that this kind of template cannot
    // name the item.
    if (field == nullptr)
        return;
    RewriteRecords<Record>(set, [&](Record& record) {
        if (record.*field != oldID)
            return false;
        record.*field = newID;
        // The second field is reset only in records whose first field has just been replaced; the
        // others keep theirs.
        if (alsoCleared != nullptr)
            record.*alsoCleared = 0;
        return true;
    });
}

// Moves every reference from oldID to newID and leaves the list itself alone. A newID of 0 removes
// the references, which is how the Clear methods work. newID is not looked up in the list, so the
// caller answers for it.
void QLRCompte::Replace(const ListPlaces& places, std::int16_t oldID, std::int16_t newID) {
    CPResourceSet* set = (this->*places.set)();
    // The old item must still be in its list, otherwise nothing is rewritten. Callers that also
    // remove the item therefore have to call this first.
    if (set == nullptr || !set->Exists(oldID))
        return;
    const auto from = static_cast<std::uint16_t>(oldID);
    const auto to = static_cast<std::uint16_t>(newID);
    if (places.pass == Pass::kChequier) {
        // A book is named by modes only. Unlike the test in IsUsed, this rewrites the number
        // whatever askForChequier says.
        ReplaceInTemplates<Mode>(GetModesSet(), &Mode::chequierID, from, to);
        // Going on from here would apply the null operation field of kChequiers.
        return;
    }

    Operation operation;
    std::uint32_t position = 0;
    // Operations are changed in the course of the walk: the record is read into the local copy,
    // altered there and written back at the position the walk has reached.
    for (bool more = FirstOperation(operation, position); more; more = NextOperation(operation, position)) {
        // The securities test covers the operation's own field only, and unlike in IsUsed it does
        // not skip the rest of the round. The split walk below depends on places.split alone.
        if (!places.securitiesOnly || operation.isATitre != 0) {
            if (operation.*places.operation == from) {
                operation.*places.operation = to;
                ChangeOperation(position, operation);
            }
        }
        if (places.split == nullptr || operation.sousOpsNbr < 1)
            continue;
        SousOperation split;
        std::uint32_t splitPosition = 0;
        for (bool found = FirstSousOperation(operation, split, splitPosition); found;
             found = NextSousOperation(operation, split, splitPosition)) {
            if (split.*places.split != from)
                continue;
            split.*places.split = to;
            // A split line is addressed by two positions, that of its operation and its own within
            // that operation.
            ChangeSousOperation(position, split, splitPosition);
        }
    }

    if (places.pass == Pass::kTarget) {
        RewriteRecords<Mode>(GetModesSet(), [&](Mode& mode) {
            // A mode that asks for its destination each time is left as it is, in line with
            // IsUsed, which does not count it either.
            if (mode.askForVirement != 0 || mode.virementID != from)
                return false;
            mode.virementID = to;
            return true;
        });
        // An automatic operation that changes destination also loses its virementDestID, also when
        // the new destination is 0.
        ReplaceInTemplates<OperationAuto>(GetOpAutosSet(), &OperationAuto::virement, from, to,
                                          &OperationAuto::virementDestID);
        ReplaceInTemplates<OpPredefinie>(GetOpPredsSet(), &OpPredefinie::virement, from, to);
        // Destinations have no default values and no fields in the template part of their table,
        // so nothing below applies to them.
        return;
    }

    // Each default that names the item is written at once.
    for (std::uint16_t QLRCompteDefaultValues::*field : places.defaults) {
        if (field == nullptr)
            continue;
        // The values are read again for each slot, so the second write includes the first. With
        // tvaDep and tvaRec both 5 and a change to 7, the first round stores tvaDep as 7, and the
        // second reads that back and stores tvaRec as 7 beside it.
        QLRCompteDefaultValues values;
        GetDefaultValues(values);
        if (values.*field != from)
            continue;
        values.*field = to;
        SetDefaultValues(values);
    }
    // Each call takes its field from the table, and a null one does nothing; for kTitres all four
    // calls return at once.
    ReplaceInTemplates<OpPredefinie>(GetOpPredsSet(), places.pred, from, to);
    ReplaceInTemplates<SousOpPredefinie>(GetSsOpPredsSet(), places.predSplit, from, to);
    ReplaceInTemplates<OperationAuto>(GetOpAutosSet(), places.automatic, from, to);
    ReplaceInTemplates<LibelleTelematique>(GetLibellesSet(), places.libelle, from, to);
}

// Gives the item a new name, or merges it into the item that already bears that name. Renaming
// item 4 to the name of item 9 turns each 4 into 9 in the places of the table and removes item 4;
// item 9 keeps its id, name and record.
void QLRCompte::Rename(const ListPlaces& places, std::int16_t id, ConstStringPtr newName) {
    CPResourceSet* set = (this->*places.set)();
    if (set == nullptr || !set->Exists(id))
        return;
    if (!set->ExistsNamed(newName)) {
        Str255 name;
        // The name is a Pascal string, with its length in the first byte, hence the one extra
        // byte. The longest, 255 characters, takes 256 bytes and exactly fills a Str255.
        std::memcpy(name, newName, static_cast<std::size_t>(newName[0]) + 1);
        set->SetName(id, name);
        return;
    }
    const std::int16_t bearer = set->GetIDByName(newName);
    // The item already bears this name. Without this return it would be merged into itself and
    // then removed from the list.
    if (bearer == id)
        return;
    // The references must move before the item is removed, because Replace does nothing for an id
    // that its list no longer holds.
    Replace(places, id, bearer);
    set->Remove(id);
}

// This and the tests that follow differ only in the table they hand to IsUsed, so a change in what
// counts as used belongs in a table or in IsUsed.
bool QLRCompte::IsCategorieUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kCategories, id, compteName);
}

bool QLRCompte::IsAffectationUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kAffectations, id, compteName);
}

bool QLRCompte::IsModeUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kModes, id, compteName);
}

bool QLRCompte::IsTitreUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kTitres, id, compteName);
}

bool QLRCompte::IsChequierUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kChequiers, id, compteName);
}

// Also consulted by MergeDuplicateTargets before it removes a destination.
bool QLRCompte::IsTargetUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kTargets, id, compteName);
}

bool QLRCompte::IsTauxTVAUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kTauxTVA, id, compteName);
}

bool QLRCompte::IsTiersUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kTiers, id, compteName);
}

bool QLRCompte::IsAffaireUsed(std::int16_t id, StringPtr compteName) {
    return IsUsed(kAffaires, id, compteName);
}

// The Replace methods leave the old item in its list; removing it is up to the caller.
void QLRCompte::ReplaceCategorie(std::int16_t oldID, std::int16_t newID) {
    Replace(kCategories, oldID, newID);
}

void QLRCompte::ReplaceAffectation(std::int16_t oldID, std::int16_t newID) {
    Replace(kAffectations, oldID, newID);
}

void QLRCompte::ReplaceMode(std::int16_t oldID, std::int16_t newID) {
    Replace(kModes, oldID, newID);
}

void QLRCompte::ReplaceTitre(std::int16_t oldID, std::int16_t newID) {
    Replace(kTitres, oldID, newID);
}

void QLRCompte::ReplaceChequier(std::int16_t oldID, std::int16_t newID) {
    Replace(kChequiers, oldID, newID);
}

void QLRCompte::ReplaceTarget(std::int16_t oldID, std::int16_t newID) {
    Replace(kTargets, oldID, newID);
}

void QLRCompte::ReplaceTauxTVA(std::int16_t oldID, std::int16_t newID) {
    Replace(kTauxTVA, oldID, newID);
}

void QLRCompte::ReplaceTiers(std::int16_t oldID, std::int16_t newID) {
    Replace(kTiers, oldID, newID);
}

void QLRCompte::ReplaceAffaire(std::int16_t oldID, std::int16_t newID) {
    Replace(kAffaires, oldID, newID);
}

// The Rename methods may end in a merge, after which the id passed in no longer exists. A caller
// that holds on to it has to look the item up again by name.
void QLRCompte::RenameCategorie(std::int16_t id, ConstStringPtr newName) {
    Rename(kCategories, id, newName);
}

void QLRCompte::RenameAffectation(std::int16_t id, ConstStringPtr newName) {
    Rename(kAffectations, id, newName);
}

void QLRCompte::RenameMode(std::int16_t id, ConstStringPtr newName) {
    Rename(kModes, id, newName);
}

void QLRCompte::RenameTitre(std::int16_t id, ConstStringPtr newName) {
    Rename(kTitres, id, newName);
}

void QLRCompte::RenameChequier(std::int16_t id, ConstStringPtr newName) {
    Rename(kChequiers, id, newName);
}

void QLRCompte::RenameTarget(std::int16_t id, ConstStringPtr newName) {
    Rename(kTargets, id, newName);
}

void QLRCompte::RenameTauxTVA(std::int16_t id, ConstStringPtr newName) {
    Rename(kTauxTVA, id, newName);
}

void QLRCompte::RenameTiers(std::int16_t id, ConstStringPtr newName) {
    Rename(kTiers, id, newName);
}

void QLRCompte::RenameAffaire(std::int16_t id, ConstStringPtr newName) {
    Rename(kAffaires, id, newName);
}

// Replacing by 0 leaves the records naming no item. The item itself stays in its list, and as with
// Replace it must still be there when this is called.
void QLRCompte::ClearCategorie(std::int16_t id) {
    ReplaceCategorie(id, 0);
}

void QLRCompte::ClearAffectation(std::int16_t id) {
    ReplaceAffectation(id, 0);
}

void QLRCompte::ClearMode(std::int16_t id) {
    ReplaceMode(id, 0);
}

void QLRCompte::ClearTitre(std::int16_t id) {
    ReplaceTitre(id, 0);
}

void QLRCompte::ClearChequier(std::int16_t id) {
    ReplaceChequier(id, 0);
}

// Besides the destination itself, this resets virementDestID in the automatic operations
// concerned.
void QLRCompte::ClearTarget(std::int16_t id) {
    ReplaceTarget(id, 0);
}

void QLRCompte::ClearTauxTVA(std::int16_t id) {
    ReplaceTauxTVA(id, 0);
}

void QLRCompte::ClearTiers(std::int16_t id) {
    ReplaceTiers(id, 0);
}

void QLRCompte::ClearAffaire(std::int16_t id) {
    ReplaceAffaire(id, 0);
}

// ---- Copies into another account ----------------------------------------------------------------

namespace {

// The other set's item named as this item (its record overwritten by this one's with `update`),
// else (create) this item's record there under a new id.
template <typename Record>
std::int16_t CopyItemTo(CPResourceSet* from, CPResourceSet* to, std::int16_t id, bool create,
                        void (*clearForCopy)(Record&) = nullptr, bool update = false) {
    // Returns 0 when there is nothing to copy: a list is null, the id is 0 or the source does not
    // hold it. Callers can take 0 as "no such item" because it is never looked up.
    if (from == nullptr || to == nullptr || id == 0 || !from->Exists(id))
        return 0;
    Str255 name;
    from->GetName(id, name);
    Record record;
    from->Get(id, &record, sizeof record);
    // Items are matched by name since each list hands out its own ids; the same category may be 12
    // in one list and 31 in the other.
    if (to->ExistsNamed(name)) {
        const std::int16_t found = to->GetIDByName(name);
        // The record is written over as it was read, since clearForCopy has not run at this point.
        // The callers that pass a clearForCopy, those for payment modes, leave update false, so an
        // existing mode is returned unchanged.
        if (update)
            to->Set(found, &record, sizeof record);
        return found;
    }
    if (!create)
        return 0;
    // Clears only the local copy that is about to be added; the source item keeps its values.
    if (clearForCopy != nullptr)
        clearForCopy(record);
    // The id comes from the receiving list, so the caller must use the returned id there and not
    // the one it passed in.
    const std::int16_t newID = to->GetUniqueID();
    to->Add(newID, name, &record, sizeof record);
    return newID;
}

// The group's item into the account: an item named `targetName` takes the group item's name,
// else the item of the group item's name is found, else (create) the group's record is added.
template <typename Record>
std::int16_t ImportItem(CPResourceSet* group, CPResourceSet* own, std::int16_t groupID, ConstStringPtr targetName,
                        bool create, bool update, void (*clearForCopy)(Record&) = nullptr) {
    if (group == nullptr || own == nullptr || groupID == 0 || !group->Exists(groupID))
        return 0;
    // Without a usable target name, be it null, empty or unknown to the account, the item is
    // matched by the group's own name instead.
    if (targetName == nullptr || targetName[0] == 0 || !own->ExistsNamed(targetName))
        return CopyItemTo<Record>(group, own, groupID, create, clearForCopy, update);
    Str255 name;
    group->GetName(groupID, name);
    const std::int16_t target = own->GetIDByName(targetName);
    // Only the name changes. The account's item keeps its id, so the operations and templates that
    // name it need no rewriting.
    own->SetName(target, name);
    // Without update, the item takes the group's name but keeps its own record.
    if (update) {
        Record record;
        group->Get(groupID, &record, sizeof record);
        own->Set(target, &record, sizeof record);
    }
    return target;
}

// What binds a payment mode to its account: its cheque book, its destination and its card.
void ClearAccountBound(Mode& mode) {
    // The two ids count only in the lists of the account they come from; elsewhere the same number
    // could be another book or destination, or none at all.
    mode.chequierID = 0;
    mode.virementID = 0;
    mode.noCarte[0] = 0;
    mode.expirationCarte = 0;
    mode.titulaireCarte[0] = 0;
}

}  // namespace

// The Copy methods change only the other account. They return the item's id there, or 0 when it
// has no item of that name and create is false. An item found by name is left as it is.
std::int16_t QLRCompte::CopyCategorieToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<Categorie>(GetCategoriesSet(), other.GetCategoriesSet(), id, create);
}

std::int16_t QLRCompte::CopyAffectationToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<Affectation>(GetAffectationsSet(), other.GetAffectationsSet(), id, create);
}

// A mode added to the other account arrives without its cheque book, destination and card; one
// already there under the same name keeps its own.
std::int16_t QLRCompte::CopyModeToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<Mode>(GetModesSet(), other.GetModesSet(), id, create, &ClearAccountBound);
}

std::int16_t QLRCompte::CopyTauxTVAToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<TauxTVA>(GetTauxTVASet(), other.GetTauxTVASet(), id, create);
}

std::int16_t QLRCompte::CopyTiersToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<UserTiers>(GetTiersSet(), other.GetTiersSet(), id, create);
}

std::int16_t QLRCompte::CopyAffaireToCompte(std::int16_t id, QLRCompte& other, bool create) {
    return CopyItemTo<UserAffaire>(GetAffairesSet(), other.GetAffairesSet(), id, create);
}

// ---- The group's lists --------------------------------------------------------------------------

std::int16_t QLRCompte::ImportCategorieFromGroup(QLRUserPreferences& group, std::int16_t groupID,
                                                 ConstStringPtr targetName, bool create, bool update) {
    return ImportItem<Categorie>(group.GetCategoriesSet(), GetCategoriesSet(), groupID, targetName, create, update);
}

std::int16_t QLRCompte::ImportAffectationFromGroup(QLRUserPreferences& group, std::int16_t groupID,
                                                   ConstStringPtr targetName, bool create, bool update) {
    return ImportItem<Affectation>(group.GetAffectationsSet(), GetAffectationsSet(), groupID, targetName, create,
                                   update);
}

std::int16_t QLRCompte::ImportModeFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                            bool create) {
    // update is fixed at false, so a mode the account already has may take the group's name but
    // keeps its own record, with its book, destination and card.
    return ImportItem<Mode>(group.GetModesSet(), GetModesSet(), groupID, targetName, create, false,
                            &ClearAccountBound);
}

std::int16_t QLRCompte::ImportTauxTVAFromGroup(QLRUserPreferences& group, std::int16_t groupID,
                                               ConstStringPtr targetName, bool create, bool update) {
    return ImportItem<TauxTVA>(group.GetTauxTVASet(), GetTauxTVASet(), groupID, targetName, create, update);
}

std::int16_t QLRCompte::ImportTiersFromGroup(QLRUserPreferences& group, std::int16_t groupID, ConstStringPtr targetName,
                                             bool create, bool update) {
    return ImportItem<UserTiers>(group.GetTiersSet(), GetTiersSet(), groupID, targetName, create, update);
}

std::int16_t QLRCompte::ImportAffaireFromGroup(QLRUserPreferences& group, std::int16_t groupID,
                                               ConstStringPtr targetName, bool create, bool update) {
    return ImportItem<UserAffaire>(group.GetAffairesSet(), GetAffairesSet(), groupID, targetName, create, update);
}

// The Export methods go the other way, from account to group. They take no target name, so a group
// item is found only by the account item's current name; update then overwrites its record.
std::int16_t QLRCompte::ExportCategorieToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update) {
    return CopyItemTo<Categorie>(GetCategoriesSet(), group.GetCategoriesSet(), id, create, nullptr, update);
}

std::int16_t QLRCompte::ExportAffectationToGroup(QLRUserPreferences& group, std::int16_t id, bool create,
                                                 bool update) {
    return CopyItemTo<Affectation>(GetAffectationsSet(), group.GetAffectationsSet(), id, create, nullptr, update);
}

// Has no update parameter: a group mode of the same name is returned as it stands, and a new one
// is added without its account-bound fields.
std::int16_t QLRCompte::ExportModeToGroup(QLRUserPreferences& group, std::int16_t id, bool create) {
    return CopyItemTo<Mode>(GetModesSet(), group.GetModesSet(), id, create, &ClearAccountBound);
}

std::int16_t QLRCompte::ExportTauxTVAToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update) {
    return CopyItemTo<TauxTVA>(GetTauxTVASet(), group.GetTauxTVASet(), id, create, nullptr, update);
}

std::int16_t QLRCompte::ExportTiersToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update) {
    return CopyItemTo<UserTiers>(GetTiersSet(), group.GetTiersSet(), id, create, nullptr, update);
}

std::int16_t QLRCompte::ExportAffaireToGroup(QLRUserPreferences& group, std::int16_t id, bool create, bool update) {
    return CopyItemTo<UserAffaire>(GetAffairesSet(), group.GetAffairesSet(), id, create, nullptr, update);
}

// ---- Duplicate destinations -----------------------------------------------------------------------

void QLRCompte::MergeDuplicateTargets() {
    // Destinations are duplicates when they resolve to the same file, whatever their names. The
    // one at the lowest position is kept, and references to the later ones are moved to it.
    CPResourceSet* targets = GetTargetsSet();
    if (targets == nullptr)
        return;
    // The file of the destination at a position; false when it cannot be found.
    const auto resolve = [&](std::int32_t position, std::int16_t& id, CPFileSpec& file) {
        // Positions count from 1, as the loops below do.
        id = targets->GetIDAt(position, true);
        CompteTarget target;
        targets->Get(id, &target, sizeof target);
        Str255 name;
        targets->GetName(id, name);
        return ResolveTarget(target, name, file, true);
    };
    // The count is asked for on every round because the inner loop shortens the list.
    for (std::int32_t first = 1; first <= targets->CountResources(); ++first) {
        std::int16_t kept = 0;
        CPFileSpec file;
        // A destination whose file cannot be found is neither kept for comparison nor merged, so
        // it stays in the list.
        if (!resolve(first, kept, file))
            continue;
        std::int32_t later = first + 1;
        while (later <= targets->CountResources()) {
            std::int16_t duplicate = 0;
            CPFileSpec other;
            if (!resolve(later, duplicate, other) || !EqualFileSpecs(file, other)) {
                ++later;
                continue;
            }
            // This comes before the test below, which would otherwise find the references that are
            // about to move.
            ReplaceTarget(duplicate, kept);
            Str255 compteName;
            // A destination still in use stays, and the walk steps past it. After a removal, later
            // does not advance, because the next entry moves up into its place. With files A, B,
            // A, A, the third is merged and removed, the old fourth is then tested at position 3,
            // and the walk ends with A, B.
            if (IsTargetUsed(duplicate, compteName))
                ++later;
            else
                targets->RemoveResource(duplicate, later);
        }
    }
}

// ---- Imports from another account -------------------------------------------------------------

namespace {

// The records of `from` whose ids `to` lacks, under their own ids and names, each first adjusted
// and, once added, released.
template <typename Record, typename Adjust, typename Release>
void CopyNewRecords(CPResourceSet* from, CPResourceSet* to, Adjust adjust, Release release) {
    if (from == nullptr || to == nullptr)
        return;
    for (std::int32_t position = 1; position <= from->CountResources(); ++position) {
        const std::int16_t id = from->GetIDAt(position, true);
        // An id already present keeps its own record, even if the names differ. Records that are
        // copied keep their ids, so ids held in other copied records still lead to the same items.
        if (to->Exists(id))
            continue;
        Record record;
        from->Get(id, &record, sizeof record);
        adjust(record);
        Str255 name;
        from->GetName(id, name);
        try {
            // The record is released whether or not the add succeeds; on failure the exception
            // then goes on to the caller, and the records added before it remain.
            to->Add(id, name, &record, sizeof record);
        } catch (...) {
            release(record);
            throw;
        }
        release(record);
    }
}

template <typename Record, typename Adjust>
void CopyNewRecords(CPResourceSet* from, CPResourceSet* to, Adjust adjust) {
    // For records that hold nothing to be released after the add.
    CopyNewRecords<Record>(from, to, adjust, [](Record&) {});
}

template <typename Record>
void CopyNewRecords(CPResourceSet* from, CPResourceSet* to) {
    CopyNewRecords<Record>(from, to, [](Record&) {});
}

void CopyWhole(CPResourceSet* from, CPResourceSet* to) {
    // Unlike CopyNewRecords, this adjusts no records and tests no ids itself.
    if (from != nullptr && to != nullptr)
        from->CopyAllTo(*to, true);
}

}  // namespace

void QLRCompte::ImportListsFromCompte(QLRCompte& other, const QLRCompteImportListesInfos& options) {
    // Done whatever the options say, before any list is copied.
    SetTitres(other.HasTitres(), true);
    if (options.banque != 0) {
        QLRCompteBanqueInfos banque;
        other.GetBanqueInfos(banque);
        SetBanqueInfos(banque);
        QLRUserAddress address;
        other.GetAddress(address);
        SetAddress(address);
        QLRComptePointagePrefs pointage;
        // These preferences are set only when the other account reports having them; otherwise
        // this account keeps its own.
        if (other.GetInternetPrefs(pointage))
            SetInternetPrefs(pointage);
        QLRCompteInternetPrefs internet;
        other.GetInternetStatementPrefs(internet);
        SetInternetStatementPrefs(internet);
    }
    if (options.categories != 0)
        CopyNewRecords<Categorie>(other.GetCategoriesSet(), GetCategoriesSet());
    if (options.affectations != 0)
        CopyNewRecords<Affectation>(other.GetAffectationsSet(), GetAffectationsSet());
    if (options.chequiers != 0)
        CopyNewRecords<Chequier>(other.GetChequiersSet(), GetChequiersSet());
    if (options.modes != 0)
        CopyNewRecords<Mode>(other.GetModesSet(), GetModesSet(), [&](Mode& mode) {
            // A mode whose cheque book is not imported along with it would carry a number from the
            // other account's list.
            if (options.chequiers == 0)
                mode.chequierID = 0;
        });
    // The lists that stay behind would name the other account's records.
    const auto clearLists = [&](auto& record) {
        // Written for any record with both a categorie and an affectation field, so one function
        // serves split templates, automatic and predefined operations and label rules.
        if (options.categories == 0)
            record.categorie = 0;
        if (options.affectations == 0)
            record.affectation = 0;
    };
    // Kept apart from clearLists because split templates go through that one alone; records passed
    // here must also have a mode field.
    const auto clearListsAndMode = [&](auto& record) {
        clearLists(record);
        if (options.modes == 0)
            record.mode = 0;
    };
    if (options.sousOps != 0)
        CopyNewRecords<SousOpPredefinie>(other.GetSsOpPredsSet(), GetSsOpPredsSet(), clearLists);
    if (options.opAutos != 0) {
        CopyNewRecords<OperationAuto>(other.GetOpAutosSet(), GetOpAutosSet(), clearListsAndMode);
        // The split lines of the automatic operations are taken only when both options are set, as
        // are those of the predefined operations below.
        if (options.sousOps != 0)
            CopyWhole(other.GetAutosSsOpsSet(), GetAutosSsOpsSet());
    }
    if (options.opPreds != 0) {
        CopyNewRecords<OpPredefinie>(other.GetOpPredsSet(), GetOpPredsSet(), clearListsAndMode);
        if (options.sousOps != 0)
            CopyWhole(other.GetPredSsOpsSet(), GetPredSsOpsSet());
    }
    if (options.libelles != 0)
        CopyNewRecords<LibelleTelematique>(other.GetLibellesSet(), GetLibellesSet(), clearListsAndMode);
    // Called without a test because it checks the selections and filters options itself.
    ImportMaskLists(other, options);
    if (options.reports != 0) {
        MontantSet report;
        other.GetReport(report);
        SetReport(report);
    }
}

bool QLRCompte::ImportListsFromCompteFile(const QLRCompteImportListesInfos& options) {
    QLRContainerServices* container = GetContainer();
    if (container == nullptr)
        return false;
    // An account that is already open is read through its open document and stays open afterwards.
    if (QLRContainerCompte* open = container->FindOpenCompte(options.file)) {
        ImportListsFromCompte(*open->GetCompteDocument(), options);
        return true;
    }
    QLRContainerCompte* opened = nullptr;
    // Both a failed open and a null result count as failure, and nothing has been imported by
    // then.
    if (!container->OpenCompte(options.file, opened, false) || opened == nullptr)
        return false;
    // The account opened here is owned from this line on and is deleted when the method is left,
    // also if the import throws.
    const std::unique_ptr<QLRContainerCompte> closing(opened);
    ImportListsFromCompte(*opened->GetCompteDocument(), options);
    return true;
}

void QLRCompte::ImportMaskLists(QLRCompte& other, const QLRCompteImportListesInfos& options) {
    if (options.selections != 0)
        ImportMasks(other.GetSelectionsSet(), GetSelectionsSet(), options);
    if (options.filters == 0)
        return;
    // Filters come before the sheets and the tree, since the loop below moves only filters that
    // exist in this account.
    ImportMasks(other.GetFiltersSet(), GetFiltersSet(), options);
    CPResourceSet* otherSheets = other.GetFiltersSetsSet();
    CPResourceSet* sheets = GetFiltersSetsSet();
    if (otherSheets == nullptr || sheets == nullptr || GetFiltersSet() == nullptr)
        return;
    // The sheets must be here before any filter can be moved under them.
    otherSheets->CopyAllTo(*sheets, true);
    // The tree: each filter under the sheet that holds it there.
    CPResourceSet* filters = other.GetFiltersSet();
    for (std::int32_t position = 1; position <= filters->CountResources(); ++position) {
        const std::int16_t filter = filters->GetIDAt(position, true);
        std::int16_t sheet = 0;
        // A filter is moved only if it has a sheet in the other account and both the sheet and the
        // filter exist here under the same ids; otherwise its place is left alone.
        if (otherSheets->GetSubItemParent(filter, &sheet) && sheet != 0 && sheets->Exists(sheet) &&
            GetFiltersSet()->Exists(filter))
            sheets->MoveSubItem(filter, sheet);
    }
}

void QLRCompte::ImportMasks(CPResourceSet* from, CPResourceSet* to, const QLRCompteImportListesInfos& options) {
    // The lists that stay behind name the other account's records.
    const auto dropped = [](Handle list) {
        // This clears only the function's own copy of the handle. The caller must store the
        // returned null in the mask, or the mask would keep a disposed handle that Dispose would
        // meet again.
        DisposeHandleAndClear(list);
        return Handle{nullptr};
    };
    // Each mask read from the other account is a local copy with handles of its own. Lists that
    // are not imported are dropped before the add, and Dispose releases the rest after it, also
    // when the add throws.
    CopyNewRecords<QLRSelectionMask>(
        from, to,
        [&](QLRSelectionMask& mask) {
            if (options.categories == 0)
                mask.categories = dropped(mask.categories);
            if (options.affectations == 0)
                mask.affectations = dropped(mask.affectations);
            if (options.modes == 0)
                mask.modes = dropped(mask.modes);
        },
        &QLRSelectionMask::Dispose);
}
