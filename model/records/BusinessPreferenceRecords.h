#pragma once
// The group's business settings: dashboard, invoice and purchase numbering, sales views, the
// online shop and the shop partner's order import, the artist-author activity and contribution
// scales, the currency converter and the sending of balances; and the account's small notes,
// on-line update by a download script and handheld link.
//
// Currencies (`devise`) are four-character codes, 0 for "each amount in its own", and are never
// swapped; single bytes are stored as they are. A `crypt` flag of 1 means the password beside it
// is kept scrambled.

#include "model/records/PreferenceRecordSupport.h"

#include <cstddef>
#include <cstdint>

// Parameters of an on-line update script.
constexpr std::size_t kNbrOfAccountUpdateParams = 5;

#pragma pack(push, 2)

// 'PREF' 1026 "Tableau de bord" of the group.
struct QLRUserTdBPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showMoyenne;
    std::uint8_t reserved;
    std::uint16_t displayMode;
    PeriodRec period;

    QLRUserTdBPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserTdBPrefs);
};

// 'PREF' 1027 "Factures" of the group: the invoice list, and the numbering of quotes, delivery
// notes and invoices.
struct QLRUserFacturesPrefs {
    OSType devise;
    std::uint16_t classement1;
    std::uint16_t classement2;
    std::uint8_t rupture1;
    std::uint8_t rupture2;
    std::uint8_t colorMode;
    std::uint8_t reserved1;
    std::uint16_t printFont;
    std::uint16_t printSize;
    std::uint8_t printRupture1;
    std::uint8_t printRupture2;
    std::uint32_t nextNoDevis;
    unsigned char formatNoDevis[32];
    std::uint32_t nextNoBL;
    unsigned char formatNoBL[32];
    std::uint32_t nextNoFacture;
    unsigned char formatNoFacture[32];
    // The default account of invoices.
    std::uint16_t defaultCompte;
    std::uint8_t oldDefaultPrevu;
    // 1: a delivery note creates a planned operation.
    std::uint8_t createOpPrevuSiBL;
    std::uint8_t oldConvertEngageSiReglement;
    std::uint8_t reserved2;
    unsigned char libelle1[32];
    unsigned char libelle2[32];
    unsigned char libelle3[32];
    unsigned char libelle4[32];
    // 1: the invoice list is grouped by its first sort key.
    std::uint8_t regroupement;
    std::uint8_t ascendant1;
    std::uint8_t ascendant2;
    std::uint8_t reserved3;

    QLRUserFacturesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserFacturesPrefs);
};

// 'PREF' 1059 "Achats" of the group: three purchase counters, each with its number format.
struct QLRUserAchatsPrefs {
    std::uint32_t next1;
    unsigned char format1[32];
    std::uint32_t next2;
    unsigned char format2[32];
    std::uint32_t next3;
    unsigned char format3[32];

    QLRUserAchatsPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserAchatsPrefs);
};

// 'PREF' 1028 "Ventes par articles" of the group.
struct QLRUserVentesParArticlesPrefs {
    PeriodRec period;
    std::uint16_t displayMode;
    std::uint8_t showCumul;
    std::uint8_t showMoyenne;
    OSType devise;

    QLRUserVentesParArticlesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserVentesParArticlesPrefs);
};

// 'PREF' 1086 "Ventes par clients" of the group.
struct QLRUserVentesParClientsPrefs {
    PeriodRec period;
    std::uint16_t displayMode;
    std::uint8_t showCumul;
    std::uint8_t showMoyenne;
    OSType devise;

    QLRUserVentesParClientsPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserVentesParClientsPrefs);
};

// 'PREF' 1093 "Site marchand" of the group: the link with the Quobi online shop.
struct QLRUserSiteMarchandPrefs {
    // 0: no link.
    std::uint8_t quobi;
    unsigned char quobiWebSite[256];
    unsigned char quobiKey[256];
    std::uint8_t reserved1;
    // The last order read.
    std::uint32_t quobiIndex;
    // 1: orders become invoices.
    std::uint8_t quobiFactures;
    std::uint8_t reserved2;
    // The accounts that receive PayPal and the other card payments.
    std::uint16_t quobiComptePaypal;
    std::uint16_t quobiCompteOgone;

    QLRUserSiteMarchandPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSiteMarchandPrefs);
};

// 'PREF' 1094 "Activité" of the group: the artist-author's six fields of activity, each with
// whether it is practised, whether its income is declared as non-commercial profits, and its
// income of the two years before `annee_ref`.
struct QLRUserAuteurActivitePrefs {
    std::uint8_t ecrivain;
    std::uint8_t ecrivain_bnc;
    double ecrivain_N_1;
    double ecrivain_N_2;
    std::uint8_t illustrateur;
    std::uint8_t illustrateur_bnc;
    double illustrateur_N_1;
    double illustrateur_N_2;
    std::uint8_t audiovisuel;
    std::uint8_t audiovisuel_bnc;
    double audiovisuel_N_1;
    double audiovisuel_N_2;
    std::uint8_t musique;
    std::uint8_t musique_bnc;
    double musique_N_1;
    double musique_N_2;
    std::uint8_t photographie;
    std::uint8_t photographie_bnc;
    double photographie_N_1;
    double photographie_N_2;
    std::uint8_t artsGraphiques;
    std::uint8_t artsGraphiques_bnc;
    double artsGraphiques_N_1;
    double artsGraphiques_N_2;
    // Social body: 1 URSSAF, 2 Maison des Artistes.
    std::uint32_t organisme;
    unsigned char numero[256];
    // 1 January, noon, of the year the activity began. Files hold it in the 1904 origin
    // whatever the storage.
    CPDate debutActivite;
    std::int32_t annee_ref;
    std::uint8_t pensionRetraite_N;
    std::uint8_t pensionRetraite_N_1;
    std::uint8_t pensionRetraite_N_2;
    std::uint8_t dispensePrecompte_N;
    std::uint8_t dispensePrecompte_N_1;
    std::uint8_t dispensePrecompte_N_2;
    // 3 withheld at source, 2 exempt, 1 applicable.
    std::uint32_t regimeTva;

    QLRUserAuteurActivitePrefs();

    // Whether any of the six fields is practised.
    bool DeclaresActivity() const;

    // `annee_ref` becomes the current year when it is below 2000.
    void FixReferenceYear();
    // Whether an activity is declared as non-commercial profits; the practised flag is not read.
    bool HasBNCActivity() const;
    // The income of the year before (two years before) over the practised activities.
    double SumN1() const;
    double SumN2() const;
    // The same two sums split between salaries and non-commercial profits; photography always
    // counts as non-commercial profits.
    void SplitByRegime(double& salairesN1, double& salairesN2, double& bncN1, double& bncN2) const;

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserAuteurActivitePrefs);
};

// 'PREF' 1095 "Barèmes" of the group: the contribution scales of the two social bodies, in per
// cent, and the yearly minimum base and ceiling of `annee_ref` and the two years before.
//
// The four deductible rates stay in the writing host's byte order in every storage, and
// `lastUpdate` keeps the 1904 origin: files already written hold them so.
struct QLRUserAuteurBaremePrefs {
    double agessaAssuranceSociales;
    double agessaBaseCSG;
    double agessaCSG;
    double agessaCSGDeductible;
    double agessaBaseCRDS;
    double agessaCRDS;
    double agessaCRDSDeductible;
    double agessaAssuranceVieillesse;
    double agessaFormationContinue;
    double agessaAutre2;
    double agessaAutre3;
    double agessaAutre4;
    double mdaAssuranceSociales;
    double mdaBaseCSG;
    double mdaCSG;
    double mdaCSGDeductible;
    double mdaBaseCRDS;
    double mdaCRDS;
    double mdaCRDSDeductible;
    double mdaAssuranceVieillesse;
    double mdaFormationContinue;
    double mdaAutre2;
    double mdaAutre3;
    double mdaAutre4;
    std::int32_t annee_ref;
    double minimumForfaitaire_N;
    double minimumForfaitaire_N_1;
    double minimumForfaitaire_N_2;
    double plafondSecu_N;
    double plafondSecu_N_1;
    double plafondSecu_N_2;
    double tauxTVA_Frais;
    std::uint8_t autoUpdate;
    std::uint8_t reserved;
    CPDate lastUpdate;
    double contribution_diffuseur;
    double formation_pro_diffuseur;

    // The yearly columns depend on the current year.
    QLRUserAuteurBaremePrefs();

    // Moves the yearly columns along to the current year and makes it `annee_ref`.
    void RollToCurrentYear();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserAuteurBaremePrefs);
};

// The shop partner's order import. `lastUpdate` keeps the 1904 origin in every storage.
struct QLRGorvikPrefs {
    CPDate lastUpdate;
    unsigned char login[256];
    unsigned char password[256];
    unsigned char folderName[256];

    QLRGorvikPrefs() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(QLRGorvikPrefs);
};

// 'PREF' 1025 "Convertisseur Euro" of the group.
struct QLREuroConverterPrefs {
    OSType firstDevise;
    double firstAmount;
    OSType secondDevise;
    double secondAmount;
    // 1: from the first currency to the second.
    std::uint8_t firstToSecond;
    std::uint8_t reserved;

    QLREuroConverterPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLREuroConverterPrefs);
};

// How balances are sent (`QLRUserSendSoldesPrefs::sendMethod`).
namespace send_method {
constexpr std::uint8_t kEmail = 1;
constexpr std::uint8_t kAddressBook = 2;
constexpr std::uint8_t kCalendar = 3;
constexpr std::uint8_t kPhoneCompanion = 4;
}  // namespace send_method

// 'PREF' 1035 "Envoi des soldes" of the group.
struct QLRUserSendSoldesPrefs {
    std::uint8_t sendMethod;
    std::uint8_t reserved1;
    unsigned char email[256];
    unsigned char emailSMTP[256];
    std::uint8_t emailAuto;
    std::uint8_t reserved2;
    CPDate emailNextDate;
    // Days between two automatic e-mails.
    std::int16_t emailDelay;
    unsigned char addressID[256];
    std::uint8_t addressUpdateAuto;
    std::uint8_t reserved3;
    unsigned char taskID[256];
    std::uint8_t taskUpdateAuto;
    unsigned char iPhoneKey[256];
    std::uint8_t iPhoneAuto;

    QLRUserSendSoldesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRUserSendSoldesPrefs);
};

// 'NotI' of an account: where a small note stands and its colour.
struct QLRSmallNoteInfos {
    Rect position;
    std::uint32_t color;

    QLRSmallNoteInfos();

    QLR_DECLARE_RECORD_CONVERTERS(QLRSmallNoteInfos);
};

// 'PREF' 904 of an account: its on-line update by a download script. Only the first
// `paramsNbr` parameters are in use, and only they are converted.
struct QLRComptePointagePrefs {
    std::uint8_t type;
    std::uint8_t reserved1;
    unsigned char url[256];
    unsigned char script[256];
    std::uint16_t paramsNbr;
    unsigned char params[kNbrOfAccountUpdateParams][256];
    unsigned char login[256];
    std::uint8_t crypt;
    std::uint8_t reserved2;
    unsigned char password[256];

    QLRComptePointagePrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRComptePointagePrefs);
};

// 'PREF' 905 of an account: its link to a handheld device, and which balances it exports.
struct QLRComptePalmPrefs {
    std::uint8_t enabled;
    std::uint8_t reserved1;
    std::uint32_t linkID;
    CPDate lastUpdate;
    unsigned char userName[256];
    std::uint8_t exportEnBanque;
    std::uint8_t exportReel;
    std::uint8_t exportFinal;
    std::uint8_t reserved2;

    QLRComptePalmPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRComptePalmPrefs);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLRUserTdBPrefs, 20);
QLR_CHECK_REVIEW_HEAD(QLRUserTdBPrefs, showMoyenne);

QLR_CHECK_RECORD(QLRUserFacturesPrefs, 264);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, classement1, 2, 4);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, classement2, 2, 6);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, rupture1, 1, 8);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, rupture2, 1, 9);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, colorMode, 1, 10);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, printFont, 2, 12);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, printSize, 2, 14);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, printRupture1, 1, 16);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, printRupture2, 1, 17);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, nextNoDevis, 4, 18);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, formatNoDevis, 32, 22);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, nextNoBL, 4, 54);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, formatNoBL, 32, 58);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, nextNoFacture, 4, 90);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, formatNoFacture, 32, 94);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, defaultCompte, 2, 126);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, oldDefaultPrevu, 1, 128);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, createOpPrevuSiBL, 1, 129);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, oldConvertEngageSiReglement, 1, 130);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, libelle1, 32, 132);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, libelle2, 32, 164);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, libelle3, 32, 196);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, libelle4, 32, 228);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, regroupement, 1, 260);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, ascendant1, 1, 261);
QLR_CHECK_FIELD(QLRUserFacturesPrefs, ascendant2, 1, 262);

QLR_CHECK_RECORD(QLRUserAchatsPrefs, 108);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, next1, 4, 0);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, format1, 32, 4);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, next2, 4, 36);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, format2, 32, 40);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, next3, 4, 72);
QLR_CHECK_FIELD(QLRUserAchatsPrefs, format3, 32, 76);

#define QLR_CHECK_SALES_PREFS(Type)                                                            \
    QLR_CHECK_RECORD(Type, 16);                                                                \
    QLR_CHECK_FIELD(Type, period, 8, 0);                                                       \
    QLR_CHECK_FIELD(Type, displayMode, 2, 8);                                                  \
    QLR_CHECK_FIELD(Type, showCumul, 1, 10);                                                   \
    QLR_CHECK_FIELD(Type, showMoyenne, 1, 11);                                                 \
    QLR_CHECK_FIELD(Type, devise, 4, 12)

QLR_CHECK_SALES_PREFS(QLRUserVentesParArticlesPrefs);
QLR_CHECK_SALES_PREFS(QLRUserVentesParClientsPrefs);

QLR_CHECK_RECORD(QLRUserSiteMarchandPrefs, 524);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobi, 1, 0);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiWebSite, 256, 1);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiKey, 256, 257);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiIndex, 4, 514);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiFactures, 1, 518);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiComptePaypal, 2, 520);
QLR_CHECK_FIELD(QLRUserSiteMarchandPrefs, quobiCompteOgone, 2, 522);

#define QLR_CHECK_ACTIVITY_BLOCK(name, offset)                                                 \
    QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, name, 1, (offset));                            \
    QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, name##_bnc, 1, (offset) + 1);                  \
    QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, name##_N_1, 8, (offset) + 2);                  \
    QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, name##_N_2, 8, (offset) + 10)

QLR_CHECK_RECORD(QLRUserAuteurActivitePrefs, 386);
QLR_CHECK_ACTIVITY_BLOCK(ecrivain, 0);
QLR_CHECK_ACTIVITY_BLOCK(illustrateur, 18);
QLR_CHECK_ACTIVITY_BLOCK(audiovisuel, 36);
QLR_CHECK_ACTIVITY_BLOCK(musique, 54);
QLR_CHECK_ACTIVITY_BLOCK(photographie, 72);
QLR_CHECK_ACTIVITY_BLOCK(artsGraphiques, 90);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, organisme, 4, 108);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, numero, 256, 112);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, debutActivite, 4, 368);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, annee_ref, 4, 372);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N, 1, 376);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N_1, 1, 377);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, pensionRetraite_N_2, 1, 378);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N, 1, 379);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N_1, 1, 380);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, dispensePrecompte_N_2, 1, 381);
QLR_CHECK_FIELD(QLRUserAuteurActivitePrefs, regimeTva, 4, 382);

#define QLR_CHECK_SCALE_BLOCK(prefix, offset)                                                  \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##AssuranceSociales, 8, (offset));         \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##BaseCSG, 8, (offset) + 8);               \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##CSG, 8, (offset) + 16);                  \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##CSGDeductible, 8, (offset) + 24);        \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##BaseCRDS, 8, (offset) + 32);             \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##CRDS, 8, (offset) + 40);                 \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##CRDSDeductible, 8, (offset) + 48);       \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##AssuranceVieillesse, 8, (offset) + 56);  \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##FormationContinue, 8, (offset) + 64);    \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##Autre2, 8, (offset) + 72);               \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##Autre3, 8, (offset) + 80);               \
    QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, prefix##Autre4, 8, (offset) + 88)

QLR_CHECK_RECORD(QLRUserAuteurBaremePrefs, 274);
QLR_CHECK_SCALE_BLOCK(agessa, 0);
QLR_CHECK_SCALE_BLOCK(mda, 96);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, annee_ref, 4, 192);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N, 8, 196);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N_1, 8, 204);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, minimumForfaitaire_N_2, 8, 212);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N, 8, 220);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N_1, 8, 228);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, plafondSecu_N_2, 8, 236);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, tauxTVA_Frais, 8, 244);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, autoUpdate, 1, 252);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, lastUpdate, 4, 254);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, contribution_diffuseur, 8, 258);
QLR_CHECK_FIELD(QLRUserAuteurBaremePrefs, formation_pro_diffuseur, 8, 266);

QLR_CHECK_RECORD(QLRGorvikPrefs, 772);
QLR_CHECK_FIELD(QLRGorvikPrefs, lastUpdate, 4, 0);
QLR_CHECK_FIELD(QLRGorvikPrefs, login, 256, 4);
QLR_CHECK_FIELD(QLRGorvikPrefs, password, 256, 260);
QLR_CHECK_FIELD(QLRGorvikPrefs, folderName, 256, 516);

QLR_CHECK_RECORD(QLREuroConverterPrefs, 26);
QLR_CHECK_FIELD(QLREuroConverterPrefs, firstDevise, 4, 0);
QLR_CHECK_FIELD(QLREuroConverterPrefs, firstAmount, 8, 4);
QLR_CHECK_FIELD(QLREuroConverterPrefs, secondDevise, 4, 12);
QLR_CHECK_FIELD(QLREuroConverterPrefs, secondAmount, 8, 16);
QLR_CHECK_FIELD(QLREuroConverterPrefs, firstToSecond, 1, 24);

QLR_CHECK_RECORD(QLRUserSendSoldesPrefs, 1294);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, sendMethod, 1, 0);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, email, 256, 2);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, emailSMTP, 256, 258);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, emailAuto, 1, 514);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, emailNextDate, 4, 516);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, emailDelay, 2, 520);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, addressID, 256, 522);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, addressUpdateAuto, 1, 778);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, taskID, 256, 780);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, taskUpdateAuto, 1, 1036);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, iPhoneKey, 256, 1037);
QLR_CHECK_FIELD(QLRUserSendSoldesPrefs, iPhoneAuto, 1, 1293);

QLR_CHECK_RECORD(QLRSmallNoteInfos, 12);
QLR_CHECK_FIELD(QLRSmallNoteInfos, position, 8, 0);
QLR_CHECK_FIELD(QLRSmallNoteInfos, color, 4, 8);

QLR_CHECK_RECORD(QLRComptePointagePrefs, 2310);
QLR_CHECK_FIELD(QLRComptePointagePrefs, type, 1, 0);
QLR_CHECK_FIELD(QLRComptePointagePrefs, url, 256, 2);
QLR_CHECK_FIELD(QLRComptePointagePrefs, script, 256, 258);
QLR_CHECK_FIELD(QLRComptePointagePrefs, paramsNbr, 2, 514);
QLR_CHECK_FIELD(QLRComptePointagePrefs, params, 1280, 516);
QLR_CHECK_FIELD(QLRComptePointagePrefs, login, 256, 1796);
QLR_CHECK_FIELD(QLRComptePointagePrefs, crypt, 1, 2052);
QLR_CHECK_FIELD(QLRComptePointagePrefs, password, 256, 2054);

QLR_CHECK_RECORD(QLRComptePalmPrefs, 270);
QLR_CHECK_FIELD(QLRComptePalmPrefs, enabled, 1, 0);
QLR_CHECK_FIELD(QLRComptePalmPrefs, linkID, 4, 2);
QLR_CHECK_FIELD(QLRComptePalmPrefs, lastUpdate, 4, 6);
QLR_CHECK_FIELD(QLRComptePalmPrefs, userName, 256, 10);
QLR_CHECK_FIELD(QLRComptePalmPrefs, exportEnBanque, 1, 266);
QLR_CHECK_FIELD(QLRComptePalmPrefs, exportReel, 1, 267);
QLR_CHECK_FIELD(QLRComptePalmPrefs, exportFinal, 1, 268);

#undef QLR_CHECK_SALES_PREFS
#undef QLR_CHECK_ACTIVITY_BLOCK
#undef QLR_CHECK_SCALE_BLOCK
