/*
 * Translates between 16-bit pane geometry and the double coordinates of a platform view, and
 * passes state on to that view through mView. Events arrive at the private Pane... methods, which
 * convert their arguments and call the overridable public ones, so a subclass changes behaviour by
 * overriding Click or AdjustCursor. The constructor from a view or TakeController sets mView and
 * mContentView; a pane with a controller needs that step before JoinContainer, because joining
 * places the view. BeginPrint and EndPrint set and clear mPrinting and mPrintEnv together, and
 * invalidation is held back between them.
 */
#include "framework/views/CPPane.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "platform/views/CocoaViewController.h"
#include "platform/views/PlatformView.h"
#include "platform/views/Vibrancy.h"
#include "platform/views/ViewBridge.h"

#include <cstring>

namespace {

// Pairs one resize flag with the autoresizing bit that means the same to the view.
struct FlagBit {
    std::uint32_t flag;
    std::uint32_t mask;
};

// Both conversions walk this one table, so a new pair works in both directions at once. Pane
// geometry runs top-down, which is why the top margin pairs with the minimum Y margin and the
// bottom one with the maximum.
constexpr FlagBit kFlagBits[] = {
    {pane_resize::kTopMargin, platform::autoresizing::kMinYMargin},
    {pane_resize::kLeftMargin, platform::autoresizing::kMinXMargin},
    {pane_resize::kBottomMargin, platform::autoresizing::kMaxYMargin},
    {pane_resize::kRightMargin, platform::autoresizing::kMaxXMargin},
    {pane_resize::kWidth, platform::autoresizing::kWidthSizable},
    {pane_resize::kHeight, platform::autoresizing::kHeightSizable},
};

// Cuts the fraction toward zero, then keeps the low 16 bits: 12.9 gives 12, and 40000 wraps to
// -25536. The value has to fit 32 bits before the second cast.
std::int16_t Short(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

}  // namespace

// Flags 0x11, top margin and width, give kMinYMargin | kWidthSizable. Bits without a table entry
// are dropped.
std::uint32_t ResizeFlagsToAutoresizingMask(std::uint32_t flags) {
    std::uint32_t mask = 0;
    for (const FlagBit& bit : kFlagBits)
        if (flags & bit.flag)
            mask |= bit.mask;
    return mask;
}

std::uint32_t AutoresizingMaskToResizeFlags(std::uint32_t mask) {
    std::uint32_t flags = 0;
    for (const FlagBit& bit : kFlagBits)
        if (mask & bit.mask)
            flags |= bit.flag;
    return flags;
}

CPPane::CPPane() = default;

// The view is only borrowed: no controller is made, so the timer calls do nothing and the
// destructor has nothing to detach.
CPPane::CPPane(platform::PlatformView* view) : mContentView(view), mView(view) {}

CPPane::~CPPane() {
    DetachController();
}

// Ownership moves to the pane. The controller must not be null, since its view is fetched at once.
void CPPane::TakeController(std::unique_ptr<platform::CocoaViewController> controller) {
    mController = std::move(controller);
    mView = mController->GetView();
    mContentView = mView;
}

// AddPane is what applies the geometry and the resize flags, so with neither container they are
// dropped and the view stays as it was made.
void CPPane::JoinContainer(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                           std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags) {
    if (parent != nullptr)
        parent->AddPane(this, id, left, top, width, height, resizeFlags);
    else if (window != nullptr)
        window->AddPane(this, id, left, top, width, height, resizeFlags);
}

// May be called repeatedly: a subclass destructor can detach first, while its own overrides still
// exist, and the call from the base destructor then finds no controller.
void CPPane::DetachController() {
    if (!mController)
        return;
    // The link back is cut before the controller is destroyed, so that nothing it does while going
    // away can reach a pane that is itself being torn down.
    mController->SetCPPane(nullptr);
    mController.reset();
}

// AddPane measures a width or height of -1 against this area, so a pane whose children get less
// than its whole bounds overrides it.
void CPPane::GetContentBounds(PaneRect& bounds) {
    GetBounds(bounds);
}

platform::PlatformView* CPPane::GetContentView(std::uint32_t) {
    return mContentView;
}

platform::PlatformView* CPPane::GetNSView() {
    return mView;
}

void CPPane::Show() {
    if (mView != nullptr)
        mView->SetHidden(false);
}

void CPPane::Hide() {
    if (mView != nullptr)
        mView->SetHidden(true);
}

// Goes through the virtual Show and Hide, so an override of either also takes effect here.
void CPPane::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

bool CPPane::IsVisible() {
    return mView != nullptr && !mView->IsHidden();
}

bool CPPane::AcceptsFocus() {
    return true;
}

bool CPPane::IsFocused() {
    return mView != nullptr && mView->IsFirstResponder();
}

bool CPPane::IsActive() {
    return true;
}

// The base RemovePane clears mParent, which makes a second call do nothing.
void CPPane::RemoveFromParent() {
    if (mParent != nullptr)
        mParent->RemovePane(this);
}

void CPPane::GetBounds(PaneRect& bounds) {
    if (mView == nullptr) {
        bounds = PaneRect{};
        return;
    }
    const platform::ViewRect r = mView->GetBounds();
    // The far edges are computed from the already shortened top and left, so the fraction of the
    // origin cannot add a pixel: y 10.6 and height 20.7 give 10 and 30, a height of 20, where
    // shortening 31.3 would give 21.
    bounds.top = Short(r.y);
    bounds.left = Short(r.x);
    bounds.bottom = Short(bounds.top + r.height);
    bounds.right = Short(bounds.left + r.width);
}

void CPPane::SetAutoResize(std::uint32_t flags) {
    if (mView != nullptr)
        mView->SetAutoresizingMask(ResizeFlagsToAutoresizingMask(flags));
}

std::uint32_t CPPane::GetAutoResize() {
    return mView != nullptr ? AutoresizingMaskToResizeFlags(mView->GetAutoresizingMask()) : 0;
}

void CPPane::MoveTo(std::int32_t h, std::int32_t v, bool redraw) {
    if (mView == nullptr)
        return;
    mView->SetFrameOrigin(h, v);
    if (redraw)
        mView->SetNeedsDisplay();
}

void CPPane::MoveBy(std::int32_t dh, std::int32_t dv, bool redraw) {
    if (mView == nullptr)
        return;
    // Adds to the view's own doubles and not to GetPosition, which cuts fractions: x 10.5 moved by
    // 3 becomes 13.5, not 13.
    const platform::ViewRect frame = mView->GetFrame();
    mView->SetFrameOrigin(frame.x + dh, frame.y + dv);
    if (redraw)
        mView->SetNeedsDisplay();
}

void CPPane::GetPosition(std::int16_t& h, std::int16_t& v) {
    const platform::ViewRect frame = mView != nullptr ? mView->GetFrame() : platform::ViewRect{};
    h = Short(frame.x);
    v = Short(frame.y);
}

// The size is taken from the virtual GetBounds, so an override of that also changes GetHeight,
// GetWidth and GetSize.
std::int16_t CPPane::GetHeight() {
    PaneRect bounds;
    GetBounds(bounds);
    return static_cast<std::int16_t>(bounds.bottom - bounds.top);
}

std::int16_t CPPane::GetWidth() {
    PaneRect bounds;
    GetBounds(bounds);
    return static_cast<std::int16_t>(bounds.right - bounds.left);
}

void CPPane::GetSize(std::int16_t& width, std::int16_t& height) {
    PaneRect bounds;
    GetBounds(bounds);
    width = static_cast<std::int16_t>(bounds.right - bounds.left);
    height = static_cast<std::int16_t>(bounds.bottom - bounds.top);
}

void CPPane::ResizeTo(std::int32_t width, std::int32_t height, bool redraw) {
    if (mView == nullptr)
        return;
    mView->SetFrameSize(width, height);
    if (redraw)
        mView->SetNeedsDisplay();
}

void CPPane::ResizeBy(std::int32_t dw, std::int32_t dh, bool redraw) {
    if (mView == nullptr)
        return;
    const platform::ViewRect frame = mView->GetFrame();
    mView->SetFrameSize(frame.width + dw, frame.height + dh);
    if (redraw)
        mView->SetNeedsDisplay();
}

// Hands the new size to the container side of the pane, where a subclass lays out its children.
void CPPane::FrameChanged(std::int32_t width, std::int32_t height) {
    ContentResized(width, height);
}

bool CPPane::SupportsVibrancy() {
    return platform::SupportVibrancy();
}

platform::PlatformView* CPPane::InsertVibrancyView(int blendingMode) {
    return platform::InsertVibrancyView(mView, blendingMode);
}

bool CPPane::IsDarkMode() {
    return platform::IsDarkMode();
}

void CPPane::InvalidateRect(const PaneRect& rect) {
    if (mPrinting || mView == nullptr)
        return;
    // Edges become origin and size: top 10, left 20, bottom 30, right 70 turn into x 20, y 10,
    // width 50, height 20.
    mView->SetNeedsDisplayInRect(
        platform::ViewRect{double(rect.left), double(rect.top), double(rect.right - rect.left), double(rect.bottom - rect.top)});
}

void CPPane::Invalidate() {
    if (mPrinting || mView == nullptr)
        return;
    mView->SetNeedsDisplay();
}

// While printing, env is ignored in favour of the environment given to BeginPrint; if that was
// null, env decides after all. A null env means no relief.
bool CPPane::CanDrawRelief(CPGraphicEnv* env) {
    if (mPrinting && mPrintEnv != nullptr)
        return mPrintEnv->IsColorDevice();
    return env != nullptr && env->IsColorDevice();
}

bool CPPane::CacheSnapshot() {
    // The old image goes first, so a failed grab or a missing view leaves no snapshot and not an
    // outdated one.
    ReleaseSnapshot();
    if (mView != nullptr)
        mSnapshot = mView->Grab();
    return mSnapshot != nullptr;
}

void CPPane::ReleaseSnapshot() {
    mSnapshot.reset();
}

void CPPane::AdjustCursor(PanePoint, PaneRect& area) {
    SetCursorKind(1);
    GetBounds(area);
}

void CPPane::CursorChanged() {
    if (mView != nullptr)
        mView->CursorChanged();
}

// Without a view the point keeps the caller's value.
void CPPane::GetMousePosition(PanePoint& point) {
    if (mView == nullptr)
        return;
    const platform::ViewPoint mouse = mView->GetMouseLocation();
    point.h = Short(mouse.x);
    point.v = Short(mouse.y);
}

bool CPPane::Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) {
    return false;
}

// The order of the tests decides: a double click with button 1 and modifier 0x1000 gives 5, not 2,
// because the count is looked at first.
std::int16_t CPPane::GetClickKind(void*, std::int16_t button, std::int16_t clickCount, std::uint16_t modifiers) {
    if (button == 2)
        return 2;
    if (button != 1)
        return 0;
    if (clickCount > 1)
        return 5;
    if (modifiers & 0x1000)
        return 2;
    return 1;
}

void CPPane::Scroll(std::int32_t, std::int32_t, bool, std::int32_t) {}

// The area is filled in even though the answer is false.
bool CPPane::GetHelpText(PanePoint, CPPString&, PaneRect& area) {
    GetBounds(area);
    return false;
}

bool CPPane::GetPointHelp(PanePoint, CPPString&, PaneRect& area) {
    GetBounds(area);
    return false;
}

void CPPane::GetPrintPageRange(const PaneRect&, std::uint16_t& first, std::uint16_t& last, bool& flag) {
    first = 1;
    last = 1;
    flag = true;
}

void CPPane::BeginPrint(CPPrintDoc* document, CPGraphicEnv* printEnv) {
    // The qualified call is essential: the virtual BeginPage leads back to BeginPrint and would
    // recurse without end. EndPrint calls CPPrintable::EndPage by name for the same reason.
    CPPrintable::BeginPage(document, nullptr, printEnv, PaneRect{});
    mPrintEnv = printEnv;
    mPrinting = true;
}

void CPPane::EndPrint() {
    mPrintEnv = nullptr;
    mPrinting = false;
    CPPrintable::EndPage(nullptr, nullptr);
}

void CPPane::GetScrollOffset(std::int16_t& h, std::int16_t& v) {
    h = 0;
    v = 0;
}

void CPPane::StartTimer() {
    if (mController)
        mController->StartTimer();
}

void CPPane::StopTimer() {
    if (mController)
        mController->StopTimer();
}

void CPPane::Idle() {}

bool CPPane::HasFocus() {
    return IsFocused();
}

void CPPane::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    GetPrintPageRange(pageRect, across, down, acrossFirst);
}

void CPPane::BeginPage(CPPrintDoc* document, CPPrintPage*, CPGraphicEnv* env, const Rect&) {
    BeginPrint(document, env);
}

void CPPane::EndPage(CPPrintDoc*, CPPrintPage*) {
    EndPrint();
}

// The position comes from the view's frame and the size from its bounds. Position h 20, v 10 and
// size 50 by 20 give top 10, left 20, bottom 30, right 70.
void CPPane::GetFrame(PaneRect& frame) {
    std::int16_t h = 0;
    std::int16_t v = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    GetPosition(h, v);
    GetSize(width, height);
    frame = PaneRect{v, h, static_cast<std::int16_t>(v + height), static_cast<std::int16_t>(h + width)};
}

void CPPane::SetFrame(const PaneRect& frame, bool redraw) {
    MoveTo(frame.left, frame.top, redraw);
    ResizeTo(frame.right - frame.left, frame.bottom - frame.top, redraw);
}

void CPPane::PaneIdle() {
    Idle();
}

void CPPane::PaneFrameChanged(int width, int height) {
    FrameChanged(width, height);
}

bool CPPane::PaneAcceptsFocus() {
    return AcceptsFocus();
}

void CPPane::PaneDraw(platform::GraphicsContext&, std::int16_t, std::int16_t, bool) {}

bool CPPane::PaneClick(platform::GraphicsContext& context, const platform::EnvironmentFrame& frame, std::int16_t h,
                       std::int16_t v, std::int16_t button, std::int16_t clickCount, std::uint16_t modifiers) {
    // The environment lives on the stack for this one call, so Click must not keep the pointer.
    // PanePoint takes the vertical coordinate first.
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{frame.top, frame.left, frame.bottom, frame.right}, frame.flipped);
    return Click(&env, PanePoint{v, h}, button, clickCount, modifiers);
}

// An override of AdjustCursor has to fill the area, as it is copied to valid whatever happened.
void CPPane::PaneAdjustCursor(std::int16_t h, std::int16_t v, platform::ShortRect& valid) {
    PaneRect area;
    AdjustCursor(PanePoint{v, h}, area);
    valid = platform::ShortRect{area.top, area.left, area.bottom, area.right};
}

bool CPPane::PaneGetHelpText(std::int16_t h, std::int16_t v, unsigned char* text, platform::ShortRect& area) {
    CPPString help;
    PaneRect rect;
    if (!GetHelpText(PanePoint{v, h}, help, rect))
        return false;
    // The extra byte is the length byte in front of the characters, so a five-letter text copies 6
    // bytes and the caller's buffer must have that room. When there is no help, text and area stay
    // untouched.
    std::memcpy(text, help.GetPtr(), static_cast<std::size_t>(help.Length()) + 1);
    area = platform::ShortRect{rect.top, rect.left, rect.bottom, rect.right};
    return true;
}

bool CPPane::PaneHandleKey(unsigned char key, std::uint16_t modifiers) {
    return HandleKey(key, modifiers);
}

// The pane keeps ownership; the pointer holds until the next CacheSnapshot or ReleaseSnapshot, and
// is null when nothing is cached.
const platform::ViewSnapshot* CPPane::PaneSnapshot() {
    return mSnapshot.get();
}
