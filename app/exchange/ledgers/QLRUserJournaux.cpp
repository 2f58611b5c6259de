/*
 * Sorts, groups and prints accounting lines by month and then by journal, on top of a line-ledger
 * base class that supplies the current item and the totals. The comparison sets the order, the
 * Same tests tell where a month or a journal ends, and the Draw methods each print one row from
 * its top `y` and return its height. Headers and totals take their month or journal from mCurrent,
 * so it must still belong to the group being titled or closed.
 */
#include "app/exchange/ledgers/QLRUserJournaux.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"

namespace {

constexpr std::int16_t kJournauxTexts = 647;
// "Débit" and "Crédit".
constexpr std::int16_t kJournauxColumnTitles = 350;

// The year counts as well as the month, so January 2023 and January 2024 stay apart in a report
// that covers both.
bool SameMonth(CPDate a, CPDate b) {
    return GetCPDateYear(a) == GetCPDateYear(b) && GetCPDateMonth(a) == GetCPDateMonth(b);
}

// The pattern is taken by value and filled in place, so the caller's text is untouched. Parameter
// 1 receives the month's name and parameter 2 the year in digits.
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

// The month comes before the journal and the journal before the day: in January, a line of journal
// "AC" on the 20th precedes one of journal "VE" on the 3rd, and both precede any line of February.
int CompareJournauxItems(const QLRJournauxItem& a, const QLRJournauxItem& b) {
    if (int c = CompareUnsigned(GetCPDateYear(a.line.date), GetCPDateYear(b.line.date)))
        return c;
    if (int c = CompareUnsigned(GetCPDateMonth(a.line.date), GetCPDateMonth(b.line.date)))
        return c;
    if (a.opening != b.opening)
        return a.opening != 0 ? -1 : 1;
    // Openings are ordered by account alone, without looking at the journal or the day; two
    // openings of one account in the same month tie.
    if (a.opening != 0)
        return ComparePStrings(a.line.compte.numero, b.line.compte.numero);
    if (!EqualPStrings(a.line.journal, b.line.journal, true))
        return ComparePStrings(a.line.journal, b.line.journal);
    if (int c = CompareCPDates(a.line.date, b.line.date, false))
        return c < 0 ? -1 : 1;
    if (int c = CompareUnsigned(a.line.mouvement, b.line.mouvement))
        return c;
    // Lines of one movement share journal, day and movement number, so the account number is what
    // gives them a stable order.
    return ComparePStrings(a.line.compte.numero, b.line.compte.numero);
}

QLRUserJournaux::QLRUserJournaux(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                                 CPPrintFormat* format)
    : QLRLineLedger(group, settings, format, kJournauxTexts) {
    // Called from this body, where virtual calls already reach this class's overrides, which they
    // would not do from the base constructor.
    OpenComptes();
}

QLRUserJournaux::QLRUserJournaux(QLRUserPreferences* group, CPPrintFormat* format)
    : QLRLineLedger(group, QLRExportComptableInfos(false), format, kJournauxTexts) {}

int QLRUserJournaux::Compare(const QLRJournauxItem& a, const QLRJournauxItem& b) const {
    return CompareJournauxItems(a, b);
}

bool QLRUserJournaux::SameMajor(const QLRJournauxItem& a, const QLRJournauxItem& b) const {
    return SameMonth(a.line.date, b.line.date);
}

// Ignores the month: "VE" in January and "VE" in February are the same here, so the answer marks a
// journal's block only between items for which SameMajor holds.
bool QLRUserJournaux::SameMinor(const QLRJournauxItem& a, const QLRJournauxItem& b) const {
    return EqualPStrings(a.line.journal, b.line.journal, true);
}

std::int16_t QLRUserJournaux::DrawMajorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 11),
                 MonthText(ReportText(35), mCurrent.line.date));
    return 21;
}

std::int16_t QLRUserJournaux::DrawMinorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(37);
    ReplaceParam(title, 1, mCurrent.line.journal);
    const std::int16_t v = static_cast<std::int16_t>(y + 12);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    // There is no balance column in this report, so debit and credit stand at right - 75 and right
    // - 10, the places the general ledger gives to credit and balance.
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 75), v,
                      CPPString::FromStringList(kJournauxColumnTitles, 10));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 10), v,
                      CPPString::FromStringList(kJournauxColumnTitles, 13));
    return 15;
}

// The second column shows the account number, because the journal is already in the header above;
// the general ledger does the reverse. The text baseline is at y + 10 in a row of 11, so a row at
// 100 is written at 110 and the next can start at 111.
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

std::int16_t QLRUserJournaux::DrawMinorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(38);
    ReplaceParam(title, 1, mCurrent.line.journal);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    DrawAmounts(env, page, v, mMinorDebit, mMinorCredit, true);
    return 15;
}

// The month is formatted from the date of mCurrent; any item of the month gives the same title,
// since the day is not used.
std::int16_t QLRUserJournaux::DrawMajorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, MonthText(ReportText(36), mCurrent.line.date));
    DrawAmounts(env, page, v, mMajorDebit, mMajorCredit, true);
    return 21;
}

// Takes nothing from mCurrent, so the row does not depend on the last item drawn.
std::int16_t QLRUserJournaux::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, ReportText(31));
    DrawAmounts(env, page, v, mGrandDebit, mGrandCredit, true);
    return 21;
}
