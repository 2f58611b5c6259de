// The payment of a quote, delivery note or invoice recorded as an operation of an account: one
// amount per category and VAT rate of the document's lines, what was paid before taken off, and
// the contributions withheld from an artist-author's income as split lines of their own.

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInvoicingServices.h"
#include "model/records/PreferenceRecordSupport.h"
#include "model/records/RecordText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The first list gives the endings of the operation's label; entries 29 and 30 belong to it, while
// kFactureTvaSurFrais is an entry of list 665.
constexpr std::int16_t kOperationInvoiceTexts = 606;
constexpr std::int16_t kAcompte = 29;
constexpr std::int16_t kSolde = 30;
constexpr std::int16_t kArtistTexts = 665;
constexpr std::int16_t kFactureTvaSurFrais = 7;
// Slack for comparing sums of doubles: a total must be below -0.0001 to count as a credit, and a
// group with no more than this left unpaid counts as covered.
constexpr double kLimit = 0.0001;

// The categories the payment needs, by their account numbers: the last of each in set order.
struct SpecialCategories {
    // A field stays 0 when no category matches, and that 0 is then passed on as the split's
    // category.
    std::int16_t frais = 0;         // 4367FR
    std::int16_t cotisations = 0;   // 619100
    std::int16_t csgDeductible = 0; // 629000
    std::int16_t csg = 0;           // 108CSG
    std::int16_t crds = 0;          // 108CRD
    std::int16_t formation = 0;     // 628200
    std::int16_t vieillesse = 0;    // 619000
};

// Reads the whole set once, testing each category against all seven kinds, so one category can
// fill several fields. A null set gives seven zeros, and a record that cannot be read is passed
// over.
SpecialCategories FindSpecialCategories(CPResourceSet* categories) {
    SpecialCategories found;
    if (categories == nullptr)
        return found;
    for (std::int32_t position = 1; position <= categories->CountResources(); ++position) {
        const std::int16_t id = categories->GetIDAt(position, true);
        Categorie categorie;
        if (!categories->SafeGet(id, &categorie, sizeof categorie))
            continue;
        if (categorie.Is4367FR())
            found.frais = id;
        if (categorie.Is619100())
            found.cotisations = id;
        if (categorie.Is629000())
            found.csgDeductible = id;
        if (categorie.Is108CSG())
            found.csg = id;
        if (categorie.Is108CRD())
            found.crds = id;
        if (categorie.Is628200())
            found.formation = id;
        if (categorie.Is619000())
            found.vieillesse = id;
    }
    return found;
}

// The lines of one category and VAT rate (the group's ids; 0 none).
struct PaymentGroup {
    // The category and the rate together are the key: two lines share a group only when both
    // match.
    std::int16_t categorie = 0;
    std::int16_t taux = 0;
    // The rate's applicable percentage.
    double percent = 0.0;
    // Amount without VAT, the one value the cutting steps change; tva is derived from it and is
    // out of date until ComputeTva runs again.
    double net = 0.0;
    double tva = 0.0;
    // Marks the VAT on fees, which is kept apart from the article lines and recorded without VAT
    // under its own text.
    bool fees = false;

    double Total() const { return net + tva; }
    // The net part of an amount that includes this group's VAT, rounded.
    double NetOf(double amount, std::int16_t decimales) const {
        // At 20 %, 120 gives 120 * 100 / 120 = 100. Without a rate the amount comes back as it is,
        // not even rounded.
        return taux != 0 ? RoundDouble(decimales, amount * 100.0 / (100.0 + percent)) : amount;
    }
};

// Amounts compared in the document's direction: a credit runs the other way.
class Direction {
public:
    explicit Direction(bool credit) : mSign(credit ? -1.0 : 1.0) {}
    // For a credit, -300 and -100 become 300 and 100, so the larger credit ranks first and the
    // same comparisons serve both directions.
    double operator()(double amount) const { return mSign * amount; }

private:
    double mSign;
};

// Splits the document into amounts per category and rate, then trims them to what the payment
// covers. The order of calls matters: AddLines sorts, AddFees appends behind the sorted groups,
// and ComputeTva must run before TakeOffPaid or KeepUpTo, which compare totals including VAT.
class PaymentGroups {
public:
    PaymentGroups(QLRUserPreferences& group, std::int16_t decimales, Direction direction)
        : mGroup(group), mDecimales(decimales), mDirection(direction) {}

    // Each line with an article in the group of its article's category and its own VAT rate.
    void AddLines(const Facture& facture) {
        for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
            const LigneFacture ligne = facture.GetLigne(n);
            // A line without an article adds nothing to the groups, even when it carries an
            // amount.
            if (ligne.article == 0)
                continue;
            // The discount spares the eco-participation: 2 units at 51, of which 1 is
            // eco-participation, with 10 % off give 2 * (50 * 0.9 + 1) = 92. Each line is rounded
            // before it is summed.
            const double net = RoundDouble(
                mDecimales, ligne.quantity * ((ligne.pu - ligne.ecoParticipation) * (100.0 - ligne.remise) / 100.0 +
                                              ligne.ecoParticipation));
            // An article whose category is not found goes to category 0 but keeps its VAT rate, so
            // its amount is not lost.
            PaymentGroup& group = Find(ArticleCategorie(ligne.article), static_cast<std::int16_t>(ligne.tauxTVA));
            group.net += net;
        }
        // Largest first in the document's direction; equal ones keep the lines' order.
        std::stable_sort(mGroups.begin(), mGroups.end(), [this](const PaymentGroup& a, const PaymentGroup& b) {
            // This order decides more than the display: payments use up the groups from the front,
            // and the first one left gives the operation its category and rate.
            return mDirection(a.net) > mDirection(b.net);
        });
    }

    // The rate stays 0, so ComputeTva gives this group no VAT and NetOf takes amounts from it
    // whole. Being appended after the sort, it is the last to be paid off.
    void AddFees(std::int16_t categorie, double amount) {
        PaymentGroup fees;
        fees.categorie = categorie;
        fees.net = amount;
        fees.fees = true;
        mGroups.push_back(fees);
    }

    // VAT is rounded once per group on the summed net, not line by line. It is always recomputed
    // from net, so calling it again does no harm.
    void ComputeTva() {
        for (PaymentGroup& group : mGroups)
            group.tva = group.taux != 0 ? RoundDouble(mDecimales, group.net * group.percent / 100.0) : 0.0;
    }

    // The groups the amount covers, in order, are dropped; the first it does not cover loses
    // the rest of it.
    void TakeOffPaid(double paid) {
        // With groups of 120 and 60 at 20 % and 150 paid, the first is dropped and 30 remains; the
        // second loses 25 net, leaving 25 net and 5 VAT. If the payments cover everything, the
        // list ends up empty.
        while (!mGroups.empty() && mDirection(mGroups.front().Total() - paid) <= kLimit) {
            paid -= mGroups.front().Total();
            mGroups.erase(mGroups.begin());
        }
        if (!mGroups.empty())
            mGroups.front().net -= mGroups.front().NetOf(paid, mDecimales);
        ComputeTva();
    }

    // The groups in order up to the target: the one that reaches it is cut to meet it, the
    // ones after go.
    void KeepUpTo(double target) {
        // With the same groups of 120 and 60 and a target of 150, the first is kept and the second
        // is cut to the missing 30, that is 25 net and 5 VAT. When the groups add up to less than
        // the target, they stay as they are.
        double running = 0.0;
        for (auto it = mGroups.begin(); it != mGroups.end(); ++it) {
            if (mDirection(running + it->Total()) < mDirection(target)) {
                running += it->Total();
                continue;
            }
            it->net = it->NetOf(target - running, mDecimales);
            // The erase shortens the vector being walked, so the loop has to stop here.
            mGroups.erase(it + 1, mGroups.end());
            break;
        }
        ComputeTva();
    }

    // Gives the operation's VAT when it covers only part of the document; the header's total would
    // then be too high.
    double SumTva() const {
        double sum = 0.0;
        for (const PaymentGroup& group : mGroups)
            sum += group.tva;
        return sum;
    }

    const std::vector<PaymentGroup>& Groups() const { return mGroups; }

private:
    // The article's category when the article and the category are the group's; else 0.
    std::int16_t ArticleCategorie(std::uint16_t articleID) {
        CPResourceSet* articles = mGroup.GetArticlesSet();
        CPResourceSet* categories = mGroup.GetCategoriesSet();
        // Invoices hold ids unsigned while the sets take them signed; the cast only changes the
        // type expected.
        const auto id = static_cast<std::int16_t>(articleID);
        Article article;
        if (articles == nullptr || categories == nullptr || !articles->Exists(id) ||
            !articles->SafeGet(id, &article, sizeof article))
            return 0;
        const auto categorie = static_cast<std::int16_t>(article.categorie);
        return categorie != 0 && categories->Exists(categorie) ? categorie : 0;
    }

    // The returned reference lasts only until the next group is added, since that may move the
    // vector; AddLines uses it at once.
    PaymentGroup& Find(std::int16_t categorie, std::int16_t taux) {
        for (PaymentGroup& group : mGroups)
            if (!group.fees && group.categorie == categorie && group.taux == taux)
                return group;
        PaymentGroup group;
        group.categorie = categorie;
        group.taux = taux;
        TauxTVA rate;
        CPResourceSet* rates = mGroup.GetTauxTVASet();
        // The percentage is read once, when the group is created. A rate the set does not hold
        // keeps its id with 0 %, so its lines stay separate but bear no VAT.
        if (taux != 0 && rates != nullptr && rates->Exists(taux) && rates->SafeGet(taux, &rate, sizeof rate))
            group.percent = rate.GetApplicableTaux();
        mGroups.push_back(group);
        return mGroups.back();
    }

    // The company group whose sets are looked up, not a PaymentGroup; it is held by reference and
    // must outlive this object.
    QLRUserPreferences& mGroup;
    std::int16_t mDecimales;
    Direction mDirection;
    std::vector<PaymentGroup> mGroups;
};

// The date and number of the document's kind.
void DocumentDateAndNumber(const FactureHeader& header, CPDate& date, CPPString& number) {
    switch (header.etat) {
        case FactureHeader::kDevis:
            date = header.date_devis;
            number = RecordText(header.no_devis);
            break;
        case FactureHeader::kBonLivraison:
            date = header.date_bl;
            number = RecordText(header.no_bl);
            break;
        default:
            date = header.date;
            number = RecordText(header.numero);
            break;
    }
}

// "Category - rate", either alone when the other has no name.
CPPString GroupLabel(QLRUserPreferences& group, const PaymentGroup& payment) {
    // Starting with a zero length byte makes a skipped lookup read as an empty name, which the
    // tests below rely on.
    Str255 categorie = {0};
    Str255 taux = {0};
    if (payment.categorie != 0 && group.GetCategoriesSet() != nullptr)
        group.GetCategoriesSet()->GetName(payment.categorie, categorie);
    if (payment.taux != 0 && group.GetTauxTVASet() != nullptr && group.GetTauxTVASet()->Exists(payment.taux))
        group.GetTauxTVASet()->GetName(payment.taux, taux);
    CPPString label = CPPString::FromPString(categorie);
    if (taux[0] != 0) {
        if (label.Length() != 0)
            label += CPPString::FromCString(" - ");
        label += taux;
    }
    return label;
}

}  // namespace

// Works out the groups first, then writes one operation and its splits into the account. It
// returns false only when a computation of totals fails, which happens before the operation is
// added. `amount` counts only for a part payment.
bool QLRUserPreferences::CreateFactureOperation(const Facture& facture, QLRCompte& compte, std::uint32_t& operationID,
                                                std::uint8_t status, bool takeMode, bool partPayment,
                                                double amount) {
    const FactureHeader& header = facture.header;
    const bool credit = header.total_ttc < -kLimit;
    const Direction direction(credit);
    // What was paid earlier is deduced from the balance: a total of 120 with 50 still due means 70
    // paid. For a credit both are negative, hence the test through `direction`.
    const double paid = header.total_ttc - header.solde;
    const bool paidBefore = direction(paid) > kLimit;
    const std::int16_t decimales = GetDecimales();

    Operation operation;
    operation.InitFromDefaults(compte, false);
    const SpecialCategories special = FindSpecialCategories(GetCategoriesSet());

    QLRInvoicingServices& invoicing = GetInvoicingServices();
    QLRUserAuteurBaremePrefs baremes;
    GetAuteurBaremePrefs(baremes);
    QLRInvoiceTotals totals;
    if (!invoicing.ComputeInvoiceTotals(facture, *this, baremes, totals, decimales))
        return false;
    QLRInvoiceTVASums sums;
    // The per-rate totals are computed only under this regime; otherwise `sums` keeps its initial
    // values for the tests below.
    if (header.regimeTva == 3) {
        CPArray_T<FactureTVATotal> perRate;
        if (!invoicing.ComputeFactureTVATotals(facture, *this, perRate, sums, decimales))
            return false;
    }

    PaymentGroups groups(*this, decimales, direction);
    groups.AddLines(facture);
    if (std::fabs(sums.tvaSurFrais) >= kLimit)
        groups.AddFees(special.frais, sums.tvaSurFrais);
    groups.ComputeTva();
    if (paidBefore)
        groups.TakeOffPaid(paid);
    // The contributions are recorded in full with the first payment, even a partial one, and left
    // out once something has been paid.
    const bool withheld = totals.precompte && !paidBefore;
    if (partPayment)
        groups.KeepUpTo(amount + (withheld ? totals.totalPrecompte : 0.0));

    CPPString label = RecordText(header.libelle);
    // A part payment takes precedence: a second instalment gets the kAcompte ending, not kSolde.
    if (partPayment)
        label += CPPString::FromStringList(kOperationInvoiceTexts, kAcompte);
    else if (paidBefore)
        label += CPPString::FromStringList(kOperationInvoiceTexts, kSolde);
    SetRecordText(operation.libelle, sizeof operation.libelle, label, 99);
    CPPString number;
    DocumentDateAndNumber(header, operation.date, number);
    SetRecordText(operation.noPiece, sizeof operation.noPiece, number, 12);
    operation.datePointe = header.echeance;
    operation.mois = header.mois;
    operation.status = status;
    operation.facture = header.header.dataID;
    if (partPayment)
        operation.montant = amount;
    else
        operation.montant = paidBefore ? header.solde : header.total_ttc;
    // A first, full payment takes the document's VAT less the VAT on fees, which goes into a split
    // without VAT of its own. Otherwise the VAT is that of the groups left after trimming.
    operation.montantTva =
        !partPayment && !paidBefore ? header.total_tva - sums.tvaSurFrais : groups.SumTva();
    const auto id = [](std::uint16_t value) { return static_cast<std::int16_t>(value); };
    // The account has its own records, so what is stored is the id its import returns, not the
    // group's.
    operation.tiers = static_cast<std::uint16_t>(compte.ImportTiersFromGroup(*this, id(header.client), nullptr, true, false));
    operation.affectation =
        static_cast<std::uint16_t>(compte.ImportAffectationFromGroup(*this, id(header.affectation), nullptr, true, false));
    operation.affaire = static_cast<std::uint16_t>(compte.ImportAffaireFromGroup(*this, id(header.affaire), nullptr, true, false));
    // When this is false, the mode set by InitFromDefaults stays.
    if (takeMode)
        operation.mode = static_cast<std::uint16_t>(compte.ImportModeFromGroup(*this, id(header.mode), nullptr, true));
    const auto categorieOf = [&](std::int16_t groupID) {
        return static_cast<std::uint16_t>(compte.ImportCategorieFromGroup(*this, groupID, nullptr, true, false));
    };
    const auto tauxOf = [&](std::int16_t groupID) {
        return static_cast<std::uint16_t>(compte.ImportTauxTVAFromGroup(*this, groupID, nullptr, true, false));
    };
    const std::vector<PaymentGroup>& list = groups.Groups();
    // The list is empty when no line has an article or when earlier payments covered every group.
    operation.categorie = list.empty() ? 0 : categorieOf(list.front().categorie);
    operation.tva = list.empty() ? 0 : tauxOf(list.front().taux);

    std::uint32_t position = 0;
    // The operation must be added before its splits, which find their parent through the position
    // filled in here.
    compte.AddOperation(operation, position, false);
    operationID = operation.header.dataID;

    const auto addSplit = [&](ConstStringPtr text, double montant, double tva, std::uint16_t categorie,
                              std::uint16_t taux) {
        // The parent is read back for each split, so that a split starts from the record the
        // account holds rather than from the local copy.
        Operation parent;
        compte.GetOperation(position, parent);
        SousOperation split;
        split.InitFromOperation(parent);
        SetRecordText(split.libelle, sizeof split.libelle, text, 99);
        split.montant = montant;
        split.montantTva = tva;
        split.categorie = categorie;
        split.tva = taux;
        std::uint32_t splitPosition = 0;
        compte.AddSousOperation(position, split, splitPosition);
    };
    if (withheld) {
        // Each row pairs an amount with its category and its entry in list 665; zero amounts are
        // skipped below.
        const struct {
            double amount;
            std::int16_t categorie;
            std::int16_t text;
        } contributions[] = {{totals.cotisationsSociales, special.cotisations, 10},
                             {totals.csgDeductible, special.csgDeductible, 12},
                             {totals.csgNonDeductible, special.csg, 13},
                             {totals.crds, special.crds, 14},
                             {totals.formationContinue, special.formation, 15},
                             {totals.assuranceVieillesse, special.vieillesse, 16}};
        for (const auto& contribution : contributions)
            if (contribution.amount != 0.0)
                addSplit(CPPString::FromStringList(kArtistTexts, contribution.text), -contribution.amount, 0.0,
                         categorieOf(contribution.categorie), 0);
    }
    // Once something was paid, the operation itself stands for the first group.
    for (std::size_t n = paidBefore ? 1 : 0; n < list.size(); ++n) {
        // With two groups left, a first payment makes two splits and a later one makes only one; a
        // later payment with a single group left makes none.
        const PaymentGroup& group = list[n];
        if (group.fees)
            addSplit(CPPString::FromStringList(kArtistTexts, kFactureTvaSurFrais), group.net, 0.0,
                     categorieOf(group.categorie), 0);
        else
            addSplit(GroupLabel(*this, group), group.Total(), group.tva, categorieOf(group.categorie),
                     tauxOf(group.taux));
    }
    return true;
}

bool QLRUserPreferences::CreateFactureOperationInFile(const Facture& facture, const CPFileSpec& file,
                                                      std::uint32_t& operationID, std::uint8_t status,
                                                      bool takeMode, bool partPayment, double amount) {
    QLRCompte* compte = nullptr;
    // The account must already be open: it is looked up among the open ones, and false is returned
    // without opening the file.
    if (!FindOpenCompteByFileSpec(file, compte) || compte == nullptr)
        return false;
    return CreateFactureOperation(facture, *compte, operationID, status, takeMode, partPayment, amount);
}
