#pragma once
// QIF statements: the detector, the line readers of headers, account blocks, transactions and
// splits, the amount parsers and the import routine into the downloaded lines. The operation
// list's own QIF import runs the same reader.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

struct QifReader {
    CPFormattedStream* stream = nullptr;
    // 1 standard; 3 payment kind in M, label in N; 4 payment kind in N, label in P.
    std::uint8_t variant = 1;
    // 2: UTF-8 text; otherwise Windows text.
    std::uint8_t encoding = 1;
    // Dates are written month first.
    std::uint8_t swapDayMonth = 0;
};

struct QifTransactionRecord {
    CPDate date = 0;
    unsigned char payee[128] = {0};
    unsigned char memo[128] = {0};
    double amount = 0.0;
    unsigned char number[8] = {0};
    unsigned char address[128] = {0};
    unsigned char category[128] = {0};
    std::uint8_t isInvestment = 0;
    // 0 none, 1 Buy, 2 Sell, 3 Div, 4 StkSplit, 5 RtrnCap, 6 ShrsIn, 7 ShrsOut, 8 MiscInc, 9 MiscExp.
    std::uint8_t action = 0;
    unsigned char security[128] = {0};
    double quantity = 0.0;
    double price = 0.0;
    double commission = 0.0;
    // A T line gave the amount.
    std::uint8_t hasAmount = 0;
};

struct QifSplitRecord {
    unsigned char memo[128] = {0};
    double amount = 0.0;
    unsigned char category[128] = {0};
};

struct QifAccountRecord {
    unsigned char name[128] = {0};
    unsigned char type[128] = {0};
    CPDate balanceDate = 0;
    // Left to the operation list's import, which finds the opening balance among the transactions.
    std::uint8_t openingFound = 0;
    double openingBalance = 0.0;
    std::uint8_t hasBalance = 0;
    double balance = 0.0;
};

enum QifLineKind : std::int16_t { kQifHeaderLine = 1, kQifOptionLine = 2, kQifOtherLine = 3 };
enum QifHeaderResult : int { kQifNoHeader = 0, kQifBang = 1, kQifTypeHeader = 2, kQifAccountHeader = 3, kQifOtherHeader = 4 };

inline void InitQifTransactionRecord(QifTransactionRecord& record) { record = QifTransactionRecord(); }
inline void InitQifSplitRecord(QifSplitRecord& split) { split = QifSplitRecord(); }
inline void InitQifAccountRecord(QifAccountRecord& account) { account = QifAccountRecord(); }

// A file whose last line holding something neither ends a record ("^") nor is a header ("!") with
// its line end was cut inside a record or a header: refused (RefuseDamagedStatement). The stream
// is left at its start.
void RefuseUnclosedQifRecord(CPFormattedStream& stream);
void InitQifReader(QifReader& reader, CPFormattedStream& stream, std::uint8_t variant, std::uint8_t encoding,
                   std::uint8_t swapDayMonth);
// True when the file's first line begins with "!". Null outputs are not written; without a
// variant output only the first line is looked at. The stream is left at its start.
bool IsQifFile(CPFormattedStream& stream, std::uint8_t* listType, std::uint8_t* variant, std::uint8_t* encoding,
               std::uint8_t* usDates, std::uint8_t* investment);
bool PeekQifLineKind(QifReader& reader, std::int16_t& kind);
int ReadQifHeaderLine(QifReader& reader, StringPtr typeWord);
int GetQifListType(ConstStringPtr typeWord);
// The lists whose records are transactions (Bank to Oth L); categories, classes, memorized
// transactions, securities, prices and unknown lists are not.
bool IsQifTransactionList(int listType);
bool SkipQifLine(QifReader& reader, StringPtr scratch);
bool ReadQifAccountRecord(QifReader& reader, QifAccountRecord& account);
bool ReadQifTransaction(QifReader& reader, int listType, QifTransactionRecord& record, bool& splitsFollow,
                        bool& isOpeningBalance);
bool ReadQifSplit(QifReader& reader, QifSplitRecord& split, bool& moreSplits);
// Both beep and answer false on a text they cannot read.
bool ParseQifAmount(ConstStringPtr text, double& value);
bool ParseQifQuantity(ConstStringPtr text, double& value);

void ImportQifFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input, int listType,
                   std::uint8_t variant, std::uint8_t encoding, std::uint8_t swapDayMonth, bool interactive);

// Position 11 of the dispatcher: the detector fills the source's QIF flags.
bool DetectQifStatement(QLRStatementSource& source);
void ImportQifStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
