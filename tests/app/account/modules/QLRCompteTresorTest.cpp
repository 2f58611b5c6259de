// The cash-flow forecast over real accounts with the clock at 15 June 2024: its scale, its
// preferences, the simulation items and their occurrences, the commands, the list's texts and
// columns, the curve's views in a window of its own; with pictures.

#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorSimuList.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
namespace cmd = qlr_tresor_command;
namespace col = tresor_simu_column;

// 15 June 2024 at noon, Paris.
constexpr std::int64_t kJune15Noon = 1718445600;
// CPDate arithmetic here is in seconds, so a number of days is multiplied by this before it is
// added to a date. It is unsigned, like the `1825u` it meets, which keeps the product out of
// signed overflow.
constexpr std::uint32_t kTresorDay = 86400;

// A forecast whose detail is only recorded.
class RecordingTresor : public QLRCompteTresor {
public:
    using QLRCompteTresor::QLRCompteTresor;
    // Takes ownership of the filter: the dates and the mask are copied out first, then it is
    // deleted, so nothing may keep the pointer after the call. The cast must succeed, since the
    // getters belong to the forecast's own filter type. A second call overwrites what the first
    // recorded.
    void OpenDetail(QLRDetailFilter* filter) override {
        auto* tresor = dynamic_cast<QLRCompteTresorDetailFilter*>(filter);
        ASSERT_NE(tresor, nullptr);
        detailFirst = tresor->GetFirstDate();
        detailLast = tresor->GetLastDate();
        detailMask = tresor->GetStatusMask();
        delete filter;
    }
    using QLRCompteTresor::ApplySimulation;
    // The starting values 1, 1 and 0 differ from what the detail checks expect, so a ShowDetail
    // that does not reach OpenDetail fails the comparison instead of passing on defaults.
    CPDate detailFirst = 1;
    CPDate detailLast = 1;
    std::uint16_t detailMask = 0;
};

// Fixes the clock and catches the alert sound for the tests below, and gives them builders for
// records and readers for the forecast's results. The accounts come from the base fixture's New,
// and the expected alerts and text prompts go through its `prompts`.
class TresorTest : public testing_modules::ModuleTest {
protected:
    // The clock is set before a test builds its account or forecast, because the horizon, the
    // cursor and the simulations without a first date start from the current day. `today` has to
    // name the same day as the overridden clock: change one and the other must follow.
    TresorTest() {
        platform::SetClockOverride(kJune15Noon);
        platform::SetAlertSoundSink([this] { ++beeps; });
        today = MakeCPDate(15, 6, 2024);
    }
    // The sink captures `this` to count the beeps, so it is removed before the fixture goes; a
    // later alert would otherwise write into a destroyed object.
    ~TresorTest() override { platform::SetAlertSoundSink(nullptr); }

    // Takes a free ID from the set, turns the name into a Pascal string and stores the raw bytes
    // of the record under both. The returned ID is what the items later carry as simuID or resID.
    // Used on a live forecast, it also exercises the update that follows a change in the set.
    static std::int16_t AddRecord(CPResourceSet& set, const std::string& name, const void* data, std::uint32_t size) {
        const std::int16_t id = set.GetUniqueID();
        Str255 text;
        P(name).CopyTo(text);
        set.Add(id, text, data, size);
        return id;
    }
    // Clears the record before setting the objective, so the other fields do not hold stack
    // garbage when the whole structure is stored. The objective is monthly: the forecast spreads
    // it by weeks, as objective * 12 / 52.
    static std::int16_t AddCategorie(QLRCompte& compte, const std::string& name, double objectif) {
        Categorie categorie;
        ClearRecord(categorie);
        categorie.objectif = objectif;
        return AddRecord(*compte.GetCategoriesSet(), name, &categorie, sizeof categorie);
    }
    // Gives a ticked simulation whose debCred of 1 makes the amount a credit; a test sets it to 0
    // for a debit. The first date is left alone, which makes the simulation start today, and no
    // limit is set, so it runs to the end of the horizon.
    static Simulation MakeSimulation(const std::string& formula, std::uint8_t unit, std::uint16_t periode = 1) {
        Simulation simulation;
        simulation.type = TresorSimuDataItem::kSimulation;
        simulation.enabled = 1;
        simulation.periode = periode;
        simulation.periodeUnit = unit;
        simulation.debCred = 1;
        P(formula).CopyTo(simulation.montant);
        return simulation;
    }
    // Returns a 1-based index, with 0 for an item that is not there. A stand-alone simulation is
    // known by its own record, simuID. The other types are known by the category or automatic
    // operation they stand for, resID, because their simuID is 0 until they are first ticked. An
    // index holds until the list is sorted or changed, so look it up again after that.
    static std::uint32_t FindItem(QLRCompteTresor& tresor, std::uint8_t type, std::int16_t id) {
        for (std::uint32_t index = 1; index <= tresor.CountItems(); ++index) {
            const TresorSimuDataItem item = tresor.GetItem(index);
            if (item.type == type && (type == TresorSimuDataItem::kSimulation ? item.simuID : item.resID) == id)
                return index;
        }
        return 0;
    }
    // The simulated cumul's days and the amount each adds.
    static std::vector<std::pair<CPDate, double>> Steps(const TresorCumul& cumul) {
        // The cumul holds running balances, so the amount of a step is its balance less the one
        // before, beginning from GetStart. Balances 100, 201, 303 from a start of 0 give 100, 101,
        // 102. Real operations in the cumul are steps too, and the loop ends at the first index
        // that either getter refuses.
        std::vector<std::pair<CPDate, double>> steps;
        double before = cumul.GetStart();
        for (std::uint32_t index = 1;; ++index) {
            CPDate date = 0;
            double value = 0.0;
            if (!cumul.GetDateAt(index, date) || !cumul.GetCumulAt(index, value))
                break;
            steps.emplace_back(date, value - before);
            before = value;
        }
        return steps;
    }
    // Returns the cell's text as Mac Roman bytes, which is why the expected strings write accents
    // as escapes such as \x8E rather than in UTF-8.
    static std::string Text(QLRCompteTresor& tresor, const TresorSimuDataItem& item, std::int16_t column) {
        Str255 text;
        tresor.GetItemText(item, column, text);
        return Bytes(text);
    }

    CPDate today = 0;
    int beeps = 0;
};

TEST_F(TresorTest, TheScaleFollowsTheZoomsAndAnEmptyAccountSpansMinus1000To2000) {
    auto compte = New("Courant.cpt");
    QLRCompteTresor tresor(*compte, false);
    // The scale is computed on request, so UpdateScale comes before the values are read through
    // the reference.
    tresor.UpdateScale();
    const QLRTresorScale& scale = tresor.GetScale();
    EXPECT_EQ(scale.bottom, -1000.0);
    EXPECT_EQ(scale.top, 2000.0);
    EXPECT_EQ(scale.step, 1000.0);
    EXPECT_NEAR(scale.width, 365, 1) << "one pixel a day over twelve months";

    // The expected values fit two branches around a base of 0.0005: zoom * 0.0005 for the positive
    // zooms, and 0.0005 / (2 - zoom) from zero down. So 50 gives 0.025, 2 gives 0.001, 0 gives
    // 0.0005 / 2 and -10 gives 0.0005 / 12. The scale keeps shrinking below zero without reaching
    // 0 or turning negative.
    const struct {
        std::int16_t vertZoom;
        double pixelsPerUnit;
    } zooms[] = {{50, 0.025}, {0, 0.00025}, {2, 0.001}, {-10, 0.0005 / 12}};
    for (const auto& zoom : zooms)
        EXPECT_DOUBLE_EQ(QLRCompteTresor::PixelsPerUnit(zoom.vertZoom), zoom.pixelsPerUnit) << zoom.vertZoom;
}

TEST_F(TresorTest, StoredPreferencesOutOfRangeComeBackWithinBounds) {
    const QLRCompteTresorPrefs defaults;
    // The horizontal zoom is held within 1 to 40 and the vertical one from -10 up: 0 and -3 become
    // 1, 100 becomes 40, -30 becomes -10. Values already on a bound, such as 40 and -10, must come
    // back unchanged.
    const struct {
        std::int16_t horizZoom;
        std::int16_t vertZoom;
        bool reversedPeriod;
        std::int16_t horizExpected;
        std::int16_t vertExpected;
    } cases[] = {
        {0, 50, false, 1, 50},     {-3, -30, false, 1, -10}, {100, 4, true, 40, 4},
        {40, -10, false, 40, -10}, {7, 2, true, 7, 2},
    };
    for (const auto& c : cases) {
        auto compte = New("Prefs" + std::to_string(c.horizZoom) + std::to_string(c.vertZoom) + ".cpt");
        QLRCompteTresorPrefs prefs;
        // The stored fields are unsigned, so -3 is kept as 65533. The forecast has to read it back
        // as a signed value before bounding it; read as unsigned, it would end at 40 instead of 1.
        prefs.horizZoom = static_cast<std::uint16_t>(c.horizZoom);
        prefs.vertZoom = static_cast<std::uint16_t>(c.vertZoom);
        // A period that begins on 1 June and ends on the 1 January before it is not usable as it
        // stands; the forecast is expected to start from the default beginning instead.
        if (c.reversedPeriod) {
            prefs.period.begin = MakeCPDate(1, 6, 2024);
            prefs.period.end = MakeCPDate(1, 1, 2024);
        }
        compte->SetTresorPrefs(prefs);
        QLRCompteTresor tresor(*compte, false);
        EXPECT_EQ(tresor.GetHorizZoom(), c.horizExpected) << c.horizZoom;
        EXPECT_EQ(tresor.GetVertZoom(), c.vertExpected) << c.vertZoom;
        if (c.reversedPeriod) {
            EXPECT_EQ(tresor.GetPeriod().GetStartDate(), defaults.period.begin);
        }
        // The corrected preferences must also give a usable image, so the scale is computed for
        // each case and its width checked for a negative result.
        tresor.UpdateScale();
        EXPECT_GE(tresor.GetScale().width, 0);
    }
}

TEST_F(TresorTest, ZoomCommandsStopAtTheirBounds) {
    auto compte = New("Courant.cpt");
    QLRCompteTresorPrefs prefs;
    prefs.horizZoom = 1;
    prefs.vertZoom = static_cast<std::uint16_t>(-10);
    compte->SetTresorPrefs(prefs);
    QLRCompteTresor tresor(*compte, false);
    // Checks two things at once: that the forecast recognises the command, and, through the
    // returned value, whether it is enabled now. The mark is not looked at here.
    const auto enabled = [&](std::int32_t command) {
        bool on = false;
        bool marked = false;
        EXPECT_TRUE(tresor.ValidateCommand(command, on, marked)) << command;
        return on;
    };
    EXPECT_FALSE(enabled(cmd::kNarrow)) << "horizontal zoom 1";
    EXPECT_FALSE(enabled(cmd::kReduce)) << "vertical zoom -10";
    // A disabled command can still be sent directly, so ProcessCommand has to hold the bound by
    // itself and not rely on the menu state.
    tresor.ProcessCommand(cmd::kReduce);
    EXPECT_EQ(tresor.GetVertZoom(), -10);
    tresor.ProcessCommand(cmd::kEnlarge);
    // The vertical zoom moves by two here, from -10 to -8, while the horizontal one moves by one.
    EXPECT_EQ(tresor.GetVertZoom(), -8);
    EXPECT_TRUE(enabled(cmd::kReduce));
    // Starting from 1, 39 steps reach 40; the six left over must change nothing.
    for (int i = 0; i < 45; ++i)
        tresor.ProcessCommand(cmd::kWiden);
    EXPECT_EQ(tresor.GetHorizZoom(), 40);
    EXPECT_FALSE(enabled(cmd::kWiden)) << "horizontal zoom 40";
    EXPECT_TRUE(enabled(cmd::kNarrow));
    tresor.UpdateScale();
    EXPECT_NEAR(tresor.GetScale().width, 40 * 365, 40) << "forty pixels a day";
    // With the command modifier the arrows zoom; without it they move the cursor (no view: nothing).
    EXPECT_TRUE(tresor.HandleKey(28, 0x0100));
    // Key 28 with the modifier narrows by one, 40 to 39. Key 31 reduces the vertical zoom by two,
    // from the -8 left by kEnlarge to -10, and a second press finds the bound. HandleKey returns
    // true even then: the key is taken although nothing moves.
    EXPECT_EQ(tresor.GetHorizZoom(), 39);
    EXPECT_TRUE(tresor.HandleKey(31, 0x0100));
    EXPECT_EQ(tresor.GetVertZoom(), -10);
    EXPECT_TRUE(tresor.HandleKey(31, 0x0100));
    EXPECT_EQ(tresor.GetVertZoom(), -10) << "below -9 the vertical zoom stays";
}

TEST_F(TresorTest, ATickedCategoryObjectiveAddsItsWeeklyShareOverFiveYears) {
    auto compte = New("Courant.cpt");
    const std::int16_t loisirs = AddCategorie(*compte, "Loisirs", 300.0);
    QLRCompteTresor tresor(*compte, false);
    // Showing the simulation is what builds the items and the simulated cumul, so the item lookups
    // come after it.
    tresor.SetShowSimulation(true);
    ASSERT_TRUE(tresor.AreItemsBuilt());
    EXPECT_EQ(tresor.GetHorizonStart(), today);
    // The horizon is 5 * 365 days. The leap day of 2028 falls inside it, so it ends on 14 June
    // 2029 and not on the 15th.
    EXPECT_EQ(tresor.GetHorizonEnd(), today + 1825u * kTresorDay);
    const std::uint32_t index = FindItem(tresor, TresorSimuDataItem::kCategorie, loisirs);
    ASSERT_NE(index, 0u) << "every category has its item";
    EXPECT_EQ(tresor.GetItem(index).enabled, 0);
    // An unticked item is listed but adds nothing to the curve.
    EXPECT_TRUE(Steps(tresor.GetSimulatedCumul()).empty());

    // Ticking applies the item's occurrences at once and creates its state record, so the item
    // must be fetched again afterwards to see its simuID.
    tresor.SetItemEnabled(index, true);
    const auto steps = Steps(tresor.GetSimulatedCumul());
    // 1825 days hold 260 whole weeks; with the occurrence of the first day that makes 261.
    ASSERT_EQ(steps.size(), 261u);
    // Week after week at noon, summer time or not.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, AddDaysToCPDate(today, static_cast<std::int64_t>(i) * 7)) << i;
        // 300 a month is 3600 a year, and 3600 / 52 = 69.2307… a week. The tolerance absorbs the
        // rounding left by subtracting two running balances.
        EXPECT_NEAR(steps[i].second, 69.23076923076923, 1e-9) << i;
    }
    // The state lives in a Simulation record of type 2.
    const TresorSimuDataItem item = tresor.GetItem(index);
    ASSERT_NE(item.simuID, 0);
    Simulation record;
    ASSERT_TRUE(compte->GetSimulationsSet()->SafeGet(item.simuID, &record, sizeof record));
    EXPECT_EQ(std::make_tuple(record.type, record.enabled, record.resID),
              std::make_tuple(std::uint8_t{2}, std::uint8_t{1}, static_cast<std::uint16_t>(loisirs)));

    tresor.SetItemEnabled(index, false);
    EXPECT_TRUE(Steps(tresor.GetSimulatedCumul()).empty()) << "unticking takes every occurrence off";
    // The state record stays after unticking, with enabled at 0, under the ID it was given when
    // first ticked. Clearing the flag rather than deleting the record is what lets the same ID be
    // read again here.
    ASSERT_TRUE(compte->GetSimulationsSet()->SafeGet(item.simuID, &record, sizeof record));
    EXPECT_EQ(record.enabled, 0);

    // An objective brought to 0 loses its item; a new category arrives ticked and applied.
    Categorie categorie;
    // Reads the whole record, changes the objective and writes it back, so the other fields are
    // kept. No call is made on the forecast: it must follow the change in the set by itself.
    compte->GetCategoriesSet()->Get(loisirs, &categorie, sizeof categorie);
    categorie.objectif = 0.0;
    compte->GetCategoriesSet()->Set(loisirs, &categorie, sizeof categorie);
    EXPECT_EQ(FindItem(tresor, TresorSimuDataItem::kCategorie, loisirs), 0u);
    // Unlike a category present when the items were built, which starts unticked, one that arrives
    // while the forecast is live is ticked straight away. The 261 steps below are its own, since
    // the item of the first category is gone.
    const std::int16_t voyages = AddCategorie(*compte, "Voyages", 30.0);
    const std::uint32_t added = FindItem(tresor, TresorSimuDataItem::kCategorie, voyages);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(tresor.GetItem(added).enabled, 1);
    EXPECT_EQ(Steps(tresor.GetSimulatedCumul()).size(), 261u);
}

TEST_F(TresorTest, ASimulationStartsTodayCountsItsOccurrencesAndSkipsExcludedMonths) {
    auto compte = New("Courant.cpt");
    Simulation simulation = MakeSimulation("100+Ni\x8Fme()", period_unit::kMonths);
    // numberLimit counts only while hasNbrLimit is set. Without the pair, the monthly occurrences
    // would go on to the end of the five-year horizon.
    simulation.hasNbrLimit = 1;
    simulation.numberLimit = 3;
    simulation.SetMonthEnabled(7, false);
    const std::int16_t id = AddRecord(*compte->GetSimulationsSet(), "Prime", &simulation, sizeof simulation);
    QLRCompteTresor tresor(*compte, false);
    tresor.SetShowSimulation(true);
    ASSERT_NE(FindItem(tresor, TresorSimuDataItem::kSimulation, id), 0u);
    // Traced by month: 15 June is occurrence 0 and gives 100 + 0; July is excluded and leaves the
    // counter alone; 15 August gives 100 + 1 and 15 September 100 + 2. That makes three, so the
    // limit stops it there. Had July been counted, the series would end in August.
    const auto steps = Steps(tresor.GetSimulatedCumul());
    const std::vector<std::pair<CPDate, double>> expected = {
        {today, 100.0}, {MakeCPDate(15, 8, 2024), 101.0}, {MakeCPDate(15, 9, 2024), 102.0}};
    EXPECT_EQ(steps, expected) << "July skipped and not counted; 'Nième' counts the occurrences";
}

// The simulated curve is the final one plus the ticked items: it follows a new opening balance and
// totals computed anew, which no operation hook tells.
TEST_F(TresorTest, TheSimulatedCurveFollowsTheOpeningBalanceAndRecomputedTotals) {
    auto compte = New("Courant.cpt");
    Simulation simulation = MakeSimulation("100", period_unit::kMonths);
    // Limited to one occurrence, the simulation adds a single 100 on 15 June, so the gap between
    // the two curves on 1 August is exactly 100 whenever they agree.
    simulation.hasNbrLimit = 1;
    simulation.numberLimit = 1;
    AddRecord(*compte->GetSimulationsSet(), "Prime", &simulation, sizeof simulation);
    Add(*compte, "Salaire", 6000.0, 1, MakeCPDate(1, 7, 2024));
    QLRCompteTresor tresor(*compte, false);
    tresor.Attach(nullptr);
    tresor.SetShowSimulation(true);
    const CPDate later = MakeCPDate(1, 8, 2024);
    // Gives the account's final balance first, then the simulated one, both read anew at each
    // call. The account's own cumul and the forecast's copy are separate, which is why one can be
    // ahead of the other.
    const auto balances = [&] {
        return std::make_pair(compte->GetTotaux()->GetTresorCumulFinal().GetBalanceAt(later),
                              tresor.GetSimulatedCumul().GetBalanceAt(later));
    };
    EXPECT_EQ(balances(), std::make_pair(6000.0, 6100.0));

    // The report is read before it is changed, so that only the engaged amount moves and the other
    // opening amounts are written back as they were.
    MontantSet report;
    compte->GetReport(report);
    report.engage += 500.0;
    compte->SetReport(report);
    EXPECT_EQ(balances(), std::make_pair(6500.0, 6600.0)) << "a new opening balance";

    // An operation the forecast did not see (it no longer listens), then the totals computed anew.
    compte->RemoveListener(&tresor);
    Add(*compte, "Loyer", -700.0, 1, MakeCPDate(2, 7, 2024));
    // The account's total has taken the -700 while the simulated curve still shows 6600. This
    // proves that the forecast really missed the operation, without which the recomputation below
    // would show nothing.
    EXPECT_EQ(balances(), std::make_pair(5800.0, 6600.0));
    compte->GetTotaux()->RecomputeAll();
    EXPECT_EQ(balances(), std::make_pair(5800.0, 5900.0)) << "totals computed anew";
    // The three are the simulation on 15 June, the salary on 1 July and the rent on 2 July. The
    // rebuild starts again from the final curve and then adds the ticked items, so nothing is
    // added on top of an earlier result.
    EXPECT_EQ(Steps(tresor.GetSimulatedCumul()).size(), 3u) << "the simulation applied once, not twice";
}

TEST_F(TresorTest, AFailingFormulaIsToldOnceAndItsOccurrencesCountZero) {
    auto compte = New("Courant.cpt");
    Simulation simulation = MakeSimulation("12*(", period_unit::kWeeks);
    AddRecord(*compte->GetSimulationsSet(), "Cassée", &simulation, sizeof simulation);
    // The alert is announced before the forecast is built, because evaluating the formula is what
    // raises it. A single alert is expected although the formula serves 261 weekly occurrences, so
    // the failure must not be told again for each date.
    prompts.ExpectAlert("Impossible d'\xC3\xA9valuer la formule : 12*(\xC2\xA0!");
    QLRCompteTresor tresor(*compte, false);
    tresor.SetShowSimulation(true);
    const auto steps = Steps(tresor.GetSimulatedCumul());
    // A failed amount keeps its date in the cumul with a change of zero, so the number of steps is
    // the same as for a valid weekly simulation.
    EXPECT_EQ(steps.size(), 261u);
    for (const auto& step : steps)
        EXPECT_EQ(step.second, 0.0);
}

TEST_F(TresorTest, AutomaticOperationsTickedAndUntickedKeepTheirStateRecord) {
    auto compte = New("Courant.cpt");
    OperationAuto automatic;
    automatic.next = MakeCPDate(1, 7, 2024);
    automatic.periode = 1;
    automatic.periodeUnit = period_unit::kMonths;
    // debCred 0 makes the amount a debit: the formula "50" shows up as -50 in the steps.
    automatic.debCred = 0;
    P("50").CopyTo(automatic.montant);
    const std::int16_t loyer = AddRecord(*compte->GetOpAutosSet(), "Loyer", &automatic, sizeof automatic);
    // A step that does not move on stops the schedule after its first occurrence.
    OperationAuto stuck = automatic;
    stuck.periode = 0;
    // The literal is cut after \x8E because a hexadecimal escape takes as many hex digits as
    // follow it, and the letter e is one. Joined, it would name a different, too large character.
    const std::int16_t bloquee = AddRecord(*compte->GetOpAutosSet(), "Bloqu\x8E" "e", &stuck, sizeof stuck);
    // The state record of an automatic operation that is gone goes at the build.
    Simulation orphan;
    orphan.type = TresorSimuDataItem::kAutomatique;
    // No automatic operation of this account has this ID, so the record points at nothing and is
    // due to be removed when the items are built.
    orphan.resID = 999;
    const std::int16_t orphanID = AddRecord(*compte->GetSimulationsSet(), "", &orphan, sizeof orphan);

    QLRCompteTresor tresor(*compte, false);
    tresor.SetShowSimulation(true);
    EXPECT_FALSE(compte->GetSimulationsSet()->Exists(orphanID));
    const std::uint32_t index = FindItem(tresor, TresorSimuDataItem::kAutomatique, loyer);
    ASSERT_NE(index, 0u);
    // Listing an automatic operation does not create a state record; that waits for the first
    // tick, and 0 means there is none yet.
    EXPECT_EQ(tresor.GetItem(index).simuID, 0);

    tresor.SetItemEnabled(index, true);
    const std::int16_t state = tresor.GetItem(index).simuID;
    ASSERT_NE(state, 0);
    Simulation record;
    ASSERT_TRUE(compte->GetSimulationsSet()->SafeGet(state, &record, sizeof record));
    EXPECT_EQ(std::make_tuple(record.type, record.enabled, record.resID),
              std::make_tuple(std::uint8_t{1}, std::uint8_t{1}, static_cast<std::uint16_t>(loyer)));
    const auto steps = Steps(tresor.GetSimulatedCumul());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(MakeCPDate(1, 7, 2024), -50.0));
    EXPECT_EQ(steps.size(), 60u) << "the 1st of each month from July 2024 to May 2029";

    tresor.SetItemEnabled(index, false);
    ASSERT_TRUE(compte->GetSimulationsSet()->SafeGet(state, &record, sizeof record));
    EXPECT_EQ(record.enabled, 0);
    EXPECT_TRUE(Steps(tresor.GetSimulatedCumul()).empty());

    // The other operation is unticked by now, so the single step belongs to this one. With a
    // period of 0 the next date equals the current one; the schedule must notice this, or it would
    // loop on the same day.
    tresor.SetItemEnabled(FindItem(tresor, TresorSimuDataItem::kAutomatique, bloquee), true);
    EXPECT_EQ(Steps(tresor.GetSimulatedCumul()).size(), 1u);
}

TEST_F(TresorTest, DeletingTakesOnlyStandAloneSimulationsAndTheirOccurrencesOnce) {
    auto compte = New("Courant.cpt");
    Simulation simulation = MakeSimulation("20", period_unit::kWeeks);
    const std::int16_t id = AddRecord(*compte->GetSimulationsSet(), "Courses", &simulation, sizeof simulation);
    const std::int16_t loisirs = AddCategorie(*compte, "Loisirs", 300.0);
    QLRCompteTresor tresor(*compte, false);
    tresor.SetShowSimulation(true);
    ASSERT_EQ(Steps(tresor.GetSimulatedCumul()).size(), 261u);
    // Both indexes are taken before the refused deletion and used again after it, which holds
    // because a refusal leaves the list as it was.
    const std::uint32_t simuIndex = FindItem(tresor, TresorSimuDataItem::kSimulation, id);
    const std::uint32_t categoryIndex = FindItem(tresor, TresorSimuDataItem::kCategorie, loisirs);

    // Refused: nothing goes.
    prompts.ExpectAlert(std::nullopt, 2);
    tresor.DeleteSimulations({simuIndex});
    EXPECT_TRUE(compte->GetSimulationsSet()->Exists(id));

    prompts.ExpectAlert("Confirmez-vous la suppression des \xC3\xA9l\xC3\xA9ments de simulation "
                        "s\xC3\xA9lectionn\xC3\xA9s ?",
                        1);
    // The selection mixes a simulation, which can go, with a category, which cannot. The first is
    // deleted, the second stays with a single beep, and its presence does not stop the rest of the
    // selection.
    tresor.DeleteSimulations({simuIndex, categoryIndex});
    EXPECT_FALSE(compte->GetSimulationsSet()->Exists(id));
    EXPECT_EQ(FindItem(tresor, TresorSimuDataItem::kSimulation, id), 0u);
    EXPECT_NE(FindItem(tresor, TresorSimuDataItem::kCategorie, loisirs), 0u) << "a category stays";
    EXPECT_EQ(beeps, 1);
    // Occurrences taken off twice would leave steps of -20, so an empty list proves both that they
    // went and that they went once.
    EXPECT_TRUE(Steps(tresor.GetSimulatedCumul()).empty()) << "the occurrences are taken off, once";
}

TEST_F(TresorTest, TheListWritesAndSortsItsCellsAsTheyShow) {
    auto compte = New("Courant.cpt");
    const std::int16_t maison = AddCategorie(*compte, "Maison", 650.0);
    Simulation quarterly = MakeSimulation("250", period_unit::kMonths, 3);
    quarterly.debCred = 0;
    quarterly.next = MakeCPDate(15, 1, 2025);
    const std::int16_t impots = AddRecord(*compte->GetSimulationsSet(), "Imp\x99ts", &quarterly, sizeof quarterly);
    Simulation monthly = MakeSimulation("250", period_unit::kMonths, 1);
    monthly.next = MakeCPDate(1, 2, 2025);
    monthly.hasDateLimit = 1;
    monthly.dateLimit = MakeCPDate(1, 2, 2026);
    const std::int16_t prime = AddRecord(*compte->GetSimulationsSet(), "Prime", &monthly, sizeof monthly);
    QLRCompteTresor tresor(*compte, false);
    tresor.SetShowSimulation(true);
    // The items are copied by value, so the sorts further down do not change what these cells are
    // checked against.
    const TresorSimuDataItem category = tresor.GetItem(FindItem(tresor, TresorSimuDataItem::kCategorie, maison));
    const TresorSimuDataItem first = tresor.GetItem(FindItem(tresor, TresorSimuDataItem::kSimulation, impots));
    const TresorSimuDataItem second = tresor.GetItem(FindItem(tresor, TresorSimuDataItem::kSimulation, prime));

    // An unticked item has an empty check cell and a ticked one an S. A category ends with the
    // horizon and shows its weekly share, 650 * 12 / 52 = 150,00. A simulation shows its formula,
    // with a minus for a debit. A period of 1 drops its number, so "mois" stands beside "3 mois".
    const struct {
        const TresorSimuDataItem* item;
        std::int16_t column;
        std::string text;
    } cells[] = {
        {&category, col::kEnabled, ""},          {&first, col::kEnabled, "S"},
        {&category, col::kType, "Cat\x8Egorie"}, {&first, col::kType, "Simulation"},
        {&category, col::kLibelle, "Maison"},    {&first, col::kLibelle, "Imp\x99ts"},
        {&category, col::kStart, "aujourd'hui"}, {&first, col::kStart, "15/01/25"},
        {&category, col::kEnd, "14/06/29"},      {&second, col::kEnd, "01/02/26"},
        {&category, col::kPeriod, "semaines"},   {&first, col::kPeriod, "3 mois"},
        {&second, col::kPeriod, "mois"},         {&category, col::kMontant, "150,00"},
        {&first, col::kMontant, "-250"},         {&second, col::kMontant, "250"},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(Text(tresor, *cell.item, cell.column), cell.text) << cell.column;

    // Dates sort as they are written, day first: 1 February before 15 January.
    tresor.SetSort(col::kStart, true, col::kLibelle, true);
    // Categories are skipped, as the order is checked for the two simulations alone. Compared as
    // text, "01/02/25" comes before "15/01/25" although it is the later day.
    std::vector<std::int16_t> order;
    for (std::uint32_t index = 1; index <= tresor.CountItems(); ++index) {
        const TresorSimuDataItem item = tresor.GetItem(index);
        if (item.type == TresorSimuDataItem::kSimulation)
            order.push_back(item.simuID);
    }
    EXPECT_EQ(order, (std::vector<std::int16_t>{prime, impots}));
    // Turning the first key round swaps the two; the second key keeps its direction and plays no
    // part, since the two dates differ.
    tresor.SetSort(col::kStart, false, col::kLibelle, true);
    order.clear();
    for (std::uint32_t index = 1; index <= tresor.CountItems(); ++index) {
        const TresorSimuDataItem item = tresor.GetItem(index);
        if (item.type == TresorSimuDataItem::kSimulation)
            order.push_back(item.simuID);
    }
    EXPECT_EQ(order, (std::vector<std::int16_t>{impots, prime}));
}

TEST_F(TresorTest, TheListHeaderKeepsItsColumnsInTheAccount) {
    auto compte = New("Courant.cpt");
    // Column positions are 1-based and are turned into IDs, so the comparison holds the visible
    // columns and their order, not their places in the full set.
    const auto shown = [](QLRCompteTresorSimuHeader& header) {
        std::vector<std::int16_t> ids;
        for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
            if (header.IsColumnVisible(index))
                ids.push_back(header.GetColumnID(index));
        }
        return ids;
    };
    {
        // This forecast lives in a scope of its own: it is destroyed before the second one opens,
        // so the width and the visibility seen later can come only from the account.
        QLRCompteTresor tresor(*compte, false);
        QLRCompteTresorSimuHeader& header = tresor.GetSimuHeader();
        header.Refresh();
        EXPECT_EQ(shown(header), (std::vector<std::int16_t>{col::kEnabled, col::kLibelle, col::kType, col::kPeriod,
                                                             col::kMontant}));
        // Columns are looked up by ID each time, because the setters take a position and not an
        // ID.
        header.SetColumnWidth(header.FindColumnByID(col::kLibelle), 300);
        header.SetColumnVisible(header.FindColumnByID(col::kStart), true);
    }
    Str255 name;
    ASSERT_TRUE(compte->GetPreferencesSet()->Exists(QLRCompteTresorSimuHeader::kRecordID));
    compte->GetPreferencesSet()->GetName(QLRCompteTresorSimuHeader::kRecordID, name);
    EXPECT_EQ(Bytes(name), "Simulations (colonnes)");

    QLRCompteTresor tresor(*compte, false);
    QLRCompteTresorSimuHeader& header = tresor.GetSimuHeader();
    // Refresh comes before the lookups, as it did for the first forecast, so that the stored
    // columns are in place when they are read.
    header.Refresh();
    const std::int16_t libelle = header.FindColumnByID(col::kLibelle);
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    ASSERT_TRUE(header.GetColumnWidthInfo(libelle, id, visible, width, style));
    EXPECT_EQ(width, 300) << "the stored width comes back";
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumnByID(col::kStart)));

    // The corner's chooser: every titled column, then "Présentation d'origine", which brings the
    // default columns back.
    platform::EnsureApplication();
    QLRCompteTresorSimuDisplayView chooser(tresor, nullptr, 9);
    CPMenu menu;
    chooser.BuildColumnMenu(menu);
    ASSERT_EQ(menu.CountItems(), 9);
    Str255 last;
    menu.GetItemText(9, last);
    EXPECT_EQ(Bytes(last), "Pr\x8Esentation d'origine");
    // The last entry does not toggle a column. It undoes both changes made above: the label goes
    // from 300 back to 150 and the start column is hidden again.
    chooser.ChooseColumnMenuItem(9);
    ASSERT_TRUE(header.GetColumnWidthInfo(header.FindColumnByID(col::kLibelle), id, visible, width, style));
    EXPECT_EQ(width, 150);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(col::kStart)));
}

TEST_F(TresorTest, TheRuleLabelsHalvesFromTwoLinesAndQuartersFromFour) {
    // From -1000 to 2000 by 1000 there are three steps. The marks are cut at quarters, so 3 * 4 =
    // 12 are expected at each size; how many of them carry a label depends on the room.
    QLRTresorScale scale;
    scale.top = 2000.0;
    scale.bottom = -1000.0;
    scale.step = 1000.0;
    scale.zero = 400;
    const std::int16_t h = 18;
    const struct {
        double stepPx;
        // A step of exactly two or four lines is still too small for the next level; one pixel
        // more brings it. With lines of 18, a step of 36 pixels has one label, 37 and 72 have two,
        // and 73 has four.
        int labelsPerStep;
    } cases[] = {{2 * h, 1}, {2 * h + 1, 2}, {4 * h, 2}, {4 * h + 1, 4}};
    for (const auto& c : cases) {
        // Derived from the wanted pixel height of one step, since the function reads the scale and
        // not the step's height. The range of -10000 to 10000 is wide enough to keep the image's
        // marks from being clipped.
        scale.pixelsPerUnit = c.stepPx / scale.step;
        int labelled = 0;
        int ticks = 0;
        for (const TresorRuleMark& mark : ComputeTresorRuleMarks(scale, h, -10000, 10000)) {
            ++ticks;
            labelled += mark.labelled ? 1 : 0;
        }
        EXPECT_EQ(ticks, 12) << c.stepPx;
        EXPECT_EQ(labelled, 3 * c.labelsPerStep) << c.stepPx;
    }
    // A step that is not a positive number draws no steps.
    scale.step = 0.0;
    EXPECT_TRUE(ComputeTresorRuleMarks(scale, h, -10000, 10000).empty());
    // NaN is tried apart from 0 because its comparisons are false: a test such as `step <= 0`
    // would let it through.
    scale.step = std::nan("");
    EXPECT_TRUE(ComputeTresorRuleMarks(scale, h, -10000, 10000).empty());

    QLRTresorScale wide;
    wide.width = 1000;
    wide.height = 200;
    std::int16_t across = 0;
    std::int16_t down = 0;
    // Pages are rounded up: 1000 / 300 needs four across, and 200 fits in a page of 300, which
    // gives one down.
    TresorPageCount(wide, Rect{0, 0, 300, 300}, across, down);
    EXPECT_EQ(std::make_pair(across, down), std::make_pair(std::int16_t{4}, std::int16_t{1}));
}

TEST_F(TresorTest, TheCurvesMonthsAreNamedWholeOrShortOrByTheirLetterAsTheirRoomAllows) {
    platform::EnsureApplication();
    auto compte = New("Courant.cpt");
    RecordingTresor tresor(*compte, false);
    tresor.OpenInWindow(nullptr);
    ASSERT_NE(tresor.GetView(), nullptr);
    // Every form a month may be named in, and every cut of its full name.
    std::set<std::string> whole;
    std::set<std::string> cut;
    for (std::uint16_t month = 1; month <= 12; ++month) {
        Str255 name{};
        GetMonthName(month, name);
        // Collects the proper prefixes of the name, lengths 1 to one less than the full one;
        // name[0] is the Pascal length and the text starts at name + 1. A prefix may also be an
        // allowed short form, which is why the check below asks whether a text is in `whole` and
        // not whether it is in `cut`.
        for (std::uint8_t length = 1; length < name[0]; ++length)
            cut.insert(std::string(reinterpret_cast<const char*>(name + 1), length));
        whole.insert(Bytes(name));
        GetShortMonthName(month, false, name);
        whole.insert(Bytes(name));
        GetShortMonthName(month, true, name);
        whole.insert(Bytes(name));
    }
    // Draws the whole image into a recording context and keeps the shown texts that are a month's
    // name or a piece of one; amounts and other labels are passed over. The area is made far wider
    // than the image so that no month is clipped. The scale is read again at each call, as the
    // zoom changes between them.
    const auto monthsDrawn = [&] {
        const QLRTresorScale& scale = tresor.GetScale();
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, static_cast<std::int16_t>(scale.height), 32000}, true);
        tresor.GetView()->DrawImage(env, Rect{0, 0, static_cast<std::int16_t>(scale.height), 32000}, 0, 0, true);
        std::vector<std::string> months;
        for (const auto& call : context.Named("ShowText")) {
            // The recorded text is brought to Mac Roman bytes before the lookup, since both sets
            // hold names in that form; otherwise an accented month would match neither.
            const std::string text = Bytes(MacRomanText(call.text.c_str()).GetPtr());
            if (whole.count(text) != 0 || cut.count(text) != 0)
                months.push_back(text);
        }
        return months;
    };
    // At the first zoom a month has about 30 points: each is named, and whole.
    while (tresor.GetHorizZoom() > 1)
        ASSERT_TRUE(tresor.ProcessCommand(qlr_tresor_command::kNarrow));
    std::vector<std::string> narrow = monthsDrawn();
    // Guards the loop below, which would pass on an empty list if no month had been drawn.
    ASSERT_GE(narrow.size(), 12u);
    for (const std::string& month : narrow)
        EXPECT_NE(whole.count(month), 0u) << "cut: " << month;
    // Wider, the full names.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tresor.ProcessCommand(qlr_tresor_command::kWiden));
    const std::vector<std::string> wide = monthsDrawn();
    EXPECT_NE(std::find(wide.begin(), wide.end(), "Janvier"), wide.end());
    EXPECT_NE(std::find(wide.begin(), wide.end(), "D\x8E" "cembre"), wide.end());
}

// A month's tick stands on the first column of the month's first day: where an operation of that
// day steps the curve, and where the cursor starts reading that day (the column before it reads
// the month's last day), at the zoom that fills the window and wider.
TEST_F(TresorTest, AMonthsTickStandsWhereItsFirstDayBeginsForTheCurveAndTheCursor) {
    platform::EnsureApplication();
    auto compte = New("Courant.cpt");
    // An operation on the first of each month from February makes the curve step on the day of
    // each tick. The amounts are not zero, so each leaves a vertical stroke to find.
    for (std::uint16_t month = 2; month <= 12; ++month)
        Add(*compte, "Virement", 100.0 * month, 1, MakeCPDate(1, month, 2024));
    RecordingTresor tresor(*compte, false);
    tresor.OpenInWindow(nullptr);
    ASSERT_NE(tresor.GetView(), nullptr);
    // Measures three zooms, widening at the end of each pass. The scale, the context and the
    // strokes belong to one pass, so strokes of different zooms do not mix.
    for (int zoom = 0; zoom < 3; ++zoom) {
        const QLRTresorScale& scale = tresor.GetScale();
        SCOPED_TRACE(scale.pixelsPerDay);
        testing_views::RecordingContext context;
        const Rect area{0, 0, static_cast<std::int16_t>(scale.height), 32000};
        CPQuartzGraphicEnv env(&context, area, true);
        tresor.GetView()->DrawImage(env, area, 0, 0, true);
        // The vertical strokes: the ticks are 4 points long across the zero line, the curve's
        // steps longer (today's line crosses the whole image).
        std::vector<int> ticks;
        std::set<int> steps;
        const std::vector<testing_views::RecordedCall>& calls = context.Calls();
        // Looks at neighbouring calls in pairs; a move followed by a line at the same x is a
        // vertical stroke. Writing `n + 1 < size` rather than `n < size - 1` also holds for an
        // empty list, where the subtraction would wrap round.
        for (std::size_t n = 0; n + 1 < calls.size(); ++n) {
            if (calls[n].name != "MoveToPoint" || calls[n + 1].name != "AddLineToPoint" ||
                calls[n].numbers[0] != calls[n + 1].numbers[0])
                continue;
            const double length = std::abs(calls[n + 1].numbers[1] - calls[n].numbers[1]);
            // The cast drops any fraction, so that a stroke placed inside a pixel is compared by
            // its column, the unit SetCursorPixel works in.
            const auto column = static_cast<int>(calls[n].numbers[0]);
            if (length == 4)
                ticks.push_back(column);
            else if (length > 4 && length < scale.height)
                steps.insert(column);
        }
        // Must stop the test when it fails: the loop matches ticks to months by position, index 0
        // being February, and one tick more or less would shift the months after it.
        ASSERT_EQ(ticks.size(), 11u) << "February to December";
        for (std::size_t month = 0; month < ticks.size(); ++month) {
            const CPDate first = MakeCPDate(1, static_cast<std::uint32_t>(month + 2), 2024);
            const int tick = ticks[month];
            EXPECT_EQ(steps.count(tick), 1u) << "month " << month + 2 << " tick " << tick;
            // The tick's own column has to read the first of the month and the column to its left
            // the day before, which pins the boundary between the two days to the pixel.
            tresor.GetView()->SetCursorPixel(tick);
            EXPECT_EQ(tresor.GetView()->GetCursorDate(), first) << "month " << month + 2 << " tick " << tick;
            tresor.GetView()->SetCursorPixel(tick - 1);
            EXPECT_EQ(tresor.GetView()->GetCursorDate(), AddDaysToCPDate(first, -1)) << "month " << month + 2;
        }
        ASSERT_TRUE(tresor.ProcessCommand(qlr_tresor_command::kWiden));
    }
}

TEST_F(TresorTest, TheCurveInAWindowOfItsOwnMovesItsCursorAndShowsTheDetail) {
    platform::EnsureApplication();
    auto compte = New("Courant.cpt");
    // The fourth argument is the operation's status and decides which balances count it. On 15
    // June the salary with 2 is in the bank balance, the rent with 1 is not but enters the next
    // one, and the purchase of 20 June is still to come.
    Add(*compte, "Salaire", 2500.0, 2, MakeCPDate(28, 5, 2024));
    Add(*compte, "Loyer", -800.0, 1, MakeCPDate(5, 6, 2024));
    Add(*compte, "Courses", -120.0, 0, MakeCPDate(20, 6, 2024));
    Simulation simulation = MakeSimulation("150", period_unit::kWeeks, 2);
    AddRecord(*compte->GetSimulationsSet(), "Vacances", &simulation, sizeof simulation);
    AddCategorie(*compte, "Loisirs", 300.0);

    QLRCompteTresorPrefs prefs;
    // Stored before the forecast is built, so the window opens with the grid and the simulation
    // list without a further command; GetSimuListView is not null for that reason.
    prefs.showGrid = 1;
    prefs.showSimulation = 1;
    compte->SetTresorPrefs(prefs);
    RecordingTresor tresor(*compte, false);
    tresor.OpenInWindow(nullptr);
    ASSERT_NE(tresor.GetView(), nullptr);
    ASSERT_NE(tresor.GetSimuListView(), nullptr);
    EXPECT_EQ(tresor.GetView()->GetCursorDate(), today);
    CPDate start = 0;
    CPDate end = 0;
    EXPECT_FALSE(tresor.GetSelectedDates(start, end));

    // The header without a range: the date and the four balances.
    std::string line;
    for (const auto& piece : tresor.GetHeaderView()->GetPieces())
        line += Bytes(piece.text.GetPtr());
    // 2500 in the bank; 2500 - 800 = 1700 for the next two balances; 1700 + 150 = 1850 simulated,
    // as the simulation starts today. The unticked category adds nothing.
    EXPECT_EQ(line, "Date : 15/06/24, Solde en banque : 2500,00 \xA5 Solde r\x8E" "el : 1700,00 \xA5 Solde final : "
                    "1700,00 \xA5 Simulation : 1850,00");
    QWidget* window = tresor.GetWindow()->GetNSWindow()->GetWidget();
    // Lets the window handle its pending events before the picture is taken, so that it has been
    // laid out and painted.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window, "tresor-courbe").empty());

    // A click in the list's check column ticks the row's item and keeps its state.
    const TresorSimuDataItem first = tresor.GetItem(1);
    ASSERT_EQ(first.enabled, 0);
    // CellAction counts rows from 0 while GetItem and GetCellText count from 1, so row 0 here is
    // item 1.
    tresor.GetSimuListView()->CellAction(0, col::kEnabled);
    EXPECT_EQ(tresor.GetItem(1).enabled, 1);
    EXPECT_NE(tresor.GetItem(1).simuID, 0);
    Str255 mark;
    tresor.GetSimuListView()->GetCellText(1, col::kEnabled, mark);
    EXPECT_EQ(Bytes(mark), "S");
    tresor.GetSimuListView()->CellAction(0, col::kEnabled);
    EXPECT_EQ(tresor.GetItem(1).enabled, 0);

    // ShowDetail: the cursor's day, then a range (or its first day alone).
    tresor.ShowDetail(false);
    // Without a range, the cursor's day serves as both first and last date.
    EXPECT_EQ(std::make_tuple(tresor.detailFirst, tresor.detailLast, tresor.detailMask),
              std::make_tuple(today, today, std::uint16_t{7}));
    // The dates are given backwards on purpose: the selection must put them in order, and the
    // later checks rely on start being the 1st.
    tresor.SelectDates(MakeCPDate(20, 6, 2024), MakeCPDate(1, 6, 2024));
    ASSERT_TRUE(tresor.GetSelectedDates(start, end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(MakeCPDate(1, 6, 2024), MakeCPDate(20, 6, 2024)));
    tresor.ShowDetail(false);
    EXPECT_EQ(std::make_pair(tresor.detailFirst, tresor.detailLast), std::make_pair(start, end));
    // With a range selected, true keeps its first day alone, while false above passed the range
    // whole.
    tresor.ShowDetail(true);
    EXPECT_EQ(std::make_pair(tresor.detailFirst, tresor.detailLast), std::make_pair(start, start));
    // The header's pieces are rebuilt by Update; read before it, they could still be those of the
    // single day.
    tresor.GetHeaderView()->Update();
    line.clear();
    for (const auto& piece : tresor.GetHeaderView()->GetPieces())
        line += Bytes(piece.text.GetPtr());
    // A search for the prefix from position 0 alone, so the result is 0 only if the line begins
    // with it. The amounts that follow are left unchecked.
    EXPECT_EQ(line.rfind("Du 01/06/24 au 20/06/24 : Solde en banque mini : ", 0), 0u) << line;
    tresor.GetView()->SetCursorVisible(true);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window, "tresor-plage").empty());

    // Cursor keys stay within the period; a period start after the cursor moves it.
    tresor.GetView()->SetCursorDate(MakeCPDate(1, 1, 2024));
    // The cursor is already on the first day of the period, so stepping back must leave it there;
    // forward moves it by one day.
    tresor.ProcessCommand(cmd::kCursorBack);
    EXPECT_EQ(tresor.GetView()->GetCursorDate(), MakeCPDate(1, 1, 2024));
    tresor.ProcessCommand(cmd::kCursorForward);
    EXPECT_EQ(tresor.GetView()->GetCursorDate(), MakeCPDate(2, 1, 2024));
    prompts.ExpectText("Date de d\xC3\xA9" "but de p\xC3\xA9riode ?", "01/03/24");
    tresor.ProcessCommand(cmd::kPeriodStart);
    // Moving the start keeps the length at twelve months. The cursor was on 2 January, now before
    // the period, so it is brought to the new start.
    EXPECT_EQ(tresor.GetPeriod().CountMonths(), 12);
    EXPECT_EQ(GetCPDateMonth(tresor.GetPeriod().GetStartDate()), 3);
    EXPECT_EQ(tresor.GetView()->GetCursorDate(), tresor.GetPeriod().GetStartDate());
    prompts.ExpectText(std::nullopt, "pas une date");
    tresor.ProcessCommand(cmd::kPeriodStart);
    EXPECT_EQ(GetCPDateMonth(tresor.GetPeriod().GetStartDate()), 3) << "a text that is no date changes nothing";
    bool enabled = false;
    bool marked = false;
    // The month-count commands follow one another, so the one after kThreeMonths sets six months.
    // The mark, not the enabled state, tells which length is in force.
    tresor.ProcessCommand(cmd::kThreeMonths + 1);
    tresor.ValidateCommand(cmd::kThreeMonths + 1, enabled, marked);
    EXPECT_TRUE(marked) << "six months";
    // Closes the window while the forecast and the account are still alive, before both leave
    // scope at the end of the test.
    tresor.CloseView();
}

}  // namespace
