#pragma once
// The run of the group's record dialogs: bring the derived items up to date, wait for a hit, let
// the dialog handle its own items, validate and write back on OK, end on the cancel item. The
// items are members of the subclass, so they go before the dialog, also when an exception passes.

#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDialogTextItem;

class QLRRecordDialog : public CPDialog {
public:
    // Item 1 is OK, item 2 cancels.
    explicit QLRRecordDialog(std::int32_t dialogID);

    // True when the user accepted; false on cancel or without a window.
    bool Run();

    // A required name as it is stored: without its leading and trailing blanks.
    static void GetName(const CPDialogTextItem& item, StringPtr name);
    // A radio button's value as the user left it: the group's other objects keep their own.
    bool IsRadioOn(std::int16_t index) const;

protected:
    // Every pass, before the wait.
    virtual void Refresh() {}
    // True when the item was the dialog's own; it does not reach the framework then.
    virtual bool HandleItem(std::int16_t) { return false; }
    virtual bool Validate() { return ValidateAllItems(); }
    // Writes the items back; false keeps the dialog open.
    virtual bool Accept() = 0;
    // Before the window shows: items hidden, moved, the window resized.
    virtual void Layout() {}
};
