#pragma once
// The strips around an account's operation list: the balances panel above it, the totals panel
// below it and the bar at the bottom of its window. Each registers itself with the list when
// made and leaves it when it goes; the list tells them when what they show changed. Their
// choices go to the list's preferences, as the list's menus 46, 47 and 48 offer them.

#include "app/account/views/QLRSlidingPanels.h"
#include "framework/views/CPView.h"

#include <cstdint>

class QLRCompte;
class QLRCompteList;
struct ExtMontantSet;
struct MontantSet;

// What the two panels share: the account and its list, the amounts in the list's currency, and
// a click that offers the panel's menu with the current item checked.
class QLRCompteListPanelView : public QLRSlidingPanels {
public:
    QLRCompteListPanelView(QLRCompte& compte, QLRCompteList& list, std::int16_t menuID, CPPaneContainer* window,
                           CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                           std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    // The list's preferences or amounts changed.
    void ListChanged() { RefreshPanels(); }
    // The list goes first: nothing is asked of it any more.
    void ListGone() { mList = nullptr; }

    bool ClickPanel(CPGraphicEnv* env, std::int16_t panel, PanePoint point, std::int16_t button,
                    std::int16_t clickCount, std::uint16_t modifiers) override;
    // The menu's item of a panel.
    virtual std::int16_t GetPanelItem(std::int16_t panel) = 0;
    // The item chosen in the panel's menu.
    virtual void ChooseMenuItem(std::int16_t item) = 0;

protected:
    QLRCompte& mCompte;
    QLRCompteList* mList;

private:
    std::int16_t mMenuID;
};

// The account's balances in five panels of three cells (planned, committed, reconciled): its
// initial balances, the sums of its operations, its latent gains, their totals and the balances.
// A click offers menu 46, whose last item hides the panel.
class QLRCompteListSoldesView : public QLRCompteListPanelView {
public:
    static constexpr std::int16_t kHeight = 50;
    static constexpr std::int16_t kMenu = 46;

    QLRCompteListSoldesView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window, CPPaneContainer* parent,
                            std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, std::uint32_t resizeFlags);
    ~QLRCompteListSoldesView() override;

    // The three amounts of a panel, in the list's currency.
    bool GetPanelAmounts(std::int16_t panel, MontantSet& amounts);

    std::int16_t GetPanelCount() override { return 5; }
    std::int16_t GetCurrentPanel() override;
    // The panel's menu item goes to the list's preferences.
    void SetCurrentPanel(std::int16_t panel) override;
    void DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) override;
    bool GetPanelToolTip(std::int16_t panel, PanePoint point, CPPString& text) override;
    std::int16_t GetPanelItem(std::int16_t panel) override;
    // A panel slides in, the last item hides the panel.
    void ChooseMenuItem(std::int16_t item) override;
};

// The totals of the operations listed: by status (item 1 of menu 47) or by side (item 2).
class QLRCompteListTotauxView : public QLRCompteListPanelView {
public:
    static constexpr std::int16_t kHeight = 35;
    static constexpr std::int16_t kMenu = 47;
    static constexpr std::int16_t kHideItem = 4;

    QLRCompteListTotauxView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                            CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~QLRCompteListTotauxView() override;

    // A cell's amount (in the list's currency) and label; false past the panel's cells.
    bool GetCellInfo(std::int16_t panel, std::int16_t cell, double& amount, StringPtr label);
    std::int16_t CountCells(std::int16_t panel) const { return panel == 1 ? 4 : 3; }

    std::int16_t GetPanelCount() override { return 2; }
    std::int16_t GetCurrentPanel() override;
    void SetCurrentPanel(std::int16_t panel) override;
    void DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) override;
    bool GetPanelToolTip(std::int16_t panel, PanePoint point, CPPString& text) override;
    std::int16_t GetPanelItem(std::int16_t panel) override { return panel; }
    void ChooseMenuItem(std::int16_t item) override;
};

// The count of lines and a pop-up of menu 48 with the list's running total: the list's modes
// (edition, settling, reconciling), the total added since the last reset, the total of the
// selected rows; a reset and a copy of the total.
class QLRCompteListBottomView : public CPView {
public:
    static constexpr std::int16_t kHeight = 16;
    static constexpr std::int16_t kMenu = 48;
    static constexpr std::int16_t kResetItem = 7;
    static constexpr std::int16_t kCopyItem = 8;

    QLRCompteListBottomView(QLRCompte& compte, QLRCompteList& list, CPPaneContainer* window,
                            CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~QLRCompteListBottomView() override;

    void ListChanged() { Invalidate(); }
    void ListGone() { mList = nullptr; }

    // "^1 lignes, ^2 sélectionnée(s)".
    void GetCountText(StringPtr text);
    // The total the chosen item shows, in the list's currency.
    double GetShownTotal();
    void GetTotalText(StringPtr text);
    // Where the pop-up lies, from the right edge.
    Rect GetPopUpRect();
    void ChooseMenuItem(std::int16_t item);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;

private:
    QLRCompte& mCompte;
    QLRCompteList* mList;
};
