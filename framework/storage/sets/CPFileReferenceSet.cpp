/*
 * Stores, updates, resolves and removes links from a document to files, kept as records in the
 * document's resource storage. A link of the URL kind is one record holding a small text
 * dictionary with a path. A link of any other kind is a record with the file's type and creator
 * that names, by id, a second record holding the alias bytes. The public functions at the end
 * choose between the two by `kind` and make their record sets afresh on each call. Resolving an
 * alias link may ask the user and then writes the refreshed link back; resolving a URL link writes
 * nothing.
 */
#include "framework/storage/sets/CPFileReferenceSet.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/data/PlistValue.h"
#include "platform/files/FileReference.h"
#include "platform/memory/Handles.h"
#include "platform/text/TextServices.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

using namespace file_reference;

namespace {

// The URL form's dictionary.
constexpr std::string_view kRelativeToKey = "relativeTo";
constexpr std::string_view kBaseURLKey = "baseURL";
constexpr std::string_view kURLKey = "URL";
// These two are values stored under relativeTo, not keys. kRelative is spelled like kBaseURLKey,
// so a relative dictionary holds relativeTo = baseURL next to a baseURL entry with the folder
// itself.
constexpr std::string_view kRelative = "baseURL";
constexpr std::string_view kAbsolute = "absoluteURL";

constexpr std::string_view kURLNotFound =
    "Impossible de trouver le ficher ^1, cliquez sur OK et indiquez où il se trouve.";
constexpr std::string_view kURLLocate = "Veuillez indiquer où se trouve ?";

// ^1 is the found file's name, ^2 the base file's name and ^3 the full path of the found file.
constexpr std::string_view kFileAway =
    "Le fichier « ^1 » ne se trouve pas dans le dossier de « ^2 », mais hors de ce dossier, à "
    "l'emplacement :\n^3\nL'utiliser à cet emplacement ou choisir le fichier ?";
constexpr std::string_view kUseThere = "Utiliser";
constexpr std::string_view kChooseAnother = "Choisir…";

CPPString MacText(std::string_view utf8) {
    CPPString text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text.GetPtr());
    return text;
}

std::string BasePath(const CPFileSpec* base) {
    return base != nullptr ? FileSpecToPath(*base) : std::string();
}

CPPString FileName(const CPFileSpec& file) {
    return GetFileSpecName(file, true);
}

// The folder that holds a location's item, when it exists: where the file chooser starts.
const CPFileSpec* StartFolder(const CPFileSpec* spec, CPFileSpec& folder) {
    // The result points to the caller's `folder`, which must outlive its use. It is null when
    // there is no location or its parent folder cannot be had.
    return spec != nullptr && GetParentFolderSpec(*spec, folder) ? &folder : nullptr;
}

// The 'alis' and 'FSPC' records: raw bytes of any size.
class VariableSet : public CPResourceSet {
public:
    VariableSet(CPResourceStorage* storage, OSType type) : CPResourceSet(storage, type, kVariableSize) {}
};

// The record's bytes; none when there is no such record or it cannot be read.
std::optional<platform::ReferenceBytes> ReadBytes(CPResourceSet& set, std::int16_t id) {
    try {
        if (id == 0 || !set.Exists(id))
            return std::nullopt;
        platform::ReferenceBytes bytes;
        set.ReadRecord(id, bytes);
        return bytes;
    } catch (const std::bad_alloc&) {
        // Running out of memory must not pass for a missing record: RefreshAlias answers a missing
        // alias by making a new one and storing it over the old.
        throw CPException::FromCodeAndStringList(platform::kMemFullErr, cp_error_text::kList, cp_error_text::kMemory);
    } catch (...) {
        // An unreadable record counts as absent, so resolving an alias link can still go on to ask
        // the user for the file.
        return std::nullopt;
    }
}

bool PutBytes(CPResourceSet& set, std::int16_t id, ConstStringPtr name, const platform::ReferenceBytes& bytes) {
    return set.Put(id, name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// The record made to describe `file`: its codes, and its alias brought up to date, or made anew
// (in a new 'alis' record when it had none) when there is none to update. Alias failures leave
// the alias as it was.
void RefreshAlias(CPAliasResource& record, CPResourceSet& aliases, const CPFileSpec* base, const CPFileSpec& file) {
    // The location lives in the alias record alone; these bytes are stored as zeros.
    std::memset(record.fileSpec, 0, sizeof record.fileSpec);
    record.reserved = 0;
    record.fileCreator = GetFileSpecCreator(file);
    record.fileType = GetFileSpecType(file);
    const std::string path = FileSpecToPath(file);
    const std::string basePath = BasePath(base);
    const CPPString name = FileName(file);
    if (record.hasAlias != 0) {
        if (std::optional<platform::ReferenceBytes> alias = ReadBytes(aliases, record.aliasID)) {
            // A readable alias is updated under its own id and stored again only if it changed.
            // When the update fails the old bytes stay, and no new alias is made in their place.
            bool changed = false;
            if (platform::UpdateFileReference(*alias, path, basePath, changed) && changed)
                PutBytes(aliases, record.aliasID, name, *alias);
            return;
        }
    }
    const std::optional<platform::ReferenceBytes> alias = platform::NewFileReference(path, basePath);
    if (!alias)
        return;
    // A damaged record flagged with alias 0 gets a new id: 0 names no record.
    const std::int16_t aliasID = record.hasAlias != 0 && record.aliasID != 0 ? record.aliasID : aliases.GetUniqueID();
    // The id and the flag change only once the bytes are stored, so a failed put never makes the
    // record name an alias that was not written. A record flagged with alias 130 whose bytes
    // cannot be read gets its new alias under 130 again; one without the flag gets a fresh id.
    if (PutBytes(aliases, aliasID, name, *alias)) {
        record.aliasID = aliasID;
        record.hasAlias = 1;
    }
}

// The 'FILR' record of the id; none when there is none.
std::optional<CPAliasResource> ReadReference(CPAliasResourceSet& references, std::int16_t id) {
    if (!references.Exists(id))
        return std::nullopt;
    CPAliasResource record;
    references.Get(id, record);
    return record;
}

bool StoreAlias(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage, std::int16_t id) {
    CPAliasResourceSet references(storage);
    VariableSet aliases(storage, kAliasType);
    CPAliasResource record;
    // The alias is stored first because the record must carry its id. Failure to make an alias
    // does not stop the store: the result tells whether the record itself was stored.
    RefreshAlias(record, aliases, base, file);
    return references.Put(id, FileName(file), record);
}

// The base folder stands in for a base file.
bool StoreURL(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage, std::int16_t id) {
    std::string folder;
    if (base != nullptr) {
        CPFileSpec parent;
        folder = FileSpecToPath(FileSpecIsFile(*base) && GetParentFolderSpec(*base, parent) ? parent : *base);
    }
    const std::string path = FileSpecToPath(file);
    platform::PlistValue dictionary = platform::PlistValue::MakeDictionary();
    // The added slash keeps a folder from matching a sibling whose name merely begins the same.
    // With folder /docs, the file /docs/a/b.txt is stored as a/b.txt, the text from position 6 on,
    // while /docs2/b.txt is stored as an absolute path.
    if (!folder.empty() && path.starts_with(folder + "/")) {
        dictionary.Set(std::string(kRelativeToKey), platform::PlistValue::Text(std::string(kRelative)));
        dictionary.Set(std::string(kBaseURLKey), platform::PlistValue::Text(folder));
        dictionary.Set(std::string(kURLKey), platform::PlistValue::Text(path.substr(folder.size() + 1)));
    } else {
        dictionary.Set(std::string(kRelativeToKey), platform::PlistValue::Text(std::string(kAbsolute)));
        dictionary.Set(std::string(kURLKey), platform::PlistValue::Text(path));
    }
    VariableSet references(storage, kURLType);
    return PutBytes(references, id, FileName(file), platform::ArchiveTextDictionary(dictionary));
}

// Whether the path lies in the base file's folder or below it.
bool InBaseFolder(const std::string& path, const CPFileSpec* base) {
    // Without a base there is no folder to be away from.
    if (base == nullptr)
        return true;
    // The comparison works on the text of the paths: "." and ".." are folded, but links on disk
    // are not followed. Joining with an empty name adds the closing separator, so for the base
    // /docs/book the prefix is /docs/, which takes in /docs/img/a.png but neither /docs2/a.png nor
    // /docs/../x/a.png.
    const std::filesystem::path folder = std::filesystem::path(BasePath(base)).lexically_normal().parent_path();
    const std::string inside = (folder / "").string();
    return std::filesystem::path(path).lexically_normal().string().starts_with(inside);
}

// The user told where a file found away from its owner's folder lies: 1 to use it there, 2 to
// choose another, 0 to cancel.
int AskAboutFileAway(const std::string& path, const CPFileSpec* base) {
    const std::string params[] = {std::filesystem::path(path).filename().string(),
                                  std::filesystem::path(BasePath(base)).filename().string(), path};
    // One pass, so that a name holding "^2" stays as it is.
    std::string question;
    for (std::size_t i = 0; i < kFileAway.size(); ++i) {
        if (kFileAway[i] == '^' && i + 1 < kFileAway.size() && kFileAway[i + 1] >= '1' && kFileAway[i + 1] <= '3') {
            // The increment steps onto the digit, so "^2" picks params[1], and the loop's own
            // increment then passes it. A '^' not followed by 1, 2 or 3 is copied as it is.
            question += params[kFileAway[++i] - '1'];
            continue;
        }
        question += kFileAway[i];
    }
    return AskTwoActionsCancel(question, std::string(kUseThere), std::string(kChooseAnother));
}

// Looks the file up through its alias, settles a missing or distant file with the user, then
// refreshes the stored link. On every path that returns false, the stored record and alias have
// not been rewritten.
bool ResolveAlias(CPResourceStorage* storage, std::int16_t id, bool askUser, ConstStringPtr prompt,
                  const OSType* types, std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                  CPReferenceReach reach) {
    CPAliasResourceSet references(storage);
    std::optional<CPAliasResource> record = ReadReference(references, id);
    if (!record)
        return false;
    VariableSet aliases(storage, kAliasType);
    std::optional<std::string> found;
    bool away = false;
    if (record->hasAlias != 0) {
        if (const std::optional<platform::ReferenceBytes> alias = ReadBytes(aliases, record->aliasID)) {
            platform::FoundPlace place = platform::FoundPlace::BesideBase;
            found = platform::ResolveFileReference(*alias, BasePath(base), &place);
            // A file is away only when the caller limits the reach to the base folder and it was
            // found neither beside the base nor in or below the base's folder. With any other
            // reach, a found file is taken wherever it lies.
            away = found && reach == CPReferenceReach::BaseFolder && place != platform::FoundPlace::BesideBase &&
                   !InBaseFolder(*found, base);
        }
    }
    // Without a list of types, the chooser gets the one type kept in the record, and typeCount is
    // ignored. The user's choice goes straight into `file`.
    const auto locate = [&] {
        const OSType ownType = record->fileType;
        CPFileSpec folder;
        return ChooseFileToSelect(prompt, StartFolder(base, folder), types != nullptr ? types : &ownType,
                                  types != nullptr ? typeCount : 1, file);
    };
    CPFileSpec resolved;
    // A path that cannot be made into a file spec is treated as not found, so the user can still
    // be asked.
    if (found && !PathToFileSpec(*found, resolved))
        found.reset();
    if (!found) {
        if (!askUser || !AskOkCancel(prompt) || !locate())
            return false;
    } else if (!away) {
        file = resolved;
    } else {
        // A caller that may not ask gets a failure here, so a file from outside the folder is not
        // used without the user's consent.
        if (!askUser)
            return false;
        const int answer = AskAboutFileAway(*found, base);
        if (answer == 1)
            file = resolved;
        else if (answer != 2 || !locate())
            return false;
    }
    // This also runs when the alias found the file without help, so the stored link follows a file
    // that has moved. The result says that the file was resolved, not that the refreshed record
    // could be stored.
    RefreshAlias(*record, aliases, base, file);
    references.Put(id, FileName(file), *record);
    return true;
}

// The path the dictionary names; empty when it names none.
std::string URLPath(const platform::PlistValue& dictionary) {
    const auto text = [&](std::string_view key) {
        const platform::PlistValue* value = dictionary.Find(key);
        return value != nullptr ? value->AsText() : nullptr;
    };
    const std::string* relativeTo = text(kRelativeToKey);
    const std::string* url = text(kURLKey);
    if (relativeTo == nullptr || url == nullptr)
        return {};
    if (*relativeTo == kAbsolute)
        return *url;
    const std::string* folder = text(kBaseURLKey);
    // Undoes what StoreURL did: baseURL /docs and URL a/b.txt give /docs/a/b.txt. The folder is
    // the one stored with the link; the base of the current call plays no part.
    if (*relativeTo == kRelative && folder != nullptr)
        return *folder + "/" + *url;
    return {};
}

bool ResolveURL(CPResourceStorage* storage, std::int16_t id, bool askUser, CPFileSpec& file) {
    VariableSet references(storage, kURLType);
    const std::optional<platform::ReferenceBytes> bytes = ReadBytes(references, id);
    if (!bytes)
        return false;
    const std::string path = URLPath(platform::UnarchiveTextDictionary(*bytes));
    CPFileSpec found;
    // The dictionary holds plain text, so the item must be checked on disk before it is accepted.
    // A folder is as good as a file here.
    if (!path.empty() && PathToFileSpec(path, found) && (FileSpecIsFile(found) || FolderSpecExists(found))) {
        file = found;
        return true;
    }
    if (!askUser)
        return false;
    CPPString question = MacText(kURLNotFound);
    // `file` is read before it is set: the caller's value supplies the name in the question and,
    // further down, the folder where the chooser starts.
    ReplaceParam(question, 1, FileName(file));
    if (!AskOkCancel(question))
        return false;
    CPFileSpec folder;
    // The choice is not written back to the storage, unlike in ResolveAlias; a caller that wants
    // to keep it must update the reference.
    return ChooseFileToOpen(MacText(kURLLocate), StartFolder(&file, folder), nullptr, 0, file);
}

}  // namespace

bool CPAliasResource::ConvertToStorage(CPAliasResource& record, const CPDataEncoding& encoding) {
    if (!CPDataEncoding::SwapsIntegers(encoding))
        return false;
    SwapBytes(record);
    return true;
}

bool CPAliasResource::ConvertFromStorage(CPAliasResource& record, const CPDataEncoding& encoding) {
    // Swapping bytes is its own inverse, so one function serves both directions: 0x0102 is stored
    // as 0x0201 and read back as 0x0102.
    return ConvertToStorage(record, encoding);
}

void CPAliasResource::SwapBytes(CPAliasResource& record) {
    // The alias id is the one field swapped; the file type and creator pass through unchanged.
    record.aliasID = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(record.aliasID)));
}

CPAliasResourceSet::CPAliasResourceSet(CPResourceStorage* storage)
    : CPResourceSet_T<CPAliasResource>(storage, kAliasResourceType,
                                       {CPAliasResource::ConvertToStorage, CPAliasResource::ConvertFromStorage}) {}

bool AddFileReference(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage,
                      std::int16_t& id, std::uint32_t kind) {
    // Ids are unique within one record type, so the new id must come from the set that
    // StoreFileReference will write to for this kind. It is set even when the store then fails,
    // and so counts only with a true result.
    if (kind == kURLKind)
        id = VariableSet(storage, kURLType).GetUniqueID();
    else
        id = CPAliasResourceSet(storage).GetUniqueID();
    return StoreFileReference(base, file, storage, id, kind);
}

bool StoreFileReference(const CPFileSpec* base, const CPFileSpec& file, CPResourceStorage* storage,
                        std::int16_t id, std::uint32_t kind) {
    return kind == kURLKind ? StoreURL(base, file, storage, id) : StoreAlias(base, file, storage, id);
}

bool FileReferenceExists(CPResourceStorage* storage, std::int16_t id, std::uint32_t kind) {
    if (kind == kURLKind)
        return VariableSet(storage, kURLType).Exists(id);
    // Tells whether the link's record exists; neither its alias record nor the file itself is
    // looked at.
    return CPAliasResourceSet(storage).Exists(id);
}

bool UpdateFileReference(CPResourceStorage* storage, std::int16_t id, const CPFileSpec* base, const CPFileSpec& file,
                         std::uint32_t kind) {
    // For a URL, updating is the same as storing, so it also succeeds when the id has no record
    // yet. The alias kind below needs an existing record.
    if (kind == kURLKind)
        return StoreURL(base, file, storage, id);
    CPAliasResourceSet references(storage);
    // Starting from the stored record keeps its alias id, which lets RefreshAlias update that
    // alias where it is.
    std::optional<CPAliasResource> record = ReadReference(references, id);
    if (!record)
        return false;
    VariableSet aliases(storage, kAliasType);
    RefreshAlias(*record, aliases, base, file);
    references.Set(id, *record);
    return true;
}

bool ResolveFileReference(CPResourceStorage* storage, std::int16_t id, bool askUser, ConstStringPtr prompt,
                          const OSType* types, std::int16_t typeCount, const CPFileSpec* base, CPFileSpec& file,
                          std::uint32_t kind, CPReferenceReach reach) {
    // The URL kind uses its own question and no type filter: the prompt, types, base and reach are
    // ignored.
    if (kind == kURLKind)
        return ResolveURL(storage, id, askUser, file);
    return ResolveAlias(storage, id, askUser, prompt, types, typeCount, base, file, reach);
}

bool RemoveFileReference(CPResourceStorage* storage, std::int16_t id, std::uint32_t kind) {
    if (kind == kURLKind) {
        VariableSet references(storage, kURLType);
        if (!references.Exists(id))
            return false;
        references.Remove(id);
        return true;
    }
    CPAliasResourceSet references(storage);
    // The record is read before it is removed, because its alias id is needed afterwards to find
    // the second record.
    std::optional<CPAliasResource> record = ReadReference(references, id);
    if (!record)
        return false;
    references.RemoveResource(id, references.IndexOf(id));
    if (record->hasAlias != 0) {
        VariableSet aliases(storage, kAliasType);
        // An alias that is already gone is no failure: the link itself has been removed, so the
        // result is still true.
        if (aliases.Exists(record->aliasID))
            aliases.Remove(record->aliasID);
    }
    return true;
}
