// The list's "Effacer" of many operations, killed inside any of its writes: the account opens
// again as it was before the deletion or as it is after it, without asking to be repaired.

#include "tests/app/account/actions/ListActionsTesting.h"

#include "documents/account/QLR3Compte.h"
#include "platform/files/WriteSteps.h"
#include "tests/testing/KilledWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace killed_deletion_test {
namespace {

using namespace testing_list_actions;

const char kConfirmDelete[] = "Confirmez-vous la suppression d'une ou plusieurs op\xC3\xA9rations ?";

class KilledDeletionTest : public ListActionTest {
protected:
    static constexpr int kOperations = 30;
    static constexpr int kKept = 4;

    // The account's files as they stand, kept to be put back before each run.
    std::vector<std::pair<std::string, testing_account::ByteVector>> SaveFiles() {
        std::vector<std::pair<std::string, testing_account::ByteVector>> saved;
        for (const std::string name : {"Effacer.cpt", "Effacer.cpt.rsrc"})
            saved.emplace_back(Path(name), testing_account::ReadBytes(Path(name)));
        return saved;
    }

    bool JournalLeft() const {
        for (const auto& item : std::filesystem::directory_iterator(temp.Path()))
            if (item.path().filename().string().starts_with(platform::kJournalPrefix))
                return true;
        return false;
    }

    // The deletion as the list makes it, on the account opened afresh: every operation but the
    // last few, some with split lines; true when it is done.
    bool DeleteAllButTheLast() {
        auto compte = Existing("Effacer.cpt");
        auto* deleting = new QLRCompteList(*compte);
        deleting->Attach(nullptr);
        deleting->Rebuild();
        std::vector<std::uint32_t> selected;
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = compte->FirstOperation(operation, position); found;
             found = compte->NextOperation(operation, position))
            selected.push_back(position);
        selected.resize(kOperations - kKept);
        prompts.ExpectAlert(kConfirmDelete, 1);
        deleting->SelectPositions(selected);
        deleting->ProcessCommand(QLRCompteList::kClearCommand);
        return Operations(*compte).size() == kKept;
    }
};

TEST_F(KilledDeletionTest, AMassDeletionKilledInsideAnyWriteLeavesTheAccountBeforeOrAfterIt) {
    {
        auto made = New("Effacer.cpt");
        for (int n = 1; n <= kOperations; ++n) {
            Operation operation = testing_account::MakeOperation("Op" + std::to_string(n), -n, 1, Day(1, 6));
            std::uint32_t position = 0;
            made->AddOperation(operation, position, false);
            if (n % 3 == 0) {
                SousOperation split = testing_account::MakeSplit("Part", -n / 2.0);
                std::uint32_t at = 0;
                made->AddSousOperation(position, split, at);
            }
        }
        made->Close();
    }
    const auto pristine = SaveFiles();
    const auto putBack = [&] {
        for (const auto& [path, bytes] : pristine)
            testing_account::WriteBytes(path, bytes);
    };
    const std::uint64_t writes = testing_files::CountWritesOf([&] { return DeleteAllButTheLast(); });
    ASSERT_GT(writes, 0u) << "the deletion runs to its end";

    int before = 0;
    int after = 0;
    for (std::uint64_t n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed inside write " + std::to_string(n) + " of " + std::to_string(writes));
        putBack();
        ASSERT_TRUE(testing_files::KillInsideWrite(n, [&] { DeleteAllButTheLast(); }));
        // Opened again as the list opens it: a question to repair it would fail the test.
        auto reopened = Existing("Effacer.cpt");
        const std::size_t left = Operations(*reopened).size();
        EXPECT_TRUE(left == kOperations || left == kKept) << left << " operations";
        (left == kOperations ? before : after) += 1;
        EXPECT_FALSE(JournalLeft());
        reopened->Close();
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

}  // namespace
}  // namespace killed_deletion_test
