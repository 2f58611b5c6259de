// Transfers between two accounts of a group: the mirror in the destination's currency and lists,
// the questions and what a refusal keeps, the keys, the text form, the messages left for a
// closed destination and their carrying out once it opens, and the destinations themselves.

#include "tests/documents/account/TransferTesting.h"

#include "documents/account/QLROpenEvent.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "tests/testing/FileHeldElsewhere.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testing_transfers;

// UTF-8 for the no-break space that French puts before a question or exclamation mark; a plain
// space in an expected text would not match the alert.
const std::string kNbsp = "\xC2\xA0";
// UTF-8 for the curly opening and closing double quotes placed around labels, and around account
// names in the posting questions.
const std::string kOpen = "\xE2\x80\x9C";
const std::string kClose = "\xE2\x80\x9D";

// The question of string list 353 `entry` as the user sees it (UTF-8).
std::string Asked(int entry, const std::string& label, const std::string& compte) {
    // The operation's label is quoted in every question. The account's name is quoted in entries
    // 35 to 38 alone, which is why `compte` is wrapped case by case below.
    const std::string op = kOpen + label + kClose;
    switch (entry) {
    case 31:
        // The literal is cut after \xA9 because a hex escape takes as many hex digits as follow:
        // the "e" of "er" would otherwise become part of the escape. The "a" of "ation" forces the
        // same cut further down.
        return "Cr\xC3\xA9" "er l'op\xC3\xA9ration " + op + " dans le compte " + compte + kNbsp + "?";
    case 32:
        return "Mettre \xC3\xA0 jour l'op\xC3\xA9ration " + op + " dans le compte " + compte + kNbsp + "?";
    case 33:
        return "Supprimer l'op\xC3\xA9ration " + op + " dans le compte " + compte + kNbsp + "?";
    case 34:
        return "Convertir en engag\xC3\xA9 l'op\xC3\xA9ration " + op + " dans le compte " + compte + kNbsp + "?";
    case 35:
        return "Poster un \xC3\xA9v\xC3\xA9nement de cr\xC3\xA9" "ation de " + op + " dans le compte " + kOpen + compte +
               kClose + kNbsp + "?";
    case 36:
        return "Poster un \xC3\xA9v\xC3\xA9nement de modification de " + op + " dans le compte " + kOpen + compte +
               kClose + kNbsp + "?";
    case 37:
        return "Poster un \xC3\xA9v\xC3\xA9nement de suppression de " + op + " dans le compte " + kOpen + compte +
               kClose + kNbsp + "?";
    case 38:
        return "Poster un \xC3\xA9v\xC3\xA9nement de conversion en engag\xC3\xA9 de " + op + " dans le compte " + kOpen +
               compte + kClose + kNbsp + "?";
    default:
        // An entry outside 31 to 38 gives an empty text instead of failing here, so a wrong number
        // shows up as an alert that does not match.
        return {};
    }
}

// Button numbers handed to ExpectAlert as the user's answer: 1 accepts the question, 2 refuses it.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Keeps the four messages about stored operations and split lines, in the order heard, so that a
// test can compare the exact sequence of writes without being disturbed by other notifications.
std::vector<std::int32_t> StoreMessages(const CompteRecorder& heard) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t number : heard.Numbers())
        if (number == qlr_compte_message::kOperationAdded || number == qlr_compte_message::kSousOperationAdded ||
            number == qlr_compte_message::kOperationChanged || number == qlr_compte_message::kOperationDeleted)
            numbers.push_back(number);
    return numbers;
}

// A text record of these columns (1-based), tab-separated, ended by CR alone.
std::string Record(const std::map<int, std::string>& columns) {
    // The map is ordered, so its last key is the record's width. The map must hold at least one
    // column, since rbegin() of an empty map cannot be read.
    const int last = columns.rbegin()->first;
    std::string text;
    for (int column = 1; column <= last; ++column) {
        const auto found = columns.find(column);
        // Columns absent from the map are still written, as empty fields, to keep the later ones
        // in place: {{3, "Ligne"}} gives two tabs, then "Ligne", then CR.
        text += found != columns.end() ? found->second : "";
        text += column == last ? "\r" : "\t";
    }
    return text;
}

// Puts a message straight into the account's event set, bypassing the posting methods. `name` is a
// letter (A, M, C or D) followed by the transfer key, and the text is stored by its length, with
// no terminator.
void AddMessage(QLRCompte& compte, std::int16_t id, const std::string& name, const std::string& text) {
    CPPString pname = testing_pstring::P(name);
    compte.GetEventsSet()->Add(id, pname, text.data(), static_cast<std::uint32_t>(text.size()));
}

// Gives the label's stored bytes without converting them to UTF-8, so an accented letter is
// compared as one byte, as in "Modifi\x8E" below.
std::string Label(const Operation& operation) {
    return testing_pstring::Bytes(operation.libelle);
}

// ---- The mirror --------------------------------------------------------------------------------------

TEST_F(TransfersTest, AMirrorTakesTheDestinationsCurrencyAndListsAndOneLinePerSplitLine) {
    OpenDollars();
    // The split lines add up to the operation, -60 and -40 for -100, so the mirror's total can be
    // checked apart from its lines: 75 and 50 for 125.
    Operation operation = AddTransfer("Loyer", -100.0, {-60.0, -40.0});
    CompteRecorder heard(*dollars);
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kOk);
    // Of the four flags, the second asks for a commit instead of a create or update, the third
    // allows questions and the fourth allows opening a closed destination. A new mirror answers
    // true, and the key linking the two sides is written into `operation`.
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    ASSERT_NE(operation.virementKey, 0u);

    const Operation mirror = Mirror(*dollars, operation.virementKey);
    EXPECT_EQ(Label(mirror), "Loyer");
    // The sign is turned round and the amount divided by the rate: -100 euros leave the source,
    // 100 / 0.8 = 125 dollars arrive.
    EXPECT_DOUBLE_EQ(mirror.montant, 125.0) << "100 euros at 0.8 euro the dollar";
    EXPECT_EQ(mirror.deviseOrigine, Code("EUR"));
    EXPECT_DOUBLE_EQ(mirror.montantOrigine, 100.0);
    EXPECT_EQ(CategorieName(*dollars, mirror.categorie), "Loyer") << "created there by name";
    // The mirror names no destination of its own; otherwise it would itself count as a transfer.
    EXPECT_EQ(mirror.virementId, 0);
    // The sequence reads as the mirror added (6), then for each split line the line added (7) and
    // the mirror changed (9). With two lines the pair 7, 9 comes twice.
    EXPECT_EQ(StoreMessages(heard), (std::vector<std::int32_t>{6, 7, 9, 7, 9})) << "each line changes the mirror's totals";

    const std::vector<SousOperation> splits = Splits(*dollars, mirror);
    ASSERT_EQ(splits.size(), 2u);
    const struct {
        std::string label;
        double montant;
        std::string categorie;
    } expected[] = {{"Ligne 1", 75.0, "Charge 1"}, {"Ligne 2", 50.0, "Charge 2"}};
    for (std::size_t i = 0; i < splits.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(testing_pstring::Bytes(splits[i].libelle), expected[i].label);
        EXPECT_DOUBLE_EQ(splits[i].montant, expected[i].montant);
        EXPECT_EQ(CategorieName(*dollars, splits[i].categorie), expected[i].categorie);
        EXPECT_EQ(splits[i].deviseOrigine, Code("EUR"));
        // Converting back recovers the source amounts with the sign reversed: 75 * 0.8 = 60 and 50
        // * 0.8 = 40.
        EXPECT_DOUBLE_EQ(splits[i].montantOrigine, splits[i].montant * 0.8) << "the line's sign, in euros";
    }
}

TEST_F(TransfersTest, AMirrorsStatusFollowsTheSourceAndTheDestinationsType) {
    OpenDollars();
    // Source status 0 stays 0 for both account types. Statuses 1 and 2 both become 1 in an account
    // of type 1 and 2 in one of type 5, so the source's own 2 is not simply copied.
    const struct {
        std::uint8_t source;
        std::uint8_t type;
        std::uint8_t mirror;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {0, 5, 0}, {1, 5, 2}, {2, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.source) + ", type " + std::to_string(c.type));
        dollars->SetType(c.type);
        Operation copy;
        // The copy is made by the destination, whose type decides the status, and it is told the
        // source's currency. Nothing is stored, so one open account can serve all the cases.
        dollars->CopyOperationForCompte(MakeOperation("Virement", -10.0, c.source), copy, Code("EUR"));
        EXPECT_EQ(copy.status, c.mirror);
    }
}

TEST_F(TransfersTest, ARefusalKeepsTheKeyAndTheMirrorAsTheyWere) {
    OpenDollars();
    Operation operation = AddTransfer("Loyer", -100.0);
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kCancel);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    // A key may have to be chosen before the question is asked, but a refusal must not leave it in
    // the operation: it would point to a mirror that does not exist.
    EXPECT_EQ(operation.virementKey, 0u);
    // No operation in the destination carries this key, so the sync has nothing to update and asks
    // the creation question (31) again. The refusal must then bring back 4242, not 0.
    operation.virementKey = 4242;
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kCancel);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    EXPECT_EQ(operation.virementKey, 4242u) << "a key without mirror is restored";
    EXPECT_EQ(dollars->CountOperations(), 0);

    // Back to an operation without a key, so that the accepted creation gives it a fresh one for
    // the rest of the test.
    operation.virementKey = 0;
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kOk);
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    Store(operation);
    const std::uint32_t key = operation.virementKey;

    // The question quotes the source's new label while the mirror still has the old one. The
    // refusal below must leave the mirror's text untouched.
    preference_testing::SetText(operation.libelle, "Loyer juin");
    prompts.ExpectAlert(Asked(32, "Loyer juin", "Dollars"), kCancel);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    EXPECT_EQ(Label(Mirror(*dollars, key)), "Loyer");
    prompts.ExpectAlert(Asked(32, "Loyer juin", "Dollars"), kOk);
    // True is kept for a creation. An accepted update and a refused one both answer false, so the
    // result does not tell them apart; the mirror has to be read again.
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true)) << "an update answers false";
    EXPECT_EQ(Label(Mirror(*dollars, key)), "Loyer juin");
    EXPECT_EQ(operation.virementKey, key);

    // Committing a mirror already committed asks nothing.
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, true, true, true));
    // Mirror also fills in the position, which ChangeOperation needs to write the record back in
    // the same place. Planned again, the mirror gives the commit something to do.
    std::uint32_t position = 0;
    Operation mirror = Mirror(*dollars, key, &position);
    mirror.status = operation_status::kPlanned;
    dollars->ChangeOperation(position, mirror);
    // The two answers are used in order, one per call: the first commit is refused and leaves the
    // mirror planned, the second goes through.
    prompts.ExpectAlert(Asked(34, "Loyer juin", "Dollars"), kCancel).ExpectAlert(Asked(34, "Loyer juin", "Dollars"), kOk);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, true, true, true));
    EXPECT_EQ(Mirror(*dollars, key).status, operation_status::kPlanned);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, true, true, true));
    EXPECT_EQ(Mirror(*dollars, key).status, operation_status::kCommitted);

    // Not asking is confirming.
    preference_testing::SetText(operation.libelle, "Loyer juillet");
    // No alert is expected here: with questions turned off, the update is carried out as if
    // accepted.
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, false, true));
    EXPECT_EQ(Label(Mirror(*dollars, key)), "Loyer juillet");
}

TEST_F(TransfersTest, AReconciledMirrorStaysUnlessDeletedWhateverItsStatus) {
    OpenDollars();
    Operation operation = AddTransfer("Loyer", -100.0);
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kOk);
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    std::uint32_t position = 0;
    Operation mirror = Mirror(*dollars, operation.virementKey, &position);
    mirror.status = operation_status::kReconciled;
    dollars->ChangeOperation(position, mirror);

    // DeleteVirementMirror leaves a reconciled mirror alone and raises no question, unlike
    // DeleteVirementMirrorIfOpen below, which asks and deletes whatever the status.
    EXPECT_FALSE(euros->DeleteVirementMirror(0, operation, true, true)) << "asked nothing, deleted nothing";
    // An update keeps it reconciled.
    prompts.ExpectAlert(Asked(32, "Loyer", "Dollars"), kOk);
    euros->SyncVirementMirror(0, operation, true, false, true, true);
    // The update rewrites the mirror from the source, whose status is not reconciled, so the
    // mirror's own status has to survive that copy.
    EXPECT_EQ(Mirror(*dollars, operation.virementKey).status, operation_status::kReconciled);

    // Refused first, then accepted: the count stays at 1 after the first call and falls to 0 after
    // the second.
    prompts.ExpectAlert(Asked(33, "Loyer", "Dollars"), kCancel).ExpectAlert(Asked(33, "Loyer", "Dollars"), kOk);
    euros->DeleteVirementMirrorIfOpen(operation, true);
    EXPECT_EQ(dollars->CountOperations(), 1);
    euros->DeleteVirementMirrorIfOpen(operation, true);
    EXPECT_EQ(dollars->CountOperations(), 0);
    // Once the mirror is gone the key finds nothing, so the answer is false and no question is
    // put.
    EXPECT_FALSE(euros->DeleteVirementMirror(0, operation, true, true)) << "no mirror left";

    // An unreconciled mirror goes after "Oui".
    operation.virementKey = 0;
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kOk).ExpectAlert(Asked(33, "Loyer", "Dollars"), kOk);
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    EXPECT_TRUE(euros->DeleteVirementMirror(0, operation, true, true));
    EXPECT_EQ(dollars->CountOperations(), 0);
}

TEST_F(TransfersTest, TheContainerOpensAClosedDestinationWhenAllowedAndKeepsItOpen) {
    // The dollars account is deliberately not opened first: the last flag of the sync lets it open
    // the file. The question then uses the account's name, "Dollars", as for one already open.
    Operation operation = AddTransfer("Loyer", -100.0);
    prompts.ExpectAlert(Asked(31, "Loyer", "Dollars"), kOk);
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    // Finding the container after the sync shows that the account was not closed again once the
    // mirror had been written.
    QLRContainerCompte* opened = app.FindOpenCompte(Spec("Dollars.cpt"));
    ASSERT_NE(opened, nullptr);
    EXPECT_DOUBLE_EQ(Mirror(*opened->GetCompteDocument(), operation.virementKey).montant, 125.0);
}

TEST_F(TransfersTest, AnUnknownOrUnreachableDestinationAnswersFalseWithoutQuestion) {
    Operation operation = AddTransfer("Loyer", -100.0);
    // Two ways of having no destination: 0 is an operation that is not a transfer, and 77 is a
    // number with no entry in the account's list. No alert is queued, so neither may ask anything.
    operation.virementId = 0;
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    operation.virementId = 77;
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, true));
    // Destination numbers are signed where the list gives them and unsigned in the operation,
    // hence the cast.
    operation.virementId = static_cast<std::uint16_t>(targetID);
    // A link out of the reference's search keeps the file's number in use: another test's file
    // given that number could otherwise be found in its place.
    std::filesystem::create_directories(Path("kept/inner"));
    // The link has to be made before the deletion, while the file still has its name, and its
    // directory has to exist by then.
    std::filesystem::create_hard_link(Path("Dollars.cpt"), Path("kept/inner/Dollars.cpt"));
    ASSERT_TRUE(DeleteFileSpec(Spec("Dollars.cpt")));
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, false, false))
        << "a file gone, not asked for";
    // No mirror was made and no message posted, so the operation must not come out with a key.
    EXPECT_EQ(operation.virementKey, 0u);
}

// ---- Keys ----------------------------------------------------------------------------------------------

TEST(VirementKeys, KeysOfOneTickDifferInTheirLastTwoDigitsUntilTheHundredth) {
    // With the clock held at 1000, the keys run from 100000 to 100099: ticks times 100 plus a
    // counter taken modulo 100.
    PinnedTicks ticks(1000);
    std::vector<std::uint32_t> keys;
    // One more than a full turn of the counter, so that the last key falls back on the first.
    for (int i = 0; i < 101; ++i)
        keys.push_back(QLRCompte::NewVirementKey());
    std::set<std::uint32_t> lastDigits;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(keys[static_cast<std::size_t>(i)] / 100, 1000u);
        // Gathering the last two digits in a set checks that they differ without assuming where
        // the counter starts, since it is shared with other callers in the same process.
        lastDigits.insert(keys[static_cast<std::size_t>(i)] % 100);
    }
    EXPECT_EQ(lastDigits.size(), 100u);
    EXPECT_EQ(keys[100], keys[0]);
}

TEST(VirementKeys, AKeyComputedAsZeroTakesTheNext) {
    // 2^30 ticks times 100 is 0 in 32 bits: the key is the counter's last two digits alone.
    PinnedTicks ticks(std::int64_t{1} << 30);
    std::set<std::uint32_t> keys;
    // 200 calls go round the counter about twice, so its 00 position is certainly met. A key of 0
    // would mean "no key", so that position is skipped.
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t key = QLRCompte::NewVirementKey();
        ASSERT_NE(key, 0u);
        keys.insert(key);
    }
    // Of the hundred endings, 00 is never given out, which leaves the values 1 to 99.
    EXPECT_EQ(keys.size(), 99u);
}

// ---- Text form -----------------------------------------------------------------------------------------

// Its column 3 names no field.
class UnknownThirdColumn : public CPImExStructure {
public:
    using CPImExStructure::CPImExStructure;
    // Column 3, normally the label, answers true with a name that matches no field, so the reader
    // believes the column is importable and must cope with a failed lookup. The other columns keep
    // their usual names.
    bool GetFieldName(std::int16_t column, StringPtr name, bool& imported) override {
        if (column != 3)
            return CPImExStructure::GetFieldName(column, name, imported);
        testing_pstring::P("Inconnu").CopyTo(name);
        imported = true;
        return true;
    }
};

// Changes nothing but the column description used for transfer texts, so that reading can be tried
// with an unknown column while the rest of the account behaves as usual.
class ColumnsCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;

protected:
    std::unique_ptr<CPImExStructure> MakeVirementColumns(CPDataStructure& descriptor) override {
        return std::make_unique<UnknownThirdColumn>(&descriptor, true);
    }
};

TEST_F(TransfersTest, TheTextFormGivesBackTheOperationAndItsFieldsOneByOne) {
    Operation operation = MakeOperation("Loyer mai", -100.0, 1, kNow - 3 * kDay);
    operation.montantTva = -16.67;
    operation.categorie = Categorie(*euros, "Loyer");
    // An arbitrary non-zero key, there to be overwritten: WriteVirementEvent changes the operation
    // it is given, so callers must not count on the old target key afterwards.
    operation.virementTargetKey = 5;
    CPHandleStream stream(true, true);
    // The flag before the stream is false, so amounts keep their sign: -100 is written and -100 is
    // read back.
    ASSERT_TRUE(euros->WriteVirementEvent(0, operation, false, stream));
    EXPECT_NE(operation.virementTargetKey, 5u) << "the operation written gets a new key";

    Operation read;
    // The stream is not rewound by the test, either here or before `other` reads it again below,
    // so each reading has to find the record from its start.
    ASSERT_TRUE(euros->ReadVirementEvent(stream, read));
    EXPECT_TRUE(EqualCPDates(read.date, kNow - 3 * kDay, false));
    EXPECT_EQ(Label(read), "Loyer mai");
    EXPECT_DOUBLE_EQ(read.montant, -100.0);
    EXPECT_DOUBLE_EQ(read.montantTva, -16.67);
    EXPECT_EQ(read.categorie, operation.categorie);
    EXPECT_EQ(read.status, operation_status::kCommitted);
    EXPECT_EQ(read.deviseOrigine, 0u) << "same currency: no origin";

    CPHandleStream empty(true, true);
    // A stream with no record is reported by the result, and `read` should then not be used.
    EXPECT_FALSE(euros->ReadVirementEvent(empty, read));

    ColumnsCompte other(&app, &group, Spec("Autre.cpt"));
    other.Open(true, false, false);
    Operation partial;
    ASSERT_TRUE(other.ReadVirementEvent(stream, partial));
    // The label is what column 3 would have filled. The unknown name costs that one field and does
    // not stop the columns after it.
    EXPECT_EQ(Label(partial), "") << "its column names no field";
    EXPECT_DOUBLE_EQ(partial.montant, -100.0);
    EXPECT_TRUE(EqualCPDates(partial.date, kNow - 3 * kDay, false));
}

TEST_F(TransfersTest, TheTextFormIsInTheMainCurrencyNegatedWhenAskedWithItsSplitLines) {
    OpenDollars();
    // 125 dollars that were 100 euros, so the text in the main currency can be checked against a
    // known origin.
    Operation operation = MakeOperation("Remboursement", 125.0);
    operation.montantOrigine = 100.0;
    operation.deviseOrigine = Code("EUR");
    std::uint32_t position = 0;
    dollars->AddOperation(operation, position, false);
    SousOperation split = MakeSplit("Ligne", 50.0, 10.0);
    std::uint32_t splitPosition = 0;
    dollars->AddSousOperation(position, split, splitPosition);
    // Adding a split line updates the operation's stored totals, so it is read again; the local
    // copy would write the state from before the line.
    dollars->GetOperation(position, operation);

    CPHandleStream stream(true, true);
    ASSERT_TRUE(dollars->WriteVirementEvent(0, operation, true, stream));
    CPTabCrStream text(stream, true);
    // One record for the operation and one for its split line, in that order.
    ASSERT_EQ(text.CountRecords(false), 2);
    // Returns to the start of the record before each lookup, so the checks can come in any order.
    // Columns are numbered as in Record: 1 is the date, 3 the label, 15 the amount.
    const auto column = [&](std::int32_t record, std::int32_t n) {
        text.GoToRecord(record);
        text.SkipFields(n);
        Str255 field;
        bool end = false;
        text.ReadField(field, end);
        return testing_pstring::Bytes(field);
    };
    // Negated and converted at 0.8: 125 dollars give -100 euros. The line follows the same rule,
    // 50 giving -40 and its 10 of VAT giving -8.
    EXPECT_EQ(column(1, 15), "-100");
    EXPECT_EQ(column(1, 16), "-100");
    EXPECT_EQ(column(1, 3), "Remboursement");
    EXPECT_EQ(column(2, 3), "Ligne");
    EXPECT_EQ(column(2, 15), "-40");
    EXPECT_EQ(column(2, 14), "-8");
    EXPECT_EQ(column(2, 1), "") << "a split line has no date";
}

// ---- Messages for a closed destination ---------------------------------------------------------------

TEST_F(TransfersTest, AClosedDestinationGetsOneMessagePerKeyMergedWithTheOneWaiting) {
    Operation operation = AddTransfer("Loyer", -100.0, {-60.0});
    prompts.ExpectAlert(Asked(35, "Loyer", "Dollars.cpt"), kOk);
    // The last flag now forbids opening the destination, so a message is posted in its file
    // instead. It still counts as a creation: the answer is true and the operation receives its
    // key.
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, false));
    ASSERT_NE(operation.virementKey, 0u);
    Store(operation);
    EXPECT_EQ(app.FindOpenCompte(Spec("Dollars.cpt")), nullptr) << "not opened";
    // The letter tells what to do and the key which operation it concerns. The name is therefore
    // what later messages are matched against.
    const std::string name = "A" + std::to_string(operation.virementKey);
    auto messages = StoredMessages();
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.count(name), 1u);
    const std::string first(messages[name].begin(), messages[name].end());
    // The tab closes the field, so the longer "Loyer juin" could not pass for this label.
    EXPECT_NE(first.find("Loyer\t"), std::string::npos);

    preference_testing::SetText(operation.libelle, "Loyer juin");
    prompts.ExpectAlert(Asked(36, "Loyer juin", "Dollars.cpt"), kOk);
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, false));
    messages = StoredMessages();
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages.count(name), 1u) << "still a creation";
    const std::string second(messages[name].begin(), messages[name].end());
    // The name keeps the letter A while the data is replaced: the destination has not created
    // anything yet, so it only needs the latest state.
    EXPECT_NE(second.find("Loyer juin\t"), std::string::npos);

    prompts.ExpectAlert(Asked(37, "Loyer juin", "Dollars.cpt"), kOk);
    // The deletion finds the creation still waiting and removes it without leaving a D behind,
    // since the destination never knew the operation.
    EXPECT_TRUE(euros->DeleteVirementMirror(0, operation, true, false));
    EXPECT_TRUE(StoredMessages().empty()) << "a deletion cancels a creation still waiting";
}

TEST_F(TransfersTest, MessagesOfOneKeyMergeByTheirLetters) {
    // What waits, what arrives and what remains. A waiting A absorbs M and C, M prevails over C in
    // either order, and D replaces M or C but wipes out A. An empty text stands for no message.
    const struct {
        std::string waiting;
        char coming;
        std::string left;
    } cases[] = {
        {"", 'M', "M"},   {"A", 'M', "A"}, {"A", 'C', "A"}, {"M", 'C', "M"}, {"C", 'M', "M"},
        {"C", 'C', "C"},  {"M", 'D', "D"}, {"C", 'D', "D"}, {"A", 'D', ""},
    };
    Operation operation = AddTransfer("Loyer", -100.0);
    // A fixed key makes the message names predictable, such as "M900".
    operation.virementKey = 900;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiting + " then " + c.coming);
        // Each case must start from an empty file; a message left by the case before would merge
        // with this one and change the outcome.
        for (const StoredRecord& record : StoredRecords(Path("Dollars.cpt.rsrc")))
            ASSERT_NE(record.type, "VRMT") << "the last case left one";
        if (!c.waiting.empty()) {
            // The file is held just for this block and let go before the posting method has to
            // open it.
            auto dollarsFile = Existing("Dollars.cpt");
            AddMessage(*dollarsFile, 1, c.waiting + "900", "x\r");
        }
        switch (c.coming) {
        case 'M':
            ASSERT_TRUE(euros->PostModificationEvent(Spec("Dollars.cpt"), 0, operation, true));
            break;
        case 'C':
            ASSERT_TRUE(euros->PostCommitEvent(Spec("Dollars.cpt"), operation, true));
            break;
        default:
            ASSERT_TRUE(euros->PostDeletionEvent(Spec("Dollars.cpt"), operation));
            break;
        }
        const auto messages = StoredMessages();
        if (c.left.empty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages.begin()->first, c.left + "900");
            // The waiting message holds the bytes "x\r", which no posted operation produces, so
            // finding them again would mean that the letter was merged but the old data kept.
            EXPECT_NE(messages.begin()->second, ByteVector({'x', '\r'})) << "the data is the new message's";
        }
        auto dollarsFile = Existing("Dollars.cpt");
        // Removes the first message until none is left; going up by index would skip entries as
        // the rest move down.
        while (dollarsFile->GetEventsSet()->CountResources() > 0)
            dollarsFile->GetEventsSet()->Remove(dollarsFile->GetEventsSet()->GetIDAt(1, true));
    }
}

TEST_F(TransfersTest, ADestinationAnotherApplicationHoldsIsToldAndTheKeyStays) {
    Operation operation = AddTransfer("Loyer", -100.0);
    // Holds the file as another program would, so the posting fails after the user has already
    // said yes. Two alerts follow: the question, then the explanation.
    testing_files::FileHeldElsewhere held(Path("Dollars.cpt"));
    ASSERT_TRUE(held.Held());
    prompts.ExpectAlert(Asked(35, "Loyer", "Dollars.cpt"), kOk)
        .ExpectAlert("Ce fichier est d\xC3\xA9j\xC3\xA0 ouvert par une autre application !");
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, false));
    // The failure is treated like a refusal: without a message in the destination, the key must
    // not stay in the operation.
    EXPECT_EQ(operation.virementKey, 0u);
    // The file has to be freed before its messages can be read.
    held.Release();
    EXPECT_TRUE(StoredMessages().empty());
}

TEST_F(TransfersTest, TheDestinationOpenedCarriesOutTheMessageThenUpdatesItsMirrorItself) {
    Operation operation = AddTransfer("Loyer", -100.0, {-60.0});
    prompts.ExpectAlert(Asked(35, "Loyer", "Dollars.cpt"), kOk);
    ASSERT_TRUE(euros->SyncVirementMirror(0, operation, true, false, true, false));
    Store(operation);
    const std::uint32_t key = operation.virementKey;

    OpenDollars();
    CPArray_T<QLROpenEvent> events;
    // Collecting just lists the messages as events. The destination is changed when each event is
    // passed to ProcessVirementEvent.
    dollars->CollectVirementEvents(events);
    ASSERT_EQ(events.GetCount(), 1u);
    QLROpenEvent event;
    events.GetItem(1, event);
    EXPECT_EQ(event.kind, QLROpenEvent::kVirement);
    EXPECT_EQ(event.action, QLROpenEvent::kCreate);
    EXPECT_EQ(event.key, key);
    EXPECT_EQ(testing_pstring::Bytes(event.label), "Loyer");
    EXPECT_TRUE(EqualCPDates(event.date, operation.date, false));

    CompteRecorder heard(*dollars);
    dollars->ProcessVirementEvent(event);
    // The same sequence as a direct mirror with one split line: added, line added, totals changed.
    // No alert is queued, because the question was answered when the message was posted.
    EXPECT_EQ(StoreMessages(heard), (std::vector<std::int32_t>{6, 7, 9}));
    const Operation mirror = Mirror(*dollars, key);
    // The text carries 100 euros, already negated by the source, and the destination converts it
    // on reading: 100 / 0.8 = 125.
    EXPECT_DOUBLE_EQ(mirror.montant, 125.0);
    EXPECT_EQ(mirror.deviseOrigine, Code("EUR"));
    EXPECT_DOUBLE_EQ(mirror.montantOrigine, 100.0);
    EXPECT_EQ(CategorieName(*dollars, mirror.categorie), "Loyer");
    const std::vector<SousOperation> splits = Splits(*dollars, mirror);
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(testing_pstring::Bytes(splits[0].libelle), "Ligne 1");
    EXPECT_DOUBLE_EQ(splits[0].montant, 75.0);
    EXPECT_EQ(CategorieName(*dollars, splits[0].categorie), "Charge 1");
    // A message carried out leaves the set; otherwise the next opening would create the mirror a
    // second time.
    EXPECT_EQ(dollars->GetEventsSet()->CountResources(), 0);

    preference_testing::SetText(operation.libelle, "Loyer juin");
    prompts.ExpectAlert(Asked(32, "Loyer juin", "Dollars"), kOk);
    // Opening is still not allowed, but the destination is open already, so the mirror is updated
    // directly with question 32 and no message is posted.
    EXPECT_FALSE(euros->SyncVirementMirror(0, operation, true, false, true, false));
    EXPECT_EQ(Label(Mirror(*dollars, key)), "Loyer juin");
}

// ---- Messages carried out -------------------------------------------------------------------------------

TEST_F(TransfersTest, MessagesModifyCommitAndDeleteTheOperationsOfTheirKeys) {
    OpenDollars();
    const auto add = [&](const std::string& label, std::uint32_t key, std::uint8_t status) {
        Operation operation = MakeOperation(label, 10.0, status);
        // The target key is what makes an operation the mirror of a transfer, and it is how the
        // messages below find it.
        operation.virementTargetKey = key;
        std::uint32_t position = 0;
        dollars->AddOperation(operation, position, false);
        return position;
    };
    add("A modifier", 111, 0);
    add("A engager", 222, 0);
    // The one to delete is itself a transfer back to the euros, whose mirror goes too.
    CompteTarget back;
    std::int16_t backID = 0;
    // Registers the euros account as a destination of the dollars one and returns its number in
    // backID, which the operation needs to be a transfer in its turn.
    ASSERT_TRUE(dollars->AddTarget(Spec("Euros.cpt"), testing_pstring::P("Euros.cpt"), backID, back));
    const std::uint32_t doomed = add("A supprimer", 123, 1);
    Operation transfer;
    // Read back from the account before being changed, because the helper's own copy is gone and
    // the stored record is what ChangeOperation replaces.
    dollars->GetOperation(doomed, transfer);
    transfer.virementId = static_cast<std::uint16_t>(backID);
    transfer.virementKey = 555;
    dollars->ChangeOperation(doomed, transfer);
    Operation backMirror = MakeOperation("Miroir", -8.0);
    // Key 555 links the two: the doomed operation holds it as its transfer key, this one as its
    // target key.
    backMirror.virementTargetKey = 555;
    std::uint32_t backPosition = 0;
    euros->AddOperation(backMirror, backPosition, false);

    AddMessage(*dollars, 1, "M111", Record({{1, "10/05/2024"}, {3, "Modifi\x8E"}, {15, "50"}}));
    AddMessage(*dollars, 2, "C222", Record({{3, "A engager"}}));
    AddMessage(*dollars, 3, "D123", Record({{3, "A supprimer"}}));
    CPArray_T<QLROpenEvent> events;
    dollars->CollectVirementEvents(events);
    ASSERT_EQ(events.GetCount(), 3u);

    // The single question expected comes from the deletion, for the mirror in the open euros
    // account. The three messages themselves are carried out without asking.
    prompts.ExpectAlert(Asked(33, "A supprimer", "Euros"), kOk);
    for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
        QLROpenEvent event;
        events.GetItem(i, event);
        dollars->ProcessVirementEvent(event);
    }
    Operation modified = Mirror(*dollars, 111);
    EXPECT_EQ(Label(modified), "Modifi\x8E");
    // The text's amount is taken with its sign and converted: 50 / 0.8 = 62.5.
    EXPECT_DOUBLE_EQ(modified.montant, 62.5) << "50 euros in dollars";
    EXPECT_TRUE(EqualCPDates(modified.date, kNow - 5 * kDay, false));
    // The modification replaces the fields but must keep the key, or later messages for this
    // transfer would no longer find the operation.
    EXPECT_EQ(modified.virementTargetKey, 111u);
    EXPECT_EQ(Mirror(*dollars, 222).status, operation_status::kCommitted);
    Operation gone;
    std::uint32_t at = 0;
    EXPECT_FALSE(dollars->FindOperationByVirementKey(123, at, gone));
    EXPECT_FALSE(euros->FindOperationByVirementKey(555, at, gone)) << "its mirror, open, went too";
    EXPECT_EQ(dollars->GetEventsSet()->CountResources(), 0);
}

TEST_F(TransfersTest, MessagesAreListedEvenUnreadableAndLeaveTheSetUnlessPostponed) {
    OpenDollars();
    // Four awkward messages: one without data, one without a name, one to postpone and one to
    // remove. They must still be listed, so that the user can deal with them.
    AddMessage(*dollars, 1, "M999", "");
    AddMessage(*dollars, 2, "", Record({{3, "Sans nom"}}));
    AddMessage(*dollars, 3, "M998", Record({{1, "12/05/2024"}, {3, "Report\x8E"}}));
    AddMessage(*dollars, 4, "M997", Record({{1, "11/05/2024"}, {3, "Retir\x8E"}}));
    CPArray_T<QLROpenEvent> events;
    dollars->CollectVirementEvents(events);
    ASSERT_EQ(events.GetCount(), 4u);
    std::vector<std::string> order;
    for (std::uint32_t i = 1; i <= events.GetCount(); ++i) {
        QLROpenEvent event;
        events.GetItem(i, event);
        order.push_back(testing_pstring::Bytes(event.label) + "/" + std::to_string(event.recordID));
        // The flags stand for the user's choice and are set on the event before it is processed. A
        // postponed event leaves its message in place, while a removed one takes it out.
        if (event.recordID == 3)
            event.postponed = 1;
        if (event.recordID == 4)
            event.removed = 1;
        dollars->ProcessVirementEvent(event);
    }
    // By day (the unreadable one and the one without date have none), then by label.
    EXPECT_EQ(order, (std::vector<std::string>{"/1", "Sans nom/2", "Retir\x8E/4", "Report\x8E/3"}));
    CPResourceSet* messages = dollars->GetEventsSet();
    ASSERT_EQ(messages->CountResources(), 1);
    EXPECT_EQ(messages->GetIDAt(1, true), 3) << "only the postponed one stays";
    // A modification whose key matches nothing does not fall back on creating the operation.
    EXPECT_EQ(dollars->CountOperations(), 0) << "no key named an operation";
}

TEST_F(TransfersTest, ASplitLineColumnThatCannotBeSetIsToldAndTheReadingGoesOn) {
    OpenDollars();
    // Two records: the operation, then a split line whose amount column holds text that is not a
    // number.
    AddMessage(*dollars, 1, "A777",
               Record({{1, "15/05/2024"}, {3, "Facture"}, {15, "-20"}}) +
                   Record({{3, "Ligne"}, {15, "abc"}, {16, "5"}}));
    CPArray_T<QLROpenEvent> events;
    dollars->CollectVirementEvents(events);
    ASSERT_EQ(events.GetCount(), 1u);
    QLROpenEvent event;
    events.GetItem(1, event);
    // The alert quotes the rejected text and the field's name, and reading then carries on with
    // the rest of the line.
    prompts.ExpectAlert("Impossible d'importer abc dans Montant" + kNbsp + "!");
    dollars->ProcessVirementEvent(event);
    const Operation created = Mirror(*dollars, 777);
    // -20 / 0.8 = -25: the faulty line does not disturb the operation's own amount.
    EXPECT_DOUBLE_EQ(created.montant, -25.0);
    const std::vector<SousOperation> splits = Splits(*dollars, created);
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(testing_pstring::Bytes(splits[0].libelle), "Ligne");
    // The line is kept with its label, and the amount that could not be read stays at 0.
    EXPECT_DOUBLE_EQ(splits[0].montant, 0.0);
}

// ---- Destinations ----------------------------------------------------------------------------------------

// A destination chooser that answers as told and counts its calls.
class Chooser : public QLREditorServices {
public:
    // Registers itself as the application's editor services for as long as it lives. The
    // destructor sets them to null rather than to what was there before, so two choosers must not
    // overlap.
    Chooser() { SetEditorServices(this); }
    ~Chooser() override { SetEditorServices(nullptr); }
    bool ChooseTargetDialog(QLRCompte*, std::int16_t& targetID, Point*) override {
        ++calls;
        // The answer is written even when the dialog is refused, so a caller must look at the
        // result before using the number.
        targetID = answer;
        return confirm;
    }
    int calls = 0;
    std::int16_t answer = 0;
    bool confirm = true;
};

TEST_F(TransfersTest, AModeGivesItsFixedDestinationOrRunsTheChooser) {
    const auto addMode = [&](std::int16_t id, std::uint8_t ask, std::uint16_t target) {
        Mode mode;
        mode.askForVirement = ask;
        mode.virementID = target;
        CPPString name = testing_pstring::P("Mode " + std::to_string(id));
        // The mode is stored as the raw bytes of the structure under its number, which is how the
        // account's mode set holds it.
        euros->GetModesSet()->Add(id, name, &mode, sizeof mode);
    };
    // The four modes: 41 has a valid fixed destination, 42 asks, 43 points to a number absent from
    // the list and falls back on the chooser, and 44 neither asks nor names a destination. Modes 0
    // and 45 do not exist.
    const auto fixed = static_cast<std::uint16_t>(targetID);
    addMode(41, 0, fixed);
    addMode(42, 1, 0);
    addMode(43, 0, 99);
    addMode(44, 0, 0);
    Chooser chooser;
    chooser.answer = 7;
    const struct {
        std::int16_t mode;
        bool found;
        std::int16_t target;
        int chooserCalls;
    } cases[] = {{41, true, targetID, 0}, {42, true, 7, 1}, {43, true, 7, 1}, {44, false, 0, 0},
                 {0, false, 0, 0},         {45, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Reset for each case, so that the count shows whether this mode alone ran the chooser.
        chooser.calls = 0;
        std::int16_t target = 0;
        EXPECT_EQ(euros->GetTargetForMode(c.mode, target, nullptr, true), c.found);
        if (c.found) {
            EXPECT_EQ(target, c.target);
        }
        EXPECT_EQ(chooser.calls, c.chooserCalls);
    }
    std::int16_t target = 0;
    // Mode 42 depends on the chooser, so with questions forbidden it has no destination to give.
    EXPECT_FALSE(euros->GetTargetForMode(42, target, nullptr, false)) << "not allowed to ask";
    chooser.confirm = false;
    EXPECT_FALSE(euros->ChooseTarget(target, nullptr, true));

    // A chooser naming no destination makes a new one, chosen in the open panel.
    chooser.confirm = true;
    chooser.answer = 0;
    prompts.ExpectOpenFile(Path("Dollars.cpt"));
    ASSERT_TRUE(euros->ChooseTarget(target, nullptr, true));
    // The file picked is the one the fixture already has as a destination, yet a separate entry is
    // made, with its own number and a name ending in "1".
    ASSERT_NE(target, targetID);
    Str255 name;
    EXPECT_EQ(testing_pstring::Bytes(euros->GetTargetsSet()->GetName(target, name)), "Dollars.cpt 1");
}

// A group that knows where two of its accounts are.
class FilesGroup : public testing_group::TestGroup {
public:
    using TestGroup::TestGroup;
    // Indexes count from 1, so the first file answers 1. GetCompteIdAt takes the same numbering
    // and subtracts 1 again.
    bool GetCompteIndexOfFileSpec(const CPFileSpec& file, std::int32_t& index) override {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (EqualFileSpecs(file, files[i])) {
                index = static_cast<std::int32_t>(i + 1);
                return true;
            }
        }
        return false;
    }
    bool GetCompteIdAt(std::int32_t index, std::int16_t& id) override {
        // Refuses 0, negative numbers and anything beyond the list before it is used as an index.
        if (index < 1 || index > static_cast<std::int32_t>(ids.size()))
            return false;
        id = ids[static_cast<std::size_t>(index - 1)];
        return true;
    }
    // The two lists go together: the file at a position belongs to the account whose number is at
    // the same position in `ids`.
    std::vector<CPFileSpec> files;
    std::vector<std::int16_t> ids;
};

TEST_F(AccountTest, TheDestinationOfAnAccountOfTheGroupIsFoundByItsFile) {
    New("Livret.cpt");
    New("Dollars.cpt");
    FilesGroup files(&app);
    files.AddDevise(1, "EUR", 1.0, 1.0, "Euro", "\xDB");
    files.files = {Spec("Livret.cpt"), Spec("Dollars.cpt")};
    files.ids = {3, 7};
    QLR3Compte compte(&app, &files, Spec("Courant.cpt"));
    compte.Open(true, false, false);
    CompteTarget target;
    std::int16_t missing = 0;
    std::int16_t livret = 0;
    std::int16_t dollars = 0;
    // This file was not created and is unknown to the group. It is registered first, so the search
    // has to pass over a destination it cannot match to reach the others.
    ASSERT_TRUE(compte.AddTarget(Spec("Parti.cpt"), testing_pstring::P("Parti.cpt"), missing, target));
    ASSERT_TRUE(compte.AddTarget(Spec("Livret.cpt"), testing_pstring::P("Livret.cpt"), livret, target));
    ASSERT_TRUE(compte.AddTarget(Spec("Dollars.cpt"), testing_pstring::P("Dollars.cpt"), dollars, target));
    std::int16_t found = 0;
    // Account 7 is second in the group, with Dollars.cpt as its file, so the entry found is the
    // one added for that file. Neither the account's number nor its place in the group is the
    // destination's number.
    EXPECT_TRUE(compte.FindTargetForCompte(7, found, false));
    EXPECT_EQ(found, dollars);
    EXPECT_TRUE(compte.FindTargetForCompte(3, found, false));
    EXPECT_EQ(found, livret);
    // No account of the group has number 9, so the search ends without a result.
    EXPECT_FALSE(compte.FindTargetForCompte(9, found, false));
}

}  // namespace
