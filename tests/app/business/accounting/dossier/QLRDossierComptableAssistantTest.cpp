// The assistant before the accounting file: four steps from the group's stored settings (the
// previous year when none was chosen), "Suite" only with both dates of the fiscal year, the firm
// and the accountant cut to what the record holds, the options read back on "Fin", and the owner
// reached once however it ends.

#include "app/business/accounting/dossier/QLRDossierComptableAssistant.h"

#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/dialogs/CPFormViewFields.h"
#include "framework/foundation/text/DateText.h"
#include "framework/views/CPWindow.h"
#include "tests/app/business/reports/ReportsTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_reports;

namespace {

class DossierOwner : public CPDialogOwner_T<QLRDossierComptableInfos> {
public:
    void DialogReturned(std::int32_t, const QLRDossierComptableInfos& value, bool success) override {
        values.push_back(value);
        successes.push_back(success);
    }
    std::vector<QLRDossierComptableInfos> values;
    std::vector<bool> successes;
};

template <typename T>
std::vector<T*> Items(CPAssistantForm& assistant) {
    std::vector<T*> items;
    CPAssistantFormPanel* panel = assistant.GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (auto* item = dynamic_cast<T*>(panel->GetItemAt(i)))
            items.push_back(item);
    return items;
}

// A picture of the step, every text whole.
void Grab(CPAssistantForm& assistant) {
    EXPECT_FALSE(testing_views::GrabToPng(assistant.GetWindow()->GetNSWindow()->GetWidget(),
                                          "accounting-file-assistant-" + std::to_string(assistant.GetCurrentStep()))
                     .empty());
}

void Type(CPFormViewTextField* field, const std::string& text) {
    field->SetText(P(text), 255, false);
    field->TextChanged(P(text));
}

std::string Text(const unsigned char* pstring) {
    return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

class DossierComptableAssistantTest : public ReportsTest {};

TEST_F(DossierComptableAssistantTest, FourStepsFromTheStoredSettingsToTheOwner) {
    DossierOwner owner;
    QLRDossierComptableAssistantForm* assistant = MakeDossierComptableAssistantForm(group, &owner, 1, group);
    // Nothing stored: the previous year.
    EXPECT_EQ(assistant->Settings().debutExercice, MakeCPDate(1, 1, 2023));
    EXPECT_EQ(assistant->Settings().finExercice, MakeCPDate(31, 12, 2023));
    EXPECT_EQ(assistant->GetCurrentStep(), 1);
    Grab(*assistant);
    assistant->GetNextButton()->Clicked();

    // The fiscal year: "Suite" waits for both dates.
    ASSERT_EQ(assistant->GetCurrentStep(), 2);
    std::vector<CPFormViewDateField*> dates = Items<CPFormViewDateField>(*assistant);
    ASSERT_EQ(dates.size(), 2u);
    Type(dates[1], "");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    Type(dates[0], "01/07/23");
    Type(dates[1], "30/06/24");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    Grab(*assistant);
    assistant->GetNextButton()->Clicked();

    // The firm cut to 31 characters, the accountant kept whole.
    ASSERT_EQ(assistant->GetCurrentStep(), 3);
    std::vector<CPFormViewTextField*> fields = Items<CPFormViewTextField>(*assistant);
    ASSERT_EQ(fields.size(), 2u);
    Type(fields[0], std::string(40, 'C'));
    Type(fields[1], "Mme Lune");
    Grab(*assistant);
    assistant->GetNextButton()->Clicked();

    // The options: the VAT sheets left out, the employees' form in; "Fin" ends with success.
    ASSERT_EQ(assistant->GetCurrentStep(), 4);
    std::vector<CPFormViewCheckBox*> boxes = Items<CPFormViewCheckBox>(*assistant);
    ASSERT_EQ(boxes.size(), 4u);
    const int shown[] = {1, 1, 1, 0};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->GetValue(), shown[i]) << i;
    boxes[2]->SetValue(0);
    boxes[3]->SetValue(1);
    Grab(*assistant);
    assistant->GetNextButton()->Clicked();

    ASSERT_EQ(owner.successes, std::vector<bool>{true});
    const QLRDossierComptableInfos& back = owner.values.front();
    EXPECT_EQ(back.debutExercice, MakeCPDate(1, 7, 2023));
    EXPECT_EQ(back.finExercice, MakeCPDate(30, 6, 2024));
    EXPECT_EQ(Text(back.cabinet), std::string(31, 'C'));
    EXPECT_EQ(Text(back.comptable), "Mme Lune");
    EXPECT_EQ(back.optionLetter, 1);
    EXPECT_EQ(back.optionListePieces, 1);
    EXPECT_EQ(back.optionModificationsTVA, 0);
    EXPECT_EQ(back.optionEmployes, 1);
}

TEST_F(DossierComptableAssistantTest, StoredSettingsComeBackAndEveryEndingReachesTheOwnerOnce) {
    QLRDossierComptableInfos stored;
    stored.debutExercice = MakeCPDate(1, 4, 2022);
    stored.finExercice = MakeCPDate(31, 3, 2023);
    stored.optionLetter = 0;
    group->SetDossierComptableInfos(stored);
    const struct {
        const char* how;
        int backs;  // "Retour" pressed on step 2 this many times
        bool quit;
    } cases[] = {{"back from the first step", 2, false}, {"quit", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        DossierOwner owner;
        QLRDossierComptableAssistantForm* assistant = MakeDossierComptableAssistantForm(group, &owner, 1, group);
        EXPECT_EQ(assistant->Settings().finExercice, stored.finExercice);
        EXPECT_EQ(assistant->Settings().optionLetter, 0);
        assistant->GetNextButton()->Clicked();
        for (int i = 0; i < c.backs && !owner.successes.size(); ++i)
            assistant->GetBackButton()->Clicked();
        if (c.quit)
            assistant->GetQuitButton()->Clicked();
        EXPECT_EQ(owner.successes, std::vector<bool>{false});
        EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    }
}

}  // namespace
