// The operation dialog's runs: OK's state, the accounts whose new operations start reconciled,
// locked amounts, VAT typed without tax, foreign amounts, navigation, predefined operations with
// split lines, variables in labels, formula faults and the layout kept between runs.

#include "tests/app/account/editing/OperationDialogTesting.h"

#include "documents/account/QLRCompteMessages.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/SecurityRecords.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/time/Timer.h"
#include "tests/testing/ViewTesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// These are the dialog's item numbers, the same ones the scripted steps, GetPlatformItem and
// GetDialogItemAtIndex take. Two values have a pair of items each: one to type in (16 for the
// amount, 24 for the VAT) and one that displays it locked (17 and 25). A test tells whether a
// value is locked by which item of the pair is shown. Most tests queue their steps on `prompts`
// first, then call Run, which plays them in that order while the dialog is up.
constexpr int kOk = 1;
constexpr int kPrevious = 4;
constexpr int kNext = 5;
constexpr int kOpLabel = 9;
constexpr int kOpAmount = 16;
constexpr int kAmountShown = 17;
constexpr int kFictive = 18;
constexpr int kTVATitle = 20;
constexpr int kTVA = 21;
constexpr int kTVAAmount = 24;
constexpr int kTVAShown = 25;
constexpr int kSaisieHT = 26;
constexpr int kModeTitle = 27;
constexpr int kOpStatus = 35;
constexpr int kOpDatePointe = 55;

// The run of a new operation, the dialog staying for the next one; true when it was confirmed.
bool RunNew(QLRCompteOperationDialog& dialog, Operation& operation) {
    // The flags and the split ID are locals dropped on return, so a caller gets back the
    // confirmation and whatever the run wrote into the operation.
    std::uint8_t continueFlag = 1;
    std::uint8_t splitFlag = 0;
    std::uint16_t splitPredID = 0;
    return dialog.Run(true, false, false, 0, 0, operation, continueFlag, splitFlag, splitPredID, nullptr, nullptr,
                      nullptr, nullptr);
}

TEST_F(OperationDialogTest, AnEmptyAmountKeepsOkDisabledUntilTheOperationIsNull) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // Each flag starts at the value the test does not expect, so a Look that is not played shows
    // up as a failure. The steps write to these locals by reference during Run, so they must be
    // declared outside it and checked after it.
    bool okAtFirst = true;
    bool okAfter = false;
    bool shownLocked = false;
    std::string amount;
    // OK's state is looked at before and after ticking kFictive: the amount stays at zero
    // throughout, so the tick alone accounts for the change.
    prompts.Look([&](platform::DialogPort& panel) { okAtFirst = IsEnabled(panel, kOk); })
        .Click(kFictive)
        .Look([&](platform::DialogPort& panel) {
            okAfter = IsEnabled(panel, kOk);
            amount = ItemText(panel, kOpAmount);
            shownLocked = IsShown(panel, kAmountShown) && !IsShown(panel, kOpAmount);
        })
        .Click(kOk);
    const Outcome outcome = Run(*dialog, operation);
    EXPECT_FALSE(okAtFirst) << "0,00 is no amount";
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(amount, "0,00");
    EXPECT_TRUE(shownLocked) << "a null operation's amount cannot be typed";
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(operation.montant, 0.0);
    EXPECT_EQ(operation.fictive, 1);
}

TEST_F(OperationDialogTest, ASecurityOperationAsksItsSecurityAndQuantityAndTakesAnyAmount) {
    Titre titre;
    // The quantity prompted below multiplies this price: 10 × 12.5 = 125, the amount the dialog
    // proposes.
    titre.coursAchat = 12.5;
    const std::int16_t alpha = Add(compte->GetTitresSet(), "Alpha", titre);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    operation.isATitre = 1;
    // A rate is set beforehand so that the zero checked at the end proves the run removed it,
    // rather than that there was none.
    operation.tva = static_cast<std::uint16_t>(tva20);
    std::string amount;
    bool ok = false;
    // The prompts come in this order: the security, then its quantity. "abc" is refused with an
    // alert and the same question is asked again, so a wrong entry does not end the run.
    prompts.ExpectRecordChoice(std::nullopt, alpha)
        .ExpectText("Quantité (achat>0, vente<0, dividendes=0) ?", "abc")
        .ExpectAlert("Quantité incorrecte !")
        .ExpectText("Quantité (achat>0, vente<0, dividendes=0) ?", "10");
    // The proposed amount has to be read here, before the next step types 0 over it.
    Read(kOpAmount, amount);
    Enter(kOpAmount, "0");
    // OK is enabled with an amount of zero, which a plain operation refuses unless it is marked
    // null.
    prompts.Look([&](platform::DialogPort& panel) { ok = IsEnabled(panel, kOk); }).Click(kOk);
    const Outcome outcome = Run(*dialog, operation);
    EXPECT_EQ(amount, "125") << "the quantity at the buying price";
    EXPECT_TRUE(ok);
    ASSERT_TRUE(outcome.accepted);
    EXPECT_EQ(operation.montant, 0.0);
    EXPECT_EQ(operation.isATitre, 1);
    EXPECT_EQ(operation.titre, alpha);
    EXPECT_EQ(operation.quantity, 10.0);
    EXPECT_EQ(operation.tva, 0) << "a security operation bears no VAT";
    // The title is fetched after the run; the dialog object outlives it and still names the
    // operation it handled.
    Str255 title;
    dialog->GetTitle(title);
    EXPECT_EQ(Utf8(title), "Achat de 10 Alpha");
}

TEST_F(OperationDialogTest, CancellingTheSecuritysChoiceCancelsTheRun) {
    Add(compte->GetTitresSet(), "Alpha", Titre());
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    operation.isATitre = 1;
    // The second nullopt is the cancelled choice. No quantity and no click are scripted after it,
    // since the run has to end there.
    prompts.ExpectRecordChoice(std::nullopt, std::nullopt);
    EXPECT_FALSE(Run(*dialog, operation).accepted);
}

TEST_F(OperationDialogTest, NewOperationsOfCashAccountsStartReconciled) {
    // Type 5: reconciled at its own date, the amount still typed.
    compte->SetType(5);
    {
        // The inner block destroys this dialog before the account changes type and a second one is
        // built.
        auto dialog = MakeDialog();
        Operation operation = NewOperation();
        std::string status;
        std::string pointe;
        bool typed = false;
        Read(kOpStatus, status);
        Read(kOpDatePointe, pointe);
        prompts.Look([&](platform::DialogPort& panel) { typed = IsShown(panel, kOpAmount); }).PressEscape();
        EXPECT_FALSE(Run(*dialog, operation).accepted);
        EXPECT_EQ(status, "poinTé");
        EXPECT_EQ(pointe, "15/05/24");
        // The run was escaped, yet the operation already bears its reconciliation date: these
        // starting values are written to it when the dialog opens, without waiting for OK.
        EXPECT_EQ(operation.datePointe, operation.date);
        EXPECT_TRUE(typed);
    }
    // Type 7: the amount that brings the reconciled balance back to zero.
    compte->SetType(7);
    // The only reconciled amount stored here is -250 (status 2), so the new operation must bring
    // +250 for the two to add up to zero.
    Operation reconciled = testing_account::MakeOperation("Solde", -250.0, 2);
    Store(reconciled);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string status;
    std::string shown;
    // The amount is read from the locked item, unlike type 5 above, where the typed one is shown.
    prompts.Look([&](platform::DialogPort& panel) {
        status = ItemText(panel, kOpStatus);
        shown = ItemText(panel, kAmountShown);
    });
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(status, "poinTé");
    // As with type 5, the value is in the operation although the dialog was escaped.
    EXPECT_EQ(operation.montant, 250.0);
    EXPECT_EQ(shown, "250,00");
}

TEST_F(OperationDialogTest, AnEditedReconciledOperationShowsItsAmountLocked) {
    // Status 2 makes the stored operation a reconciled one, which is what locks the amount once it
    // is edited.
    Operation stored = testing_account::MakeOperation("Essence", -42.10, 2);
    const std::uint32_t position = Store(stored);
    auto dialog = MakeDialog();
    Operation operation;
    // The dialog works on a copy fetched from the account, and operationID tells it which stored
    // operation the copy stands for.
    compte->GetOperation(position, operation);
    bool locked = false;
    bool fictiveEnabled = true;
    std::string shown;
    prompts.Look([&](platform::DialogPort& panel) {
        locked = IsShown(panel, kAmountShown) && !IsShown(panel, kOpAmount);
        shown = ItemText(panel, kAmountShown);
        fictiveEnabled = IsEnabled(panel, kFictive);
    });
    prompts.PressEscape();
    Run(*dialog, operation, {.isNew = false, .operationID = position});
    EXPECT_TRUE(locked);
    // The amount is displayed without its sign: -42.10 reads "42,10".
    EXPECT_EQ(shown, "42,10");
    EXPECT_FALSE(fictiveEnabled);
}

TEST_F(OperationDialogTest, AnAmountTypedWithoutTaxGetsItsVAT) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string tva;
    // The rate is chosen before the amount and the tick, so that ticking kSaisieHT finds both.
    // Entry 2 of the list is the fixture's 20 % rate, as the check on operation.tva confirms.
    prompts.ChooseEntry(kTVA, 2);
    Enter(kOpAmount, "100");
    // The tick takes the 100 typed as an amount without tax: the VAT is 100 × 20 % = 20 and the
    // operation's total becomes 120. Both are stored as negatives, although the fields show no
    // sign.
    prompts.Click(kSaisieHT);
    Read(kTVAAmount, tva);
    prompts.Click(kOk);
    ASSERT_TRUE(Run(*dialog, operation).accepted);
    EXPECT_EQ(tva, "20,00");
    EXPECT_EQ(operation.tva, tva20);
    EXPECT_DOUBLE_EQ(operation.montant, -120.0);
    EXPECT_DOUBLE_EQ(operation.montantTva, -20.0);
    // The box has to fall back to 0: left ticked, it would mark the amount of 120 as one still
    // without tax.
    EXPECT_EQ(dialog->GetPlatformItem(kSaisieHT)->GetValue(), 0) << "unticked once applied";
}

TEST_F(OperationDialogTest, ARateThatBearsNoVATShowsAZeroThatCannotBeTyped) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    bool typed = true;
    bool shown = false;
    std::string zero;
    // With entry 3 the two VAT items swap places: the one to type in is hidden and the locked one
    // shows the zero.
    prompts.ChooseEntry(kTVA, 3)
        .Look([&](platform::DialogPort& panel) {
            typed = IsShown(panel, kTVAAmount);
            shown = IsShown(panel, kTVAShown);
            zero = ItemText(panel, kTVAShown);
        })
        .PressEscape();
    Run(*dialog, operation);
    EXPECT_FALSE(typed);
    EXPECT_TRUE(shown);
    EXPECT_EQ(zero, "0,00");
}

// France's rates as shipped: each one's name (Mac Roman, before the first tab of its line).
std::vector<std::string> ShippedFranceRateNames() {
    // The file is opened in binary so that its carriage returns arrive untouched; they are what
    // separates its lines. If it cannot be opened, the loop below reads nothing and the list comes
    // back empty.
    std::ifstream file(std::filesystem::path(QLR_APP_DATA_DIR) / "Mod\xC3\xA8les/Taux de TVA/Taux de TVA France.txt",
                       std::ios::binary);
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line, '\r');)
        names.push_back(line.substr(0, line.find('\t')));
    return names;
}

// A person tells sales from purchases, goods from services and fixed assets by the rate's name in
// the operation's VAT field: none is cut.
TEST_F(OperationDialogTest, EachOfFrancesRatesReadsWholeInTheVATField) {
    const std::vector<std::string> names = ShippedFranceRateNames();
    // Without this check, a file that was not found would leave the loop below with nothing to do
    // and the test would pass.
    ASSERT_FALSE(names.empty());
    auto dialog = MakeDialog();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TauxTVA rate;
        Operation operation = NewOperation();
        // The rate is added to the account after the dialog was built, and the field must still
        // show it: the dialog has to take in the account's rates at each run.
        operation.tva = static_cast<std::uint16_t>(Add(compte->GetTauxTVASet(), name, rate));
        std::string shown;
        TextRoom room;
        prompts
            .Look([&](platform::DialogPort& panel) {
                shown = ItemText(panel, kTVA);
                // The room is measured while the panel is up, with this rate's name in the field.
                room = FieldRoom(panel, kTVA);
            })
            .PressEscape();
        Run(*dialog, operation);
        // The names are kept as Mac Roman bytes, so the expected text goes through the same
        // conversion as the field's.
        EXPECT_EQ(shown, Utf8(P(name)));
        // This is checked first because a measure of zero on both sides would satisfy the
        // comparison below.
        ASSERT_GT(room.room, 0.0) << "no line to type the rate in";
        EXPECT_LE(room.needs, room.room);
    }
}

TEST_F(OperationDialogTest, AnAmountInDollarsKeepsItsOriginalAmount) {
    auto dialog = MakeDialog();
    // The first case keeps what was typed as the original amount, with its currency. The second,
    // typed without a currency, must leave neither. The account's amount is -50 in both, so the
    // dollar counts one for one here.
    const struct {
        std::string typed;
        double origine;
        OSType devise;
    } cases[] = {
        {"50 $", -50.0, QLRUserPreferences::DeviseCodeFromText(P("USD"))},
        {"50", 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Operation operation = NewOperation();
        // An original amount in another currency is put in first, so that both cases show it
        // replaced: by -50 dollars in the first, by zero and no currency in the second.
        operation.montantOrigine = 12.0;
        operation.deviseOrigine = FourCC("CHF ");
        Enter(kOpAmount, c.typed);
        prompts.Click(kOk);
        ASSERT_TRUE(Run(*dialog, operation).accepted);
        EXPECT_DOUBLE_EQ(operation.montant, -50.0);
        EXPECT_DOUBLE_EQ(operation.montantOrigine, c.origine);
        EXPECT_EQ(operation.deviseOrigine, c.devise);
    }
}

TEST_F(OperationDialogTest, PreviousAndNextConfirmAndTellTheWay) {
    auto dialog = MakeDialog();
    // Either button confirms as OK does, then reports the direction through `navigation`: -1 for
    // the previous operation, 1 for the next.
    for (const auto& [button, way] : {std::pair{kPrevious, -1}, std::pair{kNext, 1}}) {
        Operation operation = NewOperation();
        std::int16_t navigation = 0;
        Enter(kOpAmount, "10");
        prompts.Click(button);
        // Passing a navigation pointer makes the buttons usable. The last run below passes none
        // and finds both disabled.
        EXPECT_TRUE(Run(*dialog, operation, {.navigation = &navigation}).accepted);
        EXPECT_EQ(navigation, way);
        EXPECT_DOUBLE_EQ(operation.montant, -10.0);
    }
    Operation operation = NewOperation();
    // Both start true, so the two checks at the end hold only if the panel was really looked at.
    bool previous = true;
    bool next = true;
    prompts.Look([&](platform::DialogPort& panel) {
        previous = IsEnabled(panel, kPrevious);
        next = IsEnabled(panel, kNext);
    });
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
}

TEST_F(OperationDialogTest, APredefinedOperationWithSplitLinesEndsTheDialogOnOui) {
    OpPredefinie predefined;
    P("Assurance").CopyTo(predefined.libelle);
    const std::int16_t predID = Add(compte->GetOpPredsSet(), "Assurance", predefined);
    // The set gives the operation a list of split lines of its own.
    compte->GetOpPredsSet()->Get(predID, &predefined, sizeof predefined);
    SousOpPredefinie line;
    CPArray_T<std::int16_t> lines;
    lines.AddItem(Add(compte->GetSsOpPredsSet(), "Part", line));
    compte->PutPredSplits(static_cast<std::int16_t>(predefined.sousOpsID), P("Assurance"), lines);

    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // The amount is asked for in a prompt and becomes -80 in the operation. Answer 1 to the alert
    // is "Oui", which ends the run as confirmed: no click on OK is scripted.
    prompts.ExpectText("Veuillez entrer le montant :", "80")
        .ExpectAlert("Souhaitez-vous créer les sous-opérations associées ?", 1);
    const Outcome outcome = Run(*dialog, operation, {.predefinedID = predID});
    ASSERT_TRUE(outcome.accepted);
    // The caller learns from this ID which predefined operation's split lines to create. The
    // continue flag keeps its 1 and the split flag its 0, so the ID alone carries the request.
    EXPECT_EQ(outcome.splitPredID, predID);
    EXPECT_EQ(outcome.continueFlag, 1);
    EXPECT_EQ(outcome.splitFlag, 0);
    EXPECT_EQ(Bytes(operation.libelle), "Assurance");
    EXPECT_DOUBLE_EQ(operation.montant, -80.0);
}

TEST_F(OperationDialogTest, TheLabelsVariablesTakeTheOperationsValues) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // The date and the operation's month both say March, so the variable has one possible value,
    // "Mars".
    operation.date = Day(15, 3);
    operation.mois = 3;
    Enter(kOpLabel, "Loyer «MoisOp»");
    Enter(kOpAmount, "10");
    prompts.Click(kOk);
    ASSERT_TRUE(Run(*dialog, operation).accepted);
    // The label is stored with the variable already replaced: "Loyer «MoisOp»" becomes "Loyer
    // Mars" in the operation itself.
    EXPECT_EQ(Bytes(operation.libelle), "Loyer Mars");
}

TEST_F(OperationDialogTest, AFaultyFormulaKeepsTheDialogWithTheFaultSelected) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::int32_t start = -1;
    std::int32_t end = -1;
    // In "2#3" the fault is the second character. Offsets count from 0 and the end is exclusive,
    // hence a selection from 1 to 2.
    Enter(kOpAmount, "2#3");
    // Told once when the amount is left, once when it is confirmed.
    prompts.Click(kOk)
        .ExpectAlert("Erreur : 3, Erreur de formule\u00a0!")
        .ExpectAlert("Erreur : 3, Erreur de formule\u00a0!")
        .Look([&](platform::DialogPort& panel) {
            panel.GetDialogItemAtIndex(kOpAmount)->GetTextSelection(start, end);
        })
        .PressEscape();
    EXPECT_FALSE(Run(*dialog, operation).accepted);
    EXPECT_EQ(start, 1) << "the faulty character is selected";
    EXPECT_EQ(end, 2);
}

TEST_F(OperationDialogTest, TheVATRowStaysHiddenAfterASecurityOperation) {
    auto dialog = MakeDialog();
    std::int16_t width = 0;
    std::int16_t height = 0;
    // The full height is taken before any run, as a reference for the two heights measured later.
    dialog->GetSize(width, height);
    Titre titre;
    const std::int16_t alpha = Add(compte->GetTitresSet(), "Alpha", titre);
    Operation security = NewOperation();
    security.isATitre = 1;
    // With the security already set, the run does not ask for one, so no choice is scripted.
    security.titre = static_cast<std::uint16_t>(alpha);
    prompts.PressEscape();
    Run(*dialog, security);
    std::int16_t securityHeight = 0;
    dialog->GetSize(width, securityHeight);

    // The plain operation goes through the same dialog object, since the point is what the first
    // run leaves behind. A new dialog would start again with its VAT row.
    Operation plain = NewOperation();
    bool vatShown = true;
    prompts.Look([&](platform::DialogPort& panel) { vatShown = IsShown(panel, kTVATitle); }).PressEscape();
    Run(*dialog, plain);
    std::int16_t plainHeight = 0;
    dialog->GetSize(width, plainHeight);
    EXPECT_TRUE(dialog->IsVATRowHidden());
    EXPECT_FALSE(vatShown);
    EXPECT_LT(securityHeight, height);
    // The plain operation's window keeps the reduced height: the row is neither shown nor given
    // its space back.
    EXPECT_EQ(plainHeight, securityHeight);
}

TEST_F(OperationDialogTest, EachTurnTracesTheItemAndThePreviousOne) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    Enter(kOpAmount, "10");
    prompts.Click(kOk);
    ASSERT_TRUE(Run(*dialog, operation).accepted);
    // The first turn handles the amount (item 16) and has no item before it, hence -1. The second
    // is the click on OK (item 1), and names 16 as the one just left.
    const std::vector<std::string> expected = {"GetDialogItem : 16, previous item -1",
                                               "GetDialogItem : 1, previous item 16"};
    std::vector<std::string> traced;
    // Only lines that begin with the prefix are kept: rfind with a start of 0 can match nowhere
    // but at the beginning. Other traces of the run may change without breaking this test.
    for (const std::string& line : log)
        if (line.rfind("GetDialogItem", 0) == 0)
            traced.push_back(line);
    EXPECT_EQ(traced, expected);
}

TEST_F(OperationDialogTest, TheWindowOpensAtTheGroupsPositionAndKeepsWhereItWent) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::uint32_t opened = 0;
    // The position is read and changed inside the run, because the test is about where the window
    // opens and what the group holds once it has closed.
    prompts.Look([&](platform::DialogPort&) {
        opened = dialog->GetPosition();
        // The packed position holds h in its high half and v in its low half: 0x0064 is 100 across
        // and 0x0050 is 80 down.
        dialog->SetPosition(0x00640050);
    });
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(opened, PackDialogPoint(Point{40, 30}));
    EXPECT_EQ(group.GetOperationDialogPosition()->h, 0x64);
    EXPECT_EQ(group.GetOperationDialogPosition()->v, 0x50);
}

// A transfer's window names its destination's account, as the destination chooser and the
// sidebar do, though the destination is named by the account's file.
TEST_F(OperationDialogTest, ATransfersWindowNamesItsDestinationsAccount) {
    auto livret = New("Livret.cpt");
    CompteTarget target;
    std::int16_t destination = 0;
    // AddTarget fills `destination`, which the operation then carries as its virementId. The
    // target is named "Livret.cpt", while the title must say "Livret".
    ASSERT_TRUE(compte->AddTarget(Spec("Livret.cpt"), P("Livret.cpt"), destination, target));
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    // This test needs real widgets, so the desktop service takes the scripted one's place. The
    // scripted one is put back at the end because `desktop` is a local: left installed, it would
    // be a dangling pointer for whatever runs next.
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    Operation operation = NewOperation();
    operation.virementId = static_cast<std::uint16_t>(destination);
    QString title;
    {
        // The block makes the dialog go before the service that displayed it is replaced.
        QLRCompteOperationDialog dialog(&group, compte.get(), group.GetEnumDialogPosition());
        // The driver must exist before the run starts, since RunNew does not return until the
        // dialog has closed. Its callback reads the title, then cancels to let the run end.
        testing_views::ModalDriver driver([&](QWidget* modal) {
            title = modal->windowTitle();
            ClickButton(modal, "Annuler");
        });
        RunNew(dialog, operation);
    }
    platform::SetPromptService(scripted);
    EXPECT_EQ(title.toStdString(), "Nouvelle op\xC3\xA9ration [Virement sur Livret]");
    livret->Close();
}

// On the real panel: the amount typed, the combo's list opened with the mouse and a category picked in it,
// then OK; the operation comes back with that category.
TEST_F(OperationDialogTest, ACategoryPickedWithTheMouseReachesTheOperation) {
    constexpr std::int16_t kCategorieItem = 38;
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    Operation operation = NewOperation();
    bool accepted = false;
    QString shown;
    bool listShown = false;
    {
        QLRCompteOperationDialog dialog(&group, compte.get(), group.GetEnumDialogPosition());
        // The widgets are found before the run so the driver can use them. qobject_cast gives null
        // for a widget of another class, which the two assertions turn into a clear failure.
        QComboBox* combo = qobject_cast<QComboBox*>(dialog.GetPlatformItem(kCategorieItem)->GetView()->GetWidget());
        QLineEdit* amount = qobject_cast<QLineEdit*>(dialog.GetPlatformItem(kOpAmount)->GetView()->GetWidget());
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(amount, nullptr);
        testing_views::ModalDriver driver([&](QWidget* modal) {
            TypeAmount(amount, "12,50");
            // The click lands 8 pixels from the right edge and halfway down, on the combo's arrow.
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
            // The delay returns to the event loop so that the list can open. `modal` is copied
            // because it is a parameter of a callback that has finished by the time the timer
            // fires; it is also the timer's context, so Qt drops the call if the panel is
            // destroyed first.
            QTimer::singleShot(100, modal, [&, modal] {
                QAbstractItemView* list = combo->view();
                listShown = list->isVisible();
                list->setCurrentIndex(list->model()->index(combo->findText("Logement"), 0));
                // Setting the current index merely highlights the row; Return in the list is what
                // picks it and closes the list.
                QTest::keyClick(list, Qt::Key_Return);
                // A second pause lets the list close and the combo take the entry before its text
                // is read and OK is clicked.
                QTimer::singleShot(100, modal, [&, modal] {
                    shown = combo->currentText();
                    if (QPushButton* ok = testing_views::ShownButton(modal, "OK"))
                        QTest::mouseClick(ok, Qt::LeftButton);
                });
            });
        }, testing_views::ActOnce::kActive);
        accepted = RunNew(dialog, operation);
    }
    platform::SetPromptService(scripted);
    EXPECT_TRUE(listShown) << "the click on the arrow opens the list";
    EXPECT_EQ(shown, "Logement");
    ASSERT_TRUE(accepted);
    // The sign depends on whether the operation is an expense or an income, which is not what is
    // tested here, so the size alone is compared.
    EXPECT_DOUBLE_EQ(std::fabs(operation.montant), 12.5);
    EXPECT_EQ(operation.categorie, categorie);
}

// Return reaches the field that has the keyboard as the window system sends it: to the focused
// widget, which for a pop-up field is the field itself, not its text. After an entry chosen in
// its list, Return confirms the dialog as in a text field. The dialog is driven once it is the
// active window: a person's keys reach no other.
TEST_F(OperationDialogTest, ReturnInAPopUpFieldAfterAChoiceInItsListConfirms) {
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    // Two different pop-up fields are driven, each with one of its own entries, so that the
    // behaviour is not tied to a single field.
    const struct {
        std::int16_t field;
        const char* entry;
    } cases[] = {{28, "Carte"}, {38, "Logement"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::int16_t field = c.field;
        Operation operation = NewOperation();
        bool accepted = false;
        QWidget* focused = nullptr;
        // The focused widget goes with the dialog: its class is kept for the message.
        std::string focusedClass;
        {
            QLRCompteOperationDialog dialog(&group, compte.get(), group.GetEnumDialogPosition());
            QComboBox* combo = qobject_cast<QComboBox*>(dialog.GetPlatformItem(field)->GetView()->GetWidget());
            QLineEdit* amount = qobject_cast<QLineEdit*>(dialog.GetPlatformItem(kOpAmount)->GetView()->GetWidget());
            ASSERT_NE(combo, nullptr);
            testing_views::ModalDriver driver([&](QWidget* modal) {
                TypeAmount(amount, "12,50");
                QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
                QTimer::singleShot(100, modal, [&, modal] {
                    QAbstractItemView* list = combo->view();
                    list->setCurrentIndex(list->model()->index(combo->findText(c.entry), 0));
                    QTest::keyClick(list, Qt::Key_Return);
                    // The person's next key goes where the keyboard is once the list has closed
                    // and given it back.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [list] {
                            // Three things must hold before the next key is sent: the list is
                            // closed, some widget has the keyboard, and that widget is neither the
                            // list nor inside it. Otherwise Return could go to the list again.
                            const QWidget* keys = QApplication::focusWidget();
                            return !list->isVisible() && keys != nullptr && keys != list && !list->isAncestorOf(keys);
                        },
                        2000))
                        << "la liste reste ouverte ou garde le clavier";
                    QTimer::singleShot(100, modal, [&, modal] {
                        focused = QApplication::focusWidget();
                        focusedClass = focused != nullptr ? focused->metaObject()->className() : "";
                        // The key goes to whatever widget has the keyboard at that moment, not to
                        // the combo by name, so the test follows the path of a real key. With no
                        // focused widget it goes to the panel.
                        QTest::keyClick(focused != nullptr ? focused : modal, Qt::Key_Return);
                        // Left open by a Return not taken: "Annuler" ends it before the driver's
                        // own check finds it open.
                        QTimer::singleShot(1000, modal, [modal, combo] {
                            // The list is closed first in case it is still open over the panel.
                            combo->hidePopup();
                            ClickButton(modal, "Annuler");
                        });
                    });
                });
            }, testing_views::ActOnce::kActive);
            accepted = RunNew(dialog, operation);
        }
        // The widget is gone with the dialog, so the pointer may be compared with null but not
        // followed. The check shows that the driver got as far as sending Return.
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(accepted) << "Return in " << focusedClass;
    }
    platform::SetPromptService(scripted);
}

// On the real panel, as a person leaves it: an amount typed, then the keyboard taken to a button, a
// check box or the pop-up, and Escape pressed there. The dialog is cancelled each time and the
// operation keeps its amount.
TEST_F(OperationDialogTest, EscapeCancelsWhateverItemHasTheKeyboard) {
    constexpr std::int16_t kSaisiePopUp = 58;
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    // The three items stand for three kinds of widget: a button, a check box and a pop-up field.
    // Each may treat Escape in its own way before the panel sees it.
    for (const std::int16_t item : {std::int16_t(kOk), std::int16_t(kFictive), kSaisiePopUp}) {
        SCOPED_TRACE(item);
        Operation operation = NewOperation();
        // The starting amount is kept so that the 12,50 typed later can be shown not to have
        // reached the operation.
        const double before = operation.montant;
        bool accepted = true;
        bool leftOpen = false;
        std::string focused;
        {
            QLRCompteOperationDialog dialog(&group, compte.get(), group.GetEnumDialogPosition());
            QWidget* target = dialog.GetPlatformItem(item)->GetView()->GetWidget();
            QLineEdit* amount = qobject_cast<QLineEdit*>(dialog.GetPlatformItem(kOpAmount)->GetView()->GetWidget());
            testing_views::ModalDriver driver([&](QWidget* modal) {
                TypeAmount(amount, "12,50");
                // Once the dialog has taken the amount in (OK is enabled by it).
                QTimer::singleShot(100, modal, [&, modal] {
                    // The focus is given with the reason Tab would give, as widgets may behave
                    // differently according to how the keyboard reached them.
                    target->setFocus(Qt::TabFocusReason);
                    QWidget* keys = QApplication::focusWidget();
                    focused = keys != nullptr ? keys->metaObject()->className() : "";
                    EXPECT_EQ(keys, target) << "the keyboard is not on the item but on " << focused;
                    QTest::keyClick(keys != nullptr ? keys : target, Qt::Key_Escape);
                    // Left open by an Escape not taken: "Annuler" ends it before the driver's
                    // own check finds it open.
                    QTimer::singleShot(1000, modal, [&leftOpen, modal] {
                        // A run ended by "Annuler" and one ended by Escape both come back as not
                        // confirmed. This flag tells them apart: it becomes true if the panel is
                        // still visible a second after the key.
                        leftOpen = modal->isVisible();
                        ClickButton(modal, "Annuler");
                    });
                });
            }, testing_views::ActOnce::kActive);
            accepted = RunNew(dialog, operation);
        }
        EXPECT_FALSE(leftOpen) << "Escape in " << focused << " left the dialog open";
        EXPECT_FALSE(accepted) << "Escape in " << focused;
        EXPECT_EQ(operation.montant, before);
    }
    platform::SetPromptService(scripted);
}

}  // namespace
