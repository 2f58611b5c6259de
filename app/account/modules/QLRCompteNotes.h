#pragma once
// An account's named notes, one shown at a time in a text view: the host gives the note selector;
// notes are made, deleted and renamed on the user's word, and the note last shown comes back first.

#include "app/account/QLRCompteModule.h"
#include "framework/foundation/text/CPText.h"
#include "framework/views/CPTextView.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

class CPPopUpButton;
class QLRCompteNotes;

namespace qlr_notes_command {
constexpr std::int32_t kNoteChosen = 3505;
constexpr std::int32_t kInsertDate = 3506;
constexpr std::int32_t kInsertTime = 3507;
constexpr std::int32_t kNewNote = 3508;
constexpr std::int32_t kDeleteNote = 3509;
constexpr std::int32_t kRenameNote = 3510;
constexpr std::int32_t kNotes = 1108;
}  // namespace qlr_notes_command

// The text view of the notes: it sends its commands to the module and is the module's view while
// it lives.
class QLRNotesView : public CPTextView {
public:
    QLRNotesView(QLRCompte& compte, QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer* parent,
                 std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                 std::uint32_t binding);
    ~QLRNotesView() override;

private:
    QLRCompteNotes& mModule;
};

class QLRCompteNotes : public QLRCompteModule {
public:
    static constexpr std::int16_t kModuleID = 1002;

    explicit QLRCompteNotes(QLRCompte& compte);
    // The preferences go back to the account.
    ~QLRCompteNotes() override;

    // Attaches (a window of its own without one), follows the notes and shows the default note.
    virtual void Open(CPWindow* window);
    // An empty note under a free id; its id.
    virtual std::int16_t NewNote(ConstStringPtr name);
    // The remembered note, else the first, else a new "Note": a note is always shown.
    virtual void SelectDefaultNote();
    virtual void ShowNote(std::int16_t id);
    virtual void SaveCurrentNote();
    virtual void RefillNoteSelector();
    virtual CPPopUpButton* GetNoteSelector() = 0;
    virtual void Cut();
    virtual void Copy();
    virtual void Clear();
    virtual void Paste();
    virtual void SelectAll();
    virtual void InsertDate();
    virtual void InsertTime();
    virtual void NoteChosen();
    virtual void AskNewNote();
    virtual void AskDeleteNote();
    virtual void AskRenameNote();
    // Positions outside the notes do nothing.
    virtual void ShowNoteAt(std::int32_t position);
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    void PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    OSType GetModuleKind() override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    void SetNotesView(QLRNotesView* view) { mNotesView = view; }
    QLRNotesView* GetNotesView() const { return mNotesView; }
    std::int16_t GetCurrentID() const { return mCurrentID; }
    const unsigned char* GetCurrentName() const { return mCurrentName; }
    std::int16_t GetDefaultNote() const { return static_cast<std::int16_t>(mPrefs.defaultNote); }

protected:
    // In a window the module made itself, before the selector is filled: its views (none here).
    virtual void BuildOwnWindowViews(CPWindow&) {}

private:
    CPResourceSet* Notes() const;
    // Asks until the name is free and not empty; false when cancelled.
    bool AskNoteName(std::int16_t prompt, StringPtr name);

    QLRNotesView* mNotesView = nullptr;
    QLRCompteNotesPrefs mPrefs;
    CPText mText;
    Str255 mCurrentName{};
    std::int16_t mCurrentID = 0;
};
