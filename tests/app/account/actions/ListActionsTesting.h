#pragma once
// Helpers of the operation list's action tests: the operation dialogs' account of the editing
// tests, on 15 June 2024, with its operation list attached and rebuilt, the menu's undo item, and
// the account's operations read back as text.

#include "app/account/QLRCompteList.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/editing/OperationDialogTesting.h"
#include "platform/time/Clock.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testing_list_actions {

using testing_editing::Day;

// The operation dialog's items and the split-line dialog's.
constexpr int kOk = 1;
constexpr int kSplit = 3;
constexpr int kNext = 5;
constexpr int kOpLabel = 9;
constexpr int kOpAmount = 16;
constexpr int kSplitOk = 1;
constexpr int kSplitAmount = 11;
constexpr int kOperationDialog = 1201;
constexpr int kSplitDialog = 1202;

// The account's live operations in file order: "label amount" and " [n]" with n split lines.
inline std::vector<std::string> Operations(QLRCompte& compte) {
    std::vector<std::string> all;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        char amount[48];
        std::snprintf(amount, sizeof amount, " %.2f", operation.montant);
        std::string line = testing_pstring::Bytes(operation.libelle) + amount;
        if (operation.sousOpsNbr != 0)
            line += " [" + std::to_string(operation.sousOpsNbr) + "]";
        all.push_back(line);
    }
    return all;
}

class ListActionTest : public testing_editing::OperationDialogTest {
protected:
    ListActionTest() {
        platform::SetClockOverride(testing_locale::kMay15Noon + 31 * 86400);
        list = new QLRCompteList(*compte);
        list->Attach(nullptr);
        list->Rebuild();
    }

    // An operation stored in the account; its position.
    std::uint32_t Put(const std::string& label, double montant, std::uint8_t status = 1, CPDate date = Day(10, 6)) {
        return Store(testing_account::MakeOperation(label, montant, status, date));
    }

    Operation Get(std::uint32_t position) {
        Operation operation;
        compte->GetOperation(position, operation);
        return operation;
    }

    std::string Undo() { return testing_modules::UndoTitle(*list, menu); }

    testing_modules::MenuTitles menu;
    // The account closes it.
    QLRCompteList* list = nullptr;
};

}  // namespace testing_list_actions
