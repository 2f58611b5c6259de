// The group's chart of accounts and fixed assets in the main window, on a copy of the sample
// joinery: the chart under the closing family's strip from either id, its automatic numbering of
// the clients through the toolbar's button, the fixed assets' menu, and the pictures.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/group/displays/QLRMainWindowGroupeComptaDisplays.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "model/records/GroupListRecords.h"

namespace {

using namespace testing_group_settings;

class ComptaDisplaysTest : public GroupSettingsFixture {
protected:
    // The clients' account numbers in the set's order.
    static std::vector<std::string> ClientNumbers(QLRUserPreferences& group, std::vector<std::int16_t>* ids = nullptr) {
        // Walks the whole set by position, from 1, and keeps the clients alone.
        CPResourceSet& set = *group.GetTiersSet();
        std::vector<std::string> numbers;
        for (std::int32_t n = 1; n <= set.CountResources(); ++n) {
            const std::int16_t id = set.GetIDAt(n, true);
            UserTiers record;
            // Type 1 marks the clients; a record that cannot be read is passed over too.
            if (!set.SafeGet(id, &record, sizeof record) || record.type != 1)
                continue;
            // The number is a Pascal string: its length in byte 0, its characters from byte 1.
            numbers.emplace_back(reinterpret_cast<const char*>(record.noCompte + 1), record.noCompte[0]);
            // Filled in step with the numbers, so the same index gives a client's id and its
            // number.
            if (ids != nullptr)
                ids->push_back(id);
        }
        return numbers;
    }
    // Reads the whole record, changes the number alone and writes it back, so the client's other
    // fields are kept. An empty string sets the length to 0, which means no number.
    static void SetClientNumber(QLRUserPreferences& group, std::int16_t id, const std::string& number) {
        CPResourceSet& set = *group.GetTiersSet();
        UserTiers record;
        ASSERT_TRUE(set.SafeGet(id, &record, sizeof record));
        record.noCompte[0] = static_cast<unsigned char>(number.size());
        std::copy(number.begin(), number.end(), record.noCompte + 1);
        set.Set(id, &record, sizeof record);
    }
};

TEST_F(ComptaDisplaysTest, TheChartFromEitherIdUnderTheClosingStrip) {
    OpenJoinery();
    // Both ids must lead to the same strip, that of the family 3130.
    for (const std::int16_t id : {3130, 3131}) {
        SCOPED_TRACE(id);
        auto& chart = Show<QLRMainWindowGroupePlanComptableDisplay>(id);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3130);
        EXPECT_GT(chart.CountItems(), 0);
        EXPECT_EQ(chart.GetToolbar()->GetHeight(), 34);
        EXPECT_TRUE(InBar("Plan comptable"));
        EXPECT_TRUE(Has(MenuItems(2), "Renommer…"));
        EXPECT_TRUE(Has(MenuItems(5900), "Import du plan comptable…"));
        Leave();
        // The menu belongs to the display and has to go with it.
        EXPECT_FALSE(InBar("Plan comptable"));
    }
    // The loop ended by leaving the chart, so it is shown once more for the picture.
    Show<QLRMainWindowGroupePlanComptableDisplay>(3130);
    Grab("group-chart-of-accounts");
}

TEST_F(ComptaDisplaysTest, AutomaticNumberingFollowsTheLengthAndTheHighestSequence) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // the first clients' numbers, the others without one
        std::string given;                // to the first client without a number
    };
    // In the first case 411999999 does not count as the highest: 12 is followed by 13, written on
    // nine characters as 411000013. With no number to follow, the first is 411001.
    const Case cases[] = {
        {"nine characters, highest 12", {"411000012", "411000007", "411999999"}, "411000013"},
        {"none numbered", {}, "411001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLRUserPreferences& group = OpenJoinery();
        std::vector<std::int16_t> ids;
        ClientNumbers(group, &ids);
        // Strictly more clients than given numbers, so that at least one is left to be numbered.
        ASSERT_GT(ids.size(), c.before.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            SetClientNumber(group, ids[i], i < c.before.size() ? c.before[i] : "");
        auto& chart = Show<QLRMainWindowGroupePlanComptableDisplay>(3131);
        CPButton* button = nullptr;
        CPPane* pane = nullptr;
        // GetPaneAt returns false past the last pane, which ends the search when the button is
        // missing.
        for (std::uint32_t i = 1; button == nullptr && chart.GetToolbar()->GetPaneAt(i, pane); ++i)
            if (auto* found = dynamic_cast<CPButton*>(pane); found != nullptr && found->GetCommand() == 4008)
                button = found;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWidth(), 200);
        button->Clicked();
        // Clients are indexed from 0, so with three numbers given, index 3 is the first client
        // that had none.
        EXPECT_EQ(ClientNumbers(group)[c.before.size()], c.given);
        app->CloseGroup();
        // The copy is deleted once closed, so that the next case opens the joinery afresh.
        std::filesystem::remove_all(temp.Path() / "Menuiserie Durand");
    }
}

TEST_F(ComptaDisplaysTest, TheFixedAssetsOfferTheirMenuAfterTheGroups) {
    OpenJoinery();
    auto& immos = Show<QLRMainWindowGroupeImmobilisationsDisplay>(3139);
    const Strings bar = Bar();
    const auto groupe = std::find(bar.begin(), bar.end(), "Groupe");
    // Both checks come before the next entry is read: "Groupe" must be there, and must not be the
    // last.
    ASSERT_NE(groupe, bar.end());
    ASSERT_NE(groupe + 1, bar.end());
    EXPECT_EQ(*(groupe + 1), "Immobilisations");
    // The whole list is compared, so a further item in this menu would fail too.
    EXPECT_EQ(MenuItems(6400), Strings{"Nouvelle immobilisation…"});
    EXPECT_TRUE(Has(MenuItems(2), "Éditer…"));
    EXPECT_NE(immos.GetDevisesPopUp(), nullptr);
    Grab("group-fixed-assets");
}

}  // namespace
