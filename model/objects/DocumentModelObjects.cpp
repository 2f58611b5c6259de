/*
 * Gives scripts access to operations, their split lines and invoices as model objects. Each object
 * holds a service pointer and an id or position, not the record: a method fetches the record into
 * a local, reads or changes it, and passes changes back to the service. Each object is also its
 * own data structure, which it hands to its model base, so field properties are worked out on the
 * fetched record. An operation counts, finds and creates its split lines; an invoice counts its
 * lines.
 */
#include "model/objects/DocumentModelObjects.h"

#include "model/context/QLRCompteServices.h"
#include "model/context/QLRUserServices.h"
#include "model/records/Facture.h"
#include "model/records/OperationRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// A label array's text, kept within the array even when its length byte says more.
template <std::size_t N>
StringPtr CopyLabel(StringPtr name, const unsigned char (&label)[N]) {
    // For a 32-byte label whose length byte says 40, 31 characters are copied and the result's
    // length byte is 31. The caller's buffer must have room for N bytes.
    const std::size_t length = std::min<std::size_t>(label[0], N - 1);
    name[0] = static_cast<unsigned char>(length);
    std::memcpy(name + 1, label + 1, length);
    return name;
}

// The 1-based place of the first item that `matches` (the item and the walk's position), walking
// with `first` then `next`.
template <typename Item, typename First, typename Next, typename Matches>
bool FindPlace(Item& item, First first, Next next, Matches matches, std::int32_t& index) {
    // `position` belongs to the service and is handed back to `next` unchanged, while `place`
    // counts the items visited. They may differ: an item at position 40 that is visited third has
    // place 3. When nothing matches, `index` keeps its old value.
    std::int32_t position = 0;
    std::int32_t place = 1;
    for (bool found = first(item, position); found; found = next(item, position), ++place) {
        if (matches(item, position)) {
            index = place;
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Operations ------------------------------------------------------------------------------

QLROperationModelObject::QLROperationModelObject(CPModelObject* parent, QLRCompteServices* compte,
                                                 std::uint32_t operationID)
    : QLROpDataStructure(compte),
      CPDataStructureModelObject(parent, kClass, this),
      mCompte(compte),
      mOperationID(operationID) {}

// Fetched at each call, so a label changed since the object was made shows at once.
StringPtr QLROperationModelObject::GetName(StringPtr name) {
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    return CopyLabel(name, operation.libelle);
}

// The same number that GetIndex looks for as a position, passed on as signed 32 bits.
bool QLROperationModelObject::GetID(std::int32_t& id) {
    id = static_cast<std::int32_t>(mOperationID);
    return true;
}

// Walks from the first operation until the position matches, so the cost grows with the
// operation's place. False means that the walk ended without meeting it.
bool QLROperationModelObject::GetIndex(std::int32_t& index) {
    // An operation is known by its position (the data id may repeat), which the walk gives.
    Operation operation;
    return FindPlace(
        operation, [&](Operation& op, std::int32_t& at) { return mCompte->FirstOperation(op, at); },
        [&](Operation& op, std::int32_t& at) { return mCompte->NextOperation(op, at); },
        [&](const Operation&, std::int32_t at) { return static_cast<std::uint32_t>(at) == mOperationID; }, index);
}

bool QLROperationModelObject::CountElements(OSType elementClass, std::int32_t& count) {
    if (elementClass != QLRSousOpModelObject::kClass)
        return CPDataStructureModelObject::CountElements(elementClass, count);
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    // Taken from the count kept in the operation, without walking the split lines.
    count = operation.sousOpsNbr;
    return true;
}

bool QLROperationModelObject::GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element) {
    if (elementClass != QLRSousOpModelObject::kClass)
        return CPDataStructureModelObject::GetElement(elementClass, index, element);
    // Places start at 1. Without this test, 0 or a negative index would skip the loop below and
    // return the first split line.
    if (index < 1)
        return false;
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    std::uint32_t splitID = 0;
    std::int32_t position = 0;
    // The first call already gives place 1, so index 3 takes two more steps. If the lines run out
    // earlier, `found` turns false and the loop stops there.
    bool found = mCompte->FirstSousOperation(operation, splitID, position);
    for (std::int32_t place = 1; found && place < index; ++place)
        found = mCompte->NextSousOperation(operation, splitID, position);
    if (!found)
        return false;
    // The new object keeps the ids of both the operation and the split line, since changing or
    // deleting a line needs both.
    element = new QLRSousOpModelObject(this, mCompte, mOperationID, splitID);
    return true;
}

// Adds a default split line to the operation straight away, then wraps it under the id that
// AddSousOperation put in `splitID`.
bool QLROperationModelObject::CreateElement(OSType elementClass, CPModelObject*& element) {
    if (elementClass != QLRSousOpModelObject::kClass)
        return CPDataStructureModelObject::CreateElement(elementClass, element);
    SousOperation split;
    std::uint32_t splitID = 0;
    mCompte->AddSousOperation(mOperationID, split, splitID);
    element = new QLRSousOpModelObject(this, mCompte, mOperationID, splitID);
    return true;
}

// The field is cleared in the local copy, and the change reaches the account through
// ChangeOperation. When the code names no field that can be cleared, nothing is written back.
bool QLROperationModelObject::ClearProperty(OSType code) {
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    if (!ClearFieldProperty(&operation, code))
        return false;
    mCompte->ChangeOperation(mOperationID, operation);
    return true;
}

// Asks about the fields first, with the record at hand because the answer may depend on it, then
// falls back on the base class's properties.
bool QLROperationModelObject::HasProperty(OSType code) {
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    return HasFieldProperty(&operation, code) || CPDataStructureModelObject::HasProperty(code);
}

// Deletes the operation, not this object, which still holds its old id. Methods that fetch the
// operation should not be called afterwards.
bool QLROperationModelObject::Delete() {
    mCompte->DeleteOperation(mOperationID);
    return true;
}

// ---- Split lines -----------------------------------------------------------------------------

QLRSousOpModelObject::QLRSousOpModelObject(CPModelObject* parent, QLRCompteServices* compte,
                                           std::uint32_t operationID, std::uint32_t splitID)
    : QLRSousOpDataStructure(compte),
      CPDataStructureModelObject(parent, kClass, this),
      mCompte(compte),
      mOperationID(operationID),
      mSplitID(splitID) {}

StringPtr QLRSousOpModelObject::GetName(StringPtr name) {
    SousOperation split;
    mCompte->GetSousOperation(mSplitID, split);
    return CopyLabel(name, split.libelle);
}

bool QLRSousOpModelObject::GetID(std::int32_t& id) {
    id = static_cast<std::int32_t>(mSplitID);
    return true;
}

// The operation is loaded first because the walk over split lines starts from its record. Lines
// are matched by id here, whereas operations are matched by position.
bool QLRSousOpModelObject::GetIndex(std::int32_t& index) {
    Operation operation;
    mCompte->GetOperation(mOperationID, operation);
    std::uint32_t splitID = 0;
    return FindPlace(
        splitID,
        [&](std::uint32_t& id, std::int32_t& at) { return mCompte->FirstSousOperation(operation, id, at); },
        [&](std::uint32_t& id, std::int32_t& at) { return mCompte->NextSousOperation(operation, id, at); },
        [&](std::uint32_t id, std::int32_t) { return id == mSplitID; }, index);
}

// Fetching needs the split id alone, but writing back also names the operation the line belongs
// to.
bool QLRSousOpModelObject::ClearProperty(OSType code) {
    SousOperation split;
    mCompte->GetSousOperation(mSplitID, split);
    if (!ClearFieldProperty(&split, code))
        return false;
    mCompte->ChangeSousOperation(mOperationID, split, mSplitID);
    return true;
}

bool QLRSousOpModelObject::HasProperty(OSType code) {
    SousOperation split;
    mCompte->GetSousOperation(mSplitID, split);
    return HasFieldProperty(&split, code) || CPDataStructureModelObject::HasProperty(code);
}

// The operation id goes along so that the service knows which operation loses the line.
bool QLRSousOpModelObject::Delete() {
    mCompte->DeleteSousOperation(mOperationID, mSplitID);
    return true;
}

// ---- Invoices --------------------------------------------------------------------------------

QLRFactureModelObject::QLRFactureModelObject(CPModelObject* parent, QLRUserServices* group, std::uint32_t position)
    : QLRFactureDataStructure(group),
      CPDataStructureModelObject(parent, kClass, this),
      mGroup(group),
      mPosition(position) {}

StringPtr QLRFactureModelObject::GetName(StringPtr name) {
    Facture facture;
    mGroup->GetFacture(mPosition, facture);
    return CopyLabel(name, facture.header.libelle);
}

// The position serves as the id, so it is the number by which the group's services fetch, change
// and delete this invoice.
bool QLRFactureModelObject::GetID(std::int32_t& id) {
    id = static_cast<std::int32_t>(mPosition);
    return true;
}

// Returns the 1-based place in the group's walk, which need not equal mPosition.
bool QLRFactureModelObject::GetIndex(std::int32_t& index) {
    // Known by its position, as an operation is.
    Facture facture;
    return FindPlace(
        facture, [&](Facture& f, std::int32_t& at) { return mGroup->FirstFacture(f, at); },
        [&](Facture& f, std::int32_t& at) { return mGroup->NextFacture(f, at); },
        [&](const Facture&, std::int32_t at) { return static_cast<std::uint32_t>(at) == mPosition; }, index);
}

// The lines are counted from the fetched invoice itself, with no walk through the group's
// services.
bool QLRFactureModelObject::CountElements(OSType elementClass, std::int32_t& count) {
    if (elementClass != kLigneClass)
        return CPDataStructureModelObject::CountElements(elementClass, count);
    Facture facture;
    mGroup->GetFacture(mPosition, facture);
    count = static_cast<std::int32_t>(facture.CountLignes());
    return true;
}

// Works on a local copy, as for operations: the invoice is written back whole, and only if a field
// was cleared.
bool QLRFactureModelObject::ClearProperty(OSType code) {
    Facture facture;
    mGroup->GetFacture(mPosition, facture);
    if (!ClearFieldProperty(&facture, code))
        return false;
    mGroup->ChangeFacture(mPosition, facture);
    return true;
}

bool QLRFactureModelObject::HasProperty(OSType code) {
    Facture facture;
    mGroup->GetFacture(mPosition, facture);
    return HasFieldProperty(&facture, code) || CPDataStructureModelObject::HasProperty(code);
}

// Once the invoice is gone, mPosition no longer stands for it, so this object should not be used
// to fetch it again.
bool QLRFactureModelObject::Delete() {
    mGroup->DeleteFacture(mPosition);
    return true;
}
