/*
 * Sets the starting values of the account records and converts them in place between memory and
 * storage. Records that mix texts, dates and numbers hand ConvertInOrder two steps, one for texts
 * and dates and one for byte order, and the direction decides which runs first. Records made of
 * texts alone have no second step. The converter macros supply the ConvertToStorage and
 * ConvertFromStorage pairs that the structs declare.
 */
#include "model/records/AccountRecords.h"

#include "model/records/RecordConverterMacros.h"

// ---- CompteInfos ----------------------------------------------------------------------------

CompteInfos::CompteInfos() {
    // Clearing comes before the defaults, which it would otherwise wipe.
    ClearRecordWithHeader(*this, &CompteInfos::header, RecordDataHeader::kInfoBlockKind);
    creatorAppVersion = 9;
    modificationAppVersion = 9;
    crypt = 1;
    autoGenerate = 1;
    compteTVA = 1;
    compteNoPiece = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(CompteInfos)

void CompteInfos::Convert(CompteInfos& r, const CPDataEncoding& encoding, RecordDirection direction) {
    // The header has a converter of its own that takes the direction, so it stays outside the two
    // steps, and SwapBytes leaves it out.
    RecordDataHeader::Convert(r.header, encoding, direction);
    // ConvertDate works on the date's value, so it needs the host's byte order: the swap has to
    // come last on the way to storage and first on the way back.
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(r.passWord, encoding, direction);
            r.historiqueDate = ConvertDate(r.historiqueDate, encoding, direction);
            r.lastReloadDate = ConvertDate(r.lastReloadDate, encoding, direction);
            r.oldHackingDate = ConvertDate(r.oldHackingDate, encoding, direction);
            r.lockDate = ConvertDate(r.lockDate, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

// Reversing bytes twice restores them, so one routine serves both directions: 0x0102 becomes
// 0x0201, then 0x0102 again. Single bytes and texts need no swap. historiqueOffset and devise are
// left out on purpose; swapping them would change how existing files read.
void CompteInfos::SwapBytes(CompteInfos& r) {
    MontantSet::SwapBytes(r.report);
    MontantSet::SwapBytes(r.total);
    TvaMontant::SwapBytes(r.tvaTotaux);
    r.autoIncrement = Swapped(r.autoIncrement);
    r.nbOfOperations = Swapped(r.nbOfOperations);
    r.linkID = Swapped(r.linkID);
    r.historiqueDate = Swapped(r.historiqueDate);
    r.lastReloadDate = Swapped(r.lastReloadDate);
    r.oldHackingDate = Swapped(r.oldHackingDate);
    r.lockDate = Swapped(r.lockDate);
}

// ---- UserCompte -----------------------------------------------------------------------------

UserCompte::UserCompte() {
    ClearRecord(*this);
    // The eight module flags, save to pro, start on, so a new entry is taken in everywhere until a
    // flag is cleared.
    save = 1;
    solde = 1;
    bilan = 1;
    filters = 1;
    budget = 1;
    tresor = 1;
    titres = 1;
    pro = 1;
    crypt = 1;
    echeancier = 1;
    type = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(UserCompte)

void UserCompte::Convert(UserCompte& r, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            r.historique = ConvertDate(r.historique, encoding, direction);
            ConvertText(r.password, encoding, direction);
            ConvertText(r.ownerName, encoding, direction);
            ConvertText(r.bankName, encoding, direction);
            r.lockDate = ConvertDate(r.lockDate, encoding, direction);
        },
        [&] { SwapBytes(r); });
}

void UserCompte::SwapBytes(UserCompte& r) {
    // The dates appear here and in Convert, since they change in value as well as in byte order; a
    // new date field needs a line in both.
    r.historique = Swapped(r.historique);
    r.alias = Swapped(r.alias);
    MontantSet::SwapBytes(r.reports);
    MontantSet::SwapBytes(r.sums);
    MontantSet::SwapBytes(r.plusValues);
    // Two bytes here and swapped, unlike the four-byte devise of CompteInfos.
    r.devise = Swapped(r.devise);
    r.encours = Swapped(r.encours);
    r.lockDate = Swapped(r.lockDate);
    r.soldeInternet = Swapped(r.soldeInternet);
}

// ---- Bank details ---------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRCompteBanqueInfos)

void QLRCompteBanqueInfos::Convert(QLRCompteBanqueInfos& r, const CPDataEncoding& encoding,
                                   RecordDirection direction) {
    // No numbers: the texts are the whole conversion, in either direction.
    ConvertText(r.banque, encoding, direction);
    ConvertText(r.etablissement, encoding, direction);
    ConvertText(r.guichet, encoding, direction);
    ConvertText(r.numeroCompte, encoding, direction);
    ConvertText(r.cleRIB, encoding, direction);
    ConvertText(r.adresse, encoding, direction);
    ConvertText(r.cp, encoding, direction);
    ConvertText(r.ville, encoding, direction);
    ConvertText(r.horaires, encoding, direction);
    // The contact struct has no converter, so its three texts are handled here, by reference to
    // change the record itself.
    for (QLRCompteBanqueContact& contact : r.contacts) {
        ConvertText(contact.Function, encoding, direction);
        ConvertText(contact.Name, encoding, direction);
        ConvertText(contact.Phone, encoding, direction);
    }
    ConvertText(r.prefixIBAN, encoding, direction);
    ConvertText(r.noEmetteur, encoding, direction);
}

// ---- Defaults of a new operation ------------------------------------------------------------

QLRCompteDefaultValues::QLRCompteDefaultValues() {
    ClearRecord(*this);
    status = 1;
    // A rule, not a month number, so no particular month is stored.
    mois = month_rule::kCurrentMonth;
}

// With neither texts nor dates there are no steps to order, and the swap alone serves both
// directions.
QLR_SWAPPING_RECORD_CONVERTERS(QLRCompteDefaultValues)

void QLRCompteDefaultValues::SwapBytes(QLRCompteDefaultValues& r) {
    r.mode = Swapped(r.mode);
    r.categorie = Swapped(r.categorie);
    r.mois = Swapped(r.mois);
    r.tvaDep = Swapped(r.tvaDep);
    r.tvaRec = Swapped(r.tvaRec);
    r.affectation = Swapped(r.affectation);
}

// ---- Deposits -------------------------------------------------------------------------------

RemiseInfos::RemiseInfos() {
    ClearRecord(*this);
    group = 1;
}

// ---- User address ---------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRUserAddress)

void QLRUserAddress::Convert(QLRUserAddress& r, const CPDataEncoding& encoding, RecordDirection direction) {
    // No numbers: the texts are the whole conversion, in either direction.
    ConvertText(r.company, encoding, direction);
    ConvertText(r.lastName, encoding, direction);
    ConvertText(r.firstName, encoding, direction);
    ConvertText(r.address1, encoding, direction);
    ConvertText(r.address2, encoding, direction);
    ConvertText(r.cp, encoding, direction);
    ConvertText(r.town, encoding, direction);
    ConvertText(r.country, encoding, direction);
    ConvertText(r.phone, encoding, direction);
    ConvertText(r.fax, encoding, direction);
    ConvertText(r.email, encoding, direction);
    ConvertText(r.siren, encoding, direction);
    ConvertText(r.etablissement, encoding, direction);
    // Last of the fourteen texts; a text added to the struct needs its own line here, or it keeps
    // the writing host's characters.
    ConvertText(r.codeAPE, encoding, direction);
}
