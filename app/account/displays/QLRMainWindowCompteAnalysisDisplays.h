#pragma once
// The account's analysis panes: the balances (2101 to 2104), the allocations (2105), the cross
// table (2106) and the filters (2201 and one a sheet). Each is its analysis module shown in the
// main window: a toolbar and the table above, below it a lower part that follows the table
// selection (a help text, the selected cell's operations, the selected line's chart). The divider
// and whether the lower part shows are kept in the account by module id.

#include "app/account/analyses/QLRCompteAffectations.h"
#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/QLRCompteBilanCroise.h"
#include "app/account/analyses/QLRCompteFiltres.h"
#include "app/account/analyses/QLRCompteSubBilan.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPSegmentedControl.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class CPMainWindowPeriodStaticText;
class CPResourceSet;
class QLRPeriodSegmentedControl;

// The buttons of a filter sheet's toolbar: add, remove, edit, move up and down a filter.
inline constexpr QLRToolbarButtonSpec kFilterToolbarButtons[] = {
    {"vtb_add.tiff", "Ajouter un filtre à la feuille courante", 3601},
    {"vtb_remove.tiff", "Supprimer le filtre sélectionné", 3612},
    {"vtb_edit.tiff", "Modifier le filtre sélectionné", 3602},
    {"vtb_arrow_up.tiff", "Déplacer le filtre sélectionné vers le haut", 3613},
    {"vtb_arrow_down.tiff", "Déplacer le filtre sélectionné vers le bas", 3614},
};

// What a member of the family differs in.
struct QLRAnalysisPaneSpec {
    std::int16_t moduleId;
    std::int32_t suiviDefinition;
    std::int32_t editDefinition;
    std::uint32_t tablePaneId;
    // The panes the module's list editing shows (4110 or 4610, then 4612); 0 for none.
    std::int16_t firstListPane;
    std::int16_t secondListPane;
    // Filters: a lines control in place of the sheet pull-down and filter buttons.
    bool filters;
    // The id of the inserted menu; 0: the filters' definition, else the balances' 2500.
    std::int32_t menuId = 0;
};

// The family's display side, whatever the module: views, menus, lower part, preferences and
// state. The module's hooks come from QLRMainWindowCompteAnalysisDisplay_T.
class QLRMainWindowCompteAnalysisDisplay : public QLRMainWindowCompteDisplay, public QLRMainWindowCellViewer {
public:
    static constexpr std::int32_t kDetailMenu = 9000;
    static constexpr std::int32_t kGraphMenu = 133;
    static constexpr std::int16_t kLeastDivider = 50;

    QLRMainWindowCompteAnalysisDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRCompte& compte, const QLRAnalysisPaneSpec& spec);
    ~QLRMainWindowCompteAnalysisDisplay() override;

    // "Compte" and "Groupe", the edit menu refilled, then "Suivi" (or "Filtres").
    void Activate() override;
    // The edit menu back to 130; "Suivi", the lower part's menu, "Compte" and "Groupe" out.
    void Deactivate() override;
    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    void SubViewDidCollapse() override;
    void SubViewWillExpand() override;
    // Once shown, the selection's detail or chart comes back at once.
    void SubViewDidExpand() override;
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;

    void ShowDetail(QLRMainWindowTableView& view, QLRDetailFilter* filter) override;
    void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                   ConstStringPtr title) override;

    // The lower part from the table selection.
    void FollowSelection();
    // The module's list editing: the account's item selected and the list pane shown.
    void ShowListPane(std::int16_t displayId);

    QLRMainWindowTableView* GetMainTableView() const { return mTableView; }
    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPPopUpButton* GetDevisesButton() const { return mDevisesPopUp; }
    CPSegmentedControl* GetLinesControl() const { return mLinesControl; }
    QLRPeriodSegmentedControl* GetPeriodControl() const { return mPeriodControl; }
    CPMainWindowPeriodStaticText* GetPeriodLabel() const { return mPeriodLabel; }
    std::int32_t GetSuiviMenuRef() const { return mSuiviMenuRef; }
    std::int32_t GetLowerMenuRef() const { return GetSubDisplayMenu(); }
    const QLRAnalysisPaneSpec& GetSpec() const { return mSpec; }
    // The message a module gave while the lower part was made, shown in place of the help.
    void KeepMessage(ConstStringPtr message) { mMessage = CPPString::FromPString(message); }

protected:
    // Steps before the module opens: split view, toolbar view, table view (opened), divider.
    void BuildViews(QLRModule& module, CPTable& table, CPTableTopLeft* corner, CPTableHeader* columns,
                    CPTableHeader* rows);
    // The toolbar items, the module's commands to the module.
    virtual void FillToolbar(QLRModule& module, CPBroadcaster* broadcaster);
    void SetDevisesButton(CPPopUpButton* button) { mDevisesPopUp = button; }
    void SetPeriodControls(QLRPeriodSegmentedControl* control, CPMainWindowPeriodStaticText* label) {
        mPeriodControl = control;
        mPeriodLabel = label;
    }
    // While the lower part is made: the container the table's answer goes into, and that answer.
    CPContainerView* GetMakingContainer() const { return mMaking; }
    void SetMade(QLRMainWindowDisplay* made) { mMade = made; }
    // What the table view makes in place while asked (a detail, a chart), in that container.
    QLRMainWindowDisplay* MakeFromTable(CPContainerView* container, std::int32_t command);
    QLRMainWindowDisplay* MakeFromTableCell(CPContainerView* container, std::int16_t top, std::int16_t left);
    QLRMainWindowDisplay* MakeHelpMessage(CPContainerView* container, ConstStringPtr text) {
        return MakeMessage(container, text);
    }
    void ModuleOpened();
    // The period label and control follow the module's period.
    void ShowPeriod(const CPMonthPeriod& period);
    CPWindow* GetOwnerWindow() const;
    virtual void ModulePeriodChanged() = 0;
    // The module's list of filter sheets (filters pane only).
    CPPopUpButton* GetSheetsButton() const { return mSheetsPullDown; }

    QLRModule* mModule = nullptr;

private:
    void ApplyDisplayPrefs();
    QLRMainWindowDisplay* MakeMessage(CPContainerView* container, ConstStringPtr text);

    QLRAnalysisPaneSpec mSpec;
    CPViewToolbarView* mToolbar = nullptr;
    QLRMainWindowTableView* mTableView = nullptr;
    CPSegmentedControl* mLinesControl = nullptr;
    QLRPeriodSegmentedControl* mPeriodControl = nullptr;
    CPMainWindowPeriodStaticText* mPeriodLabel = nullptr;
    CPPopUpButton* mDevisesPopUp = nullptr;
    CPPopUpButton* mSheetsPullDown = nullptr;
    std::int32_t mSuiviMenuRef = 0;
    // While the lower part is made: its container and what the cell viewer built in it.
    CPContainerView* mMaking = nullptr;
    QLRMainWindowDisplay* mMade = nullptr;
    CPPString mMessage;
};

// One member of the family: the module first, then the display. The module's hooks that every
// analysis module has are answered here; commands go to the display first, then to the module.
template <typename Content>
class QLRMainWindowCompteAnalysisDisplay_T : public Content, public QLRMainWindowCompteAnalysisDisplay {
public:
    template <typename... ContentArgs>
    QLRMainWindowCompteAnalysisDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                         CPContainerView* container, QLRCompte& compte,
                                         const QLRAnalysisPaneSpec& spec, ContentArgs&&... args)
        : Content(compte, std::forward<ContentArgs>(args)...),
          QLRMainWindowCompteAnalysisDisplay(owner, itemId, displayId, container, compte, spec) {
        mModule = this;
        BuildViews(*this, Content::GetTable(), &Content::GetCorner(), &Content::GetColumns(), &Content::GetRows());
    }
    ~QLRMainWindowCompteAnalysisDisplay_T() override {
        // The module stops listening to the view before the view goes.
        Content::SetTableView(nullptr);
    }

    // The toolbar filled before the module opens, so its hooks find their controls.
    void OpenPane() {
        FillToolbar(*this, static_cast<CPBroadcaster*>(static_cast<QLRModule*>(this)));
        Content::Open(GetOwnerWindow());
        Content::SetTableView(GetMainTableView());
        ModuleOpened();
        FollowSelection();
    }

    // ---- Module hooks ----
    void DisplayModeChanged() override {
        if (CPSegmentedControl* lines = GetLinesControl())
            lines->SelectSegment(static_cast<std::int16_t>(Content::GetDisplayMode()));
    }
    void PeriodChanged() override {
        Content::PeriodChanged();
        ShowPeriod(Content::GetPeriod());
    }
    void TableViewChanged() override { FollowSelection(); }

    // ---- Commands ----
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        return QLRMainWindowCompteAnalysisDisplay::ValidateCommand(command, enabled, marked) ||
               Content::ValidateCommand(command, enabled, marked);
    }
    bool ProcessCommand(std::int32_t command) override {
        return QLRMainWindowCompteAnalysisDisplay::ProcessCommand(command) || Content::ProcessCommand(command);
    }

protected:
    void ModulePeriodChanged() override { PeriodChanged(); }
};

// The balances: all categories (kind 0) or one type's.
template <typename Content>
class QLRMainWindowCompteBilanDisplay_T : public QLRMainWindowCompteAnalysisDisplay_T<Content> {
public:
    using QLRMainWindowCompteAnalysisDisplay_T<Content>::QLRMainWindowCompteAnalysisDisplay_T;
    void EditCategoriesPrefs() override { this->ShowListPane(this->GetSpec().firstListPane); }
    CPPopUpButton* GetDevisePopup() override { return this->GetDevisesButton(); }
};
using QLRMainWindowCompteBilanDisplay = QLRMainWindowCompteBilanDisplay_T<QLRCompteBilan>;
// Income, expenses and savings.
using QLRMainWindowCompteSubBilanDisplay = QLRMainWindowCompteBilanDisplay_T<QLRCompteSubBilan>;

class QLRMainWindowCompteBilanAffectationsDisplay
    : public QLRMainWindowCompteAnalysisDisplay_T<QLRCompteAffectations> {
public:
    using QLRMainWindowCompteAnalysisDisplay_T<QLRCompteAffectations>::QLRMainWindowCompteAnalysisDisplay_T;
    void EditAffectationsPrefs() override { ShowListPane(GetSpec().firstListPane); }
};

class QLRMainWindowCompteBilanCroiseDisplay : public QLRMainWindowCompteAnalysisDisplay_T<QLRCompteBilanCroise> {
public:
    using QLRMainWindowCompteAnalysisDisplay_T<QLRCompteBilanCroise>::QLRMainWindowCompteAnalysisDisplay_T;
    void EditCategoriesPrefs() override { ShowListPane(GetSpec().firstListPane); }
    void EditAffectationsPrefs() override { ShowListPane(GetSpec().secondListPane); }
    CPPopUpButton* GetDevisePopup() override { return GetDevisesButton(); }
};

// One filter sheet's table. The module's messages (a cell without detail) show in the lower part
// instead of an alert; every change of sheet selects its sidebar entry.
class QLRMainWindowCompteFiltresDisplay : public QLRMainWindowCompteAnalysisDisplay_T<QLRCompteFiltres> {
public:
    static constexpr std::int16_t kDisplayID = 2201;
    // A sheet a display id up to the account's detail (2300); the ids beyond are other displays',
    // the group's among them.
    static constexpr std::int16_t kLastDisplayID = 2299;

    // Sheet 0 keeps the module's stored sheet.
    QLRMainWindowCompteFiltresDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRCompte& compte, std::int16_t sheet);

    void OpenOnSheet();
    void ShowInfo(ConstStringPtr message) override { KeepMessage(message); }
    void DisplayModeChanged() override {}
    // The lower part to the help, the module's change, the lower part again, the sidebar renamed.
    void SelectSheet(std::int16_t id) override;
    CPPopUpButton* GetSheetPopup() override { return GetSheetsButton(); }
    CPPopUpButton* GetDevisePopup() override { return GetDevisesButton(); }
    // The filter buttons and items revalidated first.
    void TableViewChanged() override;

private:
    std::int16_t mStartSheet;
};

// The sheet id a filters display id opens: 0 for the first, else the sheet at that position of
// the sheet set's index order (0 when there is none).
std::int16_t FilterSheetForDisplay(QLRCompte& compte, std::int16_t displayId);

// The builders of the analysis and filters panes.
class QLRDisplayRegistry;
void RegisterCompteAnalysisDisplays(QLRDisplayRegistry& registry);
