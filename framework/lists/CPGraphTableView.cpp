/*
 * Turns whole rows or columns of a table into requests for a chart. The header menu's last item
 * and OpenEntry both lead to GetChartTitle and then MakeChart, two hooks for subclasses, and both
 * pass the chart type held in mChartType. The chart commands set that type before they open the
 * entry. Entries of a kind that is not chartable keep the plain table's behaviour in OpenEntry and
 * get no chart from the menu.
 */
#include "framework/lists/CPGraphTableView.h"

#include "framework/foundation/text/StringLists.h"
#include "framework/graphics/CPAbstractGraphView.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPMenu.h"

namespace {

constexpr std::int32_t kTableTexts = 276;
constexpr std::uint32_t kMakeChartText = 13;

}  // namespace

CPGraphTableView::CPGraphTableView(void* chartMaker, CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader,
                                   CPTableHeader* leftHeader, CPPaneContainer* parent, CPPaneContainer* other,
                                   std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height)
    : CPTableView(table, corner, topHeader, leftHeader, parent, other, id, left, top, width, height),
      mChartMaker(chartMaker) {}

CPGraphTableView::~CPGraphTableView() = default;

std::int16_t CPGraphTableView::BuildLineMenu(CPMenu& menu) {
    const std::int16_t before = menu.CountItems();
    CPTableView::BuildLineMenu(menu);
    // HandleLineMenuChoice relies on this count to tell the table's items from the chart item, so
    // the menu must be built first and must start empty. With three table items, choices 1 to 3 go
    // to the table and a later one asks for the chart.
    mOwnItemCount = menu.CountItems() - before;
    if (mOwnItemCount >= 1)
        menu.AddSeparator(false);
    Str255 text;
    menu.AppendItem(GetListString(kTableTexts, kMakeChartText, text), true, false, false);
    return menu.CountItems();
}

void CPGraphTableView::HandleLineMenuChoice(std::int16_t item) {
    if (item <= mOwnItemCount) {
        CPTableView::HandleLineMenuChoice(item);
        return;
    }
    CPTableSelection* selection = GetSelection();
    if (selection == nullptr || selection->CountItems() < 1)
        return;
    const std::uint8_t kind = selection->GetSelectionKind();
    CPTableSelectionItem first;
    selection->GetItem(1, first);
    const bool rows = kind == cp_table_selection::kLeftEntries && mRowsChartable;
    const bool columns = kind == cp_table_selection::kTopEntries && mColumnsChartable;
    if (!rows && !columns)
        return;
    const std::int16_t titleKind = columns ? 1 : 0;
    Str255 title;
    // Emptied first, so an override that leaves the title alone still hands MakeChart a valid
    // empty string.
    title[0] = 0;
    // Only the first selected entry gives the title, however many are selected.
    GetChartTitle(titleKind, first.GetIndexForKind(kind), title);
    MakeChart(mChartMaker, columns, mChartType, title, true);
}

void CPGraphTableView::OpenEntry(std::int16_t orientation, std::int16_t entry, bool open) {
    const bool chartable = (orientation == kLeft && mRowsChartable) || (orientation == kTop && mColumnsChartable);
    if (!chartable) {
        CPTableView::OpenEntry(orientation, entry, open);
        return;
    }
    Str255 title;
    title[0] = 0;
    GetChartTitle(orientation, entry, title);
    MakeChart(mChartMaker, orientation == kTop, mChartType, title, open);
}

void CPGraphTableView::GetChartTitle(std::int16_t, std::int16_t, StringPtr title) {
    title[0] = 0;
}

void CPGraphTableView::MakeChart(void*, bool, std::uint8_t, ConstStringPtr, bool) {}

bool CPGraphTableView::SelectionIsChartable() {
    CPTableSelection* selection = GetSelection();
    if (selection == nullptr)
        return false;
    const std::uint8_t kind = selection->GetSelectionKind();
    return (kind == cp_table_selection::kLeftEntries && mRowsChartable) ||
           (kind == cp_table_selection::kTopEntries && mColumnsChartable);
}

bool CPGraphTableView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (command >= chart_command::kCurves && command < chart_command::kPie) {
        enabled = SelectionIsChartable();
        // The type is the command's distance from the first chart command: 912 is type 2. The
        // current type stays marked even when the selection cannot be charted.
        marked = mChartType == command - chart_command::kCurves;
        return true;
    }
    if (command == chart_command::kPie) {
        enabled = false;
        marked = false;
        return true;
    }
    return CPTableView::ValidateCommand(command, enabled, marked);
}

bool CPGraphTableView::ProcessCommand(std::int32_t command) {
    if (command >= chart_command::kCurves && command <= chart_command::kPie) {
        mChartType = static_cast<std::uint8_t>(command - chart_command::kCurves);
        // The type must be stored before this call, since the chart is made with mChartType. The
        // command lies outside the chart range, so the nested call goes straight to the base
        // class.
        ProcessCommand(table_command::kOpenEntry);
        return true;
    }
    return CPTableView::ProcessCommand(command);
}
