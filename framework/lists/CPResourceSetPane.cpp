/*
 * Runs a preferences pane that lists the records of a resource set, with their child records as
 * rows below them, and carries out the buttons that create, edit, duplicate, delete, import,
 * export, print and sort them. RunWithRequest builds the list and buttons for one run, then loops:
 * read the selection, set the button flags, wait for an item, act on it. The rows store no text;
 * names and colours are asked from the set by row number. Changes go to the set, whose messages
 * bring the list up to date in ListenToMessage. Rows count from 0, the set's index from 1.
 */
#include "framework/lists/CPResourceSetPane.h"

#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPExportDialog.h"
#include "framework/dialogs/CPImportDialog.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr OSType kTextType = FourCC("TEXT");

// Relative items of the pane.
constexpr std::int16_t kListItem = 1;
constexpr std::int16_t kSeparatorItem = 6;
constexpr std::int16_t kItemCount = 10;
// The buttons' relative items, in the order of the button flags.
constexpr std::int16_t kButtonItems[CPResourceSetPane::kButtonCount] = {2, 3, 4, 5, 7, 8, 9, 10};
// The dialog's own item that the pane may enable.
constexpr std::int16_t kDialogItem3 = 3;

// String list 270: "Fichier de ^1 à importer :", "Souhaitez-vous effacer la ou les lignes
// sélectionnées ?".
constexpr std::int16_t kPromptList = 270;
constexpr std::int16_t kImportPrompt = 5;
constexpr std::int16_t kDeleteQuestion = 16;
// String list 259: "Format d'exportation".
constexpr std::int16_t kDialogList = 259;
constexpr std::int16_t kExportTitle = 1;
// String list 258: "Erreur durant l'impression d'une resource !", "Pas assez de place pour
// imprimer les données !".
constexpr std::int16_t kRecordNotPrinted = 13;
constexpr std::int16_t kNoRoom = 15;

// The printed page.
constexpr std::int16_t kPrintFont = 3;
constexpr std::int16_t kPrintSize = 12;
constexpr std::int16_t kPlain = 0;
constexpr std::int16_t kBold = 1;
constexpr std::int16_t kTitleFace = 5;
constexpr std::int32_t kMargin = 25;
constexpr std::int32_t kLine = 18;
constexpr std::int32_t kChildIndent = 30;
constexpr std::int16_t kChildRowIndent = 10;

// Narrows without clamping, so callers must pass values that fit 16 bits, as the coordinates of a
// page do.
std::int16_t Coordinate(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

void SetPrintFace(CPGraphicEnv& env, std::int16_t face) {
    env.SetTextAttributes(kPrintFont, kPrintSize, face, 1);
}

// The source comes first here, and the length byte is copied with the text. The target must hold
// 256 bytes, the most a length of 255 needs.
void CopyPString(ConstStringPtr from, StringPtr to) {
    std::memcpy(to, from, 1u + from[0]);
}

}  // namespace

// The list.

CPResourceSetPaneList::CPResourceSetPaneList(CPDialog* dialog, std::int16_t index, CPResourceSetPane* pane,
                                             CPResourceSet* set)
    : CPDialogTextListItem(dialog, index), mPane(pane), mSet(set) {
    // The platform list outlives the pane's earlier runs: it starts again empty.
    DeleteAllRows();
    // The rows are added between BeginFill and EndFill, as many as the set counts with its child
    // records. The list starts to listen only after that, so no message reaches it half filled.
    RefreshList();
    SetSingleSelection(false);
    SetUserFlag(mSet->CanMoveInIndex());
    BeginFill();
    AddRows(mSet->CountItems(true));
    EndFill();
    mSet->AddListener(this);
}

// The set outlives this list, which exists for one run of the pane; without this the set would go
// on sending messages to a destroyed object.
CPResourceSetPaneList::~CPResourceSetPaneList() {
    mSet->RemoveListener(this);
}

// Row 0 is index 1 of the set. The `true` must be the same here, in CountItems and in IndexOfItem,
// or rows and records would no longer match. When `child` comes back true, the id belongs to the
// sub-item set, not to mSet.
std::int16_t CPResourceSetPaneList::RowRecord(std::int32_t row, bool& child) {
    child = false;
    return mSet->GetItemAt(row + 1, true, &child);
}

// The answer is false so that a double click opens the row and leaves the dialog running.
bool CPResourceSetPaneList::GetDoubleClickEnds(std::int32_t) const {
    // The pane opens the row through this list, whose selection it reads.
    mPane->HandleDoubleClick(const_cast<CPResourceSetPaneList&>(*this));
    return false;
}

// Only the set is told here. The base class's own BeginMoving runs in ListenToMessage, on
// kBeginIndexChanges, and RefreshItem is split in the same way.
void CPResourceSetPaneList::BeginMoving() {
    mSet->BeginIndexChanges();
}

void CPResourceSetPaneList::RefreshItem() {
    mSet->EndIndexChanges();
}

// A parent moves with its children, so the child rows below each selected parent are selected as
// well before the base class moves the selection. With rows P1, c, c, P2 and only P1 selected,
// rows 1 and 2 are added and the search stops at P2. The outer loop then passes over them as
// children.
void CPResourceSetPaneList::MoveSelectedRows(std::int32_t to) {
    if (mSet->HasSubItemSet()) {
        for (std::int32_t row = 0; row < CountRows(); ++row) {
            bool child = false;
            if (!IsRowSelected(row))
                continue;
            RowRecord(row, child);
            if (child)
                continue;
            for (std::int32_t next = row + 1; next < CountRows(); ++next) {
                RowRecord(next, child);
                if (!child)
                    break;
                SetRowSelected(next, true);
            }
        }
    }
    // The base is named in full because a plain call would come back to this override.
    CPDialogListItem::MoveSelectedRows(to);
}

bool CPResourceSetPaneList::MoveRow(std::int32_t from, std::int32_t to) {
    mSet->MoveInIndex(static_cast<std::int16_t>(from + 1), static_cast<std::int16_t>(to + 1));
    // The rows hold nothing: they show the names in their new order once drawn again.
    Refresh();
    return true;
}

// May be asked for a row while the set is changing, so an exception ends in an empty name and does
// not reach the drawing. A child's id means nothing in mSet, so its name comes from the sub-item
// set.
void CPResourceSetPaneList::GetRowText(std::int32_t row, StringPtr text) {
    text[0] = 0;
    try {
        bool child = false;
        const std::int16_t id = RowRecord(row, child);
        if (!child)
            mSet->GetName(id, text);
        else if (mSet->HasSubItemSet())
            mSet->GetSubItemSet()->GetName(id, text);
    } catch (...) {
        // A row the set no longer has shows no name.
        text[0] = 0;
    }
}

void CPResourceSetPaneList::SetRowStyle(CPGraphicEnv& env, std::int32_t row) {
    CPDialogTextListItem::SetRowStyle(env, row);
    bool child = false;
    const std::int16_t id = RowRecord(row, child);
    // The id must be looked up in the set it belongs to; `owner` is null when there is no such
    // set, and the row then keeps the base colour.
    CPResourceSet* owner = child ? mSet->GetSubItemSet() : mSet;
    RGBColor color;
    if (env.IsColorDevice() && owner != nullptr && owner->GetRecordColor(id, color))
        env.SetRGBColor(color);
    // Bold marks the parents, and only where the set can have children; in a flat set every row is
    // plain.
    env.SetTextStyle(!child && mSet->HasSubItemSet() ? kBold : kPlain);
}

void CPResourceSetPaneList::DrawRow(CPGraphicEnv& env, std::int32_t row, const Rect& rect, bool highlighted) {
    bool child = false;
    RowRecord(row, child);
    if (!child)
        return CPDialogTextListItem::DrawRow(env, row, rect, highlighted);
    // A child's text is drawn 10 units further in. The base class gets the narrower rectangle, so
    // the strip it leaves out at the left is highlighted separately: for a row from 0 to 200, the
    // text takes 10 to 200 and the strip 0 to 10.
    Rect indented = rect;
    indented.left = Coordinate(rect.left + kChildRowIndent);
    CPDialogTextListItem::DrawRow(env, row, indented, highlighted);
    if (highlighted)
        HighlightRow(env, Rect{rect.top, rect.left, rect.bottom, indented.left});
}

// Brings the rows in step with the set. What `parameter` points to depends on the message: the
// record's id for kAdded, but its index from 1 for kRemoved, since a removed record can no longer
// be looked up. Exceptions end here in a beep, so they do not pass through the set's broadcast.
void CPResourceSetPaneList::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) {
    if (kind != cp_rsrc_message::kKind)
        return;
    try {
        switch (number) {
        case cp_rsrc_message::kBeginChanges: BeginFill(); break;
        case cp_rsrc_message::kEndChanges: EndFill(); break;
        case cp_rsrc_message::kAdded: {
            const std::int16_t id = *static_cast<const std::int16_t*>(parameter);
            const std::int32_t row = mSet->IndexOfItem(id, true) - 1;
            // The row is inserted without data, as its name is read from the set when it is drawn.
            InsertRow(row, nullptr, 0);
            SelectRow(row);
            ScrollToSelection();
            Refresh();
            break;
        }
        case cp_rsrc_message::kWritten:
        case cp_rsrc_message::kRenamed:
        case cp_rsrc_message::kSorted: Refresh(); break;
        case cp_rsrc_message::kRemoved: {
            // A parent's child rows follow it and leave the tree with it.
            const std::int32_t row = *static_cast<const std::int16_t*>(parameter) - 1;
            // The row is deleted first, then whatever now stands in its place until the list is as
            // long as the set. With 6 rows and a parent at row 2 that had 2 children, the set is
            // down to 3: row 2 is deleted three times.
            DeleteRow(row);
            while (row < CountRows() && CountRows() > mSet->CountItems(true))
                DeleteRow(row);
            Refresh();
            break;
        }
        case cp_rsrc_message::kBeginIndexChanges: CPDialogTextListItem::BeginMoving(); break;
        case cp_rsrc_message::kEndIndexChanges: CPDialogTextListItem::RefreshItem(); break;
        default: break;
        }
    } catch (...) {
        Beep();
    }
}

// The pane.

CPResourceSetPane::CPResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t number,
                                     ConstStringPtr title, std::int16_t value, ConstStringPtr help,
                                     CPResourceSet* set)
    : CPPrefsPane(owner, number, title, kKind, value, help), mSet(set), mStructure(structure) {}

// Takes the title and help from string lists, but otherwise does the same as the constructor
// above. The set must not be null, as it is used without a test; a null structure is allowed and
// turns Import, Export and Print off.
CPResourceSetPane::CPResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t titleList,
                                     std::int16_t titleIndex, std::int16_t value, std::int16_t helpList,
                                     std::int16_t helpIndex, CPResourceSet* set)
    : CPPrefsPane(owner, titleList, titleIndex, kKind, value, helpList, helpIndex), mSet(set), mStructure(structure) {}

// A request serves one run: it is taken out of mRequest before the pane opens, so the next run
// does not repeat it. When `flag` is false, the request stays where it is and is not acted on.
std::int16_t CPResourceSetPane::Run(std::int16_t base, bool flag) {
    const CPResourceSetPaneRequest* request = flag ? mRequest : nullptr;
    if (flag)
        mRequest = nullptr;
    return RunWithRequest(base, request);
}

std::int16_t CPResourceSetPane::RunWithRequest(std::int16_t base, const CPResourceSetPaneRequest* request) {
    CPPrefsDialog& owner = *GetOwner();
    // The pane's items follow the dialog's own in its definition: the dialog counts them while
    // the pane runs, and no longer once they are gone.
    struct ItemCount {
        CPPrefsDialog& dialog;
        std::uint16_t former;
        ~ItemCount() { dialog.SetItemCount(former); }
    } count{owner, owner.GetItemCount()};
    // The count is raised but never lowered: with a base of 12 the pane needs 22 items, and a
    // dialog that already has 25 keeps them. `count` is declared before the list and the buttons,
    // so the former number comes back only after they are destroyed.
    const auto needed = static_cast<std::uint16_t>(base + kItemCount);
    if (count.former < needed)
        owner.SetItemCount(needed);

    CPResourceSetPaneList list(&owner, static_cast<std::int16_t>(base + kListItem), this, mSet);
    CPDialogLineItem separator(&owner, static_cast<std::int16_t>(base + kSeparatorItem), true);
    std::vector<std::unique_ptr<CPDialogButton>> buttons;
    // Buttons are made in the order of kButtonItems, which is also the order of the flags, so that
    // buttons[i] goes with mButtons[i] below.
    for (const std::int16_t item : kButtonItems)
        buttons.push_back(std::make_unique<CPDialogButton>(&owner, static_cast<std::int16_t>(base + item)));

    // The request is carried out once the list exists, since opening a record selects its row, and
    // before the first wait for an item.
    if (request != nullptr) {
        try {
            ActOnRequest(list, *request);
        } catch (...) {
            // The pane shows all the same.
        }
    }
    for (;;) {
        // The selection is read afresh on each pass, because the last action may have added,
        // removed or moved rows. `next` is a copy of `row`, as looking for a second selected row
        // changes the variable it is given.
        std::int32_t row = -1;
        const bool hasSelection = list.GetSelectedRow(row);
        std::int32_t next = row;
        const bool several = hasSelection && list.GetNextSelectedRow(next);
        UpdateButtons(list, hasSelection, row, several);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->Enable(mButtons[i]);

        const std::int16_t item = owner.WaitForAction();
        // This is an item of the dialog itself, so it is compared before the base is taken off.
        if (item == kDialogItem3) {
            HandleItem3();
            list.Refresh();
            continue;
        }
        const auto relative = static_cast<std::int16_t>(item - base);
        bool button = false;
        for (const std::int16_t buttonItem : kButtonItems)
            button = button || relative == buttonItem;
        if (button) {
            // Ends the run only if HandleButton returns true, which this class's own version never
            // does; an override can use it to close the dialog with the button's item.
            if (HandleButton(relative, list, hasSelection, row, several))
                return item;
            continue;
        }
        if (owner.HandleAction(item))
            return item;
    }
}

void CPResourceSetPane::ActOnRequest(CPResourceSetPaneList& list, const CPResourceSetPaneRequest& request) {
    if (request.kind == CPResourceSetPaneRequest::kCreate) {
        NewRecordFrom(request.name, request.data);
    } else if (request.kind == CPResourceSetPaneRequest::kOpen && mSet->Exists(request.id)) {
        std::int32_t row = mSet->IndexOfItem(request.id, true) - 1;
        list.SelectRow(row);
        // The selection is read back before editing, so nothing is opened when the row could not
        // be selected.
        if (list.GetSelectedRow(row))
            EditRow(row);
    }
}

bool CPResourceSetPane::HasFields() const {
    return mStructure != nullptr && mStructure->GetFieldCount() >= 1;
}

std::int16_t CPResourceSetPane::RowRecord(std::int32_t row, bool& child) {
    child = false;
    return mSet->GetItemAt(row + 1, true, &child);
}

// `child` describes only the first selected row. With two parents selected, Modify and Duplicate
// are off while Delete, Export and Print stay on; with one child selected, Modify is the only one
// of these five that can be on. Children further down a mixed selection are left out later, by the
// loops that delete, export and print.
void CPResourceSetPane::UpdateButtons(CPDialogListItem&, bool hasSelection, std::int32_t row, bool several) {
    bool child = false;
    if (hasSelection)
        RowRecord(row, child);
    const bool one = hasSelection && !several;
    const bool parents = hasSelection && !child;
    mButtons[kNew] = mSet->CanEdit();
    mButtons[kModify] = one && mSet->CanModify();
    mButtons[kDuplicate] = one && !child && mSet->CanEdit();
    mButtons[kDelete] = parents && mSet->CanRemove();
    mButtons[kImport] = HasFields() && (mSet->CanEdit() || mSet->CanModify());
    mButtons[kExport] = HasFields() && parents;
    mButtons[kPrint] = HasFields() && parents;
    mButtons[kSort] = mSet->CanSortIndex();
}

// The numbers are the relative items of kButtonItems, so 6, the separator, is missing. An
// exception in an action ends in a beep and the pane goes on.
bool CPResourceSetPane::HandleButton(std::int16_t item, CPDialogListItem& list, bool hasSelection, std::int32_t row,
                                     bool) {
    try {
        switch (item) {
        case 2: NewRecord(); break;
        case 3:
            if (hasSelection)
                EditRow(row);
            break;
        case 4:
            if (hasSelection)
                DuplicateRow(row);
            break;
        case 5:
            if (AskOkCancelRes(kPromptList, kDeleteQuestion))
                DeleteSelectedRows(list, row);
            break;
        case 7: Import(); break;
        case 8:
            if (hasSelection)
                Export(list, row);
            break;
        case 9:
            if (hasSelection)
                Print(list, row);
            break;
        case 10: SortAlphabetically(); break;
        default: break;
        }
    } catch (...) {
        Beep();
    }
    return false;
}

// Walks the selection while the list shrinks under it. With rows 2 and 3 selected, deleting row 2
// moves the other to 2; `row` steps back to 1 and the search finds 2 next. A row that was not
// removed keeps its number and the search goes on after it. Both catch blocks and the closing
// calls matter: each BeginFill needs its EndFill.
void CPResourceSetPane::DeleteSelectedRows(CPDialogListItem& list, std::int32_t row) {
    list.BeginFill();
    try {
        for (bool more = row >= 0; more; more = list.GetNextSelectedRow(row)) {
            // A removed record's row has left the list ('RSRC' 8): the next one took its place.
            if (DeleteRow(row))
                --row;
        }
    } catch (...) {
        // The rows removed so far stay removed.
    }
    list.Refresh();
    list.EndFill();
}

void CPResourceSetPane::HandleDoubleClick(CPDialogListItem& list) {
    std::int32_t row = -1;
    const bool hasSelection = list.GetSelectedRow(row);
    std::int32_t next = row;
    const bool several = hasSelection && list.GetNextSelectedRow(next);
    UpdateButtons(list, hasSelection, row, several);
    // The flags were just set for the present selection, so a double click opens exactly what the
    // Modify button would: one row, in a set that can be modified. Passing through HandleButton
    // lets its handling of exceptions apply here too.
    if (mButtons[kModify])
        HandleButton(3, list, hasSelection, row, several);
}

bool CPResourceSetPane::EditRecordData(StringPtr name, void* data, std::uint32_t size) {
    return mSet->Edit(name, data, size);
}

void CPResourceSetPane::NewRecord() {
    Str255 name;
    mSet->GetDefaultName(name);
    mSet->New(nullptr, name, nullptr);
}

// Lets the user edit a copy of the given data and adds it as a record only if the edit is
// accepted. `data` must hold at least GetFixedDataSize bytes; when it is null the block starts as
// zeros.
void CPResourceSetPane::NewRecordFrom(ConstStringPtr name, const void* data) {
    const std::uint32_t size = mSet->GetFixedDataSize();
    std::vector<std::uint8_t> block(size);
    if (data != nullptr && size > 0)
        std::memcpy(block.data(), data, size);
    Str255 edited;
    CopyPString(name, edited);
    if (!EditRecordData(edited, block.data(), size))
        return;
    // The name is made unique after the edit, since the user may have typed one already taken.
    mSet->MakeUniqueName(edited);
    mSet->Add(mSet->GetUniqueID(), edited, block.data(), size);
}

// A child is edited in the set that owns it, and only if it still exists there. `name` is just a
// buffer the call asks for; its content is not used afterwards.
void CPResourceSetPane::EditRow(std::int32_t row) {
    bool child = false;
    const std::int16_t id = RowRecord(row, child);
    Str255 name;
    if (!child) {
        mSet->EditRecord(id, name, nullptr);
        return;
    }
    CPResourceSet* children = mSet->HasSubItemSet() ? mSet->GetSubItemSet() : nullptr;
    if (children != nullptr && children->Exists(id))
        children->EditRecord(id, name, nullptr);
}

void CPResourceSetPane::DuplicateRow(std::int32_t row) {
    bool child = false;
    const std::int16_t id = RowRecord(row, child);
    if (child)
        return;
    Str255 name;
    mSet->GetName(id, name);
    mSet->Duplicate(id, name, true, nullptr, nullptr);
}

// Returns true only when the record was removed, which DeleteSelectedRows relies on to step back.
// A child is never deleted by itself; it goes with its parent.
bool CPResourceSetPane::DeleteRow(std::int32_t row) {
    bool child = false;
    const std::int16_t id = RowRecord(row, child);
    if (child)
        return false;
    return RemoveRecordFromPane(*mSet, id, row + 1);
}

void CPResourceSetPane::SortAlphabetically() {
    if (mSet->CanSortIndex())
        mSet->SortIndex();
}

void CPResourceSetPane::Import() {
    if (mStructure == nullptr)
        return;
    Str255 setName;
    CPPString prompt = CPPString::FromStringList(kPromptList, kImportPrompt);
    ReplaceParam(prompt, 1, mSet->GetTypeName(setName));
    const OSType types[] = {kTextType};
    CPFileSpec file;
    if (!ChooseFileToOpen(prompt, nullptr, types, 1, file))
        return;
    CPFileStream stream = CPFileStream::FromFileSpec(file);
    stream.Open(CPFileStream::kRead);
    CPQuotedTabCrStream text(stream);
    CPImportDialog dialog;
    CPImExDlgStructure columns(&dialog);
    if (!dialog.RunOverText(text, *mStructure))
        return;
    // The dialog has already read from this stream, so it is put back to the start; otherwise the
    // import would miss the records read before.
    text.SetPosition(0, CPStream::kFromStart);
    mSet->ImportFromStream(text, *mStructure, columns, true, true);
}

void CPResourceSetPane::Export(CPDialogListItem& list, std::int32_t row) {
    if (mStructure == nullptr)
        return;
    CPExportDialog dialog(CPPString::FromStringList(kDialogList, kExportTitle));
    dialog.UseEveryField(*mStructure);
    if (!dialog.Run())
        return;
    Str255 setName;
    std::optional<CPFileStream> file = ChooseExportFile(mSet->GetTypeName(setName));
    if (!file)
        return;
    // Ids are collected before anything is written, in the order of the rows. Child rows are
    // passed over, because their ids belong to the other set.
    CPArray_T<std::int16_t> ids;
    for (bool more = row >= 0; more; more = list.GetNextSelectedRow(row)) {
        bool child = false;
        const std::int16_t id = RowRecord(row, child);
        if (!child && mSet->Exists(id))
            ids.AddItem(id);
    }
    // The text stream writes to `file` and is declared after it, so it is destroyed first, while
    // the file is still there.
    const std::unique_ptr<CPFormattedStream> text = MakeExportTextStream(dialog.GetFormat(), *file);
    CPImExDlgStructure columns(&dialog);
    mSet->ExportToStream(*text, ids, *mStructure, columns);
}

// GetPrintPageRange and DrawPrintPage are called by the handler and find what to print in three
// members. They point to objects that live only in this call, so PrintRun clears them on every way
// out, exceptions included.
void CPResourceSetPane::Print(CPDialogListItem& list, std::int32_t row) {
    CPPrintFormat format;
    CPImExPrintDialog dialog(&format);
    CPPrintHandler handler(this, &format);
    // The page count and the drawing read these while the handler prints.
    struct PrintRun {
        CPResourceSetPane& pane;
        ~PrintRun() {
            pane.mPrintDialog = nullptr;
            pane.mPrintList = nullptr;
            pane.mPrintRow = -1;
        }
    } run{*this};
    mPrintList = &list;
    mPrintRow = static_cast<std::int16_t>(row);
    mPrintDialog = &dialog;
    if (mStructure != nullptr)
        dialog.UseEveryField(*mStructure);
    if (dialog.Run())
        handler.Print(true);
}

std::int16_t CPResourceSetPane::PrintedFieldCount() {
    CPImExDlgStructure columns(mPrintDialog);
    return columns.CountFields();
}

// Field 1 on a line of its own (30 points), the others 18 points each; a record with children
// adds the child set's line and one line per child.
std::int32_t CPResourceSetPane::PrintedHeight(std::int16_t id, std::int16_t fields) {
    // The first field's 30 points are the 12 here plus one line of 18. With 4 fields and 2
    // children: 12 + 72 = 84, then 18 + 36 more, 138 in all. DrawPrintedRecord has to move down by
    // the same amounts, or the page count would not fit the drawing.
    std::int32_t height = 12 + kLine * fields;
    const std::int32_t children = mSet->HasSubItemSet() ? mSet->CountSubItems(id) : 0;
    if (children >= 1)
        height += kLine + kLine * children;
    return height;
}

// Lays the selected records out without drawing them, to learn how many pages they take. On a page
// from 0 to 800, records go from 25 to 775: two of 300 points end at 625, a third would reach 925
// and opens page 2. The rules for breaking and skipping must stay those of DrawPrintPage. With
// nothing selected the range is 1 to 0, which is empty.
void CPResourceSetPane::GetPrintPageRange(const Rect& pageRect, std::uint16_t& first, std::uint16_t& last,
                                          bool& flag) {
    first = 1;
    last = 0;
    flag = false;
    if (mPrintList == nullptr || mPrintDialog == nullptr)
        return;
    const std::int16_t fields = PrintedFieldCount();
    const std::int32_t top = pageRect.top + kMargin;
    const std::int32_t limit = pageRect.bottom - kMargin;
    std::int32_t y = top;
    std::int32_t row = -1;
    for (bool more = mPrintList->GetSelectedRow(row); more; more = mPrintList->GetNextSelectedRow(row)) {
        if (last == 0)
            last = 1;
        std::int32_t height = 0;
        try {
            bool child = false;
            const std::int16_t id = RowRecord(row, child);
            if (child)
                continue;
            height = PrintedHeight(id, fields);
        } catch (...) {
            // The drawing reports the record and passes over it.
            continue;
        }
        if (height > limit - top) {
            // No page can hold it: the pages before it are printed.
            ShowWarningAlertRes(cp_error_text::kList, kNoRoom);
            return;
        }
        if (y + height > limit) {
            ++last;
            y = top;
        }
        y += height;
    }
}

// Moves mPrintRow to the next selected row, or to -1 after the last, which makes DrawPrintPage
// draw nothing more.
bool CPResourceSetPane::NextPrintRow() {
    std::int32_t row = mPrintRow;
    const bool more = mPrintList->GetNextSelectedRow(row);
    mPrintRow = static_cast<std::int16_t>(more ? row : -1);
    return more;
}

// Page 1 starts at the first selected row and each later page goes on from the row where the one
// before stopped, so pages have to be drawn in rising order from 1.
void CPResourceSetPane::DrawPrintPage(CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (page == nullptr || env == nullptr || mPrintList == nullptr || mPrintDialog == nullptr)
        return;
    if (page->GetPageNumber() == 1) {
        std::int32_t row = -1;
        mPrintRow = static_cast<std::int16_t>(mPrintList->GetSelectedRow(row) ? row : -1);
    }
    if (mPrintRow < 0)
        return;

    Str255 text;
    SetPrintFace(*env, kPlain);
    env->SetTextStyle(kTitleFace);
    mSet->GetTypeName(text);
    // The title is centred by its measured width: between 0 and 500, a text 100 wide starts at
    // 200. Its baseline, 15 below the top, stays above the 25 where the records begin.
    env->DrawText(Coordinate((pageRect.left + pageRect.right - env->TextWidth(text)) / 2),
                  Coordinate(pageRect.top + 15), text);
    SetPrintFace(*env, kPlain);
    DateToPString(GetCurrentCPDate(), text);
    env->DrawText(Coordinate(pageRect.right - env->TextWidth(text)), Coordinate(pageRect.top + 15), text);

    const std::int16_t fields = PrintedFieldCount();
    const std::int32_t limit = pageRect.bottom - kMargin;
    std::int32_t y = pageRect.top + kMargin;
    for (bool more = true; more; more = NextPrintRow()) {
        try {
            bool child = false;
            const std::int16_t id = RowRecord(mPrintRow, child);
            if (child)
                continue;
            const std::int32_t height = PrintedHeight(id, fields);
            // Leaves the loop without calling NextPrintRow, so mPrintRow still names this record
            // and the next page begins with it.
            if (y + height > limit)
                break;
            // The record keeps its place on the page even when drawing it fails.
            const std::int32_t top = y;
            y += height;
            DrawPrintedRecord(*env, *page, pageRect, id, top);
        } catch (const CPException& exception) {
            if (exception.GetCode() != 0)
                ShowErrorAlertRes(exception.GetCode(), cp_error_text::kList, kRecordNotPrinted);
            else
                ShowWarningAlertRes(cp_error_text::kList, kRecordNotPrinted);
        } catch (...) {
            ShowWarningAlertRes(cp_error_text::kList, kRecordNotPrinted);
        }
        // The record may have set its own colour, and may have failed before finishing, so black
        // is put back for what follows.
        env->SetRGBColor(RGBColor{0, 0, 0});
    }

    NumToPString(page->GetPageNumber(), text);
    SetPrintFace(*env, kPlain);
    env->DrawText(Coordinate((pageRect.left + pageRect.right) / 2), Coordinate(pageRect.bottom - 28), text);
}

// Draws one record from `y` down and returns where it ends. The fields are those chosen in the
// print dialog, matched by name to the structure's numbers.
std::int32_t CPResourceSetPane::DrawPrintedRecord(CPGraphicEnv& env, CPPrintPage& page, const Rect& pageRect,
                                                  std::int16_t id, std::int32_t y) {
    RGBColor color;
    if (page.IsColorDevice() && mSet->GetRecordColor(id, color))
        env.SetRGBColor(color);
    const std::int16_t left = pageRect.left;
    CPImExDlgStructure columns(mPrintDialog);
    const std::int16_t fields = columns.CountFields();
    // GetFieldText takes the record by address, so it is given a copy of the id.
    std::int16_t record = id;
    for (std::int16_t column = 1; column <= fields; ++column) {
        Str255 chosen;
        bool inUse = false;
        columns.GetFieldName(column, chosen, inUse);
        std::int16_t n = 0;
        const bool found = mStructure->FindFieldByName(chosen, n);
        // Starts empty, so a field the structure does not know still takes its line, with no text,
        // and the height stays as PrintedHeight counted it.
        Str255 value{};
        if (found)
            mStructure->GetFieldText(&record, n, value, false);
        // The first field serves as the record's heading: bold, without its name, on a line of 30
        // points.
        if (column == 1) {
            SetPrintFace(env, kBold);
            env.DrawText(left, Coordinate(y + 25), value);
            y += 30;
            continue;
        }
        Str255 name{};
        if (found)
            mStructure->GetFieldName(n, name);
        SetPrintFace(env, kPlain);
        env.DrawText(left, Coordinate(y + 14), name);
        env.DrawTextAtPen(CPPString::FromCString(" : "));
        env.DrawTextAtPen(value);
        y += kLine;
    }
    const std::int32_t children = mSet->HasSubItemSet() ? mSet->CountSubItems(id) : 0;
    if (children >= 1) {
        CPResourceSet& childSet = *mSet->GetSubItemSet();
        Str255 name;
        SetPrintFace(env, kPlain);
        env.DrawText(left, Coordinate(y + 14), childSet.GetTypeName(name));
        env.DrawTextAtPen(CPPString::FromCString(" : "));
        y += kLine;
        // Sub-items are counted from 1 within their parent; the id found for each is then looked
        // up in the child set for its name.
        for (std::int32_t i = 1; i <= children; ++i) {
            env.DrawText(Coordinate(left + kChildIndent), Coordinate(y + 14),
                         childSet.GetName(mSet->GetSubItemAt(id, i), name));
            y += kLine;
        }
    }
    return y;
}
