#pragma once
// The two downloaded-operations lists show their amounts either in one signed column or as an
// expense and an income column: never both forms at once, and the pair keeps one width.

#include "framework/lists/CPListHeader.h"

#include <cstdint>

struct QLRInternetAmountColumns {
    std::int16_t montant;
    std::int16_t depense;
    std::int16_t recette;
};

// The pair shown exactly when the signed column is hidden or missing.
void ShowOneAmountForm(CPListHeader& header, const QLRInternetAmountColumns& columns);
// The width at the index; given to both columns of the pair when it is one of them.
void SetAmountColumnWidth(CPListHeader& header, const QLRInternetAmountColumns& columns, std::int16_t index,
                          std::uint16_t width);
// A column chosen in a corner menu: the signed column or the pair toggles and the other form takes
// the opposite state; false, nothing changed, for any other column.
bool ToggleAmountForm(CPListHeader& header, const QLRInternetAmountColumns& columns, std::int16_t columnId);
// Whether a table of that width holds the shown columns' least widths beside its scroller. The
// framework's fitting of a narrower table (one not laid out yet) would hide columns for good in the
// stored layout: such a table scrolls instead.
bool RoomForShownColumns(CPListHeader& header, std::int16_t totalWidth);
