#pragma once
// The string lists the operation list's actions take their texts from.

#include <cstdint>

namespace qlr_action_texts {
// Validation messages of fields: 3 "La date est incorrecte."
constexpr std::int16_t kFieldMessages = 260;
// The store's refusals: 35 add, 37 delete.
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kAddLocked = 35;
constexpr std::int16_t kDeleteLocked = 37;
// The account's questions and messages.
constexpr std::int16_t kListMessages = 353;
// "Format de copie" (44) and "Copier" (45).
constexpr std::int16_t kFormatTexts = 375;
// Undo and redo texts of the list's edits, of the operation edits, of the account actions.
constexpr std::int16_t kListTexts = 406;
constexpr std::int16_t kEditTexts = 408;
constexpr std::int16_t kAccountTexts = 409;
}  // namespace qlr_action_texts
