#pragma once
// What a control's controller calls back on the framework control bound to it, free of Qt. A
// controller whose control is gone calls nothing.

#include <cstdint>

namespace platform {

class ControlClient {
public:
    // The control's action: a button, check box or radio button clicked, Return in a text field.
    virtual void ControlAction() = 0;
    // A segment (1-based) of a segmented control was clicked.
    virtual void ControlSegmentClicked(std::int16_t segment) = 0;
    // Text controls: the field took the focus; editing began at the first change after it; the
    // user changed the text; editing ended. Texts are 256-byte Pascal strings.
    virtual void ControlGotFocus() = 0;
    virtual void ControlBeginEditing() = 0;
    virtual void ControlTextChanged(const unsigned char* text) = 0;
    virtual void ControlEndEditing(const unsigned char* text) = 0;
    // A typed character (Mac Roman) with the modifier word: false keeps it out of the text.
    virtual bool ControlCanAccept(unsigned char character, std::uint16_t modifiers) = 0;

protected:
    ~ControlClient() = default;
};

}  // namespace platform
