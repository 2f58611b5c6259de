#pragma once
// The old fetchers of currency tables: each fills the currency form of a converter site, reads
// the table of the page that comes back and writes it as a currency file ("Nom", "Taux", "Base"
// then one line per currency, tab-separated, CR line ends). The site's address is given: the
// fetchers append their own paths to it.

#include <string>

// The quotes site: "converter/cc_quotes?lang=fr", its second form, the second table's rows.
void FetchCurrencyQuotesTable(const std::string& site);
// The converter site: "ict", its first form, the rows after the third of the second table.
void FetchCurrencyConverterTable(const std::string& site);
