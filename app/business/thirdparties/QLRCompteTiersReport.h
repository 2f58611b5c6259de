#pragma once
// The printed account statement of a client or a supplier ("Extrait de compte"): every operation of
// the group's open accounts that concerns the third party, as a line of what it owes or is owed,
// followed, once the operation is committed or reconciled, by its settlement line on the
// reconciliation date; each line and its settlement share a lettering code; a running balance, and
// the totals of the lines drawn so far at the foot of every page. Pages are drawn in order from 1.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPGraphicEnv;
class QLRCompte;
class QLRUserPreferences;

// One line of the statement.
struct QLRCompteTiersReportItem {
    // The operation's date; a settlement line's reconciliation date.
    CPDate date = 0;
    // Negative: a debit; positive: a credit.
    double amount = 0.0;
    std::uint8_t settled = 0;
    std::uint8_t settlement = 0;
    // Shared by a line and its settlement line; 0 for none.
    std::uint32_t pair = 0;
    unsigned char letters[8] = {0};
    QLRCompte* compte = nullptr;
    // The account's place in the group: lines of one day print in the accounts' order.
    std::int32_t comptePosition = 0;
    std::uint32_t position = 0;
    Operation operation;
    // The operation's position for a line made from one of its split lines, else 0; the split
    // line's own label then.
    std::uint32_t splitPosition = 0;
    unsigned char splitLabel[100] = {0};
    std::uint8_t newPage = 0;
};

class QLRCompteTiersReport : public CPPrintable, public CPPrintHandler {
public:
    // Lines of a page: the page's height less 85 points, 11 points a line, one at least.
    static std::int32_t LinesPerPage(const Rect& pageRect);
    // The code of a lettering counter (0 is "A") among `pairs` pairs: base 26, "A" in front up to
    // the number of base-26 digits of `pairs`.
    static CPPString LetterCode(std::uint32_t counter, std::uint32_t pairs);

    // Builds the lines and the pages: `down` is the page count (0 without a line).
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    // The next page, from the next line on, the totals carried.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The third party of the group's set (0: none).
    void SetTiers(std::int16_t tiers) { mTiers = tiers; }
    std::int16_t GetTiers() const { return mTiers; }
    const CPArray_T<QLRCompteTiersReportItem>& GetLines() const { return mLines; }
    std::uint32_t CountPairs() const { return mPairs; }

protected:
    // `titleItem`: "Compte client ^1" (2) or "Compte fournisseur ^1" (3) of list 654. `openComptes`
    // opens the group's accounts that are not open yet.
    QLRCompteTiersReport(QLRUserPreferences& group, std::int16_t tiers, CPPrintFormat* format, std::int16_t titleItem,
                         bool openComptes);

private:
    void BuildLines(std::vector<QLRCompteTiersReportItem>& lines);
    void AddLine(std::vector<QLRCompteTiersReportItem>& lines, QLRCompteTiersReportItem& line);
    // The lines' indexes in their printed order.
    static std::vector<std::uint32_t> SortLines(const std::vector<QLRCompteTiersReportItem>& lines);
    void Letter(std::vector<QLRCompteTiersReportItem>& lines, const std::vector<std::uint32_t>& order) const;
    static std::uint16_t MarkPages(std::vector<QLRCompteTiersReportItem>& lines,
                                   const std::vector<std::uint32_t>& order, const Rect& pageRect);
    // The label of a line: the operation's, "/" and the split line's for a split line; for a
    // settlement, "Règlement de ^1", its payment mode and cheque number.
    CPPString LineLabel(const QLRCompteTiersReportItem& line) const;
    void DrawHeader(CPGraphicEnv& env, const Rect& page, std::int16_t pageNumber);
    void SetFont(CPGraphicEnv& env, std::int16_t size, bool bold);

    QLRUserPreferences& mGroup;
    std::int16_t mTiers;
    std::int16_t mTitleItem;
    CPArray_T<QLRCompteTiersReportItem> mLines{5};
    std::uint32_t mPairs = 0;
    double mDebit = 0.0;
    double mCredit = 0.0;
    double mBalance = 0.0;
    std::uint32_t mNextLine = 1;
    std::int16_t mFont = 0;
    std::int16_t mSize = 8;
};

class QLRCompteClientReport : public QLRCompteTiersReport {
public:
    QLRCompteClientReport(QLRUserPreferences& group, std::int16_t tiers, CPPrintFormat* format);
    // For a preview that chooses the client and opens the accounts itself.
    static std::unique_ptr<QLRCompteClientReport> ForPreview(QLRUserPreferences& group, CPPrintFormat* format);

private:
    QLRCompteClientReport(QLRUserPreferences& group, CPPrintFormat* format);
};

class QLRCompteFournisseurReport : public QLRCompteTiersReport {
public:
    QLRCompteFournisseurReport(QLRUserPreferences& group, std::int16_t tiers, CPPrintFormat* format);
    static std::unique_ptr<QLRCompteFournisseurReport> ForPreview(QLRUserPreferences& group, CPPrintFormat* format);

private:
    QLRCompteFournisseurReport(QLRUserPreferences& group, CPPrintFormat* format);
};
