// Operations built from downloaded lines: the date found in the label, cheque books, bank labels
// with their VAT and month rules; and a line's label kept as a bank label.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include "model/records/CompanyRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_bankimport;

// Sets up an account holding a cheque book, a cheque mode tied to it, a 20 % VAT rate and three
// bank labels with different month rules. The tests pass hand-made or stored lines to the module
// and read the outcome from the built operation and from the account's sets.
class BuildTest : public BankImportTest {
protected:
    // The order counts: the mode takes the book's ID and the PRLV label takes the rate's ID, so
    // the book and the rate must be added first.
    BuildTest() {
        Chequier book;
        book.first = 1000000;
        book.number = 25;
        book.next = 1;
        bookID = Add(compte->GetChequiersSet(), "Carnet", book);
        chequeMode = AddMode("Ch\x8Fque", 1, "", false, static_cast<std::uint16_t>(bookID));
        TauxTVA rate;
        rate.taux = 20.0;
        rateID = Add(compte->GetTauxTVASet(), "Normal", rate);
        LibelleTelematique prlv;
        prlv.tva = static_cast<std::uint16_t>(rateID);
        // This rule leaves the month of the operation's own date: 10 June gives 6. The label's own
        // text stays empty, and the line's label is then kept as it is.
        prlv.mois = 0xFFFF;
        Add(compte->GetLibellesSet(), "PRLV", prlv);
        LibelleTelematique loyer;
        // Month rule 0 gives the month after the date's, wrapping at the year's end: June gives 7
        // and December gives 1.
        loyer.mois = 0;
        CopyPString(loyer.libelle, P("Loyer"), 255);
        Add(compte->GetLibellesSet(), "LOYER", loyer);
        LibelleTelematique salaire;
        // This rule gives the month before the date's, so 28 January gives 12.
        salaire.mois = 0xFFFE;
        CopyPString(salaire.libelle, P("Salaire"), 255);
        // The backslash splits the name into two parts: VIR is met in the line's first label and
        // SALAIRE in its second.
        Add(compte->GetLibellesSet(), "VIR\\SALAIRE", salaire);
    }

    // Hands the record over as raw bytes with its size, so Record must be the plain structure that
    // the set stores. The ID returned is what other records use to refer to this one.
    template <typename Record>
    static std::int16_t Add(CPResourceSet* set, const std::string& name, const Record& record) {
        const std::int16_t id = set->GetUniqueID();
        CPPString text = P(name);
        set->Add(id, text.GetPtr(), &record, sizeof record);
        return id;
    }

    // Reads the book from the set again, so it sees what building an operation wrote there.
    std::uint16_t BookNext() {
        Chequier book;
        compte->GetChequiersSet()->Get(bookID, &book, sizeof book);
        return book.next;
    }

    std::int16_t bookID = 0;
    std::int16_t chequeMode = 0;
    std::int16_t rateID = 0;
};

TEST_F(BuildTest, EachRuleOfTheBuilding) {
    struct Case {
        const char* name;
        const char* libelle;
        const char* libelle2;
        const char* numero;
        CPDate date;
        double amount;
        // What comes out.
        const char* outLibelle;
        CPDate outDate;
        std::uint16_t mois;
        bool chequeMode;
        double tva;
        std::uint16_t bookNext;
    };
    // The book runs from 1000000 to 1000024. With next at 1, cheque 1000000 is the expected one
    // and moves next to 2, while 1000005 takes the cheque mode but leaves next at 1. VAT is taken
    // out of an amount that includes it: -120 * 20 / 120 = -20.
    const Case cases[] = {
        {"the purchase day of a card line", "CARREFOUR 15/03", "", "", Day(20, 3), -20.0, "CARREFOUR 15/03",
         Day(15, 3), 3, false, 0.0, 1},
        {"a full date followed by a letter is found loosely", "ACHAT 12/03/2024X", "", "", Day(20, 3), -5.0,
         "ACHAT 12/03/2024X", Day(12, 3), 3, false, 0.0, 1},
        {"a seven-digit cheque number is no date", "CHQ 1234567", "", "", Day(20, 3), -5.0, "CHQ 1234567",
         Day(20, 3), 3, false, 0.0, 1},
        {"a date over a year old stays without a bank label", "ACHAT 01/01/2022", "", "", Day(10, 6), -5.0,
         "ACHAT 01/01/2022", Day(1, 1, 2022), 1, false, 0.0, 1},
        {"the next cheque of the book moves it on", "CHEQUE", "", "1000000", Day(10, 6), -50.0, "CHEQUE", Day(10, 6),
         6, true, 0.0, 2},
        {"another cheque of the book does not", "CHEQUE", "", "1000005", Day(10, 6), -50.0, "CHEQUE", Day(10, 6), 6,
         true, 0.0, 1},
        {"a cheque outside the book", "CHEQUE", "", "2000000", Day(10, 6), -50.0, "CHEQUE", Day(10, 6), 6, false, 0.0,
         1},
        {"a bank label's VAT at 20 %", "PRLV EDF", "", "", Day(10, 6), -120.0, "PRLV EDF", Day(10, 6), 6, false,
         -20.0, 1},
        {"month rule 0 in December", "LOYER DECEMBRE", "", "", Day(10, 12, 2023), -500.0, "Loyer",
         Day(10, 12, 2023), 1, false, 0.0, 1},
        {"a date over a year old gives way to the line's with a bank label", "LOYER 01/01/2022", "", "", Day(10, 6),
         -500.0, "Loyer", Day(10, 6), 7, false, 0.0, 1},
        {"the second part found in the second label", "VIR SEPA", "SALAIRE JUIN", "", Day(28, 1), 2000.0, "Salaire",
         Day(28, 1), 12, false, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one account, so next goes back to 1 each time; otherwise the case that
        // uses cheque 1000000 would leave 2 for those after it.
        Chequier book;
        compte->GetChequiersSet()->Get(bookID, &book, sizeof book);
        book.next = 1;
        compte->GetChequiersSet()->Set(bookID, &book, sizeof book);
        QLRInternetDataItem line;
        line.SetKind(qlr_internet_tag::kOperation);
        CopyPString(line.libelle, P(c.libelle), 128);
        CopyPString(line.libelle2, P(c.libelle2), 128);
        CopyPString(line.numero, P(c.numero), 20);
        line.date = c.date;
        line.amount = c.amount;
        Operation operation;
        module->BuildOperationFromLine(line, operation);
        // A bank label's text replaces both labels of the line, so the joined form is expected
        // only when there is a second label and the outcome is not Salaire. The std::string makes
        // the comparison one of text, not of pointers.
        const std::string expectedLabel =
            c.libelle2[0] == 0 || std::string(c.outLibelle) == "Salaire" ? c.outLibelle
                                                                           : std::string(c.libelle) + " \xA5 " + c.libelle2;
        EXPECT_EQ(Bytes(operation.libelle), expectedLabel);
        EXPECT_EQ(operation.date, c.outDate);
        EXPECT_EQ(operation.mois, c.mois);
        // Mode 0 stands for no payment mode, as for a cheque number that lies outside the book.
        EXPECT_EQ(operation.mode, c.chequeMode ? static_cast<std::uint16_t>(chequeMode) : 0);
        EXPECT_NEAR(operation.montantTva, c.tva, 1e-9);
        EXPECT_EQ(BookNext(), c.bookNext);
        EXPECT_DOUBLE_EQ(operation.montant, c.amount);
        // Reconciled at once by default, with the line's date and the mark of a reconciliation.
        EXPECT_EQ(operation.status, 2);
        EXPECT_EQ(operation.datePointe, c.date);
        EXPECT_EQ(Bytes(operation.releve), "@");
    }
}

TEST_F(BuildTest, TheSecondLabelJoinsTheFirst) {
    QLRInternetDataItem line;
    CopyPString(line.libelle, P("VIREMENT"), 128);
    CopyPString(line.libelle2, P("DE DUPONT"), 128);
    line.date = Day(10, 6);
    Operation operation;
    // With the default pointing switched off, the operation is built as committed, status 1, and
    // gets no reconciliation mark. The preference must change before the build.
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.defaultActionPointer = 0; });
    module->BuildOperationFromLine(line, operation);
    EXPECT_EQ(Bytes(operation.libelle), "VIREMENT \xA5 DE DUPONT");
    EXPECT_EQ(operation.status, 1);
    EXPECT_EQ(Bytes(operation.releve), "");
}

TEST_F(BuildTest, AMemorizedLabelBecomesABankLabelWhenAccepted) {
    WriteStore("OPER\t10/06/24\tPRLV FREE\t-29,99\t\t\r");
    OpenModule();
    // The fixture has already added labels, so the test compares with this count and not with
    // zero.
    const std::int32_t before = compte->GetLibellesSet()->CountResources();
    // Stands in for the label dialog: it notes the name, text and pointing flag offered to the
    // user, then answers with accept.
    struct Editors : QLREditorServices {
        bool EditLibelleTelematiqueDialog(QLRCompte*, StringPtr name, LibelleTelematique& record) override {
            seen = Bytes(name) + " " + Bytes(record.libelle) + " " + std::to_string(record.pointe);
            return accept;
        }
        bool accept = false;
        std::string seen;
    } editors;
    SetEditorServices(&editors);
    module->MemorizeLineLabel(1);
    EXPECT_EQ(editors.seen, "PRLV FREE PRLV FREE 1");
    EXPECT_EQ(compte->GetLibellesSet()->CountResources(), before);
    // Memorizing the same line twice adds two records, as an existing label of that name does not
    // stop the second.
    editors.accept = true;
    module->MemorizeLineLabel(1);
    module->MemorizeLineLabel(1);
    EXPECT_EQ(compte->GetLibellesSet()->CountResources(), before + 2);
    // The editors object is local, so it must be withdrawn before it goes out of scope.
    SetEditorServices(nullptr);
}

}  // namespace
