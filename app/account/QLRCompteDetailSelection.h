#pragma once
// A selected row of a detail view: an operation (1) or a split line (2) of an account, by
// positions. A new one names no account.

#include <cstdint>

class QLRCompte;

struct QLRCompteDetailSelection {
    QLRCompte* compte = nullptr;  // not owned
    std::int32_t kind = 1;
    std::uint32_t operationID = 0;
    std::uint32_t sousOperationID = 0;
};
