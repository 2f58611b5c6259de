/*
 * Presents the group's colour set as a list by joining a descriptor and a provider to the plain
 * viewer, which sends nothing to the accounts. The constructor only builds the parts; SetData has
 * to run before the viewer has any rows to show.
 */
#include "app/group/QLRUserColorsListe.h"

#include "app/group/QLRListColumns.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/StringLists.h"

// The parts base comes first so that the descriptor and provider exist before the viewer and
// outlive it.
QLRUserColorsListe::QLRUserColorsListe(QLRUserPreferences* group)
    : QLRUserListeParts_T(group->GetColorsSet()), QLRUserPlainListe(group, 1056, 1066, 10022), mGroup(group) {}

void QLRUserColorsListe::SetData() {
    SetDataStructure(&mListStructure, false);
    QLRDataViewer::SetData(&mListProvider, false);
}

bool QLRUserColorsListe::GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum,
                                              StringPtr title, std::uint16_t& style, std::int16_t& beforeColumn) {
    if (!QLRDataViewer::GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style,
                                             beforeColumn))
        return false;
    using namespace qlr_align;
    ApplyListColumns({{1, 0, kLeft}, {2, 40, kCentred}}, column, show, visibleIfNew, width, minimum, maximum,
                     style);
    // Column 1 keeps the title the base class gave.
    if (column == 2)
        GetListString(375, 35, title);
    return true;
}
