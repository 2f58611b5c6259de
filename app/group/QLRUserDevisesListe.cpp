/*
 * Presents the group's currency set as a five-column list without reaching the accounts. SetData
 * connects the descriptor and provider held by the private base, and column layout is applied over
 * the base viewer's answer.
 */
#include "app/group/QLRUserDevisesListe.h"

#include "app/group/QLRListColumns.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPListView.h"

QLRUserDevisesListe::QLRUserDevisesListe(QLRUserPreferences* group)
    : QLRUserListeParts_T(group->GetDevisesSet()), QLRUserPlainListe(group, 1053, 1063, 10019) {}

void QLRUserDevisesListe::SetData() {
    SetDataStructure(&mListStructure, false);
    QLRDataViewer::SetData(&mListProvider, false);
    // Dragging can be switched on only in a list view that already exists, so the view must be
    // attached before SetData is called.
    if (GetListView() != nullptr)
        GetListView()->SetCanDrag(true);
}

bool QLRUserDevisesListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                               std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                               StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 0, kLeft}, {2}, {3}, {4, 200, kLeft}, {5, 40, kLeft, 20, 200}}, column, show, visibleIfNew,
                     width, minimum, maximum, style);
    return true;
}
