// The group's import of a QIF file into a new account, killed inside any of its writes: the
// group opens again without the account and without its files, or with the account whole.

#include "app/exchange/statementimport/QLRStatementImport.h"
#include "documents/account/QLR3Compte.h"
#include "documents/group/QLRUserPreferences.h"
#include "platform/files/WriteSteps.h"
#include "tests/app/exchange/statementimport/StatementImportTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/StatementTesting.h"
#include "tests/testing/KilledWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace killed_import_test {
namespace {

// Used both to write the statement and to check the account, so an account short of a single
// operation is noticed.
constexpr int kTransactions = 120;

using testing_statement_import::ListingApplication;

// The day 1 + n % 28 stays between 1 and 28, so the dates exist in June: n = 27 gives the 28th and
// n = 28 the 1st again. A "^" closes each record, the last included, because an import refuses a
// file whose last record is left open.
std::string Qif() {
    std::string text = "!Type:Bank\r\n";
    // The longest record, for n = 120, takes 44 characters, well within the buffer; snprintf would
    // cut a longer one.
    char record[96];
    for (int n = 1; n <= kTransactions; ++n) {
        std::snprintf(record, sizeof record, "D%02d/06/2024\r\nT-%d,50\r\nPPrelevement %d\r\n^\r\n", 1 + n % 28, n, n);
        text += record;
    }
    return text;
}

// Keeps a copy of the group's files as they stand before an import, so that the same import can be
// repeated from the same start as often as there are writes to kill.
class KilledImportTest : public testing_group_comptes::GroupComptesTest<ListingApplication> {
protected:
    KilledImportTest() {
        // 15 June 2024 at noon.
        platform::SetClockOverride(testing_locale::kMay15Noon + 31 * 86400);
        SetStatementImportServices(&services);
        std::filesystem::create_directories(temp / "Releves");
        std::ofstream(temp / "Releves/Banque.qif", std::ios::binary) << Qif();
        // The group is created, then closed, so that its files are on disk and finished when they
        // are copied into pristine.
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        app.CloseGroup();
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            if (item.is_regular_file())
                pristine.emplace_back(item.path(), testing_account::ReadBytes(item.path().string()));
    }
    // The registered pointer leads to a member of this fixture, so it is cleared before that
    // member is destroyed.
    ~KilledImportTest() override { SetStatementImportServices(nullptr); }

    // The folder as it was before any import.
    void PutBack() {
        // Removing comes first because an import adds files that writing the old ones back would
        // leave in place. The iteration does not enter subfolders, so the statement in Releves
        // stays.
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            if (item.is_regular_file())
                std::filesystem::remove(item.path());
        for (const auto& [path, bytes] : pristine)
            testing_account::WriteBytes(path.string(), bytes);
    }

    // The import as the group makes it, the group opened afresh; true when it is done.
    bool Import() {
        if (!app.OpenGroup(Spec("Societe.soc"), false))
            return false;
        return app.GetUserPreferences()->GetGroupDocument()->CreateCompteFromQif(Spec("Releves/Banque.qif"), nullptr);
    }

    static int CountOperations(QLRCompte& compte) {
        int count = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = compte.FirstOperation(operation, position); found;
             found = compte.NextOperation(operation, position))
            ++count;
        return count;
    }

    QLRStatementImport services;
    std::vector<std::pair<std::filesystem::path, testing_account::ByteVector>> pristine;
};

TEST_F(KilledImportTest, AnImportKilledInsideAnyWriteLeavesTheAccountWholeInTheGroupOrNothingOfIt) {
    // One uninterrupted run gives the number of writes, and the loop then kills the import inside
    // each of them in turn.
    const std::uint64_t writes = testing_files::CountWritesOf([&] { return Import(); });
    ASSERT_GT(writes, 0u) << "the import runs to its end";
    int without = 0;
    int whole = 0;
    for (std::uint64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed inside write " + std::to_string(n) + " of " + std::to_string(writes));
        PutBack();
        ASSERT_TRUE(testing_files::KillInsideWrite(n, [&] { Import(); }));
        // The checks come after this opening because it is what must settle whatever the killed
        // import left on disk.
        ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
        QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
        const std::vector<std::string> entries = testing_statement::Entries(group);
        if (entries.empty()) {
            ++without;
            EXPECT_FALSE(std::filesystem::exists(temp / "Banque.qif.cpt")) << "a half account left beside the group";
            EXPECT_FALSE(std::filesystem::exists(temp / "Banque.qif.cpt.rsrc"));
        } else {
            ++whole;
            EXPECT_EQ(entries, std::vector<std::string>{"Banque.qif.cpt"});
            // Being listed is not enough: the account is opened from its file and its operations
            // counted.
            QLR3Compte compte(&app, &group, Spec("Banque.qif.cpt"));
            compte.Open(false, false, true);
            EXPECT_EQ(CountOperations(compte), kTransactions);
        }
        // Whichever way the import ended, no journal file may remain once the group is open again.
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            EXPECT_FALSE(item.path().filename().string().starts_with(platform::kJournalPrefix));
        // Closed so that the next round can replace the files and open the group afresh.
        app.CloseGroup();
    }
    // Both outcomes must occur; otherwise one branch of the loop would have gone unchecked without
    // failing the test.
    EXPECT_GT(without, 0);
    EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace killed_import_test
