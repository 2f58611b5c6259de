/*
 * Keeps panes or bare names as numbered items, found by number and sortable by title. Positions
 * count from 1, and 0 stands for no item. A position taken before SortByTitle may belong to
 * another item afterwards, while the number stays with its item.
 */
#include "framework/dialogs/CPPrefsItem.h"

#include "framework/dialogs/CPPrefsDialog.h"
#include "framework/foundation/text/CPPString.h"

#include <cstring>

CPPrefsItem::CPPrefsItem(std::int16_t itemNumber, CPPrefsPane* itemPane) : number(itemNumber), pane(itemPane) {
    // The title is a copy taken now; sorting compares these copies and does not ask the panes
    // again.
    if (pane != nullptr) CPPrefsPane::GetTitle(pane, title);
}

CPPrefsItem::CPPrefsItem(std::int16_t itemNumber, ConstStringPtr name) : number(itemNumber) {
    std::memcpy(title, name, 1u + name[0]);
}

int CPPrefsItem::CompareTitles(const CPPrefsItem& a, const CPPrefsItem& b) { return ComparePStrings(a.title, b.title); }

std::int16_t CPPrefsItemArray::GetItemNumber(std::int32_t index) const {
    if (index < 1 || static_cast<std::uint32_t>(index) > GetCount()) return 0;
    CPPrefsItem item;
    GetItem(static_cast<std::uint32_t>(index), item);
    return item.number;
}

std::uint32_t CPPrefsItemArray::FindItemNumber(std::int16_t number) const {
    for (std::uint32_t i = 1; i <= GetCount(); ++i) {
        CPPrefsItem item;
        GetItem(i, item);
        if (static_cast<std::uint16_t>(item.number) == static_cast<std::uint16_t>(number)) return i;
    }
    return 0;
}

void CPPrefsItemArray::SortByTitle() {
    Sort(nullptr, [](const CPPrefsItem& a, const CPPrefsItem& b, std::uint32_t, void*) {
        return CPPrefsItem::CompareTitles(a, b);
    });
}
