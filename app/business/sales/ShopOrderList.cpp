/*
 * Pages through the shop's order list, turns each XML order into a ShopOrder and hands it to the
 * caller's function. ReadShopOrders builds a request from the link, downloads it and gives the
 * answer to ReadShopOrderPage, which checks the status, then reads, hands over and counts off the
 * orders one by one. The link's start index is the one state that ties the pages together: each
 * request is built from it, and it moves only once an order has been taken. A reading error is
 * shown where it is found and travels up as false or kStopped, so callers add no message of their
 * own.
 */
#include "app/business/sales/ShopOrderList.h"

#include "app/shell/QLRTexts.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/internet/html/CPHtmlWebSession.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/text/TextServices.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kCannotDownload = "Impossible de télécharger les dernières ventes du site QUOBI.";
// String list 278: currency codes; item 6 the US dollar's.
constexpr std::int16_t kCurrencyCodes = 278;
constexpr std::int16_t kDollarCode = 6;
// One below the 32-bit maximum, so that the "plus 1" applied to the last order's number still
// fits: 0xFFFFFFFE becomes 0xFFFFFFFF and does not wrap to 0.
constexpr std::uint32_t kLastIndex = 0xFFFFFFFEu;

CPPString Text(const char* text) {
    return CPPString::FromCString(text);
}

bool Same(ConstStringPtr text, const char* word) {
    return EqualPStrings(text, Text(word), false);
}

void Warn(const char* utf8) {
    ShowWarningAlert(MacRomanText(utf8).GetPtr());
}

// "Erreur de données lues (pas de balise <result.orders.order.…>)."; false for the caller.
bool MissingElement(const std::string& path) {
    // Paths are passed without the leading "result.", which is added here: "orders.order.id" is
    // shown as <result.orders.order.id>. The answer is always false, so a reader can report and
    // give up in one return statement.
    Warn(("Erreur de données lues (pas de balise <result." + path + ">).").c_str());
    return false;
}

using Node = std::unique_ptr<CPXMLNode>;

// The node found belongs to the caller through the unique_ptr. The pointer starts null, so a
// missing child gives an empty Node that can be tested like a bool.
Node Child(const CPXMLTree& parent, const char* name) {
    CPXMLNode* node = nullptr;
    parent.GetFirstChildNamed(Text(name), node);
    return Node(node);
}

// Each child of that name from the first, walked once (a page may hold thousands); false as soon
// as `visit` answers false.
template <typename Visit>
bool ForEachChildNamed(const CPXMLTree& parent, const char* name, Visit visit) {
    const CPPString wanted = Text(name);
    const std::int32_t count = parent.GetChildCount();
    // Children are numbered from 1, and the count covers nodes of every kind, not just the
    // elements looked for.
    for (std::int32_t n = 1; n <= count; ++n) {
        CPXMLNode* node = nullptr;
        if (!parent.GetChildAt(n, node))
            break;
        // Owned at once, so that the node is released on every way out of this turn: the skip, the
        // early false and the normal end.
        const Node child(node);
        Str255 childName{};
        if (child->GetKind() != CPXMLTree::kElementKind || !child->GetName(childName) ||
            !EqualPStrings(childName, wanted, false))
            continue;
        if (!visit(*child))
            return false;
    }
    return true;
}

// The visitor refuses the first match, which makes the walk answer false exactly when there is a
// match; hence the negation. The walk also stops there instead of running through the whole page.
bool HasChildNamed(const CPXMLTree& parent, const char* name) {
    return !ForEachChildNamed(parent, name, [](const CPXMLTree&) { return false; });
}

// The text of a required element, cut to `maximum`; false after its message.
bool RequiredText(const CPXMLTree& parent, const char* name, const std::string& path, StringPtr text,
                  int maximum = 255) {
    // Read into a full Str255 first and cut afterwards, because `text` may be a much shorter
    // field. `maximum` counts characters and leaves out the length byte, so the field needs one
    // byte more than that.
    Str255 whole{};
    if (!parent.GetChildTextNamed(Text(name), whole))
        return MissingElement(path);
    CopyPString(text, whole, maximum);
    return true;
}

// Every "." becomes the locale's separator, then the text is read as typed; nothing read is 0.
double NumberOf(ConstStringPtr text) {
    // Works on a copy, as the caller's text is const. Where the separator is a comma, "12.50"
    // becomes "12,50" and is read as 12.5; left with its point, it would not match what the locale
    // expects.
    Str255 local{};
    CopyPString(local, text, 255);
    const unsigned char separator = GetDecimalSeparatorChar();
    for (int n = 1; n <= local[0]; ++n)
        if (local[n] == '.')
            local[n] = separator;
    double value = 0.0;
    if (!PStringToDouble(local, value))
        return 0.0;
    return value;
}

bool RequiredNumber(const CPXMLTree& parent, const char* name, const std::string& path, double& value) {
    Str255 text{};
    if (!RequiredText(parent, name, path, text))
        return false;
    value = NumberOf(text);
    return true;
}

// `missing` stands in only for an absent element. One that is present but unreadable goes through
// NumberOf and gives 0, so a quantity of "abc" is 0 and not 1.
double OptionalNumber(const CPXMLTree& parent, const char* name, double missing) {
    Str255 text{};
    return parent.GetChildTextNamed(Text(name), text) ? NumberOf(text) : missing;
}

void OptionalText(const CPXMLTree& parent, const char* name, StringPtr text, int maximum) {
    Str255 whole{};
    // Emptied before the search, so that an absent element leaves an empty string rather than
    // whatever the field held.
    text[0] = 0;
    if (parent.GetChildTextNamed(Text(name), whole))
        CopyPString(text, whole, maximum);
}

void ReadAddress(const CPXMLTree& element, FactureAddress& address) {
    address = FactureAddress();
    OptionalText(element, "firstname", address.prenom, 31);
    OptionalText(element, "lastname", address.nom, 31);
    OptionalText(element, "address", address.adresse1, 70);
    OptionalText(element, "state", address.adresse2, 70);
    OptionalText(element, "zip", address.cp, 8);
    OptionalText(element, "city", address.ville, 30);
    OptionalText(element, "country", address.pays, 30);
}

// An empty text is refused. Length is not limited here: IdValue copes with numbers too long for 32
// bits.
bool IsDigits(ConstStringPtr text) {
    if (text[0] == 0)
        return false;
    for (int n = 1; n <= text[0]; ++n)
        if (text[n] < '0' || text[n] > '9')
            return false;
    return true;
}

// Year, month and day from "YYYY-MM-DD…", at noon.
bool ReadDate(const CPXMLTree& order, CPDate& date) {
    Str255 text{};
    if (!RequiredText(order, "date", "orders.order.date", text))
        return false;
    // The substrings below reach up to character 10, so a shorter text is turned away before they
    // are taken.
    if (text[0] < 10)
        return MissingElement("orders.order.date");
    const auto part = [&text](int start, int count) {
        return static_cast<std::uint32_t>(PStringToNum(CPPString::FromSubstring(text, start, count)));
    };
    // MakeCPDate takes day, month, year, the reverse of the text's order. "2024-03-15T10:00" gives
    // 15 from position 9, 3 from position 6 and 2024 from position 1; what follows character 10 is
    // ignored.
    date = MakeCPDate(part(9, 2), part(6, 2), part(1, 4));
    return true;
}

// The group element and each of its parts are required. The path grows with the depth, so a
// missing part is named in full, such as orders.order.amount.ship.
bool ReadAmounts(const CPXMLTree& order, const char* name, std::initializer_list<std::pair<const char*, double*>> parts) {
    const std::string path = std::string("orders.order.") + name;
    const Node element = Child(order, name);
    if (!element)
        return MissingElement(path);
    for (const auto& [part, value] : parts)
        if (!RequiredNumber(*element, part, path + "." + part, *value))
            return false;
    return true;
}

// The four elements item, amount, vat and vatrate must be there, but the values inside them may be
// missing: texts are then empty, numbers 0 and the quantity 1.
bool ReadLine(const CPXMLTree& line, ShopOrderLine& read) {
    const std::string path = "orders.order.lines.line.";
    const Node item = Child(line, "item");
    if (!item)
        return MissingElement(path + "item");
    const Node amount = Child(line, "amount");
    if (!amount)
        return MissingElement(path + "amount");
    const Node vat = Child(line, "vat");
    if (!vat)
        return MissingElement(path + "vat");
    const Node vatRate = Child(line, "vatrate");
    if (!vatRate)
        return MissingElement(path + "vatrate");
    read.quantity = OptionalNumber(line, "quantity", 1.0);
    OptionalText(*item, "name", read.name, 99);
    OptionalText(*item, "reference", read.reference, 12);
    // Taken when the reference is absent and also when it is present but empty; the product's id
    // is cut to the same 12 characters.
    if (read.reference[0] == 0)
        OptionalText(*item, "productid", read.reference, 12);
    read.price = OptionalNumber(*amount, "part", 0.0);
    read.vat = OptionalNumber(*vat, "part", 0.0);
    read.vatRate = OptionalNumber(*vatRate, "part", 0.0);
    return true;
}

// Expects digits only, which ReadShopOrder has checked. The loop stops as soon as the value passes
// kLastIndex, so even a 30-digit id cannot overflow 64 bits. Past that limit the result means only
// "too large" and is no longer the id itself.
std::uint64_t IdValue(ConstStringPtr id) {
    std::uint64_t value = 0;
    for (int n = 1; n <= id[0] && value <= kLastIndex; ++n)
        value = value * 10 + static_cast<std::uint64_t>(id[n] - '0');
    return value;
}

}  // namespace

bool ShopOrder::IsPaid() const {
    return Same(payStatus, "paid");
}

bool ShopOrder::IsPaypal() const {
    return Same(paymenttype, "paypal");
}

bool ShopOrder::IsOgone() const {
    return Same(paymenttype, "ogone");
}

bool ShopOrder::IsInDollars() const {
    return EqualPStrings(currency, CPPString::FromStringList(kCurrencyCodes, kDollarCode), false);
}

bool MakeShopOrdersUrl(const QLRUserSiteMarchandPrefs& link, StringPtr url) {
    // A Pascal string: the length is in byte 0 and the characters start at byte 1.
    std::string request(reinterpret_cast<const char*>(link.quobiWebSite + 1), link.quobiWebSite[0]);
    request += "/x/orders/list.xml?auth=";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int n = 1; n <= link.quobiKey[0]; ++n) {
        const unsigned char c = link.quobiKey[n];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            request += static_cast<char>(c);
        } else {
            request += '%';
            // The high four bits, then the low four: "&" is 0x26 and becomes "%26".
            request += kHex[c >> 4];
            request += kHex[c & 15];
        }
    }
    if (link.quobiIndex >= 1)
        request += "&start=" + std::to_string(link.quobiIndex);
    // Emptied before the length check, so a refused request leaves no partial address behind.
    url[0] = 0;
    if (request.size() > 255)
        return false;
    CopyPString(url, CPPString::FromCString(request.c_str()), 255);
    return true;
}

bool ReadShopOrder(const CPXMLTree& order, std::int16_t decimals, ShopOrder& read) {
    // Starts from a blank order, so that nothing from an earlier read remains, above all in
    // `lines`, which is only appended to below.
    read = ShopOrder();
    if (!RequiredText(order, "id", "orders.order.id", read.id))
        return false;
    if (!IsDigits(read.id))
        return MissingElement("orders.order.id");
    if (!ReadDate(order, read.date))
        return false;
    const std::pair<const char*, StringPtr> texts[] = {
        {"status", read.status},           {"payStatus", read.payStatus}, {"paymenttype", read.paymenttype},
        {"taxtype", read.taxtype},         {"shipcalctype", read.shipcalctype}, {"currency", read.currency},
    };
    for (const auto& [name, text] : texts)
        if (!RequiredText(order, name, std::string("orders.order.") + name, text))
            return false;
    if (!ReadAmounts(order, "amount",
                     {{"part", &read.part}, {"ship", &read.ship}, {"discount", &read.discount},
                      {"salestax", &read.salestax}}) ||
        !ReadAmounts(order, "vat", {{"part", &read.vatPart}, {"ship", &read.vatShip}, {"discount", &read.vatDiscount}}))
        return false;
    const Node billto = Child(order, "billto");
    if (!billto)
        return MissingElement("orders.order.billto");
    ReadAddress(*billto, read.billto);
    // The delivery address is optional, unlike the billing one. hasShipto tells an absent address
    // from one whose fields are all empty.
    if (const Node shipto = Child(order, "shipto")) {
        read.hasShipto = true;
        ReadAddress(*shipto, read.shipto);
    }
    // Rounds the order's seven totals in place; the prices and VAT of the lines keep the precision
    // they were read with.
    for (double* amount : {&read.part, &read.ship, &read.discount, &read.salestax, &read.vatPart, &read.vatShip,
                           &read.vatDiscount})
        *amount = RoundDouble(decimals, *amount);
    const Node lines = Child(order, "lines");
    if (!lines)
        return MissingElement("orders.order.lines");
    // A `lines` element without any `line` still gives a valid order, with an empty vector. One
    // bad line fails the whole order.
    return ForEachChildNamed(*lines, "line", [&read](const CPXMLTree& element) {
        ShopOrderLine line;
        if (!ReadLine(element, line))
            return false;
        read.lines.push_back(line);
        return true;
    });
}

ShopPageEnd ReadShopOrderPage(Handle body, std::int16_t decimals, QLRUserSiteMarchandPrefs& link,
                              const ShopOrderTaker& take, const ShopIndexMoved& moved) {
    const CPXMLDocument document(body);
    const Node result = Child(document, "result");
    if (!result) {
        Warn("Erreur de données lues (pas de balise <result>).");
        return ShopPageEnd::kStopped;
    }
    Str255 status{};
    // The status is checked before the orders are looked for, so that an error answer, which may
    // carry no orders, is not mistaken for the end of the list.
    if (!result->GetChildTextNamed(Text("status"), status)) {
        Warn("Erreur de données lues (pas de balise <result.status>).");
        return ShopPageEnd::kStopped;
    }
    if (!Same(status, "success")) {
        Str255 message{};
        if (Same(status, "error") && result->GetChildTextNamed(Text("message"), message))
            ShowWarningAlert(message);
        else
            Warn("Le site QUOBI a signalé une erreur.");
        return ShopPageEnd::kStopped;
    }
    const Node orders = Child(*result, "orders");
    if (!orders || !HasChildNamed(*orders, "order"))
        return ShopPageEnd::kListEnded;
    // Kept apart because the link's index moves during the loop. If 100 was asked for, 100 and 101
    // are both taken, while a 99 ends the list.
    const std::uint32_t asked = link.quobiIndex;
    ShopPageEnd end = ShopPageEnd::kAllTaken;
    // The walk's own answer is ignored: why it stopped is recorded in `end`, which stays kAllTaken
    // when no order stopped it.
    ForEachChildNamed(*orders, "order", [&](const CPXMLTree& element) {
        ShopOrder order;
        if (!ReadShopOrder(element, decimals, order)) {
            end = ShopPageEnd::kStopped;
            return false;
        }
        // A service that lists orders from before the start asked for would have them imported
        // twice: the list ends there.
        const std::uint64_t id = IdValue(order.id);
        if (id < asked) {
            end = ShopPageEnd::kListEnded;
            return false;
        }
        if (!take(order)) {
            end = ShopPageEnd::kStopped;
            return false;
        }
        // Reached only after the order was taken, so one that failed is asked for again on the
        // next run. Order 41 moves the index to 42; an id above the limit is held at kLastIndex
        // first.
        link.quobiIndex = static_cast<std::uint32_t>(id >= kLastIndex ? kLastIndex : id) + 1;
        // `moved` is empty by default, and calling an empty std::function throws.
        if (moved)
            moved(link);
        return true;
    });
    return end;
}

bool ReadShopOrders(QLRUserSiteMarchandPrefs& link, std::int16_t decimals, const ShopOrderTaker& take,
                    const ShopIndexMoved& moved) {
    // The shop's site is the user's setting: its host, and no other, is let through.
    platform::AllowHostOfUserAddress(platform::PStringToUtf8(link.quobiWebSite));
    // Decides how a page that cannot be had is answered: false on the first request, true once a
    // whole page has been imported.
    bool afterWholePage = false;
    for (;;) {
        Str255 url{};
        Handle reply = nullptr;
        if (!MakeShopOrdersUrl(link, url) || !DownloadUrlToHandle(url, &reply)) {
            Warn(kCannotDownload);
            return afterWholePage;
        }
        if (reply == nullptr)
            return afterWholePage;
        const CPStackHandle body = CPStackHandle::FromHandle(reply);
        if (CPGetHandleSize(reply) == 0)
            return afterWholePage;
        switch (ReadShopOrderPage(body.GetHandle(), decimals, link, take, moved)) {
        // This break leaves the switch, and the loop then asks for the next page. Each order taken
        // has a number no lower than the index asked for, so short of the 32-bit ceiling the next
        // request starts further on.
        case ShopPageEnd::kAllTaken: afterWholePage = true; break;
        case ShopPageEnd::kListEnded: return true;
        case ShopPageEnd::kStopped: return false;
        }
    }
}
