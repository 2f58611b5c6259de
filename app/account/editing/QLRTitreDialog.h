#pragma once
// The security editor (dialog 1209): codes, starting position, last quotes and up to eight share
// splits, whose rows show the filled ones and one blank row. OK stamps the update date.

#include "framework/foundation/text/CPTypes.h"

struct Titre;

// `focusVente`: the sell quote is selected rather than the name.
bool EditTitreDialog(StringPtr name, Titre& record, bool focusVente);
