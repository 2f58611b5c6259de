#pragma once
// CMI statements: a line-coded text with a three-line header, account blocks and operation
// records; current and deposit accounts give operation lines and a balance, a card outstanding
// gives card lines. Amounts in another currency go through the group's rates.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

struct CmiReader {
    CPFormattedStream* stream = nullptr;
};

struct CmiHeader {
    unsigned char lines[3][128] = {{0}};
};

enum CmiAccountKind : std::uint8_t { kCmiNoKind = 0, kCmiCurrent = 1, kCmiCardOutstanding = 2, kCmiDeposit = 3 };

struct CmiAccount {
    std::uint8_t kind = kCmiNoKind;
    unsigned char name[128] = {0};
    unsigned char number[128] = {0};
    OSType currency = 0;
    double balance = 0.0;
    unsigned char cardNumber[21] = {0};
};

struct CmiOperation {
    CPDate date = 0;
    unsigned char label[128] = {0};
    double amount = 0.0;
    OSType currency = 0;
    double currencyAmount = 0.0;
};

bool IsCmiFile(CPFormattedStream& stream);
// The readers answer false only at the end of the file between two blocks; a file that ends inside
// its header, a block or a record is refused (RefuseDamagedStatement).
bool ReadCmiHeader(CmiReader& reader, CmiHeader& header);
bool ReadCmiAccount(CmiReader& reader, CmiAccount& account, bool& last);
bool ReadCmiOperation(CmiReader& reader, CmiOperation& operation, bool& last);
bool SkipCmiBlock(CmiReader& reader);
void ImportCmiFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

// Position 15 of the dispatcher.
bool DetectCmiStatement(QLRStatementSource& source);
void ImportCmiStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
