/*
 * Exercises the platform's file calls on the real file system: tests build their items in a fresh
 * TempFolder, make a call, then compare both the returned file_error code and what is left on
 * disk. Results other than the code come back through reference arguments, so several tests preset
 * these to see that a refused call leaves them alone. Descriptors from OpenFile are passed on to
 * the calls on open files and closed before the contents are checked, in most cases. Locks and
 * writing threads are tested against FileHeldElsewhere or a forked child, whose only verdict is
 * its exit status. Moves between volumes share a fixture that skips them where no second volume
 * exists.
 */
#include "platform/files/FileSystem.h"

#include "tests/testing/FileHeldElsewhere.h"
#include "tests/testing/FolderOnAnotherVolume.h"
#include "tests/testing/OpeningsOfFile.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/UnchangeableItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform;
using testing_files::FileHeldElsewhere;
using testing_files::FolderOnAnotherVolume;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;

// The mapping is not one to one: EIO and ENOSPC both become -36, so a code cannot be turned back
// into its errno. Zero stays zero, so a success can go through the same conversion.
TEST(FileSystem, ErrnoValuesBecomeClassicCodes) {
    const struct {
        int error;
        std::int16_t code;
    } cases[] = {
        {0, 0},          {ENOENT, -43}, {ENOTDIR, -120}, {EEXIST, -48}, {EACCES, -54},
        {EROFS, -61},    {ENAMETOOLONG, -37}, {EIO, -36},  {ENOSPC, -36},
    };
    // All rows share one check, so the errno is printed to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorFromErrno(c.error), c.code) << c.error;
}

// The failed moves come first and must leave "a" in place, because the last move still needs it.
TEST(FileSystem, MoveNeverReplacesAndTellsWhatIsMissing) {
    TempFolder temp;
    WriteFileText(temp / "a", "first");
    WriteFileText(temp / "b", "second");

    // A plain POSIX rename would silently replace "b", so the code alone is not enough: both
    // contents are read back.
    EXPECT_EQ(MoveItem(temp / "a", temp / "b"), file_error::kDuplicateName);
    EXPECT_EQ(ReadFileText(temp / "a"), "first");
    EXPECT_EQ(ReadFileText(temp / "b"), "second");

    // The system reports ENOENT for all three of these cases. The caller still gets two answers: a
    // missing item in an existing folder is kFileNotFound, a missing parent on either side is
    // kFolderNotFound.
    EXPECT_EQ(MoveItem(temp / "none", temp / "c"), file_error::kFileNotFound);
    EXPECT_EQ(MoveItem(temp / "none/x", temp / "c"), file_error::kFolderNotFound);
    EXPECT_EQ(MoveItem(temp / "a", temp / "none/a"), file_error::kFolderNotFound);

    EXPECT_EQ(MoveItem(temp / "a", temp / "c"), file_error::kNone);
    EXPECT_FALSE(ItemExists(temp / "a"));
    EXPECT_EQ(ReadFileText(temp / "c"), "first");
}

TEST(FileSystem, CreateAndDeleteReportTheirCodes) {
    TempFolder temp;
    EXPECT_EQ(CreateEmptyFile(temp / "f"), file_error::kNone);
    EXPECT_EQ(CreateEmptyFile(temp / "f"), file_error::kDuplicateName);
    EXPECT_EQ(CreateEmptyFile(temp / "none/f"), file_error::kFolderNotFound);

    // A folder inside the folder, with a file in it, shows that DeleteItem takes a whole tree; a
    // bare rmdir refuses a folder that is not empty.
    std::filesystem::create_directories(temp.Path() / "d/e");
    WriteFileText(temp / "d/e/g", "x");
    EXPECT_TRUE(IsFolder(temp / "d"));
    EXPECT_EQ(DeleteItem(temp / "d"), file_error::kNone);
    EXPECT_FALSE(ItemExists(temp / "d"));
    // Deleting what is already gone is reported, not passed over as success.
    EXPECT_EQ(DeleteItem(temp / "d"), file_error::kFileNotFound);
}

TEST(FileSystem, OpeningRefusesFoldersMissingItemsAndASecondWriter) {
    TempFolder temp;
    WriteFileText(temp / "f", "abc");
    // The four refused openings below share this variable, and it must still be -1 after them.
    std::int32_t file = -1;
    EXPECT_EQ(OpenFile(temp / "missing", kReadPermission, file), file_error::kFileNotFound);
    EXPECT_EQ(OpenFile(temp / "none/f", kReadPermission, file), file_error::kFolderNotFound);
    // A folder that exists is answered like a missing file, so this code does not prove that the
    // path is free.
    EXPECT_EQ(OpenFile(temp.Path().string(), kReadPermission, file), file_error::kFileNotFound);
    // The file itself could be opened; only the permission value 4 is refused.
    EXPECT_EQ(OpenFile(temp / "f", 4, file), file_error::kBadParameter);
    EXPECT_EQ(file, -1);

    std::int32_t writer = -1;
    ASSERT_EQ(OpenFile(temp / "f", kReadWritePermission, writer), file_error::kNone);
    std::int32_t other = -1;
    // One writer at a time holds even within a single process, while a reader may join the writer,
    // as the next opening shows.
    EXPECT_EQ(OpenFile(temp / "f", kWritePermission, other), file_error::kPermission);
    ASSERT_EQ(OpenFile(temp / "f", kReadPermission, other), file_error::kNone);
    EXPECT_EQ(CloseFile(other), file_error::kNone);
    EXPECT_EQ(CloseFile(writer), file_error::kNone);

    // The same request that was refused above now succeeds, because closing the writer gave up its
    // claim.
    ASSERT_EQ(OpenFile(temp / "f", kWritePermission, other), file_error::kNone);
    EXPECT_EQ(CloseFile(other), file_error::kNone);
}

TEST(FileSystem, OnlyAnotherProcessesWriterHoldsAFileElsewhere) {
    TempFolder temp;
    WriteFileText(temp / "f", "abc");
    // A hard link gives the same file a second name, so the checks below show that a lock is
    // looked up by the file and not by its path.
    ASSERT_EQ(::link((temp / "f").c_str(), (temp / "link").c_str()), 0);
    // Only a lock can make the answer true: a file nobody holds, a missing item and a folder all
    // give false.
    EXPECT_FALSE(IsLockedElsewhere(temp / "f"));
    EXPECT_FALSE(IsLockedElsewhere(temp / "missing"));
    EXPECT_FALSE(IsLockedElsewhere(temp.Path().string()));

    // Our own writer's lock is ours, under any of the file's names.
    std::int32_t writer = -1;
    ASSERT_EQ(OpenFile(temp / "f", kReadWritePermission, writer), file_error::kNone);
    EXPECT_FALSE(IsLockedElsewhere(temp / "f"));
    EXPECT_FALSE(IsLockedElsewhere(temp / "link"));
    EXPECT_EQ(CloseFile(writer), file_error::kNone);

    // From here the holder is outside our own writers, and the two answers that were false above
    // turn true under both names.
    FileHeldElsewhere other(temp / "f");
    ASSERT_TRUE(other.Held());
    EXPECT_TRUE(IsLockedElsewhere(temp / "f"));
    EXPECT_TRUE(IsLockedElsewhere(temp / "link"));
    // The code is the same as for a second writer of our own; IsLockedElsewhere is what tells the
    // two cases apart.
    EXPECT_EQ(OpenFile(temp / "f", kReadWritePermission, writer), file_error::kPermission);
    // A closed reader of ours does not make the other's lock ours.
    std::int32_t reader = -1;
    // A writer elsewhere does not keep us from reading.
    ASSERT_EQ(OpenFile(temp / "f", kReadPermission, reader), file_error::kNone);
    EXPECT_TRUE(IsLockedElsewhere(temp / "f"));
    EXPECT_EQ(CloseFile(reader), file_error::kNone);
    other.Release();
    EXPECT_FALSE(IsLockedElsewhere(temp / "f"));
}

// A file flushed on the side, as it is written, keeps its bytes and its writer's lock, and the side
// leaves no opening of it behind; a child of the process flushes its files all the same.
TEST(FileSystem, FlushesOnTheSideKeepTheWritersLockAndLeaveNoOpening) {
    // Side flushes run while the main thread goes on writing, so the checks after the loop look
    // for what they could disturb: the bytes, the lock and the number of openings.
    TempFolder temp;
    const std::string path = temp / "f";
    WriteFileText(path, "");
    std::int32_t writer = -1;
    ASSERT_EQ(OpenFile(path, kReadWritePermission, writer), file_error::kNone);
    std::string written;
    for (int n = 0; n < 8; ++n) {
        // Piece n is 200000 bytes of one letter, 'a' for 0 up to 'h' for 7. A lost or misplaced
        // piece of the 1600000 bytes therefore shows in the final comparison.
        std::string piece(200000, static_cast<char>('a' + n));
        std::uint32_t length = static_cast<std::uint32_t>(piece.size());
        ASSERT_EQ(WriteFile(writer, piece.data(), length), file_error::kNone);
        written += piece;
        // Even pieces only start the writing and odd ones ask for a flush, so the two calls
        // alternate on one descriptor, four times each.
        if (n % 2 == 0)
            StartWritingFileData(writer);
        else
            FlushFileDataSoon(writer);
    }
    // The one opening left is the writer's own. The side works at its own pace, so the count is
    // waited for instead of being read once.
    EXPECT_TRUE(testing_files::WaitForOpeningsOfFile(path, 1));
    std::int32_t other = -1;
    EXPECT_EQ(OpenFile(path, kWritePermission, other), file_error::kPermission) << "still our writer's";
    // The check above covers a second writer in this process; this one covers the lock that others
    // see. With POSIX record locks, closing any descriptor of a file drops the process's locks on
    // it, so an extra opening closed on the side could lose the lock while the writer stays open.
    FileHeldElsewhere elsewhere(path);
    EXPECT_FALSE(elsewhere.Held());
    EXPECT_EQ(FlushFileData(writer), file_error::kNone);
    EXPECT_EQ(CloseFile(writer), file_error::kNone);
    EXPECT_EQ(ReadFileText(path), written);

    // Neither a descriptor that is no file's nor a pipe is flushed or kept.
    FlushFileDataSoon(-1);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    FlushFileDataSoon(pipe[1]);
    ::close(pipe[0]);
    ::close(pipe[1]);

    // Only the forking thread exists in the child, yet the memory is copied as it stood, including
    // whatever the side flushes had set up in the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ended by the alarm if the flushes of its parent's thread held it up.
        ::alarm(10);
        std::int32_t file = -1;
        std::uint32_t length = 3;
        WriteFileText(temp / "child", "");
        // Test assertions made in the child would not reach the parent, so the steps are folded
        // into one bool that stops at the first failure. The comma expression is there to run
        // FlushFileDataSoon, whose result is not used, before FlushFileData. Leaving by _exit then
        // runs no destructors, so the child's copy of temp does not act on the folder the parent
        // still uses.
        const bool flushed = OpenFile(temp / "child", kReadWritePermission, file) == file_error::kNone &&
                             WriteFile(file, "abc", length) == file_error::kNone &&
                             (FlushFileDataSoon(file), FlushFileData(file) == file_error::kNone) &&
                             CloseFile(file) == file_error::kNone;
        ::_exit(flushed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm was killed by a signal, so WIFEXITED is false and the raw status
    // is printed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadFileText(temp / "child"), "abc");
}

// The writing thread's error reaches the caller once, by a piece sent after it or by the wait;
// the pieces sent in between are dropped, those sent after it is told are written.
TEST(FileSystem, APieceWrittenAheadReportsItsErrorOnce) {
    TempFolder temp;
    const std::string path = temp / "f";
    WriteFileText(path, "");
    std::int32_t readOnly = -1;
    std::int32_t writer = -1;
    ASSERT_EQ(OpenFile(path, kReadPermission, readOnly), file_error::kNone);
    ASSERT_EQ(OpenFile(path, kReadWritePermission, writer), file_error::kNone);
    // strlen leaves out the closing zero, so the pieces hold just the letters.
    const auto bytes = [](const char* text) { return PieceWriter::Bytes(text, text + std::strlen(text)); };
    // Each round uses a new PieceWriter on the same two descriptors and learns of the error in a
    // different way.
    for (const bool bySend : {true, false}) {
        SCOPED_TRACE(bySend ? "by the next piece" : "by the wait");
        PieceWriter ahead;
        PieceWriter::Bytes piece = bytes("refused");
        // Writing to a descriptor opened for reading must fail, but Send still returns kNone here:
        // the error arises later, on the writing thread. The piece is emptied at once, so the
        // caller cannot send it again from the same buffer.
        ASSERT_EQ(ahead.Send(readOnly, piece), file_error::kNone);
        EXPECT_TRUE(piece.empty());
        if (bySend) {
            // No more than three pieces in flight: the fourth at the latest hears of it.
            std::int16_t told = file_error::kNone;
            // The loop ends with the first error told. Which piece hears of it depends on how fast
            // the thread is, so anything from the first to the fourth is accepted.
            for (int n = 0; n < 4 && told == file_error::kNone; ++n) {
                // Send empties the piece, so it has to be filled again for each try.
                piece = bytes("dropped");
                told = ahead.Send(writer, piece);
                // The piece is taken even by the call that returns the error, so that one is
                // dropped too and a caller who wants it written must build it anew.
                EXPECT_TRUE(piece.empty());
            }
            EXPECT_NE(told, file_error::kNone);
        } else {
            EXPECT_NE(ahead.Wait(), file_error::kNone);
        }
        // Telling the error clears it, which is also what lets the next Send work again.
        EXPECT_EQ(ahead.Wait(), file_error::kNone) << "reported once";
        piece = bytes(bySend ? "a" : "b");
        EXPECT_EQ(ahead.Send(writer, piece), file_error::kNone);
        EXPECT_EQ(ahead.Wait(), file_error::kNone);
    }
    // "a" comes from the first round and "b" from the second. Any "dropped" piece that had been
    // written after the error would show here.
    EXPECT_EQ(ReadFileText(path), "ab");
    EXPECT_EQ(CloseFile(readOnly), file_error::kNone);
    EXPECT_EQ(CloseFile(writer), file_error::kNone);
}

// A child of a fork has none of its parent's threads: its pieces are written by its own calls,
// and neither a wait nor letting the writer go waits for the parent's thread.
TEST(FileSystem, AChildOfAForkWritesItsPiecesItself) {
    TempFolder temp;
    WriteFileText(temp / "parent", "");
    WriteFileText(temp / "child", "");
    std::int32_t parentFile = -1;
    ASSERT_EQ(OpenFile(temp / "parent", kReadWritePermission, parentFile), file_error::kNone);
    // Held by pointer so that parent and child can each destroy their copy at a chosen point; the
    // child leaves by _exit, which would never run its destructor.
    auto ahead = std::make_unique<PieceWriter>();
    std::string written;
    // The last piece long enough to be still in flight at the fork.
    for (const std::size_t length : {300000u, 300000u, 16000000u}) {
        // The fill letter follows from the sizes: 300000 % 7 is 1 and 16000000 % 7 is 2, while the
        // bytes written before are multiples of 5 and add 0. The pieces are thus filled with 'b',
        // 'b' and 'c'.
        PieceWriter::Bytes piece(length, static_cast<std::uint8_t>('a' + length % 7 + written.size() % 5));
        // The copy has to be taken before Send, which empties the piece.
        written.append(piece.begin(), piece.end());
        ASSERT_EQ(ahead->Send(parentFile, piece), file_error::kNone);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        std::int32_t file = -1;
        PieceWriter::Bytes piece{'x', 'y', 'z'};
        // The file is read before Wait on purpose: "xyz" must be there as soon as Send returns,
        // which shows that the child wrote it in its own call. This bool hides the outer string of
        // the same name, which the child does not need.
        const bool written = OpenFile(temp / "child", kReadWritePermission, file) == file_error::kNone &&
                             ahead->Send(file, piece) == file_error::kNone && ReadFileText(temp / "child") == "xyz" &&
                             ahead->Wait() == file_error::kNone;
        // Destroying the writer must not wait for a thread that the child does not have; if it
        // did, the alarm would end the child and the parent would see it in the status.
        ahead.reset();
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The parent's own thread is untouched by the fork and still has to finish the pieces sent
    // before it.
    EXPECT_EQ(ahead->Wait(), file_error::kNone);
    ahead.reset();
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, 16600000
    // bytes each.
    EXPECT_TRUE(ReadFileText(temp / "parent") == written) << "the parent's pieces";
    EXPECT_EQ(CloseFile(parentFile), file_error::kNone);
}

// The two answers are kept apart: missing rights make a file write protected, but never locked
// elsewhere.
TEST(FileSystem, AFileThatCannotBeWrittenIsWriteProtectedNotLocked) {
    TempFolder temp;
    const struct {
        mode_t rights;
        bool isProtected;
    } cases[] = {
        {0644, false}, {0600, false}, {0200, false}, {0444, true}, {0400, true}, {0000, true},
    };
    for (const auto& c : cases) {
        // The rights are printed in decimal, so 0644 appears as 420.
        SCOPED_TRACE("rights " + std::to_string(c.rights));
        WriteFileText(temp / "f", "abc");
        ASSERT_EQ(::chmod((temp / "f").c_str(), c.rights), 0);
        // Trying to open the file for writing would not give these answers when the tests run as
        // root, whom permission bits do not stop. Reading rights do not matter: 0200 counts as
        // writable.
        EXPECT_EQ(IsWriteProtected(temp / "f"), c.isProtected);
        EXPECT_FALSE(IsLockedElsewhere(temp / "f"));
        // The next round writes the same file again, which would fail for an ordinary user if the
        // rights stayed at 0444.
        ASSERT_EQ(::chmod((temp / "f").c_str(), 0644), 0);
    }
    EXPECT_FALSE(IsWriteProtected(temp / "missing"));

    // Rights that allow writing, on a file the file system will not let anyone change.
    WriteFileText(temp / "frozen", "abc");
    // Declared after temp and so destroyed before it: the file is let go before the folder.
    const testing_files::ScopedUnchangeable frozen(temp / "frozen");
    // Setting the attribute needs privileges and a file system that supports it. The checks above
    // have already run and their failures still count.
    if (!frozen.Held())
        GTEST_SKIP() << "the immutable attribute cannot be set here";
    EXPECT_TRUE(IsWriteProtected(temp / "frozen"));
    EXPECT_FALSE(IsLockedElsewhere(temp / "frozen"));
}

TEST(FileSystem, PositionsStayWithinTheFile) {
    TempFolder temp;
    WriteFileText(temp / "f", "abcdef");
    std::int32_t file = -1;
    ASSERT_EQ(OpenFile(temp / "f", kReadWritePermission, file), file_error::kNone);
    std::uint32_t position = 0;
    // Mode 2 counts from the end: 6 - 2 gives 4.
    EXPECT_EQ(SetFilePosition(file, -2, 2), file_error::kNone);
    EXPECT_EQ(GetFilePosition(file, position), file_error::kNone);
    EXPECT_EQ(position, 4u);
    // Mode 3 counts from the current position: 4 + 1 gives 5.
    EXPECT_EQ(SetFilePosition(file, 1, 3), file_error::kNone);
    EXPECT_EQ(GetFilePosition(file, position), file_error::kNone);
    EXPECT_EQ(position, 5u);
    // 5 + 2 would be 7, past the size of 6. The next line counts from the start with mode 1, where
    // -1 lies before the file, and 4 is no mode at all.
    EXPECT_EQ(SetFilePosition(file, 2, 3), file_error::kEndOfFile);
    EXPECT_EQ(SetFilePosition(file, -1, 1), file_error::kBeforeStart);
    EXPECT_EQ(SetFilePosition(file, 0, 4), file_error::kBadParameter);

    // Cutting the file below the position brings the position back.
    EXPECT_EQ(SetFileSize(file, 3), file_error::kNone);
    EXPECT_EQ(GetFilePosition(file, position), file_error::kNone);
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(CloseFile(file), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "f"), "abc");

    std::uint32_t length = 1;
    char byte = 0;
    // The descriptor was closed above, so its old number must be refused as a bad reference.
    EXPECT_EQ(platform::ReadFile(file, &byte, length), file_error::kBadReference);
}

// Folder entries come in no fixed order, so listings are sorted before they are compared. The
// vector is taken by value and the caller's own stays as it was.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A failed listing is recorded as a test failure with the folder's name, but the helper still
// returns what it has and the test goes on.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    EXPECT_EQ(ListFolder(folder, names), file_error::kNone) << folder;
    return Sorted(names);
}

// lstat looks at a link itself, not at its target. The mask drops the file type, so 0100640
// becomes 0640; if lstat fails, the zeroed struct gives 0, which none of the tests expects.
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class FileSystemAcrossVolumes : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all, so the bodies may use the
        // other volume without asking.
        if (!other.Exists())
            GTEST_SKIP() << "no writable /dev/shm on another file system than the temporary folder";
    }

    TempFolder temp;
    // Built from temp, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    const FolderOnAnotherVolume other{temp};
};

TEST_F(FileSystemAcrossVolumes, AMoveCopiesThenRemovesTheSource) {
    WriteFileText(temp / "file", "contents");
    ::chmod((temp / "file").c_str(), 0640);
    // A date long past, so that a copy stamped with the current time cannot pass for one that kept
    // its date. from_sys converts it to the clock that last_write_time uses.
    const auto date = std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(1000000000));
    std::filesystem::last_write_time(temp / "file", date);
    std::filesystem::create_directories(temp.Path() / "tree/sub");
    WriteFileText(temp / "tree/sub/f", "deep");
    // The target is relative and must come out as the same text below: the link is recreated,
    // neither followed nor rewritten.
    std::filesystem::create_symlink("sub/f", temp / "tree/link");

    // A rename cannot cross file systems, so this move needs a copy followed by a removal, and
    // rights and date survive only if they are copied as well.
    EXPECT_EQ(MoveItem(temp / "file", other / "file"), file_error::kNone);
    EXPECT_FALSE(ItemExists(temp / "file"));
    EXPECT_EQ(ReadFileText(other / "file"), "contents");
    EXPECT_EQ(Mode(other / "file"), 0640u);
    EXPECT_EQ(std::filesystem::last_write_time(other / "file"), date);

    EXPECT_EQ(MoveItem(temp / "tree", other / "tree"), file_error::kNone);
    EXPECT_FALSE(ItemExists(temp / "tree"));
    EXPECT_EQ(ReadFileText(other / "tree/sub/f"), "deep");
    EXPECT_EQ(std::filesystem::read_symlink(other / "tree/link"), "sub/f");

    // Back under another name: moves rename too.
    EXPECT_EQ(MoveItem(other / "file", temp / "renamed"), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "renamed"), "contents");
    EXPECT_FALSE(ItemExists(other / "file"));
}

TEST_F(FileSystemAcrossVolumes, AFailedMoveLeavesTheSourceAlone) {
    WriteFileText(temp / "file", "mine");
    WriteFileText(other / "taken", "theirs");
    EXPECT_EQ(MoveItem(temp / "file", other / "taken"), file_error::kDuplicateName);
    EXPECT_EQ(ReadFileText(temp / "file"), "mine");
    EXPECT_EQ(ReadFileText(other / "taken"), "theirs");

    // A pipe cannot be copied: the copy is undone and the source keeps everything.
    std::filesystem::create_directories(temp.Path() / "tree/a");
    WriteFileText(temp / "tree/a/f", "x");
    // Opening a pipe for reading can block until a writer comes, so it has to be recognised by its
    // type.
    ASSERT_EQ(::mkfifo((temp / "tree/pipe").c_str(), 0600), 0);
    EXPECT_EQ(MoveItem(temp / "tree", other / "tree"), file_error::kBadParameter);
    EXPECT_FALSE(std::filesystem::exists(other / "tree"));
    // The file beside the pipe is still there, so nothing of the source may be removed until the
    // whole tree has been copied.
    EXPECT_EQ(ReadFileText(temp / "tree/a/f"), "x");
    EXPECT_TRUE(std::filesystem::is_fifo(temp / "tree/pipe"));

    // A source that cannot be removed, even by root, stays, and its copy goes.
    const std::string kernelVersion = ReadFileText("/proc/version");
    ASSERT_FALSE(kernelVersion.empty());
    // The file can be read, so the copy itself can succeed; the code comes from the removal that
    // fails afterwards.
    EXPECT_EQ(MoveItem("/proc/version", other / "version"), file_error::kPermission);
    EXPECT_EQ(ReadFileText("/proc/version"), kernelVersion);
    EXPECT_FALSE(std::filesystem::exists(other / "version"));
}

TEST(FileSystem, ListingGivesTheNamesWithoutDotEntries) {
    TempFolder temp;
    WriteFileText(temp / "b", "");
    WriteFileText(temp / ".hidden", "");
    std::filesystem::create_directory(temp.Path() / "d");
    // The names are bare, without the folder's path, and hidden ones are included. The dot sorts
    // before the letters.
    EXPECT_EQ(Listing(temp.Path().string()), (std::vector<std::string>{".hidden", "b", "d"}));

    std::vector<std::string> names{"kept"};
    // The codes are easy to confuse: a folder that does not exist is kFileNotFound, while a file
    // given as the folder is kFolderNotFound. Both leave the caller's vector alone.
    EXPECT_EQ(ListFolder(temp / "none", names), file_error::kFileNotFound);
    EXPECT_EQ(ListFolder(temp / "b", names), file_error::kFolderNotFound);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST(FileSystem, HiddenItemsStartWithADotAndNoFolderIsAPackage) {
    TempFolder temp;
    WriteFileText(temp / ".profile", "");
    WriteFileText(temp / "a.txt", "");
    EXPECT_TRUE(IsHiddenItem(temp / ".profile"));
    EXPECT_FALSE(IsHiddenItem(temp / "a.txt"));
    // The dot alone is not enough; a missing item is not hidden.
    EXPECT_FALSE(IsHiddenItem(temp / ".missing"));
    EXPECT_FALSE(HasPackageAttribute(temp.Path().string()));
    EXPECT_FALSE(SetPackageAttribute(temp.Path().string(), true));
}

TEST(FileSystem, FoldersAreMadeOneOrAllTheWay) {
    TempFolder temp;
    EXPECT_EQ(CreateFolder(temp / "a/b"), file_error::kFolderNotFound);
    EXPECT_EQ(CreateFolders(temp / "a/b/c"), file_error::kNone);
    EXPECT_TRUE(IsFolder(temp / "a/b/c"));
    // A folder that already exists is a success for CreateFolders but a duplicate for
    // CreateFolder, as the next line shows.
    EXPECT_EQ(CreateFolders(temp / "a/b/c"), file_error::kNone);
    EXPECT_EQ(CreateFolder(temp / "a/b/c"), file_error::kDuplicateName);
    WriteFileText(temp / "f", "x");
    // An existing file does not count as the folder asked for, neither as the last part of the
    // path nor on the way. The exact code is left open.
    EXPECT_NE(CreateFolders(temp / "f"), file_error::kNone);
    EXPECT_NE(CreateFolders(temp / "f/g"), file_error::kNone);
}

TEST(FileSystem, CopyKeepsContentsPermissionsAndDateAndNeverReplaces) {
    TempFolder temp;
    WriteFileText(temp / "a", "contents");
    ::chmod((temp / "a").c_str(), 0640);
    const auto date = std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(1000000000));
    std::filesystem::last_write_time(temp / "a", date);
    WriteFileText(temp / "taken", "there");

    EXPECT_EQ(CopyItem(temp / "a", temp / "b"), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "b"), "contents");
    EXPECT_EQ(Mode(temp / "b"), 0640u);
    EXPECT_EQ(std::filesystem::last_write_time(temp / "b"), date);

    EXPECT_EQ(CopyItem(temp / "a", temp / "taken"), file_error::kDuplicateName);
    EXPECT_EQ(ReadFileText(temp / "taken"), "there");
    EXPECT_EQ(CopyItem(temp / "none", temp / "c"), file_error::kFileNotFound);
    // A missing target folder is told apart from the missing source above.
    EXPECT_EQ(CopyItem(temp / "a", temp / "none/c"), file_error::kFolderNotFound);
}

TEST(FileSystem, CopyingATreeCopiesLinksAsLinks) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "src/sub");
    WriteFileText(temp / "src/sub/f", "deep");
    WriteFileText(temp / "outside", "secret");
    std::filesystem::create_symlink(temp / "outside", temp / "src/link");

    ASSERT_EQ(CopyItem(temp / "src", temp / "copy"), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "copy/sub/f"), "deep");
    // Reading through the link would give the same text as a copied file, so the type of the item
    // is checked and then its target.
    EXPECT_TRUE(IsSymbolicLink(temp / "copy/link"));
    EXPECT_EQ(std::filesystem::read_symlink(temp / "copy/link"), temp.Path() / "outside");

    // Into itself it would never end.
    EXPECT_EQ(CopyItem(temp / "src", temp / "src/sub/again"), file_error::kBadParameter);
    // The refusal must come before anything is created inside the source.
    EXPECT_FALSE(ItemExists(temp / "src/sub/again"));
}

TEST(FileSystem, AFailedTreeCopyLeavesNothing) {
    TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "src/a");
    WriteFileText(temp / "src/a/f", "x");
    ASSERT_EQ(::mkfifo((temp / "src/pipe").c_str(), 0600), 0);

    // The order in which entries are met is not fixed, so "a" may or may not have been copied
    // before the pipe stops the copy; either way nothing may remain.
    EXPECT_EQ(CopyItem(temp / "src", temp / "copy"), file_error::kBadParameter);
    EXPECT_FALSE(std::filesystem::exists(temp / "copy"));
}

TEST(FileSystem, ReplacingSwapsInTheSourceAndKeepsTheTargetsPermissions) {
    TempFolder temp;
    WriteFileText(temp / "target", "old");
    ::chmod((temp / "target").c_str(), 0600);
    WriteFileText(temp / "source", "new");
    ::chmod((temp / "source").c_str(), 0644);

    // The target comes first and the source second. Their rights differ, 0600 and 0644, so the
    // check below can tell whose were kept.
    EXPECT_EQ(ReplaceFile(temp / "target", temp / "source"), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "target"), "new");
    EXPECT_EQ(Mode(temp / "target"), 0600u);
    EXPECT_FALSE(ItemExists(temp / "source"));
    EXPECT_EQ(ReplaceFile(temp / "target", temp / "source"), file_error::kFileNotFound);
    // Replacing needs an existing target, unlike a move. Here "target" plays the source, and the
    // refusal must leave it in place.
    EXPECT_EQ(ReplaceFile(temp / "none", temp / "target"), file_error::kFileNotFound);
    EXPECT_EQ(ReadFileText(temp / "target"), "new");
}

TEST(FileSystem, ANewFileAppearsWholeAndNeverReplaces) {
    TempFolder temp;
    // The length is given because a string built from the literal alone would end at the zero
    // byte.
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(WriteNewFile(temp / "f", bytes.data(), bytes.size()), file_error::kNone);
    EXPECT_EQ(ReadFileText(temp / "f"), bytes);

    EXPECT_EQ(WriteNewFile(temp / "f", "other", 5), file_error::kDuplicateName);
    EXPECT_EQ(ReadFileText(temp / "f"), bytes);
    EXPECT_EQ(WriteNewFile(temp / "none/f", "x", 1), file_error::kFolderNotFound);
    // No working file stays behind.
    EXPECT_EQ(Listing(temp.Path().string()), std::vector<std::string>{"f"});
}

TEST(FileSystem, OnlyPlainFilesAndFoldersSurviveTheLinkSweep) {
    TempFolder temp;
    WriteFileText(temp / "outside", "secret");
    std::filesystem::create_directories(temp.Path() / "tree/sub");
    WriteFileText(temp / "tree/sub/f", "kept");
    std::filesystem::create_symlink(temp / "outside", temp / "tree/file-link");
    // This link leads back to the folder that holds the tree, so a sweep that followed links would
    // go round in circles and reach items outside.
    std::filesystem::create_directory_symlink(temp.Path(), temp / "tree/sub/folder-link");
    std::filesystem::create_symlink(temp / "gone", temp / "tree/dangling");
    ASSERT_EQ(::mkfifo((temp / "tree/pipe").c_str(), 0600), 0);

    // The links and the pipe go, real folders are searched at every depth, and what a link points
    // to stays untouched, as "outside" shows at the end.
    EXPECT_EQ(RemoveSpecialItems(temp / "tree"), file_error::kNone);
    EXPECT_EQ(Listing(temp / "tree"), std::vector<std::string>{"sub"});
    EXPECT_EQ(Listing(temp / "tree/sub"), std::vector<std::string>{"f"});
    EXPECT_EQ(ReadFileText(temp / "outside"), "secret");
}

}  // namespace
