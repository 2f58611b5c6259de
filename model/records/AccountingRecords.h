#pragma once
// The settings the accounting features keep between runs (export of entries, import of a chart
// or of entries, the accountant's file, the periods of the printed reports), and the in-memory
// records of the accounting exchange.

#include "framework/internet/CPComptaReleveItem.h"
#include "model/records/RecordConventions.h"

#include <cstdint>

#pragma pack(push, 2)

// An account of the chart as the settings name it: its number and its label.
struct CompteComptable {
    unsigned char noCompte[16];
    unsigned char libelle[256];

    CompteComptable() { ClearRecord(*this); }

    static void Convert(CompteComptable& account, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'PREF' 902: the last export of accounting entries.
struct QLRExportComptableInfos {
    std::uint8_t formatEcritures;
    std::uint8_t exportSelection;
    CPDate exportFrom;
    CPDate exportUpto;
    std::uint8_t exportAchatVente;
    std::uint8_t exportBanque;
    unsigned char journalAchat[6];
    unsigned char journalVente[6];
    // Opening entries ("AN") or bank ("BQ"), as the constructor's flag chose.
    unsigned char journalANBanque[6];
    unsigned char journalOD[6];
    CompteComptable compteClient;
    CompteComptable compteFournisseur;
    CompteComptable compteBanque;
    CompteComptable compteCharges;
    CompteComptable compteProduits;
    CompteComptable compteTvaDeductible;
    CompteComptable compteTvaRecuperee;
    std::uint8_t formatPlan;
    std::uint8_t whichComptes;
    std::uint8_t aNouveaux;
    std::uint8_t reserved;

    // `openingJournal`: the third journal defaults to the opening entries rather than the bank.
    explicit QLRExportComptableInfos(bool openingJournal = false);

    // Ready for a new export: the whole of last year when no period is set, the accounts'
    // labels from the defaults; their numbers and the journals stay.
    void InitDefaults();

    static void ConvertToStorage(QLRExportComptableInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRExportComptableInfos& infos, const CPDataEncoding& encoding);
    static void Convert(QLRExportComptableInfos& infos, const CPDataEncoding& encoding, RecordDirection direction);
};

// 'PREF' 903: the last import of a chart of accounts or of entries.
struct QLRImportComptableInfos {
    std::uint8_t notUsed1;
    std::uint8_t formatPlan;
    std::uint8_t importExistingComptes;
    std::uint8_t createTva;
    std::uint8_t notUsed2;
    std::uint8_t formatEcritures;
    CompteComptable compteBanque;

    QLRImportComptableInfos();

    static void ConvertToStorage(QLRImportComptableInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRImportComptableInfos& infos, const CPDataEncoding& encoding);
    static void Convert(QLRImportComptableInfos& infos, const CPDataEncoding& encoding, RecordDirection direction);
};

// The accountant's file. The fiscal-year bounds keep the 1904 origin in every storage: files
// already written hold them so.
struct QLRDossierComptableInfos {
    CPDate debutExercice;
    CPDate finExercice;
    unsigned char cabinet[32];
    unsigned char comptable[64];
    std::uint8_t optionLetter;
    std::uint8_t optionListePieces;
    std::uint8_t optionModificationsTVA;
    std::uint8_t optionEmployes;

    QLRDossierComptableInfos();

    static void ConvertToStorage(QLRDossierComptableInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRDossierComptableInfos& infos, const CPDataEncoding& encoding);
    static void Convert(QLRDossierComptableInfos& infos, const CPDataEncoding& encoding, RecordDirection direction);
};

// The settings of the printed reports: a period (the previous year by default), which accounts,
// and one byte of each report's own.
struct QLRHonorairesReportInfos {
    CPDate debut;
    CPDate fin;
    std::uint8_t whichComptes;
    std::uint8_t reserved;

    QLRHonorairesReportInfos();

    static void ConvertToStorage(QLRHonorairesReportInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRHonorairesReportInfos& infos, const CPDataEncoding& encoding);
};

struct QLRCategoriesReportInfos {
    CPDate debut;
    CPDate fin;
    std::uint8_t whichComptes;
    // 1: by reconciliation date.
    std::uint8_t datePointage;

    QLRCategoriesReportInfos();

    static void ConvertToStorage(QLRCategoriesReportInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRCategoriesReportInfos& infos, const CPDataEncoding& encoding);
};

struct QLRTiersReportInfos {
    CPDate debut;
    CPDate fin;
    std::uint8_t whichComptes;
    // 1: by reconciliation date.
    std::uint8_t datePointage;

    QLRTiersReportInfos();

    static void ConvertToStorage(QLRTiersReportInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRTiersReportInfos& infos, const CPDataEncoding& encoding);
};

struct QLRTVAReportInfos {
    CPDate debut;
    CPDate fin;
    std::uint8_t whichComptes;
    // 1: by VAT date.
    std::uint8_t sortByDateTva;

    QLRTVAReportInfos();

    static void ConvertToStorage(QLRTVAReportInfos& infos, const CPDataEncoding& encoding);
    static void ConvertFromStorage(QLRTVAReportInfos& infos, const CPDataEncoding& encoding);
};

#pragma pack(pop)

QLR_CHECK_RECORD(CompteComptable, 272);
QLR_CHECK_FIELD(CompteComptable, noCompte, 16, 0);
QLR_CHECK_FIELD(CompteComptable, libelle, 256, 16);

QLR_CHECK_RECORD(QLRExportComptableInfos, 1944);
QLR_CHECK_FIELD(QLRExportComptableInfos, formatEcritures, 1, 0);
QLR_CHECK_FIELD(QLRExportComptableInfos, exportSelection, 1, 1);
QLR_CHECK_FIELD(QLRExportComptableInfos, exportFrom, 4, 2);
QLR_CHECK_FIELD(QLRExportComptableInfos, exportUpto, 4, 6);
QLR_CHECK_FIELD(QLRExportComptableInfos, exportAchatVente, 1, 10);
QLR_CHECK_FIELD(QLRExportComptableInfos, exportBanque, 1, 11);
QLR_CHECK_FIELD(QLRExportComptableInfos, journalAchat, 6, 12);
QLR_CHECK_FIELD(QLRExportComptableInfos, journalVente, 6, 18);
QLR_CHECK_FIELD(QLRExportComptableInfos, journalANBanque, 6, 24);
QLR_CHECK_FIELD(QLRExportComptableInfos, journalOD, 6, 30);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteClient, 272, 36);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteFournisseur, 272, 308);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteBanque, 272, 580);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteCharges, 272, 852);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteProduits, 272, 1124);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteTvaDeductible, 272, 1396);
QLR_CHECK_FIELD(QLRExportComptableInfos, compteTvaRecuperee, 272, 1668);
QLR_CHECK_FIELD(QLRExportComptableInfos, formatPlan, 1, 1940);
QLR_CHECK_FIELD(QLRExportComptableInfos, whichComptes, 1, 1941);
QLR_CHECK_FIELD(QLRExportComptableInfos, aNouveaux, 1, 1942);
QLR_CHECK_FIELD(QLRExportComptableInfos, reserved, 1, 1943);

QLR_CHECK_RECORD(QLRImportComptableInfos, 278);
QLR_CHECK_FIELD(QLRImportComptableInfos, notUsed1, 1, 0);
QLR_CHECK_FIELD(QLRImportComptableInfos, formatPlan, 1, 1);
QLR_CHECK_FIELD(QLRImportComptableInfos, importExistingComptes, 1, 2);
QLR_CHECK_FIELD(QLRImportComptableInfos, createTva, 1, 3);
QLR_CHECK_FIELD(QLRImportComptableInfos, notUsed2, 1, 4);
QLR_CHECK_FIELD(QLRImportComptableInfos, formatEcritures, 1, 5);
QLR_CHECK_FIELD(QLRImportComptableInfos, compteBanque, 272, 6);

QLR_CHECK_RECORD(QLRDossierComptableInfos, 108);
QLR_CHECK_FIELD(QLRDossierComptableInfos, debutExercice, 4, 0);
QLR_CHECK_FIELD(QLRDossierComptableInfos, finExercice, 4, 4);
QLR_CHECK_FIELD(QLRDossierComptableInfos, cabinet, 32, 8);
QLR_CHECK_FIELD(QLRDossierComptableInfos, comptable, 64, 40);
QLR_CHECK_FIELD(QLRDossierComptableInfos, optionLetter, 1, 104);
QLR_CHECK_FIELD(QLRDossierComptableInfos, optionListePieces, 1, 105);
QLR_CHECK_FIELD(QLRDossierComptableInfos, optionModificationsTVA, 1, 106);
QLR_CHECK_FIELD(QLRDossierComptableInfos, optionEmployes, 1, 107);

#define QLR_CHECK_REPORT_INFOS(Type, ninth)                                                    \
    QLR_CHECK_RECORD(Type, 10);                                                                \
    QLR_CHECK_FIELD(Type, debut, 4, 0);                                                        \
    QLR_CHECK_FIELD(Type, fin, 4, 4);                                                          \
    QLR_CHECK_FIELD(Type, whichComptes, 1, 8);                                                 \
    QLR_CHECK_FIELD(Type, ninth, 1, 9)

QLR_CHECK_REPORT_INFOS(QLRHonorairesReportInfos, reserved);
QLR_CHECK_REPORT_INFOS(QLRCategoriesReportInfos, datePointage);
QLR_CHECK_REPORT_INFOS(QLRTiersReportInfos, datePointage);
QLR_CHECK_REPORT_INFOS(QLRTVAReportInfos, sortByDateTva);

#undef QLR_CHECK_REPORT_INFOS

// ---- Accounting exchange ---------------------------------------------------------------------
// Built by the exchange, kept in arrays and written out field by field; never stored in a
// document, so their layout binds nothing on disk and they have no converters. Texts hold a
// length byte and room for the characters named.

// An account of a chart of accounts.
struct CPComptaCompte {
    unsigned char numero[15];
    unsigned char intitule[256];

    CPComptaCompte() { ClearRecord(*this); }
    // The number cut to its first 14 characters, the label whole.
    CPComptaCompte(ConstStringPtr number, ConstStringPtr label);
};

// One line of an accounting entry.
struct CPComptaEcriture {
    // Creation date of the operation the line comes from.
    CPDate creation;
    // Twice the operation's data id, plus a side bit.
    std::uint32_t mouvement;
    CPDate date;
    unsigned char journal[5];
    CPComptaCompte compte;
    unsigned char libelle[256];
    double debit;
    double credit;
    unsigned char devise[4];
    double montantEuro;
    unsigned char piece[15];
    unsigned char lettrage[4];
    CPComptaCompte centralisateur;
    CPComptaCompte auxiliaire;
    CPComptaCompte analytique;
    // Not filled by the entry builders.
    std::uint8_t flag;
    CPDate date2;
    unsigned char texte1[256];
    unsigned char texte2[256];

    // Creation, date and the second date read the clock once each.
    CPComptaEcriture();

    // The other side of the movement: debit and credit exchanged, the euro amount negated.
    void Reverse();
    // "E" alone, "EUR" or "XEU", exactly.
    bool IsEuro() const;
};

// The class of a chart account by its number's first characters: 1 charges (6), 2 products (7),
// 3 fixed assets (2), each with at least 2 characters; 5 clients (411), 6 suppliers (401),
// 4 VAT (445), each with at least 4; 0 otherwise.
std::int16_t GetComptaAccountClass(ConstStringPtr number);

// One receipt or expense, for the formats of a cash-based bookkeeping.
struct CPComptaDepenseRecette {
    CPDate creation;
    std::uint32_t dataID;
    CPDate date;
    unsigned char journal[5];
    unsigned char libelle[256];
    CPComptaCompte compte;
    double montant;
    double montantTva;
    double tauxTva;
    unsigned char nomTva[256];
    std::uint16_t pourcentage;
    unsigned char nomMode[256];
    unsigned char piece[15];
    CPComptaCompte compteTiers;
    CPComptaCompte compteBanque;
    std::uint8_t pointe;
    CPDate datePointage;
    unsigned char nomTiers[256];

    // Creation, date and reconciliation date read the clock once each; `pourcentage` 100.
    CPComptaDepenseRecette();
};

// One line of a bank statement: CPComptaReleveItem, the framework's own.

