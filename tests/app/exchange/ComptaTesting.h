/*
 * Builds accounting lines from plain C++ values and gives the small string helpers used to spell
 * out expected file bytes. Line turns a LineSpec into a CPComptaEcriture through Set and Account,
 * and FourLines uses it for a ready sample. ChosenFields stands in for a column choice by
 * answering with a fixed list of names.
 */
#pragma once
// The lines, records and field choices the accounting exchange tests share, and the padding
// helpers their expected bytes are built with.

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "model/records/AccountingRecords.h"
#include "tests/testing/PStringTesting.h"

#include <cstring>
#include <string>
#include <vector>

namespace testing_compta {

using testing_pstring::P;

// Takes the size of the whole Pascal string array. One byte of it holds the length, so at most
// width - 1 bytes of text are copied; pass sizeof the array itself, not of a pointer to it.
inline void Set(unsigned char* field, std::size_t width, const std::string& bytes) {
    const CPPString text = P(bytes);
    CopyPString(field, text, static_cast<int>(width) - 1);
}

inline CPComptaCompte Account(const std::string& number, const std::string& title) {
    return CPComptaCompte(P(number), P(title));
}

struct LineSpec {
    std::uint32_t movement;
    std::uint32_t day, month;
    std::string journal, number, title, label;
    double debit, credit;
    std::string currency, piece;
};

// The year is fixed at 2024. The account must be filled before the end, because centralisateur is
// a copy of it.
inline CPComptaEcriture Line(const LineSpec& spec) {
    CPComptaEcriture line;
    line.mouvement = spec.movement;
    line.date = MakeCPDate(spec.day, spec.month, 2024);
    Set(line.journal, sizeof line.journal, spec.journal);
    line.compte = Account(spec.number, spec.title);
    Set(line.libelle, sizeof line.libelle, spec.label);
    line.debit = spec.debit;
    line.credit = spec.credit;
    Set(line.devise, sizeof line.devise, spec.currency);
    Set(line.piece, sizeof line.piece, spec.piece);
    line.centralisateur = line.compte;
    return line;
}

// An expense with an accented label and a piece, a receipt without piece, a line with a
// section, a line in dollars.
inline std::vector<CPComptaEcriture> FourLines() {
    std::vector<CPComptaEcriture> lines = {
        Line({24, 5, 3, "AC", "601000", "Achats", "Caf\x8E \x8Equipe", 1234.5, 0, "EUR", "F12"}),
        Line({31, 15, 5, "VT", "706000", "Ventes", "Vente", 0, 200, "EUR", ""}),
        Line({40, 15, 5, "OD", "622600", "Honoraires", "Conseil", 80, 0, "EUR", "P3"}),
        Line({51, 15, 5, "BQ", "512000", "Banque", "Transfer", 0, 99.99, "USD", ""}),
    };
    // Only the third line carries a section, so the three others show what is written without one.
    lines[2].analytique = Account("ANA1", "Atelier");
    return lines;
}

// Columns chosen by name, as the export dialog hands them over.
class ChosenFields : public CPImExStructure {
public:
    explicit ChosenFields(std::vector<std::string> names) : CPImExStructure(false), mNames(std::move(names)) {}

    std::int16_t CountFields() override { return static_cast<std::int16_t>(mNames.size()); }
    // Columns count from 1. Outside 1 to CountFields() the name is left as an empty Pascal string,
    // inUse is false and the call returns false.
    bool GetFieldName(std::int16_t column, StringPtr name, bool& inUse) override {
        name[0] = 0;
        inUse = false;
        if (column < 1 || column > CountFields())
            return false;
        P(mNames[static_cast<std::size_t>(column - 1)]).CopyTo(name);
        inUse = true;
        return true;
    }

private:
    std::vector<std::string> mNames;
};

// Cuts or fills to exactly n bytes, with the fill on the right.
inline std::string Pad(const std::string& text, std::size_t n, char fill = ' ') {
    std::string padded = text.substr(0, n);
    padded.resize(n, fill);
    return padded;
}

// Fills on the left but never cuts, unlike Pad: a text longer than n comes back whole, so the
// result can exceed n.
inline std::string Right(const std::string& text, std::size_t n, char fill = ' ') {
    return text.size() >= n ? text : std::string(n - text.size(), fill) + text;
}

inline std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

}  // namespace testing_compta
