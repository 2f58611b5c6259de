// The assistants of the artist-author editions: where they start, when "Suite" is possible and
// what they hand back.

#include "app/business/artist/QLREditionAssistants.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPWindow.h"
#include "tests/app/business/artist/EditionsTesting.h"
#include "tests/testing/AssistantTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using testing_editions::Day;

// Stores the settings on success, as the editions' displays do.
class EditionOwner : public CPDialogOwner_T<QLRLivreComptesInfos> {
public:
    explicit EditionOwner(QLRUserPreferences* group) : mGroup(group) {}
    // Every return is recorded, successful or not, so the three lists stay parallel: entry 0 of
    // each belongs to the same dialog. Only a success reaches the group's settings.
    void DialogReturned(std::int32_t request, const QLRLivreComptesInfos& value, bool success) override {
        requests.push_back(request);
        values.push_back(value);
        successes.push_back(success);
        if (success)
            mGroup->SetLivreComptesInfos(value);
    }
    std::vector<std::int32_t> requests;
    std::vector<QLRLivreComptesInfos> values;
    std::vector<bool> successes;

private:
    QLRUserPreferences* mGroup;
};

// Walks the current panel from 1 and keeps the items of type T in panel order; tests rely on that
// order to address a date or a radio button by index. Without a panel the list is empty.
template <typename T>
std::vector<T*> Items(CPAssistantForm* assistant) {
    std::vector<T*> items;
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (auto* item = dynamic_cast<T*>(panel->GetItemAt(i)))
            items.push_back(item);
    return items;
}

std::vector<int> Radios(CPAssistantForm* assistant) {
    std::vector<int> values;
    for (CPFormViewRadioButton* radio : Items<CPFormViewRadioButton>(assistant))
        values.push_back(radio->GetValue());
    return values;
}

// Setting the text is followed by the change notice with the same text, so that the form reacts as
// it does to typing and updates its button.
void Type(CPFormViewDateField* field, const std::string& text) {
    field->SetText(testing_pstring::P(text), 255, false);
    field->TextChanged(testing_pstring::P(text));
}

class EditionAssistantsTest : public testing_editions::EditionsTest {
protected:
    void Store(std::uint8_t type, std::uint8_t which = 0) {
        // 1 April to 30 June differs from the whole year that Infos gives by default, so a test
        // can tell stored dates from default ones.
        QLRLivreComptesInfos infos = Infos(type, which, Day(1, 4), Day(30, 6));
        group->SetLivreComptesInfos(infos);
    }
    // The base constructor has already set `group` when this member is initialised.
    EditionOwner owner{group};
};

TEST_F(EditionAssistantsTest, EachAssistantOpensOnTheLastSortItKnows) {
    struct Case {
        std::uint8_t stored;
        std::vector<int> droits;
        std::vector<int> revenus;
    };
    // Each row gives the stored sort, then the expected radios of the rights and of the income
    // side. Stored 8 selects the second rights button, but the income side has no such sort and
    // falls back on its second button, "Activité".
    const Case cases[] = {
        // The income's month (2) is no rights sort: the rights open on "Mois".
        {2, {1, 0, 0}, {1, 0}},
        // The rights' payer (8) is no income sort: "Activité".
        {8, {0, 1, 0}, {0, 1}},
        {1, {0, 0, 1}, {0, 1}},
        {7, {1, 0, 0}, {0, 1}},
        {0, {1, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        Store(c.stored);
        auto* droits = RunEditionAssistant<662>(group, &owner, 3910, group);
        EXPECT_EQ(Radios(droits), c.droits);
        const auto dates = Items<CPFormViewDateField>(droits);
        ASSERT_EQ(dates.size(), 2u);
        EXPECT_EQ(dates[0]->GetDate(), Day(1, 4));
        EXPECT_EQ(dates[1]->GetDate(), Day(30, 6));
        // Each assistant is quit before the next opens, which adds one unsuccessful return: five
        // cases with two assistants make the ten checked below.
        droits->GetQuitButton()->Clicked();
        auto* charges = RunEditionAssistant<664>(group, &owner, 3912, group);
        EXPECT_EQ(Radios(charges), c.revenus);
        charges->GetQuitButton()->Clicked();
    }
    // Quitting hands back once each, without success, and stores nothing.
    EXPECT_EQ(owner.successes, std::vector<bool>(10, false));
    // The last case stored 0. Had a quit saved the sort shown on screen, another value could be
    // read here.
    QLRLivreComptesInfos stored;
    group->GetLivreComptesInfos(stored);
    EXPECT_EQ(stored.type, 0);
}

TEST_F(EditionAssistantsTest, TheForwardButtonReadsTheWordItsPanelAsksFor) {
    // All three are opened before the first one is checked, so they exist side by side, and each
    // is quit in the loop.
    CPAssistantForm* assistants[] = {RunEditionAssistant<662>(group, &owner, 3910, group),
                                     RunEditionAssistant<663>(group, &owner, 3911, group),
                                     RunEditionAssistant<664>(group, &owner, 3912, group)};
    for (CPAssistantForm* assistant : assistants) {
        EXPECT_EQ(testing_assistants::AskedWord(*assistant), "Suite");
        EXPECT_EQ(testing_assistants::ForwardTitle(*assistant), "Suite");
        assistant->GetQuitButton()->Clicked();
    }
}

TEST_F(EditionAssistantsTest, SuiteNeedsBothDatesAndHandsBackTheChoice) {
    // Type 7 opens the rights on "Mois", so choosing the payer below is a real change; the 2 is
    // there to be found again in the result.
    Store(7, 2);
    auto* assistant = RunEditionAssistant<662>(group, &owner, 3910, group);
    EXPECT_FALSE(testing_views::GrabToPng(assistant->GetWindow()->GetNSWindow()->GetWidget(),
                                          "edition-assistant-droits")
                     .empty());
    auto dates = Items<CPFormViewDateField>(assistant);
    auto radios = Items<CPFormViewRadioButton>(assistant);
    ASSERT_EQ(radios.size(), 3u);
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    // One field at a time is emptied while the other holds a date, which shows that either one
    // alone blocks the button. Both end on 31 December 2024.
    for (CPFormViewDateField* field : dates) {
        Type(field, "");
        EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
        Type(field, "31/12/24");
        EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    }
    // The loop left both fields on the same day, so the start is moved back to make the period a
    // full year.
    Type(dates[0], "01/01/24");
    // The values are set by hand, old button off and new one on, before the click is reported; the
    // second button is the payer, expected as type 8.
    radios[0]->SetValue(0);
    radios[1]->SetValue(1);
    radios[1]->Clicked();
    EXPECT_TRUE(owner.successes.empty());
    assistant->GetNextButton()->Clicked();
    ASSERT_EQ(owner.successes, std::vector<bool>{true});
    EXPECT_EQ(owner.requests, std::vector<std::int32_t>{3910});
    EXPECT_EQ(owner.values[0].debut, Day(1, 1));
    EXPECT_EQ(owner.values[0].fin, Day(31, 12));
    EXPECT_EQ(owner.values[0].type, 8);
    EXPECT_EQ(owner.values[0].whichComptes, 2) << "kept from the group's last settings";

    // The income assistant gives its own values: "Mois" is 2.
    auto* revenus = RunEditionAssistant<663>(group, &owner, 3911, group);
    radios = Items<CPFormViewRadioButton>(revenus);
    ASSERT_EQ(radios.size(), 2u);
    // Here too the old choice is cleared first. The first button is "Mois", but on the income side
    // it yields 2, where the rights use 7.
    radios[1]->SetValue(0);
    radios[0]->SetValue(1);
    revenus->GetNextButton()->Clicked();
    ASSERT_EQ(owner.values.size(), 2u);
    EXPECT_EQ(owner.values[1].type, 2);
}

}  // namespace
