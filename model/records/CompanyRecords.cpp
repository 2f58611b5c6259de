/*
 * Gives the company group's records their starting values and converts them in place between
 * memory and storage. The public converters come from the record macros and lead to each record's
 * Convert or SwapBytes. Records holding both text or dates and multi-byte numbers pass two steps
 * to ConvertInOrder, re-encoding and byte swapping; text-only and number-only records need just
 * one. The information block hands its display part to QLRStdUserPrefs, and a third party hands
 * its two addresses to FactureAddress. The sort order of third parties is defined here too.
 */
#include "model/records/CompanyRecords.h"

#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/RecordConverterMacros.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// The display settings inside the information block, as the record that owns their defaults and
// conversion.
using StdPrefsBytes = std::array<unsigned char, sizeof(QLRStdUserPrefs)>;

// Returns a copy of the tail of the block, bytes 306 to 1217, which is 912 bytes. The header's
// assertions on size and offsets are what make this reinterpretation valid. Changing the copy has
// no effect on `prefs` until SetStdPrefs writes it back.
QLRStdUserPrefs StdPrefsOf(const QLRProUserPrefs& prefs) {
    StdPrefsBytes bytes;
    std::memcpy(bytes.data(), reinterpret_cast<const unsigned char*>(&prefs) + QLRProUserPrefs::kStdPrefsOffset,
                bytes.size());
    return std::bit_cast<QLRStdUserPrefs>(bytes);
}

// Overwrites the whole display part, from `decimales` through `reserved4`, so a value set there
// earlier is lost.
void SetStdPrefs(QLRProUserPrefs& prefs, const QLRStdUserPrefs& display) {
    const StdPrefsBytes bytes = std::bit_cast<StdPrefsBytes>(display);
    std::memcpy(reinterpret_cast<unsigned char*>(&prefs) + QLRProUserPrefs::kStdPrefsOffset, bytes.data(),
                bytes.size());
}

}  // namespace

// ---- QLRProUserPrefs -------------------------------------------------------------------------

QLRProUserPrefs::QLRProUserPrefs() {
    ClearRecordWithHeader(*this, &QLRProUserPrefs::header, RecordDataHeader::kInfoBlockKind);
    // Set after the clearing, which would otherwise wipe these values.
    creatorAppVersion = 9;
    modificationAppVersion = 9;
    crypt = 1;
    SetStdPrefs(*this, QLRStdUserPrefs());
}

QLR_FORWARD_RECORD_CONVERTERS(QLRProUserPrefs)

void QLRProUserPrefs::Convert(QLRProUserPrefs& p, const CPDataEncoding& encoding, RecordDirection direction) {
    RecordDataHeader::Convert(p.header, encoding, direction);
    // The display part is converted through a copy and written back. Its fields are therefore
    // absent from the lists below: swapping `decimales` there as well would undo the swap made
    // here.
    QLRStdUserPrefs display = StdPrefsOf(p);
    QLRStdUserPrefs::Convert(display, encoding, direction);
    SetStdPrefs(p, display);
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(p.passWord, encoding, direction);
            // Dates appear in both steps. Moving a date to another origin is arithmetic and needs
            // the number in host byte order, so it has to come before the swap on the way to
            // storage and after it on the way back. A new date field must be added to both lists.
            p.historiqueDate = ConvertDate(p.historiqueDate, encoding, direction);
            p.lastReloadDate = ConvertDate(p.lastReloadDate, encoding, direction);
            p.oldHackingDate = ConvertDate(p.oldHackingDate, encoding, direction);
        },
        [&] {
            p.autoIncrement = Swapped(p.autoIncrement);
            p.nbOfFactures = Swapped(p.nbOfFactures);
            p.historiqueDate = Swapped(p.historiqueDate);
            // An offset, not a date, so it is swapped without being re-encoded.
            p.historiqueOffset = Swapped(p.historiqueOffset);
            p.lastReloadDate = Swapped(p.lastReloadDate);
            p.oldHackingDate = Swapped(p.oldHackingDate);
        });
}

// ---- QLRExternLink ---------------------------------------------------------------------------

QLRExternLink::QLRExternLink() {
    ClearRecord(*this);
    // A new link starts as the system's address book, the kind that needs neither host nor login.
    type = 1;
    crypt = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(QLRExternLink)

void QLRExternLink::Convert(QLRExternLink& link, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(link.param1, encoding, direction);
            ConvertText(link.param2, encoding, direction);
            ConvertText(link.param3, encoding, direction);
            ConvertText(link.param4, encoding, direction);
            ConvertText(link.param5, encoding, direction);
            ConvertText(link.password, encoding, direction);
        },
        [&] {
            link.options = Swapped(link.options);
            link.linkOptions = Swapped(link.linkOptions);
        });
}

// ---- QLRExternID -----------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(QLRExternID)

void QLRExternID::Convert(QLRExternID& record, const CPDataEncoding& encoding, RecordDirection direction) {
    // The record is a single text, so there is no swap to order it against.
    ConvertText(record.id, encoding, direction);
}

// ---- TauxTVA ---------------------------------------------------------------------------------

TauxTVA::TauxTVA() {
    ClearRecord(*this);
    // With the three kind bytes below, a new rate is a 20 per cent rate of kind code 1:
    // `typeOfTVA` 1 and `typeOfTaux` 1 add nothing to the base of 1 in SalesKindCode.
    taux = 20.0;
    affectation = 1;
    typeOfTaux = 1;
    typeOfTVA = 1;
}

QLR_FORWARD_RECORD_CONVERTERS(TauxTVA)

void TauxTVA::Convert(TauxTVA& rate, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction, [&] { ConvertText(rate.noCompte, encoding, direction); },
        [&] { rate.taux = Swapped(rate.taux); });
}

// ---- DeclarationTVA --------------------------------------------------------------------------

DeclarationTVA::DeclarationTVA() {
    ClearRecord(*this);
    annee = GetCurrentYear();
    periode = GetCurrentMonth();
}

QLR_SWAPPING_RECORD_CONVERTERS(DeclarationTVA)

void DeclarationTVA::SwapBytes(DeclarationTVA& d) {
    // Every multi-byte field must be listed exactly once: an omitted one would stay in the writing
    // host's order, and one listed twice would return to it. The single-byte `doNotReportEcart`
    // has no order to change.
    d.annee = Swapped(d.annee);
    d.periode = Swapped(d.periode);
    d.ventes = Swapped(d.ventes);
    d.acquisitionCEE = Swapped(d.acquisitionCEE);
    d.livraisonCEE = Swapped(d.livraisonCEE);
    d.exportHorsCEE = Swapped(d.exportHorsCEE);
    d.baseN = Swapped(d.baseN);
    d.tvaN = Swapped(d.tvaN);
    d.baseR = Swapped(d.baseR);
    d.tvaR = Swapped(d.tvaR);
    d.tvaAcquisitionCEE = Swapped(d.tvaAcquisitionCEE);
    d.tvaDedImmo = Swapped(d.tvaDedImmo);
    d.tvaDed = Swapped(d.tvaDed);
    d.tvaCredit = Swapped(d.tvaCredit);
    d.tvaDemandeRemboursement = Swapped(d.tvaDemandeRemboursement);
    d.tvaDue = Swapped(d.tvaDue);
    d.tvaCreditAReporter = Swapped(d.tvaCreditAReporter);
    d.tvaAReverser = Swapped(d.tvaAReverser);
    d.tvaReversee = Swapped(d.tvaReversee);
    d.tvaRemboursee = Swapped(d.tvaRemboursee);
    d.baseN_dom = Swapped(d.baseN_dom);
    d.tvaN_dom = Swapped(d.tvaN_dom);
    d.baseR_dom = Swapped(d.baseR_dom);
    d.tvaR_dom = Swapped(d.tvaR_dom);
    d.acquisitionPrestationCEE = Swapped(d.acquisitionPrestationCEE);
    d.tvaAchatPrestationCEE = Swapped(d.tvaAchatPrestationCEE);
    d.autreOpNonImposable = Swapped(d.autreOpNonImposable);
}

// ---- FactureAddress --------------------------------------------------------------------------

QLR_FORWARD_RECORD_CONVERTERS(FactureAddress)

void FactureAddress::Convert(FactureAddress& address, const CPDataEncoding& encoding, RecordDirection direction) {
    // Eight texts and no numbers, so UserTiers::Convert can call this outside its own ordered
    // steps.
    ConvertText(address.societe, encoding, direction);
    ConvertText(address.nom, encoding, direction);
    ConvertText(address.prenom, encoding, direction);
    ConvertText(address.adresse1, encoding, direction);
    ConvertText(address.adresse2, encoding, direction);
    ConvertText(address.cp, encoding, direction);
    ConvertText(address.ville, encoding, direction);
    ConvertText(address.pays, encoding, direction);
}

// ---- UserTiers -------------------------------------------------------------------------------

int UserTiers::KindRank(std::uint8_t kind) {
    // The ranks do not follow the stored values: partner (5) ranks 3, ahead of other (4), which
    // ranks 4, and no kind (0) comes last with 5. Employee (3) has no case of its own and gets 0
    // from the default, which puts it first.
    switch (kind) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 5:
        return 3;
    case 4:
        return 4;
    case 0:
        return 5;
    default:
        return 0;
    }
}

int UserTiers::CompareInList(ConstStringPtr name1, const UserTiers& a, ConstStringPtr name2, const UserTiers& b) {
    const int rank1 = KindRank(a.type);
    const int rank2 = KindRank(b.type);
    // Negative when `a` comes first: a customer against a partner gives 1 - 3 = -2, whatever their
    // names. Names decide only between equal ranks, and they are the ones passed in, not the `nom`
    // fields of the records.
    return rank1 != rank2 ? rank1 - rank2 : ComparePStrings(name1, name2);
}

UserTiers::UserTiers() {
    ClearRecord(*this);
    type = 1;
    dateMandat = GetCurrentCPDate();
}

QLR_FORWARD_RECORD_CONVERTERS(UserTiers)

void UserTiers::Convert(UserTiers& t, const CPDataEncoding& encoding, RecordDirection direction) {
    // Both addresses are converted whatever `hasLivraison` says, so an unused delivery address is
    // kept in the same encoding as the rest.
    FactureAddress::Convert(t.facturation, encoding, direction);
    FactureAddress::Convert(t.livraison, encoding, direction);
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(t.noCompte, encoding, direction);
            ConvertText(t.nii, encoding, direction);
            ConvertText(t.siren, encoding, direction);
            ConvertText(t.etablissement, encoding, direction);
            ConvertText(t.code, encoding, direction);
            ConvertText(t.conditions, encoding, direction);
            ConvertText(t.genre, encoding, direction);
            ConvertText(t.nom, encoding, direction);
            ConvertText(t.prenom, encoding, direction);
            ConvertText(t.telephone, encoding, direction);
            ConvertText(t.portable, encoding, direction);
            ConvertText(t.fax, encoding, direction);
            ConvertText(t.email, encoding, direction);
            ConvertText(t.web, encoding, direction);
            ConvertText(t.banqueName, encoding, direction);
            ConvertText(t.banqueBIC, encoding, direction);
            ConvertText(t.banquePrefixIBAN, encoding, direction);
            ConvertText(t.banqueEtablissement, encoding, direction);
            ConvertText(t.banqueGuichet, encoding, direction);
            ConvertText(t.banqueNoCompte, encoding, direction);
            ConvertText(t.banqueCleRIB, encoding, direction);
        },
        [&] {
            // Only fields wider than a byte belong here; `type`, `hasLivraison`, `honoraires` and
            // `generique` read the same in either byte order.
            t.objectif = Swapped(t.objectif);
            t.colorID = Swapped(t.colorID);
            t.remise = Swapped(t.remise);
            t.externLinkID = Swapped(t.externLinkID);
            t.personExternID = Swapped(t.personExternID);
            t.companyExternID = Swapped(t.companyExternID);
            t.directoryID = Swapped(t.directoryID);
        });
}

// ---- UserAffaire -----------------------------------------------------------------------------

QLR_SWAPPING_RECORD_CONVERTERS(UserAffaire)

void UserAffaire::SwapBytes(UserAffaire& affaire) {
    // No text and no dates, so swapping these two numbers is the whole conversion.
    affaire.objectif = Swapped(affaire.objectif);
    affaire.colorID = Swapped(affaire.colorID);
}

// ---- Article ---------------------------------------------------------------------------------

Article::Article() {
    ClearRecord(*this);
    catalogue = 1;
    // Differs from a cleared 0, which would itself be a number of decimals. All bits of -1 are
    // set, so this default reads the same in either byte order.
    decimalesQte = -1;
}

QLR_FORWARD_RECORD_CONVERTERS(Article)

void Article::Convert(Article& a, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            ConvertText(a.reference, encoding, direction);
            ConvertText(a.codeBarre, encoding, direction);
        },
        [&] {
            a.pu = Swapped(a.pu);
            a.tva = Swapped(a.tva);
            a.categorie = Swapped(a.categorie);
            a.colorID = Swapped(a.colorID);
            a.prixAchat = Swapped(a.prixAchat);
            a.ecoParticipation = Swapped(a.ecoParticipation);
        });
}

// ---- Immobilisation --------------------------------------------------------------------------

Immobilisation::Immobilisation() {
    ClearRecord(*this);
    dateAchat = GetCurrentCPDate();
    // Sixty months are five years, which makes 100 / 5 = 20 per cent a year on a straight line.
    // `type` is not set here: the caller must choose 1 or 2 before asking for a depreciation start
    // or span.
    duree = 60;
    pourcentagePro = 100.0;
}

QLR_FORWARD_RECORD_CONVERTERS(Immobilisation)

void Immobilisation::Convert(Immobilisation& a, const CPDataEncoding& encoding, RecordDirection direction) {
    ConvertInOrder(
        encoding, direction,
        [&] {
            // The purchase and disposal dates are re-encoded here and swapped in the second step;
            // both are needed for a date to survive the trip. The disposal date is converted even
            // when `sortie` is not set.
            a.dateAchat = ConvertDate(a.dateAchat, encoding, direction);
            a.dateSortie = ConvertDate(a.dateSortie, encoding, direction);
        },
        [&] {
            a.dateAchat = Swapped(a.dateAchat);
            a.montantAchat = Swapped(a.montantAchat);
            // Four bytes wide although it counts months, so it is swapped like the amounts.
            a.duree = Swapped(a.duree);
            a.pourcentagePro = Swapped(a.pourcentagePro);
            a.dateSortie = Swapped(a.dateSortie);
            a.montantCession = Swapped(a.montantCession);
            a.colorID = Swapped(a.colorID);
        });
}
