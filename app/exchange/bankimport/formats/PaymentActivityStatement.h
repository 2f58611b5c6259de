#pragma once
// The activity export of an online payment service: comma-separated UTF-8, one transaction a
// line, in a long layout (commission and balance) or a short one (gross amount only).

#include "app/exchange/bankimport/formats/StatementFields.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

struct PaymentActivityReader {
    // Sets the stream's separator to ",", which stays.
    explicit PaymentActivityReader(CPCSVStream& input);
    CPCSVStream* stream;
    // 0 none yet, 1 long, 2 short.
    std::uint32_t layout = 0;
};

struct PaymentActivityLine {
    CPDate date = 0;
    Str255 libelle = {0};
    OSType currency = 0;
    double amount = 0.0;
    double commission = 0.0;
    double balance = 0.0;
};

bool IsPaymentActivityFile(CPCSVStream& stream);
bool ReadPaymentActivityHeader(PaymentActivityReader& reader);
bool ReadPaymentActivityLine(PaymentActivityReader& reader, PaymentActivityLine& line);
// Only digits, "," and "-" count; a "." before the last one or two digits of a text without ","
// is the decimal mark.
double ReadPaymentActivityAmount(ConstStringPtr text);
void ImportPaymentActivityFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

// Position 30 of the dispatcher.
bool DetectPaymentActivityStatement(QLRStatementSource& source);
void ImportPaymentActivityStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
