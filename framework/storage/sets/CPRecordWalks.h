#pragma once
// Walks over the fixed-size records of a set in its index order: rewriting those a visit changes,
// or looking for one that a test accepts.

#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>

// Calls visit(record) for each record of the set, writing back those for which it answers true.
// A null set has none.
template <typename Record, typename Visit>
void RewriteRecords(CPResourceSet* set, Visit visit) {
    if (set == nullptr)
        return;
    for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
        const std::int16_t id = set->GetIDAt(position, true);
        Record record;
        set->Get(id, &record, sizeof record);
        if (visit(record))
            set->Set(id, &record, sizeof record);
    }
}

// Whether a record of the set answers true.
template <typename Record, typename Test>
bool AnyRecord(CPResourceSet* set, Test test) {
    if (set == nullptr)
        return false;
    for (std::int32_t position = 1; position <= set->CountResources(); ++position) {
        Record record;
        set->Get(set->GetIDAt(position, true), &record, sizeof record);
        if (test(record))
            return true;
    }
    return false;
}
