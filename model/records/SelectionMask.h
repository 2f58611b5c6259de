#pragma once
// The selection mask: the criteria by which operations are selected. Its six list criteria are
// blocks of 16-bit record ids (a flattened array with a 2-byte count), null for an empty list;
// the mask owns them. A mask copied byte by byte shares its lists with its source, and only one
// of the two may be disposed.

#include "model/records/RecordConventions.h"
#include "platform/memory/Handles.h"

#include <cstdint>

#pragma pack(push, 2)

struct QLRSelectionMask {
    // The modes of the criteria whose key ends in M: 1 no condition, 2 equal, 3 different,
    // 4 between, 5 not between, 6 at least (starts with), 7 at most (ends with).
    static constexpr std::int16_t kNoCondition = 1;
    // `libelleOperateur`.
    static constexpr std::uint8_t kAllWords = 0;
    static constexpr std::uint8_t kAnyWord = 1;
    // Words of `libelle` are separated by the not-sign.
    static constexpr unsigned char kWordSeparator = 0xC2;

    std::int16_t libelleMode;        // 'libM'
    std::uint8_t libelleOperateur;   // 'libO'
    unsigned char libelle[256];      // 'libl'
    std::int16_t montantMode;        // 'mntM'
    std::int16_t montantType;        // 'mntT': 1 either side, 2 expense, 3 income
    double montantMin;               // 'mnt<'
    double montantMax;               // 'mnt>'
    std::int16_t dateMode;           // 'datM'
    unsigned char dateMin[33];       // 'dat<', a date text
    unsigned char dateMax[33];       // 'dat>'
    std::uint8_t prevu;              // 'prev'
    std::uint8_t engage;             // 'enga'
    std::uint8_t pointe;             // 'poin'
    Handle modes;                    // 'mode'
    std::int16_t chequeMode;         // 'chqM'
    unsigned char chequeMin[8];      // 'chq<'
    unsigned char chequeMax[8];      // 'chq>'
    Handle categories;               // 'cate'
    Handle affectations;             // 'affe'
    std::uint8_t mois[12];           // 'mois', January first
    Handle tauxTVA;                  // 'tva '
    std::int16_t tvaMode;            // 'tvaM'
    std::int16_t tvaType;            // 'tvaT'
    double tvaMin;                   // 'tva<'
    double tvaMax;                   // 'tva>'
    std::int16_t datePointeMode;     // 'daPM'
    unsigned char datePointeMin[33]; // 'daP<'
    unsigned char datePointeMax[33]; // 'daP>'
    std::int16_t releveMode;         // 'relM'
    unsigned char releveMin[6];      // 'rel<'
    unsigned char releveMax[6];      // 'rel>'
    std::int16_t selectionMode;      // 'selM'
    std::uint8_t sousOps;            // 'ssop'
    std::int16_t pieceMode;          // 'pieM'
    unsigned char pieceMin[13];      // 'pie<'
    unsigned char pieceMax[13];      // 'pie>'
    Handle tiers;                    // 'tier'
    Handle affaires;                 // 'affa'

    QLRSelectionMask() { Init(*this); }

    // The empty mask: no criterion. Lists become null without being freed.
    static void Init(QLRSelectionMask& mask);
    // Frees the lists that are not null, and leaves them null.
    static void Dispose(QLRSelectionMask& mask);
    // Every field, with the destination's own copies of the lists; the destination's former
    // lists are not freed. When a copy fails the destination is left as it was.
    static void Copy(QLRSelectionMask& destination, const QLRSelectionMask& source);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLRSelectionMask, 564);
QLR_CHECK_FIELD(QLRSelectionMask, libelleMode, 2, 0);
QLR_CHECK_FIELD(QLRSelectionMask, libelleOperateur, 1, 2);
QLR_CHECK_FIELD(QLRSelectionMask, libelle, 256, 3);
QLR_CHECK_FIELD(QLRSelectionMask, montantMode, 2, 260);
QLR_CHECK_FIELD(QLRSelectionMask, montantType, 2, 262);
QLR_CHECK_FIELD(QLRSelectionMask, montantMin, 8, 264);
QLR_CHECK_FIELD(QLRSelectionMask, montantMax, 8, 272);
QLR_CHECK_FIELD(QLRSelectionMask, dateMode, 2, 280);
QLR_CHECK_FIELD(QLRSelectionMask, dateMin, 33, 282);
QLR_CHECK_FIELD(QLRSelectionMask, dateMax, 33, 315);
QLR_CHECK_FIELD(QLRSelectionMask, prevu, 1, 348);
QLR_CHECK_FIELD(QLRSelectionMask, engage, 1, 349);
QLR_CHECK_FIELD(QLRSelectionMask, pointe, 1, 350);
QLR_CHECK_FIELD(QLRSelectionMask, modes, 8, 352);
QLR_CHECK_FIELD(QLRSelectionMask, chequeMode, 2, 360);
QLR_CHECK_FIELD(QLRSelectionMask, chequeMin, 8, 362);
QLR_CHECK_FIELD(QLRSelectionMask, chequeMax, 8, 370);
QLR_CHECK_FIELD(QLRSelectionMask, categories, 8, 378);
QLR_CHECK_FIELD(QLRSelectionMask, affectations, 8, 386);
QLR_CHECK_FIELD(QLRSelectionMask, mois, 12, 394);
QLR_CHECK_FIELD(QLRSelectionMask, tauxTVA, 8, 406);
QLR_CHECK_FIELD(QLRSelectionMask, tvaMode, 2, 414);
QLR_CHECK_FIELD(QLRSelectionMask, tvaType, 2, 416);
QLR_CHECK_FIELD(QLRSelectionMask, tvaMin, 8, 418);
QLR_CHECK_FIELD(QLRSelectionMask, tvaMax, 8, 426);
QLR_CHECK_FIELD(QLRSelectionMask, datePointeMode, 2, 434);
QLR_CHECK_FIELD(QLRSelectionMask, datePointeMin, 33, 436);
QLR_CHECK_FIELD(QLRSelectionMask, datePointeMax, 33, 469);
QLR_CHECK_FIELD(QLRSelectionMask, releveMode, 2, 502);
QLR_CHECK_FIELD(QLRSelectionMask, releveMin, 6, 504);
QLR_CHECK_FIELD(QLRSelectionMask, releveMax, 6, 510);
QLR_CHECK_FIELD(QLRSelectionMask, selectionMode, 2, 516);
QLR_CHECK_FIELD(QLRSelectionMask, sousOps, 1, 518);
QLR_CHECK_FIELD(QLRSelectionMask, pieceMode, 2, 520);
QLR_CHECK_FIELD(QLRSelectionMask, pieceMin, 13, 522);
QLR_CHECK_FIELD(QLRSelectionMask, pieceMax, 13, 535);
QLR_CHECK_FIELD(QLRSelectionMask, tiers, 8, 548);
QLR_CHECK_FIELD(QLRSelectionMask, affaires, 8, 556);
