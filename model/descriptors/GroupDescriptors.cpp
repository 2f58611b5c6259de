/*
 * Maps the numbered fields of the group's list records, invoices and invoice lines to the members
 * that hold them, through constant tables. List records go through a shared base, and their
 * classes step in where a field shows a linked record or needs more than a copy. An invoice is
 * spread over several blocks, so its structure first answers the linked and computed fields, then
 * finds the block a field lies in and copies there. Names written into link fields become ids, and
 * for invoices and their lines an unknown name can add a record to the group's set.
 */
#include "model/descriptors/GroupDescriptors.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "model/context/QLRUserServices.h"
#include "model/descriptors/DescriptorFields.h"
#include "model/records/GroupListRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace cp_field_type;
using namespace qlr_descriptor;

// The span refers to the caller's array without copying the entries, so the array must outlive the
// table. The arrays given here are namespace constants, which last as long as the program.
template <std::size_t N>
constexpr CPFieldTable Table(const CPFieldEntry (&fields)[N], std::int16_t nameList) {
    return CPFieldTable{std::span<const CPFieldEntry>(fields, N), nameList};
}

template <std::size_t N>
constexpr CPFieldTable Table(const std::array<CPFieldEntry, N>& fields, std::int16_t nameList) {
    return CPFieldTable{std::span<const CPFieldEntry>(fields.data(), N), nameList};
}

// ---- List records --------------------------------------------------------------------------

constexpr CPFieldEntry kCatFamilyFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(UserCatFamily, noCompte, "ncpt", kPString, 15),
    CP_FIELD(UserCatFamily, colorID, "colr", kShort),
};

constexpr CPFieldEntry kAffaireFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(UserAffaire, objectif, "objt", kNumber),
    CP_FIELD(UserAffaire, colorID, "colr", kShort),
};

constexpr CPFieldEntry kTauxTVAFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(TauxTVA, taux, "taux", kNumber),
    CP_FIELD_SIZED(TauxTVA, noCompte, "cpt ", kPString, 15),
    CP_FIELD(TauxTVA, affectation, "affe", kEnum),
    CP_FIELD(TauxTVA, typeOfTaux, "tyTx", kEnum),
    CP_FIELD(TauxTVA, typeOfTVA, "tTVA", kEnum),
    CP_FIELD(TauxTVA, immobilisation, "immo", kBoolean),
};

// Places of the two links in the table below, counted from 1 with the name first. An entry
// inserted before either of them shifts it, and its constant has to follow, since LinkedSet and
// the accessors go by these numbers.
enum : std::int16_t { kArticleTaux = 8, kArticleCategorie = 10 };
constexpr CPFieldEntry kArticleFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(Article, reference, "ref ", kPString, 13),
    CP_FIELD(Article, codeBarre, "code", kPString),
    CP_FIELD(Article, pu, "pu  ", kNumber),
    CP_FIELD(Article, decimalesQte, "qdec", kShort),
    CP_FIELD(Article, prixAchat, "pa  ", kNumber),
    CP_FIELD(Article, ecoParticipation, "ecoP", kNumber),
    CP_FIELD(Article, tva, "taux", kLink),
    CP_FIELD(Article, catalogue, "cata", kBoolean),
    CP_FIELD(Article, categorie, "cate", kLink),
    CP_FIELD(Article, colorID, "colr", kShort),
};

// Eight entries in a fixed order. The prefix is a single letter, joined to three more to make a
// four-character key: "f" and "Soc" give "fSoc". The invoice's address ranges, 12 to 19 and 21 to
// 28, count on exactly eight entries.
#define QLR_ADDRESS_FIELDS(Record, block, prefix)                                         \
    CP_FIELD_SIZED(Record, block.societe, prefix "Soc", kPString, 32),                    \
        CP_FIELD_SIZED(Record, block.prenom, prefix "Pre", kPString, 32),                 \
        CP_FIELD_SIZED(Record, block.nom, prefix "Nom", kPString, 32),                    \
        CP_FIELD_SIZED(Record, block.adresse1, prefix "Ad1", kPString, 71),               \
        CP_FIELD_SIZED(Record, block.adresse2, prefix "Ad2", kPString, 71),               \
        CP_FIELD_SIZED(Record, block.cp, prefix "CP ", kPString, 9),                      \
        CP_FIELD_SIZED(Record, block.ville, prefix "Vil", kPString, 31),                  \
        CP_FIELD_SIZED(Record, block.pays, prefix "Pay", kPString, 31)

// The last four places of the table below. They must stay next to each other and in this order,
// because the third-party structure tests them as a range: 45 to 48 for what may be set, 46 to 48
// for what is shown as text.
enum : std::int16_t {
    kTiersGenerique = 45,
    kTiersRepertoire = 46,
    kTiersPersonne = 47,
    kTiersSociete = 48,
};
// The last three entries are reported as texts of 256 bytes, whatever their members hold:
// GetShownField works out the text to show and SetShownField turns a text back into the stored
// link or id.
constexpr CPFieldEntry kTiersFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(UserTiers, type, "type", kEnum),
    CP_FIELD_SIZED(UserTiers, genre, "kind", kPString, 16),
    CP_FIELD_SIZED(UserTiers, prenom, "fnam", kPString, 32),
    CP_FIELD_SIZED(UserTiers, nom, "lnam", kPString, 32),
    CP_FIELD_SIZED(UserTiers, telephone, "tel ", kPString, 31),
    CP_FIELD_SIZED(UserTiers, portable, "mob ", kPString, 31),
    CP_FIELD_SIZED(UserTiers, fax, "fax ", kPString, 31),
    CP_FIELD_SIZED(UserTiers, email, "mail", kPString, 101),
    CP_FIELD_SIZED(UserTiers, web, "web ", kPString, 101),
    CP_FIELD_SIZED(UserTiers, code, "code", kPString, 10),
    QLR_ADDRESS_FIELDS(UserTiers, facturation, "f"),
    CP_FIELD(UserTiers, hasLivraison, "livr", kBoolean),
    QLR_ADDRESS_FIELDS(UserTiers, livraison, "l"),
    CP_FIELD_SIZED(UserTiers, siren, "sire", kPString, 10),
    CP_FIELD_SIZED(UserTiers, etablissement, "etab", kPString, 6),
    CP_FIELD_SIZED(UserTiers, nii, "nii ", kPString, 32),
    CP_FIELD_SIZED(UserTiers, banqueName, "bnam", kPString, 51),
    CP_FIELD_SIZED(UserTiers, banqueBIC, "bic ", kPString, 12),
    CP_FIELD_SIZED(UserTiers, banquePrefixIBAN, "iban", kPString, 5),
    CP_FIELD_SIZED(UserTiers, banqueEtablissement, "beta", kPString, 6),
    CP_FIELD_SIZED(UserTiers, banqueGuichet, "bgui", kPString, 6),
    CP_FIELD_SIZED(UserTiers, banqueNoCompte, "bnum", kPString, 12),
    CP_FIELD_SIZED(UserTiers, banqueCleRIB, "bcle", kPString, 3),
    CP_FIELD(UserTiers, remise, "remi", kShort),
    CP_FIELD_SIZED(UserTiers, conditions, "cond", kPString, 256),
    CP_FIELD(UserTiers, honoraires, "hono", kBoolean),
    CP_FIELD_SIZED(UserTiers, noCompte, "ncpt", kPString, 15),
    CP_FIELD(UserTiers, objectif, "objt", kNumber),
    CP_FIELD(UserTiers, colorID, "colr", kShort),
    CP_FIELD(UserTiers, generique, "bool", kBoolean),
    CP_FIELD_AS(UserTiers, directoryID, "book", kPString, 256),
    CP_FIELD_AS(UserTiers, personExternID, "pers", kPString, 256),
    CP_FIELD_AS(UserTiers, companyExternID, "comp", kPString, 256),
};
// An entry added or dropped stops the build here, before the places 45 to 48 drift away from their
// constants. Two entries swapped keep the count, so their order has to be checked by hand.
static_assert(std::size(kTiersFields) == 48);

// The two empty entries hold places 9 and 18, so that the amounts after the first one stay at 10
// to 17. GetFieldName is written against these numbers and leaves both places unnamed.
constexpr CPFieldEntry kDeclarationTVAFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(DeclarationTVA, annee, "year", kShort),
    CP_FIELD(DeclarationTVA, periode, "peri", kShort),
    CP_FIELD(DeclarationTVA, ventes, "vent", kNumber),
    CP_FIELD(DeclarationTVA, acquisitionPrestationCEE, "apCE", kNumber),
    CP_FIELD(DeclarationTVA, acquisitionCEE, "aCEE", kNumber),
    CP_FIELD(DeclarationTVA, livraisonCEE, "lCEE", kNumber),
    CP_FIELD(DeclarationTVA, exportHorsCEE, "expo", kNumber),
    CP_NO_FIELD(),
    CP_FIELD(DeclarationTVA, baseN, "basN", kNumber),
    CP_FIELD(DeclarationTVA, tvaN, "tvaN", kNumber),
    CP_FIELD(DeclarationTVA, baseR, "basR", kNumber),
    CP_FIELD(DeclarationTVA, tvaR, "tvaR", kNumber),
    CP_FIELD(DeclarationTVA, tvaDedImmo, "dedI", kNumber),
    CP_FIELD(DeclarationTVA, tvaDed, "dedu", kNumber),
    CP_FIELD(DeclarationTVA, tvaCredit, "cred", kNumber),
    CP_FIELD(DeclarationTVA, tvaDemandeRemboursement, "remb", kNumber),
    CP_NO_FIELD(),
};

constexpr CPFieldEntry kImmobilisationFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Immobilisation, dateAchat, "acha", kDate),
    CP_FIELD(Immobilisation, montantAchat, "acha", kNumber),
    CP_FIELD(Immobilisation, type, "type", kEnum),
    CP_FIELD(Immobilisation, duree, "dure", kLong),
    CP_FIELD(Immobilisation, pourcentagePro, "pro ", kNumber),
    CP_FIELD(Immobilisation, sortie, "sor?", kBoolean),
    CP_FIELD(Immobilisation, dateSortie, "sort", kDate),
    CP_FIELD(Immobilisation, montantCession, "cess", kNumber),
    CP_FIELD(Immobilisation, calcul360, "c360", kBoolean),
    CP_FIELD(Immobilisation, colorID, "colo", kShort),
};

constexpr CPFieldEntry kExternLinkFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(QLRExternLink, type, "type", kEnum),
    CP_FIELD(QLRExternLink, options, "gopt", kLong),
    CP_FIELD(QLRExternLink, linkOptions, "lopt", kLong),
    CP_FIELD(QLRExternLink, param1, "par1", kPString),
    CP_FIELD(QLRExternLink, param2, "par2", kPString),
    CP_FIELD(QLRExternLink, param3, "par3", kPString),
    CP_FIELD(QLRExternLink, param4, "par4", kPString),
    CP_FIELD(QLRExternLink, param5, "par5", kPString),
};

// ---- Invoices and their lines ----------------------------------------------------------------

enum FactureField : std::int16_t {
    // Places in the invoice table, counted from 1. Places 54 to 60 belong to an invoice line and
    // are filled in the line table alone; the two structures share one numbering, so a number
    // means the same field whichever of them is asked.
    kEtat = 5,
    kEtatDevis = 8,
    kClient = 11,
    kFirstClientAddress = 12,
    kLastClientAddress = 19,
    kFirstLivraisonAddress = 21,
    kLastLivraisonAddress = 28,
    kTotalEP = 34,
    kNii = 35,
    kMode = 40,
    kAffaire = 41,
    kAffectation = 42,
    kMois = 43,
    kFirstCommentaire = 48,
    kLastCommentaire = 51,
    kLigneReference = 54,
    kLigneLibelle = 55,
    kLignePU = 57,
    kLigneTauxTVA = 60,
    kNombreLignes = 61,
};

// The code a text the descriptors cannot read as a number throws.
constexpr std::int16_t kRefusedNumber = 9;

constexpr std::size_t kFactureFieldCount = QLRFactureDataStructure::kFieldCount;
using FactureFields = std::array<CPFieldEntry, kFactureFieldCount>;

// An address as a block of its own, for the invoice's two.
struct AddressBlock {
    // As the first member it lies at offset 0, so offsets taken through this struct also hold from
    // the start of a bare address, which is where BlockOf points.
    FactureAddress address;
};

// The header's fields lie in FactureHeader, the addresses' in FactureAddress and the extra
// texts' in FactureExtra: each offset is within its own block.
constexpr CPFieldEntry kFactureHeader1To11[] = {
    CP_FIELD(FactureHeader, date, "date", kDate),
    CP_FIELD(FactureHeader, numero, "no  ", kPString),
    CP_FIELD(FactureHeader, libelle, "libl", kPString),
    CP_FIELD(FactureHeader, reference, "ref ", kPString),
    CP_FIELD_AS(FactureHeader, etat, "etat", kPString, 256),
    CP_FIELD(FactureHeader, date_devis, "datD", kDate),
    CP_FIELD(FactureHeader, no_devis, "numD", kPString),
    CP_FIELD_AS(FactureHeader, etatDevis, "etaD", kPString, 256),
    CP_FIELD(FactureHeader, date_bl, "datL", kDate),
    CP_FIELD(FactureHeader, no_bl, "numL", kPString),
    CP_FIELD(FactureHeader, client, "clie", kLink),
};
constexpr CPFieldEntry kFactureClientAddress[] = {QLR_ADDRESS_FIELDS(AddressBlock, address, "c")};
// This run starts at place 20 with a flag that lies in the header, followed by the eight address
// fields. BlockKindOf makes the same split: 20 goes to the header, 21 to 28 to the delivery
// address.
constexpr CPFieldEntry kFactureLivraison[] = {
    CP_FIELD(FactureHeader, hasLivraison, "livr", kBoolean),
    QLR_ADDRESS_FIELDS(AddressBlock, address, "l"),
};
constexpr CPFieldEntry kFactureHeader29To33[] = {
    CP_FIELD(FactureHeader, regimeTva, "rtva", kShort),
    CP_FIELD(FactureHeader, precompte, "prec", kBoolean),
    CP_FIELD(FactureHeader, total_ht, "ttht", kNumber),
    CP_FIELD(FactureHeader, total_tva, "ttva", kNumber),
    CP_FIELD(FactureHeader, total_ttc, "tttc", kNumber),
};
constexpr CPFieldEntry kFactureNii[] = {
    CP_FIELD(FactureExtra, nii, "nii ", kPString),
};
constexpr CPFieldEntry kFactureHeader36To47[] = {
    CP_FIELD(FactureHeader, modalite, "moda", kEnum),
    CP_FIELD(FactureHeader, echeance, "eche", kDate),
    CP_FIELD(FactureHeader, solde, "sold", kNumber),
    CP_FIELD(FactureHeader, soldee, "slde", kBoolean),
    CP_FIELD_AS(FactureHeader, mode, "mode", kPString, 256),
    CP_FIELD_AS(FactureHeader, affaire, "affa", kPString, 256),
    CP_FIELD_AS(FactureHeader, affectation, "affe", kPString, 256),
    CP_FIELD_AS(FactureHeader, mois, "mois", kPString, 256),
    CP_FIELD(FactureHeader, relances, "rela", kShort),
    CP_FIELD(FactureHeader, relance1, "rel1", kDate),
    CP_FIELD(FactureHeader, relance2, "rel2", kDate),
    CP_FIELD(FactureHeader, relance3, "rel3", kDate),
};
constexpr CPFieldEntry kFactureCommentaires[] = {
    CP_FIELD(FactureExtra, commentaire1, "cmt1", kPString),
    CP_FIELD(FactureExtra, commentaire2, "cmt2", kPString),
    CP_FIELD(FactureExtra, commentaire3, "cmt3", kPString),
    CP_FIELD(FactureExtra, commentaire4, "cmt4", kPString),
};
constexpr CPFieldEntry kFactureHeader52To53[] = {
    CP_FIELD(FactureHeader, compte, "cpte", kResourceID),
    CP_FIELD(FactureHeader, operation, "oper", kLong),
};
// No member stands behind this entry: GetFieldData counts the lines and SetFieldData rebuilds
// them.
constexpr CPFieldEntry kFactureNombreLignes[] = {
    CP_COMPUTED_FIELD("nlig", kShort, 2),
};
constexpr CPFieldEntry kLigneFactureLine[] = {
    CP_FIELD(LigneFacture, reference, "lRef", kPString),
    CP_FIELD(LigneFacture, libelle, "lLib", kPString),
    CP_FIELD(LigneFacture, quantity, "lQte", kNumber),
    CP_FIELD(LigneFacture, pu, "lPU ", kNumber),
    CP_FIELD(LigneFacture, ecoParticipation, "lEP ", kNumber),
    CP_FIELD(LigneFacture, remise, "lRem", kNumber),
    CP_FIELD_AS(LigneFacture, tauxTVA, "lTVA", kPString, 256),
};

// The entries from field `first` on; the places not given stay without a field.
constexpr void Place(FactureFields& fields, std::int16_t first, std::span<const CPFieldEntry> entries) {
    // Field numbers count from 1 and the array from 0, so an entry for field 12 lands at index 11.
    // The tables are built at compile time, where a run going past the end does not compile; a run
    // laid over another replaces its entries without notice.
    std::size_t at = static_cast<std::size_t>(first - 1);
    for (const CPFieldEntry& entry : entries)
        fields[at++] = entry;
}

// Places 34 and 54 to 60 receive no entry. Field 34, the eco-contribution total, is computed by
// GetFieldData, and the others are the line's.
constexpr FactureFields MakeFactureFields() {
    FactureFields fields{};
    Place(fields, 1, kFactureHeader1To11);
    Place(fields, kFirstClientAddress, kFactureClientAddress);
    // One place before the address, because the run begins with the delivery flag.
    Place(fields, kFirstLivraisonAddress - 1, kFactureLivraison);
    Place(fields, 29, kFactureHeader29To33);
    Place(fields, kNii, kFactureNii);
    Place(fields, 36, kFactureHeader36To47);
    Place(fields, kFirstCommentaire, kFactureCommentaires);
    Place(fields, 52, kFactureHeader52To53);
    Place(fields, kNombreLignes, kFactureNombreLignes);
    return fields;
}
constexpr FactureFields kFactureFields = MakeFactureFields();

constexpr FactureFields MakeLigneFactureFields() {
    FactureFields fields{};
    Place(fields, kLigneReference, kLigneFactureLine);
    return fields;
}
// Has the full length of the invoice table, with places 54 to 60 filled and the rest empty, so
// that both can use the same name list.
constexpr FactureFields kLigneFactureFields = MakeLigneFactureFields();

constexpr std::int16_t kFactureNames = 636;

// ---- Helpers ---------------------------------------------------------------------------------

// The id of the named record of the group's set, added when new; an empty name clears the
// link. Nothing changes without the set.
template <typename T, typename Id>
void LinkByName(CPDataStructure& structure, CPResourceSet* set, const void* name, Id& field) {
    // Setting a field of one record can therefore add a record to another set. T has to be the
    // record type of that set, since its defaults become the first bytes of the new record.
    if (set != nullptr)
        field = static_cast<Id>(FindOrCreate<T>(structure, set, static_cast<ConstStringPtr>(name)));
}

// A text kept in an array of N bytes: at most N - 1 characters, whatever its length byte says.
template <std::size_t N>
CPPString ArrayText(const unsigned char (&text)[N]) {
    return CPPString::FromPStringTruncated(text, static_cast<int>(N - 1));
}

void SetListText(std::int16_t list, std::uint32_t index, void* data) {
    GetListString(list, index, static_cast<StringPtr>(data));
}

bool IsListText(ConstStringPtr text, std::int16_t list, std::uint32_t index) {
    Str255 expected;
    GetListString(list, index, expected);
    return EqualPStrings(text, expected, false);
}

// Kind of document: 1 "Devis", 2 "Bon de livraison", 3 "Facture" (list 600).
constexpr std::int16_t kEtatList = 600;
// List positions indexed by the kind less one: kind 2 reads item 9. The places of the list in
// between are not used here.
constexpr std::uint32_t kEtatItems[] = {1, 9, 11};
// Quote state: 1 "En cours", 2 "Accepté", 3 "Refusé" (list 606).
constexpr std::int16_t kEtatDevisList = 606;
constexpr std::uint32_t kEtatDevisItems[] = {13, 14, 15};

// A value outside 1 to 3 gives an empty text. Quote state 2 takes the second position, which is
// item 14 of list 606, while state 0, no quote state, stays empty.
void EtatText(std::int16_t list, const std::uint32_t (&items)[3], std::uint8_t value, void* data) {
    static_cast<StringPtr>(data)[0] = 0;
    if (value >= 1 && value <= 3)
        SetListText(list, items[value - 1], data);
}

// Unknown texts: an invoice, a quote state of none.
std::uint8_t EtatOfText(ConstStringPtr text) {
    if (IsListText(text, kEtatList, kEtatItems[0]))
        return FactureHeader::kDevis;
    if (IsListText(text, kEtatList, kEtatItems[1]))
        return FactureHeader::kBonLivraison;
    return FactureHeader::kFacture;
}

// Tries the three texts in turn, the reverse of EtatText. The 0 for an unknown text is also what
// EtatText shows as empty.
std::uint8_t EtatDevisOfText(ConstStringPtr text) {
    for (std::uint8_t value = 1; value <= 3; ++value) {
        if (IsListText(text, kEtatDevisList, kEtatDevisItems[value - 1]))
            return value;
    }
    return 0;
}

// Where a field of the invoice lies: the header, an address or the extra texts.
enum class FactureBlockKind { kHeader, kClient, kLivraison, kExtra };

// The ranges follow the places in the invoice table: 20 lies just before the delivery address and
// 35 alone between two header runs. What no test claims counts as header, so a new field kept in
// another block needs a test here as well as its table entry.
constexpr FactureBlockKind BlockKindOf(std::size_t n) {
    if (n >= kFirstClientAddress && n <= kLastClientAddress)
        return FactureBlockKind::kClient;
    if (n >= kFirstLivraisonAddress && n <= kLastLivraisonAddress)
        return FactureBlockKind::kLivraison;
    if (n == kNii || (n >= kFirstCommentaire && n <= kLastCommentaire))
        return FactureBlockKind::kExtra;
    return FactureBlockKind::kHeader;
}

// A part of an invoice seen as raw bytes. It points into the invoice and owns nothing, so it is
// good for as long as the invoice stays in place; the size goes along with each field copy.
struct FactureBlock {
    void* bytes;
    std::size_t size;
};

FactureBlock BlockOf(Facture& f, FactureBlockKind kind) {
    switch (kind) {
    case FactureBlockKind::kClient:
        return {&f.facturation, sizeof f.facturation};
    case FactureBlockKind::kLivraison:
        return {&f.livraison, sizeof f.livraison};
    case FactureBlockKind::kExtra:
        return {&f.extra, sizeof f.extra};
    default:
        return {&f.header, sizeof f.header};
    }
}

// Serves both reading and writing, hence the cast. GetFieldData must only read through the pointer
// it receives; SetFieldData may write because it started from a modifiable record.
FactureBlock BlockOf(const Facture& facture, std::int16_t n) {
    return BlockOf(const_cast<Facture&>(facture), BlockKindOf(static_cast<std::size_t>(n)));
}

// The invoice's fields that lie in one block, the others left without a field.
constexpr FactureFields FieldsIn(FactureBlockKind kind) {
    // The result keeps the full length, so each field stays under its own number. For the extra
    // texts, fields 35 and 48 to 51 keep their entries and the others become empty.
    FactureFields fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (BlockKindOf(i + 1) == kind)
            fields[i] = kFactureFields[i];
    }
    return fields;
}
// ForEachBlock pairs these kinds with the tables below by position, so both arrays must keep the
// same order and length: the delivery address is third in each.
constexpr FactureBlockKind kFactureBlockKinds[] = {FactureBlockKind::kHeader, FactureBlockKind::kClient,
                                                   FactureBlockKind::kLivraison, FactureBlockKind::kExtra};
constexpr std::array<FactureFields, 4> kFactureBlockFields = {
    FieldsIn(kFactureBlockKinds[0]), FieldsIn(kFactureBlockKinds[1]), FieldsIn(kFactureBlockKinds[2]),
    FieldsIn(kFactureBlockKinds[3])};

// Runs a whole-record operation of the base on each block, over the fields that lie in it.
template <typename Operation>
void ForEachBlock(void* record, Operation operation) {
    auto& facture = *static_cast<Facture*>(record);
    for (std::size_t i = 0; i < std::size(kFactureBlockKinds); ++i) {
        // A temporary plain structure over this block's fields alone. Its offsets count from the
        // start of the block, so it has to be given the pointer of the block with the same index.
        CPDataStructure block(Table(kFactureBlockFields[i], 0));
        operation(block, BlockOf(facture, kFactureBlockKinds[i]).bytes);
    }
}

}  // namespace

// ---- List records --------------------------------------------------------------------------

QLRCatFamilyDataStructure::QLRCatFamilyDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kCatFamilyFields, 624)) {}

QLRAffaireDataStructure::QLRAffaireDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kAffaireFields, 619)) {}

QLRTauxTVADataStructure::QLRTauxTVADataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kTauxTVAFields, 620)) {}

QLRArticleDataStructure::QLRArticleDataStructure(CPResourceSet* set, CPResourceSet* categories,
                                                 CPResourceSet* tauxTVA)
    : QLRListRecordStructure_T(set, Table(kArticleFields, 635)), mCategories(categories), mTauxTVA(tauxTVA) {}

CPResourceSet* QLRArticleDataStructure::LinkedSet(std::int16_t n) const {
    if (n == kArticleTaux)
        return mTauxTVA;
    if (n == kArticleCategorie)
        return mCategories;
    return nullptr;
}

// A link is shown as the name of the linked record, unless raw asks for the id. The id comes from
// the article that ReadStored returns for the record's id, not from a member of the record passed
// in; without a resource set there is no stored article to consult, and the base answers.
void QLRArticleDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    if (raw || (n != kArticleTaux && n != kArticleCategorie) || GetResourceSet() == nullptr) {
        QLRListRecordStructure_T::GetFieldData(record, n, data, raw);
        return;
    }
    const Article stored = ReadStored(IDOf(record));
    const std::uint16_t id = n == kArticleTaux ? stored.tva : stored.categorie;
    GetLinkedName(LinkedSet(n), static_cast<std::int16_t>(id), static_cast<StringPtr>(data));
}

void QLRArticleDataStructure::SetFieldText(void* record, std::int16_t n, StringPtr text) {
    if (n != kArticleTaux && n != kArticleCategorie) {
        QLRListRecordStructure_T::SetFieldText(record, n, text);
        return;
    }
    // Looks the name up without adding anything, unlike the links of an invoice: an empty or
    // unknown name, or a missing set, stores 0. SetFieldData then receives the id itself, not the
    // text.
    const std::int16_t id = ExistingID(LinkedSet(n), text);
    SetFieldData(record, n, &id);
}

QLRTiersDataStructure::QLRTiersDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kTiersFields, 618)) {}

// Builds on the constructor that takes the set alone and adds the two directory sets of the group.
// Fields 46 to 48 need both of them to be shown, and fields 45 to 48 need both to be set.
QLRTiersDataStructure::QLRTiersDataStructure(QLRUserServices* group, CPResourceSet* set)
    : QLRTiersDataStructure(set) {
    if (group != nullptr) {
        mExternLinks = group->GetExternLinks();
        mExternIDs = group->GetExternIDs();
    }
}

void QLRTiersDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    // SetShownField uses the external ids without testing them, so this test has to come before
    // the call to the base. The flag at 45 is held back too, because setting it clears ids kept in
    // that set.
    const bool directoryField = n >= kTiersGenerique && n <= kTiersSociete;
    if (directoryField && (mExternLinks == nullptr || mExternIDs == nullptr))
        return;
    QLRListRecordStructure_T::SetFieldData(record, n, data);
}

// Returning true means the text is settled here, even when it is empty; false leaves the field
// alone. The flag at 45 is refused because it is a plain stored value with no text to look up. The
// text is emptied before the sets are tested, so each early return leaves a valid empty string.
bool QLRTiersDataStructure::GetShownField(const UserTiers& stored, std::int16_t, std::int16_t n, void* data) {
    auto* text = static_cast<StringPtr>(data);
    if (n < kTiersRepertoire || n > kTiersSociete)
        return false;
    text[0] = 0;
    if (mExternLinks == nullptr || mExternIDs == nullptr)
        return true;
    const auto directory = static_cast<std::int16_t>(stored.directoryID);
    const auto externLink = static_cast<std::int16_t>(stored.externLinkID);
    if (n == kTiersRepertoire) {
        // A generic record shows its own directory while that directory still exists. Otherwise
        // the name comes from the external link, which is also the fallback for a generic record
        // whose directory is gone.
        const bool generic = stored.generique != 0 && mExternLinks->Exists(directory);
        GetLinkedName(mExternLinks, generic ? directory : externLink, text);
        return true;
    }
    // The person's and company's ids are looked up only while the linked directory exists, so a
    // link to a deleted directory shows them empty.
    if (!mExternLinks->Exists(externLink))
        return true;
    if (n == kTiersPersonne)
        stored.GetPersonExternID(*mExternIDs, text);
    else
        stored.GetCompanyExternID(*mExternIDs, text);
    return true;
}

// One place wider than what GetShownField answers: the generic flag reads as a plain value, but
// setting it has effects on the two ids.
bool QLRTiersDataStructure::MayShowField(std::int16_t n) {
    return n >= kTiersGenerique && n <= kTiersSociete;
}

bool QLRTiersDataStructure::SetShownField(UserTiers& stored, std::int16_t, std::int16_t n, const void* data) {
    const auto* text = static_cast<ConstStringPtr>(data);
    switch (n) {
    case kTiersGenerique: {
        stored.generique = *static_cast<const std::uint8_t*>(data);
        // A generic record carries no person or company of its own, so turning the flag on clears
        // both ids. Turning it off brings nothing back.
        if (stored.generique != 0) {
            const CPPString none;
            stored.SetPersonExternID(*mExternIDs, none);
            stored.SetCompanyExternID(*mExternIDs, none);
        }
        return true;
    }
    case kTiersRepertoire: {
        // The directory must already exist; an unknown or empty name returns false with both links
        // as they were. On success both members take the same id, so the same directory is shown
        // whether or not the record is generic.
        const std::int16_t directory = ExistingID(mExternLinks, text);
        if (directory == 0)
            return false;
        stored.externLinkID = static_cast<std::uint16_t>(directory);
        stored.directoryID = static_cast<std::uint16_t>(directory);
        return true;
    }
    case kTiersPersonne:
    case kTiersSociete: {
        const bool done = n == kTiersPersonne ? stored.SetPersonExternID(*mExternIDs, text)
                                              : stored.SetCompanyExternID(*mExternIDs, text);
        // The other half of the rule kept by the flag: a record given its own person or company is
        // no longer generic. If the id could not be set, the flag stays as it was.
        if (done)
            stored.generique = 0;
        return done;
    }
    default:
        return false;
    }
}

QLRDeclarationTVADataStructure::QLRDeclarationTVADataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kDeclarationTVAFields, 621)) {}

void QLRDeclarationTVADataStructure::GetFieldName(std::int16_t n, StringPtr name) {
    // From field 6 on, list 621 names the amounts one or two places before they come; purchases
    // of services take the VAT return's own label.
    constexpr std::int16_t kReturnLabels = 630;
    constexpr std::uint32_t kServicePurchases = 3;
    // Emptied first, because no branch below takes fields 9 and 18 and both must come out unnamed.
    // The shift is one place up to field 8 and two from field 10, as field 9 has no list item:
    // field 6 reads item 5, field 8 item 7, field 10 item 8 and field 17 item 15.
    name[0] = 0;
    if (n == 5)
        GetListString(kReturnLabels, kServicePurchases, name);
    else if (n >= 6 && n <= 8)
        GetListString(621, static_cast<std::uint32_t>(n - 1), name);
    else if (n >= 10 && n <= 17)
        GetListString(621, static_cast<std::uint32_t>(n - 2), name);
    else if (n != 9 && n != 18)
        QLRListRecordStructure_T::GetFieldName(n, name);
}

QLRImmobilisationDataStructure::QLRImmobilisationDataStructure(CPResourceSet* set)
    : QLRListRecordStructure_T(set, Table(kImmobilisationFields, 622)) {}

QLRExternLinkDataStructure::QLRExternLinkDataStructure(CPResourceSet_T<QLRExternLink>* set)
    : CPResourceStructure_T<QLRExternLink>(set, Table(kExternLinkFields, 623)) {}

// ---- Invoices --------------------------------------------------------------------------------

QLRFactureDataStructure::QLRFactureDataStructure(QLRUserServices* group)
    : CPDataStructure(Table(kFactureFields, kFactureNames)), mGroup(group) {}

// The switch answers the fields whose value is not simply the bytes of a member: state texts,
// linked names, the month's name, the computed total and the line count. The rest reach the copy
// at the end, which reads from the block the field lies in.
void QLRFactureDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    const auto& facture = *static_cast<const Facture*>(record);
    const FactureHeader& header = facture.header;
    auto* text = static_cast<StringPtr>(data);
    // Taking the getter as a member pointer lets one test for a missing group serve all four
    // links. Without a group, GetLinkedName is handed a null set.
    const auto linkedName = [&](CPResourceSet* (QLRUserServices::*set)(), std::uint16_t id) {
        GetLinkedName(mGroup != nullptr ? (mGroup->*set)() : nullptr, static_cast<std::int16_t>(id), text);
    };
    switch (n) {
    case kEtat:
        EtatText(kEtatList, kEtatItems, header.etat, data);
        return;
    case kEtatDevis:
        EtatText(kEtatDevisList, kEtatDevisItems, header.etatDevis, data);
        return;
    case kClient:
        // The client is the one link here that heeds raw, being declared as a link in the table.
        // Mode, affaire and affectation are declared as texts and give the name either way.
        if (raw)
            break;  // the id
        linkedName(&QLRUserServices::GetTiers, header.client);
        return;
    case kTotalEP:
        // The total needs the group to compute it; without one the field reads 0. The store makes
        // no assumption about the alignment of the caller's buffer.
        StoreUnaligned(data, mGroup != nullptr ? mGroup->GetFactureTotalEcoParticipation(facture) : 0.0);
        return;
    case kMode:
        linkedName(&QLRUserServices::GetModes, header.mode);
        return;
    case kAffaire:
        linkedName(&QLRUserServices::GetAffaires, header.affaire);
        return;
    case kAffectation:
        linkedName(&QLRUserServices::GetAffectations, header.affectation);
        return;
    case kMois:
        GetMonthName(header.mois, text);
        return;
    case kNombreLignes:
        // The count is capped at what 16 bits can carry: 40000 lines read as 32767, where a plain
        // cast would give -25536.
        StoreUnaligned(data, static_cast<std::int16_t>(
                        std::min<std::uint32_t>(facture.CountLignes(), std::numeric_limits<std::int16_t>::max())));
        return;
    default:
        break;
    }
    // Offsets in the table count from the start of a block, so the field has to be copied from the
    // block its number belongs to, not from the start of the invoice.
    const FactureBlock block = BlockOf(facture, n);
    CopyFieldOut(block.bytes, block.size, n, data, raw);
}

void QLRFactureDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    auto& facture = *static_cast<Facture*>(record);
    FactureHeader& header = facture.header;
    const auto* text = static_cast<ConstStringPtr>(data);
    switch (n) {
    case kEtat:
        header.etat = EtatOfText(text);
        return;
    case kEtatDevis:
        header.etatDevis = EtatDevisOfText(text);
        return;
    // The total is computed from the invoice on each reading, so a value written to it is ignored.
    case kTotalEP:
        return;
    case kMode:
    case kAffaire:
    case kAffectation: {
        // Without the group there is no set to search or add to, and the link stays as it was.
        if (mGroup == nullptr)
            return;
        // Only the id goes into the header, never the name's text.
        if (n == kMode) {
            LinkByName<Mode>(*this, mGroup->GetModes(), data, header.mode);
        } else if (n == kAffaire) {
            LinkByName<UserAffaire>(*this, mGroup->GetAffaires(), data, header.affaire);
        } else {
            LinkByName<Affectation>(*this, mGroup->GetAffectations(), data, header.affectation);
        }
        return;
    }
    case kMois: {
        std::uint16_t month = header.mois;
        // A text that is neither a month name nor a number from 1 to 12 leaves the invoice's month
        // unchanged.
        if (ReadMonth(text, month))
            header.mois = month;
        return;
    }
    case kNombreLignes: {
        // The old lines are dropped even when the count is the same, and blank ones take their
        // place, so the count has to be set before the contents of the lines. Zero or a negative
        // count leaves the invoice without lines.
        const std::int16_t count = LoadUnaligned<std::int16_t>(data);
        facture.RemoveAllLignes();
        for (std::int16_t i = 0; i < count; ++i)
            facture.AddLigne(LigneFacture());
        return;
    }
    default:
        break;
    }
    const FactureBlock block = BlockOf(facture, n);
    CopyFieldIn(block.bytes, block.size, n, data);
}

// The base works from one address, whereas the invoice's offsets count from four different blocks,
// so the operation runs once on each. This covers the header, both addresses and the extra texts,
// not the lines; the two conversions below work the same way.
void QLRFactureDataStructure::SwapFields(void* record) {
    ForEachBlock(record, [](CPDataStructure& block, void* bytes) { block.SwapFields(bytes); });
}

void QLRFactureDataStructure::ConvertToWindows(void* record) {
    ForEachBlock(record, [](CPDataStructure& block, void* bytes) { block.ConvertToWindows(bytes); });
}

void QLRFactureDataStructure::ConvertFromWindows(void* record) {
    ForEachBlock(record, [](CPDataStructure& block, void* bytes) { block.ConvertFromWindows(bytes); });
}

void QLRFactureDataStructure::SetFieldText(void* record, std::int16_t n, StringPtr text) {
    if (n == kNombreLignes) {
        // Kept to 16 bits, 70000 would make 4464 lines: a count the field cannot hold is refused.
        const std::int32_t count = PStringToNum(text);
        // The test comes before the base is called, so a refused count throws while the invoice
        // still has its lines.
        if (count < 0 || count > std::numeric_limits<std::int16_t>::max())
            ThrowBareCode(kRefusedNumber);
    }
    if (n != kClient) {
        CPDataStructure::SetFieldText(record, n, text);
        return;
    }
    if (mGroup == nullptr)
        return;
    if (CPResourceSet* tiers = mGroup->GetTiers()) {
        // A client named in a text is created when the group has none of that name. The id is then
        // written through SetFieldData, which copies it as it is because the client has no case of
        // its own there. Without a group or its set, the invoice keeps its client.
        const auto client = static_cast<std::uint16_t>(FindOrCreate<UserTiers>(*this, tiers, text));
        SetFieldData(record, n, &client);
    }
}

// ---- Invoice lines ---------------------------------------------------------------------------

QLRLigneFactureDataStructure::QLRLigneFactureDataStructure(QLRUserServices* group)
    : CPDataStructure(Table(kLigneFactureFields, kFactureNames)), mGroup(group) {}

// The tax rate is the one field not copied from the line as it is. It is declared as a text, so
// raw cannot return the bare number: id 3 comes out as the text "3", and without raw as the name
// of the rate.
void QLRLigneFactureDataStructure::GetFieldData(const void* record, std::int16_t n, void* data, bool raw) {
    const auto& ligne = *static_cast<const LigneFacture*>(record);
    if (n != kLigneTauxTVA) {
        CopyFieldOut(&ligne, sizeof ligne, n, data, raw);
        return;
    }
    auto* text = static_cast<StringPtr>(data);
    if (raw)
        NumToPString(ligne.tauxTVA, text);
    else
        GetLinkedName(mGroup != nullptr ? mGroup->GetTauxTVA() : nullptr, static_cast<std::int16_t>(ligne.tauxTVA),
                      text);
}

void QLRLigneFactureDataStructure::SetFieldData(void* record, std::int16_t n, const void* data) {
    auto& ligne = *static_cast<LigneFacture*>(record);
    if (n == kLigneTauxTVA) {
        if (mGroup == nullptr)
            return;
        LinkByName<TauxTVA>(*this, mGroup->GetTauxTVA(), data, ligne.tauxTVA);
        return;
    }
    CopyFieldIn(&ligne, sizeof ligne, n, data);
    // Either text can identify an article, so both trigger the search. LinkArticle waits for a
    // label: when the reference is set first on a blank line, the link is made once the label
    // arrives.
    if (n == kLigneReference || n == kLigneLibelle)
        LinkArticle(ligne);
}

void QLRLigneFactureDataStructure::GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) {
    // The unit price follows the group's number of decimals for articles. Without a group it is
    // formatted by the base like the other fields.
    if (n != kLignePU || mGroup == nullptr) {
        CPDataStructure::GetFieldText(record, n, text, raw);
        return;
    }
    DoubleToPString(text, mGroup->GetArticleDecimals(), false, static_cast<const LigneFacture*>(record)->pu);
}

// Gives the line the first article with the same reference, or adds one made from the line. A line
// already linked returns at once, so calling this after the reference and again after the label
// does not add a second article, and later changes to the texts keep the first link.
void QLRLigneFactureDataStructure::LinkArticle(LigneFacture& ligne) {
    // A comment or a subtotal's marker ("=SSTOT"…) is no article's reference: linked, the line
    // would lose its kind.
    if (mGroup == nullptr || ligne.article != kNoLink || ligne.IsSpecial() || ligne.libelle[0] == 0)
        return;
    CPResourceSet* articles = mGroup->GetArticles();
    if (articles == nullptr)
        return;
    const std::int32_t count = articles->CountResources();
    const CPPString reference = ArrayText(ligne.reference);
    // Positions count from 1 to the number of articles. The comparison reads the stored records
    // one by one, since the set is indexed by name and id and the reference lies inside the
    // record. The first match wins when several articles share a reference.
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = articles->GetIDAt(position, true);
        Article article;
        articles->Get(id, &article, sizeof article);
        if (EqualPStrings(ArrayText(article.reference), reference, false)) {
            ligne.article = static_cast<std::uint16_t>(id);
            return;
        }
    }
    // The new article takes the reference, price and tax rate the line has at this moment and
    // keeps the defaults for the rest. Values set on the line afterwards do not reach it.
    Article article;
    reference.CopyTo(article.reference);
    article.pu = ligne.pu;
    article.tva = ligne.tauxTVA;
    Str255 name;
    ArrayText(ligne.libelle).CopyTo(name);
    // Another article may already bear this label under a different reference, so the name is made
    // unique before the record is added. The article's name can then differ from the line's label,
    // which stays as it was.
    articles->MakeUniqueName(name);
    const std::int16_t id = articles->GetUniqueID();
    articles->Add(id, name, &article, CPResourceSet::kRecordSize);
    // The link is set last, once the article has been added under this id, so an exception on the
    // way leaves the line unlinked.
    ligne.article = static_cast<std::uint16_t>(id);
}
