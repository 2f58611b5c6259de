/*
 * Checks the round trip of text between Mac Roman bytes and the system clipboard, for plain text
 * and for a private type. Each test puts something on the clipboard, asks which types are present
 * and pastes it back through one helper. An older entry is often put there first, so that its
 * absence shows the clipboard was emptied.
 */
#include "framework/lists/CPClipboard.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/text/Clipboard.h"
#include "platform/time/Timer.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace {

using testing_stream::Content;

constexpr OSType kText = FourCC("TEXT");
constexpr OSType kPrivate = FourCC("QLRD");
// "Côte d'Ivoire" in Mac Roman and in UTF-8.
const std::string kMacCote = "C\x99te d'Ivoire";
const std::string kUtf8Cote = "C\xC3\xB4te d'Ivoire";

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        // Qt's clipboard needs a running application object, and clearing it keeps one test's text
        // from reaching the next.
        platform::EnsureApplication();
        platform::GetClipboardService().Clear();
    }

    // What a paste of the type gives; "<none>" when it answers false.
    static std::string Pasted(OSType type) {
        Handle handle = nullptr;
        if (!PasteTextFromClipboard(type, handle))
            return "<none>";
        const std::string bytes = Content(handle);
        // The paste hands over a handle that the caller must dispose of, so the bytes are copied
        // out first.
        platform::DisposeHandle(handle);
        return bytes;
    }
};

TEST_F(ClipboardTest, TextGoesOutAsUnicodeAndComesBackAsTheSameMacRomanBytes) {
    CopyTextToClipboard(kText, kMacCote.data(), static_cast<std::uint32_t>(kMacCote.size()));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kUtf8Cote);
    EXPECT_TRUE(ClipboardHasType(kText));
    EXPECT_EQ(Pasted(kText), kMacCote);
}

TEST_F(ClipboardTest, APrivateTypeIsNamedByItsBytesInMemoryAndPastesRaw) {
    CopyTextToClipboard(kText, "other", 5);
    CopyTextToClipboard(kPrivate, kMacCote.data(), static_cast<std::uint32_t>(kMacCote.size()));
    // The put emptied the clipboard first.
    EXPECT_FALSE(ClipboardHasType(kText));
    EXPECT_EQ(Pasted(kText), "<none>");
    EXPECT_TRUE(ClipboardHasType(kPrivate));
    // The conversion to UTF-8 happens on the way out for this type as well, but not back: 13 bytes
    // go in and 14 come out, as the one byte for the accented letter becomes two.
    EXPECT_EQ(Pasted(kPrivate), kUtf8Cote);
    const std::uint32_t code = kPrivate;
    // The service knows the type by the four bytes of the integer as they lie in memory, so the
    // machine's byte order decides the name.
    const std::string inMemory(reinterpret_cast<const char*>(&code), 4);
    EXPECT_TRUE(platform::GetClipboardService().HasType(inMemory));
}

TEST_F(ClipboardTest, PutScrapTextPutsPlainTextWhateverTheTypeAsked) {
    CPHandleStream stream(true, true);
    stream.WriteData(kMacCote.data(), static_cast<std::uint32_t>(kMacCote.size()));
    CopyTextToClipboard(kPrivate, "old", 3);
    // The stream is passed just as the write left it, with no move back to its start, and the text
    // still arrives whole.
    PutScrapText(kPrivate, stream);
    EXPECT_FALSE(ClipboardHasType(kPrivate));
    EXPECT_EQ(Pasted(kText), kMacCote);
}

TEST_F(ClipboardTest, AnEmptyHandleOrNoneClearsTheClipboardAndLeavesAnEmptyText) {
    Handle empty = NewHandleChecked(0);
    // The cast gives both list entries the type Handle, without which the list's type could not be
    // deduced.
    for (Handle handle : {empty, static_cast<Handle>(nullptr)}) {
        SCOPED_TRACE(handle == nullptr ? "no handle" : "empty handle");
        CopyTextToClipboard(kPrivate, "old", 3);
        CopyHandleToClipboard(kText, handle);
        EXPECT_FALSE(ClipboardHasType(kPrivate));
        EXPECT_TRUE(ClipboardHasType(kText));
        EXPECT_EQ(Pasted(kText), "");
    }
    Handle full = NewHandleFromData(kMacCote.data(), static_cast<std::uint32_t>(kMacCote.size()));
    CopyHandleToClipboard(kText, full);
    EXPECT_EQ(Pasted(kText), kMacCote);
    // The copy neither takes the handle over nor leaves it locked, so the test still disposes of
    // it.
    EXPECT_FALSE(platform::IsHandleLocked(full));
    platform::DisposeHandle(full);
    platform::DisposeHandle(empty);
}

TEST_F(ClipboardTest, AnAbsentTypeAnswersFalseAndLeavesTheHandleAlone) {
    CopyTextToClipboard(kText, "text", 4);
    Handle untouched = NewHandleFromData("keep", 4);
    Handle handle = untouched;
    EXPECT_FALSE(ClipboardHasType(kPrivate));
    EXPECT_FALSE(PasteTextFromClipboard(kPrivate, handle));
    // Both the pointer and the bytes are compared: a failed paste may neither replace the handle
    // nor resize or overwrite it.
    EXPECT_EQ(handle, untouched);
    EXPECT_EQ(Content(handle), "keep");
    platform::DisposeHandle(untouched);
}

}  // namespace
