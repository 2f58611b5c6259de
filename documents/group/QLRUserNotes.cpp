// The small notes that the group keeps for its invoices and its budget cells: three records of
// one id (text, styles, window), the id kept by the owner.

#include "documents/group/QLRUserPreferences.h"

#include "platform/memory/Handles.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPText.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <string>

namespace {

constexpr OSType kNotesFactureNote = FourCC("fact");
constexpr OSType kBudgetNote = FourCC("budg");

// A handle of size 0 counts as no content, just like a null one; SetNote relies on this to take an
// emptied text as a removal.
bool HasBytes(Handle handle) {
    return handle != nullptr && GetHandleSize(handle) > 0;
}

}  // namespace

// The owner of a note: an invoice or a budget cell, read once, written back when its id changes.
struct QLRUserPreferences::NoteOwner {
    QLRUserPreferences& group;
    OSType kind;
    std::uint32_t key;
    std::uint32_t subkey;
    Facture facture;
    Facture former;
    PosteExtraItem cell;
    std::uint16_t noteID = 0;

    // An unknown kind reads nothing and leaves noteID at 0, the value that means the owner has no
    // note. If ReadFacture throws, no owner is built and the calling method ends there.
    NoteOwner(QLRUserPreferences& owner, OSType noteKind, std::uint32_t noteKey, std::uint32_t noteSubkey)
        : group(owner), kind(noteKind), key(noteKey), subkey(noteSubkey) {
        if (kind == kNotesFactureNote) {
            group.ReadFacture(key, facture);
            // The second copy stays as it was read, so that Write can give ChangeFacture the
            // invoice both before and after the new id.
            group.ReadFacture(key, former);
            noteID = facture.header.note;
        } else if (kind == kBudgetNote) {
            cell = PosteExtraItem(Month(), Year());
            group.GetPosteExtraItem(Poste(), Month(), Year(), cell);
            noteID = cell.note;
        }
    }
    bool Known() const { return kind == kNotesFactureNote || kind == kBudgetNote; }
    std::int16_t Poste() const { return static_cast<std::int16_t>(key); }
    // The subkey packs the month in its low 7 bits and the year in the 16 bits above: 259075 is
    // 2024 * 128 + 3, so Month gives 3 and Year gives 2024.
    std::uint16_t Month() const { return static_cast<std::uint16_t>(subkey & 0x7F); }
    std::uint16_t Year() const { return static_cast<std::uint16_t>((subkey >> 7) & 0xFFFF); }
    // The records' name: the document's number, or "line-month/year".
    CPPString Name() const {
        Str255 name = {0};
        if (kind == kNotesFactureNote) {
            facture.header.GetDocumentNumber(name);
            return CPPString::FromPString(name);
        }
        if (CPResourceSet* postes = group.GetPostesSet())
            postes->GetName(Poste(), name);
        // For a budget line named Loyer in March 2024 the name becomes Loyer-3/2024, the month not
        // being padded.
        std::string tail = "-";
        tail += std::to_string(Month());
        tail += '/';
        tail += std::to_string(Year());
        return CPPString::Concat(name, CPPString::FromCString(tail.c_str()));
    }
    // To be called for a known kind only, since whatever isn't an invoice is written as a budget
    // cell.
    void Write() {
        if (kind == kNotesFactureNote) {
            facture.header.note = noteID;
            group.ChangeFacture(key, former, facture);
        } else {
            cell.note = noteID;
            group.SetPosteExtraItem(Poste(), Month(), Year(), cell);
        }
    }
};

// The owner holds the id unsigned while the sets take signed 16-bit ids: 65535 names record -1.
// SetNote and GetNote convert in the same way, so all three reach the same records.
void QLRUserPreferences::RemoveNoteRecords(std::uint16_t noteID) {
    const auto id = static_cast<std::int16_t>(noteID);
    for (CPResourceSet* set : {GetSmallNotesTextSet(), GetSmallNotesStyleSet(), GetSmallNotesInfosSet()})
        if (set != nullptr && set->Exists(id))
            set->Remove(id);
}

// An empty text deletes the note, and a text for an owner without a note takes a fresh id. An
// existing note keeps its id, so its text is replaced in place.
void QLRUserPreferences::SetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                                 const QLRSmallNoteInfos& window) {
    NoteOwner owner(*this, kind, key, subkey);
    CPResourceSet* texts = GetSmallNotesTextSet();
    if (!owner.Known() || texts == nullptr)
        return;
    const std::uint16_t formerID = owner.noteID;
    if (HasBytes(note.GetTextHandle())) {
        if (owner.noteID == 0)
            owner.noteID = static_cast<std::uint16_t>(texts->GetUniqueID());
        const auto id = static_cast<std::int16_t>(owner.noteID);
        const CPPString name = owner.Name();
        texts->PutHandle(id, name, note.GetTextHandle());
        if (HasBytes(note.GetStyleHandle()) && GetSmallNotesStyleSet() != nullptr)
            GetSmallNotesStyleSet()->PutHandle(id, name, note.GetStyleHandle());
        if (GetSmallNotesInfosSet() != nullptr)
            GetSmallNotesInfosSet()->Put(id, name, &window, sizeof window);
    } else if (owner.noteID != 0) {
        RemoveNoteRecords(owner.noteID);
        owner.noteID = 0;
    }
    // The invoice or cell is written only when its id appears or is cleared; editing the text of
    // an existing note leaves the owner alone.
    if (owner.noteID != formerID)
        owner.Write();
}

// Once the owner carries an id the result is true, even if one of the three records is missing. On
// false both outputs stay untouched.
bool QLRUserPreferences::GetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, CPText& note,
                                 QLRSmallNoteInfos& window) {
    if (kind != kNotesFactureNote && kind != kBudgetNote)
        return false;
    NoteOwner owner(*this, kind, key, subkey);
    if (owner.noteID == 0)
        return false;
    note.Clear();
    const auto id = static_cast<std::int16_t>(owner.noteID);
    Handle text = nullptr;
    if (GetSmallNotesTextSet() != nullptr && GetSmallNotesTextSet()->GetHandle(id, text))
        note.SetTextHandle(text);
    Handle style = nullptr;
    if (GetSmallNotesStyleSet() != nullptr && GetSmallNotesStyleSet()->GetHandle(id, style))
        note.SetStyleHandle(style);
    if (GetSmallNotesInfosSet() != nullptr)
        GetSmallNotesInfosSet()->SafeGet(id, &window, sizeof window);
    return true;
}

void QLRUserPreferences::DeleteNote(OSType kind, std::uint32_t key, std::uint32_t subkey) {
    if (kind != kNotesFactureNote && kind != kBudgetNote)
        return;
    NoteOwner owner(*this, kind, key, subkey);
    if (owner.noteID == 0)
        return;
    RemoveNoteRecords(owner.noteID);
    // Unlike SetNote with an empty text, a deletion also asks the application to close the note's
    // window.
    if (QLRContainerServices* container = GetApplication())
        container->CloseSmallNote(this, kind, key, subkey);
    owner.noteID = 0;
    owner.Write();
}
