/*
 * Finds, creates, opens, copies and closes the file that holds a document's resource map, reached
 * through paths built from the stream's file location. There are two routes to it. The map route
 * opens a resource file and keeps its number in mRefNum, which closing takes out again and the
 * destructor closes if it is still there. The byte route opens the same side file as a plain fork
 * for the base stream, and the copying methods work that way. Platform calls answer with 16-bit
 * codes, which leave here as CPException.
 */
#include "framework/foundation/io/CMacFileStream.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"

#include <string>
#include <utility>

namespace {

constexpr char kSideSuffix[] = ".rsrc";
// The resource part is already there: accepted where a map in the file's own data is asked for.
constexpr std::int16_t kForkExists = -1421;

// sizeof counts the terminating zero, so n is 5. The strict comparison asks for at least one
// character before the suffix: "a.rsrc" (6 characters) matches from position 1, a bare ".rsrc"
// does not.
bool EndsWithSideSuffix(const std::string& path) {
    const std::size_t n = sizeof kSideSuffix - 1;
    return path.size() > n && path.compare(path.size() - n, n, kSideSuffix) == 0;
}

// The path of the file that holds a file's map: its side file, or the file itself.
std::string MapPath(const CPFileSpec& file, bool inResourceFork) {
    const std::string path = FileSpecToPath(file);
    // The check has to come before the suffix is added, since an empty path plus ".rsrc" would
    // look like a valid relative path.
    if (path.empty())
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    return inResourceFork ? path + kSideSuffix : path;
}

// A busy file gets its own text, entry 12 of the list; other codes share the general resource
// text. The code itself goes into the exception in both cases.
[[noreturn]] void ThrowResourceError(std::int16_t code) {
    if (code == platform::res_error::kFileBusy)
        throw CPException::FromCodeAndStringList(code, cp_error_text::kList, 12);
    throw CPException::FromCodeAndStringList(code, cp_error_text::kList, cp_error_text::kResource);
}

void CheckResource(std::int16_t code) {
    if (code != platform::res_error::kNone)
        ThrowResourceError(code);
}

}  // namespace

// The two tests look at different files: for "/d/Doc" the open resource files are searched for
// "/d/Doc.rsrc", while the writing test asks about "/d/Doc" itself. For "/d/Doc.rsrc" both ask
// about that one path. A location without a path counts as not in use.
bool CMacFileStream::IsDocumentFileInUse(const CPFileSpec& file) {
    const std::string path = FileSpecToPath(file);
    if (path.empty())
        return false;
    const std::string map = EndsWithSideSuffix(path) ? path : path + kSideSuffix;
    return platform::IsResFileOpenAt(map) || platform::IsOpenForWriting(path);
}

CMacFileStream::CMacFileStream(const CPFileSpec& file) {
    SetFileSpec(file);
}

// The stream takes over the number: its destructor closes the resource file, so the caller must
// not close it as well.
CMacFileStream CMacFileStream::WithRefNum(const CPFileSpec& file, std::int32_t, std::int32_t refNum) {
    CMacFileStream stream(file);
    stream.mRefNum = refNum;
    return stream;
}

// The source is left with kNoResourceFile, so only one of the two destructors closes the file.
CMacFileStream::CMacFileStream(CMacFileStream&& other) noexcept
    : CPFileStream(std::move(other)), mRefNum(std::exchange(other.mRefNum, kNoResourceFile)) {}

CMacFileStream::~CMacFileStream() {
    // The test is needed because CloseResourceFile throws when nothing is open, and an exception
    // that left the destructor would end the program.
    if (mRefNum != kNoResourceFile) {
        try {
            CloseResourceFile();
        } catch (...) {
            // Closing writes the pending map; a failure here has nobody left to tell.
        }
    }
}

// Works out from the file's name where its map lives, then leaves the opening to OpenResourceFile.
// After a failure the number is reset before the exception goes on, so the destructor has nothing
// to close.
std::int32_t CMacFileStream::OpenResourcePart(std::int8_t permission) {
    CPFileSpec file;
    GetFileSpec(file);
    try {
        // A file named "….rsrc" is itself a resource file; any other keeps its map beside it.
        const bool ownMap = EndsWithSideSuffix(FileSpecToPath(file));
        mRefNum = OpenResourceFile(file, permission, !ownMap);
    } catch (...) {
        mRefNum = kNoResourceFile;
        throw;
    }
    return mRefNum;
}

void CMacFileStream::CloseResourceFile() {
    CloseResourceFileBy(&platform::CloseResFile);
}

void CMacFileStream::CloseResourceFileBehind() {
    CloseResourceFileBy(&platform::CloseResFileBehind);
}

// Shared body of both ways to close; the caller passes the platform function to use.
void CMacFileStream::CloseResourceFileBy(void (*close)(std::int16_t)) {
    if (mRefNum == kNoResourceFile)
        throw CPException::FromCode(cp_error::kMessageSaysAll);
    // The number leaves mRefNum before the platform is called. If closing fails and the exception
    // goes out, the stream already counts as closed and the destructor does not close the same
    // number twice.
    const auto refNum = static_cast<std::int16_t>(std::exchange(mRefNum, kNoResourceFile));
    close(refNum);
    // ResError reports on the latest resource call, so it is read directly after closing.
    CheckResource(platform::ResError());
}

bool CMacFileStream::HasResourceForkHere(bool testAttribute) {
    CPFileSpec file;
    GetFileSpec(file);
    return HasResourceForkAttribute(file, testAttribute);
}

// Without the test, being an existing file is the whole answer. With it, the side file must be
// there too, and a folder that happens to have the side file's name does not count.
bool CMacFileStream::HasResourceForkAttribute(const CPFileSpec& file, bool testAttribute) {
    if (!FileSpecIsFile(file))
        return false;
    if (!testAttribute)
        return true;
    const std::string path = FileSpecToPath(file);
    return platform::ItemExists(path + kSideSuffix) && !platform::IsFolder(path + kSideSuffix);
}

void CMacFileStream::CreateResourceFileHere(bool inResourceFork) {
    CPFileSpec file;
    GetFileSpec(file);
    CreateResourceFile(file, inResourceFork);
}

// Parent folder and path are checked before anything is written. With the map in the file's own
// data one file is made; otherwise two are, and the steps are ordered so that a failure can be
// undone.
void CMacFileStream::CreateResourceFile(const CPFileSpec& file, bool inResourceFork) {
    CPFileSpec folder;
    if (!GetParentFolderSpec(file, folder))
        throw CPException::FromCode(cp_error::kNoParentFolder);
    const std::string path = FileSpecToPath(file);
    if (path.empty())
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    if (!inResourceFork) {
        CheckResource(platform::ResourceFile::Create(path));
        return;
    }
    // The file itself, empty, and its resource part beside it; neither may exist yet.
    if (platform::ItemExists(path + kSideSuffix))
        ThrowResourceError(platform::res_error::kDuplicateFile);
    const std::int16_t created = platform::CreateEmptyFile(path);
    if (created != 0)
        throw CPException::FromCode(created);
    const std::int16_t error = platform::ResourceFile::Create(path + kSideSuffix);
    if (error != platform::res_error::kNone) {
        // The empty file was made just above by this call; removing it means that a failed call
        // leaves no half of the pair and can be repeated.
        platform::DeleteItem(path);
        ThrowResourceError(error);
    }
}

// Here the caller says where the map is, and the name is not looked at. If opening throws, mRefNum
// keeps the value it had, unlike in OpenResourcePart.
std::int32_t CMacFileStream::OpenResourceFileHere(std::int8_t permission, bool inResourceFork) {
    CPFileSpec file;
    GetFileSpec(file);
    mRefNum = OpenResourceFile(file, permission, inResourceFork);
    return mRefNum;
}

// The file itself must exist even when the map is in its side file, so a side file left alone is
// not opened. A platform answer of -1 normally becomes an exception; if no error code comes with
// it, kNoResourceFile is returned, and callers must expect that value.
std::int32_t CMacFileStream::OpenResourceFile(const CPFileSpec& file, std::int8_t permission, bool inResourceFork) {
    if (!platform::ItemExists(FileSpecToPath(file)))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    const std::int16_t refNum = platform::OpenResFile(MapPath(file, inResourceFork), permission);
    if (refNum == -1) {
        CheckResource(platform::ResError());
        return kNoResourceFile;
    }
    return refNum;
}

void CMacFileStream::CreateResourceFork(bool named) {
    CPFileSpec file;
    GetFileSpec(file);
    const std::string path = FileSpecToPath(file);
    if (path.empty() || !platform::ItemExists(path))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    if (named) {
        CheckResource(platform::ResourceFile::Create(path + kSideSuffix));
        return;
    }
    // In the file's own data: an empty file takes the empty map; one holding bytes already has its
    // part (the platform's "fork exists", which is accepted here).
    std::int32_t fork = kClosed;
    // From here to CloseFile errors are collected in one variable instead of thrown, so that the
    // open fork is closed on every outcome.
    std::int16_t error = platform::OpenFile(path, kReadWrite, fork);
    if (error != 0)
        throw CPException::FromCode(error);
    std::uint32_t size = 0;
    error = platform::GetFileSize(fork, size);
    if (error == 0 && size == 0) {
        const std::vector<std::uint8_t> map = platform::EmptyResourceFileBytes();
        auto length = static_cast<std::uint32_t>(map.size());
        error = platform::WriteFile(fork, map.data(), length);
        if (error == 0)
            error = platform::FlushFile(fork);
    } else if (error == 0) {
        // Only the size decides: a file with any bytes is left untouched and reported as already
        // having its part.
        error = kForkExists;
    }
    platform::CloseFile(fork);
    if (error != 0 && error != kForkExists)
        throw CPException::FromCode(error);
}

std::int32_t CMacFileStream::OpenResourceForkAsStream(std::int8_t permission) {
    CPFileSpec file;
    GetFileSpec(file);
    const std::string path = MapPath(file, true);
    if (!platform::ItemExists(FileSpecToPath(file)))
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    std::int32_t fork = kClosed;
    const std::int16_t error = platform::OpenFile(path, permission, fork);
    if (error != 0)
        throw CPException::FromCode(error);
    // The base stream takes the open fork, so its reads, writes, SetSize and Close now act on the
    // side file's bytes; mRefNum is not involved.
    AdoptFork(fork);
    return fork;
}

// Reads the whole source fork into memory and closes it before the destination is touched, so the
// two are not open together and the content must fit in memory.
void CMacFileStream::CopyForkTo(const CPFileSpec& destination, bool fromResourceFork, bool toResourceFork) {
    if (fromResourceFork)
        OpenResourceForkAsStream(kReadWrite);
    else
        Open(kReadWrite);
    CPStackHandle bytes = CPStackHandle::FromHandle(ReadToHandle());
    Close();

    CMacFileStream target(destination);
    if (toResourceFork) {
        // CreateResourceFork refuses a file that does not exist, so a missing destination is
        // created first, with an empty map in its own data. The call after it throws if the
        // destination already has a side file.
        if (!target.Exists())
            CreateResourceFile(destination, false);
        target.CreateResourceFork(true);
        target.OpenResourceForkAsStream(kReadWrite);
        // The new part holds an empty map; the copied bytes take its place.
        target.SetSize(0);
    } else {
        if (!target.Exists())
            target.Create(0, 0, false, false);
        target.Open(kReadWrite);
        // Old content is cut off first: writing 40 bytes over a file of 100 would otherwise leave
        // the last 60 in place.
        target.SetSize(0);
    }
    target.WriteHandleContent(bytes.GetHandle());
    target.Close();
}

// Like CopyForkTo from data to data, except that a destination made here receives this file's
// creator and type instead of zeros.
void CMacFileStream::CopyDataForkTo(const CPFileSpec& destination) {
    Open(kReadWrite);
    CPStackHandle bytes = CPStackHandle::FromHandle(ReadToHandle());
    Close();
    CMacFileStream target(destination);
    if (!target.Exists())
        target.Create(GetFileCreator(), GetFileType(), false, false);
    target.Open(kReadWrite);
    target.SetSize(0);
    target.WriteHandleContent(bytes.GetHandle());
    target.Close();
}

bool CMacFileStream::UsesSideFile(ConstStringPtr name) {
    CPFileSpec file;
    GetFileSpec(file);
    const std::string path = FileSpecToPath(file);
    std::string side = path + kSideSuffix;
    // The name is a Pascal string, its length in the first byte; a non-empty one is looked up in
    // the file's own folder instead of the default side path. The answer is then true only if that
    // item is a file and this file has no side file of its own.
    if (name != nullptr && name[0] > 0) {
        CPFileSpec folder;
        if (!GetParentFolderSpec(file, folder))
            return false;
        side = FileSpecToPath(folder) + "/" + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    // On Linux the side file is the resource part itself: a file never "uses" one apart from it.
    return platform::ItemExists(side) && !platform::IsFolder(side) && !HasResourceForkHere(true);
}

void CMacFileStream::Flatten(ConstStringPtr) {}

void CMacFileStream::Unflatten(ConstStringPtr) {}

void CMacFileStream::FlattenFolder(std::int16_t, const OSType*) {}

void CMacFileStream::UnflattenFolder(std::int16_t, const OSType*) {}
