#pragma once
// A print preview shown as a display of the main window: the preview's page view fills the
// display's container, and the preview answers the page set-up, print, page and zoom commands
// before the display base. The page and the zoom level go into the display state when the display
// is left and come back with it.

#include "app/shell/QLRPrintPreview.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include <cstdint>
#include <memory>

class QLRMainWindowPrintPreviewDisplay : public QLRMainWindowDisplay {
public:
    QLRMainWindowPrintPreviewDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                     CPContainerView* container, CPPrintable* printable, const CPPrintFormat& format,
                                     ConstStringPtr title);
    ~QLRMainWindowPrintPreviewDisplay() override;

    // The page view built in the container; the pages rendered only when asked.
    void OpenInContainer(bool render);
    // The printable's title.
    void GetTitle(StringPtr title) override;
    void RestoreDisplayState(QLRDisplayState& state) override;
    std::unique_ptr<QLRDisplayState> SaveDisplayState() override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    bool HandleKey(std::uint16_t key, std::uint16_t modifiers) override;
    void PageSetup() override;
    void Print() override;

    QLRPrintPreview& GetPreview() { return *mPreview; }

private:
    CPPString mTitle;
    std::unique_ptr<QLRPrintPreview> mPreview;
};
