/*
 * Sums a document's lines by VAT rate and works out the contributions and VAT withheld on royalty
 * lines. ComputeFactureTotals ties the parts together: it groups the lines, takes the
 * contributions from ComputeInvoiceTotals off when asked, and under VAT regime 3 replaces the VAT
 * with the part ComputeFactureTVATotals says is kept. The overloads without settings read them
 * from the group and forward to the others. Purchase prices and rates in the main total come from
 * a memo held by each thread, which empties itself when the record sets change.
 */
#include "app/business/invoices/FactureTotals.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Id 0 stands for no article. On false `article` is left as the caller built it.
bool ReadArticle(CPResourceSet* articles, std::uint16_t id, Article& article) {
    const auto key = static_cast<std::int16_t>(id);
    if (articles == nullptr || id == 0 || !articles->Exists(key))
        return false;
    articles->Get(key, &article, sizeof article);
    return true;
}

// A missing set or record yields 0, so the line's amount still counts, in the entry of rate 0.
double ApplicableTaux(CPResourceSet* tauxTVA, std::uint16_t id) {
    const auto key = static_cast<std::int16_t>(id);
    if (tauxTVA == nullptr || !tauxTVA->Exists(key))
        return 0.0;
    TauxTVA taux;
    tauxTVA->Get(key, &taux, sizeof taux);
    return taux.GetApplicableTaux();
}

// The purchase price of each line's article and its rate, each record read once and kept from one
// document to the next while no record set changes: a list of documents names the same few over
// and over. One memo a thread, for one pair of sets at a time.
class LineRecordsMemo {
public:
    static LineRecordsMemo& For(CPResourceSet* articles, CPResourceSet* tauxTVA) {
        thread_local LineRecordsMemo memo;
        const std::uint64_t changes = CPResourceSet::CountOfChanges();
        // Whatever is remembered holds for one pair of sets in one state, so a change in either
        // drops it all. The size is tested only here: a long document may take the memo past kMost
        // while it is summed, and the next call then empties it.
        if (memo.mArticles != articles || memo.mTauxTVA != tauxTVA || memo.mChanges != changes ||
            memo.mPrices.size() + memo.mTaux.size() > kMost) {
            memo.mArticles = articles;
            memo.mTauxTVA = tauxTVA;
            memo.mChanges = changes;
            memo.mPrices.clear();
            memo.mTaux.clear();
        }
        return memo;
    }

    // False for a missing article.
    bool PrixAchatOf(std::uint16_t id, double& prixAchat) {
        // A missing article is remembered too, with `found` false, so that it is not looked up
        // again for each line naming it. Callers must go by the result, not by the price.
        for (const auto& [known, found, prix] : mPrices)
            if (known == id) {
                prixAchat = prix;
                return found;
            }
        Article article;
        const bool found = ReadArticle(mArticles, id, article);
        mPrices.emplace_back(id, found, article.prixAchat);
        prixAchat = article.prixAchat;
        return found;
    }
    double ApplicableTauxOf(std::uint16_t id) {
        for (const auto& [known, taux] : mTaux)
            if (known == id)
                return taux;
        return mTaux.emplace_back(id, ApplicableTaux(mTauxTVA, id)).second;
    }

private:
    // Looked for one by one: past this many, the memo starts again.
    static constexpr std::size_t kMost = 64;

    CPResourceSet* mArticles = nullptr;
    CPResourceSet* mTauxTVA = nullptr;
    std::uint64_t mChanges = 0;
    std::vector<std::tuple<std::uint16_t, bool, double>> mPrices;
    std::vector<std::pair<std::uint16_t, double>> mTaux;
};

// The document's lines in place, without a copy of each.
template <typename Work>
void ForEachLigne(const Facture& facture, Work work) {
    const std::uint32_t count = facture.lignes.GetCount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        // The buffer is aligned for the record and lives for one turn of the loop, so `work` must
        // not keep the reference it is given.
        alignas(LigneFacture) unsigned char bytes[sizeof(LigneFacture)];
        facture.lignes.GetItem(n, static_cast<void*>(bytes));
        work(*std::launder(reinterpret_cast<const LigneFacture*>(bytes)));
    }
}

// Adds the amount to the entry of exactly that rate, or appends one: entries keep the order in
// which their rates first occur.
void AddToTaux(CPArray_T<FactureTVATotal>& totaux, double taux, double amount) {
    for (std::uint32_t n = 1; n <= totaux.GetCount(); ++n) {
        FactureTVATotal entry;
        totaux.GetItem(n, entry);
        // Exact equality is enough, since equal rates read from records are the same double. The
        // entry is a copy and must be written back with SetItem: 100 then 50 at rate 20 leave one
        // entry of 150.
        if (entry.taux == taux) {
            entry.totalHT += amount;
            totaux.SetItem(n, entry);
            return;
        }
    }
    FactureTVATotal entry;
    entry.taux = taux;
    entry.totalHT = amount;
    totaux.AddItem(entry);
}

// A priced line whose article files its sale under one of the author's royalty categories.
bool IsRoyaltyLine(const LigneFacture& ligne, CPResourceSet* articles, CPResourceSet* categories) {
    Article article;
    if (!ReadArticle(articles, ligne.article, article) || article.categorie == 0 || categories == nullptr)
        return false;
    const auto key = static_cast<std::int16_t>(article.categorie);
    if (!categories->Exists(key))
        return false;
    Categorie categorie;
    categories->Get(key, &categorie, sizeof categorie);
    return categorie.IsArtistIncome();
}

bool OnOrAfter(CPDate date, std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    return CompareCPDates(date, MakeCPDate(day, month, year), false) >= 0;
}

}  // namespace

bool GetPrecompteRates(std::uint32_t organisme, const QLRUserAuteurBaremePrefs& b, FacturePrecompteRates& rates) {
    if (organisme == 1) {
        // The values are matched to the fields of FacturePrecompteRates by position alone, so a
        // change of order there must be made in both lists here. For another body `rates` is not
        // written, which is why callers start it at zero.
        rates = {b.agessaAssuranceSociales, b.agessaBaseCSG, b.agessaCSG,          b.agessaCSGDeductible,
                 b.agessaBaseCRDS,          b.agessaCRDS,    b.agessaFormationContinue, b.agessaAssuranceVieillesse};
        return true;
    }
    if (organisme == 2) {
        rates = {b.mdaAssuranceSociales, b.mdaBaseCSG, b.mdaCSG,          b.mdaCSGDeductible,
                 b.mdaBaseCRDS,          b.mdaCRDS,    b.mdaFormationContinue, b.mdaAssuranceVieillesse};
        return true;
    }
    return false;
}

void ComputeFactureTotals(const Facture& facture, QLRUserPreferences& group, CPResourceSet* articles,
                          CPResourceSet* tauxTVA, CPArray_T<FactureTVATotal>& totaux, std::uint16_t flags,
                          double& totalHT, double& totalTVA, double& totalTTC, double& totalEP, double& totalPA,
                          std::int16_t decimales) {
    totaux.RemoveAll();
    totalHT = totalTVA = totalTTC = totalEP = totalPA = 0.0;
    LineRecordsMemo& records = LineRecordsMemo::For(articles, tauxTVA);
    // By rate in the order the rates first occur, handed to `totaux` once summed.
    std::vector<FactureTVATotal> byRate;
    // A document names a few rates: room for them at once, not grown one by one.
    byRate.reserve(4);
    ForEachLigne(facture, [&](const LigneFacture& ligne) {
        if (ligne.article == 0)
            return;
        if (double prixAchat = 0.0; records.PrixAchatOf(ligne.article, prixAchat)) {
            // Each line is rounded before it is added. With 2 decimals, three lines of 3 x 1.114
            // add 3.34 each and give 10.02, where rounding their sum, 10.026, would give 10.03.
            totalPA += RoundDouble(decimales, ligne.quantity * prixAchat);
            // Most lines carry no eco-contribution: a zero rounds to zero and adds nothing.
            if (const double ep = ligne.quantity * ligne.ecoParticipation; ep != 0.0)
                totalEP += RoundDouble(decimales, ep);
        }
        const double taux = records.ApplicableTauxOf(ligne.tauxTVA);
        const double amount = ligne.GetTotalHT(decimales);
        // Lines are grouped by the applicable rate, not by the rate record's id, so two records
        // with the same rate share one entry.
        const auto entry = std::find_if(byRate.begin(), byRate.end(),
                                        [taux](const FactureTVATotal& known) { return known.taux == taux; });
        if (entry != byRate.end()) {
            entry->totalHT += amount;
        } else {
            FactureTVATotal added;
            added.taux = taux;
            added.totalHT = amount;
            byRate.push_back(added);
        }
    });
    for (FactureTVATotal& entry : byRate) {
        // VAT is taken on the sum of the rate, not line by line. Three lines of 3.34 at 20 % give
        // 10.02 x 20 / 100 = 2.004, so 2.00; rounding each line's 0.668 first would give 2.01.
        entry.totalTVA = RoundDouble(decimales, entry.totalHT * entry.taux / 100.0);
        totaux.AddItem(entry);
        totalHT += entry.totalHT;
        totalTVA += entry.totalTVA;
    }
    // Only the total excluding VAT goes down; the entries and the VAT keep the full amounts. With
    // 1000.00 excluding VAT, 200.00 of VAT and 162.00 of contributions, the totals become 838.00
    // and 1038.00.
    if ((flags & kFactureTotalsWithPrecompte) != 0 && facture.header.precompte != 0) {
        FacturePrecompte precompte;
        ComputeInvoiceTotals(facture, group, precompte, decimales);
        totalHT -= precompte.total;
    }
    // Under withholding at source the author keeps only part of the VAT; the entries still show
    // the VAT at the full rates.
    if (facture.header.regimeTva == 3) {
        FactureTVARetenue tva;
        // False means that the document has no withholding; the full VAT then stays, even under
        // regime 3.
        if (ComputeFactureTVATotals(facture, group, tva, decimales))
            totalTVA = tva.kept;
    }
    // Comes last, so that it takes in both corrections above.
    totalTTC = totalHT + totalTVA;
}

bool ComputeInvoiceTotals(const Facture& facture, QLRUserPreferences& group, FacturePrecompte& precompte,
                          std::int16_t decimales) {
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    QLRUserAuteurBaremePrefs baremes;
    group.GetAuteurBaremePrefs(baremes);
    return ComputeInvoiceTotals(facture, group, activite, baremes, precompte, decimales);
}

bool ComputeInvoiceTotals(const Facture& facture, QLRUserPreferences& group, const QLRUserAuteurActivitePrefs& activite,
                          const QLRUserAuteurBaremePrefs& baremes, FacturePrecompte& precompte, std::int16_t decimales) {
    precompte = FacturePrecompte();
    if (facture.header.precompte == 0)
        return false;
    const auto R = [decimales](double value) { return RoundDouble(decimales, value); };
    CPResourceSet* articles = group.GetArticlesSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    double sum = 0.0;
    for (std::uint32_t n = 1; n <= facture.lignes.GetCount(); ++n) {
        LigneFacture ligne;
        facture.lignes.GetItem(n, ligne);
        if (ligne.article != 0 && IsRoyaltyLine(ligne, articles, categories))
            sum += ligne.GetTotalHT(decimales);
    }
    // The contributions below all start from this rounded base, so they can be recomputed from the
    // printed amount.
    precompte.base = R(sum);
    const double base = precompte.base;
    FacturePrecompteRates rates{};
    // For a body other than 1 or 2 the base is kept, the contributions stay 0 and the result is
    // still true.
    if (GetPrecompteRates(activite.organisme, baremes, rates)) {
        precompte.assuranceSociales = R(base * rates.assuranceSociales / 100.0);
        // CSG is taken on a reduced base that is rounded first. With example rates of 98.25, 9.2
        // and 6.8 %, a base of 1000.00 gives 982.50, then 90.39 of CSG, of which 66.81 is
        // deductible.
        const double baseCSG = R(base * rates.baseCSG / 100.0);
        precompte.csg = R(baseCSG * rates.csg / 100.0);
        precompte.csgDeductible = R(baseCSG * rates.csgDeductible / 100.0);
        precompte.crds = R(R(base * rates.baseCRDS / 100.0) * rates.crds / 100.0);
        // The limit itself is included: a document dated 1 July 2012 has this contribution, one
        // dated 30 June 2012 does not.
        if (OnOrAfter(facture.header.date, 1, 7, 2012))
            precompte.formationContinue = R(base * rates.formationContinue / 100.0);
        if (OnOrAfter(facture.header.date, 1, 1, 2019))
            precompte.assuranceVieillesse = R(base * rates.assuranceVieillesse / 100.0);
    }
    // Taken as a difference so that both parts add up to the CSG: 90.39 - 66.81 = 23.58. The total
    // below counts the whole CSG only, since adding its parts would count it twice.
    precompte.csgNonDeductible = precompte.csg - precompte.csgDeductible;
    precompte.total = R(precompte.assuranceSociales + precompte.formationContinue + precompte.assuranceVieillesse +
                        precompte.csg + precompte.crds);
    return true;
}

bool ComputeFactureTVATotals(const Facture& facture, QLRUserPreferences& group, FactureTVARetenue& tva,
                             std::int16_t decimales) {
    QLRUserAuteurBaremePrefs baremes;
    group.GetAuteurBaremePrefs(baremes);
    return ComputeFactureTVATotals(facture, group, baremes, tva, decimales);
}

bool ComputeFactureTVATotals(const Facture& facture, QLRUserPreferences& group, const QLRUserAuteurBaremePrefs& baremes,
                             FactureTVARetenue& tva, std::int16_t decimales) {
    tva = FactureTVARetenue();
    if (facture.header.precompte == 0)
        return false;
    if (facture.header.regimeTva != 3)
        return true;
    CPResourceSet* articles = group.GetArticlesSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    CPResourceSet* tauxTVA = group.GetTauxTVASet();
    CPArray_T<FactureTVATotal> royalties;
    for (std::uint32_t n = 1; n <= facture.lignes.GetCount(); ++n) {
        LigneFacture ligne;
        facture.lignes.GetItem(n, ligne);
        // Amounts are grouped by rate before any VAT is rounded, as in ComputeFactureTotals, so
        // that both compute the VAT of a rate from the same kind of sum.
        if (ligne.article != 0 && IsRoyaltyLine(ligne, articles, categories))
            AddToTaux(royalties, ApplicableTaux(tauxTVA, ligne.tauxTVA), ligne.GetTotalHT(decimales));
    }
    double full = 0.0;
    double withheld = 0.0;
    for (std::uint32_t n = 1; n <= royalties.GetCount(); ++n) {
        FactureTVATotal entry;
        royalties.GetItem(n, entry);
        full += RoundDouble(decimales, entry.totalHT * entry.taux / 100.0);
        // The client withholds the VAT above tauxTVA_Frais. With 1000.00 at 10 % and a
        // tauxTVA_Frais of 0.8, the full VAT is 100.00, the withheld part 1000 x 9.2 / 100 = 92.00
        // and the kept part 8.00.
        withheld += RoundDouble(decimales, entry.totalHT * (entry.taux - baremes.tauxTVA_Frais) / 100.0);
    }
    tva.full = RoundDouble(decimales, full);
    tva.withheld = RoundDouble(decimales, withheld);
    tva.kept = tva.full - tva.withheld;
    return true;
}

CPDate GetFactureDate(const Facture& facture) {
    return facture.header.GetDocumentDate();
}

void GetFactureNumber(const Facture& facture, StringPtr number) {
    facture.header.GetDocumentNumber(number);
}
