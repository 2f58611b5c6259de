#pragma once
// The printed totals of a period by family and category (`QLRCategoriesReport`) and by type of
// third party and third party (`QLRTiersReport`): one line per operation part with its date,
// label and amounts, a total per category (third party), per family (type) and for the whole
// report. The two differ only by their keys, their order and their texts, which their traits
// give.

#include "app/business/reports/QLRBlockReport.h"
#include "model/records/AccountingRecords.h"
#include "model/records/OperationRecords.h"

#include <cstdint>

struct QLRCategoriesReportItem : QLRReportPart {
    // The group's category of the account's category name, and its family; 0 for none.
    std::uint16_t categorie = 0;
    std::uint16_t famille = 0;
    CPDate date = 0;
};

struct QLRTiersReportItem : QLRReportPart {
    // The group's third party of the account's third-party name (0 for none) and the type of
    // the account's record (0 without a third party).
    std::uint16_t tiers = 0;
    std::uint16_t typeTiers = 0;
    CPDate date = 0;
};

// What makes the categories report.
struct QLRCategoriesReportTraits {
    using Item = QLRCategoriesReportItem;
    using Infos = QLRCategoriesReportInfos;
    static constexpr std::int16_t kTexts = 652;
    // A page a family opens keeps 10 points free at its foot.
    static constexpr std::int32_t kPageMargin = 10;
    static std::uint16_t OwnKey(const Operation& operation) { return operation.categorie; }
    static std::uint16_t SplitKey(const SousOperation& split) { return split.categorie; }
    // The keys of an operation part of that category of the account; false when it is left out.
    static bool SetKeys(QLRUserPreferences* group, QLRCompte& compte, std::uint16_t categorie, Item& item);
    static int CompareKeys(QLRUserPreferences* group, const Item& a, const Item& b);
    static bool SameOuter(const Item& a, const Item& b) { return a.famille == b.famille; }
    static bool SameInner(const Item& a, const Item& b) { return a.categorie == b.categorie; }
    static CPPString OuterLabel(QLRUserPreferences* group, const Item& item);
    static CPPString InnerLabel(QLRUserPreferences* group, const Item& item);
    static CPPString InnerTotalLabel(QLRUserPreferences* group, const Item& item);
    static CPPString OuterTotalLabel(QLRUserPreferences* group, const Item& item);
    static constexpr std::int16_t kOuterTotalSize = 9;
    static constexpr std::int16_t kGrandTotalBaseline = 12;
};

// What makes the report by third party.
struct QLRTiersReportTraits {
    using Item = QLRTiersReportItem;
    using Infos = QLRTiersReportInfos;
    static constexpr std::int16_t kTexts = 653;
    static constexpr std::int32_t kPageMargin = 0;
    static std::uint16_t OwnKey(const Operation& operation) { return operation.tiers; }
    static std::uint16_t SplitKey(const SousOperation& split) { return split.tiers; }
    static bool SetKeys(QLRUserPreferences* group, QLRCompte& compte, std::uint16_t tiers, Item& item);
    static int CompareKeys(QLRUserPreferences* group, const Item& a, const Item& b);
    static bool SameOuter(const Item& a, const Item& b) {
        return static_cast<std::uint8_t>(a.typeTiers) == static_cast<std::uint8_t>(b.typeTiers);
    }
    static bool SameInner(const Item& a, const Item& b) { return a.tiers == b.tiers; }
    static CPPString OuterLabel(QLRUserPreferences* group, const Item& item);
    static CPPString InnerLabel(QLRUserPreferences* group, const Item& item);
    static CPPString InnerTotalLabel(QLRUserPreferences* group, const Item& item);
    static CPPString OuterTotalLabel(QLRUserPreferences* group, const Item& item);
    static constexpr std::int16_t kOuterTotalSize = 8;
    static constexpr std::int16_t kGrandTotalBaseline = 11;
};

template <typename Traits>
class QLRTotalsReport_T : public QLRBlockReport_T<typename Traits::Item, typename Traits::Infos> {
public:
    using Item = typename Traits::Item;
    using Infos = typename Traits::Infos;
    using Base = QLRBlockReport_T<Item, Infos>;
    using Base::Base;

    int Compare(const Item& a, const Item& b) override;

protected:
    void Collect(QLRCompte& compte) override;
    bool SameOuter(const Item& a, const Item& b) override { return Traits::SameOuter(a, b); }
    bool SameInner(const Item& a, const Item& b) override { return Traits::SameInner(a, b); }
    std::int32_t PageMargin() override { return Traits::kPageMargin; }
    void DrawPageFrame(CPGraphicEnv& env, const Rect& page, std::int16_t number) override;
    void DrawOuterHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current) override;
    void DrawInnerHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current) override;
    void DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& item) override;
    void DrawInnerTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current,
                        const QLRReportTotals& totals) override;
    void DrawOuterTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Item& current,
                        const QLRReportTotals& totals) override;
    void DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRReportTotals& totals) override;

private:
    // TTC at the right; HT and VAT too when the group is subject to VAT.
    void DrawTotals(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRReportTotals& totals);
    bool WithTva();
    CPPString Text(std::int16_t index) const { return CPPString::FromStringList(Traits::kTexts, index); }
};

class QLRCategoriesReport : public QLRTotalsReport_T<QLRCategoriesReportTraits> {
public:
    using QLRTotalsReport_T::QLRTotalsReport_T;
};

class QLRTiersReport : public QLRTotalsReport_T<QLRTiersReportTraits> {
public:
    using QLRTotalsReport_T::QLRTotalsReport_T;
};

extern template class QLRTotalsReport_T<QLRCategoriesReportTraits>;
extern template class QLRTotalsReport_T<QLRTiersReportTraits>;

// The group's reports of those settings; the accounts they name are opened.
QLRCategoriesReport* NewCategoriesReport(QLRUserPreferences* group, const QLRCategoriesReportInfos& infos,
                                         CPPrintFormat* format);
QLRTiersReport* NewTiersReport(QLRUserPreferences* group, const QLRTiersReportInfos& infos, CPPrintFormat* format);

// The label of an operation part: the operation's `libelle` read again, then "/" and the split
// line's for a split line, within 255 characters.
CPPString ReportLineLabel(QLRCompte& compte, std::uint32_t operation, std::uint32_t sousOperation);
// The name of a VAT rate of the account; empty when the account has none of that id.
CPPString ReportRateName(QLRCompte& compte, std::uint16_t tauxTva);
