#pragma once
// The operations of an account and the records that make or shape them: the operation and its
// split line, automatic (recurring) operations and the occurrences they leave waiting,
// predefined operations and split lines, cash-flow simulations with the loans and investments
// they refer to, the rules that classify downloaded operations by their bank label, and the
// group's category families.
//
// Amounts of templates (automatic, predefined, simulated) are texts: a plain number or a
// formula. Their month fields hold month rules (RecordConventions.h); those of an operation or a
// split line hold the attribution month 1-12.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "model/records/DataHeaders.h"
#include "model/records/RecordConventions.h"

#include <cstdint>

class QLRCompteServices;

// Status of an operation (`status`); totals are indexed by it.
namespace operation_status {
constexpr std::uint8_t kPlanned = 0;
constexpr std::uint8_t kCommitted = 1;
constexpr std::uint8_t kReconciled = 2;
}  // namespace operation_status

// Units of `periodeUnit` and `beforeUnit`.
namespace period_unit {
constexpr std::uint8_t kSeconds = 0;
constexpr std::uint8_t kMinutes = 1;
constexpr std::uint8_t kHours = 2;
constexpr std::uint8_t kDays = 3;
constexpr std::uint8_t kWeeks = 4;
constexpr std::uint8_t kMonths = 5;
constexpr std::uint8_t kQuarters = 6;
constexpr std::uint8_t kYears = 7;
}  // namespace period_unit

// `date` moved by `count` units; counts may be negative. Seconds to weeks keep the time of day;
// months, quarters and years give noon of the same day, or of the month's last day when the
// month is shorter. Another unit leaves the date as it is.
CPDate AddPeriodToDate(CPDate date, std::int32_t count, std::uint8_t unit);

// Bit n-1 allows month n; every bit set allows every month.
constexpr std::uint32_t kEveryMonth = 0xFFFFFFFFu;

#pragma pack(push, 2)

// One entry of an account. `affectation` and `automatique` are stored in the writing host's
// byte order, and the currency code `deviseOrigine` is never swapped: files depend on it.
struct Operation {
    CompteDataHeader header;
    CPDate date;
    unsigned char libelle[100];
    std::uint8_t fictive;
    std::uint8_t filler1;
    // Negative for a debit, positive for a credit.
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
    std::uint16_t virementId;
    std::uint32_t virementKey;
    std::uint32_t virementTargetKey;
    std::uint16_t note;
    std::uint16_t pj;
    double montantTvaSousOp;
    std::uint16_t tiers;
    std::uint16_t affaire;
    OSType deviseOrigine;
    double montantOrigine;
    // Data id of the invoice the operation settles.
    std::uint32_t facture;
    std::uint16_t affectation;
    std::uint16_t automatique;
    unsigned char noPiece[14];
    std::uint16_t pourcentagePerso;

    // Dated now, committed, month 1, quantity 1; everything else 0 or empty.
    Operation();

    static void ConvertToStorage(Operation& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Operation& r, const CPDataEncoding& encoding);
    static void Convert(Operation& r, const CPDataEncoding& encoding, RecordDirection direction);
    // The operation's own numbers; the header converts itself.
    static void SwapBytes(Operation& r);

    // A fresh operation dated now, classified as the account's default values say; `isATitre`
    // takes the flag.
    void InitFromDefaults(QLRCompteServices& compte, bool titre);
    // The reconciliation date, or the operation's date while it has none.
    CPDate GetPointageDate() const { return datePointe != 0 ? datePointe : date; }
    // Income, or an amount of 0.
    bool IsCredit() const { return montant >= 0; }
};

// A split line of an operation; the header's `dataID` numbers it within its operation.
// `affectation`, `note` and `pj` keep the writing host's byte order.
struct SousOperation {
    CompteDataHeader header;
    // Low 16 bits of the parent operation's `dataID`.
    std::uint16_t operation;
    unsigned char libelle[100];
    double montant;
    std::uint16_t tva;
    double montantTva;
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint8_t pieceJointe;
    std::uint8_t filler1;
    std::uint16_t tiers;
    std::uint16_t affaire;
    OSType deviseOrigine;
    double montantOrigine;
    std::uint16_t affectation;
    std::uint16_t note;
    std::uint16_t pj;
    std::uint16_t pourcentagePerso;

    // Month 1; everything else 0 or empty.
    SousOperation();

    static void ConvertToStorage(SousOperation& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(SousOperation& r, const CPDataEncoding& encoding);
    static void Convert(SousOperation& r, const CPDataEncoding& encoding, RecordDirection direction);
    // The line's own numbers; the header converts itself.
    static void SwapBytes(SousOperation& r);

    // The parent's next line: numbered after its lines, classified as the parent is.
    void InitFromOperation(const Operation& parent);
    // Same links, month, currency and share; amounts within the zero limit; labels as exact texts.
    bool Equals(const SousOperation& other) const;
};

// An automatic (recurring) operation ('AUTO').
struct OperationAuto {
    CPDate next;
    // Day of the month to keep; 0 takes it from `next`.
    std::uint16_t nextDay;
    std::uint16_t periode;
    std::uint8_t periodeUnit;
    std::uint8_t filler1;
    std::uint32_t monthFilter;
    std::uint8_t hasDateLimit;
    std::uint8_t filler2;
    CPDate dateLimit;
    std::uint8_t hasNbrLimit;
    std::uint8_t filler3;
    std::uint16_t numberLimit;
    // Occurrences generated so far.
    std::uint16_t number;
    std::uint8_t createBefore;
    std::uint8_t filler4;
    std::uint16_t before;
    std::uint8_t beforeUnit;
    std::uint8_t filler5;
    unsigned char libelle[256];
    // 0 debit, 1 credit.
    std::uint8_t debCred;
    std::uint8_t filler6;
    unsigned char montant[256];
    std::uint16_t tva;
    std::uint16_t mode;
    std::uint16_t categorie;
    std::uint16_t mois;
    // The list of predefined split lines created with each occurrence.
    std::uint16_t sousOpsID;
    std::uint16_t placementEmpruntID;
    std::uint8_t fictive;
    std::uint8_t filler7;
    std::uint16_t tiers;
    std::uint16_t affaire;
    std::uint16_t virement;
    std::uint16_t affectation;
    // 1: the planned operation is never turned into a committed one.
    std::uint8_t doNotConvert;
    std::uint8_t filler8;
    std::uint16_t virementDestID;

    // Monthly, every month, created two weeks ahead when asked, month rule "current month".
    explicit OperationAuto(std::uint16_t sousOpsList = kNoLink);

    static void ConvertToStorage(OperationAuto& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(OperationAuto& r, const CPDataEncoding& encoding);
    static void Convert(OperationAuto& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(OperationAuto& r);

    // Bit `month` - 1 of the month filter; months outside 1-32 are never enabled.
    bool IsMonthEnabled(std::uint16_t month) const;
    void SetMonthEnabled(std::uint16_t month, bool enabled);
    // Whether another occurrence may come: within the date limit and the number limit.
    bool IsActive() const;
    // `next` one period on, keeping `nextDay` for monthly, quarterly and yearly periods.
    void AdvanceNextDate();
    // The date `count` units after `next`, with the day kept as AdvanceNextDate keeps it.
    CPDate DateAfter(std::int32_t count, std::uint8_t unit) const;
    // Whether the amount text is a formula: it holds a character that a plain number does not.
    bool IsAmountFormula() const;
};

// An occurrence of an automatic operation waiting to be generated ('GNRT').
struct GenerateAuto {
    std::uint8_t toBeDeleted;
    std::uint8_t filler1;
    CPDate dateEngage;
    std::uint8_t confirmation;
    std::uint8_t filler2;
    // The automatic operation it comes from.
    std::uint16_t dataID;
    unsigned char libelle[256];

    GenerateAuto();

    static void ConvertToStorage(GenerateAuto& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(GenerateAuto& r, const CPDataEncoding& encoding);
    static void Convert(GenerateAuto& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(GenerateAuto& r);
};

// A predefined operation ('PDEF').
struct OpPredefinie {
    unsigned char libelle[256];
    std::uint8_t debCred;
    std::uint8_t askForMontant;
    unsigned char montant[256];
    std::uint8_t fictive;
    std::uint8_t filler1;
    std::uint16_t tva;
    std::uint8_t askForDate;
    std::uint8_t filler2;
    // The date used when it is not asked for.
    CPDate date;
    std::uint8_t status;
    std::uint8_t filler3;
    std::uint16_t mode;
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint16_t sousOpsID;
    std::uint16_t tiers;
    std::uint16_t affaire;
    std::uint16_t virement;
    std::uint16_t affectation;

    // Asks for the amount and the date, committed, month rule "current month".
    explicit OpPredefinie(std::uint16_t sousOpsList = kNoLink);

    static void ConvertToStorage(OpPredefinie& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(OpPredefinie& r, const CPDataEncoding& encoding);
    static void Convert(OpPredefinie& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(OpPredefinie& r);
};

// A predefined split line ('SPDF'). Each `op...` flag at 1 takes that value from the operation
// the line is added to instead of the line's own field.
struct SousOpPredefinie {
    // `debCred`: 0 debit, 1 credit, 2 as the operation.
    static constexpr std::uint8_t kAsOperation = 2;

    unsigned char libelle[256];
    std::uint8_t debCred;
    std::uint8_t askForMontant;
    unsigned char montant[256];
    std::uint16_t tva;
    std::uint8_t opCategorie;
    std::uint8_t filler1;
    std::uint16_t categorie;
    std::uint16_t mois;
    std::uint8_t opTiers;
    std::uint8_t filler2;
    std::uint16_t tiers;
    std::uint8_t opAffaire;
    std::uint8_t filler3;
    std::uint16_t affaire;
    std::uint8_t opTva;
    std::uint8_t opAffectation;
    std::uint16_t affectation;

    // Everything from the operation, amount asked for, month rule "current month".
    SousOpPredefinie();

    static void ConvertToStorage(SousOpPredefinie& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(SousOpPredefinie& r, const CPDataEncoding& encoding);
    static void Convert(SousOpPredefinie& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(SousOpPredefinie& r);
};

// A loan or an investment ('PLEM'). Numbers only.
struct PlacementEmprunt {
    std::uint8_t type;
    std::uint8_t filler1;
    // The capital.
    double montant;
    std::uint8_t montantType;
    std::uint8_t filler2;
    // Interest rate in per cent, per `tauxUnit`.
    double taux;
    std::uint8_t tauxUnit;
    std::uint8_t filler3;
    std::uint32_t duree;
    std::uint8_t dureeUnit;
    std::uint8_t filler4;
    double frais;
    double assurance;
    std::uint8_t assuranceType;
    std::uint8_t filler5;
    double resultat;

    // 100,000 at 5 % a year over 12 years.
    PlacementEmprunt();

    static void ConvertToStorage(PlacementEmprunt& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(PlacementEmprunt& r, const CPDataEncoding& encoding);
    static void Convert(PlacementEmprunt& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(PlacementEmprunt& r);
};

// An entry of the cash-flow simulation ('SIMU').
struct Simulation {
    std::uint8_t type;
    // 1: taken into the forecast.
    std::uint8_t enabled;
    std::uint16_t resID;
    CPDate next;
    std::uint16_t nextDay;
    std::uint16_t periode;
    std::uint8_t periodeUnit;
    std::uint8_t filler1;
    std::uint32_t monthFilter;
    std::uint8_t hasDateLimit;
    std::uint8_t filler2;
    CPDate dateLimit;
    std::uint8_t hasNbrLimit;
    std::uint8_t filler3;
    std::uint16_t numberLimit;
    std::uint16_t number;
    unsigned char libelle[256];
    std::uint8_t debCred;
    std::uint8_t filler4;
    unsigned char montant[256];
    std::uint16_t placementEmpruntID;

    // Enabled, monthly, every month; no next date yet.
    Simulation();

    static void ConvertToStorage(Simulation& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(Simulation& r, const CPDataEncoding& encoding);
    static void Convert(Simulation& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(Simulation& r);

    // Bit `month` - 1 of the month filter; months outside 1-32 are never enabled.
    bool IsMonthEnabled(std::uint16_t month) const;
    void SetMonthEnabled(std::uint16_t month, bool enabled);
    // Whether another occurrence may come: within the date limit and the number limit.
    bool IsActive() const;
    // `next` one period on, keeping `nextDay` for monthly, quarterly and yearly periods.
    void AdvanceNextDate();
    // The date `count` units after `next`, with the day kept as AdvanceNextDate keeps it.
    CPDate DateAfter(std::int32_t count, std::uint8_t unit) const;
};

// A rule that classifies a downloaded operation whose label matches `libelle` ('LIBM').
struct LibelleTelematique {
    unsigned char libelle[256];
    std::uint16_t mode;
    std::uint16_t mois;
    std::uint16_t categorie;
    // 1: mark the operation reconciled.
    std::uint8_t pointe;
    std::uint8_t filler1;
    std::uint16_t tva;
    std::uint16_t tiers;
    std::uint16_t affaire;
    std::uint16_t affectation;

    // Month rule "next month", reconciled.
    LibelleTelematique();

    static void ConvertToStorage(LibelleTelematique& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(LibelleTelematique& r, const CPDataEncoding& encoding);
    static void Convert(LibelleTelematique& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(LibelleTelematique& r);
};

// A family of the group's categories ('FCAT').
struct UserCatFamily {
    // Prefix of the accounting codes of its categories.
    unsigned char noCompte[16];
    std::uint16_t colorID;

    UserCatFamily() { ClearRecord(*this); }

    static void ConvertToStorage(UserCatFamily& r, const CPDataEncoding& encoding);
    static void ConvertFromStorage(UserCatFamily& r, const CPDataEncoding& encoding);
    static void Convert(UserCatFamily& r, const CPDataEncoding& encoding, RecordDirection direction);
    static void SwapBytes(UserCatFamily& r);
};

#pragma pack(pop)

// The year of attribution month `month` for an operation dated `date`: the one that places the
// month between five months before and six months after the date's month.
std::uint16_t YearOfAttributionMonth(std::uint16_t month, CPDate date);
// The same from the date's calendar day key (CPDateSortKey without the time), for a walk that
// works each day's key out once.
std::uint16_t YearOfAttributionMonthOfDay(std::uint16_t month, std::int64_t day);

QLR_CHECK_RECORD(Operation, 252);
QLR_CHECK_FIELD(Operation, header, 18, 0);
QLR_CHECK_FIELD(Operation, date, 4, 18);
QLR_CHECK_FIELD(Operation, libelle, 100, 22);
QLR_CHECK_FIELD(Operation, fictive, 1, 122);
QLR_CHECK_FIELD(Operation, montant, 8, 124);
QLR_CHECK_FIELD(Operation, tva, 2, 132);
QLR_CHECK_FIELD(Operation, montantTva, 8, 134);
QLR_CHECK_FIELD(Operation, sousOpsNbr, 2, 142);
QLR_CHECK_FIELD(Operation, montantSousOp, 8, 144);
QLR_CHECK_FIELD(Operation, mode, 2, 152);
QLR_CHECK_FIELD(Operation, noCheque, 8, 154);
QLR_CHECK_FIELD(Operation, categorie, 2, 162);
QLR_CHECK_FIELD(Operation, mois, 2, 164);
QLR_CHECK_FIELD(Operation, status, 1, 166);
QLR_CHECK_FIELD(Operation, datePointe, 4, 168);
QLR_CHECK_FIELD(Operation, releve, 6, 172);
QLR_CHECK_FIELD(Operation, isATitre, 1, 178);
QLR_CHECK_FIELD(Operation, titre, 2, 180);
QLR_CHECK_FIELD(Operation, quantity, 8, 182);
QLR_CHECK_FIELD(Operation, virementId, 2, 190);
QLR_CHECK_FIELD(Operation, virementKey, 4, 192);
QLR_CHECK_FIELD(Operation, virementTargetKey, 4, 196);
QLR_CHECK_FIELD(Operation, note, 2, 200);
QLR_CHECK_FIELD(Operation, pj, 2, 202);
QLR_CHECK_FIELD(Operation, montantTvaSousOp, 8, 204);
QLR_CHECK_FIELD(Operation, tiers, 2, 212);
QLR_CHECK_FIELD(Operation, affaire, 2, 214);
QLR_CHECK_FIELD(Operation, deviseOrigine, 4, 216);
QLR_CHECK_FIELD(Operation, montantOrigine, 8, 220);
QLR_CHECK_FIELD(Operation, facture, 4, 228);
QLR_CHECK_FIELD(Operation, affectation, 2, 232);
QLR_CHECK_FIELD(Operation, automatique, 2, 234);
QLR_CHECK_FIELD(Operation, noPiece, 14, 236);
QLR_CHECK_FIELD(Operation, pourcentagePerso, 2, 250);

QLR_CHECK_RECORD(SousOperation, 168);
QLR_CHECK_FIELD(SousOperation, header, 18, 0);
QLR_CHECK_FIELD(SousOperation, operation, 2, 18);
QLR_CHECK_FIELD(SousOperation, libelle, 100, 20);
QLR_CHECK_FIELD(SousOperation, montant, 8, 120);
QLR_CHECK_FIELD(SousOperation, tva, 2, 128);
QLR_CHECK_FIELD(SousOperation, montantTva, 8, 130);
QLR_CHECK_FIELD(SousOperation, categorie, 2, 138);
QLR_CHECK_FIELD(SousOperation, mois, 2, 140);
QLR_CHECK_FIELD(SousOperation, pieceJointe, 1, 142);
QLR_CHECK_FIELD(SousOperation, tiers, 2, 144);
QLR_CHECK_FIELD(SousOperation, affaire, 2, 146);
QLR_CHECK_FIELD(SousOperation, deviseOrigine, 4, 148);
QLR_CHECK_FIELD(SousOperation, montantOrigine, 8, 152);
QLR_CHECK_FIELD(SousOperation, affectation, 2, 160);
QLR_CHECK_FIELD(SousOperation, note, 2, 162);
QLR_CHECK_FIELD(SousOperation, pj, 2, 164);
QLR_CHECK_FIELD(SousOperation, pourcentagePerso, 2, 166);

QLR_CHECK_RECORD(OperationAuto, 572);
QLR_CHECK_FIELD(OperationAuto, next, 4, 0);
QLR_CHECK_FIELD(OperationAuto, nextDay, 2, 4);
QLR_CHECK_FIELD(OperationAuto, periode, 2, 6);
QLR_CHECK_FIELD(OperationAuto, periodeUnit, 1, 8);
QLR_CHECK_FIELD(OperationAuto, monthFilter, 4, 10);
QLR_CHECK_FIELD(OperationAuto, hasDateLimit, 1, 14);
QLR_CHECK_FIELD(OperationAuto, dateLimit, 4, 16);
QLR_CHECK_FIELD(OperationAuto, hasNbrLimit, 1, 20);
QLR_CHECK_FIELD(OperationAuto, numberLimit, 2, 22);
QLR_CHECK_FIELD(OperationAuto, number, 2, 24);
QLR_CHECK_FIELD(OperationAuto, createBefore, 1, 26);
QLR_CHECK_FIELD(OperationAuto, before, 2, 28);
QLR_CHECK_FIELD(OperationAuto, beforeUnit, 1, 30);
QLR_CHECK_FIELD(OperationAuto, libelle, 256, 32);
QLR_CHECK_FIELD(OperationAuto, debCred, 1, 288);
QLR_CHECK_FIELD(OperationAuto, montant, 256, 290);
QLR_CHECK_FIELD(OperationAuto, tva, 2, 546);
QLR_CHECK_FIELD(OperationAuto, mode, 2, 548);
QLR_CHECK_FIELD(OperationAuto, categorie, 2, 550);
QLR_CHECK_FIELD(OperationAuto, mois, 2, 552);
QLR_CHECK_FIELD(OperationAuto, sousOpsID, 2, 554);
QLR_CHECK_FIELD(OperationAuto, placementEmpruntID, 2, 556);
QLR_CHECK_FIELD(OperationAuto, fictive, 1, 558);
QLR_CHECK_FIELD(OperationAuto, tiers, 2, 560);
QLR_CHECK_FIELD(OperationAuto, affaire, 2, 562);
QLR_CHECK_FIELD(OperationAuto, virement, 2, 564);
QLR_CHECK_FIELD(OperationAuto, affectation, 2, 566);
QLR_CHECK_FIELD(OperationAuto, doNotConvert, 1, 568);
QLR_CHECK_FIELD(OperationAuto, virementDestID, 2, 570);

QLR_CHECK_RECORD(GenerateAuto, 266);
QLR_CHECK_FIELD(GenerateAuto, toBeDeleted, 1, 0);
QLR_CHECK_FIELD(GenerateAuto, dateEngage, 4, 2);
QLR_CHECK_FIELD(GenerateAuto, confirmation, 1, 6);
QLR_CHECK_FIELD(GenerateAuto, dataID, 2, 8);
QLR_CHECK_FIELD(GenerateAuto, libelle, 256, 10);

QLR_CHECK_RECORD(OpPredefinie, 542);
QLR_CHECK_FIELD(OpPredefinie, libelle, 256, 0);
QLR_CHECK_FIELD(OpPredefinie, debCred, 1, 256);
QLR_CHECK_FIELD(OpPredefinie, askForMontant, 1, 257);
QLR_CHECK_FIELD(OpPredefinie, montant, 256, 258);
QLR_CHECK_FIELD(OpPredefinie, fictive, 1, 514);
QLR_CHECK_FIELD(OpPredefinie, tva, 2, 516);
QLR_CHECK_FIELD(OpPredefinie, askForDate, 1, 518);
QLR_CHECK_FIELD(OpPredefinie, date, 4, 520);
QLR_CHECK_FIELD(OpPredefinie, status, 1, 524);
QLR_CHECK_FIELD(OpPredefinie, mode, 2, 526);
QLR_CHECK_FIELD(OpPredefinie, categorie, 2, 528);
QLR_CHECK_FIELD(OpPredefinie, mois, 2, 530);
QLR_CHECK_FIELD(OpPredefinie, sousOpsID, 2, 532);
QLR_CHECK_FIELD(OpPredefinie, tiers, 2, 534);
QLR_CHECK_FIELD(OpPredefinie, affaire, 2, 536);
QLR_CHECK_FIELD(OpPredefinie, virement, 2, 538);
QLR_CHECK_FIELD(OpPredefinie, affectation, 2, 540);

QLR_CHECK_RECORD(SousOpPredefinie, 534);
QLR_CHECK_FIELD(SousOpPredefinie, libelle, 256, 0);
QLR_CHECK_FIELD(SousOpPredefinie, debCred, 1, 256);
QLR_CHECK_FIELD(SousOpPredefinie, askForMontant, 1, 257);
QLR_CHECK_FIELD(SousOpPredefinie, montant, 256, 258);
QLR_CHECK_FIELD(SousOpPredefinie, tva, 2, 514);
QLR_CHECK_FIELD(SousOpPredefinie, opCategorie, 1, 516);
QLR_CHECK_FIELD(SousOpPredefinie, categorie, 2, 518);
QLR_CHECK_FIELD(SousOpPredefinie, mois, 2, 520);
QLR_CHECK_FIELD(SousOpPredefinie, opTiers, 1, 522);
QLR_CHECK_FIELD(SousOpPredefinie, tiers, 2, 524);
QLR_CHECK_FIELD(SousOpPredefinie, opAffaire, 1, 526);
QLR_CHECK_FIELD(SousOpPredefinie, affaire, 2, 528);
QLR_CHECK_FIELD(SousOpPredefinie, opTva, 1, 530);
QLR_CHECK_FIELD(SousOpPredefinie, opAffectation, 1, 531);
QLR_CHECK_FIELD(SousOpPredefinie, affectation, 2, 532);

QLR_CHECK_RECORD(PlacementEmprunt, 54);
QLR_CHECK_FIELD(PlacementEmprunt, type, 1, 0);
QLR_CHECK_FIELD(PlacementEmprunt, montant, 8, 2);
QLR_CHECK_FIELD(PlacementEmprunt, montantType, 1, 10);
QLR_CHECK_FIELD(PlacementEmprunt, taux, 8, 12);
QLR_CHECK_FIELD(PlacementEmprunt, tauxUnit, 1, 20);
QLR_CHECK_FIELD(PlacementEmprunt, duree, 4, 22);
QLR_CHECK_FIELD(PlacementEmprunt, dureeUnit, 1, 26);
QLR_CHECK_FIELD(PlacementEmprunt, frais, 8, 28);
QLR_CHECK_FIELD(PlacementEmprunt, assurance, 8, 36);
QLR_CHECK_FIELD(PlacementEmprunt, assuranceType, 1, 44);
QLR_CHECK_FIELD(PlacementEmprunt, resultat, 8, 46);

QLR_CHECK_RECORD(Simulation, 546);
QLR_CHECK_FIELD(Simulation, type, 1, 0);
QLR_CHECK_FIELD(Simulation, enabled, 1, 1);
QLR_CHECK_FIELD(Simulation, resID, 2, 2);
QLR_CHECK_FIELD(Simulation, next, 4, 4);
QLR_CHECK_FIELD(Simulation, nextDay, 2, 8);
QLR_CHECK_FIELD(Simulation, periode, 2, 10);
QLR_CHECK_FIELD(Simulation, periodeUnit, 1, 12);
QLR_CHECK_FIELD(Simulation, monthFilter, 4, 14);
QLR_CHECK_FIELD(Simulation, hasDateLimit, 1, 18);
QLR_CHECK_FIELD(Simulation, dateLimit, 4, 20);
QLR_CHECK_FIELD(Simulation, hasNbrLimit, 1, 24);
QLR_CHECK_FIELD(Simulation, numberLimit, 2, 26);
QLR_CHECK_FIELD(Simulation, number, 2, 28);
QLR_CHECK_FIELD(Simulation, libelle, 256, 30);
QLR_CHECK_FIELD(Simulation, debCred, 1, 286);
QLR_CHECK_FIELD(Simulation, montant, 256, 288);
QLR_CHECK_FIELD(Simulation, placementEmpruntID, 2, 544);

QLR_CHECK_RECORD(LibelleTelematique, 272);
QLR_CHECK_FIELD(LibelleTelematique, libelle, 256, 0);
QLR_CHECK_FIELD(LibelleTelematique, mode, 2, 256);
QLR_CHECK_FIELD(LibelleTelematique, mois, 2, 258);
QLR_CHECK_FIELD(LibelleTelematique, categorie, 2, 260);
QLR_CHECK_FIELD(LibelleTelematique, pointe, 1, 262);
QLR_CHECK_FIELD(LibelleTelematique, tva, 2, 264);
QLR_CHECK_FIELD(LibelleTelematique, tiers, 2, 266);
QLR_CHECK_FIELD(LibelleTelematique, affaire, 2, 268);
QLR_CHECK_FIELD(LibelleTelematique, affectation, 2, 270);

QLR_CHECK_RECORD(UserCatFamily, 18);
QLR_CHECK_FIELD(UserCatFamily, noCompte, 16, 0);
QLR_CHECK_FIELD(UserCatFamily, colorID, 2, 16);

// The predefined split lines of an automatic or predefined operation ('AUSO', 'PDSO'): their ids,
// stored in the storage's byte order.
class QLRSplitIDList : public CPArray_T<std::int16_t> {
public:
    using CPArray_T<std::int16_t>::DecodeItem;
    using CPArray_T<std::int16_t>::EncodeItem;

    void EncodeItem(std::int16_t& id, const CPDataEncoding& encoding) const override { Convert(id, encoding); }
    void DecodeItem(std::int16_t& id, const CPDataEncoding& encoding) const override { Convert(id, encoding); }

private:
    static void Convert(std::int16_t& id, const CPDataEncoding& encoding) {
        if (CPDataEncoding::SwapsIntegers(encoding))
            id = Swapped(id);
    }
};
