#pragma once
// What a display's analysis table hands over when a cell or a line is opened: the pane shows the
// cell's detail or the line's chart in its lower part, or in a window of its own for the window
// commands (900 to 903, a double click).

#include "app/account/analyses/QLRTableView.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>

class CPResourceSet;
class QLRCompte;
class QLRCompteDetail;
class QLRDetail;
class QLRUserDetail;
class QLRDetailFilter;
class QLRGraph;
class QLRMainWindowTableView;

class QLRMainWindowCellViewer {
public:
    explicit QLRMainWindowCellViewer(QLRMainWindowDisplay& owner) : mOwnerDisplay(&owner) {}
    virtual ~QLRMainWindowCellViewer() = default;

    // In the pane: the viewer takes the filter.
    virtual void ShowDetail(QLRMainWindowTableView& view, QLRDetailFilter* filter) = 0;
    // A detail window of the filter's account (the cell opener's).
    virtual void ShowDetailWindow(QLRMainWindowTableView& view, QLRDetailFilter* filter);
    // In the pane: a chart of the view's first selected row (byColumns false) or column.
    virtual void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                           ConstStringPtr title) = 0;
    // A chart window, which lives on its own.
    virtual void ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                                 ConstStringPtr title);

    QLRMainWindowDisplay& GetOwnerDisplay() const { return *mOwnerDisplay; }

private:
    QLRMainWindowDisplay* mOwnerDisplay;
};

// The analysis table of a pane: its settings kept in the account under the module id, its
// opened cells and lines handed to the cell viewer.
class QLRMainWindowTableView : public QLRTableView {
public:
    QLRMainWindowTableView(QLRMainWindowCellViewer* viewer, QLRModule& module, CPTable& table,
                           CPResourceSet* tablePrefs, std::int16_t moduleId, CPTableTopLeft* corner,
                           CPTableHeader* topHeader, CPTableHeader* leftHeader, CPPaneContainer* parent,
                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height);

    // The panes, then the settings kept under the module id; the row titles' strip is then made
    // as wide as its titles when the settings leave it narrower (they are shared by tables of
    // other titles).
    void Open();
    // The settings written back under the module id.
    void SaveSettings();

    void OpenCellObject(void* object, bool open) override;
    void MakeChart(void* chartMaker, bool byColumns, std::uint8_t chartType, ConstStringPtr title,
                   bool open) override;
    // The chart's title: the opened line's name.
    void GetChartTitle(std::int16_t orientation, std::int16_t index, StringPtr title) override;
    // 900 to 903 and 905 to 907 need a cell viewer: a beep without one.
    bool ProcessCommand(std::int32_t command) override;

    std::int16_t GetModuleId() const { return mModuleId; }
    std::int32_t CountBeeps() const { return mBeeps; }

private:
    QLRMainWindowCellViewer* mViewer;
    CPResourceSet* mTablePrefs;
    std::int16_t mModuleId;
    std::int32_t mBeeps = 0;
};

// A cell's or a record's operations in a pane's lower part; the detail is its command handler and
// owns the filter.
class QLRMainWindowDetailSubDisplay : public QLRMainWindowDisplay {
public:
    QLRMainWindowDetailSubDisplay(QLRMainWindow* owner, std::int16_t itemId, CPContainerView* container,
                                  CPCommandHandler* handler, QLRCompte& compte, QLRDetailFilter* filter,
                                  OSType moduleDevise, std::uint8_t totalsMode = 0);
    // A group's: every account of the group the filter admits, in the group's main currency.
    QLRMainWindowDetailSubDisplay(QLRMainWindow* owner, std::int16_t itemId, CPContainerView* container,
                                  CPCommandHandler* handler, QLRUserPreferences& group, QLRDetailFilter* filter);
    ~QLRMainWindowDetailSubDisplay() override;

    CPCommandHandler* GetCommandHandler() override;
    // The account's detail, or the group's; null for the other kind.
    QLRCompteDetail* GetDetail() const;
    QLRUserDetail* GetUserDetail() const;

private:
    void CreateViews(QLRMainWindow* owner, CPContainerView* container);

    QLRDetail* mDetail = nullptr;
};

// A line's chart in a pane's lower part, answering menu 133's commands.
class QLRMainWindowGraphSubDisplay : public QLRMainWindowDisplay {
public:
    QLRMainWindowGraphSubDisplay(QLRMainWindow* owner, std::int16_t itemId, CPContainerView* container,
                                 CPCommandHandler* handler, QLRUserPreferences* group, CPTableView& view,
                                 ConstStringPtr title);
    ~QLRMainWindowGraphSubDisplay() override;

    CPCommandHandler* GetCommandHandler() override;
    QLRGraph* GetGraph() const { return mGraph; }

private:
    QLRGraph* mGraph = nullptr;
};
