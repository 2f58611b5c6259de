#pragma once
// Folders made, copied and emptied, items opened on the desktop, the standard folders, zip
// archives through the system's zip tools, and CPFolderRef, a place that holds files. Like the
// file location operations, none throws and none replaces an existing item.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class CPFilesPack;

// Each makes every missing folder on the way; true when the folder exists afterwards.
bool CreateFolder(const CPFileSpec& folder);
// `created` receives the folder's location first, whatever happens next.
bool CreateFolderSpec(const CPFileSpec& folder, CPFileSpec& created);
// True at once when folder/name is a folder; `spec` is set only on success.
bool CreateFolderInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec);
// Removes the folder's entries, the first listed first; false at the first one that stays.
bool EmptyFolder(const CPFileSpec& folder);
// Makes destination/name (or takes the folder already there) and copies every entry of the source
// into it, merging into the folders already there; false at the first entry whose name is taken
// or that fails, the entries copied before it staying. A missing source copies nothing; one that
// cannot be read, or a destination inside the source, fails.
bool CopyFolderContents(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name);
// The same, then marks the copy as a package, which this system cannot do: false once copied.
bool CopyFolderAsPackage(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name);

// Each with the desktop's preferred application.
bool OpenFileSpec(const CPFileSpec& spec);
bool OpenFolderSpec(const CPFileSpec& folder);
// Starts the desktop's calculator when one is installed; true whatever happens.
bool OpenCalculator();
// Selects the existing item in the desktop's file manager, or opens its enclosing folder when no
// file manager answers.
bool RevealFileSpec(const CPFileSpec& spec);

// The standard folders; false when the system gives none or a file location cannot hold its path.
// The folder of the running program.
bool GetBundleFolderSpec(CPFileSpec& folder);
bool GetHomeFolderSpec(CPFileSpec& folder);
bool GetDocumentsFolderSpec(CPFileSpec& folder);
bool GetDesktopFolderSpec(CPFileSpec& folder);
// The user's data folder.
bool GetApplicationSupportBaseSpec(CPFileSpec& folder);
// Our folder in the user's data folder, created when missing.
bool GetApplicationSupportFolderSpec(CPFileSpec& folder, bool create);
// The user's configuration folder.
bool GetPreferencesFolderSpec(CPFileSpec& folder);
// The user's cache folder followed by our bundle identifier (not created).
bool GetCachesFolderSpec(CPFileSpec& folder);
bool GetTemporaryFolderSpec(CPFileSpec& folder);
// The user's Dropbox folder, told by ~/.dropbox/host.db; otherwise home/DropBox, true when that
// folder exists.
bool FindCloudSyncFolder(CPFileSpec& folder);

// Zip archives. Unpacking goes through a working folder of its own, named with "_" and the first
// free number and removed afterwards; only plain files and folders come out of it, never links.
// The archive's first file (as a working folder beside the archive lists it), alone, copied into
// the destination; `spec` is set to it on success.
bool UnzipFileToFolder(const CPFileSpec& zip, const CPFileSpec& destination, CPFileSpec& spec);
// The same into the folder that holds the archive.
bool UnzipFileBeside(const CPFileSpec& zip, CPFileSpec& spec);
// A zipped statement's first file, unpacked beside the archive under a name no item has there (the
// file's own name, else " 2", " 3"… before its extension). An archive of more than 256 entries or
// 64 MB in all is refused before anything is unpacked, and no file it writes may grow beyond
// that, whatever its headers say. `spec` is set only on success.
bool UnzipStatementFile(const CPFileSpec& zip, CPFileSpec& spec);
// Every file under the source folder, recursively and without its path, into the archive
// destination/name (an archive already there is updated, as the tool does); false when the tool
// fails.
bool ZipFolder(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name);
// Every file and folder of the archive into the destination (made when missing), through a
// hidden working folder inside it. Files already there stay as they are; false when the tool
// fails or a folder cannot be made.
bool UnzipArchive(const CPFileSpec& zip, const CPFileSpec& destination);
// The archive's entry of exactly that name, written whole as the new file destination/name (an
// empty entry gives an empty file); false when the entry is missing or the file cannot be written.
bool ExtractFileFromZip(const CPFileSpec& zip, ConstStringPtr entryName, const CPFileSpec& destination,
                        ConstStringPtr name);

// A place that holds files: a folder, a name prefix (the start of a web address), or a folder
// item inside a files pack (0 for the pack's top level).
class CPFolderRef {
public:
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kFolder = 1;
    static constexpr std::uint32_t kNamePrefix = 2;
    static constexpr std::uint32_t kPackFolder = 3;

    CPFolderRef() = default;
    static CPFolderRef FromFileSpec(const CPFileSpec& folder);
    static CPFolderRef FromNamePrefix(ConstStringPtr prefix);
    // The pack is not owned.
    static CPFolderRef FromPackFolder(CPFilesPack* pack, std::int16_t folderIndex);

    // The place of the item called name inside this one, of the same kind. A folder that a file
    // location cannot hold gives an empty place; a name missing from a pack folder gives the pack's top.
    CPFolderRef MakeChild(ConstStringPtr name) const;
    // A name prefix cannot tell: it beeps and answers false.
    bool HasFile(ConstStringPtr name) const;
    // Any name in a pack folder; in a folder, a file that is not hidden.
    bool HasVisibleFile(ConstStringPtr name) const;
    bool GetItemName(std::int32_t n, StringPtr name, bool& isFolder) const;
    bool GetItemSpec(std::int32_t n, CPFileSpec& spec, bool& isFolder) const;
    bool GetFileSpecOf(ConstStringPtr name, CPFileSpec& spec) const;

    std::uint32_t kind = kEmpty;
    CPFileSpec folder{};
    CPFilesPack* pack = nullptr;
    std::int16_t packFolder = 0;
    CPPString prefix{};
};
