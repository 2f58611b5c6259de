// Every statement layout against its golden directories (GoldenStatements.h): the input file goes
// through the dispatcher, which must pick the directory's position; the store records it appends,
// the bank balance, the import date and the balance question must be those of "expected.txt". A
// second import of the same file adds nothing.

#include "tests/app/exchange/bankimport/formats/GoldenStatements.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_golden_statements;

using StatementGoldenTest = GoldenStatementTest;

TEST_F(StatementGoldenTest, EveryDirectoryImportsAtItsPositionAndOnlyOnce) {
    const std::vector<fs::path> directories = GoldenDirectories();
    ASSERT_FALSE(directories.empty());
    for (const fs::path& directory : directories) {
        SCOPED_TRACE(directory.filename().string());
        OpenAccountFor(directory);
        const GoldenExpectation expected = ReadExpectation(directory / "expected.txt");
        const fs::path input = GoldenInput(directory);
        ASSERT_FALSE(input.empty());
        const std::string copy = Path(directory.filename().string() + input.extension().string());
        fs::copy_file(input, copy, fs::copy_options::overwrite_existing);
        const CPFileSpec statement = Spec(copy);

        EXPECT_EQ(DetectedPosition(statement), expected.position);
        ImportOnce(statement, expected);
        const std::string stored = StoreText();
        EXPECT_EQ(stored, expected.store);
        EXPECT_EQ(BalanceText(), expected.balance);
        EXPECT_EQ(ImportDateText(), expected.importDate);

        ImportOnce(statement, expected);
        EXPECT_EQ(StoreText(), stored) << "second import";
        module->Close();
    }
}

}  // namespace
