// The three cash-flow series: the days that carry operations with the running amount at each
// day's end, the extremes, and the statistics and scale the forecast views draw from.

#include "documents/account/QLRTotaux.h"

#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"
#include "platform/locale/Calendar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A value clamped into 16 bits, since the chart's sizes cannot hold more.
std::int32_t Clamp32(double value) {
    if (!(value == value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

// Ten to the power of the decimal order of x.
double DecimalOrder(double x) {
    return std::pow(10.0, std::floor(std::log10(x)));
}

}  // namespace

// Every search asks it: the common case, nothing to do, stays inline and the rest out of line.
inline void TresorCumul::FollowDayKeys() const {
    if (platform::TimeZoneGeneration() != mDayKeysZone || mDayKeys.size() != GetCount()) [[unlikely]]
        RefitDayKeys();
}

void TresorCumul::RefitDayKeys() const {
    const std::uint64_t zone = platform::TimeZoneGeneration();
    if (zone != mDayKeysZone) {
        mDayKeys.clear();
        mDayKeysZone = zone;
    }
    // Sized to the days, not beyond: a reset or copy empties the days without telling the keys,
    // and keys left past the last day would be moved on every insert.
    if (mDayKeys.size() != GetCount())
        mDayKeys.resize(GetCount());
}

inline CPDate TresorCumul::StoredDate(const std::uint8_t* first, std::uint32_t index) {
    // Read in place: a search reads the date of every day it visits.
    CPDate date = 0;
    std::memcpy(&date, first + std::size_t{index - 1} * sizeof(TresorCumulItem) + offsetof(TresorCumulItem, date),
                sizeof date);
    return date;
}

// Each probe of a search asks it: the kept key is read inline, a key to work out is out of line.
inline std::int64_t TresorCumul::KnownDayKey(const std::uint8_t* first, std::uint32_t index) const {
    const CPDate date = StoredDate(first, index);
    const DayKey& entry = mDayKeys[index - 1];
    if (entry.known && entry.date == date) [[likely]]
        return entry.key;
    return NewDayKey(index, date);
}

std::int64_t TresorCumul::NewDayKey(std::uint32_t index, CPDate date) const {
    DayKey& entry = mDayKeys[index - 1];
    entry = DayKey{date, true, CPDateSortKey(date, false)};
    return entry.key;
}

std::int64_t TresorCumul::DayKeyAt(std::uint32_t index) const {
    CheckIndex(index);
    FollowDayKeys();
    return KnownDayKey(ItemPtr(1), index);
}

bool TresorCumul::FindDay(CPDate day, std::uint32_t& index) const {
    return FindDayKey(day, CPDateSortKey(day, false), index);
}

bool TresorCumul::FindDayKey(CPDate day, std::int64_t key, std::uint32_t& index) const {
    const std::uint32_t count = GetCount();
    if (count == 0) {
        index = 1;
        return false;
    }
    FollowDayKeys();
    // An account's operations come mostly in order of their days: the last day, or a day after
    // it, answers without a search. One instant is one day, and each day holds one item.
    const std::uint8_t* first = ItemPtr(1);
    const std::int64_t lastKey = KnownDayKey(first, count);
    if (key >= lastKey) {
        index = key == lastKey ? count : count + 1;
        return key == lastKey;
    }
    // The same instant is the same day, without its key.
    const std::uint32_t guess = mDayPlaces.Guess(static_cast<std::uint64_t>(key));
    if (guess >= 1 && guess <= count && (StoredDate(first, guess) == day || KnownDayKey(first, guess) == key)) {
        index = guess;
        return true;
    }
    bool found = false;
    index = PlaceOfKey(count, key, [this, first](std::uint32_t at) { return KnownDayKey(first, at + 1); }, found) + 1;
    // Where the day is, or where it goes once inserted.
    mDayPlaces.Remember(static_cast<std::uint64_t>(key), index, count + 1);
    return found;
}

void TresorCumul::ShiftFrom(std::uint32_t from, double amount) {
    const std::uint32_t count = GetCount();
    if (from < 1 || from > count)
        return;
    // The stored records are packed: each amount is read and written by its bytes.
    std::uint8_t* at = ItemPtr(from) + offsetof(TresorCumulItem, cumul);
    for (std::uint32_t i = from; i <= count; ++i, at += sizeof(TresorCumulItem)) {
        double cumul = 0.0;
        std::memcpy(&cumul, at, sizeof cumul);
        cumul += amount;
        std::memcpy(at, &cumul, sizeof cumul);
    }
}

void TresorCumul::AddAmount(CPDate day, bool quiet, double amount) {
    AddAmountOnDay(day, CPDateSortKey(day, false), quiet, amount);
}

void TresorCumul::AddAmountOnDay(CPDate day, std::int64_t dayKey, bool quiet, double amount) {
    std::uint32_t index = 0;
    const bool found = FindDayKey(day, dayKey, index);
    if (found || index <= GetCount()) {
        if (found) {
            // Changed in place: most operations land on a day already there.
            std::uint8_t* at = ItemPtr(index);
            TresorCumulItem item;
            std::memcpy(&item, at, sizeof item);
            ++item.count;
            item.cumul += amount;
            std::memcpy(at, &item, sizeof item);
        } else {
            TresorCumulItem item(day);
            item.count = 1;
            item.cumul = amount + ((!quiet && index > 1) ? TotalAt(*this, index - 1).cumul : 0.0);
            InsertItemAt(index, item);
            // The later days' keys move up with them; the new day's is the one just given, so
            // that the next search through it need not work it out again.
            if (index - 1 < mDayKeys.size())
                mDayKeys.insert(mDayKeys.begin() + (index - 1), DayKey{day, true, dayKey});
        }
        if (!quiet)
            ShiftFrom(index + 1, amount);
        mExtremesValid = 0;
        mPeriodValid = 0;
        return;
    }
    TresorCumulItem item(day);
    item.count = 1;
    item.cumul = amount + ((!quiet && GetCount() > 0) ? TotalAt(*this, GetCount()).cumul : 0.0);
    AddItem(item);
    // Operations mostly come in order of their days: the next one's search starts at this day.
    if (mDayKeys.size() + 1 == GetCount())
        mDayKeys.push_back(DayKey{day, true, dayKey});
    if (quiet) {
        mExtremesValid = 0;
        mPeriodValid = 0;
        return;
    }
    // A copy: the stored record is packed, and its amount is no place to bind a reference to.
    const double cumul = item.cumul;
    if (mExtremesValid != 0) {
        mLowest = std::min(mLowest, cumul);
        mHighest = std::max(mHighest, cumul);
    }
    if (mPeriodValid != 0 && CompareCPDates(day, mPeriodLast, false) <= 0) {
        mPeriodLowest = std::min(mPeriodLowest, cumul);
        mPeriodHighest = std::max(mPeriodHighest, cumul);
    }
}

void TresorCumul::AddOperation(const Operation& operation, bool quiet) {
    AddAmount(operation.GetPointageDate(), quiet, operation.montant);
}

void TresorCumul::RemoveAmount(CPDate day, double amount) {
    std::uint32_t index = 0;
    if (FindDay(day, index)) {
        TresorCumulItem item = TotalAt(*this, index);
        if (item.count <= 1) {
            RemoveItemAt(index);
            if (index - 1 < mDayKeys.size())
                mDayKeys.erase(mDayKeys.begin() + (index - 1));
        } else {
            --item.count;
            SetItem(index, item);
        }
    } else if (index > GetCount()) {
        return;
    }
    ShiftFrom(index, -amount);
    mExtremesValid = 0;
    mPeriodValid = 0;
}

void TresorCumul::RemoveOperation(const Operation& operation) {
    RemoveAmount(operation.GetPointageDate(), operation.montant);
}

void TresorCumul::Accumulate() {
    double running = 0.0;
    mLowest = 0.0;
    mHighest = 0.0;
    mPeriodLowest = 0.0;
    mPeriodHighest = 0.0;
    // The days' kept keys against the period's, worked out once: comparing dates converted both
    // of them to calendar days for every day of the account.
    FollowDayKeys();
    const std::int64_t periodFirst = CPDateSortKey(mPeriodFirst, false);
    const std::int64_t periodLast = CPDateSortKey(mPeriodLast, false);
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        TresorCumulItem item = TotalAt(*this, i);
        running += item.cumul;
        item.cumul = running;
        SetItem(i, item);
        mLowest = std::min(mLowest, running);
        mHighest = std::max(mHighest, running);
        const std::int64_t day = KnownDayKey(ItemPtr(1), i);
        if (day >= periodFirst && day <= periodLast) {
            mPeriodLowest = std::min(mPeriodLowest, running);
            mPeriodHighest = std::max(mPeriodHighest, running);
        }
    }
    mExtremesValid = 1;
    mPeriodValid = 1;
}

void TresorCumul::ComputeExtremes() {
    mLowest = 0.0;
    mHighest = 0.0;
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        const double cumul = TotalAt(*this, i).cumul;
        mLowest = std::min(mLowest, cumul);
        mHighest = std::max(mHighest, cumul);
    }
    mExtremesValid = 1;
}

double TresorCumul::GetHighestBalance() {
    if (mExtremesValid == 0)
        ComputeExtremes();
    return mStart + mHighest;
}

double TresorCumul::GetLowestBalance() {
    if (mExtremesValid == 0)
        ComputeExtremes();
    return mStart + mLowest;
}

void TresorCumul::ComputePeriodExtremes(const CPPeriod& period) {
    if (mPeriodValid != 0 && mPeriodFirst == period.GetStartDate() && mPeriodLast == period.GetEndDate())
        return;
    mPeriodFirst = period.GetStartDate();
    mPeriodLast = period.GetEndDate();
    mPeriodLowest = 0.0;
    mPeriodHighest = 0.0;
    std::uint32_t index = 0;
    if (!FindDateIndex(mPeriodFirst, index))
        index = 1;
    for (; index <= GetCount(); ++index) {
        const TresorCumulItem item = TotalAt(*this, index);
        if (CompareCPDates(item.date, mPeriodLast, false) > 0)
            break;
        mPeriodLowest = std::min(mPeriodLowest, item.cumul);
        mPeriodHighest = std::max(mPeriodHighest, item.cumul);
    }
    mPeriodValid = 1;
}

double TresorCumul::GetPeriodHighestBalance(const CPPeriod& period) {
    ComputePeriodExtremes(period);
    return mStart + mPeriodHighest;
}

double TresorCumul::GetPeriodLowestBalance(const CPPeriod& period) {
    ComputePeriodExtremes(period);
    return mStart + mPeriodLowest;
}

bool TresorCumul::FindDateIndex(CPDate day, std::uint32_t& index) const {
    if (FindDay(day, index))
        return true;
    index -= 1;
    return index >= 1;
}

bool TresorCumul::GetDateAt(std::uint32_t index, CPDate& day) const {
    if (index < 1 || index > GetCount())
        return false;
    day = TotalAt(*this, index).date;
    return true;
}

bool TresorCumul::GetCumulAt(std::uint32_t index, double& balance) const {
    if (index == 0) {
        balance = mStart;
        return true;
    }
    if (index > GetCount())
        return false;
    balance = mStart + TotalAt(*this, index).cumul;
    return true;
}

double TresorCumul::GetBalanceAt(CPDate day) const {
    std::uint32_t index = 0;
    FindDateIndex(day, index);
    double balance = mStart;
    GetCumulAt(index, balance);
    return balance;
}

// ---- The totals' cash-flow operations -------------------------------------------------------------

TresorCumul& QLRTotaux::GetTresorCumulPointe() {
    if (!IsKeptCurrent(kTresor))
        ComputeTresorCumuls();
    return mTresorCumuls[kCumulPointe];
}

TresorCumul& QLRTotaux::GetTresorCumulReel() {
    if (!IsKeptCurrent(kTresor))
        ComputeTresorCumuls();
    return mTresorCumuls[kCumulReel];
}

TresorCumul& QLRTotaux::GetTresorCumulFinal() {
    if (!IsKeptCurrent(kTresor))
        ComputeTresorCumuls();
    return mTresorCumuls[kCumulFinal];
}

void QLRTotaux::GetTresorBalancesAt(CPDate day, MontantSet& balances) {
    balances.pointe = GetTresorCumulPointe().GetBalanceAt(day);
    balances.engage = GetTresorCumulReel().GetBalanceAt(day);
    balances.prevu = GetTresorCumulFinal().GetBalanceAt(day);
}

void QLRTotaux::GetTresorStats(CPDate first, CPDate last, double& lowest, double& highest, double& mean,
                               double& spread) {
    const TresorCumul& pointe = GetTresorCumulPointe();
    mean = 0.0;
    spread = 0.0;
    if (last < first) {
        lowest = highest = pointe.GetStart();
        return;
    }
    std::vector<double> balances;
    // By calendar day: a day of a clock change is not 86,400 seconds long.
    const std::int64_t lastDay = CPDateSortKey(last, false);
    for (CPDate day = first; CPDateSortKey(day, false) <= lastDay;) {
        balances.push_back(pointe.GetBalanceAt(day));
        const CPDate next = AddDaysToCPDate(day, 1);
        if (next <= day)
            break;
        day = next;
    }
    lowest = highest = balances.front();
    double sum = 0.0;
    for (const double balance : balances) {
        lowest = std::min(lowest, balance);
        highest = std::max(highest, balance);
        sum += balance;
    }
    const auto days = static_cast<double>(balances.size());
    mean = sum / days;
    double squares = 0.0;
    for (const double balance : balances)
        squares += (balance - mean) * (balance - mean);
    // The standard deviation: the root of the mean square.
    spread = std::sqrt(squares / days);
}

void QLRTotaux::ComputeTresorScale(QLRTresorScale& scale) {
    double lowest = -100.0;
    double highest = 1000.0;
    const auto widen = [&](TresorCumul& cumul) {
        lowest = std::min(lowest, cumul.GetPeriodLowestBalance(scale.period));
        highest = std::max(highest, cumul.GetPeriodHighestBalance(scale.period));
    };
    if (scale.showPointe)
        widen(GetTresorCumulPointe());
    if (scale.showReel)
        widen(GetTresorCumulReel());
    if (scale.showFinal)
        widen(GetTresorCumulFinal());
    if (scale.further != nullptr) {
        TresorCumul further(*scale.further);
        widen(further);
    }
    double top = 0.0;
    double bottom = 0.0;
    double step = 0.0;
    if (highest >= -lowest) {
        const double x = highest * 1.01;
        if (x > 0.0) {
            const double p = DecimalOrder(x);
            top = p * std::ceil(x / p);
            step = top / std::ceil(top / DecimalOrder(top));
            bottom = step * std::floor(lowest * 1.01 / step);
        }
    } else {
        const double x = -lowest * 1.01;
        if (x > 0.0) {
            const double p = DecimalOrder(x);
            bottom = -(p * std::ceil(x / p));
            step = -bottom / std::ceil(-bottom / DecimalOrder(-bottom));
            top = step * std::ceil(highest * 1.01 / step);
        }
    }
    scale.lowest = lowest;
    scale.highest = highest;
    scale.top = top;
    scale.bottom = bottom;
    scale.step = step;
    scale.height = Clamp32(scale.pixelsPerUnit * (top - bottom));
    scale.zero = Clamp32(top * scale.pixelsPerUnit);
    const double days = DaysBetweenCPDates(scale.period.GetStartDate(), scale.period.GetEndDate());
    scale.width = Clamp32(days * scale.pixelsPerDay);
}
