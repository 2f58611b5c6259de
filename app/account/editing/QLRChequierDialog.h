#pragma once
// The chequebook editor (dialog 1210) and its cheque-number field, which shows a number with
// seven digits.

#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPTypes.h"

struct Chequier;

class QLRCompteNoChequieTextItem : public CPDialogMinMaxLongTextItem {
public:
    using CPDialogMinMaxLongTextItem::CPDialogMinMaxLongTextItem;
    // Leading zeros up to seven digits ("0001234"); longer numbers as they are.
    void SetValue(std::int32_t value) override;
};

// True on OK, with a next cheque inside the book.
bool EditChequierDialog(StringPtr name, Chequier& record);
