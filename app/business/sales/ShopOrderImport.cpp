/*
 * Turns the orders read from a web shop into either invoices of the group or operations in two
 * payment accounts, as `quobiFactures` in the shop link's settings decides. ImportShopOrders opens
 * the accounts when payments are wanted, and ImportShopOrdersInto runs the import inside one write
 * step. The run first finds or creates the rates, client, categories, articles and modes that
 * entries refer to, since their ids must be known before the first order. Each order then passes
 * through Take, which checks its number and hands it to ImportDocument or ImportPayment.
 * InstallShopOrderImport puts this import behind the group's accounts services.
 */
#include "app/business/sales/ShopOrderImport.h"

#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/ShopOrderList.h"
#include "app/group/dialogs/QLRFactureSummary.h"
#include "app/shell/QLRTexts.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace {

// Currency codes are packed first character lowest.
constexpr OSType kDollar = TextCode("USD");
// String list 608: terms of payment.
constexpr std::uint8_t kModaliteSoldee = 14;
constexpr std::uint8_t kModaliteReception = 2;
constexpr std::uint8_t kClientKind = 1;
constexpr int kLabelMax = 99;
constexpr std::uint8_t kIdMax = 11;

// Sums of doubles seldom come back to exactly zero, so anything nearer to zero than a
// ten-thousandth counts as absent: 0.00005 is absent, 0.01 and -0.01 are present.
bool Present(double amount) {
    return amount <= -0.0001 || amount >= 0.0001;
}

// The records the orders refer to, by their ids in the group's sets.
struct ShopImportReferences {
    // In each of these fields 0 means that no record is known. The three article ids stay 0 when
    // payments are imported, as only invoices use them.
    std::int16_t tauxNormal = 0;
    std::int16_t tauxReduit = 0;
    std::int16_t client = 0;
    std::int16_t categorieVentes = 0;
    std::int16_t articleVentes = 0;
    std::int16_t categoriePort = 0;
    std::int16_t articlePort = 0;
    std::int16_t categorieRemise = 0;
    std::int16_t articleRemise = 0;
    std::int16_t modePaypal = 0;
    std::int16_t modeOgone = 0;
};

// The order of `names` is the priority, whatever the order of the set: with {"Ventes", "Vente"} a
// record named "Ventes" wins even if "Vente" comes first in the set. Returns 0 when no name
// exists, so 0 cannot serve as a record's id here.
std::int16_t FindNamed(CPResourceSet& set, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const CPPString text = MacRomanText(name); set.ExistsNamed(text))
            return set.GetIDByName(text);
    return 0;
}

// The record is handed over as raw bytes with its own size, so `Record` must be exactly the type
// that the set holds; the compiler cannot check this.
template <typename Record>
std::int16_t AddNamed(CPResourceSet& set, const char* name, const Record& record) {
    const std::int16_t id = set.GetUniqueID();
    CPPString text = MacRomanText(name);
    set.Add(id, text, &record, sizeof record);
    return id;
}

// `created` has to be one of `names`: otherwise the next import would not find the record made by
// this one and would add another. Whoever edits a list of names must keep that entry in it.
template <typename Record>
std::int16_t FindOrAdd(CPResourceSet& set, std::initializer_list<const char*> names, const char* created,
                       const Record& record) {
    const std::int16_t found = FindNamed(set, names);
    return found != 0 ? found : AddNamed(set, created, record);
}

// Rates not found by name: the first sales rate (`affectation` 1, `typeOfTVA` 1) of each kind of
// rate in the set's order, else a new one.
void FindOrAddTauxTVA(CPResourceSet& set, ShopImportReferences& references) {
    // Names are tried before the rates' own fields, so a rate the user has named "V20" is taken
    // whatever its `affectation` or `typeOfTaux`.
    references.tauxNormal = FindNamed(set, {"20", "V20", "V 20", "Ventes 20", "TVA20", "TVA 20", "TVA normale",
                                            "TVA ventes"});
    references.tauxReduit = FindNamed(set, {"10", "V10", "V 10", "TVA10", "TVA 10", "TVA réduite", "7", "V7", "V 7",
                                            "Ventes 7", "TVA7", "TVA 7"});
    // Fills only the rate that the names did not give. The tests against 0 keep the first match of
    // each kind, and a rate already found by name is not replaced.
    if (references.tauxNormal == 0 || references.tauxReduit == 0) {
        for (std::int32_t n = 1; n <= set.CountResources(); ++n) {
            const std::int16_t id = set.GetIDAt(n, true);
            TauxTVA taux;
            set.Get(id, &taux, sizeof taux);
            if (taux.affectation != 1 || taux.typeOfTVA != 1)
                continue;
            if (taux.typeOfTaux == 1 && references.tauxNormal == 0)
                references.tauxNormal = id;
            else if (taux.typeOfTaux == 2 && references.tauxReduit == 0)
                references.tauxReduit = id;
        }
    }
    // The names given to new rates below are in neither list above. A later import finds these
    // rates again by the fields set here, which are the ones the loop tests: `affectation` 1,
    // `typeOfTVA` 1 and the kind of rate.
    const auto make = [&set](const char* name, double rate, std::uint8_t kind) {
        TauxTVA taux;
        taux.taux = rate;
        taux.affectation = 1;
        taux.typeOfTaux = kind;
        taux.typeOfTVA = 1;
        return AddNamed(set, name, taux);
    };
    // The name keeps the former rate while the rate is today's.
    if (references.tauxNormal == 0)
        references.tauxNormal = make("V19,6", 20.0, 1);
    if (references.tauxReduit == 0)
        references.tauxReduit = make("V5,5", 5.5, 2);
}

// `references.tauxNormal` must already be set, because the article takes its VAT rate from it. The
// price stays at 0 unless the caller sets it, as DocumentLine does for an article that the shop
// sells.
Article ShopArticle(const char* reference, const ShopImportReferences& references, std::int16_t categorie) {
    Article article;
    CopyPString(article.reference, CPPString::FromCString(reference), 13);
    article.pu = 0.0;
    article.tva = static_cast<std::uint16_t>(references.tauxNormal);
    article.categorie = static_cast<std::uint16_t>(categorie);
    return article;
}

// The order of the steps matters: an article stores the ids of its rate and category, so the rates
// come first and each category comes before its article. Records missing from the group are added
// to its sets here, even when no order follows.
ShopImportReferences FindOrAddReferences(QLRUserPreferences& group, bool documents) {
    ShopImportReferences references;
    FindOrAddTauxTVA(*group.GetTauxTVASet(), references);
    UserTiers client;
    client.type = kClientKind;
    client.generique = 1;
    references.client = FindOrAdd(*group.GetTiersSet(),
                                  {"QUOBI", "QUÖBI", "Clients QUOBI", "Clients QUÖBI", "Client QUOBI", "Client QUÖBI",
                                   "Clients web", "Client web", "Clients site web", "Client site web", "Clients",
                                   "Client", "Clients divers", "Client divers"},
                                  "Clients QUÖBI", client);
    CPResourceSet& categories = *group.GetCategoriesSet();
    CPResourceSet& articles = *group.GetArticlesSet();
    references.categorieVentes =
        FindOrAdd(categories,
                  {"Ventes QUOBI", "Ventes web", "Ventes Internet", "Ventes site", "Ventes site web", "Ventes en ligne",
                   "Ventes", "Vente QUOBI", "Vente web", "Vente Internet", "Vente site", "Vente site web",
                   "Vente en ligne", "Vente"},
                  "Ventes", Categorie(Categorie::kIncome));
    // Articles are looked up or created only for invoices; importing payments leaves the group's
    // articles as they are.
    if (documents)
        references.articleVentes =
            FindOrAdd(articles, {"Ventes QUOBI", "Vente QUOBI", "Ventes QUÖBI", "Vente QUÖBI", "Ventes", "Vente"},
                      "Ventes", ShopArticle("QUOBI", references, references.categorieVentes));
    const std::initializer_list<const char*> port = {"Frais de port", "Frais d'expédition", "Port",
                                                     "Port et emballage", "Port & emballage"};
    references.categoriePort = FindOrAdd(categories, port, "Frais de port", Categorie(Categorie::kExpense));
    if (documents)
        references.articlePort =
            FindOrAdd(articles, port, "Frais de port", ShopArticle("PORT", references, references.categoriePort));
    const std::initializer_list<const char*> remise = {"Remise client", "Remise financière", "Remise exceptionnelle",
                                                       "Remise"};
    references.categorieRemise = FindOrAdd(categories, remise, "Remise", Categorie(Categorie::kIncome));
    if (documents)
        references.articleRemise =
            FindOrAdd(articles, remise, "Remise", ShopArticle("REM", references, references.categorieRemise));
    CPResourceSet& modes = *group.GetModesSet();
    references.modePaypal = FindOrAdd(modes, {"Paypal"}, "Paypal", Mode());
    references.modeOgone = FindOrAdd(modes, {"Ogone", "TPE", "TPE Virtual"}, "Ogone", Mode());
    return references;
}

// The prefix, then the billing name and first name each after a blank, within 99 characters.
CPPString OrderLabel(const char* prefix, const FactureAddress& billto) {
    // With a last name "N" and no first name, "Vente QUOBI -" gives "Vente QUOBI - N": an empty
    // name adds no blank.
    CPPString label = MacRomanText(prefix);
    for (ConstStringPtr name : {static_cast<ConstStringPtr>(billto.nom), static_cast<ConstStringPtr>(billto.prenom)}) {
        if (name[0] == 0)
            continue;
        if (label.Length() < kLabelMax)
            label += CPPString::FromCString(" ").GetPtr();
        // The room is measured after the blank is added. A label of 98 characters becomes 99 with
        // the blank, leaves no room, and the name is dropped rather than cut to nothing by a call
        // with length 0.
        const int room = kLabelMax - label.Length();
        if (room > 0)
            label += CPPString::FromPStringTruncated(name, room).GetPtr();
    }
    return label;
}

// "U" and the id, padded with zeros to six digits.
CPPString OrderNumber(const ShopOrder& order) {
    // `id` is a Pascal string, its length in byte 0 and its text from byte 1. "123" gives
    // "U000123"; a longer id is kept whole, so "12345678" gives "U12345678".
    std::string number(reinterpret_cast<const char*>(order.id + 1), order.id[0]);
    if (number.size() < 6)
        number.insert(0, 6 - number.size(), '0');
    return CPPString::FromCString(("U" + number).c_str());
}

// `amount` includes the VAT, so the rate is measured on the net amount. 120 with 20 of VAT gives
// 20 / 100 = 0.2, the normal rate; 105.5 with 5.5 gives 0.055, the reduced one. The 0.1 limit
// itself falls to the reduced rate. Callers pass a positive amount and test first that there is
// VAT.
std::int16_t RateFromAmounts(const ShopImportReferences& references, double amount, double vat) {
    const double ratio = vat / (amount - vat);
    return ratio > 0.1 ? references.tauxNormal : references.tauxReduit;
}

// `rate` is a fraction, not a percentage, and is compared within 0.0001 because doubles rarely
// match exactly. The result 0 means that no rate is attached.
std::int16_t RateFromLine(const ShopImportReferences& references, double rate) {
    if (std::fabs(rate - 0.196) <= 0.0001)
        return references.tauxNormal;
    if (std::fabs(rate - 0.055) <= 0.0001)
        return references.tauxReduit;
    return 0;
}

// Lives for one run and keeps references to the group and the link's settings, which must outlive
// it. In a payments run both accounts must be set, and Run checks this before anything else; an
// invoices run does not use them.
class ShopOrderImport {
public:
    ShopOrderImport(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& link, QLRUserFactures* module,
                    QLRCompte* paypal, QLRCompte* other)
        : mGroup(group), mLink(link), mModule(module), mPaypal(paypal), mOgone(other) {}

    bool Run();

private:
    bool Take(const ShopOrder& order);
    void ImportPayment(const ShopOrder& order);
    void ImportDocument(const ShopOrder& order);
    // The amount in the main currency, the dollars kept in the entry.
    template <typename Entry>
    void SetAmount(Entry& entry, const ShopOrder& order, double amount) {
        // The order's amount is stored first and stands as it is unless the order is in dollars.
        // In that case the entry keeps the dollar amount as its origin and `montant` is replaced
        // by the converted value.
        entry.montant = amount;
        if (!order.IsInDollars())
            return;
        entry.deviseOrigine = kDollar;
        entry.montantOrigine = amount;
        entry.montant = mGroup.ConvertToMainDevise(kDollar, amount);
    }
    void AddSplit(QLRCompte& compte, std::uint32_t position, const Operation& operation, const ShopOrder& order,
                  ConstStringPtr libelle, double amount, std::int16_t taux, double montantTva, std::int16_t categorie);
    LigneFacture DocumentLine(const ShopOrderLine& line);

    QLRUserPreferences& mGroup;
    QLRUserSiteMarchandPrefs& mLink;
    QLRUserFactures* mModule;
    ShopImportReferences mReferences;
    QLRCompte* mPaypal = nullptr;
    QLRCompte* mOgone = nullptr;
    // Handed to ComputeFactureTotals for each invoice; the import itself uses only the totals
    // written into the header.
    CPArray_T<FactureTVATotal> mTotals{5};
};

// `compte` must be null on entry: it is assigned only when the id is found in the group, and its
// being null afterwards is what signals the failure. One warning thus covers both an unknown id
// and an account that does not open.
bool OpenPaymentAccount(QLRUserPreferences& group, std::uint16_t id, const char* message, QLRCompte*& compte) {
    std::int32_t index = 0;
    if (group.GetCompteIndex(static_cast<std::int16_t>(id), index))
        compte = group.OpenCompte(index, false);
    if (compte != nullptr)
        return true;
    ShowWarningAlert(MacRomanText(message).GetPtr());
    return false;
}

bool ShopOrderImport::Run() {
    const bool documents = mLink.quobiFactures != 0;
    if (!documents && (mPaypal == nullptr || mOgone == nullptr))
        return false;
    // Has to precede the reading, since Take is called from within it and both kinds of import use
    // these ids.
    mReferences = FindOrAddReferences(mGroup, documents);
    // The lists follow once, after the run, rather than after every document.
    const QLRUserChangesBatch batch(mGroup);
    // The first function receives each order and its result tells the reader whether it was taken;
    // the second stores the link's settings back in the group.
    return ReadShopOrders(
        mLink, mGroup.GetDecimales(), [this](const ShopOrder& order) { return Take(order); },
        [this](const QLRUserSiteMarchandPrefs& link) { mGroup.SetSiteMarchandPrefs(link); });
}

// The length is tested before the conversion, so std::stoull never sees more than eleven digits
// and cannot overflow 64 bits. "4294967294" is the highest number taken; "4294967295" is refused
// with a warning and nothing is imported for that order.
bool ShopOrderImport::Take(const ShopOrder& order) {
    // The number's field holds "U" and eleven digits; a start index, 32 bits.
    if (order.id[0] > kIdMax || std::stoull(std::string(reinterpret_cast<const char*>(order.id + 1), order.id[0])) >=
                                    0xFFFFFFFFull) {
        CPPString message = MacRomanText("Numéro de commande QUOBI trop long : ^1");
        ReplaceParam(message.GetPtr(), 1, order.id);
        ShowWarningAlert(message.GetPtr());
        return false;
    }
    if (mLink.quobiFactures != 0)
        ImportDocument(order);
    else
        ImportPayment(order);
    return true;
}

// The operation must already be in the account at `position`. `taux` and `categorie` are ids in
// the group's sets, exchanged here for ids in the account; a `categorie` of 0 leaves the one that
// InitFromOperation gave.
void ShopOrderImport::AddSplit(QLRCompte& compte, std::uint32_t position, const Operation& operation,
                               const ShopOrder& order, ConstStringPtr libelle, double amount, std::int16_t taux,
                               double montantTva, std::int16_t categorie) {
    SousOperation split;
    split.InitFromOperation(operation);
    CopyPString(split.libelle, libelle, kLabelMax);
    SetAmount(split, order, amount);
    split.tva = 0;
    split.montantTva = 0.0;
    // There are three outcomes: a rate with its VAT amount, a VAT amount alone when no rate is
    // known, or neither. Both fields are cleared beforehand, so nothing copied from the operation
    // remains in the last case.
    if (taux != 0) {
        split.tva = static_cast<std::uint16_t>(compte.ImportTauxTVAFromGroup(mGroup, taux, nullptr, true, false));
        split.montantTva = montantTva;
    } else if (Present(montantTva)) {
        split.montantTva = montantTva;
    }
    if (categorie != 0)
        split.categorie = static_cast<std::uint16_t>(compte.ImportCategorieFromGroup(mGroup, categorie, nullptr, true, false));
    std::uint32_t splitPosition = 0;
    compte.AddSousOperation(position, split, splitPosition);
}

// Writes one operation for the order's total, then splits for shipping, discount and priced lines.
// The operation must be added first because the splits attach to the position it receives.
void ShopOrderImport::ImportPayment(const ShopOrder& order) {
    // Any order that is not paid by Paypal goes to the second account, including one that is not
    // marked as Ogone either; such an order gets no payment mode below.
    QLRCompte& compte = order.IsPaypal() ? *mPaypal : *mOgone;
    Operation operation;
    OrderLabel("Vente QUOBI -", order.billto).CopyTo(operation.libelle);
    operation.date = order.date;
    // Articles 100, shipping 10, discount 5 and no sales tax give 105. The discount arrives as a
    // positive figure, hence the minus sign here and in its split.
    SetAmount(operation, order, order.part + order.ship - order.discount + order.salestax);
    operation.tva = 0;
    operation.montantTva = 0.0;
    // The rate is judged on the articles alone, while the VAT amount covers the whole order: 20 on
    // the articles, 2 on shipping and 1 on the discount give 21.
    if (Present(order.vatPart)) {
        operation.tva = static_cast<std::uint16_t>(compte.ImportTauxTVAFromGroup(
            mGroup, RateFromAmounts(mReferences, order.part, order.vatPart), nullptr, true, false));
        operation.montantTva = order.vatPart + order.vatShip - order.vatDiscount;
    }
    operation.mois = static_cast<std::uint16_t>(GetCPDateMonth(order.date));
    operation.status = order.IsPaid() ? operation_status::kCommitted : operation_status::kPlanned;
    operation.categorie = static_cast<std::uint16_t>(
        compte.ImportCategorieFromGroup(mGroup, mReferences.categorieVentes, nullptr, true, false));
    operation.tiers =
        static_cast<std::uint16_t>(compte.ImportTiersFromGroup(mGroup, mReferences.client, nullptr, true, false));
    const std::int16_t mode = order.IsPaypal() ? mReferences.modePaypal : order.IsOgone() ? mReferences.modeOgone : 0;
    operation.mode = mode != 0 ? static_cast<std::uint16_t>(compte.ImportModeFromGroup(mGroup, mode, nullptr, true)) : 0;
    // Starts at the order's date, which therefore stands if GetModeDate leaves it alone. The call
    // uses the account's own mode id, so `operation.mode` must be set before it.
    CPDate pointe = order.date;
    compte.GetModeDate(order.date, static_cast<std::int16_t>(operation.mode), 1, pointe);
    operation.datePointe = pointe;
    OrderNumber(order).CopyTo(operation.noPiece);
    std::uint32_t position = 0;
    compte.AddOperation(operation, position, false);

    // A rate is worked out only when there is VAT on the shipping; RateFromAmounts would otherwise
    // answer with the reduced rate for a VAT of 0.
    if (Present(order.ship))
        AddSplit(compte, position, operation, order, MacRomanText("Frais de port"), order.ship,
                 Present(order.vatShip) ? RateFromAmounts(mReferences, order.ship, order.vatShip) : 0,
                 Present(order.vatShip) ? order.vatShip : 0.0, mReferences.categoriePort);
    if (Present(order.discount))
        AddSplit(compte, position, operation, order, MacRomanText("Remise"), -order.discount,
                 Present(order.vatDiscount) ? RateFromAmounts(mReferences, order.discount, order.vatDiscount) : 0,
                 Present(order.vatDiscount) ? -order.vatDiscount : 0.0, mReferences.categorieRemise);
    // Unit figures are multiplied by the quantity: 3 articles at 12.00 with 2.00 of VAT each give
    // a split of 36.00 with 6.00 of VAT. The category passed is 0, so the line keeps the
    // operation's. Lines without a price make no split.
    for (const ShopOrderLine& line : order.lines) {
        if (!Present(line.price))
            continue;
        // The line keeps its VAT amount even when no rate of the group matches its rate.
        AddSplit(compte, position, operation, order, line.name, line.quantity * line.price,
                 Present(line.vat) ? RateFromLine(mReferences, line.vatRate) : 0,
                 Present(line.vat) ? line.quantity * line.vat : 0.0, 0);
    }
}

// Builds an invoice line and also keeps the group's articles in step with the shop: it may rename
// an article or add one. It relies on `articleVentes`, so it is for invoice runs only.
LigneFacture ShopOrderImport::DocumentLine(const ShopOrderLine& line) {
    LigneFacture ligne;
    ligne.quantity = line.quantity;
    CopyPString(ligne.libelle, line.name, kLabelMax);
    CopyPString(ligne.reference, line.reference, 12);
    ligne.tauxTVA = static_cast<std::uint16_t>(RateFromLine(mReferences, line.vatRate));
    // The shop's price includes VAT while the invoice line holds the net price: 12.00 with 2.00 of
    // VAT gives 10.00.
    ligne.pu = line.price - line.vat;
    CPResourceSet& articles = *mGroup.GetArticlesSet();
    std::int16_t found = 0;
    // Articles are matched by reference, not by name, and the first match in the set's order ends
    // the search.
    for (std::int32_t n = 1; n <= articles.CountResources() && found == 0; ++n) {
        const std::int16_t id = articles.GetIDAt(n, true);
        Article article;
        articles.Get(id, &article, sizeof article);
        if (EqualPStrings(article.reference, line.reference, false))
            found = id;
    }
    if (found != 0) {
        Str255 name{};
        articles.GetName(found, name);
        // The shop's name prevails over the article's, except that an empty one never erases it.
        // Comparing first avoids rewriting an article whose name has not changed.
        if (!EqualPStrings(name, line.name, true) && line.name[0] != 0) {
            CopyPString(name, line.name, 255);
            articles.SetName(found, name);
        }
    } else if (line.reference[0] != 0) {
        // An unknown reference becomes a new article with this line's net price, the normal rate
        // and the sales category. Once added, it is found by the search above when a later line
        // carries the same reference.
        Article article = ShopArticle("", mReferences, mReferences.categorieVentes);
        CopyPString(article.reference, line.reference, 13);
        article.pu = ligne.pu;
        Str255 name{};
        CopyPString(name, line.name, 255);
        found = articles.GetUniqueID();
        articles.Add(found, name, &article, sizeof article);
    } else {
        // Without a reference there is nothing to create an article from, so the line goes to the
        // general sales article and takes over that article's reference.
        found = mReferences.articleVentes;
        Article article;
        articles.Get(found, &article, sizeof article);
        CopyPString(ligne.reference, article.reference, 12);
    }
    ligne.article = static_cast<std::uint16_t>(found);
    return ligne;
}

// The lines come first because the totals are computed from them, and the totals must be in the
// header before the invoice is added. The payment's operation comes last, as it needs an invoice
// already stored in the group.
void ShopOrderImport::ImportDocument(const ShopOrder& order) {
    Facture facture;
    for (const ShopOrderLine& line : order.lines)
        if (Present(line.price))
            facture.AddLigne(DocumentLine(line));
    // Adds a line of quantity 1 for shipping or discount. `amount` carries the sign and includes
    // VAT, while `vat` is given as a positive figure in both cases.
    const auto special = [&](const char* libelle, double amount, double vat, std::int16_t article) {
        LigneFacture ligne;
        ligne.quantity = 1.0;
        MacRomanText(libelle).CopyTo(ligne.libelle);
        ligne.pu = amount;
        ligne.tauxTVA = 0;
        if (Present(vat)) {
            // The VAT is always taken towards zero: shipping of 12 with 2 of VAT gives 10, a
            // discount of -12 with 2 gives -10. The rate is worked out from the absolute amount,
            // since a negative one would make the ratio negative and select the reduced rate.
            ligne.pu = amount > 0 ? amount - vat : amount + vat;
            ligne.tauxTVA = static_cast<std::uint16_t>(RateFromAmounts(mReferences, std::fabs(amount), vat));
        }
        ligne.article = static_cast<std::uint16_t>(article);
        Article record;
        mGroup.GetArticlesSet()->Get(article, &record, sizeof record);
        CopyPString(ligne.reference, record.reference, 12);
        facture.AddLigne(ligne);
    };
    if (Present(order.ship))
        special("Frais de port", order.ship, order.vatShip, mReferences.articlePort);
    if (Present(order.discount))
        special("Remise", -order.discount, order.vatDiscount, mReferences.articleRemise);

    FactureHeader& header = facture.header;
    OrderLabel("Facture QUOBI -", order.billto).CopyTo(header.libelle);
    header.date = order.date;
    header.mois = static_cast<std::uint16_t>(GetCPDateMonth(order.date));
    header.client = static_cast<std::uint16_t>(mReferences.client);
    header.etat = FactureHeader::kFacture;
    header.modalite = order.IsPaid() ? kModaliteSoldee : kModaliteReception;
    header.echeance = order.date;
    // The same sum as the payment operation's amount, in the order's own currency.
    header.solde = order.part + order.ship - order.discount + order.salestax;
    header.soldee = 0;
    header.compte = 0;
    const std::int16_t mode = order.IsPaypal() ? mReferences.modePaypal : order.IsOgone() ? mReferences.modeOgone : 0;
    if (mode != 0)
        header.mode = static_cast<std::uint16_t>(mode);
    OrderNumber(order).CopyTo(header.numero);
    facture.facturation = order.billto;
    if (order.hasShipto) {
        header.hasLivraison = 1;
        facture.livraison = order.shipto;
    }
    double totalEP = 0.0;
    double totalPA = 0.0;
    // Writes the net, VAT and gross totals straight into the header. The last two totals are
    // required by the call but not used afterwards.
    ComputeFactureTotals(facture, mGroup, mGroup.GetArticlesSet(), mGroup.GetTauxTVASet(), mTotals, 0,
                         header.total_ht, header.total_tva, header.total_ttc, totalEP, totalPA, mGroup.GetDecimales());
    std::uint32_t position = 0;
    mGroup.AddFacture(facture, position, false);
    // Without a list module the import stops at the stored invoice, and no operation is made. The
    // same holds when the invoice has no `dataID` after being added.
    if (mModule == nullptr || facture.header.header.dataID == 0)
        return;
    // ChangeFacture below is given the invoice both before and after the synchronisation, so the
    // state before it has to be copied now.
    const Facture added = facture;
    // An operation in the order's payment account, planned while unpaid; a paid order settles
    // the whole invoice.
    FactureSummary summary;
    FillFactureSummary(facture, summary);
    summary.create = 1;
    // The same choice as for payments: every order not paid by Paypal uses the second account.
    summary.account = order.IsPaypal() ? mLink.quobiComptePaypal : mLink.quobiCompteOgone;
    summary.planned = order.IsPaid() ? 0 : 1;
    summary.payment = order.IsPaid() ? 1 : 0;
    summary.settle = 1;
    summary.paymentAmount = 0.0;
    SyncFactureOperation(*mModule, summary, facture, true);
    mGroup.ChangeFacture(position, added, facture);
}

// The group's accounts list's services with the shop's orders imported here; the rest goes to the
// services installed before.
class ShopOrderAccountsServices final : public QLRGroupAccountsServices {
public:
    explicit ShopOrderAccountsServices(QLRGroupAccountsServices& former) : mFormer(former) {}
    void SendSoldes(QLRUserPreferences& group, const QLRUserSendSoldesPrefs& prefs) override {
        mFormer.SendSoldes(group, prefs);
    }
    void RunSendSoldesAssistant(QLRUserPreferences& group) override { mFormer.RunSendSoldesAssistant(group); }
    // The two flags are ignored. No list module is passed on, so invoices imported by this route
    // get no operation.
    bool ImportShopOrders(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& prefs, bool, bool) override {
        // The leading `::` is needed: inside the class the plain name finds this method and hides
        // the free function.
        return ::ImportShopOrders(group, prefs, nullptr, 0);
    }

private:
    // Held by reference, so the former services must live as long as this object, which
    // InstallShopOrderImport keeps until the program ends.
    QLRGroupAccountsServices& mFormer;
};

}  // namespace

// Returns false without a message when the shop link is off. The last argument is not used.
bool ImportShopOrders(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& link, QLRUserFactures* listModule,
                      std::uint32_t) {
    if (link.quobi == 0)
        return false;
    QLRCompte* paypal = nullptr;
    QLRCompte* other = nullptr;
    // Accounts are opened only when payments are imported. If the Paypal account fails, the second
    // is not tried, so the user sees a single warning.
    if (link.quobiFactures == 0 &&
        (!OpenPaymentAccount(group, link.quobiComptePaypal, "Impossible d'ouvrir le compte pour les règlements Paypal.",
                             paypal) ||
         !OpenPaymentAccount(group, link.quobiCompteOgone, "Impossible d'ouvrir le compte pour les règlements Ogone.",
                             other)))
        return false;
    return ImportShopOrdersInto(group, link, listModule, paypal, other);
}

bool ImportShopOrdersInto(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& link, QLRUserFactures* listModule,
                          QLRCompte* paypal, QLRCompte* other) {
    // Tested again because this function can also be called directly, with accounts the caller has
    // already opened.
    if (link.quobi == 0)
        return false;
    // The whole answer is one change of the group's and accounts' files, flushed once, whoever
    // asks for it (a command, the group's opening).
    CPWriteStep step;
    // Declared after the write step, so the run is destroyed before the step ends and all its
    // changes fall within it.
    ShopOrderImport run(group, link, listModule, paypal, other);
    return run.Run();
}

void InstallShopOrderImport() {
    // The static object is built on the first call only and captures the services installed at
    // that moment. A second call just installs the same object again; building it anew would make
    // it its own former services, and SendSoldes would call itself without end.
    static ShopOrderAccountsServices services(GetGroupAccountsServices());
    SetGroupAccountsServices(&services);
}
