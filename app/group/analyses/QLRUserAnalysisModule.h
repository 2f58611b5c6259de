#pragma once
// What the group's analyses share as modules: the analysis on a group module, its figures counted
// in the group's main currency, a window of its own titled with the group file's name, the
// group's preferences on their categories or allocations page, the list commands on the group's
// categories and allocations (carried into the open accounts), the monthly objectives of those
// records, and the group's preferences record the analysis's settings are kept in.

#include "app/account/analyses/table/QLRAnalysis.h"
#include "app/group/analyses/QLRUserModule.h"

#include <cstddef>
#include <cstdint>

class CPResourceSet;
class QLRUserSharedListHandler;

class QLRUserAnalysisModule : public QLRAnalysisModule_T<QLRUserModule> {
public:
    // `moduleNumber` says which of the group's accounts take part.
    QLRUserAnalysisModule(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t moduleID,
                          const QLRAnalysisShape& shape, const QLRAnalysisModes& modes = QLRAnalysisModes::Standard());
    // Its own menus leave the bar; the table of its own window goes before the table it shows.
    ~QLRUserAnalysisModule() override;

    // The group's preferences on their categories (6) or allocations (7) page.
    void EditRecordsList(bool categories) override;
    // The group's categories or allocations edited, renamed, merged or deleted; renames and
    // merges reach the open accounts, whose operations then follow the kept record.
    void ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool categories,
                      const CPArray_T<std::int16_t>& ids) override;

    // The menus of its window of its own, in the bar while that window is the main one: "Édition"
    // refilled from `editDefinition` and the menu of `menuDefinition` before menu 3. Given before
    // the window opens; a module on a host window leaves the menus to its host.
    void SetOwnWindowMenus(std::int32_t menuDefinition, std::int32_t editDefinition);
    void EnableMenus() override;
    void DisableMenus() override;

    QLRUserPreferences* GetFormatGroup() override { return &GetUserPreferences(); }
    // Counted in the group's main currency: shown as counted while the analysis has no currency.
    bool GetFiguresDevise(OSType& devise) override {
        devise = 0;
        return true;
    }

protected:
    OSType GetDefaultDevise() override { return 0; }

    // A list command carried out by the handler of the records' list; a rename asks the new name
    // (and, onto a name another record bears, whether to join the two).
    void ActThrough(QLRUserSharedListHandler& handler, QLRRecordAction action, CPResourceSet& set,
                    const CPArray_T<std::int16_t>& ids);

    // The group module opened on the host window, or on one of its own; that one is titled with
    // item `titleItem` of string list 360 (^1 the group file's name), given the current id under
    // which its position is kept, given a table over its whole content when no view shows the
    // table yet, and shown.
    void OpenOn(CPWindow* window, std::int16_t titleItem, std::int16_t currentId);
    // The window's title: that item, then the suffix when there is one.
    void SetWindowTitle(std::int16_t titleItem, ConstStringPtr suffix = nullptr);
    // Asks the monthly objective of the set's record (`objectif` is its field in `record`) and
    // writes it, the table recomputed; a formula that does not evaluate beeps.
    void EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size, double& objectif);

private:
    // The table view made in its own window, none in a host window.
    QLRTableView* mOwnTable = nullptr;
    std::int32_t mOwnMenuDefinition = 0;
    std::int32_t mOwnEditDefinition = 0;
    std::int32_t mOwnMenuRef = 0;
};

// A group analysis whose settings are kept in one of the group's preferences records.
template <typename Prefs>
class QLRUserAnalysis_T : public QLRAnalysisPrefs_T<QLRUserAnalysisModule, Prefs> {
public:
    using Store = typename QLRAnalysisPrefs_T<QLRUserAnalysisModule, Prefs>::PrefsStore;

    QLRUserAnalysis_T(QLRUserPreferences& group, std::uint8_t moduleNumber, std::int16_t moduleID,
                      const QLRAnalysisShape& shape, bool registered, Store store)
        : QLRAnalysisPrefs_T<QLRUserAnalysisModule, Prefs>(registered, std::move(store), group, moduleNumber,
                                                           moduleID, shape) {}
};
