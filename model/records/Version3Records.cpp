/*
 * Copies operations and split lines between their model objects and the version 3 stored records,
 * and converts those records and the invoice blocks in place between memory and storage form. On
 * the way out a model object goes through FromModel and the record is then converted; on the way
 * in the record is converted first and ToModel comes last, since the copies move values as they
 * stand. Each Convert handles the header first, then gives ConvertInOrder two steps, one for texts
 * and dates and one for byte order, along with the direction.
 */
#include "model/records/Version3Records.h"

#include <algorithm>
#include <cstring>

namespace {

// Label, cheque, statement and voucher numbers: the most characters either record keeps.
constexpr std::size_t kLabelLength = 99;
constexpr std::size_t kChequeLength = 7;
constexpr std::size_t kReleveLength = 5;
constexpr std::size_t kPieceLength = 12;

// A text cut at `maximum`, within both fields; the target's tail is cleared.
template <std::size_t To, std::size_t From>
void CopyText(unsigned char (&to)[To], const unsigned char (&from)[From], std::size_t maximum) {
    // Byte 0 holds the length, so a field of N bytes has room for N - 1 characters. The length
    // read is also bounded by the source field: a length byte of 200 in a 100-byte field copies at
    // most 99 characters and never reads past the source.
    const std::size_t length = std::min({static_cast<std::size_t>(from[0]), From - 1, To - 1, maximum});
    // Clearing the whole target first keeps the end of a longer earlier text out of the record. It
    // also means that source and target must not be the same field, as the text would be gone
    // before the copy.
    std::memset(to, 0, To);
    to[0] = static_cast<unsigned char>(length);
    std::memcpy(to + 1, from + 1, length);
}

// Every field of an operation but the texts, either way; the headers share one layout.
template <class To, class From>
void CopyOperationNumbers(To& to, const From& from) {
    // The cast selects the RecordDataHeader part on the target side, so the same line works in
    // both directions. It replaces the header values that the target's constructor had set.
    static_cast<RecordDataHeader&>(to.header) = from.header;
    to.date = from.date;
    to.fictive = from.fictive;
    to.montant = from.montant;
    to.tva = from.tva;
    to.montantTva = from.montantTva;
    to.sousOpsNbr = from.sousOpsNbr;
    to.montantSousOp = from.montantSousOp;
    to.mode = from.mode;
    to.categorie = from.categorie;
    to.mois = from.mois;
    to.status = from.status;
    to.datePointe = from.datePointe;
    to.isATitre = from.isATitre;
    to.titre = from.titre;
    to.quantity = from.quantity;
    // The field `virement` is absent from this list because the model calls it `virementId`;
    // FromModel and ToModel each copy it themselves.
    to.virementKey = from.virementKey;
    to.virementTargetKey = from.virementTargetKey;
    to.note = from.note;
    to.pj = from.pj;
    to.montantTvaSousOp = from.montantTvaSousOp;
    to.tiers = from.tiers;
    to.affaire = from.affaire;
    to.deviseOrigine = from.deviseOrigine;
    to.montantOrigine = from.montantOrigine;
    to.facture = from.facture;
    to.affectation = from.affectation;
    to.automatique = from.automatique;
    to.pourcentagePerso = from.pourcentagePerso;
}

// The limits are the same both ways, so a text already cut on its way to storage comes back
// without being cut again. A label of 120 characters keeps at most its first 99.
template <class To, class From>
void CopyOperationTexts(To& to, const From& from) {
    CopyText(to.libelle, from.libelle, kLabelLength);
    CopyText(to.noCheque, from.noCheque, kChequeLength);
    CopyText(to.releve, from.releve, kReleveLength);
    CopyText(to.noPiece, from.noPiece, kPieceLength);
}

// Numbers and text go together here, as the two split line types name all these fields alike. The
// target comes first, and swapping the arguments reverses the direction.
template <class To, class From>
void CopySplitLine(To& to, const From& from) {
    static_cast<RecordDataHeader&>(to.header) = from.header;
    to.operation = from.operation;
    CopyText(to.libelle, from.libelle, kLabelLength);
    to.montant = from.montant;
    to.tva = from.tva;
    to.montantTva = from.montantTva;
    to.categorie = from.categorie;
    to.mois = from.mois;
    to.pieceJointe = from.pieceJointe;
    to.tiers = from.tiers;
    to.affaire = from.affaire;
    to.deviseOrigine = from.deviseOrigine;
    to.montantOrigine = from.montantOrigine;
    to.affectation = from.affectation;
    to.note = from.note;
    to.pj = from.pj;
    to.pourcentagePerso = from.pourcentagePerso;
}

// The header and the invoice's data id; the part follows by its own converter.
template <class Block>
void ConvertBlockHead(Block& block, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(block.header, encoding, direction);
    // The first step is empty because the head has no text or date to convert; the invoice id
    // needs its byte order changed and nothing more.
    ConvertInOrder(encoding, direction, [] {}, [&] { block.facture = Swapped(block.facture); });
}

}  // namespace

// ---- QLR3CompteInfos -----------------------------------------------------------------------

QLR3CompteInfos::QLR3CompteInfos() {
    // The clear must come first, as it would wipe the defaults set below. Fields not named here
    // keep what it leaves.
    ClearRecordWithHeader(*this, &QLR3CompteInfos::header, RecordDataHeader::kInfoBlockKind);
    creatorAppVersion = 9;
    modificationAppVersion = 9;
    crypt = 1;
    autoGenerate = 1;
    compteTVA = 1;
    compteNoPiece = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3CompteInfos)

void QLR3CompteInfos::Convert(QLR3CompteInfos& infos, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(infos.header, encoding, direction);
    ConvertInOrder(
        encoding, direction,
        [&] {
            // The password is handled as text and so appears in this step alone.
            ConvertText(infos.passWord, encoding, direction);
            // The four dates go through both steps: ConvertDate here, then or before that the byte
            // swap below. A date added to the record needs a line in each.
            infos.historiqueDate = ConvertDate(infos.historiqueDate, encoding, direction);
            infos.lastReloadDate = ConvertDate(infos.lastReloadDate, encoding, direction);
            infos.reservedDate = ConvertDate(infos.reservedDate, encoding, direction);
            infos.lockDate = ConvertDate(infos.lockDate, encoding, direction);
        },
        [&] {
            // These three hold several amounts and have their own swap functions; the fields below
            // are single values.
            MontantSet::SwapBytes(infos.report);
            MontantSet::SwapBytes(infos.total);
            TvaMontant::SwapBytes(infos.tvaTotaux);
            infos.autoIncrement = Swapped(infos.autoIncrement);
            infos.nbOfOperations = Swapped(infos.nbOfOperations);
            infos.linkID = Swapped(infos.linkID);
            infos.historiqueDate = Swapped(infos.historiqueDate);
            infos.historiqueOffset = Swapped(infos.historiqueOffset);
            infos.lastReloadDate = Swapped(infos.lastReloadDate);
            infos.reservedDate = Swapped(infos.reservedDate);
            infos.lockDate = Swapped(infos.lockDate);
        });
}

// ---- QLR3Operation -------------------------------------------------------------------------

QLR3Operation::QLR3Operation() {
    ClearRecordWithHeader(*this, &QLR3Operation::header, RecordDataHeader::kEntryKind);
    // Reads the header, so it must follow the call that sets it up: a new operation is dated by
    // its record's creation.
    date = header.creation;
    mois = 1;
    status = 1;
    // A cleared record would hold a quantity of 0, so 1 is set explicitly.
    quantity = 1.0;
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3Operation)

void QLR3Operation::Convert(QLR3Operation& op, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(op.header, encoding, direction);
    ConvertInOrder(
        encoding, direction,
        [&] {
            // Texts have no counterpart in the byte-order step, unlike the two dates below.
            ConvertText(op.libelle, encoding, direction);
            ConvertText(op.noCheque, encoding, direction);
            ConvertText(op.releve, encoding, direction);
            ConvertText(op.noPiece, encoding, direction);
            op.date = ConvertDate(op.date, encoding, direction);
            op.datePointe = ConvertDate(op.datePointe, encoding, direction);
        },
        [&] {
            // The fields `fictive`, `status`, `isATitre` and `deviseOrigine` are not in this list
            // and keep their bytes in both directions. Another multi-byte number added to the
            // record must be listed, or it would be misread where the byte orders differ.
            op.date = Swapped(op.date);
            op.montant = Swapped(op.montant);
            op.tva = Swapped(op.tva);
            op.montantTva = Swapped(op.montantTva);
            op.sousOpsNbr = Swapped(op.sousOpsNbr);
            op.montantSousOp = Swapped(op.montantSousOp);
            op.mode = Swapped(op.mode);
            op.categorie = Swapped(op.categorie);
            op.mois = Swapped(op.mois);
            op.datePointe = Swapped(op.datePointe);
            op.titre = Swapped(op.titre);
            op.quantity = Swapped(op.quantity);
            op.virement = Swapped(op.virement);
            op.virementKey = Swapped(op.virementKey);
            op.virementTargetKey = Swapped(op.virementTargetKey);
            op.note = Swapped(op.note);
            op.pj = Swapped(op.pj);
            op.montantTvaSousOp = Swapped(op.montantTvaSousOp);
            op.tiers = Swapped(op.tiers);
            op.affaire = Swapped(op.affaire);
            op.montantOrigine = Swapped(op.montantOrigine);
            op.facture = Swapped(op.facture);
            op.affectation = Swapped(op.affectation);
            op.automatique = Swapped(op.automatique);
            op.pourcentagePerso = Swapped(op.pourcentagePerso);
        });
}

// The result is still in memory form: it has to be converted before it is written. Texts longer
// than the stored limits are cut here, so the model object can hold more than the record.
void QLR3Operation::FromModel(QLR3Operation& stored, const Operation& operation) {
    CopyOperationNumbers(stored, operation);
    CopyOperationTexts(stored, operation);
    stored.virement = operation.virementId;
}

// Expects a record already converted from storage. Called earlier, it would copy amounts and dates
// in the storage's byte order into the model.
void QLR3Operation::ToModel(const QLR3Operation& stored, Operation& operation) {
    CopyOperationNumbers(operation, stored);
    CopyOperationTexts(operation, stored);
    operation.virementId = stored.virement;
}

// ---- QLR3SousOperation ---------------------------------------------------------------------

QLR3SousOperation::QLR3SousOperation() {
    // As for an operation, the clear comes before the default month, which would otherwise be
    // lost.
    ClearRecordWithHeader(*this, &QLR3SousOperation::header, RecordDataHeader::kSplitLineKind);
    mois = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3SousOperation)

void QLR3SousOperation::Convert(QLR3SousOperation& line, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(line.header, encoding, direction);
    // The label is the one text and there is no date, so every value below is swapped without a
    // ConvertDate step.
    ConvertInOrder(encoding, direction, [&] { ConvertText(line.libelle, encoding, direction); }, [&] {
        // The fields `pieceJointe` and `deviseOrigine` are left out and keep their bytes in both
        // directions.
        line.operation = Swapped(line.operation);
        line.montant = Swapped(line.montant);
        line.tva = Swapped(line.tva);
        line.montantTva = Swapped(line.montantTva);
        line.categorie = Swapped(line.categorie);
        line.mois = Swapped(line.mois);
        line.tiers = Swapped(line.tiers);
        line.affaire = Swapped(line.affaire);
        line.montantOrigine = Swapped(line.montantOrigine);
        line.affectation = Swapped(line.affectation);
        line.note = Swapped(line.note);
        line.pj = Swapped(line.pj);
        line.pourcentagePerso = Swapped(line.pourcentagePerso);
    });
}

// No separate line for a transfer is needed as in QLR3Operation, so the shared copy does all the
// work.
void QLR3SousOperation::FromModel(QLR3SousOperation& stored, const SousOperation& split) {
    CopySplitLine(stored, split);
}

void QLR3SousOperation::ToModel(const QLR3SousOperation& stored, SousOperation& split) {
    CopySplitLine(split, stored);
}

// ---- Invoice blocks ------------------------------------------------------------------------

QLR3UserDataItemBloc::QLR3UserDataItemBloc() {
    // Uses kind 0, where the extra and line blocks pass a kind of their own and the address block
    // takes one from its caller.
    ClearRecordWithHeader(*this, &QLR3UserDataItemBloc::header, 0);
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3UserDataItemBloc)

void QLR3UserDataItemBloc::Convert(QLR3UserDataItemBloc& block, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    // The header and the invoice id are all that is converted; anything that follows them in
    // storage is left as it was.
    ConvertBlockHead(block, encoding, direction);
}

QLR3UserDataExtraBloc::QLR3UserDataExtraBloc() {
    ClearRecordWithHeader(*this, &QLR3UserDataExtraBloc::header, invoice_block_kind::kExtraTexts);
    // The clear above covers the whole record, embedded part included, and so undoes what that
    // part's constructor had set. Assigning a fresh value afterwards brings its defaults back; the
    // order of the two lines matters.
    extra = FactureExtra();
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3UserDataExtraBloc)

void QLR3UserDataExtraBloc::Convert(QLR3UserDataExtraBloc& block, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    ConvertBlockHead(block, encoding, direction);
    // The embedded part is converted after the head by its own rules, so a change to its fields
    // needs no change here.
    ConvertEmbedded(block.extra, encoding, direction);
}

// One layout serves several kinds of address block; the kind in the header is what tells them
// apart, so the caller has to supply it.
QLR3UserDataAddressBloc::QLR3UserDataAddressBloc(std::uint8_t kind) {
    ClearRecordWithHeader(*this, &QLR3UserDataAddressBloc::header, kind);
    // Rebuilt after the clear, as in the extra block, to restore the defaults of the address.
    address = FactureAddress();
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3UserDataAddressBloc)

void QLR3UserDataAddressBloc::Convert(QLR3UserDataAddressBloc& block, const CPDataEncoding& encoding,
                                      RecordDirection direction) {
    ConvertBlockHead(block, encoding, direction);
    ConvertEmbedded(block.address, encoding, direction);
}

QLR3UserDataLigneBloc::QLR3UserDataLigneBloc() {
    ClearRecordWithHeader(*this, &QLR3UserDataLigneBloc::header, invoice_block_kind::kLine);
    // Must follow the clear, or the invoice line would lose the values its own constructor gives.
    ligne = LigneFacture();
}

QLR_FORWARD_RECORD_CONVERTERS(QLR3UserDataLigneBloc)

void QLR3UserDataLigneBloc::Convert(QLR3UserDataLigneBloc& block, const CPDataEncoding& encoding,
                                    RecordDirection direction) {
    // Head and line are converted with the same direction; converting one without the other would
    // leave a record half in storage form.
    ConvertBlockHead(block, encoding, direction);
    ConvertEmbedded(block.ligne, encoding, direction);
}
