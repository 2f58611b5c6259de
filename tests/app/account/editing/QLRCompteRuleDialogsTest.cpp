// The bank-label rule's editor (its name split at the backslash and joined back, its combo boxes)
// and the simulation's (its checks, its month filter, and a calculation that fills it and is
// stored on OK only).

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRCompteRuleDialogs.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace compte_rule_dialogs_test {

namespace {

using namespace testing_editing;

// Runs the bank-label rule editor and the simulation editor against scripted prompts and checks
// what they leave in the caller's name and record. A test first queues the dialog it expects and
// the actions on it, then calls the editor, which plays that queue; nothing queued after the call
// can reach it. Values seen on screen are copied out by Look callbacks, so they can be compared
// once the editor has returned. The constants are dialog numbers and item numbers inside those
// dialogs, and kRuleOk serves both dialogs.
constexpr int kTelLib = 1212;
constexpr int kTelLibStart = 4;
constexpr int kTelLibWord = 6;
constexpr int kTelLibMode = 11;
constexpr int kTelLibMois = 14;
constexpr int kTelLibCategorie = 17;
constexpr int kRuleOk = 1;
constexpr int kSimulation = 1205;
constexpr int kSimNext = 6;
constexpr int kSimPeriode = 8;
constexpr int kSimPeriodeUnit = 9;
constexpr int kSimAugust = 18;
constexpr int kSimHasDateLimit = 23;
constexpr int kSimDateLimit = 24;
constexpr int kSimNumberLimit = 26;
constexpr int kSimType = 27;
constexpr int kSimMontant = 30;
constexpr int kSimCalculator = 32;

class CompteRuleTest : public EditingTest {
protected:
    QLRRecordEditors editors;
};

// The first backslash alone separates the two fields: PRLV\EDF\GAZ shows PRLV and EDF\GAZ, and
// joining them gives the same bytes back. A name with no backslash goes whole into the start
// field, and OK stores it with a trailing backslash, so CB MARCHE does not come back unchanged.
TEST_F(CompteRuleTest, TheRuleNameIsSplitAtItsFirstBackslashAndJoinedBack) {
    const struct {
        const char* name;
        const char* start;
        const char* word;
        const char* stored;
    } cases[] = {
        {"CB MARCHE", "CB MARCHE", "", "CB MARCHE\\"},
        {"VIR\\SALAIRE", "VIR", "SALAIRE", "VIR\\SALAIRE"},
        {"PRLV\\EDF\\GAZ", "PRLV", "EDF\\GAZ", "PRLV\\EDF\\GAZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPPString name = P(c.name);
        LibelleTelematique record;
        std::string start;
        std::string word;
        // The callback runs inside the editor call below, so start and word stay empty until that
        // call has returned.
        prompts.ExpectDialog(kTelLib)
            .Look([&](platform::DialogPort& panel) {
                start = ItemText(panel, kTelLibStart);
                word = ItemText(panel, kTelLibWord);
            })
            .Click(kRuleOk);
        ASSERT_TRUE(editors.EditLibelleTelematiqueDialog(compte.get(), name, record));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(Bytes(name), c.stored);
    }
    // A start that fills the name leaves no room for the backslash.
    Str255 full;
    // Byte 0 of a Str255 is its length. With 255 there, the text takes indexes 1 to 255 and the
    // string can grow no further, so the join is expected to drop both the backslash and MOT.
    full[0] = 255;
    std::fill(full + 1, full + 256, 'A');
    Str255 joined;
    JoinLibelleTelematiqueName(full, P("MOT"), joined);
    EXPECT_EQ(Bytes(joined), Bytes(full));
}

TEST_F(CompteRuleTest, TheRuleStoresItsCombosAndTheFixedEntriesAsZero) {
    CPPString name = P("CB\\LYON");
    LibelleTelematique record;
    // Both fields start non-zero, so the zero expected in categorie after OK proves that the first
    // entry was written, not that the field was never touched.
    record.categorie = static_cast<std::uint16_t>(categorie);
    record.mode = static_cast<std::uint16_t>(carte);
    prompts.ExpectDialog(kTelLib)
        .ChooseEntry(kTelLibCategorie, 1)
        .ChooseEntry(kTelLibMode, 3)
        .ChooseEntry(kTelLibMois, 1)
        .Click(kRuleOk);
    ASSERT_TRUE(editors.EditLibelleTelematiqueDialog(compte.get(), name, record));
    EXPECT_EQ(record.categorie, 0) << "Non définie";
    EXPECT_EQ(record.mode, carte);
    // The relative month is negative but the field is read through a cast to signed 16 bits;
    // without the cast an unsigned value would not compare equal to -2.
    EXPECT_EQ(static_cast<std::int16_t>(record.mois), -2) << "Mois précédent";

    // Another mode is chosen before Escape, so there is a pending change to throw away. Comparing
    // the bytes of the whole record covers fields this test does not name.
    const LibelleTelematique before = record;
    prompts.ExpectDialog(kTelLib).ChooseEntry(kTelLibMode, 1).PressEscape();
    EXPECT_FALSE(editors.EditLibelleTelematiqueDialog(compte.get(), name, record));
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

// A calculator that gives a 15-year loan.
class LoanCalculator : public QLRRecordEditors {
public:
    // The object registers itself as the editor services for as long as it lives, and the
    // destructor withdraws it so that no pointer to a dead local remains. A test must therefore
    // declare it before the dialog runs and keep it in scope until the editor returns.
    explicit LoanCalculator(bool confirms) : mConfirms(confirms) { SetEditorServices(this); }
    ~LoanCalculator() override { SetEditorServices(nullptr); }
    bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) override {
        cancelShown = withCancel;
        // The loan is written even when mConfirms is false. That lets a test tell whether the
        // simulation dialog heeds the returned value or just reads the record. Duration 15 in unit
        // 7 becomes 180 monthly payments, 15 x 12.
        record.duree = 15;
        record.dureeUnit = 7;
        record.resultat = 791.59;
        return mConfirms;
    }
    bool cancelShown = false;

private:
    bool mConfirms;
};

class SimulationTest : public CompteRuleTest {
protected:
    // Each simulation test starts from a next date of 1 May and an amount of 100, enough for OK to
    // be accepted when nothing else is wrong. The refusal message in the end-date test quotes this
    // date.
    SimulationTest() {
        record.next = Day(1, 5);
        P("100").CopyTo(record.montant);
    }
    bool Edit() { return editors.EditSimulationDialog(compte.get(), name, record); }

    CPPString name = P("Pr\x8Et maison");
    Simulation record;
};

TEST_F(SimulationTest, AnEndDateBeforeTheNextOneIsRefusedOnlyWhileItsBoxIsOn) {
    // An empty message means that the dialog must accept the input, so the one field gives both
    // the alert to expect and the result of Edit.
    const struct {
        const char* name;
        bool tick;
        std::optional<std::string> message;
    } cases[] = {
        {"on", true, "La date doit être supérieure ou égale au 01/05/24"},
        {"off", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.ExpectDialog(kSimulation);
        if (c.tick)
            prompts.Click(kSimHasDateLimit);
        // The same early date, 1 April against a next date of 1 May, is typed in both cases. The
        // tick box is the sole difference, so it alone decides the refusal.
        prompts.Look([](platform::DialogPort& panel) { SetItemText(panel, kSimDateLimit, "01/04/2024"); })
            .Click(kRuleOk);
        // A refusal leaves the dialog open behind the alert, so the script needs Escape to close
        // it, and Edit then returns false.
        if (c.message)
            prompts.ExpectAlert(*c.message).PressEscape();
        EXPECT_EQ(Edit(), !c.message);
    }
}

TEST_F(SimulationTest, UncheckingAugustClearsItsBitOnly) {
    // The test rests on a new record having its twelve month bits set; otherwise the click could
    // set August instead of clearing it.
    ASSERT_EQ(record.monthFilter & 0xFFFu, 0xFFFu);
    prompts.ExpectDialog(kSimulation).Click(kSimAugust).Click(kRuleOk);
    ASSERT_TRUE(Edit());
    // January is bit 0, so August is bit 7: 0xFFF without 0x080 leaves 0xF7F.
    EXPECT_EQ(record.monthFilter & 0xFFFu, 0xFFFu & ~(1u << 7));
    EXPECT_EQ(Bytes(name), "Pr\x8Et maison");
    EXPECT_EQ(record.next, Day(1, 5));
    EXPECT_EQ(record.nextDay, 1);
}

TEST_F(SimulationTest, ALoanFillsTheRulesAndIsStoredUnderTheNameOnOkOnly) {
    LoanCalculator calculator(true);
    // Period 3 and debCred 1 differ from what the loan gives, 1 and 0, so the later checks show
    // that the calculation replaced them.
    record.periode = 3;
    record.debCred = 1;
    std::vector<std::string> seen;
    prompts.ExpectDialog(kSimulation)
        .Click(kSimCalculator)
        .Look([&seen](platform::DialogPort& panel) {
            for (const int item : {kSimPeriode, kSimPeriodeUnit, kSimNumberLimit, kSimType, kSimMontant})
                seen.push_back(ItemText(panel, item));
        })
        .PressEscape();
    // The calculation has already filled the fields on screen at this point, yet Escape must leave
    // the account's loan set empty and the record without a loan number.
    EXPECT_FALSE(Edit());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "Mois", "180", "D\xC3\xA9pense", "791,59"}));
    EXPECT_TRUE(calculator.cancelShown);
    EXPECT_EQ(compte->GetPlacementEmpruntSet()->CountResources(), 0) << "cancelled: nothing stored";
    EXPECT_EQ(record.placementEmpruntID, 0);

    // The cancelled run left the record as it was, so the same record can go through the dialog
    // again, this time to OK.
    prompts.ExpectDialog(kSimulation).Click(kSimCalculator).Click(kRuleOk);
    ASSERT_TRUE(Edit());
    ASSERT_EQ(compte->GetPlacementEmpruntSet()->CountResources(), 1);
    ASSERT_NE(record.placementEmpruntID, 0);
    Str255 stored;
    // The loan is looked up by the number written into the simulation, which checks both the link
    // and the name it was stored under.
    compte->GetPlacementEmpruntSet()->GetName(static_cast<std::int16_t>(record.placementEmpruntID), stored);
    EXPECT_EQ(Bytes(stored), "Pr\x8Et maison");
    EXPECT_EQ(record.hasNbrLimit, 1);
    EXPECT_EQ(record.numberLimit, 180);
    // Unit 5 is the one the dialog showed as "Mois" above, and debCred 0 the one shown as
    // "Dépense".
    EXPECT_EQ(record.periodeUnit, 5);
    EXPECT_EQ(record.debCred, 0);
}

TEST_F(SimulationTest, ACancelledCalculatorChangesNothing) {
    LoanCalculator calculator(false);
    // The calculator writes its loan and then returns false. Had the dialog used it, the period
    // would read 1 instead of 3.
    record.periode = 3;
    std::string periode;
    prompts.ExpectDialog(kSimulation)
        .Click(kSimCalculator)
        .Look([&periode](platform::DialogPort& panel) { periode = ItemText(panel, kSimPeriode); })
        .Click(kRuleOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(periode, "3");
    EXPECT_EQ(record.periode, 3);
    EXPECT_EQ(compte->GetPlacementEmpruntSet()->CountResources(), 0);
}

}  // namespace

}  // namespace compte_rule_dialogs_test
