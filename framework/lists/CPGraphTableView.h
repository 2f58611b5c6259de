#pragma once
// A table view whose rows and columns turn into charts: clicking a row or column header, or the
// "Générer un graphique" item of a header's menu, asks the chart maker for a chart of the
// entries, in a chart type of the view's own that the chart commands choose.

#include "framework/lists/CPTableView.h"

#include <cstdint>

class CPGraphTableView : public CPTableView {
public:
    // The chart maker is borrowed: the object MakeChart works for.
    CPGraphTableView(void* chartMaker, CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader,
                     CPTableHeader* leftHeader, CPPaneContainer* parent, CPPaneContainer* other, std::uint32_t id,
                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~CPGraphTableView() override;

    // The table's own items, then the chart item after a separator.
    std::int16_t BuildLineMenu(CPMenu& menu) override;
    // The chart item charts the selected rows or columns; other items go to the table.
    void HandleLineMenuChoice(std::int16_t item) override;
    // A header entry opened (0 a row, 1 a column) is charted when its kind is chartable.
    void OpenEntry(std::int16_t orientation, std::int16_t entry, bool open) override;

    // Empty here: the application's tables give their charts a title.
    virtual void GetChartTitle(std::int16_t kind, std::int16_t index, StringPtr title);
    // Nothing here: the application's table window builds the chart.
    virtual void MakeChart(void* chartMaker, bool byColumns, std::uint8_t chartType, ConstStringPtr title,
                           bool flag);

    // 910 to 914 choose the chart type and chart the selection (command 903); 915 stays off.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    std::uint8_t GetChartType() const { return mChartType; }
    void SetChartable(bool rows, bool columns) {
        mRowsChartable = rows;
        mColumnsChartable = columns;
    }

private:
    // The selection is of whole entries of a chartable kind.
    bool SelectionIsChartable();

    void* mChartMaker;
    std::int32_t mOwnItemCount = 0;
    std::uint8_t mChartType = 0;
    bool mColumnsChartable = true;
    bool mRowsChartable = true;
};
