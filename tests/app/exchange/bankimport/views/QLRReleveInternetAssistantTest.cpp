// The statement assistant: its two steps as the user sees them, the site opened, the format chosen,
// and the account's on-line settings written (then the file imported) only when a file is chosen.
// A recording layout stands in for the statement readers.

#include "app/exchange/bankimport/views/QLRReleveInternetAssistant.h"

#include "app/exchange/bankimport/QLRBankImport.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPWindow.h"
#include "platform/files/DesktopServices.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace testing_bankimport;

// The layout slot that the recording layout takes over in the constructor and gives back in the
// destructor.
constexpr std::uint8_t kQifPosition = 11;
// These must equal the item numbers the assistant gives its fields and buttons. With a wrong one
// Item finds nothing and returns null.
constexpr std::int32_t kAddressField = 31;
constexpr std::int32_t kLoginField = 32;
constexpr std::int32_t kSiteButton = 43;
constexpr std::int32_t kDetectedRadio = 50;
constexpr std::int32_t kAmericanRadio = 51;

// What the statement import was asked to read, and what the account said meanwhile.
struct ImportSeen {
    std::string file;
    bool americanDates = false;
    // 255 is none of the kinds the tests store, so a value that was never filled in cannot pass
    // for a real one.
    std::uint8_t storedType = 255;
    std::string storedUrl;
};

// The fixture replaces the outside world at three points: the statement layout, the address opener
// and, in one test, the modifier keys. What reaches the first two is kept in imports and opened,
// so a test can also prove that nothing happened.
class ReleveAssistantTest : public BankImportTest {
protected:
    ReleveAssistantTest() {
        // Qt needs its application object before any widget is created, and the assistant's
        // windows are made of widgets.
        platform::EnsureApplication();
        // No layout recognises the file: it goes to the QIF slot with the American-dates flag.
        SetStatementLayout(
            kQifPosition, [](QLRStatementSource&) { return false; },
            [this](QLRCompteTel& tel, CPStream& store, QLRStatementSource& source) {
                // The settings are read inside the import, not after it. This is what lets a test
                // tell whether they were written before the import began.
                QLRComptePointagePrefs stored;
                tel.GetCompte().GetInternetPrefs(stored);
                imports.push_back({FileSpecToPath(source.spec), source.qifFlags[3] != 0, stored.type,
                                   Bytes(stored.url)});
                // Adds one fixed operation whatever the file holds. Its name is what Displayed()
                // gives once an import has gone through, and an empty result means none did.
                QLRImportFrame frame(tel, store);
                frame.AddLine(Day(12, 6), P("PRLV EDF").GetPtr(), -80.0, nullptr, true);
                frame.Finish();
            });
        // Returning true reports the address as opened, so the assistant goes on normally while no
        // browser starts.
        platform::SetAddressOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        std::filesystem::create_directories(Path("dl"));
        // The file has to exist to be chosen, but its content plays no part in the result since
        // the recording layout never reads it.
        testing_files::WriteFileText(Path("dl/releve.qif"), "!Type:Bank\r");
        OpenModule();
    }
    // These hooks are shared by the whole process and two of them capture this fixture. Clearing
    // them here also covers a test that stopped early at an assertion, including the one that sets
    // the modifier keys.
    ~ReleveAssistantTest() override {
        platform::SetAddressOpener(nullptr);
        platform::SetKeyModifierSource(nullptr);
        SetStatementLayout(kQifPosition, nullptr, nullptr);
    }

    // Record 904 with an address, an identifier, a script and a password that must pass through.
    void Store(std::uint8_t type, const std::string& url = "https://banque.exemple.fr",
               const std::string& login = "DUPONT42") {
        QLRComptePointagePrefs prefs;
        prefs.type = type;
        P(url).CopyTo(prefs.url);
        P(login).CopyTo(prefs.login);
        P("script.txt").CopyTo(prefs.script);
        P("secret").CopyTo(prefs.password);
        prefs.crypt = 1;
        // A failed assertion leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(compte->SetInternetPrefs(prefs));
    }
    // The whole record as raw bytes, so a single comparison covers every field, including those
    // the assistant does not show.
    std::vector<std::uint8_t> Stored() {
        QLRComptePointagePrefs prefs;
        compte->GetInternetPrefs(prefs);
        std::vector<std::uint8_t> bytes(sizeof prefs);
        std::memcpy(bytes.data(), &prefs, sizeof prefs);
        return bytes;
    }
    QLRComptePointagePrefs StoredPrefs() {
        QLRComptePointagePrefs prefs;
        compte->GetInternetPrefs(prefs);
        return prefs;
    }

    // The command of the module's menu; the assistant it opened, or none.
    QLRReleveInternetAssistantForm* Open() {
        // The command returns while the assistant is still on screen, which is why the test can
        // then drive it step by step. Null means that no modal window is up, or that its owner is
        // some other form.
        module->ProcessCommand(qlr_internet_command::kAssistant);
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        return window != nullptr ? dynamic_cast<QLRReleveInternetAssistantForm*>(window->GetOwner()) : nullptr;
    }
    static bool IsOpen() { return CPWindow::GetCurrentModalWindow() != nullptr; }

    // Looks only at the step now shown, whose items are numbered from 1. The result is null when
    // the item belongs to the other step or is not of type T, so callers have to ask again after
    // each change of step.
    template <typename T>
    static T* Item(CPAssistantForm* assistant, std::int32_t id) {
        CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
        for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
            if (panel->GetItemAt(i)->GetItemID() == id)
                return dynamic_cast<T*>(panel->GetItemAt(i));
        return nullptr;
    }
    static std::string FieldText(CPAssistantForm* assistant, std::int32_t id) {
        auto* field = Item<CPAssistantFormEditText>(assistant, id);
        // A missing field gives a text of its own, so it cannot be mistaken for an empty one.
        if (field == nullptr)
            return "(none)";
        Str255 text{};
        field->GetText(text, 255);
        return Bytes(text);
    }
    static void Type(CPAssistantForm* assistant, std::int32_t id, const std::string& text) {
        auto* field = Item<CPAssistantFormEditText>(assistant, id);
        ASSERT_NE(field, nullptr);
        field->SetText(P(text).GetPtr(), 255, false);
    }
    // "*" for a radio button on, "-" off.
    static std::string Radios(CPAssistantForm* assistant) {
        std::string marks;
        for (std::int32_t id : {kDetectedRadio, kAmericanRadio}) {
            auto* radio = Item<CPAssistantFormRadioBtn>(assistant, id);
            // A missing button gives "?", so "*-" also proves that both buttons are there:
            // detected dates on, American dates off.
            marks += radio == nullptr ? "?" : radio->GetValue() != 0 ? "*" : "-";
        }
        return marks;
    }
    static void Choose(CPAssistantForm* assistant, std::int32_t id) {
        auto* radio = Item<CPAssistantFormRadioBtn>(assistant, id);
        ASSERT_NE(radio, nullptr);
        // The value is set before the click is reported, so that whatever answers the click
        // already finds the button on.
        radio->SetValue(1);
        radio->Clicked();
    }
    static std::string Title(CPStaticText* text) {
        Str255 title{};
        text->GetTitle(title);
        return Bytes(title);
    }
    static std::string Title(CPControl* control) {
        Str255 title{};
        control->GetTitle(title);
        return Bytes(title);
    }
    static void Next(CPAssistantForm* assistant) { assistant->GetNextButton()->Clicked(); }
    static void Back(CPAssistantForm* assistant) { assistant->GetBackButton()->Clicked(); }
    // Quit closes the assistant, as does Next on the second step. After either, the tests ask
    // IsOpen() and no longer use the pointer.
    static void Quit(CPAssistantForm* assistant) { assistant->GetQuitButton()->Clicked(); }

    // Step 2 after Suite on step 1.
    QLRReleveInternetAssistantForm* OpenFormat() {
        // When nothing opened, null is passed on for the calling test to assert.
        QLRReleveInternetAssistantForm* assistant = Open();
        if (assistant != nullptr)
            Next(assistant);
        return assistant;
    }

    // A line edit gives an empty string, as does any widget that is neither a label nor a button.
    // LayoutFaults relies on this to leave them out of the text checks.
    static QString ShownText(QWidget* widget) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        return QString();
    }

    // What the user could not read on the step: a text that does not fit its widget (wrapped
    // labels, one-line buttons), two texts that overlap, an item of the step outside the window.
    static std::vector<std::string> LayoutFaults(CPAssistantForm* assistant) {
        QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
        QWidget* panel = assistant->GetCurrentPanel()->GetNSView()->GetWidget();
        std::vector<std::string> faults;
        std::vector<QWidget*> shown;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Asks whether the widget would show if the window did, so widgets hidden on purpose
            // are skipped even when the window itself is not on screen.
            if (!widget->isVisibleTo(window))
                continue;
            const QString text = ShownText(widget);
            // Line edits have no text here but must still lie inside the window, so they are
            // counted as items by their class.
            const bool item = !text.isEmpty() || qobject_cast<QLineEdit*>(widget) != nullptr;
            // A widget's position is relative to its parent, so it is mapped to the window before
            // frames at different depths are compared.
            const QRect frame(widget->mapTo(window, QPoint(0, 0)), widget->size());
            if (item && panel->isAncestorOf(widget) && !window->rect().contains(frame))
                faults.push_back("outside: " + text.toStdString());
            if (text.isEmpty())
                continue;
            shown.push_back(widget);
            const QFontMetrics metrics(widget->font());
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                // Measures the text wrapped at the label's real width, with 2000 as a height it
                // will not reach. Too many lines show up as excess height, and a single word
                // longer than the label as excess width.
                const QRect needed =
                    metrics.boundingRect(QRect(0, 0, label->width(), 2000), Qt::TextWordWrap, text);
                if (needed.height() > label->height() || needed.width() > label->width())
                    faults.push_back("cut: " + text.toStdString());
            } else if (metrics.horizontalAdvance(text) > widget->width()) {
                faults.push_back("cut: " + text.toStdString());
            }
        }
        // Starting j after i takes each pair once and never compares a widget with itself.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect a(shown[i]->mapTo(window, QPoint(0, 0)), shown[i]->size());
                const QRect b(shown[j]->mapTo(window, QPoint(0, 0)), shown[j]->size());
                // Frames that merely touch do not intersect: one covering pixels 0 to 9 and the
                // next starting at 10 is no fault.
                if (a.intersects(b))
                    faults.push_back("overlap: " + ShownText(shown[i]).toStdString() + " / " +
                                     ShownText(shown[j]).toStdString());
            }
        return faults;
    }

    std::vector<ImportSeen> imports;
    std::vector<std::string> opened;
};

TEST_F(ReleveAssistantTest, TheWelcomeStepShowsTheStoredAddressAndIdentifier) {
    Store(0);
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->GetCurrentStep(), 1);
    Str255 title{};
    assistant->GetWindow()->GetTitle(title);
    EXPECT_EQ(Bytes(title), "Assistant de chargement de relev\x8E sur Internet");
    // The literal is cut after \x8E because a hex escape takes in every hex digit that follows,
    // and the "c" of "chargement" is one. Joined up, the two would be read as a single larger
    // number.
    EXPECT_EQ(Title(assistant->GetTitleLine()), "T\x8El\x8E" "chargement du relev\x8E sur le site de votre banque");
    EXPECT_EQ(Title(assistant->GetCurrentPanel()->GetHeading()),
              "Entrez l'adresse du site web de votre banque et votre identifiant (pour m\x8Emoire). Cliquez sur "
              "\"Aller sur le site\" et t\x8El\x8E" "chargez le relev\x8E bancaire.");
    EXPECT_EQ(FieldText(assistant, kAddressField), "https://banque.exemple.fr");
    EXPECT_EQ(FieldText(assistant, kLoginField), "DUPONT42");
    auto* site = Item<CPAssistantFormButton>(assistant, kSiteButton);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Title(site), "Aller sur le site");
    EXPECT_FALSE(assistant->HasPreviousStep());

    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_EQ(LayoutFaults(assistant), std::vector<std::string>{});
    EXPECT_FALSE(testing_views::GrabToPng(window, "releve-assistant-site").empty());
    Quit(assistant);
}

TEST_F(ReleveAssistantTest, TheSiteButtonOpensTheTypedAddressAndChangesNothing) {
    Store(0);
    // Taken before the assistant opens, so the comparison at the end covers opening, typing, the
    // site button and quitting.
    const std::vector<std::uint8_t> before = Stored();
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    Type(assistant, kAddressField, "https://autre-banque.exemple.fr/releves?compte=1");
    Item<CPAssistantFormButton>(assistant, kSiteButton)->Clicked();
    EXPECT_EQ(opened, std::vector<std::string>{"https://autre-banque.exemple.fr/releves?compte=1"});
    EXPECT_EQ(assistant->GetCurrentStep(), 1) << "the button does not move the assistant";
    // No scheme: the browser service is handed the text and opens nothing.
    Type(assistant, kAddressField, "");
    Item<CPAssistantFormButton>(assistant, kSiteButton)->Clicked();
    // Still the one address from the first click: the empty text never reached the opener.
    EXPECT_EQ(opened.size(), 1u);
    Quit(assistant);
    EXPECT_EQ(Stored(), before);
}

TEST_F(ReleveAssistantTest, BackShowsWhatSuiteKeptAndQuitWritesNothing) {
    Store(0);
    const std::vector<std::uint8_t> before = Stored();
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    Type(assistant, kAddressField, "https://nouvelle.exemple.fr");
    Type(assistant, kLoginField, "MARTIN7");
    Next(assistant);
    ASSERT_EQ(assistant->GetCurrentStep(), 2);
    Back(assistant);
    ASSERT_EQ(assistant->GetCurrentStep(), 1);
    EXPECT_EQ(FieldText(assistant, kAddressField), "https://nouvelle.exemple.fr");
    EXPECT_EQ(FieldText(assistant, kLoginField), "MARTIN7");
    EXPECT_EQ(Stored(), before) << "Suite keeps the texts in the assistant only";

    // Quitter from either step leaves the record and imports nothing.
    Quit(assistant);
    EXPECT_FALSE(IsOpen());
    // A fresh assistant, taken straight to its second step, so quitting is tried from there too,
    // with a format already picked.
    assistant = OpenFormat();
    ASSERT_NE(assistant, nullptr);
    Choose(assistant, kAmericanRadio);
    Quit(assistant);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(imports.empty());
}

TEST_F(ReleveAssistantTest, TheFormatStepOpensOnTheStoredKind) {
    const struct {
        std::uint8_t type;
        const char* radios;
    } cases[] = {{0, "*-"}, {2, "-*"}, {1, "--"}};
    for (const auto& c : cases) {
        Store(c.type);
        QLRReleveInternetAssistantForm* assistant = OpenFormat();
        ASSERT_NE(assistant, nullptr);
        ASSERT_EQ(assistant->GetCurrentStep(), 2);
        // Without the conversion the trace would print the 8-bit kind as a character.
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(Radios(assistant), c.radios);
        EXPECT_TRUE(assistant->GetNextButton()->IsEnabled()) << "the step opens with its buttons enabled";
        EXPECT_TRUE(assistant->HasPreviousStep());
        // The texts and the layout are the same for every kind, so one pass is enough to check
        // them.
        if (c.type == 2) {
            EXPECT_EQ(Title(assistant->GetTitleLine()), "Lecture du fichier t\x8El\x8E" "charg\x8E");
            EXPECT_EQ(Title(assistant->GetCurrentPanel()->GetHeading()),
                      "Veuillez indiquer le format du relev\x8E t\x8El\x8E" "charg\x8E sur le site web de votre "
                      "banque :");
            EXPECT_EQ(Title(Item<CPAssistantFormRadioBtn>(assistant, kAmericanRadio)),
                      "Format QIF avec dates am\x8Ericaines : MM/JJ/AA(AA)");
            EXPECT_EQ(LayoutFaults(assistant), std::vector<std::string>{});
            EXPECT_FALSE(testing_views::GrabToPng(assistant->GetWindow()->GetNSWindow()->GetWidget(),
                                                  "releve-assistant-format")
                             .empty());
        }
        Quit(assistant);
    }
}

TEST_F(ReleveAssistantTest, ACancelledFileChoiceEndsAndKeepsTheOldSettings) {
    Store(0);
    const std::vector<std::uint8_t> before = Stored();
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    Type(assistant, kLoginField, "AUTRE");
    Next(assistant);
    Choose(assistant, kAmericanRadio);
    // Prompts are answered from a queue, and Suite on the second step asks for the file within the
    // click, so the answer has to be ready before Next. An empty optional stands for a cancelled
    // choice.
    prompts.ExpectOpenFile(std::nullopt);
    Next(assistant);
    // Cancelling does not bring the user back to the format step: the assistant ends, and the
    // typed identifier and the chosen format are lost with it.
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(imports.empty());
    EXPECT_EQ(Displayed(), "");
}

TEST_F(ReleveAssistantTest, AChosenFileWritesTheSettingsThenImportsIt) {
    const struct {
        std::uint8_t storedType;
        std::int32_t radio;  // 0: none clicked
        std::uint8_t writtenType;
        bool imported;
        bool americanDates;
    } cases[] = {
        {0, kAmericanRadio, 2, true, true},
        {2, kDetectedRadio, 0, true, false},
        {2, 0, 2, true, true},
        // A kind this assistant does not offer stays, and its import has no file to read.
        {1, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        // Kind and button in one number: stored kind 2 with button 50 traces as 250, and kind 0
        // with button 51 as 51.
        SCOPED_TRACE(int(c.storedType) * 100 + c.radio);
        // All the cases run in one fixture, and each expects exactly one import or none, so what
        // the previous case recorded must go.
        imports.clear();
        // Old values unlike the typed ones, so the checks below can only pass if the assistant
        // really wrote the address and identifier.
        Store(c.storedType, "https://ancienne.exemple.fr", "ANCIEN");
        QLRReleveInternetAssistantForm* assistant = Open();
        ASSERT_NE(assistant, nullptr);
        Type(assistant, kAddressField, "https://banque.exemple.fr/particuliers");
        Type(assistant, kLoginField, "DUPONT42");
        Next(assistant);
        // With no button clicked, the stored kind must come through as it was: 2 still imports
        // with American dates, and 1 stays 1.
        if (c.radio != 0)
            Choose(assistant, c.radio);
        prompts.ExpectOpenFile(Path("dl/releve.qif"));
        Next(assistant);
        EXPECT_FALSE(IsOpen());
        ASSERT_EQ(prompts.Shown().back().kind, testing_prompts::PromptKind::OpenFile);
        EXPECT_EQ(prompts.Shown().back().message, "");
        EXPECT_EQ(prompts.Shown().back().startFolder, "");

        const QLRComptePointagePrefs written = StoredPrefs();
        EXPECT_EQ(written.type, c.writtenType);
        EXPECT_EQ(Bytes(written.url), "https://banque.exemple.fr/particuliers");
        EXPECT_EQ(Bytes(written.login), "DUPONT42");
        // The script, the password and the crypt flag are not among the fields typed here. They
        // must survive because the assistant writes back the whole record.
        EXPECT_EQ(Bytes(written.script), "script.txt");
        EXPECT_EQ(Bytes(written.password), "secret");
        EXPECT_EQ(written.crypt, 1);
        // For kind 1 the file was still asked for and the settings still written; only the import
        // is missing.
        if (!c.imported) {
            EXPECT_TRUE(imports.empty());
            continue;
        }
        ASSERT_EQ(imports.size(), 1u);
        EXPECT_EQ(imports[0].file, Path("dl/releve.qif"));
        EXPECT_EQ(imports[0].americanDates, c.americanDates);
        // The record was written before the import read it.
        EXPECT_EQ(imports[0].storedType, c.writtenType);
        EXPECT_EQ(imports[0].storedUrl, "https://banque.exemple.fr/particuliers");
    }
    // Three of the four cases import the same operation, yet the list shows it once.
    EXPECT_EQ(Displayed(), "PRLV EDF");
}

TEST_F(ReleveAssistantTest, ReturnOnEitherStepDoesWhatSuiteDoes) {
    Store(0);
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    Type(assistant, kLoginField, "MARTIN7");
    // Sends the panel the command of the Suite button instead of clicking the button, so the path
    // taken by the keyboard is tested apart from the mouse.
    assistant->GetCurrentPanel()->ProcessCommand(assistant_form::kNextButton);
    ASSERT_EQ(assistant->GetCurrentStep(), 2);
    Choose(assistant, kAmericanRadio);
    prompts.ExpectOpenFile(Path("dl/releve.qif"));
    // The panel is fetched again because the first command changed the step. This time the same
    // command ends the assistant, writes the record and imports.
    assistant->GetCurrentPanel()->ProcessCommand(assistant_form::kNextButton);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(StoredPrefs().type, 2);
    EXPECT_EQ(Bytes(StoredPrefs().login), "MARTIN7");
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_TRUE(imports[0].americanDates);
}

TEST_F(ReleveAssistantTest, TheOptionKeyAsksForTheFileWithoutTheAssistant) {
    Store(0);
    // Set before the menu command, which looks at the keys when it runs.
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    prompts.ExpectOpenFile(Path("dl/releve.qif"));
    // Null because no modal window is up. The file has already been asked for and imported by the
    // time the command returns.
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].file, Path("dl/releve.qif"));

    // With no key held the same command shows the assistant again, so the shortcut leaves no
    // lasting effect.
    platform::SetKeyModifierSource([] { return std::uint16_t{0}; });
    QLRReleveInternetAssistantForm* assistant = Open();
    ASSERT_NE(assistant, nullptr);
    Quit(assistant);
}

}  // namespace
