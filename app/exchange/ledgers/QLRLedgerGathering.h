#pragma once
// What the printed journals, general ledger and trial balance share: the accounts concerned, the
// result account, the opening balances (computed from the earlier lines or read from the
// opening-balance file), the lines of the period through the entries builder, the problem
// report and its question. Each report keeps the lines its own way through the three hooks.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

class CPGraphicEnv;
class CPStream;
class CPTabCrStream;
class QLRCompte;
class QLRUserPreferences;

namespace qlr_ledger {
constexpr double kZeroLimit = 0.0001;
}  // namespace qlr_ledger

class QLRLedgerGathering {
public:
    // `texts`: the report's string list (647, 648 or 649).
    QLRLedgerGathering(QLRUserPreferences* group, const QLRExportComptableInfos& settings, std::int16_t texts);
    virtual ~QLRLedgerGathering() = default;

    // Opens the accounts concerned that are not open.
    void OpenComptes();
    std::int32_t CountComptes();
    // The open account at a 1-based index among those concerned.
    bool GetCompte(std::int32_t index, QLRCompte*& compte);

    const QLRExportComptableInfos& GetSettings() const { return mSettings; }
    void SetSettings(const QLRExportComptableInfos& settings) { mSettings = settings; }
    const CPComptaCompte& GetResultAccount() const { return mResult; }
    std::int16_t GetDecimales() const { return mDecimales; }
    std::int16_t GetTexts() const { return mTexts; }
    // Rounded to the group's decimals.
    double Round(double value) const;

    // Every line of the report handed to the hooks, then the report question.
    void Gather();
    // The opening lines of an open file, as Gather reads them (the file's header skipped).
    void ReadOpeningFile(CPStream& file);

    // The page's heading (company, title item 29 with the period, today) and footer (item 30
    // with the page number), size 9 plain.
    void DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t font, std::int16_t pageNumber);
    // With the group's decimals and thousands separator.
    CPPString AmountText(double value) const;
    // Texts of the report's list.
    CPPString ReportText(std::int16_t index) const { return CPPString::FromStringList(mTexts, index); }

protected:
    // A record of the opening-balance file: dropped when the report has that opening already.
    virtual void AddFileOpening(const CPComptaEcriture& line) = 0;
    // An opening line: merged into the one the report has for the account, or added.
    virtual void AddOpening(const CPComptaEcriture& line) = 0;
    virtual void AddPeriodLine(const CPComptaEcriture& line) = 0;
    // Empties what the report keeps before a gathering.
    virtual void ClearItems() = 0;

    QLRUserPreferences* mGroup;

private:
    void ComputeResultAccount();
    void GatherCompte(QLRCompte& compte, CPTabCrStream& report, bool& problems);
    CPComptaEcriture OpeningLine(const CPComptaCompte& account, double debit, double credit) const;

    QLRExportComptableInfos mSettings;
    std::int16_t mTexts;
    std::int16_t mDecimales = 2;
    CPComptaCompte mResult;
};
