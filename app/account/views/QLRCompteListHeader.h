#pragma once
// The column header of an account's operation list: the columns an account's list offers, their
// titles from string list 362 (the bracketed part being the short title), which are fixed and
// shown at first, and the sort column of the list behind each. The sort shown is the list's own
// (its preferences' two sort columns): a click on a title sorts on it, a second click reverses;
// menu 45 on a title offers the four sort items and hides the column.

#include "framework/lists/CPListHeader.h"

#include <cstdint>

class QLRCompteList;

// The ids of the list's columns.
namespace compte_list_column {
constexpr std::int16_t kDisclosure = 1;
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
constexpr std::int16_t kPourcentageTva = 29;
constexpr std::int16_t kAffectation = 30;
constexpr std::int16_t kNoPiece = 31;
constexpr std::int16_t kMontantTtc = 32;
}  // namespace compte_list_column

class QLRCompteListHeader : public CPListHeader {
public:
    static constexpr std::int16_t kMenu = 45;
    // Menu 45's items.
    static constexpr std::int16_t kPrimaryUp = 1;
    static constexpr std::int16_t kPrimaryDown = 2;
    static constexpr std::int16_t kSecondaryUp = 3;
    static constexpr std::int16_t kSecondaryDown = 4;
    static constexpr std::int16_t kHideColumn = 6;

    explicit QLRCompteListHeader(QLRCompteList& list);

    // The sort column (list_column) of a column; -1 for one without.
    static int GetSortKey(std::int16_t columnId);
    // The column that shows a sort column; 0 for none.
    static std::int16_t GetColumnOfSortKey(int key);
    // Fixed columns are never hidden by the user.
    static bool IsFixedColumn(std::int16_t columnId);

    CPListView* GetListView() override;
    // Declares the columns over what the header holds, then the framework's refresh.
    void Refresh() override;
    // The list's first sort column as the primary sort, its second as the secondary one.
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    // Into the list's preferences, then shown; false, nothing changed, for a column without a
    // sort column.
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    // Help list 403, item id + 5.
    bool GetColumnToolTip(std::int16_t index, std::int16_t columnId, StringPtr text) override;
    bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) override;

    // Menu 45's choice over the column at that index.
    void ChooseColumnMenuItem(std::int16_t index, std::int16_t item);
    // The columns of "Par défaut [Liste]" in the account's presentations when it has one; else
    // the columns declared.
    void LoadDefaultPresentation();
    // The columns declared, as first shown.
    void RestoreDefaultPresentation();
    // The platform table shows the list's sort.
    void ShowSort();

private:
    QLRCompteList& mList;
};
