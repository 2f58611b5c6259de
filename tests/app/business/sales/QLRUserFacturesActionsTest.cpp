// The invoice list's undoable changes on a company group: new and edit never kept, duplicate,
// divide with its line rule and shared payment, hide, delete with the printed files, the account
// operation, each undone and redone record for record.

#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/business/sales/QLRUserFacturesActions.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPText.h"
#include "tests/app/business/sales/SalesListTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace cmd = qlr_factures_command;
using testing_pstring::Bytes;

// Adds to the shared sales list fixture a zero tax rate and the helpers that build invoices from
// short strings and read them back. The tests run a command on the list module, then look at the
// group's records, at what the scripted editor was handed and at what the action handler can undo
// or redo.
class FacturesActionsTest : public testing_sales_list::SalesListTest {
protected:
    // The rate has to be in the group before a line can name it. At 0 % the amounts before and
    // after tax are equal, so expected totals are plain sums of quantity times price.
    FacturesActionsTest() {
        TauxTVA zero;
        zero.taux = 0.0;
        taux0 = testing_invoices::AddNamed(group.GetTauxTVASet(), "0%", zero);
    }

    // A document whose lines are "reference:quantity:price" at 0 %, its totals theirs.
    std::uint32_t Store(const char* libelle, std::uint8_t etat, std::initializer_list<const char*> lines,
                        double paid = 0.0) {
        Facture facture;
        FactureHeader& header = facture.header;
        SetText(header.libelle, libelle);
        header.etat = etat;
        // The number goes in the field that fits the state, and a state that is neither invoice
        // nor quote fills the delivery note number. Each document stored here carries the same
        // "N-1", which the deletion tests rely on for the name of the printed file.
        SetText(etat == FactureHeader::kFacture ? header.numero : etat == FactureHeader::kDevis ? header.no_devis
                                                                                                 : header.no_bl,
                "N-1");
        double total = 0.0;
        for (const char* line : lines) {
            char reference[16] = {};
            double quantity = 0.0;
            double price = 0.0;
            // The width 15 leaves room for the closing zero in the 16 bytes. "A:5:10" gives
            // reference A, quantity 5 and price 10, which adds 50 to the total.
            std::sscanf(line, "%15[^:]:%lf:%lf", reference, &quantity, &price);
            facture.AddLigne(Ligne(articleLivre, quantity, price, taux0, 0.0, 0.0, reference));
            total += quantity * price;
        }
        // One sum serves both totals because of the zero rate.
        header.total_ht = header.total_ttc = total;
        header.solde = total - paid;
        // A document without value is not settled although its balance is zero. 100 with 100 paid
        // gives 1, 100 with 60 paid gives 0, and no lines at all gives 0.
        header.soldee = header.solde == 0.0 && total != 0.0 ? 1 : 0;
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }

    // Writes the lines as "reference:quantity" parted by spaces, so a whole document compares with
    // one literal such as "A:3 B:1". Prices are left out; the tests check them through the totals.
    static std::string Lines(const Facture& facture) {
        std::string text;
        // Lines are numbered from 1, so the count itself is the last valid number.
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
            const LigneFacture ligne = facture.GetLigne(n);
            char line[64];
            // The %g format drops the decimals of a whole quantity: 3.0 is written as 3.
            std::snprintf(line, sizeof line, "%s%s:%g", text.empty() ? "" : " ", Bytes(ligne.reference).c_str(),
                          ligne.quantity);
            text += line;
        }
        return text;
    }

    // The newest document of the group.
    Facture Newest() {
        // The highest dataID decides, not the place in the walk, so the result does not hang on
        // the order in which the group hands out its documents. The group must hold at least one,
        // otherwise position 0 is read.
        FactureHeader header;
        std::uint32_t position = 0;
        std::uint32_t last = 0;
        std::uint32_t lastID = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            if (header.header.dataID > lastID) {
                lastID = header.header.dataID;
                last = position;
            }
        return Read(last);
    }

    // Identifier of the 0 % rate, given to the lines the tests build.
    std::int16_t taux0 = 0;
};

TEST_F(FacturesActionsTest, NewAndEditedDocumentsAreNeverOfferedForUndo) {
    auto module = OpenList();
    const std::uint32_t first = Store("Premier", FactureHeader::kFacture, {"A:1:10"});
    const std::uint32_t second = Store("Second", FactureHeader::kFacture, {"A:1:20"});
    // The scripted editor returns 1 to keep the document and 0 to cancel. Here it accepts, so the
    // new document really enters the group and the missing undo is not the result of a cancel.
    editor.edit = [](Facture& facture, FactureSummary&, bool, double) {
        SetText(facture.header.libelle, "Nouvelle");
        return std::int16_t{1};
    };
    ASSERT_TRUE(module->ProcessCommand(cmd::kNew));
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_TRUE(editor.runs[0].isNew);
    EXPECT_EQ(group.CountFactures(), 3u);
    EXPECT_FALSE(CanUndo(*module));

    // The edit stops at the first document the user cancels.
    Select(*module, {first, second});
    int calls = 0;
    // The first call accepts and the second cancels. The label is changed in both, so "Second"
    // surviving in the group shows that a cancelled change is not stored.
    editor.edit = [&](Facture& facture, FactureSummary&, bool, double) {
        SetText(facture.header.libelle, "Revu");
        return static_cast<std::int16_t>(++calls == 1 ? 1 : 0);
    };
    // Drops the run recorded by the New command, so that the count below covers the edit alone.
    editor.runs.clear();
    ASSERT_TRUE(module->ProcessCommand(cmd::kEdit));
    EXPECT_EQ(editor.runs.size(), 2u);
    EXPECT_FALSE(editor.runs[0].isNew);
    EXPECT_EQ(Bytes(Read(first).header.libelle), "Revu");
    EXPECT_EQ(Bytes(Read(second).header.libelle), "Second");
    EXPECT_FALSE(CanUndo(*module));
}

// The quote gets a value in the fields a copy has to reset, so a field carried over by mistake
// shows up. The reminders count is the exception: it is expected to come through unchanged.
TEST_F(FacturesActionsTest, ADuplicatedRefusedQuoteIsInProgressWithoutNumbersAndUndoesRecordForRecord) {
    auto module = OpenList();
    Facture quote;
    FactureHeader& header = quote.header;
    SetText(header.libelle, "Devis refus\x8E");
    header.etat = FactureHeader::kDevis;
    // State 3 is the refused quote; the copy must come out with state 1, in progress.
    header.etatDevis = 3;
    header.date_devis = Day(1, 3);
    SetText(header.no_devis, "D-07");
    header.total_ttc = header.total_ht = 250.0;
    // The source is settled with nothing left to pay. The copy has received no payment, so its
    // balance must return to the full 250 and its settled mark to 0.
    header.solde = 0.0;
    header.soldee = 1;
    header.relances = 2;
    header.relance1 = Day(2, 3);
    header.note = 4;
    header.pj = 3;
    header.compte = 1;
    header.operation = 9;
    quote.AddLigne(Ligne(articleLivre, 1.0, 250.0, taux0));
    std::uint32_t position = 0;
    group.AddFacture(quote, position, false);
    // Taken once the quote is stored and before the command, this is the state the undo must bring
    // back. The one taken after the checks is what the redo must produce.
    const std::vector<std::string> before = Snapshot();

    Select(*module, {position});
    ASSERT_TRUE(module->ProcessCommand(cmd::kDuplicate));
    ASSERT_EQ(group.CountFactures(), 2u);
    // The copy is found by its higher dataID, as the command does not report where it was stored.
    const Facture copy = Newest();
    EXPECT_EQ(copy.header.etatDevis, 1);
    EXPECT_EQ(copy.header.date_devis, 0u);
    EXPECT_EQ(Bytes(copy.header.no_devis), "");
    EXPECT_DOUBLE_EQ(copy.header.solde, 250.0);
    EXPECT_EQ(copy.header.soldee, 0);
    EXPECT_EQ(copy.header.relances, 2) << "the reminders count stays";
    EXPECT_EQ(copy.header.relance1, 0u);
    EXPECT_EQ(copy.header.note, 0);
    EXPECT_EQ(copy.header.pj, 0);
    EXPECT_EQ(copy.header.operation, 0u);
    EXPECT_EQ(copy.CountLignes(), 1u);
    const std::vector<std::string> after = Snapshot();

    ASSERT_TRUE(CanUndo(*module));
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(module->GetActionHandler().Redo());
    EXPECT_EQ(Snapshot(), after);
}

// Runs a full division for each case: store, divide through the editor, check both documents,
// undo, redo, then empty the group for the next case.
TEST_F(FacturesActionsTest, DividingSharesTheLinesAndThePayment) {
    // One division: the source's lines and payment, the lines left in the copy, and what both
    // documents must then hold.
    struct Case {
        const char* name;
        std::initializer_list<const char*> lines;
        double paid;
        // The copy's lines as the user leaves them.
        std::initializer_list<const char*> copy;
        const char* sourceLines;
        double sourceTotal, sourceSolde;
        std::uint8_t sourceSoldee;
        double copyTotal, copySolde;
        std::uint8_t copySoldee;
    };
    // In the first case 100 with 60 paid leaves a balance of 40. Line B goes to the copy, the
    // source falls to 60 and its payment covers it, and the copy owes its whole 40. In the third,
    // two of five A leave 3 x 10 + 50 = 80 in the source and put 20 in the copy. In the fourth
    // nothing was owed, so the copy starts settled as well.
    const Case cases[] = {
        {"100 with 60 paid, the copy taking 40", {"A:1:60", "B:1:40"}, 60.0, {"B:1:40"}, "A:1", 60, 0, 1, 40, 40, 0},
        {"unpaid", {"A:1:60", "B:1:40"}, 0.0, {"B:1:40"}, "A:1", 60, 60, 0, 40, 40, 0},
        {"a smaller quantity reduces the line", {"A:5:10", "B:1:50"}, 0.0, {"A:2:10"}, "A:3 B:1", 80, 80, 0, 20, 20, 0},
        {"a settled source settles both", {"A:1:60", "B:1:40"}, 100.0, {"B:1:40"}, "A:1", 60, 0, 1, 40, 0, 1},
        {"a line of its own stays in the copy", {"A:1:60"}, 0.0, {"Z:1:10"}, "A:1", 60, 60, 0, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = OpenList();
        const std::uint32_t position = Store("Facture", FactureHeader::kFacture, c.lines, c.paid);
        const std::vector<std::string> before = Snapshot();
        // Read before the command, since dividing rewrites the source's balance. It is the limit
        // the editor must be given.
        const double balance = Read(position).header.solde;
        editor.runs.clear();
        // Replaces the lines and leaves the header's totals alone, so the totals checked later
        // must be worked out after the editor returns. It also ignores the limit, which lets the
        // settled case pass with a copy of 40 against a balance of 0.
        editor.edit = [&](Facture& copy, FactureSummary&, bool, double) {
            copy.RemoveAllLignes();
            for (const char* line : c.copy) {
                char reference[16] = {};
                double quantity = 0.0;
                double price = 0.0;
                std::sscanf(line, "%15[^:]:%lf:%lf", reference, &quantity, &price);
                copy.AddLigne(Ligne(articleLivre, quantity, price, taux0, 0.0, 0.0, reference));
            }
            return std::int16_t{1};
        };
        Select(*module, {position});
        ASSERT_TRUE(Enabled(*module, cmd::kDivide));
        ASSERT_TRUE(module->ProcessCommand(cmd::kDivide));
        ASSERT_EQ(editor.runs.size(), 1u);
        EXPECT_TRUE(editor.runs[0].divide);
        EXPECT_TRUE(editor.runs[0].isNew);
        EXPECT_DOUBLE_EQ(editor.runs[0].totalLimit, balance) << "the copy may not pass the balance";
        // The source is read again at its old position: the division changes it in place and adds
        // the copy beside it.
        const Facture source = Read(position);
        const Facture copy = Newest();
        EXPECT_EQ(Lines(source), c.sourceLines);
        EXPECT_DOUBLE_EQ(source.header.total_ttc, c.sourceTotal);
        EXPECT_DOUBLE_EQ(source.header.solde, c.sourceSolde);
        EXPECT_EQ(source.header.soldee, c.sourceSoldee);
        EXPECT_DOUBLE_EQ(copy.header.total_ttc, c.copyTotal);
        EXPECT_DOUBLE_EQ(copy.header.solde, c.copySolde);
        EXPECT_EQ(copy.header.soldee, c.copySoldee);
        const std::vector<std::string> after = Snapshot();
        ASSERT_TRUE(module->GetActionHandler().Undo());
        EXPECT_EQ(Snapshot(), before);
        ASSERT_TRUE(module->GetActionHandler().Redo());
        EXPECT_EQ(Snapshot(), after);
        // The list and the action it holds go before the documents they refer to are deleted.
        module.reset();
        FactureHeader header;
        std::uint32_t at = 0;
        // Positions are gathered first and deleted afterwards, so the walk does not run over a
        // group that is changing under it. Emptying the group keeps one case's documents out of
        // the next case's snapshots.
        std::vector<std::uint32_t> all;
        for (bool more = group.FirstFacture(header, at); more; more = group.NextFacture(header, at))
            all.push_back(at);
        for (const std::uint32_t p : all)
            group.DeleteFacture(p);
    }
}

// Checks the line rule alone, on documents that are never stored, with neither list nor editor. A
// copy line looks for a source line of the same reference, then removes it or lowers its quantity.
TEST_F(FacturesActionsTest, TheCopysLinesLeaveTheSourceOnceEach) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> source;
        std::initializer_list<const char*> copy;
        const char* left;
    };
    // A source line serves one copy line at most: with A:5 A:5 against A:2 A:2 the second A:2
    // passes over the line already lowered to 3 and takes from the next, giving A:3 A:3. A
    // quantity above the line's removes it and the excess is dropped, so A:5 against A:2 takes
    // nothing from B. References are compared with their case, so "a" leaves "A" alone.
    const Case cases[] = {
        {"a whole line goes", {"A:1", "A:1"}, {"A:1"}, "A:1"},
        {"more than the line takes it whole", {"A:2", "B:1"}, {"A:5"}, "B:1"},
        {"a reduced line is not reduced twice", {"A:5", "A:5"}, {"A:2", "A:2"}, "A:3 A:3"},
        {"the next copy line goes on from the scan", {"A:5", "B:3", "A:5"}, {"A:1", "B:1"}, "A:4 B:2 A:5"},
        {"nothing matches", {"A:1"}, {"B:1"}, "A:1"},
        {"another reference", {"A:1", "a:1"}, {"a:1"}, "A:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto build = [&](std::initializer_list<const char*> lines) {
            Facture facture;
            for (const char* line : lines) {
                char reference[16] = {};
                double quantity = 0.0;
                std::sscanf(line, "%15[^:]:%lf", reference, &quantity);
                // The price is the same everywhere, leaving reference and quantity as the sole
                // differences between lines.
                facture.AddLigne(Ligne(articleLivre, quantity, 1.0, taux0, 0.0, 0.0, reference));
            }
            return facture;
        };
        Facture source = build(c.source);
        // The source is changed in place; the copy is only read.
        QLRUserFacturesDivideAction::TakeOutLines(source, build(c.copy));
        EXPECT_EQ(Lines(source), c.left);
    }
}

TEST_F(FacturesActionsTest, ACopyWorthMoreThanTheBalanceIsRefusedByTheEditorAndNothingChanges) {
    auto module = OpenList();
    const std::uint32_t position = Store("Facture", FactureHeader::kFacture, {"A:1:60", "B:1:40"}, 60.0);
    const std::vector<std::string> before = Snapshot();
    // Plays the editor's own check of the limit. The copy arrives still worth 100 against a
    // balance of 40, so the answer is 0, which the command must treat as a cancel.
    editor.edit = [](Facture& copy, FactureSummary&, bool, double limit) {
        return static_cast<std::int16_t>(copy.header.total_ttc > limit ? 0 : 1);
    };
    Select(*module, {position});
    // The command counts as handled even when the user gives up, so the result is true and the
    // snapshot shows that nothing happened.
    ASSERT_TRUE(module->ProcessCommand(cmd::kDivide));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(CanUndo(*module));
}

// The source may lose its lines only if the copy is really stored. Otherwise line B, worth 40,
// would be in neither document.
TEST_F(FacturesActionsTest, ACopyTheGroupRefusesLeavesTheSourceWhole) {
    auto module = OpenList();
    const std::uint32_t position = Store("Facture", FactureHeader::kFacture, {"A:1:60", "B:1:40"});
    const std::vector<std::string> before = Snapshot();
    editor.edit = [this](Facture& copy, FactureSummary&, bool, double) {
        copy.RemoveAllLignes();
        copy.AddLigne(Ligne(articleLivre, 1.0, 40.0, taux0, 0.0, 0.0, "B"));
        return std::int16_t{1};
    };
    // The cast to a reference throws if the fixture's group is of another type, so the test cannot
    // go on without the refusal in force.
    auto& store = dynamic_cast<testing_group_file::FailingGroup&>(group);
    // Set after the source is stored, as that goes through the group's add too.
    store.refuseAdds = true;
    Select(*module, {position});
    ASSERT_TRUE(module->ProcessCommand(cmd::kDivide));
    store.refuseAdds = false;
    // One run shows that the editor accepted the copy and that the refusal came later, from the
    // group.
    ASSERT_EQ(editor.runs.size(), 1u);
    EXPECT_EQ(Snapshot(), before) << "the source keeps the lines the copy would have taken";
    EXPECT_FALSE(CanUndo(*module));
}

// Hides two of twelve documents, or with the option key the ten others. Hiding concerns the list
// alone, so the group's count stays at 12 throughout.
TEST_F(FacturesActionsTest, HidingLeavesTheDocumentsInTheGroupAndTheOptionHidesTheRest) {
    for (const bool rest : {false, true}) {
        SCOPED_TRACE(rest ? "the rest" : "the selection");
        AddDozen();
        auto module = OpenList();
        module->ShowAll();
        ASSERT_EQ(module->CountRows(), 12u);
        Select(*module, {positions[0], positions[7]});
        // The key counts while the command runs and is released straight after, so the undo and
        // redo do not see it.
        modifiers = rest ? platform::key_modifier::kOption : 0;
        ASSERT_TRUE(module->ProcessCommand(cmd::kHide));
        modifiers = 0;
        EXPECT_EQ(module->CountRows(), rest ? 2u : 10u);
        EXPECT_EQ(group.CountFactures(), 12u);
        EXPECT_FALSE(module->IsShowingAll());
        EXPECT_TRUE(Enabled(*module, cmd::kShowAll));
        ASSERT_TRUE(module->GetActionHandler().Undo());
        EXPECT_EQ(module->CountRows(), 12u);
        // Undo selects what had been hidden, not what the user had selected: with the option key
        // that is the ten others.
        EXPECT_EQ(view.selected.size(), rest ? 10u : 2u) << "the hidden documents are selected again";
        ASSERT_TRUE(module->GetActionHandler().Redo());
        EXPECT_EQ(module->CountRows(), rest ? 2u : 10u);
        module.reset();
        for (const std::uint32_t p : positions)
            group.DeleteFacture(p);
        // These positions now name deleted documents, and the second pass fills the list afresh.
        positions.clear();
    }
}

// Two documents with a file each, deleted together. A no spares the first file and the question
// returns for the second; a yes holds for the rest.
TEST_F(FacturesActionsTest, DeletingAsksForThePrintedFilesAgainAfterANoAndOnceAfterAYes) {
    const std::string deleteQuestion = "Supprimer les factures, BL ou devis s\xC3\xA9lectionn\xC3\xA9s ?";
    const std::string filesQuestion = "Supprimer les documents (fichiers) associ\xC3\xA9s ?";
    for (const bool yesFirst : {false, true}) {
        SCOPED_TRACE(yesFirst ? "yes first" : "no first");
        auto module = OpenList();
        const std::uint32_t first = Store("Premi\x8Fre", FactureHeader::kFacture, {"A:1:10"});
        // The second document starts as a copy of the first and gets its own number, hence its own
        // file. With a shared number there would be one file and nothing to ask twice.
        Facture other = Read(first);
        SetText(other.header.numero, "N-2");
        SetText(other.header.libelle, "Seconde");
        std::uint32_t second = 0;
        group.AddFacture(other, second, false);
        CPFileSpec folder;
        ASSERT_TRUE(group.GetFacturesFolder(folder));
        const std::filesystem::path path = FileSpecToPath(folder);
        std::ofstream(path / "N-1.pdf") << "1";
        std::ofstream(path / "N-2.pdf") << "2";
        const std::vector<std::string> before = Snapshot();

        Select(*module, {first, second});
        // Button 1 confirms. The answers are queued in the order in which the questions must come.
        prompts.ExpectAlert(deleteQuestion, 1);
        if (yesFirst) {
            prompts.ExpectAlert(filesQuestion, 1);
        } else {
            // Button 2 keeps N-1.pdf, and the next answer lets N-2.pdf go.
            prompts.ExpectAlert(filesQuestion, 2);
            prompts.ExpectAlert(filesQuestion, 1);
        }
        ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
        EXPECT_EQ(group.CountFactures(), 0u);
        // The first file survives in the pass that began with a no; the second is gone in both
        // passes.
        EXPECT_EQ(std::filesystem::exists(path / "N-1.pdf"), !yesFirst);
        EXPECT_FALSE(std::filesystem::exists(path / "N-2.pdf"));
        ASSERT_TRUE(module->GetActionHandler().Undo());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(module->CountRows(), 2u);
        // No answer is queued for the undo or the redo.
        ASSERT_TRUE(module->GetActionHandler().Redo());
        EXPECT_EQ(group.CountFactures(), 0u);
        // Clears the file spared by the first pass. In the other pass it is already gone, and
        // removing a missing file is no error.
        std::filesystem::remove(path / "N-1.pdf");
    }
}

// Two documents carrying one number (an invoice and a copy of it): deleting one leaves the file
// to the other without a question; deleting the last asks.
TEST_F(FacturesActionsTest, DeletingADocumentLeavesTheFileOfANumberAnotherCarries) {
    auto module = OpenList();
    // Both documents get number N-1 from the helper, so they share one printed file.
    const std::uint32_t first = Store("Facture", FactureHeader::kFacture, {"A:1:10"});
    const std::uint32_t copy = Store("Copie", FactureHeader::kFacture, {"A:1:10"});
    CPFileSpec folder;
    ASSERT_TRUE(group.GetFacturesFolder(folder));
    const std::filesystem::path file = std::filesystem::path(FileSpecToPath(folder)) / "N-1.pdf";
    std::ofstream(file) << "1";
    const std::string deleteQuestion = "Supprimer les factures, BL ou devis s\xC3\xA9lectionn\xC3\xA9s ?";
    const std::string filesQuestion = "Supprimer les documents (fichiers) associ\xC3\xA9s ?";

    Select(*module, {copy});
    // The question about files is not queued here, as the invoice left behind still carries the
    // number.
    prompts.ExpectAlert(deleteQuestion, 1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
    EXPECT_EQ(group.CountFactures(), 1u);
    EXPECT_TRUE(std::filesystem::exists(file));

    Select(*module, {first});
    prompts.ExpectAlert(deleteQuestion, 1).ExpectAlert(filesQuestion, 1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
    EXPECT_EQ(group.CountFactures(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FacturesActionsTest, DeleteAnsweredCancelPostsNothing) {
    auto module = OpenList();
    const std::uint32_t position = Store("Facture", FactureHeader::kFacture, {"A:1:10"});
    Select(*module, {position});
    // No text is given, so this expectation does not pin the wording. Button 2 is the cancel.
    prompts.ExpectAlert(std::nullopt, 2);
    ASSERT_TRUE(module->ProcessCommand(cmd::kClear));
    EXPECT_EQ(group.CountFactures(), 1u);
    EXPECT_FALSE(CanUndo(*module));
}

// A quote and an invoice are selected together; the invoice alone may receive an account and an
// operation.
TEST_F(FacturesActionsTest, GeneratingTheOperationBooksOnlyTheInvoices) {
    // The services must be in place before the booking command runs, and are withdrawn at the end
    // of the test.
    InstallInvoicingServices();
    auto module = OpenList();
    const std::uint32_t quote = Store("Devis", FactureHeader::kDevis, {"A:1:10"});
    const std::uint32_t invoice = Store("Facture", FactureHeader::kFacture, {"A:1:20"});
    const std::vector<std::string> before = Snapshot();
    const Facture quoteBefore = Read(quote);
    Select(*module, {quote, invoice});
    // The account chooser: the first account of the group.
    prompts.ExpectDialog(907).SelectRow(3, 0).Click(1);
    ASSERT_TRUE(module->ProcessCommand(cmd::kGenerateOperation));
    std::int16_t courant = 0;
    // Positions in the group count from 1, while the row picked in the chooser counts from 0: both
    // mean the first account.
    ASSERT_TRUE(group.GetCompteIdAt(1, courant));
    const Facture booked = Read(invoice);
    EXPECT_EQ(booked.header.compte, static_cast<std::uint16_t>(courant));
    EXPECT_NE(booked.header.operation, 0u);
    // Booking fills in the existing invoice and adds no document.
    EXPECT_EQ(Snapshot().size(), 2u);
    const Facture quoteAfter = Read(quote);
    // The headers are compared byte by byte, so a change in any field of the quote is caught, not
    // just in the account or the operation.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&quoteAfter.header), sizeof(FactureHeader)),
              std::string(reinterpret_cast<const char*>(&quoteBefore.header), sizeof(FactureHeader)));
    const std::vector<std::string> after = Snapshot();
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(module->GetActionHandler().Redo());
    EXPECT_EQ(Snapshot(), after) << "the redo books the invoice again, record for record";
    ASSERT_TRUE(module->GetActionHandler().Undo());
    EXPECT_EQ(Snapshot(), before);

    // Cancelling the chooser changes nothing and keeps nothing.
    prompts.ExpectDialog(907).PressEscape();
    // Forgets the operation just undone, so that the last check speaks for the cancelled command
    // alone.
    module->GetActionHandler().ClearAction();
    ASSERT_TRUE(module->ProcessCommand(cmd::kGenerateOperation));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(CanUndo(*module));
    SetInvoicingServices(nullptr);
}

}  // namespace

namespace {

// Attaches a file to the document, then removes its note and the file. These commands take effect
// at once and leave nothing to undo.
TEST_F(FacturesActionsTest, NotesAndEnclosedFilesOfTheSelectionAreNeverKeptForUndo) {
    auto module = OpenList();
    const std::uint32_t position = Store("Facture", FactureHeader::kFacture, {"A:1:10"});
    // The note is put straight into the group, so the removal has something to remove.
    group.SetNote(FourCC("fact"), position, 0, CPText::FromPString(CPPString::FromCString("Relancer").GetPtr()),
                  QLRSmallNoteInfos());
    std::ofstream(temp / "bon.pdf") << "%PDF";
    Select(*module, {position});
    // The chooser's answer is queued before the command that opens it.
    prompts.ExpectOpenFile(temp / "bon.pdf");
    ASSERT_TRUE(module->ProcessCommand(cmd::kSetEnclosure));
    EXPECT_TRUE(group.HasFactureAttachment(position));
    ASSERT_TRUE(module->ProcessCommand(cmd::kRemoveNote));
    EXPECT_FALSE(group.HasFactureNote(position));
    ASSERT_TRUE(module->ProcessCommand(cmd::kRemoveEnclosure));
    EXPECT_FALSE(group.HasFactureAttachment(position));
    EXPECT_FALSE(CanUndo(*module));

    // A cancelled chooser attaches nothing.
    prompts.ExpectOpenFile(std::nullopt);
    // A cancelled chooser still counts as a handled command, so the check that matters is the
    // missing attachment.
    ASSERT_TRUE(module->ProcessCommand(cmd::kSetEnclosure));
    EXPECT_FALSE(group.HasFactureAttachment(position));
}

}  // namespace
