#pragma once
// The group's own settings: identity, backups, the balances, budget, VAT computation, third
// parties, business cases and fixed-assets views, the schedule's alert thresholds,
// synchronisation with the phone companion and the record viewer.
//
// Currencies (`devise`) are four-character codes, 0 for "each amount in its own", and are never
// swapped; single bytes are stored as they are.

#include "model/records/AccountRecords.h"
#include "model/records/PreferenceRecordSupport.h"

#include <cstdint>

#pragma pack(push, 2)

// 'PREF' 1014 "Identité" of the group.
struct QLRUserAddressPrefs {
    QLRUserAddress userAddress;

    QLRUserAddressPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserAddressPrefs);
};

// 'PREF' 1040 "Backup" of the group.
struct QLRUserBackupPrefs {
    std::uint8_t enabled;
    std::uint8_t reserved;
    CPDate nextDate;
    // Days between two backups.
    std::uint32_t delay;

    QLRUserBackupPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserBackupPrefs);
};

// 'PREF' 1003 "Soldes globaux" of the group.
struct QLRUserSoldesPrefs {
    OSType devise;
    std::uint16_t display;

    QLRUserSoldesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSoldesPrefs);
};

// 'PREF' 1010 "Budget" of the group.
struct QLRUserBudgetPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showObjectifs;
    std::uint8_t reserved;
    std::uint16_t displayMode;
    PeriodRec period;

    QLRUserBudgetPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserBudgetPrefs);
};

// 'PREF' 1044 "Echéancier" of an account: the schedule warns of operations and balances beyond
// these thresholds, each with its own switch.
struct QLRCompteEcheancierPrefs {
    std::uint8_t hasSeuilOpPositif;
    std::uint8_t reserved1;
    double seuilOpPositif;
    std::uint8_t hasSeuilOpNegatif;
    std::uint8_t reserved2;
    double seuilOpNegatif;
    std::uint8_t hasSeuilSoldePositif;
    std::uint8_t reserved3;
    double seuilSoldePositif;
    std::uint8_t hasSeuilSoldeNegatif;
    std::uint8_t reserved4;
    double seuilSoldeNegatif;

    QLRCompteEcheancierPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteEcheancierPrefs);
};

// 'PREF' 1045 "Echéancier" of the group.
struct QLRUserEcheancierPrefs {
    std::uint8_t synchronize;

    QLRUserEcheancierPrefs() { ClearRecord(*this); }

    static void ConvertToStorage(QLRUserEcheancierPrefs&, const CPDataEncoding&) {}
    static void ConvertFromStorage(QLRUserEcheancierPrefs&, const CPDataEncoding&) {}
};

// Synchronisation of the group with the phone companion.
struct QLRUserSynchroiOSPrefs {
    std::uint8_t on;
    unsigned char groupe[256];

    QLRUserSynchroiOSPrefs() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSynchroiOSPrefs);
};

// 'PREF' 1077 of the group. The stored form keeps only 16 bits: the value big-endian in bytes
// 0-1 and its sign in bytes 2-3, as files already written hold it.
struct QLRUserSynchroMobilePrefs {
    std::int32_t pdaIndex;

    QLRUserSynchroMobilePrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSynchroMobilePrefs);
};

// 'PREF' 1078 of an account: what changed since the last synchronisation with the phone
// companion.
struct QLRCompteSynchroMobilePrefs {
    std::uint8_t synchronized;
    std::uint8_t opAdded;
    std::uint8_t opModified;
    std::uint8_t opDeleted;
    std::uint8_t sousOpAdded;
    std::uint8_t sousOpModified;
    std::uint8_t sousOpDeleted;

    QLRCompteSynchroMobilePrefs() { ClearRecord(*this); }

    static void ConvertToStorage(QLRCompteSynchroMobilePrefs&, const CPDataEncoding&) {}
    static void ConvertFromStorage(QLRCompteSynchroMobilePrefs&, const CPDataEncoding&) {}
};

// The sort of a record viewer ('PREF' 1046-1058 and others of the group, 1067-1076 and others of
// an account).
struct QLRDataViewerPrefs {
    std::uint16_t sortColumn;
    std::uint8_t sortAscendant;
    std::uint8_t reserved;

    QLRDataViewerPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRDataViewerPrefs);
};

// 'PREF' 1021 "Calcul de TVA" of the group.
struct QLRUserCalculTVAPrefs {
    OSType devise;
    // 1: VAT due on debits rather than on receipts.
    std::uint8_t tvaSurDebits;
    std::uint8_t reserved;
    double encours;
    // How often returns are made.
    std::uint8_t frequence;
    std::uint8_t showDeclarations;
    std::uint8_t showEncours;
    std::uint8_t previsionnel;
    std::uint8_t dom;
    std::uint8_t showTaux;

    QLRUserCalculTVAPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserCalculTVAPrefs);
};

// 'PREF' 1022 "Tiers" of the group.
struct QLRUserTiersPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showObjectifs;
    std::uint8_t reserved1;
    std::uint16_t displayMode;
    PeriodRec period;
    std::uint8_t display_ttc;
    std::uint8_t reserved2;

    QLRUserTiersPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserTiersPrefs);
};

// 'PREF' 1023 "Affaires" of the group.
struct QLRUserAffairesPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showObjectifs;
    std::uint8_t reserved1;
    std::uint16_t displayMode;
    PeriodRec period;
    std::uint8_t display_ttc;
    std::uint8_t reserved2;

    QLRUserAffairesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserAffairesPrefs);
};

// 'PREF' 1031 "Immobilisations" of the group.
struct QLRUserImmosPrefs {
    OSType devise;
    // End of the fiscal year.
    CPDate finExercice;

    QLRUserImmosPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserImmosPrefs);
};

// 'PREF' 1092 "Synchronisation" of the group; nothing else reads its fields.
struct QLRUserSynchronisationPrefs {
    std::uint16_t reserved;
    std::uint16_t number;
    unsigned char text[256];

    QLRUserSynchronisationPrefs() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSynchronisationPrefs);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLRUserAddressPrefs, 406);
QLR_CHECK_FIELD(QLRUserAddressPrefs, userAddress, 406, 0);

QLR_CHECK_RECORD(QLRUserBackupPrefs, 10);
QLR_CHECK_FIELD(QLRUserBackupPrefs, enabled, 1, 0);
QLR_CHECK_FIELD(QLRUserBackupPrefs, nextDate, 4, 2);
QLR_CHECK_FIELD(QLRUserBackupPrefs, delay, 4, 6);

QLR_CHECK_RECORD(QLRUserSoldesPrefs, 6);
QLR_CHECK_FIELD(QLRUserSoldesPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRUserSoldesPrefs, display, 2, 4);

QLR_CHECK_RECORD(QLRUserBudgetPrefs, 20);
QLR_CHECK_REVIEW_HEAD(QLRUserBudgetPrefs, showObjectifs);

QLR_CHECK_RECORD(QLRCompteEcheancierPrefs, 40);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, hasSeuilOpPositif, 1, 0);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, seuilOpPositif, 8, 2);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, hasSeuilOpNegatif, 1, 10);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, seuilOpNegatif, 8, 12);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, hasSeuilSoldePositif, 1, 20);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, seuilSoldePositif, 8, 22);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, hasSeuilSoldeNegatif, 1, 30);
QLR_CHECK_FIELD(QLRCompteEcheancierPrefs, seuilSoldeNegatif, 8, 32);

QLR_CHECK_RECORD(QLRUserEcheancierPrefs, 1);
QLR_CHECK_FIELD(QLRUserEcheancierPrefs, synchronize, 1, 0);

QLR_CHECK_RECORD(QLRUserSynchroiOSPrefs, 257);
QLR_CHECK_FIELD(QLRUserSynchroiOSPrefs, on, 1, 0);
QLR_CHECK_FIELD(QLRUserSynchroiOSPrefs, groupe, 256, 1);

QLR_CHECK_RECORD(QLRUserSynchroMobilePrefs, 4);
QLR_CHECK_FIELD(QLRUserSynchroMobilePrefs, pdaIndex, 4, 0);

QLR_CHECK_RECORD(QLRCompteSynchroMobilePrefs, 7);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, synchronized, 1, 0);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, opAdded, 1, 1);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, opModified, 1, 2);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, opDeleted, 1, 3);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, sousOpAdded, 1, 4);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, sousOpModified, 1, 5);
QLR_CHECK_FIELD(QLRCompteSynchroMobilePrefs, sousOpDeleted, 1, 6);

QLR_CHECK_RECORD(QLRDataViewerPrefs, 4);
QLR_CHECK_FIELD(QLRDataViewerPrefs, sortColumn, 2, 0);
QLR_CHECK_FIELD(QLRDataViewerPrefs, sortAscendant, 1, 2);

QLR_CHECK_RECORD(QLRUserCalculTVAPrefs, 20);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, tvaSurDebits, 1, 4);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, encours, 8, 6);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, frequence, 1, 14);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, showDeclarations, 1, 15);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, showEncours, 1, 16);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, previsionnel, 1, 17);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, dom, 1, 18);
QLR_CHECK_FIELD(QLRUserCalculTVAPrefs, showTaux, 1, 19);

QLR_CHECK_RECORD(QLRUserTiersPrefs, 22);
QLR_CHECK_REVIEW_HEAD(QLRUserTiersPrefs, showObjectifs);
QLR_CHECK_FIELD(QLRUserTiersPrefs, display_ttc, 1, 20);

QLR_CHECK_RECORD(QLRUserAffairesPrefs, 22);
QLR_CHECK_REVIEW_HEAD(QLRUserAffairesPrefs, showObjectifs);
QLR_CHECK_FIELD(QLRUserAffairesPrefs, display_ttc, 1, 20);

QLR_CHECK_RECORD(QLRUserImmosPrefs, 8);
QLR_CHECK_FIELD(QLRUserImmosPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRUserImmosPrefs, finExercice, 4, 4);

QLR_CHECK_RECORD(QLRUserSynchronisationPrefs, 260);
QLR_CHECK_FIELD(QLRUserSynchronisationPrefs, reserved, 2, 0);
QLR_CHECK_FIELD(QLRUserSynchronisationPrefs, number, 2, 2);
QLR_CHECK_FIELD(QLRUserSynchronisationPrefs, text, 256, 4);
