#pragma once
// The group's printed reports in the main window: the account statement of a client or a
// supplier, which asks for the third party; the totals by category and by third party, the
// journals, the trial balance, the general ledger, the fees paid and the accounting file, which run
// their report's assistant each time they are shown; and the VAT justification, which takes the period another display chose
// or else runs its assistant.

#include "app/business/accounting/dossier/QLRDossierComptable.h"
#include "app/business/accounting/dossier/QLRDossierComptableAssistant.h"
#include "app/business/reports/QLRHonorairesReport.h"
#include "app/business/reports/QLRReportAssistants.h"
#include "app/business/reports/QLRTVAReport.h"
#include "app/business/reports/QLRTotalsReports.h"
#include "app/business/thirdparties/QLRCompteTiersReport.h"
#include "app/exchange/ledgers/QLRLedgerAssistants.h"
#include "app/exchange/ledgers/QLRUserBalance.h"
#include "app/exchange/ledgers/QLRUserGrandLivre.h"
#include "app/exchange/ledgers/QLRUserJournaux.h"
#include "app/group/displays/QLRMainWindowGroupePrintPreviewDisplay.h"
#include "app/shell/QLRTexts.h"
#include "app/group/displays/QLRDisplayAssistants.h"
#include "framework/dialogs/CPDialogOwner.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QLRDisplayRegistry;
class QLRUserPreferences;

// A client's or a supplier's statement: the third party chosen in the chooser, or handed over by
// the third parties' lists, is kept in the display's state.
class QLRMainWindowGroupeCompteTiersDisplay : public QLRMainWindowGroupePrintPreviewDisplay_T<QLRCompteTiersReport> {
public:
    using MakeReport = std::unique_ptr<QLRCompteTiersReport> (*)(QLRUserPreferences&, CPPrintFormat*);

    // Kind 1 clients, 2 suppliers; the chooser's prompt is item `prompt` of list 628.
    QLRMainWindowGroupeCompteTiersDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                          CPContainerView* container, QLRUserPreferences& group, std::uint8_t kind,
                                          std::int16_t prompt, const char* title, MakeReport make);

    // The chooser of the group's third parties of the kind, the current one preselected.
    void ShowReportSettings() override;
    // The pending third party, else the chooser.
    void RestoreLayout() override;
    // The pending third party, else the state's, else the chooser; page and zoom as they were.
    void RestoreDisplayState(QLRDisplayState& state) override;
    // Page and zoom, and the third party once one was chosen.
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;

private:
    // Every account of the group open, then the statement of that third party rendered.
    void ShowTiers(std::int16_t tiers);

    QLRUserPreferences& mGroup;
    std::uint8_t mKind;
    std::int16_t mPrompt;
};

class QLRMainWindowGroupeCompteClientDisplay final : public QLRMainWindowGroupeCompteTiersDisplay {
public:
    QLRMainWindowGroupeCompteClientDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container, QLRUserPreferences& group);
};

class QLRMainWindowGroupeCompteFournisseurDisplay final : public QLRMainWindowGroupeCompteTiersDisplay {
public:
    QLRMainWindowGroupeCompteFournisseurDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                                CPContainerView* container, QLRUserPreferences& group);
};

// What the report displays do with accepted settings: the report takes them, the group stores them
// as its settings of that report.
template <typename Item, typename Infos>
void ApplyReportSettings(QLRBlockReport_T<Item, Infos>& report, const Infos& infos) {
    report.SetInfos(infos);
}
inline void ApplyReportSettings(QLRLedgerGathering& report, const QLRExportComptableInfos& infos) {
    report.SetSettings(infos);
}
inline void ApplyReportSettings(QLRHonorairesReport& report, const QLRHonorairesReportInfos& infos) {
    report.SetInfos(infos);
}
inline void ApplyReportSettings(QLRDossierComptableEdition& report, const QLRDossierComptableInfos& infos) {
    report.SetInfos(infos);
}
void StoreReportSettings(QLRUserPreferences& group, const QLRCategoriesReportInfos& infos);
void StoreReportSettings(QLRUserPreferences& group, const QLRTiersReportInfos& infos);
void StoreReportSettings(QLRUserPreferences& group, const QLRTVAReportInfos& infos);
void StoreReportSettings(QLRUserPreferences& group, const QLRExportComptableInfos& infos);
void StoreReportSettings(QLRUserPreferences& group, const QLRHonorairesReportInfos& infos);
void StoreReportSettings(QLRUserPreferences& group, const QLRDossierComptableInfos& infos);
// The accounts the settings' choice names, opened without being shown.
void OpenReportComptes(QLRUserPreferences& group, std::uint8_t whichComptes);

// A report whose settings come from its assistant, which hands them back to the display.
template <typename R, typename Infos>
class QLRMainWindowGroupeReportDisplay_T : public QLRMainWindowGroupePrintPreviewDisplay_T<R>,
                                           public CPDialogOwner_T<Infos> {
public:
    using RunAssistant =
        std::function<void(QLRUserPreferences*, CPDialogOwner_T<Infos>*, std::int32_t, CPCommandHandler*)>;

    // With `atOnce` the assistant runs as the display is made, each time it is shown.
    QLRMainWindowGroupeReportDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                       CPContainerView* container, QLRUserPreferences& group, ConstStringPtr title,
                                       RunAssistant run, bool atOnce)
        : QLRMainWindowGroupePrintPreviewDisplay_T<R>(
              owner, itemId, displayId, container, title,
              [&group](CPPrintFormat* format) { return std::make_unique<R>(&group, format); }),
          mGroup(group),
          mRun(std::move(run)) {
        if (atOnce)
            ShowReportSettings();
    }
    // An assistant still open for this display ends without reaching it.
    ~QLRMainWindowGroupeReportDisplay_T() override {
        mGoing = true;
        EndModalAssistantOf<Infos>(this);
    }

    // The report's assistant, starting from the settings the group stores for it.
    void ShowReportSettings() override { mRun(&mGroup, this, 0, this->mOwner); }
    void DialogReturned(std::int32_t, const Infos& infos, bool success) override {
        if (!mGoing)
            ReportSettingsEnded(infos, success);
    }
    // Accepted settings go to the report and the group, the accounts they name are opened (the
    // accounting file reads none), and the report is rendered again.
    virtual void ReportSettingsEnded(const Infos& infos, bool accepted) {
        if (!accepted)
            return;
        ApplyReportSettings(this->GetReport(), infos);
        StoreReportSettings(mGroup, infos);
        if constexpr (requires { infos.whichComptes; })
            OpenReportComptes(mGroup, infos.whichComptes);
        mApplied = true;
        this->Render();
    }
    // Whether settings were accepted or handed over since the display was made.
    bool HasSettings() const { return mApplied; }
    QLRUserPreferences& GetGroup() const { return mGroup; }

private:
    QLRUserPreferences& mGroup;
    RunAssistant mRun;
    bool mGoing = false;
    bool mApplied = false;
};

// The seven displays that run their assistant each time they are shown; a kind gives the title
// and the assistant.
template <typename R, typename Infos, typename Kind>
class QLRMainWindowGroupeAssistantDisplay_T final : public QLRMainWindowGroupeReportDisplay_T<R, Infos> {
public:
    QLRMainWindowGroupeAssistantDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                          CPContainerView* container, QLRUserPreferences& group)
        : QLRMainWindowGroupeReportDisplay_T<R, Infos>(owner, itemId, displayId, container, group,
                                                       MacRomanText(Kind::kTitle).GetPtr(), Kind::kRun, true) {}
};

// The title and the assistant of each, whose maker runs it modally.
#define QLR_REPORT_DISPLAY_KIND(Name, title, run)                                                                \
    struct Name {                                                                                                \
        static constexpr const char* kTitle = title;                                                             \
        static constexpr auto kRun = run;                                                                        \
    };
QLR_REPORT_DISPLAY_KIND(QLRTotauxCategoriesKind, "Totaux par catégories", &MakeCategoriesReportAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRTotauxTiersKind, "Totaux par tiers", &MakeTiersReportAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRJournauxKind, "Journaux", &MakeUserJournauxAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRBalanceKind, "Balance", &MakeUserBalanceAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRGrandLivreKind, "Grand Livre", &MakeUserGrandLivreAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRHonorairesKind, "État des honoraires versés", &MakeHonorairesReportAssistantForm)
QLR_REPORT_DISPLAY_KIND(QLRDossierComptableKind, "Dossier comptable", &MakeDossierComptableAssistantForm)
#undef QLR_REPORT_DISPLAY_KIND

using QLRMainWindowGroupeTotauxCategoriesDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRCategoriesReport, QLRCategoriesReportInfos, QLRTotauxCategoriesKind>;
using QLRMainWindowGroupeTotauxTiersDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRTiersReport, QLRTiersReportInfos, QLRTotauxTiersKind>;
using QLRMainWindowGroupeJournauxDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRUserJournaux, QLRExportComptableInfos, QLRJournauxKind>;
using QLRMainWindowGroupeBalanceDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRUserBalance, QLRExportComptableInfos, QLRBalanceKind>;
using QLRMainWindowGroupeGrandLivreDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRUserGrandLivre, QLRExportComptableInfos, QLRGrandLivreKind>;
using QLRMainWindowGroupeHonorairesDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRHonorairesReport, QLRHonorairesReportInfos, QLRHonorairesKind>;
using QLRMainWindowGroupeDossierComptableDisplay =
    QLRMainWindowGroupeAssistantDisplay_T<QLRDossierComptableEdition, QLRDossierComptableInfos,
                                          QLRDossierComptableKind>;

// The VAT justification: the period the VAT displays hand over, else the state's, else its
// assistant; the settings kept in the display's state once there are some.
class QLRMainWindowGroupeJustificationTVADisplay final
    : public QLRMainWindowGroupeReportDisplay_T<QLRTVAReport, QLRTVAReportInfos> {
public:
    QLRMainWindowGroupeJustificationTVADisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                               CPContainerView* container, QLRUserPreferences& group);

    void RestoreLayout() override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
};

// The fees paid and the accounting file, after the totals by third party in the closing's tabs.
constexpr std::int16_t kHonorairesDisplay = 3138;
constexpr std::int16_t kDossierComptableDisplay = 3136;

// Display ids 3034, 3044, 3132, 3133, 3134, 3135, 3137, 3138, 3136 and 3123.
void RegisterGroupeReportDisplays(QLRDisplayRegistry& registry);
