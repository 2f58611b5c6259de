#pragma once
// The securities of the group's open accounts shown as one set, for the group's portfolio, totals
// and lists. It stores nothing: each entry names an open account and a security's id there, and
// every read goes to that account. Its record ids are the entries' positions (from 1). The entries
// are made again whenever an account joins or leaves the group's open accounts, and whenever the
// securities of one it follows change.

#include "documents/group/QLRUserEmptyStorage.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/SecurityRecords.h"

#include <cstdint>
#include <vector>

class QLRCompte;
class QLRUserPreferences;

struct UserTitre {
    QLRCompte* compte = nullptr;
    std::int16_t id = 0;
};

class QLRUserTitresSet : public QLRUserEmptyStorage, public CPResourceSet_T<Titre>, public CPListener {
public:
    // Follows the group's accounts as they open and close.
    explicit QLRUserTitresSet(QLRUserPreferences& group);
    QLRUserTitresSet(const QLRUserTitresSet&) = delete;
    QLRUserTitresSet& operator=(const QLRUserTitresSet&) = delete;
    ~QLRUserTitresSet() override;

    QLRUserPreferences& GetGroup() const { return mGroup; }

    // The securities, in the group's order of accounts then each account's, of the open accounts
    // whose entry takes them into the portfolio; 'RSRC' 1 first, then 'RSRC' 4 with each
    // security's own id. No account is opened and no account file looked for.
    void Rebuild();
    // The same, leaving out an account on its way out, which is no longer followed.
    void RebuildWithout(QLRCompte* leaving);
    // The entries of an account on its way out go, and it is no longer followed; the group's
    // account files are not looked at while accounts close.
    void Forget(QLRCompte* leaving);

    bool GetUserTitreAt(std::int32_t position, QLRCompte*& compte, std::int16_t& id) const;
    QLRCompte* GetCompteAt(std::int32_t position) const;
    bool GetTitreIdAt(std::int32_t position, std::int16_t& id) const;
    bool FindUserTitre(QLRCompte* compte, std::int16_t id, std::int32_t& position) const;

    using CPResourceSet_T<Titre>::Get;
    std::int32_t CountResources() override { return static_cast<std::int32_t>(mEntries.size()); }
    std::int16_t GetIDAt(std::int32_t position, bool useIndex) override;
    std::int32_t IndexOf(std::int16_t id) override { return id; }
    std::int16_t GetUniqueID() override { return 0; }
    std::int16_t GetIDByName(ConstStringPtr) override { return 0; }
    // Whether the entry's account still has the security.
    bool Exists(std::int16_t position) override;
    bool ExistsNamed(ConstStringPtr name) override;
    StringPtr GetName(std::int16_t position, StringPtr name) override;
    StringPtr GetNameAt(std::int32_t position, StringPtr name) override {
        return GetName(static_cast<std::int16_t>(position), name);
    }
    std::uint32_t GetResourceSize(std::int16_t) override { return sizeof(Titre); }
    void Get(std::int16_t position, void* data, std::uint32_t size) override;
    void Get(std::int16_t position, Titre& titre) override { Get(position, &titre, sizeof titre); }
    bool CanAdd() override { return false; }
    bool CanRemove() override { return false; }

    // The securities of a followed account changed; the group's accounts came or went.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    const UserTitre* Entry(std::int32_t position) const;
    CPResourceSet* TitresOf(const UserTitre& entry) const;

    QLRUserPreferences& mGroup;
    std::vector<UserTitre> mEntries;
};
