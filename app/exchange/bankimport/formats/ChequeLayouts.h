#pragma once
// One bank's export with account, posting date, effective date, amount, cheque number and
// description: position 25 in tab text (card lines in a card mode), position 26 in UTF-16 tab
// text, position 27 in fixed-width text.

#include "app/exchange/bankimport/formats/BalanceCsvLayouts.h"

#include <array>

bool IsPostedEffectiveTabFile(CPFormattedStream& stream);
bool ReadPostedEffectiveTabHeader(BankCsvReader& reader);
bool ReadPostedEffectiveTabLine(BankCsvReader& reader, BankCsvLine& line);
void ImportPostedEffectiveTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive);

bool DetectChequeTabStatement(CPFormattedStream& stream);
bool CheckChequeTabHeader(BankCsvReader& reader);
bool ReadChequeTabLine(BankCsvReader& reader, BankCsvLine& line);
void ImportChequeTabFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive);

// The six columns of a fixed-width line, trimmed; title lines have wider date and narrower amount.
void SplitChequeFixedLine(ConstStringPtr line, bool titleLine, std::array<CPPString, 6>& columns);
bool DetectChequeFixedStatement(CPFormattedStream& stream);
bool CheckChequeFixedHeader(BankCsvReader& reader);
bool ReadChequeFixedLine(BankCsvReader& reader, BankCsvLine& line);
void ImportChequeFixedFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, bool interactive);

void InstallChequeLayouts();
