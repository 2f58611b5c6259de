/*
 * Puts list views into forms as items, in three layers: a list with a header, the same with one
 * column as wide as the list, and one that shows Pascal strings. The text list owns an array that
 * holds its strings, and the view is attached to that array, so texts are changed in the array and
 * the view follows its messages. Callers' text indices start at 0, while the array and the list's
 * lines start at 1. Selection changes go to the form once it is open.
 */
#include "framework/dialogs/CPFormViewLists.h"

#include "framework/dialogs/CPFormView.h"
#include "framework/views/CPWindow.h"

#include <cstring>

namespace {

constexpr std::uint8_t kListKind = 8;
// Used only to resolve the frame; the item itself is recorded as kind 8, which is what the
// following item's gaps are chosen by.
constexpr std::int16_t kListClass = 11;
constexpr std::int16_t kColumnId = 1;
constexpr std::uint16_t kColumnMinimum = 10;
constexpr std::uint16_t kColumnMaximum = 16000;
constexpr std::uint16_t kColumnStyle = 256;

// The record is zeroed first so that the bytes behind the text are defined. The copy takes the
// length byte too: a text of 3 characters copies 4 bytes.
CPFormViewSimpleTextListItem ItemOf(ConstStringPtr text) {
    CPFormViewSimpleTextListItem item;
    std::memset(&item, 0, sizeof item);
    std::memcpy(item.text, text, static_cast<std::size_t>(text[0]) + 1);
    return item;
}

// Sorted insertion and FindText share this order; a search with any other comparison could miss
// texts that are there.
int CompareTexts(const CPFormViewSimpleTextListItem& key, const CPFormViewSimpleTextListItem& element, std::uint32_t,
                 void*) {
    return ComparePStrings(key.text, element.text);
}

}  // namespace

// The list with its own header.

CPFormViewList::CPFormViewList(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                               std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                               std::uint32_t resizeFlags)
    : CPFormViewList(form, container, itemID, ResolveFrame(container, kListClass, left, top, width, height),
                     resizeFlags) {}

// Works on a frame already resolved by the public constructor. Resolving can move the container's
// current line, so doing it again for each argument would push the list further down.
CPFormViewList::CPFormViewList(CPFormView* form, CPFormViewItemsArranger* container, std::int32_t itemID,
                               const CPFormItemFrame& frame, std::uint32_t resizeFlags)
    : CPListWithHeaderView(form != nullptr ? form->GetWindow() : nullptr, ParentPane(container), itemID, frame.left,
                           frame.top, frame.width, frame.height, resizeFlags, this),
      CPFormViewItem(form, container, itemID, kListKind) {
    // There is no control to hand over, so the arranger's enabling and disabling passes the list
    // by, though its pane still counts when the container is fitted.
    TakePane(this, nullptr);
}

CPFormViewList::~CPFormViewList() {
    // The header part outlives the list view and its platform table.
    SetPlatformHeader(nullptr);
}

std::int16_t CPFormViewList::CountLines() {
    return static_cast<std::int16_t>(GetLineCount());
}

// Only mode 1 limits the selection to one line; other values allow several.
void CPFormViewList::SetSelectionMode(std::int16_t mode) {
    SetSingleSelection(mode == 1);
}

void CPFormViewList::DeselectAllLines() {
    SelectAllLines(false);
}

void CPFormViewList::SelectAllLines() {
    SelectAllLines(true);
}

// The line passed in is the one found last: 3 makes the search start at 4, and 0 starts it at the
// first line. When nothing more is selected the line keeps its value.
bool CPFormViewList::GetNextSelectedLine(std::int32_t& line) {
    std::int32_t next = line + 1;
    if (!CPListView::GetNextSelectedLine(next))
        return false;
    line = next;
    return true;
}

void CPFormViewList::CommandStatusChanged() {
    CPListView::CommandStatusChanged();
    // Selections made while the form is still being built are not reported, as the form handles
    // events only for an open dialog.
    if (mForm != nullptr && mForm->IsOpen())
        ReportAction(form_item_event::kSelectionChanged);
}

// The one-column list.

CPFormViewSimpleList::CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                                           std::int32_t itemID, std::int16_t left, std::int16_t top,
                                           std::int16_t width, std::int16_t height, std::uint32_t resizeFlags)
    : CPFormViewSimpleList(form, container, title, itemID,
                           ResolveFrame(container, kListClass, left, top, width, height), resizeFlags) {}

CPFormViewSimpleList::CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* container, ConstStringPtr title,
                                           std::int32_t itemID, const CPFormItemFrame& frame,
                                           std::uint32_t resizeFlags)
    : CPFormViewList(form, container, itemID, frame, resizeFlags) {
    // The column needs the resolved width. A code such as -11 would turn into 65525 in the
    // unsigned cast, far above the column's maximum.
    AddColumn(kColumnId, true, static_cast<std::uint16_t>(frame.width), kColumnMinimum, kColumnMaximum, title,
              kColumnStyle);
    SetAlternatingRows(true);
}

// The text list.

CPFormViewSimpleTextList::CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* container,
                                                   ConstStringPtr title, std::int32_t itemID, std::int16_t left,
                                                   std::int16_t top, std::int16_t width, std::int16_t height,
                                                   std::uint32_t resizeFlags)
    : CPFormViewSimpleList(form, container, title, itemID, left, top, width, height, resizeFlags),
      mTexts(std::make_unique<TextArray>()) {
    SetArray(mTexts.get());
}

CPFormViewSimpleTextList::~CPFormViewSimpleTextList() = default;

void CPFormViewSimpleTextList::RemoveAllTexts() {
    mTexts->RemoveAll();
}

// A sorted insertion finds its place by comparing with the texts already there, so it relies on
// them being in order. Mixing in unsorted additions breaks that, and FindText with it.
std::uint32_t CPFormViewSimpleTextList::AddText(ConstStringPtr text, bool sorted) {
    std::uint32_t index = 0;
    if (sorted)
        mTexts->InsertSorted(ItemOf(text), nullptr, &CompareTexts, &index);
    else
        mTexts->AddItem(ItemOf(text), &index);
    return index;
}

std::uint32_t CPFormViewSimpleTextList::InsertText(std::uint32_t index, ConstStringPtr text) {
    // Index 0 is the array's item 1, so the new text takes the place of the one now at that index,
    // which moves down.
    mTexts->InsertItemAt(index + 1, ItemOf(text));
    return index;
}

void CPFormViewSimpleTextList::SetText(std::uint32_t index, ConstStringPtr text) {
    mTexts->SetItem(index + 1, ItemOf(text));
}

void CPFormViewSimpleTextList::GetText(std::uint32_t index, StringPtr text) {
    CPFormViewSimpleTextListItem item;
    mTexts->GetItem(index + 1, item);
    std::memcpy(text, item.text, static_cast<std::size_t>(item.text[0]) + 1);
}

// A binary search, so the texts must be in sorted order. Without the exact flag a text that is
// absent still succeeds, with the place where the search ended: place 3 comes back as index 2. On
// failure the index is left untouched.
bool CPFormViewSimpleTextList::FindText(ConstStringPtr text, std::uint32_t& index, bool exact) {
    std::uint32_t place = 0;
    bool found = false;
    if (!mTexts->BinarySearch(ItemOf(text), nullptr, &CompareTexts, place, found))
        return false;
    if (exact && !found)
        return false;
    index = place - 1;
    return true;
}

// The line already counts from 1 and goes to the array without the shift used above. If the array
// throws for a line it doesn't have, the cell is drawn empty and the exception doesn't reach the
// drawing code.
void CPFormViewSimpleTextList::GetCellText(std::int32_t line, std::int16_t, StringPtr text) {
    text[0] = 0;
    try {
        CPFormViewSimpleTextListItem item;
        mTexts->GetItem(static_cast<std::uint32_t>(line), item);
        std::memcpy(text, item.text, static_cast<std::size_t>(item.text[0]) + 1);
    } catch (...) {
        text[0] = 0;
    }
}

// Empties the array, not the view; the view's lines go when the array's message arrives in
// ListenToMessage.
void CPFormViewSimpleTextList::Clear() {
    RemoveAllTexts();
}

void CPFormViewSimpleTextList::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number,
                                               void* parameter) {
    if (kind == cp_array_message::kKind && number == cp_array_message::kRemovedAll && mTexts != nullptr &&
        &broadcaster == static_cast<CPBroadcaster*>(mTexts.get())) {
        // The base version is named explicitly because this class's Clear would empty the array
        // again, which is where the message came from. Other messages, and those of other
        // broadcasters, take the inherited path.
        CPList::Clear();
        return;
    }
    CPFormViewSimpleList::ListenToMessage(broadcaster, kind, number, parameter);
}
