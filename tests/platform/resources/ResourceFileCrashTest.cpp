// A writer killed at any moment leaves a file that opens with every record whole, old or new.

#include "platform/resources/ResourceFile.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace resource_file_crash_test {

using platform::ResourceFile;
namespace res_error = platform::res_error;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::uint32_t kType = 0x4F504552;  // 'OPER'
constexpr int kRecords = 12;

// Generation g of a record: its length and bytes tell g, so a torn record cannot pass.
Bytes Generation(std::uint32_t g) {
    // Lengths run from 2000 to 4999, so rewriting a record nearly always changes its size.
    // Generation 3005 is 2005 bytes of 0xBD, opening with 00 00 0B BD. The four-byte number is
    // needed because the fill repeats every 256 generations and the length every 3000.
    Bytes b(2000 + g % 3000, static_cast<std::uint8_t>(g));
    b[0] = static_cast<std::uint8_t>(g >> 24);
    b[1] = static_cast<std::uint8_t>(g >> 16);
    b[2] = static_cast<std::uint8_t>(g >> 8);
    b[3] = static_cast<std::uint8_t>(g);
    return b;
}

// Takes the generation from the first four bytes and rebuilds the whole record from it, so the
// reader need not know how far the writer got.
bool IsWhole(const Bytes& b) {
    if (b.size() < 4)
        return false;
    const std::uint32_t g = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    return b == Generation(g);
}

// Runs in the forked child and leaves only through _exit, which keeps the child from returning
// into the test or running the parent's exit handlers.
[[noreturn]] void WriteForever(const std::string& path) {
    std::int16_t error = 0;
    auto file = ResourceFile::Open(path, 3, error);
    if (file == nullptr)
        _exit(2);
    // Generations 0 to 11 are already on disk, so 12 is the first new one: 12 % 12 + 1 replaces
    // record 1, 13 record 2, and so on round the list.
    for (std::uint32_t g = kRecords;; ++g) {
        if (file->SetData(kType, static_cast<int>(g % kRecords) + 1, Generation(g)) != res_error::kNone ||
            file->Update() != res_error::kNone)
            _exit(3);
    }
}

TEST(ResourceFileCrash, KilledWriterLeavesWholeRecords) {
    testing_files::TempFolder folder;
    const std::string path = folder / "Compte.cpt.rsrc";
    ASSERT_EQ(ResourceFile::Create(path), res_error::kNone);
    {
        // This writer must close before the first fork, since a second one would be refused as
        // busy.
        std::int16_t error = 0;
        auto file = ResourceFile::Open(path, 3, error);
        for (int r = 0; r < kRecords; ++r)
            ASSERT_EQ(file->Add(kType, static_cast<std::int16_t>(128 + r), nullptr, Generation(static_cast<std::uint32_t>(r))),
                      res_error::kNone);
        ASSERT_EQ(file->Update(), res_error::kNone);
    }
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delay(1000, 60000);
    for (int round = 0; round < 15; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WriteForever(path);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child's end comes before reading, so nothing writes during the checks
        // and the next round's writer finds the file free.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that exited with 2 or 3 was never interrupted, and its round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);

        std::int16_t error = 0;
        auto reader = ResourceFile::Open(path, 1, error);
        ASSERT_NE(reader, nullptr) << "round " << round << ": error " << error;
        ASSERT_EQ(reader->CountResources(kType), kRecords);
        for (int r = 1; r <= kRecords; ++r) {
            Bytes data;
            ASSERT_EQ(reader->ReadData(kType, r, data), res_error::kNone);
            EXPECT_TRUE(IsWhole(data)) << "round " << round << ", record " << r;
        }
    }
}

}  // namespace

}  // namespace resource_file_crash_test
