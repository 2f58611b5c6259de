// The printed reports in the main window: the print-preview template's toolbar, menus and command
// statuses over a small report of its own; then, on a copy of the sample joinery, the statements
// that ask for their third party or take it from the lists, the assistant displays that run their
// assistant each time and share the accounting-export settings, the VAT justification taking the
// period handed over, and the pictures.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/business/reports/QLRReportAssistants.h"
#include "app/business/thirdparties/QLRTiersKinds.h"
#include "app/exchange/ledgers/QLRLedgerAssistants.h"
#include "app/exchange/ledgers/QLRReportComptes.h"
#include "app/group/displays/QLRMainWindowGroupeReportDisplays.h"
#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintPreview.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/graphics/PrintPanels.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"

#include <QLineEdit>
#include <QTest>

namespace {

using namespace testing_group_settings;

constexpr std::int16_t kSampleReport = 4101;
constexpr std::int16_t kInOrderReport = 4102;

// A report of a few numbered pages.
class NumberedPages : public CPPrintable {
public:
    explicit NumberedPages(CPPrintFormat*) {}
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = pages;
        acrossFirst = false;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override {
        env->SetTextAttributes(0, 12, 0, 1);
        env->DrawText(static_cast<std::int16_t>(rect.left + 30), static_cast<std::int16_t>(rect.top + 40),
                      Mac("Page " + std::to_string(page->GetPageNumber())).GetPtr());
    }
    std::uint16_t pages = 3;
};

// A display of a test report, rendered by its "Réglages".
template <typename Report>
class TestReportDisplay : public QLRMainWindowGroupePrintPreviewDisplay_T<Report> {
public:
    TestReportDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                      QLRUserPreferences&)
        : QLRMainWindowGroupePrintPreviewDisplay_T<Report>(
              owner, itemId, displayId, container, Mac("Essai").GetPtr(),
              [](CPPrintFormat* format) { return std::make_unique<Report>(format); }) {}
    void ShowReportSettings() override {
        ++settingsShown;
        this->Render();
    }
    int settingsShown = 0;
};

// A report whose pages are drawn in order, each numbered from the one before, as the block
// reports carry their totals; it prints itself.
class InOrderPages : public CPPrintable, public CPPrintHandler {
public:
    explicit InOrderPages(CPPrintFormat* format) : CPPrintHandler(this, format) {}
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = 4;
        acrossFirst = false;
        next = 1;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& rect) override {
        env->SetTextAttributes(0, 12, 0, 1);
        env->DrawText(static_cast<std::int16_t>(rect.left + 30), static_cast<std::int16_t>(rect.top + 40),
                      Mac("Page " + std::to_string(next++)).GetPtr());
    }
    int next = 1;
};

using SampleReportDisplay = TestReportDisplay<NumberedPages>;
using InOrderReportDisplay = TestReportDisplay<InOrderPages>;

class ReportDisplaysTest : public GroupSettingsFixture {
protected:
    ReportDisplaysTest() {
        platform::PageLayoutSpec layout;
        layout.left = layout.right = layout.top = layout.bottom = 28;
        EXPECT_TRUE(platform::SetPageLayout(layout));
        GetDisplayRegistry().Register(kSampleReport, testing_group_displays::Builder<SampleReportDisplay>());
        GetDisplayRegistry().Register(kInOrderReport, testing_group_displays::Builder<InOrderReportDisplay>());
    }

    template <typename Display = QLRMainWindowGroupePrintPreviewDisplay>
    Display* Current() {
        return dynamic_cast<Display*>(Window().GetCurrentDisplay());
    }
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        return Window().FindCommandStatus(command, enabled, marked) && enabled;
    }
    static CPAssistantForm* RunningAssistant() {
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        return window != nullptr ? dynamic_cast<CPAssistantForm*>(window->GetOwner()) : nullptr;
    }
    // The first record id of the group's third parties of that kind.
    static std::int16_t FirstTiers(QLRUserPreferences& group, std::uint8_t kind) {
        QLRUserSubTiersResourceSet set(group, kind);
        EXPECT_GT(set.CountResources(), 0);
        return set.GetIDAt(1, true);
    }
    // Typed into the date field of that id on the assistant's current step.
    static void TypeDate(CPAssistantForm& assistant, std::int32_t id, const std::string& text) {
        CPAssistantFormPanel* panel = assistant.GetCurrentPanel();
        for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i) {
            auto* field = dynamic_cast<CPFormViewDateField*>(panel->GetItemAt(i));
            if (field != nullptr && field->GetItemID() == id) {
                field->SetText(Mac(text).GetPtr(), 255, false);
                field->TextChanged(Mac(text).GetPtr());
                return;
            }
        }
        ADD_FAILURE() << "no date field " << id;
    }
    // Typed into the date fields of the assistant's current step in order, and into its first
    // other text field.
    static void TypeInFields(CPAssistantForm& assistant, std::vector<std::string> dates, const std::string& text) {
        CPAssistantFormPanel* panel = assistant.GetCurrentPanel();
        bool typed = false;
        for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i) {
            auto* field = dynamic_cast<CPFormViewTextField*>(panel->GetItemAt(i));
            const bool date = dynamic_cast<CPFormViewDateField*>(field) != nullptr;
            if (field == nullptr || (date && dates.empty()) || (!date && typed))
                continue;
            const std::string typing = date ? dates.front() : text;
            if (date)
                dates.erase(dates.begin());
            else
                typed = true;
            field->SetText(Mac(typing).GetPtr(), 255, false);
            field->TextChanged(Mac(typing).GetPtr());
        }
    }
    static std::int16_t Pages(QLRMainWindowGroupePrintPreviewDisplay& display) {
        return display.GetPreview().CountPages();
    }
};

TEST_F(ReportDisplaysTest, TheTemplatesToolbarMenusAndStatuses) {
    OpenJoinery();
    Window().ShowDisplay(kSampleReport, false);
    auto* display = Current<SampleReportDisplay>();
    ASSERT_NE(display, nullptr);

    // The toolbar over the pages, its nine buttons from the left, 5 points apart.
    PaneRect whole;
    display->GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(display->GetToolbar()->GetHeight(), 34);
    EXPECT_EQ(display->GetToolbar()->GetWidth(), whole.right - whole.left);
    PaneRect pages;
    display->GetPagesContainer()->GetFrame(pages);
    EXPECT_EQ(pages.top, 34);
    EXPECT_EQ(pages.bottom, whole.bottom - whole.top);
    const std::int32_t commands[] = {8, 9, 941, 931, 933, 934, 932, 935, 936};
    for (std::size_t i = 0; i < QLRMainWindowGroupePrintPreviewDisplay::kButtonCount; ++i) {
        CPImageButton* button = display->GetButtons()[i];
        std::int16_t h = 0;
        std::int16_t v = 0;
        button->GetPosition(h, v);
        EXPECT_EQ(h, 5 + 55 * static_cast<int>(i)) << i;
        EXPECT_EQ(v, 3);
        EXPECT_EQ(button->GetWidth(), 50);
        EXPECT_EQ(button->GetHeight(), 26);
        EXPECT_EQ(button->GetCommand(), commands[i]);
    }
    // Not rendered yet: nothing to print.
    EXPECT_EQ(Pages(*display), 0);
    EXPECT_FALSE(Enabled(9));
    EXPECT_FALSE(display->GetButtons()[1]->IsEnabled());

    // "Aperçu" in, "Groupe" out; the document commands and the preview of a preview disabled.
    EXPECT_TRUE(InBar("Aperçu"));
    EXPECT_FALSE(InBar("Groupe"));
    EXPECT_EQ(MenuItems(QLRMainWindowGroupePrintPreviewDisplay::kApercuMenu),
              (Strings{"Première page", "Dernière page", "", "Page précédente", "Page suivante", "", "Zoom avant",
                       "Zoom arrière", "", "200 %", "100 %", "50 %", "25 %"}));
    for (const std::int32_t command : {2, 3, 1024, 1025, 1030, 930})
        EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(8));

    // "Réglages" renders; the page and zoom buttons follow the preview to its ends.
    EXPECT_TRUE(Window().ObeyCommand(941));
    EXPECT_EQ(display->settingsShown, 1);
    EXPECT_EQ(Pages(*display), 3);
    EXPECT_TRUE(display->GetButtons()[1]->IsEnabled());
    // -1: the button follows the command's status, whatever it is.
    struct Step {
        std::int32_t command;
        int first, previous, next, last, in, out;
    };
    const Step steps[] = {{0, 0, 0, 1, 1, 1, 1},      {932, 1, 1, 0, 0, 1, 1},   {933, 1, 1, 1, 1, 1, 1},
                          {935, 1, 1, 1, 1, 0, 1},    {936, -1, -1, -1, -1, 1, 1}, {936, -1, -1, -1, -1, 1, 1},
                          {936, -1, -1, -1, -1, 1, 0}, {931, 0, 0, -1, -1, 1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        if (step.command != 0) {
            EXPECT_TRUE(Window().ObeyCommand(step.command));
        }
        const int expected[] = {step.first, step.previous, step.next, step.last, step.in, step.out};
        for (std::size_t i = 0; i < 6; ++i) {
            const bool status = Enabled(commands[3 + i]);
            EXPECT_EQ(display->GetButtons()[3 + i]->IsEnabled(), status) << i;
            if (expected[i] >= 0) {
                EXPECT_EQ(status, expected[i] == 1) << i;
            }
        }
    }

    Leave();
    EXPECT_FALSE(InBar("Aperçu"));
}

TEST_F(ReportDisplaysTest, PrintingTheReportLeavesThePreviewsPagesToComeRight) {
    OpenJoinery();
    Window().ShowDisplay(kInOrderReport, false);
    auto* display = Current();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(Window().ObeyCommand(941));
    ASSERT_TRUE(display->GetPreview().IsRenderingPages()) << "pages still to render when the report prints";

    testing_print::ScriptedPrintPanels panels;
    const std::string printed = (temp.Path() / "imprime.pdf").string();
    panels.ExpectPrint(printed);
    EXPECT_TRUE(Window().ObeyCommand(9));
    const std::vector<std::string> expected{"Page1", "Page2", "Page3", "Page4"};
    EXPECT_EQ(testing_print::PdfPageTexts(printed), expected);

    // The preview's pages, rendered after the printer's, number on from its own first page.
    const std::string saved = (temp.Path() / "apercu.pdf").string();
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectSaveFile(saved);
    EXPECT_TRUE(Window().ObeyCommand(6));
    EXPECT_EQ(testing_print::PdfPageTexts(saved), expected);
    Leave();
}

TEST_F(ReportDisplaysTest, TheStatementAsksForItsThirdPartyOrTakesTheListsOne) {
    QLRUserPreferences& group = OpenJoinery();
    const std::int16_t client = FirstTiers(group, 1);

    // Handed over by the clients list: no question; the sidebar stays on the group.
    Window().SetPendingTiers(client);
    Window().ShowDisplay(3034, false);
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    auto* statement = Current<QLRMainWindowGroupeCompteClientDisplay>();
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->GetReport().GetTiers(), client);
    EXPECT_GT(Pages(*statement), 0);
    Str255 title{};
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora - Situation Client");
    EXPECT_EQ(statement->GetPreview().GetZoom(), 1) << "100 %";
    Grab("group-report-client-statement");

    // Left and shown again: the same client, without asking.
    Leave();
    Window().ShowDisplay(3034, false);
    ASSERT_NE(Current<QLRMainWindowGroupeCompteClientDisplay>(), nullptr);
    EXPECT_EQ(Current<QLRMainWindowGroupeCompteClientDisplay>()->GetReport().GetTiers(), client);

    // The supplier's statement with none pending asks; cancelled, nothing to print, and asked again
    // the next time.
    prompts.ExpectRecordChoice("Sélectionnez un fournisseur :", std::nullopt);
    Window().ShowDisplay(3044, false);
    auto* supplier = Current<QLRMainWindowGroupeCompteFournisseurDisplay>();
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(Pages(*supplier), 0);
    EXPECT_FALSE(Enabled(9));
    Leave();
    const std::int16_t fournisseur = FirstTiers(group, 2);
    prompts.ExpectRecordChoice("Sélectionnez un fournisseur :", fournisseur);
    Window().ShowDisplay(3044, false);
    EXPECT_EQ(Current<QLRMainWindowGroupeCompteFournisseurDisplay>()->GetReport().GetTiers(), fournisseur);

    // "Réglages" asks again, the current one preselected.
    prompts.ExpectRecordChoice("Sélectionnez un fournisseur :", std::nullopt);
    EXPECT_TRUE(Window().ObeyCommand(941));
    EXPECT_EQ(Current<QLRMainWindowGroupeCompteFournisseurDisplay>()->GetReport().GetTiers(), fournisseur);
}

TEST_F(ReportDisplaysTest, TheAssistantDisplaysRunTheirAssistantEachTimeAndShareTheExportSettings) {
    QLRUserPreferences& group = OpenJoinery();
    Window().ShowDisplay(3137, false);
    ASSERT_NE(Current<QLRMainWindowGroupeJournauxDisplay>(), nullptr);
    auto* journaux = dynamic_cast<QLRUserJournauxComptablesAssistantForm*>(RunningAssistant());
    ASSERT_NE(journaux, nullptr);
    TypeDate(*journaux, 32, "30/06/24");
    journaux->GetNextButton()->Clicked();
    journaux->GetNextButton()->Clicked();
    EXPECT_EQ(RunningAssistant(), nullptr);
    QLRExportComptableInfos stored;
    ASSERT_TRUE(group.GetExportComptableInfos(stored));
    EXPECT_EQ(stored.exportUpto, MakeCPDate(30, 6, 2024));
    EXPECT_EQ(Current<QLRMainWindowGroupeJournauxDisplay>()->GetReport().GetSettings().exportUpto, stored.exportUpto);
    Grab("group-report-journals");

    // The trial balance's assistant starts from the journals' settings; quitting leaves its pages
    // empty.
    Window().ShowDisplay(3135, false);
    auto* balance = dynamic_cast<QLRUserBalanceAssistantForm*>(RunningAssistant());
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->Settings().exportUpto, MakeCPDate(30, 6, 2024));
    balance->GetQuitButton()->Clicked();
    EXPECT_EQ(Pages(*Current()), 0);
    EXPECT_FALSE(Enabled(9));

    // Shown again with a state kept: the assistant runs again; leaving with it open ends it.
    Leave();
    Window().ShowDisplay(3137, false);
    EXPECT_NE(dynamic_cast<QLRUserJournauxComptablesAssistantForm*>(RunningAssistant()), nullptr);
    Leave();
    EXPECT_EQ(RunningAssistant(), nullptr);
}

TEST_F(ReportDisplaysTest, TheTotalsOpenTheAccountsOfTheirChoiceAndTheVatTakesThePeriodHandedOver) {
    QLRUserPreferences& group = OpenJoinery();
    Window().ShowDisplay(3132, false);
    auto* totals = dynamic_cast<QLRCategoriesReportAssistantForm*>(RunningAssistant());
    ASSERT_NE(totals, nullptr);
    totals->Settings().whichComptes = 1;
    totals->GetNextButton()->Clicked();
    EXPECT_TRUE(group.AreModuleComptesOpen(QLRReportComptes::kProComptes));
    QLRCategoriesReportInfos stored;
    group.GetCategoriesReportInfos(stored);
    EXPECT_EQ(stored.whichComptes, 1);

    QLRTVAReportInfos march;
    march.debut = MakeCPDate(1, 3, 2024);
    march.fin = MakeCPDate(31, 3, 2024);
    Window().SetPendingTVAReportInfos(march);
    Window().ShowDisplay(3123, false);
    EXPECT_EQ(RunningAssistant(), nullptr);
    auto* justification = Current<QLRMainWindowGroupeJustificationTVADisplay>();
    ASSERT_NE(justification, nullptr);
    EXPECT_EQ(justification->GetReport().GetInfos().fin, march.fin);
    QLRTVAReportInfos kept;
    group.GetTVAReportInfos(kept);
    EXPECT_EQ(kept.debut, march.debut);
    // Left and shown again: the same period, without the assistant.
    Leave();
    Window().ShowDisplay(3123, false);
    EXPECT_EQ(RunningAssistant(), nullptr);
    EXPECT_EQ(Current<QLRMainWindowGroupeJustificationTVADisplay>()->GetReport().GetInfos().debut, march.debut);
}

// The fees paid and the accounting file, from their tabs after the totals by third party: each
// runs its assistant first, then shows its pages, whose text a print to PDF holds; the settings
// the assistant returned are the group's.
TEST_F(ReportDisplaysTest, TheFeesPaidAndTheAccountingFileShowTheirPagesAfterTheirAssistant) {
    QLRUserPreferences& group = OpenJoinery();
    // The hardware supplier's payments counted as fees.
    CPResourceSet& tiers = *group.GetTiersSet();
    const std::int16_t quincaillerie = tiers.GetIDByName(Mac("Quincaillerie Martin").GetPtr());
    UserTiers record{};
    tiers.Get(quincaillerie, &record, sizeof record);
    record.honoraires = 1;
    tiers.Set(quincaillerie, &record, sizeof record);

    Window().ShowDisplay(3133, false);
    if (CPAssistantForm* assistant = RunningAssistant())
        assistant->GetQuitButton()->Clicked();
    // The two new tabs follow "Totaux par tiers".
    const std::vector<QLRDisplayTab>& tabs = GetDisplayRegistry().GetFamilyTabs(3130);
    ASSERT_EQ(tabs.size(), 8u);
    EXPECT_EQ(Utf8(tabs[6].label.GetPtr()), "Honoraires");
    EXPECT_EQ(Utf8(tabs[7].label.GetPtr()), "Dossier");

    const struct {
        std::int16_t display;
        int steps;
        std::vector<std::string> texts;
        std::string picture;
    } cases[] = {
        {kHonorairesDisplay, 1, {"Honoraires versés du", "Quincaillerie Martin", "Total"}, "group-report-fees"},
        {kDossierComptableDisplay, 4,
         {"Dossier comptable", "Cabinet Lune", "Liste des pièces à fournir", "TVA déductible (immobilisations)"},
         "group-report-accounting-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        Window().ShowDisplay(c.display, false);
        auto* display = Current();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3130);
        EXPECT_EQ(Pages(*display), 0);
        // Each step's dates and first text typed, then "Suite" (or "Fin") until the assistant ends.
        int steps = 0;
        for (CPAssistantForm* assistant = RunningAssistant(); assistant != nullptr && steps < 6;
             assistant = RunningAssistant()) {
            ++steps;
            TypeInFields(*assistant, {"01/01/20", "31/12/30"}, "Cabinet Lune");
            assistant->GetNextButton()->Clicked();
        }
        EXPECT_EQ(steps, c.steps);
        ASSERT_GT(Pages(*display), 0);
        EXPECT_TRUE(Enabled(9));
        Grab(c.picture);

        testing_print::ScriptedPrintPanels panels;
        const std::string pdf = (temp.Path() / (c.picture + ".pdf")).string();
        panels.ExpectPrint(pdf);
        EXPECT_TRUE(Window().ObeyCommand(9));
        std::string all;
        for (const std::string& page : testing_print::PdfPageTexts(pdf))
            all += page;
        for (std::string text : c.texts) {
            std::erase(text, ' ');
            EXPECT_NE(all.find(text), std::string::npos) << text << " in " << all;
        }
    }
    QLRHonorairesReportInfos fees;
    group.GetHonorairesReportInfos(fees);
    EXPECT_EQ(fees.fin, MakeCPDate(31, 12, 2030));
    QLRDossierComptableInfos dossier;
    group.GetDossierComptableInfos(dossier);
    EXPECT_EQ(dossier.finExercice, MakeCPDate(31, 12, 2030));
}

// The accountant's firm is kept in 31 characters: its field takes no more as it is typed, so that
// the printed file shows the firm as the field does, whole. The accountant's name likewise in 63.
TEST_F(ReportDisplaysTest, TheAccountingFileShowsTheFirmAsItsFieldHoldsIt) {
    QLRUserPreferences& group = OpenJoinery();
    const std::string firm = "Cabinet d'expertise comptable Lune et associes";
    const std::string accountant = "Mme Lune, expert-comptable inscrite au tableau de l'Ordre des experts-comptables";
    Window().ShowDisplay(kDossierComptableDisplay, false);
    auto* display = Current();
    ASSERT_NE(display, nullptr);
    std::vector<std::string> held;
    for (int steps = 0; RunningAssistant() != nullptr && steps < 6; ++steps) {
        CPAssistantForm& assistant = *RunningAssistant();
        if (assistant.GetCurrentStep() == 3) {
            // Typed key by key into the step's two fields, as a person does.
            CPAssistantFormPanel* panel = assistant.GetCurrentPanel();
            std::vector<QLineEdit*> fields;
            for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
                if (auto* field = dynamic_cast<CPFormViewTextField*>(panel->GetItemAt(i)))
                    fields.push_back(qobject_cast<QLineEdit*>(field->GetNSTextField()->GetWidget()));
            ASSERT_EQ(fields.size(), 2u);
            const std::string typed[] = {firm, accountant};
            for (std::size_t n = 0; n < fields.size(); ++n) {
                ASSERT_NE(fields[n], nullptr);
                fields[n]->selectAll();
                QTest::keyClicks(fields[n], QString::fromStdString(typed[n]));
                held.push_back(fields[n]->text().toStdString());
            }
        }
        assistant.GetNextButton()->Clicked();
    }
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(QString::fromStdString(held[0]).size(), 31) << held[0];
    EXPECT_EQ(held[0], QString::fromStdString(firm).left(31).toStdString());
    EXPECT_EQ(QString::fromStdString(held[1]).size(), 63) << held[1];
    QLRDossierComptableInfos stored;
    group.GetDossierComptableInfos(stored);
    EXPECT_EQ(Utf8(stored.cabinet), held[0]);
    EXPECT_EQ(Utf8(stored.comptable), held[1]);

    ASSERT_GT(Pages(*display), 0);
    testing_print::ScriptedPrintPanels panels;
    const std::string pdf = (temp.Path() / "dossier.pdf").string();
    panels.ExpectPrint(pdf);
    EXPECT_TRUE(Window().ObeyCommand(9));
    std::string all;
    for (const std::string& page : testing_print::PdfPageTexts(pdf))
        all += page;
    for (std::string text : held) {
        std::erase(text, ' ');
        EXPECT_NE(all.find(text), std::string::npos) << text << " in " << all;
    }
}

}  // namespace
