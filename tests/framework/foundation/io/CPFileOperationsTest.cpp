/*
 * Checks file and folder operations on real files: making, emptying and copying folders, opening
 * and revealing items, finding the standard folders, and packing and unpacking zip archives
 * through the system's tools. Each fixture test gets a temporary folder of its own, reached with
 * Item and Root and compared as a whole with Names or Tree, so a leftover working folder shows up
 * as well as a missing file. Desktop, session bus and process starting are replaced by hooks that
 * have to be cleared again. The last tests cover CPFolderRef, whose one interface answers from a
 * disk folder, a name prefix or a pack.
 */
#include "framework/foundation/io/CPFileOperations.h"

#include "framework/foundation/io/Base64.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "platform/files/DesktopServices.h"
#include "platform/system/ToolProcess.h"
#include "tests/framework/foundation/io/FilesPackFixture.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

namespace fs = std::filesystem;

// A path that can't be turned into a spec is recorded as a failure, but the test goes on with an
// empty spec.
CPFileSpec SpecOf(const std::string& path) {
    CPFileSpec spec;
    EXPECT_TRUE(PathToFileSpec(path, spec)) << path;
    return spec;
}

// Serves fs::path values: temp / name gives a string, while temp.Path() / name gives a path.
CPFileSpec SpecOf(const fs::path& path) {
    return SpecOf(path.string());
}

// Looks one level deep and includes hidden entries. The set matters because directory iteration
// comes in no fixed order.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every item under a folder, folders marked with a trailing "/", links with a trailing "@".
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> items;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        // The link test has to come first: is_directory follows links, so a link to a folder would
        // otherwise be listed as a folder.
        items.insert(relative + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
    }
    return items;
}

class CPFileOperationsTest : public ::testing::Test {
protected:
    // The item need not exist; several tests use this to name a missing file or a destination
    // still to be made.
    CPFileSpec Item(const std::string& name) { return SpecOf(temp / name); }
    CPFileSpec Root() { return SpecOf(temp.Path()); }

    TempFolder temp;
};

TEST_F(CPFileOperationsTest, FoldersAreMadeWithTheirIntermediates) {
    EXPECT_TRUE(CreateFolder(Item("a/b/c")));
    EXPECT_TRUE(fs::is_directory(temp / "a/b/c"));
    // Asking for a folder that is already there counts as success, unlike a file standing at that
    // place, tested below.
    EXPECT_TRUE(CreateFolder(Item("a/b/c")));

    CPFileSpec created;
    EXPECT_TRUE(CreateFolderSpec(Item("d/e"), created));
    EXPECT_EQ(FileSpecToPath(created), temp / "d/e");

    CPFileSpec spec;
    EXPECT_TRUE(CreateFolderInFolder(Item("a"), P("b"), spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "a/b");
    EXPECT_TRUE(CreateFolderInFolder(Item("new"), P("child"), spec));
    EXPECT_TRUE(fs::is_directory(temp / "new/child"));

    WriteFileText(temp / "file", "x");
    // Keeps a copy of the last good spec, to show that a refused call leaves its output as it was.
    CPFileSpec untouched = spec;
    EXPECT_FALSE(CreateFolder(Item("file")));
    EXPECT_FALSE(CreateFolderInFolder(Root(), P("file"), untouched));
    EXPECT_TRUE(EqualFileSpecs(untouched, spec));
}

TEST_F(CPFileOperationsTest, EmptyingRemovesEveryEntry) {
    fs::create_directories(temp.Path() / "f/sub/deeper");
    WriteFileText(temp / "f/.hidden", "");
    WriteFileText(temp / "f/a", "");
    WriteFileText(temp / "f/sub/deeper/b", "");
    // The link's target doesn't exist yet, which symlink creation allows. Once it does, emptying
    // must remove the link and not the file behind it.
    fs::create_symlink(temp / "outside", temp / "f/link");
    WriteFileText(temp / "outside", "kept");

    EXPECT_TRUE(EmptyFolder(Item("f")));
    EXPECT_TRUE(Names(temp.Path() / "f").empty());
    EXPECT_EQ(ReadFileText(temp / "outside"), "kept");
    EXPECT_TRUE(EmptyFolder(Item("f")));
    // An empty folder is a success, but a missing one is a failure.
    EXPECT_FALSE(EmptyFolder(Item("none")));
}

TEST_F(CPFileOperationsTest, CopyingFolderContentsMergesAndStopsAtATakenName) {
    fs::create_directories(temp.Path() / "src/sub");
    WriteFileText(temp / "src/a", "a");
    WriteFileText(temp / "src/sub/b", "b");
    fs::create_directories(temp.Path() / "dest/copy/sub");
    // This file is not in the source, so its presence afterwards shows that the copy merges into
    // an existing folder rather than replacing it.
    WriteFileText(temp / "dest/copy/sub/old", "old");

    EXPECT_TRUE(CopyFolderContents(Item("src"), Item("dest"), P("copy")));
    EXPECT_EQ(Tree(temp.Path() / "dest/copy"), (std::set<std::string>{"a", "sub/", "sub/b", "sub/old"}));
    EXPECT_EQ(ReadFileText(temp / "dest/copy/sub/b"), "b");

    // A second time every name is taken: it fails and replaces nothing.
    WriteFileText(temp / "src/a", "changed");
    // "a" differs between source and destination by now, so an overwrite would show as "changed".
    EXPECT_FALSE(CopyFolderContents(Item("src"), Item("dest"), P("copy")));
    EXPECT_EQ(ReadFileText(temp / "dest/copy/a"), "a");

    // A missing source copies nothing; a source that cannot be listed fails.
    EXPECT_TRUE(CopyFolderContents(Item("none"), Item("dest"), P("empty")));
    EXPECT_TRUE(fs::is_directory(temp / "dest/empty"));
    // The source exists here but is a file, so unlike a missing source it is an error.
    EXPECT_FALSE(CopyFolderContents(Item("src/a"), Item("dest"), P("from-file")));

    // Never into itself.
    EXPECT_FALSE(CopyFolderContents(Item("src"), Item("src/sub"), P("again")));
    EXPECT_FALSE(fs::exists(temp / "src/sub/again"));
}

TEST_F(CPFileOperationsTest, CopyingAsAPackageCopiesButCannotMarkIt) {
    fs::create_directories(temp.Path() / "src");
    WriteFileText(temp / "src/a", "a");
    // False here doesn't mean that nothing was copied: the files are in place and only the marking
    // failed.
    EXPECT_FALSE(CopyFolderAsPackage(Item("src"), Root(), P("bundle")));
    EXPECT_EQ(ReadFileText(temp / "bundle/a"), "a");
}

// Records what would have been opened on the desktop.
class DesktopRecorder {
public:
    explicit DesktopRecorder(bool answer) {
        // The opener keeps a pointer to this object, so the object must stay where it is and clear
        // the opener in its destructor. That is why copying is deleted below.
        platform::SetDesktopOpener([this, answer](const std::string& path) {
            opened.push_back(path);
            return answer;
        });
    }
    ~DesktopRecorder() { platform::SetDesktopOpener(nullptr); }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    std::vector<std::string> opened;
};

TEST_F(CPFileOperationsTest, OpeningHandsThePathToTheDesktopAndRevealingItsFolder) {
    WriteFileText(temp / "doc.pdf", "");
    {
        DesktopRecorder desktop(true);
        EXPECT_TRUE(OpenFileSpec(Item("doc.pdf")));
        EXPECT_TRUE(OpenFolderSpec(Root()));
        // Without a file manager that can select the item, revealing falls back to opening the
        // folder that holds it, which adds the second temp.Path() to the list.
        EXPECT_TRUE(RevealFileSpec(Item("doc.pdf")));
        EXPECT_FALSE(RevealFileSpec(Item("none/doc.pdf")));
        EXPECT_FALSE(OpenFileSpec(CPFileSpec()));
        // Three entries for five calls: the missing folder and the empty spec are turned down
        // before anything reaches the desktop.
        EXPECT_EQ(desktop.opened, (std::vector<std::string>{temp / "doc.pdf", temp.Path().string(), temp.Path().string()}));
    }
    DesktopRecorder refusing(false);
    // The desktop's own answer is passed on, so its refusal makes the call fail even though the
    // file exists.
    EXPECT_FALSE(OpenFileSpec(Item("doc.pdf")));
}

TEST_F(CPFileOperationsTest, RevealingSelectsTheItemInTheFileManagerWhenOneAnswers) {
    WriteFileText(temp / "doc.pdf", "");
    std::vector<std::vector<std::string>> shown;
    // The hook stands in for the file manager and answers true, which keeps revealing from falling
    // back to the desktop opener. It refers to a local list, so it is cleared before the test
    // ends.
    platform::SetSessionBusCaller([&shown](const platform::SessionBusCall& call) {
        shown.push_back(call.items);
        return true;
    });
    DesktopRecorder desktop(true);
    EXPECT_TRUE(RevealFileSpec(Item("doc.pdf")));
    platform::SetSessionBusCaller(nullptr);
    // The item is sent as a URL. The path starts with a slash, so the result has three slashes
    // after "file:".
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"file://" + (temp / "doc.pdf")}}));
    EXPECT_TRUE(desktop.opened.empty());
}

using testing_environment::ScopedEnvironment;

class CPStandardFolders : public CPFileOperationsTest {
protected:
    // The base fixture is built first, so temp already exists when the variables are pointed into
    // it. The folder getters then answer from here and not from the account that runs the tests.
    CPStandardFolders() {
        for (const char* folder : {"home", "data", "config", "cache", "tmp"})
            fs::create_directory(temp.Path() / folder);
        environment.Set("HOME", temp / "home");
        environment.Set("XDG_DATA_HOME", temp / "data");
        environment.Set("XDG_CONFIG_HOME", temp / "config");
        environment.Set("XDG_CACHE_HOME", temp / "cache");
        environment.Set("TMPDIR", temp / "tmp");
    }

    static std::string PathOf(bool (*get)(CPFileSpec&)) {
        CPFileSpec folder;
        // The marker can't be mistaken for a path, so a getter that refuses stands out in the
        // failure message.
        return get(folder) ? FileSpecToPath(folder) : "(none)";
    }

    ScopedEnvironment environment;
};

TEST_F(CPStandardFolders, AreTheUsersXdgFolders) {
    const struct {
        const char* what;
        bool (*get)(CPFileSpec&);
        std::string path;
    } cases[] = {
        {"home", &GetHomeFolderSpec, temp / "home"},
        {"documents", &GetDocumentsFolderSpec, temp / "home/Documents"},
        {"desktop", &GetDesktopFolderSpec, temp / "home/Desktop"},
        {"data", &GetApplicationSupportBaseSpec, temp / "data"},
        {"preferences", &GetPreferencesFolderSpec, temp / "config"},
        {"caches", &GetCachesFolderSpec, temp / "cache/org.quillora.Quillora"},
        {"temporary", &GetTemporaryFolderSpec, temp / "tmp"},
    };
    // Documents and Desktop are never created under home, yet both getters are expected to give
    // their paths: an answer is no proof that the folder exists.
    for (const auto& c : cases)
        EXPECT_EQ(PathOf(c.get), c.path) << c.what;
    EXPECT_FALSE(fs::exists(temp / "cache/org.quillora.Quillora"));  // not created

    char program[4096] = {};
    // readlink doesn't add a closing zero. The zeroed buffer and the length of one less than its
    // size provide it.
    ASSERT_GT(::readlink("/proc/self/exe", program, sizeof program - 1), 0);
    EXPECT_EQ(PathOf(&GetBundleFolderSpec), fs::path(program).parent_path().string());
}

TEST_F(CPStandardFolders, OurSupportFolderIsMadeInTheDataFolder) {
    CPFileSpec folder;
    // The folder is made even with false as the second argument, as the next two checks show.
    EXPECT_TRUE(GetApplicationSupportFolderSpec(folder, false));
    EXPECT_EQ(FileSpecToPath(folder), temp / "data/org.quillora.Quillora");
    EXPECT_TRUE(fs::is_directory(temp / "data/org.quillora.Quillora"));

    // A file in its place: nothing can be made, and the file location is still given, unconfirmed.
    fs::remove(temp / "data/org.quillora.Quillora");
    WriteFileText(temp / "data/org.quillora.Quillora", "in the way");
    // The file in the way makes the call fail, but it is neither replaced nor changed.
    EXPECT_FALSE(GetApplicationSupportFolderSpec(folder, true));
    EXPECT_EQ(ReadFileText(temp / "data/org.quillora.Quillora"), "in the way");
}

TEST_F(CPStandardFolders, TheCloudFolderComesFromTheSyncSettings) {
    CPFileSpec folder;
    // Without sync settings the folder under home is only a guess: its path is filled in, but the
    // answer stays false until the folder exists.
    EXPECT_FALSE(FindCloudSyncFolder(folder));
    EXPECT_EQ(FileSpecToPath(folder), temp / "home/DropBox");
    fs::create_directory(temp.Path() / "home/DropBox");
    EXPECT_TRUE(FindCloudSyncFolder(folder));

    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows; unsplit, it would read as \xA9e.
    const std::string synced = "/srv/Bo\xC3\xAEte partag\xC3\xA9" "e";
    // The settings file holds the folder's path as Base64 on its second line.
    const std::string encoded = EncodeBase64ToString(ByteVector(synced.begin(), synced.end()));
    fs::create_directory(temp.Path() / "home/.dropbox");
    const struct {
        const char* what;
        std::string contents;
        std::string expected;
    } cases[] = {
        {"line feeds", "3f2a\n" + encoded + "\n", synced},
        {"carriage returns", "3f2a\r" + encoded + "\r", synced},
        {"two fields on the first line", "3f2a\tx\n" + encoded + "\n", temp / "home/DropBox"},
        {"no second line", "3f2a\n", temp / "home/DropBox"},
        {"not Base64", "3f2a\n%%%%\n", temp / "home/DropBox"},
    };
    for (const auto& c : cases) {
        WriteFileText(temp / "home/.dropbox/host.db", c.contents);
        EXPECT_TRUE(FindCloudSyncFolder(folder)) << c.what;
        EXPECT_EQ(FileSpecToPath(folder), c.expected) << c.what;
    }
}

// Archives made with the system's zip in the test's folder.
class CPZipArchives : public CPFileOperationsTest {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests below need no check of
        // their own.
        if (!fs::exists("/usr/bin/zip") || !fs::exists("/usr/bin/unzip"))
            GTEST_SKIP() << "the zip tools are not installed";
        fs::create_directories(temp.Path() / "work");
        fs::create_directories(temp.Path() / "out");
    }

    // Zips the named items of work/ (links stored as links, names taken literally) into the archive.
    void Zip(const std::string& archive, const std::vector<std::string>& items) {
        // The archive gets an absolute path because the tool runs inside work/, which makes the
        // stored names relative to that folder.
        std::vector<std::string> arguments{"-ryq", "-nw", temp / archive};
        arguments.insert(arguments.end(), items.begin(), items.end());
        ASSERT_EQ(platform::RunTool("/usr/bin/zip", arguments, temp / "work").exitCode, 0) << archive;
    }

    std::vector<std::string> Entries(const std::string& archive) {
        // The -Z1 option prints the stored names alone, one to a line.
        const platform::ToolResult run = platform::RunTool("/usr/bin/unzip", {"-Z1", temp / archive}, {});
        std::vector<std::string> entries;
        std::string line;
        for (const std::uint8_t c : run.output)
            if (c == '\n') {
                entries.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(c));
            }
        // The tool lists entries in archive order, so sorting lets the tests compare them with a
        // fixed list.
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(CPZipArchives, UnzippingOneFileTakesTheFirstFileAndLeavesNothingBehind) {
    fs::create_directories(temp.Path() / "work/sub");
    WriteFileText(temp / "work/sub/inner.txt", "inner");
    WriteFileText(temp / "work/stmt.ofx", "statement");
    // The folder goes in ahead of the statement, so sub/inner.txt comes first in the archive. It
    // is expected to be passed over in favour of the file at the top level.
    Zip("stmt.zip", {"sub", "stmt.ofx"});

    CPFileSpec file;
    ASSERT_TRUE(UnzipFileToFolder(Item("stmt.zip"), Item("out"), file));
    EXPECT_EQ(FileSpecToPath(file), temp / "out/stmt.ofx");
    EXPECT_EQ(Tree(temp.Path() / "out"), std::set<std::string>{"stmt.ofx"});
    EXPECT_EQ(ReadFileText(temp / "out/stmt.ofx"), "statement");
    // The listing of the whole folder also shows that no working folder stays behind beside the
    // archive.
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"out", "stmt.zip", "work"}));

    // Again into the same folder: the name is taken, nothing changes.
    CPFileSpec untouched;
    // A recognizable path placed in the output, to show that a failed call doesn't write to it.
    P("/kept").CopyTo(untouched.path);
    EXPECT_FALSE(UnzipFileToFolder(Item("stmt.zip"), Item("out"), untouched));
    EXPECT_EQ(Bytes(untouched.path), "/kept");
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"out", "stmt.zip", "work"}));
}

TEST_F(CPZipArchives, AStatementComesOutUnderAFreeNameBesideItsArchive) {
    WriteFileText(temp / "work/stmt.ofx", "statement");
    Zip("stmt.zip", {"stmt.ofx"});
    // The user's files of that name stay as they are.
    WriteFileText(temp / "stmt.ofx", "mine");
    WriteFileText(temp / "stmt 2.ofx", "mine too");
    CPFileSpec file;
    ASSERT_TRUE(UnzipStatementFile(Item("stmt.zip"), file));
    // The plain name and "stmt 2.ofx" are both taken, so the numbering goes on to 3. The number
    // goes before the extension.
    EXPECT_EQ(FileSpecToPath(file), temp / "stmt 3.ofx");
    EXPECT_EQ(ReadFileText(temp / "stmt 3.ofx"), "statement");
    EXPECT_EQ(ReadFileText(temp / "stmt.ofx"), "mine");
    EXPECT_EQ(Names(temp.Path()),
              (std::set<std::string>{"out", "stmt 2.ofx", "stmt 3.ofx", "stmt.ofx", "stmt.zip", "work"}));
}

TEST_F(CPZipArchives, AStatementArchiveOverItsBoundsIsNotUnpacked) {
    std::vector<std::string> many;
    // Makes 257 tiny files, so this archive is refused for its number of entries while its size
    // stays small.
    for (int n = 0; n < 257; ++n) {
        many.push_back(std::to_string(n));
        WriteFileText(temp / ("work/" + many.back()), "x");
    }
    Zip("many.zip", many);
    // 64 MB and one byte of zeros: a small archive that declares too much.
    {
        std::ofstream big(temp / "work/big", std::ios::binary);
        // Sixty-four blocks of 1 MiB and the extra byte make 67108865 bytes. The enclosing block
        // closes the stream, so the whole file is on disk before it is zipped.
        const std::string block(1 << 20, '\0');
        for (int n = 0; n < 64; ++n)
            big << block;
        big << '\0';
    }
    Zip("big.zip", {"big"});
    for (const char* archive : {"many.zip", "big.zip"}) {
        CPFileSpec file;
        P("/kept").CopyTo(file.path);
        EXPECT_FALSE(UnzipStatementFile(Item(archive), file)) << archive;
        EXPECT_EQ(Bytes(file.path), "/kept");
    }
    // Neither refusal leaves a partly unpacked file or a working folder.
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"big.zip", "many.zip", "out", "work"}));
}

TEST(ToolFileSizeLimitTest, AToolThatWritesTooMuchIsStopped) {
    TempFolder temp;
    const std::string path = temp / "zeros";
    const platform::ToolResult run = platform::RunToolWithFileSizeLimit(
        "/usr/bin/dd", {"if=/dev/zero", "of=" + path, "bs=1024", "count=64"}, {}, 10000);
    // The tool tries to write 65536 bytes against a limit of 10000. It doesn't end by itself, so
    // ended is false and the exit code isn't looked at.
    EXPECT_FALSE(run.ended);
    EXPECT_LE(fs::file_size(path), 10000u);
    const platform::ToolResult small = platform::RunToolWithFileSizeLimit(
        "/usr/bin/dd", {"if=/dev/zero", "of=" + path, "bs=1024", "count=4"}, {}, 10000);
    // 4096 bytes stay under the same limit, so the limit doesn't disturb a tool that keeps within
    // it.
    EXPECT_TRUE(small.ended && small.exitCode == 0);
}

TEST_F(CPZipArchives, OfTwoFilesExactlyOneComesOut) {
    // The second pair reads as a document and its resource part: still one file.
    const std::vector<std::string> pairs[] = {{"one.txt", "two.txt"}, {"a.ofx", "a.ofx.rsrc"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        for (const std::string& name : pair)
            WriteFileText(temp / ("work/" + name), "contents of " + name);
        Zip(pair[0] + ".zip", pair);
        // Each pair gets a destination of its own, so the listing below can't include the file
        // taken from the other pair.
        const fs::path out = temp.Path() / ("out-" + pair[0]);
        fs::create_directory(out);
        CPFileSpec file;
        ASSERT_TRUE(UnzipFileToFolder(Item(pair[0] + ".zip"), SpecOf(out), file));
        const std::string name = Bytes(GetFileSpecName(file, true));
        // Either file may be the one taken, so the test accepts both names and then holds the
        // contents to the name that came out.
        EXPECT_TRUE(name == pair[0] || name == pair[1]) << name;
        EXPECT_EQ(Names(out), std::set<std::string>{name});
        EXPECT_EQ(ReadFileText((out / name).string()), "contents of " + name);
    }
}

TEST_F(CPZipArchives, WorkingFoldersAreNeverShared) {
    WriteFileText(temp / "work/stmt.ofx", "statement");
    Zip("stmt.zip", {"stmt.ofx"});
    // Occupies a name that a working folder beside the archive could take. Unzipping has to use
    // another one, leave this folder's contents alone and not mistake the planted file for its
    // result.
    fs::create_directory(temp.Path() / "stmt.zip_1");
    WriteFileText(temp / "stmt.zip_1/planted.txt", "someone else's");

    CPFileSpec file;
    ASSERT_TRUE(UnzipFileBeside(Item("stmt.zip"), file));
    EXPECT_EQ(FileSpecToPath(file), temp / "stmt.ofx");
    EXPECT_EQ(ReadFileText(temp / "stmt.zip_1/planted.txt"), "someone else's");
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"out", "stmt.ofx", "stmt.zip", "stmt.zip_1", "work"}));
}

TEST_F(CPZipArchives, LinksInAnArchiveNeverComeOut) {
    WriteFileText(temp / "secret", "secret");
    fs::create_symlink(temp / "secret", temp / "work/a-link");
    fs::create_directory_symlink(temp / "out", temp / "work/folder-link");
    WriteFileText(temp / "work/plain.txt", "plain");
    // Both entries are stored as links, so this archive holds no file that may come out and the
    // call fails.
    Zip("links.zip", {"a-link", "folder-link"});
    Zip("mixed.zip", {"a-link", "plain.txt"});

    CPFileSpec file;
    EXPECT_FALSE(UnzipFileToFolder(Item("links.zip"), Item("out"), file));
    EXPECT_TRUE(Names(temp.Path() / "out").empty());

    ASSERT_TRUE(UnzipFileToFolder(Item("mixed.zip"), Item("out"), file));
    // The link was zipped first, but it is passed over and the first real file is taken.
    EXPECT_EQ(Tree(temp.Path() / "out"), std::set<std::string>{"plain.txt"});

    fs::create_directory(temp.Path() / "all");
    // Leaving out the links doesn't make unpacking the rest a failure.
    EXPECT_TRUE(UnzipArchive(Item("mixed.zip"), Item("all")));
    EXPECT_EQ(Tree(temp.Path() / "all"), std::set<std::string>{"plain.txt"});
    EXPECT_EQ(ReadFileText(temp / "secret"), "secret");
}

TEST_F(CPZipArchives, ADamagedArchiveUnpacksNothing) {
    // The text begins with the signature of a zip entry, so a check of the first four bytes alone
    // would take it for an archive.
    WriteFileText(temp / "bad.zip", "PK\x03\x04 this is no archive");
    CPFileSpec file;
    EXPECT_FALSE(UnzipFileToFolder(Item("bad.zip"), Item("out"), file));
    EXPECT_FALSE(UnzipArchive(Item("bad.zip"), Item("out")));
    EXPECT_FALSE(UnzipFileToFolder(Item("none.zip"), Item("out"), file));
    EXPECT_TRUE(Names(temp.Path() / "out").empty());
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"bad.zip", "out", "work"}));
}

TEST_F(CPZipArchives, ZippingStoresEveryFileWithoutItsPath) {
    fs::create_directories(temp.Path() / "work/sub");
    WriteFileText(temp / "work/a.txt", "a");
    WriteFileText(temp / "work/sub/b.txt", "b");
    EXPECT_TRUE(ZipFolder(Item("work"), Root(), P("packed.zip")));
    // b.txt comes from sub/ but is stored by its bare name, so the archive can't rebuild the
    // folders.
    EXPECT_EQ(Entries("packed.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));

    // The tool's failures are failures: one name twice once paths are dropped, or no folder.
    fs::create_directories(temp.Path() / "twice/one");
    fs::create_directories(temp.Path() / "twice/two");
    WriteFileText(temp / "twice/one/same.txt", "1");
    WriteFileText(temp / "twice/two/same.txt", "2");
    // Both files would be stored as same.txt. The call fails, and no archive may be left under the
    // requested name.
    EXPECT_FALSE(ZipFolder(Item("twice"), Root(), P("twice.zip")));
    EXPECT_FALSE(ZipFolder(Item("none"), Root(), P("none.zip")));
    EXPECT_FALSE(fs::exists(temp / "twice.zip"));
    EXPECT_FALSE(fs::exists(temp / "none.zip"));
}

TEST_F(CPZipArchives, UnzippingAnArchiveKeepsTheFilesAlreadyThere) {
    fs::create_directories(temp.Path() / "work/sub");
    WriteFileText(temp / "work/a.txt", "new a");
    WriteFileText(temp / "work/b.txt", "new b");
    WriteFileText(temp / "work/sub/c.txt", "new c");
    Zip("all.zip", {"a.txt", "b.txt", "sub"});
    WriteFileText(temp / "out/a.txt", "old a");

    // True although a.txt is already there: a file that exists is kept in its old form, and the
    // others are still unpacked.
    EXPECT_TRUE(UnzipArchive(Item("all.zip"), Item("out")));
    EXPECT_EQ(Tree(temp.Path() / "out"), (std::set<std::string>{"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    EXPECT_EQ(ReadFileText(temp / "out/a.txt"), "old a");
    EXPECT_EQ(ReadFileText(temp / "out/sub/c.txt"), "new c");

    // A missing destination is made; a file where a folder must go fails.
    EXPECT_TRUE(UnzipArchive(Item("all.zip"), Item("made/here")));
    EXPECT_EQ(ReadFileText(temp / "made/here/b.txt"), "new b");
    WriteFileText(temp / "blocked", "");
    fs::create_directory(temp.Path() / "blocked-dest");
    // The archive needs a folder named sub here, so its file has no place to go and the whole call
    // fails.
    WriteFileText(temp / "blocked-dest/sub", "a file");
    EXPECT_FALSE(UnzipArchive(Item("all.zip"), Item("blocked-dest")));
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"all.zip", "blocked", "blocked-dest", "made", "out", "work"}));
}

TEST_F(CPZipArchives, AnArchiveInAReadOnlyFolderUnzipsIntoTheDestination) {
    fs::create_directories(temp.Path() / "work/sub");
    WriteFileText(temp / "work/a.txt", "a");
    WriteFileText(temp / "work/sub/b.txt", "b");
    Zip("all.zip", {"a.txt", "sub"});

    // Reached through this process's open files: a folder where nothing can be made, even by root.
    const int archive = ::open((temp / "all.zip").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(archive, 0);
    // The path names this process by its number because the unzip tool is another process, for
    // which /proc/self would mean itself. The descriptor has to stay open until the call returns.
    const std::string shelf = "/proc/" + std::to_string(::getpid()) + "/fd";
    EXPECT_TRUE(UnzipArchive(SpecOf(shelf + "/" + std::to_string(archive)), Item("out")));
    ::close(archive);
    EXPECT_EQ(Tree(temp.Path() / "out"), (std::set<std::string>{"a.txt", "sub/", "sub/b.txt"}));
    EXPECT_EQ(ReadFileText(temp / "out/sub/b.txt"), "b");
}

TEST_F(CPZipArchives, ExtractingTakesExactlyTheNamedEntry) {
    // Apart from "ab", these names hold characters that the zip tools read as patterns, escapes or
    // options. "ab" is there because the pattern a*b would match it too; each file contains its
    // own name, so taking the wrong one shows.
    for (const char* name : {"a*b", "ab", "a?b", "x[1]", "-d", "back\\slash"})
        WriteFileText(temp / ("work/" + std::string(name)), std::string("contents of ") + name);
    WriteFileText(temp / "work/empty", "");
    fs::create_directories(temp.Path() / "work/sub/inner");
    WriteFileText(temp / "work/sub/f", "contents of sub/f");
    // The "./" in front keeps zip from reading -d as an option; the entry is still asked for as
    // "-d" below.
    Zip("named.zip", {"a*b", "ab", "a?b", "x[1]", "./-d", "back\\slash", "empty", "sub"});

    for (const char* name : {"a*b", "a?b", "x[1]", "-d", "back\\slash"}) {
        const std::string out = std::string("got ") + name;
        EXPECT_TRUE(ExtractFileFromZip(Item("named.zip"), P(name), Item("out"), P(out))) << name;
        EXPECT_EQ(ReadFileText(temp / ("out/" + out)), std::string("contents of ") + name);
    }
    EXPECT_FALSE(ExtractFileFromZip(Item("named.zip"), P("missing"), Item("out"), P("missing")));
    // A failed extraction must not leave an empty file behind, since an empty file is also what a
    // good extraction can give.
    EXPECT_FALSE(fs::exists(temp / "out/missing"));
    EXPECT_TRUE(ExtractFileFromZip(Item("named.zip"), P("empty"), Item("out"), P("empty")));
    EXPECT_TRUE(fs::is_regular_file(temp / "out/empty"));
    EXPECT_EQ(fs::file_size(temp / "out/empty"), 0u);
    // A file inside a folder comes out; the folder's own entry holds no file, empty or not.
    EXPECT_TRUE(ExtractFileFromZip(Item("named.zip"), P("sub/f"), Item("out"), P("f")));
    EXPECT_EQ(ReadFileText(temp / "out/f"), "contents of sub/f");
    // sub/ has entries below it and sub/inner/ has none, so both kinds of folder entry are
    // covered.
    for (const char* folder : {"sub/", "sub/inner/"}) {
        EXPECT_FALSE(ExtractFileFromZip(Item("named.zip"), P(folder), Item("out"), P("folder"))) << folder;
        EXPECT_FALSE(fs::exists(temp / "out/folder")) << folder;
    }

    // An existing file is never replaced.
    WriteFileText(temp / "out/taken", "mine");
    EXPECT_FALSE(ExtractFileFromZip(Item("named.zip"), P("ab"), Item("out"), P("taken")));
    EXPECT_EQ(ReadFileText(temp / "out/taken"), "mine");
}

TEST_F(CPFileOperationsTest, AFolderPlaceAnswersFromTheDisk) {
    fs::create_directory(temp.Path() / "scripts");
    WriteFileText(temp / "scripts/run.txt", "");
    WriteFileText(temp / "scripts/.hidden", "");
    fs::create_directory(temp.Path() / "scripts/lib");
    const CPFolderRef place = CPFolderRef::FromFileSpec(Item("scripts"));

    EXPECT_TRUE(place.HasFile(P("run.txt")));
    // A folder on disk doesn't count as a file. The pack place below answers differently for its
    // folders.
    EXPECT_FALSE(place.HasFile(P("lib")));
    EXPECT_TRUE(place.HasVisibleFile(P("run.txt")));
    EXPECT_FALSE(place.HasVisibleFile(P(".hidden")));
    EXPECT_TRUE(place.HasFile(P(".hidden")));

    CPFileSpec spec;
    EXPECT_TRUE(place.GetFileSpecOf(P("run.txt"), spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "scripts/run.txt");
    EXPECT_FALSE(place.GetFileSpecOf(P("none"), spec));
    // The failed lookup leaves the spec from the earlier success in place.
    EXPECT_EQ(FileSpecToPath(spec), temp / "scripts/run.txt");

    std::set<std::string> names;
    Str255 name;
    bool isFolder = false;
    // Items are numbered from 1, and the first number without an item ends the loop.
    for (std::int32_t n = 1; place.GetItemName(n, name, isFolder); ++n) {
        names.insert(Bytes(name) + (isFolder ? "/" : ""));
        // Starts as the opposite of the expected answer, so the check below fails if GetItemSpec
        // doesn't set it.
        bool specIsFolder = !isFolder;
        EXPECT_TRUE(place.GetItemSpec(n, spec, specIsFolder));
        EXPECT_EQ(FileSpecToPath(spec), temp / ("scripts/" + Bytes(name)));
        EXPECT_EQ(specIsFolder, isFolder);
    }
    // The order of the items isn't checked, only that each comes up; hidden ones are listed too.
    EXPECT_EQ(names, (std::set<std::string>{".hidden", "lib/", "run.txt"}));
    EXPECT_FALSE(place.GetItemName(4, name, isFolder));

    const CPFolderRef child = place.MakeChild(P("lib"));
    EXPECT_EQ(child.kind, CPFolderRef::kFolder);
    EXPECT_EQ(FileSpecToPath(child.folder), temp / "scripts/lib");
    // The folder path has 251 characters, and "/long" would bring it to 256, over the 255 that a
    // Str255 can hold. The child becomes an empty place instead of a shortened path.
    EXPECT_EQ(CPFolderRef::FromFileSpec(SpecOf("/" + std::string(250, 'x'))).MakeChild(P("long")).kind, CPFolderRef::kEmpty);
}

TEST_F(CPFileOperationsTest, APrefixPlaceOnlyGrows) {
    const CPFolderRef place = CPFolderRef::FromNamePrefix(P("https://example.org/scripts/"));
    const CPFolderRef child = place.MakeChild(P("quotes.txt"));
    EXPECT_EQ(child.kind, CPFolderRef::kNamePrefix);
    EXPECT_EQ(Bytes(child.prefix), "https://example.org/scripts/quotes.txt");
    // A prefix is treated otherwise than a folder path: 250 and 9 characters make 259, and the
    // result is cut to 255 rather than given up.
    EXPECT_EQ(CPFolderRef::FromNamePrefix(P(std::string(250, 'p'))).MakeChild(P("123456789")).prefix.Length(), 255);

    Str255 name;
    bool isFolder = false;
    CPFileSpec spec;
    // A prefix place has no contents to look into, so every question about files and items answers
    // false.
    EXPECT_FALSE(place.HasFile(P("quotes.txt")));
    EXPECT_FALSE(place.HasVisibleFile(P("quotes.txt")));
    EXPECT_FALSE(place.GetItemName(1, name, isFolder));
    EXPECT_FALSE(place.GetItemSpec(1, spec, isFolder));
    EXPECT_FALSE(place.GetFileSpecOf(P("quotes.txt"), spec));

    const CPFolderRef empty;
    EXPECT_EQ(empty.kind, CPFolderRef::kEmpty);
    EXPECT_FALSE(empty.HasFile(P("x")));
    // A child of an empty place is empty as well, so a chain of MakeChild calls can be checked
    // once at its end.
    EXPECT_EQ(empty.MakeChild(P("x")).kind, CPFolderRef::kEmpty);
}

TEST_F(CPFileOperationsTest, APackPlaceAnswersFromThePack) {
    WriteFileText(temp / "res.pack", files_pack_fixture::BuildPack(files_pack_fixture::TreeItems()));
    // A file on disk with the name of a pack item, which the spec lookups below are expected to
    // find.
    WriteFileText(temp / "B", "beside the pack");
    CPFilesPack pack(Item("res.pack"), 64);
    const CPFolderRef top = CPFolderRef::FromPackFolder(&pack, 0);

    // Names in a pack are matched without regard to case: "b" finds the item listed as "B".
    EXPECT_TRUE(top.HasFile(P("b")));
    // "A" is a folder in this pack, yet HasFile answers true for it.
    EXPECT_TRUE(top.HasFile(P("A")));
    EXPECT_FALSE(top.HasFile(P("x")));
    // The answer is true even for a name the pack doesn't hold, so it can't be used to test for
    // existence.
    EXPECT_TRUE(top.HasVisibleFile(P("anything")));

    const CPFolderRef folderA = top.MakeChild(P("a"));
    EXPECT_EQ(folderA.kind, CPFolderRef::kPackFolder);
    EXPECT_EQ(folderA.packFolder, 1);
    EXPECT_TRUE(folderA.HasFile(P("X")));
    // A missing folder gives number 0, the same as the top folder, so the result doesn't show that
    // the lookup failed.
    EXPECT_EQ(top.MakeChild(P("missing")).packFolder, 0);

    Str255 name;
    bool isFolder = false;
    EXPECT_TRUE(top.GetItemName(1, name, isFolder));
    EXPECT_EQ(Bytes(name), "A");
    EXPECT_TRUE(isFolder);
    EXPECT_TRUE(top.GetItemName(2, name, isFolder));
    EXPECT_EQ(Bytes(name), "B");
    EXPECT_FALSE(top.GetItemName(3, name, isFolder));
    // 1 - 65536 is 0xFFFF0001, whose low 16 bits are 1. The index has to be range-checked before
    // it is narrowed, or this would return item A.
    EXPECT_FALSE(top.GetItemName(1 - 65536, name, isFolder));  // would read as 1 in 16 bits

    CPFileSpec spec;
    EXPECT_TRUE(top.GetItemSpec(2, spec, isFolder));
    // The spec for a pack item points to a file of the same name in the folder of the pack, not
    // into the pack itself.
    EXPECT_EQ(FileSpecToPath(spec), temp / "B");
    EXPECT_FALSE(isFolder);
    EXPECT_TRUE(top.GetFileSpecOf(P("b"), spec));
    EXPECT_EQ(FileSpecToPath(spec), temp / "B");
    // The pack knows this item, as HasFile showed, but a spec is given only when the file exists
    // on disk.
    EXPECT_FALSE(folderA.GetFileSpecOf(P("x"), spec));  // no such file beside the pack
}

TEST(OpenCalculatorTest, AnswersTrueWhateverHappens) {
    // The starter reports failure, and OpenCalculator still answers true: its result says nothing
    // about whether a program was started.
    platform::SetDetachedStarter([](const std::string&, const std::vector<std::string>&) { return false; });
    EXPECT_TRUE(OpenCalculator());
    platform::SetDetachedStarter(nullptr);
}

}  // namespace
