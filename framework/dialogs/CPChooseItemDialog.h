#pragma once
// The dialogs that let the user pick one row of a list. A list dialog holds its rows as texts;
// the choice goes through the prompts interface. An "item" is what the caller deals in, a "row"
// the 0-based row of the list: here they are the same.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPPString.h"

#include <cstdint>
#include <vector>

// The rows of a list, as texts.
class CPDialogTextListItem {
public:
    // Appends a row; with `sorted`, every row is then put in the order of the string comparison.
    // Answers the number of rows minus 1.
    std::int32_t AddRowText(ConstStringPtr text, bool sorted);
    std::int32_t CountRows() const { return static_cast<std::int32_t>(mRows.size()); }
    // Empty outside the rows.
    void GetRowText(std::int32_t row, StringPtr text) const;

private:
    std::vector<CPPString> mRows;
};

class CPChooseItemDialog {
public:
    explicit CPChooseItemDialog(ConstStringPtr title);
    CPChooseItemDialog(const CPChooseItemDialog&) = delete;
    CPChooseItemDialog& operator=(const CPChooseItemDialog&) = delete;
    virtual ~CPChooseItemDialog() = default;

    virtual CPDialogTextListItem* GetListItem() = 0;
    // One row: on entry the item preselects its row (none when outside the rows), on a choice it
    // receives the item chosen. True when a row was chosen and confirmed. The window position is
    // the platform's own: `position` is accepted for the callers' sake.
    virtual bool RunDefault(std::int16_t& item, Point* position);

private:
    CPPString mTitle;
};

// A list dialog over text rows it owns.
class CPChooseItemListDialog : public CPChooseItemDialog {
public:
    explicit CPChooseItemListDialog(ConstStringPtr title) : CPChooseItemDialog(title) {}

    CPDialogTextListItem* GetListItem() override { return &mList; }

private:
    CPDialogTextListItem mList;
};
