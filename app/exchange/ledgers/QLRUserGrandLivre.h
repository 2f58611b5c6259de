#pragma once
// The printed general ledger of a period: account by account, the opening line first, every line
// with the account's balance after it, and totals per account, per account class (the number's
// first character) and for the whole report.

#include "app/exchange/ledgers/QLRLineLedger.h"

// By account number; within an account the opening first (two openings are the same), then by
// day and movement.
int CompareGrandLivreItems(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b);
// The number's first character, 0 for an empty number.
unsigned char GetCompteClasse(ConstStringPtr number);

class QLRUserGrandLivre : public QLRLineLedger {
public:
    QLRUserGrandLivre(QLRUserPreferences* group, const QLRExportComptableInfos& settings, CPPrintFormat* format);
    QLRUserGrandLivre(QLRUserPreferences* group, CPPrintFormat* format);

    int Compare(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const override;

protected:
    void AddFileOpening(const CPComptaEcriture& line) override;
    bool SameMajor(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const override;
    bool SameMinor(const QLRGrandLivreItem& a, const QLRGrandLivreItem& b) const override;
    std::int16_t DrawMajorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawMinorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRGrandLivreItem& item) override;
    std::int16_t DrawMinorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawMajorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;

private:
    CPPString ClassText(std::int16_t index) const;
    // Debit and credit at right - 145 and right - 75 (when not zero unless `always`), the balance
    // at right - 10.
    void DrawThree(CPGraphicEnv& env, const Rect& page, std::int16_t y, double debit, double credit, bool always);
};
