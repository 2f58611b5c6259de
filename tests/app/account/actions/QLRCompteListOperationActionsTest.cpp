// The list's actions around their dialogs, the dialogs answered by a double: transfers to another
// account, settling with a deposit and a payment file, applying values, remitting, grouping into
// split lines, instalments and the deposit split; each undone through the list's "Annuler".

#include "tests/app/account/actions/ListActionsTesting.h"

#include "app/account/actions/QLRCompteListOperationActions.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/text/CPText.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRPaymentFileServices.h"
#include "model/context/QLRStatementImportServices.h"
#include "platform/files/DesktopServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/documents/account/TransferTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_list_actions;

// The dialogs as a test answers them: each answer a function of the arguments, none: cancelled.
class ListDialogsDouble final : public QLRCompteListDialogs {
public:
    // Registers this object as the dialogs the list's actions will ask, so a test only has to keep
    // it alive. The destructor registers nullptr in its place, which keeps a later action from
    // reaching a dead object. Two of these must not overlap, since the first destroyed would also
    // unregister the other.
    ListDialogsDouble() { SetCompteListDialogs(this); }
    ~ListDialogsDouble() override { SetCompteListDialogs(nullptr); }

    // The incoming values are recorded before the answer changes them, so a test sees what the
    // action proposed. The answer drops the link whenever the amount is kept: proposed true and
    // true, keepAmount stays true and keepLink comes back false, while shownKeepLink still reads
    // true.
    bool VirementOptions(bool& keepAmount, bool& keepLink) override {
        ++runs;
        shownKeepAmount = keepAmount;
        shownKeepLink = keepLink;
        keepLink = keepLink && !keepAmount;
        return virementOk;
    }
    // An id of 0 plays the cancelled choice, so a test that sets no targetID refuses the
    // destination. This call is not counted in runs.
    bool ChooseDestination(QLRCompte&, std::int16_t& id) override {
        id = targetID;
        return id != 0;
    }
    // Records what the action proposed first, then either cancels or fills in the answer. The
    // early return leaves every output as it came, so a cancelled settlement cannot pass on half
    // an answer. The cheque number, third-party file and other values not written here keep what
    // the action passed in.
    bool Reglement(QLRCompteList&, std::int16_t count, CPDate& date, std::int16_t& mode, std::int16_t&,
                   StringPtr noCheque, double& amount, std::uint8_t& acompte, double total, CPDate& datePointe,
                   const CPArray_T<ListDataItem>& rows, std::uint8_t& generate, std::uint8_t& fileKind,
                   std::uint8_t& sequence, CPFileSpec&, std::uint8_t& sendNotices) override {
        ++runs;
        given = {count, total};
        givenMode = mode;
        givenRows = rows.GetCount();
        if (!reglement)
            return false;
        // The two dates differ on purpose: 20 June is the operation's date and 22 June the
        // reconciliation date, so a test can tell which of them ends up in which field or file.
        date = Day(20, 6);
        datePointe = Day(22, 6);
        mode = 7;
        CopyPString(noCheque, testing_pstring::P("1234567"), 7);
        amount = *reglement;
        acompte = deposit ? 1 : 0;
        // The parameter fileKind hides the member of the same name, hence this->. A file is asked
        // for exactly when the member is not 0: with 2, generate becomes 1 and the parameter 2;
        // with 0, both are 0.
        generate = this->fileKind != 0 ? 1 : 0;
        fileKind = this->fileKind;
        sequence = 2;
        sendNotices = notices ? 1 : 0;
        return true;
    }
    // infos carries the proposed values in and the chosen ones out. The proposal is copied to
    // shownInfos before the answer replaces the whole structure, flags included, so nothing
    // proposed survives unless the test puts it in apply.
    bool ApplyTo(QLRCompte&, ApplyInfos& infos) override {
        ++runs;
        shownInfos = infos;
        if (!apply)
            return false;
        infos = *apply;
        return true;
    }
    // Keeps the proposed number and label untouched, so what the action then stores is its own
    // proposal. Only the copy flags and the document flag are answered. The row count is not kept:
    // given gets 0 there and the total beside it.
    bool Remise(QLRCompte&, std::int16_t, StringPtr no, std::uint8_t&, StringPtr libelle, CPDate&, std::int16_t&,
                std::uint8_t& copyNoRemise, std::uint8_t& copyNoPiece, std::uint8_t& edit, double total) override {
        ++runs;
        proposedNo = testing_pstring::Bytes(no);
        proposedLabel = testing_pstring::Bytes(libelle);
        given = {0, total};
        copyNoRemise = remiseCopyNo;
        copyNoPiece = remiseCopyPiece;
        edit = remiseEdit;
        return remiseOk;
    }
    // Asked after Remise when a document is wanted, and not counted in runs. Without a document
    // set it refuses and leaves both file specifications alone; otherwise first is the template
    // and second the output.
    bool ChooseRemiseDocument(QLRCompte&, ConstStringPtr libelle, CPFileSpec& templateFile,
                              CPFileSpec& output) override {
        documentTitle = testing_pstring::Bytes(libelle);
        if (!document)
            return false;
        templateFile = testing_files::Spec(document->first);
        output = testing_files::Spec(document->second);
        return true;
    }
    // The date is written even when the answer is a refusal, so a test of cancelling also shows
    // that the action ignores the outputs of a refused dialog.
    bool Grouper(QLRCompte&, std::int16_t, StringPtr libelle, CPDate& date, std::int16_t& mode) override {
        ++runs;
        proposedLabel = testing_pstring::Bytes(libelle);
        givenMode = mode;
        date = Day(12, 6);
        return grouperOk;
    }
    // Fills only the label of the mask; its other criteria stay as the caller prepared them.
    // Without maskLabel the mask is untouched and the dialog counts as cancelled.
    bool EditMask(QLRCompte&, StringPtr, QLRSelectionMask& mask) override {
        if (!maskLabel)
            return false;
        CopyPString(mask.libelle, testing_pstring::P(*maskLabel), 255);
        return true;
    }
    // Accepts in every case, even with no instalments, so the action itself has to deal with a
    // count of 0. Period 1 with unit 5 gives steps of one month, as the dates expected further
    // down show: 1 June, 1 July, 1 August.
    bool Echelonnement(CPDate& date, std::int16_t& periode, std::uint8_t& unit, std::int16_t& nombre) override {
        ++runs;
        date = Day(1, 7);
        periode = 1;
        unit = 5;
        nombre = instalments;
        return true;
    }

    // Counts the settle, apply, remit, group, instalment and transfer option dialogs. The choices
    // of a destination, a document and a mask do not raise it, so 0 does not prove that those were
    // not asked.
    int runs = 0;
    bool shownKeepAmount = false;
    bool shownKeepLink = false;
    bool virementOk = true;
    std::int16_t targetID = 0;
    // The count and total the action passed, filled before the dialog is answered or cancelled.
    // After a remittance the count is 0 by construction and only the total means anything.
    std::pair<std::int16_t, double> given{};
    std::int16_t givenMode = 0;
    std::uint32_t givenRows = 0;
    // The amount typed, and also the switch of the dialog: empty means cancelled, which is the
    // default. Tests that settle must therefore set it, even where the amount is expected to be
    // ignored.
    std::optional<double> reglement;
    bool deposit = false;
    std::uint8_t fileKind = 0;
    bool notices = false;
    ApplyInfos shownInfos;
    std::optional<ApplyInfos> apply;
    std::string proposedNo;
    std::string proposedLabel;
    // Both copies are on by default, so an ordinary remittance changes the operations. A test that
    // wants the account left alone has to clear both and use operations that are already
    // committed.
    std::uint8_t remiseCopyNo = 1;
    std::uint8_t remiseCopyPiece = 1;
    bool remiseOk = true;
    std::uint8_t remiseEdit = 0;
    // The template and the output file of the remittance document; none: refused.
    std::optional<std::pair<std::string, std::string>> document;
    std::string documentTitle;
    bool grouperOk = true;
    std::int16_t instalments = 3;
    std::optional<std::string> maskLabel;
};

// What the settle action hands to the payment files.
class PaymentFilesDouble final : public QLRPaymentFileServices {
public:
    PaymentFilesDouble() { SetPaymentFileServices(this); }
    ~PaymentFilesDouble() override { SetPaymentFileServices(nullptr); }
    // Packs the reference, the row count, the sequence and the date into one string, so one
    // comparison checks them all. The date is written out only if it is 22 June, the
    // reconciliation date of the dialogs' answer; the operation date of 20 June would give a
    // question mark.
    void WriteSepaDirectDebitFile(QLRCompteModuleLink&, const CPFileSpec&, const CPArray_T<ListDataItem>& rows,
                                  StringPtr reference, CPDate date, std::uint8_t sequence) override {
        calls.push_back("prelevements " + testing_pstring::Bytes(reference) + " " + std::to_string(rows.GetCount()) +
                        " " + std::to_string(sequence) + (date == Day(22, 6) ? " 22/06" : " ?"));
    }
    // Leaves only a trace that it was called. A settlement with file kind 2 is expected to go to
    // the direct debit writer instead, so this trace in calls would show a wrong choice.
    void WriteCfonbFile(QLRCompteModuleLink&, const CPFileSpec&, const CPArray_T<ListDataItem>&, ConstStringPtr,
                        CPDate, CPDate) override {
        calls.push_back("lcr");
    }
    void SendPaymentNotices(QLRCompteModuleLink&, const CPArray_T<ListDataItem>& rows) override {
        calls.push_back("avis " + std::to_string(rows.GetCount()));
    }
    std::vector<std::string> calls;
};

// The template filler: the fields it asks in order, each "NAME=value" ("NAME?" when unknown).
class DocumentFillerDouble final : public QLRDocumentMakerServices {
public:
    DocumentFillerDouble() { SetDocumentMakerServices(this); }
    ~DocumentFillerDouble() override { SetDocumentMakerServices(nullptr); }
    // Asks the getter for the fields strictly in the order given. That order matters because the
    // getter keeps its place among the cheques from one question to the next, N moving it forward.
    bool FillDocumentTemplate(const CPFileSpec& modele, const CPFileSpec& target,
                              const QLRDocumentVariableGetter& variables) override {
        files = FileSpecToPath(modele) + " -> " + FileSpecToPath(target);
        for (const std::string& name : fields) {
            Str255 text;
            // Empties the Pascal string before each question. A getter that knows the name but has
            // nothing to write then gives "NAME=", instead of whatever the buffer held.
            text[0] = 0;
            filled.push_back(variables(testing_pstring::P(name), text) ? name + "=" + testing_pstring::Bytes(text)
                                                                     : name + "?");
        }
        return true;
    }
    std::vector<std::string> fields;
    std::string files;
    std::vector<std::string> filled;
};

// What the desktop was asked to open.
class DesktopOpenerDouble {
public:
    // The lambda keeps a pointer to this object, so the object must stay where it is and the
    // destructor has to take the opener away again. Returning true tells the caller that the
    // desktop opened the file.
    DesktopOpenerDouble() {
        platform::SetDesktopOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    ~DesktopOpenerDouble() { platform::SetDesktopOpener(nullptr); }
    std::vector<std::string> opened;
};

// The account's mask editor: asked once per detail, refused.
class MaskEditorDouble final : public QLREditorServices {
public:
    MaskEditorDouble() { SetEditorServices(this); }
    ~MaskEditorDouble() override { SetEditorServices(nullptr); }
    // Records the title under which the editor was asked and refuses, so the caller has no new
    // mask to store. The mask itself and the flags are not looked at.
    bool EditCompteSelectionMask(QLRCompte*, StringPtr name, QLRSelectionMask&, std::uint8_t, bool, bool,
                                 bool) override {
        asked.push_back(testing_pstring::Bytes(name));
        return false;
    }
    std::vector<std::string> asked;
};

// The dialogs double is a member, so it is registered before the body of each test and stays so
// until the fixture is destroyed. Unless told otherwise it cancels the settle, apply, document and
// mask dialogs and accepts the others, except that a transfer finds no destination.
class OperationActionsTest : public ListActionTest {
protected:
    // Reads the title before undoing, since afterwards the menu no longer offers that action. The
    // comparison covers what the Operations strings show, such as label, amount and number of
    // split lines. A status, mode, category or cheque number that must come back needs a check of
    // its own in the test.
    void UndoAndCheck(const std::vector<std::string>& before, const std::string& title) {
        EXPECT_EQ(Undo(), title);
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_EQ(Operations(*compte), before) << "undone";
    }
    ListDialogsDouble dialogs;
};

// ---- Settle ----------------------------------------------------------------------------------------

TEST_F(OperationActionsTest, SettlingCommitsAtTheDateModeAndNumberGiven) {
    // One operation of each status goes in: 0 planned, 1 committed, 2 reconciled. Only the first
    // two may be settled, and the third must come through unchanged although it is selected
    // between them.
    PaymentFilesDouble files;
    const std::uint32_t one = Put("Loyer", -500.0, 0);
    const std::uint32_t two = Put("EDF", -80.0, 1);
    const std::uint32_t done = Put("Fait", -5.0, 2);
    // Only the second operation gets a mode. The dialog must still open on it, which shows that
    // the action looks past an operation without a mode instead of taking the first row's.
    Operation withMode = Get(two);
    withMode.mode = static_cast<std::uint16_t>(carte);
    compte->ChangeOperation(two, withMode);
    const std::vector<std::string> before = Operations(*compte);
    // An amount that matches nothing here. The typed amount counts only when a single operation is
    // settled, so with two of them it must leave no trace.
    dialogs.reglement = -999.0;
    dialogs.fileKind = 2;
    dialogs.notices = true;
    list->SelectPositions({one, done, two});
    list->ProcessCommand(QLRCompteList::kReglerCommand);
    // The dialog gets 2 operations and -500 - 80 = -580; the -5 of the reconciled one is in
    // neither figure.
    EXPECT_EQ(dialogs.given, (std::pair<std::int16_t, double>{2, -580.0})) << "the reconciled one left out";
    EXPECT_EQ(dialogs.givenMode, carte) << "the first mode among them";
    for (std::uint32_t position : {one, two}) {
        const Operation settled = Get(position);
        EXPECT_EQ(settled.status, 1);
        EXPECT_EQ(settled.date, Day(20, 6));
        EXPECT_EQ(settled.datePointe, Day(22, 6));
        EXPECT_EQ(settled.mode, 7);
        EXPECT_EQ(testing_pstring::Bytes(settled.noCheque), "1234567");
    }
    EXPECT_DOUBLE_EQ(Get(one).montant, -500.0) << "two operations keep their amounts";
    EXPECT_EQ(Get(done).status, 2);
    EXPECT_DOUBLE_EQ(list->GetReglementTotal().GetSolde(), -580.0);
    // The payment file and the notices get all 3 selected rows, against the 2 counted for the
    // dialog. The direct debit comes before the notices, and the sequence 2 is the one the dialog
    // answered.
    EXPECT_EQ(files.calls, (std::vector<std::string>{"prelevements 1234567 3 2 22/06", "avis 3"}));
    // Undo titles and labels are in Mac Roman, where \x8E is é and \x88 is à, while the alert
    // texts in these tests are UTF-8. A new expectation has to use the encoding of the side it
    // checks.
    UndoAndCheck(before, "Annuler R\x8Egler");
    EXPECT_EQ(Get(one).status, 0);
}

// A single operation of -100 takes the typed amount. As a balance, -90 replaces -100. As a
// deposit, -40 is settled and a second operation of -100 + 40 = -60 stays planned. A fictive
// operation cannot be split, so the alert comes up and it is settled whole at -100.
TEST_F(OperationActionsTest, SettlingOneOperationByCases) {
    const struct {
        const char* name;
        bool deposit;
        bool fictive;
        double typed;
        std::vector<std::string> after;
        std::vector<std::uint8_t> statuses;
        bool warned;
    } cases[] = {
        {"balance", false, false, -90.0, {"Achat -90.00"}, {1}, false},
        {"deposit", true, false, -40.0, {"Achat (acompte) -40.00", "Achat (solde) -60.00"}, {1, 0}, false},
        {"fictive deposit", true, true, -40.0, {"Achat -100.00"}, {1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Operation operation = testing_account::MakeOperation("Achat", -100.0, 0, Day(3, 6));
        operation.fictive = c.fictive ? 1 : 0;
        const std::uint32_t position = Store(operation);
        dialogs.reglement = c.typed;
        dialogs.deposit = c.deposit;
        if (c.warned)
            prompts.ExpectAlert("Cette commande ne peut s'appliquer \xC3\xA0 ce type d'op\xC3\xA9ration !");
        list->SelectPositions({position});
        list->ProcessCommand(QLRCompteList::kReglerCommand);
        EXPECT_EQ(Operations(*compte), c.after);
        std::vector<std::uint8_t> statuses;
        Operation read;
        std::uint32_t at = 0;
        // Walks the account in its own order, at being the cursor that FirstOperation sets and
        // NextOperation moves on. The statuses thus line up with the strings of c.after.
        for (bool found = compte->FirstOperation(read, at); found; found = compte->NextOperation(read, at))
            statuses.push_back(read.status);
        EXPECT_EQ(statuses, c.statuses);
        UndoAndCheck({"Achat -100.00"}, "Annuler R\x8Egler");
        // The undo has put the original operation back at its position. Removing it leaves the
        // account empty for the next case, whose expected lists hold only its own operations.
        compte->DeleteOperation(position);
    }
}

// No amount is set, so the double cancels. The run count proves the dialog was reached, and the
// undo title with "(off)" that no action was posted.
TEST_F(OperationActionsTest, ACancelledSettlementChangesNothing) {
    const std::uint32_t position = Put("Loyer", -500.0, 0);
    list->SelectPositions({position});
    list->ProcessCommand(QLRCompteList::kReglerCommand);
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(Get(position).status, 0);
    EXPECT_EQ(Undo(), "(off) Annuler");
}

// ---- Apply -----------------------------------------------------------------------------------------

TEST_F(OperationActionsTest, CommonValuesFlagOnlyWhatTheRowsShare) {
    // The two operations share the category and the direction and differ in label and mode. A
    // value gets its flag only when all rows agree; one difference clears it.
    Operation a = testing_account::MakeOperation("Loyer", -500.0);
    a.categorie = static_cast<std::uint16_t>(categorie);
    a.mode = static_cast<std::uint16_t>(cheque);
    Operation b = testing_account::MakeOperation("Charges", -50.0);
    b.categorie = static_cast<std::uint16_t>(categorie);
    b.mode = static_cast<std::uint16_t>(carte);
    const std::vector<std::uint32_t> rows{Store(a), Store(b)};
    ApplyInfos infos;
    list->GetCommonValues(rows, {}, infos);
    EXPECT_EQ(infos.hasCategorie, 1);
    EXPECT_EQ(infos.categorie, categorie);
    EXPECT_EQ(infos.hasMode, 0);
    EXPECT_EQ(infos.hasLibelle, 0);
    EXPECT_EQ(infos.hasDebCred, 1) << "both expenses";
    // 0 stands for an expense and is also what an untouched field could hold, so the flag checked
    // just before is what gives this value a meaning.
    EXPECT_EQ(infos.debCred, 0);
}

// Posts the action directly, without the dialog, on two operations and one split line of a third.
// The parent is not among the operations to change, which lets the test tell the line's values
// from its parent's.
TEST_F(OperationActionsTest, ApplyingToTwoOperationsAndOneSplitLine) {
    const std::uint32_t one = Put("Un", 50.0);
    const std::uint32_t two = Put("Deux", -20.0);
    const std::uint32_t parent = Put("Parent", 30.0);
    SousOperation split = testing_account::MakeSplit("Ligne", 30.0);
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(parent, split, splitPosition);
    const std::vector<std::string> before = Operations(*compte);
    // Only flagged fields are applied, so label and mode stay as they are. Direction 0 makes each
    // amount negative whatever its sign was: 50 becomes -50, while -20 stays -20.
    ApplyInfos chosen;
    chosen.hasCategorie = 1;
    chosen.categorie = categorie;
    chosen.hasDebCred = 1;
    chosen.debCred = 0;
    chosen.hasStatus = 1;
    chosen.status = 0;
    // A split line is named by a pair, its parent's position and its own, because changing it also
    // concerns the operation it belongs to. The plain operations go in the first list by position
    // alone.
    ASSERT_TRUE(list->PostAction(new QLRCompteListApplyRecordAction(*list, chosen, {one, two}, {{parent, splitPosition}})));
    for (std::uint32_t position : {one, two}) {
        EXPECT_EQ(Get(position).categorie, categorie);
        EXPECT_LT(Get(position).montant, 0.0);
        EXPECT_EQ(Get(position).status, 0);
    }
    EXPECT_DOUBLE_EQ(Get(one).montant, -50.0) << "an income made an expense";
    SousOperation applied;
    compte->GetSousOperation(splitPosition, applied);
    EXPECT_EQ(applied.categorie, categorie);
    EXPECT_DOUBLE_EQ(applied.montant, -30.0) << "split lines change direction too";
    EXPECT_EQ(Get(parent).status, 1) << "the status is no field of a split line";
    UndoAndCheck(before, "Annuler Appliquer \x88");
    EXPECT_EQ(Get(one).categorie, 0);
    compte->GetSousOperation(splitPosition, applied);
    EXPECT_DOUBLE_EQ(applied.montant, 30.0);
    EXPECT_EQ(applied.categorie, 0);
}

// Both rows are stored from the same operation, so label and category are shared and must be
// flagged when the dialog opens. The first call is cancelled because apply is still empty; the
// second gets an answer that flags the label only.
TEST_F(OperationActionsTest, TheApplyDialogOpensOnTheSharedValuesAndItsAnswerIsApplied) {
    Operation a = testing_account::MakeOperation("Loyer", -500.0);
    a.categorie = static_cast<std::uint16_t>(categorie);
    const std::uint32_t one = Store(a);
    const std::uint32_t two = Store(a);
    list->SelectPositions({one, two});
    list->ApplyTo();
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(dialogs.shownInfos.hasCategorie, 1);
    EXPECT_EQ(dialogs.shownInfos.hasLibelle, 1);
    EXPECT_EQ(Undo(), "(off) Annuler") << "cancelled";
    ApplyInfos chosen;
    chosen.hasLibelle = 1;
    CopyPString(chosen.libelle, testing_pstring::P("Loyer juin"), 99);
    dialogs.apply = chosen;
    list->ApplyTo();
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer juin -500.00", "Loyer juin -500.00"}));
    EXPECT_EQ(Undo(), "Annuler Appliquer \x88");
}

// ---- Remit -----------------------------------------------------------------------------------------

TEST(RemiseNumber, CountsItsTrailingDigitsUpLikeAnOdometer) {
    // The carry runs leftwards through the trailing digits and the length stays the same: in R19
    // the 9 turns to 0 and the 1 to 2. With 99 no digit is left to take the carry, so it is lost
    // and 00 comes out. Without a digit at the end, as in 12B or an empty number, nothing changes.
    const std::pair<const char*, const char*> cases[] = {
        {"0009", "0010"}, {"99", "00"}, {"A-12", "A-13"}, {"R19", "R20"}, {"12B", "12B"}, {"", ""}, {"AB", "AB"},
    };
    for (const auto& [stored, proposed] : cases) {
        Str255 no;
        CopyPString(no, testing_pstring::P(stored), 7);
        IncrementRemiseNumber(no);
        EXPECT_EQ(testing_pstring::Bytes(no), proposed) << stored;
    }
}

// Remits a planned cheque that has a number and a committed one without. With both copies on,
// Dupont's number goes in front of the label, Martin has none to put there, and the remittance
// number is written as Martin's cheque number.
TEST_F(OperationActionsTest, RemittingCommitsTheChequesAndNumbersThem) {
    RemiseInfos infos;
    CopyPString(infos.no, testing_pstring::P("0009"), 7);
    compte->SetRemiseInfos(infos);
    Operation cheque = testing_account::MakeOperation("Dupont", 120.0, 0);
    CopyPString(cheque.noCheque, testing_pstring::P("7654321"), 7);
    const std::uint32_t one = Store(cheque);
    const std::uint32_t two = Put("Martin", 30.0, 1);
    const std::vector<std::string> before = Operations(*compte);
    list->SelectPositions({one, two});
    list->ProcessCommand(QLRCompteList::kRemiserCommand);
    // The account holds the last number used, 0009, and the dialog is offered the next one. The
    // stored number moves on only with the action, and the undo has to bring it back along with
    // the operations.
    EXPECT_EQ(dialogs.proposedNo, "0010");
    EXPECT_EQ(dialogs.proposedLabel, "Remise du 15/06/24");
    EXPECT_DOUBLE_EQ(dialogs.given.second, 150.0);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"[7654321] Dupont 120.00", "Martin 30.00"}));
    EXPECT_EQ(Get(one).status, 1) << "planned, now committed";
    EXPECT_EQ(Get(one).datePointe, Day(15, 6)) << "today, having none";
    EXPECT_EQ(testing_pstring::Bytes(Get(two).noCheque), "0010");
    RemiseInfos stored;
    compte->GetRemiseInfos(stored);
    EXPECT_EQ(testing_pstring::Bytes(stored.no), "0010");
    UndoAndCheck(before, "Annuler Remiser");
    compte->GetRemiseInfos(stored);
    EXPECT_EQ(testing_pstring::Bytes(stored.no), "0009");
    EXPECT_EQ(Get(one).status, 0);
}

// Two checks come before the dialog. A reconciled operation ends the command with an alert; an
// expense only raises a question, answered here with button 2, which declines. The run count of 0
// shows that neither attempt got as far as the dialog.
TEST_F(OperationActionsTest, RemittingStopsBeforeTheDialogOnReconciledOrRefusedExpenses) {
    const std::uint32_t income = Put("Dupont", 120.0, 1);
    const std::uint32_t reconciled = Put("Pointé", 10.0, 2);
    const std::uint32_t expense = Put("Achat", -10.0, 1);
    // The literal is broken after \xA9 because a hexadecimal escape takes in every hex digit that
    // follows, and the e of the next syllable is one. Joined up, the escape would no longer be the
    // single byte meant. The same goes for the other split literals here.
    prompts.ExpectAlert("Certaines op\xC3\xA9rations sont point\xC3\xA9" "es et ne peuvent donc \xC3\xAAtre remis\xC3\xA9" "es\xC2\xA0!");
    list->SelectPositions({income, reconciled});
    list->ProcessCommand(QLRCompteList::kRemiserCommand);
    prompts.ExpectAlert("Certaines op\xC3\xA9rations sont des d\xC3\xA9penses. Voulez-vous continuer\xC2\xA0?", 2);
    list->SelectPositions({income, expense});
    list->ProcessCommand(QLRCompteList::kRemiserCommand);
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(Undo(), "(off) Annuler");
}

TEST_F(OperationActionsTest, TheRemittanceDocumentIsFilledWithTheChequesAsTheyWereAndOpened) {
    RemiseInfos infos;
    CopyPString(infos.no, testing_pstring::P("R-41"), 7);
    compte->SetRemiseInfos(infos);
    Operation dupont = testing_account::MakeOperation("Dupont", 120.0, 0);
    CopyPString(dupont.noCheque, testing_pstring::P("7654321"), 7);
    const std::uint32_t one = Store(dupont);
    const std::uint32_t two = Put("Martin", 30.5, 1);
    const std::vector<std::string> before = Operations(*compte);
    DocumentFillerDouble filler;
    // The order of the names is the test. The first N selects cheque 1 and the fields after it
    // speak of that cheque; the second N moves to Martin. The third and fourth find no more
    // cheques, so N and LIBELLE are known but empty. Case does not matter, and only a name nobody
    // knows gives a question mark.
    filler.fields = {"date",     "NoRemise", "T",       "TOTAL",   "N",       "NOCHEQUE", "Libell\x8E",
                     "MONTANT",  "N",        "LIBELLE", "N",       "N",       "LIBELLE",  "BANQUE",
                     "INCONNU"};
    DesktopOpenerDouble desktop;
    // With this flag the action asks for a template and an output before it changes anything,
    // which is why the cheques appear in the document with their old labels.
    dialogs.remiseEdit = 1;
    dialogs.document = {Path("Remise.txt"), Path("Sortie.txt")};
    list->SelectPositions({one, two});
    list->ProcessCommand(QLRCompteList::kRemiserCommand);

    EXPECT_EQ(dialogs.documentTitle, "Remise du 15/06/24") << "the save panel's message and name";
    EXPECT_EQ(filler.files, Path("Remise.txt") + " -> " + Path("Sortie.txt"));
    // The total is 120 + 30.5, written with a decimal comma and two places as 150,50. The number
    // is the R-41 of the account counted up to R-42.
    EXPECT_EQ(filler.filled,
              (std::vector<std::string>{"date=15/06/24", "NoRemise=R-42", "T=2", "TOTAL=150,50", "N=1",
                                        "NOCHEQUE=7654321", "Libell\x8E=Dupont", "MONTANT=120,00", "N=2",
                                        "LIBELLE=Martin", "N=", "N=", "LIBELLE=", "BANQUE=", "INCONNU?"}))
        << "the labels before the cheque numbers went in front of them";
    EXPECT_EQ(desktop.opened, std::vector<std::string>{Path("Sortie.txt")});
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"[7654321] Dupont 120.00", "Martin 30.50"}));
    RemiseInfos stored;
    compte->GetRemiseInfos(stored);
    EXPECT_EQ(testing_pstring::Bytes(stored.no), "R-42");
    EXPECT_EQ(stored.edit, 1);
    UndoAndCheck(before, "Annuler Remiser");
}

// The cheque is already committed and both copies are off, so the remittance has nothing to change
// in the account. The document still carries the next number, 0010, but the account keeps 0009 and
// there is nothing to undo. If the document is refused, nothing is filled or opened either.
TEST_F(OperationActionsTest, TheRemittanceDocumentAloneOrRefused) {
    const struct {
        const char* name;
        bool documentChosen;
        bool made;
    } cases[] = {
        {"committed cheques without copies: the document only", true, true},
        {"the template or the output refused: nothing at all", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemiseInfos infos;
        CopyPString(infos.no, testing_pstring::P("0009"), 7);
        compte->SetRemiseInfos(infos);
        const std::uint32_t cheque = Put("Dupont", 120.0, 1);
        const std::vector<std::string> before = Operations(*compte);
        // Created inside the loop so that each case starts with empty records; the double of the
        // case before has unregistered itself by then.
        DocumentFillerDouble filler;
        filler.fields = {"NOREMISE"};
        DesktopOpenerDouble desktop;
        dialogs.remiseEdit = 1;
        dialogs.remiseCopyNo = 0;
        dialogs.remiseCopyPiece = 0;
        // The dialogs live as long as the whole test, so an earlier case's files have to be
        // cleared before this case decides whether to give any.
        dialogs.document.reset();
        if (c.documentChosen)
            dialogs.document = {Path("Remise.txt"), Path("Sortie.txt")};
        list->SelectPositions({cheque});
        list->ProcessCommand(QLRCompteList::kRemiserCommand);
        EXPECT_EQ(filler.filled, c.made ? std::vector<std::string>{"NOREMISE=0010"} : std::vector<std::string>{});
        EXPECT_EQ(desktop.opened.size(), c.made ? 1u : 0u);
        EXPECT_EQ(Operations(*compte), before);
        RemiseInfos stored;
        compte->GetRemiseInfos(stored);
        EXPECT_EQ(testing_pstring::Bytes(stored.no), "0009") << "nothing changed: the number stays";
        EXPECT_EQ(Undo(), "(off) Annuler");
        // Takes the cheque out again, since the next case stores its own and the comparison is
        // with the whole account.
        compte->DeleteOperation(cheque);
    }
}

TEST_F(OperationActionsTest, TheRemittanceTemplateIsTheGroupsAndTheOutputIsAskedUnderTheLabel) {
    // A group with a file of its own: its templates are in its folder.
    testing_group::TestGroup filed(&app, Spec("Famille.grp"));
    // An account in a group that has a file, because the folder of templates is found through the
    // group. The fixture's own account is not used here.
    QLR3Compte courant(&app, &filed, Spec("Remises.cpt"), false);
    courant.Open(true, false, false);
    CPFileSpec folder;
    ASSERT_TRUE(filed.GetModelesKindFolder(8, folder));
    const std::string modele = FileSpecToPath(folder) + "/Bordereau.txt";
    // \xC7 and \xC8 are the Mac Roman guillemets « and » that enclose a field name in a template.
    // The text is never filled here; the file only has to exist so that it can be found.
    testing_files::WriteFileText(modele, "\xC7NOREMISE\xC8");
    const std::string output = Path("Remise.txt");
    // An output of the same name is there beforehand, so that its disappearance can be checked
    // once the save panel has been answered.
    testing_files::WriteFileText(output, "ancienne");
    // The real dialogs are called directly. The fixture's double stays the registered one, but it
    // plays no part in this test.
    QLRCompteListDialogs real;
    CPFileSpec chosen;
    CPFileSpec made;
    prompts.ExpectSaveFile(output);
    ASSERT_TRUE(real.ChooseRemiseDocument(courant, testing_pstring::P("Remise du 15/06/24"), chosen, made))
        << "the only template, without a question";
    EXPECT_EQ(FileSpecToPath(chosen), modele);
    EXPECT_EQ(FileSpecToPath(made), output);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().message, "Remise du 15/06/24");
    EXPECT_EQ(prompts.Shown().back().text, "Remise du 15/06/24");
    EXPECT_FALSE(std::filesystem::exists(output)) << "the replaced file goes before it is written";

    // An empty answer stands for a cancelled save panel, and that must make the whole choice a
    // refusal even though a template was found.
    prompts.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(real.ChooseRemiseDocument(courant, testing_pstring::P("Remise du 15/06/24"), chosen, made));
    courant.Close();
}

// ---- Group into split lines --------------------------------------------------------------------

TEST_F(OperationActionsTest, GroupingMakesOneOperationOfTheirSplitLines) {
    // Two expenses with the same mode are replaced by one operation whose amount is their sum, -40
    // - 10 = -50, with both kept as split lines, shown as [2]. The undo must bring back two
    // separate operations.
    Operation a = testing_account::MakeOperation("Essence", -40.0, 1, Day(2, 6));
    a.mode = static_cast<std::uint16_t>(carte);
    Operation b = testing_account::MakeOperation("Péage", -10.0, 1, Day(3, 6));
    b.mode = static_cast<std::uint16_t>(carte);
    const std::uint32_t one = Store(a);
    const std::uint32_t two = Store(b);
    const std::vector<std::string> before = Operations(*compte);
    list->SelectPositions({one, two});
    list->ProcessCommand(QLRCompteList::kGrouperSousOpsCommand);
    EXPECT_EQ(dialogs.proposedLabel, "Groupement d'op\x8Erations");
    EXPECT_EQ(dialogs.givenMode, carte) << "the mode they share";
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Groupement d'op\x8Erations -50.00 [2]"});
    UndoAndCheck(before, "Annuler Grouper en sous-op\x8Erations");
}

// First a committed operation with a reconciled one: the alert ends the command before the dialog.
// Then two committed ones, of which only the second has a mode; having no mode counts as a
// difference, so 0 is proposed.
TEST_F(OperationActionsTest, GroupingRefusesReconciledWithUnreconciledAndProposesNoModeWhenTheyDiffer) {
    const std::uint32_t one = Put("Un", -5.0, 1);
    const std::uint32_t two = Put("Deux", -5.0, 2);
    prompts.ExpectAlert("Impossible de grouper des op\xC3\xA9rations point\xC3\xA9" "es avec d'autres non point\xC3\xA9" "es\xC2\xA0!");
    list->SelectPositions({one, two});
    list->ProcessCommand(QLRCompteList::kGrouperSousOpsCommand);
    EXPECT_EQ(dialogs.runs, 0);
    Operation c = testing_account::MakeOperation("Trois", -5.0);
    c.mode = static_cast<std::uint16_t>(cheque);
    dialogs.grouperOk = false;
    // Stores the third operation while building the selection, so the account holds three by the
    // time the command runs. All three must still be there after the refusal.
    list->SelectPositions({one, Store(c)});
    list->ProcessCommand(QLRCompteList::kGrouperSousOpsCommand);
    EXPECT_EQ(dialogs.givenMode, 0);
    EXPECT_EQ(Operations(*compte).size(), 3u) << "cancelled";
}

// ---- Instalments and the deposit split ---------------------------------------------------------

TEST_F(OperationActionsTest, InstalmentsSumToTheAmount) {
    // 100 split in three gives 33.33 each, and the last instalment takes the missing cent: 33.33 +
    // 33.33 + 33.34 = 100. The first keeps the operation's own date of 1 June; the others follow
    // from the 1 July answered in the dialog, one month apart.
    const std::uint32_t position = Put("Meuble", -100.0, 0, Day(1, 6));
    const std::vector<std::string> before = Operations(*compte);
    list->SelectPositions({position});
    list->Echelonner();
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Meuble -33.33", "Meuble -33.33", "Meuble -33.34"}));
    std::vector<CPDate> dates;
    Operation read;
    std::uint32_t at = 0;
    for (bool found = compte->FirstOperation(read, at); found; found = compte->NextOperation(read, at))
        dates.push_back(read.date);
    EXPECT_EQ(dates, (std::vector<CPDate>{Day(1, 6), Day(1, 7), Day(1, 8)}));
    UndoAndCheck(before, "Annuler Paiement \x8E" "chelonn\x8E");

    // The dialog still accepts, only with a count of 0, so this checks the action's own guard and
    // not a cancellation.
    dialogs.instalments = 0;
    list->SelectPositions({position});
    list->Echelonner();
    EXPECT_EQ(Operations(*compte), before) << "no instalments: nothing";
}

// The deposit is typed without a sign and takes that of the operation: 40 on -100 gives -40 and a
// balance of -100 + 40 = -60. A deposit of 100 would leave a balance of 0, so the command does
// nothing.
TEST_F(OperationActionsTest, SplittingIntoDepositAndBalance) {
    const std::uint32_t position = Put("Travaux", -100.0, 0);
    const std::vector<std::string> before = Operations(*compte);
    list->SelectPositions({position});
    prompts.ExpectText("Montant de l'acompte ?", "40");
    list->ProcessCommand(QLRCompteList::kAcompteCommand);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Travaux (acompte) -40.00", "Travaux (solde) -60.00"}));
    UndoAndCheck(before, "Annuler S\x8Eparer en acompte et solde");
    prompts.ExpectText("Montant de l'acompte ?", "100");
    list->ProcessCommand(QLRCompteList::kAcompteCommand);
    EXPECT_EQ(Operations(*compte), before) << "a deposit as large as the amount";
}

// ---- Hide, show and find --------------------------------------------------------------------------

TEST_F(OperationActionsTest, HiddenRowsComeBackWithUndo) {
    const std::uint32_t one = Put("Un", -1.0, 1, Day(1, 6));
    const std::uint32_t two = Put("Deux", -2.0, 1, Day(2, 6));
    const std::uint32_t three = Put("Trois", -3.0, 1, Day(3, 6));
    list->Rebuild();
    // The rows before anything is hidden, which each undo must bring back exactly. That also gives
    // the second case a full list to start from.
    const std::string all = testing_modules::Rows(*list);
    const struct {
        std::int32_t command;
        std::string left;
        const char* undo;
    } cases[] = {
        {QLRCompteList::kHideSelectionCommand, "#|Un|Trois", "Annuler Masquer la s\x8Election"},
        {QLRCompteList::kHideRestCommand, "#|Deux", "Annuler Masquer le reste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.undo);
        list->SelectPositions({two});
        list->ProcessCommand(c.command);
        EXPECT_EQ(testing_modules::Rows(*list), c.left);
        // Hiding acts on the list's view only. Counting the operations of the account makes sure
        // that the command does not delete what it hides.
        EXPECT_EQ(Operations(*compte).size(), 3u) << "the account keeps them";
        EXPECT_EQ(Undo(), c.undo);
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_EQ(testing_modules::Rows(*list), all);
    }
    (void)one;
    (void)three;
}

// The search starts after the selected row, so it passes over "Loyer mai", although that matches,
// and stops at "Loyer juin". Upper and lower case are treated alike, the text typed being "loyer".
TEST_F(OperationActionsTest, FindingALabelAfterTheSelection) {
    const std::uint32_t first = Put("Loyer mai", -500.0, 1, Day(1, 5));
    Put("EDF", -50.0, 1, Day(2, 6));
    Put("Loyer juin", -500.0, 1, Day(3, 6));
    list->Rebuild();
    list->SelectPositions({first});
    prompts.ExpectText(std::nullopt, "loyer");
    EXPECT_TRUE(list->FindLabel(false));
    Operation found;
    ASSERT_EQ(list->GetSelectedOperations().size(), 1u);
    compte->GetOperation(list->GetSelectedOperations().front(), found);
    EXPECT_EQ(testing_pstring::Bytes(found.libelle), "Loyer juin");
    bool enabled = false;
    bool marked = false;
    list->ValidateCommand(QLRCompteList::kFindNextCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    // With true the last text is used again without a prompt. The search does not wrap round to
    // the start, or it would find "Loyer mai" once more.
    EXPECT_FALSE(list->FindLabel(true)) << "nothing follows: a beep";
}

TEST_F(OperationActionsTest, ShowingKeepsTheRowsTheMaskSelectsAndShowAllBringsThemBack) {
    Put("Loyer", -500.0, 1, Day(1, 6));
    Put("EDF", -50.0, 1, Day(2, 6));
    list->Rebuild();
    // The label is the only criterion the double sets, so the mask keeps Loyer and leaves EDF out.
    // Show all then has to bring back the hidden row without a dialog.
    dialogs.maskLabel = "Loyer";
    list->ProcessCommand(QLRCompteList::kShowCommand);
    EXPECT_EQ(testing_modules::Rows(*list), "#|Loyer");
    list->ProcessCommand(QLRCompteList::kShowAllCommand);
    EXPECT_EQ(testing_modules::Rows(*list), "#|Loyer|EDF");
}

// ---- Import -------------------------------------------------------------------------------------

class StatementImportDouble final : public QLRStatementImportServices {
public:
    StatementImportDouble() { SetStatementImportServices(this); }
    ~StatementImportDouble() override { SetStatementImportServices(nullptr); }
    // Only records the call and posts no action, so anything found in the account or the undo menu
    // afterwards would come from the list itself.
    void ImportStatementFile(QLRCompteModuleLink& list, const CPFileSpec& file, std::int16_t flag) override {
        calls.push_back({&list, FileSpecToPath(file), flag});
    }
    struct Call {
        QLRCompteModuleLink* list;
        std::string path;
        std::int16_t flag;
    };
    std::vector<Call> calls;
};

TEST_F(OperationActionsTest, ImportingAFileHandsItAndItsFlagToTheImportService) {
    StatementImportDouble imports;
    const CPFileSpec file = Spec("Releve.qif");
    list->ImportFile(file, 1);
    ASSERT_EQ(imports.calls.size(), 1u);
    // The service receives the list through its base class, so the cast makes both sides of the
    // comparison the same pointer type.
    EXPECT_EQ(imports.calls[0].list, static_cast<QLRCompteModuleLink*>(list));
    EXPECT_EQ(imports.calls[0].path, FileSpecToPath(file));
    EXPECT_EQ(imports.calls[0].flag, 1);
    EXPECT_EQ(Undo(), "(off) Annuler") << "the service posts the action, not the list";
}

// Categories are numbered separately in each account, so an imported number would mean nothing
// here. Each one is matched by name: Voyage does not exist yet and is created, while Logement
// exists and its own number is used.
TEST_F(OperationActionsTest, AnotherAccountsOperationsAreImportedWithTheirListsByName) {
    {
        // The other account is built in a block of its own and closed at the end, so that its
        // contents are in the file and the file is free when the import opens it.
        auto other = New("Vacances.cpt");
        Categorie voyage;
        const std::int16_t id = Add(other->GetCategoriesSet(), "Voyage", voyage);
        Categorie logement;
        const std::int16_t same = Add(other->GetCategoriesSet(), "Logement", logement);
        Operation train = testing_account::MakeOperation("Train", -120.0);
        train.categorie = static_cast<std::uint16_t>(id);
        std::uint32_t at = 0;
        other->AddOperation(train, at, false);
        SousOperation line = testing_account::MakeSplit("Gite", -40.0);
        line.categorie = static_cast<std::uint16_t>(same);
        Operation gite = testing_account::MakeOperation("Location", -40.0);
        other->AddOperation(gite, at, false);
        other->AddSousOperation(at, line, at);
        other->Close();
    }
    const std::uint32_t mine = Put("Loyer", -500.0);
    const std::vector<std::string> before = Operations(*compte);
    list->ImportRecord(Spec("Vacances.cpt"));
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Train -120.00", "Location -40.00 [1]"}));
    Operation train;
    // Starts the walk at the operation that was there before, so NextOperation gives the imported
    // ones in the order they had in the other account: first Train, then Location.
    std::uint32_t at = mine;
    ASSERT_TRUE(compte->NextOperation(train, at));
    Str255 name;
    // Compares the name and not the number, because the number given to a newly created category
    // is up to this account.
    compte->GetCategoriesSet()->GetName(static_cast<std::int16_t>(train.categorie), name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Voyage") << "made from the other file's record";
    Operation location;
    ASSERT_TRUE(compte->NextOperation(location, at));
    SousOperation split;
    std::uint32_t splitAt = 0;
    ASSERT_TRUE(compte->FirstSousOperation(location, split, splitAt));
    EXPECT_EQ(split.categorie, categorie) << "the account's own record of that name";
    UndoAndCheck(before, "Annuler Importer");
}

// A few words of plain text stand for a file of another kind. The import has to say so with an
// alert, whose wording is left open here, and post nothing.
TEST_F(OperationActionsTest, AFileThatIsNoAccountIsToldAndChangesNothing) {
    const std::string path = FileSpecToPath(Spec("Courant.cpt")) + ".txt";
    {
        std::FILE* junk = std::fopen(path.c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("pas un compte", junk);
        // The file is closed before the import so that its text is written out and no longer held
        // open.
        std::fclose(junk);
    }
    prompts.ExpectAlert(std::nullopt);
    list->ImportRecord(testing_files::Spec(path));
    EXPECT_TRUE(Operations(*compte).empty());
    EXPECT_EQ(Undo(), "(off) Annuler");
}

// ---- Commands ------------------------------------------------------------------------------------

TEST_F(OperationActionsTest, TheCommandsFollowTheSelection) {
    const std::uint32_t split = Put("Parent", -30.0);
    SousOperation line = testing_account::MakeSplit("Ligne", -30.0);
    std::uint32_t at = 0;
    compte->AddSousOperation(split, line, at);
    const std::uint32_t plain = Put("Simple", -10.0);
    list->Rebuild();
    // Two results are kept apart: the return value says that the list knows the command, which is
    // expected for each one asked, and on says whether it can be used now.
    auto enabled = [&](std::int32_t command) {
        bool on = false;
        bool marked = false;
        EXPECT_TRUE(list->ValidateCommand(command, on, marked)) << command;
        return on;
    };
    list->SelectPositions({});
    for (std::int32_t command : {QLRCompteList::kReglerCommand, QLRCompteList::kVirementCommand,
                                 QLRCompteList::kRemiserCommand, QLRCompteList::kGrouperSousOpsCommand,
                                 QLRCompteList::kHideSelectionCommand, QLRCompteList::kAcompteCommand,
                                 QLRCompteList::kFindNextCommand})
        EXPECT_FALSE(enabled(command)) << command << " without a selection";
    list->SelectPositions({plain});
    for (std::int32_t command : {QLRCompteList::kReglerCommand, QLRCompteList::kVirementCommand,
                                 QLRCompteList::kRemiserCommand, QLRCompteList::kGrouperSousOpsCommand,
                                 QLRCompteList::kHideSelectionCommand, QLRCompteList::kAcompteCommand,
                                 QLRCompteList::kHideRestCommand, QLRCompteList::kFindCommand})
        EXPECT_TRUE(enabled(command)) << command;
    // An operation that already has split lines cannot be cut into deposit and balance, whereas
    // the plain one just before could.
    list->SelectPositions({split});
    EXPECT_FALSE(enabled(QLRCompteList::kAcompteCommand)) << "an operation with split lines";
    for (std::int32_t command : {3002, 3004, 3005, 3018, 3019, 3020, 3120, 3127, 1028})
        EXPECT_FALSE(enabled(command)) << command << " not built yet";
    EXPECT_TRUE(enabled(1029)) << "the accounting export";
}

TEST_F(OperationActionsTest, PullDownItemsOfSearchAttachmentsAndActions) {
    Put("Loyer", -500.0, 1, Day(1, 6));
    const std::uint32_t edf = Put("EDF", -50.0, 1, Day(2, 6));
    list->Rebuild();
    dialogs.maskLabel = "Loyer";
    // Item 2 of the search menu asks for a mask and item 1 shows all rows again. The same filter
    // is reached here by the menu as by the show commands elsewhere.
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kSearchPullDown, 2));
    EXPECT_EQ(testing_modules::Rows(*list), "#|Loyer");
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kSearchPullDown, 1));
    EXPECT_EQ(testing_modules::Rows(*list), "#|Loyer|EDF");

    list->SelectPositions({edf});
    EXPECT_FALSE(list->ChoosePullDownItem(QLRCompteList::kEnclosurePullDown, 4)) << "nothing attached";
    // Puts the attachment in the folder of the account file, by cutting that path at its last
    // slash. The empty file is created on the next line because the chosen path must exist to be
    // attached.
    const std::string path = FileSpecToPath(Spec("Courant.cpt")).substr(0, FileSpecToPath(Spec("Courant.cpt")).rfind('/')) + "/facture.pdf";
    { std::FILE* f = std::fopen(path.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    prompts.ExpectOpenFile(path);
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kEnclosurePullDown, 1));
    EXPECT_TRUE(compte->HasOperationFile(edf));
    // Item 4 removes the attachment. It was refused above while there was none, so the return
    // value tells whether there was something to do.
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kEnclosurePullDown, 4));
    EXPECT_FALSE(compte->HasOperationFile(edf));

    // Button 2 answers the question about planned dates. The item still counts as handled, since
    // true means the command was run and not that it changed anything.
    prompts.ExpectAlert(std::nullopt, 2);
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kActionsPullDown, 2)) << "the planned dates' question";
}

TEST_F(OperationActionsTest, TheNoteIsRemovedAndTheDetailAskedFromThePullDowns) {
    const std::uint32_t loyer = Put("Loyer", -500.0);
    const std::uint32_t eau = Put("Eau", -30.0);
    // Attaches a note to the first operation only. The two selections that follow show that the
    // item depends on the selected row, not on the account having a note somewhere.
    compte->SetNote(FourCC("repo"), loyer, 0, CPText::FromPString(testing_pstring::P("A payer").GetPtr()),
                    QLRSmallNoteInfos());
    list->Rebuild();
    list->SelectPositions({eau});
    EXPECT_FALSE(list->ChoosePullDownItem(QLRCompteList::kNotesPullDown, 2)) << "no note to remove";
    list->SelectPositions({loyer});
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kNotesPullDown, 2));
    EXPECT_FALSE(compte->HasOperationNote(loyer));
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Eau -30.00"}));

    MaskEditorDouble editor;
    // Item 3 opens the editor for a new search kept by the account. The double refuses it, so no
    // search is added and item 4 right after has nothing to choose.
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kSearchPullDown, 3));
    EXPECT_EQ(editor.asked, std::vector<std::string>{"D\x8Etail"}) << "the account's new search";
    EXPECT_FALSE(list->ChoosePullDownItem(QLRCompteList::kSearchPullDown, 4));
}

TEST_F(OperationActionsTest, APredefinedOperationStartsTheFirstNewEntry) {
    OpPredefinie predefined;
    CopyPString(predefined.libelle, testing_pstring::P("Assurance"), 255);
    // With both questions switched off, the entry is filled from the predefined date and amount
    // without asking. The amount is kept as text: "25" becomes -25.00 in the stored operation.
    predefined.askForMontant = 0;
    predefined.askForDate = 0;
    predefined.date = Day(10, 6);
    CopyPString(predefined.montant, testing_pstring::P("25"), 255);
    // Adds another predefined operation first, so that the choice can go wrong. Predefined ones
    // start at item 2: Autre is item 2, Assurance item 3, and item 4 is past the end.
    Add(compte->GetOpPredsSet(), "Autre", OpPredefinie());
    Add(compte->GetOpPredsSet(), "Assurance", predefined);
    std::string first;
    std::string second;
    // The answers are lined up before the menu item is chosen, because the dialog runs inside that
    // call. The first entry is read and accepted, the next one read and left with Escape. first
    // and second are filled only while it runs, so they must outlive the call.
    prompts.ExpectDialog(kOperationDialog);
    Read(kOpLabel, first);
    prompts.Click(kOk);
    Read(kOpLabel, second);
    prompts.PressEscape();
    EXPECT_TRUE(list->ChoosePullDownItem(QLRCompteList::kNewOperationsPullDown, 3)) << "the second predefined";
    EXPECT_EQ(first, "Assurance");
    EXPECT_EQ(second, "") << "the next entry starts empty";
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Assurance -25.00"});
    // Escape ends the series without dropping what was accepted before it, so the one stored
    // operation can be undone.
    EXPECT_EQ(Undo(), "Annuler Nouvelles op\x8Erations");
    EXPECT_FALSE(list->ChoosePullDownItem(QLRCompteList::kNewOperationsPullDown, 4)) << "past the predefined ones";
    list->SelectPositions({});
    EXPECT_FALSE(list->ChoosePullDownItem(QLRCompteList::kNewSousOperationsPullDown, 1)) << "no operation selected";
}

// ---- Transfer --------------------------------------------------------------------------------------

class VirementActionTest : public testing_transfers::TransfersTest {
protected:
    // The base class has to come first, as it provides the account in euros on which the list is
    // built. The dialogs then choose the other account of the fixture as destination.
    void SetUp() override {
        TransfersTest::SetUp();
        list = new QLRCompteList(*euros);
        list->Attach(nullptr);
        list->Rebuild();
        dialogs.targetID = targetID;
    }
    void TearDown() override {
        // The modifier source may still hold a lambda that refers to variables of a finished test,
        // so it is removed before anything else is taken down.
        platform::SetKeyModifierSource(nullptr);
        TransfersTest::TearDown();
    }
    QLRCompteList* list = nullptr;
    ListDialogsDouble dialogs;
    testing_modules::MenuTitles menu;
};

TEST_F(VirementActionTest, TransfersByOptions) {
    // With the option key the operation leaves the source and arrives with its sign, -80, and no
    // link. Without it the source keeps its -80 and the destination gets the opposite, +80, each
    // knowing the other.
    const struct {
        const char* name;
        bool option;
        std::size_t left;
        double mirrorSign;
        bool linked;
    } cases[] = {
        {"option: moved as they are", true, 0, -1.0, false},
        {"linked transfers", false, 1, 1.0, true},
    };
    QLR3Compte& destination = OpenDollars();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key state is read when the command runs. The lambda refers to the case of the
        // current round and is replaced at the start of the next, so the reference stays good
        // while it is used.
        platform::SetKeyModifierSource([&] { return c.option ? platform::key_modifier::kOption : std::uint16_t{0}; });
        Operation operation = testing_account::MakeOperation("Loyer", -80.0);
        operation.categorie = Categorie(*euros, "Habitation");
        std::uint32_t position = 0;
        euros->AddOperation(operation, position, false);
        list->SelectPositions({position});
        list->ProcessCommand(QLRCompteList::kVirementCommand);
        EXPECT_EQ(dialogs.shownKeepAmount, c.option);
        // The link is proposed in both cases. It is the double that drops it when the amount is
        // kept, and this reads the value from before that answer.
        EXPECT_TRUE(dialogs.shownKeepLink);
        EXPECT_EQ(euros->CountOperations(), c.left);
        ASSERT_EQ(destination.CountOperations(), 1u);
        Operation moved;
        std::uint32_t at = 0;
        ASSERT_TRUE(destination.FirstOperation(moved, at));
        EXPECT_EQ(moved.montant > 0.0 ? 1.0 : -1.0, c.mirrorSign);
        EXPECT_EQ(CategorieName(destination, moved.categorie), "Habitation") << "found by its name";
        if (c.linked) {
            // Falls back to a blank operation if the source is empty, so that the checks on the
            // link fail with a message instead of reading an operation that is not there.
            const Operation source = Operations(*euros).empty() ? Operation() : [&] {
                Operation first;
                std::uint32_t p = 0;
                euros->FirstOperation(first, p);
                return first;
            }();
            EXPECT_EQ(source.virementId, targetID);
            EXPECT_NE(source.virementKey, 0u);
            // The two halves are tied by a key: the mirror's target key must be the key of the
            // operation in the source. Not being 0 matters too, or two unlinked operations would
            // pass as a pair.
            EXPECT_EQ(moved.virementTargetKey, source.virementKey);
        } else {
            EXPECT_EQ(moved.virementId, 0);
        }
        EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Virement");
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_EQ(destination.CountOperations(), 0u) << "undone in the destination too";
        ASSERT_EQ(Operations(*euros), std::vector<std::string>{"Loyer -80.00"});
        Operation back;
        std::uint32_t p = 0;
        euros->FirstOperation(back, p);
        EXPECT_EQ(back.virementId, 0);
        // The same command undoes and redoes in turn. This redo and the undo after it show that
        // the action can go back and forth across both accounts, and the last one leaves the
        // destination empty for the next case.
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_EQ(destination.CountOperations(), 1u) << "redone";
        list->ProcessCommand(undo_command::kCommand);
        Operation left;
        // Deletes the first operation again and again until there is none. FirstOperation sets q
        // anew each time, so the loop needs no step of its own.
        for (std::uint32_t q = 0; euros->FirstOperation(left, q);)
            euros->DeleteOperation(q);
    }
}

TEST_F(VirementActionTest, ADestinationClosedBeforeTheUndoKeepsBothAccountsAsTheyAre) {
    OpenDollars();
    std::uint32_t position = 0;
    Operation operation = testing_account::MakeOperation("Loyer", -80.0);
    euros->AddOperation(operation, position, false);
    list->SelectPositions({position});
    list->ProcessCommand(QLRCompteList::kVirementCommand);
    ASSERT_EQ(dollars->CountOperations(), 1u);
    // Closes the destination while the transfer can still be undone. The title just below is still
    // offered, because the list finds out only when the undo is tried.
    dollars.reset();
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Virement");
    list->ProcessCommand(undo_command::kCommand);
    Operation kept;
    euros->GetOperation(position, kept);
    EXPECT_EQ(kept.virementId, targetID) << "the transfer stays in the source";
    // The failed undo also takes the action off the menu, so it can be neither tried again nor
    // redone against an account it no longer matches.
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "(off) Annuler");
    // Opening the account again reads it from its file, which shows that the mirror had been saved
    // and that undoing without the account did not touch it.
    QLR3Compte& reopened = OpenDollars();
    EXPECT_EQ(reopened.CountOperations(), 1u) << "and its mirror in the destination";
}

}  // namespace
