#pragma once
// The account's currency and the categories, VAT rates and third parties as the accounting entry
// lines read them: each read from its file at its first request, then kept. An export holds one
// for its length (QLRCompte::EntryListsHold) instead of reading the files two or three times a
// line; nothing changes the lists while it runs, and the next export reads them afresh.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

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
    };

    explicit QLRCompteEntryLists(QLRCompte& compte) : mCompte(compte) {}

    OSType Devise();
    double ToEuro(double amount);
    const Found<Categorie>& GetCategorie(std::uint16_t id);
    const Found<TauxTVA>& GetTaux(std::uint16_t id);
    const Found<UserTiers>& GetTiers(std::uint16_t id);

private:
    template <typename Record>
    static const Found<Record>& Get(std::unordered_map<std::uint16_t, Found<Record>>& kept, CPResourceSet* set,
                                    std::uint16_t id);

    QLRCompte& mCompte;
    std::optional<OSType> mDevise;
    std::optional<bool> mInEuros;
    std::unordered_map<std::uint16_t, Found<Categorie>> mCategories;
    std::unordered_map<std::uint16_t, Found<TauxTVA>> mTaux;
    std::unordered_map<std::uint16_t, Found<UserTiers>> mTiers;
};
