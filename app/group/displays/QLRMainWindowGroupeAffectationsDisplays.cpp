#include "app/group/displays/QLRMainWindowGroupeAffectationsDisplays.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"

namespace {

constexpr std::int32_t kTableEditMenu = 2;
constexpr std::int32_t kTableStandardEdit = 130;
constexpr std::int32_t kTableInsertBefore = 3;
constexpr std::int16_t kTableControlWidth = 250;
constexpr std::int16_t kTableControlHeight = 26;
constexpr std::int16_t kTableControlTop = 5;
constexpr std::int16_t kTableLabelWidth = 1024;
constexpr std::int16_t kTableLabelTop = 7;
// Wide enough for a currency's name and code, "Euro (EUR)", whole.
constexpr std::int16_t kTableDevisesWidth = compte_toolbar::kDevisesWidth;
constexpr std::int16_t kTableButtonWidth = 50;
constexpr std::int16_t kTableButtonTop = 3;
constexpr std::int32_t kTableFitCommand = 909;
constexpr std::int16_t kTableLinesFontSize = 11;

}  // namespace

namespace qlr_groupe_affectations {

void BuildTableToolbar(QLRMainWindowGroupeTableDisplay& display, CPViewToolbarView& toolbar, QLRModule& module) {
    auto* lines = new QLRBilanLinesSegmentedControl(&module, nullptr, &toolbar, 0, 0, kTableControlTop,
                                                    kTableControlWidth, kTableControlHeight, 0, kTableLinesFontSize, 0);
    toolbar.AddSegmentedControl(lines, view_toolbar_kind::kLeft);
    display.SetLinesControl(lines);
    auto* period = new QLRPeriodSegmentedControl(&module, nullptr, nullptr, &toolbar, 0, 0, kTableControlTop,
                                                 kTableControlWidth, kTableControlHeight, 0);
    toolbar.AddSegmentedControl(period, view_toolbar_kind::kLeft);
    // The label takes the room the controls leave, so that the right-hand items stay in the bar.
    auto* label = new CPMainWindowPeriodStaticText(CPPeriod(), &module, nullptr, &toolbar, 0, 0, kTableLabelTop,
                                                   kTableLabelWidth, kTableControlHeight, 0, nullptr);
    toolbar.AddStaticText(label, view_toolbar_kind::kFlexible);
    display.SetPeriodControls(period, label);
    // The bar lays its right-hand items out from its edge: the button first, so that it is there.
    auto* fit = new CPImageButton(MacRomanText("vtb_table_default_presentation.tiff").GetPtr(),
                                  MacRomanText("Ajuster les colonnes et les lignes").GetPtr(), display.GetTableView(),
                                  nullptr, kTableFitCommand, nullptr, &toolbar, 0, 0, kTableButtonTop,
                                  kTableButtonWidth, kTableControlHeight, 0, 0, nullptr);
    toolbar.AddButton(fit, view_toolbar_kind::kRight);
    auto* devises = new QLRDevisesPopUpButton(&module, &module, nullptr, QLRDevisesPopUpButton::kCommand, nullptr,
                                              &toolbar, 0, 0, kTableButtonTop, kTableDevisesWidth,
                                              kTableControlHeight, 0);
    toolbar.AddPopUpButton(devises, view_toolbar_kind::kRight);
    display.SetDevisesPopUp(devises);
}

std::int32_t InstallTableMenus(QLRMainWindowGroupeTableDisplay& display, std::int32_t suiviDefinition,
                               std::int32_t editDefinition) {
    display.QLRMainWindowGroupeDisplay::Activate();
    CPMenuBar* bar = display.GetMenuBar();
    if (bar == nullptr)
        return 0;
    if (std::int32_t edit = 0; bar->GetMenuRef(kTableEditMenu, edit))
        bar->ReloadMenuFromDefinition(edit, editDefinition);
    return bar->InsertMenuFromDefinition(suiviDefinition, suiviDefinition, kTableInsertBefore);
}

void RemoveTableMenus(QLRMainWindowGroupeTableDisplay& display, std::int32_t suiviRef) {
    if (CPMenuBar* bar = display.GetMenuBar()) {
        if (std::int32_t edit = 0; bar->GetMenuRef(kTableEditMenu, edit))
            bar->ReloadMenuFromDefinition(edit, kTableStandardEdit);
        if (suiviRef != 0)
            bar->RemoveMenu(suiviRef);
    }
    display.QLRMainWindowGroupeDisplay::Deactivate();
}

}  // namespace qlr_groupe_affectations

void RegisterGroupeAffectationsDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_affectations;
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParMoisDisplay>(registry, 3070, 3070, kParMois);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParMoisDisplay>(registry, 3072, 3072, kParMois);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParCategoriesDisplay>(registry, 3073, 3073,
                                                                                      kParCategories);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParAffairesDisplay>(registry, 3074, 3074,
                                                                                    kParAffaires);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParTiersDisplay>(registry, 3075, 3075, kParTiers);
}
