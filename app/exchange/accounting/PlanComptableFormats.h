#pragma once
// Chart-of-accounts files in the chart formats (their own numbering, distinct from the entry
// formats): 1 "Ciel Mac", 3 "EBP", 4 "CEGI", 5 "Coala" (export only), 6 "Texte PC" with the
// columns the user chose. Only the settings' chart format is read; any other number reads and
// writes nothing.

#include <cstdint>

class CPImExStructure;
class CPStream;
struct CPComptaCompte;
struct QLRExportComptableInfos;
struct QLRImportComptableInfos;

namespace qlr_chart_format {
enum : std::uint8_t { kCielMac = 1, kEBP = 3, kCEGI = 4, kCoala = 5, kTexte = 6 };
}  // namespace qlr_chart_format

// Rewinds the stream and tells whether its first record fits the format; the stream is left at
// its start.
bool CanReadPlanComptable(const QLRImportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);
// The next account: true for a whole record, also the last one of the file whatever ends it;
// false at the end, on an empty line or a record that breaks the layout. Format 6 sets the
// columns the field choice names and tells the user about a value it could not set.
bool ReadPlanComptableCompte(const QLRImportComptableInfos& settings, CPStream& stream, CPComptaCompte& account,
                             CPImExStructure* fields);
void EndPlanComptableImport(const QLRImportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);

// The title line of format 6; nothing for the others.
void WritePlanComptableHeader(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);
void WritePlanComptableCompte(const CPComptaCompte& account, const QLRExportComptableInfos& settings,
                              CPStream& stream, CPImExStructure* fields);
void EndPlanComptableExport(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);
