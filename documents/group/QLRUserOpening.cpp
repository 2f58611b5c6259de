// The common part of a group's opening: its lists cleaned and merged with the open accounts',
// then the backup and the scale update.

#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

void QLRUserPreferences::Open(bool create, bool, bool, bool, bool) {
    for (CPResourceSet* set : {GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                               GetTiersSet(), GetAffairesSet()})
        RemoveUnnamedRecords(set);
    MergeAllCompteLists();
    mUserTotaux.Attach();
    RunAutomaticBackup();
    UpdateAuteurBaremes(create);
}

void QLRUserPreferences::RunAutomaticBackup() {}

void QLRUserPreferences::UpdateAuteurBaremes(bool) {}
