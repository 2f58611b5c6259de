/*
 * Checks a file stream that also manages a file's resource part. A document keeps that part in a
 * second file, named by adding ".rsrc" to its own name, while a file that already ends in .rsrc
 * keeps the resource map in its own data. An open part is known by a positive reference number,
 * and -1 means none is open. Failures arrive as CPException, told apart by code or by message
 * text. The last two tests work as a pair: one starts the test program again as a second process,
 * which runs the other.
 */
#include "framework/foundation/io/CMacFileStream.h"

#include "framework/foundation/core/CPException.h"
#include "platform/resources/ResourceManager.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using testing_pstring::Bytes;

using testing_files::Spec;

namespace {

TEST(CMacFileStream, DocumentsKeepTheirResourcePartBesideThem) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Compte.cpt";
    CMacFileStream stream(Spec(path));
    stream.Create(FourCC("QlrG"), FourCC("CPT3"), false, true);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // A new part takes 286 bytes before any resource is added, and the other tests rely on the
    // same size.
    EXPECT_EQ(std::filesystem::file_size(path + ".rsrc"), 286u);
    EXPECT_TRUE(stream.HasResourceForkHere(true));
    EXPECT_FALSE(stream.UsesSideFile(nullptr));

    stream.Open(CPFileStream::kReadWrite);
    const std::int32_t ref = stream.OpenResourcePart(CPFileStream::kReadWrite);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(stream.GetResourceRefNum(), ref);
    // Opening the part also makes it the current resource file, the one that later resource calls
    // work on.
    EXPECT_EQ(platform::CurResFile(), ref);
    stream.CloseResourceFile();
    EXPECT_EQ(stream.GetResourceRefNum(), -1);
    try {
        stream.CloseResourceFile();
        // FAIL returns from the test, so only a CPException thrown by the second close leads to
        // the code check.
        FAIL() << "a second close must throw";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 1);
    }
}

TEST(CMacFileStream, RsrcFilesKeepTheirMapInTheirOwnData) {
    testing_files::TempFolder folder;
    const CPFileSpec tiers = Spec(folder / "Tiers.rsrc");
    CMacFileStream::CreateResourceFile(tiers, false);
    EXPECT_EQ(std::filesystem::file_size(folder / "Tiers.rsrc"), 286u);
    // Adding the suffix a second time would have made this file.
    EXPECT_FALSE(std::filesystem::exists(folder / "Tiers.rsrc.rsrc"));
    CMacFileStream stream(tiers);
    const std::int32_t ref = stream.OpenResourcePart(CPFileStream::kReadWrite);
    ASSERT_GT(ref, 0);
    // Count1Resources looks only in the current resource file, so this depends on the open above
    // having made the new file current.
    EXPECT_EQ(platform::Count1Resources(FourCC("TIER")), 0);
    // The destructor closes the resource file.
}

TEST(CMacFileStream, ResourcePartsThatCannotBeOpenedThrow) {
    testing_files::TempFolder folder;
    // No file at all: it does not resolve.
    CMacFileStream missing(Spec(folder / "Absent.cpt"));
    try {
        missing.OpenResourcePart(CPFileStream::kRead);
        FAIL();
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), cp_error::kUnresolvedFile);
    }
    // A failed open leaves the number at -1, so the stream doesn't claim a part it never got.
    EXPECT_EQ(missing.GetResourceRefNum(), -1);

    // A file without its resource part.
    testing_files::WriteFileText(folder / "Plain.cpt", "data");
    CMacFileStream plain(Spec(folder / "Plain.cpt"));
    // With true the question is about the file beside the document, with false about the document
    // itself. The document exists, so the second answer is true although "data" is no resource
    // map.
    EXPECT_FALSE(plain.HasResourceForkHere(true));
    EXPECT_TRUE(plain.HasResourceForkHere(false));
    EXPECT_THROW(plain.OpenResourcePart(CPFileStream::kRead), CPException);
    EXPECT_EQ(plain.GetResourceRefNum(), -1);

    // A damaged map.
    testing_files::WriteFileText(folder / "Damaged.cpt.rsrc", std::string(300, 'x'));
    // The document itself must exist too: without it the open would stop at kUnresolvedFile, as
    // above, before reaching the map.
    testing_files::WriteFileText(folder / "Damaged.cpt", "");
    CMacFileStream damaged(Spec(folder / "Damaged.cpt"));
    try {
        damaged.OpenResourcePart(CPFileStream::kRead);
        FAIL();
    } catch (const CPException& e) {
        // The byte CA is the no-break space of Mac Roman that French puts before an exclamation
        // mark.
        EXPECT_EQ(Bytes(e.GetMessage()), "Une erreur de ressource est intervenue\xCA!");
    }

    // The creation needs its folder.
    try {
        CMacFileStream::CreateResourceFile(Spec(folder / "no/where.cpt"), true);
        FAIL();
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), cp_error::kNoParentFolder);
    }
}

TEST(CMacFileStream, ResourceForkCreationAndRawAccess) {
    testing_files::TempFolder folder;
    testing_files::WriteFileText(folder / "X.soc", "data");
    CMacFileStream stream(Spec(folder / "X.soc"));
    stream.CreateResourceFork(true);
    EXPECT_TRUE(std::filesystem::exists(folder / "X.soc.rsrc"));
    EXPECT_THROW(stream.CreateResourceFork(true), CPException);  // only once
    // In the file's own data an existing part is accepted and nothing changes.
    stream.CreateResourceFork(false);
    EXPECT_EQ(testing_files::ReadFileText(folder / "X.soc"), "data");

    stream.OpenResourceForkAsStream(CPFileStream::kRead);
    // The part is read here as plain bytes rather than through the resource calls, so the size is
    // that of the whole .rsrc file.
    EXPECT_EQ(stream.GetSize(), 286u);
    // On a little-endian machine the third byte, 01, lands in bits 16 to 23. Read in big-endian
    // order the same bytes would give 0x100.
    EXPECT_EQ(stream.ReadFourBytes(), 0x00010000u);  // 00 00 01 00 read in the machine's order
    stream.Close();

    // Flattening has nothing to do on Linux.
    stream.Flatten(nullptr);
    stream.FlattenFolder(0, nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder / "X.soc.rsrc"));
    EXPECT_EQ(testing_files::ReadFileText(folder / "X.soc"), "data");
}

// Run by the test below in a process of its own: opens the document named by QLR_BUSY_DOCUMENT
// for writing and exits 0 when it is refused with the "already open" text.
TEST(CMacFileStream, DISABLED_OpenForWritingFromAnotherProcess) {
    const char* path = std::getenv("QLR_BUSY_DOCUMENT");
    // The variable is set by the parent process; running this test by hand without it stops here.
    ASSERT_NE(path, nullptr);
    CMacFileStream other(Spec(path));
    try {
        other.OpenResourcePart(CPFileStream::kReadWrite);
    } catch (const CPException& e) {
        EXPECT_EQ(Bytes(e.GetMessage()), "Ce fichier est d\x8Ej\x88 ouvert par une autre application !");
        // Returning without a recorded failure makes the test program exit with 0, which is what
        // the parent waits for. If the open succeeds, the failure below makes that exit code
        // nonzero.
        return;
    }
    ADD_FAILURE() << "the second writer was let in";
}

TEST(CMacFileStream, ASecondProcessWritingTheDocumentIsRefused) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Busy.cpt";
    CMacFileStream stream(Spec(path));
    stream.Create(FourCC("QlrG"), FourCC("CPT3"), false, true);
    // This part stays open in the parent until the child has ended. Closing it earlier would leave
    // the child nothing to be refused by.
    ASSERT_GT(stream.OpenResourcePart(CPFileStream::kReadWrite), 0);
    // The child replaces itself with a fresh run of the same program, so it meets the document as
    // a separate application would and doesn't use the stream object copied by fork.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QLR_BUSY_DOCUMENT", path.c_str(), 1);
        ::execl("/proc/self/exe", "test", "--gtest_also_run_disabled_tests",
                "--gtest_filter=CMacFileStream.DISABLED_OpenForWritingFromAnotherProcess", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running destructors, so its
        // copy of the temporary folder object can't delete the folder the parent still uses, and
        // the child doesn't go on to the remaining tests.
        _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
