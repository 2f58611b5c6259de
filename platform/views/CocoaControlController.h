#pragma once
// The controllers of the framework's controls, free of Qt: each makes its control's widget,
// hands its actions to the framework control (ControlClient) and gives the framework the
// widget's title, value, enabled state and font. The command number lives here.
//
// Buttons are push buttons (checkable for push-on/push-off and toggle types), check boxes and
// radio buttons Qt's own. Radio buttons of one parent view with the same group 1 to 29 exclude
// each other; those of any other group form one common set per parent view.

#include "platform/views/CocoaViewController.h"
#include "platform/views/ControlClient.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class CocoaControlController : public CocoaViewController {
public:
    CocoaControlController(PaneClient* pane, ControlClient* control);
    ~CocoaControlController() override;

    // None detaches the control as well: its actions call nothing any more.
    void SetCPPane(PaneClient* pane) override;
    ControlClient* GetCPControl() const { return mControl; }
    // The control's widget (also the view).
    PlatformView* GetControl() const { return GetView(); }

    void SetCommand(std::int32_t command) { mCommand = command; }
    std::int32_t GetCommand() const { return mCommand; }
    // Pascal strings (Mac Roman).
    void SetToolTip(const unsigned char* text);

    // The control's string value: its title or text. Read into a 256-byte buffer, at most 254
    // characters.
    virtual void SetStringValue(const unsigned char* text);
    virtual void GetStringValue(unsigned char* text) const;
    // The control's number: a button's state, a field's text read as a number.
    virtual void SetIntValue(std::int32_t value);
    virtual std::int32_t GetIntValue() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // The application's font of that size, bold or not; the size is kept under a view's scale.
    void SetFont(bool bold, double size);
    // The widget's preferred size, its origin kept.
    void SizeToFit();

protected:
    // Takes the widget as the control and the view, at the frame.
    void SetControl(QWidget* widget, const ViewRect& frame);
    // Calls into the framework control while it is there; what the call throws is dropped
    // without a trace (the controls' own rule for their actions).
    void WithControl(const std::function<void(ControlClient&)>& call);

private:
    ControlClient* mControl;
    std::int32_t mCommand = 0;
};

// A push button. Types: 0 momentary, 1 push-on/push-off, 2 toggle. Bezel styles 11 and 12 are
// flat, any other the plain push button.
class CocoaButtonController : public CocoaControlController {
public:
    CocoaButtonController(PaneClient* pane, ControlClient* button, const ViewRect& frame, const unsigned char* title);

    void SetTitle(const unsigned char* title);
    void SetButtonType(int type);
    int GetButtonType() const { return mType; }
    void SetBezelStyle(int style);
    int GetBezelStyle() const { return mBezel; }
    // The application's image of that name (its extension ignored); none when it has none.
    void SetImageName(const unsigned char* name);
    void SetIsBordered(bool bordered);
    // State 0 off, 1 on, -1 mixed (shown on: a push button has no third state).
    void SetState(int state);
    int GetState() const;
    // "\r" Return, "\x1b" Escape, "" none.
    void SetKeyEquivalent(const std::string& key);
    std::string GetKeyEquivalent() const;
    // Components from 0 to 1.
    void SetColor(double red, double green, double blue);

    void SetIntValue(std::int32_t value) override { SetState(value); }
    std::int32_t GetIntValue() const override { return GetState(); }

private:
    int mType = 0;
    int mBezel = 1;
    bool mMixed = false;
    int mMomentaryState = 0;
};

class CocoaCheckBoxController : public CocoaControlController {
public:
    CocoaCheckBoxController(PaneClient* pane, ControlClient* checkBox, const ViewRect& frame, const unsigned char* title,
                            int value);

    // The title alone: the size stays.
    void SetTitle(const unsigned char* title);
    void SetIntValue(std::int32_t value) override;
    std::int32_t GetIntValue() const override;
};

class CocoaRadioButtonController : public CocoaControlController {
public:
    CocoaRadioButtonController(PaneClient* pane, ControlClient* radioButton, const ViewRect& frame, int group,
                               const unsigned char* title, int value);

    int GetGroup() const { return mGroup; }
    void SetIntValue(std::int32_t value) override;
    std::int32_t GetIntValue() const override;

private:
    int mGroup;
};

}  // namespace platform
