/*
 * Turns gathered accounting lines into a printed report cut into major and minor groups, leaving
 * the order, the grouping and the row drawing to the derived report. GetPageRange runs first: it
 * fills the sorted items, nets the openings and marks the items that start a page. DrawPage then
 * walks those items; its cursor, current group and three levels of totals stay in members between
 * calls, so pages have to be drawn in order from 1.
 */
#include "app/exchange/ledgers/QLRLineLedger.h"

#include "app/exchange/ledgers/QLRLedgerPages.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"

namespace {

constexpr std::int16_t kLineLedgerBold = 1;

// The context has to be the QLRLineLedger pointer itself: the class has several bases, and a base
// pointer passed as void* would not be adjusted back.
int LineLedgerCompare(const QLRJournauxItem& key, const QLRJournauxItem& element, std::uint32_t, void* context) {
    return static_cast<const QLRLineLedger*>(context)->Compare(key, element);
}

bool NotZero(double value) {
    return value <= -qlr_ledger::kZeroLimit || value >= qlr_ledger::kZeroLimit;
}

}  // namespace

QLRLineLedger::QLRLineLedger(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                             CPPrintFormat* format, std::int16_t texts)
    : CPPrintHandler(this, format), QLRLedgerGathering(group, settings, texts) {
    mFont = GetFontNumber(CPPString::FromCString("Arial"));
}

void QLRLineLedger::ClearItems() {
    mItems.RemoveAll();
}

// A record that Compare finds equal to an item already held is dropped, not summed, so one opening
// is not counted twice.
void QLRLineLedger::AddFileOpening(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    item.opening = 1;
    std::uint32_t at = 0;
    bool found = false;
    if (mItems.BinarySearch(item, const_cast<QLRLineLedger*>(this), LineLedgerCompare, at, found) && found)
        return;
    mItems.InsertSorted(item, this, LineLedgerCompare);
}

// Sums into the item Compare finds equal: openings of 100 debit and 40 credit become one line with
// both sides, which NetOpenings later reduces to 60 debit.
void QLRLineLedger::AddOpening(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    item.opening = 1;
    std::uint32_t at = 0;
    bool found = false;
    if (mItems.BinarySearch(item, this, LineLedgerCompare, at, found) && found) {
        QLRJournauxItem existing;
        mItems.GetItem(at, existing);
        existing.line.debit += line.debit;
        existing.line.credit += line.credit;
        mItems.SetItem(at, existing);
        return;
    }
    mItems.InsertSorted(item, this, LineLedgerCompare);
}

void QLRLineLedger::AddPeriodLine(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    mItems.InsertSorted(item, this, LineLedgerCompare);
}

// Walks backwards so that removing an item does not shift those still to visit. An opening of 500
// debit and 200 credit becomes 300 debit; one that balances disappears. Period lines keep both
// sides.
void QLRLineLedger::NetOpenings() {
    for (std::uint32_t i = mItems.GetCount(); i >= 1; --i) {
        QLRJournauxItem item;
        mItems.GetItem(i, item);
        if (item.opening == 0)
            continue;
        const double difference = item.line.debit - item.line.credit;
        if (!NotZero(difference)) {
            mItems.RemoveItemAt(i);
            continue;
        }
        if (difference > qlr_ledger::kZeroLimit) {
            item.line.debit = difference;
            item.line.credit = 0;
        } else {
            item.line.credit = item.line.credit - item.line.debit;
            item.line.debit = 0;
        }
        mItems.SetItem(i, item);
    }
}

void QLRLineLedger::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                 bool& acrossFirst) {
    Gather();
    // Netting can remove items and so change the height of a run; it has to come before the pages
    // are counted.
    NetOpenings();
    across = 1;
    acrossFirst = false;
    down = CountPages(pageRect);
    ResetDrawState();
}

// A major group's first run pays 36 for its headers, a later run 15: with 10 lines and more runs
// to follow in the group, the first takes 36 + 110 + 15 = 161. The heights the drawing hooks
// return have to agree with these.
std::uint16_t QLRLineLedger::CountPages(const Rect& pageRect) {
    // Each major group opens a page with its own header.
    const QLRLedgerRunHeights heights{36, 15, 21, true};
    return CountLedgerPages(
        mItems, pageRect, heights,
        [this](const QLRJournauxItem& a, const QLRJournauxItem& b) { return SameMajor(a, b); },
        [this](const QLRJournauxItem& a, const QLRJournauxItem& b) { return SameMinor(a, b); });
}

void QLRLineLedger::ResetDrawState() {
    mCurrentItem = 1;
    mCurrent = QLRJournauxItem();
    mHasCurrent = false;
    mMinorDebit = mMinorCredit = 0;
    mMajorDebit = mMajorCredit = 0;
    mGrandDebit = mGrandCredit = 0;
}

void QLRLineLedger::SetFont(CPGraphicEnv& env, std::int16_t size, bool bold) {
    env.SetTextAttributes(mFont, size, bold ? kLineLedgerBold : 0, 0);
}

void QLRLineLedger::DrawRight(CPGraphicEnv& env, std::int16_t right, std::int16_t y, double value) {
    env.DrawTextRight(right, y, AmountText(value));
}

void QLRLineLedger::DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit,
                                bool always) {
    if (always || NotZero(debit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 75), y, debit);
    if (always || NotZero(credit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 10), y, credit);
}

void QLRLineLedger::FrameRow(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
}

void QLRLineLedger::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    if (page->GetPageNumber() == 1)
        ResetDrawState();
    DrawPageFrame(*env, pageRect, mFont, page->GetPageNumber());
    // The 20 kept here and the 25 below the top make up the 45 that CountLedgerPages takes off the
    // page height.
    const std::int16_t bottom = static_cast<std::int16_t>(pageRect.bottom - 20);
    std::int16_t y = static_cast<std::int16_t>(pageRect.top + 25);
    std::int16_t blockTop = y;
    bool majorTotalDrawn = false;
    bool firstOnPage = true;
    const std::uint32_t count = mItems.GetCount();
    auto frame = [&](std::int16_t to) { env->FrameRect(Rect{blockTop, pageRect.left, to, pageRect.right}); };
    // The hook gets no amounts as arguments, so the total is drawn before the minor sums move into
    // the major ones and are cleared.
    auto closeMinor = [&] {
        y = static_cast<std::int16_t>(y + DrawMinorTotal(*env, pageRect, y) + 10);
        mMajorDebit = Round(mMajorDebit + mMinorDebit);
        mMajorCredit = Round(mMajorCredit + mMinorCredit);
        mMinorDebit = mMinorCredit = 0;
    };
    while (mCurrentItem <= count) {
        QLRJournauxItem item;
        mItems.GetItem(mCurrentItem, item);
        const bool otherMajor = !mHasCurrent || !SameMajor(item, mCurrent);
        const bool otherMinor = otherMajor || !SameMinor(item, mCurrent);
        // The first item on a page closes no group: the previous page did that before stopping,
        // and the item's pageStart has already been obeyed.
        if (!firstOnPage && (otherMinor || item.pageStart != 0)) {
            if (otherMinor) {
                closeMinor();
                if (otherMajor) {
                    frame(static_cast<std::int16_t>(y + 1));
                    majorTotalDrawn = true;
                    y = static_cast<std::int16_t>(y + DrawMajorTotal(*env, pageRect, y) + 10);
                    mGrandDebit = Round(mGrandDebit + mMajorDebit);
                    mGrandCredit = Round(mGrandCredit + mMajorCredit);
                    mMajorDebit = mMajorCredit = 0;
                }
            }
            // Leaves the cursor and mCurrent untouched, so the next page meets the same item, sees
            // the group change and draws the headers there.
            if (item.pageStart != 0) {
                if (!majorTotalDrawn)
                    frame(bottom);
                return;
            }
        }
        if (otherMajor) {
            mCurrent = item;
            mHasCurrent = true;
            blockTop = y;
            y = static_cast<std::int16_t>(y + DrawMajorHeader(*env, pageRect, y));
            y = static_cast<std::int16_t>(y + DrawMinorHeader(*env, pageRect, y));
        } else if (otherMinor) {
            mCurrent = item;
            y = static_cast<std::int16_t>(y + DrawMinorHeader(*env, pageRect, y));
        }
        // A run taller than the page breaks here. The item is neither summed nor passed, so the
        // next page takes it up without counting it twice.
        if (y + 11 > bottom) {
            frame(bottom);
            return;
        }
        mMinorDebit = Round(mMinorDebit + item.line.debit);
        mMinorCredit = Round(mMinorCredit + item.line.credit);
        y = static_cast<std::int16_t>(y + DrawLine(*env, pageRect, y, item));
        mCurrent = item;
        mHasCurrent = true;
        ++mCurrentItem;
        firstOnPage = false;
    }
    // A page asked for after the last item gets its heading and footer but no second set of
    // totals.
    if (firstOnPage)
        return;
    closeMinor();
    frame(static_cast<std::int16_t>(y + 1));
    y = static_cast<std::int16_t>(y + DrawMajorTotal(*env, pageRect, y));
    mGrandDebit = Round(mGrandDebit + mMajorDebit);
    mGrandCredit = Round(mGrandCredit + mMajorCredit);
    DrawGrandTotal(*env, pageRect, y);
}
