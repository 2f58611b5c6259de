#pragma once
// Account or card statements whose header is a list of key and value records (account number,
// label or type, balance) followed by titles and operation records; read with tabs or with
// semicolons.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

struct KeyValueCsvReader {
    explicit KeyValueCsvReader(CPFormattedStream& input) : stream(&input) {}
    CPFormattedStream* stream;
};

struct KeyValueCsvHeader {
    Str255 account = {0};
    double balance = 0.0;
    // The operation records have a fourth field.
    std::uint8_t extraColumn = 0;
    std::uint8_t isCard = 0;
};

struct KeyValueCsvOperation {
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0.0;
};

bool IsKeyValueCsvFile(CPFormattedStream& stream);
bool ReadKeyValueCsvHeader(KeyValueCsvReader& reader, KeyValueCsvHeader& header);
bool ReadKeyValueCsvOperation(KeyValueCsvReader& reader, const KeyValueCsvHeader& header,
                              KeyValueCsvOperation& operation);
// Passes fields while each is empty and ends its record; the first other one is left in `field`.
// True at the end of the stream.
bool SkipEmptyCsvRecords(KeyValueCsvReader& reader, StringPtr field, bool& endOfRecord);
void ImportKeyValueCsvFile(QLRCompteTel& module, CPStream& store, CPFormattedStream& input);

// Positions 13 (tabs) and 14 (semicolons) of the dispatcher.
bool DetectKeyValueTabStatement(QLRStatementSource& source);
bool DetectKeyValueSemicolonStatement(QLRStatementSource& source);
void ImportKeyValueTabStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
void ImportKeyValueSemicolonStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
