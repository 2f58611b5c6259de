#pragma once
// The month combos of the records that make operations: three months relative to the operation's
// date (string list 375) before the twelve months of menu 14, so that entry 3 + m is month m. Each
// record kind has its own three texts and its own reading of the code 0.

#include "framework/dialogs/CPDialogComboItem.h"

#include <cstdint>

class QLRMonthComboItem : public CPDialogComboItem {
public:
    // Takes its three entries off again.
    ~QLRMonthComboItem() override;

    // The month code: -3 the month before, -2 the same month, -1 the month after, 1 to 12 a month.
    void SetValue(std::int16_t code) override = 0;
    std::int16_t GetValue() const override;

protected:
    // The texts are entries of string list 375, in the order shown.
    QLRMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t first,
                      std::int16_t second, std::int16_t third);
    // Selects the code's entry and clears the modified flag; for the constructors.
    void Start(std::int16_t code);
    // -3, -2, -1 at entries 1 to 3.
    static std::int16_t EntryOfSigned(std::int16_t code);
    std::int16_t Entry() const { return GetEntryValue(); }
};

// The automatic operation's: 0 reads as the current month.
class QLROpAutoMonthComboItem : public QLRMonthComboItem {
public:
    QLROpAutoMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t code);
    void SetValue(std::int16_t code) override;
};

// The predefined operation's: 0 lands on the third entry, the month after.
class QLROpPredMonthComboItem : public QLRMonthComboItem {
public:
    QLROpPredMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t code);
    void SetValue(std::int16_t code) override;
};

// The predefined split line's, where -2 is the operation's month.
class QLRSsOpPredMonthComboItem : public QLRMonthComboItem {
public:
    QLRSsOpPredMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t code);
    void SetValue(std::int16_t code) override;
};

// The simulation's: as the automatic operation's.
class QLRSimulationMonthComboItem : public QLRMonthComboItem {
public:
    QLRSimulationMonthComboItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t code);
    void SetValue(std::int16_t code) override;
};

// The bank-label rule's keeps its own codes: entries 1 to 3 are -2, -1 and 0.
class QLRCompteTelLibMonthItem : public QLRMonthComboItem {
public:
    QLRCompteTelLibMonthItem(CPDialog* dialog, std::int16_t index, std::int16_t arrowIndex, std::int16_t code);
    void SetValue(std::int16_t code) override;
    std::int16_t GetValue() const override;
};
