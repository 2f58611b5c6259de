#include "platform/files/FileSystem.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

using namespace platform;
using testing_files::ReadFileText;
using testing_files::TempFolder;
using testing_files::WriteFileText;

TEST(FileSystem, ErrnoValuesBecomeClassicCodes) {
    const struct {
        int error;
        std::int16_t code;
    } cases[] = {
        {0, 0},          {ENOENT, -43}, {ENOTDIR, -120}, {EEXIST, -48}, {EACCES, -54},
        {EROFS, -61},    {ENAMETOOLONG, -37}, {EIO, -36},  {ENOSPC, -36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorFromErrno(c.error), c.code) << c.error;
}

TEST(FileSystem, MoveNeverReplacesAndTellsWhatIsMissing) {
    TempFolder temp;
    WriteFileText(temp / "a", "first");
    WriteFileText(temp / "b", "second");

    EXPECT_EQ(MoveItem(temp / "a", temp / "b"), file_error::kDuplicateName);
    EXPECT_EQ(ReadFileText(temp / "a"), "first");
    EXPECT_EQ(ReadFileText(temp / "b"), "second");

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

    std::filesystem::create_directories(temp.Path() / "d/e");
    WriteFileText(temp / "d/e/g", "x");
    EXPECT_TRUE(IsFolder(temp / "d"));
    EXPECT_EQ(DeleteItem(temp / "d"), file_error::kNone);
    EXPECT_FALSE(ItemExists(temp / "d"));
    EXPECT_EQ(DeleteItem(temp / "d"), file_error::kFileNotFound);
}

TEST(FileSystem, OpeningRefusesFoldersMissingItemsAndASecondWriter) {
    TempFolder temp;
    WriteFileText(temp / "f", "abc");
    std::int32_t file = -1;
    EXPECT_EQ(OpenFile(temp / "missing", kReadPermission, file), file_error::kFileNotFound);
    EXPECT_EQ(OpenFile(temp / "none/f", kReadPermission, file), file_error::kFolderNotFound);
    EXPECT_EQ(OpenFile(temp.Path().string(), kReadPermission, file), file_error::kFileNotFound);
    EXPECT_EQ(OpenFile(temp / "f", 4, file), file_error::kBadParameter);
    EXPECT_EQ(file, -1);

    std::int32_t writer = -1;
    ASSERT_EQ(OpenFile(temp / "f", kReadWritePermission, writer), file_error::kNone);
    std::int32_t other = -1;
    EXPECT_EQ(OpenFile(temp / "f", kWritePermission, other), file_error::kPermission);
    ASSERT_EQ(OpenFile(temp / "f", kReadPermission, other), file_error::kNone);
    EXPECT_EQ(CloseFile(other), file_error::kNone);
    EXPECT_EQ(CloseFile(writer), file_error::kNone);

    ASSERT_EQ(OpenFile(temp / "f", kWritePermission, other), file_error::kNone);
    EXPECT_EQ(CloseFile(other), file_error::kNone);
}

TEST(FileSystem, PositionsStayWithinTheFile) {
    TempFolder temp;
    WriteFileText(temp / "f", "abcdef");
    std::int32_t file = -1;
    ASSERT_EQ(OpenFile(temp / "f", kReadWritePermission, file), file_error::kNone);
    std::uint32_t position = 0;
    EXPECT_EQ(SetFilePosition(file, -2, 2), file_error::kNone);
    EXPECT_EQ(GetFilePosition(file, position), file_error::kNone);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(SetFilePosition(file, 1, 3), file_error::kNone);
    EXPECT_EQ(GetFilePosition(file, position), file_error::kNone);
    EXPECT_EQ(position, 5u);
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
    EXPECT_EQ(platform::ReadFile(file, &byte, length), file_error::kBadReference);
}

}  // namespace
