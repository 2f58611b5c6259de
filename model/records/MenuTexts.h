#pragma once
// The built-in texts of the fixed popup menus, addressed by menu and 1-based item; the maps
// between stored codes and their items where the two orders differ; and the arrows that step an
// analysis period.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPMonthPeriod;

// True with the item's text (Mac Roman, length byte included) in `text`, a 256-byte buffer;
// false for a menu or an item the table lacks, `text` then untouched. Popups that list a
// document's records hold only their fixed first item here.
bool GetEnumerationText(std::int16_t menu, std::int16_t item, StringPtr text);

// 1 expense, 2 income, 3 savings; anything from 4 up is 0.
std::uint8_t NormalizeCategoryKind(std::uint8_t kind);

// The stored account type (1-7) and its item in menu 71, which is also the rank of the type in
// the group's account list. Another type shows as item 1, an unknown item reads as type 1.
std::int16_t AccountTypeToMenuItem(std::uint8_t type);
std::uint8_t MenuItemToAccountType(std::int16_t item);

// List colour modes: 0 plain, 1 by expense/income, 2 by planned/committed/reconciled,
// 3 by category, 4 by payment mode, 5 by document kind, 6 by customer, 7 by business case,
// 8 by allocation. Operation lists offer them through menu 43, the invoice list through menu 53;
// a mode a menu lacks shows as a neighbouring item and is written back as that item's mode.
std::int16_t ListColorModeToMenuItem(std::uint8_t mode);
std::uint8_t MenuItemToListColorMode(std::int16_t item);
std::int16_t InvoiceColorModeToMenuItem(std::uint8_t mode);
std::uint8_t MenuItemToInvoiceColorMode(std::int16_t item);

// The previous and next period of an analysis, by the modifier keys held: with option the
// period slides by one month; else with shift it loses or gains its last month (never below
// one month); else it is replaced by the period of the same length just before or after it.
void StepPeriodBackward(CPMonthPeriod& period);
void StepPeriodForward(CPMonthPeriod& period);
