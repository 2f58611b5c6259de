#pragma once
// The sample groups as the program finds them, and a small group made on the spot through the
// documents when there is none yet.

#include "framework/foundation/io/CPFileSpec.h"

#include <string>

class QLR6Container;

// The first group file of the samples ("Exemples/<group folder>/<group>.soc"), in the user's data
// folder first, then in the installed data.
bool FindSampleGroup(CPFileSpec& file);

// A group "Exemple" in the folder (made when missing) with a current account, a savings account
// and a cash account holding a few operations, made through the container and closed again. The
// group file is given; false when it cannot be made.
bool MakeExampleGroup(QLR6Container& container, const std::string& folder, CPFileSpec& file);
