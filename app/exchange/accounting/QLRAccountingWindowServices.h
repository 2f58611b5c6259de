#pragma once
// The application's window services with the accounting exports: the group's command and the
// operation list's command run their assistants.

#include "app/account/detail/QLRDetailWindowServices.h"

class QLRAccountingWindowServices : public QLRDetailWindowServices {
public:
    void RunExportComptableAssistant(QLRUserPreferences* group, const QLRExportComptableInfos& infos) override;
    void RunCompteExportComptableAssistant(QLRCompte* compte) override;
};
