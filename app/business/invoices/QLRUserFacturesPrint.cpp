// The invoice list printed: its rows cut into pages under the module's header band, the list's
// column header, and a box of the running totals HT, TVA and TTC above the footer.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/group/analyses/QLRUserEcheancier.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <iterator>

namespace {

// String list from which DrawPageTotals takes the three captions, by the item numbers below.
constexpr std::int16_t kPrintTexts = 375;
constexpr std::int16_t kHTText = 48;
constexpr std::int16_t kTVAText = 49;
constexpr std::int16_t kTTCText = 50;

// The plain drawer's columns, as shares of the body's width.
struct PlainColumn {
    const char* title;
    int share;
    bool right;
};
// The shares add up to 100, and their order is the column index n that DrawRows switches on, so
// the two must change together. The share of the last column is not used for its width: it takes
// what is left.
constexpr PlainColumn kPlainColumns[] = {
    {"Date", 12, false},     {"Num\x8Ero", 12, false}, {"Libell\x8E", 34, false},
    {"Client", 20, false},   {"HT", 11, true},         {"TTC", 11, true},
};

// Moves each side inward by the given amount; the totals box, 20 high, becomes 16 high with an
// inset of 2.
Rect Inset(const Rect& rect, std::int16_t by) {
    return Rect{static_cast<std::int16_t>(rect.top + by), static_cast<std::int16_t>(rect.left + by),
                static_cast<std::int16_t>(rect.bottom - by), static_cast<std::int16_t>(rect.right - by)};
}

// Cuts the area into the plain columns and hands each its index and edges. The header and the rows
// both go through here, which keeps titles and values lined up.
template <typename Draw>
void ForEachPlainColumn(const Rect& area, Draw draw) {
    const int width = area.right - area.left;
    int left = area.left;
    for (std::size_t n = 0; n < std::size(kPlainColumns); ++n) {
        // Each share is rounded down, so the last column ends at the area's own edge to absorb the
        // loss. For a width of 523 the first five columns take 62, 62, 177, 104 and 57, and the
        // last gets 61 where its share would give 57.
        const int right = n + 1 == std::size(kPlainColumns) ? area.right : left + width * kPlainColumns[n].share / 100;
        draw(n, static_cast<std::int16_t>(left), static_cast<std::int16_t>(right));
        left = right;
    }
}

void DrawCell(CPGraphicEnv& env, std::int16_t left, std::int16_t right, std::int16_t v, bool alignRight,
              ConstStringPtr text) {
    // Truncation works on a copy because the caller's text is const. The 6 taken off the width are
    // the margins of 3 on both sides.
    Str255 fitted;
    CopyPString(fitted, text, 255);
    env.TruncateText(fitted, static_cast<std::int16_t>(right - left - 6), 0, true);
    if (alignRight)
        env.DrawTextRight(static_cast<std::int16_t>(right - 3), v, fitted);
    else
        env.DrawText(static_cast<std::int16_t>(left + 3), v, fitted);
}

}  // namespace

// ---- The plain row drawer -----------------------------------------------------------------------

std::int16_t QLRFacturesPlainRowDrawer::GetLineHeight() {
    // A print size below 6 counts as 6, then 3 are added for spacing: size 9 gives 12, size 4
    // gives 9.
    return static_cast<std::int16_t>(std::max<int>(mModule.GetFacturesPrefs().printSize, 6) + 3);
}

void QLRFacturesPlainRowDrawer::DrawHeader(CPGraphicEnv& env, const Rect& band) {
    // The header follows the chosen print font but keeps a fixed size of 10, whatever the print
    // size is.
    env.SetTextAttributes(static_cast<std::int16_t>(mModule.GetFacturesPrefs().printFont), 10, 1, 0);
    ForEachPlainColumn(band, [&](std::size_t n, std::int16_t left, std::int16_t right) {
        const Rect cell{band.top, left, band.bottom, right};
        env.DrawHeaderCell(cell, false, true, false, false, true);
        DrawCell(env, left, right, static_cast<std::int16_t>(band.bottom - 4), kPlainColumns[n].right,
                 CPPString::FromCString(kPlainColumns[n].title).GetPtr());
    });
}

// Draws the rows first to last, both included and counted from 1. The row height comes from the
// caller, so that the drawing uses the height the pages were cut with.
void QLRFacturesPlainRowDrawer::DrawRows(CPGraphicEnv& env, const Rect& body, std::uint32_t first, std::uint32_t last,
                                         std::int16_t rowHeight) {
    QLRUserPreferences& group = mModule.GetUserPreferences();
    const QLRUserFacturesPrefs& prefs = mModule.GetFacturesPrefs();
    const std::int16_t decimals = group.GetDecimales();
    const bool grouping = group.GetMilliers();
    std::int16_t top = body.top;
    // The second test stops at the end of the list should it have become shorter since the page
    // was cut.
    for (std::uint32_t index = first; index <= last && index <= mModule.CountRows(); ++index) {
        FacturesDataItem row;
        mModule.GetRow(index, row);
        const auto v = static_cast<std::int16_t>(top + rowHeight - 3);
        // A group row carries one label across the whole body instead of columns.
        if (row.type == FacturesDataItem::kGroup) {
            env.SetTextAttributes(static_cast<std::int16_t>(prefs.printFont), static_cast<std::int16_t>(prefs.printSize), 1, 0);
            Str255 label;
            mModule.GetGroupLabel(row, label);
            DrawCell(env, body.left, body.right, v, false, label);
        } else {
            // Set again for each document row, since a group row before it leaves style 1 behind.
            env.SetTextAttributes(static_cast<std::int16_t>(prefs.printFont), static_cast<std::int16_t>(prefs.printSize), 0, 0);
            FactureHeader header;
            group.ReadFactureHeader(row.id, header);
            ForEachPlainColumn(body, [&](std::size_t n, std::int16_t left, std::int16_t right) {
                // Starts empty so that a document without a known client draws a blank cell.
                Str255 text{};
                switch (n) {
                case 0:
                    DateToPString(header.GetDocumentDate(), text);
                    break;
                case 1:
                    header.GetDocumentNumber(text);
                    break;
                case 2:
                    CopyPString(text, header.libelle, 255);
                    break;
                case 3:
                    // A client of 0 means none, and the set is asked whether the id exists before
                    // its name is read.
                    if (CPResourceSet* tiers = group.GetTiersSet(); tiers != nullptr && header.client != 0 &&
                                                                     tiers->Exists(static_cast<std::int16_t>(header.client)))
                        tiers->GetName(static_cast<std::int16_t>(header.client), text);
                    break;
                case 4:
                    DoubleToPString(text, decimals, grouping, header.total_ht);
                    break;
                // Index 5, the TTC column; a column added at the end of the table would land here
                // too.
                default:
                    DoubleToPString(text, decimals, grouping, header.total_ttc);
                    break;
                }
                DrawCell(env, left, right, v, kPlainColumns[n].right, text);
            });
        }
        top = static_cast<std::int16_t>(top + rowHeight);
    }
}

// ---- Pages --------------------------------------------------------------------------------------

QLRFacturesRowDrawer& QLRUserFactures::RowDrawer() {
    // A drawer set on the module comes first, then the one of the view if there is a view, and
    // last the plain drawer, created on first need and kept for later calls.
    if (mRowDrawer != nullptr)
        return *mRowDrawer;
    if (QLRFacturesRowDrawer* own = mView != nullptr ? mView->GetRowDrawer() : nullptr)
        return *own;
    if (!mPlainDrawer)
        mPlainDrawer = std::make_unique<QLRFacturesPlainRowDrawer>(*this);
    return *mPlainDrawer;
}

// Places the bands from the outside in: column header under the page header, totals above the
// footer, body between them. With a header bottom of 60, a header height of 20, a footer top of
// 760 and a line height of 12, the columns span 65 to 87, the totals 735 to 755 and the body 86 to
// 736, which holds 50 rows of 13.
QLRUserFactures::PageLayout QLRUserFactures::MakePageLayout(const Rect& page) {
    QLRFacturesRowDrawer& drawer = RowDrawer();
    PageLayout layout;
    layout.header = GetPrintHeaderRect(page);
    layout.footer = GetPrintFooterRect(page);
    layout.columns = Rect{static_cast<std::int16_t>(layout.header.bottom + 5), page.left, 0, page.right};
    // Set apart from the other sides because it is measured from the top just computed.
    layout.columns.bottom = static_cast<std::int16_t>(layout.columns.top + static_cast<int>(drawer.GetHeaderHeight() * 1.1));
    layout.totals = Rect{static_cast<std::int16_t>(layout.footer.top - 25), page.left,
                         static_cast<std::int16_t>(layout.footer.top - 5), page.right};
    // The minimum of 5 also keeps the division for the rows per page away from zero.
    layout.rowHeight = static_cast<std::int16_t>(std::max(5, static_cast<int>(drawer.GetLineHeight() * 1.1)));
    // The body overlaps the column header and the totals box by one unit, so their borders meet.
    layout.body = Rect{static_cast<std::int16_t>(layout.columns.bottom - 1), page.left,
                       static_cast<std::int16_t>(layout.totals.top + 1), page.right};
    layout.rowsPerPage = std::max(0, (layout.body.bottom - layout.body.top) / layout.rowHeight);
    return layout;
}

// Cuts the list into pages and stores for each its row range, row height and running totals. A
// page ends when it is full, when the list ends or when an enabled group break falls.
std::uint16_t QLRUserFactures::Paginate(const Rect& pageRect) {
    RowDrawer().PagesCut();
    const PageLayout layout = MakePageLayout(pageRect);
    // Cleared before the early return, so an empty list leaves no stale pages.
    mPages.RemoveAll();
    const std::uint32_t count = CountRows();
    // With no room for a single row the loop below would never advance.
    if (count == 0 || layout.rowsPerPage < 1)
        return 0;
    QLRUserPreferences& group = GetUserPreferences();
    // A break counts only if its preference is on and KeyGroups accepts its sort key. Entry 0 is
    // break kind 1, entry 1 is kind 2.
    const struct {
        bool on;
        std::uint16_t key;
    } breaks[] = {{mPrefs.printRupture1 != 0 && KeyGroups(mPrefs.classement1), mPrefs.classement1},
                  {mPrefs.printRupture2 != 0 && KeyGroups(mPrefs.classement2), mPrefs.classement2}};
    // These sums run through the whole list without a reset, so the amounts brought onto a page
    // equal the end amounts of the page before.
    double sumHT = 0;
    double sumTVA = 0;
    FactureHeader previous;
    bool hasPrevious = false;
    std::uint32_t row = 1;
    while (row <= count) {
        FacturesPageInfos page;
        page.firstRow = static_cast<std::uint16_t>(row);
        page.rowHeight = static_cast<std::uint16_t>(layout.rowHeight);
        page.broughtHT = sumHT;
        page.broughtTVA = sumTVA;
        for (int taken = 0; taken < layout.rowsPerPage && row <= count; ++taken, ++row) {
            FacturesDataItem item;
            mRows.GetItem(row, item);
            // Group rows use up a slot on the page but add nothing to the sums and are not
            // compared for breaks.
            if (item.type != FacturesDataItem::kDocument)
                continue;
            FactureHeader header;
            group.ReadFactureHeader(item.id, header);
            // The first slot is not tested, so every page takes at least one row and the outer
            // loop moves on.
            if (taken > 0 && hasPrevious) {
                // The first break is tried before the second, and the first one that differs is
                // recorded.
                for (std::uint16_t kind = 1; kind <= 2 && page.breakKind == 0; ++kind)
                    if (breaks[kind - 1].on && !SameGroup(breaks[kind - 1].key, previous, header))
                        page.breakKind = kind;
                // Leaving here skips the increments and the sums, so this document opens the next
                // page and is counted there.
                if (page.breakKind != 0)
                    break;
            }
            previous = header;
            hasPrevious = true;
            sumHT += header.total_ht;
            sumTVA += header.total_tva;
        }
        // Holds for a full page and for a break alike: a break at row 31 gives a page of rows 1 to
        // 30.
        page.lastRow = static_cast<std::uint16_t>(row - 1);
        page.endHT = sumHT;
        page.endTVA = sumTVA;
        mPages.AddItem(page);
    }
    return static_cast<std::uint16_t>(mPages.GetCount());
}

void QLRUserFactures::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                   bool& acrossFirst) {
    across = 1;
    // Cutting happens here, and PrintListPage only reads the stored pages, so this must run before
    // a page is drawn.
    down = Paginate(pageRect);
    acrossFirst = false;
}

void QLRUserFactures::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env != nullptr)
        PrintListPage(*env, pageRect, page != nullptr ? static_cast<std::uint32_t>(page->GetPageNumber()) : 1);
}

void QLRUserFactures::PrintListPage(CPGraphicEnv& env, const Rect& pageRect, std::uint32_t number) {
    // Computed anew, so the rectangle must be the one the pages were cut with or the rows may not
    // fit the body.
    const PageLayout layout = MakePageLayout(pageRect);
    Str255 name;
    GetUserGroupName(GetUserPreferences(), name);
    DrawPrintHeader(env, layout.header, name);
    DrawPrintFooter(env, layout.footer, static_cast<std::int32_t>(number), static_cast<std::int32_t>(mPages.GetCount()));
    // An empty list or a number out of range still gets its header and footer, but no rows or
    // totals.
    if (number < 1 || number > mPages.GetCount())
        return;
    FacturesPageInfos page;
    mPages.GetItem(number, page);
    QLRFacturesRowDrawer& drawer = RowDrawer();
    drawer.DrawHeader(env, layout.columns);
    drawer.DrawRows(env, layout.body, page.firstRow, page.lastRow, static_cast<std::int16_t>(page.rowHeight));
    DrawPageTotals(env, layout.totals, page);
}

// The amounts run from the start of the list to the end of this page, so the last page shows the
// grand totals. TTC is HT plus TVA, not a sum of the documents' own TTC: 1000 and 200 give 1200.
void QLRUserFactures::DrawPageTotals(CPGraphicEnv& env, const Rect& box, const FacturesPageInfos& page) {
    env.PenNormal();
    env.DrawPlacard(box, env.IsColorDevice());
    env.FrameRect(box);
    env.SetTextAttributes(0, 12, 0, 0);
    const Rect inner = Inset(box, 2);
    // The 12 are the two gaps of 6 between three cells: an inner width of 516 gives cells of 168.
    const auto width = static_cast<std::int16_t>((inner.right - inner.left - 12) / 3);
    QLRUserPreferences& group = GetUserPreferences();
    const struct {
        std::int16_t text;
        double amount;
    } cells[] = {{kHTText, page.endHT}, {kTVAText, page.endTVA}, {kTTCText, page.endHT + page.endTVA}};
    std::int16_t left = inner.left;
    for (const auto& cell : cells) {
        const Rect frame{inner.top, left, inner.bottom, static_cast<std::int16_t>(left + width)};
        env.DrawSunkenFrame(frame, true);
        env.FrameRect(frame);
        env.SetRGBColor(graphic_colors::kBlack);
        const auto v = static_cast<std::int16_t>(inner.bottom - 4);
        env.DrawText(static_cast<std::int16_t>(frame.left + 8), v, CPPString::FromStringList(kPrintTexts, cell.text).GetPtr());
        Str255 amount;
        DoubleToPString(amount, group.GetDecimales(), group.GetMilliers(), cell.amount);
        env.DrawTextRight(static_cast<std::int16_t>(frame.right - 8), v, amount);
        left = static_cast<std::int16_t>(frame.right + 6);
    }
}
