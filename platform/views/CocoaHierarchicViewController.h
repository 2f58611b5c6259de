#pragma once
// The platform side of a framework tree pane, free of Qt: a one-column outline of entries -
// leaves, groups holding entries, and spaces of their own height - named by references the
// controller hands out (never given twice in its life). A group reference of 0 names the root.
// Lines are the outline's visible rows counted from 1; indexes of insertion and of children
// count from 1 (0 appends). An entry's id is kept by its low 32 bits, sign-extended.

#include "platform/views/CocoaViewController.h"
#include "platform/views/HierarchicViewClient.h"

#include <cstdint>
#include <memory>

namespace platform {

class CocoaHierarchicOutlineView;

// An entry as the framework gives and reads it; the title a Pascal string.
struct HierarchicItem {
    std::int64_t id = 0;
    unsigned char title[256] = {0};
    // 1-based place in the icon list; 0 for none.
    std::uint32_t icon = 0;
    bool selectable = true;
};

// One record of an icon list: its 1-based number and the name of one of the application's
// images, a zero-terminated text.
struct HierarchicIcon {
    std::int32_t number = 0;
    char name[256] = {0};
};

class CocoaHierarchicViewController : public CocoaViewController {
public:
    CocoaHierarchicViewController(PaneClient* pane, HierarchicViewClient* view, const ViewRect& frame);
    ~CocoaHierarchicViewController() override;

    // None also detaches the tree pane: nothing is called any more.
    void SetCPPane(PaneClient* pane) override;

    void Refresh();
    // False, inserting nothing, when the group reference names no group or the index lies past
    // the group's end.
    bool InsertItem(const HierarchicItem& item, std::int32_t index, std::int64_t groupRef, std::int64_t& ref);
    bool InsertGroup(const HierarchicItem& item, std::int32_t index, std::int64_t groupRef, std::int64_t& ref);
    // A space: no title, id 0, no icon, not selectable.
    bool InsertSpace(double height, std::int32_t index, std::int64_t groupRef, std::int64_t& ref);
    // Wherever it lies in the group (the root for 0), with its subtree.
    bool RemoveItem(std::int64_t ref, std::int64_t groupRef);

    // The column header's text; alignment 0 natural, 1 left, 2 centred, 3 right, 4 justified,
    // others keep the alignment.
    void SetTitle(const unsigned char* text, std::int32_t alignment);
    // The list is the caller's and is kept by pointer; an index past its count shows no icon.
    void SetIconList(const HierarchicIcon* list, std::uint32_t count);
    // Components from 0 to 1.
    void SetBackgroundColor(double red, double green, double blue);
    void SetTransparentBackground();
    void SetLineHeight(double height);
    double LineHeight() const { return mLineHeight; }
    // 0: the row's height.
    void SetIconHeight(std::int32_t height);
    std::int32_t IconHeight() const { return mIconHeight; }
    void SetHeaderFont(const unsigned char* name, double size);
    void SetHeaderFontName(const unsigned char* name);
    void SetHeaderFontSize(double size);
    void SetFont(const unsigned char* name, double size);
    void SetFontName(const unsigned char* name);
    void SetFontSize(double size);

    // The visible lines.
    std::int32_t NbOfItems() const;
    // 0 when no entry shows on that line.
    std::int64_t GetNthItemRef(std::int32_t line) const;
    std::int64_t GetNthItemID(std::int32_t line) const;
    // The entry on the line, its depth (0 at the root), whether it is expanded, its reference.
    bool GetNthItem(std::int32_t line, HierarchicItem& item, std::int32_t& level, bool& expanded,
                    std::int64_t& ref) const;
    // 0 when the reference names no group.
    std::int32_t NbOfChildItemsForGroup(std::int64_t groupRef) const;
    bool GetNthChildItemForGroup(std::int64_t groupRef, std::int32_t index, HierarchicItem& item, bool& expanded,
                                 std::int64_t& ref) const;
    // The entry's id and title.
    bool GetItemForRef(std::int64_t ref, HierarchicItem& item) const;
    bool SetItemName(const unsigned char* name, std::int64_t ref);

    void ExpandItem(std::int64_t ref);
    // The group with every group below it; for 0, every entry.
    void ExpandAllItems(std::int64_t ref);
    void CollapseItem(std::int64_t ref);
    void CollapseAllItems(std::int64_t ref);
    bool ItemIsExpanded(std::int64_t ref) const;

    // Depth first through the group (the root for 0): each entry is compared, then a group is
    // searched before the walk goes on. The line is 0 when the entry lies in a collapsed group.
    bool FindByID(std::int64_t id, std::int64_t groupRef, std::int64_t& ref, std::int32_t& line) const;
    bool FindByRef(std::int64_t ref, std::int64_t groupRef, std::int32_t& line) const;
    bool FindByName(const unsigned char* name, std::int64_t groupRef, std::int64_t& ref, std::int32_t& line) const;

    // On: the line alone is selected; off: the line is deselected. A line no entry shows on
    // changes nothing.
    void SelectLine(std::int32_t line, bool state);
    void ClearSelection();
    // 0 when none.
    std::int32_t SelectedLine() const;
    void ShowSelection();

    // Kept for callers; nothing reads them.
    bool DarkMode() const { return mDarkMode; }
    void SetDarkMode(bool dark) { mDarkMode = dark; }
    bool Selecting() const { return mSelecting; }
    void SetSelecting(bool selecting) { mSelecting = selecting; }

    HierarchicViewClient* GetCPHierarchicView() const { return mView; }
    CocoaHierarchicOutlineView* GetOutlineView() const;
    const HierarchicIcon* IconList() const { return mIconList; }
    std::uint32_t IconCount() const { return mIconCount; }

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
    HierarchicViewClient* mView;
    std::int64_t mLastItemRef = 0;
    const HierarchicIcon* mIconList = nullptr;
    std::uint32_t mIconCount = 0;
    std::int32_t mIconHeight = 0;
    double mLineHeight;
    bool mSelecting = false;
    bool mDarkMode = false;
};

// A plain outline in a scroll view, with one column "SourceView" and no entries. Nothing makes
// one; it stands beside the tree's controller.
class CocoaSourceViewController : public CocoaViewController {
public:
    CocoaSourceViewController(PaneClient* pane, const ViewRect& frame);
    ~CocoaSourceViewController() override;
};

}  // namespace platform
