#pragma once
// The base of an account's record lists: a record viewer that keeps its presentation in the
// account (page setup, sort, column header) and hands the commands it does not take to the
// account's group, then to the account.

#include "model/viewers/QLRDataViewer.h"

#include <cstdint>

class QLRCompte;

class QLRCompteDataViewer : public QLRDataViewer {
public:
    // The three numbers are the records of the page setup (in the account's page-setup set), the
    // sort and the column header (in its preferences set).
    QLRCompteDataViewer(QLRCompte* compte, bool listFlag, std::int16_t pageSetupID, std::int16_t sortID,
                        std::int16_t columnHeaderID);

    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    QLRCompte* GetCompte() const { return mCompte; }

private:
    QLRCompte* mCompte;  // not owned
};
