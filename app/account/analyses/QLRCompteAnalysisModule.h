#pragma once
// What the analyses of an account share as modules: the analysis on an account's module, the
// account's group and currency, a window of their own, the account's preferences on their
// categories or allocations page, the list commands on the records the table shows, the monthly
// objectives of those records, amounts without or with VAT, and the preferences record the
// analysis's settings are kept in.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/table/QLRAnalysis.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPResourceSet;

// Amounts without VAT ("HT") or with it ("TTC"), in the analyses that count them.
namespace qlr_vat_command {
constexpr std::int32_t kHT = 2107;
constexpr std::int32_t kTTC = 2108;
}  // namespace qlr_vat_command

class QLRCompteAnalysisModule : public QLRAnalysisModule_T<QLRCompteModule> {
public:
    QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID, const QLRAnalysisShape& shape);

    // The account's preferences on their categories (4) or allocations (5) page.
    virtual void EditCategoriesPrefs();
    virtual void EditAffectationsPrefs();

    // The record and VAT commands, then the analysis's.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserPreferences* GetFormatGroup() override;
    // Counted in the account's currency.
    bool GetFiguresDevise(OSType& devise) override;

protected:
    // The commands on the selected record: edit, rename and merge (delete is 15); they take the
    // first selected line when it is a record, or with `firstRecordLine` the first that is one.
    struct RecordCommandIds {
        std::int32_t edit = 0;
        std::int32_t rename = 0;
        std::int32_t merge = 0;
        bool firstRecordLine = false;
    };
    // A list whose records the table shows on its rows (else on its columns), with its
    // preferences and sort commands.
    struct RecordList {
        std::int32_t prefsCommand;
        std::int32_t sortCommand;
        CPResourceSet* set;
        bool categories;
        bool rows;
    };

    OSType GetDefaultDevise() override;
    // The commands work on the first list whose selection names a record.
    void SetRecordCommands(const RecordCommandIds& commands, std::vector<RecordList> lists);
    // The selected record of a list (by its place in SetRecordCommands), by the commands' rule.
    bool GetSelectedRecord(std::size_t list, std::int16_t& id);
    // Every selected line of the list that is one of its records.
    void GetSelectedRecords(std::size_t list, CPArray_T<std::int16_t>& ids);
    // Where the module keeps whether it counts amounts with VAT (none: it has no such choice),
    // and the choice of 2107 and 2108.
    void SetVATFlag(const std::uint8_t* withVAT) { mWithVAT = withVAT; }
    virtual void ChooseVAT(bool) {}

    // Without a window, one of its own that the module closes; then attached. True for its own.
    bool AttachWindow(CPWindow*& window, std::int16_t windowModuleID);
    // Asks the monthly objective of the set's record (`objectif` is its field in `record`) and
    // writes it, the table recomputed; a formula that does not evaluate warns (`warns`) or beeps.
    void EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size, double& objectif,
                            bool warns);

private:
    bool IsRecordCommand(std::int32_t command) const;
    // The first list whose selection names a record, and that record.
    bool ChooseRecord(std::size_t& list, std::int16_t& id);

    RecordCommandIds mRecordCommands;
    std::vector<RecordList> mRecordLists;
    const std::uint8_t* mWithVAT = nullptr;
};

// An account analysis whose settings are kept in one of the account's preferences records: read at
// construction, and written back with the period when a registered module goes.
template <typename Prefs>
class QLRCompteAnalysis_T : public QLRCompteAnalysisModule {
public:
    // How the record is read from the account and written to it, and its extra columns' flag.
    struct PrefsAccess {
        void (QLRCompte::*read)(Prefs&) const;
        void (QLRCompte::*write)(const Prefs&);
        std::uint8_t Prefs::*extraColumns;
    };

    QLRCompteAnalysis_T(QLRCompte& compte, std::int16_t moduleID, const QLRAnalysisShape& shape, bool registered,
                        const PrefsAccess& access)
        : QLRCompteAnalysisModule(compte, moduleID, shape), mRegistered(registered), mAccess(access) {
        (compte.*access.read)(mPrefs);
        GetAnalysis().ReadSettings(mPrefs, access.extraColumns);
    }
    ~QLRCompteAnalysis_T() override {
        if (!mRegistered)
            return;
        Prefs prefs = mPrefs;
        GetAnalysis().WriteSettings(prefs, true, mAccess.extraColumns);
        (GetCompte().*mAccess.write)(prefs);
    }

    bool IsRegistered() const { return mRegistered; }
    // The settings as read at construction, with the live mode, statuses, extra columns and
    // currency, and the module's own fields.
    void GetPrefs(Prefs& prefs) const {
        prefs = mPrefs;
        GetAnalysis().WriteSettings(prefs, false, mAccess.extraColumns);
    }

protected:
    // The module's own fields are kept here; the analysis keeps the shared ones.
    Prefs mPrefs;

private:
    bool mRegistered;
    PrefsAccess mAccess;
};
