/*
 * Builds the shop's XML answers as text, from plain structs whose defaults make a valid, paid
 * order of one line. A test changes some fields, then Page wraps the orders, which OrderXml writes
 * from their elements and LineXml from their lines. Values are strings and go into the text
 * unescaped and unchecked, so a test can write malformed numbers or dates, but must itself keep
 * markup characters out of them. For faults the structs cannot express, tests edit the resulting
 * text, and so depend on its exact spelling.
 */
#pragma once
// The online shop's answers as the tests write them: an order of the list with every element, one
// of which may be left out, its lines, and the pages that hold them.

#include <string>
#include <vector>

namespace testing_shop {

// The price, the VAT amount and the VAT rate end up in the `part` element of `amount`, `vat` and
// `vatrate`; the `ship` beside each is fixed at 0.
struct OrderLine {
    std::string quantity = "1";
    std::string name = "Article";
    std::string reference = "REF";
    std::string price = "10";
    std::string vat = "0";
    std::string rate = "0";
};

struct Order {
    std::string id = "1";
    std::string date = "2024-03-10T09:30:00";
    std::string payStatus = "paid";
    std::string paymenttype = "paypal";
    std::string currency = "EUR";
    std::string part = "10";
    std::string ship = "0";
    std::string discount = "0";
    std::string salestax = "0";
    std::string vatPart = "0";
    std::string vatShip = "0";
    std::string vatDiscount = "0";
    std::string firstname = "Luc";
    std::string lastname = "Martin";
    // When set, a shipping address is written with the same content as the billing one.
    bool shipto = false;
    std::vector<OrderLine> lines = {OrderLine{}};
    // An element of the order (its path below `order`, "amount/part" say) left out.
    std::string without;
};

// Returns nothing when the path is the one to leave out. Paths are not empty, so the default empty
// `without` drops no element. Leaving out a parent such as "amount" drops its children too, as
// they are its content.
inline std::string Element(const Order& order, const std::string& path, const std::string& name,
                           const std::string& content) {
    if (order.without == path)
        return "";
    return "<" + name + ">" + content + "</" + name + ">";
}

// Does not look at `without`: an element of a line can be removed only by editing the text.
inline std::string LineXml(const OrderLine& line) {
    return "<line><quantity>" + line.quantity + "</quantity><item><name>" + line.name + "</name><reference>" +
           line.reference + "</reference></item><amount><part>" + line.price +
           "</part><ship>0</ship></amount><vat><part>" + line.vat + "</part><ship>0</ship></vat><vatrate><part>" +
           line.rate + "</part><ship>0</ship></vatrate></line>";
}

inline std::string OrderXml(const Order& order) {
    // The full path decides whether the element is left out, while its last part names the tag:
    // "vat/discount" is written as "discount" and stays distinct from "amount/discount".
    const auto e = [&order](const std::string& path, const std::string& content) {
        const std::size_t slash = path.rfind('/');
        return Element(order, path, slash == std::string::npos ? path : path.substr(slash + 1), content);
    };
    std::string lines;
    for (const OrderLine& line : order.lines)
        lines += LineXml(line);
    const std::string address = "<firstname>" + order.firstname + "</firstname><lastname>" + order.lastname +
                                "</lastname><address>3 rue des Lilas</address><city>Lyon</city><state>B\xC3\xA2timent "
                                "B</state><zip>69003</zip><country>France</country>";
    // `shipto` is written directly and not through the helper, so `without` has no effect on it.
    // An order without lines still gets an empty `lines` element.
    return "<order>" + e("id", order.id) + e("date", order.date) + e("status", "done") +
           e("payStatus", order.payStatus) + e("paymenttype", order.paymenttype) + e("taxtype", "vat") +
           e("shipcalctype", "weight") + e("currency", order.currency) +
           e("amount", e("amount/part", order.part) + e("amount/ship", order.ship) +
                           e("amount/discount", order.discount) + e("amount/salestax", order.salestax)) +
           e("vat", e("vat/part", order.vatPart) + e("vat/ship", order.vatShip) +
                        e("vat/discount", order.vatDiscount)) +
           e("billto", address) + (order.shipto ? "<shipto>" + address + "</shipto>" : "") + e("lines", lines) +
           "</order>";
}

// The status is success whatever the orders hold, so a reader gets as far as the orders and any
// fault placed in them.
inline std::string Page(const std::vector<Order>& orders) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<result><status>success</status><orders>";
    for (const Order& order : orders)
        text += OrderXml(order);
    return text + "</orders></result>";
}

// The answer that ends the list.
inline std::string EmptyPage() {
    return "<result><status>success</status><orders></orders></result>";
}

}  // namespace testing_shop
