// The shop's order list: the request of each page, the answer's checks and their messages, how
// an order and its lines are read, and the pages fetched in turn from a local server.

#include "app/business/sales/ShopOrderList.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/DateText.h"
#include "tests/app/business/sales/ShopTesting.h"
#include "tests/testing/LocalHttpServer.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_shop::Order;
using testing_shop::OrderLine;
using testing_shop::Page;

// The literal is split after \xA9 because a hex escape takes in every hex digit that follows:
// joined to "charger", its c would become part of the escape. Here both spell é in UTF-8, the form
// in which alerts are compared.
constexpr const char* kCannotDownload = "Impossible de t\xC3\xA9l\xC3\xA9" "charger les derni\xC3\xA8res ventes du site QUOBI.";

// Builds the message for an element the reader did not find, from its dotted path below `result`:
// "orders.order.id" gives "<result.orders.order.id>". The literal is split before "es" because e
// is a hex digit and would extend the escape.
std::string Missing(const std::string& path) {
    return "Erreur de donn\xC3\xA9" "es lues (pas de balise <result." + path + ">).";
}

// Holds the link preferences that a reading starts from and advances, the scripted alerts, and the
// orders handed to the callback. Tests change `link` through SetSite, SetKey and quobiIndex before
// they read.
class ShopOrderListTest : public ::testing::Test {
protected:
    // French is set before any reading, so that amounts written with a point have to be understood
    // in a locale whose decimal sign is the comma.
    ShopOrderListTest() {
        testing_locale::UseLocale("fr_FR");
        link.quobi = 1;
        SetSite("https://boutique.example");
        SetKey("cle42");
    }
    // The locale is state of the whole process, so it is put back here or the tests that run next
    // would inherit French.
    ~ShopOrderListTest() override { testing_locale::UseLocale(""); }

    void SetSite(const std::string& site) { P(site).CopyTo(link.quobiWebSite); }
    void SetKey(const std::string& key) { P(key).CopyTo(link.quobiKey); }

    // The page read with every order taken (unless `refuse` answers true), the orders kept.
    ShopPageEnd Read(const std::string& body) {
        // The size is passed with the block, so the body is read by its length and not up to a
        // terminating zero.
        CPStackHandle bytes = CPStackHandle::FromBlock(body.data(), static_cast<std::uint32_t>(body.size()));
        // The 2 is the number of decimals order amounts are rounded to. The callback stores a
        // copy, since the order is lent by reference for the call, and its true answer lets the
        // reading go on to the next order.
        return ReadShopOrderPage(bytes.GetHandle(), 2, link, [this](const ShopOrder& order) {
            taken.push_back(order);
            return true;
        });
    }

    testing_prompts::ScriptedPrompts prompts;
    QLRUserSiteMarchandPrefs link;
    std::vector<ShopOrder> taken;
};

// The address is built in a Str255, which holds 255 characters at most. A key cut short would
// still look like a key, so an address that does not fit has to be refused whole and the output
// left empty.
TEST_F(ShopOrderListTest, TheRequestAsksFromTheStartIndexAndIsNeverSentCut) {
    const std::string site(200, 'a');
    // Index 0 adds no `start` parameter. In the third case the key holds & and =, which unescaped
    // would add a `start` of its own; the byte E9 is escaped as it stands, to %E9, and is not
    // turned into UTF-8 first. The last case overflows through the index alone: "&start=7" adds 8
    // characters to an address already at 255.
    const struct {
        std::string site;
        std::string key;
        std::uint32_t index;
        bool made;
        std::string url;
    } cases[] = {
        {"https://boutique.example", "cle42", 0, true, "https://boutique.example/x/orders/list.xml?auth=cle42"},
        {"https://boutique.example", "cle42", 1, true, "https://boutique.example/x/orders/list.xml?auth=cle42&start=1"},
        {"https://boutique.example", "a&start=9 \xE9", 46, true,
         "https://boutique.example/x/orders/list.xml?auth=a%26start%3D9%20%E9&start=46"},
        {"https://boutique.example", "Az09-._~", 0, true, "https://boutique.example/x/orders/list.xml?auth=Az09-._~"},
        // 200 + 24 + 31 characters fill 255 exactly; one more does not fit, nor the start index.
        {site, std::string(31, 'k'), 0, true, site + "/x/orders/list.xml?auth=" + std::string(31, 'k')},
        {site, std::string(32, 'k'), 0, false, ""},
        {site, std::string(31, 'k'), 7, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        SetSite(c.site);
        SetKey(c.key);
        link.quobiIndex = c.index;
        // The buffer starts as the Pascal string "xyz", so the empty result expected of a refused
        // address shows that the output was cleared and not merely left alone.
        Str255 url = {3, 'x', 'y', 'z'};
        EXPECT_EQ(MakeShopOrdersUrl(link, url), c.made);
        EXPECT_EQ(Bytes(url), c.url);
    }
}

// One order mixes the spellings the reader must accept: a point and a comma as decimal sign, a
// status value and element names in capitals, a product id in place of a reference, and a line
// without quantity.
TEST_F(ShopOrderListTest, AnOrderIsReadWhateverTheCaseOfItsNamesAndTheLocale) {
    Order order;
    order.id = "45";
    order.date = "2013-07-04T10:00:00";
    order.part = "1.234";
    order.ship = "1,5";
    order.discount = "2.345";
    order.payStatus = "PAID";
    order.shipto = true;
    OrderLine line;
    line.quantity = "2";
    line.price = "12.3456";
    line.vat = "2.0576";
    line.rate = "0.2";
    line.name = std::string(120, 'n');
    line.reference = "";
    std::string xml = testing_shop::LineXml(line);
    // 23 is the length of "<reference></reference>", which is found because the reference was set
    // empty just above. The item is left with a product id and no reference element at all.
    xml.replace(xml.find("<reference></reference>"), 23, "<productid>PROD-0001234567</productid>");
    OrderLine bare;
    std::string noQuantity = testing_shop::LineXml(bare);
    // The whole element is erased, tags included, so the quantity is absent and not just empty.
    noQuantity.erase(noQuantity.find("<quantity>"), std::string("<quantity>1</quantity>").size());
    // With no lines the page holds "<lines></lines>", 15 characters, which the replacement below
    // swaps for the two edited lines.
    order.lines.clear();
    std::string page = Page({order});
    // This comes before the capitals are written, while the tags still have their usual spelling.
    // The search text of the loop below has no opening bracket, so it finds opening and closing
    // tags alike and both change together, which keeps the XML well formed.
    page.replace(page.find("<lines></lines>"), 15, "<lines>" + xml + noQuantity + "</lines>");
    // Names in capitals, as another service's version may write them.
    for (const char* name : {"orders>", "payStatus>"})
        for (std::size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + 1))
            for (std::size_t n = 0; name[n] != '>'; ++n)
                page[at + n] = static_cast<char>(std::toupper(static_cast<unsigned char>(page[at + n])));

    EXPECT_EQ(Read(page), ShopPageEnd::kAllTaken);
    ASSERT_EQ(taken.size(), 1u);
    const ShopOrder& read = taken[0];
    EXPECT_EQ(Bytes(read.id), "45");
    // The time of day, 10:00, has no effect on the date read; the arguments are day, month, year.
    EXPECT_EQ(read.date, MakeCPDate(4, 7, 2013)) << "the day, at noon";
    EXPECT_DOUBLE_EQ(read.part, 1.23) << "order amounts rounded to the group's decimals";
    EXPECT_DOUBLE_EQ(read.ship, 1.5);
    EXPECT_DOUBLE_EQ(read.discount, 2.35);
    // The value was written "PAID", so the status is compared without regard to case, as the
    // element names are.
    EXPECT_TRUE(read.IsPaid());
    EXPECT_TRUE(read.IsPaypal());
    EXPECT_FALSE(read.IsInDollars());
    EXPECT_EQ(Bytes(read.billto.nom), "Martin");
    // The state element fills the second address line. Its UTF-8 â (C3 A2) has become the single
    // byte 89, which is â in Mac Roman, the encoding of these Pascal strings.
    EXPECT_EQ(Bytes(read.billto.adresse2), "B\x89timent B");
    EXPECT_EQ(Bytes(read.billto.cp), "69003");
    EXPECT_TRUE(read.hasShipto);
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(read.lines[0].price, 12.3456) << "line values are not rounded";
    EXPECT_DOUBLE_EQ(read.lines[0].vat, 2.0576);
    EXPECT_DOUBLE_EQ(read.lines[0].vatRate, 0.2);
    EXPECT_DOUBLE_EQ(read.lines[0].quantity, 2.0);
    // The 120 characters written are cut to 99.
    EXPECT_EQ(Bytes(read.lines[0].name), std::string(99, 'n'));
    EXPECT_EQ(Bytes(read.lines[0].reference), "PROD-0001234") << "the product id, cut to 12";
    EXPECT_DOUBLE_EQ(read.lines[1].quantity, 1.0) << "one without a quantity";
    // The next start index is the id taken plus one, 45 + 1, so the same order is not asked for
    // again.
    EXPECT_EQ(link.quobiIndex, 46u);
}

// Orders are handed over as they are read, so a fault in a later one leaves the earlier ones taken
// and the index moved past them. The faulty order itself leaves no trace, and those after it are
// not reached.
TEST_F(ShopOrderListTest, AMalformedAnswerStopsWithItsMessageAfterTheOrdersBefore) {
    // Taking the vector by value lets the table below pass braced lists of orders.
    const auto page = [](std::vector<Order> orders) { return Page(orders); };
    const auto without = [](const char* id, const std::string& element) {
        Order order;
        order.id = id;
        order.without = element;
        return order;
    };
    Order first;
    first.id = "7";
    // Copies of `first` differ in one value besides the id, so the message can come from that
    // value alone. The date lacks its leading zeros, and "8a" must not pass for 8.
    Order shortDate = first;
    shortDate.id = "8";
    shortDate.date = "2024-3-1";
    Order letters = first;
    letters.id = "8a";
    Order badLine = first;
    badLine.id = "8";
    std::string noVatRate = page({first, badLine});
    // The search from the end finds the rate of the second order, so the first stays whole and is
    // taken. The 10 is the length of "</vatrate>", which makes the erased span end just after the
    // closing tag.
    const std::size_t rate = noVatRate.rfind("<vatrate>");
    noVatRate.erase(rate, noVatRate.find("</vatrate>", rate) + 10 - rate);
    const struct {
        const char* name;
        std::string body;
        std::string message;
        std::size_t taken;
    } cases[] = {
        {"not xml", "<html>", "Erreur de donn\xC3\xA9" "es lues (pas de balise <result>).", 0},
        {"no status", "<result><orders/></result>", "Erreur de donn\xC3\xA9" "es lues (pas de balise <result.status>).", 0},
        {"an error with its message", "<result><status>error</status><message>Cl\xC3\xA9 inconnue</message></result>",
         "Cl\xC3\xA9 inconnue", 0},
        {"an Error without message", "<result><status>Error</status></result>", "Le site QUOBI a signal\xC3\xA9 une erreur.", 0},
        {"another status", "<result><status>pending</status><orders/></result>",
         "Le site QUOBI a signal\xC3\xA9 une erreur.", 0},
        {"the second of three without currency", page({first, without("8", "currency"), without("9", "")}),
         Missing("orders.order.currency"), 1},
        {"without amount", page({without("8", "amount")}), Missing("orders.order.amount"), 0},
        {"without vat's discount", page({first, without("8", "vat/discount")}), Missing("orders.order.vat.discount"), 1},
        {"without billto", page({without("8", "billto")}), Missing("orders.order.billto"), 0},
        {"without lines", page({without("8", "lines")}), Missing("orders.order.lines"), 0},
        {"a line without vatrate", noVatRate, Missing("orders.order.lines.line.vatrate"), 1},
        {"a short date", page({first, shortDate}), Missing("orders.order.date"), 1},
        {"an id of letters", page({first, letters}), Missing("orders.order.id"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        taken.clear();
        // Start index 3 lies below the ids 7 and 8, so no order is skipped as already taken. After
        // order 7 the index is 8; when the faulty order comes first it stays at 3.
        link.quobiIndex = 3;
        // The alert is announced before the reading that raises it.
        prompts.ExpectAlert(c.message);
        EXPECT_EQ(Read(c.body), ShopPageEnd::kStopped);
        EXPECT_EQ(taken.size(), c.taken);
        EXPECT_EQ(link.quobiIndex, c.taken == 0 ? 3u : 8u) << "after the first order only";
    }
}

// Three ways to the same quiet end, with no alert announced: an empty list, a success without any
// orders element, and an order with id 1 while the start index is 5. The second also writes its
// status in capitals.
TEST_F(ShopOrderListTest, AnAnswerWithoutOrdersOrFromBeforeTheStartEndsTheList) {
    for (const std::string& body : {testing_shop::EmptyPage(), std::string("<result><status>SUCCESS</status></result>"),
                                   Page({Order{}})}) {
        link.quobiIndex = 5;
        EXPECT_EQ(Read(body), ShopPageEnd::kListEnded) << body;
        EXPECT_TRUE(taken.empty()) << "an order before the start index asked for is not taken again";
        EXPECT_EQ(link.quobiIndex, 5u);
    }
}

// Runs the full loop of request and reading against a local server, where the base fixture reads
// one page from memory.
class ShopOrderServerTest : public ShopOrderListTest {
protected:
    // The base constructor has already set a site, which is replaced here by the address of the
    // local server.
    ShopOrderServerTest() : policy(server.Policy()) { SetSite(server.Url("")); }

    bool ReadAll() {
        return ReadShopOrders(link, 2, [this](const ShopOrder& order) {
            taken.push_back(order);
            // The list ends when a page brings no new order, so the empty page is put in place
            // while the second order is being taken, ready for the request that follows.
            if (taken.size() == 2)
                Serve(testing_shop::EmptyPage());
            return true;
        });
    }
    void Serve(const std::string& body, int status = 200) {
        // The path is given without its query, so one answer serves requests with any key or start
        // index, and a later call sets what the next request receives.
        server.Answer("/x/orders/list.xml", testing_http::ScriptedAnswer{status, {}, body, 0, "", {}});
    }
    // Lists path and query of the requests received, so a test can compare the start indexes asked
    // for.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const testing_http::RecordedRequest& request : server.Requests())
            targets.push_back(request.target);
        return targets;
    }

    // Members are built in the order of their declaration, and the policy is made from the server,
    // so the server has to stay first. It also outlives the policy on destruction.
    testing_http::LocalHttpServer server;
    testing_http::ScopedNetworkPolicy policy;
};

// Ids 12 and 15 leave a gap: the next request must start from the last id plus one, 13 and then
// 16, and not from a count of the orders taken.
TEST_F(ShopOrderServerTest, PagesAreFetchedInTurnFromTheOrderAfterTheLastTaken) {
    Order first;
    first.id = "12";
    Order second;
    second.id = "15";
    Serve(Page({first}));
    // The second page is served once the first order was taken, the empty one after the second.
    bool served = false;
    // The callback changes the server's answer while a page is being read, which affects the next
    // request and not the page in hand.
    const bool ended = ReadShopOrders(link, 2, [&](const ShopOrder& order) {
        taken.push_back(order);
        Serve(served ? testing_shop::EmptyPage() : Page({second}));
        served = true;
        return true;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"/x/orders/list.xml?auth=cle42",
                                                   "/x/orders/list.xml?auth=cle42&start=13",
                                                   "/x/orders/list.xml?auth=cle42&start=16"}));
    EXPECT_EQ(link.quobiIndex, 16u);
}

// The result tells whether any page was read whole: a failure on the first request gives false,
// the same failure after a page gives true, since the orders before it are kept. The alert is
// shown in both cases.
TEST_F(ShopOrderServerTest, AFailedFetchIsToldAndEndsTheListOnlyAfterAWholePage) {
    Serve("", 404);
    prompts.ExpectAlert(kCannotDownload);
    EXPECT_FALSE(ReadAll());

    Order first;
    first.id = "3";
    Serve(Page({first}));
    prompts.ExpectAlert(kCannotDownload);
    // Order 3 moves the index to 4, and the request for the next page then meets status 500. The
    // index stays at 4, from where a later reading can go on.
    const bool ended = ReadShopOrders(link, 2, [&](const ShopOrder& order) {
        taken.push_back(order);
        Serve("", 500);
        return true;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(link.quobiIndex, 4u);
}

TEST_F(ShopOrderServerTest, ARequestThatWouldBeCutIsNeverSent) {
    // The key and the 24 characters of the path and parameter make 274, beyond 255 whatever the
    // site. A good page is served all the same, so a request sent by mistake would be recorded and
    // its order taken.
    SetKey(std::string(250, 'k'));
    Serve(Page({Order{}}));
    prompts.ExpectAlert(kCannotDownload);
    EXPECT_FALSE(ReadAll());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(link.quobiIndex, 0u);
}

}  // namespace
