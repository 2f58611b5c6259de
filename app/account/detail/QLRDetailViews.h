#pragma once
// The views of a detail: the totals strip at the top (three panels that follow the totals mode),
// the list of lines under the detail's column header, the corner button beside the header, and
// the one-line strip at the bottom. Each keeps its detail, listens to it and reads its lines,
// totals and options.

#include "app/account/views/QLRSlidingPanels.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPMenu.h"
#include "framework/views/CPView.h"
#include "model/records/AmountRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLRDetail;
struct DetailItem;

// The detail's column ids (those of the operation list, with the balance and the account).
namespace detail_column {
constexpr std::int16_t kNone = 1;
constexpr std::int16_t kDate = 2;
constexpr std::int16_t kDatePointe = 3;
constexpr std::int16_t kNote = 4;
constexpr std::int16_t kPieceJointe = 5;
constexpr std::int16_t kNoCheque = 6;
constexpr std::int16_t kLibelle = 7;
constexpr std::int16_t kCategorie = 8;
constexpr std::int16_t kMode = 9;
constexpr std::int16_t kMois = 10;
constexpr std::int16_t kTauxTva = 11;
constexpr std::int16_t kMontantTva = 12;
constexpr std::int16_t kMontantHt = 13;
constexpr std::int16_t kReleve = 14;
constexpr std::int16_t kVirement = 15;
constexpr std::int16_t kCreation = 16;
constexpr std::int16_t kModification = 17;
constexpr std::int16_t kQuantite = 18;
constexpr std::int16_t kMontantDevise = 19;
constexpr std::int16_t kMontant = 20;
constexpr std::int16_t kDepense = 21;
constexpr std::int16_t kRecette = 22;
constexpr std::int16_t kStatus = 23;
constexpr std::int16_t kTiers = 24;
constexpr std::int16_t kAffaire = 25;
constexpr std::int16_t kTitre = 26;
constexpr std::int16_t kSolde = 27;
constexpr std::int16_t kCompte = 28;
constexpr std::int16_t kPourcentageTva = 29;
constexpr std::int16_t kAffectation = 30;
constexpr std::int16_t kNoPiece = 31;
constexpr std::int16_t kMontantTtc = 32;
}  // namespace detail_column

class QLRDetailListHeader : public CPListHeader, public CPListener {
public:
    static constexpr std::int16_t kMenu = 45;
    static constexpr std::int16_t kHideColumn = 6;

    explicit QLRDetailListHeader(QLRDetail& detail);
    ~QLRDetailListHeader() override;

    // The operation list's sort key of a column, -1 for none; the column of a key, 0 for none.
    static int GetSortKey(std::int16_t columnId);
    static std::int16_t GetColumnOfSortKey(int key);

    CPListView* GetListView() override;
    // Declares the columns over the stored ones and applies the detail's and its filter's rules.
    void Refresh() override;
    void SetColumnWidth(std::int16_t index, std::uint16_t width) override;
    bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) override;
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    void ToggleSort(std::int16_t columnId) override;
    bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // Menu 45 as it shows over the column, and its choice (a currency item after the separator).
    void BuildColumnMenu(std::int16_t columnId, CPMenu& menu);
    void ChooseColumnMenuItem(std::int16_t columnId, std::int16_t item);
    // Shows or hides a column with its companions: "Montant" against "Dépense" and "Recette".
    void ShowColumn(std::int16_t columnId, bool shown);
    bool IsShown(std::int16_t columnId);

private:
    QLRDetail& mDetail;
    bool mRefreshing = false;
};

class QLRDetailListView : public CPListWithHeaderView {
public:
    QLRDetailListView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                      std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                      std::uint32_t resizeFlags);
    ~QLRDetailListView() override;

    CPListHeader* GetHeader() override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    void HandleContextClick(std::int32_t line, Point point) override;
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    void CommandStatusChanged() override;

    // A double-click on a cell: the note, the attachment, else the line's editing.
    void DoubleClickCell(std::int16_t columnId, std::uint16_t modifiers);
    // The running balance of a line (from 1) in the order of the sort.
    double GetRunningBalance(std::int32_t line);
    // The context menu's commands, in order (0 for a separator).
    static std::vector<std::int32_t> ContextCommands();
    // Over the note column of an operation or split-line amount line (from 1) that has a note, the
    // note's text; false elsewhere.
    bool GetCellHelp(std::int32_t line, std::int16_t columnId, CPPString& text);
    // The cell's help, else the list's.
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The rows' text (rows from 0), as a copy writes it; dragged rows carry it as 'TEXT'.
    std::string GetRowsText(const CPLineArray& rows);
    void AddLineFlavours(CPDragRef drag, CPDragItemRef item, std::int32_t line) override;
    void AddLinesFlavours(CPDragRef drag, CPDragItemRef item, const CPLineArray& lines) override;

    void SaveSelection(std::vector<DetailItem>& lines);
    void RestoreSelection(const std::vector<DetailItem>& lines);

private:
    struct Row;
    void PrepareRow(std::int32_t line);
    void BalancesChanged() { mBalances.clear(); }

    QLRDetail* mDetail;
    std::unique_ptr<Row> mRow;
    // Prefix sums of the stored amounts in the array's order; empty until asked after a change.
    std::vector<double> mBalances;
};

class QLRDetailTotauxView : public QLRSlidingPanels, public CPListener {
public:
    static constexpr std::int16_t kMenu = 47;

    QLRDetailTotauxView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        std::uint32_t resizeFlags);
    ~QLRDetailTotauxView() override;

    std::int16_t GetPanelCount() override { return 3; }
    std::int16_t GetCurrentPanel() override;
    void SetCurrentPanel(std::int16_t panel) override;
    void DrawPanel(CPGraphicEnv* env, std::int16_t panel, const Rect& rect) override;
    bool ClickPanel(CPGraphicEnv* env, std::int16_t panel, PanePoint point, std::int16_t button,
                    std::int16_t clickCount, std::uint16_t modifiers) override;
    bool GetPanelToolTip(std::int16_t panel, PanePoint point, CPPString& text) override;
    void OpenPanelDetail(std::int16_t panel, std::int16_t row) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // A cell of a panel: its amount, label (list 375) and colour index; false past the panel's cells.
    bool GetCellInfo(std::int16_t panel, std::int16_t cell, double& amount, std::int16_t& label,
                     std::int16_t& color);
    static std::int16_t CountCells(std::int16_t panel) { return panel == 1 ? 4 : 3; }
    // The text a cell shows, as drawn.
    void GetCellTexts(std::int16_t panel, std::int16_t cell, CPPString& label, CPPString& amount);
    // Menu 47's choice: a panel, or 4 to hide the totals.
    void ChooseMenuItem(std::int16_t item);

private:
    QLRDetail& mDetail;
};

class QLRDetailDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRDetailDisplayView(QLRDetail& detail, QLRDetailListView* listView, std::uint32_t id);
    ~QLRDetailDisplayView() override;

    void BuildMenu(CPMenu& menu) override;
    void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;

private:
    QLRDetail& mDetail;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
    std::vector<std::int16_t> mColumns;
};

class QLRDetailBottomView : public CPView {
public:
    QLRDetailBottomView(QLRDetail& detail, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        std::uint32_t resizeFlags);
    ~QLRDetailBottomView() override;

    // "3 lignes, 1 sélectionnée(s) pour un total de ..." with the selected lines' amounts.
    CPPString GetText();
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;

private:
    QLRDetail& mDetail;
};
