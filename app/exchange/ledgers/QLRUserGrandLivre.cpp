/*
 * Sorts, groups and prints accounting lines by account, on top of a line-ledger base class whose
 * current item and running totals the methods here read. The comparison brings the lines of an
 * account together, the two Same tests tell where an account or a class ends, and the Draw methods
 * each print one row from its top `y` and return its height. Sorting and grouping have to agree: a
 * Same test that did not follow the sort key would split an account or a class into several
 * blocks, each with a partial total.
 */
#include "app/exchange/ledgers/QLRUserGrandLivre.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"

namespace {

constexpr std::int16_t kGrandLivreTexts = 648;
// "Débit", "Crédit" and "Solde".
constexpr std::int16_t kGrandLivreColumnTitles = 350;
constexpr std::int16_t kGrandLivreOpeningLabel = 32;

// The limit itself counts as an amount, on either side of zero; smaller residues from summing
// doubles count as zero. A NaN fails both tests and counts as zero too.
bool GrandLivreNotZero(double value) {
    return value <= -qlr_ledger::kZeroLimit || value >= qlr_ledger::kZeroLimit;
}

}  // namespace

// Byte 0 of a Pascal string is its length and byte 1 its first character, so the length is tested
// before byte 1 is used: "411000" gives '4'.
unsigned char GetCompteClasse(ConstStringPtr number) {
    return number[0] == 0 ? 0 : number[1];
}

// Within account 512000 the order is the opening, then 3 March movement 8, 3 March movement 12 and
// 5 March movement 2: the movement number only decides between lines of the same day.
int CompareGrandLivreItems(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) {
    if (!EqualPStrings(a.line.compte.numero, b.line.compte.numero, true))
        return ComparePStrings(a.line.compte.numero, b.line.compte.numero);
    if (a.opening != b.opening)
        return a.opening != 0 ? -1 : 1;
    // Returns before the dates are compared, so openings of one account tie even when their dates
    // differ.
    if (a.opening != 0)
        return 0;
    if (int c = CompareCPDates(a.line.date, b.line.date, false))
        return c < 0 ? -1 : 1;
    return CompareUnsigned(a.line.mouvement, b.line.mouvement);
}

QLRUserGrandLivre::QLRUserGrandLivre(QLRUserPreferences* group, const QLRExportComptableInfos& settings,
                                     CPPrintFormat* format)
    : QLRLineLedger(group, settings, format, kGrandLivreTexts) {
    // In this constructor's body the base is complete and virtual calls reach this class's
    // overrides; from the base constructor they would not.
    OpenComptes();
}

QLRUserGrandLivre::QLRUserGrandLivre(QLRUserPreferences* group, CPPrintFormat* format)
    : QLRLineLedger(group, QLRExportComptableInfos(false), format, kGrandLivreTexts) {}

int QLRUserGrandLivre::Compare(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const {
    return CompareGrandLivreItems(a, b);
}

void QLRUserGrandLivre::AddFileOpening(const CPComptaEcriture& line) {
    // The file's label titles the account; the line reads "A nouveau".
    CPComptaEcriture opening = line;
    const CPPString label = ReportText(kGrandLivreOpeningLabel);
    // The caller's line is const, so the label is replaced in a copy. A Pascal string's length is
    // a single byte, hence the limit of 255.
    CopyPString(opening.libelle, label, 255);
    QLRLineLedger::AddFileOpening(opening);
}

// 401000 and 411000 both give '4' and share a class total, while 512000 starts another class.
// Empty numbers all give 0 and so form one class.
bool QLRUserGrandLivre::SameMajor(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const {
    return GetCompteClasse(a.line.compte.numero) == GetCompteClasse(b.line.compte.numero);
}

// Uses the same comparison flag as CompareGrandLivreItems, so numbers that the sort takes for one
// account are also totalled as one.
bool QLRUserGrandLivre::SameMinor(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const {
    return EqualPStrings(a.line.compte.numero, b.line.compte.numero, true);
}

CPPString QLRUserGrandLivre::ClassText(std::int16_t index) const {
    CPPString text = ReportText(index);
    // Read from mCurrent, which must therefore still be an item of the class being closed when its
    // total is drawn.
    const unsigned char classe = GetCompteClasse(mCurrent.line.compte.numero);
    // Class 0 becomes an empty text, since FromChar would otherwise be given a zero character.
    ReplaceParam(text, 1, classe == 0 ? CPPString() : CPPString::FromChar(classe));
    return text;
}

// Here `y` is the baseline of the text, not the top of the row as in the methods that call this
// one. With `always` false, a debit of 100 and no credit print 100, a blank and 100; the balance
// is printed even when it is zero.
void QLRUserGrandLivre::DrawThree(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit,
                                  bool always) {
    if (always || GrandLivreNotZero(debit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 145), y, debit);
    if (always || GrandLivreNotZero(credit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 75), y, credit);
    // Subtracting doubles can leave a residue (0.3 - 0.1 gives 0.19999999999999998), so the
    // difference is rounded before it is printed.
    DrawRight(env, static_cast<std::int16_t>(page.right - 10), y, Round(debit - credit));
}

std::int16_t QLRUserGrandLivre::DrawMajorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), static_cast<std::int16_t>(y + 11), ClassText(35));
    return 21;
}

std::int16_t QLRUserGrandLivre::DrawMinorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(37);
    ReplaceParam(title, 1, mCurrent.line.compte.numero);
    ReplaceParam(title, 2, mCurrent.line.compte.intitule);
    const std::int16_t v = static_cast<std::int16_t>(y + 12);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    // The offsets 145, 75 and 10 are those of DrawLine and DrawThree; a column moves only if all
    // three methods change together.
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 145), v,
                      CPPString::FromStringList(kGrandLivreColumnTitles, 10));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 75), v,
                      CPPString::FromStringList(kGrandLivreColumnTitles, 13));
    env.DrawTextRight(static_cast<std::int16_t>(page.right - 10), v,
                      CPPString::FromStringList(kGrandLivreColumnTitles, 48));
    return 15;
}

// The running balance comes from the account's totals, not from the item alone: after an opening
// of 500 debit, a credit line of 120 prints 380.
std::int16_t QLRUserGrandLivre::DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y,
                                         const QLRGrandLivreItem& item) {
    SetFont(env, 8, false);
    const std::int16_t v = static_cast<std::int16_t>(y + 10);
    CPPString date;
    DateToPString(item.line.date, date);
    env.DrawText(static_cast<std::int16_t>(page.left + 10), v, date);
    env.DrawText(static_cast<std::int16_t>(page.left + 60), v, item.line.journal);
    env.DrawText(static_cast<std::int16_t>(page.left + 115), v, item.line.piece);
    CPPString label = CPPString::FromPString(item.line.libelle);
    env.TruncateText(label, static_cast<std::int16_t>(page.right - page.left - 300), 0, true);
    env.DrawText(static_cast<std::int16_t>(page.left + 165), v, label);
    if (GrandLivreNotZero(item.line.debit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 145), v, item.line.debit);
    if (GrandLivreNotZero(item.line.credit))
        DrawRight(env, static_cast<std::int16_t>(page.right - 75), v, item.line.credit);
    // The account's totals already hold this line.
    DrawRight(env, static_cast<std::int16_t>(page.right - 10), v, Round(mMinorDebit - mMinorCredit));
    return 11;
}

// Passes `always` as false, so an account without credits leaves that column blank; the class and
// grand totals print both amounts even at zero.
std::int16_t QLRUserGrandLivre::DrawMinorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    SetFont(env, 8, true);
    CPPString title = ReportText(38);
    ReplaceParam(title, 1, mCurrent.line.compte.numero);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, title);
    DrawThree(env, page, v, mMinorDebit, mMinorCredit, false);
    return 15;
}

std::int16_t QLRUserGrandLivre::DrawMajorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, ClassText(36));
    DrawThree(env, page, v, mMajorDebit, mMajorCredit, true);
    return 21;
}

// Does not read mCurrent, unlike the account and class totals, so it does not matter which item
// was drawn last.
std::int16_t QLRUserGrandLivre::DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) {
    FrameRow(env, page, y);
    SetFont(env, 9, true);
    const std::int16_t v = static_cast<std::int16_t>(y + 11);
    env.DrawText(static_cast<std::int16_t>(page.left + 5), v, ReportText(31));
    DrawThree(env, page, v, mGrandDebit, mGrandCredit, true);
    return 21;
}
