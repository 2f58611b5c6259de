/*
 * Looks up the application's data in the user's folder first and then in the installed ones, and
 * copies the installed sample groups to the user. XdgDataFolders splits the search path,
 * InstalledDataFolders keeps the entries that hold a folder named by the bundle identifier, and
 * the look-ups by kind, by relative path and for samples walk the resulting lists. Folder order is
 * therefore what decides which of two items of the same name wins. These lists are not cached:
 * each call reads the environment and the disk again.
 */
#include "app/shell/QLRDataFolders.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/settings/CPPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int16_t kModelesList = 361;
constexpr std::int16_t kModelesIndex = 4;
constexpr std::int16_t kExemplesIndex = 6;

// The folders of XDG_DATA_DIRS in order; relative entries are ignored, as the XDG rules say.
std::vector<std::string> XdgDataFolders() {
    const char* variable = std::getenv("XDG_DATA_DIRS");
    // An empty variable counts as unset, and both give the two default folders.
    const std::string_view list = variable != nullptr && *variable != '\0' ? variable : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    std::size_t start = 0;
    // With "/a:b:/c", 7 bytes long, the entries start at 0, 3 and 5; "b" is dropped as relative.
    // After "/c" start becomes 8, past the size, and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        // Without this, end + 1 would wrap to 0 for the last entry and the loop would start over.
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view entry = list.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            folders.emplace_back(entry);
        start = end + 1;
    }
    return folders;
}

// base/Modèles/<kind name> when that folder exists; `folder` is left alone otherwise.
bool KindFolderIn(const CPFileSpec& base, ConstStringPtr kindName, CPFileSpec& folder) {
    CPFileSpec modeles;
    CPFileSpec found;
    // The result is not tested, as only the existence of the innermost folder counts.
    MakeFolderSpecInFolder(base, CPPString::FromStringList(kModelesList, kModelesIndex), modeles);
    if (!MakeFolderSpecInFolder(modeles, kindName, found))
        return false;
    folder = found;
    return true;
}

// The kind's folders that exist: the user's first, then the installed ones in turn.
std::vector<CPFileSpec> FindDataKindFolders(std::int16_t kind) {
    std::vector<CPFileSpec> folders;
    Str255 kindName;
    // A kind without a folder name gives an empty list, which the callers turn into false or no
    // files.
    if (!GetModelesKindFolderName(kind, kindName))
        return folders;

    CPFileSpec own;
    CPFileSpec folder;
    if (GetApplicationSupportFolderSpec(own, false) && KindFolderIn(own, kindName, folder))
        folders.push_back(folder);

    for (const CPFileSpec& installed : InstalledDataFolders())
        if (KindFolderIn(installed, kindName, folder))
            folders.push_back(folder);
    return folders;
}

// Set once the sample groups were copied: a group the user deletes afterwards stays deleted.
constexpr const char* kSamplesCopiedKey = "QLRSampleGroupsCopied";

// The group folder copied as target/name through the hidden name ".name", which a copy cut short
// leaves behind and the next one replaces. The copy is the user's to change, whatever rights the
// installed files have.
bool CopyGroupFolder(const CPFileSpec& group, const CPFileSpec& target, ConstStringPtr name) {
    const CPPString hidden = CPPString::ConcatTruncated(CPPString::FromCString("."), name, 255);
    CPFileSpec partial;
    // True means that a leftover exists and must go before the copy. The call is also what sets
    // `partial`, which the steps below work on.
    if (MakeFolderSpecInFolder(target, hidden, partial) && !DeleteFolderSpec(partial))
        return false;
    // The rename comes last, so the final name appears only on a folder that is complete and
    // writable.
    if (CopyFileSpecToFolder(group, target, hidden) && MakeFileSpecWritable(partial) &&
        RenameFolderSpec(partial, name))
        return true;
    DeleteFolderSpec(partial);
    return false;
}

}  // namespace

bool FindDataKindFolder(std::int16_t kind, CPFileSpec& folder) {
    const std::vector<CPFileSpec> folders = FindDataKindFolders(kind);
    if (folders.empty())
        return false;
    folder = folders.front();
    return true;
}

bool FindDataKindFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file) {
    for (const CPFileSpec& folder : FindDataKindFolders(kind)) {
        CPFileSpec found;
        if (MakeFileSpecInFolder(folder, name, found)) {
            file = found;
            return true;
        }
    }
    return false;
}

void ListDataKindFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files) {
    files.RemoveAll();
    std::set<std::string> names;
    for (const CPFileSpec& folder : FindDataKindFolders(kind)) {
        CPArray_T<CPFileSpec> items;
        ListFolderItems(folder, items, false, false);
        // Array items count from 1.
        for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPFileSpec item;
            items.GetItem(i, item);
            const CPPString name = GetFileSpecName(item, true);
            // Visibility is tested first, so a hidden file does not claim its name and a visible
            // one in a later folder is still listed. The set refuses a name already met, which
            // lets the earliest folder win. Names are compared byte for byte, from past the length
            // byte.
            if (IsVisibleFileSpec(item) &&
                names.emplace(reinterpret_cast<const char*>(name.GetPtr() + 1), name.Length()).second)
                files.AddItem(item);
        }
    }
    // Items were added folder by folder, so the merged list has to be sorted as a whole.
    files.Sort(nullptr, [](const CPFileSpec& a, const CPFileSpec& b, std::uint32_t, void*) {
        return ComparePStrings(GetFileSpecName(a, true), GetFileSpecName(b, true));
    });
}

std::vector<CPFileSpec> InstalledDataFolders() {
    std::vector<CPFileSpec> folders;
    Str255 identifier;
    // Installed folders are named by the identifier; without it there is none to look for.
    if (!GetBundleIdentifier(identifier))
        return folders;
    for (const std::string& path : XdgDataFolders()) {
        CPFileSpec data;
        CPFileSpec installed;
        if (PathToFileSpec(path, data) && MakeFolderSpecInFolder(data, identifier, installed))
            folders.push_back(installed);
    }
    return folders;
}

std::vector<CPFileSpec> ApplicationDataFolders() {
    std::vector<CPFileSpec> folders;
    CPFileSpec own;
    if (GetApplicationSupportFolderSpec(own, false))
        folders.push_back(own);
    for (const CPFileSpec& installed : InstalledDataFolders())
        folders.push_back(installed);
    return folders;
}

bool FindApplicationDataItem(const std::string& relativePath, CPFileSpec& item) {
    for (const CPFileSpec& folder : ApplicationDataFolders()) {
        CPFileSpec found;
        // A path that converts is not yet an item: a file or a folder must really be there, or the
        // search goes on.
        if (PathToFileSpec(FileSpecToPath(folder) + "/" + relativePath, found) &&
            (FileSpecIsFile(found) || FolderSpecExists(found))) {
            item = found;
            return true;
        }
    }
    return false;
}

bool FindSampleGroupsFolder(CPFileSpec& folder) {
    const CPPString exemples = CPPString::FromStringList(kModelesList, kExemplesIndex);
    for (const CPFileSpec& data : ApplicationDataFolders()) {
        CPFileSpec samples;
        // The first folder that exists wins, even when it holds no group.
        if (MakeFolderSpecInFolder(data, exemples, samples)) {
            folder = samples;
            return true;
        }
    }
    return false;
}

bool CopySampleGroupsOnFirstStart() {
    CPPreferences preferences(CPPString().GetPtr());
    const CPPString copiedKey = CPPString::FromCString(kSamplesCopiedKey);
    bool done = false;
    // Both a key that cannot be read and a stored false lead on to the copying.
    if (preferences.GetBoolean(copiedKey.GetPtr(), false, done) && done)
        return true;
    CPFileSpec own;
    if (!GetApplicationSupportFolderSpec(own, true))
        return false;
    const CPPString exemples = CPPString::FromStringList(kModelesList, kExemplesIndex);
    CPFileSpec target;
    // The folder may not exist yet, so the result is ignored; it is created below once there is a
    // group to copy.
    MakeFolderSpecInFolder(own, exemples, target);
    bool copied = true;
    bool installedSamples = false;
    std::set<std::string> names;
    for (const CPFileSpec& installed : InstalledDataFolders()) {
        CPFileSpec samples;
        if (!MakeFolderSpecInFolder(installed, exemples, samples))
            continue;
        installedSamples = true;
        CPArray_T<CPFileSpec> items;
        ListFolderItems(samples, items, true, true);
        for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPFileSpec group;
            items.GetItem(i, group);
            const CPPString name = GetFileSpecName(group, true);
            // The name is claimed last, so a plain file or a hidden folder does not keep a later
            // installed group of that name from being copied.
            if (!FolderSpecExists(group) || !IsVisibleFileSpec(group) ||
                !names.emplace(reinterpret_cast<const char*>(name.GetPtr() + 1), name.Length()).second)
                continue;
            CPFileSpec users;
            // A plain file of that name also counts as the user's. Skipping is no failure, so
            // `copied` stays true.
            if (MakeFolderSpecInFolder(target, name, users) || FileSpecIsFile(users))
                continue;
            // A failure does not stop the loop. If the second of three groups fails, the first and
            // third are kept, the key stays unset, and the next start skips those two and tries
            // the second again.
            if (!CreateFolder(target) || !CopyGroupFolder(group, target, name))
                copied = false;
        }
    }
    // Not before every group is there, nor while none is installed: a later start tries again.
    if (copied && installedSamples)
        preferences.SetBoolean(copiedKey.GetPtr(), true);
    return copied;
}
