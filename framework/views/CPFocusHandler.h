#pragma once
// The keyboard side of a pane: whether it has the focus, and the keys it takes.

#include <cstdint>

class CPFocusHandler {
public:
    virtual ~CPFocusHandler() = default;

    virtual void TakeFocus() { mFocused = true; }
    virtual void LoseFocus() { mFocused = false; }
    virtual bool HasFocus() { return mFocused; }
    // A key as a classic key code or Mac Roman character; true when it was taken.
    virtual bool HandleKey(unsigned char, std::uint16_t) { return false; }

protected:
    bool mFocused = false;
};
