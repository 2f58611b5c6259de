/*
 * Gives model code a group of accounts that holds nothing: searches fail, changes are dropped, and
 * the decimals, VAT regime and precompte answers come from public fields that a test can change
 * between calls. Code under test reaches the group through GetCurrentUserPreferences, so a test
 * builds a GroupDouble and then a CurrentGroupScope over it. The scope does not own the group,
 * which has to outlive it.
 */
#pragma once
// A stand-in for the open group of accounts: neutral answers everywhere, with the settings a test
// sets, and a scope that makes it the application's current group.

#include "model/context/QLRUserServices.h"

#include <cstdint>

namespace testing_model {

class GroupDouble : public QLRUserServices {
public:
    std::int16_t decimales = 2;
    std::int16_t articleDecimals = 4;
    std::uint32_t regimeTva = 0;
    bool precompte = true;

    void ChangeFacture(std::uint32_t, const Facture&) override {}
    void DeleteFacture(std::uint32_t) override {}
    // False at once ends a walk over the invoices before its first step; the record and the
    // position are left as the caller had them.
    bool FirstFacture(Facture&, std::int32_t&) override { return false; }
    bool NextFacture(Facture&, std::int32_t&) override { return false; }
    void GetFacture(std::uint32_t, Facture&) override {}
    double GetFactureTotalEcoParticipation(const Facture&) override { return 0; }

    bool FindOpenCompte(std::int32_t, QLRCompteServices*& compte, std::int16_t) override {
        // Cleared as well as answering false, so a caller's old pointer cannot be taken for a
        // found account.
        compte = nullptr;
        return false;
    }
    bool GetCompteFileSpec(std::int32_t, CPFileSpec&, std::int16_t) override { return false; }

    std::int16_t GetArticleDecimals() override { return articleDecimals; }
    std::int16_t GetDecimales() override { return decimales; }
    std::uint32_t GetRegimeTva() override { return regimeTva; }
    bool HasPrecompte() override { return precompte; }
    // An empty Pascal string: the length byte alone is written.
    void GetDeviseName(OSType, StringPtr name) override { name[0] = 0; }

    bool GetCategoriePoste(ConstStringPtr, std::int16_t&) override { return false; }
    bool GetCategorieFamille(ConstStringPtr, std::int16_t&) override { return false; }
    bool SetCategoriePoste(ConstStringPtr, ConstStringPtr, bool) override { return false; }
    bool SetCategorieFamille(ConstStringPtr, ConstStringPtr, bool) override { return false; }

    // These answer null rather than an empty set, so code run against this double has to cope with
    // having no set.
    CPResourceSet* GetAffaires() override { return nullptr; }
    CPResourceSet* GetAffectations() override { return nullptr; }
    CPResourceSet* GetArticles() override { return nullptr; }
    CPResourceSet* GetCatFamilies() override { return nullptr; }
    CPResourceSet* GetComptes() override { return nullptr; }
    CPResourceSet* GetExternIDs() override { return nullptr; }
    CPResourceSet* GetExternLinks() override { return nullptr; }
    CPResourceSet* GetModes() override { return nullptr; }
    CPResourceSet* GetPostes() override { return nullptr; }
    CPResourceSet* GetTauxTVA() override { return nullptr; }
    CPResourceSet* GetTiers() override { return nullptr; }
};

// The group is the current one for the scope's life; the former one comes back after.
class CurrentGroupScope {
public:
    // The former group is read in the initialiser, before the body replaces it. Nested scopes must
    // end in reverse order, or an outer group would be put back too early.
    explicit CurrentGroupScope(QLRUserServices* group) : mFormer(GetCurrentUserPreferences()) {
        SetCurrentUserPreferences(group);
    }
    ~CurrentGroupScope() { SetCurrentUserPreferences(mFormer); }
    CurrentGroupScope(const CurrentGroupScope&) = delete;
    CurrentGroupScope& operator=(const CurrentGroupScope&) = delete;

private:
    QLRUserServices* mFormer;
};

}  // namespace testing_model
