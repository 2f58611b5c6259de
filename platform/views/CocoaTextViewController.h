#pragma once
// The platform side of a framework text view, free of Qt: an editable plain text in a scroll
// area (a vertical scroll bar when needed, lines wrapped at the visible width). Text passes as
// Mac Roman bytes, paragraphs ending in CR.

#include "platform/views/CocoaViewController.h"

#include <cstddef>
#include <string>

class QPlainTextEdit;

namespace platform {

class CocoaTextViewController : public CocoaViewController {
public:
    // The frame is (left, top, width, height) in the superview to come.
    CocoaTextViewController(PaneClient* textView, const ViewRect& frame);
    ~CocoaTextViewController() override;

    // Components from 0 to 1.
    void SetBackgroundColor(double red, double green, double blue);
    bool HasSelectedText() const;
    // The whole text; a character without a Mac Roman form is written "?". Gives how many were.
    std::size_t GetText(std::string& macRoman) const;
    // Replaces the whole text as typing would (the change can be undone); the text ends at the
    // first NUL byte.
    void SetText(const char* macRoman, std::size_t length);
    // At the insertion point, replacing the selection.
    void InsertText(const unsigned char* text);
    void Cut();
    void Copy();
    // Deletes the selection.
    void Delete();
    void Paste();
    void SelectAll();

protected:
    // The same around an editor of the caller's kind (a plain-text editor), which it owns.
    CocoaTextViewController(PaneClient* textView, const ViewRect& frame, QPlainTextEdit* editor);
};

}  // namespace platform
