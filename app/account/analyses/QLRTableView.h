#pragma once
// The application's analysis tables: a buffer of three values a cell (one for each line a cell can
// show), and the table view whose cells open the operations behind a figure in a detail window and
// whose selection charts in a chart window.

#include "framework/lists/CPGraphTableView.h"
#include "framework/lists/CPTableBuffer.h"

#include <cstdint>

class QLRCompte;
class QLRDetailFilter;
class QLRModule;
class QLRUserPreferences;

class QLRTableBuffer : public CPTableBuffer {
public:
    static constexpr std::int16_t kValueCount = 3;
    struct Element {
        double values[kValueCount];
    };

    QLRTableBuffer();

    std::int16_t CountValues() override { return kValueCount; }
    double GetElementValue(const void* element, std::int16_t valueIndex) override;
    void SetElementValue(void* element, std::int16_t valueIndex, double value) override;

private:
    Element mDefault{};
    Element mScratch{};
};

// Where a cell's detail filter goes: a detail window of the account (of the group for a group's
// filter), unless tests install another. The opener takes the filter and deletes it when it is
// done with it.
class QLRCellDetailOpener {
public:
    virtual ~QLRCellDetailOpener() = default;
    virtual void OpenCellDetail(QLRCompte& compte, QLRDetailFilter* filter);
    virtual void OpenGroupCellDetail(QLRUserPreferences& group, QLRDetailFilter* filter);
};
QLRCellDetailOpener& GetCellDetailOpener();
void SetCellDetailOpener(QLRCellDetailOpener* opener);

class QLRTableView : public CPGraphTableView {
public:
    QLRTableView(QLRModule& module, CPTable& table, CPTableTopLeft* corner, CPTableHeader* topHeader,
                 CPTableHeader* leftHeader, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                 std::int32_t top, std::int32_t width, std::int32_t height);

    // The name of the row (0) or column (1) entry charted, as its header shows it.
    void GetChartTitle(std::int16_t kind, std::int16_t index, StringPtr title) override;
    // The object is an account's or the group's detail filter (or nothing): its detail opens.
    void OpenCellObject(void* object, bool open) override;
    // A chart window over the selection, titled by the module's window.
    void MakeChart(void* chartMaker, bool byColumns, std::uint8_t chartType, ConstStringPtr title,
                   bool flag) override;

    QLRModule& GetModule() const { return *mModule; }

private:
    QLRModule* mModule;
};
