#pragma once
// The list of the account's operations that downloaded lines may stand for: its columns, kept in
// the account as "Opérations internet (colonnes)", the header strip that draws them, the corner
// pane with its presentation menu, and the list itself, whose rows are the module's candidates.
// Each pane takes its place in the module while it lives.

#include "app/account/stdlist/QLRStdList.h"
#include "app/exchange/bankimport/QLRCompteTel.h"

#include <cstdint>
#include <memory>

class CPMenu;
class CPTextFontsMenu;
class CPTextSizesMenu;

// The operations list's columns.
namespace qlr_internet_op_column {
constexpr std::int16_t kMark = 1;
constexpr std::int16_t kDate = 2;
constexpr std::int16_t kDatePointage = 3;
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
constexpr std::int16_t kNombreTitres = 18;
constexpr std::int16_t kMontantDevise = 19;
constexpr std::int16_t kMontant = 20;
constexpr std::int16_t kDepense = 21;
constexpr std::int16_t kRecette = 22;
constexpr std::int16_t kEnd = 23;
constexpr std::int16_t kTiers = 24;
constexpr std::int16_t kAffaire = 25;
constexpr std::int16_t kTitre = 26;
constexpr std::int16_t kPourcentageTva = 29;
constexpr std::int16_t kMontantTtc = 30;
constexpr std::int16_t kNoPiece = 31;
}  // namespace qlr_internet_op_column

class QLRInternetOpHeader : public QLRStdListHeader {
public:
    static constexpr std::int16_t kRecordID = 10002;
    static constexpr std::int16_t kDefaultFontSize = 11;

    // The stored columns of the account, then the definitions.
    QLRInternetOpHeader(QLRCompte& compte, QLRCompteTel& module);
    // The columns back into the account.
    ~QLRInternetOpHeader() override;

    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    // Defines the columns (new ones at their place), shows one amount form, names the currency
    // column, puts the pictures in the note and attachment titles, gives the list its font.
    void Refresh() override;
    // "Dépense" and "Recette" keep one width.
    void SetColumnWidth(std::int16_t index, std::uint16_t width) override;
    // Only when the shown columns' minimums fit.
    void FitColumns(std::int16_t totalWidth) override;
    // The column's help text.
    bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) override;
    void Store();

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
};

// Draws "Dépense" and "Recette" as the sort column while the list is sorted on "Montant", and the
// note and attachment columns with their pictures.
class QLRInternetOpHeaderView : public QLRStdListHeaderView {
public:
    static constexpr std::int16_t kNoteIcon = 10016;
    static constexpr std::int16_t kPieceJointeIcon = 10018;

    QLRInternetOpHeaderView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                            std::uint32_t id, const PaneRect& frame, std::uint32_t resizeFlags);
    ~QLRInternetOpHeaderView() override;

    void DrawColumnHeader(CPGraphicEnv* env, std::int16_t index, std::int16_t columnId, ConstStringPtr title,
                          std::uint16_t style, bool pressed, bool secondState, const Rect& rect) override;

private:
    QLRCompteTel& mModule;
};

class QLRInternetOpListView;

// The corner pane: a click offers the columns, "Police", "Taille" and the stored presentations.
class QLRInternetOpDisplayView : public QLRStdListDisplayView {
public:
    QLRInternetOpDisplayView(QLRCompte& compte, QLRCompteTel& module, QLRInternetOpListView* listView,
                             std::uint32_t id);
    ~QLRInternetOpDisplayView() override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // The menu as the click offers it; the items before the first separator are the columns.
    void BuildMenu(CPMenu& menu) override;
    // What the click does with the item chosen (and its sub-menu's id and item).
    void ChooseMenuItem(std::int16_t item, std::int32_t subMenu, std::int16_t subItem) override;

private:
    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    std::unique_ptr<CPTextFontsMenu> mFontsMenu;
    std::unique_ptr<CPTextSizesMenu> mSizesMenu;
    // The header's place of each column item.
    CPArray_T<short> mPositions{8};
};

// The module's candidate operations, one row each.
class QLRInternetOpListView : public QLRStdListView {
public:
    QLRInternetOpListView(QLRCompte& compte, QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                          std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                          std::int32_t height, std::uint32_t resizeFlags);
    ~QLRInternetOpListView() override;

    // The note of the row under the point in the note column, else the list's help.
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    // The framework's broadcast, then the module learns the rows selected.
    void CommandStatusChanged() override;
    // Note, attachment (the option key reveals it), else the row's operation edited.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    // The module's pointing and editing commands.
    void HandleContextClick(std::int32_t line, Point point) override;
    // The commands of the context menu the module handles, with their texts and states, 0 between
    // the groups.
    void BuildContextMenu(CPMenu& menu, CPArray_T<std::int32_t>& commands);
    // Enabled again, then carried out by the module.
    void ChooseContextCommand(std::int32_t command);
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    // The colour mode redraws; the account's and the module's changes show the rows again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    QLRCompteTel& GetModule() const { return mModule; }

private:
    // The list's selection becomes the module's rows.
    void FollowModuleSelection();

    QLRCompte& mCompte;
    QLRCompteTel& mModule;
    bool mFollowing = false;
};
