/*
 * Presents the Titre resources of the group's open accounts as one set, in which a resource's ID
 * is its position from 1 on and not its ID in the account. RebuildWithout fills mEntries with
 * pairs of account and ID; the readers look a pair up there and ask the account's own set, so no
 * Titre data is kept here. The set listens to the group and to the sets of the accounts it lists,
 * and rebuilds or forgets entries on their messages. The entries hold plain account pointers, so
 * an account must leave through Forget or RebuildWithout before it is destroyed.
 */
#include "documents/group/QLRUserTitresSet.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRContainerServices.h"
#include "model/sets/QLRTitledSet.h"

#include <algorithm>
#include <utility>

QLRUserTitresSet::QLRUserTitresSet(QLRUserPreferences& group)
    : CPResourceSet_T<Titre>(this, FourCC("TITR"), QLRRecordConverter<Titre>()), mGroup(group) {
    // Only the group is followed at first. The set stays empty until an account is attached or a
    // rebuild is asked for.
    mGroup.AddListener(this);
}

QLRUserTitresSet::~QLRUserTitresSet() {
    StopListening();
}

void QLRUserTitresSet::Rebuild() {
    RebuildWithout(nullptr);
}

namespace {

// The account's place in the group's list, found through the files the group already knows (an
// open account's is known): no account file is looked for, which would also fix the place of
// files that move later. 0 when none.
std::int32_t GroupPositionOf(QLRUserPreferences& group, QLRCompte& compte) {
    // Two steps link an account to its place: each position gives an ID, and the cached files with
    // that ID are compared with the account's own file.
    const std::int32_t count = group.CountComptes();
    const auto& cache = group.GetFileSpecCache();
    for (std::int32_t position = 1; position <= count; ++position) {
        std::int16_t id = 0;
        if (!group.GetCompteIdAt(position, id))
            continue;
        for (std::uint32_t n = 1; n <= cache.GetCount(); ++n) {
            QLRUserComptesFileSpec cached;
            cache.GetItem(n, cached);
            // The cast makes the signed ID comparable with the cached one: -1 is compared as
            // 65535.
            if (cached.compteID == static_cast<std::uint16_t>(id) && compte.IsFile(cached.fileSpec))
                return position;
        }
    }
    return 0;
}

}  // namespace

void QLRUserTitresSet::RebuildWithout(QLRCompte* leaving) {
    // The entries go before the message does, so a listener that reads the set while handling it
    // finds it empty and meets no old account pointer. The additions are then announced one by
    // one.
    mEntries.clear();
    SendMessage(cp_rsrc_message::kAllChanged, nullptr);
    QLRContainerServices* container = mGroup.GetApplication();
    const std::int32_t openCount = container != nullptr ? container->CountOpenComptes() : 0;
    std::vector<std::pair<std::int32_t, QLRCompte*>> placed;
    for (std::int32_t n = 1; n <= openCount; ++n) {
        QLRContainerCompte* open = container->GetOpenCompte(n);
        QLRCompte* compte = open != nullptr ? open->GetCompteDocument() : nullptr;
        if (compte == nullptr)
            continue;
        CPResourceSet* titres = compte->GetTitresSet();
        // A closing account is no longer followed: its set goes with it.
        if (compte == leaving) {
            if (titres != nullptr)
                titres->RemoveListener(this);
            continue;
        }
        // A closed account is not searched for and gets 0, which also means not in the group;
        // either way it adds no entries.
        const std::int32_t position = compte->IsClosed() ? 0 : GroupPositionOf(mGroup, *compte);
        if (position != 0)
            placed.emplace_back(position, compte);
    }
    // The container gives the accounts in its own order, and the set wants the group's. Accounts
    // found at positions 3 and 1 are listed as 1, then 3.
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, compte] : placed) {
        CPResourceSet* titres = compte->GetTitresSet();
        UserCompte entry;
        // An account with no set, no readable group entry, or titres at 0 there is left out and
        // not listened to in this pass.
        if (titres == nullptr || !mGroup.GetUserCompteAt(position, entry) || entry.titres == 0)
            continue;
        // From here on a change in the account's set reaches ListenToMessage and leads to a new
        // rebuild.
        titres->AddListener(this, true);
        for (std::int32_t n = 1; n <= titres->CountResources(); ++n) {
            const std::int16_t id = titres->GetIDAt(n, true);
            // Stored before the message is sent, so a listener already finds the new entry.
            mEntries.push_back({compte, id});
            SendID(cp_rsrc_message::kAdded, id);
        }
    }
}

// Drops one account without asking the container or touching the other accounts' entries. Null
// does nothing.
void QLRUserTitresSet::Forget(QLRCompte* leaving) {
    if (leaving == nullptr)
        return;
    if (CPResourceSet* titres = leaving->GetTitresSet())
        titres->RemoveListener(this);
    // Later entries move up, so their IDs in this set change: with two entries of the leaving
    // account before one of another, that one goes from 3 to 1. This is why the message below
    // announces a change of everything.
    std::erase_if(mEntries, [leaving](const UserTitre& entry) { return entry.compte == leaving; });
    SendMessage(cp_rsrc_message::kAllChanged, nullptr);
}

// The range check for the readers by position: 0, negative and too large positions give null. The
// pointer holds only until mEntries next changes.
const UserTitre* QLRUserTitresSet::Entry(std::int32_t position) const {
    if (position < 1 || position > static_cast<std::int32_t>(mEntries.size()))
        return nullptr;
    return &mEntries[static_cast<std::size_t>(position - 1)];
}

CPResourceSet* QLRUserTitresSet::TitresOf(const UserTitre& entry) const {
    return entry.compte != nullptr ? entry.compte->GetTitresSet() : nullptr;
}

// On false, compte and id keep the caller's values.
bool QLRUserTitresSet::GetUserTitreAt(std::int32_t position, QLRCompte*& compte, std::int16_t& id) const {
    const UserTitre* entry = Entry(position);
    if (entry == nullptr)
        return false;
    compte = entry->compte;
    id = entry->id;
    return true;
}

QLRCompte* QLRUserTitresSet::GetCompteAt(std::int32_t position) const {
    const UserTitre* entry = Entry(position);
    return entry != nullptr ? entry->compte : nullptr;
}

bool QLRUserTitresSet::GetTitreIdAt(std::int32_t position, std::int16_t& id) const {
    const UserTitre* entry = Entry(position);
    if (entry == nullptr)
        return false;
    id = entry->id;
    return true;
}

// The way back from GetUserTitreAt. Both values must match, because two accounts can use the same
// ID.
bool QLRUserTitresSet::FindUserTitre(QLRCompte* compte, std::int16_t id, std::int32_t& position) const {
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].compte == compte && mEntries[i].id == id) {
            position = static_cast<std::int32_t>(i + 1);
            return true;
        }
    }
    return false;
}

// Position and ID are one and the same here, so the usual walk through GetIDAt and Get works. The
// range is not checked; Exists answers for a position beyond the end.
std::int16_t QLRUserTitresSet::GetIDAt(std::int32_t position, bool) {
    return static_cast<std::int16_t>(position);
}

bool QLRUserTitresSet::Exists(std::int16_t position) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
    // The account's set is asked under its own ID, so an entry whose resource has gone since the
    // last rebuild does not count as existing.
    return titres != nullptr && titres->Exists(entry->id);
}

bool QLRUserTitresSet::ExistsNamed(ConstStringPtr name) {
    for (const UserTitre& entry : mEntries) {
        CPResourceSet* titres = TitresOf(entry);
        if (titres != nullptr && titres->ExistsNamed(name))
            return true;
    }
    return false;
}

// Without an entry or a set the buffer comes back as the caller filled it.
StringPtr QLRUserTitresSet::GetName(std::int16_t position, StringPtr name) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
    if (titres != nullptr)
        titres->GetName(entry->id, name);
    return name;
}

// Writes nothing when the position has no entry, so the caller's data must hold a usable value
// beforehand.
void QLRUserTitresSet::Get(std::int16_t position, void* data, std::uint32_t size) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
    if (titres != nullptr)
        titres->Get(entry->id, data, size);
}

void QLRUserTitresSet::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    // A rebuild sends messages of this same kind. Leaving out those from the set itself keeps a
    // rebuild from setting off another without end.
    if (kind == cp_rsrc_message::kKind && &broadcaster != static_cast<CPBroadcaster*>(this)) {
        Rebuild();
        return;
    }
    if (kind != qlr_user_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(&mGroup))
        return;
    // The parameter is read as an account only for a detachment. Forget then removes that account
    // directly, so the result does not depend on whether the container still counts it as open.
    if (number == qlr_user_message::kCompteAttached)
        Rebuild();
    else if (number == qlr_user_message::kCompteDetached)
        Forget(static_cast<QLRCompte*>(parameter));
}
