// The mirror of an automatic transfer in the destination account: made with the same schedule
// in the other direction, kept in step with the source (the amounts of what it generated too),
// its lists and label left as the user set them there, and removed.

#include "tests/documents/account/TransferTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace compte_auto_transfers_test {

namespace {

using namespace testing_transfers;

// UTF-8 for U+00A0, the no-break space that French typography puts before a question mark.
const std::string kNbsp = "\xC2\xA0";

std::string AskedCreate(const std::string& name) {
    // The literal is broken after \xA9 because a hex escape takes in the hex digits that follow
    // it: written in one piece, "\xA9er" would read as \xA9e and then r. Where the next letter is
    // no hex digit, as in "op\xC3\xA9ration", no break is needed.
    return "Cr\xC3\xA9" "er l'op\xC3\xA9ration automatique \xE2\x80\x9C" + name +
           "\xE2\x80\x9D dans le compte Dollars" + kNbsp + "?";
}

std::string AskedUpdate(const std::string& name) {
    return "Mettre \xC3\xA0 jour l'op\xC3\xA9ration automatique \xE2\x80\x9C" + name +
           "\xE2\x80\x9D dans le compte Dollars" + kNbsp + "?";
}

std::string AskedRemove(const std::string& name) {
    return "Supprimer l'op\xC3\xA9ration automatique \xE2\x80\x9C" + name + "\xE2\x80\x9D dans le compte Dollars" +
           kNbsp + "?";
}

// The second question of an update, expected when the amount differs from the former record's. The
// break before "es" keeps the e out of the hex escape.
const std::string kAskedAmounts =
    "Mettre \xC3\xA0 jour le montant des op\xC3\xA9rations g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es dans le compte de "
    "destination" + kNbsp + "?";

// The two answers as button numbers, given to ExpectAlert with the question they reply to.
constexpr int kYes = 1;
constexpr int kNo = 2;

// The euros account is the source and the dollars account the destination. A test that reads the
// mirror needs the destination open, so OpenDollars comes first; the last test leaves it closed on
// purpose.
class AutoTransfersTest : public TransfersTest {
protected:
    // A monthly debit of 100 from the euros, with its category.
    OperationAuto MonthlyDebit() {
        // Fields not set here, such as periode and periodeUnit, keep the record's defaults, which
        // is why the first test compares them with the source instead of with a literal.
        OperationAuto automatic;
        automatic.next = kNow + 10 * kDay;
        automatic.nextDay = 25;
        automatic.hasDateLimit = 1;
        automatic.dateLimit = kNow + 400 * kDay;
        // The small numbers differ from one another (2, 1, 3), so a copy that mixed up these
        // fields would show in the comparisons.
        automatic.number = 2;
        automatic.createBefore = 1;
        automatic.before = 3;
        automatic.beforeUnit = period_unit::kDays;
        automatic.debCred = 0;
        automatic.mois = 0xFFFF;
        preference_testing::SetText(automatic.libelle, "Loyer");
        preference_testing::SetText(automatic.montant, "100");
        // This id belongs to the euros account's own set. It means nothing in the destination,
        // where the category is found or made by its name.
        automatic.categorie = Categorie(*euros, "Loyer");
        // The destination's id in virement is what makes the record a transfer; with 0 there,
        // UpdateTransferMirror returns false.
        automatic.virement = static_cast<std::uint16_t>(targetID);
        return automatic;
    }

    // Makes the mirror, answering "Oui".
    OperationAuto WithMirror() {
        // The answer has to be queued before the call that asks. The call writes the new mirror's
        // id into virementDestID of the record it is given, so callers must go on with the
        // returned record and not with a fresh MonthlyDebit.
        OperationAuto automatic = MonthlyDebit();
        prompts.ExpectAlert(AskedCreate("Loyer mensuel"), kYes);
        // A null former record stands for a creation; an update passes the record as it was before
        // the change.
        EXPECT_TRUE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, true));
        return automatic;
    }

    // Gives a copy read from the destination. A change to it reaches the account only through Set,
    // as the test of lists and label does. The cast is there because records hold the id unsigned
    // while the set takes signed ids.
    OperationAuto MirrorOf(const OperationAuto& automatic) {
        OperationAuto mirror;
        dollars->GetOpAutosSet()->Get(static_cast<std::int16_t>(automatic.virementDestID), &mirror, sizeof mirror);
        return mirror;
    }

    static CPPString Name() { return testing_pstring::P("Loyer mensuel"); }
};

TEST_F(AutoTransfersTest, AMonthlyDebitGetsACreditWithTheSameScheduleInTheDestination) {
    OpenDollars();
    const OperationAuto automatic = WithMirror();
    // Zero means that no mirror was made, and the reads below would then compare an unrelated
    // record.
    ASSERT_NE(automatic.virementDestID, 0);
    const OperationAuto mirror = MirrorOf(automatic);
    Str255 name;
    dollars->GetOpAutosSet()->GetName(static_cast<std::int16_t>(automatic.virementDestID), name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Loyer mensuel");
    // The source is a debit, 0, so the mirror is a credit, 1. The amount keeps its text "100": the
    // direction is carried by debCred and not by a sign.
    EXPECT_EQ(mirror.debCred, 1);
    EXPECT_EQ(testing_pstring::Bytes(mirror.montant), "100");
    EXPECT_EQ(testing_pstring::Bytes(mirror.libelle), "Loyer");
    EXPECT_EQ(mirror.next, automatic.next);
    EXPECT_EQ(mirror.nextDay, 25);
    EXPECT_EQ(mirror.periode, automatic.periode);
    EXPECT_EQ(mirror.periodeUnit, automatic.periodeUnit);
    EXPECT_EQ(mirror.hasDateLimit, 1);
    EXPECT_EQ(mirror.dateLimit, automatic.dateLimit);
    EXPECT_EQ(mirror.number, 2);
    EXPECT_EQ(mirror.createBefore, 1);
    EXPECT_EQ(mirror.before, 3);
    EXPECT_EQ(mirror.beforeUnit, period_unit::kDays);
    EXPECT_EQ(mirror.mois, 0xFFFF);
    EXPECT_EQ(CategorieName(*dollars, mirror.categorie), "Loyer") << "created there by name";
    // The mirror is no transfer itself. With a destination of its own it would ask for a mirror
    // back in the euros.
    EXPECT_EQ(mirror.virement, 0);
    EXPECT_EQ(mirror.virementDestID, 0);
}

TEST_F(AutoTransfersTest, ARefusedMirrorIsAskedAgainAndAMissingDestinationGivesFalse) {
    OpenDollars();
    OperationAuto automatic = MonthlyDebit();
    // Two answers to the same question, used in order by the two calls below.
    prompts.ExpectAlert(AskedCreate("Loyer mensuel"), kNo).ExpectAlert(AskedCreate("Loyer mensuel"), kYes);
    // A refusal leaves virementDestID at 0 and nothing in the destination's set, so the next call
    // is again a creation and asks once more.
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, true));
    EXPECT_EQ(automatic.virementDestID, 0);
    EXPECT_EQ(dollars->GetOpAutosSet()->CountResources(), 0);
    EXPECT_TRUE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, true));

    OperationAuto plain = MonthlyDebit();
    plain.virement = 0;
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), nullptr, plain, true, true));
    // An id that leads to no account is treated like no destination: false, and no alert is queued
    // for either call.
    plain.virement = 88;
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), nullptr, plain, true, true));
    // An update without the former record, or of a mirror removed there, asks nothing.
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, true));
    // Removed in the destination alone, so the source still holds the id of a mirror that is gone.
    // The former record passed next shows that this is an update, and the vanished mirror is not
    // made again.
    dollars->GetOpAutosSet()->Remove(static_cast<std::int16_t>(automatic.virementDestID));
    const OperationAuto former = automatic;
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), &former, automatic, true, true));
}

TEST_F(AutoTransfersTest, ANewAmountReachesTheUnreconciledOperationsItGeneratedFromTheNextDateOn) {
    OpenDollars();
    TauxTVA rate;
    // At 20 %, 120 with VAT included holds 120 - 120 / 1.2 = 20 of VAT, and 100 holds 16.67. The
    // rate must be in the destination's set, since the operations there name it by id 3.
    rate.taux = 20.0;
    CPPString rateName = testing_pstring::P("Normal");
    dollars->GetTauxTVASet()->Add(3, rateName, &rate, sizeof rate);
    OperationAuto automatic = WithMirror();
    const std::uint16_t mirrorID = automatic.virementDestID;

    // montant and montantTva are the values expected after the update; the operations all start at
    // 100. Two rows change, "Le jour" and the one with status 1: they name this mirror, are not of
    // status 2 and are dated from automatic.next on. The others each miss one of these conditions.
    const struct {
        std::string label;
        CPDate date;
        std::uint8_t status;
        std::uint16_t automatique;
        std::uint16_t tva;
        double montant;
        double montantTva;
    } generated[] = {
        {"Avant", automatic.next - kDay, 0, mirrorID, 3, 100.0, 16.67, },
        {"Le jour", automatic.next + 3600, 0, mirrorID, 3, 120.0, 20.0},
        {"Point\x8E", automatic.next + 30 * kDay, 2, mirrorID, 0, 100.0, 0.0},
        {"Engag\x8E", automatic.next + 30 * kDay, 1, mirrorID, 0, 120.0, 0.0},
        {"Autre", automatic.next + 30 * kDay, 0, static_cast<std::uint16_t>(mirrorID + 1), 0, 100.0, 0.0},
    };
    std::vector<std::uint32_t> positions;
    for (const auto& g : generated) {
        // Created with the old amount and not with g.montant, which is the expected result.
        Operation operation = MakeOperation(g.label, 100.0, g.status, g.date);
        operation.automatique = g.automatique;
        operation.tva = g.tva;
        operation.montantTva = g.tva != 0 ? 16.67 : 0.0;
        std::uint32_t position = 0;
        dollars->AddOperation(operation, position, false);
        // Pushed in the order of the table, so positions[i] belongs to generated[i] below.
        positions.push_back(position);
    }

    // Taken before the amount changes: the difference between former and new record is what brings
    // up the question about amounts.
    const OperationAuto former = automatic;
    preference_testing::SetText(automatic.montant, "120");
    // The mirror is asked about first, then the operations it generated; the answers are queued in
    // that order.
    prompts.ExpectAlert(AskedUpdate("Loyer mensuel"), kYes).ExpectAlert(kAskedAmounts, kYes);
    EXPECT_TRUE(euros->UpdateTransferMirror(Name(), &former, automatic, true, true));
    EXPECT_EQ(testing_pstring::Bytes(MirrorOf(automatic).montant), "120");
    for (std::size_t i = 0; i < std::size(generated); ++i) {
        SCOPED_TRACE(generated[i].label);
        Operation operation;
        dollars->GetOperation(positions[i], operation);
        EXPECT_DOUBLE_EQ(operation.montant, generated[i].montant);
        EXPECT_DOUBLE_EQ(operation.montantTva, generated[i].montantTva);
    }

    // "Non" leaves them, the mirror updated all the same; the same amount asks nothing more.
    const OperationAuto second = automatic;
    preference_testing::SetText(automatic.montant, "130");
    prompts.ExpectAlert(AskedUpdate("Loyer mensuel"), kYes).ExpectAlert(kAskedAmounts, kNo);
    EXPECT_TRUE(euros->UpdateTransferMirror(Name(), &second, automatic, true, true));
    EXPECT_EQ(testing_pstring::Bytes(MirrorOf(automatic).montant), "130");
    Operation unchanged;
    dollars->GetOperation(positions[1], unchanged);
    // positions[1] is "Le jour", raised to 120 by the first update. The refusal keeps it there
    // while the mirror goes to 130.
    EXPECT_DOUBLE_EQ(unchanged.montant, 120.0);
    const OperationAuto third = automatic;
    // One alert this time: the former record and the new one have the same amount.
    prompts.ExpectAlert(AskedUpdate("Loyer mensuel"), kYes);
    EXPECT_TRUE(euros->UpdateTransferMirror(Name(), &third, automatic, true, true));
}

TEST_F(AutoTransfersTest, ListsAndLabelFollowTheSourceUnlessChangedInTheDestination) {
    OpenDollars();
    OperationAuto automatic = WithMirror();
    // The mirror still has the category and label of this record, so it counts as unchanged by the
    // user and takes the new ones.
    OperationAuto former = automatic;
    automatic.categorie = Categorie(*euros, "Charges");
    preference_testing::SetText(automatic.libelle, "Loyer juin");
    automatic.next += 31 * kDay;
    prompts.ExpectAlert(AskedUpdate("Loyer mensuel"), kYes);
    ASSERT_TRUE(euros->UpdateTransferMirror(Name(), &former, automatic, true, true));
    OperationAuto mirror = MirrorOf(automatic);
    EXPECT_EQ(CategorieName(*dollars, mirror.categorie), "Charges");
    EXPECT_EQ(testing_pstring::Bytes(mirror.libelle), "Loyer juin");
    EXPECT_EQ(mirror.next, automatic.next);

    // The user's own category and label in the destination stay, and so does its next date while
    // the source's does not move.
    mirror.categorie = Categorie(*dollars, "Perso");
    // Record texts are in Mac Roman, where 8D is c with cedilla, while the alert texts above are
    // UTF-8.
    preference_testing::SetText(mirror.libelle, "Loyer re\x8Du");
    mirror.next = automatic.next + 2 * kDay;
    // Without this write the user's changes would stay in the local copy and the update would find
    // the mirror as it was.
    dollars->GetOpAutosSet()->Set(static_cast<std::int16_t>(automatic.virementDestID), &mirror, sizeof mirror);
    // From here the source's next date stays the same between former and new record, so the mirror
    // keeps its own, two days later.
    former = automatic;
    automatic.categorie = Categorie(*euros, "Divers");
    preference_testing::SetText(automatic.libelle, "Loyer juillet");
    automatic.debCred = 1;
    prompts.ExpectAlert(AskedUpdate("Loyer mensuel"), kYes);
    ASSERT_TRUE(euros->UpdateTransferMirror(Name(), &former, automatic, true, true));
    mirror = MirrorOf(automatic);
    EXPECT_EQ(CategorieName(*dollars, mirror.categorie), "Perso");
    EXPECT_EQ(testing_pstring::Bytes(mirror.libelle), "Loyer re\x8Du");
    EXPECT_EQ(mirror.next, automatic.next + 2 * kDay);
    EXPECT_EQ(mirror.debCred, 0) << "the direction follows";
}

TEST_F(AutoTransfersTest, AMirrorIsRemovedOnceAndAVanishedOneGivesFalseWithoutQuestion) {
    OpenDollars();
    const OperationAuto automatic = WithMirror();
    const auto mirrorID = static_cast<std::int16_t>(automatic.virementDestID);
    // The refusal must come first: after the accepted removal there is no mirror left to ask
    // about.
    prompts.ExpectAlert(AskedRemove("Loyer mensuel"), kNo).ExpectAlert(AskedRemove("Loyer mensuel"), kYes);
    EXPECT_FALSE(euros->RemoveTransferMirror(Name(), targetID, mirrorID, true, true));
    EXPECT_TRUE(dollars->GetOpAutosSet()->Exists(mirrorID));
    EXPECT_TRUE(euros->RemoveTransferMirror(Name(), targetID, mirrorID, true, true));
    EXPECT_FALSE(dollars->GetOpAutosSet()->Exists(mirrorID));
    // The mirror is gone, so the answer is false with no alert queued. The two calls below do the
    // same for an account id of 0 and a mirror id of 0.
    EXPECT_FALSE(euros->RemoveTransferMirror(Name(), targetID, mirrorID, true, true));
    EXPECT_FALSE(euros->RemoveTransferMirror(Name(), 0, mirrorID, true, true));
    EXPECT_FALSE(euros->RemoveTransferMirror(Name(), targetID, 0, true, true));
}

TEST_F(AutoTransfersTest, AClosedDestinationIsOpenedOnlyWhenAllowed) {
    OperationAuto automatic = MonthlyDebit();
    // The last argument allows the destination to be opened. With false the call gives up before
    // asking, and the file stays closed.
    EXPECT_FALSE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, false));
    EXPECT_EQ(app.FindOpenCompte(Spec("Dollars.cpt")), nullptr);
    prompts.ExpectAlert(AskedCreate("Loyer mensuel"), kYes);
    EXPECT_TRUE(euros->UpdateTransferMirror(Name(), nullptr, automatic, true, true));
    // The account opened for the mirror is still open after the call, so it can be looked up by
    // its file.
    QLRContainerCompte* opened = app.FindOpenCompte(Spec("Dollars.cpt"));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->GetCompteDocument()->GetOpAutosSet()->Exists(static_cast<std::int16_t>(automatic.virementDestID)));
}

}  // namespace

}  // namespace compte_auto_transfers_test
