// The sales-document editor: numbers proposed and drawn from the group's counters (never twice,
// given back when a failed run drew one for nothing), the kind switcher with its dates, numbers
// and addresses, due dates from the payment terms, the title, the payment checks and the
// operation request written into the summary on OK only.

#include "tests/app/business/sales/SalesTesting.h"

#include "app/business/sales/QLRSalesRecordEditors.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace testing_sales;

// Most of these are item numbers within the dialog, passed to Field, Click, Type and ChooseTab; a
// renumbered item has to be changed here too.
constexpr int kKind = 3;
constexpr int kDate = 5;
constexpr int kNumber = 7;
constexpr int kLibelle = 12;
constexpr int kTabs = 15;
constexpr int kAddressTitle = 16;
constexpr int kSociete = 18;
constexpr int kLineText = 36;
constexpr int kMakeFacture = 49;
constexpr int kEcheance = 63;
constexpr int kOperation = 70;
constexpr int kPayment = 81;
constexpr int kPaidPart = 86;
constexpr int kPaidAmount = 87;
// These two are positions in the kind switcher's menu, the second argument of ChooseEntry, and not
// dialog items like the constants before them.
constexpr int kQuoteEntry = 1;
constexpr int kInvoiceEntry = 7;

const std::string kCannotCancel = "Vous ne pouvez pas annuler une pièce déjà éditée !";

// The title is read from the Qt window itself, so it is what the person sees; toStdString gives
// UTF-8, which lets it compare with the accented literals of the tests.
std::string Title(platform::DialogPort& panel) {
    return panel.DialogPanel()->GetWidget()->windowTitle().toStdString();
}

// Each test queues its keys, clicks and expected alerts on prompts first, then Run opens the
// editor and plays them. The Look callbacks therefore execute inside Run, and the locals they
// capture by reference must still be alive then.
class FactureDialogTest : public SalesTest {
protected:
    // An invoice saved before, of 15 January 2024.
    Facture Saved(const char* libelle) {
        // The number is set already, so tests using this document pass false as Run's second
        // argument and need no draw from the counter.
        Facture facture = NewDocument();
        facture.header.date = MakeCPDate(15, 1, 2024);
        preference_testing::SetText(facture.header.numero, "F2024-0042");
        preference_testing::SetText(facture.header.libelle, libelle);
        return facture;
    }
};

TEST_F(FactureDialogTest, ANewInvoiceDrawsItsNumberOnlyWhenValidated) {
    for (const bool validate : {true, false}) {
        SCOPED_TRACE(validate);
        SetRegime(1);
        QLRUserFacturesPrefs prefs = Prefs();
        // The validated pass comes first and leaves the counter at 2; without this reset the
        // cancelled pass would propose F2024-0002 instead of F2024-0001.
        prefs.nextNoFacture = 1;
        group.SetFacturesPrefs(prefs);
        Facture facture = NewDocument();
        std::string shown;
        std::string title;
        // The field and title are captured before any key is pressed, which shows that the
        // proposed number is already visible in both while the counter has not moved.
        prompts.ExpectDialog(kFactureDialog).Look([&](platform::DialogPort& panel) {
            shown = Field(panel, kNumber);
            title = Title(panel);
        });
        // The closing key is added to the script after the Look, so both passes see the same
        // proposal and differ only in how they end.
        if (validate)
            prompts.PressReturn();
        else
            prompts.PressEscape();
        EXPECT_EQ(Run(facture, true), validate ? 1 : 0);
        EXPECT_EQ(shown, "F2024-0001");
        EXPECT_EQ(title, "Facture n° F2024-0001 du 15/01/24");
        // Showing a number does not consume it: the counter goes from 1 to 2 on Return and stays
        // at 1 on Escape.
        EXPECT_EQ(Prefs().nextNoFacture, validate ? 2u : 1u);
        // After Escape the document keeps an empty number, although F2024-0001 stood in the field.
        EXPECT_EQ(Text(facture.header.numero), validate ? "F2024-0001" : "");
        if (validate) {
            EXPECT_EQ(Text(facture.header.libelle), "Facture") << "the kind's name as the default label";
            EXPECT_TRUE(EqualCPDates(facture.header.date, MakeCPDate(15, 1, 2024), false));
        }
    }
}

TEST_F(FactureDialogTest, ADocumentButtonDrawsTheNumberAndForbidsCancelling) {
    Facture facture = NewDocument();
    // Pressing the button commits the number, so Escape is answered by an alert and the editor
    // stays open. The Return that follows is what ends the run.
    prompts.ExpectDialog(kFactureDialog)
        .Click(kMakeFacture)
        .PressEscape()
        .ExpectAlert(kCannotCancel)
        .PressReturn();
    // The result is 1 because the run finished by validation, the refused Escape having no effect
    // on it.
    EXPECT_EQ(Run(facture, true), 1);
    EXPECT_EQ(Text(facture.header.numero), "F2024-0001");
    // The button moved the counter from 1 to 2 and the later Return reused the same number; a
    // second draw would have left 3.
    EXPECT_EQ(Prefs().nextNoFacture, 2u) << "drawn once";
}

TEST_F(FactureDialogTest, ANumberHeldByAnotherDocumentIsPassedOver) {
    Facture held = NewDocument();
    preference_testing::SetText(held.header.numero, "F2024-0001");
    std::uint32_t position = 0;
    // Adding the document directly does not advance the counter, so the next number it offers,
    // F2024-0001, is already taken.
    group.AddFacture(held, position, false);
    Facture facture = NewDocument();
    // The collision is reported on validation, and the alert does not stop it: no second Return is
    // scripted, yet the run ends with 1.
    prompts.ExpectDialog(kFactureDialog)
        .PressReturn()
        .ExpectAlert("Attention, le numéro de facture a changé car le précédent a été utilisé !");
    EXPECT_EQ(Run(facture, true), 1);
    EXPECT_EQ(Text(facture.header.numero), "F2024-0002");
    // Number 1 is skipped and number 2 is used, so the next one free is 3.
    EXPECT_EQ(Prefs().nextNoFacture, 3u);
}

TEST_F(FactureDialogTest, ARunThatFailsGivesBackTheNumberItDrewForNothing) {
    // A refused validation draws the number; the run then ends by an exception.
    for (const bool drawnElsewhere : {false, true}) {
        // Both passes draw number 1 and then fail; they differ in whether the counter moves again
        // before the failure.
        SCOPED_TRACE(drawnElsewhere);
        QLRUserFacturesPrefs prefs = Prefs();
        prefs.nextNoFacture = 1;
        group.SetFacturesPrefs(prefs);
        Facture facture = NewDocument();
        prompts.ExpectDialog(kFactureDialog);
        // TypeKeys takes prompts as an argument, so the chain is split here, but the steps still
        // belong to the dialog expected just before.
        TypeKeys(prompts, 35, "LIV")
            .ChooseTab(kTabs, 4)
            .Click(kOperation)
            .Click(kPayment)
            .Click(kPaidPart)
            .Type(kPaidAmount, "999")
            .PressReturn()
            .ExpectAlert("Le règlement ne peut être supérieur au solde de la facture !")
            .Look([&](platform::DialogPort&) {
                // The counter is at 2 while the editor is still open: the number is drawn before
                // the payment check refuses the validation.
                EXPECT_EQ(Prefs().nextNoFacture, 2u);
                // Moving the counter to 3 stands for another document taking number 2 in the
                // meantime.
                if (drawnElsewhere) {
                    QLRUserFacturesPrefs moved = Prefs();
                    moved.nextNoFacture = 3;
                    group.SetFacturesPrefs(moved);
                }
                // Thrown from inside the callback, the exception unwinds through the open editor
                // and out of Run, which takes neither the OK nor the Cancel path.
                throw std::runtime_error("lost");
            });
        EXPECT_THROW(Run(facture, true), std::runtime_error);
        // The number is given back only if the counter still stands where this run left it. From 2
        // it returns to 1; from 3 it stays, since going back would issue number 2 a second time.
        EXPECT_EQ(Prefs().nextNoFacture, drawnElsewhere ? 3u : 1u);
    }
}

TEST_F(FactureDialogTest, AQuoteTurnedIntoAnInvoiceKeepsItsNumberAndBackAgainLosesTheInvoices) {
    // A quote keeps its number and date in no_devis and date_devis, apart from the invoice's
    // numero and date, which is why one document can carry both sets.
    Facture quote = NewDocument(FactureHeader::kDevis);
    quote.header.date_devis = MakeCPDate(3, 1, 2024);
    preference_testing::SetText(quote.header.no_devis, "D2401-007");
    preference_testing::SetText(quote.header.libelle, "Devis");
    std::vector<std::string> shown;
    prompts.ExpectDialog(kFactureDialog)
        .ChooseEntry(kKind, kInvoiceEntry)
        .Look([&](platform::DialogPort& panel) { shown = {Field(panel, kNumber), Field(panel, kDate)}; })
        .PressReturn();
    Facture invoice = quote;
    // The document is run as an existing one, yet the switch of kind still gives it an invoice
    // number, because it had none.
    EXPECT_EQ(Run(invoice, false), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"F2024-0001", "15/01/24"}));
    EXPECT_EQ(invoice.header.etat, FactureHeader::kFacture);
    // Both numbers are held after the conversion, and the way back depends on the quote's number
    // having survived.
    EXPECT_EQ(Text(invoice.header.no_devis), "D2401-007");
    EXPECT_EQ(Text(invoice.header.numero), "F2024-0001");

    // The second run starts from the result of the first, so it undoes a real conversion; shown is
    // overwritten by the new callback.
    prompts.ExpectDialog(kFactureDialog)
        .ChooseEntry(kKind, kQuoteEntry)
        .Look([&](platform::DialogPort& panel) { shown = {Field(panel, kNumber), Field(panel, kDate)}; })
        .PressReturn();
    EXPECT_EQ(Run(invoice, false), 1);
    // The quote's own number and its date of 3 January come back, not the invoice's 15 January.
    EXPECT_EQ(shown, (std::vector<std::string>{"D2401-007", "03/01/24"}));
    EXPECT_EQ(invoice.header.etat, FactureHeader::kDevis);
    EXPECT_EQ(Text(invoice.header.numero), "");
    // A date of 0 means no date: the invoice's date is cleared together with its number.
    EXPECT_EQ(invoice.header.date, 0u);
    EXPECT_EQ(Text(invoice.header.no_devis), "D2401-007");
}

TEST_F(FactureDialogTest, LeavingTheDateProposesTheNumberOfTheNewDate) {
    Facture quote = NewDocument(FactureHeader::kDevis);
    std::vector<std::string> numbers;
    // One callback serves four points of the script, so the order of numbers is the order in which
    // the proposals were seen.
    const auto note = [&](platform::DialogPort& panel) { numbers.push_back(Field(panel, kNumber)); };
    // The click on the label takes the focus out of the date, and that is when the number is
    // worked out again; typing a date alone is not enough.
    prompts.ExpectDialog(kFactureDialog)
        .Look(note)
        .Look(Empty({kDate}))
        .Type(kDate, "15/02/24")
        .Click(kLibelle)
        .Look(note)
        // Another document drew meanwhile: the next proposal says so, once.
        .Look([this](platform::DialogPort&) {
            // The counter is raised behind the open editor, as a draw by another document would
            // do, so the proposal on screen is out of date.
            QLRUserFacturesPrefs prefs = Prefs();
            prefs.nextNoDevis = 5;
            group.SetFacturesPrefs(prefs);
        })
        .Type(kDate, "")
        .Look(Empty({kDate}))
        .Type(kDate, "16/02/24")
        .Click(kLibelle)
        .ExpectAlert("Attention, le numéro de devis a changé car le précédent a été utilisé !")
        .Look(note)
        .Type(kDate, "")
        .Click(kLibelle)
        .Look(note)
        .PressReturn();
    EXPECT_EQ(Run(quote, true), 1);
    // The month in the number follows the date, D2401 to D2402, with the counter still at 1.
    // Raised to 5, it gives D2402-005 after an alert, and leaving an empty date keeps that number
    // without a second alert.
    EXPECT_EQ(numbers, (std::vector<std::string>{"D2401-001", "D2402-001", "D2402-005", "D2402-005"}));
    EXPECT_EQ(Text(quote.header.no_devis), "D2402-005");
}

TEST_F(FactureDialogTest, ADeliveryNoteShowsItsDeliveryAddressCopiedFromTheBilling) {
    Facture note = NewDocument(FactureHeader::kBonLivraison);
    preference_testing::SetText(note.header.libelle, "Livraison");
    preference_testing::SetText(note.header.no_bl, "BL001");
    note.header.date_bl = MakeCPDate(12, 1, 2024);
    // The delivery flag is set but the test writes a company only into the billing address, so the
    // name seen on the delivery tab has to come from there.
    note.header.hasLivraison = 1;
    preference_testing::SetText(note.facturation.societe, "Librairie Martin");
    std::vector<std::string> shown;
    prompts.ExpectDialog(kFactureDialog)
        .ChooseTab(kTabs, 1)
        .Look([&](platform::DialogPort& panel) {
            shown = {Field(panel, kAddressTitle), Field(panel, kSociete)};
        })
        .PressReturn();
    EXPECT_EQ(Run(note, false), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Adresse de livraison :", "Librairie Martin"}));
    // The copy reaches the document itself and is not just displayed.
    EXPECT_EQ(Text(note.livraison.societe), "Librairie Martin");
    EXPECT_EQ(note.header.date, 0u) << "a delivery note has no invoice date";
}

// This test has no fixture, so it sets the locale and time zone itself and undoes both at its end.
// The checks are EXPECT and not ASSERT, so a failing case cannot skip that cleanup.
TEST(FactureTermsTest, TheTermsGiveTheDueDate) {
    testing_locale::UseLocale("fr_FR");
    platform::SetTimeZoneOverride("Europe/Paris");
    const struct {
        // The position is the entry's place in the list of terms, which is not the code stored in
        // a document.
        int position;
        CPDate base;
        // A typed date counts for position 1, where 0 means none was typed and the base date is
        // used.
        CPDate typed;
        // Position 3 takes 31 January to 29 February 2024, where 30 days would give 1 March.
        // Position 6 takes 15 January to 29 February, 45 days later, and position 12 takes 11
        // January to 10 May, 120 days later. Position 5 gives 10 April from both 5 and 10 March.
        CPDate due;
    } cases[] = {
        {1, MakeCPDate(15, 1, 2024), MakeCPDate(2, 3, 2024), MakeCPDate(2, 3, 2024)},
        {1, MakeCPDate(15, 1, 2024), 0, MakeCPDate(15, 1, 2024)},
        {2, MakeCPDate(15, 1, 2024), 0, MakeCPDate(15, 1, 2024)},
        {3, MakeCPDate(31, 1, 2024), 0, MakeCPDate(29, 2, 2024)},
        {4, MakeCPDate(15, 1, 2024), 0, MakeCPDate(29, 2, 2024)},
        {5, MakeCPDate(5, 3, 2024), 0, MakeCPDate(10, 4, 2024)},
        {5, MakeCPDate(10, 3, 2024), 0, MakeCPDate(10, 4, 2024)},
        {6, MakeCPDate(15, 1, 2024), 0, MakeCPDate(29, 2, 2024)},
        {8, MakeCPDate(1, 1, 2024), 0, MakeCPDate(31, 3, 2024)},
        {12, MakeCPDate(11, 1, 2024), 0, MakeCPDate(10, 5, 2024)},
        {15, MakeCPDate(15, 1, 2024), 0, MakeCPDate(15, 1, 2024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const std::uint8_t code = FactureTermsCodeAt(static_cast<std::int16_t>(c.position));
        // Turning a position into its code and back must give the same position, or a saved
        // document would reopen on other terms.
        EXPECT_EQ(FactureTermsPositionOf(code), c.position);
        EXPECT_TRUE(EqualCPDates(ComputeFactureDueDate(code, c.base, c.typed), c.due, false));
    }
    // Position 6 has code 15, which shows that the two numberings must not be exchanged.
    EXPECT_EQ(FactureTermsCodeAt(6), 15) << "45 days";
    // Code 0 falls back to the first entry.
    EXPECT_EQ(FactureTermsPositionOf(0), 1);
    platform::SetTimeZoneOverride("");
    testing_locale::UseLocale("");
}

TEST_F(FactureDialogTest, ANegativeInvoiceIsACreditNoteAndSettled) {
    Facture facture = Saved("Retour");
    // The line comes to -2 × 12.5 = -25 before VAT, and -30 with VAT at 20 %.
    facture.AddLigne(Named(Ligne(articleLivre, -2, 12.5, taux20, 0, 0, "LIV-01"), "Livre"));
    facture.header.solde = -30.0;
    std::string title;
    prompts.ExpectDialog(kFactureDialog)
        .Look([&](platform::DialogPort& panel) { title = Title(panel); })
        .PressReturn();
    EXPECT_EQ(Run(facture, false), 1);
    // The test never changes the kind of the document; the negative amount alone turns the title
    // from Facture to Avoir.
    EXPECT_EQ(title, "Avoir n° F2024-0042 du 15/01/24");
    // It is marked settled even though the balance given to it was -30 and not zero.
    EXPECT_EQ(facture.header.soldee, 1);
    EXPECT_DOUBLE_EQ(facture.header.total_ttc, -30.0);
}

TEST_F(FactureDialogTest, APaymentAboveTheBalanceIsRefusedAndTheRequestGoesToTheSummary) {
    Facture facture = Saved("Commande");
    // 8 × 12.5 = 100 before VAT and 120 with it, which matches the balance set next and is the
    // ceiling for the payment.
    facture.AddLigne(Named(Ligne(articleLivre, 8, 12.5, taux20, 0, 0, "LIV-01"), "Livre"));
    facture.header.solde = 120.0;
    std::string replaced;
    std::vector<bool> hidden;
    prompts.ExpectDialog(kFactureDialog)
        .ChooseTab(kTabs, 4)
        .Look([&](platform::DialogPort& panel) {
            // The six items are looked at after the tab is chosen but before the operation is
            // asked for, and must be hidden at that moment.
            for (int item = 75; item <= 80; ++item)
                hidden.push_back(!IsShown(panel, item));
        })
        .Click(kOperation)
        .Click(kPayment)
        .Click(kPaidPart)
        .Type(kPaidAmount, "150")
        .PressReturn()
        .ExpectAlert("Le règlement ne peut être supérieur au solde de la facture !")
        .Look([&](platform::DialogPort& panel) { replaced = Field(panel, kPaidAmount); })
        .PressReturn();
    EXPECT_EQ(Run(facture, false), 1);
    EXPECT_EQ(hidden, std::vector<bool>(6, true));
    // The refused 150 is replaced by the balance of 120, so the second Return passes without
    // anything being typed again.
    EXPECT_EQ(replaced, "120,00");
    const FactureOperationRequest request = GetFactureOperationRequest(summary);
    EXPECT_EQ(request.createOperation, 1);
    EXPECT_EQ(request.planned, 1);
    EXPECT_EQ(request.addPayment, 1);
    EXPECT_EQ(request.paymentIsBalance, 1) << "the amount is the balance";
    EXPECT_DOUBLE_EQ(request.paymentAmount, 120.0);
    // The script chooses no account, so the request carries the one the editor proposes, the first
    // of the group's accounts.
    EXPECT_EQ(request.account, static_cast<std::uint16_t>(group.GetComptesSet()->GetIDAt(1, true)));
}

TEST_F(FactureDialogTest, CancellingLeavesTheDocumentAndTheSummaryAsTheyWere) {
    Facture facture = Saved("Commande");
    facture.header.solde = 50.0;
    FillFactureSummary(facture, summary);
    // A marker in a reserved byte makes the comparison notice a summary that was cleared and
    // refilled, even with the same values.
    summary.reserved3[0] = 0x5A;
    FactureSummary before = summary;
    Facture kept = facture;
    // Text is typed in the line entry and an operation is requested, so that Escape has changes to
    // both the document and the summary to throw away.
    prompts.ExpectDialog(kFactureDialog)
        .Type(kLineText, "Frais")
        .ChooseTab(kTabs, 4)
        .Click(kOperation)
        .PressEscape();
    EXPECT_EQ(RunFactureDialog(group, facture, false, nullptr, summary, false, 0.0), 0);
    EXPECT_EQ(std::memcmp(&before, &summary, sizeof summary), 0);
    // The text typed in the entry row must not have become a line of the document.
    EXPECT_EQ(facture.CountLignes(), kept.CountLignes());
}

TEST_F(FactureDialogTest, ADividedInvoiceCannotPassItsLimit) {
    Facture facture = Saved("Acompte");
    facture.AddLigne(Named(Ligne(articleLivre, 8, 12.5, taux20, 0, 0, "LIV-01"), "Livre"));
    // The line totals 120 with VAT against a limit of 100, so Return is refused and the editor
    // stays open. Escape is still allowed here, unlike after a document button, and the run gives
    // 0.
    prompts.ExpectDialog(kFactureDialog)
        .PressReturn()
        .ExpectAlert("Vous ne pouvez pas diviser une facture sur la partie déjà payée !")
        .PressEscape();
    FillFactureSummary(facture, summary);
    EXPECT_EQ(RunFactureDialog(group, facture, false, nullptr, summary, true, 100.0), 0);
}

TEST_F(FactureDialogTest, TheProgramsEditorsRunTheEditor) {
    QLRSalesRecordEditors editors;
    Facture facture = Saved("Commande");
    FillFactureSummary(facture, summary);
    prompts.ExpectDialog(kFactureDialog).PressReturn();
    EXPECT_EQ(editors.RunFactureEditor(&group, facture, false, nullptr, summary, false, 0.0), 1);
    // Without a group the call gives 0, and no dialog is scripted for it.
    EXPECT_EQ(editors.RunFactureEditor(nullptr, facture, false, nullptr, summary, false, 0.0), 0);
}

}  // namespace
