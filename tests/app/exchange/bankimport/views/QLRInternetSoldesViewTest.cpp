// The balances strip of the downloaded operations: its cells outside and inside the card modes,
// the colour of the difference, the slide with the module's card modes and the double-clicks.

#include "app/exchange/bankimport/views/QLRInternetSoldesView.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Timer.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_bankimport;

// The detail it would open, recorded.
class RecordingSoldesView : public QLRInternetSoldesView {
public:
    using QLRInternetSoldesView::QLRInternetSoldesView;
    // Packs panel and row into one number, so panel 1, row 1 is recorded as 11. The packing stays
    // unambiguous only while rows are below 10.
    void OpenPanelDetail(std::int16_t panel, std::int16_t row) override { details.push_back(panel * 10 + row); }
    std::vector<int> details;
};

// The two operations differ in their last field: the one with 2 makes up the 250,00 shown as
// "Solde en banque", while the -30.0 with 1 is left out of it.
class InternetSoldesViewTest : public BankImportTest {
protected:
    InternetSoldesViewTest() {
        platform::EnsureApplication();
        platform::SetAlertSoundSink([this] { ++beeps; });
        AddOp({"pointée", 250.0, 2});
        AddOp({"engagée", -30.0, 1});
    }
    // The sink captures this fixture, so it has to be removed before the fixture goes away.
    ~InternetSoldesViewTest() override { platform::SetAlertSoundSink(nullptr); }

    // The view is built on first use because its constructor takes *module; each test therefore
    // calls OpenModule first.
    RecordingSoldesView& View() {
        if (!view)
            view = std::make_unique<RecordingSoldesView>(*compte, *module, nullptr, &host, 1, 0, 0, kWidth,
                                                         QLRInternetSoldesView::kHeight, 0);
        return *view;
    }
    // "title=amount" of the three cells of a panel.
    std::string Cells(std::int16_t panel) {
        std::string text;
        for (std::int16_t cell = 1; cell <= 3; ++cell) {
            Str255 title{};
            Str255 amount{};
            View().GetCellTexts(panel, cell, title, amount);
            text += (text.empty() ? "" : " | ") + Bytes(title) + "=" + Bytes(amount);
        }
        return text;
    }
    // A double-click in the middle of a cell of panel 1.
    bool DoubleClick(std::int16_t cell) {
        // The point is given as vertical then horizontal. 20 falls inside the strip's height, and
        // the horizontal middle comes from the same GetCellRect as the layout, so the test follows
        // any change of cell widths.
        const Rect rect = QLRInternetSoldesView::GetCellRect(Rect{0, 0, QLRInternetSoldesView::kHeight, kWidth}, cell);
        return View().ClickPanel(nullptr, 1, PanePoint{20, static_cast<std::int16_t>((rect.left + rect.right) / 2)}, 1,
                                 2, 0);
    }

    static constexpr std::int16_t kWidth = 620;
    testing_views::PaneHost host{kWidth, 200};
    // Declared after host, so it is destroyed before the pane it was given.
    std::unique_ptr<RecordingSoldesView> view;
    int beeps = 0;
};

TEST_F(InternetSoldesViewTest, WithoutABankBalanceTheDifferenceIsTheReconciledBalance) {
    OpenModule();
    EXPECT_EQ(View().GetCurrentPanel(), 1);
    // With no balance stored, the internet side counts as 0, so the difference is 250,00 - 0,00.
    EXPECT_EQ(Cells(1), "Solde en banque=250,00 | Solde sur internet=0,00 | Ecart de solde=250,00");
    EXPECT_EQ(View().GetPanelCell(1, 1).colorKind, 5);
    EXPECT_EQ(View().GetPanelCell(1, 2).colorKind, 5);
    EXPECT_EQ(View().GetPanelCell(1, 3).colorKind, 2);

    struct Case {
        double bank;
        std::int16_t color;
        const char* difference;
    };
    // The difference is the reconciled balance minus the bank's: 250.00 - 250.01 gives -0,01 and
    // colour 1, while 250.00 - 100.00 gives 150,00 and colour 2. The first case sits on the
    // boundary.
    for (const Case& c : {Case{250.0, 2, "0,00"}, Case{250.01, 1, "-0,01"}, Case{100.0, 2, "150,00"}}) {
        SCOPED_TRACE(c.bank);
        module->SetBankBalance(Day(14, 6), c.bank);
        Str255 title{};
        Str255 amount{};
        View().GetCellTexts(1, 3, title, amount);
        EXPECT_EQ(Bytes(amount), c.difference);
        EXPECT_EQ(View().GetPanelCell(1, 3).colorKind, c.color) << "exactly 0 is not negative";
    }
}

TEST_F(InternetSoldesViewTest, TheCardModesSlideToTheSecondPanelAndBack) {
    // Without animation the slide is finished when the call returns, so the current panel can be
    // checked on the next line.
    platform::SetViewAnimationAvailable(false);
    const std::int16_t card = AddMode("Visa", 2, "4970 1234 5678 1234");
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
    // Two records, each ended by \r. Their amounts, -40,00 and -12,50, appear in the card total
    // with the sign turned: 52,50.
    WriteStore("ECCB\t05/06/24\tRestaurant\t-40,00\t\t\rECCB\t07/06/24\tLibrairie\t-12,50\t\t\r");
    OpenModule();
    // Creates the strip before the mode changes, since it has to exist for the module to slide it.
    View();
    module->EnterCardConsultation();
    ASSERT_TRUE(module->IsCardConsultation());
    EXPECT_EQ(View().GetCurrentPanel(), 2);
    EXPECT_EQ(Cells(2), "Total de l'encours=52,50 | Encours point\x8E=-,-- | Ecart de pointage=-,--");

    module->LeaveCardMode();
    EXPECT_FALSE(module->IsCardMode()) << "the slide back does not leave the mode a second time";
    EXPECT_EQ(View().GetCurrentPanel(), 1);

    // Asked by the strip itself.
    View().SetCurrentPanel(2);
    // The link works both ways: moving the strip to panel 2 enters the consultation, and moving it
    // to panel 1 leaves it.
    EXPECT_TRUE(module->IsCardConsultation());
    View().SetCurrentPanel(1);
    EXPECT_FALSE(module->IsCardMode());
    platform::SetViewAnimationAvailable(true);
}

TEST_F(InternetSoldesViewTest, DoubleClicksOnTheFirstPanel) {
    OpenModule();
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectText("Veuillez entrer le solde lu sur Internet :", "1 234,56");
    EXPECT_TRUE(DoubleClick(2));
    QLRCompteInternetPrefs prefs = Prefs();
    // The typed text has a space between thousands and a decimal comma; both must be understood to
    // get 1234.56.
    EXPECT_DOUBLE_EQ(prefs.solde, 1234.56);
    EXPECT_EQ(prefs.date, Day(15, 6));
    // 250,00 - 1234,56 = -984,56: the strip reads the new balance without being rebuilt.
    EXPECT_EQ(Cells(1), "Solde en banque=250,00 | Solde sur internet=1234,56 | Ecart de solde=-984,56");

    EXPECT_TRUE(DoubleClick(1));
    EXPECT_EQ(View().details, std::vector<int>{11});
    // The third cell has nothing to open: the click counts as handled and beeps, and the list of
    // details keeps its single entry.
    EXPECT_TRUE(DoubleClick(3));
    EXPECT_EQ(beeps, 1);
    // A single click, or one on the second panel, does nothing.
    EXPECT_FALSE(View().ClickPanel(nullptr, 1, PanePoint{20, 300}, 1, 1, 0));
    EXPECT_FALSE(View().ClickPanel(nullptr, 2, PanePoint{20, 300}, 1, 2, 0));
    EXPECT_EQ(View().details.size(), 1u);
}

TEST_F(InternetSoldesViewTest, PrintedTheCellsAreBlackInTheRectangleGiven) {
    OpenModule();
    // A balance above 250 makes the difference negative, -50,00, which has colour 1 on screen. The
    // check for black below would prove little with a difference that has no special colour.
    module->SetBankBalance(Day(14, 6), 300.0);
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 400, 600}, true);
    // The rectangle is top, left, bottom, right: a band 50 high starting at 100, away from the
    // view's own position.
    View().DrawForPrint(&env, Rect{100, 0, 150, 620});
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Solde en banque", "250,00", "Solde sur internet", "300,00",
                                               "Ecart de solde", "-50,00"}));
    for (const auto& call : context.Named("SetFillColor")) {
        EXPECT_EQ(call.numbers[0], 0.0);
        EXPECT_EQ(call.numbers[1], 0.0);
        EXPECT_EQ(call.numbers[2], 0.0);
    }
    EXPECT_TRUE(context.Named("FillPath").empty()) << "no cell background on paper";
}

}  // namespace
