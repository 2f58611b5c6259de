/*
 * Sets starting values for the records of a group's lists, orders categories, and turns records
 * between their in-memory and stored forms. Macros supply ConvertToStorage and ConvertFromStorage.
 * For a record with text or dates to re-encode, they rely on Convert, which hands ConvertInOrder
 * two steps: the re-encoding, and SwapBytes for the numbers. Records of plain numbers have only
 * SwapBytes. The conversion changes the caller's record in place, and a multi-byte number that
 * SwapBytes leaves out keeps the byte order it had.
 */
#include "model/records/GroupListRecords.h"

#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordConverterMacros.h"

namespace {

// Only the day numbers that the mode's kind uses are numbers; under any other kind the union's
// bytes are left as they are.
void SwapModeType(ModeTypeInfo& info) {
    // ModeType is a single byte, so this test gives the same answer on a swapped record as on an
    // unswapped one.
    if (info.ModeType == ModeTypeInfo::kDelta) {
        info.Types.Delta.DeltaDay = Swapped(info.Types.Delta.DeltaDay);
    } else if (info.ModeType == ModeTypeInfo::kDiffered) {
        info.Types.Differed.MonthDay = Swapped(info.Types.Differed.MonthDay);
        info.Types.Differed.StopDay = Swapped(info.Types.Differed.StopDay);
    }
}

// The five reserved 32-bit words that a budget item and its extension both keep.
template <class T>
void SwapReservedWords(T& r) {
    // T must have five reserved fields with exactly these names; Poste and PosteExtra share them
    // without sharing a base type.
    r.reserved1 = Swapped(r.reserved1);
    r.reserved2 = Swapped(r.reserved2);
    r.reserved3 = Swapped(r.reserved3);
    r.reserved4 = Swapped(r.reserved4);
    r.reserved5 = Swapped(r.reserved5);
}

}  // namespace

// ---- Categorie ------------------------------------------------------------------------------

int Categorie::TypeRank(std::uint8_t type) {
    switch (type) {
    case 2:
        return 1;
    case 1:
        return 2;
    case 3:
        return 3;
    case 0:
        return 4;
    default:
        return 0;
    }
}

int Categorie::CompareInList(ConstStringPtr name1, const Categorie& a, ConstStringPtr name2, const Categorie& b) {
    const int rank1 = TypeRank(a.type);
    const int rank2 = TypeRank(b.type);
    // Names decide only between equal ranks. An income "Z" against an expense "A" gives 1 - 2 =
    // -1, so the income comes first in spite of its name.
    return rank1 != rank2 ? rank1 - rank2 : ComparePStrings(name1, name2);
}

Categorie::Categorie(std::uint8_t kind) {
    // Clearing covers the whole record, so the type has to be stored after it.
    ClearRecord(*this);
    type = kind;
}

QLR_FORWARD_RECORD_CONVERTERS(Categorie)

void Categorie::Convert(Categorie& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [&] { ConvertText(r.noCompte, encoding, direction); }, [&] { SwapBytes(r); });
}

void Categorie::SwapBytes(Categorie& r) {
    // The 16-bit icone is left out because it is kept in the writing host's order; swapping it
    // here would change how existing records read.
    r.objectif = Swapped(r.objectif);
    r.colorID = Swapped(r.colorID);
}

// ---- Affectation ----------------------------------------------------------------------------

QLR_SWAPPING_RECORD_CONVERTERS(Affectation)

void Affectation::SwapBytes(Affectation& r) {
    r.objectif = Swapped(r.objectif);
    r.colorID = Swapped(r.colorID);
}

// ---- Mode -----------------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(Mode)

void Mode::Convert(Mode& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(r.noCarte, encoding, direction);
            // The date takes part in both steps, re-encoded here as a date and swapped in
            // SwapBytes as a number, so the order of the two steps matters for it. The texts
            // around it belong to this step alone.
            r.expirationCarte = ConvertDate(r.expirationCarte, encoding, direction);
            ConvertText(r.titulaireCarte, encoding, direction);
            ConvertText(r.noAppelCarte, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void Mode::SwapBytes(Mode& r) {
    r.chequierID = Swapped(r.chequierID);
    r.virementID = Swapped(r.virementID);
    r.colorID = Swapped(r.colorID);
    // Each side is swapped by its own ModeType, so a mode with deferred debits and delta credits
    // has two day numbers swapped for the first and one for the second.
    SwapModeType(r.debitModeType);
    SwapModeType(r.creditModeType);
    r.expirationCarte = Swapped(r.expirationCarte);
}

// ---- Chequier -------------------------------------------------------------------------------

Chequier::Chequier() {
    ClearRecord(*this);
    // A new cheque book starts from these three numbers, set after the clearing so that it does
    // not wipe them; the prefix stays cleared.
    first = 1000000;
    number = 50;
    next = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(Chequier)

void Chequier::Convert(Chequier& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [&] { ConvertText(r.prefix, encoding, direction); }, [&] { SwapBytes(r); });
}

void Chequier::SwapBytes(Chequier& r) {
    r.first = Swapped(r.first);
    // Reversing two bytes turns 50 (0x0032) into 0x3200, and doing it again gives 50 back, so one
    // SwapBytes serves both directions.
    r.number = Swapped(r.number);
    r.next = Swapped(r.next);
}

// ---- CompteTarget ---------------------------------------------------------------------------

QLR_SWAPPING_RECORD_CONVERTERS(CompteTarget)

void CompteTarget::SwapBytes(CompteTarget& r) {
    r.aliasID = Swapped(r.aliasID);
}

// ---- Budget ---------------------------------------------------------------------------------

QLR_SWAPPING_RECORD_CONVERTERS(Poste)

void Poste::SwapBytes(Poste& r) {
    r.colorID = Swapped(r.colorID);
    SwapReservedWords(r);
}

BudgetItem::BudgetItem(std::uint16_t forMonth, std::uint16_t forYear) {
    // Only the month and year are filled in; montant stays cleared until the caller sets it.
    ClearRecord(*this);
    month = forMonth;
    year = forYear;
}

QLR_SWAPPING_RECORD_CONVERTERS(BudgetItem)

void BudgetItem::SwapBytes(BudgetItem& r) {
    r.month = Swapped(r.month);
    r.year = Swapped(r.year);
    r.montant = Swapped(r.montant);
}

QLR_SWAPPING_RECORD_CONVERTERS(PosteExtra)

void PosteExtra::SwapBytes(PosteExtra& r) {
    SwapReservedWords(r);
}

PosteExtraItem::PosteExtraItem(std::uint16_t forMonth, std::uint16_t forYear) {
    // The note, the formula and the reserved fields stay cleared.
    ClearRecord(*this);
    month = forMonth;
    year = forYear;
}

QLR_FORWARD_RECORD_CONVERTERS(PosteExtraItem)

void PosteExtraItem::Convert(PosteExtraItem& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [&] { ConvertText(r.formula, encoding, direction); }, [&] { SwapBytes(r); });
}

void PosteExtraItem::SwapBytes(PosteExtraItem& r) {
    r.month = Swapped(r.month);
    r.year = Swapped(r.year);
    // Here note is a 16-bit number, not text, so it is swapped with the numbers, while formula is
    // re-encoded in Convert.
    r.note = Swapped(r.note);
    // SwapReservedWords does not fit this record: it has four reserved fields, not five, and the
    // first is 16 bits wide.
    r.reserved1 = Swapped(r.reserved1);
    r.reserved2 = Swapped(r.reserved2);
    r.reserved3 = Swapped(r.reserved3);
    r.reserved4 = Swapped(r.reserved4);
}

// ---- Devise ---------------------------------------------------------------------------------

Devise::Devise() {
    ClearRecord(*this);
    // Both numbers start at 1.0 instead of the cleared value; the name and the symbol stay
    // cleared.
    taux = 1.0;
    base = 1.0;
}

QLR_FORWARD_RECORD_CONVERTERS(Devise)

void Devise::Convert(Devise& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(encoding, direction, [&] { ConvertText(r.symbol, encoding, direction); }, [&] { SwapBytes(r); });
}

void Devise::SwapBytes(Devise& r) {
    r.taux = Swapped(r.taux);
    r.base = Swapped(r.base);
}

// ---- Schedule -------------------------------------------------------------------------------

QLRUserEcheancierHeader::QLRUserEcheancierHeader() {
    ClearRecord(*this);
    // The version is the one field a new header fills in; its date stays cleared.
    version = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserEcheancierHeader)

void QLRUserEcheancierHeader::Convert(QLRUserEcheancierHeader& r, const CPDataEncoding& encoding,
                                      RecordDirection direction) {
    // The header holds no text, but its date still needs re-encoding as well as swapping, hence a
    // Convert of its own.
    ConvertInOrder(
        encoding, direction, [&] { r.date = ConvertDate(r.date, encoding, direction); }, [&] { SwapBytes(r); });
}

void QLRUserEcheancierHeader::SwapBytes(QLRUserEcheancierHeader& r) {
    // Ten fields of 4 bytes make up the whole 40-byte record, so every field appears here.
    r.version = Swapped(r.version);
    r.date = Swapped(r.date);
    r.reserved1 = Swapped(r.reserved1);
    r.reserved2 = Swapped(r.reserved2);
    r.reserved3 = Swapped(r.reserved3);
    r.reserved4 = Swapped(r.reserved4);
    r.reserved5 = Swapped(r.reserved5);
    r.reserved6 = Swapped(r.reserved6);
    r.reserved7 = Swapped(r.reserved7);
    r.reserved8 = Swapped(r.reserved8);
}

QLR_FORWARD_RECORD_CONVERTERS(QLRUserEcheancierItem)

void QLRUserEcheancierItem::Convert(QLRUserEcheancierItem& r, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            r.date = ConvertDate(r.date, encoding, direction);
            ConvertText(r.libelle, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void QLRUserEcheancierItem::SwapBytes(QLRUserEcheancierItem& r) {
    // The type, the status and the two fillers are single bytes and libelle is a string of bytes,
    // so none of them has a byte order to swap.
    r.compteID = Swapped(r.compteID);
    r.dataID = Swapped(r.dataID);
    r.date = Swapped(r.date);
    r.montant = Swapped(r.montant);
    r.position = Swapped(r.position);
    r.extra = Swapped(r.extra);
    r.reserved = Swapped(r.reserved);
}
