#pragma once
// Semicolon statements in Windows text naming the account and its kind ("CTE ENTR", "CTE PART"),
// with the balance and its date in the header and debit and credit columns.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

class QLRCompteTel;
struct QLRStatementSource;

struct AccountKindCsvReader {
    explicit AccountKindCsvReader(CPFormattedStream& input) : stream(&input) {}
    CPFormattedStream* stream;
};

struct AccountKindCsvHeader {
    Str255 heading = {0};
    Str255 accountNumber = {0};
    Str255 accountText = {0};
    double balance = 0.0;
    CPDate balanceDate = 0;
    OSType currency = 0;
};

struct AccountKindCsvOperation {
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0.0;
    OSType currency = 0;
};

bool IsAccountKindCsvFile(const CPFileSpec& file, CPFormattedStream& stream);
bool ReadAccountKindCsvHeader(AccountKindCsvReader& reader, AccountKindCsvHeader& header);
bool ReadAccountKindCsvOperation(AccountKindCsvReader& reader, AccountKindCsvOperation& operation);
void ImportAccountKindCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

// Position 2 of the dispatcher.
bool DetectAccountKindCsvStatement(QLRStatementSource& source);
void ImportAccountKindCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
