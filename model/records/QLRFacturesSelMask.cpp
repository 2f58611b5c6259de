/*
 * Turns an invoice filter mask into a selection, reads a selection back into a mask, and tests
 * invoice headers against a selection. Small row tables tie criterion codes to mask fields, so
 * that AppendCriteria and ReadCriterion work from the same pairs. Reading and testing move a
 * shared `offset` through the selection's data, one criterion after the other. The mask owns four
 * id lists held in handles, so Init, Dispose and Copy have to be called with that ownership in
 * mind.
 */
#include "model/records/QLRFacturesSelMask.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/storage/describe/CPSelectionWriters.h"
#include "model/context/QLRUserServices.h"
#include "model/records/InvoiceRecords.h"
#include "model/records/MaskSelections.h"
#include "model/records/RecordText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

namespace facture_code = qlr_facture_subject;
using Mask = QLRFacturesSelMask;

// A criterion on a text or a date text: its mode and its two operands, of `size` bytes each.
struct TextRow {
    std::int16_t code;
    // The pointers lead into the mask itself: writing through a row changes the mask, and a row
    // must not outlive it.
    std::int16_t* mode;
    unsigned char* low;
    unsigned char* high;
    // Counts the length byte, so an operand holds at most size - 1 characters.
    std::uint32_t size;
    bool date;
};

// In the order the selection is built.
std::array<TextRow, 8> TextRows(Mask& m) {
    constexpr std::uint32_t kDateSize = cp_selection_text_size::kDate;
    constexpr std::uint32_t kNumberSize = cp_selection_text_size::kDocument;
    // AppendCriteria picks rows by position: 0 and 1 are written before the label and state
    // criteria, 2 to 7 after them. Moving a row here changes the order of the selection.
    return {{{facture_code::kDate, &m.dateMode, m.dateMin, m.dateMax, kDateSize, true},
             {facture_code::kNumero, &m.numeroMode, m.numeroMin, m.numeroMax, kNumberSize, false},
             {facture_code::kDateDevis, &m.dateDevisMode, m.dateDevisMin, m.dateDevisMax, kDateSize, true},
             {facture_code::kNoDevis, &m.noDevisMode, m.noDevisMin, m.noDevisMax, kNumberSize, false},
             {facture_code::kDateBL, &m.dateBLMode, m.dateBLMin, m.dateBLMax, kDateSize, true},
             {facture_code::kNoBL, &m.noBLMode, m.noBLMin, m.noBLMax, kNumberSize, false},
             {facture_code::kDateFacture, &m.dateFactureMode, m.dateFactureMin, m.dateFactureMax, kDateSize, true},
             {facture_code::kNoFacture, &m.noFactureMode, m.noFactureMin, m.noFactureMax, kNumberSize, false}}};
}

// A criterion on an amount: its mode and its two bounds, as pointers into the mask.
struct AmountRow {
    std::int16_t code;
    std::int16_t* mode;
    double* low;
    double* high;
};

std::array<AmountRow, 3> AmountRows(Mask& m) {
    // The balance has to stay last: AppendCriteria writes only the first two rows in its loop and
    // puts the balance after the due date, while ReadCriterion searches all three.
    return {{{facture_code::kTotalHT, &m.totalHTMode, &m.totalHTMin, &m.totalHTMax},
             {facture_code::kTotalTTC, &m.totalTTCMode, &m.totalTTCMin, &m.totalTTCMax},
             {facture_code::kSolde, &m.soldeMode, &m.soldeMin, &m.soldeMax}}};
}

// A criterion on a list of records: the mask's handle of ids and the set those ids belong to.
struct ListRow {
    std::int16_t code;
    Handle* ids;
    CPResourceSet* set;
};

// Allocations before payment modes, as the lists were always written.
std::array<ListRow, 4> ListRows(Mask& m, QLRUserServices& group) {
    return {{{facture_code::kClient, &m.clients, group.GetTiers()},
             {facture_code::kAffaire, &m.affaires, group.GetAffaires()},
             {facture_code::kAffectation, &m.affectations, group.GetAffectations()},
             {facture_code::kMode, &m.modes, group.GetModes()}}};
}

// A text cut to what its operand holds.
CPPString Operand(const unsigned char* text, std::uint32_t size) {
    // The length byte may claim more than the field holds, so it is capped first. With a size of
    // 12, a length byte of 40 gives 11 characters. A size of 0 would wrap round and lift the cap.
    return CPPString::FromPStringTruncated(text, static_cast<int>(std::min<std::uint32_t>(text[0], size - 1)));
}

void AddTextRow(Handle selection, const CPDataEncoding& encoding, const TextRow& row) {
    // Both operands are passed on whatever the mode; the mode goes along with them.
    const CPPString low = Operand(row.low, row.size);
    const CPPString high = Operand(row.high, row.size);
    if (row.date)
        AddDateTextComparison(selection, encoding, 0, row.code, *row.mode, low, high);
    else
        AddTextComparison(selection, encoding, 0, row.code, *row.mode, low, high, row.size);
}

// Appends the criteria in a fixed order, which is why rows are taken by index and some fields are
// written by hand between the loops. It may throw with the selection half filled; BuildSelection
// then disposes of it.
void AppendCriteria(Mask& mask, Handle selection, const CPDataEncoding& encoding, QLRUserServices& group) {
    const std::array<TextRow, 8> texts = TextRows(mask);
    AddTextRow(selection, encoding, texts[0]);
    AddTextRow(selection, encoding, texts[1]);
    AddTextListCriterion(selection, encoding, 0, facture_code::kLibelle, mask.libelle, mask.libelleMode);
    // The order of the three flags matters: ReadCriterion maps the state values 1, 2 and 3 back to
    // the same fields in this order.
    AddStateCriterion(selection, encoding, facture_code::kEtat, mask.devis != 0, mask.bonsLivraison != 0, mask.factures != 0);
    AddStateCriterion(selection, encoding, facture_code::kEtatDevis, mask.devisEnCours != 0, mask.devisAcceptes != 0,
                      mask.devisRefuses != 0);
    // Starts at 2 because the document's date and number are already written.
    for (std::size_t n = 2; n < texts.size(); ++n)
        AddTextRow(selection, encoding, texts[n]);
    // The mask keeps no mode for the reference, so 1 is written each time and ReadCriterion drops
    // the mode it reads.
    AddTextListCriterion(selection, encoding, 0, facture_code::kReference, RecordText(mask.reference), 1);
    const std::array<AmountRow, 3> amounts = AmountRows(mask);
    for (std::size_t n = 0; n < 2; ++n)
        AddDoubleComparison(selection, encoding, 0, amounts[n].code, *amounts[n].mode, *amounts[n].low,
                            *amounts[n].high);
    // The due date is not among TextRows, so its row is made here, and Init and ReadCriterion deal
    // with its fields separately.
    TextRow echeance{facture_code::kEcheance, &mask.echeanceMode, mask.echeanceMin, mask.echeanceMax,
                     cp_selection_text_size::kDate, true};
    AddTextRow(selection, encoding, echeance);
    AddDoubleComparison(selection, encoding, 0, facture_code::kSolde, mask.soldeMode, mask.soldeMin, mask.soldeMax);
    // With both flags set, settled and unsettled invoices are both wanted and no criterion is
    // written. Otherwise the flag is true for soldees alone and false for nonSoldees alone; with
    // neither set it is false as well.
    if (!(mask.soldees != 0 && mask.nonSoldees != 0))
        AddFlagCriterion(selection, encoding, facture_code::kSoldee, mask.soldees != 0 && mask.nonSoldees == 0, false);
    // The bounds are narrowed to 16 bits, the width in which ReadCriterion and TestHeader read
    // them.
    AddShortComparison(selection, encoding, 0, facture_code::kRelances, mask.relancesMode, static_cast<std::int16_t>(mask.relancesMin),
                       static_cast<std::int16_t>(mask.relancesMax));
    AddMonthsCriterion(selection, encoding, facture_code::kMois, mask.mois);
    for (const ListRow& row : ListRows(mask, group))
        AddResourceListCriterion(selection, encoding, row.code, row.set, *row.ids);
}

// Reads the criterion of `code` back into the mask; false for a code of no row.
bool ReadCriterion(Mask& mask, Handle selection, const CPDataEncoding& encoding, const CPSelectionCriteria& criterion,
                   std::uint32_t& offset, QLRUserServices& group) {
    const std::int16_t code = criterion.subject;
    std::array<TextRow, 8> texts = TextRows(mask);
    // The tables are searched first; the switch below handles the codes that have no row in them.
    for (const TextRow& row : texts) {
        if (row.code != code)
            continue;
        if (row.date)
            ReadDateComparison(selection, encoding, criterion, offset, *row.mode, row.low, row.high);
        else
            ReadTextComparison(selection, encoding, criterion, offset, *row.mode, row.size, row.low, row.high);
        return true;
    }
    for (const AmountRow& row : AmountRows(mask)) {
        if (row.code != code)
            continue;
        // The reader needs somewhere to put this, but its value is not kept.
        std::int16_t amountKind = 0;
        ReadAbsAmountComparison(selection, encoding, criterion, offset, *row.mode, amountKind, *row.low, *row.high);
        return true;
    }
    for (const ListRow& row : ListRows(mask, group)) {
        if (row.code != code)
            continue;
        // The new list is read before the old one is freed, so a throw during the read leaves the
        // mask with its former list. Freeing the old one also means that a second criterion of the
        // same code replaces the first without leaking it.
        Handle ids = ReadResourceIdList(selection, encoding, criterion, row.set, offset);
        DisposeHandleAndClear(*row.ids);
        *row.ids = ids;
        return true;
    }
    switch (code) {
    case facture_code::kLibelle:
        ReadTextListCriterion(selection, encoding, criterion, offset, mask.libelle, mask.libelleMode);
        return true;
    case facture_code::kReference: {
        // The words are read into a full-size string and only then cut to the mask's shorter
        // field, less its length byte.
        Str255 words = {0};
        std::uint8_t listMode = 1;
        ReadTextListCriterion(selection, encoding, criterion, offset, words, listMode);
        CopyPString(mask.reference, words, sizeof mask.reference - 1);
        return true;
    }
    case facture_code::kEtat:
    case facture_code::kEtatDevis: {
        std::uint8_t value = 0;
        ReadSelectionParamData(selection, encoding, criterion.param, cp_selection_param::kState, &value, 1, offset);
        const bool negated = criterion.negative == 1;
        std::uint8_t* const kinds[] = {&mask.devis, &mask.bonsLivraison, &mask.factures};
        std::uint8_t* const states[] = {&mask.devisEnCours, &mask.devisAcceptes, &mask.devisRefuses};
        // One value and its negation set all three flags. Value 2 gives 0, 1, 0; the same value
        // negated gives 1, 0, 1.
        for (std::uint8_t k = 1; k <= 3; ++k)
            *(code == facture_code::kEtat ? kinds : states)[k - 1] = ((value == k) != negated) ? 1 : 0;
        return true;
    }
    case facture_code::kEcheance:
        ReadDateComparison(selection, encoding, criterion, offset, mask.echeanceMode, mask.echeanceMin,
                           mask.echeanceMax);
        return true;
    case facture_code::kSoldee: {
        bool paid = false;
        ReadFlagCriterion(selection, encoding, criterion, offset, paid);
        // Exactly one flag ends up set. Both stay set only when the selection has no such
        // criterion, since Init set them beforehand.
        mask.soldees = paid ? 1 : 0;
        mask.nonSoldees = paid ? 0 : 1;
        return true;
    }
    case facture_code::kRelances: {
        // The reader fills 16-bit values, so it gets locals of that size rather than the mask's
        // own fields.
        std::int16_t low = 0;
        std::int16_t high = 0;
        ReadValueComparison(selection, encoding, criterion, offset, mask.relancesMode, cp_selection_param::kShort,
                            sizeof low, &low, &high);
        mask.relancesMin = low;
        mask.relancesMax = high;
        return true;
    }
    case facture_code::kMois:
        ReadMonthsCriterion(selection, encoding, criterion, offset, mask.mois);
        return true;
    default:
        // FromSelection does not look at this result: it steps over the criterion's data in either
        // case.
        return false;
    }
}

CPPString HeaderNumber(const FactureHeader& header) {
    Str255 number;
    header.GetDocumentNumber(number);
    return CPPString::FromPString(number);
}

// Tests the header against one criterion, before any negation, which EvaluateCriterion applies.
// Each branch gets `offset` by reference, because the criterion's data has to be passed over even
// when the answer is already known.
bool TestHeader(QLRUserServices& group, const FactureHeader& h, Handle selection, const CPDataEncoding& encoding,
                std::int16_t code, std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    const auto text = [&](ConstStringPtr field) {
        return MatchSelectionText(field, selection, encoding, comparator, param, offset);
    };
    const auto date = [&](CPDate value) {
        return MatchSelectionDate(value, selection, encoding, comparator, param, offset);
    };
    const auto amount = [&](double value) {
        // The comparison is given the group's number of decimals along with the amount.
        return MatchSelectionAmount(value, group.GetDecimales(), selection, encoding, comparator, param, offset);
    };
    const auto record = [&](CPResourceSet* set, std::uint16_t id) {
        return MatchSelectionRecord(set, id, selection, encoding, comparator, param, offset);
    };
    switch (code) {
    case facture_code::kDate: return date(h.GetDocumentDate());
    // The number comes from the header's own method, whereas kNoFacture below tests the `numero`
    // field directly.
    case facture_code::kNumero: return text(HeaderNumber(h));
    case facture_code::kLibelle: return text(RecordText(h.libelle));
    case facture_code::kEtat: return MatchSelectionByte(h.etat, cp_selection_param::kState, selection, encoding, param, offset);
    case facture_code::kDateDevis: return date(h.date_devis);
    case facture_code::kNoDevis: return text(RecordText(h.no_devis));
    case facture_code::kDateBL: return date(h.date_bl);
    case facture_code::kNoBL: return text(RecordText(h.no_bl));
    case facture_code::kDateFacture: return date(h.date);
    case facture_code::kNoFacture: return text(RecordText(h.numero));
    case facture_code::kReference: return text(RecordText(h.reference));
    case facture_code::kTotalHT: return amount(h.total_ht);
    case facture_code::kTotalTTC: return amount(h.total_ttc);
    case facture_code::kEcheance: return date(h.echeance);
    case facture_code::kSolde: return amount(h.solde);
    case facture_code::kSoldee: return MatchSelectionByte(h.soldee, cp_selection_param::kFlag, selection, encoding, param, offset);
    case facture_code::kRelances: {
        const bool isShort = param.pType == cp_selection_param::kShort;
        // Read before the type is looked at, so the read takes place in either case; a parameter
        // of another type then fails the test.
        const std::int16_t wanted = ReadSelectionShort(selection, encoding, param, offset);
        return isShort && CompareSelectionLongs(static_cast<std::int16_t>(h.relances), wanted, comparator);
    }
    case facture_code::kMois: {
        const bool isShort = param.pType == cp_selection_param::kShort;
        const std::int16_t wanted = ReadSelectionShort(selection, encoding, param, offset);
        // The comparator plays no part here: the month must equal the wanted one.
        return isShort && wanted == static_cast<std::int16_t>(h.mois);
    }
    case facture_code::kClient: return record(group.GetTiers(), h.client);
    case facture_code::kAffaire: return record(group.GetAffaires(), h.affaire);
    case facture_code::kMode: return record(group.GetModes(), h.mode);
    case facture_code::kAffectation: return record(group.GetAffectations(), h.affectation);
    case facture_code::kEtatDevis:
        return MatchSelectionByte(h.etatDevis, cp_selection_param::kState, selection, encoding, param, offset);
    default:
        // An unknown code does not hold the header back: its data is skipped and the answer is
        // true. EvaluateCriterion still inverts that when the criterion is negative.
        SkipSelectionParamData(param, offset);
        return true;
    }
}

}  // namespace

// Sets a mask that filters as little as possible: every kind, state and month is ticked. The list
// handles are overwritten with null and not freed, so a mask already in use must go through
// Dispose first.
void QLRFacturesSelMask::Init(QLRFacturesSelMask& mask) {
    std::memset(static_cast<void*>(&mask), 0, sizeof mask);
    mask.selectionMode = 1;
    // Covers the eight text and date modes of TextRows; the amount, due date and reminder modes
    // are set by hand below.
    for (const TextRow& row : TextRows(mask))
        *row.mode = 1;
    mask.option = 1;
    mask.libelleMode = 1;
    mask.devis = mask.bonsLivraison = mask.factures = 1;
    mask.devisEnCours = mask.devisAcceptes = mask.devisRefuses = 1;
    mask.totalHTMode = mask.totalTTCMode = mask.soldeMode = 1;
    mask.echeanceMode = 1;
    mask.soldees = mask.nonSoldees = 1;
    mask.relancesMode = 1;
    std::fill(std::begin(mask.mois), std::end(mask.mois), 1);
}

// Frees the four id lists and leaves the other fields as they are.
void QLRFacturesSelMask::Dispose(QLRFacturesSelMask& mask) {
    for (Handle* list : {&mask.modes, &mask.clients, &mask.affaires, &mask.affectations})
        DisposeHandleAndClear(*list);
}

// Gives the target its own duplicates of the lists. All the duplicating comes first, so if it
// throws the target is unchanged.
void QLRFacturesSelMask::Copy(QLRFacturesSelMask& target, const QLRFacturesSelMask& source) {
    if (&target == &source)
        return;
    Handle QLRFacturesSelMask::*const lists[] = {&QLRFacturesSelMask::modes, &QLRFacturesSelMask::clients,
                                                 &QLRFacturesSelMask::affaires, &QLRFacturesSelMask::affectations};
    // Starts out all null, so the catch block can tell nothing was made yet for the lists not
    // reached; a list that is null in the source stays null in the copy.
    std::array<Handle, 4> copies{};
    try {
        for (std::size_t n = 0; n < 4; ++n)
            if (source.*lists[n] != nullptr)
                copies[n] = DuplicateHandle(source.*lists[n]);
    } catch (...) {
        for (Handle& copy : copies)
            DisposeHandleAndClear(copy);
        throw;
    }
    for (std::size_t n = 0; n < 4; ++n) {
        Handle& former = target.*lists[n];
        // When the target was a plain byte copy of the source, both hold the same handle. Freeing
        // it here would destroy the source's list, so it is left to the source.
        if (former != source.*lists[n])
            DisposeHandleAndClear(former);
    }
    // The target keeps its own selection mode; everything else comes from the source.
    const std::int16_t selectionMode = target.selectionMode;
    // For a moment both masks hold the source's handles, until the loop below puts the duplicates
    // in place.
    target = source;
    target.selectionMode = selectionMode;
    for (std::size_t n = 0; n < 4; ++n)
        target.*lists[n] = copies[n];
}

// On success the caller receives the new handle; on any exception it gets null and false. What
// `selection` held before is overwritten, not freed.
bool QLRFacturesSelMask::BuildSelection(const QLRFacturesSelMask& mask, Handle& selection,
                                        const CPDataEncoding& encoding, QLRUserServices& group) {
    Handle built = nullptr;
    try {
        built = NewSelection(encoding);
        // The rows point into the mask only to read it.
        AppendCriteria(const_cast<QLRFacturesSelMask&>(mask), built, encoding, group);
    } catch (...) {
        // Nothing half made reaches the caller.
        DisposeHandleAndClear(built);
        selection = nullptr;
        return false;
    }
    selection = built;
    return true;
}

bool QLRFacturesSelMask::FromSelection(QLRFacturesSelMask& mask, Handle selection, const CPDataEncoding& encoding,
                                       QLRUserServices& group) {
    CPSelection header;
    std::uint32_t offset = 0;
    // Checked before the mask is touched, so a selection that cannot be read leaves the mask as it
    // was.
    if (!ValidateSelection(selection, encoding) || !ReadSelectionHeader(selection, encoding, header, offset))
        return false;
    // Dispose has to come before Init, which would otherwise lose the handles. Fields for which
    // the selection has no criterion keep Init's defaults.
    Dispose(mask);
    Init(mask);
    for (std::int16_t n = 0; n < header.count; ++n) {
        CPSelectionCriteria criterion;
        ReadSelectionCriterion(selection, encoding, criterion, offset);
        // The criterion's head has been read, so this is where its parameter data begins.
        const std::uint32_t start = offset;
        ReadCriterion(mask, selection, encoding, criterion, offset, group);
        // Whatever a reader left, and for a code of no row, the next criterion starts past this
        // one's data.
        offset = start;
        SkipSelectionParamData(criterion.param, offset);
    }
    return true;
}

bool QLRFacturesSelMask::Matches(QLRUserServices& group, const FactureHeader& header, Handle selection,
                                 const CPDataEncoding& encoding) {
    CPSelection selectionHeader;
    std::uint32_t offset = 0;
    // A selection that cannot be read matches no invoice.
    if (!ValidateSelection(selection, encoding) || !ReadSelectionHeader(selection, encoding, selectionHeader, offset))
        return false;
    // The callback takes untyped pointers, hence the cast; EvaluateCriterion turns the header back
    // into a const one and does not change it.
    return EvaluateSelectionCriteria(&group, const_cast<FactureHeader*>(&header), selection, encoding, selectionHeader,
                                     offset, EvaluateCriterion);
}

bool QLRFacturesSelMask::EvaluateCriterion(void* group, void* header, Handle selection, const CPDataEncoding& encoding,
                                           std::int16_t code, std::uint8_t negative, std::uint8_t comparator,
                                           const CPSelectionParam& param, std::uint32_t& offset) {
    const bool result = TestHeader(*static_cast<QLRUserServices*>(group), *static_cast<const FactureHeader*>(header),
                                   selection, encoding, code, comparator, param, offset);
    // Only the value 1 negates; any other value leaves the result as it is.
    return negative == 1 ? !result : result;
}
