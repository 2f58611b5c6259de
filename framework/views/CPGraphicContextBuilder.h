#pragma once
// Draws into a pane at once, outside its redraw (a table following the mouse): the environment
// lives as long as the builder. What is drawn shows above the pane's own drawing until the pane
// is next invalidated.

class CPGraphicEnv;
class CPPane;

namespace platform {
class PlatformView;
}  // namespace platform

class CPGraphicContextBuilder {
public:
    // The environment is built even when the pane's view cannot draw now (then nothing shows).
    explicit CPGraphicContextBuilder(CPPane* pane);
    virtual ~CPGraphicContextBuilder();
    CPGraphicContextBuilder(const CPGraphicContextBuilder&) = delete;
    CPGraphicContextBuilder& operator=(const CPGraphicContextBuilder&) = delete;

    // Whether the view could draw (it is visible).
    bool IsFocused() const { return mFocused; }
    CPGraphicEnv* GetGraphicEnv() const { return mEnv; }

private:
    CPPane* mPane;
    CPGraphicEnv* mEnv = nullptr;
    bool mFocused = false;
    platform::PlatformView* mView = nullptr;
};
