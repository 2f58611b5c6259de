#pragma once
// The group's VAT calculation in the main window (3121, 3122): the table of the return's lines by
// period, a period's chart or operations below, "Justification" and "Nouvelle déclaration" in its
// toolbar, its "Édition" and "TVA" menus while current. A period's justification and the list of
// returns are shown in the main window, under the VAT family's strip, rather than in windows.

#include "app/business/vat/QLRUserTVA.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"

#include <cstdint>

class QLRDisplayRegistry;

class QLRMainWindowGroupeCalculTVADisplay final
    : public QLRMainWindowGroupeTableWithSubViewDisplay_T<QLRMainWindowTableModule_T<QLRPlainTableModule_T<QLRUserTVA>>> {
public:
    static constexpr std::int16_t kJustificationDisplay = 3123;
    static constexpr std::int16_t kDeclarationsDisplay = 3124;

    QLRMainWindowGroupeCalculTVADisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                        CPContainerView* container, QLRUserPreferences& group);
    ~QLRMainWindowGroupeCalculTVADisplay() override;

    // "Justification" and "Nouvelle déclaration" on the left, asking again at each change of the
    // table; the currency pop-up and "Ajuster les colonnes et les lignes" on the right.
    void BuildToolbar(CPViewToolbarView* toolbar) override;
    // "Groupe", "Édition" from 5601, then "TVA".
    void Activate() override;
    void Deactivate() override;
    CPControl* GetDeviseMenuControl() override { return GetDevisesPopUp(); }

    // The period handed to the main window, its justification shown on the next tick.
    void OpenTVAReport(const QLRTVAReportInfos& infos) override;
    // "Déclarations…": the returns list shown on the next tick.
    void ShowDeclarationsPrefs() override;

    std::int32_t GetTVAMenuRef() const { return mMenuRef; }

private:
    std::int32_t mMenuRef = 0;
};

// Display ids 3121 and 3122.
void RegisterGroupeTVADisplays(QLRDisplayRegistry& registry);
