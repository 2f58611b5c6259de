/*
 * Describes the columns of an account's operation list from one table and ties their sorting to
 * the list's preferences. Refresh defines each column of the table in the framework's header,
 * filling in those a stored layout lacks. Preferences hold sort keys while the header works with
 * column ids, so GetSort and SetSort translate between the two through the table. Loading a
 * presentation must read the stored layout first and call Refresh afterwards, because Refresh
 * places missing columns around those already there.
 */
#include "app/account/views/QLRCompteListHeader.h"

#include "app/account/QLRCompteList.h"
#include "app/account/views/QLRCompteListView.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPListHeaderLayouts.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPMenu.h"
#include "model/records/ListKeys.h"

#include <iterator>
#include <string>

namespace {

// String lists 362 (the columns' titles), 363 (the default presentation's name) and 403 (help).
constexpr std::int16_t kTitles = 362;
constexpr std::int16_t kPresentationNames = 363;
constexpr std::int16_t kListPresentation = 1;
constexpr std::int16_t kHelp = 403;
constexpr std::int16_t kHelpOffset = 5;
constexpr std::int16_t kLastColumnWithHelp = 25;

// Style values of a column, passed to DefineColumn as they stand in the table.
constexpr std::uint16_t kRight = 1;
constexpr std::uint16_t kCentred = 2;
constexpr std::uint16_t kElastic = 0x0100;
constexpr std::uint16_t kArrowCursor = 0x1000;

// Equal width, min and max leave a column no room to be resized, as with the 18, 18, 18 of the
// note column.
struct ColumnDefinition {
    std::int16_t id;
    // Item of list 362; 0 for a column without a title.
    std::int16_t title;
    bool shown;
    std::uint16_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t style;
    // The list's sort column behind it; -1 for none.
    int sortKey;
};

// In the order of a new list; a column missing from a stored presentation goes before the next
// one of this table that the presentation has.
constexpr ColumnDefinition kColumns[] = {
    {compte_list_column::kDisclosure, 0, true, 15, 15, 15, kArrowCursor, -1},
    {compte_list_column::kDatePointe, 3, false, 70, 45, 100, 0, list_column::kDatePointe},
    {compte_list_column::kDate, 4, true, 70, 45, 100, 0, list_column::kDate},
    {compte_list_column::kNote, 5, true, 18, 18, 18, kCentred, list_column::kNote},
    {compte_list_column::kPieceJointe, 6, false, 18, 18, 18, kCentred, list_column::kPieceJointe},
    {compte_list_column::kNoCheque, 14, true, 60, 20, 200, 5, list_column::kNoCheque},
    {compte_list_column::kNoPiece, 29, false, 50, 20, 200, 0, list_column::kNoPiece},
    {compte_list_column::kLibelle, 7, true, 50, 20, 2000, kElastic, list_column::kLibelle},
    {compte_list_column::kCategorie, 8, true, 110, 10, 200, 0, list_column::kCategorie},
    {compte_list_column::kTiers, 11, false, 100, 10, 200, 0, list_column::kTiers},
    {compte_list_column::kAffaire, 12, false, 100, 10, 200, 0, list_column::kAffaire},
    {compte_list_column::kAffectation, 9, false, 100, 10, 200, 0, list_column::kAffectation},
    {compte_list_column::kMode, 13, true, 90, 20, 200, 0, list_column::kMode},
    {compte_list_column::kMois, 10, false, list_column::kMonthWidth, 20, 200, 0, list_column::kMois},
    {compte_list_column::kTauxTva, 17, false, 50, 20, 200, 0, list_column::kTva},
    {compte_list_column::kMontantTva, 21, false, 90, 20, 400, kRight, list_column::kMontantTva},
    {compte_list_column::kMontantHt, 22, false, 90, 20, 400, kRight, list_column::kMontantHorsTva},
    {compte_list_column::kMontantTtc, 30, false, 90, 20, 400, kRight, list_column::kMontant},
    {compte_list_column::kPourcentageTva, 28, false, 70, 20, 200, kRight, list_column::kTauxTva},
    {compte_list_column::kReleve, 15, false, 50, 20, 200, 5, list_column::kReleve},
    {compte_list_column::kVirement, 16, false, 80, 20, 200, 0, list_column::kVirement},
    {compte_list_column::kCreation, 1, false, 70, 45, 100, 0, list_column::kCreation},
    {compte_list_column::kModification, 2, false, 70, 45, 100, 0, list_column::kModification},
    {compte_list_column::kTitre, 18, false, 100, 10, 200, 0, list_column::kTitre},
    {compte_list_column::kQuantite, 19, false, 70, 20, 200, kRight, list_column::kQuantity},
    {compte_list_column::kMontantDevise, 20, false, 90, 20, 400, kRight, list_column::kMontantOperation},
    {compte_list_column::kStatus, 0, true, 18, 18, 18, kCentred, list_column::kStatus},
    {compte_list_column::kMontant, 23, true, 90, 20, 400, kRight, list_column::kMontant},
    {compte_list_column::kDepense, 24, true, 90, 20, 400, kRight, list_column::kMontant},
    {compte_list_column::kRecette, 25, true, 90, 20, 400, kRight, list_column::kMontant},
    {compte_list_column::kSolde, 26, true, 90, 20, 400, kRight, -1},
};

// Null when the table has no such column; callers must test for it.
const ColumnDefinition* FindDefinition(std::int16_t columnId) {
    for (const ColumnDefinition& column : kColumns) {
        if (column.id == columnId)
            return &column;
    }
    return nullptr;
}

}  // namespace

QLRCompteListHeader::QLRCompteListHeader(QLRCompteList& list) : mList(list) {}

// An unknown column and one that cannot be sorted both give -1, so callers test for a key of 0 or
// more before using it.
int QLRCompteListHeader::GetSortKey(std::int16_t columnId) {
    const ColumnDefinition* column = FindDefinition(columnId);
    return column != nullptr ? column->sortKey : -1;
}

std::int16_t QLRCompteListHeader::GetColumnOfSortKey(int key) {
    // The first column of the table that sorts on it: "Montant" before "Dépense" and "Recette".
    for (const ColumnDefinition& column : kColumns) {
        // kMontantTtc shares the amount key and stands earlier in the table; without this
        // exclusion, a sort on the amount would be reported on that column instead of kMontant.
        if (column.sortKey == key && column.id != compte_list_column::kMontantTtc)
            return column.id;
    }
    return 0;
}

// These columns cannot be hidden: the context menu disables the command for them and
// ChooseColumnMenuItem checks again.
bool QLRCompteListHeader::IsFixedColumn(std::int16_t columnId) {
    return columnId == compte_list_column::kDisclosure || columnId == compte_list_column::kDate ||
           columnId == compte_list_column::kLibelle || columnId == compte_list_column::kStatus;
}

CPListView* QLRCompteListHeader::GetListView() {
    return mList.GetListView();
}

void QLRCompteListHeader::Refresh() {
    Str255 currency;
    mList.GetDeviseName(currency);
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        const ColumnDefinition& column = kColumns[i];
        CPPString title = column.title != 0 ? CPPString::FromStringList(kTitles, column.title) : CPPString();
        // This title has a place for the currency's name. ReplaceParam works on a Pascal string,
        // hence the copy out of the CPPString and back.
        if (column.id == compte_list_column::kMontantDevise) {
            Str255 text;
            title.CopyTo(text);
            ReplaceParam(text, 1, currency);
            title = CPPString::FromPString(text);
        }
        // A column missing from a stored presentation goes before the next one it has.
        std::int16_t before = 0;
        // If kTiers and kAffaire are missing and kAffectation is present, both are placed before
        // kAffectation, kTiers first, which keeps the table's order. When no later column is
        // present, before stays 0, as it does for each column of an empty header.
        if (FindColumnByID(column.id) == 0) {
            for (std::size_t next = i + 1; next < std::size(kColumns) && before == 0; ++next) {
                if (FindColumnByID(kColumns[next].id) != 0)
                    before = kColumns[next].id;
            }
        }
        DefineColumn(column.id, IsFixedColumn(column.id) && column.shown, column.shown, column.width, column.min,
                     column.max, title, column.style, before);
    }
    CPListHeader::Refresh();
}

// Several columns share the amount key, so a sort chosen on kDepense is read back as kMontant. A
// stored key that no column has gives column 0.
bool QLRCompteListHeader::GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary,
                                  bool& secondaryAscending) {
    const QLRCompteListPrefs& prefs = mList.GetListPrefs();
    primary = GetColumnOfSortKey(prefs.classement1);
    ascending = prefs.ascendant1 != 0;
    secondary = GetColumnOfSortKey(prefs.classement2);
    secondaryAscending = prefs.ascendant2 != 0;
    return true;
}

bool QLRCompteListHeader::SetSort(std::int16_t primary, bool ascending, std::int16_t secondary,
                                  bool secondaryAscending) {
    const int key = GetSortKey(primary);
    // Refused before anything is saved; cast to a byte, -1 would be stored as 255.
    if (key < 0)
        return false;
    // A copy is edited so that the other preferences go back unchanged.
    QLRCompteListPrefs prefs = mList.GetListPrefs();
    prefs.classement1 = static_cast<std::uint8_t>(key);
    prefs.ascendant1 = ascending ? 1 : 0;
    const int secondKey = GetSortKey(secondary);
    // A second column that cannot be sorted leaves the stored second key and its direction as they
    // were.
    if (secondKey >= 0) {
        prefs.classement2 = static_cast<std::uint8_t>(secondKey);
        prefs.ascendant2 = secondaryAscending ? 1 : 0;
    }
    mList.SetListPrefs(prefs);
    return CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

// Calls the base class's SetSort by name: the override would write the preferences back, while
// here they are only being shown in the header.
void QLRCompteListHeader::ShowSort() {
    std::int16_t primary = 0;
    bool ascending = true;
    std::int16_t secondary = 0;
    bool secondaryAscending = true;
    GetSort(primary, ascending, secondary, secondaryAscending);
    CPListHeader::SetSort(primary, ascending, secondary, secondaryAscending);
}

bool QLRCompteListHeader::GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) {
    if (columnId < 1 || columnId > kLastColumnWithHelp)
        return false;
    // Column 1 takes item 6 of the help list and column 25 takes item 30. An empty text, with a
    // length byte of 0, counts as no help.
    CPPString::FromStringList(kHelp, static_cast<std::int16_t>(columnId + kHelpOffset)).CopyTo(text);
    return text[0] != 0;
}

bool QLRCompteListHeader::HandleColumnContextClick(CPPane* pane, Point, std::int16_t index) {
    const std::int16_t columnId = GetColumnID(index);
    if (columnId == 0)
        return false;
    CPMenu menu(kMenu, 0);
    std::int16_t primary = 0;
    bool ascending = true;
    std::int16_t secondary = 0;
    bool secondaryAscending = true;
    GetSort(primary, ascending, secondary, secondaryAscending);
    const bool sorted = GetSortKey(columnId) >= 0;
    // The loop relies on the four sort commands having consecutive numbers, from kPrimaryUp to
    // kSecondaryDown.
    for (std::int16_t item = kPrimaryUp; item <= kSecondaryDown; ++item)
        menu.EnableItem(item, sorted);
    // The sort the column already has is checked and cannot be chosen again.
    if (sorted && GetSortKey(columnId) == GetSortKey(primary)) {
        const std::int16_t current = ascending ? kPrimaryUp : kPrimaryDown;
        menu.CheckItem(current);
        menu.EnableItem(current, false);
    }
    menu.EnableItem(kHideColumn, !IsFixedColumn(columnId));
    std::int32_t tag = 0;
    std::int16_t subIndex = 0;
    // The click counts as handled whatever was chosen; an item that matches no command changes
    // nothing.
    ChooseColumnMenuItem(index, menu.DisplayPopUp(Point{}, pane, nullptr, tag, subIndex));
    return true;
}

// Repeats the menu's conditions, so a call made without the menu cannot sort on an unsortable
// column or hide a fixed one.
void QLRCompteListHeader::ChooseColumnMenuItem(std::int16_t index, std::int16_t item) {
    const std::int16_t columnId = GetColumnID(index);
    const int key = GetSortKey(columnId);
    switch (item) {
    case kPrimaryUp:
    case kPrimaryDown:
        if (key >= 0)
            SetPrimarySort(columnId, item == kPrimaryUp);
        break;
    case kSecondaryUp:
    case kSecondaryDown:
        if (key >= 0) {
            // Only the second key and its direction change here; the primary sort stays as stored.
            QLRCompteListPrefs prefs = mList.GetListPrefs();
            prefs.classement2 = static_cast<std::uint8_t>(key);
            prefs.ascendant2 = item == kSecondaryUp ? 1 : 0;
            mList.SetListPrefs(prefs);
        }
        break;
    case kHideColumn:
        if (!IsFixedColumn(columnId))
            SetColumnVisible(index, false);
        break;
    default:
        break;
    }
}

// Without a column set, or without a layout of that name in it, the reading is skipped and Refresh
// works from the table and the columns the header already has.
void QLRCompteListHeader::LoadDefaultPresentation() {
    CPResourceSet* set = mList.GetCompte().GetListColumnsSet();
    const CPPString name = CPPString::FromStringList(kPresentationNames, kListPresentation);
    if (set != nullptr && set->ExistsNamed(name))
        ReadListHeaderLayout(*set, set->GetIDByName(name), *this);
    // Must follow the reading: it adds the columns the layout lacks, at places that depend on
    // those just read.
    Refresh();
    ResetColumns();
}

void QLRCompteListHeader::RestoreDefaultPresentation() {
    // With the items gone, Refresh finds no column in place and rebuilds them all in the table's
    // order, with its widths and visibility. The sort lives in the list's preferences, which this
    // leaves alone, so ShowSort can put it back at the end.
    GetItems().RemoveAll();
    Refresh();
    ResetColumns();
    ShowSort();
}
