#pragma once
// The framework's multi-line text pane: an editable, scrolling plain text (Mac Roman) with the
// usual editing commands.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPPane.h"
#include "framework/views/CPViewMarkers.h"

#include <cstdint>

class CPCommandHandler;
class CPText;

namespace platform {
class CocoaTextViewController;
}  // namespace platform

class CPTextView : public CPPane, public CPPlatformTextView {
public:
    // The owner is kept, not owned. Added to the parent when given, else to the window when given.
    CPTextView(CPCommandHandler* owner, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               std::uint32_t resizeFlags);
    ~CPTextView() override;

    // One page, its flag cleared.
    void GetPrintPageRange(const PaneRect& unused, std::uint16_t& first, std::uint16_t& last, bool& flag) override;

    virtual void SetBackgroundColor(const RGBColor& color);
    virtual bool HasSelectedText();
    // The record's bytes replace the whole text; a record without a block changes nothing.
    virtual void SetTextFromCPText(const CPText& text);
    // The bytes replace the whole text; a NUL byte ends it.
    virtual void SetText(const void* bytes, std::uint32_t length);
    // Empties the record, then gives it the text's Mac Roman bytes (none for an empty text). A
    // character without a Mac Roman form comes back as "?" and a trace line says so.
    virtual void GetText(CPText& text);
    virtual void InsertText(ConstStringPtr text);
    virtual void Cut();
    virtual void Copy();
    // Deletes the selection.
    virtual void Clear();
    virtual void Paste();
    virtual void SelectAll();

    CPCommandHandler* GetOwner() const { return mOwner; }
    platform::CocoaTextViewController* GetTextViewController() const;

private:
    CPCommandHandler* mOwner;
};
