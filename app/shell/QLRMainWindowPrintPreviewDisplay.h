#pragma once
// A print preview shown in the main window's right-hand part: opened in a container of the main
// window, its page and zoom level kept in the display state when the display is left. The main
// window's display base comes with the main window; until then the display speaks to it through
// QLRPreviewDisplayHost and keeps its page and zoom in a state of its own.

#include "app/shell/QLRPrintPreview.h"

#include <cstdint>
#include <memory>

class CPPane;
class CPWindow;

// The main window as a preview display sees it.
class QLRPreviewDisplayHost {
public:
    virtual ~QLRPreviewDisplayHost() = default;
    // The window the display's container is in.
    virtual CPWindow* GetHostWindow() = 0;
};

// What the display keeps when it is left.
struct QLRPreviewDisplayState {
    std::int16_t page = 1;
    std::int16_t zoom = 1;
};

class QLRMainWindowPrintPreviewDisplay : public QLRPrintPreview {
public:
    QLRMainWindowPrintPreviewDisplay(QLRPreviewDisplayHost* host, std::int16_t itemId, std::int16_t displayId,
                                     CPPane* container, CPPrintable* printable, const CPPrintFormat& format,
                                     ConstStringPtr title, CPCommandHandler* next);

    // The page view built in the container; the pages rendered only when asked.
    void OpenInContainer(bool render);
    virtual void RestoreDisplayState(const QLRPreviewDisplayState& state);
    virtual std::unique_ptr<QLRPreviewDisplayState> SaveDisplayState();

    std::int16_t GetItemId() const { return mItemId; }
    std::int16_t GetDisplayId() const { return mDisplayId; }

private:
    QLRPreviewDisplayHost* mHost;
    std::int16_t mItemId;
    std::int16_t mDisplayId;
    CPPane* mContainer;
};
