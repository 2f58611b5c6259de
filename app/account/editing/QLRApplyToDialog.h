#pragma once
// The apply-to dialog of the operation list: the fields to change in every selected row, each
// with its box, pre-filled with what the rows share.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class QLRCompte;

// Held in memory only; each field follows its apply flag, in the classic two-byte packing.
#pragma pack(push, 2)
struct ApplyInfos {
    std::uint8_t hasLibelle = 0;
    unsigned char libelle[256] = {0};
    std::uint8_t hasDebCred = 0;
    std::uint8_t debCred = 0;
    std::uint8_t hasStatus = 0;
    std::uint8_t status = 1;
    std::uint8_t hasMode = 0;
    std::int16_t mode = 0;
    std::uint8_t hasTva = 0;
    std::int16_t tva = 0;
    std::uint8_t hasDate = 0;
    CPDate date = 0;
    std::uint8_t hasDatePointe = 0;
    CPDate datePointe = 0;
    std::uint8_t hasReleve = 0;
    unsigned char releve[6] = {0};
    std::uint8_t hasCategorie = 0;
    std::int16_t categorie = 0;
    std::uint8_t hasAffectation = 0;
    std::int16_t affectation = 0;
    std::uint8_t hasMois = 0;
    std::int16_t mois = 1;
    std::uint8_t hasVirement = 0;
    std::int16_t virementId = 0;
    std::uint8_t hasTiers = 0;
    std::int16_t tiers = 0;
    std::uint8_t hasAffaire = 0;
    std::int16_t affaire = 0;
};
#pragma pack(pop)
static_assert(sizeof(ApplyInfos) == 310);

// True on OK: the flags say which shown fields to apply (never the VAT rate, the allocation or
// the business case); on false the record is as it was.
bool RunApplyToDialog(QLRCompte& compte, ApplyInfos& infos);
