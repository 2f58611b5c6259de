/*
 * Runs a floating note from creation to its last save. Open reads the text out of a CPText and
 * passes it to Create, which constructs the note and lets Setup place, title, show and fill its
 * window. Save sends the text and frame to the global container. WindowShouldClose and the member
 * CloseAndSave both save first and then delete the object, so a pointer to the note is dead once
 * either returns.
 */
#include "app/shell/QLRSmallNote.h"

#include "app/shell/QLRContainer.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPText.h"
#include "framework/views/CPTextView.h"
#include "platform/views/PlatformWindow.h"

namespace {

constexpr std::uint32_t kAttributes = cp_window::kResizable | cp_window::kClosable;
constexpr std::uint32_t kTextViewID = 1;
constexpr std::uint32_t kFollowsWindow = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::int32_t kSaveCommand = 5;
constexpr RGBColor kNoteColor{64512, 62333, 1327};
// The order is top, left, bottom, right, so this is 250 high and 400 wide.
constexpr Rect kDefaultFrame{0, 0, 250, 400};

bool IsZero(const Rect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

}  // namespace

QLRSmallNote::QLRSmallNote(CPCommandHandler* next) : CPWindowOwner(next) {
    SetClosesWindow(true);
    auto* window = new CPWindow(this, cp_window::kFloatingPanel, nullptr, kAttributes, nullptr);
    SetWindow(window);
    mTextView = new CPTextView(GetGlobalContainer(), window, nullptr, kTextViewID, 0, 0, -1, -1, kFollowsWindow);
    mTextView->SetBackgroundColor(kNoteColor);
}

QLRSmallNote::~QLRSmallNote() {
    // The note owns the text view by raw pointer, so it detaches and deletes it here, before the
    // base class destructor runs.
    if (mTextView != nullptr) {
        mTextView->RemoveFromParent();
        delete mTextView;
        mTextView = nullptr;
    }
}

void QLRSmallNote::Setup(ConstStringPtr title, const void* text, std::uint32_t length, const Rect& frame) {
    CPWindow* window = GetWindow();
    // Without a window nothing is set, not even the text.
    if (window == nullptr)
        return;
    if (IsZero(frame)) {
        window->SetFrameRect(kDefaultFrame);
        window->Center();
    } else {
        // FitToScreen adjusts the rectangle it is given, so it works on a copy of the const frame.
        Rect fitted = frame;
        window->FitToScreen(fitted);
        window->SetFrameRect(fitted);
    }
    if (title != nullptr)
        window->SetTitle(title);
    window->Show();
    mTextView->SetText(text, length);
}

void QLRSmallNote::Save() {
    CPText text;
    mTextView->GetText(text);
    // With no window the frame stays all zero, which Setup would take as a request for the default
    // place.
    Rect frame{};
    if (CPWindow* window = GetWindow())
        window->GetFrame(frame);
    // Command 5 reaches this call too, so SmallNoteClosed does not mean that the note is going
    // away.
    if (QLRContainer* container = GetGlobalContainer())
        container->SmallNoteClosed(this, text, frame);
}

bool QLRSmallNote::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    if (command == kSaveCommand) {
        enabled = true;
        return true;
    }
    return CPWindowOwner::FindCommandStatus(command, enabled, checked);
}

bool QLRSmallNote::ObeyCommand(std::int32_t command) {
    if (command == kSaveCommand) {
        Save();
        return true;
    }
    return CPWindowOwner::ObeyCommand(command);
}

bool QLRSmallNote::WindowShouldClose() {
    Save();
    // No member may be touched after this line. The answer below is false because the note has
    // already dealt with its own closing.
    delete this;
    return false;
}

void QLRSmallNote::BringToFront() {
    if (CPWindow* window = GetWindow())
        window->GetNSWindow()->MakeKeyAndOrderFront();
}

void QLRSmallNote::CloseAndSave() {
    Save();
    delete this;
}

bool QLRSmallNote::Open(CPCommandHandler* next, ConstStringPtr title, CPText& note, const Rect& frame,
                        QLRSmallNote*& opened) {
    // The caller's CPText itself receives the empty handles, so the data pointer and size below
    // are taken from a handle that was filled in if missing.
    if (note.GetTextHandle() == nullptr)
        note.SetTextHandle(NewEmptyHandle());
    if (note.GetStyleHandle() == nullptr)
        note.SetStyleHandle(NewEmptyHandle());
    Handle text = note.GetTextHandle();
    return Create(next, title, platform::HandleData(text), CPGetHandleSize(text), frame, opened);
}

bool QLRSmallNote::Create(CPCommandHandler* next, ConstStringPtr title, const void* text, std::uint32_t length,
                          const Rect& frame, QLRSmallNote*& created) {
    auto* note = new QLRSmallNote(next);
    try {
        // If Setup throws, the half-prepared note is deleted and the caller's pointer is left as
        // it was.
        note->Setup(title, text, length, frame);
    } catch (...) {
        delete note;
        throw;
    }
    created = note;
    return true;
}

bool QLRSmallNote::BringToFront(QLRSmallNote* note) {
    if (note == nullptr)
        return false;
    note->BringToFront();
    return true;
}

bool QLRSmallNote::CloseAndSave(QLRSmallNote*& note) {
    if (note == nullptr)
        return false;
    // The caller's pointer is cleared before the note saves and deletes itself, so code reached
    // through the container already finds it null.
    QLRSmallNote* closing = note;
    note = nullptr;
    closing->CloseAndSave();
    return true;
}
