// The module base: its stored layout, its currency and the conversion of amounts into it, the open
// group it follows, its commands, and the header and footer of its printed pages.

#include "app/shell/QLRModule.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "model/sets/QLRShellSets.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::P;

// Overrides nothing but its kind, so what the tests read comes from QLRModule itself.
class TestModule : public QLRModule {
public:
    explicit TestModule(CPResourceSet* displayPrefs = nullptr, std::int16_t moduleID = 1007)
        : QLRModule(nullptr, nullptr, moduleID, nullptr, displayPrefs) {}
    OSType GetModuleKind() override { return FourCC("eTst"); }
};

// The module's 'MODU' messages: "1:<code>" or "2".
class ModuRecorder : public CPListener {
public:
    explicit ModuRecorder(QLRModule& module) { module.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind != qlr_module_message::kKind)
            return;
        std::string text = std::to_string(number);
        if (number == qlr_module_message::kDeviseChanged)
            text += ":" + Code(*static_cast<const OSType*>(parameter));
        messages.push_back(text);
    }
    // Turns a code back into its text. Within the class this name hides the free Code() below,
    // which goes the other way.
    static std::string Code(OSType code) {
        Str255 text;
        QLRUserPreferences::GetDeviseCodeText(code, text);
        return testing_pstring::Bytes(text);
    }
    std::vector<std::string> messages;
};

OSType Code(const std::string& text) {
    return QLRUserPreferences::DeviseCodeFromText(P(text));
}

// Members are built in the order they stand: the group takes the application's address, so it has
// to come after it.
class ModuleTest : public ::testing::Test {
protected:
    // The third argument is the worth of one unit in the main currency, EUR at 1.0. Ten francs are
    // therefore 10 * 2.0 = 20 euros, and 20 / 0.5 = 40 dollars.
    ModuleTest() {
        group.AddDevise(1, "EUR", 1.0, 1.0, "Euro", "\xDB");
        // One dollar is half a euro, one franc two.
        group.AddDevise(2, "USD", 0.5, 1.0, "Dollar", "$");
        group.AddDevise(3, "CHF", 2.0, 1.0, "Franc suisse", "CHF");
        app.AdoptUserPreferences(&group);
    }
    // The group is destroyed before the application, so the application must drop its pointer
    // first.
    ~ModuleTest() override { app.AdoptUserPreferences(nullptr); }

    testing_group::ParisPin pin;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
    testing_group::TestGroup group{&app};
};

// An amount already in the module's currency is kept: USD from USD with 3 CHF alongside stays at
// 10. Else, if the other currency is the module's, the other amount is taken as it stands: CHF
// with 7 USD alongside gives 7, not the 40 of the rates. Else the rates apply. An empty source
// counts as the main currency: 10 becomes 10 / 0.5 = 20.
TEST_F(ModuleTest, AmountsComeInTheModulesCurrency) {
    struct Case {
        const char* shown;  // "" : the module has no currency of its own
        const char* source;
        const char* other;
        double otherAmount;
        double expected;
    } const cases[] = {
        // The module in dollars: 10 of the source.
        {"USD", "USD", "", 0.0, 10.0},
        {"USD", "USD", "CHF", 3.0, 10.0},
        {"USD", "", "", 0.0, 20.0},
        {"USD", "EUR", "", 0.0, 20.0},
        {"USD", "CHF", "", 0.0, 40.0},
        {"USD", "CHF", "USD", 7.0, 7.0},
        {"USD", "EUR", "CHF", 7.0, 20.0},
        // The module in the main currency.
        {"", "", "", 0.0, 10.0},
        {"", "EUR", "", 0.0, 10.0},
        {"", "USD", "", 0.0, 5.0},
        {"", "CHF", "", 0.0, 20.0},
        {"", "USD", "EUR", 3.0, 3.0},
        {"", "USD", "CHF", 3.0, 5.0},
    };
    TestModule module;
    module.StartListening();
    for (const Case& c : cases) {
        const std::string shown = c.shown;
        // One module serves the whole table, so zero has to drop the currency an earlier row set
        // and bring back the main one.
        module.SetDevise(shown.empty() ? 0 : Code(shown));
        const auto code = [](const std::string& text) { return text.empty() ? OSType(0) : Code(text); };
        EXPECT_DOUBLE_EQ(module.ConvertAmount(code(c.source), code(c.other), 10.0, c.otherAmount), c.expected)
            << "shown " << c.shown << ", from " << c.source << ", other " << c.other;
    }
}

TEST_F(ModuleTest, TheCurrencyIsTheModulesOwnElseTheMainOne) {
    TestModule module;
    // Holds no defined bytes yet, so GetDeviseName has to write the zero length itself when there
    // is no currency.
    Str255 name;
    module.GetDeviseName(name);
    EXPECT_EQ(module.GetDevise(), 0u) << "no group followed yet";
    EXPECT_EQ(name[0], 0);

    module.StartListening();
    EXPECT_EQ(module.GetDevise(), Code("EUR"));
    EXPECT_EQ(module.GetDeviseId(), 1);
    module.SetDevise(Code("CHF"));
    module.GetDeviseName(name);
    EXPECT_EQ(testing_pstring::Bytes(name), "Franc suisse");
    EXPECT_EQ(module.GetDeviseId(), 3);
}

TEST_F(ModuleTest, AChangeOfTheGroupsCurrenciesShowsTheCurrencyAgain) {
    TestModule module;
    ModuRecorder recorder(module);
    module.StartListening();
    // The middle argument is false, yet the getters below still answer true: the base announces
    // the change with message 2 and stores nothing.
    module.SetShowStatus(true, false, true);
    group.AddDevise(4, "GBP", 1.2, 1.0, "Livre", "\xA3");
    // No message names GBP, the currency added: the code sent is that of the currency the module
    // shows.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"1:EUR", "2", "1:EUR"}));
    EXPECT_TRUE(module.GetShowPrevu() && module.GetShowEngage() && module.GetShowPointe()) << "the base keeps none";
}

TEST_F(ModuleTest, AfterAnotherGroupOpensTheModuleFollowsItsCurrenciesOnly) {
    testing_group::TestGroup other{&app};
    other.AddDevise(1, "CHF", 1.0, 1.0, "Franc suisse", "CHF");
    TestModule module;
    ModuRecorder recorder(module);
    app.AddListener(&module);
    module.StartListening();
    EXPECT_EQ(module.GetGroup(), &group);

    // The broadcast carries a null parameter, so the module has to look up the open group for
    // itself. The new group must be adopted first, or the module would find the old one.
    app.AdoptUserPreferences(&other);
    app.BroadcastMessage(qlr_cont_message::kKind, qlr_cont_message::kGroupOpened, nullptr);
    EXPECT_EQ(module.GetGroup(), &other);
    recorder.messages.clear();
    group.AddDevise(5, "JPY", 0.01, 1.0, "Yen", "Y");
    EXPECT_TRUE(recorder.messages.empty()) << "the former group's currencies";
    other.AddDevise(2, "EUR", 1.0, 1.0, "Euro", "\xDB");
    // Showing the currency again made the first group's main currency the module's own.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"1:EUR"}));

    // A group that closes is let go with its currencies.
    other.Close();
    EXPECT_EQ(module.GetGroup(), nullptr);
    other.AddDevise(3, "USD", 0.5, 1.0, "Dollar", "$");
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(ModuleTest, InitReadsTheStoredLayoutOfItsId) {
    QLRModuleDisplayPrefsSet layouts(group.GetStorage());
    QLRModuleDisplayPrefs stored;
    stored.flag = 1;
    stored.position = 250;
    layouts.Add(1007, P("Detail"), stored);

    TestModule kept(&layouts, 1007);
    EXPECT_EQ(kept.GetModuleID(), 1007);
    EXPECT_EQ(kept.GetDisplayPrefs().flag, 1);
    EXPECT_EQ(kept.GetDisplayPrefs().position, 250);
    // Nothing is stored under 1005, so this module keeps the position of a default-made layout,
    // not the one stored under 1007.
    TestModule other(&layouts, 1005);
    EXPECT_EQ(other.GetDisplayPrefs().position, QLRModuleDisplayPrefs().position);
}

TEST_F(ModuleTest, CommandsOfTheBase) {
    struct Case {
        std::int32_t command;
        bool handled;
        bool enabled;
    } const cases[] = {
        {11, true, false},  {12, true, false},  {13, true, false},  {14, true, false},    {15, true, false},
        {16, true, false},  {18, true, false},  {500, true, false}, {501, true, false},   {8, true, true},
        {9, true, true},    {930, true, true}, {17, false, false}, {1900, false, false}, {100, false, false},
    };
    TestModule module;
    for (const Case& c : cases) {
        // Starts true, so that a false must have been written by the call. The value is compared
        // only for commands the base claims; for one it passes over, such as 17, nothing is
        // expected.
        bool enabled = true;
        bool marked = false;
        EXPECT_EQ(module.ValidateCommand(c.command, enabled, marked), c.handled) << c.command;
        if (c.handled) {
            EXPECT_EQ(enabled, c.enabled) << c.command;
        }
    }
    OSType kind = 0;
    EXPECT_TRUE(module.DoModelFunction(FourCC("Type"), kind));
    EXPECT_EQ(kind, FourCC("eTst"));
    EXPECT_FALSE(module.DoModelFunction(FourCC("Name"), kind));
}

TEST_F(ModuleTest, PrintedPagesHaveAHeaderAndAFooterBand) {
    struct Case {
        Rect page;
        Rect header;
        Rect footer;
    } const cases[] = {
        {{0, 0, 800, 600}, {0, 0, 21, 600}, {780, 0, 800, 600}},
        {{36, 18, 770, 576}, {36, 18, 57, 576}, {750, 18, 770, 576}},
    };
    for (const Case& c : cases) {
        // The header takes 21 units from the top and the footer 20 from the bottom, over the full
        // width. A page from 36 to 770 gives 36 to 57 and 750 to 770.
        const Rect header = QLRModule::GetPrintHeaderRect(c.page);
        const Rect footer = QLRModule::GetPrintFooterRect(c.page);
        EXPECT_EQ(std::vector<int>({header.top, header.left, header.bottom, header.right}),
                  std::vector<int>({c.header.top, c.header.left, c.header.bottom, c.header.right}));
        EXPECT_EQ(std::vector<int>({footer.top, footer.left, footer.bottom, footer.right}),
                  std::vector<int>({c.footer.top, c.footer.left, c.footer.bottom, c.footer.right}));
    }
}

TEST_F(ModuleTest, HeaderAndFooterTexts) {
    platform::EnsureApplication();
    const Rect page{0, 0, 800, 600};
    struct Case {
        const char* title;
        const char* period;
        // A null and an empty period both leave the brackets out. The caret in a title is plain
        // text, not a place to fill in. The date is fixed, so these texts match only while the
        // clock stands at that day.
        std::string text;
    } const cases[] = {
        {"Relev\x8E", nullptr, "Relev\xC3\xA9 - 15/05/24"},
        {"Budget", "", "Budget - 15/05/24"},
        {"Budget", "2024", "Budget - 15/05/24 [2024]"},
        {"Titre ^2", nullptr, "Titre ^2 - 15/05/24"},
    };
    TestModule module;
    for (const Case& c : cases) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, page, true);
        const Rect band = QLRModule::GetPrintHeaderRect(page);
        // The temporary behind the period's pointer lives until the end of this statement, so the
        // pointer is good during the call but not after it.
        module.DrawPrintHeader(env, band, P(c.title), c.period != nullptr ? P(c.period).GetPtr() : nullptr);
        const std::vector<testing_views::RecordedCall> texts = context.Named("ShowText");
        ASSERT_EQ(texts.size(), 1u) << c.title;
        EXPECT_EQ(texts[0].text, c.text);
        // Of the recorded numbers, index 0 is x, 1 is y and 3 is the text size: 10 for the header,
        // 9 for the footer.
        EXPECT_EQ(texts[0].numbers[3], 10);
        EXPECT_GT(texts[0].numbers[1], band.top);
        EXPECT_LE(texts[0].numbers[1], band.bottom);
    }

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, page, true);
    const Rect band = QLRModule::GetPrintFooterRect(page);
    module.DrawPrintFooter(env, band, 2, 5);
    const std::vector<testing_views::RecordedCall> texts = context.Named("ShowText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Page 2/5");
    EXPECT_EQ(texts[0].numbers[3], 9);
    EXPECT_GT(texts[0].numbers[1], band.top);
    EXPECT_LE(texts[0].numbers[1], band.bottom);
    // Centred: as much room on either side.
    const double width = 8 * testing_views::RecordingContext::CharacterWidth(9);
    // The two gaps differ by twice the text's distance from the centre, so a tolerance of 2 allows
    // a shift of one unit. The width counts the 8 characters of "Page 2/5".
    EXPECT_NEAR(texts[0].numbers[0] - band.left, band.right - (texts[0].numbers[0] + width), 2.0);
}

}  // namespace
