/*
 * Keeps file locations as Mac Roman paths in Pascal strings and carries out file work on them
 * through UTF-8 paths. A location is turned into a normalized path, handed to the platform calls,
 * and any resulting path comes back through a conversion that refuses what the string cannot hold.
 * A document may have a resource part beside it, and the code that deletes, moves, copies or
 * replaces documents handles the two together, undoing the first step when the second fails.
 * Deleting, renaming and moving are done by the functions in file_spec_codes, which return error
 * codes; their boolean counterparts only compare the code with 0.
 */
#include "framework/foundation/io/CPFileSpec.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/DateText.h"
#include "platform/files/FileSystem.h"
#include "platform/files/WriteSteps.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Texts from the platform keep one character less than a Pascal string holds.
constexpr std::size_t kMaxPlatformLength = 254;

// Absolute, without repeated or trailing "/"; empty when there is no path.
std::string Normalized(std::string_view path) {
    if (path.empty())
        return {};
    std::string full;
    // A relative path is completed with the process's current folder, so the same text can give
    // another result after that folder changes. When the current folder cannot be read the result
    // is empty, which callers take as no path.
    if (path.front() != '/') {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (error)
            return {};
        full = current.string() + "/";
    }
    full.append(path);
    // A "/" is kept only when the character before it is not one, so "/a//b/" becomes "/a/b/" here
    // and "/a/b" after the trailing slash goes. Components such as ".." pass through unchanged.
    std::string out;
    out.reserve(full.size());
    for (char c : full)
        if (c != '/' || out.empty() || out.back() != '/')
            out.push_back(c);
    // The size test keeps the root "/" from becoming an empty text, which would mean no path.
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::size_t CodePoints(const std::string& utf8) {
    // Counts the bytes that do not continue a UTF-8 sequence, those whose top two bits are not 10.
    // "é", stored as C3 A9, counts once.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The file location of a UTF-8 path; false, leaving `spec` alone, when the path is empty, holds a
// character without a Mac Roman form or would be cut.
bool SpecFromPath(std::string_view utf8, CPFileSpec& spec) {
    const std::string path = Normalized(utf8);
    if (path.empty())
        return false;
    Str255 text;
    platform::Utf8ToPString(path.data(), path.size(), text);
    // Composing accents only shortens a text, so a cut shows as more characters than were kept.
    if (text[0] == 0 || (text[0] == kMaxPlatformLength && CodePoints(path) > kMaxPlatformLength))
        return false;
    // Written only after every check has passed, and from a text of its own, so a caller may pass
    // the location its path was derived from. The extra byte in the copy is the length byte.
    spec.leadingWord = 0;
    std::memcpy(spec.path, text, static_cast<std::size_t>(text[0]) + 1);
    return true;
}

// "/a/b" gives "/a" and "/a" gives "/". The root has no parent and gives an empty text, which
// callers treat as failure.
std::string ParentPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (path.size() < 2 || slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // The root already is the separator: joining it plainly with "a" would give "//a".
    return (folder == "/" ? "" : folder) + "/" + name;
}

// folder/name as UTF-8; empty when the folder has no path.
std::string ChildPath(const CPFileSpec& folder, ConstStringPtr name) {
    const std::string folderPath = FileSpecToPath(folder);
    // Without this test an empty folder path would be joined as "/name" and point into the root
    // folder.
    if (folderPath.empty())
        return {};
    return JoinPath(folderPath, platform::PStringToUtf8(name));
}

// 1-based position of the first character of the last component.
int NameStart(ConstStringPtr path) {
    // Walks back from the end to the last "/". For "/a/bc", of length 5, it stops at 3 and returns
    // 4. A text without "/" gives 1, and one ending in "/" gives a position just past the end,
    // hence an empty name.
    int start = path[0];
    while (start > 0 && path[start] != '/')
        --start;
    return start + 1;
}

// 1-based position of the last "." of the last component; 0 when it has none.
int LastDot(ConstStringPtr path) {
    // The search stops at the start of the last component, so the dot in "/a.b/c" is not found. A
    // leading dot does count: in "/a/.x" it is at position 4.
    for (int i = path[0]; i >= NameStart(path); --i)
        if (path[i] == '.')
            return i;
    return 0;
}

CPDate DateFromSeconds(bool known, std::int64_t seconds) {
    if (!known)
        return 0;
    // The platform's seconds are moved to the 1904 epoch, then held within what CPDate can store.
    // An earlier moment becomes 0, the same value as an unknown date.
    const std::int64_t date = seconds + CPDataEncoding::kSeconds1904To1970;
    return static_cast<CPDate>(std::clamp<std::int64_t>(date, 0, std::numeric_limits<CPDate>::max()));
}

// A new name must stay in the item's own folder.
bool IsPlainName(ConstStringPtr name) {
    return name[0] > 0 && std::memchr(name + 1, '/', name[0]) == nullptr;
}

// The entries of a folder that still exist and that a file location can hold, in listing order.
struct FolderEntry {
    CPFileSpec spec;
    bool isFolder;
};

std::vector<FolderEntry> ListEntries(const CPFileSpec& folder) {
    const std::string path = FileSpecToPath(folder);
    std::vector<std::string> names;
    std::vector<FolderEntry> entries;
    // A folder that cannot be listed gives the same empty result as a folder without entries;
    // callers cannot tell the two apart here.
    if (platform::ListFolder(path, names) != platform::file_error::kNone)
        return entries;
    for (const std::string& name : names) {
        const std::string item = JoinPath(path, name);
        FolderEntry entry{};
        // The names were read beforehand, so an item may have gone since. One whose path a
        // location cannot hold is skipped too, and the entries after it move up in the numbering.
        if (platform::ItemExists(item) && SpecFromPath(item, entry.spec)) {
            entry.isFolder = platform::IsFolder(item);
            entries.push_back(entry);
        }
    }
    return entries;
}

bool NthEntryOfKind(const CPFileSpec& folder, std::int32_t n, bool folders, CPFileSpec& spec) {
    std::int32_t seen = 0;
    for (const FolderEntry& entry : ListEntries(folder))
        if (entry.isFolder == folders && ++seen == n) {
            spec = entry.spec;
            return true;
        }
    return false;
}

// Orders by last component with its extension. The two unnamed parameters are there only to fit
// the sort callback.
int CompareNames(const CPFileSpec& a, const CPFileSpec& b, std::uint32_t, void*) {
    return platform::CompareTexts(GetFileSpecName(a, true), GetFileSpecName(b, true));
}

// The side file of a document: "X.rsrc" beside the file X. Empty when there is none (folders
// have none).
std::string SideFileOf(const std::string& path) {
    if (!platform::ItemExists(path) || platform::IsFolder(path))
        return {};
    const std::string side = path + ".rsrc";
    return platform::ItemExists(side) && !platform::IsFolder(side) ? side : std::string();
}

// Moves or copies an item to a new path, a document with its side file: both or neither, and
// nothing changes when either name is taken.
using TransferItem = std::int16_t (*)(const std::string& from, const std::string& to);

std::int16_t TransferWithSideFile(const std::string& from, const std::string& to, TransferItem transfer,
                                  TransferItem undo) {
    // Looked up before anything moves, since the side file is found only while its document is
    // still at the old path.
    const std::string side = SideFileOf(from);
    if (side.empty())
        return transfer(from, to);
    const std::string sideTarget = to + ".rsrc";
    // Both target names are tested before the first transfer, so a taken side name is discovered
    // while there is still nothing to undo.
    if (platform::ItemExists(to) || platform::ItemExists(sideTarget))
        return platform::file_error::kDuplicateName;
    if (const std::int16_t error = transfer(from, to); error != platform::file_error::kNone)
        return error;
    const std::int16_t error = transfer(side, sideTarget);
    // The arguments are swapped: a move is undone by moving back from the new path, a copy by
    // deleting what was just made there. The caller receives the side file's error, not the
    // outcome of the undo.
    if (error != platform::file_error::kNone)
        undo(to, from);
    return error;
}

// Names that a resource part takes while it waits to be restored or removed; far more than a
// folder ever holds at once.
constexpr int kMaxAsideNames = 10000;

// Renames a file to a hidden name of its own in its folder, the first one free.
std::int16_t SetAside(const std::string& path, std::string& aside) {
    const std::string folder = ParentPath(path);
    // This value is returned as it stands when the path has no parent folder, because the loop
    // then never runs.
    std::int16_t error = platform::file_error::kBadName;
    for (int n = 1; n <= kMaxAsideNames && !folder.empty(); ++n) {
        const std::string candidate = JoinPath(folder, ".qlr-aside-" + std::to_string(n));
        // The move itself tells whether a name is free: a duplicate-name error goes on to the next
        // number, any other error ends the search. If the first two names are taken, the file
        // becomes ".qlr-aside-3". `aside` is set only on success.
        error = platform::MoveItem(path, candidate);
        if (error == platform::file_error::kNone)
            aside = candidate;
        if (error != platform::file_error::kDuplicateName)
            break;
    }
    return error;
}

std::int16_t MoveWithSideFile(const std::string& from, const std::string& to) {
    return TransferWithSideFile(from, to, &platform::MoveItem, &platform::MoveItem);
}

// The second parameter only fits the TransferItem signature. The source of a copy was never
// changed, so deleting the copy is the whole undo.
std::int16_t RemoveCopy(const std::string& copy, const std::string&) {
    return platform::DeleteItem(copy);
}

std::int16_t CopyWithSideFile(const std::string& from, const std::string& to) {
    return TransferWithSideFile(from, to, &platform::CopyItem, &RemoveCopy);
}

}  // namespace

CPPString CPPString::FromFileSpecPath(const CPFileSpec& spec) {
    // Goes through the normalized path, so the text is absolute and may differ from the characters
    // stored in the location.
    const std::string path = FileSpecToPath(spec);
    Str255 text;
    platform::Utf8ToPString(path.data(), path.size(), text);
    return FromPString(text);
}

bool PathToFileSpec(std::string_view path, CPFileSpec& spec) {
    return SpecFromPath(path, spec);
}

std::string FileSpecToPath(const CPFileSpec& spec) {
    // Only the path counts here, the leading word plays no part. A location holding a relative
    // path is resolved anew at each call.
    return Normalized(platform::PStringToUtf8(spec.path));
}

bool GetFileSpecPath(const CPFileSpec& spec, std::string& path) {
    // The answer is true even when the path comes out empty, so a caller that depends on a path
    // must test the text itself.
    path = FileSpecToPath(spec);
    return true;
}

bool EqualFileSpecs(const CPFileSpec& a, const CPFileSpec& b) {
    // Compares bytes with the length byte first, so different lengths differ at once. Nothing is
    // normalized: "/a" and "/a/" are unequal here, as are names that differ only in case.
    return a.leadingWord == b.leadingWord && std::memcmp(a.path, b.path, static_cast<std::size_t>(a.path[0]) + 1) == 0;
}

CPPString GetFileSpecName(const CPFileSpec& spec, bool keepExtension) {
    // For "/d/a.txt", of length 8, the name starts at 4 and the dot is at 5. Without the extension
    // the end is 5 and one character, "a", is taken; with it the end is 9 and five are taken.
    const int start = NameStart(spec.path);
    const int dot = keepExtension ? 0 : LastDot(spec.path);
    const int end = dot > 0 ? dot : spec.path[0] + 1;
    CPPString name = CPPString::FromSubstring(spec.path, start, end - start);
    name.SetCapacity(CPPString::kMaxLength);
    return name;
}

CPPString GetFileSpecExtension(const CPFileSpec& spec) {
    const int dot = LastDot(spec.path);
    // A name without a dot is returned whole, so an empty result means an empty name or one that
    // ends in a dot.
    const int start = dot > 0 ? dot + 1 : NameStart(spec.path);
    CPPString extension = CPPString::FromSubstring(spec.path, start, spec.path[0] + 1 - start);
    extension.SetCapacity(CPPString::kMaxLength);
    return extension;
}

bool SetFileSpecName(CPFileSpec& spec, ConstStringPtr name) {
    // The parent is worked out before the location is rewritten. The root has none and fails. The
    // new name is not checked for "/" here; Rename does that before calling.
    const std::string parent = ParentPath(FileSpecToPath(spec));
    if (parent.empty())
        return false;
    return SpecFromPath((parent == "/" ? "" : parent) + "/" + platform::PStringToUtf8(name), spec);
}

bool FileSpecNameEndsWith(const CPFileSpec& spec, ConstStringPtr text, bool exact) {
    // The whole path is compared, not just the last component.
    return PStringEndsWith(spec.path, text, exact);
}

void AppendToFileSpecPath(CPFileSpec& spec, ConstStringPtr text) {
    // Takes only as much as the string has room for and drops the rest silently. The characters
    // are copied before the length byte changes, because their place is computed from the old
    // length.
    const int count = std::min<int>(text[0], CPPString::kMaxLength - spec.path[0]);
    std::memcpy(spec.path + 1 + spec.path[0], text + 1, static_cast<std::size_t>(count));
    spec.path[0] = static_cast<unsigned char>(spec.path[0] + count);
}

bool MakeFileSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec) {
    // The location is filled in before the file is looked for. False can therefore come with a
    // usable `spec`, when nothing or a folder has that name, or with `spec` untouched, when the
    // path cannot be held.
    return SpecFromPath(ChildPath(folder, name), spec) && FileSpecIsFile(spec);
}

bool MakeFolderSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec) {
    // As with files, `spec` already names the place when only the existence test fails.
    return SpecFromPath(ChildPath(folder, name), spec) && FolderSpecExists(spec);
}

bool GetParentFolderSpec(const CPFileSpec& spec, CPFileSpec& folder) {
    // The parent path is complete before `folder` is written, so both arguments may be the same
    // location. The root gives false.
    return SpecFromPath(ParentPath(FileSpecToPath(spec)), folder) && FolderSpecExists(folder);
}

bool FileNameFromOutsideName(ConstStringPtr name, StringPtr fileName) {
    std::string made;
    for (int i = 1; i <= name[0]; ++i) {
        // "a/b" becomes "a-b" and zero characters are dropped, so the result is never longer than
        // the input and fits its length byte.
        if (name[i] == '/')
            made += '-';
        else if (name[i] != 0)
            made += static_cast<char>(name[i]);
    }
    // These two names stand for the folder itself and its parent, not for a file in it, so they
    // count as no name at all.
    if (made == "." || made == "..")
        made.clear();
    fileName[0] = static_cast<unsigned char>(made.size());
    std::memcpy(fileName + 1, made.data(), made.size());
    return !made.empty();
}

bool FileSpecIsInFolder(const CPFileSpec& item, const CPFileSpec& folder) {
    // Normalizing resolves ".." in the text first: "/a/b/../../c" becomes "/c" and is not inside
    // "/a". Links on disk are not followed.
    const std::filesystem::path inner = std::filesystem::path(FileSpecToPath(item)).lexically_normal();
    const std::filesystem::path outer = std::filesystem::path(FileSpecToPath(folder)).lexically_normal();
    if (inner.empty() || outer.empty())
        return false;
    // Compares whole components: against "/a", the item "/a/b" gives "b", "/a" itself gives "."
    // and "/ab" gives "../ab". Only the first counts as inside.
    const std::filesystem::path relative = inner.lexically_relative(outer);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

bool MakeSpecFromOutsideName(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec) {
    Str255 fileName;
    // Built in a location of its own so that `spec` keeps its value when any of the three checks
    // fails.
    CPFileSpec made{};
    if (!FileNameFromOutsideName(name, fileName) || !SpecFromPath(ChildPath(folder, fileName), made) ||
        !FileSpecIsInFolder(made, folder))
        return false;
    spec = made;
    return true;
}

bool FolderSpecExists(const CPFileSpec& spec) {
    return platform::IsFolder(FileSpecToPath(spec));
}

bool FileSpecIsFile(const CPFileSpec& spec) {
    const std::string path = FileSpecToPath(spec);
    return platform::ItemExists(path) && !platform::IsFolder(path);
}

bool FileSpecIsLocked(const CPFileSpec& spec) {
    return FileSpecIsFile(spec) && platform::IsWriteProtected(FileSpecToPath(spec));
}

OSType GetFileSpecType(const CPFileSpec& spec) {
    // The type follows from the extension alone, the contents are never read. Several extensions
    // may share one type, and an extension not listed here gives 0.
    static const struct {
        const char* extension;
        OSType type;
    } kTypes[] = {
        {"txt", FourCC("TEXT")},       {"text", FourCC("TEXT")},      {"csv", FourCC("TEXT")},
        {"tab", FourCC("TEXT")},       {"pdf", FourCC("PDF ")},       {"qlrgroupe", FourCC("USR3")},
        {"grp", FourCC("USR3")},       {"qlrcompte", FourCC("CPT3")}, {"cpt", FourCC("CPT3")},
        {"soc", FourCC("SOC3")},       {"xmd", FourCC("XMDF")},
    };
    // "Courant.CPT" is as much an account as "Courant.cpt".
    const CPPString extension = GetFileSpecExtension(spec);
    for (const auto& entry : kTypes)
        if (EqualPStringsWithOptions(extension, CPPString::FromCString(entry.extension), false, true))
            return entry.type;
    return 0;
}

OSType GetFileSpecCreator(const CPFileSpec&) {
    return 0;
}

// Nothing is stored: a later GetFileSpecType still answers from the extension, whatever was set
// here.
bool SetFileSpecType(const CPFileSpec&, OSType) {
    return true;
}

bool SetFileSpecCreator(const CPFileSpec&, OSType) {
    return true;
}

CPDate GetFileSpecCreationDate(const CPFileSpec& spec) {
    std::int64_t seconds = 0;
    const bool known = platform::GetCreationTime(FileSpecToPath(spec), seconds);
    return DateFromSeconds(known, seconds);
}

CPDate GetFileSpecModificationDate(const CPFileSpec& spec) {
    std::int64_t seconds = 0;
    const bool known = platform::GetModificationTime(FileSpecToPath(spec), seconds);
    return DateFromSeconds(known, seconds);
}

bool IsVisibleFileSpec(const CPFileSpec& spec) {
    return !platform::IsHiddenItem(FileSpecToPath(spec));
}

bool IsPackageFolder(const CPFileSpec& spec) {
    return FolderSpecExists(spec) && platform::HasPackageAttribute(FileSpecToPath(spec));
}

bool SetPackageFolder(const CPFileSpec& spec, bool package) {
    // A file, or a missing item, fails before any attribute is written.
    return FolderSpecExists(spec) && platform::SetPackageAttribute(FileSpecToPath(spec), package);
}

std::int32_t CompareFileCreationDates(const CPFileSpec& a, const CPFileSpec& b) {
    // A date that cannot be read enters the comparison as 0.
    return CompareCPDates(GetFileSpecCreationDate(a), GetFileSpecCreationDate(b), false);
}

std::int32_t CompareFileModificationDates(const CPFileSpec& a, const CPFileSpec& b) {
    return CompareCPDates(GetFileSpecModificationDate(a), GetFileSpecModificationDate(b), false);
}

bool GetFolderItemSpec(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec, bool& isFolder) {
    const std::string path = FileSpecToPath(folder);
    std::vector<std::string> names;
    // Here n counts every listed name, files and folders alike. An entry that has gone or cannot
    // be held makes its own number fail instead of being skipped, so false does not prove that the
    // list has ended.
    if (n < 1 || platform::ListFolder(path, names) != platform::file_error::kNone ||
        static_cast<std::size_t>(n) > names.size())
        return false;
    const std::string item = JoinPath(path, names[static_cast<std::size_t>(n) - 1]);
    CPFileSpec found;
    if (!platform::ItemExists(item) || !SpecFromPath(item, found))
        return false;
    spec = found;
    isFolder = platform::IsFolder(item);
    return true;
}

bool GetNthFileInFolder(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec) {
    // The folder is listed again on every call, so numbers shift when files are added or removed
    // between calls.
    return NthEntryOfKind(folder, n, false, spec);
}

bool GetNthSubfolder(const CPFileSpec& folder, std::int32_t n, CPFileSpec& spec) {
    return NthEntryOfKind(folder, n, true, spec);
}

void ListFolderItems(const CPFileSpec& folder, CPArray_T<CPFileSpec>& items, bool includeFolders, bool sort) {
    // Emptied first, so an unreadable folder leaves an empty list and not the former contents.
    items.RemoveAll();
    for (const FolderEntry& entry : ListEntries(folder))
        if (!entry.isFolder || includeFolders)
            items.AddItem(entry.spec);
    if (sort)
        items.Sort(nullptr, &CompareNames);
}

bool DeleteFileSpec(const CPFileSpec& spec) {
    return file_spec_codes::Delete(spec) == 0;
}

bool DeleteFolderSpec(const CPFileSpec& spec) {
    return file_spec_codes::Delete(spec) == 0;
}

bool RenameFileSpec(const CPFileSpec& spec, ConstStringPtr newName) {
    return file_spec_codes::Rename(spec, newName) == 0;
}

bool RenameFolderSpec(const CPFileSpec& spec, ConstStringPtr newName) {
    return file_spec_codes::Rename(spec, newName) == 0;
}

bool MoveFileSpecToFolder(const CPFileSpec& spec, const CPFileSpec& folder) {
    CPFileSpec moved;
    return file_spec_codes::MoveToFolder(spec, folder, moved) == 0;
}

bool CopyFileSpecToFolder(const CPFileSpec& spec, const CPFileSpec& folder, ConstStringPtr name) {
    const std::string path = FileSpecToPath(spec);
    CPFileSpec target;
    // A plain name keeps the copy directly in the folder, and the target location is built before
    // any copying, so a path too long for it fails with nothing written.
    if (!platform::ItemExists(path) || !FolderSpecExists(folder) || !IsPlainName(name) ||
        !SpecFromPath(ChildPath(folder, name), target))
        return false;
    // The target path is read back from its location, so the copy gets exactly the name that the
    // location will later look up.
    return CopyWithSideFile(path, FileSpecToPath(target)) == platform::file_error::kNone;
}

bool MakeFileSpecWritable(const CPFileSpec& spec) {
    return platform::GiveOwnerWriteAccess(FileSpecToPath(spec)) == platform::file_error::kNone;
}

bool ReplaceFileWithFile(const CPFileSpec& target, const CPFileSpec& source) {
    if (!FileSpecIsFile(target) || !FileSpecIsFile(source))
        return false;
    const std::string targetPath = FileSpecToPath(target);
    const std::string sourcePath = FileSpecToPath(source);
    const std::string side = SideFileOf(sourcePath);
    const std::string targetSide = targetPath + ".rsrc";
    // SideFileOf passes over folders, so a folder of this name would not be set aside below and
    // would still occupy the name the new resource part needs.
    if (!side.empty() && platform::IsFolder(targetSide))
        return false;
    // The target's old resource part waits aside until the new pair is in place, then goes: the
    // target ends with the source's resource part or none.
    const std::string oldSide = SideFileOf(targetPath);
    std::string aside;
    if (!oldSide.empty() && SetAside(oldSide, aside) != platform::file_error::kNone)
        return false;
    // The resource part goes in before the file. If replacing the file then fails, moving the part
    // back is enough to undo this step.
    std::int16_t error = side.empty() ? platform::file_error::kNone : platform::MoveItem(side, targetSide);
    if (error == platform::file_error::kNone) {
        error = platform::ReplaceFile(targetPath, sourcePath);
        if (error != platform::file_error::kNone && !side.empty())
            platform::MoveItem(targetSide, side);
    }
    if (error != platform::file_error::kNone) {
        // Must come after the new part has left this name again, since a move does not replace an
        // existing item.
        if (!aside.empty())
            platform::MoveItem(aside, oldSide);
        return false;
    }
    // Replaced: an old part that cannot be removed only stays hidden.
    if (!aside.empty())
        platform::DeleteItem(aside);
    return true;
}

bool MakeTemporarySibling(const CPFileSpec& file, CPFileSpec& temporary) {
    const std::string path = FileSpecToPath(file);
    const std::string folder = ParentPath(path);
    if (folder.empty())
        return false;
    // The root is itself the slash, so one character is skipped; otherwise the folder and its
    // slash are. For "/d/a.cpt" the folder has 2 characters and the name starts at index 3.
    const std::string name = path.substr(folder.size() == 1 ? 1 : folder.size() + 1);
    const std::size_t dot = name.rfind('.');
    // The extension is kept so that the temporary file has the same type as the original: "a.cpt"
    // leads to ".qlr-copie-1.cpt". A name whose only dot comes first has no extension here.
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string candidate = JoinPath(folder, ".qlr-copie-" + std::to_string(n) + extension);
        // The name for a resource part must be free as well, since a document made here may bring
        // one. Nothing is created, so the name stays free only until someone takes it.
        if (!platform::ItemExists(candidate) && !platform::ItemExists(candidate + ".rsrc"))
            return SpecFromPath(candidate, temporary);
    }
    return false;
}

bool PutDocumentInPlace(const CPFileSpec& made, const CPFileSpec& file) {
    const std::string from = FileSpecToPath(made);
    const std::string to = FileSpecToPath(file);
    // Everything that can be refused is refused here, before the former document is touched.
    if (from.empty() || to.empty() || !platform::ItemExists(from) || platform::IsFolder(to) ||
        platform::IsFolder(to + ".rsrc"))
        return false;
    const std::string side = SideFileOf(from);
    // Made by this thread's step: the pair takes its names with the step's commit, journalled, so
    // that a crash leaves the former document or the new one, and nothing hidden beside them.
    // The resource part first, as below: the file moved last makes it a document.
    if (platform::InWriteStep() && (!side.empty() || !platform::ItemExists(to + ".rsrc"))) {
        std::vector<std::pair<std::string, std::string>> renames;
        if (!side.empty())
            renames.emplace_back(side, to + ".rsrc");
        renames.emplace_back(from, to);
        // If the renames cannot be registered, control falls through to the direct way.
        if (platform::RenameAtStepCommit(renames) == platform::file_error::kNone)
            return true;
    }
    // Delete also removes the former document's resource part. If the old file cannot be removed,
    // the new one stays under its temporary name.
    if (platform::ItemExists(to) && file_spec_codes::Delete(file) != platform::file_error::kNone)
        return false;
    // A resource part without its file is no document; the file moved last makes it one.
    platform::DeleteItem(to + ".rsrc");
    if (!side.empty() && platform::MoveItem(side, to + ".rsrc") != platform::file_error::kNone)
        return false;
    if (platform::MoveItem(from, to) != platform::file_error::kNone) {
        // The part returns to its old name so that the new document is whole again where it was
        // made.
        if (!side.empty())
            platform::MoveItem(to + ".rsrc", side);
        return false;
    }
    // A false from here means only that the folder could not be flushed: the document already has
    // its final name.
    return platform::FlushFolder(ParentPath(to)) == platform::file_error::kNone;
}

namespace file_spec_codes {

std::int16_t Delete(const CPFileSpec& spec) {
    const std::string path = FileSpecToPath(spec);
    if (path.empty())
        return cp_error::kUnresolvedFile;
    const std::string side = SideFileOf(path);
    // Folders and files without a resource part end here, deleted in one step.
    if (side.empty())
        return platform::DeleteItem(path);
    // The resource part is set aside first and comes back when the file stays.
    std::string aside;
    if (const std::int16_t error = SetAside(side, aside); error != platform::file_error::kNone)
        return error;
    if (const std::int16_t error = platform::DeleteItem(path); error != platform::file_error::kNone) {
        // The part gets its name back before the error is returned, so a document that could not
        // be deleted keeps its resources.
        platform::MoveItem(aside, side);
        return error;
    }
    // The document is gone: a part that cannot be removed only stays hidden.
    platform::DeleteItem(aside);
    return platform::file_error::kNone;
}

std::int16_t Rename(const CPFileSpec& spec, ConstStringPtr newName) {
    if (!IsPlainName(newName))
        return platform::file_error::kBadName;
    // Works on a copy, as `spec` must still give the old path for the move. Renaming "/d/a.cpt" to
    // "b.cpt" also takes "/d/a.cpt.rsrc" to "/d/b.cpt.rsrc".
    CPFileSpec renamed = spec;
    if (!SetFileSpecName(renamed, newName))
        return cp_error::kUnresolvedFile;
    return MoveWithSideFile(FileSpecToPath(spec), FileSpecToPath(renamed));
}

std::int16_t MoveToFolder(const CPFileSpec& spec, const CPFileSpec& folder, CPFileSpec& moved) {
    const std::string path = FileSpecToPath(spec);
    if (!platform::ItemExists(path) || !FolderSpecExists(folder))
        return cp_error::kUnresolvedFile;
    // The new file location is built before anything moves: a file location too short for it fails
    // with nothing moved.
    CPFileSpec target;
    if (!SpecFromPath(ChildPath(folder, GetFileSpecName(spec, true)), target))
        return cp_error::kMessageSaysAll;
    const std::int16_t error = MoveWithSideFile(path, FileSpecToPath(target));
    // Set last and only on success, so `moved` may be the same object as `spec` and still names
    // the old place after a failure.
    if (error == 0)
        moved = target;
    return error;
}

}  // namespace file_spec_codes
