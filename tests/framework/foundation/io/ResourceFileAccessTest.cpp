/*
 * Runs resource operations aimed at one given file while another is current, and checks again and
 * again that the current file has not changed. Two files are opened so that a lookup restricted to
 * one can be told from the search through the chain of open files. Handles change owner along the
 * way: an accepted add gives the handle to the file, a removal gives it back.
 */
#include "framework/foundation/io/ResourceFileAccess.h"

#include "platform/resources/ResourceManager.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

constexpr OSType kCATE = FourCC("CATE");

class ResourceFileAccessTest : public ::testing::Test {
protected:
    // Opening also makes the file current, so the one opened last is the current file.
    std::int16_t OpenNew(const std::string& name) {
        const std::string path = folder / name;
        platform::CreateResFile(path);
        return platform::OpenResFile(path, 3);
    }
    // Also runs after a failed assertion, so a reference may still be 0. The files are closed
    // here, before the folder member is destroyed.
    void TearDown() override {
        for (std::int16_t ref : {first, second})
            if (ref > 0 && platform::IsResFileOpen(ref))
                platform::CloseResFile(ref);
    }
    testing_files::TempFolder folder;
    std::int16_t first = 0, second = 0;
};

// Copies the text without its terminating zero. The caller owns the handle until a file accepts
// it.
Handle NewBytes(const char* text) {
    std::int16_t error = 0;
    Handle h = platform::NewHandleClear(static_cast<std::uint32_t>(std::strlen(text)), error);
    std::memcpy(platform::HandleData(h), text, std::strlen(text));
    return h;
}

TEST_F(ResourceFileAccessTest, EveryOperationLeavesTheCurrentFileAsItWas) {
    first = OpenNew("first.rsrc");
    second = OpenNew("second.rsrc");
    ASSERT_EQ(platform::CurResFile(), second);

    EXPECT_EQ(AddResourceToFile(first, NewBytes("abc"), kCATE, 128, P("Loyer")), 0);
    EXPECT_EQ(platform::CurResFile(), second);
    EXPECT_EQ(CountResourcesInFile(first, kCATE), 1);
    EXPECT_EQ(CountResourcesInFile(second, kCATE), 0);
    // 128 is taken by the resource just added, so the next free number is 129.
    EXPECT_EQ(UniqueResourceIdInFile(first, kCATE), 129);
    Handle h = GetResourceFromFile(first, kCATE, 128);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNamedResourceFromFile(first, kCATE, P("Loyer")), h);
    EXPECT_EQ(GetIndResourceFromFile(first, kCATE, 1), h);
    Str255 name;
    EXPECT_EQ(GetResourceInfoInFile(first, kCATE, 128, name), 0);
    EXPECT_EQ(Bytes(name), "Loyer");
    EXPECT_EQ(platform::CurResFile(), second);

    // Present only in another open file: not found in this one.
    EXPECT_EQ(GetResourceFromFile(second, kCATE, 128), nullptr);
    // Failures keep the current file too.
    EXPECT_EQ(GetResourceFromFile(first, kCATE, 999), nullptr);
    EXPECT_EQ(platform::ResError(), platform::res_error::kResNotFound);
    EXPECT_NE(RemoveResourceFromFile(first, nullptr), 0);
    Handle duplicate = NewBytes("dup");  // refused, so still ours
    EXPECT_NE(AddResourceToFile(first, duplicate, kCATE, 128, P("")), 0);
    platform::DisposeHandle(duplicate);
    EXPECT_EQ(GetResourceFromFile(4242, kCATE, 128), nullptr);
    EXPECT_EQ(platform::CurResFile(), second);

    // The chain: found from the current file back through those opened before it.
    EXPECT_EQ(GetResourceInfo(kCATE, 128, name), 0);
    EXPECT_EQ(Bytes(name), "Loyer");
    EXPECT_EQ(platform::CurResFile(), second);
    EXPECT_EQ(RemoveResourceFromFile(first, h), 0);
    // Once removed, the handle no longer belongs to the file, so the test must dispose of it.
    platform::DisposeHandle(h);
    EXPECT_EQ(CountResourcesInFile(first, kCATE), 0);
    EXPECT_EQ(platform::CurResFile(), second);
}

}  // namespace
