#pragma once
// Two small choosers of accounts: one open account among several (the container's), and account
// files among several (the group's data viewer).

#include "framework/foundation/io/CPFileSpec.h"

#include <vector>

class QLRCompte;

// A single-choice list of the accounts' names; with `leaveOut` the account passed in is not
// offered. True with the chosen account; false, the account untouched, when nothing was chosen.
bool ChooseAccount(const std::vector<QLRCompte*>& comptes, QLRCompte*& compte, bool leaveOut);

// A multiple-choice list "Comptes" of the files' names. True, the receiver holding the chosen
// files in list order, when at least one was chosen; otherwise the receiver is left as it was.
bool ChooseAccountFiles(const std::vector<CPFileSpec>& files, std::vector<CPFileSpec>& receiver);
