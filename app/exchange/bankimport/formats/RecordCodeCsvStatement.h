#pragma once
// Semicolon statements of twenty-field records with a record code: operations (4), their label
// continuations (5) and balances (7), ended by "Fin du Relevé".

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

class QLRCompteTel;
struct QLRStatementSource;

struct RecordCodeCsvReader {
    explicit RecordCodeCsvReader(CPCSVStream& input);
    CPCSVStream* stream;
};

struct RecordCodeCsvHeader {
    Str255 account = {0};
    double balance = 0.0;
    CPDate balanceDate = 0;
    OSType currency = 0;
};

struct RecordCodeCsvOperation {
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0.0;
    OSType currency = 0;
    unsigned char number[8] = {0};
};

bool IsRecordCodeCsvFile(const CPFileSpec& file, CPCSVStream& stream);
bool ReadRecordCodeCsvHeader(RecordCodeCsvReader& reader, RecordCodeCsvHeader& header);
bool ReadRecordCodeCsvOperation(RecordCodeCsvReader& reader, RecordCodeCsvOperation& operation);
void ImportRecordCodeCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 10 of the dispatcher.
bool DetectRecordCodeCsvStatement(QLRStatementSource& source);
void ImportRecordCodeCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
