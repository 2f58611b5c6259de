#pragma once
// The balances strip of the downloaded-operations pane: the account's reconciled balance against
// the bank's balance, or in a card mode the card outstanding against what was pointed, each panel
// three cells with a title and an amount. It slides with the card modes, and a double-click on
// the first panel opens the reconciled operations or asks the bank's balance.

#include "app/account/views/QLRSlidingPanels.h"
#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

class QLRInternetSoldesView : public QLRSlidingPanels, public CPListener {
public:
    static constexpr std::int16_t kHeight = 50;
    static constexpr std::int16_t kSlideSpeed = 30;

    // What one cell shows.
    struct Cell {
        double amount = 0.0;
        bool available = true;
        std::int16_t firstTitle = 0;  // entry of list 375 of the panel's first cell
        std::int16_t colorKind = 5;   // the group's colour number
    };

    QLRInternetSoldesView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                          std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height, std::uint32_t resizeFlags);
    ~QLRInternetSoldesView() override;

    std::int16_t GetPanelCount() override { return 2; }
    // 2 while a card mode is on.
    std::int16_t GetCurrentPanel() override;
    // 2 enters the card consultation, anything else leaves the card mode.
    void SetCurrentPanel(std::int16_t panel) override;
    void DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) override;
    Cell GetPanelCell(std::int16_t panel, std::int16_t cell);
    // The title and amount texts of a cell.
    void GetCellTexts(std::int16_t panel, std::int16_t cell, StringPtr title, StringPtr amount);
    // The cell of a panel (from 1) in the panel's rectangle: three side by side, 10 points apart.
    static Rect GetCellRect(const Rect& panel, std::int16_t cell);
    // The arrow over the first cell of the first panel.
    void AdjustPanelCursor(std::int16_t panel, PanePoint point) override;
    // Double-clicks on the first panel only.
    bool ClickPanel(CPGraphicEnv* env, std::int16_t panel, PanePoint point, std::int16_t button,
                    std::int16_t clickCount, std::uint16_t modifiers) override;
    // The account's reconciled operations in a detail.
    void OpenPanelDetail(std::int16_t panel, std::int16_t row) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // Printing: the band's height, and the current panel drawn in black into the rectangle.
    std::int16_t GetPrintHeight() const { return kHeight; }
    void DrawForPrint(CPGraphicEnv* env, const Rect& rect);

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    // While the module's own card-mode message slides the strip: the panel it goes to.
    std::int16_t mFollowedPanel = 0;
    bool mPrinting = false;
};
