/*
 * Decides which tab strip each group display belongs to and which group command is run before it
 * is shown. Two constant tables hold these relations, and small lookups return 0 for a display
 * that has none. RegisterGroupDisplay combines both lookups with a builder for a run of ids, while
 * RegisterGroupDisplays sets up the strips and calls the registration function of each kind of
 * display. The savings follow-up is the exception: it opens in a separate window through a
 * function installed at registration.
 */
#include "app/group/displays/QLRGroupDisplays.h"

#include "app/group/analyses/QLRUserBilan.h"

#include "app/group/displays/QLRMainWindowGroupeArticlesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeFacturesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeBudgetDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeComptaDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeEncoursDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeEcheancierDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeFiltresDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeAffairesDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeAffectationsDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"
#include "app/group/displays/QLRMainWindowGroupePortefeuilleDisplay.h"
#include "app/group/displays/QLRMainWindowGroupePrefsDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeRepertoiresDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeReportDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviCroiseDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeTVADisplays.h"
#include "app/group/displays/QLRMainWindowGroupeTableauDeBordDisplay.h"
#include "app/group/displays/QLRMainWindowUpdateDevisesDisplay.h"
#include "app/group/displays/QLRMainWindowGroupeTiersDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeVentesDisplays.h"
#include "app/group/displays/QLRMainWindowUserTresoDisplay.h"
#include "app/shell/QLRGroupGotoCommands.h"
#include "app/shell/QLRTexts.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRUserModuleLink.h"

#include <initializer_list>

namespace {

// The label is a plain C string that goes through MacRomanText when the strip is built, so it is
// not used directly as display text.
struct FamilyTab {
    const char* label;
    std::int16_t displayId;
};

// An initializer_list does not own its elements. Here they live as long as kFamilies, because the
// table is initialised in place at namespace scope; a Family built inside a function and returned
// would refer to elements already gone.
struct Family {
    std::int16_t id;
    std::initializer_list<FamilyTab> tabs;
    // The family's displays without a tab, its own id among them.
    std::initializer_list<std::int16_t> others;
};

const Family kFamilies[] = {
    {3011, {{"Devis / BL / Factures", 3012}, {"Articles", 3013}}, {3011}},
    {3020, {{"Ventes par articles", 3021}, {"Par clients", 3022}}, {3020}},
    {3080,
     {{"Recettes par mois", 3082}, {"Par clients", 3085}, {"Encours", 3086}, {"Catégories de recettes", 3081}},
     {3080, 3083, 3084}},
    {3090,
     {{"Dépenses par mois", 3092}, {"Par fournisseurs", 3095}, {"Encours", 3096}, {"Catégories de dépenses", 3091}},
     {3090, 3093, 3094}},
    {3100, {{"Résultat par mois", 3102}, {"Catégories", 3101}}, {3100, 3103, 3104, 3107}},
    // The "Budget" command's own display shows the strip too, which leads to the budget's lists.
    {3110, {{"Budget", 3111}, {"Catégories", 3112}, {"Postes budgétaires", 3113}}, {3110, 1207}},
    {3070,
     {{"Affectations par mois", 3072}, {"Par catégories", 3073}, {"Par affaires", 3074}, {"Affectations", 3071}},
     {3070, 3075}},
    {3030, {{"Clients", 3031}, {"Suivi par mois", 3032}, {"Encours", 3033}, {"Extrait de compte", 3034}}, {3030}},
    {3040,
     {{"Fournisseurs", 3041}, {"Suivi par mois", 3042}, {"Encours", 3043}, {"Extrait de compte", 3044}},
     {3040}},
    {3057, {{"Autres tiers", 3058}, {"Suivi par mois", 3059}}, {3057}},
    {3060,
     {{"Affaires par mois", 3062}, {"Par catégories", 3063}, {"Par affectations", 3064}, {"Affaires", 3061}},
     {3060, 3065}},
    {3130,
     {{"Plan comptable", 3131},
      {"Journaux", 3137},
      {"Balance", 3135},
      {"Grand livre", 3134},
      {"Totaux par catégories", 3132},
      {"Totaux par tiers", 3133},
      {"Honoraires", 3138},
      {"Dossier", 3136}},
     {3130}},
    {3121, {{"Calcul de TVA", 3122}, {"Justification de TVA", 3123}, {"Déclarations de TVA", 3124}}, {3121}},
};

// The group's command whose window needs accounts open, by the display it shows: the command's
// question comes before the display (the family's own id shows its first tab's display).
struct OpeningCommand {
    std::int16_t displayId;
    std::int32_t command;
};
// Several displays may share a command: 1207, 3110 and 3111 all lead to 2016. A family id and its
// first tab need a row each, as with 3100 and 3102, because the lookup compares the exact display
// id and does not go through the family. A display without a row is registered without a question.
constexpr OpeningCommand kOpeningCommands[] = {
    {1005, 2011}, {1301, 2013}, {1600, 2015}, {1207, 2016}, {3110, 2016}, {3111, 2016}, {3100, 2012},
    {3102, 2012}, {3090, 2017}, {3092, 2017}, {3080, 2018}, {3082, 2018}, {3107, 2022}, {3032, 2101},
    {3042, 2102}, {3060, 2105}, {3062, 2105}, {3063, 2125}, {3064, 2126}, {3065, 2127}, {3121, 2106},
    {3122, 2106}, {3130, 2109}, {3131, 2109}, {3070, 2130}, {3072, 2130}, {3073, 2131}, {3074, 2132},
    {3075, 2133}, {3083, 2136}, {3084, 2137}, {3085, 2138}, {3093, 2142}, {3094, 2143}, {3095, 2144},
    {3103, 2148}, {3104, 2149},
};

// "Suivi de l'épargne", which has no display of the main window: the group's savings balance in a
// window of its own, which goes with its window; brought back to the front while it is open.
void OpenGroupeAnalysisWindow(QLRUserPreferences& group, std::int32_t command) {
    // The command number is derived from kSuiviDepenses, so renumbering that constant moves this
    // one with it. Other commands passed to the opener are ignored.
    constexpr std::int32_t kSuiviEpargne = qlr_user_bilan_command::kSuiviDepenses + 2;
    constexpr std::uint8_t kEpargne = 3;
    if (command != kSuiviEpargne)
        return;
    // The group is asked for its savings module first, so that a second request does not create
    // another one. If the module exists but has no window, nothing is opened either, since the
    // return applies to both cases.
    if (auto* open = dynamic_cast<QLRUserBilan*>(group.GetKindModule(QLRUserPreferences::ModuleKind::kBilanEpargne))) {
        if (CPWindow* window = open->GetWindow())
            window->Show();
        return;
    }
    (new QLRUserSubBilan(group, kEpargne, true))->OpenWindow(nullptr);
}

}  // namespace

// Tabs and other displays are both searched, and the first match wins. For example, 3083 has no
// tab but is listed among the others of 3080, so it appears under that strip; 1005 is in no family
// and gives 0.
std::int16_t GetGroupDisplayFamily(std::int16_t displayId) {
    for (const Family& family : kFamilies) {
        for (const FamilyTab& tab : family.tabs)
            if (tab.displayId == displayId)
                return family.id;
        for (const std::int16_t other : family.others)
            if (other == displayId)
                return family.id;
    }
    return 0;
}

// Zero means that no command has to run first, which RegisterGroupDisplay takes as a reason to
// leave the question empty. A command numbered 0 could therefore not be entered in the table.
std::int32_t GetGroupDisplayOpeningCommand(std::int16_t displayId) {
    for (const OpeningCommand& opening : kOpeningCommands)
        if (opening.displayId == displayId)
            return opening.command;
    return 0;
}

// Both ends of the range are included, and a first id above the last registers nothing. The
// counter is wider than the ids, so a range ending at the largest 16-bit value still terminates
// instead of wrapping around.
void RegisterGroupDisplay(QLRDisplayRegistry& registry, std::int16_t first, std::int16_t last,
                          QLRDisplayBuilder builder) {
    // One registration a family's run of ids, so that each id goes under its own strip.
    for (std::int32_t id = first; id <= last; ++id) {
        const auto displayId = static_cast<std::int16_t>(id);
        // Left empty when the display has no opening command, and registered that way.
        QLRDisplayQuestions questions;
        if (const std::int32_t command = GetGroupDisplayOpeningCommand(displayId); command != 0)
            // The figures count only open accounts: however the display is reached (sidebar, tab,
            // menu), the group first offers to open those its command opens; with all of them open
            // it asks nothing, and after "Non" the display shows what the open accounts give.
            questions = [command](QLRMainWindow&, std::int16_t, const QLRDisplayDocument& document) {
                // The command is captured by value because this runs long after the loop has
                // ended. A document without a group has nothing to open, so the question is
                // skipped.
                if (document.group != nullptr)
                    document.group->ProcessCommand(command);
            };
        // The builder is passed on as a copy, since the next id in the range needs it again. The
        // question belongs to this id alone and can be moved.
        registry.Register(displayId, builder, GetGroupDisplayFamily(displayId), std::move(questions));
    }
}

// A new family needs its row in kFamilies, and a new kind of display needs its call in the list
// below. The table alone gives a strip whose tabs have no display behind them.
void RegisterGroupDisplays(QLRDisplayRegistry& registry) {
    // Installs the function that handles the savings command, which has no entry in the display
    // registry.
    SetGroupWindowOpener(OpenGroupeAnalysisWindow);
    // The strips are entered before the displays. Those registered through RegisterGroupDisplay
    // carry one of these family ids, or 0 when they stand alone.
    for (const Family& family : kFamilies) {
        std::vector<QLRDisplayTab> tabs;
        for (const FamilyTab& tab : family.tabs)
            tabs.push_back(QLRDisplayTab{MacRomanText(tab.label), tab.displayId});
        registry.RegisterFamily(family.id, std::move(tabs));
    }
    RegisterGroupeComptesDisplay(registry);
    RegisterGroupeEcheancierDisplay(registry);
    RegisterGroupeSearchDisplays(registry);
    RegisterGroupePrefsDisplay(registry);
    RegisterGroupeListEditors(registry);
    RegisterGroupeAffectationsDisplays(registry);
    RegisterUserTresoDisplay(registry);
    RegisterGroupeFiltresDisplay(registry);
    RegisterGroupeBudgetDisplay(registry);
    RegisterGroupePortefeuilleDisplay(registry);
    RegisterGroupeParMoisDisplays(registry);
    RegisterGroupeTableauDeBordDisplay(registry);
    RegisterGroupeSuiviCroiseDisplays(registry);
    RegisterGroupeReportDisplays(registry);
    RegisterGroupeComptaDisplays(registry);
    RegisterGroupeRepertoiresDisplay(registry);
    RegisterGroupeAffairesDisplays(registry);
    RegisterGroupeTVADisplays(registry);
    RegisterUpdateDevisesDisplay(registry);
    RegisterGroupeEncoursDisplays(registry);
    RegisterGroupeTiersDisplays(registry);
    RegisterGroupeVentesDisplays(registry);
    RegisterGroupeArticlesDisplay(registry);
    RegisterGroupeFacturesDisplay(registry);
}
