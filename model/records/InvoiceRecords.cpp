/*
 * Prepares quote, delivery note and invoice records, their lines, extra texts and list rows for
 * storage and brings them back, and gives new headers and lines their starting values. A record is
 * converted in place, in the direction passed in, so running the same conversion twice on one
 * record would transform values that are already converted. Text, dates and byte order are
 * separate concerns: a field has to appear in the step or steps that suit its type. The two list
 * row types hold no text and need just a byte swap, steered by their own kind or type field.
 */
#include "model/records/InvoiceRecords.h"

#include "model/records/RecordConverterMacros.h"

// ---- FactureHeader ---------------------------------------------------------------------------

FactureHeader::FactureHeader() {
    // The clear covers the whole record, so it has to come before the non-zero defaults below; set
    // earlier, they would be lost.
    ClearRecordWithHeader(*this, &FactureHeader::header, RecordDataHeader::kEntryKind);
    etat = kFacture;
    modalite = 1;
    mois = 1;
    // The quote state starts at 1 although the record starts as an invoice, so it already holds a
    // documented value if `etat` later becomes a quote.
    etatDevis = 1;
}

FactureHeader::FactureHeader(const FactureGroupSettings& group) : FactureHeader() {
    precompte = group.HasPrecompte() ? 1 : 0;
    // The settings return 32 bits but the record stores 16, so a value above 65535 would keep just
    // its low half: 65537 would become 1.
    regimeTva = static_cast<std::uint16_t>(group.GetRegimeTva());
}

QLR_FORWARD_RECORD_CONVERTERS(FactureHeader)

void FactureHeader::Convert(FactureHeader& f, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(f.header, encoding, direction);
    // Dates appear in both steps. Converting a date's value and swapping its bytes do not commute,
    // so the steps are passed separately together with the direction instead of being run in a
    // fixed order here.
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(f.numero, encoding, direction);
            ConvertText(f.libelle, encoding, direction);
            ConvertText(f.reference, encoding, direction);
            ConvertText(f.no_devis, encoding, direction);
            ConvertText(f.no_bl, encoding, direction);
            f.date = ConvertDate(f.date, encoding, direction);
            f.date_devis = ConvertDate(f.date_devis, encoding, direction);
            f.date_bl = ConvertDate(f.date_bl, encoding, direction);
            f.echeance = ConvertDate(f.echeance, encoding, direction);
            f.relance1 = ConvertDate(f.relance1, encoding, direction);
            f.relance2 = ConvertDate(f.relance2, encoding, direction);
            f.relance3 = ConvertDate(f.relance3, encoding, direction);
        },
        [&] {
            // A new multi-byte number in the record must be added to this list. Single-byte fields
            // such as `etat` have no byte order and stay out.
            f.date = Swapped(f.date);
            f.client = Swapped(f.client);
            f.date_devis = Swapped(f.date_devis);
            f.date_bl = Swapped(f.date_bl);
            f.total_ht = Swapped(f.total_ht);
            f.total_tva = Swapped(f.total_tva);
            f.total_ttc = Swapped(f.total_ttc);
            f.echeance = Swapped(f.echeance);
            f.solde = Swapped(f.solde);
            f.relances = Swapped(f.relances);
            f.relance1 = Swapped(f.relance1);
            f.relance2 = Swapped(f.relance2);
            f.relance3 = Swapped(f.relance3);
            f.compte = Swapped(f.compte);
            f.operation = Swapped(f.operation);
            f.mode = Swapped(f.mode);
            f.affaire = Swapped(f.affaire);
            f.mois = Swapped(f.mois);
            f.note = Swapped(f.note);
            f.pj = Swapped(f.pj);
            f.affectation = Swapped(f.affectation);
            f.regimeTva = Swapped(f.regimeTva);
        });
}

// ---- LigneFacture ----------------------------------------------------------------------------

LigneFacture::LigneFacture() {
    ClearRecordWithHeader(*this, &LigneFacture::header, RecordDataHeader::kInvoiceLineKind);
}

QLR_FORWARD_RECORD_CONVERTERS(LigneFacture)

void LigneFacture::Convert(LigneFacture& l, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(l.header, encoding, direction);
    // A line has no date outside its header, so here the two steps touch different fields.
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(l.libelle, encoding, direction);
            ConvertText(l.reference, encoding, direction);
        },
        [&] {
            l.facture = Swapped(l.facture);
            l.article = Swapped(l.article);
            l.quantity = Swapped(l.quantity);
            l.pu = Swapped(l.pu);
            l.remise = Swapped(l.remise);
            l.tauxTVA = Swapped(l.tauxTVA);
            l.ecoParticipation = Swapped(l.ecoParticipation);
        });
}

// ---- FactureExtra ----------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(FactureExtra)

void FactureExtra::Convert(FactureExtra& extra, const CPDataEncoding& encoding, RecordDirection direction) {
    // The record is text throughout, so there is no swap step and no order to keep.
    ConvertText(extra.nii, encoding, direction);
    ConvertText(extra.commentaire1, encoding, direction);
    ConvertText(extra.commentaire2, encoding, direction);
    ConvertText(extra.commentaire3, encoding, direction);
    ConvertText(extra.commentaire4, encoding, direction);
}

// ---- List rows -------------------------------------------------------------------------------

QLRFacturesGroupPref::QLRFacturesGroupPref() {
    ClearRecord(*this);
    classement = 1;
    extended = 1;
}

QLR_SWAPPING_RECORD_CONVERTERS(QLRFacturesGroupPref)

void QLRFacturesGroupPref::SwapBytes(QLRFacturesGroupPref& group) {
    // The kind is never swapped, so this switch reads it correctly in both directions. It must
    // match the union member in use: swapping `numbers[0]` for a state row would exchange `etat`
    // and `etatDevis`.
    switch (group.classement) {
    case 4:   // client
    case 18:  // relances
    case 20:  // mode
    case 21:  // compte
    case 23:  // affaire
    case 30:  // affectation
        group.data.numbers[0] = Swapped(group.data.numbers[0]);
        break;
    case 22:  // mois
        // `FromFacture` leaves the second half at 0 for a month, and swapping 0 changes nothing.
        group.data.numbers[0] = Swapped(group.data.numbers[0]);
        group.data.numbers[1] = Swapped(group.data.numbers[1]);
        break;
    default:
        // Date classes and flags are bytes; the currency code is never swapped.
        break;
    }
}

// The row type keeps its byte order, so `SwapBytes` can test it before and after storage; the id
// is the one field it changes.
QLR_SWAPPING_RECORD_CONVERTERS(FacturesDataItem)

void FacturesDataItem::SwapBytes(FacturesDataItem& item) {
    // Other types carry no id.
    if (item.type == kDocument || item.type == kGroup)
        item.id = Swapped(item.id);
}
