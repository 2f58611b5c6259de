#pragma once
// The group's accounts a printed report reads, by its `whichComptes`: 0 the group's open accounts,
// 1 those with the professional option, 2 every account; any other value none.

#include <cstdint>

class QLRCompte;
class QLRUserPreferences;

class QLRReportComptes {
public:
    // The module kinds of the accounts read: the professional ones, every one.
    static constexpr std::int16_t kProComptes = 12;
    static constexpr std::int16_t kEveryCompte = 1;

    QLRReportComptes(QLRUserPreferences* group, std::uint8_t which) : mGroup(group), mWhich(which) {}

    // 1 and 2 open the accounts they name before a report reads them.
    void Open();
    std::int32_t Count();
    // The open account at a 1-based index among those chosen; null when it is not open.
    QLRCompte* Get(std::int32_t index);
    // Each chosen account that is open, in the group's order.
    template <typename Visit>
    void ForEachOpen(Visit&& visit) {
        ForEachOpenRanked([&visit](QLRCompte& compte, std::int32_t) { visit(compte); });
    }
    // The same, each with its place among the chosen accounts (1-based).
    template <typename Visit>
    void ForEachOpenRanked(Visit&& visit) {
        const std::int32_t count = Count();
        for (std::int32_t index = 1; index <= count; ++index)
            if (QLRCompte* compte = Get(index))
                visit(*compte, index);
    }

private:
    QLRUserPreferences* mGroup;
    std::uint8_t mWhich;
};
