// The yearly artist-author synthesis read from the group's professional accounts.

#include "app/business/artist/SyntheseData.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <cmath>
#include <unordered_map>

namespace {

// The group's module kind of the professional accounts.
constexpr std::int16_t kSyntheseProComptes = 12;
// Amounts smaller than this count as zero; the same margin keeps the minimum and four-ceiling
// comparisons from turning on floating-point residue.
constexpr double kSyntheseEpsilon = 0.0001;
constexpr std::uint32_t kSyntheseUrssaf = 1;
constexpr std::uint32_t kSyntheseMda = 2;

// Tests the absolute value, so a refund or a negative expense counts like a receipt. It filters
// the residue left when an operation is wholly split: 990 less splits of 990 must not be booked
// under the operation's own category.
bool Counts(double amount) {
    return std::fabs(amount) >= kSyntheseEpsilon;
}

// What a category's amounts go to.
enum class SyntheseClass { kNone, kDroits, kAutresRevenus, kCS, kCSG, kCRDS, kFormation, kVieillesse, kAutreDepense };

// What one category means to the synthesis. The default, kNone, makes Apply book nothing, which is
// how unknown ids and amounts of zero pass through without a special case.
struct Classified {
    SyntheseClass kind = SyntheseClass::kNone;
    // The activity of a royalty.
    std::size_t activity = 0;

    bool IsIncome() const { return kind == SyntheseClass::kDroits || kind == SyntheseClass::kAutresRevenus; }
    // Old-age insurance is left out on purpose of the test: Apply books it by the month paid for
    // whoever the third party is, while these four kinds depend on whether the third party is the
    // social body.
    bool IsWithholding() const {
        return kind == SyntheseClass::kCS || kind == SyntheseClass::kCSG || kind == SyntheseClass::kCRDS ||
               kind == SyntheseClass::kFormation;
    }
};

// Turns a category into its kind by asking its own tests in order; the first that answers yes
// wins, so moving a test changes the result for a category that satisfies two of them.
Classified Classify(const Categorie& categorie) {
    using Test = bool (Categorie::*)() const;
    // The position in this table becomes the index into SyntheseMois::droits, so the order has to
    // stay that of the array: writing, illustration, audiovisual, music, photography, graphic
    // arts.
    constexpr Test kDroitsTests[6] = {&Categorie::Is751ECR, &Categorie::Is751ILL, &Categorie::Is751AVI,
                                      &Categorie::Is751MUS, &Categorie::Is751PHO, &Categorie::Is751GRA};
    if (categorie.type == Categorie::kIncome) {
        for (std::size_t i = 0; i < 6; ++i) {
            // Taken out before the call: g++'s check of the index, on a call through the element
            // itself, reads an index it never set.
            const Test test = kDroitsTests[i];
            if ((categorie.*test)())
                return {SyntheseClass::kDroits, i};
        }
        // An income that matches none of the six fields is still income, but it is not a royalty
        // and does not make an operation an author's one.
        return {SyntheseClass::kAutresRevenus, 0};
    }
    // A category that is neither income nor expense gives kNone and stays out of all the figures.
    if (categorie.type != Categorie::kExpense)
        return {};
    if (categorie.Is619100())
        return {SyntheseClass::kCS, 0};
    if (categorie.Is629000Or108CSG())
        return {SyntheseClass::kCSG, 0};
    if (categorie.Is108CRD())
        return {SyntheseClass::kCRDS, 0};
    if (categorie.Is628200())
        return {SyntheseClass::kFormation, 0};
    if (categorie.Is619000())
        return {SyntheseClass::kVieillesse, 0};
    return {SyntheseClass::kAutreDepense, 0};
}

// The category of that id in the account's set, classified; none for 0 or an id it lacks.
Classified ClassifyId(CPResourceSet* categories, std::uint16_t id) {
    // Ids are unsigned in the operations but the sets are keyed by signed 16-bit values, hence the
    // conversion before the lookup.
    const auto key = static_cast<std::int16_t>(id);
    if (id == 0 || categories == nullptr || !categories->Exists(key))
        return {};
    Categorie categorie;
    categories->Get(key, &categorie, sizeof categorie);
    return Classify(categorie);
}

// Tells whether the third party is one of the two bodies contributions are paid to. An id of 0, or
// one the set lacks, is treated as an ordinary payer.
bool IsSocialBody(CPResourceSet* tiers, std::uint16_t id) {
    const auto key = static_cast<std::int16_t>(id);
    if (id == 0 || tiers == nullptr || !tiers->Exists(key))
        return false;
    UserTiers record;
    tiers->Get(key, &record, sizeof record);
    return record.IsAgessa() || record.IsMDA();
}

// Gives the field to change as a pointer to member, so that Apply needs one statement for the four
// kinds. Callers pass withholding kinds; the default branch therefore stands for kFormation.
double SyntheseMois::* ContributionOf(SyntheseClass kind) {
    switch (kind) {
    case SyntheseClass::kCS: return &SyntheseMois::cotisCS;
    case SyntheseClass::kCSG: return &SyntheseMois::cotisCSG;
    case SyntheseClass::kCRDS: return &SyntheseMois::cotisCRDS;
    default: return &SyntheseMois::cotisFormation;
    }
}

// The counterpart of ContributionOf for amounts kept back by a payer; both switches must follow
// IsWithholding if a kind is added there.
double SyntheseMois::* WithheldOf(SyntheseClass kind) {
    switch (kind) {
    case SyntheseClass::kCS: return &SyntheseMois::precompteCS;
    case SyntheseClass::kCSG: return &SyntheseMois::precompteCSG;
    case SyntheseClass::kCRDS: return &SyntheseMois::precompteCRDS;
    default: return &SyntheseMois::precompteFormation;
    }
}

// Spreads the operations of the accounts over the 24 months of `data`. It holds a reference, so
// the figures add up from one account to the next, while the two caches are valid for a single
// account.
struct SyntheseReader {
    SyntheseData& data;
    std::uint16_t year;
    // What the account's categories and third parties are, read once per account.
    std::unordered_map<std::uint16_t, Classified> categories{};
    std::unordered_map<std::uint16_t, bool> socialBodies{};

    // Must run before the first operation of an account: ids are looked up in the account's own
    // sets, and a cached answer from the previous account could describe another category or third
    // party.
    void StartCompte() {
        categories.clear();
        socialBodies.clear();
    }
    Classified CategoryOf(QLRCompte& compte, std::uint16_t id) {
        const auto found = categories.find(id);
        if (found != categories.end())
            return found->second;
        // A miss is stored too, as kNone, so an id the set lacks is looked up once per account.
        return categories[id] = ClassifyId(compte.GetCategoriesSet(), id);
    }
    bool IsSocial(QLRCompte& compte, std::uint16_t id) {
        const auto found = socialBodies.find(id);
        if (found != socialBodies.end())
            return found->second;
        return socialBodies[id] = IsSocialBody(compte.GetTiersSet(), id);
    }

    // The month of that year, N or N-1; none for another year or a month outside 1-12.
    SyntheseMois* Month(std::uint16_t month, std::uint16_t monthYear) {
        // With year 2024, March 2024 gives moisN[2], March 2023 gives moisN_1[2], and March 2022
        // gives null, which callers take as "do not book".
        if (month < 1 || month > 12)
            return nullptr;
        if (monthYear == year)
            return &data.moisN[month - 1];
        if (monthYear + 1 == year)
            return &data.moisN_1[month - 1];
        return nullptr;
    }
    SyntheseMois* Attribution(std::uint16_t mois, CPDate date) {
        // The month is checked first because the year is then worked out from it and the
        // operation's date; an operation without a month paid for has no attribution block.
        if (mois < 1 || mois > 12)
            return nullptr;
        return Month(mois, YearOfAttributionMonth(mois, date));
    }

    // An amount of a category: the payment block P by the money date, the attribution block A by
    // the month paid for. True for an income counted.
    static bool Apply(const Classified& c, double amount, bool social, SyntheseMois* P, SyntheseMois* A) {
        // Money paid out is negative in the accounts, so subtracting it makes the figures
        // positive: -120 adds 120, and a refund of 20 takes 20 off. The same withholding category
        // goes to the contributions when paid to the social body and to the amounts withheld when
        // it comes from another third party.
        if (c.IsWithholding()) {
            if (social && A != nullptr) {
                A->*ContributionOf(c.kind) -= amount;
                A->isPaye = 1;
            } else if (!social && P != nullptr) {
                P->*WithheldOf(c.kind) -= amount;
            }
        } else if (c.kind == SyntheseClass::kVieillesse) {
            if (A != nullptr) {
                A->cotisVieillesse -= amount;
                A->isPaye = 1;
            }
        } else if (c.kind == SyntheseClass::kAutreDepense) {
            if (P != nullptr)
                P->autresDepenses -= amount;
        } else if (c.IsIncome() && P != nullptr) {
            if (c.kind == SyntheseClass::kDroits)
                P->droits[c.activity] += amount;
            else
                P->autresRevenus += amount;
            P->hasRevenus = 1;
            return true;
        }
        return false;
    }

    // Books one operation in two passes over its splits, since whether its royalties are gross
    // with or without withholding depends on all of them. For example, 990 received without VAT,
    // split into a royalty of 1000 and a CS of -10 from a payer, leaves 0 for the operation's own
    // category, then adds 1000 to droits and brutAvecPrecompte and 10 to precompteCS.
    void Read(QLRCompte& compte, const Operation& op, bool& avecEngage) {
        if (op.status != 1 && op.status != 2)
            return;
        // The operation's own category gets what the splits leave, net of VAT: 120 with 20 of VAT,
        // of which 60 with 10 of VAT is split, leaves 120 - 20 - 50 = 50.
        const double s = op.sousOpsNbr > 0 ? op.montantSousOp - op.montantTvaSousOp : 0.0;
        const double a = op.montant - op.montantTva - s;
        const CPDate paid = op.GetPointageDate();
        SyntheseMois* P = Month(GetCPDateMonth(paid), GetCPDateYear(paid));
        SyntheseMois* A = Attribution(op.mois, op.date);
        const bool social = IsSocial(compte, op.tiers);
        if (op.status == 1)
            avecEngage = true;

        bool auteur = false;
        const Classified own = Counts(a) ? CategoryOf(compte, op.categorie) : Classified{};
        if (P != nullptr || A != nullptr) {
            // A payment to the social body marks its month even when the amount is wholly split or
            // its category is not a contribution.
            if (social && A != nullptr)
                A->isPaye = 1;
            if (Apply(own, a, social, P, A))
                auteur = own.kind == SyntheseClass::kDroits;
        }

        // First pass: nothing is booked, only the two facts that decide the kind of gross are
        // gathered. Booking here would put a royalty in the wrong column when the withholding
        // comes in a later split.
        SousOperation split;
        std::uint32_t at = 0;
        bool withheld = false;
        if (op.sousOpsNbr >= 1)
            for (bool more = compte.FirstSousOperation(op, split, at); more;
                 more = compte.NextSousOperation(op, split, at)) {
                const Classified c = CategoryOf(compte, split.categorie);
                if (c.IsWithholding() && !social)
                    withheld = true;
                if (c.kind == SyntheseClass::kDroits)
                    auteur = true;
            }

        // Both stay false for the social body and for operations without a royalty, and `brut`
        // then adds nothing.
        const bool avec = !social && auteur && withheld;
        const bool sans = !social && auteur && !withheld;
        const auto brut = [&](SyntheseMois& month, double amount) {
            if (avec)
                month.brutAvecPrecompte += amount;
            else if (sans)
                month.brutSansPrecompte += amount;
        };
        if (P != nullptr) {
            if (avec)
                P->hasAvecPrecompte = 1;
            if (sans)
                P->hasSansPrecompte = 1;
            // The own royalty was added to droits above, but its gross had to wait until the
            // splits had shown whether something was withheld.
            if (own.kind == SyntheseClass::kDroits)
                brut(*P, a);
        }

        if (op.sousOpsNbr >= 1)
            for (bool more = compte.FirstSousOperation(op, split, at); more;
                 more = compte.NextSousOperation(op, split, at)) {
                const double b = split.montant - split.montantTva;
                // A split has its own month paid for, so one payment to the social body can settle
                // several months; the money date is shared with the whole operation.
                SyntheseMois* splitA = Attribution(split.mois, op.date);
                if ((splitA == nullptr && P == nullptr) || !Counts(b))
                    continue;
                const Classified c = CategoryOf(compte, split.categorie);
                // Apply returns true only for an income booked in P, so P is not null when its
                // gross is added.
                if (Apply(c, b, social, P, splitA) && c.kind == SyntheseClass::kDroits)
                    brut(*P, b);
            }
    }
};

// A month's estimate written over its five contribution figures.
void WriteEstimate(SyntheseMois& month, const std::array<double, 5>& estimate, bool withholding) {
    // Replaces what was read from the accounts instead of adding to it. Without `withholding` the
    // first four figures become 0, but old-age insurance is written in both cases.
    month.cotisCS = withholding ? estimate[0] : 0.0;
    month.cotisCSG = withholding ? estimate[1] : 0.0;
    month.cotisCRDS = withholding ? estimate[2] : 0.0;
    month.cotisFormation = withholding ? estimate[3] : 0.0;
    month.cotisVieillesse = estimate[4];
}

// The old-age base of a year: the income raised to the minimum (unless a pension is received),
// then held to the ceiling.
double BaseVieillesse(double income, bool pension, double minimum, double plafond) {
    // With a minimum of 8000 and a ceiling of 40000, an income of 3000 gives 8000, or 3000 with a
    // pension, and 50000 gives 40000. The ceiling comes last, so it wins over the minimum.
    double base = income;
    if (!pension && base < minimum - kSyntheseEpsilon)
        base = minimum;
    if (base >= plafond)
        base = plafond;
    return base;
}

// Expects 1 to 12: May gives ((5 - 1) / 3 + 1) * 3 = 6, integer division doing the grouping.
std::uint16_t QuarterEnd(std::uint16_t month) {
    return static_cast<std::uint16_t>(((month - 1) / 3 + 1) * 3);
}

// Looks at the quarter ending with `last`, which must be 3, 6, 9 or 12 for the indexes to hold.
// Other income counts as well as royalties.
bool AnyRevenus(const std::array<SyntheseMois, 12>& months, std::uint16_t last) {
    for (std::uint16_t m = last - 2; m <= last; ++m)
        if (months[m - 1].hasRevenus != 0)
            return true;
    return false;
}

// Picks the quarter to pay from the final isPaye marks, so it must run after coverage is worked
// out. In May, the first quarter is due on 15 April if it is uncovered and had income; otherwise
// the second is due on 15 July, or the third on 15 October when June is already covered.
void FindQuarterDue(SyntheseData& data, std::uint16_t year, std::uint16_t month) {
    const std::uint16_t q = QuarterEnd(month);
    data.moisEcheance = q;
    data.anneeEcheance = year;
    if (month <= 3) {
        // From January to March the quarter before lies in the previous year, and its due date, 15
        // January, in this one.
        if (data.moisN_1[11].isPaye == 0 && AnyRevenus(data.moisN_1, 12)) {
            data.moisEcheance = 12;
            data.anneeEcheance = static_cast<std::uint16_t>(year - 1);
            data.dateEcheance = MakeCPDate(15, 1, year);
            return;
        }
    } else {
        const auto r = static_cast<std::uint16_t>(q - 3);
        if (data.moisN[r - 1].isPaye == 0 && AnyRevenus(data.moisN, r))
            data.moisEcheance = r;
    }
    // Applies to the current quarter; a previous quarter chosen above is uncovered and passes
    // through unchanged.
    if (data.moisN[data.moisEcheance - 1].isPaye != 0) {
        data.moisEcheance = q == 12 ? 1 : static_cast<std::uint16_t>(q + 3);
        data.anneeEcheance = q == 12 ? static_cast<std::uint16_t>(year + 1) : year;
    }
    data.dateEcheance = data.moisEcheance == 12 ? MakeCPDate(15, 1, data.anneeEcheance + 1u)
                                                : MakeCPDate(15, data.moisEcheance + 1u, data.anneeEcheance);
}

// `quarter` must be the year that holds the quarter due. The sums are added to figures
// InitSyntheseData cleared, so a second call would count the quarter twice.
void SumQuarterDue(SyntheseData& data, std::array<SyntheseMois, 12>& quarter) {
    for (std::uint16_t m = data.moisEcheance - 2; m <= data.moisEcheance; ++m) {
        SyntheseMois& month = quarter[m - 1];
        for (std::size_t i = 0; i < 6; ++i)
            data.droitsEcheance[i] += month.droits[i];
        data.cotisEcheance[0] += month.cotisCS;
        data.cotisEcheance[1] += month.cotisCSG;
        data.cotisEcheance[2] += month.cotisCRDS;
        data.cotisEcheance[3] += month.cotisFormation;
        data.cotisEcheance[4] += month.cotisVieillesse;
        month.isEcheance = 1;
    }
}

}  // namespace

double SyntheseMois::GetDroits() const {
    double sum = 0;
    for (double d : droits)
        sum += d;
    return sum;
}

// A new amount field has to be added here too, or the yearly totals will miss it.
void SyntheseMois::Add(const SyntheseMois& o) {
    for (std::size_t i = 0; i < droits.size(); ++i)
        droits[i] += o.droits[i];
    autresRevenus += o.autresRevenus;
    brutAvecPrecompte += o.brutAvecPrecompte;
    brutSansPrecompte += o.brutSansPrecompte;
    precompteCS += o.precompteCS;
    precompteCSG += o.precompteCSG;
    precompteCRDS += o.precompteCRDS;
    precompteFormation += o.precompteFormation;
    cotisCS += o.cotisCS;
    cotisCSG += o.cotisCSG;
    cotisCRDS += o.cotisCRDS;
    cotisFormation += o.cotisFormation;
    cotisVieillesse += o.cotisVieillesse;
    autresDepenses += o.autresDepenses;
}

namespace {
const std::array<SyntheseMois, 12>& MonthsOf(const SyntheseData& data, bool anneeN) {
    return anneeN ? data.moisN : data.moisN_1;
}
// Stops at December for a larger n; 0 or a negative n gives 0.
double SumDroits(const std::array<SyntheseMois, 12>& months, int n) {
    double sum = 0;
    for (int m = 0; m < n && m < 12; ++m)
        sum += months[static_cast<std::size_t>(m)].GetDroits();
    return sum;
}
}  // namespace

// Tests month by month, so 100 in one month and -100 in another still show that there was other
// income, where the total would hide it.
bool SyntheseData::HasAutresRevenus(bool anneeN) const {
    for (const SyntheseMois& month : MonthsOf(*this, anneeN))
        if (Counts(month.autresRevenus))
            return true;
    return false;
}

// Scans the months because Add leaves the flags out of the yearly totals.
bool SyntheseData::HasAvecPrecompte(bool anneeN) const {
    for (const SyntheseMois& month : MonthsOf(*this, anneeN))
        if (month.hasAvecPrecompte != 0)
            return true;
    return false;
}

bool SyntheseData::HasSansPrecompte(bool anneeN) const {
    for (const SyntheseMois& month : MonthsOf(*this, anneeN))
        if (month.hasSansPrecompte != 0)
            return true;
    return false;
}

double SyntheseData::SumDroitsN(int n) const {
    return SumDroits(moisN, n);
}

double SyntheseData::SumDroitsN_1(int n) const {
    return SumDroits(moisN_1, n);
}

// Assigning a fresh object clears flags and sums alike, which the accumulation in the reader
// relies on. ComputeSynthese then sets `annee` to the reference year.
SyntheseData& InitSyntheseData(SyntheseData& data) {
    data = SyntheseData();
    data.annee = GetCurrentYear();
    return data;
}

// Takes a yearly income and goes down to a half-year, a quarter, then a month. At a rate of 1, a
// base of 20000 gives 10000, then 100, then 50 for the quarter and 50 / 3 a month. Dividing after
// the last rounding makes three months add up to the rounded quarter.
std::array<double, 5> EstimateSyntheseMonth(double base, double baseVieillesse, double plafond,
                                            const QLRUserAuteurBaremePrefs& b, std::uint32_t organisme) {
    if (organisme != kSyntheseUrssaf && organisme != kSyntheseMda)
        return {};
    const bool urssaf = organisme == kSyntheseUrssaf;
    const double sociales = urssaf ? b.agessaAssuranceSociales : b.mdaAssuranceSociales;
    const double baseCSG = urssaf ? b.agessaBaseCSG : b.mdaBaseCSG;
    const double csg = urssaf ? b.agessaCSG : b.mdaCSG;
    const double baseCRDS = urssaf ? b.agessaBaseCRDS : b.mdaBaseCRDS;
    const double crds = urssaf ? b.agessaCRDS : b.mdaCRDS;
    const double formation = urssaf ? b.agessaFormationContinue : b.mdaFormationContinue;
    const double vieillesse = urssaf ? b.agessaAssuranceVieillesse : b.mdaAssuranceVieillesse;
    const auto R0 = [](double v) { return RoundDouble(0, v); };
    const auto R2 = [](double v) { return RoundDouble(2, v); };
    const double h = base * 0.5;
    // Above four ceilings the base part of the CSG and CRDS stops at four ceilings.
    const bool beyond = urssaf && base > 4 * plafond + kSyntheseEpsilon;
    // At a base share of 95 and a rate of 10, an income of 20000 gives 9500, 950, 475, then 475 /
    // 3. With a ceiling of 40000, an income of 200000 gives 3800 a quarter on the first 160000 and
    // 1000 on the other 40000, taken whole: 4800 / 3 = 1600 a month.
    const auto generalised = [&](double assiette, double rate) {
        if (beyond)
            return R0(R0(R2(4 * plafond * assiette / 100) * rate / 100) * 0.25) / 3 +
                   R0(R2((base - 4 * plafond) * rate / 100) * 0.25) / 3;
        return R0(R0(R2(h * assiette / 100) * rate / 100) * 0.5) / 3;
    };
    // The order is the one WriteEstimate and cotisEcheance use.
    return {R0(R0(h * sociales / 100) * 0.5) / 3, generalised(baseCSG, csg), generalised(baseCRDS, crds),
            R0(R0(h * formation / 100) * 0.5) / 3, R0(baseVieillesse * 0.5 * vieillesse / 100 * 0.5) / 3};
}

// The stages depend on one another: reading marks the months paid for, coverage is spread from
// those marks, the quarter due is chosen from the coverage, estimates fill the months, and the
// totals and the quarter's figures are summed last so that they include the estimates.
void ComputeSynthese(QLRUserPreferences& group, CPListener* listener, CPDate reference, bool estimateEveryMonth,
                     SyntheseData& data, bool& avecEngage) {
    const std::uint16_t year = GetCPDateYear(reference);
    const std::uint16_t month = GetCPDateMonth(reference);
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    QLRUserAuteurBaremePrefs baremes;
    group.GetAuteurBaremePrefs(baremes);
    InitSyntheseData(data);
    avecEngage = false;
    data.annee = year;

    group.OpenModuleComptes(kSyntheseProComptes, false);
    SyntheseReader reader{data, year};
    for (std::int32_t i = 1; i <= group.CountModuleComptes(kSyntheseProComptes); ++i) {
        std::int32_t position = 0;
        QLRCompte* compte = nullptr;
        // An account that cannot be obtained is passed over, and the synthesis is made from the
        // others.
        if (!group.GetModuleCompteIndex(i, kSyntheseProComptes, position) ||
            !group.FindOpenCompte(position, compte, false) || compte == nullptr)
            continue;
        if (listener != nullptr) {
            compte->AddListener(listener, true);
            if (CPResourceSet* categories = compte->GetCategoriesSet())
                categories->AddListener(listener, true);
        }
        reader.StartCompte();
        Operation op;
        std::uint32_t at = 0;
        for (bool more = compte->FirstOperation(op, at); more; more = compte->NextOperation(op, at))
            reader.Read(*compte, op, avecEngage);
    }

    // The last quarter paid, then which months it covers.
    for (int y = 0; y < 2 && data.moisPaye == 0; ++y) {
        const auto& months = y == 0 ? data.moisN : data.moisN_1;
        for (int m = 12; m >= 1; --m)
            if (months[static_cast<std::size_t>(m - 1)].isPaye != 0) {
                data.moisPaye = QuarterEnd(static_cast<std::uint16_t>(m));
                data.anneePaye = static_cast<std::uint16_t>(year - y);
                break;
            }
    }
    for (int y = 0; y < 2; ++y) {
        auto& months = y == 0 ? data.moisN : data.moisN_1;
        const auto monthsYear = static_cast<std::uint16_t>(year - y);
        // Coverage replaces the marks and has no gaps. A latest payment for May 2024 gives June
        // 2024: January to June and all of 2023 become covered, July to December do not. Without a
        // payment, year 0 leaves all 24 months uncovered.
        for (std::uint16_t m = 1; m <= 12; ++m)
            months[m - 1u].isPaye = data.anneePaye > monthsYear || (data.anneePaye == monthsYear && m <= data.moisPaye);
    }

    FindQuarterDue(data, year, month);

    double salairesN1 = 0, salairesN2 = 0, bncN1 = 0, bncN2 = 0;
    activite.SplitByRegime(salairesN1, salairesN2, bncN1, bncN2);
    // The bncN1 and bncN2 amounts are raised by 15 percent, 20000 becoming 23000. Salaries join
    // them for the old-age base but not for the other contributions.
    const double b1 = bncN1 * 1.15;
    const double b2 = bncN2 * 1.15;
    const double v1 = BaseVieillesse(b1 + salairesN1, activite.pensionRetraite_N_1 != 0,
                                     baremes.minimumForfaitaire_N_1, baremes.plafondSecu_N_1);
    const double v2 = BaseVieillesse(b2 + salairesN2, activite.pensionRetraite_N_2 != 0,
                                     baremes.minimumForfaitaire_N_2, baremes.plafondSecu_N_2);
    const std::array<double, 5> older = EstimateSyntheseMonth(b2, v2, baremes.plafondSecu_N_2, baremes,
                                                              activite.organisme);
    const std::array<double, 5> newer = EstimateSyntheseMonth(b1, v1, baremes.plafondSecu_N_1, baremes,
                                                              activite.organisme);
    const std::uint16_t debut = GetCPDateYear(activite.debutActivite);
    const struct {
        std::array<SyntheseMois, 12>& months;
        SyntheseMois& total;
        std::uint16_t year;
        bool withholding;
        bool secondHalfNewer;
    } years[] = {{data.moisN_1, data.totalN_1, static_cast<std::uint16_t>(year - 1),
                  activite.dispensePrecompte_N_2 != 0, false},
                 {data.moisN, data.totalN, year, activite.dispensePrecompte_N != 0, true}};
    for (const auto& y : years) {
        for (std::size_t m = 0; m < 12; ++m) {
            SyntheseMois& month = y.months[m];
            // A year is estimated if the activity started before it: a start in 2023 leaves 2023
            // as read and lets 2024 be estimated. In the current year, January to June rest on the
            // income of two years before and July to December on that of the year before.
            if (debut < y.year && (estimateEveryMonth || month.isPaye == 0))
                WriteEstimate(month, y.secondHalfNewer && m >= 6 ? newer : older, y.withholding);
            y.total.Add(month);
        }
    }

    // A quarter due in the following year matches neither case, so its figures stay 0 and no month
    // is flagged.
    if (data.anneeEcheance + 1 == year && data.moisEcheance == 12)
        SumQuarterDue(data, data.moisN_1);
    else if (data.anneeEcheance == year)
        SumQuarterDue(data, data.moisN);
}
