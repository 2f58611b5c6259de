#pragma once
// The field descriptors of the accounting exchange's in-memory records: an account of a chart,
// set by column name when a chart is imported, and an entry line, read by name when the user
// chooses the columns of an export. Asking for a field outside a table leaves the outputs as they
// were.

#include "framework/storage/describe/CPDataStructure.h"

#include <cstdint>

// Record kind 2: "No" and "Intitulé" (list 282).
class CPComptaCompteStructure : public CPDataStructure {
public:
    static constexpr std::int16_t kNameList = 282;

    CPComptaCompteStructure();

    void GetFieldName(std::int16_t n, StringPtr name) override;
    void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size) override;
};

// Record kind 14: fourteen fields named by list 281, the last one unnamed. The sizes reported are
// the exchange's own (8 for dates and the movement, 256 for the short texts); the values are read
// and set within what the line really holds.
class CPComptaEcritureStructure : public CPDataStructure {
public:
    static constexpr std::int16_t kNameList = 281;

    CPComptaEcritureStructure();

    void GetFieldName(std::int16_t n, StringPtr name) override;
    void GetFieldInfo(std::int16_t n, OSType& key, OSType& type, std::int32_t& offset, std::int32_t& size) override;
    void GetFieldData(const void* record, std::int16_t n, void* data, bool raw) override;
    // Dates as short dates, amounts with the locale's mark and no trailing zeros, the movement in
    // digits.
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;
    void SetFieldData(void* record, std::int16_t n, const void* data) override;
};
