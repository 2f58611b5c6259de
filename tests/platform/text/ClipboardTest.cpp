/*
 * Exercises the clipboard service against Qt's own clipboard, reading back both through the
 * service and through QGuiApplication. The empty type stands for plain text, converted between Mac
 * Roman and Unicode, while other types become private MIME formats holding UTF-8 bytes. The cases
 * that use the clipboard create a QGuiApplication first and clear what an earlier case left.
 */
#include "platform/text/Clipboard.h"

#include "tests/platform/ScopedApplication.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>

namespace {

using platform::GetClipboardService;

// "Côte d'Ivoire" in Mac Roman.
const std::string kMacCote = "C\x99te d'Ivoire";

TEST(Clipboard, WithoutAGuiApplicationItHoldsNothing) {
    // The case means something only while no application object exists in the process, so it skips
    // itself when another test got there first.
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "another test of this process made the application";
    GetClipboardService().Clear();
    GetClipboardService().PutText("", kMacCote);
    EXPECT_FALSE(GetClipboardService().HasType(""));
    EXPECT_FALSE(GetClipboardService().GetData("").has_value());
}

TEST(Clipboard, FormatsOfTypes) {
    struct Case {
        std::string type;
        std::string format;
    } const cases[] = {
        {"", "text/plain"},
        {"DRLQ", "application/x-quillora-DRLQ"},
        {"ab c", "application/x-quillora-ab%20c"},
        {std::string("\x8E/\0z", 4), "application/x-quillora-%8E%2F%00z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ClipboardFormatOf(c.type), c.format) << c.type;
}

TEST(Clipboard, PlainTextGoesOutAsUnicodeAndComesBackAsMacRoman) {
    const testing_platform::ScopedApplication<QGuiApplication> application;
    GetClipboardService().Clear();
    GetClipboardService().PutText("", kMacCote);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Côte d'Ivoire"));
    ASSERT_TRUE(GetClipboardService().HasType(""));
    EXPECT_EQ(GetClipboardService().GetData(""), kMacCote);

    // Another program's text: what Mac Roman lacks becomes "?".
    QGuiApplication::clipboard()->setText(QString::fromUtf8("D\u00e9j\u00e0 \u2603\r"));
    EXPECT_EQ(GetClipboardService().GetData(""), std::string("D\x8Ej\x88 ?\r"));
}

TEST(Clipboard, PrivateTypesHoldTheTextsBytesBesideWhatIsThere) {
    const testing_platform::ScopedApplication<QGuiApplication> application;
    GetClipboardService().Clear();
    GetClipboardService().PutText("", "plain");
    // The second put must add to the first, not replace it: "plain" is still read back below. The
    // Mac Roman byte 0x99 is stored as the UTF-8 pair C3 B4, and GetData returns those bytes
    // unconverted for a private type.
    GetClipboardService().PutText("DRLQ", kMacCote);

    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->data("application/x-quillora-DRLQ"), QByteArray("C\xC3\xB4te d'Ivoire"));
    EXPECT_EQ(GetClipboardService().GetData("DRLQ"), std::string("C\xC3\xB4te d'Ivoire"));
    EXPECT_EQ(GetClipboardService().GetData(""), "plain");
    EXPECT_FALSE(GetClipboardService().HasType("QLRD"));
    EXPECT_FALSE(GetClipboardService().GetData("QLRD").has_value());

    GetClipboardService().Clear();
    EXPECT_FALSE(GetClipboardService().HasType(""));
    EXPECT_FALSE(GetClipboardService().HasType("DRLQ"));
}

}  // namespace
