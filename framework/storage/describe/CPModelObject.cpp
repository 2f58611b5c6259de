/*
 * Presents records of resource sets as objects that are asked about, cleared and deleted by
 * property code. The base class refuses nearly every request, and each layer adds answers: the
 * data structure layer turns a code into a field, the resource layer supplies the record id
 * through which that field is read, and the sub-resource layer adds a place under a parent. A
 * resource object keeps an id rather than the record's data, so it asks the set again on each call
 * and can outlive its record.
 */
#include "framework/storage/describe/CPModelObject.h"

#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <vector>

using namespace cp_field_type;

// ---- CPModelObject ---------------------------------------------------------------------------

StringPtr CPModelObject::GetName(StringPtr name) {
    name[0] = 0;
    return name;
}

// The refusing defaults from here on leave their output arguments untouched, so a caller may read
// them only after true.
bool CPModelObject::GetID(std::int32_t&) {
    return false;
}

bool CPModelObject::GetIndex(std::int32_t&) {
    return false;
}

bool CPModelObject::CountElements(OSType, std::int32_t&) {
    return false;
}

bool CPModelObject::GetElement(OSType, std::int32_t, CPModelObject*&) {
    return false;
}

bool CPModelObject::GetElementNamed(OSType, ConstStringPtr, CPModelObject*&) {
    return false;
}

bool CPModelObject::ClearProperty(OSType) {
    return false;
}

// Answers by trying the virtual getters and dropping the value, so a subclass that overrides GetID
// or GetIndex changes the answer without overriding this. A name counts as present even when it is
// empty.
bool CPModelObject::HasProperty(OSType code) {
    std::int32_t scratch = 0;
    switch (code) {
    case cp_model_code::kID:
        return GetID(scratch);
    case cp_model_code::kIndex:
        return GetIndex(scratch);
    case cp_model_code::kName: {
        Str255 name;
        GetName(name);
        return true;
    }
    default:
        return false;
    }
}

bool CPModelObject::GetPropertyObject(OSType, CPModelObject*&) {
    return false;
}

bool CPModelObject::CreateElement(OSType, CPModelObject*&) {
    return false;
}

bool CPModelObject::Delete() {
    return false;
}

// ---- Custom and temporary objects ------------------------------------------------------------

CPCustomModelObject::CPCustomModelObject(CPModelObject*, OSType) {}

CPTempModelObject::CPTempModelObject(CPModelObject* parent, OSType elementClass)
    : CPCustomModelObject(parent, elementClass) {}

// ---- CPDataStructureModelObject --------------------------------------------------------------

CPDataStructureModelObject::CPDataStructureModelObject(CPModelObject* parent, OSType elementClass,
                                                       CPDataStructure* structure)
    : CPTempModelObject(parent, elementClass), mStructure(structure) {}

// Goes from code to field number, then from number to type; the key, offset and size that come
// along are dropped. On false, `type` is left as the caller set it.
bool CPDataStructureModelObject::FindField(OSType code, std::int16_t& n, OSType& type) {
    if (mStructure == nullptr || !mStructure->FindFieldByKey(code, n))
        return false;
    OSType key;
    std::int32_t offset, size;
    mStructure->GetFieldInfo(n, key, type, offset, size);
    return true;
}

// The answer depends on the field's type, not its value: a zero number or an empty text is still a
// property. The types listed here are the ones ClearFieldProperty can clear, and the two lists
// must stay in step.
bool CPDataStructureModelObject::HasFieldProperty(const void* record, OSType code) {
    std::int16_t n = 0;
    OSType type = 0;
    if (!FindField(code, n, type))
        return false;
    // Room for any field a structure may copy out, a file location included.
    alignas(8) unsigned char scratch[kFileSpecSize];
    switch (type) {
    case kBoolean:
    case kPString:
        mStructure->GetFieldText(record, n, scratch, false);
        return true;
    case kDate:
    case kLong:
    case kNumber:
    case kShort:
        mStructure->GetFieldData(record, n, scratch, false);
        return true;
    default:
        return false;
    }
}

// Booleans and strings are cleared through their text form, the other types by writing a binary
// zero. True means the clearing was handed to the structure, whose setters report nothing back
// here.
bool CPDataStructureModelObject::ClearFieldProperty(void* record, OSType code) {
    std::int16_t n = 0;
    OSType type = 0;
    if (!FindField(code, n, type))
        return false;
    switch (type) {
    case kBoolean:
    case kPString: {
        Str255 empty;
        empty[0] = 0;
        mStructure->SetFieldText(record, n, empty);
        return true;
    }
    case kLong:
    case kNumber: {
        // Wide enough for either; a 'long' field takes its first four bytes, all zero.
        const std::uint64_t zero = 0;
        mStructure->SetFieldData(record, n, &zero);
        return true;
    }
    case kDate: {
        // A CPDate of 0 means no date.
        const CPDate none = 0;
        mStructure->SetFieldData(record, n, &none);
        return true;
    }
    case kShort: {
        const std::int16_t zero = 0;
        mStructure->SetFieldData(record, n, &zero);
        return true;
    }
    default:
        return false;
    }
}

// ---- CPResourceModelObject -------------------------------------------------------------------

namespace {

// Indexes are 1-based. Anything outside 1 to the count gives 0, the id this class reads as "no
// record": in a set of 5, both 0 and 6 give 0.
std::int16_t IDAtIndex(CPResourceSet* set, std::int32_t index) {
    if (index < 1 || index > set->CountResources())
        return 0;
    return set->GetIDAt(index, true);
}

// Existence is asked first, so a missing name gives 0 whatever GetIDByName would answer for it.
std::int16_t IDOfName(CPResourceSet* set, ConstStringPtr name) {
    return set->ExistsNamed(name) ? set->GetIDByName(name) : 0;
}

// The index counts among the children of `parentID`, not over the whole set.
std::int16_t ChildAt(CPResourceSet* hierarchy, std::int16_t parentID, std::int32_t index) {
    if (index < 1 || index > hierarchy->CountSubItems(parentID))
        return 0;
    return hierarchy->GetSubItemAt(parentID, index);
}

}  // namespace

// Unlike the constructors below, which only refer to a record, this one adds a new record to the
// set.
CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set,
                                             CPDataStructure* structure)
    : CPDataStructureModelObject(parent, elementClass, structure), mSet(set) {
    const std::uint32_t size = set->GetFixedDataSize();
    // Zero-filled first, so that bytes InitRecord does not set are stored as zero.
    std::vector<std::uint8_t> record(size, 0);
    // The id is drawn before the record is filled because InitRecord needs it; Add then stores the
    // record under the same id.
    mRecordID = set->GetUniqueID();
    // A set of variable size has no record size: its new record is empty, and there is nothing
    // for InitRecord to fill (a typed set would write a whole record there).
    if (size > 0)
        set->InitRecord(mRecordID, record.data());
    Str255 name;
    set->GetDefaultName(name);
    // Adjusts the default name in place, before Add stores it.
    set->MakeUniqueName(name);
    set->Add(mRecordID, name, record.data(), size);
}

// The id is taken unchecked: 0 or the id of a missing record makes a valid object, and the methods
// that need the record test for it themselves.
CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set,
                                             ByID id, CPDataStructure* structure)
    : CPDataStructureModelObject(parent, elementClass, structure), mSet(set), mRecordID(id.id) {}

// The index is turned into an id once, here. If the set is reordered later, the object stays with
// its record instead of moving to whatever then holds that index.
CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set,
                                             ByIndex index, CPDataStructure* structure)
    : CPResourceModelObject(parent, elementClass, set, ByID{IDAtIndex(set, index.index)}, structure) {}

// The name is likewise resolved once, so renaming the record later does not detach the object.
CPResourceModelObject::CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set,
                                             ConstStringPtr name, CPDataStructure* structure)
    : CPResourceModelObject(parent, elementClass, set, ByID{IDOfName(set, name)}, structure) {}

bool CPResourceModelObject::RecordExists() {
    return mRecordID != 0 && mSet->Exists(mRecordID);
}

// Id 0 gives the set's own text for an undefined record, while an id whose record is gone gives an
// empty name.
StringPtr CPResourceModelObject::GetName(StringPtr name) {
    if (mRecordID == 0)
        return mSet->GetUndefinedName(name);
    if (mSet->Exists(mRecordID))
        return mSet->GetName(mRecordID, name);
    name[0] = 0;
    return name;
}

// Succeeds even for id 0 or a removed record, so an id alone does not prove that the record
// exists.
bool CPResourceModelObject::GetID(std::int32_t& id) {
    id = mRecordID;
    return true;
}

bool CPResourceModelObject::GetIndex(std::int32_t& index) {
    if (mRecordID == 0) {
        // Without a record the index is one past the last: 6 in a set of 5.
        index = mSet->CountResources() + 1;
        return true;
    }
    if (!mSet->Exists(mRecordID))
        return false;
    index = mSet->IndexOf(mRecordID);
    return true;
}

bool CPResourceModelObject::ClearProperty(OSType code) {
    if (!RecordExists())
        return false;
    // Tested before the structure's fields, because the name is changed through the set, which
    // must first make the empty name unique.
    if (code == cp_model_code::kName) {
        Str255 name;
        name[0] = 0;
        mSet->MakeUniqueName(name);
        mSet->SetName(mRecordID, name);
        return true;
    }
    // The structure reads the id through the record pointer.
    std::int16_t id = mRecordID;
    return ClearFieldProperty(&id, code);
}

bool CPResourceModelObject::HasProperty(OSType code) {
    if (RecordExists()) {
        const std::int16_t id = mRecordID;
        // Fields are tried first; id, index and name are left to the base, which reaches them
        // through the overrides above. With no record, only those three can be answered.
        if (HasFieldProperty(&id, code))
            return true;
    }
    return CPDataStructureModelObject::HasProperty(code);
}

bool CPResourceModelObject::Delete() {
    if (!RecordExists() || !mSet->CanRemoveRecord(mRecordID))
        return false;
    // Removal wants both the id and the index, so the index is looked up while the record is still
    // there. mRecordID keeps its value afterwards, and later calls learn of the removal by asking
    // the set.
    mSet->RemoveResource(mRecordID, mSet->IndexOf(mRecordID));
    return true;
}

// ---- CPSubResourceModelObject ----------------------------------------------------------------

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, OSType elementClass,
                                                   CPResourceSet* hierarchy, std::int16_t parentID,
                                                   CPResourceSet* set, CPDataStructure* structure)
    : CPResourceModelObject(parent, elementClass, set, structure), mHierarchy(hierarchy), mParentID(parentID) {}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, OSType elementClass,
                                                   CPResourceSet* hierarchy, std::int16_t parentID,
                                                   CPResourceSet* set, ByID id, CPDataStructure* structure)
    : CPResourceModelObject(parent, elementClass, set, id, structure), mHierarchy(hierarchy), mParentID(parentID) {}

// Index 2 is the second child of `parentID`, wherever that record stands in `set`. A position with
// no child gives id 0.
CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, OSType elementClass,
                                                   CPResourceSet* hierarchy, std::int16_t parentID,
                                                   CPResourceSet* set, ByIndex index, CPDataStructure* structure)
    : CPSubResourceModelObject(parent, elementClass, hierarchy, parentID, set,
                               ByID{ChildAt(hierarchy, parentID, index.index)}, structure) {}

// The name is looked up in the whole set, not just among the children of `parentID`;
// GetPositionInParent tells whether the record is one of them.
CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* parent, OSType elementClass,
                                                   CPResourceSet* hierarchy, std::int16_t parentID,
                                                   CPResourceSet* set, ConstStringPtr name,
                                                   CPDataStructure* structure)
    : CPResourceModelObject(parent, elementClass, set, name, structure), mHierarchy(hierarchy), mParentID(parentID) {}

// `position` is written only when the hierarchy finds the record under this parent. The search
// reports a 32-bit place, narrowed here to 16 bits.
bool CPSubResourceModelObject::GetPositionInParent(std::int16_t& position) {
    std::int32_t found = 0;
    if (!mHierarchy->FindSubItem(mParentID, GetRecordID(), &found))
        return false;
    position = static_cast<std::int16_t>(found);
    return true;
}

// ---- CPModelObjectStructure ------------------------------------------------------------------

// The described object is no model object, and the base keeps no parent anyway.
CPModelObjectStructure::CPModelObjectStructure(CPObjectStructure* structure, std::int32_t value)
    : CPCustomModelObject(nullptr, structure != nullptr ? static_cast<OSType>(structure->GetValue()) : 0),
      mStructure(structure),
      mValue(value) {}
