#pragma once
// Accounting entries read back from a file in one of five import layouts (their own numbering):
// 1 tab-separated records of 11, 14 or 17 fields, 2 the fixed-width records of entry format 2,
// 3 the sixteen lines of entry format 9, 4 the "E" records of entry format 11, 5 nothing. The
// layout is the import settings' entry format. A line keeps whatever its layout does not carry.

#include <cstdint>

class CPStream;
struct CPComptaEcriture;
struct QLRImportComptableInfos;

namespace qlr_import_layout {
enum : std::uint8_t { kTabSeparated = 1, kCielPC, kECG, kCEGI, kNone };
}  // namespace qlr_import_layout

// Rewinds the stream, tells whether its first record fits the layout and leaves it at its start.
bool CanReadEcritures(const QLRImportComptableInfos& settings, CPStream& stream);
// The next entry into the line: true for a whole entry, also the last one of the file; false at
// the end, for an entry that breaks the layout (the fields read before stay), and always for
// layout 5. Layouts 1 and 3 let a failing read of the stream throw.
bool ReadEcriture(const QLRImportComptableInfos& settings, CPStream& stream, CPComptaEcriture& line);
