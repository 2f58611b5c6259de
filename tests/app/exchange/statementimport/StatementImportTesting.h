#pragma once
// The statement imports' tests: an application that shows an account by giving it its operation
// list, as the main window does.

#include "app/account/QLRCompteList.h"
#include "documents/account/QLRCompte.h"
#include "tests/documents/group/GroupTesting.h"

namespace testing_statement_import {

class ListingApplication : public testing_group::TestApplication {
public:
    void ShowCompteInWindows(QLRContainerCompte* compte) override {
        testing_group::TestApplication::ShowCompteInWindows(compte);
        QLRCompte* document = compte->GetCompteDocument();
        if (document->GetCompteList() != nullptr)
            return;
        // The account keeps it in its list slot and deletes it.
        auto* list = new QLRCompteList(*document);
        list->Attach(nullptr);
        list->Rebuild();
    }
};

}  // namespace testing_statement_import
