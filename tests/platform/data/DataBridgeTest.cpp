/*
 * Checks that a zip member is read back unchanged, that failures are told apart from empty
 * members, and that bytes pass correctly between vectors, memory blocks and plain buffers. The zip
 * tests build a fresh archive with the system's zip program before each test, so they need
 * /usr/bin/zip.
 */
#include "platform/data/DataBridge.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// An archive made with Debian's zip, holding one binary member and one empty member.
class ZipMemberTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every byte value occurs once, zero and line ends included, so any text conversion or
        // stop at a zero byte would show.
        for (int i = 0; i < 256; ++i)
            content.push_back(static_cast<std::uint8_t>(i));
        Write("releve[1].bin", content);
        Write("vide.txt", {});
        // Changing into the folder first keeps its path out of the member names.
        const std::string command =
            "cd '" + folder.Path().string() + "' && /usr/bin/zip -q -X releves.zip 'releve[1].bin' vide.txt";
        // A fatal failure here keeps the test body from running without an archive.
        ASSERT_EQ(std::system(command.c_str()), 0);
        archive = folder / "releves.zip";
    }

    void Write(const std::string& name, const platform::Bytes& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    testing_files::TempFolder folder;
    platform::Bytes content;
    std::string archive;
};

TEST_F(ZipMemberTest, MemberComesBackByteForByte) {
    // Starts non-empty to show that success clears an earlier message.
    std::string error = "left over";
    const std::optional<platform::Bytes> bytes = platform::ExtractFileDateFromZip(archive, "releve[1].bin", error);
    ASSERT_TRUE(bytes.has_value()) << error;
    EXPECT_EQ(*bytes, content);
    EXPECT_TRUE(error.empty());
}

TEST_F(ZipMemberTest, NothingReadGivesNoData) {
    // Member names are taken literally: "releve?1?.bin" must not match "releve[1].bin" as a
    // pattern. An empty member gives no data and no error, so only the message separates it from a
    // failure.
    struct Case {
        std::string archive;
        std::string member;
        bool error;
    } const cases[] = {
        {archive, "absent.bin", true},
        {archive, "releve?1?.bin", true},
        {folder / "missing.zip", "releve[1].bin", true},
        {folder / "releve[1].bin", "x", true},
        {archive, "vide.txt", false},
        {archive, "", true},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::ExtractFileDateFromZip(c.archive, c.member, error).has_value()) << c.member;
        EXPECT_EQ(!error.empty(), c.error) << c.archive << " " << c.member << ": " << error;
    }
}

TEST(DataBridge, BlocksAndBuffers) {
    const platform::Bytes bytes{1, 2, 3, 4, 5};
    Handle block = platform::DataToHandle(bytes);
    ASSERT_NE(block, nullptr);
    platform::HLock(block);
    EXPECT_EQ(platform::DataWithHandle(block), bytes);
    // Reading the block must not undo the caller's lock.
    EXPECT_TRUE(platform::IsHandleLocked(block));
    platform::DisposeHandle(block);
    EXPECT_TRUE(platform::DataWithHandle(nullptr).empty());
    std::uint8_t buffer[3] = {};
    // The copy stops at the buffer's capacity, 3 of 5 bytes here, and the return value is the
    // count copied.
    EXPECT_EQ(platform::DataToPtr(bytes, buffer, 3), 3u);
    EXPECT_EQ(platform::DataWithPtr(buffer, 3), (platform::Bytes{1, 2, 3}));
    EXPECT_EQ(platform::DataToPtr(platform::Bytes{9}, buffer, 3), 1u);
}

}  // namespace
