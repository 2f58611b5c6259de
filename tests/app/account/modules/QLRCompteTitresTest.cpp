// The portfolio: the securities table's figures, splits and emphasis, its "Total" line and cell
// details, the period commands, and the price updates through the account.

#include "app/account/modules/QLRCompteTitres.h"

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInternetServices.h"
#include "platform/files/DesktopServices.h"
#include "platform/input/KeyModifiers.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_account::kDay;
using testing_account::kNow;
using testing_pstring::Bytes;
using testing_pstring::P;

// The maker's price service, by the security's name.
class TitresPriceDouble : public QLRInternetServices {
public:
    // Takes the place of the global internet services for as long as it lives, so a test must
    // declare it before running a command that looks up a price.
    TitresPriceDouble() { SetInternetServices(this); }
    ~TitresPriceDouble() override { SetInternetServices(nullptr); }

    bool LookupSharePrice(ConstStringPtr name, ConstStringPtr, double& price, StringPtr, std::string& page,
                          std::string& error) override {
        asked.push_back(Bytes(name));
        const auto failure = errors.find(Bytes(name));
        // Whether the name has an entry decides the failure, not the entry's text. An empty text
        // is thus a failure without a reason, which the module tells with a different alert.
        if (failure != errors.end()) {
            error = failure->second;
            return false;
        }
        // A fixed price unlike the 10.0 the tests give their securities, so an updated one can be
        // told apart.
        price = 77.0;
        page = "https://cours.example/" + Bytes(name);
        return true;
    }

    std::map<std::string, std::string> errors;
    std::vector<std::string> asked;
};

// Each test gets an account whose period is the whole of 2024, with all statuses shown. Securities
// go into the account's own set and purchases go in as operations. A module opened on the account
// then works out its figures from both, and Text or Row read them back as shown.
class TitresTest : public testing_modules::ModuleTest {
protected:
    TitresTest() {
        platform::EnsureApplication();
        compte = New("Bourse");
        // This set belongs to the account, so the pointer is good only while the account lives.
        titres = compte->GetTitresSet();
        group.SetMilliers(true);
        SetPeriod(1, 2024, 12, 2024);
    }
    // The key source and the address opener are global. One test's opener refers to a local
    // variable of that test, which no longer exists by now, so both are taken out here.
    ~TitresTest() override {
        views.clear();
        platform::SetKeyModifierSource(nullptr);
        platform::SetAddressOpener(nullptr);
    }

    // The current preferences are read first so that the fields not set here keep their values.
    // The period runs from the first day of the first month to the last day of the last one: 1 to
    // 3 of 2024 gives 1 January to 31 March.
    void SetPeriod(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1) {
        QLRCompteTitresPrefs prefs;
        compte->GetTitresPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        prefs.period.end = GetLastDayOfMonth(MakeCPDate(1, m1, y1));
        prefs.showPrevu = prefs.showEngage = prefs.showPointe = 1;
        compte->SetTitresPrefs(prefs);
    }

    // The buying and selling prices are made equal, so a test need not care which of them a column
    // uses. A dateMAJ of 0 means the price was never updated. The returned identifier links the
    // purchases to the security.
    std::int16_t AddTitre(const std::string& name, double cours, CPDate dateMAJ = 0, const std::string& isin = "") {
        Titre titre;
        titre.coursAchat = cours;
        titre.coursVente = cours;
        titre.dateMAJ = dateMAJ;
        preference_testing::SetText(titre.codeISIN, isin);
        const std::int16_t id = titres->GetUniqueID();
        titres->Add(id, P(name).GetPtr(), &titre, sizeof titre);
        return id;
    }

    // The amount is the total paid, not the price of one share: 10 for 500.0 means 50 each. The
    // default date falls inside each period the tests use, and status 2 is reconciled while 1 is
    // committed.
    void Buy(std::int16_t titre, double quantity, double montant, std::uint8_t status = 2,
             CPDate date = MakeCPDate(10, 3, 2024)) {
        Operation operation = testing_account::MakeOperation("Achat", montant, status, date);
        operation.isATitre = 1;
        operation.titre = static_cast<std::uint16_t>(titre);
        operation.quantity = quantity;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }

    // The view is built from the module's parts and handed to the module before Open runs. It then
    // stays with the fixture, so it outlives the module. Passing false opens a module that is not
    // the main one.
    std::unique_ptr<QLRCompteTitres> Open(bool main = true) {
        auto module = std::make_unique<QLRCompteTitres>(*compte, main);
        auto view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(),
                                                   &module->GetColumns(), &module->GetRows(), &host, 1, 0, 0, 1560,
                                                   140);
        view->CreatePanes();
        module->SetTableView(view.get());
        views.push_back(std::move(view));
        module->Open(nullptr);
        return module;
    }

    static std::string Text(QLRCompteTitres& module, std::int16_t row, std::int16_t column,
                            std::uint8_t* style = nullptr) {
        Str255 text{};
        RGBColor color{};
        std::uint8_t shown = 0;
        std::uint8_t justification = 0;
        QLRCompteTitresTable& table = module.GetTable();
        // The line after the last security is the total. The table answers for it through separate
        // calls, so the helper picks them by the row number, and a test can read row 3 of a
        // two-security table like any other.
        if (row > module.GetTitres().CountResources()) {
            table.BeginRowTotal();
            table.GetRowTotalText(column, 1, text, color, shown, justification);
            table.GetRowTotal(column, 1, color, shown, justification);
            table.EndRowTotal();
        } else {
            table.BeginRow(row);
            // The text and the value are asked for in turn and share the same style variable, so
            // the style handed back is the one left after both calls.
            table.GetCellText(row, column, 1, text, color, shown, justification);
            table.GetCellValue(row, column, 1, color, shown, justification);
            table.EndRow(row);
        }
        if (style != nullptr)
            *style = shown;
        return Bytes(text);
    }

    static std::string Row(QLRCompteTitres& module, std::int16_t row) {
        std::string text;
        for (std::int16_t column = 1; column <= qlr_titres_column::kCount; ++column)
            text += (column == 1 ? "" : "|") + Text(module, row, column);
        return text;
    }

    bool Enabled(QLRCompteTitres& module, std::int32_t command, bool* marked = nullptr) {
        // Both flags start as false, so a command the module leaves alone reads as off and
        // unmarked.
        bool on = false;
        bool mark = false;
        module.ValidateCommand(command, on, mark);
        if (marked != nullptr)
            *marked = mark;
        return on;
    }

    void Select(std::int16_t row) { views.back()->GetSelection()->SelectLeftEntry(row, 0); }

    std::unique_ptr<QLR3Compte> compte;
    CPResourceSet* titres = nullptr;
    testing_views::PaneHost host{1560, 140};
    std::vector<std::unique_ptr<QLRTableView>> views;
};

// Ten shares for 500 cost 50 each. At a price of 60 they are worth 600, a gain of 100, which is 20
// per cent of the 500 paid. The setting for decimals also changes how the last column is written,
// "20,00" or "20%". It is set before each module is opened.
TEST_F(TitresTest, ASecurityBoughtTenAtFiftyQuotedSixty) {
    struct Case {
        std::int16_t quantityDecimals;
        const char* row;
    };
    const Case cases[] = {
        {0, "||10|500,00|||||10|50,00|60,00|600,00|100,00|20,00"},
        {2, "||10|500,00|||||10|50,00|60,00|600,00|100,00|20%"},
    };
    const std::int16_t id = AddTitre("Action A", 60.0);
    Buy(id, 10, 500.0);
    for (const Case& c : cases) {
        group.SetTitresQtyDecimals(c.quantityDecimals);
        auto module = Open();
        EXPECT_EQ(Row(*module, 1), c.row) << c.quantityDecimals;
    }
}

// The price belongs to the security and shows without any operation. The other cells stay empty
// because they rest on quantities that are zero.
TEST_F(TitresTest, WithoutQuantityEverythingIsZero) {
    AddTitre("Vide", 60.0);
    auto module = Open();
    EXPECT_EQ(Row(*module, 1), "||||||||||60,00|||");
}

// With only the reconciled status shown, the purchase of 5 leaves the quantities and the total
// paid. The value still takes all the shares: 15 at 10 make 150, not 100.
TEST_F(TitresTest, OnlyTheShownStatusesCountButTheValueTakesEveryQuantity) {
    group.SetTitresQtyDecimals(0);
    const std::int16_t id = AddTitre("Action A", 10.0);
    Buy(id, 10, 100.0, 2);
    Buy(id, 5, 50.0, 1);
    auto module = Open();
    EXPECT_EQ(Text(*module, 1, qlr_titres_column::kQteAchetee), "15");
    module->SetShowStatus(false, false, true);
    EXPECT_EQ(Text(*module, 1, qlr_titres_column::kQteAchetee), "10");
    EXPECT_EQ(Text(*module, 1, qlr_titres_column::kTotalAchats), "100,00");
    EXPECT_EQ(Text(*module, 1, qlr_titres_column::kQteFinale), "10");
    EXPECT_EQ(Text(*module, 1, qlr_titres_column::kValorisation), "150,00");
}

// The period ends on 31 March. A split of 1 into 2 on 10 April lies after the period and before
// the update, so the price of 60 is brought back to the shares of the period: 60 x 2 = 120. A
// split inside the period, or one later than the update, leaves 60. The style depends only on
// whether the price dates from today.
TEST_F(TitresTest, TodaysPriceStandsOutAndSplitsAfterThePeriodAdjustIt) {
    struct Case {
        const char* name;
        CPDate dateMAJ;
        CPDate split;  // 0: none
        const char* cours;
        bool emphasised;
    };
    const Case cases[] = {
        {"today", kNow, 0, "60,00", true},
        {"yesterday", kNow - kDay, 0, "60,00", false},
        {"split after the end", kNow, MakeCPDate(10, 4, 2024), "120,00", true},
        {"split within the period", kNow, MakeCPDate(10, 3, 2024), "60,00", true},
        {"split after the update", kNow - 30 * kDay, MakeCPDate(1, 5, 2024), "60,00", false},
        {"never updated", 0, MakeCPDate(10, 4, 2024), "60,00", false},
    };
    SetPeriod(1, 2024, 3, 2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier securities are removed so that the new one is always row 1.
        while (titres->CountResources() > 0)
            titres->Remove(titres->GetIDAt(1, true));
        const std::int16_t id = AddTitre("Action", 60.0, c.dateMAJ);
        if (c.split != 0) {
            Titre titre;
            // The whole record is read, changed and written back, because Set replaces all of it.
            titres->Get(id, &titre, sizeof titre);
            titre.nbOfSplits = 1;
            titre.splits[0].date = c.split;
            titre.splits[0].from = 1;
            titre.splits[0].to = 2;
            titres->Set(id, &titre, sizeof titre);
        }
        auto module = Open();
        std::uint8_t style = 0;
        EXPECT_EQ(Text(*module, 1, qlr_titres_column::kCours, &style), c.cours);
        EXPECT_EQ(style != 0, c.emphasised);
    }
}

// The quantities add up to 10 + 4 = 14, the amounts paid to 500 + 100 = 600 and the values to 600
// + 120 = 720, a gain of 120. Prices of different securities have no meaningful sum, so those
// cells stay empty.
TEST_F(TitresTest, TheTotalLineLeavesOutPricesAndPercentages) {
    group.SetTitresQtyDecimals(0);
    const std::int16_t a = AddTitre("Action A", 60.0);
    const std::int16_t b = AddTitre("Action B", 30.0);
    Buy(a, 10, 500.0);
    Buy(b, 4, 100.0);
    auto module = Open();
    EXPECT_EQ(Row(*module, 3), "||14|600,00|||||14|||720,00|120,00|");
    Str255 title{};
    std::uint8_t style = 0;
    RGBColor color{};
    module->GetRows().GetEntryName(3, title, style, color);
    EXPECT_EQ(Bytes(title), "Total");
    // Emphasis differs within the same line: the final quantity has a style of its own while the
    // value is plain.
    Text(*module, 3, qlr_titres_column::kQteFinale, &style);
    EXPECT_NE(style, 0);
    Text(*module, 3, qlr_titres_column::kValorisation, &style);
    EXPECT_EQ(style, 0);
}

TEST_F(TitresTest, CellsGiveTheDetailOfTheirOperations) {
    const std::int16_t id = AddTitre("Action A", 60.0);
    Buy(id, 10, 500.0);
    auto module = Open();
    struct Case {
        std::int16_t column;
        bool detail;
    };
    // Columns built from operations give a detail even when the cell is empty, as 5 and 6 are
    // here. The prices in 10 and 11 come with none.
    const Case cases[] = {{1, false}, {2, false}, {3, true},  {4, true},  {5, true},  {6, true},  {7, false},
                          {8, false}, {9, true},  {10, false}, {11, false}, {12, true}, {13, true}, {14, true}};
    for (const Case& c : cases) {
        // The cell creates the filter and the caller has to delete it.
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(1, c.column, 1, true)));
        EXPECT_EQ(filter != nullptr, c.detail) << c.column;
        if (filter != nullptr) {
            EXPECT_NE(dynamic_cast<QLRCompteTitresDetailFilter*>(filter.get()), nullptr) << c.column;
        }
    }
    EXPECT_EQ(module->GetTable().GetCellObject(2, 3, 1, true), nullptr) << "the total line";
}

// The steps build on one another, so their order matters: twelve months from January, nine from
// January, nine from February, then ten from February.
TEST_F(TitresTest, PeriodCommands) {
    auto module = Open();
    bool marked = false;
    EXPECT_EQ(module->GetPeriod().CountMonths(), 12);
    Enabled(*module, qlr_titres_command::kThreeMonths + 3, &marked);
    EXPECT_TRUE(marked) << "12 months";
    // The length commands follow one another by number, with nine months at +2 and twelve at +3.
    module->ProcessCommand(qlr_titres_command::kThreeMonths + 2);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 9);
    Enabled(*module, qlr_titres_command::kThreeMonths + 2, &marked);
    EXPECT_TRUE(marked);
    Enabled(*module, qlr_titres_command::kThreeMonths + 3, &marked);
    EXPECT_FALSE(marked);

    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // With Option the whole period moves on by one month, so the start goes from January to
    // February and the length stays at 9. With Shift only the end moves: the start stays in
    // February and the length becomes 10.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    module->ProcessCommand(qlr_titres_command::kNext);
    module->GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 9);
    platform::SetKeyModifierSource([] { return platform::key_modifier::kShift; });
    module->ProcessCommand(qlr_titres_command::kNext);
    module->GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 10);

    // No answer means the prompt was cancelled, and the period must stay as it was.
    prompts.ExpectText("Date de d\xC3\xA9" "but de p\xC3\xA9riode ?", std::nullopt);
    module->ProcessCommand(qlr_titres_command::kPeriodStart);
    module->GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month, 2);
    // Letters are no date, though the lenient reading would make today (May) of them.
    for (const char* answer : {"pas une date", "mai", "x"}) {
        prompts.ExpectText(std::nullopt, answer);
        module->ProcessCommand(qlr_titres_command::kPeriodStart);
        module->GetPeriod().GetStartMonth(month, year);
        EXPECT_EQ(month, 2) << answer;
        EXPECT_EQ(module->GetPeriod().CountMonths(), 10) << answer;
    }

    // The period reaches the account with the module.
    module.reset();
    QLRCompteTitresPrefs prefs;
    compte->GetTitresPrefs(prefs);
    EXPECT_EQ(GetCPDateMonth(prefs.period.begin), 2);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 10);
}

// Updating from a file or updating all prices needs no selection, whereas the quotation, the
// single update and the editing need a security. The total line can be selected but is none, so it
// leaves them off.
TEST_F(TitresTest, CommandsNeedTheirSecurityAndTheMainModule) {
    AddTitre("Action A", 60.0);
    auto module = Open();
    using namespace qlr_titres_command;
    EXPECT_TRUE(Enabled(*module, kUpdateByFile));
    EXPECT_TRUE(Enabled(*module, kUpdateAllByInternet));
    EXPECT_FALSE(Enabled(*module, kAddTitre));
    for (std::int32_t command : {kCotation, kUpdateByInternet, kEditTitre})
        EXPECT_FALSE(Enabled(*module, command)) << command;
    Select(1);
    for (std::int32_t command : {kCotation, kUpdateByInternet, kEditTitre})
        EXPECT_TRUE(Enabled(*module, command)) << command;
    Select(2);
    EXPECT_FALSE(Enabled(*module, kEditTitre)) << "the total line";
    EXPECT_EQ(module->GetModuleKind(), FourCC("ePor"));

    // A second module on the same account, not the main one, does not offer the updates that
    // concern the whole portfolio.
    auto other = Open(false);
    EXPECT_FALSE(Enabled(*other, kUpdateByFile));
    EXPECT_FALSE(Enabled(*other, kUpdateAllByInternet));
}

TEST_F(TitresTest, InternetPricesTellTheirFailures) {
    TitresPriceDouble service;
    AddTitre("Action A", 10.0, 0, "FR0000000001");
    AddTitre("Action B", 10.0, 0, "FR0000000002");
    AddTitre("Action C", 10.0, 0, "FR0000000003");
    AddTitre("Sans code", 10.0, kNow - kDay);
    service.errors = {{"Action A", "Titre inconnu"}, {"Action C", "D\xC3\xA9lai d\xC3\xA9pass\xC3\xA9"}};
    auto module = Open();
    // Two of the four lookups fail. The alert says there were several and quotes the last one,
    // that of Action C.
    prompts.ExpectAlert("Plusieurs erreurs sont intervenues dont : D\xC3\xA9lai d\xC3\xA9pass\xC3\xA9");
    module->ProcessCommand(qlr_titres_command::kUpdateAllByInternet);
    Titre titre;
    // The security without a code started with yesterday's date. The update clears it to 0.
    titres->Get(titres->GetIDAt(4, true), &titre, sizeof titre);
    EXPECT_EQ(titre.dateMAJ, 0u) << "no code: no date";

    // One security: its failure alone, or nothing without a code.
    Select(1);
    prompts.ExpectAlert("Une erreur est intervenue (Titre inconnu)");
    module->ProcessCommand(qlr_titres_command::kUpdateByInternet);
    // An empty reason gives the shorter message, without parentheses.
    service.errors["Action A"] = "";
    prompts.ExpectAlert("Une erreur est intervenue !");
    module->ProcessCommand(qlr_titres_command::kUpdateByInternet);
    // Without a code the command ends quietly: no alert is expected here.
    Select(4);
    module->ProcessCommand(qlr_titres_command::kUpdateByInternet);
    Select(2);
    module->ProcessCommand(qlr_titres_command::kUpdateByInternet);
    titres->Get(titres->GetIDAt(2, true), &titre, sizeof titre);
    EXPECT_EQ(titre.coursVente, 77.0);

    // The quotation page goes to the browser; a failure is told the same way.
    std::vector<std::string> browsed;
    platform::SetAddressOpener([&](const std::string& address) {
        browsed.push_back(address);
        return true;
    });
    // The second row is still selected from the update above, so the page is the one the service
    // gave for Action B.
    module->ProcessCommand(qlr_titres_command::kCotation);
    EXPECT_EQ(browsed, std::vector<std::string>{"https://cours.example/Action B"});
    Select(3);
    prompts.ExpectAlert("Une erreur est intervenue (D\xC3\xA9lai d\xC3\xA9pass\xC3\xA9)");
    module->ProcessCommand(qlr_titres_command::kCotation);
}

TEST_F(TitresTest, OwnWindowTitleAndPicture) {
    group.SetTitresQtyDecimals(2);
    const std::int16_t a = AddTitre("Action A", 60.0, kNow);
    // Twenty for 2100 at a price of 98.5 are worth 1970, a loss of 130, while Action A gains 100.
    // The picture thus shows both signs, along with one price of today and one without a date.
    const std::int16_t b = AddTitre("Obligation B", 98.5);
    Buy(a, 10, 500.0);
    Buy(b, 20, 2100.0);
    auto module = Open();
    Str255 title{};
    module->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Bourse (Portefeuille)");
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "titres").empty());
}

}  // namespace
