#pragma once
// The tab-separated books export of another bookkeeping program: accounts with their bank
// details, categories, third parties, VAT rates, recurring operations, operations and fixed
// assets, one record per line, Mac Roman. The reader keeps them in memory in file order.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <deque>

struct ZDVCompte {
    Str255 nom = {};
    Str255 noCompte = {};
    unsigned char banque[32] = {};
    unsigned char etablissement[32] = {};
    unsigned char guichet[32] = {};
    unsigned char numeroCompte[32] = {};
    unsigned char cle[32] = {};
    double soldeInitial = 0.0;
};

struct ZDVCategorie {
    Str255 nom = {};
    Str255 noCompte = {};
    Str255 famille = {};
    std::uint8_t depense = 0;
};

struct ZDVTiers {
    Str255 nom = {};
    Str255 noCompte = {};
};

struct ZDVTVA {
    Str255 nom = {};
    Str255 noCompte = {};
    double taux = 0.0;
};

struct ZDVOperation {
    static constexpr int kColonnes = 4;

    // 1-based positions in the account list; 0: none.
    std::int16_t compte = 0;
    std::uint8_t virement = 0;
    std::int16_t compteVirement = 0;
    std::uint8_t bordereau = 0;
    std::uint8_t ligne = 0;
    CPDate date = 0;
    unsigned char reference[64] = {};
    Str255 libelle = {};
    double montant = 0.0;
    unsigned char categorie[kColonnes][64] = {};
    double montantColonne[kColonnes] = {};
    std::uint8_t achat = 0;
    std::uint8_t pointe = 0;
};

struct ZDVImmo {
    CPDate dateAchat = 0;
    Str255 nom = {};
    double montantAchat = 0.0;
    double taux = 0.0;
    double pourcentagePro = 100.0;
    std::uint8_t lineaire = 1;
};

struct ZDVAutomatique {
    std::int16_t compte = 0;
    CPDate prochaine = 0;
    Str255 libelle = {};
    Str255 montant = {};
    std::uint8_t sens = 0;
    unsigned char categorie[64] = {};
    std::uint8_t mensuel = 1;
    std::uint16_t periode = 0;
    CPDate dateLimite = 0;
};

// What the reader found, in file order (deques: an export may hold many large records); the
// last account is always the private one ("Privé").
struct ZDVLists {
    std::deque<ZDVCompte> comptes;
    std::deque<ZDVCategorie> categories;
    std::deque<ZDVTiers> tiers;
    std::deque<ZDVTVA> tvas;
    std::deque<ZDVOperation> operations;
    std::deque<ZDVImmo> immos;
    std::deque<ZDVAutomatique> automatiques;
};

// The private account's name, Mac Roman.
inline constexpr const char* kZDVPrive = "Priv\x8E";

// The file opens read-only and its first field is exactly "#Nom"; any failure gives false.
bool IsZDVFile(const CPFileSpec& file);

// Reads every line from the stream's position to its end. Short lines give their missing fields
// empty; unknown codes and unreadable values are passed over without a word. Stream errors pass
// out as exceptions.
void ReadZDVRecords(CPStream& stream, ZDVLists& lists);
