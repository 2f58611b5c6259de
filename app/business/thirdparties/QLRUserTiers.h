#pragma once
// The balances of the third parties of one kind, month by month over a period: one row per third
// party of the kind, read from the group's totals by third party and month, in the five display
// modes (one, two or three lines a cell, the same months one and two years back), with the
// monthly objectives, their average and gap, amounts without VAT ("HT") or with it ("TTC"), the
// operations behind each figure, and the list commands on the third parties themselves.

#include "app/business/thirdparties/QLRTiersKinds.h"
#include "app/group/analyses/QLRUserAnalysisModule.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/GroupPreferenceRecords.h"

#include <cstdint>

class CPResourceSet;
class QLRUserTotaux;

namespace qlr_tiers_command {
using namespace qlr_vat_command;
constexpr std::int32_t kEditTiers = 4100;
constexpr std::int32_t kRenameTiers = 4101;
constexpr std::int32_t kMergeTiers = 4102;
constexpr std::int32_t kTiersList = 4110;
constexpr std::int32_t kSortTiers = 4111;
constexpr std::int32_t kSuiviTiers = 2100;
}  // namespace qlr_tiers_command

// The third parties of the row set, then "Total" and "Cumul".
class QLRUserTiersRows : public CPResourceTableHeader {
public:
    QLRUserTiersRows(CPTable& table, CPResourceSet& tiers) : CPResourceTableHeader(table, tiers, true) {}
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }
};

class QLRUserTiers : public QLRUserAnalysis_T<QLRUserTiersPrefs> {
public:
    static constexpr std::int16_t kModuleID = 1022;
    // The accounts counted in the balance.
    static constexpr std::uint8_t kModuleNumber = 16;

    // `rows` holds the third parties of the kind (1-5). A registered module is the group's module
    // of its kind while it lives and writes its settings back, with the period, when it goes.
    QLRUserTiers(QLRUserPreferences& group, std::uint8_t kind, CPResourceSet& rows, bool registered);
    ~QLRUserTiers() override;

    // The group's registered module of that kind; null when none lives.
    static QLRUserTiers* GetGroupModule(QLRUserPreferences& group, std::uint8_t kind);

    // Opened on the host window (a window of its own without one), under the kind's window id; the
    // stored mode and VAT choice applied, then the title unless `keepTitle`.
    virtual void Activate(CPWindow* window, bool keepTitle = false);
    // "^1 (Suivi des clients par mois) - HT", or "- TTC".
    virtual void UpdateTitle();
    bool IsTTC() const { return mPrefs.display_ttc != 0; }
    // 2107 and 2108: the group's totals count again without or with VAT, the title follows.
    virtual void SetTTC(bool withVAT);
    bool GetShowObjectifs() const { return GetAnalysis().GetShowExtraColumns(); }
    void SetShowObjectifs(bool shown) { GetAnalysis().SetShowExtraColumns(shown); }
    bool GetSelectedTiers(std::int16_t& id) { return GetAnalysis().GetSelectedRecord(0, id); }
    // Asks the third party's monthly objective and writes it; a text that does not evaluate beeps.
    void EditObjectif(std::int16_t tiers);

    std::uint8_t GetKind() const { return mKind; }
    CPResourceSet& GetTiers() const { return *mTiers; }
    QLRUserTiersRows& GetRows() { return mRows; }
    // 'eTiC', 'eTiF', 'eTiE', 'eTiO', 'eTiA' by kind.
    OSType GetModuleKind() override;
    // 2100 enabled, never ticked; the rest as every analysis.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;

    // ---- Row source: a third party's month totals in the group, and its objective ----
    void PrepareRow(std::int16_t row, bool earlierYears, QLRAnalysisRow& prepared) override;
    // One third party's month or period; every third party of the kind on the Total and Cumul
    // rows; an objective cell opened edits the objective.
    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;

    // The group's preferences on their page of third parties.
    void EditRecordsList(bool) override;
    // Edit, rename (merging into a namesake once confirmed), merge into a third party chosen, or
    // delete one that nothing uses.
    void ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool, const CPArray_T<std::int16_t>& ids) override;

protected:
    void ChooseVAT(bool withVAT) override { SetTTC(withVAT); }

private:
    std::uint8_t mKind;
    bool mRegistered;
    CPResourceSet* mTiers;
    QLRUserTotaux* mTotaux;
    QLRUserTiersRows mRows;
};

// The module over its own sub-set of the kind.
class QLRUserSubTiers : private QLRUserSubTiersResourceSet, public QLRUserTiers {
public:
    QLRUserSubTiers(QLRUserPreferences& group, std::uint8_t kind, bool registered);
};

class QLRUserClients : public QLRUserSubTiers {
public:
    QLRUserClients(QLRUserPreferences& group, bool registered)
        : QLRUserSubTiers(group, qlr_tiers_kind::kClient, registered) {}
};

class QLRUserFournisseurs : public QLRUserSubTiers {
public:
    QLRUserFournisseurs(QLRUserPreferences& group, bool registered)
        : QLRUserSubTiers(group, qlr_tiers_kind::kFournisseur, registered) {}
};

class QLRUserEmployes : public QLRUserSubTiers {
public:
    QLRUserEmployes(QLRUserPreferences& group, bool registered)
        : QLRUserSubTiers(group, qlr_tiers_kind::kEmploye, registered) {}
};

class QLRUserAutresTiers : public QLRUserSubTiers {
public:
    QLRUserAutresTiers(QLRUserPreferences& group, bool registered)
        : QLRUserSubTiers(group, qlr_tiers_kind::kAutre, registered) {}
};

class QLRUserAssocies : public QLRUserSubTiers {
public:
    QLRUserAssocies(QLRUserPreferences& group, bool registered)
        : QLRUserSubTiers(group, qlr_tiers_kind::kAssocie, registered) {}
};

// The type codes by which scripts reach the group's balances by third party, after the accounts
// of the balance are offered for opening; the group's module of the kind is opened when none is.
void RegisterTiersModuleKinds();
