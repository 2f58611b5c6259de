#pragma once
// The platform side of the framework's text controls, free of Qt: a label, a one-line field (with
// password echo when secure) and a multi-line edit field in its scroll area.
//
// A field tells its framework control when it takes the focus, when editing begins (the first
// change the user makes after that), each change the user makes (the whole text), and when
// editing ends (the focus leaves, or Return); Return is also its action. Every typed character is
// offered first to the control, which may keep it out. Texts are Pascal strings (Mac Roman).

#include "platform/views/CocoaControlController.h"
#include "platform/views/CocoaTextViewController.h"
#include "platform/views/ControlClient.h"

#include <cstdint>
#include <string>

namespace platform {

class CocoaStaticTextController : public CocoaControlController {
public:
    CocoaStaticTextController(PaneClient* pane, ControlClient* staticText, const ViewRect& frame);

    void SetWraps(bool wraps);
    bool Wraps() const;
    // The same font at another size.
    void SetFontSize(double size);
    // Components from 0 to 1.
    void SetTextColor(double red, double green, double blue);
    void SetSelectable(bool selectable);
    bool IsSelectable() const;
};

// The operations on the selection do nothing, or answer an empty selection, while the field does
// not have the focus; an insertion goes to the field's insertion point whatever has the focus.
class CocoaTextFieldController : public CocoaControlController {
public:
    CocoaTextFieldController(PaneClient* pane, ControlClient* textField, const ViewRect& frame, bool secure = false);

    bool IsSecure() const { return mSecure; }
    // Masked or plain from now on.
    void SetSecure(bool secure);
    void SetText(const unsigned char* text) { SetStringValue(text); }
    // Replaces the selection, or goes in at the insertion point the field kept when it lost the
    // focus (its selection then gone).
    void InsertText(const unsigned char* text);
    void GetSelection(std::int16_t& start, std::int16_t& end) const;
    void GetSelectedText(unsigned char* text) const;
    void SelectText(std::int16_t start, std::int16_t end);
    void SelectAllText();
    // Whether the field holds the focus (kept while a menu or another application is in front).
    bool IsFirstResponder() const;
    // Rounded ends; any other style the plain field.
    void SetBezelStyle(int style);
    int GetBezelStyle() const { return mBezel; }
    // The field takes no more characters than that, typed or pasted; a longer text is cut.
    void SetMaxLength(int maximum);
    // Numbers stand at the right end of their field.
    void SetRightAligned(bool right);
    bool IsRightAligned() const;

private:
    bool mSecure;
    int mBezel = 0;
};

class CocoaSecureTextFieldController : public CocoaTextFieldController {
public:
    CocoaSecureTextFieldController(PaneClient* pane, ControlClient* textField, const ViewRect& frame)
        : CocoaTextFieldController(pane, textField, frame, true) {}
};

// A plain-text editor in its scroll area (the vertical scroll bar always there). It tells each
// change the user makes with the text as it was before the change, and never begins or ends
// editing; it has no action of its own.
class CocoaEditFieldController : public CocoaTextViewController {
public:
    CocoaEditFieldController(PaneClient* pane, ControlClient* editField, const ViewRect& frame);
    ~CocoaEditFieldController() override;

    void SetCPPane(PaneClient* pane) override;
    // The whole text as a Pascal string (at most 254 characters).
    void GetStringValue(unsigned char* text) const;
    void SetStringValue(const unsigned char* text);
    // Bytes read as Mac Roman, all of them.
    void SetMacRomanText(const char* bytes, std::size_t length);
    void InsertString(const unsigned char* text);
    void GetSelection(std::int16_t& start, std::int16_t& end) const;
    void GetSelectedText(unsigned char* text) const;
    void SelectText(std::int16_t start, std::int16_t end);
    bool IsFirstResponder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
