#pragma once
// The panes around the invoice list: its column descriptions (kept in the group as "Liste des
// factures (colonnes)") with the list's sort, font and size; the title strip; the corner pane
// with the display menu (columns, "Police", "Taille", saved layouts); the totals strip under
// the list; and the strip above it.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListHeaderView.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPDrawnViews.h"

#include <cstdint>
#include <string>

class CPMenu;
class QLRUserFactures;
class QLRUserFacturesView;

namespace qlr_factures_column {
constexpr std::int16_t kDate = 1;
constexpr std::int16_t kNumero = 2;
constexpr std::int16_t kLibelle = 3;
constexpr std::int16_t kClient = 4;
constexpr std::int16_t kReference = 5;
constexpr std::int16_t kEtat = 6;
constexpr std::int16_t kEcheance = 15;
constexpr std::int16_t kSolde = 16;
constexpr std::int16_t kSoldee = 17;
constexpr std::int16_t kAffaire = 23;
constexpr std::int16_t kNote = 24;
constexpr std::int16_t kPieceJointe = 25;
constexpr std::int16_t kDevise = 26;
constexpr std::int16_t kTotalHT = 27;
constexpr std::int16_t kTotalTVA = 28;
constexpr std::int16_t kTotalTTC = 29;
constexpr std::int16_t kAffectation = 30;
constexpr std::int16_t kDocument = 31;
// Columns 1 to 29 are sort keys, each its own.
constexpr bool IsSortKey(std::int16_t id) { return id >= 1 && id <= 29; }
}  // namespace qlr_factures_column

class QLRUserFacturesHeader : public CPListHeader, public CPListener {
public:
    static constexpr std::int16_t kRecordID = 10005;

    // The stored descriptions of the group; the module's sort and display messages heard.
    explicit QLRUserFacturesHeader(QLRUserFactures& module);
    // The descriptions back into the group.
    ~QLRUserFacturesHeader() override;

    void Store();
    // The stored descriptions, then the definitions again.
    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    CPListView* GetListView() override;
    // Defines the columns, sets the title pictures, hides 26, 23 and 30, gives the module the
    // stored font ("Lucida Grande") and size (11).
    void Refresh() override;
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    // False for a primary column that is no key; another secondary becomes the due date (15).
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) override;
    // The title menu of a key column (definition 45), built for the column of that id.
    void BuildColumnMenu(std::int16_t columnId, CPMenu& menu);
    // True for items 1 to 4 (a sort change); 6 hides the column.
    bool ChooseColumnMenuItem(std::int16_t columnId, std::int16_t item);
    // 'FACS' 1 and 2: the platform columns are made again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // What decides column 5's default: the main screen's width (a test may set it).
    static void SetScreenWidthForTesting(std::int16_t width);

private:
    QLRUserFactures& mModule;
    bool mRefreshed = false;
};

// The titles over the list, in the list's font (at most 12 points on screen).
class QLRUserFacturesHeaderView : public CPListHeaderView {
public:
    QLRUserFacturesHeaderView(QLRUserFactures& module, CPPaneContainer* parent, std::uint32_t id,
                              const PaneRect& frame);
    ~QLRUserFacturesHeaderView() override;

    CPListView* GetListView() override;
    void PrepareTitleDrawing(CPGraphicEnv* env) override;
    // The note and enclosure columns draw their picture over the title's background.
    void DrawColumnHeader(CPGraphicEnv* env, std::int16_t index, std::int16_t columnId, ConstStringPtr title,
                          std::uint16_t style, bool pressed, bool secondState, const Rect& rect) override;

private:
    QLRUserFactures& mModule;
};

// The corner pane and its display menu.
class QLRUserFacturesDisplayView : public CPListWithHeaderDisplayView {
public:
    QLRUserFacturesDisplayView(QLRUserFactures& module, CPListWithHeaderView* list, std::uint32_t id);
    ~QLRUserFacturesDisplayView() override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // One item per titled column but 26, ticked when shown; "Police", "Taille"; the layouts.
    void BuildMenu(CPMenu& menu) override;
    void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) override;

private:
    std::vector<std::int16_t> MenuColumns();

    QLRUserFactures& mModule;
};

// The totals of the list and of the selection under the list.
class QLRUserFacturesBottomView : public CPPlacardView, public CPListener {
public:
    static constexpr std::int16_t kHeight = 20;

    QLRUserFacturesBottomView(QLRUserFactures& module, bool placard, CPPaneContainer* parent, std::uint32_t id,
                              std::int32_t left, std::int32_t top, std::int32_t width);
    ~QLRUserFacturesBottomView() override;

    // The two texts the strip draws: the shown documents' and the selection's; empty without a
    // shown document.
    void GetTexts(std::string& shown, std::string& selected);
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // 'FACS' 4 and 5 from anyone, 'UMOD' 2 to 5 from its module: drawn again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    int CountInvalidations() const { return mInvalidations; }

private:
    QLRUserFactures& mModule;
    bool mPlacard;
    int mInvalidations = 0;
};

// The window's header strip over the list.
class QLRUserFacturesTopView : public CPWindowHeaderView {
public:
    using CPWindowHeaderView::CPWindowHeaderView;
};

// The list with its corner pane and totals strip in the container, which owns them.
struct QLRUserFacturesPanes {
    QLRUserFacturesView* list;
    QLRUserFacturesDisplayView* display;
    QLRUserFacturesBottomView* bottom;
};
QLRUserFacturesPanes BuildUserFacturesViews(QLRUserFactures& module, CPPaneContainer* container,
                                            const PaneRect& bounds);
