#pragma once
// A preferences pane over a resource set: its records listed, with the buttons that create,
// modify, duplicate, delete, import, export, print and sort them. A set with a child set lists
// each record followed by its children (child rows), which can be opened but are never
// duplicated, deleted, exported or printed from here.
//
// The pane's ten items follow the dialog's own (b, the dialog's item count when it was built):
// b + 1 the list, b + 2 new, b + 3 modify, b + 4 duplicate, b + 5 delete, b + 6 a separator line,
// b + 7 import, b + 8 export, b + 9 print, b + 10 sort.

#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPPrefsDialog.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/graphics/CPPrintable.h"

#include <array>
#include <cstdint>

class CPDataStructure;
class CPImExPrintDialog;
class CPResourceSet;
class CPResourceSetPane;

// What the code opening the preferences dialog asks the pane to do at once.
struct CPResourceSetPaneRequest {
    static constexpr std::uint8_t kCreate = 0;
    static constexpr std::uint8_t kOpen = 1;

    std::uint8_t kind = kOpen;
    // kOpen: the record to open.
    std::int16_t id = 0;
    // kCreate: the new record's name and its bytes (at least the set's record size).
    Str255 name{};
    const void* data = nullptr;
};

// The pane's list: no row data of its own; each row's name and style are asked of the set (or of
// its child set for a child row) as it is drawn. It follows the set's 'RSRC' messages while it
// lives.
class CPResourceSetPaneList : public CPDialogTextListItem, public CPListener {
public:
    CPResourceSetPaneList(CPDialog* dialog, std::int16_t index, CPResourceSetPane* pane, CPResourceSet* set);
    ~CPResourceSetPaneList() override;

    // Opens the row when the pane allows it; a double click never ends the dialog.
    bool GetDoubleClickEnds(std::int32_t row) const override;
    void BeginMoving() override;
    void RefreshItem() override;
    // A selected parent takes its child rows along.
    void MoveSelectedRows(std::int32_t to) override;
    bool MoveRow(std::int32_t from, std::int32_t to) override;
    void GetRowText(std::int32_t row, StringPtr text) override;
    // The record's colour on a colour device; parents of a set with a child set in bold.
    void SetRowStyle(CPGraphicEnv& env, std::int32_t row) override;
    // A child row 10 points to the right.
    void DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The record shown at the row, and whether it is a child row.
    std::int16_t RowRecord(std::int32_t row, bool& child);

private:
    CPResourceSetPane* mPane;
    CPResourceSet* mSet;
};

class CPResourceSetPane : public CPPrefsPane, public CPPrintable {
public:
    static constexpr std::int16_t kKind = 951;

    enum Button { kNew, kModify, kDuplicate, kDelete, kImport, kExport, kPrint, kSort, kButtonCount };

    // The list name is cut to 31 characters; the help text is the title shown above the pane.
    // Neither the set nor the structure (which may be none) is owned.
    CPResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t number, ConstStringPtr title,
                      std::int16_t value, ConstStringPtr help, CPResourceSet* set);
    // The number is the title's index; both texts come from the string lists.
    CPResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t titleList,
                      std::int16_t titleIndex, std::int16_t value, std::int16_t helpList, std::int16_t helpIndex,
                      CPResourceSet* set);

    // The request the next run given the dialog's flag acts on; not owned, forgotten then.
    void SetRequest(const CPResourceSetPaneRequest* request) { mRequest = request; }
    // With the flag, the request set before.
    std::int16_t Run(std::int16_t base, bool flag) override;
    // The item that ended the pane's run.
    virtual std::int16_t RunWithRequest(std::int16_t base, const CPResourceSetPaneRequest* request);

    virtual void UpdateButtons(CPDialogListItem& list, bool hasSelection, std::int32_t row, bool several);
    // `item` is relative to the pane's base. Always false.
    virtual bool HandleButton(std::int16_t item, CPDialogListItem& list, bool hasSelection, std::int32_t row,
                              bool several);
    virtual void HandleDoubleClick(CPDialogListItem& list);
    // The set's editor over a record in memory: true when confirmed.
    virtual bool EditRecordData(StringPtr name, void* data, std::uint32_t size);
    virtual void NewRecord();
    virtual void NewRecordFrom(ConstStringPtr name, const void* data);
    virtual void EditRow(std::int32_t row);
    virtual void DuplicateRow(std::int32_t row);
    // True when the record was removed.
    virtual bool DeleteRow(std::int32_t row);
    virtual void SortAlphabetically();
    virtual void Import();
    virtual void Export(CPDialogListItem& list, std::int32_t row);
    virtual void Print(CPDialogListItem& list, std::int32_t row);
    // The dialog's item 3 during the pane's run: nothing here.
    virtual void HandleItem3() {}
    virtual void GetPrintPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag);
    virtual void DrawPrintPage(CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);

    void GetPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last, bool& flag) override {
        GetPrintPageRange(pageRect, first, last, flag);
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        DrawPrintPage(page, env, pageRect);
    }

    bool GetButton(Button button) const { return mButtons[button]; }
    CPResourceSet* GetResourceSet() const { return mSet; }
    CPDataStructure* GetDataStructure() const { return mStructure; }

private:
    bool HasFields() const;
    // The record at the list's row, and whether it is a child row.
    std::int16_t RowRecord(std::int32_t row, bool& child);
    void DeleteSelectedRows(CPDialogListItem& list, std::int32_t row);
    void ActOnRequest(CPResourceSetPaneList& list, const CPResourceSetPaneRequest& request);
    // The printed height of a record with `fields` chosen fields.
    std::int32_t PrintedHeight(std::int16_t id, std::int16_t fields);
    std::int16_t PrintedFieldCount();
    // Draws one record from y on; answers the y below it.
    std::int32_t DrawPrintedRecord(CPGraphicEnv& env, CPPrintPage& page, const Rect& pageRect, std::int16_t id,
                                   std::int32_t y);
    bool NextPrintRow();

    CPResourceSet* mSet;
    CPDataStructure* mStructure;
    std::array<bool, kButtonCount> mButtons{};
    CPImExPrintDialog* mPrintDialog = nullptr;
    CPDialogListItem* mPrintList = nullptr;
    std::int16_t mPrintRow = -1;
    const CPResourceSetPaneRequest* mRequest = nullptr;
};
