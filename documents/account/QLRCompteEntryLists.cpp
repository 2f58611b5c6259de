/*
 * Serves repeated lookups of the currency, the euro conversion and the list records from memory,
 * going to the account only for what was not asked for before. The header's inline getters try a
 * small table of recent records first; on a miss the Read functions call Get, which looks in the
 * list's map and only then in the account's set. An id the list lacks is kept as well, with exists
 * false, so it is not looked for again.
 */
#include "documents/account/QLRCompteEntryLists.h"

#include "documents/account/QLRCompte.h"
#include "framework/storage/sets/CPResourceSet.h"

OSType QLRCompteEntryLists::Devise() {
    if (!mDevise)
        mDevise = mCompte.GetDevise();
    return *mDevise;
}

double QLRCompteEntryLists::ToEuro(double amount) {
    // An account in euros keeps its amounts; any other goes through the rates as it always does.
    if (!mInEuros)
        mInEuros = mCompte.IsEuroCompte();
    return *mInEuros ? amount : mCompte.ToEuro(amount);
}

template <typename Record>
const QLRCompteEntryLists::Found<Record>& QLRCompteEntryLists::Get(Kept<Record>& kept,
                                                                    CPResourceSet* (QLRCompte::*setOf)(),
                                                                    std::uint16_t id) {
    auto& recent = kept.recent[id % kept.recent.size()];
    const auto [at, added] = kept.records.try_emplace(id);
    Found<Record>& found = at->second;
    CPResourceSet* set = added ? (mCompte.*setOf)() : nullptr;
    if (set != nullptr) {
        found.exists = set->SafeGet(static_cast<std::int16_t>(id), &found.record, sizeof found.record);
        if (found.exists) {
            set->GetName(static_cast<std::int16_t>(id), found.name);
            found.account = CPComptaCompte(found.record.noCompte, found.name);
        }
    }
    // Slots are shared: ids 5 and 69 both fall in slot 5, as 69 % 64 is 5, and the later one takes
    // it. The other stays in the map and comes back through here.
    recent = {id, &found};
    return found;
}

const QLRCompteEntryLists::Found<Categorie>& QLRCompteEntryLists::ReadCategorie(std::uint16_t id) {
    return Get(mCategories, &QLRCompte::GetCategoriesSet, id);
}

const QLRCompteEntryLists::Found<TauxTVA>& QLRCompteEntryLists::ReadTaux(std::uint16_t id) {
    return Get(mTaux, &QLRCompte::GetTauxTVASet, id);
}

const QLRCompteEntryLists::Found<UserTiers>& QLRCompteEntryLists::ReadTiers(std::uint16_t id) {
    return Get(mTiers, &QLRCompte::GetTiersSet, id);
}
