#pragma once
// Position 6: operation information under an account row and upper-case titles, which may come
// after empty records and whose lines may be broken by one.

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

void InstallPlainCsvLayouts();

// An account row and upper-case titles, after up to two empty records.
bool IsOperationInfoCsvFile(CPCSVStream& stream);
bool ReadOperationInfoCsvHeader(BankCsvReader& reader);
bool ReadOperationInfoCsvLine(BankCsvReader& reader, BankCsvLine& line);
void ImportOperationInfoCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input, bool interactive);
