// The operation list's import of QIF and text files into accounts made from them: what each QIF
// record becomes, the opening balance of a main file and of a cash file, the one action that
// undoes and redoes an import, the text file through the import dialog, a damaged file, and files
// cut short, which make no account and change no account.

#include "app/account/QLRCompteList.h"
#include "app/exchange/statementimport/QLRStatementImport.h"
#include "app/group/analyses/QLRUserComptes.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/GroupListRecords.h"
#include "model/records/SecurityRecords.h"
#include "platform/time/Timer.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/exchange/statementimport/StatementImportTesting.h"
#include "tests/documents/group/GroupComptesTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_statement_import::ListingApplication;

// Windows text, CR LF: the opening balance, a plain record, a record with two split lines.
const std::string kMainQif =
    "!Type:Bank\r\n"
    "D01/06/2024\r\nT1 000,00\r\nCX\r\nPOpening Balance\r\n^\r\n"
    "D05/06/2024\r\nT-120,50\r\nPEDF\r\nMFacture mai\r\nN1234567\r\n^\r\n"
    "D10/06/2024\r\nT-80,00\r\nPSupermarch\xE9\r\n"
    "SAlimentation\r\nEFruits\r\n$-50,00\r\nSHygi\xE8ne\r\nESavon\r\n$-30,00\r\n^\r\n";

const std::string kCashQif =
    "!Type:Cash\r\n"
    "D01/06/2024\r\nT50,00\r\nCX\r\nPSolde initial\r\n^\r\n"
    "D12/06/2024\r\nT-7,20\r\nPCaf\xE9\r\n^\r\n";

class StatementImportTest : public testing_group_comptes::GroupComptesTest<ListingApplication> {
protected:
    StatementImportTest() {
        // 15 June 2024 at noon.
        platform::SetClockOverride(testing_locale::kMay15Noon + 31 * 86400);
        SetStatementImportServices(&services);
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
    }
    ~StatementImportTest() override { SetStatementImportServices(nullptr); }

    CPFileSpec Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(temp / "Releves");
        std::ofstream(temp / ("Releves/" + name), std::ios::binary) << bytes;
        return Spec("Releves/" + name);
    }

    // The account made for the statement `name`, with its operation list.
    QLRCompte* Made(const std::string& name) {
        QLRContainerCompte* compte = app.FindOpenCompte(Spec(name + ".cpt"));
        if (compte == nullptr)
            return nullptr;
        list = dynamic_cast<QLRCompteList*>(compte->GetCompteDocument()->GetCompteList());
        return list != nullptr ? compte->GetCompteDocument() : nullptr;
    }

    // An account made from a statement holding only a header, ready for the imports of a test.
    QLRCompte* NewCompte() {
        EXPECT_TRUE(group->CreateCompteFromQif(Write("Vide.qif", "!Type:Bank\r\n"), nullptr));
        return Made("Vide.qif");
    }

    void Import(const std::string& name, const std::string& bytes, std::int16_t flag) {
        GetStatementImportServices().ImportStatementFile(*list, Write(name, bytes), flag);
    }

    void Undo() { list->ProcessCommand(undo_command::kCommand); }

    // "label amount" and " [n]" with n split lines, then each split line's "  memo amount".
    static std::vector<std::string> Lines(QLRCompte& compte) {
        std::vector<std::string> lines;
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = compte.FirstOperation(operation, position); found;
             found = compte.NextOperation(operation, position)) {
            char amount[48];
            std::snprintf(amount, sizeof amount, " %.2f", operation.montant);
            lines.push_back(Bytes(operation.libelle) + amount +
                            (operation.sousOpsNbr != 0 ? " [" + std::to_string(operation.sousOpsNbr) + "]" : ""));
            SousOperation split;
            std::uint32_t at = 0;
            for (bool more = compte.FirstSousOperation(operation, split, at); more;
                 more = compte.NextSousOperation(operation, split, at)) {
                std::snprintf(amount, sizeof amount, " %.2f", split.montant);
                lines.push_back("  " + Bytes(split.libelle) + amount);
            }
        }
        return lines;
    }

    static double Pointe(QLRCompte& compte) {
        MontantSet report;
        compte.GetReport(report);
        return report.pointe;
    }

    QLRStatementImport services;
    QLRUserPreferences* group = nullptr;
    QLRCompteList* list = nullptr;
    testing_modules::MenuTitles menu;
};

const std::vector<std::string> kMainLines = {"EDF Facture mai -120.50", "Supermarch\x8E -80.00 [2]", "  Fruits -50.00",
                                             "  Savon -30.00"};

TEST_F(StatementImportTest, AMainFileGivesItsOperationsAndOpeningBalanceAsOneUndoableImport) {
    ASSERT_TRUE(group->CreateCompteFromQif(Write("Banque.qif", kMainQif), nullptr));
    QLRCompte* compte = Made("Banque.qif");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(Lines(*compte), kMainLines);
    EXPECT_DOUBLE_EQ(Pointe(*compte), 1000.0);
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Importer");

    Undo();
    EXPECT_TRUE(Lines(*compte).empty());
    EXPECT_DOUBLE_EQ(Pointe(*compte), 0.0);
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Refaire Importer");

    Undo();
    EXPECT_EQ(Lines(*compte), kMainLines);
    EXPECT_DOUBLE_EQ(Pointe(*compte), 1000.0);
}

// The group's list shows the new account's totals as soon as the import ends, not only once the
// account is closed: a crash in between would leave it listed at 0,00.
TEST_F(StatementImportTest, TheGroupListsTheNewAccountWithItsTotalsOnceTheImportEnds) {
    ASSERT_TRUE(group->CreateCompteFromQif(Write("Banque.qif", kMainQif), nullptr));
    QLRCompte* compte = Made("Banque.qif");
    ASSERT_NE(compte, nullptr);
    std::int32_t position = 0;
    ASSERT_TRUE(group->GetCompteIndexOf(compte, position));
    UserCompte entry;
    ASSERT_TRUE(group->GetUserCompteAt(position, entry));
    MontantSet totals;
    compte->GetTotal(totals);
    EXPECT_FALSE(totals.IsZero());
    EXPECT_DOUBLE_EQ(entry.sums.prevu, totals.prevu);
    EXPECT_DOUBLE_EQ(entry.sums.engage, totals.engage);
    EXPECT_DOUBLE_EQ(entry.sums.pointe, totals.pointe);
}

TEST_F(StatementImportTest, TheCashFileSkipsItsOpeningBalance) {
    const CPFileSpec cash = Write("Banque (caisse).qif", kCashQif);
    ASSERT_TRUE(group->CreateCompteFromQif(Write("Banque.qif", kMainQif), &cash));
    QLRCompte* compte = Made("Banque.qif");
    ASSERT_NE(compte, nullptr);
    std::vector<std::string> both = kMainLines;
    both.push_back("Caf\x8E -7.20");
    EXPECT_EQ(Lines(*compte), both);
    EXPECT_DOUBLE_EQ(Pointe(*compte), 1000.0) << "the main file's balance, not the cash file's";

    // The list keeps the last import to undo: the cash file's.
    Undo();
    EXPECT_EQ(Lines(*compte), kMainLines);
    EXPECT_DOUBLE_EQ(Pointe(*compte), 1000.0);
}

TEST_F(StatementImportTest, EachRecordBecomesAnOperationOverTheAccountsLists) {
    QLRCompte* compte = NewCompte();
    ASSERT_NE(compte, nullptr);
    const std::int16_t energie = AddNamed(compte->GetCategoriesSet(), "Energie", Categorie(Categorie::kExpense));
    const std::int16_t courses = AddNamed(compte->GetCategoriesSet(), "Courses", Categorie(Categorie::kExpense));
    const std::string qif = "!Type:Bank\r\n"
                            "D05/06/2024\r\nT-120,50\r\nPEDF\r\nMFacture mai\r\nN12345678\r\nLEnergie\r\n^\r\n"
                            "D3/1'24\r\nT200\r\nMVirement seul\r\nL[Livret]\r\n^\r\n"
                            "D07/06/2024\r\nT-1\r\nP" + std::string(70, 'p') + "\r\nM" + std::string(70, 'm') +
                            "\r\nLInconnue\r\n^\r\n"
                            "D08/06/2024\r\nT-9\r\nPMarch\xE9\r\nLEnergie\r\nSCourses\r\nEPain\r\n$-4\r\nS[Livret]\r\n"
                            "$-5\r\n^\r\n";
    Import("Releve.qif", qif, 1);
    struct Expected {
        std::string label;
        std::string number;
        std::int16_t categorie;
        CPDate date;
        std::uint16_t mois;
    } const expected[] = {
        {"EDF Facture mai", "1234567", energie, MakeCPDate(5, 6, 2024), 6},
        // A transfer names no category.
        {"Virement seul", "", 0, MakeCPDate(3, 1, 2024), 1},
        // Payee, a blank and memo, cut to the label's 99 characters; an unknown category is none.
        {std::string(70, 'p') + " " + std::string(28, 'm'), "", 0, MakeCPDate(7, 6, 2024), 6},
        {"March\x8E", "", energie, MakeCPDate(8, 6, 2024), 6},
    };
    Operation operation;
    Operation last;
    std::uint32_t position = 0;
    std::size_t n = 0;
    for (bool found = compte->FirstOperation(operation, position); found;
         found = compte->NextOperation(operation, position), ++n) {
        ASSERT_LT(n, std::size(expected));
        last = operation;
        SCOPED_TRACE(expected[n].label);
        EXPECT_EQ(Bytes(operation.libelle), expected[n].label);
        EXPECT_EQ(Bytes(operation.noCheque), expected[n].number);
        EXPECT_EQ(operation.categorie, expected[n].categorie);
        EXPECT_EQ(operation.date, expected[n].date);
        EXPECT_EQ(operation.mois, expected[n].mois);
    }
    EXPECT_EQ(n, std::size(expected));
    // The split lines take their categories by name too.
    SousOperation split;
    std::uint32_t at = 0;
    std::vector<std::uint16_t> categories;
    for (bool more = compte->FirstSousOperation(last, split, at); more;
         more = compte->NextSousOperation(last, split, at))
        categories.push_back(split.categorie);
    EXPECT_EQ(categories, (std::vector<std::uint16_t>{static_cast<std::uint16_t>(courses), 0}));
}

TEST_F(StatementImportTest, AnInvestmentRecordNamesTheSecurityWithItsQuantity) {
    QLRCompte* compte = NewCompte();
    ASSERT_NE(compte, nullptr);
    compte->SetTitres(true, false);
    Titre titre{};
    compte->GetTitresSet()->Add(30, P("ACME"), &titre, sizeof titre);
    const std::string qif = "!Type:Invst\r\n"
                            "D02/06/2024\r\nNBuy\r\nYACME\r\nI10\r\nQ5\r\nT-50\r\n^\r\n"
                            "D03/06/2024\r\nNSell\r\nYACME\r\nI12\r\nQ2\r\nT24\r\n^\r\n"
                            "D04/06/2024\r\nNShrsOut\r\nYACME\r\nQ1\r\n^\r\n"
                            "D05/06/2024\r\nNBuy\r\nYAutre\r\nQ3\r\nT-30\r\n^\r\n";
    Import("Titres.qif", qif, 1);
    std::vector<std::string> seen;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte->FirstOperation(operation, position); found;
         found = compte->NextOperation(operation, position)) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %.0f", operation.isATitre, operation.titre, operation.quantity);
        seen.push_back(line);
    }
    // An unknown security leaves a plain operation.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 30 5", "1 30 -2", "1 30 -1", "0 0 1"}));
}

// The import's refusal of a file cut short or damaged, naming it (UTF-8).
std::string Refused(const std::string& name) {
    return "Le fichier \u00ab\u00a0" + name + "\u00a0\u00bb est incomplet ou endommag\u00e9 : aucune \u00e9criture n'a "
           "\u00e9t\u00e9 import\u00e9e !";
}

TEST_F(StatementImportTest, ADamagedFileIsToldAndLeavesTheAccountAsItWas) {
    ASSERT_TRUE(group->CreateCompteFromQif(Write("Banque.qif", kMainQif), nullptr));
    QLRCompte* compte = Made("Banque.qif");
    ASSERT_NE(compte, nullptr);
    const std::string cut = Refused("Abime.qif");
    const struct {
        const char* what;
        std::string qif;
        std::string alert;
    } cases[] = {
        {"a date", "!Type:Bank\r\nD05/06/2024\r\nT-10\r\nPBon\r\n^\r\nDdemain\r\nT-5\r\n^\r\n", "Erreur : 1, Date incorrecte\u00a0!"},
        {"an amount", "!Type:Bank\r\nD05/06/2024\r\nT-10\r\nPBon\r\n^\r\nD06/06/2024\r\nTdix\r\n^\r\n",
         "Erreur : 1, Montant incorrect\u00a0!"},
        {"a split amount",
         "!Type:Bank\r\nCX\r\nPOpening Balance\r\nT5\r\n^\r\nD06/06/2024\r\nT-3\r\nSA\r\n$trois\r\n^\r\n",
         "Erreur : 1, Montant incorrect\u00a0!"},
        // Cut short: the records before the cut are not taken either.
        {"a record cut inside a field", "!Type:Bank\r\nD05/06/2024\r\nT-10\r\nPBon\r\n^\r\nD06/06/2024\r\nT-1", cut},
        {"a split without its end",
         "!Type:Bank\r\nD05/06/2024\r\nT-10\r\nPBon\r\n^\r\nD06/06/2024\r\nT-3\r\nSA\r\n$-3\r\n", cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.ExpectAlert(c.alert);
        Import("Abime.qif", c.qif, 1);
        EXPECT_EQ(Lines(*compte), kMainLines);
        EXPECT_DOUBLE_EQ(Pointe(*compte), 1000.0);
        // The main file's import is still the one to undo.
        EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Importer");
    }
    Undo();
    EXPECT_TRUE(Lines(*compte).empty());
}

// The accounts list's "Importer…" of a statement that its import refuses: the refusal is told
// once, and nothing is made (no account, no entry in the group, not a byte written in the group's
// folder or the statements' one). A file whole but for its last line end makes its account.
TEST_F(StatementImportTest, AStatementCutOrDamagedMakesNoAccountFromTheAccountsList) {
    // The list's module opens a window of its own; the group deletes its modules.
    platform::EnsureApplication();
    auto* accounts = new QLRUserComptes(*group);
    accounts->OpenModule(nullptr);
    const std::string tail = "^\r\n";
    const std::string text = "Date\tLibell\x8E\tMontant\r02/06/24\tBoulangerie\t-4,5\r";
    const struct {
        const char* what;
        // The statements' folder; the first one is chosen, its cash file imported with it.
        std::vector<std::pair<std::string, std::string>> files;
        // Empty: the account is made.
        std::string alert;
    } cases[] = {
        {"a QIF cut inside its header", {{"Banque.qif", "!Type:Ba"}}, Refused("Banque.qif")},
        {"a QIF cut inside its opening balance", {{"Banque.qif", "!Type:Bank\r\nD01/06/2024\r\nT1 00"}},
         Refused("Banque.qif")},
        {"a QIF cut inside a payee", {{"Banque.qif", kMainQif.substr(0, kMainQif.find("PEDF") + 3)}},
         Refused("Banque.qif")},
        {"a QIF whose last record lacks its end",
         {{"Banque.qif", kMainQif.substr(0, kMainQif.size() - tail.size())}}, Refused("Banque.qif")},
        {"a whole QIF with a cut cash file",
         {{"Banque.qif", kMainQif}, {"Banque (caisse).qif", kCashQif.substr(0, kCashQif.find("PCaf") + 3)}},
         Refused("Banque (caisse).qif")},
        {"a QIF with a date that does not read",
         {{"Banque.qif", "!Type:Bank\r\nD05/06/2024\r\nT-10\r\n^\r\nDdemain\r\nT-5\r\n^\r\n"}},
         "Erreur : 1, Date incorrecte\u00a0!"},
        {"a text cut inside its last line", {{"Releve.txt", text + "03/06/24\tLoy"}}, Refused("Releve.txt")},
        {"a text whose quoted field never closes", {{"Releve.txt", text + "03/06/24\tLoyer\t\"-500"}},
         Refused("Releve.txt")},
        {"a QIF whole but for its last line end", {{"Entier.qif", kMainQif.substr(0, kMainQif.size() - 2)}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp / "Releves");
        for (const auto& [name, bytes] : c.files)
            Write(name, bytes);
        const std::string& chosen = c.files.front().first;
        const bool qif = chosen.ends_with(".qif");
        const std::map<std::string, std::string> before = testing_files::FolderFiles(temp.Path());
        const std::int32_t entries = group->CountComptes();
        prompts.ExpectOpenFile(temp / ("Releves/" + chosen))
            .ExpectAlert(std::string("Cr\u00e9er un nouveau compte et importer le fichier ") + (qif ? "QIF" : "TEXT") +
                             " ?",
                         1);
        if (c.files.size() > 1)
            prompts.ExpectAlert("Le dossier contient d'autres fichiers QIF, les importer aussi dans de nouveaux comptes ?",
                                1);
        if (!c.alert.empty())
            prompts.ExpectAlert(c.alert);
        accounts->ProcessCommand(qlr_comptes_command::kImport);
        if (c.alert.empty()) {
            QLRCompte* made = Made(chosen);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(Lines(*made), kMainLines);
            EXPECT_EQ(group->CountComptes(), entries + 1);
            continue;
        }
        EXPECT_EQ(group->CountComptes(), entries);
        EXPECT_EQ(app.FindOpenCompte(Spec(chosen + ".cpt")), nullptr);
        EXPECT_EQ(testing_files::FolderFiles(temp.Path()), before);
    }
}

// A tab-separated text imported into an account through its import dialog, cut short: refused
// whole before the dialog, the account and its files as they were, its former import still the
// one to undo. A text whose last line lacks only its line end imports.
TEST_F(StatementImportTest, ATextCutShortIsRefusedWholeAndLeavesTheAccountAndItsFiles) {
    QLRCompte* compte = NewCompte();
    ASSERT_NE(compte, nullptr);
    Import("Banque.qif", kMainQif, 1);
    ASSERT_EQ(Lines(*compte), kMainLines);
    const std::string head = "Date\tLibell\x8E\tMontant\r02/06/24\tBoulangerie\t-4,5\r";
    const std::string crlf = "Date\tLibell\x8E\tMontant\r\n02/06/24\tBoulangerie\t-4,5\r\n";
    const struct {
        const char* what;
        std::string text;
        bool whole;
    } cases[] = {
        {"cut inside the last line's first cell", head + "03/0", false},
        {"cut inside the last line's label", head + "03/06/24\tLoy", false},
        {"cut right after a separator", head + "03/06/24\tLoyer\t", false},
        {"a quoted last cell never closed", head + "03/06/24\tLoyer\t\"-500", false},
        {"a quoted cell that a line end does not close", head + "03/06/24\t\"Loyer\r", false},
        {"a quoted cell never closed since an earlier line",
         "Date\tLibell\x8E\tMontant\r02/06/24\t\"Boulangerie\t-4,5\r03/06/24\tLoyer\t-500\r", false},
        {"a CR LF text cut inside its last line", crlf + "03/06/24\tLoy", false},
        {"a CR LF text whole without its last line end", crlf + "03/06/24\tLoyer\t-500", true},
        {"the last line whole without its line end", head + "03/06/24\tLoyer\t-500", true},
        {"a quoted last cell closed, no line end after it", head + "03/06/24\tLoyer\t\"-500\"", true},
    };
    std::vector<std::string> imported = kMainLines;
    imported.insert(imported.end(), {"Boulangerie -4.50", "Loyer -500.00"});
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Releve" + std::to_string(++n) + ".txt";
        const CPFileSpec file = Write(name, c.text);
        const std::map<std::string, std::string> before = testing_files::FolderFiles(temp.Path());
        if (!c.whole) {
            prompts.ExpectAlert(Refused(name));
            list->ImportFile(file, 0);
            EXPECT_EQ(Lines(*compte), kMainLines);
            EXPECT_EQ(testing_files::FolderFiles(temp.Path()), before);
            // The main file's import is still the one to undo.
            EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Importer");
            continue;
        }
        prompts.ExpectDialog(961).Click(1);
        list->ImportFile(file, 0);
        EXPECT_EQ(Lines(*compte), imported);
        Undo();
        EXPECT_EQ(Lines(*compte), kMainLines);
    }
}

// The size of the account's data file each time an operation goes in.
class FileSizeAtEachAddition : public CPListener {
public:
    explicit FileSizeAtEachAddition(std::filesystem::path file) : mFile(std::move(file)) {}
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kOperationAdded)
            sizes.push_back(std::filesystem::file_size(mFile));
    }
    std::vector<std::uintmax_t> sizes;

private:
    std::filesystem::path mFile;
};

// An import and its redo reach the account's file once, at their end: while their lines go in,
// the file keeps what it had (a crash then leaves the account as it was); after them it holds
// every line.
TEST_F(StatementImportTest, AnImportReachesTheAccountsFileOnceAtItsEnd) {
    QLRCompte* compte = NewCompte();
    ASSERT_NE(compte, nullptr);
    const std::filesystem::path file = temp / "Vide.qif.cpt";
    ASSERT_TRUE(std::filesystem::exists(file));
    FileSizeAtEachAddition additions(file);
    compte->AddListener(&additions);
    const std::uintmax_t empty = std::filesystem::file_size(file);
    Import("Banque.qif", kMainQif, 1);
    EXPECT_EQ(additions.sizes, std::vector<std::uintmax_t>(2, empty));
    const std::uintmax_t imported = std::filesystem::file_size(file);
    EXPECT_GT(imported, empty);

    Undo();
    additions.sizes.clear();
    const std::uintmax_t undone = std::filesystem::file_size(file);
    Undo();
    EXPECT_EQ(additions.sizes, std::vector<std::uintmax_t>(2, undone));
    EXPECT_EQ(Lines(*compte), kMainLines);
    compte->RemoveListener(&additions);

    // What the file holds, read again.
    Close(compte);
    QLRContainerCompte* opened = nullptr;
    ASSERT_TRUE(app.OpenCompte(Spec("Vide.qif.cpt"), opened, false));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Lines(*opened->GetCompteDocument()), kMainLines);
}

TEST_F(StatementImportTest, ATextFileGoesThroughTheImportDialog) {
    const std::string text = "Date\tLibell\x8E\tMontant\r"
                             "02/06/24\tBoulangerie\t-4,5\r"
                             "03/06/24\tLoyer\t-500\r";
    prompts.ExpectAlert("Cr\xC3\xA9" "er un nouveau compte et importer le fichier TEXT ?", 1)
        .ExpectDialog(961)
        .Click(1);
    ASSERT_TRUE(group->CreateCompteFromText(Write("Releve.txt", text)));
    QLRCompte* compte = Made("Releve");
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(Lines(*compte), (std::vector<std::string>{"Boulangerie -4.50", "Loyer -500.00"}));
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Importer");
    Undo();
    EXPECT_TRUE(Lines(*compte).empty());

    // Cancelled: nothing is imported.
    prompts.ExpectDialog(961).PressEscape();
    Import("Autre.txt", text, 0);
    EXPECT_TRUE(Lines(*compte).empty());
}

TEST_F(StatementImportTest, TheListsImportCommandPostsTheImport) {
    QLRCompte* compte = NewCompte();
    ASSERT_NE(compte, nullptr);
    list->ImportFile(Write("Banque.qif", kMainQif), 0);
    EXPECT_EQ(Lines(*compte), kMainLines);
    EXPECT_DOUBLE_EQ(Pointe(*compte), 0.0) << "flag 0: the opening balance is left";
    EXPECT_EQ(testing_modules::UndoTitle(*list, menu), "Annuler Importer");
}

TEST(AccountCopyOptions, EveryListIsCopiedButNotTheBalance) {
    AccountCopyOptions options;
    options.balanceAsReport = 1;
    options.source.path[0] = 3;
    InitAccountCopyOptions(options);
    for (std::uint8_t flag : options.copy)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(options.balanceAsReport, 0);
    EXPECT_EQ(options.source.path[0], 3) << "the source is left to the caller";
}

}  // namespace
