#pragma once
// How the user left each view: the group's display settings and colour palette, the book of
// accounts report, charts, the operation list with its grouping keys and stored rows, and the
// review, securities, cash-flow, notes, download, statements, allocations and cross-review
// views of an account (several of which the group reuses), and the layout of a module's display.
//
// Currencies (`devise`) are four-character codes, 0 for "each amount in its own", and are never
// swapped; single bytes are stored as they are.

#include "model/records/AccountRecords.h"
#include "model/records/PreferenceRecordSupport.h"

#include <cstddef>
#include <cstdint>

struct Operation;

#pragma pack(push, 2)

// The group's number display, toolbar and colour palette.
struct QLRStdUserPrefs {
    static constexpr std::size_t kColorCount = 32;

    std::uint16_t decimales;
    // Thousands separator.
    std::uint8_t milliers;
    std::uint8_t showToolBar;
    Point toolBarPos;
    UserColorItem colors[kColorCount];
    std::uint8_t columnsSep;
    std::uint8_t linesSep;
    std::uint16_t titresQtyDecimals;
    std::uint16_t resultDecimals;
    std::uint8_t linesListing;
    std::uint8_t reserved;

    QLRStdUserPrefs();

    // The default palette: eleven named colours, then "Couleur 12" to "Couleur 32" in black.
    static void SetDefaultColors(UserColorItem (&colors)[kColorCount]);

    QLR_DECLARE_RECORD_CONVERTERS(QLRStdUserPrefs);
};

// 'PREF' 1043 "Livre de comptes" of the group: the book of accounts report.
struct QLRLivreComptesInfos {
    CPDate debut;
    CPDate fin;
    std::uint8_t whichComptes;
    std::uint8_t type;

    // The previous year.
    QLRLivreComptesInfos();

    QLR_DECLARE_RECORD_CONVERTERS(QLRLivreComptesInfos);
};

struct QLRGlobalPrefs {
    // A file-reference id.
    std::uint16_t userFileRefId;

    QLRGlobalPrefs() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(QLRGlobalPrefs);
};

// 'PREF' 1042 "Comptes" of the group.
struct QLRUserComptesPrefs {
    OSType devise;
    std::uint8_t sortOrder;
    std::uint8_t reserved;

    QLRUserComptesPrefs();

    // Bytes and a currency only.
    static void ConvertToStorage(QLRUserComptesPrefs&, const CPDataEncoding&) {}
    static void ConvertFromStorage(QLRUserComptesPrefs&, const CPDataEncoding&) {}
};

// 'PREF' 1041 of the group: a chart.
struct QLRGraphViewPrefs {
    std::uint8_t type;
    std::uint8_t color;
    std::uint8_t showGrid;
    std::uint8_t showLegend;
    std::uint8_t showValues;
    std::uint8_t showValue;
    std::uint8_t showPerCent;

    QLRGraphViewPrefs();

    static void ConvertToStorage(QLRGraphViewPrefs&, const CPDataEncoding&) {}
    static void ConvertFromStorage(QLRGraphViewPrefs&, const CPDataEncoding&) {}
};

// 'PREF' 1000 "Liste" of an account: the operation list.
struct QLRCompteListPrefs {
    OSType devise;
    // Sort columns and grouping kinds of the operation list.
    std::uint8_t classement1;
    std::uint8_t classement2;
    std::uint8_t rupture1;
    std::uint8_t rupture2;
    std::uint8_t colorMode;
    std::uint8_t showSoldes;
    std::uint16_t soldesMode;
    std::uint8_t showTotaux;
    std::uint8_t showMode;
    std::uint16_t printFont;
    std::uint16_t printSize;
    std::uint8_t printTotaux;
    std::uint8_t pointageRemoveOp;
    std::uint8_t pointageKeepDate;
    std::uint8_t reserved1;
    CPDate pointageDate;
    unsigned char pointageReleve[6];
    RemiseInfos remiseInfos;
    std::uint8_t clickMode;
    std::uint8_t saisieRapide;
    std::uint8_t controleDatePointage;
    std::uint8_t displayGroups;
    std::uint8_t ascendant1;
    std::uint8_t ascendant2;
    // 1: a new operation takes the last date used.
    std::uint8_t dateParDefautPassee;
    std::uint8_t reserved2;

    QLRCompteListPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteListPrefs);
};

// Grouping kinds of an operation list (`classement` of a group key, `rupture1` and `rupture2`);
// the kinds of the table carry a value, the others up to 24 none.
namespace list_group_kind {
constexpr std::uint8_t kDate = 0;
constexpr std::uint8_t kDatePointe = 1;
constexpr std::uint8_t kNoCheque = 2;
constexpr std::uint8_t kCategorie = 4;
constexpr std::uint8_t kMode = 5;
constexpr std::uint8_t kMois = 6;
constexpr std::uint8_t kStatus = 8;
constexpr std::uint8_t kReleve = 9;
constexpr std::uint8_t kTva = 10;
constexpr std::uint8_t kVirement = 13;
constexpr std::uint8_t kDeviseOrigine = 14;
constexpr std::uint8_t kCreation = 15;
constexpr std::uint8_t kModification = 16;
constexpr std::uint8_t kTiers = 20;
constexpr std::uint8_t kAffaire = 21;
constexpr std::uint8_t kAffectation = 22;
constexpr std::uint8_t kTitre = 24;
constexpr std::uint8_t kLast = 24;
}  // namespace list_group_kind

// The grouping value of an operation list row: its kind says which member of `data` holds it.
struct QLRCompteListGroupPref {
    std::uint8_t classement;
    std::uint8_t extended;
    union Data {
        struct {
            std::uint16_t resID;
        } resID;
        struct {
            CPDate date;
        } date;
        struct {
            std::uint16_t month;
            std::uint16_t year;
        } month;
        // Date classes are kept here too.
        struct {
            std::uint8_t status;
        } status;
        struct {
            double quantity;
        } quantity;
        struct {
            OSType devise;
        } devise;
        struct {
            unsigned char noReleve[6];
        } noReleve;
        struct {
            unsigned char noCheque[8];
        } noCheque;
    } data;

    QLRCompteListGroupPref();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteListGroupPref);

    // The group value of `operation` for `kind` (list_group_kind); the kinds without a value
    // clear it, and a kind above the last leaves it as it was.
    void FromOperation(std::uint8_t kind, const Operation& operation, std::uint8_t extendedFlag);
    // Same kind and value; kinds without a value are never equal.
    bool Equals(const QLRCompteListGroupPref& other) const;
};

// Kinds of a stored list row (`ListDataItem::type`).
namespace list_row_kind {
constexpr std::uint8_t kOperation = 1;
constexpr std::uint8_t kSplitLine = 2;
constexpr std::uint8_t kSplitLineOfOperation = 3;
constexpr std::uint8_t kGroup = 4;
}  // namespace list_row_kind

// The stored reference of one row of an operation list: operations and split lines by their
// positions in the account.
struct ListDataItem {
    std::uint8_t type;
    std::uint8_t reserved;
    union Data {
        struct {
            std::uint32_t op;
            std::uint8_t extended;
        } op;
        struct {
            std::uint32_t sousOp;
            std::uint32_t op;
        } sousOp;
        struct {
            std::uint32_t op;
            std::uint8_t extended;
        } group;
    } data;

    ListDataItem() { ClearRecord(*this); }

    QLR_DECLARE_RECORD_CONVERTERS(ListDataItem);
    // For the arrays that store rows (CPEncodableArray_T).
    void Encode(const CPDataEncoding& encoding) { ConvertToStorage(*this, encoding); }
    void Decode(const CPDataEncoding& encoding) { ConvertFromStorage(*this, encoding); }

    // Same kind, 1 to 4, and the same operation or split line.
    bool Equals(const ListDataItem& other) const;
};

// 'PREF' 1001 "Suivi" of an account, 1008 "Bilan global" of the group.
struct QLRCompteBilanPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showObjectifs;
    std::uint8_t reserved;
    std::uint16_t displayMode;
    PeriodRec period;

    QLRCompteBilanPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteBilanPrefs);
};

// 'PREF' 1009 "Filtres" of an account, 1013 "Filtres globaux" of the group.
struct QLRCompteFiltresPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showAverage;
    std::uint8_t reserved;
    std::uint16_t displayMode;
    PeriodRec period;
    // The filter set shown.
    std::uint16_t setID;

    QLRCompteFiltresPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteFiltresPrefs);
};

// 'PREF' 1011 "Portefeuille" of an account, 1017 "Portefeuille global" of the group.
struct QLRCompteTitresPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showFisc;
    // 1: update the prices automatically.
    std::uint8_t autoUpdate;
    std::uint8_t reserved;
    // The download script's file reference.
    std::uint16_t autoFileRefID;
    PeriodRec period;

    QLRCompteTitresPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteTitresPrefs);
};

// 'PREF' 1005 "Trésorerie" of an account, 1016 "Trésorerie globale" of the group.
struct QLRCompteTresorPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t reserved;
    std::uint16_t horizZoom;
    std::uint16_t vertZoom;
    PeriodRec period;
    std::uint8_t showGrid;
    std::uint8_t showSimulation;
    std::uint16_t simuOffset;
    CPDate simuDate;

    QLRCompteTresorPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteTresorPrefs);
};

// 'PREF' 1002 "Notes" of an account.
struct QLRCompteNotesPrefs {
    // The note shown first.
    std::uint16_t defaultNote;

    QLRCompteNotesPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteNotesPrefs);
};

// 'PREF' 1006 "Internet" of an account: the operations downloaded from the bank.
struct QLRCompteInternetPrefs {
    double solde;
    CPDate date;
    std::uint8_t showPrevu;
    std::uint8_t defaultActionPointer;
    std::uint8_t deleteAfterDater;
    std::uint8_t reserved;
    std::uint16_t encoursMode;
    CPDate importDate;
    std::uint8_t askImportSolde;
    std::uint8_t deleteImportFile;
    std::uint16_t scriptAliasId;
    std::uint16_t dividerPos;
    std::uint8_t classement1;
    std::uint8_t classement2;
    std::uint8_t colorMode;
    std::uint8_t ascendant1;
    std::uint8_t ascendant2;
    std::uint8_t americanDates;

    QLRCompteInternetPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteInternetPrefs);
};

// 'PREF' 1019 of an account: the statements view.
struct QLRCompteRelevesPrefs {
    OSType devise;

    QLRCompteRelevesPrefs() { ClearRecord(*this); }

    static void ConvertToStorage(QLRCompteRelevesPrefs&, const CPDataEncoding&) {}
    static void ConvertFromStorage(QLRCompteRelevesPrefs&, const CPDataEncoding&) {}
};

// 'PREF' 1038 "Affectations" of an account, 1036 "Affectations globales" of the group.
struct QLRCompteAffectationsPrefs {
    OSType devise;
    std::uint8_t showPrevu;
    std::uint8_t showEngage;
    std::uint8_t showPointe;
    std::uint8_t showCumul;
    std::uint8_t showObjectifs;
    std::uint8_t reserved1;
    std::uint16_t displayMode;
    PeriodRec period;
    // 1: amounts including tax.
    std::uint8_t display_ttc;
    std::uint8_t reserved2;

    QLRCompteAffectationsPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteAffectationsPrefs);
};

// 'PREF' 1039 "Suivi croisé" of an account, 1037 "BilanCroise global" of the group.
struct QLRCompteBilanCroisePrefs {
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

    QLRCompteBilanCroisePrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRCompteBilanCroisePrefs);
};

// 'MODD' of an account: the layout a module's display keeps.
struct QLRModuleDisplayPrefs {
    std::uint16_t flag;
    // -1: none. A display that takes it as a width uses at least 50.
    std::int32_t position;

    QLRModuleDisplayPrefs();

    QLR_DECLARE_RECORD_CONVERTERS(QLRModuleDisplayPrefs);
};

#pragma pack(pop)

QLR_CHECK_RECORD(QLRStdUserPrefs, 912);
QLR_CHECK_FIELD(QLRStdUserPrefs, decimales, 2, 0);
QLR_CHECK_FIELD(QLRStdUserPrefs, milliers, 1, 2);
QLR_CHECK_FIELD(QLRStdUserPrefs, showToolBar, 1, 3);
QLR_CHECK_FIELD(QLRStdUserPrefs, toolBarPos, 4, 4);
QLR_CHECK_FIELD(QLRStdUserPrefs, colors, 896, 8);
QLR_CHECK_FIELD(QLRStdUserPrefs, columnsSep, 1, 904);
QLR_CHECK_FIELD(QLRStdUserPrefs, linesSep, 1, 905);
QLR_CHECK_FIELD(QLRStdUserPrefs, titresQtyDecimals, 2, 906);
QLR_CHECK_FIELD(QLRStdUserPrefs, resultDecimals, 2, 908);
QLR_CHECK_FIELD(QLRStdUserPrefs, linesListing, 1, 910);

QLR_CHECK_RECORD(QLRLivreComptesInfos, 10);
QLR_CHECK_FIELD(QLRLivreComptesInfos, debut, 4, 0);
QLR_CHECK_FIELD(QLRLivreComptesInfos, fin, 4, 4);
QLR_CHECK_FIELD(QLRLivreComptesInfos, whichComptes, 1, 8);
QLR_CHECK_FIELD(QLRLivreComptesInfos, type, 1, 9);

QLR_CHECK_RECORD(QLRGlobalPrefs, 2);
QLR_CHECK_FIELD(QLRGlobalPrefs, userFileRefId, 2, 0);

QLR_CHECK_RECORD(QLRUserComptesPrefs, 6);
QLR_CHECK_FIELD(QLRUserComptesPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRUserComptesPrefs, sortOrder, 1, 4);

QLR_CHECK_RECORD(QLRGraphViewPrefs, 7);
QLR_CHECK_FIELD(QLRGraphViewPrefs, type, 1, 0);
QLR_CHECK_FIELD(QLRGraphViewPrefs, color, 1, 1);
QLR_CHECK_FIELD(QLRGraphViewPrefs, showGrid, 1, 2);
QLR_CHECK_FIELD(QLRGraphViewPrefs, showLegend, 1, 3);
QLR_CHECK_FIELD(QLRGraphViewPrefs, showValues, 1, 4);
QLR_CHECK_FIELD(QLRGraphViewPrefs, showValue, 1, 5);
QLR_CHECK_FIELD(QLRGraphViewPrefs, showPerCent, 1, 6);

QLR_CHECK_RECORD(QLRCompteListPrefs, 52);
QLR_CHECK_FIELD(QLRCompteListPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRCompteListPrefs, classement1, 1, 4);
QLR_CHECK_FIELD(QLRCompteListPrefs, classement2, 1, 5);
QLR_CHECK_FIELD(QLRCompteListPrefs, rupture1, 1, 6);
QLR_CHECK_FIELD(QLRCompteListPrefs, rupture2, 1, 7);
QLR_CHECK_FIELD(QLRCompteListPrefs, colorMode, 1, 8);
QLR_CHECK_FIELD(QLRCompteListPrefs, showSoldes, 1, 9);
QLR_CHECK_FIELD(QLRCompteListPrefs, soldesMode, 2, 10);
QLR_CHECK_FIELD(QLRCompteListPrefs, showTotaux, 1, 12);
QLR_CHECK_FIELD(QLRCompteListPrefs, showMode, 1, 13);
QLR_CHECK_FIELD(QLRCompteListPrefs, printFont, 2, 14);
QLR_CHECK_FIELD(QLRCompteListPrefs, printSize, 2, 16);
QLR_CHECK_FIELD(QLRCompteListPrefs, printTotaux, 1, 18);
QLR_CHECK_FIELD(QLRCompteListPrefs, pointageRemoveOp, 1, 19);
QLR_CHECK_FIELD(QLRCompteListPrefs, pointageKeepDate, 1, 20);
QLR_CHECK_FIELD(QLRCompteListPrefs, pointageDate, 4, 22);
QLR_CHECK_FIELD(QLRCompteListPrefs, pointageReleve, 6, 26);
QLR_CHECK_FIELD(QLRCompteListPrefs, remiseInfos, 12, 32);
QLR_CHECK_FIELD(QLRCompteListPrefs, clickMode, 1, 44);
QLR_CHECK_FIELD(QLRCompteListPrefs, saisieRapide, 1, 45);
QLR_CHECK_FIELD(QLRCompteListPrefs, controleDatePointage, 1, 46);
QLR_CHECK_FIELD(QLRCompteListPrefs, displayGroups, 1, 47);
QLR_CHECK_FIELD(QLRCompteListPrefs, ascendant1, 1, 48);
QLR_CHECK_FIELD(QLRCompteListPrefs, ascendant2, 1, 49);
QLR_CHECK_FIELD(QLRCompteListPrefs, dateParDefautPassee, 1, 50);

QLR_CHECK_RECORD(QLRCompteListGroupPref, 10);
QLR_CHECK_FIELD(QLRCompteListGroupPref, classement, 1, 0);
QLR_CHECK_FIELD(QLRCompteListGroupPref, extended, 1, 1);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.resID.resID, 2, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.date.date, 4, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.month.month, 2, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.month.year, 2, 4);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.status.status, 1, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.quantity.quantity, 8, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.devise.devise, 4, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.noReleve.noReleve, 6, 2);
QLR_CHECK_FIELD(QLRCompteListGroupPref, data.noCheque.noCheque, 8, 2);

QLR_CHECK_RECORD(ListDataItem, 10);
QLR_CHECK_FIELD(ListDataItem, type, 1, 0);
QLR_CHECK_FIELD(ListDataItem, data.op.op, 4, 2);
QLR_CHECK_FIELD(ListDataItem, data.op.extended, 1, 6);
QLR_CHECK_FIELD(ListDataItem, data.sousOp.op, 4, 6);
QLR_CHECK_FIELD(ListDataItem, data.sousOp.sousOp, 4, 2);
QLR_CHECK_FIELD(ListDataItem, data.group.op, 4, 2);
QLR_CHECK_FIELD(ListDataItem, data.group.extended, 1, 6);

QLR_CHECK_RECORD(QLRCompteBilanPrefs, 20);
QLR_CHECK_REVIEW_HEAD(QLRCompteBilanPrefs, showObjectifs);

QLR_CHECK_RECORD(QLRCompteFiltresPrefs, 22);
QLR_CHECK_REVIEW_HEAD(QLRCompteFiltresPrefs, showAverage);
QLR_CHECK_FIELD(QLRCompteFiltresPrefs, setID, 2, 20);

QLR_CHECK_RECORD(QLRCompteTitresPrefs, 20);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, showPrevu, 1, 4);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, showEngage, 1, 5);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, showPointe, 1, 6);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, showFisc, 1, 7);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, autoUpdate, 1, 8);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, autoFileRefID, 2, 10);
QLR_CHECK_FIELD(QLRCompteTitresPrefs, period, 8, 12);

QLR_CHECK_RECORD(QLRCompteTresorPrefs, 28);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, devise, 4, 0);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, showPrevu, 1, 4);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, showEngage, 1, 5);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, showPointe, 1, 6);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, horizZoom, 2, 8);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, vertZoom, 2, 10);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, period, 8, 12);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, showGrid, 1, 20);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, showSimulation, 1, 21);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, simuOffset, 2, 22);
QLR_CHECK_FIELD(QLRCompteTresorPrefs, simuDate, 4, 24);

QLR_CHECK_RECORD(QLRCompteNotesPrefs, 2);
QLR_CHECK_FIELD(QLRCompteNotesPrefs, defaultNote, 2, 0);

QLR_CHECK_RECORD(QLRCompteInternetPrefs, 34);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, solde, 8, 0);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, date, 4, 8);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, showPrevu, 1, 12);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, defaultActionPointer, 1, 13);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, deleteAfterDater, 1, 14);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, encoursMode, 2, 16);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, importDate, 4, 18);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, askImportSolde, 1, 22);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, deleteImportFile, 1, 23);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, scriptAliasId, 2, 24);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, dividerPos, 2, 26);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, classement1, 1, 28);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, classement2, 1, 29);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, colorMode, 1, 30);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, ascendant1, 1, 31);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, ascendant2, 1, 32);
QLR_CHECK_FIELD(QLRCompteInternetPrefs, americanDates, 1, 33);

QLR_CHECK_RECORD(QLRCompteRelevesPrefs, 4);
QLR_CHECK_FIELD(QLRCompteRelevesPrefs, devise, 4, 0);

QLR_CHECK_RECORD(QLRCompteAffectationsPrefs, 22);
QLR_CHECK_REVIEW_HEAD(QLRCompteAffectationsPrefs, showObjectifs);
QLR_CHECK_FIELD(QLRCompteAffectationsPrefs, display_ttc, 1, 20);

QLR_CHECK_RECORD(QLRCompteBilanCroisePrefs, 22);
QLR_CHECK_REVIEW_HEAD(QLRCompteBilanCroisePrefs, showObjectifs);
QLR_CHECK_FIELD(QLRCompteBilanCroisePrefs, display_ttc, 1, 20);

QLR_CHECK_RECORD(QLRModuleDisplayPrefs, 6);
QLR_CHECK_FIELD(QLRModuleDisplayPrefs, flag, 2, 0);
QLR_CHECK_FIELD(QLRModuleDisplayPrefs, position, 4, 2);
