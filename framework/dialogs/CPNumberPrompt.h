#pragma once
// The prompt for a whole number: dialog 901 ("Demander") with the prompt and one integer field,
// checked (and kept within its range) before the dialog may end. True with the number typed when
// OK ends it; false, the value untouched, on "Annuler". The forms taking a string list entry do
// not replace placeholders.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

bool AskLongNumber(ConstStringPtr prompt, std::int32_t& value);
bool AskLongNumberRes(std::int16_t list, std::int16_t index, std::int32_t& value);
bool AskLongNumberMinMax(ConstStringPtr prompt, std::int32_t& value, std::int32_t minimum, std::int32_t maximum);
bool AskLongNumberMinMaxRes(std::int16_t list, std::int16_t index, std::int32_t& value, std::int32_t minimum,
                            std::int32_t maximum);
