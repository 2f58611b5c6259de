/*
 * Parses the key and the action letter of a transfer message's name, and keeps the pending events
 * in order by inserting each one through a comparison.
 */
#include "documents/account/QLROpenEvent.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

bool ReadVirementEventKey(ConstStringPtr name, std::uint32_t& key) {
    // `name` is a Pascal string with its length in byte 0: a letter and at least one digit are
    // needed.
    if (name[0] < 2)
        return false;
    std::uint64_t value = 0;
    for (int i = 2; i <= name[0]; ++i) {
        const unsigned char c = name[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value cannot wrap: 4294967295 passes, 4294967296
        // fails.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    // `key` is set only on success, so a refused name leaves the caller's value.
    key = static_cast<std::uint32_t>(value);
    return true;
}

std::uint8_t VirementEventAction(unsigned char letter) {
    switch (letter) {
    case 'A':
        return QLROpenEvent::kCreate;
    case 'M':
        return QLROpenEvent::kModify;
    case 'C':
        return QLROpenEvent::kCommit;
    case 'D':
        return QLROpenEvent::kDelete;
    default:
        return 0;
    }
}

int CompareOpenEvents(const QLROpenEvent& a, const QLROpenEvent& b) {
    if (const std::int32_t days = CompareCPDates(a.date, b.date, false); days != 0)
        return days < 0 ? -1 : 1;
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    return ComparePStrings(a.label, b.label);
}

void AddOpenEvent(CPArray_T<QLROpenEvent>& events, const QLROpenEvent& event) {
    for (std::uint32_t index = 1; index <= events.GetCount(); ++index) {
        QLROpenEvent listed;
        events.GetItem(index, listed);
        if (CompareOpenEvents(event, listed) < 0) {
            events.InsertItemAt(index, event);
            return;
        }
    }
    events.AddItem(event);
}
