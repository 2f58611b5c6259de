#pragma once
// What the journals and the general ledger share: their items are lines, sorted as each report
// says, cut into groups (a major part such as the month or the account class, a minor part such
// as the journal or the account); a major part starts a page, a minor one when it does not fit.
// Pages are drawn in order from 1 with totals per minor part, per major part and for the report,
// running from page to page.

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
using QLRGrandLivreItem = QLRJournauxItem;

class QLRLineLedger : public CPPrintable, public CPPrintHandler, public QLRLedgerGathering {
public:
    QLRLineLedger(QLRUserPreferences* group, const QLRExportComptableInfos& settings, CPPrintFormat* format,
                  std::int16_t texts);

    // Gathers and counts: down is the page count (0 without items).
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void ResetDrawState();

    const CPArray_T<QLRJournauxItem>& GetItems() const { return mItems; }

    // The order of the report's items.
    virtual int Compare(const QLRJournauxItem& a, const QLRJournauxItem& b) const = 0;

protected:
    virtual bool SameMajor(const QLRJournauxItem& a, const QLRJournauxItem& b) const = 0;
    virtual bool SameMinor(const QLRJournauxItem& a, const QLRJournauxItem& b) const = 0;
    // Each draws at y and answers its height; `current` is the item whose group is drawn.
    virtual std::int16_t DrawMajorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) = 0;
    virtual std::int16_t DrawMinorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) = 0;
    virtual std::int16_t DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRJournauxItem& item) = 0;
    virtual std::int16_t DrawMinorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) = 0;
    virtual std::int16_t DrawMajorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) = 0;
    virtual std::int16_t DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) = 0;

    void AddFileOpening(const CPComptaEcriture& line) override;
    void AddOpening(const CPComptaEcriture& line) override;
    void AddPeriodLine(const CPComptaEcriture& line) override;
    void ClearItems() override;
    // The count, each group's first item marked when it starts a page.
    std::uint16_t CountPages(const Rect& pageRect);
    void NetOpenings();

    void SetFont(CPGraphicEnv& env, std::int16_t size, bool bold);
    // Right-aligned at right - 75 and right - 10, each only when not zero unless `always`.
    void DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit, bool always);
    void DrawRight(CPGraphicEnv& env, std::int16_t right, std::int16_t y, double value);
    void FrameRow(CPGraphicEnv& env, const Rect& page, std::int16_t y);

    CPArray_T<QLRJournauxItem> mItems;
    QLRJournauxItem mCurrent;
    bool mHasCurrent = false;
    std::uint32_t mCurrentItem = 1;
    double mMinorDebit = 0, mMinorCredit = 0;
    double mMajorDebit = 0, mMajorCredit = 0;
    double mGrandDebit = 0, mGrandCredit = 0;
    std::int16_t mFont = 0;
    std::int16_t mSize = 8;
};
