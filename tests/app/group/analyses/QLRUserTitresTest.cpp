// The group's portfolio over the three accounts (A in euros, B in dollars, C): a line for every
// security of the accounts that take part, its figures from the group totals in the main currency,
// the split-adjusted quote, the "Total" line, the texts of quantities and percentages, the cell
// colours, and a quote fetched from the local test server.

#include "app/group/analyses/QLRUserTitres.h"
#include "app/shell/internet/QLRFrameworkInternetServices.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPWindow.h"
#include "platform/views/PlatformWindow.h"
#include "documents/group/QLRUserTitresSet.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "model/context/QLRInternetServices.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/network/Reachability.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Clock.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_pstring::Bytes;
namespace tcol = qlr_titres_column;

// This is 10:00 UTC, which is noon in Paris under summer time.
constexpr std::int64_t kTitresJune15Noon = 1718445600;

class HostedTitres;
double Value(HostedTitres& module, std::int16_t row, std::int16_t column);

class HostedTitres : public QLRUserTitres {
public:
    using QLRUserTitres::QLRUserTitres;
    // With no currency pop-up hosted, the figures read from the table are in the group's main
    // currency.
    CPControl* GetDeviseControl() override { return nullptr; }
};

// Reads the number behind a cell, not its text. Colour, style and justification are outputs the
// call requires and are dropped here. The row must be a security's line as RowOf gives it, since
// the "Total" line is read through GetRowTotal instead.
double Value(HostedTitres& module, std::int16_t row, std::int16_t column) {
    RGBColor color{};
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    return module.GetTable().GetCellValue(row, column, 1, color, style, justification);
}

class UserTitresTest : public UserAnalysisTest {
public:
    // The clock is fixed before a test body runs, so a quote dated 10 June 2024 is five days old
    // whatever the machine's date.
    UserTitresTest() { platform::SetClockOverride(kTitresJune15Noon); }

    // Gives the security the same quote for buying and selling, and returns the id that Trade and
    // RowOf need. A zero `split` records no split; any other value is the date of a single split
    // of 1 share into 2. It is static and public so that the picture test, which has another
    // fixture, can call it.
    static std::int16_t AddTitre(QLRCompte& compte, const std::string& name, double cours, CPDate dateMAJ = 0,
                                 CPDate split = 0) {
        Titre titre;
        titre.coursAchat = cours;
        titre.coursVente = cours;
        titre.dateMAJ = dateMAJ;
        // The securities made here share one ISIN code, so a line is looked up by its account and
        // id, not by this code.
        preference_testing::SetText(titre.codeISIN, "FR0000120271");
        if (split != 0) {
            titre.nbOfSplits = 1;
            titre.splits[0].date = split;
            titre.splits[0].from = 1;
            titre.splits[0].to = 2;
        }
        CPResourceSet* titres = compte.GetTitresSet();
        // The id is drawn from the set and the record added under it at once; the same number
        // later ties the operations to the security.
        const std::int16_t id = titres->GetUniqueID();
        titres->Add(id, testing_pstring::P(name).GetPtr(), &titre, sizeof titre);
        return id;
    }
    // A purchase: a positive amount; a sale: a negative one (the quantity counted by the sign).
    static void Trade(QLRCompte& compte, std::int16_t titre, double quantity, double montant,
                      CPDate date = MakeCPDate(10, 3, 2024)) {
        // Status 2 is reconciled. The default date, 10 March 2024, falls inside the period that
        // Open sets.
        Operation operation = testing_account::MakeOperation("Titre", montant, 2, date);
        operation.isATitre = 1;
        // The security's id is what makes this operation count for its line; the operation's own
        // text, "Titre", is the same for all trades.
        operation.titre = static_cast<std::uint16_t>(titre);
        operation.quantity = quantity;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
    // Securities and trades must be added before this call, because the set of lines is rebuilt
    // here, once, from what the accounts hold at that moment.
    std::unique_ptr<HostedTitres> Open() {
        QLRCompteTitresPrefs prefs;
        group->GetTitresPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, 1, 2024);
        prefs.period.end = MakeCPDate(31, 3, 2024);
        // With the three statuses shown, an operation is not left out of the figures because of
        // its status.
        prefs.showPrevu = prefs.showEngage = prefs.showPointe = 1;
        group->SetTitresPrefs(prefs);
        // The rebuild comes after the preferences are stored, so that the lines are made for the
        // new period and statuses.
        group->GetTitresSet()->Rebuild();
        auto module = std::make_unique<HostedTitres>(*group, false);
        views.push_back(MakeView(*module, &host, 1560, 200));
        module->OpenModule(nullptr);
        return module;
    }
    // The line of the account's security.
    std::int16_t RowOf(QLRCompte& compte, std::int16_t id) const {
        // A security that is not found fails the test, but the function still returns whatever
        // position holds, so later checks on that row mean nothing.
        std::int32_t position = 0;
        EXPECT_TRUE(group->GetTitresSet()->FindUserTitre(&compte, id, position));
        return static_cast<std::int16_t>(position);
    }
    static std::string Text(QLRUserTitres& module, std::int16_t row, std::int16_t column) {
        Str255 text{};
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        // The lines occupy rows 0 to count - 1 and the count leaves out the "Total" line: with
        // three securities, row 3 is read as the total.
        if (row > module.GetRows().CountEntries() - 1)
            module.GetTable().GetRowTotalText(column, 1, text, color, style, justification);
        else
            module.GetTable().GetCellText(row, column, 1, text, color, style, justification);
        return Bytes(text);
    }
};

TEST_F(UserTitresTest, TheEdgesOfALineAndOfTheTotalLine) {
    // The split of 10 April lies between the period's end, 31 March, and the quote of 10 June. The
    // 10 shares held are counted before the split and the quote of 60 after it, so the quote is
    // doubled to 120 and the value is 10 × 120 = 1200.
    const std::int16_t split = AddTitre(*a, "Scindee", 60.0, MakeCPDate(10, 6, 2024), MakeCPDate(10, 4, 2024));
    const std::int16_t sold = AddTitre(*a, "Vendue", 30.0, MakeCPDate(10, 6, 2024));
    // Two shares at 25 are worth the 50 paid for them, which gives a latent gain of exactly 0.
    const std::int16_t nil = AddTitre(*a, "Neutre", 25.0);
    Trade(*a, split, 10.0, 500.0);
    Trade(*a, sold, 4.0, 100.0);
    // The sale takes the 4 shares back to 0. The quantity stays positive; the negative amount
    // alone makes it a sale.
    Trade(*a, sold, 4.0, -140.0, MakeCPDate(20, 3, 2024));
    Trade(*a, nil, 2.0, 50.0);
    group->SetTitresQtyDecimals(0);
    auto module = Open();
    // The total's row is one past the last security's, a convention shared with Text.
    const std::int16_t total = static_cast<std::int16_t>(module->GetRows().CountEntries());
    struct Case {
        const char* what;
        std::int16_t row, column;
        double value;
        std::int16_t color;  // 1 or 2
    };
    // The total value is 1200 for the split security, 0 for the sold one and 2 × 25 = 50 for the
    // neutral one, so 1250. Averages, quotes and percentages cannot be added up, and their totals
    // read 0 in colour 1.
    const Case cases[] = {
        {"a split after the period and before the quote scales it", RowOf(*a, split), tcol::kCours, 120.0, 2},
        {"its value follows", RowOf(*a, split), tcol::kValorisation, 1200.0, 2},
        {"nothing left: no value", RowOf(*a, sold), tcol::kValorisation, 0.0, 1},
        {"nothing left: no latent gain", RowOf(*a, sold), tcol::kGainLatent, 0.0, 1},
        {"nothing left: no latent percentage", RowOf(*a, sold), tcol::kPctGainLatent, 0.0, 1},
        {"exactly 0 takes colour 1", RowOf(*a, nil), tcol::kGainLatent, 0.0, 1},
        {"the total sums the values", total, tcol::kValorisation, 1250.0, 2},
        {"no average price in the total", total, tcol::kPampInitial, 0.0, 1},
        {"no final average price in the total", total, tcol::kPampFinal, 0.0, 1},
        {"no quote in the total", total, tcol::kCours, 0.0, 1},
        {"no gain percentage in the total", total, tcol::kPctGain, 0.0, 1},
        {"no latent percentage in the total", total, tcol::kPctGainLatent, 0.0, 1},
    };
    RGBColor positive{};
    RGBColor negative{};
    group->GetColor(2, positive, nullptr);
    group->GetColor(1, negative, nullptr);
    for (const Case& c : cases) {
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        // The total has its own accessor, so the row decides which call is made; both fill the
        // colour compared below.
        const double value = c.row == total
                                 ? module->GetTable().GetRowTotal(c.column, 1, color, style, justification)
                                 : module->GetTable().GetCellValue(c.row, c.column, 1, color, style, justification);
        EXPECT_NEAR(value, c.value, 1e-6) << c.what;
        const RGBColor& expected = c.color == 2 ? positive : negative;
        EXPECT_EQ(std::make_tuple(color.red, color.green, color.blue),
                  std::make_tuple(expected.red, expected.green, expected.blue))
            << c.what;
    }
    // Quantities without decimals keep their zeros; percentages take no sign.
    EXPECT_EQ(Text(*module, RowOf(*a, split), tcol::kQteFinale), "10");
    // With 0 quantity decimals the percentage text also loses its sign, so this one setting
    // affects two kinds of column.
    EXPECT_EQ(Text(*module, RowOf(*a, split), tcol::kPctGainLatent).find('%'), std::string::npos);
    group->SetTitresQtyDecimals(2);
    // The table is recomputed after the setting changes, before its texts are read again. The
    // quantity still reads "10", not "10.00", while the percentage now ends with its sign.
    module->GetTable().RecomputeAndBroadcast();
    EXPECT_EQ(Text(*module, RowOf(*a, split), tcol::kQteFinale), "10");
    EXPECT_EQ(Text(*module, RowOf(*a, split), tcol::kPctGainLatent).back(), '%');
}

TEST_F(UserTitresTest, ASecurityOfTheDollarAccountIsValuedInTheMainCurrency) {
    const std::int16_t share = AddTitre(*b, "US", 10.0, MakeCPDate(10, 6, 2024));
    // The accounts' figures are in dollars and one dollar is two euros in this household: a quote
    // of 10 reads 20, the value of 3 shares 60, and the purchases of 24 read 48.
    Trade(*b, share, 3.0, 24.0);
    auto module = Open();
    const std::int16_t row = RowOf(*b, share);
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kCours), InEuros(10.0));
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kValorisation), InEuros(30.0));
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kTotalAchats), InEuros(24.0));
    // The detail of its purchases lists the dollar account's operation.
    RecordingGroupOpener opener;
    // The cell hands over a new filter that the caller must delete, hence the unique_ptr. The
    // listed amount stays 24.00, the dollars entered, although the cell itself is in euros.
    std::unique_ptr<QLRDetailFilter> detail(
        static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(row, tcol::kQteAchetee, 1, false)));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Listed(*detail), "24.00");
    // A quote is not made up of operations, so its cell has no detail to open.
    EXPECT_EQ(module->GetTable().GetCellObject(row, tcol::kCours, 1, false), nullptr);
}

class UserTitresServerTest : public UserTitresTest {
protected:
    // Points the preferences and the cache at the test's temporary folder, reports the network as
    // online, and directs quote requests to the local server. The server is a member, so it is
    // already built when its port is read here.
    UserTitresServerTest() {
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        environment.Set("XDG_CACHE_HOME", temp / "cache");
        platform::SetReachabilitySource([] { return platform::Reachability::kOnline; });
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(testing_http::LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        InstallFrameworkInternetServices();
        SetWebServiceKey(CPWebServiceKey::kSharePrice, "K");
        SetMakerHost("127.0.0.1:" + std::to_string(server.Port()));
    }
    // Undoes process-wide settings so that they do not leak into later tests. The body runs before
    // the members are destroyed, so the internet services are removed while the server still
    // exists.
    ~UserTitresServerTest() override {
        SetMakerHostObserver(nullptr);
        SetInternetServices(nullptr);
        platform::SetNetworkPolicy(platform::NetworkPolicy{});
        platform::SetReachabilitySource(nullptr);
        platform::SetPreferencesFileOverride("");
    }

    testing_environment::ScopedEnvironment environment;
    testing_http::LocalHttpServer server;
};

TEST_F(UserTitresServerTest, AQuoteFetchedForTheSelectedSecurityChangesItsQuoteAndValue) {
    // The answered price, 12.5, differs from the stored 10, so a changed quote can only come from
    // this answer.
    server.Answer("/api/qlr_data/stock_exchange_value/",
                  testing_http::ScriptedAnswer{200, {}, R"({"status":"success","data":{"price":12.5,"url":"https://p"}})",
                                               0, "", {}});
    const std::int16_t share = AddTitre(*a, "Action", 10.0);
    Trade(*a, share, 4.0, 40.0);
    auto module = Open();
    const std::int16_t row = RowOf(*a, share);
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kValorisation), 40.0);
    // Starting from true means that the false expected below has to be written by ValidateCommand.
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(qlr_titres_command::kUpdateByInternet, enabled, marked);
    EXPECT_FALSE(enabled) << "no security selected";
    views.back()->GetSelection()->SelectLeftEntry(row, 0);
    module->ValidateCommand(qlr_titres_command::kUpdateByInternet, enabled, marked);
    EXPECT_TRUE(enabled);
    // The command finishes the fetch before it returns: the request count and the new quote are
    // checked right after it, without running events.
    module->ProcessCommand(qlr_titres_command::kUpdateByInternet);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kCours), 12.5);
    // Four shares at 12.5 make 50, against 40 before the fetch.
    EXPECT_DOUBLE_EQ(Value(*module, row, tcol::kValorisation), 50.0);
}

}  // namespace

namespace {

using UserTitresPictureTest = SampleHouseholdTest;

TEST_F(UserTitresPictureTest, TheSampleHouseholdsPortfolio) {
    QLRUserPreferences* opened = OpenSample();
    ASSERT_NE(opened, nullptr);
    QLRUserPreferences& group = *opened;
    // Two securities bought in the first account, one partly sold.
    QLRCompte* compte = nullptr;
    ASSERT_TRUE(group.FindOpenCompte(1, compte, false));
    ASSERT_NE(compte, nullptr);
    const std::int16_t first = UserTitresTest::AddTitre(*compte, "Action A", 61.5, MakeCPDate(10, 6, 2025));
    const std::int16_t second = UserTitresTest::AddTitre(*compte, "Fonds B", 104.2, MakeCPDate(1, 6, 2024));
    UserTitresTest::Trade(*compte, first, 40.0, 2200.0, MakeCPDate(12, 2, 2025));
    UserTitresTest::Trade(*compte, second, 12.0, 1180.0, MakeCPDate(3, 3, 2025));
    // Of the 12 shares bought, 8 remain; at 104.2 they are worth 833.60.
    UserTitresTest::Trade(*compte, second, 4.0, -430.0, MakeCPDate(20, 5, 2025));
    QLRCompteTitresPrefs prefs;
    group.GetTitresPrefs(prefs);
    prefs.period.begin = MakeCPDate(1, 1, 2025);
    prefs.period.end = MakeCPDate(30, 6, 2025);
    group.SetTitresPrefs(prefs);
    // As in Open, the lines are rebuilt after the trades and the period are in place.
    group.GetTitresSet()->Rebuild();
    HostedTitres module(group, false);
    module.OpenModule(nullptr);
    CPWindow* window = module.GetWindow();
    ASSERT_NE(window, nullptr);
    PaneRect bounds;
    window->GetContentBounds(bounds);
    // The view takes the size of the window's content, so the picture shows the table as the
    // window would hold it.
    auto view = UserAnalysisTest::MakeView(module, window, bounds.right - bounds.left, bounds.bottom - bounds.top);
    module.GetTable().RecomputeAndBroadcast();
    // The count excludes the "Total" line, so three lines mean at least one beyond the two
    // securities added above.
    EXPECT_GE(module.GetRows().CountEntries(), 3);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-portefeuille").empty());
    // The view is declared after the module and so is destroyed first; detaching it keeps the
    // module from holding a pointer to a view that is gone.
    module.SetTableView(nullptr);
}

}  // namespace
