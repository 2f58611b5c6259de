// The comma and spreadsheet layouts change the shared CSV stream only for their own reading: the
// separator and the quoting come back after detection, and when a bad line throws.

#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that detecting and reading a title-row layout give the shared CSV stream back with the
// separator and quoting it had. Each test starts with '|' and quoting on, runs a detection or a
// reading that throws, then compares what Settings reports. The CSV stream and the line stream
// stand on one memory stream, so they share its position as well.
class StatementGuardsTest : public testing_locale::ParisTest {
protected:
    StatementGuardsTest() {
        std::uint32_t length = static_cast<std::uint32_t>(kText.size());
        memory.Write(kText.data(), length);
        memory.SetPosition(0, CPStream::kFromStart);
    }
    // The settings in force, put back as they were.
    std::pair<std::uint8_t, bool> Settings() {
        // Each setter returns the value it replaces, so the settings are read by setting something
        // else and then putting the old values back.
        const std::uint8_t separator = fields.SetSeparator('|');
        const bool quoting = fields.SetQuoteFields(true);
        fields.SetSeparator(separator);
        fields.SetQuoteFields(quoting);
        return {separator, quoting};
    }
    bool Detect(std::uint8_t position) {
        return DetectTitleRowLayout(*FindTitleLineLayout(position), lines, fields, file);
    }

    // The first line is enough for layout 35 to accept the text; the second has words where its
    // date should be, so only reading the lines fails.
    const std::string kText = "HSBC2XLS;x\r\npas une date;LABEL;1.00;\r\n";
    CPHandleStream memory{true, true};
    // The text is separated by semicolons, so '|' is a value the layout has to change, and a
    // missing restore would show.
    CPCSVStream fields{memory, '|', true};
    CPTabCrStream lines{memory, true};
    CPFileSpec file{};
};

TEST_F(StatementGuardsTest, DetectionLeavesSeparatorAndQuotingAsTheyWere) {
    EXPECT_TRUE(Detect(35));
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
    // A refused detection must restore the settings too, not just an accepted one.
    EXPECT_FALSE(Detect(32));
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
    EXPECT_EQ(memory.GetPosition(), 0u);
}

TEST_F(StatementGuardsTest, ABadLineThrowsAndTheSettingsComeBack) {
    const TitleRowLayout& layout = *FindTitleLineLayout(35);
    try {
        // The exception leaves the callback through ReadWithTitleRowLayout, so the settings must
        // come back on that way out as well as on a normal return.
        ReadWithTitleRowLayout(layout, lines, fields, [&](BankCsvReader& reader) {
            ASSERT_TRUE(ReadTitleRowHeader(layout, reader));
            BankCsvLine line;
            ReadTitleRowLine(layout, reader, line);
            ADD_FAILURE() << "the date should not read";
        });
    } catch (const CPException&) {
    }
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
}

}  // namespace
