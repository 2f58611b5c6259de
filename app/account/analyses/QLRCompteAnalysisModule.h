#pragma once
// What the analyses of an account share as modules: the analysis on an account's module, the
// account's group and currency, a window of their own, the account's preferences on their
// categories or allocations page, the list commands on the records the table shows, and the
// monthly objectives of those records.

#include "app/account/QLRCompteModule.h"
#include "app/account/analyses/table/QLRAnalysis.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPResourceSet;

class QLRCompteAnalysisModule : public QLRAnalysisModule_T<QLRCompteModule> {
public:
    QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID, QLRAnalysisLayout layout);

    // The account's preferences on their categories (4) or allocations (5) page.
    virtual void EditCategoriesPrefs();
    virtual void EditAffectationsPrefs();

    // The record commands, then the analysis's.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    QLRUserPreferences* GetFormatGroup() override;
    // Counted in the account's currency, rounded.
    bool GetFiguresDevise(OSType& devise) override;
    bool RoundsFigures() override { return true; }

protected:
    // A record of the table and its set, categories or allocations.
    struct RecordChoice {
        CPResourceSet* set = nullptr;
        bool categories = true;
        std::int16_t id = 0;
    };
    // The commands on the chosen record: edit, rename and merge (delete is 15).
    struct RecordCommandIds {
        std::int32_t edit = 0;
        std::int32_t rename = 0;
        std::int32_t merge = 0;
    };
    // A list the table shows: its preferences and sort commands.
    struct RecordList {
        std::int32_t prefsCommand;
        std::int32_t sortCommand;
        CPResourceSet* set;
        bool categories;
    };

    OSType GetDefaultDevise() override;
    void SetRecordCommands(const RecordCommandIds& commands, std::vector<RecordList> lists);
    // The record the edit, rename, merge and delete commands work on; none here.
    virtual bool GetCommandRecord(RecordChoice&) { return false; }
    // The records a merge joins, of one set (`choice` names it); none here.
    virtual bool GetMergedRecords(RecordChoice&, CPArray_T<std::int16_t>&) { return false; }

    // Without a window, one of its own that the module closes; then attached. True for its own.
    bool AttachWindow(CPWindow*& window, std::int16_t windowModuleID);
    // Asks the monthly objective of the set's record (`objectif` is its field in `record`) and
    // writes it, the table recomputed; a formula that does not evaluate warns (`warns`) or beeps.
    void EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size, double& objectif,
                            bool warns);

private:
    bool IsRecordCommand(std::int32_t command) const;

    RecordCommandIds mRecordCommands;
    std::vector<RecordList> mRecordLists;
};
