#pragma once
// A stored link from a document to a file: the id of a file reference in the document's storage,
// with the kind of reference the document uses. Every operation goes to the file-reference
// functions with the storage, the id and the mode.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPResourceStorage;

class CPAliasRef {
public:
    // No reference stored yet (id 0).
    static CPAliasRef FromStorage(CPResourceStorage* storage, std::uint32_t mode);
    static CPAliasRef FromStorageRecord(CPResourceStorage* storage, std::int16_t id, std::uint32_t mode);

    std::int16_t GetRecordId() const { return mId; }
    void SetRecordId(std::int16_t id) { mId = id; }

    // False for id 0.
    bool HasReference() const;
    // With id 0 a new reference, whose id is kept when it was stored; otherwise the reference
    // under the id is rewritten. False when it could not be stored.
    bool StoreFile(const CPFileSpec& file, const CPFileSpec* base);
    bool UpdateLocation(const CPFileSpec& file, const CPFileSpec* base);
    bool RemoveReference();
    // The file, asking the user to locate it when it cannot be found and `askUser` is set.
    bool ResolveFile(bool askUser, ConstStringPtr prompt, const OSType* types, std::int16_t typeCount,
                     const CPFileSpec* base, CPFileSpec& file) const;

private:
    CPAliasRef(CPResourceStorage* storage, std::int16_t id, std::uint32_t mode)
        : mStorage(storage), mId(id), mMode(mode) {}

    CPResourceStorage* mStorage;
    std::int16_t mId;
    std::uint32_t mMode;
};
