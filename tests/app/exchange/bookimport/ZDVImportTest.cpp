// The books export imported into a new group: the group's lists, one account file per account
// with its balance, bank details, lists and recurring operations, the operations with their VAT,
// split lines, remittances and private copies, and the names that must not become files.

#include "app/exchange/bookimport/ZDVImport.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/AccountRecords.h"
#include "model/records/AccountingRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/app/exchange/bookimport/ZDVExportTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_zdv::kPrive;
using testing_zdv::Line;
using testing_zdv::LineWith;

// Runs whole exports through ImportZDVFile into newly made groups and checks what lands in the
// group and in its account files. The shared fixture makes a group in a temporary folder, writes
// the export, queues the answers to the expected alerts, imports, and then opens the account files
// to read them back as lines of text. The answers must be queued before the import starts, because
// the import asks while it runs. Later fixtures compare a full dump with a stored one, or replace
// the application to act as an account file is being made. Export bytes are Mac Roman, while alert
// texts such as this question are UTF-8.
const std::string kQuestion = "Importer les bordereaux sous forme d'op\xC3\xA9rations/sous-op\xC3\xA9rations ?";

// The account number is "512" plus the first letter of the name, so Banque gets "512B" and a test
// can tell which account a number came from.
std::string CompteLine(const std::string& name, const std::string& solde = "0") {
    return LineWith("C", {{3, "Financiers"}, {4, name}, {6, "512" + name.substr(0, 1)}, {7, solde}});
}

// The number and the class decide what the line becomes, so this also makes third parties:
// "Dupont" with 401 is one, even with the default class "Charges".
std::string CategorieLine(const std::string& name, const std::string& number, const std::string& classe = "Charges",
                      const std::string& field12 = "") {
    return LineWith("C", {{3, classe}, {4, name}, {6, number}, {12, field12}});
}

// The rate goes in field 10; the account number is the same for every rate.
std::string TvaLine(const std::string& name, const std::string& rate = "20") {
    return LineWith("C", {{3, "T.V.A."}, {4, name}, {6, "44566"}, {10, rate}});
}

// An operation line: code, account, total, then the columns' (text, amount) pairs.
std::string Op(const std::string& code, const std::string& compte, const std::string& montant,
               const std::vector<std::pair<std::string, std::string>>& columns, const std::string& mark15 = "",
               const std::string& mark16 = "", const std::string& reference = "REF", const std::string& libelle = "Op") {
    // The date is the same for every operation. LineWith places the fields by number, so their
    // order in this list is free.
    std::vector<std::pair<int, std::string>> fields = {{2, "14/05/2024"}, {3, reference}, {4, libelle}, {5, compte},
                                                       {6, montant},      {15, mark15},   {16, mark16}};
    // Column k takes fields 7+2k and 8+2k: the first 7 and 8, the third 11 and 12. Four columns
    // fit; a fifth would land on 15 and 16 and, being added later, overwrite the marks.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        fields.push_back({7 + 2 * static_cast<int>(k), columns[k].first});
        fields.push_back({8 + 2 * static_cast<int>(k), columns[k].second});
    }
    return LineWith(code, fields);
}

// Two decimals make amounts comparable as text and hide rounding noise in the last binary digits.
std::string Money(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Gives "-" for id 0, for a missing set and for an id the set does not hold. An entry that exists
// without a name gives an empty string instead, and the family checks rely on that difference. The
// zero and null tests come first so that the set is not called without need.
std::string NameOf(CPResourceSet* set, std::uint16_t id) {
    if (id == 0 || set == nullptr || !set->Exists(static_cast<std::int16_t>(id)))
        return "-";
    Str255 name;
    set->GetName(static_cast<std::int16_t>(id), name);
    return Bytes(name);
}

class ZDVImportTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // The folder must exist before the group file is opened in it. Tests that need several groups
    // pass different folder names, so that each starts from an empty one. EXPECT is used because
    // ASSERT cannot be used in a function that returns a value.
    QLRUserPreferences& Group(const std::string& folder = "Groupe") {
        std::filesystem::create_directories(temp / folder);
        EXPECT_TRUE(app.OpenGroup(Spec(folder + "/Societe.soc"), true));
        return *app.GetUserPreferences()->GetGroupDocument();
    }

    // Imports the bytes as an export, the remittance question answered.
    void Import(QLRUserPreferences& group, const std::string& bytes, bool sousOps = true,
                const std::vector<std::string>& alerts = {}) {
        testing_files::WriteFileText(temp / "export.txt", bytes);
        // The question is expected on every import, whether or not the export holds remittances.
        // Button 1 asks for split lines and button 2 for separate operations. Further alerts are
        // queued after it, in the order in which they should appear.
        prompts.ExpectAlert(kQuestion, sousOps ? 1 : 2);
        for (const std::string& alert : alerts)
            prompts.ExpectAlert(alert);
        // Zero is the result even when alerts were shown: an unknown name or a refused account
        // does not make the import fail.
        EXPECT_EQ(ImportZDVFile(group, Spec("export.txt")), 0);
    }

    // Lists the group's accounts by position, counted from 1, so comparisons check the order of
    // the entries as well as their names.
    std::vector<std::string> Entries(QLRUserPreferences& group) {
        std::vector<std::string> names;
        CPResourceSet* set = group.GetComptesSet();
        for (std::int32_t n = 1; n <= group.CountComptes(); ++n) {
            // Starts at 0 for each entry, so a position without an id shows as "-" rather than
            // repeating the id before it.
            std::int16_t id = 0;
            group.GetCompteIdAt(n, id);
            names.push_back(NameOf(set, static_cast<std::uint16_t>(id)));
        }
        return names;
    }

    // The entry's account, opened from its file.
    QLRCompte* Open(QLRUserPreferences& group, std::int32_t position) {
        CPFileSpec file;
        // Null stands for both an entry without a file and a file that does not open; callers test
        // for it before they read.
        if (!group.GetCompteFileSpec(position, file, 0))
            return nullptr;
        QLRContainerCompte* opened = nullptr;
        if (!app.OpenCompte(file, opened, false) || opened == nullptr)
            return nullptr;
        // The fixture takes ownership of the opened container. The document returned here belongs
        // to it, so the pointer is good until mOpened is cleared.
        mOpened.emplace_back(opened);
        return opened->GetCompteDocument();
    }

    // Each operation as "montant tva=<name> <montantTva> cat=<name> tiers=<name> s<status>[ #<noCheque>]
    // '<libelle>'", its split lines after it as "  / montant cat tiers tva montantTva '<libelle>'".
    std::vector<std::string> Operations(QLRCompte& compte) {
        std::vector<std::string> rows;
        Operation operation;
        std::uint32_t position = 0;
        // The position is the cursor of the walk: FirstOperation sets it, NextOperation moves it
        // on, and nothing else may change it in between.
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position)) {
            std::string row = Money(operation.montant) + " tva=" + NameOf(compte.GetTauxTVASet(), operation.tva) + " " +
                              Money(operation.montantTva) + " cat=" + NameOf(compte.GetCategoriesSet(), operation.categorie) +
                              " tiers=" + NameOf(compte.GetTiersSet(), operation.tiers) + " s" +
                              std::to_string(operation.status);
            // A marked operation also tells whether its marking date equals its own date; "pointe
            // ailleurs" in a result means that the import set some other date.
            if (operation.status == 2)
                row += operation.datePointe == operation.date ? " pointe" : " pointe ailleurs";
            // The first byte of this string is its length, so 0 means no number and the "#" part
            // is left out.
            if (operation.noCheque[0] != 0)
                row += " #" + Bytes(operation.noCheque);
            row += " '" + Bytes(operation.libelle) + "'";
            rows.push_back(row);
            SousOperation split;
            // Split lines have their own cursor, so reading them does not disturb the walk through
            // the operations.
            std::uint32_t place = 0;
            for (bool line = compte.FirstSousOperation(operation, split, place); line;
                 line = compte.NextSousOperation(operation, split, place))
                rows.push_back("  / " + Money(split.montant) + " cat=" + NameOf(compte.GetCategoriesSet(), split.categorie) +
                               " tiers=" + NameOf(compte.GetTiersSet(), split.tiers) +
                               " tva=" + NameOf(compte.GetTauxTVASet(), split.tva) + " " + Money(split.montantTva) +
                               " '" + Bytes(split.libelle) + "'");
        }
        return rows;
    }

    // Releases the opened accounts while the base fixture's application and folder are still
    // there.
    void TearDown() override { mOpened.clear(); }

    // Accounts opened by Open, kept alive for the test. Tests that go on to another group clear it
    // first, after which no document pointer from Open may be used.
    std::vector<std::unique_ptr<QLRContainerCompte>> mOpened;
};

// Gives the names in the set's own order, counted from 1, so a comparison with a list checks order
// and duplicates too.
std::vector<std::string> Names(CPResourceSet* set) {
    std::vector<std::string> names;
    for (std::int32_t n = 1; n <= set->CountResources(); ++n) {
        Str255 name;
        set->GetNameAt(n, name);
        names.push_back(Bytes(name));
    }
    return names;
}

TEST_F(ZDVImportTest, TheGroupGetsTheListsAndOneAccountFilePerAccount) {
    QLRUserPreferences& group = Group();
    // One export with at least one line for each list. The private name appears with number 455
    // and so is a third party here, while the account of that name comes from the reader. The
    // asset rates 0 and -5 and the recurring operation of the unknown account "Ailleurs" are there
    // for their edge cases.
    Import(group, Line({"#Nom", "Soci\x8E" "t\x8E"}) + CompteLine("Banque", "1 500,25") +
                      CategorieLine("Loyer", "613", "Charges", "Locaux") + CategorieLine("Eau", "606", "Charges", "Locaux") +
                      CategorieLine("Ventes", "706", "Produits") + CategorieLine("Machine", "218", "Immo") +
                      CategorieLine(kPrive, "455", "Associ\x8Es") + CategorieLine("Dupont", "401", "Tiers") +
                      TvaLine("TVA20") + TvaLine("TV", "0") +
                      LineWith("I", {{2, "Serveur"}, {3, "02/01/2023"}, {4, "3000"}, {6, "20"}, {7, "80"}, {8, "1"}}) +
                      LineWith("I", {{2, "Bureau"}, {6, "0"}}) + LineWith("I", {{2, "Chaise"}, {6, "-5"}}) +
                      LineWith("I", {{2, "Logiciel"}, {6, "33,33"}}) +
                      LineWith("AD", {{2, "01/06/2024"}, {4, "Loyer mensuel"}, {5, "Banque"}, {6, "-800"}, {7, "Loyer"},
                                      {15, "1"}, {16, "2"}, {17, "01/12/2024"}}) +
                      LineWith("AT", {{2, "10/06/2024"}, {4, "Client"}, {5, "Banque"}, {6, "50"}, {7, "Dupont"},
                                      {15, "14"}}) +
                      LineWith("AD", {{2, "10/06/2024"}, {4, "Perdue"}, {5, "Ailleurs"}, {6, "5"}}));

    // The private account is an entry of its own, after the accounts of the file.
    EXPECT_EQ(Entries(group), (std::vector<std::string>{"Banque", kPrive}));
    // Each VAT line makes two rates, an A and a V one, named by what follows the first three
    // letters: TVA20 gives A20 and V20. "TV" has nothing left after them and gives plain "A" and
    // "V".
    for (const char* name : {"A20", "V20", "A", "V"})
        EXPECT_NE(testing_group_comptes::IdOf(group.GetTauxTVASet(), name), 0) << name;

    // Families: one for the two charges, an empty-named one for the fixed-asset category.
    CPResourceSet* families = group.GetFamiliesSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    // Both charges have "Locaux" in field 12 and the class "Charges", so they share the family
    // "Locaux - Charges" instead of making one each.
    const std::int16_t locaux = testing_group_comptes::IdOf(families, "Locaux - Charges");
    ASSERT_NE(locaux, 0);
    for (const char* name : {"Loyer", "Eau"}) {
        std::int16_t parent = 0;
        // Families hold categories as sub-items, so the lookup goes from the category's id to its
        // parent in the families set.
        EXPECT_TRUE(families->GetSubItemParent(testing_group_comptes::IdOf(categories, name), &parent)) << name;
        EXPECT_EQ(parent, locaux) << name;
    }
    std::int16_t machineFamily = 0;
    ASSERT_TRUE(families->GetSubItemParent(testing_group_comptes::IdOf(categories, "Machine"), &machineFamily));
    // An empty string here means that a family exists and has no name; a category without a family
    // would have given "-". The ASSERT above already makes sure that there is a parent.
    EXPECT_EQ(NameOf(families, static_cast<std::uint16_t>(machineFamily)), "");
    struct Categorie ventes;
    categories->Get(testing_group_comptes::IdOf(categories, "Ventes"), &ventes, sizeof ventes);
    EXPECT_EQ(ventes.type, Categorie::kIncome);
    EXPECT_EQ(Bytes(ventes.noCompte), "706");

    CPResourceSet* tiers = group.GetTiersSet();
    UserTiers prive;
    tiers->Get(testing_group_comptes::IdOf(tiers, kPrive), &prive, sizeof prive);
    // The private third party gets a type of its own, unlike Dupont, whose type is the ordinary
    // one for number 401.
    EXPECT_EQ(prive.type, 5);
    UserTiers dupont;
    tiers->Get(testing_group_comptes::IdOf(tiers, "Dupont"), &dupont, sizeof dupont);
    EXPECT_EQ(dupont.type, 2);
    EXPECT_NE(testing_group_comptes::IdOf(tiers, "Virement interne"), 0);

    struct Duree {
        const char* name;
        std::int32_t months;
    };
    CPResourceSet* immos = group.GetImmobilisationsSet();
    // The yearly rate becomes a length in months, 1200 divided by the rate: 20 gives 60, and 33,33
    // gives 36.004, kept as 36. Zero and negative rates cannot be divided this way and give 1
    // month.
    for (const Duree& d : {Duree{"Serveur", 60}, Duree{"Bureau", 1}, Duree{"Chaise", 1}, Duree{"Logiciel", 36}}) {
        Immobilisation immo;
        immos->Get(testing_group_comptes::IdOf(immos, d.name), &immo, sizeof immo);
        EXPECT_EQ(immo.duree, d.months) << d.name;
    }
    Immobilisation serveur;
    immos->Get(testing_group_comptes::IdOf(immos, "Serveur"), &serveur, sizeof serveur);
    EXPECT_EQ(serveur.type, 1);
    EXPECT_DOUBLE_EQ(serveur.montantAchat, 3000.0);
    EXPECT_DOUBLE_EQ(serveur.pourcentagePro, 80.0);
    EXPECT_EQ(serveur.dateAchat, MakeCPDate(2, 1, 2023));

    // From here on the values come from the account file, opened again, and not from the group.
    QLRCompte* banque = Open(group, 1);
    ASSERT_NE(banque, nullptr);
    MontantSet report;
    banque->GetReport(report);
    // The opening balance "1 500,25" ends up in the marked part of the report.
    EXPECT_DOUBLE_EQ(report.pointe, 1500.25);
    QLRExportComptableInfos export_;
    banque->GetExportComptableInfos(export_);
    EXPECT_EQ(Bytes(export_.compteBanque.noCompte), "512B");
    EXPECT_EQ(Bytes(export_.compteBanque.libelle), "Banque");
    // Types must travel with the names: the account's own copy of the private third party has to
    // keep type 5.
    UserTiers privateInAccount;
    banque->GetTiersSet()->Get(testing_group_comptes::IdOf(banque->GetTiersSet(), kPrive), &privateInAccount,
                               sizeof privateInAccount);
    EXPECT_EQ(privateInAccount.type, 5);
    EXPECT_EQ(Names(banque->GetOpAutosSet()), (std::vector<std::string>{"Loyer mensuel", "Client"}))
        << "the one of an unknown account goes nowhere";
    OperationAuto loyer;
    banque->GetOpAutosSet()->Get(testing_group_comptes::IdOf(banque->GetOpAutosSet(), "Loyer mensuel"), &loyer,
                                 sizeof loyer);
    // The AD line with "2" in field 16 repeats every 1 of unit 5, and the AT line below every 14
    // of unit 3. The reader's monthly flag thus picks the unit.
    EXPECT_EQ(loyer.periodeUnit, 5);
    EXPECT_EQ(loyer.periode, 1);
    EXPECT_EQ(loyer.next, MakeCPDate(1, 6, 2024));
    // The day is taken from the next date, 01/06/2024.
    EXPECT_EQ(loyer.nextDay, 1);
    EXPECT_EQ(loyer.hasDateLimit, 1);
    EXPECT_EQ(loyer.debCred, 0);
    // The amount stays the typed text with its sign; the direction is held apart in debCred, 0 for
    // AD and 1 for AT.
    EXPECT_EQ(Bytes(loyer.montant), "-800");
    EXPECT_EQ(NameOf(banque->GetCategoriesSet(), loyer.categorie), "Loyer");
    OperationAuto client;
    banque->GetOpAutosSet()->Get(testing_group_comptes::IdOf(banque->GetOpAutosSet(), "Client"), &client,
                                 sizeof client);
    EXPECT_EQ(client.periodeUnit, 3);
    EXPECT_EQ(client.periode, 14);
    EXPECT_EQ(client.debCred, 1);
    EXPECT_EQ(client.hasDateLimit, 0);
    // The one column text is looked up among third parties as well as categories: "Loyer" became a
    // category above, "Dupont" a third party here.
    EXPECT_EQ(NameOf(banque->GetTiersSet(), client.tiers), "Dupont");

    QLRCompte* privateAccount = Open(group, 2);
    ASSERT_NE(privateAccount, nullptr);
    // A new account file starts with the group's lists: each name stands once, in the group too.
    for (CPResourceSet* set : {group.GetTiersSet(), group.GetCategoriesSet(), group.GetTauxTVASet(),
                               banque->GetTiersSet(), banque->GetCategoriesSet(), banque->GetTauxTVASet(),
                               privateAccount->GetTiersSet(), privateAccount->GetTauxTVASet()}) {
        std::vector<std::string> names = Names(set);
        // Sorting puts equal names side by side, so adjacent_find sees any duplicate. A list
        // copied into the new file and then added again by the import would show here.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << testing::PrintToString(names);
    }
    EXPECT_NE(testing_group_comptes::IdOf(privateAccount->GetTiersSet(), "Virement interne"), 0);
    // Both recurring operations that were kept name Banque, so none may appear in the private
    // account.
    EXPECT_EQ(Names(privateAccount->GetOpAutosSet()).size(), 0u);
    EXPECT_NE(testing_group_comptes::IdOf(privateAccount->GetTauxTVASet(), "A20"), 0);
}

TEST_F(ZDVImportTest, AnExportWithoutAccountsMakesOnlyThePrivateAccount) {
    QLRUserPreferences& group = Group();
    // No account line at all, just a rate and a category. The private account is still made and
    // receives the rate lists.
    Import(group, Line({"#Nom", "X"}) + TvaLine("TVA55", "5,5") + CategorieLine("Loyer", "613"));
    EXPECT_EQ(Entries(group), (std::vector<std::string>{kPrive}));
    QLRCompte* prive = Open(group, 1);
    ASSERT_NE(prive, nullptr);
    EXPECT_EQ(Names(prive->GetTauxTVASet()), (std::vector<std::string>{"A55", "V55"}));
    TauxTVA taux;
    prive->GetTauxTVASet()->Get(testing_group_comptes::IdOf(prive->GetTauxTVASet(), "A55"), &taux, sizeof taux);
    EXPECT_DOUBLE_EQ(taux.taux, 5.5);
    // The file names no third party; the one for internal transfers comes from the import itself.
    EXPECT_EQ(Names(prive->GetTiersSet()), (std::vector<std::string>{"Virement interne"}));
}

TEST_F(ZDVImportTest, OperationsTakeTheirVatCategoryAndSplitLines) {
    // Put before the lines of every case. X is the other side of the transfer, and Dupont, with
    // number 401, is a third party.
    const std::string lists = CompteLine("Banque") + CompteLine("X") + CategorieLine("Achats", "607") +
                              CategorieLine("Fournitures", "606") + CategorieLine("Ventes", "706") + TvaLine("TVA20") +
                              CategorieLine("Dupont", "401");
    struct Case {
        std::string name;
        std::string lines;
        std::vector<std::string> banque;
        std::vector<std::string> x;
        std::vector<std::string> alerts;  // UTF-8
    };
    // D amounts are reversed, so 120 becomes -120 and its VAT -20 under the A rate; the sale keeps
    // its sign and takes the V rate. VAT columns go to the operation itself. One remaining column
    // gives the operation its category, two become split lines and leave the category empty. The
    // amount 0,00005 counts as nothing, so that operation is not split. The reference CHEQUE12345
    // is cut to seven characters, CHEQUE1.
    const Case cases[] = {
        {"one expense with its VAT",
         Op("D", "Banque", "120", {{"Achats", "100"}, {"TVA20", "20"}}),
         {"-120.00 tva=A20 -20.00 cat=Achats tiers=- s1 #REF 'Op'"},
         {},
         {}},
        {"two expense columns: split lines",
         Op("D", "Banque", "120", {{"Achats", "70"}, {"TVA20", "20"}, {"Fournitures", "30"}}),
         {"-120.00 tva=A20 -20.00 cat=- tiers=- s1 #REF 'Op'", "  / -70.00 cat=Achats tiers=- tva=- 0.00 'Achats'",
          "  / -30.00 cat=Fournitures tiers=- tva=- 0.00 'Fournitures'"},
         {},
         {}},
        {"a negligible column is not filled",
         Op("R", "Banque", "10", {{"Ventes", "10"}, {"Fournitures", "0,00005"}}),
         {"10.00 tva=- 0.00 cat=Ventes tiers=- s1 #REF 'Op'"},
         {},
         {}},
        {"a third party",
         Op("R", "Banque", "10", {{"Dupont", "10"}}, "", "1"),
         {"10.00 tva=- 0.00 cat=- tiers=Dupont s2 pointe #REF 'Op'"},
         {},
         {}},
        {"a transfer: both sides, unlinked",
         Op("T", "Banque", "50", {{"X", "50"}}, "1"),
         {"-50.00 tva=- 0.00 cat=- tiers=Virement interne s2 pointe #REF 'Op'"},
         {"50.00 tva=- 0.00 cat=- tiers=Virement interne s2 pointe #REF 'Op'"},
         {}},
        {"the V-name asked for a sale",
         Op("R", "Banque", "120", {{"Ventes", "100"}, {"TVX20", "20"}}) + TvaLine("TVX20") ,
         {"120.00 tva=V20 20.00 cat=Ventes tiers=- s1 #REF 'Op'"},
         {},
         {}},
        {"unknown names are told and the operation kept",
         Op("R", "Banque", "10", {{"Inconnu", "10"}}, "", "", "CHEQUE12345", "Libell\x8E"),
         {"10.00 tva=- 0.00 cat=- tiers=- s1 #CHEQUE1 'Libell\x8E'"},
         {},
         {"Affectation inconnue : Inconnu !"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new group for each case, so the lists and account files of one case cannot affect the
        // next.
        QLRUserPreferences& group = Group("G" + std::to_string(++n));
        Import(group, lists + c.lines, true, c.alerts);
        ASSERT_EQ(Entries(group), (std::vector<std::string>{"Banque", "X", kPrive})) << c.name;
        QLRCompte* banque = Open(group, 1);
        QLRCompte* x = Open(group, 2);
        ASSERT_TRUE(banque != nullptr && x != nullptr) << c.name;
        // Both accounts are compared in every case, so an operation that wrongly reached X would
        // show even where no transfer is expected.
        EXPECT_EQ(Operations(*banque), c.banque) << c.name;
        EXPECT_EQ(Operations(*x), c.x) << c.name;
        // Closes this case's accounts before the next case opens another group.
        mOpened.clear();
    }
}

TEST_F(ZDVImportTest, RemittancesBecomeSplitLinesOrOperationsAsAnswered) {
    // One remittance of 30 with two lines, 10 and 20. Only the B line is marked, and only the
    // first L line has a reference, so the results show where mark and reference go.
    const std::string lines = CompteLine("Banque") + CategorieLine("Ventes", "706") + CategorieLine("Dupont", "401") +
                              Op("B", "Banque", "30", {}, "", "1", "BRD1", "Remise") +
                              Op("L", "Banque", "10", {{"Ventes", "10"}}, "", "", "CHQ1", "Client A") +
                              Op("L", "Banque", "20", {{"Dupont", "20"}}, "", "", "", "Client B");
    {
        QLRUserPreferences& group = Group("Oui");
        Import(group, lines, true);
        QLRCompte* banque = Open(group, 1);
        ASSERT_NE(banque, nullptr);
        // Answered yes, the B line becomes the operation and the L lines its split lines. A split
        // line shows its reference inside its text, "CHQ1 - Client A"; without a reference the
        // text stands alone.
        EXPECT_EQ(Operations(*banque),
                  (std::vector<std::string>{"30.00 tva=- 0.00 cat=- tiers=- s2 pointe #BRD1 'Remise'",
                                            "  / 10.00 cat=Ventes tiers=- tva=- 0.00 'CHQ1 - Client A'",
                                            "  / 20.00 cat=- tiers=Dupont tva=- 0.00 'Client B'"}));
        mOpened.clear();
    }
    QLRUserPreferences& group = Group("Non");
    Import(group, lines, false);
    QLRCompte* banque = Open(group, 1);
    ASSERT_NE(banque, nullptr);
    // Answered no, the B line makes no operation, or the 30 would count twice. Its mark passes to
    // the two lines, which had none of their own, and each reference returns to the number.
    EXPECT_EQ(Operations(*banque),
              (std::vector<std::string>{"10.00 tva=- 0.00 cat=Ventes tiers=- s2 pointe #CHQ1 'Client A'",
                                        "20.00 tva=- 0.00 cat=- tiers=Dupont s2 pointe 'Client B'"}));
}

TEST_F(ZDVImportTest, ARemittanceLineWithoutItsHeaderInThisAccountIsAnOperation) {
    QLRUserPreferences& group = Group();
    // The header is in Banque and its line in Caisse. The answer is yes, but a split line needs an
    // operation in its own account, so in Caisse the line stands as an operation.
    Import(group, CompteLine("Banque") + CompteLine("Caisse") + CategorieLine("Ventes", "706") +
                      Op("B", "Banque", "10", {}, "", "", "BRD", "Remise") +
                      Op("L", "Caisse", "10", {{"Ventes", "10"}}, "", "", "", "Ligne"),
           true);
    QLRCompte* caisse = Open(group, 2);
    ASSERT_NE(caisse, nullptr);
    EXPECT_EQ(Operations(*caisse), (std::vector<std::string>{"10.00 tva=- 0.00 cat=Ventes tiers=- s1 'Ligne'"}));
}

TEST_F(ZDVImportTest, ThePrivateAccountGetsCopiesOfPrivateOperations) {
    QLRUserPreferences& group = Group();
    // The first operation is wholly private and marked; the second has 40 of its 100 in the
    // private column.
    Import(group, CompteLine("Banque") + CategorieLine(kPrive, "455", "Associ\x8Es") + CategorieLine("Achats", "607") +
                      Op("R", "Banque", "-40", {{kPrive, "-40"}}, "", "1", "C1", "Retrait") +
                      Op("D", "Banque", "100", {{"Achats", "60"}, {kPrive, "40"}}, "", "", "C2", "Mixte"));
    QLRCompte* prive = Open(group, 2);
    ASSERT_NE(prive, nullptr);
    // The copy takes the private column's amount, not the total: 40 out of 100, reversed to -40
    // because the line is a D. Label, reference and mark follow the original, while category and
    // third party stay empty.
    EXPECT_EQ(Operations(*prive),
              (std::vector<std::string>{"-40.00 tva=- 0.00 cat=- tiers=- s2 pointe #C1 'Retrait'",
                                        "-40.00 tva=- 0.00 cat=- tiers=- s1 'Mixte'"}));
}

TEST_F(ZDVImportTest, NamesThatWouldLeaveTheFolderOrTakeAKeptFileMakeNoAccount) {
    QLRUserPreferences& group = Group();
    // Only the second Banque has an alert queued; the two names with a slash are left out without
    // one. The alert literal is split after \xA9 because the "a" that follows would be read as
    // another hex digit.
    Import(group, CompteLine("../Dehors") + CompteLine("Banque", "10") + CompteLine("Banque", "20") + CompteLine("a/b"), true,
           {"Cr\xC3\xA9" "ation du compte impossible, un fichier avec le nom Banque.cpt existe d\xC3\xA9j\xC3\xA0."});
    EXPECT_EQ(Entries(group), (std::vector<std::string>{"Banque", kPrive}));
    // The group lives in a subfolder, so "../Dehors" would have made its file right here in the
    // temporary folder.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Dehors.cpt"));
    QLRCompte* banque = Open(group, 1);
    ASSERT_NE(banque, nullptr);
    MontantSet report;
    banque->GetReport(report);
    // The second Banque carries 20. A balance of 10 shows that the existing file was neither
    // replaced nor changed by it.
    EXPECT_DOUBLE_EQ(report.pointe, 10.0) << "the first account's file stays";
}

TEST_F(ZDVImportTest, AReadOnlyExportImports) {
    QLRUserPreferences& group = Group();
    // Writes and imports without the Import helper, because the permissions have to change between
    // these two steps.
    testing_files::WriteFileText(temp / "lecture.txt", CompteLine("Banque"));
    std::filesystem::permissions(temp / "lecture.txt", std::filesystem::perms::owner_read);
    prompts.ExpectAlert(kQuestion, 1);
    EXPECT_EQ(ImportZDVFile(group, Spec("lecture.txt")), 0);
    EXPECT_EQ(Entries(group), (std::vector<std::string>{"Banque", kPrive}));
}

TEST_F(ZDVImportTest, AFileThatDoesNotOpenReachesTheCaller) {
    QLRUserPreferences& group = Group();
    // A file that cannot be opened throws instead of returning a code, and this happens before the
    // question is asked or any account is made.
    EXPECT_ANY_THROW(ImportZDVFile(group, Spec("absent.txt")));
    EXPECT_TRUE(prompts.Shown().empty()) << "nothing asked";
    EXPECT_EQ(group.CountComptes(), 0);
}

}  // namespace

namespace {

// What an import made, as text: the group's lists, then each account entry with its balance,
// bank details, accounting-export account, lists, recurring operations and operations.
class ZDVGoldenTest : public ZDVImportTest {
protected:
    // One line of the dump, indented under its section title. The sections for group and accounts
    // use it alike, so a change here alters the whole stored text.
    static std::string Record(const std::string& name, const std::string& fields) { return "  " + name + fields + "\n"; }

    // Writes everything in the order of the sets, unsorted, so a changed order counts as a
    // difference. Links between records are written as names and ids are left out, which keeps the
    // text independent of how ids are given.
    std::string Dump(QLRUserPreferences& group) {
        std::string text = "categories\n";
        CPResourceSet* categories = group.GetCategoriesSet();
        CPResourceSet* families = group.GetFamiliesSet();
        for (std::int32_t n = 1; n <= categories->CountResources(); ++n) {
            const std::int16_t id = categories->GetIDAt(n, false);
            struct Categorie categorie;
            categories->Get(id, &categorie, sizeof categorie);
            // Stays 0 if the category has no parent and is then written as "-"; a family without a
            // name shows as ''.
            std::int16_t family = 0;
            families->GetSubItemParent(id, &family);
            text += Record(NameOf(categories, static_cast<std::uint16_t>(id)),
                           " type " + std::to_string(categorie.type) + " no " + Bytes(categorie.noCompte) +
                               " famille '" + (family != 0 ? NameOf(families, static_cast<std::uint16_t>(family)) : "-") +
                               "'");
        }
        text += "familles\n";
        for (const std::string& name : Names(families))
            text += Record("'" + name + "'", "");
        text += "tiers\n" + Tiers(group.GetTiersSet());
        text += "tva\n" + Taux(group.GetTauxTVASet());
        text += "immobilisations\n";
        CPResourceSet* immos = group.GetImmobilisationsSet();
        for (std::int32_t n = 1; n <= immos->CountResources(); ++n) {
            const std::int16_t id = immos->GetIDAt(n, false);
            Immobilisation immo;
            immos->Get(id, &immo, sizeof immo);
            char line[160];
            std::snprintf(line, sizeof line, " achat %u montant %.2f type %d duree %d pro %.2f", immo.dateAchat,
                          immo.montantAchat, immo.type, immo.duree, immo.pourcentagePro);
            text += Record(NameOf(immos, static_cast<std::uint16_t>(id)), line);
        }
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position) {
            std::int16_t id = 0;
            group.GetCompteIdAt(position, id);
            UserCompte entry;
            group.GetUserCompteAt(position, entry);
            text += "compte " + NameOf(group.GetComptesSet(), static_cast<std::uint16_t>(id)) + " pro " +
                    std::to_string(entry.pro) + "\n";
            QLRCompte* compte = Open(group, position);
            // An account that does not open is written into the text and not skipped, so the
            // comparison fails at the right place and the other accounts are still listed.
            if (compte == nullptr) {
                text += "  (not opened)\n";
                continue;
            }
            CPFileSpec file;
            compte->GetFileSpec(file);
            MontantSet report;
            compte->GetReport(report);
            QLRCompteBanqueInfos banque;
            compte->GetBanqueInfos(banque);
            QLRExportComptableInfos export_;
            compte->GetExportComptableInfos(export_);
            // All three parts of the report are written, so a balance put in the wrong one shows
            // as a difference.
            text += "  fichier " + Bytes(GetFileSpecName(file, true)) + " report " + Money(report.prevu) + "/" +
                    Money(report.engage) + "/" + Money(report.pointe) + "\n";
            text += "  banque '" + Bytes(banque.banque) + "' " + Bytes(banque.etablissement) + " " +
                    Bytes(banque.guichet) + " " + Bytes(banque.numeroCompte) + " " + Bytes(banque.cleRIB) + "\n";
            text += "  export " + Bytes(export_.compteBanque.noCompte) + " '" + Bytes(export_.compteBanque.libelle) +
                    "'\n";
            text += " tiers\n" + Tiers(compte->GetTiersSet());
            text += " tva\n" + Taux(compte->GetTauxTVASet());
            text += " categories\n";
            for (const std::string& name : Names(compte->GetCategoriesSet()))
                text += Record(name, "");
            text += " automatiques\n";
            CPResourceSet* autos = compte->GetOpAutosSet();
            for (std::int32_t n = 1; n <= autos->CountResources(); ++n) {
                const std::int16_t autoID = autos->GetIDAt(n, false);
                OperationAuto automatique;
                autos->Get(autoID, &automatique, sizeof automatique);
                // Dates are written as their stored numbers, where 0 means none, which avoids any
                // dependence on a date format.
                text += Record(NameOf(autos, static_cast<std::uint16_t>(autoID)),
                               " next " + std::to_string(automatique.next) + " day " +
                                   std::to_string(automatique.nextDay) + " every " + std::to_string(automatique.periode) +
                                   " unit " + std::to_string(automatique.periodeUnit) + " limit " +
                                   std::to_string(automatique.hasDateLimit) + ":" + std::to_string(automatique.dateLimit) +
                                   " montant '" + Bytes(automatique.montant) + "' debCred " +
                                   std::to_string(automatique.debCred) + " cat " +
                                   NameOf(compte->GetCategoriesSet(), automatique.categorie) + " tiers " +
                                   NameOf(compte->GetTiersSet(), automatique.tiers));
            }
            text += " operations\n";
            for (const std::string& row : Operations(*compte))
                text += "  " + row + "\n";
        }
        return text;
    }

    // Used for the group's list and for each account's copy, so both appear in the same form and
    // can be compared by eye.
    std::string Tiers(CPResourceSet* set) {
        std::string text;
        for (std::int32_t n = 1; n <= set->CountResources(); ++n) {
            const std::int16_t id = set->GetIDAt(n, false);
            UserTiers tiers;
            set->Get(id, &tiers, sizeof tiers);
            text += Record(NameOf(set, static_cast<std::uint16_t>(id)),
                           " type " + std::to_string(tiers.type) + " no " + Bytes(tiers.noCompte));
        }
        return text;
    }

    // Rates go through Money and show two decimals: 5.5 is written as 5.50.
    std::string Taux(CPResourceSet* set) {
        std::string text;
        for (std::int32_t n = 1; n <= set->CountResources(); ++n) {
            const std::int16_t id = set->GetIDAt(n, false);
            TauxTVA taux;
            set->Get(id, &taux, sizeof taux);
            text += Record(NameOf(set, static_cast<std::uint16_t>(id)),
                           " taux " + Money(taux.taux) + " no " + Bytes(taux.noCompte));
        }
        return text;
    }
};

// Imports the same export twice into separate groups and then compares with the stored result. A
// change to Dump or its helpers changes this text too and calls for a new stored file.
TEST_F(ZDVGoldenTest, AWholeExportGivesTheSameBooksInEveryNewGroup) {
    const std::string bytes = testing_files::ReadFileText(QLR_TEST_DATA_DIR "/bookimport/export.txt");
    const std::string expected = testing_files::ReadFileText(QLR_TEST_DATA_DIR "/bookimport/export-imported.txt");
    // An empty export would still import and give a private account, so the test stops here rather
    // than compare a meaningless dump.
    ASSERT_FALSE(bytes.empty());
    std::string first;
    for (const char* folder : {"Premier", "Second"}) {
        QLRUserPreferences& group = Group(folder);
        Import(group, bytes, true);
        const std::string text = Dump(group);
        mOpened.clear();
        if (first.empty())
            first = text;
        // The first round compares the text with itself; the second does the real check, that
        // nothing kept from the first import changes the next one.
        EXPECT_EQ(text, first) << folder;
    }
    EXPECT_EQ(first, expected);
}

}  // namespace

namespace {

// An application whose storage fails as the third account file is made.
class FailingThirdApplication : public testing_group::TestApplication {
public:
    // Throws before the base class is called, so no third file is begun. The first two calls go
    // through unchanged.
    bool NewCompte(CPFileSpec file, QLRContainerCompte*& compte, std::uint32_t option) override {
        if (++made == 3)
            throw CPException::FromCode(-34);
        return TestApplication::NewCompte(file, compte, option);
    }
    // Counts the calls for the life of the application, whichever account they are for.
    int made = 0;
};

// Built on the base fixture with another application, so the helpers of ZDVImportTest are not
// available and the test spells out its steps.
class ZDVFailureTest : public testing_group_comptes::GroupComptesTest<FailingThirdApplication> {};

TEST_F(ZDVFailureTest, AStorageErrorStopsTheImportQuietlyAndKeepsWhatWasMade) {
    std::filesystem::create_directories(temp / "Groupe");
    ASSERT_TRUE(app.OpenGroup(Spec("Groupe/Societe.soc"), true));
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    // The accounts are made in file order, so the failure strikes at Trois. Deux has a balance and
    // one operation, which shows whether an account is finished before the next is begun.
    testing_files::WriteFileText(temp / "export.txt",
                                 LineWith("C", {{3, "Financiers"}, {4, "Un"}, {6, "512"}, {7, "10"}}) +
                                     LineWith("C", {{3, "Financiers"}, {4, "Deux"}, {6, "512"}, {7, "20"}}) +
                                     LineWith("C", {{3, "Financiers"}, {4, "Trois"}, {6, "512"}}) +
                                     LineWith("R", {{2, "14/05/2024"}, {5, "Deux"}, {6, "5"}}) +
                                     LineWith("R", {{2, "14/05/2024"}, {5, "Trois"}, {6, "7"}}));
    prompts.ExpectAlert(kQuestion, 1);
    // Unlike a missing export, a storage error during the import does not reach the caller: the
    // result is 0 and the question remains the only message.
    EXPECT_EQ(ImportZDVFile(group, Spec("export.txt")), 0);
    EXPECT_EQ(prompts.Shown().size(), 1u) << "no message of the import's own";
    // Un and Deux. Trois failed, and the private account, which comes last, was not reached.
    ASSERT_EQ(group.CountComptes(), 2);
    CPFileSpec file;
    ASSERT_TRUE(group.GetCompteFileSpec(2, file, 0));
    QLRContainerCompte* opened = nullptr;
    ASSERT_TRUE(app.OpenCompte(file, opened, false));
    std::unique_ptr<QLRContainerCompte> deux(opened);
    MontantSet report;
    deux->GetCompteDocument()->GetReport(report);
    EXPECT_DOUBLE_EQ(report.pointe, 20.0);
    // The operation is already in the file although the import stopped at the next account: each
    // account gets its operations before the following one is made.
    EXPECT_EQ(deux->GetCompteDocument()->CountOperations(), 1) << "the second account complete";
}

}  // namespace

namespace {

// An application that looks at the group's files on the disk as the second account file is made,
// halfway through the import: what a crash there would leave.
class WatchingApplication : public testing_group::TestApplication {
public:
    // Looks before passing the call on, so at that moment the first account has been made and the
    // second has not.
    bool NewCompte(CPFileSpec file, QLRContainerCompte*& compte, std::uint32_t option) override {
        if (++made == 2 && halfway)
            halfway();
        return TestApplication::NewCompte(file, compte, option);
    }
    int made = 0;
    // Set by the test after the group is open. It is tested before the call because calling an
    // empty std::function throws.
    std::function<void()> halfway;
};

class ZDVCrashTest : public testing_group_comptes::GroupComptesTest<WatchingApplication> {};

TEST_F(ZDVCrashTest, TheGroupsFilesKeepTheirFormerBytesUntilTheImportEndsThenHoldItAll) {
    std::filesystem::create_directories(temp / "Groupe");
    ASSERT_TRUE(app.OpenGroup(Spec("Groupe/Societe.soc"), true));
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    // The bytes of each file in the folder by name, taken before the import so they can be
    // compared halfway.
    const std::map<std::string, std::string> before = testing_files::FolderFiles(temp / "Groupe");
    ASSERT_FALSE(before.empty());
    // Later positions are counted from this number, so the test does not depend on the group being
    // empty at the start.
    const std::int32_t comptes = group.CountComptes();
    // The checks sit inside the callback and would pass unnoticed if it never ran; this flag
    // proves that it did.
    bool looked = false;
    app.halfway = [&] {
        looked = true;
        const std::map<std::string, std::string> now = testing_files::FolderFiles(temp / "Groupe");
        // Goes through the earlier files only. New ones, such as the first account's, may already
        // be there, but a former file may be neither missing nor changed.
        for (const auto& [name, bytes] : before) {
            ASSERT_TRUE(now.count(name)) << name;
            EXPECT_EQ(now.at(name), bytes) << name << " changed before the import ended";
        }
    };
    testing_files::WriteFileText(
        temp / "export.txt",
        LineWith("C", {{3, "Financiers"}, {4, "Un"}, {6, "512"}, {7, "10"}}) +
            LineWith("C", {{3, "Financiers"}, {4, "Deux"}, {6, "512"}}) +
            LineWith("C", {{3, "Charges"}, {4, "Loyer"}, {6, "613"}}) + LineWith("C", {{3, "Tiers"}, {4, "Martin"}, {6, "401"}}) +
            LineWith("D", {{2, "14/05/2024"}, {4, "Achat"}, {5, "Un"}, {6, "5"}, {7, "Loyer"}, {8, "5"}}));
    prompts.ExpectAlert(kQuestion, 1);
    EXPECT_EQ(ImportZDVFile(group, Spec("export.txt")), 0);
    EXPECT_TRUE(looked);

    // Closing and reopening makes the checks below read what is on the disk. The reference "group"
    // must not be used after this point.
    app.CloseGroup();
    ASSERT_TRUE(app.OpenGroup(Spec("Groupe/Societe.soc"), false));
    QLRUserPreferences& reopened = *app.GetUserPreferences()->GetGroupDocument();
    // Un, Deux and the private account the reader always adds, Un first.
    ASSERT_EQ(reopened.CountComptes(), comptes + 3);
    EXPECT_NE(testing_group_comptes::IdOf(reopened.GetCategoriesSet(), "Loyer"), 0);
    EXPECT_NE(testing_group_comptes::IdOf(reopened.GetTiersSet(), "Martin"), 0);
    CPFileSpec file;
    // The first position after the former accounts, which is Un, the account the operation belongs
    // to.
    ASSERT_TRUE(reopened.GetCompteFileSpec(comptes + 1, file, 0));
    QLRContainerCompte* opened = nullptr;
    ASSERT_TRUE(app.OpenCompte(file, opened, false));
    std::unique_ptr<QLRContainerCompte> un(opened);
    EXPECT_EQ(un->GetCompteDocument()->CountOperations(), 1);
}

}  // namespace
