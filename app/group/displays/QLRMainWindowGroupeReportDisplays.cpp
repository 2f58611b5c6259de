/*
 * Builds the group's report displays and connects their settings to the group and the main window.
 * The third-party statements share one class that takes a kind, a prompt, a title and a report
 * maker; the VAT justification follows the same pattern with an assistant in place of a chooser.
 * When shown, both look first for a request pending on the main window, then, on a restore, for
 * the kept state, and ask the user last. Rendering comes before the kept page position is put
 * back. The registration at the end ties the display ids to their builders.
 */
#include "app/group/displays/QLRMainWindowGroupeReportDisplays.h"

#include "app/business/thirdparties/QLRTiersKinds.h"
#include "app/exchange/ledgers/QLRReportComptes.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSetChoice.h"

namespace {

// The string list with the chooser's prompts; the two numbers below are positions in it.
constexpr std::int16_t kReportPrompts = 628;
constexpr std::int16_t kClientPrompt = 3;
constexpr std::int16_t kFournisseurPrompt = 6;
constexpr std::uint8_t kClients = 1;
constexpr std::uint8_t kFournisseurs = 2;
// The accounts that take part in the professional use, and every account.
constexpr std::int16_t kProComptes = QLRReportComptes::kProComptes;
constexpr std::int16_t kEveryCompte = QLRReportComptes::kEveryCompte;

// The concrete report is returned as its common base, so one function pointer type serves both
// kinds of statement.
std::unique_ptr<QLRCompteTiersReport> MakeClientReport(QLRUserPreferences& group, CPPrintFormat* format) {
    return QLRCompteClientReport::ForPreview(group, format);
}

std::unique_ptr<QLRCompteTiersReport> MakeFournisseurReport(QLRUserPreferences& group, CPPrintFormat* format) {
    return QLRCompteFournisseurReport::ForPreview(group, format);
}

// The statements are built once the group has opened the accounts that take part in the
// professional use; without showing them, which in the one main window would select the first of
// them in the sidebar and leave the group's display being built.
template <typename Display>
QLRDisplayBuilder StatementBuilder() {
    QLRDisplayBuilder build = GroupDisplayBuilder<Display>();
    // The inner builder is captured by value because the returned function outlives this call.
    // Without a group the accounts are not opened, and the inner builder still runs and decides
    // what to answer.
    return [build](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
                   const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        if (document.group != nullptr)
            document.group->OpenModuleComptes(kProComptes, false);
        return build(window, itemId, displayId, container, document);
    };
}

}  // namespace

// ---- Statements ---------------------------------------------------------------------------------

QLRMainWindowGroupeCompteTiersDisplay::QLRMainWindowGroupeCompteTiersDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
    QLRUserPreferences& group, std::uint8_t kind, std::int16_t prompt, const char* title, MakeReport make)
    : QLRMainWindowGroupePrintPreviewDisplay_T<QLRCompteTiersReport>(
          owner, itemId, displayId, container, MacRomanText(title).GetPtr(),
          [&group, make](CPPrintFormat* format) { return make(group, format); }),
      mGroup(group),
      mKind(kind),
      mPrompt(prompt) {}

void QLRMainWindowGroupeCompteTiersDisplay::ShowReportSettings() {
    QLRUserSubTiersResourceSet set(mGroup, mKind);
    // The variable works both ways: it hands the report's present third party to the chooser and
    // receives the one chosen. If the chooser is cancelled, the report keeps what it had and
    // nothing is rendered.
    std::int16_t tiers = GetReport().GetTiers();
    if (ChooseResourceSetRecord(CPPString::FromStringList(kReportPrompts, mPrompt).GetPtr(), set, tiers, false))
        ShowTiers(tiers);
}

// Both the chooser and the restoring methods end here. The third party is set and the accounts
// opened before Render, which lays out the pages from them. The builder had opened just the
// accounts of the professional use; here the wider choice is asked for, again without showing
// them.
void QLRMainWindowGroupeCompteTiersDisplay::ShowTiers(std::int16_t tiers) {
    GetReport().SetTiers(tiers);
    mGroup.OpenModuleComptes(kEveryCompte, false);
    Render();
}

void QLRMainWindowGroupeCompteTiersDisplay::RestoreLayout() {
    std::int16_t tiers = 0;
    // A third party requested through the main window is shown at once, without the chooser. The
    // owner is tested first, so a display without a main window goes straight to the chooser.
    if (mOwner != nullptr && mOwner->TakePendingTiers(tiers))
        ShowTiers(tiers);
    else
        ShowReportSettings();
}

void QLRMainWindowGroupeCompteTiersDisplay::RestoreDisplayState(QLRDisplayState& state) {
    std::int16_t tiers = 0;
    // The pending request is tried before the kept state because it is the newer wish: with 12
    // pending and 7 in the state, 12 is shown. The state's third party counts when nothing is
    // pending.
    if (mOwner != nullptr && mOwner->TakePendingTiers(tiers)) {
        ShowTiers(tiers);
    } else if (state.hasTiers) {
        ShowTiers(state.tiersId);
    } else {
        ShowReportSettings();
        // The kept page and zoom are left out here, as they belong to an earlier rendering and not
        // to what the user has just chosen or cancelled.
        return;
    }
    // Rendering goes back to the first page: the kept page and zoom come after it.
    QLRMainWindowGroupePrintPreviewDisplay::RestoreDisplayState(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeCompteTiersDisplay::SaveDisplayState() {
    std::unique_ptr<QLRDisplayState> state = QLRMainWindowGroupePrintPreviewDisplay::SaveDisplayState();
    // The base may answer null; a fresh state is then made, so that the third party is kept even
    // without a page position.
    if (state == nullptr)
        state = std::make_unique<QLRDisplayState>();
    // A cancelled chooser leaves no third party: the next showing asks again.
    state->hasTiers = GetReport().GetTiers() != 0;
    // Stored without a test, since hasTiers tells the reader whether to use it: a report without a
    // third party gives false and 0, and the next restore opens the chooser.
    state->tiersId = GetReport().GetTiers();
    return state;
}

// Passes on what sets this statement apart from the supplier's: kind 1, prompt 3, its title and
// its report maker. The behaviour is in the shared base, so a change there affects both
// statements.
QLRMainWindowGroupeCompteClientDisplay::QLRMainWindowGroupeCompteClientDisplay(QLRMainWindow* owner,
                                                                               std::int16_t itemId,
                                                                               std::int16_t displayId,
                                                                               CPContainerView* container,
                                                                               QLRUserPreferences& group)
    : QLRMainWindowGroupeCompteTiersDisplay(owner, itemId, displayId, container, group, kClients, kClientPrompt,
                                            "Situation Client", &MakeClientReport) {}

QLRMainWindowGroupeCompteFournisseurDisplay::QLRMainWindowGroupeCompteFournisseurDisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
    QLRUserPreferences& group)
    : QLRMainWindowGroupeCompteTiersDisplay(owner, itemId, displayId, container, group, kFournisseurs,
                                            kFournisseurPrompt, "Situation Fournisseur", &MakeFournisseurReport) {}

// ---- Settings of the assistant displays ---------------------------------------------------------

void StoreReportSettings(QLRUserPreferences& group, const QLRCategoriesReportInfos& infos) {
    group.SetCategoriesReportInfos(infos);
}

// The overloads share one name so that code generic over the settings type can store them with the
// same call; the argument's type selects the group's setter. A new kind of settings needs an
// overload of its own.
void StoreReportSettings(QLRUserPreferences& group, const QLRTiersReportInfos& infos) {
    group.SetTiersReportInfos(infos);
}

void StoreReportSettings(QLRUserPreferences& group, const QLRTVAReportInfos& infos) {
    group.SetTVAReportInfos(infos);
}

void StoreReportSettings(QLRUserPreferences& group, const QLRExportComptableInfos& infos) {
    group.PutExportComptableInfos(infos);
}

void StoreReportSettings(QLRUserPreferences& group, const QLRHonorairesReportInfos& infos) {
    group.SetHonorairesReportInfos(infos);
}

void StoreReportSettings(QLRUserPreferences& group, const QLRDossierComptableInfos& infos) {
    group.SetDossierComptableInfos(infos);
}

void OpenReportComptes(QLRUserPreferences& group, std::uint8_t whichComptes) {
    // A temporary does the opening and is gone at the end of the statement; the choice of accounts
    // is passed to it unchanged.
    QLRReportComptes(&group, whichComptes).Open();
}

// ---- The VAT justification ----------------------------------------------------------------------

QLRMainWindowGroupeJustificationTVADisplay::QLRMainWindowGroupeJustificationTVADisplay(
    QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
    QLRUserPreferences& group)
    : QLRMainWindowGroupeReportDisplay_T<QLRTVAReport, QLRTVAReportInfos>(
          owner, itemId, displayId, container, group, MacRomanText("Justification de TVA").GetPtr(),
          &MakeTVAReportAssistantForm, false) {}

void QLRMainWindowGroupeJustificationTVADisplay::RestoreLayout() {
    QLRTVAReportInfos pending;
    // Pending settings take the path of an assistant that ended with acceptance, so the report is
    // made from them without asking the user.
    if (mOwner != nullptr && mOwner->TakePendingTVAReportInfos(pending))
        ReportSettingsEnded(pending, true);
    else
        ShowReportSettings();
}

// Three sources in order: settings pending on the main window, settings in the kept state, then
// the assistant. With nothing pending and hasTVAReportInfos false the assistant runs, and the
// method returns before the page position is restored.
void QLRMainWindowGroupeJustificationTVADisplay::RestoreDisplayState(QLRDisplayState& state) {
    QLRTVAReportInfos pending;
    if (mOwner != nullptr && mOwner->TakePendingTVAReportInfos(pending)) {
        ReportSettingsEnded(pending, true);
    } else if (state.hasTVAReportInfos) {
        ReportSettingsEnded(state.tvaReportInfos, true);
    } else {
        ShowReportSettings();
        return;
    }
    // Reached after one of the two direct paths; the position is put back last because accepting
    // settings renders the report again.
    QLRMainWindowGroupePrintPreviewDisplay::RestoreDisplayState(state);
}

std::unique_ptr<QLRDisplayState> QLRMainWindowGroupeJustificationTVADisplay::SaveDisplayState() {
    std::unique_ptr<QLRDisplayState> state = QLRMainWindowGroupePrintPreviewDisplay::SaveDisplayState();
    if (state == nullptr)
        state = std::make_unique<QLRDisplayState>();
    // Settings never accepted are not kept: the next showing runs the assistant again.
    state->hasTVAReportInfos = HasSettings();
    // The report's settings are copied in either case, and the flag above decides whether a
    // restore reads them.
    state->tvaReportInfos = GetReport().GetInfos();
    return state;
}

// ---- Registration -------------------------------------------------------------------------------

void RegisterGroupeReportDisplays(QLRDisplayRegistry& registry) {
    // The two statements go through StatementBuilder, which opens the accounts before the display
    // is built; the displays below use the plain group builder. Registering a statement with the
    // plain one would skip that opening.
    RegisterGroupDisplay(registry, 3034, 3034, StatementBuilder<QLRMainWindowGroupeCompteClientDisplay>());
    RegisterGroupDisplay(registry, 3044, 3044, StatementBuilder<QLRMainWindowGroupeCompteFournisseurDisplay>());
    RegisterGroupDisplay(registry, 3132, 3132, GroupDisplayBuilder<QLRMainWindowGroupeTotauxCategoriesDisplay>());
    RegisterGroupDisplay(registry, 3133, 3133, GroupDisplayBuilder<QLRMainWindowGroupeTotauxTiersDisplay>());
    RegisterGroupDisplay(registry, 3137, 3137, GroupDisplayBuilder<QLRMainWindowGroupeJournauxDisplay>());
    RegisterGroupDisplay(registry, 3135, 3135, GroupDisplayBuilder<QLRMainWindowGroupeBalanceDisplay>());
    RegisterGroupDisplay(registry, 3134, 3134, GroupDisplayBuilder<QLRMainWindowGroupeGrandLivreDisplay>());
    RegisterGroupDisplay(registry, kHonorairesDisplay, kHonorairesDisplay,
                         GroupDisplayBuilder<QLRMainWindowGroupeHonorairesDisplay>());
    RegisterGroupDisplay(registry, kDossierComptableDisplay, kDossierComptableDisplay,
                         GroupDisplayBuilder<QLRMainWindowGroupeDossierComptableDisplay>());
    RegisterGroupDisplay(registry, 3123, 3123, GroupDisplayBuilder<QLRMainWindowGroupeJustificationTVADisplay>());
}
