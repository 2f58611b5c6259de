#pragma once
// The printed accounting journals of a period: the lines of the accounts concerned by month and,
// within a month, by journal, the opening lines first, with totals per journal, per month and for
// the whole report.

#include "app/exchange/ledgers/QLRLineLedger.h"

// By year and month; the opening items first, by account; then by journal, day, movement and
// account.
int CompareJournauxItems(const QLRJournauxItem& a, const QLRJournauxItem& b);

class QLRUserJournaux : public QLRLineLedger {
public:
    // Opens the accounts concerned.
    QLRUserJournaux(QLRUserPreferences* group, const QLRExportComptableInfos& settings, CPPrintFormat* format);
    // For a preview: default settings, nothing opened.
    QLRUserJournaux(QLRUserPreferences* group, CPPrintFormat* format);

    int Compare(const QLRJournauxItem& a, const QLRJournauxItem& b) const override;

protected:
    bool SameMajor(const QLRJournauxItem& a, const QLRJournauxItem& b) const override;
    bool SameMinor(const QLRJournauxItem& a, const QLRJournauxItem& b) const override;
    std::int16_t DrawMajorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawMinorHeader(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawLine(CPGraphicEnv& env, const Rect& page, std::int16_t y, const QLRJournauxItem& item) override;
    std::int16_t DrawMinorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawMajorTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
    std::int16_t DrawGrandTotal(CPGraphicEnv& env, const Rect& page, std::int16_t y) override;
};
