/*
 * Draws one-page documents that go with a company's accounting file: a covering letter, a
 * checklist and blank ruled forms. The letter places its own text without the common page frame,
 * while the checklist and the forms first have the base class draw that frame, then add a title
 * and their rows. The forms share one drawing routine and differ by a layout table. Long texts
 * flow from the environment's pen, so font and pen must be set before them, and where the pen ends
 * tells where the next text can go.
 */
#include "app/business/accounting/dossier/QLRDossierComptablePages.h"

#include "app/business/reports/QLRReportFrame.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrinting.h"

namespace {

// The file's texts: the assistant's (frame) and the letter's and pages'.
constexpr std::int16_t kDossierTexts = 650;
constexpr std::int16_t kPagesTexts = 651;
constexpr std::int16_t kFiscalYear = 25;
constexpr std::int16_t kPageNumber = 26;
constexpr std::int16_t kDossierBold = 1;
constexpr RGBColor kFirstRowGrey{0xCCCC, 0xCCCC, 0xCCCC};
// Height of the first checklist entry and of the first form row, in page coordinates and not as a
// distance from page.top; the title and the text at 160 have to fit above it.
constexpr std::int16_t kFirstRow = 220;

// The letter's paragraphs by their items; the third only with the VAT sheets.
constexpr std::int16_t kParagraph1[] = {9, 10, 11, 12};
constexpr std::int16_t kParagraph2[] = {13, 14, 15, 16, 17};
constexpr std::int16_t kParagraph3[] = {18, 19};
constexpr std::int16_t kParagraph4[] = {20};

// A column edge: 0 or more from the page's left edge of coordinates, below 0 from its right.
std::int16_t ColumnX(std::int16_t x, const Rect& page, bool isRight) {
    // The sign picks the edge to measure from, and zero depends on the side: with page.right at
    // 550, -110 gives 440, a right edge of 0 gives 550 and a left edge of 0 stays 0.
    if (x < 0 || (isRight && x == 0))
        return static_cast<std::int16_t>(page.right + x);
    return x;
}

// The documents keep a reference to their layout, so these tables must outlast them, which
// namespace scope ensures. Layouts with a second line have a pitch of 60, as that line lies 25
// below the first; the one-line layouts have 40.
const QLRDossierFormLayout kFacturesPerte{
    34, 35, 60, 60, {{20, 90, 36}, {100, 180, 37}, {190, 270, 38}, {280, 0, 39}}, 40, false};
const QLRDossierFormLayout kFacturesAEtablir{
    41, 42, 60, 60, {{20, 90, 43}, {100, 180, 44}, {190, 270, 45}, {280, 0, 46}}, 47, false};
const QLRDossierFormLayout kFacturesARecevoir{
    48, 49, 60, 60, {{20, 90, 50}, {100, 180, 51}, {190, 270, 52}, {280, 0, 53}}, 54, false};
const QLRDossierFormLayout kEncoursSalaries{55, 56, 60, 60, {{20, 90, 57}, {100, -110, 58}, {-100, 0, 59}}, 60, false};
const QLRDossierFormLayout kAchatsImmobilises{61, 62, 40, 40, {{0, 90, 63}, {100, -110, 64}, {-100, 0, 65}}, 0, false};
const QLRDossierFormLayout kCessionsMateriel{66, 67, 40, 40, {{0, 90, 68}, {100, -110, 69}, {-100, 0, 70}}, 0, false};
// Title item 0 is never looked up, because the class that uses this layout overrides Title(). The
// margin is twice the pitch, which keeps room for the total line under the last row.
const QLRDossierFormLayout kModificationsTVA{0, 71, 40, 80, {{0, 90, 72}, {100, -110, 73}, {-100, 0, 74}}, 0, true};

}  // namespace

// The settings are held by reference and read at drawing time, so they must outlive the document.
QLRPagesDossierComptableDoc::QLRPagesDossierComptableDoc(QLRUserPreferences* group,
                                                         const QLRDossierComptableInfos& infos)
    : mGroup(group), mInfos(infos), mFont(ReportFont()) {}

CPPString QLRPagesDossierComptableDoc::Item(std::int16_t index) {
    return CPPString::FromStringList(kPagesTexts, index);
}

void QLRPagesDossierComptableDoc::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down,
                                               bool& acrossFirst) {
    across = 1;
    down = 1;
    acrossFirst = false;
}

void QLRPagesDossierComptableDoc::SetFont(CPGraphicEnv& env, std::int16_t size, std::int16_t style) {
    env.SetTextAttributes(mFont, size, style, 0);
}

void QLRPagesDossierComptableDoc::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    // The frame needs the page for its number. The letter overrides this method without calling it
    // and so has no frame.
    if (page != nullptr && env != nullptr)
        DrawPageFrame(*page, *env, pageRect);
}

void QLRPagesDossierComptableDoc::DrawPageFrame(CPPrintPage& page, CPGraphicEnv& env, const Rect& pageRect) {
    const CPPString year = ReportPeriodTitle(CPPString::FromStringList(kDossierTexts, kFiscalYear),
                                             mInfos.debutExercice, mInfos.finExercice);
    DrawReportPageFrame(env, pageRect, mFont, mGroup, year, CPPString::FromStringList(kDossierTexts, kPageNumber),
                        page.GetPageNumber(), QLRReportPageLook{10, 10, 10, 10});
}

void QLRPagesDossierComptableDoc::DrawWrappedText(CPGraphicEnv& env, const Rect& rect, ConstStringPtr text,
                                                  std::int16_t lineHeight) {
    // The ascent is that of the font in force, so the font must be set before the call; an ascent
    // of 11 gives 14.3, cut to 14.
    if (lineHeight < 0)
        lineHeight = static_cast<std::int16_t>(1.3 * env.GetFontAscent());
    // A Pascal string: text[0] is the length and the characters start at 1. An empty text skips
    // the loop and leaves the pen where it was.
    const int length = text[0];
    int start = 1;
    // For "AB CD", length 5, the first pass stops at the space in 3 and draws 3 characters, "AB ";
    // the second starts at 4, runs past the end and draws 2, "CD"; start is then 6 and the loop
    // ends.
    while (start <= length) {
        int end = start;
        while (end <= length && text[end] != ' ')
            ++end;
        // The word keeps the space after it.
        const int count = (end <= length ? end : length) - start + 1;
        const CPPString word = CPPString::FromSubstring(text, start, count);
        std::int16_t h = 0;
        std::int16_t v = 0;
        env.GetPen(h, v);
        // The width includes the space after the word, so a word whose letters just fit can still
        // move down. A word is never split, and the rectangle's top and bottom are not consulted.
        if (h + env.TextWidth(word) > rect.right)
            env.MoveTo(rect.left, static_cast<std::int16_t>(v + lineHeight));
        env.DrawTextAtPen(word);
        start += count;
    }
}

void QLRPagesDossierComptableDoc::DrawTitle(CPGraphicEnv& env, const Rect& page, ConstStringPtr title) {
    // The rule below the title has a fixed length of 160 whatever the title's width: on a page
    // from 0 to 540 the middle is 270 and the rule runs from 190 to 350.
    SetFont(env, 20, kDossierBold);
    env.DrawTextCentered(page.left, page.right, static_cast<std::int16_t>(page.top + 75), title);
    const auto middle = static_cast<std::int16_t>((page.left + page.right) / 2);
    const auto y = static_cast<std::int16_t>(page.top + 90);
    env.MoveTo(static_cast<std::int16_t>(middle - 80), y);
    env.LineTo(static_cast<std::int16_t>(middle + 80), y);
}

// ---- The letter ----------------------------------------------------------------------------

void QLRLettreComptableDoc::DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& page) {
    if (env == nullptr)
        return;
    ResetReportColors(*env);
    SetFont(*env, 12, kDossierBold);
    env->DrawText(page.left, static_cast<std::int16_t>(page.top + 14), Item(1));
    SetFont(*env, 12, 0);
    // Items 2 to 6 continue the 14-point steps of item 1, from 28 to 84 below the page's top.
    for (std::int16_t item = 2; item <= 6; ++item)
        env->DrawText(page.left, static_cast<std::int16_t>(page.top + 14 * item), Item(item));
    const auto right = static_cast<std::int16_t>(page.left + 300);
    // The date is that of the day the page is drawn, put in place of the item's first parameter.
    CPPString date = Item(7);
    ReplaceParam(date, 1, ReportDate(GetCurrentCPDate()));
    env->DrawText(right, static_cast<std::int16_t>(page.top + 14), date);
    SetFont(*env, 12, kDossierBold);
    env->DrawText(right, static_cast<std::int16_t>(page.top + 120), CPPString::FromPString(mInfos.cabinet));
    SetFont(*env, 12, 0);
    env->DrawText(right, static_cast<std::int16_t>(page.top + 138), CPPString::FromPString(mInfos.comptable));
    const auto margin = static_cast<std::int16_t>(page.left + 20);
    env->DrawText(margin, 250, Item(8));

    // Rect takes top, left, bottom, right. Wrapped lines return to this left margin, 20 in, while
    // each paragraph starts at the indent, 50 in.
    const Rect body{page.top, margin, page.bottom, static_cast<std::int16_t>(page.right - 20)};
    const auto indent = static_cast<std::int16_t>(page.left + 50);
    std::int16_t h = indent;
    std::int16_t v = 300;
    env->MoveTo(indent, v);
    // The first paragraph starts at the pen set just above. Each later one reads the height where
    // the previous text ended and starts 30 lower, so it follows however many lines that text
    // took, and a skipped paragraph leaves no gap.
    auto paragraph = [&](const std::int16_t* items, std::size_t count, bool first) {
        if (!first) {
            env->GetPen(h, v);
            env->MoveTo(indent, static_cast<std::int16_t>(v + 30));
        }
        for (std::size_t i = 0; i < count; ++i) {
            // The items run on in one paragraph: a word never ends one and starts the next.
            CPPString text = Item(items[i]);
            // The character at index Length() is the last one, since index 0 holds the length. The
            // test for an empty item keeps that length byte from being taken for a character.
            if (i + 1 < count && text.Length() > 0 && text.GetPtr()[text.Length()] != ' ')
                text.Append(CPPString::FromCString(" "));
            DrawWrappedText(*env, body, text, -1);
        }
    };
    paragraph(kParagraph1, std::size(kParagraph1), true);
    paragraph(kParagraph2, std::size(kParagraph2), false);
    if (mInfos.optionModificationsTVA != 0)
        paragraph(kParagraph3, std::size(kParagraph3), false);
    paragraph(kParagraph4, std::size(kParagraph4), false);
    // The closing lines also hang from the pen, 60 and 80 below the last line of text, so they
    // move down with a longer letter.
    env->GetPen(h, v);
    const auto greeting = static_cast<std::int16_t>(v + 60);
    env->DrawText(margin, greeting, Item(21));
    env->DrawText(margin, static_cast<std::int16_t>(greeting + 20), Item(22));
}

// ---- The checklist -------------------------------------------------------------------------

void QLRPiecesComptablesDoc::DrawCheckItem(CPGraphicEnv& env, std::int16_t x, std::int16_t y, std::int16_t right,
                                           ConstStringPtr text) {
    SetFont(env, 12, 0);
    // Line() moves relative to the pen, so the four strokes must keep their order to close the
    // box. At (50, 220) it spans 50 to 60 across and 210 to 220 down, and the shadow follows at
    // 221 below and 61 on the right.
    env.MoveTo(x, y);
    env.Line(0, -10);
    env.Line(10, 0);
    env.Line(0, 10);
    env.Line(-10, 0);
    env.MoveTo(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1));
    env.Line(10, 0);
    env.Line(0, -10);
    // A long item goes on below itself within the margin.
    const auto textX = static_cast<std::int16_t>(x + 18);
    // With y at 220 the lines of text fall at 222, 237, 252 and 267; a fifth would land at 282,
    // the first line of the next entry 60 lower.
    env.MoveTo(textX, static_cast<std::int16_t>(y + 2));
    DrawWrappedText(env, Rect{y, textX, static_cast<std::int16_t>(y + 60), right}, text, 15);
}

void QLRPiecesComptablesDoc::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env,
                                      const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    QLRPagesDossierComptableDoc::DrawPage(document, page, env, pageRect);
    DrawTitle(*env, pageRect, Item(23));
    SetFont(*env, 12, 0);
    env->DrawText(50, 160, Item(24));
    std::int16_t y = kFirstRow;
    // Item 29 is left out for a company without employees, and y does not advance for it, so the
    // next item takes its place: nine entries end at 700, eight at 640.
    for (std::int16_t item = 25; item <= 33; ++item) {
        if (item == 29 && mInfos.optionEmployes == 0)
            continue;
        DrawCheckItem(*env, 50, y, static_cast<std::int16_t>(pageRect.right - 20), Item(item));
        y = static_cast<std::int16_t>(y + 60);
    }
}

// ---- The forms and the VAT sheets ----------------------------------------------------------

QLRDossierFormDoc::QLRDossierFormDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                                     const QLRDossierFormLayout& layout)
    : QLRPagesDossierComptableDoc(group, infos), mLayout(layout) {}

void QLRDossierFormDoc::DrawRow(CPGraphicEnv& env, const Rect& page, std::int16_t y, bool first) {
    // Set before anything is drawn, so the first row's brace, lines and headings all come under
    // the grey.
    env.SetRGBColor(first ? kFirstRowGrey : graphic_colors::kBlack);
    // The large brace at the left ties together the two lines of one entry, at y and y + 25.
    if (mLayout.secondLine != 0) {
        SetFont(env, 40, 0);
        env.DrawText(page.left, static_cast<std::int16_t>(y + 20), CPPString::FromCString("{"));
    }
    for (const QLRDossierColumn& column : mLayout.columns) {
        env.MoveTo(ColumnX(column.left, page, false), y);
        env.LineTo(ColumnX(column.right, page, true), y);
    }
    const auto second = static_cast<std::int16_t>(y + 25);
    if (mLayout.secondLine != 0) {
        env.MoveTo(20, second);
        env.LineTo(page.right, second);
    }
    // Only the first row carries headings, written on the same baselines as the lines to fill in,
    // so it serves as a model for the blank rows below.
    if (!first)
        return;
    SetFont(env, 12, kDossierBold);
    for (const QLRDossierColumn& column : mLayout.columns)
        env.DrawText(ColumnX(column.left, page, false), y, Item(column.heading));
    if (mLayout.secondLine != 0)
        env.DrawText(20, second, Item(mLayout.secondLine));
}

void QLRDossierFormDoc::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    QLRPagesDossierComptableDoc::DrawPage(document, page, env, pageRect);
    // Title() is virtual: most forms take it from their layout, the VAT sheets from the title
    // given to their constructor.
    DrawTitle(*env, pageRect, Title());
    SetFont(*env, 12, 0);
    env->MoveTo(pageRect.left, 160);
    DrawWrappedText(*env, pageRect, Item(mLayout.introduction), -1);
    std::int16_t y = kFirstRow;
    // With a bottom of 780, a margin of 80 and a pitch of 40, rows go from 220 to 660 and y leaves
    // the loop at 700, the first height without a row; the total line below uses that value. The
    // pitch must be above 0 for the loop to end.
    for (; y < pageRect.bottom - mLayout.margin; y = static_cast<std::int16_t>(y + mLayout.pitch))
        DrawRow(*env, pageRect, y, y == kFirstRow);
    ResetReportColors(*env);
    if (!mLayout.total)
        return;
    // The label ends at 110 from the right and the line covers the last 100, matching the edges of
    // the last two columns in the VAT layout.
    SetFont(*env, 12, kDossierBold);
    env->DrawTextRight(static_cast<std::int16_t>(pageRect.right - 110), y, Item(75));
    env->MoveTo(static_cast<std::int16_t>(pageRect.right - 100), y);
    env->LineTo(pageRect.right, y);
}

QLRFacturesPerteDoc::QLRFacturesPerteDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kFacturesPerte) {}

QLRFacturesAEtablirDoc::QLRFacturesAEtablirDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kFacturesAEtablir) {}

QLRFacturesARecevoirDoc::QLRFacturesARecevoirDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kFacturesARecevoir) {}

QLREncoursSalariesDoc::QLREncoursSalariesDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kEncoursSalaries) {}

QLRAchatsImmobilisesDoc::QLRAchatsImmobilisesDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kAchatsImmobilises) {}

QLRCessionsMaterielDoc::QLRCessionsMaterielDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos)
    : QLRDossierFormDoc(group, infos, kCessionsMateriel) {}

QLRModificationsTVADoc::QLRModificationsTVADoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                                               ConstStringPtr title)
    : QLRDossierFormDoc(group, infos, kModificationsTVA), mTitle(CPPString::FromPString(title)) {}
