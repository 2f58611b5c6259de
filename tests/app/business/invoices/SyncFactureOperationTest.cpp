// A document's account operation kept in step after a change, in a real account of the group:
// left alone, changed in place, recreated, kept when reconciled, payments recorded, and the
// document's printed files following its numbers.

#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "model/context/QLRInvoicingServices.h"
#include "tests/app/business/invoices/UserFacturesTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test adds a document with Invoice, takes its earlier state with Before, edits the Facture
// in memory, then calls SyncFactureOperation and reads the account back through Compte. The sync
// writes its result into the Facture it is given, as header.operation and header.compte, so the
// tests check that same object. Before has to run ahead of the edit: the summary is what carries
// the old values into the sync.
class SyncFactureOperationTest : public testing_user_factures::UserFacturesTest {
protected:
    // The accounts are picked by their rank in the group, first and second. EXPECT is used because
    // GoogleTest's ASSERT macros return from the function, which a constructor does not allow.
    SyncFactureOperationTest() {
        InstallInvoicingServices();
        EXPECT_TRUE(group.GetCompteIdAt(1, courantID));
        EXPECT_TRUE(group.GetCompteIdAt(2, livretID));
    }
    // Clears the services the constructor installed, so that they do not stay in place once the
    // fixture is gone.
    ~SyncFactureOperationTest() override { SetInvoicingServices(nullptr); }

    // An invoice of one line at 20 %: 100 HT, 120 TTC, all of it due.
    Facture Invoice(double pu = 100.0, std::uint8_t etat = FactureHeader::kFacture) {
        Facture facture;
        FactureHeader& header = facture.header;
        header.etat = etat;
        SetText(header.libelle, "Cuisine");
        // Just the number that goes with the kind is filled. A quote gets neither of these, so a
        // test that needs a quote number sets no_devis itself.
        SetText(header.numero, etat == FactureHeader::kFacture ? "F-01" : "");
        SetText(header.no_bl, etat == FactureHeader::kBonLivraison ? "BL-01" : "");
        header.date = header.date_bl = header.date_devis = Day(1, 3);
        facture.AddLigne(Ligne(articleLivre, 1.0, pu, taux20));
        SetTotals(facture, pu);
        std::uint32_t position = 0;
        // Adding the document gives the object its dataID, by which Stored later finds it. Edits
        // made to the returned object afterwards stay in memory until something writes them back.
        group.AddFacture(facture, position, false);
        return facture;
    }
    static void SetTotals(Facture& facture, double ht) {
        // The line is read, given its new price and handed back whole, so its article, quantity
        // and rate stay as they were.
        facture.SetLigne(1, [&] {
            LigneFacture ligne = facture.GetLigne(1);
            ligne.pu = ht;
            return ligne;
        }());
        facture.header.total_ht = ht;
        facture.header.total_tva = ht * 0.2;
        facture.header.total_ttc = ht * 1.2;
        facture.header.solde = ht * 1.2;
    }
    // What the editor hands over: the document before, an operation wanted in that account.
    static FactureSummary Before(const Facture& facture, std::int16_t account) {
        FactureSummary summary;
        FillFactureSummary(facture, summary);
        // Set after FillFactureSummary so that the filling cannot overwrite the request. Tests
        // that want no operation put create back to 0 on the returned summary.
        summary.create = 1;
        summary.account = static_cast<std::uint32_t>(account);
        return summary;
    }
    // Tests hold this reference across a call to SyncFactureOperation, so what the sync does to
    // the account has to show through it.
    QLRCompte& Compte(std::int16_t id) {
        QLRCompte* compte = nullptr;
        EXPECT_TRUE(module.OpenDocumentAccount(id, true, compte));
        return *compte;
    }
    // The linked operation's amount; NaN when it cannot be found.
    double LinkedAmount(const Facture& facture) {
        Operation operation;
        std::uint32_t position = 0;
        // An operation id of 0 means no link, and testing it first avoids opening an account for
        // an unlinked document. NaN equals no number, so a comparison with an expected amount
        // fails instead of passing by chance on 0.
        if (facture.header.operation == 0 ||
            !Compte(static_cast<std::int16_t>(facture.header.compte)).FindOperationById(facture.header.operation, operation, position))
            return std::nan("");
        return operation.montant;
    }
    // A linked invoice, made as a new document with an operation in the current account.
    Facture Linked(std::uint8_t etat = FactureHeader::kFacture) {
        Facture facture = Invoice(100.0, etat);
        // The last argument is true for a document just created; the tests that change an existing
        // one pass false.
        SyncFactureOperation(module, Before(facture, courantID), facture, true);
        EXPECT_NE(facture.header.operation, 0u);
        EXPECT_EQ(facture.header.compte, static_cast<std::uint16_t>(courantID));
        return facture;
    }

    // The document as the group stores it, its link with it.
    Facture Stored(const Facture& facture) {
        // The sync sets the link on the object it is given, after Invoice has already added the
        // document. Writing that object back puts the link in the group's own record too, which
        // matters when a second document carries the same link.
        FactureHeader header;
        std::uint32_t position = 0;
        EXPECT_TRUE(group.FindFactureById(facture.header.header.dataID, header, position));
        Facture former;
        // ChangeFacture takes the former document beside the new one, so the stored version is
        // read back first and not assumed equal to the caller's.
        group.ReadFacture(position, former);
        group.ChangeFacture(position, former, facture);
        return facture;
    }

    // Refers to the base fixture's group, which is built before this member and destroyed after
    // it.
    QLRUserFactures module{group, false};
    std::int16_t courantID = 0;
    std::int16_t livretID = 0;
};

TEST_F(SyncFactureOperationTest, ANewDocumentGetsItsOperationPlannedOrCommitted) {
    Facture facture = Linked();
    EXPECT_DOUBLE_EQ(LinkedAmount(facture), 120.0);
    Operation operation;
    std::uint32_t position = 0;
    // Status values as these tests use them: 0 is planned, 1 committed and 2 reconciled. The
    // operation also carries the dataID of its document, so the link can be followed from both
    // ends.
    ASSERT_TRUE(Compte(courantID).FindOperationById(facture.header.operation, operation, position));
    EXPECT_EQ(operation.status, 1) << "committed unless planned";
    EXPECT_EQ(operation.facture, facture.header.header.dataID);

    Facture planned = Invoice(50.0);
    // Uses the second account, which also shows that the operation goes to the account named in
    // the summary and not to a fixed one.
    FactureSummary before = Before(planned, livretID);
    before.planned = 1;
    SyncFactureOperation(module, before, planned, true);
    ASSERT_TRUE(Compte(livretID).FindOperationById(planned.header.operation, operation, position));
    EXPECT_EQ(operation.status, 0);

    Facture none = Invoice(10.0);
    FactureSummary without = Before(none, courantID);
    without.create = 0;
    SyncFactureOperation(module, without, none, true);
    EXPECT_EQ(none.header.operation, 0u) << "no operation asked, none made";
}

// Of these edits, the label alone leaves the operation in place; the others replace it by a new
// one in the same account. Each case starts from its own linked document, so no case depends on
// the outcome of another.
TEST_F(SyncFactureOperationTest, ALinkedDocumentKeepsChangesOrRecreatesItsOperation) {
    const struct {
        const char* name;
        std::function<void(Facture&)> change;
        bool recreated;
        double amount;
    } cases[] = {
        {"the label only", [](Facture& f) { SetText(f.header.libelle, "Cuisine et salon"); }, false, 120.0},
        {"the total", [](Facture& f) { SetTotals(f, 200.0); }, true, 240.0},
        {"the withholding flag", [](Facture& f) { f.header.precompte = 1; }, true, 120.0},
        {"an invoice back to a quote",
         [](Facture& f) {
             // The total stays at 120 here, so it is the change of kind that replaces the
             // operation, not a change of amount.
             f.header.etat = FactureHeader::kDevis;
             SetText(f.header.no_devis, "D-01");
         },
         true, 120.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facture facture = Linked();
        const std::uint32_t former = facture.header.operation;
        const FactureSummary before = Before(facture, courantID);
        // Counted after Linked, so the document's first operation is included. A recreate removes
        // one and adds one, and the count must come out equal; a former operation left behind
        // would make it one higher.
        const std::uint16_t count = Compte(courantID).CountOperations();
        c.change(facture);
        SyncFactureOperation(module, before, facture, false);
        // The id tells a recreated operation from one changed in place. The amount could not: with
        // the withholding flag it is 120 before and after.
        EXPECT_EQ(facture.header.operation != former, c.recreated);
        EXPECT_EQ(facture.header.compte, static_cast<std::uint16_t>(courantID)) << "in the same account";
        EXPECT_DOUBLE_EQ(LinkedAmount(facture), c.amount);
        EXPECT_EQ(Compte(courantID).CountOperations(), count) << "the former operation goes when recreated";
    }
}

TEST_F(SyncFactureOperationTest, ADeliveryNoteBecomingAnInvoiceGetsANewOperation) {
    Facture facture = Linked(FactureHeader::kBonLivraison);
    const std::uint32_t former = facture.header.operation;
    // The summary still says delivery note while the document is turned into an invoice below, and
    // that difference is what the sync acts on. The amount is 120 on both sides.
    const FactureSummary before = Before(facture, courantID);
    facture.header.etat = FactureHeader::kFacture;
    SetText(facture.header.numero, "F-07");
    SyncFactureOperation(module, before, facture, false);
    EXPECT_NE(facture.header.operation, former);
    EXPECT_DOUBLE_EQ(LinkedAmount(facture), 120.0);
    Operation operation;
    std::uint32_t position = 0;
    // The former id must be gone from the account, otherwise the same 120 would be entered twice.
    EXPECT_FALSE(Compte(courantID).FindOperationById(former, operation, position));
}

TEST_F(SyncFactureOperationTest, AReconciledOperationIsNeverChanged) {
    Facture facture = Linked();
    QLRCompte& compte = Compte(courantID);
    Operation operation;
    std::uint32_t position = 0;
    ASSERT_TRUE(compte.FindOperationById(facture.header.operation, operation, position));
    // The status is written straight into the account, as if the operation had been reconciled
    // after the document was linked to it.
    operation.status = 2;
    compte.ChangeOperation(position, operation);
    // Kept aside because the sync replaces header.operation, and the old id is needed afterwards
    // to show that the operation is still there.
    const std::uint32_t reconciled = facture.header.operation;

    const FactureSummary before = Before(facture, courantID);
    SetTotals(facture, 300.0);
    // The alert is raised during the sync, so it has to be announced before the call. The literal
    // is cut before the final e because a hexadecimal escape takes every hex digit that follows,
    // and e is one.
    prompts.ExpectAlert("Impossible de modifier ou de supprimer l'op\xC3\xA9ration, elle est point\xC3\xA9" "e !");
    // Unlinked, the document asks for a new operation of its new total.
    SyncFactureOperation(module, before, facture, false);
    ASSERT_TRUE(compte.FindOperationById(reconciled, operation, position)) << "the reconciled operation stays";
    EXPECT_DOUBLE_EQ(operation.montant, 120.0);
    // Both operations now exist: the reconciled one still at 120, and a new one at 300 x 1.2 = 360
    // that the document points to.
    EXPECT_NE(facture.header.operation, reconciled);
    EXPECT_DOUBLE_EQ(LinkedAmount(facture), 360.0);

    // Without an operation asked for, it ends unlinked.
    Facture other = Linked();
    ASSERT_TRUE(compte.FindOperationById(other.header.operation, operation, position));
    operation.status = 2;
    compte.ChangeOperation(position, operation);
    FactureSummary dropped = Before(other, courantID);
    // The total has to change, since that is what makes the sync try to touch the reconciled
    // operation and raise the alert.
    SetTotals(other, 300.0);
    dropped.create = 0;
    prompts.ExpectAlert("Impossible de modifier ou de supprimer l'op\xC3\xA9ration, elle est point\xC3\xA9" "e !");
    SyncFactureOperation(module, dropped, other, false);
    // Both halves of the link are cleared together, the operation and its account.
    EXPECT_EQ(other.header.operation, 0u);
    EXPECT_EQ(other.header.compte, 0u);
}

TEST_F(SyncFactureOperationTest, AMissingOperationIsReportedAndTheFilesAndHistoryGoOn) {
    Facture facture = Linked();
    QLRCompte& compte = Compte(courantID);
    Operation operation;
    std::uint32_t position = 0;
    ASSERT_TRUE(compte.FindOperationById(facture.header.operation, operation, position));
    // Deleted directly in the account, so the document keeps an id that no longer leads to
    // anything.
    compte.DeleteOperation(position);
    const FactureSummary before = Before(facture, courantID);
    // A change of payment mode sends the sync to the linked operation without asking for a new
    // one, which is how the missing operation comes to light while the link is kept.
    facture.header.mode = 3;
    prompts.ExpectAlert("Impossible de trouver l'op\xC3\xA9ration sur laquelle est comptabilis\xC3\xA9" "e la facture !");
    SyncFactureOperation(module, before, facture, false);
    EXPECT_NE(facture.header.operation, 0u) << "without a recreate the link stays";
}

// Covers a payment on an unlinked invoice, whole or in part, then a settling payment on a linked
// one.
TEST_F(SyncFactureOperationTest, PaymentsSettleTheDocumentOrLeaveTheRestLinked) {
    const struct {
        const char* name;
        double paid;
        bool settled;
        double rest;
    } cases[] = {
        {"a payment of the whole balance", 120.0, true, 0.0},
        {"a part of it", 45.0, false, 75.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facture facture = Invoice();
        FactureSummary before = Before(facture, courantID);
        // With create at 0, whatever operations appear come from the payment itself.
        before.create = 0;
        before.payment = 1;
        before.paymentAmount = c.paid;
        const std::uint16_t count = Compte(courantID).CountOperations();
        SyncFactureOperation(module, before, facture, false);
        EXPECT_EQ(facture.header.soldee != 0, c.settled);
        // The rest comes from a subtraction of doubles, 120 - 45 = 75, hence the small tolerance.
        EXPECT_NEAR(facture.header.solde, c.rest, 1e-9);
        if (c.settled) {
            EXPECT_EQ(facture.header.operation, 0u) << "a settled document keeps no operation";
            // One operation for the payment of 120, and nothing left to plan for.
            EXPECT_EQ(Compte(courantID).CountOperations(), count + 1);
        } else {
            // Two operations are added: the payment of 45 and another for the remaining 75. The
            // document is linked to the second.
            EXPECT_DOUBLE_EQ(LinkedAmount(facture), 75.0);
            EXPECT_EQ(Compte(courantID).CountOperations(), count + 2);
        }
    }

    // A settling payment on a linked invoice commits its operation in place.
    Facture facture = Linked();
    const std::uint32_t linked = facture.header.operation;
    FactureSummary before = Before(facture, courantID);
    before.payment = 1;
    // No amount is given here. Settling uses the operation already linked, so the id stays the
    // same and the balance falls to exactly 0.
    before.settle = 1;
    SyncFactureOperation(module, before, facture, false);
    EXPECT_EQ(facture.header.operation, linked);
    EXPECT_EQ(facture.header.soldee, 1);
    EXPECT_EQ(facture.header.solde, 0.0);
}

TEST_F(SyncFactureOperationTest, GeneratingTheOperationOfALinkedInvoiceChangesNothing) {
    Facture facture = Linked();
    // A copy, because the sync works on the object it receives and could change the link it is
    // compared with.
    const Facture kept(facture);
    const std::uint16_t count = Compte(courantID).CountOperations();
    // The summary asks for an operation in the account that already holds the document's own, so a
    // second one must not appear.
    SyncFactureOperation(module, Before(facture, courantID), facture, false);
    EXPECT_EQ(facture.header.operation, kept.header.operation);
    EXPECT_EQ(Compte(courantID).CountOperations(), count);
    // Another account chosen moves it there.
    SyncFactureOperation(module, Before(facture, livretID), facture, false);
    EXPECT_EQ(facture.header.compte, static_cast<std::uint16_t>(livretID));
    // The operation leaves the first account when it moves, so that the document is not entered in
    // both.
    EXPECT_EQ(Compte(courantID).CountOperations(), count - 1);
}

TEST_F(SyncFactureOperationTest, PrintedFilesFollowTheNumbers) {
    CPFileSpec folder;
    ASSERT_TRUE(group.GetDevisFolder(folder));
    const std::filesystem::path devis(FileSpecToPath(folder));
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the sync renames it.
    std::ofstream(devis / "D-01.pdf") << "devis";
    Facture facture = Invoice(100.0, FactureHeader::kDevis);
    SetText(facture.header.no_devis, "D-01");
    FactureSummary before = Before(facture, courantID);
    before.create = 0;
    // The summary already holds D-01, so the sync sees D-01 become D-02 and moves the file
    // accordingly.
    SetText(facture.header.no_devis, "D-02");
    SyncFactureOperation(module, before, facture, false);
    EXPECT_TRUE(std::filesystem::exists(devis / "D-02.pdf")) << "renamed after the new number";
    EXPECT_FALSE(std::filesystem::exists(devis / "D-01.pdf"));

    // Taken afresh: the number to compare with is now D-02, not D-01.
    before = Before(facture, courantID);
    before.create = 0;
    SetText(facture.header.no_devis, "");
    // The second argument is the button answered, 2 for Cancel and 1 for the deletion.
    prompts.ExpectAlert("Supprimer le document du devis ?", 2);
    SyncFactureOperation(module, before, facture, false);
    EXPECT_TRUE(std::filesystem::exists(devis / "D-02.pdf")) << "Cancel keeps the file";
    prompts.ExpectAlert("Supprimer le document du devis ?", 1);
    // The same summary serves again. It still names D-02 while the document has no number, so the
    // question comes back, and this time the file goes.
    SyncFactureOperation(module, before, facture, false);
    EXPECT_FALSE(std::filesystem::exists(devis / "D-02.pdf"));
}

// A copy still linked to another document's operation, as copies read back from text once were,
// never changes or deletes that operation, whatever is asked of it: the copy lets go of the link
// and, when it asks for an operation, gets one of its own.
TEST_F(SyncFactureOperationTest, AnOperationLinkedToAnotherDocumentIsNeverTouched) {
    Mode virement;
    // A mode that exists in the group, so the case changes the payment mode to a real entry.
    const std::int16_t mode = testing_invoices::AddNamed(group.GetModesSet(), "Virement", virement);
    const struct {
        const char* name;
        std::function<void(Facture&, FactureSummary&)> change;
        // Whether the copy ends up with an operation of its own. It does in each case but the one
        // that sets create to 0.
        bool ownOperation;
    } cases[] = {
        {"its total", [](Facture& f, FactureSummary&) { SetTotals(f, 200.0); }, true},
        {"its payment mode", [&](Facture& f, FactureSummary&) { f.header.mode = static_cast<std::uint16_t>(mode); }, true},
        {"a settling payment",
         [](Facture&, FactureSummary& s) {
             s.payment = 1;
             s.settle = 1;
         },
         true},
        {"a partial payment",
         [](Facture&, FactureSummary& s) {
             s.payment = 1;
             s.paymentAmount = 20.0;
         },
         true},
        {"another account", [&](Facture&, FactureSummary& s) { s.account = static_cast<std::uint32_t>(livretID); }, true},
        {"no operation", [](Facture&, FactureSummary& s) { s.create = 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored as well as linked, so that the group's record of the original names the operation
        // too.
        const Facture original = Stored(Linked());
        Operation kept;
        std::uint32_t position = 0;
        ASSERT_TRUE(Compte(courantID).FindOperationById(original.header.operation, kept, position));
        Facture copy = original;
        // With its id cleared, the copy is added as a separate document. It keeps the original's
        // operation and compte, while the operation itself still names the original as its
        // document.
        copy.header.header.dataID = 0;
        std::uint32_t at = 0;
        group.AddFacture(copy, at, false);
        ASSERT_NE(copy.header.header.dataID, original.header.header.dataID);

        FactureSummary before = Before(copy, courantID);
        c.change(copy, before);
        SyncFactureOperation(module, before, copy, false);
        Operation after;
        ASSERT_TRUE(Compte(courantID).FindOperationById(original.header.operation, after, position))
            << "the other document's operation stays";
        // The whole record is compared byte by byte, so a change to a field no check names would
        // show as well. The length is passed because the bytes may contain zeros, which would
        // otherwise end the string.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after), sizeof after),
                  std::string(reinterpret_cast<const char*>(&kept), sizeof kept))
            << "unchanged";
        EXPECT_NE(copy.header.operation, original.header.operation) << "the copy lets go of it";
        EXPECT_EQ(copy.header.operation != 0, c.ownOperation);
    }

    // The document the operation names as its own still changes it.
    Facture original = Stored(Linked());
    Facture copy = original;
    copy.header.header.dataID = 0;
    std::uint32_t at = 0;
    group.AddFacture(copy, at, false);
    const FactureSummary before = Before(original, courantID);
    SetTotals(original, 200.0);
    SyncFactureOperation(module, before, original, false);
    EXPECT_DOUBLE_EQ(LinkedAmount(original), 240.0);
}

// A number another document still carries keeps its file: the copy's number changed or taken
// away neither renames the file nor offers to delete it.
TEST_F(SyncFactureOperationTest, TheFileOfANumberAnotherDocumentCarriesStays) {
    CPFileSpec folder;
    ASSERT_TRUE(group.GetFacturesFolder(folder));
    const std::filesystem::path factures(FileSpecToPath(folder));
    // Both documents carry F-01, as Invoice gives that number, and they share this one file.
    std::ofstream(factures / "F-01.pdf") << "facture";
    const Facture original = Invoice();
    Facture copy = original;
    copy.header.header.dataID = 0;
    std::uint32_t at = 0;
    group.AddFacture(copy, at, false);
    // The first pass renumbers the copy, the second takes its number away. No alert is announced
    // for the empty number, unlike in PrintedFilesFollowTheNumbers, where the question is
    // expected.
    for (const char* number : {"F-02", ""}) {
        SCOPED_TRACE(number);
        FactureSummary before = Before(copy, courantID);
        before.create = 0;
        SetText(copy.header.numero, number);
        SyncFactureOperation(module, before, copy, false);
        EXPECT_TRUE(std::filesystem::exists(factures / "F-01.pdf"));
        EXPECT_FALSE(std::filesystem::exists(factures / "F-02.pdf"));
        // Gives the copy its shared number back, so that the next pass again starts from a summary
        // holding F-01.
        SetText(copy.header.numero, "F-01");
    }
}

}  // namespace

// ---- The operation of an artist-author document ---------------------------------------------------

TEST_F(SyncFactureOperationTest, AnArtistAuthorDocumentsSplitLinesAddUpToItsOperation) {
    // Calls CreateFactureOperation directly, without the sync, on a document that is never added
    // to the group. The splits written to the account must add up to the operation they belong to.
    CPResourceSet* categories = group.GetCategoriesSet();
    for (const CategorieCode code : {CategorieCode::k619100, CategorieCode::k629000, CategorieCode::k108CSG,
                                     CategorieCode::k108CRD, CategorieCode::k628200, CategorieCode::k619000}) {
        Categorie categorie;
        categorie.SetCode(code);
        testing_invoices::AddNamed(categories, "Cotisation " + std::to_string(static_cast<int>(code)), categorie);
    }
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    QLRCompte& compte = Compte(courantID);
    for (const std::uint32_t organisme : {1u, 2u}) {
        SCOPED_TRACE(organisme);
        activite.organisme = organisme;
        // Stored before the totals are computed and the operation made, because both read from the
        // group and are not handed the preferences.
        group.SetAuteurActivitePrefs(activite, false);
        Facture facture;
        facture.header.precompte = 1;
        facture.header.date = Day(1, 3);
        SetText(facture.header.libelle, "Droits de texte");
        // Two lines at different rates, 1000 and 2 x 40 = 80, so that the split lines have more
        // than one rate to account for.
        facture.AddLigne(Ligne(articleDroits, 1.0, 1000.0, taux55));
        facture.AddLigne(Ligne(articleLivre, 2.0, 40.0, taux20));
        CPArray_T<FactureTVATotal> perRate;
        double ht = 0, tva = 0, ttc = 0, ep = 0, pa = 0;
        // The header takes its totals from this computation and not from fixed figures, so they
        // include the withholding the flag asks for.
        ComputeFactureTotals(facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), perRate,
                             kFactureTotalsWithPrecompte, ht, tva, ttc, ep, pa, 2);
        facture.header.total_ht = ht;
        facture.header.total_tva = tva;
        facture.header.total_ttc = facture.header.solde = ttc;
        std::uint32_t id = 0;
        ASSERT_TRUE(group.CreateFactureOperation(facture, compte, id, 1, false, false, 0.0));
        Operation operation;
        std::uint32_t position = 0;
        ASSERT_TRUE(compte.FindOperationById(id, operation, position));
        double splits = 0;
        bool vieillesse = false;
        SousOperation split;
        // FirstSousOperationOf starts the walk and NextSousOperationOf goes on from the same split
        // and position, so neither may be altered inside the loop. An operation without splits
        // would leave the sum at 0 and vieillesse false.
        for (bool found = compte.FirstSousOperationOf(id, split, position); found;
             found = compte.NextSousOperationOf(id, split, position)) {
            splits += split.montant;
            vieillesse = vieillesse || testing_pstring::Bytes(split.libelle) == "Assurance vieillesse";
        }
        EXPECT_TRUE(vieillesse) << "the old-age insurance has its line";
        EXPECT_NEAR(splits, operation.montant, 1e-6);
    }
}
