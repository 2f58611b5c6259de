// The dates payment modes give, the order of reconciliation, what deferred-debit cards owe and
// the account's alerts in the group's schedule.

#include "tests/documents/account/AccountTesting.h"

#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/text/DateText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_pstring::P;

// The day fields are unsigned, so a negative day is stored wrapped: -1 becomes 65535. The code
// applying the rule has to read it back as signed to see -1, the last working day.
ModeTypeInfo Differed(std::int16_t monthDay, std::int16_t stopDay) {
    ModeTypeInfo info;
    info.Enabled = 1;
    info.ModeType = ModeTypeInfo::kDiffered;
    info.Types.Differed.MonthDay = static_cast<std::uint16_t>(monthDay);
    info.Types.Differed.StopDay = static_cast<std::uint16_t>(stopDay);
    return info;
}

// A negative number of days moves the date back. It goes through the same unsigned storage as the
// days in Differed.
ModeTypeInfo Delta(std::int16_t days) {
    ModeTypeInfo info;
    info.Enabled = 1;
    info.ModeType = ModeTypeInfo::kDelta;
    info.Types.Delta.DeltaDay = static_cast<std::uint16_t>(days);
    return info;
}

// Day and month are not padded, so expected texts read "5/4/2023", and the time of day is left out
// of the comparison.
std::string Day(CPDate date) {
    return std::to_string(GetCPDateDay(date)) + "/" + std::to_string(GetCPDateMonth(date)) + "/" +
           std::to_string(GetCPDateYear(date));
}

TEST(ModeDatesTest, ARuleMovesTheDateOrDefersItToADayOfALaterMonth) {
    // 7 stands for a kind of rule the code does not know. The last case below shows that the date
    // then comes back unchanged.
    ModeTypeInfo other;
    other.Enabled = 1;
    other.ModeType = 7;
    // A date past the stop day counts for the next month, and a due day lower than the stop day
    // adds one month more. With Differed(5, 25), 20 March gives 5 April and 27 March gives 5 May.
    // With Differed(31, 10), 12 January aims at 31 February, which is cut to the 28th or, in 2024,
    // the 29th. With -1, December 2022 gives the 30th because the 31st is a Saturday.
    const struct {
        ModeTypeInfo rule;
        CPDate date;
        std::string day;
    } cases[] = {
        {Differed(-1, 25), MakeCPDate(26, 11, 2022), "30/12/2022"},  // the last working day
        {Differed(-1, 25), MakeCPDate(26, 12, 2022), "31/1/2023"},
        {Differed(-1, 25), MakeCPDate(20, 12, 2022), "30/12/2022"},
        {Differed(31, 10), MakeCPDate(5, 1, 2023), "31/1/2023"},
        {Differed(31, 10), MakeCPDate(12, 1, 2023), "28/2/2023"},
        {Differed(31, 10), MakeCPDate(12, 1, 2024), "29/2/2024"},
        {Differed(5, 25), MakeCPDate(20, 3, 2023), "5/4/2023"},
        {Differed(5, 25), MakeCPDate(27, 3, 2023), "5/5/2023"},
        {Differed(5, 25), MakeCPDate(27, 12, 2023), "5/2/2024"},
        // Day numbers no month has, from a damaged file: a day of the target month all the same.
        {Differed(0, 25), MakeCPDate(20, 3, 2023), "1/4/2023"},
        {Differed(32, 10), MakeCPDate(5, 4, 2023), "30/4/2023"},
        {Differed(-5, 10), MakeCPDate(5, 4, 2023), "1/5/2023"},
        {Delta(-2), MakeCPDate(1, 3, 2023), "27/2/2023"},
        {Delta(10), MakeCPDate(25, 12, 2023), "4/1/2024"},
        {other, MakeCPDate(1, 3, 2023), "1/3/2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Day(c.date) + " -> " + c.day);
        EXPECT_EQ(Day(QLRCompte::ApplyModeTypeInfo(c.date, c.rule)), c.day);
    }
}

class ScheduleTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Courant.cpt"); }

    // The id is part of the name, so two modes added by one test get different names in a set that
    // wants them unique.
    std::int16_t AddMode(const ModeTypeInfo& debit, const ModeTypeInfo& credit, std::uint8_t type = 0) {
        Mode mode;
        mode.debitModeType = debit;
        mode.creditModeType = credit;
        mode.type = type;
        const std::int16_t id = compte->GetModesSet()->GetUniqueID();
        CPPString name = P("Mode " + std::to_string(id));
        compte->GetModesSet()->Add(id, name, &mode, sizeof mode);
        return id;
    }

    // Returns the position AddOperation gave the record, which GetOperation and ChangeOperation
    // need later. A datePointe of 0 stands for no bank date.
    std::uint32_t Add(const std::string& label, double montant, std::uint8_t status, CPDate date,
                      std::uint16_t mode = 0, CPDate datePointe = 0) {
        Operation operation = MakeOperation(label, montant, status, date);
        operation.mode = mode;
        operation.datePointe = datePointe;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(ScheduleTest, AModesDateByTheSignOfTheAmount) {
    const std::int16_t mode = AddMode(Delta(3), ModeTypeInfo());
    const CPDate date = MakeCPDate(10, 5, 2024);
    CPDate result = 0;
    // The third argument picks the rule: 0 the debit one, 1 the credit one. Delta(3) moves the
    // 10th to the 13th. True tells that the mode was found, not that the date moved, as the credit
    // call shows.
    EXPECT_TRUE(compte->GetModeDate(date, mode, 0, result));
    EXPECT_EQ(Day(result), "13/5/2024");
    EXPECT_TRUE(compte->GetModeDate(date, mode, 1, result)) << "the credit rule is off";
    EXPECT_EQ(result, date);
    EXPECT_TRUE(compte->GetModeDate(date, mode, 2, result));
    EXPECT_EQ(result, date);
    // Mode 0, an operation without a mode, and an id the set does not hold both give false, and
    // result still equals the date.
    EXPECT_FALSE(compte->GetModeDate(date, 0, 0, result));
    EXPECT_FALSE(compte->GetModeDate(date, 42, 0, result));
    EXPECT_EQ(result, date);
}

TEST_F(ScheduleTest, TheReconciliationOrder) {
    CPDate latest = 1;
    // With nothing reconciled there is no latest date: the call returns false and leaves the
    // caller's value alone, and both order checks pass.
    EXPECT_FALSE(compte->GetLastPointageDate(latest));
    EXPECT_EQ(latest, 1u);
    EXPECT_TRUE(compte->CheckPointageOrder());
    EXPECT_TRUE(compte->CheckPointageOrderUntil(MakeCPDate(9, 5, 2024)));

    Add("Relev\x8E", -10.0, operation_status::kReconciled, MakeCPDate(2, 5, 2024), 0, MakeCPDate(10, 5, 2024));
    Add("Courses", -20.0, operation_status::kCommitted, MakeCPDate(8, 5, 2024));
    ASSERT_TRUE(compte->GetLastPointageDate(latest));
    // The latest date is the bank date, the 10th, not the operation's own date of the 2nd.
    EXPECT_EQ(Day(latest), "10/5/2024");
    // Courses, dated the 8th, is still unreconciled although the reconciliation has reached the
    // 10th, which breaks the order. With a limit, an operation left unreconciled before that date
    // is what fails the check, so the 5th and the 7th pass while the 9th and the 12th do not.
    EXPECT_FALSE(compte->CheckPointageOrder());
    EXPECT_TRUE(compte->CheckPointageOrderUntil(MakeCPDate(5, 5, 2024)));
    EXPECT_FALSE(compte->CheckPointageOrderUntil(MakeCPDate(9, 5, 2024)));
    EXPECT_FALSE(compte->CheckPointageOrderUntil(MakeCPDate(12, 5, 2024))) << "the 8th is left before it";
    EXPECT_TRUE(compte->CheckPointageOrderUntil(MakeCPDate(7, 5, 2024)));
}

TEST_F(ScheduleTest, WhatDeferredCardsOwe) {
    const std::int16_t card = AddMode(Differed(5, 25), ModeTypeInfo(), 2);
    const std::uint16_t mode = static_cast<std::uint16_t>(card);
    Add("A", -50.0, operation_status::kCommitted, kNow, mode);
    Add("B", -30.0, operation_status::kCommitted, kNow, mode);
    Add("Pr\x8Evue", -99.0, operation_status::kPlanned, kNow, mode);
    Add("Esp\x8E" "ces", -99.0, operation_status::kCommitted, kNow);
    // The sum takes the card's committed operations, 50 + 30 = 80. The planned one is left out,
    // and so is the cash one, which has no mode. What is owed is the opposite of the sum of the
    // amounts.
    EXPECT_DOUBLE_EQ(compte->GetEncours(), 80.0);
    Add("C", -20.0, operation_status::kCommitted, kNow, mode);
    EXPECT_DOUBLE_EQ(compte->GetEncours(), 100.0) << "kept current once summed";
    // The sum goes from -100 to +10. A credit balance is reported as 0, not as a negative debt.
    Add("Remboursement", 110.0, operation_status::kCommitted, kNow, mode);
    EXPECT_DOUBLE_EQ(compte->GetEncours(), 0.0) << "a total of +10 owes nothing";

    // An account read back sums what it holds at the first request.
    compte.reset();
    // The old account is released first. An assignment alone would run Existing, opening the file,
    // while the previous object was still alive.
    compte = Existing("Courant.cpt");
    EXPECT_DOUBLE_EQ(compte->GetEncours(), 0.0);
}

TEST_F(ScheduleTest, AlertsOfLargeOperationsAndOfBalancesCrossingAThreshold) {
    QLRCompteEcheancierPrefs prefs;
    prefs.hasSeuilSoldePositif = 0;
    prefs.hasSeuilSoldeNegatif = 0;
    CompteRecorder recorder(*compte);
    compte->SetEcheancierPrefs(prefs);
    // The recorder was attached before the preferences were set, so it sees that setting them
    // sends one message, number 25.
    EXPECT_EQ(recorder.Numbers(), std::vector<std::int32_t>{25});

    const CPDate planned = MakeCPDate(20, 5, 2024);
    // The literal is cut after \x8E because a hex escape takes in all the hex digits that follow,
    // and the "e" of the word would be read as one. Of the four operations, -25 and 25 pass the
    // default thresholds while -15 and 19 do not.
    const std::uint32_t position = Add("Imp\x99ts sur le revenu de l'ann\x8E" "e", -25.0, 0, planned);
    Add("Petit", -15.0, 0, planned);
    Add("Salaire", 19.0, 1, planned);
    Add("Prime", 25.0, 1, MakeCPDate(21, 5, 2024), 0, MakeCPDate(23, 5, 2024));
    CPArray_T<QLRUserEcheancierItem> items;
    // The list starts with a stale item. The count of 2 below shows that filling empties it first
    // instead of adding to it.
    items.AddItem(QLRUserEcheancierItem());
    compte->FillEcheancierAlerts(0, items);
    ASSERT_EQ(items.GetCount(), 2u);
    QLRUserEcheancierItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.type, 1);
    EXPECT_EQ(item.date, planned);
    EXPECT_DOUBLE_EQ(item.montant, -25.0);
    EXPECT_EQ(item.status, 0);
    EXPECT_EQ(item.compteID, 0);
    EXPECT_EQ(testing_pstring::Bytes(item.libelle), std::string("Imp\x99ts sur le revenu de l'ann\x8E" "e").substr(0, 31));
    items.GetItem(2, item);
    EXPECT_EQ(Day(item.date), "23/5/2024") << "a committed operation by its bank date";

    // The record is read, changed and written back at the same position. The list is then filled
    // afresh, and of the two alerts just Prime's is left.
    Operation reconciled;
    compte->GetOperation(position, reconciled);
    reconciled.status = operation_status::kReconciled;
    compte->ChangeOperation(position, reconciled);
    compte->FillEcheancierAlerts(0, items);
    EXPECT_EQ(items.GetCount(), 1u) << "a reconciled operation gives none";
}

TEST_F(ScheduleTest, ABalanceCrossingIsReportedOnceFromTheRealAndFinalSeries) {
    QLRCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = 0;
    prefs.hasSeuilOpNegatif = 0;
    prefs.hasSeuilSoldeNegatif = 1;
    prefs.seuilSoldeNegatif = 0.0;
    compte->SetEcheancierPrefs(prefs);
    Add("Relev\x8E", 1400.0, operation_status::kReconciled, MakeCPDate(1, 5, 2024));
    // The series are written by hand, after the operation is added and just before the alerts are
    // asked for, so the crossings judged are those of these figures and not of computed ones.
    const auto fill = [&](QLRTotaux::Cumul which, std::vector<std::pair<int, double>> days) {
        TresorCumul& series = compte->GetTotaux()->GetTresorCumul(which);
        series.Reset();
        for (const auto& [day, cumul] : days) {
            TresorCumulItem item(MakeCPDate(static_cast<std::uint32_t>(day), 5, 2024));
            item.cumul = cumul;
            series.AddItem(item);
        }
    };
    // The real series rises above the positive threshold on the 2nd, stays there at 1700 without a
    // new alert, and falls below 0 on the 4th. The final one repeats the crossing of the 2nd,
    // drops back to 1400, then crosses again on the 6th. The 9999 of the reconciled series raises
    // nothing.
    fill(QLRTotaux::kCumulPointe, {{1, 1400.0}, {20, 9999.0}});
    fill(QLRTotaux::kCumulReel, {{2, 1600.0}, {3, 1700.0}, {4, -5.0}});
    fill(QLRTotaux::kCumulFinal, {{2, 1600.0}, {5, 1400.0}, {6, 1550.0}});
    CPArray_T<QLRUserEcheancierItem> items;
    compte->FillEcheancierAlerts(0, items);
    std::vector<std::string> alerts;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        EXPECT_EQ(item.type, 2);
        EXPECT_EQ(testing_pstring::Bytes(item.libelle), "Courant");
        // Each alert becomes one text, so a single comparison checks number, order and content.
        // The cast of extra to a signed type makes a downward crossing read as -1.
        alerts.push_back(Day(item.date) + " " + std::to_string(static_cast<int>(item.montant)) + " status " +
                         std::to_string(item.status) + " extra " +
                         std::to_string(static_cast<std::int32_t>(item.extra)));
    }
    EXPECT_EQ(alerts, (std::vector<std::string>{"2/5/2024 1600 status 1 extra 1", "4/5/2024 -5 status 1 extra -1",
                                                "6/5/2024 1550 status 0 extra 1"}))
        << "the final series' crossing of the 2nd is the real one's";
}

TEST(EcheancierAlertTest, TheSameAlertByKindAccountRecordDayAndLabel) {
    QLRUserEcheancierItem a;
    a.type = 2;
    a.compteID = 3;
    a.dataID = 7;
    a.date = MakeCPDate(2, 5, 2024);
    testing_pstring::P("Courant").CopyTo(a.libelle);
    a.montant = 10.0;
    a.status = 1;
    QLRUserEcheancierItem b = a;
    // Dates count in seconds: 3600 more is still the 2nd, while the 86400 added further down is
    // the next day.
    b.date += 3600;
    b.montant = 20.0;
    b.status = 0;
    EXPECT_TRUE(QLRCompte::SameEcheancierAlert(a, b)) << "same day, other time, amount and status";
    // Every turn starts from a fresh copy of the reference alert and alters one field, so each of
    // the five is shown to be enough by itself. The last case also shows that labels compare with
    // their case.
    for (int change = 0; change < 5; ++change) {
        QLRUserEcheancierItem c = a;
        switch (change) {
        case 0: c.type = 1; break;
        case 1: c.compteID = 4; break;
        case 2: c.dataID = 8; break;
        case 3: c.date += 86400; break;
        default: testing_pstring::P("courant").CopyTo(c.libelle); break;
        }
        EXPECT_FALSE(QLRCompte::SameEcheancierAlert(a, c)) << change;
    }
}

}  // namespace
