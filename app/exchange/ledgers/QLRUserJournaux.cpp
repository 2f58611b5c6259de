#include "app/exchange/ledgers/QLRUserJournaux.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"

namespace {

constexpr std::int16_t kJournauxTexts = 647;
// "Débit" and "Crédit".
constexpr std::int16_t kColumnTitles = 350;
constexpr std::int16_t kJournauxBold = 1;
// Heading and footer bands of a page.
constexpr std::int16_t kJournauxBands = 45;

bool SameMonth(CPDate a, CPDate b) {
    return GetCPDateYear(a) == GetCPDateYear(b) && GetCPDateMonth(a) == GetCPDateMonth(b);
}

int JournauxCompare(const QLRJournauxItem& key, const QLRJournauxItem& element, std::uint32_t, void*) {
    return CompareJournauxItems(key, element);
}

CPPString MonthText(CPPString pattern, CPDate date) {
    Str255 month;
    GetMonthName(GetCPDateMonth(date), month);
    Str255 year;
    NumToPString(GetCPDateYear(date), year);
    ReplaceParam(pattern, 1, month);
    ReplaceParam(pattern, 2, year);
    return pattern;
}

}  // namespace

int CompareJournauxItems(const QLRJournauxItem& a, const QLRJournauxItem& b) {
    if (int c = CompareUnsigned(GetCPDateYear(a.line.date), GetCPDateYear(b.line.date)))
        return c;
    if (int c = CompareUnsigned(GetCPDateMonth(a.line.date), GetCPDateMonth(b.line.date)))
        return c;
    if (a.opening != b.opening)
        return a.opening != 0 ? -1 : 1;
    if (a.opening != 0)
        return ComparePStrings(a.line.compte.numero, b.line.compte.numero);
    if (!EqualPStrings(a.line.journal, b.line.journal, true))
        return ComparePStrings(a.line.journal, b.line.journal);
    if (int c = CompareCPDates(a.line.date, b.line.date, false))
        return c < 0 ? -1 : 1;
    if (int c = CompareUnsigned(a.line.mouvement, b.line.mouvement))
        return c;
    return ComparePStrings(a.line.compte.numero, b.line.compte.numero);
}

QLRUserJournaux::QLRUserJournaux(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                                 CPPrintFormat* format)
    : CPPrintHandler(this, format), QLRLedgerGathering(group, settings, kJournauxTexts) {
    mFont = GetFontNumber(CPPString::FromCString("Arial"));
    OpenComptes();
}

QLRUserJournaux::QLRUserJournaux(QLRUserPreferences* group, CPPrintFormat* format)
    : CPPrintHandler(this, format), QLRLedgerGathering(group, QLRExportComptableInfos(false), kJournauxTexts) {
    mFont = GetFontNumber(CPPString::FromCString("Arial"));
}

void QLRUserJournaux::ClearItems() {
    mItems.RemoveAll();
}

void QLRUserJournaux::AddFileOpening(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    item.opening = 1;
    std::uint32_t at = 0;
    bool found = false;
    if (mItems.BinarySearch(item, nullptr, JournauxCompare, at, found) && found)
        return;
    mItems.InsertSorted(item, nullptr, JournauxCompare);
}

void QLRUserJournaux::AddOpening(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    item.opening = 1;
    std::uint32_t at = 0;
    bool found = false;
    if (mItems.BinarySearch(item, nullptr, JournauxCompare, at, found) && found) {
        QLRJournauxItem existing;
        mItems.GetItem(at, existing);
        existing.line.debit += line.debit;
        existing.line.credit += line.credit;
        mItems.SetItem(at, existing);
        return;
    }
    mItems.InsertSorted(item, nullptr, JournauxCompare);
}

void QLRUserJournaux::AddPeriodLine(const CPComptaEcriture& line) {
    QLRJournauxItem item;
    item.line = line;
    mItems.InsertSorted(item, nullptr, JournauxCompare);
}

void QLRUserJournaux::NetOpenings() {
    for (std::uint32_t i = mItems.GetCount(); i >= 1; --i) {
        QLRJournauxItem item;
        mItems.GetItem(i, item);
        if (item.opening == 0)
            continue;
        const double difference = item.line.debit - item.line.credit;
        if (difference > -qlr_ledger::kZeroLimit && difference < qlr_ledger::kZeroLimit) {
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

void QLRUserJournaux::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                   bool& acrossFirst) {
    Gather();
    NetOpenings();
    across = 1;
    acrossFirst = false;
    mPageCount = CountPages(pageRect);
    down = mPageCount;
    ResetDrawState();
}

std::uint16_t QLRUserJournaux::CountPages(const Rect& pageRect) {
    const std::int32_t height = (pageRect.bottom - pageRect.top) - kJournauxBands;
    const std::uint32_t count = mItems.GetCount();
    // A page with no room holds nothing: counting would never end.
    if (height <= 0 || count == 0)
        return 0;
    std::int32_t pages = 0;
    std::int32_t left = 0;
    std::uint32_t first = 1;
    QLRJournauxItem previous;
    bool hasPrevious = false;
    while (first <= count) {
        QLRJournauxItem head;
        mItems.GetItem(first, head);
        std::uint32_t last = first;
        QLRJournauxItem next;
        bool hasNext = false;
        while (last < count) {
            mItems.GetItem(last + 1, next);
            if (!SameMonth(next.line.date, head.line.date) || !EqualPStrings(next.line.journal, head.line.journal, true)) {
                hasNext = true;
                break;
            }
            ++last;
        }
        const bool newMonth = !hasPrevious || !SameMonth(head.line.date, previous.line.date);
        const bool monthEnds = !hasNext || !SameMonth(next.line.date, head.line.date);
        std::int32_t size = (newMonth ? 36 : 15) + 11 * static_cast<std::int32_t>(last - first + 1);
        if (!hasNext)
            size += 21;
        size += 15;
        if (monthEnds)
            size += 21;
        if (newMonth || size >= left) {
            ++pages;
            head.pageStart = 1;
            mItems.SetItem(first, head);
            while (size > height) {
                ++pages;
                size -= height;
            }
            left = (height - 10) - size;
        } else {
            left -= size;
        }
        left -= 10;
        if (monthEnds)
            left -= 10;
        previous = head;
        hasPrevious = true;
        first = last + 1;
    }
    return static_cast<std::uint16_t>(pages);
}

void QLRUserJournaux::ResetDrawState() {
    mCurrentItem = 1;
    mCurrentJournal.Clear();
    mCurrentMonth = 0;
    mJournalDebit = mJournalCredit = 0;
    mMonthDebit = mMonthCredit = 0;
    mGrandDebit = mGrandCredit = 0;
}

void QLRUserJournaux::SetFont(CPGraphicEnv& env, std::int16_t size, bool bold) {
    env.SetTextAttributes(mFont, size, bold ? kJournauxBold : 0, 0);
}

void QLRUserJournaux::DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit,
                                  bool always) {
    if (always || debit <= -qlr_ledger::kZeroLimit || debit >= qlr_ledger::kZeroLimit)
        env.DrawTextRight(static_cast<std::int16_t>(page.right - 75), y, AmountText(debit));
    if (always || credit <= -qlr_ledger::kZeroLimit || credit >= qlr_ledger::kZeroLimit)
        env.DrawTextRight(static_cast<std::int16_t>(page.right - 10), y, AmountText(credit));
}

std::int16_t QLRUserJournaux::DrawMonthHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 11),
                 MonthText(ReportText(35), mCurrentMonth));
    return 21;
}

std::int16_t QLRUserJournaux::DrawJournalHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(37);
    ReplaceParam(title, 1, mCurrentJournal);
    const std::int16_t v = static_cast<std::int16_t>(y + 12);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 75), v, CPPString::FromStringList(kColumnTitles, 10));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 10), v, CPPString::FromStringList(kColumnTitles, 13));
    return 15;
}

std::int16_t QLRUserJournaux::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                       const QLRJournauxItem& item) {
    SetFont(env, 8, false);
    const std::int16_t v = static_cast<std::int16_t>(y + 10);
    CPPString date;
    DateToPString(item.line.date, date);
    env.DrawText(static_cast<std::int16_t>(page.left + 10), v, date);
    env.DrawText(static_cast<std::int16_t>(page.left + 60), v, item.line.compte.numero);
    env.DrawText(static_cast<std::int16_t>(page.left + 115), v, item.line.piece);
    CPPString label = CPPString::FromPString(item.line.libelle);
    env.TruncateText(label, static_cast<std::int16_t>(page.right - page.left - 230), 0, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 165), v, label);
    DrawAmounts(env, page, v, item.line.debit, item.line.credit, false);
    return 11;
}

std::int16_t QLRUserJournaux::DrawJournalTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(38);
    ReplaceParam(title, 1, mCurrentJournal);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    DrawAmounts(env, page, v, mJournalDebit, mJournalCredit, true);
    return 15;
}

std::int16_t QLRUserJournaux::DrawMonthTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, MonthText(ReportText(36), mCurrentMonth));
    DrawAmounts(env, page, v, mMonthDebit, mMonthCredit, true);
    return 21;
}

std::int16_t QLRUserJournaux::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, ReportText(31));
    DrawAmounts(env, page, v, mGrandDebit, mGrandCredit, true);
    return 21;
}

void QLRUserJournaux::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    if (page->GetPageNumber() == 1)
        ResetDrawState();
    DrawPageFrame(*env, pageRect, mFont, page->GetPageNumber());
    const std::int16_t bottom = static_cast<std::int16_t>(pageRect.bottom - 20);
    std::int16_t y = static_cast<std::int16_t>(pageRect.top + 25);
    std::int16_t blockTop = y;
    std::int16_t monthTotalTop = -1;
    bool firstOnPage = true;
    const std::uint32_t count = mItems.GetCount();
    auto frame = [&](std::int16_t to) { env->FrameRect(Rect{blockTop, pageRect.left, to, pageRect.right}); };
    while (mCurrentItem <= count) {
        QLRJournauxItem item;
        mItems.GetItem(mCurrentItem, item);
        const bool otherMonth = mCurrentMonth == 0 || !SameMonth(item.line.date, mCurrentMonth);
        const bool otherJournal = !EqualPStrings(item.line.journal, mCurrentJournal, true);
        if (!firstOnPage && (otherMonth || otherJournal || item.pageStart != 0)) {
            if (otherMonth || otherJournal) {
                y = static_cast<std::int16_t>(y + DrawJournalTotal(*env, pageRect, y) + 10);
                mMonthDebit = Round(mMonthDebit + mJournalDebit);
                mMonthCredit = Round(mMonthCredit + mJournalCredit);
                mJournalDebit = mJournalCredit = 0;
                if (otherMonth) {
                    frame(static_cast<std::int16_t>(y + 1));
                    monthTotalTop = y;
                    y = static_cast<std::int16_t>(y + DrawMonthTotal(*env, pageRect, y) + 10);
                    mGrandDebit = Round(mGrandDebit + mMonthDebit);
                    mGrandCredit = Round(mGrandCredit + mMonthCredit);
                    mMonthDebit = mMonthCredit = 0;
                }
            }
            if (item.pageStart != 0) {
                if (monthTotalTop < 0)
                    frame(bottom);
                return;
            }
        }
        if (mCurrentItem == 1 || otherMonth) {
            mCurrentMonth = item.line.date;
            mCurrentJournal.Assign(item.line.journal);
            blockTop = y;
            y = static_cast<std::int16_t>(y + DrawMonthHeader(*env, pageRect, y));
            y = static_cast<std::int16_t>(y + DrawJournalHeader(*env, pageRect, y));
        } else if (otherJournal) {
            mCurrentJournal.Assign(item.line.journal);
            y = static_cast<std::int16_t>(y + DrawJournalHeader(*env, pageRect, y));
        }
        if (y + 11 > bottom) {
            frame(bottom);
            return;
        }
        mJournalDebit = Round(mJournalDebit + item.line.debit);
        mJournalCredit = Round(mJournalCredit + item.line.credit);
        y = static_cast<std::int16_t>(y + DrawLine(*env, pageRect, y, item));
        mCurrentMonth = item.line.date;
        mCurrentJournal.Assign(item.line.journal);
        ++mCurrentItem;
        firstOnPage = false;
    }
    if (firstOnPage)
        return;
    y = static_cast<std::int16_t>(y + DrawJournalTotal(*env, pageRect, y) + 10);
    mMonthDebit = Round(mMonthDebit + mJournalDebit);
    mMonthCredit = Round(mMonthCredit + mJournalCredit);
    frame(static_cast<std::int16_t>(y + 1));
    y = static_cast<std::int16_t>(y + DrawMonthTotal(*env, pageRect, y));
    mGrandDebit = Round(mGrandDebit + mMonthDebit);
    mGrandCredit = Round(mGrandCredit + mMonthCredit);
    DrawGrandTotal(*env, pageRect, y);
}
