#pragma once
// The online shop's list of orders over HTTP: the request for one page from the shop-link
// settings, the answer's checks and messages, each order and its lines read into plain values,
// and the pages fetched in turn from the order after the last one taken.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <functional>
#include <vector>

class CPXMLTree;

struct ShopOrderLine {
    double quantity = 1.0;
    unsigned char name[100] = {};      // at most 99 characters
    unsigned char reference[13] = {};  // at most 12 characters
    // VAT included, for one unit.
    double price = 0.0;
    double vat = 0.0;
    // A fraction: 0.196 for 19.6 %.
    double vatRate = 0.0;
};

struct ShopOrder {
    // Digits only: the order's number.
    Str255 id = {};
    CPDate date = 0;
    Str255 status = {};
    Str255 payStatus = {};
    Str255 paymenttype = {};
    Str255 taxtype = {};
    Str255 shipcalctype = {};
    Str255 currency = {};
    // VAT included, rounded to the group's decimals; the discount is positive.
    double part = 0.0;
    double ship = 0.0;
    double discount = 0.0;
    double salestax = 0.0;
    double vatPart = 0.0;
    double vatShip = 0.0;
    double vatDiscount = 0.0;
    FactureAddress billto;
    FactureAddress shipto;
    bool hasShipto = false;
    std::vector<ShopOrderLine> lines;

    // The texts compared without regard to case or accents.
    bool IsPaid() const;
    bool IsPaypal() const;
    bool IsOgone() const;
    bool IsInDollars() const;
};

// The request for the page from the link's start index: the site, "/x/orders/list.xml?auth=",
// the key (every character but letters, digits and "-._~" percent-encoded, so that it cannot add
// parameters) and, from index 1 on, "&start=" and the index. False when the pieces do not fit
// whole in 255 characters: a cut request could ask for the wrong page.
bool MakeShopOrdersUrl(const QLRUserSiteMarchandPrefs& link, StringPtr url);

// One `order` element read whole, its lines included; false after the message of the first
// element missing (an id of anything but digits, or a date of fewer than ten characters, counts
// as missing).
bool ReadShopOrder(const CPXMLTree& order, std::int16_t decimals, ShopOrder& read);

// Hands an order to the import; false when the import stopped (its message shown).
using ShopOrderTaker = std::function<bool(const ShopOrder&)>;
// Told each time the link's start index moved on.
using ShopIndexMoved = std::function<void(const QLRUserSiteMarchandPrefs&)>;

enum class ShopPageEnd {
    kAllTaken,   // every order of the page was taken: the next page follows
    kListEnded,  // no `orders` or no `order`: the list is over
    kStopped,    // a message was shown
};

// One page's answer; after each order taken, the link's start index is the order's number plus 1.
ShopPageEnd ReadShopOrderPage(Handle body, std::int16_t decimals, QLRUserSiteMarchandPrefs& link,
                              const ShopOrderTaker& take, const ShopIndexMoved& moved = {});

// The pages fetched in turn from the link's start index. True when the list ended, or when a page
// after a whole one could not be fetched or came without a body; false when it stopped on an
// error (its message shown).
bool ReadShopOrders(QLRUserSiteMarchandPrefs& link, std::int16_t decimals, const ShopOrderTaker& take,
                    const ShopIndexMoved& moved = {});
