#pragma once
// Text controls: the label (static text), the one-line field, the password field and the
// multi-line edit field. The editable kinds keep a maximum length (for their owner; typing is not
// limited by it), a mandatory flag checked by Validate, whether the command goes on the field's
// action (Return) or on every change, and whether the user is editing. The platform calls their
// hooks when the field takes the focus, on its action, when editing begins and ends, on each
// change, and with each typed character (CanAccept may keep it out). The form fields subclass them.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/views/CPControl.h"

#include "platform/memory/Handles.h"

namespace platform {
class CocoaEditFieldController;
class CocoaStaticTextController;
class CocoaTextFieldController;
}  // namespace platform

class CPStaticText : public CPControl {
public:
    // A text given is set once the label is in its parent, sized to fit.
    CPStaticText(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                 CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height, std::uint32_t resizeFlags, ConstStringPtr text);
    ~CPStaticText() override;

    virtual platform::PlatformView* GetNSStaticText();
    virtual void SetText(ConstStringPtr text, bool sizeToFit);
    virtual void SetWraps(bool wraps);
    virtual void SetFontSize(std::int16_t size, bool sizeToFit);
    virtual void SetTextColor(const RGBColor& color);
    virtual void SetSelectable(bool selectable);
    virtual bool IsSelectable();

private:
    platform::CocoaStaticTextController* mStaticText;
};

// What the one-line and the multi-line fields share: the maximum length, the mandatory check,
// when the command goes and the editing state; each field reaches its own controller.
class CPTextEntryControl : public CPControl {
public:
    CPTextEntryControl(CPCommandHandler* owner, CPBroadcaster* broadcaster) : CPControl(owner, broadcaster) {}

    // A mandatory field of nothing but spaces fails with string list 260 entry 1.
    bool Validate(StringPtr message) override;

    virtual void SetMaxLength(std::int16_t maximum);
    virtual void SetMandatory(std::uint8_t mandatory);
    virtual void SetCommandOnAction(std::uint8_t onAction);
    virtual void Clear();
    // A maximum length of -1 keeps the one there is.
    virtual void SetText(ConstStringPtr text, std::int16_t maxLength, bool selectAll) = 0;
    // At most 254 characters, cut to the maximum.
    virtual StringPtr GetText(StringPtr text, std::int16_t maximum) = 0;
    // Goes in at the insertion point, with or without the focus.
    virtual ConstStringPtr InsertText(ConstStringPtr text) = 0;
    // These need the field's editor: without the focus they do nothing or answer an empty selection.
    virtual void InsertChar(unsigned char character);
    virtual bool GetSelection(std::int16_t& start, std::int16_t& end) = 0;
    virtual StringPtr GetSelectedText(StringPtr text) = 0;
    virtual void SelectRange(std::int16_t start, std::int16_t end) = 0;
    virtual void SelectAll() = 0;
    // Whether the typed character may enter the text; true here.
    virtual bool CanAccept(unsigned char character, std::uint16_t modifiers);
    virtual void GotFocus();
    // Return: sends the command when it goes on the action.
    virtual void Action();
    virtual void BeginEditing();
    // Sends the command when it goes on every change.
    virtual void TextChanged(ConstStringPtr text);
    virtual void EndEditing(ConstStringPtr text);

    std::int16_t GetMaxLength() const { return mMaxLength; }
    bool IsMandatory() const { return mMandatory != 0; }
    bool IsCommandOnAction() const { return mCommandOnAction != 0; }
    bool IsEditing() const { return mEditing != 0; }

protected:
    // The options' low byte other than 0 selects all; their high 16 bits, when not negative, are
    // the maximum length.
    void ApplyOptions(ConstStringPtr text, std::uint32_t options);

    std::int16_t mMaxLength = 255;
    std::uint8_t mMandatory = 0;
    std::uint8_t mCommandOnAction = 1;
    std::uint8_t mEditing = 0;

private:
    void ControlAction() override { Action(); }
    void ControlGotFocus() override { GotFocus(); }
    void ControlBeginEditing() override { BeginEditing(); }
    void ControlTextChanged(const unsigned char* text) override { TextChanged(text); }
    void ControlEndEditing(const unsigned char* text) override { EndEditing(text); }
    bool ControlCanAccept(unsigned char character, std::uint16_t modifiers) override {
        return CanAccept(character, modifiers);
    }
};

class CPTextField : public CPTextEntryControl {
public:
    // Options: a low byte other than 0 selects all; the high 16 bits, when not negative, are the
    // maximum length.
    CPTextField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                std::int32_t height, std::uint32_t resizeFlags, ConstStringPtr text, std::uint32_t options);
    ~CPTextField() override;

    virtual platform::PlatformView* GetNSTextField();
    void SetText(ConstStringPtr text, std::int16_t maxLength, bool selectAll) override;
    StringPtr GetText(StringPtr text, std::int16_t maximum) override;
    ConstStringPtr InsertText(ConstStringPtr text) override;
    bool GetSelection(std::int16_t& start, std::int16_t& end) override;
    StringPtr GetSelectedText(StringPtr text) override;
    void SelectRange(std::int16_t start, std::int16_t end) override;
    void SelectAll() override;
    bool IsFocused() override;
    // The maximum length, which the field itself then holds to: it takes no more characters,
    // typed or pasted, so that what is typed is what is kept.
    void LimitLength(std::int16_t maximum);

protected:
    // The password field's.
    CPTextField(bool secure, CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                ConstStringPtr text, std::uint32_t options);

    platform::CocoaTextFieldController* mField = nullptr;
};

// The same field showing dots for what is typed.
class CPSecureTextField : public CPTextField {
public:
    CPSecureTextField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command,
                      CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                      std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                      ConstStringPtr text, std::uint32_t options);
    ~CPSecureTextField() override;
};

// A multi-line text in a scroll area. It has no command of its own (the one given is not kept)
// and no action; with the command not on the action, every change sends command 0. Title,
// enabled state and value do nothing.
class CPEditField : public CPTextEntryControl {
public:
    CPEditField(CPCommandHandler* owner, CPBroadcaster* broadcaster, std::int32_t command, CPPaneContainer* window,
                CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                std::int32_t height, std::uint32_t resizeFlags, ConstStringPtr text, std::uint32_t options);
    ~CPEditField() override;

    virtual platform::PlatformView* GetNSEditField();
    void SetText(ConstStringPtr text, std::int16_t maxLength, bool selectAll) override;
    StringPtr GetText(StringPtr text, std::int16_t maximum) override;
    // The block's bytes, read as Mac Roman.
    virtual void SetTextHandle(Handle text, std::int16_t maxLength, bool selectAll);
    // A new block (the caller's) with the whole text in Mac Roman, no terminator; a character
    // without a Mac Roman form is written "?" (and traced).
    virtual Handle GetTextHandle();
    ConstStringPtr InsertText(ConstStringPtr text) override;
    bool GetSelection(std::int16_t& start, std::int16_t& end) override;
    StringPtr GetSelectedText(StringPtr text) override;
    void SelectRange(std::int16_t start, std::int16_t end) override;
    void SelectAll() override;
    bool IsFocused() override;

    platform::CocoaEditFieldController* GetEditFieldController() const { return mEditField; }

private:
    platform::CocoaEditFieldController* mEditField = nullptr;
};
