#pragma once
// References from a document to files outside it, kept as records of the document's storage so
// that a file renamed or moved is found again; a file that cannot be found is located by the user
// and the reference follows it.
//
// Kind 1 (the alias form, and anything but 2): a 'FILR' record (CPAliasResource) plus an 'alis'
// record holding our file-reference blob (platform/files/FileReference.h), made relative to the
// base file. Kind 2 (the URL form): an 'FSPC' record holding an archived dictionary of texts
// (platform::ArchiveTextDictionary) with the keys "relativeTo" ("baseURL" or "absoluteURL"),
// "baseURL" (the base folder's path, relative form only) and "URL" (the path below the base
// folder, or the full path). Every operation opens the sets it needs for the length of the call.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstddef>
#include <cstdint>

class CPResourceStorage;

namespace file_reference {
constexpr OSType kAliasResourceType = FourCC("FILR");
constexpr OSType kAliasType = FourCC("alis");
constexpr OSType kURLType = FourCC("FSPC");
constexpr std::uint32_t kAliasKind = 1;
constexpr std::uint32_t kURLKind = 2;
}  // namespace file_reference

#pragma pack(push, 2)
// The 'FILR' record. Only aliasID is converted to the storage's byte order: the codes stay as
// they are in memory.
struct CPAliasResource {
    unsigned char fileSpec[70] = {};  // not used: zeros
    OSType fileCreator = 0;
    OSType fileType = 0;
    std::uint8_t hasAlias = 0;  // 1 when the 'alis' record aliasID holds the alias
    std::uint8_t reserved = 0;
    std::int16_t aliasID = 0;  // 0: none

    // Both swap aliasID when the encoding swaps integers, and say whether it did.
    static bool ConvertToStorage(CPAliasResource& record, const CPDataEncoding& encoding);
    static bool ConvertFromStorage(CPAliasResource& record, const CPDataEncoding& encoding);
    static void SwapBytes(CPAliasResource& record);
};
#pragma pack(pop)

static_assert(sizeof(CPAliasResource) == 82);
static_assert(offsetof(CPAliasResource, fileSpec) == 0);
static_assert(offsetof(CPAliasResource, fileCreator) == 70);
static_assert(offsetof(CPAliasResource, fileType) == 74);
static_assert(offsetof(CPAliasResource, hasAlias) == 78);
static_assert(offsetof(CPAliasResource, reserved) == 79);
static_assert(offsetof(CPAliasResource, aliasID) == 80);

class CPAliasResourceSet : public CPResourceSet_T<CPAliasResource> {
public:
    explicit CPAliasResourceSet(CPResourceStorage* storage);
};

// `base` is the owner's document (null: none); ids are record ids of the reference in the
// storage. AddFileReference and StoreFileReference return false when the record could not be
// stored; a file that no alias can be made for still gets its 'FILR' record, without alias.
bool AddFileReference(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage,
                      std::int16_t& id, std::uint32_t kind);
bool StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage,
                        std::int16_t id, std::uint32_t kind);
bool FileReferenceExists(CPResourceStorage* storage, std::int16_t id, std::uint32_t kind);
// Alias form: false, and nothing written, when the reference does not exist.
bool UpdateFileReference(CPResourceStorage* storage, std::int16_t id, const CPFileSpec* base, const CPFileSpec& file,
                         std::uint32_t kind);
// Where an alias-form reference may find its file without the user being told.
enum class CPReferenceReach {
    Anywhere,
    // Its place beside the base, or within the base's folder: a file the owner writes to (a
    // group's account) found only elsewhere, by its former path, may be another copy's, which
    // the owner of a copied folder must not change unawares.
    BaseFolder,
};

// True and `file` set when the file was found or the user located it. When it cannot be found
// and `askUser` is set, the user is asked (OK / Annuler) and then chooses the file. Alias form:
// the prompt is the question, the chooser lists `types` (null: the record's own type); the
// reference is then rewritten for the file. Within the reach BaseFolder, a file found only
// outside the base's folder counts as not found without `askUser`; with it the user is told
// where it lies and uses it there, chooses another or cancels. URL form: fixed texts, and the
// record stays as it is.
bool ResolveFileReference(CPResourceStorage* storage, std::int16_t id, bool askUser, ConstStringPtr prompt,
                          const OSType* types, std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                          std::uint32_t kind, CPReferenceReach reach = CPReferenceReach::Anywhere);
// Removes the reference with its alias; false when it did not exist.
bool RemoveFileReference(CPResourceStorage* storage, std::int16_t id, std::uint32_t kind);
