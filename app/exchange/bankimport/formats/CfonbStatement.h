#pragma once
// CFONB account statements: records of 120 characters and a CR, read from the file's own bytes;
// old balance, movements with their complements, new balance.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>

class QLRCompteTel;
struct QLRStatementSource;

struct CfonbMovement {
    std::int64_t code = 0;
    unsigned char bankCode[6] = {0};
    unsigned char branchCode[6] = {0};
    unsigned char accountNumber[12] = {0};
    CPDate date = 0;
    Str255 libelle = {0};
    double amount = 0.0;
    OSType currency = 0;
    unsigned char numero[8] = {0};
    // The new balance, on the statement's last movement only.
    double closingBalance = 0.0;
};

struct CfonbReader {
    CPStream* stream = nullptr;
};

inline void InitCfonbMovement(CfonbMovement& movement) { movement = CfonbMovement(); }

bool IsCfonbStatementFile(const CPFileSpec& file, CPStream& stream);
// Every record of the file whole (120 characters, then a CR or the file's end) and every
// statement closed by its new balance, else the file is refused (RefuseDamagedStatement). The
// stream is left at its start.
void RefuseUnclosedCfonbStatement(CfonbReader& reader);
bool ReadCfonbHeader(CfonbReader& reader, StringPtr accountNumber);
// In header mode, the first old-balance record; otherwise the next movement with its complements.
// A record cut short or not followed by a CR (or the file's end) is refused.
bool ReadCfonbRecord(CfonbReader& reader, CfonbMovement& movement, bool headerMode);
void ImportCfonbFile(QLRCompteTel& module, CPStream& store, CPStream& input);

// Position 29 of the dispatcher.
bool DetectCfonbStatement(QLRStatementSource& source);
void ImportCfonbStatement(QLRCompteTel& module, CPStream& store, QLRStatementSource& source);
