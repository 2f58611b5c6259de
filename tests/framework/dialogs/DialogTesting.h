#pragma once
// Helpers of the dialog tests: a definition of the test's own under a free id, and the caller's
// loop that runs a dialog until an action ends it.

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/QLRCocoaDialogs.h"

#include <string>
#include <vector>

namespace dialog_testing {

constexpr std::int32_t kTestDialog = 5000;

// Sets a definition for kTestDialog while it lives.
class TestDefinition {
public:
    TestDefinition(std::vector<DialogItemDefinition> items, bool convert, std::int32_t count = 0)
        : mItems(std::move(items)) {
        mDefinition = DialogDefinition{"Essai", count > 0 ? count : static_cast<std::int32_t>(mItems.size()),
                                       10, 10, 400, 300, 1.1f, 1.2f, convert, mItems};
        SetExtraDialogDefinition(kTestDialog, &mDefinition);
    }
    ~TestDefinition() { SetExtraDialogDefinition(kTestDialog, nullptr); }
    TestDefinition(const TestDefinition&) = delete;
    TestDefinition& operator=(const TestDefinition&) = delete;

private:
    std::vector<DialogItemDefinition> mItems;
    DialogDefinition mDefinition;
};

// Waits and handles until the dialog ends; the last item.
inline std::int16_t RunDialog(CPDialog& dialog) {
    std::int16_t item;
    do {
        item = dialog.WaitForAction();
    } while (!dialog.HandleAction(item));
    return item;
}

inline Rect PlatformRect(const CPDialog& dialog, std::int16_t index) {
    const platform::ShortRect r = platform::UnpackClassicRect(dialog.GetPlatformItem(index)->GetRect());
    return Rect{r.top, r.left, r.bottom, r.right};
}

// The texts of a list's rows, in order.
inline std::vector<std::string> Rows(CPDialogTextListItem& list) {
    std::vector<std::string> rows;
    for (std::int32_t row = 0; row < list.CountRows(); ++row) {
        Str255 text;
        list.GetRowText(row, text);
        rows.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return rows;
}

}  // namespace dialog_testing
