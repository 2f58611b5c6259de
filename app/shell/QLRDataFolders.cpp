#include "app/shell/QLRDataFolders.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct KindFolder {
    std::int16_t kind;
    std::int16_t list;
    std::int16_t index;
};

// The names are texts of string lists 361 and 602.
constexpr KindFolder kKindFolders[] = {
    {1, 361, 13},  {2, 361, 14},  {3, 602, 1},   {5, 361, 16},  {6, 361, 17},  {7, 361, 18},
    {8, 361, 19},  {9, 361, 20},  {12, 361, 23}, {13, 361, 24}, {14, 361, 25}, {15, 602, 3},
    {16, 602, 2},  {17, 602, 4},  {18, 602, 5},  {19, 602, 6},  {20, 602, 7},  {21, 602, 14},
    {22, 602, 15}, {23, 602, 16}, {24, 602, 17},
};

constexpr std::int16_t kModelesList = 361;
constexpr std::int16_t kModelesIndex = 4;

// The folders of XDG_DATA_DIRS in order; relative entries are ignored, as the XDG rules say.
std::vector<std::string> InstalledDataFolders() {
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string_view list = variable != nullptr && *variable != '\0' ? variable : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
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
    if (!GetModelesKindFolderName(kind, kindName))
        return folders;

    CPFileSpec own;
    CPFileSpec folder;
    if (GetApplicationSupportFolderSpec(own, false) && KindFolderIn(own, kindName, folder))
        folders.push_back(folder);

    Str255 identifier;
    if (!GetBundleIdentifier(identifier))
        return folders;
    for (const std::string& path : InstalledDataFolders()) {
        CPFileSpec data;
        CPFileSpec installed;
        if (PathToFileSpec(path, data) && MakeFolderSpecInFolder(data, identifier, installed) &&
            KindFolderIn(installed, kindName, folder))
            folders.push_back(folder);
    }
    return folders;
}

}  // namespace

bool GetModelesKindFolderName(std::int16_t kind, StringPtr name) {
    name[0] = 0;
    for (const KindFolder& entry : kKindFolders)
        if (entry.kind == kind) {
            GetListString(entry.list, static_cast<std::uint32_t>(entry.index), name);
            return true;
        }
    return false;
}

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
        for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPFileSpec item;
            items.GetItem(i, item);
            const CPPString name = GetFileSpecName(item, true);
            if (IsVisibleFileSpec(item) &&
                names.emplace(reinterpret_cast<const char*>(name.GetPtr() + 1), name.Length()).second)
                files.AddItem(item);
        }
    }
    files.Sort(nullptr, [](const CPFileSpec& a, const CPFileSpec& b, std::uint32_t, void*) {
        return ComparePStrings(GetFileSpecName(a, true), GetFileSpecName(b, true));
    });
}
