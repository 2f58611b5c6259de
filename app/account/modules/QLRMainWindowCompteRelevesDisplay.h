#pragma once
// "Relevés bancaires" (display 2005) in the main window: the account's statements table above, and
// below it what the selection asks for: a statement's operations, one figure's, a column's chart,
// or the statement's PDF copy (or the way to attach one).

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/modules/QLRCompteReleves.h"

#include <cstdint>

class QLRDisplayRegistry;

// The module first, then the analysis panes' display side, whose lower part and state it shares.
class QLRMainWindowCompteRelevesDisplay : public QLRCompteReleves, public QLRMainWindowCompteAnalysisDisplay {
public:
    static constexpr std::int16_t kDisplayID = 2005;
    static constexpr std::int32_t kRelevesMenu = 2800;
    static constexpr std::int16_t kModesPane = 2905;
    static constexpr std::int16_t kTotalColumn = 7;
    static constexpr std::int16_t kPdfColumn = 8;

    QLRMainWindowCompteRelevesDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                      CPContainerView* container, QLRCompte& compte);
    // The module stops listening to the table view before the view goes.
    ~QLRMainWindowCompteRelevesDisplay() override;

    // The toolbar, the module opened on the main window and joined to the table, the lower part.
    void OpenPane();

    // ---- Module hooks ----
    CPPopUpButton* GetDevisesPopUp() override { return GetDevisesButton(); }
    CPPopUpButton* GetPdfPopUp() override { return mPdfPullDown; }
    void TableSelectionChanged() override { FollowSelection(); }
    // The account's payment modes pane rather than its preferences window.
    void EditModes() override { ShowListPane(kModesPane); }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // A statement line's chart is its detail window instead.
    void ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                         ConstStringPtr title) override;

protected:
    void FillToolbar(QLRModule& module, CPBroadcaster* broadcaster) override;
    // Statements have no period.
    void ModulePeriodChanged() override {}

private:
    QLRMainWindowDisplay* MakeCellPart(CPContainerView* container);
    QLRMainWindowDisplay* MakePdfPart(CPContainerView* container, std::int16_t line);
    QLRMainWindowDisplay* MakeRelevesHelp(CPContainerView* container);

    CPPopUpButton* mPdfPullDown = nullptr;
};

void RegisterCompteRelevesDisplay(QLRDisplayRegistry& registry);
