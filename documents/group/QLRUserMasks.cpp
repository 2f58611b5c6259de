/*
 * Binds the general mask functions to one group by handing them its four record sets, so that both
 * directions of the conversion work on the same lists.
 */
#include "documents/group/QLRUserMasks.h"

#include "documents/group/QLRUserPreferences.h"

// The order must match what QLRMaskListSets declares, since the braces fill it by position.
QLRMaskListSets GroupMaskLists(QLRUserPreferences& group) {
    return {group.GetCategoriesSet(), group.GetModesSet(), group.GetTiersSet(), group.GetTauxTVASet()};
}

bool BuildSelectionFromMask(const QLRSelectionMask& mask, Handle& selection, const CPDataEncoding& encoding,
                            QLRUserPreferences& group) {
    return MakeSelection(mask, selection, encoding, GroupMaskLists(group));
}

bool ReadGroupSelectionIntoMask(QLRSelectionMask& mask, Handle selection, const CPDataEncoding& encoding,
                                QLRUserPreferences& group) {
    return ReadSelectionIntoMask(mask, selection, encoding, GroupMaskLists(group));
}
