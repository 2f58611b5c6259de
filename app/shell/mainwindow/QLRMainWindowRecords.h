#pragma once
// The small records the main window keeps: its back-and-forward history, its list of the open
// group's accounts, and the flags it holds while it builds.

#include <cstdint>

// A step of the history: the sidebar item and the display shown, in that group and document.
struct QLRMainWindowHistoric {
    std::int16_t itemId = 0;
    std::int16_t displayId = 0;
    std::int64_t group = 0;
    std::int64_t document = 0;
};

// An account of the group as the sidebar shows it: its position in the group's list with its
// record id, then the reference of its sidebar entry with its item id.
struct QLRMainWindowCompteInfos {
    std::int64_t position = 0;
    std::int16_t compteId = 0;
    std::int64_t ref = 0;
    std::int16_t itemId = 0;
};

// A flag set for a scope, and given back the value it had when the scope ends, also when an
// exception passes: a scope inside another of the same flag leaves it set.
class QLRScopedFlag {
public:
    explicit QLRScopedFlag(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~QLRScopedFlag() { mFlag = mWas; }
    QLRScopedFlag(const QLRScopedFlag&) = delete;
    QLRScopedFlag& operator=(const QLRScopedFlag&) = delete;

private:
    bool& mFlag;
    bool mWas;
};
