#pragma once
// The sample groups offered to a new user: "Famille Martin", a household with its current
// account, its savings book and its cash, and "Menuiserie Durand", a small joinery firm under
// "TVA applicable" with its bank account, its quotes and invoices (paid, partly paid and due, their
// receipts booked by the invoices' own code) and a VAT return for each month whose statement came.
// Each holds the twelve months of operations that end with today's month (the process clock): the
// statements before last month's reconciled, the rest committed, and what falls after today
// planned. They are written through the group and account documents, so every file is in the
// program's own form.

#include <string>
#include <vector>

// The groups' folder names, in the order they are written.
std::vector<std::string> SampleGroupNames();

// Writes each group into `folder` (which must exist) as <name>/<name>.soc with its account files
// beside it, replacing a folder of that name. The groups are made in a hidden working folder
// and moved into place once closed, so that their references to their account files name a
// place that is gone and a copy of a group folder opens its own accounts. False, with the reason
// in French in `error`, when a group cannot be written; the groups moved into place before it
// stay.
bool WriteSampleGroups(const std::string& folder, std::string& error);
