// The account module base: its place among the account's modules, the six hooks fed by the
// account's messages and by its rebuild, the totals they keep, and the statuses shown.

#include "app/account/QLRCompteAction.h"
#include "app/account/QLRCompteModule.h"
#include "tests/app/account/ModuleTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_modules::CmodRecorder;
using testing_modules::ModuleTest;

// Takes the raw Pascal string, so it serves operations and split lines alike.
std::string Label(const unsigned char* libelle) {
    return testing_pstring::Bytes(libelle);
}

// Writes each hook call.
class RecordingModule : public QLRCompteModule {
public:
    explicit RecordingModule(QLRCompte& compte) : QLRCompteModule(compte, 1005) {}
    OSType GetModuleKind() override { return FourCC("eTre"); }

    std::vector<std::string> log;

protected:
    // The three operation hooks write their line and then call the base, which keeps the count and
    // the totals. Without that call the log would be right but the totals checked below would stay
    // at zero.
    void OperationAdded(std::uint32_t position, const Operation& operation) override {
        log.push_back("added " + Label(operation.libelle));
        QLRCompteModule::OperationAdded(position, operation);
    }
    void OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) override {
        log.push_back("changed " + Label(former.libelle) + ">" + Label(current.libelle));
        QLRCompteModule::OperationChanged(position, former, current);
    }
    void OperationDeleted(std::uint32_t position, const Operation& operation) override {
        log.push_back("deleted " + Label(operation.libelle));
        QLRCompteModule::OperationDeleted(position, operation);
    }
    // The split hooks only write their line. The totals checked here come from the operations
    // alone.
    void SousOperationAdded(std::uint32_t, const Operation& operation, std::uint32_t,
                            const SousOperation& split) override {
        log.push_back("split added " + Label(split.libelle) + " of " + Label(operation.libelle));
    }
    void SousOperationChanged(std::uint32_t, const Operation&, std::uint32_t, const SousOperation& former,
                              const SousOperation& current) override {
        log.push_back("split changed " + Label(former.libelle) + ">" + Label(current.libelle));
    }
    void SousOperationDeleted(std::uint32_t, const Operation&, std::uint32_t, const SousOperation& split) override {
        log.push_back("split deleted " + Label(split.libelle));
    }
};

using CompteModuleTest = ModuleTest;

TEST_F(CompteModuleTest, AModuleIsAmongItsAccountsModulesWhileItLives) {
    auto compte = New("Courant.cpt");
    std::uint32_t index = 0;
    // Kept only to compare addresses once the module has gone; it is never followed.
    const QLRCompteModuleLink* gone = nullptr;
    {
        RecordingModule module(*compte);
        gone = &module;
        ASSERT_TRUE(compte->FindModule(&module, index));
        // Put in a slot as well, to show that the module's end clears both the list of modules and
        // the slot naming it.
        compte->SetModuleSlot(QLRCompte::ModuleSlot::kTresor, &module);
        EXPECT_EQ(&module.GetCompte(), compte.get());
        EXPECT_EQ(module.GetModuleID(), 1005);
    }
    EXPECT_FALSE(compte->FindModule(const_cast<QLRCompteModuleLink*>(gone), index));
    EXPECT_EQ(compte->GetTresorModule(), nullptr) << "the slot that named it";

    // A list is the account's until it goes: the account deletes it.
    auto* list = new QLRCompteList(*compte);
    // The constructor alone makes it the account's list; no slot is set by hand.
    EXPECT_EQ(compte->GetCompteList(), list);
    ASSERT_TRUE(compte->FindModule(list, index));
}

TEST_F(CompteModuleTest, TheHooksFollowTheirAccountOnly) {
    auto compte = New("Courant.cpt");
    auto other = New("Livret.cpt");
    RecordingModule module(*compte);
    module.Attach(nullptr);
    // Added to another account: it must leave no line in the log.
    Add(*other, "Ailleurs", 5.0);

    QLRCompteAction action(406, 3, 406, 2, *compte);
    Operation loyer = MakeOperation("Loyer", -500.0, 1);
    std::uint32_t position = 0;
    action.AddOperation(loyer, position);
    SousOperation eau = MakeSplit("Eau", -100.0);
    std::uint32_t splitPosition = 0;
    action.AddSousOperation(position, eau, splitPosition);
    // A copy of the first split line with a new label and the same amount, so the operation's
    // split totals do not move and no "changed" line goes with it.
    SousOperation gaz = eau;
    preference_testing::SetText(gaz.libelle, "Gaz");
    action.ChangeSousOperation(position, gaz, splitPosition);
    Operation changed;
    // Read back because adding the split line changed the stored operation; writing from the older
    // copy would put its former split totals back.
    compte->GetOperation(position, changed);
    preference_testing::SetText(changed.libelle, "Loyer mai");
    changed.montant = -450.0;
    changed.status = 2;
    action.ChangeOperation(position, changed, false);
    EXPECT_EQ(module.GetOperationCount(), 1);
    // The new amount stands in pointe, and the -500 first counted in engage has been taken out.
    EXPECT_DOUBLE_EQ(module.GetTotalCell().depense.pointe, -450.0);
    EXPECT_DOUBLE_EQ(module.GetTotalCell().depense.engage, 0.0);
    // Deleting the operation first removes its split line, which changes the operation's split
    // totals, and only then the operation: three lines in the log, in that order.
    compte->DeleteOperation(position);

    // A split line added or deleted changes its operation's split totals too, told as they are
    // written; a new label leaves them.
    EXPECT_EQ(module.log, (std::vector<std::string>{"added Loyer", "changed Loyer>Loyer", "split added Eau of Loyer",
                                                    "split changed Eau>Gaz", "changed Loyer>Loyer mai",
                                                    "changed Loyer mai>Loyer mai", "split deleted Gaz",
                                                    "deleted Loyer mai"}));
    EXPECT_EQ(module.GetOperationCount(), 0);
    EXPECT_DOUBLE_EQ(module.GetTotalCell().depense.pointe, 0.0);
}

// The operations exist before the module does and it is not attached, so the log holds only what
// Rebuild() feeds it.
TEST_F(CompteModuleTest, RebuildFeedsEveryOperationAndSplitLineAndResetClears) {
    auto compte = New("Courant.cpt");
    const std::uint32_t loyer = Add(*compte, "Loyer", -500.0, 1, kNow, -50.0);
    Add(*compte, "Salaire", 2000.0, 2);
    SousOperation eau = MakeSplit("Eau", -100.0);
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(loyer, eau, splitPosition);
    Add(*compte, "Prevu", 30.0, 0);

    RecordingModule module(*compte);
    CmodRecorder cmod(module);
    module.Rebuild();
    // Each split line follows its own operation. No "changed" lines appear, unlike when a split
    // line is added, because a rebuild writes nothing to the account.
    EXPECT_EQ(module.log, (std::vector<std::string>{"added Loyer", "split added Eau of Loyer", "added Salaire",
                                                    "added Prevu"}));
    EXPECT_EQ(cmod.numbers, std::vector<std::int32_t>{qlr_cmod_message::kRebuilt});
    const ExtMontantSet& cell = module.GetTotalCell();
    EXPECT_DOUBLE_EQ(cell.depense.engage, -500.0);
    EXPECT_DOUBLE_EQ(cell.recette.pointe, 2000.0);
    // Status 0 counts in prevu, beside engage for 1 and pointe for 2.
    EXPECT_DOUBLE_EQ(cell.recette.prevu, 30.0);
    EXPECT_DOUBLE_EQ(module.GetTvaTotals().tva, -50.0);
    // Amounts less tax: -500 + 50 = -450, then 2000 and 30, gives 1580.
    EXPECT_DOUBLE_EQ(module.GetTvaTotals().ht, 1580.0);
    EXPECT_EQ(module.GetOperationCount(), 3);

    // Empties the totals without reading the account again, and sends its own message, not
    // kRebuilt.
    module.Reset();
    EXPECT_EQ(cmod.numbers, (std::vector<std::int32_t>{qlr_cmod_message::kRebuilt, qlr_cmod_message::kReset}));
    EXPECT_TRUE(module.GetTotalCell().IsZero());
    EXPECT_EQ(module.GetOperationCount(), 0);
}

TEST_F(CompteModuleTest, TheStatusCommandsChangeTheStatusesShown) {
    auto compte = New("Courant.cpt");
    RecordingModule module(*compte);
    int broadcasts = 0;
    // Counts only the one message looked for; the comparison adds 1 or 0.
    struct Counter : CPListener {
        int& count;
        explicit Counter(int& c) : count(c) {}
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            count += kind == qlr_module_message::kKind && number == qlr_module_message::kShowStatusChanged;
        }
    } counter(broadcasts);
    module.AddListener(&counter);

    // The steps build on each other from all three shown. 1900, 1901 and 1902 each turn one status
    // on or off, and 1903 shows them all. 1903 is enabled only while something is hidden, so it is
    // off after it has run.
    struct Step {
        std::int32_t command;
        std::string shown;  // planned, committed, reconciled
        bool allEnabled;     // command 1903 afterwards
    } const steps[] = {
        {1900, "-ER", true}, {1902, "-E-", true}, {1900, "PE-", true},
        {1903, "PER", false}, {1901, "P-R", true}, {1903, "PER", false},
    };
    auto shown = [&] {
        return std::string(module.GetShowPrevu() ? "P" : "-") + (module.GetShowEngage() ? "E" : "-") +
               (module.GetShowPointe() ? "R" : "-");
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(module.ProcessCommand(step.command));
        EXPECT_EQ(shown(), step.shown) << step.command;
        for (std::int32_t command = 1900; command <= 1902; ++command) {
            bool enabled = false;
            bool marked = false;
            ASSERT_TRUE(module.ValidateCommand(command, enabled, marked));
            EXPECT_TRUE(enabled);
            // The command less 1900 is the index into the expected string: 1902 looks at the third
            // character, the reconciled one.
            EXPECT_EQ(marked, step.shown[static_cast<std::size_t>(command - 1900)] != '-') << command;
        }
        bool enabled = false;
        bool marked = false;
        ASSERT_TRUE(module.ValidateCommand(1903, enabled, marked));
        EXPECT_EQ(enabled, step.allEnabled) << step.command;
    }
    // One message for each of the six steps; the ValidateCommand() calls in between send none.
    EXPECT_EQ(broadcasts, 6);
}

}  // namespace
