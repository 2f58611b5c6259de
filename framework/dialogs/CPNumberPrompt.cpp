/*
 * Asks the user for one whole number and hands it back through the caller's variable. The public
 * forms differ only in whether the prompt is text or a string list entry, and in whether bounds
 * are given. They all end in Ask, which builds the dialog, handles actions until one ends it, and
 * writes the value only when that action was OK.
 */
#include "framework/dialogs/CPNumberPrompt.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"

#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::int32_t kNumberPrompt = 901;
constexpr std::int16_t kNumberOk = 1;
constexpr std::int16_t kNumberCancel = 2;
constexpr std::int16_t kPrompt = 3;
constexpr std::int16_t kField = 4;

// The value is both what the field shows at first and where the answer goes; without a range the
// plain integer field is used.
bool Ask(ConstStringPtr prompt, std::int32_t& value, std::optional<std::pair<std::int32_t, std::int32_t>> range) {
    CPDialog dialog(kNumberPrompt, nullptr, kNumberOk, kNumberCancel);
    // Declared after the dialog, so it is destroyed first, while the dialog it was given still
    // exists.
    std::unique_ptr<CPDialogLongTextItem> field;
    if (range)
        field = std::make_unique<CPDialogMinMaxLongTextItem>(&dialog, kField, value, range->first, range->second, true);
    else
        field = std::make_unique<CPDialogLongTextItem>(&dialog, kField, value, true);
    dialog.SetStaticText(kPrompt, prompt);
    dialog.Show();
    std::int16_t hit;
    do {
        hit = dialog.WaitForAction();
    } while (!dialog.HandleAction(hit));
    if (hit != kNumberOk)
        return false;
    value = field->GetValue();
    return true;
}

}  // namespace

bool AskLongNumber(ConstStringPtr prompt, std::int32_t& value) {
    return Ask(prompt, value, std::nullopt);
}

bool AskLongNumberRes(std::int16_t list, std::int16_t index, std::int32_t& value) {
    return Ask(CPPString::FromStringList(list, index), value, std::nullopt);
}

bool AskLongNumberMinMax(ConstStringPtr prompt, std::int32_t& value, std::int32_t minimum, std::int32_t maximum) {
    return Ask(prompt, value, std::make_pair(minimum, maximum));
}

bool AskLongNumberMinMaxRes(std::int16_t list, std::int16_t index, std::int32_t& value, std::int32_t minimum,
                            std::int32_t maximum) {
    return Ask(CPPString::FromStringList(list, index), value, std::make_pair(minimum, maximum));
}
