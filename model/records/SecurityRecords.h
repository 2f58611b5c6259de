#pragma once
// Securities: the record of a security with its opening position, last prices and up to eight
// splits, and the in-memory figure of a taxable disposal.

#include "model/records/RecordConventions.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// `from` old units become `to` new units on `date`. The date keeps the 1904 origin in every
// storage: it is swapped but never moved to another origin.
struct TitreSplit {
    CPDate date;
    std::uint16_t from;
    std::uint16_t to;

    TitreSplit() { ClearRecord(*this); }

    static void SwapBytes(TitreSplit& split);
};

// A security ('TITR'), named by its resource name.
struct Titre {
    static constexpr std::size_t kMaxSplits = 8;

    unsigned char codeSICOVAM[12];
    double initialQuantity;
    double initialSolde;
    // Weighted average purchase price of the opening position.
    double initialPAMP;
    double coursAchat;
    // The last quote.
    double coursVente;
    CPDate dateMAJ;
    unsigned char codeISIN[14];
    // Splits in use, from the first; a damaged record may claim more than the eight slots.
    std::uint16_t nbOfSplits;
    TitreSplit splits[kMaxSplits];

    Titre() { ClearRecord(*this); }

    // Sums the `from` and `to` of the splits in use dated on or before `date` (by day); false
    // when none counts, both sums then 0.
    bool GetSplitsUpTo(CPDate date, std::uint32_t& fromSum, std::uint32_t& toSum) const;
    // The same for the splits dated after `after` and on or before `upTo`.
    bool GetSplitsBetween(CPDate after, CPDate upTo, std::uint32_t& fromSum, std::uint32_t& toSum) const;

    static void ConvertToStorage(Titre& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Titre& r, const CPDataEncoding& encoding);
    static void Convert(Titre& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Titre& r);
};

// A taxable disposal, in memory only: no converters.
struct TitreFiscData {
    std::uint32_t date;
    double quantite;
    double montant;

    TitreFiscData() { ClearRecord(*this); }
};

#pragma pack(pop)

QLR_CHECK_RECORD(TitreSplit, 8);
QLR_CHECK_FIELD(TitreSplit, date, 4, 0);
QLR_CHECK_FIELD(TitreSplit, from, 2, 4);
QLR_CHECK_FIELD(TitreSplit, to, 2, 6);

QLR_CHECK_RECORD(Titre, 136);
QLR_CHECK_FIELD(Titre, codeSICOVAM, 12, 0);
QLR_CHECK_FIELD(Titre, initialQuantity, 8, 12);
QLR_CHECK_FIELD(Titre, initialSolde, 8, 20);
QLR_CHECK_FIELD(Titre, initialPAMP, 8, 28);
QLR_CHECK_FIELD(Titre, coursAchat, 8, 36);
QLR_CHECK_FIELD(Titre, coursVente, 8, 44);
QLR_CHECK_FIELD(Titre, dateMAJ, 4, 52);
QLR_CHECK_FIELD(Titre, codeISIN, 14, 56);
QLR_CHECK_FIELD(Titre, nbOfSplits, 2, 70);
QLR_CHECK_FIELD(Titre, splits, 64, 72);
QLR_CHECK_FIELD(Titre, splits[7].date, 4, 128);
QLR_CHECK_FIELD(Titre, splits[7].from, 2, 132);
QLR_CHECK_FIELD(Titre, splits[7].to, 2, 134);

QLR_CHECK_RECORD(TitreFiscData, 20);
QLR_CHECK_FIELD(TitreFiscData, date, 4, 0);
QLR_CHECK_FIELD(TitreFiscData, quantite, 8, 4);
QLR_CHECK_FIELD(TitreFiscData, montant, 8, 12);
