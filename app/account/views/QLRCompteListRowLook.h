#pragma once
// A row of an account's operation list as it is drawn: its operation and split line read once,
// its font and colour, and each column's text made once with its width kept once measured, so
// that drawing its cells reads them. The list view prepares a row again each time the row it
// draws changes (each row once a paint), and forgets it whenever the list or its rows change.

#include "framework/foundation/text/CPTypes.h"
#include "framework/lists/CPListRowCells.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class QLRCompte;
class QLRCompteList;

class QLRCompteListRowLook {
public:
    explicit QLRCompteListRowLook(QLRCompte& compte) : mCompte(compte) {}

    // Line `line` (from 1) of the list (none: an empty row), in the list's font and size.
    void Prepare(QLRCompteList* list, std::int32_t line, std::int16_t font, std::int16_t fontSize);
    // Nothing prepared: the next line asked is read again.
    void Forget() { mLine = 0; }
    std::int32_t GetLine() const { return mLine; }

    const ListDataItem& GetRow() const { return mRow; }
    // A row whose operation has gone is drawn empty.
    bool HasOperation() const { return mHasOperation; }
    bool IsGroup() const { return mRow.type == list_row_kind::kGroup; }

    // Group rows in bold, the others plain.
    std::int16_t GetFont() const { return mFont; }
    std::int16_t GetFontSize() const { return mFontSize; }
    std::int16_t GetFontStyle() const { return IsGroup() ? 1 : 0; }
    // The row's own text colour on a colour screen (`colour`): the group rows' always, the list's
    // colour mode for an operation and its split lines, grey for split lines without one; false
    // for the plain colour.
    bool GetTextColor(bool colour, RGBColor& color) const;

    // The text of a column, made now.
    void GetText(std::int16_t columnId, StringPtr text);
    // The group value of a group row, in words; empty for another row.
    void GetGroupText(StringPtr text);

    // A column's text, made at the first call; its width in the row's font, -1 until the drawing
    // measures it.
    using Cell = CPListRowCells::Cell;
    Cell& GetCell(std::int16_t columnId);

private:
    void GetOperationText(std::int16_t columnId, StringPtr text);
    void GetSplitLineText(std::int16_t columnId, StringPtr text);
    // The amount columns of the row's amount.
    bool GetAmountText(std::int16_t columnId, double amount, StringPtr text);

    QLRCompte& mCompte;
    QLRCompteList* mList = nullptr;
    std::int32_t mLine = 0;
    ListDataItem mRow;
    bool mHasOperation = false;
    bool mHasSplitLine = false;
    Operation mOperation;
    SousOperation mSplitLine;
    std::int16_t mFont = 0;
    std::int16_t mFontSize = 0;
    bool mHasColor = false;
    RGBColor mColor{};
    CPListRowCells mCells;
};
