#pragma once
// What the group has invoiced, month by month over a chosen period: by article
// (QLRUserVentesParArticles) or by client (QLRUserVentesParClients). The figures are the group
// totals' sales buckets (the invoices' lines by accounting month, without VAT, quotes and delivery
// notes left out); each cell shows one to three values by display mode (amounts, quantities or
// both, the period alone or beside the same months one or two years earlier), with a total column
// and, on request, an average column. A cell opens the invoices behind it in the invoice list.

#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "documents/group/QLRUserSets.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <cstdint>
#include <functional>

class CPResourceSet;
class QLRUserTotaux;
struct QLRFacturesQuickFilter;
struct VentesTotalItem;

namespace qlr_ventes_command {
using namespace qlr_analysis_command;
constexpr std::int32_t kMontants = 7000;
constexpr std::int32_t kQuantites = 7001;
constexpr std::int32_t kMontantsQuantites = 7002;
constexpr std::int32_t kPeriodeN = 9100;
constexpr std::int32_t kPeriodesN1 = 9103;
constexpr std::int32_t kPeriodesN2 = 9104;
// The group menu "Articles": shown by the main window.
constexpr std::int32_t kVentesParArticles = 2024;
constexpr std::int32_t kVentesParClients = 2030;
}  // namespace qlr_ventes_command

// The settings both modules keep, as their two preferences records hold them.
struct QLRVentesSettings {
    PeriodRec period;
    std::uint16_t displayMode = 1;
    std::uint8_t showCumul = 1;
    std::uint8_t showMoyenne = 0;
    OSType devise = 0;
};

// What one of the twins is: its ids, its record in the group, its rows and its buckets.
struct QLRVentesKind {
    std::int16_t moduleID;
    OSType modelType;
    std::int32_t menuCommand;
    // The title of its own window, ^1 the group file's name.
    const char* title;
    bool byClient;
    std::function<void(QLRUserPreferences&, QLRVentesSettings&)> read;
    std::function<void(QLRUserPreferences&, const QLRVentesSettings&)> write;
    void (QLRUserTotaux::*range)(std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                 CPArray_T<VentesTotalItem>&, double&, double&);
};

// The invoice list module the group has open, when it has one, shows that selection; nothing
// happens without one.
void ShowGroupFactures(QLRUserPreferences& group, const QLRFacturesQuickFilter& filter);

// The rows' records, then "Total" and "Cumul".
class QLRUserVentesRows : public CPResourceTableHeader {
public:
    QLRUserVentesRows(CPTable& table, CPResourceSet& set) : CPResourceTableHeader(table, set, true) {}
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

class QLRUserVentes : public QLRUserAnalysisModule {
public:
    // The group module's key of the display preferences, shared by both.
    static constexpr std::uint8_t kModuleNumber = 20;
    // The invoice list's kind of document: 0 every kind, 3 invoices.
    static constexpr std::uint8_t kEveryDocument = 0;
    static constexpr std::uint8_t kInvoices = 3;

    // The main instance is the group's module of its kind while it lives and writes its settings
    // back, with the period, when it goes; every instance reads them.
    QLRUserVentes(QLRUserPreferences& group, const QLRVentesKind& kind, CPResourceSet& rows, bool main);
    ~QLRUserVentes() override;

    // Opened on the host window (a window of its own without one, titled and shown); the stored
    // mode applied.
    virtual void Activate(CPWindow* window);
    bool GetShowMoyenne() const { return GetAnalysis().GetShowExtraColumns(); }
    void SetShowMoyenne(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    // The invoice list module the group has open, when it has one, shows that selection.
    virtual void ShowFactures(const QLRFacturesQuickFilter& filter);
    // The invoices behind a cell: false for a cell that has none (the Total row's Total column, a
    // Total or Cumul row without any record above it).
    bool GetCellSelection(const QLRAnalysisCellPlace& place, QLRFacturesQuickFilter& filter);

    const QLRVentesKind& GetKind() const { return mKind; }
    bool IsMain() const { return mMain; }
    CPResourceSet& GetRowSet() const { return *mRowSet; }
    QLRUserVentesRows& GetRows() { return mRows; }
    // The settings as they are now.
    QLRVentesSettings GetSettings() const;

    OSType GetModuleKind() override { return mKind.modelType; }
    // 7000 to 7002 and 9100, 9103, 9104 switch between amounts and quantities and between the
    // periods; "Afficher combien de mois ?" takes 1 to 120 months (more is 120); the menu's own
    // command is enabled and goes to the main window.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    // The figures have no status: every one is counted whatever the statuses shown.
    void SetShowStatus(bool, bool, bool) override {}
    bool GetShowPrevu() override { return true; }
    bool GetShowEngage() override { return true; }
    bool GetShowPointe() override { return true; }
    // A printed page is titled with the group file's name, without the period.
    void GetPrintTitles(StringPtr title, StringPtr bracketed) override;

    // The mode a command gives from the current one; 0 for another command.
    static std::uint16_t ModeAfter(std::int32_t command, std::uint16_t mode);

    // ---- Row source: a record's month buckets, for the period and one and two years earlier ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // Opening a cell shows its invoices; no detail window is made.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

private:
    const QLRVentesKind& mKind;
    bool mMain;
    CPResourceSet* mRowSet;
    QLRUserTotaux* mTotaux;
    QLRVentesSettings mSettings;
    QLRUserVentesRows mRows;
};

// Every article of the group.
class QLRUserVentesParArticles : public QLRUserVentes {
public:
    static constexpr std::int16_t kModuleID = 1027;

    QLRUserVentesParArticles(QLRUserPreferences& group, bool main);
    ~QLRUserVentesParArticles() override;
    // The group's main instance; null when none lives.
    static QLRUserVentesParArticles* GetGroupModule(QLRUserPreferences& group);
};

// The clients of the group's third parties, built before the module over them.
struct QLRVentesClientsPart {
    explicit QLRVentesClientsPart(QLRUserPreferences& group);

    QLRUserClientsSet mVentesClients;
};

// The group's clients.
class QLRUserVentesParClients : private QLRVentesClientsPart, public QLRUserVentes {
public:
    static constexpr std::int16_t kModuleID = 1074;

    QLRUserVentesParClients(QLRUserPreferences& group, bool main);
    ~QLRUserVentesParClients() override;
    static QLRUserVentesParClients* GetGroupModule(QLRUserPreferences& group);
};
