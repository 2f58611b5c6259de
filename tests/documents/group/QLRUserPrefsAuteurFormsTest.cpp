// The artist-author pages of the group's preferences: the activity page with its year button and
// the rules that enable its items, and the contribution-scale page with its year labels.

#include "documents/group/prefs/QLRUserPrefsActiviteAuteurFormView.h"
#include "documents/group/prefs/QLRUserPrefsBaremesAuteurFormView.h"

#include "documents/group/QLRUserPreferences.h"
#include "platform/input/KeyModifiers.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/PrefsFormsTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_prefs_forms;

// 15 June 2024, 10:00 in Paris.
constexpr std::int64_t kJune15Morning = 1718438400;
constexpr const char* kAdaptQuestion = "Mettre à jour les catégories, articles et tiers en fonction de l'activité ?";

// Holds one group, a host pane and the pages, which each test opens when it needs them. A page
// reads the group's record as it opens, so a test stores its values with StoreActivite first and
// calls Activite or Baremes afterwards. SaveActivite then saves the page and reads the record back
// from the group, so the checks bear on what was stored and not on the controls.
class AuteurPagesTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    AuteurPagesTest() : group(NewGroup()) {
        platform::EnsureApplication();
        // The pinned clock makes 2024 the current year, whatever the day of the run. The expected
        // years below depend on it: N is 2024, N-1 is 2023 and N-2 is 2022.
        platform::SetClockOverride(kJune15Morning);
    }
    ~AuteurPagesTest() override {
        // The modifier source is set through a platform-wide call, so it is reset here; otherwise
        // a held Option key would carry over into the next test.
        platform::SetKeyModifierSource(nullptr);
        // This body runs before the members are destroyed, so each page leaves the host while both
        // still exist. A test opens only the pages it needs, hence the null checks.
        if (activite)
            activite->RemoveFromParent();
        if (baremes)
            baremes->RemoveFromParent();
    }

    QLRUserPrefsActiviteAuteurFormView& Activite() {
        activite = std::make_unique<QLRUserPrefsActiviteAuteurFormView>(&group, nullptr, &host, 1, 0, 0, -1, -1, 0,
                                                                        nullptr);
        activite->Open();
        return *activite;
    }
    QLRUserPrefsBaremesAuteurFormView& Baremes() {
        baremes = std::make_unique<QLRUserPrefsBaremesAuteurFormView>(&group, nullptr, &host, 1, 0, 0, -1, -1, 0,
                                                                      nullptr);
        baremes->Open();
        return *baremes;
    }
    // Reads the record, lets the caller alter it and writes it back, so the fields a test doesn't
    // mention keep the values of a new group.
    void StoreActivite(const std::function<void(QLRUserAuteurActivitePrefs&)>& change) {
        QLRUserAuteurActivitePrefs prefs;
        group.GetAuteurActivitePrefs(prefs);
        change(prefs);
        group.SetAuteurActivitePrefs(prefs, false);
    }
    void HoldOption(bool held) {
        // The flag is captured by value because the function is called later, at the click, when
        // this parameter no longer exists.
        platform::SetKeyModifierSource([held] { return held ? platform::key_modifier::kOption : 0; });
    }
    // Saved as the page's "Enregistrer" does, the lists left as they are.
    QLRUserAuteurActivitePrefs SaveActivite() {
        // The answer must be scripted before DoSave, which asks the question while it runs.
        prompts.ExpectAlert(kAdaptQuestion, 2);
        activite->DoSave();
        QLRUserAuteurActivitePrefs prefs;
        group.GetAuteurActivitePrefs(prefs);
        return prefs;
    }
    void Click(CPFormViewButton* button) { button->Clicked(); }

    QLRUserPreferences& group;
    // Declared before the pages, so it is destroyed after them.
    testing_views::PaneHost host{800, 600};
    std::unique_ptr<QLRUserPrefsActiviteAuteurFormView> activite;
    std::unique_ptr<QLRUserPrefsBaremesAuteurFormView> baremes;
};

std::string Title(CPControl* control) {
    Str255 text;
    return Bytes(control->GetTitle(text));
}

// ---- Activity ----

TEST_F(AuteurPagesTest, ANewGroupsRecordShowsTheCurrentYearAndAnOldReferenceYearReadsAsIt) {
    // 1999 is far behind the clock, and the page opens on 2024 instead. A reference year of 2023
    // is kept, as the year button test shows.
    StoreActivite([](QLRUserAuteurActivitePrefs& p) { p.annee_ref = 1999; });
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    EXPECT_EQ(page.GetYear(), 2024);
    EXPECT_EQ(page.GetBeginField()->GetValue(), 2024);
    for (std::size_t i = 0; i < QLRUserPrefsActiviteAuteurFormView::kActivities; ++i) {
        EXPECT_EQ(page.GetRow(i).practised->GetValue(), 0) << i;
        EXPECT_EQ(page.GetRow(i).salaire->GetValue(), 1) << i << ": the record's regime, photography's too";
        EXPECT_FALSE(page.GetRow(i).salaire->IsEnabled()) << "not practised";
        EXPECT_EQ(page.GetRow(i).incomeN1->GetDoubleValue(), 0.0);
    }
    EXPECT_EQ(PrefsItem<CPControl>(&page, 571)->GetValue(), 1) << "URSSAF";
    EXPECT_EQ(PrefsItem<CPControl>(&page, 591)->GetValue(), 1) << "Retenue à la source";
    EXPECT_EQ(TextOf(PrefsItem<CPFormViewTextField>(&page, 574)), "");
    // Item 505 heads the N-2 column and 506 the N-1 column. The index given to GetPension and
    // GetDispense counts years back from N: 0 is 2024 and 2 is 2022.
    EXPECT_EQ(Title(PrefsItem<CPControl>(&page, 505)), "Revenus 2022");
    EXPECT_EQ(Title(PrefsItem<CPControl>(&page, 506)), "Revenus 2023");
    EXPECT_EQ(Title(page.GetPension(0)), "2024");
    EXPECT_EQ(Title(page.GetDispense(2)), "2022");
    EXPECT_FALSE(page.GetNextYearButton()->IsEnabled()) << "N is the current year";
    // The older column stands left of the newer one.
    EXPECT_LT(page.GetRow(0).incomeN2->CPFormViewItem::GetLeft(), page.GetRow(0).incomeN1->CPFormViewItem::GetLeft());
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "group-prefs-activite").empty());
}

TEST_F(AuteurPagesTest, OneActivityAtLeastPhotographyAloneBeingEnough) {
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    EXPECT_TRUE(page.CanSave()) << "an untouched page holds up no other page";
    // Any entry makes the page subject to its rules: the same missing activity that was accepted a
    // moment ago now prevents saving.
    TypeInto(PrefsItem<CPFormViewTextField>(&page, 574), "A-42");
    EXPECT_FALSE(page.CanSave()) << "no activity";
    Str255 why{};
    EXPECT_FALSE(page.ValidateItems(why));
    EXPECT_EQ(Bytes(why), "Cochez au moins une activit\x8E.") << "told, not left grey";
    Check(page.GetRow(4).practised, true);
    EXPECT_TRUE(page.CanSave());
    EXPECT_TRUE(page.GetRow(4).bnc->IsEnabled());
    Check(page.GetRow(0).practised, true);
    // The year typed is one past N. The upper limit is N itself, so 2025 is refused when N is
    // 2024, and the message quotes that limit.
    TypeInto(PrefsItem<CPFormViewTextField>(&page, 502), "2025");
    Str255 message{};
    EXPECT_FALSE(page.ValidateItems(message));
    EXPECT_EQ(Bytes(message), "Cette valeur doit \x90tre comprise entre 0 et 2024.");
}

TEST_F(AuteurPagesTest, TheBeginningYearDecidesWhichColumnsAndBoxesAreEnabled) {
    struct Case {
        const char* begin;
        bool n1, n2;
    };
    // A past year's items are enabled when the activity had begun by then. With N at 2024,
    // beginning in 2023 opens N-1 only, since 2023 is later than 2022; beginning in 2022 or before
    // opens both.
    const Case cases[] = {{"2024", false, false}, {"2023", true, false}, {"2022", true, true}, {"2015", true, true}};
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    for (const Case& c : cases) {
        TypeInto(PrefsItem<CPFormViewTextField>(&page, 502), c.begin);
        for (std::size_t i = 0; i < QLRUserPrefsActiviteAuteurFormView::kActivities; ++i) {
            EXPECT_EQ(page.GetRow(i).incomeN1->IsEnabled(), c.n1) << c.begin;
            EXPECT_EQ(page.GetRow(i).incomeN2->IsEnabled(), c.n2) << c.begin;
        }
        EXPECT_EQ(PrefsItem<CPControl>(&page, 506)->IsEnabled(), c.n1) << c.begin;
        EXPECT_EQ(PrefsItem<CPControl>(&page, 505)->IsEnabled(), c.n2) << c.begin;
        EXPECT_EQ(page.GetPension(1)->IsEnabled(), c.n1) << c.begin;
        EXPECT_EQ(page.GetDispense(1)->IsEnabled(), c.n1) << c.begin;
        EXPECT_EQ(page.GetPension(2)->IsEnabled(), c.n2) << c.begin;
        EXPECT_EQ(page.GetDispense(2)->IsEnabled(), c.n2) << c.begin;
        // Year N doesn't depend on the beginning year, so its pension box stays enabled in every
        // case.
        EXPECT_TRUE(page.GetPension(0)->IsEnabled());
    }
}

TEST_F(AuteurPagesTest, ASalariedActivityButPhotographyClearsAndDisablesTheExemptionOfYearN) {
    // Photography is practised here under the salary regime, the one a new record starts with. It
    // is the exception to the rule: the exemption stored for year N has to survive the opening of
    // the page.
    StoreActivite([](QLRUserAuteurActivitePrefs& p) {
        p.photographie = 1;
        p.dispensePrecompte_N = 1;
    });
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    EXPECT_EQ(page.GetDispense(0)->GetValue(), 1) << "photography declared as salary does not count";
    EXPECT_TRUE(page.GetDispense(0)->IsEnabled());
    // Ticking row 2 is enough, because its regime is already salary. The box is both cleared and
    // disabled, so no exemption can stay set behind a grey control.
    Check(page.GetRow(2).practised, true);
    EXPECT_EQ(page.GetDispense(0)->GetValue(), 0);
    EXPECT_FALSE(page.GetDispense(0)->IsEnabled());
    // Setting the value changes the button's state; Clicked then runs the page's reaction to it,
    // which enables the exemption again.
    page.GetRow(2).bnc->SetValue(1);
    page.GetRow(2).bnc->Clicked();
    EXPECT_TRUE(page.GetDispense(0)->IsEnabled());
    EXPECT_EQ(page.GetDispense(0)->GetValue(), 0) << "cleared, not given back";
}

TEST_F(AuteurPagesTest, TheYearButtonMovesTheColumnsOnAndWithOptionBack) {
    // The values differ from column to column so that each move can be followed: incomes of 20000
    // in N-1 and 18000 in N-2, a pension in N only and an exemption in N-1 only.
    StoreActivite([](QLRUserAuteurActivitePrefs& p) {
        p.annee_ref = 2023;
        p.debutActivite = MakeCPDate(1, 1, 2015);
        p.ecrivain = 1;
        p.ecrivain_bnc = 1;
        p.ecrivain_N_1 = 20000;
        p.ecrivain_N_2 = 18000;
        p.pensionRetraite_N = 1;
        p.dispensePrecompte_N_1 = 1;
    });
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    const auto& row = page.GetRow(0);
    ASSERT_TRUE(page.GetNextYearButton()->IsEnabled());
    // N goes from 2023 to 2024 and each column moves one year back. The 20000 of N-1 lands in N-2,
    // the 18000 drops out and N-1 starts at 0. The boxes move likewise, except that N also keeps
    // its own state, so the pension is now ticked for both N and N-1.
    Click(page.GetNextYearButton());
    EXPECT_EQ(page.GetYear(), 2024);
    EXPECT_EQ(row.incomeN2->GetDoubleValue(), 20000);
    EXPECT_EQ(row.incomeN1->GetDoubleValue(), 0);
    EXPECT_EQ(page.GetPension(0)->GetValue(), 1) << "N keeps its state";
    EXPECT_EQ(page.GetPension(1)->GetValue(), 1);
    EXPECT_EQ(page.GetDispense(2)->GetValue(), 1);
    EXPECT_EQ(page.GetDispense(1)->GetValue(), 0);
    EXPECT_EQ(Title(PrefsItem<CPControl>(&page, 506)), "Revenus 2023");
    EXPECT_EQ(Title(page.GetPension(2)), "2022");

    // Going back is not a full undo. The 20000 returns to N-1, but the 18000 was dropped by the
    // first click, so N-2 shows 0. The boxes shift the other way: N takes the unticked exemption
    // of N-1, N-1 takes the ticked one of N-2, and N-2 stays as it was.
    HoldOption(true);
    Click(page.GetNextYearButton());
    EXPECT_EQ(page.GetYear(), 2023);
    EXPECT_EQ(row.incomeN1->GetDoubleValue(), 20000) << "back from the N-2 column";
    EXPECT_EQ(row.incomeN2->GetDoubleValue(), 0);
    EXPECT_EQ(page.GetDispense(1)->GetValue(), 1) << "back from N-2";
    EXPECT_EQ(page.GetDispense(2)->GetValue(), 1) << "N-2 keeps its state";
    EXPECT_EQ(page.GetDispense(0)->GetValue(), 0);

    // Two clicks in a row: the button is looked at again only on the next refresh.
    HoldOption(false);
    // From 2023 the two clicks reach 2025, one year past the clock. The 20000 moves from N-1 to
    // N-2 and then out, which is why both incomes are saved as 0.
    Click(page.GetNextYearButton());
    ASSERT_TRUE(page.GetNextYearButton()->IsEnabled());
    Click(page.GetNextYearButton());
    EXPECT_EQ(page.GetYear(), 2025);
    const QLRUserAuteurActivitePrefs saved = SaveActivite();
    EXPECT_EQ(saved.annee_ref, 2025);
    EXPECT_EQ(saved.ecrivain_N_1, 0);
    EXPECT_EQ(saved.ecrivain_N_2, 0);
}

TEST_F(AuteurPagesTest, SavingWritesEveryItemAndKeepsTheVatRegimeWhenNoButtonIsOn) {
    StoreActivite([](QLRUserAuteurActivitePrefs& p) { p.regimeTva = 2; });
    QLRUserPrefsActiviteAuteurFormView& page = Activite();
    Check(page.GetRow(5).practised, true);
    page.GetRow(5).bnc->SetValue(1);
    TypeInto(page.GetRow(5).incomeN1, "1234");
    // A two-digit year is completed: 95 becomes 1995, saved as 1 January of that year.
    TypeInto(PrefsItem<CPFormViewTextField>(&page, 502), "95");
    // The choice of body is saved as a number: turning on item 572 gives organisme 2, where a new
    // record has 571 on.
    PrefsItem<CPControl>(&page, 572)->SetValue(1);
    TypeInto(PrefsItem<CPFormViewTextField>(&page, 574), "A-42");
    Check(page.GetPension(2), true);
    // Turns off the VAT button that stands for the stored regime, leaving none on. Saving must
    // then keep the 2 already in the record instead of writing a value for "none".
    PrefsItem<CPControl>(&page, 592)->SetValue(0);
    const QLRUserAuteurActivitePrefs saved = SaveActivite();
    EXPECT_EQ(saved.artsGraphiques, 1);
    EXPECT_EQ(saved.artsGraphiques_bnc, 1);
    EXPECT_EQ(saved.artsGraphiques_N_1, 1234);
    EXPECT_EQ(saved.debutActivite, MakeCPDate(1, 1, 1995));
    EXPECT_EQ(saved.organisme, 2u);
    EXPECT_EQ(Bytes(saved.numero), "A-42");
    EXPECT_EQ(saved.pensionRetraite_N_2, 1);
    EXPECT_EQ(saved.regimeTva, 2u) << "no button on: kept";
}

// ---- Scales ----

TEST_F(AuteurPagesTest, TheScalePageShowsTheYearsAndRefusesANullRate) {
    QLRUserAuteurBaremePrefs stored;
    group.GetAuteurBaremePrefs(stored);
    // These two values are set to show that saving starts from the stored record. Were it rebuilt
    // from the page's fields alone, the deductible rate, which has no field there, would be lost.
    stored.agessaCRDSDeductible = 0.25;
    stored.contribution_diffuseur = 0.5;
    group.SetAuteurBaremePrefs(stored);
    QLRUserPrefsBaremesAuteurFormView& page = Baremes();
    EXPECT_EQ(Title(page.GetYearLabel(0)), "2024");
    EXPECT_EQ(Title(page.GetYearLabel(1)), "2023");
    EXPECT_EQ(Title(page.GetYearLabel(2)), "2022");
    // Fields are looked up by the record member they edit. Numbers are shown with a decimal comma,
    // so 98.25 reads "98,25".
    EXPECT_EQ(TextOf(page.GetField(&QLRUserAuteurBaremePrefs::agessaBaseCSG)), "98,25");
    EXPECT_EQ(TextOf(page.GetField(&QLRUserAuteurBaremePrefs::plafondSecu_N_1)), "36372");
    EXPECT_EQ(page.GetField(&QLRUserAuteurBaremePrefs::agessaCRDSDeductible), nullptr) << "not on the page";
    // The year labels stand 100 apart from 235: 235 for N, 335 for N-1 and 435 for N-2.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(page.GetYearLabel(c)->CPFormViewItem::GetLeft(), 235 + 100 * static_cast<int>(c));
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "group-prefs-baremes").empty());

    // Zero is refused because a rate must be strictly positive. Typing a valid rate afterwards is
    // enough to make the page savable again.
    TypeInto(page.GetField(&QLRUserAuteurBaremePrefs::mdaCSG), "0");
    Str255 message{};
    EXPECT_FALSE(page.ValidateItems(message));
    EXPECT_EQ(Bytes(message), "Cette valeur doit \x90tre strictement positive.");
    TypeInto(page.GetField(&QLRUserAuteurBaremePrefs::mdaCSG), "9,2");
    Check(page.GetAutoUpdateBox(), false);
    EXPECT_TRUE(page.CanSave());
    page.DoSave();
    QLRUserAuteurBaremePrefs saved;
    group.GetAuteurBaremePrefs(saved);
    // The typed "9,2" is read with its comma as 9.2, and the exact comparison also requires that
    // it be stored without rounding.
    EXPECT_EQ(saved.mdaCSG, 9.2);
    EXPECT_EQ(saved.autoUpdate, 0);
    EXPECT_EQ(saved.agessaCRDSDeductible, 0.25) << "carried unchanged";
    EXPECT_EQ(saved.contribution_diffuseur, 0.5);
}

}  // namespace
