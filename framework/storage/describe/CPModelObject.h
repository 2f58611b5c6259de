#pragma once
// Model objects: the scripting side reaches documents and their contents as a tree of objects
// that answer questions by four-character codes (name, id, index, properties, elements). The
// long-lived documents carry the interface themselves; everything under them is a small object
// made on demand over data that lives elsewhere, which whoever receives it deletes.
//
// No question throws for missing data: it answers false and leaves its out parameters as they
// were. Exceptions of the sets underneath (a failed write) pass through.

#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDataStructure;
class CPObjectStructure;
class CPResourceSet;

// Property codes every object knows.
namespace cp_model_code {
constexpr OSType kName = FourCC("pnam");
constexpr OSType kID = FourCC("ID  ");
constexpr OSType kIndex = FourCC("pidx");
}  // namespace cp_model_code

class CPModelObject {
public:
    virtual ~CPModelObject() = default;

    // The object that carries this interface: a made object answers itself, a document the
    // interface of the whole document.
    virtual CPModelObject* GetObject() = 0;
    virtual std::int32_t Reserved() { return 0; }
    // Empty here; returns `name`.
    virtual StringPtr GetName(StringPtr name);
    virtual bool GetID(std::int32_t& id);
    // 1-based.
    virtual bool GetIndex(std::int32_t& index);
    virtual bool CountElements(OSType elementClass, std::int32_t& count);
    // The object handed out by these four is, as a rule, a new temporary object for the caller to
    // delete; an owner may hand out a living object's interface instead, which stays its owner's.
    virtual bool GetElement(OSType elementClass, std::int32_t index, CPModelObject*& element);
    virtual bool GetElementNamed(OSType elementClass, ConstStringPtr name, CPModelObject*& element);
    // Gives the property its empty value.
    virtual bool ClearProperty(OSType code);
    // Only reports that the property exists: here 'pnam' always, 'ID  ' and 'pidx' when GetID
    // and GetIndex answer. Overrides fall back to this answer.
    virtual bool HasProperty(OSType code);
    virtual bool GetPropertyObject(OSType code, CPModelObject*& object);
    virtual bool CreateElement(OSType elementClass, CPModelObject*& element);
    virtual bool Delete();
};

// The interface as a base of a long-lived object (a document, a window); the object answers.
class CPDefinedModelObject : public CPModelObject {};

// An object made for the model by a parent. Neither the parent nor the class code is kept: a
// derived class keeps what it needs of them.
class CPCustomModelObject : public CPModelObject, public CPNullObject {
public:
    CPCustomModelObject(CPModelObject* parent, OSType elementClass);

    CPModelObject* GetObject() override { return this; }
};

// Made on demand for one question; whoever receives it deletes it.
class CPTempModelObject : public CPCustomModelObject {
public:
    CPTempModelObject(CPModelObject* parent, OSType elementClass);
};

// An object whose properties are the fields of a data structure, named by their keys. The
// record argument is what the structure takes: the record's bytes, or a pointer to its 16-bit id
// for a resource structure.
class CPDataStructureModelObject : public CPTempModelObject {
public:
    // The structure is not owned.
    CPDataStructureModelObject(CPModelObject* parent, OSType elementClass, CPDataStructure* structure);

    // True when the structure has a field of that key of type 'bool', 'pstr', 'date', 'long',
    // 'num ' or 'shrt', after reading it (a structure may compute it then).
    virtual bool HasFieldProperty(const void* record, OSType code);
    // Empties the field of that key when its type is one of those; false otherwise. A resource
    // structure writes the record back to its set.
    virtual bool ClearFieldProperty(void* record, OSType code);

    CPDataStructure* GetDataStructure() const { return mStructure; }

private:
    // The field of that key and its type, when the structure has one.
    bool FindField(OSType code, std::int16_t& n, OSType& type);

    CPDataStructure* mStructure;  // not owned
};

// One record of a resource set, by its id; id 0 stands for no record. The structure describes
// the set's records by id.
class CPResourceModelObject : public CPDataStructureModelObject {
public:
    // The distinct ways to designate a record, so that an id is never taken for an index.
    struct ByID {
        std::int16_t id;
    };
    // 1-based, in the set's index order.
    struct ByIndex {
        std::int32_t index;
    };

    // Adds a new record with the set's defaults under a unique default name ('RSRC' 4).
    CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set, CPDataStructure* structure);
    // That record, whether it exists or not.
    CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set, ByID id,
                          CPDataStructure* structure);
    // Id 0 outside 1 to the set's count.
    CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set, ByIndex index,
                          CPDataStructure* structure);
    // Id 0 when no record has the name.
    CPResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* set, ConstStringPtr name,
                          CPDataStructure* structure);

    // Id 0: the set's text for no record. A record that is gone: empty.
    StringPtr GetName(StringPtr name) override;
    // Always answers, even when the record is gone.
    bool GetID(std::int32_t& id) override;
    // Id 0: the count plus 1.
    bool GetIndex(std::int32_t& index) override;
    // 'pnam': the unique name the set makes of an empty one; any other code: the field of that key.
    bool ClearProperty(OSType code) override;
    bool HasProperty(OSType code) override;
    // Removes the record when the set allows it ('RSRC' 7 and 8).
    bool Delete() override;

    CPResourceSet* GetResourceSet() const { return mSet; }
    std::int16_t GetRecordID() const { return mRecordID; }

protected:
    bool RecordExists();

private:
    CPResourceSet* mSet;  // not owned
    std::int16_t mRecordID = 0;
};

// One child record under a parent record of a tree index. The hierarchy is the set whose tree
// relates the parent to its children; the children are records of `set`.
class CPSubResourceModelObject : public CPResourceModelObject {
public:
    using ByID = CPResourceModelObject::ByID;
    // 1-based among the parent's children.
    using ByIndex = CPResourceModelObject::ByIndex;

    // As the resource object: a new record of the set.
    CPSubResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                             std::int16_t parentID, CPResourceSet* set, CPDataStructure* structure);
    CPSubResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                             std::int16_t parentID, CPResourceSet* set, ByID id, CPDataStructure* structure);
    // Id 0 outside 1 to the parent's count of children.
    CPSubResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                             std::int16_t parentID, CPResourceSet* set, ByIndex index, CPDataStructure* structure);
    CPSubResourceModelObject(CPModelObject* parent, OSType elementClass, CPResourceSet* hierarchy,
                             std::int16_t parentID, CPResourceSet* set, ConstStringPtr name,
                             CPDataStructure* structure);

    // The record's 1-based position among the parent's children, as the hierarchy finds it.
    virtual bool GetPositionInParent(std::int16_t& position);

    CPResourceSet* GetHierarchy() const { return mHierarchy; }
    std::int16_t GetParentID() const { return mParentID; }

private:
    CPResourceSet* mHierarchy;  // not owned
    std::int16_t mParentID;
};

// A model object over an object structure: its class code is the structure's value. The
// structure and the value given are kept, not owned.
class CPModelObjectStructure : public CPCustomModelObject {
public:
    CPModelObjectStructure(CPObjectStructure* structure, std::int32_t value);

    CPObjectStructure* GetObjectStructure() const { return mStructure; }
    std::int32_t GetValue() const { return mValue; }

private:
    CPObjectStructure* mStructure;  // not owned
    std::int32_t mValue;
};
