#pragma once
// The platform side of a framework window, free of Qt: it makes the window of the kind's class
// and style with its main view, and is where the window's events, menu validation and commands,
// keys no view took, toolbar items and modal sessions enter the framework, through the window
// (WindowClient) and its owner (CommandClient).
//
// Kinds: 1 document window (a main window with the menu bar and toolbar), 2 panel, 3 modal panel
// (application-modal), 4 floating panel. Attributes: 0x02 resizable, 0x04 closable (document
// windows; floating panels always are), 0x10 miniaturizable (floating panels; the others always are).
// Strings are Pascal strings (Mac Roman); toolbar ids are the items' decimal identifiers.

#include "platform/views/CommandClient.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/WindowClient.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace platform {

namespace window_kind {
constexpr std::int16_t kDocument = 1;
constexpr std::int16_t kPanel = 2;
constexpr std::int16_t kModalPanel = 3;
constexpr std::int16_t kFloatingPanel = 4;
}  // namespace window_kind

namespace window_attribute {
constexpr std::uint32_t kResizable = 0x02;
constexpr std::uint32_t kClosable = 0x04;
constexpr std::uint32_t kMiniaturizable = 0x10;
}  // namespace window_attribute

// The command the toolbar's search field sends.
constexpr std::int32_t kSearchCommand = 9201;

class CocoaWindowController_ {
public:
    CocoaWindowController_(WindowClient* window, std::int16_t kind, std::uint32_t attributes);
    // The window goes (hidden at once, deleted once control is back in the event loop).
    ~CocoaWindowController_();
    CocoaWindowController_(const CocoaWindowController_&) = delete;
    CocoaWindowController_& operator=(const CocoaWindowController_&) = delete;

    // Stops calling the framework window: its notifications and requests are no longer told.
    void Killed();
    void ShowMyWindow();
    PlatformView* MainView() const;
    PlatformWindow* Window() const;
    // The controller of the window a widget lies in; null when it is no framework window's.
    static CocoaWindowController_* ForWidget(const QWidget* widget);
    // The controller of the active window, when it is a framework window.
    static CocoaWindowController_* FrontController();

    // The window's frame was set: the main view's subviews follow now, shown or not.
    void FrameWasSet();
    // Left presses on the main view go up to the window instead.
    void SetHandleMouseDown(bool handle);

    // Starts the modal session a tenth of a second later; the session is a nested event loop
    // with the window application-modal, until StopModal or CancelModal.
    void MakeWindowModal();
    // The session not yet started does not start.
    void CancelModal();
    // The window modal over its parent's window; ended by EndSheet.
    void BeginSheet(PlatformWindow* parent);
    void EndSheet();

    void EnableFullScreen(bool allowed);
    bool FullScreenEnabled() const;

    // Commands. A menu item's state: false when the owner does not know the command (the item
    // then stays enabled); without a framework window, disabled.
    bool ValidateMenuItem(std::int32_t command, bool& enabled, bool& marked);
    // The owner's ProcessCommand; what it throws is dropped.
    void HandleMenuAction(std::int32_t command);
    // A key no view took: Backspace and Delete as 8, otherwise its first Mac Roman byte.
    bool PerformKeyDown(std::uint16_t character, std::uint16_t modifiers);

    // The tab order of the main view's widgets from their geometry: top to bottom, then left to right.
    void RecalculateKeyViewLoop();

    // Toolbar.
    void PrepareToolbar(const unsigned char* identifier);
    void SetToolbar();
    void ShowToolbar(bool visible);
    bool IsToolbarVisible() const;
    // There is no customisation palette: nothing happens.
    void CustomizeToolbar();
    void AddToolbarButton(int id, const unsigned char* name, const unsigned char* toolTip, const unsigned char* icon,
                          std::int32_t command, bool visible);
    void AddToolbarSearch(int id, const unsigned char* name, std::int32_t command, bool visible);
    void AddToolbarPopUp(int id, const unsigned char* name, std::int32_t command, bool visible);
    void ClearToolbarPopUpItems(int id);
    void AddToolbarPopUpItem(int id, const unsigned char* text);
    // The pop-up's control, and its chosen entry (1-based, 0 for none).
    PlatformView* GetToolbarPopUp(int id) const;
    int GetToolbarPopUpSelection(int id) const;
    // Mode 0 momentary, 1 one segment selected, 2 any segments selected.
    void AddToolbarSegmentedControl(int id, const unsigned char* name, int mode, bool visible);
    void AddSegmentedControlLabel(int id, const unsigned char* label, std::int32_t command);
    void AddSegmentedControlImage(int id, const unsigned char* image, std::int32_t command);
    PlatformView* GetToolbarSegmentedControl(int id) const;
    void EnableSegmentedControl(int id, bool enabled);
    // Segments are 1-based.
    void EnableSegmentedControlSegment(int id, int segment, bool enabled);
    void SelectSegmentedControlSegment(int id, int segment);
    void AddToolbarSpace(bool visible);
    // The text of the last search started from the toolbar.
    void GetSearchString(unsigned char* text) const;
    void SetSearchString(const unsigned char* text);
    void ClearSearchString();
    // The recent-searches menu of the search field.
    void EnableSearchMenu();
    // Every item takes its enabled state from the owner.
    void ValidateToolbarItems();

    struct Impl;
    Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
