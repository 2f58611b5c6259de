#pragma once
// The chart window of an analysis table: the rows or columns selected in the table's view charted
// beside a legend list with their values. Its chart settings are the open group's, shared by
// every chart window of the group (the defaults while no group is open).

#include "app/shell/QLRPrintPreview.h"
#include "framework/foundation/core/CPLifeControler.h"
#include "framework/graphics/CocoaGraphView.h"
#include "framework/lists/CPGraphLegend.h"
#include "framework/lists/CPTableGraph.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPPrintableWindowOwner.h"
#include "framework/views/CPSplitView.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPMenuBar;
class CPTableView;
class QLRGraph;
class QLRUserPreferences;

// The panes, each clearing its owner's pointer to it when it goes.

// Fills the window, or the parent pane given; holds the divider.
class QLRGraphSplitView : public CPSplitView {
public:
    QLRGraphSplitView(QLRGraph& owner, CPPaneContainer* window, CPPaneContainer* parent, std::int32_t width,
                      std::int32_t height);
    ~QLRGraphSplitView() override;

private:
    QLRGraph& mOwner;
};

// The chart and the legend side by side. The chart takes every change of width; the legend keeps
// its own, or none while the values panel is hidden.
class QLRGraphViewDivider : public CPOldSplitView {
public:
    static constexpr std::int32_t kLeastSize = 100;
    static constexpr std::int32_t kLargestSize = 1000;

    QLRGraphViewDivider(QLRGraph& owner, CPPaneContainer* parent, std::int32_t width, std::int32_t height);
    ~QLRGraphViewDivider() override;

    std::int32_t GetPaneMinimumSize(std::int16_t pane) override;
    std::int32_t GetPaneMaximumSize(std::int16_t pane) override;
    void FrameChanged(std::int32_t width, std::int32_t height) override;

private:
    QLRGraph& mOwner;
};

// The chart window's header strip; the window does not show one.
class QLRGraphTopView : public CPWindowHeaderView {
public:
    using CPWindowHeaderView::CPWindowHeaderView;
};

class QLRGraphView : public CocoaGraphView {
public:
    QLRGraphView(QLRGraph& owner, CPPaneContainer* parent, std::int32_t width, std::int32_t height);
    ~QLRGraphView() override;

private:
    QLRGraph& mOwner;
};

class QLRGraphLegendHeader : public CPGraphLegendHeader {
public:
    explicit QLRGraphLegendHeader(QLRGraph& owner);
    ~QLRGraphLegendHeader() override;

private:
    QLRGraph& mOwner;
};

class QLRGraphLegendListView : public CPGraphLegendListView {
public:
    QLRGraphLegendListView(QLRGraph& owner, CPPaneContainer* parent, std::int32_t left, std::int32_t height);
    ~QLRGraphLegendListView() override;

private:
    QLRGraph& mOwner;
};

class QLRGraphLegendDisplayView : public CPGraphLegendListDisplayView {
public:
    explicit QLRGraphLegendDisplayView(QLRGraph& owner);
    ~QLRGraphLegendDisplayView() override;

private:
    QLRGraph& mOwner;
};

// Prints one chart under its title, on its window's page format.
class QLRGraphPrintHandler : public CPPrintHandler {
public:
    QLRGraphPrintHandler(QLRGraph& graph, CPPrintFormat* format, ConstStringPtr title);

    ConstStringPtr GetTitle() const { return mTitle; }
    CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override;

private:
    QLRGraph& mGraph;
    Str255 mTitle;
};

// What the chart opens (its points' details) may go with it as its dependants.
class QLRGraph : public CPPrintableWindowOwner, public CPLifeControler, public CPTableGraph {
public:
    // The application container's kind of chart windows (its command 100 is the container's).
    static constexpr std::int16_t kWindowKind = 1004;
    static constexpr std::int32_t kWidth = 1000;
    static constexpr std::int32_t kHeight = 500;
    // The legend list's width; the chart leaves one pixel more beside it.
    static constexpr std::int32_t kLegendWidth = 219;
    static constexpr std::int32_t kMenuID = 133;

    // Charts what is selected in the view; nothing is built until Open. `group` may be null.
    QLRGraph(CPCommandHandler* owner, QLRUserPreferences* group, CPTableView& view, ConstStringPtr title,
             std::int16_t positionId);
    // Saves the settings, then the panes go, and the window when the chart made it.
    ~QLRGraph() override;

    // Without a window, makes one of 1000 x 500, titles and shows it; builds the panes, in the
    // parent pane when one is given, else filling the window, and loads the settings.
    virtual void Open(CPWindow* window, CPPaneContainer* parent = nullptr);
    virtual void LoadPrefs();
    virtual void SavePrefs();
    // Hides or shows the legend, the chart taking or giving back its width.
    virtual void ShowValuesPanel(bool show);
    virtual bool IsValuesPanelShown() const { return mValuesShown; }
    // Menu 133 in the bar while the chart is in front.
    void Activated() override;
    void Deactivated() override;

    // Command 100 is the application container's; then the chart's commands, then the printing
    // owner's; "Tableau des valeurs" is the panel.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;

    // Printing and its preview go through a handler of their own.
    virtual std::unique_ptr<CPPrintHandler> NewPrintHandler();
    void DoPrint() override;
    void DoPrintPreview() override;
    // A preview window under the chart's title; a former one goes.
    CPPlatformPrintPreview* CreatePrintPreview(CPPrintable* printable, CPPrintFormat* format) override;
    // The chart forgets its preview as it goes, whether its window closed it or the chart went
    // first and took it down.
    QLRPrintPreview* GetPrintPreview() const { return mPreview; }

    // One page: the title, then the chart scaled into the page.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void BeginPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void EndPage(CPPrintDoc* document, CPPrintPage* page) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Where menu 133 goes; the container's bar unless set.
    void SetMenuBar(CPMenuBar* bar) { mMenuBar = bar; }
    QLRGraphView* GetChartView() const { return mChartView; }
    QLRGraphLegendListView* GetLegendList() const { return mLegendList; }
    QLRGraphLegendHeader* GetLegendHeader() const { return mLegendHeader; }
    QLRGraphSplitView* GetSplitView() const { return mSplitView; }
    QLRGraphViewDivider* GetDivider() const { return mDivider; }

private:
    friend class QLRGraphSplitView;
    friend class QLRGraphViewDivider;
    friend class QLRGraphView;
    friend class QLRGraphLegendHeader;
    friend class QLRGraphLegendListView;
    friend class QLRGraphLegendDisplayView;

    CPMenuBar* MenuBar() const;

    QLRUserPreferences* mGroup;
    Str255 mTitle;
    std::int16_t mPositionId;
    QLRGraphSplitView* mSplitView = nullptr;
    QLRGraphViewDivider* mDivider = nullptr;
    QLRGraphView* mChartView = nullptr;
    QLRGraphLegendHeader* mLegendHeader = nullptr;
    QLRGraphLegendListView* mLegendList = nullptr;
    QLRGraphLegendDisplayView* mLegendDisplay = nullptr;
    CPMenuBar* mMenuBar = nullptr;
    QLRPrintPreview* mPreview = nullptr;
    std::int32_t mMenuRef = 0;
    // The legend's width while the values panel is hidden.
    std::int32_t mHiddenLegendWidth = kLegendWidth;
    bool mValuesShown = true;
    bool mOwnsWindow = true;
};
