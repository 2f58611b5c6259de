#pragma once
// The VAT justification of a period: every reconciled operation part that carries a VAT rate of
// its account, grouped by the line of the VAT return its rate feeds and, within it, by month, with
// the amount before VAT, the VAT and the rate actually applied. The period always applies to the
// VAT date (the reconciliation date); the lines sort and group by it or by the operation's date.

#include "app/business/reports/QLRBlockReport.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

struct Operation;

// `montantTTC` is summed into the totals, never printed.
struct QLRTVAReportItem : QLRReportPart {
    CPDate dateTva = 0;
    CPDate dateOperation = 0;
    // The date the lines sort and group by.
    CPDate dateTri = 0;
    std::uint8_t affectation = 0;
    std::uint8_t typeOfTaux = 0;
    std::uint8_t immobilisation = 0;
    // VAT on receipts, always: the line shows "E".
    std::uint8_t encaissement = 1;
};

class QLRTVAReport : public QLRBlockReport_T<QLRTVAReportItem, QLRTVAReportInfos> {
public:
    using QLRBlockReport_T::QLRBlockReport_T;

    int Compare(const QLRTVAReportItem& a, const QLRTVAReportItem& b) override;

    // The label of the VAT group of an item: the return's line, and for sales the kind of rate.
    static CPPString GroupLabel(const QLRTVAReportItem& item);

protected:
    void Collect(QLRCompte& compte) override;
    // One group for an assignment; sales split by kind of rate, deductible VAT and EU acquisitions
    // by the fixed-asset flag; an assignment outside 1-9 stands alone.
    bool SameOuter(const QLRTVAReportItem& a, const QLRTVAReportItem& b) override;
    // The month of the sorting date.
    bool SameInner(const QLRTVAReportItem& a, const QLRTVAReportItem& b) override;
    void DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t number) override;
    void DrawOuterHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& current) override;
    void DrawInnerHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& current) override;
    void DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& item) override;
    void DrawInnerTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& current,
                        const QLRReportTotals& totals) override;
    void DrawOuterTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRTVAReportItem& current,
                        const QLRReportTotals& totals) override;
    void DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRReportTotals& totals) override;

private:
    // HT, VAT and, when HT is not 0, the percentage.
    void DrawTotals(CPGraphicEnv& env, const Rect& page, std::int16_t baseline, double ht, double tva);
    void AddPart(QLRCompte& compte, const Operation& operation, std::uint32_t position,
                 std::uint32_t sousOperation, std::uint16_t tva, double ttc, double montantTva);
};

// The group's VAT justification of those settings; the accounts they name are opened.
QLRTVAReport* NewTVAReport(QLRUserPreferences* group, const QLRTVAReportInfos& infos, CPPrintFormat* format);
