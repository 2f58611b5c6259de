// The group's lists and an invoice written to a tagged-text file and read back into the same,
// still-filled sets and invoice, after every field the file carries was changed: every field
// whose text is exact comes back; the cases a text cannot carry are listed below.

#include "model/descriptors/GroupDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/model/descriptors/XmdRoundTripTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testing_group_descriptors;
using namespace testing_xmd_round_trip;

namespace {

template <typename T>
std::string BytesOf(const T& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Fields whose change would touch other records: left as they are before the trip.
constexpr OSType kKeptBeforeTheTrip[] = {FourCC("bool"), FourCC("book"), FourCC("pers"), FourCC("comp"),
                                         FourCC("nlig")};

class GroupDescriptorsXmdTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        Fill();
        List(FourCC("EXTL"), new QLRExternLinkDataStructure(&group.externLinksSet));
        List(FourCC("TVA "), new QLRTauxTVADataStructure(&group.tauxSet));
        List(FourCC("FCAT"), new QLRCatFamilyDataStructure(&group.famillesSet));
        List(FourCC("AFFA"), new QLRAffaireDataStructure(&group.affairesSet));
        List(FourCC("ARTI"), new QLRArticleDataStructure(&group.articlesSet, &group.categoriesSet, &group.tauxSet));
        List(FourCC("CLFO"), new QLRTiersDataStructure(&group, &group.tiersSet));
        List(FourCC("DTVA"), new QLRDeclarationTVADataStructure(&group.declarationsSet));
        List(FourCC("IMMO"), new QLRImmobilisationDataStructure(&group.immobilisationsSet));
    }

    void Fill() {
        QLRExternLink carnet;
        testing_group_descriptors::SetText(carnet.param3, "Contacts");
        AddNamed(group.externLinksSet, 1, "Carnet", carnet);
        QLRExternLink annuaire;
        annuaire.type = 2;
        annuaire.options = 5;
        annuaire.linkOptions = 0x10000;
        testing_group_descriptors::SetText(annuaire.param1, "annuaire.example.org");
        testing_group_descriptors::SetText(annuaire.param2, "compta");
        testing_group_descriptors::SetText(annuaire.param4, "ou=clients");
        testing_group_descriptors::SetText(annuaire.param5, "cn");
        testing_group_descriptors::SetText(annuaire.password, "secret");  // not described: it stays
        AddNamed(group.externLinksSet, 2, "Annuaire", annuaire);

        TauxTVA normal;
        testing_group_descriptors::SetText(normal.noCompte, "445710");
        AddNamed(group.tauxSet, 5, "Normal", normal);
        TauxTVA reduit;
        reduit.taux = 5.5;
        reduit.affectation = 3;
        reduit.typeOfTaux = 2;
        reduit.typeOfTVA = 4;
        reduit.immobilisation = 1;
        reduit.oldCategorie = 0x1234;  // not described
        AddNamed(group.tauxSet, 6, "Réduit", reduit);
        AddNamed(group.categoriesSet, 9, "Ventes");

        UserCatFamily produits;
        testing_group_descriptors::SetText(produits.noCompte, "70");
        produits.colorID = 3;
        AddNamed(group.famillesSet, 12, "Produits", produits);

        UserAffaire chantier;
        chantier.objectif = 1500.25;
        chantier.colorID = 2;
        AddNamed(group.affairesSet, 14, "Chantier", chantier);
        UserAffaire tiers;
        tiers.objectif = 1234.567890123456;
        AddNamed(group.affairesSet, 15, "Un tiers", tiers);

        Article chaise;
        testing_group_descriptors::SetText(chaise.reference, "CH-01");
        testing_group_descriptors::SetText(chaise.codeBarre, "3701234567890");
        chaise.pu = 49.9;
        chaise.decimalesQte = 2;
        chaise.prixAchat = 20.5;
        chaise.ecoParticipation = 0.3;
        chaise.tva = 6;
        chaise.catalogue = 0;
        chaise.categorie = 9;
        chaise.colorID = 4;
        AddNamed(group.articlesSet, 20, "Chaise", chaise);
        Article table;
        testing_group_descriptors::SetText(table.reference, "TB-02");
        table.tva = 5;
        table.categorie = 99;  // a category that is gone
        AddNamed(group.articlesSet, 21, "Table", table);

        UserTiers dupont;
        dupont.type = 2;
        testing_group_descriptors::SetText(dupont.genre, "M.");
        testing_group_descriptors::SetText(dupont.prenom, "Jean");
        testing_group_descriptors::SetText(dupont.nom, "Dupont");
        testing_group_descriptors::SetText(dupont.telephone, "01 23 45 67 89");
        testing_group_descriptors::SetText(dupont.portable, "06 12 34 56 78");
        testing_group_descriptors::SetText(dupont.fax, "01 23 45 67 80");
        testing_group_descriptors::SetText(dupont.email, "jean.dupont@example.fr");
        testing_group_descriptors::SetText(dupont.web, "https://dupont.example.fr/<accueil>");
        testing_group_descriptors::SetText(dupont.code, "C0042");
        FactureAddress& f = dupont.facturation;
        testing_group_descriptors::SetText(f.societe, "Dupont & Fils");
        testing_group_descriptors::SetText(f.prenom, "Jean");
        testing_group_descriptors::SetText(f.nom, "Dupont");
        testing_group_descriptors::SetText(f.adresse1, "12, rue de l'Église");
        testing_group_descriptors::SetText(f.adresse2, "Bâtiment B\rEscalier 3");
        testing_group_descriptors::SetText(f.cp, "75004");
        testing_group_descriptors::SetText(f.ville, "Paris");
        testing_group_descriptors::SetText(f.pays, "France");
        dupont.hasLivraison = 1;
        FactureAddress& l = dupont.livraison;
        testing_group_descriptors::SetText(l.societe, "Entrepôt Dupont");
        testing_group_descriptors::SetText(l.prenom, "Marc");
        testing_group_descriptors::SetText(l.nom, "Durand");
        testing_group_descriptors::SetText(l.adresse1, "ZI des Pins");
        testing_group_descriptors::SetText(l.adresse2, "Quai 4");
        testing_group_descriptors::SetText(l.cp, "33000");
        testing_group_descriptors::SetText(l.ville, "Bordeaux");
        testing_group_descriptors::SetText(l.pays, "France");
        testing_group_descriptors::SetText(dupont.siren, "123456789");
        testing_group_descriptors::SetText(dupont.etablissement, "00012");
        testing_group_descriptors::SetText(dupont.nii, "FR12123456789");
        testing_group_descriptors::SetText(dupont.banqueName, "Banque du Centre");
        testing_group_descriptors::SetText(dupont.banqueBIC, "BDCEFRPP");
        testing_group_descriptors::SetText(dupont.banquePrefixIBAN, "FR76");
        testing_group_descriptors::SetText(dupont.banqueEtablissement, "30004");
        testing_group_descriptors::SetText(dupont.banqueGuichet, "00123");
        testing_group_descriptors::SetText(dupont.banqueNoCompte, "12345678901");
        testing_group_descriptors::SetText(dupont.banqueCleRIB, "42");
        dupont.remise = 5;
        testing_group_descriptors::SetText(dupont.conditions, "30 jours fin de mois\tescompte 2 %");
        dupont.honoraires = 1;
        testing_group_descriptors::SetText(dupont.noCompte, "411DUPONT");
        dupont.objectif = -250.75;
        dupont.colorID = 7;
        dupont.externLinkID = 1;
        dupont.directoryID = 2;
        testing_group_descriptors::SetText(dupont.numeroMandat, "RUM-7");  // not described
        ASSERT_TRUE(dupont.SetPersonExternID(group.externIDsSet, P("PERS-1")));
        ASSERT_TRUE(dupont.SetCompanyExternID(group.externIDsSet, P("COMP-1")));
        AddNamed(group.tiersSet, 30, "Dupont", dupont);
        UserTiers passant;
        passant.generique = 1;
        passant.externLinkID = 1;
        passant.directoryID = 2;
        AddNamed(group.tiersSet, 31, "Client de passage", passant);

        DeclarationTVA t1;
        t1.annee = 2024;
        t1.periode = 1;
        t1.ventes = 10000;
        t1.acquisitionPrestationCEE = 1;
        t1.acquisitionCEE = 2;
        t1.livraisonCEE = 3;
        t1.exportHorsCEE = 4;
        t1.baseN = 5;
        t1.tvaN = 6;
        t1.baseR = 7;
        t1.tvaR = 8;
        t1.tvaDedImmo = 9;
        t1.tvaDed = 10;
        t1.tvaCredit = 11;
        t1.tvaDemandeRemboursement = 12;
        t1.tvaDue = 13;  // not described
        AddNamed(group.declarationsSet, 40, "T1 2024", t1);

        Immobilisation camion;
        camion.dateAchat = MakeCPDate(15, 3, 2020);
        camion.montantAchat = 12000.5;
        camion.type = 2;
        camion.duree = 36;
        camion.pourcentagePro = 80;
        camion.sortie = 1;
        camion.dateSortie = MakeCPDate(1, 6, 1930);
        camion.montantCession = 100;
        camion.calcul360 = 1;
        camion.colorID = 5;
        AddNamed(group.immobilisationsSet, 45, "Camion", camion);
    }

    void List(OSType type, CPResourceStructure* structure) {
        ListEntry entry{type, std::unique_ptr<CPResourceStructure>(structure), {}, {}};
        CPResourceSet& set = *structure->GetResourceSet();
        for (std::int32_t position = 1; position <= set.CountResources(); ++position)
            entry.records.push_back(StoredRecord(set, set.GetIDAt(position, true)));
        entries.push_back(std::move(entry));
    }

    std::string Export() {
        CPHandleStream stream(true, true);
        std::int16_t level = 1;
        for (ListEntry& entry : entries)
            WriteXmdResourceSet(stream, level, entry.type, *entry.structure, kXmdMac, false);
        return testing_stream::Content(stream);
    }

    bool Import(const std::string& bytes) {
        CPHandleStream stream = testing_stream::Over(bytes);
        bool atEnd = false;
        for (ListEntry& entry : entries) {
            Str255 tag, value;
            bool tagOnly = false, closing = false;
            if (!ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd) || !tagOnly ||
                Bytes(tag) != Bytes(CPPString::FromFourCharCode(entry.type)))
                return false;
            if (!ReadXmdResourceSet(stream, *entry.structure, kXmdMac, atEnd))
                return false;
            ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd);  // the block's end
        }
        return true;
    }

    GroupLists group;
    std::vector<ListEntry> entries;
};

TEST_F(GroupDescriptorsXmdTest, ARoundTripBringsBackEveryExactField) {
    const ExpectedDifference differences[] = {
        {"AFFA", 15, "numbers travel with ten decimals",
         [](auto& r) { As<UserAffaire>(r).objectif = 1234.5678901235; }},
        {"ARTI", 21, "a link to a record that is gone reads empty and comes back as none",
         [](auto& r) { As<Article>(r).categorie = 0; }},
        {"CLFO", 30, "the directory field names one directory: both links take it",
         [](auto& r) { As<UserTiers>(r).directoryID = As<UserTiers>(r).externLinkID; }},
        {"CLFO", 31, "a generic third party names its directory: both links take it",
         [](auto& r) { As<UserTiers>(r).externLinkID = As<UserTiers>(r).directoryID; }},
        {"IMMO", 45, "dates travel with two-digit years",
         [](auto& r) { As<Immobilisation>(r).dateSortie = MakeCPDate(1, 6, 2030); }},
    };
    ExpectOnlyFieldsATextCarries(entries);

    const std::string file = Export();
    for (ListEntry& entry : entries)
        ChangeEveryRecord(*entry.structure, kKeptBeforeTheTrip);
    ASSERT_TRUE(Import(file)) << file;

    ExpectRecordsAsBefore(entries, differences);
    // The external ids were rewritten in place; nothing was added to the linked sets.
    EXPECT_EQ(group.externIDsSet.CountResources(), 2);
    EXPECT_EQ(group.categoriesSet.CountResources(), 1);
    EXPECT_EQ(group.tauxSet.CountResources(), 2);
}

TEST_F(GroupDescriptorsXmdTest, TheFileShowsLinksAndDirectoriesAsNames) {
    const std::string file = Export();
    for (const std::string& line :
         {Mac("<Taux>Réduit</Taux>"), Mac("<Catégorie>Ventes</Catégorie>"), Mac("<Catégorie></Catégorie>"),
          Mac("<Répertoire>Carnet</Répertoire>"), Mac("<Répertoire>Annuaire</Répertoire>"),
          std::string("<ID Personne>PERS-1</ID Personne>"),
          Mac("<Adresse 2>Bâtiment B<CR>Escalier 3</Adresse 2>"),
          std::string("<Achats prestations CE>1</Achats prestations CE>")})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(GroupDescriptorsXmdTest, AnInvoiceAndItsLinesComeBack) {
    group.articlesSet.Remove(21);
    AddNamed(group.modesSet, 60, "Virement");

    Facture facture;
    FactureHeader& h = facture.header;
    h.date = MakeCPDate(10, 5, 2024);
    testing_group_descriptors::SetText(h.numero, "F2024-0012");
    testing_group_descriptors::SetText(h.libelle, "Chaises de bureau");
    testing_group_descriptors::SetText(h.reference, "CMD 77");
    h.etat = FactureHeader::kDevis;
    h.date_devis = MakeCPDate(2, 5, 2024);
    testing_group_descriptors::SetText(h.no_devis, "D2024-0003");
    h.etatDevis = 2;
    h.client = 30;
    h.hasLivraison = 1;
    h.regimeTva = 3;
    h.precompte = 1;
    h.total_ht = 99.8;
    h.total_tva = 5.49;
    h.total_ttc = 105.29;
    h.modalite = 2;
    h.echeance = MakeCPDate(10, 6, 2024);
    h.solde = 5.29;
    h.soldee = 0;
    h.mode = 60;
    h.affaire = 14;
    h.mois = 11;
    h.relances = 2;
    h.relance1 = MakeCPDate(20, 6, 2024);
    h.compte = 3;
    h.operation = 123456;
    h.devise = FourCC("EUR ");  // not described
    // Every address field holds a text, so that each one is changed before the trip.
    const char* const billing[] = {"Dupont & Fils", "Dupont", "Jean", "12 rue des Archives", "Bâtiment B",
                                   "75004", "Paris", "France"};
    const char* const delivery[] = {"Entrepôt Sud", "Martin", "Luc", "3 quai des Chartrons", "Porte 2",
                                    "33000", "Bordeaux", "France"};
    for (FactureAddress* address : {&facture.facturation, &facture.livraison}) {
        const char* const* texts = address == &facture.facturation ? billing : delivery;
        testing_group_descriptors::SetText(address->societe, texts[0]);
        testing_group_descriptors::SetText(address->nom, texts[1]);
        testing_group_descriptors::SetText(address->prenom, texts[2]);
        testing_group_descriptors::SetText(address->adresse1, texts[3]);
        testing_group_descriptors::SetText(address->adresse2, texts[4]);
        testing_group_descriptors::SetText(address->cp, texts[5]);
        testing_group_descriptors::SetText(address->ville, texts[6]);
        testing_group_descriptors::SetText(address->pays, texts[7]);
    }
    testing_group_descriptors::SetText(facture.extra.nii, "FR12123456789");
    testing_group_descriptors::SetText(facture.extra.commentaire1, "Merci de votre confiance");
    testing_group_descriptors::SetText(facture.extra.commentaire2, "Livraison le matin");
    testing_group_descriptors::SetText(facture.extra.commentaire3, "Escompte : néant");
    testing_group_descriptors::SetText(facture.extra.commentaire4, "Pénalités : 3 fois le taux légal");
    testing_group_descriptors::SetText(h.no_bl, "BL-0042");
    LigneFacture chaises;
    testing_group_descriptors::SetText(chaises.reference, "CH-01");
    testing_group_descriptors::SetText(chaises.libelle, "Chaise");
    chaises.article = 20;
    chaises.quantity = 2;
    chaises.pu = 49.912345;
    chaises.ecoParticipation = 0.3;
    chaises.remise = 10;
    chaises.tauxTVA = 6;
    facture.AddLigne(chaises);
    LigneFacture note;
    testing_group_descriptors::SetText(note.libelle, "Livraison offerte");
    facture.AddLigne(note);
    const Facture original(facture);

    QLRFactureDataStructure structure(&group);
    QLRLigneFactureDataStructure lines(&group);
    CPHandleStream stream(true, true);
    std::int16_t level = 1;
    WriteXmdData(stream, level, &facture, structure, kXmdMac, false);
    for (std::uint32_t i = 1; i <= facture.CountLignes(); ++i) {
        const LigneFacture line = facture.GetLigne(i);
        WriteXmdData(stream, level, &line, lines, kXmdMac, false);
    }

    // The lines need no change: reading the number of lines sets them back to their defaults.
    ChangeEveryField(structure, &facture, kKeptBeforeTheTrip);
    stream.SetPosition(0, CPStream::kFromStart);
    bool atEnd = false;
    ASSERT_TRUE(ReadXmdData(stream, &facture, structure, kXmdMac, atEnd));
    ASSERT_EQ(facture.CountLignes(), 2u);  // in their default state, to be read
    for (std::uint32_t i = 1; i <= facture.CountLignes(); ++i) {
        LigneFacture line = facture.GetLigne(i);
        ASSERT_TRUE(ReadXmdData(stream, &line, lines, kXmdMac, atEnd));
        facture.SetLigne(i, line);
    }

    EXPECT_EQ(BytesOf(facture.header), BytesOf(original.header));
    EXPECT_EQ(BytesOf(facture.facturation), BytesOf(original.facturation));
    EXPECT_EQ(BytesOf(facture.livraison), BytesOf(original.livraison));
    EXPECT_EQ(BytesOf(facture.extra), BytesOf(original.extra));
    // Unit prices travel with the group's decimals of article amounts.
    LigneFacture expected = original.GetLigne(1);
    expected.pu = 49.9123;
    EXPECT_EQ(BytesOf(facture.GetLigne(1)), BytesOf(expected));
    EXPECT_EQ(BytesOf(facture.GetLigne(2)), BytesOf(original.GetLigne(2)));
    EXPECT_EQ(group.articlesSet.CountResources(), 1);
    EXPECT_EQ(group.modesSet.CountResources(), 1);
    EXPECT_EQ(group.tiersSet.CountResources(), 2);
}

}  // namespace
