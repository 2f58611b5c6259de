#pragma once
// The framework's window, root of a pane tree over one platform window, and the window owner: the
// command handler that answers for a window's commands, is told when it becomes or stops being
// the main window, and decides what closing does.
//
// Window rectangles are PaneRects in global top-down coordinates, the window's outer frame.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPNullObject.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/storage/describe/CPModelObject.h"
#include "framework/views/CPPaneContainer.h"
#include "framework/views/CPPlateformWindowOwner.h"
#include "platform/views/CommandClient.h"
#include "platform/views/WindowClient.h"

#include <cstdint>
#include <memory>

class CPWindowOwner;

namespace platform {
class CocoaWindowController_;
class PlatformWindow;
}  // namespace platform

// Window kinds and attributes.
namespace cp_window {
constexpr std::int16_t kDocument = 1;
constexpr std::int16_t kPanel = 2;
constexpr std::int16_t kModalPanel = 3;
constexpr std::int16_t kFloatingPanel = 4;
constexpr std::uint32_t kResizable = 0x02;
constexpr std::uint32_t kClosable = 0x04;
constexpr std::uint32_t kMiniaturizable = 0x10;
constexpr std::int32_t kCloseCommand = 4;
}  // namespace cp_window

// Moves the rectangle so that at least 4 pixels of it stay inside the bounds on the right and at
// the bottom and its top is not above them; one narrower than 100 becomes 300 wide, one lower than
// 50 becomes 200 high.
void FitRectToScreenBounds(PaneRect& rect, const PaneRect& bounds);

class CPWindow : public CPNullObject, public CPPaneContainer, public CPDefinedModelObject, private platform::WindowClient {
public:
    // The owner is kept, not told. Title and rectangle may be null.
    CPWindow(CPWindowOwner* owner, std::int16_t kind, ConstStringPtr title, std::uint32_t attributes,
             const PaneRect* rect);
    // The platform window goes; neither the panes nor the owner are deleted.
    ~CPWindow() override;

    // The main view's size; its origin is (0, 0).
    void GetContentBounds(PaneRect& bounds) override;
    // The main view, whatever the id.
    platform::PlatformView* GetContentView(std::uint32_t id) override;
    platform::PlatformView* GetNSView() override;
    virtual platform::PlatformView* GetMainView();
    // CloseWindow, then deletes the window.
    virtual void Close();
    // Tells the owner (WindowClosing) and stops the controller calling back.
    virtual void CloseWindow();
    // A new owner is told SetWindow.
    virtual void SetOwner(CPWindowOwner* owner);
    virtual CPWindowOwner* GetOwner();
    virtual void SetTitle(ConstStringPtr title);
    virtual StringPtr GetTitle(StringPtr title);
    virtual bool IsDarkMode();
    virtual void Show();
    virtual bool IsVisible();
    virtual void Zoom(bool zoomed);
    virtual void Center();
    virtual void SetFrame(const PaneRect& rect);
    virtual void SetFrameRect(const PaneRect& rect);
    virtual void GetFrameRect(PaneRect& rect);
    virtual void GetFrame(PaneRect& rect);
    // The main screen's area left to windows.
    virtual void GetScreenBounds(PaneRect& bounds);
    virtual void FitRectToScreen(PaneRect& rect);
    virtual void FitToScreen(PaneRect& rect);
    virtual void SetMinSize(std::int16_t width, std::int16_t height);
    // The frame grown or shrunk, at its place, so that the content area is that size: the frame
    // the desktop draws around the content comes in addition.
    virtual void SetContentSize(std::int16_t width, std::int16_t height);
    // The application's windows store their position themselves: nothing here.
    virtual void SavePosition();
    virtual bool RestorePosition();
    virtual void WindowHook();
    virtual bool IsMainWindow();
    virtual void BecameMain();
    virtual void ResignedMain();
    virtual void FrameChanged(std::int32_t width, std::int32_t height);
    virtual void EnableFullScreen(bool allowed);
    virtual bool IsFullScreenEnabled();
    // The modal chain: BeginModal returns at once and the session starts a tenth of a second
    // later; the window made modal before becomes this one's parent until EndModal.
    virtual void BeginModal();
    virtual void EndModal();
    virtual void BeginSheet(CPWindow* parent);
    virtual void EndSheet();
    virtual bool IsModal();
    // The identifier names the toolbar in the preferences (its shown state); none: the title.
    virtual void PrepareToolbar(ConstStringPtr identifier);
    virtual void InstallToolbar();
    virtual void ShowToolbar(bool visible);
    // No customisation palette: nothing happens.
    virtual void CustomizeToolbar();
    virtual void AddToolbarButton(std::int16_t id, ConstStringPtr label, ConstStringPtr toolTip, ConstStringPtr icon,
                                  std::int32_t command, bool inDefaultSet);
    virtual void AddToolbarPopUp(std::int16_t id, ConstStringPtr label, ConstStringPtr unused, std::int32_t command,
                                 bool inDefaultSet);
    virtual void ClearToolbarPopUp(std::int16_t id);
    virtual void AddToolbarPopUpItem(std::int16_t id, ConstStringPtr text);
    // Mode 0 momentary, 1 one segment, 2 any segments; count and width are not used.
    virtual void AddToolbarSegmentedControl(std::int16_t id, ConstStringPtr label, ConstStringPtr unused,
                                            std::int16_t segments, std::int16_t mode, std::int16_t width,
                                            bool inDefaultSet);
    virtual void AddSegmentLabel(std::int16_t id, ConstStringPtr label, std::int32_t command);
    virtual void AddSegmentImage(std::int16_t id, ConstStringPtr image, std::int32_t command);
    virtual void EnableSegmentedControl(std::int16_t id, bool enabled);
    virtual void EnableSegment(std::int16_t id, std::int16_t segment, bool enabled);
    virtual void SelectSegment(std::int16_t id, std::int16_t segment);
    // Its actions run command 9201, the text kept as the search string.
    virtual void AddToolbarSearch(std::int16_t id, ConstStringPtr label, ConstStringPtr unused, std::int32_t command,
                                  bool inDefaultSet);
    virtual void EnableSearchMenu();
    virtual StringPtr GetSearchString(StringPtr text);
    // Show a text in the field; the search string stays.
    virtual void SetSearchString(ConstStringPtr text);
    virtual void ClearSearchString();
    virtual void AddToolbarSpace(bool inDefaultSet);
    virtual platform::PlatformWindow* GetNSWindow();

    platform::PlatformView* GetToolbarPopUp(std::int16_t id);
    // The entry chosen in a toolbar pop-up, 1-based; 0 for none.
    std::int16_t GetToolbarPopUpSelection(std::int16_t id);
    platform::PlatformView* GetToolbarSegmentedControl(std::int16_t id);
    // The tab order of the window's controls from their places: top to bottom, then left to right.
    void RecalculateKeyViewLoop();
    platform::CocoaWindowController_* GetController() const { return mController.get(); }

    // Called by the controller: the close button, and the window closing.
    bool ShouldClose();
    void WillClose();

    CPModelObject* GetObject() override { return this; }

    // The window of the innermost modal session; none mostly.
    static CPWindow* GetCurrentModalWindow();

private:
    bool WindowShouldClose() override;
    void WindowWillClose() override;
    void WindowBecameMain() override;
    void WindowResignedMain() override;
    void WindowFrameChanged(int width, int height) override;
    platform::CommandClient* WindowCommands() override;

    std::unique_ptr<platform::CocoaWindowController_> mController;
    bool mModal = false;
    CPWindow* mPreviousModal = nullptr;
    CPWindowOwner* mOwner = nullptr;
};

class CPWindowOwner : public CPCommandHandler, public CPPlateformWindowOwner, private platform::CommandClient {
public:
    // No window yet; destroying the owner does not close it unless SetClosesWindow(true).
    explicit CPWindowOwner(CPCommandHandler* next);
    // Leaves its window without an owner and, with the flag, closes it.
    ~CPWindowOwner() override;

    // A window owner's validation and commands are these two.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;

    // Command 4 (close) is enabled while there is a window; other commands are not handled.
    virtual bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked);
    // Command 4: as the close button; other commands are not handled.
    virtual bool ObeyCommand(std::int32_t command);
    virtual CPCommandHandler* GetNextHandler();
    virtual void SetWindow(CPWindow* window);
    virtual CPWindow* GetWindow();
    virtual void SetClosesWindow(bool closes);
    // Deletes the owner (which, with the flag, closes the window itself) and answers whether the
    // platform still has to close it.
    virtual bool WindowShouldClose();
    // Deletes the owner.
    virtual void WindowClosed();
    // Forgets the window (the main window's menus go first).
    virtual void WindowClosing();
    virtual void WindowHook();
    virtual void Activated();
    virtual void Deactivated();
    // The main window installs its display's menus here; nothing in the base.
    virtual void EnableMenus();
    virtual void DisableMenus();

    platform::CommandClient& AsCommandClient() { return *this; }

protected:
    CPWindow* mWindow = nullptr;
    bool mClosesWindow = false;
    CPCommandHandler* mNextHandler;

private:
    bool CommandValidate(std::int32_t command, bool& enabled, bool& marked) override;
    bool CommandProcess(std::int32_t command) override;
    bool CommandKey(std::uint16_t character, std::uint16_t modifiers) override;
};
