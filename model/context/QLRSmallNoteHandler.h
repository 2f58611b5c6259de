#pragma once
// Small notes: the sticky texts that a document keeps for one of its records. The document holds
// the note; a note window shows it while the application container keeps track of the open ones.
// A note is addressed by (kind, key, subkey): the kind is four characters compared as a 32-bit
// value, the keys are the holder's own (an operation and a split line, a document, a budget cell).

#include "framework/foundation/text/CPTypes.h"
#include "model/records/BusinessPreferenceRecords.h"

#include <cstdint>

class CPText;

// The holder of the notes; the documents implement it and the note windows call it.
class QLRSmallNoteHandler {
public:
    virtual ~QLRSmallNoteHandler() = default;

    // Stores the note and its window record; an empty text removes the note.
    virtual void SetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, const CPText& note,
                         const QLRSmallNoteInfos& window) = 0;
    // False when there is no note.
    virtual bool GetNote(OSType kind, std::uint32_t key, std::uint32_t subkey, CPText& note,
                         QLRSmallNoteInfos& window) = 0;
    virtual void DeleteNote(OSType kind, std::uint32_t key, std::uint32_t subkey) = 0;
};

// An open note window, as the container sees it.
class QLRSmallNoteWindow {
public:
    virtual ~QLRSmallNoteWindow() = default;

    virtual void BringToFront() = 0;
    // Hands its text and frame to the container (QLRContainer::SmallNoteClosed), then deletes
    // itself.
    virtual void CloseAndSave() = 0;
};
