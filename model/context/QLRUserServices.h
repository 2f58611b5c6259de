#pragma once
// What the data model asks of the open group of accounts. The group document implements it;
// tests use doubles. Only one group is open at a time: the application's current group.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPResourceSet;
class QLRCompteServices;
class Facture;
struct CPFileSpec;

class QLRUserServices {
public:
    virtual ~QLRUserServices() = default;

    // Invoices, whole, known by their position in the group's invoice store (as an operation by
    // its position: the data id may repeat). Each change is stored and broadcast ('USER').
    virtual void ChangeFacture(std::uint32_t position, const Facture& facture) = 0;
    virtual void DeleteFacture(std::uint32_t position) = 0;
    // In the store's order.
    virtual bool FirstFacture(Facture& facture, std::int32_t& position) = 0;
    virtual bool NextFacture(Facture& facture, std::int32_t& position) = 0;
    virtual void GetFacture(std::uint32_t position, Facture& facture) = 0;
    // The document's eco-contribution total, from invoicing's totals routine over the group's
    // VAT rates and articles.
    virtual double GetFactureTotalEcoParticipation(const Facture& facture) = 0;

    // The accounts of the group, by 1-based position in its list.
    virtual bool FindOpenCompte(std::int32_t position, QLRCompteServices*& compte, std::int16_t flag) = 0;
    virtual bool GetCompteFileSpec(std::int32_t position, CPFileSpec& file, std::int16_t flag) = 0;

    // Settings.
    virtual std::int16_t GetArticleDecimals() = 0;
    virtual std::int16_t GetDecimales() = 0;
    virtual std::uint32_t GetRegimeTva() = 0;
    virtual bool HasPrecompte() = 0;
    // The `monnaie` of the currency of that code; empty for 0 or an unknown code.
    virtual void GetDeviseName(OSType code, StringPtr name) = 0;

    // Categories filed under budget items and families.
    virtual bool GetCategoriePoste(ConstStringPtr categorie, std::int16_t& posteID) = 0;
    virtual bool GetCategorieFamille(ConstStringPtr categorie, std::int16_t& familleID) = 0;
    virtual bool SetCategoriePoste(ConstStringPtr categorie, ConstStringPtr poste, bool create) = 0;
    virtual bool SetCategorieFamille(ConstStringPtr categorie, ConstStringPtr famille, bool create) = 0;

    // The group's sets.
    virtual CPResourceSet* GetAffaires() = 0;
    virtual CPResourceSet* GetAffectations() = 0;
    virtual CPResourceSet* GetArticles() = 0;
    virtual CPResourceSet* GetCatFamilies() = 0;
    // The group's accounts ('CPTE'), named after their files.
    virtual CPResourceSet* GetComptes() = 0;
    virtual CPResourceSet* GetExternIDs() = 0;
    virtual CPResourceSet* GetExternLinks() = 0;
    virtual CPResourceSet* GetModes() = 0;
    virtual CPResourceSet* GetPostes() = 0;
    virtual CPResourceSet* GetTauxTVA() = 0;
    virtual CPResourceSet* GetTiers() = 0;
};

// The application's current group: set by the container when a group opens, cleared when it
// goes; null while none is open.
QLRUserServices* GetCurrentUserPreferences();
void SetCurrentUserPreferences(QLRUserServices* group);
