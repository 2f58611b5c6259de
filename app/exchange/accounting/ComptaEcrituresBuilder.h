#pragma once
// The accounting data of one account: the double-entry lines of the purchases and sales journals
// and of the bank journal, or the receipt and expense records of the cash-based formats. The
// account's line builders fill each line; here the operations are chosen, the journal, the
// default account and the side are decided, and every problem goes to the report as one
// tab-separated record that begins with the account's name. Both answer true when this call
// reported nothing; the arrays are only appended to.

#include "framework/foundation/core/CPArray.h"
#include "model/records/AccountingRecords.h"
#include "platform/memory/Handles.h"

class CPTabCrStream;
class QLRCompte;

bool MakeEcrituresComptables(QLRCompte& compte, const QLRExportComptableInfos& settings,
                             CPArray_T<CPComptaEcriture>& lines, CPTabCrStream& report);
bool MakeDepensesRecettes(QLRCompte& compte, const QLRExportComptableInfos& settings,
                          CPArray_T<CPComptaDepenseRecette>& records, CPTabCrStream& report);

// The problem report saved where the user chooses (a file there is replaced), then opened with
// its application; false when the user cancels.
bool SaveEcrituresReport(Handle report, ConstStringPtr prompt, ConstStringPtr proposedName);
