/*
 * Ties a storage, a record id and a mode together and passes each operation on to the
 * file-reference functions. An id of 0 means that nothing is stored yet.
 */
#include "framework/storage/sets/CPAliasRef.h"

#include "framework/storage/sets/CPFileReferenceSet.h"

CPAliasRef CPAliasRef::FromStorage(CPResourceStorage* storage, std::uint32_t mode) {
    return CPAliasRef(storage, 0, mode);
}

CPAliasRef CPAliasRef::FromStorageRecord(CPResourceStorage* storage, std::int16_t id, std::uint32_t mode) {
    return CPAliasRef(storage, id, mode);
}

bool CPAliasRef::HasReference() const {
    return mId != 0 && FileReferenceExists(mStorage, mId, mMode);
}

bool CPAliasRef::StoreFile(const CPFileSpec& file, const CPFileSpec* base) {
    if (mId != 0)
        return StoreFileReference(base, file, mStorage, mId, mMode);
    // AddFileReference sets its id argument before it tries to store, so the new id stays in a
    // local until that succeeds; a failed first store leaves mId at 0.
    std::int16_t id = 0;
    if (!AddFileReference(base, file, mStorage, id, mMode))
        return false;
    mId = id;
    return true;
}

bool CPAliasRef::UpdateLocation(const CPFileSpec& file, const CPFileSpec* base) {
    return UpdateFileReference(mStorage, mId, base, file, mMode);
}

bool CPAliasRef::RemoveReference() {
    // mId is kept after the removal, so a later StoreFile writes under the same id.
    return RemoveFileReference(mStorage, mId, mMode);
}

bool CPAliasRef::ResolveFile(bool askUser, ConstStringPtr prompt, const OSType* types, std::int16_t typeCount,
                             const CPFileSpec* base, CPFileSpec& file) const {
    return ResolveFileReference(mStorage, mId, askUser, prompt, types, typeCount, base, file, mMode);
}
