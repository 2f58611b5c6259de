// The lists of an account and of its group written to a tagged-text file and read back into the
// same sets, after every field the file carries was changed: every field whose text is exact
// comes back; the cases a text cannot carry are listed below.

#include "model/descriptors/ListDescriptors.h"

#include "framework/foundation/text/DateText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/model/descriptors/ListDescriptorTesting.h"
#include "tests/model/descriptors/XmdRoundTripTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace list_descriptors_xmd_test {

using namespace testing_list_descriptors;
using namespace testing_xmd_round_trip;

namespace {

// Holds one account, its separate lists and a group, all filled with known records, plus one entry
// per described list. An entry keeps the structure under test together with the names and record
// bytes seen before the trip, which is what the comparison at the end uses.
class ListDescriptorsXmdTest : public testing_locale::ParisTest {
protected:
    // The records must be in place before the calls to List, because List copies names and bytes
    // as it runs. A record added later would be exported but missing from the copies.
    void SetUp() override {
        ParisTest::SetUp();
        FillAccount();
        FillGroup();
        List(FourCC("CATE"), new QLRCategorieDataStructure(compte.GetCategories()));
        List(FourCC("AFFE"), new QLRAffectationDataStructure(compte.GetAffectations()));
        List(FourCC("CHQS"), new QLRChequierDataStructure(compte.GetChequiers()));
        // The modes also need the chequebooks: a mode stores a chequebook's id, while its text in
        // the file is the chequebook's name.
        List(FourCC("MODE"), new QLRModeDataStructure(compte.GetModes(), compte.GetChequiers()));
        List(FourCC("DEST"), new QLRDestinationDataStructure(compte.GetDestinations()));
        List(FourCC("DICO"), new QLRDicoDataStructure(compte.GetDico()));
        List(FourCC("TITR"), new QLRTitreDataStructure(compte.GetTitres()));
        List(FourCC("SIMU"), new QLRSimulationDataStructure(&lists.simulations));
        // A label record links to six other sets by id. Their sets are passed so that those ids
        // can be written as names and the names looked up again.
        List(FourCC("LIBM"),
             new QLRLibelleTelDataStructure(&lists.libelles, compte.GetCategories(), compte.GetAffectations(),
                                            compte.GetModes(), compte.GetTauxTVA(), compte.GetTiers(),
                                            compte.GetAffaires()));
        List(FourCC("CPTE"), new QLRUserCompteDataStructure(&group.comptesSet));
        List(FourCC("COLO"), new QLRColorDataStructure(&group.colorsSet));
        List(FourCC("DEVI"), new QLRDeviseDataStructure(&group.devisesSet));
        List(FourCC("PBDG"), new QLRPosteDataStructure(&group.postesSet));
        List(FourCC("GMOD"), new QLRUserModeDataStructure(&group.modesSet));
    }

    // Ids differ from one set to the next (1 to 3, then 128 to 140), so a link looked up in the
    // wrong set finds no record instead of hitting one by chance.
    void FillAccount() {
        AddNamed(compte.tauxTVA, 1, "Normal");
        AddName(compte.tiers, 2, "EDF");
        AddNamed(compte.affaires, 3, "Chantier");

        Categorie loyer;
        loyer.objectif = -450.25;
        loyer.colorID = 4;
        loyer.icone = 0x1234;  // not described: the trip leaves it
        SetText(loyer.noCompte, "613200");
        loyer.dontExportTiers = 1;
        AddNamed(compte.categories, 128, "Loyer", loyer);
        Categorie salaire(Categorie::kIncome);
        // Two decimals more than the file carries: written with ten, it comes back as
        // 1234.5678901235, the first of the expected differences.
        salaire.objectif = 1234.567890123456;
        AddNamed(compte.categories, 129, "Salaire", salaire);

        Affectation maison;
        maison.objectif = 99.5;
        maison.colorID = 2;
        AddNamed(compte.affectations, 130, "Maison", maison);

        Chequier carnet;
        SetText(carnet.prefix, "CHQ");
        carnet.first = 1000;
        // The position within the book, counted from one: the file shows the number of the next
        // cheque as 1000 + 5 - 1 = 1004.
        carnet.next = 5;
        carnet.number = 25;
        AddNamed(compte.chequiers, 131, "Carnet 1", carnet);

        Mode cheque;
        cheque.type = 1;
        cheque.chequierID = 131;
        cheque.colorID = 3;
        AddNamed(compte.modes, 132, "Ch\x8Fque", cheque);
        Mode carte;
        carte.type = 2;
        // With this flag and no chequebook linked, the file shows a fixed phrase, \xCB la saisie,
        // where the cheque mode above shows Carnet 1.
        carte.askForChequier = 1;
        carte.askForVirement = 1;
        carte.debitModeType.Enabled = 1;
        // ModeType says which part of Types is in use. The card covers the Differed part on the
        // debit side, and the transfer below covers Delta on the credit side.
        carte.debitModeType.ModeType = ModeTypeInfo::kDiffered;
        carte.debitModeType.Types.Differed.MonthDay = 5;
        carte.debitModeType.Types.Differed.StopDay = 25;
        carte.releveSepare = 1;
        SetText(carte.noCarte, "4970 1234 5678 9012");
        carte.expirationCarte = MakeCPDate(30, 9, 2027);
        SetText(carte.titulaireCarte, "M. Dupont");
        SetText(carte.noAppelCarte, "0800 123 456");
        AddNamed(compte.modes, 133, "Carte", carte);
        Mode virement;
        virement.type = 4;
        // The destination with this id is added a few lines further down. The link is a plain
        // number, so the order of filling does not matter here.
        virement.virementID = 135;
        virement.creditModeType.Enabled = 1;
        virement.creditModeType.ModeType = ModeTypeInfo::kDelta;
        virement.creditModeType.Types.Delta.DeltaDay = 2;
        AddNamed(compte.modes, 134, "Virement", virement);

        CompteTarget epargne;
        epargne.aliasID = 7;
        AddNamed(compte.destinations, 135, "Livret A", epargne);
        AddName(compte.dico, 136, "boulangerie");

        Titre action;
        SetText(action.codeISIN, "FR0000120271");
        SetText(action.codeSICOVAM, "12027");
        action.initialQuantity = 120;
        action.initialSolde = 5432.1;
        action.initialPAMP = 45.2675;
        action.coursAchat = 44.5;
        action.coursVente = 52.125;
        // A year outside what two digits can tell: 1925 is written as 25 and read back as 2025,
        // which the differences of the round trip expect.
        action.dateMAJ = MakeCPDate(3, 4, 1925);
        AddTwoSplits(action);
        AddNamed(compte.titres, 137, "Total", action);

        Simulation salaireSimule;
        salaireSimule.type = 2;
        // The file shows 5 for this value, its low byte, and not 261. The record is still expected
        // back unchanged, since no difference is listed for it.
        salaireSimule.resID = 0x0105;
        salaireSimule.next = MakeCPDate(28, 5, 2024);
        salaireSimule.nextDay = 28;
        // Bit 0 is January, so clearing bit 11 gives eleven letters O and a final N in the file.
        salaireSimule.monthFilter = 0xFFFFF7FF;  // not in December
        salaireSimule.hasNbrLimit = 1;
        salaireSimule.numberLimit = 12;
        salaireSimule.number = 3;
        salaireSimule.hasDateLimit = 1;
        salaireSimule.dateLimit = MakeCPDate(31, 12, 2026);
        salaireSimule.debCred = 1;
        // Holds characters that could upset a tagged line. The carriage return and the tab are
        // written as <CR> and <TAB>, while the plain <net> goes through as it is.
        SetText(salaireSimule.libelle, "Salaire <net>\r\tmai");
        SetText(salaireSimule.montant, "2500+150");
        AddNamed(lists.simulations, 138, "Salaire", salaireSimule);

        LibelleTelematique edf;
        SetText(edf.libelle, "PRLV EDF");
        edf.mode = 133;
        edf.categorie = 128;
        edf.affectation = 130;
        edf.tva = 1;
        edf.tiers = 2;
        edf.affaire = 3;
        // Minus three in a 16-bit field.
        edf.mois = 0xFFFD;
        AddNamed(lists.libelles, 139, "EDF", edf);
        LibelleTelematique orphelin;
        orphelin.mode = 77;  // a mode that is gone
        orphelin.categorie = 129;
        AddNamed(lists.libelles, 140, "Orphelin", orphelin);
    }

    void FillGroup() {
        UserCompte courant;
        courant.solde = 1;
        courant.bilan = 1;
        courant.budget = 1;
        courant.echeancier = 1;
        courant.alias = 9;
        AddNamed(group.comptesSet, 150, "Compte courant", courant);
        CPPString name = P("Bleu ciel");
        group.colorsSet.Add(151, name, RGBColor{0x8000, 0xC000, 0xFFFF});
        Devise dollar;
        // Rounded to five decimals in the file, so it is expected back as 1.08235.
        dollar.taux = 1.0823456;
        dollar.base = 1;
        SetText(dollar.monnaie, "Dollar US");
        SetText(dollar.symbol, "$");
        AddNamed(group.devisesSet, 152, "USD ", dollar);
        Poste logement;
        logement.colorID = 6;
        AddNamed(group.postesSet, 153, "Logement", logement);
        // No list is registered for the families. The file carries this one through the Famille
        // field of the category filed under it.
        AddNamed(group.famillesSet, 154, "Charges fixes");
        // Filing goes by the category's name, so this key must match the name given to category
        // 128.
        group.postesFiling["Loyer"] = 153;
        group.famillesFiling["Loyer"] = 154;
        Mode especes;
        especes.type = 5;
        especes.colorID = 1;
        // The literal is split because the c that follows is a hexadecimal digit and would be
        // taken into the escape.
        AddNamed(group.modesSet, 155, "Esp\x8E" "ces", especes);
    }

    // Takes ownership of the structure and notes the present name and bytes of its set's records,
    // in set order. The two vectors run in parallel: the same index stands for the same record.
    // Positions count from one.
    void List(OSType type, CPResourceStructure* structure) {
        ListEntry entry{type, std::unique_ptr<CPResourceStructure>(structure), {}, {}};
        CPResourceSet& set = *structure->GetResourceSet();
        for (std::int32_t position = 1; position <= set.CountResources(); ++position) {
            const std::int16_t id = set.GetIDAt(position, true);
            entry.names.push_back(testing_sets::NameOf(set, id));
            entry.records.push_back(StoredRecord(set, id));
        }
        entries.push_back(std::move(entry));
    }

    // Finds a list by the four letters of its type, taking the high byte first: 0x43415445 gives
    // CATE. A tag with no list throws, which ends the test instead of importing into a wrong set.
    ListEntry& Entry(const std::string& tag) {
        for (ListEntry& entry : entries) {
            const OSType t = entry.type;
            const std::string text{static_cast<char>(t >> 24), static_cast<char>(t >> 16), static_cast<char>(t >> 8),
                                   static_cast<char>(t)};
            if (text == tag)
                return entry;
        }
        throw std::runtime_error("no such list");
    }

    // Writes the header, one block per list in the order of registration, then the end mark.
    // Import relies on the type tag that opens a block, not on this order.
    std::string Export() {
        CPHandleStream stream(true, true);
        WriteXmdHeader(stream, P("QLR3"), P("COMPTE"), P("3"), kXmdMac);
        std::int16_t level = 1;
        for (ListEntry& entry : entries)
            WriteXmdResourceSet(stream, level, entry.type, *entry.structure, kXmdMac, false);
        WriteXmdEnd(stream, kXmdMac);
        return testing_stream::Content(stream);
    }

    // Each set block goes to the list of its type tag.
    bool Import(const std::string& bytes) {
        CPHandleStream stream = testing_stream::Over(bytes);
        Str255 creator, contentType = {0}, contentVersion = {0};
        std::int16_t charset = 0;
        CPDate date = 0;
        if (!ReadXmdHeader(stream, creator, contentType, contentVersion, charset, date))
            return false;
        // Both the line reader and the set reader can raise this flag, so the loop also stops when
        // the last block runs to the end of the file.
        bool atEnd = false;
        while (!atEnd) {
            Str255 tag, value;
            bool tagOnly = false, closing = false;
            if (!ReadXmdLine(stream, charset, tag, tagOnly, closing, value, atEnd))
                return false;
            // A block starts with an opening tag that stands alone. Lines with a value and closing
            // tags met between blocks are passed over.
            if (!tagOnly || closing)
                continue;
            ListEntry& entry = Entry(Bytes(tag));
            if (!ReadXmdResourceSet(stream, *entry.structure, charset, atEnd))
                return false;
        }
        return true;
    }

    FakeCompte compte;
    AccountLists lists;
    FilingGroup group;
    // The category list is given the categories alone, so its Poste and Famille texts depend on
    // this group being the current one. It follows the group because it takes its address.
    testing_model::CurrentGroupScope current{&group};
    // Declared last so that it is destroyed first: the structures refer to sets owned by the
    // members above.
    std::vector<ListEntry> entries;
};

// The order matters: the file is made from the original records, the records are then changed, and
// the import has to undo those changes. Without the change in between, an import that did nothing
// would pass.
TEST_F(ListDescriptorsXmdTest, ARoundTripBringsBackEveryExactField) {
    // An entry gives a list, a record id, the reason, and the edit that turns the original record
    // into the one expected after the trip.
    const ExpectedDifference differences[] = {
        {"CATE", 129, "numbers travel with ten decimals",
         [](auto& r) { As<Categorie>(r).objectif = 1234.5678901235; }},
        {"DEVI", 152, "currency rates travel with five decimals",
         [](auto& r) { As<Devise>(r).taux = 1.08235; }},
        {"TITR", 137, "dates travel with two-digit years", [](auto& r) { As<Titre>(r).dateMAJ = MakeCPDate(3, 4, 2025); }},
        {"LIBM", 140, "a link to a record that is gone reads empty and comes back as none",
         [](auto& r) { As<LibelleTelematique>(r).mode = 0; }},
    };
    ExpectOnlyFieldsATextCarries(entries);

    const std::string file = Export();
    for (ListEntry& entry : entries)
        ChangeEveryRecord(*entry.structure);
    ASSERT_TRUE(Import(file)) << file;

    ExpectRecordsAsBefore(entries, differences);
    // Emptying a category's budget item and family unfiled it: the import filed it again, under
    // the same items, and added none.
    EXPECT_EQ(group.postesFiling, (std::map<std::string, std::int16_t>{{"Loyer", 153}}));
    EXPECT_EQ(group.famillesFiling, (std::map<std::string, std::int16_t>{{"Loyer", 154}}));
    // A count of two would mean that the import created a second item of the same name instead of
    // finding the first.
    EXPECT_EQ(group.postesSet.CountResources(), 1);
    EXPECT_EQ(group.famillesSet.CountResources(), 1);
}

// Searches for the exact bytes, in Mac Roman and with the decimal comma of the French settings. A
// match may come from whichever list writes it, so the values were chosen to be recognizable.
TEST_F(ListDescriptorsXmdTest, TheFileShowsTheSpecialFieldsAsTheirTexts) {
    const std::string file = Export();
    for (const char* line : {"<Poste>Logement</Poste>", "<Famille>Charges fixes</Famille>",
                             "<Ch\x8Equier>Carnet 1</Ch\x8Equier>", "<Ch\x8Equier>\xCB la saisie</Ch\x8Equier>",
                             "<N\xA1 du suivant>1004</N\xA1 du suivant>", "<Splits>{12/05/24,1,2}{03/01/25,10,1}</Splits>",
                             "<Filtres mois>OOOOOOOOOOON</Filtres mois>", "<Entit\x8E rattach\x8E" "e>5</Entit\x8E rattach\x8E" "e>",
                             "<Taux>1,08235</Taux>", "<Mode>Carte</Mode>", "<Libell\x8E>Salaire <net><CR><TAB>mai</Libell\x8E>"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace list_descriptors_xmd_test
