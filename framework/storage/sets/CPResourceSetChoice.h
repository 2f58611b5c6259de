#pragma once
// The record-choice dialog: the records of a set in its index order, optionally under a first
// row "none" (the set's undefined name, id 0), through the current platform::PromptService.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPResourceSet;
template <typename T>
class CPArray_T;

// One record. `id` names the row selected at first; id 0 or an id the set lacks selects the first
// row. True and the chosen id (0 for the none row) when the user confirms; false and `id`
// untouched when he cancels. `position`, when given, is the caller's kept window position (a
// packed point), read before the window shows and written when it closes.
bool ChooseResourceSetRecord(ConstStringPtr title, CPResourceSet& set, std::int16_t& id, bool noneRow,
                             std::uint32_t* position = nullptr);

// Several records: the rows of `ids` are selected at first (all of them when `ids` holds as many
// items as there are rows). On a choice `ids` is emptied and refilled with the chosen ids in row
// order; cancelled, it is left as it was. With `emptyAllowed` the user may confirm with no row
// selected, and `ids` comes back empty.
bool ChooseResourceSetRecords(ConstStringPtr title, CPResourceSet& set, CPArray_T<std::int16_t>& ids, bool noneRow,
                              std::uint32_t* position = nullptr, bool emptyAllowed = false);
