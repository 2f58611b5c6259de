#pragma once
// The editors of three of the group's own records: a currency (dialog 1101), with the main
// currency held at 1 for 1 and the legacy euro rates; a named colour (dialog 1105); and the
// formula that fills budget amounts (dialog 1104), with its function buttons.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

struct Devise;

// `milliers`: the rate shows the group's thousands separator.
bool EditDeviseDialog(StringPtr name, Devise& record, bool milliers);
bool EditUserColorDialog(StringPtr name, RGBColor& color);
bool EditBudgetFormulaDialog(StringPtr formula);
