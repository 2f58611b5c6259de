#pragma once
// Accounts made from statement files, for the tests: an application whose shown accounts get an
// operation list (a double, unless the test says the account has none) and the statement imports
// each list is asked for, in order.

#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRCompteModuleLink.h"
#include "model/context/QLRStatementImportServices.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/PStringTesting.h"

#include <string>
#include <vector>

namespace testing_statement {

// An operation list that knows its account's file name.
class ListDouble : public QLRCompteModuleLink {
public:
    explicit ListDouble(std::string compte) : compteName(std::move(compte)) {}
    CPModelObject* GetModelObject() override { return nullptr; }

    std::string compteName;
};

// The application shows an account by giving it an operation list, as the main window does.
class ListingApplication : public testing_group::TestApplication {
public:
    void ShowCompteInWindows(QLRContainerCompte* compte) override {
        testing_group::TestApplication::ShowCompteInWindows(compte);
        QLRCompte* document = compte->GetCompteDocument();
        if (!withList || document->GetCompteList() != nullptr)
            return;
        CPFileSpec file;
        document->GetFileSpec(file);
        // The account deletes the modules in its slots.
        document->SetModuleSlot(QLRCompte::ModuleSlot::kList,
                                new ListDouble(testing_pstring::Bytes(GetFileSpecName(file, true))));
    }

    bool withList = true;
};

// "<account file> <- <statement file> <flag>" for each import asked.
class RecordedImports : public QLRStatementImportServices {
public:
    RecordedImports() { SetStatementImportServices(this); }
    ~RecordedImports() override { SetStatementImportServices(nullptr); }

    void ImportStatementFile(QLRCompteModuleLink& list, const CPFileSpec& file, std::int16_t flag) override {
        calls.push_back(static_cast<ListDouble&>(list).compteName + " <- " +
                        testing_pstring::Bytes(GetFileSpecName(file, true)) + " " + std::to_string(flag));
    }

    std::vector<std::string> calls;
};

// The names of the group's account entries, in list order.
inline std::vector<std::string> Entries(QLRUserPreferences& group) {
    std::vector<std::string> names;
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
        Str255 name;
        group.GetComptesSet()->GetName(group.GetComptesSet()->GetIDAt(position, true), name);
        names.push_back(testing_pstring::Bytes(name));
    }
    return names;
}

}  // namespace testing_statement
