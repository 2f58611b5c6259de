#pragma once
// The split of an operation over several VAT rates (dialog 1510): one row per rated line, each
// completed from its rate and one of its amounts, and a rate-less row that shows what is left of
// the operation's totals. The window grows and shrinks with the rows in use.

#include "documents/account/QLRCompte.h"

template <typename T>
class CPArray_T;
class CPResourceSet;
class QLRUserPreferences;

// `tauxTVA` is the account's set of rates. The totals passed are absolute values; a total VAT of
// 0 stands for the sum of the rated rows' VAT. True on OK, with the lines, the rated rows' VAT
// sum and their amount including VAT; on false nothing changes.
bool EditTVAMultipleDialog(QLRUserPreferences& groupe, CPResourceSet& tauxTVA, CPArray_T<QLRTVAMultipleItem>& lines,
                           double& totalTVA, double& totalTTC, double montantTVA, double montantTTC);
