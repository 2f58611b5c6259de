#pragma once
// A group module whose result is a table, shown in the main window: one object that is the module
// M and the display. The display keeps its currency pop-up and period label in step with the
// module, and keeps the table's scroll position and selection between showings. The variant with
// a lower pane shows under the table what its selection opens (a cell's operations, a row's or a
// column's chart) or a help text, and keeps its split under M's module id in the group.
//
// M is an analysis module of the group (QLRAnalysisModule_T over QLRUserModule, or the like): it
// answers GetPeriod, GetModuleID and SetTableView, and has the hooks PeriodChanged, RefreshDevise,
// GetDevisePopup and TableViewChanged, which the templates fill. The display class builds M with
// the group, builds its panes and table view (MakeTableView), then opens M on the owner window.

#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/group/displays/QLRMainWindowGroupeDisplay.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPTableView.h"

#include <cstdint>
#include <memory>

class CPSegmentedControl;
class CPTable;
class CPTableHeader;
class CPTableTopLeft;
class CPViewToolbarView;
class QLRModule;

// What every table display does, whatever its module.
class QLRMainWindowGroupeTableDisplay : public QLRMainWindowGroupeDisplay {
public:
    QLRMainWindowGroupeTableDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                    CPContainerView* container, QLRUserPreferences& group,
                                    CPCommandHandler* moduleHandler, QLRModule& module);
    // The table view and the toolbar go (the module let go of the view before).
    ~QLRMainWindowGroupeTableDisplay() override;

    // The selection emptied, then the module's period shown.
    void RestoreLayout() override;
    // The scroll position and the selection back, then the period.
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    // The table view over the module's table in the parent, handing cells and charts to the
    // viewer (none: they beep), its settings kept under that number (0: the module id), under that
    // pane id; handed to the module.
    QLRMainWindowTableView* MakeTableView(CPTable& table, CPTableTopLeft* corner, CPTableHeader* columns,
                                          CPTableHeader* rows, CPPaneContainer* parent, const PaneRect& frame,
                                          QLRMainWindowCellViewer* viewer, std::int16_t settingsId = 0,
                                          std::uint32_t paneId = 1);

    // The controls the display class built; each may stay none.
    void SetToolbar(CPViewToolbarView* toolbar) { mToolbar = toolbar; }
    void SetDevisesPopUp(QLRDevisesPopUpButton* popUp) { mDevisesPopUp = popUp; }
    void SetPeriodControls(QLRPeriodSegmentedControl* control, CPMainWindowPeriodStaticText* label) {
        mPeriodControl = control;
        mPeriodLabel = label;
    }
    void SetLinesControl(CPSegmentedControl* control) { mLinesControl = control; }
    void SetDisplayMenu(std::int32_t ref) { mDisplayMenu = ref; }

    QLRMainWindowTableView* GetTableView() const { return mTableView; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    QLRDevisesPopUpButton* GetDevisesPopUp() const { return mDevisesPopUp; }
    QLRPeriodSegmentedControl* GetPeriodControl() const { return mPeriodControl; }
    CPMainWindowPeriodStaticText* GetPeriodLabel() const { return mPeriodLabel; }
    CPSegmentedControl* GetLinesControl() const { return mLinesControl; }
    std::int32_t GetDisplayMenu() const { return mDisplayMenu; }
    QLRModule& GetTableModule() const { return *mModule; }

protected:
    // The module's PeriodChanged (the template's).
    virtual void ModulePeriodChanged() = 0;
    // The module takes the view (null: lets it go).
    virtual void AttachTableView(QLRMainWindowTableView* view) = 0;
    // The currency pop-up refilled; the period label set from the period.
    void RefreshDevisesPopUp();
    void ShowPeriod(const CPPeriod& period);
    // The panes of the display class go first when it has a lower pane.
    void DeleteTablePanes();

private:
    QLRModule* mModule;
    CPViewToolbarView* mToolbar = nullptr;
    std::int32_t mDisplayMenu = 0;
    QLRDevisesPopUpButton* mDevisesPopUp = nullptr;
    QLRPeriodSegmentedControl* mPeriodControl = nullptr;
    CPMainWindowPeriodStaticText* mPeriodLabel = nullptr;
    CPSegmentedControl* mLinesControl = nullptr;
    QLRMainWindowTableView* mTableView = nullptr;
};

// The same with a lower pane that follows the table's selection; the display is its own cell
// viewer.
class QLRMainWindowGroupeTableWithSubViewDisplay : public QLRMainWindowGroupeTableDisplay,
                                                    public QLRMainWindowCellViewer {
public:
    static constexpr std::int32_t kDetailMenu = 9000;
    static constexpr std::int32_t kGraphMenu = 133;
    static constexpr std::int16_t kLeastDivider = 50;
    static constexpr std::uint16_t kHelpTypeSize = 30;
    static constexpr std::int16_t kHelpReferenceWidth = 1024;
    static const char* const kHelpText;

    QLRMainWindowGroupeTableWithSubViewDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                               CPContainerView* container, QLRUserPreferences& group,
                                               CPCommandHandler* moduleHandler, QLRModule& module);
    ~QLRMainWindowGroupeTableWithSubViewDisplay() override;

    // The split view over the display's area: the upper pane (the toolbar and the table) above,
    // the lower pane below.
    CPContainerView* MakeUpperPane();
    CPContainerView* GetUpperPane() const { return mUpperPane; }
    // The upper pane made with its toolbar (pane 21, 34 high) along its top and the table view
    // from `tableTop` down, its settings under that number; the divider put at `numerator` /
    // `denominator` of the height. The toolbar, kept as the display's.
    CPViewToolbarView* MakeTablePanes(CPTable& table, CPTableTopLeft* corner, CPTableHeader* columns,
                                      CPTableHeader* rows, std::int16_t settingsId, std::int16_t tableTop,
                                      std::int32_t numerator, std::int32_t denominator);

    // The lower pane for the selection: a row's chart (3), a column's (2), a cell's operations
    // (1) while the pane is shown and something is selected; else the help (0), animated once
    // the main window showed the display.
    virtual void SetSubViewMode();
    void SubViewDidCollapse() override;
    void SubViewWillExpand() override;
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // What the table view makes while the lower pane is made; menus 9000 and 133 while it shows.
    void ShowDetail(QLRMainWindowTableView& view, QLRDetailFilter* filter) override;
    void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                   ConstStringPtr title) override;
    // The menu of what the lower pane shows (9000 for operations, 133 for a chart), put in the bar
    // again after the display's own while the pane is open; and taken out with them.
    void InstallLowerMenu();
    void RemoveLowerMenu();

    // The split kept under the module id applied first.
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    // The split written under the module id first.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

    static constexpr std::uint32_t kToolbarPane = 21;
    static constexpr std::int16_t kToolbarHeight = 34;

protected:
    // What the table view makes in the container for a command (905 a cell's detail, 906 a
    // column's chart, 907 a row's); none when it made nothing.
    QLRMainWindowDisplay* MakeFromTable(CPContainerView* container, std::int32_t command);
    // The message of the lower pane (Mac Roman, its lines split by returns).
    QLRMainWindowDisplay* MakeMessage(CPContainerView* container, ConstStringPtr text);
    // While the lower pane is made: its container (none otherwise), and what was built in it.
    CPContainerView* GetMakingContainer() const { return mMaking; }
    void SetMade(QLRMainWindowDisplay* made) { mMade = made; }

    // The split kept under the module id.
    void ApplySplit();

private:
    CPContainerView* mUpperPane = nullptr;
    // While the lower pane is made: its container and what the table view built in it.
    CPContainerView* mMaking = nullptr;
    QLRMainWindowDisplay* mMade = nullptr;
};

// M with the display: the module's hooks answered by the display.
template <typename M, typename Display = QLRMainWindowGroupeTableDisplay>
class QLRMainWindowGroupeTableDisplay_T : public M, public QLRMainWindowGroupeDisplay_T<M, Display> {
public:
    template <typename... ModuleArgs>
    QLRMainWindowGroupeTableDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRUserPreferences& group, ModuleArgs&&... args)
        : M(std::forward<ModuleArgs>(args)...),
          QLRMainWindowGroupeDisplay_T<M, Display>(this, owner, itemId, displayId, container, group, Handler(),
                                                   static_cast<QLRModule&>(*this)) {}
    ~QLRMainWindowGroupeTableDisplay_T() override { M::SetTableView(nullptr); }

    // The display's table view, the one the module was given.
    using Display::GetTableView;

    void RefreshDevise() override {
        this->RefreshDevisesPopUp();
        M::RefreshDevise();
    }
    // The label and the period control's segment follow the module's period.
    void PeriodChanged() override {
        M::PeriodChanged();
        this->ShowPeriod(M::GetPeriod());
        if (QLRPeriodSegmentedControl* control = this->GetPeriodControl())
            control->SetMonths(M::GetPeriod().CountMonths());
    }
    CPPopUpButton* GetDevisePopup() override { return this->GetDevisesPopUp(); }

protected:
    void ModulePeriodChanged() override { PeriodChanged(); }
    void AttachTableView(QLRMainWindowTableView* view) override { M::SetTableView(view); }

private:
    CPCommandHandler* Handler() { return static_cast<M*>(this); }
};

// A group module that leaves its table view's selection and its currency control to its host
// (the portfolio, the dashboard): the view's selection changes reach TableViewChanged, and the
// currency control the module reads is the display's pop-up.
template <typename M>
class QLRMainWindowTableModule_T : public M {
public:
    using M::M;

    virtual void TableViewChanged() {}
    virtual CPPopUpButton* GetDevisePopup() { return nullptr; }
    CPControl* GetDeviseControl() override { return GetDevisePopup(); }
    void SetTableView(CPTableView* view) {
        if (mFollowed != nullptr)
            mFollowed->RemoveListener(this);
        mFollowed = view;
        if (mFollowed != nullptr)
            mFollowed->AddListener(this);
        M::SetTableView(view);
    }
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (&broadcaster == static_cast<CPBroadcaster*>(mFollowed) && kind == cp_table_view_message::kKind &&
            number == cp_table_view_message::kSelectionChanged) {
            TableViewChanged();
            return;
        }
        M::ListenToMessage(broadcaster, kind, number, parameter);
    }

private:
    CPTableView* mFollowed = nullptr;
};

// A module without a period or a currency control of its own, as the table display wants it.
template <typename M>
class QLRPlainTableModule_T : public M {
public:
    using M::M;
    virtual void PeriodChanged() {}
    const CPMonthPeriod& GetPeriod() const { return mNoPeriod; }
    virtual CPControl* GetDeviseControl() { return nullptr; }

private:
    CPMonthPeriod mNoPeriod;
};

template <typename M>
class QLRMainWindowGroupeTableWithSubViewDisplay_T
    : public QLRMainWindowGroupeTableDisplay_T<M, QLRMainWindowGroupeTableWithSubViewDisplay> {
public:
    using QLRMainWindowGroupeTableDisplay_T<M, QLRMainWindowGroupeTableWithSubViewDisplay>::
        QLRMainWindowGroupeTableDisplay_T;

    // The module's selection hook.
    void TableViewChanged() override { this->SetSubViewMode(); }
};
