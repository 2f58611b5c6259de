#pragma once
// What is still outstanding in the group's business accounts: the receipts to come in (3086),
// the expenses to pay (3096), what the clients still owe (3033) and what is owed to the suppliers
// (3043). Each is its filter, the group's detail over it and the display at once: the detail
// fills the display under the notes and attachments pull-downs, the currency pop-up and the
// default columns, its totals in the window's bottom bar; its columns, lines and search come
// back with the display. The display classes are QLRMainWindowGroupeSearchDisplay over their filter.

#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;

namespace qlr_groupe_encours {
// The accounts walked: those marked as professional.
constexpr std::uint8_t kProComptes = 12;
extern const QLRGroupeSearchKind kRecettes;
extern const QLRGroupeSearchKind kDepenses;
extern const QLRGroupeSearchKind kClients;
extern const QLRGroupeSearchKind kFournisseurs;
}  // namespace qlr_groupe_encours

// 3086, 3096, 3033 and 3043 under their families' strips.
void RegisterGroupeEncoursDisplays(QLRDisplayRegistry& registry);
