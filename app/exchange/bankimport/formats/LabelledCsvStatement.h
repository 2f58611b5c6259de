#pragma once
// Semicolon statements whose first lines are labelled fields (bank and branch codes, account,
// currency, closing balance) and whose operations carry a debit and a credit column.

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"

class QLRCompteTel;
struct QLRStatementSource;

struct LabelledCsvReader {
    explicit LabelledCsvReader(CPCSVStream& input);
    CPCSVStream* stream;
};

struct LabelledCsvHeader {
    Str255 account = {0};
    double balance = 0.0;
};

struct LabelledCsvOperation {
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0.0;
};

bool IsLabelledCsvFile(CPCSVStream& stream);
bool ReadLabelledCsvHeader(LabelledCsvReader& reader, LabelledCsvHeader& header);
bool ReadLabelledCsvOperation(LabelledCsvReader& reader, LabelledCsvOperation& operation);
// Cut at 255 characters.
void AppendPString(StringPtr text, ConstStringPtr addition);
void ImportLabelledCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 1 of the dispatcher.
bool DetectLabelledCsvStatement(QLRStatementSource& source);
void ImportLabelledCsvStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
