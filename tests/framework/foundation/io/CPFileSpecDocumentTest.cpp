// A document and its resource part (the side file X.rsrc) copied, moved, renamed, deleted and
// replaced together: a step that fails leaves both as they were.

#include "framework/foundation/io/CPFileSpec.h"

#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/FolderOnAnotherVolume.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/UnchangeableItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using testing_files::FolderOnAnotherVolume;
using testing_files::ReadFileText;
using testing_files::ScopedUnchangeable;
using testing_files::Spec;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::P;

namespace {

class CPFileSpecDocument : public ::testing::Test {
protected:
    CPFileSpec Item(const std::string& name) { return Spec(temp / name); }

    TempFolder temp;
};

std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A document X and its resource part X.rsrc travel together.
TEST_F(CPFileSpecDocument, DocumentOperationsCarryTheResourcePartAlong) {
    const auto makeDocument = [&](const std::string& name) {
        WriteFileText(temp / name, "data of " + name);
        WriteFileText(temp / (name + ".rsrc"), "resources of " + name);
    };
    std::filesystem::create_directory(temp.Path() / "dest");

    makeDocument("copied");
    EXPECT_TRUE(CopyFileSpecToFolder(Item("copied"), Item("dest"), P("copy")));
    EXPECT_EQ(ReadFileText(temp / "dest/copy"), "data of copied");
    EXPECT_EQ(ReadFileText(temp / "dest/copy.rsrc"), "resources of copied");
    EXPECT_TRUE(std::filesystem::exists(temp / "copied.rsrc"));

    makeDocument("moved");
    EXPECT_TRUE(MoveFileSpecToFolder(Item("moved"), Item("dest")));
    EXPECT_EQ(ReadFileText(temp / "dest/moved.rsrc"), "resources of moved");
    EXPECT_FALSE(std::filesystem::exists(temp / "moved.rsrc"));

    makeDocument("renamed");
    EXPECT_TRUE(RenameFileSpec(Item("renamed"), P("other")));
    EXPECT_EQ(ReadFileText(temp / "other"), "data of renamed");
    EXPECT_EQ(ReadFileText(temp / "other.rsrc"), "resources of renamed");
    EXPECT_FALSE(std::filesystem::exists(temp / "renamed.rsrc"));

    makeDocument("deleted");
    EXPECT_TRUE(DeleteFileSpec(Item("deleted")));
    EXPECT_FALSE(std::filesystem::exists(temp / "deleted"));
    EXPECT_FALSE(std::filesystem::exists(temp / "deleted.rsrc"));

    // Folders have no resource part.
    std::filesystem::create_directory(temp.Path() / "folder");
    WriteFileText(temp / "folder.rsrc", "not a resource part");
    EXPECT_TRUE(RenameFolderSpec(Item("folder"), P("folder2")));
    EXPECT_TRUE(std::filesystem::exists(temp / "folder.rsrc"));
}

TEST_F(CPFileSpecDocument, AClashOnTheResourcePartChangesNothing) {
    std::filesystem::create_directory(temp.Path() / "dest");
    WriteFileText(temp / "doc", "data");
    WriteFileText(temp / "doc.rsrc", "resources");
    WriteFileText(temp / "dest/doc.rsrc", "someone else's");
    WriteFileText(temp / "new.rsrc", "someone else's");

    EXPECT_FALSE(CopyFileSpecToFolder(Item("doc"), Item("dest"), P("doc")));
    EXPECT_FALSE(MoveFileSpecToFolder(Item("doc"), Item("dest")));
    EXPECT_FALSE(RenameFileSpec(Item("doc"), P("new")));

    EXPECT_EQ(FolderNames(temp.Path() / "dest"), std::set<std::string>{"doc.rsrc"});
    EXPECT_EQ(ReadFileText(temp / "dest/doc.rsrc"), "someone else's");
    EXPECT_EQ(ReadFileText(temp / "new.rsrc"), "someone else's");
    EXPECT_EQ(ReadFileText(temp / "doc"), "data");
    EXPECT_EQ(ReadFileText(temp / "doc.rsrc"), "resources");
    EXPECT_FALSE(std::filesystem::exists(temp / "new"));
}

TEST_F(CPFileSpecDocument, ReplacingTakesTheSourceAndItsResourcePart) {
    WriteFileText(temp / "target", "old data");
    WriteFileText(temp / "target.rsrc", "old resources");
    WriteFileText(temp / "source", "new data");
    WriteFileText(temp / "source.rsrc", "new resources");
    WriteFileText(temp / "plain", "plain data");

    EXPECT_TRUE(ReplaceFileWithFile(Item("target"), Item("source")));
    EXPECT_EQ(ReadFileText(temp / "target"), "new data");
    EXPECT_EQ(ReadFileText(temp / "target.rsrc"), "new resources");
    EXPECT_FALSE(std::filesystem::exists(temp / "source"));
    EXPECT_FALSE(std::filesystem::exists(temp / "source.rsrc"));

    // A source without a resource part leaves the target without one.
    EXPECT_TRUE(ReplaceFileWithFile(Item("target"), Item("plain")));
    EXPECT_EQ(ReadFileText(temp / "target"), "plain data");
    EXPECT_FALSE(std::filesystem::exists(temp / "target.rsrc"));

    WriteFileText(temp / "lone", "lone data");
    WriteFileText(temp / "lone.rsrc", "lone resources");
    EXPECT_FALSE(ReplaceFileWithFile(Item("fresh-target"), Item("lone")));
    WriteFileText(temp / "bare", "bare data");
    EXPECT_TRUE(ReplaceFileWithFile(Item("bare"), Item("lone")));
    EXPECT_EQ(ReadFileText(temp / "bare.rsrc"), "lone resources");

    std::filesystem::create_directory(temp.Path() / "folder");
    EXPECT_FALSE(ReplaceFileWithFile(Item("folder"), Item("target")));
    EXPECT_FALSE(ReplaceFileWithFile(Item("target"), Item("none")));
    EXPECT_EQ(ReadFileText(temp / "target"), "plain data");
    EXPECT_EQ(FolderNames(temp.Path()), (std::set<std::string>{"bare", "bare.rsrc", "folder", "target"}));
}

// Every item under a folder with its contents: folders as "/", and anything else that is no plain
// file (a link that leads nowhere, a pipe, a socket) as "*", never opened.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        items[std::filesystem::relative(entry.path(), folder).string()] =
            entry.is_directory()      ? "/"
            : entry.is_regular_file() ? ReadFileText(entry.path().string())
                                      : "*";
    return items;
}

// A case's own folder: two documents with their resource parts, a plain file and an empty "dest".
std::filesystem::path DocumentsFolder(const TempFolder& temp, const char* what) {
    const std::filesystem::path folder = temp.Path() / what;
    std::filesystem::create_directories(folder / "dest");
    for (const char* name : {"target", "target.rsrc", "source", "source.rsrc", "plain"})
        WriteFileText((folder / name).string(), std::string("contents of ") + name);
    return folder;
}

// When the second step of an operation on a document fails, the first is undone: the data file
// and its resource part stay as they were, and nothing is left aside.
TEST_F(CPFileSpecDocument, AFailedStepLeavesTheDocumentAndItsResourcePartAsTheyWere) {
    using Operation = bool (*)(const std::string& folder);
    const struct {
        const char* what;
        const char* locked;
        Operation operation;
    } cases[] = {
        {"replace, the target's part locked", "target.rsrc",
         [](const std::string& f) { return ReplaceFileWithFile(Spec(f + "/target"), Spec(f + "/source")); }},
        {"replace, the source's part locked", "source.rsrc",
         [](const std::string& f) { return ReplaceFileWithFile(Spec(f + "/target"), Spec(f + "/source")); }},
        {"replace, the source locked", "source",
         [](const std::string& f) { return ReplaceFileWithFile(Spec(f + "/target"), Spec(f + "/source")); }},
        {"replace by a plain file, the target's part locked", "target.rsrc",
         [](const std::string& f) { return ReplaceFileWithFile(Spec(f + "/target"), Spec(f + "/plain")); }},
        {"delete, the part locked", "target.rsrc",
         [](const std::string& f) { return DeleteFileSpec(Spec(f + "/target")); }},
        {"delete, the file locked", "target",
         [](const std::string& f) { return DeleteFileSpec(Spec(f + "/target")); }},
        {"rename, the part locked", "target.rsrc",
         [](const std::string& f) { return RenameFileSpec(Spec(f + "/target"), P("renamed")); }},
        {"move, the part locked", "target.rsrc",
         [](const std::string& f) { return MoveFileSpecToFolder(Spec(f + "/target"), Spec(f + "/dest")); }},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = DocumentsFolder(temp, c.what);
        const auto before = Contents(folder);

        const ScopedUnchangeable locked(folder / c.locked);
        if (!locked.Held())
            GTEST_SKIP() << "only root can make a file unchangeable (its immutable attribute)";
        EXPECT_FALSE(c.operation(folder.string())) << c.what;
        EXPECT_EQ(Contents(folder), before) << c.what;
    }
}

// The same undoing, with no attribute that only root may set: the resource part's new name is one
// it cannot take, too long for the file system or held by a link that leads nowhere (which the
// clash check before the first step does not see).
TEST_F(CPFileSpecDocument, APartThatCannotFollowBringsTheDocumentBack) {
    // 126 "é": 252 bytes in UTF-8, 257 with ".rsrc", over the file system's 255.
    static const std::string kTooLongForThePart(126, '\x8E');
    WriteFileText(temp / "alone", "");
    ASSERT_TRUE(RenameFileSpec(Item("alone"), P(kTooLongForThePart))) << "the name fits a file alone";

    using Operation = bool (*)(const std::string& folder);
    const struct {
        const char* what;
        const char* deadLink;
        Operation operation;
    } cases[] = {
        {"rename, the part's name too long", nullptr,
         [](const std::string& f) { return RenameFileSpec(Spec(f + "/target"), P(kTooLongForThePart)); }},
        {"rename, the part's name taken by a link", "renamed.rsrc",
         [](const std::string& f) { return RenameFileSpec(Spec(f + "/target"), P("renamed")); }},
        {"move, the part's name taken by a link", "dest/target.rsrc",
         [](const std::string& f) { return MoveFileSpecToFolder(Spec(f + "/target"), Spec(f + "/dest")); }},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = DocumentsFolder(temp, c.what);
        if (c.deadLink != nullptr)
            std::filesystem::create_symlink("nowhere", folder / c.deadLink);
        const auto before = Contents(folder);

        EXPECT_FALSE(c.operation(folder.string())) << c.what;
        EXPECT_EQ(Contents(folder), before) << c.what;
    }
}

bool MakePipe(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A socket's name in a folder: it has no contents that a copy could read.
bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int endpoint = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool made =
        endpoint >= 0 && ::bind(endpoint, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (endpoint >= 0)
        ::close(endpoint);
    return made;
}

// A replace from another volume copies: when the source or its resource part cannot be copied,
// what had moved comes back, on both volumes. Root is stopped as anyone else.
TEST_F(CPFileSpecDocument, AReplaceFromAnotherVolumeThatFailsPutsBothDocumentsBack) {
    const FolderOnAnotherVolume other(temp);
    if (!other.Exists())
        GTEST_SKIP() << "no writable /dev/shm on another file system than the temporary folder";
    const struct {
        const char* what;
        const char* uncopyable;
        bool (*make)(const std::string& path);
    } cases[] = {
        {"part a pipe", "source.rsrc", &MakePipe},
        {"source a socket", "source", &MakeSocket},
    };
    for (const auto& c : cases) {
        const std::filesystem::path folder = temp.Path() / c.what;
        const std::filesystem::path shelf = std::filesystem::path(other.Path()) / c.what;
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(shelf);
        WriteFileText((folder / "target").string(), "old data");
        WriteFileText((folder / "target.rsrc").string(), "old resources");
        for (const char* name : {"source", "source.rsrc"})
            if (name != std::string(c.uncopyable))
                WriteFileText((shelf / name).string(), std::string("new ") + name);
        ASSERT_TRUE(c.make((shelf / c.uncopyable).string())) << c.what;
        const auto before = Contents(folder);
        const auto shelfBefore = Contents(shelf);

        const CPFileSpec target = Spec((folder / "target").string());
        EXPECT_FALSE(ReplaceFileWithFile(target, Spec((shelf / "source").string()))) << c.what;
        EXPECT_EQ(Contents(folder), before) << c.what;
        EXPECT_EQ(Contents(shelf), shelfBefore) << c.what;
    }
}

}  // namespace
