#pragma once
// A file or folder named by its full path, and the operations on it. None throws: each reports
// success as a boolean (or 0 / an empty text) and never replaces an existing item.
//
// A document's resource part is the side file "X.rsrc" beside its file X: copying, moving,
// renaming, replacing and deleting a file carry its side file along, both or neither (a step
// that fails undoes the one before it).

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

template <typename T>
class CPArray_T;

struct CPFileSpec {
    // 0 in every file location we build; compared, otherwise meaningless.
    std::uint32_t leadingWord = 0;
    // The full POSIX path in Mac Roman, no trailing "/" for folders.
    Str255 path = {0};
};

// Building and naming. Paths in and out are UTF-8; a path the file location cannot hold whole
// (a character without a Mac Roman form, more than 254 characters) fails.
bool PathToFileSpec(std::string_view path, CPFileSpec& spec);
std::string FileSpecToPath(const CPFileSpec& spec);
bool GetFileSpecPath(const CPFileSpec& spec, std::string& path);
bool EqualFileSpecs(const CPFileSpec& a, const CPFileSpec& b);
// The last path component; without the extension everything from its last "." on goes.
CPPString GetFileSpecName(const CPFileSpec& spec, bool keepExtension);
// The text after the last "."; the whole name when it has none.
CPPString GetFileSpecExtension(const CPFileSpec& spec);
// Replaces the last component of the file location (nothing happens on disk).
bool SetFileSpecName(CPFileSpec& spec, ConstStringPtr name);
bool FileSpecNameEndsWith(const CPFileSpec& spec, ConstStringPtr text, bool exact);
// Within 255 characters.
void AppendToFileSpecPath(CPFileSpec& spec, ConstStringPtr text);
// The file location of folder/name is set whenever it can be built; true when it names an
// existing file (respectively folder).
bool MakeFileSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec);
bool MakeFolderSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec);
// The enclosing folder, set whenever there is one; true when it exists.
bool GetParentFolderSpec(const CPFileSpec& spec, CPFileSpec& folder);

// Names that come from outside (typed, imported, downloaded) made into one item of a folder: "/"
// becomes "-" and NUL goes, so that the name stays one component; false, `fileName` empty, when
// nothing is left or only "." or "..", which name no file.
bool FileNameFromOutsideName(ConstStringPtr name, StringPtr fileName);
// Whether the item lies below the folder once "." and ".." are worked out of both paths.
bool FileSpecIsInFolder(const CPFileSpec& item, const CPFileSpec& folder);
// folder/(the name made as above), built only when it stays inside the folder; true when it
// could be built (whether or not an item is there).
bool MakeSpecFromOutsideName(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec);

// Tests and attributes.
bool FolderSpecExists(const CPFileSpec& spec);
bool FileSpecIsFile(const CPFileSpec& spec);
// The file or its disk is locked: our rights or its file system refuse writing it, or nobody at
// all may write it. False for a missing file.
bool FileSpecIsLocked(const CPFileSpec& spec);
// The system keeps no type codes: the type comes from the extension, the creator is 0, and
// setting either changes nothing and succeeds.
OSType GetFileSpecType(const CPFileSpec& spec);
OSType GetFileSpecCreator(const CPFileSpec& spec);
bool SetFileSpecType(const CPFileSpec& spec, OSType type);
bool SetFileSpecCreator(const CPFileSpec& spec, OSType creator);
// 0 when the file system does not tell.
CPDate GetFileSpecCreationDate(const CPFileSpec& spec);
CPDate GetFileSpecModificationDate(const CPFileSpec& spec);
// Hidden items are those whose name starts with "."; a missing item counts as visible.
bool IsVisibleFileSpec(const CPFileSpec& spec);
// The system has no package folders: none is one, and setting the attribute fails.
bool IsPackageFolder(const CPFileSpec& spec);
bool SetPackageFolder(const CPFileSpec& spec, bool package);
// The two items' days compared (CompareCPDates without the time): 0 for the same day.
std::int32_t CompareFileCreationDates(const CPFileSpec& a, const CPFileSpec& b);
std::int32_t CompareFileModificationDates(const CPFileSpec& a, const CPFileSpec& b);

// Folder contents, in the order the system lists them (not sorted, hidden entries included).
// The n-th entry (1-based); nothing is set on failure (no such entry, a folder that cannot be
// listed, an entry gone or whose path a file location cannot hold).
bool GetFolderItemSpec(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec, bool& isFolder);
// The n-th entry that is a file (respectively a folder).
bool GetNthFileInFolder(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec);
bool GetNthSubfolder(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec);
// Empties the array, then appends every file (and folder when asked), sorted by name on request.
void ListFolderItems(const CPFileSpec& folder, CPArray_T<CPFileSpec>& items, bool includeFolders, bool sort);

// Deleting (a folder with all its contents), renaming and moving.
bool DeleteFileSpec(const CPFileSpec& spec);
bool DeleteFolderSpec(const CPFileSpec& spec);
// The caller's file location is not updated.
bool RenameFileSpec(const CPFileSpec& spec, ConstStringPtr newName);
bool RenameFolderSpec(const CPFileSpec& spec, ConstStringPtr newName);
bool MoveFileSpecToFolder(const CPFileSpec& spec, const CPFileSpec& folder);
// Copies a file or a whole folder to folder/name.
bool CopyFileSpecToFolder(const CPFileSpec& spec, const CPFileSpec& folder, ConstStringPtr name);
// The item, and everything in a folder, readable and writable by the user who owns it.
bool MakeFileSpecWritable(const CPFileSpec& spec);
// Both must be files: the target becomes the source in one step and the source's name goes.
// The target takes the source's side file with it, or is left without one.
bool ReplaceFileWithFile(const CPFileSpec& target, const CPFileSpec& source);
// A hidden name beside the file, free now, with the file's extension: where a new document is
// made whole before it takes the file's name (PutDocumentInPlace).
bool MakeTemporarySibling(const CPFileSpec& file, CPFileSpec& temporary);
// The document made at `made` takes the place of `file`: a document there goes first, then the
// made one's resource part and its file move in, that order, and the folder is flushed, so that
// a crash leaves the former document, none, or the new one whole. False when it cannot.
bool PutDocumentInPlace(const CPFileSpec& made, const CPFileSpec& file);

// The same operations with the reason of a failure, for the file stream: 0, a platform error
// code, or cp_error::kUnresolvedFile when a file location does not name an existing item or the
// resulting one cannot be built.
namespace file_spec_codes {
std::int16_t Delete(const CPFileSpec& spec);
std::int16_t Rename(const CPFileSpec& spec, ConstStringPtr newName);
// `moved` receives the item's new file location on success; cp_error::kMessageSaysAll when that file
// location cannot be built (nothing moves then).
std::int16_t MoveToFolder(const CPFileSpec& spec, const CPFileSpec& folder, CPFileSpec& moved);
}  // namespace file_spec_codes
