#pragma once
// The item objects of a dialog: one object per index, registered with the dialog while it lives
// (a stack per index: the object registered before comes back when it goes). Most kinds keep
// their value in the platform item and read and write it there.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <array>
#include <cstdint>

class CPDialog;
class CPGraphicEnv;

namespace platform {
class CocoaDialogItem;
class DialogPort;
class PlatformView;
}  // namespace platform

class CPDialogItem {
public:
    // Registers the object for the index (code 7 outside 1..item count).
    CPDialogItem(CPDialog* dialog, std::int16_t index);
    // Gives the index back to the object registered before.
    virtual ~CPDialogItem();
    CPDialogItem(const CPDialogItem&) = delete;
    CPDialogItem& operator=(const CPDialogItem&) = delete;

    virtual std::int16_t GetIndex() const { return mIndex; }
    // An index without a platform item reads as an empty rectangle.
    virtual void GetRect(Rect& rect) const;
    virtual void SetRect(const Rect& rect);
    virtual void MoveBy(std::int16_t dx, std::int16_t dy);
    virtual void Moved(std::int16_t, std::int16_t) {}
    virtual void SetSize(std::int16_t width, std::int16_t height);
    virtual void ResizeBy(std::int16_t dw, std::int16_t dh);
    virtual void Hide();
    virtual void Hidden() {}
    virtual void Show();
    virtual void Shown() {}
    virtual void SetVisible(bool show);
    virtual void Enable(bool) {}
    virtual bool IsEnabled() const { return false; }
    // The item's area from the origin, as its platform user item passes it.
    virtual void Draw(CPGraphicEnv*, const Rect&) {}
    virtual void Refresh();
    bool IsNullIndex() const { return mIndex == static_cast<std::int16_t>(0xFFFF); }
    virtual bool AcceptsFocus() const { return mAcceptsFocus; }
    // False keeps the key out of the field.
    virtual bool KeyPressed(std::uint16_t, unsigned char) { return true; }
    // A field where Return goes on to the next item, as Tab does, rather than to the default
    // button: one of a row of fields typed one after the other.
    void SetReturnMovesOn(bool movesOn) { mReturnMovesOn = movesOn; }
    bool ReturnMovesOn() const { return mReturnMovesOn; }
    virtual void KeyDown(unsigned char, std::uint16_t) {}
    // True: the hit ends the dialog once every item validates.
    virtual bool HandleMouseDown() { return false; }
    // The value the panel gives a check box, radio button, pop-up or combo box before the wait
    // that reports it ends.
    virtual void SetPendingValue(std::int32_t, bool) {}
    // A scroll request of the dialog: nothing here.
    virtual void HandleScroll(bool, std::int32_t) {}
    virtual bool IsDirty() const { return mDirty; }
    virtual void SetDirty(bool dirty) { mDirty = dirty; }
    // False with a message for the user in `message` (a 256-byte Pascal string).
    virtual bool Validate(StringPtr) { return true; }

    platform::CocoaDialogItem* GetPlatformItem() const { return mPlatformItem; }
    platform::PlatformView* GetView() const;
    CPDialog* GetDialog() const { return mDialog; }

protected:
    void SetAcceptsFocus(bool accepts) { mAcceptsFocus = accepts; }

private:
    CPDialog* mDialog;
    CPDialogItem* mPrevious = nullptr;
    std::int16_t mIndex;
    bool mDirty = false;
    bool mAcceptsFocus = false;
    bool mReturnMovesOn = false;
    platform::DialogPort* mController;
    platform::CocoaDialogItem* mPlatformItem;
};

class CPDialogControlItem : public CPDialogItem {
public:
    CPDialogControlItem(CPDialog* dialog, std::int16_t index) : CPDialogItem(dialog, index) {}

    void Enable(bool enable) override;
    bool IsEnabled() const override;
    // The control's string value.
    void SetTitle(ConstStringPtr text);
    void GetTitle(StringPtr text) const;
    // The control's title.
    void SetControlTitle(ConstStringPtr text);
    void GetControlTitle(StringPtr text) const;
};

// A pop-up menu or combo box: the chosen entry (1-based), and the one the user chose last with
// whether the user changed it, kept until the dialog takes it.
class CPDialogChoiceItem : public CPDialogItem {
public:
    CPDialogChoiceItem(CPDialog* dialog, std::int16_t index) : CPDialogItem(dialog, index) {}

    void SetPendingValue(std::int32_t value, bool changed) override {
        mPending = static_cast<std::int16_t>(value);
        mChanged = changed;
    }
    bool IsDirty() const override { return mChanged; }
    std::int16_t GetPendingValue() const { return mPending; }

protected:
    void TakePending() { mValue = mPending; }
    // The entry becomes the value and the pending value.
    void Chosen(std::int16_t entry) { mValue = mPending = entry; }

    std::int16_t mValue = 0;
    std::int16_t mPending = 0;
    bool mChanged = false;
};

class CPDialogButton : public CPDialogControlItem {
public:
    CPDialogButton(CPDialog* dialog, std::int16_t index) : CPDialogControlItem(dialog, index) {}
};

class CPDialogStaticTextItem : public CPDialogControlItem {
public:
    CPDialogStaticTextItem(CPDialog* dialog, std::int16_t index, bool enabledLook);
    CPDialogStaticTextItem(CPDialog* dialog, std::int16_t index, ConstStringPtr text, bool enabledLook);

    void SetText(ConstStringPtr text);
    void GetText(StringPtr text) const;
    // Black when enabled, grey otherwise.
    void SetEnabledLook(bool enabled);
    bool GetEnabledLook() const { return mEnabledLook; }
    // Kept for the callers; the platform text does not use them.
    void SetTextStyle(std::int16_t font, std::int16_t size, std::uint8_t face);
    void SetTextSize(std::int16_t size);
    void SetTextColor(const RGBColor& color);
    void SetTextOption(std::uint8_t option);

private:
    void ApplyLook(bool enabled);

    Str255 mText{};
    std::int16_t mFont = 0;
    std::int16_t mSize = 12;
    std::uint8_t mFace = 0;
    RGBColor mColor{};
    std::uint8_t mOption = 0;
    bool mEnabledLook = true;
};

class CPDialogNumStaticItem : public CPDialogStaticTextItem {
public:
    CPDialogNumStaticItem(CPDialog* dialog, std::int16_t index, std::int16_t decimals, bool grouping, double value);
    CPDialogNumStaticItem(CPDialog* dialog, std::int16_t index);

    void SetValue(std::int16_t decimals, bool grouping, double value);
    double GetValue() const { return mValue; }

private:
    double mValue = 0.0;
    std::int16_t mDecimals = 0;
    bool mGrouping = false;
};

class CPDialogCheckBox : public CPDialogControlItem {
public:
    // The value is the platform's.
    CPDialogCheckBox(CPDialog* dialog, std::int16_t index);
    CPDialogCheckBox(CPDialog* dialog, std::int16_t index, bool value);

    // Clears the dirty flag.
    void SetValue(bool value);
    bool GetValue() const { return mValue; }
    // Sets the dirty flag when the value changes.
    void ChangeValue(bool value);
    void SetClickedValue(bool value);
    bool GetClickedValue() const { return mClickedValue; }
    void SetPendingValue(std::int32_t value, bool) override { SetClickedValue(value != 0); }
    bool HandleMouseDown() override;

private:
    bool mValue = false;
    bool mClickedValue = false;
    bool mClicked = false;
};

class CPDialogRadioButton : public CPDialogControlItem {
public:
    // The group first..last holds the button itself.
    CPDialogRadioButton(CPDialog* dialog, std::int16_t index, std::int16_t first, std::int16_t last, bool selected);
    // A group of the button alone.
    CPDialogRadioButton(CPDialog* dialog, std::int16_t index, bool selected);

    // On turns the group's other platform buttons off; clears the dirty flag.
    void SetValue(bool on);
    void ChangeValue(bool on);
    bool GetValue() const { return mValue; }
    void SetClickedValue(bool value);
    void SetPendingValue(std::int32_t value, bool) override { SetClickedValue(value != 0); }
    bool HandleMouseDown() override;

private:
    void TurnOthersOff();
    void Store(bool on);

    std::int16_t mFirst;
    std::int16_t mLast;
    bool mValue = false;
    bool mClickedValue = false;
    bool mClicked = false;
};

class CPDialogTabItem : public CPDialogControlItem {
public:
    CPDialogTabItem(CPDialog* dialog, std::int16_t index) : CPDialogControlItem(dialog, index) {}

    struct TabEntry {
        bool used = false;
        std::int16_t first = -1;
        std::int16_t last = -1;
    };

    // Tabs 1 to 29; others are ignored.
    void SetTabItems(std::int16_t tab, std::int16_t first, std::int16_t last);
    const TabEntry& GetTabEntry(std::int16_t tab) const { return mTabs.at(static_cast<std::size_t>(tab)); }
    // Tabs are numbered from 1.
    std::int16_t CountTabs() const;
    void RemoveTab(std::int16_t tab);
    void SetTabLabel(std::int16_t tab, ConstStringPtr text);
    void GetTabLabel(std::int16_t tab, StringPtr text) const;
    void EnableTab(std::int16_t, bool) {}
    void SelectTab(std::int16_t tab);
    // 0 when none.
    std::int16_t GetSelectedTab() const;
    bool HandleMouseDown() override;
    virtual void TabChanged(std::int16_t tab) { mCurrentTab = tab; }
    std::int16_t GetCurrentTab() const { return mCurrentTab; }

private:
    std::array<TabEntry, 30> mTabs{};
    std::int16_t mCurrentTab = 0;
};

class CPDialogCustomItem : public CPDialogItem {
public:
    CPDialogCustomItem(CPDialog* dialog, std::int16_t index) : CPDialogItem(dialog, index) {}

    // The rectangle moved to the origin.
    void GetLocalRect(Rect& rect) const;
};

class CPDialogInvisibleItem : public CPDialogCustomItem {
public:
    CPDialogInvisibleItem(CPDialog* dialog, std::int16_t index) : CPDialogCustomItem(dialog, index) {}
};

class CPDialogImageItem : public CPDialogCustomItem {
public:
    CPDialogImageItem(CPDialog* dialog, std::int16_t index);
    // The image is looked up by name only; nothing is drawn.
    CPDialogImageItem(CPDialog* dialog, std::int16_t index, ConstStringPtr imageName);

    void SetRect(const Rect& rect) override;
    void MoveBy(std::int16_t dx, std::int16_t dy) override;
    void GetPictureRect(Rect& rect) const { rect = mPictureRect; }
    void SetPictureRect(const Rect& rect);

private:
    Rect mPictureRect{};
};

class CPDialogColorSelectorItem : public CPDialogItem {
public:
    CPDialogColorSelectorItem(CPDialog* dialog, std::int16_t index, const RGBColor& color);

    void SetColor(const RGBColor& color);
    void GetColor(RGBColor& color) const;
};
