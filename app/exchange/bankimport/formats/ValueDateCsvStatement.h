#pragma once
// Position 9: one bank's ".csv" export of an account relation (value dates, debit, credit and the
// running balance) or of a card (an empty first line, the card number on every line). The form
// comes from the file: a card statement gives card lines whatever the module's mode.

#include "app/exchange/bankimport/formats/BankCsvLine.h"
#include "framework/foundation/io/CPFileSpec.h"

struct CsvPortefeuilleReader {
    explicit CsvPortefeuilleReader(CPCSVStream& input);
    CPCSVStream* stream;
    // The account form has a "Sous-montant" column before its debit.
    std::uint8_t hasSubAmount = 0;
};

constexpr std::uint8_t kPortefeuilleAccountForm = 0;
constexpr std::uint8_t kPortefeuilleCardForm = 1;

struct CsvPortefeuilleLine : BankCsvLine {
    Str255 numeroCarte = {0};
};

bool DetectCsvPortefeuilleStatement(const CPFileSpec& file, CPCSVStream& stream);
bool CheckCsvPortefeuilleHeader(CsvPortefeuilleReader& reader, std::uint8_t& form);
bool ReadCsvPortefeuilleStatement(CsvPortefeuilleReader& reader, std::uint8_t form, CsvPortefeuilleLine& line);
void ImportCsvPortefeuilleFile(QLRCompteTel& module, CPStream& store, CPCSVStream& input);

void InstallCsvPortefeuilleLayout();
