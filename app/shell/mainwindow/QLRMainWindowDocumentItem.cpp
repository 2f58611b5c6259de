/*
 * Offers sidebar items the shared means to insert and remove rows, and to keep the rows' open
 * states in a preferences record. Insertions return a reference that the item stores and later
 * hands to RemoveEntry, with 0 standing for no row. Saved states are written as an array and
 * decoded by hand when read back. The home item at the end has no rows and only shows its page.
 */
#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <vector>

QLRMainWindowDocumentItem::QLRMainWindowDocumentItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view,
                                                     std::int16_t itemId)
    : mOwner(owner), mView(view), mItemId(itemId) {}

// Ends the registrations made by derived items, such as the account item's with the application
// container.
QLRMainWindowDocumentItem::~QLRMainWindowDocumentItem() {
    StopListening();
}

void QLRMainWindowDocumentItem::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}

void QLRMainWindowDocumentItem::RefreshEntries(std::int16_t, std::int64_t) {}

bool QLRMainWindowDocumentItem::GetSectionToExpand(std::int16_t, std::int64_t&) const {
    return false;
}

QLRDisplayDocument QLRMainWindowDocumentItem::GetDocument() const {
    QLRDisplayDocument document;
    document.group = mOwner != nullptr ? mOwner->GetUserPreferences() : nullptr;
    return document;
}

// Returns 0 when there is no view, a value RemoveEntry skips, so items can build and remove
// without testing for a view.
std::int64_t QLRMainWindowDocumentItem::InsertSpace(std::int16_t height) {
    std::int64_t ref = 0;
    if (mView != nullptr)
        mView->InsertSpace(0, height, ref);
    return ref;
}

std::int64_t QLRMainWindowDocumentItem::InsertGroup(std::int64_t groupRef, std::int64_t id, const char* title) {
    CPHierarchicViewItem item;
    item.FromData(id, MacRomanText(title).GetPtr(), 0, false);
    std::int64_t ref = 0;
    if (mView != nullptr)
        mView->InsertGroup(groupRef, item, ref);
    return ref;
}

std::int64_t QLRMainWindowDocumentItem::InsertEntry(std::int64_t groupRef, std::int64_t id, const char* title,
                                                    std::uint32_t icon) {
    CPHierarchicViewItem item;
    item.FromData(id, MacRomanText(title).GetPtr(), icon, true);
    std::int64_t ref = 0;
    if (mView != nullptr)
        mView->InsertItem(groupRef, item, ref);
    return ref;
}

// The caller's reference is zeroed, so a second removal does nothing.
void QLRMainWindowDocumentItem::RemoveEntry(std::int64_t& ref) {
    if (ref != 0 && mView != nullptr)
        mView->RemoveItem(ref);
    ref = 0;
}

// Returns true only when states were handed to the view. A missing record, an unreadable one or an
// exception from the storage gives false and leaves the view as it was.
bool QLRMainWindowDocumentItem::RestoreTreeState(CPResourceSet* preferences) {
    if (preferences == nullptr || mView == nullptr)
        return false;
    CPHierViewItemStates states;
    try {
        if (!preferences->Exists(kTreeStateRecord))
            return false;
        std::vector<std::uint8_t> bytes(preferences->GetResourceSize(kTreeStateRecord));
        CPDataEncoding encoding = CPDataEncoding::Native();
        const std::uint32_t read = preferences->ReadResource(kTreeStateRecord, encoding, bytes.data(),
                                                             static_cast<std::uint32_t>(bytes.size()));
        if (!DecodeTreeStates(bytes.data(), std::min<std::uint32_t>(read, static_cast<std::uint32_t>(bytes.size())),
                              encoding, states))
            return false;
    } catch (...) {
        return false;
    }
    mView->RestoreExpansionStates(states);
    return true;
}

// A record is a count followed by 16-byte elements, and the remainder of its size tells the
// count's width. For 36 bytes, 36 % 16 = 4, so a 4-byte count precedes two elements; 34 bytes mean
// a 2-byte count and two elements. Other remainders are refused, while an empty record is valid
// and gives no states.
bool QLRMainWindowDocumentItem::DecodeTreeStates(const std::uint8_t* bytes, std::uint32_t size,
                                                 const CPDataEncoding& encoding, CPHierViewItemStates& states) {
    constexpr std::uint32_t kElementSize = 16;
    states.RemoveAll();
    if (size == 0)
        return true;
    const std::uint32_t width = size % kElementSize;
    if (bytes == nullptr || (width != 2 && width != 4))
        return false;
    const bool swaps = CPDataEncoding::SwapsIntegers(encoding);
    const auto word = [swaps](const std::uint8_t* at, std::uint32_t length) {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < length; ++i) {
            // Picks the most significant byte first: the first byte when swapping, the last one
            // otherwise. Bytes 00 02 with swapping and 02 00 without both give 2.
            const std::uint32_t index = swaps ? i : length - 1 - i;
            value = (value << 8) | at[index];
        }
        return value;
    };
    // A count past the record's end reads the entries the record holds.
    const std::uint32_t count = std::min(word(bytes, width), (size - width) / kElementSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* element = bytes + width + i * kElementSize;
        CPHierViewItemState state;
        state.id = static_cast<std::int32_t>(word(element, 4));
        // Any nonzero byte counts as open. Of each element only the id in bytes 0 to 3 and this
        // byte are used.
        state.expanded = element[8] != 0 ? 1 : 0;
        states.AddItem(state);
    }
    return true;
}

void QLRMainWindowDocumentItem::SaveTreeState(CPResourceSet* preferences) {
    if (preferences == nullptr || mView == nullptr)
        return;
    CPHierViewItemStates states;
    // Collected from the live view, so this must be called before the rows are removed.
    mView->SaveExpansionStates(states);
    const CPPString empty;
    preferences->PutArray(kTreeStateRecord, empty.GetPtr(), states);
}

// ---- QLRMainWindowHomeItem ----------------------------------------------------------------------

QLRMainWindowHomeItem::QLRMainWindowHomeItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view)
    : QLRMainWindowDocumentItem(owner, view, qlr_item::kHome) {}

// Inserts no rows, which is why RemoveTree has nothing to undo; the previous item and display are
// ignored.
void QLRMainWindowHomeItem::BuildTree(bool show, std::int16_t, std::int16_t) {
    if (show && mOwner != nullptr)
        mOwner->ShowDisplay(qlr_display::kHomePage, true);
}

void QLRMainWindowHomeItem::RemoveTree() {}
