#pragma once
// The lists of the group that a cross analysis sets against each other: each one a handler of the
// group's records of that kind (over the group's whole set, or a sub-set of it the list owns), its
// merges carried into the open accounts by name.

#include "app/account/detail/QLRDetailFilterAddOn.h"
#include "app/group/QLRUserResourceHandler.h"

#include <cstdint>
#include <memory>

class CPResourceSet;
class QLRUserPreferences;

enum class QLRUserCrossList : std::uint8_t {
    kCategories,
    // The categories of income, of expenses.
    kRecettes,
    kDepenses,
    kAffectations,
    kAffaires,
    kTiers,
    // The third parties that are clients, suppliers.
    kClients,
    kFournisseurs,
};

// One list as a cross analysis or its details hold it: the sub-set (when the list has one) goes
// after the handler working on it.
struct QLRUserCrossSet {
    static QLRUserCrossSet Make(QLRUserPreferences& group, QLRUserCrossList list);

    CPResourceSet& GetSet() const { return *handler->GetResourceSet(); }

    std::unique_ptr<CPResourceSet> subSet;
    std::unique_ptr<QLRUserSharedListHandler> handler;
};

// The group record an account's record stands for on one list: the one of its name, else the first
// whose name differs from it only in capitals and accents; 0 for none.
class QLRUserCrossNames {
public:
    explicit QLRUserCrossNames(QLRUserResourceHandler& handler);

    std::int16_t ForOperation(QLRCompte& compte, const Operation& operation);
    std::int16_t ForSplitLine(QLRCompte& compte, const Operation& operation, const SousOperation& split);
    std::int16_t ForAccountRecord(QLRCompte& compte, std::int16_t compteId);

private:
    QLRUserResourceHandler& mHandler;
    QLRGroupCategoryNames mNames;
};
