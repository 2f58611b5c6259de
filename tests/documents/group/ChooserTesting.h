#pragma once
// What a list chooser showed: its title and its rows, "*" after a selected one.

#include "platform/views/DialogPort.h"
#include "tests/testing/PStringTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_chooser {

struct Shown {
    std::string title;
    std::vector<std::string> rows;
};

// A look for ScriptedPrompts::Look that fills `shown` from the chooser's list item.
inline std::function<void(platform::DialogPort&)> LookAt(Shown& shown, std::int16_t list = 3) {
    return [&shown, list](platform::DialogPort& panel) {
        Str255 text;
        panel.DialogPanel()->GetTitle(text);
        shown.title = testing_pstring::Bytes(text);
        shown.rows.clear();
        platform::CocoaDialogItem* rows = panel.GetDialogItemAtIndex(list);
        for (std::int32_t row = 0; row < rows->Count(); ++row) {
            rows->GetRowAtIndex(row, text);
            shown.rows.push_back(testing_pstring::Bytes(text) + (rows->IsRowSelected(row) ? "*" : ""));
        }
    };
}

}  // namespace testing_chooser
