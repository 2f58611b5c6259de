#pragma once
// The item objects of a dialog's lists: rows numbered from 0, one or several selected, optional
// marks, keys, double click and the drag of one row within the list. A text list finds rows by
// their first letters as they are typed; a resource-set list shows a set's records and follows it.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>
#include <string>
#include <vector>

class CPResourceSet;
template <typename T>
class CPArray_T;

class CPDialogListItem : public CPDialogCustomItem {
public:
    // Single selection, no marks, no drag, a double click does not end the dialog.
    CPDialogListItem(CPDialog* dialog, std::int16_t index);

    void KeyDown(unsigned char key, std::uint16_t modifiers) override;
    // A double click on a selected row answers GetDoubleClickEnds.
    bool HandleMouseDown() override;
    // With the flag set, the rows scroll by the opposite of the amount.
    void HandleScroll(bool scroll, std::int32_t amount) override;

    virtual void ToggleMark(std::int32_t row);
    virtual bool GetDoubleClickEnds(std::int32_t row) const;
    virtual void SetDoubleClickEnds(bool ends) { mDoubleClickEnds = ends; }
    virtual void BeginFill() {}
    virtual void EndFill() {}
    virtual void RefreshRow(std::int32_t row);
    virtual void SetUserFlag(bool flag) { mUserFlag = flag; }
    virtual bool GetUserFlag() const { return mUserFlag; }
    virtual void RefreshItem() { Refresh(); }
    // Before MoveSelectedRows moves anything: nothing here.
    virtual void BeginMoving() {}
    // The selected rows go before row `to`, in their order.
    virtual void MoveSelectedRows(std::int32_t to);
    // Nothing here: false.
    virtual bool MoveRow(std::int32_t from, std::int32_t to);

    virtual void SetSingleSelection(bool single);
    virtual bool IsSingleSelection() const { return mSingleSelection; }
    virtual bool IsRowSelected(std::int32_t row) const;
    virtual void SetRowSelected(std::int32_t row, bool selected);
    // Only that row (none for a negative row), scrolled into view.
    virtual void SelectRow(std::int32_t row);
    virtual void ScrollToSelection();
    virtual void ClearSelection();
    virtual void SelectAll();
    virtual bool GetSelectedRow(std::int32_t& row) const;
    // The next selected row after `row`.
    virtual bool GetNextSelectedRow(std::int32_t& row) const;
    // By a count of rows, towards the top for a negative count, as far as the rows go.
    virtual void ScrollRows(std::int32_t count);

    virtual std::int32_t CountRows() const { return static_cast<std::int32_t>(mRows.size()); }
    // A row of a copy of the bytes; answers the number of rows minus 1.
    virtual std::int32_t AddRow(const void* data, std::uint32_t size);
    // `count` more empty text rows; answers the number of rows minus 1.
    virtual std::int32_t AddRows(std::int32_t count);
    virtual std::int32_t InsertRow(std::int32_t row, const void* data, std::uint32_t size);
    virtual void DeleteRow(std::int32_t row);
    virtual void DeleteAllRows();
    virtual void SetRow(std::int32_t row, const void* data, std::uint32_t size);
    // Copies at most `maximum` bytes (a text row as UTF-8); answers the row's length in bytes.
    virtual std::uint32_t GetRow(std::int32_t row, void* buffer, std::uint32_t maximum) const;
    // False when the row has no colour of its own.
    virtual bool GetRowColor(std::int32_t row, RGBColor& color);
    virtual void RefreshList();

    virtual std::int16_t GetMarkWidth() const { return 0; }
    virtual void SetMarks(bool marks) { mMarks = marks; }
    virtual bool HasMarks() const { return mMarks; }
    virtual void SetMark(std::int32_t, bool) {}
    virtual bool GetMark(std::int32_t) { return false; }
    // A grey square, and a red check mark when marked; the rectangle's left moves past the mark.
    virtual void DrawMark(CPGraphicEnv& env, std::int32_t row, Rect& rect, bool marked);
    // Highlights the rectangle when asked, nothing more.
    virtual void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted);
    virtual void DrawRowWithBar(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted);
    virtual void HighlightRow(CPGraphicEnv& env, const Rect& rect);
    // Resets the environment's drawing state.
    virtual void PassToEnvironment(CPGraphicEnv& env);

protected:
    // A text row holds Mac Roman text, which the platform list shows; a data row bytes.
    struct ListRow {
        bool text = false;
        std::string bytes;
    };
    const ListRow* RowAt(std::int32_t row) const;
    ListRow* RowAt(std::int32_t row);
    std::int32_t InsertListRow(std::int32_t row, ListRow content);
    void ReplaceListRow(std::int32_t row, ListRow content);

private:
    std::vector<ListRow> mRows;
    bool mUserFlag = false;
    bool mDoubleClickEnds = false;
    bool mMarks = false;
    bool mSingleSelection = true;
};

class CPDialogTextListItem : public CPDialogListItem {
public:
    CPDialogTextListItem(CPDialog* dialog, std::int16_t index);

    // Empty typed prefix, no typing time, the list shown again.
    void ResetTyping();
    void KeyDown(unsigned char key, std::uint16_t modifiers) override;
    // The text of `from` goes to `to`, which is then selected; true.
    bool MoveRow(std::int32_t from, std::int32_t to) override;
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;

    virtual void SetSetting1(std::uint16_t setting) { mSetting1 = setting; }
    virtual void SetSetting2(std::uint16_t setting) { mSetting2 = setting; }
    // A key typed before the list was shown, as if typed in it (none below 1).
    virtual void TypeKey(unsigned char key, std::uint16_t modifiers);
    // Sorted: every row then in the order of the string comparison. Answers the number of rows
    // minus 1, wherever the text landed.
    virtual std::int32_t AddRowText(ConstStringPtr text, bool sorted);
    virtual std::int32_t InsertRowText(ConstStringPtr text, std::int32_t row);
    virtual void SetRowText(std::int32_t row, ConstStringPtr text);
    // Empty for a row that is no text.
    virtual void GetRowText(std::int32_t row, StringPtr text);
    // The first row whose text (cut to the text's length unless exact) equals it, ignoring case
    // and accents; else, for a text of digits n from 1 to the row count, row n - 1.
    virtual bool FindRow(ConstStringPtr text, std::int32_t& row, bool exact);
    virtual void SetRowStyle(CPGraphicEnv& env, std::int32_t row);

private:
    std::uint16_t mSetting1 = 65535;
    std::uint16_t mSetting2 = 0;
    Str255 mTyped{};
    std::uint32_t mTypedTime = 0;
};

// Row r shows the record at position r of the set's index order under a none row (id 0), at
// position r + 1 without one. Must go before its set.
class CPResourceSetListItem : public CPDialogTextListItem, public CPListener {
public:
    // Without a none-row text the set's own name for no record shows.
    CPResourceSetListItem(CPDialog* dialog, CPResourceSet* set, bool noneRow, ConstStringPtr noneText,
                          std::int16_t index);
    ~CPResourceSetListItem() override;

    bool GetRowColor(std::int32_t row, RGBColor& color) override;
    // A marked row holds the one byte 0xA5.
    void SetMark(std::int32_t row, bool marked) override;
    bool GetMark(std::int32_t row) override;
    void GetRowText(std::int32_t row, StringPtr text) override;
    void SetRowStyle(CPGraphicEnv& env, std::int32_t row) override;

    // Marks or selects the rows of the ids; ids the list does not show are skipped.
    virtual void SelectRecords(const CPArray_T<std::int16_t>& ids);
    // The ids of the marked rows (with marks) or the selected ones, in row order; the none row
    // gives 0.
    virtual void GetSelectedRecords(CPArray_T<std::int16_t>& ids);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    CPResourceSet* GetResourceSet() const { return mSet; }
    bool HasNoneRow() const { return mNoneRow; }
    // The row of a record id, -1 when the list does not show it.
    std::int32_t RowOfRecord(std::int16_t id);
    // The record id of a row: 0 for the none row and past the records.
    std::int16_t RecordOfRow(std::int32_t row);

private:
    std::int32_t PositionOfRow(std::int32_t row) const { return mNoneRow ? row : row + 1; }

    CPResourceSet* mSet;
    bool mNoneRow;
    bool mHasNoneText;
    Str255 mNoneText{};
};
