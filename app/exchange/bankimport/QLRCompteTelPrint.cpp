// The module's printed pages: title, balances (page 1 only), the lines list's header and lines,
// footer.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/views/QLRInternetDataViews.h"
#include "documents/account/QLRCompte.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrinting.h"

#include <algorithm>
#include <cstdint>

namespace {

std::int16_t TelPrintShort(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void QLRCompteTel::LayOutPrint(const Rect& page, Rect& title, Rect& balances, Rect& listHeader, Rect& list,
                               Rect& footer) {
    title = GetPrintHeaderRect(page);
    footer = GetPrintFooterRect(page);
    balances = Rect{title.bottom, page.left, TelPrintShort(title.bottom + GetBalancesPrintHeight()), page.right};
    // Without a header view the band is empty, at the same place.
    const std::int16_t headerHeight =
        mLinesHeaderView != nullptr && mLinesListView != nullptr ? mLinesListView->GetHeaderHeight() : 0;
    listHeader = Rect{balances.bottom, page.left, TelPrintShort(balances.bottom + headerHeight), page.right};
    list = Rect{TelPrintShort(listHeader.bottom - 1), page.left, footer.top, page.right};
}

void QLRCompteTel::GetPrintPageRange(const Rect& page, std::uint16_t& first, std::uint16_t& last) {
    first = 1;
    last = 0;
    if (mLinesListView == nullptr)
        return;
    Rect title;
    Rect balances;
    Rect listHeader;
    Rect list;
    Rect footer;
    LayOutPrint(page, title, balances, listHeader, list, footer);
    bool flag = false;
    mLinesListView->CPListView::GetPageRange(list, first, last, flag);
    // Without lines the page still holds the title, the balances and the column titles.
    last = std::max<std::uint16_t>(last, 1);
}

void QLRCompteTel::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                bool& acrossFirst) {
    std::uint16_t first = 1;
    GetPrintPageRange(pageRect, first, down);
    across = 1;
    acrossFirst = true;
}

void QLRCompteTel::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr)
        return;
    const std::int32_t number = page != nullptr ? page->GetPageNumber() : 1;
    Rect title;
    Rect balances;
    Rect listHeader;
    Rect list;
    Rect footer;
    LayOutPrint(pageRect, title, balances, listHeader, list, footer);
    std::uint16_t first = 1;
    std::uint16_t count = 0;
    GetPrintPageRange(pageRect, first, count);

    Str255 name{};
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    DrawPrintHeader(*env, title, name);
    DrawPrintFooter(*env, footer, number, count);
    if (number == 1) {
        if (balances.bottom > balances.top)
            DrawBalancesForPrint(*env, balances);
    } else {
        // Later pages give the balances' room to the list.
        const auto up = static_cast<std::int16_t>(balances.bottom - balances.top);
        listHeader.top = TelPrintShort(listHeader.top - up);
        listHeader.bottom = TelPrintShort(listHeader.bottom - up);
        list.top = TelPrintShort(list.top - up);
    }
    if (mLinesHeaderView != nullptr && listHeader.bottom > listHeader.top)
        mLinesHeaderView->PrintHeader(document, page, env, listHeader);
    if (mLinesListView != nullptr) {
        // The rows take the columns the printed header has, fitted to the page; the screen's
        // come back after.
        if (mLinesHeaderView != nullptr)
            mLinesHeaderView->FitHeader(static_cast<std::int16_t>(list.right - list.left), 0);
        mLinesListView->BeginPrint(document, env);
        try {
            mLinesListView->CPListView::PrintPage(env, list, number);
            env->Reset();
            env->SetRGBColor(RGBColor{0, 0, 0});
            env->FrameRect(list);
        } catch (...) {
            // The page stays as drawn so far.
        }
        mLinesListView->EndPrint();
        if (mLinesHeaderView != nullptr)
            GetLinesHeader().ResetColumns();
    }
}
