#pragma once
// The items that structure a dialog rather than hold a value: separator lines, grey frames (and
// the light frame that stands for a disabled edit field), and the groups that record which items
// belong to a box, a titled box, a box under a pop-up or a panel over another group.

#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/foundation/core/CPArray.h"

#include <cstdint>
#include <memory>

class CPDialogLineItem : public CPDialogCustomItem {
public:
    // The item becomes 3 points thick across its length: vertical unless wider than high.
    CPDialogLineItem(CPDialog* dialog, std::int16_t index, bool grey);

    void Draw(CPGraphicEnv* env, const Rect& area) override;

private:
    bool mGrey;
};

class CPDialogRectItem : public CPDialogCustomItem {
public:
    CPDialogRectItem(CPDialog* dialog, std::int16_t index, bool light);

    // Frames the area inset by one point.
    void Draw(CPGraphicEnv* env, const Rect& area) override;
    // Takes the other item's rectangle.
    virtual void MatchRect(CPDialogItem* item);

private:
    bool mLight;
};

// A light frame shown in the place of an edit field while that field is disabled.
class CPDialogDisabledTextItem : public CPDialogRectItem {
public:
    CPDialogDisabledTextItem(CPDialog* dialog, std::int16_t index, std::int16_t editIndex);
    // Shows both.
    ~CPDialogDisabledTextItem() override;

    void SetEnabled(bool enabled);

private:
    std::int16_t mEditIndex;
};

// A range of member items, both included.
struct CPDialogGroupItems {
    std::int16_t first = 0;
    std::int16_t last = 0;
};

class CPDialogGroupItem : public CPDialogItem {
public:
    CPDialogGroupItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last, bool visible);
    CPDialogGroupItem(CPDialog* dialog, std::int16_t index, bool visible);

    // Only the group's own item: the members stay where and as they are.
    void MoveBy(std::int16_t dx, std::int16_t dy) override;
    void Hide() override;
    // Nothing for a group made not visible.
    void Show() override;

    virtual void AddItems(std::int16_t first, std::int16_t last);
    virtual void AddItemsOf(const CPDialogGroupItem& group);
    virtual void GetFrame(Rect& frame) const;
    // Moves the group onto the other's frame (top left to top left).
    virtual void MoveToItem(const CPDialogGroupItem& item);

    const CPArray_T<CPDialogGroupItems>& GetRanges() const { return mRanges; }

private:
    bool mVisible;
    CPArray_T<CPDialogGroupItems> mRanges{5};
};

class CPDialogGroupBoxItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxItem(CPDialog* dialog, std::int16_t index) : CPDialogGroupItem(dialog, index, true) {}
    CPDialogGroupBoxItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last)
        : CPDialogGroupItem(dialog, index, first, last, true) {}
};

// The box's title is the one its definition gave the platform box.
class CPDialogGroupBoxTitleItem : public CPDialogGroupBoxItem {
public:
    CPDialogGroupBoxTitleItem(CPDialog* dialog, std::int16_t index, ConstStringPtr title);
    CPDialogGroupBoxTitleItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last,
                              ConstStringPtr title);

    // The buffer is left as it is.
    virtual void GetTitle(StringPtr) const {}
    virtual void SetTitle(ConstStringPtr) {}
    virtual CPDialogGroupBoxTitleItem* GetTitleOwner() { return this; }

private:
    Str255 mTitle{};
};

// A box whose title is a pop-up menu on its own index; the group's own item stays hidden.
class CPDialogGroupBoxPopUpItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxPopUpItem(CPDialog* dialog, std::int16_t popUpIndex, std::int16_t index, std::int16_t menuID,
                              std::int16_t value);
    CPDialogGroupBoxPopUpItem(CPDialog* dialog, std::int16_t popUpIndex, std::int16_t index, std::int16_t first,
                              std::int16_t last, std::int16_t menuID, std::int16_t value);
    // The pop-up goes first.
    ~CPDialogGroupBoxPopUpItem() override;

    // Ranges are given to the constructor only.
    void AddItems(std::int16_t, std::int16_t) override {}
    virtual void SelectGroup(std::int16_t) {}
    virtual std::int16_t GetSelectedGroup() const { return 0; }
    virtual void GroupSelected() {}
    CPDialogPopUpItem* GetPopUp() const { return mPopUp.get(); }

private:
    std::unique_ptr<CPDialogPopUpItem> mPopUp;
};

// A group over a container group, counted among the container's members.
class CPDialogPanelItem : public CPDialogGroupItem {
public:
    CPDialogPanelItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last,
                      CPDialogGroupItem* container, bool visible);
};
