#pragma once
// Position 22: a semicolon export with movement numbers in one of three column sets, read from a
// copy whose runs of blanks are cut to one; card lines in a card mode.

#include "app/exchange/bankimport/formats/BankCsvLine.h"

struct MovementCsvReader {
    // Copies the whole statement.
    explicit MovementCsvReader(CPStream& statement) : copy(statement) {}
    SqueezedCsvCopy copy;
    std::uint16_t columnSet = 1;
    // The lines begin with the account number and name.
    bool accountColumns = false;
};

bool IsMovementCsvFile(CPCSVStream& stream);
bool ReadMovementCsvHeader(MovementCsvReader& reader);
bool ReadMovementCsvLine(MovementCsvReader& reader, BankCsvLine& line);
void ImportMovementCsvFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

void InstallMovementCsvLayout();
