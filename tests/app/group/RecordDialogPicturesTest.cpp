// The group's record dialogs as the user sees them, with sample values, grabbed into the build's
// screens folder for a person to look at; every shown item lies inside its window.

#include "tests/app/group/RecordDialogTesting.h"

#include "framework/foundation/core/CPArray.h"
#include "model/records/GroupPreferenceRecords.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace testing_record_dialogs;

// Opens the group's record dialogs on sample records and grabs a picture of each for a person to
// look at. A test queues a script for the dialog's number, with the pictures to take and a final
// Escape, and only then calls the editor, which plays the script and reports false because nothing
// was accepted. The editors, number format and sample ids come from the fixture, and the picture
// helper also checks that the shown items fit inside the window.
TEST_F(RecordDialogTest, PicturesOfTheSimpleRecordDialogs) {
    CPPString name = P("TVA 20 %");
    TauxTVA rate;
    rate.taux = 20.0;
    rate.affectation = 1;
    rate.typeOfTaux = 1;
    rate.typeOfTVA = 1;
    // The field begins with its length: one byte of 6 and then six digits, so 7 bytes are copied.
    // The literal is cut after \x06 because the digits would otherwise be read as part of the
    // escape.
    std::memcpy(rate.noCompte, "\x06" "445710", 7);
    prompts.ExpectDialog(1500).Look(Picture("record-1500-rate", 11)).PressEscape();
    // Both scripts are queued before the two calls below and are used in that order. The second
    // opens on the same rate and picks another entry before its picture.
    prompts.ExpectDialog(1500).ChooseEntry(5, 13).Look(Picture("record-1500-no-rate", 11)).PressEscape();
    EXPECT_FALSE(editors.EditTauxTVADialog(name, rate, false, format, nullptr));
    EXPECT_FALSE(editors.EditTauxTVADialog(name, rate, false, format, nullptr));

    CPPString affaire = P("Chantier Dupont");
    UserAffaire chantier;
    chantier.objectif = 2500.0;
    chantier.colorID = 2;
    prompts.ExpectDialog(1503).Look(Picture("record-1503-affaire", 8)).PressEscape();
    EXPECT_FALSE(editors.EditAffaireDialog(affaire, chantier, format, &position));

    CPPString famille = P("Charges externes");
    UserCatFamily family;
    family.colorID = 1;
    std::memcpy(family.noCompte, "\x02" "62", 3);
    prompts.ExpectDialog(1103).Look(Picture("record-1103-famille", 8)).PressEscape();
    EXPECT_FALSE(editors.EditCatFamilyDialog(famille, family, false, &position));

    CPPString article = P("Cahier grand format");
    Article cahier;
    std::memcpy(cahier.reference, "\x06" "CAH-01", 7);
    cahier.pu = 3.25;
    // Both ids come from records the fixture added to this group, so the article refers to a rate
    // and a category that exist there.
    cahier.tva = static_cast<std::uint16_t>(venteID);
    cahier.categorie = static_cast<std::uint16_t>(categorieID);
    cahier.decimalesQte = 2;
    cahier.colorID = 2;
    // The article dialog gets a format of its own with four decimals in place of the fixture's.
    QLRNumberFormat articles;
    articles.decimales = 4;
    prompts.ExpectDialog(1505).Look(Picture("record-1505-article", 25)).PressEscape();
    EXPECT_FALSE(editors.EditArticleDialog(&group, article, cahier, articles, &position));

    CPPString immo = P("Camion de livraison");
    Immobilisation camion;
    camion.montantAchat = 32000.0;
    camion.type = 1;
    camion.duree = 60;
    camion.pourcentagePro = 100.0;
    camion.sortie = 1;
    camion.dateSortie = Day(30, 6);
    camion.montantCession = 12000.0;
    camion.colorID = 1;
    prompts.ExpectDialog(1507).Look(Picture("record-1507-immobilisation", 27)).PressEscape();
    EXPECT_FALSE(editors.EditImmobilisationDialog(&group, immo, camion, format, &position));

    CPPString carnet = P("Carnet du bureau");
    QLRExternLink link;
    link.type = 1;
    prompts.ExpectDialog(1508).Look(Picture("record-1508-type-1", 14)).PressEscape();
    // The link itself stays at type 1; the picture for type 3 is reached by choosing the entry
    // inside the dialog.
    prompts.ExpectDialog(1508).ChooseEntry(6, 3).Look(Picture("record-1508-type-3", 14)).PressEscape();
    EXPECT_FALSE(editors.EditExternLinkDialog(carnet, link));
    EXPECT_FALSE(editors.EditExternLinkDialog(carnet, link));
}

TEST_F(RecordDialogTest, PicturesOfTheVATReturnWithAndWithoutOverseasRates) {
    DeclarationTVA declaration;
    declaration.annee = 2024;
    declaration.periode = 3;
    declaration.ventes = 12500.0;
    // Each tax amount agrees with its base: 10000 gives 2000 at 20 %, 1000 gives 55 at 5.5 %, and
    // 500 gives 42.5 at 8.5 %.
    declaration.baseN = 10000.0;
    declaration.tvaN = 2000.0;
    declaration.baseR = 1000.0;
    declaration.tvaR = 55.0;
    declaration.baseN_dom = 500.0;
    declaration.tvaN_dom = 42.5;
    declaration.tvaDed = 1200.0;
    CPPString name;
    for (const bool dom : {true, false}) {
        QLRUserCalculTVAPrefs prefs;
        // The preferences are read first and written back with only `dom` changed, so the group's
        // other settings stay as they were.
        group.GetCalculTVAPrefs(prefs);
        prefs.dom = dom ? 1 : 0;
        group.SetCalculTVAPrefs(prefs);
        prompts.ExpectDialog(1501)
            .Look(Picture(dom ? "record-1501-dom" : "record-1501-without-dom", 49))
            .PressEscape();
        EXPECT_FALSE(editors.EditDeclarationTVADialog(&group, name, declaration));
    }
}

TEST_F(RecordDialogTest, PictureOfTheSplitWithThreeRatedRows) {
    CPArray_T<QLRTVAMultipleItem> lines;
    for (const double ht : {100.0, 200.0, 250.0}) {
        QLRTVAMultipleItem line;
        // The rate is looked up in the account's set because that same set is handed to the
        // dialog; an id from the group's set might not match there.
        line.tva = compte->GetTauxTVASet()->GetIDByName(P("TVA 20 %"));
        line.montantHT = ht;
        // The three rows give 20, 40 and 50 of tax, so 110 on 550 and 660 in all. That is 20 and
        // 120 less than the 130 and 780 passed to the editor.
        line.montantTVA = ht * 0.2;
        lines.AddItem(&line);
    }
    double totalTVA = 0.0;
    double totalTTC = 0.0;
    prompts.ExpectDialog(1510).Look(Picture("record-1510-three-rates", 53)).PressEscape();
    EXPECT_FALSE(editors.EditMultipleTVADialog(&group, compte->GetTauxTVASet(), lines, totalTVA, totalTTC, 130.0,
                                               780.0));
}

}  // namespace

namespace {

using namespace testing_record_dialogs;

TEST_F(RecordDialogTest, PicturesOfTheThirdPartyDialogOnEachTab) {
    CPPString name = P("Dupont SA");
    UserTiers tiers;
    tiers.type = 1;
    tiers.objectif = 1500.0;
    tiers.colorID = 2;
    tiers.remise = 5;
    // Turns a C string into the record's length-prefixed text. Only the field's address is passed,
    // so each sample value must be short enough for its field.
    const auto text = [](unsigned char* field, const char* value) { P(value).CopyTo(field); };
    text(tiers.noCompte, "411DUPONT");
    text(tiers.code, "C0042");
    text(tiers.conditions, "30 jours fin de mois");
    text(tiers.genre, "M.");
    text(tiers.prenom, "Jean");
    text(tiers.nom, "Dupont");
    text(tiers.telephone, "01 02 03 04 05");
    text(tiers.email, "jean.dupont@example.fr");
    text(tiers.facturation.societe, "Dupont SA");
    text(tiers.facturation.adresse1, "12 rue de la Paix");
    text(tiers.facturation.cp, "75002");
    text(tiers.facturation.ville, "Paris");
    text(tiers.facturation.pays, "France");
    text(tiers.siren, "123456789");
    text(tiers.etablissement, "00012");
    text(tiers.nii, "FR12123456789");
    text(tiers.banqueName, "Banque de l'Ouest");
    text(tiers.banqueBIC, "BOUEFRPP");
    text(tiers.banqueEtablissement, "30004");
    text(tiers.banqueGuichet, "00031");
    text(tiers.banqueNoCompte, "00012345678");
    text(tiers.banqueCleRIB, "97");
    text(tiers.banquePrefixIBAN, "FR76");
    text(tiers.numeroMandat, "RUM-2024-0042");
    Str255 person{};
    Str255 company{};
    // The reference is kept so that the loop can add steps to the same script; all of them must be
    // queued before the editor is called. The first picture shows the tab the dialog opens on.
    auto& script = prompts.ExpectDialog(1502).Look(Picture("record-1502-tab-1-client", 103));
    // Indexed by tab number. The two empty entries fill places 0 and 1, which the loop never reads
    // as it starts at 2.
    const char* const tabs[] = {"", "", "record-1502-tab-2", "record-1502-tab-3", "record-1502-tab-4",
                                "record-1502-tab-5"};
    for (int tab = 2; tab <= 5; ++tab)
        script.ChooseTab(5, tab).Look(Picture(tabs[tab], 103));
    script.PressEscape();
    EXPECT_FALSE(editors.EditTiersDialog(&group, name, tiers, false, person, company, false, format, &position));

    // The same record is shown again as the other type, with the editor's flag after the record
    // turned to true, for the supplier's picture.
    tiers.type = 2;
    prompts.ExpectDialog(1502).Look(Picture("record-1502-tab-1-supplier", 103)).PressEscape();
    EXPECT_FALSE(editors.EditTiersDialog(&group, name, tiers, true, person, company, false, format, &position));
}

}  // namespace
