#pragma once
// The element of the pane tree: every framework view, control, list and window part is a pane,
// standing for exactly one platform view and mirroring it. The pane itself knows nothing of
// events: its controller calls its operations when the platform draws, clicks, types, moves
// the pointer or ticks the idle timer.

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/views/CPFocusHandler.h"
#include "framework/views/CPPaneContainer.h"
#include "platform/views/PaneClient.h"

#include <cstdint>
#include <memory>

class CPGraphicEnv;

namespace platform {
class CocoaViewController;
class PlatformView;
class ViewSnapshot;
}  // namespace platform

class CPPane : public CPPaneContainer, public CPFocusHandler, public CPPrintable, private platform::PaneClient {
public:
    // No parent, no children, no controller and no views.
    CPPane();
    // Wraps an existing view: content view and view, no controller.
    explicit CPPane(platform::PlatformView* view);
    ~CPPane() override;

    void GetContentBounds(PaneRect& bounds) override;
    platform::PlatformView* GetContentView(std::uint32_t id) override;
    platform::PlatformView* GetNSView() override;

    virtual void Show();
    virtual void Hide();
    virtual void SetVisible(bool visible);
    virtual bool IsVisible();
    virtual bool AcceptsFocus();
    // The view is the focused view of its window.
    virtual bool IsFocused();
    virtual bool IsActive();
    virtual void RemoveFromParent();
    // The view's bounds, in its own coordinates.
    virtual void GetBounds(PaneRect& bounds);
    virtual void SetAutoResize(std::uint32_t flags);
    virtual std::uint32_t GetAutoResize();
    // Moving and resizing change the frame; redraw marks the view for display afterwards.
    virtual void MoveTo(std::int32_t h, std::int32_t v, bool redraw);
    virtual void MoveBy(std::int32_t dh, std::int32_t dv, bool redraw);
    virtual void GetPosition(std::int16_t& h, std::int16_t& v);
    virtual std::int16_t GetHeight();
    virtual std::int16_t GetWidth();
    virtual void GetSize(std::int16_t& width, std::int16_t& height);
    virtual void ResizeTo(std::int32_t width, std::int32_t height, bool redraw);
    virtual void ResizeBy(std::int32_t dw, std::int32_t dh, bool redraw);
    // Called by the controller whenever the view's frame changed.
    virtual void FrameChanged(std::int32_t width, std::int32_t height);
    virtual bool SupportsVibrancy();
    virtual platform::PlatformView* InsertVibrancyView(int blendingMode);
    virtual bool IsDarkMode();
    // Nothing while printing.
    virtual void InvalidateRect(const PaneRect& rect);
    virtual void Invalidate();
    // Whether bevelled relief may be drawn: the printed page's answer while printing.
    virtual bool CanDrawRelief(CPGraphicEnv* env);
    virtual bool CacheSnapshot();
    virtual void ReleaseSnapshot();
    // Sets the arrow and gives the bounds as the area where it stays valid.
    virtual void AdjustCursor(PanePoint point, PaneRect& area);
    virtual void CursorChanged();
    virtual void GetMousePosition(PanePoint& point);
    // Button 1 left, 2 right; false: not handled.
    virtual bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
                       std::uint16_t modifiers);
    // 2 contextual, 5 multiple click, 1 single, 0 another button.
    virtual std::int16_t GetClickKind(void* unused, std::int16_t button, std::int16_t clickCount,
                                      std::uint16_t modifiers);
    virtual void Scroll(std::int32_t unused1, std::int32_t unused2, bool vertical, std::int32_t amount);
    virtual bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area);
    virtual bool GetPointHelp(PanePoint point, CPPString& text, PaneRect& area);
    virtual void GetPrintPageRange(const PaneRect& unused, std::uint16_t& first, std::uint16_t& last, bool& flag);
    virtual void BeginPrint(CPPrintDoc* document, CPGraphicEnv* printEnv);
    virtual void EndPrint();
    virtual void GetScrollOffset(std::int16_t& h, std::int16_t& v);
    virtual void StartTimer();
    virtual void StopTimer();
    // Called on each idle tick.
    virtual void Idle();

    bool HasFocus() override;

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void BeginPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    void EndPage(CPPrintDoc* document, CPPrintPage* page) override;

    platform::PlatformView* GetContentViewDirect() const { return mContentView; }
    platform::CocoaViewController* GetController() const { return mController.get(); }
    const platform::ViewSnapshot* GetSnapshot() const { return mSnapshot.get(); }
    bool IsPrinting() const { return mPrinting; }

    // The frame in the container: position and size.
    void GetFrame(PaneRect& frame);
    void SetFrame(const PaneRect& frame, bool redraw);

protected:
    // A subclass constructor's steps: keep the controller and take its view as view and content
    // view, then join the parent, else the window, else nothing.
    void TakeController(std::unique_ptr<platform::CocoaViewController> controller);
    void JoinContainer(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                       std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    // The destructors' first step: the controller calls nothing any more and goes.
    void DetachController();
    platform::PaneClient& AsPaneClient() { return *this; }

    platform::PlatformView* mContentView = nullptr;
    bool mPrinting = false;
    CPGraphicEnv* mPrintEnv = nullptr;
    std::unique_ptr<platform::CocoaViewController> mController;
    platform::PlatformView* mView = nullptr;
    std::unique_ptr<platform::ViewSnapshot> mSnapshot;

private:
    void PaneIdle() override;
    void PaneFrameChanged(int width, int height) override;
    bool PaneAcceptsFocus() override;
    void PaneDraw(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped) override;
    bool PaneClick(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int16_t h,
                   std::int16_t v, std::int16_t button, std::int16_t clickCount, std::uint16_t modifiers) override;
    void PaneAdjustCursor(std::int16_t h, std::int16_t v, platform::ShortRect& valid) override;
    bool PaneGetHelpText(std::int16_t h, std::int16_t v, unsigned char* text, platform::ShortRect& area) override;
    bool PaneHandleKey(unsigned char key, std::uint16_t modifiers) override;
    const platform::ViewSnapshot* PaneSnapshot() override;
};

// Resize flags to the view's autoresizing mask and back, bit for bit.
std::uint32_t ResizeFlagsToAutoresizingMask(std::uint32_t flags);
std::uint32_t AutoresizingMaskToResizeFlags(std::uint32_t mask);
