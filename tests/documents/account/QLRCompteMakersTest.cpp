// The operations and split lines the account makes from its automatic operations and predefined
// split lines, and the split-line lists of its templates.

#include "tests/documents/account/AccountTesting.h"

#include "framework/foundation/text/DateText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// Turns templates into operations and split lines and checks the fields that result. An
// OperationAuto is passed directly to the account, while a predefined split line is first stored
// in its set and then named by id. In both cases the record to fill is the caller's, and some of
// its earlier values count as input, so the tests often load it with telling values first.
// Questions and alerts are announced to the prompts object before the call that raises them. Lines
// that reach the store are read back through Splits.
class MakersTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // A payment mode whose debits reach the bank `delta` days later.
    std::int16_t AddDelayedMode(std::int16_t delta) {
        // Both the switch and the kind are set before the number of days, which belongs to the
        // delta kind. With a delta of 3, an operation dated 10 January gets 13 January as its bank
        // date.
        Mode mode;
        mode.debitModeType.Enabled = 1;
        mode.debitModeType.ModeType = ModeTypeInfo::kDelta;
        mode.debitModeType.Types.Delta.DeltaDay = static_cast<std::uint16_t>(delta);
        const std::int16_t id = compte->GetModesSet()->GetUniqueID();
        // The id goes into the name so that two delayed modes would not share one, since a list
        // item can also be looked up by name.
        CPPString name = P("Diff\x8Er\x8E " + std::to_string(id));
        compte->GetModesSet()->Add(id, name, &mode, sizeof mode);
        return id;
    }

    // The id comes from the set and is returned, as that is how the account is told which line to
    // make. Callers in loops build a different label for each line.
    std::int16_t AddPred(const SousOpPredefinie& pred, const std::string& label) {
        const std::int16_t id = compte->GetSsOpPredsSet()->GetUniqueID();
        CPPString name = P(label);
        compte->GetSsOpPredsSet()->Add(id, name, &pred, sizeof pred);
        return id;
    }

    // A debCred of 0 gives a negative amount and 1 a positive one, whatever the sign of the
    // formula; 2 takes the operation's sign into account. The label "Frais" shows up again in the
    // question asked for an amount.
    static SousOpPredefinie Pred(const std::string& montant, std::uint8_t debCred, bool ask = false) {
        SousOpPredefinie pred;
        preference_testing::SetText(pred.libelle, "Frais");
        preference_testing::SetText(pred.montant, montant);
        pred.debCred = debCred;
        pred.askForMontant = ask ? 1 : 0;
        return pred;
    }

    std::vector<SousOperation> Splits(std::uint32_t position) {
        Operation operation;
        // The walk needs the operation's record, not its position. Loading it at each call gives
        // the record as it stands after lines were added.
        compte->GetOperation(position, operation);
        std::vector<SousOperation> splits;
        SousOperation split;
        std::uint32_t at = 0;
        for (bool more = compte->FirstSousOperation(operation, split, at); more;
             more = compte->NextSousOperation(operation, split, at))
            splits.push_back(split);
        return splits;
    }

    std::unique_ptr<QLR3Compte> compte;
};

// Besides the plain copies, several fields are worked out: the month from the rule and the date,
// the bank date from the mode, the amount from the formula, and the label from the month found.
TEST_F(MakersTest, AnAutomaticOperationGivesItsNextOperation) {
    OperationAuto automatic;
    automatic.next = MakeCPDate(10, 1, 2024);
    automatic.mode = static_cast<std::uint16_t>(AddDelayedMode(3));
    automatic.categorie = 4;
    automatic.affectation = 5;
    automatic.tiers = 6;
    automatic.affaire = 7;
    // One of the relative month rules: with a next date in January it gives 12. The label below
    // shows the month of the operation and not that of its date, so the month has to be settled
    // before the label is expanded.
    automatic.mois = 0xFFFD;
    preference_testing::SetText(automatic.montant, "100");
    preference_testing::SetText(automatic.libelle, "Loyer \xC7MoisOp\xC8");
    Operation operation;
    // Left over on purpose, like the statement text below: the method has to reset both, since the
    // record it fills may have been used before.
    operation.virementKey = 99;
    preference_testing::SetText(operation.releve, "R1");

    ASSERT_TRUE(compte->MakeOperationFromAuto(automatic, 12, operation, 0, 0));
    EXPECT_EQ(operation.automatique, 12);
    EXPECT_EQ(operation.date, automatic.next);
    EXPECT_EQ(operation.status, 0);
    EXPECT_EQ(operation.mode, automatic.mode);
    EXPECT_EQ(operation.categorie, 4);
    EXPECT_EQ(operation.affectation, 5);
    EXPECT_EQ(operation.tiers, 6);
    EXPECT_EQ(operation.affaire, 7);
    EXPECT_EQ(operation.mois, 12) << "the month before January";
    EXPECT_EQ(operation.virementKey, 0u);
    EXPECT_DOUBLE_EQ(operation.montant, -100.0);
    EXPECT_EQ(testing_pstring::Bytes(operation.libelle), "Loyer D\x8E" "cembre");
    EXPECT_EQ(operation.datePointe, MakeCPDate(13, 1, 2024)) << "the mode's bank date";
    EXPECT_EQ(operation.releve[0], 0);
}

// 0xFFFD, 0xFFFE and 0xFFFF stand for the month before, the same month and the month after, and
// wrap at the year's ends: 1 goes back to 12 and 12 goes on to 1. Another value is the month
// itself, so 3 in June stays 3. Automatic operations and split lines must agree on this.
TEST_F(MakersTest, TheMonthRulesOfATemplate) {
    const struct {
        std::uint16_t rule;
        std::uint16_t month;
        std::uint16_t mois;
    } cases[] = {
        {0xFFFD, 1, 12}, {0xFFFD, 6, 5}, {0xFFFE, 6, 6}, {0xFFFF, 12, 1}, {0xFFFF, 6, 7}, {3, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rule) + " in month " + std::to_string(c.month));
        OperationAuto automatic;
        automatic.next = MakeCPDate(15, c.month, 2024);
        automatic.mois = c.rule;
        Operation operation;
        ASSERT_TRUE(compte->MakeOperationFromAuto(automatic, 1, operation, 1, 0));
        EXPECT_EQ(operation.mois, c.mois);

        SousOpPredefinie pred = Pred("1", 1);
        pred.mois = c.rule;
        const std::int16_t id = AddPred(pred, "Mois " + std::to_string(c.rule) + "-" + std::to_string(c.month));
        Operation parent;
        // A split line counts from the operation's mois, where the automatic operation above
        // counts from the month of its next date.
        parent.mois = c.month;
        SousOperation split;
        ASSERT_TRUE(compte->MakeSousOperationFromPred(id, parent, split));
        EXPECT_EQ(split.mois, c.mois);
    }
}

// The operation comes in with destination 9. The first row overwrites it with 3 and the second
// clears it, while the third leaves it, so the caller's value must survive until the template is
// known to have none.
TEST_F(MakersTest, TheDestinationOfAnAutomaticOperation) {
    const struct {
        std::uint16_t virement;
        std::uint16_t virementDestID;
        std::uint16_t given;
        std::uint16_t virementId;
    } cases[] = {
        {3, 0, 9, 3},  // its own destination
        {3, 5, 9, 0},  // its mirror carries the transfer
        {0, 0, 9, 9},  // no destination, a mode without one: as the caller gave it
    };
    for (const auto& c : cases) {
        OperationAuto automatic;
        automatic.virement = c.virement;
        automatic.virementDestID = c.virementDestID;
        Operation operation;
        operation.virementId = c.given;
        ASSERT_TRUE(compte->MakeOperationFromAuto(automatic, 1, operation, 1, 0));
        EXPECT_EQ(operation.virementId, c.virementId) << c.virement << " " << c.virementDestID;
    }
}

TEST_F(MakersTest, AFictiveOrFailingAutomaticOperation) {
    OperationAuto fictive;
    fictive.fictive = 1;
    // An unfinished formula, which would raise an alert if evaluated. For a fictive operation it
    // is passed over and the amount is set to 0, replacing the 7 put in beforehand.
    preference_testing::SetText(fictive.montant, "2+(");
    Operation operation;
    operation.montant = 7.0;
    EXPECT_TRUE(compte->MakeOperationFromAuto(fictive, 1, operation, 1, 0)) << "not evaluated, no warning";
    EXPECT_DOUBLE_EQ(operation.montant, 0.0);
    EXPECT_EQ(operation.fictive, 1);

    OperationAuto broken;
    preference_testing::SetText(broken.montant, "2+(");
    operation.montant = 7.0;
    // Announced before the call, which raises the alert while it runs. The text is expected in
    // UTF-8, with two bytes for the accented letter, unlike the account's own one-byte strings.
    prompts.ExpectAlert("Impossible d'\xC3\xA9valuer la formule : 2+(\xC2\xA0!");
    EXPECT_FALSE(compte->MakeOperationFromAuto(broken, 1, operation, 1, 0));
    // Failure does not leave the record as it was: the amount is 0 and no longer 7.
    EXPECT_DOUBLE_EQ(operation.montant, 0.0);
}

// With debCred 2, "10" becomes -10 under an operation of -50 and 10 under one of 50, while "-10"
// under 50 stays -10. With 1 or 0 the operation's sign plays no part: "-10" gives 10 and -10
// respectively.
TEST_F(MakersTest, ASplitLinesAmountAndSign) {
    const struct {
        std::string montant;
        std::uint8_t debCred;
        double parent;
        double amount;
    } cases[] = {
        {"10", 2, -50.0, -10.0}, {"10", 2, 50.0, 10.0},  {"-10", 2, 50.0, -10.0}, {"-10", 1, -50.0, 10.0},
        {"10", 0, 50.0, -10.0},  {"-10", 0, 50.0, -10.0}, {"Compl\x8Ement()", 2, 50.0, 20.0},
        {"MontantOp()/2", 1, -50.0, 25.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.montant + " " + std::to_string(c.debCred) + " " + std::to_string(c.parent));
        const std::int16_t id = AddPred(Pred(c.montant, c.debCred), "Ligne " + c.montant + std::to_string(c.debCred) +
                                                                         std::to_string(c.parent));
        Operation parent = MakeOperation("Courses", c.parent);
        // Half of the operation already lies in split lines. For the complement row that is 50 -
        // 25, plus the line's own -5, which gives the expected 20.
        parent.montantSousOp = c.parent / 2;
        SousOperation split;
        split.montant = -5.0;  // the line's own amount, added back by "Complément"
        ASSERT_TRUE(compte->MakeSousOperationFromPred(id, parent, split));
        EXPECT_DOUBLE_EQ(split.montant, c.amount);
    }
}

TEST_F(MakersTest, ASplitLineTakesTheOperationsListsWhenAsked) {
    SousOpPredefinie own = Pred("1", 1);
    own.opCategorie = own.opAffectation = own.opTiers = own.opAffaire = own.opTva = 0;
    own.categorie = 1;
    own.affectation = 2;
    own.tiers = 3;
    own.affaire = 4;
    // A copy that differs from the first in its switches alone, so a change in the result can come
    // from nothing else. Its own ids 1 to 4 are still there and must lose to the operation's 11 to
    // 14.
    SousOpPredefinie taken = own;
    taken.opCategorie = taken.opAffectation = taken.opTiers = taken.opAffaire = taken.opTva = 1;
    Operation parent = MakeOperation("Courses \xC7MoisOp\xC8", -20.0);
    parent.categorie = 11;
    parent.affectation = 12;
    parent.tiers = 13;
    parent.affaire = 14;
    parent.mois = 3;
    SousOperation split;
    ASSERT_TRUE(compte->MakeSousOperationFromPred(AddPred(own, "Propre"), parent, split));
    EXPECT_EQ(std::vector<int>({split.categorie, split.affectation, split.tiers, split.affaire}),
              std::vector<int>({1, 2, 3, 4}));
    ASSERT_TRUE(compte->MakeSousOperationFromPred(AddPred(taken, "Prise"), parent, split));
    EXPECT_EQ(std::vector<int>({split.categorie, split.affectation, split.tiers, split.affaire}),
              std::vector<int>({11, 12, 13, 14}));

    SousOpPredefinie labelled = Pred("1", 1);
    // The operation's label goes in as it stands: the month mark inside it is not expanded a
    // second time. "Recette" follows from debCred 1, and "Mars" from the operation's month 3.
    preference_testing::SetText(labelled.libelle, "\xC7LibSousOp\xC8 \xC7TypeSousOp\xC8 \xC7MoisSousOp\xC8");
    ASSERT_TRUE(compte->MakeSousOperationFromPred(AddPred(labelled, "Libell\x8E"), parent, split));
    EXPECT_EQ(testing_pstring::Bytes(split.libelle), "Courses \xC7MoisOp\xC8 Recette Mars");
}

TEST_F(MakersTest, ASplitLinesAmountAskedFor) {
    const std::int16_t id = AddPred(Pred("", 1, true), "Demand\x8E");
    const Operation parent = MakeOperation("Courses", -20.0);
    SousOperation split;
    // An empty answer makes the same question come back, so two are lined up in the order they
    // will be asked.
    prompts.ExpectText("Montant de : Frais ?", "").ExpectText("Montant de : Frais ?", "12");
    ASSERT_TRUE(compte->MakeSousOperationFromPred(id, parent, split)) << "asked again while empty";
    EXPECT_DOUBLE_EQ(split.montant, 12.0);

    split.montant = 3.0;
    // No answer at all differs from an empty one: the method gives up, returns false and leaves
    // the line's amount alone.
    prompts.ExpectText("Montant de : Frais ?", std::nullopt);
    EXPECT_FALSE(compte->MakeSousOperationFromPred(id, parent, split));
    EXPECT_DOUBLE_EQ(split.montant, 3.0) << "unchanged";

    EXPECT_FALSE(compte->MakeSousOperationFromPred(99, parent, split)) << "no such line, nothing asked";

    // This line does not ask, so its formula is evaluated and fails; the one thing shown to the
    // user is the alert.
    const std::int16_t broken = AddPred(Pred("2+(", 1), "Cass\x8E");
    prompts.ExpectAlert("Impossible d'\xC3\xA9valuer la formule : 2+(\xC2\xA0!");
    EXPECT_FALSE(compte->MakeSousOperationFromPred(broken, parent, split));
}

TEST_F(MakersTest, SplitLinesAddedFromPredefinedOnes) {
    Operation operation = MakeOperation("Courses", -50.0);
    std::uint32_t position = 0;
    compte->AddOperation(operation, position, false);

    // An empty list of ids answers false and adds nothing, while a list with one missing id among
    // good ones still succeeds.
    CPArray_T<std::int16_t> none;
    EXPECT_FALSE(compte->AddSousOperationsFromPreds(position, none));
    EXPECT_TRUE(Splits(position).empty());

    CPArray_T<std::int16_t> ids;
    ids.AddItem(AddPred(Pred("10", 2), "Dix"));
    ids.AddItem(77);  // gone: skipped
    ids.AddItem(AddPred(Pred("5", 0), "Cinq"));
    EXPECT_TRUE(compte->AddSousOperationsFromPreds(position, ids));
    const std::vector<SousOperation> splits = Splits(position);
    ASSERT_EQ(splits.size(), 2u);
    EXPECT_DOUBLE_EQ(splits[0].montant, -10.0);
    EXPECT_DOUBLE_EQ(splits[1].montant, -5.0);

    struct Receiver : QLRCompte::SousOperationReceiver {
        // Stands in for the store. The position is an output, so a receiver has to give one for
        // each line it takes.
        void AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& splitPosition,
                              std::int32_t argument) override {
            received.push_back({operationPosition, split.montant, argument});
            splitPosition = 1;
        }
        struct Entry {
            std::uint32_t position;
            double montant;
            std::int32_t argument;
        };
        std::vector<Entry> received;
    } receiver;
    // The same ids now go to the receiver, and 42 is handed through to it unchanged. The store
    // must still hold two lines afterwards, not four.
    EXPECT_TRUE(compte->AddSousOperationsFromPredsTo(receiver, position, ids, 42));
    ASSERT_EQ(receiver.received.size(), 2u);
    EXPECT_EQ(receiver.received[1].position, position);
    EXPECT_DOUBLE_EQ(receiver.received[1].montant, -5.0);
    EXPECT_EQ(receiver.received[1].argument, 42);
    EXPECT_EQ(Splits(position).size(), 2u) << "the receiver took them";
}

// Automatic and predefined operations keep their lists in separate sets. Id 8 has a predefined
// list here, and asking for an automatic one under 8 still finds nothing and empties the array
// left over from the previous read.
TEST_F(MakersTest, SplitListsOfTemplatesAreStoredBigEndianUnderTheirOperation) {
    CPArray_T<std::int16_t> ids;
    ids.AddItem(3);
    // Chosen because its two bytes differ: 258 is 0x0102, so the stored order can be told apart,
    // which equal bytes would not allow.
    ids.AddItem(258);
    compte->PutAutoSplits(7, P("Loyer"), ids);
    compte->PutPredSplits(8, P("Courses"), ids);
    CPArray_T<std::int16_t> read;
    ASSERT_TRUE(compte->GetAutoSplits(7, read));
    ASSERT_EQ(read.GetCount(), 2u);
    std::int16_t second = 0;
    // Items are numbered from 1, so this reads the last of the two.
    read.GetItem(2, second);
    EXPECT_EQ(second, 258);
    ASSERT_TRUE(compte->GetPredSplits(8, read));
    EXPECT_EQ(read.GetCount(), 2u);
    EXPECT_FALSE(compte->GetAutoSplits(8, read));
    EXPECT_EQ(read.GetCount(), 0u) << "a missing list reads as empty";

    Handle stored = nullptr;
    ASSERT_TRUE(compte->GetAutosSsOpsSet()->GetHandle(7, stored));
    const std::uint8_t* bytes = platform::HandleData(stored);
    const std::size_t size = platform::GetHandleSize(stored);
    // Must come before the subtraction below: the size is unsigned, and anything under 4 would
    // wrap round to a huge offset. The ids are compared at the end of the block, which leaves open
    // what precedes them.
    ASSERT_GE(size, 4u);
    EXPECT_EQ(ByteVector(bytes + size - 4, bytes + size), (ByteVector{0x00, 0x03, 0x01, 0x02}));
    // The handle belongs to the test once GetHandle has given it, and the data pointer is not to
    // be used after this.
    platform::DisposeHandle(stored);
}

}  // namespace
