// The synthesis page and its owner: the rows and columns drawn with their colours and styles, the
// summary and the next payment, the year tabs and the declaration link, when the synthesis is
// computed again; with pictures of both years.

#include "app/business/artist/QLRUserSynthese.h"
#include "app/business/artist/QLRUserSyntheseView.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "tests/app/business/artist/ArtistTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_artist;

// An owner that records the displays it asks the main window for.
class RecordingSynthese : public QLRUserSynthese {
public:
    using QLRUserSynthese::QLRUserSynthese;
    // Display ids in the order asked. Tests compare the whole list or its size, so a click that
    // asks for nothing must leave it unchanged.
    std::vector<std::int16_t> asked;

protected:
    void ShowMainWindowDisplay(std::int16_t displayId) override { asked.push_back(displayId); }
};

// One recorded ShowText call. The right edge is computed from the character count, because amounts
// are found by the right edge of their column. In face, bit 1 is bold and bit 2 italic.
struct DrawnText {
    std::string text;
    double x, y, right;
    std::uint16_t face;
    std::vector<double> color;
};

// Counts the bytes that do not continue a UTF-8 sequence, so an accented letter counts once:
// "Édition" is 8 bytes but 7 characters. Counting bytes would push the right edges of accented
// texts too far.
std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A colour without exactly three components never matches. The tolerance is just over half of
// 1/255, so a component rounded to eight bits still passes.
bool Near(const std::vector<double>& color, double r, double g, double b) {
    return color.size() == 3 && std::abs(color[0] - r) < 0.002 && std::abs(color[1] - g) < 0.002 &&
           std::abs(color[2] - b) < 0.002;
}
bool IsRed(const DrawnText& t) { return Near(t.color, 56683 / 65535.0, 2242 / 65535.0, 1698 / 65535.0); }
bool IsGreen(const DrawnText& t) { return Near(t.color, 0, 32768 / 65535.0, 4528 / 65535.0); }

class SyntheseViewTest : public ArtistTest {
protected:
    // The view is built on the owner, and only then can the owner be given the view.
    SyntheseViewTest() {
        owner = std::make_unique<RecordingSynthese>(*group);
        view = std::make_unique<QLRUserSyntheseView>(*owner, &host, 1, 0, 0, QLRUserSyntheseView::kWidth,
                                                     QLRUserSyntheseView::kHeight, 0);
        owner->SetView(view.get());
    }
    // The owner forgets the view and the view leaves its host while all three still exist. The
    // members are destroyed after this body, in reverse order: view, owner, host.
    ~SyntheseViewTest() override {
        owner->SetView(nullptr);
        view->RemoveFromParent();
    }

    // Draws the whole view into a recording context and returns its texts in drawing order, which
    // the tests rely on when they index rows.
    std::vector<DrawnText> Draw() {
        testing_views::RecordingContext context;
        // The rectangle takes top, left, bottom, right, hence the height before the width.
        const PaneRect area{0, 0, QLRUserSyntheseView::kHeight, QLRUserSyntheseView::kWidth};
        CPQuartzGraphicEnv env(&context, area, true);
        view->Draw(&env, area, area);
        std::vector<DrawnText> texts;
        // The recorded numbers hold x, then y, with the font size fourth; 12 stands in when no
        // size was recorded.
        for (const auto& call : context.Named("ShowText")) {
            const double size = call.numbers.size() > 3 ? call.numbers[3] : 12;
            texts.push_back({call.text, call.numbers[0], call.numbers[1],
                             call.numbers[0] + Characters(call.text) * testing_views::RecordingContext::CharacterWidth(size),
                             call.face, call.color});
        }
        return texts;
    }
    // Returns the first exact match, or null. The pointer refers into the vector passed in, so
    // that vector must be kept alive while the result is used.
    static const DrawnText* Find(const std::vector<DrawnText>& texts, const std::string& text) {
        for (const DrawnText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    // Picks a right-aligned column, within half a point. The results keep the drawing order, so in
    // the table index 0 is the first row and index 8 the total.
    static std::vector<DrawnText> AtRight(const std::vector<DrawnText>& texts, double right) {
        std::vector<DrawnText> found;
        for (const DrawnText& t : texts)
            if (std::abs(t.right - right) < 0.5)
                found.push_back(t);
        return found;
    }
    // Takes the horizontal position first, while PanePoint wants the vertical one first.
    void Click(std::int16_t h, std::int16_t v) { view->Click(nullptr, PanePoint{v, h}, 1, 1, 0); }

    // Declared before the view so that it is destroyed after it.
    testing_views::PaneHost host{QLRUserSyntheseView::kWidth, QLRUserSyntheseView::kHeight};
    std::unique_ptr<RecordingSynthese> owner;
    std::unique_ptr<QLRUserSyntheseView> view;
};

TEST_F(SyntheseViewTest, TwoActivitiesGiveNineRowsOfSixteenPointsAndTheMonthsTheirColumns) {
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.photographie = 1; });
    AddOp(1000.0, ecr, Day(10, 3), Day(12, 3));
    const std::vector<DrawnText> texts = Draw();
    const char* labels[] = {"Édition", "Photographie", "Cotis. sociales", "CSG", "CRDS", "Formation cont.",
                            "Ass. vieillesse", "Autres dépenses", "Total"};
    // The row labels start at x 41. The limit of 250 on y keeps the nine rows, the last at 97 + 9
    // x 16 = 241, and drops what is drawn lower down.
    std::vector<DrawnText> rowLabels;
    for (const DrawnText& t : texts)
        if (t.x == 41 && t.y < 250)
            rowLabels.push_back(t);
    ASSERT_EQ(rowLabels.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(rowLabels[k].text, labels[k]);
        EXPECT_EQ(rowLabels[k].y, 97 + (k + 1) * 16) << labels[k];
    }
    EXPECT_EQ(rowLabels[8].face & 1, 1) << "the total row in bold";
    // The only royalty has no withholding lines, so no row or title for them may appear.
    EXPECT_EQ(Find(texts, "Précompte"), nullptr);

    // March: the royalty, no italics (it has income); May: italics (nothing covered, no income).
    const std::vector<DrawnText> march = AtRight(texts, 204 + 62 * 2);
    ASSERT_EQ(march.size(), 9u);
    EXPECT_EQ(march[0].text, "1000");
    EXPECT_EQ(march[2].face & 2, 0);
    // Month columns end at 204 + 62 x (month - 1): March at 328, May at 452.
    const std::vector<DrawnText> may = AtRight(texts, 204 + 62 * 4);
    ASSERT_EQ(may.size(), 9u);
    EXPECT_EQ(may[2].face & 2, 2) << "an estimate";
    // The monthly estimate 44 / 3 = 14.67, rounded and shown as a negative amount.
    EXPECT_EQ(may[2].text, "-15");
    EXPECT_EQ(may[8].face & 1, 1);
    // The quarter due (January to March, due 15 April) has passed on 15 June: red.
    EXPECT_TRUE(IsRed(march[0]));
    EXPECT_FALSE(IsRed(may[0]));
    // The yearly total has its own right edge, outside the 62-point step of the months: December
    // ends at 886.
    const std::vector<DrawnText> total = AtRight(texts, 954);
    ASSERT_EQ(total.size(), 9u);
    EXPECT_TRUE(total[1].face & 1) << "the total column in bold";

    const DrawnText* due = Find(texts, "le 15/04/24, c'est passé !");
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(IsRed(*due));
    EXPECT_EQ(due->right, 957);
    ASSERT_NE(Find(texts, "Revenus 2024 au 15/06/24 :"), nullptr);
    EXPECT_NE(Find(texts, "Estimation revenus 2024 sur 1 an :"), nullptr);
    EXPECT_EQ(Find(texts, "Revenus 2023 :"), nullptr) << "no income in 2023";
    EXPECT_EQ(Find(texts, "Prochaine déclaration de revenus :"), nullptr) << "after 2 May";
}

TEST_F(SyntheseViewTest, OnTheLastDayOfJanuaryNoProjectionAndTheChangeComparesTheIncomeSoFar) {
    // The clock must be set before drawing, since the summary texts depend on the current day.
    platform::SetClockOverride(kJune15Morning - 136 * 86400);  // 31 January 2024, 10:00
    AddOp(500.0, ecr, Day(20, 1), Day(20, 1));
    AddOp(1000.0, ecr, Day(20, 5, 2023), Day(20, 5, 2023));
    const std::vector<DrawnText> texts = Draw();
    EXPECT_EQ(Find(texts, "Estimation revenus 2024 sur 1 an :"), nullptr);
    ASSERT_NE(Find(texts, "Revenus 2023 :"), nullptr);
    // 500 so far in 2024 against 1000 in 2023: (500 - 1000) / 1000 = -50 %. The 2023 royalty dates
    // from May, so the whole of that year is compared, not just its January.
    const DrawnText* change = Find(texts, "-50 %");
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(IsRed(*change));
    EXPECT_TRUE(IsRed(*Find(texts, "Évolution 2024/2023 :")));
    const DrawnText* declaration = Find(texts, "au plus tard le 02/05/24");
    ASSERT_NE(declaration, nullptr);
    EXPECT_TRUE(IsGreen(*declaration)) << "before 1 April";
}

TEST_F(SyntheseViewTest, ADueDateTomorrowNoonSeenAtElevenLeavesOneDay) {
    // From 11:00 on the 14th to noon on the 15th there are 25 hours, which must read as one day,
    // with "jour" in the singular.
    platform::SetClockOverride(kJune15Morning - 62 * 86400 + 3600);  // 14 April 2024, 11:00
    AddOp(1000.0, ecr, Day(10, 3), Day(12, 3));
    const std::vector<DrawnText> texts = Draw();
    const DrawnText* due = Find(texts, "le 15/04/24, il reste 1 jour");
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(IsGreen(*due));
}

TEST_F(SyntheseViewTest, TheYearTabsAndTheDeclarationLink) {
    AddOp(400.0, ecr, Day(12, 11, 2023), Day(14, 11, 2023));
    Draw();
    EXPECT_TRUE(view->IsAnneeN());
    // Horizontal 800, vertical 40 falls on the tab of the year before.
    Click(800, 40);
    EXPECT_FALSE(view->IsAnneeN());
    std::vector<DrawnText> texts = Draw();
    ASSERT_NE(Find(texts, "Revenus 2023 :"), nullptr);
    EXPECT_EQ(Find(texts, "Estimation revenus 2024 sur 1 an :"), nullptr) << "the year before stops there";
    // November is column index 10, ending at 824, and the first text found there is the royalty
    // row.
    EXPECT_EQ(AtRight(texts, 204 + 62 * 10)[0].text, "400");
    // A point on the very edge of the current year's tab must still select it.
    Click(965, 75);
    EXPECT_TRUE(view->IsAnneeN()) << "edges included";
    // The declaration link asks the owner for display 3902 instead of opening anything itself.
    Click(800, 300);
    EXPECT_EQ(owner->asked, (std::vector<std::int16_t>{3902}));
    // The list is not cleared, so a size of one after the same click means that nothing was added
    // to the first request.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.organisme = 3; });
    Click(800, 300);
    EXPECT_EQ(owner->asked.size(), 1u) << "no social body, no declaration";
    Click(500, 300);
    EXPECT_EQ(owner->asked.size(), 1u);
}

TEST_F(SyntheseViewTest, TheScalesDoNotMakeTheSynthesisOutOfDateTheOperationsAndActivityDo) {
    SyntheseData data;
    bool engage = false;
    // The first request computes the synthesis, and IsComputed then tells whether that result is
    // still current.
    ASSERT_TRUE(owner->GetSynthese(false, data, engage));
    EXPECT_TRUE(owner->IsComputed());
    QLRUserAuteurBaremePrefs baremes;
    group->GetAuteurBaremePrefs(baremes);
    // A changed rate alone leaves the computed result in place.
    baremes.agessaCSG = 9.2;
    group->SetAuteurBaremePrefs(baremes);
    EXPECT_TRUE(owner->IsComputed());
    AddOp(120.0, ecr, Day(2, 6), Day(2, 6));
    EXPECT_FALSE(owner->IsComputed());
    ASSERT_TRUE(owner->GetSynthese(false, data, engage));
    // Index 5 is June: the new request has picked up the operation added since the first.
    EXPECT_EQ(data.moisN[5].droits[0], 120.0);
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.musique = 1; });
    EXPECT_FALSE(owner->IsComputed());
    // Computed again first, so that the last check can fail only because of the category write and
    // not because of the activity change above.
    ASSERT_TRUE(owner->GetSynthese(false, data, engage));
    Categorie categorie;
    // The category is written back unchanged: the write itself makes the synthesis out of date,
    // whatever its content.
    compte->GetCategoriesSet()->Get(static_cast<std::int16_t>(ecr), &categorie, sizeof categorie);
    compte->GetCategoriesSet()->Set(static_cast<std::int16_t>(ecr), &categorie, sizeof categorie);
    EXPECT_FALSE(owner->IsComputed()) << "a category written";
}

TEST_F(SyntheseViewTest, PicturesOfBothYearsOverAYearOfRoyalties) {
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.photographie = 1; });
    // 2023 gets twelve months from two activities. 2024 gets royalties up to June only, the month
    // of the test clock, so its later months show the page without income.
    for (std::uint32_t month = 1; month <= 12; ++month) {
        AddOp(850.0 + 25 * month, ecr, Day(8, month, 2023), Day(9, month, 2023));
        AddOp(310.0, pho, Day(18, month, 2023), Day(19, month, 2023));
        if (month <= 6)
            AddOp(900.0 + 40 * month, ecr, Day(8, month), Day(9, month));
    }
    // Paid in February with attribution month 12, which stands for December of the year before.
    AddOp(-420.0, cs, Day(10, 2), Day(11, 2), agessa, 12);
    AddOp(-75.0, depense, Day(3, 4), Day(3, 4));
    // Only the presence of a picture is checked; its content is not compared with a reference.
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "artist-synthesis-2024").empty());
    Click(800, 40);
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "artist-synthesis-2023").empty());
}

}  // namespace
