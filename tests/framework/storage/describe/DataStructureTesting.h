#pragma once
// Record types and their structures for the tests of data structures (and the interchange
// benchmarks): a record with a field of every type, and a wide record of 48 fields.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace testing_describe {

// Packed as stored records are, so that numbers lie at offsets a double& could not point to.
#pragma pack(push, 2)
struct Fiche {
    unsigned char piece[13];   // 'pstr', 12 characters
    unsigned char actif;       // 'bool'
    std::int16_t nombre;       // 'shrt'
    std::int32_t total;        // 'long'
    double montant;            // 'num ', at offset 20
    CPDate echeance;           // 'date'
    unsigned char lettre;      // 'char'
    std::uint8_t genre;        // 'enum'
    std::int16_t categorie;    // 'link'
    std::int16_t compte;       // 'rsid'
    OSType devise;             // 'code'
    RGBColor couleur;          // 'colr'
    CPFileSpec fichier;        // 'fspc'
    std::int16_t mois;         // a month number shown as its name
};
#pragma pack(pop)
static_assert(sizeof(Fiche) == 310 && offsetof(Fiche, montant) == 20);

using namespace cp_field_type;

constexpr CPFieldEntry kFicheFields[] = {
    CP_FIELD(Fiche, piece, "piec", kPString),
    CP_FIELD(Fiche, actif, "act?", kBoolean),
    CP_FIELD(Fiche, nombre, "nomb", kShort),
    CP_FIELD(Fiche, total, "totl", kLong),
    CP_FIELD(Fiche, montant, "mont", kNumber),
    CP_FIELD(Fiche, echeance, "eche", kDate),
    CP_FIELD(Fiche, lettre, "lett", kChar),
    CP_FIELD(Fiche, genre, "genr", kEnum),
    CP_FIELD(Fiche, categorie, "cate", kLink),
    CP_FIELD(Fiche, compte, "cpte", kResourceID),
    CP_FIELD(Fiche, devise, "devi", kCode),
    CP_FIELD(Fiche, couleur, "colr", kColor),
    CP_FIELD(Fiche, fichier, "fich", kFileSpec),
    CP_FIELD_AS(Fiche, mois, "mois", kPString, 256),
    CP_NO_FIELD(),
};
constexpr std::int16_t kFicheFieldCount = 15;

// Field numbers of the record above.
enum FicheField : std::int16_t {
    kPiece = 1, kActif, kNombre, kTotal, kMontant, kEcheance, kLettre, kGenre, kCategorie, kCompte,
    kDevise, kCouleur, kFichier, kMois, kVide,
};

// Display names in Mac Roman; the last place has none.
inline const char* const kFicheNames[] = {
    "Pi\x8F" "ce", "Actif", "Nombre", "Total", "Montant", "\x83" "ch\x8E" "ance", "Lettre", "Genre", "Cat\x8Egorie",
    "Compte", "Devise", "Couleur", "Fichier", "Mois", "",
};

class FicheStructure : public CPDataStructure {
public:
    FicheStructure() : CPDataStructure(CPFieldTable{kFicheFields}) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        name[0] = 0;
        if (n < 1 || n > kFicheFieldCount)
            return;
        const char* text = kFicheNames[n - 1];
        name[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(name + 1, text, name[0]);
    }
};

inline void SetPString(unsigned char* field, const std::string& text) {
    field[0] = static_cast<unsigned char>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

// A record with a distinct value in every field.
inline Fiche FilledFiche() {
    Fiche f;
    std::memset(static_cast<void*>(&f), 0, sizeof f);
    SetPString(f.piece, "F-2024/\x8E" "t\x8E");  // "été" in Mac Roman
    f.actif = 1;
    f.nombre = -1234;
    f.total = 1234567;
    f.montant = -1234.5;
    f.echeance = 3798957600u;  // 19 May 2024, 12:00 in Paris
    f.lettre = 'Q';
    f.genre = 200;
    f.categorie = 17;
    f.compte = -3;
    f.devise = FourCC("EUR ");
    f.couleur = {0x1234, 0x5678, 0x9ABC};
    SetPString(f.fichier.path, "/home/anne/Relev\x8E.csv");
    f.mois = 5;
    return f;
}

// ---- A wide record: the name and 47 fields -----------------------------------------------------

#pragma pack(push, 2)
struct WideGroup {
    unsigned char libelle[32];
    std::int16_t nombre;
    std::int32_t total;
    double montant;
    CPDate date;
    unsigned char actif;
    std::uint8_t genre;
};
struct WideRecord {
    WideGroup groups[8];
};
#pragma pack(pop)

constexpr std::int16_t kWideFieldCount = 48;

// The fields of groups[0]; later groups repeat them with the group number in their key's last
// character ('lib0', 'lib1' ...).
constexpr CPFieldEntry kWideGroupFields[] = {
    CP_FIELD(WideRecord, groups[0].libelle, "lib0", kPString),
    CP_FIELD(WideRecord, groups[0].nombre, "nbr0", kShort),
    CP_FIELD(WideRecord, groups[0].total, "tot0", kLong),
    CP_FIELD(WideRecord, groups[0].montant, "mnt0", kNumber),
    CP_FIELD(WideRecord, groups[0].date, "dat0", kDate),
    CP_FIELD(WideRecord, groups[0].actif, "act0", kBoolean),
};
constexpr int kWideGroupFieldCount = 6;

constexpr std::array<CPFieldEntry, kWideFieldCount> MakeWideFields() {
    std::array<CPFieldEntry, kWideFieldCount> fields{};
    fields[0] = CP_NAME_FIELD();
    for (int i = 0; i + 1 < kWideFieldCount; ++i) {
        const int group = i / kWideGroupFieldCount;
        CPFieldEntry field = kWideGroupFields[i % kWideGroupFieldCount];
        field.key += static_cast<OSType>(group);
        field.offset += group * static_cast<std::int32_t>(sizeof(WideGroup));
        fields[static_cast<std::size_t>(i + 1)] = field;
    }
    return fields;
}
inline constexpr std::array<CPFieldEntry, kWideFieldCount> kWideFields = MakeWideFields();

// "Nom", then "Libellé 1", "Nombre 1" ... "Actif 8" (the last group stops at "Date 8").
class WideStructure : public CPResourceStructure_T<WideRecord> {
public:
    explicit WideStructure(CPResourceSet_T<WideRecord>* set)
        : CPResourceStructure_T<WideRecord>(set, CPFieldTable{kWideFields}) {}

    void GetFieldName(std::int16_t n, StringPtr name) override {
        if (n <= 1) {
            CPResourceStructure::GetFieldName(n, name);
            return;
        }
        if (n > kWideFieldCount) {
            name[0] = 0;
            return;
        }
        static const char* const kKinds[] = {"Libell\x8E", "Nombre", "Total", "Montant", "Date", "Actif"};
        const std::string text = std::string(kKinds[(n - 2) % kWideGroupFieldCount]) + " " +
                                 std::to_string((n - 2) / kWideGroupFieldCount + 1);
        SetPString(name, text);
    }
};

// A record whose every field holds a value that depends on `seed`.
inline WideRecord FilledWideRecord(int seed) {
    WideRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    for (int g = 0; g < 8; ++g) {
        WideGroup& group = r.groups[g];
        SetPString(group.libelle, "Ligne " + std::to_string(seed) + "." + std::to_string(g));
        group.nombre = static_cast<std::int16_t>(seed * 10 + g);
        group.total = seed * 1000 + g;
        group.montant = seed + g / 4.0;
        group.date = 3798957600u + static_cast<CPDate>(86400 * g);
        group.actif = static_cast<unsigned char>((seed + g) % 2);
    }
    return r;
}

}  // namespace testing_describe
