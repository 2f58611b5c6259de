/*
 * Sets up a record viewer on an account's own sets and passes on the commands it does not take.
 * The account is used while the base class is being built, so it must not be null.
 */
#include "app/account/analyses/QLRCompteDataViewer.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"

QLRCompteDataViewer::QLRCompteDataViewer(QLRCompte* compte, bool listFlag, std::int16_t pageSetupID,
                                         std::int16_t sortID, std::int16_t columnHeaderID)
    : QLRDataViewer(compte, listFlag, compte->GetPageSetupSet(), pageSetupID, compte->GetPreferencesSet(), sortID,
                    columnHeaderID),
      mCompte(compte) {}

bool QLRCompteDataViewer::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    // The order matches ObeyCommand's, so status and action consult the same targets. The group is
    // fetched on each call and not kept.
    return FindCommandStatusThen({mCompte->GetGroupe(), mCompte}, command, enabled, checked);
}

bool QLRCompteDataViewer::ObeyCommand(std::int32_t command) {
    return ObeyCommandThen({mCompte->GetGroupe(), mCompte}, command);
}
