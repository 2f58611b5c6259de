#pragma once
// Accounting entries files: the header, the double-entry lines and the receipts and expenses of
// the numbered entry formats, written in the order header, lines, end. Only the settings' entry
// format is read; the field choice serves the free-layout formats 16 and 17 and may be null.
// A failing write throws from the stream; what was written stays.

#include "app/exchange/accounting/ComptaFileText.h"

#include <cstdint>
#include <memory>

class CPImExStructure;
class CPStream;
struct CPComptaDepenseRecette;
struct CPComptaEcriture;
struct QLRExportComptableInfos;

namespace qlr_entry_format {
enum : std::uint8_t {
    kCielMac = 1, kCielPC, kCielPCAnalytique, kEBP, kCegidPRN, kCegidCSV, kCegidAuxiliaires, kCCMXWinner,
    kECG, kQuadratus, kCEGI, kCoala, kPomo, kCielLiberalMac, kCielLiberalPC, kTexteMac, kTextePC, kFEC,
    kFECLiberal,
};
}  // namespace qlr_entry_format

// Nothing for a format without a header.
void WriteEcrituresHeader(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);
// Nothing outside 1 to 18, nor for the receipt and expense formats 14 and 15.
void WriteEcriture(const CPComptaEcriture& line, const QLRExportComptableInfos& settings, CPStream& stream,
                   CPImExStructure* fields);
void WriteEcrituresEnd();

// The lines of one export written one after the other, each as WriteEcriture writes it, keeping
// what the next line reuses. The legal layout's lines reach the stream some at a time: Flush
// after the last.
class CPEcrituresLineWriter {
public:
    CPEcrituresLineWriter(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields);
    ~CPEcrituresLineWriter();
    CPEcrituresLineWriter(const CPEcrituresLineWriter&) = delete;
    CPEcrituresLineWriter& operator=(const CPEcrituresLineWriter&) = delete;
    void Write(const CPComptaEcriture& line);
    void Flush();

private:
    class FECLine;
    std::uint8_t mFormat;
    CPStream& mStream;
    CPImExStructure* mFields;
    std::unique_ptr<FECLine> mFECLine;
    // The fixed-width and separated layouts' line.
    qlr_compta::RecordText mRecord;
};
// Formats 14, 15 and 19 only.
void WriteDepenseRecette(const CPComptaDepenseRecette& record, const QLRExportComptableInfos& settings,
                         CPStream& stream, CPImExStructure* fields);
