// The chart of accounts imported into a group's categories, third parties and VAT rates, and
// exported from them; the assistants' format buttons.

#include "app/exchange/accounting/QLRPlanComptableAssistants.h"

#include "app/exchange/accounting/PlanComptableFormats.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/views/CPWindow.h"
#include "model/records/CompanyRecords.h"
#include "platform/time/Timer.h"
#include "model/records/GroupListRecords.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <fstream>
#include <sstream>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace plan_comptable_assistants_test {

namespace {

using testing_account::Text;
using testing_group_comptes::IdOf;
using testing_pstring::P;

struct ChartLine {
    std::string number, title;
};

// A chart file of the format, as the writers make it.
std::string ChartFile(std::uint8_t format, const std::vector<ChartLine>& lines) {
    // The same format code must be used for writing here and for reading later. No column list is
    // passed, so this suits the formats with a fixed layout.
    QLRExportComptableInfos settings;
    settings.formatPlan = format;
    CPHandleStream stream(true, true);
    WritePlanComptableHeader(settings, stream, nullptr);
    for (const ChartLine& line : lines)
        WritePlanComptableCompte(CPComptaCompte(P(line.number), P(line.title)), settings, stream, nullptr);
    EndPlanComptableExport(settings, stream, nullptr);
    return testing_stream::Content(stream);
}

// Copies the raw bytes of a stored record into a T, so T must be the very type that the set holds;
// nothing here checks the id or the stored size.
template <typename T>
T Record(CPResourceSet* set, std::int16_t id) {
    T record;
    set->Get(id, &record, sizeof record);
    return record;
}

// Searches the panel now shown, counting items from 1. It gives null when there is no panel, the
// id is missing or the item is not a T, so a result used without a check relies on the id being
// right.
template <typename T>
T* Item(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

// Succeeds as soon as an image file is produced; its look is left to the reader.
void Grab(CPAssistantForm* assistant, const std::string& name) {
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
}

class PlanComptableTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // The widgets of the assistants need a running Qt application first.
    PlanComptableTest() { platform::EnsureApplication(); }

    // Writes the lines as a chart file and imports it into the group in one go. With update set,
    // accounts whose number is already known are renamed; with createTva set, VAT accounts may
    // become rates.
    void Import(const std::vector<ChartLine>& lines, bool update, bool createTva) {
        QLRImportComptableInfos settings;
        settings.formatPlan = qlr_chart_format::kCielMac;
        settings.importExistingComptes = update ? 1 : 0;
        settings.createTva = createTva ? 1 : 0;
        CPHandleStream file = testing_stream::Over(ChartFile(qlr_chart_format::kCielMac, lines));
        ImportPlanComptable(*group, settings, file);
    }

    // The group is made here, before the test body, and anew for each test. The pointer does not
    // own it.
    void SetUp() override { group = &NewGroup(); }

    QLRUserPreferences* group = nullptr;
};

TEST_F(PlanComptableTest, EntriesGoToTheRecordsOfTheirKind) {
    // The counts are taken before the import, so the checks hold whatever records a new group
    // already contains.
    CPResourceSet* categories = group->GetCategoriesSet();
    CPResourceSet* tiers = group->GetTiersSet();
    CPResourceSet* taux = group->GetTauxTVASet();
    const std::int32_t categoryCount = categories->CountResources();
    const std::int32_t tiersCount = tiers->CountResources();
    const std::int32_t tauxCount = taux->CountResources();

    // The leading digits decide where an entry goes: 606100 becomes an expense category, 411CLA a
    // third party and 445710 a VAT rate if the box is ticked. The entries 101300, 301000 and
    // 512000 have no place in these lists. "1" and "7" are too short to be accounts, although 7
    // alone might look like a category class.
    Import({{"606100", "Fournitures/bureau"}, {"411CLA", "Client A"}, {"445710", "TVA collect\x8E" "e"},
            {"1", "Un"}, {"101300", "Capital"}, {"301000", "Stocks"}, {"512000", "Banque"}, {"7", "Sept"}},
           false, false);
    // IdOf gives 0 for a name it does not find, so a non-zero id proves that the record exists
    // under the changed name.
    const std::int16_t fournitures = IdOf(categories, "Fournitures-bureau");
    ASSERT_NE(fournitures, 0) << "a slash becomes a hyphen";
    EXPECT_EQ(Record<Categorie>(categories, fournitures).type, Categorie::kExpense);
    EXPECT_EQ(Text(Record<Categorie>(categories, fournitures).noCompte), "606100");
    const std::int16_t client = IdOf(tiers, "Client A");
    ASSERT_NE(client, 0);
    EXPECT_EQ(Record<UserTiers>(tiers, client).type, 1);
    EXPECT_EQ(categories->CountResources(), categoryCount + 1) << "1, 3, 5 and one character ignored";
    EXPECT_EQ(tiers->CountResources(), tiersCount + 1);
    EXPECT_EQ(taux->CountResources(), tauxCount) << "no VAT rate without the box";

    // Again without the update box: nothing changes.
    Categorie edited = Record<Categorie>(categories, fournitures);
    // A value that the chart file does not carry. It serves as a marker: if the later update
    // rebuilt the record instead of renaming it, the 250 would be lost.
    edited.objectif = 250;
    categories->Set(fournitures, &edited, sizeof edited);
    // The numbers match existing records, so nothing is added, and without the update box the new
    // names are dropped.
    Import({{"606100", "Papeterie"}, {"411CLA", "Client B"}}, false, false);
    EXPECT_EQ(IdOf(tiers, "Client B"), 0);
    EXPECT_EQ(IdOf(categories, "Papeterie"), 0);

    // With it: the names follow the file, the ids and the other fields stay.
    Import({{"606100", "Papeterie"}, {"411CLA", "Client B"}}, true, false);
    // The same id under the new name shows that the record was renamed in place, which matters to
    // operations that refer to it by id.
    EXPECT_EQ(IdOf(categories, "Papeterie"), fournitures);
    EXPECT_EQ(Record<Categorie>(categories, fournitures).objectif, 250);
    EXPECT_EQ(IdOf(tiers, "Client B"), client);
    EXPECT_EQ(tiers->CountResources(), tiersCount + 1);

    // The VAT box creates the rate, then updates its name only.
    Import({{"445710", "TVA collect\x8E" "e"}}, true, true);
    const std::int16_t rate = IdOf(taux, "TVA collect\x8E" "e");
    ASSERT_NE(rate, 0);
    TauxTVA kept = Record<TauxTVA>(taux, rate);
    // The percentage is set by hand because a chart line has just a number and a title. The next
    // import renames the rate and must leave the 20 alone.
    kept.taux = 20;
    taux->Set(rate, &kept, sizeof kept);
    Import({{"445710", "TVA 20"}}, true, true);
    EXPECT_EQ(IdOf(taux, "TVA 20"), rate);
    EXPECT_EQ(Record<TauxTVA>(taux, rate).taux, 20);
}

TEST_F(PlanComptableTest, ARefusedFileIsSaidAndImportsNothing) {
    const std::int32_t count = group->GetCategoriesSet()->CountResources();
    QLRImportComptableInfos settings;
    settings.formatPlan = qlr_chart_format::kEBP;
    // The text has no comma, so it is a single field, which this format's probe refuses.
    CPHandleStream file = testing_stream::Over("pas un plan comptable");
    // The alert is compared in UTF-8, where the accent takes two bytes, unlike the chart texts
    // above with their single Mac Roman byte.
    prompts.ExpectAlert("Erreur de format ou de contenu rencontr\xC3\xA9" "e lors de l'importation !");
    ImportPlanComptable(*group, settings, file);
    EXPECT_EQ(group->GetCategoriesSet()->CountResources(), count);
}

TEST_F(PlanComptableTest, TheExportLeavesClosedAccountsOut) {
    // Only the first account is put into module 12, and opening that module opens it. The second
    // stays closed, and the export must not open it to fetch its number.
    group->SetCompteInModule(1, 12, true);
    group->SetCompteInModule(2, 12, false);
    group->OpenModuleComptes(12, false);
    QLRCompte* courant = nullptr;
    ASSERT_TRUE(group->FindOpenCompte(1, courant, false));
    QLRExportComptableInfos own;
    // The bank number comes from the account's own export settings, while the customer number set
    // below comes from the third party's record.
    preference_testing::SetText(own.compteBanque.noCompte, "512100");
    courant->SetExportComptableInfos(own);
    UserTiers client;
    preference_testing::SetText(client.noCompte, "411DUR");
    testing_group_comptes::AddNamed(group->GetTiersSet(), "Durand", client);

    QLRExportComptableInfos settings;
    settings.formatPlan = qlr_chart_format::kCielMac;
    const std::string path = temp / "plan.txt";
    prompts.ExpectSaveFile(path);
    FinishPlanComptableExport(*group, settings);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string written = bytes.str();
    EXPECT_NE(written.find("411DUR"), std::string::npos) << written;
    EXPECT_NE(written.find("512100"), std::string::npos);
    EXPECT_NE(written.find("Courant"), std::string::npos);
    EXPECT_EQ(written.find("Livret"), std::string::npos) << "a closed account is left out";
    // Compares positions in the file. It has a meaning only because both numbers were found by the
    // checks above.
    EXPECT_LT(written.find("411DUR"), written.find("512100")) << "third parties before the accounts";
    EXPECT_EQ(prompts.Shown().back().text, "Plan comptable");
}

TEST_F(PlanComptableTest, TheButtonsShowTheStoredCode) {
    QLRImportComptableInfos stored;
    // Code 0 matches no format, so the assistant falls back to its first button.
    stored.formatPlan = 0;
    auto* import = new QLRComptaImportPlanComptableAssistantForm(nullptr, group, stored);
    import->Run(true);
    EXPECT_EQ(Item<CPControl>(import, 50)->GetValue(), 1) << "Ciel Mac below 2";
    Grab(import, "plan-comptable-import");
    // Cancelling the file keeps the assistant on its step.
    prompts.ExpectOpenFile(std::nullopt);
    import->GetNextButton()->Clicked();
    // A window still modal shows that the cancelled file choice did not end the assistant; it has
    // to be quit explicitly.
    EXPECT_NE(CPWindow::GetCurrentModalWindow(), nullptr);
    import->GetQuitButton()->Clicked();

    QLRExportComptableInfos exported;
    // An export code that none of the five buttons stands for. The form must show no choice and
    // must not silently replace the code with a default.
    exported.formatPlan = 2;
    auto* form = new QLRComptaExportPlanComptableAssistantForm(nullptr, group, exported);
    form->Run(true);
    for (std::int32_t id = 50; id <= 54; ++id)
        EXPECT_EQ(Item<CPControl>(form, id)->GetValue(), 0) << "code 2 has no button";
    Grab(form, "plan-comptable-export");
    EXPECT_EQ(form->Settings().formatPlan, 2);
    // The save is cancelled, yet the settings are stored in the group, as reading them back shows.
    prompts.ExpectSaveFile(std::nullopt);
    form->GetNextButton()->Clicked();
    QLRExportComptableInfos read;
    group->GetExportComptableInfos(read);
    EXPECT_EQ(read.formatPlan, 2) << "kept when no button is chosen";
}

}  // namespace

}  // namespace plan_comptable_assistants_test
