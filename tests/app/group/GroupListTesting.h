#pragma once
// A company group with two closed accounts, and a group list shown in a host window as its
// display builds it.

#include "app/group/QLRUserDataViewer.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/framework/lists/DataViewerTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <memory>
#include <string>

namespace testing_group_lists {

// What a viewer says of one of its columns.
struct ColumnDescription {
    bool described = false;
    bool shown = false;
    std::uint16_t width = 0;
    std::uint16_t minimum = 0;
    std::uint16_t maximum = 0;
    std::uint16_t style = 0;
    std::string title;
};

inline ColumnDescription DescribeColumn(CPDataViewer& viewer, std::int16_t column) {
    std::uint8_t show = 0;
    std::uint8_t visibleIfNew = 0;
    Str255 title{};
    std::int16_t before = 0;
    ColumnDescription description;
    description.described = viewer.GetColumnDescription(column, show, visibleIfNew, description.width,
                                                        description.minimum, description.maximum, title,
                                                        description.style, before);
    description.shown = show != 0;
    description.title = testing_pstring::Bytes(title);
    return description;
}

// The list, its header view and its list view in a host; the panes go first.
template <typename List, typename ListView = CPDataViewerListView>
struct ListWindow {
    explicit ListWindow(QLRUserPreferences& group, int width = 520, int height = 400)
        : host(width, height), list(std::make_unique<List>(&group)) {
        header = std::make_unique<CPDataViewerHeaderView>(list.get(), nullptr, &host, 1,
                                                          PaneRect{0, 0, 0, static_cast<std::int16_t>(width)}, 0);
        if constexpr (std::is_same_v<ListView, CPDataViewerListView>)
            view = std::make_unique<ListView>(list.get(), nullptr, &host, 2, 0, 0, width, height, 0);
        else
            view = std::make_unique<ListView>(&group, list.get(), nullptr, &host, 2, 0, 0, width, height, 0);
        list->SetData();
        list->Open(&host);
    }
    ~ListWindow() {
        view.reset();
        header.reset();
        list.reset();
    }

    testing_views::PaneHost host;
    std::unique_ptr<List> list;
    std::unique_ptr<CPDataViewerHeaderView> header;
    std::unique_ptr<ListView> view;
};

}  // namespace testing_group_lists
