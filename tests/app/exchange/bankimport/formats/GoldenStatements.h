#pragma once
// The golden statements of every layout, one directory each: the input file, built from the
// layout, and "expected.txt", what its import through the dispatcher gives; and a fixture that
// imports them into accounts of their own.
//
// expected.txt:   position N / store, the records one a line (TAB between fields), end /
//                 balance AMOUNT DATE or balance none / importDate DATE or importDate none /
//                 asked yes|no / alert MESSAGE (optional: the import stops with it, or tells the
//                 lines it left out before the balance question).
// account.txt (optional): numeroCompte TEXT / americanDates 1.

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/text/NumberText.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testing_golden_statements {

namespace fs = std::filesystem;
using testing_pstring::Bytes;
using testing_pstring::P;

inline std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GoldenExpectation {
    int position = 0;
    std::string store;
    std::string balance;
    std::string importDate;
    bool asked = false;
    std::optional<std::string> alert;
};

inline GoldenExpectation ReadExpectation(const fs::path& file) {
    GoldenExpectation expected;
    std::istringstream lines(ReadWholeFile(file));
    std::string line;
    bool inStore = false;
    while (std::getline(lines, line)) {
        if (inStore) {
            if (line == "end")
                inStore = false;
            else
                expected.store += line + "\r";
            continue;
        }
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "position")
            expected.position = std::stoi(value);
        else if (key == "store")
            inStore = true;
        else if (key == "balance")
            expected.balance = value;
        else if (key == "importDate")
            expected.importDate = value;
        else if (key == "asked")
            expected.asked = value == "yes";
        else if (key == "alert")
            expected.alert = value;
    }
    return expected;
}

class GoldenStatementTest : public testing_bankimport::BankImportTest {
protected:
    GoldenStatementTest() { InstallStatementLayouts(); }
    // The other tests of the program set their own layouts.
    ~GoldenStatementTest() override {
        for (const QLRStatementPosition& position : kStatementPositions)
            SetStatementLayout(position.position, nullptr, nullptr);
    }

    // A new account of its own (a short name: the store's name is made from the account's), set
    // up as the directory says, its module open.
    void OpenAccountFor(const fs::path& directory) {
        module.reset();
        compte = New("Releve" + std::to_string(++mAccounts) + ".cpt");
        module = std::make_unique<testing_bankimport::TestTel>(*compte);
        SetUpAccount(directory);
        OpenModule();
    }

    std::string StoreText() {
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        return testing_files::ReadFileText(Bytes(store.path));
    }

    void SetUpAccount(const fs::path& directory) {
        std::istringstream lines(ReadWholeFile(directory / "account.txt"));
        std::string key;
        std::string value;
        while (lines >> key >> value) {
            if (key == "numeroCompte") {
                QLRCompteBanqueInfos bank;
                compte->GetBanqueInfos(bank);
                CopyPString(bank.numeroCompte, P(value), 11);
                compte->SetBanqueInfos(bank);
            } else if (key == "americanDates") {
                ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.americanDates = 1; });
            }
        }
    }

    std::uint8_t DetectedPosition(const CPFileSpec& statement) {
        CPFileStream input = CPFileStream::FromFileSpec(statement);
        input.Open(CPFileStream::kRead);
        CPTabCrStream tab(input, true);
        CPCSVStream separated(input, ';', true);
        QLRStatementSource source{input, tab, separated, statement, false};
        return DetectStatementLayout(source);
    }

    void ImportOnce(const CPFileSpec& statement, const GoldenExpectation& expected) {
        if (expected.alert)
            prompts.ExpectAlert(*expected.alert);
        if (expected.asked)
            prompts.ExpectText("Veuillez entrer le solde lu sur Internet :", std::nullopt);
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        ImportBankFile(*module, store, statement, false, true);
    }

    std::string BalanceText() {
        const QLRCompteInternetPrefs prefs = Prefs();
        if (prefs.date == 0)
            return "none";
        Str255 amount;
        DoubleToPString(amount, 2, false, prefs.solde);
        Str255 date;
        DateToPString(prefs.date, date);
        return Bytes(amount) + " " + Bytes(date);
    }
    std::string ImportDateText() {
        const CPDate date = Prefs().importDate;
        if (date == 0)
            return "none";
        Str255 text;
        DateToPString(date, text);
        return Bytes(text);
    }

private:
    int mAccounts = 0;
};

inline std::vector<fs::path> GoldenDirectories() {
    std::vector<fs::path> directories;
    for (const auto& entry : fs::directory_iterator(QLR_BANK_GOLDEN_DIR))
        if (entry.is_directory())
            directories.push_back(entry.path());
    std::sort(directories.begin(), directories.end());
    return directories;
}

inline fs::path GoldenInput(const fs::path& directory) {
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().stem() == "input")
            return entry.path();
    return {};
}

}  // namespace testing_golden_statements
