/*
 * Ties a window object to a platform window through the controller it owns, and pairs it with an
 * owner that answers commands and decides on closing. Calls on the window go down to the
 * controller or its platform window; the controller's callbacks come back through the private
 * client methods and reach the owner. Window and owner point at each other without ownership, so
 * each destructor clears the pointer the other holds. Both can delete themselves while closing, so
 * they must live on the heap and not be touched afterwards. Modal windows form a chain from
 * gCurrentModalWindow through mPreviousModal.
 */
#include "framework/views/CPWindow.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/ViewBridge.h"

#include <algorithm>

namespace {

// Top of the modal chain and the only window whose mModal is set; the windows below it wait with
// the flag cleared.
CPWindow* gCurrentModalWindow = nullptr;

// Keeps the low 16 bits without clamping: 40000 becomes -25536.
std::int16_t Short(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

// A global top-down rectangle, each value truncated to 16 bits after the one before it.
PaneRect ToPaneRect(const platform::ViewRect& frame) {
    PaneRect rect;
    rect.top = Short(static_cast<std::int32_t>(frame.y));
    rect.left = Short(static_cast<std::int32_t>(frame.x));
    // The height is truncated on its own, not the bottom edge: y 10.7 and height 20.6 give top 10
    // and bottom 30, although the sum is 31.3.
    rect.bottom = Short(rect.top + static_cast<std::int32_t>(frame.height));
    rect.right = Short(rect.left + static_cast<std::int32_t>(frame.width));
    return rect;
}

}  // namespace

void FitRectToScreenBounds(PaneRect& rect, const PaneRect& bounds) {
    // Both sizes are taken before any edge moves, so the moves keep them and the minimum checks at
    // the end judge the original rectangle.
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    // With a right bound of 1000, a rectangle from 1200 to 1600 moves to 996 to 1396.
    if (rect.left > bounds.right - 4) {
        rect.left = Short(bounds.right - 4);
        rect.right = Short(rect.left + width);
    }
    // With a left bound of 0, a rectangle from -500 to -100 moves to -400 to 0.
    if (rect.right < bounds.left) {
        rect.right = bounds.left;
        rect.left = Short(bounds.left - width);
    }
    if (rect.top > bounds.bottom - 4) {
        rect.top = Short(bounds.bottom - 4);
        rect.bottom = Short(rect.top + height);
    }
    // Runs after the bottom check so that the top bound wins when the two conflict.
    if (rect.top < bounds.top) {
        rect.top = bounds.top;
        rect.bottom = Short(bounds.top + height);
    }
    // Grows from the left edge already settled above: a width of 99 becomes 300, 100 stays. Empty
    // and inverted rectangles get the default size too.
    if (width <= 99)
        rect.right = Short(rect.left + 300);
    if (height <= 49)
        rect.bottom = Short(rect.top + 200);
}

// ---- CPWindow -----------------------------------------------------------------------------------

CPWindow::CPWindow(CPWindowOwner* owner, std::int16_t kind, ConstStringPtr title, std::uint32_t attributes,
                   const PaneRect* rect)
    : mOwner(owner) {
    // Must come first, as SetFrame and SetTitle below reach the platform window through the
    // controller.
    mController = std::make_unique<platform::CocoaWindowController_>(static_cast<platform::WindowClient*>(this), kind,
                                                                     attributes);
    if (rect != nullptr)
        SetFrame(*rect);
    if (title != nullptr)
        SetTitle(title);
}

CPWindow::~CPWindow() {
    // Hands modality back to the previous window while the controller still exists. A window lower
    // in the chain has mModal cleared and is only unlinked below: with A, B, C stacked, destroying
    // B makes A the one C returns to.
    if (mModal)
        EndModal();
    // A window further up the modal chain no longer comes back to this one.
    for (CPWindow* modal = gCurrentModalWindow; modal != nullptr; modal = modal->mPreviousModal)
        if (modal->mPreviousModal == this)
            modal->mPreviousModal = mPreviousModal;
    if (gCurrentModalWindow == this)
        gCurrentModalWindow = nullptr;
    // An owner that already forgot this window, as WindowClosing makes it do, or that has since
    // taken another one, is left alone.
    if (mOwner != nullptr && mOwner->GetWindow() == this)
        mOwner->SetWindow(nullptr);
    // Last, because EndModal above still needs the controller and its window.
    mController.reset();
}

void CPWindow::GetContentBounds(PaneRect& bounds) {
    const platform::ViewRect frame = GetMainView()->GetFrame();
    bounds = PaneRect{0, 0, Short(static_cast<std::int32_t>(frame.height)), Short(static_cast<std::int32_t>(frame.width))};
}

platform::PlatformView* CPWindow::GetContentView(std::uint32_t) {
    return GetMainView();
}

platform::PlatformView* CPWindow::GetNSView() {
    return GetMainView();
}

platform::PlatformView* CPWindow::GetMainView() {
    return mController->MainView();
}

// Nothing may touch the window after this returns. The owner survives, having dropped its pointer
// in WindowClosing.
void CPWindow::Close() {
    CloseWindow();
    delete this;
}

void CPWindow::CloseWindow() {
    // The owner is told first, while the window can still answer it: WindowClosing asks
    // IsMainWindow.
    if (mOwner != nullptr)
        mOwner->WindowClosing();
    mController->Killed();
}

// A former owner is not told and keeps its own pointer to this window; passing null only detaches
// this side.
void CPWindow::SetOwner(CPWindowOwner* owner) {
    mOwner = owner;
    if (owner != nullptr)
        owner->SetWindow(this);
}

CPWindowOwner* CPWindow::GetOwner() {
    return mOwner;
}

void CPWindow::SetTitle(ConstStringPtr title) {
    GetNSWindow()->SetTitle(title);
}

StringPtr CPWindow::GetTitle(StringPtr title) {
    GetNSWindow()->GetTitle(title);
    return title;
}

bool CPWindow::IsDarkMode() {
    return platform::IsDarkMode();
}

void CPWindow::Show() {
    mController->ShowMyWindow();
}

bool CPWindow::IsVisible() {
    return GetNSWindow()->IsVisible();
}

void CPWindow::Zoom(bool zoomed) {
    // Compared first, so that asking for the state the window already has does nothing.
    if (GetNSWindow()->IsZoomed() != zoomed)
        GetNSWindow()->PerformZoom();
}

void CPWindow::Center() {
    GetNSWindow()->Center();
}

// Goes through the virtual SetFrameRect, so an override there also serves SetFrame and
// SetContentSize.
void CPWindow::SetFrame(const PaneRect& rect) {
    SetFrameRect(rect);
}

void CPWindow::SetFrameRect(const PaneRect& rect) {
    // Edges become origin and size: left 100 and right 500 give x 100 and width 400.
    GetNSWindow()->SetFrame(platform::ViewRect{double(rect.left), double(rect.top), double(rect.right - rect.left),
                                               double(rect.bottom - rect.top)});
}

void CPWindow::SetContentSize(std::int16_t width, std::int16_t height) {
    PaneRect frame;
    GetFrameRect(frame);
    PaneRect content;
    GetContentBounds(content);
    // What surrounds the content is measured as frame minus content. A frame 800 wide around
    // content 780 wide leaves 20, so asking for 500 gives a frame of 520. A negative difference
    // counts as 0.
    const int aroundWidth = (frame.right - frame.left) - (content.right - content.left);
    const int aroundHeight = (frame.bottom - frame.top) - (content.bottom - content.top);
    frame.right = Short(frame.left + width + std::max(aroundWidth, 0));
    frame.bottom = Short(frame.top + height + std::max(aroundHeight, 0));
    SetFrameRect(frame);
}

void CPWindow::GetFrameRect(PaneRect& rect) {
    rect = ToPaneRect(GetNSWindow()->GetFrame());
}

void CPWindow::GetFrame(PaneRect& rect) {
    GetFrameRect(rect);
}

void CPWindow::GetScreenBounds(PaneRect& bounds) {
    bounds = ToPaneRect(platform::GetMainScreenVisibleFrame());
}

void CPWindow::FitRectToScreen(PaneRect& rect) {
    PaneRect bounds;
    GetScreenBounds(bounds);
    FitRectToScreenBounds(rect, bounds);
}

void CPWindow::FitToScreen(PaneRect& rect) {
    FitRectToScreen(rect);
}

void CPWindow::SetMinSize(std::int16_t width, std::int16_t height) {
    GetNSWindow()->SetMinSize(width, height);
}

void CPWindow::SavePosition() {}

bool CPWindow::RestorePosition() {
    return false;
}

void CPWindow::WindowHook() {}

// The base answer keeps WindowClosing from calling DisableMenus; a main window has to override
// this.
bool CPWindow::IsMainWindow() {
    return false;
}

void CPWindow::BecameMain() {
    if (mOwner != nullptr)
        mOwner->Activated();
}

void CPWindow::ResignedMain() {
    if (mOwner != nullptr)
        mOwner->Deactivated();
}

void CPWindow::FrameChanged(std::int32_t width, std::int32_t height) {
    ContentResized(width, height);
}

void CPWindow::EnableFullScreen(bool allowed) {
    mController->EnableFullScreen(allowed);
}

bool CPWindow::IsFullScreenEnabled() {
    return mController->FullScreenEnabled();
}

void CPWindow::BeginModal() {
    // A repeated call would otherwise record the window as its own predecessor and make the chain
    // circular.
    if (mModal)
        return;
    mPreviousModal = gCurrentModalWindow;
    if (mPreviousModal != nullptr) {
        // The previous window may have a running session or one still waiting to start; StopModal
        // ends the first and CancelModal drops the second.
        if (platform::IsModalSessionRunning())
            platform::StopModal();
        mPreviousModal->mController->CancelModal();
        mPreviousModal->GetNSWindow()->AddChildWindow(GetNSWindow());
        // Only the top window counts as modal, so EndModal on the previous one does nothing until
        // this one has ended.
        mPreviousModal->mModal = false;
    }
    gCurrentModalWindow = this;
    mModal = true;
    mController->MakeWindowModal();
}

void CPWindow::EndModal() {
    // Sessions end from the top down; a call on any other window is ignored.
    if (!mModal || gCurrentModalWindow != this)
        return;
    // A session not started yet must not start once the window stopped being modal.
    mController->CancelModal();
    if (platform::IsModalSessionRunning())
        platform::StopModal();
    if (mPreviousModal != nullptr) {
        // Undoes the child link made in BeginModal, then asks for a new session for the previous
        // window, whose old one was stopped or cancelled there.
        mPreviousModal->GetNSWindow()->RemoveChildWindow(GetNSWindow());
        mPreviousModal->mController->MakeWindowModal();
        gCurrentModalWindow = mPreviousModal;
        mPreviousModal->mModal = true;
    } else {
        gCurrentModalWindow = nullptr;
    }
    mPreviousModal = nullptr;
    mModal = false;
}

void CPWindow::BeginSheet(CPWindow* parent) {
    if (parent != nullptr)
        mController->BeginSheet(parent->GetNSWindow());
}

void CPWindow::EndSheet() {
    mController->EndSheet();
}

bool CPWindow::IsModal() {
    return mModal;
}

void CPWindow::PrepareToolbar(ConstStringPtr identifier) {
    if (identifier != nullptr) {
        mController->PrepareToolbar(identifier);
        return;
    }
    // The title is read at this moment, so it has to be set before a call without identifier.
    Str255 title;
    GetNSWindow()->GetTitle(title);
    mController->PrepareToolbar(title);
}

void CPWindow::InstallToolbar() {
    mController->SetToolbar();
}

void CPWindow::ShowToolbar(bool visible) {
    mController->ShowToolbar(visible);
}

void CPWindow::CustomizeToolbar() {
    mController->CustomizeToolbar();
}

void CPWindow::AddToolbarButton(std::int16_t id, ConstStringPtr label, ConstStringPtr toolTip, ConstStringPtr icon,
                                std::int32_t command, bool inDefaultSet) {
    mController->AddToolbarButton(id, label, toolTip, icon, command, inDefaultSet);
}

void CPWindow::AddToolbarPopUp(std::int16_t id, ConstStringPtr label, ConstStringPtr, std::int32_t command,
                               bool inDefaultSet) {
    mController->AddToolbarPopUp(id, label, command, inDefaultSet);
}

void CPWindow::ClearToolbarPopUp(std::int16_t id) {
    mController->ClearToolbarPopUpItems(id);
}

void CPWindow::AddToolbarPopUpItem(std::int16_t id, ConstStringPtr text) {
    mController->AddToolbarPopUpItem(id, text);
}

void CPWindow::AddToolbarSegmentedControl(std::int16_t id, ConstStringPtr label, ConstStringPtr, std::int16_t,
                                          std::int16_t mode, std::int16_t, bool inDefaultSet) {
    mController->AddToolbarSegmentedControl(id, label, mode, inDefaultSet);
}

void CPWindow::AddSegmentLabel(std::int16_t id, ConstStringPtr label, std::int32_t command) {
    mController->AddSegmentedControlLabel(id, label, command);
}

void CPWindow::AddSegmentImage(std::int16_t id, ConstStringPtr image, std::int32_t command) {
    mController->AddSegmentedControlImage(id, image, command);
}

void CPWindow::EnableSegmentedControl(std::int16_t id, bool enabled) {
    mController->EnableSegmentedControl(id, enabled);
}

void CPWindow::EnableSegment(std::int16_t id, std::int16_t segment, bool enabled) {
    mController->EnableSegmentedControlSegment(id, segment, enabled);
}

void CPWindow::SelectSegment(std::int16_t id, std::int16_t segment) {
    mController->SelectSegmentedControlSegment(id, segment);
}

void CPWindow::AddToolbarSearch(std::int16_t id, ConstStringPtr label, ConstStringPtr, std::int32_t command,
                                bool inDefaultSet) {
    mController->AddToolbarSearch(id, label, command, inDefaultSet);
}

void CPWindow::EnableSearchMenu() {
    mController->EnableSearchMenu();
}

StringPtr CPWindow::GetSearchString(StringPtr text) {
    // A zero length byte makes the result an empty Pascal string if the controller writes nothing.
    text[0] = 0;
    mController->GetSearchString(text);
    return text;
}

void CPWindow::SetSearchString(ConstStringPtr text) {
    mController->SetSearchString(text);
}

void CPWindow::ClearSearchString() {
    mController->ClearSearchString();
}

void CPWindow::AddToolbarSpace(bool inDefaultSet) {
    mController->AddToolbarSpace(inDefaultSet);
}

platform::PlatformWindow* CPWindow::GetNSWindow() {
    return mController->Window();
}

platform::PlatformView* CPWindow::GetToolbarPopUp(std::int16_t id) {
    return mController->GetToolbarPopUp(id);
}

std::int16_t CPWindow::GetToolbarPopUpSelection(std::int16_t id) {
    return static_cast<std::int16_t>(mController->GetToolbarPopUpSelection(id));
}

platform::PlatformView* CPWindow::GetToolbarSegmentedControl(std::int16_t id) {
    return mController->GetToolbarSegmentedControl(id);
}

void CPWindow::RecalculateKeyViewLoop() {
    mController->RecalculateKeyViewLoop();
}

// The window may already be deleted when this returns: directly without an owner, or through an
// owner whose mClosesWindow is set. The caller can rely on the result only.
bool CPWindow::ShouldClose() {
    if (mOwner == nullptr) {
        Close();
        return true;
    }
    return mOwner->WindowShouldClose();
}

// Also ends the path where the owner agreed to close: WindowShouldClose deleted it and its
// destructor cleared mOwner, so the second branch deletes the window.
void CPWindow::WillClose() {
    if (mOwner != nullptr)
        mOwner->WindowClosed();
    else
        Close();
}

CPWindow* CPWindow::GetCurrentModalWindow() {
    return gCurrentModalWindow;
}

bool CPWindow::WindowShouldClose() {
    return ShouldClose();
}

void CPWindow::WindowWillClose() {
    WillClose();
}

void CPWindow::WindowBecameMain() {
    BecameMain();
}

void CPWindow::WindowResignedMain() {
    ResignedMain();
}

void CPWindow::WindowFrameChanged(int width, int height) {
    FrameChanged(width, height);
}

platform::CommandClient* CPWindow::WindowCommands() {
    // AsCommandClient is needed because the owner inherits CommandClient privately. The answer
    // turns null once the owner is gone.
    return mOwner != nullptr ? &mOwner->AsCommandClient() : nullptr;
}

// ---- CPWindowOwner ------------------------------------------------------------------------------

CPWindowOwner::CPWindowOwner(CPCommandHandler* next) : mNextHandler(next) {}

CPWindowOwner::~CPWindowOwner() {
    CPWindow* window = mWindow;
    if (window == nullptr)
        return;
    // Detaching comes before Close, so that neither CloseWindow nor the window's destructor calls
    // back into an owner being destroyed.
    if (window->GetOwner() == this)
        window->SetOwner(nullptr);
    if (mClosesWindow)
        window->Close();
}

bool CPWindowOwner::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return FindCommandStatus(command, enabled, marked);
}

bool CPWindowOwner::ProcessCommand(std::int32_t command) {
    return ObeyCommand(command);
}

bool CPWindowOwner::FindCommandStatus(std::int32_t command, bool& enabled, bool&) {
    // False means not handled, and enabled keeps the caller's value.
    if (command != cp_window::kCloseCommand)
        return false;
    enabled = mWindow != nullptr;
    return true;
}

bool CPWindowOwner::ObeyCommand(std::int32_t command) {
    if (command != cp_window::kCloseCommand)
        return false;
    // Copied now, because WindowShouldClose deletes this owner and its members with it. If the
    // owner closed the window itself the answer is false, which prevents a second Close on a
    // deleted window.
    CPWindow* window = mWindow;
    // The owner is gone after this; a window it left open closes as its close button would.
    if (WindowShouldClose() && window != nullptr)
        window->Close();
    return true;
}

CPCommandHandler* CPWindowOwner::GetNextHandler() {
    return mNextHandler;
}

// Sets this side only; CPWindow::SetOwner links both.
void CPWindowOwner::SetWindow(CPWindow* window) {
    mWindow = window;
}

CPWindow* CPWindowOwner::GetWindow() {
    return mWindow;
}

void CPWindowOwner::SetClosesWindow(bool closes) {
    mClosesWindow = closes;
}

bool CPWindowOwner::WindowShouldClose() {
    // Read before the delete, since the member is gone afterwards.
    const bool closes = mClosesWindow;
    delete this;
    return !closes;
}

void CPWindowOwner::WindowClosed() {
    delete this;
}

void CPWindowOwner::WindowClosing() {
    if (mWindow == nullptr)
        return;
    // Asked before the pointer is cleared; a second call finds null and returns early.
    if (mWindow->IsMainWindow())
        DisableMenus();
    mWindow = nullptr;
}

void CPWindowOwner::WindowHook() {
    if (mWindow != nullptr)
        mWindow->WindowHook();
}

void CPWindowOwner::Activated() {
    EnableMenus();
}

void CPWindowOwner::Deactivated() {
    DisableMenus();
}

void CPWindowOwner::EnableMenus() {}

void CPWindowOwner::DisableMenus() {}

bool CPWindowOwner::CommandValidate(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateCommand(command, enabled, marked);
}

// A close command deletes this owner on the way through ObeyCommand, so nothing may follow the
// call here.
bool CPWindowOwner::CommandProcess(std::int32_t command) {
    return ProcessCommand(command);
}

bool CPWindowOwner::CommandKey(std::uint16_t character, std::uint16_t modifiers) {
    return HandleKeyCommand(character, modifiers);
}
