#pragma once
// The panes of the downloaded-lines list: the header strip, the corner menu, the list of the
// module's displayed lines (which also takes statement files dropped on it), and the bar that sums
// what is selected in the lines and operations lists. Each takes its place in the module when made
// and clears it when it goes.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "app/exchange/bankimport/views/QLRInternetDataHeader.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPMenu;
class CPTextFontsMenu;
class CPTextSizesMenu;
class QLRUserPreferences;

class QLRInternetDataHeaderView : public CPListHeaderView {
public:
    QLRInternetDataHeaderView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window,
                              CPPaneContainer* parent, std::uint32_t id, const PaneRect& frame,
                              std::uint32_t resizeFlags);
    ~QLRInternetDataHeaderView() override;

    CPListView* GetListView() override;
    // The lines' font, at their size but at most 12 points.
    void PrepareTitleDrawing(CPGraphicEnv* env) override;
    // 'INTE' 3 redraws.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
};

class QLRInternetDataListView : public CPListWithHeaderView {
public:
    QLRInternetDataListView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                            std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, std::uint32_t resizeFlags);
    ~QLRInternetDataListView() override;

    CPListHeader* GetHeader() override;
    // The module's line of that row (from 1) and the font it is drawn in.
    virtual void LoadRow(std::int32_t line);
    // Colours by sign unless dark, the lines' font, italic for a line not to reconcile, bold for one
    // marked added while the card is consulted.
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The framework's broadcast, then the module's selection follows the list's.
    void CommandStatusChanged() override;
    // A double-click matches the selected line, or adds it; every click tells the module.
    bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) override;
    void HandleContextClick(std::int32_t line, Point point) override;
    // The context menu's commands, 0 between groups; 3412 only outside card pointing.
    std::vector<std::int32_t> GetContextCommands();
    // Runs the command chosen in the context menu when the module still enables it.
    void ChooseContextCommand(std::int32_t command);
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;

    // Rows of this list, or a file of type 'TEXT' or '????' while the application is in front.
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override;
    // A dropped file goes to the statement import.
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;

    // The module's selected lines shown as the list's selection.
    void ShowModuleSelection();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

protected:
    // Whether our application is the active one.
    virtual bool IsApplicationInFront();

private:
    void FollowGroup();

    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    QLRUserPreferences* mGroup = nullptr;
    QLRInternetDataItem mLine;
    bool mHasLine = false;
    std::uint16_t mFont = 0;
    std::uint16_t mFontSize = 11;
    bool mShowingModuleSelection = false;
};

// The corner pane: the lines' columns, "Police", "Taille", "Présentation d'origine".
class QLRInternetDataDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRInternetDataDisplayView(QLRCompte& compte, QLRCompteTel& module, QLRInternetDataListView* listView,
                               std::uint32_t id);
    ~QLRInternetDataDisplayView() override;

    void BuildMenu(CPMenu& menu) override;
    // The item chosen in the menu BuildMenu made (a sub-menu's item with its id and index).
    void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
    // The header's place of each column listed, by item.
    std::vector<std::int16_t> mPositions;
};

// "Ecritures sélectionnées : … - Opérations sélectionnées : … - Différence : …".
class QLRInternetBottomView : public CPView, public CPListener {
public:
    static constexpr std::int16_t kHeight = 20;

    QLRInternetBottomView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                          std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height, std::uint32_t resizeFlags, bool framed);
    ~QLRInternetBottomView() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // Operations added, changed or deleted, and the account's totals: redraw.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    bool mFramed;
};
