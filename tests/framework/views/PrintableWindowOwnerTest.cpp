/*
 * Runs a printable window owner's commands against scripted print panels, so that page setup and
 * printing finish without a user. The owner here reports two pages and records each one it is
 * asked to draw; the test then compares that record with the PDF the print command wrote. A
 * separate test passes a print format's settings between objects as a block of bytes.
 */
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPPrintableWindowOwner.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"

#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two pages, each noting its number and the page rectangle it was given.
class TwoPageOwner : public CPPrintableWindowOwner {
public:
    TwoPageOwner() : CPPrintableWindowOwner(nullptr) {}

    // The range includes both ends: 1 to 2 gives two calls of DrawPage and two pages in the PDF.
    void GetPageRange(const Rect&, std::uint16_t& first, std::uint16_t& last, bool& flag) override {
        first = 1;
        last = 2;
        flag = false;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        pages.push_back(page->GetPageNumber());
        rect = pageRect;
        env->FrameRect(Rect{10, 10, 100, 200});
    }

    std::vector<int> pages;
    Rect rect;
};

TEST(PrintableWindowOwnerTest, PageSetupPrintAndPreviewAreItsCommands) {
    TwoPageOwner owner;
    struct Case {
        std::int32_t command;
        bool handled;
        bool enabled;
    };
    const Case cases[] = {{8, true, true}, {9, true, true}, {930, true, true}, {4, true, false}, {600, false, false}};
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer makes a call that leaves the flag
        // alone fail. Command 4 is handled yet disabled; 600 is not handled, so its flag is not
        // looked at.
        bool enabled = !c.enabled;
        bool marked = false;
        EXPECT_EQ(owner.ValidateCommand(c.command, enabled, marked), c.handled) << c.command;
        if (c.handled) {
            EXPECT_EQ(enabled, c.enabled) << c.command;
        }
    }
}

TEST(PrintableWindowOwnerTest, PrintsItsPagesOnThePageFormatItKeeps) {
    platform::EnsureApplication();
    TwoPageOwner owner;
    testing_files::TempFolder folder;
    const std::string path = folder / "pages.pdf";
    testing_print::ScriptedPrintPanels panels;
    // The answers follow the order of the commands below: setup cancelled, setup accepted, print
    // to the path, print cancelled.
    panels.ExpectPageSetup(false).ExpectPageSetup(true).ExpectPrint(path).ExpectPrint(std::nullopt);

    EXPECT_TRUE(owner.ProcessCommand(8));
    EXPECT_TRUE(owner.GetPrintFormat().GetSettingsHandle().empty()) << "a cancelled panel keeps nothing";
    EXPECT_TRUE(owner.ProcessCommand(8));
    const std::vector<std::uint8_t> format = owner.GetPrintFormat().GetSettingsHandle();
    ASSERT_FALSE(format.empty());

    EXPECT_TRUE(owner.ProcessCommand(9));
    EXPECT_EQ(owner.pages, (std::vector<int>{1, 2}));
    EXPECT_GT(owner.rect.bottom, 0);
    EXPECT_GT(owner.rect.right, 0);
    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), 2);

    // Cleared so that pages left from the first print cannot hide whether the cancelled one drew.
    owner.pages.clear();
    EXPECT_TRUE(owner.ProcessCommand(9));
    EXPECT_TRUE(owner.pages.empty()) << "cancelled";
}

TEST(PrintFormatTest, TakesOnlyABlockOfItsOwnForm) {
    platform::EnsureApplication();
    CPPrintFormat format;
    EXPECT_FALSE(format.SetSettingsHandle({1, 2, 3}));
    EXPECT_TRUE(format.GetSettingsHandle().empty());
    // Until this call the format has no settings; afterwards it yields a block another format
    // accepts.
    format.TakeBack();
    const std::vector<std::uint8_t> block = format.GetSettingsHandle();
    ASSERT_FALSE(block.empty());
    CPPrintFormat other;
    EXPECT_TRUE(other.SetSettingsHandle(block));
    EXPECT_EQ(other.GetSettingsHandle(), block);
}

}  // namespace
