// Pictures of the sales-document editor for a person to look at (build/screens): a twelve-line
// invoice on each of the four tabs, a quote, a delivery note with its delivery address, an
// artist-author invoice and an invoice of a group without VAT. Every shown item lies within the
// window and every text reads whole.

#include "tests/app/business/sales/SalesTesting.h"
#include "tests/app/group/RecordDialogTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_sales;

// Builds complete sales documents, opens the editor on each and hands its panel to the picture
// helper before leaving with Escape. The twelve-line invoice is the common base: the quote, the
// delivery note and the document without VAT change its header, address or lines, while the
// author's invoice is built apart. Totals and balance are computed from the lines before the
// editor opens. The changes of regime and preferences stay in the group, so the blocks that make
// them come after those that need the starting regime.
constexpr int kPicturesTabs = 15;
constexpr int kLastItem = 88;

// Returns a callback for Look, so the picture is taken when the script reaches that step and shows
// the tab and row chosen just before.
std::function<void(platform::DialogPort&)> Picture(const std::string& name) {
    return testing_record_dialogs::Picture(name, kLastItem);
}

class FacturePicturesTest : public SalesTest {
protected:
    Facture Invoice() {
        Facture facture = NewDocument();
        facture.header.date = MakeCPDate(15, 1, 2024);
        facture.header.precompte = 0;
        facture.header.client = static_cast<std::uint16_t>(client);
        preference_testing::SetText(facture.header.numero, "F2024-0012");
        preference_testing::SetText(facture.header.libelle, "Facture Librairie Martin");
        preference_testing::SetText(facture.header.reference, "CDE-881");
        preference_testing::SetText(facture.facturation.societe, "Librairie Martin");
        preference_testing::SetText(facture.facturation.nom, "Martin");
        preference_testing::SetText(facture.facturation.prenom, "Claire");
        preference_testing::SetText(facture.facturation.adresse1, "12 rue des Lilas");
        preference_testing::SetText(facture.facturation.cp, "69003");
        preference_testing::SetText(facture.facturation.ville, "Lyon");
        preference_testing::SetText(facture.facturation.pays, "France");
        // Two lots, each opened by a =ZERO line and closed by a =SSTOT line, then a total and a
        // closing text. The book lines come to 37.50, 1187.50 and 45.00 before VAT, with their
        // discounts of 0, 5 and 10 % taken off.
        facture.AddLigne(Texte("=ZERO", "Premier lot"));
        facture.AddLigne(Named(Ligne(articleLivre, 3, 12.5, taux20, 0, 0, "LIV-01"), "Livre"));
        // The bytes above 0x7F in the record texts are Mac Roman: 0x8E is é, 0x88 is à and 0x99 is
        // ô.
        facture.AddLigne(Named(Ligne(articleCafe, 2.5, 2.5, taux55, 10, 0, "CAF-02"), "Caf\x8E moulu"));
        facture.AddLigne(Named(Ligne(articleLivre, 1, 1250, taux20, 5, 0, "LIV-01"), "Livre d'art reli\x8E"));
        facture.AddLigne(Texte("=SSTOT", "Sous-total"));
        facture.AddLigne(Texte("", "Livraison sous huit jours \x88 l'adresse de facturation"));
        facture.AddLigne(Texte("=ZERO", "Second lot"));
        facture.AddLigne(Named(Ligne(articleCafe, 12, 2.5, taux55, 0, 0, "CAF-02"), "Caf\x8E moulu"));
        facture.AddLigne(Named(Ligne(articleLivre, 4, 12.5, taux20, 10, 0, "LIV-01"), "Livre"));
        facture.AddLigne(Texte("=SSTOT", "Sous-total"));
        facture.AddLigne(Texte("=TOTAL", "Total"));
        facture.AddLigne(Texte("", "Merci de votre confiance"));
        ComputeSolde(facture);
        return facture;
    }
    // Writes the three totals straight into the header and takes the full total as the balance, as
    // for an invoice with nothing paid. It has to run after the last change to the lines or their
    // rates. The amounts ep and pa are required by the call and dropped.
    void ComputeSolde(Facture& facture) {
        CPArray_T<FactureTVATotal> totaux(5);
        double ep = 0.0;
        double pa = 0.0;
        ComputeFactureTotals(facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), totaux, 1,
                             facture.header.total_ht, facture.header.total_tva, facture.header.total_ttc, ep, pa, 2);
        facture.header.solde = facture.header.total_ttc;
    }
};

TEST_F(FacturePicturesTest, AnInvoiceOnEachTab) {
    Facture facture = Invoice();
    // Row 2, counted from 0, is the third line, the coffee at 2.5 units less 10 %, and selecting
    // it fills the entry row. The articles need no tab choice. On the operation tab items 70 and
    // 81 are clicked first, so that the picture shows the tab with them chosen.
    prompts.ExpectDialog(kFactureDialog)
        .SelectRow(44, 2)
        .Look(Picture("facture-articles"))
        .ChooseTab(kPicturesTabs, 1)
        .Look(Picture("facture-client"))
        .ChooseTab(kPicturesTabs, 3)
        .Look(Picture("facture-extras"))
        .ChooseTab(kPicturesTabs, 4)
        .Click(70)
        .Click(81)
        .Look(Picture("facture-operation"))
        .PressEscape();
    EXPECT_EQ(Run(facture, false), 0);
}

TEST_F(FacturePicturesTest, AQuoteADeliveryNoteAnAuthorsInvoiceAndOneWithoutVAT) {
    {
        Facture quote = Invoice();
        quote.header.etat = FactureHeader::kDevis;
        quote.header.etatDevis = 2;
        quote.header.date_devis = MakeCPDate(8, 1, 2024);
        preference_testing::SetText(quote.header.no_devis, "D2401-004");
        // A length byte of 0 empties the invoice number. With the date cleared too, the quote
        // keeps just its own number and date.
        quote.header.numero[0] = 0;
        quote.header.date = 0;
        prompts.ExpectDialog(kFactureDialog).Look(Picture("facture-devis")).PressEscape();
        EXPECT_EQ(Run(quote, false), 0);
    }
    {
        Facture note = Invoice();
        note.header.etat = FactureHeader::kBonLivraison;
        note.header.date_bl = MakeCPDate(12, 1, 2024);
        preference_testing::SetText(note.header.no_bl, "BL007");
        // Marks the delivery address as present; the fields below fill it, and it is shown on the
        // same tab as the client.
        note.header.hasLivraison = 1;
        preference_testing::SetText(note.livraison.societe, "Entrep\x99t Nord");
        preference_testing::SetText(note.livraison.adresse1, "ZI des Mariniers, quai 4");
        preference_testing::SetText(note.livraison.cp, "59000");
        preference_testing::SetText(note.livraison.ville, "Lille");
        prompts.ExpectDialog(kFactureDialog)
            .ChooseTab(kPicturesTabs, 1)
            .Look(Picture("facture-bl-livraison"))
            .PressEscape();
        EXPECT_EQ(Run(note, false), 0);
    }
    {
        SetRegime(3);
        QLRUserAuteurBaremePrefs baremes;
        // The preferences are read before they are changed, so the values not set here stay as the
        // group has them.
        group.GetAuteurBaremePrefs(baremes);
        baremes.agessaAssuranceSociales = 0.4;
        baremes.agessaBaseCSG = 98.25;
        baremes.agessaCSG = 9.2;
        baremes.tauxTVA_Frais = 0.8;
        group.SetAuteurBaremePrefs(baremes);
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.organisme = 1;
        group.SetAuteurActivitePrefs(activite, false);
        Facture author = NewDocument();
        author.header.date = MakeCPDate(15, 1, 2024);
        author.header.precompte = 1;
        // The document carries its own regime, which is set to match the one just given to the
        // group.
        author.header.regimeTva = 3;
        preference_testing::SetText(author.header.numero, "F2024-0013");
        preference_testing::SetText(author.header.libelle, "Droits d'auteur, janvier");
        author.AddLigne(Named(Ligne(articleDroits, 1, 1500, taux20, 0, 0, "DA-01"), "Droits de texte"));
        ComputeSolde(author);
        prompts.ExpectDialog(kFactureDialog).Look(Picture("facture-auteur")).PressEscape();
        EXPECT_EQ(Run(author, false), 0);
    }
    {
        // Replaces the author regime of the block before.
        SetRegime(2);
        Facture plain = Invoice();
        plain.header.regimeTva = 2;
        for (std::uint32_t n = 1; n <= plain.CountLignes(); ++n) {
            LigneFacture ligne = plain.GetLigne(n);
            // GetLigne is read into a copy, so the cleared rate reaches the document through
            // SetLigne.
            ligne.tauxTVA = 0;
            plain.SetLigne(n, ligne);
        }
        // Invoice() computed its balance with VAT, so the totals are taken again now that the
        // rates are gone.
        ComputeSolde(plain);
        prompts.ExpectDialog(kFactureDialog).SelectRow(44, 1).Look(Picture("facture-sans-tva")).PressEscape();
        EXPECT_EQ(Run(plain, false), 0);
    }
}

}  // namespace
