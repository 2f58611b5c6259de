#pragma once
// The records that describe an account: the information block of its file, its bank details,
// the defaults of a new operation, the settings of deposits and reconciliations, the user's
// postal identity; and the group's entry for each of its account files.

#include "model/records/AmountRecords.h"
#include "model/records/DataHeaders.h"

#include <cstdint>

#pragma pack(push, 2)

// The information block of an account file.
struct CompteInfos {
    CompteDataHeader header;
    std::uint8_t fileVersion;
    std::uint8_t creatorAppVersion;
    std::uint8_t modificationAppVersion;
    std::uint8_t crypt;
    unsigned char passWord[256];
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
    // The offset and the currency are stored in the writing host's order, as older files hold
    // them; a currency code keeps its 32-bit value.
    std::uint32_t historiqueOffset;
    OSType devise;
    std::uint8_t reload;
    std::uint8_t filler1;
    CPDate lastReloadDate;
    CPDate oldHackingDate;
    std::uint8_t converted;
    std::uint8_t typeOfCompte;
    CPDate lockDate;
    std::uint8_t compteNoPiece;
    std::uint8_t filler2;

    CompteInfos();

    static void ConvertToStorage(CompteInfos& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(CompteInfos& r, const CPDataEncoding& encoding);
    static void Convert(CompteInfos& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(CompteInfos& r);
};

// 'CPTE' of a group: one per account file, named after the account.
struct UserCompte {
    CPDate historique;
    // The account file's reference in the group's file references.
    std::uint16_t alias;
    // Which of the group's modules take the account in.
    std::uint8_t save;
    std::uint8_t solde;
    std::uint8_t bilan;
    std::uint8_t filters;
    std::uint8_t budget;
    std::uint8_t tresor;
    std::uint8_t titres;
    std::uint8_t pro;
    MontantSet reports;
    MontantSet sums;
    MontantSet plusValues;
    std::uint16_t devise;
    std::uint8_t hasPassword;
    std::uint8_t crypt;
    unsigned char password[256];
    double encours;
    std::uint8_t echeancier;
    // 1 cheque, 2 savings, 3 investment, 4 assets, 5 cash, 6 credit, 7 non-bank operations.
    std::uint8_t type;
    unsigned char ownerName[34];
    unsigned char bankName[52];
    CPDate lockDate;
    double soldeInternet;
    std::uint8_t filler1;
    std::uint8_t filler2;

    UserCompte();

    static void ConvertToStorage(UserCompte& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(UserCompte& r, const CPDataEncoding& encoding);
    static void Convert(UserCompte& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(UserCompte& r);
};

// One contact at the bank; its texts are converted by QLRCompteBanqueInfos.
struct QLRCompteBanqueContact {
    unsigned char Function[42];
    unsigned char Name[32];
    unsigned char Phone[22];

    QLRCompteBanqueContact() { ClearRecord(*this); }
};

// 'PREF' 900 of an account: its bank details. Texts only.
struct QLRCompteBanqueInfos {
    unsigned char banque[52];
    unsigned char etablissement[6];
    unsigned char guichet[6];
    unsigned char numeroCompte[12];
    unsigned char cleRIB[4];
    unsigned char adresse[72];
    unsigned char cp[10];
    unsigned char ville[32];
    unsigned char horaires[102];
    // Kept from older files, stored as they are.
    unsigned char oldCB1[20];
    unsigned char oldCB2[20];
    QLRCompteBanqueContact contacts[3];
    // Stored in the writing host's character set.
    unsigned char bic[12];
    unsigned char prefixIBAN[6];
    unsigned char noEmetteur[15];

    QLRCompteBanqueInfos() { ClearRecord(*this); }

    static void ConvertToStorage(QLRCompteBanqueInfos& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRCompteBanqueInfos& r, const CPDataEncoding& encoding);
    static void Convert(QLRCompteBanqueInfos& r, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'PREF' 901 of an account: what a new operation starts with.
struct QLRCompteDefaultValues {
    // 0 debit, 1 credit.
    std::uint8_t debCred;
    std::uint8_t status;
    std::uint16_t mode;
    std::uint16_t categorie;
    // A month rule.
    std::uint16_t mois;
    std::uint16_t tvaDep;
    std::uint16_t tvaRec;
    std::uint16_t affectation;

    QLRCompteDefaultValues();

    static void ConvertToStorage(QLRCompteDefaultValues& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRCompteDefaultValues& r, const CPDataEncoding& encoding);
    static void SwapBytes(QLRCompteDefaultValues& r);
};

// The settings of cheque deposits, inside the list preferences whose converter handles `no`.
struct RemiseInfos {
    unsigned char no[8];
    std::uint8_t group;
    std::uint8_t copyNoRemise;
    std::uint8_t copyNoPiece;
    std::uint8_t edit;

    RemiseInfos();
};

// The settings of a reconciliation, in memory only.
struct PointageInfos {
    std::uint8_t removeOp;
    std::uint8_t keepDate;
    CPDate date;
    unsigned char releve[6];

    PointageInfos() { ClearRecord(*this); }
};

// The postal identity of the user or the company: 'PREF' 1014 of an account, and the content
// of the group's identity preferences. Texts only.
struct QLRUserAddress {
    unsigned char company[32];
    unsigned char lastName[32];
    unsigned char firstName[32];
    unsigned char address1[32];
    unsigned char address2[32];
    unsigned char cp[32];
    unsigned char town[32];
    unsigned char country[32];
    unsigned char phone[32];
    unsigned char fax[32];
    unsigned char email[64];
    unsigned char siren[10];
    unsigned char etablissement[6];
    unsigned char codeAPE[6];

    QLRUserAddress() { ClearRecord(*this); }

    // Empties every text; IsEmpty: whether all fourteen are empty.
    void Clear();
    bool IsEmpty() const;

    static void ConvertToStorage(QLRUserAddress& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRUserAddress& r, const CPDataEncoding& encoding);
    static void Convert(QLRUserAddress& r, const CPDataEncoding& encoding, RecordDirection direction);
};

#pragma pack(pop)

QLR_CHECK_RECORD(CompteInfos, 382);
QLR_CHECK_FIELD(CompteInfos, header, 18, 0);
QLR_CHECK_FIELD(CompteInfos, fileVersion, 1, 18);
QLR_CHECK_FIELD(CompteInfos, creatorAppVersion, 1, 19);
QLR_CHECK_FIELD(CompteInfos, modificationAppVersion, 1, 20);
QLR_CHECK_FIELD(CompteInfos, crypt, 1, 21);
QLR_CHECK_FIELD(CompteInfos, passWord, 256, 22);
QLR_CHECK_FIELD(CompteInfos, report, 24, 278);
QLR_CHECK_FIELD(CompteInfos, total, 24, 302);
QLR_CHECK_FIELD(CompteInfos, tvaTotaux, 16, 326);
QLR_CHECK_FIELD(CompteInfos, autoIncrement, 2, 342);
QLR_CHECK_FIELD(CompteInfos, nbOfOperations, 2, 344);
QLR_CHECK_FIELD(CompteInfos, autoGenerate, 1, 346);
QLR_CHECK_FIELD(CompteInfos, linked, 1, 347);
QLR_CHECK_FIELD(CompteInfos, linkID, 2, 348);
QLR_CHECK_FIELD(CompteInfos, compteTVA, 1, 350);
QLR_CHECK_FIELD(CompteInfos, compteTitres, 1, 351);
QLR_CHECK_FIELD(CompteInfos, historiqueDate, 4, 352);
QLR_CHECK_FIELD(CompteInfos, historiqueOffset, 4, 356);
QLR_CHECK_FIELD(CompteInfos, devise, 4, 360);
QLR_CHECK_FIELD(CompteInfos, reload, 1, 364);
QLR_CHECK_FIELD(CompteInfos, filler1, 1, 365);
QLR_CHECK_FIELD(CompteInfos, lastReloadDate, 4, 366);
QLR_CHECK_FIELD(CompteInfos, oldHackingDate, 4, 370);
QLR_CHECK_FIELD(CompteInfos, converted, 1, 374);
QLR_CHECK_FIELD(CompteInfos, typeOfCompte, 1, 375);
QLR_CHECK_FIELD(CompteInfos, lockDate, 4, 376);
QLR_CHECK_FIELD(CompteInfos, compteNoPiece, 1, 380);
QLR_CHECK_FIELD(CompteInfos, filler2, 1, 381);

QLR_CHECK_RECORD(UserCompte, 456);
QLR_CHECK_FIELD(UserCompte, historique, 4, 0);
QLR_CHECK_FIELD(UserCompte, alias, 2, 4);
QLR_CHECK_FIELD(UserCompte, save, 1, 6);
QLR_CHECK_FIELD(UserCompte, solde, 1, 7);
QLR_CHECK_FIELD(UserCompte, bilan, 1, 8);
QLR_CHECK_FIELD(UserCompte, filters, 1, 9);
QLR_CHECK_FIELD(UserCompte, budget, 1, 10);
QLR_CHECK_FIELD(UserCompte, tresor, 1, 11);
QLR_CHECK_FIELD(UserCompte, titres, 1, 12);
QLR_CHECK_FIELD(UserCompte, pro, 1, 13);
QLR_CHECK_FIELD(UserCompte, reports, 24, 14);
QLR_CHECK_FIELD(UserCompte, sums, 24, 38);
QLR_CHECK_FIELD(UserCompte, plusValues, 24, 62);
QLR_CHECK_FIELD(UserCompte, devise, 2, 86);
QLR_CHECK_FIELD(UserCompte, hasPassword, 1, 88);
QLR_CHECK_FIELD(UserCompte, crypt, 1, 89);
QLR_CHECK_FIELD(UserCompte, password, 256, 90);
QLR_CHECK_FIELD(UserCompte, encours, 8, 346);
QLR_CHECK_FIELD(UserCompte, echeancier, 1, 354);
QLR_CHECK_FIELD(UserCompte, type, 1, 355);
QLR_CHECK_FIELD(UserCompte, ownerName, 34, 356);
QLR_CHECK_FIELD(UserCompte, bankName, 52, 390);
QLR_CHECK_FIELD(UserCompte, lockDate, 4, 442);
QLR_CHECK_FIELD(UserCompte, soldeInternet, 8, 446);
QLR_CHECK_FIELD(UserCompte, filler1, 1, 454);
QLR_CHECK_FIELD(UserCompte, filler2, 1, 455);

QLR_CHECK_RECORD(QLRCompteBanqueContact, 96);
QLR_CHECK_FIELD(QLRCompteBanqueContact, Function, 42, 0);
QLR_CHECK_FIELD(QLRCompteBanqueContact, Name, 32, 42);
QLR_CHECK_FIELD(QLRCompteBanqueContact, Phone, 22, 74);

QLR_CHECK_RECORD(QLRCompteBanqueInfos, 657);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, banque, 52, 0);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, etablissement, 6, 52);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, guichet, 6, 58);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, numeroCompte, 12, 64);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, cleRIB, 4, 76);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, adresse, 72, 80);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, cp, 10, 152);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, ville, 32, 162);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, horaires, 102, 194);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, oldCB1, 20, 296);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, oldCB2, 20, 316);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, contacts, 288, 336);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, contacts[1], 96, 432);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, contacts[2], 96, 528);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, bic, 12, 624);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, prefixIBAN, 6, 636);
QLR_CHECK_FIELD(QLRCompteBanqueInfos, noEmetteur, 15, 642);

QLR_CHECK_RECORD(QLRCompteDefaultValues, 14);
QLR_CHECK_FIELD(QLRCompteDefaultValues, debCred, 1, 0);
QLR_CHECK_FIELD(QLRCompteDefaultValues, status, 1, 1);
QLR_CHECK_FIELD(QLRCompteDefaultValues, mode, 2, 2);
QLR_CHECK_FIELD(QLRCompteDefaultValues, categorie, 2, 4);
QLR_CHECK_FIELD(QLRCompteDefaultValues, mois, 2, 6);
QLR_CHECK_FIELD(QLRCompteDefaultValues, tvaDep, 2, 8);
QLR_CHECK_FIELD(QLRCompteDefaultValues, tvaRec, 2, 10);
QLR_CHECK_FIELD(QLRCompteDefaultValues, affectation, 2, 12);

QLR_CHECK_RECORD(RemiseInfos, 12);
QLR_CHECK_FIELD(RemiseInfos, no, 8, 0);
QLR_CHECK_FIELD(RemiseInfos, group, 1, 8);
QLR_CHECK_FIELD(RemiseInfos, copyNoRemise, 1, 9);
QLR_CHECK_FIELD(RemiseInfos, copyNoPiece, 1, 10);
QLR_CHECK_FIELD(RemiseInfos, edit, 1, 11);

QLR_CHECK_RECORD(PointageInfos, 12);
QLR_CHECK_FIELD(PointageInfos, removeOp, 1, 0);
QLR_CHECK_FIELD(PointageInfos, keepDate, 1, 1);
QLR_CHECK_FIELD(PointageInfos, date, 4, 2);
QLR_CHECK_FIELD(PointageInfos, releve, 6, 6);

QLR_CHECK_RECORD(QLRUserAddress, 406);
QLR_CHECK_FIELD(QLRUserAddress, company, 32, 0);
QLR_CHECK_FIELD(QLRUserAddress, lastName, 32, 32);
QLR_CHECK_FIELD(QLRUserAddress, firstName, 32, 64);
QLR_CHECK_FIELD(QLRUserAddress, address1, 32, 96);
QLR_CHECK_FIELD(QLRUserAddress, address2, 32, 128);
QLR_CHECK_FIELD(QLRUserAddress, cp, 32, 160);
QLR_CHECK_FIELD(QLRUserAddress, town, 32, 192);
QLR_CHECK_FIELD(QLRUserAddress, country, 32, 224);
QLR_CHECK_FIELD(QLRUserAddress, phone, 32, 256);
QLR_CHECK_FIELD(QLRUserAddress, fax, 32, 288);
QLR_CHECK_FIELD(QLRUserAddress, email, 64, 320);
QLR_CHECK_FIELD(QLRUserAddress, siren, 10, 384);
QLR_CHECK_FIELD(QLRUserAddress, etablissement, 6, 394);
QLR_CHECK_FIELD(QLRUserAddress, codeAPE, 6, 400);
