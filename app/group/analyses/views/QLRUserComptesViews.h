#pragma once
// The views of the group's accounts list: the window's header strip, the column header (kept in
// the group as "Liste des comptes (colonnes)"), the list of rows with their balances converted
// into the list's currency, the column menu in the list's corner and the bottom bar with the
// group's preferences menu.

#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPDrawnViews.h"
#include "model/records/AccountRecords.h"

#include "app/group/analyses/QLRUserComptes.h"

#include <cstdint>

class CPMenu;
class QLRCompte;

namespace qlr_comptes_column {
constexpr std::int16_t kCompte = 1;
constexpr std::int16_t kDevise = 2;
constexpr std::int16_t kHistorique = 3;
constexpr std::int16_t kBanque = 4;
constexpr std::int16_t kReel = 5;
constexpr std::int16_t kFinal = 6;
constexpr std::int16_t kSoldes = 7;
constexpr std::int16_t kTresor = 8;
constexpr std::int16_t kBilan = 9;
constexpr std::int16_t kFiltres = 10;
constexpr std::int16_t kTitres = 11;
constexpr std::int16_t kBudget = 12;
constexpr std::int16_t kSauvegarde = 13;
constexpr std::int16_t kPro = 14;
constexpr std::int16_t kEcheancier = 15;
constexpr std::int16_t kEncours = 16;
constexpr std::int16_t kVerrou = 17;
constexpr std::int16_t kChemin = 18;
constexpr std::int16_t kInternet = 19;
// The module number a flag column toggles (7 to 15); 0 for another column.
std::uint8_t ModuleOfColumn(std::int16_t columnId);
// The entry's flag that column shows.
bool FlagOfColumn(const UserCompte& record, std::int16_t columnId);
}  // namespace qlr_comptes_column

class QLRUserComptesTopView : public CPWindowHeaderView {
public:
    QLRUserComptesTopView(QLRUserComptes& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRUserComptesTopView() override;

private:
    QLRUserComptes& mModule;
};

class QLRUserComptesHeader : public CPListHeader, public CPListener {
public:
    static constexpr std::int16_t kRecordID = 10000;

    // The stored columns of the group, then those missing.
    explicit QLRUserComptesHeader(QLRUserComptes& module);
    // The columns back into the group.
    ~QLRUserComptesHeader() override;

    CPListView* GetListView() override;
    // Defines every column (a stored column 7 hidden), then gives the module its font and size.
    void Refresh() override;
    // The list keeps the order of its sections: no sort.
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    // String list 402, by the column's id.
    bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) override;
    void Store();
    // 'CPTS' 1: the platform columns are made again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRUserComptes& mModule;
};

// What a row shows, gathered before it is drawn or read.
struct QLRUserComptesRow {
    QLRUserComptesItem item;
    UserCompte record;
    unsigned char name[256] = {0};
    bool locked = false;
    double finalSolde = 0.0;
    double reel = 0.0;
    double banque = 0.0;
    double encours = 0.0;
    double internet = 0.0;
    OSType devise = 0;
    CPDate historique = 0;
    QLRCompte* compte = nullptr;
};

class QLRUserComptesListView : public CPListWithHeaderView {
public:
    QLRUserComptesListView(QLRUserComptes& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRUserComptesListView() override;

    CPListHeader* GetHeader() override;
    // The row of the line (from 1).
    bool LoadRow(std::int32_t line, QLRUserComptesRow& row);
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    // A double click toggles the selected accounts' flag of a flag column, else opens them.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    void DoubleClick(std::int16_t columnId);
    // The menu of the clicked row, its choice run through the module.
    void HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point) override;
    void BuildContextMenu(std::int32_t line, CPMenu& menu, std::vector<std::int32_t>& commands);
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    // The module hears of every change of the selection.
    void CommandStatusChanged() override;
    // Rows move in the default order only, onto an account of their own section.
    bool CanMoveRow(std::int32_t from, std::int32_t to);
    void MoveLinesTo(const CPLineArray& lines, std::int32_t target) override;
    void WriteDragText(const CPLineArray& lines, CPFormattedStream& stream) override;
    // Account files dropped join the group; a file of another type is refused.
    bool AddDroppedFile(const CPFileSpec& file);
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    // An account's figures into the row's sums, converted and rounded.
    void AddCompteFigures(std::uint16_t compteID, QLRUserComptesRow& row, bool own);

    QLRUserComptes& mModule;
    QLRUserPreferences& mGroup;
};

// The list's corner: the column menu, with the list's font and size.
class QLRUserComptesDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRUserComptesDisplayView(QLRUserComptes& module, QLRUserComptesListView* list, std::uint32_t id);
    ~QLRUserComptesDisplayView() override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // Every titled column but 1 and 7, ticked when shown; then "Police" and "Taille".
    void BuildColumnMenu(CPMenu& menu);
    void ChooseColumnMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem);

private:
    QLRUserComptes& mModule;
};

// The bar under the list with the pop-up "Préférences" onto the group's preference panes.
class QLRUserComptesBottomView : public CPView {
public:
    static constexpr std::int16_t kHeight = 20;
    static constexpr std::int16_t kButtonWidth = 90;

    QLRUserComptesBottomView(QLRUserComptes& module, bool secondPlacard, CPPaneContainer* parent, std::uint32_t id,
                             std::int32_t left, std::int32_t top, std::int32_t width);
    ~QLRUserComptesBottomView() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The panes of string list 604 sorted by name, each with its number.
    static std::vector<std::pair<CPPString, std::int16_t>> PreferencePanes();
    void ChoosePreferencesItem(std::int16_t item);

private:
    QLRUserComptes& mModule;
    bool mSecondPlacard;
};

// The module's views in the container: the list with its corner and the bottom bar.
void BuildUserComptesViews(QLRUserComptes& module, CPPaneContainer* container, const PaneRect& bounds);
