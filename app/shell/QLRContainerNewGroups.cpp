// New groups that the container makes in a folder of their own and fills from outside files.

#include "app/shell/QLRContainer.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRWindowServices.h"

// Shared start of the two functions below: it returns the new group's document, or null at the
// first step that fails. A failure undoes nothing, so the earlier group stays closed.
QLRUserPreferences* QLR6Container::OpenNewGroupInFolder(const CPFileSpec& folder) {
    // The group open before goes first: its file may be the one replaced.
    CloseGroup();
    if (FileSpecIsFile(folder) && !DeleteFileIfExists(folder))
        return nullptr;
    if (!CreateFolder(folder))
        return nullptr;
    // A folder "Dupont" gives "Dupont.soc", cut at the 255 bytes a Pascal string can hold.
    const CPPString name =
        CPPString::ConcatTruncated(GetFileSpecName(folder, true), CPPString::FromCString(".soc"), 255);
    CPFileSpec file;
    MakeFileSpecInFolder(folder, name, file);
    // A file left under that name is deleted first, so the group is not opened on old contents.
    if (!DeleteFileIfExists(file) || !OpenGroup(file, true))
        return nullptr;
    QLRContainerGroup* group = GetUserPreferences();
    return group != nullptr ? group->GetGroupDocument() : nullptr;
}

bool QLR6Container::NewGroupFromXmd(const CPFileSpec& folder, const CPFileSpec& transferFile) {
    QLRUserPreferences* group = OpenNewGroupInFolder(folder);
    // When the import fails, the new group stays open and only the result tells.
    return group != nullptr && group->ImportXmd(transferFile);
}

bool QLR6Container::NewGroupInFolder(const CPFileSpec& folder, std::int16_t kind) {
    QLRUserPreferences* group = OpenNewGroupInFolder(folder);
    // Runs before the null test, because the previous group was closed even if opening failed.
    FillRecentGroupsMenu();
    if (group == nullptr)
        return false;
    constexpr std::int16_t kPersonalGroup = 1;
    group->AddDefaultLists(kind == kPersonalGroup);
    GetWindowServices().RunGroupAssistant(group);
    return true;
}
