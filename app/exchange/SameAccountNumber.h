#pragma once
// Whether two bank account numbers are the same: blanks around them and leading zeros aside, case
// and accents ignored. An empty number equals only an empty one.

#include "framework/foundation/text/CPTypes.h"

bool SameAccountNumber(ConstStringPtr a, ConstStringPtr b);
