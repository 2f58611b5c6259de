#pragma once
// The application's window services: the account's assistants, and the detail windows the
// account's and the group's commands open (an account's search and statement, the group's global
// detail and search).

#include "documents/account/QLRCompteAssistants.h"

class QLRDetailWindowServices : public QLRCompteAssistantServices {
public:
    void ShowCompteDetail(QLRCompte* compte, std::int16_t kind, Handle selection, ConstStringPtr text) override;
    void ShowGroupDetail(QLRUserPreferences* group, const QLRGroupDetailRequest& request) override;
};
