// The template variables of a document: each name, as the templates write it, against the text
// it prints for a document of the test group.

#include "app/business/invoices/QLRFactureVariables.h"
#include "documents/group/prefs/QLRUserPrefsPages.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Holds one invoice of six lines that between them show the printing rules: discounted, free,
// hidden, subtotal, remark and reduced rate. Tests change the facture member or the group, then
// ask for a variable through Value.
class FactureVariablesTest : public testing_invoices::InvoiceGroupTest {
protected:
    FactureVariablesTest() {
        // Groups the thousands, which is why the expected amounts read "1 170,00".
        group.SetMilliers(true);
        facture.header.etat = FactureHeader::kFacture;
        SetText(facture.header.numero, "F-2024-017");
        facture.header.date = MakeCPDate(15, 5, 2024);
        facture.header.echeance = MakeCPDate(14, 6, 2024);
        facture.header.modalite = 3;
        facture.header.client = static_cast<std::uint16_t>(client);
        facture.header.precompte = 0;
        SetText(facture.facturation.prenom, "Luc");
        SetText(facture.facturation.nom, "Martin");
        SetText(facture.facturation.adresse1, "3 rue des Lilas");
        SetText(facture.facturation.cp, "69003");
        SetText(facture.facturation.ville, "Lyon");
        // Two at 600.00 less 2.5% come to 1170.00, the figure that F_LTOT1, the subtotal and the
        // first rate's base all show.
        LigneFacture livre = Ligne(articleLivre, 2.0, 600.0, taux20, 2.5, 0.0, "LIV-01");
        SetText(livre.libelle, "Livre de cuisine");
        facture.lignes.AddItem(livre);
        // A line with no price and no reference prints its label, but its quantity, unit price and
        // total stay blank.
        LigneFacture sansReference = Ligne(articleLivre, 1.0, 0.0, taux20, 0.0, 0.0, "");
        SetText(sansReference.libelle, "Marque-page offert");
        facture.lignes.AddItem(sansReference);
        LigneFacture cachee = Ligne(articleLivre, 1.0, 0.0, taux20, 0.0, 0.0, "LIV-01");
        SetText(cachee.libelle, "!note interne");
        facture.lignes.AddItem(cachee);
        facture.lignes.AddItem(Texte("=SSTOT", "Sous-total"));
        facture.lignes.AddItem(Texte("", "Merci de votre confiance"));
        // Brings a second rate. The total before VAT becomes 1170.00 + 64.50 = 1234.50, and the
        // VAT 234.00 + 3.55 = 237.55.
        LigneFacture reduit = Ligne(articleLivre, 1.0, 64.5, taux55, 0.0, 0.0, "LIV-02");
        SetText(reduit.libelle, "Carnet");
        facture.lignes.AddItem(reduit);

        // The parts of the bank account are joined and cut again into groups of four: FR76, 30003,
        // 01234, 00012345678 and 90 print as "FR76 3000 3012 3400 0123 4567 890".
        UserTiers tiers;
        SetText(tiers.banquePrefixIBAN, "FR76");
        SetText(tiers.banqueEtablissement, "30003");
        SetText(tiers.banqueGuichet, "01234");
        SetText(tiers.banqueNoCompte, "00012345678");
        SetText(tiers.banqueCleRIB, "90");
        // Stored under the id that the invoice's header carries as its client; with the header's
        // client at 0 the IBAN prints empty.
        group.GetTiersSet()->Set(client, &tiers, sizeof tiers);

        QLRUserAddress seller;
        SetText(seller.firstName, "Jeanne");
        SetText(seller.lastName, "Roux");
        group.SetUserAddress(seller);
    }

    // Builds new variables at each call, so a change made to the document or the group just before
    // is seen.
    std::string Value(const std::string& name, int kind, bool& known) {
        QLRFactureVariables variables(facture, group);
        // Filled beforehand with three letters, so that an empty result proves the call cleared
        // the text and did not merely leave it alone.
        Str255 value = {3, 'x', 'y', 'z'};
        known = variables.GetVariable(P(name), value, kind);
        return Bytes(value);
    }
    // Writes a whole new address, so whatever the seller had besides these two names goes back to
    // its default.
    void SetSeller(const char* first, const char* last) {
        QLRUserAddress seller;
        SetText(seller.firstName, first);
        SetText(seller.lastName, last);
        group.SetUserAddress(seller);
    }
    // Reads the preferences before writing them, to change the organisme and nothing else.
    void SetOrganisme(std::uint32_t organisme) {
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.organisme = organisme;
        group.SetAuteurActivitePrefs(activite, false);
    }

    Facture facture;
};

TEST_F(FactureVariablesTest, NamesGiveTheirTexts) {
    // The expected date goes through the same formatting routine, so the cases do not fix how a
    // date is written.
    Str255 due;
    DateToPString(MakeCPDate(14, 6, 2024), due);
    const std::string shortDue = Bytes(due);
    const std::function<void()> none = [] {};
    // The kind chooses the form of an amount, 1 with grouped thousands and 3 without. Names are
    // matched without regard to case or accents: "f_num" and the form with \xF2 (Ú) both give the
    // number. An empty address line closes up, so the town moves to F_ADRESSE3. A rate that does
    // not exist has an empty F_TX7, but F_TOTALTTC7 is still "0,00".
    const struct {
        const char* name;
        std::function<void()> setup;
        int kind;
        std::string expected;
    } cases[] = {
        {"f_num", none, 1, "F-2024-017"},
        {"F_N\xF2M", none, 1, "F-2024-017"},
        {"F_NOMCOMPLET", none, 1, "Luc Martin"},
        {"F_ADRESSE2", none, 1, "3 rue des Lilas"},
        {"F_ADRESSE3", none, 1, "69003 Lyon"},
        {"F_ADRESSE4", none, 1, ""},
        {"F_LLIB1", none, 1, "Livre de cuisine"},
        {"F_LLIB0", none, 1, ""},
        {"F_LLIB7", none, 1, ""},
        {"F_LQTE1", none, 1, "2"},
        {"F_LPU2d1", none, 1, "600,00"},
        {"F_LPU1", none, 1, "600,0000"},
        {"F_LREF1", none, 1, "LIV-01"},
        {"F_LTOT1", none, 1, "1 170,00"},
        {"F_LTOT1", none, 3, "1170,00"},
        {"F_LLIB2", none, 1, "Marque-page offert"},
        {"F_LQTE2", none, 1, ""},
        {"F_LPU2d2", none, 1, ""},
        {"F_LTOT2", none, 1, ""},
        {"F_LLIB3", none, 1, ""},
        {"F_LREF3", none, 1, ""},
        {"F_LTOT4", none, 1, "1 170,00"},
        {"F_LREF4", none, 1, ""},
        {"F_LTOT5", none, 1, ""},
        {"F_L%1", none, 1, "2%"},
        {"F_L%6", none, 1, ""},
        {"F_LTX6", none, 1, "5,5%"},
        {"F_LNTX6", none, 1, "2"},
        {"F_LNBR", none, 1, "6"},
        {"F_TOTALHT", none, 1, "1 234,50"},
        {"F_TOTALHT", none, 3, "1234,50"},
        {"F_TOTALTVA", none, 1, "237,55"},
        {"F_TOTALHT2", none, 1, "64,50"},
        {"F_TOTALTTC7", none, 1, "0,00"},
        {"F_TX1", none, 1, "20,0%"},
        {"F_TX7", none, 1, ""},
        {"F_HT1", none, 1, "1 170,00"},
        {"F_NTX2", none, 1, "2"},
        {"F_NTX3", none, 1, ""},
        {"F_MODALITE", none, 1, "\xCB 30 jours (" + shortDue + ")."},
        {"F_MODALITE", [&] { facture.header.etat = FactureHeader::kDevis; }, 1, "\xCB 30 jours."},
        {"F_MODALITE", [&] { facture.header.modalite = 1; }, 1, "Ech\x8E" "ance au " + shortDue + "."},
        {"F_MODALITE", [&] { facture.header.modalite = 0; }, 1, "."},
        {"F_FORMULE_TVA", [&] { facture.header.regimeTva = 2; }, 1, "TVA non applicable, art. 293B du CGI."},
        {"F_FORMULE_TVA", none, 1, ""},
        {"S_NOMCOMPLET", none, 1, "Jeanne Roux"},
        {"S_NOMCOMPLET", [&] { SetSeller("", "Roux"); }, 1, "Roux"},
        {"S_NOMCOMPLET", [&] { SetSeller("Jeanne", ""); }, 1, "Jeanne "},
        {"P_TS", [&] { SetOrganisme(0); }, 1, ""},
        {"P_SOC", [&] { SetOrganisme(0); }, 1, "0,00"},
        {"P_TS", [&] { SetOrganisme(1); }, 1, "0,85"},
        {"P_BC", [&] { SetOrganisme(1); }, 1, "98,25"},
        {"P_BV", none, 1, "100"},
        {"F_IBAN", none, 1, "FR76 3000 3012 3400 0123 4567 890"},
        {"F_IBAN", [&] { facture.header.client = 0; }, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        // A setup may alter the document, so it is copied first and put back after the checks, and
        // the seller's name is reset as well. The organisme is not, so it carries over to the rows
        // that follow.
        const Facture saved(facture);
        c.setup();
        bool known = false;
        EXPECT_EQ(Value(c.name, c.kind, known), c.expected);
        EXPECT_TRUE(known);
        facture = saved;
        SetSeller("Jeanne", "Roux");
    }
}

TEST_F(FactureVariablesTest, UnknownNamesAreLeftToOthers) {
    // "F_NUMERO" starts with the known "F_NUM" and "S_" is a bare prefix: neither may match in
    // part.
    for (const char* name : {"F_INCONNU", "F_NUMERO", "", "S_"}) {
        // Starts as true, so the false expected below can only come from the call.
        bool known = true;
        EXPECT_EQ(Value(name, 1, known), "") << name;
        EXPECT_FALSE(known) << name;
    }
}

TEST_F(FactureVariablesTest, ArtistAuthorVariablesFollowTheWithholding) {
    SetOrganisme(1);
    // A separate document replaces the fixture's, leaving a single line of rights so that each
    // amount can be followed from 1000.00.
    Facture droits;
    droits.header.precompte = 1;
    droits.header.regimeTva = 3;
    droits.header.date = MakeCPDate(1, 1, 2019);
    droits.lignes.AddItem(Ligne(articleDroits, 1.0, 1000.0, taux55));
    facture = droits;
    // The five contributions add up: 8.50 + 73.69 + 4.91 + 3.50 + 66.50 = 157.10. Of the 55.00 of
    // VAT, 47.00 is withheld and shown as negative, so A_TTC is 1008.00 and A_NET 1008.00 - 157.10
    // = 850.90. F_TOTALTVA gives the 8.00 kept, while F_TOTALTVA1 gives the full 55.00 of the
    // rate.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {{"A_ORG", "URSSAF"},   {"P_B", "1 000,00"},   {"P_SOC", "8,50"},    {"P_CSG", "73,69"},
                 {"P_CRDS", "4,91"},    {"P_FOR", "3,50"},     {"P_AVP", "66,50"},   {"P_TOT", "157,10"},
                 {"P_DIFC", "11,00"},   {"P_DIFFP", "1,00"},   {"A_HT", "1 000,00"}, {"A_TVA", "0,00"},
                 {"A_TVAR", "-47,00"},  {"A_TVAF", "8,00"},    {"A_TTC", "1 008,00"}, {"A_NET", "850,90"},
                 {"F_TOTALTVA", "8,00"}, {"F_TOTALTVA1", "55,00"}};
    for (const auto& c : cases) {
        bool known = false;
        EXPECT_EQ(Value(c.name, 1, known), c.expected) << c.name;
        EXPECT_TRUE(known) << c.name;
    }
}

// The seller's variables the shipped templates print, every one filled once the identity page of
// the group's preferences is.
TEST_F(FactureVariablesTest, EverySellerVariableTheTemplatesPrintComesFromTheIdentityPage) {
    // A set, since the same variable may occur in several templates and needs checking once.
    std::set<std::string> names;
    // The group captures the name without its angle brackets. Only capital letters are accepted
    // after "S_", so a name containing a digit is not collected.
    const std::regex seller("<(S_[A-Z]+)>");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(QLR_APP_DATA_DIR) / "Mod\xC3\xA8les")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto match = std::sregex_iterator(text.begin(), text.end(), seller); match != std::sregex_iterator();
             ++match)
            names.insert((*match)[1]);
    }
    // Stops the test if the templates were not found or not matched; the last loop would otherwise
    // pass over an empty set.
    ASSERT_TRUE(names.count("S_SOCIETE")) << "the templates print the company";

    // Comes before the host and the page, as Qt needs its application object before any widget is
    // made.
    platform::EnsureApplication();
    // Declared before the page, so it is destroyed after it.
    testing_views::PaneHost host(800, 600);
    auto page = std::make_unique<QLRUserPrefsIdentityFormView>(&group, nullptr, &host, 1, 0, 0, -1, -1, 0, nullptr);
    page->Open();
    // Every field of the page typed in, as a person fills the page.
    for (std::uint32_t i = 1; i <= page->CountItems(); ++i)
        if (auto* field = dynamic_cast<CPFormViewTextField*>(page->GetItemAt(i)))
            testing_prefs_forms::TypeInto(field, "X" + std::to_string(i));
    // The save has to come before the names are checked, because Value reads the group and not the
    // fields on the page.
    page->DoSave();
    // The page belongs to the unique_ptr, so it is taken out of the host before that pointer
    // deletes it.
    page->RemoveFromParent();
    // The typed texts differ from field to field, but a variable only has to be known and not
    // empty; which field it came from is not checked.
    for (const std::string& name : names) {
        bool known = false;
        EXPECT_NE(Value(name, 1, known), "") << name;
        EXPECT_TRUE(known) << name;
    }
}

}  // namespace
