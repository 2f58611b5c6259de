#pragma once
// The printed trial balance of a period: one row per account with its opening debit and credit,
// the period's debit and credit and the final balance, with totals per sub-class (the number's
// first two characters), per class (its first character) and for the whole report. A class does
// not force a page: each run of a sub-class goes on the page when it fits.

#include "app/exchange/ledgers/QLRLedgerGathering.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"

#include <cstdint>

struct QLRBalanceItem {
    CPComptaCompte account;
    double initialDebit = 0, initialCredit = 0;
    double debit = 0, credit = 0;
    std::uint8_t pageStart = 0;

    double FinalBalance() const { return initialDebit - initialCredit + debit - credit; }
};

// The number's first two characters, or the whole number when shorter.
CPPString GetSousClasse(ConstStringPtr number);

class QLRUserBalance : public CPPrintable, public CPPrintHandler, public QLRLedgerGathering {
public:
    QLRUserBalance(QLRUserPreferences* group, const QLRExportComptableInfos& settings, CPPrintFormat* format);
    QLRUserBalance(QLRUserPreferences* group, CPPrintFormat* format);

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void ResetDrawState();

    const CPArray_T<QLRBalanceItem>& GetItems() const { return mItems; }

protected:
    void AddFileOpening(const CPComptaEcriture& line) override;
    void AddOpening(const CPComptaEcriture& line) override;
    void AddPeriodLine(const CPComptaEcriture& line) override;
    void ClearItems() override;
    void NetItems();
    std::uint16_t CountPages(const Rect& pageRect);

private:
    // The four amounts of a total.
    struct Amounts {
        double initialDebit = 0, initialCredit = 0, debit = 0, credit = 0;
    };

    // The item of the line's account, made when missing; false when `dropExisting` found it.
    bool Take(const CPComptaEcriture& line, bool dropExisting, std::uint32_t& index);
    void Add(Amounts& into, const Amounts& amounts) const;
    void SetFont(CPGraphicEnv& env, std::int16_t size, bool bold);
    void DrawAmounts(CPGraphicEnv& env, const Rect& page, std::int16_t y, const Amounts& amounts);
    std::int16_t DrawClassHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRBalanceItem& item);
    std::int16_t DrawSousClasseTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawClassTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);
    std::int16_t DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y);

    CPArray_T<QLRBalanceItem> mItems;
    std::uint32_t mCurrentItem = 1;
    CPPString mCurrentSousClasse;
    unsigned char mCurrentClasse = 0;
    bool mHasCurrent = false;
    Amounts mSousClasse, mClasse, mGrand;
    std::int16_t mFont = 0;
    std::int16_t mSize = 8;
};
