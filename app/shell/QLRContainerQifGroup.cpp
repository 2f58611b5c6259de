// The container's new group made from a folder of QIF files.

#include "app/shell/QLRContainer.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPExceptionReport.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"

namespace {

constexpr const char* kQifExtension = ".qif";
constexpr const char* kGroupExtension = ".soc";

}  // namespace

// The QIF files are listed before anything is closed or deleted. Exceptions from the preparing
// steps are reported and become false; the opening and the import come after the try block, so
// theirs pass to the caller.
bool QLR6Container::NewGroupFromQifFolder(const CPFileSpec& qifFolder, const CPFileSpec& groupFolder) {
    CPArray_T<CPFileSpec> items;
    ListFolderItems(qifFolder, items, false, true);
    CPArray_T<CPFileSpec> qifFiles;
    const CPPString extension = CPPString::FromCString(kQifExtension);
    // Items are numbered from 1, so the last one is GetCount() itself.
    for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
        CPFileSpec item;
        items.GetItem(n, item);
        if (FileSpecNameEndsWith(item, extension, false))
            qifFiles.AddItem(item);
    }

    CPFileSpec groupFile;
    try {
        // The group open before goes first: its file may be the one replaced.
        CloseGroup();
        const CPPString name = CPPString::Concat(GetFileSpecName(groupFolder, true),
                                                 CPPString::FromCString(kGroupExtension));
        // The folder must exist before a file is placed in it. A false from MakeFileSpecInFolder
        // is accepted as long as it filled in a path (path[0] is the length), as for a file not
        // there yet.
        if (!CreateFolder(groupFolder) ||
            (!MakeFileSpecInFolder(groupFolder, name, groupFile) && groupFile.path[0] == 0) ||
            !DeleteFileIfExists(groupFile))
            throw CPException::FromCode(cp_error::kUnresolvedFile);
    } catch (...) {
        ReportCurrentException(cp_error_text::kList, cp_error_text::kGeneral);
        return false;
    }
    if (!OpenGroup(groupFile, true) || GetUserPreferences() == nullptr)
        return false;
    // A folder without QIF files still leads here, with an empty array and the new group open.
    return GetUserPreferences()->GetGroupDocument()->CreateComptesFromQifFiles(qifFiles);
}
