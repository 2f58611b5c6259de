/*
 * Keeps a list header in one of two states, the signed amount column or the expense and income
 * pair, and gives the pair a common width. The functions hold no state: they look columns up by id
 * in the header passed in, where 0 stands for a column it lacks.
 */
#include "app/exchange/bankimport/views/QLRInternetAmountColumns.h"

namespace {

void SetAmountColumnShown(CPListHeader& header, std::int16_t columnId, bool shown) {
    const std::int16_t index = header.FindColumnByID(columnId);
    if (index != 0 && header.IsColumnVisible(index) != shown)
        header.SetColumnVisible(index, shown);
}

}  // namespace

void ShowOneAmountForm(CPListHeader& header, const QLRInternetAmountColumns& columns) {
    const std::int16_t montant = header.FindColumnByID(columns.montant);
    const bool pair = montant == 0 || !header.IsColumnVisible(montant);
    SetAmountColumnShown(header, columns.depense, pair);
    SetAmountColumnShown(header, columns.recette, pair);
}

void SetAmountColumnWidth(CPListHeader& header, const QLRInternetAmountColumns& columns, std::int16_t index,
                          std::uint16_t width) {
    // The base version is named outright because a header's own SetColumnWidth may call this
    // function; a virtual call would come back here without end.
    header.CPListHeader::SetColumnWidth(index, width);
    const std::int16_t id = header.GetColumnID(index);
    const std::int16_t partner = id == columns.depense ? columns.recette : id == columns.recette ? columns.depense : 0;
    if (const std::int16_t other = partner != 0 ? header.FindColumnByID(partner) : 0; other != 0)
        header.CPListHeader::SetColumnWidth(other, width);
}

bool ToggleAmountForm(CPListHeader& header, const QLRInternetAmountColumns& columns, std::int16_t columnId) {
    if (columnId != columns.montant && columnId != columns.depense && columnId != columns.recette)
        return false;
    const std::int16_t index = header.FindColumnByID(columnId);
    const bool shown = index != 0 && !header.IsColumnVisible(index);
    // Choosing the hidden expense column gives shown true, so the signed column goes off and both
    // columns of the pair go on.
    const bool signedShown = columnId == columns.montant ? shown : !shown;
    SetAmountColumnShown(header, columns.montant, signedShown);
    SetAmountColumnShown(header, columns.depense, !signedShown);
    SetAmountColumnShown(header, columns.recette, !signedShown);
    return true;
}

bool RoomForShownColumns(CPListHeader& header, std::int16_t totalWidth) {
    // The framework keeps 12 points for the scroller.
    constexpr int kScrollerRoom = 12;
    int minimums = 0;
    CPListHeaderItem item;
    for (std::int16_t index = 1; index <= header.CountColumns(); ++index)
        if (header.GetColumn(index, item) && item.visible != 0 && item.columnId >= 1)
            minimums += item.min;
    // Strictly greater: minimums of 138 need a width of 151, as 150 leaves exactly 138.
    return totalWidth - kScrollerRoom > minimums;
}
