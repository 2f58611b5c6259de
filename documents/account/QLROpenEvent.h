#pragma once
// One piece of an account's pending work, as the list of pending events shows it for review:
// an automatic operation falling due, a planned operation to commit, a transfer message left by
// another account, or the update of the securities' prices.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct QLROpenEvent {
    // `kind`.
    static constexpr std::int16_t kAutomatic = 0;
    static constexpr std::int16_t kVirement = 1;
    static constexpr std::int16_t kTitres = 2;
    // `action` of a transfer message, from the first letter of its name ("A", "M", "C", "D").
    static constexpr std::uint8_t kCreate = 3;
    static constexpr std::uint8_t kModify = 4;
    static constexpr std::uint8_t kCommit = 5;
    static constexpr std::uint8_t kDelete = 6;

    std::int16_t kind = 0;
    std::uint8_t action = 0;
    // Set on the second and later occurrences of one automatic operation.
    std::uint8_t repeat = 0;
    // The user's decision at the review.
    std::uint8_t removed = 0;
    std::uint8_t postponed = 0;
    CPDate date = 0;
    unsigned char label[256] = {};
    // What the operation will be: 0 planned, 1 committed.
    std::uint8_t status = 0;
    // The automatic operation, the generated-operation record or the message.
    std::uint32_t recordID = 0;
    // A transfer message's key.
    std::uint32_t key = 0;
};

// The key a transfer message's name carries after its letter: decimal digits only, within 32
// bits; false otherwise.
bool ReadVirementEventKey(ConstStringPtr name, std::uint32_t& key);
// The action of a message's letter; 0 for a letter that names none.
std::uint8_t VirementEventAction(unsigned char letter);

// The list's order: by day (the time apart), then kind, then label.
int CompareOpenEvents(const QLROpenEvent& a, const QLROpenEvent& b);
// Inserts the event after those that do not come after it.
void AddOpenEvent(CPArray_T<QLROpenEvent>& events, const QLROpenEvent& event);
