// The account's accounting entry lines and receipts and expenses, one record per operation or
// split line.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteEntryLists.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Amounts here are differences of doubles, and a subtraction that should give zero can leave a
// tiny residue. Anything strictly between -0.0001 and 0.0001 therefore counts as nothing to enter,
// while 0.0001 itself still makes a line.
constexpr double kEntryZeroLimit = 0.0001;
constexpr std::uint8_t kTiersVATAffectation = 7;
constexpr std::uint8_t kReconciledStatus = 2;

bool NearZeroAmount(double a) {
    return a > -kEntryZeroLimit && a < kEntryZeroLimit;
}

// The width is the whole field, length byte included, so the text gets one character less: a
// 256-byte field takes 255.
void SetEntryText(unsigned char* field, std::size_t width, ConstStringPtr text) {
    CopyPString(field, text, static_cast<int>(width) - 1);
}

// The operation's label, "/" and the split line's, within 255 characters, written straight
// into a 256-byte text field.
void SetSplitLabel(unsigned char* field, const Operation& operation, const SousOperation& split) {
    // Characters go in after the length byte, which is written last. The length stays at 255 or
    // below, so the room left cannot go negative. With labels of 200 and 100 characters, the
    // result is 200, the slash, then the first 54 of the second. An empty split label still leaves
    // the slash at the end.
    std::size_t length = 0;
    const auto append = [&](const unsigned char* bytes, std::size_t count) {
        count = std::min<std::size_t>(count, 255 - length);
        std::memmove(field + 1 + length, bytes, count);
        length += count;
    };
    append(operation.libelle + 1, operation.libelle[0]);
    append(reinterpret_cast<const unsigned char*>("/"), 1);
    append(split.libelle + 1, split.libelle[0]);
    field[0] = static_cast<unsigned char>(length);
}

// The piece number wins; the cheque number serves only when it is empty. With both empty the text
// is empty.
ConstStringPtr EntryPiece(const Operation& operation) {
    return operation.noPiece[0] != 0 ? operation.noPiece : operation.noCheque;
}

// An account's texts copied as far as their lengths reach: a line takes three or four a line,
// and an export makes hundreds of thousands of lines.
// The number whole and the label by pieces of 32 bytes, each a fixed copy.
void CopyAccount(CPComptaCompte& to, const CPComptaCompte& from) {
    constexpr std::size_t kPiece = 32;
    static_assert(sizeof to.intitule % kPiece == 0);
    std::memcpy(to.numero, from.numero, sizeof to.numero);
    // The comparison includes the length itself because the length byte takes index 0. A title of
    // 31 characters fills bytes 0 to 31 and needs one piece, one of 32 needs two, and an empty one
    // still copies its length byte with the first piece. The assertion above keeps the last piece
    // inside the field. Bytes past the last piece keep their old content.
    for (std::size_t at = 0; at <= from.intitule[0]; at += kPiece)
        std::memcpy(to.intitule + at, from.intitule + at, kPiece);
}

// Only the length bytes are reset. Old characters stay behind them, so an account's texts must be
// read by their lengths.
void ClearAccount(CPComptaCompte& account) {
    account.numero[0] = 0;
    account.intitule[0] = 0;
}

}  // namespace

namespace {

// What the builders read of the account's lists, through the lists an export holds.
struct EntryLookups {
    QLRCompteEntryLists& lists;

    // On false, `found` is left as it was. The builders rely on this: they put the default account
    // there first and ignore the result. A category without an account number counts as not found.
    bool Categorie(std::uint16_t id, CPComptaCompte& found) {
        const auto& category = lists.GetCategorie(id);
        if (!category.exists || category.record.noCompte[0] == 0)
            return false;
        CopyAccount(found, category.account);
        return true;
    }

    bool Rate(std::uint16_t id, TauxTVA& rate) {
        const auto& kept = lists.GetTaux(id);
        if (!kept.exists)
            return false;
        rate = kept.record;
        return true;
    }

    // A rate that exists with an account number.
    bool RateWithAccount(std::uint16_t id, TauxTVA& rate, CPComptaCompte& found) {
        // The rate may already be filled when this returns false, since a rate without an account
        // number is read before it is refused. `found` changes only on success.
        if (!Rate(id, rate) || rate.noCompte[0] == 0)
            return false;
        CopyAccount(found, lists.GetTaux(id).account);
        return true;
    }

    // Existence is the only condition here; unlike for a category, the number is not tested before
    // `found` is replaced.
    bool Tiers(std::uint16_t id, CPComptaCompte& found) {
        const auto& tiers = lists.GetTiers(id);
        if (!tiers.exists)
            return false;
        CopyAccount(found, tiers.account);
        return true;
    }

    // The third party's account, or a rate's for third parties (affectation 7).
    bool TiersOrRate(std::uint16_t tiersID, std::uint16_t rateID, CPComptaCompte& found) {
        // The third party comes first, and the rate is looked at only when there is none. If
        // neither serves, `found` keeps the caller's default.
        if (Tiers(tiersID, found))
            return true;
        TauxTVA rate;
        if (Rate(rateID, rate) && rate.affectation == kTiersVATAffectation) {
            CopyAccount(found, lists.GetTaux(rateID).account);
            return true;
        }
        return false;
    }
};

}  // namespace

namespace {

// The common filling of a line; the date follows the bank mode. The line is filled in place,
// each text by its length and the ones a builder may leave empty: a new line would read the
// clock and clear its two kilobytes, and an export makes hundreds of thousands.
void FreshEntry(CPComptaEcriture& line, QLRCompteEntryLists& lists, const Operation& operation, bool bankMode,
                ConstStringPtr journal, const CPComptaCompte& defaultAccount) {
    // The caller may pass a line still holding its previous entry, so whatever a builder sets only
    // in some cases has to be emptied here. A field added to the line needs a reset or a value
    // here too, or it would carry over from one entry to the next.
    line.lettrage[0] = 0;
    ClearAccount(line.centralisateur);
    ClearAccount(line.auxiliaire);
    ClearAccount(line.analytique);
    line.debit = line.credit = line.montantEuro = 0.0;
    line.creation = operation.header.creation;
    // Each operation owns two movement numbers: for data ID 21, 42 here and 43 when a builder adds
    // 1. The even one groups the category and VAT lines with the third party's line made outside
    // bank mode; the odd one groups the bank's line with the third party's line made in bank mode.
    line.mouvement = 2 * operation.header.dataID;
    line.date = bankMode ? operation.GetPointageDate() : operation.date;
    SetEntryText(line.journal, sizeof line.journal, journal);
    SetEntryText(line.libelle, sizeof line.libelle, operation.libelle);
    // The currency's four characters as a text, without a full-length string per line.
    const OSType code = lists.Devise();
    // A Pascal string: the length 4, then the code's bytes from the highest down. A code of 'EUR '
    // gives E, U, R and the space.
    const unsigned char devise[5] = {4, static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                     static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
    SetEntryText(line.devise, sizeof line.devise, devise);
    SetEntryText(line.piece, sizeof line.piece, EntryPiece(operation));
    // The default goes in before any lookup, so a failed lookup leaves a usable account. Builders
    // must therefore do their lookups after this call.
    CopyAccount(line.compte, defaultAccount);
}

// Income positive: a credit; an expense: a debit.
void SetEntrySides(QLRCompteEntryLists& lists, CPComptaEcriture& line, double a) {
    // Both sides are positive amounts and at most one is not zero, while the euro amount is
    // converted from the signed value. An amount of -120 gives debit 120 and credit 0.
    line.debit = a < 0 ? -a : 0.0;
    line.credit = a > 0 ? a : 0.0;
    line.montantEuro = lists.ToEuro(a);
}

}  // namespace

// Enters the amount without VAT. With `mixed`, the split lines' own net part comes off too,
// leaving what they do not cover: for -120 with VAT -20, and splits of -60 with VAT -10, -100 less
// -50 leaves -50, a debit of 50. As in the other builders, false is returned before the line is
// touched.
bool QLRCompte::MakeEcritureCategorie(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                                      ConstStringPtr journal, const CPComptaCompte& defaultAccount,
                                      const CPComptaCompte* section, bool mixed) {
    // The local pointer keeps the lists alive for the whole call. Without a hold nothing else owns
    // them, and the lookups work by reference.
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    double a = operation.montant - operation.montantTva;
    if (mixed)
        a -= operation.montantSousOp - operation.montantTvaSousOp;
    if (NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, bankMode, journal, defaultAccount);
    EntryLookups{*lists}.Categorie(operation.categorie, line.compte);
    if (section != nullptr)
        CopyAccount(line.analytique, *section);
    SetEntrySides(*lists, line, a);
    // Copied only after the category lookup, so that it gets the account finally chosen and not
    // the default.
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

bool QLRCompte::MakeEcritureCategorieSousOp(CPComptaEcriture& line, const Operation& operation,
                                            const SousOperation& split, ConstStringPtr journal,
                                            const CPComptaCompte& defaultAccount, const CPComptaCompte* section) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    const double a = split.montant - split.montantTva;
    if (NearZeroAmount(a))
        return false;
    // Split lines get no bank mode here, so the date is the operation's own. The call also writes
    // the operation's label, which is why the split label must come after it.
    FreshEntry(line, *lists, operation, false, journal, defaultAccount);
    SetSplitLabel(line.libelle, operation, split);
    EntryLookups{*lists}.Categorie(split.categorie, line.compte);
    if (section != nullptr)
        CopyAccount(line.analytique, *section);
    SetEntrySides(*lists, line, a);
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

bool QLRCompte::MakeEcritureTVA(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                                ConstStringPtr journal, const CPComptaCompte& defaultVAT, bool mixed) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    double a = operation.montantTva;
    if (mixed)
        a -= operation.montantTvaSousOp;
    if (NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, bankMode, journal, defaultVAT);
    TauxTVA rate;
    // Only the rate's account is wanted; the amount is the VAT recorded on the operation, not one
    // worked out from the percentage. Without a rate that has an account, the default VAT account
    // stays.
    EntryLookups{*lists}.RateWithAccount(operation.tva, rate, line.compte);
    SetEntrySides(*lists, line, a);
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

bool QLRCompte::MakeEcritureTVASousOp(CPComptaEcriture& line, const Operation& operation, const SousOperation& split,
                                      ConstStringPtr journal, const CPComptaCompte& defaultVAT) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    const double a = split.montantTva;
    if (NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, false, journal, defaultVAT);
    SetSplitLabel(line.libelle, operation, split);
    TauxTVA rate;
    EntryLookups{*lists}.RateWithAccount(split.tva, rate, line.compte);
    SetEntrySides(*lists, line, a);
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

// Works the VAT out from the rate instead of reading the recorded amount. There is no default
// account to fall back on: without a rate that has an account number, no line is made.
bool QLRCompte::MakeEcritureTVACalculee(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                                        ConstStringPtr journal, bool mixed) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    TauxTVA rate;
    CPComptaCompte rateAccount;
    if (!EntryLookups{*lists}.RateWithAccount(operation.tva, rate, rateAccount))
        return false;
    double base = operation.montant;
    if (mixed)
        base -= operation.montantSousOp;
    if (NearZeroAmount(base))
        return false;
    FreshEntry(line, *lists, operation, bankMode, journal, rateAccount);
    // The percentage applies to the full amount, less the split lines when mixed: 200 at 5.5 gives
    // 11. The sign follows the base, so an expense's VAT is a debit.
    SetEntrySides(*lists, line, base * rate.taux / 100.0);
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

// The rate is the split line's own; the operation's is not tried when the split has none.
bool QLRCompte::MakeEcritureTVACalculeeSousOp(CPComptaEcriture& line, const Operation& operation,
                                              const SousOperation& split, ConstStringPtr journal) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    TauxTVA rate;
    CPComptaCompte rateAccount;
    if (!EntryLookups{*lists}.RateWithAccount(split.tva, rate, rateAccount) || NearZeroAmount(split.montant))
        return false;
    FreshEntry(line, *lists, operation, false, journal, rateAccount);
    SetSplitLabel(line.libelle, operation, split);
    SetEntrySides(*lists, line, split.montant * rate.taux / 100.0);
    CopyAccount(line.centralisateur, line.compte);
    return true;
}

namespace {

// A third party's line: its sides are those of the bank's other side, exchanged in bank mode.
void FinishTiersEntry(QLRCompteEntryLists& lists, CPComptaEcriture& line, double a, bool bankMode,
                      const CPComptaCompte& defaultTiers) {
    // Moves the line to the odd movement number, the one the bank's line uses.
    if (bankMode)
        line.mouvement += 1;
    const double owed = a < 0 ? -a : a;
    // For an expense of -120, the line is a credit of 120 outside bank mode, facing the debits of
    // category and VAT, and a debit of 120 in bank mode, facing the bank's credit. Income of 120
    // gives the reverse.
    const bool onCredit = (a < 0) != bankMode;
    line.debit = onCredit ? 0.0 : owed;
    line.credit = onCredit ? owed : 0.0;
    line.montantEuro = lists.ToEuro(a);
    // The collective account is the default one, while the auxiliary is the account found for this
    // third party. The caller must have settled the line's account before this step.
    CopyAccount(line.centralisateur, defaultTiers);
    CopyAccount(line.auxiliaire, line.compte);
}

}  // namespace

bool QLRCompte::MakeEcritureTiers(CPComptaEcriture& line, const Operation& operation, bool bankMode,
                                  ConstStringPtr journal, const CPComptaCompte& defaultTiers, bool mixed) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    if (operation.fictive != 0)
        return false;
    double a = operation.montant;
    if (mixed)
        a -= operation.montantSousOp;
    if (NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, bankMode, journal, defaultTiers);
    // When neither the third party nor its rate gives an account, the default stays, and the
    // collective and auxiliary accounts are then the same.
    EntryLookups{*lists}.TiersOrRate(operation.tiers, operation.tva, line.compte);
    FinishTiersEntry(*lists, line, a, bankMode, defaultTiers);
    return true;
}

bool QLRCompte::MakeEcritureTiersSousOp(CPComptaEcriture& line, const Operation& operation,
                                        const SousOperation& split, bool bankMode, ConstStringPtr journal,
                                        const CPComptaCompte& defaultTiers) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    const double a = split.montant;
    if (NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, bankMode, journal, defaultTiers);
    SetSplitLabel(line.libelle, operation, split);
    EntryLookups lookups{*lists};
    // The split line's third party comes first, then its rate, then the operation's third party,
    // and last the default already in the line.
    if (!lookups.TiersOrRate(split.tiers, split.tva, line.compte))
        lookups.Tiers(operation.tiers, line.compte);
    FinishTiersEntry(*lists, line, a, bankMode, defaultTiers);
    return true;
}

// Enters the operation's full amount, with nothing taken off for split lines, so one bank line
// covers them all. Money coming in is a debit here, the opposite side from the category line.
// Fictive operations make no bank line.
bool QLRCompte::MakeEcritureBanque(CPComptaEcriture& line, const Operation& operation, ConstStringPtr journal,
                                   const CPComptaCompte& bank) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    const double a = operation.montant;
    if (operation.fictive != 0 || NearZeroAmount(a))
        return false;
    FreshEntry(line, *lists, operation, true, journal, bank);
    line.mouvement += 1;
    line.debit = a >= 0 ? a : 0.0;
    line.credit = a < 0 ? -a : 0.0;
    line.montantEuro = lists->ToEuro(a);
    CopyAccount(line.centralisateur, bank);
    return true;
}

namespace {

CPComptaDepenseRecette FreshDepenseRecette(const Operation& operation, ConstStringPtr journal,
                                           const CPComptaCompte& defaultAccount, const CPComptaCompte& defaultTiers,
                                           const CPComptaCompte& bank, double gross, double vat) {
    CPComptaDepenseRecette record;
    record.creation = operation.header.creation;
    record.dataID = operation.header.dataID;
    record.date = operation.date;
    SetEntryText(record.journal, sizeof record.journal, journal);
    SetEntryText(record.libelle, sizeof record.libelle, operation.libelle);
    SetEntryText(record.piece, sizeof record.piece, EntryPiece(operation));
    record.compte = defaultAccount;
    // Unlike in the entry lines, the amount keeps its sign and includes the VAT, which is also
    // given apart.
    record.montant = gross;
    record.montantTva = vat;
    record.compteTiers = defaultTiers;
    record.pourcentage = 100;
    record.compteBanque = bank;
    record.pointe = operation.status == kReconciledStatus ? 1 : 0;
    record.datePointage = operation.datePointe;
    return record;
}

void SetDepenseRecetteLists(QLRCompte& account, CPComptaDepenseRecette& record, std::uint16_t categoryID,
                            std::uint16_t rateID, std::uint16_t modeID) {
    const std::shared_ptr<QLRCompteEntryLists> lists = account.EntryLists();
    EntryLookups{*lists}.Categorie(categoryID, record.compte);
    TauxTVA rate;
    // The rate needs no account number here, because only its percentage and name are used. With
    // no such rate, both stay as the new record has them.
    if (EntryLookups{*lists}.Rate(rateID, rate)) {
        record.tauxTva = rate.taux;
        account.GetTauxTVASet()->GetName(static_cast<std::int16_t>(rateID), record.nomTva);
    }
    CPResourceSet* modes = account.GetModesSet();
    // The name is asked for only when the set exists and holds this mode; otherwise it stays as
    // the new record has it.
    if (modes != nullptr && modes->Exists(static_cast<std::int16_t>(modeID)))
        modes->GetName(static_cast<std::int16_t>(modeID), record.nomMode);
}

}  // namespace

bool QLRCompte::MakeDepenseRecette(CPComptaDepenseRecette& record, const Operation& operation,
                                   ConstStringPtr journal, const CPComptaCompte& defaultAccount,
                                   const CPComptaCompte& defaultTiers, const CPComptaCompte& bank, bool mixed) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    double gross = operation.montant;
    double vat = operation.montantTva;
    if (mixed) {
        gross -= operation.montantSousOp;
        vat -= operation.montantTvaSousOp;
    }
    // Both amounts must be near zero for the record to be skipped; a remainder in VAT alone still
    // makes one.
    if (NearZeroAmount(gross) && NearZeroAmount(vat))
        return false;
    record = FreshDepenseRecette(operation, journal, defaultAccount, defaultTiers, bank, gross, vat);
    SetDepenseRecetteLists(*this, record, operation.categorie, operation.tva, operation.mode);
    if (EntryLookups{*lists}.Tiers(operation.tiers, record.compteTiers))
        SetEntryText(record.nomTiers, sizeof record.nomTiers, record.compteTiers.intitule);
    return true;
}

bool QLRCompte::MakeDepenseRecetteSousOp(CPComptaDepenseRecette& record, const Operation& operation,
                                         const SousOperation& split, ConstStringPtr journal,
                                         const CPComptaCompte& defaultAccount, const CPComptaCompte& defaultTiers,
                                         const CPComptaCompte& bank) {
    const std::shared_ptr<QLRCompteEntryLists> lists = EntryLists();
    if (NearZeroAmount(split.montant) && NearZeroAmount(split.montantTva))
        return false;
    record = FreshDepenseRecette(operation, journal, defaultAccount, defaultTiers, bank, split.montant,
                                 split.montantTva);
    SetSplitLabel(record.libelle, operation, split);
    // Category and rate are the split line's, but the payment mode comes from the operation.
    SetDepenseRecetteLists(*this, record, split.categorie, split.tva, operation.mode);
    EntryLookups{*lists}.Tiers(split.tiers, record.compteTiers);
    return true;
}

// While a hold lives, the builders share one set of lists. An inner hold finds the outer one's
// lists and reuses them.
QLRCompte::EntryListsHold::EntryListsHold(QLRCompte& compte) : mCompte(compte), mOuter(compte.mEntryLists) {
    if (!mOuter)
        mCompte.mEntryLists = std::make_shared<QLRCompteEntryLists>(compte);
}

QLRCompte::EntryListsHold::~EntryListsHold() {
    // Puts back what was there before: the outer hold's lists, or none after the outermost. Holds
    // on one account must therefore end in the reverse order of their making.
    mCompte.mEntryLists = mOuter;
}

std::shared_ptr<QLRCompteEntryLists> QLRCompte::EntryLists() {
    // Without a hold, each call builds new lists, which the account does not keep. A single
    // receipt or expense then makes two, one in its builder and one in the helper that fills the
    // names, so a long run of lines should be made under a hold.
    return mEntryLists ? mEntryLists : std::make_shared<QLRCompteEntryLists>(*this);
}
