// Matching the displayed lines with the candidate operations, the walks over lines and matches,
// the line flags and signs, and the two card-outstanding modes.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Amounts are doubles, so equality means a gap strictly below this value, which absorbs rounding
// without joining amounts a cent apart.
constexpr double kExactTolerance = 0.0001;
// Tried in this order, and only when a search is not strict and found nothing exact.
constexpr double kWiderTolerances[] = {0.1, 1.0};
constexpr std::int64_t kGroupSearchLimit = 6000;  // milliseconds
// Counts the starting row, so at most four rows are added to it. That is why the bounds in the
// match keys are kept for one to four picks.
constexpr std::size_t kMaxSumRows = 5;

bool WithinTolerance(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;
}

// Two empty numbers count as the same, while an empty one never equals a filled one. A line
// without a number therefore prefers an operation without one.
bool SameChequeNumber(ConstStringPtr a, ConstStringPtr b) {
    if (a[0] == 0 || b[0] == 0)
        return a[0] == b[0];
    return EqualPStrings(a, b, false);
}

// Subtracts the smaller from the larger because an unsigned difference the other way would wrap.
std::uint32_t DateDistance(CPDate a, CPDate b) {
    return a > b ? a - b : b - a;
}

// Puts the value among the `held` first of the array in its order; when full, the last goes.
template <typename Before>
void KeepAmong(std::array<double, 4>& kept, std::size_t held, double value, Before before) {
    // With 9, 7, 5, 2 held in descending order, 6 beats the last, so 2 is dropped, 5 moves down
    // and the result is 9, 7, 6, 5. The caller keeps the count of held values.
    std::size_t place = std::min(held, kept.size());
    if (place == kept.size()) {
        if (!before(value, kept.back()))
            return;
        --place;
    }
    for (; place > 0 && before(value, kept[place - 1]); --place)
        kept[place] = kept[place - 1];
    kept[place] = value;
}

}  // namespace

// Copies what matching needs from each operation once, so that searches do not reload operations.
// Entries follow the order of the rows and are indexed from 0. The cache is rebuilt when it is
// marked invalid or when the number of rows differs; an operation edited in place changes no
// count, so it needs the flag cleared.
const QLRCompteTel::MatchKeys& QLRCompteTel::GetMatchKeys() {
    const std::vector<QLRStdListData>& rows = GetRows();
    if (mMatchKeysValid && mMatchKeys.amounts.size() == rows.size())
        return mMatchKeys;
    MatchKeys keys;
    keys.amounts.reserve(rows.size());
    keys.dates.reserve(rows.size());
    keys.statuses.reserve(rows.size());
    keys.tiers.reserve(rows.size());
    keys.numbers.reserve(rows.size());
    keys.byAmount.reserve(rows.size());
    Operation operation;
    for (const QLRStdListData& row : rows) {
        GetCompte().GetOperation(row.operationID, operation);
        // A NaN compares false with everything and would break the ordering that the sort and the
        // binary search rely on. Its row keeps its place in the other arrays so that the indexes
        // stay aligned.
        if (!std::isnan(operation.montant))
            keys.byAmount.push_back(static_cast<std::uint32_t>(keys.amounts.size()));
        keys.amounts.push_back(operation.montant);
        keys.dates.push_back(operation.date);
        keys.statuses.push_back(operation.status);
        keys.tiers.push_back(operation.tiers);
        std::array<unsigned char, 8> number{};
        std::copy(std::begin(operation.noCheque), std::end(operation.noCheque), number.begin());
        keys.numbers.push_back(number);
    }
    // Sorts row indexes, not amounts, so the row-ordered arrays stay untouched.
    std::stable_sort(keys.byAmount.begin(), keys.byAmount.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys.amounts[a] < keys.amounts[b]; });
    const std::size_t count = keys.amounts.size();
    keys.lowest.resize(count);
    keys.highest.resize(count);
    keys.largest.resize(count);
    // Walking back: the four greatest and the four least amounts from the row on.
    std::array<double, 4> top{};
    std::array<double, 4> bottom{};
    std::size_t held = 0;
    double largest = 0.0;
    // Going from the last row to the first lets each row's bounds cover itself and the rows after
    // it. The decrement inside the test also makes an empty list stop at once.
    for (std::size_t at = count; at-- > 0;) {
        const double amount = keys.amounts[at];
        // An infinite or NaN amount can never be part of a matching sum, so it must not widen the
        // bounds.
        if (std::isfinite(amount)) {
            KeepAmong(top, held, amount, std::greater<>());
            KeepAmong(bottom, held, amount, std::less<>());
            held = std::min(held + 1, top.size());
            largest = std::max(largest, std::fabs(amount));
        }
        // Bounds the sum of at least one and at most picks rows. The first extreme always counts,
        // since one row must be taken; the others count only if they push further. For -50, 20 and
        // 30 with two picks, low is -50 and high is 30 + 20 = 50. With no finite amount, low stays
        // above high and nothing is reachable.
        for (std::size_t picks = 1; picks <= top.size(); ++picks) {
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            if (held > 0) {
                low = bottom[0];
                high = top[0];
                for (std::size_t k = 1; k < std::min(picks, held); ++k) {
                    low += std::min(bottom[k], 0.0);
                    high += std::max(top[k], 0.0);
                }
            }
            keys.lowest[at][picks - 1] = low;
            keys.highest[at][picks - 1] = high;
        }
        keys.largest[at] = largest;
    }
    mMatchKeys = std::move(keys);
    mMatchKeysValid = true;
    return mMatchKeys;
}

// Finds one operation for the line. The row counts from 1: on entry it is where to start, on
// success the match, and on failure it is unchanged. Among several candidates, status comes first,
// then the cheque number, then the nearest date.
bool QLRCompteTel::FindSingleMatch(const QLRInternetDataItem& line, bool strict, std::uint32_t& row) {
    const MatchKeys& keys = GetMatchKeys();
    const std::uint32_t start = row < 1 ? 0 : row - 1;
    // The rows from the start within the tolerance, in row order. They lie together in the amount
    // order, inside twice the tolerance whatever the rounding of the subtraction; the exact test
    // then decides.
    std::vector<std::uint32_t> found;
    const auto collect = [&](double tolerance) {
        found.clear();
        const double low = line.amount - 2 * tolerance;
        const double high = line.amount + 2 * tolerance;
        auto at = std::lower_bound(keys.byAmount.begin(), keys.byAmount.end(), low,
                                   [&keys](std::uint32_t k, double value) { return keys.amounts[k] < value; });
        for (; at != keys.byAmount.end() && !(keys.amounts[*at] > high); ++at)
            if (*at >= start && WithinTolerance(keys.amounts[*at], line.amount, tolerance))
                found.push_back(*at);
        // The candidates were gathered in amount order; the choices below depend on row order.
        std::sort(found.begin(), found.end());
    };
    collect(kExactTolerance);
    if (found.empty() && !strict) {
        // Stops at the first tolerance that finds something, so an operation 0.05 away is never
        // weighed against one 0.80 away.
        for (double tolerance : kWiderTolerances) {
            collect(tolerance);
            if (!found.empty())
                break;
        }
    }
    if (found.empty())
        return false;
    if (found.size() > 1) {
        bool planned = false;
        bool committed = false;
        for (std::uint32_t k : found) {
            planned = planned || keys.statuses[k] == 0;
            committed = committed || keys.statuses[k] == 1;
        }
        // Where both statuses are present, only the operations of status 1 stay. The list cannot
        // become empty, since at least one of them was seen.
        if (planned && committed) {
            std::vector<std::uint32_t> kept;
            for (std::uint32_t k : found)
                if (keys.statuses[k] == 1)
                    kept.push_back(k);
            found = kept;
        }
    }
    std::uint32_t chosen = found.front();
    // Tested again because the status filter may have left a single candidate, which is then taken
    // as it is.
    if (found.size() > 1) {
        bool byNumber = false;
        for (std::uint32_t k : found) {
            if (SameChequeNumber(keys.numbers[k].data(), line.numero)) {
                chosen = k;
                byNumber = true;
                break;
            }
        }
        if (!byNumber) {
            std::uint32_t nearest = 0xFFFFFFFF;
            for (std::uint32_t k : found) {
                const std::uint32_t distance = DateDistance(keys.dates[k], line.date);
                // Among equally near ones, the last in row order.
                if (distance <= nearest) {
                    nearest = distance;
                    chosen = k;
                }
            }
        }
    }
    row = chosen + 1;
    return true;
}

// Looks for several operations whose total is the line's amount: first whole groups sharing a
// number, then, unless numberOnly is set, free sums. Both passes share one time limit, and running
// out of time reads as no match.
bool QLRCompteTel::FindGroupMatch(const QLRInternetDataItem& line, bool numberOnly, std::uint32_t& row,
                                  std::vector<std::uint32_t>& selection) {
    const std::int64_t limit = mClock() + kGroupSearchLimit;
    const MatchKeys& keys = GetMatchKeys();
    const auto count = static_cast<std::uint32_t>(keys.amounts.size());
    const std::uint32_t start = row < 1 ? 0 : row - 1;
    // For a debit, the operations put together must have the same tiers; for a credit they may
    // differ.
    const bool debit = line.amount < -kExactTolerance;

    // Deposit groups: the operations that share a cheque-deposit number.
    for (std::uint32_t first = start; first < count; ++first) {
        const unsigned char* number = keys.numbers[first].data();
        // With numberOnly set, a line that has a number accepts only the group of that number; a
        // line without one accepts whichever group adds up.
        const bool wanted = !(numberOnly && line.numero[0] != 0 && !SameChequeNumber(number, line.numero));
        if (wanted && number[0] != 0) {
            std::vector<std::uint32_t> group{first};
            double sum = keys.amounts[first];
            // A group is gathered from its first row downwards, so rows before the starting one
            // are not counted in the sum.
            for (std::uint32_t next = first + 1; next < count; ++next) {
                const unsigned char* other = keys.numbers[next].data();
                if (other[0] != 0 && EqualPStrings(other, number, false) &&
                    (!debit || keys.tiers[next] == keys.tiers[first])) {
                    group.push_back(next);
                    sum += keys.amounts[next];
                }
            }
            // The group is taken whole or not at all: three deposits of 10 match a line of 30 but
            // not one of 20.
            if (WithinTolerance(sum, line.amount, kExactTolerance)) {
                selection = group;
                row = first + 1;
                return true;
            }
        }
        if (mClock() > limit)
            return false;
    }
    if (numberOnly)
        return false;

    // Sums of two to five operations in row order, each used once.
    std::vector<std::uint32_t> chosen;
    bool timedOut = false;
    // Whether rows from `from` on, `picks` at most, can still bring the sum to the line's amount.
    // The room left for rounding is far above what sums of five amounts can round by.
    const auto canReach = [&](std::uint32_t from, std::size_t picks, double sum) {
        if (!std::isfinite(sum))
            return false;
        const double low = sum + keys.lowest[from][picks - 1];
        const double high = sum + keys.highest[from][picks - 1];
        const double room = kExactTolerance + 1e-9 * (std::fabs(sum) + 4 * keys.largest[from] + std::fabs(line.amount));
        return line.amount > low - room && line.amount < high + room;
    };
    // Depth-first search over later rows. On success chosen is left holding the whole combination;
    // on failure it is back to what it was on entry. Rows 10, 20, 30 and a line of 40: 10 + 20
    // cannot lead to 40 with 30 left, so 20 is dropped and 10 + 30 matches, giving indexes 0 and
    // 2.
    std::function<bool(std::uint32_t, double)> extend = [&](std::uint32_t after, double sum) -> bool {
        // Between 4 and 1 here, as chosen already has its first row and the recursion stops at
        // five; a value of 0 would index before the bounds.
        const std::size_t picks = kMaxSumRows - chosen.size();
        for (std::uint32_t next = after + 1; next < count; ++next) {
            // What rows from here on cannot reach, later rows cannot either.
            if (!canReach(next, picks, sum))
                break;
            if (debit && keys.tiers[next] != keys.tiers[chosen.front()])
                break;
            chosen.push_back(next);
            const double total = sum + keys.amounts[next];
            if (WithinTolerance(total, line.amount, kExactTolerance))
                return true;
            if (chosen.size() < kMaxSumRows && extend(next, total))
                return true;
            chosen.pop_back();
            // The flag is needed because false alone also means that a branch was exhausted; the
            // outer loop reads it to stop.
            if (mClock() > limit) {
                timedOut = true;
                return false;
            }
        }
        return false;
    };
    for (std::uint32_t first = start; first < count && !timedOut; ++first) {
        chosen.assign(1, first);
        if (extend(first, keys.amounts[first])) {
            selection = chosen;
            row = first + 1;
            return true;
        }
        if (mClock() > limit)
            return false;
    }
    return false;
}

// Prefers a single operation to a group. The returned row counts from 1, while the selection holds
// indexes from 0, hence the subtraction. The selection is emptied even when nothing is found, but
// the row then keeps its value.
bool QLRCompteTel::FindMatchFrom(std::uint32_t lineIndex, bool strict, std::uint32_t startRow, std::uint32_t& row,
                                 std::vector<std::uint32_t>& selection) {
    selection.clear();
    QLRInternetDataItem line;
    if (!GetDisplayedLine(lineIndex, line))
        return false;
    std::uint32_t found = startRow;
    if (FindSingleMatch(line, strict, found)) {
        row = found;
        selection.push_back(found - 1);
        return true;
    }
    found = startRow;
    if (FindGroupMatch(line, strict, found, selection)) {
        row = found;
        return true;
    }
    return false;
}

bool QLRCompteTel::FindFirstMatch(std::uint32_t lineIndex, bool strict, std::uint32_t& row,
                                  std::vector<std::uint32_t>& selection) {
    return FindMatchFrom(lineIndex, strict, 1, row, selection);
}

// Starts one row after the given one, so passing back the row just returned moves the search on.
// For a group that is the row of its first member.
bool QLRCompteTel::FindNextMatch(std::uint32_t lineIndex, bool strict, std::uint32_t& row,
                                 std::vector<std::uint32_t>& selection) {
    return FindMatchFrom(lineIndex, strict, row + 1, row, selection);
}

// Searches the lines after lineIndex, each from the same starting row. The line and the row are
// written on success only, so a caller can retry from the same values.
bool QLRCompteTel::FindNextLineWithMatch(std::uint32_t& lineIndex, bool strict, std::uint32_t& row,
                                         std::vector<std::uint32_t>& selection) {
    const std::uint32_t start = row < 1 ? 1 : row;
    for (std::uint32_t index = lineIndex + 1; index <= mDisplayedLines.GetCount(); ++index) {
        std::uint32_t found = start;
        if (FindMatchFrom(index, strict, start, found, selection)) {
            lineIndex = index;
            row = found;
            return true;
        }
    }
    return false;
}

// A line that cannot be read counts as excluded, which keeps the walks from selecting it.
bool QLRCompteTel::LineIsExcluded(std::uint32_t lineIndex) {
    QLRInternetDataItem line;
    return !GetDisplayedLine(lineIndex, line) || line.noReconcile || line.markedAdded;
}

// Goes through the lines strictly before going through them again loosely, so an exact match far
// down wins over an approximate one nearby. Passing 0 starts at the first line.
bool QLRCompteTel::SelectFirstWithMatchAfter(std::uint32_t after, bool skipExcluded) {
    for (bool strict : {true, false}) {
        for (std::uint32_t index = after + 1; index <= mDisplayedLines.GetCount(); ++index) {
            if (skipExcluded && LineIsExcluded(index))
                continue;
            std::uint32_t row = 0;
            std::vector<std::uint32_t> selection;
            if (FindFirstMatch(index, strict, row, selection)) {
                SelectLineAndRows(index, selection);
                return true;
            }
        }
    }
    return false;
}

bool QLRCompteTel::SelectFirstLineWithMatch(bool beep) {
    if (SelectFirstWithMatchAfter(0, true))
        return true;
    if (beep)
        Beep();
    return false;
}

// Moves on in widening steps: a later match for the selected line, then the lines after it, then
// again from the top.
bool QLRCompteTel::SelectNextMatch(bool beep) {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    if (lines.empty())
        return SelectFirstLineWithMatch(beep);
    const std::uint32_t line = lines.front();
    const std::vector<std::uint32_t> rows = GetSelectedRows();
    // Selected rows are indexes from 0 and the search counts from 1: index 4 is row 5, and the
    // search resumes at row 6.
    if (!LineIsExcluded(line) && !rows.empty() && SelectLineNextMatch(line, rows.front() + 1))
        return true;
    if (SelectFirstWithMatchAfter(line, true))
        return true;
    if (SelectFirstLineWithMatch(beep))
        return true;
    if (beep)
        Beep();
    return false;
}

// Tries exact matching before the wider tolerances and changes the selection only when one of them
// succeeds.
bool QLRCompteTel::SelectLineMatch(std::uint32_t line) {
    for (bool strict : {true, false}) {
        std::uint32_t row = 0;
        std::vector<std::uint32_t> selection;
        if (FindFirstMatch(line, strict, row, selection)) {
            SelectLineAndRows(line, selection);
            return true;
        }
    }
    return false;
}

bool QLRCompteTel::SelectLineNextMatch(std::uint32_t line, std::uint32_t row) {
    for (bool strict : {true, false}) {
        std::uint32_t found = row;
        std::vector<std::uint32_t> selection;
        if (FindNextMatch(line, strict, found, selection)) {
            SelectLineAndRows(line, selection);
            return true;
        }
    }
    return false;
}

// Uses the first selected line only. When no operation matches it, an add action is posted
// instead.
void QLRCompteTel::MatchSelectedLineOrAdd() {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    if (lines.empty())
        return;
    if (!SelectLineMatch(lines.front()))
        PostInternetAction(QLRInternetActionFactory::Kind::kAdd, 0);
}

void QLRCompteTel::ToggleNoReconcile() {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    if (lines.empty())
        return;
    QLRInternetDataItem first;
    GetDisplayedLine(lines.front(), first);
    // The first line decides for the whole selection, so a mixed selection ends up with one common
    // value instead of being inverted line by line.
    const bool flag = first.noReconcile == 0;
    std::vector<QLRInternetDataItem> items;
    // Copies the lines before changing a flag, so the selected indexes are read while the list is
    // still as the user selected it.
    for (std::uint32_t index : lines) {
        QLRInternetDataItem item;
        if (GetDisplayedLine(index, item))
            items.push_back(item);
    }
    for (const QLRInternetDataItem& item : items)
        SetNoReconcile(item, flag);
    // The selection moves only for a single line: once excluded, on to the next match; once
    // included again, to its own match or to an add.
    if (lines.size() != 1)
        return;
    if (flag)
        SelectNextMatch(true);
    else
        MatchSelectedLineOrAdd();
}

void QLRCompteTel::ToggleMarkedAdded() {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    if (lines.empty())
        return;
    QLRInternetDataItem first;
    GetDisplayedLine(lines.front(), first);
    // As for the other flag, the first line sets the value given to the whole selection.
    const bool flag = first.markedAdded == 0;
    std::vector<QLRInternetDataItem> items;
    for (std::uint32_t index : lines) {
        QLRInternetDataItem item;
        if (GetDisplayedLine(index, item))
            items.push_back(item);
    }
    for (const QLRInternetDataItem& item : items)
        SetMarkedAdded(item, flag);
}

// Works on the selected lines, or on the whole displayed list when none is selected.
void QLRCompteTel::SwapSigns() {
    std::vector<std::uint32_t> lines = GetSelectedLines();
    if (lines.empty())
        for (std::uint32_t index = 1; index <= mDisplayedLines.GetCount(); ++index)
            lines.push_back(index);
    for (std::uint32_t index : lines) {
        QLRInternetDataItem item;
        if (!GetDisplayedLine(index, item))
            continue;
        item.amount = -item.amount;
        mDisplayedLines.SetItem(index, item);
        // The line also exists in the held list, where it is found by its file position and not by
        // its display index. Both copies are negated, otherwise they would disagree on the sign.
        const std::uint32_t held = FindHeldLine(item.filePosition);
        if (held != 0) {
            QLRInternetDataItem line;
            mHeldLines.GetItem(held, line);
            line.amount = -line.amount;
            mHeldLines.SetItem(held, line);
        }
    }
}

// ---- The card outstanding ----

bool QLRCompteTel::BeginCardConsultation() {
    // The two card modes share this flag, so one cannot be entered while the other is active.
    if (mCardMode)
        return false;
    mCardMode = 1;
    QLRModule::GetActionHandler().ClearAction();
    Reset();
    Rebuild();
    UpdateCardPopup();
    // Adds up the displayed amounts with their sign reversed, before the card files are imported:
    // lines of -30 and -12.50 give 42.50 remaining.
    mRemaining = 0.0;
    for (std::uint32_t index = 1; index <= mDisplayedLines.GetCount(); ++index) {
        QLRInternetDataItem item;
        mDisplayedLines.GetItem(index, item);
        mRemaining -= item.amount;
    }
    ImportCardFiles();
    RebuildDisplayedLines();
    return true;
}

// Opens the card outstanding to account for one bank line. The line must be both displayed and
// held; if not, it returns before a field is changed.
bool QLRCompteTel::BeginCardPointing(std::uint32_t lineIndex) {
    if (mCardMode)
        return false;
    QLRInternetDataItem line;
    if (!GetDisplayedLine(lineIndex, line))
        return false;
    const std::uint32_t held = FindHeldLine(line.filePosition);
    if (held == 0)
        return false;
    // These values are taken before the reset and rebuild below, since the line index may mean
    // nothing afterwards. The file position is what finds the line again on leaving. A line of
    // -250 gives 250 remaining.
    mPointedLineDate = line.date;
    mRemaining = -line.amount;
    mPointed = 0.0;
    mPointedLinePosition = line.filePosition;
    mCardMode = 1;
    mCardPointing = 1;
    QLRModule::GetActionHandler().ClearAction();
    Reset();
    Rebuild();
    UpdateCardPopup();
    ImportCardFiles();
    RebuildDisplayedLines();
    return true;
}

// Leaves either card mode. After pointing, the result is first written to the held bank line, so
// that the rebuilds that follow start from it.
bool QLRCompteTel::EndCardMode() {
    if (!mCardMode)
        return false;
    if (mCardPointing) {
        const std::uint32_t held = FindHeldLine(mPointedLinePosition);
        if (held != 0) {
            QLRInternetDataItem line;
            mHeldLines.GetItem(held, line);
            // For a line of -250 with 250 remaining, pointing 250 marks it done and keeps its
            // amount, while pointing 100 leaves it open at -250 + 100 = -150.
            const double left = mRemaining - mPointed;
            if (left > -0.0001 && left < 0.0001)
                line.done = 1;
            else
                line.amount += mPointed;
            mHeldLines.SetItem(held, line);
        }
        QLRModule::GetActionHandler().ClearAction();
        mCardPointing = 0;
    }
    mCardMode = 0;
    Reset();
    Rebuild();
    RebuildDisplayedLines();
    return true;
}

void QLRCompteTel::ToggleCardConsultation() {
    if (IsCardConsultation())
        LeaveCardMode();
    else
        EnterCardConsultation();
}

// Leaves the mode if it is active; otherwise it needs a selected line with a negative amount, and
// shows a different warning for a missing line and for a wrong sign.
void QLRCompteTel::ToggleCardPointing() {
    if (IsCardPointing()) {
        LeaveCardMode();
    } else {
        const std::vector<std::uint32_t> lines = GetSelectedLines();
        QLRInternetDataItem line;
        if (lines.empty() || !GetDisplayedLine(lines.front(), line))
            ShowWarningAlertRes(353, 15);
        else if (line.amount >= 0.0)
            ShowWarningAlertRes(353, 16);
        else
            EnterCardPointing(lines.front());
    }
    BroadcastCommandStatus();
}

namespace {

// Selects the first line with a match after `lineIndex`, strict first.
void SelectNextLineWithMatch(QLRCompteTel& module, std::uint32_t lineIndex) {
    for (bool strict : {true, false}) {
        // Starts afresh for each pass, because the search takes both the line and the row by
        // reference.
        std::uint32_t line = lineIndex;
        std::uint32_t row = 0;
        std::vector<std::uint32_t> selection;
        if (module.FindNextLineWithMatch(line, strict, row, selection)) {
            module.SelectLineAndRows(line, selection);
            return;
        }
    }
}

}  // namespace

void QLRCompteTel::EnterCardConsultation() {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    // Read before entering, as the mode replaces the displayed lines; 0 stands for no selection.
    const std::uint32_t remembered = lines.empty() ? 0 : lines.front();
    if (BeginCardConsultation()) {
        std::int32_t entered = 2;
        BroadcastInte(qlr_inte_message::kCardMode, &entered);
        // Kept for LeaveCardMode, which selects this line again. It is set only once the mode has
        // really been entered.
        mSavedDisplayedIndex = static_cast<std::int32_t>(remembered);
        SelectLineAndRows(0, {});
        SelectNextLineWithMatch(*this, 0);
    }
    BroadcastCommandStatus();
}

// The line to point is the parameter, while the line to come back to is the current selection;
// here too nothing is saved or announced if entering fails.
void QLRCompteTel::EnterCardPointing(std::uint32_t line) {
    const std::vector<std::uint32_t> lines = GetSelectedLines();
    const std::uint32_t remembered = lines.empty() ? 0 : lines.front();
    if (BeginCardPointing(line)) {
        std::int32_t entered = 2;
        BroadcastInte(qlr_inte_message::kCardMode, &entered);
        mSavedDisplayedIndex = static_cast<std::int32_t>(remembered);
        SelectLineAndRows(0, {});
        SelectNextLineWithMatch(*this, 0);
    }
    BroadcastCommandStatus();
}

// Announces the exit while the mode is still active, then ends it and restores the bank line
// selected on entry. A negative saved index skips the restoring.
void QLRCompteTel::LeaveCardMode() {
    std::int32_t leaving = 1;
    BroadcastInte(qlr_inte_message::kCardMode, &leaving);
    if (EndCardMode() && mSavedDisplayedIndex >= 0) {
        const auto line = static_cast<std::uint32_t>(mSavedDisplayedIndex);
        SelectLineAndRows(line, {});
        // Index 0 means that nothing was selected on entry, so there is no line to look up a match
        // for.
        if (line != 0)
            SelectLineMatch(line);
    }
    BroadcastCommandStatus();
}
