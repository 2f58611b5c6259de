#pragma once
// The application's print preview: with no host window it makes its own window (1000 x 500) with
// the scroller and the page view; in a host, the page view goes into the host's pane. While it
// answers command statuses, the document commands 2, 3, 1024, 1025 and 1030 are disabled.

#include "framework/graphics/CPPrintPreview.h"

#include <memory>

class QLRPrintPreview : public CPPrintPreview {
public:
    static constexpr std::int16_t kWindowID = 1015;
    static constexpr std::int16_t kTitleList = 360;
    static constexpr std::int16_t kTitleIndex = 72;

    // The title is the printable's; the window shows it in "^1 {Aperçu}".
    QLRPrintPreview(CPCommandHandler* next, CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title);
    ~QLRPrintPreview() override;

    void Open(CPWindow* hostWindow, CPPane* hostPane, bool build) override;
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;

    // The scroller and page view inside a container, filling it.
    void MakeViews(CPPaneContainer* window, CPPaneContainer* parent, std::int32_t width, std::int32_t height);
    // The pointer its maker keeps it by, emptied as the preview goes: it goes by itself when its
    // own window closes, so its maker never deletes it twice.
    void SetKeeper(QLRPrintPreview** keeper) { mKeeper = keeper; }

private:
    QLRPrintPreview** mKeeper = nullptr;
    std::unique_ptr<CPPrintPreviewScrollerView> mScrollerPane;
    std::unique_ptr<CPPrintPreviewView> mViewPane;
};
