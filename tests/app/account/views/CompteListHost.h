#pragma once
// A window that shows an account's operation list with its five views, laid out as the account's
// list pane lays them out, less its toolbar: the balances panel at the top, the list under it
// (overlapping it by one point), the totals panel under the list and the bottom bar below them.
// The views go before the list module, as the pane's own do.

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <QHeaderView>
#include <QScrollBar>

#include <memory>
#include <string>

namespace testing_compte_list {

class CompteListHost {
public:
    // The list is opened on the views unless `open` is false.
    CompteListHost(QLRCompteList& list, int width = 900, int height = 520, bool open = true)
        : mWindow(width, height) {
        QLRCompte& compte = list.GetCompte();
        namespace resize = pane_resize;
        const int content = height - QLRCompteListBottomView::kHeight;
        const int listTop = QLRCompteListSoldesView::kHeight - 1;
        soldes = std::make_unique<QLRCompteListSoldesView>(compte, list, nullptr, &mWindow, 1, 0, 0, width,
                                                           QLRCompteListSoldesView::kHeight, resize::kWidth);
        listView = std::make_unique<QLRCompteListView>(compte, list, nullptr, &mWindow, 3, 0, listTop, width,
                                                       content - listTop - QLRCompteListTotauxView::kHeight,
                                                       resize::kWidth | resize::kHeight);
        display = std::make_unique<QLRCompteListDisplayView>(compte, list, listView.get(), 4);
        totaux = std::make_unique<QLRCompteListTotauxView>(
            compte, list, nullptr, &mWindow, 5, 0, content - QLRCompteListTotauxView::kHeight, width,
            QLRCompteListTotauxView::kHeight, resize::kWidth | resize::kTopMargin);
        bottom = std::make_unique<QLRCompteListBottomView>(compte, list, nullptr, &mWindow, 6, 0, content, width,
                                                           QLRCompteListBottomView::kHeight,
                                                           resize::kWidth | resize::kTopMargin);
        if (open)
            list.Open(nullptr);
    }
    ~CompteListHost() {
        for (CPPane* pane : {static_cast<CPPane*>(bottom.get()), static_cast<CPPane*>(totaux.get()),
                             static_cast<CPPane*>(listView.get()), static_cast<CPPane*>(soldes.get())})
            mWindow.RemovePane(pane);
        bottom.reset();
        totaux.reset();
        display.reset();
        listView.reset();
        soldes.reset();
    }
    CompteListHost(const CompteListHost&) = delete;
    CompteListHost& operator=(const CompteListHost&) = delete;

    QWidget* Widget() const { return mWindow.Widget(); }
    platform::CocoaNSTableView* Table() const { return listView->GetListController()->GetTableView(); }
    platform::CocoaNSTableHeaderView* HeaderView() const { return listView->GetListController()->GetHeaderView(); }

    // The table's section of a column; -1 when it is not shown.
    int Section(std::int16_t columnId) const {
        const auto* model = static_cast<const platform::CocoaListModel*>(Table()->model());
        const auto& columns = model->Columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].id == columnId)
                return static_cast<int>(i);
        }
        return -1;
    }
    // A press on a column's title, as the user's.
    void ClickTitle(std::int16_t columnId) const {
        const int section = Section(columnId);
        testing_views::Click(HeaderView()->viewport(),
                             QPoint(HeaderView()->sectionViewportPosition(section) + 10, HeaderView()->height() / 2));
    }
    // The text of a cell, as the list draws it (rows from 1).
    std::string CellText(std::uint32_t row, std::int16_t columnId) const {
        Str255 text;
        listView->GetCellText(static_cast<std::int32_t>(row), columnId, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }

    // Lays out and draws everything now, then writes the picture.
    std::string Grab(const std::string& name) const {
        Table()->LayOutNow();
        testing_views::ProcessEvents();
        return testing_views::GrabToPng(Widget(), name);
    }

    std::unique_ptr<QLRCompteListSoldesView> soldes;
    std::unique_ptr<QLRCompteListView> listView;
    std::unique_ptr<QLRCompteListDisplayView> display;
    std::unique_ptr<QLRCompteListTotauxView> totaux;
    std::unique_ptr<QLRCompteListBottomView> bottom;

private:
    testing_views::PaneHost mWindow;
};

}  // namespace testing_compte_list
