#pragma once
// "Portefeuille" (display 2400) in the main window, for an account that holds securities: the
// securities table over a period of months above, and below it a figure's operations, a chart,
// or the selected security's quotation page.

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/modules/QLRCompteTitres.h"

#include <cstdint>

class QLRDisplayRegistry;

// What a figure of the portfolio's table (its column in the table's own orientation) shows below
// it when its cell is selected alone: the operations behind it, the help, or the quotation page
// of the line's security.
enum class QLRPortefeuilleCellShows : std::uint8_t { kDetail, kHelp, kQuotation };
QLRPortefeuilleCellShows PortefeuilleCellShows(std::int16_t figure);
// The portfolio's help, two lines.
extern const char* const kPortefeuilleHelp;

// The module first, then the analysis panes' display side, whose lower part and state it shares.
class QLRMainWindowComptePortefeuilleDisplay : public QLRCompteTitres, public QLRMainWindowCompteAnalysisDisplay {
public:
    static constexpr std::int16_t kDisplayID = 2400;
    static constexpr std::int32_t kPortefeuilleMenu = 2200;
    static constexpr std::int16_t kTitresPane = 2401;

    QLRMainWindowComptePortefeuilleDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRCompte& compte);
    // The module stops listening to the table view before the view goes.
    ~QLRMainWindowComptePortefeuilleDisplay() override;

    // The toolbar, the module opened on the main window and joined to the table, the lower part.
    void OpenPane();

    // ---- Module hooks ----
    void PeriodChanged() override;
    CPPopUpButton* GetDevisesPopUp() override { return GetDevisesButton(); }
    void TableSelectionChanged() override { FollowSelection(); }
    // The account's securities list pane rather than its preferences window.
    void EditTitres() override { ShowListPane(kTitresPane); }

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override;
    // A chart here is the selected security's quotation page.
    void ShowGraph(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                   ConstStringPtr title) override;
    // "Générer un graphique" edits the selected security.
    void ShowGraphWindow(QLRMainWindowTableView& view, bool byColumns, std::uint8_t chartType,
                         ConstStringPtr title) override;

protected:
    void FillToolbar(QLRModule& module, CPBroadcaster* broadcaster) override;
    void ModulePeriodChanged() override { PeriodChanged(); }

private:
    // The selected security's quotation page in a web display; none without a selected security.
    QLRMainWindowDisplay* MakeQuotation(CPContainerView* container);
    QLRMainWindowDisplay* MakePortefeuilleHelp(CPContainerView* container);
};

void RegisterComptePortefeuilleDisplay(QLRDisplayRegistry& registry);
