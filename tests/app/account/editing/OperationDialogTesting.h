#pragma once
// The operation dialog run as the list's actions run it, on scripted panels.

#include "tests/app/account/editing/EditingTesting.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testing_editing {

constexpr unsigned char kLeftArrow = 28;

struct Outcome {
    bool accepted = false;
    std::uint8_t continueFlag = 0;
    std::uint8_t splitFlag = 0;
    std::uint16_t splitPredID = 0;
};

class OperationDialogTest : public EditingTest {
protected:
    // The dialog object of one action; its panel is expected here.
    std::unique_ptr<QLRCompteOperationDialog> MakeDialog() {
        prompts.ExpectDialog(QLRCompteOperationDialog::kDialogID);
        return std::make_unique<QLRCompteOperationDialog>(&group, compte.get(), group.GetEnumDialogPosition());
    }

    struct RunOptions {
        bool isNew = true;
        bool importMode = false;
        std::int16_t predefinedID = 0;
        std::uint32_t operationID = 0;
        std::uint8_t continueFlag = 1;
        std::int16_t* navigation = nullptr;
    };

    Outcome Run(QLRCompteOperationDialog& dialog, Operation& operation, const RunOptions& options) {
        Outcome outcome;
        outcome.continueFlag = options.continueFlag;
        outcome.accepted = dialog.Run(options.isNew, false, options.importMode, options.predefinedID,
                                      options.operationID, operation, outcome.continueFlag, outcome.splitFlag,
                                      outcome.splitPredID, nullptr, nullptr, nullptr, options.navigation);
        return outcome;
    }
    Outcome Run(QLRCompteOperationDialog& dialog, Operation& operation) { return Run(dialog, operation, {}); }

    // The user puts a text in a field and the field reports it, as typing does.
    void Enter(int item, const std::string& text) {
        prompts.Look([item, text](platform::DialogPort& panel) { SetItemText(panel, item, text); })
            .PressKey(item, kLeftArrow, 0);
    }
    // The test reads the panel as it stands.
    void Read(int item, std::string& into) {
        prompts.Look([item, &into](platform::DialogPort& panel) { into = ItemText(panel, item); });
    }
};

}  // namespace testing_editing
