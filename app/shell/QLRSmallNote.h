#pragma once
// The small yellow note window in which the user reads and edits the free text a document keeps
// for one of its records. The application container opens one per note and, when the note is
// saved or closed, takes its text and frame back for the note's holder.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/views/CPWindow.h"
#include "model/context/QLRSmallNoteHandler.h"

#include <cstdint>

class CPText;
class CPTextView;

class QLRSmallNote : public CPWindowOwner, public QLRSmallNoteWindow {
public:
    // A floating window (closable, resizable) filled by a yellow text view.
    explicit QLRSmallNote(CPCommandHandler* next);
    // The text view goes, then the window.
    ~QLRSmallNote() override;

    // A zero frame gives a window of 400 × 250 in the middle of the screen; any other frame is
    // brought back onto the screen first. Then the window shows with its title and text.
    void Setup(ConstStringPtr title, const void* text, std::uint32_t length, const Rect& frame);
    // Hands the text and the window's frame to the application container.
    void Save();

    // Command 5 (save) is always enabled; it saves and the note stays open.
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    // Saves, deletes the note with its window, and answers no.
    bool WindowShouldClose() override;

    void BringToFront() override;
    // Saves, then deletes the note.
    void CloseAndSave() override;

    CPTextView* GetTextView() const { return mTextView; }

    // A new note showing the first block of the record (blocks it lacks are made empty).
    static bool Open(CPCommandHandler* next, ConstStringPtr title, CPText& note, const Rect& frame,
                     QLRSmallNote*& opened);
    static bool Create(CPCommandHandler* next, ConstStringPtr title, const void* text, std::uint32_t length,
                       const Rect& frame, QLRSmallNote*& created);
    // True when there was a note.
    static bool BringToFront(QLRSmallNote* note);
    static bool CloseAndSave(QLRSmallNote*& note);

private:
    CPTextView* mTextView = nullptr;
};
