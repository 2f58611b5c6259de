#pragma once
// The accounting data of one account: the double-entry lines of the purchases and sales journals
// and of the bank journal, or the receipt and expense records of the cash-based formats. The
// account's line builders fill each line; here the operations are chosen, the journal, the
// default account and the side are decided, and every problem goes to the report as one
// tab-separated record that begins with the account's name. Both answer true when this call
// reported nothing; the arrays are only appended to. A sink takes each line as it is built, so
// that an export writes its lines without holding them all.

#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "framework/foundation/core/CPArray.h"
#include "model/records/AccountingRecords.h"
#include "platform/memory/Handles.h"

#include <utility>

class CPImExStructure;
class CPStream;
class CPTabCrStream;
class QLRCompte;

class CPComptaEcritureSink {
public:
    virtual ~CPComptaEcritureSink() = default;
    virtual void Take(const CPComptaEcriture& line) = 0;
    // The account's lines are all taken: what a sink holds goes on.
    virtual void Flush() {}
};

// Each line handed to a function.
template <typename F>
class CPComptaEcritureCall : public CPComptaEcritureSink {
public:
    explicit CPComptaEcritureCall(F take) : mTake(std::move(take)) {}
    void Take(const CPComptaEcriture& line) override { mTake(line); }

private:
    F mTake;
};

// Each line written to the stream in the settings' format as it comes, the legal layout's some
// lines at a time.
class CPComptaEcritureWriter : public CPComptaEcritureSink {
public:
    CPComptaEcritureWriter(const QLRExportComptableInfos& settings, CPStream& stream, CPImExStructure* fields)
        : mLines(settings, stream, fields) {}
    void Take(const CPComptaEcriture& line) override { mLines.Write(line); }
    void Flush() override { mLines.Flush(); }

private:
    CPEcrituresLineWriter mLines;
};

bool MakeEcrituresComptables(QLRCompte& compte, const QLRExportComptableInfos& settings,
                             CPComptaEcritureSink& lines, CPTabCrStream& report);
bool MakeEcrituresComptables(QLRCompte& compte, const QLRExportComptableInfos& settings,
                             CPArray_T<CPComptaEcriture>& lines, CPTabCrStream& report);
bool MakeDepensesRecettes(QLRCompte& compte, const QLRExportComptableInfos& settings,
                          CPArray_T<CPComptaDepenseRecette>& records, CPTabCrStream& report);

// The problem report saved where the user chooses (a file there is replaced), then opened with
// its application; false when the user cancels.
bool SaveEcrituresReport(Handle report, ConstStringPtr prompt, ConstStringPtr proposedName);
