#pragma once
// The printed accounting journals of a period: the lines of the accounts concerned by month and,
// within a month, by journal, the opening lines first, with totals per journal, per month and for
// the whole report. The page range gathers and counts; pages are drawn in order from 1 and the
// running totals go on from page to page.

#include "app/exchange/ledgers/QLRLedgerGathering.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"

#include <cstdint>

struct QLRJournauxItem {
    CPComptaEcriture line;
    std::uint8_t opening = 0;
    std::uint8_t pageStart = 0;
};

// By year and month; the opening items first, by account; then by journal, day, movement and
// account.
int CompareJournauxItems(const QLRJournauxItem& a, const QLRJournauxItem& b);

class QLRUserJournaux : public CPPrintable, public CPPrintHandler, public QLRLedgerGathering {
public:
    // Opens the accounts concerned.
    QLRUserJournaux(QLRUserPreferences* group, const QLRExportComptableInfos& settings, CPPrintFormat* format);
    // For a preview: default settings, nothing opened.
    QLRUserJournaux(QLRUserPreferences* group, CPPrintFormat* format);

    // Gathers and counts: down is the page count (0 without items).
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void ResetDrawState();

    const CPArray_T<QLRJournauxItem>& GetItems() const { return mItems; }
    std::uint16_t GetPageCount() const { return mPageCount; }

protected:
    void AddFileOpening(const CPComptaEcriture& line) override;
    void AddOpening(const CPComptaEcriture& line) override;
    void AddPeriodLine(const CPComptaEcriture& line) override;
    void ClearItems() override;
    // The count, each group's first item marked when it starts a page.
    std::uint16_t CountPages(const Rect& pageRect);
    void NetOpenings();

private:
    std::int16_t DrawMonthHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawJournalHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRJournauxItem& item);
    std::int16_t DrawJournalTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawMonthTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    void DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit, bool always);
    void SetFont(CPGraphicEnv& env, std::int16_t size, bool bold);

    CPArray_T<QLRJournauxItem> mItems;
    std::uint32_t mCurrentItem = 1;
    CPPString mCurrentJournal;
    CPDate mCurrentMonth = 0;
    double mJournalDebit = 0, mJournalCredit = 0;
    double mMonthDebit = 0, mMonthCredit = 0;
    double mGrandDebit = 0, mGrandCredit = 0;
    std::int16_t mFont = 0;
    std::int16_t mSize = 8;
    std::uint16_t mPageCount = 0;
};
