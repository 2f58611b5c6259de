// The operation list printed: under the module's header band, the list's column header and its
// lines in the list's print font and size, page after page; the list's totals after the last line
// when its printing options ask for them; "Page n/m" in the footer.

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"
#include "documents/account/QLRCompte.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrinting.h"

namespace {

// Space left between the header and the lines, between the lines and the totals, and at the right
// of each totals cell.
constexpr std::int16_t kGap = 5;

}  // namespace

// The single source of the page's areas: GetPageRange counts pages on it and DrawPage draws on it,
// so the two must keep sharing it or the count and the drawn pages would disagree.
QLRCompteList::PrintLayout QLRCompteList::MakePrintLayout(const Rect& page) {
    PrintLayout layout;
    layout.header = GetPrintHeaderRect(page);
    layout.footer = GetPrintFooterRect(page);
    layout.totals = Rect{layout.footer.top, page.left, layout.footer.top, page.right};
    // Two rows of text at the print size plus 6, and the gap: a size of 9 takes 5 + 2 * 15 = 35
    // units above the footer. Otherwise the top stays equal to the bottom, and DrawPrintTotals
    // leaves such an empty band alone.
    if (GetListPrefs().printTotaux != 0 && GetTotauxView() != nullptr)
        layout.totals.top = static_cast<std::int16_t>(layout.footer.top - kGap - 2 * (GetListPrefs().printSize + 6));
    // The lines give up the height of the band on every page, though it is drawn on the last one
    // only, so the page count does not depend on where the totals fall.
    layout.lines = Rect{static_cast<std::int16_t>(layout.header.bottom + kGap), page.left,
                        static_cast<std::int16_t>(layout.totals.top - kGap), page.right};
    return layout;
}

void QLRCompteList::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                 bool& acrossFirst) {
    across = 1;
    acrossFirst = false;
    QLRCompteListView* view = GetListView();
    down = view != nullptr ? view->CountPrintPages(MakePrintLayout(pageRect).lines) : 1;
}

void QLRCompteList::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr)
        return;
    // Without a page object the first page is drawn.
    const std::int32_t number = page != nullptr ? page->GetPageNumber() : 1;
    const PrintLayout layout = MakePrintLayout(pageRect);
    QLRCompteListView* view = GetListView();
    const std::int32_t count = view != nullptr ? view->CountPrintPages(layout.lines) : 1;
    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    env->Reset();
    DrawPrintHeader(*env, layout.header, name);
    if (view != nullptr)
        view->PrintLines(document, env, layout.lines, number);
    if (number == count)
        DrawPrintTotals(*env, layout.totals);
    // DrawPrintTotals leaves its own font, size and style in the environment, which the footer
    // must not inherit.
    env->Reset();
    DrawPrintFooter(*env, layout.footer, number, count);
}

// The totals by side, as the totals panel shows them: one cell per total across the band.
void QLRCompteList::DrawPrintTotals(CPGraphicEnv& env, const Rect& band) {
    QLRCompteListTotauxView* totals = GetTotauxView();
    if (totals == nullptr || band.bottom <= band.top)
        return;
    constexpr std::int16_t kPanel = 2;
    const std::int16_t cells = totals->CountCells(kPanel);
    // Whole units: a band 500 wide with 4 cells gives 125 each, so the second frame runs from 125
    // to 245 after the gap.
    const int width = (band.right - band.left) / cells;
    env.Reset();
    const auto size = static_cast<std::int16_t>(GetListPrefs().printSize >= 6 ? GetListPrefs().printSize : 9);
    for (std::int16_t cell = 1; cell <= cells; ++cell) {
        double amount = 0;
        Str255 label;
        // A cell without information leaves its place empty; the next ones do not move, since
        // their left edge comes from the cell number.
        if (!totals->GetCellInfo(kPanel, cell, amount, label))
            continue;
        const auto left = static_cast<std::int16_t>(band.left + (cell - 1) * width);
        const auto right = static_cast<std::int16_t>(left + width - kGap);
        const Rect frame{band.top, left, band.bottom, right};
        env.FrameRect(frame);
        env.SetTextAttributes(static_cast<std::int16_t>(GetListPrefs().printFont), size, 0, 1);
        env.TruncateTextEllipsis(label, static_cast<std::int16_t>(right - left - 8), 0, true);
        env.DrawText(static_cast<std::int16_t>(left + 4), static_cast<std::int16_t>(band.top + size + 2), label);
        Str255 text;
        FormatAmount(amount, text);
        env.SetTextAttributes(static_cast<std::int16_t>(GetListPrefs().printFont), size, cell == cells ? 1 : 0, 1);
        env.DrawTextRight(static_cast<std::int16_t>(right - 4), static_cast<std::int16_t>(band.bottom - 4), text);
    }
}
