/*
 * Prepares the record lists a cross table can have on a side, and finds which group record an
 * account's operation belongs to. Make pairs a list with its handler, over a whole group set or a
 * subset built for it. QLRUserCrossNames then takes the account's own record id from such a
 * handler and converts it to a group id, first by direct match, then by name.
 */
#include "app/group/analyses/cross/QLRUserCrossLists.h"

#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <vector>

namespace {

template <typename Handler>
std::unique_ptr<QLRUserSharedListHandler> MergingHandler(QLRUserPreferences& group, CPResourceSet* set) {
    return std::make_unique<QLRUserMergingByName_T<Handler>>(&group, set);
}

}  // namespace

// The handler receives a plain pointer to the subset, so both are returned together and the subset
// must live as long as the handler. Lists that use a whole group set leave subSet empty.
QLRUserCrossSet QLRUserCrossSet::Make(QLRUserPreferences& group, QLRUserCrossList list) {
    QLRUserCrossSet made;
    // The cast gives null if the set is of another type; only the two category subsets use its
    // result.
    auto* categories = dynamic_cast<CPResourceSet_T<Categorie>*>(group.GetCategoriesSet());
    switch (list) {
    case QLRUserCrossList::kRecettes:
        made.subSet = std::make_unique<QLRUserRecettesCategoriesSet>(categories);
        made.handler = MergingHandler<QLRUserCategorieHandler>(group, made.subSet.get());
        break;
    case QLRUserCrossList::kDepenses:
        made.subSet = std::make_unique<QLRUserDepensesCategoriesSet>(categories);
        made.handler = MergingHandler<QLRUserCategorieHandler>(group, made.subSet.get());
        break;
    case QLRUserCrossList::kAffectations:
        made.handler = MergingHandler<QLRUserAffectationHandler>(group, group.GetAffectationsSet());
        break;
    case QLRUserCrossList::kAffaires:
        made.handler = MergingHandler<QLRUserAffairesHandler>(group, group.GetAffairesSet());
        break;
    case QLRUserCrossList::kTiers:
        made.handler = MergingHandler<QLRUserTiersHandler>(group, group.GetTiersSet());
        break;
    case QLRUserCrossList::kClients:
        made.subSet = std::make_unique<QLRUserClientsSet>(group.GetTiersSet());
        made.handler = MergingHandler<QLRUserTiersHandler>(group, made.subSet.get());
        break;
    case QLRUserCrossList::kFournisseurs:
        made.subSet = std::make_unique<QLRUserFournisseursSet>(group.GetTiersSet());
        made.handler = MergingHandler<QLRUserTiersHandler>(group, made.subSet.get());
        break;
    // A value outside the listed ones is treated as the full category list.
    case QLRUserCrossList::kCategories:
    default:
        made.handler = MergingHandler<QLRUserCategorieHandler>(group, group.GetCategoriesSet());
        break;
    }
    return made;
}

QLRUserCrossNames::QLRUserCrossNames(QLRUserResourceHandler& handler)
    : mHandler(handler), mNames(handler.GetResourceSet()) {}

std::int16_t QLRUserCrossNames::ForOperation(QLRCompte& compte, const Operation& operation) {
    return ForAccountRecord(compte, mHandler.GetOperationResourceId(compte, operation));
}

std::int16_t QLRUserCrossNames::ForSplitLine(QLRCompte& compte, const Operation& operation,
                                             const SousOperation& split) {
    return ForAccountRecord(compte, mHandler.GetSousOperationResourceId(compte, operation, split));
}

// An account numbers its records separately from the group, so the id can't be used as it stands.
// The answer is 0 when the operation has no record, the account has no such set, or the id isn't
// in it.
std::int16_t QLRUserCrossNames::ForAccountRecord(QLRCompte& compte, std::int16_t compteId) {
    CPResourceSet* compteSet = mHandler.GetCompteResourceSet(compte);
    if (compteId == 0 || compteSet == nullptr || !compteSet->Exists(compteId))
        return 0;
    // The direct match takes precedence; the name index is consulted only when it gives 0.
    if (const std::int16_t exact = GroupRecordNamedAs(mHandler.GetResourceSet(), compteSet, compteId); exact != 0)
        return exact;
    Str255 name{};
    compteSet->GetName(compteId, name);
    const std::vector<std::int16_t>& found = mNames.Find(name);
    // Several group records may carry the name; the first one found stands for them all.
    return found.empty() ? std::int16_t{0} : found.front();
}
