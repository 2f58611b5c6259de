// The operation dialogs as the user sees them, with sample values, grabbed into the build's screens
// folder for a person to look at; the tests check that every item shown lies inside its window.

#include "tests/app/account/editing/OperationDialogTesting.h"

#include "app/account/editing/QLRCompteSsOperationDialog.h"
#include "app/account/editing/QLROpenEventsDialog.h"
#include "app/account/editing/QLROperationListDialogs.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/AccountRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/SecurityRecords.h"
#include "tests/testing/ViewTesting.h"
#include "tests/app/account/actions/ListActionsTesting.h"
#include "app/account/editing/QLRCompteListDialogs.h"
#include "app/account/editing/QLRApplyToDialog.h"
#include "model/records/ViewPreferenceRecords.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_editing;

// Grabs the panel and checks that its shown items lie inside the window's content.
std::function<void(platform::DialogPort&)> Picture(const std::string& name, int lastIndex,
                                                   testing_views::Texts texts = testing_views::Texts::kWhole) {
    // The step runs later, when the scripted dialog is open, so the name and the limits are
    // captured by value and not by reference.
    return [name, lastIndex, texts](platform::DialogPort& panel) {
        // Pending events are handled first, so that the frames and the picture reflect the
        // script's last step.
        testing_views::ProcessEvents();
        const platform::ViewRect content = panel.DialogPanel()->GetFrame();
        for (int index = 1; index <= lastIndex; ++index) {
            platform::CocoaDialogItem* item = panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index));
            // Hidden items are skipped, which lets one index limit serve all the tabs of a dialog.
            // An item nested in another view is skipped too: its frame is relative to that view
            // and can't be compared with the window's content.
            if (item == nullptr || item->GetView() == nullptr || item->GetView()->IsHidden() ||
                item->GetView()->GetSuperview() != panel.DialogView())
                continue;
            const platform::ViewRect frame = item->GetView()->GetFrame();
            // An item at x 300 that is 120 wide needs a content at least 420 wide. EXPECT lets the
            // loop go on after a failure, so every misplaced item is reported and the picture is
            // still taken.
            EXPECT_LE(frame.x + frame.width, content.width) << name << " item " << index;
            EXPECT_LE(frame.y + frame.height, content.height) << name << " item " << index;
        }
        const std::string path = testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), name, texts);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    };
}

TEST_F(OperationDialogTest, PicturesOfTheOperationDialog) {
    Titre titre;
    titre.coursAchat = 41.2;
    // The security is stored before either dialog is made; its id is what the purchase in the
    // second half refers to.
    const std::int16_t alpha = Add(compte->GetTitresSet(), "Alpha Industries", titre);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    P("Loyer de mai").CopyTo(operation.libelle);
    operation.montant = -800.0;
    operation.tva = static_cast<std::uint16_t>(tva20);
    // The VAT contained in the amount at 20 %: 800 × 20 / 120 = 133.33, with the sign of the
    // amount.
    operation.montantTva = -133.33;
    operation.mode = static_cast<std::uint16_t>(cheque);
    operation.categorie = static_cast<std::uint16_t>(categorie);
    bool panelOutside = false;
    // Picture stops at item 58 because item 59 belongs to the panel lying outside the window and
    // would fail the width check. The second step measures that item on its own.
    prompts.Look(Picture("operation-1201-new", 58)).Look([&](platform::DialogPort& panel) {
        const platform::ViewRect content = panel.DialogPanel()->GetFrame();
        panelOutside = panel.GetDialogItemAtIndex(59)->GetView()->GetFrame().x >= content.width;
    });
    // The script is queued before Run, which opens the dialog and plays it. Escape must come last,
    // as it ends the dialog.
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_TRUE(panelOutside) << "the right-hand panel lies beyond the narrowed window";

    // MakeDialog also queues the expectation of the panel, so each Run needs its own call to it.
    auto securities = MakeDialog();
    Operation purchase = NewOperation();
    purchase.isATitre = 1;
    purchase.titre = static_cast<std::uint16_t>(alpha);
    purchase.quantity = 25.0;
    // 25 shares at the purchase price of 41.20 set above make 1030.
    purchase.montant = 1030.0;
    P("Achat de 25 Alpha Industries").CopyTo(purchase.libelle);
    prompts.Look(Picture("operation-1201-security", 58)).PressEscape();
    Run(*securities, purchase);
}

TEST_F(OperationDialogTest, PictureOfTheDicoChooser) {
    Add(compte->GetDicoSet(), "EDF", CPNullStruct());
    Add(compte->GetDicoSet(), "Gaz de France", CPNullStruct());
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // The longest words of the dictionary are wider than its list, which shortens them.
    prompts.Click(10)
        .ExpectDialog(908)
        .SelectRow(3, 2)
        .Look(Picture("operation-908-dico", 8, testing_views::Texts::kMayBeCut))
        .PressEscape();
    // The Escape above closed the chooser; this one closes the operation dialog beneath it.
    prompts.PressEscape();
    Run(*dialog, operation);
}

TEST_F(EditingTest, PictureOfTheSplitLineDialog) {
    Operation parent = testing_account::MakeOperation("Courses du samedi", -100.0, 1);
    // The lines already split amount to -60 of the -100, which leaves -40, the amount given to the
    // new line below.
    parent.montantSousOp = -60.0;
    prompts.ExpectDialog(1202);
    QLRCompteSsOperationDialog dialog(&group, compte.get(), group.GetEnumDialogPosition());
    SousOperation split;
    // The line is filled from its parent first, then the test's own values replace some of what it
    // received; in the other order they could be overwritten.
    split.InitFromOperation(parent);
    // The text is in Mac Roman, where 8E is é.
    P("Fruits et l\x8Egumes").CopyTo(split.libelle);
    split.montant = -40.0;
    split.tva = static_cast<std::uint16_t>(tva20);
    split.categorie = static_cast<std::uint16_t>(categorie);
    prompts.Look(Picture("split-1202", 36)).PressEscape();
    dialog.Run(true, false, parent, 0, split);
}

TEST_F(EditingTest, PictureOfTheEventsDialog) {
    // The planned, committed and reconciled colours.
    const RGBColor colors[] = {{0x7FFF, 0x7FFF, 0x7FFF}, {0x0000, 0x0000, 0xCCCC}, {0x0000, 0x8888, 0x0000}};
    // The colours go into entries 3, 4 and 5 of the group's preferences, before the dialog that
    // shows them opens.
    for (std::size_t i = 0; i < 3; ++i)
        group.ProPrefs().colors[3 + i].color = colors[i];
    CPArray_T<QLROpenEvent> events;
    // The rows cover statuses 0, 1 and 2, a postponed event, three kinds and an event without a
    // label.
    const struct {
        std::int16_t kind;
        std::uint8_t action;
        std::uint8_t status;
        std::uint8_t postponed;
        const char* name;
        CPDate date;
    } rows[] = {
        {QLROpenEvent::kAutomatic, 0, 0, 0, "Loyer", Day(1, 5)},
        {QLROpenEvent::kAutomatic, 1, 1, 1, "Assurance habitation", Day(3, 5)},
        {QLROpenEvent::kVirement, 3, 2, 0, "Virement vers le livret A", Day(5, 5)},
        {QLROpenEvent::kTitres, 0, 0, 0, "", Day(15, 5)},
    };
    for (const auto& row : rows) {
        // A new event on each pass keeps a value of one row from reaching the next.
        QLROpenEvent event;
        event.kind = row.kind;
        event.action = row.action;
        event.status = row.status;
        event.postponed = row.postponed;
        event.date = row.date;
        P(row.name).CopyTo(event.label);
        events.AddItem(event);
    }
    // Row 1 of the list, item 3, is selected before the grab, so the picture shows a selected line
    // too.
    prompts.ExpectDialog(1200).SelectRow(3, 1).Look(Picture("events-1200", 6)).PressEscape();
    EditOpenEvents(*compte, events);
}

TEST_F(EditingTest, PicturesOfTheAutomaticOperationDialog) {
    OperationAuto record;
    // In Mac Roman C7 and C8 are the French quotation marks « and », here around a word inside the
    // label.
    P("Loyer de \xC7MoisAuto\xC8").CopyTo(record.libelle);
    // The amount of an automatic operation is a text, unlike the number held by an operation.
    P("800").CopyTo(record.montant);
    record.next = Day(1, 6);
    record.createBefore = 1;
    record.mode = static_cast<std::uint16_t>(cheque);
    record.categorie = static_cast<std::uint16_t>(categorie);
    record.tva = static_cast<std::uint16_t>(tva20);
    prompts.ExpectDialog(1204).Look(Picture("automatic-1204-tab1", 74));
    // The first tab was grabbed as the dialog opened. Item 5 chooses the others, and the limit of
    // 74 holds for each since Picture passes over the hidden items.
    for (int tab = 2; tab <= 4; ++tab)
        prompts.ChooseTab(5, tab).Look(Picture("automatic-1204-tab" + std::to_string(tab), 74));
    prompts.PressEscape();
    CPPString name = P("Loyer");
    CPArray_T<std::int16_t> splits;
    bool hasLoan = false;
    PlacementEmprunt loan;
    QLRRecordEditors editors;
    editors.EditOperationAutoDialog(compte.get(), name, record, splits, hasLoan, loan);
}

TEST_F(EditingTest, PicturesOfTheCalculatorOnItsThreePanels) {
    // One run of the dialog gives all three pictures. The record only sets the state it opens in;
    // the values of the loan are typed into the open panel.
    PlacementEmprunt record;
    record.type = 1;
    record.montant = 150.0;
    record.taux = 3.5;
    record.montantType = 2;
    prompts.ExpectDialog(1000).Click(41).Look(Picture("calculator-1000-placement", 47));
    // The order of the steps counts: fields 23 and 35 are filled before item 37 is clicked, field
    // 33 after it, and only then comes item 41 and the picture.
    prompts.ChooseEntry(3, 4)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, 23, "150000,00");
            SetItemText(panel, 35, "25");
        })
        .Click(37)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, 33, "450"); })
        .Click(41)
        .Look(Picture("calculator-1000-loan", 47));
    // The amortisation is grabbed from the loan just entered, so this step has to follow the
    // previous ones. A click on item 2 ends the dialog here, in place of Escape.
    prompts.Click(42).Look(Picture("calculator-1000-amortisation", 47)).Click(2);
    QLRRecordEditors editors;
    editors.EditPlacementEmpruntDialog(record, true);
}

TEST_F(EditingTest, PicturesOfThePredefinedOperationAndSplitLineDialogs) {
    SousOpPredefinie line;
    // Both lines are stored in the account, but only this one's id goes into the list of splits
    // below, so the picture has one line used and one merely available.
    const std::int16_t port = Add(compte->GetSsOpPredsSet(), "Frais de port", line);
    Add(compte->GetSsOpPredsSet(), "Emballage", line);
    OpPredefinie record(1);
    P("Achat de fournitures").CopyTo(record.libelle);
    P("120,50").CopyTo(record.montant);
    record.askForMontant = 0;
    record.mode = static_cast<std::uint16_t>(cheque);
    record.categorie = static_cast<std::uint16_t>(categorie);
    record.tva = static_cast<std::uint16_t>(tva20);
    CPArray_T<std::int16_t> splits;
    splits.AddItem(port);
    prompts.ExpectDialog(1206).Look(Picture("predefined-1206-tab1", 51));
    // Same dialog, still open: the tabs are chosen and grabbed in turn, and a single Escape
    // follows the last one.
    for (int tab = 2; tab <= 3; ++tab)
        prompts.ChooseTab(5, tab).Look(Picture("predefined-1206-tab" + std::to_string(tab), 51));
    prompts.PressEscape();
    CPPString name = P("Fournitures");
    QLRRecordEditors editors;
    editors.EditOpPredefinieDialog(compte.get(), name, record, splits);

    // The record is reused for the next dialog. Add received it by value, so these changes don't
    // reach the two lines already stored.
    P("Port").CopyTo(line.libelle);
    line.askForMontant = 0;
    // A predefined amount can be a formula on another amount, written with a decimal comma: 5 % of
    // Montant.
    P("Montant*0,05").CopyTo(line.montant);
    line.opTva = 0;
    line.tva = static_cast<std::uint16_t>(tva20);
    prompts.ExpectDialog(1207).Look(Picture("predefined-line-1207-tab1", 41));
    prompts.ChooseTab(5, 2).Look(Picture("predefined-line-1207-tab2", 41)).PressEscape();
    CPPString lineName = P("Frais de port");
    editors.EditSousOpPredefinieDialog(compte.get(), lineName, line);
}

TEST_F(EditingTest, PicturesOfTheInstalmentTransferRuleAndSimulationDialogs) {
    CPDate date = Day(15, 4);
    std::int16_t periode = 1;
    std::uint8_t unit = 5;
    std::int16_t nombre = 3;
    // Each dialog's script is queued just before the call that runs it, and ends with Escape. A
    // step left over would be played against the next dialog.
    prompts.ExpectDialog(1301).Look(Picture("instalment-1301", 9)).PressEscape();
    EditEchelonnementDialog(date, periode, unit, nombre);

    bool keepAmount = false;
    bool keepLink = true;
    prompts.ExpectDialog(1213).Look(Picture("transfer-options-1213", 4)).PressEscape();
    VirementOptionsDialog(keepAmount, keepLink);

    QLRRecordEditors editors;
    // The doubled backslash is the C++ escape: the rule holds a single one between MARCHE and
    // LYON.
    CPPString rule = P("CB MARCHE\\LYON");
    LibelleTelematique label;
    P("March\x8E de Lyon").CopyTo(label.libelle);
    label.mode = static_cast<std::uint16_t>(carte);
    label.categorie = static_cast<std::uint16_t>(categorie);
    label.tva = static_cast<std::uint16_t>(tva20);
    prompts.ExpectDialog(1212).Look(Picture("bank-label-1212", 30)).PressEscape();
    editors.EditLibelleTelematiqueDialog(compte.get(), rule, label);

    CPPString simulationName = P("Pr\x8Et maison");
    Simulation simulation;
    simulation.next = Day(5, 5);
    simulation.hasNbrLimit = 1;
    simulation.numberLimit = 180;
    P("791,59").CopyTo(simulation.montant);
    prompts.ExpectDialog(1205).Look(Picture("simulation-1205", 32)).PressEscape();
    editors.EditSimulationDialog(compte.get(), simulationName, simulation);
}

TEST_F(EditingTest, PicturesOfTheCategoryAndAllocationDialogs) {
    Categorie categorieRecord;
    categorieRecord.type = Categorie::kIncome;
    categorieRecord.objectif = 1500.0;
    categorieRecord.colorID = 2;
    P("706000").CopyTo(categorieRecord.noCompte);
    CPPString categorieName = P("Ventes de prestations");
    std::int16_t family = 0;
    Point position{};
    QLRRecordEditors editors;
    // Both editors of this test are left by Escape and get the same position, which the test owns
    // and which must outlive the two calls.
    prompts.ExpectDialog(1002).Look(Picture("category-1002", 18)).PressEscape();
    editors.EditCategorieDialog(categorieName, categorieRecord, false, family, false, QLRNumberFormat{}, &position);

    Affectation affectation;
    affectation.objectif = 250.0;
    affectation.colorID = 1;
    CPPString affectationName = P("Chantier Dupont");
    prompts.ExpectDialog(1003).Look(Picture("allocation-1003", 8)).PressEscape();
    editors.EditAffectationDialog(affectationName, affectation, QLRNumberFormat{}, &position);
}

TEST_F(EditingTest, PicturesOfTheGroupRecordAndChequebookDialogs) {
    QLRRecordEditors editors;
    CPPString devise = P("USD");
    Devise dollar;
    dollar.taux = 0.92;
    P("Dollar am\x8Ericain").CopyTo(dollar.monnaie);
    P("$").CopyTo(dollar.symbol);
    prompts.ExpectDialog(1101).Look(Picture("currency-1101", 14)).PressEscape();
    editors.EditDeviseDialog(devise, dollar, false);

    CPPString poste = P("Frais g\x8En\x8Eraux");
    Poste posteRecord;
    posteRecord.colorID = 2;
    Point position{};
    prompts.ExpectDialog(1102).Look(Picture("budget-line-1102", 6)).PressEscape();
    editors.EditPosteDialog(&group, poste, posteRecord, &position);

    // The literal is cut in two because a hexadecimal escape takes every hexadecimal digit that
    // follows: joined, 8E and the a of "alis" would be read as one number.
    CPPString formula = P("1,05*R\x8E" "alis\x8E()");
    prompts.ExpectDialog(1104).Look(Picture("budget-formula-1104", 7)).PressEscape();
    editors.EditBudgetFormulaDialog(formula);

    CPPString colorName = P("Bleu ciel");
    // Each component has 16 bits, so FFFF is full strength and 8000 about half.
    RGBColor color{0x8000, 0xC000, 0xFFFF};
    prompts.ExpectDialog(1105).Look(Picture("colour-1105", 6)).PressEscape();
    editors.EditColorDialog(colorName, color, &position);

    CPPString book = P("Carnet principal");
    Chequier chequier;
    // With 25 cheques from 1234 the book runs to 1258. The next one is given as a small number, as
    // in the fixture's book, and not as a cheque number.
    chequier.first = 1234;
    chequier.number = 25;
    chequier.next = 3;
    P("CH").CopyTo(chequier.prefix);
    prompts.ExpectDialog(1210).Look(Picture("chequebook-1210", 12)).PressEscape();
    editors.EditChequierDialog(book, chequier);
}

TEST_F(EditingTest, PictureOfTheSecurityDialogWithThreeSplits) {
    Titre titre;
    P("FR0000120271").CopyTo(titre.codeISIN);
    titre.initialQuantity = 100.0;
    titre.initialPAMP = 41.5;
    // The balance agrees with the two values above: 100 shares at 41.50 make 4150.
    titre.initialSolde = 4150.0;
    titre.coursAchat = 52.3;
    titre.coursVente = 52.1;
    titre.dateMAJ = Day(12, 5);
    const CPDate dates[] = {Day(3, 2, 2020), Day(15, 6, 2021), Day(1, 9, 2023)};
    for (const CPDate date : dates) {
        // The counter serves as index before it is incremented, so the three passes fill entries
        // 0, 1 and 2 and leave the count at 3. The dates are given oldest first.
        TitreSplit& split = titre.splits[titre.nbOfSplits++];
        split.date = date;
        split.from = 1;
        split.to = 2;
    }
    CPPString titreName = P("Alpha Industries");
    prompts.ExpectDialog(1209).Look(Picture("security-1209", 69)).PressEscape();
    QLRRecordEditors editors;
    editors.EditTitreDialog(compte.get(), titreName, titre, false);
}

TEST_F(EditingTest, PicturesOfTheGroupAccountAndPaymentModeDialogs) {
    QLRRecordEditors editors;
    // The account's file is really written, in the test's folder, so that the path the script
    // gives to the file chooser leads to something.
    testing_files::WriteFileText(Path("Compte courant.cpt"), "CPT3");
    CPPString entry = P("Compte courant.cpt");
    UserCompte account;
    account.solde = 1;
    account.bilan = 1;
    account.save = 1;
    // The file chooser is expected ahead of the dialog: the editor asks for the file first, then
    // shows the entry.
    prompts.ExpectOpenFile(Path("Compte courant.cpt")).ExpectDialog(1100).Look(Picture("group-account-1100", 12));
    prompts.PressEscape();
    editors.EditCompteEntryDialog(&group, entry, Spec("Famille.soc"), account);

    CPPString mode = P("Carte Visa");
    Mode card;
    card.type = 2;
    card.debitModeType.Enabled = 1;
    // The mode type goes with the part of Types of the same name: Differed is filled for the debit
    // and Delta for the credit. A change of one calls for a change of the other.
    card.debitModeType.ModeType = ModeTypeInfo::kDiffered;
    card.debitModeType.Types.Differed.MonthDay = 0xFFFF;
    card.debitModeType.Types.Differed.StopDay = 20;
    card.creditModeType.Enabled = 1;
    card.creditModeType.ModeType = ModeTypeInfo::kDelta;
    card.creditModeType.Types.Delta.DeltaDay = 2;
    card.colorID = 2;
    card.expirationCarte = Day(31, 12, 2027);
    P("Jean Martin").CopyTo(card.titulaireCarte);
    P("4970 1234 5678 9012").CopyTo(card.noCarte);
    P("0892 705 705").CopyTo(card.noAppelCarte);
    Point position{};
    prompts.ExpectDialog(1211).Look(Picture("payment-mode-1211-tab1", 39));
    prompts.ChooseTab(5, 2).Look(Picture("payment-mode-1211-tab2", 39)).PressEscape();
    editors.EditModeDialog(compte.get(), mode, card, QLRNumberFormat{}, &position);

    // This local name hides the fixture's payment mode id within the test. The chequier used
    // further down is still the fixture's book.
    CPPString cheque = P("Ch\x8Fque");
    Mode chequeMode;
    chequeMode.type = 1;
    chequeMode.debitModeType.Enabled = 1;
    chequeMode.debitModeType.ModeType = ModeTypeInfo::kDelta;
    chequeMode.debitModeType.Types.Delta.DeltaDay = 5;
    chequeMode.chequierID = static_cast<std::uint16_t>(chequier);
    prompts.ExpectDialog(1211).Look(Picture("payment-mode-1211-cheque", 39)).PressEscape();
    editors.EditModeDialog(compte.get(), cheque, chequeMode, QLRNumberFormat{}, &position);
}

using ListDialogsPictures = testing_list_actions::ListActionTest;

TEST_F(ListDialogsPictures, PicturesOfTheListActionsDialogs) {
    double amount = 0.0;
    // The same dialog is grabbed twice, for one operation and then for three, with a negative and
    // a positive total.
    prompts.ExpectDialog(1203).Look(Picture("reconciliation-1203-one", 12)).PressEscape();
    RunPointageDialog(*list, Day(14, 6), 1, amount, -42.10);
    prompts.ExpectDialog(1203).Look(Picture("reconciliation-1203-several", 12)).PressEscape();
    RunPointageDialog(*list, Day(14, 6), 3, amount, 1250.0);

    CPPString libelle = P("Groupement d'op\x8Erations");
    CPDate date = Day(15, 6);
    std::int16_t mode = carte;
    prompts.ExpectDialog(1305).Look(Picture("grouping-1305", 9)).PressEscape();
    RunGrouperDialog(*compte, 2, libelle.GetPtr(), date, mode);

    CPPString no = P("R-0013");
    // The date in the label matches the variable set for the grouping dialog, 15 June 2024, which
    // is passed again here.
    CPPString remise = P("Remise du 15/06/24");
    std::uint8_t group = 1, copyNoRemise = 1, copyNoPiece = 0, edit = 1;
    // The variable held the card's id for the grouping dialog; it is cleared so that the
    // remittance doesn't start with that mode.
    mode = 0;
    prompts.ExpectDialog(1307).Look(Picture("remittance-1307", 17)).PressEscape();
    RunRemiseDialog(*compte, 3, no.GetPtr(), group, remise.GetPtr(), date, mode, copyNoRemise, copyNoPiece, edit,
                    1234.5);

    CPDate settled = 0, estimated = 0;
    // The settlement starts from the cheque mode with no book chosen.
    std::int16_t modeID = cheque, book = 0;
    Str255 number{};
    std::uint8_t acompte = 0, generate = 0, kind = 0, sequence = 0, notices = 0;
    CPFileSpec file;
    CPArray_T<ListDataItem> rows;
    prompts.ExpectDialog(1300).Look(Picture("settlement-1300", 18)).PressEscape();
    RunReglementDialog(*list, 1, settled, modeID, book, number, amount, acompte, -42.10, estimated, rows, generate, kind,
                       sequence, file, notices);

    // A value goes with its own flag: the category and the label are both filled and flagged, and
    // the test sets nothing else.
    ApplyInfos infos;
    infos.hasCategorie = 1;
    infos.categorie = categorie;
    P("Loyer").CopyTo(infos.libelle);
    infos.hasLibelle = 1;
    prompts.ExpectDialog(1304).Look(Picture("apply-to-1304", 40)).PressEscape();
    RunApplyToDialog(*compte, infos);

    // Two more accounts are opened so that the chooser has something to offer besides the current
    // one. The name is in UTF-8 here, where é takes two bytes, and not in Mac Roman.
    auto livret = New("Livret d'\xC3\xA9pargne.cpt");
    auto joint = New("Compte joint.cpt");
    std::int16_t target = 0;
    prompts.ExpectDialog(907).Look(Picture("destination-907", 3)).PressEscape();
    QLRRecordEditors editors;
    editors.ChooseTargetDialog(compte.get(), target, nullptr);
    // The test opened these accounts itself and closes them itself, once the chooser that could
    // list them has returned.
    livret->Close();
    joint->Close();
}

}  // namespace
