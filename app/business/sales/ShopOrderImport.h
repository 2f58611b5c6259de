#pragma once
// The online shop's new orders brought into the group: each becomes a receipt in one of the two
// payment accounts (payment import) or an invoice among the group's documents (document import),
// the VAT rates, client, categories, articles and payment modes they refer to found by name or
// made first. The link's start index moves past each order taken.

#include <cstdint>

class QLRCompte;
class QLRUserFactures;
class QLRUserPreferences;
struct QLRUserSiteMarchandPrefs;

// `link` is the caller's copy of the group's shop-link settings; only its start index changes,
// and the group's settings follow it after each order taken. With the sales-documents list
// module, each invoice gets its account operation. True when the list ended (or a page after a
// whole one could not be had); false with the link off or when an error stopped the run.
bool ImportShopOrders(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& link, QLRUserFactures* listModule,
                      std::uint32_t flags = 0);

// The same with the payment accounts already open (they may be one account); none are needed for
// document import.
bool ImportShopOrdersInto(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& link, QLRUserFactures* listModule,
                          QLRCompte* paypal, QLRCompte* other);

// Command 2031 of the group's accounts list imports through the group's services: installed by
// the program at start-up, in front of those installed before.
void InstallShopOrderImport();
