// The layouts whose lines follow the module's card mode: while a card's outstanding is pointed,
// their statements give card lines of the current card, once however often they are imported, and
// leave the bank balance and the import date alone; the value-date export's card form gives card
// lines of its own card numbers outside any card mode.

#include "app/exchange/bankimport/QLRBankImport.h"
#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testing_bankimport;
namespace fs = std::filesystem;

class CardAwareLayoutsTest : public BankImportTest {
protected:
    CardAwareLayoutsTest() { InstallStatementLayouts(); }
    ~CardAwareLayoutsTest() override {
        for (const QLRStatementPosition& position : kStatementPositions)
            SetStatementLayout(position.position, nullptr, nullptr);
    }
    // A golden statement, copied under the test's folder.
    CPFileSpec Golden(const std::string& directory, const std::string& input) {
        const std::string copy = Path(directory + fs::path(input).extension().string());
        fs::copy_file(fs::path(QLR_BANK_GOLDEN_DIR) / directory / input, copy, fs::copy_options::overwrite_existing);
        return Spec(directory + fs::path(input).extension().string());
    }
    void Import(const CPFileSpec& statement) {
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        ImportBankFile(*module, store, statement, false, true);
    }
    // The kinds, labels and numbers of the held lines, in their date order.
    std::string Held() {
        std::string text;
        for (std::uint32_t index = 1; index <= module->GetHeldLines().GetCount(); ++index) {
            QLRInternetDataItem item;
            module->GetHeldLines().GetItem(index, item);
            text += (text.empty() ? "" : "|") + std::string(item.kind, 4) + " " + Bytes(item.libelle) + " " +
                    Bytes(item.numero);
        }
        return text;
    }
};

TEST_F(CardAwareLayoutsTest, CardPointingTakesTheLinesOnceAsCardLines) {
    struct Case {
        const char* directory;
        const char* input;
        const char* held;
    };
    const Case cases[] = {
        {"22-movement-set-two", "input.csv",
         "ECCB Virement Loyer 4970 1234|ECCB Virement 4970 1234|OPER DEBIT CARTE "},
        {"24-account-headings", "input.txt",
         "ECCB ATM WITHDRAWAL 4970 1234|ECCB DEPOSIT 4970 1234|OPER DEBIT CARTE "},
        {"25-posted-effective", "input.txt",
         "ECCB CHEQUE 4970 1234|ECCB VIREMENT SALAIRE 4970 1234|OPER DEBIT CARTE "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        module.reset();
        compte = New(std::string("Carte") + c.directory[1] + ".cpt");
        module = std::make_unique<TestTel>(*compte);
        const std::int16_t card = AddMode("Visa", 2, "4970 1234");
        ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
        CPFileSpec store;
        module->GetStoreFileSpec(store);
        testing_files::WriteFileText(Bytes(store.path), "OPER\t05/06/24\tDEBIT CARTE\t-100,00\t\t\r");
        OpenModule();
        module->SelectLineAndRows(1, {});
        module->ToggleCardPointing();
        ASSERT_TRUE(module->IsCardPointing());
        const CPFileSpec statement = Golden(c.directory, c.input);
        // Nobody is asked for the balance in a card mode.
        Import(statement);
        Import(statement);
        EXPECT_EQ(Held(), c.held);
        EXPECT_EQ(Prefs().date, 0u);
        EXPECT_EQ(Prefs().importDate, 0u);
        module->Close();
    }
}

}  // namespace
