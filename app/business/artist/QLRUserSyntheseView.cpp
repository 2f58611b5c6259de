// The synthesis page drawn over its picture.

#include "app/business/artist/QLRUserSyntheseView.h"

#include "app/business/artist/QLRUserSynthese.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "platform/views/PlatformView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Draws the artist-author synthesis in fixed page units over a background picture, and turns
// clicks on the year tabs or the declaration link into actions. Draw asks the owner for the
// figures, stores the click zones, then lays out the monthly grid, the yearly summary and the
// payment panel; Click relies on the zones of the last Draw. FrameChanged shrinks the whole page
// through the view's scale, so no coordinate here depends on the pane's size. The displayed year,
// mAnneeN, selects the picture, the months, the total and the withholding setting together.
constexpr RGBColor kSyntheseInk{23, 32, 41};
constexpr RGBColor kSynthesePassed{56683, 2242, 1698};
constexpr RGBColor kSyntheseComing{0, 32768, 4528};
constexpr RGBColor kSyntheseWhite{65535, 65535, 65535};
constexpr RGBColor kSyntheseLink{8000, 30000, 56000};
constexpr std::int16_t kSyntheseBold = 1;
constexpr std::int16_t kSyntheseItalic = 2;
// Smaller magnitudes count as zero, both for amounts in euros and for the percentage of change.
constexpr double kSyntheseEpsilonView = 0.0001;
// In seconds, the unit of CPDate differences: 2 * 86400.
constexpr std::uint32_t kTwoDays = 172800;

// The literals here are UTF-8, while drawing and placeholder replacement work on Pascal strings in
// Mac Roman, so accented labels must pass through this conversion.
CPPString SyntheseText(std::string_view utf8) {
    Str255 text;
    UTF8TextToMacRomanPString(utf8, text);
    return CPPString::FromPString(text);
}

CPPString Number(std::int32_t value) {
    return CPPString::FromCString(std::to_string(value).c_str());
}

CPPString DateText(CPDate date) {
    Str255 text;
    DateToPString(date, text);
    return CPPString::FromPString(text);
}

// The two placeholders replaced in turn, the whole kept within 255 characters.
CPPString ReplaceTwo(std::string_view utf8, ConstStringPtr first, ConstStringPtr second) {
    // Callers with a single value pass an empty second one; their text holds no ^2, so the second
    // replacement finds nothing.
    CPPString text = SyntheseText(utf8);
    ReplaceParam(text, 1, first);
    ReplaceParam(text, 2, second);
    return text;
}

bool Significant(double value) {
    return std::fabs(value) >= kSyntheseEpsilonView;
}

// A grid line: its label and how to read its amount from a month. The same reader serves the total
// column, since the yearly total is a SyntheseMois too.
struct SyntheseRow {
    const char* label;
    std::function<double(const SyntheseMois&)> value;
    // Contributions and expenses, in italics in a month neither covered nor with income.
    bool expense = false;
};

// Same order as the practised flags in RowsOf and as SyntheseMois::droits: one index serves all
// three, so reordering one list alone would put amounts under the wrong label.
constexpr const char* kActivityRows[6] = {"Édition", "Illustration", "Audiovisuel",
                                          "Musique", "Photographie", "Arts graphiques"};
constexpr const char* kMonthHeadings[12] = {"Janv.", "Févr.", "Mars", "Avril", "Mai", "Juin",
                                            "Juil.", "Août", "Sept.", "Oct.", "Nov.", "Déc."};

// Builds the grid's lines for the displayed year. Contributions and expenses are negated here, so
// that a column's total is the plain sum of its cells: rights of 1000 with contributions shown as
// -100 and expenses as -50 total 850.
std::vector<SyntheseRow> RowsOf(const QLRUserAuteurActivitePrefs& activite, const SyntheseData& data, bool anneeN,
                                bool withholding) {
    const std::uint8_t practised[6] = {activite.ecrivain, activite.illustrateur, activite.audiovisuel,
                                       activite.musique, activite.photographie, activite.artsGraphiques};
    std::vector<SyntheseRow> rows;
    // An activity that is not practised gets no line, and its rights are then left out of the
    // column totals too, as these add up only the lines shown. The index is captured by value
    // because the reader outlives the loop.
    for (std::size_t i = 0; i < 6; ++i)
        if (practised[i] != 0)
            rows.push_back({kActivityRows[i], [i](const SyntheseMois& m) { return m.droits[i]; }});
    if (data.HasAutresRevenus(anneeN))
        rows.push_back({"Autres revenus", [](const SyntheseMois& m) { return m.autresRevenus; }});
    // Either one line for the whole withholding or four for its parts, never both, or the column
    // would count them twice. The single line is not marked as an expense, so it never turns
    // italic.
    if (withholding) {
        rows.push_back({"Précompte", [](const SyntheseMois& m) { return -m.GetPrecompte(); }});
    } else {
        rows.push_back({"Cotis. sociales", [](const SyntheseMois& m) { return -m.cotisCS; }, true});
        rows.push_back({"CSG", [](const SyntheseMois& m) { return -m.cotisCSG; }, true});
        rows.push_back({"CRDS", [](const SyntheseMois& m) { return -m.cotisCRDS; }, true});
        rows.push_back({"Formation cont.", [](const SyntheseMois& m) { return -m.cotisFormation; }, true});
    }
    rows.push_back({"Ass. vieillesse", [](const SyntheseMois& m) { return -m.cotisVieillesse; }, true});
    rows.push_back({"Autres dépenses", [](const SyntheseMois& m) { return -m.autresDepenses; }, true});
    return rows;
}

// Draws text at page positions measured from the top left corner of the area. Each call sets its
// own colour and style, so no call depends on what the previous one left in the environment. It
// holds the environment by reference and is meant to live for one Draw.
class SynthesePainter {
public:
    SynthesePainter(CPGraphicEnv& env, std::int16_t top, std::int16_t left, std::int16_t decimals, bool grouping)
        : mEnv(env), mTop(top), mLeft(left), mDecimals(decimals), mGrouping(grouping) {}

    CPPString Amount(double value) const {
        Str255 text;
        DoubleToPString(text, mDecimals, mGrouping, value);
        return CPPString::FromPString(text);
    }
    CPPString Euros(double value) const {
        CPPString text = SyntheseText("^1 €");
        ReplaceParam(text, 1, Amount(value));
        return text;
    }
    void Text(std::int16_t x, std::int16_t y, ConstStringPtr text, const RGBColor& color, std::int16_t style) {
        mEnv.SetRGBColor(color);
        mEnv.SetTextStyle(style);
        mEnv.DrawText(static_cast<std::int16_t>(mLeft + x), static_cast<std::int16_t>(mTop + y), text);
    }
    // x is the right edge of the text, which lines up amounts of different lengths in a column.
    void Right(std::int16_t x, std::int16_t y, ConstStringPtr text, const RGBColor& color, std::int16_t style) {
        mEnv.SetRGBColor(color);
        mEnv.SetTextStyle(style);
        mEnv.DrawTextRight(static_cast<std::int16_t>(mLeft + x), static_cast<std::int16_t>(mTop + y), text);
    }
    void Centered(std::int16_t from, std::int16_t to, std::int16_t y, ConstStringPtr text, const RGBColor& color) {
        mEnv.SetRGBColor(color);
        mEnv.SetTextStyle(0);
        mEnv.DrawTextCentered(static_cast<std::int16_t>(mLeft + from), static_cast<std::int16_t>(mLeft + to),
                              static_cast<std::int16_t>(mTop + y), text);
    }

private:
    CPGraphicEnv& mEnv;
    std::int16_t mTop;
    std::int16_t mLeft;
    std::int16_t mDecimals;
    bool mGrouping;
};

// The texts that sit on the picture's frames: the month headings, the years on the tabs and the
// link's words (the picture cannot know the years).
void DrawFixedTexts(SynthesePainter& painter, std::uint16_t year) {
    for (std::int16_t m = 0; m < 12; ++m) {
        // Right edge of the month's column, 62 units apart: 204 for January, 886 for December.
        // Draw uses the same formula for the amounts, so both must change together.
        const auto right = static_cast<std::int16_t>(204 + 62 * m);
        painter.Centered(static_cast<std::int16_t>(right - 56), right, 92, SyntheseText(kMonthHeadings[m]),
                         kSyntheseInk);
    }
    painter.Centered(894, 954, 92, SyntheseText("Total"), kSyntheseInk);
    // The previous year is on the left tab and the current one on the right; both labels lie
    // within the zone that Draw stores for the tabs.
    painter.Centered(770, 865, 62, Number(year - 1), kSyntheseInk);
    painter.Centered(868, 963, 62, Number(year), kSyntheseInk);
    painter.Centered(767, 967, 304, SyntheseText("Déclarer en ligne"), kSyntheseLink);
}

}  // namespace

QLRUserSyntheseView::QLRUserSyntheseView(QLRUserSynthese& owner, CPPaneContainer* parent, std::uint32_t id,
                                         std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, std::uint32_t resizeFlags)
    : CPView(nullptr, parent, id, left, top, width, height, resizeFlags), mUser(owner.GetGroup()), mOwner(owner) {
    // Applies the initial size here, because a virtual call made during the base constructor
    // cannot reach this override. The qualified name states that this class's version runs.
    QLRUserSyntheseView::FrameChanged(width, height);
}

void QLRUserSyntheseView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPView::FrameChanged(width, height);
    constexpr double kSmallest = 0.5;
    // The tighter dimension decides, and the page is never enlarged. A pane at 80 % of the page's
    // width and full height gives 0.8; one at 30 % is held at 0.5 and shows only part of the page.
    const double fits = std::min({1.0, static_cast<double>(width) / kWidth, static_cast<double>(height) / kHeight});
    const double scale = std::max(kSmallest, fits);
    platform::PlatformView* view = GetNSView();
    // Without a native view mScale keeps its old value, so a later call still sees the difference
    // and applies it.
    if (view == nullptr || scale == mScale)
        return;
    // The scaling multiplies the one already in place, so only the ratio is passed: going from 0.8
    // to 0.5 passes 0.625. mScale must be updated with it, or the next ratio would start from the
    // wrong scale.
    view->ScaleUnitSquareToSize(scale / mScale, scale / mScale);
    mScale = scale;
    view->SetNeedsDisplay();
}

QLRUserSyntheseView::~QLRUserSyntheseView() = default;

bool QLRUserSyntheseView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t, std::uint16_t) {
    // The edges belong to the zone. The zones are in the page's units, offset by the drawn area.
    const auto inside = [&point](const PaneRect& zone) {
        return point.v >= zone.top && point.v <= zone.bottom && point.h >= zone.left && point.h <= zone.right;
    };
    // Both tabs share one zone, so a click switches to the other year whichever tab it hits. The
    // figures of both years come in the same SyntheseData, so a redraw is enough.
    if (inside(mZoneAnnee)) {
        mAnneeN = !mAnneeN;
        Invalidate();
        return true;
    }
    if (inside(mZoneDeclaration)) {
        mOwner.ShowDeclaration();
        return true;
    }
    return false;
}

void QLRUserSyntheseView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env == nullptr)
        return;
    const std::int16_t t = area.top;
    const std::int16_t l = area.left;
    QLRUserAuteurActivitePrefs activite;
    mUser.GetAuteurActivitePrefs(activite);
    // Each year has its own setting. It chooses the grid's contribution lines and, further down,
    // whether the payment panel details the contributions.
    const bool withholding = (mAnneeN ? activite.dispensePrecompte_N_1 : activite.dispensePrecompte_N_2) != 0;
    SyntheseData data;
    bool avecEngage = false;
    // A refusal means that a computation is running or may not run now. Leaving before the first
    // fill keeps the pane and the click zones as they were.
    if (!mOwner.GetSynthese(false, data, avecEngage))
        return;

    const PaneRect picture{t, l, static_cast<std::int16_t>(t + kHeight), static_cast<std::int16_t>(l + kWidth)};
    env->SetRGBColor(kSyntheseWhite);
    // The area is the pane's size; shrunk, the page's units cover more of it.
    env->FillRect(PaneRect{t, l, static_cast<std::int16_t>(t + (area.bottom - t) / mScale + 1),
                           static_cast<std::int16_t>(l + (area.right - l) / mScale + 1)});
    env->DrawImageFile(SyntheseText(mAnneeN ? "auteur_synthese_N.png" : "auteur_synthese_N_1.png"), picture);
    // Top, left, bottom, right. These zones follow the tabs and the link's words placed by
    // DrawFixedTexts, so moving one means moving the other.
    mZoneAnnee = {t, static_cast<std::int16_t>(l + 765), static_cast<std::int16_t>(t + 75),
                  static_cast<std::int16_t>(l + 965)};
    mZoneDeclaration = {static_cast<std::int16_t>(t + 288), static_cast<std::int16_t>(l + 767),
                        static_cast<std::int16_t>(t + 310), static_cast<std::int16_t>(l + 967)};
    SynthesePainter painter(*env, t, l, mUser.GetResultDecimals(), mUser.GetMilliers());
    DrawFixedTexts(painter, data.annee);

    const std::uint16_t currentYear = GetCurrentYear();
    const std::uint16_t debut = GetCPDateYear(activite.debutActivite);
    // With no activity yet in the displayed year, only the picture and its fixed texts remain. For
    // a start in the current year, the current year is filled in while the previous one stays
    // empty.
    if (mAnneeN ? debut > currentYear : debut >= currentYear)
        return;

    const CPDate now = GetCurrentCPDate();
    const auto& months = mAnneeN ? data.moisN : data.moisN_1;
    const SyntheseMois& total = mAnneeN ? data.totalN : data.totalN_1;
    const std::vector<SyntheseRow> rows = RowsOf(activite, data, mAnneeN, withholding);
    // One line more than the rows, for the total. Up to six lines are 22 units apart; beyond that
    // they share 146 units, so the total stays within the frame: 7 lines give 20 and 14 give 10,
    // both with the last baseline at 97 + 140 = 237.
    const auto n = static_cast<std::int16_t>(rows.size() + 1);
    const std::int16_t height = n > 6 ? static_cast<std::int16_t>(146 / n) : std::int16_t{22};
    const auto baseline = [height](std::size_t k) { return static_cast<std::int16_t>(97 + (k + 1) * height); };

    for (std::size_t k = 0; k < rows.size(); ++k)
        painter.Text(41, baseline(k), SyntheseText(rows[k].label), kSyntheseInk, 0);
    painter.Text(41, baseline(rows.size()), SyntheseText("Total"), kSyntheseInk, kSyntheseBold);

    // One column: its cells, then the total of what it shows, in bold.
    const auto column = [&](std::int16_t x, const SyntheseMois& month, const RGBColor& color, bool totalColumn) {
        double sum = 0;
        // A month neither covered nor with income has its contributions and expenses in italics;
        // the total column is bold throughout, so the test does not apply to it.
        const bool quiet = !totalColumn && month.isPaye == 0 && month.hasRevenus == 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const double value = rows[k].value(month);
            sum += value;
            const std::int16_t style =
                totalColumn ? kSyntheseBold : (rows[k].expense && quiet ? kSyntheseItalic : std::int16_t{0});
            painter.Right(x, baseline(k), painter.Amount(value), color, style);
        }
        painter.Right(x, baseline(rows.size()), painter.Amount(sum), color, kSyntheseBold);
    };
    for (std::size_t m = 0; m < 12; ++m) {
        const SyntheseMois& month = months[m];
        RGBColor color = kSyntheseInk;
        // The month of the payment is red once the date has passed; on the day itself the
        // comparison gives 0 and it is still green.
        if (month.isEcheance != 0)
            color = CompareCPDates(data.dateEcheance, now, false) < 0 ? kSynthesePassed : kSyntheseComing;
        column(static_cast<std::int16_t>(204 + 62 * m), month, color, false);
    }
    column(954, total, kSyntheseInk, true);

    // The year's income and its projection.
    std::int16_t line = 336;
    // Each call writes one line and moves the shared position down by 24, so the order of the
    // calls is the order on the page and a skipped line leaves no gap.
    const auto summary = [&](const CPPString& label, const CPPString& value, const RGBColor& color,
                             std::int16_t style) {
        painter.Text(41, line, label, color, style);
        painter.Right(461, line, value, color, style);
        line = static_cast<std::int16_t>(line + 24);
    };
    // The split into rights and other income is shown only when there is other income.
    if (Significant(total.autresRevenus)) {
        summary(SyntheseText("Droits perçus :"), painter.Euros(total.GetDroits()), kSyntheseInk, 0);
        summary(SyntheseText("Autres revenus :"), painter.Euros(total.autresRevenus), kSyntheseInk, 0);
    }
    const std::int32_t yearN = data.annee;
    if (!mAnneeN) {
        summary(ReplaceTwo("Revenus ^1 :", Number(yearN - 1), CPPString()), painter.Euros(total.GetRevenus()),
                kSyntheseInk, kSyntheseBold);
    } else {
        const double income = data.totalN.GetRevenus();
        summary(ReplaceTwo("Revenus ^1 au ^2 :", Number(yearN), DateText(now)), painter.Euros(income), kSyntheseInk,
                kSyntheseBold);
        // Starts as the income received so far, which is also what the change below uses when no
        // projection is made.
        double estimate = income;
        const CPDate january = MakeCPDate(1, 1, static_cast<std::uint32_t>(yearN));
        // No projection in January, when too few days have passed. The date test keeps the
        // difference positive should the synthesis bear a later year than the clock.
        if (GetCPDateMonth(now) >= 2 && now > january) {
            // Whole days elapsed since 1 January: on 1 February that is 31, so an income of 3100
            // projects to 3100 * 365 / 31 = 36500.
            const std::uint32_t days = (now - january) / 86400;
            if (days > 0)
                estimate = income * 365 / days;
            summary(ReplaceTwo("Estimation revenus ^1 sur 1 an :", Number(yearN), CPPString()),
                    painter.Euros(estimate), kSyntheseInk, 0);
        }
        const double previous = data.totalN_1.GetRevenus();
        // Also protects the division below from a previous income of zero.
        if (Significant(previous)) {
            summary(ReplaceTwo("Revenus ^1 :", Number(yearN - 1), CPPString()), painter.Euros(previous), kSyntheseInk,
                    0);
            // Compares the projection, not the income so far, with the whole previous year: 36500
            // against 29200 gives 7300 * 100 / 29200 = 25 %.
            const double change = (estimate - previous) * 100 / previous;
            Str255 percent;
            DoubleToPString(percent, 0, false, change);
            CPPString value = SyntheseText("^1 %");
            ReplaceParam(value, 1, percent);
            const RGBColor color = change > kSyntheseEpsilonView    ? kSyntheseComing
                                   : change < -kSyntheseEpsilonView ? kSynthesePassed
                                                                    : kSyntheseInk;
            summary(ReplaceTwo("Évolution ^1/^2 :", Number(yearN), Number(yearN - 1)), value, color, 0);
        }
    }

    // The next payment and, in spring, the income declaration.
    const std::int32_t year = currentYear;
    // True from 1 January to 2 May inclusive, the last day for the declaration; MakeCPDate takes
    // the day first.
    const bool spring = CompareCPDates(now, MakeCPDate(2, 5, static_cast<std::uint32_t>(year)), false) <= 0;
    // The tighter step makes room for the declaration line under the detailed contributions. With
    // 18, the last line falls at 337 + 5 * 18 + 2 * 18 = 463; with 25 and no declaration line, the
    // last is at 337 + 5 * 25 = 462.
    const std::int16_t s = withholding && spring ? 18 : 25;
    std::int16_t y = 337;
    const auto panel = [&](const CPPString& label, const CPPString& value, const RGBColor& color,
                           std::int16_t labelStyle) {
        painter.Text(537, y, label, kSyntheseInk, labelStyle);
        painter.Right(957, y, value, color, 0);
    };
    const CPDate due = data.dateEcheance;
    // The sign separates passed, today and to come. The count of days is written only from two
    // full days on, so it is always a plural: a payment 3 days and 5 hours away divides down to 3.
    // Anything nearer but not today reads as 1 day.
    const std::int32_t order = CompareCPDates(due, now, false);
    CPPString when;
    if (order > 0 && due >= now + kTwoDays)
        when = ReplaceTwo("le ^1, il reste ^2 jours", DateText(due), Number(static_cast<std::int32_t>((due - now) / 86400)));
    else if (order > 0)
        when = ReplaceTwo("le ^1, il reste 1 jour", DateText(due), CPPString());
    else if (order == 0)
        when = ReplaceTwo("le ^1, c'est aujourd'hui !", DateText(due), CPPString());
    else
        when = ReplaceTwo("le ^1, c'est passé !", DateText(due), CPPString());
    panel(SyntheseText("Prochain règlement :"), when, order < 0 ? kSynthesePassed : kSyntheseComing, kSyntheseBold);
    if (withholding) {
        // Same order as the first four entries of cotisEcheance; the fifth, old-age insurance, is
        // shown below in either case. The amounts are negated as in the grid.
        constexpr const char* kContributions[4] = {"Cotisations sociales :", "CSG :", "CRDS :", "Formation continue :"};
        for (std::size_t i = 0; i < 4; ++i) {
            y = static_cast<std::int16_t>(y + s);
            panel(SyntheseText(kContributions[i]), painter.Euros(-data.cotisEcheance[i]), kSyntheseInk, 0);
        }
    }
    y = static_cast<std::int16_t>(y + s);
    panel(SyntheseText("Assurance vieillesse :"), painter.Euros(-data.cotisEcheance[4]), kSyntheseInk, 0);
    if (spring) {
        // A double step sets the declaration apart from the payment lines.
        y = static_cast<std::int16_t>(y + 2 * s);
        // Green until 31 March, then red from 1 April to the deadline of 2 May, after which the
        // whole line disappears.
        const bool late = CompareCPDates(now, MakeCPDate(1, 4, static_cast<std::uint32_t>(year)), false) >= 0;
        panel(SyntheseText("Prochaine déclaration de revenus :"),
              ReplaceTwo("au plus tard le ^1", DateText(MakeCPDate(2, 5, static_cast<std::uint32_t>(year))),
                         CPPString()),
              late ? kSynthesePassed : kSyntheseComing, kSyntheseBold);
    }
}
