/*
 * Creates, copies, empties, opens and locates files and folders, and packs and unpacks archives
 * with command line tools. File locations are turned into paths for the platform layer, and
 * failures come back as false. The unpacking functions that run unzip let it write into a fresh
 * working folder, drop links there, copy out what is wanted and then delete the folder.
 * CPFolderRef gives one interface to a folder on disk, a name prefix or a folder inside a files
 * pack, and chooses by its kind in each call.
 */
#include "framework/foundation/io/CPFileOperations.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "platform/data/DataBridge.h"
#include "platform/files/DesktopServices.h"
#include "platform/files/FileSystem.h"
#include "platform/files/StandardFolders.h"
#include "platform/system/ToolProcess.h"
#include "platform/text/TextServices.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using platform::file_error::kDuplicateName;
using platform::file_error::kNone;

constexpr char kZipTool[] = "/usr/bin/zip";
constexpr char kUnzipTool[] = "/usr/bin/unzip";
// unzip's exit codes from 2 on are errors; 1 only warns (a file skipped, a name cleaned).
constexpr int kFirstUnzipError = 2;
// Working folders of one base path; far more than ever live at once.
constexpr int kMaxWorkingFolders = 10000;

// The root is the one folder whose path already ends in a slash: "/" and "a" give "/a" instead of
// "//a", and "/x" and "a" give "/x/a".
std::string JoinPath(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// folder/name's location whether or not the item exists; false when a file location cannot hold it.
bool ChildSpec(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& child) {
    CPFileSpec spec;
    // The length byte serves as the success mark. The result of MakeFileSpecInFolder is ignored
    // because it is also false for an item that does not exist; a length still 0 afterwards means
    // that no location was made.
    spec.path[0] = 0;
    MakeFileSpecInFolder(folder, name, spec);
    if (spec.path[0] == 0)
        return false;
    child = spec;
    return true;
}

bool StandardFolderSpec(platform::StandardFolder which, CPFileSpec& folder) {
    const std::string path = platform::StandardFolderPath(which);
    return !path.empty() && PathToFileSpec(path, folder);
}

// Copies every entry of one folder into another, merging into the folders already there. A name
// already taken by a file fails, or, with `keepTaken`, leaves that file as it is.
bool CopyEntries(const std::string& from, const std::string& to, bool keepTaken) {
    std::vector<std::string> names;
    if (platform::ListFolder(from, names) != kNone)
        return false;
    for (const std::string& name : names) {
        const std::string item = JoinPath(from, name);
        const std::string copy = JoinPath(to, name);
        // A link to a folder is handled as a single item. Descending into it could leave the
        // source tree or go round in a circle.
        if (platform::IsFolder(item) && !platform::IsSymbolicLink(item)) {
            // A folder already at the target is reused, which is what merges the two trees. If a
            // file holds that name, creating the folder fails and so does the copy, even with
            // `keepTaken`.
            if (!platform::IsFolder(copy) && platform::CreateFolder(copy) != kNone)
                return false;
            if (!CopyEntries(item, copy, keepTaken))
                return false;
            continue;
        }
        // A taken name is reported by the copy itself, and `keepTaken` passes over that one error
        // only. Any other error stops the walk, and what was copied before it stays.
        const std::int16_t error = platform::CopyItem(item, copy);
        if (error != kNone && !(keepTaken && error == kDuplicateName))
            return false;
    }
    return true;
}

// The base path followed by "_" and the first number that names nothing yet, made at once so
// that no two unpackings share it; empty when none can be made.
std::string MakeWorkingFolder(const std::string& base) {
    for (int n = 1; n <= kMaxWorkingFolders; ++n) {
        // For "/d/a.zip" the names tried are "/d/a.zip_1", "/d/a.zip_2" and so on. Creating the
        // folder is itself the test for a free name, with no gap between a check and the creation.
        const std::string candidate = base + "_" + std::to_string(n);
        const std::int16_t error = platform::CreateFolder(candidate);
        if (error == kNone)
            return candidate;
        // Another error, such as a folder that cannot be written to, would come back for each
        // number, so the search ends at once.
        if (error != kDuplicateName)
            break;
    }
    return {};
}

// Unpacks the archive into a new working folder named after `base`, then keeps only its plain
// files and folders: a link from an archive is never written or copied through. `working` stays
// empty when no working folder could be made; the caller removes it otherwise.
bool UnpackToWorkingFolder(const std::string& zipPath, const std::string& base, bool overwrite,
                           std::string& working, platform::ToolResult& run) {
    working = zipPath.empty() || base.empty() ? std::string() : MakeWorkingFolder(base);
    if (working.empty())
        return false;
    std::vector<std::string> arguments;
    // With -o unzip replaces files without asking. As the working folder is new, this matters for
    // names that occur twice within the archive.
    if (overwrite)
        arguments.push_back("-o");
    arguments.insert(arguments.end(), {zipPath, "-d", working});
    run = platform::RunTool(kUnzipTool, arguments, {});
    // The result says only that the folder was made and cleaned. How unzip ended is in `run`, and
    // the caller decides whether that matters.
    return platform::RemoveSpecialItems(working) == kNone;
}

// Positions inside a pack are 16-bit.
bool IsPackPosition(std::int32_t n) {
    // Callers test this before they narrow n to 16 bits: 65537 would otherwise turn into 1 and
    // name the first item.
    return n >= 1 && n <= std::numeric_limits<std::int16_t>::max();
}

// host.db: a first line of one field, then the folder's UTF-8 path in Base64.
bool ReadCloudSyncPath(const CPFileSpec& hostDb, CPFileSpec& folder) {
    try {
        CPFileStream file = CPFileStream::FromFileSpec(hostDb);
        file.Open(CPFileStream::kRead);
        CPTabCrStream text(file, true);
        Str255 field;
        bool endOfRecord = false;
        // The first line must be a single field that closes its record; anything else is not the
        // expected layout.
        if (text.ReadField(field, endOfRecord) || !endOfRecord)
            return false;
        // The result of this read is not used, since the path may be the last thing in the file;
        // an empty field is what counts as missing.
        text.ReadField(field, endOfRecord);
        if (field[0] == 0)
            return false;
        const ByteVector path =
            DecodeBase64ToData(std::string_view(reinterpret_cast<const char*>(field + 1), field[0]));
        return PathToFileSpec(std::string(path.begin(), path.end()), folder);
    } catch (...) {
        // An unreadable file is no answer; the default folder stands.
        return false;
    }
}

}  // namespace

bool CreateFolder(const CPFileSpec& folder) {
    return platform::CreateFolders(FileSpecToPath(folder)) == kNone;
}

// `created` is set before the attempt, so it holds the location even when false is returned.
bool CreateFolderSpec(const CPFileSpec& folder, CPFileSpec& created) {
    created = folder;
    return CreateFolder(folder);
}

// A folder that is already there is accepted as it is. `spec` changes only on success, when the
// folder exists.
bool CreateFolderInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& spec) {
    CPFileSpec child;
    if (!ChildSpec(folder, name, child))
        return false;
    if (!FolderSpecExists(child) && !CreateFolder(child))
        return false;
    spec = child;
    return true;
}

// Deletes in rounds and lists the folder again after each, so true is returned only for a listing
// that came back empty, and items added meanwhile go too. The first item that cannot be deleted
// ends the loop, which keeps it from running forever.
bool EmptyFolder(const CPFileSpec& folder) {
    const std::string path = FileSpecToPath(folder);
    for (;;) {
        std::vector<std::string> names;
        if (platform::ListFolder(path, names) != kNone)
            return false;
        if (names.empty())
            return true;
        for (const std::string& name : names)
            if (platform::DeleteItem(JoinPath(path, name)) != kNone)
                return false;
    }
}

bool CopyFolderContents(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name) {
    const std::string from = FileSpecToPath(source);
    CPFileSpec copy;
    if (from.empty() || !ChildSpec(destination, name, copy))
        return false;
    // A copy inside its own source would copy itself without end.
    const std::string to = FileSpecToPath(copy);
    // The slash keeps neighbours apart: with "/a/b" as the source, "/a/b/c" is refused but "/a/bc"
    // is allowed. The test stands before the folder is created, so a refused copy leaves nothing
    // behind.
    if (to == from || to.starts_with(from + "/"))
        return false;
    if (!CreateFolderInFolder(destination, name, copy))
        return false;
    // A source that does not exist counts as an empty one: the new folder stays empty and the
    // result is true.
    return !platform::ItemExists(from) || CopyEntries(from, to, false);
}

// The package mark is set last, once the content is complete. If only that step fails, the copied
// folder remains as an ordinary one.
bool CopyFolderAsPackage(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name) {
    CPFileSpec copy;
    return CopyFolderContents(source, destination, name) && ChildSpec(destination, name, copy) &&
           SetPackageFolder(copy, true);
}

bool OpenFileSpec(const CPFileSpec& spec) {
    const std::string path = FileSpecToPath(spec);
    return !path.empty() && platform::OpenInDesktop(path);
}

bool OpenFolderSpec(const CPFileSpec& folder) {
    return OpenFileSpec(folder);
}

bool OpenCalculator() {
    platform::StartDesktopCalculator();
    return true;
}

bool RevealFileSpec(const CPFileSpec& spec) {
    const std::string path = FileSpecToPath(spec);
    return !path.empty() && platform::RevealInDesktop(path);
}

bool GetBundleFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Bundle, folder);
}

bool GetHomeFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Home, folder);
}

bool GetDocumentsFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Documents, folder);
}

bool GetDesktopFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Desktop, folder);
}

bool GetApplicationSupportBaseSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::ApplicationSupport, folder);
}

// Prefers the application data folder and creates it when missing, whatever `create` says. Only
// when that folder cannot be had does it fall back to a folder named after the bundle identifier
// in the support base, and `create` applies to that one alone.
bool GetApplicationSupportFolderSpec(CPFileSpec& folder, bool create) {
    CPFileSpec own;
    if (StandardFolderSpec(platform::StandardFolder::ApplicationData, own)) {
        if (!platform::ItemExists(FileSpecToPath(own)))
            CreateFolder(own);
        // The result of the creation is not needed; whether the folder exists now is what decides.
        if (FolderSpecExists(own)) {
            folder = own;
            return true;
        }
    }
    CPFileSpec base;
    Str255 identifier;
    if (!GetApplicationSupportBaseSpec(base) || !GetBundleIdentifier(identifier))
        return false;
    CPFileSpec created;
    if (create)
        CreateFolderInFolder(base, identifier, created);
    return MakeFolderSpecInFolder(base, identifier, folder);
}

bool GetPreferencesFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Preferences, folder);
}

// Builds the location only. The folder named after the bundle identifier is not created here.
bool GetCachesFolderSpec(CPFileSpec& folder) {
    const std::string caches = platform::StandardFolderPath(platform::StandardFolder::Caches);
    Str255 identifier;
    return !caches.empty() && GetBundleIdentifier(identifier) &&
           PathToFileSpec(JoinPath(caches, platform::PStringToUtf8(identifier)), folder);
}

bool GetTemporaryFolderSpec(CPFileSpec& folder) {
    return StandardFolderSpec(platform::StandardFolder::Temporary, folder);
}

bool FindCloudSyncFolder(CPFileSpec& folder) {
    static const unsigned char kSettingsFolder[] = "\x08.dropbox";
    static const unsigned char kSettingsFile[] = "\x07host.db";
    // The literal is in two parts because a hex escape takes in every hex digit that follows:
    // written as one, "\x07D" would be the single character 0x7D. The other two names go on with
    // characters that are not hex digits.
    static const unsigned char kDefaultFolder[] = "\x07" "DropBox";
    CPFileSpec home;
    if (!GetHomeFolderSpec(home))
        return false;
    CPFileSpec settings;
    CPFileSpec hostDb;
    // Each step needs the one before it: the settings folder, the file in it, then a readable path
    // in that file. When one fails, the default folder in the home folder is used.
    if (MakeFolderSpecInFolder(home, kSettingsFolder, settings) &&
        MakeFileSpecInFolder(settings, kSettingsFile, hostDb) && ReadCloudSyncPath(hostDb, folder))
        return true;
    return MakeFolderSpecInFolder(home, kDefaultFolder, folder);
}

// Brings only the first file of the archive into the destination. The archive's path is also the
// base of the working folder, so the archive's folder must be writable. The exit code of unzip is
// not looked at; what counts is that a file came out and could be copied. `spec` is set only then.
bool UnzipFileToFolder(const CPFileSpec& zip, const CPFileSpec& destination, CPFileSpec& spec) {
    const std::string zipPath = FileSpecToPath(zip);
    std::string working;
    platform::ToolResult run;
    const bool unpacked = UnpackToWorkingFolder(zipPath, zipPath, true, working, run);
    if (working.empty())
        return false;
    CPFileSpec workingFolder;
    CPFileSpec file;
    CPFileSpec target;
    bool found = false;
    // That one file alone: a file beside it that reads as its resource part stays behind.
    if (unpacked && PathToFileSpec(working, workingFolder) && GetNthFileInFolder(workingFolder, 1, file) &&
        ChildSpec(destination, GetFileSpecName(file, true), target))
        found = platform::CopyItem(FileSpecToPath(file), FileSpecToPath(target)) == kNone && FileSpecIsFile(target);
    // The working folder goes on success and on failure alike; the early return above is for the
    // case where none was made.
    platform::DeleteItem(working);
    if (found)
        spec = target;
    return found;
}

bool UnzipFileBeside(const CPFileSpec& zip, CPFileSpec& spec) {
    CPFileSpec folder;
    return GetParentFolderSpec(zip, folder) && UnzipFileToFolder(zip, folder, spec);
}

namespace {

// Limits for a statement archive: 256 entries and 64 MiB. The byte limit serves both for the
// declared total and for the files that unzip writes.
constexpr std::size_t kMaxStatementEntries = 256;
constexpr std::uint64_t kMaxStatementBytes = 64ull * 1024 * 1024;

// What the archive's directory declares: its entry count and their unpacked bytes in all.
bool ReadZipTotals(const std::string& zipPath, std::size_t& entries, std::uint64_t& bytes) {
    const platform::ToolResult names = platform::RunTool(kUnzipTool, {"-Z1", zipPath}, {});
    if (!names.ended || names.exitCode != 0)
        return false;
    entries = 0;
    // The -Z1 listing gives one name on each line, so the line ends are the number of entries.
    for (std::uint8_t c : names.output)
        entries += c == '\n';
    const platform::ToolResult totals = platform::RunTool(kUnzipTool, {"-Zt", zipPath}, {});
    if (!totals.ended || totals.exitCode != 0)
        return false;
    // "<n> files, <bytes> bytes uncompressed, ..."
    const std::string text(totals.output.begin(), totals.output.end());
    const std::size_t comma = text.find(", ");
    if (comma == std::string::npos)
        return false;
    // The number starts after the first comma and space. In "3 files, 1200 bytes uncompressed" the
    // comma is at 7, reading starts at 9 and gives 1200.
    std::size_t at = comma + 2;
    bytes = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        bytes = bytes * 10 + static_cast<std::uint64_t>(text[at] - '0');
        digits = true;
        // Stopping above the limit keeps the multiplication from overflowing on a long number. For
        // 99999999999 the loop ends at 99999999, already over 67108864, and the caller only needs
        // to know that it is too much.
        if (bytes > kMaxStatementBytes)
            break;
    }
    return digits;
}

// The name with " <n>" before its extension (none for a name whose only "." comes first).
std::string NumberedName(const std::string& name, int n) {
    // The last dot counts: "a.b.csv" with 2 becomes "a.b 2.csv", while ".csv" becomes ".csv 2" and
    // "readme" becomes "readme 2".
    const std::size_t dot = name.rfind('.');
    std::string suffix = " ";
    suffix += std::to_string(n);
    if (dot == std::string::npos || dot == 0)
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

}  // namespace

// Unpacks the first file of a small archive beside it, under a free name, so files already there
// are not replaced. The declared totals are checked before anything is written to disk, and the
// working folder is removed whether or not a file was found.
bool UnzipStatementFile(const CPFileSpec& zip, CPFileSpec& spec) {
    const std::string zipPath = FileSpecToPath(zip);
    CPFileSpec folder;
    if (zipPath.empty() || !GetParentFolderSpec(zip, folder))
        return false;
    std::size_t entries = 0;
    std::uint64_t bytes = 0;
    if (!ReadZipTotals(zipPath, entries, bytes) || entries > kMaxStatementEntries || bytes > kMaxStatementBytes)
        return false;
    const std::string working = MakeWorkingFolder(zipPath);
    if (working.empty())
        return false;
    // The totals above are only what the archive states about itself, so the run has a file size
    // limit of its own.
    const platform::ToolResult run =
        platform::RunToolWithFileSizeLimit(kUnzipTool, {"-o", zipPath, "-d", working}, {}, kMaxStatementBytes);
    CPFileSpec workingFolder;
    CPFileSpec file;
    bool found = false;
    CPFileSpec target;
    // The conditions run in order: unzip must have ended with at most a warning, and special items
    // must be gone before the first file is chosen, so that it cannot be a link.
    if (run.ended && run.exitCode < kFirstUnzipError && platform::RemoveSpecialItems(working) == kNone &&
        PathToFileSpec(working, workingFolder) && GetNthFileInFolder(workingFolder, 1, file)) {
        const CPPString fileName = GetFileSpecName(file, true);
        const std::string name = platform::PStringToUtf8(fileName.GetPtr());
        const std::string into = FileSpecToPath(folder);
        for (int n = 1; n <= kMaxWorkingFolders && !found; ++n) {
            // The first try keeps the file's own name; later ones number it, so "May.csv" is
            // followed by "May 2.csv". The copy itself finds out whether a name is taken, and only
            // that error leads to the next number.
            const std::string path = JoinPath(into, n == 1 ? name : NumberedName(name, n));
            const std::int16_t error = platform::CopyItem(FileSpecToPath(file), path);
            if (error == kNone)
                found = PathToFileSpec(path, target);
            else if (error != kDuplicateName)
                break;
        }
    }
    platform::DeleteItem(working);
    if (found)
        spec = target;
    return found;
}

bool ZipFolder(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name) {
    const std::string from = FileSpecToPath(source);
    CPFileSpec archive;
    if (from.empty() || !ChildSpec(destination, name, archive))
        return false;
    // The tool runs in the source folder, so "." is its content. With -r it goes through the
    // subfolders and -j drops their paths, so the files stand side by side in the archive. The "*"
    // is matched by zip itself.
    const platform::ToolResult run =
        platform::RunTool(kZipTool, {"-jrv", FileSpecToPath(archive), ".", "-i", "*"}, from);
    return run.ended && run.exitCode == 0;
}

// Unpacks a whole archive into the destination, which is created if needed.
bool UnzipArchive(const CPFileSpec& zip, const CPFileSpec& destination) {
    const std::string to = FileSpecToPath(destination);
    if (to.empty() || platform::CreateFolders(to) != kNone)
        return false;
    // Working inside the destination needs no more rights than unzipping straight into it.
    std::string working;
    platform::ToolResult run;
    // For "/d" the working folder is "/d/.qlr-unzip_1", inside the destination and under a name of
    // its own.
    const bool unpacked = UnpackToWorkingFolder(FileSpecToPath(zip), JoinPath(to, ".qlr-unzip"), false, working, run);
    if (working.empty())
        return false;
    // What came out goes over as unzip itself would leave it: files already there are kept.
    const bool merged = unpacked && CopyEntries(working, to, true);
    platform::DeleteItem(working);
    // A run without output is taken as a failure, even with a good exit code. The merge has
    // already happened when the exit code is judged, so false does not mean that the destination
    // is unchanged.
    return merged && run.ended && run.exitCode < kFirstUnzipError && !run.output.empty();
}

// Takes one entry out of the archive through memory, without a working folder. The file is called
// `name`, so the entry's own name, with any folders in it, has no influence on where it is
// written.
bool ExtractFileFromZip(const CPFileSpec& zip, ConstStringPtr entryName, const CPFileSpec& destination,
                        ConstStringPtr name) {
    const std::string zipPath = FileSpecToPath(zip);
    // In a Pascal string entryName[entryName[0]] is the last character. The length must be tested
    // for 0 first, or that expression would read the length byte itself.
    CPFileSpec target;
    // A name ending in "/" is a folder's entry: unzip gives nothing for it, which is no file.
    if (zipPath.empty() || entryName[0] == 0 || entryName[entryName[0]] == '/' ||
        !ChildSpec(destination, name, target))
        return false;
    const platform::ZipMemberRead run = platform::ReadZipMember(zipPath, platform::PStringToUtf8(entryName));
    // An empty entry gives an empty file.
    if (!run.read)
        return false;
    return platform::WriteNewFile(FileSpecToPath(target), run.bytes.data(), run.bytes.size()) == kNone;
}

CPFolderRef CPFolderRef::FromFileSpec(const CPFileSpec& folder) {
    CPFolderRef place;
    place.kind = kFolder;
    place.folder = folder;
    return place;
}

CPFolderRef CPFolderRef::FromNamePrefix(ConstStringPtr prefix) {
    CPFolderRef place;
    place.kind = kNamePrefix;
    place.prefix = CPPString::FromPString(prefix);
    return place;
}

// Only the pointer is kept here, so the pack has to outlive the place and any children made from
// it.
CPFolderRef CPFolderRef::FromPackFolder(CPFilesPack* pack, std::int16_t folderIndex) {
    CPFolderRef place;
    place.kind = kPackFolder;
    place.pack = pack;
    place.packFolder = folderIndex;
    return place;
}

// On disk the child need not exist; a location that cannot be made gives a default place. For a
// prefix the name is simply appended, "ab" and "cd" giving "abcd" with no separator. In a pack the
// child carries the index that the lookup gave, starting from 0.
CPFolderRef CPFolderRef::MakeChild(ConstStringPtr name) const {
    switch (kind) {
    case kFolder: {
        CPFileSpec child;
        return ChildSpec(folder, name, child) ? FromFileSpec(child) : CPFolderRef();
    }
    case kNamePrefix:
        return FromNamePrefix(CPPString::Concat(prefix, name));
    case kPackFolder: {
        std::int16_t index = 0;
        bool isFolder = false;
        if (pack != nullptr)
            pack->FindItem(packFolder, name, index, isFolder);
        return FromPackFolder(pack, index);
    }
    default:
        return {};
    }
}

// A prefix is no folder that could be searched, so asking it beeps and answers false. In a pack a
// match counts whether it is a file or a folder.
bool CPFolderRef::HasFile(ConstStringPtr name) const {
    switch (kind) {
    case kFolder: {
        CPFileSpec file;
        return MakeFileSpecInFolder(folder, name, file);
    }
    case kNamePrefix:
        Beep();
        return false;
    case kPackFolder: {
        std::int16_t index = 0;
        bool isFolder = false;
        return pack != nullptr && pack->FindItem(packFolder, name, index, isFolder);
    }
    default:
        return false;
    }
}

// For a pack the answer is true without a lookup of the name, so it does not show that the item
// exists. A prefix gives false.
bool CPFolderRef::HasVisibleFile(ConstStringPtr name) const {
    if (kind == kPackFolder)
        return true;
    CPFileSpec file;
    return kind == kFolder && MakeFileSpecInFolder(folder, name, file) && IsVisibleFileSpec(file);
}

// For a folder the name and the kind are written only when the item exists. For a pack the
// position is checked before it is narrowed to 16 bits.
bool CPFolderRef::GetItemName(std::int32_t n, StringPtr name, bool& isFolder) const {
    if (kind == kFolder) {
        CPFileSpec item;
        bool itemIsFolder = false;
        if (!GetFolderItemSpec(folder, n, item, itemIsFolder))
            return false;
        GetFileSpecName(item, true).CopyTo(name);
        isFolder = itemIsFolder;
        return true;
    }
    return kind == kPackFolder && pack != nullptr && IsPackPosition(n) &&
           pack->GetNthChildName(packFolder, static_cast<std::int16_t>(n), name, isFolder);
}

// A pack item takes two steps, from position to index and from index to file location. The order
// of the conditions matters: the null and range tests come before the calls that rely on them.
bool CPFolderRef::GetItemSpec(std::int32_t n, CPFileSpec& spec, bool& isFolder) const {
    if (kind == kFolder)
        return GetFolderItemSpec(folder, n, spec, isFolder);
    std::int16_t index = 0;
    bool itemIsFolder = false;
    CPFileSpec item;
    if (kind != kPackFolder || pack == nullptr || !IsPackPosition(n) ||
        !pack->GetNthChild(packFolder, static_cast<std::int16_t>(n), index, itemIsFolder) ||
        !pack->GetItemFileSpec(index, item))
        return false;
    // Both results are handed over together at the end, so a pack lookup that fails halfway leaves
    // the caller's values as they were.
    spec = item;
    isFolder = itemIsFolder;
    return true;
}

// Looks the name up into a local location and copies it out only when found, so `spec` keeps its
// value otherwise. A prefix, or a pack place without a pack, finds nothing.
bool CPFolderRef::GetFileSpecOf(ConstStringPtr name, CPFileSpec& spec) const {
    CPFileSpec file;
    bool found = false;
    if (kind == kFolder) {
        found = MakeFileSpecInFolder(folder, name, file);
    } else if (kind == kPackFolder && pack != nullptr) {
        std::int16_t index = 0;
        bool isFolder = false;
        found = pack->FindItem(packFolder, name, index, isFolder) && pack->GetItemFileSpec(index, file);
    }
    if (found)
        spec = file;
    return found;
}
