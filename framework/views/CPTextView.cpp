/*
 * Puts a platform text controller behind a framework pane, so that editing commands and text
 * exchange go through one object. The constructor gives the controller to the pane base, and the
 * text methods fetch it again through GetTextViewController at each call. The pane itself stores
 * only its owner: the text and the selection are asked of the controller. Without a controller,
 * edits do nothing, HasSelectedText answers false and GetText leaves an empty record.
 */
#include "framework/views/CPTextView.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPText.h"
#include "platform/system/Trace.h"
#include "platform/views/CocoaTextViewController.h"

#include <cstdio>
#include <string>

CPTextView::CPTextView(CPCommandHandler* owner, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                       std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       std::uint32_t resizeFlags)
    : mOwner(owner) {
    TakeController(std::make_unique<platform::CocoaTextViewController>(
        &AsPaneClient(), platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPTextView::~CPTextView() {
    // This body runs before the base destructors, so the controller is detached while the pane
    // base is still whole.
    DetachController();
}

platform::CocoaTextViewController* CPTextView::GetTextViewController() const {
    // The cast is unchecked: it relies on the constructor having taken a CocoaTextViewController.
    // A null controller stays null, which the callers test for.
    return static_cast<platform::CocoaTextViewController*>(GetController());
}

void CPTextView::GetPrintPageRange(const PaneRect&, std::uint16_t& first, std::uint16_t& last, bool& flag) {
    first = 1;
    last = 1;
    flag = false;
}

void CPTextView::SetBackgroundColor(const RGBColor& color) {
    // Maps 16-bit components to fractions: 32768 gives 0.5, and 65535 gives a value just under
    // 1.0.
    if (auto* controller = GetTextViewController())
        controller->SetBackgroundColor(color.red / 65536.0, color.green / 65536.0, color.blue / 65536.0);
}

bool CPTextView::HasSelectedText() {
    auto* controller = GetTextViewController();
    return controller != nullptr && controller->HasSelectedText();
}

void CPTextView::SetTextFromCPText(const CPText& text) {
    Handle block = text.GetTextHandle();
    // The length comes from the block's size, so the bytes need no terminator.
    if (block != nullptr)
        SetText(platform::HandleData(block), CPGetHandleSize(block));
}

void CPTextView::SetText(const void* bytes, std::uint32_t length) {
    if (auto* controller = GetTextViewController())
        controller->SetText(static_cast<const char*>(bytes), length);
}

void CPTextView::GetText(CPText& text) {
    // Cleared before the controller is looked up, so the caller's former text is gone even when
    // there is nothing to fetch.
    text.Clear();
    auto* controller = GetTextViewController();
    if (controller == nullptr)
        return;
    std::string bytes;
    // The count only feeds the trace: the text is handed over whether or not characters were
    // replaced.
    if (const std::size_t replaced = controller->GetText(bytes); replaced > 0)
        platform::WriteTraceFormat("Texte : %zu caractère(s) sans forme Mac Roman remplacé(s) par « ? »", replaced);
    // An empty text makes no handle; the record stays as Clear left it.
    if (!bytes.empty())
        text.SetTextHandle(NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

void CPTextView::InsertText(ConstStringPtr text) {
    if (auto* controller = GetTextViewController())
        controller->InsertText(text);
}

void CPTextView::Cut() {
    if (auto* controller = GetTextViewController())
        controller->Cut();
}

void CPTextView::Copy() {
    if (auto* controller = GetTextViewController())
        controller->Copy();
}

void CPTextView::Clear() {
    // Removes the selection only, unlike CPText's Clear in GetText, which empties a whole record.
    if (auto* controller = GetTextViewController())
        controller->Delete();
}

void CPTextView::Paste() {
    if (auto* controller = GetTextViewController())
        controller->Paste();
}

void CPTextView::SelectAll() {
    if (auto* controller = GetTextViewController())
        controller->SelectAll();
}
