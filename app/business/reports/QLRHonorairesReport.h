#pragma once
// The fees paid over a period: for every supplier whose fees box is ticked, the payments that went
// through the bank in the period (dated by their reconciliation), under a header with the
// supplier's name, account number, SIREN or SIRET number and billing address, each supplier with
// its total. Suppliers follow one another on a page; one too long goes on over the next pages.

#include "app/business/reports/QLRReportFrame.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>

struct Operation;

struct QLRHonorairesReportItem {
    QLRCompte* compte = nullptr;
    // The account's place among those the report reads, in the group's order: payments alike in
    // supplier and date come in that order, the same at every printing.
    std::int32_t compteRank = 0;
    // Positions of the operation and of the split line (0 for the operation's own part).
    std::uint32_t operation = 0;
    std::uint32_t sousOperation = 0;
    // The supplier in the group's third parties.
    std::uint16_t tiers = 0;
    // The reconciliation date, else the operation's.
    CPDate date = 0;
    // Negative, printed with its sign.
    double montant = 0;
    std::uint8_t newPage = 0;
};

class QLRHonorairesReport : public CPPrintable, public CPPrintHandler {
public:
    // The accounts the settings name are opened.
    QLRHonorairesReport(QLRUserPreferences* group, const QLRHonorairesReportInfos& infos, CPPrintFormat* format);
    QLRHonorairesReport(QLRUserPreferences* group, CPPrintFormat* format);

    const QLRHonorairesReportInfos& GetInfos() const { return mInfos; }
    void SetInfos(const QLRHonorairesReportInfos& infos) { mInfos = infos; }
    const CPArray_T<QLRHonorairesReportItem>& GetItems() const { return mItems; }

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // By the supplier's name, then date, account, operation, split line.
    int Compare(const QLRHonorairesReportItem& a, const QLRHonorairesReportItem& b);

private:
    void Collect(QLRCompte& compte);
    // The group's id of the account's third party when it is a supplier with the fees box; 0 else.
    std::uint16_t FeesSupplier(QLRCompte& compte, std::uint16_t tiers);
    void Add(QLRCompte& compte, std::uint32_t operation, std::uint32_t sousOperation, std::uint16_t tiers,
             CPDate date, double montant);
    std::uint16_t CountPages(const Rect& pageRect);
    void DrawSupplierHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y, std::uint16_t tiers);
    void DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRHonorairesReportItem& item);
    void DrawTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);

    QLRUserPreferences* mGroup;
    QLRHonorairesReportInfos mInfos;
    CPArray_T<QLRHonorairesReportItem> mItems;
    // The place of the account being collected.
    std::int32_t mCompteRank = 0;
    std::uint16_t mCurrentTiers = 0;
    std::uint32_t mCurrentItem = 1;
    double mTotal = 0;
    std::int16_t mFont;
};

QLRHonorairesReport* NewHonorairesReport(QLRUserPreferences* group, const QLRHonorairesReportInfos& infos,
                                         CPPrintFormat* format);
