/*
 * Gives the records of operations, templates, simulations, label rules and category families their
 * starting values and converts them in place between host and storage form. A constructor clears
 * the whole record, then sets the fields whose default is not 0. ConvertToStorage and
 * ConvertFromStorage both lead to the record's Convert, which hands ConvertInOrder two steps: one
 * for dates and texts, one for the byte order of numbers. Dates go through both steps, so the
 * direction has to reach ConvertInOrder. A field added to a record needs a place in the step or
 * steps that suit its type.
 */
#include "model/records/OperationRecords.h"

// Both directions of a record go through its one Convert.
#define QLR_RECORD_CONVERTERS(Type)                                                            \
    void Type::ConvertToStorage(Type& r, const CPDataEncoding& encoding) {                     \
        Convert(r, encoding, RecordDirection::kToStorage);                                     \
    }                                                                                          \
    void Type::ConvertFromStorage(Type& r, const CPDataEncoding& encoding) {                   \
        Convert(r, encoding, RecordDirection::kFromStorage);                                   \
    }

// A record named here must declare both converters and a three-argument Convert. The conversion
// overwrites the record passed in, so after ConvertToStorage its fields are no longer meant to be
// read as host values.
QLR_RECORD_CONVERTERS(Operation)
QLR_RECORD_CONVERTERS(SousOperation)
QLR_RECORD_CONVERTERS(OperationAuto)
QLR_RECORD_CONVERTERS(GenerateAuto)
QLR_RECORD_CONVERTERS(OpPredefinie)
QLR_RECORD_CONVERTERS(SousOpPredefinie)
QLR_RECORD_CONVERTERS(PlacementEmprunt)
QLR_RECORD_CONVERTERS(Simulation)
QLR_RECORD_CONVERTERS(LibelleTelematique)
QLR_RECORD_CONVERTERS(UserCatFamily)

namespace {

// Automatic operations and simulations share their schedule: the next date, the period, the
// month filter and the limits.
template <class Scheduled>
void ConvertScheduleDates(Scheduled& r, const CPDataEncoding& encoding, RecordDirection direction) {
    // Assigned back from a return value rather than changed through a pointer: the records are
    // packed to 2 bytes, so a 4-byte date may sit at an address that is not a multiple of 4, as
    // `next` does in no record but `dateLimit` may in a later layout.
    r.next = ConvertDate(r.next, encoding, direction);
    // Converted even when `hasDateLimit` is 0, so the stored field follows the same rule whether
    // or not the limit is in use.
    r.dateLimit = ConvertDate(r.dateLimit, encoding, direction);
}

// The two record types share no base class, only field names: `next` is at offset 0 in
// OperationAuto and 4 in Simulation. Renaming a schedule field in one of them breaks the build
// here.
template <class Scheduled>
void SwapSchedule(Scheduled& r) {
    r.next = Swapped(r.next);
    r.nextDay = Swapped(r.nextDay);
    r.periode = Swapped(r.periode);
    // A mask left unswapped would allow the wrong months: January alone is 0x00000001, which reads
    // in the other byte order as 0x01000000, bit 24, or month 25. The default mask hides this, as
    // it is the same in both orders.
    r.monthFilter = Swapped(r.monthFilter);
    r.dateLimit = Swapped(r.dateLimit);
    r.numberLimit = Swapped(r.numberLimit);
    r.number = Swapped(r.number);
}

// To be called after ClearRecord, which would wipe these values. `nextDay` stays 0, so the day of
// the month comes from `next`, and both limit flags stay off.
template <class Scheduled>
void SetMonthlySchedule(Scheduled& r) {
    r.periode = 1;
    r.periodeUnit = period_unit::kMonths;
    r.monthFilter = kEveryMonth;
}

}  // namespace

// ---- Operation ------------------------------------------------------------------------------

Operation::Operation() {
    // Comes first because it resets the whole record and fills the header, whose creation time the
    // next line copies.
    ClearRecordWithHeader(*this, &Operation::header, RecordDataHeader::kEntryKind);
    date = header.creation;
    mois = 1;
    // Needed because the cleared value, 0, means planned.
    status = operation_status::kCommitted;
    quantity = 1.0;
}

// The header is converted by its own code, outside the two steps below, and SwapBytes leaves it
// alone; swapping it there as well would undo its conversion.
void Operation::Convert(Operation& r, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(r.header, encoding, direction);
    ConvertInOrder(
        encoding, direction,
        [&] {
            r.date = ConvertDate(r.date, encoding, direction);
            ConvertText(r.libelle, encoding, direction);
            ConvertText(r.noCheque, encoding, direction);
            r.datePointe = ConvertDate(r.datePointe, encoding, direction);
            ConvertText(r.releve, encoding, direction);
            ConvertText(r.noPiece, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

// `affectation` and `automatique` stay in the writing host's order; `deviseOrigine` is a code.
void Operation::SwapBytes(Operation& r) {
    // Swaps without looking at the encoding, and a second call restores the first order, so it
    // must run exactly once per conversion. Single-byte fields and texts have no byte order and
    // are absent from the list.
    r.date = Swapped(r.date);
    r.montant = Swapped(r.montant);
    r.tva = Swapped(r.tva);
    r.montantTva = Swapped(r.montantTva);
    r.sousOpsNbr = Swapped(r.sousOpsNbr);
    r.montantSousOp = Swapped(r.montantSousOp);
    r.mode = Swapped(r.mode);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.datePointe = Swapped(r.datePointe);
    r.titre = Swapped(r.titre);
    r.quantity = Swapped(r.quantity);
    r.virementId = Swapped(r.virementId);
    r.virementKey = Swapped(r.virementKey);
    r.virementTargetKey = Swapped(r.virementTargetKey);
    r.note = Swapped(r.note);
    r.pj = Swapped(r.pj);
    r.montantTvaSousOp = Swapped(r.montantTvaSousOp);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.montantOrigine = Swapped(r.montantOrigine);
    r.facture = Swapped(r.facture);
    r.pourcentagePerso = Swapped(r.pourcentagePerso);
}

// ---- SousOperation --------------------------------------------------------------------------

SousOperation::SousOperation() {
    // The kind passed here marks the header as that of a split line, where Operation passes the
    // entry kind.
    ClearRecordWithHeader(*this, &SousOperation::header, RecordDataHeader::kSplitLineKind);
    mois = 1;
}

void SousOperation::Convert(SousOperation& r, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(r.header, encoding, direction);
    ConvertInOrder(
        encoding, direction, [&] { ConvertText(r.libelle, encoding, direction); }, [&] { SwapBytes(r); });
}

// `affectation`, `note` and `pj` stay in the writing host's order; `deviseOrigine` is a code.
void SousOperation::SwapBytes(SousOperation& r) {
    // The link to the parent is only 16 bits wide: a parent numbered 65537 is stored as 1.
    r.operation = Swapped(r.operation);
    r.montant = Swapped(r.montant);
    r.tva = Swapped(r.tva);
    r.montantTva = Swapped(r.montantTva);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.montantOrigine = Swapped(r.montantOrigine);
    r.pourcentagePerso = Swapped(r.pourcentagePerso);
}

// ---- OperationAuto --------------------------------------------------------------------------

OperationAuto::OperationAuto(std::uint16_t sousOpsList) {
    // Must precede the assignments below, including the one that keeps the constructor's argument.
    ClearRecord(*this);
    SetMonthlySchedule(*this);
    // Only a preset lead time: `createBefore` stays 0, so creation ahead is off until that flag is
    // set.
    before = 2;
    beforeUnit = period_unit::kWeeks;
    mois = month_rule::kCurrentMonth;
    sousOpsID = sousOpsList;
}

void OperationAuto::Convert(OperationAuto& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertScheduleDates(r, encoding, direction);
            ConvertText(r.libelle, encoding, direction);
            ConvertText(r.montant, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void OperationAuto::SwapBytes(OperationAuto& r) {
    // Covers `next` and `dateLimit` too; listing them again here would swap them back.
    SwapSchedule(r);
    r.before = Swapped(r.before);
    r.tva = Swapped(r.tva);
    r.mode = Swapped(r.mode);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.sousOpsID = Swapped(r.sousOpsID);
    r.placementEmpruntID = Swapped(r.placementEmpruntID);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.virement = Swapped(r.virement);
    // Swapped here, unlike the `affectation` of Operation and SousOperation, so the rule for one
    // record cannot be copied to another.
    r.affectation = Swapped(r.affectation);
    r.virementDestID = Swapped(r.virementDestID);
}

// ---- GenerateAuto ---------------------------------------------------------------------------

GenerateAuto::GenerateAuto() {
    ClearRecord(*this);
}

void GenerateAuto::Convert(GenerateAuto& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            // The same field is swapped in SwapBytes: this step changes the date's value, the
            // other its byte order.
            r.dateEngage = ConvertDate(r.dateEngage, encoding, direction);
            ConvertText(r.libelle, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void GenerateAuto::SwapBytes(GenerateAuto& r) {
    r.dateEngage = Swapped(r.dateEngage);
    r.dataID = Swapped(r.dataID);
}

// ---- OpPredefinie ---------------------------------------------------------------------------

OpPredefinie::OpPredefinie(std::uint16_t sousOpsList) {
    ClearRecord(*this);
    // With both questions on, the cleared `montant` and `date` are not needed as fixed values.
    askForMontant = 1;
    askForDate = 1;
    status = operation_status::kCommitted;
    mois = month_rule::kCurrentMonth;
    sousOpsID = sousOpsList;
}

void OpPredefinie::Convert(OpPredefinie& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(r.libelle, encoding, direction);
            ConvertText(r.montant, encoding, direction);
            r.date = ConvertDate(r.date, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void OpPredefinie::SwapBytes(OpPredefinie& r) {
    r.tva = Swapped(r.tva);
    r.date = Swapped(r.date);
    r.mode = Swapped(r.mode);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.sousOpsID = Swapped(r.sousOpsID);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.virement = Swapped(r.virement);
    r.affectation = Swapped(r.affectation);
}

// ---- SousOpPredefinie -----------------------------------------------------------------------

SousOpPredefinie::SousOpPredefinie() {
    ClearRecord(*this);
    // Set explicitly because the cleared value, 0, would make the line a debit whatever its
    // operation is.
    debCred = kAsOperation;
    askForMontant = 1;
    // With these flags at 1 the line's own links may stay 0, since the operation supplies them.
    // The month has no such flag and relies on its month rule instead.
    opCategorie = 1;
    mois = month_rule::kCurrentMonth;
    opTiers = 1;
    opAffaire = 1;
    opTva = 1;
    opAffectation = 1;
}

void SousOpPredefinie::Convert(SousOpPredefinie& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(r.libelle, encoding, direction);
            ConvertText(r.montant, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void SousOpPredefinie::SwapBytes(SousOpPredefinie& r) {
    r.tva = Swapped(r.tva);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.affectation = Swapped(r.affectation);
}

// ---- PlacementEmprunt -----------------------------------------------------------------------

PlacementEmprunt::PlacementEmprunt() {
    ClearRecord(*this);
    type = 3;
    montant = 100000.0;
    taux = 5.0;
    // Rate and duration carry separate units, so 5.0 and 12 mean 5 % a year and 12 years only with
    // both units set; the cleared unit, 0, would mean seconds.
    tauxUnit = period_unit::kYears;
    duree = 12;
    dureeUnit = period_unit::kYears;
}

void PlacementEmprunt::Convert(PlacementEmprunt& r, const CPDataEncoding& encoding, RecordDirection direction) {
    // The first step is empty because the record holds no date or text; the swap still goes
    // through ConvertInOrder like that of the other records.
    ConvertInOrder(encoding, direction, [] {}, [&] { SwapBytes(r); });
}

void PlacementEmprunt::SwapBytes(PlacementEmprunt& r) {
    r.montant = Swapped(r.montant);
    r.taux = Swapped(r.taux);
    r.duree = Swapped(r.duree);
    r.frais = Swapped(r.frais);
    r.assurance = Swapped(r.assurance);
    r.resultat = Swapped(r.resultat);
}

// ---- Simulation -----------------------------------------------------------------------------

Simulation::Simulation() {
    ClearRecord(*this);
    enabled = 1;
    // `next` stays 0, so the schedule has a period but no starting date until one is set.
    SetMonthlySchedule(*this);
}

void Simulation::Convert(Simulation& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertScheduleDates(r, encoding, direction);
            ConvertText(r.libelle, encoding, direction);
            ConvertText(r.montant, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void Simulation::SwapBytes(Simulation& r) {
    r.resID = Swapped(r.resID);
    // The position of this call among the other swaps does not matter, as each touches its own
    // fields.
    SwapSchedule(r);
    r.placementEmpruntID = Swapped(r.placementEmpruntID);
}

// ---- LibelleTelematique ---------------------------------------------------------------------

LibelleTelematique::LibelleTelematique() {
    ClearRecord(*this);
    mois = month_rule::kNextMonth;
    // Rules mark the operations they match as reconciled unless this is cleared.
    pointe = 1;
}

void LibelleTelematique::Convert(LibelleTelematique& r, const CPDataEncoding& encoding, RecordDirection direction) {
    // The label is text to be matched against bank labels, so it needs the character conversion;
    // the numbers need only the swap.
    ConvertInOrder(
        encoding, direction, [&] { ConvertText(r.libelle, encoding, direction); }, [&] { SwapBytes(r); });
}

void LibelleTelematique::SwapBytes(LibelleTelematique& r) {
    r.mode = Swapped(r.mode);
    r.mois = Swapped(r.mois);
    r.categorie = Swapped(r.categorie);
    r.tva = Swapped(r.tva);
    r.tiers = Swapped(r.tiers);
    r.affaire = Swapped(r.affaire);
    r.affectation = Swapped(r.affectation);
}

// ---- UserCatFamily --------------------------------------------------------------------------

void UserCatFamily::Convert(UserCatFamily& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction, [&] { ConvertText(r.noCompte, encoding, direction); }, [&] { SwapBytes(r); });
}

void UserCatFamily::SwapBytes(UserCatFamily& r) {
    // The only multi-byte number of the record; `noCompte` is text and is handled by Convert.
    r.colorID = Swapped(r.colorID);
}
