// The accounts of a company group: their entries and files, module flags, removal, the figures
// their entries keep, and the common part of the group's opening.

#include "framework/foundation/io/CPWriteStep.h"
#include "platform/files/StepCommits.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/GroupFileTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_group::UserRecorder;

// An account file for the group to find; the group never opens it here.
void MakeCompteFile(const std::string& path) {
    testing_files::WriteFileText(path, "account");
}

// Goes from position to id, then asks the set of accounts for the name under that id. A position
// outside the list gives "none", which no account here is called, so a failed lookup shows up as a
// plain mismatch in the caller's comparison.
std::string EntryName(QLRUserPreferences& group, std::int32_t position) {
    std::int16_t id = 0;
    if (!group.GetCompteIdAt(position, id))
        return "none";
    Str255 name;
    group.GetComptesSet()->GetName(id, name);
    return Bytes(name);
}

// Asks the group to resolve the file behind the entry, by whatever route it still has, and returns
// the name of the file found. The renaming test calls this before EntryName, so that a name
// changed by the lookup itself is seen too.
std::string FileName(QLRUserPreferences& group, std::int32_t position) {
    CPFileSpec file;
    if (!group.GetCompteFileSpec(position, file, 0))
        return "none";
    return Bytes(GetFileSpecName(file, true));
}

using ComptesTest = GroupFileTest;

TEST_F(ComptesTest, ARenamedFileIsFoundByItsLinkAndRenamesItsEntryUnlessTheNameIsTaken) {
    MakeCompteFile(Path("Courant.cpt"));
    MakeCompteFile(Path("Livret.cpt"));
    {
        // The inner block ends this group's life before the files are renamed. The second opening
        // below therefore has nothing but what was written to disk to find them with.
        auto group = Open("Groupe.soc", true);
        ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
        ASSERT_NE(group->AddCompte(Spec("Livret.cpt"), 0), 0);
        // The second entry already bears the name the first file takes.
        group->GetComptesSet()->SetName(group->GetComptesSet()->GetIDAt(2, true), P("Joint.cpt"));
    }
    ASSERT_EQ(std::rename(Path("Courant.cpt").c_str(), Path("Compte joint.cpt").c_str()), 0);
    ASSERT_EQ(std::rename(Path("Livret.cpt").c_str(), Path("Epargne.cpt").c_str()), 0);
    // A decoy: the second entry is called "Joint.cpt", so a search by name would stop at this new
    // file. Its link leads to the renamed "Epargne.cpt" instead, and the expectations below tell
    // the two apart.
    MakeCompteFile(Path("Joint.cpt"));

    auto group = Open("Groupe.soc");
    EXPECT_EQ(FileName(*group, 1), "Compte joint.cpt");
    EXPECT_EQ(EntryName(*group, 1), "Compte joint.cpt");
    EXPECT_EQ(FileName(*group, 2), "Epargne.cpt") << "the link wins over a file of the entry's name";
    EXPECT_EQ(EntryName(*group, 2), "Epargne.cpt");
}

TEST_F(ComptesTest, ABrokenLinkIsFoundByNameInTheGroupsFolderWithoutAskingAndOnlyOnce) {
    MakeCompteFile(Path("Courant.cpt"));
    auto group = Open("Groupe.soc", true);
    ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
    UserCompte entry;
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // `alias` is the number of the file reference kept for the entry. Deleting that reference
    // breaks the link but leaves the entry and its name, so the name is all the next lookup can
    // use.
    ASSERT_TRUE(group->RemoveFileReference(static_cast<std::int16_t>(entry.alias)));

    EXPECT_EQ(FileName(*group, 1), "Courant.cpt") << "no question was scripted";
    // With the file gone from the disk, another search could not succeed; the second answer has to
    // come from what the first lookup remembered.
    ASSERT_EQ(std::remove(Path("Courant.cpt").c_str()), 0);
    EXPECT_EQ(FileName(*group, 1), "Courant.cpt") << "the file found stays known for the session";
    std::int32_t index = 0;
    // The reverse lookup, from file to position, must work from the same remembered result, as the
    // file no longer exists. Positions count from 1, hence index 1 for the single account.
    EXPECT_TRUE(group->GetCompteIndexOfFileSpec(Spec("Courant.cpt"), index));
    EXPECT_EQ(index, 1);
}

TEST_F(ComptesTest, PositionsOutsideTheListAreFalseEverywhereAndWriteNothing) {
    MakeCompteFile(Path("Courant.cpt"));
    auto group = Open("Groupe.soc", true);
    ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
    UserRecorder messages(*group);
    // One account makes 1 the sole valid position, so these are the value just below the range,
    // the one just above it, and a negative one.
    for (const std::int32_t position : {0, 2, -1}) {
        SCOPED_TRACE(position);
        // Starts at 5 so that the 0 read below proves the failed call cleared the id, and did not
        // merely leave it alone.
        std::int16_t id = 5;
        EXPECT_FALSE(group->GetCompteIdAt(position, id));
        EXPECT_EQ(id, 0);
        UserCompte entry;
        EXPECT_FALSE(group->GetUserCompteAt(position, entry));
        EXPECT_FALSE(group->PutUserCompteAt(position, entry));
        CPFileSpec file;
        EXPECT_FALSE(group->GetCompteFileSpec(position, file, 1));
        EXPECT_FALSE(group->IsCompteInModule(position, 1));
        EXPECT_FALSE(group->SetCompteInModule(position, 3, false));
        EXPECT_EQ(group->OpenCompte(position, false), nullptr);
        // Returns nothing to check, so a wrong removal would show in the count of accounts or in
        // the recorded messages after the loop.
        group->RemoveCompte(position, true);
    }
    EXPECT_EQ(group->CountComptes(), 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ComptesTest, ModuleKindsFollowTheirFlagsAndOnlyAChangeIsSent) {
    MakeCompteFile(Path("Courant.cpt"));
    auto group = Open("Groupe.soc", true);
    ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
    UserCompte entry;
    // Entries are changed by reading the whole record, editing it and putting it back, so the read
    // has to succeed first or the write would store an unfilled record.
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // Everything but `save` and `echeancier` cleared.
    entry.solde = entry.bilan = entry.filters = entry.budget = entry.tresor = entry.titres = entry.pro = 0;
    ASSERT_TRUE(group->PutUserCompteAt(1, entry));

    // Expected answers with the seven flags clear: 1 and 10 take the account whatever its flags,
    // 11 reads `save` and 9 reads `echeancier`, both still set, 3 reads the cleared `solde`, 0
    // needs all seven, and 22 and 26 take no account.
    const struct {
        std::int16_t kind;
        bool taken;
    } before[] = {{0, false}, {1, true}, {10, true}, {11, true}, {9, true}, {3, false}, {22, false}, {26, false}};
    for (const auto& row : before)
        EXPECT_EQ(group->IsCompteInModule(1, row.kind), row.taken) << "kind " << row.kind;

    UserRecorder messages(*group);
    // These six kinds each write a different flag: `solde`, `tresor`, `bilan`, `filters`, `titres`
    // and `budget`. That is six of the seven that kind 0 needs, which leaves `pro`.
    for (const std::int16_t kind : {3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(group->SetCompteInModule(1, kind, true)) << kind;
    EXPECT_FALSE(group->IsCompteInModule(1, 0)) << "`pro` still clear";
    // Kind 25 writes `pro`, the last flag missing, so kind 0 turns true without having been set
    // itself.
    EXPECT_TRUE(group->SetCompteInModule(1, 25, true));
    EXPECT_TRUE(group->IsCompteInModule(1, 0));
    // Six changes from the loop and one for kind 25, one message apiece.
    EXPECT_EQ(messages.messages.size(), 7u);

    messages.messages.clear();
    // Kind 14 shares `bilan` with kind 5, which the loop above has set. Nothing changes, so the
    // result is false and no message goes out, though the kind is one that can be set.
    EXPECT_FALSE(group->SetCompteInModule(1, 14, true)) << "`bilan` is set already";
    // None of these kinds has a flag of its own to clear: 0 is worked out from seven flags, 1 and
    // 10 take every account, and 22 and 26 take none. Setting them must be refused silently.
    for (const std::int16_t kind : {0, 1, 10, 22, 26})
        EXPECT_FALSE(group->SetCompteInModule(1, kind, false)) << kind;
    EXPECT_TRUE(messages.messages.empty());
    // Kind 12 reads `pro`, set through kind 25 above, so the one account is counted.
    EXPECT_EQ(group->CountModuleComptes(12), 1);
}

TEST_F(ComptesTest, EachModuleNumberReadsTheFlagOfItsTable) {
    MakeCompteFile(Path("Courant.cpt"));
    auto group = Open("Groupe.soc", true);
    ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
    using Flag = std::uint8_t UserCompte::*;
    // Pointers to members let the loop below set the flags by index and compare them with the
    // table's third column. `save` and `echeancier` are included although number 0 does not look
    // at them.
    const Flag flags[] = {&UserCompte::save,   &UserCompte::solde,  &UserCompte::bilan,
                          &UserCompte::filters, &UserCompte::budget, &UserCompte::tresor,
                          &UserCompte::titres, &UserCompte::pro,    &UserCompte::echeancier};
    // What each number reads: "all" takes every account, "none" none, "seven" every flag from
    // `solde` to `pro`.
    const struct {
        std::int16_t number;
        const char* reads;
        Flag flag;
    } numbers[] = {
        {0, "seven", nullptr},          {1, "all", nullptr},           {2, "all", nullptr},
        {3, "flag", &UserCompte::solde}, {4, "flag", &UserCompte::tresor}, {5, "flag", &UserCompte::bilan},
        {6, "flag", &UserCompte::filters}, {7, "flag", &UserCompte::titres}, {8, "flag", &UserCompte::budget},
        {9, "flag", &UserCompte::echeancier}, {10, "all", nullptr},       {11, "flag", &UserCompte::save},
        {12, "flag", &UserCompte::pro}, {13, "flag", &UserCompte::pro},  {14, "flag", &UserCompte::bilan},
        {15, "flag", &UserCompte::bilan}, {16, "flag", &UserCompte::bilan}, {17, "flag", &UserCompte::bilan},
        {18, "all", nullptr},           {19, "all", nullptr},          {20, "all", nullptr},
        {21, "flag", &UserCompte::bilan}, {22, "none", nullptr},        {23, "flag", &UserCompte::bilan},
        {24, "flag", &UserCompte::bilan}, {25, "flag", &UserCompte::pro}, {26, "none", nullptr},
        {99, "none", nullptr},
    };
    // One flag set at a time, then all of them.
    for (std::size_t set = 0; set <= std::size(flags); ++set) {
        // Read afresh on each pass; the inner loop then overwrites all nine flags, so nothing is
        // carried over from the pass before.
        UserCompte entry;
        ASSERT_TRUE(group->GetUserCompteAt(1, entry));
        // Passes 0 to 8 set the flag at that index and clear the others; pass 9 sets them all. In
        // pass 2, for instance, `bilan` alone is 1, so number 5 is true while 3 and 0 are false.
        for (std::size_t f = 0; f < std::size(flags); ++f)
            entry.*flags[f] = set == std::size(flags) || f == set ? 1 : 0;
        ASSERT_TRUE(group->PutUserCompteAt(1, entry));
        for (const auto& row : numbers) {
            const std::string reads = row.reads;
            const bool all = set == std::size(flags);
            // `all` has to be tested before `flags[set]`: in the last pass `set` is 9, one past
            // the end of the array, and the short circuit keeps it from being read. "seven" needs
            // the last pass, since one flag is not enough, and "none" matches no branch and stays
            // false.
            const bool expected = reads == "all" || (reads == "seven" && all) ||
                                  (reads == "flag" && (all || flags[set] == row.flag));
            EXPECT_EQ(group->IsCompteInModule(1, row.number), expected) << "number " << row.number << ", flag " << set;
        }
    }
}

TEST_F(ComptesTest, RemovingAnAccountCanUnlinkItsInvoicesAndLeavesItsFile) {
    MakeCompteFile(Path("Courant.cpt"));
    auto group = Open("Groupe.soc", true);
    const std::int16_t id = group->AddCompte(Spec("Courant.cpt"), 0);
    ASSERT_NE(id, 0);
    Facture linked = MakeFacture("Cuisine", 1);
    // An invoice is tied to its account by the entry's id, not by its position, and to one
    // operation in that account by a number. Both have to be cleared for the link to be gone.
    linked.header.compte = static_cast<std::uint16_t>(id);
    linked.header.operation = 77;
    std::uint32_t linkedAt = 0;
    group->AddFacture(linked, linkedAt, false);
    Facture other = MakeFacture("Salon", 1);
    // An id that differs from the removed account's, so this invoice shows whether the unlinking
    // picks by account or sweeps them all.
    other.header.compte = static_cast<std::uint16_t>(id + 1);
    other.header.operation = 78;
    std::uint32_t otherAt = 0;
    group->AddFacture(other, otherAt, false);

    UserRecorder messages(*group);
    // The second argument asks for the account's invoices to be unlinked along with the removal.
    group->RemoveCompte(1, true);
    EXPECT_EQ(group->CountComptes(), 0);
    FactureHeader header;
    group->ReadFactureHeader(linkedAt, header);
    EXPECT_EQ(header.compte, 0);
    EXPECT_EQ(header.operation, 0u);
    group->ReadFactureHeader(otherAt, header);
    EXPECT_EQ(header.operation, 78u) << "another account's invoice is left";
    // Removal drops the group's entry; the account's own file stays on disk.
    EXPECT_TRUE(FileSpecIsFile(Spec("Courant.cpt")));
    ASSERT_FALSE(messages.messages.empty());
    // Only the last message is pinned, as others may come before it. The entry's removal has to be
    // the closing one.
    EXPECT_EQ(messages.messages.back().number, qlr_user_message::kCompteEntryRemoved);
}

using EntryFiguresTest = testing_group_comptes::GroupComptesTest<>;

// The figures the group keeps of an open account follow each action on it, in the action's own
// commit: a kill after it finds the account and its entry agreeing, not the entry waiting for the
// account's closing. Hundreds of operations take it once.
TEST_F(EntryFiguresTest, AnActionsChangesReachTheAccountsEntryInTheSameCommit) {
    QLRUserPreferences& group = NewGroup();
    QLRCompte* compte = group.OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);
    // The counter runs on across the whole process, so the test keeps its starting value and
    // compares the difference.
    const std::uint64_t commits = platform::CountOfStepCommits();
    {
        // One step around all the additions is what gathers them into one commit. Each addition
        // also changes the group's entry, and those writes must join the same step.
        CPWriteStep step;
        for (int i = 0; i < 200; ++i) {
            Operation operation = testing_account::MakeOperation("Carte " + std::to_string(i), -2.5);
            std::uint32_t position = 0;
            compte->AddOperation(operation, position, false);
        }
        // Ended explicitly before the count is read below; the commit belongs to the end of the
        // step.
        step.End();
    }
    EXPECT_EQ(platform::CountOfStepCommits() - commits, 1u) << "the account's and the group's changes in one";
    UserCompte entry;
    // Read while the account is still open, so the total cannot have come from its closing: 200
    // operations of -2.5 make -500.
    ASSERT_TRUE(group.GetUserCompteAt(1, entry));
    EXPECT_DOUBLE_EQ(entry.sums.GetTotal(), -500.0);
    Close(compte);
}

// What became of the account's file, the group closed, before it opens again.
struct AccountFileCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    // Called between the group's closing and its reopening. As a plain function pointer it takes
    // lambdas without captures only.
    void (*spoil)(const std::string& path);
    // Whether the entry is expected to show the file's figures after reopening, or to keep the
    // wrong ones planted in it.
    bool refreshed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise dump the struct's bytes.
void PrintTo(const AccountFileCase& spoiled, std::ostream* out) {
    *out << spoiled.name;
}

const AccountFileCase kAccountFileCases[] = {
    {"Intact", [](const std::string&) {}, true},
    {"Gone",
     [](const std::string& path) {
         std::remove(path.c_str());
         // An account is stored in two files, the second with ".rsrc" added to the name; both go,
         // so that no half is left to read.
         std::remove((path + ".rsrc").c_str());
     },
     false},
    {"BlockOverwritten", [](const std::string& path) {
         std::string bytes = testing_files::ReadFileText(path);
         // Overwrites the head of the file and keeps its length, so the damage lies in the content
         // and not in a size that gives it away. The file must hold at least 512 bytes.
         std::fill_n(bytes.begin(), 512, '\xEE');
         testing_files::WriteFileText(path, bytes);
     },
     false},
    {"CutInsideItsBlock", [](const std::string& path) {
         // Keeps the first 100 bytes, so the file exists and starts correctly but ends too early.
         testing_files::WriteFileText(path, testing_files::ReadFileText(path).substr(0, 100));
     },
     false},
};

// The fixture already derives from a GoogleTest class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EntryRefreshTest : public EntryFiguresTest, public ::testing::WithParamInterface<AccountFileCase> {};

// An entry that shows other figures than its account's file (the group's writes cut off by a
// kill, or an older version's) shows the file's from the group's next opening on, without the
// account being opened; what the block does not hold stays. A file that is gone or does not read
// leaves the entry as it was, and the group opens without a question.
TEST_P(EntryRefreshTest, AnEntryTakesItsAccountFilesFiguresAtTheGroupsOpening) {
    QLRUserPreferences& group = NewGroup();
    QLRCompte* compte = group.OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);
    MontantSet report;
    // The 120 lands in the entry's `reports`, apart from `sums`, which stays at -500 below. The
    // two can then be checked separately.
    report.Set(120.0, 0.0, 0.0);
    compte->SetReport(report);
    AddOperation(*compte, &Operation::categorie, 0);
    // Closing comes before the entry is tampered with; done later, it could write the right
    // figures over the planted ones.
    Close(compte);
    UserCompte entry;
    ASSERT_TRUE(group.GetUserCompteAt(1, entry));
    ASSERT_DOUBLE_EQ(entry.sums.GetTotal(), -500.0);
    // The other one's entry takes its figures at its closing, and agrees from then on.
    QLRCompte* livret = group.OpenCompte(2, false);
    ASSERT_NE(livret, nullptr);
    Close(livret);
    UserCompte other;
    ASSERT_TRUE(group.GetUserCompteAt(2, other));
    // As a kill after the account's writes and before the group's leaves it.
    entry.sums.Set(0.0, -14980539.0, 0.0);
    entry.reports.Set(0.0, 0.0, 0.0);
    // A flag the group owns, changed together with the figures. It must stay 0 after reopening,
    // which shows that the refresh copies figures and not the whole entry.
    entry.budget = 0;
    ASSERT_TRUE(group.PutUserCompteAt(1, entry));
    app.CloseGroup();
    // Runs after the group is closed, so no open file is touched. Only the first account's file is
    // altered, which leaves the second as the control.
    GetParam().spoil(temp / "Courant.cpt");

    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    // A new reference is taken because `group` referred to the document that was just closed.
    QLRUserPreferences& reopened = *app.GetUserPreferences()->GetGroupDocument();
    UserCompte shown;
    ASSERT_TRUE(reopened.GetUserCompteAt(1, shown));
    // -500 comes from the account's file and -14980539 is the planted figure, so each outcome
    // names its source.
    EXPECT_DOUBLE_EQ(shown.sums.GetTotal(), GetParam().refreshed ? -500.0 : -14980539.0);
    EXPECT_DOUBLE_EQ(shown.reports.GetTotal(), GetParam().refreshed ? 120.0 : 0.0);
    EXPECT_EQ(shown.budget, 0) << "a flag of the group's own";
    UserCompte kept;
    ASSERT_TRUE(reopened.GetUserCompteAt(2, kept));
    // Compares the complete record, so a refresh that touched any field of an entry already in
    // agreement would show.
    EXPECT_EQ(std::memcmp(&kept, &other, sizeof kept), 0) << "an entry that agrees";
}

// The last argument names the generated tests after their cases in place of plain indices.
INSTANTIATE_TEST_SUITE_P(AccountFiles, EntryRefreshTest, ::testing::ValuesIn(kAccountFileCases),
                         [](const ::testing::TestParamInfo<AccountFileCase>& info) { return std::string(info.param.name); });

using OpenComptesTest = testing_group_comptes::GroupComptesTest<testing_group_comptes::KeepingClosed>;

TEST_F(OpenComptesTest, AClosedAccountTheContainerStillListsIsSkippedForTheNextOfItsFile) {
    QLRUserPreferences& group = NewGroup();
    // An account of that file, closed (never opened, so that it leaves the file free).
    QLR3Compte stale(&app, &group, Spec("Courant.cpt"));
    stale.Close();
    // Makes the container go on listing the closed account, ahead of the search that has to pass
    // over it.
    app.kept = &stale;

    QLRCompte* found = nullptr;
    EXPECT_FALSE(group.FindOpenCompte(1, found, false)) << "only the closed one";
    QLRCompte* open = group.OpenCompte(1, false);
    ASSERT_NE(open, nullptr);
    // The stale account is still listed, so a search that gave up at the first one with this file
    // would fail here.
    ASSERT_TRUE(group.FindOpenCompte(1, found, false));
    EXPECT_EQ(found, open);
    // `stale` lives on this function's stack while `app` belongs to the fixture, so the pointer is
    // cleared before the account it refers to is destroyed.
    app.kept = nullptr;
}

}  // namespace
