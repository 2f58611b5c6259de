/*
 * Replaces the invoicing services with canned answers, so group code can be tested apart from the
 * real computations. An instance registers itself as the current service; the calls then return
 * the values a test has put in its fields and note what was asked. It must live as long as the
 * code under test may call the services.
 */
#pragma once
// Invoicing services for the group's tests: the totals the test sets, and the address-book events
// asked for.

#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRInvoicingServices.h"
#include "tests/testing/PStringTesting.h"

#include <string>
#include <vector>

namespace testing_invoicing {

struct Event {
    std::string linkName;
    std::string tiersName;
    std::string person;
    std::string company;
    std::string title;
    std::string text;
    CPDate date;
    bool hasAmount;
    double amount;
};

// Installed while it lives.
class Invoicing : public QLRInvoicingServices {
public:
    Invoicing() { SetInvoicingServices(this); }
    // Clears the service instead of restoring an earlier one, so instances should not be nested.
    ~Invoicing() override { SetInvoicingServices(nullptr); }

    bool ComputeInvoiceTotals(const Facture&, QLRUserServices&, const QLRUserAuteurBaremePrefs&,
                              QLRInvoiceTotals& out, std::int16_t decimales) override {
        decimalesAsked = decimales;
        out = totals;
        return true;
    }
    // The list of VAT totals is left as the caller passed it; only the sums are filled.
    bool ComputeFactureTVATotals(const Facture&, QLRUserServices&, CPArray_T<FactureTVATotal>&,
                                 QLRInvoiceTVASums& out, std::int16_t) override {
        ++tvaTotalsAsked;
        out = sums;
        return true;
    }
    bool AddAddressBookEvent(const QLRExternLink&, ConstStringPtr linkName, ConstStringPtr tiersName,
                             ConstStringPtr person, ConstStringPtr company, CPDate date, ConstStringPtr title,
                             ConstStringPtr text, bool hasAmount, double amount) override {
        // Copied into strings of its own, and recorded even when the test has the event refused.
        events.push_back({testing_pstring::Bytes(linkName), testing_pstring::Bytes(tiersName),
                          testing_pstring::Bytes(person), testing_pstring::Bytes(company),
                          testing_pstring::Bytes(title), testing_pstring::Bytes(text), date, hasAmount, amount});
        return eventsAccepted;
    }

    QLRInvoiceTotals totals;
    QLRInvoiceTVASums sums;
    // -1 until totals are asked for, then the decimals of the latest request.
    std::int16_t decimalesAsked = -1;
    int tvaTotalsAsked = 0;
    std::vector<Event> events;
    bool eventsAccepted = true;
};

}  // namespace testing_invoicing
