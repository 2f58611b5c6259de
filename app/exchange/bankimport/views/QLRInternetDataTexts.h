#pragma once
// The texts the downloaded-lines list and the selection bar show: a line's cell by column, and
// the totals of what is selected in the lines and operations lists.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include <cstdint>

// The lines list's columns.
namespace qlr_internet_line_column {
constexpr std::int16_t kDate = 1;
constexpr std::int16_t kNumero = 2;
constexpr std::int16_t kLibelle = 3;
constexpr std::int16_t kMontant = 4;
constexpr std::int16_t kDepense = 5;
constexpr std::int16_t kRecette = 6;
constexpr std::int16_t kEmpty = 7;
}  // namespace qlr_internet_line_column

// The cell of that column for the line; empty for a column it does not show.
void GetInternetLineCellText(const QLRInternetDataItem& line, std::int16_t column, StringPtr text);

// "Ecritures sélectionnées : … - Opérations sélectionnées : … - Différence : …" for the selected
// lines and operation rows (split-line rows not counted); false, `text` empty, when nothing is
// selected in either list.
bool GetInternetSelectionSummary(QLRCompteTel& module, StringPtr text);
