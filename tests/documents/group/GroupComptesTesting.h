/*
 * Sets up tests that need a group together with its account files. The fixture points the
 * preferences at a temporary folder and initialises the application; a test then calls NewGroup
 * and works on the group it returns. Free helpers add and look up named records in the group's
 * sets. The application type is a template argument, so a test can use one that lists an extra
 * account.
 */
#pragma once
// A company group opened through the container, with two accounts the container made and closed.

#include "documents/account/QLRCompte.h"
#include "tests/documents/account/AccountTesting.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_group_comptes {

using testing_pstring::P;

// Hands over the record as raw bytes with its size, so Record must be plain data.
template <typename Record>
std::int16_t AddNamed(CPResourceSet* set, const std::string& name, const Record& record = Record()) {
    const std::int16_t id = set->GetUniqueID();
    CPPString text = P(name);
    set->Add(id, text.GetPtr(), &record, sizeof record);
    return id;
}

// Gives 0 for an absent name.
inline std::int16_t IdOf(CPResourceSet* set, const std::string& name) {
    return set->ExistsNamed(P(name)) ? set->GetIDByName(P(name)) : 0;
}

// A container that still lists, first, an account that was closed.
class KeepingClosed : public testing_group::TestApplication {
public:
    std::int32_t CountOpenComptes() const override {
        return TestApplication::CountOpenComptes() + (kept != nullptr ? 1 : 0);
    }
    QLRContainerCompte* GetOpenCompte(std::int32_t index) const override {
        if (kept == nullptr)
            return TestApplication::GetOpenCompte(index);
        // Indexes count from 1: the kept account answers at 1, and the application's own first one
        // moves to 2.
        return index == 1 ? kept : TestApplication::GetOpenCompte(index - 1);
    }
    QLRContainerCompte* kept = nullptr;
};

// A company group opened by the container, with accounts the container makes.
template <typename Application = testing_group::TestApplication>
class GroupComptesTest : public ::testing::Test {
protected:
    GroupComptesTest() {
        // Set before Init, so that the application starts on the test's own preferences.
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        app.Init();
    }
    ~GroupComptesTest() override {
        // Closed while the override and the temporary folder still stand; members are destroyed
        // only after this body.
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }

    CPFileSpec Spec(const std::string& name) const { return testing_files::Spec(temp / name); }

    // A new group with two accounts made by the container and closed.
    QLRUserPreferences& NewGroup() {
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
        for (const char* name : {"Courant.cpt", "Livret.cpt"}) {
            QLRContainerCompte* made = nullptr;
            EXPECT_TRUE(app.NewCompte(Spec(name), made, 0));
            // Closes the account before its file is added to the group.
            delete made;
            EXPECT_NE(group.AddCompte(Spec(name), 0), 0);
        }
        return group;
    }

    void Close(QLRCompte* compte) {
        CPFileSpec file;
        compte->GetFileSpec(file);
        delete app.FindOpenCompte(file);
    }

    // The member pointer chooses which reference of the operation receives the id; a negative id
    // wraps, -1 becoming 65535.
    std::uint32_t AddOperation(QLRCompte& compte, std::uint16_t Operation::*field, std::int16_t id) {
        Operation operation = testing_account::MakeOperation("Loyer", -500.0);
        operation.*field = static_cast<std::uint16_t>(id);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    Application app;
};

}  // namespace testing_group_comptes
