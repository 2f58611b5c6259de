/*
 * Tests the group object, QLRUserPreferences, through TestGroup and, where a container matters, a
 * TestApplication that can adopt it. The cases go from the state of a fresh group to its module
 * registry, then to its life: adoption, deletion, closing and the messages a UserRecorder
 * collects. The later cases store file references in the group's own storage and import a default
 * list from a tab-separated text file. Most cases build their own group on the stack; where the
 * application adopts the group, it is made with new, so that it can go before the application
 * does.
 */
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/foundation/text/CPText.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPFileReferenceSet.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_group::TestApplication;
using testing_group::TestGroup;
using testing_group::UserRecorder;
using testing_pstring::Bytes;
using testing_pstring::P;

// Distinct addresses standing for modules: the registry never looks inside them.
QLRUserModuleLink* Module(char& token) {
    return reinterpret_cast<QLRUserModuleLink*>(&token);
}

TEST(QLRUserPreferencesTest, AFreshGroupHasNothingCachedOpenOrRegistered) {
    TestGroup group;
    EXPECT_EQ(group.GetFileSpecCache().GetCount(), 0u);
    Str255 password;
    group.GetAcceptedPassword(password);
    EXPECT_EQ(password[0], 0);
    EXPECT_FALSE(group.IsClosed());
    EXPECT_EQ(group.GetPreferencesPage(), 0);
    EXPECT_EQ(group.GetComptesModuleWindow(), nullptr);
    EXPECT_EQ(group.GetSoldesModuleWindow(), nullptr);
    EXPECT_EQ(group.GetAffectationsModuleWindow(), nullptr);
    EXPECT_EQ(group.GetBilanCroiseModuleWindow(), nullptr);
    EXPECT_EQ(group.GetFiltresModuleWindow(), nullptr);
    EXPECT_EQ(group.GetTresorModuleWindow(), nullptr);
    EXPECT_EQ(group.GetTitresModuleWindow(), nullptr);
    EXPECT_EQ(group.GetBudgetModuleWindow(), nullptr);
    // The loop starts at -1 so that a negative kind has to be answered with null as well, not used
    // as an index.
    for (std::int16_t kind = -1; kind <= 6; ++kind) {
        EXPECT_EQ(group.GetBilanModuleWindow(kind), nullptr) << kind;
        EXPECT_EQ(group.GetTiersModuleWindow(kind), nullptr) << kind;
    }
    char token = 0;
    std::uint32_t index = 0;
    EXPECT_FALSE(group.FindModule(Module(token), index));
    EXPECT_EQ(&group.GetTitresSet()->GetGroup(), &group);
    EXPECT_EQ(&group.GetUserTotaux()->GetGroup(), &group);
    EXPECT_TRUE(group.HasPreferencesDialog());
    EXPECT_EQ(group.PassValue(-42), -42);
    EXPECT_EQ(group.GetHistoriqueDate(), 0u);
    // The cast turns the group's address into that of its QLRUserServices base, which is the
    // pointer the getter returns.
    EXPECT_EQ(group.GetUserServices(), static_cast<QLRUserServices*>(&group));
}

// Positions count from 1. The refused duplicate and the refused null take no place, so the second
// module is found at 2. Removing the first closes the gap and the second moves to 1, which means
// an index is out of date after any removal in front of it.
TEST(QLRUserPreferencesTest, ModulesRegisterOnceAndLeaveOnce) {
    TestGroup group;
    char first = 0;
    char second = 0;
    EXPECT_TRUE(group.AddModule(Module(first)));
    EXPECT_FALSE(group.AddModule(Module(first)));
    EXPECT_FALSE(group.AddModule(nullptr));
    EXPECT_TRUE(group.AddModule(Module(second)));
    std::uint32_t index = 0;
    ASSERT_TRUE(group.FindModule(Module(second), index));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(group.RemoveModule(Module(first)));
    EXPECT_FALSE(group.RemoveModule(Module(first)));
    ASSERT_TRUE(group.FindModule(Module(second), index));
    EXPECT_EQ(index, 1u);
}

TEST(QLRUserPreferencesTest, TheAcceptedPasswordAndPreferencesPageAreKept) {
    TestGroup group;
    // 0x8E is é in Mac Roman. Comparing bytes shows that a character outside ASCII comes back
    // unconverted.
    group.SetAcceptedPassword(P("s\x8E" "same"));
    Str255 password;
    group.GetAcceptedPassword(password);
    EXPECT_EQ(Bytes(password), "s\x8E" "same");
    group.SetPreferencesPage(3);
    EXPECT_EQ(group.GetPreferencesPage(), 3);
}

TEST(QLRUserPreferencesTest, TheGroupListensToItsContainerOnceAndTheContainerForgetsItWhenItGoes) {
    TestApplication app;
    auto* group = new TestGroup(&app);
    // Listening starts in the constructor, before the application adopts the group; adoption is
    // what makes it the current one.
    EXPECT_TRUE(app.HasListener(group));
    app.AdoptUserPreferences(group);
    ASSERT_EQ(app.GetUserPreferences(), group);
    ASSERT_EQ(GetCurrentUserPreferences(), static_cast<QLRUserServices*>(group));
    // Deleted directly, not through the application. The group's end has to clear both the
    // application's pointer and the global one, or each would be left pointing at freed memory.
    delete group;
    EXPECT_EQ(app.GetUserPreferences(), nullptr);
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
}

TEST(QLRUserPreferencesTest, DestroyingAGroupThatIsNotCurrentLeavesTheCurrentGroup) {
    TestApplication app;
    auto* current = new TestGroup(&app);
    app.AdoptUserPreferences(current);
    {
        // This group has the same container but was never adopted. Its end must therefore leave
        // the current group's pointers alone, not clear them merely because a group is going.
        TestGroup other(&app);
    }
    EXPECT_EQ(app.GetUserPreferences(), current);
    EXPECT_EQ(GetCurrentUserPreferences(), static_cast<QLRUserServices*>(current));
    app.CloseGroup();
    EXPECT_EQ(GetCurrentUserPreferences(), nullptr);
}

// A dependant that notes its deletion.
class Dependant : public CPLifeDependant {
public:
    Dependant(CPLifeControler* controler, bool& deleted) : CPLifeDependant(controler), mDeleted(deleted) {}
    ~Dependant() override { mDeleted = true; }

private:
    // A reference to the test's own flag, because the result is read after this object is gone.
    // The flag must outlive the dependant.
    bool& mDeleted;
};

TEST(QLRUserPreferencesTest, ClosingDeletesTheDependantsAndSaysSoOnce) {
    TestGroup group;
    UserRecorder recorder(group);
    bool deleted = false;
    // No pointer is kept: the base constructor ties the object to the group, and Close deletes it.
    // Deleting it here as well would free it twice.
    new Dependant(&group, deleted);
    group.Close();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(group.IsClosed());
    // Closing again is allowed and silent. The count below is taken after both calls, so one
    // message proves the second sent none.
    group.Close();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, qlr_user_message::kClosing);
    // A const void* carries no type, so both sides must be the address of the same base part. The
    // inner cast picks QLRUserPreferences, whose address may differ from that of the TestGroup
    // holding it.
    EXPECT_EQ(recorder.messages[0].parameter, static_cast<const void*>(static_cast<QLRUserPreferences*>(&group)));
}

TEST(QLRUserPreferencesTest, RefreshingSaysSoWithTheGroup) {
    TestGroup group;
    UserRecorder recorder(group);
    group.Refresh();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].number, qlr_user_message::kRefreshed);
    EXPECT_EQ(recorder.messages[0].parameter, static_cast<const void*>(static_cast<QLRUserPreferences*>(&group)));
}

TEST(QLRUserPreferencesTest, TheGroupFileGivesItsNameAndLocation) {
    testing_files::TempFolder temp;
    // Only the spec is made; no Famille.soc is written, so these getters have to work from the
    // spec without an existing file.
    const CPFileSpec file = testing_files::Spec(temp / "Famille.soc");
    TestGroup group(nullptr, file);
    Str255 name;
    group.GetFileName(name);
    EXPECT_EQ(Bytes(name), "Famille.soc");
    CPFileSpec spec;
    group.GetFileSpec(spec);
    EXPECT_TRUE(EqualFileSpecs(spec, file));
    // References are resolved relative to the group file itself, so the base spec equals the
    // file's spec.
    group.GetReferenceBaseSpec(spec);
    EXPECT_TRUE(EqualFileSpecs(spec, file));
}

TEST(QLRUserPreferencesTest, FileReferencesLiveInTheGroupStorageAsArchivedURLs) {
    testing_files::TempFolder temp;
    testing_files::WriteFileText(temp / "Courant.cpt", "CPT3");
    testing_files::WriteFileText(temp / "Livret.cpt", "CPT3");
    const CPFileSpec base = testing_files::Spec(temp / "Famille.soc");
    const CPFileSpec courant = testing_files::Spec(temp / "Courant.cpt");
    const CPFileSpec livret = testing_files::Spec(temp / "Livret.cpt");
    TestGroup group(nullptr, base);
    EXPECT_EQ(group.GetFileReferenceKind(), file_reference::kURLKind);

    std::int16_t id = 0;
    ASSERT_TRUE(group.AddFileReference(&base, courant, id));
    EXPECT_NE(id, 0);
    EXPECT_TRUE(group.FileReferenceExists(id));
    EXPECT_EQ(group.Storage().CountResources(group.Storage().RegisterType(file_reference::kURLType)), 1);
    CPFileSpec resolved;
    ASSERT_TRUE(group.ResolveFileReference(id, false, P(""), nullptr, 0, &base, resolved));
    EXPECT_TRUE(EqualFileSpecs(resolved, courant));

    // An update keeps the id and changes only its target: the same id now resolves to Livret.cpt.
    ASSERT_TRUE(group.UpdateFileReference(&base, livret, id));
    ASSERT_TRUE(group.ResolveFileReference(id, false, P(""), nullptr, 0, &base, resolved));
    EXPECT_TRUE(EqualFileSpecs(resolved, livret));

    // Only one reference was added, so id + 7 is unused. Updating an unused id creates the
    // reference under that very id instead of failing.
    const std::int16_t missing = static_cast<std::int16_t>(id + 7);
    EXPECT_FALSE(group.FileReferenceExists(missing));
    ASSERT_TRUE(group.UpdateFileReference(&base, courant, missing));
    EXPECT_TRUE(group.FileReferenceExists(missing));

    EXPECT_TRUE(group.RemoveFileReference(id));
    EXPECT_FALSE(group.FileReferenceExists(id));
    EXPECT_FALSE(group.RemoveFileReference(id));
}

// ---- Default lists --------------------------------------------------------------------------------

using namespace cp_field_type;

// The order is that of the columns in the text file: "USD, 0.9, 1, Dollar US" fills name, taux,
// base and monnaie. The names in GetFieldName follow the same order, so a change here must be made
// there too.
constexpr CPFieldEntry kDeviseFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Devise, taux, "taux", kNumber),
    CP_FIELD(Devise, base, "base", kNumber),
    CP_FIELD(Devise, monnaie, "monn", kPString),
};

class DeviseStructure : public CPResourceStructure_T<Devise> {
public:
    explicit DeviseStructure(CPResourceSet_T<Devise>* set) : CPResourceStructure_T<Devise>(set, CPFieldTable{kDeviseFields}) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        static const char* const kNames[] = {"Nom", "Taux", "Base", "Monnaie"};
        // Field numbers start at 1, so 2 gives kNames[1], "Taux". Any other number gives an empty
        // Pascal string, its length byte being 0.
        if (n < 1 || n > 4) {
            name[0] = 0;
            return;
        }
        P(kNames[n - 1]).CopyTo(name);
    }
};

TEST(QLRUserPreferencesTest, ADefaultListAddsTheRecordsOfItsTextFileFromTheDataFolder) {
    testing_files::TempFolder temp;
    testing_files::WriteFileText(temp / "Devises.txt", "USD\t0.9\t1\tDollar US\r\nCHF\t1.05\t1\tFranc suisse\r\n");
    TestApplication app;
    app.dataKind = 5;
    app.dataFolder = testing_files::Spec(temp.Path().string());
    TestGroup group(&app);
    DeviseStructure structure(&group.devises);
    testing_prompts::ScriptedPrompts prompts;

    // Two separate refusals: kind 5 has a folder but no such file, while kind 6 has no folder even
    // though the file name is right. Neither may leave a partial record behind.
    EXPECT_FALSE(group.ImportDefaultList(5, P("Absentes"), group.devises, structure));
    EXPECT_FALSE(group.ImportDefaultList(6, P("Devises"), group.devises, structure));
    EXPECT_EQ(group.devises.CountResources(), 0);

    // The list is named without its extension: "Devises" finds Devises.txt.
    ASSERT_TRUE(group.ImportDefaultList(5, P("Devises"), group.devises, structure));
    ASSERT_EQ(group.devises.CountResources(), 2);
    Devise chf;
    std::int16_t id = 0;
    ASSERT_TRUE(group.devises.GetByName(P("CHF"), &id, chf));
    EXPECT_DOUBLE_EQ(chf.taux, 1.05);
    EXPECT_EQ(Bytes(chf.monnaie), "Franc suisse");
}

TEST(QLRUserPreferencesTest, WhatIsNotBuiltYetIsRefusedRatherThanLost) {
    TestGroup group;
    // A kind of note the group does not keep stores nothing.
    EXPECT_NO_THROW(group.SetNote(FourCC("FACT"), 1, 0, CPText::FromPString(P("note")), QLRSmallNoteInfos()));
    CPText note;
    QLRSmallNoteInfos window;
    EXPECT_FALSE(group.GetNote(FourCC("FACT"), 1, 0, note, window));
    // No invoice is kept here: there is none to delete, and nothing is said of one.
    UserRecorder recorder(group);
    // The exception is a plain std::int16_t, so a handler for std::exception would not catch it.
    EXPECT_THROW(group.DeleteFacture(2048), std::int16_t);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(group.SetCategoriePoste(P("Loyer"), P("Logement"), true));
    std::int32_t position = 0;
    // Starts as a non-null pointer that is never followed, so the null checked below can only come
    // from FindOpenCompte clearing it on failure.
    QLRCompteServices* compte = reinterpret_cast<QLRCompteServices*>(&position);
    EXPECT_FALSE(group.FindOpenCompte(1, compte, 0));
    EXPECT_EQ(compte, nullptr);
}

}  // namespace
