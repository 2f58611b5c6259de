#pragma once
// What the analyses of an account share as modules: the analysis on an account's module, the
// account's group and currency, a window of their own, the account's preferences on their
// categories or allocations page, what the list commands do to the account's categories and
// allocations, the monthly objectives of those records, and the preferences record the analysis's
// settings are kept in.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/table/QLRAnalysis.h"

#include <cstddef>
#include <cstdint>

class CPResourceSet;

class QLRCompteAnalysisModule : public QLRAnalysisModule_T<QLRCompteModule> {
public:
    QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID, const QLRAnalysisShape& shape);

    // The account's preferences on their categories (4) or allocations (5) page.
    virtual void EditCategoriesPrefs();
    virtual void EditAffectationsPrefs();

    // The account's categories or allocations edited, renamed, merged or deleted.
    void ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool categories,
                      const CPArray_T<std::int16_t>& ids) override;
    void EditRecordsList(bool categories) override;

    QLRUserPreferences* GetFormatGroup() override;
    // Counted in the account's currency.
    bool GetFiguresDevise(OSType& devise) override;

protected:
    OSType GetDefaultDevise() override;

    // Without a window, one of its own that the module closes; then attached. True for its own.
    bool AttachWindow(CPWindow*& window, std::int16_t windowModuleID);
    // Asks the monthly objective of the set's record (`objectif` is its field in `record`) and
    // writes it, the table recomputed; a formula that does not evaluate warns (`warns`) or beeps.
    void EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size, double& objectif,
                            bool warns);
};

// An account analysis whose settings are kept in one of the account's preferences records.
template <typename Prefs>
class QLRCompteAnalysis_T : public QLRAnalysisPrefs_T<QLRCompteAnalysisModule, Prefs> {
public:
    // How the record is read from the account and written to it, and its extra columns' flag.
    struct PrefsAccess {
        void (QLRCompte::*read)(Prefs&) const;
        void (QLRCompte::*write)(const Prefs&);
        std::uint8_t Prefs::*extraColumns;
    };

    QLRCompteAnalysis_T(QLRCompte& compte, std::int16_t moduleID, const QLRAnalysisShape& shape, bool registered,
                        const PrefsAccess& access)
        : QLRAnalysisPrefs_T<QLRCompteAnalysisModule, Prefs>(
              registered,
              {[&compte, read = access.read](Prefs& prefs) { (compte.*read)(prefs); },
               [&compte, write = access.write](const Prefs& prefs) { (compte.*write)(prefs); },
               access.extraColumns},
              compte, moduleID, shape) {}
};
