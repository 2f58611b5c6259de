#pragma once
// The group's selection masks name the group's records: built and read with its categories,
// payment modes, third parties and VAT rates, they fit every account of the group, whose records
// bear the same names.

#include "model/records/MaskSelections.h"

class QLRUserPreferences;

QLRMaskListSets GroupMaskLists(QLRUserPreferences& group);
bool BuildSelectionFromMask(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            QLRUserPreferences& group);
bool ReadGroupSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                QLRUserPreferences& group);
