#pragma once
// Helpers for the tests of the account's modules: real accounts in a group made current, the
// rows of an operation list as text, and recorders of what modules broadcast.

#include "app/account/QLRCompteList.h"
#include "tests/documents/account/AccountTesting.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_modules {

// The rows of a list: "#" for a group row, the label of an operation row, "?" for anything else.
inline std::string Rows(QLRCompteList& list) {
    std::string text;
    for (std::uint32_t index = 1; index <= list.CountRows(); ++index) {
        ListDataItem row;
        list.GetRows().GetItem(index, row);
        if (!text.empty())
            text += "|";
        if (row.type == list_row_kind::kGroup) {
            text += "#";
        } else if (row.type == list_row_kind::kOperation) {
            Operation operation;
            list.GetCompte().GetOperation(row.data.op.op, operation);
            text += testing_pstring::Bytes(operation.libelle);
        } else {
            text += "?";
        }
    }
    return text;
}

// A module's 'CMOD' messages by number.
class CmodRecorder : public CPListener {
public:
    explicit CmodRecorder(CPBroadcaster& module) { module.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_cmod_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

// The menu bar as the action handler sees it: the title each command was given.
class MenuTitles : public CPMenuCommandTexts {
public:
    MenuTitles() { SetMenuCommandTexts(this); }
    ~MenuTitles() override { SetMenuCommandTexts(nullptr); }
    bool GetCommandTitle(std::int32_t command, StringPtr title) override {
        const auto found = titles.find(command);
        if (found == titles.end())
            return false;
        testing_pstring::P(found->second).CopyTo(title);
        return true;
    }
    void SetCommandTitle(std::int32_t command, ConstStringPtr title) override {
        titles[command] = testing_pstring::Bytes(title);
    }
    std::map<std::int32_t, std::string> titles;
};

// The undo item of the module after validation: its title, "(off) " before it when disabled.
inline std::string UndoTitle(QLRModule& module, MenuTitles& menu) {
    bool enabled = false;
    bool marked = false;
    module.ValidateCommand(undo_command::kCommand, enabled, marked);
    return (enabled ? "" : "(off) ") + menu.titles[undo_command::kCommand];
}

// The test's group is the open group.
class ModuleTest : public testing_account::AccountTest {
protected:
    ModuleTest() { app.AdoptUserPreferences(&group); }
    ~ModuleTest() override { app.AdoptUserPreferences(nullptr); }

    // An operation stored in the account.
    static std::uint32_t Add(QLRCompte& compte, const std::string& label, double montant, std::uint8_t status = 1,
                             CPDate date = testing_account::kNow, double montantTva = 0.0) {
        Operation operation = testing_account::MakeOperation(label, montant, status, date);
        operation.montantTva = montantTva;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
};

}  // namespace testing_modules
