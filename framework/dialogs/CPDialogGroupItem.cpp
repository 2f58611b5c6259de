/*
 * Draws a dialog's lines and frames and handles items that act together as a group. A group keeps
 * ranges of item indexes and a visible flag that its Show obeys. Groups are combined while they
 * are built: a panel moves onto its container's frame and hands it a copy of its ranges, so the
 * container must be complete first. The disabled-text frame shares one rectangle with an edit item
 * and trades places with it.
 */
#include "framework/dialogs/CPDialogGroupItem.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/graphics/CPGraphicEnv.h"

#include <cstring>

namespace {

constexpr std::uint16_t kLineGrey = 0x87AE;
constexpr std::uint16_t kLightGrey = 0xAAAA;
constexpr std::uint16_t kDarkGrey = 0x8888;

RGBColor Grey(std::uint16_t level) { return RGBColor{level, level, level}; }

}  // namespace

CPDialogLineItem::CPDialogLineItem(CPDialog* dialog, std::int16_t index, bool grey)
    : CPDialogCustomItem(dialog, index), mGrey(grey) {
    Rect rect;
    GetRect(rect);
    // The shorter side becomes 3: an item 200 wide and 10 high ends up 200 by 3. A square is
    // treated as vertical. Draw works out the direction again from the resulting rectangle.
    if (rect.right - rect.left <= rect.bottom - rect.top)
        rect.right = static_cast<std::int16_t>(rect.left + 3);
    else
        rect.bottom = static_cast<std::int16_t>(rect.top + 3);
    SetRect(rect);
}

void CPDialogLineItem::Draw(CPGraphicEnv* env, const Rect&) {
    Rect local;
    GetLocalRect(local);
    env->SetLineWidth(0.5f);
    env->SetRGBColor(mGrey ? Grey(kLineGrey) : RGBColor{0, 0, 0});
    env->MoveTo(0, 0);
    if (local.right > local.bottom)
        env->LineTo(local.right, 0);
    else
        env->LineTo(0, local.bottom);
}

CPDialogRectItem::CPDialogRectItem(CPDialog* dialog, std::int16_t index, bool light)
    : CPDialogCustomItem(dialog, index), mLight(light) {}

void CPDialogRectItem::Draw(CPGraphicEnv* env, const Rect& area) {
    env->SetRGBColor(Grey(mLight ? kLightGrey : kDarkGrey));
    // Drawn one unit inside the area on each side: top 0, left 0, bottom 20, right 100 becomes 1,
    // 1, 19, 99.
    env->FrameRect(Rect{static_cast<std::int16_t>(area.top + 1), static_cast<std::int16_t>(area.left + 1),
                        static_cast<std::int16_t>(area.bottom - 1), static_cast<std::int16_t>(area.right - 1)});
}

void CPDialogRectItem::MatchRect(CPDialogItem* item) {
    Rect rect;
    item->GetRect(rect);
    SetRect(rect);
}

CPDialogDisabledTextItem::CPDialogDisabledTextItem(CPDialog* dialog, std::int16_t index, std::int16_t editIndex)
    : CPDialogRectItem(dialog, index, true), mEditIndex(editIndex) {
    Rect rect;
    // Works by index through the dialog, so the edit item needs no registered object. The
    // constructor ends in the state SetEnabled(true) gives: edit item shown, frame hidden.
    dialog->GetItemRect(editIndex, rect);
    dialog->SetItemRect(index, rect);
    dialog->ShowItem(editIndex, true);
    Hide();
}

CPDialogDisabledTextItem::~CPDialogDisabledTextItem() {
    // Shows both items again, whatever SetEnabled left. The dialog is used here, so it must still
    // exist when this object is destroyed.
    GetDialog()->ShowItem(mEditIndex, true);
    Show();
}

void CPDialogDisabledTextItem::SetEnabled(bool enabled) {
    // The two calls get opposite values, so just one of the items sharing the rectangle is shown.
    GetDialog()->ShowItem(mEditIndex, enabled);
    GetDialog()->ShowItem(GetIndex(), !enabled);
}

CPDialogGroupItem::CPDialogGroupItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last,
                                     bool visible)
    : CPDialogItem(dialog, index), mVisible(visible) {
    mRanges.AddItem(CPDialogGroupItems{first, last});
    SetVisible(visible);
}

CPDialogGroupItem::CPDialogGroupItem(CPDialog* dialog, std::int16_t index, bool visible)
    : CPDialogItem(dialog, index), mVisible(visible) {
    SetVisible(visible);
}

void CPDialogGroupItem::MoveBy(std::int16_t dx, std::int16_t dy) { CPDialogItem::MoveBy(dx, dy); }

void CPDialogGroupItem::Hide() { CPDialogItem::Hide(); }

void CPDialogGroupItem::Show() {
    // A group marked not visible ignores Show, so showing it has no effect until the flag changes.
    if (mVisible) CPDialogItem::Show();
}

void CPDialogGroupItem::AddItems(std::int16_t first, std::int16_t last) {
    mRanges.AddItem(CPDialogGroupItems{first, last});
}

void CPDialogGroupItem::AddItemsOf(const CPDialogGroupItem& group) {
    // The list counts from 1. Ranges are copied, so later additions to `group` do not reach this
    // one. `group` must be another object, because the count is read on each turn and would grow
    // along with this list.
    for (std::uint32_t i = 1; i <= group.mRanges.GetCount(); ++i) {
        CPDialogGroupItems range;
        group.mRanges.GetItem(i, range);
        mRanges.AddItem(range);
    }
}

void CPDialogGroupItem::GetFrame(Rect& frame) const { GetRect(frame); }

void CPDialogGroupItem::MoveToItem(const CPDialogGroupItem& item) {
    Rect target;
    Rect own;
    item.GetFrame(target);
    GetFrame(own);
    // Brings the top left corners together: a target left of 120 and an own left of 20 move the
    // group 100 to the right.
    MoveBy(static_cast<std::int16_t>(target.left - own.left), static_cast<std::int16_t>(target.top - own.top));
}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog* dialog, std::int16_t index, ConstStringPtr title)
    : CPDialogGroupBoxItem(dialog, index) {
    // Copies the length byte and the characters, so a title of 5 characters takes 6 bytes. A null
    // title leaves mTitle as it was.
    if (title != nullptr) std::memcpy(mTitle, title, 1u + title[0]);
}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog* dialog, std::int16_t index, std::int16_t first,
                                                     std::int16_t last, ConstStringPtr title)
    : CPDialogGroupBoxItem(dialog, index, first, last) {
    if (title != nullptr) std::memcpy(mTitle, title, 1u + title[0]);
}

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog* dialog, std::int16_t popUpIndex, std::int16_t index,
                                                     std::int16_t menuID, std::int16_t value)
    : CPDialogGroupItem(dialog, index, false),
      mPopUp(std::make_unique<CPDialogPopUpItem>(dialog, popUpIndex, menuID, value)) {
    // The pop-up was made with the same value and already exists here, so it and the group start
    // from the same choice.
    SelectGroup(value);
}

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog* dialog, std::int16_t popUpIndex, std::int16_t index,
                                                     std::int16_t first, std::int16_t last, std::int16_t menuID,
                                                     std::int16_t value)
    : CPDialogGroupItem(dialog, index, first, last, false),
      mPopUp(std::make_unique<CPDialogPopUpItem>(dialog, popUpIndex, menuID, value)) {
    SelectGroup(value);
}

// The pop-up object goes before the group's other members and its base are destroyed.
CPDialogGroupBoxPopUpItem::~CPDialogGroupBoxPopUpItem() { mPopUp.reset(); }

CPDialogPanelItem::CPDialogPanelItem(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last,
                                     CPDialogGroupItem* container, bool visible)
    : CPDialogGroupItem(dialog, index, first, last, false) {
    // The base is built with visible false, and the wanted state is applied only after the move.
    // AddItemsOf passes on the range the base constructor stored, so the container's list covers
    // the panel's items too.
    MoveToItem(*container);
    container->AddItemsOf(*this);
    SetVisible(visible);
}
