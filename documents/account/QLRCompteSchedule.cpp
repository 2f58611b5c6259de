// The account's small computations for the schedule and the reconciliation: the date an
// operation reaches the bank by its payment mode, the latest reconciliation date and the order of
// reconciliation, what deferred-debit cards owe, and the account's alerts in the group's
// schedule.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/text/CPPString.h"

#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cmath>

namespace {

// Derives dates and balances from the account's operations by walking them from first to last.
// Payment modes turn an operation's date into a bank date; one walk condensed into PointageDays
// answers the questions about reconciliation; another sums what the cards owe and keeps the
// result. The schedule alerts combine a walk over operations with two walks over the cumulative
// balance series, starting from the balance at the latest reconciliation date. The thresholds come
// from the preferences stored by SetEcheancierPrefs.
constexpr std::uint16_t kLastWorkingDay = 0xFFFF;
// Below this an amount counts as none.
constexpr double kAmountLimit = 0.0001;
// What a schedule item's label keeps.
constexpr int kAlertLabelLength = 31;
// The type keeps the two kinds apart in SameEcheancierAlert, so a balance alert is never taken for
// a repeat of an operation alert.
constexpr std::uint8_t kOperationAlert = 1;
constexpr std::uint8_t kBalanceAlert = 2;

}  // namespace

// Gives the date moved by a fixed number of days, or the due day of a deferred payment, or the
// date itself for any other mode type. `Enabled` is not looked at here; GetModeDate tests it
// before calling.
CPDate QLRCompte::ApplyModeTypeInfo(CPDate date, const ModeTypeInfo& info) {
    if (info.ModeType == ModeTypeInfo::kDelta)
        return AddDaysToCPDate(date, static_cast<std::int16_t>(info.Types.Delta.DeltaDay));
    if (info.ModeType != ModeTypeInfo::kDiffered)
        return date;
    const auto monthDay = static_cast<std::int16_t>(info.Types.Differed.MonthDay);
    const auto stopDay = static_cast<std::int16_t>(info.Types.Differed.StopDay);
    const std::int32_t day = GetCPDateDay(date);
    std::int32_t month = GetCPDateMonth(date);
    std::int32_t year = GetCPDateYear(date);
    // The stop day itself still belongs to the current period: with a stop day of 25, the 25th
    // gives 0 and the 26th gives 1.
    const std::int32_t after = day > stopDay ? 1 : 0;
    // Compared in its unsigned form, because the signed copy in `monthDay` is -1 for this value
    // and would be clamped to the first of the month further down.
    if (info.Types.Differed.MonthDay == kLastWorkingDay) {
        month += after;
        if (month > 12) {
            month -= 12;
            ++year;
        }
        return GetLastWorkingDayOfMonth(MakeCPDate(1, static_cast<std::uint32_t>(month),
                                                   static_cast<std::uint32_t>(year)));
    }
    // A due day not later than the stop day falls in the month after the period closes. Stop day
    // 25 and due day 5: 20 March gives 5 April, 28 March gives 5 May. Stop day 10 and due day 30:
    // 5 March gives 30 March, 15 March gives 30 April.
    month += after + (stopDay >= monthDay ? 1 : 0);
    // At most two months are added, so the month reaches 14 at the highest and one subtraction is
    // enough: 28 December with two months added gives February of the next year.
    if (month > 12) {
        month -= 12;
        ++year;
    }
    // A day the month lacks (31 in February, or a day number out of range from a damaged file)
    // falls back to the month's last day; never below the first.
    const CPDate first = MakeCPDate(1, static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(year));
    const std::int32_t last = GetCPDateDay(GetLastDayOfMonth(first));
    const std::int32_t target = monthDay < 1 ? 1 : (monthDay > last ? last : monthDay);
    return MakeCPDate(static_cast<std::uint32_t>(target), static_cast<std::uint32_t>(month),
                      static_cast<std::uint32_t>(year));
}

// True means the mode was found, not that the date changed. `modeDate` receives `date` before
// anything else, so it is usable even when the result is false.
bool QLRCompte::GetModeDate(CPDate date, std::int16_t modeID, std::uint8_t isCredit, CPDate& modeDate) {
    modeDate = date;
    CPResourceSet* modes = GetModesSet();
    Mode mode;
    if (modeID == 0 || modes == nullptr || !modes->Exists(modeID) || !modes->SafeGet(modeID, &mode, sizeof mode))
        return false;
    // Values above 1 stand for neither direction: the mode is confirmed but no rule is applied. 1
    // picks the credit rule and 0 the debit rule.
    if (isCredit > 1)
        return true;
    const ModeTypeInfo& rule = isCredit == 1 ? mode.creditModeType : mode.debitModeType;
    if (rule.Enabled != 0)
        modeDate = ApplyModeTypeInfo(date, rule);
    return true;
}

// ---- Reconciliation ----------------------------------------------------------------------------

QLRCompte::PointageDays QLRCompte::GetPointageDays() {
    // Days compared by their keys, each date's worked out once; one walk answers every question
    // about the order.
    PointageDays days;
    CPDayKeyMemo keys;
    Operation operation;
    std::uint32_t at = 0;
    for (bool more = FirstOperation(operation, at); more; more = NextOperation(operation, at)) {
        const CPDate pointage = operation.GetPointageDate();
        days.Add(pointage, keys.Of(pointage), operation.status == operation_status::kReconciled);
    }
    return days;
}

// Keeps two extremes: the earliest day among operations not reconciled and the latest among those
// reconciled. The two flags tell whether an extreme has been set, so the first operation of each
// sort is taken whatever its key.
void QLRCompte::PointageDays::Add(CPDate pointage, std::int64_t key, bool reconciled) {
    if (!reconciled) {
        if (!anyLeft || key < earliestLeftKey)
            earliestLeftKey = key;
        anyLeft = true;
        return;
    }
    if (!anyReconciled || key > latestKey) {
        latest = pointage;
        latestKey = key;
    }
    anyReconciled = true;
}

bool QLRCompte::PointageDays::NoneLeftBefore(CPDate limit) const {
    // The limit day counts as well: an operation left on 10 May makes this false for a limit of 10
    // May, and true for 9 May if it is the earliest left.
    return !anyLeft || earliestLeftKey > CPDateSortKey(limit, false);
}

// Either condition is enough. With a reconciliation dated 31 May, 15 May is up to date even if an
// operation of 10 May is left, a case where CheckPointageOrderUntil answers false.
bool QLRCompte::PointageDays::UpToDate(CPDate date) const {
    return (anyReconciled && CompareCPDates(latest, date, false) >= 0) || NoneLeftBefore(date);
}

// `date` is written only when an operation is reconciled, so a caller that ignores the result must
// give it a value beforehand, as FillEcheancierAlerts does.
bool QLRCompte::GetLastPointageDate(CPDate& date) {
    const PointageDays days = GetPointageDays();
    if (days.anyReconciled)
        date = days.latest;
    return days.anyReconciled;
}

// An account with nothing reconciled is in order.
bool QLRCompte::CheckPointageOrder() {
    const PointageDays days = GetPointageDays();
    return !days.anyReconciled || days.NoneLeftBefore(days.latest);
}

bool QLRCompte::CheckPointageOrderUntil(CPDate date) {
    // Whatever the latest reconciliation date: an operation left before `date` breaks the order
    // even when a later one is reconciled.
    return GetPointageDays().NoneLeftBefore(date);
}

bool QLRCompte::IsPointageUpToDate(CPDate date) {
    return GetPointageDays().UpToDate(date);
}

// ---- Deferred-debit cards ----------------------------------------------------------------------

double QLRCompte::GetEncours() {
    // The signed sum is kept and reused while the flag is set, so a change to the operations shows
    // only once the flag has been cleared.
    if (!mEncoursComputed) {
        double sum = 0.0;
        Operation operation;
        std::uint32_t at = 0;
        for (bool more = FirstOperation(operation, at); more; more = NextOperation(operation, at))
            if (IsEncoursOperation(operation))
                sum += operation.montant;
        mEncours = sum;
        mEncoursComputed = true;
    }
    // Debits are negative, so what is owed is the sum with its sign turned: -250 and +30 give 220.
    // A sum of zero or more means nothing is owed.
    return mEncours < 0 ? -mEncours : 0.0;
}

// ---- Schedule alerts ---------------------------------------------------------------------------

void QLRCompte::SetEcheancierPrefs(const QLRCompteEcheancierPrefs& prefs) {
    // Stored before the notification, so that a listener asking for the alerts already gets them
    // by the new thresholds.
    mEcheancierPrefs = prefs;
    Notify(qlr_compte_message::kEcheancierPrefsSet, nullptr);
}

// Amount, status and `extra` are left out of the comparison: two balance alerts on the same day
// count as the same even when their balances or directions differ.
bool QLRCompte::SameEcheancierAlert(const QLRUserEcheancierItem& a, const QLRUserEcheancierItem& b) {
    return a.type == b.type && a.compteID == b.compteID && a.dataID == b.dataID && EqualCPDates(a.date, b.date, false) &&
           EqualPStrings(a.libelle, b.libelle, true);
}

namespace {

// The balance of the series at its last day on or before `limit`; 0 when none.
double BalanceAt(const TresorCumul& series, CPDate limit) {
    double balance = 0.0;
    for (std::uint32_t i = 1; i <= series.GetCount(); ++i) {
        TresorCumulItem item;
        series.GetItem(i, item);
        // Stopping at the first later day relies on the series being in date order. With 100 on
        // the 3rd and 80 on the 9th, a limit of the 5th gives 100.
        if (CompareCPDates(item.date, limit, false) > 0)
            break;
        balance = item.cumul;
    }
    return balance;
}

}  // namespace

void QLRCompte::FillEcheancierAlerts(std::int32_t, CPArray_T<QLRUserEcheancierItem>& items) {
    items.RemoveAll();
    const QLRCompteEcheancierPrefs& prefs = mEcheancierPrefs;
    if (prefs.hasSeuilOpPositif != 0 || prefs.hasSeuilOpNegatif != 0) {
        Operation operation;
        std::uint32_t at = 0;
        for (bool more = FirstOperation(operation, at); more; more = NextOperation(operation, at)) {
            if (operation.status == operation_status::kReconciled || std::fabs(operation.montant) < kAmountLimit)
                continue;
            const bool over = prefs.hasSeuilOpPositif != 0 && operation.montant > prefs.seuilOpPositif;
            // The threshold is held as a positive amount and negated here: with 500, an operation
            // of -600 is reported and one of -500 is not.
            const bool under = prefs.hasSeuilOpNegatif != 0 && operation.montant < -prefs.seuilOpNegatif;
            if (!over && !under)
                continue;
            QLRUserEcheancierItem item;
            item.type = kOperationAlert;
            item.dataID = operation.header.dataID;
            // A planned operation is listed at its own date, any other at its reconciliation date.
            item.date = operation.status == operation_status::kPlanned ? operation.date : operation.GetPointageDate();
            item.montant = operation.montant;
            item.status = operation.status;
            CopyPString(item.libelle, operation.libelle, kAlertLabelLength);
            items.AddItem(item);
        }
    }
    if (prefs.hasSeuilSoldePositif == 0 && prefs.hasSeuilSoldeNegatif == 0)
        return;
    CPDate latest = 0;
    GetLastPointageDate(latest);
    QLRCompteTotaux* totaux = GetTotaux();
    const double start = BalanceAt(totaux->GetTresorCumul(QLRTotaux::kCumulPointe), latest);
    Str255 name;
    static_cast<QLRCompteServices&>(*this).GetName(name);
    // Reports crossings, not every day beyond a threshold. With a positive threshold of 1000 and a
    // start of 900, balances of 1200, 1300, 800 and 1100 give alerts at 1200 and 1100 only. Each
    // walk sets out again from the same `start`.
    const auto walk = [&](QLRTotaux::Cumul which, std::uint8_t status, bool unlessReported) {
        const TresorCumul& series = totaux->GetTresorCumul(which);
        double previous = start;
        for (std::uint32_t i = 1; i <= series.GetCount(); ++i) {
            TresorCumulItem day;
            series.GetItem(i, day);
            const double balance = day.cumul;
            std::int32_t direction = 0;
            if (prefs.hasSeuilSoldePositif != 0 && previous <= prefs.seuilSoldePositif &&
                balance > prefs.seuilSoldePositif)
                direction = 1;
            else if (prefs.hasSeuilSoldeNegatif != 0 && previous >= prefs.seuilSoldeNegatif &&
                     balance < prefs.seuilSoldeNegatif)
                direction = -1;
            // Updated before the early exit below, so that a day without an alert still serves as
            // the comparison for the next one.
            previous = balance;
            if (direction == 0)
                continue;
            QLRUserEcheancierItem item;
            item.type = kBalanceAlert;
            item.date = day.date;
            item.montant = balance;
            item.status = status;
            item.extra = static_cast<std::uint32_t>(direction);
            CopyPString(item.libelle, name, kAlertLabelLength);
            bool reported = false;
            for (std::uint32_t j = 1; unlessReported && !reported && j <= items.GetCount(); ++j) {
                QLRUserEcheancierItem other;
                items.GetItem(j, other);
                reported = SameEcheancierAlert(item, other);
            }
            if (!reported)
                items.AddItem(item);
        }
    };
    // The order matters: the second walk drops an alert that the list already holds, so a day
    // found by both series keeps the amount and the status 1 of the first.
    walk(QLRTotaux::kCumulReel, 1, false);
    walk(QLRTotaux::kCumulFinal, 0, true);
}
