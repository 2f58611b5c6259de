#include "documents/group/QLRUserTitresSet.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "model/sets/QLRTitledSet.h"

QLRUserTitresSet::QLRUserTitresSet(QLRUserPreferences& group)
    : CPResourceSet_T<Titre>(this, FourCC("TITR"), QLRRecordConverter<Titre>()), mGroup(group) {
    mGroup.AddListener(this);
}

QLRUserTitresSet::~QLRUserTitresSet() {
    StopListening();
}

void QLRUserTitresSet::Rebuild() {
    RebuildWithout(nullptr);
}

void QLRUserTitresSet::RebuildWithout(QLRCompte* leaving) {
    const std::int32_t count = mGroup.CountComptes();
    mEntries.clear();
    SendMessage(cp_rsrc_message::kAllChanged, nullptr);
    for (std::int32_t position = 1; position <= count; ++position) {
        QLRCompte* compte = nullptr;
        if (!mGroup.FindOpenCompte(position, compte, false) || compte == nullptr)
            continue;
        CPResourceSet* titres = compte->GetTitresSet();
        // A closing account is no longer followed: its set goes with it.
        if (compte == leaving) {
            if (titres != nullptr)
                titres->RemoveListener(this);
            continue;
        }
        UserCompte entry;
        if (!mGroup.GetUserCompteAt(position, entry) || entry.titres == 0 || compte->IsClosed() || titres == nullptr)
            continue;
        titres->AddListener(this, true);
        for (std::int32_t n = 1; n <= titres->CountResources(); ++n) {
            const std::int16_t id = titres->GetIDAt(n, true);
            mEntries.push_back({compte, id});
            SendID(cp_rsrc_message::kAdded, id);
        }
    }
}

const UserTitre* QLRUserTitresSet::Entry(std::int32_t position) const {
    if (position < 1 || position > static_cast<std::int32_t>(mEntries.size()))
        return nullptr;
    return &mEntries[static_cast<std::size_t>(position - 1)];
}

CPResourceSet* QLRUserTitresSet::TitresOf(const UserTitre& entry) const {
    return entry.compte != nullptr ? entry.compte->GetTitresSet() : nullptr;
}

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

bool QLRUserTitresSet::FindUserTitre(QLRCompte* compte, std::int16_t id, std::int32_t& position) const {
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].compte == compte && mEntries[i].id == id) {
            position = static_cast<std::int32_t>(i + 1);
            return true;
        }
    }
    return false;
}

std::int16_t QLRUserTitresSet::GetIDAt(std::int32_t position, bool) {
    return static_cast<std::int16_t>(position);
}

bool QLRUserTitresSet::Exists(std::int16_t position) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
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

StringPtr QLRUserTitresSet::GetName(std::int16_t position, StringPtr name) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
    if (titres != nullptr)
        titres->GetName(entry->id, name);
    return name;
}

void QLRUserTitresSet::Get(std::int16_t position, void* data, std::uint32_t size) {
    const UserTitre* entry = Entry(position);
    CPResourceSet* titres = entry != nullptr ? TitresOf(*entry) : nullptr;
    if (titres != nullptr)
        titres->Get(entry->id, data, size);
}

void QLRUserTitresSet::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                       void* parameter) {
    if (kind == cp_rsrc_message::kKind && &broadcaster != static_cast<CPBroadcaster*>(this)) {
        Rebuild();
        return;
    }
    if (kind != qlr_user_message::kKind || &broadcaster != static_cast<CPBroadcaster*>(&mGroup))
        return;
    if (number == qlr_user_message::kCompteAttached)
        Rebuild();
    else if (number == qlr_user_message::kCompteDetached)
        RebuildWithout(static_cast<QLRCompte*>(parameter));
}
