#pragma once
// Lists in forms: a list with its own header, the one-column list, and the one that keeps and
// shows its own array of texts. A change of selection reaches the form as event 4 once the form is open, after
// the list's 'CMDN' 1.
//
// Lines count from 0, as the platform table counts rows; the text array itself counts from 1.

#include "framework/dialogs/CPFormViewItem.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"

#include <cstdint>
#include <memory>

// A list with its column header in one object: it is its own header and its own list view.
class CPFormViewList : public CPListHeader, public CPListWithHeaderView, public CPFormViewItem {
public:
    // No columns yet.
    CPFormViewList(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID, std::int16_t left,
                   std::int16_t top, std::int16_t width, std::int16_t height, std::uint32_t resizeFlags);
    ~CPFormViewList() override;

    CPListView* GetListView() override { return this; }
    CPListHeader* GetHeader() override { return this; }
    CPPane* GetPane() override { return this; }

    virtual std::int16_t CountLines();
    // Mode 1: one line at most; any other, several.
    virtual void SetSelectionMode(std::int16_t mode);
    virtual void DeselectAllLines();
    virtual void SelectAllLines();
    using CPListView::SelectAllLines;
    // The first selected line after the given one; false when none.
    bool GetNextSelectedLine(std::int32_t& line) override;
    // 'CMDN' 1, then event 4 to an open form.
    void CommandStatusChanged() override;

protected:
    // The frame already resolved by the container.
    CPFormViewList(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                   const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

class CPFormViewSimpleList : public CPFormViewList {
public:
    // One visible column of the list's width with the title; rows on alternating backgrounds.
    CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                         std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                         std::int16_t height, std::uint32_t resizeFlags);

private:
    CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                         std::int32_t itemID, const CPFormItemFrame& frame, std::uint32_t resizeFlags);
};

struct CPFormViewSimpleTextListItem {
    unsigned char text[256];
};

class CPFormViewSimpleTextList : public CPFormViewSimpleList {
public:
    using TextArray = CPBroadcastArray_T<CPFormViewSimpleTextListItem>;

    // The list shows its own array of texts, empty at first.
    CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                             std::int32_t itemID, std::int16_t left, std::int16_t top, std::int16_t width,
                             std::int16_t height, std::uint32_t resizeFlags);
    ~CPFormViewSimpleTextList() override;

    // Empties the array, which clears the list.
    virtual void RemoveAllTexts();
    // Appended, or inserted in sorted place; the 1-based array index it took.
    virtual std::uint32_t AddText(ConstStringPtr text, bool sorted);
    // Before the entry at the 0-based index; answers the index.
    virtual std::uint32_t InsertText(std::uint32_t index, ConstStringPtr text);
    virtual void SetText(std::uint32_t index, ConstStringPtr text);
    virtual void GetText(std::uint32_t index, StringPtr text);
    // Over sorted entries: the 0-based index of the text or of the entry it would go before;
    // false past the last entry, and when exact and the text is not there.
    virtual bool FindText(ConstStringPtr text, std::uint32_t& index, bool exact);
    // The entry of the 1-based line, whatever the column; empty past the entries.
    void GetCellText(std::int32_t line, std::int16_t column, StringPtr text) override;

    // RemoveAllTexts.
    void Clear() override;
    // The array's 'ARAY' 2 clears the lines only; the rest as any list.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    TextArray& GetTextArray() { return *mTexts; }

private:
    std::unique_ptr<TextArray> mTexts;
};
