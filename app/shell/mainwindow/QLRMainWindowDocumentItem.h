#pragma once
// The sidebar items of the main window. The current item fills the display tree with the
// displays of its document, shows the first of them, and on leaving saves what it keeps and
// removes its entries. The welcome item shows the home page and has no tree.

#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/views/CPHierarchicView.h"

#include <cstdint>

class CPResourceSet;
struct CPDataEncoding;
class QLRMainWindow;
class QLRMainWindowDisplayView;

class QLRMainWindowDocumentItem : public CPListener {
public:
    QLRMainWindowDocumentItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view, std::int16_t itemId);
    ~QLRMainWindowDocumentItem() override;
    QLRMainWindowDocumentItem(const QLRMainWindowDocumentItem&) = delete;
    QLRMainWindowDocumentItem& operator=(const QLRMainWindowDocumentItem&) = delete;

    // Nothing here.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Fills the display tree; with `show`, shows the display that follows from the item and the
    // display shown before.
    virtual void BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) = 0;
    // Saves what the item keeps and removes its entries.
    virtual void RemoveTree() = 0;
    // Entries of a kind made again, the entry of that id selected; nothing here.
    virtual void RefreshEntries(std::int16_t kind, std::int64_t entryId);

    // The entry a display of the item opens in the tree before it is built (0: none); false
    // when the item leaves it to the section that holds the display's entry.
    virtual bool GetSectionToExpand(std::int16_t displayId, std::int64_t& entryId) const;

    std::int16_t GetItemId() const { return mItemId; }
    // What the item's displays show.
    virtual QLRDisplayDocument GetDocument() const;

    // The record of a preferences set where a tree's expanded entries are kept.
    static constexpr std::int16_t kTreeStateRecord = 10039;
    // Record 10039's bytes as stored in that encoding: a count (2 or 4 bytes, as the length tells),
    // then 16 bytes an entry (its id in the first four, its expanded flag in the ninth). A count
    // beyond the bytes reads the entries there are; false for a length no count fits.
    static bool DecodeTreeStates(const std::uint8_t* bytes, std::uint32_t size, const CPDataEncoding& encoding,
                                 CPHierViewItemStates& states);

protected:
    // Entries at the end of a group (0: the root); their references, 0 when not inserted.
    std::int64_t InsertSpace(std::int16_t height);
    std::int64_t InsertGroup(std::int64_t groupRef, std::int64_t id, const char* title);
    std::int64_t InsertEntry(std::int64_t groupRef, std::int64_t id, const char* title, std::uint32_t icon);
    // Removes the entry with everything in it; the reference becomes 0.
    void RemoveEntry(std::int64_t& ref);
    // The expanded entries read from record 10039 of the set and applied; false when the set has
    // no readable record (the tree is then left as it is).
    bool RestoreTreeState(CPResourceSet* preferences);
    // The expanded entries written as record 10039 of the set, with an empty name.
    void SaveTreeState(CPResourceSet* preferences);

    QLRMainWindow* mOwner;
    QLRMainWindowDisplayView* mView;
    std::int16_t mItemId;
};

// The welcome item: the home page, no tree.
class QLRMainWindowHomeItem : public QLRMainWindowDocumentItem {
public:
    QLRMainWindowHomeItem(QLRMainWindow* owner, QLRMainWindowDisplayView* view);

    void BuildTree(bool show, std::int16_t previousItemId, std::int16_t previousDisplayId) override;
    void RemoveTree() override;
};
