#pragma once
// A record added to a set under a new id and a name, for the benchmarks' groups.

#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>

namespace bench {

template <typename Record>
std::int16_t AddRecord(CPResourceSet* set, const char* name, const Record& record) {
    CPPString text = CPPString::FromCString(name);
    const std::int16_t id = set->GetUniqueID();
    set->Add(id, text, &record, sizeof record);
    return id;
}

}  // namespace bench
