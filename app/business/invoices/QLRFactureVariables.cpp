/*
 * Turns a variable name of a document template into its text for one document. GetVariable finds
 * the name in a table through FindName, which also reads the number that may follow it, then loads
 * just the records that the variable's family needs (line, client, seller or author settings), and
 * a switch writes the value. Families are recognised by ranges of the Var enumeration, so the
 * order of its members matters as much as that of the table. Totals are computed again at each
 * request. An unknown name gives false; a known one with nothing to show gives true and an empty
 * text.
 */
#include "app/business/invoices/QLRFactureVariables.h"

#include "app/business/invoices/FactureTotals.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/AccountRecords.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/RecordText.h"

#include <cmath>

namespace {

constexpr std::int16_t kVariableNames = 641;
constexpr std::int16_t kTermsOfPayment = 608;

// What each name yields; the order of the table below is the order of the tests.
enum class Var {
    // GetVariable compares these values as ranges: kLRef to kLTot for lines, kClient to kIban for
    // the client, kSSociete to kSApe for the seller, kPB to kANo for the author's contributions. A
    // new member must be placed inside the range whose records its case reads, or it would find
    // them unloaded.
    kNum, kDate, kDNum, kDDate, kBNum, kBDate, kRef, kSociete, kPrenom, kNom, kNomComplet, kAdresse,
    kLivSociete, kLivPrenom, kLivNom, kLivNomComplet, kLivAdresse,
    kTotalHT, kTotalHTn, kTotalTVA, kTotalTVAn, kTotalTTC, kTotalTTCn, kTotalEP, kAcompte, kSolde, kLNbr,
    kNTx, kTx, kHT, kTVA,
    kLRef, kLLib, kLQte, kLPU2d, kLPU, kLEP, kLCB, kLRemise, kLTx, kLNTx, kLTot,
    kEch, kModalite, kFormuleTva, kMode, kMois, kAffaire, kAffectation, kComment, kNii,
    kClient, kCode, kConditions, kSiren, kSiret, kTel, kFax, kMail, kWeb, kBanque, kBic, kRib, kEtab, kGuic,
    kNoCompte, kCle, kIban,
    kSSociete, kSNomComplet, kSAdresse, kSTel, kSFax, kSMail, kSSiren, kSEtab, kSSiret, kSApe,
    kPB, kPBS, kPBV, kPBF, kPTS, kPSoc, kPTV, kPAvp, kPBC, kPTC, kPCsg, kPBR, kPTR, kPCrds, kPTF, kPFor, kPTot,
    kPDifc, kPDiffp, kPDift, kAOrg, kANo, kATva, kATvar, kATvaf, kAHT, kATtc, kANet,
};

struct Name {
    Var var;
    // An item of list 641, or 0 for a name of its own.
    std::int16_t item;
    // Must be set when `item` is 0, since NameText then builds the name from it.
    const char* own;
    // Followed by the number of a line, a rate entry, an address line or a comment.
    bool numbered;
};

// Longer names before the names they begin with, exact totals before their numbered forms.
constexpr Name kNames[] = {
    {Var::kNum, 1, nullptr, false},          {Var::kDate, 2, nullptr, false},
    {Var::kDNum, 3, nullptr, false},         {Var::kDDate, 4, nullptr, false},
    {Var::kBNum, 5, nullptr, false},         {Var::kBDate, 6, nullptr, false},
    {Var::kRef, 7, nullptr, false},          {Var::kSociete, 8, nullptr, false},
    {Var::kPrenom, 9, nullptr, false},       {Var::kNom, 10, nullptr, false},
    {Var::kNomComplet, 11, nullptr, false},  {Var::kAdresse, 12, nullptr, true},
    {Var::kLivSociete, 13, nullptr, false},  {Var::kLivPrenom, 14, nullptr, false},
    {Var::kLivNom, 15, nullptr, false},      {Var::kLivNomComplet, 16, nullptr, false},
    {Var::kLivAdresse, 17, nullptr, true},   {Var::kTotalHT, 33, nullptr, false},
    {Var::kTotalHTn, 33, nullptr, true},     {Var::kTotalTVA, 34, nullptr, false},
    {Var::kTotalTVAn, 34, nullptr, true},    {Var::kTotalTTC, 35, nullptr, false},
    {Var::kTotalTTCn, 35, nullptr, true},    {Var::kTotalEP, 36, nullptr, false},
    {Var::kAcompte, 37, nullptr, false},     {Var::kSolde, 38, nullptr, false},
    {Var::kLNbr, 0, "F_LNBR", false},        {Var::kNTx, 29, nullptr, true},
    {Var::kTx, 30, nullptr, true},           {Var::kHT, 31, nullptr, true},
    {Var::kTVA, 32, nullptr, true},          {Var::kLRef, 18, nullptr, true},
    {Var::kLLib, 19, nullptr, true},         {Var::kLQte, 20, nullptr, true},
    {Var::kLPU2d, 22, nullptr, true},        {Var::kLPU, 21, nullptr, true},
    {Var::kLEP, 23, nullptr, true},          {Var::kLCB, 25, nullptr, true},
    {Var::kLRemise, 24, nullptr, true},      {Var::kLTx, 26, nullptr, true},
    {Var::kLNTx, 27, nullptr, true},         {Var::kLTot, 28, nullptr, true},
    {Var::kEch, 39, nullptr, false},         {Var::kModalite, 40, nullptr, false},
    {Var::kFormuleTva, 41, nullptr, false},  {Var::kMode, 42, nullptr, false},
    {Var::kMois, 43, nullptr, false},        {Var::kAffaire, 44, nullptr, false},
    {Var::kAffectation, 45, nullptr, false}, {Var::kComment, 46, nullptr, true},
    {Var::kNii, 47, nullptr, false},         {Var::kClient, 48, nullptr, false},
    {Var::kCode, 49, nullptr, false},        {Var::kConditions, 50, nullptr, false},
    {Var::kSiren, 51, nullptr, false},       {Var::kSiret, 52, nullptr, false},
    {Var::kTel, 53, nullptr, false},         {Var::kFax, 54, nullptr, false},
    {Var::kMail, 55, nullptr, false},        {Var::kWeb, 56, nullptr, false},
    {Var::kBanque, 57, nullptr, false},      {Var::kBic, 58, nullptr, false},
    {Var::kRib, 59, nullptr, false},         {Var::kEtab, 60, nullptr, false},
    {Var::kGuic, 61, nullptr, false},        {Var::kNoCompte, 62, nullptr, false},
    {Var::kCle, 63, nullptr, false},         {Var::kIban, 64, nullptr, false},
    {Var::kSSociete, 65, nullptr, false},    {Var::kSNomComplet, 66, nullptr, false},
    {Var::kSAdresse, 67, nullptr, false},    {Var::kSTel, 68, nullptr, false},
    {Var::kSFax, 69, nullptr, false},        {Var::kSMail, 70, nullptr, false},
    {Var::kSSiren, 71, nullptr, false},      {Var::kSEtab, 72, nullptr, false},
    {Var::kSSiret, 73, nullptr, false},      {Var::kSApe, 74, nullptr, false},
    {Var::kPB, 75, nullptr, false},          {Var::kPBS, 76, nullptr, false},
    {Var::kPBV, 0, "P_BV", false},           {Var::kPBF, 85, nullptr, false},
    {Var::kPTS, 77, nullptr, false},         {Var::kPSoc, 78, nullptr, false},
    {Var::kPTV, 0, "P_TV", false},           {Var::kPAvp, 0, "P_AVP", false},
    {Var::kPBC, 79, nullptr, false},         {Var::kPTC, 80, nullptr, false},
    {Var::kPCsg, 81, nullptr, false},        {Var::kPBR, 82, nullptr, false},
    {Var::kPTR, 83, nullptr, false},         {Var::kPCrds, 84, nullptr, false},
    {Var::kPTF, 86, nullptr, false},         {Var::kPFor, 87, nullptr, false},
    {Var::kPTot, 88, nullptr, false},        {Var::kPDifc, 89, nullptr, false},
    {Var::kPDiffp, 90, nullptr, false},      {Var::kPDift, 91, nullptr, false},
    {Var::kAOrg, 92, nullptr, false},        {Var::kANo, 93, nullptr, false},
    {Var::kATva, 94, nullptr, false},        {Var::kATvar, 95, nullptr, false},
    {Var::kATvaf, 96, nullptr, false},       {Var::kAHT, 97, nullptr, false},
    {Var::kATtc, 98, nullptr, false},        {Var::kANet, 99, nullptr, false},
};

CPPString NameText(const Name& name) {
    return name.item != 0 ? CPPString::FromStringList(kVariableNames, name.item) : CPPString::FromCString(name.own);
}

// The variable a name stands for, with the number that follows a numbered one.
const Name* FindName(ConstStringPtr name, std::int16_t& n) {
    // The first match wins, and a numbered entry accepts whatever begins with its text. That is
    // why item 33 comes twice: the bare name stops at the exact kTotalHT, while the same name
    // followed by 2 fails that test and reaches kTotalHTn with n = 2. Put the other way round, the
    // bare name would be taken for a numbered one.
    for (const Name& candidate : kNames) {
        const CPPString text = NameText(candidate);
        if (!candidate.numbered) {
            if (EqualPStrings(name, text, false))
                return &candidate;
            continue;
        }
        if (!PStringBeginsWith(name, text, false))
            continue;
        // Positions count from 1: for a name of 8 characters and a text of 6, the rest starts at 7
        // and has 2 characters. Names without a number leave `n` as the caller set it.
        const CPPString rest = CPPString::FromSubstring(name, text.Length() + 1, name[0] - text.Length());
        n = static_cast<std::int16_t>(PStringToNum(rest));
        return &candidate;
    }
    return nullptr;
}

// The first byte holds the length and cannot exceed 255, so a character that no longer fits is
// dropped.
void AppendChar(StringPtr text, unsigned char c) {
    if (text[0] < 255)
        text[++text[0]] = c;
}

void SetText(StringPtr value, ConstStringPtr text) {
    CopyPString(value, text, 255);
}

// Parts joined by single blanks, empty ones left out.
CPPString Joined(std::initializer_list<CPPString> parts) {
    CPPString joined;
    for (const CPPString& part : parts) {
        if (part.Length() == 0)
            continue;
        if (joined.Length() > 0)
            joined.Append(CPPString::FromCString(" "));
        joined.Append(part);
    }
    return joined;
}

CPPString FullName(const FactureAddress& address) {
    return Joined({RecordText(address.prenom), RecordText(address.nom)});
}

// When the record is missing `value` is not touched; GetVariable has emptied it beforehand, so the
// variable prints as nothing.
bool RecordName(CPResourceSet* set, std::uint16_t id, StringPtr value) {
    const auto key = static_cast<std::int16_t>(id);
    if (set == nullptr || id == 0 || !set->Exists(key))
        return false;
    set->GetName(key, value);
    return true;
}

// On false `record` keeps the state the caller gave it, so the result must be tested before its
// fields are used.
template <typename Record>
bool ReadRecord(CPResourceSet* set, std::uint16_t id, Record& record) {
    const auto key = static_cast<std::int16_t>(id);
    if (set == nullptr || id == 0 || !set->Exists(key))
        return false;
    set->Get(key, &record, sizeof record);
    return true;
}

// The document's totals, computed afresh.
struct Totals {
    CPArray_T<FactureTVATotal> entries;
    double ht = 0.0;
    double tva = 0.0;
    double ttc = 0.0;
    double ep = 0.0;
    double pa = 0.0;

    // Entries count from 1. Negative numbers are refused before the cast, which would turn them
    // into huge unsigned ones. On false `entry` is not written.
    bool Entry(std::int16_t n, FactureTVATotal& entry) const {
        if (n < 1 || static_cast<std::uint32_t>(n) > entries.GetCount())
            return false;
        entries.GetItem(static_cast<std::uint32_t>(n), entry);
        return true;
    }
};

}  // namespace

QLRFactureVariables::QLRFactureVariables(const Facture& facture, QLRUserPreferences& group)
    : mFacture(facture), mGroup(group) {}

bool QLRFactureVariables::GetVariable(ConstStringPtr name, StringPtr value, int kind) {
    // Emptied first, so that each path below that writes nothing yields an empty text. The buffer
    // must have room for a length byte and 255 characters.
    value[0] = 0;
    std::int16_t n = 0;
    const Name* found = FindName(name, n);
    if (found == nullptr)
        return false;

    const Facture& f = mFacture;
    const FactureHeader& h = f.header;
    const std::int16_t decimales = mGroup.GetDecimales();
    // Kind 3 turns digit grouping off whatever the group's setting; rates and percentages go
    // without it in any case.
    const bool grouping = mGroup.GetMilliers() && kind != 3;
    const auto text = [&](ConstStringPtr t) { SetText(value, t); };
    const auto date = [&](CPDate d) { DateToPString(d, value); };
    const auto amount = [&](double v) { DoubleToPString(value, decimales, grouping, v); };
    const auto rate = [&](double v) { DoubleToPString(value, 2, false, v); };
    const auto share = [&](double v) { DoubleToPString(value, -1, false, v); };
    const auto percent = [&](double v, std::int16_t decimals) {
        DoubleToPString(value, decimals, false, v);
        AppendChar(value, '%');
    };
    // Each call sums the whole document again, so a case should call it only when it needs a
    // total. With kFactureTotalsWithPrecompte the contributions are off `ht` and `ttc`, while
    // `entries` are the same with either flag.
    const auto totals = [&](std::uint16_t flags) {
        Totals t;
        ComputeFactureTotals(f, mGroup, mGroup.GetArticlesSet(), mGroup.GetTauxTVASet(), t.entries, flags, t.ht,
                             t.tva, t.ttc, t.ep, t.pa, decimales);
        return t;
    };
    // Without a delivery address of its own, the document gives its billing address for the
    // delivery variables too.
    const FactureAddress& livraison = h.hasLivraison != 0 ? f.livraison : f.facturation;

    // Line n, when it exists and its label does not hide it.
    LigneFacture ligne;
    bool lineShown = false;
    const bool isLineVar = found->var >= Var::kLRef && found->var <= Var::kLTot;
    if (isLineVar) {
        // A line number outside the document is a known variable with no value: a template with 20
        // rows prints rows 4 to 20 empty for a document of 3 lines.
        if (n < 1 || static_cast<std::uint32_t>(n) > f.lignes.GetCount())
            return true;
        f.lignes.GetItem(static_cast<std::uint32_t>(n), ligne);
        // Byte 0 is the length, so the first character is at 1. A label starting with '!' empties
        // every variable of its line, the total included.
        if (ligne.libelle[0] > 0 && ligne.libelle[1] == '!')
            return true;
        // True for ordinary lines with an article. Quantity, price, discount and rate depend on
        // it; the reference and the label do not.
        lineShown = ligne.article != 0 && !ligne.IsSpecial();
    }

    UserTiers tiers;
    // False when the document names no client or the record is gone; the client variables then
    // stay empty.
    const bool hasClient = found->var >= Var::kClient && found->var <= Var::kIban &&
                           ReadRecord(mGroup.GetTiersSet(), h.client, tiers);
    QLRUserAddress seller;
    if (found->var >= Var::kSSociete && found->var <= Var::kSApe)
        mGroup.GetUserAddress(seller);
    QLRUserAuteurActivitePrefs activite;
    QLRUserAuteurBaremePrefs baremes;
    FacturePrecompte precompte;
    FacturePrecompteRates rates{};
    bool hasBody = false;
    // The settings are read once here and passed on, so that the amounts and the printed rates
    // come from the same scales. The result of ComputeInvoiceTotals is not needed: without
    // withholding it leaves the amounts at 0, and they print as such. The rates depend on the body
    // alone, and so show even then.
    if (found->var >= Var::kPB && found->var <= Var::kANo) {
        mGroup.GetAuteurActivitePrefs(activite);
        mGroup.GetAuteurBaremePrefs(baremes);
        ComputeInvoiceTotals(f, mGroup, activite, baremes, precompte, decimales);
        hasBody = GetPrecompteRates(activite.organisme, baremes, rates);
    }
    // A rate is left empty without a known body, rather than printed as 0.
    const auto bodyRate = [&](double r) {
        if (hasBody)
            rate(r);
    };
    const auto R2 = [](double v) { return RoundDouble(2, v); };

    switch (found->var) {
    case Var::kNum: text(RecordText(h.numero)); break;
    case Var::kDate: date(h.date); break;
    case Var::kDNum: text(RecordText(h.no_devis)); break;
    case Var::kDDate: date(h.date_devis); break;
    case Var::kBNum: text(RecordText(h.no_bl)); break;
    case Var::kBDate: date(h.date_bl); break;
    case Var::kRef: text(RecordText(h.reference)); break;
    case Var::kSociete: text(RecordText(f.facturation.societe)); break;
    case Var::kPrenom: text(RecordText(f.facturation.prenom)); break;
    case Var::kNom: text(RecordText(f.facturation.nom)); break;
    case Var::kNomComplet: text(FullName(f.facturation)); break;
    case Var::kAdresse: f.facturation.GetLine(n, value); break;
    case Var::kLivSociete: text(RecordText(livraison.societe)); break;
    case Var::kLivPrenom: text(RecordText(livraison.prenom)); break;
    case Var::kLivNom: text(RecordText(livraison.nom)); break;
    case Var::kLivNomComplet: text(FullName(livraison)); break;
    case Var::kLivAdresse: livraison.GetLine(n, value); break;

    case Var::kTotalHT: amount(totals(0).ht); break;
    case Var::kTotalTVA: amount(totals(0).tva); break;
    case Var::kTotalTTC: amount(totals(0).ttc); break;
    case Var::kTotalHTn:
    case Var::kTotalTVAn:
    case Var::kTotalTTCn: {
        FactureTVATotal entry;
        // A rate number the document does not have prints as a zero amount here, whereas kNTx,
        // kTx, kHT and kTVA leave it empty.
        if (!totals(0).Entry(n, entry))
            entry = FactureTVATotal();
        amount(found->var == Var::kTotalHTn    ? entry.totalHT
               : found->var == Var::kTotalTVAn ? entry.totalTVA
                                               : entry.totalHT + entry.totalTVA);
        break;
    }
    case Var::kTotalEP: amount(totals(0).ep); break;
    // What has been paid is the amount due less the balance. The contributions must be off the
    // total, or they would pass for a payment: with 1038.00 due after contributions and a balance
    // of 738.00, the deposit is 300.00.
    case Var::kAcompte: amount(totals(kFactureTotalsWithPrecompte).ttc - h.solde); break;
    case Var::kSolde: amount(h.solde); break;
    case Var::kLNbr: NumToPString(static_cast<std::int32_t>(f.lignes.GetCount()), value); break;
    case Var::kNTx:
    case Var::kTx:
    case Var::kHT:
    case Var::kTVA: {
        FactureTVATotal entry;
        if (!totals(kFactureTotalsWithPrecompte).Entry(n, entry))
            break;
        // The number is printed only once the entry is known to exist, so unused rows of a rate
        // table show no number.
        if (found->var == Var::kNTx)
            NumToPString(n, value);
        else if (found->var == Var::kTx)
            percent(entry.taux, 1);
        else
            amount(found->var == Var::kHT ? entry.totalHT : entry.totalTVA);
        break;
    }

    case Var::kLRef:
        // Tests IsSpecial rather than lineShown, so an ordinary line without an article still
        // prints its reference.
        if (!ligne.IsSpecial())
            text(RecordText(ligne.reference));
        break;
    case Var::kLLib: text(RecordText(ligne.libelle)); break;
    case Var::kLQte:
        if (lineShown)
            DoubleToPString(value, -1, grouping, ligne.quantity);
        break;
    case Var::kLPU2d:
        if (lineShown)
            DoubleToPString(value, 2, grouping, ligne.pu);
        break;
    case Var::kLPU:
        // Uses the decimals set for article prices, where kLPU2d above has 2 in all cases.
        if (lineShown)
            DoubleToPString(value, mGroup.GetArticleDecimals(), grouping, ligne.pu);
        break;
    case Var::kLEP:
        if (lineShown)
            amount(ligne.ecoParticipation);
        break;
    case Var::kLCB: {
        Article article;
        if (lineShown && ReadRecord(mGroup.GetArticlesSet(), ligne.article, article))
            text(RecordText(article.codeBarre));
        break;
    }
    case Var::kLRemise:
        // A discount this close to zero counts as none and prints nothing rather than "0%".
        if (lineShown && std::fabs(ligne.remise) >= 0.0001)
            percent(ligne.remise, 0);
        break;
    case Var::kLTx: {
        TauxTVA taux;
        // A rate of 0 prints nothing, like a missing record.
        if (lineShown && ReadRecord(mGroup.GetTauxTVASet(), ligne.tauxTVA, taux) && taux.taux != 0.0)
            percent(taux.taux, 1);
        break;
    }
    case Var::kLNTx: {
        TauxTVA taux;
        if (!lineShown || !ReadRecord(mGroup.GetTauxTVASet(), ligne.tauxTVA, taux))
            break;
        const Totals t = totals(kFactureTotalsWithPrecompte);
        for (std::uint32_t e = 1; e <= t.entries.GetCount(); ++e) {
            FactureTVATotal entry;
            t.entries.GetItem(e, entry);
            // The position found is the number kNTx prints for that entry, so a line can refer to
            // its row in the rate table. When no entry has exactly this rate the text stays empty.
            if (entry.taux == taux.taux) {
                NumToPString(static_cast<std::int32_t>(e), value);
                break;
            }
        }
        break;
    }
    case Var::kLTot:
        if (lineShown) {
            amount(ligne.GetTotalHT(decimales));
        } else if (ligne.IsSpecial()) {
            // A special line with an empty reference is taken as kind 1 without asking
            // GetLineKind. Text and zero lines print no amount; the other kinds print the running
            // total at line n.
            const std::uint8_t lineKind = ligne.reference[0] == 0 ? 1 : ligne.GetLineKind();
            if (lineKind != LigneFacture::kTextLine && lineKind != LigneFacture::kZeroLine)
                amount(ComputeLineRunningTotal(f.lignes, static_cast<std::uint32_t>(n), decimales));
        }
        break;

    case Var::kEch: date(h.echeance); break;
    case Var::kModalite: {
        // The range is checked because the value serves as an index into the list of terms.
        if (h.modalite >= 1 && h.modalite <= 15)
            text(CPPString::FromStringList(kTermsOfPayment, h.modalite));
        Str255 due;
        DateToPString(h.echeance, due);
        // Terms 1 have a place for the due date within their text. Terms 3 to 11 and 15 have it
        // added in brackets, and only when `etat` is kFacture; the others are printed without a
        // date.
        if (h.modalite == 1) {
            ReplaceParam(value, 1, due);
        } else if (h.etat == FactureHeader::kFacture &&
                   ((h.modalite >= 3 && h.modalite <= 11) || h.modalite == 15)) {
            CPPString terms = CPPString::FromPString(value);
            terms.Append(CPPString::FromCString(" ("));
            terms.Append(due);
            terms.Append(CPPString::FromCString(")"));
            terms.CopyTo(value);
        }
        AppendChar(value, '.');
        break;
    }
    case Var::kFormuleTva:
        // Regimes other than 2 and 3 print no mention. The byte \x88 is an "à" in Mac Roman; a hex
        // escape takes in all the hex digits that follow it, so the blank after it also marks its
        // end.
        if (h.regimeTva == 2)
            text(CPPString::FromCString("TVA non applicable, art. 293B du CGI."));
        else if (h.regimeTva == 3)
            text(CPPString::FromCString("TVA retenue \x88 la source."));
        break;
    case Var::kMode: RecordName(mGroup.GetModesSet(), h.mode, value); break;
    case Var::kMois: GetMonthName(h.mois, value); break;
    case Var::kAffaire: RecordName(mGroup.GetAffairesSet(), h.affaire, value); break;
    case Var::kAffectation: RecordName(mGroup.GetAffectationsSet(), h.affectation, value); break;
    case Var::kComment: {
        const unsigned char* const comments[] = {f.extra.commentaire1, f.extra.commentaire2, f.extra.commentaire3,
                                                 f.extra.commentaire4};
        // The number is checked before it indexes the array: comment 1 is at index 0, and anything
        // outside 1 to 4 prints nothing.
        if (n >= 1 && n <= 4)
            CopyPString(value, comments[n - 1], 63);
        break;
    }
    case Var::kNii: text(RecordText(f.extra.nii)); break;

    case Var::kClient:
        // The name is that of the record in the set, not a field of `tiers`.
        if (hasClient)
            RecordName(mGroup.GetTiersSet(), h.client, value);
        break;
    case Var::kCode:
    case Var::kConditions:
    case Var::kSiren:
    case Var::kSiret:
    case Var::kTel:
    case Var::kFax:
    case Var::kMail:
    case Var::kWeb:
    case Var::kBanque:
    case Var::kBic:
    case Var::kRib:
    case Var::kEtab:
    case Var::kGuic:
    case Var::kNoCompte:
    case Var::kCle:
    case Var::kIban:
        if (!hasClient)
            break;
        // The default branch is the IBAN, so a client variable added to the list above without a
        // case of its own here would print the IBAN.
        switch (found->var) {
        case Var::kCode: text(RecordText(tiers.code)); break;
        case Var::kConditions: text(RecordText(tiers.conditions)); break;
        case Var::kSiren: text(RecordText(tiers.siren)); break;
        case Var::kSiret: tiers.GetSiret(value); break;
        case Var::kTel: text(RecordText(tiers.telephone)); break;
        case Var::kFax: text(RecordText(tiers.fax)); break;
        case Var::kMail: text(RecordText(tiers.email)); break;
        case Var::kWeb: text(RecordText(tiers.web)); break;
        case Var::kBanque: text(RecordText(tiers.banqueName)); break;
        case Var::kBic: text(RecordText(tiers.banqueBIC)); break;
        case Var::kRib: tiers.GetRIB(value); break;
        case Var::kEtab: text(RecordText(tiers.banqueEtablissement)); break;
        case Var::kGuic: text(RecordText(tiers.banqueGuichet)); break;
        case Var::kNoCompte: text(RecordText(tiers.banqueNoCompte)); break;
        case Var::kCle: text(RecordText(tiers.banqueCleRIB)); break;
        default: tiers.GetIBAN(value); break;
        }
        break;

    case Var::kSSociete: text(RecordText(seller.company)); break;
    case Var::kSNomComplet: {
        CPPString full = RecordText(seller.firstName);
        if (full.Length() > 0)
            full.Append(CPPString::FromCString(" "));
        full.Append(RecordText(seller.lastName));
        text(full);
        break;
    }
    case Var::kSAdresse:
        // The address comes out on a single line, and an empty second address line leaves no gap
        // in it.
        text(Joined({RecordText(seller.address1), RecordText(seller.address2), RecordText(seller.cp),
                     RecordText(seller.town)}));
        break;
    case Var::kSTel: text(RecordText(seller.phone)); break;
    case Var::kSFax: text(RecordText(seller.fax)); break;
    case Var::kSMail: text(RecordText(seller.email)); break;
    case Var::kSSiren: text(RecordText(seller.siren)); break;
    case Var::kSEtab: text(RecordText(seller.etablissement)); break;
    case Var::kSSiret: text(Joined({RecordText(seller.siren), RecordText(seller.etablissement)})); break;
    case Var::kSApe: text(RecordText(seller.codeAPE)); break;

    case Var::kPB: amount(precompte.base); break;
    case Var::kPBS:
    case Var::kPBV:
    // These three bases are always the whole amount, so they print 100 whatever the body or the
    // document.
    case Var::kPBF: DoubleToPString(value, 0, false, 100.0); break;
    case Var::kPTS: bodyRate(rates.assuranceSociales); break;
    case Var::kPSoc: amount(precompte.assuranceSociales); break;
    case Var::kPTV: bodyRate(rates.assuranceVieillesse); break;
    case Var::kPAvp: amount(precompte.assuranceVieillesse); break;
    case Var::kPBC:
        // The reduced bases are shares of the amount in per cent, and like the rates they stay
        // empty without a known body.
        if (hasBody)
            share(rates.baseCSG);
        break;
    case Var::kPTC: bodyRate(rates.csg); break;
    case Var::kPCsg: amount(precompte.csg); break;
    case Var::kPBR:
        if (hasBody)
            share(rates.baseCRDS);
        break;
    case Var::kPTR: bodyRate(rates.crds); break;
    case Var::kPCrds: amount(precompte.crds); break;
    case Var::kPTF: bodyRate(rates.formationContinue); break;
    case Var::kPFor: amount(precompte.formationContinue); break;
    // Rounded to 2 decimals whatever number of decimals the group uses, as are the amounts below
    // it.
    case Var::kPTot: amount(R2(precompte.total)); break;
    // The factor is fixed here and not read from the scales: a base of 1000.00 gives 11.00, and
    // 1.00 for kPDiffp.
    case Var::kPDifc: amount(R2(precompte.base * 0.011)); break;
    case Var::kPDiffp: amount(R2(precompte.base * 0.001)); break;
    case Var::kPDift:
        // Adds the client's own two contributions to what it withholds. Their factors come from
        // the scales and multiply the base directly, so they are fractions and not per cent: with
        // 162.00 withheld, a base of 1000.00 and factors of 0.011 and 0.001, the sum is 162.00 +
        // 11.00 + 1.00 = 174.00.
        amount(R2(precompte.total) + R2(precompte.base * baremes.contribution_diffuseur) +
               R2(precompte.base * baremes.formation_pro_diffuseur));
        break;
    case Var::kAOrg:
        // A body other than 1 or 2 prints nothing. This case and kANo read `activite`, which is
        // why the range loaded above runs as far as kANo.
        if (activite.organisme == 1)
            text(CPPString::FromCString("URSSAF"));
        else if (activite.organisme == 2)
            text(CPPString::FromCString("La maison des artistes"));
        break;
    case Var::kANo: text(RecordText(activite.numero)); break;
    case Var::kATva:
    case Var::kATvar:
    case Var::kATvaf:
    case Var::kAHT:
    case Var::kATtc:
    case Var::kANet: {
        FactureTVARetenue tva;
        // This overload reads the scales itself, since `baremes` is not loaded for these
        // variables. The amounts stay 0 without withholding or outside regime 3.
        ComputeFactureTVATotals(f, mGroup, tva, decimales);
        switch (found->var) {
        case Var::kATva: amount(tva.first); break;
        // Printed with its sign reversed, as a deduction.
        case Var::kATvar: amount(-tva.withheld); break;
        case Var::kATvaf: amount(tva.kept); break;
        case Var::kAHT: amount(totals(0).ht); break;
        // Adds the kept VAT to the total before contributions, each rounded first; the default
        // branch, kANet, takes the contributions off as well. Under regime 3 with 1000.00
        // excluding VAT, 8.00 of kept VAT and 162.00 of contributions, kATtc is 1008.00 and kANet
        // 846.00.
        case Var::kATtc: amount(R2(totals(0).ht) + R2(tva.kept)); break;
        default: amount(totals(kFactureTotalsWithPrecompte).ttc); break;
        }
        break;
    }
    }
    // True says that the name is known, not that the text has anything in it.
    return true;
}
