/*
 * Puts two accounting tables of a group into the main window, each a module and its display in one
 * object. The shared template makes the toolbar in its constructor; each class then calls
 * OpenWithTable from its own, which opens the module, makes the table view under the toolbar and
 * calls back BuildToolbar. The registration function ties the display ids to the two classes.
 */
#include "app/group/displays/QLRMainWindowGroupeComptaDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

namespace {

// Menu and edit menu ids go in pairs: the base keeps both and installs them in Activate.
constexpr std::int32_t kPlanMenu = 5900;
constexpr std::int32_t kPlanEdit = 5901;
constexpr std::int32_t kImmosMenu = 6400;
constexpr std::int32_t kImmosEdit = 6401;
constexpr std::int16_t kAutoNumberWidth = 200;

constexpr qlr_groupe_table::ImageButton kImmosButtons[] = {
    {"vtb_add.tiff", "Ajouter une immobilisation", qlr_immos_command::kNew},
    {"vtb_delete.tiff", "Supprimer une immobilisation", qlr_immos_command::kDelete},
    {"vtb_edit.tiff", "Modifier une immobilisation", qlr_immos_command::kEdit},
};

}  // namespace

// The group is passed twice: the first goes to the display, the last one, after the two menu ids,
// is forwarded to the module's constructor.
QLRMainWindowGroupePlanComptableDisplay::QLRMainWindowGroupePlanComptableDisplay(QLRMainWindow* owner,
                                                                                 std::int16_t itemId,
                                                                                 std::int16_t displayId,
                                                                                 CPContainerView* container,
                                                                                 QLRUserPreferences& group)
    : QLRMainWindowGroupePlainTableDisplay_T<QLRUserPlan>(owner, itemId, displayId, container, group, kPlanMenu,
                                                          kPlanEdit, group) {
    // Called here and not in the base constructor because it ends in the virtual BuildToolbar,
    // which reaches this class's version only once the base is built.
    OpenWithTable();
}

void QLRMainWindowGroupePlanComptableDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    qlr_groupe_table::AddTextButton(*toolbar, static_cast<QLRMainWindowGroupeDisplay*>(this), nullptr, "Numérotation automatique",
                                    qlr_plan_command::kAutoNumber, kAutoNumberWidth);
    // A null module: this toolbar gets the fit button without a currency pop-up.
    qlr_groupe_table::AddCurrencyAndFit(*this, *toolbar, nullptr);
}

QLRMainWindowGroupeImmobilisationsDisplay::QLRMainWindowGroupeImmobilisationsDisplay(QLRMainWindow* owner,
                                                                                     std::int16_t itemId,
                                                                                     std::int16_t displayId,
                                                                                     CPContainerView* container,
                                                                                     QLRUserPreferences& group)
    : QLRMainWindowGroupePlainTableDisplay_T<QLRUserImmos>(owner, itemId, displayId, container, group, kImmosMenu,
                                                           kImmosEdit, group, true) {
    OpenWithTable();
    // The group's currencies are known once the module is open.
    RefreshDevisesPopUp();
    UpdateDeviseMenu();
}

void QLRMainWindowGroupeImmobilisationsDisplay::BuildToolbar(CPViewToolbarView* toolbar) {
    if (toolbar == nullptr)
        return;
    qlr_groupe_table::AddTableButtons(*toolbar, static_cast<QLRMainWindowGroupeDisplay*>(this), kImmosButtons);
    QLRUserImmos& module = *this;
    qlr_groupe_table::AddCurrencyAndFit(*this, *toolbar, &module);
}

void RegisterGroupeComptaDisplays(QLRDisplayRegistry& registry) {
    // The two numbers are the first and last id of a range: 3130 and 3131 build the same class,
    // 3139 is a range of one.
    RegisterGroupDisplay(registry, 3130, 3131, GroupDisplayBuilder<QLRMainWindowGroupePlanComptableDisplay>());
    RegisterGroupDisplay(registry, 3139, 3139, GroupDisplayBuilder<QLRMainWindowGroupeImmobilisationsDisplay>());
}
