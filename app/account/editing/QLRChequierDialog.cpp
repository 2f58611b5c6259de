/*
 * Edits a chequebook and writes it back only when OK passes its checks. The record keeps the next
 * cheque as a position counted from 1 in the book, while the dialog shows its actual number, so it
 * is converted on opening and again on saving. The loop also pads a number again when the user
 * leaves its field.
 */
#include "app/account/editing/QLRChequierDialog.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/GroupListRecords.h"

namespace {

constexpr std::int32_t kChequierDialogID = 1210;
enum : std::int16_t {
    kChqOk = 1,
    kChqName = 4,
    kChqFirst = 6,
    kChqNumber = 8,
    kChqNext = 10,
    kChqPrefix = 12,
};
constexpr std::int64_t kMaxChequeNumber = 9999999;
constexpr std::int64_t kMaxChequeCount = 32000;
constexpr std::int16_t kPrefixLength = 6;
constexpr int kChequeDigits = 7;
constexpr std::int16_t kChequierAlerts = 353;
constexpr std::int16_t kNextOutsideBook = 13;

// With first 1000 and count 25 the book runs from 1000 to 1024; 1025 is outside.
bool InsideBook(std::int64_t next, std::int64_t first, std::int64_t count) {
    return next >= first && next < first + count;
}

}  // namespace

// 1234 has four digits, so three zeros go in front. A negative value gets none, as they would land
// before its sign.
void QLRCompteNoChequieTextItem::SetValue(std::int32_t value) {
    Str255 digits;
    NumToPString(value, digits);
    CPPString text;
    for (int pad = digits[0]; pad < kChequeDigits && value >= 0; ++pad)
        text += CPPString::FromCString("0");
    text += digits;
    SetText(text);
}

bool EditChequierDialog(StringPtr name, Chequier& record) {
    CPDialog dialog(kChequierDialogID, nullptr, kChqOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogTextItem nameItem(&dialog, kChqName, name, true, 1, 255);
    QLRCompteNoChequieTextItem first(&dialog, kChqFirst, 0, 0, kMaxChequeNumber, false);
    CPDialogMinMaxLongTextItem count(&dialog, kChqNumber, record.number, 1, kMaxChequeCount, false);
    QLRCompteNoChequieTextItem next(&dialog, kChqNext, 0, 0, kMaxChequeNumber, false);
    CPDialogTextItem prefix(&dialog, kChqPrefix, record.prefix, false, kPrefixLength);
    // Both fields are built with 0 and set here, because a base constructor cannot reach the
    // padding override.
    first.SetValue(static_cast<std::int32_t>(record.first));
    // Position 3 in a book starting at 1000 shows as 1002.
    next.SetValue(static_cast<std::int32_t>(record.first + record.next - 1));
    dialog.Show();
    std::int16_t previous = 0;
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        // A number left is shown again with its seven digits; a next cheque the new first number
        // leaves outside the book starts it.
        if (previous == kChqFirst && item != kChqFirst) {
            first.SetValue(first.GetValue());
            if (!InsideBook(next.GetValue(), first.GetValue(), count.GetValue()))
                next.SetValue(first.GetValue());
        }
        if (previous == kChqNext && item != kChqNext)
            next.SetValue(next.GetValue());
        if (item == -1)
            continue;
        previous = item;
        // Comes after the corrections above, so OK pressed straight from the first-number field
        // checks the adjusted next cheque.
        if (item == kChqOk) {
            if (!dialog.ValidateAllItems())
                continue;
            if (!InsideBook(next.GetValue(), first.GetValue(), count.GetValue())) {
                ShowWarningAlertRes(kChequierAlerts, kNextOutsideBook);
                next.SelectText();
                continue;
            }
            break;
        }
        if (dialog.HandleAction(item))
            return false;
    }
    nameItem.GetText(name);
    record.first = static_cast<std::uint32_t>(first.GetValue());
    record.number = static_cast<std::uint16_t>(count.GetValue());
    // 1005 in a book starting at 1000 gives 6. The checks above keep the result between 1 and
    // 32000, which fits sixteen bits.
    record.next = static_cast<std::uint16_t>(next.GetValue() - first.GetValue() + 1);
    prefix.GetText(record.prefix);
    return true;
}
