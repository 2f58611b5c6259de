// The account's operations as tab-separated text.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/descriptors/OperationDescriptors.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// Columns of the test's choosing, by field name ("" for a column that carries no field).
class ChosenColumns : public CPImExStructure {
public:
    ChosenColumns(std::vector<std::string> names, bool titles) : CPImExStructure(titles), mNames(std::move(names)) {}
    std::int16_t CountFields() override { return static_cast<std::int16_t>(mNames.size()); }
    // Columns count from one, so column 1 reads mNames[0], and anything outside 1 to CountFields()
    // returns false with the outputs untouched. A column with an empty name is still reported as
    // in use, so it keeps its place in the row. The caller's buffer must have room for the name.
    bool GetFieldName(std::int16_t column, StringPtr name, bool& inUse) override {
        if (column < 1 || column > CountFields())
            return false;
        P(mNames[static_cast<std::size_t>(column - 1)]).CopyTo(name);
        inUse = true;
        return true;
    }

private:
    std::vector<std::string> mNames;
};

std::vector<std::string> Lines(const std::string& text) {
    return testing_stream::CrLines(text);
}

// Empty fields are kept, the last one included: "Pain" followed by two tabs gives three fields,
// and an empty line gives one. The column counts checked below depend on this.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '\t') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

class ExportsTest : public AccountTest {
protected:
    void SetUp() override {
        compte = New("Courant.cpt");
        std::uint32_t position = 0;
        Operation loyer = MakeOperation("Loyer", -650.0);
        compte->AddOperation(loyer, position, false);
        Operation courses = MakeOperation("Courses", -60.0);
        // AddOperation fills in this position, and the split lines are attached through it, so the
        // operation must be added first. The three lines of -20 add up to its -60.
        std::uint32_t coursesPosition = 0;
        compte->AddOperation(courses, coursesPosition, false);
        for (const char* line : {"Pain", "Lait", "Fruits"}) {
            SousOperation split = MakeSplit(line, -20.0);
            std::uint32_t splitPosition = 0;
            compte->AddSousOperation(coursesPosition, split, splitPosition);
        }
    }

    std::string Export(CPImExStructure& columns) {
        CPHandleStream stream(true, true);
        CPTabCrStream text(stream, true);
        compte->ExportOperationsToStream(columns, text);
        return testing_stream::Content(stream);
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(ExportsTest, AFileHoldsTheTitlesOfEveryFieldThenOperationsWithTheirSplitLines) {
    // What was there goes.
    testing_files::WriteFileText(Path("Export.txt"), std::string(5000, '#'));
    compte->ExportOperationsToFile(Spec("Export.txt"));
    const std::string text = testing_files::ReadFileText(Path("Export.txt"));
    EXPECT_EQ(text.find('#'), std::string::npos);
    // Rows end with a carriage return alone.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    // One row of titles, two operations and three split lines.
    ASSERT_EQ(lines.size(), 1u + 2 + 3);
    const std::vector<std::string> titles = Fields(lines[0]);
    ASSERT_EQ(titles.size(), 23u);
    EXPECT_EQ(titles[0], "Date");
    // Accented letters are single Mac Roman bytes in the exported text: 8E is é and 8F is è.
    EXPECT_EQ(titles[1], "Date point\x8E");
    EXPECT_EQ(titles[2], "Libell\x8E");
    EXPECT_EQ(titles[10], "No ch\x8Fque");
    EXPECT_EQ(titles[22], "Nbr de sous-op\x8Erations");
    const std::vector<std::string> labels = {"Loyer", "Courses", "Pain", "Lait", "Fruits"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i + 1]);
        ASSERT_EQ(fields.size(), 23u) << i;
        EXPECT_EQ(fields[2], labels[i]);
    }
    // Row 0 holds the titles and row 1 "Loyer", so row 2 is "Courses"; column 22 is its number of
    // split lines and column 14 its amount.
    EXPECT_EQ(Fields(lines[2])[22], "3");
    EXPECT_EQ(Fields(lines[2])[14], "-60");
}

TEST_F(ExportsTest, ChosenColumnsGiveSplitLinesOnlyWithTheirCountAndTitlesOnlyWhenAsked) {
    ChosenColumns withCount({"Libell\x8E", "", "Nbr de sous-op\x8Erations"}, true);
    // The unnamed column shows as two tabs in a row. An operation without split lines writes 0 as
    // its count, whereas a split line leaves the count empty.
    EXPECT_EQ(Export(withCount), "Libell\x8E\t\tNbr de sous-op\x8Erations\r"
                                 "Loyer\t\t0\rCourses\t\t3\rPain\t\t\rLait\t\t\rFruits\t\t\r");
    ChosenColumns withoutCount({"Libell\x8E", "Montant"}, true);
    EXPECT_EQ(Lines(Export(withoutCount)), (std::vector<std::string>{"Libell\x8E\tMontant", "Loyer\t-650",
                                                                     "Courses\t-60"}));
    ChosenColumns noTitles({"Libell\x8E"}, false);
    EXPECT_EQ(Export(noTitles), "Loyer\rCourses\r");

    // The gauge never passes its end, split lines counted.
    const std::vector<std::string>& progress = prompts.Progress();
    for (const std::string& step : progress) {
        if (step.rfind("percent ", 0) == 0) {
            // "percent " is eight characters long, so the number starts at index 8.
            EXPECT_LE(std::stoi(step.substr(8)), 100) << step;
        }
    }
    // The recorded prompt is UTF-8, where é takes the two bytes C3 A9, unlike the single byte in
    // the exported columns.
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Exportation d'op\xC3\xA9rations..."), progress.end());
    EXPECT_EQ(progress.back(), "end");
}

TEST_F(ExportsTest, AnAccountWithoutOperationsGivesTheTitlesAlone) {
    auto vide = New("Vide.cpt");
    ChosenColumns columns({"Date", "Libell\x8E"}, true);
    CPHandleStream stream(true, true);
    CPTabCrStream text(stream, true);
    vide->ExportOperationsToStream(columns, text);
    // Only the length is compared: 4 + 1 + 7 + 1 = 13 bytes, so one more row, even an empty one,
    // would fail.
    EXPECT_EQ(stream.GetSize(), std::string("Date\tLibell\x8E\r").size());
}

}  // namespace
