/*
 * Builds and prints one row per account number, with its opening, its period movements and its
 * closing balance, subtotalled by sub-class, class and report. GetPageRange comes first: the
 * gathering feeds the Add hooks, the openings are netted and page starts are marked. DrawPage then
 * walks the same sorted items, keeping its cursor and running totals in members from page to page,
 * so pages have to be drawn in order from 1. The heights the drawing methods return have to match
 * those used for counting.
 */
#include "app/exchange/ledgers/QLRUserBalance.h"

#include "app/exchange/ledgers/QLRLedgerPages.h"
#include "app/exchange/ledgers/QLRUserGrandLivre.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"

namespace {

constexpr std::int16_t kBalanceTexts = 649;
constexpr std::int16_t kBalanceBold = 1;

// Only the number is compared, which gives one item per account. Counting and drawing look at
// neighbouring items alone, so they rely on this order to keep a class together.
int BalanceCompare(const QLRBalanceItem& key, const QLRBalanceItem& element, std::uint32_t, void*) {
    return ComparePStrings(key.account.numero, element.account.numero);
}

// Both bounds are excluded: 0.00005 is zero, 0.0001 is not.
bool BalanceZero(double value) {
    return value > -qlr_ledger::kZeroLimit && value < qlr_ledger::kZeroLimit;
}

bool SameClasse(const QLRBalanceItem& a, const QLRBalanceItem& b) {
    return GetCompteClasse(a.account.numero) == GetCompteClasse(b.account.numero);
}

// Has to be the same test as in DrawPage, or a run counted as one could be drawn as two.
bool SameSousClasse(const QLRBalanceItem& a, const QLRBalanceItem& b) {
    return EqualPStrings(GetSousClasse(a.account.numero), GetSousClasse(b.account.numero), true);
}

}  // namespace

// The first two characters: 411000 belongs to 41.
CPPString GetSousClasse(ConstStringPtr number) {
    return CPPString::FromPStringTruncated(number, 2);
}

QLRUserBalance::QLRUserBalance(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                               CPPrintFormat* format)
    : CPPrintHandler(this, format), QLRLedgerGathering(group, settings, kBalanceTexts) {
    mFont = GetFontNumber(CPPString::FromCString("Arial"));
    OpenComptes();
}

// Starts from default settings and, unlike the other constructor, opens no accounts.
QLRUserBalance::QLRUserBalance(QLRUserPreferences* group, CPPrintFormat* format)
    : CPPrintHandler(this, format), QLRLedgerGathering(group, QLRExportComptableInfos(false), kBalanceTexts) {
    mFont = GetFontNumber(CPPString::FromCString("Arial"));
}

void QLRUserBalance::ClearItems() {
    mItems.RemoveAll();
}

// Finds the account's item or inserts one, and leaves its position in `index`. False comes back
// only when the item exists and `dropExisting` is set, which is why AddOpening and AddPeriodLine
// can ignore the result. The title is chosen at insertion, so later lines of the same account do
// not change it.
bool QLRUserBalance::Take(const CPComptaEcriture& line, bool dropExisting, std::uint32_t& index) {
    QLRBalanceItem item;
    item.account = line.compte;
    bool found = false;
    if (mItems.BinarySearch(item, nullptr, BalanceCompare, index, found) && found)
        return !dropExisting;
    // The collective accounts are titled by the settings.
    const QLRExportComptableInfos& settings = GetSettings();
    if (EqualPStrings(line.compte.numero, settings.compteClient.noCompte, false))
        CopyPString(item.account.intitule, settings.compteClient.libelle, 255);
    else if (EqualPStrings(line.compte.numero, settings.compteFournisseur.noCompte, false))
        CopyPString(item.account.intitule, settings.compteFournisseur.libelle, 255);
    mItems.InsertSorted(item, nullptr, BalanceCompare, &index);
    return true;
}

// An item already held for the account, whatever line created it, keeps its amounts and the record
// is dropped. Otherwise the item is new, so the amounts are assigned, not added.
void QLRUserBalance::AddFileOpening(const CPComptaEcriture& line) {
    std::uint32_t index = 0;
    if (!Take(line, true, index))
        return;
    QLRBalanceItem item;
    mItems.GetItem(index, item);
    // The file's title replaces the one Take chose, even for a collective account.
    item.account.intitule[0] = 0;
    CopyPString(item.account.intitule, line.compte.intitule, 255);
    item.initialDebit = line.debit;
    item.initialCredit = line.credit;
    mItems.SetItem(index, item);
}

void QLRUserBalance::AddOpening(const CPComptaEcriture& line) {
    std::uint32_t index = 0;
    Take(line, false, index);
    QLRBalanceItem item;
    mItems.GetItem(index, item);
    // Each line is rounded before it is added, so the total equals the sum of the rounded lines:
    // with two decimals, 10.004 twice gives 20.00, not 20.01.
    item.initialDebit = Round(item.initialDebit + Round(line.debit));
    item.initialCredit = Round(item.initialCredit + Round(line.credit));
    mItems.SetItem(index, item);
}

void QLRUserBalance::AddPeriodLine(const CPComptaEcriture& line) {
    std::uint32_t index = 0;
    Take(line, false, index);
    QLRBalanceItem item;
    mItems.GetItem(index, item);
    item.debit = Round(item.debit + Round(line.debit));
    item.credit = Round(item.credit + Round(line.credit));
    mItems.SetItem(index, item);
}

// Reduces each opening to one side and drops accounts with nothing to show, walking backwards so
// that a removal does not shift the items still to visit. Period debit and credit stay gross, as
// they fill separate columns.
void QLRUserBalance::NetItems() {
    for (std::uint32_t i = mItems.GetCount(); i >= 1; --i) {
        QLRBalanceItem item;
        mItems.GetItem(i, item);
        const double difference = item.initialDebit - item.initialCredit;
        if (BalanceZero(difference)) {
            // A balanced opening removes the account only if the period is empty too; movements of
            // 50 debit and 50 credit keep it, with a zero opening.
            if (BalanceZero(item.debit) && BalanceZero(item.credit)) {
                mItems.RemoveItemAt(i);
                continue;
            }
            item.initialDebit = item.initialCredit = 0;
        } else if (difference > qlr_ledger::kZeroLimit) {
            item.initialDebit = difference;
            item.initialCredit = 0;
        } else {
            // The credit is worked out before the debit it depends on is cleared: 200 debit and
            // 500 credit leave 300 credit.
            item.initialCredit = item.initialCredit - item.initialDebit;
            item.initialDebit = 0;
        }
        mItems.SetItem(i, item);
    }
}

void QLRUserBalance::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                  bool& acrossFirst) {
    Gather();
    // Has to precede CountPages, since a removed account takes its line out of a run.
    NetItems();
    across = 1;
    acrossFirst = false;
    down = CountPages(pageRect);
    ResetDrawState();
}

// A sub-class has no header, hence the 0. With four accounts, a class's first run takes 21 + 44 +
// 15 = 80 when another sub-class follows; the report's last run, if not the first of its class,
// takes 44 + 36 + 15 + 21 = 116.
std::uint16_t QLRUserBalance::CountPages(const Rect& pageRect) {
    // A class heads its first run only and does not force a page; the grand total takes two rows.
    const QLRLedgerRunHeights heights{21, 0, 36, false};
    return CountLedgerPages(mItems, pageRect, heights, SameClasse, SameSousClasse);
}

void QLRUserBalance::ResetDrawState() {
    mCurrentItem = 1;
    mCurrentSousClasse.Clear();
    mCurrentClasse = 0;
    mHasCurrent = false;
    mSousClasse = mClasse = mGrand = Amounts();
}

// Rounding at each addition keeps binary residue from building up over a long report: 0.1 + 0.2 is
// stored as 0.3 again.
void QLRUserBalance::Add(Amounts& into, const Amounts& amounts) const {
    into.initialDebit = Round(into.initialDebit + amounts.initialDebit);
    into.initialCredit = Round(into.initialCredit + amounts.initialCredit);
    into.debit = Round(into.debit + amounts.debit);
    into.credit = Round(into.credit + amounts.credit);
}

void QLRUserBalance::SetFont(CPGraphicEnv& env, std::int16_t size, bool bold) {
    env.SetTextAttributes(mFont, size, bold ? kBalanceBold : 0, 0);
}

// The fifth value is the closing balance, debit positive: an opening debit of 300 with movements
// of 100 debit and 250 credit prints 150. A credit balance comes out negative.
void QLRUserBalance::DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Amounts& amounts) {
    const double values[] = {amounts.initialDebit, amounts.initialCredit, amounts.debit, amounts.credit,
                             Round(amounts.initialDebit - amounts.initialCredit + amounts.debit - amounts.credit)};
    // Distances from the right edge, repeated in DrawClassHeader; the titles stay above their
    // amounts only while both lists agree.
    const std::int16_t columns[] = {285, 215, 145, 75, 10};
    for (int i = 0; i < 5; ++i)
        env.DrawTextRight(static_cast<std::int16_t>(page.right - columns[i]), y, AmountText(values[i]));
}

std::int16_t QLRUserBalance::DrawClassHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    CPPString title = ReportText(32);
    // Class 0 has no character to print, so the parameter is left empty.
    ReplaceParam(title, 1, mCurrentClasse == 0 ? CPPString() : CPPString::FromChar(mCurrentClasse));
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    const std::int16_t columns[] = {285, 215, 145, 75, 10};
    // Out of sequence because text 35 heads the last column, the closing balance.
    const std::int16_t titles[] = {33, 34, 36, 37, 35};
    for (int i = 0; i < 5; ++i)
        env.DrawTextRight(static_cast<std::int16_t>(page.right - columns[i]), v, ReportText(titles[i]));
    return 21;
}

// The 11 returned is the line height CountLedgerPages counts and the room DrawPage checks for
// before each account.
std::int16_t QLRUserBalance::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                      const QLRBalanceItem& item) {
    SetFont(env, 8, false);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 10), item.account.numero);
    CPPString title = CPPString::FromPString(item.account.intitule);
    env.TruncateText(title, static_cast<std::int16_t>(page.right - page.left - 330), 0, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 55), static_cast<std::int16_t>(y + 10), title);
    DrawAmounts(env, page, static_cast<std::int16_t>(y + 11),
                Amounts{item.initialDebit, item.initialCredit, item.debit, item.credit});
    return 11;
}

std::int16_t QLRUserBalance::DrawSousClasseTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    CPPString title = ReportText(40);
    ReplaceParam(title, 1, mCurrentSousClasse);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    DrawAmounts(env, page, v, mSousClasse);
    return 15;
}

std::int16_t QLRUserBalance::DrawClassTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    CPPString title = ReportText(38);
    ReplaceParam(title, 1, mCurrentClasse == 0 ? CPPString() : CPPString::FromChar(mCurrentClasse));
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    DrawAmounts(env, page, v, mClasse);
    return 21;
}

// Takes 36, the reportEnd given in CountPages. The second row adds opening and period under the
// period columns: an opening debit of 300 and movements of 100 debit and 250 credit give 400, 250
// and a balance of 150.
std::int16_t QLRUserBalance::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    env.FrameRect(Rect{y, page.left, static_cast<std::int16_t>(y + 16), page.right});
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, ReportText(31));
    DrawAmounts(env, page, v, mGrand);
    // The cumulated debit and credit below, and the final balance again.
    const std::int16_t w = static_cast<std::int16_t>(y + 26);
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 145), w,
                      AmountText(Round(mGrand.initialDebit + mGrand.debit)));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 75), w,
                      AmountText(Round(mGrand.initialCredit + mGrand.credit)));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 10), w,
                      AmountText(Round(mGrand.initialDebit - mGrand.initialCredit + mGrand.debit - mGrand.credit)));
    return 36;
}

void QLRUserBalance::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    // Starting again at page 1 clears the cursor and totals, so a second drawing does not add to
    // the first.
    if (page->GetPageNumber() == 1)
        ResetDrawState();
    DrawPageFrame(*env, pageRect, mFont, page->GetPageNumber());
    const std::int16_t bottom = static_cast<std::int16_t>(pageRect.bottom - 20);
    std::int16_t y = static_cast<std::int16_t>(pageRect.top + 25);
    std::int16_t blockTop = y;
    bool classTotalDrawn = false;
    bool firstOnPage = true;
    const std::uint32_t count = mItems.GetCount();
    auto frame = [&](std::int16_t to) { env->FrameRect(Rect{blockTop, pageRect.left, to, pageRect.right}); };
    // The total is drawn from mSousClasse, so that happens before the sums pass to the class and
    // are cleared.
    auto closeSousClasse = [&] {
        y = static_cast<std::int16_t>(y + DrawSousClasseTotal(*env, pageRect, y) + 10);
        Add(mClasse, mSousClasse);
        mSousClasse = Amounts();
    };
    while (mCurrentItem <= count) {
        QLRBalanceItem item;
        mItems.GetItem(mCurrentItem, item);
        const unsigned char classe = GetCompteClasse(item.account.numero);
        const CPPString sousClasse = GetSousClasse(item.account.numero);
        // mCurrentClasse starts at 0, which an account's class can also be; mHasCurrent makes the
        // first account open a class even then.
        const bool otherClasse = !mHasCurrent || classe != mCurrentClasse;
        const bool otherSousClasse = otherClasse || !EqualPStrings(sousClasse, mCurrentSousClasse, true);
        // Skipped for the first account on a page, whose predecessor's totals were drawn on the
        // page before.
        if (!firstOnPage && (otherSousClasse || item.pageStart != 0)) {
            if (otherSousClasse) {
                closeSousClasse();
                if (otherClasse) {
                    frame(static_cast<std::int16_t>(y + 1));
                    classTotalDrawn = true;
                    y = static_cast<std::int16_t>(y + DrawClassTotal(*env, pageRect, y) + 10);
                    Add(mGrand, mClasse);
                    mClasse = Amounts();
                }
            }
            // The current class and sub-class still name the old group, so the next page sees the
            // change and draws a class header only if the class is new.
            if (item.pageStart != 0) {
                if (!classTotalDrawn)
                    frame(bottom);
                return;
            }
        }
        if (otherClasse) {
            mCurrentClasse = classe;
            mCurrentSousClasse = sousClasse;
            mHasCurrent = true;
            blockTop = y;
            // A class can begin in the middle of a page. Left set, the flag would keep a later
            // page start within this class from framing the block down to the foot.
            classTotalDrawn = false;
            y = static_cast<std::int16_t>(y + DrawClassHeader(*env, pageRect, y));
        } else if (otherSousClasse) {
            mCurrentSousClasse = sousClasse;
        }
        if (y + 11 > bottom) {
            frame(bottom);
            return;
        }
        // Comes after the room check: an account put off to the next page is met again there and
        // would otherwise be summed twice.
        Add(mSousClasse, Amounts{item.initialDebit, item.initialCredit, item.debit, item.credit});
        y = static_cast<std::int16_t>(y + DrawLine(*env, pageRect, y, item));
        ++mCurrentItem;
        firstOnPage = false;
    }
    // With no account drawn on this page, the closing totals are not repeated.
    if (firstOnPage)
        return;
    closeSousClasse();
    frame(static_cast<std::int16_t>(y + 1));
    y = static_cast<std::int16_t>(y + DrawClassTotal(*env, pageRect, y));
    // The last class joins mGrand only now, just before DrawGrandTotal reads it.
    Add(mGrand, mClasse);
    DrawGrandTotal(*env, pageRect, y);
}
