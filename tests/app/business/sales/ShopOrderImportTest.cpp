// The shop's orders imported into a group from a local server: the records they refer to found or
// made once, each order as a receipt in its payment account or as an invoice, and the start index
// of the next run.

#include "app/business/invoices/QLRInvoiceComputations.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/ShopOrderImport.h"
#include "app/shell/internet/QLRFrameworkInternetServices.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/internet/settings/CPWebServiceSettings.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/context/QLRInternetServices.h"
#include "model/context/QLRInvoicingServices.h"
#include "model/records/GroupListRecords.h"
#include "model/records/Facture.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"
#include "tests/app/business/sales/ShopTesting.h"
#include "tests/testing/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_group_comptes::AddNamed;
using testing_group_comptes::IdOf;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_shop::Order;
using testing_shop::OrderLine;

// Serves scripted pages of orders from a local server, runs ImportShopOrders over them and reads
// the outcome back from the group. The settings sit in `link`: they give the import the shop's
// address, the payment accounts and the kind of import, and get back quobiIndex, one past the last
// order taken. With quobiFactures 0 an order becomes an operation with splits, read through
// Compte, Operations and Splits; otherwise it becomes an invoice, read through Documents. Tests
// change `link` before calling Import, and queue an expected alert before the run that raises it.
class ShopOrderImportTest : public testing_group_comptes::GroupComptesTest<testing_invoices::InvoiceApplication> {
protected:
    ShopOrderImportTest() : group(NewGroup()), policy(server.Policy()) {
        // Two different accounts, so that a test can tell by the account an operation lands in
        // which way its order was paid.
        EXPECT_TRUE(group.GetCompteIdAt(1, courant));
        EXPECT_TRUE(group.GetCompteIdAt(2, livret));
        // Turns the link on. quobiFactures keeps its default, which makes invoices; a test that
        // wants receipts sets it to 0.
        link.quobi = 1;
        P(server.Url("")).CopyTo(link.quobiWebSite);
        P("cle42").CopyTo(link.quobiKey);
        link.quobiComptePaypal = static_cast<std::uint16_t>(courant);
        link.quobiCompteOgone = static_cast<std::uint16_t>(livret);
        InstallInvoicingServices();
    }
    // The invoicing services are process-wide, so they are taken down here rather than left to the
    // next test.
    ~ShopOrderImportTest() override { SetInvoicingServices(nullptr); }

    // One run over a page of these orders: the server keeps answering it, and the next request,
    // from after its last order, finds nothing new.
    bool Import(const std::vector<Order>& orders, QLRUserFactures* module = nullptr) {
        // The answer has to be in place before the import starts, because the import fetches the
        // page within the call below. A null `module` stands for an import started without the
        // invoice list.
        server.Answer("/x/orders/list.xml", testing_http::ScriptedAnswer{200, {}, testing_shop::Page(orders), 0, "", {}});
        return ImportShopOrders(group, link, module);
    }
    // The order of 120 shipped for 6 with 10 off, VAT included, in two lines: two at 12 with 2
    // of VAT at 20 %, one at 96 with 16 at 19.6 %.
    static Order Big(const char* id = "45", const char* paymenttype = "paypal") {
        Order order;
        order.id = id;
        order.paymenttype = paymenttype;
        order.part = "120";
        order.ship = "6";
        order.discount = "10";
        order.vatPart = "20";
        order.vatShip = "1";
        order.vatDiscount = "1.67";
        // The last text is the rate as a fraction. The two lines differ there on purpose: 0.196 is
        // matched to a rate of the group, 0.2 to none.
        order.lines = {OrderLine{"2", "Bol", "BOL", "12", "2", "0.2"}, OrderLine{"1", "Plat", "PLAT", "96", "16", "0.196"}};
        return order;
    }
    // Settings and invoices hold account ids while OpenCompte takes an index, hence the lookup
    // first.
    QLRCompte& Compte(std::int16_t id) {
        std::int32_t index = 0;
        EXPECT_TRUE(group.GetCompteIndex(id, index));
        return *group.OpenCompte(index, false);
    }
    // Copies the operations out in the account's own order, which the tests rely on when they
    // index the result. `position` is the cursor that FirstOperation sets and NextOperation moves
    // on.
    std::vector<Operation> Operations(QLRCompte& compte) {
        std::vector<Operation> operations;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position))
            operations.push_back(operation);
        return operations;
    }
    // Same walk as Operations, limited to the splits of one operation; the operation has to come
    // from this same account.
    std::vector<SousOperation> Splits(QLRCompte& compte, const Operation& operation) {
        std::vector<SousOperation> splits;
        SousOperation split;
        std::uint32_t position = 0;
        for (bool more = compte.FirstSousOperation(operation, split, position); more;
             more = compte.NextSousOperation(operation, split, position))
            splits.push_back(split);
        return splits;
    }
    // `set` must be the one the id was taken from: operations are looked up in their account's
    // sets, invoices in the group's. Records keep ids unsigned and the sets take them signed,
    // hence the cast.
    std::string Name(CPResourceSet* set, std::uint16_t id) {
        Str255 name{};
        set->GetName(static_cast<std::int16_t>(id), name);
        return Bytes(name);
    }
    // The walk yields headers alone, so the whole document with its lines is read at the position
    // found. Callers take back() as the invoice added last.
    std::vector<Facture> Documents() {
        std::vector<Facture> documents;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position)) {
            Facture facture;
            group.ReadFacture(position, facture);
            documents.push_back(facture);
        }
        return documents;
    }
    // A rate of 2 to 1 makes a converted amount differ from the original, so a missing conversion
    // shows.
    OSType AddDollar() {
        Devise devise;
        devise.taux = 2.0;
        devise.base = 1.0;
        return group.GetDeviseCode(AddNamed(group.GetDevisesSet(), "USD", devise));
    }

    // Members are built in the order declared, whatever the constructor's list says: `policy`
    // takes its value from `server` and so must stay below it.
    QLRUserPreferences& group;
    testing_http::LocalHttpServer server;
    testing_http::ScopedNetworkPolicy policy;
    // Passed to the import by reference and changed by it: quobiIndex moves on from run to run
    // within a test.
    QLRUserSiteMarchandPrefs link;
    std::int16_t courant = 0;
    std::int16_t livret = 0;
};

// A link switched off ends the run before the first request: the index stays at 7 and not even the
// rates are made.
TEST_F(ShopOrderImportTest, WithTheLinkOffNothingHappens) {
    link.quobi = 0;
    link.quobiIndex = 7;
    EXPECT_FALSE(Import({Big()}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(link.quobiIndex, 7u);
    EXPECT_EQ(group.GetTauxTVASet()->CountResources(), 0);
    EXPECT_TRUE(Documents().empty());
}

// The page holds no orders, yet the records are made: they come from the run itself, not from what
// an order mentions.
TEST_F(ShopOrderImportTest, TheRecordsOrdersReferToAreMadeOnceOverTwoRuns) {
    const struct {
        CPResourceSet* set;
        std::vector<std::string> names;
    } sets[] = {
        {group.GetTauxTVASet(), {"V19,6", "V5,5"}},
        {group.GetTiersSet(), {"Clients QU\x85" "BI"}},
        {group.GetCategoriesSet(), {"Ventes", "Frais de port", "Remise"}},
        {group.GetModesSet(), {"Paypal", "Ogone"}},
        {group.GetArticlesSet(), {"Ventes", "Frais de port", "Remise"}},
    };
    // Counted once, before both runs, so a record made again by the second run would push the
    // count past the expected sum.
    std::vector<std::int32_t> before;
    for (const auto& s : sets)
        before.push_back(s.set->CountResources());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(Import({}));
        for (std::size_t n = 0; n < std::size(sets); ++n) {
            EXPECT_EQ(sets[n].set->CountResources(), before[n] + static_cast<std::int32_t>(sets[n].names.size()));
            for (const std::string& name : sets[n].names)
                EXPECT_NE(IdOf(sets[n].set, name), 0) << name;
        }
    }
    TauxTVA normal;
    group.GetTauxTVASet()->Get(IdOf(group.GetTauxTVASet(), "V19,6"), &normal, sizeof normal);
    EXPECT_DOUBLE_EQ(normal.taux, 20.0);
    TauxTVA reduit;
    group.GetTauxTVASet()->Get(IdOf(group.GetTauxTVASet(), "V5,5"), &reduit, sizeof reduit);
    EXPECT_DOUBLE_EQ(reduit.taux, 5.5);
    EXPECT_EQ(reduit.typeOfTaux, 2);
    Categorie port;
    group.GetCategoriesSet()->Get(IdOf(group.GetCategoriesSet(), "Frais de port"), &port, sizeof port);
    EXPECT_EQ(port.type, Categorie::kExpense);
    UserTiers client;
    // The literal is cut in two because B is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    group.GetTiersSet()->Get(IdOf(group.GetTiersSet(), "Clients QU\x85" "BI"), &client, sizeof client);
    EXPECT_EQ(client.type, 1);
    EXPECT_EQ(client.generique, 1);
    Article article;
    group.GetArticlesSet()->Get(IdOf(group.GetArticlesSet(), "Remise"), &article, sizeof article);
    EXPECT_EQ(Bytes(article.reference), "REM");
}

TEST_F(ShopOrderImportTest, RatesOfOtherNamesAreFoundByTheirKinds) {
    TauxTVA normal;
    normal.taux = 19.6;
    // A decoy: it shares typeOfTaux 2 with the reduced rate, is added before it, and differs by
    // its affectation.
    TauxTVA exempt;
    exempt.affectation = 2;
    exempt.typeOfTaux = 2;
    TauxTVA reduit;
    reduit.taux = 5.5;
    reduit.typeOfTaux = 2;
    AddNamed(group.GetTauxTVASet(), "Exon\x8Er\x8E", exempt);
    AddNamed(group.GetTauxTVASet(), "TVA 19,6 %", normal);
    AddNamed(group.GetTauxTVASet(), "TVA 5,5 %", reduit);
    link.quobiFactures = 0;
    EXPECT_TRUE(Import({Big()}));
    // The group starts without rates, so three means that both rates the import needs were matched
    // among those added above.
    EXPECT_EQ(group.GetTauxTVASet()->CountResources(), 3) << "no rate made";
    QLRCompte& compte = Compte(courant);
    const std::vector<Operation> operations = Operations(compte);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(Name(compte.GetTauxTVASet(), operations[0].tva), "TVA 19,6 %");
}

// Covers three cases at once: a paid PayPal order, a pending one paid otherwise, and the payment
// name in other capitals.
TEST_F(ShopOrderImportTest, APaymentImportWritesTheReceiptAndItsSplitsInThePaymentAccount) {
    link.quobiFactures = 0;
    Order other = Big("46", "CB");
    other.payStatus = "pending";
    Order capitals = Big("47", "PayPal");
    EXPECT_TRUE(Import({Big(), other, capitals}));
    // One past the last id, 47, although order 46 is still pending: an unpaid order is taken as
    // well.
    EXPECT_EQ(link.quobiIndex, 48u);

    QLRCompte& paypal = Compte(courant);
    const std::vector<Operation> paid = Operations(paypal);
    ASSERT_EQ(paid.size(), 2u) << "PayPal in any case";
    const Operation& operation = paid[0];
    EXPECT_EQ(Bytes(operation.libelle), "Vente QUOBI - Martin Luc");
    EXPECT_DOUBLE_EQ(operation.montant, 116.0);
    EXPECT_NEAR(operation.montantTva, 19.33, 1e-9);
    EXPECT_EQ(operation.status, operation_status::kCommitted);
    // The order's number becomes U and six digits, padded with zeros: 45 gives U000045.
    EXPECT_EQ(Bytes(operation.noPiece), "U000045");
    EXPECT_EQ(operation.mois, 3);
    EXPECT_EQ(Name(paypal.GetModesSet(), operation.mode), "Paypal");
    EXPECT_EQ(Name(paypal.GetCategoriesSet(), operation.categorie), "Ventes");
    EXPECT_EQ(Name(paypal.GetTiersSet(), operation.tiers), "Clients QU\x85" "BI");
    EXPECT_EQ(Name(paypal.GetTauxTVASet(), operation.tva), "V19,6");
    const std::vector<SousOperation> splits = Splits(paypal, operation);
    // Stops the test here on another count, as the loop below indexes `expected` by the number of
    // splits.
    ASSERT_EQ(splits.size(), 4u);
    const struct {
        const char* libelle;
        double montant;
        double montantTva;
        const char* taux;
        const char* categorie;
    } expected[] = {
        {"Frais de port", 6.0, 1.0, "V19,6", "Frais de port"},
        {"Remise", -10.0, -1.67, "V19,6", "Remise"},
        {"Bol", 24.0, 4.0, "", "Ventes"},
        {"Plat", 96.0, 16.0, "V19,6", "Ventes"},
    };
    // Shipping and discount come before the order's lines. Amounts include VAT and are multiplied
    // by the quantity: Bol is 2 x 12 = 24 with 2 x 2 = 4 of VAT. The four add up to the operation:
    // 6 - 10 + 24 + 96 = 116.
    for (std::size_t n = 0; n < splits.size(); ++n) {
        SCOPED_TRACE(expected[n].libelle);
        EXPECT_EQ(Bytes(splits[n].libelle), expected[n].libelle);
        EXPECT_DOUBLE_EQ(splits[n].montant, expected[n].montant);
        EXPECT_NEAR(splits[n].montantTva, expected[n].montantTva, 1e-9);
        EXPECT_EQ(splits[n].tva == 0 ? "" : Name(paypal.GetTauxTVASet(), splits[n].tva), expected[n].taux)
            << "a rate of 20 % is none of the two the shop knows";
        EXPECT_EQ(Name(paypal.GetCategoriesSet(), splits[n].categorie), expected[n].categorie);
    }

    // An order not paid by PayPal goes to the second account even when its payment matches neither
    // mode; its mode then stays 0, and being pending it is planned rather than committed.
    const std::vector<Operation> others = Operations(Compte(livret));
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].mode, 0) << "neither PayPal nor the other kind";
    EXPECT_EQ(others[0].status, operation_status::kPlanned);
    EXPECT_EQ(Bytes(others[0].noPiece), "U000046");
}

TEST_F(ShopOrderImportTest, ADocumentImportWritesTheInvoiceAndWithTheListItsOperation) {
    Order shipped = Big();
    shipped.shipto = true;
    Order unpaid = Big("46");
    unpaid.payStatus = "pending";
    // Handing the list's module to the import is what gives the invoice an account operation; the
    // last import of this test leaves it out.
    QLRUserFactures module(group, false);
    EXPECT_TRUE(Import({shipped, unpaid}, &module));
    EXPECT_EQ(link.quobiIndex, 47u);
    const std::vector<Facture> documents = Documents();
    ASSERT_EQ(documents.size(), 2u);
    const Facture& facture = documents[0];
    const FactureHeader& header = facture.header;
    EXPECT_EQ(Bytes(header.numero), "U000045");
    EXPECT_EQ(Bytes(header.libelle), "Facture QUOBI - Martin Luc");
    EXPECT_EQ(header.etat, FactureHeader::kFacture);
    EXPECT_EQ(header.modalite, 14);
    EXPECT_EQ(Name(group.GetTiersSet(), header.client), "Clients QU\x85" "BI");
    EXPECT_EQ(header.hasLivraison, 1);
    EXPECT_EQ(Bytes(facture.livraison.ville), "Lyon");
    const struct {
        const char* libelle;
        double pu;
        const char* taux;
        const char* article;
    } expected[] = {
        {"Bol", 10.0, "", "Bol"},
        {"Plat", 80.0, "V19,6", "Plat"},
        {"Frais de port", 5.0, "V19,6", "Frais de port"},
        {"Remise", -8.33, "V19,6", "Remise"},
    };
    // Here the order's lines come first, and prices are per unit without VAT: 12 - 2 = 10, 96 - 16
    // = 80, 6 - 1 = 5, and -(10 - 1.67) = -8.33 for the discount.
    ASSERT_EQ(facture.CountLignes(), 4u);
    for (std::uint32_t n = 1; n <= 4; ++n) {
        const LigneFacture ligne = facture.GetLigne(n);
        SCOPED_TRACE(expected[n - 1].libelle);
        EXPECT_EQ(Bytes(ligne.libelle), expected[n - 1].libelle);
        EXPECT_NEAR(ligne.pu, expected[n - 1].pu, 1e-9);
        EXPECT_EQ(ligne.tauxTVA == 0 ? "" : Name(group.GetTauxTVASet(), ligne.tauxTVA), expected[n - 1].taux);
        EXPECT_EQ(Name(group.GetArticlesSet(), ligne.article), expected[n - 1].article);
    }
    // Bol has no rate, so its 2 x 10 enters the total without VAT: 20 + 96 + 6 - 10 = 112. The
    // discount rounded to 8.33 gives 9.996 at 20 %, which the tolerance absorbs.
    EXPECT_NEAR(header.total_ttc, 20.0 + 96.0 + 6.0 - 10.0 + 0.0, 0.02) << header.total_ttc;
    EXPECT_NE(header.operation, 0u) << "the list's import keeps the invoice's operation";
    EXPECT_EQ(header.compte, static_cast<std::uint16_t>(courant));
    EXPECT_EQ(header.soldee, 1) << "paid";
    EXPECT_EQ(documents[1].header.soldee, 0);
    // Both orders are PayPal ones; the payment status alone moves modalite from 14 to 2.
    EXPECT_EQ(documents[1].header.modalite, 2);

    Import({Big("47")});
    EXPECT_EQ(Documents().back().header.operation, 0u) << "without the list, no operation";
}

TEST_F(ShopOrderImportTest, DollarsAreConvertedInTheAccountOnlyAndKept) {
    const OSType dollar = AddDollar();
    // Guards the test itself: if conversion changed nothing, the comparisons below would hold
    // without one.
    ASSERT_NE(group.ConvertToMainDevise(dollar, 100.0), 100.0);
    Order order = Big();
    // In small letters on purpose: the operation must still carry the code USD.
    order.currency = "usd";
    link.quobiFactures = 0;
    EXPECT_TRUE(Import({order}));
    QLRCompte& compte = Compte(courant);
    const Operation operation = Operations(compte).at(0);
    EXPECT_EQ(operation.deviseOrigine, TextCode("USD"));
    EXPECT_DOUBLE_EQ(operation.montantOrigine, 116.0);
    EXPECT_DOUBLE_EQ(operation.montant, group.ConvertToMainDevise(dollar, 116.0));
    // Splits are converted one by one from their own original amounts, just as the operation is.
    for (const SousOperation& split : Splits(compte, operation)) {
        EXPECT_EQ(split.deviseOrigine, TextCode("USD"));
        EXPECT_DOUBLE_EQ(split.montant, group.ConvertToMainDevise(dollar, split.montantOrigine));
    }

    link.quobiFactures = 1;
    // An order in the main currency goes in between, so the dollar invoice read below is the last
    // of two.
    EXPECT_TRUE(Import({Big("46")}));
    order.id = "47";
    EXPECT_TRUE(Import({order}));
    const Facture facture = Documents().back();
    EXPECT_NEAR(facture.GetLigne(2).pu, 80.0, 1e-9) << "the invoice keeps the dollars";
}

TEST_F(ShopOrderImportTest, AStopKeepsTheOrdersBeforeAndTheIndexAfterThem) {
    Order third = Big("47");
    // Leaves the currency tag out of the third order, so that reading fails after two good ones.
    third.without = "currency";
    prompts.ExpectAlert("Erreur de donn\xC3\xA9" "es lues (pas de balise <result.orders.order.currency>).");
    EXPECT_FALSE(Import({Big("45"), Big("46"), third}));
    EXPECT_EQ(Documents().size(), 2u);
    // The index points at the order that failed, 47, so the next run begins with it instead of
    // skipping it or repeating 45 and 46.
    EXPECT_EQ(link.quobiIndex, 47u);
    QLRUserSiteMarchandPrefs stored;
    group.GetSiteMarchandPrefs(stored);
    EXPECT_EQ(stored.quobiIndex, 47u) << "the group follows after each order";

    prompts.ExpectAlert("Num\xC3\xA9ro de commande QUOBI trop long : 123456789012");
    EXPECT_FALSE(Import({Big("48"), Big("123456789012")}));
    EXPECT_EQ(Documents().size(), 3u);
    EXPECT_EQ(link.quobiIndex, 49u);

    link.quobiFactures = 0;
    // No account has this id. The order is never reached: both accounts are opened before the
    // fetch, PayPal's first, so a missing Ogone account stops even a page of PayPal orders.
    link.quobiComptePaypal = 999;
    prompts.ExpectAlert("Impossible d'ouvrir le compte pour les r\xC3\xA8glements Paypal.");
    EXPECT_FALSE(Import({Big("50")}));
    link.quobiComptePaypal = static_cast<std::uint16_t>(courant);
    link.quobiCompteOgone = 999;
    prompts.ExpectAlert("Impossible d'ouvrir le compte pour les r\xC3\xA8glements Ogone.");
    EXPECT_FALSE(Import({Big("50")}));
    EXPECT_EQ(link.quobiIndex, 49u);
    // The two requests are those of the first two runs, which each stopped within their first
    // page.
    EXPECT_EQ(server.Requests().size(), 2u) << "nothing fetched without the accounts";
}

// The accounts list's command reaches the import through the group's services, the balances
// still going to the services installed before.
class FormerAccountsServices : public QLRGroupAccountsServices {
public:
    void RunSendSoldesAssistant(QLRUserPreferences&) override { ++assistants; }
    int assistants = 0;
};

TEST_F(ShopOrderImportTest, TheAccountsListImportsWithoutAListModule) {
    FormerAccountsServices former;
    // Must come before InstallShopOrderImport, which keeps the services it finds in order to pass
    // the balances on to them.
    SetGroupAccountsServices(&former);
    InstallShopOrderImport();
    GetGroupAccountsServices().RunSendSoldesAssistant(group);
    EXPECT_EQ(former.assistants, 1);
    server.Answer("/x/orders/list.xml", testing_http::ScriptedAnswer{200, {}, testing_shop::Page({Big()}), 0, "", {}});
    EXPECT_TRUE(GetGroupAccountsServices().ImportShopOrders(group, link, false, false));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0].header.operation, 0u);
    // `former` is local to this test, so the services that refer to it are removed before it goes
    // out of scope.
    SetGroupAccountsServices(nullptr);
}

}  // namespace

namespace {

// The import under the network policy the program's start-up installs, which admits no shop: the
// test only adds its server's certificate to the trusted ones.
class ShopOrderImportInProgramTest : public ShopOrderImportTest {
protected:
    // Runs after the base constructor and so replaces the policy that the fixture's own `policy`
    // member had set up for the server.
    ShopOrderImportInProgramTest() {
        platform::NetworkPolicy trusting;
        trusting.TrustCertificate(testing_http::LocalHttpServer::TrustedCertificate());
        platform::SetNetworkPolicy(trusting);
        InstallFrameworkInternetServices();
    }
    // Runs before the base class takes down its server and policy, and clears the process-wide
    // hooks for the next test.
    ~ShopOrderImportInProgramTest() override {
        SetMakerHostObserver(nullptr);
        SetInternetServices(nullptr);
    }
};

// The shop's site in the settings lets its own host through, on its own port, and no other.
TEST_F(ShopOrderImportInProgramTest, TheShopsSiteIsReachedAndNoOtherHost) {
    const int port = server.Port();
    // Without this the test would prove nothing: the host has to be refused before the import for
    // its admission to come from the settings.
    ASSERT_FALSE(platform::GetNetworkPolicy().AllowsHost("127.0.0.1", port));
    EXPECT_TRUE(Import({Big()}));
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_EQ(link.quobiIndex, 46u);
    const platform::NetworkPolicy policy = platform::GetNetworkPolicy();
    EXPECT_TRUE(policy.AllowsHost("127.0.0.1", port));
    // Picks a port other than the server's, even if the server happens to listen on 443.
    EXPECT_FALSE(policy.AllowsHost("127.0.0.1", port == 443 ? 444 : 443));
    // The same machine under another name is still refused: the host is admitted as the settings
    // write it.
    EXPECT_FALSE(policy.AllowsHost("localhost", port));
}

}  // namespace
