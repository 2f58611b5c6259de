#pragma once
// The records of the version-3 files: the account file's data part (information block,
// operations, split lines, each behind the 18-byte header that alone also stands before the saved
// totals) and the group file's invoice blocks (a header, the invoice's data id, then one part of
// the invoice).
//
// Currency codes (`devise`, `deviseOrigine`) are never swapped; single bytes are stored as they
// are. Unlike the resource records of an account, every other number here is swapped,
// `historiqueOffset`, `affectation` and `automatique` included.

#include "model/records/AmountRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/DataHeaders.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/PreferenceRecordSupport.h"

#include <cstdint>

#pragma pack(push, 2)

// Starts every record of a version-3 account's data part.
struct QLR3CompteDataHeader : RecordDataHeader {
    // Kind of the header that stands before the saved totals.
    static constexpr std::uint8_t kSavedTotalsKind = 4;

    using RecordDataHeader::RecordDataHeader;
};

// The information block at the start of a version-3 account file.
struct QLR3CompteInfos {
    QLR3CompteDataHeader header;
    // Must be 0 to open.
    std::uint8_t fileVersion;
    std::uint8_t creatorAppVersion;
    std::uint8_t modificationAppVersion;
    std::uint8_t crypt;
    unsigned char passWord[256];
    // Initial balances, and the sums of the live operations, by status.
    MontantSet report;
    MontantSet total;
    TvaMontant tvaTotaux;
    std::uint16_t autoIncrement;
    std::uint16_t nbOfOperations;
    std::uint8_t autoGenerate;
    std::uint8_t linked;
    std::uint16_t linkID;
    std::uint8_t compteTVA;
    std::uint8_t compteTitres;
    CPDate historiqueDate;
    // Bytes of history between the block and the current records.
    std::uint32_t historiqueOffset;
    OSType devise;
    // 1: recompute every total at the next opening.
    std::uint8_t reload;
    std::uint8_t reserved1;
    CPDate lastReloadDate;
    // Kept as read.
    CPDate reservedDate;
    std::uint8_t converted;
    std::uint8_t typeOfCompte;
    CPDate lockDate;
    std::uint8_t compteNoPiece;
    std::uint8_t reserved2;

    QLR3CompteInfos();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3CompteInfos);
};

// An operation of a version-3 account file.
struct QLR3Operation {
    QLR3CompteDataHeader header;
    CPDate date;
    unsigned char libelle[100];
    std::uint8_t fictive;
    std::uint8_t filler1;
    double montant;
    std::uint16_t tva;
    double montantTva;
    std::uint16_t sousOpsNbr;
    double montantSousOp;
    std::uint16_t mode;
    unsigned char noCheque[8];
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint8_t status;
    std::uint8_t filler2;
    CPDate datePointe;
    unsigned char releve[6];
    std::uint8_t isATitre;
    std::uint8_t filler3;
    std::uint16_t titre;
    double quantity;
    // The transfer's destination.
    std::uint16_t virement;
    std::uint32_t virementKey;
    std::uint32_t virementTargetKey;
    std::uint16_t note;
    std::uint16_t pj;
    double montantTvaSousOp;
    std::uint16_t tiers;
    std::uint16_t affaire;
    OSType deviseOrigine;
    double montantOrigine;
    std::uint32_t facture;
    std::uint16_t affectation;
    std::uint16_t automatique;
    unsigned char noPiece[13];
    std::uint8_t filler4;
    std::uint16_t pourcentagePerso;

    QLR3Operation();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3Operation);

    // Field by field between the stored record and the data model's, both in memory form. Texts
    // keep at most 99 (label), 7 (cheque), 5 (statement) and 12 (voucher) characters, and never
    // read past their field; the rest of a text field is zero.
    static void FromModel(QLR3Operation& stored, const Operation& operation);
    static void ToModel(const QLR3Operation& stored, Operation& operation);
};

// A split line of a version-3 account file.
struct QLR3SousOperation {
    QLR3CompteDataHeader header;
    // Data id of the parent operation.
    std::uint16_t operation;
    unsigned char libelle[100];
    double montant;
    std::uint16_t tva;
    double montantTva;
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint8_t pieceJointe;
    std::uint8_t filler;
    std::uint16_t tiers;
    std::uint16_t affaire;
    OSType deviseOrigine;
    double montantOrigine;
    std::uint16_t affectation;
    std::uint16_t note;
    std::uint16_t pj;
    std::uint16_t pourcentagePerso;

    QLR3SousOperation();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3SousOperation);

    // As for the operation; the label keeps at most 99 characters.
    static void FromModel(QLR3SousOperation& stored, const SousOperation& split);
    static void ToModel(const QLR3SousOperation& stored, SousOperation& split);
};

// Kinds of the blocks of a version-3 group's invoices (`header.type`).
namespace invoice_block_kind {
constexpr std::uint8_t kInvoiceAddress = 3;
constexpr std::uint8_t kDeliveryAddress = 4;
constexpr std::uint8_t kExtraTexts = 5;
constexpr std::uint8_t kLine = 6;
}  // namespace invoice_block_kind

// Invoice blocks: the header, the data id of the invoice they belong to, then the part.
struct QLR3UserDataItemBloc {
    UserDataHeader header;
    std::uint32_t facture;
    // Kept as they are.
    unsigned char data[8];

    QLR3UserDataItemBloc();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3UserDataItemBloc);
};

struct QLR3UserDataExtraBloc {
    UserDataHeader header;
    std::uint32_t facture;
    FactureExtra extra;

    QLR3UserDataExtraBloc();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3UserDataExtraBloc);
};

struct QLR3UserDataAddressBloc {
    UserDataHeader header;
    std::uint32_t facture;
    FactureAddress address;

    // The invoice address, or the delivery address.
    explicit QLR3UserDataAddressBloc(std::uint8_t kind = invoice_block_kind::kInvoiceAddress);

    QLR_DECLARE_RECORD_CONVERTERS(QLR3UserDataAddressBloc);
};

struct QLR3UserDataLigneBloc {
    UserDataHeader header;
    std::uint32_t facture;
    LigneFacture ligne;

    QLR3UserDataLigneBloc();

    QLR_DECLARE_RECORD_CONVERTERS(QLR3UserDataLigneBloc);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLR3CompteDataHeader, 18);

QLR_CHECK_RECORD(QLR3CompteInfos, 382);
QLR_CHECK_FIELD(QLR3CompteInfos, header, 18, 0);
QLR_CHECK_FIELD(QLR3CompteInfos, fileVersion, 1, 18);
QLR_CHECK_FIELD(QLR3CompteInfos, creatorAppVersion, 1, 19);
QLR_CHECK_FIELD(QLR3CompteInfos, modificationAppVersion, 1, 20);
QLR_CHECK_FIELD(QLR3CompteInfos, crypt, 1, 21);
QLR_CHECK_FIELD(QLR3CompteInfos, passWord, 256, 22);
QLR_CHECK_FIELD(QLR3CompteInfos, report, 24, 278);
QLR_CHECK_FIELD(QLR3CompteInfos, total, 24, 302);
QLR_CHECK_FIELD(QLR3CompteInfos, tvaTotaux, 16, 326);
QLR_CHECK_FIELD(QLR3CompteInfos, autoIncrement, 2, 342);
QLR_CHECK_FIELD(QLR3CompteInfos, nbOfOperations, 2, 344);
QLR_CHECK_FIELD(QLR3CompteInfos, autoGenerate, 1, 346);
QLR_CHECK_FIELD(QLR3CompteInfos, linked, 1, 347);
QLR_CHECK_FIELD(QLR3CompteInfos, linkID, 2, 348);
QLR_CHECK_FIELD(QLR3CompteInfos, compteTVA, 1, 350);
QLR_CHECK_FIELD(QLR3CompteInfos, compteTitres, 1, 351);
QLR_CHECK_FIELD(QLR3CompteInfos, historiqueDate, 4, 352);
QLR_CHECK_FIELD(QLR3CompteInfos, historiqueOffset, 4, 356);
QLR_CHECK_FIELD(QLR3CompteInfos, devise, 4, 360);
QLR_CHECK_FIELD(QLR3CompteInfos, reload, 1, 364);
QLR_CHECK_FIELD(QLR3CompteInfos, lastReloadDate, 4, 366);
QLR_CHECK_FIELD(QLR3CompteInfos, reservedDate, 4, 370);
QLR_CHECK_FIELD(QLR3CompteInfos, converted, 1, 374);
QLR_CHECK_FIELD(QLR3CompteInfos, typeOfCompte, 1, 375);
QLR_CHECK_FIELD(QLR3CompteInfos, lockDate, 4, 376);
QLR_CHECK_FIELD(QLR3CompteInfos, compteNoPiece, 1, 380);

QLR_CHECK_RECORD(QLR3Operation, 252);
QLR_CHECK_FIELD(QLR3Operation, header, 18, 0);
QLR_CHECK_FIELD(QLR3Operation, date, 4, 18);
QLR_CHECK_FIELD(QLR3Operation, libelle, 100, 22);
QLR_CHECK_FIELD(QLR3Operation, fictive, 1, 122);
QLR_CHECK_FIELD(QLR3Operation, montant, 8, 124);
QLR_CHECK_FIELD(QLR3Operation, tva, 2, 132);
QLR_CHECK_FIELD(QLR3Operation, montantTva, 8, 134);
QLR_CHECK_FIELD(QLR3Operation, sousOpsNbr, 2, 142);
QLR_CHECK_FIELD(QLR3Operation, montantSousOp, 8, 144);
QLR_CHECK_FIELD(QLR3Operation, mode, 2, 152);
QLR_CHECK_FIELD(QLR3Operation, noCheque, 8, 154);
QLR_CHECK_FIELD(QLR3Operation, categorie, 2, 162);
QLR_CHECK_FIELD(QLR3Operation, mois, 2, 164);
QLR_CHECK_FIELD(QLR3Operation, status, 1, 166);
QLR_CHECK_FIELD(QLR3Operation, datePointe, 4, 168);
QLR_CHECK_FIELD(QLR3Operation, releve, 6, 172);
QLR_CHECK_FIELD(QLR3Operation, isATitre, 1, 178);
QLR_CHECK_FIELD(QLR3Operation, titre, 2, 180);
QLR_CHECK_FIELD(QLR3Operation, quantity, 8, 182);
QLR_CHECK_FIELD(QLR3Operation, virement, 2, 190);
QLR_CHECK_FIELD(QLR3Operation, virementKey, 4, 192);
QLR_CHECK_FIELD(QLR3Operation, virementTargetKey, 4, 196);
QLR_CHECK_FIELD(QLR3Operation, note, 2, 200);
QLR_CHECK_FIELD(QLR3Operation, pj, 2, 202);
QLR_CHECK_FIELD(QLR3Operation, montantTvaSousOp, 8, 204);
QLR_CHECK_FIELD(QLR3Operation, tiers, 2, 212);
QLR_CHECK_FIELD(QLR3Operation, affaire, 2, 214);
QLR_CHECK_FIELD(QLR3Operation, deviseOrigine, 4, 216);
QLR_CHECK_FIELD(QLR3Operation, montantOrigine, 8, 220);
QLR_CHECK_FIELD(QLR3Operation, facture, 4, 228);
QLR_CHECK_FIELD(QLR3Operation, affectation, 2, 232);
QLR_CHECK_FIELD(QLR3Operation, automatique, 2, 234);
QLR_CHECK_FIELD(QLR3Operation, noPiece, 13, 236);
QLR_CHECK_FIELD(QLR3Operation, pourcentagePerso, 2, 250);

QLR_CHECK_RECORD(QLR3SousOperation, 168);
QLR_CHECK_FIELD(QLR3SousOperation, header, 18, 0);
QLR_CHECK_FIELD(QLR3SousOperation, operation, 2, 18);
QLR_CHECK_FIELD(QLR3SousOperation, libelle, 100, 20);
QLR_CHECK_FIELD(QLR3SousOperation, montant, 8, 120);
QLR_CHECK_FIELD(QLR3SousOperation, tva, 2, 128);
QLR_CHECK_FIELD(QLR3SousOperation, montantTva, 8, 130);
QLR_CHECK_FIELD(QLR3SousOperation, categorie, 2, 138);
QLR_CHECK_FIELD(QLR3SousOperation, mois, 2, 140);
QLR_CHECK_FIELD(QLR3SousOperation, pieceJointe, 1, 142);
QLR_CHECK_FIELD(QLR3SousOperation, tiers, 2, 144);
QLR_CHECK_FIELD(QLR3SousOperation, affaire, 2, 146);
QLR_CHECK_FIELD(QLR3SousOperation, deviseOrigine, 4, 148);
QLR_CHECK_FIELD(QLR3SousOperation, montantOrigine, 8, 152);
QLR_CHECK_FIELD(QLR3SousOperation, affectation, 2, 160);
QLR_CHECK_FIELD(QLR3SousOperation, note, 2, 162);
QLR_CHECK_FIELD(QLR3SousOperation, pj, 2, 164);
QLR_CHECK_FIELD(QLR3SousOperation, pourcentagePerso, 2, 166);

#define QLR_CHECK_INVOICE_BLOCK(Type, part, partSize)                                          \
    QLR_CHECK_RECORD(Type, 22 + (partSize));                                                   \
    QLR_CHECK_FIELD(Type, header, 18, 0);                                                      \
    QLR_CHECK_FIELD(Type, facture, 4, 18);                                                     \
    QLR_CHECK_FIELD(Type, part, (partSize), 22)

QLR_CHECK_INVOICE_BLOCK(QLR3UserDataItemBloc, data, 8);
QLR_CHECK_INVOICE_BLOCK(QLR3UserDataExtraBloc, extra, 288);
QLR_CHECK_INVOICE_BLOCK(QLR3UserDataAddressBloc, address, 314);
QLR_CHECK_INVOICE_BLOCK(QLR3UserDataLigneBloc, ligne, 172);

#undef QLR_CHECK_INVOICE_BLOCK
