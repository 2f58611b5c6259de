#pragma once
// Quotes, delivery notes and invoices of a group: the header of a document and its lines (dated
// entries of the group file, tied by the header's data id), the extra texts, the totals by VAT
// rate, and the grouping value and row reference of the invoice list.

#include "model/records/DataHeaders.h"

#include <cstdint>

class QLRUserServices;

// What a header built for a group reads of the group's artist-author settings.
class FactureGroupSettings {
public:
    virtual ~FactureGroupSettings() = default;
    // False when the group exempts the current year from withholding.
    virtual bool HasPrecompte() const = 0;
    virtual std::uint32_t GetRegimeTva() const = 0;
};

#pragma pack(push, 2)

struct FactureHeader {
    static constexpr std::uint8_t kDevis = 1;
    static constexpr std::uint8_t kBonLivraison = 2;
    static constexpr std::uint8_t kFacture = 3;

    UserDataHeader header;
    CPDate date;
    unsigned char numero[13];
    std::uint8_t reserved1;
    unsigned char libelle[100];
    unsigned char reference[13];
    std::uint8_t reserved2;
    // A third party of the group.
    std::uint16_t client;
    std::uint8_t hasLivraison;
    // 1 quote, 2 delivery note, 3 invoice.
    std::uint8_t etat;
    CPDate date_devis;
    unsigned char no_devis[13];
    std::uint8_t reserved3;
    CPDate date_bl;
    unsigned char no_bl[13];
    std::uint8_t reserved4;
    // A currency code, never swapped.
    OSType devise;
    double total_ht;
    double total_tva;
    double total_ttc;
    // Payment terms.
    std::uint8_t modalite;
    std::uint8_t reserved5;
    CPDate echeance;
    // Amount still due.
    double solde;
    std::uint8_t soldee;
    std::uint8_t reserved6;
    std::uint16_t relances;
    CPDate relance1;
    CPDate relance2;
    CPDate relance3;
    // An account of the group, and the data id of the operation in it.
    std::uint16_t compte;
    std::uint32_t operation;
    std::uint16_t mode;
    std::uint8_t prevu;
    std::uint8_t reserved7;
    std::uint16_t affaire;
    // Attribution month 1-12.
    std::uint16_t mois;
    std::uint16_t note;
    std::uint16_t pj;
    std::uint16_t affectation;
    // 1 in progress, 2 accepted, 3 refused.
    std::uint8_t etatDevis;
    // 1: social contributions are withheld.
    std::uint8_t precompte;
    std::uint16_t regimeTva;

    // An invoice, paid in the first terms, attributed to January.
    FactureHeader();
    // The same, with the group's withholding and VAT regime.
    explicit FactureHeader(const FactureGroupSettings& group);
    explicit FactureHeader(QLRUserServices& group);

    // The date and number of the document's state: the quote's, the delivery note's, or the
    // invoice's. A state other than 1-3 has no number.
    CPDate GetDocumentDate() const;
    void GetDocumentNumber(StringPtr number) const;

    static void ConvertToStorage(FactureHeader& facture, const CPDataEncoding& encoding);
    static void ConvertFromStorage(FactureHeader& facture, const CPDataEncoding& encoding);
    static void Convert(FactureHeader& facture, const CPDataEncoding& encoding, RecordDirection direction);
};

struct LigneFacture {
    UserDataHeader header;
    // Data id of the document's FactureHeader.
    std::uint32_t facture;
    unsigned char libelle[100];
    // The article's reference, or a special line ("=ZERO", "=SSTOT", "=TOTAL").
    unsigned char reference[13];
    std::uint8_t reserved;
    std::uint16_t article;
    double quantity;
    // Unit price excluding VAT, eco-contribution included.
    double pu;
    // Discount in per cent.
    double remise;
    std::uint16_t tauxTVA;
    double ecoParticipation;

    static constexpr std::uint8_t kArticleLine = 0;
    static constexpr std::uint8_t kTextLine = 1;
    static constexpr std::uint8_t kZeroLine = 2;
    static constexpr std::uint8_t kSubtotalLine = 3;
    static constexpr std::uint8_t kTotalLine = 4;

    LigneFacture();

    // Quantity times the price, the discount taken off the price without its eco-contribution,
    // rounded to `decimals`.
    double GetTotalHT(int decimals) const;
    // No reference, or one that begins with "=".
    bool IsSpecial() const;
    // kTextLine without a reference, a marker's kind, else kArticleLine.
    std::uint8_t GetLineKind() const;

    static void ConvertToStorage(LigneFacture& ligne, const CPDataEncoding& encoding);
    static void ConvertFromStorage(LigneFacture& ligne, const CPDataEncoding& encoding);
    static void Convert(LigneFacture& ligne, const CPDataEncoding& encoding, RecordDirection direction);
};

struct FactureExtra {
    // The customer's intra-community VAT number.
    unsigned char nii[32];
    unsigned char commentaire1[64];
    unsigned char commentaire2[64];
    unsigned char commentaire3[64];
    unsigned char commentaire4[64];

    FactureExtra() { ClearRecord(*this); }

    bool IsEmpty() const;

    static void ConvertToStorage(FactureExtra& extra, const CPDataEncoding& encoding);
    static void ConvertFromStorage(FactureExtra& extra, const CPDataEncoding& encoding);
    static void Convert(FactureExtra& extra, const CPDataEncoding& encoding, RecordDirection direction);
};

// A document's totals for one VAT rate; in memory only.
struct FactureTVATotal {
    double taux;
    double totalHT;
    double totalTVA;

    FactureTVATotal() { ClearRecord(*this); }
};

// The grouping value of an invoice list row: a sort column, and what the rows of one group share
// under it. The kind is kept in the writing host's byte order.
struct QLRFacturesGroupPref {
    std::uint16_t classement;
    std::uint8_t extended;
    std::uint8_t reserved;
    union {
        // A date class, `soldee`, or `etat` and `etatDevis`.
        std::uint8_t bytes[4];
        // An id or a number; kind 22 swaps both halves.
        std::uint16_t numbers[2];
        // A currency code, never swapped.
        OSType code;
    } data;

    // Kind 1, extended.
    QLRFacturesGroupPref();

    static void ConvertToStorage(QLRFacturesGroupPref& group, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRFacturesGroupPref& group, const CPDataEncoding& encoding);
    static void SwapBytes(QLRFacturesGroupPref& group);

    // The group value of `facture` for `kind` (1-30); a kind outside leaves the value as it was.
    void FromFacture(std::uint16_t kind, const FactureHeader& facture, std::uint8_t extendedFlag);
    // Same kind and value; kinds without a value are never equal.
    bool Equals(const QLRFacturesGroupPref& other) const;
};

// A row of the invoice list: a document (type 1) or the head of a group of documents (type 2),
// with the document's id. The type is kept in the writing host's byte order.
struct FacturesDataItem {
    static constexpr std::uint16_t kDocument = 1;
    static constexpr std::uint16_t kGroup = 2;

    std::uint16_t type;
    std::uint32_t id;
    // Group rows: 1 expanded, 0 collapsed.
    std::uint8_t expanded;
    std::uint8_t reserved;

    FacturesDataItem() { ClearRecord(*this); }

    static void ConvertToStorage(FacturesDataItem& item, const CPDataEncoding& encoding);
    static void ConvertFromStorage(FacturesDataItem& item, const CPDataEncoding& encoding);
    static void SwapBytes(FacturesDataItem& item);

    // Same type, a document or a group, and the same id.
    bool Equals(const FacturesDataItem& other) const;
};

#pragma pack(pop)

// The order of two documents by an invoice-list column 1-29: negative, 0 or positive as a sorts
// before, with or after b; 0 for any other column. Linked names are looked up in each side's
// own group; a missing group, link or record sorts first.
int CompareFactureHeaders(QLRUserServices* groupA, const FactureHeader& a, QLRUserServices* groupB,
                          const FactureHeader& b, std::int16_t column);

QLR_CHECK_RECORD(FactureHeader, 272);
QLR_CHECK_FIELD(FactureHeader, header, 18, 0);
QLR_CHECK_FIELD(FactureHeader, date, 4, 18);
QLR_CHECK_FIELD(FactureHeader, numero, 13, 22);
QLR_CHECK_FIELD(FactureHeader, libelle, 100, 36);
QLR_CHECK_FIELD(FactureHeader, reference, 13, 136);
QLR_CHECK_FIELD(FactureHeader, client, 2, 150);
QLR_CHECK_FIELD(FactureHeader, hasLivraison, 1, 152);
QLR_CHECK_FIELD(FactureHeader, etat, 1, 153);
QLR_CHECK_FIELD(FactureHeader, date_devis, 4, 154);
QLR_CHECK_FIELD(FactureHeader, no_devis, 13, 158);
QLR_CHECK_FIELD(FactureHeader, date_bl, 4, 172);
QLR_CHECK_FIELD(FactureHeader, no_bl, 13, 176);
QLR_CHECK_FIELD(FactureHeader, devise, 4, 190);
QLR_CHECK_FIELD(FactureHeader, total_ht, 8, 194);
QLR_CHECK_FIELD(FactureHeader, total_tva, 8, 202);
QLR_CHECK_FIELD(FactureHeader, total_ttc, 8, 210);
QLR_CHECK_FIELD(FactureHeader, modalite, 1, 218);
QLR_CHECK_FIELD(FactureHeader, echeance, 4, 220);
QLR_CHECK_FIELD(FactureHeader, solde, 8, 224);
QLR_CHECK_FIELD(FactureHeader, soldee, 1, 232);
QLR_CHECK_FIELD(FactureHeader, relances, 2, 234);
QLR_CHECK_FIELD(FactureHeader, relance1, 4, 236);
QLR_CHECK_FIELD(FactureHeader, relance2, 4, 240);
QLR_CHECK_FIELD(FactureHeader, relance3, 4, 244);
QLR_CHECK_FIELD(FactureHeader, compte, 2, 248);
QLR_CHECK_FIELD(FactureHeader, operation, 4, 250);
QLR_CHECK_FIELD(FactureHeader, mode, 2, 254);
QLR_CHECK_FIELD(FactureHeader, prevu, 1, 256);
QLR_CHECK_FIELD(FactureHeader, affaire, 2, 258);
QLR_CHECK_FIELD(FactureHeader, mois, 2, 260);
QLR_CHECK_FIELD(FactureHeader, note, 2, 262);
QLR_CHECK_FIELD(FactureHeader, pj, 2, 264);
QLR_CHECK_FIELD(FactureHeader, affectation, 2, 266);
QLR_CHECK_FIELD(FactureHeader, etatDevis, 1, 268);
QLR_CHECK_FIELD(FactureHeader, precompte, 1, 269);
QLR_CHECK_FIELD(FactureHeader, regimeTva, 2, 270);

QLR_CHECK_RECORD(LigneFacture, 172);
QLR_CHECK_FIELD(LigneFacture, header, 18, 0);
QLR_CHECK_FIELD(LigneFacture, facture, 4, 18);
QLR_CHECK_FIELD(LigneFacture, libelle, 100, 22);
QLR_CHECK_FIELD(LigneFacture, reference, 13, 122);
QLR_CHECK_FIELD(LigneFacture, article, 2, 136);
QLR_CHECK_FIELD(LigneFacture, quantity, 8, 138);
QLR_CHECK_FIELD(LigneFacture, pu, 8, 146);
QLR_CHECK_FIELD(LigneFacture, remise, 8, 154);
QLR_CHECK_FIELD(LigneFacture, tauxTVA, 2, 162);
QLR_CHECK_FIELD(LigneFacture, ecoParticipation, 8, 164);

QLR_CHECK_RECORD(FactureExtra, 288);
QLR_CHECK_FIELD(FactureExtra, nii, 32, 0);
QLR_CHECK_FIELD(FactureExtra, commentaire1, 64, 32);
QLR_CHECK_FIELD(FactureExtra, commentaire2, 64, 96);
QLR_CHECK_FIELD(FactureExtra, commentaire3, 64, 160);
QLR_CHECK_FIELD(FactureExtra, commentaire4, 64, 224);

QLR_CHECK_RECORD(FactureTVATotal, 24);
QLR_CHECK_FIELD(FactureTVATotal, taux, 8, 0);
QLR_CHECK_FIELD(FactureTVATotal, totalHT, 8, 8);
QLR_CHECK_FIELD(FactureTVATotal, totalTVA, 8, 16);

QLR_CHECK_RECORD(QLRFacturesGroupPref, 8);
QLR_CHECK_FIELD(QLRFacturesGroupPref, classement, 2, 0);
QLR_CHECK_FIELD(QLRFacturesGroupPref, extended, 1, 2);
QLR_CHECK_FIELD(QLRFacturesGroupPref, data, 4, 4);

QLR_CHECK_RECORD(FacturesDataItem, 8);
QLR_CHECK_FIELD(FacturesDataItem, type, 2, 0);
QLR_CHECK_FIELD(FacturesDataItem, id, 4, 2);
QLR_CHECK_FIELD(FacturesDataItem, expanded, 1, 6);
