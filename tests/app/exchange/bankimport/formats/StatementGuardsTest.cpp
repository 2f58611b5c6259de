// The comma and spreadsheet layouts change the shared CSV stream only for their own reading: the
// separator and the quoting come back after detection, and when a bad line throws.

#include "app/exchange/bankimport/formats/TitleLineLayouts.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatementGuardsTest : public testing_locale::ParisTest {
protected:
    StatementGuardsTest() {
        std::uint32_t length = static_cast<std::uint32_t>(kText.size());
        memory.Write(kText.data(), length);
        memory.SetPosition(0, CPStream::kFromStart);
    }
    // The settings in force, put back as they were.
    std::pair<std::uint8_t, bool> Settings() {
        const std::uint8_t separator = fields.SetSeparator('|');
        const bool quoting = fields.SetQuoteFields(true);
        fields.SetSeparator(separator);
        fields.SetQuoteFields(quoting);
        return {separator, quoting};
    }

    const std::string kText = "HSBC2XLS;x\r\npas une date;LABEL;1.00;\r\n";
    CPHandleStream memory{true, true};
    CPCSVStream fields{memory, '|', true};
};

TEST_F(StatementGuardsTest, DetectionLeavesSeparatorAndQuotingAsTheyWere) {
    EXPECT_TRUE(IsHsbc2XlsFile(fields));
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
    EXPECT_FALSE(DetectHSBCPremierStatement(fields));
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
    EXPECT_EQ(memory.GetPosition(), 0u);
}

TEST_F(StatementGuardsTest, ABadLineThrowsAndTheSettingsComeBack) {
    try {
        QLRHSBC2XLSStream guard(fields);
        ASSERT_TRUE(ReadHsbc2XlsHeader(guard));
        BankCsvLine line;
        ReadHsbc2XlsOperation(guard, line);
        ADD_FAILURE() << "the date should not read";
    } catch (const CPException&) {
    }
    EXPECT_EQ(Settings(), std::make_pair(std::uint8_t('|'), true));
}

}  // namespace
