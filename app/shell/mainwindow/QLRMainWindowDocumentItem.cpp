#include "app/shell/mainwindow/QLRMainWindowDocumentItem.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/storage/sets/CPResourceSet.h"

QLRMainWindowDocumentItem::QLRMainWindowDocumentItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view,
                                                     std::int16_t itemId)
    : mOwner(owner), mView(view), mItemId(itemId) {}

QLRMainWindowDocumentItem::~QLRMainWindowDocumentItem() {
    StopListening();
}

void QLRMainWindowDocumentItem::ListenToMessage(CPBroadcaster&, OSType, std::int32_t, void*) {}

void QLRMainWindowDocumentItem::RefreshEntries(std::int16_t, std::int64_t) {}

QLRDisplayDocument QLRMainWindowDocumentItem::GetDocument() const {
    QLRDisplayDocument document;
    document.group = mOwner != nullptr ? mOwner->GetUserPreferences() : nullptr;
    return document;
}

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

void QLRMainWindowDocumentItem::RemoveEntry(std::int64_t& ref) {
    if (ref != 0 && mView != nullptr)
        mView->RemoveItem(ref);
    ref = 0;
}

bool QLRMainWindowDocumentItem::RestoreTreeState(CPResourceSet* preferences) {
    if (preferences == nullptr || mView == nullptr)
        return false;
    CPHierViewItemStates states;
    if (!preferences->GetArray(kTreeStateRecord, states))
        return false;
    mView->RestoreExpansionStates(states);
    return true;
}

void QLRMainWindowDocumentItem::SaveTreeState(CPResourceSet* preferences) {
    if (preferences == nullptr || mView == nullptr)
        return;
    CPHierViewItemStates states;
    mView->SaveExpansionStates(states);
    const CPPString empty;
    preferences->PutArray(kTreeStateRecord, empty.GetPtr(), states);
}

// ---- QLRMainWindowHomeItem ----------------------------------------------------------------------

QLRMainWindowHomeItem::QLRMainWindowHomeItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view)
    : QLRMainWindowDocumentItem(owner, view, qlr_item::kHome) {}

void QLRMainWindowHomeItem::BuildTree(bool show, std::int16_t, std::int16_t) {
    if (show && mOwner != nullptr)
        mOwner->ShowDisplay(qlr_display::kHomePage, true);
}

void QLRMainWindowHomeItem::RemoveTree() {}
