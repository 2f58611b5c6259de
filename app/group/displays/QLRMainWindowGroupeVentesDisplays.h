#pragma once
// The group's sales month by month in the main window: by article (3020, 3021) and by client
// (3022). Each is its sales module and a table display at once, under a toolbar that shows the
// figures (amounts, quantities or both) and the periods compared, the period and the currency,
// with the "Ventes" menu while it is current. The invoices behind a cell are listed by the
// invoices display, which the main window shows on its next tick.

#include "app/business/sales/QLRUserVentes.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPSegmentedControl.h"

#include <cstdint>

class CPViewToolbarView;
class QLRDisplayRegistry;
struct QLRFacturesQuickFilter;

// A segmented control of the sales' display modes: three text segments, each sending its command;
// a mode (1 to 7) selects the segment it stands for, any other mode none.
class QLRVentesModeSegmentedControl : public CPSegmentedControl {
public:
    static constexpr std::int16_t kWidth = 150;

    void SelectForMode(std::uint16_t mode);

protected:
    // `segmentOfMode` holds the segment of modes 1 to 7.
    QLRVentesModeSegmentedControl(CPCommandHandler* owner, CPPaneContainer* parent, const char* const labels[3],
                                  const std::int32_t commands[3], const std::int16_t segmentOfMode[7]);

private:
    const std::int16_t* mSegmentOfMode;
};

// "M", "Q", "M/Q": amounts, quantities or both (7000 to 7002).
class QLRVentesLinesMQSegmentedControl : public QLRVentesModeSegmentedControl {
public:
    QLRVentesLinesMQSegmentedControl(CPCommandHandler* owner, CPPaneContainer* parent);
};

// "N", "N/N-1", "N/N-2": the period alone or beside one or two earlier years (9100, 9103, 9104).
class QLRVentesLinesPeriodSegmentedControl : public QLRVentesModeSegmentedControl {
public:
    QLRVentesLinesPeriodSegmentedControl(CPCommandHandler* owner, CPPaneContainer* parent);
};

namespace qlr_groupe_ventes {
constexpr std::int32_t kVentesMenu = 6300;
constexpr std::int16_t kFacturesDisplay = 3012;
}  // namespace qlr_groupe_ventes

// The listing request the invoices display takes, with the values of a selection in their order,
// and back.
QLRFacturesRequest FacturesRequestOf(const QLRFacturesQuickFilter& filter);
QLRFacturesQuickFilter QuickFilterOf(const QLRFacturesRequest& request);

// What the two sales displays share; the module is the display class's. Without a lower pane,
// its table's cells and charts open as the module alone would: a cell's invoices through
// ShowFactures, a chart in its window.
class QLRMainWindowGroupeVentesDisplay : public QLRMainWindowGroupeTableDisplay, public QLRMainWindowCellViewer {
public:
    QLRMainWindowGroupeVentesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, QLRUserPreferences& group,
                                     CPCommandHandler* moduleHandler, QLRModule& module);
    ~QLRMainWindowGroupeVentesDisplay() override;

    // "Groupe", then "Ventes"; "Édition" stays.
    void Activate() override;
    void Deactivate() override;

    void ShowDetail(QLRMainWindowTableView& view, QLRDetailFilter* filter) override {
        ShowDetailWindow(view, filter);
    }
    void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                   ConstStringPtr title) override {
        ShowGraphWindow(view, byColumns, chartType, title);
    }

    // The request kept in the main window, the invoices display shown on its next tick.
    void ShowFacturesDisplay(const QLRFacturesQuickFilter& filter);
    // Both controls show the mode.
    void ShowMode(std::uint16_t mode);

    QLRVentesLinesMQSegmentedControl* GetFiguresControl() const { return mFigures; }
    QLRVentesLinesPeriodSegmentedControl* GetPeriodsControl() const { return mPeriods; }
    CPContainerView* GetHost() const { return mHost; }
    std::int32_t GetVentesMenuRef() const { return mMenuRef; }

protected:
    // The by-client display's toolbar (21) and table (22) in a container of their own (2); the
    // by-article display's straight in the display's (1, 2). The toolbar, kept as the display's.
    CPViewToolbarView* MakeVentesPanes(bool ownContainer, CPTable& table, CPTableTopLeft* corner,
                                       CPTableHeader* columns, CPTableHeader* rows, std::int16_t tableId);
    // The two mode controls, then the period, its label, the currency and the fitting button.
    void BuildVentesToolbar(CPViewToolbarView& toolbar, std::uint16_t mode);

private:
    CPContainerView* mHost = nullptr;
    QLRVentesLinesMQSegmentedControl* mFigures = nullptr;
    QLRVentesLinesPeriodSegmentedControl* mPeriods = nullptr;
    std::int32_t mMenuRef = 0;
};

// M is QLRUserVentesParArticles or QLRUserVentesParClients.
template <typename M>
class QLRMainWindowGroupeVentesDisplay_T
    : public QLRMainWindowGroupeTableDisplay_T<M, QLRMainWindowGroupeVentesDisplay> {
public:
    QLRMainWindowGroupeVentesDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRUserPreferences& group)
        : QLRMainWindowGroupeTableDisplay_T<M, QLRMainWindowGroupeVentesDisplay>(owner, itemId, displayId, container,
                                                                                 group, group, true) {
        CPViewToolbarView* toolbar = this->MakeVentesPanes(M::GetKind().byClient, M::GetTable(), &M::GetCorner(),
                                                           &M::GetColumns(), &M::GetRows(), M::kModuleID);
        BuildToolbar(toolbar);
        M::Activate(this->GetOwnerWindow());
        // The group's currencies are known once the module is open.
        this->RefreshDevisesPopUp();
        this->ShowMode(M::GetDisplayMode());
    }

    void BuildToolbar(CPViewToolbarView* toolbar) override {
        if (toolbar != nullptr)
            this->BuildVentesToolbar(*toolbar, M::GetDisplayMode());
    }
    // A menu command or a segment changed the mode: both controls show it.
    void DisplayModeChanged() override {
        M::DisplayModeChanged();
        this->ShowMode(M::GetDisplayMode());
    }
    void ShowFactures(const QLRFacturesQuickFilter& filter) override { this->ShowFacturesDisplay(filter); }
};

using QLRMainWindowGroupeVentesParArticlesDisplay = QLRMainWindowGroupeVentesDisplay_T<QLRUserVentesParArticles>;
using QLRMainWindowGroupeVentesParClientsDisplay = QLRMainWindowGroupeVentesDisplay_T<QLRUserVentesParClients>;

// 3020 and 3021 by article, 3022 by client.
void RegisterGroupeVentesDisplays(QLRDisplayRegistry& registry);
