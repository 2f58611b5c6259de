#pragma once
// The table of an account's portfolio: a line a security and a "Total" line, with quantities and
// amounts bought and sold over the module's period, average prices, gains, price and market
// value, each line computed when asked from the security and the account's totals.

#include "app/account/analyses/QLRTableView.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/SecurityRecords.h"
#include "model/records/TotalRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRCompte;
class QLRCompteTitres;
class QLRDetailFilter;
class QLRModule;
class QLRUserPreferences;
class QLRCompteTotaux;

namespace qlr_titres_column {
constexpr std::int16_t kQteInitiale = 1;
constexpr std::int16_t kPampInitial = 2;
constexpr std::int16_t kQteAchetee = 3;
constexpr std::int16_t kTotalAchats = 4;
constexpr std::int16_t kQteVendue = 5;
constexpr std::int16_t kTotalVentes = 6;
constexpr std::int16_t kGainFiscal = 7;
constexpr std::int16_t kPctGain = 8;
constexpr std::int16_t kQteFinale = 9;
constexpr std::int16_t kPampFinal = 10;
constexpr std::int16_t kCours = 11;
constexpr std::int16_t kValorisation = 12;
constexpr std::int16_t kGainLatent = 13;
constexpr std::int16_t kPctGainLatent = 14;
constexpr std::int16_t kCount = 14;
}  // namespace qlr_titres_column

// The portfolio table of an account or of the group: a line a security and a "Total" line. The
// owner says which securities the lines are, reads each one's record and its totals over the
// period, and makes the detail of its movements.
class QLRTitresTable : public CPTable, public CPListener {
public:
    // Follows the module and the securities' set.
    QLRTitresTable(QLRModule& module, QLRUserPreferences* group, CPResourceSet* titres);
    ~QLRTitresTable() override;

    // The module's currency or statuses, the totals' securities or the set changed (not while a
    // line is read).
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    void GetDefaultFormat(std::int16_t& decimals, bool& grouping) override;
    // Quantities with the group's decimals of quantities, the rest with its decimals of amounts.
    void GetCellFormat(std::int16_t row, std::int16_t column, std::int16_t& decimals, bool& grouping) override;
    void PrepareRow(std::int16_t row) override;
    void FinishRow(std::int16_t row) override;
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t& style, std::uint8_t& justification) override;
    double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                        std::uint8_t& style, std::uint8_t& justification) override;
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                     RGBColor& color, std::uint8_t& style, std::uint8_t& justification) override;
    // The "Total" line: nothing under the average prices, the price and the percentages.
    double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                       std::uint8_t& justification) override;
    void GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                         std::uint8_t& style, std::uint8_t& justification) override;
    // A new detail filter (owned by the caller), or none.
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open) override;

    // The security's record as the line shows it: its prices after the splits dated after `end`
    // and not after its update day.
    static Titre SplitAdjusted(const Titre& record, CPDate end);

protected:
    // What the owner gives of a line's security.
    struct TitreFigures {
        TitreTotalValues values;
        double gainFiscal = 0.0;
        float pctGain = 0.0f;
        double pampInitial = 0.0;
        double pampFinal = 0.0;
        // The currency the line's amounts are in.
        OSType devise = 0;
    };
    virtual std::int16_t CountTitreRows() = 0;
    // The line's security record; false for none.
    virtual bool ReadTitreRow(std::int16_t row, Titre& record) = 0;
    // Its totals over the period; the record as shown (split-adjusted) may have its prices
    // converted there.
    virtual void ReadTitreFigures(std::int16_t row, const CPPeriod& period, Titre& shown, TitreFigures& figures) = 0;
    virtual CPPeriod GetTitresPeriod() = 0;
    // The movements of the line's security: 0 sales, 1 purchases, 2 both.
    virtual QLRDetailFilter* NewTitreDetail(std::int16_t row, std::uint8_t side) = 0;
    // The cells that stand out, the price of today's quote apart.
    virtual bool IsEmphasized(std::int16_t column);
    bool IsPreparing() const { return mPreparing; }
    QLRModule& GetTitresModule() const { return mModule; }

private:
    static bool IsQuantity(std::int16_t column);
    static bool IsPercentage(std::int16_t column);
    static bool HasTotal(std::int16_t column);
    double Shown(const MontantSet& set) const;
    // The quantities' and percentages' texts lose their trailing zeros, and the percentages
    // take "%", when quantities have decimals.
    void FinishText(std::int16_t column, StringPtr text);
    void ValueColor(double value, RGBColor& color);

    QLRModule& mModule;
    QLRUserPreferences* mGroup;
    CPResourceSet* mTitresSet;
    QLRTableBuffer mBuffer;
    bool mPreparing = false;
    bool mHasTitre = false;
    Titre mTitre;
    TitreFigures mFigures;
    double mValorisation = 0.0;
    double mGainLatent = 0.0;
    float mPctGainLatent = 0.0f;
};

class QLRCompteTitresTable : public QLRTitresTable {
public:
    explicit QLRCompteTitresTable(QLRCompteTitres& module);

protected:
    std::int16_t CountTitreRows() override;
    bool ReadTitreRow(std::int16_t row, Titre& record) override;
    void ReadTitreFigures(std::int16_t row, const CPPeriod& period, Titre& shown, TitreFigures& figures) override;
    CPPeriod GetTitresPeriod() override;
    QLRDetailFilter* NewTitreDetail(std::int16_t row, std::uint8_t side) override;
    bool IsEmphasized(std::int16_t column) override;

private:
    QLRCompte& mCompte;
    QLRCompteTotaux* mTotaux;
    QLRCompteTitres& mModule;
    CPResourceSet* mTitres;
};

class QLRTitresColumns : public CPTableHeader {
public:
    explicit QLRTitresColumns(CPTable& table) : CPTableHeader(table, false) {}
    std::int32_t CountOwnEntries() override { return qlr_titres_column::kCount; }
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override;
    // A gap before the purchases, the sales, the final position and the price.
    bool IsDividerEntry(std::int16_t entry) override;
};

class QLRCompteTitresColumns : public QLRTitresColumns {
public:
    QLRCompteTitresColumns(CPTable& table, QLRCompteTitres&) : QLRTitresColumns(table) {}
};

// The securities in the set's order, then "Total".
class QLRCompteTitresRows : public CPResourceTableHeader {
public:
    QLRCompteTitresRows(CPTable& table, CPResourceSet& titres) : CPResourceTableHeader(table, titres, true) {}
    bool HasTotal() override { return true; }
};
