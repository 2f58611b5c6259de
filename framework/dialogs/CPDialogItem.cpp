/*
 * Implements the objects that stand for single items of a dialog: each finds the platform item of
 * its index when it is made and passes rectangles, visibility, titles and values on to it. An
 * index without a platform item is allowed, and then setters change nothing on screen while
 * getters give an empty or zero result. Check boxes and radio buttons keep their own copy of the
 * value next to a dirty flag, which SetValue clears and ChangeValue raises when the value differs.
 * Tabs count from 1 here and from 0 in the platform item, so tab numbers are shifted by one on the
 * way.
 */
#include "framework/dialogs/CPDialogItem.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/text/NumberText.h"

#include "platform/views/DialogPort.h"

#include <cstring>

namespace {

Rect FromClassic(platform::ClassicRect packed) {
    const platform::ShortRect r = platform::UnpackClassicRect(packed);
    return Rect{r.top, r.left, r.bottom, r.right};
}

platform::ClassicRect ItemToClassic(const Rect& r) {
    return platform::PackClassicRect(platform::ShortRect{r.top, r.left, r.bottom, r.right});
}

// Shifts a copy, so the caller's rectangle stays as it is and the size does not change: left 10
// and right 50 with dx 5 give 15 and 55.
Rect Offset(Rect r, std::int16_t dx, std::int16_t dy) {
    r.left = static_cast<std::int16_t>(r.left + dx);
    r.right = static_cast<std::int16_t>(r.right + dx);
    r.top = static_cast<std::int16_t>(r.top + dy);
    r.bottom = static_cast<std::int16_t>(r.bottom + dy);
    return r;
}

constexpr std::uint16_t kGrey = 0x7FFF;

}  // namespace

// The platform item is looked up once here and kept, so it has to exist in the dialog before the
// object is made. The dialog is dereferenced at once and must not be null.
CPDialogItem::CPDialogItem(CPDialog* dialog, std::int16_t index)
    : mDialog(dialog), mIndex(index), mController(dialog->GetController()),
      mPlatformItem(dialog->GetPlatformItem(index)) {
    mPrevious = dialog->SetItemObject(this, index);
}

// Objects that share an index must go in the reverse order of their creation, because each puts
// back the one it replaced. The dialog must still exist at this point.
CPDialogItem::~CPDialogItem() { mDialog->SetItemObject(mPrevious, mIndex); }

void CPDialogItem::GetRect(Rect& rect) const { rect = mPlatformItem ? FromClassic(mPlatformItem->GetRect()) : Rect{}; }

void CPDialogItem::SetRect(const Rect& rect) {
    if (mPlatformItem) mPlatformItem->SetRect(ItemToClassic(rect));
}

// Writes to the platform item directly rather than through the virtual SetRect, so an override
// that follows changes of position, such as the image item's, does not count the same move twice.
// Moved is called even without a platform item.
void CPDialogItem::MoveBy(std::int16_t dx, std::int16_t dy) {
    Rect rect;
    GetRect(rect);
    if (mPlatformItem) mPlatformItem->SetRect(ItemToClassic(Offset(rect, dx, dy)));
    Moved(dx, dy);
}

// Keeps the top left corner and goes through the virtual SetRect, so overrides get to see the new
// rectangle.
void CPDialogItem::SetSize(std::int16_t width, std::int16_t height) {
    Rect rect;
    GetRect(rect);
    rect.right = static_cast<std::int16_t>(rect.left + width);
    rect.bottom = static_cast<std::int16_t>(rect.top + height);
    SetRect(rect);
}

void CPDialogItem::ResizeBy(std::int16_t dw, std::int16_t dh) {
    Rect rect;
    GetRect(rect);
    rect.right = static_cast<std::int16_t>(rect.right + dw);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + dh);
    SetRect(rect);
}

void CPDialogItem::Hide() {
    if (mPlatformItem) mPlatformItem->Hide();
    Hidden();
}

void CPDialogItem::Show() {
    if (mPlatformItem) mPlatformItem->Show();
    Shown();
}

void CPDialogItem::SetVisible(bool show) {
    if (show)
        Show();
    else
        Hide();
}

void CPDialogItem::Refresh() {
    if (mPlatformItem) mPlatformItem->Refresh();
}

platform::PlatformView* CPDialogItem::GetView() const { return mPlatformItem ? mPlatformItem->GetView() : nullptr; }

void CPDialogControlItem::Enable(bool enable) {
    if (GetPlatformItem()) GetPlatformItem()->SetEnabled(enable);
}

bool CPDialogControlItem::IsEnabled() const { return GetPlatformItem() && GetPlatformItem()->IsEnabled(); }

void CPDialogControlItem::SetTitle(ConstStringPtr text) {
    if (GetPlatformItem()) GetPlatformItem()->SetStringValue(text);
}

void CPDialogControlItem::GetTitle(StringPtr text) const {
    // The length byte is cleared first, so the caller gets an empty text when there is no platform
    // item to fill it.
    text[0] = 0;
    if (GetPlatformItem()) GetPlatformItem()->GetStringValue(text);
}

void CPDialogControlItem::SetControlTitle(ConstStringPtr text) {
    if (GetPlatformItem()) GetPlatformItem()->SetTitle(text);
}

void CPDialogControlItem::GetControlTitle(StringPtr text) const {
    text[0] = 0;
    if (GetPlatformItem()) GetPlatformItem()->GetTitle(text);
}

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog* dialog, std::int16_t index, bool enabledLook)
    : CPDialogStaticTextItem(dialog, index, reinterpret_cast<ConstStringPtr>("\0"), enabledLook) {}

CPDialogStaticTextItem::CPDialogStaticTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text,
                                               bool enabledLook)
    : CPDialogControlItem(dialog, index) {
    SetText(text);
    // The look is applied whatever the stored one, so that a grey text is grey from the start.
    mEnabledLook = enabledLook;
    ApplyLook(enabledLook);
}

void CPDialogStaticTextItem::SetText(ConstStringPtr text) {
    // Copies the length byte and the characters it counts, 6 bytes for a text of 5.
    std::memcpy(mText, text, static_cast<std::size_t>(text[0]) + 1);
    if (GetPlatformItem()) GetPlatformItem()->SetTitle(mText);
}

void CPDialogStaticTextItem::GetText(StringPtr text) const {
    text[0] = 0;
    if (GetPlatformItem()) GetPlatformItem()->GetTitle(text);
}

void CPDialogStaticTextItem::SetEnabledLook(bool enabled) {
    if (enabled == mEnabledLook) return;
    mEnabledLook = enabled;
    ApplyLook(enabled);
}

void CPDialogStaticTextItem::ApplyLook(bool enabled) {
    if (!GetPlatformItem()) return;
    // Three equal levels give black at 0 and a middle grey at 0x7FFF, about half of the 16-bit
    // range.
    const std::uint16_t level = enabled ? 0 : kGrey;
    GetPlatformItem()->SetTextColor(level, level, level);
}

void CPDialogStaticTextItem::SetTextStyle(std::int16_t font, std::int16_t size, std::uint8_t face) {
    mFont = font;
    mSize = size;
    mFace = face;
    Refresh();
}

void CPDialogStaticTextItem::SetTextSize(std::int16_t size) {
    mSize = size;
    Refresh();
}

void CPDialogStaticTextItem::SetTextColor(const RGBColor& color) {
    mColor = color;
    Refresh();
}

void CPDialogStaticTextItem::SetTextOption(std::uint8_t option) {
    mOption = option;
    Refresh();
}

CPDialogNumStaticItem::CPDialogNumStaticItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals,
                                             bool grouping, double value)
    : CPDialogStaticTextItem(dialog, index, true) {
    SetValue(decimals, grouping, value);
}

CPDialogNumStaticItem::CPDialogNumStaticItem(CPDialog* dialog, std::int16_t index)
    : CPDialogStaticTextItem(dialog, index, true) {}

// Keeps the number beside its formatted text, so GetValue returns it as it was given, whatever the
// number of decimals shown.
void CPDialogNumStaticItem::SetValue(std::int16_t decimals, bool grouping, double value) {
    mDecimals = decimals;
    mGrouping = grouping;
    mValue = value;
    Str255 text;
    DoubleToPString(text, decimals, grouping, value);
    SetText(text);
}

CPDialogCheckBox::CPDialogCheckBox(CPDialog* dialog, std::int16_t index) : CPDialogControlItem(dialog, index) {
    mValue = GetPlatformItem() && GetPlatformItem()->GetValue() != 0;
    mClickedValue = mValue;
}

CPDialogCheckBox::CPDialogCheckBox(CPDialog* dialog, std::int16_t index, bool value)
    : CPDialogControlItem(dialog, index) {
    SetValue(value);
}

void CPDialogCheckBox::SetValue(bool value) {
    if (GetPlatformItem()) GetPlatformItem()->SetValue(value ? 1 : 0);
    mValue = value;
    mClickedValue = value;
    SetDirty(false);
}

// SetValue clears the dirty flag, so the flag has to be raised after that call. An equal value
// returns early and leaves the flag as it was.
void CPDialogCheckBox::ChangeValue(bool value) {
    if (value == mValue) return;
    SetValue(value);
    SetDirty(true);
}

void CPDialogCheckBox::SetClickedValue(bool value) {
    mClickedValue = value;
    mClicked = true;
}

// Takes the state from the platform box instead of toggling mValue, so the two agree after the
// hit.
bool CPDialogCheckBox::HandleMouseDown() {
    mValue = GetPlatformItem() && GetPlatformItem()->GetValue() != 0;
    if (GetPlatformItem()) GetPlatformItem()->SetValue(mValue ? 1 : 0);
    mClickedValue = mValue;
    SetDirty(false);
    return false;
}

// Only a selected button writes to the platform, and SetValue(true) then also switches off the
// rest of first..last. An unselected one leaves the platform button alone, so the objects made in
// TurnOthersOff do not start another round.
CPDialogRadioButton::CPDialogRadioButton(CPDialog* dialog, std::int16_t index, std::int16_t first,
                                         std::int16_t last, bool selected)
    : CPDialogControlItem(dialog, index), mFirst(first), mLast(last), mValue(selected), mClickedValue(selected) {
    if (selected) SetValue(true);
}

CPDialogRadioButton::CPDialogRadioButton(CPDialog* dialog, std::int16_t index, bool selected)
    : CPDialogControlItem(dialog, index), mFirst(index), mLast(index) {
    if (selected) SetValue(true);
}

void CPDialogRadioButton::TurnOthersOff() {
    // The counter is 32 bits wide so that the loop still ends for a last index of 32767, which a
    // 16-bit counter could never pass.
    for (std::int32_t i = mFirst; i <= mLast; ++i) {
        if (i == GetIndex()) continue;
        // Only the platform button changes: the other button's object keeps its value.
        CPDialogRadioButton other(GetDialog(), static_cast<std::int16_t>(i), false);
        // The temporary object holds index i for this pass only; its destructor gives the index
        // back to the object registered before.
        if (other.GetPlatformItem()) other.GetPlatformItem()->SetValue(0);
    }
}

// Turning a button off does not touch the others, so a group can be left with none on.
void CPDialogRadioButton::Store(bool on) {
    if (on) TurnOthersOff();
    if (GetPlatformItem()) GetPlatformItem()->SetValue(on ? 1 : 0);
    mValue = on;
    mClickedValue = on;
}

void CPDialogRadioButton::SetValue(bool on) {
    Store(on);
    SetDirty(false);
}

void CPDialogRadioButton::ChangeValue(bool on) {
    if (mValue == on) return;
    Store(on);
    SetDirty(true);
}

void CPDialogRadioButton::SetClickedValue(bool value) {
    mClickedValue = value;
    mClicked = true;
}

// A hit selects the button and marks it dirty even if it was on already. SetValue has to run
// first, because it clears the flag.
bool CPDialogRadioButton::HandleMouseDown() {
    SetValue(true);
    SetDirty(true);
    return false;
}

void CPDialogTabItem::SetTabItems(std::int16_t tab, std::int16_t first, std::int16_t last) {
    // Slot 0 keeps its defaults, as tabs count from 1, and 29 is the last slot of the 30-entry
    // array.
    if (tab < 1 || tab > 29) return;
    mTabs[static_cast<std::size_t>(tab)] = TabEntry{true, first, last};
}

std::int16_t CPDialogTabItem::CountTabs() const {
    return GetPlatformItem() ? static_cast<std::int16_t>(GetPlatformItem()->NumberOfTabItems()) : 0;
}

void CPDialogTabItem::RemoveTab(std::int16_t tab) {
    if (GetPlatformItem()) GetPlatformItem()->RemoveTabItem(tab - 1);
}

void CPDialogTabItem::SetTabLabel(std::int16_t tab, ConstStringPtr text) {
    if (GetPlatformItem()) GetPlatformItem()->SetTabItemLabel(tab - 1, text);
}

void CPDialogTabItem::GetTabLabel(std::int16_t tab, StringPtr text) const {
    text[0] = 0;
    if (GetPlatformItem()) GetPlatformItem()->GetTabItemLabel(tab - 1, text);
}

// Calls TabChanged even when the tab is already the current one. The base TabChanged records the
// tab, so a later hit on it reports nothing.
void CPDialogTabItem::SelectTab(std::int16_t tab) {
    if (GetPlatformItem()) GetPlatformItem()->SelectTabItemAtIndex(tab - 1);
    SetDirty(false);
    TabChanged(tab);
}

std::int16_t CPDialogTabItem::GetSelectedTab() const {
    // Platform index 2 becomes tab 3, and -1 becomes 0, which means no tab.
    return GetPlatformItem() ? static_cast<std::int16_t>(GetPlatformItem()->SelectedTabItemIndex() + 1) : 0;
}

// Compares the platform's tab with the one TabChanged recorded last. An override that does not
// call the base method leaves mCurrentTab behind, and further hits on the same tab are then
// reported as changes again.
bool CPDialogTabItem::HandleMouseDown() {
    const std::int16_t selected = GetSelectedTab();
    if (selected != mCurrentTab) TabChanged(selected);
    return false;
}

void CPDialogCustomItem::GetLocalRect(Rect& rect) const {
    Rect r;
    GetRect(r);
    // Top 10, left 20, bottom 50 and right 120 become 0, 0, 40 and 100.
    rect = Rect{0, 0, static_cast<std::int16_t>(r.bottom - r.top), static_cast<std::int16_t>(r.right - r.left)};
}

CPDialogImageItem::CPDialogImageItem(CPDialog* dialog, std::int16_t index) : CPDialogCustomItem(dialog, index) {
    GetLocalRect(mPictureRect);
}

CPDialogImageItem::CPDialogImageItem(CPDialog* dialog, std::int16_t index, ConstStringPtr)
    : CPDialogImageItem(dialog, index) {}

// The old rectangle must be read before the base class writes the new one, since the picture moves
// by the difference. A left edge going from 10 to 25 shifts the picture by 15, while a new width
// or height leaves its size alone.
void CPDialogImageItem::SetRect(const Rect& rect) {
    Rect old;
    GetRect(old);
    mPictureRect = Offset(mPictureRect, static_cast<std::int16_t>(rect.left - old.left),
                          static_cast<std::int16_t>(rect.top - old.top));
    CPDialogCustomItem::SetRect(rect);
}

void CPDialogImageItem::MoveBy(std::int16_t dx, std::int16_t dy) {
    mPictureRect = Offset(mPictureRect, dx, dy);
    CPDialogCustomItem::MoveBy(dx, dy);
}

void CPDialogImageItem::SetPictureRect(const Rect& rect) {
    mPictureRect = rect;
    Refresh();
}

CPDialogColorSelectorItem::CPDialogColorSelectorItem(CPDialog* dialog, std::int16_t index, const RGBColor& color)
    : CPDialogItem(dialog, index) {
    SetAcceptsFocus(true);
    SetColor(color);
}

void CPDialogColorSelectorItem::SetColor(const RGBColor& color) {
    if (GetPlatformItem()) GetPlatformItem()->SetColor(color.red, color.green, color.blue);
}

void CPDialogColorSelectorItem::GetColor(RGBColor& color) const {
    // Zeroed first, so the caller gets black when there is no platform item.
    color = RGBColor{};
    if (GetPlatformItem()) GetPlatformItem()->GetColor(color.red, color.green, color.blue);
}
