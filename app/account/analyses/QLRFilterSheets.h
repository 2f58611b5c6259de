#pragma once
// The filter sheets of a filter analysis, an account's or the group's: the sheet shown and its
// pop-up, and the commands that make, rename and delete sheets (one following an allocation or a
// category among them) and that add, copy, move, rename and delete the filters of the sheet shown.
// The module that shows the sheets hosts them.

#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <vector>

class CPPopUpButton;
class CPResourceSet;
class CPTableView;
class QLRCompte;

// What the sheets ask the module that shows them.
class QLRFilterSheetsHost {
public:
    virtual ~QLRFilterSheetsHost() = default;
    // The display's pop-ups; none by default.
    virtual CPPopUpButton* GetSheetPopup() { return nullptr; }
    virtual CPPopUpButton* GetFilterActionPopup() { return nullptr; }
    // The sheet becomes the one shown (0 the base sheet), and the rows follow.
    virtual void SelectSheet(std::int16_t id) = 0;
    virtual CPTableView* GetFilterTableView() = 0;
    // The owner's allocations or categories.
    virtual CPResourceSet* GetFilterRecordSet(bool affectations) = 0;
    // The categories found with the chosen allocation (the allocations found with the chosen
    // category) in the owner's operations and split lines, each once in the order found; 0 for
    // none.
    virtual void FindRecordsWith(bool fromAffectation, std::int16_t chosen, std::vector<std::int16_t>& found) = 0;
};

// The categories (allocations) found with the chosen allocation (category) in the account, each
// once in the order found.
void FindCompteRecordsWith(QLRCompte& compte, bool fromAffectation, std::int16_t chosen,
                           std::vector<std::int16_t>& found);

class QLRFilterSheets {
public:
    QLRFilterSheets(QLRFilterSheetsHost& host, CPResourceSet& sheets, CPResourceSet& filters);

    std::int16_t GetSheet() const { return mSheet; }
    // The sheet becomes current (the base sheet for 0 or a sheet that no longer exists), its name
    // read and the pop-up on it; the id made current.
    std::int16_t MakeCurrent(std::int16_t id);
    // The sheet's name, or "Feuille de base".
    CPPString GetSheetTitle() const;
    // The sheet of a pop-up item: from item 6, the sheet at position item - 5; otherwise 0.
    std::int16_t GetSelectedSheet(std::int16_t item);
    void UpdateSheetPopup();
    // The pop-up's first four items stay; then "Feuille de base" and every sheet.
    void FillSheetPopup();
    // The position of the first whole row (column when swapped) selected among the sheet's
    // filters, 0 for none.
    std::int32_t GetSelectedFilterPosition();
    std::int16_t GetSelectedFilter();

    void NewSheet();
    void RenameSheet();
    void DeleteSheet();
    void NewSheetFromRecord(bool fromAffectation);
    void NewFilter();
    void DuplicateFilter();
    void CopyOrMoveFilter(bool move);
    void DeleteFilter();
    void MoveFilter(int direction);

    // The sheet and filter commands (3600 to 3615); false for any other.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ProcessCommand(std::int32_t command);

private:
    // Asks a sheet name until it is usable or the user cancels.
    bool AskSheetName(std::int16_t item, StringPtr name);
    void ClearSelection();
    void SelectFilterAt(std::int32_t position);

    QLRFilterSheetsHost& mHost;
    CPResourceSet* mSheets;
    CPResourceSet* mFilters;
    Str255 mSheetName{};
    std::int16_t mSheet = 0;
};
