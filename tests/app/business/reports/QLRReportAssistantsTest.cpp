// The assistants before the four reports: they start from the group's stored settings, need both
// dates for "Suite", hand back the professional accounts and the chosen date, and reach their
// owner once however they end.

#include "app/business/reports/QLRReportAssistants.h"

#include "app/business/reports/QLRTotalsReports.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPWindow.h"
#include "tests/app/business/reports/ReportsTesting.h"
#include "tests/testing/AssistantTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace testing_reports;

namespace {

// Stores the settings in the group on success, as the report's display does.
template <typename Infos>
class ReportOwner : public CPDialogOwner_T<Infos> {
public:
    // The setter comes in as a pointer to member, so one template serves all four settings types.
    // The group is kept as a plain pointer and has to outlive the owner.
    ReportOwner(QLRUserPreferences* group, void (QLRUserPreferences::*store)(const Infos&))
        : mGroup(group), mStore(store) {}
    // Every return is recorded, failed ones included, but a failed one leaves the group's settings
    // as they were.
    void DialogReturned(std::int32_t context, const Infos& value, bool success) override {
        contexts.push_back(context);
        values.push_back(value);
        successes.push_back(success);
        if (success)
            (mGroup->*mStore)(value);
    }
    // The three lists grow together: index i in each of them describes the same return, and their
    // size is the number of returns so far.
    std::vector<std::int32_t> contexts;
    std::vector<Infos> values;
    std::vector<bool> successes;

private:
    QLRUserPreferences* mGroup;
    void (QLRUserPreferences::*mStore)(const Infos&);
};

// Walks the current panel from item 1 and keeps the items whose dynamic_cast to T succeeds, in
// panel order, so index 0 is the first field of that kind. With no current panel the list is
// empty.
template <typename T>
std::vector<T*> PanelItems(CPAssistantForm* assistant) {
    std::vector<T*> items;
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (auto* item = dynamic_cast<T*>(panel->GetItemAt(i)))
            items.push_back(item);
    return items;
}

// Sets the text, then calls TextChanged by hand with the same text, so the form can react before
// the test looks at its buttons. A failed ASSERT_NE leaves this helper and not the calling test.
void TypeDate(CPFormViewDateField* field, const std::string& text) {
    ASSERT_NE(field, nullptr);
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

class ReportAssistantsTest : public ReportsTest {};

TEST_F(ReportAssistantsTest, TheCategoriesAssistantStartsFromTheStoredSettingsAndHandsThemBack) {
    QLRCategoriesReportInfos stored;
    stored.debut = Day(1, 1);
    stored.fin = Day(31, 3);
    // Stored as 2 so that the 1 expected at the end can't come from the settings themselves.
    stored.whichComptes = 2;
    stored.datePointage = 0;
    // This has to come before the assistant is made: its fields are read straight after, with
    // nothing typed yet.
    group->SetCategoriesReportInfos(stored);
    ReportOwner<QLRCategoriesReportInfos> owner(group, &QLRUserPreferences::SetCategoriesReportInfos);

    QLRCategoriesReportAssistantForm* assistant = MakeCategoriesReportAssistantForm(group, &owner, 1, group);
    EXPECT_FALSE(testing_views::GrabToPng(assistant->GetWindow()->GetNSWindow()->GetWidget(),
                                          "report-assistant-categories")
                     .empty());
    auto dates = PanelItems<CPFormViewDateField>(assistant);
    auto radios = PanelItems<CPFormViewRadioButton>(assistant);
    ASSERT_EQ(dates.size(), 2u);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(dates[1]->GetDate(), Day(31, 3));
    EXPECT_EQ(radios[0]->GetValue(), 1) << "by operation date";
    // An empty end date must disable the forward button, and a full one must enable it again; the
    // start date stays filled throughout.
    TypeDate(dates[1], "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    TypeDate(dates[1], "30/06/24");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    // The value is set first and the click sent after it, as for the dates. The second button
    // stands for datePointage 1, the first for 0.
    radios[1]->SetValue(1);
    radios[1]->Clicked();
    assistant->GetNextButton()->Clicked();
    // Comparing with a one-element list checks success and a single return at once. It is an
    // ASSERT because values[0] is read below.
    ASSERT_EQ(owner.successes, std::vector<bool>{true});
    EXPECT_EQ(owner.contexts, std::vector<std::int32_t>{1});
    EXPECT_EQ(owner.values[0].fin, Day(30, 6));
    EXPECT_EQ(owner.values[0].whichComptes, 1) << "whatever was stored";
    EXPECT_EQ(owner.values[0].datePointage, 1);

    // The second time shows what the first run stored; "Quitter" hands back without success.
    QLRCategoriesReportAssistantForm* again = MakeCategoriesReportAssistantForm(group, &owner, 1, group);
    // Both lists are filled again from the second assistant; the pointers they held belonged to
    // the first one's panel.
    dates = PanelItems<CPFormViewDateField>(again);
    radios = PanelItems<CPFormViewRadioButton>(again);
    EXPECT_EQ(dates[1]->GetDate(), Day(30, 6));
    EXPECT_EQ(radios[1]->GetValue(), 1);
    again->GetQuitButton()->Clicked();
    EXPECT_EQ(owner.successes, (std::vector<bool>{true, false}));
}

// The flag runs the other way from datePointage: here the first button means sortByDateTva 1 and
// the second means 0.
TEST_F(ReportAssistantsTest, TheVatAssistantSortsByTheFirstChoiceAndTheFeesOneHasNone) {
    ReportOwner<QLRTVAReportInfos> tvaOwner(group, &QLRUserPreferences::SetTVAReportInfos);
    QLRTVAReportAssistantForm* tva = MakeTVAReportAssistantForm(group, &tvaOwner, 1, group);
    auto radios = PanelItems<CPFormViewRadioButton>(tva);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(radios[0]->GetValue(), 1) << "by VAT date, the default";
    radios[1]->SetValue(1);
    radios[1]->Clicked();
    // No date was typed, so success here also shows that the form opens with dates it accepts.
    tva->GetNextButton()->Clicked();
    ASSERT_EQ(tvaOwner.successes, std::vector<bool>{true});
    EXPECT_EQ(tvaOwner.values[0].sortByDateTva, 0);
    EXPECT_EQ(tvaOwner.values[0].whichComptes, 1);

    ReportOwner<QLRHonorairesReportInfos> feesOwner(group, &QLRUserPreferences::SetHonorairesReportInfos);
    QLRHonorairesReportAssistantForm* fees = MakeHonorairesReportAssistantForm(group, &feesOwner, 1, group);
    EXPECT_FALSE(
        testing_views::GrabToPng(fees->GetWindow()->GetNSWindow()->GetWidget(), "report-assistant-honoraires").empty());
    EXPECT_TRUE(PanelItems<CPFormViewRadioButton>(fees).empty());
    EXPECT_EQ(PanelItems<CPFormViewDateField>(fees).size(), 2u);
    // With a single panel to show, going back has nowhere to go and ends the run, which reaches
    // the owner as a failure.
    fees->GetBackButton()->Clicked();
    EXPECT_EQ(feesOwner.successes, std::vector<bool>{false}) << "going back ends without success";

    ReportOwner<QLRTiersReportInfos> tiersOwner(group, &QLRUserPreferences::SetTiersReportInfos);
    QLRTiersReportAssistantForm* tiers = MakeTiersReportAssistantForm(group, &tiersOwner, 1, group);
    EXPECT_EQ(PanelItems<CPFormViewRadioButton>(tiers).size(), 2u);
    // Goes forward with nothing touched, so the value handed back is the default, datePointage 0.
    tiers->GetNextButton()->Clicked();
    ASSERT_EQ(tiersOwner.successes, std::vector<bool>{true});
    EXPECT_EQ(tiersOwner.values[0].datePointage, 0);
}

TEST_F(ReportAssistantsTest, TheForwardButtonReadsTheWordItsPanelAsksFor) {
    ReportOwner<QLRCategoriesReportInfos> categories(group, &QLRUserPreferences::SetCategoriesReportInfos);
    ReportOwner<QLRTiersReportInfos> tiers(group, &QLRUserPreferences::SetTiersReportInfos);
    ReportOwner<QLRTVAReportInfos> tva(group, &QLRUserPreferences::SetTVAReportInfos);
    ReportOwner<QLRHonorairesReportInfos> fees(group, &QLRUserPreferences::SetHonorairesReportInfos);
    // The four forms differ in type but are handled through their common base, which is all the
    // loop needs.
    CPAssistantForm* assistants[] = {MakeCategoriesReportAssistantForm(group, &categories, 1, group),
                                     MakeTiersReportAssistantForm(group, &tiers, 1, group),
                                     MakeTVAReportAssistantForm(group, &tva, 1, group),
                                     MakeHonorairesReportAssistantForm(group, &fees, 1, group)};
    for (CPAssistantForm* assistant : assistants) {
        EXPECT_EQ(testing_assistants::AskedWord(*assistant), "Suite");
        EXPECT_EQ(testing_assistants::ForwardTitle(*assistant), "Suite");
        // Ends each assistant while its owner, a local of this test, still exists to receive the
        // return.
        assistant->GetQuitButton()->Clicked();
    }
}

// The report's display: it stores the settings of a successful run and gives them to its report.
TEST_F(ReportAssistantsTest, ASecondRunGivesTheReportTheTotalsOfAFirstPreview) {
    // The same rent of -500.004 goes into two accounts. Rounded line by line the total is -500.00
    // - 500.00 = -1000.00; rounded once at the end, -1000.008 would give -1000.01.
    const std::uint16_t loyer = AddCategorie("Loyer", Categorie::kExpense, "613200");
    Operation rent = Op("Loyer", -500.004, 0, Day(5, 2));
    rent.categorie = loyer;
    Add(pro, rent);
    Add(courant, rent);
    // Made without settings and kept through both runs, so totals left over from an earlier
    // drawing would show up in a later one.
    QLRCategoriesReport shown(group, nullptr);
    const Rect page{0, 0, 842, 595};
    EXPECT_TRUE(DrawAll(shown, page).empty()) << "last year, nothing";
    ReportOwner<QLRCategoriesReportInfos> owner(group, &QLRUserPreferences::SetCategoriesReportInfos);
    std::vector<double> totals;
    for (int run = 0; run < 2; ++run) {
        QLRCategoriesReportAssistantForm* assistant = MakeCategoriesReportAssistantForm(group, &owner, 1, group);
        auto dates = PanelItems<CPFormViewDateField>(assistant);
        TypeDate(dates[0], "01/01/24");
        TypeDate(dates[1], "31/12/24");
        assistant->GetNextButton()->Clicked();
        // The last value returned belongs to the run just ended. The totals are read after
        // DrawAll, since drawing is what computes them.
        shown.SetInfos(owner.values.back());
        DrawAll(shown, page);
        totals.push_back(shown.GetGrandTotals().ttc);
    }
    QLRCategoriesReportInfos stored;
    group->GetCategoriesReportInfos(stored);
    // A new report built from what the owner stored in the group must agree with the one that was
    // reused.
    QLRCategoriesReport fresh(group, stored, nullptr);
    DrawAll(fresh, page);
    EXPECT_EQ(totals, (std::vector<double>{-1000.0, -1000.0})) << "each line rounded as it is added";
    EXPECT_DOUBLE_EQ(fresh.GetGrandTotals().ttc, totals[0]);
}

}  // namespace
