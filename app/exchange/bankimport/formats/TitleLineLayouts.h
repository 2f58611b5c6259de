#pragma once
// The statement layouts of one operation a line under a row of titles, each a row of data read
// by the one routine of TitleRowLayout.h: positions 4, 5, 7, 8, 18, 20, 21, 23, 31, 32, 33, 34,
// 35, 36 and 37.

#include "app/exchange/bankimport/formats/TitleRowLayout.h"

#include <cstdint>
#include <vector>

const std::vector<TitleRowLayout>& GetTitleLineLayouts();
// The layout at that position; null when it is not one of them.
const TitleRowLayout* FindTitleLineLayout(std::uint8_t position);
// Each layout's detector and routine to the dispatcher at its position.
void InstallTitleLineLayouts();
