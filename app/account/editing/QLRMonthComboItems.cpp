/*
 * Builds combo boxes that list three relative months above the twelve calendar months, and turns
 * the selected entry into a month code and back. The base constructor adds the three texts, then
 * each derived constructor calls Start, which goes through that class's own SetValue. The
 * bank-label class replaces the base conversion in both directions with a plain offset of 3.
 */
#include "app/account/editing/QLRMonthComboItems.h"

#include "framework/foundation/text/CPPString.h"

namespace {

constexpr std::int16_t kMonthsMenu = 14;
// String list 375: "Mois précédent", "Mois courant", "Mois opération", "Mois suivant".
constexpr std::int16_t kTextsList = 375;
constexpr std::int16_t kPrevious = 1;
constexpr std::int16_t kCurrent = 2;
constexpr std::int16_t kOperationMonth = 3;
constexpr std::int16_t kNext = 4;
constexpr std::int16_t kRelativeCount = 3;

}  // namespace

QLRMonthComboItem::QLRMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                     std::int16_t first, std::int16_t second, std::int16_t third)
    : CPDialogComboItem(dialog, index, arrowIndex, kMonthsMenu, 1, nullptr) {
    // Each goes in at the top, the last one first.
    for (const std::int16_t text : {third, second, first})
        InsertItem(1, CPPString::FromStringList(kTextsList, text));
}

QLRMonthComboItem::~QLRMonthComboItem() {
    // Entry 1 is removed each time because the others move up; the count check ends the loop early
    // on a shorter menu.
    for (std::int16_t i = 0; i < kRelativeCount && CountItems() > 0; ++i)
        RemoveItem(1);
}

// Called from the derived constructors, where the virtual SetValue already resolves to their own
// version; in the base constructor it would still be pure. The flag is cleared last, so that the
// initial selection does not count as a change.
void QLRMonthComboItem::Start(std::int16_t code) {
    SetValue(code);
    SetDirty(false);
}

// Codes -3 to -1 give entries 1 to 3, and 1 to 12 give 4 to 15. A 0 gives 3, the same entry as -1.
std::int16_t QLRMonthComboItem::EntryOfSigned(std::int16_t code) {
    return static_cast<std::int16_t>(code < 0 ? code + 4 : code + 3);
}

// Reverses EntryOfSigned except for 0: entry 2 gives -2 and entry 4 gives 1, but a 0 placed on
// entry 3 reads back as -1.
std::int16_t QLRMonthComboItem::GetValue() const {
    const std::int16_t entry = Entry();
    return static_cast<std::int16_t>(entry < 4 ? entry - 4 : entry - 3);
}

QLROpAutoMonthComboItem::QLROpAutoMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                                 std::int16_t code)
    : QLRMonthComboItem(dialog, index, arrowIndex, kPrevious, kCurrent, kNext) {
    Start(code);
}

void QLROpAutoMonthComboItem::SetValue(std::int16_t code) {
    // A 0 selects entry 2 and therefore reads back as -2.
    SelectEntry(EntryOfSigned(code == 0 ? std::int16_t{-2} : code));
}

QLROpPredMonthComboItem::QLROpPredMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                                 std::int16_t code)
    : QLRMonthComboItem(dialog, index, arrowIndex, kPrevious, kCurrent, kNext) {
    Start(code);
}

void QLROpPredMonthComboItem::SetValue(std::int16_t code) {
    SelectEntry(EntryOfSigned(code));
}

QLRSsOpPredMonthComboItem::QLRSsOpPredMonthComboItem(CPDialog* dialog, std::int16_t index,
                                                     std::int16_t arrowIndex, std::int16_t code)
    : QLRMonthComboItem(dialog, index, arrowIndex, kPrevious, kOperationMonth, kNext) {
    Start(code);
}

void QLRSsOpPredMonthComboItem::SetValue(std::int16_t code) {
    SelectEntry(EntryOfSigned(code));
}

QLRSimulationMonthComboItem::QLRSimulationMonthComboItem(CPDialog* dialog, std::int16_t index,
                                                         std::int16_t arrowIndex, std::int16_t code)
    : QLRMonthComboItem(dialog, index, arrowIndex, kPrevious, kCurrent, kNext) {
    Start(code);
}

void QLRSimulationMonthComboItem::SetValue(std::int16_t code) {
    SelectEntry(EntryOfSigned(code == 0 ? std::int16_t{-2} : code));
}

QLRCompteTelLibMonthItem::QLRCompteTelLibMonthItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex,
                                                   std::int16_t code)
    : QLRMonthComboItem(dialog, index, arrowIndex, kPrevious, kCurrent, kNext) {
    Start(code);
}

void QLRCompteTelLibMonthItem::SetValue(std::int16_t code) {
    // Here 0 has an entry of its own: -2, -1, 0 and 1 select entries 1, 2, 3 and 4. GetValue has
    // to use the same offset.
    SelectEntry(static_cast<std::int16_t>(code + 3));
}

std::int16_t QLRCompteTelLibMonthItem::GetValue() const {
    return static_cast<std::int16_t>(Entry() - 3);
}
