#pragma once
// The selection mask of quotes, delivery notes and invoices: the criteria the user fills in the
// invoice mask dialog, which become a stored selection of coded criteria (1000 to 1022) tested
// against document headers. Records of the group's lists are named by their names in the stored
// selection. The mask owns its four id lists (flattened arrays of 16-bit ids with a 2-byte
// count); it is copied only with Copy and disposed of with Dispose.

#include "framework/storage/describe/CPSelection.h"

#include <cstdint>

class QLRUserServices;
struct FactureHeader;

// What each criterion of an invoice selection tests.
namespace qlr_facture_subject {
constexpr std::int16_t kDate = 1000;        // the date by kind
constexpr std::int16_t kNumero = 1001;      // the number by kind
constexpr std::int16_t kLibelle = 1002;
constexpr std::int16_t kEtat = 1003;
constexpr std::int16_t kDateDevis = 1004;
constexpr std::int16_t kNoDevis = 1005;
constexpr std::int16_t kDateBL = 1006;
constexpr std::int16_t kNoBL = 1007;
constexpr std::int16_t kDateFacture = 1008;
constexpr std::int16_t kNoFacture = 1009;
constexpr std::int16_t kReference = 1010;
constexpr std::int16_t kTotalHT = 1011;
constexpr std::int16_t kTotalTTC = 1012;
constexpr std::int16_t kEcheance = 1013;
constexpr std::int16_t kSolde = 1014;
constexpr std::int16_t kSoldee = 1015;
constexpr std::int16_t kRelances = 1016;
constexpr std::int16_t kMois = 1017;
constexpr std::int16_t kClient = 1018;
constexpr std::int16_t kAffaire = 1019;
constexpr std::int16_t kMode = 1020;
constexpr std::int16_t kAffectation = 1021;
constexpr std::int16_t kEtatDevis = 1022;
}  // namespace qlr_facture_subject

// Modes are those of the selection writers: 1 no condition, 2 equal, 3 different, 4 between,
// 5 not between, 6 from (at least, begins with), 7 up to (at most, ends with).
struct QLRFacturesSelMask {
    // How the invoice list applies the mask; no part of the selection.
    std::int16_t selectionMode;
    std::int16_t dateMode;
    unsigned char dateMin[33];
    unsigned char dateMax[33];
    std::int16_t numeroMode;
    unsigned char numeroMin[13];
    unsigned char numeroMax[13];
    // Travels with the record; no criterion reads it.
    std::int16_t option;
    // The list operator of the label words: 0 every word, otherwise any.
    std::uint8_t libelleMode;
    // Words separated by the character 194.
    unsigned char libelle[256];
    // Kinds shown: quotes, delivery notes, invoices.
    std::uint8_t devis;
    std::uint8_t bonsLivraison;
    std::uint8_t factures;
    // Quote states shown: in progress, accepted, refused.
    std::uint8_t devisEnCours;
    std::uint8_t devisAcceptes;
    std::uint8_t devisRefuses;
    std::int16_t dateDevisMode;
    unsigned char dateDevisMin[33];
    unsigned char dateDevisMax[33];
    std::int16_t noDevisMode;
    unsigned char noDevisMin[13];
    unsigned char noDevisMax[13];
    std::int16_t dateBLMode;
    unsigned char dateBLMin[33];
    unsigned char dateBLMax[33];
    std::int16_t noBLMode;
    unsigned char noBLMin[13];
    unsigned char noBLMax[13];
    std::int16_t dateFactureMode;
    unsigned char dateFactureMin[33];
    unsigned char dateFactureMax[33];
    std::int16_t noFactureMode;
    unsigned char noFactureMin[13];
    unsigned char noFactureMax[13];
    unsigned char reference[13];
    std::int16_t totalHTMode;
    double totalHTMin;
    double totalHTMax;
    std::int16_t totalTTCMode;
    double totalTTCMin;
    double totalTTCMax;
    std::int16_t echeanceMode;
    unsigned char echeanceMin[33];
    unsigned char echeanceMax[33];
    std::int16_t soldeMode;
    double soldeMin;
    double soldeMax;
    std::uint8_t soldees;
    std::uint8_t nonSoldees;
    std::int16_t relancesMode;
    std::int32_t relancesMin;
    std::int32_t relancesMax;
    // January first.
    std::uint8_t mois[12];
    Handle modes;
    Handle clients;
    Handle affaires;
    Handle affectations;

    QLRFacturesSelMask() { Init(*this); }

    // Every criterion open, no list; former lists are dropped, not freed.
    static void Init(QLRFacturesSelMask& mask);
    // Frees the lists present, and leaves them empty.
    static void Dispose(QLRFacturesSelMask& mask);
    // Every field but the selection mode, which the target keeps, with copies of the source's
    // lists; the target's former lists are freed unless they are the source's own.
    static void Copy(QLRFacturesSelMask& target, const QLRFacturesSelMask& source);

    // A new selection of the mask's criteria in `selection`, which the caller owns; false, the
    // handle empty, when building failed.
    static bool BuildSelection(const QLRFacturesSelMask& mask, Handle& selection, const CPDataEncoding& encoding,
                               QLRUserServices& group);
    // The mask a stored selection stands for, from the defaults (selection mode 1); false when
    // the selection cannot be read.
    static bool FromSelection(QLRFacturesSelMask& mask, Handle selection, const CPDataEncoding& encoding,
                              QLRUserServices& group);
    // Whether the header satisfies the selection; false when it cannot be read.
    static bool Matches(QLRUserServices& group, const FactureHeader& header, Handle selection,
                        const CPDataEncoding& encoding);
    // The evaluator's call-back: the group and the header. A code outside 1000-1022 passes
    // (fails when negated).
    static bool EvaluateCriterion(void* group, void* header, Handle selection, const CPDataEncoding& encoding,
                                  std::int16_t code, std::uint8_t negative, std::uint8_t comparator,
                                  const CPSelectionParam& param, std::uint32_t& offset);
};
