#pragma once
// On Linux an account file is told by its ".cpt": the names the account proposes or builds get it
// when they lack it (case ignored).

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

CPPString WithCptExtension(ConstStringPtr name);
void EnsureCptExtension(CPFileSpec& file);
CPPString WithoutCptExtension(ConstStringPtr name);
