/*
 * Shows one named note of an account in a text view and keeps it in step with the account's set of
 * note texts. Open starts following that set, fills the selector and picks a note; ShowNote loads
 * a note into the view and SaveCurrentNote writes the view's text back. Both work on the same
 * current id, name and text, so a move from a note that stays to another one must save before it
 * shows. The selector speaks in positions within the set while notes are known by id, and the set
 * translates between the two.
 */
#include "app/account/modules/QLRCompteNotes.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPWindow.h"

namespace {

constexpr std::int16_t kNotesWindowTitle = 14;
// List of the texts below: the default name, the prompts, the warnings and the question are
// entries of it. The window title is not taken from here.
constexpr std::int16_t kNotesTexts = 357;
constexpr std::int16_t kNoteDefaultName = 1;
constexpr std::int16_t kNewNotePrompt = 2;
constexpr std::int16_t kBadNoteName = 3;
constexpr std::int16_t kTakenNoteName = 4;
constexpr std::int16_t kDeleteNoteQuestion = 5;
constexpr std::int16_t kRenameNotePrompt = 7;

constexpr std::int32_t kCutCommand = 12;
constexpr std::int32_t kCopyCommand = 13;
constexpr std::int32_t kPasteCommand = 14;
constexpr std::int32_t kClearCommand = 15;
constexpr std::int32_t kSelectAllCommand = 16;

}  // namespace

// ---- View ----

QLRNotesView::QLRNotesView(QLRCompte&, QLRCompteNotes& module, CPPaneContainer* window, CPPaneContainer* parent,
                           std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::uint32_t binding)
    : CPTextView(&module, window, parent, id, left, top, width, height, binding), mModule(module) {
    mModule.SetNotesView(this);
}

QLRNotesView::~QLRNotesView() {
    // Another view may have registered with the module since this one was made; clearing the
    // pointer then would cut off the newer view.
    if (mModule.GetNotesView() == this)
        mModule.SetNotesView(nullptr);
}

// ---- Module ----

QLRCompteNotes::QLRCompteNotes(QLRCompte& compte) : QLRCompteModule(compte, kModuleID) {
    compte.SetModuleSlot(QLRCompte::ModuleSlot::kNotes, this);
    compte.GetNotesPrefs(mPrefs);
}

QLRCompteNotes::~QLRCompteNotes() {
    // Edits to mPrefs, such as the note last shown, reach the account here and nowhere else in
    // this class.
    GetCompte().SetNotesPrefs(mPrefs);
    if (GetCompte().GetModuleSlot(QLRCompte::ModuleSlot::kNotes) == this)
        GetCompte().SetModuleSlot(QLRCompte::ModuleSlot::kNotes, nullptr);
    if (CPResourceSet* notes = Notes())
        notes->RemoveListener(this);
}

CPResourceSet* QLRCompteNotes::Notes() const {
    return GetCompte().GetNotesTextSet();
}

void QLRCompteNotes::Open(CPWindow* window) {
    // True when the module has been given a window of its own: its views are then built before the
    // window shows and before the selector is looked for below.
    if (AttachOwnWindow(window)) {
        SetWindowTitle(*window, kNotesWindowTitle);
        BuildOwnWindowViews(*window);
        window->Show();
    }
    // Following starts before the default note is chosen, so a note created by SelectDefaultNote
    // can already reach the selector through ListenToMessage.
    if (CPResourceSet* notes = Notes())
        notes->AddListener(this);
    RefillNoteSelector();
    SelectDefaultNote();
}

std::int16_t QLRCompteNotes::NewNote(ConstStringPtr name) {
    CPResourceSet* notes = Notes();
    if (notes == nullptr)
        return 0;
    // Zero stands for no note throughout: it is returned without a set, and ShowNote ignores it.
    // The record starts with a null handle, which ShowNote displays as empty text.
    const std::int16_t id = notes->GetUniqueID();
    notes->PutHandle(id, name, nullptr);
    return id;
}

void QLRCompteNotes::SelectDefaultNote() {
    CPResourceSet* notes = Notes();
    if (notes == nullptr)
        return;
    // The preference holds the id's 16 bits unsigned, so the cast restores a negative id: a stored
    // 40000 comes back as -25536.
    const auto preferred = static_cast<std::int16_t>(mPrefs.defaultNote);
    if (preferred != 0 && notes->Exists(preferred)) {
        ShowNote(preferred);
    } else if (notes->CountResources() == 0) {
        const std::int16_t id = NewNote(CPPString::FromStringList(kNotesTexts, kNoteDefaultName).GetPtr());
        mPrefs.defaultNote = static_cast<std::uint16_t>(id);
        ShowNote(id);
    } else {
        ShowNote(notes->GetIDAt(1, true));
    }
}

// Replaces the current id, name and text without saving the former note; callers that still want
// it call SaveCurrentNote first. AskDeleteNote relies on this, since its former note must not be
// written again.
void QLRCompteNotes::ShowNote(std::int16_t id) {
    if (id == 0)
        return;
    mCurrentID = id;
    GetCompte().GetNoteText(id, mCurrentName, mText);
    if (mNotesView != nullptr) {
        // A note without a text handle must still clear the view, or the former note's text would
        // stay and be saved under the new id.
        if (mText.GetTextHandle() != nullptr)
            mNotesView->SetTextFromCPText(mText);
        else
            mNotesView->SetText("", 0);
    }
    mPrefs.defaultNote = static_cast<std::uint16_t>(id);
    CPPopUpButton* selector = GetNoteSelector();
    CPResourceSet* notes = Notes();
    // The selector takes a position, not an id: if id 130 is the third note, its value becomes 3.
    if (selector != nullptr && notes != nullptr && notes->Exists(id))
        selector->SetValue(notes->IndexOf(id));
}

void QLRCompteNotes::SaveCurrentNote() {
    CPResourceSet* notes = Notes();
    // A note removed from the set in the meantime is not written, so that saving does not bring it
    // back.
    if (mCurrentID == 0 || notes == nullptr || !notes->Exists(mCurrentID))
        return;
    if (mNotesView != nullptr)
        mNotesView->GetText(mText);
    // An emptied note keeps its record: the account drops a text record it is given none for.
    if (mText.GetTextHandle() == nullptr)
        mText.SetTextHandle(NewHandleChecked(0));
    // The name goes along with the text, which is why a rename has to update mCurrentName too.
    GetCompte().PutNoteText(mCurrentID, mCurrentName, mText);
}

void QLRCompteNotes::RefillNoteSelector() {
    CPPopUpButton* selector = GetNoteSelector();
    CPResourceSet* notes = Notes();
    if (selector == nullptr)
        return;
    // Removed from the end, so the positions of the items still waiting do not shift.
    while (selector->CountItems() > 0)
        selector->RemoveItem(selector->CountItems());
    const std::int32_t count = notes != nullptr ? notes->CountResources() : 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        Str255 name{};
        notes->GetNameAt(position, name);
        selector->AppendItem(name, true, false, false);
    }
    // A placeholder for an empty set. Choosing it does nothing: position 1 is beyond a count of 0
    // in ShowNoteAt.
    if (count == 0)
        selector->AppendItem(CPPString::FromStringList(kNotesTexts, kNoteDefaultName).GetPtr(), true, false, false);
    // Notes added or removed before the current one shift its position, so it is looked up again
    // by id.
    if (mCurrentID != 0 && notes != nullptr && notes->Exists(mCurrentID))
        selector->SetValue(notes->IndexOf(mCurrentID));
}

void QLRCompteNotes::Cut() {
    if (mNotesView != nullptr)
        mNotesView->Cut();
}

void QLRCompteNotes::Copy() {
    if (mNotesView != nullptr)
        mNotesView->Copy();
}

void QLRCompteNotes::Clear() {
    if (mNotesView != nullptr)
        mNotesView->Clear();
}

void QLRCompteNotes::Paste() {
    if (mNotesView != nullptr)
        mNotesView->Paste();
}

void QLRCompteNotes::SelectAll() {
    if (mNotesView != nullptr)
        mNotesView->SelectAll();
}

void QLRCompteNotes::InsertDate() {
    Str255 text{};
    DateToPString(GetCurrentCPDate(), text);
    if (mNotesView != nullptr)
        mNotesView->InsertText(text);
}

void QLRCompteNotes::InsertTime() {
    Str255 text{};
    DateToTimePString(GetCurrentCPDate(), text);
    if (mNotesView != nullptr)
        mNotesView->InsertText(text);
}

void QLRCompteNotes::NoteChosen() {
    CPPopUpButton* selector = GetNoteSelector();
    if (selector != nullptr)
        ShowNoteAt(selector->GetValue());
}

void QLRCompteNotes::ShowNoteAt(std::int32_t position) {
    CPResourceSet* notes = Notes();
    if (notes == nullptr || position < 1 || position > notes->CountResources())
        return;
    // The view still holds the former note here; ShowNote overwrites both it and mText.
    SaveCurrentNote();
    ShowNote(notes->GetIDAt(position, true));
}

bool QLRCompteNotes::AskNoteName(std::int16_t prompt, StringPtr name) {
    CPResourceSet* notes = Notes();
    for (;;) {
        // The same buffer goes back to the prompt after a warning, and the loop ends with a usable
        // name or a cancel. Without a set there is nothing to compare with, so a name that is not
        // empty passes.
        if (!AskTextRes(kNotesTexts, prompt, name))
            return false;
        if (name[0] == 0)
            ShowWarningAlertRes(kNotesTexts, kBadNoteName);
        else if (notes != nullptr && notes->ExistsNamed(name))
            ShowWarningAlertRes(kNotesTexts, kTakenNoteName);
        else
            return true;
    }
}

void QLRCompteNotes::AskNewNote() {
    Str255 name{};
    if (!AskNoteName(kNewNotePrompt, name))
        return;
    // Saved only once a name is accepted, so a cancelled prompt writes nothing.
    SaveCurrentNote();
    ShowNote(NewNote(name));
}

void QLRCompteNotes::AskDeleteNote() {
    if (!AskYesNoRes(kNotesTexts, kDeleteNoteQuestion))
        return;
    const std::int16_t id = mCurrentID;
    // Forgotten first, so that the deleted text is not written back.
    mCurrentID = 0;
    if (id != 0)
        GetCompte().RemoveNoteText(id);
    SelectDefaultNote();
}

void QLRCompteNotes::AskRenameNote() {
    CPResourceSet* notes = Notes();
    if (mCurrentID == 0 || notes == nullptr || !notes->Exists(mCurrentID))
        return;
    Str255 name{};
    CopyPString(name, mCurrentName, 255);
    if (!AskNoteName(kRenameNotePrompt, name))
        return;
    // SaveCurrentNote passes this copy with the text: left as it was, the next save would hand the
    // account the old name.
    CopyPString(mCurrentName, name, 255);
    notes->SetName(mCurrentID, name);
}

void QLRCompteNotes::GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down,
                                  bool& acrossFirst) {
    // Without a view the answer is zero pages down. With one, the view counts the pages down
    // within the body left by the header and footer, and its own count across is dropped for a
    // single page.
    across = 1;
    down = 0;
    acrossFirst = true;
    if (mNotesView == nullptr)
        return;
    std::uint16_t first = 0;
    mNotesView->GetPageRange(qlr_analysis::PrintBody(pageRect), first, down, acrossFirst);
    across = 1;
}

void QLRCompteNotes::PrintPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || mNotesView == nullptr)
        return;
    Str255 name{};
    // The header carries the account's name, not the note's.
    static_cast<QLRCompteServices&>(GetCompte()).GetName(name);
    DrawPrintHeader(*env, GetPrintHeaderRect(pageRect), name, nullptr);
    mNotesView->PrintPage(document, page, env, qlr_analysis::PrintBody(pageRect));
    const std::int32_t number = page != nullptr ? page->GetPageNumber() : 1;
    DrawPrintFooter(*env, GetPrintFooterRect(pageRect), number, number);
}

bool QLRCompteNotes::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_notes_command;
    switch (command) {
    // These five are enabled here, yet ProcessCommand leaves them unanswered so that they travel
    // on.
    case 3500:
    case 3501:
    case 3502:
    case 3503:
    case 3504:
    case kNoteChosen:
    case kInsertDate:
    case kInsertTime:
    case kNewNote:
    case kDeleteNote:
    case kRenameNote:
    case kPasteCommand:
    case kSelectAllCommand:
        enabled = true;
        return true;
    case kCutCommand:
    case kCopyCommand:
    case kClearCommand:
        enabled = mNotesView != nullptr && mNotesView->HasSelectedText();
        return true;
    case kNotes:
        enabled = true;
        marked = false;
        return true;
    default:
        return QLRCompteModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteNotes::ProcessCommand(std::int32_t command) {
    using namespace qlr_notes_command;
    switch (command) {
    case kNoteChosen:
        NoteChosen();
        return true;
    case kInsertDate:
        InsertDate();
        return true;
    case kInsertTime:
        InsertTime();
        return true;
    case kNewNote:
        AskNewNote();
        return true;
    case kDeleteNote:
        AskDeleteNote();
        return true;
    case kRenameNote:
        AskRenameNote();
        return true;
    case kCutCommand:
        Cut();
        return true;
    case kCopyCommand:
        Copy();
        return true;
    case kClearCommand:
        Clear();
        return true;
    case kPasteCommand:
        Paste();
        return true;
    case kSelectAllCommand:
        SelectAll();
        return true;
    case 3500:
    case 3501:
    case 3502:
    case 3503:
    case 3504:
    case kNotes:
        // False passes the command further along the chain, although ValidateCommand enables it.
        return false;
    default:
        return QLRCompteModule::ProcessCommand(command);
    }
}

OSType QLRCompteNotes::GetModuleKind() {
    return FourCC("eNot");
}

void QLRCompteNotes::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    // The set is fetched anew for the comparison, as no pointer to it is kept. Any message from it
    // refills the selector; the text on show is left alone.
    if (kind == cp_rsrc_message::kKind && Notes() != nullptr && &broadcaster == static_cast<CPBroadcaster*>(Notes()))
        RefillNoteSelector();
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}
