#pragma once
// The account's currency and the categories, VAT rates and third parties as the accounting entry
// lines read them: each read from its file at its first request, then kept. An export holds one
// for its length (QLRCompte::EntryListsHold) instead of reading the files two or three times a
// line; nothing changes the lists while it runs, and the next export reads them afresh.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/AccountingRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

class CPResourceSet;
class QLRCompte;

class QLRCompteEntryLists {
public:
    // A record of one of the lists and its name; `exists` false when the list has no such id.
    template <typename Record>
    struct Found {
        bool exists = false;
        Record record{};
        Str255 name = {0};
        // Its number and name as a line's account, made once.
        CPComptaCompte account;
    };

    explicit QLRCompteEntryLists(QLRCompte& compte) : mCompte(compte) {}

    OSType Devise();
    double ToEuro(double amount);
    // The last record asked for by the id's low bits answers inline: a line asks several times
    // for the few records its operation names.
    const Found<Categorie>& GetCategorie(std::uint16_t id) {
        const Found<Categorie>* found = Recent(mCategories, id);
        return found != nullptr ? *found : ReadCategorie(id);
    }
    const Found<TauxTVA>& GetTaux(std::uint16_t id) {
        const Found<TauxTVA>* found = Recent(mTaux, id);
        return found != nullptr ? *found : ReadTaux(id);
    }
    const Found<UserTiers>& GetTiers(std::uint16_t id) {
        const Found<UserTiers>* found = Recent(mTiers, id);
        return found != nullptr ? *found : ReadTiers(id);
    }

private:
    // A list's records as read, with the last ones asked for by their id's low bits: a line asks
    // two or three times for the records its operation names, and the map's nodes stay put.
    template <typename Record>
    struct Kept {
        std::unordered_map<std::uint16_t, Found<Record>> records;
        std::array<std::pair<std::uint16_t, const Found<Record>*>, 64> recent{};
    };

    template <typename Record>
    static const Found<Record>* Recent(const Kept<Record>& kept, std::uint16_t id) {
        const auto& recent = kept.recent[id % kept.recent.size()];
        return recent.second != nullptr && recent.first == id ? recent.second : nullptr;
    }
    // The list's set is asked for only when the record is not kept yet.
    template <typename Record>
    const Found<Record>& Get(Kept<Record>& kept, CPResourceSet* (QLRCompte::*setOf)(), std::uint16_t id);
    const Found<Categorie>& ReadCategorie(std::uint16_t id);
    const Found<TauxTVA>& ReadTaux(std::uint16_t id);
    const Found<UserTiers>& ReadTiers(std::uint16_t id);

    QLRCompte& mCompte;
    std::optional<OSType> mDevise;
    std::optional<bool> mInEuros;
    Kept<Categorie> mCategories;
    Kept<TauxTVA> mTaux;
    Kept<UserTiers> mTiers;
};
